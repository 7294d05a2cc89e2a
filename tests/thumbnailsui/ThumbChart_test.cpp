// The thumbnail grid offscreen over synthetic price files: charts counted and
// placed, pages of codes loaded into them, the scroll bar, the wheel, going
// to a code, the candle kind, and the charts' clicks.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

#include "thumbnails/ThumbFixture.h"
#include "thumbnailsui/ChartBWidget.h"
#include "thumbnailsui/ThumbChart.h"

namespace {

class ThumbChartTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    for (int i = 0; i < 10; ++i) {
      const QString code = QString::number(1301 + i);
      WriteDays(code, 30);
      Grid.AddCd(code, QStringLiteral("銘柄%1").arg(i));
    }
    Grid.SetStyle(chtDay);
    Grid.resize(600, 400);
    Grid.SetThumbCnt(1);  // 2 x 2
  }
  QStringList Shown() const {
    QStringList codes;
    for (const TCdNam& e : Grid.ShownCdNams()) codes << e.Code;
    return codes;
  }
  void Wheel(int dy) {
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Grid, &e);
  }
  TThumbChart Grid;
};

TEST_F(ThumbChartTest, PagesOfTenCodesOnFourCharts) {
  ASSERT_EQ(Grid.ChartCount(), 4);
  EXPECT_EQ(Shown(), QStringList({"1301", "1302", "1303", "1304"}));
  EXPECT_EQ(Grid.GetChart(1)->FCd, "1302");
  EXPECT_EQ(Grid.GetChart(4), nullptr);
  Grid.Navigate(tnRowForward);
  EXPECT_EQ(Shown(), QStringList({"1303", "1304", "1305", "1306"}));
  Grid.Navigate(tnLast);
  EXPECT_EQ(Shown(), QStringList({"1309", "1310"}));
  EXPECT_TRUE(Grid.GetChartWidget(1)->isVisibleTo(&Grid));
  EXPECT_FALSE(Grid.GetChartWidget(2)->isVisibleTo(&Grid));
  EXPECT_TRUE(Grid.Pager().AtLast);
  // The wheel down on the last page does nothing; up goes back one row.
  Wheel(-120);
  EXPECT_EQ(Grid.TopIndex(), 8);
  Wheel(120);
  EXPECT_EQ(Grid.TopIndex(), 6);
}

TEST_F(ThumbChartTest, TheScrollBarFollowsThePage) {
  EXPECT_TRUE(Grid.ScrollBar()->isVisibleTo(&Grid));
  Grid.Navigate(tnPageForward);
  EXPECT_EQ(Grid.ScrollBar()->value(), 8);
  // A list that fits one page hides the bar.
  Grid.ClearList();
  for (const char* c : {"1301", "1302", "1303"}) Grid.AddCd(QString::fromLatin1(c), {});
  Grid.Navigate(tnFirst);
  EXPECT_TRUE(Grid.Pager().AtFirst);
  EXPECT_TRUE(Grid.Pager().AtLast);
  EXPECT_FALSE(Grid.ScrollBar()->isVisibleTo(&Grid));
  EXPECT_FALSE(Grid.MouseAtScrollEnd(Grid.mapToGlobal(QPoint(595, 5))));
}

TEST_F(ThumbChartTest, GoingToACode) {
  EXPECT_TRUE(Grid.GotoCd("1303", false));
  EXPECT_EQ(Grid.TopIndex(), 0);  // already shown
  EXPECT_TRUE(Grid.GotoCd("1303", true));
  EXPECT_EQ(Grid.TopIndex(), 2);
  EXPECT_EQ(Shown().front(), "1303");
  EXPECT_TRUE(Grid.GotoCd("1308", false));
  EXPECT_EQ(Grid.TopIndex(), 7);
  EXPECT_EQ(Shown(), QStringList({"1308", "1309", "1310"}));
  EXPECT_TRUE(Grid.GotoCd("1310", true));
  EXPECT_EQ(Grid.TopIndex(), 8);  // clipped to the last page's top
  EXPECT_FALSE(Grid.GotoCd("9999", true));
  EXPECT_EQ(Grid.TopIndex(), 8);
}

TEST_F(ThumbChartTest, ReShowReloadsOnlyTheChartOfTheCode) {
  const TDateTime later = EncodeDate(2025, 7, 31);
  WriteDays("1301", 30, later);
  WriteDays("1302", 30, later);
  Grid.ReShowCd("1302");
  const auto lastDay = [this](int i) { return Grid.GetChart(i)->FDatas[size_t(Grid.GetChart(i)->FLastIndex)].Dt; };
  EXPECT_EQ(lastDay(1), later);
  EXPECT_EQ(lastDay(0), EncodeDate(2025, 6, 30));
}

TEST_F(ThumbChartTest, TheCandleKindReplacesTheMainBarItem) {
  Grid.SetCandleKind(tkLine);
  EXPECT_EQ(Grid.GetChartKind(), tkLine);
  const TChtItems items = TChartB::Items();
  EXPECT_TRUE(items.Contains(chiLine));
  EXPECT_FALSE(items.Contains(chiCandle));
  Grid.SetCandleKind(42);  // only removes: the slot counts as candles
  EXPECT_FALSE(TChartB::Items().Contains(chiLine));
  EXPECT_EQ(Grid.GetChartKind(), tkCandle);
}

TEST_F(ThumbChartTest, CountChoicesAndTheUserGrid) {
  Grid.SetThumbCnt(0);  // 600 pixels: Round(1.8) = 2
  EXPECT_EQ(Grid.ChartCount(), 4);
  Grid.FNx = 3;
  Grid.FNy = 1;
  Grid.SetThumbCnt(10);
  EXPECT_EQ(Grid.ChartCount(), 3);
  EXPECT_EQ(Grid.Pager().Cols, 3);
  Grid.FNy = 2;
  Grid.SetThumbCnt(10);  // the same choice with another size recounts
  EXPECT_EQ(Grid.ChartCount(), 6);
  Grid.FNx = 0;
  Grid.SetThumbCnt(10);
  EXPECT_EQ(Grid.ChartCount(), 0);
}

TEST_F(ThumbChartTest, ClicksReachTheOwnerWithTheCode) {
  QStringList clicked;
  Grid.OnChartClick = [&](TChartB&, const QString& code) { clicked << code; };
  TChartBWidget* w = Grid.GetChartWidget(2);
  const QPoint at(w->width() / 2, w->height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
  QApplication::sendEvent(w, &release);
  EXPECT_EQ(clicked, QStringList{"1303"});
}

// A grid sized while its list is empty only counts its charts; filled and
// shown later, it shows what a grid filled before sizing shows.
TEST_F(ThumbChartTest, ChartsCountedOnAnEmptyListAreMadeWhenFirstShown) {
  // The chart widgets made (the widget class has no meta object of its own).
  const auto made = [](const QWidget& grid) {
    int n = 0;
    for (QObject* child : grid.children()) n += dynamic_cast<TChartBWidget*>(child) ? 1 : 0;
    return n;
  };
  TThumbChart late;
  late.SetStyle(chtDay);
  late.resize(600, 400);
  late.SetThumbCnt(1);
  EXPECT_EQ(late.ChartCount(), 4);
  EXPECT_EQ(made(late), 0);
  for (int i = 0; i < 10; ++i) late.AddCd(QString::number(1301 + i), QStringLiteral("銘柄%1").arg(i));
  late.Navigate(tnSame);
  ASSERT_EQ(made(late), 4);
  EXPECT_EQ(late.ShownCdNams().size(), Grid.ShownCdNams().size());
  EXPECT_EQ(late.ShownCdNams().front().Code, Grid.ShownCdNams().front().Code);
  EXPECT_EQ(late.ScrollBar()->isVisibleTo(&late), Grid.ScrollBar()->isVisibleTo(&Grid));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(late.GetChartWidget(i)->geometry(), Grid.GetChartWidget(i)->geometry());
    EXPECT_EQ(late.GetChartWidget(i)->grab().toImage(), Grid.GetChartWidget(i)->grab().toImage());
  }
  // Asked for before any code, a chart is made at its counted place.
  TThumbChart asked;
  asked.resize(600, 400);
  asked.SetThumbCnt(1);
  TChartBWidget* w = asked.GetChartWidget(3);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isVisibleTo(&asked));
  EXPECT_EQ(w->geometry().bottomRight(), QPoint(599, 399));  // no scroll bar without a list
  EXPECT_EQ(asked.GetChart(4), nullptr);
}

}  // namespace
