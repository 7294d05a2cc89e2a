/*
 * Checks where Up and Down on a button send the focus: to the neighbour named in FocusNext if
 * there is one, else along the tab order. TDialog adds its widgets in the order First, Button,
 * Next, Far, which is also their tab order.
 */
#include "controls/buttons/BitBtnA.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
struct TDialog {
  QWidget Window;
  QLineEdit* First = new QLineEdit;
  TBitBtnA* Button = new TBitBtnA;
  QLineEdit* Next = new QLineEdit;
  QLineEdit* Far = new QLineEdit;
  TDialog() {
    auto* lay = new QVBoxLayout(&Window);
    for (QWidget* w : std::initializer_list<QWidget*>{First, Button, Next, Far}) lay->addWidget(w);
    Button->setFocusPolicy(Qt::StrongFocus);
    Window.show();
    QApplication::setActiveWindow(&Window);
  }
  QWidget* FocusAfter(Qt::Key key) {
    Button->setFocus();
    QTest::keyClick(Button, key);
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
  }
};
}  // namespace

TEST(BitBtnA, ArrowsGoToTheNamedNeighbourOrTabWithoutOne) {
  TDialog d;
  EXPECT_EQ(d.Button->height(), 22);
  EXPECT_EQ(d.FocusAfter(Qt::Key_Down), d.Next);
  EXPECT_EQ(d.FocusAfter(Qt::Key_Up), d.First);
  // Far is not next in tab order, so reaching it shows that the named neighbour wins.
  d.Button->FocusNext = d.Far;
  EXPECT_EQ(d.FocusAfter(Qt::Key_Down), d.Far);
  delete d.Far;  // a removed neighbour is forgotten: Tab again
  d.Far = nullptr;
  EXPECT_EQ(d.FocusAfter(Qt::Key_Down), d.Next);
}
