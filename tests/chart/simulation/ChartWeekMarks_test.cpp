// Weekly signals copied onto a daily chart from its weekly parent: the
// marks over the days of the signal's week, the refusal when the parent
// cannot show the code, and a parent that keeps drawing afterwards.

#include "ChartFixture.h"
#include "chart/ChartServices.h"
#include "datastore/chartsettings/ChartSettingsStore.h"

namespace {

// The signal computation's stand-in: weekly bar BuyAt carries a buy of
// smAv1k, SellAt a sell of smAv1u.
class TWeeklySignals : public TChartSignals {
 public:
  bool SimCalc(TChartA& chart) override {
    if (chart.Style != chtWeek) return true;
    for (auto [i, side, sim] : {std::tuple{BuyAt, 1, smAv1k}, std::tuple{SellAt, -1, smAv1u}}) {
      if (i >= int(chart.Datas.size())) continue;
      chart.Datas[size_t(i)].S().SimSide = side;
      chart.Datas[size_t(i)].S().SimFlags[size_t(sim)] = true;
    }
    return true;
  }
  int BuyAt = 52, SellAt = 54;
};

class TMessageView : public TRecordingView {
 public:
  void ConfirmMessage(const QString& msg) override { Messages << msg; }
  bool ChartVisible() override { return false; }
};

class WeekMarksTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    SetChartSignals(&Signals);
    // 400 days from Monday 2025-01-06 and 60 weeks over them.
    Write("1301", chtDay, DailyRecs(400));
    std::vector<TPriceRec> weeks;
    for (const TPriceRec& r : DailyRecs(420))
      if (int(r.Dt - DailyRecs(1)[0].Dt) % 7 == 0) weeks.push_back(r);
    Write("1301", chtWeek, weeks);
    Write("1302", chtWeek, weeks);
    ChartParams[chtDay][0].SimWeek = true;
    TItemSetRec& sets = ChtSlots[chtWeek][2];
    sets.Simulations.Include(smAv1k);
    sets.Simulations.Include(smAv1u);
    Daily.SetView(&DailyView);
    Weekly.SetView(&WeeklyView);
    Weekly.SetStyle(chtWeek);
    Weekly.SetIniMode(2);  // a set of the process-wide table
    Daily.ChartParent = &Weekly;
  }
  void TearDown() override {
    SetChartSignals(nullptr);
    ChartTest::TearDown();
  }

  TWeeklySignals Signals;
  TMessageView DailyView, WeeklyView;
  TChartA Weekly, Daily;
};

TEST_F(WeekMarksTest, SignalsMarkTheDaysOfTheirWeek) {
  Weekly.ShowKabuka(QStringLiteral("1302"), true, false);  // another code: the daily chart loads it
  Daily.ShowKabuka(QStringLiteral("1301"), true, false);
  ASSERT_TRUE(Daily.InDspRange(364) && Daily.InDspRange(385));
  const TDateTime buyWeek = Daily.Datas[364].Dt;  // Monday 2026-01-05
  ASSERT_EQ(Weekly.Code, "1301");
  ASSERT_EQ(Weekly.Datas[52].Dt, buyWeek);
  for (int d = 360; d <= 386; ++d) {
    const bool buy = d >= 364 && d <= 369;   // the Monday and five days after it
    const bool sell = d >= 378 && d <= 383;  // two weeks later
    EXPECT_EQ(Daily.Datas[size_t(d)].S().WeekBuyMark, buy ? int(smAv1k) : 0) << "day " << d;
    EXPECT_EQ(Daily.Datas[size_t(d)].S().WeekSellMark, sell ? int(smAv1u) : 0) << "day " << d;
  }
  EXPECT_TRUE(DailyView.Messages.isEmpty());
  // The weekly chart was computed for the code and draws it.
  EXPECT_FALSE(Weekly.CalcOnly);
  EXPECT_TRUE(Weekly.CanDraw(false));
  EXPECT_TRUE(Daily.SetWeekMarks()) << "up to date";
}

TEST_F(WeekMarksTest, ParentWithoutTheCodeTurnsTheMarksOff) {
  QFile::remove(PricePath("1301", chtWeek));
  Weekly.ShowKabuka(QStringLiteral("1302"), true, false);
  Daily.ShowKabuka(QStringLiteral("1301"), true, false);
  ASSERT_EQ(DailyView.Messages.size(), 1);
  EXPECT_EQ(DailyView.Messages[0],
            QStringLiteral(
                "週足チャートを表示できません\r\n[週足▲▼]を切ります\r\n\r\n週足に株価を表示して、再開してください"));
  EXPECT_FALSE(ChartParams[chtDay][0].SimWeek);
  EXPECT_FALSE(Daily.SetWeekMarks());
  EXPECT_EQ(DailyView.Messages.size(), 1) << "a chart without weekly marks hears nothing";
}

}  // namespace
