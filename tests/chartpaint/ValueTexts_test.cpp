// The shared texts: change rates, amounts and signed prices with their sign
// colours, pane axis formats, bar and parent-bar dates, the SQ day and the
// cursor step.

#include "PaintFixture.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// Formats rates, amounts, prices and dates through a TChartPainting built on the fixture's Chart,
// and checks the side effects along with the text: pen and font colours, the axis format, the
// cursor index and the beeps. The fixture gives pens 302, 303 and 304 distinct colours, which the
// sign-colour rows expect for a rise, no change and a fall. Texts come back through a reference
// argument, so several cases start with an old text to show that it is replaced or cleared.
class ValueTexts : public PaintTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so whatever it assigns to LinePens cannot replace the three
    // colours below.
    PaintTest::SetUp();
    LinePens[302].Color = clRed;
    LinePens[303].Color = clGreen;
    LinePens[304].Color = clBlue;
  }
};

}  // namespace

// With Flag true, Value already is the rate or difference; with Flag false it is worked out
// against Base. (110 - 100) / 100 gives +10.00 %, (90 - 120) / 120 gives -25.00 %, and 95 - 100
// gives -5.
TEST_F(ValueTexts, RatesAndAmountsInTheirSignColours) {
  TChartPainting painting(Chart, &Host);
  TChartCanvas& c = Chart.Canvas();
  const struct {
    const char* Name;
    bool Rate;  // GetRateText, else GetAmountText (as a difference)
    bool Flag;
    double Value, Base;
    const char* Want;
    TColor Colour;
  } rows[] = {
      {"a rate as it is", true, true, 1.5, 0, "+1.50 %", clRed},
      {"a falling rate", true, true, -0.25, 0, "-0.25 %", clBlue},
      {"an unchanged rate", true, true, 0, 0, "0.00 %", clGreen},
      {"a rate against a base", true, false, 110, 100, "+10.00 %", clRed},
      {"a fall against a base", true, false, 90, 120, "-25.00 %", clBlue},
      {"a difference up", false, true, 12, 0, "+12", clRed},
      {"a difference down", false, true, -1234, 0, "-1,234", clBlue},
      {"no difference", false, true, 0, 0, "±0", clGreen},
      {"an amount against a base", false, false, 95, 100, "-5", clBlue},
  };
  for (const auto& r : rows) {
    QString s = QStringLiteral("old");
    // Black is a colour no row expects, so one left over from the preceding row cannot pass for
    // this row's result.
    c.Pen.Color = c.Font.Color = clBlack;
    if (r.Rate)
      painting.GetRateText(r.Flag, s, Currency(r.Value), Currency(r.Base));
    else
      painting.GetAmountText(r.Flag, s, Currency(r.Value), Currency(r.Base));
    EXPECT_EQ(s.toStdString(), std::string(r.Want)) << r.Name;
    EXPECT_EQ(c.Pen.Color, r.Colour) << r.Name;
    EXPECT_EQ(c.Font.Color, r.Colour) << r.Name;
  }
  // A change against no base: no text and the colours stay.
  QString s = QStringLiteral("old");
  // The last row left both colours blue; black makes an unwanted change visible.
  c.Pen.Color = c.Font.Color = clBlack;
  painting.GetRateText(false, s, Currency(5), Currency());
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(c.Pen.Color, clBlack);

  painting.GetSignedPriceText(s, Currency(-250));
  EXPECT_EQ(s, FormatPrice(Chart.Code, 0, Currency(-250)));
  EXPECT_EQ(c.Font.Color, clBlue);
  painting.GetSignedPriceText(s, Currency());
  EXPECT_TRUE(s.isEmpty()) << "zero shows no price";
}

// Kind selects the unit and the bar style the precision. Kinds 1, 2, 3, 50 and -1 show one more
// decimal on a chtFun chart, while 4, 10 and 20 read the same on both styles.
TEST_F(ValueTexts, PaneAxisFormatsByKindAndBarKind) {
  TChartPainting painting(Chart, &Host);
  TChartAxis* axis = Chart.AddCustomAxis();
  const struct {
    int Kind;
    const char* Daily;
    const char* Minute;
  } rows[] = {
      {1, "0 % ", "0.0 % "},  {2, "0.0 % ", "0.00 % "}, {3, "0.0 ‰ ", "0.00 ‰ "}, {4, "0.0 ‰ ", "0.0 ‰ "},
      {10, "0 本 ", "0 本 "}, {20, "0 倍 ", "0 倍 "},   {50, ",0 ", ",0.0 "},     {-1, "0.0 % ", "0.00 % "},
  };
  for (TChartStyle style : {chtDay, chtFun}) {
    Chart.Style = style;
    for (const auto& r : rows) {
      QString fmt;
      painting.SetAxisFormat(axis, r.Kind, fmt);
      const char* want = style == chtFun ? r.Minute : r.Daily;
      EXPECT_EQ(fmt.toStdString(), std::string(want)) << "kind " << r.Kind << " style " << int(style);
      // The format is returned and also stored on the axis, and the two must agree.
      EXPECT_EQ(axis->AxisValuesFormat, fmt);
    }
  }
  QString fmt;
  // The axis still carries the last row's format, so a recognisable marker tells an untouched axis
  // from a rewritten one.
  axis->AxisValuesFormat = QStringLiteral("keep");
  painting.SetAxisFormat(axis, 99, fmt);
  EXPECT_TRUE(fmt.isEmpty());
  EXPECT_EQ(axis->AxisValuesFormat, QStringLiteral("keep")) << "kind 99 leaves the axis";
  painting.SetAxisFormat(axis, 7, fmt);
  EXPECT_EQ(fmt, GetPriceFormat(Chart.Code, 0) + QLatin1Char(' ')) << "any other kind: the price format";
}

// One fixed time is put through each kind. Kind 1 depends on Long: month and day when it is true,
// the clock time when it is false. Kind 5 keeps just the year.
TEST_F(ValueTexts, DateTextsByKind) {
  TChartPainting painting(Chart, &Host);
  const TDateTime t = EncodeDateTime(2025, 6, 23, 9, 5, 0);
  const struct {
    bool Long;
    int Kind;
    const char* Want;
  } rows[] = {
      {true, 1, "6/23"},  {false, 1, "09:05"}, {true, 2, "25/6/23"},
      {false, 3, "6/23"}, {true, 4, "2025/6"}, {false, 5, "2025"},
  };
  for (const auto& r : rows) {
    QString s;
    painting.GetDateText(r.Long, r.Kind, s, false, t);
    EXPECT_EQ(s.toStdString(), std::string(r.Want)) << r.Kind << (r.Long ? " long" : " short");
  }
  // Session parents of a minute chart name the session.
  Chart.Style = chtFun;
  // PtCan3 turns the parent bars of a minute chart into sessions. 09:05 lies in the morning
  // session, so that session's name follows the date.
  Chart.GetParam().PtCan3 = 1;
  QString s;
  painting.GetDateText(true, 1, s, true, t);
  EXPECT_EQ(s, QStringLiteral("6/23 前場"));
  painting.GetDateText(true, 1, s, false, t);
  EXPECT_EQ(s, QStringLiteral("6/23")) << "only when asked";
}

TEST_F(ValueTexts, ParentBarDatesOneBarKindUp) {
  TChartPainting painting(Chart, &Host);
  // Monday and Friday of one week, so the label reveals which end it was made from: the 20th in
  // the ordinary minute row, the 16th when SijoKbn is 4.
  const TDateTime d1 = EncodeDate(2025, 6, 16), d2 = EncodeDate(2025, 6, 20);
  const struct {
    const char* Name;
    TChartStyle Style;
    int PtCan3;
    uint8_t Market;
    QString Want;
  } rows[] = {
      {"daily chart: its week", chtDay, 0, 1, FormatBarDate(chtWeek, false, d2)},
      {"weekly chart: its month", chtWeek, 0, 1, QStringLiteral("2025 年 6 月")},
      {"monthly chart: its year", chtMon, 0, 1, QStringLiteral("2025 年")},
      {"minute chart: its day", chtFun, 0, 1, FormatBarDate(chtDay, false, d2)},
      {"minute chart of market class 4: the first day", chtFun, 0, 4, FormatBarDate(chtDay, false, d1)},
      {"minute chart with sessions", chtFun, 1, 1, QStringLiteral("6/20 ")},
      {"yearly chart: none", chtYear, 0, 1, QString()},
  };
  for (const auto& r : rows) {
    Chart.Style = r.Style;
    Chart.SijoKbn = r.Market;
    if (r.Style != chtYear) Chart.GetParam().PtCan3 = r.PtCan3;
    QString s;
    painting.GetDateLabel(s, d1, d2);
    // The session row's wanted text stops after the date, so it is compared as a prefix and the
    // session name behind it is left open.
    if (r.PtCan3 == 1)
      EXPECT_TRUE(s.startsWith(r.Want)) << r.Name << ": " << s.toStdString();
    else
      EXPECT_EQ(s.toStdString(), r.Want.toStdString()) << r.Name;
  }
}

// A bar counts when the second Friday falls on its date or later but before the next bar. The 12th
// followed by the 16th spans Friday the 13th; the 12th followed by the 13th does not, because the
// next bar takes it.
TEST_F(ValueTexts, SQIsTheSecondFridayOrTheBarThatSpansIt) {
  const struct {
    const char* Name;
    TDateTime Date, Next;
    bool Sq;
  } rows[] = {
      {"the second Friday itself", EncodeDate(2025, 6, 13), EncodeDate(2025, 6, 16), true},
      {"a Thursday before a holiday Friday", EncodeDate(2025, 6, 12), EncodeDate(2025, 6, 16), true},
      {"the day before, next bar on the Friday", EncodeDate(2025, 6, 12), EncodeDate(2025, 6, 13), false},
      {"the first Friday", EncodeDate(2025, 6, 6), EncodeDate(2025, 6, 9), false},
      {"a month starting on Friday", EncodeDate(2025, 8, 8), EncodeDate(2025, 8, 11), true},
      {"no date", 0, 0, false},
  };
  for (const auto& r : rows) EXPECT_EQ(TChartPainting::IsSQBar(r.Date, r.Next), r.Sq) << r.Name;
  // July 2025 begins on a Tuesday, so its second Friday is the 11th. A date late in the month
  // still gives that month's day, not the next one's.
  EXPECT_EQ(TChartPainting::GetSQDate(EncodeDate(2025, 7, 30)), EncodeDate(2025, 7, 11));
  EXPECT_EQ(TChartPainting::GetSQDate(0), 0);
}

TEST_F(ValueTexts, CursorStepsWithinTheBars) {
  TChartPainting painting(Chart, &Host);
  EXPECT_TRUE(painting.StepCursor(true, 20));
  EXPECT_EQ(Chart.CursorIdx, 21);
  EXPECT_FALSE(painting.StepCursor(true, 29)) << "past the last bar";
  EXPECT_EQ(View.Beeps, 1);
  EXPECT_TRUE(painting.StepCursor(false, -5)) << "a bar outside keeps the cursor";
  // The refused step above left the cursor on bar 29. Since -5 is outside the bars, the step back
  // starts from there and ends on 28.
  EXPECT_EQ(Chart.CursorIdx, 28);
  Chart.Datas.clear();
  // Index 3 was valid before the bars were cleared; with none left the step is refused.
  EXPECT_FALSE(painting.StepCursor(true, 3));
}

TEST_F(ValueTexts, WeeklySignalNamesNeedTheLinkedWeeklyChart) {
  TChartPainting painting(Chart, &Host);
  // The bar carries a weekly mark, so the empty name below comes from the absent link and not from
  // the absence of a signal.
  Chart.Datas[12].S().WeekBuyMark = smAv1k;
  QString s = QStringLiteral("old");
  EXPECT_FALSE(painting.GetWeekSigName1(12, s)) << "no weekly chart linked";
  EXPECT_TRUE(s.isEmpty());
  EXPECT_FALSE(painting.GetWeekSigName2(99, s));
}
