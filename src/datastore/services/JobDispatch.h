#pragma once
// The gate through which long jobs start: price reads (through the read
// dialog), current-quote and minute-bar reads, and screenings.
//
// Only one job runs at a time. A start is refused while the main window
// has a job kind set or counts running workers, and also while another start
// routine is inside one of its waits (between two passes, in a read-limit
// wait): those waits keep the event loop turning, and a timer or a click must not slip a second
// job in meanwhile. The job state itself (kind, worker counter, progress,
// cancel button) is the main window's (ServiceLinks.h); the cancel request
// is JobCancelled, the read limits of the quote sites SiteOkJP/US/HK
// (ChartSwitches.h).
//
// Each job takes one copy of the settings when it starts (TJobSettings) and
// hands it to its workers; they read that copy only.
//
// Everything here runs on the main thread.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Codes whose read failed in the current price read (main thread only).
extern QStringList ErrGetKBList;

// Set by SetThreadStop; nothing reads it.
extern std::atomic<bool> ThreadStop;
void SetThreadStop();

// The busy warning: "作業中です「Name」出来ません", a blank line,
// "株価読込中・スクリーニング実行中など･･･".
QString JobBusyText(const QString& name);

// True while a job is set up, workers run or a start routine waits (the main
// window's JobBusy); with Show the main window's busy warning is shown then.
bool JobGateBusy(const QString& name, bool show);

// Holds the gate shut while it lives (nesting allowed).
class TJobGate {
 public:
  TJobGate();
  ~TJobGate();
  TJobGate(const TJobGate&) = delete;
  TJobGate& operator=(const TJobGate&) = delete;
};
bool JobGateHeld();

// The list mode of a read kind: the kind without its top bit; 1, 7 and 12
// give 0; 4, 8 and 13 give 3; 9 and 14 give 6; others are kept.
int GetKBListMode(int kind);

// Starts a price read of read mode Kind through the read dialog. Modal: runs
// the dialog and answers whether it ended with OK. Otherwise starts it and,
// with Wait, waits while it reads (answering whether the read was not
// cancelled); else answers false.
bool StartGetWeb(int kind, bool modal, bool wait);

// Reads current quotes (job kind 3) or minute bars (kind 16, 17, 18: job
// kind 2) of the code list Kind with at most ThreadCnt workers at once,
// waits out the quote sites' read limits and reads the list again after
// each wait. SessionOnly reads minute bars only of open markets. Answers
// whether the job was not cancelled; AfterScr then chains a screening.
bool StartFunRead(int kind, const QString& code, bool afterScr, bool sessionOnly);

// Waits (probing every 30 s, at most 240 times) until the limited sites
// answer again; false when cancelled or given up.
bool WaitReadLimit(bool jp, bool us, bool hk);

// Starts a screening of source Kind; always answers false.
bool StartScreening(int kind, const QString& code, bool autoRun);

// Codes of the minute-bar list that the broker feed does not serve (0
// unless FunActiv).
int CountFunCdsNoRss();

// The read-limit texts of the three sites.
QString ReadLimitSiteText(bool jp, bool us, bool hk);

// The waits of the start routines (event loop kept turning); tests put a
// faster clock here. An empty function restores WaitProcessing.
void SetDispatchWait(std::function<void(int ms)> wait);
