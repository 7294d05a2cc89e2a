#pragma once
// The memo strip at the right end of the chart window's company-data panel:
// six tabs ("銘柄", "２", "３" the three memos of the stock in the stock
// master; "全体", "Ｂ", "Ｃ" three free memos kept in the settings), the memo
// box, and buttons to clear it, to copy the company profile from the quote
// site into it and to open the memo search. Every change is stored at once.

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QTabBar;
class QToolButton;
class TKBChartF;

// ---- the rules (no widget)

struct TMemoStripGeometry {
  int StripWidth = 0;
  int TabWidth = 0;
  int ButtonsLeft = 0;  // the button block, right of the six tabs
};
inline constexpr int MemoStripLeft = 500;  // the labels of the panel keep this much
TMemoStripGeometry MemoStripGeometry(int panelClientWidth);
// Stores Text as memo Tab (0..2) of Code in the stock master when the master
// is open, holds the code and the memo differs: edited and posted at once.
// True when it was posted.
bool PostStockMemo(const QString& code, int tab, const QString& text);
// The profile items the copy asks the quote site for, and the text the memo
// becomes (Old followed by the first three items, one a line); Old when the
// answer holds no comma.
inline constexpr const char* MemoProfileItems = "【特色】,【連結事業】, 【海外】";
QString MemoWithProfile(const QString& old, const QString& answer);

// ---- the strip

class TMemoStrip : public QWidget {
  Q_OBJECT
 public:
  TMemoStrip(TKBChartF& window, QWidget* panel);

  // The text of tab ChartTxtNo into the memo box (a value above 5 is 0).
  void ShowMemo();
  // A tab chosen: it becomes ChartTxtNo.
  void tabTxtChange(int tab);
  // The memo's text into its source (working copy and stock master, or the
  // free memo).
  void TxtMChange();
  void btnTxtClearClick();
  void btnTxt1Click();
  // Places the strip at the panel's right end.
  void pnlDataResize();

  QTabBar* tabTxt = nullptr;
  QPlainTextEdit* TxtM = nullptr;
  QWidget* cstTxtBtn = nullptr;
  QToolButton *btnTxtClear = nullptr, *btnTxt1 = nullptr, *btnSrcTxt = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TKBChartF& Window;
  QWidget* Panel;
  bool Filling = false;
};
