#pragma once
// What the bar diary shows of one bar of a chart, without a window: the
// caption, the date, the four prices, the buy and the sell line with their
// colours, and the bar's diary text; and where the window opens.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/DateTime.h"
#include "platform/chart/ChartTypes.h"

class TChartA;

struct TBarDiaryView {
  QString Caption;
  // The bar lies in the displayed range: only then are the fields below
  // filled; otherwise the window keeps its prices and trades as they were.
  bool InRange = false;
  QString Date, St, Hi, Lo, Ed;
  QString KaiL = QStringLiteral("買付"), KaiSu = QStringLiteral("__,___"), KaiTa = QStringLiteral("__,___");
  TColor KaiColor = clBlack;
  QString UriL = QStringLiteral("売却"), UriSu = QStringLiteral("__,___"), UriTa = QStringLiteral("__,___");
  TColor UriColor = clBlack;
  QString Text;
};

// The long date text of a bar kind: minute bars "m/d", daily and weekly
// "yy/m/d", monthly "yyyy/m", yearly "yyyy"; with ASession, a minute chart
// whose parameter set shows session names adds the session's name.
QString BarDiaryLongDate(const TChartA& C, TDateTime ADate, bool ASession);

TBarDiaryView MakeBarDiaryView(const TChartA& C, int ABar);

// Where the diary window of size ASize opens when it is made: its top-left
// at AAt (the indicator panel's current memo), moved left and up as far as
// it must to end inside the work area AWork. A window larger than the work
// area keeps its top-left corner on the work area, so its title stays
// reachable.
QPoint BarDiaryPosition(const QPoint& AAt, const QSize& ASize, const QRect& AWork);
