#include "app/qa/QaScriptKit.h"

#include <gtest/gtest.h>

#include "QaScriptRun.h"
#include "app/qa/QaScripts.h"

// The preparation routines change the program's state once: performed again
// they leave it as it is.
TEST(QaScriptKitTest, PreparationRoutinesAreRepeatable) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  TQaEngine& qa = *run.Engine();
  QaMissingNames().clear();

  UnpinStockList(qa);
  EXPECT_FALSE(StockListPinned());
  PinStockList(qa);
  PinStockList(qa);
  EXPECT_TRUE(StockListPinned());
  ShowMarketPanel(qa);
  EXPECT_TRUE(run.Main().SijoPanelOpen());
  UnpinStockList(qa);
  EXPECT_FALSE(StockListPinned());

  GoPage(qa, 1);
  EXPECT_EQ(run.Main().PageNo(), 1);
  PinIndexPanel(qa);
  EXPECT_TRUE(run.Main().ChartIndexShown());
  GoChartPage(qa, true);
  EXPECT_FALSE(run.Main().ChartIndexShown());
  GoPage(qa, 0, true);
  EXPECT_EQ(run.Main().PageNo(), 0);
  EXPECT_FALSE(StockListPinned());

  SetColumns(qa, 2, 0);
  EXPECT_EQ(ColumnCount, 2);
  EXPECT_EQ(ColumnPos, 0);
  MarketComboFirst(qa);
  ThumbDaily(qa);
  EXPECT_TRUE(QaMissingNames().isEmpty()) << QaMissingNames().join(u' ').toStdString();
  EXPECT_TRUE(run.Messages.Errors().isEmpty()) << run.Messages.Errors().join(u'\n').toStdString();
}

// A step without a script does nothing but its bookkeeping: its button
// turns flat.
TEST(QaScriptKitTest, StepWithoutScriptEndsNormally) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  run.RunStep(11100, 1);
  ASSERT_NE(run.Qa()->AnsButton(1), nullptr);
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}

// The trading-record and profit/loss pages are made at their first use; a
// search by name reaches their controls all the same, from the whole
// program and from the main window, without changing the page.
TEST(QaScriptKitTest, ControlsOfPagesNotMadeYetAreFound) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  QaMissingNames().clear();
  const int page = run.Main().PageNo();
  ASSERT_EQ(run.Main().findChild<QWidget*>(QStringLiteral("PLF")), nullptr);
  QObject* calc = QaFind(QStringLiteral("btnCalc"));
  ASSERT_NE(calc, nullptr);
  EXPECT_TRUE(run.Main().isAncestorOf(qobject_cast<QWidget*>(calc)));
  EXPECT_NE(QaFindIn(&run.Main(), QStringLiteral("TradingF")), nullptr);
  EXPECT_EQ(run.Main().PageNo(), page);
  EXPECT_TRUE(QaMissingNames().isEmpty()) << QaMissingNames().join(u' ').toStdString();
}
