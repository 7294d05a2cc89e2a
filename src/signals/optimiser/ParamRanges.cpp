/*
 * Turns parameter descriptors into the grid an optimiser run searches, and counts what that grid
 * costs. A period row is derived from the current value unless its descriptor fixes a range, while
 * a range row comes from a preset table. The start, end and step values then reach the counting
 * functions as plain rows, which multiply the value counts under a 32-bit limit. Nothing is kept
 * between calls.
 */
#include "signals/optimiser/ParamRanges.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/numbers/NumberFormat.h"

// The unit's helpers under a name of their own: the library compiles its
// units in batches, where short names would meet those of other units.
namespace ParamRangesUnit {
namespace {

// X rounded to a whole number, halves to even.
Currency RoundWhole(Currency X) {
  // Works on the raw scaled integer, so a half is recognised exactly. The odd test on q settles
  // ties: 2.5 stays 2, 3.5 becomes 4 and -1.5 becomes -2.
  const int64_t unit = Currency::Scale;
  int64_t q = X.Raw() / unit;
  const int64_t r = X.Raw() % unit;
  const int64_t twice = 2 * (r < 0 ? -r : r);
  if (twice > unit || (twice == unit && q % 2 != 0)) q += X.Raw() < 0 ? -1 : 1;
  return Currency::FromRaw(q * unit);
}

constexpr int64_t MaxCount = std::numeric_limits<int32_t>::max();

[[noreturn]] void TooMany() {
  throw ECountOverflow(
      QStringLiteral("計算する組合せが多すぎます（%1 通りを超えます）。開始・終了・刻みを見直してください。")
          .arg(FormatFloat(QStringLiteral(",0"), static_cast<double>(MaxCount))));
}

// A x B, refused beyond the 32-bit range.
int64_t TimesChecked(int64_t A, int64_t B) {
  // Divides before multiplying, so the check itself cannot overflow. With 65536 x 65536, MaxCount
  // / B is 32767, A is larger and the product is refused.
  if (B != 0 && A > MaxCount / B) TooMany();
  return A * B;
}

}  // namespace
}  // namespace ParamRangesUnit

TRangePreset RangePreset(int AKind) {
  TRangePreset p;
  const auto rows = [&p](double ABuyStart, double ABuyEnd, double ASellStart, double ASellEnd) {
    p.BuyStart = Currency(ABuyStart), p.BuyEnd = Currency(ABuyEnd), p.SellStart = Currency(ASellStart),
    p.SellEnd = Currency(ASellEnd);
  };
  // A preset that calls this replaces the descriptor's step with 5 in RangeRowRange. The end need
  // not be hit: kind 9 sells over 2..200, which gives 40 values, the last being 197.
  const auto step5 = [&p] {
    p.OwnStep = true;
    p.Step = Currency(5);
  };
  switch (AKind) {
    case 0:
      p.FromDescriptor = true;
      break;
    case 1:
      step5(), rows(0, 50, 50, 100);
      break;
    case 2:
      rows(1, 5, 1, 5);
      break;
    case 4:
      rows(1, 10, 1, 10);
      break;
    case 5:
      rows(0, 3, 0, 3);
      break;
    case 6:
      rows(0, 30, 0, 30);
      break;
    case 7:
      rows(1, 30, 1, 30);
      break;
    case 8:
      rows(1, 50, 1, 50);
      break;
    case 9:
      step5(), rows(5, 200, 2, 200);
      break;
    case 10:
      step5(), rows(50, 100, 1, 50);
      break;
    case 12:
      step5(), rows(-100, -50, 50, 100);
      break;
    case 13:
      step5(), rows(-100, 0, 0, 100);
      break;
    case 14:
      step5(), rows(-150, 0, 0, 150);
      break;
    case 16:
      rows(-25, 0, 0, 25);
      break;
    case 17:
      rows(-100, -50, -50, 0);
      break;
    case 18:
      rows(0, 1, -1, 0);
      break;
    case 19:
      rows(-1, -0.1, 0.1, 1);
      break;
    case 20:
      rows(-2, -0.1, 0.1, 2);
      break;
    case 21:
      rows(-3, -0.1, 0.1, 3);
      break;
    case 22:
      rows(-5, -0.1, 0.1, 5);
      break;
    case 24:
      rows(0.1, 10, -10, -0.1);
      break;
    case 28:
      rows(0, 3, -3, 0);
      break;
    case 32:
      step5(), rows(-50, 0, 0, 50);
      break;
    default:
      break;  // 0..0 for both rows
  }
  return p;
}

int PeriodRangeDivisor(int ACount) {
  if (ACount == 2) return 4;
  if (ACount >= 3 && ACount <= 9) return 3;
  return 5;
}

TParamRange PeriodRowRange(const TParamRec& R, int ACount) {
  // Also passes through the -1, -1, -1 of a parameter that follows another; RowValueCount later
  // counts such a row as one value.
  if (R.Min != Currency() || R.Max != Currency()) return {R.Min, R.Max, R.Step};
  // Round(value / divisor), halves to even.
  const Currency floor(std::nearbyint(R.Value.ToDouble() / PeriodRangeDivisor(ACount)));
  const Currency lowest = R.Step + R.Step;
  Currency start = R.Value;
  // Example with value 14, step 1 and two parameters: floor is Round(3.5) = 4, so the start walks
  // down to 4 and the row is 4..24. The walk stops after 100 steps, so value 1000 with step 1
  // starts at 900 even though its floor is lower.
  for (int r = 1; r <= 100; ++r) {
    start = R.Value - R.Step * Currency(r);
    if (R.DataType == dtInteger) start = ParamRangesUnit::RoundWhole(start);
    if (start < lowest) {
      start = lowest;
      break;
    }
    if (start <= floor) break;
  }
  TParamRange range{start, R.Value + R.Value - start, R.Step};
  // Value 2 with step 1 is held at start 2, which makes the end 2 as well; widening gives 2..6.
  if (range.End == range.Start) range.End = range.Start + R.Step * Currency(4);
  // Happens when the value lies below twice the step: value 1 with step 1 gives 2..0, which
  // becomes the single value 1.
  if (range.Start > range.End) range = {R.Value, R.Value, R.Value};
  return range;
}

TParamRange RangeRowRange(const TParamRec& Q, int ARow) {
  const TRangePreset p = RangePreset(Q.RangeKind);
  const Currency step = p.OwnStep ? p.Step : Q.Step;
  if (p.FromDescriptor) return {Q.Min, Q.Max, step};
  return ARow == 1 ? TParamRange{p.BuyStart, p.BuyEnd, step} : TParamRange{p.SellStart, p.SellEnd, step};
}

QString FormatParamValue(TDatType ADataType, const QString& AFmt, Currency AValue) {
  QString s;
  if (!AFmt.isEmpty()) {
    s = QLatin1Char(' ') + FormatFloat(AFmt, AValue.ToDouble()) + QLatin1Char(' ');
  } else if (ADataType == dtInteger) {
    s = QStringLiteral(" %1 ").arg(AValue.Trunc(), 3);
  } else {
    s = QLatin1Char(' ') + CurrToStr(AValue) + QLatin1Char(' ');
  }
  // The extra blank takes the place of a minus sign: with format "0", 14 gives "  14 " and -5
  // gives " -5 ".
  if (AValue >= Currency()) s.prepend(QLatin1Char(' '));
  return s;
}

int64_t RowValueCount(const TCountRow& ARow) {
  // Both raw values carry the same scale, so it cancels in the integer division and the count has
  // no floating-point error. 5..12 step 5 gives 7 / 5 + 1 = 2 values, 5 and 10.
  const int64_t span = ARow.End.Raw() - ARow.Start.Raw();
  if (ARow.Step.Raw() <= 0 || ARow.DescStep.Raw() <= 0 || span <= 0) return 1;
  return span / ARow.Step.Raw() + 1;
}

int CountCombinations(std::span<const TCountRow> ARows) {
  int64_t n = 1;
  for (const TCountRow& row : ARows) {
    const int64_t c = RowValueCount(row);
    // One row alone can exceed the limit, because the raw span is 64 bits wide. Checking each
    // factor and each product keeps n within 32 bits for the final cast. No rows at all count as
    // 1.
    if (c > ParamRangesUnit::MaxCount) ParamRangesUnit::TooMany();
    n = ParamRangesUnit::TimesChecked(n, c);
  }
  return static_cast<int>(n);
}

int EvaluationCount(int ACalcIdx, bool ATickMode, std::span<const TCountRow> ARows, int ACount) {
  const int64_t bars = ATickMode && !ARows.empty() ? RowValueCount(ARows[0]) : 1;
  if (bars > ParamRangesUnit::MaxCount) ParamRangesUnit::TooMany();
  switch (ACalcIdx) {
    case 2:
      return static_cast<int>(ParamRangesUnit::TimesChecked(214, bars));
    case 3:
    case 4:
    case 5:
    case 6:
      return static_cast<int>(ParamRangesUnit::TimesChecked(107, bars));
    default: {
      const int first = ATickMode ? 0 : 1;
      // Clamped to the rows passed in, so a larger ACount cannot read past the span. With ACount
      // 0, tick mode still counts row 0, and otherwise the result is 1.
      const int last = std::min<int>(ACount, static_cast<int>(ARows.size()) - 1);
      if (last < first) return 1;
      return CountCombinations(ARows.subspan(size_t(first), size_t(last - first + 1)));
    }
  }
}
