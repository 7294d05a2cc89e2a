// Legend keys 24..66 and 171: the two Ichimoku sets, the two-line average,
// HMA, KAMA and ALMA, the high/low bands, Dip and Rally, Keltner, the
// parent-period VWAP, the safe zone, the parabolic stops and the two
// linear-regression channels.

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "chartpaint/legends/PriceLegend.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {

// One Ichimoku row: keys 24..37 in order.
struct TIchiRow {
  bool Second;      // the second set (chiIchi2)
  int Line;         // its series, 1..9
  const char* Cap;  // caption (UTF-8); lagging spans 1..5 format theirs
  // Null in the rows with a Lag: their value comes from IchiCh instead, so KeyIchi has to test Lag
  // before it goes through this pointer. Cap is null in the same rows.
  Currency TDataIdx::*Value;
  int Lag;  // 1..5: a lagging span of the first set
};
constexpr TIchiRow IchiRows[] = {
    {false, 1, "転換 (A ", &TDataIdx::IchiTen, 0},
    {false, 2, "基準 (A ", &TDataIdx::IchiKij, 0},
    {false, 3, "先行１ (A ", &TDataIdx::IchiSkA, 0},
    {false, 4, "先行２ (A ", &TDataIdx::IchiSkB, 0},
    {false, 5, nullptr, nullptr, 1},
    {false, 6, nullptr, nullptr, 2},
    {false, 7, nullptr, nullptr, 3},
    {false, 8, nullptr, nullptr, 4},
    {false, 9, nullptr, nullptr, 5},
    {true, 1, "転換 (B ", &TDataIdx::Ichi2Ten, 0},
    {true, 2, "基準 (B ", &TDataIdx::Ichi2Kij, 0},
    {true, 3, "先行１ (B ", &TDataIdx::Ichi2SkA, 0},
    {true, 4, "先行２ (B ", &TDataIdx::Ichi2SkB, 0},
    {true, 5, "遅行 (B ", &TDataIdx::Ichi2Ch, 0},
};

// HMA (39), KAMA (40) and ALMA (171): the line, the deviation caption and
// the counters of the last row (caption counter, value counter).
struct TSmoothRow {
  int Key;
  TChtItem Item;
  TChartSeries* TChartSeriesFields::*Series;
  Currency TDataIdx::*Value;
  const char* Cap;
  const char* DevCap;
  const char* CapPrefix;    // the last row's caption before its counter
  // smNone leaves the caption at its prefix alone, as the ALMA row does.
  TSimItem CapRun;          // its counter
  const char* ValuePrefix;  // the last row's value before its counter
  TSimItem ValueRun;        // smNone: none
};
constexpr TSmoothRow SmoothRows[] = {
    {39, chiHMA, &TChartSeriesFields::FLineSrHMA, &TDataIdx::HmaRaw, "ＨＭＡ", "乖離ﾞ", "傾 ", smHm1k, "％Ｒ", smHm2k},
    {40, chiKAMA, &TChartSeriesFields::FLineSrKAMA, &TDataIdx::Kama, "ＫＡＭＡ", "乖離 ", "傾 ", smKm1k, "乖 ", smKm2k},
    {171, chiALMA, &TChartSeriesFields::FLineSrALMA, &TDataIdx::Alma, "ＡＬＭＡ", "乖離 ", "売買", smNone, "", smAm1k},
};

}  // namespace

// Works in two modes, like the other keyed methods here. With Collect set it only hands in the key
// and its value, by which the legend orders its rows; otherwise it draws the row at RowPos. The
// checks for hidden items come before the Collect test, so both modes skip the same rows. AKey
// must lie in 24..37, as the table index is not checked.
void TPriceLegend::KeyIchi(int AKey) {
  const TIchiRow& r = IchiRows[AKey - 24];
  const TChartParam& p = Prm();
  if (!C.IsItem(r.Second ? chiIchi2 : chiIchi)) return;
  // Both arrays carry an unused entry 0, so that Lag 1..5 can index them directly.
  const bool lagOn[] = {false, p.IchiD1, p.IchiD2, p.IchiD3, p.IchiD4, p.IchiD5};
  const int lags[] = {0, p.IchiC1, p.IchiC2, p.IchiC3, p.IchiC4, p.IchiC5};
  if (r.Lag && !lagOn[r.Lag]) return;
  // The Lag test must come first, since Value is null for the lagging spans. Key 29 reads
  // IchiCh[2], while key 24 reads IchiTen through the member pointer.
  const Currency v = r.Lag ? Cur.X().IchiCh[size_t(r.Lag)] : Cur.X().*r.Value;
  if (Collect) return Register(AKey, v, 1);
  const TChartSeries* s = (r.Second ? C.FLineSrIchi2 : C.FLineSrIchi)[size_t(r.Line)];
  const QString cap = r.Lag ? QStringLiteral("遅行A(%1 ").arg(lags[r.Lag], 3) : U8(r.Cap);
  Boxed(s, cap, Price(v));
}

// Places both average lines as one block, ordered by the value of the main line alone. The signal
// line therefore stays under the main line even when its own value is the higher one.
void TPriceLegend::KeyAv4(int AKey) {
  if (!C.IsItem(chiAv4)) return;
  // The first (main) line and the second (signal) line, as the series
  // plot them.
  const Currency first = Cur.X().Av4B, second = Cur.X().Av4;
  if (Collect) return Register(AKey, first, 6);
  const TChartSeries* s1 = C.FLineSrAv4[1];
  const TChartSeries* s2 = C.FLineSrAv4[2];
  QString name;
  C.GetAv4LineName(true, true, name);
  Boxed(s1, name, Price(first));
  ChangeRows(s1, Prev.X().Av4B, first, QStringLiteral("乖離 "));
  Plain(s1, QStringLiteral("売買"), FormatTrend(Cur.S().SimRuns[smAv4k], 2));
  C.GetAv4LineName(false, true, name);
  Boxed(s2, name, Price(second));
  // The null test is needed because GetVertAxis is called on s2 right here. The row shows main
  // minus signal, so it is negative while the main line runs below the signal line.
  if (s2) RowPos = DrawPaneValueRow(s2->GetVertAxis(), RowPos, QStringLiteral("２線乖離"), first - second, -1);
}

// One routine for three averages that differ only in their table row. A key without a row in
// SmoothRows leaves r null and draws nothing.
void TPriceLegend::KeySmooth(int AKey) {
  const TSmoothRow* r = nullptr;
  for (const TSmoothRow& row : SmoothRows)
    if (row.Key == AKey) r = &row;
  if (!r || !C.IsItem(r->Item)) return;
  const Currency v = Cur.X().*r->Value;
  if (Collect) return Register(AKey, v, 4);
  const TChartSeries* s = C.*r->Series;
  Boxed(s, U8(r->Cap), Price(v));
  ChangeRows(s, Prev.X().*r->Value, v, U8(r->DevCap));
  // The counter is looked up only if the row names one, so that smNone is never used as an index
  // into SimRuns.
  const QString cap = U8(r->CapPrefix) + (r->CapRun != smNone ? FormatTrend(Cur.S().SimRuns[r->CapRun], 2) : QString());
  Plain(s, cap, U8(r->ValuePrefix) + FormatTrend(Cur.S().SimRuns[r->ValueRun], 2));
}

// Key 41 shows the buy band, any other key the sell band. Both use the same three series slots;
// only the fields and captions differ.
void TPriceLegend::KeyHLBand(int AKey) {
  if (!C.IsAnyItem({chiHLk, chiHLu})) return;
  const bool buy = AKey == 41;
  // The buy block is ordered by its high line and the sell block by its low line, the outer edge
  // of each band.
  if (Collect) return Register(AKey, buy ? Cur.X().HLBndH1 : Cur.X().HLBndL2, 4);
  const Currency h = buy ? Cur.X().HLBndH1 : Cur.X().HLBndH2, m = buy ? Cur.X().HLBndM1 : Cur.X().HLBndM2,
                 l = buy ? Cur.X().HLBndL1 : Cur.X().HLBndL2;
  Boxed(C.FLineSrHL[1], buy ? QStringLiteral("買いＨバンド") : QStringLiteral("売りＨバンド"), Price(h));
  Boxed(C.FLineSrHL[2], QStringLiteral(" 〃 Ｍバンド"), Price(m));
  Boxed(C.FLineSrHL[3], QStringLiteral(" 〃 Ｌバンド"), Price(l));
  // The count row belongs to one side at a time: a count of 3 shows under the buy band, -3 under
  // the sell band, and 0 under neither.
  if (buy ? Cur.X().HlCnt >= 1 : Cur.X().HlCnt < 0)
    RowPos = DrawTrendRow(nullptr, RowPos, QStringLiteral("ＨＬ陰陽"), false, Cur.X().HlCnt, false, 0);
}

// Draws up to two rows: the stop, if one is active, and then the signed bar count, which appears
// whenever the item is on.
void TPriceLegend::KeyDR(int AKey) {
  if (!C.IsItem(chiDR)) return;
  const Currency stop = Cur.X().DrStop;
  const int count = Cur.S().SimRuns[smDR1k];
  // A side is on when its switch is set and either the running count has its sign or its flag is
  // set for this bar. The flag can turn a side on although the count belongs to the other one.
  const bool buyOn = C.IsDR1On(true) && (count >= 1 || Cur.S().SimFlags[smDR1k]);
  const bool sellOn = C.IsDR1On(false) && (count < 0 || Cur.S().SimFlags[smDR1u]);
  const bool active = stop > Currency() && (buyOn || sellOn);
  // Without a stop the row sorts directly below the close.
  if (Collect) return Register(AKey, stop > Currency() ? stop : RefClose - Currency(1), 1);
  // buyOn decides both caption and colour, so the buy side wins if both sides are on at once.
  if (active)
    RowPos = DrawLegendRow(C.FArrowKabuka, RowPos, buyOn ? QStringLiteral("買い損切") : QStringLiteral("売り損切"),
                           Price(stop), true, P.GetBuySellColor(buyOn), 0);
  RowPos =
      DrawLegendRow(C.FArrowKabuka, RowPos, count >= 0 ? QStringLiteral("Ｄ＆Ｒ上昇") : QStringLiteral("Ｄ＆Ｒ下降"),
                    FormatFloat(QStringLiteral("0 本"), std::abs(count)), true, P.GetBuySellColor(count >= 0), 0);
}

// Keys 44, 45 and 46 give n = 0, 1 and 2 for the upper, middle and lower line; the series slots
// start at 1, hence n + 1. The middle line also carries the band width, upper minus lower.
void TPriceLegend::KeyKelt(int AKey) {
  if (!C.IsItem(chiKelt)) return;
  const int n = AKey - 44;
  const Currency v = n == 0 ? Cur.X().KeltUp : (n == 1 ? Cur.X().KeltMid : Cur.X().KeltLo);
  if (Collect) return Register(AKey, v, n == 1 ? 2 : 1);
  static const char* const caps[] = {"ｹﾙﾄﾅ- Hi", "ケルトナー", "ｹﾙﾄﾅ- Lo"};
  const TChartSeries* s = C.FLineSrKelt[size_t(n + 1)];
  Boxed(s, U8(caps[n]), Price(v));
  if (n == 1) Plain(s, QStringLiteral("〃バンド幅"), Price(Cur.X().KeltUp - Cur.X().KeltLo));
}

void TPriceLegend::KeyVwapU(int AKey) {
  if (!C.IsItem(chiVwapU)) return;
  const Currency v = Cur.X().Vwap;
  if (Collect) return Register(AKey, v, 4);
  const TChartSeries* s = C.FLineSrVwapU;
  Boxed(s, QStringLiteral("親足VWAP"), Price(v));
  // The rate goes into the caption and the amount into the value, so one row shows both. The
  // earlier value is the first argument; swapping the two would turn the sign.
  Plain(s, QStringLiteral(" 〃 前比 ") + Rate(Prev.X().Vwap, v), Amount(Prev.X().Vwap, v));
  Plain(s, QStringLiteral(" 〃 乖離 ") + Rate(v, Cur.X().VwapAv), Amount(v, Cur.X().VwapAv));
  Plain(s, QStringLiteral("傾 ") + FormatTrend(Cur.S().SimRuns[smVw1k], 2),
        QStringLiteral("乖 ") + FormatTrend(Cur.S().SimRuns[smVw2k], 2));
}

// Keys 48, 49 and 50 map to n = 0, 1 and 2. The middle row differs from the outer two in that its
// caption is built from the EMA period and an arrow taken from EldSzUp.
void TPriceLegend::KeyEldSz(int AKey) {
  if (!C.IsItem(chiEldSz)) return;
  const int n = AKey - 48;
  const Currency v = n == 0 ? Cur.X().EldSzKMin : (n == 1 ? Cur.X().EldSzAv : Cur.X().EldSzUMax);
  if (Collect) return Register(AKey, v, 1);
  QString cap;
  if (n == 0)
    cap = QStringLiteral("売セ-フゾ-ン");
  else if (n == 1)
    cap = QStringLiteral("EMA：%1) (%2")
              .arg(Prm().EldSz1, 2)
              .arg(Cur.X().EldSzUp ? QStringLiteral("↑") : QStringLiteral("↓"));
  else
    cap = QStringLiteral("買セ-フゾ-ン");
  Boxed(C.FLineSrEldSz[size_t(n + 1)], cap, Price(v));
}

// The sell stop is the upper parabolic value in series slot 1, the buy stop the lower one in slot
// 2.
void TPriceLegend::KeyPara(int AKey) {
  if (!C.IsItem(chiPara)) return;
  const bool sell = AKey == 51;
  const Currency v = sell ? Cur.X().ParaHi : Cur.X().ParaLo;
  const int state = Cur.S().SimRuns[smPa1k];
  // The running count goes with the side it belongs to: at -4 only key 51 gets the extra row, at 4
  // only the buy key, and at 0 neither. The same flag is passed on when collecting, so the
  // ordering knows about the extra row.
  const bool stateRow = sell ? state < 0 : state >= 1;
  if (Collect) return AddLegendValue(AKey, 1, stateRow, v, RefClose, 1);
  Boxed(C.FPointSrPara[sell ? 1 : 2], sell ? QStringLiteral("パラボ売") : QStringLiteral("パラボ買"), Price(v));
  if (stateRow) {
    const TColor col = GetUpDnColor(state, true);
    Plain(C.FPointSrPara[sell ? 1 : 2], QStringLiteral(" 〃 売買"), FormatTrend(state, 2), col, col);
  }
}

// Serves both regression channels, seven lines each: keys 53..59 for the first and 60..66 for the
// second. The key first picks the channel, then the line within it; key 63 is the centre line of
// the second channel, n = 3, in series slot 4.
void TPriceLegend::KeySenk(int AKey) {
  const bool second = AKey >= 60;
  if (!C.IsItem(second ? chiSenkB : chiSenkA)) return;
  const int n = AKey - (second ? 60 : 53);  // 0 +3σ .. 6 -3σ, centre 3
  const std::array<Currency, 7>& lines = second ? Cur.X().SenkB : Cur.X().SenkA;
  const TChartParam& p = Prm();
  const bool details = second ? p.SenkBk : p.SenkAk;
  const Currency v = lines[size_t(n)];
  if (Collect) return AddLegendValue(AKey, 1, n == 3 && details, v, RefClose, 2);
  const Currency up = second ? Ths().SimSeBu : Ths().SimSeAu;
  const Currency lo = second ? Ths().SimSeBk : Ths().SimSeAk;
  const QString L = second ? QStringLiteral("L2") : QStringLiteral("L1");
  const TChartSeries* s = (second ? C.FLineSrSenkB : C.FLineSrSenkA)[size_t(n + 1)];
  switch (n) {
    case 0:
      return Boxed(s, L + QStringLiteral(" +3.0σ"), Price(v));
    case 1:
      return Boxed(s, L + QStringLiteral(":") + FormatCurr(QStringLiteral("+0.0#σ"), up),
                   QStringLiteral("* ") + Price(v));
    case 2:
      return Boxed(s, L + QStringLiteral(" +1.0σ"), Price(v));
    case 3: {
      Boxed(s, QStringLiteral("線形%1( %2 ").arg(L).arg(second ? p.SenkB1 : p.SenkA1), Price(v));
      if (!details) return;
      const Currency slope = second ? Cur.X().SnkBR : Cur.X().SnkAR;
      RowPos = DrawPercentRow(s, RowPos, QStringLiteral(" 〃 傾き"), slope, false, true, false);
      // Shows the full width between the two adjustable lines, in sigmas in the caption and in
      // price in the value. Settings of +2 and -2 give 4.0.
      Plain(s, FormatCurr(QStringLiteral(" 〃 ±0.0#σ **"), up - lo), Price(lines[1] - lines[5]));
      return;
    }
    case 4:
      return Boxed(s, L + QStringLiteral(" -1.0σ"), Price(v));
    case 5:
      // The format adds no sign of its own, unlike the one for the upper line, so a minus has to
      // come from the setting itself.
      return Boxed(s, L + QStringLiteral(":") + FormatCurr(QStringLiteral("0.0#σ"), lo),
                   QStringLiteral("* ") + Price(v));
    default:
      return Boxed(s, L + QStringLiteral(" -3.0σ"), Price(v));
  }
}
