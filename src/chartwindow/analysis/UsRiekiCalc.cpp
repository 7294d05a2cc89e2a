#include "chartwindow/analysis/UsRiekiCalc.h"

#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/paramsets/ItemCatalogueTables.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "download/broker/RssFeedRules.h"

namespace {

QString Num(const char* AFmt, double AValue) { return FormatFloat(QString::fromLatin1(AFmt), AValue); }

// The name of a mode's first signal and its parameter (-1 none); an empty
// name when the mode has no signal.
void ModeSignal(const TChartA& C, QString& AName, int& AParam) {
  AName.clear();
  AParam = -1;
  TSimItems sims;
  C.GetSimulations(sims);
  int sim = 0;
  for (int k = 2; k <= 127 && sim == 0; ++k)
    if (sims.Contains(TSimItem(k))) sim = k;
  if (sim == 0) return;
  if (sim >= 2 && sim <= 4) {
    // The divergences belong to the first valued indicator the mode shows;
    // they have no parameter of their own.
    TChtItems shown;
    C.GetChtIndexs(shown);
    for (TChtItem item : ValuedLowerItems()) {
      if (!shown.Contains(item)) continue;
      QString n;
      C.GetItemName(item, n);
      static const std::array<QString, 3> prefixes = {QStringLiteral("トレ：%1"), QStringLiteral("２番：%1"),
                                                      QStringLiteral("四季：%1")};
      AName = prefixes[size_t(sim - 2)].arg(n);
      break;
    }
    return;
  }
  int max = 0;
  AParam = C.GetSimParam(TSimItem(sim), max, true);
  TChtItem item = chiNone;
  C.GetSimItemName(TSimItem(sim), item, AName, 0);
}

// The position cell: the holding at the last priced bar with its run of
// signals, or the flat bars at the end after a closed run.
void Position(const TChartA& C, TUsRiekiCells& R) {
  TData bar;
  C.GetLastBar(bar);
  QString mark;
  int n = 0;
  if (bar.S().SimState == 1) {
    mark = QStringLiteral("△"), n = bar.S().SimSide, R.PosColor = C.GetClKaiB();
  } else if (bar.S().SimState == 2) {
    mark = QStringLiteral("▽"), n = -bar.S().SimSide, R.PosColor = C.GetClUriB();
  } else if (bar.S().SimSide != 0) {
    mark = QStringLiteral("◇"), R.PosColor = C.GetClSafty();
    for (int i = C.LastIdx; i >= 0 && i < int(C.Datas.size()) && C.Datas[size_t(i)].S().SimState == 0; --i) ++n;
  } else {
    return;
  }
  R.HasPosColor = true;
  R.Cells[7] = QStringLiteral("%1：%2").arg(mark).arg(n, 3);
}

}  // namespace

int UsRiekiRowOf(int ASetting) { return ASetting + (ASetting - 1) / 5; }

bool IsUsRiekiAverageRow(int ARow) { return ARow > 0 && ARow % 6 == 0; }

int UsRiekiClickMode(int ARow, int& ACurRow) {
  ACurRow = ARow;
  if (ARow <= 0 || ARow >= UsRiekiRows) return -1;
  if (IsUsRiekiAverageRow(ARow)) ACurRow = ARow - 1;
  const int setting = ACurRow - ACurRow / 6;
  return setting + UsRiekiFirstMode - 1;
}

QString UsRiekiIndiText(int ARow) {
  if (ARow <= 0 || ARow >= UsRiekiRows || IsUsRiekiAverageRow(ARow)) return {};
  return QString::number(ARow - ARow / 6);
}

QString UsRiekiNameText(int ARow) {
  if (ARow <= 0 || ARow >= UsRiekiRows) return {};
  return IsUsRiekiAverageRow(ARow) ? QStringLiteral(" 平均") : QStringLiteral("買/売");
}

QString UsRiekiProfitText(double AProfit) { return AProfit > -1000 ? Num(",0 ", AProfit) : Num("0", AProfit); }

QString UsRiekiTitle(const QDateTime& AAt) { return AAt.toString(QStringLiteral("    MM/dd hh:mm")); }

TUsRiekiCells UsRiekiModeRow(TChartA& AChart, TUsRiekiGroup& AGroup) {
  TUsRiekiCells r;
  QString name;
  int param = -1;
  ModeSignal(AChart, name, param);
  if (name.isEmpty()) return r;
  r.Named = true;
  const double buyRate = AChart.GetBuyProfit().ToDouble(), sellRate = AChart.GetSellProfit().ToDouble();
  const TSimTotals& t = AChart.SimTotals;
  const double total = (t.AmountSum[ssLong] + t.AmountSum[ssShort]).ToDouble();
  if (AChart.IsFunStyle()) r.Cells[0] = QString::number(AChart.GetFunMinutes());
  r.Cells[1] = name;
  r.Cells[2] = param < 0 ? QStringLiteral("-") : QStringLiteral("[%1]").arg(param);
  r.Cells[3] = QStringLiteral("%1 / %2").arg(t.BuySigTotal).arg(t.SellSigTotal);
  r.Cells[4] = QStringLiteral("%1 / %2").arg(Num("0.00", buyRate), Num("0.00", sellRate));
  r.Cells[5] = Num("0.00 %", buyRate + sellRate);
  r.Cells[6] = UsRiekiProfitText(total);
  Position(AChart, r);
  AGroup.Rows += 1;
  AGroup.BuyCnt += t.BuySigTotal;
  AGroup.SellCnt += t.SellSigTotal;
  AGroup.BuyRate += buyRate;
  AGroup.SellRate += sellRate;
  AGroup.Total += total;
  if (total > 0) AGroup.Wins += 1;
  if (total < 0) AGroup.Losses += 1;
  return r;
}

TUsRiekiCells UsRiekiAverageRow(const TUsRiekiGroup& G) {
  TUsRiekiCells r;
  const int k = G.Rows;
  if (k == 0) return r;
  r.Cells[3] = QStringLiteral("%1 / %2").arg(Num("0", G.BuyCnt / k), Num("0", G.SellCnt / k));
  r.Cells[4] = QStringLiteral("%1 / %2").arg(Num("0.00", G.BuyRate / k), Num("0.00", G.SellRate / k));
  r.Cells[5] = Num("0.00 %", (G.BuyRate + G.SellRate) / k);
  r.Cells[6] = G.Total > -1000 ? Num(",0 ", G.Total / k) : Num("0", G.Total / k);
  r.Cells[7] = QStringLiteral(" %1 / %2").arg(G.Wins).arg(G.Losses);
  return r;
}

namespace {

// What the calculation changes on the chart, taken before and put back
// after it in the order the chart needs: the mode while the chart still
// only calculates (so switching it shows nothing), then the bar count,
// then the chart shown again over the range it had.
class TChartKeep {
 public:
  explicit TChartKeep(TChartA& AChart)
      : C(AChart),
        Code(AChart.Code),
        Mode(AChart.IniMode),
        ComboIndex(AChart.GetComboIndex()),
        ComboVal(AChart.GetComboVal()),
        CalcOnly(AChart.CalcOnly),
        Paused(FunPaused) {
    if (AChart.EIndex >= 0 && AChart.EIndex < int(AChart.Datas.size())) EDate = AChart.Datas[size_t(AChart.EIndex)].Dt;
  }
  void Restore() {
    FunPaused = Paused;
    C.SetIniMode(Mode);
    C.GetParam().ComboIndex = ComboIndex;
    C.GetParam().ComboVal = ComboVal;
    C.CalcOnly = CalcOnly;
    if (CalcOnly) return;
    if (!C.HasData() || C.Code != Code) {
      C.ShowKabuka(Code, true, false);
      return;
    }
    int e = -1;
    if (!(EDate > 0 && C.DateToIndex(e, false, EDate))) e = -1;
    C.ShowKabuka(-1, e, false);
    if (TChartAView* v = C.ShownView()) v->Invalidate();
  }

  TChartA& C;
  const QString Code;
  const int Mode, ComboIndex, ComboVal;
  const bool CalcOnly, Paused;
  TDateTime EDate = 0;
};

}  // namespace

TUsRiekiBlock CalcUsRiekiBlock(TChartA& AChart, const TAnalyzeStop& AStop,
                               const std::function<void(int, const TUsRiekiCells&)>& ARowDone, const QDateTime& AAt) {
  TUsRiekiBlock out;
  out.Title = UsRiekiTitle(AAt);
  // The list's own cancel: a job's cancel is neither read nor cleared here.
  AnalyzeCancelled = false;
  TChartKeep keep(AChart);
  // The live minute refresh would redraw the chart under the calculation.
  FunPaused = true;
  AChart.CalcOnly = true;
  auto write = [&](int ARow, const TUsRiekiCells& ACells) {
    out.Rows[size_t(ARow)] = ACells;
    if (ARowDone) ARowDone(ARow, ACells);
  };
  try {
    TUsRiekiGroup group;
    for (int s = 1; s <= UsRiekiModes; ++s) {
      if (AStop && AStop()) {
        out.Stopped = true;
        break;
      }
      AChart.SetIniMode(s + UsRiekiFirstMode - 1);
      AChart.ShowKabuka(keep.Code, true, true);
      write(UsRiekiRowOf(s), UsRiekiModeRow(AChart, group));
      if (s % 5 == 0) {
        write(s / 5 * 6, UsRiekiAverageRow(group));
        group = {};
      }
    }
  } catch (...) {
    keep.Restore();
    throw;
  }
  keep.Restore();
  return out;
}
