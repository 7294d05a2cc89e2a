// The thumbnail page of the main window on the sample data: page 0 is the
// thumbnail page, it shows the stocks of the tree from the first, and the
// first stock's thumbnail paints candles and volume bars. The page's picture
// is kept beside the test output (thumbnail-page.png).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>

#include "ShownMainWindow.h"
#include "app/stocktree/MainTree.h"
#include "common/TestSupport.h"
#include "datastore/services/ServiceLinks.h"
#include "thumbnails/ChartB.h"
#include "thumbnailsui/ChartBWidget.h"
#include "thumbnailsui/ThumbChart.h"
#include "thumbnailsui/ThumbnailF.h"

namespace {

TEST(ThumbnailPage, TheFirstStocksOfTheTreeShowAsThumbnails) {
  TShownMainWindow main;
  TMainF& form = main.Form;
  ASSERT_TRUE(main.Show());
  auto* page = form.findChild<TThumbnailF*>("ThumbnailF");
  ASSERT_NE(page, nullptr);
  form.resize(1400, 900);
  form.ChangePage(0);
  QApplication::processEvents();
  page->ReDspNow();
  QApplication::processEvents();

  TThumbChart& grid = *page->ThumbChart;
  ASSERT_GT(grid.ChartCount(), 0);
  const TCdNams tree = form.StockTree().TreeCdNams();
  ASSERT_FALSE(tree.empty());
  ASSERT_FALSE(grid.ShownCdNams().empty());
  EXPECT_EQ(grid.ShownCdNams().front().Code, tree.front().Code);

  // The first shown stock with prices paints its candles and volume.
  int withData = -1;
  for (int i = 0; i < grid.ChartCount() && withData < 0; ++i)
    if (grid.GetChart(i)->HasChartData()) withData = i;
  ASSERT_GE(withData, 0) << "no thumbnail of the first page has prices";
  TChartB& chart = *grid.GetChart(withData);
  TChartBWidget& widget = *grid.GetChartWidget(withData);
  const QImage img = widget.grab().toImage();
  page->grab().save(QDir::current().filePath(QStringLiteral("thumbnail-page.png")));

  // Candle bodies: pixels in the price pane that are neither the plot's
  // background nor the grid.
  const QRect r = chart.ChartRect();
  const QColor back = ColorToQColor(chart.BackColor);
  int priceMarks = 0;
  const int priceBottom = chart.RightAxis()->IEndPos();
  for (int y = r.top() + 2; y < priceBottom - 2; ++y)
    for (int x = r.left() + 2; x < r.right() - 2; ++x) priceMarks += img.pixelColor(x, y) != back;
  EXPECT_GT(priceMarks, r.width());
  // Volume bars: the volume pane is not a plain band.
  if (chart.FHasDk && TChartB::IsItem(chiDeki)) {
    const int vy = chart.FAxDeki->IEndPos() - 2;
    int bars = 0;
    const QColor band = img.pixelColor(r.left() + 1, vy);
    for (int x = r.left() + 2; x < r.right() - 2; ++x) bars += img.pixelColor(x, vy) != band;
    EXPECT_GT(bars, 5);
  }
  // The page registered the thumbnails' link.
  ThumbnailLink().SelectCount(1);
  EXPECT_EQ(grid.ChartCount(), 4);
}

}  // namespace
