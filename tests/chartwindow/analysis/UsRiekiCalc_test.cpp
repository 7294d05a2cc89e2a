// The indicator-mode profit list without its window: the row layout and the
// mode a click selects, the number texts, the average rows, and a block's
// calculation on a loaded chart, which gives the chart back as it was.

#include "chartwindow/analysis/UsRiekiCalc.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "chart/ChartFixture.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "download/broker/RssFeedRules.h"

// Checks the profit list from its fixed layout up to a full calculation on a loaded chart. The
// first tests need no chart: they map rows to modes and format numbers and averages. The fixture
// tests then run CalcUsRiekiBlock, which takes the chart through the twenty user modes, reports
// each row to a callback and returns the finished block. While it runs it changes the chart's mode
// and pauses the live minutes, so a normal end, a cancel and an exception are each followed by a
// check that the chart is as before.
TEST(UsRiekiLayout, ClickSelectsTheModeOfItsRow) {
  const struct {
    const char* Name;
    int Row, Mode, CurRow;
  } cases[] = {
      {"the header does nothing", 0, -1, 0},
      {"row 1: user setting 1, mode 8", 1, 8, 1},
      {"row 5: setting 5, mode 12", 5, 12, 5},
      {"row 6, an average: setting 5 (mode 12), the row above current", 6, 12, 5},
      {"row 7: setting 6, mode 13", 7, 13, 7},
      {"row 23: setting 20, mode 27", 23, 27, 23},
      {"row 24, the last average: mode 27", 24, 27, 23},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a call that left it unset would fail; for the header
    // it must become 0.
    int cur = -9;
    EXPECT_EQ(UsRiekiClickMode(c.Row, cur), c.Mode) << c.Name;
    EXPECT_EQ(cur, c.CurRow) << c.Name;
  }
  // An average row follows every five settings, so setting 6 is in row 7 and setting 20 in row 23,
  // while the mode is the setting plus 7 throughout.
  for (int s = 1; s <= UsRiekiModes; ++s) {
    int cur = 0;
    EXPECT_EQ(UsRiekiClickMode(UsRiekiRowOf(s), cur), s + 7) << "setting " << s;
    EXPECT_EQ(UsRiekiIndiText(UsRiekiRowOf(s)), QString::number(s));
  }
  EXPECT_EQ(UsRiekiNameText(6), QStringLiteral(" 平均"));
  EXPECT_EQ(UsRiekiNameText(7), QStringLiteral("買/売"));
  EXPECT_TRUE(UsRiekiIndiText(12).isEmpty());
}

// The pattern changes at -1,000: from there down the text has no grouping and no trailing blank,
// above it has both.
TEST(UsRiekiLayout, ProfitTexts) {
  const struct {
    const char* Name;
    double Profit;
    const char* Text;
  } cases[] = {
      {"-1,000 takes the plain pattern", -1000, "-1000"},
      {"-999 the grouped one with its blank", -999, "-999 "},
      {"a gain is grouped", 12345, "12,345 "},
      {"below -1,000 no grouping", -12345, "-12345"},
  };
  for (const auto& c : cases) EXPECT_EQ(UsRiekiProfitText(c.Profit), QString::fromUtf8(c.Text)) << c.Name;
  EXPECT_EQ(UsRiekiTitle(QDateTime(QDate(2026, 3, 4), QTime(9, 5))), QStringLiteral("    03/04 09:05"));
}

// The cells divide by the number of named rows, here 2: counts 3 / 2 = 1.5 and 4 / 2 = 2 both show
// 2, the rates give 2.50 and -0.50, and their sum is 2.00 %.
TEST(UsRiekiLayout, AverageRows) {
  TUsRiekiGroup none;
  for (const QString& cell : UsRiekiAverageRow(none).Cells) EXPECT_TRUE(cell.isEmpty()) << "no named row, no average";
  TUsRiekiGroup g;
  g.Rows = 2;
  g.BuyCnt = 3, g.SellCnt = 4;
  g.BuyRate = 5, g.SellRate = -1;
  g.Total = -1500;
  g.Wins = 1, g.Losses = 1;
  const TUsRiekiCells a = UsRiekiAverageRow(g);
  EXPECT_EQ(a.Cells[3], QStringLiteral("2 / 2"));
  EXPECT_EQ(a.Cells[4], QStringLiteral("2.50 / -0.50"));
  EXPECT_EQ(a.Cells[5], QStringLiteral("2.00 %"));
  EXPECT_EQ(a.Cells[6], QStringLiteral("-750")) << "the group's sum is below -1,000: no grouping";
  EXPECT_EQ(a.Cells[7], QStringLiteral(" 1 / 1"));
  // The sum chooses the pattern before the division: -1500 gives "-750" without a blank, whereas
  // -900 is above -1,000 and gives "-450 ".
  g.Total = -900;
  EXPECT_EQ(UsRiekiAverageRow(g).Cells[6], QStringLiteral("-450 "));
}

namespace {

class UsRiekiCalcTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Write(QStringLiteral("7203"), chtDay, DailyRecs(300));
    C.SetStyle(chtDay);
    // The user modes choose no signal, except where a case says so.
    C.CalcOnly = true;
    // Empties the signals of modes 8 to 27, so results do not depend on settings left there by
    // default or by another test.
    for (int m = UsRiekiFirstMode; m < UsRiekiFirstMode + UsRiekiModes; ++m) {
      C.SetIniMode(m);
      C.SetSimulations(TSimItems{});
    }
    // Mode 3 lies outside the user modes, so a calculation that forgot to restore the mode would
    // be noticed.
    C.SetIniMode(3);
    C.CalcOnly = false;
    C.ShowKabuka(QStringLiteral("7203"), true, false);
    ASSERT_TRUE(C.HasData());
    // Taken after the display, as showing the chart is what settles the range and the last bar.
    ModeBefore = C.IniMode;
    ComboBefore = C.GetComboIndex();
    EIndexBefore = C.EIndex;
  }
  // These flags are global, so they are reset for the tests that follow.
  void TearDown() override {
    FunPaused = false;
    JobCancelled = false;
    AnalyzeCancelled = false;
    ChartTest::TearDown();
  }
  // What the calculation may change while it runs and has to put back, however it ends.
  void ExpectChartAsBefore(const char* AWhen) {
    EXPECT_EQ(C.IniMode, ModeBefore) << AWhen;
    EXPECT_EQ(C.GetComboIndex(), ComboBefore) << AWhen;
    EXPECT_FALSE(C.CalcOnly) << AWhen;
    EXPECT_EQ(C.EIndex, EIndexBefore) << AWhen;
    EXPECT_EQ(C.Code, QStringLiteral("7203")) << AWhen;
  }
  TChartA C;
  int ModeBefore = 0, ComboBefore = 0, EIndexBefore = 0;
};

}  // namespace

// 24 rows are reported: 20 modes and 4 averages, one for each group of five. Even empty rows go to
// the callback.
TEST_F(UsRiekiCalcTest, TwentyModesWithoutSignalsGiveEmptyRowsAndNoAverages) {
  std::vector<int> written;
  const TUsRiekiBlock b = CalcUsRiekiBlock(
      C, {}, [&](int row, const TUsRiekiCells&) { written.push_back(row); },
      QDateTime(QDate(2026, 3, 4), QTime(15, 30)));
  EXPECT_EQ(b.Title, QStringLiteral("    03/04 15:30")) << "the title still shows the time";
  EXPECT_FALSE(b.Stopped);
  EXPECT_EQ(written.size(), 24u) << "every mode row and every average row";
  for (int r = 1; r < UsRiekiRows; ++r)
    for (const QString& cell : b.Rows[size_t(r)].Cells) EXPECT_TRUE(cell.isEmpty()) << "row " << r;
  ExpectChartAsBefore("after the calculation");
}

TEST_F(UsRiekiCalcTest, AModeWithASignalIsNamedAndAveraged) {
  C.CalcOnly = true;
  C.SetIniMode(9);  // user setting 2
  TSimItems sims;
  sims.Include(TSimItem(20));
  C.SetSimulations(sims);
  // Back to the earlier mode before the calculation, since this is the mode the final check
  // expects.
  C.SetIniMode(ModeBefore);
  C.CalcOnly = false;
  const TUsRiekiBlock b = CalcUsRiekiBlock(C, {});
  // Mode 9 is setting 2 and so row 2. Its group's average is in row 6 and the next group's in row
  // 12.
  const TUsRiekiCells& row = b.Rows[2];
  EXPECT_TRUE(row.Named);
  EXPECT_FALSE(row.Cells[1].isEmpty()) << "the signal's name";
  EXPECT_TRUE(row.Cells[0].isEmpty()) << "a daily chart has no minutes";
  EXPECT_EQ(row.Cells[3], QStringLiteral("0 / 0")) << "nothing simulated without the signal computation";
  EXPECT_EQ(row.Cells[5], QStringLiteral("0.00 %"));
  EXPECT_EQ(b.Rows[6].Cells[7], QStringLiteral(" 0 / 0")) << "the group's average over its one named row";
  EXPECT_TRUE(b.Rows[12].Cells[3].isEmpty()) << "the next group has no named row";
  ExpectChartAsBefore("after the calculation");
}

TEST_F(UsRiekiCalcTest, ACancelStopsAfterTheCurrentModeAndGivesTheChartBack) {
  int asked = 0;
  // Answers stop on the fourth call, so the run ends with modes still to do and the restoring is
  // tested in the middle.
  const TUsRiekiBlock b = CalcUsRiekiBlock(C, [&] { return ++asked > 3; });
  EXPECT_TRUE(b.Stopped);
  ExpectChartAsBefore("after a cancel");
}

TEST_F(UsRiekiCalcTest, AFailureGivesTheChartBackToo) {
  EXPECT_THROW(CalcUsRiekiBlock(C, {},
                                [](int row, const TUsRiekiCells&) {
                                  // Thrown from the row callback while the chart is switched to
                                  // another mode, so the chart must be restored on the way out of
                                  // the exception.
                                  if (row == 3) throw std::runtime_error("row 3");
                                }),
               std::runtime_error);
  ExpectChartAsBefore("after a failure");
}

// Run once without and once with a pause already set: both times the flag is on during the run,
// and afterwards it goes back to its earlier value and not simply to off.
TEST_F(UsRiekiCalcTest, TheLiveMinutePauseIsKept) {
  for (const bool paused : {false, true}) {
    FunPaused = paused;
    bool pausedDuring = false;
    CalcUsRiekiBlock(C, {}, [&](int, const TUsRiekiCells&) { pausedDuring = FunPaused; });
    EXPECT_TRUE(pausedDuring) << "paused while it runs";
    EXPECT_EQ(FunPaused, paused) << "a pause the user had set stays, and only that";
  }
}

// A cancelled price read stays cancelled: the list clears only its own flag.
TEST_F(UsRiekiCalcTest, TheListLeavesTheJobCancelAlone) {
  JobCancelled = true;
  AnalyzeCancelled = true;
  // The callback reads the list's own flag, so one left set would stop the fill at the first
  // question.
  const TUsRiekiBlock b = CalcUsRiekiBlock(C, [] { return AnalyzeCancelled.load(); });
  EXPECT_FALSE(b.Stopped) << "its own flag was cleared before the fill";
  EXPECT_TRUE(JobCancelled);
}
