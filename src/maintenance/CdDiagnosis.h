#pragma once
// The stock listing diagnosis without its window: why a stock is or is not
// shown in the stock list (in the master, not in the trash, and either of a
// market of the price-read market list or carrying a group), which path of
// the wizard's flow chart lights and in which colour, the texts of its
// labels, and the repair that adds the stock's market to the list.

#include <QString>

class TClientDataSet;

// The path the flow chart lights: none (no code), the master-not-found
// boxes, the listed path, the trash path, or the not-shown path.
enum class TCdPath { None, NotFound, Listed, InTrash, NotListed };

struct TCdDiagnosis {
  QString Code;
  bool Found = false;
  bool Trash = false;
  QString Nam, Sj, Kn, Grp;
  int ItemNo = -1;
  QString ItemCode, ItemCaption;
  bool ListedByMarket = false;
  bool ListedByGroup = false;
  // Listed by market while the tree's group bar filters by groups the stock
  // does not carry.
  bool HiddenByGroupFilter = false;

  TCdPath Path() const;
  bool Entered() const { return !Code.isEmpty(); }
  // "銘 柄 名 [ name ]" and "市場区分[ .. ]".
  QString NamText() const;
  QString SjText() const;
  // The group box's label: "グループ[labels]" and "リスト表示ＯＫ".
  QString GrpOkText() const;
  // The add-market button's caption.
  QString SjNgCaption() const;
  bool SjNgEnabled() const { return Entered() && !Trash && !(ListedByMarket && ListedByGroup); }
  bool MstNgEnabled() const { return Entered() && !Found; }
};

// Diagnoses Code against the master's code-name cursor (looked up ignoring
// case), the price-read market list and the tree's switched-on groups.
TCdDiagnosis DiagnoseCd(const QString& code, TClientDataSet* codeNames, const QString& marketList,
                        const QString& treeGroups);

// The market list with the item code added ("list,code"); the list itself
// when the code already occurs in it.
QString AddMarketToList(const QString& list, const QString& itemCode);
