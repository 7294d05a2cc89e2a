/*
 * Cuts a code list into contiguous sub-lists and looks up worker counts. Both public splitters
 * share one routine and differ only in the quota q they pass.
 */
#include "screening/ScreeningSplits.h"

#include <algorithm>
#include <array>

int CpuWorkers(int cpuKind) {
  static constexpr std::array<int, 9> workers{1, 2, 4, 6, 8, 12, 16, 20, 24};
  if (cpuKind < 0 || cpuKind >= static_cast<int>(workers.size())) return 1;
  return workers[static_cast<size_t>(cpuKind)];
}

namespace {

std::vector<QStringList> Split(const QStringList& codes, int n, int q) {
  n = std::max(n, 1);
  std::vector<QStringList> lists(static_cast<size_t>(n));
  for (qsizetype k = 0; k < codes.size(); ++k) {
    // Sub-list 1 + the multiples q, 2q, ..., (n-1)q that are <= k.
    int list = 0;
    // Too few codes all go into the last sub-list: 5 codes over 8 lists give q = 0 and seven empty
    // lists. The test also prevents a division by zero.
    if (q <= 0)
      list = n - 1;
    else
      list = static_cast<int>(std::min<qsizetype>(k / q, n - 1));
    lists[static_cast<size_t>(list)].append(codes[k]);
  }
  return lists;
}

}  // namespace

std::vector<QStringList> ListsAdd(const QStringList& codes, int n) {
  return Split(codes, n, n > 0 ? static_cast<int>(codes.size() / n) : 0);
}

std::vector<QStringList> ExeListsAdd(const QStringList& codes, int n) {
  // For 200 codes in 4 parts q = 30, so the sub-lists hold 30, 30, 30 and 110.
  return Split(codes, n, n > 0 ? static_cast<int>((codes.size() - 80) / n) : 0);
}

bool UseChildProcesses(bool inChild, bool scrExe, int parts, int count) {
  return !inChild && scrExe && parts >= 2 && parts <= ChildMaxParts && count >= ChildMinCodes;
}

int ThreadSplitCount(int cpuKind, int count) {
  struct TRow {
    int KindMin, KindMax, Codes, Lists;
  };
  // First matching row; a kind above 6 only splits from 64 codes on.
  static constexpr TRow rows[] = {
      {6, 99, 64, 16}, {5, 6, 48, 12}, {4, 5, 32, 8}, {3, 5, 24, 6}, {2, 5, 16, 4}, {1, 5, 8, 2},
  };
  // Kind 5 with 40 codes misses the 48-code row and gets 8 lists; kind 6 with 40 codes matches no
  // row and gets 0.
  for (const TRow& r : rows)
    if (cpuKind >= r.KindMin && cpuKind <= r.KindMax && count >= r.Codes) return r.Lists;
  return 0;
}
