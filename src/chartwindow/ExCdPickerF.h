#pragma once
// The comparison-code picker: a small borderless strip that lies over the
// top edge of a chart, right of its period edit, where the user types or
// picks the chart's first comparison code (an index from the main window's
// list, or any stock by code or part of its name). It is a child of the
// chart's widget, so it moves with the chart; the chart fits it at every
// resize and change of its colours.

#include <QWidget>

#include "controls/combos/KvComboBoxEx.h"

class QLabel;
class TChartA;
class TKvComboBoxCd;

// The index list of the main window's sections, filled each time it drops
// down (the picker's and the thumbnail panel's list buttons).
class TCdExListCombo : public TKvComboBoxEx {
  Q_OBJECT
 public:
  using TKvComboBoxEx::TKvComboBoxEx;

 protected:
  void DropDown() override;
};

class TChartExCdF : public QWidget {
  Q_OBJECT
 public:
  // AParent: the chart's widget (none in a test).
  TChartExCdF(TChartA& AChart, QWidget* AParent = nullptr);

  TKvComboBoxEx* cmbCdEx = nullptr;
  TKvComboBoxCd* cmbCd = nullptr;
  QLabel* NamL = nullptr;

  TChartA& Chart() const { return Chart_; }
  // Bounds from the chart's comparison-code rectangle (hidden when it has
  // no width), the chart's colour, and the chart's comparison code 1.
  void FitToChart();
  // The chart's comparison code 1.
  QString GetExCd() const;
  // The combo and the chart take ACode (nothing when both hold it already);
  // the name label follows.
  void SetExCd(const QString& ACode);
  // A code chosen in the combo or the index list: another code than the
  // chart's is taken, the chart redraws over its range and marks its
  // per-code settings changed. True when it changed.
  bool CdFind(const QString& ACode);
  // A row of the index list chosen (the main window resolves it).
  void CdExSelect(const QString& ACaption);

 private:
  TChartA& Chart_;
};
