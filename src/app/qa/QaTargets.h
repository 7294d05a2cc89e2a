#pragma once
// Where the Q&A guide's demonstration points, as pure geometry: the target
// of a control (or of an item in it) from the rectangles the control
// answers, the pointer's path towards it, the menu items the scripts name by
// letter, the named points of a drag and the length of a pause. Nothing here
// touches a widget, so every rule is tested without a screen.

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

// The kinds of control the guide knows how to aim at.
enum class TQaKind {
  MenuBar,      // the main window's menu bar (items by tag 0..12)
  Combo,        // a plain combo box
  KvCombo,      // the combo with its one pixel lower list items
  LookupCombo,  // a data-aware lookup combo (aimed 2 px up and left)
  GroupBar,     // the group-button bar (buttons 0..79)
  Tree,         // a tree or list of rows
  KvGrid,       // the editable grid
  DBGrid,       // a data grid (its current row)
  ColumnGrid,   // the main window's column settings grid
  TabBar,
  PageControl,
  PopupMenu,
  RadioBar,     // the segmented radio bar
  ScrollBar,
  UpDown,
  RadioGroup,
  Chart,
  Other
};

// What TargetOf reads of a control. Rectangles are global (screen)
// coordinates; a null rectangle means "not shown".
class TQaShape {
 public:
  virtual ~TQaShape() = default;
  virtual TQaKind Kind() const = 0;
  // The control's client area.
  virtual QRect Rect() const = 0;
  // Item Index: a menu-bar item, a group button, a tab, a popup-menu item,
  // a radio-bar segment, a shown combo-list item.
  virtual QRect ItemRect(int /*index*/) const { return {}; }
  // The height of a combo-list item or a tree row.
  virtual int ItemHeight() const { return 0; }
  // A tree column's extent (only its left and right count).
  virtual QRect ColumnRect(int /*column*/) const { return {}; }
  // A grid cell; the data grid's current row with column -1.
  virtual QRect CellRect(int /*col*/, int /*row*/) const { return {}; }
  // The tree's vertical scroll bar (null without one).
  virtual QRect ScrollBarRect() const { return {}; }
  // The chart's demonstration point Index; nothing when it has none.
  virtual std::optional<QPoint> ChartPoint(int /*index*/) const { return std::nullopt; }
};

// Key codes a menu-bar target can carry (the engine sends them as keys).
inline constexpr int QaKeyReturn = 13;
inline constexpr int QaKeyLeft = 37;
inline constexpr int QaKeyRight = 39;
inline constexpr int QaKeyF1 = 112;

struct TQaTarget {
  QPoint Centre;
  int W = 2;  // half width of the outline
  int H = 0;  // half height
  int Page = -1;       // a main page the click selects
  int Key = 0;         // a key the click sends (character code)
  int PopupItem = -1;  // the popup-menu item the click runs
  bool DropDown = false;  // the combo's list must be dropped down first
  // The outline's corners (x-w, y-h) .. (x+w, y+h).
  QRect Box() const { return QRect(QPoint(Centre.x() - W, Centre.y() - H), QPoint(Centre.x() + W, Centre.y() + H)); }
};

// The target of Shape (Index -1: the control itself) for Aim, with MenuKey
// for the menu bar's accelerators and Clicking for the grids (which aim at a
// cell only when clicked). Nothing when the target cannot be located.
std::optional<TQaTarget> TargetOf(const TQaShape& shape, int index, int aim, bool menuKey, bool clicking);

// A key goes with Alt held, except Enter, the left and right arrows and F1.
bool QaKeyWithAlt(int code);

// Integer division rounded to the nearest integer, halves to even.
int QaDivRound(long long num, long long den);

// The pointer's positions on its way from Start to Target: dist div 32 + 1
// steps of 32 px (along the longer axis), the first at Start; none when the
// target is under the pointer.
std::vector<QPoint> QaMovePath(QPoint start, QPoint target);

// The positions of a move to a menu item: n = trunc(max(|dx|, |dy|) / 20)
// steps (i = 0..n; the target straight away when n is 0), then the target
// once more.
std::vector<QPoint> QaMenuPath(QPoint start, QPoint target);

// The eleven positions (i = 0..10) of an animated drag.
std::vector<QPoint> QaDragPath(QPoint start, QPoint target);

// The colour index of blink frame I (0..10): 0 red, 1 yellow, 2 blue (last).
int QaBlinkColour(int frame);

// The pause of a speed setting: round-half-even(QAWait / 500) seconds, ms.
int QaPauseMs(int qaWait);

// The item a script names by menu and letter: its object name, or empty when
// the menu has no such letter. Menus "F" "E" "V" "M" "O" "H".
QString QaMenuName(const QString& menu);
QString QaMenuItemName(const QString& menu, const QString& letter);

// A named point of a drag. The splitter points need the chart's price
// rectangle and its lower-pane grip (global, null when there is no chart);
// any other name moves from the main window's base point.
std::optional<QPoint> QaDragPoint(const QString& name, const QRect& mainWindow, const QRect& priceRect,
                                  const QRect& gripRect);
