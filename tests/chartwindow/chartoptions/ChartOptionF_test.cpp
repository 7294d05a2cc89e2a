// The chart options dialog over its working copies: the bar kind switch,
// the pairs, the daily link setting, the refused apply, the defaults button,
// the names grid and the range message of a refused field.

#include "chartwindow/chartoptions/ChartOptionF.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "chartwindow/chartoptions/ChartOptionBoxes.h"
#include "common/SettingsGuard.h"
#include "components/ModalCloser.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"

namespace {

// Writes down each callback in the order it arrives. An empty list thus proves that the dialog
// told its host nothing, and the last entry shows which notice closed an apply.
class TRecHost : public TChartOptionHost {
 public:
  QStringList Calls;
  void SubStyleItems() override { Calls << "Sub"; }
  void AddStyleItems() override { Calls << "Add"; }
  void OptionChanged() override { Calls << "Changed"; }
  void FillIniModeCombos() override { Calls << "Combos"; }
};

class ChartOptionFTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the constructor body overwrites the global
  // settings and destroyed after Form and Host.
  TSettingsGuard Saved;
  ChartOptionFTest() {
    // The global tables have to be filled before FormActivate, which loads the dialog's working
    // copies from them. A test that changes a global afterwards must activate the form again to
    // see it.
    InitParamSetDefaults();
    InitChartDefaults();
    InitDefChtItems();
    InitSimNames();
    Form = std::make_unique<TKvChartOpF>(chtWeek, Host);
    Form->FormActivate();
  }
  // Toggles the box rather than setting it, so the result depends on the state before. setChecked
  // doesn't emit clicked, which is why the handler is called by hand, and only after the box has
  // its new state.
  void Click(const char* box) {
    QCheckBox* b = Form->Box(box);
    b->setChecked(!b->isChecked());
    Form->chkChtClick(FindChartOptionBox(box));
  }
  void Style(int index) {
    // The index is the button's id in the group: 1 selects daily and 2 weekly. As with the boxes,
    // the handler is called after the button has changed.
    Form->rdgStyle->button(index)->setChecked(true);
    Form->rdgStyleClick();
  }
  // Types Text into an edit and leaves it.
  bool Type(const char* edit, const QString& text) {
    TKvMaskEdit* e = Form->Edit(edit);
    e->setText(text);
    QString err;
    // setText alone checks nothing. The verdict comes from Validate, and the message in err is
    // dropped because the callers only need to know whether the value was taken.
    return e->Validate(err, true);
  }
  TRecHost Host;
  // Declared after Host, so the form is destroyed first and its host outlives it.
  std::unique_ptr<TKvChartOpF> Form;
};

// Each bar kind has its own working copy, and switching only changes which one the controls show.
// The weekly 44 must therefore disappear on the daily page, come back on the weekly one, and stay
// out of the global records throughout.
TEST_F(ChartOptionFTest, SwitchingTheBarKindKeepsTheOtherKindsEditsUntilClosed) {
  EXPECT_EQ(Form->Work.CurStyle, chtWeek);
  Click("chkGann");
  EXPECT_TRUE(Type("chkPFWE", "44"));
  Style(1);  // daily
  EXPECT_FALSE(Form->Box("chkGann")->isChecked());
  EXPECT_EQ(Form->Edit("chkPFWE")->Value().toInt(), StyleInis[chtDay].chkPFW);
  Style(2);  // weekly again
  EXPECT_TRUE(Form->Box("chkGann")->isChecked());
  EXPECT_EQ(Form->Edit("chkPFWE")->Value().toInt(), 44);
  // Nothing reached the store.
  EXPECT_FALSE(ChtItemSets[chtWeek].Contains(chiGann));
  // This proves something only as long as the stored weekly value isn't 44 to begin with.
  EXPECT_NE(StyleInis[chtWeek].chkPFW, 44);
  EXPECT_TRUE(Host.Calls.isEmpty());
  // Activated again, the dialog starts from the store.
  Form->FormActivate();
  EXPECT_FALSE(Form->Box("chkGann")->isChecked());
}

TEST_F(ChartOptionFTest, CheckingOneOfAPairUnchecksTheOther) {
  Click("chkRsi1");
  Click("chkRsi2");
  EXPECT_FALSE(Form->Box("chkRsi1")->isChecked());
  // The working set has to follow the boxes. Clearing only the partner's check mark would leave
  // both items of the pair required.
  EXPECT_TRUE(Form->Work.Items[chtWeek].Contains(chiRSI2));
  EXPECT_FALSE(Form->Work.Items[chtWeek].Contains(chiRSI1));
  Click("chkSinne");
  Click("chkCanAv");
  EXPECT_FALSE(Form->Box("chkSinne")->isChecked());
}

// The form shows the weekly kind, yet the combo reads and writes the daily record. The two records
// get different values, 1 and 2, so that a read from the wrong one can't pass.
TEST_F(ChartOptionFTest, TheChartLinkShowsAndSetsTheDailyValue) {
  StyleInis[chtDay].CandleAria = 1;
  StyleInis[chtWeek].CandleAria = 2;
  // The form loaded its copies in the constructor, before the two values above were set.
  Form->FormActivate();
  EXPECT_EQ(Form->cmbCandleAria->currentIndex(), 1);
  Form->cmbCandleAria->setCurrentIndex(0);
  ASSERT_TRUE(Form->btnUpdateClick());
  EXPECT_EQ(StyleInis[chtDay].CandleAria, 0);
  EXPECT_EQ(StyleInis[chtWeek].CandleAria, 2);
}

TEST_F(ChartOptionFTest, ARefusedEditStopsTheApply) {
  const TStyleIni before = StyleInis[chtWeek];
  Click("chkGann");
  // The text is set without validating it, so 150, outside 0 to 100, is first noticed by the
  // apply.
  Form->Edit("MarginVE")->setText("150");
  EXPECT_FALSE(Form->btnUpdateClick());
  // The edits are checked before anything is stored or the host is called, so a refusal leaves no
  // half-applied state: neither the items nor a single field of the weekly record has changed.
  EXPECT_TRUE(Host.Calls.isEmpty());
  EXPECT_FALSE(ChtItemSets[chtWeek].Contains(chiGann));
  EXPECT_TRUE(StyleInis[chtWeek] == before);
  // A width of 4 is refused when it is left.
  EXPECT_FALSE(Type("chkKaDkWE", "4"));
  EXPECT_TRUE(Type("chkKaDkWE", "5"));
  Form->Edit("MarginVE")->setText("50");
  EXPECT_TRUE(Form->btnUpdateClick());
  EXPECT_EQ(StyleInis[chtWeek].MarginV, 50);
  EXPECT_EQ(StyleInis[chtWeek].chkKaDkW, 5);
  // The click on chkGann came before the refused apply. A refusal keeps the working copies, so
  // correcting the field is enough and the other edits needn't be repeated.
  EXPECT_TRUE(ChtItemSets[chtWeek].Contains(chiGann));
  EXPECT_EQ(Host.Calls.last(), "Changed");
}

// The button stores its result without an apply. It resets the items of all bar kinds but the
// widths of the shown kind only, so the weekly 77 goes and the daily 77 stays.
TEST_F(ChartOptionFTest, TheDefaultsOfTheFirstPageStoreEveryKindsItems) {
  for (int k = chtFun; k <= chtMon; ++k) ChtItemSets[size_t(k)] = TChtItems{chiGann};
  StyleInis[chtDay].chkPFW = 77;
  StyleInis[chtWeek].chkPFW = 77;
  Form->FormActivate();
  // The current page decides which group of settings the button resets.
  Form->pgcOption->setCurrentIndex(0);
  Form->btnDefClick();
  for (int k = chtFun; k <= chtMon; ++k) EXPECT_EQ(ChtItemSets[size_t(k)], GetDefReqChtItems(TChartStyle(k))) << k;
  EXPECT_EQ(StyleInis[chtWeek].chkPFW, GetDefStyleIni(chtWeek).chkPFW);
  EXPECT_EQ(StyleInis[chtDay].chkPFW, 77);
}

// Grid row r stands for mode r - 1, so row 10 is index 9 in SimNames. Its first index is 0 for
// thumbnail names and 1 for chart names.
TEST_F(ChartOptionFTest, TheNamesGridTakesNamesOnlyWhereTheModeHasOne) {
  TKvGrid& g = *Form->kvgIniMode;
  EXPECT_EQ(g.GetCellA(TKvChartOpF::colThumb, 1).toString(), NoThumbNameText());
  EXPECT_EQ(g.GetCellA(TKvChartOpF::colThumb, 10).toString(), SimNames[0][9]);
  g.SetCellA(TKvChartOpF::colChart, 1, QStringLiteral("最強"));
  g.SetCellA(TKvChartOpF::colChart, 10, QStringLiteral("短期用"));
  ASSERT_TRUE(Form->btnUpdateClick());
  // The text typed for mode 0 is accepted by the cell but dropped by the apply, since that mode
  // has no chart name of its own to change.
  EXPECT_EQ(SimNames[1][0], DefSimNames[0]);
  EXPECT_EQ(SimNames[1][9], QStringLiteral("短期用"));
  EXPECT_TRUE(Host.Calls.contains("Combos"));
  // A typed name over 12 bytes is cut.
  QVariant v = QStringLiteral("ａｂｃｄｅx漢");
  // The value is passed by reference and shortened in place. Five full-width letters take 10 bytes
  // and the x one, making 11; the kanji would bring it to 13, so it is dropped whole.
  Form->kvgIniModeSelectCell(TKvChartOpF::colChart, 10, v);
  EXPECT_EQ(v.toString(), QStringLiteral("ａｂｃｄｅx"));
  // The thumbnail button of a mode without a thumbnail name does nothing.
  Form->kvgIniModeButtonClick(TKvChartOpF::colThumbInit, 1);
  EXPECT_EQ(g.GetCellA(TKvChartOpF::colThumb, 1).toString(), NoThumbNameText());
  Form->kvgIniModeButtonClick(TKvChartOpF::colChartInit, 10);
  // The button writes to the stored names at once, without another apply.
  EXPECT_EQ(SimNames[1][9], DefSimNames[9]);
  EXPECT_EQ(g.GetCellA(TKvChartOpF::colChart, 10).toString(), DefSimNames[9]);
}

}  // namespace

// On the shown dialog a value out of range is answered with the range's
// message, once, whether the user leaves the field or applies; the field
// names its range in its tool tip.
TEST_F(ChartOptionFTest, AnOutOfRangeValueGetsTheRangeMessageOnLeavingAndOnApply) {
  Form->show();
  Form->activateWindow();
  // Leaving a field is a focus event, and focus moves only in an active window. Without this wait
  // the first case could pass or fail by timing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  // A widget on a hidden tab page can't take the focus, so the page with the field has to be
  // current.
  Form->pgcOption->setCurrentIndex(1);
  TKvMaskEdit* minH = Form->Edit("CandleMinHE");
  EXPECT_TRUE(minH->toolTip().endsWith(QStringLiteral("入力範囲「２０％～８０％」"))) << minH->toolTip().toStdString();
  EXPECT_EQ(Form->Edit("chkKaDkWE")->toolTip(), QStringLiteral("入力範囲「5 ～ 99」"));
  const QString want = QStringLiteral("入力が範囲外です。「２０％～８０％」を指定してください");
  const struct {
    const char* Name;
    std::function<void()> Leave;
  } cases[] = {
      {"leaving the field", [&] { QTest::keyClick(minH, Qt::Key_Tab); }},
      {"applying", [&] { QTest::mouseClick(Form->btnUpdate, Qt::LeftButton); }},
  };
  for (const auto& r : cases) {
    minH->setFocus();
    // Selecting the text makes the typed digits replace the old value. In the second round the
    // field may still hold something from the first.
    minH->selectAll();
    QTest::keyClicks(minH, QStringLiteral("999"));
    QStringList shown;
    // Has to be armed before the field is left: a modal message would otherwise hold the test
    // until somebody closed it. The callback collects the label texts and then rejects the dialog.
    OnNextModal([&](QDialog* d) {
      for (const QLabel* l : d->findChildren<QLabel*>()) shown << l->text();
      d->reject();
    });
    r.Leave();
    // Gives a queued second message time to open, so that the checks below would notice it.
    QTest::qWait(200);
    EXPECT_EQ(shown.count(want), 1) << r.Name << ": " << shown.join('|').toStdString();
    EXPECT_NE(StyleInis[chtWeek].CandleMinH, 999) << r.Name;
    // No second message is waiting.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << r.Name;
  }
}
