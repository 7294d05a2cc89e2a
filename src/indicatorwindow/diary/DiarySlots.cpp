/*
 * Works out where the memos of a strip go and which slot stands for the chart's cursor bar, from
 * plain numbers and without keeping state. The slot count the layout yields is the range the
 * cursor slot is clamped to, so the layout has to come before the slot is chosen. The two item
 * lists are indexed by marker position and by half the line count.
 */
#include "indicatorwindow/diary/DiarySlots.h"

#include <algorithm>
#include <cstdlib>

TDiarySlots LayoutDiarySlots(int stripWidth, int stripHeight, int lines, int fontHeight) {
  TDiarySlots s;
  s.MemosShown = lines > 0;
  const int memoH = lines * std::abs(fontHeight) + 4;
  const int width = std::max(0, stripWidth - DiaryMemoLeft);
  int y = DiaryBandH;
  for (int i = 0; i < DiaryMaxSlots; ++i) {
    if (stripHeight < y) break;
    s.Memos.emplace_back(DiaryMemoLeft, y, width, memoH);
    ++s.Count;
    // The next band starts on the memo's last pixel row, so the two share it: 6 lines of height 12
    // give memoH 76 and tops at 30, 135 and 240.
    y += (s.MemosShown ? memoH - 1 : 0) + DiaryBandH;
  }
  return s;
}

int DiaryCursorSlot(int APos, const TDiaryCursor& ACursor, int ACursorBar, int ACount) {
  int slot = ACursor.Slot;
  if (ACursor.FocusSlot >= 0) {
    slot = ACursor.FocusSlot;
  } else {
    switch (APos) {
      case 0:
        if (ACursor.LoadedBar < 0)
          slot = ACount / 2;
        else if (ACursorBar > ACursor.LoadedBar)
          slot = ACursor.Slot + 1;
        else if (ACursorBar < ACursor.LoadedBar)
          slot = ACursor.Slot - 1;
        // The same bar again (a new layout, a repaint) keeps its slot.
        break;
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        slot = APos - 1;
        break;
      case 6:
        slot = ACount - 2;
        break;
      case 7:
        slot = ACount - 1;
        break;
      default:
        break;
    }
  }
  // With one slot, position 6 yields -1 and lands on 0; with no slots the result is 0 too.
  return std::clamp(slot, 0, std::max(0, ACount - 1));
}

QStringList DiaryPosItems() {
  return {QStringLiteral("なし"),   QStringLiteral("位置１"), QStringLiteral("位置２"),   QStringLiteral("位置３"),
          QStringLiteral("位置４"), QStringLiteral("位置５"), QStringLiteral("末尾-1 *"), QStringLiteral("末尾")};
}

QStringList DiaryLineItems() {
  return {QStringLiteral("なし"),   QStringLiteral("　２行"),   QStringLiteral("　４行"), QStringLiteral("　６行"),
          QStringLiteral("　８行"), QStringLiteral("１０行 *"), QStringLiteral("１２行"), QStringLiteral("１４行"),
          QStringLiteral("１６行"), QStringLiteral("１８行"),   QStringLiteral("２０行"), QStringLiteral("２２行"),
          QStringLiteral("２４行"), QStringLiteral("２６行"),   QStringLiteral("２８行"), QStringLiteral("３０行")};
}
