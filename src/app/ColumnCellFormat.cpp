/*
 * Turns one numeric table cell into the text, colour, alignment and plain value it is shown with.
 * FormatColumnCell first drops zeros that stand for a missing value, then Choose picks a pattern
 * and colour by kind and sub index and may rescale the value, and only then is the text formatted.
 * The state passed between these steps says whether the pattern is still to be formatted and how
 * the plain text is made. Trend arrows are worked out apart from that, from a value and a
 * threshold. Kinds are bare numbers, so the tests on them in the helpers and in Choose have to
 * agree.
 */
#include "app/ColumnCellFormat.h"

#include <QStringList>
#include <algorithm>
#include <exception>

#include "components/Dates.h"
#include "components/ErrorReport.h"
#include "components/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {

const QString SignedPct = QStringLiteral("+,0.00 %;-,0.00 %;0.00 %");
// A leading comma asks for thousands separators. Where a pattern has three parts split by
// semicolons, they serve positive, negative and zero values in that order.
const QString Pct = QStringLiteral(",0.00 %");
const QString NoValue = QStringLiteral("-----");

bool In(int k, int a, int b) { return k >= a && k <= b; }

bool OneOf(int k, std::initializer_list<int> kinds) {
  for (int x : kinds)
    if (x == k) return true;
  return false;
}

// Red when the value reaches Red, blue when it reaches Blue (either
// direction as the two tests say); an exact zero stays black first when
// ZeroBlack.
struct TColorRule {
  enum TTest { Ge, Le, Gt, Lt };
  TTest RedTest;
  double Red;
  TTest BlueTest;
  double Blue;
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

// Red is tested before blue, so red wins if both tests hold; a value that meets neither is black.
TColor ColorBy(Currency value, const TColorRule& r) {
  const double v = double(value);
  if (r.ZeroBlack && value == Currency()) return clBlack;
  if (Test(v, r.RedTest, r.Red)) return clRed;
  if (Test(v, r.BlueTest, r.Blue)) return clBlue;
  return clBlack;
}

// Both limits are inclusive: 10 is red, 9.99 is black and -10 is blue.
const TColorRule Change10{TColorRule::Ge, 10, TColorRule::Le, -10};
const TColorRule Slope01{TColorRule::Ge, 0.1, TColorRule::Le, -0.1};
// Here low is red and high is blue, the reverse of the change rules. ZeroBlack is off, so a zero
// counts as low and turns red.
const TColorRule Oscillator{TColorRule::Le, 20, TColorRule::Ge, 80, false};

TColor UpDn(Currency v, bool redUp) { return GetUpDnColor(int(double(v)), redUp); }

// The kinds the last row of the pattern table expects.
bool ExpectedOtherKind(int k) {
  // Consulted just for kinds that fall through to the end of Choose. Some listed here, such as 74
  // and 150, have a branch of their own and never get that far.
  return In(k, 5, 9) || k == 56 || k == 57 || In(k, 70, 72) || k == 74 || k == 84 || k == 85 || k == 87 ||
         k == 94 || In(k, 96, 101) || In(k, 104, 135) || k == 137 || k == 139 || k == 142 || In(k, 150, 153) ||
         k == 156 || k == 157 || In(k, 162, 164) || In(k, 166, 178) || k == 184 || k == 185 || k == 191;
}

// An unexpected kind is reported once until another one turns up.
void ReportOddKind(int kind) {
  // Remembers one kind only: 300, 300, 301, 300 gives three reports. This keeps a repainted column
  // from reporting on every cell.
  static int last = -1;
  if (kind == last) return;
  last = kind;
  ReportError(nullptr, QStringLiteral("ErrorNo: %1").arg(kind), QStringLiteral("VTreeAfterItemPaint"));
}

// Kinds whose zero means the stock has no value: the cell stays empty.
bool ZeroHidden(int k) {
  return k == 21 || k == 23 || In(k, 28, 31) || k == 38 || k == 42 || k == 43 || In(k, 48, 54) || In(k, 61, 67) ||
         k == 73 || k == 81 || k == 82 || k == 93 || k == 103 || k == 165 || In(k, 173, 175) || k == 187 ||
         k == 188 || k == 191 || k == 197 || k == 200;
}

// Exceptions to ZeroHidden: for these kinds a zero is real once the stock has volume for the day,
// so FormatColumnCell still draws it.
bool ZeroShownWithTrade(int k) { return OneOf(k, {21, 23, 28, 103, 187, 188}); }

// The value indexes the pattern table of its kind; outside the table the bare number is shown
// instead of reading past the end.
QString CandleName(int kind, int v) {
  switch (kind) {
    case 64:
      return v >= 0 && v < int(Candle1Patterns.size()) ? Candle1Patterns[size_t(v)].toString() : QString::number(v);
    case 65:
      return v >= 0 && v < int(Candle2Patterns.size()) ? Candle2Patterns[size_t(v)].toString() : QString::number(v);
    default:
      return v >= 0 && v < int(Candle3Patterns.size()) ? Candle3Patterns[size_t(v)].toString() : QString::number(v);
  }
}

// The ranges are positions in the same tables CandleName reads, so reordering a table means
// changing them too. Positions between the ranges are black, such as 12 to 15 for kind 64.
TColor CandleColor(int kind, int v) {
  switch (kind) {
    case 64:
      return In(v, 1, 11) ? clRed : In(v, 16, 26) ? clBlue : clBlack;
    case 65:
      return In(v, 1, 7) ? clRed : In(v, 10, 21) ? clBlue : clBlack;
    default:
      return In(v, 1, 3) ? clRed : In(v, 12, 15) ? clBlue : clBlack;
  }
}

// The cell state while a look is built.
struct TCellState {
  // A number pattern for FormatCurr while Numeric is true, otherwise the finished text.
  QString Pattern;
  bool Numeric = true;
  // Makes the plain text the bare whole number, even where the cell shows a name; it is tested
  // before PlainTwo.
  bool PlainInt = false;
  bool PlainTwo = false;
  TCellLook Look;
};

// Works as a chain of early returns, so the first matching branch decides. The value is a
// reference: a branch that divides or multiplies it changes the number the caller formats
// afterwards.
void Choose(int kind, int sub, Currency& value, const TCellEnv& env, TCellState& c) {
  TCellLook& look = c.Look;
  // Marks the text as finished, so that digits, quotes or semicolons in it are not read as pattern
  // characters.
  auto text = [&](const QString& t) {
    c.Pattern = t;
    c.Numeric = false;
  };
  auto centredInt = [&] {
    look.Align = TCellAlign::Center;
    c.PlainInt = true;
  };
  // Taken before any rescaling and cut toward zero; the branches that look up names and formats
  // use this whole number.
  const int iv = int(double(value));
  if (kind == 0) {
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
        // The quotes are removed because the text is put inside a quoted literal, which keeps its
        // digits from being read as placeholders. With "20日" and a value of 3 the cell reads 3/20.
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
        // Day numbers up to and including 18264 count as no date and show dashes.
        text(double(value) > 18264 ? DateToQDate(double(value)).toString(QStringLiteral("yyyy/MM/dd")) : NoValue);
        look.Align = TCellAlign::Center;
        break;
      default:
        c.Pattern = QStringLiteral(",0");
        break;
    }
    return;
  }
  if (kind == 1 || kind == 86) {
    c.Pattern = SignedPct;
    look.Color = ColorBy(value, Change10);
    look.Arrow = true;
    return;
  }
  if (kind == 2) {
    c.Pattern = QStringLiteral(",0");
    if (env.FieldName != u"DkD") value = value / 1000;
    return;
  }
  if (kind == 3) {
    // The colour is chosen before the value is scaled down, so the limit of 10 applies to the real
    // percentage.
    look.Color = ColorBy(value, Change10);
    c.Pattern = SignedPct;
    // Huge percentages are shown in thousands: 2,500,000 becomes "+2,500 千%". One part is enough
    // in this pattern, as the value is positive here.
    if (In(sub, 6, 8) && value >= Currency(1000000)) {
      value = value / 1000;
      c.Pattern = QStringLiteral("+,0 千%");
    }
    look.Arrow = sub == 0 || sub == 1;
    return;
  }
  if (OneOf(kind, {10, 12, 14})) {
    c.Pattern = QStringLiteral("+,0.00 σ;-,0.00 σ;0.00 σ");
    look.Color = ColorBy(value, {TColorRule::Le, -2, TColorRule::Ge, 2});
    return;
  }
  if (OneOf(kind, {11, 13, 58, 59, 60, 148, 154, 158})) {
    c.Pattern = QStringLiteral("+,0.00 ‰;-,0.00 ‰;0.00 ‰");
    look.Color = ColorBy(value, Slope01);
    return;
  }
  if (OneOf(kind, {15, 19, 27, 32, 33, 39, 40, 42, 44, 46, 79, 149, 150})) {
    c.Pattern = Pct;
    return;
  }
  if (In(kind, 16, 18) || kind == 21 || kind == 25 || In(kind, 34, 37) ||
      OneOf(kind, {47, 68, 78, 80, 102, 114})) {
    c.Pattern = Pct;
    look.Color = ColorBy(value, Oscillator);
    return;
  }
  if (kind == 22 || kind == 83) {
    // The middle part replaces any negative value with an ellipsis.
    c.Pattern = QStringLiteral(",0.00 %;…;,0.00 %");
    look.Color = kind == 22 ? ColorBy(value, Oscillator)
                            : ColorBy(value, {TColorRule::Ge, 75, TColorRule::Le, 25, false});
    return;
  }
  if (kind == 20) {
    c.Pattern = Pct;
    look.Color = ColorBy(value, {TColorRule::Le, -80, TColorRule::Ge, -20, false});
    return;
  }
  if (kind == 23) {
    // Scaled first, then compared: a stored 1,000,000 becomes 1,000,000,000 and loses its
    // separators.
    value = value * 1000;
    c.Pattern = value >= Currency(1000000000) ? QStringLiteral("0") : QStringLiteral(",0");
    return;
  }
  if (OneOf(kind, {24, 41, 160, 161})) {
    c.Pattern = QStringLiteral(",0.00 ‰");
    return;
  }
  if (kind == 26) {
    // Numeric stays true, so the name itself goes through FormatCurr as a pattern.
    c.Pattern = GetSignalNam(iv);
    look.Color = GetSignalColor(iv);
    look.Align = TCellAlign::Left;
    c.PlainInt = true;
    return;
  }
  if (OneOf(kind, {28, 69, 77, 144, 146})) {
    c.Pattern = Pct;
    look.Color = ColorBy(value, {TColorRule::Le, -80, TColorRule::Ge, 80});
    return;
  }
  if (kind == 29 || kind == 30) {
    c.Pattern = kind == 29 ? QStringLiteral("上昇 0 空;下降 0 空; ") : QStringLiteral("陽線 0 本;陰線 0 本; ");
    look.Color = UpDn(value, true);
    centredInt();
    return;
  }
  if (kind == 31) {
    c.Pattern = QStringLiteral("上髭 ,0.00 %;下髭 ,0.00 %; ");
    look.Color = UpDn(value, false);
    look.Align = TCellAlign::Left;
    c.PlainTwo = true;
    return;
  }
  if (kind == 38) {
    QString arrow;
    // The clamp keeps the chart style within 2 to 4 whatever sub index comes in.
    GetTrendArrow(iv, TChartStyle(std::clamp(sub, 0, 2) + 2), env.IndicatorMode, arrow);
    text(arrow);
    look.Align = TCellAlign::Left;
    return;
  }
  if (kind == 43) {
    c.Pattern = QStringLiteral("0;; ");
    centredInt();
    return;
  }
  if (OneOf(kind, {45, 74, 76, 96, 97, 98}) || In(kind, 104, 113) || In(kind, 115, 129) ||
      OneOf(kind, {131, 136, 138, 140, 143, 145, 147, 153, 155, 159, 172, 193})) {
    c.Pattern = SignedPct;
    if (OneOf(kind, {76, 121, 159})) c.Pattern = QStringLiteral("+0.00‰;-0.00‰;0.00‰");
    // Replaces on a copy, as SignedPct is shared by the other kinds.
    if (kind == 107) c.Pattern = QString(SignedPct).replace(u'%', QStringLiteral("‰"));
    look.Color = ColorBy(value, Slope01);
    look.Arrow = true;
    return;
  }
  if (In(kind, 48, 50) || OneOf(kind, {52, 54, 75})) {
    c.Pattern = GetTrendFmt(iv, 0);
    look.Color = UpDn(value, true);
    centredInt();
    return;
  }
  if (kind == 51 || kind == 53) {
    int count = iv;
    c.Pattern = GetPatternFmt(count);
    look.Color = UpDn(value, true);
    // The number shown is count as it stands after GetPatternFmt, so the colour is taken from the
    // incoming value first.
    value = count;
    centredInt();
    return;
  }
  if (kind == 55) {
    c.Pattern = Pct;
    return;
  }
  if (In(kind, 61, 63)) {
    c.Pattern = GetNewHLFmt(iv);
    look.Color = UpDn(value, true);
    centredInt();
    return;
  }
  if (In(kind, 64, 66)) {
    text(CandleName(kind, iv));
    look.Color = CandleColor(kind, iv);
    look.Align = TCellAlign::Left;
    c.PlainInt = true;
    return;
  }
  if (OneOf(kind, {88, 180, 194})) {
    c.Pattern = QStringLiteral(",0.00 倍");
    return;
  }
  if (In(kind, 89, 91) || kind == 182 || kind == 195) {
    c.Pattern = SignedPct;
    look.Color = ColorBy(value, Change10);
    look.Arrow = true;
    return;
  }
  if (kind == 93) {
    QString name;
    GetLMHNam(iv, false, false, name);
    text(name);
    look.Color = GetLMHColor(iv);
    look.Align = TCellAlign::Left;
    c.PlainInt = true;
    return;
  }
  if (kind == 95) {
    c.Pattern = QStringLiteral("%1 %2").arg(env.PriceFormat, env.CurrencyMark);
    return;
  }
  if (kind == 103) {
    c.Pattern = value >= Currency(1000000000) ? QStringLiteral("0") : QStringLiteral(",0");
    return;
  }
  if (kind == 130) {
    c.Pattern = QStringLiteral(",0");
    if (sub == 0) value = value * 1000;
    return;
  }
  if (In(kind, 132, 134)) {
    c.Pattern = GetTrendFmt(iv, 1);
    look.Color = UpDn(value, true);
    c.PlainInt = true;
    return;
  }
  if (kind == 141) {
    look.Color = ColorBy(value, {TColorRule::Gt, 100, TColorRule::Lt, 0, false});
    look.Align = TCellAlign::Left;
    // Above 100 only the excess is shown: 112.5 reads "雲上 12.5 %". Exactly 100 and exactly 0 still
    // belong to the middle case. The colour must be set before the subtraction.
    if (value > Currency(100)) {
      c.Pattern = QStringLiteral("雲上 0.0 %");
      value = value - 100;
    } else if (value >= Currency()) {
      c.Pattern = QStringLiteral("雲中 0.0 %");
    } else {
      c.Pattern = QStringLiteral(";雲下 -0.0%;雲下 0.0%");
    }
    return;
  }
  if (OneOf(kind, {170, 171, 181})) {
    c.Pattern = sub == 0 ? QStringLiteral(",0") : Pct;
    return;
  }
  if (In(kind, 173, 175) || kind == 200 || OneOf(kind, {183, 196, 198, 199})) {
    c.Pattern = GetTrendFmt(iv, In(kind, 173, 175) || kind == 200 ? 2 : 3);
    look.Color = UpDn(value, true);
    c.PlainInt = true;
    return;
  }
  if (OneOf(kind, {179, 190, 197})) {
    c.Pattern = env.PriceFormat;
    return;
  }
  if (kind == 186) {
    c.Pattern = QStringLiteral("+0.00 ;-0.00 ;0.00 ");
    look.Color = ColorBy(value, {TColorRule::Ge, 0.8, TColorRule::Le, -0.8, false});
    return;
  }
  if (kind == 187 || kind == 188) {
    if (value > Currency())
      c.Pattern = QStringLiteral(",0.00 倍");
    else
      text(NoValue);
    return;
  }
  if (kind == 189) {
    c.Pattern = QStringLiteral("+0.00 β;-0.00 β;0.00 β");
    look.Color = ColorBy(value, {TColorRule::Ge, 2, TColorRule::Le, -2, false});
    return;
  }
  if (kind == 191 || kind == 192) {
    // Above 99 the decimals are dropped; negative values keep two places whatever their size.
    c.Pattern = value > Currency(99) ? QStringLiteral("0 日(買);0 日(売);-----")
                                     : QStringLiteral("0.00 日(買);0.00 日(売);-----");
    return;
  }
  // Every other kind: a signed percentage.
  if (!ExpectedOtherKind(kind)) ReportOddKind(kind);
  c.Pattern = SignedPct;
  // Unlike kind 3, this is scaled before colouring, so 12,000 becomes 12 and is red.
  if (kind == 152) value = value / 1000;
  look.Color = ColorBy(value, Change10);
  if (value == Currency() && (In(kind, 5, 6) || kind == 164 || In(kind, 167, 169) || In(kind, 176, 178)))
    text(NoValue);
}

}  // namespace

// The minus sign is kept and the space before a unit is trimmed: "-1,234.50 %" becomes "-1234.50".
QString RemoveUnitTexts(const QString& text) {
  static const char* const units[] = {"+", ",", "%", "‰", "σ", "倍", "株", "円", "HKD", "＄"};
  QString s = text;
  for (const char* u : units) s.remove(QString::fromUtf8(u), Qt::CaseInsensitive);
  return s.trimmed();
}

// The value is a copy, so rescaling never reaches the caller. An exception anywhere in the
// formatting is reported and gives a default look, so one bad cell does not stop the painting.
TCellLook FormatColumnCell(int kind, int subIndex, Currency value, const TCellEnv& env) {
  TCellState c;
  try {
    // A zero of kind 21 leaves the cell empty without volume, but shows 0.00 % when DayVolume is
    // above zero.
    if (value == Currency() && ZeroHidden(kind) && !(ZeroShownWithTrade(kind) && env.DayVolume > Currency()))
      return c.Look;
    Choose(kind, subIndex, value, env, c);
    TCellLook& look = c.Look;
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

// Gives the size from which a move counts as strong in TrendArrowImage; sub indexes above 1 need
// twice as much, except for kind 3.
int TrendArrowThreshold(int kind, int subIndex) {
  if (kind == 1) return subIndex > 1 ? 10 : 5;
  if (kind == 3) return 100;
  return subIndex > 1 ? 2 : 1;
}

// Expects a threshold above zero. With 5, the values 5, 3, 0, -3 and -5 give images 11, 10, 9, 12
// and 13, so both limits count as strong.
int TrendArrowImage(Currency value, int threshold) {
  const Currency m(threshold);
  if (value >= m) return 11;
  if (value > Currency()) return 10;
  if (value == Currency()) return 9;
  if (value > -m) return 12;
  return 13;
}
