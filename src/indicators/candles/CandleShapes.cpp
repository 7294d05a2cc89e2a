#include "indicators/candles/CandleShapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>

#include "indicators/WholeDivision.h"
#include "indicators/WindowSumsState.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// Quotients by one divisor: a candle's three measures, the patterns' moves
// and the three close positions divide by the average body up to seven
// times a bar, and it holds for the run; the two shadows divide by the
// bar's close. The divisor's magnitude has its reciprocal taken once (see
// TWholeDivisor), so that each quotient is a multiplication. Quot(N) is
// QuotRoundEven(N, Ave): the magnitudes' quotient rounded half to even, with
// the sign of N / Ave; N is never -2^63 (every caller's N is a multiple of
// 100).
struct TSignedDivisor {
  Currency Ave;
  TWholeDivisor Div;
  bool Negative = false;

  TSignedDivisor() = default;
  explicit TSignedDivisor(Currency AAve) : Ave(AAve), Negative(AAve.Raw() < 0) {
    const uint64_t mag = Negative ? 0 - uint64_t(AAve.Raw()) : uint64_t(AAve.Raw());
    if (mag != 0) Div = TWholeDivisor(int64_t(mag), ~uint64_t{0} / mag);
  }
  [[gnu::always_inline]] int64_t Quot(int64_t N) const {
    const auto sign = static_cast<uint64_t>((N >> 63) ^ -int64_t(Negative));  // all ones for a quotient below 0
    const uint64_t n = N < 0 ? 0 - uint64_t(N) : uint64_t(N);
    uint64_t r = 0;
    uint64_t q = Div.Quot(n, r);
    const uint64_t rest = Div.D - r;
    q += (uint64_t(r > rest) | (uint64_t(r == rest) & q)) & 1;
    return static_cast<int64_t>((q ^ sign) - sign);
  }
};

// A x 100 / the average body as the nearest whole number (halves to even);
// false when it does not fit an Integer. 0 for a body of 0. Inlined: a
// candle's three measures share the body's test and its reciprocal.
[[gnu::always_inline]] inline bool Percent(Currency A, const TSignedDivisor& ABody, int& Out) {
  Out = 0;
  if (ABody.Ave.Raw() == 0) return true;
  // Every price difference keeps A x 100 in 64 bits: one quotient by the
  // reciprocal, rounded as the wide one below rounds.
  int64_t num64 = 0;
  if (!__builtin_mul_overflow(A.Raw(), int64_t{100}, &num64)) [[likely]] {
    const int64_t q = ABody.Quot(num64);
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return false;
    Out = int(q);
    return true;
  }
  __int128 num = static_cast<__int128>(A.Raw()) * 100;
  __int128 den = ABody.Ave.Raw();
  if (den < 0) num = -num, den = -den;
  __int128 q = num / den;
  const __int128 r = num % den;
  if (r != 0) {
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > den || (twice == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
  }
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return false;
  Out = int(q);
  return true;
}

int BodyPercentBy(Currency A, const TSignedDivisor& ABody) {
  int v = 0;
  if (!Percent(A, ABody, v)) return 0;
  return std::abs(v);
}

TCandleMeasure MeasureBy(Currency O, Currency H, Currency L, Currency C, const TSignedDivisor& ABody) {
  TCandleMeasure m;
  if (!Percent(C - O, ABody, m.B)) return {};
  if (!Percent(H - std::max(O, C), ABody, m.U) || !Percent(std::min(O, C) - L, ABody, m.W)) m.U = m.W = 0;
  return m;
}

bool Small(int V) { return V < 4; }
// A shadow is long when it is more than three times the other, at least half
// an average body, and at least half the body (or a whole average body).
bool LongShadow(int S, int Other, int B) { return S > 3 * Other && S >= 50 && (std::abs(B) <= 2 * S || S >= 100); }

// The shape rules by body range, in order; the first that holds gives the
// code, the last of a row always holds.
enum TShapeTest { stBothSmall, stLL, stUL, stUSmallLL, stWSmallUL, stElse };
struct TShapeRule {
  TShapeTest Test;
  int Shape;
};
struct TShapeRow {
  int BLow, BHigh;
  std::array<TShapeRule, 6> Rules;  // ends at the first stElse
};
constexpr TShapeRow ShapeRows[] = {
    {200, 9999, {{{stBothSmall, 9}, {stLL, 4}, {stUL, 26}, {stElse, 10}}}},
    {34, 199, {{{stBothSmall, 11}, {stLL, 5}, {stUL, 25}, {stElse, 11}}}},
    {1, 33, {{{stBothSmall, 12}, {stUSmallLL, 8}, {stWSmallUL, 19}, {stLL, 6}, {stUL, 24}, {stElse, 12}}}},
    {0, 0, {{{stBothSmall, 13}, {stUL, 20}, {stLL, 7}, {stElse, 14}}}},
    {-33, -1, {{{stBothSmall, 15}, {stWSmallUL, 19}, {stUSmallLL, 8}, {stUL, 21}, {stLL, 3}, {stElse, 15}}}},
    {-199, -34, {{{stBothSmall, 16}, {stUL, 22}, {stLL, 2}, {stElse, 16}}}},
    {-9999, -200, {{{stBothSmall, 18}, {stUL, 23}, {stLL, 1}, {stElse, 17}}}},
};

bool ShapeTestHolds(TShapeTest T, const TCandleMeasure& M) {
  const bool ul = LongShadow(M.U, M.W, M.B);
  const bool ll = LongShadow(M.W, M.U, M.B);
  switch (T) {
    case stBothSmall:
      return Small(M.U) && Small(M.W);
    case stLL:
      return ll;
    case stUL:
      return ul;
    case stUSmallLL:
      return Small(M.U) && ll;
    case stWSmallUL:
      return Small(M.W) && ul;
    case stElse:
      return true;
  }
  return false;
}

// ---- two-bar patterns: P the bar before, N the bar; Pre the bar before P

struct TCandle {
  Currency O, H, L, C;
  int Shape = 0;
  int B = 0;  // body in percent of the average body
  bool White() const { return C > O; }
  bool Black() const { return C < O; }
};

TCandle CandleOf(const TData& D, const TSignedDivisor& ABody) {
  TCandle c{D.St, D.Hi, D.Lo, D.Ed};
  const TCandleMeasure m = MeasureBy(D.St, D.Hi, D.Lo, D.Ed, ABody);
  c.Shape = CandleShape(m);
  c.B = m.B;
  return c;
}

// The candles of the last few bars as the bar's step measured them: the
// step measures each of its last four candles, and the bar after measures
// three of them again. A candle is a function of the bar's four prices and
// the average body alone, so a kept one is taken when all five match. The
// average body's divisor is kept with them.
struct TCandleCache {
  struct TEntry {
    int Index = -1;
    Currency AveBody;
    TCandle Candle;
  };
  std::array<TEntry, 4> Slots;
  TSignedDivisor Body;
  // Inside the pass's columns (opening Opening, 0 outside) a bar's prices do
  // not change (the columns rely on that too) and the average body holds for
  // the run: a slot kept in the same opening with the same body is bar J's
  // candle once its index matches, without comparing the prices.
  uint64_t Opening = 0;

  // The average body and the pass's opening (0 outside the pass) of a step.
  const TSignedDivisor& Follow(Currency AveBody, uint64_t AOpening) {
    if (Body.Ave != AveBody || Opening != AOpening) [[unlikely]] {
      Body = TSignedDivisor(AveBody);
      Opening = AOpening;
      for (TEntry& e : Slots) e.Index = -1;
    }
    return Body;
  }
  // The candle of bar J (record D) by the divisor of Follow: a kept one
  // inline at the step, a new one measured out of line.
  [[gnu::always_inline]] const TCandle& Of(const TData& D, int J) {
    TEntry& e = Slots[size_t(J) & 3];
    const TCandle& c = e.Candle;
    if (e.Index != J ||
        (Opening == 0 && (e.AveBody != Body.Ave || c.O != D.St || c.H != D.Hi || c.L != D.Lo || c.C != D.Ed)))
      Measure(e, D, J);
    return e.Candle;
  }

 private:
  [[gnu::noinline]] void Measure(TEntry& E, const TData& D, int J) {
    E.Index = J;
    E.AveBody = Body.Ave;
    E.Candle = CandleOf(D, Body);
  }
};

// References to the candles: the cache keeps the four a bar's step reads in
// four slots.
struct TTwoBars {
  const TCandle &Pre, &P, &N;
  const TSignedDivisor& Body;
  // Opens and closes within a tenth of the average body of each other.
  bool SamePair() const { return BodyPercentBy(N.O - P.O, Body) <= 10 && BodyPercentBy(N.C - P.C, Body) <= 10; }
  Currency PMid() const { return Halved(P.O + P.C); }
};

struct TPattern2Rule {
  int Code;
  bool (*Holds)(const TTwoBars&);
};
// In the order they are tried.
constexpr TPattern2Rule Pattern2Rules[] = {
    {1, [](const TTwoBars& x) { return IsBigBlack(x.P.Shape) && x.N.L == x.P.L; }},
    {2, [](const TTwoBars& x) { return x.P.Black() && IsBigWhite(x.N.Shape) && x.N.C >= x.P.H && x.N.O <= x.P.L; }},
    {3,
     [](const TTwoBars& x) {
       return IsBigWhite(x.N.Shape) && IsBigBlack(x.P.Shape) && x.N.O < x.P.C && x.N.C >= x.PMid();
     }},
    {4, [](const TTwoBars& x) { return x.P.Black() && x.P.C < x.N.O && x.N.O < x.P.O && x.N.C > x.P.H; }},
    {5, [](const TTwoBars& x) { return IsBigBlack(x.P.Shape) && x.N.C != x.N.O && x.P.O >= x.N.H && x.P.C <= x.N.L; }},
    {6, [](const TTwoBars& x) { return x.P.Black() && x.N.White() && x.N.C == x.P.C; }},
    {7,
     [](const TTwoBars& x) {
       return x.P.White() && x.N.White() && x.P.O > x.Pre.H && x.N.O > x.Pre.H && x.SamePair();
     }},
    {8, [](const TTwoBars& x) { return x.P.Black() && x.N.White() && x.N.O == x.P.O; }},
    {9, [](const TTwoBars& x) { return x.P.White() && x.N.Black() && x.N.O == x.P.O; }},
    {10,
     [](const TTwoBars& x) {
       return x.P.White() && x.N.White() && x.Pre.L > x.P.C && x.Pre.L > x.N.C && x.SamePair();
     }},
    {11,
     [](const TTwoBars& x) {
       return x.P.Black() && x.N.Black() && x.P.C > x.Pre.H && x.N.C > x.Pre.H && x.SamePair();
     }},
    {12,
     [](const TTwoBars& x) {
       return x.P.Black() && x.N.Black() && x.Pre.L > x.P.O && x.Pre.L > x.N.O && x.SamePair();
     }},
    {13, [](const TTwoBars& x) { return x.P.White() && x.N.Black() && x.N.C == x.P.C; }},
    {14, [](const TTwoBars& x) { return x.N.White() && IsBigBlack(x.P.Shape) && x.P.L > x.N.H; }},
    // One rule: a small white body is the shallower of the two.
    {17,
     [](const TTwoBars& x) {
       return x.N.White() && IsBigBlack(x.P.Shape) && x.P.C > x.N.O && x.N.C < x.PMid() && x.N.B < 100;
     }},
    {15, [](const TTwoBars& x) { return x.N.White() && IsBigBlack(x.P.Shape) && x.P.C > x.N.O && x.N.C < x.PMid(); }},
    {21, [](const TTwoBars& x) { return IsBigWhite(x.P.Shape) && x.N.H == x.P.H; }},
    {16, [](const TTwoBars& x) { return IsBigWhite(x.P.Shape) && x.N.C != x.N.O && x.P.C >= x.N.H && x.P.O <= x.N.L; }},
    {18, [](const TTwoBars& x) { return x.P.White() && x.P.O < x.N.O && x.N.O < x.P.C && x.N.C < x.P.L; }},
    {19, [](const TTwoBars& x) { return IsBigWhite(x.P.Shape) && x.P.C < x.N.O && x.N.C < x.P.C; }},
    {20, [](const TTwoBars& x) { return x.P.White() && IsBigBlack(x.N.Shape) && x.N.O >= x.P.H && x.N.C <= x.P.L; }},
};

// ---- three-bar patterns: A, X, Y, Z the four bars ending at the bar

struct TThreeBars {
  const TCandle &A, &X, &Y, &Z;
  const TSignedDivisor& Body;
  // |Z.C - X.O| in percent of the average body: the move over the three
  // bars, which two rules read once their candles match.
  int M() const { return BodyPercentBy(Z.C - X.O, Body); }
};

bool StarOrSmall(int AShape) { return IsStarLike(AShape) || AShape == 6 || AShape == 12 || AShape == 22; }
bool ShapeIn(int AShape, int ALow, int AHigh) { return ALow <= AShape && AShape <= AHigh; }

using TPattern3Rule = int (*)(const TThreeBars&);
// In the order they are tried; each answers its code or 0.
constexpr TPattern3Rule Pattern3Rules[] = {
    [](const TThreeBars& x) {
      return IsBigBlack(x.X.Shape) && StarOrSmall(x.Y.Shape) && IsBigWhite(x.Z.Shape) && x.X.L > x.Y.H && x.Y.H < x.Z.L
                 ? 1
                 : 0;
    },
    [](const TThreeBars& x) {
      return IsBigWhite(x.A.Shape) && IsBigWhite(x.X.Shape) && IsBigWhite(x.Y.Shape) && IsBigWhite(x.Z.Shape) &&
                     x.X.O > x.A.C && x.Y.O > x.X.C && x.Z.O > x.Y.C
                 ? 8
                 : 0;
    },
    [](const TThreeBars& x) {
      if (!(x.X.White() && x.Y.White() && x.Z.White() && x.X.O < x.Y.O && x.Y.O < x.Z.O && x.X.C < x.Y.C &&
            x.Y.C <= x.Z.C))
        return 0;
      if (ShapeIn(x.Z.Shape, 19, 26) || x.Y.H >= x.Z.H) return 13;
      if (x.Z.Shape == 12) return 12;
      const int m = x.M();
      return m <= 100 ? 9 : m > 600 ? 11 : 10;
    },
    [](const TThreeBars& x) {
      return IsBigBlack(x.A.Shape) && IsBigBlack(x.X.Shape) && IsBigBlack(x.Y.Shape) && IsBigBlack(x.Z.Shape) &&
                     x.X.O < x.A.C && x.Y.O < x.X.C && x.Z.O < x.Y.C
                 ? 7
                 : 0;
    },
    [](const TThreeBars& x) {
      if (!(x.X.Black() && x.Y.Black() && x.Z.Black() && x.X.O > x.Y.O && x.Y.O > x.Z.O && x.X.C > x.Y.C &&
            x.Y.C >= x.Z.C))
        return 0;
      if (ShapeIn(x.Z.Shape, 1, 8) || x.Z.L >= x.Y.L) return 2;
      if (x.Z.Shape == 15) return 3;
      const int m = x.M();
      return m <= 100 ? 6 : m > 600 ? 4 : 5;
    },
    [](const TThreeBars& x) {
      return IsBigWhite(x.X.Shape) && IsStarLike(x.Y.Shape) && IsStarLike(x.Z.Shape) && x.Y.L > x.X.H && x.Z.L > x.X.H
                 ? 14
                 : 0;
    },
    [](const TThreeBars& x) {
      return IsBigWhite(x.X.Shape) && StarOrSmall(x.Y.Shape) && IsBigBlack(x.Z.Shape) && x.Y.L > x.X.H && x.Y.L > x.Z.H
                 ? 15
                 : 0;
    },
};

// The patterns over candles already measured: the bar's step measures each
// of its last four candles once for its shape and both patterns. The rules
// are tried in their order, each a constant of the table, so that each is
// inlined here (the candles' colours and shapes then read once, not once a
// rule through a call).
template <size_t... R>
int Pattern2Of(const TTwoBars& X, std::index_sequence<R...>) {
  int code = 0;
  (void)((Pattern2Rules[R].Holds(X) ? (code = Pattern2Rules[R].Code, true) : false) || ...);
  return code;
}
int Pattern2Of(const TTwoBars& X) { return Pattern2Of(X, std::make_index_sequence<std::size(Pattern2Rules)>{}); }
template <size_t... R>
int Pattern3Of(const TThreeBars& X, std::index_sequence<R...>) {
  int code = 0;
  (void)(((code = Pattern3Rules[R](X)) != 0) || ...);
  return code;
}
int Pattern3Of(const TThreeBars& X) { return Pattern3Of(X, std::make_index_sequence<std::size(Pattern3Rules)>{}); }

bool AllPriced(const TIndicatorContext& C, int AFirst, int ALast) {
  if (AFirst < 0) return false;
  for (int i = AFirst; i <= ALast; ++i)
    if (!C.Priced(i)) return false;
  return true;
}
// How many of the bars I, I - 1, .. down to I - AMost + 1 are priced one
// after another from I.
int PricedRun(const TIndicatorContext& C, int I, int AMost) {
  int n = 0;
  while (n < AMost && I - n >= 0 && C.Priced(I - n)) ++n;
  return n;
}

// (AClose - the middle of the range) x 100 / the average body, divided by
// ADiv: money's quotients (MoneyQuot), the first by the body's reciprocal,
// the second by the constant ADiv of each call.
[[gnu::always_inline]] inline Currency ClosePosition(Currency AClose, Currency AHigh, Currency ALow,
                                                     const TSignedDivisor& ABody, int ADiv) {
  if (ABody.Ave.Raw() == 0) return Currency();
  const Currency mid = Halved(AHigh + ALow);
  const Currency a = Hundredfold(AClose - mid);
  int64_t n = 0;
  const Currency pos =
      !__builtin_mul_overflow(a.Raw(), Currency::Scale, &n) ? Currency::FromRaw(ABody.Quot(n)) : a / ABody.Ave;
  return ADiv == 1 ? pos : MoneyQuot(pos, Currency(ADiv));
}

// A shadow in percent of the close: four decimals of the ratio (Div4: 0
// for a close of 0), times 100; the bar's two shadows share the close's
// reciprocal (ABy, of the close AClose).
Currency ShadowPercent(Currency AShadow, Currency AClose, const TSignedDivisor& ABy) {
  if (AClose.Raw() == 0) return Currency();
  int64_t n = 0;
  const Currency ratio =
      !__builtin_mul_overflow(AShadow.Raw(), Currency::Scale, &n) ? Currency::FromRaw(ABy.Quot(n)) : AShadow / AClose;
  return Hundredfold(ratio);
}

}  // namespace

int BodyPercent(Currency A, Currency AveBody) { return BodyPercentBy(A, TSignedDivisor(AveBody)); }

TCandleMeasure MeasureCandle(Currency O, Currency H, Currency L, Currency C, Currency AveBody) {
  return MeasureBy(O, H, L, C, TSignedDivisor(AveBody));
}

int CandleShape(const TCandleMeasure& M) {
  for (const TShapeRow& row : ShapeRows) {
    if (M.B < row.BLow || M.B > row.BHigh) continue;
    for (const TShapeRule& r : row.Rules)
      if (ShapeTestHolds(r.Test, M)) return r.Shape;
  }
  return 0;  // a body of 100 average bodies or more
}

int CandleShape(Currency O, Currency H, Currency L, Currency C, Currency AveBody) {
  return CandleShape(MeasureCandle(O, H, L, C, AveBody));
}

bool IsBigWhite(int AShape) { return AShape == 4 || AShape == 9 || AShape == 10 || AShape == 26; }
bool IsBigBlack(int AShape) { return AShape == 1 || AShape == 17 || AShape == 18 || AShape == 23; }
bool IsStarLike(int AShape) {
  switch (AShape) {
    case 3:
    case 7:
    case 8:
    case 13:
    case 14:
    case 15:
    case 19:
    case 20:
    case 21:
      return true;
    default:
      return false;
  }
}

int CandlePattern2(const TIndicatorContext& C, int I) {
  if (!AllPriced(C, I - 2, I)) return 0;
  const TSignedDivisor body(C.Stats.AveBody);
  const TCandle pre = CandleOf(C.Bar(I - 2), body), p = CandleOf(C.Bar(I - 1), body), n = CandleOf(C.Bar(I), body);
  return Pattern2Of({pre, p, n, body});
}

int CandlePattern3(const TIndicatorContext& C, int I) {
  if (!AllPriced(C, I - 4, I)) return 0;
  const TSignedDivisor body(C.Stats.AveBody);
  const TCandle a = CandleOf(C.Bar(I - 3), body), x = CandleOf(C.Bar(I - 2), body), y = CandleOf(C.Bar(I - 1), body),
                z = CandleOf(C.Bar(I), body);
  return Pattern3Of({a, x, y, z, body});
}

void CandleShapeBar(TIndicatorContext& C, int I, const TData&, bool) {
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  TCandleCache& cache = C.Pass.State<TCandleCache>();
  const TWindowSums& w = C.Pass.State<TWindowSums>();
  const TSignedDivisor& body = cache.Follow(C.Stats.AveBody, w.On ? w.Opening : 0);
  // The cache's four slots hold bars I - 3 .. I at once: the references
  // stay valid through the step.
  const TCandle& cur = cache.Of(b, I);
  bX.CanShape = cur.Shape;
  bX.CanPos1 = ClosePosition(b.Ed, b.Hi, b.Lo, body, 1);

  // The patterns as CandlePattern2 and CandlePattern3 find them.
  bX.CanPat2 = 0;
  bX.CanPos2 = Currency();
  bX.CanPat3 = 0;
  bX.CanPos3 = Currency();
  // The two-bar patterns need bars I - 2 .. I priced, the three-bar ones
  // I - 4 .. I.
  const int priced = PricedRun(C, I, 5);
  if (priced >= 3) {
    const TData& p = C.Bar(I - 1);
    const TCandle &c1 = cache.Of(p, I - 1), &c2 = cache.Of(C.Bar(I - 2), I - 2);
    bX.CanPat2 = Pattern2Of({c2, c1, cur, body});
    bX.CanPos2 = ClosePosition(b.Ed, std::max(p.Hi, b.Hi), std::min(p.Lo, b.Lo), body, 2);
    if (priced == 5) {
      bX.CanPat3 = Pattern3Of({cache.Of(C.Bar(I - 3), I - 3), c2, c1, cur, body});
      const TData& xb = C.Bar(I - 2);
      bX.CanPos3 = ClosePosition(b.Ed, std::max({xb.Hi, p.Hi, b.Hi}), std::min({xb.Lo, p.Lo, b.Lo}), body, 3);
    }
  }

  const TSignedDivisor close(b.Ed);
  const Currency lower = ShadowPercent(std::min(b.St, b.Ed) - b.Lo, b.Ed, close);
  const Currency upper = ShadowPercent(b.Hi - std::max(b.St, b.Ed), b.Ed, close);
  bX.HigeMax = upper <= lower ? -lower : upper;
}

void CandleRunsBar(TIndicatorContext& C, int I, const TData&, bool) {
  const TChartParam& p = C.P();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  // Gaps: up when the bar's low clears the high before, down when its high
  // stays under the low before; at most ten bars, never before bar 1.
  bX.MadoCnt = 0;
  if (I > C.CalcStart + p.Mado1) {
    int dir = 0;
    for (int k = I; k >= std::max(I - 9, 1); --k) {
      const TData& cur = C.Bar(k);
      const TData& before = C.Bar(k - 1);
      const int gap = before.Hi < cur.Lo ? 1 : cur.Hi < before.Lo ? -1 : 0;
      if (gap == 0 || (dir != 0 && gap != dir)) break;
      dir = gap;
      bX.MadoCnt += gap;
    }
  }
  // Candles of one colour; a doji ends the run.
  bX.HeiCnt = 0;
  if (I > C.CalcStart + p.Hei1) {
    int dir = 0;
    for (int k = I; k >= std::max(I - 9, 0); --k) {
      const TData& cur = C.Bar(k);
      const int colour = cur.St < cur.Ed ? 1 : cur.Ed < cur.St ? -1 : 0;
      if (colour == 0 || (dir != 0 && colour != dir)) break;
      dir = colour;
      bX.HeiCnt += colour;
    }
  }
}
