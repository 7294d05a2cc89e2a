// The profit update of a score file's lines over user sets 8..27.

#include "signals/optimiser/SetProfitUpdate.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// A chart whose trade result is the set number / 100 and money the set x 1000.
class TStandInChart : public TSetProfitChart {
 public:
  int IniMode() const override { return Mode; }
  // The set is recorded before the failure and the mode changes after it. With FailOn at 12, the
  // list ends in 12 while Mode is still 11.
  void ShowSet(int m) override {
    Shown.push_back(m);
    if (m == FailOn) throw std::runtime_error("injected");
    Mode = m;
  }
  Currency TradeResult() override { return Currency(Mode) / Currency(100); }
  Currency MoneyResult() override { return Currency(Mode * 1000); }
  // The starting set 3 lies outside 8 to 27, so a set left over from the update cannot pass for
  // the restored one.
  int Mode = 3, FailOn = -1;
  std::vector<int> Shown;
};

TEST(SetProfitUpdateTest, TextBeforeTheSeventhComma) {
  EXPECT_EQ(TradeLineText("2026/12/14 日(01), 0.50, 0.10, 0.20, 0.30, 0.40, 0.50, ", Currency(1.234)),
            "2026/12/14 日(01), 0.50, 0.10, 0.20, 0.30, 0.40, 0.50, 1.23");
  EXPECT_EQ(TradeLineText("2026/12/14 日(01), 0.50, 0.10, 0.20, 0.30, 0.40, 0.50, 9.99, 7", Currency(-2)),
            "2026/12/14 日(01), 0.50, 0.10, 0.20, 0.30, 0.40, 0.50, -2.00");
  // With fewer than seven commas there is nothing to cut, so the whole text stays and the result
  // is appended.
  EXPECT_EQ(TradeLineText("short, 1", Currency(1)), "short, 1, 1.00");
}

TEST(SetProfitUpdateTest, SetsEightToTwentySevenAndTheSetPutBack) {
  TStandInChart chart;
  TScoreRows rows;
  rows[1] = "2026/12/14 日(01), 0.5, 0, 0, 0, 0, 0.5, ";
  rows[3] = "2026/12/14 日(03), 0.5, 0, 0, 0, 0, 0.5, 7.00";
  const TSetProfitResult r = UpdateSetProfits(chart, "head", rows);
  // Twenty sets plus the final return to the starting set make 21 calls, so index 19 is the last
  // set updated.
  ASSERT_EQ(chart.Shown.size(), 21u);
  EXPECT_EQ(chart.Shown.front(), 8);
  EXPECT_EQ(chart.Shown[19], 27);
  EXPECT_EQ(chart.Mode, 3);
  EXPECT_EQ(r.Count, 2);
  // Row k takes its result from set k + 7: row 1 reads set 8 and gets 0.08, row 3 reads set 10 and
  // gets 0.10.
  EXPECT_EQ(r.Lines, QStringList({"head", "2026/12/14 日(01), 0.5, 0, 0, 0, 0, 0.5, 0.08",
                                  "2026/12/14 日(03), 0.5, 0, 0, 0, 0, 0.5, 0.10"}));
  EXPECT_EQ(r.Para[3], r.Lines[2]);
  EXPECT_TRUE(r.Para[2].isEmpty());
  EXPECT_EQ(r.Money[3], Currency(10000));
  EXPECT_EQ(r.Money[2], Currency(0));
}

TEST(SetProfitUpdateTest, AFailurePutsTheSetBack) {
  TStandInChart chart;
  chart.FailOn = 12;
  TScoreRows rows;
  // The sets are shown even though no row holds a line, so the update still reaches set 12 and
  // throws.
  EXPECT_THROW(UpdateSetProfits(chart, "head", rows), std::runtime_error);
  EXPECT_EQ(chart.Mode, 3);
  EXPECT_EQ(chart.Shown.back(), 3);
}

}  // namespace
