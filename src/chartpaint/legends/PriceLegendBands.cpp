// Legend keys 67..107: the ATR band, the volatility stops, the Bollinger
// sets B1 and B2, the scalping state, trend-line breaks, the golden and
// dead cross, the price-pane read-outs of lower-pane indicators, the Elder
// rows and the alligator lines.

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "chartpaint/legends/LegendRows.h"
#include "chartpaint/legends/PriceLegend.h"
#include "components/numbers/NumberFormat.h"

namespace {

// A fixed line of a band set: its series index, caption and value.
struct TBandLine {
  // Counts from 1, while the tables are indexed from 0 by key, so the two must not be
  // interchanged.
  int Line;  // index in the set's series array
  // UTF-8 text, passed through U8 when drawn. It is empty for a middle line, whose caption is
  // built from the period instead.
  const char* Cap;
  Currency TDataIdx::*Value;
};
// Keys 72..78 (B1); the signal bands (73, 77) and the middle (75) add to
// their captions.
constexpr TBandLine BoALines[] = {
    {1, "B1 +3.0σ", &TDataIdx::BoAUp3}, {2, "B1:", &TDataIdx::BoAUpSim},    {3, "B1 +1.0σ", &TDataIdx::BoAUp1},
    {4, "", &TDataIdx::BoAMid},         {5, "B1 -1.0σ", &TDataIdx::BoALo1}, {6, "B1:", &TDataIdx::BoALoSim},
    {7, "B1 -3.0σ", &TDataIdx::BoALo3},
};
// Keys 79..83 (B2).
constexpr TBandLine BoBLines[] = {
    {1, "B2:", &TDataIdx::BoBUpSim},    {2, "B2 +1.0σ", &TDataIdx::BoBUp1}, {3, "", &TDataIdx::BoBMid},
    {4, "B2 -1.0σ", &TDataIdx::BoBLo1}, {5, "B2:", &TDataIdx::BoBLoSim},
};
// Keys 105..107.
constexpr TBandLine AvKLines[] = {
    {1, "唇 Lips", &TDataIdx::AvK1}, {2, "歯 Teeth", &TDataIdx::AvK2}, {3, "顎 Jaw", &TDataIdx::AvK3}};

// A lower-pane indicator's read-out on the price pane: the row shows the
// reading, the collect pass registers the value its series plots there.
struct TReadOutRow {
  // Searched for by value, not used as an index, because the read-out keys are split by the Elder
  // keys. The order of the entries is therefore free.
  int Key;
  const char* Cap;
  TSeriesArray TChartSeriesFields::*Series;
  // Differs between indicators. Two entries may also share one array, as the two %D rows do with
  // elements 2 and 3.
  int Line;
  Currency TDataIdx::*Reading;
  // Sorting uses this value because it lies on the price scale of the pane, where a reading such
  // as a percentage could not be compared with the close.
  Currency TDataIdx::*Plotted;
};
constexpr TReadOutRow ReadOuts[] = {
    {87, "MACD1 ﾋｽﾄ", &TChartSeriesFields::FLineSrMacdU, 2, &TDataIdx::MACD, &TDataIdx::MacdU},
    {88, "MACD2 ﾋｽﾄ", &TChartSeriesFields::FLineSrMacBU, 2, &TDataIdx::MACB, &TDataIdx::MacBU},
    {89, "DMI ±DI", &TChartSeriesFields::FLineSrDmi1U, 2, &TDataIdx::DmiDiff, &TDataIdx::Dmi1U},
    {90, "サイコロ", &TChartSeriesFields::FLineSrPsycU, 2, &TDataIdx::Psyc, &TDataIdx::PsycU},
    {91, "ＲＳＩ", &TChartSeriesFields::FLineSrRsi1U, 2, &TDataIdx::RSI1, &TDataIdx::Rsi1U},
    {92, "RSIOMA", &TChartSeriesFields::FLineSrRSIMU, 1, &TDataIdx::RsiMaRsi, &TDataIdx::RSIMU},
    {93, "VLDMI", &TChartSeriesFields::FLineSrVd1U, 2, &TDataIdx::Vd1, &TDataIdx::Vd1U},
    {94, "ＲＣＩ", &TChartSeriesFields::FLineSrRci1U, 2, &TDataIdx::RCI1, &TDataIdx::Rci1U},
    {95, "％Ｄ", &TChartSeriesFields::FLineSrStoU, 2, &TDataIdx::Sto1, &TDataIdx::Sto1U},
    {96, "Slow％Ｄ", &TChartSeriesFields::FLineSrStoU, 3, &TDataIdx::Sto2, &TDataIdx::Sto2U},
    {97, "％Ｒ", &TChartSeriesFields::FLineSrRU, 2, &TDataIdx::R1, &TDataIdx::RU},
    {98, "ＵＯ", &TChartSeriesFields::FLineSrUoU, 2, &TDataIdx::Uo1, &TDataIdx::UoU},
    {103, "S-ROC", &TChartSeriesFields::FLineSrSRocU, 2, &TDataIdx::SRoc1, &TDataIdx::SRocU},
    {104, "コポック", &TChartSeriesFields::FLineSrCoU, 2, &TDataIdx::CoU, &TDataIdx::CoU},
};

// The close's distance from a band's middle in σ; empty while the period
// reaches back to or before the first bar.
QString SigmaText(int APeriod, int ACursor, Currency AClose, Currency AMid, Currency ASigma) {
  // With a period of 25, cursor bar 25 still gives an empty text and bar 26 is the first with a
  // figure. A close of 1030 over a middle of 1000 with σ at 20 then reads 1.5σ.
  if (APeriod >= ACursor) return {};
  // A σ of zero, as when all closes of the period are equal, shows 0 instead of dividing.
  const Currency d = ASigma == Currency() ? Currency() : (AClose - AMid) / ASigma;
  return FormatCurr(QStringLiteral("0.0#σ"), d);
}

}  // namespace

void TPriceLegend::KeyAtrB(int AKey) {
  if (!C.IsItem(chiAtrB)) return;
  // Keys 67, 68 and 69 are upper, base and lower, and 1 + 2 * n turns them into series elements 1,
  // 3 and 5.
  const int n = AKey - 67;
  const Currency v = n == 0 ? Cur.X().AtrBUp : (n == 1 ? Cur.X().AtrBase : Cur.X().AtrBLo);
  if (Collect) return Register(AKey, v, 1);
  const TSimThRec& t = Ths();
  const TChartSeries* s = C.FLineSrAtrB[size_t(1 + 2 * n)];
  if (n == 0) return Boxed(s, FormatCurr(QStringLiteral("ＡＴＲ: +0.0 "), t.SimAtrKu), Price(v));
  // SimAtrKk carries its own sign. The caption prints a fixed minus, so the factor is negated
  // first: -1.5 is shown as -1.5 and not with two signs.
  if (n == 2) return Boxed(s, FormatCurr(QStringLiteral("ＡＴＲ: -0.0 "), -t.SimAtrKk), Price(v));
  Boxed(s, QStringLiteral("ＡＴＲ　( %1 ").arg(Prm().Atr1), Price(v));
  // Subtracting the signed lower factor gives the full width in ATR units: 2.0 and -1.5 make 3.5.
  // The value beside it is the same width as a price.
  Plain(s, FormatCurr(QStringLiteral(" 〃 ±0.0#   **"), t.SimAtrKu - t.SimAtrKk), Price(Cur.X().AtrBUp - Cur.X().AtrBLo));
}

void TPriceLegend::KeyVvs(int AKey) {
  if (!C.IsItem(chiVvs)) return;
  // Key 70 pairs the upper stop with the fall count and element 1, key 71 the lower stop with the
  // rise count and element 2. The one flag keeps value, count and series together.
  const bool down = AKey == 70;
  const Currency v = down ? Cur.X().VvsUpper : Cur.X().VvsLower;
  if (Collect) return Register(AKey, v, 1);
  const QString cap = down ? FormatFloat(QStringLiteral("Vボラ▽ 0 "), Cur.X().VvsFallCnt)
                           : FormatFloat(QStringLiteral("Vボラ△ 0 "), Cur.X().VvsRiseCnt);
  Boxed(C.FPointSrVvs[down ? 1 : 2], cap, Price(v));
}

void TPriceLegend::KeyBoA(int AKey) {
  if (!C.IsItem(chiBoA)) return;
  const TBandLine& b = BoALines[AKey - 72];
  // Read before the collect test, so the sorted value and the drawn price come from the same
  // member.
  const Currency v = Cur.X().*b.Value;
  // The middle always counts two rows, with or without its σ row.
  if (Collect) return Register(AKey, v, AKey == 75 ? 2 : 1);
  // The series element is taken only in the display pass, after the item test above has passed.
  const TChartSeries* s = C.FLineSrBoA[size_t(b.Line)];
  const TSimThRec& t = Ths();
  const TChartParam& p = Prm();
  switch (AKey) {
    case 73:
      // The upper factor gets an explicit plus from the format, while the lower one in key 77 is
      // printed with its own sign. Both prices carry a star that sets the signal bands apart from
      // the fixed ones.
      return Boxed(s, U8(b.Cap) + FormatCurr(QStringLiteral("+0.0#σ"), t.SimBo1u), QStringLiteral("* ") + Price(v));
    case 77:
      return Boxed(s, U8(b.Cap) + FormatCurr(QStringLiteral("0.0#σ"), t.SimBo1k), QStringLiteral("* ") + Price(v));
    case 75:
      Boxed(s, QStringLiteral("ボリンB1( %1 ").arg(p.BoriA1), Price(v));
      // This row tells where the close stands relative to the middle, in σ and as an amount, so
      // both arguments start from the middle.
      if (p.BoriAR)
        Plain(s, QStringLiteral(" 〃 　") + SigmaText(p.BoriA1, C.CursorIdx, RefClose, v, Cur.X().BoASg),
              Amount(v, RefClose));
      return;
    default:
      return Boxed(s, U8(b.Cap), Price(v));
  }
}

void TPriceLegend::KeyBoB(int AKey) {
  if (!C.IsItem(chiBoB)) return;
  const TBandLine& b = BoBLines[AKey - 79];
  const Currency v = Cur.X().*b.Value;
  // Key 81 reserves its three rows, the box, the σ row and the width row, whether or not BoriBR is
  // on. Changing what is drawn there calls for changing this count.
  if (Collect) return Register(AKey, v, AKey == 81 ? 3 : 1);
  const TChartSeries* s = C.FLineSrBoB[size_t(b.Line)];
  const TSimThRec& t = Ths();
  const TChartParam& p = Prm();
  switch (AKey) {
    case 79:
      return Boxed(s, U8(b.Cap) + FormatCurr(QStringLiteral("+0.0σ"), t.SimBoB1u), QStringLiteral("* ") + Price(v));
    case 83:
      return Boxed(s, U8(b.Cap) + FormatCurr(QStringLiteral("0.0σ"), t.SimBoB1k), QStringLiteral("* ") + Price(v));
    case 81:
      Boxed(s, QStringLiteral("ボリンB2( %1 ").arg(p.BoriB1), Price(v));
      if (!p.BoriBR) return;
      Plain(s, QStringLiteral(" 〃 　") + SigmaText(p.BoriB1, C.CursorIdx, RefClose, v, Cur.X().BoBSg),
            Amount(v, RefClose));
      // The lower factor is signed, so the difference is the full width: 2.0 and -2.0 show 4.0σ,
      // next to the price distance between the two signal bands.
      Plain(s, FormatCurr(QStringLiteral(" 〃 ±0.0#σ **"), t.SimBoB1u - t.SimBoB1k),
            Price(Cur.X().BoBUpSim - Cur.X().BoBLoSim));
      return;
    default:
      return Boxed(s, U8(b.Cap), Price(v));
  }
}

void TPriceLegend::KeyScal(int AKey) {
  if (!C.IsItem(chiScal)) return;
  // States 1, 2 and 12 are the buy side, 5, 6 and 11 the sell side, and any other value is
  // resting. The turning states 12 and 11 show no profit.
  const int st = Cur.X().ScalSt;
  QString cap = QStringLiteral("Scalp -休-"), profit;
  // The resting states have no colour of their own: a neutral grey.
  TColor col = clGray;
  if (st == 1 || st == 2 || st == 12) {
    col = P.GetBandColor(73, 0);
    cap = st == 12 ? QStringLiteral("Scalp 買転") : QStringLiteral("Scalp 買い");
    if (st != 12) P.PriceToStr(2, true, profit, RefClose - Cur.X().ScalPr);
  } else if (st == 5 || st == 6 || st == 11) {
    col = P.GetBandColor(74, 0);
    cap = st == 11 ? QStringLiteral("Scalp 売転") : QStringLiteral("Scalp 売り");
    // The operands are swapped against the buy side so that a gain is positive on both. From 1000
    // with the close at 990, a sell gives 10 and a buy -10.
    if (st != 11) P.PriceToStr(2, true, profit, Cur.X().ScalPr - RefClose);
  }
  // The collect test stands after the state is worked out, since the extra row counts only when
  // there is a profit text. The same test decides below whether that row is drawn, which keeps
  // count and drawing in step.
  if (Collect) return AddLegendValue(AKey, 1, !profit.isEmpty(), Cur.X().ScalPr, RefClose, 1);
  RowPos = DrawLegendRow(C.FArrowKabuka, RowPos, cap, Price(Cur.X().ScalPr), true, col, 0);
  if (!profit.isEmpty()) Plain(C.FArrowKabuka, QStringLiteral("〃現在損益"), profit, col);
}

// One key can draw several rows here, one for each line that passes the tests, and they stay
// together at this key's place in the sorted order.
void TPriceLegend::KeyTrLin(int AKey) {
  if (!C.IsItem(chiTrLin) || C.TrLines.empty()) return;
  if (Collect) return Register(AKey, C.GetTrLineValue(0, C.CursorIdx), 1);
  for (size_t i = 0; i < C.TrLines.size(); ++i) {
    const TTrLine& l = C.TrLines[i];
    // A line counts only if it began before the cursor bar. One that starts on that very bar is
    // left out.
    if (l.Style != 1 || (l.Style_ != 1 && l.Style_ != 2) || l.StDt >= Cur.Dt) continue;
    const Currency v = C.GetTrLineValue(int(i), C.CursorIdx);
    // A value of zero or less is no price to show, so the line is passed over and the loop goes
    // on.
    if (v <= Currency()) continue;
    QString text;
    P.PriceToStr(1, false, text, v);
    const bool down = l.Style_ == 1;
    RowPos = DrawLegendRow(C.FArrowKabuka, RowPos, down ? QStringLiteral("ﾄﾚﾝﾄﾞ下抜") : QStringLiteral("ﾄﾚﾝﾄﾞ上抜"),
                           text, true, down ? TColor(0xFF0000) : TColor(0x0000FF), 0);
  }
}

// One key serves both crosses, so their rows stay next to each other in every order. The value of
// the golden cross alone decides where the pair is sorted.
void TPriceLegend::KeyCross(int AKey) {
  const TChartSeries* gc = C.FLineSrAvGcU[2];
  const TChartSeries* dc = C.FLineSrAvDcU[2];
  if (!gc && !dc) return;
  if (Collect) return Register(AKey, Cur.X().AvGcU, 1);
  const TSimThRec& t = Ths();
  // The averages are named from the pair code in the simulation thresholds. A code past 5 has no
  // name, and the caption then ends at the bracket.
  Boxed(gc, QStringLiteral("GC(%1").arg(AvPairName(Prm(), t.SimAvAk)), FormatCurr(QStringLiteral("0.00 %"), Cur.X().AvGcU));
  Boxed(dc, QStringLiteral("DC(%1").arg(AvPairName(Prm(), t.SimAvAu)), FormatCurr(QStringLiteral("0.00 %"), Cur.X().AvDcU));
}

void TPriceLegend::KeyReadOut(int AKey) {
  const TReadOutRow* r = nullptr;
  for (const TReadOutRow& row : ReadOuts)
    if (row.Key == AKey) r = &row;
  // A key without an entry draws and registers nothing, so widening a range in the key table has
  // no effect until a row is added to ReadOuts.
  if (!r) return;
  const TChartSeries* s = (C.*r->Series)[size_t(r->Line)];
  // A series that is not shown drops out in both passes, so no sorted place is kept for it.
  if (!s) return;
  if (Collect) return Register(AKey, Cur.X().*r->Plotted, 1);
  const Currency reading = Cur.X().*r->Reading;
  // The percent form is the default. Keys 87, 88 and 104 replace it below, so a new indicator
  // measured in prices needs its own line there.
  QString value = FormatCurr(QStringLiteral("0.00 %"), reading);
  const TChartParam& p = Prm();
  // The histograms show a price, or their percent reading in percent mode.
  if (AKey == 87) value = p.MacdD != 1 ? Price(Cur.X().MACD) : FormatCurr(QStringLiteral("0.00 %"), Cur.X().MacdPct);
  if (AKey == 88) value = p.MacBD != 1 ? Price(Cur.X().MACB) : FormatCurr(QStringLiteral("0.00 %"), Cur.X().MacBPct);
  if (AKey == 104) value = Price(reading);
  Boxed(s, U8(r->Cap), value);
}

void TPriceLegend::KeyEld(int AKey) {
  if (!C.IsItem(chiEldU)) return;
  const TChartParam& p = Prm();
  const QString fmt = p.EldD == 0 ? QStringLiteral("0.00  ") : QStringLiteral("0.00 %");
  if (AKey == 101) {
    // The pen belongs to the fast line type only, hence the cast. A missing series, one of another
    // type and one with a clear pen all end the key in both passes.
    const auto* avg = dynamic_cast<const TFastLineSeries*>(C.FLineSrEldU[1]);
    if (!avg || avg->LinePen.Style == psClear) return;
    if (Collect) return Register(AKey, Cur.X().EldBase, 2);
    Boxed(avg, QStringLiteral("エルダ(%1 ").arg(p.Eld1, 3), Price(Cur.X().EldBase));
    // The amount is placed in the caption and the rate in the value, the other way round from the
    // rows of ChangeRows.
    Plain(avg, Amount(Cur.X().EldBase, RefClose), Rate(Cur.X().EldBase, RefClose));
    return;
  }
  const bool bull = AKey == 100;
  const TChartSeries* s = C.FLineSrEldU[bull ? 2 : 3];
  // As with the other read-outs, the plotted value is registered while the row shows the reading
  // itself: EldU against Eld, EldL against EldBear.
  if (Collect) return Register(AKey, bull ? Cur.X().EldU : Cur.X().EldL, 1);
  Boxed(s, bull ? QStringLiteral("ｴﾙﾀﾞ･ブル") : QStringLiteral("ｴﾙﾀﾞ･ベア"),
        FormatCurr(fmt, bull ? Cur.X().Eld : Cur.X().EldBear));
}

void TPriceLegend::KeyAvK(int AKey) {
  if (!C.IsItem(chiAvK)) return;
  // Keys 105, 106 and 107 select lips, teeth and jaw. The table order has to follow the keys,
  // since the key alone is the index.
  const TBandLine& b = AvKLines[AKey - 105];
  const Currency v = Cur.X().*b.Value;
  if (Collect) return Register(AKey, v, 1);
  Boxed(C.FLineSrAvK[size_t(b.Line)], U8(b.Cap), Price(v));
}
