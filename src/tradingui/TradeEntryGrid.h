#pragma once
// The trade report entry grid (sgDen): up to 50 rows of one line on a
// domestic account and two lines on a foreign one, the cells each trade code
// opens, the work done when an edited cell is left (through the rules of
// trading/TradeEntryRow.h), the settlement calculator of closing margin
// lines, the pick lists and the grid's keys.
//
// The page around it owns the account, the date and the store: it sets the
// account layout (SetAccount), hands in the look-ups and pick lists, and
// hears about edits, the total and the page's keys through the callbacks.

#include <QPoint>
#include <QPointer>
#include <functional>
#include <vector>

#include "controls/grid/KvGrid.h"
#include "trading/TradeEntryRow.h"

class QFrame;
class QKeyEvent;
class QLabel;
class TKvMaskEdit;

class TTradeEntryGrid : public TKvGrid {
  Q_OBJECT

 public:
  static constexpr int RowMax = 50;

  explicit TTradeEntryGrid(QWidget* parent = nullptr);

  // The layout of an account of use Yt with the currency name Tk: one line
  // (0) or two; the masks of the use. True when the lines per row changed
  // (the rows were cleared then).
  bool SetAccount(int yt, const QString& tk);
  bool Foreign() const { return Yt_ != 0; }
  int Yt() const { return Yt_; }

  // Empties every row: only the code cells are open.
  void ClearEntry();
  // Locks and names of every row after the rows were filled; cursor to row 1.
  void ApplyAllRows();
  // The locks of one row by its code.
  void ApplyRowLocks(int rowEx);

  TEntryRow ReadRow(int rowEx) const;
  void WriteRow(int rowEx, const TEntryRow& row);
  // Rows 1 .. the last row with anything typed.
  std::vector<TEntryRow> Rows() const;
  void ShowRows(const std::vector<TEntryRow>& rows);

  // The sum of the upper settlement cells and its label text.
  Currency SettleTotal() const;
  static QString TotalText(Currency total);

  // The rules' surroundings (names, name search, yen rounding mode).
  TEntryEnv Env;
  // The trade-kind master of the code drop-down ("Tr;Nam;Hnt").
  QPointer<TClientDataSet> TrList;
  // The quantity and recent-code pick lists, and their updates.
  std::function<QStringList()> QuantityPicks;
  std::function<void(const QString& quantity)> QuantityUsed;
  std::function<QStringList()> CodePicks;
  std::function<void(const QString& code, const QString& name)> CodeUsed;

  // A row changed (the page's DenUse and DenEdit go on).
  std::function<void()> OnEdited;
  // The total label's new text.
  std::function<void(const QString& text)> OnTotal;
  // The page's keys typed in the grid (F2, F3, F4, F5, F6, F7 and F12): the
  // page runs its command when the command is allowed. Without it the grid
  // runs the row commands itself.
  std::function<void(int key)> OnPageKey;
  // A refused cell's message (the page's status line).
  std::function<void(const QString& msg)> OnRefused;
  // The overflow box (tests replace it).
  std::function<void(const QString& text)> OnOverflow;

  // The name search's hits wait for the next drop-down of the code cell.
  bool CdFound = false;
  // The row the calculator panel is open for (0: closed).
  int CalcRow = 0;
  QFrame* pnlCalcSum = nullptr;
  TKvMaskEdit* MotoTaE = nullptr;
  QLabel* MotoTaL = nullptr;

  // The calculator: open or close it for the current row (B and E rows).
  void ToggleCalculator();
  // Leaving the calculator edit with the opening unit price.
  bool CalculatorDone(Currency openPrice);
  // The grid's keys (F2..F7, F9, F12, Enter); true when taken.
  bool EntryKey(int key, Qt::KeyboardModifiers mods);

  // The row commands at the current cell: copy the cell from the row above
  // and move on (F2; false on row 1), insert an empty row (F3), delete the
  // row (F4).
  bool CopyFromAbove();
  void InsertRowHere();
  void DeleteRowHere();

  // The cell of a column and line, and back.
  static TEntryCell CellAt(int col, bool lower);
  bool CellPos(TEntryCell cell, int rowEx, int& col, int& row) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectCellEx(int col, int rowEx, TColumnState state, TCheckMode mode, QVariant& value, bool& canSelect,
                    QString& errMsg, int& nextCol, int& nextRow);
  void CellEnter(int col, int rowEx, TColumnState state, TDataList& dataList);
  void BeforeDropDown(int col, QString& list);
  void UpdateTotal();
  void Edited();
  void RowsMoved();
  // An Enter right after a typed-full cell moved on by itself (nothing typed
  // in the new cell yet); remembers the cell a character was typed into.
  bool EnterAfterAutoMove(const QKeyEvent& key);
  void PlaceCalculator();
  void SetMasks();

  int Yt_ = -1;
  QString Tk_;
  QStringList Hits_;
  bool FilterOn_ = false;
  // The cell the last key typed a character into (-1: another key came since).
  QPoint TypedIn_{-1, -1};
};
