// Legend keys 0..22: the close row with its additions, the averaged-candle
// rows, the three moving averages with their change, deviation and counter
// rows, averages A, B and C, the averages of highs and lows, and the highest
// and lowest price of the displayed range.

#include <cstdlib>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/legends/PriceLegend.h"
#include "components/numbers/NumberFormat.h"
#include "components/text/TextUtils.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {

// One moving average of keys 3..5 and 15..20.
struct TAverageRow {
  // Null in the chart while the average is not shown, which KeyAverage uses as its test. The
  // members are applied as C.*a.Series, which reads as C.*(a.Series).
  TChartSeries* TChartSeriesFields::*Series;
  // Applied to the cursor bar and to the bar before it, so one entry gives both the value and its
  // change.
  Currency TDataIdx::*Value;
  uint8_t TChartParam::*Mode;
  bool TChartParam::*Details;
  int TDataIdx::*Counter;
  // Added to a base of 2 when the details are on: 2 + 2 = 4 covers the boxed row, the two change
  // rows and the counter row of averages 1 and 3.
  int DetailRows;  // rows counted for the details in the collect pass
};
// Average 2 counts one detail row fewer than it draws: the anchored
// placement has always reserved three rows for it, and a block placed by
// these counts must stay where users know it.
constexpr TAverageRow Averages[] = {
    {&TChartSeriesFields::SeriesAv1, &TDataIdx::Av1, &TChartParam::Av1Md, &TChartParam::Ave1D1, &TDataIdx::Av1Cnt, 2},
    {&TChartSeriesFields::SeriesAv2, &TDataIdx::Av2, &TChartParam::Av2Md, &TChartParam::Ave2D1, &TDataIdx::Av2Cnt, 1},
    {&TChartSeriesFields::SeriesAv3, &TDataIdx::Av3, &TChartParam::Av3Md, &TChartParam::Ave3D1, &TDataIdx::Av3Cnt, 2},
};

struct TAveXRow {
  TChartSeries* TChartSeriesFields::*Series;
  Currency TDataIdx::*Value;
  int TChartParam::*Period;
  int TChartParam::*Type;
};
// Indexed by AKey - 6, so the order has to follow keys 6, 7 and 8.
constexpr TAveXRow AveXs[] = {
    {&TChartSeriesFields::FLineSrAvA, &TDataIdx::AvA, &TChartParam::AveA, &TChartParam::AveAD1},
    {&TChartSeriesFields::FLineSrAvB, &TDataIdx::AvB, &TChartParam::AveB, &TChartParam::AveBD1},
    {&TChartSeriesFields::FLineSrAvC, &TDataIdx::AvC, &TChartParam::AveC, &TChartParam::AveCD1},
};

// Series is a whole array here: element 1 is the line of the highs and element 2 the line of the
// lows. One entry therefore serves two neighbouring keys.
struct THLRow {
  TSeriesArray TChartSeriesFields::*Series;
  Currency TDataIdx::*High;
  Currency TDataIdx::*Low;
};
constexpr THLRow HighLows[] = {
    {&TChartSeriesFields::FLineSrAv1HL, &TDataIdx::Av1H, &TDataIdx::Av1L},
    {&TChartSeriesFields::FLineSrAv2HL, &TDataIdx::Av2H, &TDataIdx::Av2L},
    {&TChartSeriesFields::FLineSrAv3HL, &TDataIdx::Av3H, &TDataIdx::Av3L},
};

}  // namespace

// The close row is drawn in each display pass, whatever items are on. The rows after it depend on
// their own items and settings.
void TPriceLegend::KeyClose(int) {
  const TChartParam& p = Prm();
  const bool nr = C.IsItem(chiNR);
  if (Collect) {
    // The close is its own reference, so it can never count as above it. It adds no rows by
    // itself, and 3 with chiNR on: the close row and the two ＮＲ rows.
    AddLegendValue(0, 0, nr, RefClose, RefClose, 3);
    return;
  }
  // The close's place in the first shown channel: the regression channels
  // first, then the Bollinger bands' stored position.
  QString caption = QStringLiteral("終値");
  // Keeps a position of exactly zero apart from having no channel at all: the first is shown as
  // 0.0σ, the second leaves the caption bare.
  bool hasSigma = true;
  Currency sigma;
  const auto channel = [](const std::array<Currency, 7>& lines, Currency close) {
    const Currency den = lines[2] - lines[3];
    return den == Currency() ? Currency() : (close - lines[3]) / den;
  };
  // Only the first item that is on supplies the figure, so the order of these tests is the order
  // of precedence.
  if (C.IsItem(chiSenkA))
    sigma = channel(Cur.X().SenkA, RefClose);
  else if (C.IsItem(chiSenkB))
    sigma = channel(Cur.X().SenkB, RefClose);
  else if (C.IsItem(chiBoA))
    sigma = Cur.X().BoAB;
  else if (C.IsItem(chiBoB))
    sigma = Cur.X().BoBB;
  else
    hasSigma = false;
  if (hasSigma) caption += FormatCurr(QStringLiteral("+0.0#;-0.0#;0.0#"), sigma) + QStringLiteral("σ");
  RowPos = DrawLegendRow(C.FArrowKabuka, RowPos, caption, Price(RefClose), true, lcTitle, 0);

  if (nr) {
    Boxed(C.FLineSrBase, QStringLiteral("ＮＲ( %1 ").arg(p.NRng1), FormatCurr(QStringLiteral("0.00%"), Cur.X().NRD));
    Plain(C.FLineSrBase, QStringLiteral("　〃　値幅狭順"), FormatFloat(QStringLiteral("0;; "), Cur.X().NrRank));
  }
  if (C.IsItem(chiGann)) {
    QString arrow;
    GetTrendArrow(C.GetGannPos(C.CursorIdx), C.Style, C.IniMode, arrow);
    Plain(C.FArrowKabuka, QStringLiteral("Ｇ位置"), arrow);
  }
  // The sign of the count selects caption and pen, and its size is the number of bars shown: -4
  // gives トレンド新安値 with 4 in the colour of pen 27. Zero draws no row.
  if (C.IsItem(chiTrend) && p.TreDpR && Cur.X().TrendNewCnt != 0) {
    const bool high = Cur.X().TrendNewCnt > 0;
    const TColor col = LinePens[size_t(high ? 28 : 27)].Color;
    Plain(C.FLineSrBase, high ? QStringLiteral("トレンド新高値") : QStringLiteral("トレンド新安値"),
          FormatFloat(QStringLiteral(",0 本"), std::abs(Cur.X().TrendNewCnt)), col, col);
  }
}

// The averaged candle's three rows: mid price boxed in red (rising) or blue,
// open and close, and the colour run.
static void CandleRows(TPriceLegend& L, TChartPainting& P, const QString& ACaption, const QString& AMid,
                       const TCaAvRec& ARec, bool ARising) {
  // A free function shared by keys 1 and 2, so it moves the legend's public row cursor itself. The
  // caller has already dealt with the collect pass.
  TChartA& C = P.C;
  const TColor col = ARising ? clRed : clBlue;
  QString mid, close, fmt;
  // The middle of the candle body: an open of 1000 and a close of 1010 give 1005. Both callers
  // register this same figure, so the row is sorted by the price it shows.
  P.PriceToStr(2, false, mid, (ARec.Op + ARec.Ed) / Currency(2));
  P.PriceToStr(2, false, close, ARec.Ed);
  P.GetPriceFmt(2, fmt);
  L.RowPos = L.DrawLegendRow(C.FArrowKabuka, L.RowPos, ACaption, AMid + mid, true, col, 0);
  // The open is placed in the caption, padded, and the close in the value, so one row carries both
  // prices.
  L.RowPos = L.DrawLegendRow(C.FArrowKabuka, L.RowPos, FormatCurrPad(fmt, 8, ARec.Op), QStringLiteral(" … ") + close,
                             false, col, 0);
  // Without an axis the row goes to the price legend, and pen index 0 leaves its colour to the
  // sign of the run.
  L.RowPos = L.DrawTrendRow(nullptr, L.RowPos, QStringLiteral("   陰陽"), false, ARec.Run, false, 0);
}

// Tests the kind of candle being painted, not a chart item, and reads slot 1. An open equal to the
// close counts as rising.
void TPriceLegend::KeyCanAv(int AKey) {
  if (P.CandleKind != chiCanAv) return;
  const TCaAvRec& r = Cur.X().CaAv[1];
  if (Collect) return Register(AKey, (r.Op + r.Ed) / Currency(2), 3);
  CandleRows(*this, P, QStringLiteral("平均足"), QStringLiteral("中値 "), r, r.Op <= r.Ed);
}

// The setting is also the slot in CaAv, so it is held to 1..9 before it is used as an index.
// Rising is decided by the sign of the run here, not by open and close as for key 1.
void TPriceLegend::KeyCaAvU(int AKey) {
  const int n = Prm().CanAvS;
  if (!C.IsItem(chiCaAvU) || n < 1 || n > 9) return;
  const TCaAvRec& r = Cur.X().CaAv[size_t(n)];
  if (Collect) return Register(AKey, (r.Op + r.Ed) / Currency(2), 3);
  CandleRows(*this, P, QStringLiteral("平均足(%1").arg(n), QStringLiteral("中 "), r, r.Run >= 0);
}

void TPriceLegend::KeyAverage(int AKey) {
  const int n = AKey - 3;
  const TAverageRow& a = Averages[n];
  const TChartSeries* s = C.*a.Series;
  if (!s) return;
  const TChartParam& p = Prm();
  const bool details = p.*a.Details;
  // The value of the previous bar is needed only for the change row.
  const Currency v = Cur.X().*a.Value, prev = Prev.X().*a.Value;
  if (Collect) return AddLegendValue(AKey, 2, details, v, RefClose, a.DetailRows);
  // Names are numbered from 1, the table from 0, hence n + 1.
  QString name;
  C.GetAvName(n + 1, p.*a.Mode, name);
  Boxed(s, name, Price(v));
  if (!details) return;
  ChangeRows(s, prev, v, QStringLiteral("乖離 "));
  Plain(s, QStringLiteral("上下ｶｳﾝﾀ"), FormatTrend(Cur.X().*a.Counter, 1));
}

void TPriceLegend::KeyAveX(int AKey) {
  const TAveXRow& a = AveXs[AKey - 6];
  const TChartSeries* s = C.*a.Series;
  if (!s) return;
  const Currency v = Cur.X().*a.Value, prev = Prev.X().*a.Value;
  // Two rows: the boxed value and its change.
  if (Collect) return Register(AKey, v, 2);
  const TChartParam& p = Prm();
  QString unit;
  C.GetStyleUnit(unit);
  const int type = p.*a.Type;
  // A period of 25 with type 1 reads 25, the style's unit, then E. Type 2 ends in R and other
  // types add nothing.
  const QString suffix = type == 1 ? QStringLiteral("E") : (type == 2 ? QStringLiteral("R") : QString());
  Boxed(s, QStringLiteral("%1%2").arg(p.*a.Period).arg(unit) + suffix, Price(v));
  Plain(s, QStringLiteral("前比 ") + Rate(prev, v), Amount(prev, v));
}

void TPriceLegend::KeyAvHL(int AKey) {
  // Odd keys are highs and even keys lows, two to an average: key 18 gives n = 1 and an odd
  // remainder, so the low of average 2.
  const int n = (AKey - 15) / 2;
  const bool high = (AKey - 15) % 2 == 0;
  const THLRow& a = HighLows[n];
  const TChartSeries* s = (C.*a.Series)[high ? 1 : 2];
  if (!s) return;
  const Currency hi = Cur.X().*a.High, lo = Cur.X().*a.Low;
  // The high registers two rows because the Hi-Lo spread is drawn beneath it. The low has a single
  // row.
  if (Collect) return Register(AKey, high ? hi : lo, high ? 2 : 1);
  QString name;
  C.GetAvName(n + 1, 6, name);
  Boxed(s, name + (high ? QStringLiteral("Hi") : QStringLiteral("Lo")), Price(high ? hi : lo));
  if (high) Plain(s, QStringLiteral("値幅 Hi-Lo"), Price(hi - lo));
}

void TPriceLegend::KeyRange(int AKey) {
  if (!Prm().TreVs) return;
  const bool high = AKey == 21;
  const Currency v = high ? C.GetRangeHigh() : C.GetRangeLow();
  if (Collect) return Register(AKey, v, 2);
  // Both rows hang on the arrow series, and the frame colour comes from a line pen instead of that
  // series.
  RowPos = DrawLegendRow(C.FArrowKabuka, RowPos, high ? QStringLiteral("最高値") : QStringLiteral("最安値"), Price(v),
                         true, LinePens[size_t(high ? 27 : 28)].Color, 0);
  Plain(C.FArrowKabuka, QStringLiteral("〃比較"), Rate(v, RefClose));
}
