// The optimiser window's result grid: filling it from a run's lines, the
// display texts of the parameter cells, sorting, choosing a row (which
// applies it to the calling chart) and the profit curve beside the rows.

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include "components/text/CsvFields.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/settings/Settings.h"
#include "screeningui/CalcIndexF.h"
#include "signals/optimiser/OptimiserLines.h"
#include "signals/optimiser/ResultGridTexts.h"

namespace CalcIndexGridUnit {
namespace {

const QColor kClInfoBk(255, 255, 225);
const QColor kClWindow(255, 255, 255);
const QColor kSweptColor(0xEE, 0xFF, 0xEE);

// Zero goes in as the fallback of the conversion, so a cell that holds no number is meant to count
// as 0 in sums and in the curve.
Currency CellCurr(const TKvGrid& g, const QString& name, int row) {
  return VarAsTypeDef(g.GetCellByName(name, row), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
}

}  // namespace
}  // namespace CalcIndexGridUnit

// Reads the totals back from the grid, not from the run's lines, so they follow the order in which
// the rows stand now: after a sort, entry 0 is the total of the new row 1. With no filled rows the
// list is empty.
std::vector<Currency> TCalcIndexF::RowTotals() const {
  std::vector<Currency> t;
  t.reserve(size_t(FRowCount));
  for (int r = 1; r <= FRowCount; ++r) t.push_back(CalcIndexGridUnit::CellCurr(*kvgRet, QStringLiteral("nSim"), r));
  return t;
}

// row counts from 1, while the list handed over starts at index 0. The leading :: is needed:
// without it the name would find this member, which takes no list.
Currency TCalcIndexF::GetSmoothedProfit(int row) const { return ::GetSmoothedProfit(RowTotals(), row); }

// Keeps the graph as wide as grid column 25. Below 22 grid rows the width of a scroll bar plus 4
// pixels is added; since FillResultGrid makes at least 21 rows, that is the case for up to 20
// result lines, while 21 lines give 22 rows and the plain width.
void TCalcIndexF::ResizeGraph() {
  int w = kvgRet->ColWidths(25);
  if (kvgRet->RowCount() < 22) w += style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  pntGraph->setFixedWidth(w);
}

// Works through the lines in the order given, line r - 1 filling grid row r under the title row.
// Fields 2 to 5 are read according to kind, and fields 6 to 11 mean the same for every kind. The
// totals gathered on the way feed the curve, so the repaint stands at the end.
void TCalcIndexF::FillResultGrid(const QStringList& lines, TResultRowKind kind) {
  using CalcIndexGridUnit::CellCurr;
  const int n = int(lines.size());
  // One row more than there are lines, for the title, and at least 21: 5 lines give 21 rows, 99
  // lines give 100.
  kvgRet->SetRowCount(std::max(n + 1, 21));
  kvgRet->ClearCells();
  Rows_.Kind = kind;
  FRowCount = 0;
  // Both extremes start at zero, so their range always takes in zero: totals of 300 and 500 leave
  // the lowest at 0 and the highest at 500.
  FMaxTotal = FMinTotal = Currency();
  const bool kikan = State_.FKikanMode;
  const int count = State_.GetParamRec(kikan, 1).Count;
  const bool withMinutes = State_.IsMinute(true) || CalcSetSess >= 1 || IsMinuteScan();
  TChartA& calc = State_.CalcChart();
  for (int r = 1; r <= n; ++r) {
    const QString& line = lines[r - 1];
    if (withMinutes) {
      kvgRet->SetCellByName(QStringLiteral("Para0"), r, GetCsvInt(line, 1));
      kvgRet->SetCellByName(QStringLiteral("Sess"), r, GetCsvInt(line, 12));
    }
    // Parameter a stands in field a + 1, so Para1 comes from field 2 and Para4 from field 5; field
    // 1 is the minute length handled above. For the two scan kinds Para1 and Para2 are overwritten
    // with names further down.
    for (int a = 1; a <= std::min(count, 4); ++a) {
      // Whole-number parameters are kept as integers, so they sort as numbers.
      const Currency v = GetCsvCurr(line, a + 1);
      const QVariant value =
          kvgRet->Columns(a + 1).RaDataType() == dtInteger ? QVariant(int(v.Trunc())) : VarFromCurrency(v);
      kvgRet->SetCellByName(QStringLiteral("Para%1").arg(a), r, value);
    }
    if (kind == TResultRowKind::Divergence) {
      // The item the divergence was tried against, beside the signal's own.
      const int c = int(GetCsvCurr(line, 2).Trunc());
      // The clamp keeps the number inside the item list before it becomes an enum value, so a
      // field out of range still gives an existing item.
      const auto item = static_cast<TChtItem>(std::clamp(c, 0, ChtItemCount - 1));
      QString name, own;
      calc.GetItemName(item, name);
      calc.GetItemName(State_.FChtItem, own);
      kvgRet->SetCellByName(QStringLiteral("Para1"), r, name);
      kvgRet->SetCellByName(QStringLiteral("Para2"), r, own);
      kvgRet->SetCellByName(QStringLiteral("iSim"), r, int(State_.FSimItem));
      kvgRet->SetCellByName(QStringLiteral("iCht"), r, int(item));
      kvgRet->SetCellByName(QStringLiteral("GJ"), r, 0);
    } else if (kind == TResultRowKind::Signals) {
      // The signal and its variant are printed with two decimals.
      const int c = int(GetCsvCurr(line, 2).Trunc());
      // A negative variant is taken as 0.
      const int g = std::max(0, int(GetCsvCurr(line, 3).Trunc()));
      const auto sim = static_cast<TSimItem>(std::clamp(c, 0, 255));
      calc.SetSimParam(sim, g);
      TChtItem item = chiNone;
      QString name, variant;
      calc.GetSimItemName(sim, item, name, 1);
      kvgRet->SetCellByName(QStringLiteral("Para1"), r, ScanSignalPrefix(CalcIdx, sim) + name);
      TChtItem dummy = chiNone;
      calc.GetSimItemName(sim, dummy, variant, 2);
      // When the chart has no text for the variant, the one GetSimItemFlags hands back is shown
      // instead; its two flags are not used here.
      if (variant.isEmpty()) {
        bool trend = false, counter = false;
        GetSimItemFlags(sim, 0, trend, counter, variant);
      }
      kvgRet->SetCellByName(QStringLiteral("Para2"), r, variant);
      kvgRet->SetCellByName(QStringLiteral("iSim"), r, c);
      kvgRet->SetCellByName(QStringLiteral("iCht"), r, int(item));
      kvgRet->SetCellByName(QStringLiteral("GJ"), r, g);
    }
    kvgRet->SetCellByName(QStringLiteral("nCntK"), r, GetCsvInt(line, 6));
    kvgRet->SetCellByName(QStringLiteral("nSimK"), r, VarFromCurrency(GetCsvCurr(line, 7)));
    kvgRet->SetCellByName(QStringLiteral("nCntU"), r, GetCsvInt(line, 8));
    kvgRet->SetCellByName(QStringLiteral("nSimU"), r, VarFromCurrency(GetCsvCurr(line, 9)));
    kvgRet->SetCellByName(QStringLiteral("sGyako"), r, GyakoText(GetCsvCurr(line, 10), GetCsvCurr(line, 11)));
    if (line.count(QLatin1Char(',')) >= 23) {
      // A minute scan's line: its correlations, steadiness and score.
      static const char* const names[] = {"CorrD2", "CorrD3", "CorrD4", "CorrR2", "CorrR3", "CorrR4",
                                          "",       "Stable", "Profit", "Risk",   "Score"};
      // f = 0 reads field 13 and f = 10 reads field 23. Field 19 (f = 6) has an empty name and
      // therefore no column. Lines with fewer commas leave these columns as ClearCells left them.
      for (int f = 0; f < 11; ++f)
        if (*names[f])
          kvgRet->SetCellByName(QString::fromLatin1(names[f]), r, VarFromCurrency(GetCsvCurr(line, 13 + f)));
    }
    // The row's total is the sum of its two sides: 1200 in field 7 and -300 in field 9 give 900.
    // The same figure is written to "nSim", which RowTotals and the curve read back later.
    const Currency total = GetCsvCurr(line, 7) + GetCsvCurr(line, 9);
    kvgRet->SetCellByName(QStringLiteral("nSim"), r, VarFromCurrency(total));
    kvgRet->SetCellByName(QStringLiteral("Select"), r, false);
    FRowCount = r;
    FMaxTotal = std::max(FMaxTotal, total);
    FMinTotal = std::min(FMinTotal, total);
  }
  kvgRet->SetMaxUseRowEx(n);
  // The columns that name a row stand in view, however the grid was scrolled
  // while it was laid out or by the last run.
  kvgRet->SetLeftCol(kvgRet->FixedCols());
  ColorResultColumns();
  ResizeGraph();
  kvgRet->viewport()->update();
  pntGraph->update();
}

// Changes just the text that is drawn; the cell keeps its value, so numbers still sort as numbers.
// Title row, empty cells, rows past the filled ones and columns outside 1..5 get their text back
// unchanged. The other cells of the row are read because the wording of one column can depend on
// them.
QString TCalcIndexF::kvgRetDispText(int col, int rowEx, const QString& text) const {
  if (rowEx < 1 || text.isEmpty() || col < 1 || col > 5 || rowEx > FRowCount) return text;
  TResultDispContext c;
  c.Sim = State_.FSimItem;
  c.CalcIdx = CalcIdx;
  c.Kikan = State_.FKikanMode;
  c.CandleShape = State_.IsCandleShapeSim();
  c.SetSess = CalcSetSess;
  c.Sess = kvgRet->GetCellByName(QStringLiteral("Sess"), rowEx).toInt();
  c.Para1 = kvgRet->GetCellByName(QStringLiteral("Para1"), rowEx).toString();
  c.MinuteText = kvgRet->GetCellByName(QStringLiteral("Para0"), rowEx).toString();
  // Without a caller's chart the three names stay empty.
  if (State_.FSrcChart)
    for (int k = 0; k < 3; ++k) State_.FSrcChart->GetAvName(k + 1, 6, c.AvNames[size_t(k)]);
  return ResultDisplayText(c, col, text);
}

// Which row is chosen is read from the "Select" cells, not from rowEx, which is checked for its
// range and nothing more. Code that calls this must therefore set the cell first, as RunBody does
// for the best row.
void TCalcIndexF::kvgRetButtonClick(int rowEx) {
  if (rowEx < 1 || rowEx > FRowCount) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ColorResultColumns();
  // SweptColumn answers 0 when there is no column to mark, and then the plain colours just
  // restored remain.
  if (const int swept = SweptColumn(FZengoParam)) kvgRet->SetColColor(swept, CalcIndexGridUnit::kSweptColor);
  int chosen = 0;
  for (int i = 1; i <= FRowCount; ++i) {
    bool on = kvgRet->GetCellByName(QStringLiteral("Select"), i).toBool();
    // A mark on the row applied last is taken away. Clicking row 3 twice thus deselects it;
    // clicking row 5 after row 3 clears a mark left on 3 and chooses 5.
    if (on && i == State_.FLastRow) {
      kvgRet->SetCellByName(QStringLiteral("Select"), i, false);
      on = false;
    }
    if (on) {
      chosen = i;
      kvgRet->SetRowColor(i, CalcIndexGridUnit::kClInfoBk);
      SetStatusText(FiveRowStatusText(kvgRet->GetCellByName(QStringLiteral("nCntK"), i).toInt(),
                                      kvgRet->GetCellByName(QStringLiteral("nCntU"), i).toInt(),
                                      CalcIndexGridUnit::CellCurr(*kvgRet, QStringLiteral("nSim"), i),
                                      GetSmoothedProfit(i)));
    } else {
      kvgRet->SetRowColor(i, CalcIndexGridUnit::kClWindow);
    }
  }
  // With no row left marked, row 0 takes the caller's chart back to its state at the first
  // activation, and FLastRow = 0 lets the next click on any row apply it.
  if (chosen) {
    SetKikanSim(chosen, false);
    State_.FLastRow = chosen;
  } else {
    SetKikanSim(0, false);
    State_.FLastRow = 0;
  }
  kvgRet->viewport()->update();
  QApplication::restoreOverrideCursor();
}

// Rows 0 and 1 both count as the heading here; clicks further down or left of column 1 do nothing.
// Columns 6 and 25 are sorted with the opposite flag to the others. The graph is repainted too,
// because its points follow the row order.
void TCalcIndexF::kvgRetCellClick(int col, int rowEx) {
  if (rowEx > 1 || FRowCount <= 0 || col < 1) return;
  kvgRet->SortByCol(col, !(col == 6 || col == 25));
  kvgRet->viewport()->update();
  pntGraph->update();
}

// Takes the totals of the rows in view, at most 21 from the top row on: top row 5 of 99 gives rows
// 5 to 25, top row 5 of 12 gives rows 5 to 12. The extremes are those of the whole result, so the
// scale stays the same while scrolling.
TProfitCurve TCalcIndexF::CurrentCurve() const {
  TProfitCurve c;
  c.RowHeight = kvgRet->DefaultRowHeight();
  c.MinTotal = FMinTotal;
  c.MaxTotal = FMaxTotal;
  const int top = std::max(1, kvgRet->TopRow());
  for (int r = top; r <= FRowCount && r < top + 21; ++r)
    c.Totals.push_back(CalcIndexGridUnit::CellCurr(*kvgRet, QStringLiteral("nSim"), r));
  return c;
}
