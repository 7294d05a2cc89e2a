/*
 * Changes the page layout and the sort states, which are globals shared with the rest of the
 * program. Sort states belong to slot positions and not to pages, so selecting a page clears them.
 * Nothing here repaints or re-sorts: the return values tell the caller what has to follow.
 */
#include "app/columns/ColumnPages.h"

#include "app/stocktree/TreePanelLayout.h"

std::array<TColumnSortStat, ColumnSortCount> ColumnSortStats{};

namespace {
bool ValidSlot(int slot) { return slot >= 0 && slot < ColumnSlotCount; }
bool ValidPage(int page) { return page >= 0 && page < ColumnSetCount; }
}  // namespace

// The fallback to 0 keeps the result usable as an index into Columns, whatever ColumnId holds.
int CurrentColumnPage() { return ValidPage(ColumnId) ? ColumnId : 0; }

void ResetColumnSorts() {
  ClearColumnSort();
  ColumnSortStats.fill({});
}

TColumnPick PickColumnSlot(int page, int slot, int kind, int item, const QString& pickedText) {
  TColumnPick r;
  if (!ValidPage(page) || !ValidSlot(slot)) return r;
  TColumnSlot value{kind, item};
  if (item < 0) value = {};
  if (pickedText.contains(QStringLiteral("非対応"))) {
    r.Refused = true;
    value = {};
  }
  Columns[size_t(page)][size_t(slot)] = value;
  // The sort applied to the column just replaced, so it is dropped even when the same item is
  // picked again.
  if (ColumnSorts[size_t(slot)] != 0) {
    r.WasSorted = true;
    ColumnSorts[size_t(slot)] = 0;
    ColumnSortStats[size_t(slot)] = {};
  }
  return r;
}

int ColumnGridValue(int page, int slot, int kind) {
  if (!ValidPage(page) || !ValidSlot(slot)) return -1;
  const TColumnSlot& s = Columns[size_t(page)][size_t(slot)];
  return s.Kind == kind && s.SubIndex >= 0 ? s.SubIndex : -1;
}

void InitColumnPages(TColumnInit what) {
  switch (what) {
    case TColumnInit::All:
      for (int page = 0; page < ColumnSetCount; ++page) InitColumnLayout(page);
      break;
    case TColumnInit::Page:
      InitColumnLayout(CurrentColumnPage());
      break;
    case TColumnInit::Clear:
      Columns[size_t(CurrentColumnPage())].fill(TColumnSlot{});
      break;
  }
}

QString ColumnInitQuestion() { return QStringLiteral("カラムを初期化します\n\nよろしいですか？"); }

namespace {
// Page 0 gives "A" and page 11 "L". An invalid page gives no letter, and the captions then start
// with the colon.
QString PageLetter(int page) { return ValidPage(page) ? QString(QChar('A' + page)) : QString(); }
}  // namespace
QString ColumnInitCaption(int page) { return PageLetter(page) + QStringLiteral("：初期値"); }
QString ColumnClsCaption(int page) { return PageLetter(page) + QStringLiteral("：クリア"); }

TColumnClickAct ColumnHeaderClick(int slot, TColumnButton button, bool shift, bool ctrl, const TColumnContext& ctx) {
  // The order of the tests decides combined input: Shift wins over every button, and Ctrl with the
  // right button asks for the range panel instead of clearing the sorts.
  if (shift) return TColumnClickAct::Drag;
  if (button == TColumnButton::Middle || ctrl) return TColumnClickAct::RangePanel;
  if (button == TColumnButton::Right || !ValidSlot(slot)) {
    ResetColumnSorts();
    return TColumnClickAct::SortsCleared;
  }
  int& state = ColumnSorts[size_t(slot)];
  // Clicks step the state 0, 1, 2 and back to 0, since (2 + 1) % 3 is 0. Other slots keep their
  // states, so several can be sorted at once.
  state = (state + 1) % 3;
  const TColumnSlot s = CurrentColumnSlot(slot);
  const TGetColumn def = GetColumn(s.Kind, s.SubIndex, ctx);
  // A column with neither a field name nor a natural direction cannot be sorted, and its state
  // goes straight back to 0. The "*" of computed kinds counts as a name here.
  if (!def.FieldName.isEmpty() || def.NatDir != 0) {
    ColumnSortStats[size_t(slot)].NatDir = def.NatDir;
  } else {
    state = 0;
    ColumnSortStats[size_t(slot)].NatDir = 0;
  }
  return TColumnClickAct::SortStepped;
}

void SwapColumnSlots(int a, int b) {
  if (!ValidSlot(a) || !ValidSlot(b) || a == b) return;
  std::swap(Columns[size_t(CurrentColumnPage())][size_t(a)], Columns[size_t(CurrentColumnPage())][size_t(b)]);
}

QString ColumnRangeTitle(const QString& headerCap) { return QStringLiteral("< %1 > 行選択").arg(headerCap); }

QString ColumnHeaderHint() {
  return QStringLiteral(
      "左クリック[ソート]。右クリック[ソート・クリア]。中クリック(又はCtrl＋クリック)[指標範囲]。Shift＋Ｄ＆Ｄ["
      "項目移動]");
}

int SortTintOf(int slot) {
  if (!ValidSlot(slot)) return 0;
  return SortColorCode(ColumnSorts[size_t(slot)], ColumnSortStats[size_t(slot)].NatDir);
}

TColumnSlot CurrentColumnSlot(int slot) {
  return ValidSlot(slot) ? Columns[size_t(CurrentColumnPage())][size_t(slot)] : TColumnSlot{};
}

void SelectColumnPage(int page) {
  if (ValidPage(page)) ColumnId = page;
  // This also runs for an invalid page, which leaves ColumnId as it was.
  ResetColumnSorts();
}

QString ColumnGridText(int page, int slot, int kind, const TColumnContext& ctx) {
  const int sub = ColumnGridValue(page, slot, kind);
  // The sub-index is a position in the comma-separated list: 2 in "a,b,c" gives "c", and a
  // position past the end gives an empty text.
  return sub < 0 ? QString() : ColumnSubList(kind, ctx).split(',').value(sub);
}
