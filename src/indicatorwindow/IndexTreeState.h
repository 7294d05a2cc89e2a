#pragma once
// The shape of the indicator tree without the tree: its nodes in the order
// the tree holds them (a group node, then its rows, each child under the
// last top row before it), the absolute index of each node under which the
// expanded flags and the selected node are kept between runs
// ("ChartATreeEx"/"ChartATreeId" of the chart settings store), and the step
// of the expand button.

#include <vector>

struct TTreeNodeDef {
  int Group = 0;    // 0..10
  int Row = -1;     // catalogue row; -1 for the group node
  int Parent = -1;  // index of the parent node in the order; -1 for a group node
  bool HasChildren = false;
};

// Every node of the tree in order; a node's position is its absolute index.
const std::vector<TTreeNodeDef>& TreeNodeOrder();
// The absolute index of a row's node; -1 for a row without one (row 255).
int TreeNodeOfRow(int row);

// Which way the expand button goes next: 0 when not every group is open
// (it opens the groups alone), 2 when every group is open and at least
// half (integer halving) of the visible nodes with children below the
// groups are open (it closes everything), else 1 (it opens everything).
int TreeExpandState(int groups, int groupsOpen, int visibleParents, int visibleParentsOpen);
