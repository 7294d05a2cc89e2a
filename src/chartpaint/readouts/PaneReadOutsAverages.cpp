// The read-out blocks at the head of the lower-pane sequence: the moon age
// at the foot of the price pane, the Ichimoku deviation rows and state
// title, the ratio pane of two codes, the slope and deviation panes of the
// three moving averages, the price-minus-average pane, the average-order
// position and the deviation pane of averages A, B and C.

#include <algorithm>
#include <cstdlib>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "chartpaint/readouts/PaneReadOuts.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/MoonCalendar.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// One moving average's panes and values (k = 1..3).
struct TAveragePanes {
  // The pointers to members let one loop body serve all three averages: C.*a.Slope reads as
  // C.*(a.Slope), because the dot binds tighter than .* does. The series they select is null while
  // its pane is not shown.
  TChartSeries* TChartSeriesFields::*Slope;
  TChartSeries* TChartSeriesFields::*Deviation;
  TChartSeries* TChartSeriesFields::*Distance;
  Currency TDataIdx::*Value;
  Currency TDataIdx::*SlopeValue;
  Currency TDataIdx::*DevValue;
  // Indices into SimRuns for the trade rows, one for the slope pane and one for the deviation
  // pane.
  TSimItem SlopeRun, DevRun;
};
// Entry k - 1 belongs to average k. The loops pass the same k to GetAvName, so reordering the
// entries would put one average's name on another's values.
constexpr TAveragePanes AveragePanes[] = {
    {&TChartSeriesFields::FLineSrAv1S, &TChartSeriesFields::FLineSrAv1B, &TChartSeriesFields::FLineSrAv1Dn,
     &TDataIdx::Av1, &TDataIdx::Av1S, &TDataIdx::Av1B, smAv1Sk, smAv1k},
    {&TChartSeriesFields::FLineSrAv2S, &TChartSeriesFields::FLineSrAv2B, &TChartSeriesFields::FLineSrAv2Dn,
     &TDataIdx::Av2, &TDataIdx::Av2S, &TDataIdx::Av2B, smAv2Sk, smAv2k},
    {&TChartSeriesFields::FLineSrAv3S, &TChartSeriesFields::FLineSrAv3B, &TChartSeriesFields::FLineSrAv3Dn,
     &TDataIdx::Av3, &TDataIdx::Av3S, &TDataIdx::Av3B, smAv3Sk, smAv3k},
};

}  // namespace

// Characters other than T and F count as zero, so the result lies between -3 and 3: a state
// starting TTF gives 2 - 1 = 1. The last two characters are not counted.
QString IchiStateCount(const QString& AState) {
  if (AState.size() != 5) return {};
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    if (AState.at(i) == QLatin1Char('T')) ++n;
    if (AState.at(i) == QLatin1Char('F')) --n;
  }
  return QStringLiteral("%1 役").arg(n);
}

// Each block sets RowPos to its own negative anchor before its first row, and the rows then move
// it on, so no block depends on where the one before ended. ShapePanes and DistancePane are called
// from the middle to keep the fixed pane order.
void TPaneReadOuts::HeadPanes() {
  const TChartParam& p = Prm();
  // The moon age at the foot of the price pane, while the legend has not
  // reached it (the row cursor stays where it is).
  if (C.IsItem(chiMoon) && C.Style == chtDay) {
    QRect main;
    C.GetMainRect(main);
    // One text row up from the bottom edge of the main rectangle, with a pixel to spare. This is a
    // pixel position, unlike the negative row anchors used below.
    const int y = main.top() + main.height() - P.GetTextH() - 1;
    if (LegendEnd < y)
      DrawLegendRow(C.FLineSrBase, y, QStringLiteral("月齢"),
                    QStringLiteral("%1　%2").arg(GetMoonNam(Cur.X().MoonAge)).arg(Cur.X().MoonAge, 2), true, lcSeries, 0);
  }
  ShapePanes();
  // The Ichimoku deviations, in percent or as prices.
  if (const TChartSeries* s1 = C.FLineSrIchiB[1]) {
    QString t1, t2, t3;
    // A nonzero IchiD shows rates against the close, zero shows price differences. The third
    // figure is not worked out here: each mode reads its own stored field.
    if (p.IchiD != 0) {
      t1 = FormatCurr(ReadOutPctFormat, GetUpDownRate(Cur.X().IchiTen, Cur.Ed));
      t2 = FormatCurr(ReadOutPctFormat, GetUpDownRate(Cur.X().IchiKij, Cur.Ed));
      t3 = FormatCurr(ReadOutPctFormat, Cur.X().IchiB);
    } else {
      P.PriceToStr(0, false, t1, Cur.Ed - Cur.X().IchiTen);
      P.PriceToStr(0, false, t2, Cur.Ed - Cur.X().IchiKij);
      P.PriceToStr(0, false, t3, Cur.X().IchiTK);
    }
    RowPos = -3;
    TitleRow(s1, QStringLiteral("転換線乖離"), t1);
    TitleRow(C.FLineSrIchiB[2], QStringLiteral("基準線乖離"), t2);
    // The gap may be drawn by either of two bar series, so the row takes the second when the first
    // is absent.
    TitleRow(C.FBarSrIchiB[1] ? C.FBarSrIchiB[1] : C.FBarSrIchiB[2], QStringLiteral("転換－基準"), t3);
  }
  if (const TChartAxis* axis = C.FAxis(chiIchiY)) {
    QString value;
    // The two complete states come before the count, and smIc5k is tested first, so it wins if
    // both flags are set.
    if (Cur.S().SimFlags[smIc5k])
      value = QStringLiteral("三役好転");
    else if (Cur.S().SimFlags[smIc5u])
      value = QStringLiteral("三役逆転");
    else
      value = IchiStateCount(QString::fromLatin1(Cur.X().Sanyaku.data(), qsizetype(Cur.X().Sanyaku.size())));
    DrawAxisLegendRow(axis, -1, QStringLiteral("転/雲/遅"), value, true, lcSeries, 0, false);
  }

  // The comparison deviations: code 1 with the chart's recorded spread of
  // its deviation, then each other shown code.
  {
    int id = 0;
    // Indexed by the code number 1 to 5; slot 0 stays unused.
    bool shown[6] = {};
    int n = 0;
    for (int k = 1; k <= 5; ++k) {
      shown[k] = C.IsExCdKShown(k, id);
      // Code 1 needs two rows, its deviation and its spread, the others one each. With codes 1 and
      // 3 shown n is 2 + 1 = 3 and the block is anchored at -3.
      if (shown[k]) n += k == 1 ? 2 : 1;
    }
    if (n > 0) {
      RowPos = -n;
      // Code 1 can be drawn as a line or as bars, so its two rows take the first of these series
      // that exists.
      const TChartSeries* first = C.FLineSrExCdK[1]  ? C.FLineSrExCdK[1]
                                  : C.FBarSrExCdK[1] ? C.FBarSrExCdK[1]
                                                     : C.FBarSrExCdK[2];
      for (int k = 1; k <= 5; ++k) {
        if (!shown[k]) continue;
        const Currency dev = Cur.ExDatas[size_t(k - 1)].ExDiff;
        if (k == 1) {
          TitleRow(first, QStringLiteral("乖離率-1"), FormatCurr(ReadOutPctFormat, dev));
          // The spread is held by the chart, not by the cursor bar, unlike the deviation above it.
          TitleRow(first, QStringLiteral("最大乖離"), FormatCurr(ReadOutPctFormat, C.ExCdSpan));
        } else {
          TitleRow(C.FLineSrExCdK[size_t(k)], QStringLiteral("乖離率-%1").arg(k), FormatCurr(ReadOutPctFormat, dev));
        }
      }
    }
  }
  // The ratio of the chart's code to comparison code 1.
  if (const TChartSeries* s = C.FLineSrExCdNT) {
    QString name, exCode, exName;
    C.GetCodeName(name);
    C.GetExCd(1, exCode);
    C.GetExCdName(1, exName);
    RowPos = -2;
    TitleRow(s, QStringLiteral("%1%2倍率").arg(FirstChar(C.Code, name), FirstChar(exCode, exName)),
             FormatCurr(QStringLiteral("0.00 倍"), Cur.ExDatas[0].ExRatio));
    // Read together, the two names form the fraction behind the ratio: the chart's own name over
    // that of code 1.
    DetailRow(s, name, QStringLiteral("/") + exName);
  }

  QString unit;
  const auto avName = [this](int k) {
    QString s;
    C.GetAvName(k, 6, s);
    return s;
  };
  // GetAmountText takes the end value first and the start value second, so the arguments are
  // swapped here. Callers pass the average as the start and the close as the end.
  const auto amount = [this](Currency from, Currency to) {
    QString s;
    P.GetAmountText(false, s, to, from);
    return s;
  };
  for (int k = 1; k <= 3; ++k) {
    const TAveragePanes& a = AveragePanes[k - 1];
    if (const TChartSeries* s = C.*a.Slope) {
      const Currency v = Cur.X().*a.SlopeValue;
      RowPos = -3;
      TitleRow(s, avName(k) + QStringLiteral("傾き"), FormatPermil(false, v));
      // Kind 3 goes with the per mille figures, kind 1 with the percent ones, as in the deviation
      // block below. A slope of 2.50 after 1.75 gives a change of 0.75.
      ValueRow(s, QStringLiteral(" 〃 前比"), v - Prev.X().*a.SlopeValue, 3);
      DetailRow(s, QStringLiteral(" 〃 売買"), FormatTrend(Cur.S().SimRuns[a.SlopeRun], 2));
    }
  }
  for (int k = 1; k <= 3; ++k) {
    const TAveragePanes& a = AveragePanes[k - 1];
    if (const TChartSeries* s = C.*a.Deviation) {
      const Currency v = Cur.X().*a.DevValue;
      RowPos = -4;
      TitleRow(s, avName(k) + QStringLiteral("乖離"), FormatCurr(ReadOutPctFormat, v));
      // The same distance from average to close at two bars: the bar before on the left, the
      // cursor bar on the right.
      DetailRow(s, QStringLiteral(" 〃 乖離"),
                QStringLiteral("%1 ⇒ %2").arg(amount(Prev.X().*a.Value, Prev.Ed), amount(Cur.X().*a.Value, Cur.Ed)));
      ValueRow(s, QStringLiteral(" 〃 前比"), v - Prev.X().*a.DevValue, 1);
      DetailRow(s, QStringLiteral(" 〃 売買"), FormatTrend(Cur.S().SimRuns[a.DevRun], 2));
    }
  }
  DistancePane();

  // The average-order position with its run and the three order averages.
  if (const TChartSeries* s = C.FLineSrAvZB) {
    const int bars = Cur.X().AvZCnt;
    const int run = Cur.S().SimRuns[smAvZk];
    QString counter;
    // The caption shrinks as the numbers grow, to hold the row's width. With 120 bars and a run of
    // -105 it is dropped, 45 and 12 leave room for the long form, and a mixed pair such as 120 and
    // 12 takes the short one. The field width only pads, so three digits are not cut.
    if (bars >= 100 && std::abs(run) >= 100)
      counter = QStringLiteral("%1 ").arg(bars, 3);
    else if (bars < 100 && std::abs(run) < 100)
      counter = QStringLiteral("連続：%1 ").arg(bars, 2);
    else
      counter = QStringLiteral("連：%1 ").arg(bars, 2);
    counter += FormatTrend(run, 2);
    RowPos = -4;
    RowPos = DrawLegendRow(s, RowPos, QStringLiteral("Pos(%1").arg(Cur.X().AvZB), counter, true,
                           TLineColor(GetUpDnColor(run, true)), 0);
    const int periods[] = {p.AveZ1, p.AveZ2, p.AveZ3};
    const Currency values[] = {Cur.X().AvZ1, Cur.X().AvZ2, Cur.X().AvZ3};
    for (int k = 1; k <= 3; ++k) {
      QString price;
      P.PriceToStr(0, false, price, values[k - 1]);
      // The colour comes from pens 387 to 389 for k = 1 to 3, not from the series.
      RowPos =
          DrawLegendRow(C.FLineSrAvZ[size_t(k)], RowPos, FormatCaption(QStringLiteral("Ave (%3d "), periods[k - 1]),
                        price, true, TLineColor(LinePens[size_t(386 + k)].Color), 0);
    }
  }
  // Averages A, B and C against the close.
  {
    const TChartSeries* series[] = {C.FLineSrAvAB, C.FLineSrAvBB, C.FLineSrAvCB};
    const int periods[] = {p.AveA, p.AveB, p.AveC};
    const Currency values[] = {Cur.X().AvA, Cur.X().AvB, Cur.X().AvC};
    // Only the shown averages count towards the anchor. The loop still calls TitleRow for all
    // three and relies on a null series drawing nothing.
    const int n = int(std::count_if(std::begin(series), std::end(series), [](const TChartSeries* s) { return s; }));
    if (n > 0) {
      C.GetStyleUnit(unit);
      RowPos = -n;
      for (int k = 0; k < 3; ++k)
        TitleRow(series[k], QStringLiteral("%1%2").arg(periods[k]).arg(unit),
                 FormatCurr(ReadOutPctFormat, GetUpDownRate(values[k], Cur.Ed)));
    }
  }
}

// Shows the distance of the close from each average, as an amount when Ave1D2 is 0 and as a rate
// when it is positive.
void TPaneReadOuts::DistancePane() {
  const int n = int(bool(C.FLineSrAv1Dn)) + int(bool(C.FLineSrAv2Dn)) + int(bool(C.FLineSrAv3Dn));
  if (n == 0) return;
  // Units beyond a rate are stored back as the rate, an edit of the set
  // like any other (the painting runs on the main thread).
  if (Prm().Ave1D2 >= 2) {
    // The edit is made on a copy and handed back through WriteParam, as Prm gives only a const
    // reference. Mode is therefore read after this block; a value of 2 or more would take the rate
    // branch in any case.
    TChartParam q = C.GetParam();
    q.Ave1D2 = 1;
    C.WriteParam(C.IniMode, q);
    C.SaveChanges(false);
  }
  const int mode = Prm().Ave1D2;
  // A negative mode draws no rows and returns before RowPos is touched.
  if (mode < 0) return;
  RowPos = -n;
  for (int k = 1; k <= 3; ++k) {
    const TAveragePanes& a = AveragePanes[k - 1];
    const TChartSeries* s = C.*a.Distance;
    QString name;
    C.GetAvName(k, 6, name);
    // The rate is the same stored field the deviation pane shows, while the amount is formed from
    // the average and the close.
    const Currency avg = Cur.X().*a.Value, dev = Cur.X().*a.DevValue;
    if (mode == 0) {
      QString text;
      P.GetAmountText(false, text, Cur.Ed, avg);
      // The sign colour follows the close less the average: 1050 against 1000 is coloured as +50.
      RowPos =
          DrawLegendRow(s, RowPos, name + QStringLiteral("乖離額"), text, true, lcSeries, P.GetSignColor(Cur.Ed - avg));
    } else {
      RowPos = DrawLegendRow(s, RowPos, name + QStringLiteral("乖離率"), FormatCurr(ReadOutPctFormat, dev), true, lcSeries,
                             P.GetSignColor(dev));
    }
  }
}
