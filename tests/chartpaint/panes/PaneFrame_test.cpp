// Pane separators and the chart frame: a thin black border on a lower
// pane's top, drawn wide in the grid colour while the user drags it; the
// outline from a chart rectangle 468 px wide, a stub below.

#include "PaintFixture.h"
#include "platform/chart/ChartSeries.h"

namespace {

class PaneFrameTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Chart.GridColor = clFuchsia;
    // An RSI pane in the volume pane's place.
    Show(chiRSI1);
    auto* s = Chart.AddSeries<TFastLineSeries>();
    s->SetCustomVertAxis(Chart.FAxisDeki);
    Chart.FLineSrRSI[1] = s;
  }
  std::unique_ptr<TChartPainting> Painting;
};

TEST_F(PaneFrameTest, SeparatorWideWhileItsBorderIsDragged) {
  Paint();
  const int y = Chart.FAxisDeki->IStartPos();
  const int x = Chart.ChartRect().center().x() + 7;
  EXPECT_EQ(At(x, y), TColor(clBlack));
  EXPECT_NE(At(x, y - 1), TColor(clFuchsia));
  Host.Splitter = true;
  Host.PointerKnown = true;
  Host.Pointer = QPoint(x, y);
  Paint();
  EXPECT_EQ(At(x, y), TColor(clBlack)) << "a black line on the wide one";
  EXPECT_TRUE(At(x, y - 1) == clFuchsia || At(x, y + 1) == clFuchsia) << "3 px in the grid colour";
}

TEST_F(PaneFrameTest, OutlineFrom468Pixels) {
  const struct {
    const char* Name;
    int Width;
    bool Outline;
  } cases[] = {{"468 px wide", 468, true}, {"467 px wide: a stub only", 467, false}};
  for (const auto& c : cases) {
    // The chart rectangle is the width less 10 % at the right and the axis.
    Chart.MarginRight = 0;
    Chart.MarginLeft = 0;
    int w = c.Width;
    for (int k = 0; k < 3; ++k) {
      Chart.SetSize(w, 400);
      Paint();
      w += c.Width - Chart.ChartRect().width();
    }
    ASSERT_EQ(Chart.ChartRect().width(), c.Width) << c.Name;
    const QRect r = Chart.ChartRect();
    EXPECT_EQ(At(r.right(), r.center().y()) == clBlack, c.Outline) << c.Name;
  }
}

}  // namespace
