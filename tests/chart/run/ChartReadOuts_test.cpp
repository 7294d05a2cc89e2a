// The read-outs of the displayed bars: range position and shape, counts,
// correlation and beta, the Gann position and the current signal.

#include <cmath>

#include "ChartFixture.h"
#include "datastore/chartshared/ChartPens.h"

namespace {

// A chart whose Gann drawing is given by the test.
class TGannChart : public TChartA {
 public:
  // On false the three outputs stay as the caller passed them. On true they are copies of the
  // members below, so a test changes the drawing by assigning Levels, Start and End.
  bool GannLevels(std::array<Currency, 9>& ALevels, Currency& AStart, Currency& AEnd) override {
    if (!HasGann) return false;
    ALevels = Levels;
    AStart = Start;
    AEnd = End;
    return true;
  }
  bool HasGann = false;
  std::array<Currency, 9> Levels{};
  Currency Start, End;
};

class ChartReadOutsTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Chart.Style = chtDay;
    // CurrentSignal puts its simulated items into ItemSets[29], so this number and that index have
    // to stay equal.
    Chart.IniMode = 29;
  }
  // Bars with these closes (high and low 1 around them), all displayed.
  void Bars(std::initializer_list<double> closes) {
    // Emptied first so that a test can call Bars repeatedly, as ShapeNumbers does for each row.
    Chart.Datas.clear();
    for (double c : closes) {
      TData b;
      b.Ed = Currency(c);
      b.Hi = Currency(c + 1);
      b.Lo = Currency(c - 1);
      Chart.Datas.push_back(b);
    }
    const int n = int(closes.size());
    Chart.FCdsHigh = n - 1;
    Chart.SIndex = 0;
    Chart.EIndex = n - 1;
    Chart.LastIdx = n - 1;
    Chart.HiIdx = Chart.LoIdx = 0;
    // Only a strictly higher high or lower low moves the index, so the first of equal bars is
    // kept. Closes 100, 110, 90, 105 give HiIdx 1 and LoIdx 2.
    for (int i = 0; i < n; ++i) {
      if (Chart.Datas[size_t(i)].Hi > Chart.Datas[size_t(Chart.HiIdx)].Hi) Chart.HiIdx = i;
      if (Chart.Datas[size_t(i)].Lo < Chart.Datas[size_t(Chart.LoIdx)].Lo) Chart.LoIdx = i;
    }
  }
  TGannChart Chart;
};

TEST_F(ChartReadOutsTest, RangePositionAndMovement) {
  Bars({100, 110, 90, 105});
  // Range 89 .. 111: (105 - 89) / 22 = 0.7273 -> 72.73 %.
  EXPECT_EQ(Chart.GetKPos(), Currency(72.73));
  EXPECT_EQ(Chart.GetKMov(), Currency(22));  // 22 / 100 of the mid price
  // Bars are counted with both ends: from the high at bar 1 to the last bar 3 is 3, from the low
  // at bar 2 is 2, and the count from the low carries a minus sign.
  EXPECT_EQ(Chart.GetHLCnt(), "3,-2");
  // The last close against each end of the range in percent: (105 - 111) / 111 = -5.41 and (105 -
  // 89) / 89 = 17.98.
  EXPECT_EQ(Chart.GetVsHL(), "-5.41,17.98");
  EXPECT_EQ(Chart.GetKnUp(), Currency(5));
  // High equal to low leaves a range of width zero, for which both read-outs give -1 instead of a
  // share of it.
  for (TData& b : Chart.Datas) b.Hi = b.Lo = Currency(100);  // a flat range
  EXPECT_EQ(Chart.GetKPos(), Currency(-1));
  EXPECT_EQ(Chart.GetKMov(), Currency(-1));
  Chart.SIndex = Chart.LastIdx;
  EXPECT_EQ(Chart.GetKnUp(), Currency()) << "a single bar";
  Chart.LastIdx = -1;
  EXPECT_EQ(Chart.GetHLCnt(), "");
}

TEST_F(ChartReadOutsTest, ShapeNumbers) {
  // The nine-bar rows hold three groups of three bars, each group low, middle or high within the
  // range. In the dip, the means 110, 100, 110 in the range 99 to 111 read high, low, high. In the
  // unpriced row the zeros pull the range down to -1, so 104 and 108 both count as high.
  const struct {
    const char* Name;
    std::initializer_list<double> Closes;
    int Want;
  } rows[] = {
      {"steady rise: low, middle, high", {100, 101, 102, 103, 104, 105, 106, 107, 108}, 1},
      {"steady fall: high, middle, low", {108, 107, 106, 105, 104, 103, 102, 101, 100}, 27},
      {"flat: every part is in the middle", {100, 100, 100, 100, 100, 100}, 14},
      {"dip and recovery", {110, 110, 110, 100, 100, 100, 110, 110, 110}, 4},
      {"unpriced bars count in the means", {0, 0, 0, 104, 104, 104, 108, 108, 108}, 2},
      {"two bars are too few", {100, 101}, 0},
  };
  for (const auto& r : rows) {
    Bars(r.Closes);
    EXPECT_EQ(Chart.GetShapeNo(), r.Want) << r.Name;
  }
}

TEST_F(ChartReadOutsTest, TrendCounts) {
  Bars({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(Chart.GetUpCnt(), 0) << "no peak yet";
  Chart.TrendLastPeak = 3;
  Chart.TrendLastTrough = 1;
  // Both ends count again: peak at bar 3 to last bar 5 is 3 bars, trough at bar 1 to bar 5 is 5
  // bars, returned as a negative number.
  EXPECT_EQ(Chart.GetUpCnt(), 3);
  EXPECT_EQ(Chart.GetDnCnt(), -5);
}

TEST_F(ChartReadOutsTest, CorrelationAndBetaAgainstTextbookForms) {
  const double xs[] = {100, 102, 101, 105, 107, 106, 110, 108};
  const double ys[] = {50, 50.5, 50.2, 51.8, 52, 52.4, 53.9, 53.1};
  Bars({100, 102, 101, 105, 107, 106, 110, 108});
  // The comparison closes sit in the first ExDatas entry of each bar, next to the bar's own close.
  for (size_t i = 0; i < 8; ++i) Chart.Datas[i].ExDatas[0].ExEd = Currency(ys[i]);
  // Correlation by deviations from the means.
  double mx = 0, my = 0;
  for (size_t i = 0; i < 8; ++i) {
    mx += xs[i] / 8;
    my += ys[i] / 8;
  }
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < 8; ++i) {
    sxy += (xs[i] - mx) * (ys[i] - my);
    sxx += (xs[i] - mx) * (xs[i] - mx);
    syy += (ys[i] - my) * (ys[i] - my);
  }
  EXPECT_NEAR(Chart.GetCorr().ToDouble(), sxy / std::sqrt(sxx * syy), 0.0001);
  // Beta as the least-squares slope of the stock's returns on the index's.
  double n = 0, a = 0, b = 0, ab = 0, bb = 0;
  // A return needs the close before it, so eight closes give seven pairs, the first being 102 /
  // 100 - 1 = 0.02 against 50.5 / 50 - 1 = 0.01.
  for (size_t k = 1; k < 8; ++k) {
    const double rs = xs[k] / xs[k - 1] - 1, rm = ys[k] / ys[k - 1] - 1;
    n += 1;
    a += rs;
    b += rm;
    ab += rs * rm;
    bb += rm * rm;
  }
  EXPECT_NEAR(Chart.GetBeta().ToDouble(), (n * ab - a * b) / (n * bb - b * b), 0.0001);
  // Without comparison closes there is nothing to compare.
  for (TData& d : Chart.Datas) d.ExDatas[0].ExEd = Currency();
  EXPECT_EQ(Chart.GetCorr(), Currency());
  EXPECT_EQ(Chart.GetBeta(), Currency());
}

TEST_F(ChartReadOutsTest, GannPositions) {
  Bars({5, 35, 95, 65, 100});
  EXPECT_EQ(Chart.GetGannPos(1), 0) << "no Gann drawing (the cursor before its start)";
  Chart.HasGann = true;
  for (int k = 0; k < 9; ++k) Chart.Levels[size_t(k)] = Currency(10 * (k + 1));
  Chart.Start = Currency(10);
  Chart.End = Currency(90);
  const struct {
    const char* Name;
    bool Rising;
    int Bar;
    int Want;
  } rows[] = {
      {"rising, at or below the first line", true, 0, 1}, {"rising, between lines 3 and 4", true, 1, 4},
      {"rising, above every line", true, 2, 10},          {"falling, above the first line", false, 2, 255},
      {"falling, between lines 3 and 4", false, 3, 252},  {"falling, below every line", false, 0, 246},
  };
  for (const auto& r : rows) {
    // Rows of both directions share one chart, so each row writes its lines and End anew. Start
    // stays 10: End 90 lies above it for rising, End 5 below it for falling.
    if (r.Rising) {
      for (int k = 0; k < 9; ++k) Chart.Levels[size_t(k)] = Currency(10 * (k + 1));
      Chart.End = Currency(90);
    } else {
      for (int k = 0; k < 9; ++k) Chart.Levels[size_t(k)] = Currency(90 - 10 * k);
      Chart.End = Currency(5);
    }
    // A falling position is the negative line number held in one byte, 256 minus the position: 95
    // above the first line is 255, 65 between 70 and 60 is 252, 5 below the last line is 246.
    EXPECT_EQ(Chart.GetGannPos(r.Bar), r.Want) << r.Name;
  }
  EXPECT_EQ(Chart.GetGannPos(9), 0) << "not a displayed bar";
  Chart.Levels[8] = Currency();
  EXPECT_EQ(Chart.GetGannPos(1), 0) << "a missing line";
}

TEST_F(ChartReadOutsTest, CurrentSignal) {
  Bars({1, 2, 3, 4});
  TChartParam& p = Chart.GetParam();
  // Want is 1 for a buy, -1 for a sell, 9 for an exit and 0 for no signal. In the last row SimDtn
  // is 1 and the side -1 decides, although the flag set on the bar is a buy.
  const struct {
    const char* Name;
    std::initializer_list<TSimItem> Simulated;
    std::initializer_list<TSimItem> Flags;
    int Yosumi, Dtn, Side;
    int Want;
  } rows[] = {
      {"buy and sell on one bar: the buy", {smRc1k, smRc1u}, {smRc1k, smRc1u}, 0, 0, 0, 1},
      {"a sell", {smRc1k, smRc1u}, {smRc1u}, 0, 0, 0, -1},
      {"a flag of a signal not simulated", {smRc1k}, {smMa1k}, 0, 0, 0, 0},
      {"an exit of a simulated pair", {smKt2k}, {smKt2u}, 0, 0, 0, 9},
      {"Dip and Rally stops as the loss cut", {smDR1u}, {smKt1k}, 0, 0, 0, 9},
      {"an exit whose pair is not simulated", {smRc1k}, {smKt3k}, 0, 0, 0, 0},
      {"wait-and-see exit", {}, {smYsmu}, 1, 0, 0, 9},
      {"entries of the simulation", {smRc1k}, {smRc1k}, 0, 1, -1, -1},
  };
  for (const auto& r : rows) {
    Chart.ItemSets[29].Simulations = TSimItems(r.Simulated);
    // The signal is read from the bar before the newest: with four bars LastIdx is 3, so the flags
    // go on bar 2.
    TData& b = Chart.Datas[2];
    // The rows share this bar, so flags left from the row before would count in the next one.
    b.S().SimFlags.fill(false);
    for (TSimItem s : r.Flags) b.S().SimFlags[s] = true;
    b.S().SimSide = r.Side;
    p.SimYosumi = r.Yosumi;
    p.SimDtn = r.Dtn;
    // No row expects 7, so a 7 afterwards shows that the call left CurSignal alone.
    Chart.CurSignal = 7;
    EXPECT_EQ(Chart.GetCurSignal(), r.Want) << r.Name;
    EXPECT_EQ(Chart.CurSignal, r.Want == 0 ? 7 : r.Want) << r.Name << ": only a signal is kept";
  }
  Chart.LastIdx = 0;
  EXPECT_EQ(Chart.GetCurSignal(), 0) << "no bar before the newest";
}

TEST_F(ChartReadOutsTest, Seasons) {
  Bars({1, 2, 3, 4, 5, 6, 7, 8});
  QString name;
  // Starts at a value other than the expected 0, so the check below proves that the call wrote the
  // colour.
  TColor color = 1;
  EXPECT_EQ(Chart.GetSeasonAt(2, name, color), 4) << "no zones";
  EXPECT_EQ(name, "…");
  EXPECT_EQ(color, TColor(0));
  // Each zone starts with its first bar, last bar and season number. Bar 4 lies in both zones, and
  // the later entry wins.
  Chart.Seasons = {{0, 5, 1, 0}, {3, 6, 2, 0}};
  const struct {
    const char* Name;
    int Bar;
    int Want;
    const char* Text;
  } rows[] = {
      {"the older zone alone", 1, 1, "夏"},
      {"the newer zone wins", 4, 2, "秋"},
      {"outside every zone", 7, 4, "…"},
      {"not a bar", 8, 4, "…"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Chart.GetSeasonAt(r.Bar, name, color), r.Want) << r.Name;
    EXPECT_EQ(name, QString::fromUtf8(r.Text)) << r.Name;
  }
  // Asked again because the loop's last row left the colour of a bar outside the zones.
  Chart.GetSeasonAt(4, name, color);
  EXPECT_EQ(color, ChartBands[41].Color);

  Chart.GetZoneSeason(2, 1, name);
  EXPECT_EQ(name, "") << "no kind zones";
  // Two zones over the same bars differ in their last number, the kind, which the second argument
  // selects: kind 2 finds season 0. Bar 6 lies past both zones and gives the dots, not the empty
  // name of a chart without kind zones.
  Chart.KindSeasons = {{0, 5, 3, 1}, {0, 5, 0, 2}};
  Chart.GetZoneSeason(2, 2, name);
  EXPECT_EQ(name, "春");
  Chart.GetZoneSeason(6, 1, name);
  EXPECT_EQ(name, "…");
}

}  // namespace
