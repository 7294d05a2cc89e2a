/*
 * Tests a bar of small group buttons in its strip, grid, chart and pop-up forms. Checks are kept
 * as a string of group characters: StoredChecked holds all that was set, GetChecked what the
 * present alphabet knows, in button order. Clicks go through Press, change the stored checks and
 * are reported by OnChange with the whole new string. The expand mode decides the layout, so it is
 * set before rectangles are read.
 */
#include "controls/buttons/GrpButton.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace {

// Sends the press alone, with no release, so the tests rely on the bar acting on the press.
void Press(TGrpButton& bar, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at), button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &press);
}

QPoint CentreOf(const TGrpBtn& b) { return b.Rect.center(); }

TEST(GrpButton, TheTreeStripShowsEighteenGroupsAndTheWideMinuteButton) {
  TGrpButton bar;
  bar.SetExpand(TExpandMode::expHoriz2);
  ASSERT_EQ(bar.BtnCount(), 79);
  // Row 1: groups 1..10 from x 4 in steps of 15; row 2 half a button lower.
  EXPECT_EQ(bar.Btn(1).Rect, QRect(QPoint(4, 16), QPoint(20, 24)));
  EXPECT_EQ(bar.Btn(10).Rect.left(), 4 + 9 * 15);
  EXPECT_EQ(bar.Btn(11).Rect, QRect(QPoint(4, 23), QPoint(20, 31)));
  // Group 18 is the eighth in row 2, which starts with 11, so it stands 7 steps in.
  EXPECT_EQ(bar.Btn(18).Rect.left(), 4 + 7 * 15);
  // "分" sits at column 8 of row 2, twice as wide.
  EXPECT_EQ(bar.Btn(79).Rect, QRect(QPoint(4 + 8 * 15, 23), QPoint(4 + 8 * 15 + 31, 31)));
  EXPECT_EQ(bar.Btn(79).Cap, QStringLiteral("分"));
  // The remaining groups keep their numbers and count towards the 79, but have an empty rectangle
  // in the strip.
  for (int i = 19; i <= 78; ++i) EXPECT_TRUE(bar.Btn(i).Rect.isNull()) << i;
  EXPECT_EQ(bar.ButtonAt(QPoint(4, 16)), 1);  // edges belong to the button
  // Buttons are numbered from 1, which leaves 0 free to mean no button.
  EXPECT_EQ(bar.ButtonAt(QPoint(300, 16)), 0);
}

TEST(GrpButton, GridLayoutsOfEachAlphabet) {
  struct Case {
    int kind, count, cols, lastRight;
  };
  // The last button of the open grid fills the rest of its row.
  const Case cases[] = {{expEx10, 10, 3, 4 + 0 * 15 + 15 * 3 + 1},
                        {expEx17, 17, 4, 4 + 0 * 15 + 15 * 4 + 1},
                        {expEx36, 36, 9, 4 + 8 * 15 + 15 * 1 + 1},
                        {expEx80, 79, 10, 4 + 8 * 15 + 15 * 2 + 1}};
  for (const Case& c : cases) {
    TGrpButton bar;
    bar.SetExpandEx(c.kind);
    EXPECT_EQ(bar.BtnCount(), c.count);
    // Button cols + 1 opens the second row, which shows that the first one holds exactly cols
    // buttons.
    EXPECT_EQ(bar.Btn(c.cols + 1).Rect.topLeft(), QPoint(4, 16 + 15)) << c.kind;
    EXPECT_EQ(bar.Btn(c.count).Rect.right(), c.lastRight) << c.kind;
    EXPECT_EQ(bar.Btn(c.count).Grp, QStringLiteral("F"));
  }
}

TEST(GrpButton, CheckingKeepsUnknownCharactersAcrossRelayouts) {
  TGrpButton bar;
  // "#" is in no group of this alphabet: it is not displayed, yet it stays stored.
  bar.SetChecked(QStringLiteral("#"));
  EXPECT_EQ(bar.GetChecked(), QString());
  EXPECT_EQ(bar.StoredChecked(), QStringLiteral("#"));

  bar.SetChecked(QStringLiteral("F0z1"));
  EXPECT_EQ(bar.GetChecked(), QStringLiteral("10zF"));  // button order
  EXPECT_TRUE(bar.AnyChecked(QStringLiteral("xz")));
  EXPECT_FALSE(bar.AnyChecked(QString()));
  // The 17-group alphabet lacks "0" and "z": they drop out of the display
  // only, and come back with the 79-group alphabet.
  bar.SetExpandEx(expEx17);
  EXPECT_EQ(bar.GetChecked(), QStringLiteral("1F"));
  bar.SetExpandEx(expEx80);
  EXPECT_EQ(bar.GetChecked(), QStringLiteral("10zF"));

  bar.ToggleAll();  // some checked: all off, stored checks untouched
  EXPECT_EQ(bar.GetChecked(), QString());
  EXPECT_EQ(bar.StoredChecked(), QStringLiteral("F0z1"));
  // Nothing is displayed as checked now, so this call switches all 79 on.
  bar.ToggleAll();
  EXPECT_EQ(bar.GetChecked().size(), 79);
}

TEST(GrpButton, ClicksToggleAndReportWithHints) {
  TGrpButton bar;
  bar.SetExpand(TExpandMode::expHoriz2);
  QStringList changes;
  bar.OnChange = [&](TGrpButton&, const QString& g) { changes << g; };
  bar.OnChangeHint = [](TGrpButton&, int i, QString& hint) { hint = GrpLabel(i, true, expEx80); };
  Press(bar, CentreOf(bar.Btn(2)));
  Press(bar, CentreOf(bar.Btn(79)));
  Press(bar, CentreOf(bar.Btn(2)));
  // Each report is the full set after the click, not the button hit: 2 on, F added, 2 off again.
  EXPECT_EQ(changes, QStringList({"2", "2F", "F"}));
  EXPECT_EQ(bar.StoredChecked(), QStringLiteral("F"));

  // A right click keeps only "F" and toggles the button hit.
  bar.SetChecked(QStringLiteral("123F"));
  Press(bar, CentreOf(bar.Btn(5)), Qt::RightButton);
  EXPECT_EQ(changes.last(), QStringLiteral("5F"));
  // Outside every button it still reports what the bar now shows.
  bar.SetChecked(QStringLiteral("12F"));
  // y 2 is above the first row, which starts at 16, so no button is hit.
  Press(bar, QPoint(bar.width() - 1, 2), Qt::RightButton);
  EXPECT_EQ(changes.last(), QStringLiteral("F"));
  EXPECT_EQ(bar.StoredChecked(), QStringLiteral("F"));

  QMouseEvent move(QEvent::MouseMove, CentreOf(bar.Btn(1)), bar.mapToGlobal(CentreOf(bar.Btn(1))), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &move);
  // Moving over a button marks it as hot and puts the text from OnChangeHint in the tool tip.
  EXPECT_EQ(bar.Hot(), 1);
  EXPECT_EQ(bar.toolTip(), QStringLiteral("持ち株・注目株"));
}

TEST(GrpButton, AChartBarOpensOnlyOverACode) {
  QWidget chart;
  chart.resize(250, 200);
  auto* bar = new TGrpButton(&chart);
  bool hasCode = false;
  int opened = 0, closed = 0;
  // hasCode is captured by reference, so changing the variable later changes what the bar is told.
  bar->SetChartBar([&] { return hasCode; });
  bar->OnExpand = [&](TGrpButton&) { ++opened; };
  bar->OnCollapse = [&](TGrpButton&) { ++closed; };
  bar->SetExpand(TExpandMode::expColl);
  // Shut, the bar is a 16 pixel icon in the top right corner, one pixel from both edges.
  EXPECT_EQ(bar->geometry(), QRect(250 - 17, 1, 16, 16));
  bar->SetExpand(TExpandMode::expExp);
  EXPECT_EQ(bar->Expand(), TExpandMode::expColl);  // no code: stays shut
  hasCode = true;
  Press(*bar, QPoint(3, 3));  // a click that toggles nothing opens it
  EXPECT_EQ(bar->Expand(), TExpandMode::expExp);
  EXPECT_EQ(bar->geometry(), QRect(250 - 136 - 1, 1, 136, 77));
  // Of the two attempts to open, the refused one is not reported.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

TEST(GrpButton, PaintsCheckedButtonsInTheirColours) {
  TGrpButton bar;
  bar.SetExpand(TExpandMode::expHoriz2);
  bar.SetChecked(QStringLiteral("1"));
  bar.BtnBlue = false;
  QImage img(bar.size(), QImage::Format_RGB32);
  img.fill(Qt::gray);
  bar.render(&img);
  // Slightly inside the corner, clear of the frame, so that the fill colour is read.
  const QPoint inChecked = bar.Btn(1).Rect.topLeft() + QPoint(3, 2);
  const QPoint inPlain = bar.Btn(3).Rect.topLeft() + QPoint(3, 2);
  EXPECT_EQ(QColor(img.pixel(inChecked)), QColor(128, 0, 128));
  EXPECT_EQ(QColor(img.pixel(inPlain)), QColor(Qt::white));
  // Button 40 has no rectangle in the strip, so the point read is (100, 60), below both rows,
  // where the background shows.
  EXPECT_EQ(QColor(img.pixel(bar.Btn(40).Rect.isNull() ? QPoint(100, 60) : QPoint())), bar.Color());

  bar.SetExpand(TExpandMode::expColl);
  img.fill(Qt::gray);
  bar.render(&img);
  EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::black));  // the icon's outline
}

}  // namespace

namespace {

// Follows one check through the pop-up: entering the bar opens a full grid with the bar's checks,
// a press there is stored in the bar and reported by the bar's OnChange, and leaving the grid
// hides it.
TEST(GrpButton, ThePopUpGridOpensOnEnterAndHandsItsChecksBack) {
  QWidget form;
  form.resize(400, 300);
  auto* bar = new TGrpButton(&form);
  bar->SetExpand(TExpandMode::expHoriz2);
  bar->OutExpand = true;
  bar->move(20, 40);
  form.show();
  QStringList changes;
  bar->OnChange = [&](TGrpButton&, const QString& g) { changes << g; };
  bar->SetChecked("1");
  QEnterEvent enter(QPointF(2, 2), QPointF(22, 42), bar->mapToGlobal(QPointF(2, 2)));
  QCoreApplication::sendEvent(bar, &enter);
  TGrpButton* pop = bar->Popup();
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->isVisible());
  // Ten columns and eight rows of 15, plus one closing pixel: 151 by 121.
  EXPECT_EQ(pop->size(), QSize(151, 121));
  // Four pixels right of the bar's own left edge, in line with its first button.
  EXPECT_EQ(pop->pos(), QPoint(20 + 4, 40));
  EXPECT_EQ(pop->GetChecked(), "1");
  // Group 40 ("-") is reachable only in the pop-up.
  Press(*pop, CentreOf(pop->Btn(40)));
  EXPECT_EQ(changes, QStringList({"1-"}));
  EXPECT_EQ(bar->StoredChecked(), "1-");
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(pop, &leave);
  EXPECT_FALSE(pop->isVisible());
  EXPECT_EQ(bar->GetChecked(), "1-");  // group 40 counts though the strip does not show it
  EXPECT_EQ(bar->StoredChecked(), "1-");
}

}  // namespace
