#pragma once
// The result list of the indicator panel's result tabs: the header labels
// that sort, the list with a check box per row, the copy button. The rows
// and every rule come from ResultList.h; the view reports clicks by what
// they hit and leaves the chart to the panel.

#include <QWidget>
#include <functional>
#include <vector>

#include "indicatorwindow/ResultList.h"

class QLabel;
class QTreeWidget;
class QToolButton;

class TResultListView : public QWidget {
 public:
  explicit TResultListView(QWidget* parent = nullptr);

  // Shows Rows sorted by the current sort column; Icons draws the signal
  // cells' states (the signal tab only).
  void SetRows(std::vector<TResultRow> rows, bool icons);
  const std::vector<TResultRow>& Rows() const { return FRows; }
  std::vector<TResultRow>& Rows() { return FRows; }
  // The flags changed: the cells and check boxes shown again in place.
  void ShowFlags();

  int SortColumn() const { return FSortColumn; }
  void SortResults(int column);
  // The left edges of the header labels, where the clicks are told apart.
  TResultEdges Edges() const;
  void CopyToClipboard() const;

  QTreeWidget* ListView = nullptr;
  // The lists computed before, shown again for an unchanged chart.
  TResultListCache Cache;

  // A left click on a row and what it hit.
  std::function<void(int row, TResultHit hit)> OnRowClick;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  void ShowSortMark();
  // The name column (and its header label) sized to the list's width.
  void FitColumns();

  std::vector<QLabel*> FColumnLabels;  // ColumnL, Column0L..Column7L
  QToolButton* btnCopy = nullptr;
  std::vector<TResultRow> FRows;
  bool FIcons = false;
  int FSortColumn = 5;
};
