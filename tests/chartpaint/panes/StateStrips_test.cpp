// The state strips and trading panes: the multi-period strip's rows, the
// own simulation's widths and the simulation's position zones with their
// counts and profit texts.

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "PaintFixture.h"
#include "components/ShadedDrawing.h"
#include "components/numbers/NumberFormat.h"

namespace {

// One pane of AItem from 62 % to 100 % of the chart.
class StateStrips : public PaintTest {
 protected:
  // Puts AItem into a pane of its own: a fresh custom axis with the range 0 to 1 is stored as the
  // item's axis, PaneAxes is replaced by the left axis and this one, and ShowOnly switches the
  // display to the item. The returned axis gives the pane's pixel edges, which the tests read
  // after Paint().
  TChartAxis* ShowPane(TChtItem AItem) {
    TChartAxis* a = Chart.AddCustomAxis();
    a->StartPosition = 62;
    a->EndPosition = 100;
    a->SetMinMax(0, 1);
    a->Grid.Visible = false;
    Chart.FAxis(AItem) = a;
    Chart.PaneAxes = {Chart.LeftAxis(), a};
    ShowOnly({AItem});
    return a;
  }
  // Matches whole texts, not prefixes, and keeps the drawing order. The pointers lead into Log, so
  // they hold until the next Paint() adds to it or clear() empties it.
  std::vector<const TPaintText*> All(const QString& AText) const {
    std::vector<const TPaintText*> r;
    for (const TPaintText& t : Log)
      if (t.Text == AText) r.push_back(&t);
    return r;
  }
  // Stays empty unless the test hands its address to the painting's TextLog.
  std::vector<TPaintText> Log;
};

TEST_F(StateStrips, SanyakuRowsByStateHighlightAndSkippedBars) {
  TChartAxis* pane = ShowPane(chiIchiY);
  // Copies without a terminator and leaves the rest zero, so "TTT" becomes three letters and two
  // zero characters. The text may have at most five characters, or the copy would run past the
  // array.
  const auto text = [](const char* s) {
    std::array<char, 5> t{};
    std::copy(s, s + std::strlen(s), t.begin());
    return t;
  };
  for (TData& b : Chart.Datas) b.X().Sanyaku = text("TF-TF");
  // Bar 20 short of its five characters and bar 24 after a bar without a
  // close: both left out, the next cells reach back to the last one drawn.
  Chart.Datas[20].X().Sanyaku = text("TTT");
  // Its first letter differs from the common "TF-TF", so the sell colour at bar 20's place can
  // come from this bar's cell alone.
  Chart.Datas[21].X().Sanyaku = text("FF-TF");
  // An empty close makes bar 24 the bar after a gap. Its "TTTTT" would give the buy colour, while
  // the expected sell colour comes from bar 25's "FFFFF".
  Chart.Datas[23].Ed = Currency();
  Chart.Datas[24].X().Sanyaku = text("TTTTT");
  Chart.Datas[25].X().Sanyaku = text("FFFFF");
  Chart.Datas[27].S().SimFlags[smIc5k] = true;
  TChartPainting painting(Chart, &Host);
  Paint();
  const int h = (pane->IEndPos() - pane->IStartPos()) / 3;
  // GetXPos counts from the first visible bar, hence the subtraction of SIndex. The y lies in the
  // middle of one of three equal rows, one per leading letter of the state: T buy, F sell,
  // anything else here the third colour.
  const auto row = [&](int ABar, int ARow) {
    // Beside the bar's centre, where a date separator may run.
    return At(Chart.GetXPos(ABar - Chart.SIndex) + 2, pane->IStartPos() + 1 + ARow * h + h / 2);
  };
  const TColor buy = Chart.GetClKaiB(), sell = Chart.GetClUriB();
  const TColor other = QColorToColor(DarkenColor(ColorToQColor(LinePens[103].Color), -96));
  EXPECT_EQ(row(15, 0), buy);
  EXPECT_EQ(row(15, 1), sell);
  EXPECT_EQ(row(15, 2), other);
  EXPECT_EQ(row(20, 0), sell) << "bar 21's cell covers the short text's bar";
  EXPECT_EQ(row(20, 2), other);
  EXPECT_EQ(row(24, 0), sell) << "bar 25's cell covers the bar after the gap";
  EXPECT_EQ(row(24, 1), sell);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(row(27, r), LinePens[58].Color) << "the buy signal's highlight";
}

TEST_F(StateStrips, CounterCaptionAtThePaneBottom) {
  TChartAxis* pane = ShowPane(chiHg);
  TChartPainting painting(Chart, &Host);
  painting.TextLog = &Log;
  Paint();
  const auto counter = All(QStringLiteral("Counter"));
  ASSERT_EQ(counter.size(), 2u) << "in both invocations";
  // The caption hangs from the lower edge: its top is one text height above the pane's end.
  EXPECT_EQ(counter[0]->At, QPoint(Chart.ChartRect().left() + 2, pane->IEndPos() - painting.GetTextH()));
}

TEST_F(StateStrips, MultiRowsAndTheSelectedRowLabel) {
  TChartAxis* pane = ShowPane(chiCaAvs);
  // A run of 1 in all nine rows makes the buy colour the expected fill, so its absence below shows
  // that no cell was drawn.
  for (TData& b : Chart.Datas)
    for (int row = 1; row <= 9; ++row) b.X().CaAv[size_t(row)].Run = 1;
  TChartPainting painting(Chart, &Host);
  painting.TextLog = &Log;

  // Outside 1..9 no cell is drawn; the caption and the label still are.
  Chart.GetParam().CanAvS = 0;
  Paint();
  const int x = Chart.GetXPos(25 - Chart.SIndex);
  EXPECT_NE(At(x, pane->IStartPos() + 3), Chart.GetClKaiB());
  ASSERT_FALSE(All(QStringLiteral("Multi")).empty());
  ASSERT_FALSE(All(QStringLiteral("<0>")).empty());
  EXPECT_EQ(All(QStringLiteral("<0>")).front()->At.y(), pane->IStartPos());

  // Row 1 selected: it takes everything above rows 9..2, highlighted.
  Chart.GetParam().CanAvS = 1;
  Paint();
  // Rows 9 to 2 take a tenth each, which leaves about two tenths for the selected row. In a pane
  // of 100 px, row 9 is probed 5 px above the bottom.
  const int h = (pane->IEndPos() - pane->IStartPos()) / 10;
  EXPECT_EQ(At(x, pane->IStartPos() + 3), LinePens[58].Color);
  EXPECT_EQ(At(x, pane->IEndPos() - h / 2), Chart.GetClKaiB()) << "row 9 at the bottom in the buy colours";
}

TEST_F(StateStrips, OwnSimulationWidthsAtTheCursorBar) {
  TChartAxis* pane = ShowPane(chiSmTr);
  TData& b = Chart.Datas[29];
  b.S().MySim[MySimBuySide].Favour = Currency(150);
  b.S().MySim[MySimBuySide].Adverse = Currency(-80);
  TChartPainting painting(Chart, &Host);
  painting.TextLog = &Log;
  Paint();
  EXPECT_EQ(At(300, pane->IStartPos() + 3), TColor(0xC8FFFF));
  const auto win = All(QStringLiteral("Max利幅："));
  ASSERT_EQ(win.size(), 4u) << "two pairs in each invocation";
  EXPECT_EQ(win[0]->Color, clRed);
  EXPECT_EQ(win[1]->Color, clBlue);
  // The expected text goes through the painter's own price format, so the lookup does not depend
  // on the number of decimals.
  QString fmt;
  painting.GetPriceFmt(2, fmt);
  const auto value = All(FormatFloat(fmt, 150));
  ASSERT_FALSE(value.empty());
  const QRect r = Chart.ChartRect();
  // The sum left + width is one more than QRect::right(), so the values end 2 px before that edge.
  EXPECT_EQ(value[0]->At.x() + Chart.Canvas().TextWidth(value[0]->Text), r.left() + r.width() - 2)
      << "values are right-aligned";

  StyleInis[size_t(Chart.Style)].BkColorNo = 4;
  Paint();
  EXPECT_EQ(At(300, pane->IStartPos() + 3), TColor(0xF8F8F8));
}

TEST_F(StateStrips, SimulationZonesCountAndProfitTexts) {
  TChartAxis* pane = ShowPane(chiSim);
  // Flat 10..14, long 15..22, short 23..29 (still open at the last bar).
  for (int i = 0; i < 30; ++i) Chart.Datas[size_t(i)].S().SimState = i < 15 ? 0 : (i < 23 ? 1 : 2);
  // The result of the long zone 15..22 is stored on bar 23, the first bar with the new state.
  Chart.Datas[23].S().SimBuyGain = Currency::FromDouble(1234.5);
  Chart.Datas[23].S().SimBuyGainPct = Currency::FromDouble(5.25);
  TChartPainting painting(Chart, &Host);
  painting.TextLog = &Log;
  Paint();
  const int y = pane->IStartPos() + 2;
  // Demands exactly one such text, on the top text line of the pane. State 0 starts at bar 0, yet
  // the count is 5 because it begins at bar 10.
  const auto countAt = [&](const char* AText) {
    const auto t = All(QString::fromLatin1(AText));
    return t.size() == 1 && t[0]->At.y() == y;
  };
  EXPECT_TRUE(countAt("-5-"));
  EXPECT_TRUE(countAt("-8-"));
  EXPECT_TRUE(countAt("-7-")) << "the open zone counts its last bar";
  const auto profit = All(QStringLiteral("[1,234.5] 5.25 %"));
  ASSERT_EQ(profit.size(), 1u) << "zones and their texts only under the grid";
  EXPECT_EQ(profit[0]->At.y(), y + Chart.Canvas().TextHeight(QStringLiteral("0")));
  EXPECT_EQ(All(QStringLiteral("[利益額] 率%")).size(), 2u);
  EXPECT_EQ(At(Chart.GetXPos(18 - Chart.SIndex), (pane->IStartPos() + pane->IEndPos()) / 2), Chart.GetClKaiB());

  // A two-bar zone shows what fits of its text.
  for (int i = 15; i < 30; ++i) Chart.Datas[size_t(i)].S().SimState = i < 17 ? 1 : 0;
  Chart.Datas[17].S().SimBuyGain = Currency(12);
  Chart.Datas[17].S().SimBuyGainPct = Currency::FromDouble(1.5);
  Log.clear();
  Paint();
  // The distance of two bars is the room of the zone 15..16, whose result again stands on the bar
  // after it, 17.
  const int w = Chart.GetXPos(2) - Chart.GetXPos(0);
  const QString full = QStringLiteral("[12] 1.50 %"), amount = QStringLiteral("[12]");
  auto& cv = Chart.Canvas();
  const QString expect = cv.TextWidth(full) <= w ? full : (cv.TextWidth(amount) <= w ? amount : QString());
  // Since All compares whole texts, "[12]" is not found inside the full form, and the sum proves
  // that at most one form was drawn.
  EXPECT_TRUE(All(full).size() + All(amount).size() == (expect.isEmpty() ? 0u : 1u));
  if (!expect.isEmpty()) EXPECT_EQ(All(expect).size(), 1u);
}

}  // namespace
