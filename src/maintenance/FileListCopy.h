#pragma once
// A list of files copied as one step that happens whole or not at all: the
// backup, the restore and the take-in of another PC's data replace
// everything the user has, so a failure or a cancel midway must leave every
// target as it found it.
//
// Run first copies every source beside its target under a temporary name
// (".<name>.XXXXXX.tmp", which the start-up cleans away if the program is
// killed then) and checks each copy (Check); nothing the user has is touched
// yet. Then each target is renamed aside (".<name>.XXXXXX.kept", kept by any
// clean-up) and the copy renamed into its place. Any failure or cancel
// removes the copies and renames every replaced file back. After a Run that
// succeeded the caller either Commits (the kept files go) or Rolls back (the
// kept files come back, the copies go), for instance when what was copied
// does not load. An object destroyed between Run and either of them rolls
// back.
//
// A process killed between the first rename and the end of the Commit or
// Rollback would leave a mix of old and new files and the user's own under
// kept names. With a Journal the copy is one unit across a kill: before the
// first target is set aside the journal lists every target with its kept
// and copy names; the Commit marks it committed before it removes the kept
// files; it goes when the copy is committed or rolled back.
// FinishInterruptedCopy, at the next start, completes a committed copy or
// puts every kept file back.
//
// Targets in one folder as their kept files, so every rename stays on one
// file system. Main thread or worker, one object per thread.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TFileCopyPair {
  QString Source;
  QString Target;
};

class TFileListCopy {
 public:
  explicit TFileListCopy(std::vector<TFileCopyPair> pairs);
  ~TFileListCopy();
  TFileListCopy(const TFileListCopy&) = delete;
  TFileListCopy& operator=(const TFileListCopy&) = delete;

  // Before each file: the files done and the total; false cancels the run.
  std::function<bool(int done, int total)> Progress;
  // The copy of one file (CopyFile_ by default, which writes aside and
  // renames); tests put a failing one here.
  std::function<bool(const QString& source, const QString& target, QString* error)> CopyOne;
  // The copies get the time they were made, not their source's (a backup
  // generation is dated by its own files).
  bool StampNow = false;
  // Each copy, before anything is replaced: the reason it is refused, or
  // empty. A refusal ends the Run like a failed copy.
  std::function<QString(const QString& source, const QString& copy)> Check;
  // The journal file of the copy (empty: none) and the name of the work it
  // is, for the message of an interrupted one ("リストア").
  QString Journal;
  QString Kind;

  // Copies the list; false after a failure or a cancel, with every target
  // as before.
  bool Run();
  // Keeps the copies and removes the replaced files.
  void Commit();
  // Puts every replaced file back and removes the copies of files that did
  // not exist before; false when a file could not be put back (it then stays
  // under its kept name, named in ErrorText).
  bool Rollback();

  // Files copied: the list's length after a Run that succeeded, else 0.
  int Count() const { return Count_; }
  bool Cancelled() const { return Cancelled_; }
  const QString& ErrorText() const { return ErrorText_; }

 private:
  struct TEntry {
    TFileCopyPair Pair;
    QString Staged;  // the copy beside the target
    QString Kept;    // the replaced target, when there was one
    bool Swapped = false;
  };
  bool Stage();
  bool Swap();
  bool Undo();
  void RemoveStaged();
  bool WriteJournal(bool committed);
  void EndJournal();
  void Stepped();

  std::vector<TEntry> Entries_;
  int Count_ = 0;
  bool Cancelled_ = false;
  bool Pending_ = false;  // a Run succeeded and waits for Commit or Rollback
  int Step_ = 0;
  bool JournalWritten_ = false;
  QString ErrorText_;
};

// A table file that is copied (".db") must load as a start would load it;
// otherwise the reason, naming Source. Other files are not checked.
QString TableLoadRefusal(const QString& source, const QString& copy);

// What the start found of a copy that a killed process left unfinished.
struct TInterruptedCopy {
  bool Found = false;
  bool Completed = false;  // it had been committed: its kept files went
  QString Kind;            // the journal's Kind
  QStringList Files;       // the targets put back or removed (completed: whose kept file went)
  QStringList Problems;    // what could not be put back or removed
};

// Finishes the copy that Journal describes, if there is one: a committed
// copy loses its kept files, any other gets every kept file back in its
// place and loses its copies. The journal goes unless a file could not be
// put back (the next start tries again).
TInterruptedCopy FinishInterruptedCopy(const QString& journal);

// For tests: called after each step of a Run, Commit or Rollback that
// changes the disk (1 the journal written, then each rename, the commit
// marked, each kept file removed), with the step's number; a test ends the
// process there to stand for a kill. Empty: none.
void SetCopyStepHook(std::function<void(int step)> hook);
