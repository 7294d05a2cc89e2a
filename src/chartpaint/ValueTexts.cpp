// The texts every legend, read-out and axis of a chart shares: change rates,
// amounts and signed prices in the sign colours, comparison values and the
// ratio name, prices by the code's formats, the value formats of pane axes,
// the date texts of bars and parent bars, the SQ day, and the cursor step.

#include <cmath>

#include "chart/ChartAView.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/market/Sessions.h"

namespace {


}  // namespace

// Turns values and dates into display strings handed back through S, taking the format from a
// code, the chart style or a kind number. The three sign-coloured texts pass their value to
// SetSignColor before formatting, so the colour set belongs to the latest call. Prices go through
// GetPriceFmt for the chart's own code, while a comparison price uses that code's rules. The SQ
// test builds on the date calculation before it, and the cursor step moves the chart's CursorIdx.
void TChartPainting::GetRateText(bool AIsRate, QString& S, Currency AValue, Currency ABase) {
  S.clear();
  const Currency d = AIsRate ? AValue : AValue - ABase;
  // The base is a divisor only when a difference is wanted; a zero base then leaves S empty and
  // SetSignColor uncalled.
  if (!AIsRate && ABase == Currency()) return;
  SetSignColor(d);
  // Multiplying before dividing keeps rounding on the percent figure, not on a ratio a hundred
  // times smaller: 1020 against 1000 gives 20 * 100 / 1000 = 2, shown as "+2.00 %".
  const Currency v = AIsRate ? AValue : (AValue - ABase) * Currency(100) / ABase;
  S = FormatFloat(QStringLiteral("+,0.00 %;-,0.00 %;0.00 %"), v.ToDouble());
}

void TChartPainting::GetAmountText(bool AIsDiff, QString& S, Currency AValue, Currency ABase) {
  const Currency d = AIsDiff ? AValue : AValue - ABase;
  SetSignColor(d);
  QString fmt;
  if (d == Currency()) {
    fmt = QStringLiteral("±0");
  } else {
    GetPriceFmt(2, fmt);
    // A negative number brings its own minus sign, so just the plus has to be put into the format.
    if (d > Currency()) fmt.prepend(QLatin1Char('+'));
  }
  S = FormatFloat(fmt, d.ToDouble());
}

void TChartPainting::GetSignedPriceText(QString& S, Currency AValue) {
  SetSignColor(AValue);
  // With AZero false a zero comes out as an empty text.
  PriceToStr(0, false, S, AValue);
}

void TChartPainting::GetExCdText(int ABar, int ANo, QString& S) const {
  S.clear();
  const Currency v = C.GetExCdValue(ABar, ANo, -1);
  if (v <= Currency()) return;
  switch (C.GetParam().ExCdD) {
    case 1:
      S = FormatFloat(QStringLiteral("0.00 %"), v.ToDouble());
      break;
    case 2:
      S = FormatFloat(QStringLiteral("0.##;; "), v.ToDouble());
      break;
    // The comparison code's own price format applies here, not that of C.Code.
    case 0: {
      QString code;
      C.GetExCd(ANo, code);
      S = FormatPrice(code, 2, v);
      break;
    }
    default:
      break;
  }
}

void TChartPainting::GetRatioName(QString& S) const {
  QString name, exCode, exName;
  C.GetCodeName(name);
  C.GetExCd(1, exCode);
  C.GetExCdName(1, exName);
  S = QStringLiteral("%1%2倍率").arg(FirstChar(C.Code, name), FirstChar(exCode, exName));
}

bool TChartPainting::GetWeekSigName(int ABar, bool AFirst, QString& S) {
  S.clear();
  // SetWeekMarks comes last so that it runs only for a valid bar of a chart with a parent, and
  // before the bar's marks are read.
  if (!C.ChartParent || !C.InDataRange(ABar) || !C.SetWeekMarks()) return false;
  const TData& d = C.Datas[size_t(ABar)];
  const int sim = AFirst ? d.S().WeekBuyMark : d.S().WeekSellMark;
  if (sim <= smNon1 || sim >= SimItemCount) return false;
  TChtItem item = chiNone;
  C.ChartParent->GetSimItemName(TSimItem(sim), item, S, 0);
  return true;
}

void TChartPainting::GetPriceFmt(int AKind, QString& Fmt) const { Fmt = GetPriceFormat(C.Code, AKind); }

void TChartPainting::PriceToStr(int AKind, bool AZero, QString& S, Currency AValue) const {
  if (AValue == Currency()) {
    S = AZero ? QStringLiteral("0") : QString();
    return;
  }
  QString fmt;
  GetPriceFmt(AKind, fmt);
  S = FormatFloat(fmt, AValue.ToDouble());
}

// The format is set on the axis and then read back, so the call changes AAxis as well; a null axis
// or kind 99 changes nothing and gives an empty format.
void TChartPainting::SetAxisFormat(TChartAxis* AAxis, int AKind, QString& Fmt) const {
  Fmt.clear();
  if (!AAxis || AKind == 99) return;
  C.SetAxisFormat(AAxis, AKind);
  Fmt = AAxis->AxisValuesFormat;
}

int TChartPainting::GetAxisTextW(const TChartAxis* AAxis) { return C.GetAxisLabelW(AAxis); }

void TChartPainting::GetDateText(bool ALong, int AKind, QString& S, bool ASession, TDateTime ADate) const {
  QString fmt;
  switch (AKind) {
    case 1:
      fmt = ALong ? QStringLiteral("m/d") : QStringLiteral("hh:nn");
      break;
    case 2:
    case 3:
      fmt = ALong ? QStringLiteral("yy/m/d") : QStringLiteral("m/d");
      break;
    case 4:
      fmt = QStringLiteral("yyyy/m");
      break;
    case 5:
      fmt = QStringLiteral("yyyy");
      break;
    default:
      break;
  }
  S = fmt.isEmpty() ? QString() : FormatDateTime(fmt, ADate);
  if (ASession && C.IsFunStyle() && C.GetParam().PtCan3 == 1) {
    // The session is looked up at the shifted time, but the date in front of it stays that of
    // ADate.
    const TDateTime t = ShiftFunTime(C.Code, C.GetFunMinutes(), ADate);
    S = QStringLiteral("%1 %2").arg(S, GetSessionNam(GetSession(C.Code, t)));
  }
}

// The label is one period coarser than the bars: day bars get a week text, week bars a month text.
void TChartPainting::GetDateLabel(QString& S, TDateTime ADate1, TDateTime ADate2) const {
  S.clear();
  switch (C.Style) {
    case chtFun:
      if (C.GetParam().PtCan3 == 1)
        GetDateText(false, 2, S, true, ADate2);
      else
        S = FormatBarDate(chtDay, false, C.SijoKbn == 4 ? ADate1 : ADate2);
      break;
    case chtDay:
      S = FormatBarDate(chtWeek, false, ADate2);
      break;
    case chtWeek:
      S = FormatBarDate(chtMon, false, ADate2);
      break;
    case chtMon:
      S = FormatBarDate(chtYear, false, ADate2);
      break;
    default:
      break;
  }
}

// Second Friday of ADate's month. If the 1st is a Wednesday (4), toFriday is 2, so the first
// Friday is the 3rd and the result the 10th. Dates below 1 give 0.
TDateTime TChartPainting::GetSQDate(TDateTime ADate) {
  if (!(ADate >= 1)) return 0;
  int y = 0, m = 0, d = 0;
  DecodeDate(ADate, y, m, d);
  const TDateTime first = EncodeDate(y, m, 1);
  // DayOfWeek: 1 Sunday .. 7 Saturday; Friday is 6.
  const int toFriday = (6 - DayOfWeek(first) + 7) % 7;
  return first + toFriday + 7;
}

bool TChartPainting::IsSQBar(TDateTime ADate, TDateTime ANextDate) {
  const TDateTime sq = GetSQDate(ADate);
  if (sq == 0) return false;
  const double day = std::floor(ADate);
  // When the SQ day has no bar, the last bar before it takes the mark: bars on the 9th and 13th
  // with SQ on the 10th mark the 9th. The strict upper bound leaves an SQ day with its own bar to
  // that bar.
  return day == sq || (sq > day && sq < std::floor(ANextDate));
}

bool TChartPainting::StepCursor(bool AForward, int AIndex) {
  if (!C.HasData()) return false;
  // A valid AIndex becomes the starting point first, and stays the cursor position even if the
  // step then fails at the end of the data.
  if (C.InDataRange(AIndex)) C.CursorIdx = AIndex;
  const int next = C.CursorIdx + (AForward ? 1 : -1);
  if (C.InDataRange(next)) {
    C.SetCursorIdx(next);
    return true;
  }
  if (C.View()) C.View()->Beep();
  return false;
}
