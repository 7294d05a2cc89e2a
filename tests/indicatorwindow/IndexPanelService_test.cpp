// The panel docked in the chart window on the sample data: it serves the
// active pane of "1332", follows its style and mode, writes its cells into
// the pane's set, and a picture of it with checked rows and signal cells.

#include "indicatorwindow/IndexPanelService.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>

#include "MessageRecorder.h"
#include "PageLooks.h"
#include "PanelOnSample.h"
#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "components/FormColors.h"
#include "controls/buttons/ExpRadio.h"
#include "controls/buttons/RadioGroupA.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/edits/KvStaticTextN.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/settings/Settings.h"
#include "indicatorwindow/IdxTree.h"
#include "indicatorwindow/IndexCatalogue.h"
#include "indicatorwindow/LineDlgOpener.h"
#include "widgetbase/Windows.h"

// The panel docked in a chart window on the sample data, 700 pixels high.
class IndexPanelServiceTest : public PanelOnSampleTest {
 protected:
  IndexPanelServiceTest() { Window.resize(1200, 700); }
};

TEST_F(IndexPanelServiceTest, ThePanelServesTheActivePaneAndFollowsItsMode) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  WaitPainted();
  TChartA& c = *Window.ActiveChart();
  EXPECT_TRUE(ChartToolsLink().IsIndexAChart(c));
  EXPECT_FALSE(Panel().isHidden()) << "pinned: shown for the active pane";
  EXPECT_EQ(Panel().Style(), c.Style);
  EXPECT_EQ(Panel().IniMode(), c.IniMode);

  // Binding the bound chart again reloads nothing: a written count stays.
  ASSERT_TRUE(Panel().SetRowFlag("nSim", "smRs1", 3, 5, false, false));
  Panel().SetChart(&c);
  EXPECT_EQ(Panel().Rows()[158].BuyCnt, 5);
  Panel().Renew();
  EXPECT_EQ(Panel().Rows()[158].BuyCnt, 0);

  // A mode chosen on the pane reaches the panel.
  Window.SetPaneIniMode(&c, 1, 3);
  EXPECT_EQ(c.IniMode, 3);
  EXPECT_EQ(Panel().IniMode(), 3);
  EXPECT_EQ(Panel().Chart(), &c);

  // The panel's cell writes the pane's set.

  {
    TIdxTree& tree = *Panel().IdxTree;
    tree.ExpandTree(1);
    const QModelIndex node = tree.FindNodeByRow(158);
    tree.scrollTo(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(node.siblingAtColumn(1)).center());
    EXPECT_TRUE(c.GetItemSets().Simulations.Contains(smRs1k));
  }
  // Hidden by the pane, the pin follows.
  ChartToolsLink().HideIndexPanel();
  Window.ChartCanHide(c);
  EXPECT_FALSE(IndexPin);
  Window.ShowIndexPanel();
  EXPECT_FALSE(Panel().isHidden());
}

TEST_F(IndexPanelServiceTest, ScreenshotOfThePanelOn1332) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  WaitPainted();
  TChartA& c = *Window.ActiveChart();
  TItemSetRec& sets = c.GetItemSets();
  sets.ChtIndexs.Include(chiRSI1);
  sets.ChtIndexs.Include(chiDvr1);
  sets.Simulations.Include(smDv1k);
  sets.Simulations.Include(smDv1u);
  sets.Simulations.Include(smRs1k);
  Panel().Renew();
  Panel().ExpandTree(0);
  TIdxTree& tree = *Panel().IdxTree;
  tree.expand(tree.FindNodeByRow(0));
  QApplication::processEvents();
  const QImage image = Panel().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString out = QCoreApplication::applicationDirPath() + "/IndexPanel_1332.png";
  EXPECT_TRUE(image.save(out)) << out.toStdString();

  EXPECT_TRUE(tree.NodeChecked(tree.FindNodeByRow(0)));
  EXPECT_FALSE(tree.NodeChecked(tree.FindNodeByRow(1)));
  // The buy cell of the first row is drawn on (red), its sell cell too (blue).
  const QRect buy =
      tree.visualRect(tree.FindNodeByRow(0).siblingAtColumn(1)).translated(tree.viewport()->mapTo(&Panel(), QPoint()));
  const QRect sell =
      tree.visualRect(tree.FindNodeByRow(0).siblingAtColumn(2)).translated(tree.viewport()->mapTo(&Panel(), QPoint()));
  auto has = [&image](const QRect& r, auto test) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (image.rect().contains(x, y) && test(QColor(image.pixel(x, y)))) return true;
    return false;
  };
  EXPECT_TRUE(has(buy, [](const QColor& p) { return p.red() > 180 && p.green() < 80 && p.blue() < 80; }));
  EXPECT_TRUE(has(sell, [](const QColor& p) { return p.blue() > 180 && p.red() < 80 && p.green() < 100; }));
}

TEST_F(IndexPanelServiceTest, TheBoundChartGivesTheBoxSizesExitsAndReadOutsTheirPrices) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  WaitPainted();
  TChartA& c = *Window.ActiveChart();
  TChartIndexAF& panel = Panel();
  // Renko in its fixed box size: a tenth of the displayed high at most.
  c.GetParam().RenkoR = false;
  c.GetParam().KagiR = true;
  panel.ShowParams();
  const Currency high = c.GetRangeHigh();
  ASSERT_GT(high, Currency(0));
  auto setupOf = [&panel](const char* name) {
    return *panel.ParamControls().SetupOf(panel.ParamControl<TKvMaskEdit>(QString::fromLatin1(name)));
  };
  EXPECT_EQ(setupOf("RenkoWE").Max, high / Currency(10));
  EXPECT_EQ(setupOf("RenkoWE").Min, Currency(1));
  EXPECT_EQ(setupOf("KagiWE").Max, Currency(1000)) << "by divisions: the whole numbers of the form";
  EXPECT_FALSE(panel.ParamControl<QLabel>(QStringLiteral("RenkoL"))->isHidden());
  // Back to divisions: the whole numbers 1..1000 again.
  panel.ParamControl<QAbstractButton>(QStringLiteral("rdoRenkoR"))->click();
  EXPECT_TRUE(c.GetParam().RenkoR);
  EXPECT_EQ(setupOf("RenkoWE").DataType, dtInteger);
  EXPECT_EQ(setupOf("RenkoWE").Min, Currency(1));
  EXPECT_EQ(setupOf("RenkoWE").Max, Currency(1000));
  c.GetParam().RenkoR = false;
  panel.ShowParams();
  // The amount radio names the code's currency.
  EXPECT_EQ(panel.ParamControl<QAbstractButton>(QStringLiteral("rdoKtRitu1"))->text(), QStringLiteral("金額(円)"));
  // After a paint the exit widths stand beside the exits while they are ratios.
  c.GetParam().KtRitu = true;
  c.GetSimThs().SimKt1k = Currency(10);
  c.RefreshChart(false, false);
  WaitPainted();
  QApplication::processEvents();
  auto* width = panel.ParamControl<QLabel>(QStringLiteral("Kt1kS"));
  ASSERT_NE(width, nullptr);
  ASSERT_TRUE(c.InDspRange(c.CursorIdx));
  QString want;
  c.PriceToStr(2, false, c.GetKtWidth(smKt1k, c.Datas[size_t(c.CursorIdx)].Ed), want);
  EXPECT_FALSE(width->isHidden());
  EXPECT_EQ(width->text(), QStringLiteral("(%1)").arg(want));
  c.GetParam().KtRitu = false;
  panel.ShowResultLabels();
  EXPECT_TRUE(width->isHidden());
}

TEST_F(IndexPanelServiceTest, RightClickingAnOptionSetsItForEveryModeOfTheBarKind) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  WaitPainted();
  TChartA& c = *Window.ActiveChart();
  TMessageRecorder messages;
  auto* group = Panel().ParamControl<TRadioGroupA>(QStringLiteral("rdgSimDtn"));
  ASSERT_NE(group, nullptr);
  group->SetItemIndex(0);
  group->OnClickR(group, 0);
  for (int m = 0; m < CodeSetFirst; ++m) EXPECT_EQ(ChartParams[c.Style][size_t(m)].SimDtn, 0) << m;
  for (const TChartParam& p : c.CodeParams) EXPECT_EQ(p.SimDtn, 0);
  EXPECT_EQ(messages.Messages, QStringList{QStringLiteral("全指標モードへ設定しました")});
}

TEST_F(IndexPanelServiceTest, LineAndBandButtonsOpenTheStyleDialogForThePagesIndicator) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  WaitPainted();
  TChartA& c = *Window.ActiveChart();
  struct TCall {
    TChartA* Chart;
    QString Caption;
    bool IsLine;
    QString Sender;
  };
  std::vector<TCall> calls;
  std::vector<int> tags;
  SetLineDlgOpener([&](TChartA* chart, const QString& caption, bool isLine, QWidget* sender) {
    calls.push_back({chart, caption, isLine, sender->objectName()});
    tags.push_back(TagOf(sender));
    return false;
  });
  Panel().ParamControl<QAbstractButton>(QStringLiteral("btnLinePen10"))->click();
  Panel().ParamControl<QAbstractButton>(QStringLiteral("btnBandColor36"))->click();
  SetLineDlgOpener({});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Chart, &c);
  EXPECT_EQ(calls[0].Caption, PageItemName(10));
  EXPECT_TRUE(calls[0].IsLine);
  EXPECT_EQ(calls[1].Caption, PageItemName(36));
  EXPECT_FALSE(calls[1].IsLine);
  EXPECT_EQ(calls[1].Sender, QStringLiteral("btnBandColor36"));
  // The dialog opens on the first average's line and the first Bollinger band.
  EXPECT_EQ(tags, (std::vector<int>{5, 17}));
  // Without an opener the buttons open nothing.
  Panel().ParamControl<QAbstractButton>(QStringLiteral("btnLinePen10"))->click();
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(IndexPanelServiceTest, ScreenshotsOfTheMacdAndRenkoPagesShowTheChartsSet) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  WaitPainted();
  TChartA& c = *Window.ActiveChart();
  TChartParam& p = c.GetParam();
  p.Macd1 = 11;
  p.Macd2 = 7;
  p.Macd3 = 23;
  p.MacdD1 = 2;
  p.MacdSg = 1;
  p.Renko1 = 4;
  p.RenkoR = true;
  p.RenkoD = true;
  Panel().Renew();
  struct TPage {
    int Page;
    const char* File;
  } pages[] = {{44, "/IndexPanel_1332_MACD.png"}, {55, "/IndexPanel_1332_Renko.png"}};
  for (const TPage& page : pages) {
    Panel().pgcIndex->setCurrentIndex(page.Page);
    QApplication::processEvents();
    const QImage image = Panel().grab().toImage();
    const QString out = QCoreApplication::applicationDirPath() + QString::fromLatin1(page.File);
    EXPECT_TRUE(image.save(out)) << out.toStdString();
  }
  auto edit = [this](const char* name) {
    return Panel().ParamControl<TKvMaskEdit>(QString::fromLatin1(name))->Value().toInt();
  };
  EXPECT_EQ(edit("Macd1E"), 11);
  EXPECT_EQ(edit("Macd2E"), 7);
  EXPECT_EQ(edit("Macd3E"), 23);
  EXPECT_EQ(Panel().ParamControl<QComboBox>(QStringLiteral("cmbMacdD1"))->currentText(), QStringLiteral("ＲＭＡ"));
  EXPECT_EQ(Panel().ParamControl<TKvExpRadio>(QStringLiteral("expMacdSg"))->ItemIndex(), 1);
  EXPECT_EQ(edit("Renko1E"), 4);
  EXPECT_EQ(edit("RenkoWE"), p.RenkoW.Trunc());
  EXPECT_TRUE(Panel().ParamControl<QAbstractButton>(QStringLiteral("rdoRenkoR"))->isChecked());
  EXPECT_TRUE(Panel().ParamControl<QAbstractButton>(QStringLiteral("chkRenkoD"))->isChecked());
}

TEST_F(IndexPanelServiceTest, TheReadOutsShowTheChartsLastSimulation) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  WaitPainted();
  TChartA& c = *Window.ActiveChart();
  Panel().Renew();
  EXPECT_EQ(Panel().findChild<TKvStaticTextN*>(QStringLiteral("SimAndKL"))->Value(), Currency(c.SimTotals.BuySigTotal));
  EXPECT_EQ(Panel().findChild<TKvStaticTextN*>(QStringLiteral("SimSimKL"))->Value(), c.GetBuyProfit());
  // A domestic code may be shown in dollars, not the other way round.
  EXPECT_TRUE(Panel().findChild<QWidget*>(QStringLiteral("btnEnDollar"))->isEnabled());
  EXPECT_FALSE(Panel().findChild<QWidget*>(QStringLiteral("btnDollarEn"))->isEnabled());
}

// On a bound chart no page stands until it is shown, and pages built late
// look as a full refresh of the panel leaves them: the chart's box sizes,
// exits, comparison codes, captions and states included.
TEST_F(IndexPanelServiceTest, PagesBuiltLateLookAsAFullRefreshLeavesThem) {
  TChartA& c = Load1332();
  TChartIndexAF& panel = Panel();
  for (int page = 1; page <= TreePageLast; ++page)
    if (page != panel.pgcIndex->currentIndex()) EXPECT_FALSE(panel.ParamControls().PageBuilt(page)) << page;
  c.GetParam().RenkoR = false;
  c.GetParam().KtRitu = true;
  c.GetParam().Fitting = true;
  panel.Renew();
  panel.ParamControls().BuildAllPages();
  const QStringList late = PageLooks(panel);
  panel.Renew();
  panel.ShowResultLabels();
  const QStringList refreshed = PageLooks(panel);
  ASSERT_EQ(late.size(), refreshed.size());
  for (qsizetype i = 0; i < late.size(); ++i) EXPECT_EQ(late[i].toStdString(), refreshed[i].toStdString());
}
