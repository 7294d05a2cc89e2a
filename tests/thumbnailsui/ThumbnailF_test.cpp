// The thumbnail page offscreen with a recording main window: the list taken
// over when it changed, the page kept or reset, the refresh timer, the count
// choice, the charts' clicks and group bars turned into its calls, and the
// indicator panel made at its first use.

#include "thumbnailsui/ThumbnailF.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "controls/combos/KvComboBoxCd.h"
#include "controls/panels/ChildF.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/ServiceLinks.h"
#include "thumbnails/ThumbFixture.h"
#include "thumbnails/ThumbIndexCatalogue.h"
#include "thumbnailsui/ChartIndexB.h"
#include "thumbnailsui/ThumbChart.h"
#include "thumbnailsui/ThumbIndexTree.h"

namespace {

// The main window as the page sees it. Commands are written to Calls as text in the order they
// arrive, so one comparison checks the calls, their arguments and their order; the lookups
// CurrentList, GetCdGrp and GrpHint answer without leaving an entry.
struct TRecordingPageHost : TThumbPageHost {
  TCdNams CurrentList() override { return List; }
  void SelectOnChartPage(const QString& code) override { Calls << "Select " + code; }
  void ToggleTreePin() override { Calls << "Pin"; }
  void OpenWebPage(const QString& code) override { Calls << "Web " + code; }
  QString GetCdGrp(const QString& code) override { return code == "1301" ? "AF" : ""; }
  void SetCdGrp(const QString& code, const QString& group) override { Calls << "Grp " + code + " " + group; }
  QString GrpHint(int no) override { return QString::number(no); }
  void TreeTopToCd(const QString& code) override { Calls << "Top " + code; }
  void ShowThumbCnt(int choice) override { Calls << "Cnt " + QString::number(choice); }
  TCdNams List;
  QStringList Calls;
};

// A page over ten codes, 1301 to 1310, with its quote refresh replaced by a recorder. Host is
// declared before Page because the page is constructed with it.
class ThumbnailFTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    // The provider reads CurrentPage at each call, so a test changes the current page by assigning
    // the field. It captures the fixture, which is why TearDown puts an empty provider in its
    // place.
    SetCurrentPageProvider([this] { return CurrentPage; });
    for (int i = 0; i < 10; ++i) {
      const QString code = QString::number(1301 + i);
      WriteDays(code, 30);
      AddCdNam(Host.List, code, QStringLiteral("銘柄%1").arg(i), 0);
    }
    // Set before the page is made: choice 1 gives pages of four charts, which the paging tests
    // count on.
    ThumbCnt = 1;
    Page = std::make_unique<TThumbnailF>(Host);
    // Takes the place of the real quote job; each start leaves its flag in Quotes, so the size is
    // the number of refreshes.
    Page->QuoteStarter = [this](bool screen) { Quotes.push_back(screen); };
    Page->resize(600, 400);
    // The page is not shown here, so the grid gets its size by hand before it counts its charts
    // again.
    Page->ThumbChart->resize(600, 400);
    Page->ThumbChart->ReCount();
  }
  void TearDown() override {
    Page.reset();
    SetCurrentPageProvider({});
    ThumbFixture::TearDown();
  }
  int CurrentPage = 0;
  TRecordingPageHost Host;
  std::unique_ptr<TThumbnailF> Page;
  std::vector<bool> Quotes;
};

TEST_F(ThumbnailFTest, AChangedListShowsTheFirstPageAnUnchangedOneStays) {
  Page->ReDspNow();
  EXPECT_EQ(Page->ThumbChart->CdNams().size(), 10u);
  // Four charts a page: the top index goes from 0 to 4, and a return to 0 later proves a reset.
  Page->ThumbChart->Navigate(tnPageForward);
  ASSERT_EQ(Page->ThumbChart->TopIndex(), 4);
  Page->ReDspNow();  // same list: same page
  EXPECT_EQ(Page->ThumbChart->TopIndex(), 4);
  // The list keeps its ten entries and its codes, so a comparison of sizes or codes alone would
  // miss this change.
  Host.List[3].Nam = QStringLiteral("改名");  // a name differs: a new list
  Page->ReDspNow();
  EXPECT_EQ(Page->ThumbChart->TopIndex(), 0);
  EXPECT_EQ(Page->ThumbChart->CdNams()[3].Nam, QStringLiteral("改名"));
  // Leaves the first page again; otherwise the 0 expected after the shorter list would prove
  // nothing.
  Page->ThumbChart->Navigate(tnPageForward);
  Host.List.pop_back();  // a shorter list
  Page->ReDspNow();
  EXPECT_EQ(Page->ThumbChart->TopIndex(), 0);
  EXPECT_EQ(Page->ThumbChart->CdNams().size(), 9u);
}

TEST_F(ThumbnailFTest, ALanModeChangeMakesTheListNew) {
  Page->ReDspNow();
  Page->ThumbChart->Navigate(tnPageForward);
  // Switches between 0 and 1. The host's list stays as it was, so the return to the first page can
  // come from the mode alone.
  LanMode = TLanMode(int(LanMode) == 0 ? 1 : 0);
  Page->ReDspNow();
  EXPECT_EQ(Page->ThumbChart->TopIndex(), 0);
}

TEST_F(ThumbnailFTest, AnEmptyListEmptiesTheGrid) {
  Page->ReDspNow();
  // An empty list is a changed list too: both the whole list and the codes on show must be
  // dropped, or old charts would stay.
  Host.List.clear();
  Page->ReDspNow();
  EXPECT_TRUE(Page->ThumbChart->CdNams().empty());
  EXPECT_TRUE(Page->ThumbChart->ShownCdNams().empty());
}

TEST_F(ThumbnailFTest, RefreshIntervals) {
  ThumbReal = 10;
  // Kinds 1 to 4 stand for 1, 3, 5 and 10 minutes, given in the timer's milliseconds.
  const struct {
    int Kind, Interval;
  } cases[] = {{1, 60000}, {2, 180000}, {3, 300000}, {4, 600000}};
  for (const auto& c : cases) {
    // Cleared for each kind, so the single refresh counted below belongs to the kind just set.
    Quotes.clear();
    Page->SetRealInterval(c.Kind);
    EXPECT_EQ(Page->Timer.interval(), c.Interval) << c.Kind;
    EXPECT_TRUE(Quotes.empty());  // the job starts from the event loop
    QCoreApplication::processEvents();
    EXPECT_TRUE(Page->Timer.isActive());
    EXPECT_EQ(Quotes.size(), 1u);  // one refresh at once
  }
  // Kind 0 turns the refresh off and must stop the timer the last kind left running.
  Page->SetRealInterval(0);
  EXPECT_FALSE(Page->Timer.isActive());
}

TEST_F(ThumbnailFTest, ATickOnAnotherPageLeavesTheTimerOffUntilTheNextActivation) {
  Page->SetRealInterval(1);
  // Lets the refresh queued by SetRealInterval run first, so that what Quotes holds later comes
  // from the ticks.
  QCoreApplication::processEvents();
  Quotes.clear();
  CurrentPage = 1;
  // With another page in front the tick starts no job and leaves the timer off. It is FormActivate
  // that starts it again, once the page is back.
  Page->TimerTick();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Page->Timer.isActive());
  EXPECT_TRUE(Quotes.empty());
  CurrentPage = 0;
  Page->FormActivate();
  EXPECT_TRUE(Page->Timer.isActive());
  // The flag is handed to the quote starter as its argument, hence the single true expected below.
  ThumRealScr = true;
  Page->TimerTick();
  // The timer rests from the tick until the event loop has run the job, so a slow refresh is not
  // overtaken by the next tick.
  EXPECT_FALSE(Page->Timer.isActive());  // off while the refresh runs
  QCoreApplication::processEvents();
  EXPECT_EQ(Quotes, std::vector<bool>{true});
  EXPECT_TRUE(Page->Timer.isActive());
}

TEST_F(ThumbnailFTest, CountChoiceAboveTenIsIgnored) {
  Page->SetThumbCnt(2);
  EXPECT_EQ(ThumbCnt, 2);
  EXPECT_EQ(Page->ThumbChart->ChartCount(), 9);
  // The accepted choice may have told the host; after the clearing, an entry could come from the
  // refused one only.
  Host.Calls.clear();
  // The refused 11 must leave all as it was: the global, the page's own answer and the host, which
  // gets no call.
  Page->SetThumbCnt(11);
  EXPECT_EQ(ThumbCnt, 2);
  EXPECT_EQ(Page->GetThumbCnt(), 2);
  EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(ThumbnailFTest, ClicksAndGroupBarsBecomeMainWindowCalls) {
  Page->ReDspNow();
  Host.Calls.clear();
  TThumbChart& grid = *Page->ThumbChart;
  // Index 1 on the first page is the second code of the list, 1302, which the expected calls name.
  TChartB& chart = *grid.GetChart(1);
  // The grid's callbacks are called directly, without real mouse events: a click selects the code,
  // the right button works the pin and the middle button opens the web page.
  grid.OnChartClick(chart, chart.FCd);
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton, {});
  grid.OnChartMouseDown(chart, right);
  QMouseEvent middle(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton, Qt::MiddleButton, {});
  grid.OnChartMouseDown(chart, middle);
  QString group;
  // Expanding asks for the group through the reference argument, and collapsing stores one. The
  // expected list therefore has an entry for the collapse but none for the expansion or the hint.
  grid.OnButtonExpand("1301", group);
  EXPECT_EQ(group, "AF");
  grid.OnButtonCollapse("1302", "B");
  QString hint;
  grid.OnButtonChangeHint(7, hint);
  EXPECT_EQ(hint, "7");
  EXPECT_EQ(Host.Calls, QStringList({"Select 1302", "Pin", "Web 1302", "Grp 1302 B"}));
}

TEST_F(ThumbnailFTest, TheTreeFollowsAPagingWhenAsked) {
  ChartToTree = true;
  Page->ReDspNow();
  Host.Calls.clear();
  // Top index 4 is the fifth code, 1301 + 4 = 1305, and that is the code the tree is asked to
  // bring to its top.
  Page->ThumbChart->Navigate(tnPageForward);
  EXPECT_EQ(Host.Calls, QStringList{"Top 1305"});
  Page->ThumbChart->Navigate(tnSame);  // a reload is no paging
  EXPECT_EQ(Host.Calls.size(), 1);
  ChartToTree = false;
  // A real paging, but with the option off: the count stays at the one call from before.
  Page->ThumbChart->Navigate(tnPageForward);
  EXPECT_EQ(Host.Calls.size(), 1);
}

TEST_F(ThumbnailFTest, TheLinkOfTheOtherSubsystemsReachesThePage) {
  // The link is global and finds the page by what the page registered there, so the test goes
  // through it without naming the page.
  ThumbnailLink().SelectCount(2);
  EXPECT_EQ(Page->ThumbChart->ChartCount(), 9);
  ThumbnailLink().SetRealInterval(2);
  EXPECT_EQ(Page->RealKind(), 2);
  // Destroying the page must also undo its entry in the link; the call that follows would
  // otherwise reach a deleted page.
  Page.reset();
  ThumbnailLink().SelectCount(3);  // the page is gone: nothing happens
}

// The indicator panel is made the first time it is asked for; what reached
// the page before is what the panel shows then.
TEST_F(ThumbnailFTest, TheIndicatorPanelMadeLateShowsTheLoadThatCameBefore) {
  // MadeIndexPanel looks without making anything, while IndexPanel makes the panel at its first
  // call and returns the same one afterwards. The tests need both to tell when it came into being.
  EXPECT_EQ(Page->MadeIndexPanel(), nullptr);
  ChartBTreeEx.fill(false);
  ChartBTreeEx[0] = true;  // the first group open
  ChartBTreeId = 2;
  // Neither call makes the panel. The state they announce is in the globals set above, and the
  // panel must show it once it exists.
  Page->IndexPanelLink().BuildIdxTree();  // the store's calls after a load
  Page->IndexPanelLink().SetChart();
  EXPECT_EQ(Page->MadeIndexPanel(), nullptr);
  TChartIndexBF* panel = Page->IndexPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Page->IndexPanel(), panel);
  EXPECT_TRUE(panel->isHidden());
  EXPECT_EQ(panel->Chart(), Page->ThumbChart);
  TThumbIndexTree& tree = *panel->IdxTree;
  EXPECT_TRUE(tree.isExpanded(tree.NodeAt(0)));
  // Steps back from the node of row 2 to the one directly before it, the group node. Its flag was
  // left false, so it must be closed while the first group is open.
  const int group1 = tree.AbsoluteIndex(tree.NodeOfRow(2)) - 1;
  EXPECT_FALSE(tree.isExpanded(tree.NodeAt(group1)));
  EXPECT_EQ(tree.AbsoluteIndex(tree.currentIndex()), 2);
  // The page's own calls reach the panel that is made.
  Page->IndexPanelLink().ExpandTree(1);
  EXPECT_EQ(tree.TreeState(), 2) << "everything open";
}

TEST_F(ThumbnailFTest, AnExpandCommandMakesThePanel) {
  // Unlike BuildIdxTree and SetChart, which can wait, an expand command acts on the tree itself
  // and so makes the panel at once.
  Page->IndexPanelLink().ExpandTree(0);
  ASSERT_NE(Page->MadeIndexPanel(), nullptr);
  EXPECT_EQ(Page->MadeIndexPanel()->IdxTree->TreeState(), 1) << "the groups open";
}

// The settings a save gives before the panel is made are those the made
// panel, restored from the same settings, would give.
TEST_F(ThumbnailFTest, ASaveBeforeThePanelIsMadeGivesWhatThePanelWould) {
  std::array<bool, ChartBTreeCount> alternate{};
  for (size_t i = 0; i < alternate.size(); i += 2) alternate[i] = true;
  std::array<bool, ChartBTreeCount> all{};
  all.fill(true);
  // Selections inside the tree, at none (-1) and three past the node count, so that a selection
  // the tree cannot hold is covered as well.
  const struct {
    std::array<bool, ChartBTreeCount> Expanded;
    int Selected;
  } cases[] = {{all, 5}, {alternate, -1}, {{}, ThumbIndex::NodeCount + 3}};
  for (const auto& c : cases) {
    TThumbnailF unmade(Host);
    ChartBTreeEx = c.Expanded;
    ChartBTreeId = c.Selected;
    unmade.IndexPanelLink().SaveTreeState();
    EXPECT_EQ(unmade.MadeIndexPanel(), nullptr);
    const auto expanded = ChartBTreeEx;
    const int selected = ChartBTreeId;
    // SaveTreeState writes its result into the same globals it starts from. The first result is
    // copied out and the start values are put back, or the second page would begin from the first
    // one's output.
    ChartBTreeEx = c.Expanded;
    ChartBTreeId = c.Selected;
    TThumbnailF made(Host);
    made.IndexPanel();
    made.IndexPanelLink().SaveTreeState();
    EXPECT_EQ(ChartBTreeEx, expanded) << c.Selected;
    EXPECT_EQ(ChartBTreeId, selected) << c.Selected;
  }
}

// A code reload before the panel is made writes the recent codes as the
// made panel's reload does, and the panel shows it when made.
TEST_F(ThumbnailFTest, ACodeReloadBeforeThePanelIsMadeIsWhatTheMadePanelDoes) {
  // Runs one series of reloads on a new page and returns all that can differ: the stored recent
  // codes, the combo's text and list, the name label and the current code. The flag says whether
  // the panel exists before the reloads or is made after them.
  const auto reload = [this](bool makeFirst, const QStringList& codes) {
    CdList = QStringLiteral("1302,7203");
    TThumbnailF page(Host);
    if (makeFirst) page.IndexPanel();
    for (const QString& code : codes) {
      ExCdTh = code;
      page.IndexPanelLink().ReloadCd();
    }
    // The reloads themselves must not make the panel, or both runs would test the same path.
    EXPECT_EQ(page.MadeIndexPanel() != nullptr, makeFirst);
    TChartIndexBF& panel = *page.IndexPanel();
    auto* combo = qobject_cast<TKvComboBoxCd*>(panel.Control(QStringLiteral("cmbCd")));
    auto* name = qobject_cast<QLabel*>(panel.Control(QStringLiteral("NamL")));
    return QStringList{CdList, combo->currentText(), combo->RecentList().join(','), name->text(), ExCdTh};
  };
  // The runs overwrite these two globals; they are saved here and put back at the end for the
  // tests that follow.
  const QString cdList = CdList;
  const QString exCd = ExCdTh;
  // No reload at all, one code, a code followed by an empty one and "0000", and a text that is no
  // number followed by a code already among the recent ones.
  const QStringList cases[] = {{}, {"1301"}, {"1301", "", "0000"}, {"abc", "7203"}};
  for (const QStringList& codes : cases)
    EXPECT_EQ(reload(false, codes), reload(true, codes)) << codes.join(',').toStdString();
  CdList = cdList;
  ExCdTh = exCd;
}

// Tab moves through a panel made late where it would have, had the page made
// it with the grid: after the grid's stops, before those of widgets made later.
TEST_F(ThumbnailFTest, ThePanelMadeLateTakesItsPlaceInTheTabOrder) {
  // Goes once round the focus chain, which is a ring, from the given widget back to it. Widgets
  // that Tab skips or that hand their focus to a proxy are left out.
  const auto stops = [](QWidget& from) {
    QList<QWidget*> list;
    QWidget* w = &from;
    do {
      if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) list << w;
      w = w->nextInFocusChain();
    } while (w != &from);
    return list;
  };
  // Two panels have different widgets, so their orders are compared by class and object name
  // instead of by pointer.
  const auto names = [](const QList<QWidget*>& list) {
    QStringList n;
    for (const QWidget* w : list) n << QString::fromLatin1(w->metaObject()->className()) + '/' + w->objectName();
    return n.join(' ');
  };
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* page = new TThumbnailF(Host, &window);
  auto* later = new QLineEdit(&window);
  // Asked for after the later editor was made, so without special care the panel's widgets would
  // stand behind it in the chain.
  TChartIndexBF* panel = page->IndexPanel();
  // A panel without a page gives the inner order to expect.
  TChartIndexBF alone;
  const QList<QWidget*> panelStops = stops(alone);
  ASSERT_FALSE(panelStops.isEmpty());
  QList<QWidget*> pageStops;
  for (QWidget* w : stops(*before))
    if (page->isAncestorOf(w) && !panel->isAncestorOf(w)) pageStops << w;
  const QList<QWidget*> order = stops(*before);
  const qsizetype at = order.indexOf(later);
  // Before the later editor come the first editor, the page's stops and the panel's: with 2 and 5
  // of them it would stand at 1 + 2 + 5 = 8.
  ASSERT_EQ(at, 1 + pageStops.size() + panelStops.size());
  EXPECT_EQ(order.mid(1, pageStops.size()), pageStops);
  EXPECT_EQ(names(order.mid(1 + pageStops.size(), panelStops.size())), names(panelStops));
}

}  // namespace
