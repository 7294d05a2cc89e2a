// The value tip: the value line of the lower panes (a table of panes), the
// marks lists of the cursor bar, the panel kept inside the chart, and the
// cursor-bar followers told once per move.

#include <algorithm>

#include "PaintFixture.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {

// Puts a TChartPainting over the chart and host of the base fixture and checks it in two ways: by
// calling its text builders directly with an item, a value or a pointer height, and by running
// whole paints and reading the state they leave. Chart, Host and Painting carry over from step to
// step within a test, so the order of the paints matters.
class ValueTipTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
  }
  std::unique_ptr<TChartPainting> Painting;
};

TEST_F(ValueTipTest, PaneValuesInThePanesFormats) {
  TChartParam& p = Chart.GetParam();
  p.DkFoD = 0;
  struct TCase {
    TChtItem Item;
    double Value;
    const char* Text;
    bool DateKept;
  } cases[] = {
      {chiRSI1, 55.5, "55.50 %", true},
      {chiAtrK, 1.5, "1.50 倍", true},
      {chiSnkAB, -0.5, "-0.50 σ", true},
      {chiDkFo, 1234.4, "1,234", true},
      {chiSGVaD, 12, "足本数： 12", true},
      {chiPvDn, 1234.5, "Pivot： 1,234.50", true},
      {chiAvZB, 2, "Position： 6   2 ", true},
      {chiAvZB, 7, "Position： ", false},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Text);
    // Set afresh for each case because TipPaneValue takes the date by reference and may empty it:
    // the last case, value 7, leaves only the label and no date.
    QString date = QStringLiteral("25/06/02");
    TColor col = clBlack;
    EXPECT_EQ(Painting->TipPaneValue(k.Item, k.Value, 0, date, col), QString::fromUtf8(k.Text));
    EXPECT_EQ(date.isEmpty(), !k.DateKept);
  }
}

TEST_F(ValueTipTest, SignalRowsPaneReadsTheRowUnderThePointer) {
  Chart.MarkItems = {{.Y = 100, .Sim = smAw1k, .Name = QStringLiteral("逆ウォッチ")}};
  Painting->CurBar.S().SimRuns[smAw1k] = 3;
  QString date;
  TColor col = clBlack;
  // The one row stands at Y 100: a pointer at 90 misses it, one at 102 still hits.
  EXPECT_TRUE(Painting->TipPaneValue(chiMarks, 0, 90, date, col).isEmpty()) << "between rows";
  EXPECT_EQ(Painting->TipPaneValue(chiMarks, 0, 102, date, col),
            QStringLiteral("逆ウォッチ　") + FormatTrend(3, 2));
  EXPECT_EQ(col, TColor(clRed));
}

TEST_F(ValueTipTest, MarksListsByTheTipsOption) {
  Chart.Datas[29].S().SimFlags[smAw1k] = true;
  QString buys, sells;
  bool exit = false;
  Chart.SetValueTips(1);
  EXPECT_GT(Painting->GetMarkLists(29, buys, sells, exit), 0);
  EXPECT_TRUE(buys.startsWith(QStringLiteral("▲：買いマーク\r\n"))) << qPrintable(buys);
  EXPECT_TRUE(sells.isEmpty());
  Chart.SetValueTips(0);
  // buys still holds the text of the first call, so finding it empty also proves that GetMarkLists
  // resets it.
  Painting->GetMarkLists(29, buys, sells, exit);
  EXPECT_TRUE(buys.isEmpty()) << "a signal outside the chosen set that did not act";
}

TEST_F(ValueTipTest, PanelStaysInsideTheChart) {
  Chart.SetValueHLine(1);
  Chart.SetValueTips(1);
  Host.PointerKnown = true;
  const QRect r = Chart.ChartRect();
  // Three pixels from the bottom right corner, where a panel hung right of or below the pointer
  // would leave the chart.
  Host.Pointer = QPoint(r.right() - 3, r.bottom() - 3);
  Paint();
  ASSERT_TRUE(Painting->ValueTipShown);
  EXPECT_LE(Painting->TipRect.right(), Chart.Width());
  EXPECT_LE(Painting->TipRect.bottom(), r.bottom());
  Host.PointerKnown = false;
  Paint();
  EXPECT_FALSE(Painting->ValueTipShown) << "cleared by the next paint";
}

TEST_F(ValueTipTest, CursorFollowersAreToldOncePerMove) {
  const auto moved = [this] { return !Host.Afters.empty() && Host.Afters.back().CursorMoved; };
  Paint();
  EXPECT_TRUE(moved()) << "the first paint brings the followers up to date";
  Paint();
  EXPECT_FALSE(moved());
  Chart.CursorIdx = 25;
  // Values other than -1, so that the reset by a moving paint can be seen.
  Chart.LinkIdxS = 3;
  Chart.LinkIdxE = 4;
  Paint();
  EXPECT_TRUE(moved());
  EXPECT_EQ(Chart.LinkIdxS, -1);
  EXPECT_EQ(Chart.LinkIdxE, -1);
  Paint();
  EXPECT_FALSE(moved());
}

}  // namespace
