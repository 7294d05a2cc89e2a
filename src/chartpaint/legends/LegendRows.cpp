// The legend row and its companions: placement by the row cursor, caption
// fitting, frames, underlines and marks, the numeric, percent and trend
// read-out rows, the collect-pass sort list and its stable ordering.

#include "chartpaint/legends/LegendRows.h"

#include <algorithm>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {

// DrawLegendRow recognises this row by comparing its caption with this text, so a caption worded
// differently loses the row's exemption from the pane limits.
const QString SeasonMatch = QStringLiteral("四季一致");
// The sections are for positive, negative and zero values. DrawPaneValueRow swaps or removes the
// unit by searching for " %", so each section must keep the blank before its percent sign.
const QString PercentFmt = QStringLiteral("+,0.00 %;-,0.00 %;0.00 %");

// QRect::right() is one less than this for historical reasons: left 10 and width 100 give 110 here
// but 109 there.
int RectRight(const QRect& r) { return r.left() + r.width(); }

// A code that is not a colour of its own.
bool IsCode(TLineColor c) { return c <= 0; }

}  // namespace

// APos is either a row code or the bottom of the row before. With top 100, bottom 300 and text
// height 14, 0 gives 104, -1 centres the row at 193, and -4 gives (-60 + 400) / 2 = 170, further
// up but never above the top. A positive 121 gives 120, so that stacked rows share one pixel.
int LegendRowTop(int APos, int ATop, int ABottom, int ATextH) {
  if (APos == 0) return ATop + 4;
  if (APos == -1) return (ATop + ABottom - ATextH) / 2;
  if (APos < -1) return std::max(ATop, (APos * (ATextH + 1) + ATop + ABottom) / 2);
  return APos - 1;
}

// Cuts from the end until the caption leaves two pixels free on both sides. With AX0 500 and
// AValueX 560 it may be 56 wide. When nothing fits the result is empty, which also ends the loop.
QString FitLegendCaption(const QString& ACaption, int AX0, int AValueX,
                         const std::function<int(const QString&)>& AWidth) {
  QString s = ACaption;
  while (!s.isEmpty() && AX0 + 2 + AWidth(s) + 2 > AValueX) {
    // Cut whole characters: a surrogate pair goes as one.
    int n = 1;
    if (s.size() >= 2 && s.at(s.size() - 1).isLowSurrogate() && s.at(s.size() - 2).isHighSurrogate()) n = 2;
    s.chop(n);
  }
  return s;
}

void SortLegendValues(std::vector<TLegendValue>& AList) {
  // Highest value first. Stability matters for equal values: keys 1 and 2 at 100 and key 3 at 120
  // come out as 3, 1, 2, so tied rows keep the order in which they were added.
  std::stable_sort(AList.begin(), AList.end(),
                   [](const TLegendValue& a, const TLegendValue& b) { return a.Value > b.Value; });
}

// Codes 0..2 put 終 before one average's period and codes 3..5 pair two periods. With Ave1 5 and
// Ave3 75, code 4 gives "5：75"; an unknown code gives an empty text.
QString AvPairName(const TChartParam& p, int ACode) {
  switch (ACode) {
    case 0:
      return QStringLiteral("終：%1").arg(p.Ave1);
    case 1:
      return QStringLiteral("終：%1").arg(p.Ave2);
    case 2:
      return QStringLiteral("終：%1").arg(p.Ave3);
    case 3:
      return QStringLiteral("%1：%2").arg(p.Ave1).arg(p.Ave2);
    case 4:
      return QStringLiteral("%1：%2").arg(p.Ave1).arg(p.Ave3);
    case 5:
      return QStringLiteral("%1：%2").arg(p.Ave2).arg(p.Ave3);
    default:
      return {};
  }
}

// The dashes stand for an absent name and stay bare, without brackets.
QString BracketName(const QString& S) {
  if (S == QStringLiteral("-----")) return S;
  return QStringLiteral("< %1 >").arg(S);
}

TLegendRows::TLegendRows(TChartPainting& APainting) : P(APainting), C(APainting.C) {}

int TLegendRows::CaptionX0() const { return RectRight(C.ChartRect()) + C.GetLegendX(true); }

int TLegendRows::TextH() const { return P.GetTextH(); }

// Returns the bottom of the drawn row, or APos unchanged when nothing is drawn. The caller can
// therefore feed the result into the next call, and a skipped row leaves no gap.
int TLegendRows::DrawLegendRow(const TChartSeries* ASeries, int APos, const QString& ACaption, const QString& AValue,
                               bool ABoxed, TLineColor ALineColor, TColor AFontColor, char AMark, int AMarkKind,
                               bool AInPane) {
  if (!ASeries) return APos;
  const TChartAxis* axis = ASeries->GetVertAxis();
  // Equal ends mean the axis has no height, so there is no pane to place the row in.
  if (!axis || axis->IStartPos() == axis->IEndPos()) return APos;
  const bool legendSeries = ASeries == C.FLineSrBase;
  if (ASeries->Count() < 1 && !legendSeries) return APos;
  // A line series with a clear pen is invisible on the chart, so its legend row is left out too.
  if (const auto* fast = dynamic_cast<const TFastLineSeries*>(ASeries); fast && fast->LinePen.Style == psClear)
    return APos;
  const bool wide = C.IsWide();
  // In the narrow layout values are blanked, and a row without a box would have little else to
  // show, so only boxed rows remain.
  if (!wide && !ABoxed) return APos;
  const QString value = wide ? AValue : QString();
  const int th = TextH();
  const int axisTop = axis->IStartPos(), axisBottom = axis->IEndPos();
  const int y = LegendRowTop(APos, axisTop, axisBottom, th);
  QString caption = ACaption;
  // The blank makes room for the signal mark drawn over the row's left edge further down. It is
  // added before fitting, so it counts towards the caption's width.
  if (AMark == 'K' || AMark == 'U') caption.prepend(QLatin1Char(' '));

  // The bottom limit of the row.
  const bool season = ACaption == SeasonMatch;
  constexpr int Unlimited = 1 << 30;
  // Stays unlimited for a row that is neither in the pane nor on the left axis, which lets such
  // rows run on below the axis.
  int endY = Unlimited;
  if (season) {
    // This limit lies below y by construction, so the test against endY cannot reject the row.
    endY = y + th;
  } else if (axis == C.LeftAxis()) {
    const int paneBottom = C.GetPaneBottom(0);
    // On the left axis the whole text height has to fit above the pane's bottom. This return comes
    // before the exemption below and so applies to the exempt series as well.
    if (paneBottom < y + th) return APos;
    endY = paneBottom;
  } else if (AInPane) {
    endY = axisBottom;
  }
  // The volume pane's two line series, the two series on the extra volume
  // axis and the legend series are placed wherever the cursor stands.
  const bool exempt = legendSeries || ASeries == C.FLineSrDkAv1[1] || ASeries == C.FLineSrDkAv1[2] ||
                      ASeries == C.FBarSrDkFo[1] || ASeries == C.FBarSrDkFo[2];
  if (y > endY && !exempt) return APos;

  TChartCanvas& c = P.Canvas();
  const int chartW = C.Width();
  // With y 104 and text height 14 the bottom is 121 and LegendRowTop puts the next row at 120, a
  // pitch of text height plus two.
  const int rowBottom = y + th + 3;
  const int x0 = CaptionX0();
  const int valueX = chartW - c.TextWidth(value) - 2;
  const QString fitted = FitLegendCaption(caption, x0, valueX, [&c](const QString& s) { return c.TextWidth(s); });
  // Equals x0 when no caption fitted; the frame code below uses that to leave out an empty box.
  const int capRight = fitted.isEmpty() ? x0 : x0 + 2 + c.TextWidth(fitted);

  // An in-pane row needs at least 8 pixels above the axis bottom: with the bottom at 300 it is
  // drawn at y 292 but not at 293. Title rows, rows outside the pane and the season row are let
  // through.
  const bool visible = ALineColor == lcTitle || !AInPane || season || y + 8 <= axisBottom;
  c.Font.Color = clBlack;
  if (ALineColor == lcTitle) {
    c.Brush.Style = bsSolid;
    P.SetPenBrush(clGray, clGray);
    c.RoundRect(x0, y, chartW, rowBottom, 10, 10);
    c.Font.Color = clWhite;
    c.Brush.Style = bsClear;
  } else if (!visible) {
    return APos;
  } else if (ABoxed && ALineColor != lcNoFrame) {
    c.Brush.Style = bsClear;
    // The series colour is the default, two of the codes turn it black, and a positive ALineColor
    // is taken as the colour itself. Zero counts as a code in IsCode, so a black frame has to be
    // requested through a code.
    TColor pen = ASeries->SeriesColor;
    if (ALineColor == lcBlack || ALineColor == lcFont) pen = clBlack;
    if (!IsCode(ALineColor)) pen = TColor(ALineColor);
    P.SetPenBrush(pen, 0);
    if (capRight != x0) c.RoundRect(x0, y, capRight + 4, rowBottom, 10, 10);
    if (wide) c.Line(capRight - 3, rowBottom - 1, chartW, rowBottom - 1);
  }
  c.Brush.Style = bsClear;
  P.TextOut(x0 + 3, y + 2, fitted);

  if (AMark == 'K' || AMark == 'U') {
    c.Brush.Style = bsSolid;
    P.SetPenBrush(RowColor, C.Color);
    // Clears a strip across the left edge, which removes that part of the frame, before the short
    // vertical line and the mark are drawn there. Done later, it would wipe out the mark.
    c.FillRect(x0 - 4, y + 1, x0 + 3, rowBottom);
    c.Line(x0 + 2, y + 1, x0 + 2, y + 15);
    const bool buy = AMark == 'K';
    // The K mark starts at the row's top and the U mark at its bottom. For kind 2 a second one is
    // set five pixels further in, at y + 6 or y + 9.
    P.DrawSignalMark(buy, x0 + 2, false, false, false, false, false, smNon1, buy ? y + 1 : y + 14);
    if (AMarkKind == 2) P.DrawSignalMark(buy, x0 + 2, false, false, false, false, false, smNon1, buy ? y + 6 : y + 9);
  }

  c.Brush.Style = bsClear;
  // A font colour of 0 means keep the current one, which is white on a title row and black
  // otherwise.
  if (AFontColor != 0) c.Font.Color = AFontColor;
  P.TextOut(valueX, y + 2, value);
  if (!ABoxed) {
    c.Pen.Style = psSolid;
    c.Pen.Width = 1;
    c.Pen.Color = IsCode(ALineColor) ? c.Font.Color : TColor(ALineColor);
    c.Line(x0 + 3, rowBottom - 1, chartW, rowBottom - 1);
  }
  c.Font.Color = clBlack;
  return rowBottom;
}

// The counterpart of DrawLegendRow for values without a series: a visible axis is enough. It
// follows the same rule of returning the new bottom, or APos when the row is skipped.
int TLegendRows::DrawAxisLegendRow(const TChartAxis* AAxis, int APos, const QString& ACaption, const QString& AValue,
                                   bool ABoxed, TLineColor ALineColor, TColor AFontColor, bool ADot) {
  if (!AAxis || !AAxis->Visible) return APos;
  const bool wide = C.IsWide();
  if (!wide && !ABoxed) return APos;
  const QString value = wide ? AValue : QString();
  const int th = TextH();
  const int axisTop = AAxis->IStartPos(), axisBottom = AAxis->IEndPos();
  const int y = LegendRowTop(APos, axisTop, axisBottom, th);
  // Rows stacked on the left axis must fit with their full text height. For all others the next
  // test asks for just 10 pixels, so with a bottom of 300 the last possible y is 290.
  if (APos > 0 && AAxis == C.LeftAxis() && y + th > axisBottom) return APos;
  if (y + 10 > axisBottom) return APos;

  TChartCanvas& c = P.Canvas();
  // Saved because a row with neither title, frame nor dot writes its caption in the colour the
  // caller had set. The font is black again on return, so a caller wanting another colour must set
  // it before each row.
  const TColor entryFont = c.Font.Color;
  const int chartW = C.Width();
  const int rowBottom = y + th + 3;
  const int x0 = CaptionX0();
  const int valueX = chartW - c.TextWidth(value) - 2;
  // Cut by whole characters: a double-byte character is never halved.
  const QString fitted = FitLegendCaption(ACaption, x0, valueX, [&c](const QString& s) { return c.TextWidth(s); });
  const int capRight = fitted.isEmpty() ? x0 : x0 + 2 + c.TextWidth(fitted);

  TColor captionColor = entryFont;
  if (ALineColor == lcTitle) {
    c.Brush.Style = bsSolid;
    P.SetPenBrush(clGray, clGray);
    c.RoundRect(x0, y, chartW, rowBottom, 10, 10);
    captionColor = clWhite;
  } else if (ABoxed && ALineColor != lcNoFrame) {
    c.Brush.Style = bsClear;
    P.SetPenBrush(IsCode(ALineColor) ? clBlack : TColor(ALineColor), 0);
    if (capRight != x0) c.RoundRect(x0, y, capRight + 2, rowBottom, 10, 10);
    if (wide) c.Line(capRight - 3, rowBottom - 1, chartW, rowBottom - 1);
    captionColor = clBlack;
  }
  if (ADot) captionColor = clBlack;
  c.Brush.Style = bsClear;
  c.Font.Color = captionColor;
  P.TextOut(x0 + 3, y + 2, fitted);

  // Unlike in DrawLegendRow, an AFontColor of 0 is used as it is.
  c.Font.Color = ALineColor == lcTitle ? clWhite : AFontColor;
  P.TextOut(valueX, y + 2, value);
  // Has to follow the font assignment above, since a code takes the value's text colour for the
  // dot and the underline.
  const TColor underColor = IsCode(ALineColor) ? c.Font.Color : TColor(ALineColor);
  if (ADot) {
    c.Brush.Style = bsClear;
    c.Pen.Style = psSolid;
    c.Pen.Width = 1;
    c.Pen.Color = underColor;
    c.Ellipse(chartW - 3, y + th - 5, chartW, y + th);
  }
  if (!ABoxed) {
    c.Pen.Style = psSolid;
    c.Pen.Width = 1;
    c.Pen.Color = underColor;
    c.Line(x0 + 3, rowBottom - 1, chartW, rowBottom - 1);
  }
  c.Font.Color = clBlack;
  return rowBottom;
}

int TLegendRows::DrawPaneValueRow(const TChartAxis* AAxis, int APos, const QString& ACaption, Currency AValue,
                                  int AKind) {
  // With the cursor to the right of the last bar there is no value to read, so zero is shown in
  // place of AValue.
  const Currency v = C.LastIdx < C.CursorIdx ? Currency() : AValue;
  QString text;
  if (AKind == -1) {
    P.PriceToStr(0, false, text, v);
  } else {
    QString fmt = PercentFmt;
    switch (AKind) {
      case 1:
      case 4:  // the tables' doubled sign, which prints as one
        break;
      case 2:
        // QString::replace changes each occurrence, so the positive, negative and zero sections
        // all get the new unit.
        fmt.replace(QStringLiteral(" %"), QStringLiteral(" σ"));
        break;
      case 3:
        fmt.replace(QStringLiteral(" %"), QStringLiteral(" ‰"));
        break;
      default:
        fmt.remove(QStringLiteral(" %"));
        break;
    }
    text = FormatCurr(fmt, v);
  }
  const TColor sign = P.GetSignColor(v);
  // The sign colour is passed as line and font colour alike. Even if it counts as a code, the
  // underline falls back to the font colour and still matches the value.
  return DrawAxisLegendRow(AAxis, APos, ACaption, text, false, sign, sign, false);
}

int TLegendRows::DrawPercentRow(const TChartSeries* ASeries, int APos, const QString& ACaption, Currency AValue,
                                bool ABoxed, bool ADot, bool ASlope) {
  if (!ASeries) return APos;
  QString text = FormatCurr(PercentFmt, AValue);
  // Added after formatting, so the prefix is part of the value's width and shortens the space left
  // for the caption.
  if (ASlope) text.prepend(QStringLiteral("傾 "));
  const TColor sign = P.GetSignColor(AValue);
  return DrawAxisLegendRow(ASeries->GetVertAxis(), APos, ACaption, text, ABoxed, sign, sign, ADot);
}

int TLegendRows::DrawTrendRow(const TChartAxis* AAxis, int APos, const QString& ACaption, bool ABoxed, int AValue,
                              bool ANewHL, int APenIdx) {
  const TColor valueColor = GetUpDnColor(AValue, true);
  // Pen ids run 0..441; any other id falls back to the sign colour.
  const bool pen = APenIdx >= 1 && APenIdx < int(LinePens.size());
  const TColor frame = pen ? LinePens[size_t(APenIdx)].Color : valueColor;
  // A new high or low, or a missing axis, is drawn as a row of the FArrowKabuka series and so
  // follows DrawLegendRow's checks. The frame colour comes from the pen while the value keeps its
  // up or down colour.
  if (ANewHL || !AAxis)
    return DrawLegendRow(C.FArrowKabuka, APos, ACaption, ANewHL ? FormatNewHL(AValue) : FormatTrend(AValue, 0), ABoxed,
                         frame, valueColor, '-', 0, true);
  return DrawAxisLegendRow(AAxis, APos, ACaption, FormatTrend(AValue, 0), ABoxed, frame, valueColor, false);
}

// Collects a value for SortLegendValues and counts the rows it will need on its side of the
// reference. ARows 2 with one extra row adds 3. A value equal to ARef counts as below, and a value
// or reference of zero or less is neither listed nor counted.
void TLegendRows::AddLegendValue(int AKey, int ARows, bool AHasExtra, Currency AValue, Currency ARef, int AExtraRows,
                                 bool AHasExtra2, int AExtraRows2) {
  if (AValue <= Currency() || ARef <= Currency()) return;
  SortList.push_back({AKey, AValue});
  const int rows = ARows + (AHasExtra ? AExtraRows : 0) + (AHasExtra2 ? AExtraRows2 : 0);
  if (AValue > ARef)
    RowsAbove += rows;
  else
    RowsBelow += rows;
}

// Sets an arrow to the left of the captions, measured upwards from RowPos, so RowPos must already
// be at the bottom of the row concerned. With RowPos 121 and text height 14 the up arrow is placed
// at 109 and the down arrow at 116. If both flags are set, up wins.
void TLegendRows::DrawLegendArrow(bool AUp, bool ADown) {
  const int x = CaptionX0() - 4;
  if (AUp)
    P.DrawSignalMark(true, x, false, false, false, false, false, smNone, RowPos - TextH() + 2);
  else if (ADown)
    P.DrawSignalMark(false, x, false, false, false, false, false, smNone, RowPos - TextH() / 2 + 2);
}
