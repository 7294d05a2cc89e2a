// The cursor bar's marker with its date label, which follows the option
// and the mouse, and the memo strip's blocks for bars with a memo text.

#include <algorithm>

#include "PaintFixture.h"

namespace {

class CursorMarkerTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Chart.MarginBottom = 12;
    Chart.UpdateLayout();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
    Chart.CursorIdx = 21;  // Tuesday 2025-07-01
  }
  bool Wrote(const QString& t) const {
    return std::any_of(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; });
  }

  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

TEST_F(CursorMarkerTest, MarkerOnTheMemoPanelsTopEdge) {
  Paint();
  // The memo panel starts 14 rows above the chart's bottom.
  const int x = Chart.GetXPos(21 - Chart.SIndex);
  EXPECT_EQ(At(x, 400 - 14 - 2), TColor(clBlack));
  EXPECT_NE(At(x + 5, 400 - 14 - 2), TColor(clBlack));
}

TEST_F(CursorMarkerTest, DateLabelFollowsTheOptionAndTheMouse) {
  const QRect r = Chart.ChartRect();
  const struct {
    const char* Name;
    int ValueDsp;
    bool DspEd;
    bool MouseInside;
    bool Label;
  } cases[] = {
      {"read-out at the mouse, mouse over the plot", 1, false, true, true},
      {"read-out at the mouse, mouse outside", 1, false, false, false},
      {"other read-out mode, mouse over the plot", 0, false, true, false},
      {"last bar shown with its price", 0, true, false, true},
  };
  for (const auto& c : cases) {
    Chart.SetValueDsp(c.ValueDsp);
    Chart.SetDspEd(c.DspEd);
    Host.PointerKnown = true;
    Host.Pointer = c.MouseInside ? r.center() : QPoint(r.center().x(), r.bottom() + 30);
    Texts.clear();
    Paint();
    EXPECT_EQ(Wrote("7/1"), c.Label) << c.Name;
  }
  // A monthly chart labels year and month.
  Chart.Style = chtMon;
  Chart.SetDspEd(true);
  Chart.Datas[21].Dt = EncodeDate(2025, 3, 31);
  Texts.clear();
  Paint();
  EXPECT_TRUE(Wrote("2025/3"));
}

TEST_F(CursorMarkerTest, MemoStripBlocksOnlyForMemoText) {
  Chart.Datas[15].Txt = QStringLiteral("決算発表");
  Chart.Datas[18].Txt = QStringLiteral("  　 ");
  Paint();
  const QImage& strip = Painting->MemoStrip;
  ASSERT_EQ(strip.height(), 3);
  const QRgb green = ColorToQColor(clGreen).rgb();
  EXPECT_EQ(strip.pixel(Chart.GetXPos(5), 2), green);
  EXPECT_NE(strip.pixel(Chart.GetXPos(8), 2), green) << "a memo of blanks";
  // The next paint starts from a clear strip.
  Chart.Datas[15].Txt.clear();
  Paint();
  EXPECT_NE(Painting->MemoStrip.pixel(Chart.GetXPos(5), 2), green);
}

}  // namespace
