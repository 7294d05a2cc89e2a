/*
 * Checks the texts charts and lists show for prices, profits, per-mille values and bar dates. The
 * tests first pin the format string chosen for a market or kind, then the text it produces, so a
 * failure tells a wrong choice from wrong formatting. The last two cover the names of bar kinds,
 * in both directions, and the date label of a bar.
 */
#include "datastore/chartshared/ValueFormats.h"

#include <gtest/gtest.h>

#include "common/SettingsGuard.h"
#include "components/numbers/Dates.h"

namespace {
Currency C(double v) { return Currency(v); }
}  // namespace

TEST(ValueFormats, PriceFormatsByMarket) {
  struct Row {
    int Kbn;
    bool Sakimono;
    int Kind;
    const char* Format;
  };
  // The Sakimono flag overrides the market's decimals: market 4 at Kind 0 gives ",0.00##", but
  // ",0.##" with the flag set. Kind 2 cuts the optional places, so market 4 then gives ",0.00".
  // Market numbers without a rule of their own, such as 0 and 14, get ",0.##".
  const Row rows[] = {
      {1, false, 0, ",0.##"},  {1, false, 2, ",0.##"},   {4, false, 0, ",0.00##"}, {4, false, 2, ",0.00"},
      {4, true, 0, ",0.##"},   {6, false, 1, ",0.00##"}, {8, false, 2, ",0.00"},   {13, false, 0, ",0.00##"},
      {13, true, 2, ",0.##"},  {11, false, 2, ",0.##"},  {12, false, 0, ",0.00"},  {0, false, 2, ",0.##"},
      {14, false, 0, ",0.##"}, {2, false, 0, ",0.##"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(GetPriceFormatOf(r.Kbn, r.Sakimono, r.Kind), QString::fromLatin1(r.Format)) << r.Kbn << " " << r.Kind;

  EXPECT_EQ(FormatPriceOf(1, false, 0, C(1234.5)), "1,234.5");
  EXPECT_EQ(FormatPriceOf(1, false, 0, C(1234)), "1,234");
  // A "0" place is always written and a "#" place only when needed: under ",0.00##" 151.2 becomes
  // 151.20, while 151.2345 keeps four decimals.
  EXPECT_EQ(FormatPriceOf(6, false, 0, C(151.2)), "151.20");
  EXPECT_EQ(FormatPriceOf(6, false, 0, C(151.2345)), "151.2345");
  EXPECT_EQ(FormatPriceOf(8, false, 2, C(187.1234)), "187.12");
  EXPECT_EQ(FormatPriceOf(4, true, 0, C(38000)), "38,000");
  EXPECT_EQ(FormatPriceOf(1, false, 0, Currency()), "");
}

TEST(ValueFormats, PriceFormatsOfACodeFollowItsMarketClass) {
  TSettingsGuard settings;
  EXPECT_EQ(GetPriceFormat("7203", 0), ",0.##");
  EXPECT_EQ(GetPriceFormat("BTC-USD", 0), ",0.00");
  EXPECT_EQ(FormatPrice("BTC-USD", 0, C(5)), "5.00");
  EXPECT_EQ(FormatPrice("7203", 0, Currency()), "");
}

TEST(ValueFormats, ProfitAndPermilFormats) {
  // The sections stand for positive, negative and zero. An empty negative section reuses the first
  // with a minus sign, so -1234.5 gives "-1,234.5", and zero shows as a single space.
  EXPECT_EQ(GetPLFormat(-3), ",0.##;; ");
  EXPECT_EQ(GetPLFormat(0), ",#;; ");
  EXPECT_EQ(GetPLFormat(2), ",0.####;; ");
  EXPECT_EQ(GetPLFormat2(0), "#");
  EXPECT_EQ(GetPLFormat2(1), "#.####");
  struct Row {
    int Kind;
    double Value;
    const char* Text;
  };
  const Row rows[] = {
      {-1, 1234.5, "1,234.5"}, {-1, -1234.5, "-1,234.5"}, {-1, 0, " "},
      {0, 1234.4, "1,234"},    {0, -2000, "-2,000"},      {0, 0, " "},
      {1, 1.2345, "1.2345"},   {1, -0.5, "-0.5"},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatPLKind(r.Kind, C(r.Value)), QString::fromUtf8(r.Text)) << r.Kind << r.Value;

  // With the first flag off, the first amount is shown with up to two decimals. With it on, the
  // second flag picks the first amount with up to four decimals, or else the second amount.
  EXPECT_EQ(FormatPLVal(false, false, C(1.2345), C(9)), "1.23");
  EXPECT_EQ(FormatPLVal(true, true, C(1.2345), C(9)), "1.2345");
  EXPECT_EQ(FormatPLVal(true, false, C(1.2345), C(9)), "9");
  // The second amount is shown only for kind 1 with the flag off; the other two combinations fall
  // back to the first.
  EXPECT_EQ(FormatPLVal2(1, false, C(1234), C(5.5)), "5.5");
  EXPECT_EQ(FormatPLVal2(1, true, C(1234), C(5.5)), "1,234");
  EXPECT_EQ(FormatPLVal2(0, false, C(1234), C(5.5)), "1,234");

  EXPECT_EQ(FormatSigned(",0.00", C(1234.5)), "+1,234.50");
  EXPECT_EQ(FormatSigned(",0.00", C(-5)), "-5.00");
  EXPECT_EQ(FormatSigned(",0.00", C(0)), "±0.00");
  EXPECT_EQ(FormatKUsd(C(1234.5)), "1,234.5 千＄");
  EXPECT_EQ(GetPermilMark(1), "%%");
  EXPECT_EQ(GetPermilMark(0), "‰");
  EXPECT_EQ(FormatPermil(true, C(12.3)), "+12.30 ‰");
  // Without the plus sign a space takes its place, so the text keeps its width; zero gets the
  // space as well.
  EXPECT_EQ(FormatPermil(false, C(12.3)), " 12.30 ‰");
  EXPECT_EQ(FormatPermil(true, C(-1.5)), "-1.50 ‰");
  EXPECT_EQ(FormatPermil(false, C(0)), " 0.00 ‰");
}

TEST(ValueFormats, BarKindNames) {
  struct Row {
    TChartStyle Style;
    const char* Long;
    const char* Short;
  };
  const Row rows[] = {{chtNone, "----", "--"}, {chtFun, "分足", "分"}, {chtDay, "日足", "日"},
                      {chtWeek, "週足", "週"}, {chtMon, "月足", "月"}, {chtYear, "年足", "年"}};
  for (const Row& r : rows) {
    EXPECT_EQ(GetStyleNam(r.Style, false), QString::fromUtf8(r.Long));
    EXPECT_EQ(GetStyleNam(r.Style, true), QString::fromUtf8(r.Short));
    EXPECT_EQ(GetStyleByNam(QString::fromUtf8(r.Long)), r.Style);
  }
  EXPECT_EQ(GetStyleNam(static_cast<TChartStyle>(9), false), "");
  // The name is searched for the kind's character, so extra text after it does no harm.
  EXPECT_EQ(GetStyleByNam("週足シフト"), chtWeek);
  EXPECT_EQ(GetStyleByNam("月日"), chtDay);  // tested in the order 分 日 週 月 年
  EXPECT_EQ(GetStyleByNam("chart"), chtNone);
}

TEST(ValueFormats, BarDates) {
  const TDateTime wed = EncodeDate(2024, 3, 6);
  const TDateTime sat = EncodeDate(2024, 3, 9);
  const TDateTime minute = EncodeDateTime(2024, 3, 6, 9, 5, 0);
  struct Row {
    TChartStyle Style;
    bool Short;
    TDateTime Date;
    const char* Text;
  };
  // A week bar ends on its Friday: Wednesday 3/6 gives 3/8. For Saturday 3/9 and Sunday 3/10 that
  // Friday is already past, so the range ends on the bar's own day. The short form shows only the
  // Friday, and date 0 gives an empty text.
  const Row rows[] = {
      {chtFun, true, minute, "09:05"},
      {chtFun, false, minute, "24/3/6 09:05"},
      {chtDay, true, wed, "24/03/06"},
      {chtDay, false, wed, "24/3/6 (水)"},
      {chtWeek, true, wed, "24/03/08"},
      {chtWeek, false, wed, "24/3/6～3/8"},
      {chtWeek, false, sat, "24/3/9～3/9"},  // the Friday lies before a Saturday bar
      {chtWeek, false, EncodeDate(2024, 3, 10), "24/3/10～3/10"},
      {chtWeek, false, EncodeDate(2024, 3, 4), "24/3/4～3/8"},
      {chtWeek, true, EncodeDate(2023, 12, 27), "23/12/29"},
      {chtMon, true, wed, "2024/03"},
      {chtMon, false, wed, "2024 年 3 月"},
      {chtYear, true, wed, "2024 年"},
      {chtYear, false, wed, "2024 年"},
      {chtNone, false, wed, ""},
      {chtDay, false, 0, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatBarDate(r.Style, r.Short, r.Date), QString::fromUtf8(r.Text)) << r.Text;
}
