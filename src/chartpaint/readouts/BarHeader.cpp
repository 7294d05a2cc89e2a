// The bar read-out header: the four forms of the price text by width, the
// change in the sign colour, the permitted price range and the high-low box.

#include "chartpaint/readouts/BarHeader.h"

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/PriceRules.h"

THeaderText BuildHeaderText(const QString& AOpen, const QString& AHigh, const QString& ALow, const QString& AClose,
                            bool AHasChange, const QString& AAmount, const QString& ARate,
                            const std::function<bool(const QString&)>& AFits) {
  THeaderText t;
  const QString change = AHasChange ? QStringLiteral("[%1] %2").arg(AAmount, ARate) : QString();
  // Forms 0 and 1: the unit "値" with a full-width blank after each value,
  // then no unit with an ordinary blank.
  for (int form = 0; form <= 1; ++form) {
    const QString unit = form == 0 ? QStringLiteral("値") : QString();
    const QString sep = form == 0 ? QStringLiteral("　") : QStringLiteral(" ");
    t = {form,
         QStringLiteral("[始%1] %2%3[高%1] %4%3[安%1] %5%3[終%1] %6%3").arg(unit, AOpen, sep, AHigh, ALow, AClose),
         change};
    if (AFits(t.Main + t.Change)) return t;
  }
  t = {2, QStringLiteral("[始]%1 [高]%2 [安]%3 [終]%4").arg(AOpen, AHigh, ALow, AClose), {}};
  if (AFits(t.Main)) return t;
  return {3, QStringLiteral("%1/ %2/ %3/ %4").arg(AOpen, AHigh, ALow, AClose), {}};
}

void DrawBarHeader(TChartPainting& P) {
  TChartA& C = P.C;
  TChartCanvas& c = P.Canvas();
  const TData& bar = P.CurBar;
  const Currency prev = P.PrevCurBar.Ed;
  const auto price = [&P](Currency v) {
    QString s;
    P.PriceToStr(0, false, s, v);
    return s;
  };
  const bool hasChange = bar.Ed > Currency() && prev > Currency();
  QString amount, rate;
  if (hasChange) {
    P.GetAmountText(false, amount, bar.Ed, prev);
    P.GetRateText(false, rate, bar.Ed, prev);
  }
  const TChartAxis* bottom = C.BottomAxis();
  const int axisLen = bottom->IAxisSize();
  const THeaderText t = BuildHeaderText(price(bar.St), price(bar.Hi), price(bar.Lo), price(bar.Ed), hasChange, amount,
                                        rate, [&c, axisLen](const QString& s) { return c.TextWidth(s) <= axisLen; });

  // The painting is flat: no 3D depth above the chart rectangle.
  const int y = C.ChartRect().top() - P.GetTextH() - 1;
  c.Brush.Color = C.Color;
  c.Font.Color = clBlack;
  const int mainW = c.TextWidth(t.Main);
  const int x0 = bottom->IStartPos() + (axisLen - (mainW + c.TextWidth(t.Change))) / 2;
  P.TextOut(x0, y, t.Main);
  if (!t.Change.isEmpty()) {
    P.SetSignColor(bar.Ed - prev);
    P.TextOut(x0 + mainW, y, t.Change);
    c.Font.Color = clBlack;
  }

  // The day's permitted range, for intraday and daily bars of Japanese
  // stocks and futures.
  const bool ranged =
      prev > Currency() && (C.Style == chtFun || C.Style == chtDay) && (C.SijoKbn == 1 || IsSakimonoCd(C.Code, false));
  if (ranged) {
    const Currency w(GetNehabaSeigen(prev));
    QString fmt;
    P.GetPriceFmt(0, fmt);
    const QString text =
        QStringLiteral("[値幅] %1～%2").arg(FormatCurr(fmt + QStringLiteral(";1;1"), prev - w), price(prev + w));
    const TChartAxis* bandAxis = C.FHBarSrKaDk ? C.FHBarSrKaDk->GetHorizAxis() : nullptr;
    const int x = bandAxis ? bandAxis->IEndPos() + 20 : C.ChartRect().left() + 2;
    if (x + c.TextWidth(text) < x0) P.TextOut(x, y, text);
  }

  // The high-low box at the right of wide charts: the caption, then the
  // ranges when they fit in 200 pixels.
  if (C.IsWide()) {
    const QRect r = C.ChartRect();
    const int x = r.left() + r.width() - (IsHkCd(C.Code) ? 17 : 29);
    const QString caption = QStringLiteral("高安");
    const QString text = FormatCurr(QStringLiteral(",0.####"), bar.Hi - bar.Lo) + QStringLiteral("　[終始] ") +
                         FormatCurr(QStringLiteral(",0.####"), bar.Ed - bar.St);
    P.TextOut(x, y, QStringLiteral("[%1]").arg(caption));
    const int capW = c.TextWidth(caption);
    // The value 0 of the narrow form gives an empty text.
    const QString shown = capW + c.TextWidth(text) + 12 > 200 ? QString() : text;
    P.TextOut(x + capW + 12, y, shown);
    c.Font.Color = clBlack;
  }
}
