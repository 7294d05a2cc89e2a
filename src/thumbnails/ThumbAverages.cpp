// The moving-average family of the thumbnail indicator pass.

#include "thumbnails/ThumbAverages.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/pricelines/AdaptiveAverages.h"

namespace {

// Row sources of the simple averages (ThumbAveValue).
constexpr int SrcClose = 0, SrcHigh = 2, SrcLow = 3;

Currency AbsC(Currency v) { return v < Currency() ? -v : v; }

// The chain of three exponential averages of X over N rows, each seeded with
// the previous value of the one before it.
void EmaChain(int N, Currency X, Currency Seed, Currency& E1, Currency& E2, Currency& E3, const Currency& P1,
              const Currency& P2, const Currency& P3) {
  E1 = CalcEma(N, X, Seed, P1);
  E2 = CalcEma(N, E1, P1, P2);
  E3 = CalcEma(N, E2, P2, P3);
}

// Single, double (2 E1 - E2) or triple (3 E1 - 3 E2 + E3) exponential
// average of a chain.
Currency ChainForm(int Form, Currency E1, Currency E2, Currency E3, int DoubleForm, int TripleForm) {
  if (Form == DoubleForm) return E1 * 2 - E2;
  if (Form == TripleForm) return E1 * 3 - E2 * 3 + E3;
  return E1;
}

void MainAverages(TThumbBar& b) {
  const TThumbPassIn& in = b.Pass.In;
  const TChartParam& p = b.Prm;
  const Currency c = b.R.Ed;
  if (in.IsAnyItem({chiAv1, chiAv1E, chiAv1B, chiAvZB}))
    b.R.Av1 = ThumbMa(b, tmcByte, p.Av1Md, p.Ave1, SrcClose, c, b.P.Av1, b.PrevC);
  if (in.IsAnyItem({chiAv2, chiAv2E, chiAv2B, chiAvZB}))
    b.R.Av2 = ThumbMa(b, tmcByte, p.Av2Md, p.Ave2, SrcClose, c, b.P.Av2, b.PrevC);
  if (in.IsAnyItem({chiAv3, chiAv3E, chiAv3B, chiAvZB}))
    b.R.Av3 = ThumbMa(b, tmcByte, p.Av3Md, p.Ave3, SrcClose, c, b.P.Av3, b.PrevC);
}

void HighLowAverages(TThumbBar& b) {
  const TThumbPassIn& in = b.Pass.In;
  const TChartParam& p = b.Prm;
  struct TLine {
    TChtItem Item;
    uint8_t TChartParam::*Kind;
    int TChartParam::*Period;
    Currency TDataRowB::*Hi;
    Currency TDataRowB::*Lo;
  };
  static const TLine lines[] = {
      {chiAv1HL, &TChartParam::Av1Md, &TChartParam::Ave1, &TDataRowB::Av1Hi, &TDataRowB::Av1Lo},
      {chiAv2HL, &TChartParam::Av2Md, &TChartParam::Ave2, &TDataRowB::Av2Hi, &TDataRowB::Av2Lo},
      {chiAv3HL, &TChartParam::Av3Md, &TChartParam::Ave3, &TDataRowB::Av3Hi, &TDataRowB::Av3Lo},
  };
  for (const TLine& l : lines) {
    if (!in.IsItem(l.Item)) continue;
    b.R.*l.Hi = ThumbMa(b, tmcByte, p.*l.Kind, p.*l.Period, SrcHigh, b.R.Hi, b.P.*l.Hi, b.P.Hi);
    b.R.*l.Lo = ThumbMa(b, tmcByte, p.*l.Kind, p.*l.Period, SrcLow, b.R.Lo, b.P.*l.Lo, b.P.Lo);
  }
}

void LongAverages(TThumbBar& b) {
  const TThumbPassIn& in = b.Pass.In;
  const TChartParam& p = b.Prm;
  const Currency c = b.R.Ed;
  if (in.IsItem(chiAvA)) b.R.AvA = ThumbMa(b, tmcInt, p.AveAD1, p.AveA, SrcClose, c, b.P.AvA, b.PrevC);
  if (in.IsItem(chiAvB)) b.R.AvB = ThumbMa(b, tmcInt, p.AveBD1, p.AveB, SrcClose, c, b.P.AvB, b.PrevC);
  if (in.IsItem(chiAvC)) b.R.AvC = ThumbMa(b, tmcInt, p.AveCD1, p.AveC, SrcClose, c, b.P.AvC, b.PrevC);
}

void Gmma(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiGMMA)) return;
  for (int g = 0; g < 2; ++g)
    for (int i = 0; i < 6; ++i) {
      const int n = b.Prm.Gmma[size_t(g * 6 + i)];
      if (n <= 0) continue;
      b.R.Gmma[size_t(g)][size_t(i)] =
          ThumbMa(b, tmcInt, b.Prm.GmmaD2, n, SrcClose, b.R.Ed, b.P.Gmma[size_t(g)][size_t(i)], b.PrevC);
    }
}

// The exponential chains and the trailing line.
void Chains(TThumbBar& b) {
  const TChartParam& p = b.Prm;
  if (!b.Pass.In.IsAnyItem({chiAv4, chiAv4B}) || p.Ave4 <= 0) return;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  EmaChain(p.Ave4, r.Ed, b.PrevC, r.Av4E1, r.Av4E2, r.Av4E3, pr.Av4E1, pr.Av4E2, pr.Av4E3);
  r.Av4 = ChainForm(p.Ave4D, r.Av4E1, r.Av4E2, r.Av4E3, 1, 2);
  const Currency d = AbsC(r.Av4 - pr.Av4);
  r.Av4Vol = CalcEma(p.Ave4, d, d, pr.Av4Vol);
  // The line on one side of the average ratchets toward it while the
  // average stays on that side, and jumps across at the full distance when
  // the average crosses it.
  r.Av4Trail = CalcStepLimit(r.Av4, pr.Av4, pr.Av5, r.Av4Vol, p.Ave4Sg);
  if (p.Ave4S > 0) EmaChain(p.Ave4S, r.Ed, b.PrevC, r.Av5E1, r.Av5E2, r.Av5E3, pr.Av5E1, pr.Av5E2, pr.Av5E3);
  switch (p.Ave4D1) {
    case 0:
    case 1:
    case 2:
      r.Av5 = ChainForm(p.Ave4D1, r.Av5E1, r.Av5E2, r.Av5E3, 1, 2);
      break;
    case 3:
      r.Av5 = r.Av4Trail;
      break;
    default:
      break;
  }
}

void AdaptiveAverage(TThumbBar& b) {
  const TThumbKamaConsts& k = b.Pass.Kama;
  const int n = b.Prm.Kama1;
  const int r = b.Row;
  const TDatas_& rows = b.Pass.Rows;
  TDataRowB& row = b.R;
  const Currency c = row.Ed, prevKama = b.P.Kama;
  if (r > k.WarmUp && b.Pass.IsValid(r - n) && prevKama > Currency()) {
    const Currency change = AbsC(c - rows[size_t(r - n)].Ed);
    // n + 1 differences, one more than the window's own n: this average
    // has always read its volatility over that longer span.
    Currency vol;
    for (int j = 0; j <= n; ++j) {
      const int a = r - j, z = r - j - 1;
      if (!b.Pass.IsValid(a) || !b.Pass.IsValid(z)) continue;
      vol += AbsC(rows[size_t(a)].Ed - rows[size_t(z)].Ed);
    }
    const Currency er = vol > Currency() ? DivCurrDef(change, vol, Currency()) : Currency(1);
    // (ER x (fast - slow) + slow) squared, exact until the one rounding,
    // as the chart's KAMA takes it.
    const Currency sc = KamaSmoothing(er, k.Fast, k.Slow);
    row.Kama = prevKama + sc * (c - prevKama);
    row.KamaS = GetDiffRate(1000, false, prevKama, row.Kama);
    row.KamaK = GetUpDownRate(c, row.Kama);
  }
  if (row.Kama <= Currency()) row.Kama = c;
}

// Averages of the median price written AveKiS rows ahead of the row.
void ShiftedAverages(TThumbBar& b) {
  const TChartParam& p = b.Prm;
  TDatas_& rows = b.Pass.Rows;
  const Currency m = (b.R.Hi + b.R.Lo) / Currency(2);
  struct TLine {
    int TChartParam::*Period;
    int TChartParam::*Shift;
    Currency TDataRowB::*Slot;
  };
  static const TLine lines[] = {
      {&TChartParam::AveK1, &TChartParam::AveK1S, &TDataRowB::AvK1},
      {&TChartParam::AveK2, &TChartParam::AveK2S, &TDataRowB::AvK2},
      {&TChartParam::AveK3, &TChartParam::AveK3S, &TDataRowB::AvK3},
  };
  for (const TLine& l : lines) {
    const int t = b.Row + p.*l.Shift;
    if (!b.Pass.IsValid(t) || !b.Pass.IsValid(t - 1)) continue;
    rows[size_t(t)].*l.Slot = CalcEma(p.*l.Period, m, m, rows[size_t(t - 1)].*l.Slot);
  }
}

}  // namespace

Currency ThumbMa(const TThumbBar& Bar, TThumbMaCoding Coding, int Kind, int N, int AveDsp, Currency X, Currency Prev,
                 Currency Seed) {
  const int wilder = Coding == tmcByte ? 4 : 2;
  if (Kind == 0) return ThumbAveValueN(Bar.Pass.Rows, N, Bar.Row, AveDsp, 0);
  if (Kind == 1) return CalcEma(N, X, Seed, Prev);
  if (Kind == wilder) return CalcSmma(N, X, Seed, Prev);
  return {};
}

int ThumbAvZ(Currency Av1, Currency Av2, Currency Av3) {
  const bool a = Av1 >= Av2, b = Av1 >= Av3, c = Av2 >= Av3;
  if (a && b && c) return 1;
  if (!a && b && c) return 2;
  if (!a && !b && c) return 3;
  if (!a && !b && !c) return 4;
  if (a && !b && !c) return 5;
  if (a && b && !c) return 6;
  return 0;
}

TThumbKamaConsts ThumbKamaConsts(const TChartParam& Prm) {
  TThumbKamaConsts k;
  k.Fast = DivCurrDef(Currency(2), Prm.KamaFs + Currency(1), Currency());
  k.Slow = DivCurrDef(Currency(2), Prm.KamaSl + Currency(1), Currency());
  k.WarmUp = int(std::max({Currency(Prm.Kama1), Prm.KamaFs, Prm.KamaSl}).Trunc());
  return k;
}

void ThumbAverageBlock(TThumbBar& Bar) {
  MainAverages(Bar);
  HighLowAverages(Bar);
  if (Bar.Pass.In.IsItem(chiAvZB)) Bar.R.AvZ = ThumbAvZ(Bar.R.Av1, Bar.R.Av2, Bar.R.Av3);
  LongAverages(Bar);
  Gmma(Bar);
  Chains(Bar);
  AdaptiveAverage(Bar);
  ShiftedAverages(Bar);
}
