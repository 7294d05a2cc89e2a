#pragma once
// The files through which a screening run hands a share of its codes to a
// child process and takes the child's results back.
//
// Split file j (1..24) lies beside the stock master: the master's file name
// with its extension replaced by ".db<j>" ("Cd.db" -> "Cd.db3"); the child
// started with part number j opens it as its own stock master. It is a table
// file with the master's full field definitions and one row per code of the
// child: the first four fields hold one blank, "Cd" the code, every other
// field is null. The child fills the result fields and stores the file; the
// parent copies them back (MergeSplitFile) once the child has ended.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ClientDataSet.h"

// The name is built from the number only, never from outside text.
QString SplitFileName(const QString& masterFile, int part);

// Writes the split file Path (replacing it) with Fields and one row per
// code. Raises on a failed write; the old file is then left as it was.
void WriteSplitFile(const QString& path, const TFieldDefs& fields, const QStringList& codes);

// The codes of a table file ("Cd" of every row, in file order). Raises when
// the file is missing or cannot be read.
QStringList ReadSplitCodes(const QString& path);

// Whether the split file of a child holds results: at least one row with a
// value in a field from "InYoD" on. A child that ended without writing any
// is not merged.
bool SplitFileHasResults(const QString& path);

struct TMergeResult {
  int Merged = 0;            // master rows written
  QStringList UnknownCodes;  // codes of the file that the master lacks
};

// Copies the results of the split file Path into Master (the stock master;
// looked up through its own cursor ordered by "Cd"): for each file row
// whose code is found, every field from "InYoD" to the last field of the
// master whose value in the file is not null; the fields before "InYoD" and
// the fields null in the file stay as they are. Fields the master has and
// the file lacks are skipped. Raises when the file cannot be read.
TMergeResult MergeSplitFile(const QString& path, TClientDataSet& master);
