/*
 * Checks how a flat list of master rows becomes the stock tree and the code lists handed out
 * beside it. Short row specs are expanded into tree rows, settings with presets are laid over
 * them, and BuildStockTree turns both into nodes and lists that are compared by code or by
 * indented caption. Most cases share one fixture master and one settings baseline, so an expected
 * list changes meaning when either is edited. The remaining cases cover the expand steps, the
 * startup question, the work groups and reading rows from a client data set.
 */
#include "app/stocktree/StockTree.h"

#include <gtest/gtest.h>

#include "app/stocktree/StockTreeModel.h"
#include "app/stocktree/WorkGroups.h"
#include "datastore/masters/CdLayout.h"
#include "platform/ClientDataSet.h"

namespace {

// Filled by position, so the field order is part of every table below. A field left out takes its
// default, while "" overrides it: {"A", "A0", "P3"} keeps sector 3700, but a fund or an index must
// pass "" for the market and sector or it would count as a Prime stock.
struct TRowSpec {
  const char* Cd;
  const char* Kn = "A0";
  const char* Sj = "P1";
  const char* Gs = "3700";
  const char* Ns = "";
  const char* Grp = "";
  bool Dust = false;
  int Ed = 1000;
  int UzW = 0;
  int MinM = 0;
};

// The name is always 名 plus the code, so an expected caption can be written straight from the
// code.
TTreeRow MakeRow(const TRowSpec& s, int recNo) {
  TTreeRow r;
  r.RecNo = recNo;
  r.Cd = QString::fromUtf8(s.Cd);
  r.Nam = QStringLiteral("名") + r.Cd;
  r.Kn = s.Kn;
  r.Sj = s.Sj;
  r.Gs = s.Gs;
  r.Ns = s.Ns;
  r.Grp = QString::fromUtf8(s.Grp);
  r.Dust = s.Dust;
  r.Ed = s.Ed;
  r.UzW = s.UzW;
  r.MinM = s.MinM;
  TItemFlags f;
  f.Kn = r.Kn;
  f.Sj = r.Sj;
  // The mask is taken from kind and market only, so both must be filled before this call. No index
  // flag is set here; membership such as ",NK" is therefore tested on rows that come from
  // ReadTreeRows.
  r.Items = KnSjOpItemMask(f);
  return r;
}

std::vector<TTreeRow> MakeRows(std::initializer_list<TRowSpec> specs) {
  std::vector<TTreeRow> rows;
  // The size is read before the row is pushed, so record numbers start at 1 and follow the order
  // of the specs.
  for (const TRowSpec& s : specs) rows.push_back(MakeRow(s, int(rows.size()) + 1));
  return rows;
}

QStringList Codes(const TCdNams& list) {
  QStringList out;
  for (const TCdNam& c : list) out << c.Code;
  return out;
}

// Walks the nodes depth first and indents two blanks per level, so one flat string list shows both
// order and nesting. Kids is an index into Children, and a negative value marks a leaf.
QStringList TreeCaptions(const TStockTree& t, const std::vector<int>& nodes, int depth = 0) {
  QStringList out;
  for (int n : nodes) {
    const TTreeNode& node = t.Nodes[size_t(n)];
    out << QString(depth * 2, u' ') + node.Caption;
    if (node.Kids >= 0) out << TreeCaptions(t, t.Children[size_t(node.Kids)], depth + 1);
  }
  return out;
}

TEST(StockTree, PresetTruthTable) {
  // P1 is the Prime market item; groups "1" and "2".
  const TTreeRow prime = MakeRow({"A", "A0", "P1"}, 1);
  const TTreeRow prime1 = MakeRow({"B", "A0", "P1", "", "", "1"}, 2);
  // Each character of Grp is a group of its own: "12" means groups 1 and 2, not a group twelve.
  const TTreeRow prime12 = MakeRow({"C", "A0", "P1", "", "", "12"}, 3);
  const TTreeRow growth1 = MakeRow({"D", "A0", "P3", "", "", "1"}, 4);
  const TTreeRow growth = MakeRow({"E", "A0", "P3"}, 5);
  const TTreeRow primeDust = MakeRow({"F", "A0", "P1", "", "", "", true}, 6);
  struct Case {
    const char* name;
    const char* sijos;
    const char* groups;
    int mode;
    std::array<bool, 6> want;  // prime, prime1, prime12, growth1, growth, primeDust
  };
  // In mode 0 a row enters by market or by group, so growth1 (P3, group 1) passes ",P1" with "1"
  // while growth, without a group, does not. The dust row has the ticked market too and is still
  // refused in every case. The last case also puts blanks around ",P3", which must not stop the
  // match.
  const Case cases[] = {
      {"or: market or group", ",P1", "1", 0, {true, true, true, true, false, false}},
      {"or without markets: exactly the group", "", "1", 0, {false, true, true, true, false, false}},
      {"or without groups: the market, dust never", ",P1", "", 0, {true, true, true, false, false, false}},
      {"and: market and group", ",P1", "1", 1, {false, true, true, false, false, false}},
      {"and without groups: the market", ",P1", "", 1, {true, true, true, false, false, false}},
      {"and without markets: the group", "", "1", 1, {false, true, true, true, false, false}},
      {"and-all: every group", ",P1", "12", 2, {false, false, true, false, false, false}},
      {"and-all without markets", "", "12", 2, {false, false, true, false, false, false}},
      {"and-all without groups", ",P1", "", 2, {true, true, true, false, false, false}},
      {"group first", ",P1", "1", 3, {false, true, true, true, false, false}},
      {"group first without groups", ",P1", "", 3, {false, false, false, false, false, false}},
      {"market first", ",P1", "1", 4, {true, true, true, false, false, false}},
      {"market first without markets lists nothing", "", "1", 4, {false, false, false, false, false, false}},
      {"an unknown mode is market first", " ,P3 ", "1", 9, {false, false, false, true, true, false}},
  };
  for (const Case& c : cases) {
    const TTreePreset p = MakeTreePreset(c.sijos, c.groups, c.mode);
    // This order must stay the order of the want columns, since the two are matched by index
    // alone.
    const TTreeRow* rows[] = {&prime, &prime1, &prime12, &growth1, &growth, &primeDust};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(InTreePreset(*rows[i], p), c.want[i]) << c.name << " row " << i;
  }
}

// A fixture master: a plain stock, one without a price, a dust stock, an
// abnormal one, a minute-bar one, a margin-lending one, a group-only one
// outside the markets, index, exchange and group-index rows.
std::vector<TTreeRow> FixtureRows() {
  // The rows differ in few fields so that a wrong list points at one rule. 1001 and 1005 separate
  // the minimum amount (50000 against 200000), 1006 alone has a UzW, and 1009 is dust, without a
  // price and outside P1 at once. 0000 has no kind and belongs in none of the expected lists.
  // Adding a row here means going through the expected lists of several tests.
  return MakeRows({
      {"0000", "", "", "", "", "", false, 0},
      {"1001", "A0", "P1", "3700", "", "", false, 1000, 0, 50000},
      {"1002", "A0", "P1", "3700", "", "", false, 0},
      {"1003", "A0", "P1", "3700", "", "", true, 1000},
      {"1004", "A0", "P1", "3700", "", "z", false, 1000},
      {"1005", "A0", "P1", "3700", "", "F", false, 1000, 0, 200000},
      {"1006", "A0", "P1", "3700", "", "", false, 1000, 5},
      {"1007", "A0", "P3", "3700", "", "1", false, 1000},
      {"1008", "A0", "P3", "3700", "", "zZ", false, 1000},
      {"1009", "A0", "P3", "3700", "", "", true, 0},
      {"998407", "A4", "", "", "", "", false, 0},
      {"SPX", "E4", "", "", "", "", false, 10},
      {"DAX", "E4", "", "", "", "", false, 0},
      {"USDJPY", "KW", "", "", "", "", false, 150},
      {"_1", "A4", "", "", "", "", false, 0},
      {"_2", "A4", "", "", "", "", false, 0},
  });
}

TTreeSettings FixtureSettings() {
  TTreeSettings s;
  // Preset 0 decides the web list even when another preset is the current one, so cases that
  // switch to preset 2 leave this one alone.
  s.Presets[0] = MakeTreePreset(",P1", "", 0);
  s.Presets[1] = MakeTreePreset(",P1", "", 0);
  s.Presets[2] = MakeTreePreset(",P1,P3", "1", 0);
  s.Preset = 0;
  return s;
}

// Each case changes one aspect of the baseline and states all four lists, because they react
// differently: the display mode, the margin filter and the work group move the tree, while the web
// and fund lists stay as they are.
TEST(StockTree, DisplayFilterAndLists) {
  struct Case {
    const char* name;
    std::function<void(TTreeSettings&)> set;
    QStringList tree, web, scr, fun;
  };
  // 1007 is in P3, which preset 0 does not read; it gets in through its named group 1. 1003 is
  // left out as dust and 1004 as abnormal.
  const QStringList allWeb = {"1001", "1002", "1005", "1006", "1007"};
  const QStringList funs = {"1005"};
  const Case cases[] = {
      {"all: no dust, no abnormal",
       [](TTreeSettings&) {},
       {"1001", "1002", "1005", "1006"},
       allWeb,
       {"1001", "1002", "1005", "1006"},
       funs},
      {"with prices",
       [](TTreeSettings& s) { s.Dsp = 1; },
       {"1001", "1005", "1006"},
       allWeb,
       {"1001", "1005", "1006"},
       funs},
      {"with prices and the minimum amount",
       [](TTreeSettings& s) {
         s.Dsp = 1;
         s.MinM = true;
         // The limit is an upper one: 1001 with 50000 stays and 1005 with 200000 goes. 1006 goes
         // as well, since an amount of 0 does not count as a small one.
         s.MinMony = 100000;
       },
       {"1001"},
       allWeb,
       {"1001"},
       funs},
      {"without prices: no abnormal rule in the tree",
       [](TTreeSettings& s) { s.Dsp = 2; },
       {"1002"},
       allWeb,
       {"1002"},
       funs},
      {"dust bin lists every dust stock, screening empty",
       [](TTreeSettings& s) {
         s.Dsp = 3;
         s.Preset = 2;
       },
       {"1003", "1009"},
       allWeb,
       {},
       funs},
      {"margin lending only", [](TTreeSettings& s) { s.ScrTaishaku = true; }, {"1006"}, allWeb, {"1006"}, funs},
      {"a preset with z in its groups keeps abnormal stocks",
       [](TTreeSettings& s) {
         // Naming z lifts the abnormal rule for the stocks the lists already read, so 1004 appears
         // in the tree, web and screening lists. 1008 is in P3 and comes in through the group z,
         // but only into the tree. 1007 leaves the tree because group 1 is not named in this
         // preset.
         s.Presets[2] = MakeTreePreset(",P1", "z", 0);
         s.Preset = 2;
       },
       {"1001", "1002", "1004", "1005", "1006", "1008"},
       {"1001", "1002", "1004", "1005", "1006", "1007"},
       {"1001", "1002", "1004", "1005", "1006"},
       funs},
      {"a group preset adds the group stock",
       [](TTreeSettings& s) { s.Preset = 2; },
       {"1001", "1002", "1005", "1006", "1007"},
       allWeb,
       {"1001", "1002", "1005", "1006"},
       funs},
      {"work group narrows the tree only",
       [](TTreeSettings& s) {
         s.WorkGroup = true;
         // The tree keeps the master's order, not the order of these codes. 1003 is listed on
         // purpose: being in a work group does not bring a dust stock past the display filter.
         s.WorkGroupCodes = {"1002", "1006", "1003"};
       },
       {"1002", "1006"},
       allWeb,
       {"1001", "1002", "1005", "1006"},
       funs},
      {"work group in the dust bin: every dust stock",
       [](TTreeSettings& s) {
         s.Dsp = 3;
         // WorkGroupCodes stays empty here, which would empty the tree in another display mode.
         // The dust bin ignores the work group, and the preset too: 1009 is in P3 while the
         // current preset reads P1.
         s.WorkGroup = true;
       },
       {"1003", "1009"},
       allWeb,
       {},
       funs},
  };
  for (const Case& c : cases) {
    // A fresh baseline for each case, otherwise the change made by one case would carry over into
    // the next.
    TTreeSettings s = FixtureSettings();
    c.set(s);
    auto tree = BuildStockTree(FixtureRows(), s);
    EXPECT_EQ(Codes(tree->TreeList), c.tree) << c.name;
    EXPECT_EQ(tree->Count, c.tree.size()) << c.name;
    EXPECT_EQ(Codes(tree->WebList), c.web) << c.name;
    EXPECT_EQ(Codes(tree->ScrList), c.scr) << c.name;
    EXPECT_EQ(Codes(tree->FunList), c.fun) << c.name;
  }
  auto tree = BuildStockTree(FixtureRows(), FixtureSettings());
  // None of these rows is in a ticked market, so the index lists do not depend on the preset. An
  // exchange row needs a price, which is why DAX with 0 is missing beside SPX, whereas 998407 is
  // listed with a price of 0. A4 codes beginning with an underscore go to the group indexes
  // instead.
  EXPECT_EQ(tree->IdxCds, QStringList({"998407：名998407"}));
  EXPECT_EQ(tree->ExIdxCds, QStringList({"SPX：名SPX"}));
  EXPECT_EQ(tree->FxCds, QStringList({"USDJPY：名USDJPY"}));
  EXPECT_EQ(tree->GrpIdxCds, QStringList({"_1：名_1", "_2：名_2"}));
  EXPECT_EQ(tree->FirstGrpIdxCd, "_1");
}

TEST(StockTree, WebListFromGroupsOrPresetZeroMarkets) {
  TTreeSettings s = FixtureSettings();
  s.Presets[0] = MakeTreePreset("", "", 0);  // no markets: only named groups read
  auto tree = BuildStockTree(FixtureRows(), s);
  // 1005 comes in through F and 1007 through 1. 1004 (z) and 1008 (zZ) show that neither letter
  // case of z counts as a named group.
  EXPECT_EQ(Codes(tree->WebList), QStringList({"1005", "1007"}));
  EXPECT_TRUE(tree->TreeList.empty());  // the current preset 0 lists nothing
}

// Preset 0 reads only P1, so the P3 rows A and B depend on their groups: "Z" opens nothing, the 2
// in "Z2" does. C shows the reverse side: the rule that drops a stock for a small z leaves a
// capital Z alone.
TEST(StockTree, OnlyNamedGroupsOtherThanTheAbnormalOnesRead) {
  TTreeSettings s = FixtureSettings();
  auto tree = BuildStockTree(MakeRows({{"A", "A0", "P3", "", "", "Z"},    // capital Z: no named group
                                       {"B", "A0", "P3", "", "", "Z2"},   // group 2 as well
                                       {"C", "A0", "P1", "", "", "Z"}}),  // a read market
                             s);
  EXPECT_EQ(Codes(tree->WebList), QStringList({"B", "C"}));
  EXPECT_EQ(Codes(tree->TreeList), QStringList({"C"}));  // "Z" is not the abnormal group
}

TEST(StockTree, TheModelShowsShortenedFundNames) {
  TTreeRow fund = MakeRow({"1475", "A2", "", "", ""}, 1);
  fund.Nam = QStringLiteral("iシェアーズ･コア TOPIX ETF");
  TTreeSettings s;
  s.Presets[0] = MakeTreePreset(",A2", "", 0);
  // Without this the caption could carry a sector prefix and the comparison would no longer be
  // about the name alone.
  s.GsDsp = false;
  TStockTreeModel model;
  model.SetTree(BuildStockTree({fund}, s));
  ASSERT_EQ(model.rowCount(), 1);
  const QModelIndex i = model.index(0, 0);
  EXPECT_EQ(model.data(i).toString(), QStringLiteral("1475：iシ･コア TOPIX ETF"));
  EXPECT_EQ(model.RowAt(i)->Cd, "1475");
  EXPECT_FALSE(model.parent(i).isValid());
  EXPECT_FALSE(model.hasChildren(i));
}

TEST(StockTree, ListsHandedOutAreValues) {
  auto first = BuildStockTree(FixtureRows(), FixtureSettings());
  // Copied before the second build, which uses a preset 0 without markets. The copy must still
  // hold the five codes, and the last check makes sure the second build really gave a different
  // list.
  const TCdNams held = first->WebList;
  TTreeSettings s = FixtureSettings();
  s.Presets[0] = MakeTreePreset("", "", 0);
  auto second = BuildStockTree(FixtureRows(), s);
  EXPECT_EQ(Codes(held), QStringList({"1001", "1002", "1005", "1006", "1007"}));
  EXPECT_NE(Codes(second->WebList), Codes(held));
}

TEST(StockTree, FolderOrdersAndCaptions) {
  const auto rows = [] {
    return MakeRows({
        {"7203", "A0", "P1", "3700", "G1"},
        {"7267", "A0", "P1", "3700", "G1"},
        {"9432", "A0", "P1", "5250", "G2"},
        {"8306", "A0", "P1", "7050", "H1"},
        {"1570", "A2", "", "", ""},
        {"BTC", "VJ", "", "", ""},
        {"ETH", "VJ", "", "", ""},
        {"BTCUSD", "VU", "", "", ""},
    });
  };
  TTreeSettings s;
  // Markets and kinds share one list: P1 is a market, while A2, VJ and VU are matched against the
  // kind.
  s.Presets[0] = MakeTreePreset(",P1,A2,VJ,VU", "", 0);
  s.Order = 3;
  s.CodeDsp = true;
  // Order 3 nests two levels and ignores the sector: 9432 has sector 5250, yet it shares the top
  // folder with 7203 because G1 and G2 begin with the same letter, and the whole Ns picks the
  // folder below. Rows without an Ns are placed by kind, in top folders with doubled brackets, and
  // VJ and VU share one of these.
  auto t3 = BuildStockTree(rows(), s);
  EXPECT_EQ(TreeCaptions(*t3, t3->RootNodes),
            QStringList({"＜医療医薬・バイオ＞",  // the first letter of Ns
                         "  バイオ・医薬品関連", "    7203：名7203", "    7267：名7267", "  医療・ヘルスケア・介護",
                         "    9432：名9432", "＜建設・不動産＞", "  建設・土木", "    8306：名8306", "<<上場投信>>",
                         "  上場投信", "    1570：名1570", "<<暗号資産>>", "  暗号資産 円", "    BTC：名BTC",
                         "    ETH：名ETH", "  暗号資産 ＄", "    BTCUSD：名BTCUSD"}))
      << TreeCaptions(*t3, t3->RootNodes).join('\n').toStdString();

  s.Order = 2;
  s.CodeDsp = false;
  auto t2 = BuildStockTree(rows(), s);
  const QStringList c2 = TreeCaptions(*t2, t2->RootNodes);
  // One level only: the sectors 3700, 5250 and 7050 give three folders, and the kinds A2, VJ and
  // VU one each.
  EXPECT_EQ(t2->RootNodes.size(), 6u) << c2.join('\n').toStdString();
  EXPECT_EQ(c2.mid(0, 3), QStringList({"輸送用機器", "  名7203", "  名7267"}));

  // Flat orders: the sector prefix with and without codes, no folders.
  s.Order = 0;
  s.GsDsp = true;
  s.CodeDsp = true;
  auto t0 = BuildStockTree(rows(), s);
  EXPECT_TRUE(t0->Children.empty());
  EXPECT_EQ(t0->Nodes[0].Caption, "(輸送) 7203：名7203");
  s.CodeDsp = false;
  // The caption is worked out from the row and the settings passed in, so the switches can be
  // changed here without building the tree again.
  EXPECT_EQ(TreeStockCaption(t0->Rows[0], s), "(輸送) 名7203");
  s.GsDsp = false;
  EXPECT_EQ(TreeStockCaption(t0->Rows[0], s), "名7203");
  s.CodeDsp = true;
  EXPECT_EQ(TreeStockCaption(t0->Rows[0], s), "7203：名7203");
}

// Order 2 uses only the open flag and order 3 only the step, and each leaves the other's value
// untouched. A click in order 3 moves the step 0, 1, 2 and back to 0; a rebuild applies the stored
// step without moving it.
TEST(StockTree, ExpandSteps) {
  using A = TTreeExpandAct;
  struct Case {
    const char* name;
    int order;
    bool click, expand;
    int nk;
    bool wg;
    A act;
    bool expandAfter;
    int nkAfter;
  };
  // A work group opens everything at step 0 but returns step 0, so the stored state is not changed
  // by it; step 1 is kept even then. A stored 7 is outside 0 to 2 and becomes 0, with the tree
  // closed.
  const Case cases[] = {
      {"flat orders ignore it", 0, true, true, 1, false, A::None, true, 1},
      {"order 2 click toggles", 2, true, true, 0, false, A::CollapseAll, false, 0},
      {"order 2 rebuild applies", 2, false, true, 0, false, A::ExpandAll, true, 0},
      {"order 3 click to top folders", 3, true, true, 0, false, A::TopFoldersOnly, true, 1},
      {"order 3 click to all", 3, true, true, 1, false, A::ExpandAll, true, 2},
      {"order 3 click wraps to closed", 3, true, true, 2, false, A::CollapseAll, true, 0},
      {"order 3 bad stored step resets", 3, false, true, 7, false, A::CollapseAll, true, 0},
      {"order 3 rebuild with work group opens all", 3, false, true, 0, true, A::ExpandAll, true, 0},
      {"order 3 rebuild keeps step 1", 3, false, true, 1, true, A::TopFoldersOnly, true, 1},
  };
  for (const Case& c : cases) {
    const TTreeExpandStep st = TreeExpandStep(c.order, c.click, c.expand, c.nk, c.wg);
    EXPECT_EQ(st.Act, c.act) << c.name;
    EXPECT_EQ(st.TreeExpand, c.expandAfter) << c.name;
    EXPECT_EQ(st.NkExp, c.nkAfter) << c.name;
  }
}

// Order 2 asks only when the tree is closed and the chart link is on. Order 3 asks at steps 0 and
// 1 even without the link, and not at step 2, where all is open. The flat orders do not ask.
TEST(StockTree, StartupTreeOpenAsked) {
  const struct {
    const char* Name;
    bool ChartToTree;
    int Order;
    bool TreeExpand;
    int NkExp;
    bool Asked;
  } cases[] = {
      {"ClosedIndustryTreeWithChartLink", true, 2, false, 0, true},
      {"ClosedIndustryTreeWithoutChartLink", false, 2, false, 0, false},
      {"OpenIndustryTree", true, 2, true, 0, false},
      {"TwoLevelTreeClosed", false, 3, true, 0, true},
      {"TwoLevelTreeTopFoldersOpen", false, 3, true, 1, true},
      {"TwoLevelTreeAllOpen", true, 3, false, 2, false},
      {"MarketOrderNever", true, 1, false, 0, false},
      {"CodeOrderNever", true, 0, false, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartupTreeOpenAsked(c.ChartToTree, c.Order, c.TreeExpand, c.NkExp), c.Asked) << c.Name;
}

TEST(StockTree, WorkGroups) {
  TWorkGroups wg;
  EXPECT_EQ(wg.LabelText(), "[WG：無]");
  EXPECT_EQ(wg.LabelColor(), QColor(0, 0, 128));
  // An empty list is refused and uses up no number, so the first real group below still becomes 1.
  EXPECT_FALSE(wg.Add({}));
  EXPECT_EQ(wg.No(), 0);
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(wg.Add({{QString::number(i), "n", 0}}));
  EXPECT_EQ(wg.No(), 10);
  // All ten places are taken, so an eleventh group replaces the tenth and the current number stays
  // at 10. Group 1 is untouched, as its caption with one stock shows further down.
  ASSERT_TRUE(wg.Add({{"X", "n", 0}, {"Y", "n", 0}}));
  EXPECT_EQ(wg.No(), 10);
  EXPECT_EQ(*wg.Group(10), QStringList({"X", "Y"}));
  EXPECT_EQ(wg.LabelText(), "[WG10：2]");
  EXPECT_EQ(wg.LabelColor(), QColor(Qt::red));
  EXPECT_EQ(wg.ActionCaption(1, "ＷＧ１を表示(&1)"), "ＷＧ１を表示 <1：銘柄> (&1)");
  // Numbers outside 1 to 10 give a count of 0 instead of failing.
  EXPECT_EQ(wg.CodeCount(0), 0);
  EXPECT_EQ(wg.CodeCount(11), 0);
  wg.SetNo(0);
  wg.ClearAll();
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(wg.CodeCount(i), 0);
  // A never-registered group narrows the tree to nothing.
  TTreeSettings s = FixtureSettings();
  s.WorkGroup = true;
  EXPECT_TRUE(BuildStockTree(FixtureRows(), s)->Nodes.empty());
}

// The rows are added out of order so that the index has to do the work: by kind and code they come
// out as 1111, 9999, AAPL.
TEST(StockTree, ReadsTheMasterInTheOrdersIndex) {
  TClientDataSet cds;
  cds.FieldDefs() = CdFieldDefs();
  cds.CreateDataSet();
  const auto add = [&](const char* cd, const char* kn, const char* sj, const char* flags) {
    cds.Append();
    cds.FieldByName("Cd")->SetAsString(cd);
    cds.FieldByName("Kn")->SetAsString(kn);
    cds.FieldByName("Sj")->SetAsString(sj);
    // The value is the last of the four comma fields, hence the 345 expected below.
    cds.FieldByName("SHLEW")->SetAsString("0,1,2,345");
    // Skipping empty parts matters for a stock without flags, which would otherwise ask for a
    // field with an empty name.
    for (const QString& f : QString(flags).split(' ', Qt::SkipEmptyParts)) cds.FieldByName(f)->SetAsString("1");
    cds.Post();
  };
  add("9999", "A0", "P1", "N225");
  add("1111", "A0", "P3", "");
  add("AAPL", "B0", "NQ", "NQ100 SP500");
  // Parks the cursor on a known record, so the check after the read proves that ReadTreeRows puts
  // it back.
  cds.Locate("Cd", "1111");
  const auto rows = ReadTreeRows(cds, 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(cds.IndexFieldNames(), "Kn;Cd");
  EXPECT_EQ(cds.FieldByName("Cd")->AsString(), "1111");
  EXPECT_EQ(rows[0].Cd, "1111");
  // Record numbers follow the index order, not the order of adding: 9999 was added first and is
  // number 2.
  EXPECT_EQ(rows[1].RecNo, 2);
  EXPECT_EQ(rows[1].Value, 345);
  const TTreeRow& nk = rows[1];
  // With the N225 flag the stock is found under ",NK" as well as under its own market, so one row
  // can answer to several entries of a preset.
  EXPECT_TRUE(InTreePreset(nk, MakeTreePreset(",NK", "", 4)));
  EXPECT_TRUE(InTreePreset(nk, MakeTreePreset(",P1", "", 4)));
  EXPECT_FALSE(InTreePreset(rows[0], MakeTreePreset(",NK,JX", "", 4)));
  EXPECT_TRUE(InTreePreset(rows[2], MakeTreePreset(",S5", "", 4)));
  EXPECT_FALSE(InTreePreset(rows[2], MakeTreePreset(",NY", "", 4)));
}

}  // namespace
