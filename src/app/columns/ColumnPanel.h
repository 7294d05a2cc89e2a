#pragma once
// The controls of the stock list's column pages around the tree: the header
// bar (ColumnAL .. ColumnLL), the page tabs tbcColumnId, the settings grid
// kvgColumns in the column panel, the init and clear buttons with the
// confirmation check. They show the column layout (Columns, ColumnId) and
// change it through ColumnPages.h; what they need of the window (the tree's
// re-sort, its selection, the range panel, the question) they ask through
// TColumnPanelHost, so the panel runs in a test without a main window.

#include <QObject>
#include <QPoint>
#include <QString>
#include <array>

#include "app/columns/ColumnPages.h"
#include "app/columns/ListColumns.h"

class QAction;
class QCheckBox;
class QPushButton;
class QTabBar;
class QWidget;
class TColumnHeaderBar;
class TKvGrid;

class TColumnPanelHost {
 public:
  virtual ~TColumnPanelHost() = default;
  // The catalogue's context resolved against the open master and settings.
  virtual TColumnContext ColumnContext() = 0;
  // The sort states changed: the tree is re-sorted by them, or rebuilt when
  // no column is sorted any more.
  virtual void RefreshTreeColumns() = 0;
  virtual void ClearTreeSelection() = 0;
  // The range-selection panel toggled at a header label.
  virtual void ToggleRangePanel(int /*slot*/, QPoint /*labelPos*/, const QString& /*title*/) {}
  // The question before an init or clear (a no answer stops it).
  virtual bool AskYesNoDefNo(const QString& text) = 0;
  virtual void Beep() {}
  // The layout or the sort states were shown anew (the rows repaint).
  virtual void ColumnsApplied() {}
};

class TColumnPanel : public QObject {
  Q_OBJECT
 public:
  // The page tabs and the header bar go into HeaderParent's box layout at
  // HeaderIndex, the settings grid into SettingsParent, the buttons and the
  // check into ButtonParent (each gets a box layout when it has none).
  TColumnPanel(TColumnPanelHost& host, QWidget* headerParent, int headerIndex, QWidget* settingsParent,
               QWidget* buttonParent);
  ~TColumnPanel() override;

  // The page actions actColumnA .. actColumnL (Tag = page): each selects
  // its page and is checked while its page is current.
  void SetPageActions(const std::array<QAction*, ColumnSetCount>& actions);

  // Refills the settings grid (KeepTop keeps its top row).
  void FillColumnGrid(bool keepTop);
  // Shows the layout: the header captions, the grid's picks, the check, the
  // current tab and page action, the buttons' captions.
  void ApplyColumns();
  // Makes Page current; the sort states are cleared.
  void SelectColumnPage(int page);
  // The init and clear buttons (with the question when ColumnICheck).
  void InitClick(TColumnInit what);
  // A pick of item Item (text Text) in slot Slot of grid row Row (kind
  // ColumnGridOrder()[Row]).
  void GridPick(int row, int slot, int item, const QString& text);

  const TColumnContext& Context() const { return Ctx_; }

  TColumnHeaderBar* Header = nullptr;
  QTabBar* tbcColumnId = nullptr;
  TKvGrid* kvgColumns = nullptr;
  QPushButton* btnColumnInitA = nullptr;
  QPushButton* btnColumnInit = nullptr;
  QPushButton* btnColumnCls = nullptr;
  QCheckBox* chkColumnICheck = nullptr;

 private:
  void CreateGrid(QWidget* parent);
  void ShowGridPicks();
  TColumnPanelHost& Host;
  TColumnContext Ctx_;
  std::array<QAction*, ColumnSetCount> PageActions{};
  bool FApplying = false;
};
