/*
 * Keeps the pointer to the main form and searches this application's top-level widgets, where the
 * first match in Qt's list order wins. AskingWindow falls back on that pointer when it finds no
 * better owner. SendCopyData and UpdateAndPump run other code before they return, so callers must
 * expect changed state afterwards.
 */
#include "widgetbase/Windows.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <algorithm>

#include "components/text/SjisText.h"
#include "platform/TextCodec.h"

namespace {

// Turns null by itself when the form is destroyed, so MainForm never hands out a dangling pointer.
QPointer<QWidget> gMainForm;

// Adds one open menu to r and then its submenus; a null r means nothing has been added yet.
void WidenByLastItems(const QMenu* menu, QRect& r) {
  if (!menu || !menu->isVisible()) return;
  const QList<QAction*> actions = menu->actions();
  const QAction* first = nullptr;
  const QAction* last = nullptr;
  for (const QAction* a : actions) {
    if (!a->isVisible()) continue;
    if (!first) first = a;
    last = a;
  }
  if (!first) return;
  // Each menu is a window with its own coordinates, so items are mapped to the screen before they
  // are united.
  const QRect fr(menu->mapToGlobal(menu->actionGeometry(const_cast<QAction*>(first)).topLeft()),
                 menu->actionGeometry(const_cast<QAction*>(first)).size());
  const QRect lr(menu->mapToGlobal(menu->actionGeometry(const_cast<QAction*>(last)).topLeft()),
                 menu->actionGeometry(const_cast<QAction*>(last)).size());
  if (r.isNull())
    r = fr.united(lr);
  else
    r = r.united(lr);
  // Closed submenus return at once; an open one adds its first item as well as its last.
  for (const QAction* a : actions)
    if (a->isVisible() && a->menu()) WidenByLastItems(a->menu(), r);
}
}  // namespace

void SetMainForm(QWidget* form) { gMainForm = form; }

QWidget* MainForm() { return gMainForm.data(); }

QWidget* AskingWindow(QWidget* owner) {
  if (!HasGui()) return nullptr;
  QWidget* w = owner ? owner->window() : nullptr;
  if (!w) {
    w = QApplication::activeModalWidget();
    if (w && !w->isVisible()) w = nullptr;
  }
  if (!w) w = QApplication::activeWindow();
  if (w) w = w->window();
  // This also replaces a splash screen that was passed as owner.
  if (!w || w->windowType() == Qt::SplashScreen) w = MainForm();
  return w;
}

bool StayOnTopShown(const QWidget* except) {
  if (!HasGui()) return false;
  const QWidgetList tops = QApplication::topLevelWidgets();
  return std::any_of(tops.begin(), tops.end(), [except](const QWidget* w) {
    return w != except && w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup &&
           (w->windowFlags() & Qt::WindowStaysOnTopHint);
  });
}

QWidget* FindWindowByTitle(const QString& text1, const QString& text2) {
  if (!HasGui()) return nullptr;
  const QWidgetList tops = QApplication::topLevelWidgets();
  for (QWidget* w : tops) {
    if (!w->isVisible() || w->parentWidget()) continue;
    const QString caption = w->windowTitle();
    if (caption.contains(text1) && (text2.isEmpty() || caption.contains(text2))) return w;
  }
  return nullptr;
}

// Hidden windows match too, unlike in FindWindowByTitle; with both texts empty the first window is
// returned.
QWidget* FindWindowOf(const QString& className, const QString& title) {
  if (!HasGui()) return nullptr;
  const QWidgetList tops = QApplication::topLevelWidgets();
  for (QWidget* w : tops) {
    if (!className.isEmpty() && QString::fromLatin1(w->metaObject()->className()) != className) continue;
    if (!title.isEmpty() && w->windowTitle() != title) continue;
    return w;
  }
  return nullptr;
}

bool FindOtherInstances(QWidget*, const QString&, QStringList& list) {
  list.clear();
  return false;
}

void SendCopyData(const QString& className, const QString& text, int tag, QWidget* wnd) {
  if (!wnd) wnd = FindWindowOf(className, {});
  if (!wnd) return;
  // 1023 bytes at most, cut between characters.
  QByteArray data = ToSjis(text);
  // For example, 600 two-byte characters make 1200 bytes; 511 of them remain, 1022 bytes.
  if (data.size() > 1023) data = ToSjis(SjisLeft(text, 1023));
  TCopyDataEvent event(tag, data);
  // Delivered before the call returns, so the event can live on the stack and the receiver must
  // not keep its address.
  QCoreApplication::sendEvent(wnd, &event);
  QThread::msleep(5);
}

QWidget* BrowserWindow() { return nullptr; }

QString GetWndText(const QWidget* wnd) { return wnd ? wnd->windowTitle().left(255) : QString(); }

void RedrawWnd(QWidget* wnd) {
  if (wnd) wnd->repaint();
}

void MenuItemsRect(const QMenu* menu, QRect& r) {
  r = QRect();
  WidenByLastItems(menu, r);
  if (r.isNull()) r = QRect(0, 0, 0, 0);
}

void UpdateAndPump(QWidget* control) {
  if (control) control->repaint();
  // Handlers run here may delete Control, so it must not be used after this.
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
