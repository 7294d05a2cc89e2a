#pragma once
// The indicator-mode profit list "指標モード利益一覧表": one window for the
// run, shown and hidden from a chart's analysis menu. Two column blocks keep
// two calculations side by side (UsRiekiCalc computes them); a click on a
// row selects its mode in the main window's mode box and its active chart.

#include <QDateTime>

#include "chartwindow/analysis/AnalyzePanels.h"
#include "chartwindow/analysis/UsRiekiCalc.h"

class QToolButton;

class TUsRiekiF : public TChartAnalyzeF {
 public:
  explicit TUsRiekiF(QWidget* AParent = nullptr);
  int Kind() const override { return 0; }
  // Placed again; the first time also block 0 calculated.
  void ReCalc();
  // Block 0 or 1: calculated on the chart; emptied.
  void CalcBlock(int ABlock);
  void ClearBlock(int ABlock);
  // A click on row ARow (the header row does nothing).
  void CellClick(int ARow);
  bool Pending() const { return FPending; }

  QTableWidget* Grid = nullptr;
  std::array<QToolButton*, 2> btnCalc{}, btnCls{};
  // The time written over a block; tests set it.
  std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void CloseClick() override;

 private:
  bool FPending = true;
  bool FBusy = false;
  void WriteRow(int ABlock, int ARow, const TUsRiekiCells& ACells);
};
