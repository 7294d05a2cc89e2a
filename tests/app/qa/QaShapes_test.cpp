/*
 * Checks how widgets and menus are translated into shapes that answer global screen rectangles,
 * and how the overlay paints marks and a pointer. The fixture shows one window at a known
 * position, and most tests put a control into it, wrap it through Of and ask the shape for item,
 * column or scroll bar rectangles. The results are mapped back into the control and hit-tested
 * with Qt's own lookups, so no style-dependent pixel sizes are written down. The last test needs
 * no fixture and reads single pixels of the overlay's picture.
 */
#include "app/qa/QaShapes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>

#include "app/qa/QaOverlay.h"
#include "common/TestSupport.h"
#include "controls/buttons/RadioGroupA.h"
#include "controls/buttons/RadioKv.h"
#include "controls/combos/KvComboBoxEx.h"
#include "controls/edits/UpDown.h"

namespace {

class QaShapesTest : public ::testing::Test {
 protected:
  QaShapesTest() {
    Window.setGeometry(100, 80, 500, 400);
    Window.show();
    // Only tag 4 has a place; every other tag yields a null rectangle, which stands for an item
    // that is not there.
    Host.MenuItemRect = [](int tag) { return tag == 4 ? QRect(300, 80, 50, 20) : QRect(); };
  }
  std::unique_ptr<TQaShape> Of(QObject* o) { return QaShapeOf(o, Host); }

  TQaHost Host;
  // Destroyed before Host, and it deletes the child controls the tests create with new.
  QWidget Window;
};

TEST_F(QaShapesTest, KindsOfTheControls) {
  const struct {
    const char* Name;
    QWidget* Widget;
    TQaKind Kind;
  } cases[] = {
      {"menu bar", new QMenuBar(&Window), TQaKind::MenuBar},
      {"plain combo", new QComboBox(&Window), TQaKind::Combo},
      {"own combo", new TKvComboBoxEx(&Window), TQaKind::KvCombo},
      {"tree", new QTreeWidget(&Window), TQaKind::Tree},
      {"tab bar", new QTabBar(&Window), TQaKind::TabBar},
      {"radio bar", new TRadioKv(&Window), TQaKind::RadioBar},
      {"scroll bar", new QScrollBar(&Window), TQaKind::ScrollBar},
      {"up-down", new TUpDown(&Window), TQaKind::UpDown},
      {"radio group", new TRadioGroupA(&Window), TQaKind::RadioGroup},
      {"anything else", new QWidget(&Window), TQaKind::Other},
  };
  for (const auto& c : cases) {
    const auto shape = Of(c.Widget);
    ASSERT_TRUE(shape) << c.Name;
    EXPECT_EQ(shape->Kind(), c.Kind) << c.Name;
  }
  // A null object gives an empty pointer, not a shape of kind Other.
  EXPECT_FALSE(Of(nullptr));
}

TEST_F(QaShapesTest, RectanglesAreGlobal) {
  auto* w = new QWidget(&Window);
  w->setGeometry(10, 20, 30, 40);
  w->show();
  // The window's client area starts at (100, 80), so the child at (10, 20) lies at (110, 100) on
  // the screen; the size is unchanged.
  EXPECT_EQ(Of(w)->Rect(), QRect(110, 100, 30, 40));
  // The menu bar's items come from the window's own record.
  auto* bar = new QMenuBar(&Window);
  // The bar has no actions of its own, so this rectangle can only come from the host's callback.
  EXPECT_EQ(Of(bar)->ItemRect(4), QRect(300, 80, 50, 20));
  EXPECT_TRUE(Of(bar)->ItemRect(5).isNull());
}

TEST_F(QaShapesTest, ATreeAnswersItsRowsColumnsAndScrollBar) {
  auto* tree = new QTreeWidget(&Window);
  tree->setGeometry(0, 0, 300, 120);
  tree->setColumnCount(3);
  // Thirty rows cannot fit into 120 pixels of height, so the tree really has something to scroll.
  for (int i = 0; i < 30; ++i) new QTreeWidgetItem(tree, {QStringLiteral("行%1").arg(i), QStringLiteral("b"), QStringLiteral("c")});
  tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tree->show();
  const auto shape = Of(tree);
  const QRect viewport(tree->viewport()->mapToGlobal(QPoint(0, 0)), tree->viewport()->size());
  const QRect bar = shape->ScrollBarRect();
  ASSERT_FALSE(bar.isNull());
  // The client area reaches over the scroll bar; the rows' centre lies left of it.
  EXPECT_EQ(shape->Rect().left(), viewport.left());
  // QRect::right() is the last column inside the rectangle, so equal values mean that both end on
  // the same pixel.
  EXPECT_EQ(shape->Rect().right(), bar.right());
  EXPECT_GT(shape->ItemHeight(), 0);
  const QRect column1 = shape->ColumnRect(1);
  // The header gives the section's offset within the viewport, hence the viewport's global left
  // edge is added.
  EXPECT_EQ(column1.left(), viewport.left() + tree->header()->sectionViewportPosition(1));
  // Row 2's target lands on row 2.
  const auto t = TargetOf(*shape, 2, 0, false, true);
  ASSERT_TRUE(t);
  // indexAt expects viewport coordinates, while the target's centre is global.
  const QPoint local = tree->viewport()->mapFromGlobal(t->Centre);
  EXPECT_EQ(tree->indexAt(local).row(), 2);
}

TEST_F(QaShapesTest, AShownComboListAnswersItsItems) {
  auto* combo = new QComboBox(&Window);
  combo->setGeometry(20, 20, 120, 24);
  combo->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
  combo->show();
  // The shape is made while the list is closed and asked again once it is open, so it must read
  // the combo's present state.
  const auto shape = Of(combo);
  EXPECT_TRUE(shape->ItemRect(1).isNull());  // closed
  combo->showPopup();
  ASSERT_TRUE(WaitFor([&] { return combo->view()->isVisible(); }, 2000));
  const QRect item = shape->ItemRect(1);
  ASSERT_FALSE(item.isNull());
  const auto t = TargetOf(*shape, 1, 0, false, true);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->DropDown);
  EXPECT_EQ(combo->view()->indexAt(combo->view()->viewport()->mapFromGlobal(t->Centre)).row(), 1);
  combo->hidePopup();
}

TEST_F(QaShapesTest, APopupMenuAnswersItsItemsOnlyWhileShown) {
  QMenu menu;
  menu.addAction(QStringLiteral("一"));
  menu.addSeparator();
  QAction* third = menu.addAction(QStringLiteral("三"));
  const auto shape = Of(&menu);
  EXPECT_TRUE(shape->ItemRect(2).isNull());
  menu.popup(QPoint(200, 200));
  ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }, 2000));
  // The separator counts as an item: the entries are 0, 1 (separator) and 2.
  const QRect r = shape->ItemRect(2);
  EXPECT_EQ(menu.actionAt(menu.mapFromGlobal(r.center())), third);
  menu.close();
}

TEST_F(QaShapesTest, TabsAnswerTheirRectangles) {
  auto* tabs = new QTabBar(&Window);
  tabs->addTab(QStringLiteral("一"));
  tabs->addTab(QStringLiteral("二"));
  tabs->setGeometry(0, 300, 200, 24);
  tabs->show();
  const auto shape = Of(tabs);
  EXPECT_EQ(tabs->tabAt(tabs->mapFromGlobal(shape->ItemRect(1).center())), 1);
  // Two tabs have the indexes 0 and 1, so 2 is past the end and gives a null rectangle.
  EXPECT_TRUE(shape->ItemRect(2).isNull());
}

TEST(QaOverlay, MarksAndPointerAreOnItsPicture) {
  TQaOverlay sheet;
  sheet.DrawRect(QRect(40, 40, 20, 20), Qt::red);
  sheet.SetPointer(QPoint(200, 100));
  const QImage pic = sheet.Picture();
  // The picture's pixel (0, 0) lies at the sheet's origin, so the origin is subtracted from each
  // screen position before a pixel is read.
  const QPoint o = sheet.Origin();
  // The marked square starts at x = 40, so (40, 50) is on its left edge and (50, 50) in its
  // middle.
  EXPECT_EQ(pic.pixel(QPoint(40, 50) - o), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(pic.pixel(QPoint(50, 50) - o)), 0);  // the inside stays clear
  EXPECT_EQ(pic.pixel(QPoint(201, 108) - o), qRgb(255, 255, 255));  // inside the arrow
  EXPECT_TRUE(sheet.HasMarks());
  sheet.ClearMarks();
  EXPECT_FALSE(sheet.HasMarks());
  EXPECT_EQ(qAlpha(sheet.Picture().pixel(QPoint(40, 50) - o)), 0);
  EXPECT_TRUE(sheet.PointerShown());  // the pointer stays
  sheet.HidePointer();
  EXPECT_EQ(qAlpha(sheet.Picture().pixel(QPoint(201, 108) - o)), 0);
}

}  // namespace
