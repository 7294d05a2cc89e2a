#pragma once
// How a screening run divides its code list: over child processes of the
// program (long lists only) and over the worker threads of one process.
//
// Sub-list j of n (1-based) takes q codes in list order for j < n and the
// rest for j = n; ListsAdd uses q = count / n, ExeListsAdd keeps 80 codes
// more in the last sub-list (the parent's own share): q = (count - 80) / n.

#include <QStringList>
#include <vector>

// The workers (and, with child processes, the parts) of CPU kind 0..8:
// 1, 2, 4, 6, 8, 12, 16, 20, 24; a kind outside gives 1.
int CpuWorkers(int cpuKind);

// N sub-lists (index 0 is sub-list 1); N below 1 gives one list.
std::vector<QStringList> ListsAdd(const QStringList& codes, int n);
std::vector<QStringList> ExeListsAdd(const QStringList& codes, int n);

// Child processes are used outside a child, with the switch on, at least two
// parts and at least 200 codes.
inline constexpr int ChildMinCodes = 200;
inline constexpr int ChildMaxParts = 24;
bool UseChildProcesses(bool inChild, bool scrExe, int parts, int count);

// The worker threads of Count codes under CPU kind CpuKind: 2, 4, 6, 8, 12
// or 16 sub-lists (ListsAdd), or 0 for one worker over the whole list.
int ThreadSplitCount(int cpuKind, int count);
