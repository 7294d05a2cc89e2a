/*
 * Checks the shape of the indicator tree: the flat list of its nodes, the three-step state of the
 * expand button and the cells of the built widget. A node is known by its position in
 * TreeNodeOrder. Parent is such a position too, while Row is a number among the check rows, so the
 * two must not be mixed; TreeNodeOfRow leads from a row to its node.
 */
#include "indicatorwindow/IndexTreeState.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "datastore/chartsettings/ChartSettingsStore.h"
#include "indicatorwindow/IdxTree.h"
#include "indicatorwindow/IndexCatalogue.h"

TEST(IndexTreeStateTest, TheNodeOrderHoldsElevenGroupsAndEveryBuiltRow) {
  const std::vector<TTreeNodeDef>& order = TreeNodeOrder();
  // Groups plus rows, less one for row 255, which has no node.
  ASSERT_EQ(order.size(), size_t(TreeBuiltGroups + TreeItemCount - 1));
  EXPECT_LE(order.size(), size_t(ChartATreeCount)) << "every node has its remembered flag";
  EXPECT_EQ(TreeNodeOfRow(255), -1) << "the simulation row has no node";
  // The first nodes: group 0, its top row 0 with children 1 and 2.
  EXPECT_EQ(order[0].Row, -1);
  EXPECT_EQ(order[1].Row, 0);
  EXPECT_EQ(order[2].Parent, 1);
  EXPECT_TRUE(order[1].HasChildren);
  EXPECT_FALSE(order[2].HasChildren);
  // Children stand under the last top row before them.
  const int cross = TreeNodeOfRow(159);
  EXPECT_EQ(order[size_t(cross)].Parent, TreeNodeOfRow(158));
  // A parent stands before its children, so one forward pass over the list can attach each node to
  // one that already exists.
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i].Parent >= 0) EXPECT_LT(order[i].Parent, int(i));
}

TEST(IndexTreeStateTest, TheExpandButtonStepsGroupsThenEverythingThenClosed) {
  struct TCase {
    const char* Name;
    int Groups, GroupsOpen, Parents, ParentsOpen, State;
  } cases[] = {
      {"a group closed", 11, 10, 0, 0, 0},
      {"groups open, nothing below", 11, 11, 40, 0, 1},
      {"groups open, under half below", 11, 11, 41, 19, 1},
      {"groups open, half below (integer halving)", 11, 11, 41, 20, 2},
      {"everything open", 11, 11, 40, 40, 2},
  };
  // Any closed group gives 0. With all open, half of the parents decides, rounded down: 41 / 2 is
  // 20, so 19 open gives 1 and 20 gives 2.
  for (const TCase& c : cases)
    EXPECT_EQ(TreeExpandState(c.Groups, c.GroupsOpen, c.Parents, c.ParentsOpen), c.State) << c.Name;
}

TEST(IndexTreeStateTest, TheCellsBesideEveryNodeAreBlankAndReadOnlyAndAWriteStaysInItsCell) {
  TIdxTree tree;
  tree.Build();
  ASSERT_EQ(tree.NodeCount(), int(TreeNodeOrder().size()));
  const Qt::ItemFlags cellFlags =
      Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  // Column 0 is the node itself; the loop covers the four cells beside it.
  for (int i = 0; i < tree.NodeCount(); ++i)
    for (int c = 1; c < 5; ++c) {
      const QModelIndex cell = tree.NodeAt(i).siblingAtColumn(c);
      ASSERT_EQ(cell.flags(), cellFlags) << i << "/" << c;
      ASSERT_FALSE(cell.data(Qt::DisplayRole).isValid()) << i << "/" << c;
    }
  // A written cell keeps its value to itself.
  auto* model = qobject_cast<QStandardItemModel*>(tree.model());
  ASSERT_NE(model, nullptr);
  // itemFromIndex creates an item for a cell that has none yet. The neighbour to the left and the
  // cell below are read afterwards to show that this item is not shared.
  model->itemFromIndex(tree.NodeAt(1).siblingAtColumn(2))->setText(QStringLiteral("x"));
  EXPECT_EQ(tree.NodeAt(1).siblingAtColumn(2).data().toString(), QStringLiteral("x"));
  EXPECT_FALSE(tree.NodeAt(1).siblingAtColumn(1).data().isValid());
  EXPECT_FALSE(tree.NodeAt(2).siblingAtColumn(2).data().isValid());
  EXPECT_EQ(tree.NodeAt(2).siblingAtColumn(2).flags(), cellFlags);
}
