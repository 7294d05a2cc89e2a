#pragma once
// The indicator panel's memo strip ("日　 誌"): a column of memos, one per bar
// around the bound chart's cursor, each under a band with the bar's date and
// prices or the user's trades on it. Typing into a memo writes the bar's memo
// through the chart, which stores it in the price file; moving the chart's
// cursor scrolls the strip, entering a memo moves the cursor to its bar.
// The strip keeps its memos (at most DiaryMaxSlots) for the panel's life and
// only hides the ones a smaller strip does not need. Its tool row (cstTxt)
// holds the memo search, the trade switch, the marker position and the line
// count.
//
// The memos' input mode setting (ChtMemoIme, hiragana by default) is kept
// but has no effect: Qt switches an input method on or off for a widget, not
// into one of its modes, so entering a memo leaves the input method as the
// user set it.

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "datastore/chartsettings/ChartStyle.h"
#include "indicatorwindow/diary/DiarySlots.h"
#include "platform/chart/ChartTypes.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TChartA;
class TKvMemo;

class TDiaryStrip : public QWidget {
  Q_OBJECT
 public:
  explicit TDiaryStrip(QWidget* parent = nullptr);
  ~TDiaryStrip() override;

  // The chart served (none: the tool window, or no pane bound) and the bar
  // kind whose options the strip shows without one.
  void SetChart(TChartA* chart, TChartStyle style);
  TChartA* Chart() const { return FChart; }

  // The tool row, made once onto Parent.
  QWidget* BuildTools(QWidget* parent);

  // Shown with at least one memo for a chart with bars.
  bool TxtBaseActive() const;
  // The memo of a slot (null beyond the memos made).
  TKvMemo* GetTxtEdit(int slot) const;
  // The screen rectangle of the cursor slot's memo; empty while the strip
  // is not shown or lays out no memo.
  QRect TxtEditScreenRect() const;
  // The menu a right click on the strip opens (none at first; the panel
  // hands it the menu of the first chart it serves that has one).
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
  int TxtCount() const { return FTxtCount; }
  int CursorSlot() const { return FCursor.Slot; }
  int CursorBar() const { return FCursor.LoadedBar; }
  // The memos laid out for the strip's size and the chart's line count.
  void FTxtBaseResize();
  // The cursor slot for a marker position.
  void SetTxtPos(int pos);
  void PaintTxtBase();
  // The memo texts of the slots' bars; with AFocus the cursor bar's memo
  // takes the focus and the pointer.
  void LoadTxtEdits(bool focus);
  // The edited memos stored through the chart.
  void SaveTxtEdits();
  // After the chart's cursor moved (the chart's paint): the edits stored,
  // the cursor slot chosen and the texts loaded.
  void CursorFollow();
  // A memo of the chart stored elsewhere.
  void TextSavedElsewhere(TChartA& chart);

  // The tool row's handlers; without a sender the control shows the option.
  void chkTxtDspTradClick(QObject* sender);
  void cmbTxtPosChange(QObject* sender);
  void cmbTxtGyoCntChange(QObject* sender);
  void btnStcTxtClick(bool forward);
  void btnShowTxtClick();
  // The tool row is usable on daily bars only.
  void EnableTools(bool on);
  // A scroll button pressed (Up: towards the past) and let go.
  void ScrollPress(bool up);
  void ScrollRelease();

  // The strip clicked: the memo search at the strip (set by the panel).
  std::function<void()> OnStripClick;

  QWidget* cstTxt = nullptr;
  QLineEdit* SrcTxtE = nullptr;
  QToolButton* btnSrcPrior = nullptr;
  QToolButton* btnSrcNext = nullptr;
  QCheckBox* chkTxtDspTrad = nullptr;
  QComboBox* cmbTxtPos = nullptr;
  QComboBox* cmbTxtGyoCnt = nullptr;
  QToolButton* btnShowTxt = nullptr;
  QToolButton* btnScrUp = nullptr;
  QToolButton* btnScrDn = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TKvMemo* MakeMemo(int slot);
  void MemoEnter(TKvMemo* memo);
  void MemoExit(TKvMemo* memo);
  void ScrollStep();
  bool ShowTrades() const;
  TColor StripColor() const;
  TColor MemoColor() const;
  int SlotBar(int slot) const { return DiarySlotBar(FCursor.LoadedBar, FCursor.Slot, slot); }

  TChartA* FChart = nullptr;
  TChartStyle FStyle = chtDay;
  std::vector<TKvMemo*> FTxtEdits;  // children of the strip
  int FTxtCount = 0;
  TDiaryCursor FCursor;
  QString FLoadedCode;  // the code and bar kind of the last load
  TChartStyle FLoadedStyle = chtNone;
  bool FScrollRepeat = false;
  bool FScrollUp = false;
  QTimer FScrollTimer;
  bool FUpdating = false;
  // Owned by the chart's widget: forgotten when that goes.
  QPointer<QMenu> FPopupMenu;
};
