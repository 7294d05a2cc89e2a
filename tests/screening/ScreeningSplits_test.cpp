// How a run divides its codes over child processes and worker threads.

#include "screening/ScreeningSplits.h"

#include <gtest/gtest.h>

namespace {

// Checks the arithmetic that divides a code list, first over child processes and then over worker
// threads. The functions under test work on plain numbers and lists, so no master, file or process
// is needed. Codes makes distinct codes and Sizes reduces the resulting lists to their lengths for
// comparison.
QStringList Codes(int n) {
  QStringList codes;
  for (int i = 0; i < n; ++i) codes << QString::number(1000 + i);
  return codes;
}

std::vector<int> Sizes(const std::vector<QStringList>& lists) {
  std::vector<int> sizes;
  for (const QStringList& l : lists) sizes.push_back(static_cast<int>(l.size()));
  return sizes;
}

TEST(ScreeningSplitsTest, ChildPartsKeepEightyMoreForTheParent) {
  const QStringList codes = Codes(200);
  const auto lists = ExeListsAdd(codes, 4);
  // The parent's extra 80 come off first: (200 - 80) / 4 = 30 for each part, and the last one, the
  // parent's, gets 30 + 80 = 110.
  EXPECT_EQ(Sizes(lists), (std::vector<int>{30, 30, 30, 110}));
  // In list order, nothing lost or repeated.
  QStringList joined;
  for (const QStringList& l : lists) joined << l;
  EXPECT_EQ(joined, codes);
}

TEST(ScreeningSplitsTest, WhenChildProcessesAreUsed) {
  // The first case meets all conditions; each of the others breaks exactly one of them, with 5000
  // codes where the count is not the point.
  const struct {
    const char* Name;
    bool InChild, ScrExe;
    int Parts, Count;
    bool Expected;
  } cases[] = {
      {"200 codes, 4 parts", false, true, 4, 200, true},      {"199 codes never", false, true, 4, 199, false},
      {"a child starts none", true, true, 4, 5000, false},    {"switch off", false, false, 4, 5000, false},
      {"one part (CPU kind 0)", false, true, 1, 5000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(UseChildProcesses(c.InChild, c.ScrExe, c.Parts, c.Count), c.Expected) << c.Name;
}

TEST(ScreeningSplitsTest, WorkerThreadsByCpuKindAndCount) {
  // The list sizes show at least four codes per worker: kind 1 has two workers, so 8 codes split
  // and 7 do not. A remainder goes to the last list, as in 25 codes = 5 x 4 + 5. Kind 8 splits 64
  // codes into 16 lists, although CpuWorkers gives it 24.
  const struct {
    const char* Name;
    int CpuKind, Count;
    std::vector<int> Sizes;  // empty: one worker over the whole list
  } cases[] = {
      {"kind 1, 8 codes", 1, 8, {4, 4}},
      {"kind 1, 9 codes", 1, 9, {4, 5}},
      {"kind 7, 63 codes", 7, 63, {}},
      {"kind 8, 63 codes", 8, 63, {}},
      {"kind 6, 40 codes", 6, 40, {}},
      {"kind 0, many codes", 0, 5000, {}},
      {"kind 1, 7 codes", 1, 7, {}},
      {"kind 2, 16 codes", 2, 16, {4, 4, 4, 4}},
      {"kind 5, 48 codes", 5, 48, std::vector<int>(12, 4)},
      {"kind 8, 64 codes", 8, 64, std::vector<int>(16, 4)},
      {"kind 3, 25 codes", 3, 25, {4, 4, 4, 4, 4, 5}},
  };
  for (const auto& c : cases) {
    const int n = ThreadSplitCount(c.CpuKind, c.Count);
    // A count of 0 means no split, so ListsAdd is not called for these cases.
    if (c.Sizes.empty()) {
      EXPECT_EQ(n, 0) << c.Name;
      continue;
    }
    EXPECT_EQ(Sizes(ListsAdd(Codes(c.Count), n)), c.Sizes) << c.Name;
  }
}

TEST(ScreeningSplitsTest, WorkersPerCpuKind) {
  // The index is the CPU kind, 0 to 8; kinds outside that range fall back to one worker.
  const int expected[] = {1, 2, 4, 6, 8, 12, 16, 20, 24};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(CpuWorkers(k), expected[k]) << k;
  EXPECT_EQ(CpuWorkers(-1), 1);
  EXPECT_EQ(CpuWorkers(9), 1);
}

}  // namespace
