/*
 * Keeps the state of the running job and shows it through TJobStatusView. JobStart sets the kind
 * and empties the counters, JobStepIt moves the position and the remaining time, and JobEnd clears
 * the display and then the kind. Workers are counted separately by IncJobCount and DecJobCount,
 * and WaitJobs waits for that count to reach zero. Cancelling sets a flag and, for kinds 4 and 5,
 * also tells the service; the kind stays set until JobEnd.
 */
#include "app/jobs/JobStatus.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

// A steady clock does not jump when the system time is changed, so elapsed times stay usable.
qint64 SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString TwoDigits(qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

TJobStatus::TJobStatus(TJobStatusView& view, TJobClock clock)
    : View(view), Clock(clock ? std::move(clock) : TJobClock(SteadyMs)) {}

QString TJobStatus::StatusWord(int kind) {
  switch (kind) {
    case 2:
      return QStringLiteral("ヤフー分足株価読込");
    case 3:
      return QStringLiteral("リアル株価読込");
    case 4:
      return QStringLiteral("株価読込");
    case 5:
      return QStringLiteral("スクリーニング(指標計算)");
    case 9:
      return QStringLiteral("グループ指数 作成");
    case 10:
      return QStringLiteral("最適パラメータ 計算");
    case 11:
      return QStringLiteral("各種成績 計算");
    default:
      return {};
  }
}

QString TJobStatus::CancelWord(int kind) {
  switch (kind) {
    case 2:
      return QStringLiteral("分足読込中");
    case 3:
      return QStringLiteral("リアル読込中");
    case 4:
      return QStringLiteral("株価読込中");
    case 5:
      return QStringLiteral("スｸﾘｰﾆﾝｸﾞ中");
    case 9:
      return QStringLiteral("グループ指数");
    case 10:
      return QStringLiteral("最適ﾊﾟﾗﾒｰﾀ");
    case 11:
      return QStringLiteral("成績計算中");
    default:
      return {};
  }
}

QString TJobStatus::RemainingText(int position, int max, qint64 elapsedMs) {
  // Too early for an estimate: up to position 50 the share must also reach 5 percent. 50 of 2000
  // shows dashes, 51 of 2000 and 10 of 100 show a time.
  if (position <= 50 && (max <= 0 || static_cast<double>(position) / max < 0.05)) return QStringLiteral("-:--:--");
  if (position <= 0) return QStringLiteral("-:--:--");
  // The whole job's time from the share done so far, and what is left of it
  // with a fifth added for safety; halves round to even.
  const double total = std::nearbyint(static_cast<double>(max) / position * static_cast<double>(elapsedMs));
  // 25 of 100 after 60000 ms gives a total of 240000; the 180000 left times 1.2 are 216 seconds,
  // shown as "0:03:36".
  const double rest = std::nearbyint((total - static_cast<double>(elapsedMs)) * 1.2 / 1000.0);
  const qint64 secs = std::max<qint64>(0, static_cast<qint64>(rest));
  // Shown as a time of day.
  return QStringLiteral("%1:%2:%3").arg(secs / 3600 % 24).arg(TwoDigits(secs / 60 % 60), TwoDigits(secs % 60));
}

QColor TJobStatus::CancelButtonColor(TChartStyle style) {
  const TColor c = GetDefStyleIni(style).BkColorA;  // 0x00BBGGRR
  // Red is in the lowest byte, so the shifts by 8 and 16 below fetch green and blue. A channel
  // under 32 stops at 0: 16 becomes 0, 224 becomes 192.
  const auto dark = [](TColor channel) { return std::max(0, static_cast<int>(channel & 0xFF) - 32); };
  return QColor(dark(c), dark(c >> 8), dark(c >> 16));
}

// The same kinds have words in StatusWord and CancelWord; a new kind has to be added in all three
// places.
bool TJobStatus::JobActive() const {
  switch (FJobKind) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 11:
      return true;
    default:
      return false;
  }
}

bool TJobStatus::JobStart(int kind, int count, bool show) {
  // A job whose workers still run keeps its counter, kind and cancel flag.
  if (FJobCount > 0) return false;
  FJobKind = kind;
  JobCancelled = false;
  FJobCount = 0;
  FJobPages = 0;
  FJobShowPending = true;
  // A job starts on an empty range, so a job without a shown bar estimates
  // nothing from an earlier job's range.
  ProgressMax = 0;
  ProgressPos = 0;
  // Any other kind is accepted but gets no display, start tick or estimate.
  if (!JobActive()) return true;
  if (show) ShowJobStarted(count);
  FJobStartTick = Clock();
  JobStepIt();
  return true;
}

void TJobStatus::ShowJobStarted(int count) {
  // Shows a job once, whether from JobStart or later. The kind must be set by then, as both
  // captions are taken from it.
  if (!FJobShowPending) return;
  FJobShowPending = false;
  View.SetStatusText(QStringLiteral("*** %1中です ***").arg(StatusWord(FJobKind)));
  ShowCancelButton(true);
  ProgressStart(count, true);
  View.RepaintStatusBar();
}

void TJobStatus::ProgressStart(int count, bool force) {
  // force lets a job whose workers are already counted still get its bar. Fewer than two items get
  // none.
  if ((FJobCount > 0 && !force) || count < 2) return;
  // Ten items give a range of 11 starting at 1, so the bar is not empty at the start. JobStart
  // adds a step of its own, and JobStepIt holds the position at the end of the range.
  ProgressMax = count + 1;
  ProgressPos = 1;
  ProgressVisible = true;
  ShowProgress();
}

void TJobStatus::ProgressHide() {
  ProgressVisible = false;
  ShowProgress();
}

void TJobStatus::ShowProgress() { View.ShowProgress(ProgressMax, ProgressPos, ProgressVisible); }

void TJobStatus::JobStepIt() {
  if (!JobActive()) return;
  ProgressPos = std::min(ProgressPos + 1, std::max(ProgressMax, 0));
  if (ProgressVisible) ShowProgress();
  View.SetPanelText(5,
                    QStringLiteral("推定 残時間 ") + RemainingText(ProgressPos, ProgressMax, Clock() - FJobStartTick));
}

void TJobStatus::JobEnd() {
  if (JobActive()) {
    View.SetStatusText(QString());
    ProgressHide();
    View.SetPanelText(5, QString());
    View.SetPanelText(6, QString());
    // Done while the kind is still set, because the button's caption is built from it.
    ShowCancelButton(false);
    View.RepaintTree();
    if (!FRedspCd.isEmpty() && FRedspCd == View.ChartCode()) View.RedisplayChart();
  }
  FJobKind = 0;
  // Comes after panels 5 and 6 were emptied, so the read times take the place of the estimate.
  ShowReadTimes();
  View.RepaintStatusBar();
}

bool TJobStatus::JobBusy(const QString& name, bool show) {
  if (FJobCount <= 0 && FJobKind == 0 && !JobGateHeld()) return false;
  if (show) View.ShowBusyMessage(JobBusyText(name));
  return true;
}

bool TJobStatus::WaitJobs() {
  // Workers count out through calls made on this thread, so each wait has to let events run; a
  // wait that only slept would keep the count from falling.
  while (FJobCount > 0) {
    if (Wait_)
      Wait_(10);
    else
      WaitProcessing(10);
  }
  return !JobCancelled;
}

void TJobStatus::IncJobCount() { ++FJobCount; }

void TJobStatus::DecJobCount() {
  FJobCount = std::max(0, FJobCount - 1);
  if (FJobCount <= 0) {
    SetWebFunReading(false);
    View.RepaintStatusBar();
  }
}

void TJobStatus::SetWebFunReading(bool on) {
  FWebFunReading = on;
  View.SetWebFunMark(on);
}

void TJobStatus::ShowCancelButton(bool visible) {
  // Built anew when hiding too, which removes a cancelling or waiting look left from before.
  CancelLook = {CancelWord(FJobKind) + QStringLiteral(" (中断)"), CancelButtonColor(View.CurrentBarStyle()),
                QColor(0, 0, 128), QStringLiteral("[キャンセル]クリックで中断します")};
  CancelVisible = visible;
  View.SetCancelButton(CancelLook, CancelVisible);
  View.EnableJobButtons(!visible);
}

// Visibility is left as it was, so a job without a display does not gain a button here.
void TJobStatus::ShowCancelling() {
  CancelLook = {QStringLiteral("中断処理中"), QColor(255, 0, 0), QColor(255, 255, 0), QStringLiteral("中断処理中です")};
  View.SetCancelButton(CancelLook, CancelVisible);
}

void TJobStatus::ShowReadLimitWait() {
  CancelLook = {QStringLiteral("読込制限・解除待ち"), QColor(255, 255, 0), QColor(255, 0, 0),
                QStringLiteral("解除待ちです...[クリック]で中断します")};
  // The wait is only ended by the button: it is shown even when the job
  // started without its display.
  CancelVisible = true;
  View.SetCancelButton(CancelLook, CancelVisible);
  View.EnableJobButtons(false);
}

// Sets the flag that WaitJobs reports; kinds 4 and 5 are also stopped through their own links.
// CancelJob sets the flag alone, without touching the button or the links.
void TJobStatus::btnThCancelClick() {
  JobCancelled = true;
  ShowCancelling();
  if (FJobKind == 4)
    DownloadLink().CancelReadDialog();
  else if (FJobKind == 5)
    ScreeningLink().CancelScreening();
  View.CheckNoAutoUpdate();
}

void TJobStatus::CancelJob() { JobCancelled = true; }

void TJobStatus::ShowReadTimes() {
  // A time of 0 means there is none, and the panel is left as it is.
  if (FCdReadTime > 0)
    View.SetPanelText(5, QStringLiteral("銘柄読込 ") + FormatDateTime(QStringLiteral("yy/m/d hh:nn:ss"), FCdReadTime));
  if (LastWebDt > 0)
    View.SetPanelText(6, QStringLiteral("全銘柄読込 ") + FormatDateTime(QStringLiteral("yy/m/d hh:nn:ss"), LastWebDt));
}

void TJobStatus::AfterGetFun(const QString& code) {
  if (AppTerminating) return;
  View.RedisplayThumbnail(code);
  // The empty test matters because ChartCode is empty without a chart window and would match an
  // empty code.
  if (!code.isEmpty() && View.ChartCode() == code) View.ReloadMinutePanes(code);
}
