/*
 * Works out where the guide points in a control, how large the outline is, and which positions the
 * pointer passes on its way. TargetOf picks a rule by the control's kind, asks the shape for the
 * rectangle it needs, and hands menu bars, combos and trees to helpers of their own. Requests that
 * no kind's rule claims end in OtherTarget, which aims at the control as a whole. The path
 * functions share QaDivRound, so positions left and right of the start round alike. No state is
 * kept between calls.
 */
#include "app/qa/QaTargets.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Edges as the guide counts them: right and bottom one past the last pixel.
int QaRightOf(const QRect& r) { return r.left() + r.width(); }
int QaBottomOf(const QRect& r) { return r.top() + r.height(); }
QPoint QaCentreOf(const QRect& r) { return {r.left() + r.width() / 2, r.top() + r.height() / 2}; }

// Without halfSizes the outline keeps TQaTarget's defaults, W 2 and H 0, and only the centre
// follows the rectangle. With it, a 100 by 21 rectangle gives W 50 and H 10.
TQaTarget QaCentred(const QRect& r, bool halfSizes) {
  TQaTarget t;
  t.Centre = QaCentreOf(r);
  if (halfSizes) {
    t.W = r.width() / 2;
    t.H = r.height() / 2;
  }
  return t;
}

// Aim 1 aims at a drop-down arrow: 9 px inside the right edge.
void QaAimAtArrow(TQaTarget& t, const QRect& r, int aim) {
  // Only x and W change, so a y the caller has already set, such as the row of a combo's list,
  // survives. With a left edge of 100 and a width of 80, x becomes 171.
  if (aim != 1) return;
  t.Centre.setX(QaRightOf(r) - 9);
  t.W = 9;
}

std::optional<TQaTarget> MenuBarTarget(const TQaShape& s, int index, int aim, bool menuKey) {
  const QRect r = s.ItemRect(index);
  if (r.isNull()) return std::nullopt;
  TQaTarget t = QaCentred(r, true);
  QaAimAtArrow(t, r, aim);
  // A menuKey request goes first: items 3 to 7 then carry a key and no page, and item 12 carries
  // no F1.
  if (menuKey) {
    static const struct {
      int Item;
      char Key;
    } keys[] = {{3, 'S'}, {4, 'C'}, {5, 'B'}, {6, 'T'}, {7, 'P'}, {9, 'O'}};
    // An item missing from the table, such as 8, leaves Key at 0.
    for (const auto& k : keys)
      if (k.Item == index) t.Key = k.Key;
  } else if (index >= 3 && index <= 7) {
    // The pages count from 0, so item 3 selects page 0 and item 7 page 4.
    t.Page = index - 3;
  } else if (index == 12) {
    t.Key = QaKeyF1;
  }
  return t;
}

std::optional<TQaTarget> ComboTarget(const TQaShape& s, int index, int aim) {
  const QRect r = s.Rect();
  TQaTarget t;
  t.Centre = QaCentreOf(r);
  // A negative index aims at the middle of the combo itself, with the default outline.
  if (index >= 0) {
    const QRect item = s.ItemRect(index);
    if (!item.isNull()) {
      // The shown list says where its item lies.
      t.Centre.setY(item.top() + item.height() / 2);
      t.H = item.height() / 2;
    } else {
      // Closed: it opens below the combo, one item height a row.
      const int ih = s.ItemHeight() - (s.Kind() == TQaKind::KvCombo ? 1 : 0);
      // The list has no rectangles yet, so the row is calculated. For a KvCombo with its bottom at
      // 120 and an item height of 17, ih is 16 and index 2 lies at 120 + 8 + 32 = 160.
      t.DropDown = true;
      t.Centre.setY(QaBottomOf(r) + ih / 2 + index * ih);
      t.H = ih / 2;
    }
  }
  QaAimAtArrow(t, r, aim);
  return t;
}

std::optional<TQaTarget> TreeTarget(const TQaShape& s, int index, int aim) {
  const QRect r = s.Rect();
  const int nodeH = s.ItemHeight();
  const QRect bar = s.ScrollBarRect();
  TQaTarget t;
  // This returns before the row is worked out, so the index plays no part here. Without a scroll
  // bar the right edge of the tree stands in for it.
  if (aim == 9) {
    // The middle of the vertical scroll bar at half the client height.
    t.Centre = {bar.isNull() ? QaRightOf(r) : bar.left() + bar.width() / 2, r.top() + r.height() / 2};
    return t;
  }
  const int width = r.width() - (bar.isNull() ? 0 : bar.width());
  // The row is counted down from the top of the client area: top 50, row height 18 and index 3
  // give 50 + 9 + 54 = 113. The bar's width is taken off first so that x is the middle of the rows
  // alone.
  t.Centre = {r.left() + width / 2, r.top() + nodeH / 2 + index * nodeH};
  const auto columnCentre = [&s](int c) {
    const QRect col = s.ColumnRect(c);
    return col.left() + col.width() / 2;
  };
  // These cases change x only; y keeps the row found above. Aims 7 and 8 lie 6 px inside the right
  // edge of columns 2 and 3.
  switch (aim) {
    case 2: t.Centre.setX(r.left() + 29); t.W = 9; break;  // the first check box
    case 3: t.Centre.setX(r.left() + 39); t.W = 9; break;  // the second check box
    case 4: t.Centre.setX(columnCentre(0)); break;
    case 5: t.Centre.setX(columnCentre(1)); break;
    case 6: t.Centre.setX(columnCentre(2)); break;
    case 7: t.Centre.setX(QaRightOf(s.ColumnRect(2)) - 6); break;
    case 8: t.Centre.setX(QaRightOf(s.ColumnRect(3)) - 6); break;
    default: break;
  }
  if (aim >= 2 && aim <= 8) t.Centre.ry() -= 1;
  return t;
}

// Aims 12 to 15 set only the half size across their edge, if any, and leave the other at its
// default. Any other aim takes the whole control.
std::optional<TQaTarget> OtherTarget(const TQaShape& s, int aim) {
  const QRect r = s.Rect();
  const QPoint c = QaCentreOf(r);
  TQaTarget t;
  switch (aim) {
    case 12: t.Centre = {r.left() + 5, c.y()}; t.W = 5; break;   // left edge
    case 13: t.Centre = {c.x(), QaBottomOf(r)}; t.H = 5; break;    // bottom edge
    case 14: t.Centre = {QaRightOf(r), c.y()}; t.W = 5; break;     // right edge
    case 15: t.Centre = {QaRightOf(r) - 45, c.y()}; break;
    default:
      t = QaCentred(r, true);
      if (s.Kind() == TQaKind::LookupCombo) t.Centre -= QPoint(2, 2);
      break;
  }
  // Aim 1 has come through the default case, so it keeps the control's half height while x and W
  // move to the arrow.
  QaAimAtArrow(t, r, aim);
  return t;
}

}  // namespace

// Inside the switch, break means "aim at the whole control" through OtherTarget, while nullopt
// means that the wanted item is not there to be pointed at. A new kind has to choose between the
// two for a null rectangle.
std::optional<TQaTarget> TargetOf(const TQaShape& s, int index, int aim, bool menuKey, bool clicking) {
  const QRect r = s.Rect();
  switch (s.Kind()) {
    case TQaKind::MenuBar:
      if (index >= 0) return MenuBarTarget(s, index, aim, menuKey);
      break;
    case TQaKind::Combo:
    case TQaKind::KvCombo:
      return ComboTarget(s, index, aim);
    case TQaKind::GroupBar: {
      if (index > 79) return std::nullopt;
      if (index < 0) break;
      const QRect b = s.ItemRect(index);
      if (b.isNull()) return std::nullopt;
      return QaCentred(b, true);
    }
    case TQaKind::Tree:
      if (index >= 0) return TreeTarget(s, index, aim);
      break;
    case TQaKind::KvGrid:
      // Two indices name cells of row 11: 11 is column 0 and 111 is column 1. Other indices, or a
      // null cell, fall back to the whole grid.
      if (clicking && (index == 11 || index == 111)) {
        const QRect cell = s.CellRect(index == 11 ? 0 : 1, 11);
        if (!cell.isNull()) return QaCentred(cell, false);
      }
      break;
    case TQaKind::DBGrid:
      if (clicking) {
        const QRect row = s.CellRect(-1, -1);
        if (!row.isNull()) {
          TQaTarget t = QaCentred(row, false);
          t.Centre.rx() += 12;
          return t;
        }
      }
      break;
    case TQaKind::ColumnGrid:
      if (index >= 0) {
        // The index is the column here and the row is fixed at 4. A null cell falls back to the
        // whole grid, unlike a null tab, which gives no target.
        const QRect cell = s.CellRect(index, 4);
        if (!cell.isNull()) return QaCentred(cell, false);
      }
      break;
    case TQaKind::TabBar:
    case TQaKind::PageControl:
      if (index >= 0) {
        const QRect tab = s.ItemRect(index);
        if (tab.isNull()) return std::nullopt;
        TQaTarget t = QaCentred(tab, false);
        if (s.Kind() == TQaKind::PageControl) t.Centre.ry() += 2;
        return t;
      }
      break;
    case TQaKind::PopupMenu:
      if (index >= 0) {
        const QRect item = s.ItemRect(index);
        if (item.isNull()) return std::nullopt;  // the menu is not displayed
        TQaTarget t = QaCentred(item, false);
        t.PopupItem = index;
        return t;
      }
      break;
    case TQaKind::RadioBar:
      if (index >= 0) {
        const QRect item = s.ItemRect(index);
        if (item.isNull()) return std::nullopt;
        TQaTarget t = QaCentred(item, false);
        if (aim == 1) t.W = 8;
        return t;
      }
      break;
    case TQaKind::ScrollBar: {
      TQaTarget t = QaCentred(r, false);
      if (aim == 10) {
        t.Centre.setX(r.left() + 9);
        t.W = 9;
      } else if (aim == 11) {
        t.Centre.setX(QaRightOf(r) - 9);
        t.W = 9;
      }
      return t;
    }
    case TQaKind::UpDown:
    case TQaKind::RadioGroup: {
      TQaTarget t;
      // Centre and half width are both a quarter of the width, so the outline spans the left half:
      // a width of 40 gives x = left + 10 and W 10.
      t.Centre = {r.left() + r.width() / 4, r.top() + r.height() / 2};
      t.W = r.width() / 4;
      return t;
    }
    case TQaKind::Chart:
      if (aim == 17 && index >= 0) {
        const std::optional<QPoint> p = s.ChartPoint(index);
        if (!p) return std::nullopt;
        TQaTarget t;
        t.Centre = *p;
        t.W = t.H = 10;
        return t;
      }
      break;
    default:
      break;
  }
  return OtherTarget(s, aim);
}

bool QaKeyWithAlt(int code) {
  return code != QaKeyReturn && code != QaKeyLeft && code != QaKeyRight && code != QaKeyF1;
}

// den must not be 0. The remainder is made non-negative first, so one comparison serves both
// signs: for -5 / 2, q goes from -2 to -3 with remainder 1, a tie, and the odd q moves up to -2. 5
// / 2 stays at 2.
int QaDivRound(long long num, long long den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  long long q = num / den;
  long long rem = num % den;
  if (rem < 0) {  // floor division
    --q;
    rem += den;
  }
  const long long twice = 2 * rem;
  if (twice > den || (twice == den && (q & 1) != 0)) ++q;
  return static_cast<int>(q);
}

std::vector<QPoint> QaMovePath(QPoint start, QPoint target) {
  const int dx = target.x() - start.x(), dy = target.y() - start.y();
  const int dist = std::max(std::abs(dx), std::abs(dy));
  std::vector<QPoint> path;
  // This also keeps dist, the divisor below, from being 0.
  if (dist <= 0) return path;
  // The target itself is not added. A distance of 100 gives 4 positions at 0, 32, 64 and 96; only
  // a multiple of 32 ends on the target.
  const int steps = dist / 32 + 1;
  for (int t = 0; t < steps; ++t)
    path.emplace_back(start.x() + QaDivRound(1LL * dx * 32 * t, dist), start.y() + QaDivRound(1LL * dy * 32 * t, dist));
  return path;
}

std::vector<QPoint> QaMenuPath(QPoint start, QPoint target) {
  const int dx = target.x() - start.x(), dy = target.y() - start.y();
  const int n = std::max(std::abs(dx), std::abs(dy)) / 20;
  std::vector<QPoint> path;
  // n is the divisor in the other branch, so a move under 20 px must not reach it. Such a move
  // yields the target twice.
  if (n == 0) {
    path.push_back(target);
  } else {
    // For dx 50 and dy 10, n is 2: the start, (25, 5) from it and the target, then the target
    // again from the line after the loop.
    for (int i = 0; i <= n; ++i)
      path.emplace_back(start.x() + QaDivRound(1LL * i * dx, n), start.y() + QaDivRound(1LL * i * dy, n));
  }
  path.push_back(target);
  return path;
}

std::vector<QPoint> QaDragPath(QPoint start, QPoint target) {
  const int dx = target.x() - start.x(), dy = target.y() - start.y();
  std::vector<QPoint> path;
  // i = 10 divides exactly, so the drag ends on the target whatever the earlier steps rounded to.
  for (int i = 0; i <= 10; ++i)
    path.emplace_back(start.x() + QaDivRound(1LL * i * dx, 10), start.y() + QaDivRound(1LL * i * dy, 10));
  return path;
}

int QaBlinkColour(int frame) {
  // Tested before the parity, since frame 10 is even and would otherwise get colour 0.
  if (frame >= 10) return 2;
  return frame % 2;
}

// Ties go to the even second: 750 gives 1.5 and so 2000 ms, 1250 gives 2.5 and also 2000 ms, and
// 250 gives no pause.
int QaPauseMs(int qaWait) { return QaDivRound(qaWait, 500) * 1000; }

QString QaMenuName(const QString& menu) {
  static const struct {
    char Letter;
    const char* Name;
  } menus[] = {{'F', "mnuFile"}, {'E', "mnuEdit"}, {'V', "mnuView"}, {'M', "mnuMaster"}, {'O', "mnuOption"}, {'H', "mnuHelp"}};
  for (const auto& m : menus)
    if (menu == QLatin1Char(m.Letter)) return QLatin1String(m.Name);
  return {};
}

// The menu must be the exact capital, while the item's letter may be of either case.
QString QaMenuItemName(const QString& menu, const QString& letter) {
  // Each letter is the accelerator of the item it names in the menu.
  struct TItem {
    char Letter;
    const char* Name;
  };
  static const TItem file[] = {{'D', "actSvSynchro"}, {'L', "actSetLanCS"}, {'S', "actSaveToLAN"}, {'T', "actLoadFromLAN"},
                               {'B', "actBackup"},    {'R', "actRestore"},  {'A', "actAutoRestore"}, {'W', "actError"},
                               {'I', "actImport"},    {'E', "actExport"},   {'G', "actSnapShot"},  {'V', "actPreview"},
                               {'P', "actPrinter"},   {'C', "actDoAutoBk"}, {'X', "actFX"}};
  static const TItem edit[] = {{'1', "mnuEColumnA"}, {'2', "mnuEColumnB"},  {'3', "mnuEColumnC"}, {'4', "mnuEColumnD"},
                               {'5', "mnuEColumnE"}, {'0', "mnuEColumn0"},  {'I', "actScrGrpOut"}, {'E', "actTreeOut"}};
  static const TItem master[] = {{'M', "actCdMaster"}, {'U', "actCdUpdate"}, {'E', "actErrGetKB"}, {'K', "actKBMaster"},
                                 {'I', "actKBConv"},   {'D', "actKBDel"},    {'T', "actFunData"},  {'Z', "actMaster"}};
  static const TItem option[] = {{'O', "actOption"}, {'C', "actChartOp"}};
  static const TItem help[] = {{'Q', "actQA"}, {'A', "actHelpVer"}, {'H', "actWebHelp"}, {'S', "actWebGroup"}};
  // The whole string is compared, so an empty or longer letter text finds nothing. It is generic
  // because the tables differ in length.
  const auto find = [&letter](const auto& table) -> QString {
    for (const TItem& i : table)
      if (letter.compare(QLatin1Char(i.Letter), Qt::CaseInsensitive) == 0) return QLatin1String(i.Name);
    return {};
  };
  if (menu == QLatin1String("F")) return find(file);
  if (menu == QLatin1String("E")) return find(edit);
  if (menu == QLatin1String("M")) return find(master);
  if (menu == QLatin1String("O")) return find(option);
  if (menu == QLatin1String("H")) return find(help);
  return {};  // the View menu has no table
}

std::optional<QPoint> QaDragPoint(const QString& name, const QRect& mainWindow, const QRect& priceRect,
                                  const QRect& gripRect) {
  // The splitter names come first because they contain L and T themselves and would otherwise be
  // shifted by the letter rules at the end.
  if (name == QLatin1String("VSplit1s") || name == QLatin1String("VSplit1e")) {
    if (priceRect.isNull()) return std::nullopt;
    // The splitter under the price pane, in the middle of the plotting width.
    QPoint p(priceRect.left() + priceRect.width() / 2, QaBottomOf(priceRect));
    // The name ending in "e" is the end of the drag, 50 px above its start.
    if (name.endsWith(QLatin1Char('e'))) p.ry() -= 50;
    return p;
  }
  if (name == QLatin1String("VSplitAs") || name == QLatin1String("VSplitAe") || name == QLatin1String("PopVSplit")) {
    if (gripRect.isNull()) return std::nullopt;
    QPoint p = QaCentreOf(gripRect);
    if (name == QLatin1String("VSplitAe")) p.ry() -= 50;
    return p;
  }
  QPoint p(mainWindow.left() + mainWindow.width() / 2, mainWindow.top() + mainWindow.height() / 3);
  // The letters are looked for anywhere in the name and add up. In a 1200 by 900 window at the
  // origin the base is (600, 300), and "LT" gives (400, 280); L and R together cancel out.
  if (name.contains(QLatin1Char('L'), Qt::CaseInsensitive)) p.rx() -= 200;
  if (name.contains(QLatin1Char('R'), Qt::CaseInsensitive)) p.rx() += 200;
  if (name.contains(QLatin1Char('T'), Qt::CaseInsensitive)) p.ry() -= 20;
  if (name.contains(QLatin1Char('B'), Qt::CaseInsensitive)) p.ry() += 20;
  return p;
}
