// The grid of an optimiser run: derived period ranges, range presets, the
// caption value text and the evaluation count.

#include "signals/optimiser/ParamRanges.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the arithmetic that turns an optimiser parameter into a grid. PeriodRowRange spreads a
// range around a period's value, RangeRowRange looks up a threshold range, FormatParamValue writes
// the value for the caption, and RowValueCount, CountCombinations and EvaluationCount work out how
// many runs such ranges cost. The functions are called directly, so no state passes from one test
// to the next. Figures are written as doubles and wrapped in Currency, and the expected ends are
// compared without a tolerance. The larger tests are tables whose case name or kind is streamed
// into the failure text.
Currency C(double V) { return Currency(V); }

TParamRec Period(double Value, double Step, TDatType Type = dtInteger) {
  TParamRec r;
  r.Value = C(Value);
  r.Step = C(Step);
  r.DataType = Type;
  return r;
}

// The lower end is the value over the divisor for the parameter count, rounded, and the upper end
// lies as far above the value. For 14 of two parameters 14 / 4 = 3.5 rounds to 4, and 14 + (14 -
// 4) = 24. Small values break the symmetry: 2 with step 1 gives 2..6, while 1 stays 1..1.
TEST(ParamRangesTest, DerivedPeriodRanges) {
  struct TCase {
    const char* Name;
    TParamRec Rec;
    int Count;
    TParamRange Want;
  };
  TParamRec fixed = Period(3, 1);
  fixed.Min = C(0), fixed.Max = C(5);
  TParamRec follows = Period(12, 1);
  // A step of -1 marks a parameter that follows another one; its range comes back untouched
  // instead of being derived from the value 12.
  follows.Min = follows.Max = follows.Step = C(-1);
  TParamRec twice = Period(9, 1);
  // Derived from the value 9 with the divisor 3, the range would be 3..15, so getting 1..18 back
  // shows that the descriptor's own limits take precedence.
  twice.Min = C(1), twice.Max = C(18);
  const TCase cases[] = {
      {"14 of two parameters stops at Round(14 / 4)", Period(14, 1), 2, {C(4), C(24), C(1)}},
      {"14 of three parameters stops at Round(14 / 3)", Period(14, 1), 3, {C(5), C(23), C(1)}},
      {"14 of four parameters too", Period(14, 1), 4, {C(5), C(23), C(1)}},
      {"20 of one parameter stops at 20 / 5", Period(20, 1), 1, {C(4), C(36), C(1)}},
      {"20 of ten parameters stops at 20 / 5", Period(20, 1), 10, {C(4), C(36), C(1)}},
      {"1 collapses to itself", Period(1, 1), 2, {C(1), C(1), C(1)}},
      {"2 widens to four steps", Period(2, 1), 2, {C(2), C(6), C(1)}},
      {"a Currency step of 0.5", Period(3, 0.5, dtCurrency), 2, {C(1), C(5), C(0.5)}},
      {"held at twice the step", Period(5, 2), 2, {C(4), C(6), C(2)}},
      {"a fixed range", fixed, 2, {C(0), C(5), C(1)}},
      {"a following parameter", follows, 4, {C(-1), C(-1), C(-1)}},
      {"a range only Max fixes", twice, 4, {C(1), C(18), C(1)}},
  };
  for (const TCase& c : cases) {
    const TParamRange r = PeriodRowRange(c.Rec, c.Count);
    EXPECT_EQ(r.Start, c.Want.Start) << c.Name;
    EXPECT_EQ(r.End, c.Want.End) << c.Name;
    EXPECT_EQ(r.Step, c.Want.Step) << c.Name;
  }
}

TEST(ParamRangesTest, DivisorByParameterCount) {
  // The index is the parameter count. Two parameters divide by 4, three to nine by 3, and the ends
  // of the table, 0, 1 and 10, by 5.
  const int want[] = {5, 5, 4, 3, 3, 3, 3, 3, 3, 3, 5};  // counts 0..10
  for (int n = 0; n <= 10; ++n) EXPECT_EQ(PeriodRangeDivisor(n), want[n]) << n;
}

TEST(ParamRangesTest, RangePresetsOfEveryKind) {
  struct TCase {
    int Kind;
    double Step;  // 0: the descriptor's step (here 0.1)
    double BuyStart, BuyEnd, SellStart, SellEnd;
  };
  // Some kinds give both sides the same range, such as 2 with 1..5, and others split it, such as
  // 13 with -100..0 for buying and 0..100 for selling. The two sides are therefore listed
  // separately in each line.
  const TCase cases[] = {
      {1, 5, 0, 50, 50, 100},
      {2, 0, 1, 5, 1, 5},
      {4, 0, 1, 10, 1, 10},
      {5, 0, 0, 3, 0, 3},
      {6, 0, 0, 30, 0, 30},
      {7, 0, 1, 30, 1, 30},
      {8, 0, 1, 50, 1, 50},
      {9, 5, 5, 200, 2, 200},
      {10, 5, 50, 100, 1, 50},
      {12, 5, -100, -50, 50, 100},
      {13, 5, -100, 0, 0, 100},
      {14, 5, -150, 0, 0, 150},
      {16, 0, -25, 0, 0, 25},
      {17, 0, -100, -50, -50, 0},
      {18, 0, 0, 1, -1, 0},
      {19, 0, -1, -0.1, 0.1, 1},
      {20, 0, -2, -0.1, 0.1, 2},
      {21, 0, -3, -0.1, 0.1, 3},
      {22, 0, -5, -0.1, 0.1, 5},
      {24, 0, 0.1, 10, -10, -0.1},
      {28, 0, 0, 3, -3, 0},
      {32, 5, -50, 0, 0, 50},
      // kinds without a preset
      {3, 0, 0, 0, 0, 0},
      {11, 0, 0, 0, 0, 0},
      {15, 0, 0, 0, 0, 0},
      {33, 0, 0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    TParamRec q;
    q.RangeKind = c.Kind;
    q.Step = C(0.1);
    q.Value = C(77);  // the current threshold never moves the range
    // The 0 in the table only stands for the descriptor's step of 0.1. Kinds without a preset
    // return 0..0 but still carry that step.
    const Currency step = c.Step ? C(c.Step) : q.Step;
    // The second argument picks the side: 1 is the buy row and 2 the sell row.
    const TParamRange buy = RangeRowRange(q, 1);
    const TParamRange sell = RangeRowRange(q, 2);
    EXPECT_EQ(buy, (TParamRange{C(c.BuyStart), C(c.BuyEnd), step})) << "kind " << c.Kind;
    EXPECT_EQ(sell, (TParamRange{C(c.SellStart), C(c.SellEnd), step})) << "kind " << c.Kind;
  }
}

// With kind 0 there is no preset to look up, so both sides get the same Min, Max and Step.
TEST(ParamRangesTest, KindZeroTakesTheDescriptorsOwnRange) {
  TParamRec q;
  q.RangeKind = 0;
  q.Min = C(1), q.Max = C(26), q.Step = C(1);
  EXPECT_EQ(RangeRowRange(q, 1), (TParamRange{C(1), C(26), C(1)}));
  EXPECT_EQ(RangeRowRange(q, 2), (TParamRange{C(1), C(26), C(1)}));
}

// A non-negative number gets two blanks in front and a negative one a single blank, since its sign
// takes the other place; one blank always follows. Without a pattern a whole number is also padded
// to three places, so 14 becomes two blanks, " 14" and one blank.
TEST(ParamRangesTest, ValueTextBlanks) {
  struct TCase {
    const char* Name;
    TDatType Type;
    const char* Fmt;
    double Value;
    const char* Want;
  };
  const TCase cases[] = {
      {"period value with the period pattern", dtInteger, ",0", 14, "  14 "},
      {"thousands", dtInteger, ",0", 4700, "  4,700 "},
      {"whole number in three places", dtInteger, "", 14, "   14 "},
      {"negative whole number", dtInteger, "", -3, "  -3 "},
      {"whole number truncated", dtInteger, "", 7.9, "    7 "},
      {"plain decimal", dtCurrency, "", 0.25, "  0.25 "},
      {"negative decimal", dtCurrency, "", -0.5, " -0.5 "},
      {"per mille pattern", dtCurrency, "0.0 ‰", -0.3, " -0.3 ‰ "},
      {"zero counts as not negative", dtInteger, "0 %", 0, "  0 % "},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FormatParamValue(c.Type, QString::fromUtf8(c.Fmt), C(c.Value)), QString::fromUtf8(c.Want)) << c.Name;
}

// DescStep is the descriptor's step, separate from the step of the row. It matters on its own:
// 5..20 step 5 counts 4 values, but only 1 when the descriptor's step is 0.
TCountRow Row(double Start, double End, double Step, double DescStep = 1) {
  return {C(Start), C(End), C(Step), C(DescStep)};
}

// The count is the number of whole steps between the ends plus one, so 5..22 step 5 holds 5, 10,
// 15 and 20. From -1 to -0.1 in tenths there are nine steps and ten values; binary fractions could
// lose the last one. Rows that cannot advance count as 1, which keeps them neutral in a product.
TEST(ParamRangesTest, ValueCountOfARow) {
  struct TCase {
    const char* Name;
    TCountRow Row;
    int64_t Want;
  };
  const TCase cases[] = {
      {"5..20 step 5", Row(5, 20, 5), 4},
      {"a partial last step", Row(5, 22, 5), 4},
      {"tenths counted exactly", Row(-1, -0.1, 0.1, 0.1), 10},
      {"step 0", Row(5, 20, 0), 1},
      {"negative step", Row(5, 20, -1), 1},
      {"end equals start", Row(5, 5, 1), 1},
      {"end below start", Row(20, 5, 1), 1},
      {"descriptor step 0", Row(5, 20, 5, 0), 1},
      {"a following parameter", Row(-1, -1, -1, -1), 1},
  };
  for (const TCase& c : cases) EXPECT_EQ(RowValueCount(c.Row), c.Want) << c.Name;
}

TEST(ParamRangesTest, CombinationsMultiply) {
  const std::vector<TCountRow> two = {Row(5, 20, 5), Row(5, 20, 5)};
  EXPECT_EQ(CountCombinations(two), 16);
  const std::vector<TCountRow> none;
  EXPECT_EQ(CountCombinations(none), 1);
  // 4 values times 1 value times 11 values (0 to 50 by 5) gives 44.
  const std::vector<TCountRow> mixed = {Row(5, 20, 5), Row(1, 1, 1), Row(0, 50, 5)};
  EXPECT_EQ(CountCombinations(mixed), 44);
}

// The last case has about 4.3e13 values in each row, so the product exceeds even 64 bits. The
// limit has to be tested before multiplying, because a check on the finished product could see a
// wrapped number.
TEST(ParamRangesTest, CombinationsBeyond32BitsAreRefused) {
  struct TCase {
    const char* Name;
    std::vector<TCountRow> Rows;
  };
  const TCase cases[] = {
      {"three rows of 50,001 values", {Row(0, 50000, 1), Row(0, 50000, 1), Row(0, 50000, 1)}},
      {"one row of three billion values", {Row(0, 300000, 0.0001, 0.0001)}},
      {"the edits' widest range at the finest step",
       {Row(-2147483647, 2147483647, 0.0001, 0.0001), Row(-2147483647, 2147483647, 0.0001, 0.0001)}},
  };
  for (const TCase& c : cases) {
    try {
      CountCombinations(c.Rows);
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const ECountOverflow& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("多すぎます"))) << c.Name;
      EXPECT_TRUE(e.Message().contains(QStringLiteral("2,147,483,647"))) << c.Name;
    }
  }
  // 1..2147483647 by 1 counts exactly the limit, which is still accepted; only larger counts
  // throw.
  const std::vector<TCountRow> justFits = {Row(1, 2147483647, 1)};
  EXPECT_EQ(CountCombinations(justFits), 2147483647);
}

// Modes 0 and 1 multiply the rows 1..Count, and row 0 joins in only in tick mode. The other modes
// ignore the parameter rows and cost a fixed 107 evaluations, or 214 in mode 2, again times row 0
// in tick mode: 214 * 6 = 1284.
TEST(ParamRangesTest, EvaluationsOfARun) {
  // Rows 0..4: the bar length 5..30 step 5 (6 values), then 4, 3, 2 and 5 values.
  const std::vector<TCountRow> rows = {Row(5, 30, 5), Row(5, 20, 5), Row(1, 3, 1), Row(0, 1, 1), Row(0, 4, 1)};
  struct TCase {
    const char* Name;
    int Mode;
    bool Tick;
    int Count;
    int Want;
  };
  const TCase cases[] = {
      {"mode 2", 2, false, 4, 214},
      {"mode 3", 3, false, 4, 107},
      {"mode 4", 4, false, 4, 107},
      {"mode 5", 5, false, 4, 107},
      {"mode 6", 6, false, 4, 107},
      {"mode 2 in tick mode", 2, true, 4, 214 * 6},
      {"mode 3 in tick mode", 3, true, 4, 107 * 6},
      {"mode 6 in tick mode", 6, true, 4, 107 * 6},
      {"mode 0, two parameters", 0, false, 2, 4 * 3},
      {"mode 1, four parameters", 1, false, 4, 4 * 3 * 2 * 5},
      {"mode 0 in tick mode", 0, true, 2, 6 * 4 * 3},
      {"mode 0 without parameters", 0, false, 0, 1},
      {"mode 0 in tick mode without parameters", 0, true, 0, 6},
  };
  for (const TCase& c : cases) EXPECT_EQ(EvaluationCount(c.Mode, c.Tick, rows, c.Count), c.Want) << c.Name;
}

TEST(ParamRangesTest, EvaluationsBeyond32BitsAreRefused) {
  // Row 0 has 100,000,001 values, which fits alone but not after multiplying by 107 or 214.
  // Without tick mode the row is not counted, so mode 4 still gives 107.
  const std::vector<TCountRow> rows = {Row(0, 100000000, 1), Row(1, 2, 1)};
  EXPECT_THROW(EvaluationCount(2, true, rows, 1), ECountOverflow);
  EXPECT_THROW(EvaluationCount(4, true, rows, 1), ECountOverflow);
  EXPECT_EQ(EvaluationCount(4, false, rows, 1), 107);
  const std::vector<TCountRow> wide = {Row(0, 100000, 1), Row(0, 100000, 1)};
  EXPECT_THROW(EvaluationCount(0, true, wide, 1), ECountOverflow);
}

}  // namespace
