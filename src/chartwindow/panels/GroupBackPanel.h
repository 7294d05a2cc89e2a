#pragma once
// The side panel "グループ・背景設定" at the right edge of the chart window:
// closed it is a small shaded box; the mouse opens it. It shows the groups of
// the stock (a change is stored at once) and the colour schemes of the
// visible panes' bar kinds: background, grid lines and candles, the user
// colours and the defaults. A pin keeps it open.

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TGrpButton;
class TKBChartF;

class TGroupBackPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TGroupBackPanel(TKBChartF& window);

  static constexpr int OpenW = 161, OpenH = 361, ClosedW = 22, ClosedH = 20;
  bool LayoutPanelOpen = false;
  bool LayoutPanelPinned = false;

  // Opening builds the contents when they are not yet.
  void ShowLayoutPanel(bool open);
  void ToggleLayoutPin();
  // The groups from the stock's group string; the lists from the active
  // pane's bar kind (the first entries without one). Builds the contents
  // when they are not yet, hidden while the panel is closed.
  void RefreshLayoutPanel();
  // The contents, once: the controls below stay null until then.
  void EnsureContents();
  // Placed at the right edge of the client area again.
  void Place();

  void lstBkColorClick(int no);
  void lstBkLineClick(int no);
  void lstCandleNoClick(int no);
  // "ユーザ設定": the user colours of every bar kind, then the panes follow.
  void btnOptionClick();
  // "初期値": every visible pane's colours back to their defaults.
  void btnDefLayoutClick();

  QLabel* CapL = nullptr;
  QToolButton* btnPinClose = nullptr;
  TGrpButton* GrpButton = nullptr;
  QListWidget *lstBkColor = nullptr, *lstBkLine = nullptr, *lstCandleNo = nullptr;
  QPushButton *bsAutoDetect = nullptr, *btnDefLayout = nullptr;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  template <class F>
  void ForVisiblePanes(F f);
  TKBChartF& Window;
  bool Filling = false;
};
