#pragma once
// The in-place editor of the editable grid and its drop-down lists.
//
// TKvInplaceEdit is a masked line edit laid over the current cell's merged
// area (a merged A/B cell is edited in one two-line-high editor). It is filled
// from the cell's typed value in its edit form, takes the keys the cell's type
// allows (the grid filters them), draws the cell's button (ellipsis, drop-down
// arrow, check mark, push button) and drops down the cell's list: a pick list
// (TPopupListbox), the records of a dataset (TPopupDataList) or the library's
// month calendar (TKvCalendar). A list choice is written into the editor and
// the grid moves on; the text becomes the cell's value only when the grid
// leaves the cell (TKvGrid::SelectCell).
//
// The lists never take the focus: the editor keeps it and hands them its keys.

#include <QListWidget>
#include <QPointer>
#include <functional>

#include "controls/edits/MaskedLineEdit.h"
#include "controls/grid/KvGridColumns.h"
#include "controls/grid/KvGridEditRules.h"

class TKvGrid;
class TKvCalendar;
class TClientDataSet;

// A drop-down list of texts shown under an editor. Typing searches it (see
// TIncrementalSearch); a release of the left button reports whether it lay on
// the list.
class TPopupListbox : public QListWidget {
  Q_OBJECT

 public:
  explicit TPopupListbox(QWidget* owner, std::function<qint64()> clock = {});
  // The height of one item (at least 11 pixels, at least the font's height).
  int ItemHeight() const;
  // Sets the items and gives each the item height.
  void SetItems(const QStringList& items);
  QStringList Items() const;
  // Hands a typed character to the incremental search; true when taken.
  bool SearchKey(QChar ch);

  std::function<void(bool insideList)> OnLeftRelease;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TIncrementalSearch Search_;
};

// A drop-down list of a dataset's records: the list field's text shown, the key
// field's value taken. The dataset's position is kept.
class TPopupDataList : public TPopupListbox {
  Q_OBJECT

 public:
  explicit TPopupDataList(QWidget* owner);
  void SetSource(TClientDataSet* dataSet, const QString& keyField, const QString& listField);
  TClientDataSet* DataSet() const { return DataSet_; }
  QString KeyField() const { return KeyField_; }
  QString ListField() const { return ListField_; }
  // The key of the selected record; empty when the dataset is closed or none
  // is selected.
  QString KeyValue() const;
  // Selects the record of Key (none when missing).
  void SetKeyValue(const QString& key);

 private:
  TClientDataSet* DataSet_ = nullptr;
  QString KeyField_, ListField_;
  QStringList Keys_;
};

class TKvInplaceEdit : public TMaskedLineEdit {
  Q_OBJECT

 public:
  explicit TKvInplaceEdit(TKvGrid* grid);
  ~TKvInplaceEdit() override;

  TKvGrid* Grid() const { return Grid_; }
  // Fills the editor for the grid's current cell and places it.
  void UpdateContents();
  // Lays the editor over the current cell's merged area.
  void BoundsChanged();

  void DropDown();
  void CloseUp(bool accept);
  bool DroppedDown() const { return Dropped_; }
  // The list of the current cell's edit style (null for other styles).
  QWidget* ActiveList() const { return ActiveList_; }
  TPopupListbox* PickList() const { return PickList_; }
  TPopupDataList* DataList() const { return DataList_; }
  TKvCalendar* Calendar() const { return Calendar_; }

  int ButtonWidth() const { return ButtonWidth_; }
  QRect GetButtonRect() const;
  bool IsOnButton(const QPoint& p) const;
  // The maximum length in force (0: none).
  int EditLimit() const { return Limit_; }
  // The drawn-pushed look while the mouse holds the button.
  bool Tracking() const { return Tracking_; }

  // Set while a grid calendar is dropped (any grid): the grids then ignore
  // their focus entry and exit.
  static bool CalendarOpen();

  // The clock of the pick list's incremental search (tests replace it).
  static void SetSearchClock(std::function<qint64()> clock);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void MaskRefused() override;
  // Tab leaves the grid to its neighbours in the window's tab order.
  bool focusNextPrevChild(bool next) override;

 private:
  TEditStyle Style() const;
  // Enter, Escape and the Alt/Shift/Ctrl arrows of list styles; true when taken.
  bool DoDropDownKeys(QKeyEvent* e);
  // The editor's own key-down handling; true when taken.
  bool KeyDown(QKeyEvent* e);
  // Character handling; true when taken.
  bool KeyPress(QKeyEvent* e);
  void StopTracking();
  void TrackButton(const QPoint& p);
  void SetBackground(const QColor& c);
  TPopupListbox* EnsurePickList();
  TPopupDataList* EnsureDataList();
  TKvCalendar* EnsureCalendar();
  void ChooseActiveList();

  TKvGrid* Grid_;
  int ButtonWidth_;
  TPopupListbox* PickList_ = nullptr;  // the lists are the editor's children
  TPopupDataList* DataList_ = nullptr;
  TKvCalendar* Calendar_ = nullptr;
  QWidget* ActiveList_ = nullptr;
  bool Dropped_ = false;
  bool Tracking_ = false;
  bool MouseOver_ = false;
  int Limit_ = 0;
  QString DispMask_;
  friend class TKvGrid;
};
