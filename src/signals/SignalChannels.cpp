#include "signals/SignalChannels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>

#include "chart/run/SignalPassKept.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/BarMath.h"

namespace {

// One decimal of a level in raw money units.
constexpr int64_t TenthRaw = Currency::Scale / 10;

Currency Money(long double V) { return Currency(double(V)); }

// The fitted levels move in tenths toward zero: a buy level rounds up, a
// sell level down.
Currency TenthUp(Currency V) {
  const int64_t r = V.Raw(), q = r / TenthRaw;
  return Currency::FromRaw((q * TenthRaw < r ? q + 1 : q) * TenthRaw);
}
Currency TenthDown(Currency V) {
  const int64_t r = V.Raw(), q = r / TenthRaw;
  return Currency::FromRaw((q * TenthRaw > r ? q - 1 : q) * TenthRaw);
}

// DivCurrDef(ANum, ADen, 0), its 64-bit case inline: the channels divide
// twice on every bar of a rolling window and once on every bar of a fit,
// and the call with its exception frame cost more than the division. A
// dividend whose scaled value fits 64 bits takes the money type's own
// 64-bit rounding, the case DivCurrDef takes there too; the others go to
// DivCurrDef.
Currency DivOrZero(Currency ANum, Currency ADen) {
  int64_t scaled = 0;
  if (ADen.Raw() != 0 && !__builtin_mul_overflow(ANum.Raw(), Currency::Scale, &scaled))
    return Currency::FromRaw(Currency::DivRoundEven64(scaled, ADen.Raw()));
  return DivCurrDef(ANum, ADen, Currency());
}

// The fields of channel A or B.
struct TChannelFields {
  std::array<Currency, 7> TDataIdx::*Levels;
  Currency TDataIdx::*Dev;
  Currency TDataIdx::*Width;
  Currency TDataIdx::*Rate;
  Currency TDataIdx::*Sigma;
  Currency TDataIdx::*BandMid;
  Currency TSimThRec::*Buy;
  Currency TSimThRec::*Sell;
};
const TChannelFields ChannelA{&TDataIdx::SenkA, &TDataIdx::SnkAB,  &TDataIdx::SnkAW,       &TDataIdx::SnkAR,
                              &TDataIdx::SnkAS, &TDataIdx::BoAMid, &TSimThRec::SimSeAk, &TSimThRec::SimSeAu};
const TChannelFields ChannelB{&TDataIdx::SenkB, &TDataIdx::SnkBB,  &TDataIdx::SnkBW,       &TDataIdx::SnkBR,
                              &TDataIdx::SnkBS, &TDataIdx::BoBMid, &TSimThRec::SimSeBk, &TSimThRec::SimSeBu};

// The products of a window's sigma its bars' levels and width are made of:
// the same on every bar of the window, so taken once for it.
struct TChannelSteps {
  Currency Three, Sell, Buy, Hundred;
};
// None when one leaves the money range: the window's bars then take them
// bar by bar, so that the bars written before the throw are the same.
std::optional<TChannelSteps> ChannelSteps(const TChannelFit& F, const TChannelFields& K, const TSimThRec& T) {
  const Currency s = F.Sigma;
  try {
    return TChannelSteps{s * Currency(3), T.*K.Sell * s, T.*K.Buy * s, s * Currency(100)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void WriteChannelBar(TData& B, Currency ALine, const TChannelFit& F, const TChannelFields& K, const TSimThRec& T) {
  TDataIdx& BX = B.X();
  const Currency s = F.Sigma;
  BX.*K.Levels = {ALine + s * Currency(3), ALine + T.*K.Sell * s,  ALine + s, ALine, ALine - s,
                 ALine + T.*K.Buy * s,    ALine - s * Currency(3)};
  BX.*K.Rate = F.Rate;
  BX.*K.Sigma = s;
  BX.*K.Dev = DivOrZero(B.Ed - ALine, s);
  BX.*K.Width = DivOrZero(s * Currency(100), BX.*K.BandMid);
}

void WriteChannelBar(TData& B, Currency ALine, const TChannelFit& F, const TChannelFields& K, const TChannelSteps& S) {
  TDataIdx& BX = B.X();
  const Currency s = F.Sigma;
  BX.*K.Levels = {ALine + S.Three, ALine + S.Sell, ALine + s, ALine, ALine - s, ALine + S.Buy, ALine - S.Three};
  BX.*K.Rate = F.Rate;
  BX.*K.Sigma = s;
  BX.*K.Dev = DivOrZero(B.Ed - ALine, s);
  BX.*K.Width = DivOrZero(S.Hundred, BX.*K.BandMid);
}

// Buy level down to, sell level up to the deviations of the window.
void FitLevels(const TDatas& ABars, const TChannelFit& F, const TChannelFields& K, TSimThRec& T) {
  for (int i = F.First; i <= F.Last; ++i) {
    const Currency d = DivOrZero(ABars[size_t(i)].Ed - F.LineAt(i), F.Sigma);
    if (d == Currency()) continue;
    if (d < T.*K.Buy) T.*K.Buy = TenthUp(d);
    if (d > T.*K.Sell) T.*K.Sell = TenthDown(d);
  }
}

}  // namespace

Currency TChannelFit::LineAt(int ABar) const {
  const long double x = ABar - First + 1;
  return Money(MeanY + Slope * (x - MeanX));
}

bool FitChannel(const TDatas& ABars, int ALast, int APeriod, TChannelFit& AFit) {
  if (ALast < 0 || ALast >= int(ABars.size()) || APeriod < 1 || APeriod > ChannelMaxBars) return false;
  const int first = std::max(ALast - APeriod + 1, 0);
  const int n = ALast - first + 1;
  TChannelFit f;
  f.First = first;
  f.Last = ALast;
  // The window's closes in a plain column: the three passes below read
  // them from there, not from the large bar records (a rolling channel
  // fits one window per bar). Raw units; the rest stays uninitialised.
  int64_t raw[ChannelMaxBars];
  for (int i = first; i <= ALast; ++i) raw[i - first] = ABars[size_t(i)].Ed.Raw();
  const auto closes = [&raw](int j) { return Currency::FromRaw(raw[j]); };
  long double sy = 0;
  for (int j = 0; j < n; ++j) sy += closes(j).ToDouble();
  f.MeanX = (n + 1) / 2.0L;
  f.MeanY = sy / n;
  long double sxy = 0, sxx = 0;
  for (int j = 0; j < n; ++j) {
    const long double dx = (j + 1) - f.MeanX;
    sxy += dx * (closes(j).ToDouble() - f.MeanY);
    sxx += dx * dx;
  }
  f.Slope = sxx > 0 ? sxy / sxx : 0;
  long double ss = 0;
  for (int j = 0; j < n; ++j) {
    const Currency c = closes(j);
    if (!(c > Currency())) continue;
    const long double r = c.ToDouble() - (f.MeanY + f.Slope * ((j + 1) - f.MeanX));
    ss += r * r;
  }
  f.Sigma = Money(std::sqrt(ss / n));
  if (n >= 2) {
    const Currency now = f.LineAt(ALast), before = f.LineAt(ALast - 1);
    if (now != Currency() && before != Currency() && ABars[size_t(ALast)].Ed != Currency() && ABars[size_t(ALast - 1)].Ed != Currency())
      f.Rate = GetDiffRate(1000, false, before, now);
  }
  AFit = f;
  return true;
}

void RegressionChannel(TDatas& ABars, const TChartParam& P, TSimThRec& AThs, bool AB, int ASIndex, int ALastIdx,
                       std::vector<TChannelSpan>& AWins) {
  const TChannelFields& k = AB ? ChannelB : ChannelA;
  const int period = AB ? P.SenkB1 : P.SenkA1, repeat = AB ? P.SenkBr : P.SenkAr, shift = AB ? P.SenkBs : P.SenkAs;
  AWins.clear();
  if (P.Fitting) AThs.*k.Buy = AThs.*k.Sell = Currency();
  if (ALastIdx < 0 || repeat < 0) return;
  // Rolling: one window per bar back from the last priced one; else the
  // repeat count of windows a period apart. Both start AShift bars back.
  const bool rolling = repeat == 0;
  const int count = std::min(rolling ? ALastIdx - ASIndex + 1 : repeat, ChannelMaxWindows);
  const int step = rolling ? 1 : period;
  for (int j = 1; j <= count; ++j) {
    const int end = ALastIdx - (j - 1) * step - shift;
    if (end < ASIndex) break;
    TChannelFit f;
    if (!FitChannel(ABars, end, period, f)) continue;
    AWins.push_back({f.First, f.Last});
    if (j == 1 && P.Fitting) FitLevels(ABars, f, k, AThs);
    const int from = rolling ? end : f.First;
    const std::optional<TChannelSteps> steps = ChannelSteps(f, k, AThs);
    for (int i = from; i <= end; ++i) {
      if (steps)
        WriteChannelBar(ABars[size_t(i)], f.LineAt(i), f, k, *steps);
      else
        WriteChannelBar(ABars[size_t(i)], f.LineAt(i), f, k, AThs);
    }
  }
}

void DefaultFittedLevels(TSimThRec& AThs) {
  for (Currency TSimThRec::*buy : {&TSimThRec::SimSeAk, &TSimThRec::SimSeBk})
    if (AThs.*buy == Currency()) AThs.*buy = Currency(-2);
  for (Currency TSimThRec::*sell : {&TSimThRec::SimSeAu, &TSimThRec::SimSeBu})
    if (AThs.*sell == Currency()) AThs.*sell = Currency(2);
}

void TrendChannels(TDatas& ABars, std::span<const int> APoints, int ASIndex, std::vector<TChannelSpan>& AWins) {
  AWins.clear();
  int done = 0;
  for (int k = int(APoints.size()) - 1; k >= 1 && done < ChannelMaxWindows; --k, ++done) {
    const int first = APoints[size_t(k - 1)], last = APoints[size_t(k)];
    if (last < ASIndex) break;
    TChannelFit f;
    if (first < 0 || !FitChannel(ABars, last, last - first + 1, f)) continue;
    AWins.push_back({f.First, f.Last});
    const Currency s = f.Sigma, s2 = s * Currency(2);
    for (int i = f.First; i <= f.Last; ++i) {
      const Currency line = f.LineAt(i);
      ABars[size_t(i)].X().TreSk = {line + s2, line + s, line, line - s, line - s2};
    }
  }
}

// What the passes read besides the bars are their arguments, the settings
// named in the key and, for the regression channels, the channel's two
// signal levels; of the bars they read the closes and the bands' middle
// lines, written before the signal computation, and they write nothing
// another step writes but the windows' spans, the levels (with fitting) and
// the channel fields of the bars they visit, which is what is kept.
namespace {

template <class TKept>
void KeepWindows(TKept& AKept, const std::vector<TChannelSpan>& AWins) {
  AKept.Windows.clear();
  for (const TChannelSpan& w : AWins) AKept.Windows.emplace_back(w.First, w.Last);
}

template <class TKept>
void PutWindows(const TKept& AKept, std::vector<TChannelSpan>& AWins) {
  AWins.clear();
  for (const auto& [first, last] : AKept.Windows) AWins.push_back({first, last});
}

// The bars a regression channel pass writes, in order (a rolling channel
// the newest bar of each window, else every bar of each window).
void ChannelBarsWritten(const std::vector<TChannelSpan>& AWins, bool ARolling, std::vector<int>& ABars) {
  ABars.clear();
  for (const TChannelSpan& w : AWins)
    for (int i = ARolling ? w.Last : w.First; i <= w.Last; ++i) ABars.push_back(i);
}

}  // namespace

void ClearKeptChannel(TDatas& ABars, bool AB, const TChannelKept& AKept, TKeptOnBars AOnBars) {
  if (AOnBars.From > AOnBars.To) return;
  const TChannelFields& k = AB ? ChannelB : ChannelA;
  for (const TChannelKept::TBar& w : AKept.Written) {
    if (!AOnBars.Holds(w.Bar)) continue;
    TDataIdx& x = ABars[size_t(w.Bar)].X();
    (x.*k.Levels).fill(Currency());
    x.*k.Rate = x.*k.Sigma = x.*k.Dev = x.*k.Width = Currency();
  }
}

void RegressionChannel(TDatas& ABars, const TChartParam& P, TSimThRec& AThs, bool AB, int ASIndex, int ALastIdx,
                       std::vector<TChannelSpan>& AWins, TChannelKept& AKept, TKeptOnBars AOnBars) {
  const TChannelFields& k = AB ? ChannelB : ChannelA;
  const int period = AB ? P.SenkB1 : P.SenkA1, repeat = AB ? P.SenkBr : P.SenkAr, shift = AB ? P.SenkBs : P.SenkAs;
  if (AKept.Valid && AKept.Bars == ABars.data() && AKept.Count == ABars.size() && AKept.Period == period &&
      AKept.Repeat == repeat && AKept.Shift == shift && AKept.SIndex == ASIndex && AKept.LastIdx == ALastIdx &&
      AKept.Fitting == P.Fitting && AKept.BuyIn == AThs.*k.Buy && AKept.SellIn == AThs.*k.Sell) {
    try {
      PutWindows(AKept, AWins);
    } catch (...) {
      ClearKeptChannel(ABars, AB, AKept, AOnBars);
      throw;
    }
    AThs.*k.Buy = AKept.BuyOut;
    AThs.*k.Sell = AKept.SellOut;
    // The windows lie newest first (their ends and starts go down with
    // each): the bars written lie between the last one's first written bar
    // and the first one's last bar.
    if (AKept.Windows.empty() ||
        (AOnBars.Holds(repeat == 0 ? AKept.Windows.back().second : AKept.Windows.back().first) &&
         AOnBars.Holds(AKept.Windows.front().second)))
      return;
    for (const TChannelKept::TBar& w : AKept.Written) {
      if (AOnBars.Holds(w.Bar)) continue;
      TDataIdx& x = ABars[size_t(w.Bar)].X();
      std::copy(w.Fields.begin(), w.Fields.begin() + 7, (x.*k.Levels).begin());
      x.*k.Rate = w.Fields[7];
      x.*k.Sigma = w.Fields[8];
      x.*k.Dev = w.Fields[9];
      x.*k.Width = w.Fields[10];
    }
    return;
  }
  if (AKept.Valid) ClearKeptChannel(ABars, AB, AKept, AOnBars);
  AKept.Valid = false;
  const Currency buyIn = AThs.*k.Buy, sellIn = AThs.*k.Sell;
  RegressionChannel(ABars, P, AThs, AB, ASIndex, ALastIdx, AWins);
  std::vector<int> written;
  ChannelBarsWritten(AWins, repeat == 0, written);
  AKept.Written.clear();
  for (int i : written) {
    const TDataIdx& x = ABars[size_t(i)].X();
    TChannelKept::TBar& w = AKept.Written.emplace_back();
    w.Bar = i;
    std::copy((x.*k.Levels).begin(), (x.*k.Levels).end(), w.Fields.begin());
    w.Fields[7] = x.*k.Rate;
    w.Fields[8] = x.*k.Sigma;
    w.Fields[9] = x.*k.Dev;
    w.Fields[10] = x.*k.Width;
  }
  KeepWindows(AKept, AWins);
  AKept.Valid = true;
  AKept.Bars = ABars.data();
  AKept.Count = ABars.size();
  AKept.Period = period;
  AKept.Repeat = repeat;
  AKept.Shift = shift;
  AKept.SIndex = ASIndex;
  AKept.LastIdx = ALastIdx;
  AKept.Fitting = P.Fitting;
  AKept.BuyIn = buyIn;
  AKept.SellIn = sellIn;
  AKept.BuyOut = AThs.*k.Buy;
  AKept.SellOut = AThs.*k.Sell;
}

void ClearKeptTrendChannel(TDatas& ABars, const TTrendChannelKept& AKept, TKeptOnBars AOnBars) {
  if (AOnBars.From > AOnBars.To) return;
  for (const TTrendChannelKept::TBar& w : AKept.Written)
    if (AOnBars.Holds(w.Bar)) ABars[size_t(w.Bar)].X().TreSk.fill(Currency());
}

void TrendChannels(TDatas& ABars, std::span<const int> APoints, int ASIndex, std::vector<TChannelSpan>& AWins,
                   TTrendChannelKept& AKept, TKeptOnBars AOnBars) {
  if (AKept.Valid && AKept.Bars == ABars.data() && AKept.Count == ABars.size() && AKept.SIndex == ASIndex &&
      std::equal(APoints.begin(), APoints.end(), AKept.Points.begin(), AKept.Points.end())) {
    try {
      PutWindows(AKept, AWins);
    } catch (...) {
      ClearKeptTrendChannel(ABars, AKept, AOnBars);
      throw;
    }
    bool held = true;
    for (const auto& [first, last] : AKept.Windows) held = held && AOnBars.Holds(first) && AOnBars.Holds(last);
    if (held) return;
    for (const TTrendChannelKept::TBar& w : AKept.Written)
      if (!AOnBars.Holds(w.Bar)) ABars[size_t(w.Bar)].X().TreSk = w.Lines;
    return;
  }
  if (AKept.Valid) ClearKeptTrendChannel(ABars, AKept, AOnBars);
  AKept.Valid = false;
  TrendChannels(ABars, APoints, ASIndex, AWins);
  AKept.Written.clear();
  for (const TChannelSpan& w : AWins)
    for (int i = w.First; i <= w.Last; ++i) AKept.Written.push_back({i, ABars[size_t(i)].X().TreSk});
  KeepWindows(AKept, AWins);
  AKept.Points.assign(APoints.begin(), APoints.end());
  AKept.Valid = true;
  AKept.Bars = ABars.data();
  AKept.Count = ABars.size();
  AKept.SIndex = ASIndex;
}
