#pragma once
// System dialogs (the system-modal message boxes, marked with the dynamic
// property "SystemDialog", and the file, colour and font dialogs) open
// centred over the active form. The application's own windows and the
// message dialogs that place themselves are left alone, and so is a dialog
// shown while no form is active. The active form itself never moves; a
// dialog taller or wider than the form stays centred on the form's middle
// lines, reaching past its edges.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a dialog of size Dialog goes over the form Form: the form's centre,
// halves truncated toward zero.
QPoint CentredDialogPos(const QSize& dialog, const QRect& form);

// Whether Widget is a system dialog in the sense above.
bool IsSystemDialog(const QWidget* widget);

// Installed on the application by the main window for its lifetime.
class TDialogCentring : public QObject {
 public:
  explicit TDialogCentring(QObject* parent = nullptr);
  ~TDialogCentring() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
