// The score of a result line and the score files' names.

#include "signals/optimiser/OptimiserScore.h"

#include <gtest/gtest.h>

#include "datastore/files/DataFolders.h"

namespace {

// Key 1 subtracts the size of the deviation, so -0.3 and 0.3 both give 0.7. Key 4 divides 1 by the
// risk and keeps its sign.
TEST(OptimiserScoreTest, ScoreByKey) {
  struct TCase {
    const char* Name;
    int Key;
    double Corr, StdCorr, Stable, Profit, Risk;
    double Want;
  };
  // The figures differ from one another within most rows, so reading the wrong one shows up in the
  // result.
  const TCase cases[] = {
      {"0: the correlation", 0, 0.8, 0.1, 0.2, 12, 4, 0.8},
      {"1: one less a negative deviation", 1, 0.8, -0.3, 0.2, 12, 4, 0.7},
      {"1: one less a positive deviation", 1, 0.8, 0.25, 0.2, 12, 4, 0.75},
      {"2: the stable correlation", 2, 0.8, 0.1, 0.2, 12, 4, 0.2},
      {"3: the profit", 3, 0.8, 0.1, 0.2, 12, 4, 12},
      {"4: the reciprocal of the risk", 4, 0.8, 0.1, 0.2, 12, 4, 0.25},
      {"4: four decimals", 4, 0, 0, 0, 0, 3, 0.3333},
      {"4: no risk scores 0", 4, 0.8, 0.1, 0.2, 12, 0, 0},
      {"4: a negative risk", 4, 0, 0, 0, 0, -8, -0.125},
      {"unknown key 5", 5, 0.8, 0.1, 0.2, 12, 4, 0},
      {"unknown key -1", -1, 0.8, 0.1, 0.2, 12, 4, 0},
  };
  for (const TCase& c : cases)
    EXPECT_DOUBLE_EQ(CalcScore(c.Key, c.Corr, c.StdCorr, c.Stable, c.Profit, c.Risk), c.Want) << c.Name;
}

TEST(OptimiserScoreTest, ScoreFilesInTheExtDataFolder) {
  const QString dir = GetExtDataDir();
  // The name is appended directly, without a separator in between.
  EXPECT_EQ(CorrFileName(0), dir + "CorrNi.csv");
  EXPECT_EQ(CorrFileName(1), dir + "CorrYa.csv");
  EXPECT_EQ(CorrFileName(2), dir + "CorrNiRu.csv");
  EXPECT_EQ(CorrFileName(3), dir + "CorrYaRu.csv");
  // Numbers outside 0..3 give an empty name instead of falling back to one of the files.
  EXPECT_TRUE(CorrFileName(4).isEmpty());
  EXPECT_TRUE(CorrFileName(-1).isEmpty());
}

}  // namespace
