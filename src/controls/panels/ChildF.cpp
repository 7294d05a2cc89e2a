/*
 * Redisplays a page form at once only while its page is the current one, and otherwise leaves a
 * mark that the next activation honours. The current page number comes from one shared provider
 * function, and a debug flag toggled from the keyboard turns clicks into size reports.
 */
#include "controls/panels/ChildF.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"

namespace {
std::function<int()>& PageProvider() {
  static std::function<int()> provider;
  return provider;
}
}  // namespace

int CurrentPageNo() { return PageProvider() ? PageProvider()() : -1; }
void SetCurrentPageProvider(std::function<int()> provider) { PageProvider() = std::move(provider); }

TChildF::TChildF(int page, QWidget* parent) : QWidget(parent), Page(page) {
  // Closing a page form frees it.
  setAttribute(Qt::WA_DeleteOnClose);
  if (Page < 0) {
    // A free window: no host panel.
    setParent(nullptr);
    // setParent resets the window type flags, so this flag has to be set after it.
    setWindowFlag(Qt::Window, true);
  }
}

void TChildF::ReDsp() {
  // Both numbers can be -1, for a free window and for a missing provider, and the sign test keeps
  // them from matching. A free window is therefore only marked until FormActivate.
  if (Page >= 0 && CurrentPageNo() == Page)
    ReDspNow();
  else
    Pending = true;
}

void TChildF::FormActivate() {
  if (AppTerminating) return;
  // The chart page shows itself through its host.
  if (Page != 1) setVisible(true);
  if (Pending) ReDspNow();
}

void TChildF::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_PageDown) {
    if ((event->modifiers() & Qt::ControlModifier) && (event->modifiers() & Qt::AltModifier)) {
      DebugMode = !DebugMode;
      event->accept();
      return;
    }
    PageDownKey();
  }
  QWidget::keyPressEvent(event);
}

void TChildF::mousePressEvent(QMouseEvent* event) {
  if (DebugMode) {
    const QRect frame = frameGeometry();
    ShowMsg(QStringLiteral("Width=%1    Height=%2\nClientWidth=%3    ClientHeight=%4")
                .arg(frame.width())
                .arg(frame.height())
                .arg(width())
                .arg(height()),
            mtInformation, {mbOK});
  }
  QWidget::mousePressEvent(event);
}
