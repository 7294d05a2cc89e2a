/*
 * Turns the chart's simulation ledgers into the texts and figures of the result window, and
 * deletes entries from its dataset. Flags 1 to 4 belong to the buy side and 5 to 8 to the sell
 * side, a split shared by the texts, pick lists, read-only rule and bar cells. BuildMySimTable
 * converts each period's sums, keeps running totals and lays out a carry-over row, up to nine
 * periods and a totals row. Candle geometry is computed apart from the painting, so
 * PaintMySimCandle only draws finished pixel positions.
 */
#include "chartwindow/MySimResults.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "chart/ChartA.h"
#include "chartwindow/BarDiary.h"
#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "platform/ClientDataSet.h"
#include "platform/chart/ChartCanvas.h"
#include "widgetbase/FormColors.h"

namespace {

const char* const MySimFlagTexts[9] = {"",         "▲：買い", "▲X：決済", "△：指値", "△X：取消",
                                       "▼：売り", "▼X：決済", "▽：指値", "▽X：取消"};

// The grid's cells on the chart's per-period sums: one table, checked by
// the compiler (a cell and its sum have the same type).
struct TMySimIntCell {
  int TMySimCells::* Cell;
  int TMySimSums::* Sum;
  int Sign;
};
constexpr TMySimIntCell MySimIntCells[] = {
    {&TMySimCells::SiSu, &TMySimSums::FilledQty, 1},
    {&TMySimCells::KeSu, &TMySimSums::SettledQty, -1},  // an exit counts negative
    {&TMySimCells::YoSu, &TMySimSums::LimitQty, 1},
    {&TMySimCells::YkSu, &TMySimSums::LimitFilled, 1},
};
struct TMySimCurrCell {
  Currency TMySimCells::* Cell;
  Currency TMySimSums::* Sum;
};
constexpr TMySimCurrCell MySimCurrCells[] = {
    {&TMySimCells::SiMn, &TMySimSums::Cost},     {&TMySimCells::KeMn, &TMySimSums::Proceeds},
    {&TMySimCells::MxRi, &TMySimSums::Favour},   {&TMySimCells::MxSo, &TMySimSums::Adverse},
    {&TMySimCells::RiHa, &TMySimSums::BestGain}, {&TMySimCells::RiMn, &TMySimSums::Realised},
};

// The period into the running sums; with the extremes also the largest
// profit and the largest loss.
void MySimAddRow(TMySimCells& ASum, const TMySimCells& APeriod, bool AExtremes) {
  // RiHa is not added, because BuildMySimTable puts a mean in its place in the totals row.
  ASum.SiSu += APeriod.SiSu;
  ASum.KeSu += APeriod.KeSu;
  ASum.YoSu += APeriod.YoSu;
  ASum.YkSu += APeriod.YkSu;
  ASum.SiMn += APeriod.SiMn;
  ASum.KeMn += APeriod.KeMn;
  ASum.RiMn += APeriod.RiMn;
  if (AExtremes) {
    ASum.MxRi = std::max(ASum.MxRi, APeriod.MxRi);
    // Losses are negative, so the minimum is the largest loss: -300 replaces -100.
    ASum.MxSo = std::min(ASum.MxSo, APeriod.MxSo);
  }
}

QString MySimQty(int AQty) { return AQty == 0 ? QString() : QString::number(AQty); }

}  // namespace

QString MySimFlagText(int AFlag) {
  return AFlag >= 1 && AFlag <= 8 ? QString::fromUtf8(MySimFlagTexts[AFlag]) : QString();
}

// Empty or non-numeric text gives 0, which belongs to neither side.
int MySimFlagOf(const QString& AText) {
  bool ok = false;
  const int f = AText.trimmed().toInt(&ok);
  return ok ? f : 0;
}

QStringList MySimPickList(bool ABuy) {
  QStringList list;
  // Each choice begins with its flag digit, which is what MySimFlagInput keeps of a picked text.
  for (int f = ABuy ? 1 : 5, last = ABuy ? 4 : 8; f <= last; ++f)
    list << QStringLiteral("%1：%2").arg(f).arg(MySimFlagText(f));
  return list;
}

QString MySimFlagInput(const QString& AText) { return AText.left(1); }

TMySimReadOnly MySimReadOnlyOf(int AFlag) {
  TMySimReadOnly r;
  r.Buy = AFlag >= 5 && AFlag <= 8;
  r.Sell = AFlag >= 1 && AFlag <= 4;
  return r;
}

TMySimEntryCells MySimEntryCellsOf(const TChartA& C, int AFlag, int AQty, Currency APrice) {
  TMySimEntryCells cells;
  if (AFlag < 1 || AFlag > 8) return cells;
  std::array<QString, 3>& side = AFlag <= 4 ? cells.Buy : cells.Sell;
  side[0] = MySimFlagText(AFlag);
  side[1] = FormatFloat(QStringLiteral("#"), AQty);
  C.PriceToStr(2, false, APrice, side[2]);
  return cells;
}

TMySimBarCells MySimBarCellsOf(const TChartA& C, int ABar) {
  TMySimBarCells cells;
  if (!C.InDspRange(ABar) || ABar >= int(C.Datas.size())) return cells;
  cells.InRange = true;
  const TData& b = C.Datas[size_t(ABar)];
  cells.Date = FormatDateTime(C.IsFunStyle() ? QStringLiteral("yyyy/mm/dd hh:nn:ss") : QStringLiteral("yyyy/mm/dd"),
                              b.Dt);
  const auto fill = [&C](const TMySimLedger& L, Currency AEntry, int AFirstFlag, std::array<bool, 4>& on,
                         std::array<QString, 4>& qty, std::array<QString, 4>& price) {
    // Kinds has one bit for each flag number. On the sell side, row 2 tests flag 5 + 2 = 7, the
    // mask 128.
    for (int r = 0; r < 4; ++r) on[size_t(r)] = (L.Kinds & (1u << (AFirstFlag + r))) != 0;
    qty = {MySimQty(L.Position), MySimQty(L.SettleQty), MySimQty(L.LimitQty), MySimQty(L.CancelQty)};
    C.PriceToStr(2, false, AEntry, price[0]);
    C.PriceToStr(2, false, L.SettlePrice, price[1]);
    C.PriceToStr(2, false, L.LimitPrice, price[2]);
    // A cancellation has a quantity but no price.
    price[3].clear();
  };
  fill(b.S().MySim[MySimBuySide], b.X().MySimBuyEntry, 1, cells.BuyOn, cells.BuyQty, cells.BuyPrice);
  fill(b.S().MySim[MySimSellSide], b.X().MySimSellEntry, 5, cells.SellOn, cells.SellQty, cells.SellPrice);
  return cells;
}

void MySimDeleteBefore(TClientDataSet& ADs) {
  if (!ADs.Active() || ADs.IsEmpty()) return;
  // RecNo is read once, before the deletions move the cursor. On record 3 the first record is
  // deleted three times, which removes entries 1, 2 and the selected 3.
  for (int n = ADs.RecNo(); n > 0; --n) {
    ADs.First();
    ADs.Delete();
  }
}

void MySimDeleteAll(TClientDataSet& ADs) {
  if (!ADs.Active()) return;
  while (!ADs.IsEmpty()) {
    ADs.Last();
    ADs.Delete();
  }
}

TMySimCells MySimCellsOf(const TMySimSums& ASums) {
  TMySimCells c;
  // The sign turns a settled quantity of 200 into a KeSu of -200; BuildMySimTable relies on this
  // when it tests for exits.
  for (const TMySimIntCell& m : MySimIntCells) c.*m.Cell = m.Sign * (ASums.*m.Sum);
  for (const TMySimCurrCell& m : MySimCurrCells) c.*m.Cell = ASums.*m.Sum;
  return c;
}

TMySimTable BuildMySimTable(const TChartA& C) {
  TMySimTable t;
  // Minute charts without session names line their dates up with two
  // ideographic blanks; minute charts with them need none.
  QString prefix = QStringLiteral(" ");
  if (C.IsFunStyle()) prefix = C.GetParam().PtCan3 == 1 ? QString() : QStringLiteral("\u3000\u3000");
  std::array<TMySimCells, 2> sums{};
  std::array<Currency, 2> widthSum{};
  std::array<int, 2> widthCnt{};
  Currency rangeSum;
  int rangeCnt = 0;
  // n is the last period and f the last one carried over. Twelve periods give n = 11 and f = 2, so
  // 0 to 2 are carried and 3 to 11 listed. With five, f is 0: period 0 is still carried and 1 to 4
  // are listed.
  const int n = int(C.PtCans.size()) - 1;
  const int f = n > 9 ? n - 9 : 0;

  TMySimRow& carry = t.Rows[0];
  carry.Kind = TMySimRow::rkCarry;
  carry.Date = QStringLiteral("　　繰　越");
  if (n < 0) return t;
  for (int p = 0; p <= f; ++p)
    for (int side : {MySimBuySide, MySimSellSide})
      MySimAddRow(sums[size_t(side)], MySimCellsOf(C.PtCans[size_t(p)].MySim[size_t(side)]), false);
  carry.Values = true;
  // A copy of the sums so far; they go on growing below, so the totals include the carried
  // periods.
  carry.Cells = sums;

  int row = 1;
  // The row limit leaves room for the totals row.
  for (int p = f + 1; p <= n && row < MySimResultRows - 1; ++p, ++row) {
    const TPtCan& period = C.PtCans[size_t(p)];
    TMySimRow& r = t.Rows[size_t(row)];
    r.Kind = TMySimRow::rkPeriod;
    r.Values = r.Extremes = true;
    const int last = std::clamp(period.Last, 0, std::max(0, int(C.Datas.size()) - 1));
    r.Date = prefix + (C.Datas.empty() ? QString() : BarDiaryLongDate(C, C.Datas[size_t(last)].Dt, true));
    r.St = period.St;
    r.Hi = period.Hi;
    r.Lo = period.Lo;
    r.Ed = period.Ed;
    r.Nehaba = period.Hi - period.Lo;
    // The widest range is the common scale for all the candles, which keeps their heights
    // comparable.
    t.MaxRange = std::max(t.MaxRange, r.Nehaba);
    for (int side : {MySimBuySide, MySimSellSide}) {
      const TMySimCells cells = MySimCellsOf(period.MySim[size_t(side)]);
      r.Cells[size_t(side)] = cells;
      MySimAddRow(sums[size_t(side)], cells, true);
      // Only periods with an exit count towards the mean profit width; the others would pull it
      // down.
      if (cells.KeSu < 0) {
        widthSum[size_t(side)] += cells.RiHa;
        ++widthCnt[size_t(side)];
      }
    }
    rangeSum += r.Nehaba;
    ++rangeCnt;
  }

  TMySimRow& totals = t.Rows[size_t(row)];
  // One-based, unlike row: after nine periods row is 10 and TotalsRow 11.
  t.TotalsRow = row + 1;
  totals.Kind = TMySimRow::rkTotals;
  totals.Date = QStringLiteral("　　合　計/Ave");
  totals.Values = totals.Extremes = true;
  totals.Cells = sums;
  const auto mean = [&C](Currency ASum, int ACount) {
    // With a single period nothing is listed and the count is 0, so this test avoids a division by
    // zero.
    return ACount == 0 ? Currency() : C.RoundMySimPrice(DivCurrDbl(ASum.ToDouble(), ACount));
  };
  for (int side : {MySimBuySide, MySimSellSide})
    totals.Cells[size_t(side)].RiHa = mean(widthSum[size_t(side)], widthCnt[size_t(side)]);
  totals.Nehaba = mean(rangeSum, rangeCnt);
  return t;
}

TMySimCandle MySimCandleOf(const QRect& ACell, const TMySimRow& ARow, Currency ARange) {
  TMySimCandle k;
  // A range of zero must not get through, as the scale below divides by it.
  if (ARow.Kind != TMySimRow::rkPeriod || ARange <= Currency() || ARow.Hi <= Currency()) return k;
  k.Drawn = true;
  const double h = ACell.height() - 2;
  const int y0 = ACell.top() + ACell.height() / 2;
  const double mid = (ARow.Hi + ARow.Lo).ToDouble() / 2;
  const double r = ARange.ToDouble();
  // The middle of the row's range lies at the cell's centre. In a 32 pixel cell at top 0, h is 30
  // and y0 is 16; with Hi 110, Lo 90 and ARange 30, High becomes 6 and Low 26.
  const auto y = [&](Currency p) { return y0 - int(std::lround((p.ToDouble() - mid) * h / r)); };
  k.X = ACell.right() + 1 - 12;
  k.High = y(ARow.Hi);
  k.Low = y(ARow.Lo);
  // An unchanged price counts as up.
  k.Up = ARow.St <= ARow.Ed;
  k.BodyTop = std::min(y(ARow.St), y(ARow.Ed));
  k.BodyBottom = std::max(y(ARow.St), y(ARow.Ed));
  // A body of at most 3 pixels is painted as a single line at its middle.
  k.BodyLine = k.BodyBottom - k.BodyTop <= 3;
  return k;
}

void PaintMySimCandle(QPainter& P, const TMySimCandle& K, const TChartA& C) {
  if (!K.Drawn) return;
  const TStyleIni& st = C.StyleIni();
  const TColor line = K.Up ? st.CandleUpL : st.CandleDnL;
  const TColor body = K.Up ? st.CandleUpB : st.CandleDnB;
  TChartCanvas canvas;
  canvas.Begin(&P);
  canvas.Pen.Color = line;
  canvas.Pen.Width = 1;
  canvas.Pen.Style = psSolid;
  canvas.Line(K.X, K.High, K.X, K.Low + 1);
  const int left = K.X - 7, right = K.X + 7;
  if (K.BodyLine) {
    const int mid = (K.BodyTop + K.BodyBottom) / 2;
    canvas.Line(left, mid, right, mid);
  } else {
    FillGradient(canvas, left, K.BodyTop, right, K.BodyBottom, body, K.Up);
    // The clear brush lets the outline leave the gradient beneath it visible.
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(left, K.BodyTop, right, K.BodyBottom);
  }
  canvas.End();
}
