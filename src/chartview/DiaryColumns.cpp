/*
 * Paints the left columns of the diary rows at fixed x positions. For each top it draws the row's
 * first boxes, asks TxtRowView what the row holds, and from that picks the remaining boxes and the
 * texts, as prices or as trade lines. Nothing is kept between calls: the canvas lives from Begin
 * to End within one call.
 */
#include "chartview/DiaryColumns.h"

#include "platform/chart/ChartCanvas.h"

namespace {

constexpr TColor FrameColor = 0xFF9090;

// Text whose right end lies at ARight.
void TextTo(TChartCanvas& cv, int ARight, int Y, const QString& AText) {
  if (!AText.isEmpty()) cv.TextOut(ARight - cv.TextWidth(AText), Y, AText);
}

}  // namespace

void PaintDiaryColumns(QPainter& P, const TChartA& C, std::span<const int> ATops, int ARowH, TColor AStripColor) {
  TChartCanvas cv;
  cv.Begin(&P);
  const TColor rowColor = C.ColorByBack(C.BackColor, clWhite);
  for (size_t n = 0; n < ATops.size(); ++n) {
    const int i = int(n);
    // u is the row's last pixel line and m the line that halves it: t 100 and a height of 34 give
    // u 133 and m 233 / 2 + 1 = 117.
    const int t = ATops[n], u = t + ARowH - 1, m = (t + u) / 2 + 1;
    cv.Pen = TChartPen{.Color = FrameColor, .Style = psSolid, .Width = 1};
    TChartA::FillQuad(cv, FrameColor, 0, t, 12, u, int(rowColor));
    if (i == C.TxtRow)
      TChartA::FillTriangle(cv, clBlack, QPoint(3, t + 8), QPoint(9, (t + u) / 2), QPoint(3, u - 9), int(clNavy));
    TChartA::FillQuad(cv, FrameColor, 12, t, 68, u, 0);
    TChartA::FillQuad(cv, FrameColor, 68, t, 86, u, 0);
    const TChartA::TTxtRowView v = C.TxtRowView(i);
    cv.Pen = TChartPen{.Color = FrameColor, .Style = psSolid, .Width = 1};
    if (v.Trades) {
      TChartA::FillQuad(cv, FrameColor, 86, t, 236, u, 0);
      cv.Pen.Color = FrameColor;
      cv.Line(86, m, 236, m);
    } else {
      TChartA::FillQuad(cv, FrameColor, 86, t, 136, u, 0);
      TChartA::FillQuad(cv, FrameColor, 136, t, 186, u, 0);
      TChartA::FillQuad(cv, FrameColor, 186, t, 236, u, 0);
      cv.Pen.Color = FrameColor;
      cv.Line(136, m, 186, m);
    }
    // Left here and not earlier, so a row without a bar still has its empty boxes.
    if (v.Bar < 0) continue;
    cv.Font = TChartFont{};
    cv.Font.Color = clBlack;
    cv.Brush.Color = AStripColor;
    cv.Brush.Style = bsSolid;
    if (!v.Time.isEmpty()) {
      cv.TextOut(16, t + 4, v.Date);
      cv.TextOut(16, t + 16, v.Time);
    } else {
      cv.TextOut(16, t + 9, v.Date);
    }
    if (!v.WeekDay.isEmpty()) cv.TextOut(72, t + 9, v.WeekDay);
    if (v.Trades) {
      cv.TextOut(88, t + 2, QStringLiteral("買付"));
      cv.TextOut(88, m + 2, QStringLiteral("売却"));
      // The mark goes over the word at the same spot in its own colour; black is then restored for
      // the texts that follow.
      if (!v.UpMark.isEmpty()) {
        TextTo(cv, 234, t + 2, v.UpText);
        cv.Font.Color = v.UpColor;
        cv.TextOut(88, t + 2, v.UpMark);
        cv.Font.Color = clBlack;
      }
      if (!v.DnMark.isEmpty()) {
        TextTo(cv, 234, m + 2, v.DnText);
        cv.Font.Color = v.DnColor;
        cv.TextOut(88, m + 2, v.DnMark);
        cv.Font.Color = clBlack;
      }
    } else {
      TextTo(cv, 134, t + 9, v.St);
      TextTo(cv, 184, t + 2, v.Hi);
      TextTo(cv, 184, m + 2, v.Lo);
      TextTo(cv, 234, t + 9, v.Ed);
    }
  }
  cv.End();
}
