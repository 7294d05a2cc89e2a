#include "indicatorwindow/IndexTreeState.h"

#include <gtest/gtest.h>

#include "datastore/chartsettings/ChartSettingsStore.h"
#include "indicatorwindow/IndexCatalogue.h"

TEST(IndexTreeStateTest, TheNodeOrderHoldsElevenGroupsAndEveryBuiltRow) {
  const std::vector<TTreeNodeDef>& order = TreeNodeOrder();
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
  for (const TCase& c : cases)
    EXPECT_EQ(TreeExpandState(c.Groups, c.GroupsOpen, c.Parents, c.ParentsOpen), c.State) << c.Name;
}
