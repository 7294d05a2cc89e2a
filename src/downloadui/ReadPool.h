#pragma once
// The price-read job behind the read dialog, without any widget: the mode's
// rules, the list of codes with their result marks, the pool of TWebThread
// workers (at most ThreadCnt at a time), the read-limit waits with passes
// over the codes still unread, cancel, and the finish (stock master saved,
// time of the last full read recorded).
//
// The pool registers itself as the read dialog's TWebProgress while it runs,
// so the workers' row steps (StepIt) reach it; the dialog shows the rows and
// status lines through the signals. Everything runs on the main thread.

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

#include "datastore/services/JobThread.h"
#include "download/WebProgress.h"
#include "platform/DateTime.h"

struct TGetKB;

// One row of the list: group "00" a listed code ("88" the group header,
// "99" a group code), result mark Ret with its Cnt text, Read when no further
// pass is needed, Split when the next pass reads the whole history, Try the
// passes that met a limit or a split.
struct TGetCdRow {
  QString Kn = QStringLiteral("00");
  QString Cd;
  QString Nam;
  TDateTime Up = 0;
  QString Ret = QStringLiteral("－");
  QString Cnt;
  bool Read = false;
  bool Split = false;
  int Try = 0;
};

// What a read mode means: the mode after the archive switch, its caption
// and whether the run starts by itself.
struct TReadModeSetup {
  int Mode = 0;
  bool MarginMode = false;
  bool ArchiveMode = false;
  bool AutoStart = false;
  QString Caption;
};
TReadModeSetup ReadModeSetup(int Mode, int JPFrom, bool GetShowForm);
// The answer of a modal run: 2 cancelled, 1 something read, else 7.
int ReadModeResult(bool Cancelled, bool AnyRead);
// Whether a stock of master kind Kn is read from the US source whatever
// the source settings say (the US-listed Japanese and exchange codes).
bool ReadsFromUSSource(const QString& Kn);

// The phases the pool hands to others: the install of a stock without a
// daily file, the daily archive read and the group index phase. These
// stand-ins install nothing, hand the archive codes to the pool and skip
// the group phase, so every code is read from the quote sites.
class TReadPool;
class TReadPhases {
 public:
  virtual ~TReadPhases() = default;
  // Bytes installed for Code (0: none).
  virtual qint64 InstallStock(const QString& /*Code*/) { return 0; }
  // Reads the archive for ArchiveCodes from StartDate on; false aborts the
  // run. Codes it cannot serve go to the pool (AddReadCode).
  virtual bool ArchiveRead(TReadPool& Pool, const QStringList& ArchiveCodes, int StartDate);
  virtual void GroupPhase(TReadPool& /*Pool*/) {}
  // Cancel: the archive writers still running are asked to end.
  virtual void CancelArchive() {}
  // The archive, group and new-listing parts of the closing message.
  virtual QStringList ClosingParts() const { return {}; }
};

class TReadPool : public TWebProgress {
  Q_OBJECT

 public:
  explicit TReadPool(QObject* Parent = nullptr);
  ~TReadPool() override;

  // Prepares a run of Mode (the archive switch by JPFrom, captions).
  const TReadModeSetup& SetMode(int Mode);
  const TReadModeSetup& Setup() const { return Setup_; }

  // Runs the job to its end; the caller keeps the gate. Waits keep the
  // event loop turning.
  void Run();
  bool Running() const { return Running_; }
  void Cancel();

  // Row access.
  const std::vector<TGetCdRow>& Rows() const { return Rows_; }
  int FindRow(const QString& Code) const;
  const QStringList& ReadCodes() const { return ReadCodes_; }
  void AddReadCode(const QString& Code);
  // Adds a row to the list after every row of its group Kn or a lower one
  // (the group phase's header "88" goes before its group codes "99").
  void AddRow(const TGetCdRow& Row);
  // Sets a row's mark and Read alone (the archive's "◇"); its count stays.
  void MarkRow(const QString& Code, const QString& Mark, bool Read);
  bool AnyRead() const { return AnyRead_; }
  // Codes of this run that failed because the sites could not be reached,
  // and the first reason.
  int Failed() const { return Failed_; }
  const QString& FirstFailure() const { return FirstFailure_; }
  // The run's failures in words (empty without any): the closing line's
  // and the status bar's addition.
  QString FailureText() const;
  bool Aborted() const { return Aborted_; }
  int CodeCount() const { return CodeCount_; }
  int Position() const { return Position_; }
  // The progress of a phase: shown as given; ResetPosition starts the
  // count of finished codes anew.
  void ShowProgress(int Position, int Max) { emit ProgressChanged(Position, Max, QString()); }
  void ResetPosition();
  // Pages read in this run: the readers' summaries and the archive phase.
  int Pages() const { return Pages_; }
  void AddPages(int Count) { Pages_ += Count; }

  // Writes a row's result (see the marks in the cpp); returns its name, empty
  // for a code without a row.
  QString SetResult(const QString& Code, const QString& Mark, int Count, TDateTime Up, bool Read,
                    const QString& CntText, bool Split);
  // The closing line "Title ( n / m Stocks,  p Pages,  k Minutes)".
  QString ProgressText(const QString& Title, bool WithStocks) const;
  // The closing message built from the archive, group and new-listing parts.
  static QString ClosingMessage(bool Cancelled, const QStringList& Parts);

  // TWebProgress: a worker's row step, and a single code's status lines.
  void StepText(const QString& Text) override;
  void ProgressSetup(int Max) override;
  void StepIt(const TGetKB& Summary) override;
  // A group worker's result: the group's row marked, a failure counted.
  void StepItGrp(const TGetKB& Summary) override;
  // Groups of this run whose worker reported a failure.
  int GrpErrCount() const { return GrpErrCount_; }

  // Hooks for the job's surroundings; tests replace them.
  std::function<void(int ms)> Wait;               // the event loop turns meanwhile
  std::function<TJobSettingsPtr()> TakeSettings;  // the job's copy
  std::function<int()> ExpectedDay;               // the last trading day
  std::function<bool(const QString&)> ForceUS;    // read from the US source
  std::function<void()> SaveMaster;               // the stock master save
  std::function<void()> RecordLastRead;           // LastWebDt := now, ini written
  TReadPhases* Phases = nullptr;                  // nullptr: the stand-ins
  const TReadPhases& CurrentPhases() const { return Phases ? *Phases : StandIns_; }
  TReadPhases& CurrentPhases() { return Phases ? *Phases : StandIns_; }

 signals:
  void StatusChanged(const QString& Text);
  void RowChanged(int Row);
  void RowsReset();
  void ProgressChanged(int Position, int Max, const QString& Text);
  void VisibilityWanted(bool Visible);
  void RunStarted();
  void RunFinished();

 protected:
  // Starts one worker (it deletes itself when it ends).
  virtual void StartWorker(const TJobSettingsPtr& Settings, const QString& Code, int ReRead, bool MarginOnly,
                           bool NoProgress, bool ForceUS);

 private:
  void Status(const QString& Text);
  void Step(const QString& Text);
  bool Limited() const;
  void BuildList();
  void Passes();
  void ReadPass(const TJobSettingsPtr& Settings);

  TReadModeSetup Setup_;
  std::vector<TGetCdRow> Rows_;
  QStringList ReadCodes_;
  int CodeCount_ = 0;
  int Position_ = 0;
  int Pages_ = 0;
  qint64 StartMs_ = 0;
  bool AnyRead_ = false;
  int Failed_ = 0;
  int GrpErrCount_ = 0;
  QString FirstFailure_;
  bool Aborted_ = false;
  bool Running_ = false;
  TReadPhases StandIns_;
};
