#include "app/jobs/LanPoll.h"

#include <cmath>

#include "components/ErrorReport.h"

namespace {
constexpr double MsPerDay = 86400000.0;
}

bool TLanPoll::SameTime(TDateTime a, TDateTime b) { return std::llround(a * MsPerDay) == std::llround(b * MsPerDay); }

bool TLanPoll::CheckMaster(const QString& file, TDateTime& remembered, const QString& what,
                           void (TLanPoll::*reload)()) {
  const TDateTime t = Host.FileTime(Host.DataFolder() + file);
  if (remembered <= 0) {
    remembered = t;
    return false;
  }
  if (SameTime(remembered, t)) return false;
  // Remembered before the reload: a reload that fails (reported by the data
  // store) must not be retried every few seconds. A vanished file (0) counts
  // as a change once.
  remembered = t;
  Host.ShowReadMsg(what);
  (this->*reload)();
  Host.ShowReadMsg(QString());
  return true;
}

void TLanPoll::ReloadTradingStep() {
  Host.ReDspTrading();
  Host.ReDspChart();
}

void TLanPoll::CheckChart() {
  const QString code = Host.ChartCode();
  const TDateTime p = Host.FileTime(Host.PriceFileName());
  const TDateTime d = Host.FileTime(Host.LinFileName(code));
  if (code != WatchCode || PriceTime <= 0 || LinTime <= 0) {
    WatchCode = code;
    PriceTime = p;
    LinTime = d;
    return;
  }
  if (SameTime(p, PriceTime) && SameTime(d, LinTime)) return;
  // A minute file being written is left alone with its times kept, so the
  // first poll after the lock is gone reloads it.
  if (Host.PriceLocked()) return;
  PriceTime = p;
  LinTime = d;
  Host.ShowReadMsg(QStringLiteral("株価・描画データ"));
  Host.SetClientRecvMark(true);
  Host.ReDspChart();
  Host.SetClientRecvMark(false);
  Host.ShowReadMsg(QString());
}

bool TLanPoll::Poll() {
  SetErrRtn(QStringLiteral("TMainF.timCSTimer"), 5500);
  if (Host.LanMode() == TLanMode::Standalone) return false;
  SetErrRtn(QStringLiteral("TMainF.timCSTimer"), 4510);
  if (!Host.JobSet()) {
    CheckMaster(QStringLiteral("Cd.db"), CdTime, QStringLiteral("銘柄・株価情報"), &TLanPoll::ReloadCdStep);
    CheckMaster(QStringLiteral("Trading.db"), TradingTime, QStringLiteral("取引記録"), &TLanPoll::ReloadTradingStep);
    SetErrRtn(QStringLiteral("TMainF.timCSTimer"), 4520);
    CheckMaster(QStringLiteral("Kz.db"), KzTime, QStringLiteral("口座マスタ"), &TLanPoll::ReloadKzStep);
    SetErrRtn(QStringLiteral("TMainF.timCSTimer"), 4530);
    if (Host.ChartPageShown()) CheckChart();
    SetErrRtn(QStringLiteral("TMainF.timCSTimer"), 4590);
  }
  SetErrRtn(QStringLiteral("TMainF.timCSTimer"), 4599);
  return true;
}
