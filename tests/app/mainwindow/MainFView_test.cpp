// The view controls on the running main window: the tree panel at the left
// and the bottom, the splitter drags, the edge bars with the pointer moved
// through the controls' pointer source, the pins' blink in stepped time, the
// interval input, the window presets, the bar-style colours, the Edit
// menu's column sort items, the page menus' view items (the thumbnails seen
// through a recording link) and the fold-outs above the tree.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "QuietServices.h"
#include "app/columns/ColumnHeaderBar.h"
#include "app/columns/ColumnPanel.h"
#include "app/mainwindow/EdgeBars.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "controls/ControlEnvironment.h"
#include "controls/SteppedTimers.h"
#include "controls/bars/StatusBars.h"
#include "controls/buttons/GrpButton.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

// Fixture that gives each test its own window with the data modules behind it. Members are
// destroyed in reverse order of declaration, so the settings guard, declared first, goes last,
// after the window and the data modules.
struct MainWindowView : ::testing::Test {
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    libDm.DataModuleCreate();
    // These globals are set before the window is constructed and shown, so its start-up sees the
    // same values in every test.
    StartWeb = 0;
    StKakugen = false;
    LastQAShow = false;
    FunStartFlg = false;
    LastTabs = false;
    form = std::make_unique<TMainF>();
    form->SetServices(&services);
    form->resize(1600, 900);
    form->show();
    // The first show finishes through the event loop, hence the wait of up to 20 seconds. If it
    // times out, gtest skips the test body but still runs TearDown, which can rely on form because
    // it was created above.
    ASSERT_TRUE(WaitFor([&] { return form->FirstShowDone(); }, 20000));
  }
  void TearDown() override {
    // A test's pointer source may capture that test's locals by reference, and they are gone by
    // now. It must be replaced before closing the window can ask for the pointer again.
    SetPointerSource({});
    form->close();
    // The window is destroyed here and not with the members, so it is gone before the sorts are
    // reset and while the data modules still exist.
    form.reset();
    // The column sorts are globals, so without this a sort chosen in one test would carry over
    // into the next.
    ResetColumnSorts();
  }
  QAction* Act(const char* name) { return form->Actions().Action(QLatin1String(name)); }
  // Searches the whole window by object name on each call, so the panel is found wherever it
  // currently sits in the splitter.
  QWidget* Left() { return form->findChild<QWidget*>(QStringLiteral("pnlLeft")); }

  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  TQuietServices services;
  std::unique_ptr<TMainF> form;
};

// The function-key bar below the pages: the keys' texts in their three
// rows, panel 0 without width, shown and hidden by its view action.
TEST_F(MainWindowView, FunctionKeyBar) {
  auto* bar = form->findChild<TStatusBarPF*>(QStringLiteral("sttPF"));
  ASSERT_NE(bar, nullptr);
  // Panel is the index into the three text rows; Plain, Shift and Alt are compared with TextPF,
  // TextSF and TextAF. Esc has panel 1, and the function keys listed here have the panel of their
  // own number, such as F5 in panel 5.
  const struct {
    const char* Name;
    int Panel;
    const char *Plain, *Shift, *Alt;
  } keys[] = {{"Esc", 1, "", "クリア", ""},
              {"F2", 2, "(メモ入力)", "価格帯別", "Ｐ＆Ｆ(改)"},
              {"F5", 5, "移動平均３", "ｴﾝﾍﾞﾛｰﾌﾟ", "乖離率"},
              {"F6", 6, "一目均衡表", "線形回帰１", "線形回帰２"},
              {"F9", 9, "ＭＡＣＤ", "ＲＣＩ", "ＲＣＩ(改)"},
              {"F11", 11, "ピボット", "%Rｵｼﾚｰﾀ", "コポック"},
              {"F12", 12, "出来高", "ボリューム", "ＵＯ"}};
  for (const QStringList& row : {bar->TextPF(), bar->TextSF(), bar->TextAF()}) {
    // Fatal on purpose: the loop below indexes the rows with panel numbers up to 12 and would run
    // past a shorter list.
    ASSERT_EQ(row.size(), TStatusBarPF::kPanelCount);
    EXPECT_EQ(row[0], "") << "panel 0 has no key";
  }
  for (const auto& k : keys) {
    EXPECT_EQ(bar->TextPF()[k.Panel], QString::fromUtf8(k.Plain)) << k.Name;
    EXPECT_EQ(bar->TextSF()[k.Panel], QString::fromUtf8(k.Shift)) << k.Name;
    EXPECT_EQ(bar->TextAF()[k.Panel], QString::fromUtf8(k.Alt)) << k.Name;
  }

  QAction* vf = Act("actVF");
  ASSERT_NE(vf, nullptr);
  ASSERT_FALSE(vf->isChecked()) << "off by default";
  EXPECT_FALSE(bar->isVisible());
  vf->trigger();
  // Lets the layout give the newly shown bar its real width before the panel widths are measured.
  QApplication::processEvents();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->PanelWidth(0), 0);
  // The division is an integer one: a bar 1600 wide has panels of 133, and the 4 pixels left over
  // belong to no panel in this check.
  for (int i = 1; i < TStatusBarPF::kPanelCount; ++i) EXPECT_EQ(bar->PanelWidth(i), bar->width() / 12) << i;
  auto* client = form->findChild<QWidget*>(QStringLiteral("cstClient"));
  ASSERT_NE(client, nullptr);
  // Both positions are mapped into the window's coordinates, because y values relative to
  // different parents could not be compared. The right-hand side is the bottom edge of the page
  // area.
  EXPECT_GE(bar->mapTo(form.get(), QPoint(0, 0)).y(), client->mapTo(form.get(), QPoint(0, client->height())).y())
      << "below the pages";
  vf->trigger();
  EXPECT_FALSE(bar->isVisible());
}

// Takes the same splitter from the left to the bottom and back, checking after each move the
// stored place and count, the panel's extent and the width of the tab bar.
TEST_F(MainWindowView, TreePanelAtTheLeftAndAtTheBottom) {
  // The call below flips TreePin, so the panel ends up shown only because the flag starts as false
  // here.
  TreePin = false;
  form->actTreePinExecute(true);  // pinned: the panel shows
  ASSERT_TRUE(Left()->isVisible());
  const auto widths = form->TreeColumnWidths();
  // The expected extent is the sum of the column widths plus a fixed 21, so the sum starts from
  // 21.
  int all = 21;
  for (int w : widths) all += w;

  // ColumnCount leaves out the first column: 12 means thirteen columns, 1 means widths[0] and
  // widths[1], and 3 means four columns.
  Act("actColumn12")->trigger();
  EXPECT_EQ(ColumnPos, 0);
  EXPECT_EQ(ColumnCount, 12);
  // Checks the computed extent and not the widget's width, since thirteen columns may not fit on
  // the offscreen screen.
  EXPECT_EQ(form->TreePanelExtent(), all);  // thirteen columns plus 21
  EXPECT_EQ(form->findChild<QLabel*>("ColumnCountL")->text(), QStringLiteral("<-13->"));
  EXPECT_EQ(form->ColumnPanel().tbcColumnId->width(), 187);
  EXPECT_TRUE(Act("actColumn12")->isChecked());

  Act("actColumn1")->trigger();  // a width the offscreen screen has room for
  EXPECT_EQ(Left()->width(), widths[0] + widths[1] + 21);
  EXPECT_EQ(form->ColumnPanel().tbcColumnId->width(), 125);

  Act("actColumnDn")->trigger();
  auto* split = form->findChild<QSplitter*>("splClientL");
  EXPECT_EQ(ColumnPos, 1);
  // The place of the tree is the splitter's orientation together with the panel's index: vertical
  // with index 1 is below the pages, horizontal with index 0 is to their left.
  EXPECT_EQ(split->orientation(), Qt::Vertical);
  EXPECT_EQ(split->indexOf(Left()), 1);
  EXPECT_EQ(form->findChild<QLabel*>("ColumnCountL")->text(), QStringLiteral("<下段>"));
  EXPECT_EQ(form->ColumnPanel().tbcColumnId->width(), 187);

  // The bottom splitter: 95 % refused, 90 % stored.
  const int h = split->height();
  // 33 differs from both percentages tried below, so a refused drag shows up as an unchanged
  // value.
  TreeDnH = 33;
  EXPECT_FALSE(form->pnlLeftCanResize(h * 95 / 100));
  EXPECT_EQ(TreeDnH, 33);
  EXPECT_TRUE(form->pnlLeftCanResize(h * 90 / 100));
  EXPECT_EQ(TreeDnH, 90);

  Act("actColumn3")->trigger();  // from the bottom back to the left
  EXPECT_EQ(ColumnPos, 0);
  EXPECT_EQ(ColumnCount, 3);
  EXPECT_EQ(split->orientation(), Qt::Horizontal);
  EXPECT_EQ(split->indexOf(Left()), 0);
  EXPECT_EQ(form->TreePanelExtent(), widths[0] + widths[1] + widths[2] + widths[3] + 21);
  EXPECT_EQ(form->ColumnPanel().tbcColumnId->width(), 125);

  // A drag of the left splitter sets the count; the release snaps.
  const int wide = widths[0] + widths[1] * 5 + 30;
  form->pnlLeftResize(wide);
  EXPECT_EQ(ColumnCount, 5);
  EXPECT_EQ(ColumnWidth, wide);
  form->splClientLMouseUp();
  EXPECT_EQ(form->TreePanelExtent(), widths[0] + widths[1] * 5 + 21);
}

// Drives the edge bars by hand: a pointer source stands in for the mouse, EdgeIdleStep for the
// idle loop and the stepped clock for the blink's timer.
TEST_F(MainWindowView, EdgeBarsOpenAndPinTheTree) {
  TSteppedClock clock;
  AutoPinOpen = 1;
  // Starts as true because the call below flips it; the tree has to be hidden for the left edge
  // bar to have something to open.
  TreePin = true;
  form->actTreePinExecute(true);  // unpinned: the panel hides
  ASSERT_FALSE(Left()->isVisible());
  // Needed at the end of the test, where a click on the right bar must do nothing while the
  // indicator panel is pinned.
  IndexPin = true;
  form->ChangePage(1);
  form->activateWindow();
  // Activation arrives through the event loop, so the edge steps wait until the window really is
  // the active one.
  ASSERT_TRUE(WaitFor([&] { return form->isActiveWindow(); }, 2000));
  // Runs the resize handler directly, before the bars' positions are read for the pointer
  // coordinates below.
  form->cstClientResize();
  TEdgeBar* left = form->EdgeBar(0);
  TEdgeBar* right = form->EdgeBar(2);

  // The pointer at the left edge below the chart's top shows the left bar.
  const QPoint nearLeft(3, left->y() + left->height() / 2);
  // The source is asked anew at each step and maps window coordinates to the screen. It holds
  // nearLeft by reference, so the point must outlive the source.
  SetPointerSource([&] { return form->mapToGlobal(nearLeft); });
  form->EdgeIdleStep();
  EXPECT_TRUE(left->isVisible());
  EXPECT_FALSE(Left()->isVisible());  // nothing opens by itself
  // Half the window's width is far from both side edges, so the next idle step has to take the
  // left bar away.
  const QPoint middle(form->width() / 2, left->y() + 100);
  SetPointerSource([&] { return form->mapToGlobal(middle); });
  form->EdgeIdleStep();
  EXPECT_FALSE(left->isVisible());

  // A click pins the tree at the left and blinks the pin 9 times.
  form->EdgeIdleStep();
  form->cstLBRClick(0);
  EXPECT_TRUE(TreePin);
  EXPECT_EQ(ColumnPos, 0);
  EXPECT_TRUE(Left()->isVisible());
  QAction* pin = Act("actTreePin");
  // The blink is seen as the pin action's enabled state switching. Twenty steps of 100 ms cover 2
  // seconds; one sample per step can miss switches, so the test asks for at least 5 changes and
  // for an enabled pin at the end.
  int changes = 0;
  bool was = pin->isEnabled();
  for (int ms = 0; ms < 2000; ms += 100) {
    clock.Advance(100);
    if (pin->isEnabled() != was) ++changes, was = pin->isEnabled();
  }
  EXPECT_TRUE(pin->isEnabled());
  EXPECT_GE(changes, 5);

  // The right bar while the indicator panel is pinned: nothing happens.
  right->show();
  form->cstLBRClick(2);
  EXPECT_TRUE(right->isVisible());
  EXPECT_TRUE(IndexPin);
}

// Covers the controls that take a number or a preset. The beep counter runs through the first half
// as a record of refused input, so the order of these steps matters to the expected counts.
TEST_F(MainWindowView, IntervalInputAndWindowPresets) {
  ThumbReal = 10;
  // The counter is shared, and the checks below use absolute values: 2 after the two refused
  // inputs, still 2 after the accepted 30, and 3 after the separator.
  ResetControlBeepCount();
  // With 0 as second argument, target 50 is the thumbnails' refresh interval and 51 the chart's.
  // For both, 101 is refused with one beep, yet the panel closes all the same.
  for (int target : {50, 51}) {
    form->ShowIntervalInput(target, 0);
    auto* panel = form->findChild<QWidget*>("pnlInputInt");
    EXPECT_TRUE(panel->isVisible());
    form->IntEValidate(101);
    EXPECT_FALSE(panel->isVisible());
  }
  EXPECT_EQ(ControlBeepCount(), 2);
  EXPECT_EQ(ThumbReal, 10);
  form->ShowIntervalInput(51, 0);
  form->IntEValidate(30);
  EXPECT_EQ(ChartReal, 30);
  EXPECT_TRUE(Act("actGetRealCh4")->isChecked());
  EXPECT_EQ(ControlBeepCount(), 2);

  // A user minute length on a multi-pane layout switches to layout 0.
  ChartLayout = 1;
  // A second argument of 1 asks for a minute length instead of a refresh interval; target 1 is
  // then the chart and target 0 the thumbnails.
  form->ShowIntervalInput(1, 1);
  form->IntEValidate(7);
  EXPECT_EQ(ChartLayout, 0);

  // The layout bar and the indicator-mode combo of the chart's tool bar.
  auto* modes = form->findChild<QComboBox*>("cmbIniMode");
  ASSERT_TRUE(modes);
  // The indicator sets take the indexes 0 to ChtSetCount - 1, followed by a separator at
  // ChtSetCount and the copy entry at ChtSetCount + 1.
  EXPECT_EQ(modes->count(), ChtSetCount + 2);
  EXPECT_EQ(modes->itemText(ChtSetCount + 1), QStringLiteral("指標モード・コピー"));
  form->cmbIniModeSelect(ChtSetCount);  // the separator only beeps
  EXPECT_EQ(ControlBeepCount(), 3);
  form->SetChartLayout(3);
  EXPECT_EQ(ChartLayout, 3);
  form->SetThumbStyle(3);
  EXPECT_EQ(ThumbStyle, 3);

  // The thumbnail-count panel puts 0 and 11 back; Esc restores the choice.
  const std::tuple<int, int, int> counts{ThumbNx, ThumbNy, ThumbCnt};
  ThumbNx = 4;
  ThumbNy = 3;
  ThumbCnt = 2;
  // Opening the panel switches ThumbCnt to 10, the user-defined grid, and remembers the 2 set
  // above; ThumbNCancel brings that 2 back.
  form->ShowThumbCountInput(false);
  auto* nx = form->findChild<QLineEdit*>("CountNxE");
  auto* ny = form->findChild<QLineEdit*>("CountNyE");
  EXPECT_EQ(ThumbCnt, 10);
  EXPECT_EQ(nx->text(), QStringLiteral("4"));
  form->ThumbNCancel();
  EXPECT_EQ(ThumbCnt, 2);
  form->ShowThumbCountInput(false);
  nx->setText(QStringLiteral("0"));
  ny->setText(QStringLiteral("11"));
  // Both fields are out of range, so the click refills them from the unchanged settings, 4 and 3.
  // The 10 tried next is accepted, which makes it the upper limit next to the refused 11.
  form->ThumbNClick();
  EXPECT_EQ(nx->text(), QStringLiteral("4"));
  EXPECT_EQ(ny->text(), QStringLiteral("3"));
  EXPECT_EQ(std::tie(ThumbNx, ThumbNy), std::make_tuple(4, 3));
  nx->setText(QStringLiteral("10"));
  form->ThumbNClick();
  EXPECT_EQ(ThumbNx, 10);
  form->ThumbNCancel();
  EXPECT_EQ(ThumbCnt, 10);  // an applied value is the remembered choice
  std::tie(ThumbNx, ThumbNy, ThumbCnt) = counts;

  form->ApplyWindowPreset(TWindowPreset::SVGA);
  EXPECT_EQ(form->size(), QSize(800, 568));
  form->ApplyWindowPreset(TWindowPreset::XGA);
  EXPECT_EQ(form->geometry(), QRect(0, 0, 1024, 768));
}

// Checks that one background preset reaches the tool bar, the navigation and the column grid, then
// that the Edit menu and ColumnSorts follow each other in both directions.
TEST_F(MainWindowView, StyleColorsAndTheColumnSortMenu) {
  // All bar styles get preset 5, so the expected colours do not depend on which style the chart
  // page is showing.
  for (TStyleIni& s : StyleInis) s.BkColorNo = 5;
  form->ChangePage(1);
  form->SetStyleColors();
  TColor a = 0, b = 0, c = 0;
  // Fills a, b and c by reference: a is the background expected on the tool bar parts, c the
  // colour of the grid's fixed cells.
  GetBkPreset(StyleInis[chtDay], 5, a, b, c);
  auto* input = form->findChild<QWidget*>("cstThumbInput");
  input->resize(30, 20);
  EXPECT_EQ(input->palette().color(QPalette::Window), ColorToQColor(a));
  const QImage img = form->findChild<QWidget*>("pnlTool")->grab().toImage();
  EXPECT_EQ(img.pixelColor(0, 0), ColorToQColor(a));  // the panel's margin
  auto* navi = form->findChild<QWidget*>("cstNavi");
  EXPECT_EQ(navi->palette().color(QPalette::Window), ColorToQColor(a));
  auto* grid = form->findChild<TKvGrid*>("kvgColumns");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->FixedColor(), ColorToQColor(c));
  EXPECT_EQ(grid->ClossColor(), QColor(Qt::white));

  // A sort is 0 for none, 1 for ascending and 2 for descending. The submenu entry sits at the
  // value less one, so column A's 1 checks entry 0 and column B's 2 checks entry 1.
  ColumnSorts[0] = 1;
  ColumnSorts[1] = 2;
  // Calls the menu's handler directly so that its items take up the sorts just set; the items are
  // looked up only afterwards.
  form->mnuEditClick();
  QMenu* edit = form->menuBar()->findChild<QMenu*>("mnuEdit");
  QAction* colA = nullptr;
  QAction* colB = nullptr;
  QAction* none = nullptr;
  for (QAction* item : edit->actions()) {
    if (item->objectName() == "mnuEColumnA") colA = item;
    if (item->objectName() == "mnuEColumnB") colB = item;
    if (item->objectName() == "mnuEColumn0") none = item;
  }
  ASSERT_TRUE(colA && colB && none);
  EXPECT_EQ(colA->text(), form->ColumnPanel().Header->Label(0)->text() + QStringLiteral("(&1)"));
  EXPECT_EQ(none->text(), QStringLiteral("全ソートなし(&0)"));
  EXPECT_TRUE(colA->menu()->actions()[0]->isChecked());
  EXPECT_TRUE(colB->menu()->actions()[1]->isChecked());
  colA->menu()->actions()[1]->trigger();  // descending
  EXPECT_EQ(ColumnSorts[0], 2);
  none->trigger();
  // Column B was still sorted by 2 at this point, so the loop proves that the item clears more
  // than the column last changed.
  for (int s : ColumnSorts) EXPECT_EQ(s, 0);
}

// What the main window asks of the thumbnail page and the indicator panel.
struct TRecThumbs : TThumbnailLink {
  QStringList Calls;
  void SelectCount(int n) override { Calls << QStringLiteral("Count %1").arg(n); }
  void SetStyle(int style) override { Calls << QStringLiteral("Style %1").arg(style); }
  void SetCandleKind(int kind) override { Calls << QStringLiteral("Candle %1").arg(kind); }
  void SetIniMode(int mode) override { Calls << QStringLiteral("Mode %1").arg(mode); }
  void SetFunMinutes(int index, int minutes) override { Calls << QStringLiteral("Fun %1 %2").arg(index).arg(minutes); }
  // A fixed answer that the test recognises later as the starting value of the interval input.
  int FunVal() const override { return 12; }
  void Refresh() override { Calls << QStringLiteral("Refresh"); }
  void ReDsp() override { Calls << QStringLiteral("ReDsp"); }
};
struct TRecPanel : TIndicatorPanelLink {
  int Copies = 0;
  void ToggleIniCopy() override { ++Copies; }
};

// Looks through the menu's own actions by object name, without descending into submenus, and
// returns null when none matches.
QAction* MenuItem(QMenu* menu, const char* name) {
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String(name)) return a;
  return nullptr;
}

// Triggers page menu items and calls handlers directly, then compares what arrives at the
// recording links, in the globals and in the items' check marks.
TEST_F(MainWindowView, PageMenusRouteTheViewControls) {
  TRecThumbs thumbs;
  TRecPanel panel;
  // The page is changed before the recorder is installed, so the calls this change causes are not
  // recorded.
  form->ChangePage(0);
  SetThumbnailLink(&thumbs);
  SetIndicatorPanelLinks(&panel, nullptr);
  QMenu* popThumb = form->findChild<QMenu*>("popThumb");
  QMenu* popChart = form->findChild<QMenu*>("popChart");
  ASSERT_TRUE(popThumb && popChart);

  // Each thumbnail item reaches the page and leaves its item checked.
  const struct {
    const char* Item;
    QStringList Calls;
  } thumbCases[] = {
      {"mnuThDay", {"Style 2", "ReDsp"}},
      {"mnuCandleKg", {"Candle 7"}},
      {"mnuCandleBa", {}},  // no handler: the check stays on the kagi item
      {"mnuThumb3", {"Count 3"}},
  };
  for (const auto& c : thumbCases) {
    thumbs.Calls.clear();
    QAction* a = MenuItem(popThumb, c.Item);
    ASSERT_TRUE(a) << c.Item;
    a->trigger();
    EXPECT_EQ(thumbs.Calls, c.Calls) << c.Item;
  }
  EXPECT_EQ(ThumbStyle, 2);
  EXPECT_TRUE(MenuItem(popThumb, "mnuThDay")->isChecked());
  EXPECT_TRUE(MenuItem(popThumb, "mnuCandleKg")->isChecked());
  EXPECT_FALSE(MenuItem(popThumb, "mnuCandleBa")->isChecked());
  EXPECT_FALSE(MenuItem(popThumb, "mnuThumb1")->isChecked()) << "the style's check leaves the counts alone";
  EXPECT_EQ(ThumbCnt, 3);
  // Changes the setting behind the menu's back; the check marks catch up when the menu announces
  // that it is about to show. The signal is emitted directly, so no popup has to open.
  ThumbCnt = 5;
  emit popThumb->aboutToShow();
  EXPECT_TRUE(MenuItem(popThumb, "mnuThumb5")->isChecked());
  EXPECT_FALSE(MenuItem(popThumb, "mnuThumb3")->isChecked());
  MenuItem(popThumb, "mnuThumbNS")->trigger();
  EXPECT_TRUE(form->findChild<QWidget*>("pnlThumbN")->isVisible());
  form->ThumbNCancel();

  // The thumbnails' indicator mode, minute length and user minutes.
  form->ChangePage(0);
  thumbs.Calls.clear();
  form->cmbIniModeThSelect(2);
  form->popFunCountClick(4);
  form->ShowIntervalInput(0, 1);
  EXPECT_EQ(form->findChild<QSpinBox*>("IntE")->value(), 12) << "the thumbnails' user minutes";
  form->IntEValidate(7);
  // One list covers the steps since the clear. The combo's index is not the mode itself, as entry
  // 2 sends mode 5. The typed 7 arrives with index -1, while the count menu sends its own index 4.
  EXPECT_EQ(thumbs.Calls, QStringList({"Mode 5", "Refresh", "Style 1", "Fun 4 12", "ReDsp", "Fun -1 7", "ReDsp"}));

  // The chart page's layouts and modes.
  form->ChangePage(1);
  MenuItem(popChart, "mnuLayout5")->trigger();
  EXPECT_EQ(ChartLayout, 5);
  ChartLayout = 2;
  emit popChart->aboutToShow();
  EXPECT_TRUE(MenuItem(popChart, "mnuLayout2")->isChecked());
  EXPECT_FALSE(MenuItem(popChart, "mnuLayout5")->isChecked());
  EXPECT_FALSE(MenuItem(popChart, "mnuIniMode3")->isCheckable()) << "the profile item has no handler";
  // These checks need a chart window with an active chart and are passed over without one.
  if (TKBChartF* w = form->ChartWindow(); w && w->ActiveChart()) {
    MenuItem(popChart, "mnuIniMode17")->trigger();  // the comparison chart
    // The number in an item's name is not the mode number: item 17 selects mode 28.
    EXPECT_EQ(w->ActiveIniMode(), 28);
    emit popChart->aboutToShow();
    EXPECT_TRUE(MenuItem(popChart, "mnuIniMode17")->isChecked());
  }
  form->cmbIniModeSelect(ChtSetCount + 1);
  EXPECT_EQ(panel.Copies, 1);

  // The function keys: the item stores, without a sender the setting shows.
  auto* pfKey = form->menuBar()->findChild<QAction*>("mnuUsePFKey");
  ASSERT_TRUE(pfKey);
  UsePFKey = false;
  form->mnuUsePFKeyClick(false);
  EXPECT_FALSE(pfKey->isChecked());
  pfKey->trigger();
  EXPECT_TRUE(UsePFKey);

  // The links point at locals of this test, so they are taken back before those go out of scope.
  SetThumbnailLink(nullptr);
  SetIndicatorPanelLinks(nullptr, nullptr);
}

// The stage the tool bar reaches sets the sections' widths: the group
// buttons, the navigation buttons, the index combo (hidden at 0) and the
// name label (hidden at 0).
TEST_F(MainWindowView, ToolBarStagesSetTheSectionWidths) {
  form->ChangePage(1);
  auto* row = form->findChild<QWidget*>("cstNaviButtons");
  ASSERT_TRUE(row);
  // Direct children only, so tool buttons nested deeper in the row are not held to the width. The
  // check below keeps the later loop from passing on an empty list.
  const auto buttons = row->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(buttons.isEmpty());
  auto* ex = form->findChild<QWidget*>("cmbCdEx");
  auto* name = form->findChild<QLabel*>("NamL");
  // Goes from wide to narrow and calls the resize handler itself. The widgets are compared with
  // the setting the layout chose, not with fixed numbers, so the test holds whichever stage a
  // width reaches.
  for (int width : {2400, 1200, 500}) {
    form->resize(width, 800);
    form->pnlToolResize();
    const TToolBarSetting s = form->ToolBarLayout().Setting;
    EXPECT_EQ(form->StockTree().grbTree->BtnWidth(), s.GrbButtonWidth) << width;
    for (QToolButton* b : buttons) EXPECT_EQ(b->maximumWidth(), s.NaviWidth0) << width;
    // isVisibleTo asks whether the combo would show with the window, which leaves the window's own
    // visibility out of the answer.
    EXPECT_EQ(ex->isVisibleTo(form.get()), s.CdNamWidths[0] > 0) << width;
    if (s.CdNamWidths[0] > 0) EXPECT_EQ(ex->maximumWidth(), s.CdNamWidths[0]) << width;
    EXPECT_EQ(name->isVisibleTo(form.get()), s.CdNamWidths[3] > 0) << width;
  }
  form->resize(500, 800);
  form->pnlToolResize();
  EXPECT_EQ(form->ToolBarLayout().Setting.CdNamWidths[0], 0) << "a narrow window stops at the first stage";
  EXPECT_EQ(form->ToolBarLayout().Gap, 0);
}

// Each fold-out has an action, a button and a panel that must agree, whether it is opened by a
// handler call, by a mouse click or closed by moving the tree.
TEST_F(MainWindowView, FoldOutsAboveTheTree) {
  TreePin = false;
  form->actTreePinExecute(true);
  // Puts the tree at the left first, so that the later switch to the bottom is a real change of
  // place.
  Act("actColumn2")->trigger();
  TMainTree& tree = form->StockTree();
  QAction* sijo = Act("actExpSijo");
  QAction* column = Act("actExpColumn");
  auto* btnColumn = form->findChild<QToolButton*>("btnExpColumn");
  ASSERT_TRUE(btnColumn);
  auto* expColumn = form->findChild<QWidget*>("expColumn");
  auto* colTop = form->findChild<QWidget*>("btnColT");

  form->btnExpSijoClick(true);
  EXPECT_TRUE(sijo->isChecked());
  EXPECT_TRUE(tree.pnlTreeOption->isVisible());
  EXPECT_TRUE(tree.btnTreeOption->isChecked());
  QTest::mouseClick(tree.btnTreeOption, Qt::LeftButton);  // the button closes it again
  EXPECT_FALSE(tree.pnlTreeOption->isVisible());
  EXPECT_FALSE(sijo->isChecked());

  EXPECT_FALSE(colTop->isVisible()) << "page buttons only while the panel is open";
  QTest::mouseClick(btnColumn, Qt::LeftButton);
  EXPECT_TRUE(column->isChecked());
  EXPECT_TRUE(expColumn->isVisible());
  EXPECT_TRUE(form->findChild<QWidget*>("pnlColumnInit")->isVisible());
  EXPECT_TRUE(colTop->isVisible());
  EXPECT_LE(expColumn->maximumHeight(), 330) << "at the left the panel keeps its own height at most";

  // A change of the tree's place closes both panels.
  form->btnExpSijoClick(true);
  ASSERT_TRUE(sijo->isChecked());
  Act("actColumnDn")->trigger();
  EXPECT_FALSE(sijo->isChecked());
  EXPECT_FALSE(column->isChecked());
  EXPECT_FALSE(expColumn->isVisible());
  EXPECT_FALSE(tree.pnlTreeOption->isVisible());

  // The confirmation check: a click stores, without a sender it shows.
  QCheckBox* check = form->ColumnPanel().chkColumnICheck;
  EXPECT_EQ(check->text(), QStringLiteral("クリア前確認"));
  ColumnICheck = false;
  form->chkColumnICheckClick(false);
  EXPECT_FALSE(check->isChecked());
  // setChecked does not emit clicked, so the handler is called by hand on the next line to store
  // the new state.
  check->setChecked(true);
  form->chkColumnICheckClick(true);
  EXPECT_TRUE(ColumnICheck);

  // The list-order menu closes the tool bar's input panels.
  form->ShowIntervalInput(50, 0);
  ASSERT_TRUE(form->findChild<QWidget*>("pnlInputInt")->isVisible());
  emit form->findChild<QMenu*>("popColumnGyosh")->aboutToShow();
  EXPECT_FALSE(form->findChild<QWidget*>("pnlInputInt")->isVisible());
  // The setting is clamped to the four list-order actions before it is used as an index; a stored
  // 5, for example, would expect action 3 to be checked.
  EXPECT_TRUE(tree.actColumnGyosh[size_t(std::clamp(ColumnGyosh, 0, 3))]->isChecked());
}

}  // namespace
