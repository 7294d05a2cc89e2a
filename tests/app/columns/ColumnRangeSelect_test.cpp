// Selecting stocks by a list column's value range.
#include "app/columns/ColumnRangeSelect.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <map>
#include <set>

namespace {

// The edits show some columns in other units than the row values, and the factor depends on both
// kind and sub-index. Kind 0 with sub-index 2 is divided by 1,000,000 and with sub-index 3 by
// 1000, while kinds 23 and 130 are multiplied by 1000 for sub-index 1 only.
TEST(ColumnRangeSelect, UnitsOfTheEdits) {
  const struct {
    int Kind, Sub;
    double Value, Shown;
  } cases[] = {
      {0, 2, 1234567890, 1234.56789}, {0, 3, 5000, 5},    {2, 2, 7000, 7},     {2, 3, 9000, 9},
      {2, 1, 9000, 9000},             {23, 1, 1.5, 1500}, {130, 1, 2, 2000},   {130, 0, 2, 2},
      {23, 0, 1.5, 1.5},              {0, 0, 1234, 1234}, {1, 0, -12.5, -12.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RangeDisplayValue(c.Kind, c.Sub, c.Value), c.Shown) << c.Kind << "/" << c.Sub;
}

TEST(ColumnRangeSelect, RangesIncludeTheirBounds) {
  // The bounds may come in either order: 10 and -5 become the range -5 to 10.
  const TValueRange r1 = MakeValueRange(10, -5), r2 = MakeValueRange(100, 200);
  EXPECT_EQ(r1.Lo, -5);
  EXPECT_EQ(r1.Hi, 10);
  const struct {
    double V;
    bool Second, Picked;
  } cases[] = {{-5, false, true},  {10, false, true},  {10.001, false, false}, {-5.001, false, false},
               {150, false, false}, {150, true, true}, {200, true, true},      {99.9, true, false}};
  // The value 150 lies outside -5 to 10 and inside 100 to 200, so it is picked only when the
  // second range is switched on.
  for (const auto& c : cases) EXPECT_EQ(InValueRanges(c.V, r1, c.Second, r2), c.Picked) << c.V << c.Second;
  EXPECT_EQ(RangeCountText(0), QStringLiteral("[ 0 ]"));
  EXPECT_EQ(RangeCountText(1234), QStringLiteral("[ 1,234 ]"));
}

// A tree of five stocks with fixed values of one column.
class TFakeRangeHost : public TColumnRangeHost {
 public:
  std::map<int, double> Values{{1, 5}, {2, 15}, {3, 25}, {4, 1500}, {5, -3}};
  std::set<int> Selected;
  int Kind = -1, Sub = -1;
  void ClearSelection() override { Selected.clear(); }
  int SelectedCount() const override { return int(Selected.size()); }
  // Slot 3 answers with a column whose display unit is 1000 times the row value, the others with a
  // plain one, so changing the slot also changes the units of the edits.
  void SlotColumn(int slot, int& kind, int& subIndex) const override {
    kind = slot == 3 ? 23 : 1;
    subIndex = slot == 3 ? 1 : 0;
  }
  // Adds matching stocks and leaves selected ones alone. It cannot remove any, so a new selection
  // depends on the panel calling ClearSelection first.
  void SelectStocksWhere(int kind, int subIndex, const std::function<bool(double)>& pick) override {
    Kind = kind, Sub = subIndex;
    for (const auto& [node, v] : Values)
      if (!Selected.count(node) && pick(v)) Selected.insert(node);
  }
};

TEST(ColumnRangeSelect, PanelSelectsNeverDeselectsAndCounts) {
  TFakeRangeHost host;
  // Declared before the panel, so the panel is destroyed first and its parent does not delete an
  // object on the stack.
  QWidget window;
  window.resize(800, 600);
  TColumnRangePanel panel(host, &window);
  // The point is 10 pixels from the right edge of the 800 wide window, so the panel has to move
  // left to fit. The window itself is not shown, hence isVisibleTo.
  panel.Toggle(0, QPoint(790, 40), QStringLiteral("< 株価 > 行選択"));
  EXPECT_TRUE(panel.isVisibleTo(&window));
  EXPECT_LE(panel.x() + panel.width(), window.width());
  EXPECT_EQ(panel.pnlIDHaniL->text(), QStringLiteral("< 株価 > 行選択"));
  EXPECT_EQ(panel.IDHaniCntL->text(), QStringLiteral("[ 0 ]"));

  panel.IdHaniS1E->setValue(15);
  panel.IdHaniE1E->setValue(5);
  // Start 15 and end 5 are reversed, yet they select stocks 1 and 2, whose values 5 and 15 lie on
  // the bounds.
  panel.SelectRange(true);
  EXPECT_EQ(host.Selected, (std::set<int>{1, 2}));
  EXPECT_EQ(panel.IDHaniCntL->text(), QStringLiteral("[ 2 ]"));
  // Adding with another range keeps what was selected.
  panel.IdHaniS1E->setValue(20);
  panel.IdHaniE1E->setValue(30);
  panel.SelectRange(false);
  EXPECT_EQ(host.Selected, (std::set<int>{1, 2, 3}));
  // The second range counts only with "複合条件".
  panel.IdHaniS2E->setValue(-10);
  panel.IdHaniE2E->setValue(0);
  // True starts a new selection: only stock 3 with 25 fits 20 to 30. Stock 5 with -3 fits the
  // second range, which is not ticked yet.
  panel.SelectRange(true);
  EXPECT_EQ(host.Selected, (std::set<int>{3}));
  panel.chkIDHani2->setChecked(true);
  // False keeps stock 3 and adds stock 5 through the second range.
  panel.SelectRange(false);
  EXPECT_EQ(host.Selected, (std::set<int>{3, 5}));
  // "新規選択" with an empty range clears the selection.
  panel.ClearInputs();
  panel.chkIDHani2->setChecked(false);
  panel.SelectRange(true);
  EXPECT_TRUE(host.Selected.empty());
  EXPECT_EQ(panel.IDHaniCntL->text(), QStringLiteral("[ 0 ]"));

  // Another slot's column: its values in the edits' units (x 1000).
  panel.Toggle(3, QPoint(10, 40), QStringLiteral("< 代金 > 行選択"));
  EXPECT_EQ(panel.Slot(), 3);
  // Stock 4 holds 1500, shown as 1,500,000, and is the only one between these bounds.
  panel.IdHaniS1E->setValue(1000000);
  panel.IdHaniE1E->setValue(2000000);
  panel.SelectRange(true);
  EXPECT_EQ(host.Kind, 23);
  EXPECT_EQ(host.Selected, (std::set<int>{4}));
  panel.ClearRows();
  EXPECT_TRUE(host.Selected.empty());
  // The same slot again hides the panel.
  panel.Toggle(3, QPoint(10, 40), QString());
  EXPECT_FALSE(panel.isVisibleTo(&window));
}

}  // namespace
