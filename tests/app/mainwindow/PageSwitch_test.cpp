// The page switch with a recording host: which leave and activate steps run
// for each change, and what each page shows.

#include "app/mainwindow/PageSwitch.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Writes down the order in which TPageSwitch calls the leave and activate steps, so a test can
// compare whole sequences. Steps with empty bodies leave no trace in Calls, while Layout and Index
// keep only the last value given. Browse is the answer to BrowseTab, so a test sets it before the
// change it should affect.
struct TRecordingHost : TPageSwitchHost {
  int Browse = 0;
  QStringList Calls;
  TPageLayout Layout;
  TPageIndexPanel Index = TPageIndexPanel::None;
  void HideToolInputs() override {}
  void StopAutoNavi() override {}
  void CheckTab(int) override {}
  void RedrawMenuBar() override {}
  void ChartPageHidden() override { Calls << QStringLiteral("hidden"); }
  int BrowseTab() const override { return Browse; }
  void CloseBrowser() override { Calls << QStringLiteral("closeBrowser"); }
  void TradingDeactivate() override { Calls << QStringLiteral("tradingOff"); }
  void PLDeactivate() override { Calls << QStringLiteral("plOff"); }
  void ApplyLayout(int, const TPageLayout& l) override { Layout = l; }
  void ThumbActivate() override { Calls << QStringLiteral("thumb"); }
  void ChartActivate() override { Calls << QStringLiteral("chart"); }
  void ChartPageShown() override { Calls << QStringLiteral("shown"); }
  void OpenBrowser() override { Calls << QStringLiteral("openBrowser"); }
  void TradingActivate() override { Calls << QStringLiteral("trading"); }
  void PLActivate() override { Calls << QStringLiteral("pl"); }
  void ShowIndexPanel(TPageIndexPanel p) override { Index = p; }
  void AfterPageChange(int) override {}
};

struct TCase {
  const char* Name;
  int From;
  int To;
  int BrowseTab;
  QStringList Expected;  // the steps of the second change
};

class PageChange : public ::testing::TestWithParam<TCase> {};

// The first change only brings the switch to From; the second is the one under test.
TEST_P(PageChange, Steps) {
  const TCase& c = GetParam();
  TRecordingHost host;
  host.Browse = c.BrowseTab;
  TPageSwitch sw(host);
  sw.ChangePage(c.From);
  // Without this, the activation steps of From would stand in front of the expected ones.
  host.Calls.clear();
  sw.ChangePage(c.To);
  EXPECT_EQ(host.Calls, c.Expected);
  EXPECT_EQ(sw.PageNo(), c.To);
  // The previous page has already caught up with the current one when ChangePage returns.
  EXPECT_EQ(sw.PrevPageNo(), c.To);
}

// Pages 1 and 2 both run "chart", but "shown" comes only on entry from outside the pair: 3 to 2
// has it, 2 to 1 does not. Leaving page 2 closes the browser with BrowseTab 0 and keeps it with 1.
const TCase Cases[] = {
    {"ChartToBrowserHidesOnly", 1, 2, 0, {"hidden", "chart", "openBrowser"}},
    {"BrowserToChartNeither", 2, 1, 0, {"closeBrowser", "chart"}},
    {"BrowserToChartKeepsTabBrowser", 2, 1, 1, {"chart"}},
    {"BrowserToThumbClosesWithTab0", 2, 0, 0, {"closeBrowser", "thumb"}},
    {"ThumbToChartShows", 0, 1, 0, {"chart", "shown"}},
    {"TradingToBrowser", 3, 2, 0, {"tradingOff", "chart", "shown", "openBrowser"}},
    {"ChartToProfitLoss", 1, 4, 0, {"hidden", "pl"}},
    {"ProfitLossToTrading", 4, 3, 0, {"plOff", "trading"}},
    {"SamePageDoesNothing", 3, 3, 0, {}},
};

// Name becomes part of the test's name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Pages, PageChange, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PageSwitch, FirstChangeAlwaysActs) {
  TRecordingHost host;
  TPageSwitch sw(host);
  // The start value -1 matches no page, so even a change to page 0 counts as one and is not
  // skipped like a repeated page.
  EXPECT_EQ(sw.PageNo(), -1);
  sw.ChangePage(0);
  EXPECT_EQ(host.Calls, QStringList{QStringLiteral("thumb")});
  EXPECT_EQ(host.Index, TPageIndexPanel::Thumb);
}

TEST(PageSwitch, LayoutPerPage) {
  const QString tail = QStringLiteral("移動。　Ｗクリックで頁めくり、　右クリックで間隔設定");
  EXPECT_EQ(PageLayout(0), (TPageLayout{true, false, true, 0, 0, "前行へ" + tail, "次行へ" + tail, "actGetRealTh",
                                         "actScrTh"}));
  EXPECT_EQ(PageLayout(1), (TPageLayout{false, true, false, 0, 1, "前の銘柄へ" + tail, "次の銘柄へ" + tail,
                                         "actGetRealCh", "actScrCh"}));
  EXPECT_EQ(PageLayout(2), PageLayout(1));
  // The two action names are left out here and compare as their defaults.
  EXPECT_EQ(PageLayout(3), (TPageLayout{false, false, false, 1, -1, {}, {}}));
  EXPECT_EQ(PageLayout(4), (TPageLayout{false, false, false, 2, -1, {}, {}}));
}

}  // namespace
