// The small yes-or-no questions the indicators, the signals and the
// painting ask the chart: the bar kind and market of the code, which
// signals are simulated, whether trades, comparison codes, old prices and
// own-simulation marks are shown, the run of rising or falling closes, and
// the value of a watched line at a bar.

#include <algorithm>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "datastore/market/MarketClass.h"

namespace {

// The line id of no line: nothing is drawn.
constexpr int NoLineId = 0xFFFFFF;
// Line ids of the comparison codes 1..5 are 96..100.
constexpr int ExCdLineIdBase = 95;

// Slot 0 is a filler, so a comparison number 1 to 5 indexes both tables directly. Callers check
// that range first.
constexpr std::array<TChtItem, 6> ExCdItems = {chiNone, chiExCd, chiExCd2, chiExCd3, chiExCd4, chiExCd5};
constexpr std::array<TChtItem, 6> ExCdKItems = {chiNone, chiExCdK, chiExCd2K, chiExCd3K, chiExCd4K, chiExCd5K};

}  // namespace

// ---- bars, style and market

bool TChartA::CanDraw(bool AFull) const {
  // A range that ends at bar 0 counts as nothing to draw. Without AFull this is a test of the data
  // alone, so a hidden chart can pass it too.
  if (Destroying_ || !HasData() || SIndex < 0 || EIndex <= 0) return false;
  if (!AFull) return true;
  // A hidden chart has no view and never draws.
  return !CalcOnly && View_ != nullptr && View_->ChartVisible() && FArrowKabuka && FArrowKabuka->Count() > 0 &&
         FBarSrDeki != nullptr;
}

// The minute value -99 is a marker for the half-day kind and not a length. Code that calculates
// with GetFunMinutes has to rule it out first.
bool TChartA::IsHalfDay() const { return Style == chtFun && GetFunMinutes() == -99; }

// Only the gap settings 1 and 2 count, and a half-day chart answers false whatever its setting is.
bool TChartA::IsFunGap() const {
  const int gap = GetFunGap();
  return Style == chtFun && (gap == 1 || gap == 2) && !IsHalfDay();
}

bool TChartA::IsKjRieki() const { return GetParam().bKjRieki && Style == chtFun; }

// This and IsUsdCode test separate market classes, and a code can be in neither: class 2 answers
// false to both. So "not yen" must not be read as "dollar".
bool TChartA::IsYenCode() const {
  const uint8_t k = GetSijoKbn(Code, false);
  return k == 1 || k == 4 || k == 11;
}

bool TChartA::IsUsdCode() const {
  const uint8_t k = GetSijoKbn(Code, false);
  return k == 8 || k == 12;
}

// ---- signals

bool TChartA::IsDvrSim() const {
  return IsSimPair(smDv1k) || IsSimPair(smDv2k) || IsSimPair(smDv3k) || IsSimPair(smDv3Ik);
}

// Either the drawn item or the simulated signal pair is enough, but SimShPn must be 2 or more; at
// 1 or below the pattern counts as off.
bool TChartA::IsPatternOn() const {
  return (IsItem(chiShift) || IsSimPair(smShtk)) && GetSimThs().SimShPn > 1 && HasData();
}

bool TChartA::IsYsmOn() const { return IsSimPair(smYsmk); }

bool TChartA::IsTrLinUsed() const { return IsItem(chiTrLin) || IsSimPair(smTrLnk); }

// Each side needs both its simulated signal and its own parameter switch, so buy and sell can
// differ on the same chart.
bool TChartA::IsDR1On(bool ABuy) const {
  const TChartParam& p = GetParam();
  return ABuy ? IsSim(smDR1k, true) && p.bDPSnK : IsSim(smDR1u, true) && p.bDPSnU;
}

// ---- runs and lines

int TChartA::GetRunCount(int AEnd, int ACount, Currency& AHigh, Currency& ALow) const {
  // Counts back from AEnd over at most ACount bars, following a rising and a falling run side by
  // side until both break. The result is positive for rising, negative for falling and 0 for a
  // tie. With closes 100, 100, 101 and AEnd at the last bar, the result is 2 when DPSame is set,
  // since the equal close continues the run, and 1 otherwise. An untouched AHigh stays 0 and an
  // untouched ALow stays 2147483647.
  AHigh = Currency();
  ALow = Currency(2147483647);
  if (AEnd < 1 || AEnd > int(Datas.size()) - 1) return 0;
  const bool same = GetParam().DPSame;
  // Each bar is compared with the close before it, so the walk stops at bar 1; bar 0 has nothing
  // to compare with.
  const int first = std::max(AEnd - ACount + 1, 1);
  int up = 0, down = 0;
  bool upOn = true, downOn = true;
  for (int i = AEnd; i >= first && (upOn || downOn); --i) {
    const TData& bar = Datas[size_t(i)];
    const Currency prev = Datas[size_t(i - 1)].Ed;
    if (upOn) {
      // With DPSame an equal close extends both runs. A few equal closes at the end can therefore
      // fill AHigh and ALow together, and only the output on the side of the returned sign
      // describes the run.
      if (bar.Ed > prev || (same && bar.Ed == prev)) {
        AHigh = std::max(AHigh, bar.Hi);
        ++up;
      } else {
        upOn = false;
      }
    }
    if (downOn) {
      if (bar.Ed < prev || (same && bar.Ed == prev)) {
        ALow = std::min(ALow, bar.Lo);
        ++down;
      } else {
        downOn = false;
      }
    }
  }
  if (up > down) return up;
  if (down > up) return -down;
  return 0;
}

// The order of the table is the precedence: when several items have their right-hand switch on and
// are shown, the first one wins.
TChtItem TChartA::GetRightItem() const {
  const TChartParam& p = GetParam();
  const std::pair<TChtItem, bool> items[] = {
      {chiAvZ, p.AveZR},  {chiPivo, p.PivoR}, {chiFbPv, p.FbPvR}, {chiSenkA, p.SenkAk}, {chiSenkB, p.SenkBk},
      {chiBoA, p.BoriAR}, {chiBoB, p.BoriBR}, {chiBo4, p.Bo4R},   {chiAtrB, p.AtrR},
  };
  for (const auto& [item, right] : items)
    if (right && IsItem(item)) return item;
  return chiNone;
}

// Runs straight through the two end points. With the start at bar 10 worth 100 and the end at bar
// 20 worth 200, bar 15 gives q = 0.5 and 150, while bar 25 gives q = -0.5 and 250, so the line
// goes on past its ends. When both dates fall on one bar the end value is returned. An unknown
// line or a date without a bar gives 0.
Currency TChartA::GetTrLineValue(int ALine, int AIndex) const {
  if (ALine < 0 || ALine >= int(WatchLines.size())) return Currency();
  const TTrLine& line = WatchLines[size_t(ALine)];
  int s = -1, e = -1;
  if (!DateToIndex(s, false, line.StDt) || !DateToIndex(e, false, line.EdDt)) return Currency();
  // The share of the way back from the end bar, to four decimals.
  const Currency q = e == s ? Currency() : Currency(e - AIndex) / Currency(e - s);
  return line.EdVal - (line.EdVal - line.StVal) * q;
}

// ---- shown tests

bool TChartA::IsTrMkShown() const { return IsItem(chiTrMk) && !Trades.empty(); }
bool TChartA::IsTrAvShown() const { return IsItem(chiTrAv) && !Trades.empty(); }
bool TChartA::IsTradeShown() const { return IsItem(chiTrade) && !Trades.empty(); }

// With ACheck the item alone is not enough: the own-simulation data must be active and the cursor
// bar must be in the displayed range.
bool TChartA::IsMySimShown(bool ACheck) const {
  if (!IsAnyItem({chiSmMk, chiSmAv, chiSmTr})) return false;
  return !ACheck || (CdsMySim.Active() && InDspRange(CursorIdx));
}

// ALineId is set to NoLineId before any test, so it is valid after a False as well. Number 3 gives
// line id 98 when its code is not blank and its item is on.
bool TChartA::IsExCdShown(int ANo, int& ALineId) const {
  ALineId = NoLineId;
  if (ANo < 1 || ANo > 5) return false;
  QString code;
  GetExCd(ANo, code);
  if (code.trimmed().isEmpty() || !IsItem(ExCdItems[size_t(ANo)])) return false;
  ALineId = ExCdLineIdBase + ANo;
  return true;
}

// Unlike IsExCdShown this does not look at the code; the item alone decides.
bool TChartA::IsExCdKShown(int ANo, int& ALineId) const {
  ALineId = NoLineId;
  if (ANo < 1 || ANo > 5 || !IsItem(ExCdKItems[size_t(ANo)])) return false;
  ALineId = ExCdLineIdBase + ANo;
  return true;
}

// The lowest number wins when several of these items are on.
TChtItem TChartA::GetExCdKItem() const {
  for (int n = 1; n <= 5; ++n)
    if (IsItem(ExCdKItems[size_t(n)])) return ExCdKItems[size_t(n)];
  return chiNone;
}

// Without ADrawn only the settings are asked. With it the line series must exist too, which a
// caller needs before it uses that series.
bool TChartA::IsOldShown(int ANo, bool ADrawn) const {
  if (ANo < 1 || ANo > 5 || !IsItem(chiOld)) return false;
  const TChartParam& p = GetParam();
  const bool on[] = {false, p.Old1, p.Old2, p.Old3, p.Old4, p.Old5};
  return on[ANo] && (!ADrawn || FLineSrOld[size_t(ANo)] != nullptr);
}

bool TChartA::IsAvEDsp() const {
  const TChartParam& p = GetParam();
  return (IsItem(chiAv1E) && p.Ave1DE) || (IsItem(chiAv2E) && p.Ave2DE) || (IsItem(chiAv3E) && p.Ave3DE);
}

// The cap needs a positive DkMaxi; 0 or less means no cap even in gauge mode 2.
bool TChartA::IsDkGaugeCapped() const {
  const TChartParam& p = GetParam();
  return HasDk && p.DkGage == 2 && p.DkMaxi > 0;
}
