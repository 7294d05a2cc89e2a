// The alarms of a live minute chart through a recording sound sink.

#include "screening/LiveAlarm.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "chart/ChartA.h"

namespace {

// Keeps the sounds as text in call order, so a test can compare count, order and arguments in one
// list comparison.
class TRecordingSound : public TAlarmSound {
 public:
  void Tone(int hz, int ms) override { Sounds << QStringLiteral("tone %1 %2").arg(hz).arg(ms); }
  void Play(int kind) override { Sounds << QStringLiteral("play %1").arg(kind); }
  QStringList Sounds;
};

// The sink is registered by address, so TearDown takes it out again before the member Sound is
// destroyed with the fixture.
class LiveAlarmTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAlarmSound(&Sound); }
  void TearDown() override { SetAlarmSound(nullptr); }
  TRecordingSound Sound;
};

// A bar pair whose last bar is valid; prevValid says whether the bar before it is valid too.
TAlarmBars Bars(const char* key, bool buy, bool sell, bool prevValid = true) {
  return {QLatin1String(key), true, prevValid, buy, sell};
}

TEST_F(LiveAlarmTest, SignalAlarmSoundsOncePerKey) {
  // FunBeep 3 gives tones, 1760 Hz for a buy and 370 Hz for a sell; 1 and 2 play that kind once
  // even when both marks are set; 0 is silent.
  const struct {
    const char* Name;
    int FunBeep;
    bool Buy, Sell;
    QStringList Sounds;
  } cases[] = {
      {"both marks, two tones, high first", 3, true, true, {"tone 1760 50", "tone 370 100"}},
      {"sell alone", 3, false, true, {"tone 370 100"}},
      {"one sound of the chosen kind", 1, true, true, {"play 1"}},
      {"kind 2 on a sell", 2, false, true, {"play 2"}},
      {"no mark, no sound", 2, false, false, {}},
      {"silent", 0, true, true, {}},
  };
  for (const auto& c : cases) {
    Sound.Sounds.clear();
    // A new object per case, because it remembers the last key and would stay quiet for the next
    // case, which uses the same one.
    TLiveAlarms alarms;
    alarms.Check(Bars("7203 2026/12/14 10:15", c.Buy, c.Sell), c.FunBeep, 0, {});
    alarms.Check(Bars("7203 2026/12/14 10:15", c.Buy, c.Sell), c.FunBeep, 0, {});  // same key: quiet
    EXPECT_EQ(Sound.Sounds, c.Sounds) << c.Name;
  }
  // The table ends with the silent case, so the sink is empty here and the list compared below
  // holds just the sounds of the next three checks. A case with sound added at the end would need
  // a clear here.
  TLiveAlarms alarms;
  // Without a valid earlier bar the key is not remembered, so the next check, with the same key,
  // still sounds.
  alarms.Check(Bars("7203 2026/12/14 10:15", true, false, false), 3, 0, {});  // no bar before the last
  EXPECT_TRUE(alarms.SignalKey().isEmpty());
  alarms.Check(Bars("7203 2026/12/14 10:15", true, false), 3, 0, {});
  alarms.Check(Bars("7203 2026/12/14 10:16", true, false), 3, 0, {});  // a new bar sounds again
  EXPECT_EQ(Sound.Sounds, (QStringList{"tone 1760 50", "tone 1760 50"}));
}

TEST_F(LiveAlarmTest, TrendLineAlarmReadsTheMark) {
  const struct {
    int Mark;
    QStringList Sounds;
  } cases[] = {{6, {"tone 370 100"}}, {8, {"tone 370 100"}}, {7, {"tone 1760 50"}}, {33, {}}, {0, {}}};
  for (const auto& c : cases) {
    Sound.Sounds.clear();
    TLiveAlarms alarms;
    // Counts the calls of the mark reader. The second check with the same key must not ask again,
    // even when the first answer (33 or 0) gave no sound.
    int asked = 0;
    auto mark = [&] {
      ++asked;
      return c.Mark;
    };
    // PrevValid is false here and the mark is still read: the trend line alarm, unlike the signal
    // alarm, does not need the bar before the last.
    alarms.Check(Bars("7203 2026/12/14 10:15", false, false, false), 0, 3, mark);
    alarms.Check(Bars("7203 2026/12/14 10:15", false, false, false), 0, 3, mark);
    EXPECT_EQ(Sound.Sounds, c.Sounds) << c.Mark;
    EXPECT_EQ(asked, 1) << c.Mark;
  }
  Sound.Sounds.clear();
  TLiveAlarms alarms;
  alarms.Check(Bars("7203 2026/12/14 10:15", false, false), 0, 2, [] { return 7; });
  EXPECT_EQ(Sound.Sounds, QStringList{"play 2"});
}

TEST_F(LiveAlarmTest, KeyAndBarsOfAChart) {
  TChartA chart(true);
  chart.Code = QStringLiteral("7203");
  chart.Style = chtFun;
  chart.Datas.assign(3, TData{});
  const TDateTime t = 46005.0 + 10.25 / 24.0;  // 2025/12/14 10:15
  for (int i = 0; i < 3; ++i) {
    // Bars one minute apart, a day being 1440 minutes: 10:13, 10:14 and 10:15.
    chart.Datas[size_t(i)].Dt = t - (2 - i) / 1440.0;
    chart.Datas[size_t(i)].Ed = Currency(100);
  }
  chart.FCdsHigh = 2;
  chart.SIndex = 0;
  chart.EIndex = 2;
  chart.LastIdx = 2;
  const TAlarmBars bars = AlarmBarsOf(chart, [](const TChartA&, int index, int& buys, int& sells) {
    buys = 0;
    // Sells are reported for index 1 alone. With LastIdx 2, the Sell expected below shows that the
    // marks come from the bar before the last, while the key carries the time of the last bar.
    sells = index == 1 ? 2 : 0;
  });
  EXPECT_EQ(bars.Key, AlarmKey("7203", t));
  EXPECT_TRUE(bars.Key.startsWith("7203 20")) << bars.Key.toStdString();
  EXPECT_TRUE(bars.Key.endsWith(" 10:15")) << bars.Key.toStdString();
  EXPECT_TRUE(bars.LastValid && bars.PrevValid);
  EXPECT_FALSE(bars.Buy);
  EXPECT_TRUE(bars.Sell);
  // Without a last bar the key is empty, and the call must return without needing the mark reader,
  // as none is passed.
  chart.LastIdx = -1;
  EXPECT_TRUE(AlarmBarsOf(chart, {}).Key.isEmpty());
}

}  // namespace
