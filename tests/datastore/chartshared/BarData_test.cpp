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
  b.X().Av1S = Currency(12.5);
  b.X().RSI1 = Currency(70);
  b.X().AvTrMk = QLatin1Char('U');
  b.X().AvTnMk = QLatin1Char('K');
  b.X().FrcMk = QLatin1Char('U');
  b.X().CaAv[3].Run = 2;
  b.X().Gmma[11] = Currency(9);
  b.X().MySimBuyCnt = 1;
  b.X().Sanyaku = {'T', 'T', 'F', 'K', '-'};
  b.X().SimIdx = 12;
  b.X().ParaB = 2;
  for (TKbData& k : b.X().KbDatas) k = TKbData{Currency(1), Currency(2), Currency(3), Currency(4), Currency(5), "x"};
  b.S().SimFlags[smAv1k] = true;
  b.S().SimFlags[smYsmu] = true;
  b.S().SimSide = 1;
  b.S().WeekBuyMark = 5;
  b.S().BuyQty = 100;
  b.S().BuyPrice = Currency(99);
  b.S().OutQty = 3;
  return b;
}

void ExpectIndicatorBlockReset(const TData& b) {
  EXPECT_EQ(b.X().Av1S, Currency());
  EXPECT_EQ(b.X().RSI1, Currency());
  EXPECT_EQ(b.X().ParaB, 0);
  EXPECT_EQ(b.X().AvTrMk, QLatin1Char(' '));
  EXPECT_EQ(b.X().AvTnMk, QLatin1Char(' '));
  EXPECT_EQ(b.X().FrcMk, QLatin1Char(' '));
  EXPECT_EQ(b.X().CaAv[3].Run, 0);
  EXPECT_EQ(b.X().Gmma[11], Currency());
  EXPECT_EQ(b.X().MySimBuyCnt, 0);  // the own-simulation part goes with the indicator block
  EXPECT_EQ(b.X().Sanyaku, (std::array<char, 5>{'-', '-', '-', '-', '-'}));
  EXPECT_EQ(b.X().SimIdx, -1);
  for (const TKbData& k : b.X().KbDatas) {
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
  EXPECT_FALSE(b.S().SimFlags[smAv1k]);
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
  for (bool f : b.S().SimFlags) EXPECT_FALSE(f);
  EXPECT_EQ(b.S().SimSide, 0);
  EXPECT_EQ(b.S().WeekBuyMark, 0);
  EXPECT_EQ(b.S().BuyQty, 0);
  EXPECT_EQ(b.S().BuyPrice, Currency());
  EXPECT_EQ(b.S().OutQty, 0);
  for (int i = 0; i < ExDataCount; ++i) EXPECT_EQ(b.ExDatas[size_t(i)].ExEd, Currency(i + 1));
}

TEST(BarData, InitDataIdxResetsTheIndicatorBlockAlone) {
  TData b = FilledBar();
  InitDataIdx(b);
  ExpectIndicatorBlockReset(b);
  EXPECT_EQ(b.Ed, Currency(100));
  EXPECT_EQ(b.Txt, QStringLiteral("決算発表"));
  EXPECT_TRUE(b.S().SimFlags[smAv1k]);
  EXPECT_EQ(b.S().BuyQty, 100);
  EXPECT_EQ(b.ExDatas[4].ExEd, Currency(5));
}

TEST(BarData, ResetKeepsTheBarUsable) {
  TDatas bars(3, FilledBar());
  for (TData& b : bars) InitData(b);
  bars[1].X().Sanyaku[3] = 'K';  // a reset bar's state text is its own
  EXPECT_EQ(bars[0].X().Sanyaku, (std::array<char, 5>{'-', '-', '-', '-', '-'}));
  EXPECT_EQ(bars[1].X().Sanyaku, (std::array<char, 5>{'-', '-', '-', 'K', '-'}));
}

// The indicator block and the signal part are made on the first write; a
// bar without them reads reset values, and a copy is a copy of the values
// (never of the place they are kept).
TEST(BarData, BlocksAreMadeOnWriteAndCopiedByValue) {
  TData plain;
  const TData& view = plain;
  EXPECT_EQ(view.IdxBlock(), nullptr);
  EXPECT_EQ(view.SimBlock(), nullptr);
  EXPECT_EQ(view.X().SimIdx, -1);
  EXPECT_EQ(view.IdxBlock(), nullptr);  // reading makes nothing

  const TData filled = FilledBar();
  TData copy = filled;
  ASSERT_NE(copy.IdxBlock(), nullptr);
  EXPECT_NE(copy.IdxBlock(), filled.IdxBlock());
  EXPECT_EQ(copy.X().RSI1, Currency(70));
  EXPECT_TRUE(copy.S().SimFlags[smAv1k]);
  copy.X().RSI1 = Currency(30);
  copy.S().BuyQty = 1;
  EXPECT_EQ(filled.X().RSI1, Currency(70));
  EXPECT_EQ(filled.S().BuyQty, 100);

  // A bar without blocks assigned over one with blocks: the blocks read reset.
  copy = plain;
  ExpectIndicatorBlockReset(copy);
  EXPECT_FALSE(copy.S().SimFlags[smAv1k]);
  EXPECT_EQ(copy.S().BuyQty, 0);
  // And the other way round.
  plain = filled;
  EXPECT_EQ(plain.X().Gmma[11], Currency(9));
  EXPECT_EQ(plain.S().OutQty, 3);

  TData moved = std::move(plain);
  EXPECT_EQ(moved.X().CaAv[3].Run, 2);
  EXPECT_EQ(moved.Txt, QStringLiteral("決算発表"));

  // A reset leaves a bar without blocks without them.
  TData fresh;
  InitData(fresh);
  InitDataIdx(fresh);
  EXPECT_EQ(fresh.IdxBlock(), nullptr);
  EXPECT_EQ(fresh.SimBlock(), nullptr);
}

// The price part, the comparison groups and the fields computed over every
// bar lie together at the record's start: the bar hash of the candidate
// search and the run state read them as one run of words.
TEST(BarData, PriceAndComparisonPartsLieTogether) {
  const TData b;
  const auto* base = reinterpret_cast<const char*>(&b);
  EXPECT_EQ(reinterpret_cast<const char*>(static_cast<const TDataPrice*>(&b)) - base, 0);
  EXPECT_EQ(reinterpret_cast<const char*>(static_cast<const TDataEx*>(&b)) - base, ptrdiff_t(sizeof(TDataPrice)));
  EXPECT_EQ(reinterpret_cast<const char*>(static_cast<const TDataWhole*>(&b)) - base,
            ptrdiff_t(sizeof(TDataPrice) + sizeof(TDataEx)));
}
