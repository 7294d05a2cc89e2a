#include "datastore/services/JobDispatch.h"

#include <QTime>
#include <algorithm>

#include "components/Windows.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/MarketClock.h"
#include "datastore/market/RssReal.h"
#include "datastore/market/Sessions.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

QStringList ErrGetKBList;
std::atomic<bool> ThreadStop{false};

namespace {

int GateDepth = 0;
std::function<void(int)> DispatchWait;

void Wait(int ms) {
  if (DispatchWait)
    DispatchWait(ms);
  else
    WaitProcessing(ms);
}

// Sets a flag for the scope and puts its old value back, also on an exception.
class TFlagOverride {
 public:
  TFlagOverride(bool& flag, bool value) : Flag_(flag), Old_(flag) { Flag_ = value; }
  ~TFlagOverride() { Flag_ = Old_; }
  TFlagOverride(const TFlagOverride&) = delete;
  TFlagOverride& operator=(const TFlagOverride&) = delete;

 private:
  bool& Flag_;
  bool Old_;
};

bool IsN225Cd(const QString& code, uint8_t cls) { return code == QLatin1String("998407") || cls == 1; }

// Whether a minute-bar or current-quote read takes Code now.
bool ReadsNow(int jobKind, const QString& code, bool sessionOnly) {
  const uint8_t cls = GetSijoKbn(code);
  if (cls == 14) return false;  // group indices are computed, never read
  if (jobKind == 3 || !sessionOnly) return true;
  if (IsRssCode(code)) return true;
  const TDateTime now = JapanNow();
  if (cls == 4) {
    const uint8_t s = GetSession(code, now);
    return s == 3 || s == 4 || s == 5;
  }
  if (cls == 6) return true;
  if (IsUsCd(code, false)) return IsNotSunday(now);
  if (IsHkCd(code)) return IsHkTradeTime(-5, 5, now);
  return IsJpTradeTime(-5, 5, false, true, now);
}

}  // namespace

void SetThreadStop() { ThreadStop = true; }

QString JobBusyText(const QString& name) {
  return QStringLiteral("作業中です「%1」出来ません\r\n\r\n株価読込中・スクリーニング実行中など･･･").arg(name);
}

bool JobGateBusy(const QString& name, bool show) { return JobsLink().JobBusy(name, show); }

// A job that is only set up is busy too: a read started by a timer while a
// screening sets itself up would otherwise reset its counter and cancel flag.
bool TJobsLink::JobBusy(const QString& name, bool show) {
  if (RunningWorkers() <= 0 && JobKind() == 0 && GateDepth == 0) return false;
  if (show) ShowJobBusyMsg(JobBusyText(name));
  return true;
}

TJobGate::TJobGate() { ++GateDepth; }
TJobGate::~TJobGate() { --GateDepth; }
bool JobGateHeld() { return GateDepth > 0; }

void SetDispatchWait(std::function<void(int)> wait) { DispatchWait = std::move(wait); }

int GetKBListMode(int kind) {
  const int k = kind & 0x7F;
  switch (k) {
    case 1:
    case 7:
    case 12:
      return 0;
    case 4:
    case 8:
    case 13:
      return 3;
    case 9:
    case 14:
      return 6;
    default:
      return k;
  }
}

bool StartGetWeb(int kind, bool modal, bool wait) {
  TJobsLink& main = JobsLink();
  if (StockChoiceLink().CdNams(GetKBListMode(kind)).empty()) return false;
  if (JobGateBusy(QStringLiteral("株価読込"), true)) return false;
  ErrGetKBList.clear();
  main.ResetReadCounter();
  main.ResetProgress();
  TDownloadLink& dl = DownloadLink();
  dl.CreateReadDialog();
  if (modal) {
    TFlagOverride show(GetShowForm, true);
    return dl.SetReadMode(kind, true, TJobSettings::Take()) == 1;
  }
  // The dialog may wait for its button a long time: the read takes the
  // settings' copy (a couple of megabytes) when it starts.
  dl.SetReadMode(kind, false, nullptr);
  if (!wait) return false;
  // The read dialog owns the job from here (with its own limit waits and
  // the chained screening), so the gate stays open while it reads.
  bool result = false;
  while (dl.ReadDialogReading()) {
    result = !JobCancelled;
    Wait(10);
  }
  // A read whose sites could not be reached has not ended as a read.
  return result && !dl.LastReadFailed();
}

bool StartFunRead(int kind, const QString& code, bool afterScr, bool sessionOnly) {
  if (kind == 6 && code.isEmpty()) return false;
  const bool minutes = kind == 16 || kind == 17 || kind == 18;
  const int jobKind = minutes ? 2 : 3;
  const QString name = minutes ? QStringLiteral("分足読込") : QStringLiteral("リアル更新");
  if (JobGateBusy(name, false)) return false;
  TJobsLink& main = JobsLink();
  bool result = false;
  {
    TJobGate gate;
    SetSitesOk(true);
    TCdNams list = StockChoiceLink().CdNams(kind);
    if (list.empty()) return false;
    JobCancelled = false;  // a new job starts uncancelled (the main window clears it too)
    if (!main.JobStart(jobKind, static_cast<int>(list.size()), false)) return false;
    main.ResetReadCounter();
    // Every worker of this job reads this one copy, taken as the job starts.
    const TJobSettingsPtr settings = TJobSettings::Take();
    TDownloadLink& dl = DownloadLink();
    while (!JobCancelled) {
      list = StockChoiceLink().CdNams(kind);
      for (const TCdNam& cn : list) {
        if (JobCancelled) break;
        while (main.RunningWorkers() >= std::max(1, ThreadCnt) && !JobCancelled) Wait(100);
        if (JobCancelled) break;
        if (!ReadsNow(jobKind, cn.Code, sessionOnly)) continue;
        main.ShowJobStarted(static_cast<int>(list.size()));
        if (jobKind == 2 && kind == 16) main.SetWebFunReading(true);
        if (jobKind == 3 || kind == 16)
          dl.StartRealThread(jobKind, cn.Code, settings);
        else if (IsN225Cd(cn.Code, GetSijoKbn(cn.Code)))
          dl.StartApiFunThread(cn.Code, settings);
        else
          dl.StartRealThread(jobKind, cn.Code, settings);
      }
      main.WaitJobs();
      if (JobCancelled) break;
      bool jp = false, us = false, hk = false;
      if (jobKind == 2)
        us = !SiteOkUS;
      else if (!SiteOkJP)
        jp = true;
      else if (!SiteOkUS)
        us = true;
      else if (!SiteOkHK)
        hk = true;
      if (!jp && !us && !hk) break;
      WaitReadLimit(jp, us, hk);
    }
    result = !JobCancelled;
    main.JobEnd();
  }
  if (result && afterScr) StartScreening(kind == 0 ? 2 : kind, code, true);
  return result;
}

QString ReadLimitSiteText(bool jp, bool us, bool /*hk*/) {
  if (jp) return QStringLiteral("日本ヤフー：約３０分");
  if (us) return QStringLiteral("米ヤフー：約３分、頻発");
  return QStringLiteral("香港ヤフー：約５分");
}

bool WaitReadLimit(bool jp, bool us, bool hk) {
  TJobGate gate;
  TJobsLink& main = JobsLink();
  main.ShowReadLimitWait();
  const QString site = ReadLimitSiteText(jp, us, hk);
  const QString start = QTime::currentTime().toString(QStringLiteral("hh:mm"));
  bool jpFree = !jp, usFree = !us, hkFree = !hk;
  bool result = false;
  for (int cycle = 0; cycle < 240 && !result; ++cycle) {
    for (int i = 0; i < 30 && !JobCancelled; ++i) {
      ShowStatusMsg(true, QStringLiteral("読込制限 「解除待ち(%1)」  %2 ～ %3")
                              .arg(site, start, QTime::currentTime().toString(QStringLiteral("hh:mm"))));
      Wait(1000);
    }
    if (JobCancelled) break;
    SetSitesOk(true);
    TDownloadLink& dl = DownloadLink();
    if (!jpFree) {
      dl.ReadProbePage(1, QStringLiteral("8301"));
      jpFree = SiteOkJP;
    } else if (!usFree) {
      dl.ReadProbePage(8, QStringLiteral("KO"));
      usFree = SiteOkUS;
    } else if (!hkFree) {
      dl.ReadProbePage(13, QStringLiteral("0386.HK"));
      hkFree = SiteOkHK;
    }
    result = jpFree && usFree && hkFree;
  }
  if (result) {
    SetSitesOk(true);
    main.ResetReadCounter();
    main.ShowCancelButton(true);
  }
  ShowStatusMsg(true, QString());
  return result;
}

bool StartScreening(int kind, const QString& code, bool autoRun) {
  if (kind == 6 && code.isEmpty()) return false;
  if (JobGateBusy(QStringLiteral("スクリーニング"), true)) return false;
  TScreeningLink& scr = ScreeningLink();
  scr.CreateScrForm(ScrShowForm);
  scr.SetScrSrc(kind);
  JobsLink().ClearLastWrittenCode();
  if (!ScrShowForm) {
    TJobGate gate;
    scr.Screening(TJobSettings::Take());
  } else if (autoRun) {
    TJobGate gate;
    if (JobsLink().WaitJobs()) {
      TFlagOverride noAfterWeb(AfterWeb, false);
      scr.Screening(TJobSettings::Take());
    }
  }
  return false;
}

int CountFunCdsNoRss() {
  if (!FunActiv) return 0;
  const TCdNams list = StockChoiceLink().CdNams(16);
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const TCdNam& c) { return !IsRssCode(c.Code); }));
}
