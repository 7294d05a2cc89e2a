#pragma once
// The month calendar that drops down under a typed field. It never takes the
// keyboard itself: the field keeps the focus and feeds it its keys, so typing
// arrows walks the days while the caret stays in the field. It reports each
// change of the shown day and the click that picks one, and gives the focus
// back to its field after the user worked a part of it.

#include <QCalendarWidget>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/DateTime.h"

class QKeyEvent;

class TKvCalendar : public QCalendarWidget {
  Q_OBJECT

 public:
  // Edit is the field the calendar serves and gives the focus back to.
  explicit TKvCalendar(QWidget* edit);

  // The selected day as a day serial.
  TDateTime Date() const;
  void SetDate(TDateTime date);

  // Shows the calendar below the edit's rectangle (in screen coordinates),
  // to its left when it would pass the screen's right edge and above it when
  // it would pass the bottom; never activates it.
  void DropDownUnder(const QRect& editScreenRect);
  void CloseUp();

  // Hands a key of the edit to the day grid.
  void FeedKey(QKeyEvent* event);

  // True while a menu or other window of the calendar is open.
  bool ChildWindowOpen() const;

  // The shown day changed (keys, the month buttons).
  std::function<void(const QDate& date)> OnDateChanged;
  // A day was clicked.
  std::function<void(const QDate& date)> OnDatePicked;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ReturnFocus();

  QPointer<QWidget> Edit_;
  QTimer FocusTimer_;
  bool ChildOpen_ = false;
};
