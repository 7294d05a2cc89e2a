#pragma once
// One row of the trade report entry grid without the grid: its values, and
// what leaving one of its cells does (amounts, settlements, yen values, stock
// code look-ups and the checks before a report is stored).
//
// On a foreign account (use 1..4) a row has two lines: the upper line holds
// the unit price, amount, fee and settlement in the account's currency and
// the lower line the rate and the yen values. On a domestic account the
// upper line holds yen and the lower line is not used. The stored fields are
// named the other way round (the plain fields hold yen), see TradeRecord.h.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Currency.h"

// The cells of a row, by the grid's cell names.
enum class TEntryCell {
  Tr,     // trade-type code (column 1)
  TrNam,  // its name, read-only (2)
  Cd,     // stock code (3)
  CdNam,  // stock name, read-only (4); KsMsg on the lower line
  Su,     // quantity (5)
  Ks,     // exchange rate, lower line of column 5
  Ta,     // unit price (6)
  Mny,    // amount (7)
  Te,     // fee (8)
  Sum,    // settlement (9)
  TaYen,  // lower lines of 6..9 (foreign accounts)
  MnyYen,
  TeYen,
  SumYen,
  Txt,  // note (10)
  None,
};

// The grid column of a cell (1..10; 0 for None).
int EntryColumnOf(TEntryCell cell);
// The cell is on the lower line of a row.
bool IsLowerCell(TEntryCell cell);

struct TEntryRow {
  QString Tr, TrNam, Cd, CdNam;
  int Su = 0;
  Currency Ks, Ta, Mny, Te, Sum;
  Currency TaYen, MnyYen, TeYen, SumYen;
  QString Txt;
  int Dst = 0;

  // The row's code: the single character of Tr upper-cased, else QChar().
  QChar Code() const;
  bool operator==(const TEntryRow&) const = default;
};

enum class TLeaveMode { Input, Check };

// What leaving a cell needs of its surroundings.
struct TEntryEnv {
  bool Foreign = false;
  int KsHasu = 1;  // yen fraction rule of foreign lines
  // The trade-kind master's name of a code (empty when it has no row).
  std::function<QString(const QString& code)> TrName;
  // The stock's name cut to 10 characters, empty when unknown (the placeholder
  // code "0000" counts as unknown).
  std::function<QString(const QString& code)> CdName;
  // The stocks whose name contains Text, as "code：name" items.
  std::function<QStringList(const QString& text)> FindCd;
};

struct TLeaveResult {
  bool Accepted = true;
  QString Msg;                         // why it was refused
  TEntryCell Next = TEntryCell::None;  // where the cursor goes next (input mode)
  bool SettleChanged = false;          // the total label follows
  bool Overflow = false;               // an amount left its range: the row's numbers were reset
  QString OverflowText;                // the exception's text
  bool Beep = false;                   // a name search found nothing
  bool Picks = false;                  // a name search found several: Hits offered in the pick list
  QStringList Hits;
  bool QuantityUsed = false;  // the quantity goes to the top of the quantity list
  bool CdUsed = false;        // the code and its name go to the top of the recent codes
};

// Leaving Cell of Row after its new value was written into Row (input mode),
// or checking it before a store (check mode).
TLeaveResult LeaveCell(TEntryRow& row, TEntryCell cell, TLeaveMode mode, const TEntryEnv& env);

// The error text of an overflow in a row (the exception's text first).
QString EntryOverflowText(const QString& what);

// The settlement of a closing margin line from the opening unit price: B
// (a purchase closed by a sale) earns unit price - opening price, E the
// reverse; times the quantity, minus the fee.
Currency CloseSettleOf(QChar code, Currency openPrice, Currency unitPrice, int quantity, Currency fee);
// The note of a calculated closing line: the opening price in ",0.#### を決済".
QString CloseSettleNote(Currency openPrice);

// The most recent Value first in List, kept to at most Max entries.
void MoveToTop(QStringList& list, const QString& value, int max);
