#pragma once
// Selecting stocks by the value range of a list column: the panel pnlIDHani
// that a Ctrl or middle click on a column header opens, and the rules it
// selects by. The panel never deselects a stock; "新規選択" clears the
// selection first, "追加選択" adds to it. What it needs of the tree it asks
// through TColumnRangeHost.

#include <QFrame>
#include <QString>
#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QToolButton;

// The column value in the units the range edits show: kind 0 sub-index 2 in
// millions, kind 0 sub-index 3 and kind 2 sub-indexes 2, 3 in thousands,
// kinds 23 and 130 with sub-index 1 times 1000.
double RangeDisplayValue(int kind, int subIndex, double value);

// A range from two edits in either order; bounds are included.
struct TValueRange {
  double Lo = 0, Hi = 0;
  bool Contains(double v) const { return v >= Lo && v <= Hi; }
};
TValueRange MakeValueRange(double a, double b);

// Whether a value is picked: in range 1, or with the second condition in
// range 2.
bool InValueRanges(double v, const TValueRange& r1, bool second, const TValueRange& r2);

// "[ ,0 ]" of a count.
QString RangeCountText(int count);

class TColumnRangeHost {
 public:
  virtual ~TColumnRangeHost() = default;
  virtual void ClearSelection() = 0;
  virtual int SelectedCount() const = 0;
  // Selects every shown, unselected stock whose value of the column (Kind,
  // SubIndex), taken as ascending, Pick accepts.
  virtual void SelectStocksWhere(int kind, int subIndex, const std::function<bool(double value)>& pick) = 0;
  // The column (kind, sub-index) of slot Slot of the current page.
  virtual void SlotColumn(int slot, int& kind, int& subIndex) const = 0;
};

class TColumnRangePanel : public QFrame {
  Q_OBJECT
 public:
  TColumnRangePanel(TColumnRangeHost& host, QWidget* parent);

  // Toggles the panel for a header slot: hidden when it shows for that slot,
  // else placed at Pos (kept inside the parent's width), titled, counted
  // and shown with the first edit focused.
  void Toggle(int slot, QPoint pos, const QString& title);
  int Slot() const { return property("Tag").toInt(); }

  // The buttons.
  void SelectRange(bool clearFirst);
  void ClearRows();
  void ClearInputs();
  void ShowCount();

  QLabel* pnlIDHaniL = nullptr;
  QLabel* IDHaniCntL = nullptr;
  QDoubleSpinBox* IdHaniS1E = nullptr;
  QDoubleSpinBox* IdHaniE1E = nullptr;
  QDoubleSpinBox* IdHaniS2E = nullptr;
  QDoubleSpinBox* IdHaniE2E = nullptr;
  QCheckBox* chkIDHani2 = nullptr;
  QPushButton* btnIDHaniNew = nullptr;
  QPushButton* btnIDHaniAdd = nullptr;
  QPushButton* btnlIDHaniGClear = nullptr;
  QPushButton* btnlIDHaniEClear = nullptr;
  QToolButton* pnlIDHaniClose = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TColumnRangeHost& Host;
};
