/*
 * Turns one bar of a chart into the finished texts and colours of the diary window, reading the
 * chart without changing it. MakeBarDiaryView picks the date form by the chart's style and leaves
 * styles other than chtFun to BarDiaryLongDate. BarDiaryPosition is plain geometry and needs no
 * chart.
 */
#include "chartwindow/BarDiary.h"

#include <algorithm>

#include "chart/ChartA.h"
#include "components/numbers/DateTexts.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/market/Sessions.h"

QString BarDiaryLongDate(const TChartA& C, TDateTime ADate, bool ASession) {
  QString fmt;
  switch (C.Style) {
    case chtFun:
      fmt = QStringLiteral("m/d");
      break;
    case chtDay:
    case chtWeek:
      fmt = QStringLiteral("yy/m/d");
      break;
    case chtMon:
      fmt = QStringLiteral("yyyy/m");
      break;
    case chtYear:
      fmt = QStringLiteral("yyyy");
      break;
    default:
      break;
  }
  QString s = fmt.isEmpty() ? QString() : FormatDateTime(fmt, ADate);
  if (ASession && C.IsFunStyle() && C.GetParam().PtCan3 == 1) {
    const TDateTime t = ShiftFunTime(C.Code, C.GetFunMinutes(), ADate);
    s = QStringLiteral("%1 %2").arg(s, GetSessionNam(GetSession(C.Code, t)));
  }
  return s;
}

TBarDiaryView MakeBarDiaryView(const TChartA& C, int ABar) {
  TBarDiaryView v;
  QString name;
  C.GetCodeName(name);
  v.Caption = QStringLiteral("%1　「%2誌」...単独一頁").arg(name, GetStyleNam(C.Style, true));
  // The caption is filled before this, so a bar out of range has one too. The displayed range can
  // reach past the newest bar, hence the second test before Datas is indexed.
  if (!C.InDspRange(ABar) || ABar >= int(C.Datas.size())) return v;
  v.InRange = true;
  const TData& b = C.Datas[size_t(ABar)];
  switch (C.Style) {
    case chtFun:
      v.Date = FormatDateTime(QStringLiteral("yy/m/d　hh:nn"), b.Dt);
      break;
    case chtDay:
      v.Date = QStringLiteral("%1　(%2)").arg(BarDiaryLongDate(C, b.Dt, false), WeekDayStr(b.Dt));
      break;
    default:
      v.Date = BarDiaryLongDate(C, b.Dt, false);
      break;
  }
  C.PriceToStr(0, false, b.St, v.St);
  C.PriceToStr(0, false, b.Hi, v.Hi);
  C.PriceToStr(0, false, b.Lo, v.Lo);
  C.PriceToStr(0, false, b.Ed, v.Ed);
  const auto lines = TChartA::BarTradeLines(b);
  // An empty mark means no trade line on that side; the placeholders set in TBarDiaryView then
  // stay.
  if (!lines[0].Mark.isEmpty()) {
    v.KaiL = lines[0].Mark;
    v.KaiColor = lines[0].Color;
    v.KaiSu = FormatFloat(QStringLiteral(",0"), lines[0].Qty);
    C.PriceToStr(0, false, lines[0].Price, v.KaiTa);
  }
  if (!lines[1].Mark.isEmpty()) {
    v.UriL = lines[1].Mark;
    v.UriColor = lines[1].Color;
    v.UriSu = FormatFloat(QStringLiteral(",0"), lines[1].Qty);
    C.PriceToStr(0, false, lines[1].Price, v.UriTa);
  }
  v.Text = b.Txt;
  return v;
}

QPoint BarDiaryPosition(const QPoint& AAt, const QSize& ASize, const QRect& AWork) {
  // right() is the last pixel inside, hence the + 1: in a work area of 0 to 1919 a window 480 wide
  // starts at 1440 at most. A width of 2000 gives -80, and the outer max puts it back at 0.
  const int x = std::max(AWork.left(), std::min(AAt.x(), AWork.right() + 1 - ASize.width()));
  const int y = std::max(AWork.top(), std::min(AAt.y(), AWork.bottom() + 1 - ASize.height()));
  return {x, y};
}
