/*
 * Tests a small button that opens into a list of radio buttons and closes again. The layout
 * functions are checked with plain numbers; ExpRadioTest then places the control in a holder
 * inside a form, sends it enter and leave events, and replaces the pointer source and tablet mode.
 * Opening moves the control from the holder to the form, and closing must bring it back to its old
 * parent, place and size.
 */
#include "controls/buttons/ExpRadio.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "controls/ControlEnvironment.h"

TEST(ExpRadioLayout, CaptionLinesBreakAtTheColonAndEndAtABlank) {
  struct Case {
    const char* name;
    QString item;
    QStringList lines;
  };
  // The full-width colon separates the lines and is itself dropped; a blank cuts off whatever
  // follows it.
  const Case cases[] = {
      {"two lines", "逆張：Λ∨", {"逆張", "Λ∨"}},
      {"one line", "標準", {"標準"}},
      {"a blank ends the text", "順張：範囲 (旧)", {"順張", "範囲"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpRadioCaptionLines(c.item), c.lines) << c.name;
  // Two lines of 12 take 24: (35 - 24) / 2 = 5 plus an offset of 2, while (25 - 24) / 2 = 0 gets
  // an offset of 1.
  EXPECT_EQ(ExpRadioTextTop(35, 2, 12), 5 + 2);
  EXPECT_EQ(ExpRadioTextTop(25, 2, 12), 0 + 1) << "a low box starts one pixel higher";
}

TEST(ExpRadioLayout, TheListGrowsLeftFromTheRightEdgeCentredOnItsPlace) {
  const TExpRadioLayout six = ExpRadioExpand(ExpRadioDefaultItems(), 80, QSize(36, 35), QPoint(100, 50));
  // The right edge stays at 100 + 36 = 136, so the left one moves to 56. Six rows of 16 plus 4
  // make 100, and the extra 65 is shared above and below: 50 - 32 = 18.
  EXPECT_EQ(six.Bounds, QRect(100 + 36 - 80, 50 - (100 - 35) / 2, 80, 100));
  for (int i = 0; i < kExpRadioButtons; ++i) {
    EXPECT_TRUE(six.Buttons[i].Visible);
    EXPECT_EQ(six.Buttons[i].Top, 2 + 16 * i);
    EXPECT_EQ(six.Buttons[i].Width, 74);
  }

  // Two rows need only 4 + 2 * 16 = 36, less than the box's 60, so the height and top stay. The
  // rows are centred instead: (60 - 32) / 2 = 14, then 30.
  const TExpRadioLayout two = ExpRadioExpand({"逆張：標準", "順張：標準"}, 80, QSize(36, 60), QPoint(100, 50));
  EXPECT_EQ(two.Bounds, QRect(56, 50, 80, 60)) << "a tall box keeps its height";
  EXPECT_EQ(two.Buttons[0].Top, 14);
  EXPECT_EQ(two.Buttons[1].Top, 30);
  EXPECT_FALSE(two.Buttons[2].Visible);
  EXPECT_EQ(two.Buttons[2].Width, 0);

  const TExpRadioLayout gap = ExpRadioExpand({"A", "", "C"}, 80, QSize(36, 35), QPoint(0, 0));
  EXPECT_FALSE(gap.Buttons[1].Visible) << "an empty caption hides its button";
  // The hidden button takes no row: two visible ones give 36, just above the box's own 35.
  EXPECT_EQ(gap.Bounds.height(), 4 + 2 * 16);
}

namespace {

// Form, holder and control are nested so that a change of parent can be seen; the form owns the
// other two.
class ExpRadioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.resize(300, 200);
    holder = new QWidget(&form);
    holder->setGeometry(100, 50, 150, 100);
    radio = new TKvExpRadio(holder);
    radio->move(10, 20);  // at (110, 70) in the form
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  void TearDown() override {
    // The sources are shared beyond this fixture, and a lambda left behind would answer in later
    // tests.
    SetPointerSource({});
    SetTabletMenuProvider({});
  }

  // Only sends the event; where the pointer is said to be is set separately with PointerAt.
  void Enter() {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), radio->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(radio, &e);
  }
  void Leave() {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(radio, &e);
  }
  void PointerAt(const QPoint& inForm) {
    const QPoint global = form.mapToGlobal(inForm);
    // The position is captured by value, so the source stays valid after this function returns.
    SetPointerSource([global] { return global; });
  }

  QWidget form;
  QWidget* holder = nullptr;
  TKvExpRadio* radio = nullptr;
};

QImage Paint(QWidget* w) {
  QImage img(w->size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  w->render(&img);
  return img;
}

// Rows holding a dark grey (text, not the green outline) pixel right of FromX.
std::vector<int> TextRows(const QImage& img, int fromX) {
  // The border rows are skipped because they hold the outline. A pixel counts when its strongest
  // channel is below 110, which a green of 128 is not. Each row is entered once, top down, so
  // front() and back() are the first and last text rows.
  std::vector<int> rows;
  for (int y = 1; y < img.height() - 1; ++y)
    for (int x = fromX; x < img.width() - 1; ++x)
      if (const QColor c = img.pixelColor(x, y); std::max({c.red(), c.green(), c.blue()}) < 110) {
        rows.push_back(y);
        break;
      }
  return rows;
}

}  // namespace

TEST_F(ExpRadioTest, CollapsedShowsTheModeInTwoLinesAndItsNumber) {
  radio->SetItemIndex(2);
  const QImage img = Paint(radio);
  // Text right of the badge on both lines: the second line starts one text
  // height below the first.
  const int badgeW = QFontMetrics(radio->font()).horizontalAdvance('0');
  const int fh = QFontMetrics(radio->font()).height();
  const int top = ExpRadioTextTop(radio->height(), 2, fh);
  // Starting right of the badge keeps its digit from being taken for text.
  const std::vector<int> rows = TextRows(img, badgeW + 1);
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.front(), top);
  EXPECT_LT(rows.front(), top + fh);
  EXPECT_GE(rows.back(), top + fh);
  EXPECT_LT(rows.back(), top + 2 * fh);
  // The badge: green with white digit pixels in the corner.
  bool green = false, white = false;
  for (int y = 1; y < 10; ++y)
    for (int x = 1; x < badgeW - 1; ++x) {
      const QColor c = img.pixelColor(x, y);
      green |= c == QColor(0, 128, 0);
      white |= c.red() > 200 && c.green() > 200 && c.blue() > 200;
    }
  EXPECT_TRUE(green && white);

  // What follows a blank is not shown; another mode looks different.
  QStringList items = radio->Items();
  items[2] = "逆張：Λ∨ 説明";
  radio->SetItems(items);
  // The two pictures must match in every pixel, since the added words come after the blank.
  EXPECT_EQ(Paint(radio), img);
  radio->SetItemIndex(0);
  EXPECT_NE(Paint(radio), img);
}

TEST_F(ExpRadioTest, HoverOpensOntoTheFormAndClosesAfterTheMouseLeaves) {
  // Inside the closed control, which covers 36 by 35 pixels from (110, 70) in the form.
  PointerAt(QPoint(115, 75));
  Enter();
  ASSERT_TRUE(radio->Expanded());
  EXPECT_EQ(radio->parentWidget(), &form);
  // Worked out in form coordinates: left 146 - 80 = 66, top 70 - 32 = 38.
  EXPECT_EQ(radio->geometry(), QRect(110 + 36 - 80, 70 - (100 - 35) / 2, 80, 100));
  EXPECT_TRUE(radio->Button(5)->isVisible());
  EXPECT_TRUE(radio->Button(0)->isChecked());

  // The pointer has to be moved away before Leave; while it is still inside, the list stays open
  // after the delay.
  PointerAt(QPoint(5, 5));
  Leave();
  EXPECT_TRUE(radio->Expanded()) << "not before the delay";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !radio->Expanded(); }, 2000));
  EXPECT_EQ(radio->parentWidget(), holder);
  EXPECT_EQ(radio->geometry(), QRect(10, 20, 36, 35));
  EXPECT_FALSE(radio->Button(0)->isVisible());
}

TEST_F(ExpRadioTest, ComingBackBeforeTheDelayKeepsItOpen) {
  PointerAt(QPoint(115, 75));
  Enter();
  Leave();  // the pointer is still inside when the delay ends
  // 100 ms longer than the delay, so the decision to close or stay open has been made.
  QTest::qWait(kExpRadioCloseDelayMs + 100);
  EXPECT_TRUE(radio->Expanded());
}

TEST_F(ExpRadioTest, TabletModeOpensOnAClickAndClosesAfterAChoice) {
  SetTabletMenuProvider([] { return 1; });
  int chosen = 0;
  radio->OnClick = [&](QObject*) { ++chosen; };
  Enter();
  // In tablet mode entering is not enough; the click below does the opening.
  EXPECT_FALSE(radio->Expanded());
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(radio->Expanded());
  EXPECT_EQ(chosen, 0) << "opening is no choice";
  QTest::mouseClick(radio->Button(3), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(radio->ItemIndex(), 3);
  EXPECT_EQ(chosen, 1);
  EXPECT_FALSE(radio->Expanded());
  EXPECT_EQ(radio->parentWidget(), holder);
}
