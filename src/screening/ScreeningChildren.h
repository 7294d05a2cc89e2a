#pragma once
// The child processes of a screening run. Child j is the program itself,
// started from its path with the two arguments "Scr" and j (never through a
// shell), with no window and no display (the offscreen platform). Each child
// screens the codes of its split file (SplitFiles.h) and ends by itself.
//
// A child succeeded only when it ended normally with exit status 0; a child
// that could not start, crashed, was killed or ended with another status has
// failed, and its split file must not be merged.
//
// Main thread only; the polls read the processes' states, which the event
// loop updates (the run's waits keep it turning).

#include <QString>
#include <memory>
#include <vector>

class QProcess;

struct TScrChildState {
  int Part = 0;   // 1..23
  int Codes = 0;  // codes handed to it
  bool Started = false;
  bool Ended = false;
  bool NormalExit = false;  // ended by itself, not by a signal
  int ExitCode = -1;
  bool Killed = false;     // killed by the run's cancel
  bool NoResults = false;  // ended well, but its split file holds no results (set by the run)
  bool Succeeded() const { return Started && Ended && NormalExit && ExitCode == 0 && !Killed && !NoResults; }
};

class TScrChildren {
 public:
  // Program: the program file to start (the running program's own file).
  explicit TScrChildren(QString program);
  ~TScrChildren();  // kills the children still running
  TScrChildren(const TScrChildren&) = delete;
  TScrChildren& operator=(const TScrChildren&) = delete;

  // Starts child Part without waiting; false when it could not start (it is
  // remembered as failed and never waited for).
  bool Start(int part, int codes);
  // True while at least one started child still runs (states refreshed).
  bool AnyRunning();
  // Terminates every running child and waits briefly for its end.
  void KillAll();

  const std::vector<TScrChildState>& States() const { return States_; }
  const TScrChildState* State(int part) const;
  TScrChildState* State(int part);

 private:
  void Refresh(size_t i);

  QString Program_;
  std::vector<TScrChildState> States_;
  std::vector<std::unique_ptr<QProcess>> Processes_;
};

// The Japanese status text of the failed children ("" when none failed),
// e.g. "子プロセス 2 が異常終了しました (終了コード 3、30 銘柄)".
QString FailedChildrenText(const std::vector<TScrChildState>& states);
// One line per failed child for the error report.
QString FailedChildReport(const TScrChildState& state);
