#pragma once
// Which running copy of the program owns the program folder.
//
// Copies of the program may run side by side on one program folder (the
// code link between running copies relies on it), but only one of them may
// write the shared masters and settings, or the copy that closes last would
// silently erase the other's changes. The first copy takes an exclusive lock
// on the file ".Ruvelo.lock" of the folder and holds it for its lifetime
// (the system drops it when the process ends, however it ends). A later copy
// finds the lock taken and becomes a second copy: it reads everything and
// writes none of the shared files.

#include <QString>

enum class TFolderLock {
  Held,         // this copy owns the folder
  HeldByOther,  // another running copy owns it: this is a second copy
  Unavailable,  // no lock file can be made (read-only folder): nobody owns it
};

// Takes the lock of the program folder for the rest of the process's life;
// a second call answers the first call's result.
TFolderLock LockProgramFolder();

// True in a second copy: the shared masters and settings must not be
// written. False until LockProgramFolder found the lock taken.
bool IsSecondCopy();

// Tests: pretend to be (or no longer be) a second copy.
void SetSecondCopy(bool second);
