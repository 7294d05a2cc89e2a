#pragma once
// The drop-down menus of the chart's tool buttons and its two popup menus:
// one table per menu (tag, caption, kind, radio letter) and the builder that
// makes a QMenu of it.
//
// Kinds: a radio item marks itself when chosen and unmarks the others of
// its letter in its menu (submenus included); a check item toggles its own
// mark; both have changed their mark when the handler runs, which reads the
// mark as the new state. A handler-marked radio item and a command item
// keep their mark as it was: the handlers and popup handlers set it. A
// separator carries its tag too, so an item's tag is its place.

#include <QKeySequence>
#include <QString>
#include <functional>
#include <span>

class QAction;
class QMenu;
class QWidget;

enum TChartMenuKind { cmkRadio, cmkCheck, cmkCommand, cmkHandRadio, cmkSeparator };

struct TChartMenuItem {
  int Tag;
  const char* Caption;  // UTF-8
  TChartMenuKind Kind;
  char Letter;  // radio group, ' ' for the other kinds
  int Shortcut = 0;
};

// The menus of the chart, in the order the chart makes them.
enum TChartMenuId {
  cmCandle,
  cmScale,
  cmInvert,
  cmTrade,
  cmMySim,
  cmDiver,
  cmOld,
  cmDraw,
  cmCross,
  cmColor,
  cmLegend,
  cmHeight,
  ChartMenuCount
};

// A submenu hangs below the item ParentTag of its menu.
struct TChartSubMenu {
  int ParentTag;
  std::span<const TChartMenuItem> Items;
};

struct TChartMenuDef {
  const char* Name;  // the field that holds the menu's button or popup
  std::span<const TChartMenuItem> Items;
  std::span<const TChartSubMenu> SubMenus;
};

const TChartMenuDef& ChartMenuDef(TChartMenuId id);

// Builds the menu: each action's data() and property "Tag" hold its tag,
// property "Kind" its TChartMenuKind and property "Letter" its radio letter.
// OnItem runs for a chosen item after its mark changed as its kind says.
QMenu* BuildChartMenu(TChartMenuId id, QWidget* parent, std::function<void(QAction*)> OnItem);

// The action of tag Tag in Menu or its submenus; null when none.
QAction* FindMenuTag(QMenu* Menu, int Tag);

// The "Tag" property of the control or action that sent a signal; -1
// without a sender.
int SenderTag(QObject* Sender);

// Checks (On) or unchecks the item of tag Tag in Menu, when it has one.
void CheckMenuTag(QMenu* Menu, int Tag, bool On = true);
