#pragma once
// The five page tabs of the main menu bar: their items, the click areas and
// their look, and the menu bar's rectangle table (13 entries by item Tag:
// 0..2 File, Edit, View; 3..7 the tabs; 8 Master, 9 Option, 11 Help, 12 the
// Q&A item) that the Q&A guide reads to point at menus.

#include <QColor>
#include <QRect>
#include <QString>
#include <array>

class QFontMetrics;
class QPainter;

struct TPageTabDef {
  int Tag;           // 100 + page
  const char* Name;  // the tab item
  QString Caption;
  const char* PopName;  // the tab's pop-up menu
};
const std::array<TPageTabDef, 5>& PageTabDefs();

// The tab item's text on a bar with font metrics Fm: Caption without its
// trailing blanks, then blanks at least as wide as the icon and arrow that
// the tab paints beside its text, so the bar leaves room for all three.
QString PageTabItemText(const QString& caption, const QFontMetrics& fm);

// A click at client X falls on the tab's drop-down arrow: within 24 pixels
// of its right edge (exclusive right, as the menu bar measures).
bool TabArrowHit(const QRect& tab, int x);

// The pop-up menu's place: the tab's left - 8, the top of the client area.
inline QPoint TabMenuPoint(const QRect& tab) { return {tab.left() - 8, 0}; }

struct TPageTabLook {
  QString Caption;
  bool Current = false;
  bool BrowserPage = false;  // the current page is the browser page
  bool AutoUpdate = false;   // the current page's automatic update is on
  bool HotTrack = false;
  int Image = -1;  // the tab's icon in the main image list (26 + page)
};

// Paints one tab into R: cone shading (tint 1 and steep for the current
// tab), the white left and shaded right edge, the drop-down arrow, the
// caption (current: grey shadow, then navy, red on the browser page,
// underlined), and for a hot-tracked tab a yellow bottom line and a fuchsia
// frame round the arrow area.
void PaintPageTab(QPainter& p, const QRect& r, const TPageTabLook& look);

// An ordinary top-level menu item in R: filled with the window colour, the
// caption (accelerator marker dropped) centred on one line two pixels lower,
// or for the Q&A item its icon at (left + 4, top + 3); a selected or
// hot-tracked item gets a raised inner edge.
struct TMenuItemLook {
  QString Caption;
  bool QA = false;
  bool Raised = false;  // selected or hot-tracked
};
void PaintMenuItem(QPainter& p, const QRect& r, const TMenuItemLook& look, const QColor& window);

// The menu bar's rectangles by item Tag (0..12; the tabs at 3..7).
class TMenuItemRects {
 public:
  static constexpr int Count = 13;
  void Set(int tag, const QRect& r) {
    if (tag >= 0 && tag < Count) Rects[tag] = r;
  }
  QRect MenuItemRect(int tag) const { return tag >= 0 && tag < Count ? Rects[tag] : QRect(); }

 private:
  std::array<QRect, Count> Rects{};
};
