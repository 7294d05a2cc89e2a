// The column panel's controls over the column layout: page actions and
// tabs, the init and clear buttons with their question, the settings grid's
// picks and the header's sort clicks, through a recording host.
#include "app/columns/ColumnPanel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>

#include "app/columns/ColumnHeaderBar.h"
#include "common/SettingsGuard.h"
#include "controls/grid/KvGrid.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/Settings.h"

namespace {

// Stands in for the window around the panel. It counts refreshes, selection clears and beeps, and
// keeps the questions asked, so a test can tell exactly which requests a click caused.
struct TRecordingHost : TColumnPanelHost {
  int Refreshes = 0, SelectionClears = 0, Beeps = 0;
  QStringList Questions;
  // The reply to each question; a test sets it to false to play the user who declines.
  bool Answer = true;
  TColumnContext ColumnContext() override {
    TColumnContext ctx;
    // The names end in 設定 here, and the sub-index lists show them without it, so expected grid
    // texts are taken from ColumnSubList and not from these names.
    for (int i = 0; i < 34; ++i) ctx.ModeNames << QStringLiteral("モード%1設定").arg(i);
    return ctx;
  }
  void RefreshTreeColumns() override { ++Refreshes; }
  void ClearTreeSelection() override { ++SelectionClears; }
  bool AskYesNoDefNo(const QString& text) override {
    Questions << text;
    return Answer;
  }
  void Beep() override { ++Beeps; }
};

class ColumnPanelTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    for (int page = 0; page < ColumnSetCount; ++page) InitColumnLayout(page);
    ColumnId = 0;
    // Tests start with the question switched on; the init and clear test switches it off through
    // the check box.
    ColumnICheck = true;
    ResetColumnSorts();
    for (QWidget* w : {&TreeBox, &Settings, &Buttons}) new QVBoxLayout(w);
    // Built after the globals are reset, so that the panel starts from page 0, default layouts and
    // no sorts.
    Panel = std::make_unique<TColumnPanel>(Host, &TreeBox, 0, &Settings, &Buttons);
    // The tree box owns the actions as their parent, so the plain pointers in Pages stay valid for
    // the whole test.
    for (int page = 0; page < ColumnSetCount; ++page) Pages[size_t(page)] = new QAction(&TreeBox);
    Panel->SetPageActions(Pages);
    Panel->FillColumnGrid(false);
    Panel->ApplyColumns();
  }
  void TearDown() override {
    // The panel goes first, while the host and the widgets it was given still exist.
    Panel.reset();
    ResetColumnSorts();
  }
  // The grid row of a kind.
  static int RowOf(int kind) {
    // The grid has its own order of kinds, so a row must be searched for. A kind that is not in
    // the order would give the position just past the last row.
    const auto& order = ColumnGridOrder();
    return int(std::find(order.begin(), order.end(), kind) - order.begin());
  }
  // Grid cells are addressed from 1: the columns are named by slot number plus one and the rows
  // are shifted by one. Slot 2 is therefore read from the cell named "3".
  QString GridText(int kind, int slot) const {
    return Panel->kvgColumns->GetCellByName(QString::number(slot + 1), RowOf(kind) + 1).toString();
  }
  // The event goes to the header and not to the label, with the label's centre as its position, so
  // the header has to find the slot from the point.
  void Press(int slot, Qt::MouseButton button) {
    QLabel* label = Panel->Header->Label(slot);
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(label->geometry().center()), QPointF(), button, button,
                  Qt::NoModifier);
    QApplication::sendEvent(Panel->Header, &e);
  }

  // Members are destroyed in reverse order, so the host and the widgets must stay declared before
  // the panel that refers to them.
  TRecordingHost Host;
  QWidget TreeBox, Settings, Buttons;
  std::unique_ptr<TColumnPanel> Panel;
  std::array<QAction*, ColumnSetCount> Pages{};
};

TEST_F(ColumnPanelTest, PageActionAndTabSelectThePageAndClearTheSorts) {
  // With a sort in place, changing the page has something to clear, which explains the one refresh
  // expected below.
  ColumnSorts[0] = 1;
  Pages[3]->trigger();
  EXPECT_EQ(ColumnId, 3);
  EXPECT_EQ(ColumnSorts[0], 0);
  EXPECT_EQ(Panel->tbcColumnId->currentIndex(), 3);
  for (int page = 0; page < ColumnSetCount; ++page) EXPECT_EQ(Pages[size_t(page)]->isChecked(), page == 3) << page;
  EXPECT_EQ(Panel->btnColumnInit->text(), QStringLiteral("D：初期値"));
  EXPECT_EQ(Panel->btnColumnCls->text(), QStringLiteral("D：クリア"));
  EXPECT_EQ(Host.Refreshes, 1);
  // Page Ｄ's first slot is kind 67 with mode 8.
  const TColumnSlot first = Columns[3][0];
  // The catalogue separates caption lines with CR LF, the label with a plain line feed.
  EXPECT_EQ(Panel->Header->Label(0)->text(),
            GetColumn(first.Kind, first.SubIndex, Panel->Context()).HeaderCap.replace("\r\n", "\n"));
  // Changing the tab must have the same effect as triggering the action, including the check mark
  // of the page's action.
  Panel->tbcColumnId->setCurrentIndex(11);
  EXPECT_EQ(ColumnId, 11);
  EXPECT_TRUE(Pages[11]->isChecked());
  EXPECT_TRUE(Panel->Header->Label(0)->text().isEmpty()) << "page Ｌ is empty";
}

TEST_F(ColumnPanelTest, InitAndClearButtonsAskOnlyWithTheCheck) {
  // The page is set behind the panel's back, so ApplyColumns has to bring the controls up to date
  // before a button is clicked.
  ColumnId = 2;
  Panel->ApplyColumns();
  Host.Answer = false;
  Panel->btnColumnCls->click();
  // The list must equal exactly one question, so a second question for the same click would fail
  // as well.
  EXPECT_EQ(Host.Questions, QStringList{ColumnInitQuestion()});
  EXPECT_EQ(Columns[2], DefColumnLayout(2)) << "a no leaves the page";
  Host.Answer = true;
  Panel->btnColumnCls->click();
  for (const TColumnSlot& s : Columns[2]) EXPECT_EQ(s, TColumnSlot{});
  EXPECT_TRUE(Panel->Header->Label(0)->text().isEmpty());

  Panel->chkColumnICheck->setChecked(false);
  EXPECT_FALSE(ColumnICheck);
  // Spoils a page that is not current, to show that this button reaches beyond page 2.
  Columns[0][0] = {5, 5};
  Panel->btnColumnInitA->click();
  // The two questions come from the two clear clicks made while the check was on.
  EXPECT_EQ(Host.Questions.size(), 2) << "no question without the check";
  EXPECT_EQ(Columns[0], DefColumnLayout(0));
  EXPECT_EQ(Columns[2], DefColumnLayout(2));
  EXPECT_EQ(ColumnId, 2) << "the current page stays selected";
  EXPECT_TRUE(Pages[2]->isChecked());
  Columns[2][0] = {};
  ColumnSorts[1] = 1;
  Panel->btnColumnInit->click();
  EXPECT_EQ(Columns[2], DefColumnLayout(2));
  EXPECT_EQ(ColumnSorts[1], 0) << "the page is selected anew";
  // The count of one comes from this last click: the clear and the init of all pages ran without a
  // sort and caused no refresh.
  EXPECT_EQ(Host.Refreshes, 1) << "and the sorted tree goes back to its order";
}

TEST_F(ColumnPanelTest, GridShowsTheLayoutAndAPickMovesTheSlot) {
  // Page Ａ: slot 3 holds kind 1 weekly.
  ASSERT_EQ(Columns[0][2], (TColumnSlot{1, 1}));
  EXPECT_EQ(GridText(1, 2), QStringLiteral("週足"));
  EXPECT_TRUE(GridText(22, 2).isEmpty());
  EXPECT_FALSE(Panel->kvgColumns->GetCellByName("FixedCap", RowOf(22) + 1).toString().isEmpty());

  ColumnSorts[2] = 1;
  // GridPick takes the grid row, the slot, the sub-index and the text. Here the row is counted
  // from 0, unlike in GetCellByName, which is why no one is added.
  Panel->GridPick(RowOf(22), 2, 2, QStringLiteral("月足"));
  EXPECT_EQ(Columns[0][2], (TColumnSlot{22, 2}));
  EXPECT_EQ(GridText(22, 2), QStringLiteral("月足"));
  EXPECT_TRUE(GridText(1, 2).isEmpty()) << "a slot shows one kind";
  EXPECT_EQ(ColumnSorts[2], 0) << "a sorted slot that changes kind is unsorted";
  EXPECT_EQ(Host.Refreshes, 1) << "and the tree re-sorted";
  EXPECT_EQ(Panel->Header->Label(2)->text(), GetColumn(22, 2, Panel->Context()).HeaderCap.replace("\r\n", "\n"));

  // A refused pick beeps and empties the slot, and its own grid cell must not keep the text that
  // was picked.
  Panel->GridPick(RowOf(67), 4, 0, QStringLiteral("---非対応---"));
  EXPECT_EQ(Host.Beeps, 1);
  EXPECT_EQ(Columns[0][4], TColumnSlot{});
  EXPECT_TRUE(GridText(67, 4).isEmpty());
  EXPECT_EQ(Host.Refreshes, 1) << "an unsorted slot needs no re-sort";
}

TEST_F(ColumnPanelTest, HeaderClicksSortAndTheRightButtonClearsTheSelection) {
  // The widgets are shown and sized so that the layouts give the labels real positions; the mouse
  // events below aim at the label centres.
  Buttons.show();
  TreeBox.resize(800, 60);
  TreeBox.show();
  Press(0, Qt::LeftButton);
  EXPECT_EQ(ColumnSorts[0], 1);
  EXPECT_EQ(Host.Refreshes, 1);
  EXPECT_EQ(Host.SelectionClears, 0);
  // A left click on another slot adds to the sort and does not replace it, so slots 0 and 3 are
  // now both sorted.
  Press(3, Qt::LeftButton);
  EXPECT_TRUE(IsMultiColumnSort());
  Press(1, Qt::RightButton);
  EXPECT_FALSE(IsColumnSort());
  EXPECT_EQ(Host.SelectionClears, 1);
  // Two left clicks and one right click make three refreshes.
  EXPECT_EQ(Host.Refreshes, 3);

  // A Shift-drag from slot 1 to slot 2 swaps them; the grid shows it.
  const TColumnSlot a = Columns[0][0], b = Columns[0][1];
  const QPointF from(Panel->Header->Label(0)->geometry().center()), to(Panel->Header->Label(1)->geometry().center());
  QMouseEvent press(QEvent::MouseButtonPress, from, QPointF(), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(Panel->Header, &press);
  // A move names no button as its cause but lists the left one as held. No release is sent: the
  // swap is expected as soon as the move reaches the other label.
  QMouseEvent move(QEvent::MouseMove, to, QPointF(), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(Panel->Header, &move);
  EXPECT_EQ(Columns[0][0], b);
  EXPECT_EQ(Columns[0][1], a);
  EXPECT_EQ(GridText(b.Kind, 0), ColumnSubList(b.Kind, Panel->Context()).split(',').value(b.SubIndex));
  // If both slots held the same kind, the cell would rightly stay filled after the swap, so that
  // case is let through.
  EXPECT_TRUE(GridText(a.Kind, 0).isEmpty() || a.Kind == b.Kind);
}

}  // namespace
