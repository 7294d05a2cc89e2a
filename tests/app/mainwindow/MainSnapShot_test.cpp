// The snapshot from the main window's menu, as a user makes it: after a
// cancelled save and the window closed, the main window's menus take the
// mouse again.

#include "app/mainwindow/MainSnapShot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "ShownMainWindow.h"
#include "components/ModalCloser.h"
#include "maintenanceui/SnapShot.h"

namespace {

// Clicks Item of the menu bar; the menu that opens, or null.
QMenu* OpenMenu(QMenuBar& bar, const char* name) {
  auto* menu = bar.findChild<QMenu*>(QLatin1String(name));
  if (!menu) return nullptr;
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu->menuAction()).center());
  WaitFor([menu] { return menu->isVisible(); }, 2000);
  return menu->isVisible() ? menu : nullptr;
}

TEST(MainSnapShot, AfterACancelledSaveTheMenusTakeTheMouse) {
  TShownMainWindow main;
  TMainF& form = main.Form;
  ASSERT_TRUE(main.Show());
  SnapAll = false;
  SnapEdit = false;
  QApplication::setActiveWindow(&form);

  QMenu* file = OpenMenu(*form.menuBar(), "mnuFile");
  ASSERT_NE(file, nullptr);
  QAction* snap = form.findChild<QAction*>(QStringLiteral("actSnapShot"));
  ASSERT_NE(snap, nullptr);
  int asked = 0;
  int shown = 0;
  OnNextModal([&](QDialog* dlg) {
    auto* snapF = qobject_cast<TSnapShotF*>(dlg);
    ASSERT_NE(snapF, nullptr);
    ++shown;
    snapF->AskFileName = [&asked](const QString&) {
      ++asked;
      return QString();  // キャンセル in the save dialog
    };
    OnNextModal([&shown](QDialog* again) {
      ++shown;
      QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    QTest::mouseClick(snapF->btnFile, Qt::LeftButton);
  });
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(snap).center());
  ASSERT_TRUE(WaitFor([&shown] { return shown == 2 && !QApplication::activeModalWidget(); }, 10000));
  EXPECT_EQ(asked, 1);

  // The window is gone and nothing modal is left: a click opens a menu.
  QApplication::setActiveWindow(&form);
  QMenu* again = OpenMenu(*form.menuBar(), "mnuFile");
  ASSERT_NE(again, nullptr) << "the main window's menu did not open";
  again->hide();
  QMenu* view = OpenMenu(*form.menuBar(), "mnuView");
  ASSERT_NE(view, nullptr);
  view->hide();
}

}  // namespace
