// The thumbnail page of the main window on the sample data: page 0 is the
// thumbnail page, it shows the stocks of the tree from the first, and the
// first stock's thumbnail paints candles and volume bars. The page's picture
// is kept beside the test output (thumbnail-page.png). The navigation
// buttons and the view menu's page actions follow the grid's first and last
// page; a candle kind chosen in the window stays through an edit on the
// indicator panel.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "ShownMainWindow.h"
#include "app/mainwindow/MainActions.h"
#include "app/stocktree/MainTree.h"
#include "common/TestSupport.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/ServiceLinks.h"
#include "thumbnails/ChartB.h"
#include "thumbnailsui/ChartBWidget.h"
#include "thumbnailsui/ChartIndexB.h"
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

// The main window on the thumbnail page with the tree's stocks shown, four
// charts a page.
TThumbnailF* ShowThumbnailPage(TShownMainWindow& main) {
  TMainF& form = main.Form;
  auto* page = form.findChild<TThumbnailF*>("ThumbnailF");
  if (!page) return nullptr;
  form.resize(1400, 900);
  form.ChangePage(0);
  QApplication::processEvents();
  ThumbnailLink().SelectCount(1);
  page->ReDspNow();
  QApplication::processEvents();
  return page;
}

// The grid's page buttons and the view menu's page actions grey at the
// first and the last page and come back when the grid leaves it; the
// window's own update (its timer) sets them.
TEST(ThumbnailPage, ThePageButtonsAndActionsFollowTheFirstAndLastPage) {
  TShownMainWindow main;
  TMainF& form = main.Form;
  ASSERT_TRUE(main.Show());
  TThumbnailF* page = ShowThumbnailPage(main);
  ASSERT_NE(page, nullptr);
  const TThumbChart& grid = *page->ThumbChart;
  ASSERT_EQ(grid.ChartCount(), 4);
  ASSERT_GT(grid.CdNams().size(), 8u) << "three pages at least";

  auto* backPg = form.findChild<QToolButton*>("btnBackPg");
  auto* back = form.findChild<QToolButton*>("btnBack");
  auto* next = form.findChild<QToolButton*>("btnNext");
  auto* nextPg = form.findChild<QToolButton*>("btnNextPg");
  ASSERT_TRUE(backPg && back && next && nextPg);
  TMainActions& acts = form.Actions();
  QAction* first = acts.Action("actFirst");
  QAction* prevPage = acts.Action("actBackPg");
  QAction* nextPage = acts.Action("actNextPg");
  QAction* last = acts.Action("actLast");
  ASSERT_TRUE(first && prevPage && nextPage && last);
  // The state of the four buttons and four actions, backward ones first.
  auto looks = [&](bool backOn, bool forwardOn) {
    return backPg->isEnabled() == backOn && back->isEnabled() == backOn && first->isEnabled() == backOn &&
           prevPage->isEnabled() == backOn && next->isEnabled() == forwardOn && nextPg->isEnabled() == forwardOn &&
           nextPage->isEnabled() == forwardOn && last->isEnabled() == forwardOn;
  };

  ASSERT_EQ(grid.TopIndex(), 0);
  EXPECT_TRUE(WaitFor([&] { return looks(false, true); }, 5000)) << "the first page: only forward";

  QTest::mouseClick(nextPg, Qt::LeftButton);
  EXPECT_EQ(grid.TopIndex(), 4) << "▶▶ turns a page";
  EXPECT_TRUE(WaitFor([&] { return looks(true, true); }, 5000)) << "a middle page: both ways";

  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(grid.TopIndex(), 4 + grid.Pager().Cols) << "▶ moves a row";

  for (int k = 0; k < 1000 && nextPg->isEnabled(); ++k) {
    QTest::mouseClick(nextPg, Qt::LeftButton);
    WaitFor([&] { return grid.Pager().AtLast ? !nextPg->isEnabled() : nextPg->isEnabled(); }, 5000);
  }
  EXPECT_TRUE(grid.Pager().AtLast);
  EXPECT_EQ(grid.ShownCdNams().back().Code, grid.CdNams().back().Code);
  EXPECT_TRUE(WaitFor([&] { return looks(true, false); }, 5000)) << "the last page: only back";

  // The view menu's 前頁 and 最初へ.
  prevPage->trigger();
  EXPECT_FALSE(grid.Pager().AtLast);
  EXPECT_TRUE(WaitFor([&] { return looks(true, true); }, 5000));
  first->trigger();
  EXPECT_EQ(grid.TopIndex(), 0);
  EXPECT_TRUE(WaitFor([&] { return looks(false, true); }, 5000));
  last->trigger();
  EXPECT_TRUE(grid.Pager().AtLast);
  EXPECT_TRUE(WaitFor([&] { return looks(true, false); }, 5000));
}

// Renko chosen in the window's candle box while the indicator panel shows:
// a period typed on the panel afterwards is stored, and the thumbnails stay
// Renko (the panel had put back the kind it showed before).
TEST(ThumbnailPage, ACandleKindChosenInTheWindowStaysThroughAPanelEdit) {
  TShownMainWindow main;
  TMainF& form = main.Form;
  ASSERT_TRUE(main.Show());
  TThumbnailF* page = ShowThumbnailPage(main);
  ASSERT_NE(page, nullptr);
  QAction* pin = form.Actions().Action("actIndexPin");
  ASSERT_NE(pin, nullptr);
  if (!page->MadeIndexPanel() || page->MadeIndexPanel()->isHidden()) pin->trigger();
  TChartIndexBF* panel = page->MadeIndexPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());

  constexpr int Renko = 6;
  auto* candle = form.findChild<QComboBox*>("cmbCandle");
  ASSERT_NE(candle, nullptr);
  ASSERT_NE(page->GetChartKind(), Renko);
  candle->setCurrentIndex(Renko);
  emit candle->activated(Renko);
  ASSERT_EQ(page->GetChartKind(), Renko);

  auto* edit = qobject_cast<TKvMaskEdit*>(panel->Control(QStringLiteral("Ave1E")));
  ASSERT_NE(edit, nullptr);
  for (int i = 0; i < panel->pgcIndex->count(); ++i)
    if (panel->pgcIndex->widget(i)->isAncestorOf(edit)) panel->pgcIndex->setCurrentIndex(i);
  ASSERT_TRUE(edit->isVisible());
  const int slot = TThumbChart::GetIniMode() - ThumbSlotFirst;
  ASSERT_GE(slot, 0);
  const TChartParam& param = ThumbChartParams[size_t(ThumbStyle)][size_t(slot)];
  const int period = param.Ave1 == 30 ? 31 : 30;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::number(period));
  QTest::keyClick(edit, Qt::Key_Return);

  EXPECT_EQ(param.Ave1, period) << "the typed period is stored";
  EXPECT_EQ(page->GetChartKind(), Renko) << "the chosen kind stays";
  EXPECT_EQ(candle->currentIndex(), Renko);
}

}  // namespace
