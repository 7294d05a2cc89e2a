// The thumbnail indicator panel offscreen over a grid of two stocks: the
// tree's boxes turned into the thumbnail set and the grid redrawn, the
// pages' editors within their ranges, the period, the reset menu, the
// value-line mode, and the tree state kept in the chart settings.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>

#include "chartwindow/ExCdPicker.h"
#include "chartwindow/ExCdPickerF.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "thumbnails/ThumbFixture.h"
#include "thumbnails/ThumbIndexCatalogue.h"
#include "thumbnailsui/ChartIndexB.h"
#include "thumbnailsui/ThumbChart.h"
#include "thumbnailsui/ThumbIndexTree.h"

using namespace ThumbIndex;

namespace {

// Runs the indicator panel against a live grid and compares three places that must agree: the
// panel's controls, the stored day or minute settings, and the drawn charts. Tests either act on a
// control and read the store, or change the store and call ShowAll so the panel catches up. Tree
// rows are addressed by row number, while groups have none and are reached by their absolute
// position. Pages are created on demand, so asking for a control by name can build its page.
class ChartIndexBTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    for (const char* code : {"1301", "1302"}) {
      WriteDays(QLatin1String(code), 60);
      Grid.AddCd(QLatin1String(code), QLatin1String(code));
    }
    ThumbCnt = 1;
    Grid.SetStyle(chtDay);
    Grid.SetThumbCnt(1);
    Grid.resize(600, 400);
    Grid.ReCount();
    // Charts must exist before the panel is attached, because tests look for redrawn series in
    // them.
    Grid.Navigate(tnFirst);
    Panel.SetChart(&Grid);
    Panel.OnCandleKindChanged = [this] { ++CandleKindShown; };
    // Stands in for the modal dialog, which would block the test. It notes item, kind and button
    // tag, and answers false, as if cancelled.
    Panel.LineDialog = [this](QWidget* b, const QString& item, bool isLine) {
      Dialogs << QStringLiteral("%1 %2 %3").arg(item).arg(isLine ? "pen" : "band").arg(TagOf(b));
      return false;
    };
    // The tree has to be built before ShowAll can set its boxes.
    Panel.BuildIdxTree();
    Panel.ShowAll();
  }
  // A click on a row's box, as the user makes it.
  void Tick(int row, bool on) {
    const QModelIndex node = Panel.IdxTree->NodeOfRow(row);
    // Setting the check state through the model takes the same path as a click, so the panel
    // reacts to the change.
    Panel.IdxTree->model()->setData(node, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
  bool Ticked(int row) const { return Panel.IdxTree->NodeChecked(Panel.IdxTree->NodeOfRow(row)); }
  static TItemSetRec& Set() { return ThumbChtSlots[size_t(chtDay)][0]; }
  template <class T>
  T* Ctl(const char* name) {
    return qobject_cast<T*>(Panel.Control(QLatin1String(name)));
  }
  // A value typed into an edit and left: whether the edit lets the focus go.
  bool Type(const char* name, const QVariant& v) {
    TKvMaskEdit* e = Ctl<TKvMaskEdit>(name);
    // A function that returns a value cannot use ASSERT, hence the check followed by an early
    // return.
    EXPECT_NE(e, nullptr) << name;
    if (!e) return false;
    e->SetValue(v);
    bool canNext = true;
    // The panel clears canNext to keep the focus in an edit whose value it refuses.
    Panel.EditValidate(*e, canNext);
    return canNext;
  }

  TThumbChart Grid;
  TChartIndexBF Panel;
  int CandleKindShown = 0;
  QStringList Dialogs;
};

TEST_F(ChartIndexBTest, TheTreeHasAllNodesAndTheElderLinesNoBox) {
  EXPECT_EQ(Panel.IdxTree->NodeCount(), NodeCount);
  EXPECT_EQ(Panel.IdxTree->NodeRow(Panel.IdxTree->NodeAt(0)), -1) << "a group first";
  // The panel remembers RSI by absolute node position, which also counts groups, not by its row
  // number 56.
  EXPECT_EQ(Panel.RsiNodeIndex, Panel.IdxTree->AbsoluteIndex(Panel.IdxTree->NodeOfRow(56)));
  EXPECT_FALSE(Panel.IdxTree->NodeHasCheck(Panel.IdxTree->NodeOfRow(69)));
  EXPECT_FALSE(Panel.IdxTree->NodeHasCheck(Panel.IdxTree->NodeOfRow(70)));
  EXPECT_TRUE(Panel.IdxTree->NodeHasCheck(Panel.IdxTree->NodeOfRow(68)));
  EXPECT_EQ(Panel.pgcIndex->count(), PageCount);
}

TEST_F(ChartIndexBTest, TickingBollingerRedrawsTheGridAndPersists) {
  TChartB* chart = Grid.GetChart(0);
  ASSERT_NE(chart, nullptr);
  ASSERT_FALSE(chart->FSrItems[35]->Active);
  Tick(35, true);
  EXPECT_TRUE(Set().ChtIndexs.Contains(chiBoA));
  EXPECT_TRUE(chart->FSrItems[35]->Active) << "the grid was redrawn with the band";
  EXPECT_GT(chart->FSrItems[35]->Count(), 0);
  EXPECT_EQ(Panel.pgcIndex->currentIndex(), 20) << "the ticked row's page";

  SaveToChartIni(QStringLiteral("UserScr"), {chtFun, chtDay, chtWeek, chtMon});
  // Emptying the set first makes sure that the item found afterwards comes from the file and not
  // from memory.
  Set().ChtIndexs.Clear();
  LoadFromChartIni(QStringLiteral("UserScr"), {chtFun, chtDay, chtWeek, chtMon});
  EXPECT_TRUE(Set().ChtIndexs.Contains(chiBoA)) << "kept in the thumbnail set's file";

  // The set was changed behind the panel's back, so the boxes are brought in line before the next
  // click.
  Panel.ShowAll();
  Tick(35, false);
  EXPECT_FALSE(Set().ChtIndexs.Contains(chiBoA));
  EXPECT_FALSE(chart->FSrItems[35]->Active);
}

TEST_F(ChartIndexBTest, OneMainKindAndTheStochasticsPair) {
  // Kagi is put straight into the store so that ticking Renko has a main kind to replace.
  Set().ChtIndexs.Include(chiKagi);
  Panel.ShowAll();
  EXPECT_TRUE(Ticked(52));
  Tick(51, true);  // Renko
  EXPECT_TRUE(Set().ChtIndexs.Contains(chiRenko));
  EXPECT_FALSE(Set().ChtIndexs.Contains(chiKagi));
  // Removing Kagi from the set is not enough; its box must be cleared too, or the tree would show
  // two main kinds at once.
  EXPECT_FALSE(Ticked(52)) << "the tree shows the store";
  EXPECT_EQ(CandleKindShown, 1);

  Tick(61, true);
  EXPECT_FALSE(Ctl<QWidget>("Sto3E")->isEnabled());
  EXPECT_FALSE(Ctl<QWidget>("btnStoC")->isEnabled());
  Tick(62, true);
  // The two stochastics exclude each other, and Sto3E with its line button is usable for the
  // second alone. Ticking row 62 thus clears row 61 and enables them again.
  EXPECT_FALSE(Ticked(61));
  EXPECT_FALSE(Set().ChtIndexs.Contains(chiSto1));
  EXPECT_TRUE(Set().ChtIndexs.Contains(chiSto2));
  EXPECT_TRUE(Ctl<QWidget>("Sto3E")->isEnabled());
}

TEST_F(ChartIndexBTest, EditsKeepToTheirRanges) {
  TChartParam& p = Param();
  struct {
    const char* Edit;
    QVariant Value;
    // Limits are inclusive: 9999 passes and 10000 is refused. The cases run in order on one set,
    // and the checks after the loop rely on it.
    bool Accepted;
  } cases[] = {
      {"Ave1E", 9999, true},      {"Ave1E", 10000, false},     {"Dmi10E", 400, true},   {"Dmi10E", 401, false},
      {"IchiC3E", -26, true},     {"ThAtKkE", -10.0, true},    {"ThAtKkE", 0.0, false}, {"ThAtKkE", -0.1, true},
      {"ThAtKuE", -0.1, false},   {"HgA0E", 300, true},        {"HgA0E", 301, false},   {"HgA0E", 0, false},
      {"Cop2E", 300, false},      {"sFibo0E", QString(), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Type(c.Edit, c.Value), c.Accepted) << c.Edit << " " << c.Value.toString().toStdString();
  // A refused value leaves the stored one alone, so 9999 survives the later attempt with 10000.
  EXPECT_EQ(p.Ave1, 9999);
  EXPECT_EQ(p.Dmi10, 400);
  EXPECT_EQ(p.IchiC3, -26);
  EXPECT_EQ(p.ThAtKk, Currency(-0.1));
  EXPECT_EQ(p.HgsA[0], 300);
  EXPECT_EQ(p.FiboS[3], QString()) << "an empty caption hides the level";
  // Storing an edit of an unrelated field is enough to put FiboDp back to 0.
  p.FiboDp = 5;
  EXPECT_TRUE(Type("Ave2E", 30));
  EXPECT_EQ(p.FiboDp, 0) << "always stored as 0";
}

TEST_F(ChartIndexBTest, TheAverageKindCombo) {
  auto* combo = Ctl<QComboBox>("cmbAv1");
  ASSERT_NE(combo, nullptr);
  Param().Av1Md = 1;
  Panel.ShowAll();
  EXPECT_EQ(combo->currentIndex(), 1);
  // The combo's positions are not the kinds themselves: position 1 is kind 1, but position 2 is
  // kind 4. Kind 2 has no position, so the combo keeps the former one.
  Param().Av1Md = 2;
  Panel.ShowAll();
  EXPECT_EQ(combo->currentIndex(), 1) << "a kind the combo does not offer leaves it";
  combo->setCurrentIndex(2);
  // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is raised by
  // hand.
  emit combo->activated(2);
  EXPECT_EQ(Param().Av1Md, 4);
}

TEST_F(ChartIndexBTest, TheTypedPeriod) {
  Param().ComboIndex = 3;
  Panel.ShowAll();
  // One value below the range, one above it and one that is no number; each leaves the chosen list
  // entry in place.
  for (const char* bad : {"0", "30001", "x"}) {
    Panel.cmbKikanChange(QLatin1String(bad));
    EXPECT_EQ(Param().ComboIndex, 3) << bad;
  }
  Panel.cmbKikanChange(QStringLiteral("120"));
  EXPECT_EQ(Param().ComboVal, 120);
  // A typed period switches the list index to -1, which marks ComboVal as the one in use; picking
  // an entry sets the index again.
  EXPECT_EQ(Param().ComboIndex, -1);
  EXPECT_EQ(Panel.cmbKikan->currentText(), QStringLiteral("120"));
  Panel.cmbKikanSelect(2);
  EXPECT_EQ(Param().ComboIndex, 2);
}

TEST_F(ChartIndexBTest, TheResetMenuOnMinuteBars) {
  ThumbStyle = chtFun;
  Grid.SetStyle(chtFun);
  TChartParam& p = ThumbChartParams[size_t(chtFun)][0];
  // Values unlike the defaults, so that each reset shows what it touched.
  p.FunId = 7;
  p.Ave1 = 77;
  ThumbChtSlots[size_t(chtFun)][0].ChtIndexs.Include(chiBoA);
  auto act = [&](const char* name) { return Panel.popDef->findChild<QAction*>(QLatin1String(name)); };
  Panel.PopMnuClick(act("mnuIniParams"));
  EXPECT_FALSE(ThumbChtSlots[size_t(chtFun)][0].ChtIndexs.Contains(chiBoA));
  EXPECT_EQ(p.Ave1, 77) << "only the items";
  EXPECT_EQ(p.FunId, 7);
  Panel.PopMnuClick(act("mnuAllInit"));
  EXPECT_NE(p.Ave1, 77);
  EXPECT_EQ(p.FunId, 4) << "the minute check";
  EXPECT_TRUE(act("mnuAllInit")->text().startsWith(QStringLiteral("＜"))) << "named for the set";
}

TEST_F(ChartIndexBTest, TheExpandButtonCyclesAndTheStateIsKept) {
  // The button runs through the states 1, 2, 0 and back to 1.
  Panel.ExpandTree(0);
  EXPECT_EQ(Panel.IdxTree->TreeState(), 1);
  Panel.btnTreeExpClick();
  EXPECT_EQ(Panel.IdxTree->TreeState(), 2) << "everything open";
  Panel.btnTreeExpClick();
  EXPECT_EQ(Panel.IdxTree->TreeState(), 0) << "everything closed";
  Panel.btnTreeExpClick();
  EXPECT_EQ(Panel.IdxTree->TreeState(), 1) << "the groups open";

  // Group 1 closed, the MACD parent open, MACD's node selected.
  Panel.IdxTree->collapse(Panel.IdxTree->NodeAt(3));
  const QModelIndex macd = Panel.IdxTree->NodeOfRow(39);
  Panel.IdxTree->expand(macd);
  Panel.IdxTree->setCurrentIndex(macd);
  Panel.SaveTreeState();
  WriteDefChartIni();
  // The globals are wiped between writing and reading, so the state checked below can come from
  // the settings file alone.
  ChartBTreeEx.fill(false);
  ChartBTreeId = 0;
  ReadDefChartIni();
  Panel.BuildIdxTree();
  // Rebuilding the tree invalidates earlier model indexes, so the nodes are looked up again. Row 2
  // is the first in its group, hence the group node lies directly before it.
  const QModelIndex group1 = Panel.IdxTree->NodeAt(Panel.IdxTree->AbsoluteIndex(Panel.IdxTree->NodeOfRow(2)) - 1);
  EXPECT_FALSE(Panel.IdxTree->isExpanded(group1));
  EXPECT_TRUE(Panel.IdxTree->isExpanded(Panel.IdxTree->NodeOfRow(39)));
  EXPECT_TRUE(Panel.IdxTree->isExpanded(Panel.IdxTree->NodeAt(0)));
  EXPECT_EQ(Panel.IdxTree->NodeRow(Panel.IdxTree->currentIndex()), 39);
  // The selection is stored as an absolute position, so inserting a node above it would change
  // what a saved value selects.
  EXPECT_EQ(ChartBTreeId, Panel.IdxTree->AbsoluteIndex(Panel.IdxTree->NodeOfRow(39)));
}

TEST_F(ChartIndexBTest, TheValueLineMode) {
  TStyleIni& ini = StyleInis[size_t(chtDay)];
  // Modes run from 0 to 3, and the button wraps from the last to the first.
  ini.ValHLineTh = 2;
  Panel.btnValHLineClick();
  EXPECT_EQ(ini.ValHLineTh, 3);
  Panel.btnValHLineClick();
  EXPECT_EQ(ini.ValHLineTh, 0);
  QAction* second = Panel.popValHLineTh->findChild<QAction*>(QStringLiteral("ValHLineTh1"));
  ASSERT_NE(second, nullptr);
  Panel.ValHLineThClick(second);
  EXPECT_EQ(ini.ValHLineTh, 1);
  EXPECT_TRUE(second->isChecked());
  ini.ValHLineTh = 9;
  // Without an action the call just refreshes the menu's marks; the stored 9 lies beyond the last
  // mode and is shown as mode 3.
  Panel.ValHLineThClick(nullptr);
  EXPECT_TRUE(Panel.popValHLineTh->findChild<QAction*>(QStringLiteral("ValHLineTh3"))->isChecked());
}

TEST_F(ChartIndexBTest, LineButtonsOpenTheDialogForTheirPage) {
  QList<QPushButton*> buttons;
  for (QPushButton* b : Panel.Page(13)->findChildren<QPushButton*>())
    if (TagOf(b) == 260) b->click();
  // Two buttons on this page carry the tag 260, and both lead to the same item's pen.
  EXPECT_EQ(Dialogs, QStringList({"chiAtrB pen 260", "chiAtrB pen 260"}));
  Dialogs.clear();
  qobject_cast<QPushButton*>(Panel.Control(QStringLiteral("btnKumoCol")))->click();
  EXPECT_EQ(Dialogs, QStringList({"chiIchi band 0"}));
  // Detaching the grid leaves the controls alive, so their handlers must cope with having no
  // chart.
  Panel.SetChart(nullptr);
  Dialogs.clear();
  qobject_cast<QPushButton*>(Panel.Control(QStringLiteral("btnKumoCol")))->click();
  EXPECT_TRUE(Dialogs.isEmpty()) << "nothing without a grid";
}

// The index list: the main window's sections fill it; a header only toggles,
// an entry becomes the thumbnails' comparison code.
TEST_F(ChartIndexBTest, TheIndexListSetsTheComparisonCode) {
  struct TSections : TCdExListLink {
    void CdExDropDown(QComboBox& c) override {
      c.clear();
      c.addItems({QStringLiteral("< 国内 指標・先物 >"), QStringLiteral("998407：日経平均株価")});
    }
    QString CdExGetCd(const QString& caption) override {
      // A header yields an empty code, which is how the panel tells it from an entry. For entries
      // the code is the part before the full-width colon.
      return caption.startsWith(u'<') ? QString() : caption.section(QStringLiteral("："), 0, 0);
    }
  } sections;
  SetCdExListLink(&sections);
  const QString before = ExCdTh;
  TCdExListCombo* list = Panel.cmbEx;
  ASSERT_NE(list, nullptr);
  sections.CdExDropDown(*list);
  list->setCurrentIndex(0);
  Panel.cmbExSelect();
  EXPECT_EQ(ExCdTh, before);
  list->setCurrentIndex(1);
  Panel.cmbExSelect();
  EXPECT_EQ(ExCdTh, QStringLiteral("998407"));
  // The link points to a local object, so it is removed before that object goes out of scope.
  SetCdExListLink(nullptr);
  ExCdTh = before;
}

}  // namespace

// The pages are built when first shown or reached; until then their
// fields stay as the set holds them, and a page built late shows the set.
TEST_F(ChartIndexBTest, APageIsBuiltWhenItIsFirstShownOrReached) {
  for (int page = 0; page < PageCount; ++page)
    if (page != 57 && page != Panel.pgcIndex->currentIndex())
      EXPECT_FALSE(Panel.PageBuilt(page)) << "only the comparison code's page and the one shown: " << page;
  ASSERT_NE(Panel.pgcIndex->currentIndex(), 20);
  ASSERT_FALSE(Panel.PageBuilt(20));
  // These values go into the set without ShowAll, so a field showing them must have read the set
  // when its page was built.
  Param().Ave2 = 33;
  Param().Dmi10 = 21;
  Type("Ave1E", 12);
  EXPECT_EQ(Param().Dmi10, 21) << "a field of a page not built is left";
  EXPECT_EQ(Param().Ave2, 33);
  // Looking the control up builds its page, and the new edit has to show the set's 21 rather than
  // a default; otherwise the next accepted edit could write the default back.
  auto* dmi = Ctl<TKvMaskEdit>("Dmi10E");
  ASSERT_NE(dmi, nullptr);
  EXPECT_EQ(dmi->Value().toInt(), 21);
  Tick(35, true);
  EXPECT_TRUE(Panel.PageBuilt(20));
  EXPECT_EQ(Panel.pgcIndex->currentIndex(), 20);
  EXPECT_FALSE(Panel.pgcIndex->currentWidget()->findChildren<QWidget*>().isEmpty());
}
