#pragma once
// The bar diary "…単独一頁": one bar's diary text of a chart in a page of
// its own, with the bar's prices and the user's trades, stepping through the
// bars and searching the diary texts. One window at most; it follows
// whichever chart last asked for it, and stores a pending edit before it
// shows another bar or chart, loses the focus or closes.

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class TChartA;
class TKvMemo;

class TChartTxtF : public QWidget {
  Q_OBJECT
 public:
  TChartTxtF();
  ~TChartTxtF() override;

  QLabel *DtL = nullptr, *StL = nullptr, *HiL = nullptr, *LoL = nullptr, *EdL = nullptr;
  QLabel *KaiL = nullptr, *KaiSuL = nullptr, *KaiTaL = nullptr;
  QLabel *UriL = nullptr, *UriSuL = nullptr, *UriTaL = nullptr;
  QToolButton *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr;
  QLineEdit* SrcTxtE = nullptr;
  QToolButton *btnSrcPrior = nullptr, *btnSrcNext = nullptr;
  TKvMemo* TxtM = nullptr;

  // The chart served (null when none or its window went away), the bar shown.
  TChartA* Chart() const;
  int Bar() const { return Bar_; }
  // True while the window itself moves the chart's cursor.
  bool Moving() const { return Moving_; }
  // Another chart stores the pending edit first.
  void SetChart(TChartA* AChart);
  // Whether the memo holds an edit not yet stored.
  bool Pending() const;
  // The pending edit of the memo into the chart's price file.
  void SaveTxt();
  // Shows bar ABar of the chart served.
  void Fill(int ABar);
  // The pointer to the window's top centre, the focus to its memo.
  void TakeFocus();

  void PriorClick() { Step(0); }
  void NextClick() { Step(1); }
  void LastClick() { Step(2); }
  void SrcPriorClick() { Find(false); }
  void SrcNextClick() { Find(true); }
  // The search button Enter repeats.
  bool SrcForwardDefault() const { return SrcForward_; }

 protected:
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Step(int AKind);
  void Find(bool AForward);
  // After the cursor moved: the chart repaints and the window follows it.
  void Follow();

  TChartA* Chart_ = nullptr;
  QPointer<QWidget> ChartWidget_;
  int Bar_ = -1;
  bool Moving_ = false;
  bool SrcForward_ = false;
};

// The one diary window, null when closed.
TChartTxtF* ChartTxtForm();
// Opens the diary (placed over the indicator panel's current memo, or
// beside the chart's diary rows while the panel shows none) or refreshes it:
// the pending edit is stored first, then the window shows bar ABar of the
// chart it serves.
void ShowChartTxt(TChartA& AChart, int ABar);
// After a paint moved a chart's cursor: the diary follows when it moves
// that chart's cursor itself.
void ChartTxtCursorFollow(TChartA& AChart);
