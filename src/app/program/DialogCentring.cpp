/*
 * Filters the application's events and moves a system dialog over the active window when its show
 * event passes. The filter only looks on: the event still goes to its receiver.
 */
#include "app/program/DialogCentring.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QWidget>

QPoint CentredDialogPos(const QSize& dialog, const QRect& form) {
  // A form at left 100, 801 wide, puts a dialog 400 wide at 100 + 401 / 2 = 300, and one 900 wide
  // at 100 - 99 / 2 = 51.
  return {form.left() + (form.width() - dialog.width()) / 2, form.top() + (form.height() - dialog.height()) / 2};
}

bool IsSystemDialog(const QWidget* widget) {
  if (!widget || !widget->isWindow()) return false;
  if (widget->property("SystemDialog").toBool()) return true;
  return qobject_cast<const QFileDialog*>(widget) || qobject_cast<const QColorDialog*>(widget) ||
         qobject_cast<const QFontDialog*>(widget);
}

TDialogCentring::TDialogCentring(QObject* parent) : QObject(parent) {
  if (qApp) qApp->installEventFilter(this);
}

TDialogCentring::~TDialogCentring() {
  if (qApp) qApp->removeEventFilter(this);
}

bool TDialogCentring::eventFilter(QObject* watched, QEvent* event) {
  // The show event reaches a window before the system maps it, so the move
  // is never seen.
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* dialog = static_cast<QWidget*>(watched);
    if (IsSystemDialog(dialog)) {
      QWidget* form = QApplication::activeWindow();
      // A dialog that is itself the active window has no form to be centred on.
      if (form && form != dialog) dialog->move(CentredDialogPos(dialog->frameGeometry().size(), form->frameGeometry()));
    }
  }
  return QObject::eventFilter(watched, event);
}
