/*
 * Exercises a set of small panel controls: a strip that lays out its children, a repeating scroll
 * button, a four-zone button, a latching button, the common base control and a group of speed
 * buttons. Mouse input is sent straight to each control and the effects are read from its state
 * and callbacks. The repeat test runs on a stepped clock, so its click times are exact and need no
 * real waiting.
 */
#include "controls/panels/CustomControls.h"

#include <gtest/gtest.h>

#include <QTest>

#include "SteppedTimers.h"
#include "components/FormColors.h"
#include "controls/bars/CstAlignment.h"
#include "controls/buttons/SpeedButtons.h"

namespace {
// The strip of the example: four children tagged 0 .. 3.
struct TStrip {
  TCstAlignment Strip;
  // The strip is the Qt parent and deletes these widgets; the vector only remembers their order.
  std::vector<QWidget*> Kids;
  explicit TStrip(int count = 4) {
    Strip.MarginL = 2;
    Strip.MarginR = 4;
    // Widths by tag: a child tagged 0 takes 28 pixels, one tagged 1 takes 16, and so on. Separate
    // works by child index instead and adds a gap of 2 after child 2.
    Strip.TagWidth = {28, 16, 90, 350, 20};
    Strip.Separate[2] = 2;
    for (int i = 0; i < count; ++i) {
      auto* w = new QWidget(&Strip);
      SetTag(w, i % 4);
      Kids.push_back(w);
    }
  }
  std::vector<int> Lefts() const {
    std::vector<int> l;
    for (QWidget* w : Kids) l.push_back(w->x());
    return l;
  }
};
}  // namespace

TEST(CstAlignment, LaysChildrenOutByWidthClass) {
  TStrip s;
  s.Strip.Arrange();
  // Each left edge is the one before plus that child's width: 2, 2 + 28 = 30, 30 + 16 = 46, 46 +
  // 90 + 2 = 138. The strip ends at 138 + 350 + 4 = 492.
  EXPECT_EQ(s.Lefts(), (std::vector<int>{2, 30, 46, 138}));
  EXPECT_EQ(s.Strip.width(), 492);

  // A hidden child keeps its index, so the gap after child 2 stays with it.
  s.Kids[1]->hide();
  s.Strip.Arrange();
  // Without the 16 pixels of child 1, what follows moves from 46 to 30 and from 138 to 122, and
  // the width drops from 492 to 476.
  EXPECT_EQ(s.Kids[2]->x(), 30);
  EXPECT_EQ(s.Kids[3]->x(), 122);
  EXPECT_EQ(s.Strip.width(), 476);
}

TEST(CstAlignment, ClassesAreTakenOnceAndDoAlignRearranges) {
  TStrip s;
  s.Strip.Arrange();
  SetTag(s.Kids[0], 3);  // too late: child 0 keeps class 0
  s.Strip.MarginL = 10;
  // Setting the property runs the layout again, whatever value is passed, and it still reads true
  // afterwards. The new margin shifts each child by 8, and child 1 at 38 shows that child 0 still
  // takes 28.
  s.Strip.SetDoAlign(false);
  EXPECT_TRUE(s.Strip.DoAlign());
  EXPECT_EQ(s.Lefts(), (std::vector<int>{10, 38, 54, 146}));
}

TEST(CstAlignment, ChildrenBeyondTheEleventhAreLeftAlone) {
  TStrip s(12);
  s.Kids[11]->move(777, 0);
  s.Strip.Arrange();
  EXPECT_EQ(s.Kids[11]->x(), 777);
  // The sum holds the gap of 2 only once, after child 2. Child 6 has the same tag but gets no gap,
  // because gaps go by index.
  EXPECT_EQ(s.Kids[10]->x(), 2 + 28 + 16 + 90 + 2 + 350 + 28 + 16 + 90 + 350 + 28 + 16);
  EXPECT_EQ(s.Strip.width(), s.Kids[10]->x() + 90 + 4);
}

// The press clicks at 0, the timer at 500 and 1000, and the release once more at 1200, between two
// ticks.
TEST(ScrollButton, HeldClicksAtOnceThenEveryIntervalAndOnceOnRelease) {
  TSteppedClock clock;
  TScrollButton b;
  std::vector<int> clicks;
  b.OnClick = [&](TCustomControlA&) { clicks.push_back(clock.Now()); };
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(b.PressCount(), 1);
  clock.Advance(1200);
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(clicks, (std::vector<int>{0, 500, 1000, 1200}));
  EXPECT_EQ(b.PressCount(), 0);

  clicks.clear();
  b.AutoRepeat = false;
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(2, 2));
  clock.Advance(1200);
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(2, 2));
  // The clock runs on from 1200, so the release comes at 2400. With AutoRepeat off it gives the
  // only click; the press itself gives none.
  EXPECT_EQ(clicks, (std::vector<int>{2400}));
}

namespace {
// Zone holds a TBtnPos value as an int, to be compared with PressedZone, which is -1 when nothing
// is pressed.
struct TZoneCase {
  const char* Name;
  int X, Y;
  int Zone;
};
class Button4Zones : public ::testing::TestWithParam<TZoneCase> {};

// 40 x 48: the middle band runs from 16 to 32, the middle at 20.
TEST_P(Button4Zones, APressTakesTheFirstZoneHoldingThePoint) {
  // The boundary lines decide which zone wins. At y = 16 a press at x = 5 is left, but at x = 30
  // it is top. On y = 24, x = 20 still counts as left and x = 21 is right.
  const TZoneCase& c = GetParam();
  TButton4 b;
  std::vector<TBtnPos> reported;
  b.OnClickBtn = [&](TButton4&, TBtnPos z) { reported.push_back(z); };
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(c.X, c.Y));
  // The zone is held only between press and release, while the callback has already run at the
  // press.
  EXPECT_EQ(b.PressedZone(), c.Zone);
  EXPECT_EQ(reported.size(), c.Zone < 0 ? 0u : 1u);
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(c.X, c.Y));
  EXPECT_EQ(b.PressedZone(), -1);
}

INSTANTIATE_TEST_SUITE_P(TButton4, Button4Zones,
                         ::testing::Values(TZoneCase{"TopLineLeftHalfIsLeft", 5, 16, bpLeft},
                                           TZoneCase{"TopLineRightHalfIsTop", 30, 16, bpTop},
                                           TZoneCase{"MiddleLineIsLeft", 20, 24, bpLeft},
                                           TZoneCase{"PastTheMiddleIsRight", 21, 24, bpRight},
                                           TZoneCase{"BottomLineLeftHalfIsLeft", 5, 32, bpLeft},
                                           TZoneCase{"BelowIsBottom", 30, 40, bpBottom},
                                           TZoneCase{"AboveIsTop", 30, 3, bpTop}),
                         [](const auto& info) { return std::string(info.param.Name); });
}  // namespace

TEST(WakuButton, LatchesOnALeftPressAndIgnoresOtherButtons) {
  TWakuButton b;
  int downs = 0, clicks = 0;
  b.OnMouseDown = [&](TWakuButton&, QMouseEvent&) { ++downs; };
  b.OnClick = [&](TWakuButton&) { ++clicks; };
  QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_FALSE(b.Down());
  EXPECT_EQ(downs, 0);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(b.Down());  // stays down after the release
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  // A click does not release the latch here; code has to do it.
  b.SetDown(false);
  EXPECT_FALSE(b.Down());
}

TEST(CustomControlA, EnablingFollowsToEveryDirectChild) {
  TCustomControlA c;
  auto* a = new QWidget(&c);
  auto* b = new QWidget(&c);
  b->setEnabled(false);
  c.setEnabled(false);
  // isEnabledTo leaves the parent's own state out, so this proves that the children's flags were
  // cleared. isEnabled would be false under a disabled parent in any case.
  EXPECT_FALSE(a->isEnabledTo(&c));
  EXPECT_FALSE(b->isEnabledTo(&c));
  c.setEnabled(true);
  EXPECT_TRUE(a->isEnabled());
  EXPECT_TRUE(b->isEnabled());  // one disabled on its own comes back too
}

TEST(CustomControlA, DrawsItsCaptionAndReportsPaintAndHover) {
  TCustomControlA c;
  c.resize(80, 30);
  c.SetColor(Qt::white);
  c.SetCaption(QStringLiteral("■"));
  int paints = 0, enters = 0, leaves = 0;
  c.OnPaint = [&](TCustomControlA&) { ++paints; };
  c.OnMouseEnter = [&](TCustomControlA&) { ++enters; };
  c.OnMouseLeave = [&](TCustomControlA&) { ++leaves; };
  QImage img(c.size(), QImage::Format_ARGB32);
  c.render(&img);
  EXPECT_EQ(paints, 1);
  EXPECT_LT(img.pixelColor(40, 15).lightness(), 100);  // the centred caption
  EXPECT_EQ(img.pixelColor(3, 3), QColor(Qt::white));
  // Built by hand, so the hover state does not depend on where the real pointer is.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(&c, &enter);
  EXPECT_TRUE(c.MouseOver());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&c, &leave);
  EXPECT_FALSE(c.MouseOver());
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
}

TEST(ButtonBase, SelectsTheSpeedButtonWhoseTagIsTheIndex) {
  TButtonBase base;
  std::vector<TSpeedButtonA*> buttons;
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(new TSpeedButtonA(&base));
    // The tag, not the order of creation, ties a button to an index, so it has to be set before an
    // index is chosen.
    SetTag(buttons.back(), i);
  }
  EXPECT_EQ(base.ButtonIndex(), -1);
  base.SetButtonIndex(1);
  EXPECT_FALSE(buttons[0]->Selected());
  EXPECT_TRUE(buttons[1]->Selected());
  EXPECT_TRUE(buttons[1]->font().bold());
  // Choosing another index also takes selection and bold type away from the button chosen before.
  base.SetButtonIndex(2);
  EXPECT_FALSE(buttons[1]->Selected());
  EXPECT_FALSE(buttons[1]->font().bold());
  EXPECT_TRUE(buttons[2]->Selected());
}
