/*
 * Reads prices for a list of stocks through worker threads and keeps one row per stock with its
 * mark, count, last day and number of tries. SetMode has to come before Run; Run builds the rows
 * and the codes to read, goes over them in passes, saves the master and may add the group phase.
 * ReadPass backs up a stock's files and starts its worker, and StepIt takes the worker's summary,
 * decides the row's outcome and either keeps the new files or restores the old ones. A row's Read
 * flag links the two: a pass skips rows that have it set. JobCancelled and the SiteOk flags are
 * shared state that the loops poll.
 */
#include "downloadui/ReadPool.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>

#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "components/numbers/DateTexts.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/MarketClock.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/IniFile.h"
#include "datastore/settings/Settings.h"
#include "download/DownloadRecords.h"
#include "download/KBBackups.h"
#include "download/WebDm.h"
#include "download/WebThread.h"
#include "platform/ClientDataSet.h"

namespace {

// The marks are shown in the list but also serve as state: SetResult counts a try for kReading,
// kLimited and kSplit, and ReadPass leaves these three standing when it starts a row again.
const QString kNotStarted = QStringLiteral("－");
const QString kReading = QStringLiteral("◆");
const QString kDone = QStringLiteral("◎");
const QString kCurrent = QStringLiteral("○");
const QString kSplit = QStringLiteral("●");
const QString kFailed = QStringLiteral("×");
const QString kLimited = QStringLiteral("★");
const QString kGivenUp = QStringLiteral("…");
const QString kCancel = QStringLiteral("Cancel");

// The date of the last daily bar with an adjusted close (a confirmed one); 0
// when none. Opened tells whether the daily file could be read.
TDateTime LastConfirmedDay(const QString& code, bool& opened) {
  opened = false;
  TDateTime up = 0;
  try {
    TClientDataSet cds;
    cds.SetFileName(GetCdFileName(code, QStringLiteral("d")));
    cds.Open();
    opened = true;
    // The backward walk below needs date order. It passes over newest bars whose Ch is 0: if only
    // the last bar lacks a value, the day of the bar before it is returned.
    cds.SetIndexFieldNames(QStringLiteral("Dt"));
    for (cds.Last(); !cds.Bof(); cds.Prior())
      if (cds.FieldByName(QStringLiteral("Ch"))->AsFloat() > 0) {
        up = cds.FieldByName(QStringLiteral("Dt"))->AsInteger();
        break;
      }
    cds.SetFileName(QString());  // read only
    cds.Close();
  } catch (const std::exception&) {
    // An error at any point counts as not opened, even after Open succeeded, so the caller treats
    // a half-readable file like a missing one.
    opened = false;
  }
  return up;
}

// Builds the weekly and monthly files of a freshly installed daily file.
void MakeWeekMonth(const QString& code) {
  if (!WebDmF) return;
  TWebDmF& dm = *WebDmF;
  // Stops at the first dataset that cannot be made, and the conversion runs only with all three.
  // The loop below closes whichever did become active.
  if (dm.MakeCds(code, QStringLiteral("d"), dm.cdsKabu, true, true) &&
      dm.MakeCds(code, QStringLiteral("w"), dm.cdsWeek, true, true) &&
      dm.MakeCds(code, QStringLiteral("m"), dm.cdsMon, true, true)) {
    TGetKB kb;
    dm.DayToWeekMon(true, 0, kb, ::DekiSuitei);
  }
  // Closing stores them.
  for (TClientDataSet* ds : {dm.cdsKabu, dm.cdsWeek, dm.cdsMon})
    if (ds->Active()) ds->Close();
}

// For these modes ReadPass deletes the old files before the read, and StepIt carries the memos
// over from them afterwards.
bool WholeHistory(int mode) { return mode == 10 || mode == 11 || mode == 15 || mode == 19; }

QString Caption(int mode) {
  switch (mode) {
    case 0:
      return QStringLiteral(" 株価読込市場の「株価読込」");
    case 1:
      return QStringLiteral(" 株価読込市場の「無尽蔵 株価読込」");
    case 3:
      return QStringLiteral(" サムネイルの「株価読込」");
    case 4:
      return QStringLiteral(" サムネイルの「無尽蔵 株価読込」");
    case 5:
      return QStringLiteral(" 指定銘柄の「株価読込」");
    case 6:
      return QStringLiteral(" チャートの「株価読込」");
    case 7:
      return QStringLiteral(" 株価読込市場の「株価指定期間再読込」");
    case 8:
      return QStringLiteral(" サムネイルの「株価指定期間再読込」");
    case 9:
      return QStringLiteral(" チャートの「株価指定期間再読込」");
    case 10:
      return QStringLiteral(" 株価読込市場の「株価全期間読込」");
    case 11:
      return QStringLiteral(" サムネイルの「株価全期間読込」");
    case 12:
      return QStringLiteral(" 株価読込市場の「信用情報１８週読込」");
    case 13:
      return QStringLiteral(" サムネイルの「信用情報１８週読込」");
    case 14:
      return QStringLiteral(" チャートの「信用情報１８週読込」");
    case 15:
      return QStringLiteral(" チャートの「株価全期間読込」");
    case 19:
      return QStringLiteral(" 分割・併合銘柄の「株価全期間読込」");
    case 20:
      return QStringLiteral(" 「グループ指数」の作成");
    default:
      return QStringLiteral(" *** Program Error ***");
  }
}

}  // namespace

// Fits the requested mode to the source setting, so the result can hold another mode than the one
// passed in. With JPFrom 2, mode 3 becomes 4 and ArchiveMode is true; with any other JPFrom, mode
// 4 becomes 3 and ArchiveMode is false. Modes other than 0, 1, 3 and 4 pass unchanged.
TReadModeSetup ReadModeSetup(int Mode, int JPFrom, bool GetShowForm) {
  TReadModeSetup s;
  s.MarginMode = Mode >= 12 && Mode <= 14;
  if (JPFrom == 2) {
    if (Mode == 0) Mode = 1;
    if (Mode == 3) Mode = 4;
  } else {
    if (Mode == 1) Mode = 0;
    if (Mode == 4) Mode = 3;
  }
  s.Mode = Mode;
  // Only these four modes can wait for the user, and they do so when the form is to be shown; the
  // rest start by themselves.
  s.AutoStart = (Mode == 0 || Mode == 1 || Mode == 3 || Mode == 4) ? !GetShowForm : true;
  s.Caption = Caption(Mode);
  s.ArchiveMode = Mode == 1 || Mode == 4;
  return s;
}

// A cancel outranks what was read: a cancelled run gives 2 even if some stocks came in, otherwise
// 1 with and 7 without a successful read.
int ReadModeResult(bool Cancelled, bool AnyRead) { return Cancelled ? 2 : AnyRead ? 1 : 7; }

// An empty Kn is ruled out first because contains() is true for an empty string.
bool ReadsFromUSSource(const QString& Kn) { return !Kn.isEmpty() && QStringLiteral("B2,E4").contains(Kn); }

// With no archive of its own, this base version queues all the codes for the sites. A return of
// false would make BuildList set Aborted_, which skips the passes.
bool TReadPhases::ArchiveRead(TReadPool& Pool, const QStringList& ArchiveCodes, int /*StartDate*/) {
  for (const QString& c : ArchiveCodes) Pool.AddReadCode(c);
  return true;
}

TReadPool::TReadPool(QObject* Parent) : TWebProgress(Parent), StartMs_(QDateTime::currentMSecsSinceEpoch()) {
  // The outside effects are held in replaceable functions, so a caller can exchange waiting,
  // settings, dates and saving without touching the run logic.
  Wait = [](int ms) { WaitProcessing(ms); };
  TakeSettings = [] { return TJobSettings::Take(); };
  ExpectedDay = [] { return JobsLink().LastTradeDate(JapanNow()); };
  ForceUS = [](const QString& code) {
    // The field is read only after FindCd_ has reported success; for an unknown code the answer is
    // false.
    return FindCd_(code) && ReadsFromUSSource(LibDmF->cdsCd_->FieldByName(CdFieldName(TCdField::Kn))->AsString());
  };
  SaveMaster = [] { SaveCdsCd(true, true, false, true, true); };
  RecordLastRead = [] {
    LastWebDt = Now();
    WriteIni();
  };
}

TReadPool::~TReadPool() = default;

const TReadModeSetup& TReadPool::SetMode(int Mode) {
  // Run does not clear this flag itself, so a cancel left from an earlier run has to be removed
  // here, before the next one.
  JobCancelled = false;
  Setup_ = ReadModeSetup(Mode, ::JPFrom, ::GetShowForm);
  return Setup_;
}

int TReadPool::FindRow(const QString& Code) const {
  for (size_t i = 0; i < Rows_.size(); ++i)
    if (Rows_[i].Cd == Code) return static_cast<int>(i);
  return -1;
}

// Needs Rows_ ordered by Kn. upper_bound puts a new row behind those with an equal Kn, so they
// keep their order of arrival. Later rows shift, which makes row indexes held elsewhere stale;
// hence the full reset signal.
void TReadPool::AddRow(const TGetCdRow& Row) {
  const auto at = std::upper_bound(Rows_.begin(), Rows_.end(), Row,
                                   [](const TGetCdRow& a, const TGetCdRow& b) { return a.Kn < b.Kn; });
  Rows_.insert(at, Row);
  emit RowsReset();
}

// Changes only the mark and the Read flag; with Read true the passes leave the row alone, and its
// count, day and tries stay.
void TReadPool::MarkRow(const QString& Code, const QString& Mark, bool Read) {
  const int i = FindRow(Code);
  if (i < 0) return;
  Rows_[static_cast<size_t>(i)].Ret = Mark;
  Rows_[static_cast<size_t>(i)].Read = Read;
  emit RowChanged(i);
}

void TReadPool::ResetPosition() {
  Position_ = 0;
  emit ProgressChanged(0, CodeCount_, ProgressText(QString(), true));
}

void TReadPool::AddReadCode(const QString& Code) {
  if (!ReadCodes_.contains(Code)) ReadCodes_ << Code;
}

// Records one outcome in the row and returns the stock's name for the status text, or an empty
// string if the code has no row.
QString TReadPool::SetResult(const QString& Code, const QString& Mark, int Count, TDateTime Up, bool Read,
                             const QString& CntText, bool Split) {
  const int i = FindRow(Code);
  if (i < 0) return {};
  TGetCdRow& r = Rows_[static_cast<size_t>(i)];
  bool ok = false;
  // The old count is recovered from its displayed text; wording such as the "reading" note does
  // not parse and counts as 0. With "1,200" in the cell, a Count of 30 and Up set, Read true gives
  // "1,230" and Read false gives "30". Without Up, Read true keeps "1,200" and Read false clears
  // the cell.
  int old = QString(r.Cnt).remove(QLatin1Char(',')).trimmed().toInt(&ok);
  if (!ok) old = 0;
  const auto grouped = [](int n) { return FormatFloat(QStringLiteral(",0"), n); };
  if (!CntText.isEmpty())
    r.Cnt = CntText;
  else if (Up > 0 && Read)
    r.Cnt = grouped(old + Count);
  else if (Up > 0)
    r.Cnt = grouped(Count);
  else if (old > 0 && Read)
    r.Cnt = grouped(old);
  else
    r.Cnt.clear();
  r.Ret = Mark;
  r.Up = Up;
  r.Read = Read;
  r.Split = Split;
  // Only outcomes that leave the row open add a try; ReadPass gives up on a row once it has three.
  if (Mark == kReading || Mark == kLimited || Mark == kSplit) ++r.Try;
  emit RowChanged(i);
  return r.Nam;
}

QString TReadPool::ProgressText(const QString& Title, bool WithStocks) const {
  const QString pages = FormatFloat(QStringLiteral(",0"), Pages_);
  // Rounds to the nearest minute: 29 seconds show as 0 and 90 seconds as 2.
  const int minutes = static_cast<int>(std::lround(double(QDateTime::currentMSecsSinceEpoch() - StartMs_) / 60000.0));
  if (WithStocks)
    return QString::asprintf("%s ( %d / %d Stocks,  %s Pages,  %d Minutes)", Title.toUtf8().constData(), Position_,
                             CodeCount_, pages.toUtf8().constData(), minutes);
  return QString::asprintf("%s ( %s Pages,  %d Minutes)", Title.toUtf8().constData(), pages.toUtf8().constData(),
                           minutes);
}

QString TReadPool::FailureText() const {
  if (Failed_ <= 0) return {};
  // Names just the first reason, with the number of all failed stocks; StepIt writes each reason
  // to the log.
  return QStringLiteral("読込失敗 %1 銘柄（%2）").arg(Failed_).arg(FirstFailure_);
}

QString TReadPool::ClosingMessage(bool Cancelled, const QStringList& Parts) {
  QString msg = Cancelled ? QStringLiteral("*** キャンセルしました ***") : QString();
  const QString line = QStringLiteral("\n") + QString(74, QLatin1Char('-')) + QStringLiteral("\n");
  for (const QString& p : Parts) {
    if (p.isEmpty()) continue;
    // The rule goes in only when text already stands before it, so empty parts leave no double or
    // leading line.
    if (!msg.isEmpty()) msg += line;
    msg += p;
  }
  return msg;
}

void TReadPool::Status(const QString& Text) {
  if (!Text.isEmpty()) emit StatusChanged(QStringLiteral("・・・ ") + Text + QStringLiteral(" ・・・"));
}

// For a stock that is finished. Outcomes that leave a row open, such as a limit or a split, use
// Status instead, so the same stock does not advance the position twice.
void TReadPool::Step(const QString& Text) {
  ++Position_;
  emit ProgressChanged(Position_, CodeCount_, ProgressText(QString(), true));
  Status(Text);
}

void TReadPool::StepText(const QString& Text) { Status(Text); }

// The maximum is ignored because the progress signals carry CodeCount_.
void TReadPool::ProgressSetup(int /*Max*/) {}

// One limited site is enough to hold up the whole pass, even if the others still answer.
bool TReadPool::Limited() const { return !SiteOkJP || !SiteOkUS || !SiteOkHK; }

// Only raises the flag and tells the user. Workers already running are not stopped here; Passes
// waits for them, and their summaries still reach a verdict in StepIt.
void TReadPool::Cancel() {
  JobCancelled = true;
  JobsLink().ShowCancelling();
  emit StatusChanged(QStringLiteral("*** キャンセル処理中 ***"));
  CurrentPhases().CancelArchive();
}

// The pool keeps no pointer to the thread; it knows its workers only through the RunningWorkers
// count.
void TReadPool::StartWorker(const TJobSettingsPtr& Settings, const QString& Code, int ReRead, bool MarginOnly,
                            bool NoProgress, bool ForceUS) {
  (new TWebThread(Settings, Code, ReRead, MarginOnly, NoProgress, ForceUS))->Start();
}

// The order of the tests decides the outcome. A positive result comes first, so a stock that was
// read before the cancel took effect still counts as done; -99 comes ahead of the other negative
// codes; limits come before failures.
void TReadPool::StepIt(const TGetKB& Summary) {
  const QString code = Summary.Cd;
  const int status = Summary.Ret;
  const TDateTime last = Summary.ReadDt;
  const int expected = ExpectedDay();
  Pages_ += Summary.PageCnt;
  if (status >= 1) {
    AnyRead_ = true;
    const QString nam = SetResult(code, kDone, status, last, true, {}, false);
    Step(QStringLiteral("「") + nam + QStringLiteral("」読込完了"));
    // Has to happen before the backups are dropped at the end. An error here is reported but
    // leaves the stock marked as read.
    if (!::AllWebKBDel && WholeHistory(Setup_.Mode)) {
      try {
        CarryKBMemos(code, JobCancelled);
      } catch (const std::exception& e) {
        ReportError(this, QString::fromUtf8(e.what()), QStringLiteral("TGetWebF.StepIt(GetKB)"), code);
      }
    }
  } else if (JobCancelled) {
    const QString nam = SetResult(code, kCancel, 0, 0, false, {}, false);
    RestoreKBFiles(code, 2);
    Status(QStringLiteral("「%1」キャンセル処理").arg(nam));
  } else if (status == -99) {
    // With Split set and Read false, a pass that comes to this row again deletes its files first,
    // also in modes that do not read the whole history.
    const QString nam = SetResult(code, kSplit, 0, last, false, QStringLiteral("分割・併合"), true);
    // The old files stay until the next pass reads the whole history; a
    // code the archive wrote joins the passes for it.
    RestoreKBFiles(code, 2);
    AddReadCode(code);
    Status(QStringLiteral("「%1」分割・併合").arg(nam));
  } else if (status < 0) {
    // Read is true, so the code is not tried again. It goes into ErrGetKBList but not into
    // Failed_, so it does not keep Run from recording the read time.
    const QString nam = SetResult(code, kFailed, 0, last, true, {}, false);
    RestoreKBFiles(code, 2);
    ErrGetKBList << code;
    Step(QStringLiteral("「") + nam + QStringLiteral("」銘柄不明"));
  } else if (Limited()) {
    // Read stays false, so the row is taken up again when Passes goes on after the waiting time.
    const QString nam = SetResult(code, kLimited, 0, last, false, QStringLiteral("読込制限 "), false);
    RestoreKBFiles(code, 2);
    Status(QStringLiteral("「%1」読込制限中").arg(nam));
  } else if (!Summary.Fail.isEmpty()) {
    // The sites could not be reached: nothing is known about the stock, so
    // its files, its master row and its marks stay as they were; the run
    // counts it as failed and the log says why.
    const int row = FindRow(code);
    const TDateTime up = row >= 0 ? Rows_[static_cast<size_t>(row)].Up : 0;
    const QString nam = SetResult(code, kGivenUp, 0, up, true, QStringLiteral("読込失敗 "), false);
    RestoreKBFiles(code, 2);
    ErrGetKBList << code;
    ++Failed_;
    if (FirstFailure_.isEmpty()) FirstFailure_ = Summary.Fail;
    WriteErrorLog(BuildErrorReport(this, Summary.Fail, QStringLiteral("TGetWebF.StepIt(GetKB)"), code, {}));
    Step(QStringLiteral("「%1」読込失敗：%2").arg(nam, Summary.Fail));
  } else if (expected - 2 > last) {
    // Reached when nothing new came and the last day lies more than two days before the expected
    // one: with 45000 expected, 44997 is too old, while 44998 falls to the branch below as up to
    // date.
    if (Setup_.MarginMode) {
      // In margin mode an old last day is no failure; only a missing one is, and then Read stays
      // false and the files go back.
      const QString nam = SetResult(code, kGivenUp, 0, last, last > 0, {}, false);
      if (last > 0) {
        Step(QStringLiteral("「") + nam + QStringLiteral("」信用情報読込完了"));
      } else {
        RestoreKBFiles(code, 2);
        ErrGetKBList << code;
        Status(QStringLiteral("「%1」信用読込失敗").arg(nam));
      }
    } else {
      const QString nam = SetResult(code, kFailed, 0, last, true, {}, false);
      RestoreKBFiles(code, 2);
      ErrGetKBList << code;
      ResultsLink().ClearCdResultFields(code);
      Step(QStringLiteral("「") + nam + QStringLiteral("」読込不可"));
    }
  } else {
    RestoreKBFiles(code, 2);  // nothing new: the files as they were
    const QString nam = SetResult(code, kCurrent, 0, last, true, QStringLiteral("更新済　"), false);
    Step(QStringLiteral("「") + nam + QStringLiteral("」直近株価が更新済"));
  }
  // Comes last because the branches above still restore from these backups.
  DeleteKBBackups(code, 2);
}

// Group results use Ret as the number of bars made, with 0 or less meaning failure. No files are
// backed up or restored for them here.
void TReadPool::StepItGrp(const TGetKB& Summary) {
  const QString code = Summary.Cd;
  if (Summary.Ret <= 0) {
    const QString cnt = JobCancelled ? QStringLiteral("Cancel　") : QStringLiteral("作成失敗 ");
    const QString nam = SetResult(code, kFailed, 0, 0, false, cnt, false);
    ++GrpErrCount_;
    Step(QStringLiteral("「") + nam + QStringLiteral("」作成失敗"));
    return;
  }
  QString mark = kDone, cnt;
  // The text in Tm marks a partial result, and "Last" wins if both words occur. The wording then
  // replaces the count in the cell; for a full result cnt stays empty and SetResult shows Ret.
  if (Summary.Tm.contains(QStringLiteral("Last"), Qt::CaseInsensitive)) {
    mark = QStringLiteral("△");
    cnt = QStringLiteral("株最終日 ");
  } else if (Summary.Tm.contains(QStringLiteral("Rec"), Qt::CaseInsensitive)) {
    mark = QStringLiteral("△");
    cnt = QStringLiteral("株価件数 ");
  }
  const QString nam = SetResult(code, mark, Summary.Ret, Summary.ReadDt, true, cnt, false);
  Step(QStringLiteral("「") + nam + QStringLiteral("」作成完了"));
}

void TReadPool::BuildList() {
  TStockChoiceLink& main = StockChoiceLink();
  const TCdNams list = main.CdNams(GetKBListMode(Setup_.Mode));
  CodeCount_ = static_cast<int>(list.size());
  WebReadCount = 0;
  Pages_ = 0;
  StartMs_ = QDateTime::currentMSecsSinceEpoch();
  JobsLink().JobStart(4, CodeCount_, true);
  emit ProgressChanged(0, CodeCount_, QString());
  QStringList archive;
  // Japan time through the market clock, like the archive days it limits.
  const int staleLimit = NextBusinessDay(std::floor(JapanToday()), -6);
  // Starts at the largest int so that the first archive stock sets it. It ends as the oldest last
  // day among them: 45010 and 45003 give 45003, so the archive read covers the stock furthest
  // behind.
  int archiveStart = std::numeric_limits<int>::max();
  for (const TCdNam& cn : list) {
    if (JobCancelled) break;
    const int kind = GetSijoKbn(cn.Code);
    if (kind == 14) continue;
    if (Setup_.MarginMode && kind != 1) continue;
    if (!QFile::exists(GetCdFileName(cn.Code, QStringLiteral("d")))) {
      Status(QStringLiteral("%1：株価インストール").arg(cn.Nam));
      // Weekly and monthly files are built only if the install delivered bytes; otherwise there is
      // no daily file to derive them from.
      if (CurrentPhases().InstallStock(cn.Code) > 0) MakeWeekMonth(cn.Code);
    }
    TDateTime up = 0;
    if (Setup_.ArchiveMode) {
      bool opened = false;
      up = LastConfirmedDay(cn.Code, opened);
      if (!opened) {
        // No prices: counted for the archive's warning, and read from the sites.
        ErrGetKBList << cn.Code;
        AddReadCode(cn.Code);
      } else if (up < staleLimit) {
        // Too far behind for the archive: the stock is read from the sites and listed for the
        // warning as well.
        AddReadCode(cn.Code);
        ErrGetKBList << cn.Code;
      } else if (kind == 1) {
        // Only kind 1 goes to the archive; other kinds are read from the sites even when their
        // prices are recent.
        archive << cn.Code;
        archiveStart = std::min(archiveStart, static_cast<int>(up));
      } else {
        AddReadCode(cn.Code);
      }
    } else {
      AddReadCode(cn.Code);
    }
    TGetCdRow row;
    row.Up = up;
    row.Cd = cn.Code;
    row.Nam = cn.Nam;
    Rows_.push_back(row);
    Status(QStringLiteral("準備中「%1」").arg(cn.Nam));
    ++Position_;
    emit ProgressChanged(Position_, CodeCount_, QString());
  }
  // Until here the position counted prepared stocks; from now on it counts finished ones.
  Position_ = 0;
  emit RowsReset();
  if (Setup_.ArchiveMode && !archive.isEmpty() && !JobCancelled)
    Aborted_ = !CurrentPhases().ArchiveRead(*this, archive, archiveStart);
}

void TReadPool::ReadPass(const TJobSettingsPtr& Settings) {
  TJobsLink& main = JobsLink();
  // Keeps the worker limit usable whatever the setting holds: 0 becomes 1 and 100 becomes 32.
  const int limit = std::clamp(::ThreadCnt, 1, 32);
  // Works on a copy because StepIt can append codes during the waits below; such codes are left
  // for a later pass.
  const QStringList codes = ReadCodes_;
  for (const QString& code : codes) {
    emit VisibilityWanted(::GetShowForm);
    if (JobCancelled || Limited()) return;
    // The index is used again after the waits, so no row may be inserted or removed while a pass
    // runs.
    const int i = FindRow(code);
    if (i < 0 || Rows_[static_cast<size_t>(i)].Read) continue;
    while (main.RunningWorkers() >= limit && !JobCancelled) {
      Wait(100);
      emit VisibilityWanted(::GetShowForm);
    }
    // Tested again because a cancel or a site limit may have come up during the wait for a free
    // worker.
    if (JobCancelled || Limited()) return;
    // Must precede the deletion below, since these backups are what a failed read is restored
    // from.
    BackupKBFiles(code, 2);
    TGetCdRow& r = Rows_[static_cast<size_t>(i)];
    if (!IsSakimonoCd(code, false) && (r.Split || WholeHistory(Setup_.Mode))) DeleteKBFiles(code, 2, false);
    // Three open outcomes end the attempts. The files may just have been deleted above, so they
    // are restored before the backups go.
    if (r.Try >= 3) {
      RestoreKBFiles(code, 2);
      DeleteKBBackups(code, 2);
      const QString nam = SetResult(code, kGivenUp, 0, 0, true, QStringLiteral("読込失敗 "), false);
      ErrGetKBList << code;
      Status(QStringLiteral("「") + nam + QStringLiteral("」読込失敗"));
    } else {
      if (r.Ret != kReading && r.Ret != kLimited && r.Ret != kSplit) r.Ret = kReading;
      r.Up = std::floor(r.Up);
      r.Cnt = QStringLiteral("読込中　");
      emit RowChanged(i);
      Status(QStringLiteral("「") + r.Nam + QStringLiteral("」読込中"));
      const int m = Setup_.Mode;
      // Only the re-read modes 7 to 9 pass a number of days; all others pass 0.
      StartWorker(Settings, code, (m == 7 || m == 8 || m == 9) ? ::OverWebDay : 0, Setup_.MarginMode, CodeCount_ > 1,
                  ForceUS(code));
    }
    Wait(100);
    if (JobCancelled || Limited()) return;
  }
}

void TReadPool::Passes() {
  TJobsLink& main = JobsLink();
  // Taken once, so the workers of all passes share the same settings even if the user changes them
  // meanwhile.
  const TJobSettingsPtr settings = TakeSettings();
  SetSitesOk(true);
  while (!ReadCodes_.isEmpty() && !Aborted_ && !JobCancelled) {
    ReadPass(settings);
    while (main.RunningWorkers() > 0) Wait(10);
    // Judged only after the last worker has ended, because a late worker can still report a limit.
    // Without a limit one pass is enough; with one, the loop waits and goes over the codes again,
    // skipping rows already read.
    if (JobCancelled || !Limited()) break;
    WaitReadLimit(!SiteOkJP, !SiteOkUS, !SiteOkHK);
  }
}

void TReadPool::Run() {
  // The waits inside a run can process events, so a second start may arrive before the first has
  // ended.
  if (Running_) return;
  Running_ = true;
  AnyRead_ = false;
  Failed_ = 0;
  GrpErrCount_ = 0;
  FirstFailure_.clear();
  Aborted_ = false;
  Rows_.clear();
  ReadCodes_.clear();
  Position_ = 0;
  SetSitesOk(true);
  // Registers this object to receive the workers' summaries; it is taken out again after the run,
  // also when an error was caught.
  SetWebProgress(this);
  emit RunStarted();
  Status(QStringLiteral("準備中"));
  SetErrRtn(QStringLiteral("tmrDoTimer"), 6000);
  try {
    BuildList();
    if (!JobCancelled && !Aborted_) Passes();
    const int m = Setup_.Mode;
    // The time of the last complete read: a run with codes the sites could
    // not be reached for is not one, so the next start reads again.
    if ((m == 0 || m == 1 || m == 10) && !JobCancelled && !Aborted_ && Failed_ == 0) RecordLastRead();
    // Also done after a cancel or an abort, so the results of stocks already read are kept.
    SaveMaster();
    // Needs a complete run whose job is still the kind 4 that BuildList started.
    if (!JobCancelled && !Aborted_ && ::GrpSisu && JobsLink().JobKind() == 4) {
      static const int grp[] = {0, 1, 3, 4, 6, 7, 8, 10, 11, 20};
      if (std::find(std::begin(grp), std::end(grp), m) != std::end(grp)) CurrentPhases().GroupPhase(*this);
    }
  } catch (const std::exception& e) {
    ReportError(this, QString::fromUtf8(e.what()), QStringLiteral("TGetWebF.tmrDoTimer"));
  }
  // Stands outside the try block so that the job is closed after an error too.
  JobsLink().JobEnd();
  SetWebProgress(nullptr);
  const QString failures = FailureText();
  if (!failures.isEmpty()) StatusLink().SetStatusText(QStringLiteral("株価読込 ") + failures);
  emit StatusChanged(ProgressText(QStringLiteral("終了"), true) + (failures.isEmpty() ? QString() : QStringLiteral("  ") + failures));
  // Cleared before the signal, so a receiver of RunFinished can start the next run at once.
  Running_ = false;
  emit RunFinished();
}
