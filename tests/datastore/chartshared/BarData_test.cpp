#include "datastore/chartshared/BarData.h"

#include <gtest/gtest.h>

#include "CurrencyPrint.h"

namespace {

// A bar with something in every part.
TData FilledBar() {
  TData b;
  b.Dt = 45000;
  b.St = b.Hi = b.Lo = b.Ed = b.Ch = Currency(100);
  b.Dk = b.Uz = b.Kz = b.Uzz = b.Kzz = b.Sb = Currency(7);
  b.Txt = QStringLiteral("決算発表");
  b.SessionTop = 1;
  for (int i = 0; i < ExDataCount; ++i) b.ExDatas[size_t(i)].ExEd = Currency(i + 1);
  b.Av1S = Currency(12.5);
  b.RSI1 = Currency(70);
  b.AvTrMk = QLatin1Char('U');
  b.AvTnMk = QLatin1Char('K');
  b.FrcMk = QLatin1Char('U');
  b.CaAv[3].Run = 2;
  b.Gmma[11] = Currency(9);
  b.MySimBuyCnt = 1;
  b.Sanyaku = {'T', 'T', 'F', 'K', '-'};
  b.SimIdx = 12;
  b.ParaB = 2;
  for (TKbData& k : b.KbDatas) k = TKbData{Currency(1), Currency(2), Currency(3), Currency(4), Currency(5), "x"};
  b.SimFlags[smAv1k] = true;
  b.SimFlags[smYsmu] = true;
  b.SimSide = 1;
  b.WeekBuyMark = 5;
  b.BuyQty = 100;
  b.BuyPrice = Currency(99);
  b.OutQty = 3;
  return b;
}

void ExpectIndicatorBlockReset(const TData& b) {
  EXPECT_EQ(b.Av1S, Currency());
  EXPECT_EQ(b.RSI1, Currency());
  EXPECT_EQ(b.ParaB, 0);
  EXPECT_EQ(b.AvTrMk, QLatin1Char(' '));
  EXPECT_EQ(b.AvTnMk, QLatin1Char(' '));
  EXPECT_EQ(b.FrcMk, QLatin1Char(' '));
  EXPECT_EQ(b.CaAv[3].Run, 0);
  EXPECT_EQ(b.Gmma[11], Currency());
  EXPECT_EQ(b.MySimBuyCnt, 0);  // the own-simulation part goes with the indicator block
  EXPECT_EQ(b.Sanyaku, (std::array<char, 5>{'-', '-', '-', '-', '-'}));
  EXPECT_EQ(b.SimIdx, -1);
  for (const TKbData& k : b.KbDatas) {
    EXPECT_EQ(k.St, Currency());
    EXPECT_EQ(k.Hi, Currency());
    EXPECT_EQ(k.Lo, Currency());
    EXPECT_EQ(k.Ed, Currency());
  }
}

}  // namespace

TEST(BarData, NewBarIsAResetBar) {
  const TData b;
  ExpectIndicatorBlockReset(b);
  EXPECT_EQ(b.Ed, Currency());
  EXPECT_FALSE(b.SimFlags[smAv1k]);
}

TEST(BarData, InitDataResetsAllButTheComparisonSlots) {
  TData b = FilledBar();
  InitData(b);
  EXPECT_EQ(b.Dt, 0);
  EXPECT_EQ(b.Ed, Currency());
  EXPECT_EQ(b.Ch, Currency());
  EXPECT_EQ(b.Sb, Currency());
  EXPECT_TRUE(b.Txt.isEmpty());
  EXPECT_EQ(b.SessionTop, 0);
  ExpectIndicatorBlockReset(b);
  for (bool f : b.SimFlags) EXPECT_FALSE(f);
  EXPECT_EQ(b.SimSide, 0);
  EXPECT_EQ(b.WeekBuyMark, 0);
  EXPECT_EQ(b.BuyQty, 0);
  EXPECT_EQ(b.BuyPrice, Currency());
  EXPECT_EQ(b.OutQty, 0);
  for (int i = 0; i < ExDataCount; ++i) EXPECT_EQ(b.ExDatas[size_t(i)].ExEd, Currency(i + 1));
}

TEST(BarData, InitDataIdxResetsTheIndicatorBlockAlone) {
  TData b = FilledBar();
  InitDataIdx(b);
  ExpectIndicatorBlockReset(b);
  EXPECT_EQ(b.Ed, Currency(100));
  EXPECT_EQ(b.Txt, QStringLiteral("決算発表"));
  EXPECT_TRUE(b.SimFlags[smAv1k]);
  EXPECT_EQ(b.BuyQty, 100);
  EXPECT_EQ(b.ExDatas[4].ExEd, Currency(5));
}

TEST(BarData, ResetKeepsTheBarUsable) {
  TDatas bars(3, FilledBar());
  for (TData& b : bars) InitData(b);
  bars[1].Sanyaku[3] = 'K';  // a reset bar's state text is its own
  EXPECT_EQ(bars[0].Sanyaku, (std::array<char, 5>{'-', '-', '-', '-', '-'}));
  EXPECT_EQ(bars[1].Sanyaku, (std::array<char, 5>{'-', '-', '-', 'K', '-'}));
}
