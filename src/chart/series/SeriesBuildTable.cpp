// The item rows of the series construction, in set-up order.

#include "chart/series/SeriesBuildTable.h"

#include "chart/ChartA.h"
#include "platform/CodeSize.h"

namespace {

using F = TChartSeriesFields;
using P = TChartParam;
using K = TSlotKind;

// Makes a line slot for a series held in a field of its own. The field is named by member pointer,
// so the slot refers to no chart and one static table can serve several. Kind stays at its default
// here and in the next overload; the point and bar makers set it.
TSeriesSlot L(TChartSeries* F::*AField, int APen) { return {.Single = AField, .Pen = APen}; }
// Makes a line slot for one element of a series array. AIndex is the element, not a position in
// the row: chiAv4 lists 2 before 1. AAlt is a second pen for rows that have a Swap test; -1 means
// none was given, as for element 3 of chiBoB, whose only pen is 218.
TSeriesSlot L(TSeriesArray F::*AField, int AIndex, int APen, int AAlt = -1) {
  // Designated initializers must follow the order in which the struct declares its members; those
  // not named, such as Single and Test, take their defaults.
  return {.Array = AField, .Index = AIndex, .Pen = APen, .AltPen = AAlt};
}
TSeriesSlot Pt(TSeriesArray F::*AField, int AIndex, int APen) {
  return {.Array = AField, .Index = AIndex, .Kind = K::Points, .Pen = APen};
}
// Makes a bar slot. Rows leave the width at 0 except chiAvKB, which gives 80 for both of its bars.
TSeriesSlot B(TSeriesArray F::*AField, int AIndex, int APen, int AWidth = 0) {
  return {.Array = AField, .Index = AIndex, .Kind = K::Bars, .Pen = APen, .BarWidth = AWidth};
}
// Makes a light bar slot with the width fixed at 100, so a row cannot choose another. The
// chiTrade, chiSmTr and chiSim rows use it, each for a pair of bars beside their lines.
TSeriesSlot LB(TSeriesArray F::*AField, int AIndex, int APen) {
  return {.Array = AField, .Index = AIndex, .Kind = K::LightBars, .Pen = APen, .BarWidth = 100};
}
// Ties the slot to one item, in rows that list several or that hold a line for an item outside
// their list: the chiAv1 row carries a chiAv1U line although chiAv1U is not among its Items. S is
// taken by value and handed back, so these calls nest.
TSeriesSlot With(TSeriesSlot S, TChtItem AItem) {
  S.Item = AItem;
  return S;
}
// Gives the slot a test of its own beside the row's. There is one Test member, so a second If
// around the same slot replaces the first test instead of adding to it. Combined conditions belong
// in one function, as in the chiSto1 row, whose lambdas accept either an item or a parameter.
TSeriesSlot If(TSeriesSlot S, TRowTest ATest) {
  S.Test = ATest;
  return S;
}
// Sets the flag and leaves pen, kind and test alone. In the chiSim row it wraps two lines and both
// light bars, but not the first line, which has a test on SimD1 instead.
TSeriesSlot Solid(TSeriesSlot S) {
  S.SolidLine = true;
  return S;
}

// Makes a plain function from a parameter member named at compile time, so it can sit in a static
// table without capturing anything. The parameter is read when the test runs, not when the table
// is built, so a later change of settings is seen. 0 and negative values fail, 1 passes.
template <auto M>
bool Ge1(const TChartA& C) {
  return C.GetParam().*M >= 1;
}
// Negative values pass too, which sets it apart from Ge1. The rows use it for Swap alone; chiHLk
// and chiRSIBB swap from 3 upwards instead and so bring their own lambdas.
template <auto M>
bool Ne0(const TChartA& C) {
  return C.GetParam().*M != 0;
}
// Passes for exactly 1, so a setting of 2 fails here although it would pass Ge1. It guards
// additional bars, such as the third one of chiMACD and chiMACB.
template <auto M>
bool Is1(const TChartA& C) {
  return C.GetParam().*M == 1;
}
// Takes the member's own truth value, for the on/off settings IchiD1 to IchiD5 and EldSzD.
template <auto M>
bool Flag(const TChartA& C) {
  return bool(C.GetParam().*M);
}
// The Gmma settings form an array, so the template argument is an index instead of a member
// pointer. Gmma() below uses 0 to 11.
template <int I>
bool GmmaOn(const TChartA& C) {
  return C.GetParam().Gmma[size_t(I)] >= 1;
}
// Picks a pen at run time, for slots that give PenOf in place of Pen. First tells the two lines of
// the chiAvGcU row apart: element 1 uses true, element 2 false. SimAvAk is read at each call, so
// the pen follows the current setting.
template <bool First>
int AvAkPen(const TChartA& C) {
  return TChartA::CrossLinePen(C.GetSimThs().SimAvAk, First);
}
// Works the same way for the chiAvDcU row, with SimAvAu as its source, so the two functions are
// not interchangeable.
template <bool First>
int AvAuPen(const TChartA& C) {
  return TChartA::CrossLinePen(C.GetSimThs().SimAvAu, First);
}
// One condition shared by chiKAMA, chiKAMAS and chiKAMAK, so the three rows switch together. Kama1
// must reach 1 and both Currency settings must be strictly above zero: 10, 2 and 0 fail on the
// last.
bool KamaOn(const TChartA& C) {
  const P& p = C.GetParam();
  return p.Kama1 >= 1 && p.KamaFs > Currency() && p.KamaSl > Currency();
}

// Builds the twelve chiGMMA lines. The row has no test, so each slot carries its own, and an entry
// of 0 fails that line without affecting the others. Elements 0 to 5 take pen 249, 6 to 11 pen
// 250. This array is filled from element 0, unlike those of the three helpers below, which start
// at 1.
std::vector<TSeriesSlot> Gmma() {
  std::vector<TSeriesSlot> v;
  auto add = [&v]<int I>() { v.push_back(If(L(&F::FLineSrGMMA, I, I < 6 ? 249 : 250), &GmmaOn<I>)); };
  // Expands to add<0>() through add<11>(). A fold over the comma operator runs left to right, so
  // the slots land in index order.
  [&]<int... I>(std::integer_sequence<int, I...>) { (add.template operator()<I>(), ...); }
  (std::make_integer_sequence<int, 12>{});
  return v;
}
// Builds elements 1 to 7, each with the pen from the mirrored position as its alternative. For
// chiSenkA, element 1 gets 290 with 291 as the alternative, element 2 gets 31 with 35, element 4
// gets 33 twice and element 7 gets 291 with 290. A caller's list must therefore run from one outer
// line to the other.
std::vector<TSeriesSlot> Seven(TSeriesArray F::*AField, std::array<int, 7> APens) {
  std::vector<TSeriesSlot> v;
  for (int i = 0; i < 7; ++i) v.push_back(L(AField, i + 1, APens[size_t(i)], APens[size_t(6 - i)]));
  return v;
}
std::vector<TSeriesSlot> FbPv() {
  std::vector<TSeriesSlot> v;
  // Gives pens 409 to 417, a different one for each of elements 1 to 9.
  for (int i = 1; i <= 9; ++i) v.push_back(L(&F::FLineSrFbPv, i, 408 + i));
  return v;
}
std::vector<TSeriesSlot> Bo4() {
  std::vector<TSeriesSlot> v;
  // Integer division groups the lines by three: i = 1 to 3 give pen 428, 4 to 6 give 429, 7 to 9
  // give 430 and 10 to 12 give 431. Without the - 1, element 3 would already take 429.
  for (int i = 1; i <= 12; ++i) v.push_back(L(&F::FLineSrBo4, i, 428 + (i - 1) / 3));
  return v;
}

// Builds the table at the first call and returns the same vector from then on. C++ makes the
// initialization of a function-local static thread-safe.
RUVELO_SMALL_CODE const std::vector<TSeriesRow>& PriceRows() {
  // Rows stand in set-up order, so a new row's place matters, and its fields must be written in
  // the order the struct declares them. An item may appear in several rows: chiAv1HL has a row
  // with two lines of its own and is listed again with chiAv1 and chiAv1E, so a search that stops
  // at the first match would miss the second. In the chiIchi row, elements 1 to 4 carry no test,
  // while 5 to 9 follow IchiD1 to IchiD5 in turn.
  static const std::vector<TSeriesRow> rows{
      {.Items = {chiAvA}, .Test = &Ge1<&P::AveA>, .Slots = {L(&F::FLineSrAvA, 157)}},
      {.Items = {chiAvB}, .Test = &Ge1<&P::AveB>, .Slots = {L(&F::FLineSrAvB, 159)}},
      {.Items = {chiAvC}, .Test = &Ge1<&P::AveC>, .Slots = {L(&F::FLineSrAvC, 161)}},
      {.Items = {chiGMMA}, .Slots = Gmma()},
      {.Items = {chiAv4}, .Test = &Ge1<&P::Ave4>, .Slots = {L(&F::FLineSrAv4, 2, 382), L(&F::FLineSrAv4, 1, 381)}},
      {.Items = {chiAv4B},
       .Test = &Ge1<&P::Ave4>,
       .Axis = chiAv4B,
       .Slots = {L(&F::FLineSrAv4B, 2, 392), L(&F::FLineSrAv4B, 1, 391)}},
      {.Items = {chiAv5},
       .Test = [](const TChartA& C) { return C.GetParam().Ave5Fs >= 1 && C.GetParam().Ave5Sl >= 1; },
       .Axis = chiAv5,
       .Format = "0.0 % ",
       .Slots = {L(&F::FLineSrAv5, 2, 384), L(&F::FLineSrAv5, 1, 383)}},
      {.Items = {chiHMA},
       .Test = [](const TChartA& C) { return std::max(C.GetParam().Hama10, C.GetParam().Hama11) >= 1; },
       .Slots = {L(&F::FLineSrHMA, 379)}},
      {.Items = {chiHMAS},
       .Test = [](const TChartA& C) { return C.GetHamaMax(false) >= 1; },
       .Axis = chiHMAS,
       .Kind = 4,
       .Slots = {L(&F::FLineSrHMAS, 308)}},
      {.Items = {chiHMAR},
       .Test = [](const TChartA& C) { return C.GetHamaMax(false) >= 1; },
       .Axis = chiHMAR,
       .Kind = -1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {L(&F::FLineSrHMAR, 309)}},
      {.Items = {chiALMA}, .Slots = {L(&F::FLineSrALMA, 226)}},
      {.Items = {chiKAMA}, .Test = &KamaOn, .Slots = {L(&F::FLineSrKAMA, 376)}},
      {.Items = {chiKAMAS}, .Test = &KamaOn, .Axis = chiKAMAS, .Kind = 4, .Slots = {L(&F::FLineSrKAMAS, 377)}},
      {.Items = {chiKAMAK}, .Test = &KamaOn, .Axis = chiKAMAK, .Kind = -1, .Slots = {L(&F::FLineSrKAMAK, 378)}},
      {.Items = {chiMoMaD},
       .Test = [](const TChartA& C) { return C.GetParam().MoMa1 >= 1 && C.GetParam().MoMa2 >= 1; },
       .Axis = chiMoMaD,
       .Kind = -1,
       .Slots = {L(&F::FLineSrMoMaD, 374)}},
      {.Items = {chiAvK},
       .Test =
           [](const TChartA& C) {
             // The smallest of the three must reach 1, so a single 0 fails the row: 5, 25 and 0
             // give 0. chiHMA above takes the largest instead, where 0 and 10 pass.
             return std::min({C.GetParam().AveK1, C.GetParam().AveK2, C.GetParam().AveK3}) >= 1;
           },
       .Slots = {L(&F::FLineSrAvK, 3, 199), L(&F::FLineSrAvK, 2, 198), L(&F::FLineSrAvK, 1, 197)}},
      {.Items = {chiAv1HL},
       .Test = &Ge1<&P::Ave1>,
       .Slots = {L(&F::FLineSrAv1HL, 1, 131), L(&F::FLineSrAv1HL, 2, 132)}},
      {.Items = {chiAv2HL},
       .Test = &Ge1<&P::Ave2>,
       .Slots = {L(&F::FLineSrAv2HL, 1, 133), L(&F::FLineSrAv2HL, 2, 134)}},
      {.Items = {chiAv3HL},
       .Test = &Ge1<&P::Ave3>,
       .Slots = {L(&F::FLineSrAv3HL, 1, 135), L(&F::FLineSrAv3HL, 2, 136)}},
      {.Items = {chiAv1, chiAv1E, chiAv1HL},
       .Test = &Ge1<&P::Ave1>,
       .Slots = {L(&F::SeriesAv1, 5), With(L(&F::FLineSrAv1U, 11), chiAv1U)}},
      {.Items = {chiAv2, chiAv2E, chiAv2HL},
       .Test = &Ge1<&P::Ave2>,
       .Slots = {L(&F::SeriesAv2, 12), With(L(&F::FLineSrAv2U, 18), chiAv2U)}},
      {.Items = {chiAv3, chiAv3E, chiAv3HL},
       .Test = &Ge1<&P::Ave3>,
       .Slots = {L(&F::SeriesAv3, 19), With(L(&F::FLineSrAv3U, 25), chiAv3U)}},
      {.Items = {chiAvGcU},
       .Slots = {{.Array = &F::FLineSrAvGcU, .Index = 1, .PenOf = &AvAkPen<true>},
                 {.Array = &F::FLineSrAvGcU, .Index = 2, .PenOf = &AvAkPen<false>}}},
      {.Items = {chiAvDcU},
       .Slots = {{.Array = &F::FLineSrAvDcU, .Index = 1, .PenOf = &AvAuPen<true>},
                 {.Array = &F::FLineSrAvDcU, .Index = 2, .PenOf = &AvAuPen<false>}}},
      {.Items = {chiAvZ}, .Slots = {L(&F::FLineSrAvZ, 3, 389), L(&F::FLineSrAvZ, 2, 388), L(&F::FLineSrAvZ, 1, 387)}},
      {.Items = {chiAvZB},
       .Axis = chiAvZB,
       .Fixed = true,
       .Min = -1,
       .Max = 6,
       .Inverted = true,
       .Slots = {L(&F::FLineSrAvZB, 390)}},
      {.Items = {chiIchi},
       .Slots = {L(&F::FLineSrIchi, 1, 0), L(&F::FLineSrIchi, 2, 1), L(&F::FLineSrIchi, 3, 2), L(&F::FLineSrIchi, 4, 3),
                 If(L(&F::FLineSrIchi, 5, 222), &Flag<&P::IchiD1>), If(L(&F::FLineSrIchi, 6, 223), &Flag<&P::IchiD2>),
                 If(L(&F::FLineSrIchi, 7, 4), &Flag<&P::IchiD3>), If(L(&F::FLineSrIchi, 8, 224), &Flag<&P::IchiD4>),
                 If(L(&F::FLineSrIchi, 9, 225), &Flag<&P::IchiD5>)}},
      {.Items = {chiIchi2},
       .Slots = {L(&F::FLineSrIchi2, 1, 173), L(&F::FLineSrIchi2, 2, 174), L(&F::FLineSrIchi2, 3, 175),
                 L(&F::FLineSrIchi2, 4, 176), L(&F::FLineSrIchi2, 5, 177)}},
      {.Items = {chiTrend}, .Slots = {L(&F::FLineSrTrend, 26)}},
      {.Items = {chiTreSk},
       .Slots = {L(&F::FLineSrTreSk, 1, 111), L(&F::FLineSrTreSk, 2, 112), L(&F::FLineSrTreSk, 3, 113),
                 L(&F::FLineSrTreSk, 4, 114), L(&F::FLineSrTreSk, 5, 115)}},
      {.Items = {chiHLk, chiHLu},
       .Swap = [](const TChartA& C) { return C.GetParam().HLBndG >= 3; },
       .Slots = {L(&F::FLineSrHL, 1, 127, 129), L(&F::FLineSrHL, 2, 128), L(&F::FLineSrHL, 3, 129, 127)}},
      {.Items = {chiKelt},
       .Slots = {L(&F::FLineSrKelt, 1, 274), L(&F::FLineSrKelt, 2, 275), L(&F::FLineSrKelt, 3, 276)}},
      // Price-pane and volume-weighted series.
      {.Items = {chiVwapU}, .NeedDk = true, .Slots = {L(&F::FLineSrVwapU, 282)}},
      {.Items = {chiVwp1}, .NeedDk = true, .Axis = chiVwp1, .Kind = 1, .Slots = {L(&F::FLineSrVwp1, 178)}},
      {.Items = {chiVwp2}, .NeedDk = true, .Axis = chiVwp2, .Kind = 1, .Slots = {L(&F::FLineSrVwp2, 375)}},
      {.Items = {chiVwp3}, .NeedDk = true, .Axis = chiVwp3, .Kind = 1, .Slots = {L(&F::FLineSrVwp3, 285)}},
      {.Items = {chiEldSz},
       .Slots = {L(&F::FLineSrEldSz, 1, 255), If(L(&F::FLineSrEldSz, 2, 256), &Flag<&P::EldSzD>),
                 L(&F::FLineSrEldSz, 3, 257)}},
      {.Items = {chiPara}, .Slots = {Pt(&F::FPointSrPara, 1, 29), Pt(&F::FPointSrPara, 2, 30)}},
      {.Items = {chiSenkA}, .Swap = &Ne0<&P::SeAGJ>, .Slots = Seven(&F::FLineSrSenkA, {290, 31, 32, 33, 34, 35, 291})},
      {.Items = {chiSenkB}, .Swap = &Ne0<&P::SeBGJ>, .Slots = Seven(&F::FLineSrSenkB, {292, 36, 37, 38, 39, 40, 293})},
      {.Items = {chiBoA}, .Swap = &Ne0<&P::BoAGJ>, .Slots = Seven(&F::FLineSrBoA, {163, 41, 42, 43, 44, 45, 164})},
      {.Items = {chiBoB},
       .Swap = &Ne0<&P::BoBGJ>,
       .Slots = {L(&F::FLineSrBoB, 1, 216, 220), L(&F::FLineSrBoB, 2, 217, 219), L(&F::FLineSrBoB, 3, 218),
                 L(&F::FLineSrBoB, 4, 219, 217), L(&F::FLineSrBoB, 5, 220, 216)}},
      {.Items = {chiBo4}, .Slots = Bo4()},
      {.Items = {chiPivo},
       .Slots = {L(&F::FLineSrPivo, 1, 253), L(&F::FLineSrPivo, 2, 47), L(&F::FLineSrPivo, 3, 48),
                 L(&F::FLineSrPivo, 4, 49), L(&F::FLineSrPivo, 5, 50), L(&F::FLineSrPivo, 6, 51),
                 L(&F::FLineSrPivo, 7, 52)}},
      {.Items = {chiPivoD},
       .Axis = chiPivoD,
       .Fixed = true,
       .Min = -3.5,
       .Max = 3.5,
       .Slots = {L(&F::FLineSrPivoD, 237)}},
      {.Items = {chiFbPv}, .Slots = FbPv()},
      {.Items = {chiFbPvD}, .Axis = chiFbPvD, .Fixed = true, .Min = -5, .Max = 5, .Slots = {L(&F::FLineSrFbPvD, 263)}},
  };
  return rows;
}

}  // namespace

// Hands out a view without copying. The vector behind it is static and const, so its elements stay
// in place and the span remains valid until static objects are destroyed at exit.
std::span<const TSeriesRow> PriceSeriesRows() { return PriceRows(); }

namespace {

// Holds the rows of the indicator panes together with several of their price-pane read-outs, built
// once like PriceRows. Read-out rows such as chiMacdU and chiRsi1U name no axis. Their element
// numbers need not match the pane's: chiRSI1 gives elements 1 and 2 pens 65 and 66, while chiRsi1U
// gives its own 1 and 2 pens 66 and 65.
RUVELO_SMALL_CODE const std::vector<TSeriesRow>& PaneRows() {
  using A = TChartA;
  // Shared by chiIchiB and chiIchiY, which need both settings at 1 or more; a 0 in either fails
  // both rows.
  static const auto ichiOn = [](const A& C) { return C.GetParam().Ichi1 >= 1 && C.GetParam().Ichi2 >= 1; };
  // Kind is a constant or, through KindParam, a parameter named by member pointer, so that it can
  // follow a setting. chiIchiY, chiDvr3I, chiMarks and chiHg describe an axis but have no slots.
  // In the chiSto1 row, with chiSto2 on and both chiSto1 and Sto1D off, elements 3 and 2 pass and
  // element 1 fails. For chiDkAv1, FixedIf and PriceKindIf read DkAvD1 in opposite senses, so
  // exactly one of them holds. chiEld has two rows, first lines without an axis, then bars on its
  // own axis.
  static const std::vector<TSeriesRow> rows{
      {.Items = {chiIchiB},
       .Test = ichiOn,
       .Axis = chiIchiB,
       .KindParam = &P::IchiD,
       .Slots = {B(&F::FBarSrIchiB, 1, 0), B(&F::FBarSrIchiB, 2, 1), L(&F::FLineSrIchiB, 1, 0),
                 L(&F::FLineSrIchiB, 2, 1)}},
      {.Items = {chiIchiY}, .Test = ichiOn, .Axis = chiIchiY, .Kind = 99, .GridHidden = true},
      {.Items = {chiAv1S}, .Test = &Ge1<&P::Ave1>, .Axis = chiAv1S, .Kind = -1, .Slots = {L(&F::FLineSrAv1S, 6)}},
      {.Items = {chiAv2S}, .Test = &Ge1<&P::Ave2>, .Axis = chiAv2S, .Kind = -1, .Slots = {L(&F::FLineSrAv2S, 13)}},
      {.Items = {chiAv3S}, .Test = &Ge1<&P::Ave3>, .Axis = chiAv3S, .Kind = -1, .Slots = {L(&F::FLineSrAv3S, 20)}},
      {.Items = {chiAv1B}, .Test = &Ge1<&P::Ave1>, .Axis = chiAv1B, .Kind = -1, .Slots = {L(&F::FLineSrAv1B, 11)}},
      {.Items = {chiAv2B}, .Test = &Ge1<&P::Ave2>, .Axis = chiAv2B, .Kind = -1, .Slots = {L(&F::FLineSrAv2B, 18)}},
      {.Items = {chiAv3B}, .Test = &Ge1<&P::Ave3>, .Axis = chiAv3B, .Kind = -1, .Slots = {L(&F::FLineSrAv3B, 25)}},
      {.Items = {chiAv1Dn, chiAv2Dn, chiAv3Dn},
       .Axis = chiAv1Dn,
       .KindParam = &P::Ave1D2,
       .Slots = {If(With(L(&F::FLineSrAv1Dn, 11), chiAv1Dn), &Ge1<&P::Ave1>),
                 If(With(L(&F::FLineSrAv2Dn, 18), chiAv2Dn), &Ge1<&P::Ave2>),
                 If(With(L(&F::FLineSrAv3Dn, 25), chiAv3Dn), &Ge1<&P::Ave3>)}},
      {.Items = {chiAvGcB}, .Axis = chiAvGcB, .Kind = -1, .Slots = {L(&F::FLineSrAvGcB, 215)}},
      {.Items = {chiAvDcB}, .Axis = chiAvDcB, .Kind = -1, .Slots = {L(&F::FLineSrAvDcB, 185)}},
      {.Items = {chiAvAB, chiAvBB, chiAvCB},
       .Axis = chiAvAB,
       .Kind = -1,
       .Slots = {If(With(L(&F::FLineSrAvAB, 158), chiAvAB), &Ge1<&P::AveA>),
                 If(With(L(&F::FLineSrAvBB, 160), chiAvBB), &Ge1<&P::AveB>),
                 If(With(L(&F::FLineSrAvCB, 162), chiAvCB), &Ge1<&P::AveC>)}},
      {.Items = {chiAvKB}, .Axis = chiAvKB, .Slots = {B(&F::FBarSrAvKB, 2, 201, 80), B(&F::FBarSrAvKB, 1, 200, 80)}},
      {.Items = {chiParaB}, .Axis = chiParaB, .Slots = {L(&F::FLineSrParaB, 1, 29), L(&F::FLineSrParaB, 2, 30)}},
      {.Items = {chiNRD}, .Axis = chiNRD, .Kind = 1, .Fixed = true, .Min = -20, .Max = 120, .Slots = {L(&F::FLineSrNRD, 228)}},
      {.Items = {chiSnkAB}, .Axis = chiSnkAB, .Kind = 99, .Format = "0 σ ", .Slots = {L(&F::FLineSrSnkAB, 418)}},
      {.Items = {chiSnkBB}, .Axis = chiSnkBB, .Kind = 99, .Format = "0 σ ", .Slots = {L(&F::FLineSrSnkBB, 420)}},
      {.Items = {chiSnkAW}, .Axis = chiSnkAW, .KindParam = &P::BoriAW, .Slots = {L(&F::FLineSrSnkAW, 419)}},
      {.Items = {chiSnkBW}, .Axis = chiSnkBW, .KindParam = &P::BoriBW, .Slots = {L(&F::FLineSrSnkBW, 421)}},
      {.Items = {chiBoAB}, .Axis = chiBoAB, .Kind = 99, .Format = "0 σ ", .Slots = {L(&F::FLineSrBoAB, 46)}},
      {.Items = {chiBoAW}, .Axis = chiBoAW, .KindParam = &P::BoriAW, .Slots = {L(&F::FLineSrBoAW, 247)}},
      {.Items = {chiBoBB}, .Axis = chiBoBB, .Kind = 99, .Format = "0 σ", .Slots = {L(&F::FLineSrBoBB, 221)}},
      {.Items = {chiBoBW}, .Axis = chiBoBW, .KindParam = &P::BoriBW, .Slots = {L(&F::FLineSrBoBW, 248)}},
      {.Items = {chiKltBo},
       .Axis = chiKltBo,
       .KindParam = &P::KltBoD,
       .Slots = {B(&F::FBarSrKltBo, 1, 279), B(&F::FBarSrKltBo, 2, 280), B(&F::FBarSrKltBo, 3, 281),
                 L(&F::FLineSrKltBo, 1, 277), L(&F::FLineSrKltBo, 2, 278)}},
      {.Items = {chiMACB},
       .Axis = chiMACB,
       .KindParam = &P::MacBD,
       .Slots = {If(B(&F::FBarSrMACB, 3, 272), &Is1<&P::MacBD2>), B(&F::FBarSrMACB, 2, 267), B(&F::FBarSrMACB, 1, 268),
                 L(&F::FLineSrMACB, 1, 265), L(&F::FLineSrMACB, 2, 266)}},
      {.Items = {chiMacBU}, .Slots = {L(&F::FLineSrMacBU, 1, 265), L(&F::FLineSrMacBU, 2, 266)}},
      {.Items = {chiMACD},
       .Axis = chiMACD,
       .KindParam = &P::MacdD,
       .Slots = {If(B(&F::FBarSrMACD, 3, 271), &Is1<&P::MacdD2>), B(&F::FBarSrMACD, 2, 105), B(&F::FBarSrMACD, 1, 110),
                 L(&F::FLineSrMACD, 1, 63), L(&F::FLineSrMACD, 2, 64)}},
      {.Items = {chiMacdU}, .Slots = {L(&F::FLineSrMacdU, 1, 64), L(&F::FLineSrMacdU, 2, 63)}},
      {.Items = {chiStc1, chiStc2},
       .Axis = chiStc1,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {With(L(&F::FLineSrStc, 2, 104), chiStc2), L(&F::FLineSrStc, 1, 244)}},
      {.Items = {chiDMI1},
       .Axis = chiDMI1,
       .Kind = 1,
       .Slots = {L(&F::FLineSrDMI1, 1, 60), L(&F::FLineSrDMI1, 2, 61), L(&F::FLineSrDMI1, 3, 62)}},
      {.Items = {chiDmi1U}, .Slots = {L(&F::FLineSrDmi1U, 1, 61), L(&F::FLineSrDmi1U, 2, 60)}},
      {.Items = {chiDmiA},
       .Axis = chiDmiA,
       .Kind = 1,
       .Slots = {If(B(&F::FBarSrDmiA, 3, 273), &Is1<&P::DmiD3>), B(&F::FBarSrDmiA, 1, 60), B(&F::FBarSrDmiA, 2, 61),
                 L(&F::FLineSrDmiA, 62)}},
      {.Items = {chiDMI2},
       .Axis = chiDMI2,
       .Kind = 1,
       .Slots = {L(&F::FLineSrDMI2, 3, 148), L(&F::FLineSrDMI2, 2, 147), L(&F::FLineSrDMI2, 1, 146)}},
      {.Items = {chiVec}, .Axis = chiVec, .Kind = 1, .Slots = {L(&F::FLineSrVec, 2, 121), L(&F::FLineSrVec, 1, 120)}},
      {.Items = {chiArn},
       .Axis = chiArn,
       .Kind = 1,
       .Fixed = true,
       .Min = -120,
       .Max = 120,
       .Slots = {If(L(&F::FLineSrArn, 3, 296), [](const A& C) { return C.GetParam().ArnD >= 2; }),
                 [] {
                   TSeriesSlot s = If(B(&F::FBarSrArn, 3, 296), &Is1<&P::ArnD>);
                   s.OutlineWidth = 1;
                   return s;
                 }(),
                 If(B(&F::FBarSrArn, 1, 294), [](const A& C) { return C.GetParam().ArnD < 2; }),
                 If(B(&F::FBarSrArn, 2, 295), [](const A& C) { return C.GetParam().ArnD < 2; }),
                 L(&F::FLineSrArn, 1, 294), L(&F::FLineSrArn, 2, 295)}},
      {.Items = {chiAtrB},
       .Swap = &Ne0<&P::AtrGJ>,
       .Slots = {L(&F::FLineSrAtrB, 1, 258, 262), L(&F::FLineSrAtrB, 2, 259, 261), L(&F::FLineSrAtrB, 3, 260),
                 L(&F::FLineSrAtrB, 4, 261, 259), L(&F::FLineSrAtrB, 5, 262, 258)}},
      {.Items = {chiAtrK}, .Axis = chiAtrK, .Kind = 99, .Format = "0.0 ", .Slots = {L(&F::FLineSrAtrK, 264)}},
      {.Items = {chiAtr}, .Axis = chiAtr, .Kind = 99, .Slots = {L(&F::FLineSrAtr, 122)}},
      {.Items = {chiVvs}, .Slots = {Pt(&F::FPointSrVvs, 1, 300), Pt(&F::FPointSrVvs, 2, 301)}},
      {.Items = {chiCaAvU}, .Slots = {L(&F::FLineSrCaAvU, 1, 234), L(&F::FLineSrCaAvU, 2, 233)}},
      {.Items = {chiCaAvO}, .Axis = chiCaAvO, .Kind = 99, .Slots = {L(&F::FLineSrCaAvO, 2, 239), L(&F::FLineSrCaAvO, 1, 238)}},
      {.Items = {chiPsyc}, .Axis = chiPsyc, .Kind = 1, .Fixed = true, .Min = -20, .Max = 120, .Slots = {L(&F::FLineSrPsyc, 151)}},
      {.Items = {chiPsycU}, .Slots = {L(&F::FLineSrPsycU, 1, 344), L(&F::FLineSrPsycU, 2, 151)}},
      {.Items = {chiRSI1, chiRSI2},
       .Axis = chiRSI1,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {With(L(&F::FLineSrRSI, 2, 66), chiRSI2), L(&F::FLineSrRSI, 1, 65)}},
      {.Items = {chiRsi1U}, .Slots = {L(&F::FLineSrRsi1U, 1, 66), L(&F::FLineSrRsi1U, 2, 65)}},
      {.Items = {chiRSIBB},
       .Axis = chiRSIBB,
       .Kind = 1,
       .Swap = [](const A& C) { return C.GetParam().RsiBGJ >= 3; },
       .Slots = {L(&F::FLineSrRSIBB, 1, 422), L(&F::FLineSrRSIBB, 2, 424, 425), L(&F::FLineSrRSIBB, 3, 425, 424)}},
      {.Items = {chiRSIMA},
       .Axis = chiRSIMA,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {L(&F::FLineSrRSIMA, 2, 306), L(&F::FLineSrRSIMA, 1, 305)}},
      {.Items = {chiRSIMU}, .Slots = {L(&F::FLineSrRSIMU, 1, 306), L(&F::FLineSrRSIMU, 2, 305)}},
      {.Items = {chiSRsi1, chiSRsi2},
       .Axis = chiSRsi1,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {With(L(&F::FLineSrSRsi, 2, 361), chiSRsi2), L(&F::FLineSrSRsi, 1, 360)}},
      {.Items = {chiVd1, chiVd2},
       .Axis = chiVd1,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {With(L(&F::FLineSrVd, 2, 185), chiVd2), L(&F::FLineSrVd, 1, 116)}},
      {.Items = {chiVd1U}, .Slots = {L(&F::FLineSrVd1U, 1, 345), L(&F::FLineSrVd1U, 2, 116)}},
      {.Items = {chiQQE},
       .Axis = chiQQE,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {L(&F::FLineSrQQE, 2, 356), L(&F::FLineSrQQE, 1, 355)}},
      {.Items = {chiRCI1, chiRCI2},
       .Axis = chiRCI1,
       .Kind = 1,
       .Fixed = true,
       .Min = -120,
       .Max = 120,
       .Slots = {If(L(&F::FLineSrRCI, 3, 70), &Ge1<&P::Rci3>), With(L(&F::FLineSrRCI, 2, 69), chiRCI2),
                 L(&F::FLineSrRCI, 1, 68)}},
      {.Items = {chiRci1U}, .Slots = {L(&F::FLineSrRci1U, 1, 185), L(&F::FLineSrRci1U, 2, 69)}},
      {.Items = {chiSto1, chiSto2},
       .Axis = chiSto1,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {If(L(&F::FLineSrSto, 3, 73), [](const A& C) { return C.IsItem(chiSto2) || C.GetParam().Sto3D; }),
                 L(&F::FLineSrSto, 2, 72),
                 If(L(&F::FLineSrSto, 1, 71), [](const A& C) { return C.IsItem(chiSto1) || C.GetParam().Sto1D; })}},
      {.Items = {chiSto1U, chiSto2U},
       .Slots = {{.Array = &F::FLineSrStoU, .Index = 1, .PenOf = [](const A& C) { return C.IsItem(chiSto1U) ? 72 : 74; }},
                 With(L(&F::FLineSrStoU, 2, 71), chiSto1U), With(L(&F::FLineSrStoU, 3, 73), chiSto2U)}},
      {.Items = {chiDSto},
       .Axis = chiDSto,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {L(&F::FLineSrDSto, 2, 350), L(&F::FLineSrDSto, 1, 349)}},
      {.Items = {chiR1, chiR2},
       .Axis = chiR1,
       .Kind = 1,
       .Fixed = true,
       .Min = -120,
       .Max = 20,
       .Slots = {With(L(&F::FLineSrR, 2, 287), chiR2), L(&F::FLineSrR, 1, 286)}},
      {.Items = {chiRU}, .Slots = {L(&F::FLineSrRU, 1, 287), L(&F::FLineSrRU, 2, 286)}},
      {.Items = {chiC1}, .Axis = chiC1, .Kind = 99, .Format = "0.0 % ", .Slots = {L(&F::FLineSrC1, 235)}},
      {.Items = {chiC2}, .NeedDk = true, .Axis = chiC2, .Kind = 99, .Format = "0.0 % ", .Slots = {L(&F::FLineSrC2, 236)}},
      {.Items = {chiUo1, chiUo2},
       .Axis = chiUo1,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {With(L(&F::FLineSrUo, 2, 76), chiUo2), L(&F::FLineSrUo, 1, 75)}},
      {.Items = {chiUoU}, .Slots = {L(&F::FLineSrUoU, 1, 346), L(&F::FLineSrUoU, 2, 77)}},
      {.Items = {chiWAD},
       .Axis = chiWAD,
       .Kind = 1,
       .Fixed = true,
       .Min = -140,
       .Max = 120,
       .Slots = {L(&F::FLineSrWAD, 2, 399), L(&F::FLineSrWAD, 1, 67)}},
      {.Items = {chiEld, chiEldU},
       .Test = &Ge1<&P::Eld1>,
       .Slots = {L(&F::FLineSrEldU, 1, 205), With(L(&F::FLineSrEldU, 2, 206), chiEldU),
                 With(L(&F::FLineSrEldU, 3, 207), chiEldU)}},
      {.Items = {chiEld},
       .Axis = chiEld,
       .KindParam = &P::EldD,
       .Slots = {B(&F::FBarSrEld, 1, 206), B(&F::FBarSrEld, 5, 207), If(B(&F::FBarSrEld, 2, 207), &Is1<&P::EldD1>),
                 If(B(&F::FBarSrEld, 3, 208), &Is1<&P::EldD1>), If(B(&F::FBarSrEld, 4, 206), &Is1<&P::EldD1>),
                 If(B(&F::FBarSrEld, 6, 208), &Is1<&P::EldD1>)}},
      {.Items = {chiSRoc1, chiSRoc2},
       .Axis = chiSRoc1,
       .Kind = -1,
       .Slots = {With(L(&F::FLineSrSRoc, 2, 210), chiSRoc2), L(&F::FLineSrSRoc, 1, 211)}},
      {.Items = {chiSRocU}, .Slots = {L(&F::FLineSrSRocU, 1, 211), L(&F::FLineSrSRocU, 2, 210)}},
      {.Items = {chiCci1, chiCci2},
       .Axis = chiCci1,
       .Kind = -1,
       .Slots = {With(L(&F::FLineSrCci, 2, 284), chiCci2), L(&F::FLineSrCci, 1, 283)}},
      {.Items = {chiCo1, chiCo2},
       .Axis = chiCo1,
       .Kind = -1,
       .Slots = {With(L(&F::FLineSrCo, 2, 78), chiCo2), L(&F::FLineSrCo, 1, 77)}},
      {.Items = {chiCoU}, .Slots = {L(&F::FLineSrCoU, 1, 348), L(&F::FLineSrCoU, 2, 77)}},
      {.Items = {chiShino, chiShin2},
       .Axis = chiShino,
       .Kind = -1,
       .Fixed = true,
       .Min = -120,
       .Max = 120,
       .Slots = {L(&F::FLineSrShino, 2, 370), With(L(&F::FLineSrShino, 1, 371), chiShin2)}},
      {.Items = {chiObv2},
       .NeedDk = true,
       .Axis = chiObv2,
       .Kind = 1,
       .Slots = {If(L(&F::FLineSrObv2, 3, 165), &Ge1<&P::Obv3>), If(L(&F::FLineSrObv2, 2, 153), &Ge1<&P::Obv2>),
                 L(&F::FLineSrObv2, 1, 152)}},
      {.Items = {chiVo},
       .NeedDk = true,
       .Axis = chiVo,
       .Kind = 1,
       .Fixed = true,
       .Min = -20,
       .Max = 120,
       .Slots = {L(&F::FLineSrVo, 1, 79), If(L(&F::FLineSrVo, 2, 130), &Ge1<&P::Vol2>)}},
      {.Items = {chiSVR},
       .NeedDk = true,
       .Axis = chiSVR,
       .Kind = 1,
       .Fixed = true,
       .Min = -120,
       .Max = 120,
       .Slots = {L(&F::FLineSrSVR, 2, 398), L(&F::FLineSrSVR, 1, 397)}},
      {.Items = {chiFo},
       .NeedDk = true,
       .Axis = chiFo,
       .KindParam = &P::ForD2,
       .Fixed = true,
       .Min = -140,
       .Max = 120,
       .Slots = {If(B(&F::FBarSrFo, 3, 343), &Ge1<&P::ForD3>), If(B(&F::FBarSrFo, 1, 341), &Ge1<&P::ForD3>),
                 If(B(&F::FBarSrFo, 2, 342), &Ge1<&P::ForD3>), L(&F::FLineSrFo, 1, 123), L(&F::FLineSrFo, 2, 124)}},
      {.Items = {chiAd},
       .NeedDk = true,
       .Axis = chiAd,
       .Kind = 1,
       .Fixed = true,
       .Min = -140,
       .Max = 120,
       .Slots = {L(&F::FLineSrAd, 2, 400), L(&F::FLineSrAd, 1, 192)}},
      {.Items = {chiCvd}, .NeedDk = true, .Axis = chiCvd, .Kind = 50, .Slots = {L(&F::FLineSrCvd, 359)}},
      {.Items = {chiCpvd}, .NeedDk = true, .Axis = chiCpvd, .Kind = 50, .Slots = {L(&F::FLineSrCpvd, 385)}},
      {.Items = {chiCpvS}, .NeedDk = true, .Axis = chiCpvS, .Kind = -1, .Slots = {L(&F::FLineSrCpvS, 386)}},
      {.Items = {chiDkAv1},
       .NeedDk = true,
       .Axis = chiDkAv1,
       .Kind = 1,
       .PriceKindIf = [](const A& C) { return !C.GetParam().DkAvD1; },
       .Fixed = true,
       .FixedIf = [](const A& C) { return C.GetParam().DkAvD1; },
       .Min = -20,
       .Max = 120,
       .Slots = {If(L(&F::FLineSrDkAv1, 2, 230), &Ge1<&P::DkAv2>), L(&F::FLineSrDkAv1, 1, 229)}},
      {.Items = {chiTrade},
       .Test = [](const A& C) { return C.IsTradeShown(); },
       .Axis = chiTrade,
       .Kind = 1,
       .Slots = {LB(&F::FBarSrTrade, 1, 85), LB(&F::FBarSrTrade, 2, 86), L(&F::FLineSrTrade, 1, 83),
                 L(&F::FLineSrTrade, 2, 84)}},
      {.Items = {chiSmTr},
       .Axis = chiSmTr,
       .Slots = {LB(&F::FBarSrSmTr, 1, 85), LB(&F::FBarSrSmTr, 2, 86), L(&F::FLineSrSmTr, 1, 83),
                 L(&F::FLineSrSmTr, 2, 84)}},
      {.Items = {chiDvr3I}, .Axis = chiDvr3I, .Kind = 99, .LabelsOff = true},
      {.Items = {chiMarks}, .Axis = chiMarks, .Kind = 99, .Fixed = true, .Min = 0, .Max = 1},
      {.Items = {chiHg}, .Axis = chiHg, .Kind = 99, .LabelsOff = true},
      {.Items = {chiSim},
       .Axis = chiSim,
       .KindParam = &P::SimD1,
       .Slots = {If(L(&F::FLineSrSim, 1, 263), [](const A& C) { return C.GetParam().SimD1 == 0; }),
                 Solid(L(&F::FLineSrSim, 2, 83)), Solid(L(&F::FLineSrSim, 3, 84)), Solid(LB(&F::FBarSrSim, 1, 288)),
                 Solid(LB(&F::FBarSrSim, 2, 289))}},
  };
  // The rows hold member pointers, numbers and functions but no chart, so one shared copy is
  // enough: what differs between charts comes from the TChartA passed to the tests.
  return rows;
}

}  // namespace

// A separate view from PriceSeriesRows, valid for as long; a caller that needs the rows of both
// tables has to walk both. Having no axis does not put a row in the other table: chiAtrB and
// chiVvs are found here.
std::span<const TSeriesRow> PaneSeriesRows() { return PaneRows(); }
