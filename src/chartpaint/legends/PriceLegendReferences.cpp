// Legend keys 23 and 108..178 (171 aside): past prices, the comparison
// codes, the classic and Fibonacci pivots, the average prices of the user's
// own trades and own simulation, the levels of the Fibonacci, channel, fan
// and Gann drawings, the three exit rules of the trade simulation and the
// four Bollinger groups.

#include <array>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "chartpaint/legends/LegendRows.h"
#include "chartpaint/legends/PriceLegend.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"

namespace {

// TColor keeps red in the lowest byte and blue in the highest of the three, so 0x0000FF is red and
// not blue.
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, Green = 0x008000;
const QString NoValue = QStringLiteral("-----");

// The past-price captions by bar unit (OldKn 2..5) and period (1..5).
QString PastCaption(int AUnit, int K) {
  // Unit 3 with period 2 gives "２週間前". Values outside the two tables return an empty caption,
  // which also keeps the indexes in range.
  static const char* const Digits[] = {"１", "２", "３", "４", "５"};
  static const char* const Units[] = {"日前", "週間前", "ヶ月前", "年前"};
  if (K < 1 || K > 5 || AUnit < 2 || AUnit > 5) return {};
  return U8(Digits[K - 1]) + U8(Units[AUnit - 2]);
}

// A pivot row: its key, caption, series slot and bar field.
struct TPivotRow {
  int Key;
  const char* Cap;
  bool Fibo;  // a Fibonacci pivot (chiFbPv), else a classic one (chiPivo)
  int Slot;   // index in FLineSrPivo / FLineSrFbPv
  Currency TDataIdx::*Value;
};
// Searched by key, so the order of the rows is free, but each slot has to match the series that
// plots the field. For the Fibonacci rows the slot is the level number plus one: FbPvL4, the
// centre, sits in slot 5.
constexpr TPivotRow PivotRows[] = {
    {23, "FPivot", true, 5, &TDataIdx::FbPvL4}, {114, "HBOP", false, 4, &TDataIdx::PivoHBOP},
    {115, "Ｒ２", false, 3, &TDataIdx::PivoR2}, {116, "Ｒ１", false, 2, &TDataIdx::PivoR1},
    {117, "Pivot", false, 1, &TDataIdx::PivoP}, {118, "Ｓ１", false, 5, &TDataIdx::PivoS1},
    {119, "Ｓ２", false, 6, &TDataIdx::PivoS2}, {120, "LBOP", false, 7, &TDataIdx::PivoLBOP},
    {121, "FR3", true, 2, &TDataIdx::FbPvL1},   {122, "FR2", true, 3, &TDataIdx::FbPvL2},
    {123, "FR1", true, 4, &TDataIdx::FbPvL3},   {124, "FS1", true, 6, &TDataIdx::FbPvL5},
    {125, "FS2", true, 7, &TDataIdx::FbPvL6},   {126, "FS3", true, 8, &TDataIdx::FbPvL7},
};

// The exit rules: keys 172..174.
struct TExitRule {
  const char* EntryCap;
  const char* ExitCap;
  TSimItem LongSim, ShortSim;  // the exit signals of a long and of a short
  TSimKtLevel LongLevel, ShortLevel;
};
// Indexed by key minus 172, in step with the Gates array in KeyExit; a new rule needs an entry in
// both at the same place.
constexpr TExitRule ExitRules[] = {
    {"損切仕掛", "　〃 損切", smKt1u, smKt1k, klLongStop, klShortStop},
    {"利確仕掛", "　〃 利確", smKt2u, smKt2k, klLongTarget, klShortTarget},
    {"トレール仕掛", "　〃 トレール", smKt3u, smKt3k, klLongTrail, klShortTrail},
};

}  // namespace

// ---- keys 108..112

void TPriceLegend::KeyOld(int AKey) {
  // Key 108 is period 1. The series array is used from slot 1 but the values from 0, so period 1
  // reads FLineSrOld[1] and Old[0].
  const int k = AKey - 107;
  if (!C.IsOldShown(k, true)) return;
  const TChartSeries* s = C.FLineSrOld[size_t(k)];
  const Currency v = Cur.X().Old[size_t(k - 1)];
  if (Collect) return Register(AKey, v, 1);
  Boxed(s, PastCaption(Prm().OldKn, k), Price(v));
  // Without a close on the previous bar there is nothing to compare with, so only the price row
  // appears.
  if (Prev.Ed <= Currency()) return;
  const Currency before = Prev.X().Old[size_t(k - 1)];
  const QString diff = Amount(before, v);
  Plain(s, QStringLiteral(" [%1]").arg(diff), Rate(before, v));
}

// ---- key 113

void TPriceLegend::KeyExCd(int) {
  // Finds the first comparison code that is shown; the test on first ends the loop at the first
  // hit. That one code fixes the place of the whole block in the legend, and if none is shown the
  // block is left out.
  int first = 0, lineId = 0;
  for (int k = 1; k <= ExDataCount && first == 0; ++k)
    if (C.IsExCdShown(k, lineId)) first = k;
  if (first == 0) return;
  if (Collect) {
    const TChartSeries* line = C.FLineSrExCd[size_t(first)];
    if (!line || !line->GetVertAxis() || !C.FArrowKabuka) return;
    const Currency v = C.GetExCdValue(C.CursorIdx, first, -1);
    // A comparison code has its own price scale, so its value cannot be ordered against the other
    // rows directly. It is turned into a screen height on its own axis and then read back as a
    // price on the main axis: a code at 50 drawn level with a price of 1200 is ordered as 1200.
    // Both series are needed for this, hence the null tests above.
    const int y = line->GetVertAxis()->CalcPosValue(v.ToDouble());
    return AddLegendValue(113, 5, false, Currency(C.FArrowKabuka->YScreenToValue(y)), RefClose);
  }
  for (int k = 1; k <= ExDataCount; ++k) {
    // The rows of the comparison codes stop at the price pane's bottom.
    if (C.GetPaneBottom(0) < RowPos + TextH()) return;
    QString name, value;
    C.GetExCdName(k, name);
    P.GetExCdText(C.CursorIdx, k, value);
    Boxed(C.FLineSrExCd[size_t(k)], name, value);
  }
}

// ---- keys 23, 114..126

void TPriceLegend::KeyPivot(int AKey) {
  const TPivotRow* r = nullptr;
  for (const TPivotRow& row : PivotRows)
    if (row.Key == AKey) r = &row;
  if (!r || !C.IsItem(r->Fibo ? chiFbPv : chiPivo)) return;
  // Past the last priced bar the rows count against the reference an
  // earlier pivot row left, or against the entry's own centre.
  Currency ref;
  if (Cur.Ed > Currency()) {
    // Remembered in PivotRef, so that later pivot rows of a bar without a close can still use it.
    ref = PivotRef = Cur.Ed;
  } else if (PivotRef > Currency()) {
    ref = PivotRef;
  } else {
    // The first pivot row to get here sets the reference for those that follow. If that is a
    // classic row with PivoP at 1000, the Fibonacci rows after it are ordered around 1000 too, and
    // both sets share one centre.
    ref = PivotRef = r->Fibo ? Cur.X().FbPvL4 : Cur.X().PivoP;
  }
  const Currency v = Cur.X().*r->Value;
  if (Collect) return AddLegendValue(AKey, 1, false, v, ref);
  const TSeriesArray& lines = r->Fibo ? C.FLineSrFbPv : C.FLineSrPivo;
  Boxed(lines[size_t(r->Slot)], U8(r->Cap), Price(v));
}

// ---- keys 127..130

void TPriceLegend::KeyAvPrice(int AKey) {
  // Keys 127 and 128 are the buy and sell side of the user's own trades, 129 and 130 those of the
  // own simulation. The two halves read different sources and have different gates, but both draw
  // a price row with a detail row below it.
  const bool buy = AKey == 127 || AKey == 129;
  const TChartSeries* s = C.FLineSrBase;
  if (AKey <= 128) {
    if (!C.IsTrAvShown()) return;
    const Currency av = buy ? Cur.X().PosBuyAv : Cur.X().PosSellAv;
    if (Collect) return Register(AKey, av, 2);
    RowPos = DrawLegendRow(s, RowPos, buy ? QStringLiteral("買単価") : QStringLiteral("売単価"), Price(av), true,
                           buy ? Red : Blue, 0);
    // The sold quantity is kept negative.
    const Currency qty = buy ? Cur.X().PosBuyQty : -Cur.X().PosSellQty;
    return Plain(s, QStringLiteral("   数量"), FormatCurr(QStringLiteral(",#"), qty), lcFont);
  }
  if (!C.IsItem(chiSmAv)) return;
  const TMySimLedger& l = Cur.S().MySim[size_t(buy ? MySimBuySide : MySimSellSide)];
  if (Collect) return Register(AKey, l.AvPrice, 2);
  RowPos = DrawLegendRow(s, RowPos, buy ? QStringLiteral("買単価") : QStringLiteral("売単価"), Price(l.AvPrice), true,
                         buy ? Red : Blue, 0);
  // Kinds bit 2 settles the long side, bit 6 the short side.
  const bool closed = (l.Kinds & (1u << (buy ? 2 : 6))) != 0;
  // Only the caption depends on whether the side was settled on this bar; the value is the ledger
  // total either way.
  const QString cap = closed ? QStringLiteral("決済利益") : FormatFloat(QStringLiteral("数量 x 0"), double(l.Position));
  Plain(s, cap, Price(l.Total), lcFont);
}

// ---- keys 131..170

void TPriceLegend::KeyLevel(int AKey) {
  // The key range selects the drawing, and each branch turns the key into a level number i that
  // falls as the key rises. From i come the caption, the value and the pen; the gate and the
  // drawing below are shared.
  const TChartParam& p = Prm();
  TChtItem item = chiFibo;
  QString cap;
  Currency v;
  int pen = 0;
  if (AKey <= 145) {
    // Key 131 gives level 11 and pen 324, key 145 level -3 and pen 310. FiboLevel turns the level
    // into the array index, as levels can be negative.
    const int i = 142 - AKey;  // 11 .. -3
    cap = p.FiboS[size_t(FiboLevel(i))];
    v = P.FiboLevels[size_t(FiboLevel(i))];
    pen = 313 + i;
  } else if (AKey <= 154) {
    // The offset of 2 moves levels -2..6 to indexes 0..8; key 146 is level 6, index 8, pen 333.
    const int i = 152 - AKey;  // 6 .. -2
    item = chiFiboC;
    cap = p.FiboCS[size_t(i + 2)];
    v = P.ChannelValues[size_t(i + 2)];
    pen = 327 + i;
  } else if (AKey <= 161) {
    const int i = 158 - AKey;  // 3 .. -3
    item = chiFiboF;
    cap = p.sFiboF[size_t(i + 3)];
    v = P.FanValues[size_t(i + 3)];
    pen = 337 + i;
  } else {
    // Key 162 is level 9 with index 8 and pen 87, key 170 level 1 with index 0 and pen 95. Key 171
    // would give index -1 and must not reach this branch.
    const int i = 171 - AKey;  // 9 .. 1
    item = chiGann;
    cap = p.GannS[size_t(i - 1)];
    v = P.GannValues[size_t(i - 1)];
    pen = 96 - i;
  }
  // A level with an empty caption counts as switched off and is neither registered nor drawn.
  if (!C.IsItem(item) || cap.isEmpty()) return;
  if (Collect) return Register(AKey, v, 1);
  RowPos = DrawLegendRow(C.FLineSrBase, RowPos, cap, Price(v), true, LinePens[size_t(pen)].Color, 0);
}

// ---- keys 172..174

void TPriceLegend::KeyExit(int AKey) {
  static constexpr TChtItem Gates[] = {chiKt1, chiKt2, chiKt3};
  const int rule = AKey - 172;
  if (!C.IsItem(Gates[rule])) return;
  const TExitRule& r = ExitRules[rule];
  const Currency entry = Cur.S().SimEntryPrice;
  // Without an entry price the block is ordered just below the reference close, so it still gets a
  // place and shows its dashes.
  if (Collect) return Register(AKey, entry > Currency() ? entry : RefClose - Currency(1), rule == 0 ? 1 : 3);
  const TChartSeries* s = C.FArrowKabuka;
  RowPos = DrawLegendRow(s, RowPos, U8(r.EntryCap), entry > Currency() ? Price(entry) : NoValue, true, Green, 0);

  const Currency longExit = Cur.S().SimKtLevels[r.LongLevel], shortExit = Cur.S().SimKtLevels[r.ShortLevel];
  // A level above zero marks the side as open, and the long side is looked at first. If neither is
  // set, the texts keep their dashes and the colour stays at pen 405.
  const bool isLong = longExit > Currency();
  const bool isShort = !isLong && shortExit > Currency();
  QString exitText = NoValue, widthText = NoValue, rest = NoValue;
  TColor color = LinePens[405].Color;
  if (isLong || isShort) {
    const Currency exit = isLong ? longExit : shortExit;
    const bool flg = Prm().KtFlg;
    // KtFlg chooses between the bar's high and low and its close. With it off, a close of 1010 and
    // a long stop at 950 leave 950 - 1010 = -60, and a long target at 1100 leaves 1010 - 1100 =
    // -90: negative as long as the exit is not reached.
    const Currency hi = flg ? Cur.Hi : Cur.Ed, lo = flg ? Cur.Lo : Cur.Ed;
    Currency remaining;
    switch (rule) {
      case 0:
        remaining = isLong ? exit - hi : lo - exit;
        break;
      case 1:
        remaining = isLong ? lo - exit : exit - hi;
        break;
      default:
        remaining = isLong ? exit - Cur.Hi : Cur.Lo - exit;
        break;
    }
    color = LinePens[isLong ? 141 : 142].Color;
    exitText = Price(exit);
    widthText = Price(P.GetKtWidth(isLong ? r.LongSim : r.ShortSim, entry));
    P.PriceToStr(2, true, rest, remaining);
  }
  RowPos = DrawLegendRow(s, RowPos, U8(r.ExitCap), exitText, true, color, 0);
  Plain(s, BracketName(widthText), QStringLiteral("決済迄 ") + rest, color);
}

// ---- keys 175..178

void TPriceLegend::KeyBo4(int AKey) {
  // Keys 175..178 select one of four groups, g = 0..3, through parallel tables of fields and
  // settings. The block is ordered by its middle line, with the upper band drawn above it and the
  // lower one below.
  if (!C.IsItem(chiBo4)) return;
  const int g = AKey - 175;
  static constexpr Currency TDataIdx::*Up[] = {&TDataIdx::Bo4AUp, &TDataIdx::Bo4BUp, &TDataIdx::Bo4CUp,
                                               &TDataIdx::Bo4DUp};
  static constexpr Currency TDataIdx::*Mid[] = {&TDataIdx::Bo4AMid, &TDataIdx::Bo4BMid, &TDataIdx::Bo4CMid,
                                                &TDataIdx::Bo4DMid};
  static constexpr Currency TDataIdx::*Lo[] = {&TDataIdx::Bo4ALo, &TDataIdx::Bo4BLo, &TDataIdx::Bo4CLo,
                                               &TDataIdx::Bo4DLo};
  const Currency mid = Cur.X().*Mid[g];
  if (Collect) return Register(AKey, mid, 2);
  const TChartParam& p = Prm();
  const std::array<Currency, 4> sigma{p.Bo4SiA, p.Bo4SiB, p.Bo4SiC, p.Bo4SiD};
  const std::array<int, 4> period{p.Bo4KiA, p.Bo4KiB, p.Bo4KiC, p.Bo4KiD};
  // Each group owns three consecutive series and this is the second of them: slots 2, 5, 8 and 11.
  // All three rows of the group use it.
  const TChartSeries* s = C.FLineSrBo4[size_t(2 + 3 * g)];
  // Leaves a gap above the block; the same step at the end sets it off from the row that follows.
  RowPos += P.GetTextH2();
  Plain(s, FormatCurr(QStringLiteral("　+0.0σ"), sigma[size_t(g)]), Price(Cur.X().*Up[g]));
  Boxed(s, QStringLiteral("ボリン%1 ( %2 ").arg(QLatin1Char(char('A' + g))).arg(period[size_t(g)]), Price(mid));
  Plain(s, FormatCurr(QStringLiteral("　-0.0σ"), sigma[size_t(g)]), Price(Cur.X().*Lo[g]));
  RowPos += P.GetTextH2();
}
