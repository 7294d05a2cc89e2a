// The split search window: a scan of the price-read markets lists and
// ticks the stocks with a jump, passes over group indices and missing
// files, and hands the ticked ones to the read of mode 19 with its own
// settings, put back afterwards.
#include "maintenanceui/KBCheckF.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "maintenance/PriceFilesFixture.h"
#include "maintenanceui/KBToolsLink.h"

namespace {

// Just mode 0 yields the stocks; a scan asking for another mode would get an empty list and find
// nothing.
struct TListHost : TMainWindowLink {
  TCdNams List;
  TCdNams CdNams(int mode) override { return mode == 0 ? List : TCdNams{}; }
};

struct TSplitLink : TKBToolsLink {
  TCdNams Got;
  void SetSplitList(const TCdNams& list) override { Got = list; }
};

// Four listed stocks cover the cases: AAPL jumps, MSFT barely moves, _1 jumps but is a group
// index, and IBM has no price file.
class KBCheckFTest : public PriceFilesTest {
 protected:
  void SetUp() override {
    PriceFilesTest::SetUp();
    // Bars are dated back from the current day, so they stay recent whenever the test runs.
    const int today = static_cast<int>(Today());
    Write(QStringLiteral("AAPL"), "d",
          {{double(today - 2), 100, 100, 100, 100, 1}, {double(today - 1), 150, 150, 150, 150, 1}});
    Write(QStringLiteral("MSFT"), "d",
          {{double(today - 2), 100, 100, 100, 100, 1}, {double(today - 1), 101, 101, 101, 101, 1}});
    // The same prices as AAPL, 100 to 150, so nothing but the code can be the reason for passing
    // it over.
    Write(QStringLiteral("_1"), "d",
          {{double(today - 2), 100, 100, 100, 100, 1}, {double(today - 1), 150, 150, 150, 150, 1}});
    Host.List = {{QStringLiteral("AAPL"), QStringLiteral("アップル"), 0},
                 {QStringLiteral("MSFT"), QStringLiteral("マイクロソフト"), 0},
                 {QStringLiteral("_1"), QStringLiteral("グループ１"), 0},
                 {QStringLiteral("IBM"), QStringLiteral("ＩＢＭ"), 0}};
    SetMainWindowLink(&Host);
    SetKBToolsLink(&Split, &Owner);
  }
  // The links hold addresses of this fixture's members, so they are taken back before those
  // members are destroyed.
  void TearDown() override {
    SetKBToolsLink(nullptr, nullptr);
    SetMainWindowLink(nullptr);
  }
  TListHost Host;
  TSplitLink Split;
  QObject Owner;
};

TEST_F(KBCheckFTest, FindsTheJumpAndHandsTheTickedStocksToTheRead) {
  // Listed before the scan to show later that looking for IBM's file did not create one.
  const QStringList before = QDir(Home.Path() + QStringLiteral("Dat/")).entryList(QDir::Files);
  TKBCheckF form;
  EXPECT_EQ(form.btnSrcClick(true), 1);
  ASSERT_EQ(form.ListView->topLevelItemCount(), 1);
  EXPECT_EQ(form.ListView->topLevelItem(0)->text(0), QStringLiteral("AAPL"));
  // The split date is that of the first bar after the jump, yesterday's 150, not the last bar at
  // the old price.
  EXPECT_EQ(form.ListView->topLevelItem(0)->text(2), FormatDateTime(QStringLiteral("yyyy/mm/dd"), Today() - 1));
  EXPECT_TRUE(form.btnGetWeb->isEnabled());
  EXPECT_TRUE(form.CopyText().startsWith(QStringLiteral("コード, 銘　柄, 分割日\r\nAAPL, アップル, ")));
  EXPECT_EQ(QDir(Home.Path() + QStringLiteral("Dat/")).entryList(QDir::Files), before);

  // Globals that the read changes for its own use; they are set here so the checks after close()
  // can tell that the values came back.
  JPFrom = 2;
  GetShowForm = false;
  // Must be set before close(), since the ticked stocks are handed over while the window closes.
  form.Reload = true;
  form.close();
  ASSERT_EQ(Split.Got.size(), 1u);
  EXPECT_EQ(Split.Got[0].Code, QStringLiteral("AAPL"));
  EXPECT_EQ(JPFrom, 2) << "the read's own settings are put back";
  EXPECT_FALSE(GetShowForm);
}

}  // namespace
