#include "indicators/pricelines/AdaptiveAverages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "datastore/market/Sessions.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/WholeDivision.h"
#include "indicators/WindowExtremes.h"
#include "indicators/WindowSums.h"
#include "indicators/oscillators/LaggedValues.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "indicators/pricelines/PriceSlope.h"

namespace {

// The parent-period VWAP's running sums, for one run. The sums are floating
// point (price x volume over a month of minute bars leaves money's range
// only in theory, but the sums never round).
struct TVwapState {
  double Vol = 0;
  double PriceVol = 0;
  bool HasKey = false;
  TDateTime Key = 0;  // the period key of the bar computed last
  // The key's year and its week (daily bars) or month (weekly bars), kept
  // with it so that each bar splits only its own date.
  int KeyYear = 0, KeyPart = 0;
  // The run of whole days around the key, [SpanLo, SpanHi), whose year and
  // part are the key's: a key inside it needs no splitting at all. Empty
  // until a valid date was split.
  TDateTime SpanLo = 0, SpanHi = 0;
  // The calendar year of the last key split, kept so that a key of the same
  // year finds its week or month, and their span, by arithmetic: a date is
  // split once a year rather than once a week or month. Days [YearLo,
  // YearHi); FirstMonday starts ISO week 1 of the year, which has Weeks
  // ISO weeks and the year before WeeksBefore. Empty until a whole day
  // serial after day 0 was split.
  int64_t YearLo = 0, YearHi = 0;
  int Year = 0;
  int64_t FirstMonday = 0;
  int Weeks = 0, WeeksBefore = 0;
};

// The ISO day of the week of day serial S, 1 Monday to 7 Sunday (day 0 was a
// Saturday).
int IsoDayOfWeek(int64_t S) { return int(((S + 5) % 7 + 7) % 7) + 1; }

// The Monday that starts ISO week 1 of the year beginning on day serial
// Jan1: the week holding January 4.
int64_t FirstIsoMonday(int64_t Jan1) { return Jan1 + 3 - (IsoDayOfWeek(Jan1 + 3) - 1); }

// Keeps the calendar year of day key Key in S (emptied when Key is not a
// whole, valid day serial after day 0).
void KeepYear(TVwapState& S, TDateTime Key) {
  S.YearLo = S.YearHi = 0;
  const QDate d = DateToQDate(Key);
  if (!d.isValid() || Key != std::floor(Key) || Key - (d.dayOfYear() - 1) < 1) return;
  const int64_t jan1 = int64_t(Key) - (d.dayOfYear() - 1);
  const int64_t next = jan1 + d.daysInYear();
  const int64_t before = jan1 - (QDate::isLeapYear(d.year() - 1) ? 366 : 365);
  S.YearLo = jan1;
  S.YearHi = next;
  S.Year = d.year();
  S.FirstMonday = FirstIsoMonday(jan1);
  S.Weeks = int((FirstIsoMonday(next) - S.FirstMonday) / 7);
  S.WeeksBefore = int((S.FirstMonday - FirstIsoMonday(before)) / 7);
}

// Whether day key Key lies in the kept year, keeping Key's year first when
// it does not.
bool KeptYearHolds(TVwapState& S, TDateTime Key) {
  const auto inYear = [&S, Key] {
    return S.YearHi != 0 && Key >= double(S.YearLo) && Key < double(S.YearHi) && Key == std::floor(Key);
  };
  if (inYear()) return true;
  KeepYear(S, Key);
  return inYear();
}

// The year and part of day key Key of the kept year (a whole serial within
// it), as a split of the date gives them, and the span of days around Key
// sharing both (within the year: the rest of the ISO week on daily bars, of
// the month on weekly bars, of the year on monthly bars).
void PartOfKeptYear(TVwapState& S, TChartStyle Style, TDateTime Key, int& Year, int& Part) {
  const auto day = int64_t(Key);
  const int doy = int(day - S.YearLo) + 1, daysInYear = int(S.YearHi - S.YearLo);
  int back = doy - 1, ahead = daysInYear - doy;
  Part = 0;
  if (Style == chtDay) {
    const int dow = IsoDayOfWeek(day);
    if (day < S.FirstMonday) {
      Part = S.WeeksBefore;
    } else {
      const int week = int((day - S.FirstMonday) / 7) + 1;
      Part = week > S.Weeks ? 1 : week;
    }
    back = std::min(back, dow - 1);
    ahead = std::min(ahead, 7 - dow);
  } else if (Style == chtWeek) {
    static constexpr std::array<int, 13> ends{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    const int leap = daysInYear == 366 ? 1 : 0;
    // The last day of the year of month M (0 for M = 0).
    const auto endOf = [&](int M) { return ends[size_t(M)] + (M >= 2 ? leap : 0); };
    int month = 1;
    while (doy > endOf(month)) ++month;
    Part = month;
    back = doy - endOf(month - 1) - 1;
    ahead = endOf(month) - doy;
  }
  Year = S.Year;
  S.SpanLo = Key - back;
  S.SpanHi = Key + ahead + 1;
}

// Per-mille slope of Value against Ref.
[[gnu::always_inline]] inline Currency Slope(Currency Ref, Currency Value) { return PriceSlope(Ref, Value); }

// DivCurrDef(Num, Den, 0), its short signed quotient inline for a scaled
// numerator that fits 64 bits (never -2^63).
[[gnu::always_inline]] inline Currency QuotOrZero(Currency Num, Currency Den) {
  int64_t n = 0;
  if (Den.Raw() == 0) return Currency();
  if (!__builtin_mul_overflow(Num.Raw(), Currency::Scale, &n)) [[likely]]
    return Currency::FromRaw(QuotRoundEven(n, Den.Raw()));
  return DivCurrDef(Num, Den, Currency());
}

// (Num / Den - 1) x 100 with the ratio as money; a Den of 0 gives -100.
// Inline (three a bar): a scaled numerator that fits 64 bits (every price's
// does, and it is never -2^63) takes the short signed quotient, and the
// ratio less one times 100 is formed where it fits; the rest goes money's
// way, which throws where that does.
[[gnu::always_inline]] inline Currency RatioPct(Currency Num, Currency Den) {
  int64_t n = 0, less = 0, pct = 0;
  if (Den.Raw() != 0 && !__builtin_mul_overflow(Num.Raw(), Currency::Scale, &n)) [[likely]] {
    if (!__builtin_sub_overflow(QuotRoundEven(n, Den.Raw()), Currency::Scale, &less) &&
        !__builtin_mul_overflow(less, int64_t{100}, &pct)) [[likely]]
      return Currency::FromRaw(pct);
  }
  return (DivCurrDef(Num, Den, Currency()) - Currency(1)) * 100;
}

// 1: 2 x E1 - E2, 2: 3 x E1 - 3 x E2 + E3, else E1. Inline (three a bar).
[[gnu::always_inline]] inline Currency ChainLine(int Form, Currency E1, Currency E2, Currency E3) {
  switch (Form) {
    case 1:
      return E1 * 2 - E2;
    case 2:
      return E1 * 3 - E2 * 3 + E3;
    default:
      return E1;
  }
}

// TrailLine's steps, inline at the two lines' calls a bar.
[[gnu::always_inline]] inline Currency TrailStep(Currency Factor, Currency Width, Currency PrevTrail, Currency PrevLine,
                                                 Currency Line) {
  const Currency m = Factor * Width;
  if (PrevTrail > Line) return PrevTrail > PrevLine ? std::min(PrevTrail, Line + m) : Line + m;
  if (PrevTrail < Line) return PrevTrail < PrevLine ? std::max(PrevTrail, Line - m) : Line - m;
  return PrevTrail;
}

// What the lines of a run take from its parameters at every bar, worked out
// at its first bar (the parameters hold for the run): the exponential
// averages' factors looked up once, the momentum line's and the trailing
// spread's periods, and the choices that follow from them.
struct TAdaptiveRun {
  bool Ready = false;
  TEmaOf Ave4, Ave4S, Ave5Fs, Ave5Sl, Ave5Vol, MoMa0, MoMa1, Vwap1;
  // Both momentum lines may take the plain step.
  bool MoMaPlain = false;
  // The signal chain of Ave4 has the period of the base chain: while the
  // two chains held the same values at the bar before, they take the same
  // steps and so reach the same values again.
  bool Ave4SameChains = false;
  // A period of 1 weighs the newest value fully: its average is the value.
  bool VwapOwnValue = false;
  int KamaPeriod = 0;     // the longest of KAMA's periods, whole
  int HullRangeFrom = 0;  // the bar after which the Hull %R is taken

  void Take(const TChartParam& p) {
    Ave4 = TEmaOf(p.Ave4);
    Ave4S = TEmaOf(p.Ave4S);
    Ave5Fs = TEmaOf(p.Ave5Fs);
    Ave5Sl = TEmaOf(p.Ave5Sl);
    Ave5Vol = TEmaOf(p.Ave5Fs >= 1 && p.Ave5Sl >= 1 ? DivInt(p.Ave5Fs + p.Ave5Sl, 2) : 0);
    MoMa0 = TEmaOf(p.MoMa0);
    MoMa1 = TEmaOf(p.MoMa1);
    MoMaPlain = MoMa0.PlainOk() && MoMa1.PlainOk();
    Vwap1 = TEmaOf(p.Vwap1);
    Ave4SameChains = p.Ave4S == p.Ave4;
    VwapOwnValue = p.Vwap1 == 1;
    KamaPeriod = int(std::max({Currency(p.Kama1), p.KamaFs, p.KamaSl}).Trunc());
    HullRangeFrom = std::max({p.Hama10, p.Hama11, p.Hama12, p.Hama22});
    Ready = true;
  }
};

// The bar the lines are at and the bar before, with their blocks taken once
// for every line (no line makes or drops a block of either).
struct TBarAt {
  TData& Bar;
  TDataIdx& X;
  const TData& Prev;
  const TDataIdx& PrevX;
};

void Ave4(const TIndicatorContext& C, const TAdaptiveRun& R, const TBarAt& B) {
  const TChartParam& p = C.P();
  if (p.Ave4 < 1) return;
  const TData& bar = B.Bar;
  TDataIdx& barX = B.X;
  const TData& Prev = B.Prev;
  const TDataIdx& PrevX = B.PrevX;
  // The chain's values are kept at hand: the signal chain's copy below takes
  // them from here, not read back from the fields just written (a wide read
  // of two fresh narrow writes waits for both to reach the cache).
  // A length of 1 or more here: with every value the chain takes in range
  // (its own values then stay in it), the steps are the plain ones.
  const Currency p1 = PrevX.Av4E1, p2 = PrevX.Av4E2, p3 = PrevX.Av4E3;
  Currency e1, e2, e3;
  if (IndicatorPrimitivesDetail::EmaAllInRange(bar.Ed, Prev.Ed, p1, p2, p3)) [[likely]] {
    e1 = R.Ave4.Plain(bar.Ed, Prev.Ed, p1);
    e2 = R.Ave4.Plain(e1, p1, p2);
    e3 = R.Ave4.Plain(e2, p2, p3);
  } else {
    e1 = R.Ave4(bar.Ed, Prev.Ed, p1);
    e2 = R.Ave4(e1, p1, p2);
    e3 = R.Ave4(e2, p2, p3);
  }
  barX.Av4E1 = e1;
  barX.Av4E2 = e2;
  barX.Av4E3 = e3;
  // Ave4D is the line's kind and Ave4D1 the signal's, as the settings, the
  // legends and the thumbnails read them.
  barX.Av4B = ChainLine(p.Ave4D, e1, e2, e3);
  const Currency d = AbsCurr(barX.Av4B - PrevX.Av4B);
  barX.Av4Vol = IndicatorPrimitivesDetail::EmaAllInRange(d, PrevX.Av4Vol) ? R.Ave4.Plain(d, d, PrevX.Av4Vol)
                                                                          : R.Ave4(d, d, PrevX.Av4Vol);
  barX.Av4Trail = TrailStep(p.Ave4Sg, barX.Av4Vol, PrevX.Av4Trail, PrevX.Av4B, barX.Av4B);
  if (p.Ave4S >= 1) {
    if (R.Ave4SameChains && PrevX.Av4SE1 == PrevX.Av4E1 && PrevX.Av4SE2 == PrevX.Av4E2 && PrevX.Av4SE3 == PrevX.Av4E3) {
      barX.Av4SE1 = e1;
      barX.Av4SE2 = e2;
      barX.Av4SE3 = e3;
    } else {
      barX.Av4SE1 = R.Ave4S(bar.Ed, Prev.Ed, PrevX.Av4SE1);
      barX.Av4SE2 = R.Ave4S(barX.Av4SE1, PrevX.Av4SE1, PrevX.Av4SE2);
      barX.Av4SE3 = R.Ave4S(barX.Av4SE2, PrevX.Av4SE2, PrevX.Av4SE3);
    }
  }
  barX.Av4 = p.Ave4D1 == 3 ? barX.Av4Trail : ChainLine(p.Ave4D1, barX.Av4SE1, barX.Av4SE2, barX.Av4SE3);
}

void Ave5(const TIndicatorContext& C, const TAdaptiveRun& R, const TBarAt& B) {
  const TChartParam& p = C.P();
  if (p.Ave5Fs < 1 || p.Ave5Sl < 1) return;
  const TData& bar = B.Bar;
  TDataIdx& barX = B.X;
  const TData& Prev = B.Prev;
  const TDataIdx& PrevX = B.PrevX;
  // Both lengths are 1 or more here.
  if (IndicatorPrimitivesDetail::EmaAllInRange(bar.Ed, Prev.Ed, PrevX.Av5Fs, PrevX.Av5Sl)) [[likely]] {
    barX.Av5Fs = R.Ave5Fs.Plain(bar.Ed, Prev.Ed, PrevX.Av5Fs);
    barX.Av5Sl = R.Ave5Sl.Plain(bar.Ed, Prev.Ed, PrevX.Av5Sl);
  } else {
    barX.Av5Fs = R.Ave5Fs(bar.Ed, Prev.Ed, PrevX.Av5Fs);
    barX.Av5Sl = R.Ave5Sl(bar.Ed, Prev.Ed, PrevX.Av5Sl);
  }
  const Currency f = barX.Av5Fs;
  const Currency s = barX.Av5Sl;
  if (f <= 0 || s <= 0) return;
  // The spread against the mean, in units of 0.01 percent: the spread times
  // 20,000 over the sum, as money. Where the spread times 20,000 and its
  // scaled value fit 64 bits (every price's do), that scaled value is formed
  // once and divided by the short signed form (it is never -2^63).
  const Currency sum = f + s;
  int64_t num = 0;
  if (!__builtin_mul_overflow((f - s).Raw(), int64_t{20000} * Currency::Scale, &num)) [[likely]]
    barX.Av5 = Currency::FromRaw(QuotRoundEven(num, sum.Raw()));
  else
    barX.Av5 = DivCurrDef((f - s) * 20000, sum, Currency());
  const Currency d = AbsCurr(barX.Av5 - PrevX.Av5);
  barX.Av5Vol = IndicatorPrimitivesDetail::EmaAllInRange(d, PrevX.Av5Vol) ? R.Ave5Vol.Plain(d, d, PrevX.Av5Vol)
                                                                          : R.Ave5Vol(d, d, PrevX.Av5Vol);
  barX.Av5Trail = TrailStep(p.Ave5Sg, barX.Av5Vol, PrevX.Av5Trail, PrevX.Av5, barX.Av5);
}

// The pass's column that PassValue reads for bars 0..I of code D, or null
// when it would read the bars.
const Currency* PassColumn(const TWindowSums& W, int I, int D) {
  if (!W.On || I < 0 || size_t(I) >= W.Closes.size()) return nullptr;
  return D == 0 ? W.Closes.data() : D == 5 ? W.Typicals.data() : nullptr;
}

// Linearly weighted average of the source over P bars ending at I (none
// before bar 0), the newest weighing P. Inline at its two calls a bar: the
// windows are a few bars, shorter than the call's way. Col is the pass's
// column of the source where PassColumn gives one, looked up once for both.
// Weights keeps the sum of the weights' divisor for the pass.
[[gnu::always_inline]] inline Currency WeightedAverage(const TIndicatorContext& C, const TWindowSums& cols,
                                                       const Currency* Col, int I, int D, int P,
                                                       TKeptDivisor& Weights) {
  if (P < 1) return Currency();
  Currency sum;
  if (Col)
    for (int k = 1; k <= P; ++k) sum += Col[size_t(I - (P - k))] * k;
  else
    for (int k = 1; k <= P; ++k) sum += PassValue(C, cols, I - (P - k), D) * k;
  return DivWhole(sum, Weights.Of(int64_t(P) * (P + 1) / 2));
}

// The highest and lowest Hull line of the %R window, kept from bar to bar of
// one pass while the bars with a %R follow each other; any other bar takes
// the window anew. Extremes are values, so they equal the walk's.
// Beside them, the divisors of the two weighted averages of the line.
struct THullRange {
  uint64_t Opening = 0;  // the pass columns the extremes were taken from
  int Bar = -1;          // the bar pushed last, -1 for none
  int Pos = 0;           // the window position of the next push
  std::optional<TWindowExtremes> Ext;
  std::array<TKeptDivisor, 2> Weights;
};

// One line V into the kept window of N; false when the extremes cannot
// follow it.
[[gnu::always_inline]] inline bool PushLine(THullRange& st, int N, Currency V) {
  if (!st.Ext->Follows(N, st.Pos)) return false;
  st.Ext->Push(V, V);
  st.Pos = st.Pos + 1 == N ? 0 : st.Pos + 1;
  return true;
}

// Whether the kept window of N ends at the bar before I, taken from the
// pass's columns of this opening.
bool RangeFollows(const TWindowSums& cols, const THullRange& st, int I, int N) {
  return cols.On && st.Opening == cols.Opening && st.Bar == I - 1 && st.Ext && st.Ext->Tracks(N, st.Pos);
}

// Folds the Hull lines of the N bars ending at I (of the pass's column Col)
// into Hi and Lo; false when the window cannot be kept (walk it instead).
bool KeptRange(const TWindowSums& cols, THullRange& st, const Currency* Col, int I, int N, Currency& Hi, Currency& Lo) {
  if (N < 1 || N > MaxRingLen || I - N + 1 < 0) return false;
  if (!RangeFollows(cols, st, I, N)) {
    st.Ext.emplace();
    st.Pos = 0;
    st.Opening = cols.Opening;
    for (int k = I - N + 1; k < I; ++k) PushLine(st, N, Col[size_t(k)]);
  }
  st.Bar = -1;
  if (!PushLine(st, N, Col[size_t(I)])) return false;
  st.Bar = I;
  Hi = std::max(Hi, st.Ext->High());
  Lo = std::min(Lo, st.Ext->Low());
  return true;
}

void Hull(TIndicatorContext& C, TWindowSums& Cols, THullRange& St, const TAdaptiveRun& R, int I, const TBarAt& B) {
  const TChartParam& p = C.P();
  if (p.Hama10 < 1 || I < std::max(p.Hama10, p.Hama11)) return;
  TDataIdx& barX = B.X;
  // Both windows end at I and start at bar 1 or later.
  const Currency* col = PassColumn(Cols, I, p.HamaD);
  barX.HmaRaw = WeightedAverage(C, Cols, col, I, p.HamaD, p.Hama10, St.Weights[0]) * 2 -
                WeightedAverage(C, Cols, col, I, p.HamaD, p.Hama11, St.Weights[1]);
  // The simple average of this bar's and the bar before's lines, as
  // AveSimple(2) of the line adds them up (bar I - 1 is in the data here);
  // half of the sum rounds as its quotient by 2 does.
  barX.HmaAv2 = Halved(C.Bar(I - 1).X().HmaRaw + barX.HmaRaw);
  barX.HMAS = Slope(p.Hama12 >= 2 ? barX.HmaAv2 : B.PrevX.HmaRaw, barX.HmaRaw);
  if (p.Hama22 < 1 || I <= R.HullRangeFrom) return;
  Currency hi;
  Currency lo = NoLevelValue;
  if (RangeFollows(Cols, St, I, p.Hama22)) {
    // The window kept to the bar before takes this bar's line as just
    // worked out: the column's value of it, without bringing the column up
    // to this bar (the window's older lines are in the window already).
    PushLine(St, p.Hama22, barX.HmaRaw);
    St.Bar = I;
    hi = std::max(hi, St.Ext->High());
    lo = std::min(lo, St.Ext->Low());
  } else if (const Currency* col = FieldColumn(C, Cols, 90, I, I - p.Hama22 + 1)) {
    if (!KeptRange(Cols, St, col, I, p.Hama22, hi, lo))
      for (int k = I - p.Hama22 + 1; k <= I; ++k) {
        hi = std::max(hi, col[size_t(k)]);
        lo = std::min(lo, col[size_t(k)]);
      }
  } else {
    for (int k = I - p.Hama22 + 1; k <= I; ++k) {
      hi = std::max(hi, C.Bar(k).X().HmaRaw);
      lo = std::min(lo, C.Bar(k).X().HmaRaw);
    }
  }
  barX.HMAR = QuotOrZero(barX.HmaRaw - lo, hi - lo) * 100;
}

// The ALMA weights of one parameter set: they depend on the period, the
// offset and the width only, so a run computes them once instead of N + 1
// exponentials per bar (the same values, so the same sums).
struct TAlmaWeights {
  int N = -1;
  Currency Sm, Sg;
  std::vector<Currency> W;
  Currency Total;       // the weights added up in order, as the bar's loop adds them
  TWholeDivisor TotalDiv;  // Total's reciprocal, where Total is above 0
  uint64_t MaxW = 0;    // the largest weight, raw
  bool NonNeg = false;  // every weight at or above 0
  // The pass column the bars read and its bounds, taken once per opening of
  // the columns: whether every value is at or above 0, and the largest.
  uint64_t Opening = 0;
  int Dsp = -1;
  bool ColNonNeg = false;
  uint64_t ColMax = 0;
  // AlmaSumPlain's answer for these weights, this column and PlainN terms
  // less one (-1 for none yet), and whether each product is a sum
  // EmaRoundSmall takes as well.
  int PlainN = -1;
  bool Plain = false;
  bool Small = false;
};

TAlmaWeights& AlmaWeights(const TIndicatorContext& C, TAlmaWeights& a, int n) {
  const TChartParam& p = C.P();
  if (a.N == n && a.Sm == p.AlmaSm && a.Sg == p.AlmaSg) return a;
  // The offset in whole bars back from bar I, where the weight peaks.
  const int m = int(std::floor((Currency(n - 1) * p.AlmaSm).ToDouble()));
  const Currency s = Currency(n) / p.AlmaSg;
  const Currency twoS2 = s * s * 2;
  a.W.assign(size_t(n) + 1, Currency());
  a.Total = Currency();
  for (int k = 0; k <= n; ++k) {
    const Currency d = DivCurrDef(Currency((k - m) * (k - m)), twoS2, Currency());
    a.W[size_t(k)] = Currency(std::exp(-d.ToDouble()));
    a.Total += a.W[size_t(k)];
  }
  if (a.Total.Raw() > 0) a.TotalDiv = TWholeDivisor(a.Total.Raw());
  a.NonNeg = std::all_of(a.W.begin(), a.W.end(), [](Currency w) { return w.Raw() >= 0; });
  a.MaxW = 0;
  for (Currency w : a.W) a.MaxW = std::max(a.MaxW, uint64_t(std::max<int64_t>(w.Raw(), 0)));
  a.N = n;
  a.Sm = p.AlmaSm;
  a.Sg = p.AlmaSg;
  a.PlainN = -1;
  return a;
}

// Whether the ALMA sum over the pass column of code D may be taken in plain
// unsigned arithmetic: every weight and every value of the column at or
// above 0, and N + 1 rounded products of the largest of each (a product
// rounds up by at most one unit) within 64 signed bits, so that neither a
// product nor a partial sum could have left the money range.
bool AlmaSumPlain(TAlmaWeights& A, const TWindowSums& Cols, int D, int N) {
  if (A.Opening == Cols.Opening && A.Dsp == D && A.PlainN == N) [[likely]]
    return A.Plain;
  if (A.Opening != Cols.Opening || A.Dsp != D) {
    const TKeptColumn& col = D == 0 ? Cols.Closes : Cols.Typicals;
    A.Opening = Cols.Opening;
    A.Dsp = D;
    A.ColNonNeg = true;
    A.ColMax = 0;
    for (Currency x : col) {
      if (x.Raw() < 0) A.ColNonNeg = false;
      A.ColMax = std::max(A.ColMax, uint64_t(std::max<int64_t>(x.Raw(), 0)));
    }
  }
  uint64_t top = 0, total = 0;
  A.PlainN = N;
  A.Plain = A.NonNeg && A.ColNonNeg && !__builtin_mul_overflow(A.ColMax, A.MaxW, &top) && top <= uint64_t(INT64_MAX) &&
            !__builtin_mul_overflow(top / Currency::Scale + 1, uint64_t(N) + 1, &total) && total <= uint64_t(INT64_MAX);
  A.Small = A.Plain && top <= uint64_t{IndicatorPrimitivesDetail::EmaSumTop};
  return A.Plain;
}

// MoneyQuot(Sum, A.Total) for a total other than 0: a total above 0 (every
// set of weights has one) divides a scaled sum that fits 64 bits by its
// kept reciprocal, which rounds as the division does, instead of the
// hardware's division at every bar.
[[gnu::always_inline]] inline Currency AlmaQuot(Currency Sum, const TAlmaWeights& A) {
  int64_t n = 0;
  if (A.Total.Raw() > 0 && !__builtin_mul_overflow(Sum.Raw(), Currency::Scale, &n)) [[likely]]
    return DivWhole(Currency::FromRaw(n), A.TotalDiv);
  return MoneyQuot(Sum, A.Total);
}

void Alma(const TIndicatorContext& C, const TWindowSums& cols, TAlmaWeights& Weights, int I, TDataIdx& BarX) {
  const TChartParam& p = C.P();
  const int n = p.Alma1;
  if (n < 1 || n >= I || p.AlmaSg <= 0) return;
  TAlmaWeights& a = AlmaWeights(C, Weights, n);
  Currency sum;
  if (const Currency* v = PassColumn(cols, I, p.AlmaD)) {
    // The same terms in the same order, read straight from the column.
    const Currency* w = a.W.data();
    if (AlmaSumPlain(a, cols, p.AlmaD, n)) {
      // No term and no partial sum can leave 64 bits and none is below 0:
      // each product rounds as money's does (half to even), without the
      // checks and the sign's steps that money's product and sum take.
      // Four terms a round: the loop's own count is a quarter of the work
      // of a term.
      // Products of prices and weights round by one multiplication each.
      uint64_t t = 0;
      if (a.Small) {
#pragma clang loop unroll_count(4)
        for (int k = 0; k <= n; ++k)
          t +=
              IndicatorPrimitivesDetail::EmaRoundSmall(uint64_t(v[size_t(I - k)].Raw()) * uint64_t(w[size_t(k)].Raw()));
      } else {
#pragma clang loop unroll_count(4)
        for (int k = 0; k <= n; ++k)
          t += RoundProductEven(uint64_t(v[size_t(I - k)].Raw()) * uint64_t(w[size_t(k)].Raw()));
      }
      sum = Currency::FromRaw(int64_t(t));
    } else {
      for (int k = 0; k <= n; ++k) sum += v[size_t(I - k)] * w[size_t(k)];
    }
  } else {
    for (int k = 0; k <= n; ++k) sum += PassValue(C, cols, I - k, p.AlmaD) * a.W[size_t(k)];
  }
  BarX.Alma = a.Total.Raw() != 0 ? AlmaQuot(sum, a) : AveValue(C, I, p.AlmaD, 0);
}

// The moves of KAMA's noise, kept from bar to bar of one pass: the sum of
// the absolute moves of the closes column over the N + 1 moves ending at the
// bar the pass computed last. Sums of money are exact, so taking off the
// oldest move and adding the newest gives the full sum.
struct TKamaNoise {
  uint64_t Opening = 0;  // the pass columns the sum was taken from
  int Bar = -1;          // the bar the sum ends at, -1 for none
  int N = 0;
  Currency Sum;
};

// The absolute move of close J (of the closes column C) from the one before.
[[gnu::always_inline]] inline Currency CloseMove(const Currency* C, int J) {
  return AbsCurr(C[size_t(J)] - C[size_t(J - 1)]);
}

// The noise of KAMA N at bar I: the absolute moves of the N + 1 bars ending
// at I, each against the bar before it, where there is one.
Currency KamaNoise(const TIndicatorContext& C, const TWindowSums& cols, TKamaNoise& st, int I, int N) {
  const auto full = [&] {
    Currency noise;
    for (int k = 0; k <= N; ++k)
      if (C.InData(I - k - 1)) noise += AbsCurr(PassValue(C, cols, I - k, 0) - PassValue(C, cols, I - k - 1, 0));
    return noise;
  };
  // The running sum needs every move of the window inside the closes column
  // and the data (the oldest leaving move is I - N - 1 against I - N - 2).
  if (!cols.On || N < 0 || I - N - 2 < 0 || I - 1 > C.High() || size_t(I) >= cols.Closes.size()) return full();
  const Currency* c = cols.Closes.data();
  if (st.Opening == cols.Opening && st.Bar == I - 1 && st.N == N) {
    // The old move first: the sum then never holds more than the window's.
    st.Sum = st.Sum - CloseMove(c, I - N - 1) + CloseMove(c, I);
  } else {
    st.Sum = full();
    st.Opening = cols.Opening;
    st.N = N;
  }
  st.Bar = I;
  return st.Sum;
}

// KAMA's fast and slow rates 2 / (period + 1), divided once for the periods
// of a run (at its first bar with a KAMA) rather than at every bar, and
// their difference.
struct TKamaRates {
  // Rates with 0 <= Slow <= Fast below this (raw; every period of 0 or more
  // gives rates of at most 2): the step's products are then of small values
  // at or above 0.
  static constexpr int64_t SmallTop = int64_t{1} << 18;
  bool Has = false;
  Currency Fast, Slow, Span;
  bool Small = false;

  TKamaRates() = default;
  TKamaRates(Currency AFast, Currency ASlow)
      : Has(true),
        Fast(AFast),
        Slow(ASlow),
        Span(AFast - ASlow),
        Small(ASlow.Raw() >= 0 && ASlow <= AFast && AFast.Raw() < SmallTop) {}
};

// (E x Span + Slow) squared, KAMA's factor, rounded once (KamaSmoothing).
// With small rates (TKamaRates::Small) and 0 <= E <= 1 (the change over the
// window is never more than its noise), t = E x Span + Slow at eight
// decimals lies within [Slow, Fast], below 2^18 x 10^4, so its square stays
// below 2^63 and the whole step is one product and one rounding in 64 bits;
// any other E takes the wide form.
[[gnu::always_inline]] inline Currency KamaFactor(const TKamaRates& R, Currency E) {
  constexpr int64_t scale = Currency::Scale;
  static_assert(TKamaRates::SmallTop * scale <= 3037000499);  // the root of 2^63, rounded down
  if (R.Small && uint64_t(E.Raw()) <= uint64_t{scale}) [[likely]] {
    const int64_t t = E.Raw() * R.Span.Raw() + R.Slow.Raw() * scale;
    return Currency::FromRaw(Currency::DivRoundEvenPos(t * t, scale * scale * scale));
  }
  return KamaSmoothing(E, R.Fast, R.Slow);
}

void Kama(TIndicatorContext& C, const TWindowSums& Cols, TKamaNoise& Noise, TKamaRates& r, const TAdaptiveRun& R, int I,
          const TBarAt& B) {
  const TDataIdx& PrevX = B.PrevX;
  const TChartParam& p = C.P();
  const TData& bar = B.Bar;
  TDataIdx& barX = B.X;
  const int n = p.Kama1;
  if (I > R.KamaPeriod && C.InData(I - n) && PrevX.Kama > 0) {
    if (!r.Has) [[unlikely]] {
      r = TKamaRates(DivCurrDef(Currency(2), p.KamaFs + Currency(1), Currency()),
                     DivCurrDef(Currency(2), p.KamaSl + Currency(1), Currency()));
    }
    // The close n bars back from the pass's column while it holds it (the
    // same value, without the wait for a record that far back).
    const Currency back = Cols.On && size_t(I - n) < Cols.Closes.size() ? Cols.Closes[size_t(I - n)] : C.Bar(I - n).Ed;
    const Currency change = AbsCurr(bar.Ed - back);
    const Currency noise = KamaNoise(C, Cols, Noise, I, n);
    const Currency e = DivCurrDef(change, noise, Currency(1));
    const Currency c = KamaFactor(r, e);
    barX.Kama = PrevX.Kama + (bar.Ed - PrevX.Kama) * c;
    barX.KAMAS = Slope(PrevX.Kama, barX.Kama);
    barX.KAMAK = UpDownRate(bar.Ed, barX.Kama);
  }
  // Seeds the first computation.
  if (barX.Kama <= 0) barX.Kama = bar.Ed;
}

// Slows is the ring of the slow line's last MoMa2 values.
void MomentumAverage(TIndicatorContext& C, const TAdaptiveRun& R, TLaggedValues& Slows, int I, const TBarAt& B) {
  const TChartParam& p = C.P();
  const TData& bar = B.Bar;
  TDataIdx& barX = B.X;
  const TData& Prev = B.Prev;
  const bool typical = p.MoMaD == 1;
  barX.MoMaPrice = typical ? AveValue(C, I, psHLC3, 0) : bar.Ed;
  const Currency before = typical ? AveValue(C, I - 1, psHLC3, 0) : Prev.Ed;
  const Currency slPrev = B.PrevX.MoMaSl, fsPrev = B.PrevX.MoMaFs;
  if (R.MoMaPlain && IndicatorPrimitivesDetail::EmaAllInRange(barX.MoMaPrice, before, slPrev, fsPrev)) [[likely]] {
    barX.MoMaSl = R.MoMa1.Plain(barX.MoMaPrice, before, slPrev);
    barX.MoMaFs = R.MoMa0.Plain(barX.MoMaPrice, before, fsPrev);
  } else {
    barX.MoMaSl = R.MoMa1(barX.MoMaPrice, before, slPrev);
    barX.MoMaFs = R.MoMa0(barX.MoMaPrice, before, fsPrev);
  }
  // Taken at every bar, so that the ring follows the bars.
  Currency ref;
  Slows.Step<&TDataIdx::MoMaSl>(C, I, p.MoMa2, barX.MoMaSl, ref);
  if (p.MoMa2 < I) {
    barX.MoMaRef = ref;
    barX.MoMaD = RatioPct(barX.MoMaFs, barX.MoMaRef);
  }
}

// Whether a bar keyed B lies in the same parent period as one keyed A.
bool SamePeriod(const TIndicatorContext& C, TDateTime A, TDateTime B) {
  switch (C.Style) {
    case chtFun:
      return C.P().PtCan3 == 1 ? IsSameSession(C.Code, A, B) : IsSameSessionDay(C.Code, A, B);
    case chtDay:
      return YearOf(A) == YearOf(B) && WeekOf(A) == WeekOf(B);
    case chtWeek:
      return YearOf(A) == YearOf(B) && MonthOf(A) == MonthOf(B);
    case chtMon:
      return YearOf(A) == YearOf(B);
    default:
      return false;
  }
}

// DateOf(Dt): a whole day serial is its own date (the key of every daily,
// weekly and monthly bar, so tested inline; -0 comes back as 0, as there);
// any other goes to DateOf.
[[gnu::always_inline]] inline TDateTime DayOf(TDateTime Dt) {
  if (std::fabs(Dt) < 0x1p52) [[likely]] {
    const auto whole = int64_t(Dt);
    if (double(whole) == Dt) [[likely]]
      return double(whole);
  }
  return DateOf(Dt);
}

void ParentVwap(const TIndicatorContext& C, const TWindowSums& Cols, const TAdaptiveRun& R, TVwapState& st, int I,
                const TBarAt& B) {
  const TDataIdx& PrevX = B.PrevX;
  const TChartParam& p = C.P();
  const TData& bar = B.Bar;
  TDataIdx& barX = B.X;
  const TDateTime key = C.Style == chtFun ? bar.Dt : DayOf(bar.Dt);
  const double vol = bar.Dk.ToDouble();
  // Daily, weekly and monthly bars compare the parts of the two keys, the
  // parts of the key before kept from its own bar.
  const bool byDate = C.Style == chtDay || C.Style == chtWeek || C.Style == chtMon;
  int year = 0, part = 0;
  bool same = false;
  if (byDate && st.HasKey && key >= st.SpanLo && key < st.SpanHi) {
    year = st.KeyYear;
    part = st.KeyPart;
    same = true;
  } else if (byDate && KeptYearHolds(st, key)) {
    PartOfKeptYear(st, C.Style, key, year, part);
    same = st.HasKey && st.KeyYear == year && st.KeyPart == part;
  } else if (byDate) {
    // One split of the date gives the year, the part and how far the part
    // reaches either side within the year: the rest of the ISO week (Monday
    // to Sunday), of the month, or of the year.
    const QDate d = DateToQDate(key);
    year = d.year();
    part = C.Style == chtDay ? d.weekNumber() : C.Style == chtWeek ? d.month() : 0;
    same = st.HasKey && st.KeyYear == year && st.KeyPart == part;
    if (d.isValid()) {
      int back = d.dayOfYear() - 1, ahead = d.daysInYear() - d.dayOfYear();
      if (C.Style == chtDay) {
        back = std::min(back, d.dayOfWeek() - 1);
        ahead = std::min(ahead, 7 - d.dayOfWeek());
      } else if (C.Style == chtWeek) {
        back = d.day() - 1;
        ahead = d.daysInMonth() - d.day();
      }
      st.SpanLo = key - back;
      st.SpanHi = key + ahead + 1;
    } else {
      st.SpanLo = st.SpanHi = 0;
    }
  } else {
    same = st.HasKey && SamePeriod(C, st.Key, key);
  }
  if (same) {
    st.Vol += vol;
    st.PriceVol += (bar.Hi.ToDouble() + bar.Lo.ToDouble() + bar.Ed.ToDouble()) / 3 * vol;
    barX.Vwap = st.Vol != 0 ? Currency(st.PriceVol / st.Vol) : PrevX.Vwap;
    barX.VwapPrice = PassValue(C, Cols, I, p.VwapD1);
  } else {
    st.Vol = vol;
    st.PriceVol = vol * bar.St.ToDouble();
    barX.Vwap = bar.St;
    barX.VwapPrice = bar.St;
  }
  st.HasKey = true;
  st.Key = key;
  st.KeyYear = year;
  st.KeyPart = part;
  barX.VwapS = Slope(PrevX.Vwap, barX.Vwap);
  if (R.VwapOwnValue) {
    barX.Vwp1 = barX.VwapS;
    barX.VwapAv = barX.Vwap;
  } else {
    barX.Vwp1 = R.Vwap1(barX.VwapS, PrevX.VwapS, PrevX.Vwp1);
    barX.VwapAv = R.Vwap1(barX.Vwap, PrevX.Vwap, PrevX.VwapAv);
  }
  barX.Vwp2 = UpDownRate(barX.VwapPrice, barX.VwapAv);
  const int b = I - p.Vwap2;
  if (!C.InData(b)) return;
  const Currency base = C.Bar(b).X().VwapAv;
  switch (p.VwapD2) {
    case 0:
      barX.Vwp3 = RatioPct(bar.Ed, base);
      break;
    case 1:
      barX.Vwp3 = RatioPct(barX.Vwap, base);
      break;
    case 2:
      barX.Vwp3 = RatioPct(barX.VwapAv, base);
      break;
    default:
      break;
  }
}

// The state of the lines of one run, together: taken once a bar.
struct TAdaptiveState {
  TAdaptiveRun Run;
  THullRange Hull;
  TAlmaWeights Alma;
  TKamaNoise KamaNoise;
  TKamaRates KamaRates;
  TLaggedValues MoMaSlows;
  TVwapState Vwap;
};

}  // namespace

Currency TrailLine(Currency Factor, Currency Width, Currency PrevTrail, Currency PrevLine, Currency Line) {
  return TrailStep(Factor, Width, PrevTrail, PrevLine, Line);
}

void AdaptiveAveragesBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (C.Bar(I).Ed <= 0 || !PrevOk) return;
  // The pass's columns and the lines' own state, looked up once a bar.
  TWindowSums& cols = C.Pass.State<TWindowSums>();
  TAdaptiveState& st = C.Pass.State<TAdaptiveState>();
  if (!st.Run.Ready) [[unlikely]]
    st.Run.Take(C.P());
  const TAdaptiveRun& run = st.Run;
  TData& bar = C.Bar(I);
  const TBarAt at{bar, bar.X(), Prev, Prev.X()};
  Ave4(C, run, at);
  Ave5(C, run, at);
  Hull(C, cols, st.Hull, run, I, at);
  Alma(C, cols, st.Alma, I, at.X);
  Kama(C, cols, st.KamaNoise, st.KamaRates, run, I, at);
  MomentumAverage(C, run, st.MoMaSlows, I, at);
  ParentVwap(C, cols, run, st.Vwap, I, at);
}

Currency KamaSmoothing(Currency E, Currency Fast, Currency Slow) {
  constexpr __int128 scale = Currency::Scale;
  // E x (Fast - Slow) + Slow at eight decimals, exact.
  __int128 t = 0;
  if (__builtin_mul_overflow(__int128(E.Raw()), __int128(Fast.Raw()) - Slow.Raw(), &t) ||
      __builtin_add_overflow(t, __int128(Slow.Raw()) * scale, &t))
    Currency::ThrowOverflow();
  // From 2^63 on (at eight decimals) the square is far beyond money's range.
  constexpr __int128 top = __int128(1) << 63;
  if (t >= top || t <= -top) Currency::ThrowOverflow();
  return Currency::FromRaw(Currency::DivRoundEven(t * t, scale * scale * scale));
}
