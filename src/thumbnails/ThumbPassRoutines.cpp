// The routines the indicator pass works with: row values and averages over
// the bar rows, the series and axis routines that fill the fixed series, and
// the appenders of the point lists of the reversal charts.

#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/ChartPens.h"
#include "thumbnails/ChartB.h"

bool TChartB::IsValidPair(int A, int B, int& I) const {
  I = A + B;
  return IsValid(I) && IsValid(I - 1);
}

// The weights add up to 100, so a bar with four equal prices gives that price. Open 100, high 110,
// low 90 and close 105 give (3000 + 2200 + 1800 + 3150) / 100 = 101.5.
Currency ThumbWeightPrice(const TDataRowB& r) {
  return (r.St * 30 + r.Hi * 20 + r.Lo * 20 + r.Ed * 30) / Currency(100);
}

Currency TChartB::WeightPrice(int Row) const { return ThumbWeightPrice(FDatas[size_t(Row)]); }

Currency TChartB::AvePrice4(int Row) const {
  const TDataRowB& r = FDatas[size_t(Row)];
  return (r.St + r.Hi + r.Lo + r.Ed) / Currency(4);
}

// Kind 1 averages high, low and close; every other kind gives the close. A row outside the data
// gives 0.
Currency TChartB::GetSrcPrice(int Row, int Kind) const {
  if (!IsValid(Row)) return {};
  const TDataRowB& r = FDatas[size_t(Row)];
  return Kind == 1 ? (r.Hi + r.Lo + r.Ed) / Currency(3) : r.Ed;
}

// Back counts towards older rows. A target outside the rows gives 0, which a caller can't tell
// from a real 0. The codes from 20 up read computed slots, so those must be filled for the row
// before this is called.
Currency ThumbAveValue(const TDatas_& Rows, int Row, int AveDsp, int Back) {
  const int at = Row - Back;
  if (at < 0 || at >= int(Rows.size())) return {};
  const TDataRowB& r = Rows[size_t(at)];
  switch (AveDsp) {
    case 0:
      return r.Ed;
    case 1:
      return r.St;
    case 2:
      return r.Hi;
    case 3:
      return r.Lo;
    case 4:
      return (r.Hi + r.Lo) / Currency(2);
    case 5:
      return (r.Hi + r.Lo + r.Ed) / Currency(3);
    case 6:
      return (r.Hi + r.Lo + r.Ed * 2) / Currency(4);
    case 7:
      return (r.St + r.Hi + r.Lo + r.Ed) / Currency(4);
    case 10:
      return r.Dk;
    case 20:
      return r.Macd;
    case 30:
      return r.RsiMaV;
    case 40:
      return r.StoD;
    case 50:
      return r.Dx2;
    case 60:
      return r.Vec;
    case 70:
      return r.Obv;
    case 80:
      return r.Cc;
    case 81:
      return r.CcV;
    default:
      ThumbPrgError(QStringLiteral("AveValue(, AveDsp= %1 )").arg(AveDsp));
      return {};
  }
}

// Averages the N rows that end at Row - Back: N 3, Row 10 and Back 2 take rows 6 to 8. A window
// that sticks out of the rows gives 0, not an average over fewer rows, and rows holding 0 still
// count in the divisor.
Currency ThumbAveValueN(const TDatas_& Rows, int N, int Row, int AveDsp, int Back) {
  if (N <= 0) return {};
  const int last = Row - Back, first = last - N + 1;
  const int count = int(Rows.size());
  if (first < 0 || first >= count || last < 0 || last >= count) return {};
  Currency sum;
  for (int i = first; i <= last; ++i) sum += ThumbAveValue(Rows, i, AveDsp, 0);
  return DivCurrDbl(sum.ToDouble(), N);
}

Currency TChartB::AveValue(int Row, int AveDsp, int Back) const { return ThumbAveValue(FDatas, Row, AveDsp, Back); }

Currency TChartB::AveValueN(int N, int Row, int AveDsp, int Back) const {
  return ThumbAveValueN(FDatas, N, Row, AveDsp, Back);
}

// The reversal distance is a percentage of the price it is called with: price 2000 with Kagi1 at 3
// gives 60. It therefore grows and shrinks with the line's end.
Currency TChartB::KagiStep(Currency Price) const { return Price * Param().Kagi1 / Currency(100); }

void TChartB::ClearRow(int Row, bool All) {
  if (!IsValid(Row)) return;
  TDataRowB& r = FDatas[size_t(Row)];
  TDataRowB cleared{};
  if (!All) {
    // Only the fields copied here survive a partial clear; a new base field has to join this list,
    // while a new indicator slot is cleared without further work.
    cleared.Dt = r.Dt;
    cleared.St = r.St;
    cleared.Hi = r.Hi;
    cleared.Lo = r.Lo;
    cleared.Ed = r.Ed;
    cleared.Ch = r.Ch;
    cleared.Dk = r.Dk;
    cleared.Uz = r.Uz;
    cleared.Kz = r.Kz;
    cleared.Uzz = r.Uzz;
    cleared.Kzz = r.Kzz;
    cleared.Sb = r.Sb;
  }
  r = cleared;
}

void TChartB::ClearRings() {
  FRing1.fill(Currency());
  FRing2.fill(Currency());
  FRing1Cnt = FRing2Cnt = 0;
}

// Unless Force is set, a Y of 0 counts as a missing value and adds no point. X must lie strictly
// right of MinX.
void TChartB::AddPt(TChartSeries* Series, bool Force, int MinX, Currency X, Currency Y) {
  if (!Series || !Series->ParentChart()) return;
  if (!Force && Y == Currency()) return;
  if (X <= Currency(MinX)) return;
  Series->AddXY(X.ToDouble(), Y.ToDouble());
}

// Hi and Lo come in as the range so far and only move outwards. Extremes of 0 or below are
// ignored, so a series that touches 0 can't pull the price range down to it.
void TChartB::WidenRange(const TChartSeries* Series, Currency& Hi, Currency& Lo) {
  if (!Series || Series->Count() == 0) return;
  const Currency mx(Series->MaxYValue()), mn(Series->MinYValue());
  if (mx > Currency() && mx > Hi) Hi = mx;
  if (mn > Currency() && mn < Lo) Lo = mn;
}

bool TChartB::GetBarXVal(int Row, Currency& X) const {
  X = Currency(-1);
  if (IsItem(chiArms) && FHasDk) {
    // FSrKabu holds the shown rows only, so its index counts from FStartIndex. A row without a
    // point there keeps X at -1, which makes the answer false.
    const int p = Row - FStartIndex;
    if (FSrKabu && p >= 0 && p < FSrKabu->Count()) X = Currency(FSrKabu->XValues.Value(p));
  } else {
    X = Currency(Row);
  }
  return X >= Currency();
}

// A has to be the larger end for the margin to widen the range: 200 and 100 have a span of 100 and
// become 210 and 90.
void TChartB::SetAxisRange(TChartAxis* Axis, bool Margin, Currency A, Currency B) {
  if (!Axis || !Axis->Visible) return;
  Currency m;
  if (Margin) {
    const Currency span = A > B ? A - B : B - A;
    m = span * 10 / Currency(100);
  }
  Axis->SetMinMax((A + m).ToDouble(), (B - m).ToDouble());
}

void TChartB::ApplyPen(TChartSeries* Series, int PenId, bool Active) {
  if (!Series || PenId < 0 || PenId >= LinePenCount) return;
  const TLinePen& pen = LinePens[size_t(PenId)];
  Series->Active = Active;
  Series->SeriesColor = pen.Color;
  switch (Series->Kind()) {
    case skFastLine:
    case skLine: {
      // Both line kinds go through this cast, so the class behind skLine must stay derived from
      // TFastLineSeries.
      auto* s = static_cast<TFastLineSeries*>(Series);
      s->LinePen.Style = TPenStyle(pen.Style);
      s->LinePen.Width = pen.Width;
      break;
    }
    case skPoint: {
      auto* s = static_cast<TPointSeries*>(Series);
      s->Pointer.Pen.Width = pen.Width;
      s->Pointer.Pen.Color = pen.Color;
      break;
    }
    case skBar:
      // A vertical bar series shows exactly when its pen is not clear; the
      // price-band bars (horizontal) keep what the caller said.
      Series->Active = pen.Style != psClear;
      break;
    default:
      break;
  }
}

// The answer is an index, not a reference, because a later push_back may move the records.
int TChartB::AddSinNe(int Start, int End, Currency From, Currency To, Currency BrkLo, Currency BrkHi) {
  TSinNeRec r;
  r.Start = Start;
  // The end row only when it is known; the next line's start sets it.
  if (End > 0) r.End = End;
  r.From = From;
  r.To = To;
  r.BrkLo = BrkLo;
  r.BrkHi = BrkHi;
  FSinNes.push_back(r);
  return int(FSinNes.size()) - 1;
}

int TChartB::AddRenko(int Start, int End, Currency From, Currency To) {
  FRenkos.push_back({Start, End, From, To});
  return int(FRenkos.size()) - 1;
}

int TChartB::AddPfData(int Start, int End, Currency From, Currency To, int Count, bool Up) {
  FPfDatas.push_back({Start, End, From, To, Count, Up});
  return int(FPfDatas.size()) - 1;
}

int TChartB::AddKagi(int Start, int End, Currency From, Currency To, Currency ThinAt, Currency ThickAt) {
  FKagis.push_back({Start, End, From, To, ThinAt, ThickAt});
  return int(FKagis.size()) - 1;
}

// The end never falls before the brick's own start or the first shown row. When one bar at row 50
// adds several bricks, each is closed with row 49 by the next and so keeps 50. An Index outside
// the list, such as -1 for an empty one, does nothing.
void TChartB::EndRenko(int Index, int Row) {
  if (Index < 0 || Index >= int(FRenkos.size())) return;
  TRenkoRec& r = FRenkos[size_t(Index)];
  r.End = std::max({Row, FStartIndex, r.Start});
}

// Keeps the same lower bounds as EndRenko, so a column that begins and ends within one bar has
// Start equal to End.
void TChartB::EndPfData(int Index, int Row) {
  if (Index < 0 || Index >= int(FPfDatas.size())) return;
  TPfDataB& r = FPfDatas[size_t(Index)];
  r.End = std::max({Row, FStartIndex, r.Start});
}
