#pragma once
// The memo strip's geometry and its cursor slot, without widgets: where the
// memos of the strip lie for a strip size and a line count, which slot shows
// the chart's cursor bar for a marker position, and the items of the strip's
// marker and line-count combos.

#include <QRect>
#include <QStringList>
#include <vector>

// The most memos the strip lays out (and keeps).
inline constexpr int DiaryMaxSlots = 501;
// The header band above every memo, and the memos' left margin.
inline constexpr int DiaryBandH = 30;
inline constexpr int DiaryMemoLeft = 12;

struct TDiarySlots {
  // The memos laid out, top to bottom; only the first Count lie (at least
  // with their top) inside the strip and are counted.
  std::vector<QRect> Memos;
  int Count = 0;
  bool MemosShown = false;  // lines > 0
};

// The memo of slot i at left 12 under its band, as wide as the strip less
// 12, Lines text lines high (plus 4); slots follow while their memo's top
// lies inside the strip, at most DiaryMaxSlots. With no lines every slot is
// the band alone, 30 pixels.
TDiarySlots LayoutDiarySlots(int stripWidth, int stripHeight, int lines, int fontHeight);

// The state the cursor slot follows.
struct TDiaryCursor {
  int Slot = 0;        // the cursor slot now
  int LoadedBar = -1;  // the cursor bar at the last load (-1 none yet)
  int FocusSlot = -1;  // the slot whose memo was just entered (-1 none)
};

// The cursor slot for marker position APos (0 "なし", 1..5 "位置１".."位置５",
// 6 "末尾-1 *", 7 "末尾") when the chart's cursor is on ACursorBar: an entered
// memo keeps its slot; "なし" moves one slot with the cursor's direction
// (and starts in the middle); the rest are fixed slots. Clamped to the
// counted slots.
int DiaryCursorSlot(int APos, const TDiaryCursor& ACursor, int ACursorBar, int ACount);

// The chart bar shown in slot ASlot.
inline int DiarySlotBar(int ACursorBar, int ACursorSlot, int ASlot) { return ACursorBar - ACursorSlot + ASlot; }

// "なし", "位置１".."位置５", "末尾-1 *", "末尾".
QStringList DiaryPosItems();
// "なし", "　２行" .. "３０行" (the item index is half the line count).
QStringList DiaryLineItems();
