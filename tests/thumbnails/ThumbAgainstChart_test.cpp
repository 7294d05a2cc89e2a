// A thumbnail and the chart of one stock with one setting show the same
// lines: the rank correlations, the fourth average with its signal and KAMA,
// each bar of the thumbnail against the chart's bar of the same date, on a
// price file with many tied closes.

#include <QDate>
#include <algorithm>
#include <map>
#include <vector>

#include "ThumbFixture.h"
#include "chart/ChartA.h"
#include "common/XorShift.h"

namespace {

// 300 day bars from a walk in steps of 5 yen, so that windows of equal
// closes are common.
std::vector<TPriceRec> TiedWalk() {
  std::vector<TPriceRec> recs;
  TXorShift next{4711};
  const TDateTime first = EncodeDate(2024, 1, 8);
  int close = 1000;
  for (int i = 0; i < 300; ++i) {
    close += 5 * (int(next() % 5) - 2);
    TPriceRec r;
    r.Dt = first + i;
    r.Ed = r.Ch = Currency(close);
    r.St = Currency(close - 5);
    r.Hi = Currency(close + 10);
    r.Lo = Currency(close - 10);
    r.Dk = Currency(1000 * (i % 7 + 1));
    recs.push_back(r);
  }
  return recs;
}

// The settings both take: the lines' periods and the fourth average's kinds.
struct TLineSetting {
  const char* Name;
  int Ave4D, Ave4D1;
};

void Apply(const TLineSetting& s, TChartParam& p) {
  p.Rci1 = 9;
  p.Rci2 = 13;
  p.Rci3 = 26;
  p.Ave4 = 14;
  p.Ave4S = 9;
  p.Ave4Sg = Currency(2);
  p.Ave4D = s.Ave4D;
  p.Ave4D1 = s.Ave4D1;
  p.Kama1 = 10;
  p.KamaFs = Currency(2);
  p.KamaSl = Currency(20);
  // 100 bars shown: the thumbnail takes them with 200 rows of history, the
  // whole file, so its rows count as the chart's bars do (KAMA's warm-up
  // counts them).
  p.ComboIndex = -1;
  p.ComboVal = 100;
}

class ThumbAgainstChartTest : public ThumbFixture {};

}  // namespace

TEST_F(ThumbAgainstChartTest, TheRankCorrelationsAndAveragesEqualTheChartsOnEveryBar) {
  const std::vector<TPriceRec> recs = TiedWalk();
  WritePriceFile(GetKabukaFileName(QStringLiteral("1301"), chtDay), recs, false);
  Item(chiRCI1);
  Item(chiAv4);
  const TLineSetting settings[] = {
      {"the defaults: a TEMA line, the trailing signal", 2, 3},
      {"an EMA line, a DEMA signal", 0, 1},
      {"a DEMA line, a TEMA signal", 1, 2},
  };
  for (const TLineSetting& s : settings) {
    SCOPED_TRACE(s.Name);
    Apply(s, Param());
    TChartB thumb;
    thumb.Loaded();
    thumb.ShowKabuka(QStringLiteral("1301"), QStringLiteral("テスト"), true);
    TChartA chart(true);
    Apply(s, chart.GetParam());
    chart.ShowKabuka(QStringLiteral("1301"), true, true);
    ASSERT_EQ(chart.Datas.size(), recs.size());

    std::map<int, int> byDate;
    for (size_t i = 0; i < chart.Datas.size(); ++i) byDate[int(chart.Datas[i].Dt)] = int(i);
    int compared = 0;
    for (const TDataRowB& r : thumb.FDatas) {
      if (r.Ed <= Currency()) continue;
      const auto it = byDate.find(int(r.Dt));
      ASSERT_NE(it, byDate.end()) << "row of " << int(r.Dt);
      const int bar = it->second;
      const TDataIdx& x = chart.Datas[size_t(bar)].X();
      const QString at = QDate(1899, 12, 30).addDays(int(r.Dt)).toString(Qt::ISODate);
      SCOPED_TRACE(at.toStdString());
      // The chart's RCI runs from -100 to 100, the thumbnail's from 0 to 100;
      // an RCI of N has its first value at the N-th bar with a bar before it.
      auto onThumbScale = [bar](Currency rci, int n) {
        return bar >= n ? rci / Currency(2) + Currency(50) : Currency();
      };
      ASSERT_EQ(r.RciV1, onThumbScale(x.RCI1, 9));
      ASSERT_EQ(r.RciV2, onThumbScale(x.RciLine2, 13));
      ASSERT_EQ(r.RciV3, onThumbScale(x.RciLine3, 26));
      ASSERT_EQ(r.Av4, x.Av4B);
      ASSERT_EQ(r.Av5, x.Av4);
      ASSERT_EQ(r.Kama, x.Kama);
      ++compared;
    }
    EXPECT_EQ(compared, int(recs.size()));
  }
  // The walk's windows hold ties: nine closes among at most a few levels.
  int tiedWindows = 0;
  for (size_t i = 8; i < recs.size(); ++i) {
    std::vector<Currency> w;
    for (size_t k = i - 8; k <= i; ++k) w.push_back(recs[k].Ed);
    std::sort(w.begin(), w.end());
    tiedWindows += std::adjacent_find(w.begin(), w.end()) != w.end();
  }
  EXPECT_GT(tiedWindows, 250);
}
