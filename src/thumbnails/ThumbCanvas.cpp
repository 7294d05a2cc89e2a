// The small canvas, text and test routines that painting and the layout call.

#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ValueFormats.h"
#include "thumbnails/ChartB.h"

// Prepares what painting asks for before it draws: whether the chart has data, where a row sits in
// x, how a price or date reads, and which pen or brush the canvas holds. The pen and brush setters
// change the canvas and leave it changed, so drawing follows them directly. SetHiLoDraw likewise
// leaves its result in FTrLine, to be read after it has returned true.
bool TChartB::HasChartData() const {
  if (FDatas.empty() || FStartIndex < 0 || FLastIndex <= 0 || !FSrKabu) return false;
  switch (GetChartKind()) {
    case tkRenko:
      return FRenkos.size() >= 2;
    case tkKagi:
      return FKagis.size() >= 2;
    case tkPF:
      return FPfDatas.size() >= 2;
    case tkAnWt:
      return true;
    default:
      return FSrKabu->Count() > 0 && FSrDk;
  }
}

bool TChartB::HasPoint(int I) const { return !FDatas.empty() && FSrKabu && I >= 0 && I < FSrKabu->Count(); }

int TChartB::BarX(int I) const { return HasPoint(I) ? FSrKabu->CalcXPos(I) : 0; }

int TChartB::TextH() { return Canvas().TextHeight(QStringLiteral("0")); }

void TChartB::PriceFmt(QString& S) const { S = GetPriceFormat(FCd, 0); }

void TChartB::PriceText(QString& S, Currency V) const {
  // Zero stands for no value and gives an empty text.
  if (V == Currency()) {
    S.clear();
    return;
  }
  QString fmt;
  PriceFmt(fmt);
  S = FormatFloat(fmt, V.ToDouble());
}

void TChartB::DateText(bool Wave, QString& S, TDateTime D) {
  switch (GetStyle()) {
    case chtFun:
      S = FormatDateTime(QStringLiteral("hh:nn"), D);
      break;
    case chtDay:
      S = FormatDateTime(QStringLiteral("m/d"), D);
      break;
    case chtWeek:
      S = FormatDateTime(Wave ? QStringLiteral("m/d～") : QStringLiteral("m/d"), D);
      break;
    case chtMon:
      S = FormatDateTime(QStringLiteral("yyyy/m"), D);
      break;
    default:
      S = DateTimeToStr(D);
      break;
  }
}

void TChartB::SetLinePen(int Id) {
  if (Id < 0 || Id >= LinePenCount) {
    ThumbPrgError(QStringLiteral("SetLinePen=%1").arg(Id));
    return;
  }
  ApplyLinPenId(Id, Canvas().Pen);
}

void TChartB::SetChartBand(int Id) {
  // A negative Id leaves the brush as it is without a report, while one past the table is
  // reported.
  if (Id < 0) return;
  if (Id >= ChartBandCount) {
    ThumbPrgError(QStringLiteral("SetChartBand=%1").arg(Id));
    return;
  }
  const TChartBand& b = ChartBands[size_t(Id)];
  Canvas().Brush.Color = b.Color;
  Canvas().Brush.Style = TBrushStyle(b.Style);
}

void TChartB::DrawDotRect(int X1, int Y1, int X2, int Y2) {
  TChartCanvas& c = Canvas();
  c.Brush.Style = bsClear;
  // The pen id is applied first, so that the dotted style and width 1 hold whatever the id sets.
  ApplyLinPenId(91, c.Pen);
  c.Pen.Style = psDot;
  c.Pen.Width = 1;
  const QPoint pts[] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}};
  c.Polyline(pts);
}

void TChartB::GetPlotRect(QRect& R) const {
  R.setCoords(BottomAxis()->IStartPos(), RightAxis()->IStartPos(), BottomAxis()->IEndPos(),
              RightAxis()->IEndPos() - 1);
}

bool TChartB::SetHiLoDraw(char Kind) {
  // One bar holding both extremes gives no span to draw across; FTrLine then keeps its old
  // content.
  if (!IsShown(FHiIndex) || !IsShown(FLoIndex) || FHiIndex == FLoIndex) return false;
  FTrLine.LSide = FTrLine.RSide = FTrLine.Stand = false;
  FTrLine.Txt.clear();
  FTrLine.Width = 1;
  const TDataRowB& hi = FDatas[size_t(FHiIndex)];
  const TDataRowB& lo = FDatas[size_t(FLoIndex)];
  switch (Kind) {
    case 'F':  // Fibonacci between the low and the high
      FTrLine.Style = 5;
      FTrLine.Color = 0;
      // DrawFibonacci reads just the two prices, so these numbers are not bar times.
      FTrLine.StDt = 5.0;
      FTrLine.EdDt = 0.0;
      FTrLine.StVal = lo.Lo;
      FTrLine.EdVal = hi.Hi;
      break;
    case 'G':  // Gann from the high to the low
      FTrLine.Style = 6;
      FTrLine.Color = 9;
      // The high may come later than the low; DrawGann puts the ends in time order.
      FTrLine.StDt = hi.Dt;
      FTrLine.EdDt = lo.Dt;
      FTrLine.StVal = hi.Hi;
      FTrLine.EdVal = lo.Lo;
      break;
    default:
      break;
  }
  return true;
}
