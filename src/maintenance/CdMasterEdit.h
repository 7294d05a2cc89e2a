#pragma once
// The stock-code master editor's logic without its window: the input row's
// cells and how they read back, the checks and edits of its buttons, the
// filter of the grid by a market item with its count and entry guide, which
// columns a kind shows, the search by name and the code stepping of the
// search box, and the web check of a code.
//
// The editor works on a clone cursor of the master, so everything here takes
// that dataset; main thread only.

#include <QString>
#include <QStringList>
#include <array>

#include "datastore/masters/CdFields.h"

class TClientDataSet;
struct TGetKB;

// The editor's actions, numbered as its action words.
enum TCdAction { caClear = 0, caAdd = 1, caChange = 2, caDelete = 3, caCancel = 6 };
// "クリア", "新規追加", "修正", "削除", "ゴミ箱行き", "再登録", "キャンセル", "検索"
// for 0..7; empty otherwise.
QString CdActionWord(int action);

// One flag of the master as the input row and the grid edit it.
struct TCdFlagRule {
  TCdField Field;
  const char* Title;     // the input row's column title
  const char* GridTitle; // the master grid's column title
  char MaxValue;         // the highest allowed value ('1', or '3' for Tpx)
  const char* Kind;      // the kind whose input row shows it; "" for every kind
  QStringList InputPicks;
  QStringList GridPicks;
};
inline constexpr int CdFlagCount = 9;
// In the input row's order: N225, JPX4, Tpx, DJIA, NQ100, SP500, HSI, Rate,
// Dust.
const std::array<TCdFlagRule, CdFlagCount>& CdFlagRules();

// The input row's values, codes rather than display texts.
struct TCdInput {
  QString Kn, Sj, Gs, Ns, Cd, Nam;
  std::array<QString, CdFlagCount> Flags;  // in CdFlagRules order
};

// A code list's pick-list entries "value (code)", leaving out the headings
// (values beginning with "＜") and, with SkipSizeClasses, the rows X1..X3.
QStringList CodeListPicks(const QStringList& listRows, bool skipSizeClasses);
// The code of a code-list cell: the text before "(" (trimmed) or the whole
// text, looked up as a value of the list; empty when no row has it.
QString ReadCodeListCell(const QString& text, const QStringList& listRows);
// A flag cell's value: its first character when that is "0" .. MaxValue,
// else "0".
QString ReadFlagCell(const QString& text, char maxValue);

// Why action 1 (add) or 2 (change) of Input cannot be carried out, checked in
// this order: the code's file-name check (adding), the code used by another
// row (adding; changing when it is not the selected row's code), blank kind,
// blank code, blank name. Empty when it can. SelectedCd is the selected
// row's code.
QString CdInputFault(int action, const TCdInput& input, const QString& selectedCd, TClientDataSet& cds);

// Carries out action 1 or 2 on Cds: adding appends a row; changing edits the
// row of the entered code, and answers caCancel when there is none. The row
// gets the kind, market, industries, the code in its stored form, the name
// and the nine flags. Answers the action carried out.
int ApplyCdInput(TClientDataSet& cds, int action, const TCdInput& input);
// Deletes the row of Code; caDelete, or caCancel when there is none.
int DeleteCdRow(TClientDataSet& cds, const QString& code);
// The group number (1..79) an index code names when the kind is A4 and the
// code holds "_"; 0 otherwise.
int CdInputGroup(const TCdInput& input);

// ---- the grid's filter by a market item

struct TCdRange {
  int Class = -1;   // 2 index flag, 1 market, 0 kind only, -1 none
  QString Kn;       // the item's kind
  QString Sj;       // class 1
  QString Field;    // class 2: the flag field
  QString Value;    // class 2: the flag's value ("1", "2" or "3")
  QString Index;    // the dataset order
};
// The range of market item Item (KnSjOpItems), sorted by industry first when
// ByGs.
TCdRange CdItemRange(int item, bool byGs);
// Orders and filters Cds to Range (class -1 leaves both as they are).
void SetCdRange(TClientDataSet& cds, const TCdRange& range);
// Drops the filter, keeping the order.
void DropCdRange(TClientDataSet& cds);
// " ＜caption＞ n 銘柄　(ごみ箱 d)　" for the rows in Cds's range.
QString CdRangeHint(TClientDataSet& cds, int item);
// The entry guide of Kind (the item's flag field tells the A0 items apart),
// lines joined by CR-LF, the closing hint on [新規追加] included.
QString CdEntryGuide(const QString& kind, const QString& itemField);

// Whether the master grid shows the column of Field for Kind and Item.
bool CdGridShows(TCdField field, const QString& kind, int item);
// Whether the input row shows the column of Field for Kind (the Ns and flag
// columns; the others always show).
bool CdInputShows(TCdField field, const QString& kind);

// The theme list as the side list shows it: headings (one-character codes)
// as they are, groups indented by a full-width blank.
QStringList ThemeListDisplay(const QStringList& listRows);

// ---- the search box

// Whether Text holds single-byte characters only (a code rather than a name).
bool IsCodeText(const QString& text);
// "name <code>" of every row of the master under Cds (not only its range)
// whose name contains Part; the cursor of Cds stays.
QStringList FindCdByName(TClientDataSet& cds, const QString& part);
// The code between "<" and ">" of a search entry; empty when there is none.
QString CodeOfSearchEntry(const QString& entry);
// The name part of a search entry (before " <").
QString NameOfSearchEntry(const QString& entry);
// The code next to Text when Text is a positive whole number: Text + Delta
// with at least four digits; false otherwise (and for a result below 0).
bool StepCdNumber(const QString& text, int delta, QString& next);

// The quote site's master data of Code, without writing the master; false
// when the site does not know it or no price-file module exists. When the
// site could not be reached at all, Unreached (when given) gets why.
bool WebCheckCd(const QString& code, TGetKB& answer, QString* unreached = nullptr);
