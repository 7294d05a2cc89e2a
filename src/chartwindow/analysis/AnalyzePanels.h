#pragma once
// The analysis panels beside a chart: small frameless tool windows that stay
// on top, with a title bar that drags them, six buttons that put them at a
// placement code and a close button. Each shows rows that the widget-free
// units of this folder compute from its chart (AnalyzeTables,
// ParentBarTables); the indicator-mode profit list is UsRiekiF.
//
// Esc in a panel sets the panels' own cancel (AnalyzeCancelled), which
// stops a running fill; it never touches the cancel of a price read or a
// screening.

#include <QPointer>
#include <QWidget>

#include "chartwindow/analysis/ParentBarTables.h"

class QLabel;
class QTableWidget;
class QTreeWidget;
class QVBoxLayout;
class TChartA;

class TChartAnalyzeF : public QWidget {
 public:
  // A top-level tool window owned by AParent (the chart's widget, or none).
  TChartAnalyzeF(const QString& ACaption, QSize AClientSize, QWidget* AParent);
  ~TChartAnalyzeF() override;

  // The chart served; every handler does nothing while it is unset.
  TChartA* FChart = nullptr;
  // The panel kind 1..5; 0 for the indicator-mode profit list.
  virtual int Kind() const = 0;
  // The panel's colours from its chart; its rows from its chart.
  virtual void SetColors() {}
  virtual void ShowResults() {}
  // Places the panel by AnalyzePos (PlaceAnalyzePanel) on its chart's screen.
  void SetPosition();
  // The move buttons' tags 0..5 and their hints.
  static QString MoveHint(int ATag);
  // Closed and waiting to be freed: no longer the open panel.
  bool Closed() const { return Closed_; }

 protected:
  // The area under the title bar that the panels fill.
  QVBoxLayout* Body() const { return Body_; }
  void keyPressEvent(QKeyEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // The close button: the chart's panel kind goes to 0, which closes it.
  virtual void CloseClick();

 private:
  QWidget* Top_ = nullptr;
  QLabel* CapL_ = nullptr;
  QVBoxLayout* Body_ = nullptr;
  QPoint DownAt_;
  bool Dragging_ = false;
  bool Closed_ = false;
};

// The table cells of the panels: read-only items in a plain grid.
void SetGridText(QTableWidget* AGrid, int ARow, int ACol, const QString& AText);

// "期間足分析表" (kind 1).
class TChartCntF : public TChartAnalyzeF {
 public:
  explicit TChartCntF(QWidget* AParent);
  int Kind() const override { return 1; }
  void SetColors() override;
  void ShowResults() override;
  QTableWidget* Grid = nullptr;
};

// "トレンド分析表" (kind 2).
class TChartTrendF : public TChartAnalyzeF {
 public:
  explicit TChartTrendF(QWidget* AParent);
  int Kind() const override { return 2; }
  void SetColors() override;
  void ShowResults() override;
  QTableWidget* Grid = nullptr;
};

// "トレンド幅一覧表" (kind 3).
class TChartTrHbF : public TChartAnalyzeF {
 public:
  explicit TChartTrHbF(QWidget* AParent);
  int Kind() const override { return 3; }
  void SetColors() override;
  void ShowResults() override;
  QTableWidget* Grid = nullptr;
};

// "親足利益一覧表" (kind 4): sets its chart's bar count while it is open.
class TPtRiekiF : public TChartAnalyzeF {
 public:
  explicit TPtRiekiF(QWidget* AParent);
  int Kind() const override { return 4; }
  void SetColors() override;
  void ShowResults() override;
  QWidget* pnlListColum = nullptr;
  QTableWidget* Grid = nullptr;
  const TPtComboHold& ComboHold() const { return Hold_; }

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  bool FClosing = false;
  bool FBusy = false;
  TPtComboHold Hold_;
};

// "親足ＧＡＰ一覧表" (kind 5).
class TPtGuGdF : public TChartAnalyzeF {
 public:
  explicit TPtGuGdF(QWidget* AParent);
  int Kind() const override { return 5; }
  void SetColors() override;
  void ShowResults() override;
  QWidget* pnlListColum = nullptr;
  QTreeWidget* ListView = nullptr;
};

// The panel of a kind 1..5 (none for another kind).
TChartAnalyzeF* MakeAnalyzePanel(int AKind, QWidget* AParent);
