#pragma once
// The fixed lists of kinds, markets, industries and theme groups, the 42
// items of the market check-list, the group-index codes and the sort states
// of the stock tree's list columns.
//
// Each fixed list is a list of "key=name" rows owned by the master data
// module (TLibDmF) and looked up by key, ignoring case; the first row with
// the key wins. Everything here runs on the main thread.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "datastore/masters/CdFields.h"

class TClientDataSet;
// The rows of the fixed lists, from which the data module fills its lists.
QStringList KnListRows();        // kinds of instrument (13)
QStringList SijoListRows();      // markets (19)
QStringList GyoshListRows();     // industries (37)
QStringList GyoshGrpListRows();  // theme headings and groups (85)

// The name of Key in a list of "key=name" rows; empty when no row has it.
QString ListValue(const QStringList& list, const QString& key);

// The lists of the data module (the built-in rows while there is none;
// LstSu is empty then). The data module owns them.
const QStringList& GetKnList();
const QStringList& GetGyoshList();
const QStringList& GetGyoshGrpList();
const QStringList& GetSijoList();
const QStringList& GetLstSuList();

// Names of a market, an industry, a size class.
// The kind name for an empty Sj or a kind that has no market of its own
// (ETFs, indices, foreign stocks, exchange rates ...); else the market name.
QString GetSijoNam(const QString& sj, const QString& kn);
// The industry name, or GetSijoNam when the industry has none, cut to its
// first MaxLen characters.
void GetGyoshNam(const QString& gyosh, const QString& sj, const QString& kn, QString& name, int maxLen);
// "大型株", "中型株", "小型株" for "1", "2", "3"; empty for 0 or no number.
QString GetTpxNam(const QString& tpx);

// One item of the market check-list: a caption and up to four codes. An item
// without Kn is a heading or a blank separator.
struct TKnSjOpItem {
  const char* Caption;
  const char* Kn;                  // kind required
  const char* Sj;                  // market required
  const char* IdxCd;               // index-membership code
  std::optional<TCdField> FldNam;  // the stock-master flag field of that index
};
inline constexpr int KnSjOpCount = 42;
extern const std::array<TKnSjOpItem, KnSjOpCount> KnSjOpItems;

// A market selection is a text of item codes each preceded by a comma
// (",NK,JX,A4"); the code of an item is its IdxCd, else its Sj, else its Kn.
QString GetKnSjOpCaption(int index);  // empty outside 0..41
QString GetKnSjOpKn(int index);
// The item's code; Kind 2 IdxCd, 1 Sj, 0 Kn, -1 for no code or a bad index.
QString GetKnSjOpCode(int index, int& kind);
// The first item from From on whose IdxCd, Sj or Kn occurs in Codes; -1.
int FindKnSjOpItem(const QString& codes, int from);
// The FldNam of the first item with exactly this IdxCd; empty for none.
QString GetKnSjOpByCode(const QString& idxCd);
// The item of the current row of Cds (index membership first, then the US
// depositary receipts, the market, the kind); -1 and an empty Code when Cds
// is missing or closed.
int GetCdSijoItem(const TClientDataSet* cds, QString& code);
// Whether the current row of Cds belongs to item Index (Codes empty) or to
// any item of the selection Codes. ExcludeDust leaves out rows in the
// recycle bin. The control row (no kind) belongs to none.
bool IsCdInKnSjOp(const TClientDataSet& cds, int index, const QString& codes, bool excludeDust);
// Group-index codes: "_" and one character of the 79-character group
// alphabet (groups 1..79).
extern const QString GrpChars79;
QString GrpIndexToCode(int index);  // empty outside 1..79
int GrpCodeToIndex(const QString& code);

// Sort states of the 12 list columns of the stock tree (0 none, 1
// ascending, 2 descending), and the tree's own sort mode (the up/down-break
// mode; the main window keeps it).
inline constexpr int ColumnSortCount = 12;
extern std::array<int, ColumnSortCount> ColumnSorts;
extern int TreeSortMode;
void ClearColumnSort();
bool IsColumnSort();
bool IsMultiColumnSort();
