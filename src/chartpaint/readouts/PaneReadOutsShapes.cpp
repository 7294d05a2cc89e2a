// The read-out blocks of the bar-shape sub-panes under the candles:
// averaged (heikin-ashi), new-value, renko, kagi, point-and-figure, yin-yang,
// stacked yin-yang and grouped bars. Each block opens with the bar kind's
// trend count as a title; the rows after it continue the title's colour.

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/readouts/PaneReadOuts.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ChartTexts.h"

// Walks the sub-pane axes and picks a block by the item on each. The lambdas share RowPos and the
// canvas pen, so title has to run before any row: it places the block at its anchor and leaves the
// colour that the rows pick up.
void TPaneReadOuts::ShapePanes() {
  const TChartParam& p = Prm();
  TChartCanvas& c = P.Canvas();
  const auto price = [this](Currency v) {
    QString s;
    P.PriceToStr(2, false, s, v);
    return s;
  };
  for (const TChartAxis* axis : C.MainSubAxes) {
    // Slots of the array can be empty.
    if (!axis) continue;
    // A row after the title, underlined in the colour the title left.
    const auto row = [&](const QString& cap, const QString& value) {
      // The pen colour is read when the row is drawn, so changing the pen between the title and
      // its rows would change their colour too.
      RowPos = DrawAxisLegendRow(axis, RowPos, cap, value, false, TLineColor(c.Pen.Color), clBlack, false);
    };
    const auto title = [&](const QString& cap, int anchor, int count) {
      RowPos = DrawTrendRow(axis, anchor, cap, true, count, false, 0);
    };
    // High, open with close, low.
    const auto fourPrices = [&](Currency o, Currency h, Currency l, Currency e) {
      // The price is part of the caption and the value stays empty. These three rows and the title
      // make the four that the -4 anchors of the callers stand for.
      row(QStringLiteral("　　　高： %1").arg(price(h)), {});
      row(QStringLiteral("始:%1").arg(price(o)), QStringLiteral("終:%1").arg(price(e)));
      row(QStringLiteral("　　　安： %1").arg(price(l)), {});
    };
    const auto openClose = [&](Currency o, Currency e) {
      row(QStringLiteral("始:%1").arg(price(o)), QStringLiteral("終:%1").arg(price(e)));
    };
    // The yin-yang averages: each boxed in its pen with its change.
    const auto averages = [&](std::span<const int> periods, std::span<const Currency> values,
                              std::span<const Currency> prevs, int firstPen) {
      // Writes two rows per average. The length comes from periods alone, so values and prevs must
      // hold at least as many entries.
      for (size_t k = 0; k < periods.size(); ++k) {
        QString v;
        P.PriceToStr(0, false, v, values[k]);
        // The pens of one family are consecutive: with firstPen 362, four averages use 362 to 365.
        RowPos = DrawAxisLegendRow(axis, RowPos, FormatCaption(QStringLiteral("Ave (%3d "), periods[k]), v, true,
                                   TLineColor(LinePens[size_t(firstPen) + k].Color), clBlack, false);
        RowPos = DrawPaneValueRow(axis, RowPos, QStringLiteral(" 〃 前比"), values[k] - prevs[k], -1);
      }
    };
    switch (C.GetAxisItem(axis)) {
      case chiCaAvC: {
        const int n = p.CanAvS;
        // The number indexes CaAv, so a setting outside 1 to 9 has to leave before the access; the
        // pane then gets no rows.
        if (n < 1 || n > 9) break;
        const TCaAvRec& r = Cur.X().CaAv[size_t(n)];
        title(FormatCaption(QStringLiteral("平均足( %1d "), n), -4, r.Run);
        fourPrices(r.Op, r.Hi, r.Lo, r.Ed);
        break;
      }
      case chiSinNC:
        // The anchor matches the rows drawn, here the title and one open and close row. The kagi
        // and point-and-figure blocks add a pattern row and use -3.
        title(QStringLiteral("新値足"), -2, Cur.X().SinNeCnt);
        openClose(Cur.X().SinNeSt, Cur.X().SinNeEd);
        break;
      case chiRenkC:
        title(QStringLiteral("練行足"), -2, Cur.X().RenkoCnt);
        openClose(Cur.X().RenkoSt, Cur.X().RenkoEd);
        break;
      case chiKagiC:
        title(QStringLiteral("カギ足"), -3, Cur.X().KagiCnt);
        openClose(Cur.X().KagiSt, Cur.X().KagiEd);
        row({}, FormatPattern(Cur.X().KgCnt));
        break;
      case chiPFC:
        title(QStringLiteral("Ｐ＆Ｆ"), -3, Cur.X().PfCnt);
        openClose(Cur.X().PfSt, Cur.X().PfEd);
        row({}, FormatPattern(Cur.X().PfSgCnt));
        break;
      case chiInYoC: {
        title(QStringLiteral("陰陽足"), -7, Cur.S().SimRuns[smIY1k]);
        const int periods[] = {p.InYo1, p.InYo2, p.InYo3, p.InYo4};
        const Currency v[] = {Cur.X().InYoAv1, Cur.X().InYoAv2, Cur.X().InYoAv3, Cur.X().InYoAv4};
        // Must list the averages in the same order as v, since each change is taken entry by
        // entry.
        const Currency pv[] = {Prev.X().InYoAv1, Prev.X().InYoAv2, Prev.X().InYoAv3, Prev.X().InYoAv4};
        averages(periods, v, pv, 362);
        break;
      }
      case chiKInYC: {
        title(QStringLiteral("重ね陰陽足"), -9, Cur.S().SimRuns[smKIY1k]);
        const int periods[] = {p.KInYo1, p.KInYo2, p.KInYo3, p.KInYo4, p.KInYo5};
        const Currency v[] = {Cur.X().KInYoAv1, Cur.X().KInYoAv2, Cur.X().KInYoAv3, Cur.X().KInYoAv4, Cur.X().KInYoAv5};
        const Currency pv[] = {Prev.X().KInYoAv1, Prev.X().KInYoAv2, Prev.X().KInYoAv3, Prev.X().KInYoAv4, Prev.X().KInYoAv5};
        // The fifth average only while it has a period.
        const size_t n = p.KInYo5 >= 1 ? 5 : 4;
        // All three spans are cut to the same n, so an unused fifth average adds neither a value
        // row nor a change row.
        averages(std::span(periods).first(n), std::span(v).first(n), std::span(pv).first(n), 365);
        break;
      }
      case chiSgVaC: {
        const TSgBoxRec& b = Cur.X().SgBox;
        // The pen is chosen before the title is drawn. An open equal to the close counts as rising
        // and takes 179; only a close below the open takes 180.
        C.SetLinePen(b.Op <= b.Ed ? 179 : 180);
        // The number in the caption is the cursor bar's own group size, so it can change from bar
        // to bar, unlike the averaged bars' number, which is a setting.
        title(FormatCaption(QStringLiteral("集合足( %2d "), Cur.X().SGVaD), -4, Cur.X().SgvCnt);
        fourPrices(b.Op, b.Hi, b.Lo, b.Ed);
        break;
      }
      // An axis with any other item gets no block and leaves RowPos as it was.
      default:
        break;
    }
  }
}
