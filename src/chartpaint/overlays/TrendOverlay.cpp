// The trend analysis on the price pane: falling leg lines with the counts of
// new highs and lows, each leg's extreme with its label and the line that
// runs until price breaks it, support lines through the peaks and troughs
// with their extensions, the current leg's running extreme and reversal
// price, the displayed range's highest high and lowest low, and the channel
// point of the last leg.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "chartpaint/ChartPainting.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// The row on the straight line through (X1, Y1) and (X2, Y2) at column X;
// the start row when both ends share a column (bars off screen give x 0).
int RowAt(int X1, int Y1, int X2, int Y2, int X) {
  if (X2 == X1) return Y1;
  return Y1 + (X - X1) * (Y2 - Y1) / (X2 - X1);
}

// FormatFloat(AFmt, AValue), kept per thread: the legs' price labels are
// written again on every paint, and the text is a function of format and
// value alone. The table is bounded and starts over when the format changes.
const QString& LegPriceText(const QString& AFmt, Currency AValue) {
  struct TTexts {
    QString Fmt;
    std::unordered_map<int64_t, QString> ByValue;
  };
  static thread_local TTexts texts;
  if (texts.Fmt != AFmt || texts.ByValue.size() >= 8192) {
    texts.ByValue.clear();
    texts.Fmt = AFmt;
  }
  const auto [it, added] = texts.ByValue.try_emplace(AValue.Raw());
  if (added) it->second = FormatFloat(AFmt, AValue.ToDouble());
  return it->second;
}

}  // namespace

bool TChartPainting::DrawRightPrice(int AX, int AY, TColor AColor, Currency AValue) {
  TChartCanvas& c = Canvas();
  const QString t = FormatPrice(C.Code, 2, AValue) + QLatin1Char(' ');
  const int x = C.ChartRect().right() - c.TextWidth(t);
  if (AX >= x) return false;
  c.Brush.Style = bsClear;
  c.Font.Color = AColor;
  TextOut(x, AY - GetTextH(), t);
  return true;
}

void TChartPainting::SyncTrendLegs(bool ACounts) {
  // Legs given by hand (a snapshot or test) stay until the chart's trend
  // step has found legs of its own; from then on the chart's run leads.
  if (C.TrendDatas.empty() && !TrendFromChart_) return;
  TrendFromChart_ = true;
  // A paint runs no display, so what one phase of it took holds for the
  // rest of it; between paints every call takes them again.
  if (!InPaint_ || !TrendLegsTaken_) {
    TrendLegs.clear();
    for (const TTrendData& d : C.TrendDatas)
      TrendLegs.push_back({.Idx = d.Idx,
                           .Price = d.Price,
                           .ExIdx = d.Idx2,
                           .ExPrice = d.Price2,
                           .Falling = d.IsPeak,
                           .First = d.SegStart,
                           .Last = d.SegEnd});
    TrendLastEd = C.TrendLastEd;
    TrendTurnLevel = C.TrendTurnLevel;
    TrendLegsTaken_ = true;
  }
  // The counts are one field of every bar record: read only for a paint
  // that writes them.
  if (ACounts && (!InPaint_ || !TrendCountsTaken_)) {
    TrendCounts.resize(C.Datas.size());
    for (size_t i = 0; i < C.Datas.size(); ++i) TrendCounts[i] = C.Datas[i].X().TrendNewCnt;
    TrendCountsTaken_ = true;
  }
}

void TChartPainting::PhaseTrend() {
  const TChartParam& prm = C.GetParam();
  const bool trend = C.IsItem(chiTrend);
  SyncTrendLegs(trend && prm.TreDpC);
  if (P.Back || TrendLegs.size() < 2) return;
  if (!trend && !prm.TreVs && !prm.TreS && !prm.TreHL && !prm.TreL && !prm.TreDpC) return;
  if (!C.FArrowKabuka || !C.HasData()) return;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  QRect main;
  C.GetMainRect(main);
  const int mainBottom = main.top() + main.height();
  c.ClipRectangle(r.left(), r.top(), r.right(), r.bottom());
  c.Pen = TChartPen{.Color = clBlack, .Style = psSolid, .Width = 1, .Mode = pmCopy};
  c.Brush.Style = bsClear;
  const TColor fallCol = LinePens[27].Color, riseCol = LinePens[28].Color;
  const auto xOf = [&](int AIndex) { return C.GetXPos(AIndex - C.SIndex); };
  const auto yOf = [&](Currency v) { return C.GetYPos(v.ToDouble()); };
  const auto countAt = [&](int AIndex) {
    return AIndex >= 0 && AIndex < int(TrendCounts.size()) ? TrendCounts[size_t(AIndex)] : 0;
  };
  const bool inverted = C.LeftAxis()->Inverted;
  const bool sin8 = C.IsItem(chiSin8);
  const int lastBar = std::min(C.LastIdx, int(C.Datas.size()) - 1);
  QPoint lastPeak, prevPeak, lastTrough, prevTrough, lastLabel;
  bool lastFalling = false;
  QString s;
  // PriceToStr(0, false, ...) of a price above 0 with the code's format
  // looked up once: the code stays put while the pane is drawn, and a chart
  // of many bars has a label at every leg.
  QString priceFmt;
  GetPriceFmt(0, priceFmt);
  const auto legPrice = [&priceFmt](Currency AValue) { return LegPriceText(priceFmt, AValue); };

  for (size_t i = 1; i < TrendLegs.size(); ++i) {
    const TTrendLeg& leg = TrendLegs[i];
    const bool hasNext = i + 1 < TrendLegs.size();
    c.Font.Size = 9;

    // 1. The leg line and the counts of new highs and lows along it.
    if (trend && hasNext) {
      const TTrendLeg& next = TrendLegs[i + 1];
      const int x1 = xOf(leg.Idx), y1 = yOf(leg.Price), x2 = xOf(next.Idx), y2 = yOf(next.Price);
      if (leg.Falling) {
        C.SetLinePen(193);
        c.Line(x1, y1, x2, y2);
      }
      if (prm.TreDpC) {
        const int th = GetTextH();
        for (int j = std::max(leg.First, 1); j <= leg.Last && j < int(C.Datas.size()); ++j) {
          const int n = countAt(j);
          if (j == leg.First || std::abs(n) < 3 || n == countAt(j - 1)) continue;
          const int x = xOf(j);
          const int onLine = RowAt(x1, y1, x2, y2, x) - th;
          const TData& d = C.Datas[size_t(j)];
          const QString t = QString::number(leg.Falling ? -n : n);
          int y;
          if (leg.Falling) {
            y = std::max(onLine, yOf(d.Lo)) + 2 * th + 2;
            c.Font.Color = fallCol;
          } else {
            y = std::min(onLine, yOf(d.Hi)) - 2 * th - 2;
            c.Font.Color = riseCol;
          }
          TextOut(x - c.TextWidth(t) / 2, y, t);
        }
      }
    }

    // 2. The leg's extreme price.
    if (prm.TreHL && leg.ExPrice > Currency() && leg.ExIdx >= C.SIndex) {
      s = legPrice(leg.ExPrice);
      const int tw = c.TextWidth(s), th = GetTextH();
      const int mark = C.GetMarkWidth(leg.ExIdx - C.SIndex);
      const int x = xOf(leg.ExIdx) - tw / 2;
      int y;
      if (leg.Falling != inverted) {
        y = yOf(leg.ExPrice) - th - mark - mark / 2 - 5;
        if (sin8) y -= 3 * th + 4;
        y = std::max(y, main.top() + 8);
      } else {
        y = yOf(leg.ExPrice) + mark + mark / 2 + 6;
        if (sin8) y += 3 * th;
        if (y > mainBottom - th) y = mainBottom - 2 * th;
      }
      const bool crowded = std::abs(x - lastLabel.x()) < tw / 2 && std::abs(y - lastLabel.y()) < th;
      if (!crowded) {
        c.Font.Color = leg.Falling ? fallCol : riseCol;
        TextOut(x, y, s);
        lastLabel = QPoint(x, y);
      }
    }

    // 3. The extreme's line, until a bar breaks it.
    if (prm.TreL && leg.ExPrice > Currency() && C.InDspRange(leg.ExIdx)) {
      int end = -1;
      for (int j = leg.ExIdx + 1; j <= lastBar; ++j) {
        const TData& d = C.Datas[size_t(j)];
        if (d.Ed <= Currency()) continue;
        if (leg.Falling ? d.Hi > leg.ExPrice : d.Lo < leg.ExPrice) {
          end = j;
          break;
        }
      }
      if (end < 0) end = C.EIndex;
      C.SetLinePen(leg.Falling ? 27 : 28);
      c.Pen.Style = psDot;
      const int y = yOf(leg.ExPrice);
      // A break beyond the shown bars ends the line at the right edge.
      const int xEnd = end > C.EIndex ? r.right() : xOf(end);
      c.Line(xOf(leg.ExIdx), y, xEnd, y);
      if (end == C.EIndex && C.IsSeriesIdx(lastBar - C.SIndex)) {
        s = legPrice(leg.ExPrice);
        s += QLatin1Char(' ');
        const int x = r.right() - c.TextWidth(s);
        if (x >= xOf(lastBar)) {
          c.Font.Color = c.Pen.Color;
          TextOut(x, y - GetTextH2(), s);
        }
      }
      c.Pen.Style = psSolid;
    }

    // 4. Support lines through the peaks and troughs.
    if (prm.TreS) {
      const QPoint pt(xOf(leg.ExIdx), yOf(leg.Price));
      QPoint& last = leg.Falling ? lastPeak : lastTrough;
      QPoint& prev = leg.Falling ? prevPeak : prevTrough;
      C.SetLinePen(leg.Falling ? 27 : 28);
      if (!last.isNull()) {
        c.Line(last.x(), last.y(), pt.x(), pt.y());
        if (prm.TreSR && pt.x() != last.x()) {
          const int xe = xOf(C.EIndex);
          const int ye = int(std::lround(last.y() + double(xe - last.x()) * (pt.y() - last.y()) / (pt.x() - last.x())));
          c.Pen.Style = psDot;
          c.Line(pt.x(), pt.y(), xe, ye);
          c.Pen.Style = psSolid;
        }
      }
      prev = last;
      last = pt;
    }
    lastFalling = leg.Falling;
    if (!hasNext && C.InDspRange(lastBar)) {
      const int x = xOf(lastBar);
      const int pen1 = lastFalling ? 28 : 27, pen2 = lastFalling ? 27 : 28;
      if (TrendLastEd > Currency()) {
        C.SetLinePen(pen1);
        const int y = yOf(TrendLastEd);
        c.Line(x, y, r.right(), y);
        DrawRightPrice(x, y, LinePens[size_t(pen1)].Color, TrendLastEd);
      }
      if (TrendTurnLevel > Currency()) {
        C.SetLinePen(pen2);
        c.Pen.Style = psDot;
        const int y = yOf(TrendTurnLevel);
        c.Line(x, y, r.right(), y);
        c.Pen.Style = psSolid;
        DrawRightPrice(x, y, LinePens[size_t(pen2)].Color, TrendTurnLevel);
      }
    }
  }

  // 5. The displayed range's highest high and lowest low.
  if (prm.TreVs && C.InDspRange(C.HiIdx) && C.InDspRange(C.LoIdx)) {
    c.Pen = TChartPen{.Color = riseCol, .Style = psSolid, .Width = 1, .Mode = pmCopy};
    int y = yOf(C.GetRangeHigh());
    c.Line(xOf(C.HiIdx), y, r.right(), y);
    c.Pen.Color = fallCol;
    y = yOf(C.GetRangeLow());
    c.Line(xOf(C.LoIdx), y, r.right(), y);
  }

  // 6. The channel point of the last leg.
  if (prm.TreS) {
    c.Pen = TChartPen{.Color = clBlack, .Style = psDot, .Width = 1, .Mode = pmCopy};
    QPoint from, at;
    bool found = false;
    if (lastFalling && lastPeak.x() != prevPeak.x() && !prevPeak.isNull()) {
      const int y = lastTrough.y() +
                    (lastPeak.y() - prevPeak.y()) * (lastPeak.x() - lastTrough.x()) / (lastPeak.x() - prevPeak.x());
      from = lastTrough, at = QPoint(lastPeak.x(), y), found = true;
    } else if (!lastFalling && lastTrough.x() != prevTrough.x() && !prevTrough.isNull()) {
      const int y = lastPeak.y() + (lastTrough.y() - prevTrough.y()) * (lastTrough.x() - lastPeak.x()) /
                                       (lastTrough.x() - prevTrough.x());
      from = lastPeak, at = QPoint(lastTrough.x(), y), found = true;
    }
    if (found) {
      const TColor col = lastFalling ? riseCol : fallCol;
      c.Pen.Color = lastFalling ? riseCol : fallCol;
      c.Line(from.x(), from.y(), at.x(), at.y());
      c.Pen.Style = psSolid;
      const int h = std::max(C.GetCandleHalf(0, true), 2);
      c.Brush = TChartBrush{.Color = col, .Style = bsSolid};
      c.Ellipse(at.x() - h, at.y() - h, at.x() + h + 1, at.y() + h + 1);
      c.Brush.Color = clWhite;
      const int in = std::max(h / 2, 1);
      c.Ellipse(at.x() - in, at.y() - in, at.x() + in + 1, at.y() + in + 1);
      if (prm.TreHL) {
        PriceToStr(0, false, s, Currency(C.FArrowKabuka->YScreenToValue(at.y())));
        const int mark = C.GetMarkWidth(C.LastIdx - C.SIndex);
        const int y = lastFalling ? at.y() + mark + 2 : at.y() - GetTextH() - mark;
        c.Brush.Style = bsClear;
        c.Font.Color = col;
        TextOut(at.x() - c.TextWidth(s) / 2, y, s);
      }
    }
  }
  c.UnClipRectangle();
}
