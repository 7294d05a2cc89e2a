// The displayed window of TChartA's bars: the period choice and the bar
// count it gives, the minute length, the bar kind, dates to bars, the cursor
// bar, minute sessions, the comparison codes of the current set and the box
// sizes of the renko, point-and-figure and kagi charts.

#include <cmath>
#include <stdexcept>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/market/Sessions.h"
#include "platform/Exception.h"

namespace {

// The shown bars are the stretch SIndex to EIndex of Datas, and the code here decides how long it
// is and where it lies. The parameters hold the user's choice as a list entry, a bar count or a
// number of sessions; PeriodCandleCnt turns it into bars, and the setters pass the bounds to
// ShowKabuka. DateToIndex leads from a date to its bar, for the trades as well as for the window.
// A chart may have no view, so View_ is tested before each use.
QString What(const std::exception& e) { return ExceptionMessage(e); }

// A negative index becomes a huge size_t, so at() throws for it just as for one past the end of
// the list.
int KikanValue(TChartStyle style, int index) {
  if (style < chtFun || style > chtMon) throw std::out_of_range("no period list for this bar kind");
  return KikanItems.at(size_t(style)).at(size_t(index)).Value;
}

// Days since the day serial's epoch, for the calendar tests of DateToIndex.
int64_t WholeDays(TDateTime t) { return static_cast<int64_t>(std::floor(t)); }

}  // namespace

int TChartA::GetComboIndex() const { return GetParam().ComboIndex; }
int TChartA::GetComboVal() const { return GetParam().ComboVal; }

// ComboIndex of 0 or more selects a list entry; at -1 ComboVal counts instead, as bars when
// positive and, for minute bars, as sessions when negative. AComboVal is looked at only when
// AComboIndex is negative, and a value outside the accepted ranges leaves the stored choice as it
// was.
void TChartA::SetCombo(bool AShow, int AComboIndex, int AComboVal, bool AReload) {
  if (CalcOnly) return;
  try {
    SetErrRtn(QStringLiteral("SetCombo"), 1610);
    // The count under the old choice, kept to see below whether the new one needs more bars.
    const int n0 = GetCandleCnt();
    TChartParam& p = GetParam();
    if (AComboIndex >= 0) {
      p.ComboIndex = AComboIndex;
      p.ComboVal = 0;
    } else if ((AComboVal >= 1 && AComboVal <= 30000) || (Style == chtFun && AComboVal < 0)) {
      p.ComboIndex = -1;
      p.ComboVal = AComboVal;
    }
    SetErrRtn(QStringLiteral("SetCombo"), 1620);
    if (View_ && View_->PeriodBoxFilled()) {
      if (p.ComboIndex >= 0) KikanValue(Style, p.ComboIndex);  // an index outside the list is a range error
      View_->ShowPeriodChoice(Style, p.ComboIndex, p.ComboVal);
    }
    SetErrRtn(QStringLiteral("SetCombo"), 1630);
    if (AShow && CanDraw(false)) {
      // A window that ends before the newest bar keeps its end; otherwise -1 is passed.
      const int e = EIndex < FCdsHigh ? EIndex : -1;
      const bool minuteReload = Style == chtFun && (GetCandleCnt() > n0 || AComboVal < 0 || IsItem(chiShift));
      if (AReload || minuteReload) CdsToMem(true, false);
      ShowKabuka(-1, e, true);
    }
    SetErrRtn(QStringLiteral("SetCombo"), 1699);
  } catch (const std::exception& e) {
    ErrLog(What(e), QStringLiteral("TChartA.SetCombo"));
  }
}

void TChartA::SetComboIndex(int Value) {
  if (Loading) return;
  SetCombo(true, Value, 0, false);
  int i = -1;
  // The window is centred on the wheel's date, using the count of the choice just stored: bar 500
  // with a count of 100 gives 450 to 550. An end past the data falls back to EIndex and a start
  // before it to 0.
  if (WheelDate > 0 && DateToIndex(i, true, WheelDate)) {
    const int cnt = GetCandleCnt();
    int h = i + cnt / 2;
    if (h < 0 || h >= int(Datas.size())) h = EIndex;
    int s = h - cnt;
    if (s < 0 || s >= int(Datas.size())) s = 0;
    ShowKabuka(s, h, false);
    // The date is looked up again after the redraw instead of trusting the earlier index.
    if (DateToIndex(i, true, WheelDate)) SetCursorIdx(i);
  }
  // Cleared so that the date steers one period change only.
  WheelDate = 0;
}

void TChartA::SetComboVal(int Value) {
  if (Loading) return;
  SetCombo(true, -1, Value, false);
}

int TChartA::PeriodCandleCnt() const {
  const TChartParam& p = GetParam();
  if (p.ComboIndex < 0) {
    if (Style != chtFun || p.ComboVal >= 0) return p.ComboVal;
    const int n = -p.ComboVal;
    // Sessions runs from the newest to older ones: with session 0 ending at bar 599 and session 1
    // starting at 480, n = 2 gives 120 bars. With fewer sessions known, the count comes from the
    // code's trading hours below.
    if (int(Sessions.size()) >= n) return Sessions[0].BarTo - Sessions[size_t(n - 1)].BarFrom + 1;
    return GetFunBarCnt(Code, n, GetFunMinutes());
  }
  // For daily, weekly and monthly bars the list value is in months: 3 gives 62 daily bars (61.55
  // rounded), and 6 gives 26 weekly bars.
  const int v = KikanValue(Style, p.ComboIndex);
  switch (Style) {
    case chtFun:
      return GetFunBarCnt(Code, v, GetFunMinutes());
    case chtDay:
      return static_cast<int>(std::lround(v * 20.5167));
    case chtWeek:
      return static_cast<int>(std::lround(v * 4.35));
    case chtMon:
      return v;
    default:
      return 0;
  }
}

// Gives 0 while no complete set of bars is loaded and after a logged error; PeriodCandleCnt has
// neither guard and can throw.
int TChartA::GetCandleCnt() const {
  try {
    if (FCdsHigh < 0 || int(Datas.size()) < FCdsHigh + 1) return 0;
    return PeriodCandleCnt();
  } catch (const std::exception& e) {
    ErrLog(What(e), QStringLiteral("TChartA.GetCandleCnt"));
    return 0;
  }
}

int TChartA::GetStartIndex(int AEnd) const {
  try {
    // Both ends are shown, hence the + 1: an end of 599 with 100 bars starts at 500.
    return std::max(AEnd - GetCandleCnt() + 1, 0);
  } catch (const std::exception& e) {
    ErrLog(What(e), QStringLiteral("TChartA.GetStartIndex"));
    return AEnd;
  }
}

// ---- minute length

int TChartA::GetFunId() const { return GetParam().FunId; }
int TChartA::GetFunVal() const { return GetParam().FunVal; }

void TChartA::SetFunId(int AValue) {
  GetParam().FunId = AValue;
  SaveChanges(false);
}

// FunId is a menu index, except that -1 takes the length from FunVal and -99 is handed through
// unchanged. Any other id falls back to menu entry 4.
int TChartA::GetFunMinutes() const {
  const TChartParam& p = GetParam();
  if (p.FunId == -99) return -99;
  if (p.FunId == -1) return p.FunVal;
  if (p.FunId >= 0 && p.FunId < int(KikanMenuItems.size())) return KikanMenuItems[size_t(p.FunId)].Value;
  return KikanMenuItems[4].Value;
}

void TChartA::SetFunMinutes(int AMinutes) {
  TChartParam& p = GetParam();
  bool found = false;
  if (AMinutes > 0) {
    // A length found in the menu is stored as its index, which GetFunMinutes reads back through
    // the same menu.
    for (size_t i = 0; i < KikanMenuItems.size(); ++i) {
      if (KikanMenuItems[i].Value == AMinutes) {
        p.FunId = int(i);
        found = true;
        break;
      }
    }
  }
  if (!found) p.FunVal = AMinutes;
  SaveChanges(false);
}

// ---- bar kind and child chart

void TChartA::SetStyle(TChartStyle Value) {
  if (Value == Style) return;
  // Must run before Style changes, so that it still works under the old bar kind.
  MemToCdsLin(false);
  Style = Value;
  if (View_) View_->SetPeriodEditStyle(Value);
  CloseTools();
  // The loaded comparison codes belong to the old kind's bars; forgetting them makes CdsExtToMem
  // read them again.
  ClearExCdNames();
}

void TChartA::SetChartChild(TChartA* Value) {
  ChartChild = Value;
  if (View_) View_->SetChildStripVisible(Value != nullptr);
}

// ---- dates to bars

bool TChartA::DateToIndex(int& AIndex, bool ALast, TDateTime ADate) const {
  // Finds the first bar at or after the date, so Datas has to ascend. A date before the first bar
  // gives 0; one past the last bar gives -1 and false, or the last bar and true with ALast.
  AIndex = -1;
  if (!HasData()) return false;
  // With its time of day left in, a date would pass over a bar stamped at midnight of the same
  // day.
  if (Style != chtFun) ADate = std::floor(ADate);
  int y = 0, m = 0, d = 0;
  if (Style == chtMon) DecodeDate(ADate, y, m, d);
  // Two dates share a week when their day numbers divided by 7 agree: days 44996 to 45002 all give
  // 6428.
  const int64_t week = WholeDays(ADate) / 7;
  const TDateTime funStart = Style == chtFun ? GetFunBarStart(Code, GetFunMinutes(), ADate) : 0;
  for (int i = 0; i < int(Datas.size()); ++i) {
    const TDateTime dt = Datas[size_t(i)].Dt;
    bool match = false;
    switch (Style) {
      case chtFun:
        match = GetFunBarStart(Code, GetFunMinutes(), dt) >= funStart;
        break;
      case chtDay:
        match = dt >= ADate;
        break;
      case chtWeek:
        match = WholeDays(dt) / 7 >= week;
        break;
      case chtMon: {
        // The first bar whose (year, month) is not before the date's, also
        // across a year end.
        int by = 0, bm = 0, bd = 0;
        DecodeDate(dt, by, bm, bd);
        match = by > y || (by == y && bm >= m);
        break;
      }
      default:
        match = dt >= ADate;
        break;
    }
    if (match) {
      AIndex = i;
      return true;
    }
  }
  if (ALast) {
    AIndex = int(Datas.size()) - 1;
    return true;
  }
  return false;
}

// ---- cursor

int TChartA::GetValueHLine() const { return StyleInis[Style].ValueHLine; }

void TChartA::SetCursorBar(int AIndex) {
  if (AIndex == CursorIdx) return;
  CursorIdx = AIndex;
  CursorMark = -1;
  // In this mode the index is kept even outside the window and nothing is repainted; in the others
  // it is clamped to the shown bars.
  if (GetValueHLine() == 4) return;
  if (CursorIdx < SIndex) CursorIdx = SIndex;
  if (CursorIdx > EIndex) CursorIdx = EIndex;
  if (View_) View_->Invalidate();
}

// Also brings the mouse to the bar, which SetCursorBar alone does not.
void TChartA::SetCursorIdx(int AIndex) {
  SetCursorBar(AIndex);
  if (GetValueHLine() != 4 && View_) View_->MoveMouseToCursor();
}

// ---- sessions

bool TChartA::GetSessionNo(int AIndex, int& ANo) const {
  ANo = -1;
  for (int n = 0; n < int(Sessions.size()); ++n) {
    if (Sessions[size_t(n)].BarFrom <= AIndex && AIndex <= Sessions[size_t(n)].BarTo) {
      ANo = n;
      return true;
    }
  }
  return false;
}

void TChartA::ShowSession(int ANo) {
  SessionNo = ANo;
  // Two sessions are shown together, ANo and the older one after it in the list, so the oldest has
  // no partner and leaves the window alone. SessionNo is stored even then.
  if (Sessions.empty() || ANo < 0 || ANo >= int(Sessions.size()) - 1) return;
  const int s = Sessions[size_t(ANo + 1)].BarFrom;
  const int e = Sessions[size_t(ANo)].BarTo;
  if (s >= 0 && e >= 1 && (s != SIndex || e != EIndex)) ShowKabuka(s, e, false);
}

// ---- comparison codes

namespace {

// Returns a reference into p, so one mapping serves both reading and writing.
QString& ExCdField(TChartParam& p, int ANo) {
  switch (ANo) {
    case 1:
      return p.ExCd;
    case 2:
      return p.ExCd2;
    case 3:
      return p.ExCd3;
    case 4:
      return p.ExCd4;
    case 5:
      return p.ExCd5;
    default:
      throw std::out_of_range("comparison code number outside 1..5");
  }
}

}  // namespace

// The global sets keep their comparison codes in the daily entry whatever
// the chart's bar kind; the per-code sets in their own parameters.
void TChartA::GetExCd(int ANo, QString& ACode) const {
  if (IniMode >= CodeSetFirst) {
    // The const_cast only lets the shared mapping be used; the code is copied out and nothing is
    // written.
    ACode = ExCdField(const_cast<TChartParam&>(GetParam()), ANo);
    return;
  }
  const TChartParam& p = Copy_ ? Copy_->ChartParams[chtDay][size_t(IniMode)] : ChartParams[chtDay][size_t(IniMode)];
  ACode = ExCdField(const_cast<TChartParam&>(p), ANo);
}

void TChartA::SetExCd(int ANo, const QString& ACode) {
  QString old;
  GetExCd(ANo, old);
  if (old == ACode) return;
  if (IniMode >= CodeSetFirst) {
    ExCdField(GetParam(), ANo) = ACode;
    return;
  }
  // Has to pick the same entry as GetExCd, or the comparison with the old code would test another
  // set.
  TChartParam& p = Copy_ ? Copy_->ChartParams[chtDay][size_t(IniMode)] : ChartParams[chtDay][size_t(IniMode)];
  ExCdField(p, ANo) = ACode;
}

void TChartA::GetExCdName(int ANo, QString& AName) const {
  if (ANo < 1 || ANo > 5) throw std::out_of_range("comparison code number outside 1..5");
  AName = ExCdName[size_t(ANo)];
}

void TChartA::ClearExCdNames() {
  // The placeholder makes the next CdsExtToMem see a shown code as not yet in the bars, and the
  // mode of -1 keeps it from returning early as unchanged.
  for (int i = 1; i <= 5; ++i) ExCd[size_t(i)] = QStringLiteral("****");
  ExCdMode = -1;
}

// ---- box sizes

Currency TChartA::GetRenkoSize() const {
  const TChartParam& p = GetParam();
  if (!p.RenkoR) return p.RenkoW;
  // The range of EdMin to EdMax is split into Renko1 boxes: 1300 to 1500 in 20 gives 10. A zero
  // divisor gives size 0.
  return p.Renko1 == 0 ? Currency() : (EdMax - EdMin) / Currency(p.Renko1);
}

Currency TChartA::GetPFBoxSize() const {
  const TChartParam& p = GetParam();
  if (!p.PandFR) return p.PandFW;
  // Same rule as for renko, with its own switch and divisor.
  return p.PandF2 == 0 ? Currency() : (EdMax - EdMin) / Currency(p.PandF2);
}

Currency TChartA::GetKagiTurn(Currency APrice) const { return KagiTurn(GetParam(), APrice); }
