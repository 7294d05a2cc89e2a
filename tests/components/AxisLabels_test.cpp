#include <gtest/gtest.h>

#include <cmath>

#include "platform/chart/ChartAxis.h"
#include "widgetbase/KelvoLib.h"

// The library data module hands the chart axes the one number formatter, so
// axis labels follow the value patterns of the settings.
TEST(FormatAxisValue, PatternsOfTheSettings) {
  TKelvoLibF lib;
  struct {
    const char* Pattern;
    double Value;
    const char* Text;
  } cases[] = {
      {",0", 1234567.4, "1,234,567"},
      {",0.00 ", 1234.5, "1,234.50 "},
      {"0.0 % ", 12.25, "12.3 % "},  // halves away from zero
      {"0.0 % ", -12.25, "-12.3 % "},
      {"0 % ", 0.4, "0 % "},
      {"0 本 ", 7, "7 本 "},
      {"0.0 ‰ ", 3.14159, "3.1 ‰ "},
      {"#,##0.###", 1234.5, "1,234.5"},
      {"#,##0.###", 0, "0"},
      {"+,0.00 %;-,0.00 %;0.00 %", 2.5, "+2.50 %"},
      {"+,0.00 %;-,0.00 %;0.00 %", -2.5, "-2.50 %"},
      {"+,0.00 %;-,0.00 %;0.00 %", 0.001, "0.00 %"},  // rounds to zero: the zero section
      {"0.##;; ", 1.5, "1.5"},
      {"0.##;; ", -1.5, "-1.5"},  // empty negative section: the first with a sign
      {"0.##;; ", 0, " "},
      {"'x'0", 5, "x5"},
      {" ,0", 950, " 950"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatAxisValue(QString::fromUtf8(c.Pattern), c.Value), QString::fromUtf8(c.Text)) << c.Pattern;
  EXPECT_EQ(FormatAxisValue(QString(), 0.25), QStringLiteral("0.25"));
  EXPECT_EQ(FormatAxisValue(QStringLiteral("0"), std::nan("")), QString());
}
