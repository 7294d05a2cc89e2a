/*
 * Builds the rows of the session profit table and the parent-bar gap table, and keeps the
 * bar-count choice that a chart had before a panel changed it. Both tables are made in one pass:
 * each accepted entry is formatted as text while its unrounded numbers go into running totals, and
 * the averages are taken from those totals at the end. Both get their row labels from
 * ParentBarLabel. TPtComboHold stands apart from the tables and does change the chart: Take saves
 * and sets, and a later Give on the same chart restores.
 */
#include "chartwindow/analysis/ParentBarTables.h"

#include <cmath>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// Pads to four places: 7 gives "[   7 ] ".
QString Count(int AValue) { return QString::asprintf("[%4d ] ", AValue); }
QString Rate(double AValue) { return FormatFloat(QStringLiteral(",0.00 %"), AValue); }
QString Money(double AValue) { return FormatFloat(QStringLiteral(",0"), AValue); }
QString Price(double AValue) { return FormatFloat(QStringLiteral(",0.#"), AValue); }
// Halves to even, as every rounding of the program's figures.
int RoundInt(double AValue) { return int(std::nearbyint(AValue)); }
// A count of 0 gives 0, so a table without rows still gets an average row.
double Avg(double ATotal, int ACount) { return ACount == 0 ? 0.0 : ATotal / ACount; }

}  // namespace

// Both arguments index Datas; if either is out of range the label is empty.
QString ParentBarLabel(TChartA& AChart, int AFirst, int ALast) {
  const int n = int(AChart.Datas.size());
  if (AFirst < 0 || ALast < 0 || AFirst >= n || ALast >= n) return {};
  const TDateTime d1 = AChart.Datas[size_t(AFirst)].Dt, d2 = AChart.Datas[size_t(ALast)].Dt;
  QString s;
  if (const auto* painting = dynamic_cast<const TChartPainting*>(AChart.Painting())) {
    painting->GetDateLabel(s, d1, d2);
  } else if (AChart.CalcOnly) {
    // A calculation-only chart takes no painting: a passing one labels.
    const TChartPainting labels(AChart);
    labels.GetDateLabel(s, d1, d2);
  } else {
    // Without a usable painting the label is just the last bar's date.
    s = FormatBarDate(chtDay, false, d2);
  }
  return s;
}

// Row i belongs to the i-th oldest session. With five sessions, Sessions[4] goes to row 1 and
// Sessions[1] to row 4, while Sessions[0], the newest, gets none. The prGap column is never
// written.
TPtRiekiTable PtRiekiTableOf(TChartA& AChart, const TAnalyzeStop& AStop) {
  TPtRiekiTable t;
  // The chart keeps its sessions newest first; the rows go oldest first.
  const int n = int(AChart.Sessions.size());
  auto oldest = [&](int k) -> const TSession& { return AChart.Sessions[size_t(n - 1 - k)]; };
  std::array<double, prColCount> total{};
  for (int i = 1; i <= PtRiekiSessionRows; ++i) {
    if (AStop && AStop()) {
      // The averages below are still made, over the rows filled before the stop.
      t.Stopped = true;
      break;
    }
    // The newest session is still under way: a row needs a later one.
    if (i >= n) continue;
    const TSession& s = oldest(i - 1);
    // The skipped session's row stays empty and later ones keep their row numbers, so Count can be
    // less than the last row used. A session that starts before SIndex but ends at or after it
    // counts in full.
    if (s.BarTo < AChart.SIndex) continue;
    auto& row = t.Rows[size_t(i)];
    const double rituK = s.BuyRateSum.ToDouble(), rituU = s.SellRateSum.ToDouble();
    const double riekiK = s.BuyAmountSum.ToDouble(), riekiU = s.SellAmountSum.ToDouble();
    row[prCap] = ParentBarLabel(AChart, s.BarFrom, s.BarTo);
    row[prCntK] = Count(s.BuyCnt);
    row[prRituK] = Rate(rituK);
    row[prRiekiK] = Money(riekiK);
    row[prCntU] = Count(s.SellCnt);
    row[prRituU] = Rate(rituU);
    row[prRiekiU] = Money(riekiU);
    row[prRituKU] = Rate(rituK + rituU);
    row[prRiekiKU] = Money(riekiK + riekiU);
    row[prRiMax] = Money(s.CumMax.ToDouble());
    row[prRiMin] = Money(s.CumMin.ToDouble());
    total[prCntK] += s.BuyCnt;
    total[prRituK] += rituK;
    total[prRiekiK] += riekiK;
    total[prCntU] += s.SellCnt;
    total[prRituU] += rituU;
    total[prRiekiU] += riekiU;
    total[prRituKU] += rituK + rituU;
    total[prRiekiKU] += riekiK + riekiU;
    total[prRiMax] += s.CumMax.ToDouble();
    total[prRiMin] += s.CumMin.ToDouble();
    ++t.Count;
  }
  auto& avg = t.Rows[PtRiekiAverageRow];
  auto a = [&](TPtRiekiCol c) { return Avg(total[c], t.Count); };
  avg[prCap] = QStringLiteral("平均");
  // Halves go to the even number: an average of 2.5 marks shows 2, and 3.5 shows 4.
  avg[prCntK] = Count(RoundInt(a(prCntK)));
  avg[prCntU] = Count(RoundInt(a(prCntU)));
  for (TPtRiekiCol c : {prRituK, prRituU, prRituKU}) avg[c] = Rate(a(c));
  for (TPtRiekiCol c : {prRiekiK, prRiekiU, prRiMax, prRiMin}) avg[c] = Money(RoundInt(a(c)));
  avg[prRiekiKU] = Money(a(prRiekiKU));
  return t;
}

// Walks PtCans from the end down to index 1, because each row needs the close of the entry before
// it; entry 0 therefore has no row of its own. That close is used even when the earlier entry is
// itself skipped.
std::vector<TPtGuGdRow> PtGuGdRowsOf(TChartA& AChart) {
  std::vector<TPtGuGdRow> rows;
  // GAP, 寄付下髭, 寄付上髭, 終値利益, Max利益, Max損失.
  std::array<double, 6> total{};
  int bull = 0, bear = 0;
  const TPtCans& cans = AChart.PtCans;
  const int bars = int(AChart.Datas.size());
  for (int j = int(cans.size()) - 1; j >= 1; --j) {
    const TPtCan& k = cans[size_t(j)];
    const double prev = cans[size_t(j - 1)].Ed.ToDouble();
    if (k.First < 0 || k.First >= bars || k.Last < 0 || k.Last >= bars) continue;
    if (k.First < AChart.SIndex || !(prev > 0)) continue;
    const double o = k.St.ToDouble(), h = k.Hi.ToDouble(), l = k.Lo.ToDouble(), c = k.Ed.ToDouble();
    TPtGuGdRow row;
    row.Cap = ParentBarLabel(AChart, k.First, k.Last);
    const double gap = o - prev;
    double lower = 0, upper = 0, close = 0, best = 0, worst = 0;
    bool hasLower = true, hasUpper = true;
    if (c > o) {
      row.Sub[1] = QStringLiteral("陽線");
      // Results are measured in the candle's own direction. Open 100, high 110, low 95, close 108
      // gives close 8, best 10, worst -5 and lower -5.
      close = c - o, best = h - o, worst = l - o, lower = l - o;
      hasUpper = false;
      ++bull;
    } else if (c < o) {
      row.Sub[1] = QStringLiteral("陰線");
      // The mirror case: open 100, high 104, low 90, close 92 gives close 8, best 10, worst -4 and
      // upper 4.
      close = o - c, best = o - l, worst = o - h, upper = h - o;
      hasLower = false;
      ++bear;
    } else {
      // A doji counts on both sides.
      row.Sub[1] = QStringLiteral("同値");
      // Close, best and worst stay 0 here, yet the row still counts in their averages.
      lower = l - o, upper = h - o;
      ++bull;
      ++bear;
    }
    row.Sub[0] = Price(gap);
    if (hasLower) row.Sub[3] = Price(lower);
    if (hasUpper) row.Sub[4] = Price(upper);
    row.Sub[5] = Price(close);
    row.Sub[6] = Price(best);
    row.Sub[7] = Price(worst);
    // This order must match the total indices used for the averages. A shadow that does not apply
    // adds 0.
    const std::array<double, 6> values = {gap, lower, upper, close, best, worst};
    for (size_t v = 0; v < values.size(); ++v) total[v] += values[v];
    rows.push_back(row);
  }
  const int n = int(rows.size());
  TPtGuGdRow avg;
  avg.Cap = QStringLiteral("平均");
  avg.Sub[0] = Price(Avg(total[0], n));
  // The shadows are averaged over the candles that have them: bull for the lower one, bear for the
  // upper one, each including the dojis.
  avg.Sub[3] = Price(Avg(total[1], bull));
  avg.Sub[4] = Price(Avg(total[2], bear));
  avg.Sub[5] = Price(Avg(total[3], n));
  avg.Sub[6] = Price(Avg(total[4], n));
  avg.Sub[7] = Price(Avg(total[5], n));
  // Added even when no bar qualified, so the result is never empty.
  rows.push_back(avg);
  return rows;
}

// The average row has no kind text and so gets -1.
int PtGuGdImage(const QString& AKind) {
  if (AKind.contains(QStringLiteral("陽"))) return 3;
  if (AKind.contains(QStringLiteral("陰"))) return 4;
  if (AKind.contains(QStringLiteral("同"))) return 5;
  return -1;
}

// A chart already at the panel's choice is not touched and nothing new is saved, so a Give without
// an earlier hold does nothing.
bool TPtComboHold::Take(TChartA& AChart) {
  if (AChart.GetComboIndex() == PanelComboIndex && AChart.GetComboVal() == 0) return false;
  // Held from the first change until the close: a later fill keeps the
  // chart's own choice from before the panel.
  if (!Held_) {
    SavedIndex_ = AChart.GetComboIndex();
    SavedVal_ = AChart.GetComboVal();
    Held_ = true;
  }
  AChart.SetCombo(true, PanelComboIndex, 0, true);
  return true;
}

void TPtComboHold::Give(TChartA& AChart) {
  if (!Held_) return;
  // Cleared before the chart is changed, so a repeated Give returns at once.
  Held_ = false;
  AChart.SetCombo(true, SavedIndex_, SavedVal_, true);
}
