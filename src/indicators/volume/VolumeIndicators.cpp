#include "indicators/volume/VolumeIndicators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>

#include "components/ErrorReport.h"
#include "datastore/chartshared/ValueFormats.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "indicators/oscillators/VdmiQqe.h"

namespace {

constexpr int ObvCode = 70;  // AveValue's code of the on-balance volume

// A / B with A and B in floating point; 0 for a zero divisor.
double DivOrZero(double A, double B) { return B == 0 ? 0 : A / B; }

// Currency(X) for a double that holds a whole number of magnitude below
// 2^53 / 10,000: X x 10,000 is then exact in a double and needs no rounding,
// so the money is the whole number times 10,000. Any other X goes through
// money's own conversion (its rounding and range test).
[[gnu::always_inline]] inline Currency MoneyOfDouble(double X) {
  constexpr double wholeLimit = 900719925474.0;  // below 2^53 / 10,000
  if (X > -wholeLimit && X < wholeLimit) {
    const auto w = static_cast<int64_t>(X);
    if (static_cast<double>(w) == X) [[likely]]
      return Currency::FromRaw(w * Currency::Scale);
  }
  return Currency(X);
}

// The kinds of a bar's volume in a TVolumeSplit.
enum : uint8_t { VolumeUp, VolumeFlat, VolumeDown };

// The up, flat and down sums of the window S of N bars (1 <= N <=
// MaxRingLen) after bar volume V of kind K joins it: the three ring sums of
// the line in one step. A full sum beyond money's range throws, as the
// rings' sums do; the answer is whether the window is full.
bool SplitSums(TVolumeSplit& S, int N, int64_t V, uint8_t K, Currency& Up, Currency& Flat, Currency& Down) {
  if (S.N == 0) S.N = N;
  const auto slot = size_t(S.Pos);
  if (S.Count == N) {
    S.Total[S.Kind[slot]] -= S.V[slot];
  } else {
    ++S.Count;
  }
  S.Total[K] += V;
  S.V[slot] = V;
  S.Kind[slot] = K;
  S.Pos = S.Pos == N - 1 ? 0 : S.Pos + 1;
  if (S.Count < N) return false;
  for (const __int128 t : S.Total)
    if (t != static_cast<int64_t>(t)) throw std::overflow_error("Currency overflow");
  Up = Currency::FromRaw(static_cast<int64_t>(S.Total[VolumeUp]));
  Flat = Currency::FromRaw(static_cast<int64_t>(S.Total[VolumeFlat]));
  Down = Currency::FromRaw(static_cast<int64_t>(S.Total[VolumeDown]));
  return true;
}

// One volume-ratio line: the up, flat and down volume summed over N bars;
// (up + flat / 2) in percent of the whole once the window is full. Volume
// Dk of kind K, the three volumes Up, Flat and Down (Dk and two zeros).
// Inlined at its two calls: a call's dozen arguments cost as much as the
// window's step.
[[gnu::always_inline]] inline void VolumeRatio(int N, Currency Dk, uint8_t K, Currency Up, Currency Flat, Currency Down,
                                               TVolumeSplit& Split, TIndicatorRing& RUp, TIndicatorRing& RFlat,
                                               TIndicatorRing& RDown, Currency Prev, Currency& Out) {
  Currency su, sf, sd;
  if (N >= 1 && N <= MaxRingLen && (Split.N == 0 || Split.N == N)) {
    if (!SplitSums(Split, N, Dk.Raw(), K, su, sf, sd)) return;
  } else {
    const bool fu = RUp.Sum(N, Up, su);
    const bool ff = RFlat.Sum(N, Flat, sf);
    const bool fd = RDown.Sum(N, Down, sd);
    if (!(fu && ff && fd)) return;
  }
  const Currency half = Halved(sf);
  const Currency a = su + half;
  const Currency b = sd + half;
  // A whole hundredfold: money's product with Currency(100), without its
  // rounding step.
  Out = Div4(Hundredfold(a), a + b, Prev);
}

// The single, double and triple exponential chain over N of X into E1..E3,
// and the line of the mode (1 single, 2 double, 3 triple; the triple form 0
// when it leaves the money range). False for any other mode.
// One per chain, its fields fixed offsets rather than member pointers.
template <Currency TDataIdx::*E1, Currency TDataIdx::*E2, Currency TDataIdx::*E3>
bool TripleChain(int Mode, int N, Currency X, const TData& Prev, TData& B, Currency& Line) {
  TDataIdx& BX = B.X();
  const TDataIdx& PrevX = Prev.X();
  if (Mode < 1 || Mode > 3) return false;
  BX.*E1 = CalcEma(N, X, X, PrevX.*E1);
  BX.*E2 = CalcEma(N, BX.*E1, PrevX.*E1, PrevX.*E2);
  BX.*E3 = CalcEma(N, BX.*E2, PrevX.*E2, PrevX.*E3);
  if (Mode == 1) {
    Line = BX.*E1;
  } else if (Mode == 2) {
    Line = BX.*E1 * 2 - BX.*E2;
  } else {
    try {
      Line = BX.*E1 * 3 - BX.*E2 * 3 + BX.*E3;
    } catch (const std::overflow_error&) {
      Line = Currency();
    }
  }
  return true;
}

void Svr(TIndicatorContext& C, TVolumeState& S, int I, const TData& Prev, double Scale) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const long double vs = ExtendedMoney(b.Dk) * Scale;  // the volume in the code's unit
  // The close and its change in extended precision are each a division
  // that only some modes use: made where a mode takes them. The change
  // itself is money's, and throws as money's does in every mode.
  const Currency change = b.Ed - Prev.Ed;
  const auto c = [&b] { return ExtendedMoney(b.Ed); };
  const auto diff = [change] { return ExtendedMoney(change); };
  const Currency tr = TrueRange(b, Prev.Ed);
  const Currency signedTr = Prev.Ed < b.Ed ? tr : (b.Ed < Prev.Ed ? -tr : Currency());
  double& x = S.SvrX;
  // The modes whose input is the volume times one money value (the close,
  // its change, the true range) have for whole units the exact whole
  // product P as that value, so the input is double(P); where |P| lies
  // below 2^53 / 10,000 its money is P x 10,000 (MoneyOfDouble's own case),
  // made from P at once rather than through the double and back.
  constexpr int64_t moneyWholeLimit = 900719925474;  // below 2^53 / 10,000
  const Currency* factor = p.SvrD == 0 ? &b.Ed : p.SvrD == 1 ? &change : p.SvrD == 3 ? &tr : nullptr;
  int64_t whole = 0;
  Currency xc;
  if (factor && WholeVolumeProduct(b.Dk, WholeVolumeFactor(Scale), *factor, whole) && whole > -moneyWholeLimit &&
      whole < moneyWholeLimit) [[likely]] {
    x = static_cast<double>(whole);
    xc = Currency::FromRaw(whole * Currency::Scale);
  } else {
    switch (p.SvrD) {
      case 0:
        x = double(vs * c());
        break;
      case 1:
        x = double(vs * diff());
        break;
      case 2:
        x += double(vs * diff());
        break;
      case 3:
        x = double(vs * ExtendedMoney(tr));
        break;
      case 4:
        x += double(vs * ExtendedMoney(signedTr));
        break;
      case 5: {
        Currency svc, sv;
        const bool f1 = S.SvrVC.Sum(p.Svr1, Currency::FromFloat(vs * c()), svc);
        const bool f2 = S.SvrV.Sum(p.Svr1, Currency::FromFloat(vs), sv);
        x = f1 && f2 ? DivOrZero(svc.ToDouble(), sv.ToDouble()) : 0;
        break;
      }
      case 6:
        x = double(diff());
        break;
      case 7:
        x += double(diff());
        break;
      case 8:
        x = tr.ToDouble();
        break;
      case 9:
        x += signedTr.ToDouble();
        break;
      default:
        x = 0;
        break;
    }
    xc = MoneyOfDouble(x);
  }
  if (p.SvrD1 == 0) {
    Currency ave;
    S.Svr1X.Ave(p.Svr1, xc, ave);
    bX.SVR = ave;
  } else {
    TripleChain<&TDataIdx::SvrE1, &TDataIdx::SvrE2, &TDataIdx::SvrE3>(p.SvrD1, p.Svr1, xc, Prev, b, bX.SVR);
  }
  if (p.SvrD2 == 0) {
    Currency ave;
    S.Svr2X.Ave(p.Svr2, xc, ave);
    bX.SvrSig = ave;
  } else if (p.SvrD2 == 4) {
    const Currency move = AbsCurr(bX.SVR - PrevX.SVR);
    bX.SvrAtr = CalcEma(p.Svr1, move, move, PrevX.SvrAtr);
    bX.SvrTrail = QqeTrail(PrevX.SvrTrail, PrevX.SVR, bX.SVR, bX.SvrAtr, p.SvrSg);
    bX.SvrSig = bX.SvrTrail;
  } else {
    TripleChain<&TDataIdx::SvrF1, &TDataIdx::SvrF2, &TDataIdx::SvrF3>(p.SvrD2, p.Svr2, xc, Prev, b, bX.SvrSig);
  }
  if (C.SIndex <= I && I <= C.EIndex && I > GetSvrSpan(p)) {
    S.SvrHi = MaxCurr(S.SvrHi, MaxCurr(bX.SvrSig, bX.SVR));
    S.SvrLo = MinCurr(S.SvrLo, MinCurr(bX.SvrSig, bX.SVR));
  }
}

// A failed SVR computation leaves no half-made line behind, and the
// cumulative input starts again.
void SvrFailed(TIndicatorContext& C, TVolumeState& S, int I, const std::exception& E) {
  TData& b = C.Bar(I);
  for (Currency TDataIdx::*f : {&TDataIdx::SVR, &TDataIdx::SvrE1, &TDataIdx::SvrE2, &TDataIdx::SvrE3, &TDataIdx::SvrSig, &TDataIdx::SvrF1,
                             &TDataIdx::SvrF2, &TDataIdx::SvrF3, &TDataIdx::SvrAtr, &TDataIdx::SvrTrail})
    b.X().*f = Currency();
  S.SvrX = 0;
  const int s = S.RunArgs ? S.RunS : C.SIndex;
  const int e = S.RunArgs ? S.RunE : C.EIndex;
  try {
    ReportError(nullptr, QString::fromLocal8Bit(E.what()),
                QString::asprintf("TChartA.ShowKabuka(SIndex:%d, EIndex:%d):SVR", s, e), C.Code,
                GetStyleNam(C.Style, false));
  } catch (...) {
  }
}

void ForceIndex(TIndicatorContext& C, TVolumeState& S, int I, const TData& Prev, double Scale) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const Currency f = VolumeMoneyProduct(b.Dk, Scale, WholeVolumeFactor(Scale), b.Ed - Prev.Ed);
  switch (p.ForD1) {
    case 0: {
      Currency a1, a2;
      S.For1.Ave(p.For1, f, a1);
      S.For2.Ave(p.For2, f, a2);
      bX.ForAv1 = a1;
      bX.ForAv2 = a2;
      break;
    }
    case 1:
      bX.ForAv1 = CalcEma(p.For1, f, f, PrevX.ForAv1);
      bX.ForAv2 = CalcEma(p.For2, f, f, PrevX.ForAv2);
      break;
    case 2:
      bX.ForAv1 = CalcSmma(p.For1, f, f, PrevX.ForAv1);
      bX.ForAv2 = CalcSmma(p.For2, f, f, PrevX.ForAv2);
      break;
    default:
      break;
  }
  bX.ForDiff = bX.ForAv1 - bX.ForAv2;
  if (C.InDspRange(I)) S.ForMax = MaxCurr(S.ForMax, MaxCurr(AbsCurr(bX.ForAv1), AbsCurr(bX.ForAv2)));
}

void AccumDist(TIndicatorContext& C, TVolumeState& S, int I, const TData& Prev) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const Currency q = Div4(b.Ed - b.St, b.Hi - b.Lo);
  bX.AdSum = PrevX.AdSum + q * b.Dk;
  bX.Ad = CalcEma(p.VoAd1, bX.AdSum, bX.AdSum, PrevX.Ad);
  bX.Ad2 = CalcEma(p.VoAd2, bX.AdSum, bX.AdSum, PrevX.Ad2);
  if (C.SIndex <= I && I <= C.EIndex) {
    S.AdHi = MaxCurr(S.AdHi, MaxCurr(bX.Ad2, bX.Ad));
    S.AdLo = MinCurr(S.AdLo, MinCurr(bX.Ad2, bX.Ad));
  }
}

}  // namespace

int GetSvrSpan(const TChartParam& P) {
  const int first = P.Svr1 * (P.SvrD1 == 2 ? 3 : P.SvrD1 == 3 ? 4 : 2);
  int second = 0;
  switch (P.SvrD2) {
    case 0:
    case 1:
      second = P.Svr2 * 2;
      break;
    case 2:
      second = P.Svr2 * 3;
      break;
    case 3:
      second = P.Svr2 * 4;
      break;
    case 4:
      second = P.Svr1 * 5;
      break;
    default:
      return first;
  }
  return std::max(first, second);
}

void ObvBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  if (!C.HasDk || p.Obv2 < 1 || p.Obv3 < 1 || !PrevOk) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (b.Ed <= Currency()) return;
  TVolumeState& s = C.Pass.State<TVolumeState>();
  bX.Obv2 = PrevX.Obv2 + (Prev.Ed < b.Ed ? b.Dk : (b.Ed < Prev.Ed ? -b.Dk : Currency()));
  const auto obv = [&C](int J) { return std::as_const(C).Bar(J).X().Obv2; };
  bX.ObvAv1 = s.ObvAv1.Average(C, p.Obv2, I, ObvCode, obv);
  bX.ObvAv2 = s.ObvAv2.Average(C, p.Obv3, I, ObvCode, obv);
  if (I >= std::max(p.Obv2, p.Obv3)) {
    if (PrevX.ObvAv1 < bX.ObvAv1)
      bX.ObvDir = 1;
    else if (PrevX.ObvAv1 > bX.ObvAv1)
      bX.ObvDir = 2;
    else
      bX.ObvDir = PrevX.ObvDir == 1 ? 1 : 2;
  }
  if (C.InDspRange(I)) {
    s.ObvHi = MaxCurr(s.ObvHi, bX.Obv2);
    s.ObvLo = MinCurr(s.ObvLo, bX.Obv2);
  }
}

void VolumeBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  TData& b = C.Bar(I);
  if (!C.HasDk || !PrevOk || b.Ed <= Currency() || b.Dk <= Currency()) return;
  const TChartParam& p = C.P();
  TVolumeState& s = C.Pass.State<TVolumeState>();
  const double scale = C.Stats.DkScale;

  const Currency up = Prev.Ed < b.Ed ? b.Dk : Currency();
  const Currency down = b.Ed < Prev.Ed ? b.Dk : Currency();
  const Currency flat = b.Ed == Prev.Ed ? b.Dk : Currency();
  const uint8_t kind = Prev.Ed < b.Ed ? VolumeUp : b.Ed < Prev.Ed ? VolumeDown : VolumeFlat;
  VolumeRatio(p.Vol1, b.Dk, kind, up, flat, down, s.Vo1, s.VoUp1, s.VoFlat1, s.VoDown1, Prev.X().Vo, b.X().Vo);
  if (p.Vol2 >= 1)
    VolumeRatio(p.Vol2, b.Dk, kind, up, flat, down, s.Vo2, s.VoUp2, s.VoFlat2, s.VoDown2, Prev.X().VoLine2,
                b.X().VoLine2);

  if (p.Svr1 >= 1 && p.Svr2 >= 1 && p.SvrSg > Currency()) {
    try {
      Svr(C, s, I, Prev, scale);
    } catch (const std::exception& e) {
      SvrFailed(C, s, I, e);
    }
  }
  ForceIndex(C, s, I, Prev, scale);
  AccumDist(C, s, I, Prev);
}
