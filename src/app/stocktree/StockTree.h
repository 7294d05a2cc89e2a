#pragma once
// The stock tree's rebuild as plain functions of the stock master's rows and
// the tree settings: the market presets with their group filters and AND/OR
// rule, the display filter (all, with prices, without, dust bin), the
// abnormal-stock rule, the work group, the folders of the four orders with
// their captions, and the code lists that the jobs read (price read,
// screening, minute bars, the tree's own order and the index lists).
//
// The main window reads the master once into rows (ReadTreeRows, field
// handles resolved once), builds a TStockTree from them and hands it to the
// tree's model; nothing here needs a window.

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "datastore/masters/CodeLists.h"
#include "platform/Currency.h"

class TClientDataSet;

// One row of the stock master as the tree reads it.
struct TTreeRow {
  int RecNo = 0;  // 1-based position in the master's order of the tree
  QString Cd, Nam, Kn, Gs, Ns, Sj, Grp;
  bool Dust = false;
  Currency Ed, UzW, MinM;
  int Value = 0;       // field 3 of SHLEW
  uint64_t Items = 0;  // bit i: the row belongs to item i of the market check-list
};

// The check-list items (bits of TTreeRow::Items) of a row, from its kind,
// market, size class and index flags; none without a kind.
struct TItemFlags {
  QString Kn, Sj, Tpx;
  bool N225 = false, JPX4 = false, HSI = false, DJIA = false, NQ100 = false, SP500 = false;
};
uint64_t KnSjOpItemMask(const TItemFlags& flags);

// The master order of each tree order: "Kn;Gs;Cd", "Kn;Cd", "Kn;Gs;Cd",
// "Kn;Ns;Gs;Cd" (order 0 for any other).
QString TreeIndexFields(int order);

// Reads every row of Cds in the order of the tree order (which becomes its
// index); the current row is kept by its code.
std::vector<TTreeRow> ReadTreeRows(TClientDataSet& cds, int order);

// One market preset: its market selection, groups and AND/OR mode.
struct TTreePreset {
  uint64_t Items = 0;    // the check-list items of the selection
  bool Markets = false;  // the selection is not empty
  QString Groups;
  int AndOr = 0;
};
TTreePreset MakeTreePreset(const QString& sijos, const QString& groups, int andOr);
// The row is a non-dust member of a market of the preset.
bool InPresetMarket(const TTreeRow& row, const TTreePreset& preset);
// Whether the row belongs to the preset under its AND/OR mode: 0 market or
// any group; 1 market and any group; 2 market and every group; 3 any group;
// 4 (and any other) market. In modes 1 and 2 a preset without markets asks
// only the groups, and one without groups only the markets.
bool InTreePreset(const TTreeRow& row, const TTreePreset& preset);

inline constexpr int TreePresetCount = 10;

// What a rebuild needs of the settings and the window.
struct TTreeSettings {
  int Order = 0;   // 0..3
  int Preset = 0;  // the current preset 0..9
  std::array<TTreePreset, TreePresetCount> Presets{};
  int Dsp = 0;  // 0 all, 1 with a price, 2 without, 3 the dust bin
  bool ScrTaishaku = false;
  bool MinM = false;
  Currency MinMony = 100000;
  bool CodeDsp = true;
  bool GsDsp = true;
  // The active work group's codes (upper case) when WorkGroup is set.
  bool WorkGroup = false;
  QSet<QString> WorkGroupCodes;
  // The pages' current codes, whose stored names the rebuild refreshes.
  QString ThumbCd, ChartCd;
};
// The settings globals and the given preset and work group.
TTreeSettings TreeSettingsFromGlobals(int preset, const QStringList* workGroup);

// The display filter of a row (dust, price, minimum amount, margin lending)
// and whether the abnormal rule keeps it: a stock of group "z" is abnormal
// unless the current preset's groups hold "z".
bool TreeNotAbnormal(const TTreeRow& row, const TTreeSettings& s);
bool TreeShown(const TTreeRow& row, const TTreeSettings& s);

// A node: a stock (RecNo > 0) or a folder (RecNo -1).
struct TTreeNode {
  QString Caption;
  int RecNo = -1;
  int Parent = -1;  // node index; -1 at the root
  int Row = 0;      // position among its parent's children; -1 hidden by a column filter
  int Kids = -1;    // folders: index into TStockTree::Children
  bool IsStock() const { return RecNo > 0; }
};

// The result of a rebuild.
struct TStockTree {
  std::vector<TTreeRow> Rows;  // the master's rows, Rows[RecNo - 1]
  std::vector<TTreeNode> Nodes;
  std::vector<int> RootNodes;
  std::vector<std::vector<int>> Children;
  int Order = 0;
  int Count = 0;  // stocks in the tree

  TCdNams WebList;                                 // price read
  TCdNams ScrList;                                 // screening
  TCdNams TreeList;                                // the tree's stocks in node order
  TCdNams FunList;                                 // minute bars
  QStringList IdxCds, ExIdxCds, GrpIdxCds, FxCds;  // "code：name"
  QString FirstGrpIdxCd;
  // The names the master holds for the pages' current codes (empty when the
  // code was not met).
  QString ThumbNam, ChartNam;

  const TTreeRow* RowOf(const TTreeNode& node) const {
    return node.RecNo > 0 && node.RecNo <= int(Rows.size()) ? &Rows[size_t(node.RecNo - 1)] : nullptr;
  }
  // The first shown stock node of a code (exact), -1 when the tree has none.
  int FindStockNode(const QString& code) const;
};

// Builds the tree and its lists from Rows (in the master order of s.Order).
std::shared_ptr<const TStockTree> BuildStockTree(std::vector<TTreeRow> rows, const TTreeSettings& s);

// Captions: a folder of order 2 and a sub-folder of order 3; a top folder of
// order 3; a stock.
QString TreeFolderNam(int order, const QString& kn, const QString& gs, const QString& ns);
QString TreeTopFolderNam(const QString& kn, const QString& ns);
QString TreeStockCaption(const TTreeRow& row, const TTreeSettings& s);

// The expand state after a rebuild (Click false) or a click on the expand
// button: order 2 toggles TreeExpand on a click, order 3 steps ColumnNkExp
// (1 top folders open, 2 all open, else all closed and the step reset).
enum class TTreeExpandAct { None, CollapseAll, ExpandAll, TopFoldersOnly };
struct TTreeExpandStep {
  TTreeExpandAct Act = TTreeExpandAct::None;
  bool TreeExpand = true;
  int NkExp = 0;
};
TTreeExpandStep TreeExpandStep(int order, bool click, bool treeExpand, int nkExp, bool workGroup);
// Whether the start-up opens the tree with a click on the expand button: the
// industry tree kept closed while the chart stock is to be found in it, or
// the two-level industry tree not yet fully open.
bool StartupTreeOpenAsked(bool chartToTree, int order, bool treeExpand, int nkExp);
