#pragma once
// The own-simulation window "マイ・シミュレーション　入力・結果リスト": the
// hand-entered buys, sells, exits and limit orders of a chart's stock (its
// CdsMySim) in an entry grid with a navigator, the entries of the cursor
// bar, and the results of the last nine periods with a carry-over row and a
// totals row, each period with a small candle. One window at most; another
// chart asking for results closes it.

#include <QPointer>
#include <QWidget>

#include "chartwindow/MySimResults.h"
#include "controls/datagrids/KvDBGrid.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;
class TChartA;
class TDBNavigator;

// The entry grid: a typed or picked flag keeps only its first character.
class TMySimEntryGrid : public TKvDBGrid {
  Q_OBJECT
 public:
  using TKvDBGrid::TKvDBGrid;
  void SetEditText(int dataCol, int row, const QString& text) override;
};

class TChartMySimF : public QWidget {
  Q_OBJECT
 public:
  explicit TChartMySimF(TChartA& AChart);
  ~TChartMySimF() override;

  QLabel* DtL = nullptr;
  QTableWidget* kvgData = nullptr;
  QPushButton *btnDelBefo = nullptr, *btnDelAll = nullptr;
  TDBNavigator* dbnCdsMySim = nullptr;
  QToolButton *btnInsert = nullptr, *btnDelete = nullptr;
  TMySimEntryGrid* dbgMySim = nullptr;
  QTableWidget* sgCalc = nullptr;
  QCheckBox* chkShowEditor = nullptr;
  QPushButton* btnClose = nullptr;

  TChartA* Chart() const;
  // The cursor bar's entries, and with AFull the result list; a chart
  // other than the window's closes the window.
  void ShowResults(TChartA& AChart, bool AFull);
  const TMySimTable& Table() const { return Table_; }
  // The deletions: with ASender asked first ("全削除" or "選択行以前を削除");
  // a null sender deletes every entry without asking.
  void btnDelClick(QObject* ASender);
  // Deletes without asking: the selected entry and those before it
  // (ABefore), or every entry; then saves and redraws the chart.
  void DeleteEntries(bool ABefore);
  // The entry grid's side read-only by the current entry's flag.
  void CdsMySimAfterScroll();
  bool Changed() const { return Changed_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildResultGrid();
  void FillResultGrid();
  void SetEntryColumns(const TMySimReadOnly& AReadOnly);
  void ShowEditorClick();
  // After a post or a delete: the entries to their file, the chart redrawn.
  void SaveAndRedraw();
  void Detach();

  TChartA* Chart_;
  QPointer<QWidget> ChartWidget_;
  TMySimTable Table_;
  bool Changed_ = false;
  bool Bulk_ = false;
  bool Detached_ = false;
  friend class TMySimCalcDelegate;
};

// The one window, null when closed.
TChartMySimF* ChartMySimForm();
// Closes an open window and opens a new one for the chart, 4 pixels right
// of the screen point and above it, inside the work area.
void ShowChartMySim(TChartA& AChart, const QPoint& AScreenPos);
