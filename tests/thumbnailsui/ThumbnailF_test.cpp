// The thumbnail page offscreen with a recording main window: the list taken
// over when it changed, the page kept or reset, the refresh timer, the count
// choice, and the charts' clicks and group bars turned into its calls.

#include <QCoreApplication>
#include <QMouseEvent>

#include "controls/panels/ChildF.h"
#include "datastore/services/ServiceLinks.h"
#include "thumbnails/ThumbFixture.h"
#include "thumbnailsui/ThumbChart.h"
#include "thumbnailsui/ThumbnailF.h"

namespace {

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

class ThumbnailFTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    SetCurrentPageProvider([this] { return CurrentPage; });
    for (int i = 0; i < 10; ++i) {
      const QString code = QString::number(1301 + i);
      WriteDays(code, 30);
      AddCdNam(Host.List, code, QStringLiteral("銘柄%1").arg(i), 0);
    }
    ThumbCnt = 1;
    Page = std::make_unique<TThumbnailF>(Host);
    Page->QuoteStarter = [this](bool screen) { Quotes.push_back(screen); };
    Page->resize(600, 400);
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
  Page->ThumbChart->Navigate(tnPageForward);
  ASSERT_EQ(Page->ThumbChart->TopIndex(), 4);
  Page->ReDspNow();  // same list: same page
  EXPECT_EQ(Page->ThumbChart->TopIndex(), 4);
  Host.List[3].Nam = QStringLiteral("改名");  // a name differs: a new list
  Page->ReDspNow();
  EXPECT_EQ(Page->ThumbChart->TopIndex(), 0);
  EXPECT_EQ(Page->ThumbChart->CdNams()[3].Nam, QStringLiteral("改名"));
  Page->ThumbChart->Navigate(tnPageForward);
  Host.List.pop_back();  // a shorter list
  Page->ReDspNow();
  EXPECT_EQ(Page->ThumbChart->TopIndex(), 0);
  EXPECT_EQ(Page->ThumbChart->CdNams().size(), 9u);
}

TEST_F(ThumbnailFTest, ALanModeChangeMakesTheListNew) {
  Page->ReDspNow();
  Page->ThumbChart->Navigate(tnPageForward);
  LanMode = TLanMode(int(LanMode) == 0 ? 1 : 0);
  Page->ReDspNow();
  EXPECT_EQ(Page->ThumbChart->TopIndex(), 0);
}

TEST_F(ThumbnailFTest, AnEmptyListEmptiesTheGrid) {
  Page->ReDspNow();
  Host.List.clear();
  Page->ReDspNow();
  EXPECT_TRUE(Page->ThumbChart->CdNams().empty());
  EXPECT_TRUE(Page->ThumbChart->ShownCdNams().empty());
}

TEST_F(ThumbnailFTest, RefreshIntervals) {
  ThumbReal = 10;
  const struct {
    int Kind, Interval;
  } cases[] = {{1, 60000}, {2, 180000}, {3, 300000}, {4, 600000}};
  for (const auto& c : cases) {
    Quotes.clear();
    Page->SetRealInterval(c.Kind);
    EXPECT_EQ(Page->Timer.interval(), c.Interval) << c.Kind;
    EXPECT_TRUE(Quotes.empty());  // the job starts from the event loop
    QCoreApplication::processEvents();
    EXPECT_TRUE(Page->Timer.isActive());
    EXPECT_EQ(Quotes.size(), 1u);  // one refresh at once
  }
  Page->SetRealInterval(0);
  EXPECT_FALSE(Page->Timer.isActive());
}

TEST_F(ThumbnailFTest, ATickOnAnotherPageLeavesTheTimerOffUntilTheNextActivation) {
  Page->SetRealInterval(1);
  QCoreApplication::processEvents();
  Quotes.clear();
  CurrentPage = 1;
  Page->TimerTick();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Page->Timer.isActive());
  EXPECT_TRUE(Quotes.empty());
  CurrentPage = 0;
  Page->FormActivate();
  EXPECT_TRUE(Page->Timer.isActive());
  ThumRealScr = true;
  Page->TimerTick();
  EXPECT_FALSE(Page->Timer.isActive());  // off while the refresh runs
  QCoreApplication::processEvents();
  EXPECT_EQ(Quotes, std::vector<bool>{true});
  EXPECT_TRUE(Page->Timer.isActive());
}

TEST_F(ThumbnailFTest, CountChoiceAboveTenIsIgnored) {
  Page->SetThumbCnt(2);
  EXPECT_EQ(ThumbCnt, 2);
  EXPECT_EQ(Page->ThumbChart->ChartCount(), 9);
  Host.Calls.clear();
  Page->SetThumbCnt(11);
  EXPECT_EQ(ThumbCnt, 2);
  EXPECT_EQ(Page->GetThumbCnt(), 2);
  EXPECT_TRUE(Host.Calls.isEmpty());
}

TEST_F(ThumbnailFTest, ClicksAndGroupBarsBecomeMainWindowCalls) {
  Page->ReDspNow();
  Host.Calls.clear();
  TThumbChart& grid = *Page->ThumbChart;
  TChartB& chart = *grid.GetChart(1);
  grid.OnChartClick(chart, chart.FCd);
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton, {});
  grid.OnChartMouseDown(chart, right);
  QMouseEvent middle(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton, Qt::MiddleButton, {});
  grid.OnChartMouseDown(chart, middle);
  QString group;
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
  Page->ThumbChart->Navigate(tnPageForward);
  EXPECT_EQ(Host.Calls, QStringList{"Top 1305"});
  Page->ThumbChart->Navigate(tnSame);  // a reload is no paging
  EXPECT_EQ(Host.Calls.size(), 1);
  ChartToTree = false;
  Page->ThumbChart->Navigate(tnPageForward);
  EXPECT_EQ(Host.Calls.size(), 1);
}

TEST_F(ThumbnailFTest, TheLinkOfTheOtherSubsystemsReachesThePage) {
  ThumbnailLink().SelectCount(2);
  EXPECT_EQ(Page->ThumbChart->ChartCount(), 9);
  ThumbnailLink().SetRealInterval(2);
  EXPECT_EQ(Page->RealKind(), 2);
  Page.reset();
  ThumbnailLink().SelectCount(3);  // the page is gone: nothing happens
}

}  // namespace
