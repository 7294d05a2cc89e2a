#pragma once
// The main window's action list: every command as one QAction named by its
// object name, built from one table (name, caption, category, menu, handler
// with its argument, radio group, shortcut, flags). The menus, the tab menus
// and the tool-bar buttons only refer to these actions.
//
// An action that a unit of the window already created (the exit actions, the
// stock tree's orders, Top-N and work-group actions) is adopted: it keeps
// its owner's caption, place and handler, and joins its radio group. A row
// without a handler belongs to another unit of the window (view, navigation,
// tree columns): that unit finds the action by name and connects it.
//
// The update (ActionUpdate.h) is applied through Apply.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <span>

#include "app/mainwindow/ActionUpdate.h"
#include "app/mainwindow/MainCommands.h"

class QAction;
class QMenu;
class QWidget;

using TMainCommand = void (TMainCommands::*)(int);

enum TMainActionFlag : unsigned {
  afNone = 0,
  afCheckable = 1,
  afChecked = 2 | afCheckable,
  afHidden = 4,
  afDisabled = 8,
};

struct TMainActionDef {
  const char* Name;
  const char* Caption;
  const char* Category;  // "ファイル", "編集", "表示", "チャート", "Tool", "ヘルプ", "Tree"
  const char* Menu;      // object name of the menu that shows it; "" none
  TMainCommand Handler;  // nullptr: wired by its owner
  int Arg = 0;
  int Group = 0;  // radio group, 0 none
  const char* Shortcut = "";
  unsigned Flags = afNone;
};

// The whole list, in menu order.
std::span<const TMainActionDef> MainActionTable();

class TMainActions : public QObject {
 public:
  // Builds (or adopts) every action of the table under Window, places it in
  // its menu (created under Window when missing) and connects its handler.
  TMainActions(QWidget* window, TMainCommands& commands);

  QAction* Action(const QString& name) const;
  QMenu* Menu(const QString& name) const;
  // Sets the looks on the actions, buttons and menus they name (menus by
  // their menu action).
  void Apply(const TActionLooks& looks);

 private:
  QObject* Find(const QString& name);
  QWidget* Window;
  QHash<QString, QAction*> Actions;
  QHash<QString, QMenu*> Menus;
  QHash<QString, QPointer<QObject>> Others;
};
