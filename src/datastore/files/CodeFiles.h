#pragma once
// Per-code file names. Every file that is named after a stock code (price
// files, ".lin", per-code ".cht", lock and update markers) gets its name here,
// so a code is checked and cased the same way everywhere.
//
// Codes are case-insensitive: the program writes a code's files with the code
// upper-cased (ASCII letters only), and a file that another program or an
// older copy wrote in another case is still found and reused. Group-index
// codes ("_" and one group character) are the exception: their group
// characters are case-sensitive ("_f" and "_F" are different groups), so they
// are used exactly as given.
//
// A code that could leave the data folder or act as a wildcard (empty, a
// leading ".", "..", "/", "\", "*", "?", "[", "]" or a control character) is
// refused with Exception before any file is touched.

#include <QString>

// True when Code can name a file in the data folder.
bool IsSafeFileCode(const QString& code);

// Throws Exception with a Japanese message when Code cannot name a file.
void CheckFileCode(const QString& code);

// The file-name stem of a code: upper-cased (but for group-index codes).
// Throws like CheckFileCode.
QString CodeFileStem(const QString& code);

// Folder (with trailing "/") + stem + "." + Ext. When no file of that exact
// name exists but one whose name differs only in case does, that file's path
// is returned instead. Ext is checked like a code (it may be empty).
QString CodeFilePath(const QString& folder, const QString& code, const QString& ext);

// Every existing file in Folder whose name equals Name ignoring case (exactly
// for group-index names), full paths, the exact name first.
QStringList FindFilesNoCase(const QString& folder, const QString& name);

// Lookups in another case keep a folder's listing up to date from the
// folder's change events where its filesystem raises them (on by default).
// Off, every folder keeps to its modification time; tests and benchmarks
// turn it off to exercise and compare that way.
void UseFolderEvents(bool on);
