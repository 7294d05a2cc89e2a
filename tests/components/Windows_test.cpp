#include "widgetbase/Windows.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMenu>
#include <QThread>
#include <QWindow>
#include <QTimer>
#include <QWidget>

#include "common/TestSupport.h"
#include "components/files/BrowserEmulation.h"
#include "components/files/Files.h"
#include "platform/MemIniFile.h"

TEST(Windows, UpdateLockNests) {
  EXPECT_FALSE(LockWndUpdate(1));  // no main form
  QWidget main;
  SetMainForm(&main);
  ResetWndUpdateLock();
  EXPECT_TRUE(LockWndUpdate(1));
  EXPECT_TRUE(LockWndUpdate(1));
  EXPECT_TRUE(LockWndUpdate(0));
  EXPECT_FALSE(main.updatesEnabled());
  EXPECT_TRUE(LockWndUpdate(0));
  EXPECT_TRUE(main.updatesEnabled());
  EXPECT_TRUE(LockWndUpdate(0));  // below zero: back to 0, stays unlocked
  EXPECT_TRUE(LockWndUpdate(5));
  EXPECT_FALSE(main.updatesEnabled());
  EXPECT_FALSE(LockWndUpdate(101));  // refused, nothing changes
  EXPECT_FALSE(main.updatesEnabled());
  EXPECT_FALSE(LockWndUpdate(-99));
  EXPECT_TRUE(main.updatesEnabled());
  EXPECT_TRUE(LockWndUpdate(5));
  EXPECT_TRUE(LockWndUpdate(-5));
  EXPECT_TRUE(main.updatesEnabled());
  SetMainForm(nullptr);
}

namespace {
// Counts its paints, so a test sees whether the window reached the screen.
class TPaintCounter : public QWidget {
 public:
  using QWidget::QWidget;
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++Paints; }
};

// Runs the event loop until Done answers true or two seconds have passed.
template <class F>
bool PumpUntil(F done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return done();
}
}  // namespace

// A repaint pass that runs while the lock holds (the lock spans several
// passes of the event loop) must not be lost: once unlocked, the window
// paints again by itself, also the parts a closed window uncovered.
TEST(Windows, UnlockRepaintsWhatTheLockHeldBack) {
  TPaintCounter main;
  main.resize(200, 100);
  auto* child = new TPaintCounter(&main);
  child->setGeometry(10, 10, 50, 50);
  main.show();
  ASSERT_TRUE(PumpUntil([&] { return main.windowHandle() && main.windowHandle()->isExposed() && main.Paints > 0; }));
  QCoreApplication::processEvents();
  SetMainForm(&main);
  ResetWndUpdateLock();

  child->update();  // its pass runs under the lock below
  ASSERT_TRUE(LockWndUpdate(1));
  QCoreApplication::processEvents();
  EXPECT_TRUE(LockWndUpdate(0));
  main.Paints = child->Paints = 0;
  EXPECT_TRUE(PumpUntil([&] { return main.Paints > 0 && child->Paints > 0; }));

  // Later updates are not swallowed either.
  child->Paints = 0;
  child->update();
  EXPECT_TRUE(PumpUntil([&] { return child->Paints > 0; }));
  SetMainForm(nullptr);
}

TEST(Windows, WaitProcessingRunsHandlers) {
  int fired = 0;
  QTimer::singleShot(20, [&fired] { ++fired; });
  QElapsedTimer t;
  t.start();
  WaitProcessing(100);
  EXPECT_GT(t.elapsed(), 100);
  EXPECT_EQ(fired, 1);
  t.restart();
  WaitProcessing(0);
  EXPECT_GE(t.elapsed(), 1);
}

TEST(Windows, WaitAssigned) {
  QObject* obj = nullptr;
  QObject target;
  QTimer::singleShot(30, [&] { obj = &target; });
  EXPECT_TRUE(WaitAssigned(obj));
  QObject* never = nullptr;
  EXPECT_FALSE(WaitAssigned(never));
  auto* owned = new QObject;
  FreeObj(owned);
  EXPECT_EQ(owned, nullptr);
}

TEST(Windows, PointInRectIncludesRightAndBottomEdges) {
  const QRect r(10, 20, 30, 40);  // right edge 40, bottom edge 60
  EXPECT_TRUE(PtInRect_(QPoint(10, 20), r));
  EXPECT_TRUE(PtInRect_(QPoint(40, 60), r));
  EXPECT_FALSE(PtInRect_(QPoint(41, 60), r));
  EXPECT_FALSE(PtInRect_(QPoint(40, 61), r));
  EXPECT_FALSE(PtInRect_(QPoint(9, 20), r));
}

namespace {
class TReceiver : public QWidget {
 public:
  int Tag = -1;
  QByteArray Data;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == TCopyDataEvent::EventType()) {
      auto* cd = static_cast<TCopyDataEvent*>(e);
      Tag = cd->Tag;
      Data = cd->Data;
      return true;
    }
    return QWidget::event(e);
  }
};
}  // namespace

TEST(Windows, CopyDataAndLookUps) {
  TReceiver r;
  r.setWindowTitle("Ruvelo - 7203 見本");
  r.show();
  SendCopyData({}, QString(2000, 'a'), 7, &r);
  EXPECT_EQ(r.Tag, 7);
  EXPECT_EQ(r.Data, QByteArray(1023, 'a'));
  SendCopyData({}, QString(600, QChar(0x682A)), 1, &r);  // two bytes each: never half a character
  EXPECT_EQ(r.Data.size(), 1022);
  // A very long text (a pasted file) is cut in one pass, not character by character.
  SendCopyData({}, "a" + QString(200000, QChar(0x682A)), 2, &r);
  EXPECT_EQ(r.Data.size(), 1023);
  EXPECT_TRUE(r.Data.startsWith('a'));

  EXPECT_EQ(FindWindowByTitle("Ruvelo", "7203"), &r);
  EXPECT_EQ(FindWindowByTitle("ruvelo"), nullptr);  // case-sensitive
  EXPECT_EQ(FindWindowByTitle("Ruvelo", "9984"), nullptr);
  EXPECT_EQ(GetWndText(&r), "Ruvelo - 7203 見本");
  EXPECT_EQ(GetWndText(nullptr), "");
  EXPECT_EQ(BrowserWindow(), nullptr);
  QStringList others{"x"};
  EXPECT_FALSE(FindOtherInstances(&r, "Ruvelo", others));
  EXPECT_TRUE(others.isEmpty());
}

TEST(Windows, MenuItemsRect) {
  QMenu menu;
  menu.addAction("one");
  menu.addAction("two");
  QRect r(1, 2, 3, 4);
  MenuItemsRect(&menu, r);  // not open: all zero
  EXPECT_EQ(r, QRect(0, 0, 0, 0));
  menu.popup(QPoint(100, 100));
  MenuItemsRect(&menu, r);
  const QRect first = menu.actionGeometry(menu.actions().first());
  const QRect last = menu.actionGeometry(menu.actions().last());
  EXPECT_EQ(r.topLeft(), menu.mapToGlobal(first.topLeft()));
  EXPECT_EQ(r.bottom(), menu.mapToGlobal(last.bottomLeft()).y());
  menu.close();
}

TEST(BrowserEmulation, KeptInOurOwnSettingsFile) {
  TScopedProgramFolder folder;
  EXPECT_EQ(GetBrowserEmulation(), 0);
  EXPECT_TRUE(SetBrowserEmulation(11001));
  EXPECT_EQ(GetBrowserEmulation(), 11001);
  EXPECT_EQ(TMemIniFile(BrowserEmulationFile()).ReadInteger("FEATURE_BROWSER_EMULATION", ExeFileName(), 0), 11001);
  EXPECT_TRUE(SetBrowserEmulation(0));
  EXPECT_EQ(GetBrowserEmulation(), 0);
  const TDateTime written = GetFileDate(BrowserEmulationFile());
  QFile::remove(BrowserEmulationFile());
  EXPECT_TRUE(SetBrowserEmulation(0));  // already 0: nothing written
  EXPECT_FALSE(QFile::exists(BrowserEmulationFile()));
  EXPECT_NE(written, 0);
}
