// The trend indicators of the thumbnail indicator pass: MACD with its simple
// signal, the schaff trend cycle, the two DMI sets, the vector and the
// averaged candles, pinned by hand-computed rows.

#include "thumbnails/ThumbTrends.h"

#include <gtest/gtest.h>

#include <vector>

#include "ThumbPassRun.h"

namespace {

TEST(ThumbTrends, MacdNeedsTheLongPeriodOfClosesAndAveragesItsSignal) {
  const struct {
    const char* Name;
    std::vector<TChtItem> Items;
    int Long;
    bool Normalise;
    double Macd3, Sig3, Hist3, Md3, U3;  // row 3
  } cases[] = {
      // Short 1 (the close itself), long 3 (alpha 0.5): 10, 11, 11, 13.
      {"PriceUnits", {chiMacdU}, 3, true, 2, 1, 1, 14, 15},
      // The lower pane shows percent of the mean of the two averages; the
      // price-pane line keeps price units.
      {"PercentOfTheMean", {chiMACD}, 3, true, 14.29, 7.14, 7.14, 14, 15},
      {"FewerClosesThanTheLongPeriod", {chiMACD, chiMacdU}, 5, false, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TPassRun run(BarsOfCloses({10, 12, 11, 15}));
    for (TChtItem i : c.Items) run.On(i);
    run.In.Param.Macd1 = 1;
    run.In.Param.Macd2 = c.Long;
    run.In.Param.Macd3 = 2;
    run.Run(c.Normalise);
    EXPECT_EQ(run.At(3, &TDataRowB::Macd), c.Macd3) << c.Name;
    EXPECT_EQ(run.At(3, &TDataRowB::MacdSig), c.Sig3) << c.Name;
    EXPECT_EQ(run.At(3, &TDataRowB::MacdHist), c.Hist3) << c.Name;
    EXPECT_EQ(run.At(3, &TDataRowB::MacdMd), c.Md3) << c.Name;
    EXPECT_EQ(run.At(3, &TDataRowB::MacdU), c.U3) << c.Name;
    if (c.Long == 5)
      for (int r = 0; r < 4; ++r) EXPECT_EQ(run.At(r, &TDataRowB::MacdMd), 0) << c.Name << " row " << r;
  }
}

TEST(ThumbTrends, MacdSkipsRowsWithoutAClose) {
  TPassRun run(BarsOfCloses({10, 12, 0, 11, 15}));
  run.On(chiMacdU);
  run.In.Param.Macd1 = 1;
  run.In.Param.Macd2 = 3;
  run.In.Param.Macd3 = 1;
  run.Run();
  // The gap keeps the running averages: the rows after it continue 11, 11, 13.
  const double md[] = {10, 11.5, 0, 11, 14};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(run.At(r, &TDataRowB::MacdMd), md[r]) << r;
}

TEST(ThumbTrends, SchaffCycleKeepsItsPositionOnAFlatRange) {
  // Short 3 and long 1 make the difference E1 - C: 1, 0.5, 1.25, 1.25, 1.25.
  TPassRun run(BarsOfCloses({20, 18, 18, 16, 14.75, 13.5}));
  run.On(chiStc1);
  TChartParam& p = run.In.Param;
  p.StcSh1 = 3;
  p.StcLn1 = 1;
  p.StcTc1 = 2;
  p.StcSh2 = 3;
  p.StcLn2 = 1;
  p.StcTc2 = 250;  // a window above the ring never fills
  run.Run();
  const double e1[] = {0, 19, 18.5, 17.25, 16, 14.75};
  // Rows 4 and 5 have a flat range: the position stays 100, so the
  // smoothing keeps rising towards it (75, 87.5) and so does the cycle.
  const double stc[] = {0, 0, 0, 50, 75, 87.5};
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(run.At(r, &TDataRowB::Stc1E1), e1[r]) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::Stc1), stc[r]) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::Stc2), 0) << r;
  }
}

TEST(ThumbTrends, DmiInsideBarsZeroRangesAndTheAdxrDistance) {
  TPassRun run({{9, 10, 8, 9}, {10, 11, 9, 10}, {11, 12, 10, 11}, {11, 11.5, 10.2, 11}, {11, 11, 11, 11}});
  run.On(chiDMI1).On(chiDMI2);
  TChartParam& p = run.In.Param;
  p.DmiD1 = 0;
  p.Dmi10 = 1;
  p.DmiD2 = 0;
  p.Dmi11 = 1;
  p.Dmi2D1 = 0;
  p.Dmi21 = 1;
  p.Dmi2D2 = 0;
  p.Dmi22 = 2;
  run.Run();
  const struct {
    double P, M, Adx, DmiU, Dx2, Adxr2;
  } want[] = {
      {0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0},
      {50, 0, 100, 11.7333, 100, 50},
      // An inside bar: both moves fall; the smaller fall (the low's) stays.
      {0, -15.3846, 100, 11.2256, -100, -50},
      // No true range: the previous values repeat.
      {0, -15.3846, 100, 11.2256, 0, 50},
  };
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(run.At(r, &TDataRowB::DmiP), want[r].P) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::DmiM), want[r].M) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::Adx), want[r].Adx) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::DmiU), want[r].DmiU) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::Dx2), want[r].Dx2) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::Adxr2), want[r].Adxr2) << r;
  }
}

TEST(ThumbTrends, VectorIsTheSlopeInPerMilleOfTheMean) {
  TPassRun run(BarsOfCloses({10, 11, 12, 14}));
  run.On(chiVec);
  run.In.Param.Vec1 = 3;
  run.In.Param.Vec2 = 1;
  run.Run();
  // 11, 12, 14: slope (77 - 6 x 12.3333) / 2 = 1.5001, 0.1216 of the mean.
  EXPECT_EQ(run.At(2, &TDataRowB::Vec), 0);
  EXPECT_EQ(run.At(3, &TDataRowB::Vec), 121.6);
  EXPECT_EQ(run.At(3, &TDataRowB::VecMa), 121.6);
  EXPECT_EQ(run.Ext.VecMax, Currency(121.6));
  run.Run(true);
  EXPECT_EQ(run.At(3, &TDataRowB::Vec), 100);
}

TEST(ThumbTrends, AveragedCandleRunsAndWindows) {
  TPassRun run({{10, 12, 9, 11}, {11, 13, 10, 12}, {12, 12.5, 10.5, 11}});
  run.On(chiCanAv);
  run.In.Param.CanAvC = 2;  // closes
  run.Run();
  const auto& w1 = run.Rows[1].CanAv;
  const auto& w2 = run.Rows[2].CanAv;
  // Window 1 on row 1: opens at the previous bar's four-price mean 10.5,
  // closes at 12: a first rising candle counts +1.
  EXPECT_EQ(w1[0].CaO, Currency(10.5));
  EXPECT_EQ(w1[0].CaH, Currency(13));
  EXPECT_EQ(w1[0].CaL, Currency(10));
  EXPECT_EQ(w1[0].CaC, Currency(12));
  EXPECT_EQ(w1[0].CaDif, Currency(1.5));
  EXPECT_EQ(w1[0].CaRun, 1);
  // Row 2 opens at the middle of the last candle (11.25) and closes at 11:
  // the first falling candle after a rising one counts -1.
  EXPECT_EQ(w2[0].CaO, Currency(11.25));
  EXPECT_EQ(w2[0].CaRun, -1);
  // Window 2 keeps rising: 11.5 over 11.
  EXPECT_EQ(w2[1].CaC, Currency(11.5));
  EXPECT_EQ(w2[1].CaRun, 2);
  // Window 3 has its three rows on row 2 only; its first candle falls.
  EXPECT_EQ(w1[2].CaC, Currency());
  EXPECT_EQ(w2[2].CaC, Currency(11.3333));
  EXPECT_EQ(w2[2].CaRun, -1);
  // Window 9 needs nine rows.
  EXPECT_EQ(w2[8].CaC, Currency());
  EXPECT_EQ(run.Ext.CaMax[0], Currency(1.5));
}

TEST(ThumbTrends, WeightedCandlePriceRestartsWithoutHistory) {
  TPassRun run(BarsOfCloses({10, 11, 12, 13, 14}));
  run.On(chiCaAvO);
  run.In.Param.CanAvC = 1;
  run.Run();
  // Twice the close and the four prices of four bars, over 18.
  EXPECT_EQ(run.Rows[2].CanAv[0].CaC, Currency());
  EXPECT_EQ(run.Rows[3].CanAv[0].CaC, Currency(11.6667));
  // Row 3's window 2 reaches row 2, which lacks its history: no candle yet.
  EXPECT_EQ(run.Rows[3].CanAv[1].CaC, Currency());
  EXPECT_EQ(run.Rows[4].CanAv[1].CaC, Currency(12.1667));
}

}  // namespace
