/*
 * Turns the stock master's rows into a folder tree and, in the same pass, into the code lists kept
 * beside it. ReadTreeRows sorts the data set and copies its records; BuildStockTree then tests
 * each row against the display filter, the presets and the work group, and passes the kept ones to
 * TTreeBuilder, which opens a folder when the sort keys change. The rows must therefore be read
 * with the same order that the settings carry. Stock nodes point back to their rows by a 1-based
 * RecNo, so the rows must stay in the order they were read.
 */
#include "app/stocktree/StockTree.h"

#include <QHash>

#include "components/GrpCodes.h"
#include "components/text/CdNamText.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

// The size test comes first so that an empty code never reaches at(0). "_1" passes, "_12" does
// not.
bool IsGrpIdxCode(const QString& cd) { return cd.size() == 2 && cd.at(0) == u'_'; }

QString ItemText(const char* s) { return QString::fromUtf8(s); }

}  // namespace

namespace {

// The check-list items as texts, made once: the mask is asked per row.
struct TItemTexts {
  QString Kn, Sj, Idx;
};
const std::array<TItemTexts, KnSjOpCount>& ItemTexts() {
  static const std::array<TItemTexts, KnSjOpCount> texts = [] {
    std::array<TItemTexts, KnSjOpCount> t;
    for (int i = 0; i < KnSjOpCount; ++i)
      t[size_t(i)] = {ItemText(KnSjOpItems[size_t(i)].Kn), ItemText(KnSjOpItems[size_t(i)].Sj),
                      ItemText(KnSjOpItems[size_t(i)].IdxCd)};
    return t;
  }();
  return texts;
}

}  // namespace

uint64_t KnSjOpItemMask(const TItemFlags& f) {
  if (f.Kn.isEmpty()) return 0;
  uint64_t mask = 0;
  const auto& items = ItemTexts();
  for (int i = 0; i < KnSjOpCount; ++i) {
    const TItemTexts& item = items[size_t(i)];
    // An item without a kind matches no row, while an item with an empty Sj accepts every market.
    if (item.Kn.isEmpty() || f.Kn != item.Kn) continue;
    if (!item.Sj.isEmpty() && f.Sj != item.Sj) continue;
    const QString& idx = item.Idx;
    // Items whose index code is empty or not listed below need only kind and market to match. The
    // X codes compare their last character, so "X2" takes rows whose Tpx is "2".
    bool in = true;
    if (idx == u"X1" || idx == u"X2" || idx == u"X3")
      in = f.Tpx == idx.right(1);
    else if (idx == u"NK")
      in = f.N225;
    else if (idx == u"JX")
      in = f.JPX4;
    else if (idx == u"HS")
      in = f.HSI;
    else if (idx == u"D3")
      in = f.DJIA;
    else if (idx == u"Q1")
      in = f.NQ100;
    else if (idx == u"S5")
      in = f.SP500;
    // The one is widened before the shift because an int is too narrow for the higher items; the
    // mask has room for 64.
    if (in) mask |= uint64_t(1) << i;
  }
  return mask;
}

// Orders 0 and 2 share the default. TTreeBuilder opens a folder at each key change, so these keys
// must bring the rows of one folder together.
QString TreeIndexFields(int order) {
  using F = TCdField;
  switch (order) {
    case 1:
      return CdFieldNames({F::Kn, F::Cd});
    case 3:
      return CdFieldNames({F::Kn, F::Ns, F::Gs, F::Cd});
    default:
      return CdFieldNames({F::Kn, F::Gs, F::Cd});
  }
}

std::vector<TTreeRow> ReadTreeRows(TClientDataSet& cds, int order) {
  std::vector<TTreeRow> rows;
  if (!cds.Active()) return rows;
  using F = TCdField;
  const QString cdName = CdFieldName(F::Cd);
  const TField* cdField = cds.FieldByName(cdName);
  // Taken before the re-sort and the walk below, which both can move the current record.
  const QString keep = cds.IsEmpty() ? QString() : cdField->AsString();
  cds.SetIndexFieldNames(TreeIndexFields(order));
  // A column the data set lacks may come back null here; the helpers below then give empty text,
  // zero or false.
  const auto field = [&](F id) { return cds.FindField(CdFieldName(id)); };
  const auto text = [](const TField* f) { return f ? f->AsString() : QString(); };
  const auto money = [](const TField* f) { return f ? f->AsCurrency() : Currency(); };
  const auto one = [](const TField* f) { return f && f->AsString() == u"1"; };
  const TField *nam = field(F::Nam), *kn = field(F::Kn), *gs = field(F::Gs), *ns = field(F::Ns), *sj = field(F::Sj),
               *grp = field(F::Grp), *dust = field(F::Dust), *ed = field(F::Ed), *uzw = field(F::UzW),
               *minm = field(F::MinM), *shlew = field(F::SHLEW), *tpx = field(F::Tpx), *n225 = field(F::N225),
               *jpx4 = field(F::JPX4), *hsi = field(F::HSI), *djia = field(F::DJIA), *nq100 = field(F::NQ100),
               *sp500 = field(F::SP500);
  rows.reserve(size_t(cds.RecordCount()));
  int recNo = 0;
  for (cds.First(); !cds.Eof(); cds.Next()) {
    TTreeRow r;
    // Counts in step with push_back, so a row is found again at rows[RecNo - 1].
    r.RecNo = ++recNo;
    r.Cd = cdField->AsString();
    r.Nam = text(nam);
    r.Kn = text(kn);
    r.Gs = text(gs);
    r.Ns = text(ns);
    r.Sj = text(sj);
    r.Grp = text(grp);
    r.Dust = one(dust);
    r.Ed = money(ed);
    r.UzW = money(uzw);
    r.MinM = money(minm);
    r.Value = GetCsvInt3(text(shlew));
    TItemFlags f;
    f.Kn = r.Kn;
    f.Sj = r.Sj;
    f.Tpx = text(tpx);
    f.N225 = one(n225);
    f.JPX4 = one(jpx4);
    f.HSI = one(hsi);
    f.DJIA = one(djia);
    f.NQ100 = one(nq100);
    f.SP500 = one(sp500);
    // Worked out once per row, so that a later preset test is a single AND of two masks.
    r.Items = KnSjOpItemMask(f);
    rows.push_back(std::move(r));
  }
  // The walk ended past the last record; this returns to the earlier stock by code, as its
  // position may differ under the new index.
  if (!keep.isEmpty()) cds.Locate(cdName, keep);
  return rows;
}

TTreePreset MakeTreePreset(const QString& sijos, const QString& groups, int andOr) {
  TTreePreset p;
  const QString markets = sijos.trimmed();
  // Kept apart from Items: a selection text that matches no item still counts as a market choice,
  // so in modes 1, 2 and 4 it lets no row through instead of lifting the market test.
  p.Markets = !markets.isEmpty();
  // Each search resumes one past the last hit and a negative result ends it. Hits at items 0 and 3
  // give the mask 1 + 8 = 9.
  if (p.Markets)
    for (int i = FindKnSjOpItem(markets, 0); i >= 0; i = FindKnSjOpItem(markets, i + 1)) p.Items |= uint64_t(1) << i;
  p.Groups = groups;
  p.AndOr = andOr;
  return p;
}

bool InPresetMarket(const TTreeRow& row, const TTreePreset& preset) {
  return !row.Dust && (row.Items & preset.Items) != 0;
}

// The group tests do not look at Dust; BuildStockTree calls this for non-dust rows only.
bool InTreePreset(const TTreeRow& row, const TTreePreset& preset) {
  const bool inMarket = InPresetMarket(row, preset);
  const bool anyGrp = AnyCharIn(row.Grp, preset.Groups);
  switch (preset.AndOr) {
    case 0:
      return inMarket || anyGrp;
    case 1:
    case 2: {
      // The condition is the whole OR expression. With markets and groups both set, a row in the
      // market is decided by its groups and one outside gets false. Without markets the groups
      // decide, and without groups the market does.
      bool in = (inMarket && !preset.Groups.isEmpty()) || !preset.Markets ? anyGrp : inMarket;
      // Mode 2 narrows the result of mode 1: for groups "AB", a row in group "A" alone passes mode
      // 1 but fails here.
      if (in && preset.AndOr == 2 && !preset.Groups.isEmpty()) in = AllCharsIn(row.Grp, preset.Groups);
      return in;
    }
    case 3:
      return anyGrp;
    default:
      return inMarket;
  }
}

// An order or preset out of range falls back to 0, which keeps s.Preset a valid index into
// Presets. A null workGroup sets no limit, but an empty list keeps out all non-dust rows. ThumbCd
// is not filled here; the caller has to set it to get ThumbNam.
TTreeSettings TreeSettingsFromGlobals(int preset, const QStringList* workGroup) {
  TTreeSettings s;
  s.Order = ColumnGyosh >= 0 && ColumnGyosh <= 3 ? ColumnGyosh : 0;
  s.Preset = preset >= 0 && preset < TreePresetCount ? preset : 0;
  for (int i = 0; i < TreePresetCount; ++i)
    s.Presets[size_t(i)] = MakeTreePreset(TreeSijos[size_t(i)], TreeSjGroups[size_t(i)], TreeSjAndOr[size_t(i)]);
  s.Dsp = TreeDsp;
  s.ScrTaishaku = ScrTaishaku;
  s.MinM = TreeMinM;
  s.MinMony = Currency(TreeMinMony);
  s.CodeDsp = TreeCodeDsp;
  s.GsDsp = TreeGsDsp;
  if (workGroup) {
    s.WorkGroup = true;
    // BuildStockTree upper-cases the row's code before its lookup, so both sides must be folded
    // alike.
    for (const QString& cd : *workGroup) s.WorkGroupCodes.insert(cd.toUpper());
  }
  s.ChartCd = ChartCd;
  return s;
}

bool TreeNotAbnormal(const TTreeRow& row, const TTreeSettings& s) {
  return s.Presets[size_t(s.Preset)].Groups.contains(GrpAbnormalChar) || !row.Grp.contains(GrpAbnormalChar);
}

bool TreeShown(const TTreeRow& row, const TTreeSettings& s) {
  bool shown = false;
  switch (s.Dsp) {
    case 0:
      shown = !row.Dust && TreeNotAbnormal(row, s);
      break;
    case 1:
      shown = !row.Dust && row.Ed > Currency() && TreeNotAbnormal(row, s);
      // Both ends matter: with a limit of 100000, an amount of 100000 passes, 100001 does not, and
      // neither does zero.
      if (shown && s.MinM) shown = row.MinM > Currency() && row.MinM <= s.MinMony;
      break;
    case 2:
      // The abnormal rule is not applied to this view, nor to the dust bin below.
      shown = !row.Dust && row.Ed <= Currency();
      break;
    case 3:
      shown = row.Dust;
      break;
    default:
      break;
  }
  // Only margin-lending domestic stocks.
  if (shown && s.ScrTaishaku && row.Kn == u"A0") shown = row.UzW > Currency();
  return shown;
}

// Returns an index into Nodes, not a RecNo. RowOf gives null for folders, and stocks hidden by a
// column filter have Row -1, so both are passed over.
int TStockTree::FindStockNode(const QString& code) const {
  for (size_t i = 0; i < Nodes.size(); ++i) {
    const TTreeRow* row = RowOf(Nodes[i]);
    if (row && row->Cd == code && Nodes[i].Row >= 0) return int(i);
  }
  return -1;
}

QString TreeFolderNam(int order, const QString& kn, const QString& gs, const QString& ns) {
  if (gs.isEmpty() && ns.isEmpty()) return ListValue(GetKnList(), kn);
  if (kn == u"A0" && order == 3) return ListValue(GetGyoshGrpList(), ns);
  return ListValue(GetGyoshList(), gs);
}

QString TreeTopFolderNam(const QString& kn, const QString& ns) {
  // Only the first character of Ns counts, so "11" and "12" fall under the same top folder.
  if (kn == u"A0") return ListValue(GetGyoshGrpList(), ns.left(1));
  if (kn == u"VJ" || kn == u"VU") return QStringLiteral("<<暗号資産>>");
  return QStringLiteral("<<%1>>").arg(ListValue(GetKnList(), kn));
}

namespace {

QString SectorPrefix(const TTreeRow& row) {
  QString sector;
  GetGyoshNam(row.Gs, row.Sj, row.Kn, sector, 2);
  return sector;
}

// The sector comes in as an argument so that a rebuild can hand over a cached name; it is ignored
// unless the prefix is shown.
QString StockCaption(const TTreeRow& row, const TTreeSettings& s, const QString& sector) {
  if (s.Order <= 1 && s.GsDsp) {
    // The texts go in with one arg call, so a "%1" inside a name is not taken for a place marker.
    return s.CodeDsp ? QStringLiteral("(%1) %2：%3").arg(sector, row.Cd, row.Nam)
                     : QStringLiteral("(%1) %2").arg(sector, row.Nam);
  }
  return s.CodeDsp ? row.Cd + QStringLiteral("：") + row.Nam : row.Nam;
}

}  // namespace

QString TreeStockCaption(const TTreeRow& row, const TTreeSettings& s) {
  return StockCaption(row, s, s.Order <= 1 && s.GsDsp ? SectorPrefix(row) : QString());
}

namespace {

// Adds nodes in the tree's order, keeping the folder keys of the previous
// included record.
class TTreeBuilder {
 public:
  // Both references are kept, so the tree and the settings must outlive the builder.
  TTreeBuilder(TStockTree& tree, const TTreeSettings& s) : Tree(tree), S(s) {}

  void Add(const TTreeRow& row) {
    switch (S.Order) {
      case 2:
        // Keys A0/01, A0/01, A0/02 open two folders. A leading row with both keys empty equals the
        // initial keys, opens none and lands at the root.
        if (row.Kn != PrevKn || row.Gs != PrevGs) SubFolder = NewNode(TreeFolderNam(2, row.Kn, row.Gs, row.Ns), -1, -1);
        break;
      case 3:
        AddOrder3Folders(row);
        break;
      default:
        break;
    }
    // Only included rows get here, so a folder whose rows are all filtered out is never made.
    PrevKn = row.Kn;
    PrevGs = row.Gs;
    PrevNs = row.Ns;
    NewNode(StockCaption(row, S, S.Order <= 1 && S.GsDsp ? CachedSector(row) : QString()), row.RecNo,
            S.Order >= 2 ? SubFolder : -1);
  }

 private:
  void AddOrder3Folders(const TTreeRow& row) {
    // A0 rows are split by Ns and the other kinds by Gs. A change of kind opens a folder under
    // either rule, so testing the previous kind is enough to pick it.
    const bool open = PrevKn == u"A0" ? (row.Kn != PrevKn || row.Ns != PrevNs) : (row.Kn != PrevKn || row.Gs != PrevGs);
    if (!open) return;
    if (row.Kn == u"A0") {
      if (row.Ns.left(1) != TopA0Key) {
        TopA0Key = row.Ns.left(1);
        TopFolder = NewNode(TreeTopFolderNam(row.Kn, row.Ns), -1, -1);
      }
    } else if (row.Kn != TopKnKey) {
      // The two crypto kinds share one top folder.
      const bool sameCrypto = row.Kn == u"VU" && TopKnKey == u"VJ";
      // Must follow the sameCrypto test, which needs the old key. VJ sorts before VU, so VU rows
      // reuse the VJ folder if there is one and otherwise open their own.
      TopKnKey = row.Kn;
      if (!sameCrypto) TopFolder = NewNode(TreeTopFolderNam(row.Kn, row.Ns), -1, -1);
    }
    SubFolder = NewNode(TreeFolderNam(3, row.Kn, row.Gs, row.Ns), -1, TopFolder);
  }

  // The sector names are looked up once per sector, market and kind.
  const QString& CachedSector(const TTreeRow& row) {
    // The tabs keep the parts apart: without them "1" and "23" would give the same key as "12" and
    // "3".
    const QString key = row.Gs + u'\t' + row.Sj + u'\t' + row.Kn;
    auto it = Sectors.find(key);
    if (it == Sectors.end()) it = Sectors.insert(key, SectorPrefix(row));
    return *it;
  }

  // A node under Parent (-1 the root); folders get a child list.
  int NewNode(const QString& caption, int recNo, int parent) {
    TTreeNode node;
    node.Caption = caption;
    node.RecNo = recNo;
    node.Parent = parent;
    // A parent must be a folder, since a stock's Kids is -1. This reference may point into
    // Children, so it has to be done with before the emplace_back below, which can move the lists.
    std::vector<int>& siblings = parent < 0 ? Tree.RootNodes : Tree.Children[size_t(Tree.Nodes[size_t(parent)].Kids)];
    node.Row = int(siblings.size());
    const int index = int(Tree.Nodes.size());
    siblings.push_back(index);
    if (recNo <= 0) {
      node.Kids = int(Tree.Children.size());
      Tree.Children.emplace_back();
    }
    Tree.Nodes.push_back(std::move(node));
    return index;
  }

  TStockTree& Tree;
  const TTreeSettings& S;
  QString PrevKn, PrevGs, PrevNs;
  QString TopA0Key, TopKnKey;
  QHash<QString, QString> Sectors;
  int TopFolder = -1;
  int SubFolder = -1;
};

}  // namespace

std::shared_ptr<const TStockTree> BuildStockTree(std::vector<TTreeRow> rows, const TTreeSettings& s) {
  auto tree = std::make_shared<TStockTree>();
  // The rows move in before the builder runs, because the nodes it makes refer to them by RecNo.
  tree->Rows = std::move(rows);
  tree->Order = s.Order;
  TTreeBuilder builder(*tree, s);
  // Presets 0 and 1 feed the price and screening lists whichever preset is current.
  const TTreePreset& preset0 = s.Presets[0];
  const TTreePreset& preset1 = s.Presets[1];
  const TTreePreset& current = s.Presets[size_t(s.Preset)];
  for (const TTreeRow& row : tree->Rows) {
    // The control record gets no node and no list entry in this block, but still reaches the index
    // lists below.
    if (row.Cd != CdCtrlCode) {
      const bool notAbnormal = TreeNotAbnormal(row, s);
      const bool shown = TreeShown(row, s);
      // Dust rows keep this value: neither the presets nor the work group is asked for them.
      bool include = shown;
      if (!row.Dust) {
        // A row counts as grouped only by letters other than z: "zA" leaves "A", "z" leaves
        // nothing.
        QString named = row.Grp;
        named.remove(u'z').remove(u'Z');
        if (notAbnormal && (!named.isEmpty() || InPresetMarket(row, preset0)))
          AddCdNam(tree->WebList, row.Cd, row.Nam, row.Value);
        if (notAbnormal && row.Grp.contains(GrpMinuteChar)) AddCdNam(tree->FunList, row.Cd, row.Nam, row.Value);
        if (shown) {
          // Preset 1 is tested first because ScrList needs it; the result is reused when it is
          // also the current preset.
          include = InTreePreset(row, preset1);
          if (notAbnormal && include) AddCdNam(tree->ScrList, row.Cd, row.Nam, row.Value);
          if (s.Preset != 1) include = InTreePreset(row, current);
        }
        // Applied after the lists above are filled, so a work group narrows the tree and TreeList
        // but not WebList, FunList or ScrList.
        if (s.WorkGroup) include = include && s.WorkGroupCodes.contains(row.Cd.toUpper());
      }
      if (include) {
        builder.Add(row);
        AddCdNam(tree->TreeList, row.Cd, row.Nam, row.Value);
        ++tree->Count;
      }
      if (!s.ThumbCd.isEmpty() && row.Cd == s.ThumbCd) tree->ThumbNam = row.Nam;
      if (!s.ChartCd.isEmpty() && row.Cd == s.ChartCd) tree->ChartNam = row.Nam;
      if (tree->FirstGrpIdxCd.isEmpty() && IsGrpIdxCode(row.Cd)) tree->FirstGrpIdxCd = row.Cd;
    }
    // The code test goes before the kinds, so a group index is listed once, whatever its kind. E4
    // and KW rows need a price to be listed.
    if (IsGrpIdxCode(row.Cd))
      tree->GrpIdxCds << MakeCdNam(row.Cd, row.Nam);
    else if (row.Kn == u"A4")
      tree->IdxCds << MakeCdNam(row.Cd, row.Nam);
    else if (row.Kn == u"E4" && row.Ed > Currency())
      tree->ExIdxCds << MakeCdNam(row.Cd, row.Nam);
    else if (row.Kn == u"KW" && row.Ed > Currency())
      tree->FxCds << MakeCdNam(row.Cd, row.Nam);
  }
  return tree;
}

// One click from these states opens more: order 2 goes to ExpandAll, and order 3 goes from step 0
// to the top folders or from 1 to fully open.
bool StartupTreeOpenAsked(bool chartToTree, int order, bool treeExpand, int nkExp) {
  return (chartToTree && order == 2 && !treeExpand) || (order == 3 && nkExp < 2);
}

// Clicks in order 3 run 0, 1, 2 and back to 0, since 3 falls into the reset branch. Orders 0 and 1
// have no folders and keep Act at None.
TTreeExpandStep TreeExpandStep(int order, bool click, bool treeExpand, int nkExp, bool workGroup) {
  TTreeExpandStep step;
  step.TreeExpand = treeExpand;
  step.NkExp = nkExp;
  if (order == 2) {
    if (click) step.TreeExpand = !treeExpand;
    step.Act = step.TreeExpand ? TTreeExpandAct::ExpandAll : TTreeExpandAct::CollapseAll;
  } else if (order == 3) {
    if (click) step.NkExp = nkExp + 1;
    if (step.NkExp == 1) {
      step.Act = TTreeExpandAct::TopFoldersOnly;
    } else if (step.NkExp == 2) {
      step.Act = TTreeExpandAct::ExpandAll;
    } else {
      step.NkExp = 0;
      // A work group is small: shown open.
      step.Act = !click && workGroup ? TTreeExpandAct::ExpandAll : TTreeExpandAct::CollapseAll;
    }
  }
  return step;
}
