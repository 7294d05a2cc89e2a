#pragma once
// The flat tool button of the chart's strips: 20 pixels wide, its hint
// shown, no drop-down triangle. A left click runs OnClick alone; a button
// without an own action drops its menu instead. The right button drops the
// menu: OnPopup marks the current state first, so the menu never acts
// and shows what the chart is. OnMouseDown sees every press first (the
// drawing button opens its settings on the right button, in place of
// the menu).

#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <functional>

// A menu made the first time it is asked for: a chart carries a dozen menus
// of many items each, and most of them never open in a session. It reads
// as the menu itself (a QMenu pointer, null once the menu was deleted);
// with no maker and nothing set it is null.
class TLazyMenu {
 public:
  void SetMaker(std::function<QMenu*()> make) {
    Make_ = std::move(make);
    Menu_ = nullptr;
  }
  // The menu, made now when it was not yet.
  QMenu* data() const {
    if (Make_) {
      auto make = std::move(Make_);
      Make_ = nullptr;
      Menu_ = make();
    }
    return Menu_.data();
  }
  operator QMenu*() const { return data(); }
  QMenu* operator->() const { return data(); }
  // Whether the menu was made (the menus not made yet cost nothing).
  bool Made() const { return !Make_ && Menu_; }

 private:
  mutable std::function<QMenu*()> Make_;
  mutable QPointer<QMenu> Menu_;
};

class TChartToolButton : public QToolButton {
 public:
  explicit TChartToolButton(QWidget* parent = nullptr);

  TLazyMenu DropdownMenu;
  std::function<void(QObject* sender)> OnClick;
  std::function<void(QObject* sender)> OnPopup;
  std::function<void(QObject* sender, QMouseEvent& event)> OnMouseDown;
  // A left click: OnClick, or the menu when there is none.
  void Click();
  // The menu below the button, marked by OnPopup (the right button).
  void DropMenu();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// The progress panel's pie gauge: the share done as a pie of the fore colour
// on the back colour, without a border.
class TChartGauge : public QWidget {
 public:
  explicit TChartGauge(QWidget* parent = nullptr);
  int MinValue = 0, MaxValue = 100;
  int Progress() const { return Progress_; }
  void SetProgress(int value);
  QColor BackColor = Qt::darkBlue;
  QColor ForeColor = Qt::cyan;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int Progress_ = 0;
};
