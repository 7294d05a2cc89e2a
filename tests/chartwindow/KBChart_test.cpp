// The chart window on the sample data: layouts placing, sizing and linking
// the panes, the double-click, a load and its one redisplay under the paint
// lock, the real-time timer, the save that leaves price files alone, and a
// picture of the daily chart of "1332".

#include "chartwindow/KBChart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QWheelEvent>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartview/ChartToolButton.h"
#include "chartwindow/MySimF.h"
#include "common/LoopbackServer.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ModalCloser.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/settings/Settings.h"
#include "download/WebDm.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/Windows.h"

namespace {

// Until the window's painting is released (a redisplay's loads may take long
// under the sanitizers).
void WaitPainted(const TKBChartF& w) {
  // The wait ends after 20 seconds without reporting a failure, so a window that stays locked
  // shows up in the checks after the call.
  QElapsedTimer t;
  t.start();
  // Both conditions are needed: a redisplay holds painting with updates disabled and releases it
  // from the timer, and the window counts as painted once neither is pending.
  while ((w.PaintTimer->isActive() || !w.updatesEnabled()) && t.elapsed() < 20000)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Answers the load's questions and records the reads.
class TEnv : public TChartWindowEnv {
 public:
  TPriceFileState File = TPriceFileState::Bars;
  bool Yes = true;
  QStringList Calls;
  bool AskYesCancel(const QString&) override {
    Calls << "Ask";
    return Yes;
  }
  // The probe is not recorded, so the expected lists of the window tests hold just the questions,
  // deletions and reads.
  TPriceFileState ProbeFile(const QString&, const QString&) override { return File; }
  void DeleteFile(const QString&, TChartStyle) override { Calls << "Delete"; }
  bool ReadDaily() override {
    Calls << "ReadDaily";
    return true;
  }
  // The code is part of the entry, so a test can see which stock the real-time read was started
  // for.
  bool ReadRealTime(const QString& code, bool) override {
    Calls << "Real:" + code;
    return true;
  }
  // Waiting returns at once, so a retry costs the tests no time.
  void Wait(int) override {}
};

// Stands in for the main window and keeps what the chart window sends it, as lists where the
// values matter and as counters where the number of calls does.
class TStatus : public TMainWindowLink {
 public:
  QStringList Texts;
  QStringList Names;
  int TreeRepaints = 0;
  void SetStatusText(const QString& text) override { Texts << text; }
  void ShowCdNam(const QString& name) override { Names << name; }
  void RefreshTree() override { ++TreeRepaints; }
  std::vector<TDateTime> LinDates;
  int OptionChanges = 0;
  int PinShown = 0;
  void SetLinFileDate(TDateTime date) override { LinDates.push_back(date); }
  void ChartOptionChanged() override { ++OptionChanges; }
  void ApplyIndexPin() override { ++PinShown; }
};

// Counts the panes' loads.
class TCountingChartF : public TKBChartF {
 public:
  using TKBChartF::TKBChartF;
  // The pane index and the reload flag of each load, in call order. Tests clear it just before the
  // action they measure.
  std::vector<std::pair<int, bool>> Loads;

 protected:
  // The load is noted and then passed on, so the panes hold real data while their loads are
  // counted.
  void PaneShowKabuka(int index, bool reload) override {
    Loads.push_back({index, reload});
    TKBChartF::PaneShowKabuka(index, reload);
  }
};

// Hooks a shown chart window into the program-wide links and the sample data. The members are
// destroyed in reverse order, so the window goes first, while the environment, the status recorder
// and the data modules it uses still exist.
class KBChartTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  KBChartTest() {
    libDm.DataModuleCreate();
    LoadAll();
    // The tests change layout records, such as the mode or the place of one, so every test starts
    // from the defaults again.
    Layouts = DefLayouts;
    SetMainWindowLink(&Status);
    // The provider reads Page at each call, so a test changes the current page simply by assigning
    // the member.
    SetCurrentPageProvider([this] { return Page; });
    Window.resize(1000, 662);  // a chart area of 1,000 x 600 under the data panel
    Window.SetEnv(&Env);
    Window.show();
    SetMainForm(&Window);
  }
  ~KBChartTest() override {
    // The destructor's body runs before the members are destroyed, so the program-wide links let
    // go of the window and the recorder while both are still valid.
    SetMainForm(nullptr);
    // Some tests end right after a load, with painting still held; resetting the lock keeps that
    // state from reaching the next test.
    ResetWndUpdateLock();
    // The provider captured this fixture and would otherwise outlive it.
    SetCurrentPageProvider({});
    SetMainWindowLink(nullptr);
  }
  // GetPane makes a pane that does not exist yet, so this call leaves all panes made. A test about
  // which panes exist has to use MadePane instead.
  std::vector<int> VisiblePanes() const {
    std::vector<int> v;
    for (int i = 0; i < ChartPaneCount; ++i)
      if (!Window.GetPane(i)->isHidden()) v.push_back(i);
    return v;
  }

  TScopedProgramFolder Home;
  TKvChartDmF KvChartDm;
  TLibDmF libDm;
  TStatus Status;
  TEnv Env;
  int Page = 1;
  // Declared last on purpose or not, the position matters: the window is built after everything it
  // points to and destroyed before it.
  TCountingChartF Window;
};

// ---- the main road on one pane: an indicator mode, the price-entry icon,
// the wheel and the right click, as the user walks them

// The items a pane shows, by number.
std::vector<int> ShownItems(const TChartA& c) {
  // The chart fills the set it is given; the numbers come out in ascending item order.
  TChtItems set;
  c.GetChtIndexs(set);
  std::vector<int> v;
  for (int i = 0; i < ChtItemCount; ++i)
    if (set.Contains(TChtItem(i))) v.push_back(i);
  return v;
}

// The series that draw something.
int DrawingSeries(const TChartA& c) {
  int n = 0;
  // A series counts when it is active and has at least one point, so enabled but empty series do
  // not raise the number.
  for (int i = 0; i < c.SeriesCount(); ++i) n += c.Series(i)->Active && c.Series(i)->Count() > 0 ? 1 : 0;
  return n;
}

// Switches the daily pane to mode 6 and compares the shown items with the stored defaults, then
// checks that the visible axes and the number of drawing series match those items.
TEST_F(KBChartTest, TheElderModeShowsItsDefaultItemsAndNoMore) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  TChartA& c = *Window.ActiveChart();
  Window.SetPaneIniMode(&c, 1, 6);  // "エルダー３段階"
  WaitPainted(Window);
  TItemSetRec def;
  GetDefChtItems(chtDay, 6, false, def);
  // The items required for daily bars are added to the mode's defaults, because the chart shows
  // them in any case and the comparison is for equality.
  TChtItems want = def.ChtIndexs + GetReqChtItems(chtDay);
  TChtItems shown;
  c.GetChtIndexs(shown);
  EXPECT_EQ(shown, want);

  // Its lower panes, and no pane of an item it does not show.
  for (TChtItem i : {chiSto1, chiR1, chiEld, chiFo}) {
    ASSERT_NE(c.FAxis(i), nullptr) << ChtItemToStr(i).toStdString();
    EXPECT_TRUE(c.FAxis(i)->Visible) << ChtItemToStr(i).toStdString();
  }
  // Looks for a visible axis that belongs to no shown item. Several items may share one axis, so
  // an axis found through a hidden item is accepted when a shown item returns the same pointer.
  for (int i = 0; i < ChtItemCount; ++i) {
    const TChartAxis* a = c.FAxis(TChtItem(i));
    if (!a || !a->Visible || shown.Contains(TChtItem(i))) continue;
    bool ofShown = false;
    for (int j : ShownItems(c)) ofShown |= c.FAxis(TChtItem(j)) == a;
    EXPECT_TRUE(ofShown) << "a pane of " << ChtItemToStr(TChtItem(i)).toStdString();
  }
  // The trend divergence draws its marks only: without it the pane draws
  // the same series.
  const int series = DrawingSeries(c);
  // Removing the divergence item and refreshing must leave the count as it was; a difference would
  // mean the item draws series of its own.
  shown.Exclude(chiDvr1);
  c.SetChtIndexs(shown);
  c.RefreshChart(false, false);
  WaitPainted(Window);
  EXPECT_EQ(DrawingSeries(c), series);
  EXPECT_LT(series, 40);
  c.SetChtIndexs(want);
}

// Opens and closes the price entry and checks that code, range and candle count are unchanged.
// Since the data could survive while the picture is lost, the price area is also compared by its
// dark pixels.
TEST_F(KBChartTest, ThePriceEntryIconOnAndOffKeepsTheCandles) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  TChartAWidget& pane = *Window.GetPane(1);
  TChartA& c = pane.ChartA();
  WaitPainted(Window);
  const int s = c.SIndex, e = c.EIndex, candles = c.FArrowKabuka->Count();
  // With few candles the picture comparison below would say little, so the test stops here if the
  // sample is too short.
  ASSERT_GT(candles, 50);
  // Grabs just the price area, without the lower panes, in a fixed pixel format for the pixel
  // reads that follow.
  auto priceRect = [&] {
    QRect r;
    c.GetMainRect(r);
    return pane.grab(r).toImage().convertToFormat(QImage::Format_RGB32);
  };
  // Counts columns and not pixels: the break leaves a column at its first dark pixel, so a long
  // candle weighs no more than a short one.
  auto darkColumns = [](const QImage& img) {
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (qGray(img.pixel(x, y)) < 60) {
          ++n;
          break;
        }
    return n;
  };
  const int before = darkColumns(priceRect());
  pane.FBtnFreePrice->click();
  WaitPainted(Window);
  EXPECT_TRUE(pane.BarEditVisible());
  pane.FBtnFreePrice->click();
  WaitPainted(Window);
  EXPECT_FALSE(pane.BarEditVisible());
  EXPECT_EQ(c.Code, "1332");
  EXPECT_EQ(c.SIndex, s);
  EXPECT_EQ(c.EIndex, e);
  EXPECT_EQ(c.FArrowKabuka->Count(), candles);
  const int after = darkColumns(priceRect());
  // A loss of up to a tenth is tolerated. With 200 dark columns before, the limit is 200 * 9 / 10
  // = 180, so at least 181 are needed after.
  EXPECT_GT(after, before * 9 / 10) << "the candles' outlines are drawn again";
}

// Sends wheel events to the pane and follows the first bar, the last bar and the cursor, which
// have to move by the same number of bars.
TEST_F(KBChartTest, TheWheelScrollsTheRangeOneBarANotch) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  TChartAWidget& pane = *Window.GetPane(1);
  TChartA& c = pane.ChartA();
  WaitPainted(Window);
  const int s = c.SIndex, e = c.EIndex;
  // The cursor starts in the middle of the range, away from the edges, so a clamp at an edge
  // cannot blur the comparison.
  c.SetCursorIdx((s + e) / 2);
  const int cursor = c.CursorIdx;
  QRect main;
  c.GetMainRect(main);
  // The event is delivered synchronously, and the wait lets the scroll's redraw finish before the
  // indexes are read. Qt counts 120 units for one notch, so dy / 120 is the number of bars
  // expected.
  auto wheel = [&](int dy) {
    const QPointF at = main.center();
    QWheelEvent ev(at, pane.mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(&pane, &ev);
    WaitPainted(Window);
    return ev.isAccepted();
  };
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(wheel(120));  // up: back in time
  EXPECT_EQ(c.SIndex, s - 3);
  EXPECT_EQ(c.EIndex, e - 3);
  EXPECT_EQ(c.CursorIdx, cursor - 3) << "the cursor keeps its column";
  EXPECT_TRUE(wheel(-120));  // down: forward again
  EXPECT_EQ(c.SIndex, s - 2);
  EXPECT_EQ(c.EIndex, e - 2);
  EXPECT_EQ(c.CursorIdx, cursor - 2);

  // A fine wheel's half notches add up to a bar; a quick turn of two
  // notches in one event scrolls two.
  wheel(-60);
  // Half a notch moves nothing yet; the remainder is kept until the next event completes it.
  EXPECT_EQ(c.SIndex, s - 2);
  wheel(-60);
  EXPECT_EQ(c.SIndex, s - 1);
  wheel(240);
  // From s - 1 the 240 units go back two bars in one event, which gives s - 3.
  EXPECT_EQ(c.SIndex, s - 3);
  EXPECT_EQ(c.CursorIdx, cursor - 3);
}

TEST_F(KBChartTest, TheRightClickAnswersWithTheHeightMenuOrTheMissingWindow) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  TChartAWidget& pane = *Window.GetPane(1);
  TChartA& c = pane.ChartA();
  WaitPainted(Window);
  auto rightClick = [&](QPoint at) {
    QTest::mouseMove(&pane, at);
    QTest::mouseClick(&pane, Qt::RightButton, Qt::NoModifier, at);
  };
  // In the price pane: the indicator-settings panel, not available yet.
  QRect main;
  c.GetMainRect(main);
  QString told;
  // The handler is set before the click, because a modal dialog keeps the click from returning
  // until it is closed. The text is read from the label that QMessageBox names "qt_msgbox_label".
  OnNextModal([&](QDialog* dlg) {
    if (auto* l = dlg->findChild<QLabel*>("qt_msgbox_label")) told = l->text();
    dlg->reject();
  });
  rightClick(main.center());
  EXPECT_EQ(told, "「指標設定」は、このバージョンではまだ使用できません。");

  // On the pane grip: the pane-height menu, whose items set the chart's
  // height mode.
  const QRect grip = c.GetGripRect();
  // An invalid grip rectangle would put the click at a meaningless place, so the test ends here
  // without one.
  ASSERT_TRUE(grip.isValid());
  rightClick(grip.center());
  // The menu pops up without blocking, so pending events are handled before its visibility is
  // checked.
  QApplication::processEvents();
  ASSERT_TRUE(pane.FPopHeight->isVisible());
  QAction* automatic = FindMenuTag(pane.FPopHeight, 0);
  ASSERT_NE(automatic, nullptr);
  // Set to true first, so that the false expected below has to come from the triggered item.
  c.GetParam().bVSplit = true;
  pane.FPopHeight->close();
  automatic->trigger();
  EXPECT_FALSE(c.GetParam().bVSplit);
}

// A click on a pane gives it the keys, away from a text box that held
// them: Ctrl+F opens and closes the pane's memo search, and with the own
// simulation shown the keypad's "*" opens its entry list.
TEST_F(KBChartTest, AClickOnAPaneGivesItTheKeys) {
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  TChartAWidget& pane = *Window.GetPane(1);
  TChartA& c = pane.ChartA();
  WaitPainted(Window);
  // The box is a child of the window, which deletes it. It serves as the earlier holder of the
  // focus.
  auto* codeBox = new QLineEdit(&Window);
  codeBox->show();
  Window.activateWindow();
  // Keyboard focus needs an active window, so the test waits for the activation before relying on
  // hasFocus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  codeBox->setFocus();
  ASSERT_TRUE(codeBox->hasFocus());
  QRect main;
  c.GetMainRect(main);
  const QPoint at = main.center();
  QTest::mouseMove(&pane, at);
  QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(pane.hasFocus()) << "the click takes the keys from the box";
  EXPECT_TRUE(c.TrLines.empty()) << "a click without a drag leaves no drawing";

  // Sent to whichever widget has the focus, as a real key would be, so a click that failed to move
  // the focus would show.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(ChartToolsLink().MemoSearchOpen(c)) << "Ctrl+F opens the chart's memo search";
  pane.activateWindow();
  // The pane gets the focus back explicitly, so the second Ctrl+F tests the closing and not where
  // the focus went when the search opened.
  pane.setFocus();
  QTest::keyClick(&pane, Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(ChartToolsLink().MemoSearchOpen(c)) << "and closes it again";

  TChtItems set;
  c.GetChtIndexs(set);
  // Adding this item makes the own simulation count as shown, which the asterisk key and the entry
  // menu need; the check after the refresh confirms it.
  set.Include(chiSmTr);
  c.SetChtIndexs(set);
  c.RefreshChart(false, false);
  WaitPainted(Window);
  ASSERT_TRUE(c.IsMySimShown(true));
  QTest::mouseClick(&pane, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(pane.hasFocus());
  // The modifier marks the key as coming from the keypad.
  QTest::keyClick(&pane, Qt::Key_Asterisk, Qt::KeypadModifier);
  ASSERT_NE(ChartMySimForm(), nullptr) << "keypad * opens the own-simulation list";
  EXPECT_TRUE(ChartMySimForm()->isVisible());
  EXPECT_TRUE(codeBox->text().isEmpty()) << "nothing was typed into the box";
  ChartMySimForm()->close();

  // With the own simulation shown the right button on the chart drops the
  // entry menu with its items; on an icon it drops the icon's menu alone.
  QTest::mouseMove(&pane, at);
  QTest::mouseClick(&pane, Qt::RightButton, Qt::NoModifier, at);
  QApplication::processEvents();
  ASSERT_TRUE(pane.FPopMySim->isVisible());
  // QWidget::actions() counts separators as well, so a separator added to this menu changes the
  // number.
  EXPECT_EQ(pane.FPopMySim->actions().size(), 13);
  // The first menu is closed before the next press, so the check that it is not visible proves the
  // icon did not open it again.
  pane.FPopMySim->close();
  QTest::mousePress(pane.FBtnLegend, Qt::RightButton);
  QApplication::processEvents();
  EXPECT_TRUE(pane.Menus[cmLegend]->isVisible());
  EXPECT_FALSE(pane.FPopMySim->isVisible());
  pane.Menus[cmLegend]->close();
}

// The rows run on one window without a reset, so every layout also has to undo what the previous
// one set: the pane links made by 全, for example, must be gone in Ａ.
TEST_F(KBChartTest, LayoutsPlaceSizeAndLinkThePanes) {
  struct {
    const char* Name;
    int Layout;
    std::vector<int> Visible;           // panes A..D by index
    // Entries of panes the layout hides are fillers; the loop below looks at the visible panes
    // alone.
    std::array<TChartStyle, 4> Styles;  // of the visible panes, by pane
    std::array<int, 4> Slots;           // PaneNo by pane
    int ActivePane;
    // An empty initializer stands for zeros: a single pane needs no divided sizes.
    TPlaceSizes Sizes;
    // In layout 7 the entries 1 and 2 belong to panes 2 and 3, so the month pane points to the
    // week pane and the week pane to the day pane, which ends the chain.
    std::array<int, 4> Child;  // index of each pane's child, -1 none
  } const cases[] = {
      {"日: the daily pane alone", 2, {1}, {chtFun, chtDay, chtWeek, chtMon}, {0, 1, 0, 0}, 1, {}, {-1, -1, -1, -1}},
      {"全: month, week, day linked",
       7,
       {1, 2, 3},
       {chtFun, chtDay, chtWeek, chtMon},
       {0, 3, 2, 1},
       1,
       {359, 0, 298, 0},
       {-1, -1, 1, 2}},
      {"日足＋週足: Chart2L share",
       3,
       {1, 2},
       {chtFun, chtDay, chtWeek, chtMon},
       {0, 2, 1, 0},
       1,
       {439, 0, 0, 0},
       {-1, -1, 1, -1}},
      {"Ａ: halves, two daily panes",
       8,
       {0, 1},
       {chtDay, chtDay, chtWeek, chtMon},
       {2, 1, 0, 0},
       0,
       {498, 0, 0, 0},
       {-1, -1, -1, -1}},
      {"Ｆ: four daily panes, no links",
       13,
       {0, 1, 2, 3},
       {chtDay, chtDay, chtDay, chtDay},
       {1, 2, 3, 4},
       2,
       {498, 0, 298, 0},
       {-1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    Window.SetLayout(c.Layout);
    EXPECT_EQ(ChartLayout, c.Layout) << c.Name;
    EXPECT_EQ(VisiblePanes(), c.Visible) << c.Name;
    for (int i : c.Visible) {
      EXPECT_EQ(Window.GetChart(i)->Style, c.Styles[size_t(i)]) << c.Name << " pane " << i;
      EXPECT_EQ(Window.PaneNo(i), c.Slots[size_t(i)]) << c.Name << " pane " << i;
      TChartA* child = Window.GetChart(i)->ChartChild;
      // For -1 the link has to be null; otherwise it has to be the very chart of the named pane.
      EXPECT_EQ(child, c.Child[size_t(i)] >= 0 ? Window.GetChart(c.Child[size_t(i)]) : nullptr) << c.Name << " " << i;
    }
    EXPECT_EQ(Window.ActiveChart(), Window.GetChart(c.ActivePane)) << c.Name;
    EXPECT_EQ(Window.LastPlaceSizes(), c.Sizes) << c.Name;
  }
  EXPECT_TRUE(Window.cstCover->isHidden()) << "the first layout takes the cover away";
}

// A pane is made when a layout first places it or someone asks for it: the
// daily layout leaves the other three unmade, a later layout makes what it
// shows, and a pane asked for afterwards comes hidden, with its first bar kind
// and the window's code.
TEST_F(KBChartTest, PanesAreMadeWhenFirstPlacedOrAskedFor) {
  // Goes through MadePane, which reports a pane without making it; GetPane would create what is
  // being checked.
  auto made = [this] {
    std::vector<int> v;
    for (int i = 0; i < ChartPaneCount; ++i)
      if (Window.MadePane(i)) v.push_back(i);
    return v;
  };
  Window.SetLayout(2);
  EXPECT_EQ(made(), std::vector<int>{1});
  EXPECT_EQ(Window.MadeChart(0), nullptr);
  Window.SetLayout(7);
  EXPECT_EQ(made(), (std::vector<int>{1, 2, 3}));
  // Set while pane 0 does not exist, so the pane made afterwards has to take the code from the
  // window.
  Window.SetCd(QStringLiteral("7203"));
  TChartAWidget* late = Window.GetPane(0);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(made(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(late->isHidden());
  EXPECT_EQ(late->ChartA().Style, chtFun);
  EXPECT_EQ(late->ChartA().Code, QStringLiteral("7203"));
  // A second request has to return the same pointer, not another pane.
  EXPECT_EQ(Window.GetPane(0), late) << "made once";
}

// Every pane's events go to the window: the comparison name, the drawing
// file's time of the window's stock, a watch mark, an option change and the
// indicator panel shown or hidden.
TEST_F(KBChartTest, ThePanesEventsReachTheWindow) {
  // Reduces the indicator panel to one flag, so that toggling it shows and hides something the
  // chart can ask about.
  struct TPanelTools : TChartToolsLink {
    bool Visible = false;
    bool IndexPanelExists() override { return true; }
    bool IndexPanelVisible() override { return Visible; }
    void ShowIndexPanelFor(TChartA&) override { Visible = true; }
    void HideIndexPanel() override { Visible = false; }
  } tools;
  // Assigned directly, without a load: the drawing-file event is compared with this code.
  Window.Code = "1332";
  for (int i = 0; i < ChartPaneCount; ++i) {
    TChartA& c = *Window.GetChart(i);
    // Checks that the handlers are set before the test calls them directly, since calling an empty
    // one would fail in a less clear way.
    ASSERT_TRUE(c.OnGetExName && c.OnLinTime && c.OnDnUpMark && c.OnOptionChange && c.OnCanHide) << i;
  }
  TChartA& chart = *Window.GetChart(1);
  QString name;
  chart.OnGetExName(chart, "1332", name);
  EXPECT_EQ(name, GetCdNam("1332", 5));
  chart.OnLinTime(chart, "1332", 45000.5);
  // Another stock's file time follows the first one and must not be passed on, so the list keeps
  // the single value 45000.5.
  chart.OnLinTime(chart, "1301", 45001.5);
  EXPECT_EQ(Status.LinDates, std::vector<TDateTime>{45000.5}) << "only the window's stock";
  // Compared as a difference, because earlier steps may have repainted the tree already.
  const int repaints = Status.TreeRepaints;
  chart.OnDnUpMark(chart);
  EXPECT_EQ(Status.TreeRepaints, repaints + 1);
  chart.OnOptionChange(chart);
  EXPECT_EQ(Status.OptionChanges, 1);

  SetChartToolsLink(&tools);
  // The pin is a program-wide setting, so its value is kept and put back at the end.
  const bool pin = IndexPin;
  IndexPin = false;
  // The first toggle shows the panel and sets the pin, the second hides it and clears the pin.
  // Both tell the main window, which gives the two calls counted below.
  chart.ToggleIndexAF();
  EXPECT_TRUE(IndexPin);
  chart.ToggleIndexAF();
  EXPECT_FALSE(IndexPin);
  EXPECT_EQ(Status.PinShown, 2);
  // The link points to a local object, so it is taken back before the test ends.
  SetChartToolsLink(nullptr);
  IndexPin = pin;
}

// Covers the layout numbers that choose nothing: -1 keeps the layout and places it again, 14 is
// reported and replaced by the current one, and any change is ignored while the chart settings are
// not loaded.
TEST_F(KBChartTest, ResizeOnlyAndRefusedLayouts) {
  Window.SetCd("1332");
  Window.SetLayout(7);
  const std::vector<int> visible = VisiblePanes();
  Window.Loads.clear();
  Window.SetLayout(-1);
  EXPECT_TRUE(Window.Loads.empty()) << "-1 reloads nothing";
  EXPECT_EQ(VisiblePanes(), visible);
  EXPECT_EQ(Window.GetChart(3)->ChartChild, Window.GetChart(2)) << "links stay";

  QString shown;
  // Set up before the call, since the message box blocks SetLayout until it is closed. A dialog of
  // another kind leaves the text empty and fails the comparison.
  OnNextModal([&shown](QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) shown = box->text();
    d->reject();
  });
  Window.SetLayout(14);
  EXPECT_EQ(shown, "Error SetLayout(14)");
  EXPECT_EQ(ChartLayout, 7) << "the current layout is applied again";
  EXPECT_EQ(VisiblePanes(), visible);

  // Cleared so that the second message cannot be mistaken for the first.
  shown.clear();
  OnNextModal([&shown](QDialog* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) shown = box->text();
    d->reject();
  });
  // The panes are numbered from 0 to 3, so 4 is the first number out of range; the answer is null
  // after the message.
  EXPECT_EQ(Window.GetChart(4), nullptr);
  EXPECT_EQ(shown, "Error GetChart(4)");

  ChartIniLoaded = false;
  Window.SetLayout(2);
  // Put back before the check, so a failing comparison does not leave the flag cleared for later
  // tests.
  ChartIniLoaded = true;
  EXPECT_EQ(ChartLayout, 7) << "nothing before the chart settings are loaded";
}

// The chart window's search: each visible pane is searched and handed on
// (its results go into the stock master), then the tree repaints once;
// without a stock nothing happens.
TEST_F(KBChartTest, TheSearchCoversTheVisiblePanesAndHandsEachOn) {
  struct TSearches : TChartSignals {
    void SearchSimulation(TChartA& chart) override { Log.push_back({"search", &chart}); }
    // The search and the callback write to the same list, which makes their order visible: a pane
    // is handed on before the next one is searched.
    std::vector<std::pair<QString, const TChartA*>> Log;
  } searches;
  SetChartSignals(&searches);
  Window.SetLayout(7);
  const auto afterScr = [&searches](TChartA& chart) { searches.Log.push_back({"after", &chart}); };
  Window.ScrCharts(afterScr);
  // The layout is set but no code is, so neither a search nor a tree repaint may happen.
  EXPECT_TRUE(searches.Log.empty()) << "no stock yet";
  EXPECT_EQ(Status.TreeRepaints, 0);

  Window.SetCd("1332");
  Window.ScrCharts(afterScr);
  // Unhooked as soon as the search is over, because the receiver is a local object.
  SetChartSignals(nullptr);
  std::vector<std::pair<QString, const TChartA*>> expected;
  for (int i : VisiblePanes()) {
    expected.push_back({"search", Window.GetChart(i)});
    expected.push_back({"after", Window.GetChart(i)});
  }
  // Checks the expectation itself: three visible panes with two entries each. With no visible pane
  // two empty lists would compare as equal.
  EXPECT_EQ(expected.size(), 6u);
  EXPECT_EQ(searches.Log, expected);
  EXPECT_EQ(Status.TreeRepaints, 1);
}

TEST_F(KBChartTest, PaneModeGoesIntoTheLayoutAndDoubleClickSwitchesToTheSingleLayout) {
  Window.SetLayout(7);
  // Slot 2 of the current layout takes mode 12, and the chart takes it as well.
  Window.SetPaneIniMode(Window.GetChart(2), 2, 12);
  EXPECT_EQ(Layouts[7].Ini2, 12);
  EXPECT_EQ(Window.GetChart(2)->IniMode, 12);
  Window.SetPaneIniMode(Window.GetChart(2), 5, 13);
  // The whole record is compared with the default in which just Ini2 differs, so a write to a
  // neighbouring slot would be noticed. The chart itself has taken mode 13 all the same.
  EXPECT_EQ(Layouts[7], [] {
    TLayoutRec r = DefLayouts[7];
    r.Ini2 = 12;
    return r;
  }()) << "slot 5 stores nothing";

  // The weekly pane of 全 switches to 週 and its mode goes with it.
  Window.ChartDblClick(*Window.GetChart(2));
  EXPECT_EQ(ChartLayout, 4);
  EXPECT_EQ(Window.ActiveStyle(), chtWeek);
  // The mode comes from the double-clicked chart: the layout record still holds 12, but the single
  // layout opens with 13.
  EXPECT_EQ(Window.ActiveIniMode(), 13);

  Window.SetLayout(7);
  // Moves the weekly layout away from the place the double-click looks for, so no match is left
  // and the current layout has to stay.
  Layouts[4].Place = 1;
  Window.ChartDblClick(*Window.GetChart(2));
  EXPECT_EQ(ChartLayout, 7);
  // value() returns an empty string for an index out of range, so a missing status text fails the
  // comparison instead of reading past the list.
  EXPECT_EQ(Status.Texts.value(Status.Texts.size() - 1), "該当するレイアウトがありません");
}

TEST_F(KBChartTest, ARedisplayLoadsEachVisiblePaneOnceAndPaintsOnce) {
  Window.SetLayout(7);
  // Drops the loads recorded up to here, so the list shows the redisplay alone.
  Window.Loads.clear();
  EXPECT_TRUE(Window.LoadCd("1332"));
  // The panes in the order they are loaded, each with the reload flag set. The same list is
  // expected for both stocks.
  const std::vector<std::pair<int, bool>> once{{1, true}, {2, true}, {3, true}};
  EXPECT_EQ(Window.Loads, once);
  EXPECT_EQ(Window.GetChart(1)->Code, "1332");
  EXPECT_TRUE(Window.GetChart(1)->HasData());
  EXPECT_FALSE(Window.updatesEnabled()) << "painting held";
  EXPECT_TRUE(Window.PaintTimer->isActive());
  // Another stock picked while the redisplay is in progress follows it.
  Window.Loads.clear();
  // The call reports success although nothing is loaded yet: the new code waits until the
  // redisplay in progress has ended.
  EXPECT_TRUE(Window.LoadCd("998407"));
  EXPECT_TRUE(Window.Loads.empty()) << "a redisplay in progress";
  // Covers the rest of the first redisplay and the one that follows it, because the loop ends once
  // the timer is idle and updates are enabled.
  WaitPainted(Window);
  EXPECT_EQ(Window.Loads, once) << "then loaded once";
  EXPECT_EQ(Window.GetChart(1)->Code, "998407");
  EXPECT_TRUE(Window.updatesEnabled()) << "released by the 50 ms timer";
  EXPECT_FALSE(Window.PaintTimer->isActive());
  ASSERT_TRUE(Window.LoadCd("1332"));
  WaitPainted(Window);
  EXPECT_EQ(Window.Nam, GetCdNam("1332"));
  EXPECT_FALSE(Window.Nam.isEmpty());
  EXPECT_EQ(Window.SjL->text().left(3), "市場[");
  // Starts at a value no result should have, so a call that left it untouched would fail the
  // comparison.
  Currency hako(-1);
  // Positions the shared master data set on the stock; the field read next depends on it.
  ASSERT_TRUE(FindCd_("1332"));
  const Currency stored = libDm.cdsCd_->FieldByName("Hako")->AsCurrency();
  Window.ChartGetHako(*Window.GetChart(1), "1332", hako);
  // The chart gets the stored value divided by 1000, so 5000 in the master would arrive as 5.
  EXPECT_EQ(hako, stored / Currency(1000));
}

TEST_F(KBChartTest, ACompletedReadShowsWithoutRedisplayAndARefusalClears) {
  Window.SetLayout(2);
  // A missing file leads to the question and the daily read, which this environment accepts and
  // completes.
  Env.File = TPriceFileState::Missing;
  Window.Loads.clear();
  EXPECT_TRUE(Window.LoadCd("1332"));
  EXPECT_EQ(Env.Calls, QStringList({"Ask", "ReadDaily"}));
  EXPECT_TRUE(Window.Loads.empty()) << "the job's end redisplayed already";
  EXPECT_EQ(Status.Texts.value(Status.Texts.size() - 1), "");

  // The same missing file is now refused, so the load returns false and the pane has to lose its
  // data.
  Env.Yes = false;
  EXPECT_FALSE(Window.LoadCd("1332"));
  EXPECT_TRUE(Window.Loads.empty());
  EXPECT_FALSE(Window.GetChart(1)->HasData());
  EXPECT_EQ(Status.Texts.value(Status.Texts.size() - 1), "*** データがありません ***");
}

TEST_F(KBChartTest, RealTimeReadRunsFromTheEndOfTheLastAndOnlyOnTheChartPage) {
  Window.SetCd("1332");
  // Interval 4 takes its length from this setting in minutes: 10 x 60,000 ms gives the 600,000
  // checked below. The other choices have fixed lengths.
  ChartReal = 10;
  Window.SetRealInterval(4);
  EXPECT_EQ(Env.Calls, QStringList({"Real:1332"})) << "one read at once";
  EXPECT_EQ(Window.timDoGetReal->interval(), 600000);
  EXPECT_TRUE(Window.timDoGetReal->isActive());

  Page = 0;
  // The timer's handler is called directly, so the test does not wait for minutes to pass.
  Window.timDoGetRealTimer();
  EXPECT_FALSE(Window.timDoGetReal->isActive()) << "stopped on another page";
  // Still one entry: on another page the handler stops the timer and reads nothing.
  EXPECT_EQ(Env.Calls.size(), 1);
  Page = 1;
  Window.FormActivate();
  EXPECT_TRUE(Window.timDoGetReal->isActive()) << "the chart page's activation restarts it";
  Window.timDoGetRealTimer();
  EXPECT_EQ(Env.Calls.size(), 2);
  EXPECT_TRUE(Window.timDoGetReal->isActive());

  // The fixed choices are one, three and five minutes; 0, tested after them, turns the timer off.
  const struct { int Interval, Ms; } intervals[] = {{1, 60000}, {2, 180000}, {3, 300000}};
  for (const auto& c : intervals) {
    Window.SetRealInterval(c.Interval);
    EXPECT_EQ(Window.timDoGetReal->interval(), c.Ms);
  }
  Window.SetRealInterval(0);
  EXPECT_FALSE(Window.timDoGetReal->isActive());
}

TEST_F(KBChartTest, SavingTheChartDataLeavesThePriceFilesAsTheyAre) {
  Window.SetLayout(7);
  ASSERT_TRUE(Window.LoadCd("1332"));
  QMap<QString, QByteArray> before;
  // Taken after the load, so any write the load itself makes is already in these bytes.
  for (const char* ext : {"d", "w", "m"}) before[ext] = ReadFileBytes(GetCdFileName("1332", ext));
  // Bars a read wrote meanwhile: the file changes under the shown panes.
  const QString daily = GetCdFileName("1332", "d");
  {
    TClientDataSet ds;
    ds.LoadFromFile(daily);
    ds.Last();
    const int last = ds.FieldByName("Dt")->AsInteger();
    ds.Append();
    // The date lies after the last bar, so the table stays in date order. The shown pane does not
    // have this bar, and writing its data back would lose it.
    ds.FieldByName("Dt")->SetAsInteger(last + 3);
    ds.Post();
    ds.SaveToFile(daily);
  }
  // The daily file is read again after the change; for the weekly and monthly files the first
  // bytes remain the reference.
  before["d"] = ReadFileBytes(daily);
  Window.SaveIniCode();
  for (const char* ext : {"d", "w", "m"}) EXPECT_EQ(ReadFileBytes(GetCdFileName("1332", ext)), before[ext]) << ext;
}

TEST_F(KBChartTest, CursorFollowsInPanesOfTheSameBarKindAndTheDataPanelGivesRoom) {
  Window.SetLayout(8);  // two daily panes
  ASSERT_TRUE(Window.LoadCd("1332"));
  TChartA& a = *Window.GetChart(0);
  TChartA& b = *Window.GetChart(1);
  ASSERT_TRUE(a.HasData());
  // Ten bars from the end: with 200 bars this is index 190, well away from the cursor's start at
  // 0.
  const int bar = int(a.Datas.size()) - 10;
  a.SetCursorIdx(0);
  // Calls the window's handler as if the cursor had moved in pane b. The date is what is handed
  // over, and the other pane looks up its own bar for it.
  Window.ChartBNewIndex(b, a.Datas[size_t(bar)].Dt);
  EXPECT_EQ(a.CursorIdx, bar);

  Window.SetLayout(7);
  EXPECT_EQ(Window.LastPlaceSizes().TopH, 298);
  // Without the data panel the chart area is higher, so the upper panes grow; showing it again has
  // to give the first height back.
  Window.SetDataPanelVisible(false);
  EXPECT_EQ(Window.LastPlaceSizes().TopH, 330) << "659 x 50 / 100 = 329.5 goes to the even 330";
  Window.SetDataPanelVisible(true);
  EXPECT_EQ(Window.LastPlaceSizes().TopH, 298);
}

TEST_F(KBChartTest, TradeMarksComeFromTheTradingRecordWhichStaysUnwritten) {
  // Trades land on the chart's bars, so they are dated on two bars the
  // sample stock has.
  Window.SetLayout(7);
  ASSERT_TRUE(Window.LoadCd("1332"));
  TChartA& day = *Window.GetChart(1);
  ASSERT_EQ(day.Style, chtDay);
  ASSERT_GE(day.LastIdx, 1);
  // The last two bars of the daily pane, which exist because LastIdx was checked to be at least 1.
  const int d1 = int(day.Datas[size_t(day.LastIdx - 1)].Dt), d2 = int(day.Datas[size_t(day.LastIdx)].Dt);
  const QString file = GetDatFileName("Trading");
  {
    TClientDataSet ds;
    ds.FieldDefs() = TradingFieldDefs();
    ds.CreateDataSet();
    const struct {
      const char* Cd;
      int Dt;
      const char* Tr;
      int Su, Mny;
    } rows[] = {{"1332", d2, "2", 100, 90000}, {"1332", d1, "1", 100, 80000}, {"7203", d1, "1", 1, 1}};
    // The later trade is written first and one row belongs to another stock, so the result proves
    // both the order by date and the selection by code.
    for (const auto& r : rows) {
      ds.Append();
      ds.FieldByName("Cd")->SetAsString(r.Cd);
      ds.FieldByName("Dt")->SetAsInteger(r.Dt);
      ds.FieldByName("Tr")->SetAsString(r.Tr);
      ds.FieldByName("Su")->SetAsInteger(r.Su);
      ds.FieldByName("Mny")->SetAsInteger(r.Mny);
      ds.Post();
    }
    ds.SaveToFile(file);
  }
  const QByteArray before = ReadFileBytes(file);
  day.Trades.clear();
  Window.ChartGetTrade(day, "1332");
  ASSERT_EQ(day.Trades.size(), 2u);
  // The first entry is the earlier date although it was written second.
  EXPECT_EQ(day.Trades[0].Dt, d1);
  // The price per share comes from amount and quantity: 80,000 / 100 = 800. The row with "1" in Tr
  // counts as a purchase, the one with "2" as a sale.
  EXPECT_EQ(day.Trades[0].BuyPrice, Currency(800));
  EXPECT_EQ(day.Trades[1].SellQty, 100);
  // The window's data set must not stay open, so that the record can be read and saved elsewhere.
  EXPECT_FALSE(Window.cdsTrading.Active()) << "closed again";
  EXPECT_EQ(ReadFileBytes(file), before) << "read only";

  TChartA& minute = *Window.GetChart(0);
  // The style is set explicitly, since the outcome depends on the bar kind and not on the pane's
  // number.
  minute.SetStyle(chtFun);
  minute.Trades.clear();
  Window.ChartGetTrade(minute, "1332");
  EXPECT_TRUE(minute.Trades.empty()) << "minute panes get no trade records";
}

// Runs the real registration against a local web server: the page is fetched, the name is taken
// from its title and stored in the master, and the read is then asked for.
TEST_F(KBChartTest, AnUnregisteredJapaneseCodeIsRegisteredFromTheQuoteSite) {
  TLoopbackServer server;
  server.On("/jp/quote/3923",
            TLoopbackServer::Fixed(200,
                                   "<html><head><title>ラクス(株)【3923】</title></head><body><div>"
                                   "<span>【3923.T】</span><span>東証PRM</span><span>情報・通信業</span></div>"
                                   "<span>2,050</span><span>前日比</span></body></html>"));
  TWebDmF webDm;
  webDm.Options.JPFrom = 2;
  webDm.Options.JPSiteUrl = server.Url("/jp");
  // The program-wide web module is replaced during each load and put back right after it, before
  // the checks.
  TWebDmF* const previous = WebDmF;
  WebDmF = &webDm;
  // The code must be unknown at the start, or the load would skip the registration under test.
  ASSERT_TRUE(GetCdNam("3923").isEmpty());

  // Dialogs and the read answered; the registration is the real one.
  struct TAsk : TChartWindowEnv {
    QStringList Calls;
    bool AskYesCancel(const QString&) override { return true; }
    void Warning(const QString& msg) override { Calls << msg; }
    // The cancelled read ends the load without data, so no price download is needed. The
    // registration done before it stays.
    bool ReadDaily() override {
      Calls << "ReadDaily";
      return false;  // cancelled
    }
  } env;
  Window.SetEnv(&env);
  EXPECT_FALSE(Window.LoadCd("3923"));
  WebDmF = previous;
  // The page title carries a company suffix and the code in brackets; the stored name has neither.
  EXPECT_EQ(GetCdNam("3923"), "ラクス");
  EXPECT_EQ(Status.Names, QStringList{"ラクス"}) << "the main window's name label";
  EXPECT_EQ(env.Calls, QStringList{"ReadDaily"}) << "registered, then the read of the stock";
  EXPECT_EQ(Status.Texts.value(Status.Texts.size() - 1), "*** データがありません ***") << "the read was cancelled";

  // A code the quote site does not know: the warning names it.
  env.Calls.clear();
  WebDmF = &webDm;
  // The server has no page for this code, so the registration yields no name; the load ends with
  // the warning and starts no read.
  EXPECT_FALSE(Window.LoadCd("3924"));
  WebDmF = previous;
  EXPECT_EQ(env.Calls, QStringList{"コード[3924]は、まだＷｅｂ登録されていません"});
}

TEST_F(KBChartTest, ScreenshotOfTheDailyChartWithVolumeAndRsi) {
  // TColor holds blue, green and red from the high byte down, so 0x00C08040 is red 0x40, green
  // 0x80 and blue 0xC0. Two distinct colours let the pixels be counted apart.
  const TColor volume = TColor(0x00C08040), rsi = TColor(0x000000F0);
  // A full copy of the shared pens, put back once the picture is taken.
  const auto pens = LinePens;
  LinePens[108].Color = volume;
  LinePens[65].Color = rsi;
  LinePens[65].Width = 2;
  Window.SetLayout(2);
  ASSERT_TRUE(Window.LoadCd("1332"));
  TChartA& c = *Window.ActiveChart();
  TChtItems items;
  c.GetChtIndexs(items);
  items.Include(chiDeki);
  items.Include(chiRSI1);
  c.SetChtIndexs(items);
  // The added items need room of their own, so the chart is laid out again before it is shown.
  c.Resize();
  c.ShowKabuka(-1, -1, false);
  WaitPainted(Window);
  // In this format a pixel reads with full alpha, as qRgb builds it, so the colours can be
  // compared for equality.
  const QImage image = Window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  LinePens = pens;
  // Kept beside the test program, with the test output.
  const QString out = QCoreApplication::applicationDirPath() + "/KBChart_1332.png";
  EXPECT_TRUE(image.save(out)) << out.toStdString();

  // Counts exact matches across the full image width. The rows are limited to the image and bottom
  // itself is not included, which is why the callers add 1 to an axis end.
  auto count = [&image](QRgb want, int top, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == want) ++n;
    return n;
  };
  // Turns a TColor into Qt's order by taking red from the lowest byte and blue from the third.
  auto rgb = [](TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  // The axis positions are relative to the pane while the picture shows the whole window, so the
  // pane's offset is added to them.
  const QPoint origin = Window.GetPane(1)->mapTo(&Window, QPoint(0, 0));
  ASSERT_NE(c.FAxis(chiRSI1), nullptr);
  const int rsiTop = origin.y() + c.FAxis(chiRSI1)->IStartPos();
  const int rsiBottom = origin.y() + c.FAxis(chiRSI1)->IEndPos();
  // Counting between the axis ends shows that the line was drawn in its own pane and not merely
  // somewhere in the window.
  EXPECT_GT(count(rgb(rsi), rsiTop, rsiBottom + 1), 50) << "the RSI line in its pane";
  EXPECT_GT(count(rgb(volume), origin.y() + c.FAxisDeki->IStartPos(), origin.y() + c.FAxisDeki->IEndPos() + 1), 50)
      << "volume bars";
}

}  // namespace
