#pragma once
// File and folder helpers. They answer false, -1, 0 or an empty text instead
// of raising. Wildcard patterns ("*", "?") match names without regard to
// case, as the application's file names were always compared.

#include <QString>

#include "platform/DateTime.h"

// The program folder with a trailing "/" (the root of the application's
// data; see ProgramFolder).
QString GetExePath();

// The program's file name without folder.
QString ExeFileName();

// The folder for temporary files, with a trailing "/".
QString GetTempDir();

// Copies Src to Dst; true when Src exists and the copy succeeded. With
// FailIfExists an existing Dst is kept and the copy fails. Dst is replaced
// whole (written aside and renamed), never left half-written. A copy that
// could not read Src or write Dst says why in Error (with the file's name;
// a full disk among the reasons); a missing Src or a kept Dst leaves it empty.
bool CopyFile_(const QString& src, const QString& dst, bool failIfExists, QString* error = nullptr);

// Size in bytes of the file, or of the first file (by name) matching a
// wildcard name; -1 when nothing matches.
qint64 FileSizeOf(const QString& fileName);

// Last-write date and time (local time, day serial); 0 when the file is
// missing or cannot be read.
TDateTime GetFileDate(const QString& fileName);

// Deletes every entry matching "folder/pattern"; true when at least one entry
// matched and every matched entry was deleted. A folder that matches is not
// deleted and makes the answer false; the other entries are still deleted.
bool DeleteFiles(const QString& mask);

// Shell file operations.
constexpr int FO_MOVE = 1;
constexpr int FO_COPY = 2;
constexpr int FO_DELETE = 3;
constexpr int FO_RENAME = 4;

// One file operation over a list of sources separated by "\0" (each may hold
// wildcards in its name), without confirmation: copy and move overwrite
// existing files and create missing folders, folders go with all their
// content; delete moves to the trash. Aborted tells whether part of it was
// cancelled (never, as nothing asks the user). True when everything was done.
bool ShFileOp(const QString& src, const QString& dst, int func, bool& aborted);

// The same without trash: deletions are final.
bool ShFileOpSilent(const QString& src, const QString& dst, int func);
