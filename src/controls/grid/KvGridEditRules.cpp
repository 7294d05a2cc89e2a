/*
 * Works out what a cell's editor shows and accepts, how its drop-down list is sized, placed and
 * searched, and which cell Enter goes to. The free functions keep no state and take the model or
 * plain values as arguments; TIncrementalSearch remembers the typed text and the time of the last
 * key. FindEnterTarget walks the cells and tests each stop with Enterable, which relies on
 * EffectiveEditStyle.
 */
#include "controls/grid/KvGridEditRules.h"

#include <QElapsedTimer>
#include <algorithm>

#include "controls/grid/KvGridModel.h"

namespace {

// A date mask ("####/##/##;1; ") is typed through, not a format: the text a
// date type is filled with then comes from the type's own form.
bool IsTypingMask(const QString& mask) { return mask.contains(u'#') || mask.contains(u'9'); }

QString DateEditFormat(TDatType datType) {
  switch (datType) {
    case dtDate:
      return QStringLiteral("yyyy/mm/dd");
    case dtTime:
      return QStringLiteral("hh:nn:ss");
    default:
      return QStringLiteral("yy/mm/dd hh:nn");
  }
}

constexpr qint64 kSearchRestartMs = 2000;
constexpr int kSearchMaxLength = 32;

}  // namespace

QString GridEditText(const QVariant& value, TDatType datType, const QString& editMask) {
  switch (datType) {
    case dtDate:
    case dtTime:
    case dtDateTime: {
      // With "####/##/##;1; " a dtDate value is formatted as yyyy/mm/dd, while a mask without # or
      // 9, such as yy/mm, is itself the format.
      const QString fmt = editMask.isEmpty() || IsTypingMask(editMask) ? DateEditFormat(datType) : editMask;
      return VarToDispText(value, datType, fmt, false);
    }
    case dtString:
    case dtMemo:
      return VarIsEmpty(value) ? QString() : value.toString();
    default:
      return VarToDispText(value, datType, editMask, false);
  }
}

QString GridEditMask(TDatType datType, const QString& editMask, bool forKeyFilter) {
  switch (datType) {
    case dtDate:
    case dtTime:
    case dtDateTime:
      return editMask.isEmpty() ? DefaultMaskOf(datType, false) : editMask;
    case dtString:
    case dtMemo:
      return editMask;
    case dtInteger:
    case dtIntCurr:
    case dtCurrency:
      // Numbers have a mask only for the key filter; otherwise the result is empty even when the
      // column sets one.
      if (!forKeyFilter) return {};
      return editMask.isEmpty() ? DefaultMaskOf(datType, false) : editMask;
    default:
      return {};
  }
}

// Counts the characters after the first point: "#,##0.00" gives 8 - 5 - 1 = 2, and a mask without
// a point gives 0.
int MaskDecimals(const QString& mask) {
  const int point = mask.indexOf(u'.');
  return point < 0 ? 0 : int(mask.size()) - point - 1;
}

int PickListHeight(int itemCount, int rows, int itemHeight) {
  const int shown = itemCount < rows ? itemCount : rows;
  return std::max(shown, 0) * itemHeight + 4;
}

// An exact match wins over an earlier partial one: with "AB", "A" and the text "A" the result is
// 1, not 0.
int PickListMatch(const QStringList& items, const QString& text) {
  if (text.trimmed().isEmpty()) return -1;
  const int equal = int(items.indexOf(text));
  if (equal >= 0) return equal;
  for (int i = 0; i < items.size(); ++i)
    if (items[i].contains(text)) return i;
  return -1;
}

// A setting of 2 at column 1 spans columns 1 to 3; at 64 pixels each that is 3 * 65 = 195. Columns
// past the end add nothing.
int DropDownListWidth(int setting, int editorWidth, int col, const std::vector<int>& colWidths) {
  if (setting >= 10) return setting;
  if (setting < 1) return editorWidth;
  int w = 0;
  for (int c = col; c <= col + setting && c < int(colWidths.size()); ++c) w += colWidths[size_t(c)] + 1;
  return w;
}

// QRect's right() and bottom() are the last pixels inside, hence each + 1. In a work area 1920
// wide starting at 0, a list of width 200 at x 1800 moves to 1720. A list too tall for the space
// below goes above the editor.
QPoint DropDownPosition(const QRect& editorOnScreen, const QSize& size, const QRect& workArea) {
  QPoint p(editorOnScreen.left(), editorOnScreen.bottom() + 1);
  if (p.x() + size.width() > workArea.right() + 1) p.setX(workArea.right() + 1 - size.width());
  if (p.y() + size.height() > workArea.bottom() + 1) p.setY(editorOnScreen.top() - size.height());
  return p;
}

// A clock passed in must count milliseconds, since Key compares its differences with
// kSearchRestartMs.
TIncrementalSearch::TIncrementalSearch(std::function<qint64()> clock) : Clock_(std::move(clock)) {
  if (!Clock_) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    Clock_ = [timer] { return timer->elapsed(); };
  }
}

int TIncrementalSearch::Key(QChar ch, const QStringList& items, bool* consumed) {
  if (consumed) *consumed = true;
  // Backspace and Escape drop the whole text and count as consumed; other control characters are
  // handed back and leave the text alone.
  if (ch.unicode() == 8 || ch.unicode() == 27) {
    Text_.clear();
    return -1;
  }
  if (ch.unicode() < 32) {
    if (consumed) *consumed = false;
    return -1;
  }
  const qint64 now = Clock_();
  // "t" and "o" typed up to 2000 ms apart search for "to"; after a longer pause "o" starts afresh.
  // A key beyond the length limit is not added but still renews the time.
  if (now - Last_ > kSearchRestartMs) Text_.clear();
  Last_ = now;
  if (Text_.size() < kSearchMaxLength) Text_ += ch;
  for (int i = 0; i < items.size(); ++i)
    if (items[i].startsWith(Text_, Qt::CaseInsensitive)) return i;
  return -1;
}

// ---- navigation --------------------------------------------------------------------

namespace {

bool Enterable(const TKvGridModel& m, int col, int row, const std::function<bool(int)>& tabStop) {
  if (col < m.FixedCols() || row < m.FixedRows() || col > kMaxNavIndex || row > kMaxNavIndex) return false;
  if (!m.IsValidCell(col, row)) return false;
  if (tabStop && !tabStop(col)) return false;
  return EffectiveEditStyle(m, col, row) != esReadOnly && m.Cell(col, row).Lock == 0;
}

}  // namespace

TEditStyle EffectiveEditStyle(const TKvGridModel& m, int col, int row) {
  // The lock is tested first, so it overrides whatever style the column gives.
  if (m.Cell(col, row).Lock != 0) return esReadOnly;
  return m.GetCellAttrs(col, row).EditStyle;
}

// Direction 1 goes forward and 2 back; other values return the default target. Each step moves
// before it tests, so the starting cell is not offered first.
TEnterTarget FindEnterTarget(const TKvGridModel& m, int col, int row, int direction,
                             const std::function<bool(int)>& tabStop) {
  TEnterTarget t;
  if (direction != 1 && direction != 2) return t;
  const bool twoLine = m.RowSplit() == rsDouble;
  const int lastCol = m.ColCount() - 1;
  // Every cell is a candidate at most once, so the walk ends.
  const long long bound = (long long)(m.ColCount() + 1) * (m.RowCount() + 2) + 2;
  int c = col, r = row;
  for (long long step = 0; step < bound; ++step) {
    if (direction == 1) {
      // With two lines, forward order is line A, line B, then line A of the next column. A merged
      // pair is one stop, so its line B is passed over and a wrap advances two physical rows.
      const bool merged = m.GetCellAttrs(c, r).RowCollect == rcCollect;
      if (!twoLine || merged) {
        if (c < lastCol) {
          ++c;
        } else {
          c = m.FixedCols();
          r += twoLine ? 2 : 1;
        }
      } else if (m.IsRowA(r)) {
        ++r;
      } else if (c < lastCol) {
        ++c;
        --r;
      } else {
        c = m.FixedCols();
        ++r;
      }
      if (r >= m.RowCount() || m.IsBeyondMaxUse(r)) {
        t.Kind = TEnterTarget::LeaveNext;
        return t;
      }
    } else {
      if (twoLine && !m.IsRowA(r)) {
        --r;
      } else if (c > m.FixedCols()) {
        --c;
        // Backward order mirrors this: from line A the walk goes to line B of the column on the
        // left.
        if (twoLine) r = m.RowExToRow(m.RowToRowEx(r)) + 1;
      } else {
        c = lastCol;
        --r;
      }
      if (r < m.FixedRows()) {
        t.Kind = TEnterTarget::LeavePrev;
        return t;
      }
    }
    if (Enterable(m, c, r, tabStop)) {
      t.Kind = TEnterTarget::Cell;
      t.Col = c, t.Row = r;
      return t;
    }
  }
  return t;
}

// Scans one physical row at a time, so with two lines the columns of line A come before those of
// line B, unlike the Enter order. col and row are written only when the result is true.
bool FindFirstEditable(const TKvGridModel& m, const std::function<bool(int)>& tabStop, int& col, int& row) {
  for (int r = m.FixedRows(); r < m.RowCount(); ++r) {
    if (m.IsFixDataRow(r)) continue;
    for (int c = m.FixedCols(); c < m.ColCount(); ++c) {
      if (tabStop && !tabStop(c)) continue;
      if (m.GetCellAttrs(c, r).EditStyle == esReadOnly) continue;
      col = c, row = r;
      return true;
    }
  }
  return false;
}
