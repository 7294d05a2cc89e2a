// The rules of a thumbnail's overlays as tables: the change texts, the time
// cycles' trend index, the latest-price row, separators and date labels, the
// read-out box, the support channel, Fibonacci levels and the drawings taken
// from a drawings dataset.

#include <gtest/gtest.h>

#include "chart/drawings/TrLineRecords.h"
#include "components/numbers/Dates.h"
#include "datastore/masters/LibDm.h"
#include "thumbnails/ThumbOverlayRules.h"

namespace {

TEST(ThumbOverlayTexts, RateAndDifference) {
  const struct {
    double A, B;
    const char* Rate;
    const char* Diff;
    TColor Font;
  } cases[] = {
      {1000, 1012.5, "+1.25 %", "+12.5", clRed},
      {1000, 990, "-1.00 %", "-10", clGreen},
      {1000, 1000, "0.00 %", "±0", clBlack},
      {0, 1000, "", "+1,000", clRed},  // no base: no rate
  };
  for (const auto& c : cases) {
    TColor rateFont = 0, diffFont = 0;
    EXPECT_EQ(ThumbRateText(Currency(c.A), Currency(c.B), rateFont), QString::fromUtf8(c.Rate)) << c.A << " " << c.B;
    EXPECT_EQ(ThumbDiffText(Currency(c.A), Currency(c.B), QStringLiteral("#,##0.#"), diffFont),
              QString::fromUtf8(c.Diff))
        << c.A << " " << c.B;
    EXPECT_EQ(diffFont, c.Font) << c.A << " " << c.B;
    if (c.A != 0) EXPECT_EQ(rateFont, c.Font) << c.A << " " << c.B;
  }
}

TEST(ThumbOverlayTexts, ClampTrendIndex) {
  const struct {
    int N, Count, Want;
    bool Beep;
  } cases[] = {{0, 5, 0, false}, {3, 0, 3, false}, {-1, 5, 4, false}, {-5, 5, 0, false},
               {-6, 5, 0, true}, {2, 5, 2, false}, {7, 5, 4, true}};
  for (const auto& c : cases) {
    bool beep = false;
    EXPECT_EQ(ThumbClampTrendIndex(c.N, c.Count, beep), c.Want) << c.N << "/" << c.Count;
    EXPECT_EQ(beep, c.Beep) << c.N << "/" << c.Count;
  }
}

TEST(ThumbOverlayTexts, TheLatestRowDropsTextsFromTheLeft) {
  const int widths[] = {60, 40, 40, 40, 40};
  EXPECT_EQ(ThumbLatestRow(widths, 300), (std::vector<int>{240, 200, 160, 120, 80}));
  EXPECT_EQ(ThumbLatestRow(widths, 180), (std::vector<int>{120, 80, 40}));  // the open (fifth) would start at 0
  EXPECT_EQ(ThumbLatestRow(widths, 60), (std::vector<int>{}));
}

// Which of the bars dated Dates get a separator (and which solid).
std::string Separators(TChartStyle style, bool sessWeek, int candles, int sessions, const std::vector<TDateTime>& dates,
                       const std::vector<bool>& newSession = {}) {
  TThumbSeparators seps(style, sessWeek, candles, sessions, int(dates.size()) - 1, dates.front());
  std::string out;
  for (size_t i = 0; i < dates.size(); ++i) {
    const auto s = seps.Next(dates[i], i < newSession.size() && newSession[i], i == 0);
    out += s.Draw ? (s.Solid ? 'S' : 'd') : '.';
  }
  return out;
}

std::vector<TDateTime> Days(TDateTime from, int n, int step = 1) {
  std::vector<TDateTime> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i * step);
  return v;
}

TEST(ThumbOverlaySeparators, PerBarKind) {
  // 2025-06-02 is a Monday.
  const TDateTime mon = EncodeDate(2025, 6, 2);
  // Under 61 day bars: a line at each Monday.
  EXPECT_EQ(Separators(chtDay, false, 60, 0, Days(mon - 2, 10)), "..d......d");
  // 61 .. 500: at each new month; from 501: each new year.
  EXPECT_EQ(Separators(chtDay, false, 100, 0, Days(EncodeDate(2025, 5, 30), 4)), "..d.");
  EXPECT_EQ(Separators(chtDay, false, 501, 0, Days(EncodeDate(2025, 5, 30), 4)), "....");
  EXPECT_EQ(Separators(chtDay, false, 501, 0, Days(EncodeDate(2024, 12, 30), 4)), "..d.");
  // Week bars: months under 111, years from there; month bars: years.
  EXPECT_EQ(Separators(chtWeek, false, 100, 0, Days(EncodeDate(2025, 5, 19), 4, 7)), "..d.");
  EXPECT_EQ(Separators(chtWeek, false, 111, 0, Days(EncodeDate(2025, 5, 19), 4, 7)), "....");
  EXPECT_EQ(Separators(chtMon, false, 24, 0, {EncodeDate(2024, 11, 1), EncodeDate(2024, 12, 1), EncodeDate(2025, 1, 1)}),
            "..d");
}

TEST(ThumbOverlaySeparators, MinuteSessions) {
  std::vector<TDateTime> mins;
  for (int i = 0; i < 8; ++i) mins.push_back(EncodeDate(2025, 6, 2) + (540 + i) / 1440.0);
  // Fewer than ten sessions: a solid line at every session start.
  EXPECT_EQ(Separators(chtFun, false, 8, 2, mins, {false, false, false, true, false, false, true, false}), "...S..S.");
  // Ten or more: every tenth of them.
  std::vector<bool> starts(8, true);
  EXPECT_EQ(Separators(chtFun, false, 8, 20, mins, starts), "..S.S.S.");
  // None: every fifth of the span rounded to tens, here 0 (span 7): at day changes.
  EXPECT_EQ(Separators(chtFun, false, 8, 0, mins), "........");
}

TEST(ThumbOverlayLabels, OverlappingLabelsAreSkippedAnd1500OnlyAtTheLastBar) {
  TThumbDateLabels labels(chtFun);
  const auto width = [](const QString& s) { return int(s.size()) * 6; };
  QString t;
  int left = 0;
  const TDateTime day = EncodeDate(2025, 6, 2);
  EXPECT_TRUE(labels.Place(day + 9 * 60 / 1440.0, 40, false, width, t, left));
  EXPECT_EQ(t, QStringLiteral("6/2"));
  // The next label would start before the first one's end.
  EXPECT_FALSE(labels.Place(day + 10 * 60 / 1440.0, 50, false, width, t, left));
  EXPECT_TRUE(labels.Place(day + 11 * 60 / 1440.0, 120, false, width, t, left));
  EXPECT_EQ(t, QStringLiteral("11:00"));
  EXPECT_FALSE(labels.Place(day + 15 * 60 / 1440.0, 200, false, width, t, left));
  EXPECT_EQ(t, QStringLiteral("15:00"));
  EXPECT_TRUE(labels.Place(day + 15 * 60 / 1440.0, 300, true, width, t, left));

  TThumbDateLabels days(chtDay);
  EXPECT_TRUE(days.Place(EncodeDate(2024, 12, 30), 40, false, width, t, left));
  EXPECT_EQ(t, QStringLiteral("24/12/30"));
  EXPECT_TRUE(days.Place(EncodeDate(2024, 12, 31), 100, false, width, t, left));
  EXPECT_EQ(t, QStringLiteral("12/31"));
}

TEST(ThumbOverlayReadout, TheBoxStaysInsideAtTheRightAndBottom) {
  const struct {
    const char* Name;
    QPoint Mouse;
    QRect Want;
  } cases[] = {
      {"free", {10, 10}, QRect(QPoint(18, 28), QPoint(122, 78))},
      {"right", {190, 10}, QRect(QPoint(96, 28), QPoint(200, 78))},
      {"bottom", {10, 140}, QRect(QPoint(18, 100), QPoint(122, 150))},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ThumbReadoutBox(c.Mouse, QSize(32, 32), 100, 50, 200, 150), c.Want) << c.Name;
}

TEST(ThumbOverlayChannel, TheParallelThroughTheOtherSide) {
  QPoint at;
  // Tops at (10, 50) and (30, 40): slope -1/2; through the bottom at (20, 80).
  ASSERT_TRUE(ThumbChannelPoint({10, 50}, {30, 40}, {20, 80}, at));
  EXPECT_EQ(at, QPoint(30, 75));
  // One top only (both at the same X): no channel.
  EXPECT_FALSE(ThumbChannelPoint({30, 40}, {30, 40}, {20, 80}, at));
}

TEST(ThumbOverlayFibo, LevelsRunFromTheLowToTheHighAndSkipEmptyCaptions) {
  TChartParam p;
  p.FiboS.fill(QString());
  p.FiboS[size_t(FiboLevel(0))] = QStringLiteral("0");
  p.Fibo[size_t(FiboLevel(0))] = Currency(0);
  p.FiboS[size_t(FiboLevel(3))] = QStringLiteral("50");
  p.Fibo[size_t(FiboLevel(3))] = Currency(50);
  p.FiboS[size_t(FiboLevel(6))] = QStringLiteral("100");
  p.Fibo[size_t(FiboLevel(6))] = Currency(100);
  const auto levels = ThumbFiboLevels(p, Currency(900), Currency(1100));
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].Price, Currency(900));
  EXPECT_EQ(levels[0].Pen, 313);
  EXPECT_EQ(levels[1].Price, Currency(1000));
  EXPECT_EQ(levels[2].Price, Currency(1100));
  EXPECT_EQ(levels[2].Pen, 319);
}

TEST(ThumbOverlayDrawings, OnlyPricePaneRowsOfTheFirstFourKinds) {
  TClientDataSet ds;
  ds.FieldDefs() = LinFieldDefs();
  ds.CreateDataSet();
  const struct {
    int Axis, Style, Style_;
    double StVal;
  } rows[] = {{0, 1, 12, 1000.123}, {1, 1, 0, 1}, {0, 4, 0, 1}, {0, 3, 0, 1000.125}, {0, 0, 0, 5}};
  for (const auto& r : rows) {
    TTrLine l;
    l.Axis = r.Axis;
    l.Style = r.Style;
    l.Style_ = r.Style_;
    l.StVal = Currency(r.StVal);
    l.EdVal = Currency(r.StVal);
    l.StDt = EncodeDate(2025, 6, 2);
    l.EdDt = EncodeDate(2025, 6, 3);
    WriteTrLineRecord(ds, l, 2);
  }
  const std::vector<TTrLine> lines = ThumbReadDrawings(ds);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Style_, 0);  // a straight-line kind above 9 reads 0
  EXPECT_EQ(lines[0].StVal, Currency(1000.12));
  EXPECT_EQ(lines[1].StVal, Currency(1000.12));  // ties to even
  EXPECT_EQ(lines[2].Style, 0);
}

TEST(ThumbOverlayDrawings, SixteenLineColours) {
  TColor c = 0;
  EXPECT_TRUE(ThumbLineColor(9, c));
  EXPECT_EQ(c, clRed);
  EXPECT_FALSE(ThumbLineColor(16, c));
  EXPECT_FALSE(ThumbLineColor(-1, c));
}

}  // namespace
