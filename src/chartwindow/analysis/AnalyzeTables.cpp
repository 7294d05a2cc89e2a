/*
 * Turns the figures a chart already holds into display texts for three tables and works out where
 * a panel goes on the screen. The table functions read the chart through a const reference, build
 * a new result on each call and keep nothing between calls. CntTableOf starts from the texts of
 * CntTableLabels, so labels and values share one cell layout. PlaceAnalyzePanel is plain geometry
 * on the rectangles passed in and never sees the chart.
 */
#include "chartwindow/analysis/AnalyzeTables.h"

#include <algorithm>
#include <cstdlib>

#include "chart/ChartA.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// A percentage of the count tables (fixed point, four decimals) as shown.
QString Pct(Currency AValue) { return FormatFloat(QStringLiteral("0.00 %"), AValue.ToDouble()); }
// An amount of the count tables.
QString Amount(Currency AValue) { return FormatCurr(QStringLiteral(",0.##"), AValue); }
// Prices and profits that show nothing for 0.
QString PriceOrBlank(Currency AValue) { return FormatCurr(QStringLiteral(",0.##;; "), AValue); }

}  // namespace

// Labels go to the even columns 0 to 6, and the odd columns stay empty for the values. Column 8
// also holds a value but gets no label.
TCntTable CntTableLabels() {
  TCntTable t;
  for (int k = 0; k < 2; ++k) {
    auto& row = t.Cells[size_t(k)];
    row[0][0] = k == 0 ? QStringLiteral("上昇数") : QStringLiteral("下落数");
    row[2][0] = QStringLiteral("平均額");
    row[4][0] = QStringLiteral("陽線率");
    row[4][1] = QStringLiteral("陰線率");
    row[6][0] = row[6][1] = QStringLiteral("平均額");
  }
  return t;
}

TCntTable CntTableOf(const TChartA& AChart) {
  TCntTable t = CntTableLabels();
  for (int k = 0; k < 2; ++k) {
    auto& row = t.Cells[size_t(k)];
    // The candle figures come in two runs of three: 4, 5, 6 fill the first lines of columns 5, 7,
    // 8, and 7, 8, 9 the second lines.
    auto cnt = [&](int n) { return AChart.GetCnt(k, n); };
    row[1][0] = Pct(cnt(1));
    row[3][0] = Amount(cnt(2));
    row[3][1] = Pct(cnt(3));
    row[5][0] = Pct(cnt(4));
    row[5][1] = Pct(cnt(7));
    row[7][0] = Amount(cnt(5));
    row[7][1] = Amount(cnt(8));
    row[8][0] = Pct(cnt(6));
    row[8][1] = Pct(cnt(9));
  }
  return t;
}

TTrendTable TrendTableOf(const TChartA& AChart) {
  TTrendTable t;
  QString unit;
  AChart.GetStyleUnit(unit);
  const std::array<QString, 3> labels = {QStringLiteral("最小"), QStringLiteral("平均"), QStringLiteral("最大")};
  for (int r = 0; r < 3; ++r) {
    auto& row = t.Cells[size_t(r)];
    row[0] = labels[size_t(r)];
    for (int k = 0; k < 2; ++k) {
      // The first column of a side: 1 for k = 0 and 4 for k = 1, as column 0 holds the row label.
      const int c = 1 + 3 * k;
      row[size_t(c)] = PriceOrBlank(AChart.GetTrendCnt(k, 3 * r));
      row[size_t(c + 1)] = FormatFloat(QStringLiteral("0.00 %;;%"), AChart.GetTrendCnt(k, 3 * r + 1).ToDouble());
      // An average length can be a fraction of a bar, so the middle row gets a decimal; the other
      // two are whole bars. The unit is appended even when the number is blank.
      const QString bars = FormatFloat(r == 1 ? QStringLiteral("0.#;; ") : QStringLiteral("0;; "),
                                       AChart.GetTrendCnt(k, 3 * r + 2).ToDouble());
      row[size_t(c + 2)] = QStringLiteral("%1 %2").arg(bars, unit);
    }
  }
  return t;
}

std::vector<TTrendWidthRow> TrendWidthRowsOf(const TChartA& AChart, const TAnalyzeStop& AStop) {
  std::vector<TTrendWidthRow> rows;
  const TTrendDatas& legs = AChart.TrendDatas;
  const int last = int(legs.size()) - 1;
  // The leg before the first row gives its start: fewer than two turning
  // points make no leg.
  const int first = std::max(last - (TrendWidthRowsMax - 1), 1);
  // With 12 legs, first is 4: legs 4 to 11 make the eight rows and leg 3 gives the first start
  // price. With one leg or none, last is below first and the list is empty.
  if (last < first) return rows;
  const int bars = int(AChart.Datas.size());
  const TTrendData* prev = &legs[size_t(first - 1)];
  for (int i = first; i <= last; ++i) {
    if (AStop && AStop()) break;
    const TTrendData& leg = legs[size_t(i)];
    TTrendWidthRow row;
    // A turning index outside the loaded bars leaves the date empty; the row is still added.
    if (leg.Idx >= 0 && leg.Idx < bars) row.Date = FormatBarDate(AChart.Style, true, AChart.Datas[size_t(leg.Idx)].Dt);
    row.From = PriceOrBlank(prev->Price);
    row.To = PriceOrBlank(leg.Price);
    const Currency change = leg.Price - prev->Price;
    row.Hendo = PriceOrBlank(change);
    row.Honsu = QStringLiteral("%1:%2")
                    .arg(leg.IsPeak ? QStringLiteral("↑") : QStringLiteral("↓"))
                    .arg(std::abs(leg.Idx - prev->Idx), 3);
    row.Rising = change > Currency();
    rows.push_back(row);
    prev = &leg;
  }
  return rows;
}

QPoint PlaceAnalyzePanel(const TPanelPlace& A) {
  QPoint p(-1, -1);
  if (A.Pos.y() != 0) {
    p = A.Pos;
  } else {
    // A maximised window reaches past the screen by its frame; the corners
    // are taken from there, as for a window in its normal state.
    int left = A.MainFrame.left(), top = A.MainFrame.top();
    // The shift cancels the frame width added below: with a frame left of 0 and a width of 8, left
    // becomes -8 and code 2 gives x = 0.
    if (A.MainMaximized) {
      left -= A.Frame.width();
      top -= A.Frame.height();
    }
    const int w = A.MainFrame.width(), h = A.MainFrame.height();
    const int fw = A.Frame.width(), fh = A.Frame.height();
    const int pw = A.Panel.width(), ph = A.Panel.height();
    switch (A.Pos.x()) {
      case 0:
        p = A.ChartOrigin - QPoint(1, 1);
        break;
      case 1:
        p = A.MainClientOrigin + QPoint(0, 1);
        break;
      case 2:
        p = QPoint(left + fw, top);
        break;
      case 3:
        p = QPoint(left + w - pw - fw, top);
        break;
      case 4:
        p = QPoint(left + w - pw - fw, top + h - ph - fh);
        break;
      case 5:
        p = QPoint(left + fw, top + h - ph - fh);
        break;
      default:
        break;
    }
    // A corner placed by the program leaves the icons and bars usable
    // (a point the user dragged the panel to stays where it is).
    QRect r(p, A.Panel);
    // The panel only ever moves down. With bars over y 0 to 49 and icons over 50 to 79, a panel at
    // y 10 goes to 50, then to 80. The second pass catches a move below the icons that lands on
    // the bars.
    for (int pass = 0; pass < 2; ++pass)
      for (const QRect& keep : {A.MainBars, A.ChartIcons})
        if (!keep.isEmpty() && r.intersects(keep)) r.moveTop(keep.bottom() + 1);
    p = r.topLeft();
  }
  const QRect& wa = A.WorkArea;
  // The right and bottom limits come first, so a panel larger than the work area ends with its
  // top-left corner visible. Dragged positions pass through here too.
  int x = std::min(p.x(), wa.left() + wa.width() - A.Panel.width());
  x = std::max(x, wa.left());
  int y = std::min(p.y(), wa.top() + wa.height() - A.Panel.height());
  y = std::max(y, wa.top());
  return {x, y};
}
