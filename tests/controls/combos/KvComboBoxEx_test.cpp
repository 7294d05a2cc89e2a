#include "controls/combos/KvComboBoxEx.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>

#include "InputKit.h"

using namespace inputkit;

namespace {
// A window with two panels side by side in a layout; the combo with cover
// strips sits on the left one.
struct Form {
  QWidget window;
  QWidget* left = new QWidget(&window);
  QWidget* right = new QWidget(&window);
  TKvComboBoxEx* combo = new TKvComboBoxEx(left);

  Form() {
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(left);
    layout->addWidget(right);
    window.resize(400, 120);
    combo->addItems({"a", "b"});
    combo->setGeometry(10, 20, 120, 24);
  }
};

// The top strip lies on the combo's top edge, the bottom strip on its bottom
// edge, both on the combo's parent and shown with it.
void ExpectStripsOnCombo(const TKvComboBoxEx& combo) {
  const QRect g = combo.geometry();
  if (combo.MarginTop() > 0) {
    ASSERT_TRUE(combo.TopCover());
    EXPECT_EQ(combo.TopCover()->parentWidget(), combo.parentWidget());
    EXPECT_EQ(combo.TopCover()->geometry(), QRect(g.x(), g.y(), g.width(), combo.MarginTop() + 1));
    EXPECT_EQ(combo.TopCover()->isVisible(), combo.parentWidget()->isVisible());
  } else {
    EXPECT_FALSE(combo.TopCover());
  }
  if (combo.MarginBottom() > 0) {
    ASSERT_TRUE(combo.BottomCover());
    EXPECT_EQ(combo.BottomCover()->parentWidget(), combo.parentWidget());
    EXPECT_EQ(combo.BottomCover()->geometry(),
              QRect(g.x(), g.bottom() - combo.MarginBottom(), g.width(), combo.MarginBottom() + 1));
    EXPECT_EQ(combo.BottomCover()->isVisible(), combo.parentWidget()->isVisible());
  } else {
    EXPECT_FALSE(combo.BottomCover());
  }
}
}  // namespace

// The first show loads the combo from inside the window's pass over its
// children; the strips made before must survive it, not be made anew.
TEST(KvComboBoxEx, FirstShowKeepsTheStripsMadeBefore) {
  Form f;
  f.combo->SetMarginTop(1);
  f.combo->SetMarginBottom(2);
  const QPointer<QFrame> top = f.combo->TopCover();
  const QPointer<QFrame> bottom = f.combo->BottomCover();
  ASSERT_TRUE(top && bottom);
  EXPECT_EQ(FreedDuring(f.window, [&] { f.window.show(); }), 0);
  EXPECT_EQ(f.combo->TopCover(), top.data());
  EXPECT_EQ(f.combo->BottomCover(), bottom.data());
  ExpectStripsOnCombo(*f.combo);
}

// Margins set before the combo has a parent take effect at its first show.
TEST(KvComboBoxEx, StripsOfAComboWithoutParentComeWithTheFirstShow) {
  QWidget window;
  window.resize(200, 80);
  auto* combo = new TKvComboBoxEx;
  combo->SetMarginTop(2);
  EXPECT_FALSE(combo->TopCover()) << "nowhere to put a strip yet";
  combo->setParent(&window);
  combo->setGeometry(5, 6, 100, 22);
  window.show();
  ExpectStripsOnCombo(*combo);
}

// Margins and parent change while the window shows, hides and is resized; the
// strips follow the combo and nothing is freed inside a pass of the window.
TEST(KvComboBoxEx, StripsFollowMarginsAndParentThroughShowHideAndResize) {
  Form f;
  f.combo->SetMarginTop(1);
  f.combo->SetMarginBottom(2);
  int freedInPasses = 0;
  const auto pass = [&](const std::function<void()>& step) { freedInPasses += FreedDuring(f.window, step); };
  pass([&] { f.window.show(); });
  const QPointer<QFrame> top = f.combo->TopCover();

  struct Step {
    const char* name;
    int marginTop, marginBottom;
    bool toRight;
    bool hideFirst;
    QSize size;
  };
  const Step steps[] = {
      {"margins off while shown", 0, 0, false, false, {420, 130}},
      {"margins back, moved to the right panel", 3, 1, true, false, {380, 110}},
      {"moved back while hidden", 2, 0, false, true, {500, 140}},
      {"bottom only, moved while hidden", 0, 4, true, true, {300, 100}},
      {"both, home again", 1, 2, false, false, {400, 120}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.hideFirst) pass([&] { f.window.hide(); });
    f.combo->SetMarginTop(s.marginTop);
    f.combo->SetMarginBottom(s.marginBottom);
    f.combo->setParent(s.toRight ? f.right : f.left);
    f.combo->show();
    pass([&] { f.window.resize(s.size); });
    pass([&] { f.window.show(); });
    QWidget* host = f.combo->parentWidget();
    ASSERT_TRUE(WaitFor([&] {
      return (!f.combo->TopCover() || f.combo->TopCover()->parentWidget() == host) &&
             (!f.combo->BottomCover() || f.combo->BottomCover()->parentWidget() == host);
    }));
    f.combo->move(f.combo->x() + 3, f.combo->y() + 1);
    ExpectStripsOnCombo(*f.combo);
  }
  EXPECT_EQ(freedInPasses, 0);
  EXPECT_EQ(f.combo->TopCover(), top.data()) << "the strip is reused, not made anew";
  f.combo->SetMarginTop(0);
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->isHidden()) << "a zero margin hides its strip";
}

// A combo reparented away from a shown window leaves no strip showing there,
// and one without a parent shows none.
TEST(KvComboBoxEx, StripsLeaveWithTheCombo) {
  Form f;
  f.combo->SetMarginTop(2);
  f.window.show();
  QFrame* strip = f.combo->TopCover();
  ASSERT_TRUE(strip && strip->isVisible());
  f.combo->setParent(nullptr);
  EXPECT_FALSE(strip->isVisible()) << "hidden at once on the old parent";
  Pump();
  EXPECT_FALSE(strip->isVisible());
  f.combo->setParent(f.right);
  f.combo->show();
  ASSERT_TRUE(WaitFor([&] { return strip->parentWidget() == f.right; }));
  ExpectStripsOnCombo(*f.combo);
}
