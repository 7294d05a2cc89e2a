/*
 * Drives three kinds of speed button with synthetic mouse events and checks their captions,
 * clicks, repeat timing and drop-down menus. Time-dependent tests create a stepped clock before
 * the button and advance it by hand, so delays are exact and need no real waiting. Hover tests
 * also replace the pointer source, because the button reads the mouse position from there while
 * its menu is open. TMenuButton bundles clock, window and button for the menu tests and undoes the
 * replaced sources afterwards.
 */
#include "controls/buttons/SpeedButtons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "SteppedTimers.h"
#include "controls/ControlEnvironment.h"

namespace {
void Enter(QWidget& w) {
  QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QCoreApplication::sendEvent(&w, &e);
}

void Leave(QWidget& w) {
  QEvent e(QEvent::Leave);
  QCoreApplication::sendEvent(&w, &e);
}

// The first and last rows holding dark (text) pixels.
std::pair<int, int> InkRows(QWidget& w) {
  // Renders the widget off screen, so it need not be shown. The outer three columns on each side
  // are skipped, one dark pixel is enough to count a row, and a picture without any gives {-1,
  // -1}.
  QImage img(w.size(), QImage::Format_ARGB32);
  w.render(&img);
  int first = -1, last = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 3; x < img.width() - 3; ++x)
      if (img.pixelColor(x, y).lightness() < 100) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}
}  // namespace

TEST(SpeedButtonA, ALeftAlignedCaptionOfTwoLinesIsTopAlignedAndOneLineCentred) {
  QWidget parent;
  auto* b = new TSpeedButtonA(&parent);
  b->resize(100, 60);
  b->SetAlignment(Qt::AlignLeft);
  b->SetCaptions({QStringLiteral("移動平均"), QStringLiteral("乖離率")});
  EXPECT_EQ(b->Caption(), QStringLiteral("移動平均\r\n乖離率"));
  EXPECT_EQ(b->Captions().size(), 2);
  const auto two = InkRows(*b);
  EXPECT_LE(two.first, 6);

  b->SetCaptions({QStringLiteral("移動平均")});
  const auto one = InkRows(*b);
  EXPECT_GT(one.first, 15);
  // The middle of the inked rows may differ from the middle of the 60-pixel button by 3, which
  // leaves room for font differences.
  EXPECT_LE(std::abs((one.first + one.second) / 2 - 30), 3);
}

TEST(SpeedButtonA, OnlyTheAssignedHoverEventFires) {
  TSpeedButtonA b;
  int leaves = 0;
  b.OnMouseLeave = [&](TSpeedButtonA&) { ++leaves; };
  // No enter handler is assigned, yet the hover state must still change.
  Enter(b);
  EXPECT_EQ(leaves, 0);
  EXPECT_TRUE(b.MouseInControl());
  Leave(b);
  EXPECT_EQ(leaves, 1);
}

TEST(SpeedButtonA, AHeldRepeatButtonClicksAtOnceAfter500ThenEvery200AndNotOnRelease) {
  TSteppedClock clock;
  TSpeedButtonA b;
  b.RepeatClick = true;
  std::vector<int> clicks;
  b.OnClick = [&](TSpeedButton&) { clicks.push_back(clock.Now()); };
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(3, 3));
  // The press itself clicks at 0, the first repeat comes at 500 and the next ones 200 apart: 700
  // and 900. The following one would be due at 1100, after the release at 1000, so the second
  // Advance shows that the release stopped the timer.
  clock.Advance(1000);
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(3, 3));
  clock.Advance(1000);
  EXPECT_EQ(clicks, (std::vector<int>{0, 500, 700, 900}));

  clicks.clear();
  b.RepeatClick = false;
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST(SpeedButtonB, TheTriangleZoneNeverPressesTheButton) {
  TSpeedButtonB b;
  b.resize(60, 22);
  b.TriangleAll = true;
  int right = 0, clicks = 0;
  b.OnClickRight = [&](TSpeedButtonB&) { ++right; };
  b.OnClick = [&](TSpeedButton&) { ++clicks; };
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  // Checked between press and release, since a released button would not be down in any case.
  EXPECT_FALSE(b.PlatformPressed());
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(right, 1);
  EXPECT_EQ(clicks, 0);

  b.TriangleAll = false;
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));  // left of the ▼ zone
  EXPECT_EQ(clicks, 1);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(60 - 14 - 2, 5));  // its edge
  EXPECT_EQ(right, 2);
  EXPECT_EQ(clicks, 1);
}

namespace {
// The clock is declared first, so it exists before the button and outlives it. Window owns Button
// as its parent and deletes it. OnClick captures this, so an instance must not be copied or moved.
struct TMenuButton {
  TSteppedClock Clock;
  QWidget Window;
  TSpeedButtonB* Button = new TSpeedButtonB(&Window);
  int Clicks = 0;
  TMenuButton() {
    Button->setGeometry(10, 10, 60, 22);
    Button->AutoMenu()->addAction(QStringLiteral("日足"));
    Button->AutoMenu()->addAction(QStringLiteral("週足"));
    Button->OnClick = [this](TSpeedButton&) { ++Clicks; };
    Window.resize(200, 200);
    Window.show();
  }
  // The two sources are set through free functions and would stay in force for the next test,
  // where a lambda could refer to locals that are gone.
  ~TMenuButton() {
    Button->AutoMenu()->close();
    SetTabletMenuProvider({});
    SetPointerSource({});
  }
  bool MenuOpen() const { return Button->AutoMenu()->isVisible(); }
};
}  // namespace

TEST(SpeedButtonB, RestingOpensTheMenuWhichClosesWhenTheMouseLeavesBoth) {
  TMenuButton m;
  const QPoint onButton = m.Button->mapToGlobal(QPoint(5, 5));
  SetPointerSource([&] { return onButton; });
  Enter(*m.Button);
  EXPECT_TRUE(m.MenuOpen());
  EXPECT_TRUE(m.Button->Dropping());
  m.Clock.Advance(300);
  EXPECT_TRUE(m.MenuOpen());  // the pointer is still on the button

  // No leave event is sent: the button has to notice the new position by its timer, close the menu
  // and clear its hover state by itself.
  SetPointerSource([] { return QPoint(-500, -500); });
  m.Clock.Advance(100);
  EXPECT_FALSE(m.MenuOpen());
  EXPECT_FALSE(m.Button->Dropping());
  EXPECT_FALSE(m.Button->MouseInControl());
}

TEST(SpeedButtonB, InTabletModeOnlyAClickOpensTheMenuAndFiresNoClick) {
  TMenuButton m;
  SetTabletMenuProvider([] { return 1; });
  Enter(*m.Button);
  EXPECT_FALSE(m.MenuOpen());
  QTest::mouseClick(m.Button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(m.MenuOpen());
  EXPECT_EQ(m.Clicks, 0);
  // Without the hover timer the menu stays open when the pointer leaves.
  SetPointerSource([] { return QPoint(-500, -500); });
  // In the hover test 100 was enough to close the menu, so 300 would reveal a running timer.
  m.Clock.Advance(300);
  EXPECT_TRUE(m.MenuOpen());
}

// Where a dropped menu goes: a 60 x 22 button at (100, 300) on a screen of
// 1000 x 600, a menu of 80 x 120.
TEST(SpeedButtonB, MenuDropPosition) {
  const QRect screen(0, 0, 1000, 600);
  const QSize menu(80, 120);
  // The menu's left edge is the button's plus 1. Below, its top is the button's y + height - 2, so
  // 300 + 22 - 2 = 320; above, it is y minus the menu height, so 300 - 120 = 180. The side is
  // changed when the menu does not fit there but does on the other: 500 + 20 + 120 = 640 exceeds
  // 600, so it goes up to 380. Ending exactly at 600 still fits.
  const struct {
    const char* Name;
    QRect Button;
    bool DropUp;
    QPoint Expected;
  } cases[] = {
      {"BelowFromTheButtonsBottom", {100, 300, 60, 22}, false, {101, 320}},
      {"DropUpEndsOnTheButtonsTop", {100, 300, 60, 22}, true, {101, 180}},
      {"NoRoomBelowGoesUp", {100, 500, 60, 22}, false, {101, 380}},
      {"DropUpWithoutRoomAboveGoesDown", {100, 50, 60, 22}, true, {101, 70}},
      {"JustFitsBelowStaysBelow", {100, 460, 60, 22}, false, {101, 480}},
      {"RoomOnNeitherSideKeepsItsSide", {100, 100, 60, 400}, true, {101, -20}},
  };
  for (const auto& c : cases) EXPECT_EQ(MenuDropPos(c.Button, menu, screen, c.DropUp), c.Expected) << c.Name;
}

TEST(SpeedButtonB, DropUpOpensTheMenuAboveTheButton) {
  TMenuButton m;
  // Leaves room above the button; without it DropUp would fall back to opening below.
  m.Window.move(100, 300);
  m.Button->DropUp = true;
  QTest::mouseClick(m.Button, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(m.MenuOpen());
  const QRect button(m.Button->mapToGlobal(QPoint(0, 0)), m.Button->size());
  const QRect menu = m.Button->AutoMenu()->geometry();
  EXPECT_EQ(menu.bottom(), button.top() - 1);
  EXPECT_EQ(menu.left(), button.left() + 1);
  m.Button->AutoMenu()->close();

  // The ▼ zone's menu follows the same rule.
  QMenu second;
  second.addAction(QStringLiteral("設定"));
  m.Button->PopUpMenu = &second;
  QTest::mouseClick(m.Button, Qt::LeftButton, {}, QPoint(60 - 14, 5));
  ASSERT_TRUE(second.isVisible());
  EXPECT_EQ(second.geometry().bottom(), button.top() - 1);
  second.close();

  m.Button->DropUp = false;
  QTest::mouseClick(m.Button, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(m.MenuOpen());
  // QRect::bottom() is y + height - 1, so this is y + height - 2, the same two-pixel overlap as in
  // MenuDropPosition.
  EXPECT_EQ(m.Button->AutoMenu()->geometry().top(), button.bottom() - 1);
}

TEST(SpeedButtonB, AFreedMenuIsForgotten) {
  TSpeedButtonB b;
  // The menu is deleted behind the button's back, so the button must drop its pointer, and
  // DropMenu must cope with having none.
  delete b.AutoMenu();
  EXPECT_EQ(b.AutoMenu(), nullptr);
  b.DropMenu(true);  // nothing to drop
  EXPECT_FALSE(b.Dropping());
}

TEST(SpeedButtonC, TheHandlerReadsTheFlippedState) {
  TSpeedButtonC b;
  std::vector<bool> seen;
  b.OnClick = [&](TSpeedButton&) { seen.push_back(b.Toggled); };
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(3, 3));
  // Toggled changes before OnClick runs, so the first click reads true and the second false.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}
