// Axis labels adjusted per pane, their copies at the right edge of a wide
// chart, the chart title, the pivot level lines and the axes that follow the
// price axis.

#include "PaintFixture.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// Calls the painting's label callback, title, pivot and axis steps directly instead of through a
// full paint. Results are read from the label argument, the axis properties and TextLog, which
// records the painted texts. Label sends a text through FGetAxisLabel, and one such call can both
// change the axis's own label and paint a copy at the right edge. Tests that check pixel positions
// call UpdateLayout after changing a range or the chart's size, because positions depend on both.
class AxisLabels : public PaintTest {
 protected:
  // Returns the item's axis, creating it on first use. The slot is taken by reference, so the new
  // axis is stored in the chart and later calls for the same item get it back with any range set
  // since.
  TChartAxis* Pane(TChtItem item) {
    TChartAxis*& a = Chart.FAxis(item);
    if (!a) {
      a = Chart.AddCustomAxis();
      a->StartPosition = 62;
      a->EndPosition = 100;
      a->SetMinMax(-500, 500);  // tested labels never stand at an end
    }
    return a;
  }
  // The callback rewrites its text argument in place, so a copy goes in and comes back. An empty
  // result means that the axis shows no label there.
  QString Label(TChartPainting& p, TChartAxis* axis, const QString& text) {
    QString t = text;
    p.FGetAxisLabel(axis, nullptr, -1, t);
    return t;
  }
};

}  // namespace

TEST_F(AxisLabels, LabelsByPane) {
  TChartPainting painting(Chart, &Host);
  TChartParam& prm = Chart.GetParam();
  prm.PivoD2 = 0;
  prm.ForD2 = 0;
  // The number is read out of the label text, with or without a percent sign. Limits are
  // inclusive: RSI keeps 100 and loses 110, %R keeps -100 and 0. Pivot values are rounded to the
  // nearest level before the name is looked up, so 1.4 becomes 1 and reads R1, and 0.5 becomes 0
  // and reads Pivot.
  const struct {
    const char* Name;
    TChtItem Item;
    const char* In;
    const char* Out;
  } rows[] = {
      {"RSI above 100 goes", chiRSI1, "110", ""},
      {"RSI at 100 stays", chiRSI1, "100", "100"},
      {"RSI below 0 goes", chiRSI1, "-10 %", ""},
      {"%R at -100 stays", chiR1, "-100", "-100"},
      {"%R at 0 stays", chiR1, "0", "0"},
      {"%R at 10 goes", chiR1, "10", ""},
      {"a deviation beyond 100 goes", chiAv1S, "120.0 %", ""},
      {"a deviation within stays", chiAv1S, "-80.0 %", "-80.0 %"},
      {"pivot level 1", chiPivoD, "1", "R1"},
      {"between pivot levels: the nearer name", chiPivoD, "1.4", "R1"},
      {"half-way rounds to even", chiPivoD, "0.5", "Pivot"},
      {"beyond the pivot names", chiPivoD, "5", "5"},
      {"Fibonacci pivot -4", chiFbPvD, "-4", "FS4"},
      {"pivot panel level 3", chiPvDn, "3", "HBOP"},
      {"pivot panel beyond the names", chiPvDn, "6", ""},
      {"average order 2", chiAvZB, "2", "6   2 "},
      {"average order 5", chiAvZB, "5", ""},
      {"averaged candles: never", chiCaAvs, "50", ""},
      {"another pane unchanged", chiMACD, "12,345", "12,345"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Label(painting, Pane(r.Item), QString::fromUtf8(r.In)).toStdString(), std::string(r.Out)) << r.Name;

  // PivoD2 switches the pivot panel from names to numbers: 2 now stays 2, and only the 0 gains a
  // blank.
  prm.PivoD2 = 1;
  EXPECT_EQ(Label(painting, Pane(chiPvDn), "0"), QStringLiteral("0 "));
  EXPECT_EQ(Label(painting, Pane(chiPvDn), "2"), QStringLiteral("2"));

  // The blanks around the 0 must not keep it from being recognised.
  EXPECT_TRUE(Label(painting, Chart.FAxisDeki, " 0 ").isEmpty()) << "the volume pane's 0";
  EXPECT_TRUE(Label(painting, Chart.LeftAxis(), "-5").isEmpty()) << "no negative prices";
}

TEST_F(AxisLabels, ForceIndexLabelsUndoTheCompression) {
  TChartPainting painting(Chart, &Host);
  // The compressed scale applies with ForD2 at 2; the general table keeps it at 0.
  Chart.GetParam().ForD2 = 2;
  TChartAxis* a = Pane(chiFo);
  // r = v (v / F(v))^2 with F(v) = 5 sqrt(5 v): 20 -> 20 x (20 / 50)^2 = 3.2
  // (hidden: small), 80 -> 80 x (80 / 100)^2 = 51.2, 0 -> 0.
  EXPECT_TRUE(Label(painting, a, "20").isEmpty());
  EXPECT_EQ(Label(painting, a, "80"), QStringLiteral("51.2 % "));
  // F(0) is 0, so the formula cannot be evaluated here. Zero is shown as it is, although the small
  // 3.2 is hidden.
  EXPECT_EQ(Label(painting, a, "0"), QStringLiteral("0.0 % "));
  EXPECT_TRUE(Label(painting, a, "120").isEmpty()) << "out of the pane's range first";
}

TEST_F(AxisLabels, ParentPivotLabelsAreCollectedNotShown) {
  TChartPainting painting(Chart, &Host);
  Chart.FAxisPtPv = Chart.AddCustomAxis();
  Chart.FAxisPtPv->SetMinMax(-5, 5);
  Chart.GetParam().PtPvD1 = 1;
  EXPECT_TRUE(Label(painting, Chart.FAxisPtPv, "2").isEmpty());
  Chart.GetParam().PtPvD1 = 0;
  EXPECT_TRUE(Label(painting, Chart.FAxisPtPv, "3").isEmpty());
  // Both labels were blanked, but only the 2 seen while PtPvD1 was 1 is kept; the 3 arrived with
  // it at 0.
  EXPECT_EQ(painting.PtPvLabels, std::vector<Currency>{Currency(2)});
}

TEST_F(AxisLabels, RightEdgeCopiesOnlyOnWideCharts) {
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> texts;
  painting.TextLog = &texts;
  TChartAxis* rsi = Pane(chiRSI1);
  rsi->SetMinMax(0, 100);
  Chart.UpdateLayout();
  // The axis keeps its label with the blanks, while the copy is trimmed to 50. Its width is
  // therefore measured on the trimmed text.
  EXPECT_EQ(Label(painting, rsi, " 50 "), QStringLiteral(" 50 "));
  ASSERT_EQ(texts.size(), 1u);
  const int right = Chart.ChartRect().left() + Chart.ChartRect().width();
  const int textW = Chart.Canvas().TextWidth(QStringLiteral("50"));
  EXPECT_EQ(texts[0].Text, QStringLiteral("50"));
  // Copies are right-aligned: adding the text's width to its x gives a fixed edge, one digit's
  // width short of the legend position.
  EXPECT_EQ(texts[0].At.x() + textW, right + Chart.GetLegendX(true) - Chart.Canvas().TextWidth(QStringLiteral("0")));
  EXPECT_EQ(texts[0].At.y(), rsi->CalcPosValue(50) - painting.GetTextH2());
  EXPECT_EQ(texts[0].Color, clBlack);
  // The ends of a pane are not copied.
  texts.clear();
  // 100 is a valid RSI label on the axis itself, but it stands at the maximum of the range, so no
  // copy is painted.
  Label(painting, rsi, "100");
  EXPECT_TRUE(texts.empty());
  // The price axis loses its top and bottom labels.
  const QString top = Chart.LeftAxis()->LabelText(Chart.LeftAxis()->Maximum());
  EXPECT_TRUE(Label(painting, Chart.LeftAxis(), top).isEmpty());
  EXPECT_EQ(Label(painting, Chart.LeftAxis(), "120"), QStringLiteral("120"));

  // Narrow: nothing at the right edge, the labels themselves stay.
  Chart.SetSize(500, 400);
  Chart.UpdateLayout();
  texts.clear();
  EXPECT_EQ(Label(painting, rsi, "50"), QStringLiteral("50"));
  EXPECT_TRUE(texts.empty());
  // The price axis loses its end label at this size too, so that rule does not depend on the
  // copies.
  EXPECT_TRUE(Label(painting, Chart.LeftAxis(), top).isEmpty());
}

TEST_F(AxisLabels, TitleNamesTheBarKindAndTheCursorDate) {
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> texts;
  painting.TextLog = &texts;
  // 120 minutes are worded as two hours, while 45 stay minutes. Bar -1 means no cursor date, and
  // bar 3 gets none although it exists, because it is not among the shown bars.
  const struct {
    const char* Name;
    TChartStyle Style;
    int Minutes;
    int Bar;
    QString Want;
  } rows[] = {
      {"two-hour bars", chtFun, 120, -1, QStringLiteral(" 2時間足 ")},
      {"45-minute bars", chtFun, 45, -1, QStringLiteral(" 45分足 ")},
      {"half-day bars", chtFun, -99, -1, QStringLiteral(" 半日足 ")},
      {"daily bars with the cursor date", chtDay, 0, 12,
       QStringLiteral(" 日足 ") + FormatBarDate(chtDay, false, Chart.Datas[12].Dt) + QLatin1Char(' ')},
      {"a bar outside the shown range: no date", chtDay, 0, 3, QStringLiteral(" 日足 ")},
  };
  for (const auto& r : rows) {
    Chart.Style = r.Style;
    // Half-day bars are marked by FunId -99 rather than by a length, so SetFunMinutes is bypassed.
    if (r.Minutes == -99)
      Chart.GetParam().FunId = -99;
    else if (r.Style == chtFun)
      Chart.SetFunMinutes(r.Minutes);
    texts.clear();
    // The returned x is where the title starts, so the check does not depend on the title's width.
    const int x = painting.DrawTitle(r.Bar);
    ASSERT_FALSE(texts.empty()) << r.Name;
    EXPECT_EQ(texts[0].Text.toStdString(), r.Want.toStdString()) << r.Name;
    EXPECT_EQ(texts[0].At, QPoint(x, 2)) << r.Name;
    EXPECT_EQ(texts[0].Color, clNavy) << r.Name;
  }
  Chart.Style = chtDay;
  Chart.UpdTime = QStringLiteral("12:34:56");
  texts.clear();
  const int x = painting.DrawTitle(-1);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].Text, QStringLiteral("更新 12:34:56"));
  // The update time starts 10 pixels after the title's width. TitleRect is read only after
  // DrawTitle has run, since its width belongs to the title just painted.
  EXPECT_EQ(texts[1].At, QPoint(x + painting.TitleRect.width() + 10, 5));
  EXPECT_EQ(painting.TitleRect.top(), 2);
}

TEST_F(AxisLabels, PivotHalfLevelsNeedARowOfTextEach) {
  TChartPainting painting(Chart, &Host);
  Chart.FAxisPtPv = Chart.AddCustomAxis();
  TChartAxis* a = Chart.FAxisPtPv;
  a->StartPosition = 0;
  a->EndPosition = 100;
  std::vector<TPaintText> texts;
  painting.TextLog = &texts;
  a->SetMinMax(-4, 4);  // 50 pixels per level
  Chart.UpdateLayout();
  // 100 and 300 are the ends of the lines. With false the names start one pixel after 300; with
  // true they end one pixel before 100, so their width must be subtracted.
  painting.DrawPivotLevels(a, 100, false, 300);
  // Seven whole levels and the six halves between them; at 50 pixels per level the halves have 25
  // pixels to the next name.
  EXPECT_EQ(texts.size(), 13u);
  EXPECT_EQ(texts[0].At.x(), 301) << "names right of the lines";
  texts.clear();
  a->SetMinMax(-100, 100);  // 2 pixels per level
  Chart.UpdateLayout();
  painting.DrawPivotLevels(a, 100, true, 300);
  // Half a level is now a single pixel, so the six halves go, while the whole levels stay even at
  // 2 pixels apart.
  EXPECT_EQ(texts.size(), 7u) << "whole levels only";
  EXPECT_EQ(texts[0].At.x() + Chart.Canvas().TextWidth(texts[0].Text), 99) << "names left of the lines";
}

TEST_F(AxisLabels, RightAndSubPaneAxesFollowThePriceAxis) {
  TChartPainting painting(Chart, &Host);
  TChartAxis* sub = Chart.AddCustomAxis();
  Chart.MainSubAxes = {sub};
  StyleInis[chtDay].DnHeight = 25;
  TChartAxis* left = Chart.LeftAxis();
  // Format and direction are set before AdjustAxes because it carries them over to the other axes.
  left->AxisValuesFormat = QStringLiteral(",0 ");
  left->Inverted = true;
  painting.AdjustAxes();
  TChartAxis* right = Chart.RightAxis();
  EXPECT_TRUE(right->Visible) << "a wide chart";
  EXPECT_EQ(Chart.FArrowKabuka->VertAxis, aBothVertAxis);
  // The gap changes sides with the axis: the trailing blank goes and a full-width space leads.
  EXPECT_EQ(right->AxisValuesFormat, QStringLiteral("　,0"));
  EXPECT_EQ(right->Minimum(), left->Minimum());
  EXPECT_EQ(right->Maximum(), left->Maximum());
  EXPECT_TRUE(right->Inverted);
  EXPECT_EQ(sub->Minimum(), 50);
  // A quarter of a price span of 100, counted up from the minimum of 50, ends at 75.
  EXPECT_EQ(sub->Maximum(), 75) << "DnHeight percent of the price range";
  EXPECT_TRUE(sub->Inverted);

  Chart.SetSize(500, 400);
  // The second pass has to undo the first: the right axis is hidden and the series goes back to
  // the left axis alone.
  painting.AdjustAxes();
  EXPECT_FALSE(Chart.RightAxis()->Visible);
  EXPECT_EQ(Chart.FArrowKabuka->VertAxis, aLeftAxis);
}
