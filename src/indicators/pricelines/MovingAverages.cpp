#include "indicators/pricelines/MovingAverages.h"

#include <algorithm>
#include <array>

#include "datastore/chartshared/BarMath.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "indicators/pricelines/PriceSlope.h"

namespace {

// One main average: its parameter keys and its bar fields.
struct TMainAve {
  uint8_t TChartParam::*Md;
  int TChartParam::*Ave;
  int TChartParam::*AveD;
  int TChartParam::*AveS;
  Currency TDataIdx::*U;
  Currency TDataIdx::*Av;
  Currency TDataIdx::*E1;
  Currency TDataIdx::*E2;
  Currency TDataIdx::*E3;
  Currency TDataIdx::*H;
  Currency TDataIdx::*L;
  Currency TDataIdx::*S;
  Currency TDataIdx::*B;
  int TDataIdx::*Cnt;
};

constexpr std::array<TMainAve, 3> MainAves{{
    {&TChartParam::Av1Md, &TChartParam::Ave1, &TChartParam::Ave1D, &TChartParam::Ave1S, &TDataIdx::Av1U, &TDataIdx::Av1,
     &TDataIdx::Av1E1, &TDataIdx::Av1E2, &TDataIdx::Av1E3, &TDataIdx::Av1H, &TDataIdx::Av1L, &TDataIdx::Av1S, &TDataIdx::Av1B,
     &TDataIdx::Av1Cnt},
    {&TChartParam::Av2Md, &TChartParam::Ave2, &TChartParam::Ave2D, &TChartParam::Ave2S, &TDataIdx::Av2U, &TDataIdx::Av2,
     &TDataIdx::Av2E1, &TDataIdx::Av2E2, &TDataIdx::Av2E3, &TDataIdx::Av2H, &TDataIdx::Av2L, &TDataIdx::Av2S, &TDataIdx::Av2B,
     &TDataIdx::Av2Cnt},
    {&TChartParam::Av3Md, &TChartParam::Ave3, &TChartParam::Ave3D, &TChartParam::Ave3S, &TDataIdx::Av3U, &TDataIdx::Av3,
     &TDataIdx::Av3E1, &TDataIdx::Av3E2, &TDataIdx::Av3E3, &TDataIdx::Av3H, &TDataIdx::Av3L, &TDataIdx::Av3S, &TDataIdx::Av3B,
     &TDataIdx::Av3Cnt},
}};

// One line of the perfect-order triple.
struct TOrderLine {
  int TChartParam::*Ave;
  int TChartParam::*AveD;
  int TChartParam::*Kind;
  Currency TDataIdx::*Av;
};

constexpr std::array<TOrderLine, 3> OrderLines{{
    {&TChartParam::AveZ1, &TChartParam::AveZ1D, &TChartParam::AveZ1G, &TDataIdx::AvZ1},
    {&TChartParam::AveZ2, &TChartParam::AveZ2D, &TChartParam::AveZ2G, &TDataIdx::AvZ2},
    {&TChartParam::AveZ3, &TChartParam::AveZ3D, &TChartParam::AveZ3G, &TDataIdx::AvZ3},
}};

// One of the averages A, B, C: shown by either of two items.
struct TLongAve {
  TChtItem Item;
  TChtItem ItemB;
  int TChartParam::*Ave;
  int TChartParam::*AveD;
  int TChartParam::*Kind;
  int TChartParam::*AveS;
  Currency TDataIdx::*Av;
};

constexpr std::array<TLongAve, 3> LongAves{{
    {chiAvA, chiAvAB, &TChartParam::AveA, &TChartParam::AveAD, &TChartParam::AveAD1, &TChartParam::AveAS, &TDataIdx::AvA},
    {chiAvB, chiAvBB, &TChartParam::AveB, &TChartParam::AveBD, &TChartParam::AveBD1, &TChartParam::AveBS, &TDataIdx::AvB},
    {chiAvC, chiAvCB, &TChartParam::AveC, &TChartParam::AveCD, &TChartParam::AveCD1, &TChartParam::AveCS, &TDataIdx::AvC},
}};

// The values of a source code at the bar and at the bar before (the seed of
// a chain), read once a bar for all the lines on that code: most lines of a
// set share the close, and each read otherwise costs two bounds checks and a
// call. A code's values do not change while the bar's averages are made (the
// averages write none of the fields a code reads). An invalid code is read
// afresh at every ask, so that each ask still reports it.
class TSources {
 public:
  // The closes are read at the start: nearly every line of a set is on them.
  TSources(const TIndicatorContext& C, int I)
      : C_(C), I_(I), X_{0, AveValue(C, I, 0, 0)}, Seed_{0, AveValue(C, I - 1, 0, 0)} {}
  Currency X(int D) { return Read(X_, D, I_); }
  Currency Seed(int D) { return Read(Seed_, D, I_ - 1); }

 private:
  // The code last read and its value (a valid code always).
  struct TKept {
    int D = 0;
    Currency V;
  };
  [[gnu::always_inline]] Currency Read(TKept& K, int D, int J) {
    if (K.D == D) [[likely]]
      return K.V;
    return ReadAnew(K, D, J);
  }
  [[gnu::noinline]] Currency ReadAnew(TKept& K, int D, int J) {
    const Currency v = AveValue(C_, J, D, 0);
    if (IsValidAveDsp(D)) K = {D, v};
    return v;
  }
  const TIndicatorContext& C_;
  int I_;
  TKept X_, Seed_;
};

// A line of a simple (0), exponential (1) or running (2) average of source
// code D over N bars, as the run's parameters set it.
struct TPlainLine {
  int N = 0, Kind = 0, D = 0;
  TEmaOf Ema;
  TPlainLine() = default;
  TPlainLine(int AN, int AKind, int AD) : N(AN), Kind(AKind), D(AD), Ema(AN) {}
};

// Line L's average ending at bar I; Prev is the line's previous value.
// False for a kind other than the three: nothing is written then.
[[gnu::always_inline]] inline bool PlainAverage(const TIndicatorContext& C, const TPlainLine& L, int I, Currency Prev,
                                                TSources& Src, Currency& Out) {
  const Currency x = Src.X(L.D);
  const Currency seed = Src.Seed(L.D);
  switch (L.Kind) {
    case 0:
      Out = AveSimple(C, L.N, I, L.D, 0);
      return true;
    case 1:
      Out = L.Ema(x, seed, Prev);
      return true;
    case 2:
      Out = CalcSmma(L.N, x, seed, Prev);
      return true;
    default:
      return false;
  }
}

// What the lines of a run take from its parameters and items at every bar,
// worked out at its first bar with a bar before it (the parameters and the
// items hold for the run): the exponential factors, and which lines are on.
struct TMovingRun {
  bool Ready = false;
  std::array<TEmaOf, 3> Main;
  // The main averages' settings: length, source, kind and shift; Writes
  // when the kind writes the average (kinds above 5 do not, nor the
  // volume-weighted kind of average 1 on bars without volume).
  struct TMainPlan {
    int N = 0, D = 0, Kind = 0, Shift = 0;
    bool Writes = false;
  };
  std::array<TMainPlan, 3> MainPlan;
  // The perfect-order lines (on from a length of 1) and whether the order's
  // state is kept (the third line is on).
  std::array<TPlainLine, 3> Order;
  bool OrderState = false;
  // The averages A, B and C, each on when an item shows it and its length
  // is 1 or more.
  std::array<TPlainLine, 3> Long;
  std::array<bool, 3> LongOn{};
  // The GMMA lines: shown or not, their shared kind and source, and whether
  // the source is valid (its reads report nothing) with a kind of 1 or 2, so
  // that the bar's value and seed serve every line.
  bool GmmaOn = false, GmmaShared = false;
  int GmmaKind = 0, GmmaD = 0;
  std::array<int, 12> GmmaN{};
  std::array<TEmaOf, 12> GmmaEma;
  // Every line on and exponential over the shared source (the default set):
  // then the steps need no test a line.
  bool GmmaAllEma = false;
  // The same for the order triple, and for the averages A to C placed on
  // their own bar (the default set): the source's value and seed are read
  // once for the three lines, and no line tests its kind or its place.
  bool OrderAllEma = false, LongAllEma = false;
  int OrderD = 0, LongD = 0;

  void Take(const TIndicatorContext& C) {
    const TChartParam& p = C.P();
    for (size_t k = 0; k < MainAves.size(); ++k) {
      const TMainAve& m = MainAves[k];
      Main[k] = TEmaOf(p.*m.Ave);
      const int kind = p.*m.Md;
      MainPlan[k] = {p.*m.Ave, p.*m.AveD, kind, p.*m.AveS, kind <= mmVWAP && !(kind == mmVWAP && k == 0 && !C.HasDk)};
    }
    for (size_t k = 0; k < OrderLines.size(); ++k) {
      const TOrderLine& l = OrderLines[k];
      Order[k] = TPlainLine(p.*l.Ave, p.*l.Kind, p.*l.AveD);
    }
    OrderState = p.AveZ3 >= 1;
    for (size_t k = 0; k < LongAves.size(); ++k) {
      const TLongAve& l = LongAves[k];
      Long[k] = TPlainLine(p.*l.Ave, p.*l.Kind, p.*l.AveD);
      LongOn[k] = (C.IsItem(l.Item) || C.IsItem(l.ItemB)) && p.*l.Ave >= 1;
    }
    OrderD = Order[0].D;
    OrderAllEma = AllEma(Order, OrderD);
    LongD = Long[0].D;
    LongAllEma = AllEma(Long, LongD) && LongOn[0] && LongOn[1] && LongOn[2] &&
                 std::all_of(LongAves.begin(), LongAves.end(), [&p](const TLongAve& l) { return p.*l.AveS == 0; });
    GmmaOn = C.IsItem(chiGMMA);
    GmmaKind = p.GmmaD2;
    GmmaD = p.GmmaD1;
    GmmaShared = (GmmaD == 0 || IsValidAveDsp(GmmaD)) && (GmmaKind == 1 || GmmaKind == 2);
    GmmaAllEma = GmmaShared && GmmaKind == 1;
    for (size_t k = 0; k < GmmaN.size(); ++k) {
      GmmaN[k] = p.Gmma[k];
      GmmaEma[k] = TEmaOf(p.Gmma[k]);
      GmmaAllEma = GmmaAllEma && GmmaN[k] >= 1;
    }
    Ready = true;
  }

 private:
  // Whether the lines are all on and exponential over source D, a valid
  // code (whose reads report nothing).
  static bool AllEma(const std::array<TPlainLine, 3>& Lines, int D) {
    return (D == 0 || IsValidAveDsp(D)) && std::all_of(Lines.begin(), Lines.end(), [D](const TPlainLine& l) {
             return l.N >= 1 && l.Kind == 1 && l.D == D;
           });
  }
};

// The run's plan and the two rings of each volume-weighted main average,
// for one run.
struct TMovingAveragesState {
  TMovingRun Run;
  std::array<TIndicatorRing, 3> PriceVol;
  std::array<TIndicatorRing, 3> Vol;
};

// One per main average, so that its fields are fixed offsets rather than
// member pointers read from the table at every use. BarX and PrevX are the
// blocks of bar I and of Prev, BeforeX the block of bar I - 1 for an
// average placed on bar I (taken once for all the lines so placed).
template <int n>
void MainAverage(TIndicatorContext& C, const TRunBars& B, int I, const TData& Prev, TDataIdx& BarX,
                 const TDataIdx& PrevX, TDataIdx& BeforeX, TMovingAveragesState& St, TSources& Src) {
  constexpr const TMainAve& m = MainAves[size_t(n)];
  const TMovingRun::TMainPlan& plan = St.Run.MainPlan[size_t(n)];
  const int N = plan.N;
  const int D = plan.D;
  const int kind = plan.Kind;
  // Unshifted, the average lands on bar I, which is in the data past bar 0.
  int j = I;
  if (plan.Shift != 0 && !ShiftPair(B.High, I, plan.Shift, j)) return;
  TData& bar = B[I];
  const Currency x = BarX.*m.U;
  const Currency xPrev = Src.Seed(D);

  const TEmaOf& ema = St.Run.Main[size_t(n)];
  // With every value the chain takes in range (its own values then stay in
  // it), as prices and their averages are, the steps need no test.
  const Currency p1 = PrevX.*m.E1, p2 = PrevX.*m.E2, p3 = PrevX.*m.E3;
  Currency e1, e2, e3;
  if (!ema.Off() && IndicatorPrimitivesDetail::EmaAllInRange(x, xPrev, p1, p2, p3)) [[likely]] {
    e1 = ema.Plain(x, xPrev, p1);
    e2 = ema.Plain(e1, p1, p2);
    e3 = ema.Plain(e2, p2, p3);
  } else {
    e1 = ema(x, xPrev, p1);
    e2 = ema(e1, p1, p2);
    e3 = ema(e2, p2, p3);
  }
  BarX.*m.E1 = e1;
  BarX.*m.E2 = e2;
  BarX.*m.E3 = e3;

  // Main average 1 leaves the volume-weighted kind out altogether when the
  // bars carry no volume; kinds above 5 write nothing.
  if (!plan.Writes) return;
  const bool here = plan.Shift == 0;
  TData& to = here ? bar : B[j];
  TDataIdx& toX = here ? BarX : to.X();
  const TDataIdx& beforeX = here ? BeforeX : B[j - 1].X();
  Currency a;
  switch (kind) {
    case mmSMA:
      a = AveSimple(C, N, I, D, 0);
      break;
    case mmEMA:
      a = e1;
      break;
    case mmDEMA:
      a = e1 * 2 - e2;
      break;
    case mmTEMA:
      a = e1 * 3 - e2 * 3 + e3;
      break;
    case mmRMA:
      a = CalcSmma(N, x, xPrev, beforeX.*m.Av);
      break;
    case mmVWAP: {
      Currency pv, v;
      const bool fullPv = St.PriceVol[size_t(n)].Sum(N, GetWeightPrice(C, I) * bar.Dk, pv);
      const bool fullV = St.Vol[size_t(n)].Sum(N, bar.Dk, v);
      a = fullPv && fullV && v.Raw() != 0 ? pv / v : Currency();
      break;
    }
  }
  toX.*m.Av = a;

  // The band of the average's own kind over the highs and the lows.
  if (kind == mmSMA) {
    toX.*m.H = AveSimple(C, N, I, psHigh, 0);
    toX.*m.L = AveSimple(C, N, I, psLow, 0);
  } else if (kind == mmRMA) {
    toX.*m.H = CalcSmma(N, bar.Hi, Prev.Hi, beforeX.*m.H);
    toX.*m.L = CalcSmma(N, bar.Lo, Prev.Lo, beforeX.*m.L);
  } else {
    const Currency h = beforeX.*m.H, l = beforeX.*m.L;
    if (!ema.Off() && IndicatorPrimitivesDetail::EmaAllInRange(bar.Hi, Prev.Hi, h, bar.Lo, Prev.Lo, l)) [[likely]] {
      toX.*m.H = ema.Plain(bar.Hi, Prev.Hi, h);
      toX.*m.L = ema.Plain(bar.Lo, Prev.Lo, l);
    } else {
      toX.*m.H = ema(bar.Hi, Prev.Hi, h);
      toX.*m.L = ema(bar.Lo, Prev.Lo, l);
    }
  }

  const Currency a1 = beforeX.*m.Av;
  if (j >= I) {
    toX.*m.S = PriceSlope(a1, a);
    // A bar ahead of the prices has no close: it reads -100.
    toX.*m.B = UpDownRate(to.Ed, a);
  }

  // A flat bar continues the current direction.
  const int c1 = beforeX.*m.Cnt;
  int& c = toX.*m.Cnt;
  if (c1 >= 0 && a1 <= a)
    c = c1 + 1;
  else if (a1 < a)
    c = 1;
  else if (c1 < 1 && a <= a1)
    c = c1 - 1;
  else if (a < a1)
    c = -1;
}

// 1..6 from the order of the three lines; 0 for the two combinations that
// cannot happen.
int OrderState(const TDataIdx& barX) {
  const bool a = barX.AvZ2 <= barX.AvZ1;
  const bool b = barX.AvZ3 <= barX.AvZ1;
  const bool c = barX.AvZ3 <= barX.AvZ2;
  if (a && b && c) return 1;
  if (!a && b && c) return 2;
  if (!a && !b && c) return 3;
  if (!a && !b && !c) return 4;
  if (a && !b && !c) return 5;
  if (a && b && !c) return 6;
  return 0;
}

// One per line of the order triple and of the averages A to C, as for the
// main averages: the line's fields are fixed offsets.
template <size_t k>
[[gnu::always_inline]] inline void OrderLine(const TIndicatorContext& C, const TMovingRun& R, int I, TDataIdx& barX,
                                             const TDataIdx& PrevX, TSources& Src) {
  constexpr Currency TDataIdx::*av = OrderLines[k].Av;
  const TPlainLine& l = R.Order[k];
  if (l.N < 1) return;
  Currency v;
  if (PlainAverage(C, l, I, PrevX.*av, Src, v)) barX.*av = v;
}

template <size_t k>
[[gnu::always_inline]] inline void LongAverage(const TIndicatorContext& C, const TMovingRun& R, const TRunBars& B,
                                               int I, TSources& Src) {
  constexpr const TLongAve& l = LongAves[k];
  int j = 0;
  if (!R.LongOn[k] || !ShiftPair(B.High, I, C.P().*l.AveS, j)) return;
  Currency v;
  if (PlainAverage(C, R.Long[k], I, B[j - 1].X().*l.Av, Src, v)) B[j].X().*l.Av = v;
}

// Three exponential lines of one source value X, written to fields F0..F2
// of To from the same fields of From (the bar before): by the step without
// overflow tests where X allows it (the lines' own values are checked at
// each step).
template <Currency TDataIdx::*F0, Currency TDataIdx::*F1, Currency TDataIdx::*F2>
[[gnu::always_inline]] inline void EmaTriple(const std::array<TPlainLine, 3>& L, Currency X, Currency Seed,
                                             TDataIdx& To, const TDataIdx& From) {
  if (IndicatorPrimitivesDetail::EmaInRange(X)) [[likely]] {
    To.*F0 = L[0].Ema.OnInRange(X, Seed, From.*F0);
    To.*F1 = L[1].Ema.OnInRange(X, Seed, From.*F1);
    To.*F2 = L[2].Ema.OnInRange(X, Seed, From.*F2);
  } else {
    To.*F0 = L[0].Ema.On(X, Seed, From.*F0);
    To.*F1 = L[1].Ema.On(X, Seed, From.*F1);
    To.*F2 = L[2].Ema.On(X, Seed, From.*F2);
  }
}

void PerfectOrder(const TIndicatorContext& C, const TMovingRun& R, int I, TDataIdx& barX, const TDataIdx& PrevX,
                  TSources& Src) {
  if (R.OrderAllEma) {
    EmaTriple<&TDataIdx::AvZ1, &TDataIdx::AvZ2, &TDataIdx::AvZ3>(R.Order, Src.X(R.OrderD), Src.Seed(R.OrderD), barX,
                                                                 PrevX);
  } else {
    OrderLine<0>(C, R, I, barX, PrevX, Src);
    OrderLine<1>(C, R, I, barX, PrevX, Src);
    OrderLine<2>(C, R, I, barX, PrevX, Src);
  }
  if (!R.OrderState) return;
  if (const int s = OrderState(barX)) barX.AvZB = s;
  barX.AvZCnt = barX.AvZB != PrevX.AvZB ? 1 : PrevX.AvZCnt + 1;
}

// BarX and BeforeX are the blocks of bar I and of bar I - 1.
void LongAverages(const TIndicatorContext& C, const TMovingRun& R, const TRunBars& B, int I, TDataIdx& BarX,
                  const TDataIdx& BeforeX, TSources& Src) {
  if (R.LongAllEma) {
    // Placed on bar I.
    EmaTriple<&TDataIdx::AvA, &TDataIdx::AvB, &TDataIdx::AvC>(R.Long, Src.X(R.LongD), Src.Seed(R.LongD), BarX, BeforeX);
    return;
  }
  LongAverage<0>(C, R, B, I, Src);
  LongAverage<1>(C, R, B, I, Src);
  LongAverage<2>(C, R, B, I, Src);
}

void Gmma(const TIndicatorContext& C, const TMovingRun& R, int I, TDataIdx& barX, const TDataIdx& prevX,
          TSources& Src) {
  if (!R.GmmaOn) return;
  // The twelve lines share their source and their kind: with a valid source
  // (whose reads report nothing; the close nearly always) the bar's value
  // and its seed are read once and the kind chosen once, not per line; the
  // lines are the same steps.
  if (R.GmmaShared) {
    const Currency x = Src.X(R.GmmaD);
    const Currency seed = Src.Seed(R.GmmaD);
    if (R.GmmaAllEma && IndicatorPrimitivesDetail::EmaInRange(x)) [[likely]] {
      // Unrolled: each line's factors and fields are then fixed offsets.
#pragma clang loop unroll(full)
      for (size_t k = 0; k < barX.Gmma.size(); ++k) barX.Gmma[k] = R.GmmaEma[k].OnInRange(x, seed, prevX.Gmma[k]);
    } else if (R.GmmaAllEma) {
      for (size_t k = 0; k < barX.Gmma.size(); ++k) barX.Gmma[k] = R.GmmaEma[k].On(x, seed, prevX.Gmma[k]);
    } else if (R.GmmaKind == 1) {
      for (size_t k = 0; k < barX.Gmma.size(); ++k)
        if (R.GmmaN[k] >= 1) barX.Gmma[k] = R.GmmaEma[k](x, seed, prevX.Gmma[k]);
    } else {
      for (size_t k = 0; k < barX.Gmma.size(); ++k)
        if (const int N = R.GmmaN[k]; N >= 1) barX.Gmma[k] = CalcSmma(N, x, seed, prevX.Gmma[k]);
    }
    return;
  }
  for (size_t k = 0; k < barX.Gmma.size(); ++k) {
    const int N = R.GmmaN[k];
    if (N < 1) continue;
    Currency v;
    if (PlainAverage(C, TPlainLine(N, R.GmmaKind, R.GmmaD), I, prevX.Gmma[k], Src, v)) barX.Gmma[k] = v;
  }
}

}  // namespace

void MovingAveragesBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TRunBars bars(C);
  TData& bar = bars[I];
  if (bar.Ed <= 0) return;
  const TChartParam& p = C.P();
  TSources src(C, I);
  // The bar's block, taken once for every line of the bar (no line makes
  // or drops a block of bar I).
  TDataIdx& barX = bar.X();
  for (const TMainAve& m : MainAves) barX.*m.U = src.X(p.*m.AveD);
  // The bar after an unpriced one (and bar 0) starts every chain afresh.
  if (!PrevOk) return;
  const TDataIdx& prevX = Prev.X();
  TMovingAveragesState& st = C.Pass.State<TMovingAveragesState>();
  if (!st.Run.Ready) [[unlikely]]
    st.Run.Take(C);
  // Bar I - 1 in place (Prev may be a copy of it): the lines placed on bar
  // I take their previous values from it, as the shifted ones from the bar
  // before theirs.
  TDataIdx& beforeX = bars[I - 1].X();
  MainAverage<0>(C, bars, I, Prev, barX, prevX, beforeX, st, src);
  MainAverage<1>(C, bars, I, Prev, barX, prevX, beforeX, st, src);
  MainAverage<2>(C, bars, I, Prev, barX, prevX, beforeX, st, src);
  PerfectOrder(C, st.Run, I, barX, prevX, src);
  LongAverages(C, st.Run, bars, I, barX, beforeX, src);
  Gmma(C, st.Run, I, barX, prevX, src);
}
