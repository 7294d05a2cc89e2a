/*
 * Builds the node list once from the catalogue table, and answers a row's node index and the
 * expand button's next step for the tree's callers.
 */
#include "indicatorwindow/IndexTreeState.h"

#include "indicatorwindow/IndexCatalogue.h"

const std::vector<TTreeNodeDef>& TreeNodeOrder() {
  static const std::vector<TTreeNodeDef> order = [] {
    std::vector<TTreeNodeDef> v;
    for (int g = 0; g < TreeBuiltGroups; ++g) {
      const int groupNode = int(v.size());
      v.push_back({g, -1, -1, false});
      int top = -1;
      for (int r = 0; r < TreeItemCount; ++r) {
        const TTreeItem& t = TreeItems[size_t(r)];
        if (t.Group != g) continue;
        // A child before any top row of its group stands under the group.
        const int parent = t.IsTop() || top < 0 ? groupNode : top;
        // The parent is reached by index because push_back may move the nodes in memory.
        v[size_t(parent)].HasChildren = true;
        v.push_back({g, r, parent, false});
        if (t.IsTop()) top = int(v.size()) - 1;
      }
    }
    return v;
  }();
  return order;
}

int TreeNodeOfRow(int row) {
  const std::vector<TTreeNodeDef>& order = TreeNodeOrder();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i].Row == row) return int(i);
  return -1;
}

int TreeExpandState(int groups, int groupsOpen, int visibleParents, int visibleParentsOpen) {
  if (groupsOpen < groups) return 0;
  // With 5 visible parents the half is 2, so 2 open give 2 and 1 open gives 1; with 0 or 1 visible
  // the half is 0 and the answer is 2.
  return visibleParentsOpen >= visibleParents / 2 ? 2 : 1;
}
