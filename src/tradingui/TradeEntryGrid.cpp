/*
 * Runs the entry of trades in a grid where one logical row, counted by rowEx from 1, takes one
 * line for a yen account and two for a foreign one. Cells are found by name through kUpper and
 * kLower, and ReadRow() and WriteRow() turn a row into a TEntryRow and back. Leaving a cell goes
 * through SelectCellEx(): read the row, let LeaveCell() apply the rules, write it back, then renew
 * locks and total and queue the cursor's next move. Keys reach EntryKey() through an event filter
 * on the cell editor. SetAccount() fixes the layout, and CalcRow is 0 while the settlement
 * calculator is closed.
 */
#include "tradingui/TradeEntryGrid.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "components/Dialogs.h"
#include "components/numbers/NumberFormat.h"
#include "components/text/CommaText.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvInplaceEdit.h"
#include "datastore/chartshared/ValueFormats.h"
#include "platform/ClientDataSet.h"
#include "trading/TradeCodes.h"
#include "widgetbase/KeySending.h"

namespace {

// The colour of a locked cell, and of an open one.
const QColor kLockedColor(244, 244, 244);
const QColor kOpenColor = kClWindow;

// Ties a cell of the rules to its name in the grid. The position in the tables below is the column
// number.
struct TCellName {
  TEntryCell Cell;
  const char* Name;
};

// Upper line by column, then the lower line.
const TCellName kUpper[] = {{TEntryCell::None, ""},   {TEntryCell::Tr, "Tr"},       {TEntryCell::TrNam, "TrNam"},
                            {TEntryCell::Cd, "Cd"},   {TEntryCell::CdNam, "CdNam"}, {TEntryCell::Su, "Su"},
                            {TEntryCell::Ta, "Ta"},   {TEntryCell::Mny, "Mny"},     {TEntryCell::Te, "Te"},
                            {TEntryCell::Sum, "Sum"}, {TEntryCell::Txt, "Txt"}};
// "KsMsg" has a name but no cell, since it only holds the caption of the rate. Txt has no name
// here because the note is read and written through the upper line.
const TCellName kLower[] = {{TEntryCell::None, ""},       {TEntryCell::None, ""},       {TEntryCell::None, ""},
                            {TEntryCell::None, ""},       {TEntryCell::None, "KsMsg"},  {TEntryCell::Ks, "Ks"},
                            {TEntryCell::TaYen, "Ta_"},   {TEntryCell::MnyYen, "Mny_"}, {TEntryCell::TeYen, "Te_"},
                            {TEntryCell::SumYen, "Sum_"}, {TEntryCell::Txt, ""}};
// Both tables are indexed by column up to this count, so they must keep exactly this many entries.
constexpr int kColCount = 11;

// The upper table is searched first, so Txt gives "Txt" and None gives an empty name.
QString NameOf(TEntryCell cell) {
  for (const TCellName& c : kUpper)
    if (c.Cell == cell) return QLatin1String(c.Name);
  for (const TCellName& c : kLower)
    if (c.Cell == cell && c.Cell != TEntryCell::None) return QLatin1String(c.Name);
  return {};
}

// An empty or unreadable cell counts as 0, so the sums and tests below need no check of their own.
Currency CurrOf(const QVariant& v) {
  return VarAsTypeDef(v, TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
}

int IntOf(const QVariant& v) { return VarAsTypeDef(v, TVarType::Integer, QVariant(0)).toInt(); }

// The type of each value has to fit the data type the constructor gives its column: lower columns
// 7 to 9 are integers, while the yen unit price in column 6 keeps its decimals.
QVariant CellValue(const TEntryRow& r, TEntryCell cell) {
  switch (cell) {
    case TEntryCell::Tr:
      return r.Tr;
    case TEntryCell::TrNam:
      return r.TrNam;
    case TEntryCell::Cd:
      return r.Cd;
    case TEntryCell::CdNam:
      return r.CdNam;
    case TEntryCell::Su:
      return r.Su;
    case TEntryCell::Ks:
      return VarFromCurrency(r.Ks);
    case TEntryCell::Ta:
      return VarFromCurrency(r.Ta);
    case TEntryCell::Mny:
      return VarFromCurrency(r.Mny);
    case TEntryCell::Te:
      return VarFromCurrency(r.Te);
    case TEntryCell::Sum:
      return VarFromCurrency(r.Sum);
    case TEntryCell::TaYen:
      return VarFromCurrency(r.TaYen);
    // The lower yen amounts are whole-yen cells.
    case TEntryCell::MnyYen:
      return static_cast<int>(r.MnyYen.Trunc());
    case TEntryCell::TeYen:
      return static_cast<int>(r.TeYen.Trunc());
    case TEntryCell::SumYen:
      return static_cast<int>(r.SumYen.Trunc());
    case TEntryCell::Txt:
      return r.Txt;
    case TEntryCell::None:
      break;
  }
  return {};
}

}  // namespace

// Sets up columns, editors and handlers in the one-line layout. The grid's callbacks are bound to
// methods of this class, so the rules run without the owner connecting anything.
TTradeEntryGrid::TTradeEntryGrid(QWidget* parent) : TKvGrid(parent) {
  setObjectName(QStringLiteral("sgDen"));
  SetRowSplit(rsSingle);
  SetColCount(kColCount);
  SetFixedCols(1);
  SetFixedRows(1);
  SetRowCount(1 + RowMax);
  SetDefaultRowHeight(22);
  // A hidden number kept with each row; ReadRow() and WriteRow() carry it along with the visible
  // cells.
  SetColuMem({TMem{QStringLiteral("Dst"), dtInteger}});
  const int widths[kColCount] = {24, 34, 70, 64, 140, 84, 84, 104, 84, 104, 170};
  const char* titles[kColCount] = {"",       "取引区分",   "",           "銘　柄　名", "",        "数量(株)",
                                   "単　価", "金額(約定)", "手数(税込)", "口座精算額", "摘　　要"};
  for (int c = 0; c < kColCount; ++c) {
    TColumn& col = Columns(c);
    col.SetWidth(widths[c]);
    col.SetFxTitle(QString::fromUtf8(titles[c]));
    col.SetRaCellName(QLatin1String(kUpper[c].Name));
    col.SetRbCellName(QLatin1String(kLower[c].Name));
  }
  Columns(2).SetFxColCollect(ccLeft);
  Columns(4).SetFxColCollect(ccLeft);
  Columns(0).SetRowCollect(rcCollect);
  // The code: one character from the trade-kind master's list.
  Columns(1).SetRaMaxLength(1);
  // The list itself is supplied in CellEnter(), when the cell is entered and TrList is set.
  Columns(1).SetRaEditStyle(esDataList);
  Columns(1).SetRaDropDownWidth(250);
  Columns(1).SetRaAlignment(taCenter);
  // Names are looked up from the codes and never typed.
  for (int c : {2, 4}) {
    Columns(c).SetRaEditStyle(esReadOnly);
    Columns(c).SetRbEditStyle(esReadOnly);
  }
  Columns(3).SetRaEditStyle(esPickList);
  Columns(3).SetRaDropDownRows(30);
  // Spans the code, name and quantity columns: 64 + 140 + 84 + 2 = 290.
  Columns(3).SetRaDropDownWidth(widths[3] + widths[4] + widths[5] + 2);
  Columns(3).SetRaMaxLength(7);
  Columns(3).SetRaImeMode(imClose);
  Columns(5).SetRaDataType(dtInteger);
  Columns(5).SetRaDispMask(QStringLiteral(",#"));
  Columns(5).SetRaEditMask(QStringLiteral("#"));
  Columns(5).SetRaEditStyle(esPickList);
  Columns(5).SetRaMaxLength(9);
  Columns(5).SetRbDataType(dtCurrency);
  for (int c = 6; c <= 9; ++c) Columns(c).SetRaDataType(dtCurrency);
  Columns(6).SetRbDataType(dtCurrency);
  for (int c = 7; c <= 9; ++c) Columns(c).SetRbDataType(dtInteger);
  Columns(10).SetRaImeMode(imHira);
  Columns(10).SetRaMaxLength(100);

  OnSelectCellEx = [this](QObject*, int col, int rowEx, TColumnState state, const QString&, TCheckMode mode,
                          QVariant& value, bool& canSelect, QString& errMsg, int& nextCol, int& nextRow) {
    SelectCellEx(col, rowEx, state, mode, value, canSelect, errMsg, nextCol, nextRow);
  };
  OnCellEnter = [this](QObject*, int col, int rowEx, TColumnState state, const QString&, QString&, TDataList& list,
                       TImeMode&) { CellEnter(col, rowEx, state, list); };
  OnBeforeDropDown = [this](QObject*, int col, int, const QString&, QString& list) { BeforeDropDown(col, list); };
  // Only the settlement cell of the upper line has a button that does something.
  OnButtonClick = [this](QObject*, int col, int, TColumnState state, const QString&, const QRect&) {
    if (col == 9 && state == csRowA) ToggleCalculator();
  };

  // The settlement calculator of closing margin lines.
  pnlCalcSum = new QFrame(viewport());
  pnlCalcSum->setObjectName(QStringLiteral("pnlCalcSum"));
  pnlCalcSum->setFrameShape(QFrame::Box);
  pnlCalcSum->setAutoFillBackground(true);
  auto* box = new QHBoxLayout(pnlCalcSum);
  box->setContentsMargins(2, 2, 2, 2);
  MotoTaE = new TKvMaskEdit(pnlCalcSum);
  MotoTaE->setObjectName(QStringLiteral("MotoTaE"));
  MotoTaE->SetDataType(dtCurrency);
  MotoTaE->SetEditMask_(QStringLiteral("#.####"));
  MotoTaE->setFixedWidth(90);
  MotoTaL = new QLabel(pnlCalcSum);
  MotoTaL->setObjectName(QStringLiteral("MotoTaL"));
  box->addWidget(MotoTaE);
  box->addWidget(MotoTaL);
  pnlCalcSum->hide();
  // Lets eventFilter() see mouse clicks, which end the memory of the cell last typed in.
  viewport()->installEventFilter(this);
  // The field can be left only when the price was accepted and the row filled.
  MotoTaE->OnValidate = [this](TKvMaskEdit& e, bool& canNext, QString&) {
    canNext = CalculatorDone(CurrOf(e.Value()));
  };
  // Escape closes the calculator without touching the row. The key is set to 0 so that it is not
  // handled a second time.
  MotoTaE->OnKeyDown = [this](TKvMaskEdit&, int& key, Qt::KeyboardModifiers) {
    if (key == VK_ESCAPE) {
      pnlCalcSum->hide();
      CalcRow = 0;
      setFocus();
      key = 0;
    }
  };

  // Must follow the creation of the calculator, because the first call clears the entry and that
  // hides the panel.
  SetAccount(0, QString());
}

// A column outside the grid gives None, as do columns that hold no entry.
TEntryCell TTradeEntryGrid::CellAt(int col, bool lower) {
  if (col < 0 || col >= kColCount) return TEntryCell::None;
  return lower ? kLower[col].Cell : kUpper[col].Cell;
}

// The way back from a cell to its place. Use col and row only when the result is true.
bool TTradeEntryGrid::CellPos(TEntryCell cell, int rowEx, int& col, int& row) const {
  return FindCellName(NameOf(cell), rowEx, col, row);
}

// ---- layout -------------------------------------------------------------------------------

void TTradeEntryGrid::SetMasks() {
  // Picks the format of amounts by account: 0 for yen, 1 for foreign. Unit prices use format 1 in
  // both, and the yen amounts of the lower line use 0.
  const int kind = Yt_ == 0 ? 0 : 1;
  Columns(6).SetRaDispMask(GetPLFormat(1));
  Columns(6).SetRaEditMask(GetPLFormat2(1));
  for (int c : {7, 8}) {
    Columns(c).SetRaDispMask(GetPLFormat(kind));
    Columns(c).SetRaEditMask(GetPLFormat2(kind));
  }
  Columns(9).SetRaEditMask(GetPLFormat2(kind));
  Columns(9).SetRaDispMask(kind == 0 ? QStringLiteral("+,#;-,#; ") : QStringLiteral("+,0.00#;-,0.00#; "));
  Columns(5).SetRbDispMask(GetPLFormat(kind));
  Columns(5).SetRbEditMask(GetPLFormat2(kind));
  Columns(6).SetRbDispMask(GetPLFormat(1));
  Columns(6).SetRbEditMask(QStringLiteral("#.####"));
  for (int c : {7, 8}) {
    Columns(c).SetRbDispMask(GetPLFormat(0));
    Columns(c).SetRbEditMask(QStringLiteral("#"));
  }
  Columns(9).SetRbDispMask(QStringLiteral("+,#;-,#; "));
  Columns(9).SetRbEditMask(QStringLiteral("#"));
}

// Switching between yen and foreign changes the layout and clears all entries; true tells the
// caller so. Going from account kind 1 to 2 keeps the entries and returns false, and so does the
// very first call, although it clears.
bool TTradeEntryGrid::SetAccount(int yt, const QString& tk) {
  // Both flags describe the account before the change, so they are read before Yt_ is overwritten.
  // A negative Yt_ means that no account was set yet.
  const bool wasForeign = Yt_ > 0;
  const bool first = Yt_ < 0;
  Yt_ = std::max(0, yt);
  Tk_ = tk;
  // The rules in LeaveCell() get Env, so it has to follow each change of account.
  Env.Foreign = Yt_ != 0;
  SetMasks();
  const bool changed = first || wasForeign != Foreign();
  if (changed) {
    SetRowSplit(Foreign() ? rsDouble : rsSingle);
    // One title line plus one or two lines for each entry.
    SetRowCount(1 + RowMax * (Foreign() ? 2 : 1));
    Columns(10).SetRowCollect(Foreign() ? rcCollect : rcNone);
    ClearEntry();
  } else {
    // The layout stays, but the masks may differ, so a repaint is enough.
    viewport()->update();
  }
  return changed && !first;
}

// ---- rows ---------------------------------------------------------------------------------

TEntryRow TTradeEntryGrid::ReadRow(int rowEx) const {
  TEntryRow r;
  auto v = [&](const char* name) { return GetCellByName(QLatin1String(name), rowEx); };
  r.Tr = v("Tr").toString();
  r.TrNam = v("TrNam").toString();
  r.Cd = v("Cd").toString();
  r.CdNam = v("CdNam").toString();
  r.Su = IntOf(v("Su"));
  r.Ta = CurrOf(v("Ta"));
  r.Mny = CurrOf(v("Mny"));
  r.Te = CurrOf(v("Te"));
  r.Sum = CurrOf(v("Sum"));
  r.Txt = v("Txt").toString();
  r.Dst = IntOf(GetMemByName(QStringLiteral("Dst"), rowEx));
  // A yen account has no lower line, so rate and yen amounts stay 0 in the result.
  if (Foreign()) {
    r.Ks = CurrOf(v("Ks"));
    r.TaYen = CurrOf(v("Ta_"));
    r.MnyYen = CurrOf(v("Mny_"));
    r.TeYen = CurrOf(v("Te_"));
    r.SumYen = CurrOf(v("Sum_"));
  }
  return r;
}

// Overwrites the whole row, names and hidden number included. To change single fields, start from
// ReadRow(), or the others are lost.
void TTradeEntryGrid::WriteRow(int rowEx, const TEntryRow& row) {
  for (const TCellName& c : kUpper)
    if (c.Cell != TEntryCell::None) SetCellByName(QLatin1String(c.Name), rowEx, CellValue(row, c.Cell));
  if (Foreign())
    for (const TCellName& c : kLower)
      if (c.Cell != TEntryCell::None && c.Cell != TEntryCell::Txt)
        SetCellByName(QLatin1String(c.Name), rowEx, CellValue(row, c.Cell));
  SetMemByName(QStringLiteral("Dst"), rowEx, row.Dst);
}

// Drops empty rows at the end but keeps those in between: with rows 1 and 3 filled the result has
// three entries, the second empty. A row with nothing but a stock code or a unit price does not
// count as filled.
std::vector<TEntryRow> TTradeEntryGrid::Rows() const {
  std::vector<TEntryRow> rows;
  int last = 0;
  for (int i = 1; i <= RowMax; ++i) {
    rows.push_back(ReadRow(i));
    const TEntryRow& r = rows.back();
    if (!r.Tr.isEmpty() || r.Su != 0 || r.Sum != Currency(0) || r.SumYen != Currency(0) || !r.Txt.isEmpty()) last = i;
  }
  rows.resize(static_cast<size_t>(last));
  return rows;
}

// Rows beyond RowMax are ignored. Names and locks are not taken from the given rows but worked out
// again by ApplyAllRows().
void TTradeEntryGrid::ShowRows(const std::vector<TEntryRow>& rows) {
  ClearEntry();
  for (size_t i = 0; i < rows.size() && i < size_t(RowMax); ++i) WriteRow(static_cast<int>(i) + 1, rows[i]);
  ApplyAllRows();
}

// Locks depend on the trade kind, so they are set again once the cells are empty. The owner hears
// of the new total but gets no edit notice.
void TTradeEntryGrid::ClearEntry() {
  ClearCells();
  ClearMems();
  pnlCalcSum->hide();
  CalcRow = 0;
  CdFound = false;
  for (int r = 1; r <= RowMax; ++r) ApplyRowLocks(r);
  UpdateTotal();
}

// Looks up both names afresh from the codes, leaving them blank where the code is empty or no
// lookup is set, then puts the cursor on the first entry.
void TTradeEntryGrid::ApplyAllRows() {
  for (int r = 1; r <= RowMax; ++r) {
    TEntryRow row = ReadRow(r);
    const QChar code = row.Code();
    row.TrNam = IsTradeCode(code) && Env.TrName ? Env.TrName(QString(code)) : QString();
    row.CdNam = row.Cd.isEmpty() || !Env.CdName ? QString() : Env.CdName(row.Cd);
    SetCellByName(QStringLiteral("TrNam"), r, row.TrNam);
    SetCellByName(QStringLiteral("CdNam"), r, row.CdNam);
    ApplyRowLocks(r);
  }
  UpdateTotal();
  SetCurrentCell(1, FixedRows());
  UpdateEditor();
}

// Derives locks and colours from the trade kind in the row's cell, so it must run after that cell
// has been written.
void TTradeEntryGrid::ApplyRowLocks(int rowEx) {
  const QChar code = TradeCodeOf(GetCellByName(QStringLiteral("Tr"), rowEx).toString());
  const TTradeLocks l = TradeLocksOf(code);
  // By column: the trade kind in column 1 is always open, the two name columns are always locked,
  // and the rest follow the kind.
  const bool upper[kColCount] = {true,        false,    true,  l.Stock,  true,  l.Quantity,
                                 l.UnitPrice, l.Amount, l.Fee, l.Settle, l.Note};
  for (int c = 1; c < kColCount; ++c) {
    SetCellFlagA(c, rowEx, upper[c]);
    SetCellColorA(c, rowEx, upper[c] && c != 1 ? kLockedColor : kOpenColor);
  }
  if (!Foreign()) return;
  // A rate can be typed only for a valid trade kind whose fee is open too.
  const bool rateOpen = !l.Fee && IsTradeCode(code);
  for (int c = 1; c < kColCount; ++c) {
    // Lower columns 1 to 4 take no entry, column 5 is the rate, and the rest share the lock of the
    // cell above them.
    bool locked = c <= 4 || upper[c];
    if (c == 5) locked = !rateOpen;
    SetCellFlagB(c, rowEx, locked);
    SetCellColorB(c, rowEx, locked ? kLockedColor : kOpenColor);
  }
  SetCellB(4, rowEx, !l.Fee ? QStringLiteral("為替レート") : QString());
}

// Adds the upper settlement amounts, so a foreign account is totalled in its own currency and not
// in yen.
Currency TTradeEntryGrid::SettleTotal() const {
  Currency total;
  for (int r = 1; r <= RowMax; ++r) total += CurrOf(GetCellByName(QStringLiteral("Sum"), r));
  return total;
}

// 1500 gives "+1,500 ", and zero gives blanks only.
QString TTradeEntryGrid::TotalText(Currency total) { return FormatCurr(QStringLiteral("+,# ;-,# ;  "), total); }

void TTradeEntryGrid::UpdateTotal() {
  if (OnTotal) OnTotal(TotalText(SettleTotal()));
}

void TTradeEntryGrid::Edited() {
  if (OnEdited) OnEdited();
}

// ---- leaving a cell -------------------------------------------------------------------------

void TTradeEntryGrid::SelectCellEx(int col, int rowEx, TColumnState state, TCheckMode mode, QVariant& value,
                                   bool& canSelect, QString& errMsg, int& /*nextCol*/, int& /*nextRow*/) {
  // A hit list belongs to the code just left; without this an older one could be offered for
  // another cell.
  CdFound = false;
  const TEntryCell cell = CellAt(col, state == csRowB);
  TEntryRow row = ReadRow(rowEx);
  // The rules change this copy of the row in place, and nothing reaches the grid before
  // WriteRow().
  const TLeaveResult r = LeaveCell(row, cell, mode == chInput ? TLeaveMode::Input : TLeaveMode::Check, Env);
  WriteRow(rowEx, row);
  // The grid gets the value as the rules left it, which can differ from what was typed.
  if (cell != TEntryCell::None) value = CellValue(row, cell);
  ApplyRowLocks(rowEx);
  if (r.Picks) {
    // Kept for BeforeDropDown(), which offers the matches instead of the usual codes.
    Hits_ = r.Hits;
    CdFound = true;
  }
  if (r.Beep) ControlBeep();
  if (r.QuantityUsed && QuantityUsed) QuantityUsed(QString::number(row.Su));
  if (r.CdUsed && CodeUsed) CodeUsed(row.Cd, row.CdNam);
  if (r.SettleChanged || r.Overflow) UpdateTotal();
  if (mode == chInput) Edited();
  canSelect = r.Accepted;
  errMsg = r.Msg;
  // A refused cell keeps the cursor: its editor shows what the rules left
  // in it (an unknown stock code is cleared).
  if (mode == chInput && !r.Accepted && !r.Picks && InplaceEditor() && Col() == col && RowToRowEx(Row()) == rowEx)
    InplaceEditor()->SetMaskedText(GetEditText(Col(), Row()));
  if (r.Overflow) {
    if (OnOverflow)
      OnOverflow(r.OverflowText);
    else
      ShowMsg(r.OverflowText, mtError, {mbOK});
    int c = 0, rr = 0;
    if (CellPos(TEntryCell::Su, rowEx, c, rr)) {
      // Queued because the grid is still in the middle of leaving a cell; a direct move would be
      // overtaken by it.
      QMetaObject::invokeMethod(
          this,
          [this, c, rr] {
            SetCurrentCell(c, rr);
            UpdateEditor();
          },
          Qt::QueuedConnection);
      // Skips the usual move to the next cell, which would take the cursor away from the quantity
      // again.
      return;
    }
  } else if (!r.Accepted && !r.Msg.isEmpty() && mode == chInput && OnRefused) {
    OnRefused(r.Msg);
  }
  // The cursor goes on to the next cell once the move that left this one is
  // done (a redirect through NextCol would be walked on from).
  int c = 0, rr = 0;
  if (mode == chInput && r.Accepted && r.Next != TEntryCell::None && CellPos(r.Next, rowEx, c, rr))
    QMetaObject::invokeMethod(
        this,
        [this, c, rr] {
          // The grid may have reached the cell by itself; setting it again would only disturb its
          // editor.
          if (Col() == c && Row() == rr) return;
          SetCurrentCell(c, rr);
          UpdateEditor();
        },
        Qt::QueuedConnection);
}

// ---- entering a cell, drop-downs ------------------------------------------------------------

void TTradeEntryGrid::CellEnter(int col, int rowEx, TColumnState state, TDataList& list) {
  // The editor may not exist earlier, so the filter is put on at the first chance, and only once.
  if (!FilterOn_ && InplaceEditor()) {
    InplaceEditor()->installEventFilter(this);
    FilterOn_ = true;
  }
  // Moving to another cell gives the calculator up, unless the focus is in its own field.
  if (pnlCalcSum->isVisible() && !MotoTaE->hasFocus()) {
    pnlCalcSum->hide();
    CalcRow = 0;
  }
  // A cell entered by a move has its text selected, so typing replaces it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Text the user has begun to change is left alone, or the next key would wipe it.
        if (TKvInplaceEdit* e = InplaceEditor(); e && e->hasFocus() && !e->isModified()) e->selectAll();
      },
      Qt::QueuedConnection);
  const QChar code = TradeCodeOf(GetCellByName(QStringLiteral("Tr"), rowEx).toString());
  // The style belongs to the whole column while the button is wanted for kinds B and E only, so it
  // is chosen anew at each entry.
  Columns(9).SetRaEditStyle(col == 9 && state == csRowA && CodeIn(code, "BE") ? esEllipsis : esSimple);
  if (col == 1 && state == csRowA && TrList) {
    list.DataSet = TrList;
    list.KeyField = QStringLiteral("Tr");
    list.ListField = QStringLiteral("Tr;Nam;Hnt");
  }
}

// Matches found for a typed code are offered once; the next opening shows the usual codes again.
void TTradeEntryGrid::BeforeDropDown(int col, QString& list) {
  if (col == 3) {
    list = JoinCommaText(CdFound ? Hits_ : (CodePicks ? CodePicks() : QStringList()));
    CdFound = false;
  } else if (col == 5 && IsRowA(Row())) {
    // Only the upper line holds the quantity; the same column below is the exchange rate.
    list = JoinCommaText(QuantityPicks ? QuantityPicks() : QStringList());
  }
}

// ---- the calculator ---------------------------------------------------------------------------

void TTradeEntryGrid::PlaceCalculator() {
  int c = 0, r = 0;
  if (!CellPos(TEntryCell::Sum, CalcRow, c, r)) return;
  const QRect cell = CellRect(c, r);
  pnlCalcSum->adjustSize();
  const int w = pnlCalcSum->sizeHint().width();
  // The panel ends 17 pixels before the cell's right edge: with the edge at 700 and a width of 200
  // it starts at 483. It is never lower than the cell.
  pnlCalcSum->setGeometry(cell.right() - 17 - w, cell.top(), w,
                          std::max(cell.height(), pnlCalcSum->sizeHint().height()));
}

// Opens the calculator for the current row, or closes it when it is showing. Kinds other than B
// and E are ignored.
void TTradeEntryGrid::ToggleCalculator() {
  const int rowEx = GetCurRowEx();
  const QChar code = ReadRow(rowEx).Code();
  if (!CodeIn(code, "BE")) return;
  if (pnlCalcSum->isVisible()) {
    pnlCalcSum->hide();
    CalcRow = 0;
    return;
  }
  CalcRow = rowEx;
  // Suggests the unit price of the row above; the first row has none and starts with 0.
  MotoTaE->SetValue(VarFromCurrency(rowEx > 1 ? ReadRow(rowEx - 1).Ta : Currency()));
  MotoTaL->setText(QStringLiteral("←%1単価を入力")
                       .arg(code == QLatin1Char('B') ? QStringLiteral("信用買い") : QStringLiteral("信用売り")));
  PlaceCalculator();
  pnlCalcSum->show();
  pnlCalcSum->raise();
  MotoTaE->setFocus();
}

// Works out the settlement from the opening price and the row's own price, quantity and fee, then
// adds a note. False leaves the row as it was and the calculator open.
bool TTradeEntryGrid::CalculatorDone(Currency openPrice) {
  if (CalcRow < 1 || openPrice <= Currency(0)) return false;
  const int rowEx = CalcRow;
  TEntryRow row = ReadRow(rowEx);
  // A failed calculation is treated like a refused price; only the copy of the row was involved so
  // far.
  try {
    row.Sum = CloseSettleOf(row.Code(), openPrice, row.Ta, row.Su, row.Te);
  } catch (const std::exception&) {
    return false;
  }
  row.Txt = CloseSettleNote(openPrice);
  WriteRow(rowEx, row);
  // Cleared before the panel goes, so another validation set off by hiding it ends at the first
  // check.
  CalcRow = 0;
  pnlCalcSum->hide();
  Edited();
  UpdateTotal();
  int c = 0, r = 0;
  if (CellPos(TEntryCell::Txt, rowEx, c, r)) {
    SetCurrentCell(c, r);
    UpdateEditor();
  }
  setFocus();
  return true;
}

// ---- keys ------------------------------------------------------------------------------------

bool TTradeEntryGrid::CopyFromAbove() {
  // The first row has nothing above it to copy.
  if (GetCurRowEx() <= 1) return false;
  CopyUpperCell();
  Edited();
  return true;
}

void TTradeEntryGrid::InsertRowHere() {
  InsertRowEx(GetCurRowEx());
  RowsMoved();
}

void TTradeEntryGrid::DeleteRowHere() {
  DeleteRowEx(GetCurRowEx());
  RowsMoved();
}

// An insert brings a new current row and a delete a new last one. Both get their locks again,
// whichever of the two it was.
void TTradeEntryGrid::RowsMoved() {
  ApplyRowLocks(GetCurRowEx());
  ApplyRowLocks(RowMax);
  UpdateTotal();
  Edited();
}

// True means the key is used up and must not reach the editor.
bool TTradeEntryGrid::EntryKey(int key, Qt::KeyboardModifiers mods) {
  const int rowEx = GetCurRowEx();
  const bool lower = !IsRowA(Row());
  const TEntryCell cell = CellAt(Col(), lower);
  switch (key) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
      // The owner's handler comes first; without one the grid copies, inserts or deletes by
      // itself.
      if (OnPageKey)
        OnPageKey(key);
      else if (key == Qt::Key_F2)
        CopyFromAbove();
      else if (key == Qt::Key_F3)
        InsertRowHere();
      else
        DeleteRowHere();
      return true;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F12:
      // Used up even when no handler is set.
      if (OnPageKey) OnPageKey(key);
      return true;
    case Qt::Key_F9: {
      TKvInplaceEdit* ed = InplaceEditor();
      if (cell == TEntryCell::Sum) {
        ToggleCalculator();
        return true;
      }
      QVariant copy;
      if (cell == TEntryCell::Ta && rowEx >= 2) copy = VarFromCurrency(ReadRow(rowEx - 1).Ta);
      // Takes the nearest fee above zero further up: with 500 in row 1 and 0 in row 2, row 3 gets
      // 500.
      if (cell == TEntryCell::Te)
        for (int r = rowEx - 1; r >= 1 && !copy.isValid(); --r)
          if (ReadRow(r).Te > Currency(0)) copy = VarFromCurrency(ReadRow(r).Te);
      if (!copy.isValid() || !ed) return true;
      ed->SetMaskedText(CurrToStr(copy.value<Currency>()));
      // Marks the copied text as typed, since setting it in code does not count as a change by the
      // user.
      ed->setModified(true);
      MoveNext(1);
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      TKvInplaceEdit* ed = InplaceEditor();
      // Enter copies from above only when pressed alone in an untouched cell with no list open;
      // otherwise it keeps its normal meaning.
      if (mods != Qt::NoModifier || !ed || ed->isModified() || IsDroppedDown() || rowEx <= 1) return false;
      const TEntryRow row = ReadRow(rowEx);
      // Only an empty cell is filled this way; a value already there is merely confirmed.
      const bool copy = (cell == TEntryCell::Cd && row.Cd.isEmpty()) || (cell == TEntryCell::Su && row.Su == 0) ||
                        (cell == TEntryCell::Ta && row.Ta == Currency(0)) ||
                        (cell == TEntryCell::Mny && row.Mny == Currency(0)) ||
                        (cell == TEntryCell::Te && row.Te == Currency(0)) ||
                        (cell == TEntryCell::TaYen && row.TaYen == Currency(0)) ||
                        (cell == TEntryCell::MnyYen && row.MnyYen == Currency(0)) ||
                        (cell == TEntryCell::TeYen && row.TeYen == Currency(0));
      if (!copy || Cell(Col(), Row()).Lock) return false;
      return CopyFromAbove();
    }
    default:
      return false;
  }
}

// Tells whether the grid moved on by itself after the last typed character. If the last digit went
// into column 6 and the cursor now stands in 7, the Enter that follows is swallowed. The memory is
// cleared with each key, so a second Enter works normally.
bool TTradeEntryGrid::EnterAfterAutoMove(const QKeyEvent& key) {
  const QPoint typedIn = TypedIn_;
  TypedIn_ = QPoint(-1, -1);
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  if (!enter) {
    // The filter sees the key before the editor does, so this is still the cell being typed in.
    if (!key.text().isEmpty() && key.text().at(0).isPrint()) TypedIn_ = QPoint(Col(), Row());
    return false;
  }
  const TKvInplaceEdit* ed = InplaceEditor();
  return typedIn.x() >= 0 && typedIn != QPoint(Col(), Row()) && ed && !ed->isModified() && !IsDroppedDown();
}

bool TTradeEntryGrid::eventFilter(QObject* watched, QEvent* event) {
  // A move made with the mouse must not be taken for an automatic one.
  if (watched == viewport() && event->type() == QEvent::MouseButtonPress) TypedIn_ = QPoint(-1, -1);
  if (event->type() == QEvent::KeyPress && watched == InplaceEditor()) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Drops other modifiers such as the keypad's, so Enter on the number pad counts as pressed
    // alone.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (EntryKey(k->key(), mods)) {
      TypedIn_ = QPoint(-1, -1);
      return true;
    }
    // A cell typed full (its length, or a price's decimals) has moved on by
    // itself: the Enter that confirms it is taken, so the next value typed
    // lands in the cell after it and not one further.
    if (EnterAfterAutoMove(*k) && mods == Qt::NoModifier) return true;
  }
  return TKvGrid::eventFilter(watched, event);
}
