/*
 * Turns the sorted columns, or a saved code order, into one number per tree node and orders a copy
 * of the tree by these numbers. ColumnSortKeys and RefreshColumnKeys add up the signed values of
 * the sorted columns; the second also filters, and its visibility flags can go to SortTreeByKeys
 * with the keys. Both share ColumnSortStats: they read NatDir, which must be set beforehand, and
 * write Mean and Dev. Keys and flags are indexed by node number, so they fit only a tree with the
 * same node numbering.
 */
#include "app/stocktree/TreeColumnSort.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/columns/ColumnPages.h"
#include "datastore/masters/CdFields.h"

std::vector<double> ColumnSortKeys(const TStockTree& tree, const TColumnValueFn& value) {
  const size_t n = tree.Nodes.size();
  std::vector<double> keys(n, 0.0);
  std::vector<int> sortedSlots;
  for (int s = 0; s < ColumnSortCount; ++s)
    if (ColumnSorts[size_t(s)] == 1 || ColumnSorts[size_t(s)] == 2) sortedSlots.push_back(s);
  if (sortedSlots.empty()) return keys;
  const bool several = sortedSlots.size() > 1;
  std::vector<double> v(n);
  for (int slot : sortedSlots) {
    const TColumnSlot cs = CurrentColumnSlot(slot);
    const int state = ColumnSorts[size_t(slot)];
    TColumnSortStat& stat = ColumnSortStats[size_t(slot)];
    for (size_t i = 0; i < n; ++i)
      v[i] = tree.Nodes[i].IsStock() ? value(int(i), slot, cs.Kind, state, cs.SubIndex) : 0.0;
    // Scores put columns of different scale on one footing before they are added. A single column
    // keeps its raw values and leaves its statistics untouched.
    if (several) {
      double sum = 0;
      int count = 0;
      for (size_t i = 0; i < n; ++i)
        if (tree.Nodes[i].IsStock()) sum += v[i], ++count;
      stat.Mean = count ? sum / count : 0;
      double sq = 0;
      for (size_t i = 0; i < n; ++i)
        if (tree.Nodes[i].IsStock()) sq += (v[i] - stat.Mean) * (v[i] - stat.Mean);
      stat.Dev = count ? std::sqrt(sq / count) : 0;
      // Values 4 and 8 have mean 6 and deviation 2 and score 40 and 60. Equal values give
      // deviation 0; the column then adds 0 instead of dividing by it. Folders, whose value is 0,
      // are scored as well but all alike, so the stable sort keeps their order among themselves.
      for (double& x : v) x = stat.Dev == 0 ? 0 : 50 + 10 * (x - stat.Mean) / stat.Dev;
    }
    // The sort is ascending, so subtracting reverses a column: 5 and 8 become -5 and -8, and 8
    // comes first.
    const bool add = stat.NatDir == 0 ? state == 1 : state == stat.NatDir;
    for (size_t i = 0; i < n; ++i) keys[i] += add ? v[i] : -v[i];
  }
  return keys;
}

std::vector<double> SavedOrderKeys(const TStockTree& tree, const QStringList& codes) {
  QHash<QString, int> pos;
  // Runs backwards because insert replaces an earlier entry: of a code listed twice, the first
  // position wins.
  for (int i = codes.size() - 1; i >= 0; --i) pos.insert(codes[i].toUpper(), i);
  std::vector<double> keys(tree.Nodes.size(), 0.0);
  for (size_t i = 0; i < tree.Nodes.size(); ++i)
    if (const TTreeRow* row = tree.RowOf(tree.Nodes[i])) keys[i] = pos.value(row->Cd.toUpper(), 0);
  return keys;
}

std::shared_ptr<TStockTree> SortTreeByKeys(const TStockTree& tree, const std::vector<double>& keys,
                                           const std::vector<char>* visible, bool keepList) {
  auto sorted = std::make_shared<TStockTree>(tree);
  // A node beyond the end of the keys counts as 0, so a short key list is allowed.
  auto key = [&keys](int node) { return node >= 0 && size_t(node) < keys.size() ? keys[size_t(node)] : 0.0; };
  auto shown = [visible](int node) {
    return !visible || (node >= 0 && size_t(node) < visible->size() && (*visible)[size_t(node)]);
  };
  auto order = [&](std::vector<int>& kids) {
    std::stable_sort(kids.begin(), kids.end(), [&](int a, int b) { return key(a) < key(b); });
    // Hidden nodes lose their Row before they are erased, while the list still names them. Rows
    // are numbered afterwards, so the visible ones run from 0 without gaps.
    if (visible) {
      for (int n : kids)
        if (!shown(n)) sorted->Nodes[size_t(n)].Row = -1;
      kids.erase(std::remove_if(kids.begin(), kids.end(), [&](int n) { return !shown(n); }), kids.end());
    }
    for (size_t r = 0; r < kids.size(); ++r) sorted->Nodes[size_t(kids[r])].Row = int(r);
  };
  order(sorted->RootNodes);
  for (auto& kids : sorted->Children) order(kids);
  if (visible) {
    // A hidden folder's children are out of reach too.
    std::function<void(const std::vector<int>&)> walk = [&](const std::vector<int>& kids) {
      // Goes depth first, each node before its children, so the code list follows the order on
      // screen from top to bottom.
      for (int n : kids) {
        const TTreeNode& node = sorted->Nodes[size_t(n)];
        if (const TTreeRow* row = sorted->RowOf(node)) {
          ++sorted->Count;
          if (keepList) AddCdNam(sorted->TreeList, row->Cd, row->Nam, row->Value);
        }
        if (node.Kids >= 0) walk(sorted->Children[size_t(node.Kids)]);
      }
    };
    // The copy brought the source tree's count and list with it; both must be emptied before the
    // walk adds to them.
    sorted->Count = 0;
    sorted->TreeList.clear();
    walk(sorted->RootNodes);
  }
  return sorted;
}

TColumnRefresh RefreshColumnKeys(const TStockTree& tree, const TColumnRefreshIn& in) {
  const size_t n = tree.Nodes.size();
  TColumnRefresh r;
  r.Keys.assign(n, 0.0);
  r.Visible.assign(n, 0);
  // Clears the figures of an earlier sort from every column but leaves NatDir, which the sign
  // below still needs.
  for (TColumnSortStat& stat : ColumnSortStats) stat.Mean = stat.Dev = 0;
  const size_t slotCount = in.Slots.size();
  const bool several = slotCount > 1;
  // Per slot: the value of each node and whether it entered the statistics.
  std::vector<std::vector<double>> values(slotCount, std::vector<double>(n, 0.0));
  std::vector<std::vector<char>> entered(slotCount, std::vector<char>(n, 0));
  const QString edName = CdFieldName(TCdField::Ed);
  for (size_t i = 0; i < n; ++i) {
    const TTreeNode& node = tree.Nodes[i];
    if (!node.IsStock()) {
      r.Visible[i] = char(in.Order == 2 || in.Order == 3);
      continue;
    }
    const TColumnRow* row = in.RowOf ? in.RowOf(int(i)) : nullptr;
    // A stock whose row cannot be read stays hidden with key 0.
    if (!row) continue;
    bool pass = row->Curr(edName) > Currency() || in.Dsp == 0;
    if (pass && in.UpDnMark) pass = in.UpDnMark(int(i));
    for (size_t k = 0; pass && k < slotCount; ++k) {
      const TSortSlot& s = in.Slots[k];
      if (s.SubIndex < 0) break;
      const Currency v = ColumnValue(*row, s.Kind, s.State, s.SubIndex, s.Field, in.Env);
      if (!PassesColumnFilter(*row, s.Kind, s.SubIndex, s.Field, v) ||
          (s.Field == u"*" && IsNoZeroKind(s.Kind) && v == Currency())) {
        pass = false;
        break;
      }
      // Entered at once, before the later columns are tested: a stock that passes the first column
      // and fails the second is hidden but still counts in the first one's mean.
      values[k][i] = double(v);
      entered[k][i] = 1;
    }
    r.Visible[i] = char(pass);
    if (pass) ++r.Count;
  }
  for (size_t k = 0; k < slotCount; ++k) {
    const TSortSlot& s = in.Slots[k];
    TColumnSortStat& stat = ColumnSortStats[size_t(std::clamp(s.Slot, 0, ColumnSortCount - 1))];
    std::vector<double>& v = values[k];
    if (several) {
      double sum = 0;
      int count = 0;
      for (size_t i = 0; i < n; ++i)
        if (entered[k][i]) sum += v[i], ++count;
      stat.Mean = count ? sum / count : 0;
      double sq = 0;
      for (size_t i = 0; i < n; ++i)
        if (entered[k][i]) sq += (v[i] - stat.Mean) * (v[i] - stat.Mean);
      stat.Dev = count ? std::sqrt(sq / count) : 0;
      // A node that did not enter gets 0, not the score of a zero value, so it adds nothing to its
      // key for this column.
      for (size_t i = 0; i < n; ++i)
        v[i] = entered[k][i] && stat.Dev != 0 ? 50 + 10 * (v[i] - stat.Mean) / stat.Dev : 0;
    }
    const bool add = stat.NatDir == 0 ? s.State == 1 : s.State == stat.NatDir;
    for (size_t i = 0; i < n; ++i) r.Keys[i] += add ? v[i] : -v[i];
  }
  return r;
}
