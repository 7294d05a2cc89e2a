/*
 * Turns a column's value into the look of its cell: text, colour, alignment, arrow and a plain
 * text. FormatColumnCell finds the row of the column kind, FormatColumnCellOfRow decides whether a
 * zero is drawn, and Choose picks pattern and colour and may rescale the value. Only afterwards is
 * the text formatted, so both texts use the rescaled value. The two arrow functions at the end
 * work apart from this, turning a value and a threshold into an image number.
 */
#include "app/columns/ColumnCellFormat.h"

#include <QStringList>
#include <algorithm>
#include <exception>

#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/masters/CdColumns.h"

namespace {

// The sections serve positive, negative and zero values in that order, so 12.5 gives +12.50 %.
const QString SignedPct = QStringLiteral("+,0.00 %;-,0.00 %;0.00 %");
const QString Pct = QStringLiteral(",0.00 %");
const QString NoValue = QStringLiteral("-----");

bool In(int k, int a, int b) { return k >= a && k <= b; }

// Red when the value reaches Red, blue when it reaches Blue (either
// direction as the two tests say); an exact zero stays black first when
// ZeroBlack.
struct TColorRule {
  enum TTest { Ge, Le, Gt, Lt };
  TTest RedTest;
  double Red;
  TTest BlueTest;
  double Blue;
  // Must be false where zero lies inside a coloured range, as with a rule that is red at 20 or
  // less; otherwise 0 would come out black.
  bool ZeroBlack = true;
};

bool Test(double v, TColorRule::TTest t, double x) {
  switch (t) {
    case TColorRule::Ge:
      return v >= x;
    case TColorRule::Le:
      return v <= x;
    case TColorRule::Gt:
      return v > x;
    case TColorRule::Lt:
      return v < x;
  }
  return false;
}

// Red is tested before blue, so it wins should both tests hold. Bounds count as reached with Ge
// and Le, but not with Gt and Lt.
TColor ColorBy(Currency value, const TColorRule& r) {
  const double v = double(value);
  if (r.ZeroBlack && value == Currency()) return clBlack;
  if (Test(v, r.RedTest, r.Red)) return clRed;
  if (Test(v, r.BlueTest, r.Blue)) return clBlue;
  return clBlack;
}

const TColorRule Change10{TColorRule::Ge, 10, TColorRule::Le, -10};
const TColorRule Slope01{TColorRule::Ge, 0.1, TColorRule::Le, -0.1};
// Low values are red and high ones blue, the reverse of the change rules: 20 is red, 50 black, 80
// blue.
const TColorRule Oscillator{TColorRule::Le, 20, TColorRule::Ge, 80, false};

TColor UpDn(Currency v, bool redUp) { return GetUpDnColor(int(double(v)), redUp); }

// An unexpected kind is reported once until another one turns up.
void ReportOddKind(int kind) {
  // Kept between calls because painting repeats the same cell often. Two odd kinds that take turns
  // are reported at each change.
  static int last = -1;
  if (kind == last) return;
  last = kind;
  ReportError(nullptr, QStringLiteral("ErrorNo: %1").arg(kind), QStringLiteral("VTreeAfterItemPaint"));
}

// A number outside the pattern table is shown as digits, which also keeps the lookup within its
// bounds.
QString CandleName(TCellFormat format, int v) {
  switch (format) {
    case TCellFormat::Candle1:
      return v >= 0 && v < int(Candle1Patterns.size()) ? Candle1Patterns[size_t(v)].toString() : QString::number(v);
    case TCellFormat::Candle2:
      return v >= 0 && v < int(Candle2Patterns.size()) ? Candle2Patterns[size_t(v)].toString() : QString::number(v);
    default:
      return v >= 0 && v < int(Candle3Patterns.size()) ? Candle3Patterns[size_t(v)].toString() : QString::number(v);
  }
}

TColor CandleColor(TCellFormat format, int v) {
  switch (format) {
    case TCellFormat::Candle1:
      return In(v, 1, 11) ? clRed : In(v, 16, 26) ? clBlue : clBlack;
    case TCellFormat::Candle2:
      return In(v, 1, 7) ? clRed : In(v, 10, 21) ? clBlue : clBlack;
    default:
      return In(v, 1, 3) ? clRed : In(v, 12, 15) ? clBlue : clBlack;
  }
}

// The cell state while a look is built.
struct TCellState {
  // Has two roles: a number format while Numeric is true, the finished cell text once it is false.
  QString Pattern;
  bool Numeric = true;
  // PlainInt and PlainTwo make the plain text from the value itself, with no or two decimals,
  // instead of stripping units from the shown text. They are needed where the text holds words.
  // PlainInt is looked at first, and neither matters when UnitsOut is set.
  bool PlainInt = false;
  bool PlainTwo = false;
  TCellLook Look;
};

// Works through side effects: value is changed in place and c collects the rest. Where a case both
// rescales and colours, the order of the two steps decides which figure the colour limits apply
// to.
void Choose(TCellFormat format, int kind, int sub, Currency& value, const TCellEnv& env, TCellState& c) {
  using K = TCellFormat;
  TCellLook& look = c.Look;
  auto text = [&](const QString& t) {
    c.Pattern = t;
    c.Numeric = false;
  };
  auto centredInt = [&] {
    look.Align = TCellAlign::Center;
    c.PlainInt = true;
  };
  // Taken before any rescaling, with the fraction cut off; the lookups of names, signals and
  // trends below use it.
  const int iv = int(double(value));
  switch (format) {
    case K::Basic:
      switch (sub) {
        case 0:
          c.Pattern = env.PriceFormat;
          break;
        case 1:
        case 7:
          c.Pattern = QStringLiteral(",0.00 倍");
          break;
        case 2:
          c.Pattern = QStringLiteral(",0");
          // The shown figure is in millions: 2,500,000,000 appears as 2,500.
          value = value / 1000000;
          break;
        case 3:
          c.Pattern = QStringLiteral(",0");
          value = value / 1000;
          break;
        case 4:
          c.Pattern = Pct;
          break;
        case 5:
          c.Pattern = QStringLiteral(",0.00");
          break;
        case 6:
        case 8:
          if (value != Currency())
            c.Pattern = sub == 6 ? QStringLiteral(",0.00 倍") : Pct;
          else
            text(NoValue);
          break;
        case 10:
          c.Pattern = QStringLiteral(",0 株");
          break;
        case 11: {
          QString kesn = env.KesnText;
          // The text goes into a quoted part of the pattern, which a quote mark of its own would
          // end early. With 31日 and the value 3 the pattern is 0/"31" and the cell reads 3/31,
          // while the plain text is just 3.
          kesn.remove(u'日').remove(u'"');
          c.Pattern = QStringLiteral("0/\"%1\"").arg(kesn);
          centredInt();
          break;
        }
        case 12:
          text(env.SijoText);
          look.Align = TCellAlign::Center;
          break;
        case 13:
        case 14:
          // Values up to and including 18264 are not treated as a date and show dashes.
          text(double(value) > 18264 ? DateToQDate(double(value)).toString(QStringLiteral("yyyy/MM/dd")) : NoValue);
          look.Align = TCellAlign::Center;
          break;
        default:
          c.Pattern = QStringLiteral(",0");
          break;
      }
      return;
    case K::ChangeArrow:
      c.Pattern = SignedPct;
      look.Color = ColorBy(value, Change10);
      look.Arrow = true;
      return;
    case K::Volume:
      // The daily volume is in shares, the weekly and monthly in thousands.
      c.Pattern = QStringLiteral(",0");
      if (env.FieldName != CdFieldName(TCdField::Dk, 0)) value = value / 1000;
      return;
    case K::VolumeChange:
      look.Color = ColorBy(value, Change10);
      c.Pattern = SignedPct;
      // Very large changes are shown in thousands of percent, so 1,234,000 becomes +1,234 千%. The
      // colour was settled above on the unscaled value.
      if (In(sub, 6, 8) && value >= Currency(1000000)) {
        value = value / 1000;
        c.Pattern = QStringLiteral("+,0 千%");
      }
      look.Arrow = sub == 0 || sub == 1;
      return;
    case K::Sigma:
      c.Pattern = QStringLiteral("+,0.00 σ;-,0.00 σ;0.00 σ");
      look.Color = ColorBy(value, {TColorRule::Le, -2, TColorRule::Ge, 2});
      return;
    case K::SlopePermil:
      c.Pattern = QStringLiteral("+,0.00 ‰;-,0.00 ‰;0.00 ‰");
      look.Color = ColorBy(value, Slope01);
      return;
    case K::Percent:
      c.Pattern = Pct;
      return;
    case K::Oscillator:
      c.Pattern = Pct;
      look.Color = ColorBy(value, Oscillator);
      return;
    case K::PeriodPosition:
    case K::PeriodMove:
      c.Pattern = QStringLiteral(",0.00 %;…;,0.00 %");
      look.Color = format == K::PeriodPosition ? ColorBy(value, Oscillator)
                                               : ColorBy(value, {TColorRule::Ge, 75, TColorRule::Le, 25, false});
      return;
    case K::WilliamsR:
      c.Pattern = Pct;
      look.Color = ColorBy(value, {TColorRule::Le, -80, TColorRule::Ge, -20, false});
      return;
    case K::TradeValue:
      // The value is multiplied up first and the limit applies to the result: a stored 1,000,000
      // becomes 1,000,000,000, from where the thousands separators are dropped to save width.
      value = value * 1000;
      c.Pattern = value >= Currency(1000000000) ? QStringLiteral("0") : QStringLiteral(",0");
      return;
    case K::Permil:
      c.Pattern = QStringLiteral(",0.00 ‰");
      return;
    case K::Watch:
      c.Pattern = GetSignalNam(iv);
      look.Color = GetSignalColor(iv);
      look.Align = TCellAlign::Left;
      c.PlainInt = true;
      return;
    case K::Oscillator80:
      c.Pattern = Pct;
      look.Color = ColorBy(value, {TColorRule::Le, -80, TColorRule::Ge, 80});
      return;
    case K::Gaps:
    case K::Runs:
      // The words carry the sign: 3 reads 上昇 3 空 and -2 reads 下降 2 空, while zero leaves only a
      // blank.
      c.Pattern = format == K::Gaps ? QStringLiteral("上昇 0 空;下降 0 空; ") : QStringLiteral("陽線 0 本;陰線 0 本; ");
      look.Color = UpDn(value, true);
      centredInt();
      return;
    case K::Shadows:
      c.Pattern = QStringLiteral("上髭 ,0.00 %;下髭 ,0.00 %; ");
      look.Color = UpDn(value, false);
      look.Align = TCellAlign::Left;
      c.PlainTwo = true;
      return;
    case K::Gann: {
      QString arrow;
      // The clamp keeps the chart style between 2 and 4 whatever sub index arrives; a sub index of
      // 5 is handled like 2.
      GetTrendArrow(iv, TChartStyle(std::clamp(sub, 0, 2) + 2), env.IndicatorMode, arrow);
      text(arrow);
      look.Align = TCellAlign::Left;
      return;
    }
    case K::NrTriangle:
      c.Pattern = QStringLiteral("0;; ");
      centredInt();
      return;
    case K::ChangeSlope:
    case K::ChangeSlopeTight:
    case K::ChangeSlopePermil:
      c.Pattern = format == K::ChangeSlopeTight    ? QStringLiteral("+0.00‰;-0.00‰;0.00‰")
                  : format == K::ChangeSlopePermil ? QString(SignedPct).replace(u'%', QStringLiteral("‰"))
                                                   : SignedPct;
      look.Color = ColorBy(value, Slope01);
      look.Arrow = true;
      return;
    case K::TrendSign:
      c.Pattern = GetTrendFmt(iv, 0);
      look.Color = UpDn(value, true);
      centredInt();
      return;
    case K::FigurePattern: {
      // GetPatternFmt works on this copy, and its content becomes the value to print. The colour
      // is taken from the original value, so the assignment back must stay after it.
      int count = iv;
      c.Pattern = GetPatternFmt(count);
      look.Color = UpDn(value, true);
      value = count;
      centredInt();
      return;
    }
    case K::NewHighLow:
      c.Pattern = GetNewHLFmt(iv);
      look.Color = UpDn(value, true);
      centredInt();
      return;
    case K::Candle1:
    case K::Candle2:
    case K::Candle3:
      text(CandleName(format, iv));
      look.Color = CandleColor(format, iv);
      look.Align = TCellAlign::Left;
      // The cell shows the pattern's name, the plain text its number.
      c.PlainInt = true;
      return;
    case K::Times:
      c.Pattern = QStringLiteral(",0.00 倍");
      return;
    case K::PriceShape: {
      QString name;
      GetLMHNam(iv, false, false, name);
      text(name);
      look.Color = GetLMHColor(iv);
      look.Align = TCellAlign::Left;
      c.PlainInt = true;
      return;
    }
    case K::PriceDiff:
      c.Pattern = QStringLiteral("%1 %2").arg(env.PriceFormat, env.CurrencyMark);
      return;
    case K::TradeAverage:
      c.Pattern = value >= Currency(1000000000) ? QStringLiteral("0") : QStringLiteral(",0");
      return;
    case K::VolumeAverage:
      c.Pattern = QStringLiteral(",0");
      if (sub == 0) value = value * 1000;
      return;
    case K::AvCounter:
      c.Pattern = GetTrendFmt(iv, 1);
      look.Color = UpDn(value, true);
      c.PlainInt = true;
      return;
    case K::Cloud:
      // The colour must be chosen before 100 is taken off below: 125 is red and reads 雲上 25.0 %,
      // but judged as 25 it would be black. Values from 0 to 100 stay black, so 40 reads 雲中 40.0
      // %, and -12 is blue and reads 雲下 -12.0%.
      look.Color = ColorBy(value, {TColorRule::Gt, 100, TColorRule::Lt, 0, false});
      look.Align = TCellAlign::Left;
      if (value > Currency(100)) {
        c.Pattern = QStringLiteral("雲上 0.0 %");
        value = value - 100;
      } else if (value >= Currency()) {
        c.Pattern = QStringLiteral("雲中 0.0 %");
      } else {
        // Only negative values get here, so the first section can stay empty.
        c.Pattern = QStringLiteral(";雲下 -0.0%;雲下 0.0%");
      }
      return;
    case K::SharesOrPercent:
      c.Pattern = sub == 0 ? QStringLiteral(",0") : Pct;
      return;
    case K::Counter:
    case K::BarsSince:
      c.Pattern = GetTrendFmt(iv, format == K::Counter ? 2 : 3);
      look.Color = UpDn(value, true);
      c.PlainInt = true;
      return;
    case K::Price:
      c.Pattern = env.PriceFormat;
      return;
    case K::Correlation:
      c.Pattern = QStringLiteral("+0.00 ;-0.00 ;0.00 ");
      look.Color = ColorBy(value, {TColorRule::Ge, 0.8, TColorRule::Le, -0.8, false});
      return;
    case K::TimesOrNone:
      if (value > Currency())
        c.Pattern = QStringLiteral(",0.00 倍");
      else
        text(NoValue);
      return;
    case K::Beta:
      c.Pattern = QStringLiteral("+0.00 β;-0.00 β;0.00 β");
      look.Color = ColorBy(value, {TColorRule::Ge, 2, TColorRule::Le, -2, false});
      return;
    case K::TurnoverDays:
      // Decimals are dropped above 99: 12.5 reads 12.50 日(買) and 120 reads 120 日(買). Negative
      // values take the 売 section.
      c.Pattern = value > Currency(99) ? QStringLiteral("0 日(買);0 日(売);-----")
                                       : QStringLiteral("0.00 日(買);0.00 日(売);-----");
      return;
    case K::Unexpected:
      // After the report the cell is still drawn, as a signed percentage.
      ReportOddKind(kind);
      [[fallthrough]];
    case K::SignedChange:
    case K::Profit:
    case K::MomentumMa:
      c.Pattern = SignedPct;
      // Scaled before the colour is chosen, unlike the cloud case, so a stored 10000 counts as 10
      // and is red.
      if (format == K::MomentumMa) value = value / 1000;
      look.Color = ColorBy(value, Change10);
      // A profit rate of zero means no trade was simulated.
      if (format == K::Profit && value == Currency()) text(NoValue);
      return;
  }
}

}  // namespace

// The minus sign and the decimal point are kept, so -1,234.50 % becomes -1234.50.
QString RemoveUnitTexts(const QString& text) {
  static const char* const units[] = {"+", ",", "%", "‰", "σ", "倍", "株", "円", "HKD", "＄"};
  QString s = text;
  for (const char* u : units) s.remove(QString::fromUtf8(u), Qt::CaseInsensitive);
  return s.trimmed();
}

TCellLook FormatColumnCell(int kind, int subIndex, Currency value, const TCellEnv& env) {
  // Stands in for a kind without a table row. Its format leads to the report in Choose, and its
  // Shown setting lets a zero value get that far too.
  static const TColumnKindRow outside{
      "", CdComputed, "", 0, TCaptionMode::None, false, TCellFormat::Unexpected, TZeroCell::Shown};
  const TColumnKindRow* row = ColumnRow(kind);
  return FormatColumnCellOfRow(row ? *row : outside, kind, subIndex, value, env);
}

// Value is passed by copy, so the rescaling in Choose does not reach the caller. An exception is
// reported and gives a default look, so one bad cell does not stop the painting.
TCellLook FormatColumnCellOfRow(const TColumnKindRow& row, int kind, int subIndex, Currency value, const TCellEnv& env) {
  TCellState c;
  try {
    // A zero that is not to be shown returns before Drawn is set. With TradeShown it depends on
    // the day's volume: 0 is drawn if shares were traded and left out if the volume is 0.
    if (value == Currency() && row.Zero != TZeroCell::Shown &&
        !(row.Zero == TZeroCell::TradeShown && env.DayVolume > Currency()))
      return c.Look;
    Choose(row.Format, kind, subIndex, value, env, c);
    TCellLook& look = c.Look;
    // Must follow Choose, which sets the pattern and may have rescaled the value.
    look.Text = c.Numeric ? FormatCurr(c.Pattern, value) : c.Pattern;
    look.Drawn = true;
    if (env.UnitsOut)
      look.Plain = look.Text;
    else if (c.PlainInt)
      look.Plain = FormatCurr(QStringLiteral("0"), value);
    else if (c.PlainTwo)
      look.Plain = FormatCurr(QStringLiteral("0.00"), value);
    else
      look.Plain = RemoveUnitTexts(look.Text);
    return look;
  } catch (const std::exception& e) {
    ReportError(nullptr, QString::fromLocal8Bit(e.what()), QStringLiteral("TMainF.VTreeAfterItemPaint-ShowField"));
    return {};
  }
}

// Gives the size of move from which the strong arrow is used. For kinds other than 3 the limit
// doubles from sub index 2 on: 5 becomes 10 for kind 1, and 1 becomes 2 for the rest.
int TrendArrowThreshold(int kind, int subIndex) {
  if (kind == 1) return subIndex > 1 ? 10 : 5;
  if (kind == 3) return 100;
  return subIndex > 1 ? 2 : 1;
}

// Expects a threshold above 0, since the first test would otherwise catch zero as well. The limit
// itself counts as strong on both sides: with 5, the values 5, 4.9, 0, -4.9 and -5 give 11, 10, 9,
// 12 and 13.
int TrendArrowImage(Currency value, int threshold) {
  const Currency m(threshold);
  if (value >= m) return 11;
  if (value > Currency()) return 10;
  if (value == Currency()) return 9;
  if (value > -m) return 12;
  return 13;
}
