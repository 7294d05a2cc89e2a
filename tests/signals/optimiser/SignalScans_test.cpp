// The scans' enumerations without a chart: the key correlation of a session
// list, the minute lengths, the order and filters of the signal scan, the
// signals a candidate computes with, the divergence scan's items and the
// profit threshold.

#include "signals/optimiser/SignalScans.h"

#include <gtest/gtest.h>

#include "signals/optimiser/ResultGridTexts.h"

namespace {

// Checks the decisions that a scan makes before any chart is computed. The enumerators turn a
// specification, and for signals a pair of callbacks on rule variants, into a flat list of
// candidates, each with an index, its parameters and a flag that says whether it is evaluated.
// Separate functions then give the signals that a candidate computes with, its text prefix and the
// profit it has to beat. The tests supply small callbacks of their own, and pick candidates out of
// the list by the signal stored in the second parameter.
TEST(SignalScans, TheKeyCorrelationFollowsTheSessionList) {
  struct TCase {
    const char* Name;
    int SetSess;
    const char* List;
    int Kind;
  };
  // In mode 2 the first number decides: 2 gives 12, 4 gives 14 and the rest give 13. In mode 1 the
  // list is matched as text after trimming its ends, so " 1,3,5,7 " is recognised, while "1, 3"
  // with an inner space falls to the default of 3.
  const TCase cases[] = {
      {"mode 2 first 2", 2, "2,5", 12},  {"mode 2 first 3", 2, "3", 13},       {"mode 2 first 4", 2, " 4 ,1", 14},
      {"mode 2 first 5", 2, "5", 13},    {"mode 2 no number", 2, "x", 13},     {"mode 1 four", 1, " 1,3,5,7 ", 4},
      {"mode 1 three", 1, "1,3,5", 3},   {"mode 1 two", 1, "1,3", 2},          {"mode 1 other", 1, "1,2,3", 3},
      {"mode 1 spaced", 1, "1, 3", 3},   {"no session mode", 0, "1,3", 13},
  };
  for (const TCase& c : cases) EXPECT_EQ(CorrKindOf(c.SetSess, QString::fromUtf8(c.List)), c.Kind) << c.Name;
}

QString Join(const std::vector<Currency>& v) {
  QStringList s;
  for (Currency c : v) s << QString::number(c.Trunc());
  return s.join(QLatin1Char(' '));
}

TEST(SignalScans, MinuteLengthsAboveThirtySkipTheOddFives) {
  // Steps of 5 from 5 to 60 give twelve values, and dropping 35, 45 and 55 leaves nine.
  EXPECT_EQ(Join(ScanMinuteValues(Currency(5), Currency(60), Currency(5), true, true)),
            QStringLiteral("5 10 15 20 25 30 40 50 60"));
  EXPECT_EQ(Join(ScanMinuteValues(Currency(30), Currency(50), Currency(5), true, false)),
            QStringLiteral("30 35 40 45 50"))
      << "only a minute chart skips";
  EXPECT_EQ(Join(ScanMinuteValues(Currency(25), Currency(60), Currency(5), true, true)),
            QStringLiteral("25 30 40 50 60"));
  EXPECT_EQ(Join(ScanMinuteValues(Currency(30), Currency(60), Currency(10), true, true)),
            QStringLiteral("30 40 50 60"));
  // With the first flag off the range is not walked and the start value stands alone.
  EXPECT_EQ(Join(ScanMinuteValues(Currency(5), Currency(60), Currency(5), false, true)), QStringLiteral("5"));
  // A step of zero also yields the start value alone, since adding zero would never reach the end.
  EXPECT_EQ(Join(ScanMinuteValues(Currency(5), Currency(60), Currency(), true, true)), QStringLiteral("5"));
}

// Rule modes by signal: smRs1k has three variants, the first trend-following
// only; every other signal has none and both flags.
TScanVariants Variants() {
  TScanVariants v;
  // This is the highest variant number and not a count: 2 stands for variants 0, 1 and 2.
  v.MaxMode = [](TSimItem s) { return s == smRs1k ? 2 : 0; };
  v.Flags = [](TSimItem s, int g, bool& trend, bool& contra) {
    trend = s != smRs1k || g == 0;
    contra = s != smRs1k || g != 0;
  };
  return v;
}

std::vector<TCandidate> Of(const std::vector<TCandidate>& all, TSimItem buy) {
  std::vector<TCandidate> out;
  for (const TCandidate& c : all) {
    auto s = static_cast<TSimItem>(int(c.Para[1].Trunc()));
    // A sell signal lies SimPairOffset above its buy signal. Taking the offset away files both
    // sides under the buy signal, so one call finds the candidates of either pass.
    TSimItem b = int(s) > SimPairOffset + 1 ? static_cast<TSimItem>(int(s) - SimPairOffset) : s;
    if (b == buy) out.push_back(c);
  }
  return out;
}

TEST(SignalScans, ModeTwoTriesTheSellSideThenTheBuySideModesThreeToSixOnce) {
  TSignalScanSpec spec;
  spec.Mode = 2;
  const std::vector<TCandidate> two = EnumerateSignalScan(spec, Variants());
  const std::vector<TCandidate> rs = Of(two, smRs1k);
  // The size is asserted first because the checks below index up to the fourth element.
  ASSERT_EQ(rs.size(), 6u) << "two passes of three variants";
  const auto prefix = [](int mode, const TCandidate& c) {
    return ScanSignalPrefix(mode, static_cast<TSimItem>(int(c.Para[1].Trunc())));
  };
  // The sell pass fills positions 0 to 2 and the buy pass starts at 3, which is why these two
  // positions are compared.
  EXPECT_EQ(prefix(2, rs[0]), QStringLiteral("▽："));
  EXPECT_EQ(prefix(2, rs[3]), QStringLiteral("△："));
  EXPECT_EQ(rs[0].Para[2], Currency(0));
  EXPECT_EQ(rs[2].Para[2], Currency(2));
  // A signal without rule modes runs once with variant -1.
  const std::vector<TCandidate> av = Of(two, smAv1k);
  ASSERT_EQ(av.size(), 2u);
  EXPECT_EQ(av[0].Para[2], Currency(-1));
  // Numbering runs on across both passes without gaps, so an index equals the position in the
  // list.
  for (size_t i = 0; i < two.size(); ++i) EXPECT_EQ(two[i].Index, int64_t(i));

  for (int mode : {3, 4, 5, 6}) {
    spec.Mode = mode;
    const std::vector<TCandidate> all = EnumerateSignalScan(spec, Variants());
    const std::vector<TCandidate> r = Of(all, smRs1k);
    ASSERT_EQ(r.size(), 3u) << mode;
    // The single pass of these modes stores the sell signal of the pair. The buy side is added
    // later, when the signals to compute are put together.
    EXPECT_EQ(int(r[0].Para[1].Trunc()), int(GetPairSimItem(smRs1k))) << mode;
    EXPECT_EQ(prefix(mode, r[0]), mode == 3 ? QStringLiteral("△▽：") : QStringLiteral("　")) << mode;
    // Mode 5 evaluates the trend-following variant only, 6 the others.
    EXPECT_EQ(r[0].Evaluate, mode != 6) << mode;
    EXPECT_EQ(r[1].Evaluate, mode != 5) << mode;
  }
  // The skipped signals are progress steps without an evaluation.
  spec.Mode = 4;
  for (const TCandidate& c : Of(EnumerateSignalScan(spec, Variants()), smSz1k)) EXPECT_FALSE(c.Evaluate);
}

TEST(SignalScans, GoodPerformersOnly) {
  TSignalScanSpec spec;
  spec.JoIndex = 1;
  struct TCase {
    const char* Name;
    int Mode, KaIndex;
    TSimItem Sim;
    bool Tried;
  };
  const TCase cases[] = {
      {"mode 5 trend list", 5, 0, smVw1k, true},     {"mode 5 contrarian list", 5, 0, smAv2k, false},
      {"mode 6 contrarian list", 6, 0, smAv2k, true}, {"mode 4 either", 4, 0, smBo1k, true},
      {"mode 4 neither", 4, 0, smRs1k, false},        {"mode 3 trend by KaIndex 1", 3, 1, smDm1k, true},
      {"mode 3 contra by KaIndex 1", 3, 1, smAv3k, false}, {"mode 2 current signal", 2, 0, smPv1k, false},
      {"mode 2 other signal", 2, 0, smFrc1k, true},
  };
  for (const TCase& c : cases) {
    spec.Mode = c.Mode;
    spec.KaIndex = c.KaIndex;
    // Both sides of the pair are current, so neither pass of mode 2 may try this signal. With only
    // one side listed, the other pass could still evaluate it.
    spec.Current = TSimItems{smPv1k, GetPairSimItem(smPv1k)};
    bool any = false;
    // A signal counts as tried when at least one of its candidates is evaluated, because refused
    // ones stay in the list with the flag off.
    for (const TCandidate& x : Of(EnumerateSignalScan(spec, Variants()), c.Sim)) any = any || x.Evaluate;
    EXPECT_EQ(any, c.Tried) << c.Name;
  }
}

TEST(SignalScans, TheCandidateComputesAloneOrAddedToTheChartsSignals) {
  const TSimItems current{smRs1k, smRs1u};
  const TSimItem sell = GetPairSimItem(smAv1k);
  // Mode 2 adds just the side it was given, mode 3 adds both sides of the pair, and modes 4 to 6
  // drop the current signals and use the pair alone.
  EXPECT_TRUE(ScanSimulations(2, sell, current) == (TSimItems{smRs1k, smRs1u, sell}));
  EXPECT_TRUE(ScanSimulations(3, sell, current) == (TSimItems{smRs1k, smRs1u, sell, smAv1k}));
  for (int mode : {4, 5, 6}) EXPECT_TRUE(ScanSimulations(mode, sell, current) == (TSimItems{sell, smAv1k})) << mode;
}

TEST(SignalScans, DivergenceScanSkipsShownItemsAndVolumeWithoutItsSwitch) {
  const TChtItems shown{chiRSI1, chiMACD};
  const std::vector<Currency> one{Currency(5)};
  const auto items = [](const std::vector<TCandidate>& v) {
    TChtItems s;
    for (const TCandidate& c : v) s.Include(static_cast<TChtItem>(int(c.Para[1].Trunc())));
    return s;
  };
  const std::vector<TCandidate> off = EnumerateDivergenceScan(one, shown, false);
  const std::vector<TCandidate> on = EnumerateDivergenceScan(one, shown, true);
  const int all = int(DivergenceScanItems().size());
  // Three items are missing here: the two already shown, and chiDeki, which needs the switch. With
  // the switch on, only the two shown ones are missing.
  EXPECT_EQ(int(off.size()), all - 3);
  EXPECT_EQ(int(on.size()), all - 2);
  EXPECT_FALSE(items(on).Contains(chiRSI1));
  EXPECT_FALSE(items(off).Contains(chiDeki));
  EXPECT_TRUE(items(on).Contains(chiDeki));
  EXPECT_EQ(on.front().Para[1], Currency(int(chiIchiB)));
  // Every item is repeated for each value in the first argument, so two values double the list.
  EXPECT_EQ(EnumerateDivergenceScan({Currency(5), Currency(10)}, shown, true).size(), on.size() * 2);
}

TEST(SignalScans, TheThresholdIsTheCurrentTotalWhenAddingSignals) {
  const Currency now(12.5);
  EXPECT_EQ(ScanProfitThreshold(2, 0, now), now);
  EXPECT_EQ(ScanProfitThreshold(3, 2, now), now);
  // A second argument of 1 drops the threshold to zero even in mode 2, where 0 keeps the current
  // total.
  EXPECT_EQ(ScanProfitThreshold(2, 1, now), Currency());
  for (int mode : {4, 5, 6}) EXPECT_EQ(ScanProfitThreshold(mode, 0, now), Currency()) << mode;
}

}  // namespace
