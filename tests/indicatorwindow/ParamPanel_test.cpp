// The parameter pages on the panel itself, in the screening's tool window
// (no chart: the store's tables are edited): a generated round trip through
// the real controls, typing outside a range, the shared and Sender-only
// combos, the exit and gap choices, the line buttons, and what the tool
// window leaves alone.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include "MessageRecorder.h"
#include "PageLooks.h"
#include "ParamSamples.h"
#include "common/SettingsGuard.h"
#include "controls/ControlEnvironment.h"
#include "controls/buttons/RadioGroupA.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/edits/KvStaticTextN.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/IndexCatalogue.h"
#include "indicatorwindow/LineDlgOpener.h"
#include "indicatorwindow/ParamTransfer.h"
#include "indicatorwindow/RuleTexts.h"
#include "indicatorwindow/SimReadouts.h"

using namespace ParamSamples;

namespace {

// The set index shared by the whole fixture: Open gives it to the panel, and Param and SimThs read
// the same slot, so what the controls store can be checked straight in the store's tables. It has
// to stay below ChtSetCount.
constexpr int Mode = 8;

// As a member, Saved is constructed before the constructor body changes the remembered style and
// mode, and destroyed after the destructor body has run. The guard therefore spans the whole test,
// including the panel, which is a local of the test body and goes earlier.
class ParamPanelTest : public ::testing::Test {
 protected:
  TSettingsGuard Saved;
  ParamPanelTest() {
    TChartIndexAF::RememberedStyle = chtDay;
    TChartIndexAF::RememberedMode = Mode;
    InitSimNames();
    // The beep counter outlives a single test, so it starts from zero here and the gap test counts
    // just its own beeps.
    ResetControlBeepCount();
  }
  // An opener set by a test may refer to that test's locals, so an empty one replaces it before
  // the next test can reach it.
  ~ParamPanelTest() override { SetLineDlgOpener({}); }

  // A tool window on Style.
  std::unique_ptr<TChartIndexAF> Open(TChartStyle style) {
    auto panel = std::make_unique<TChartIndexAF>(true);
    // Style and set are chosen before Renew, so the refresh reads the record the test has
    // prepared. Tests write their starting values first and call Open afterwards; a record edited
    // directly after that is shown by calling ShowParams.
    panel->SetStyleNo(style);
    panel->SetIniModeNo(Mode);
    panel->Renew();
    return panel;
  }
  // Returns a reference into the store, not a copy, so a check after a click sees what the panel
  // has just written.
  static TChartParam& Param(TChartStyle style) { return ChartParams[style][Mode]; }
  static TSimThRec& SimThs(TChartStyle style) { return ChtSimThs[style][Mode]; }

  // Types Text into the edit and leaves it as the window's check does.
  static bool Type(TKvMaskEdit* edit, const char* text) {
    // Selecting the old text makes the keys replace it: typing 100 over 75 must not give 75100.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
    QString msg;
    // The result is the range check's verdict and the message is dropped. Callers expect an
    // accepted text to be in the record already, as they compare fields without calling
    // StoreParams.
    return edit->Validate(msg, true);
  }
};

QAbstractButton* RadioOf(TRadioGroupA* group, int index) {
  // The index is a position among the group's child radio buttons, taken as the item order. Past
  // the end gives nullptr, which the caller asserts on before clicking.
  const auto buttons = group->findChildren<QRadioButton*>();
  return index < buttons.size() ? buttons[index] : nullptr;
}

}  // namespace

// The panel shows seed 1, the records are overwritten with seed 2, and the write-back must bring
// seed 1 back. Minute bars are used because the gap choice is forced to 0 on a daily chart, which
// could lose a generated FunGap.
TEST_F(ParamPanelTest, AGeneratedSetShownAndStoredBackThroughTheControlsEqualsItself) {
  auto panel = Open(chtFun);
  TTransferRecords rec{Param(chtFun), SimThs(chtFun), chtFun};
  FillSample(rec, 1, PlainRow);
  // rec refers to the store's own records, so the wanted values must be copied out before the
  // second FillSample overwrites them.
  const TChartParam wantParam = Param(chtFun);
  const TSimThRec wantThs = SimThs(chtFun);
  panel->ShowParams();
  // Other values underneath expose a row that stores nothing. At row position 1 the seeds 1 and 2
  // give k = 51 and 62, so a check box there is true in one set and false in the other.
  FillSample(rec, 2, PlainRow);
  panel->StoreParams();
  TChartParam gotParam = Param(chtFun);
  TSimThRec gotThs = SimThs(chtFun);
  // TTransferRecords refers to records it may write to, so the const originals need these
  // modifiable copies.
  TChartParam wp = wantParam;
  TSimThRec wt = wantThs;
  const TTransferRecords want{wp, wt, chtFun}, got{gotParam, gotThs, chtFun};
  for (const TParamBinding& row : ParamBindings()) {
    if (!PlainRow(row)) continue;
    // An exit edit carries one of two fields, chosen by the mode in the set. The field of the
    // other mode was never shown and still holds seed 2, so comparing both would fail.
    const QString key = ShownKey(row, wp);
    EXPECT_TRUE(SameField(row, key, want, got))
        << row.Control.toStdString() << ": " << FieldText(row, key, want).toStdString() << " came back as "
        << FieldText(row, key, got).toStdString();
  }
}

TEST_F(ParamPanelTest, TypingOutsideAnEditsRangeIsRefused) {
  // The cases sit on both sides of a bound: Ave2E takes 1 and 9999 and refuses 0 and 10000.
  // Accepted texts must be spelled as FieldText prints them, because the stored field is compared
  // with them literally.
  struct TCase {
    const char* Edit;
    const char* Text;
    bool Taken;
  } cases[] = {
      {"Ave2E", "10000", false}, {"Ave2E", "0", false},        {"Ave2E", "9999", true},
      {"Ave2E", "1", true},      {"Ave1SE", "301", false},     {"Ave1SE", "-300", true},
      {"HgDpE", "-101", false},  {"SimAv1kE", "100.1", false}, {"SimAv1kE", "-99.9", true},
  };
  auto panel = Open(chtDay);
  // Qt gives keyboard focus to a widget only once it is visible, and Type starts by setting the
  // focus.
  panel->show();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Edit) + " " + c.Text);
    auto* edit = panel->ParamControl<TKvMaskEdit>(QString::fromLatin1(c.Edit));
    ASSERT_NE(edit, nullptr);
    // The result is dereferenced unchecked, so each edit named in the table must have a binding
    // under its object name.
    const TParamBinding& row = *FindBinding(edit->objectName());
    TChartParam& p = Param(chtDay);
    TSimThRec& th = SimThs(chtDay);
    TTransferRecords rec{p, th, chtDay};
    // Read anew for each case, since an accepted text changes the field: after Ave2E took 9999,
    // that is the value a later refusal would have to keep.
    const QString before = FieldText(row, row.Key, rec);
    EXPECT_EQ(Type(edit, c.Text), c.Taken);
    const QString after = FieldText(row, row.Key, rec);
    if (c.Taken)
      EXPECT_EQ(after, QString::fromLatin1(c.Text));
    else
      EXPECT_EQ(after, before);
  }
}

// The combos of all three averages are bound to Ave1D2. A change made in the second one must land
// there and also reach the other two without an explicit ShowParams.
TEST_F(ParamPanelTest, TheSecondAveragesDeviationComboChangesTheFieldTheOtherPagesShow) {
  Param(chtDay).Ave1D2 = 0;
  auto panel = Open(chtDay);
  auto* second = panel->ParamControl<QComboBox>(QStringLiteral("cmbAve2D2"));
  second->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
  // signal is raised by hand to stand for the click.
  emit second->activated(1);
  EXPECT_EQ(Param(chtDay).Ave1D2, 1);
  EXPECT_EQ(panel->ParamControl<QComboBox>(QStringLiteral("cmbAve1D2"))->currentIndex(), 1);
  EXPECT_EQ(panel->ParamControl<QComboBox>(QStringLiteral("cmbAve3D2"))->currentIndex(), 1);
}

// The index is set without raising activated, so the combo differs from the record while no change
// of its own has been announced. Clicking another control then starts a write-back that must skip
// this combo.
TEST_F(ParamPanelTest, ASenderOnlyComboIsStoredByItsOwnChangeAlone) {
  Param(chtDay).AveAD = 0;
  auto panel = Open(chtDay);
  auto* combo = panel->ParamControl<QComboBox>(QStringLiteral("cmbAveAD"));
  combo->setCurrentIndex(3);
  panel->ParamControl<QAbstractButton>(QStringLiteral("chkAveZD"))->click();
  EXPECT_EQ(Param(chtDay).AveAD, 0) << "a write-back started elsewhere";
  EXPECT_EQ(combo->currentIndex(), 0) << "refilled from the record";
  // The refresh after the other click put the combo back to 0, so the choice has to be made again
  // before it is announced.
  combo->setCurrentIndex(3);
  emit combo->activated(3);
  EXPECT_EQ(Param(chtDay).AveAD, 3);
}

TEST_F(ParamPanelTest, AStoredFixedPointShowsThroughTheEditsMask) {
  // Currency keeps four decimals, so a raw 200 is 200 / 10000 = 0.02, and the edit shows it with
  // three decimals as 0.020.
  Param(chtDay).Para1u = Currency::FromRaw(200);
  auto panel = Open(chtDay);
  EXPECT_EQ(panel->ParamControl<TKvMaskEdit>(QStringLiteral("Para1uE"))->text(), QStringLiteral("0.020"));
}

TEST_F(ParamPanelTest, TheAmountRadioSwapsTheSixExitEditsToTheAmountFields) {
  TSimThRec& th = SimThs(chtDay);
  // True selects the ratio fields and false the amount fields with R in their names. The two kinds
  // get clearly different values, so a text read from the wrong field is noticed.
  Param(chtDay).KtRitu = true;
  th.SimKt1k = Currency(5);
  th.SimKt1Rk = Currency(2500);
  th.SimKt2u = Currency(8);
  th.SimKt2Ru = Currency(70000);
  auto panel = Open(chtDay);
  auto* kt1 = panel->ParamControl<TKvMaskEdit>(QStringLiteral("SimKt1kE"));
  EXPECT_EQ(kt1->text(), QStringLiteral("5.0"));
  auto* amount = panel->ParamControl<QAbstractButton>(QStringLiteral("rdoKtRitu1"));
  EXPECT_EQ(amount->text(), QStringLiteral("金額(円)"));
  amount->click();
  EXPECT_FALSE(Param(chtDay).KtRitu);
  EXPECT_EQ(kt1->text(), QStringLiteral("2,500"));
  EXPECT_EQ(kt1->DispMask(), QStringLiteral(",0.##"));
  // The range has to change together with the field: the amount 2,500 would be refused under the
  // ratio mode's maximum of 1000.
  EXPECT_EQ(panel->ParamControls().SetupOf(kt1)->Max, Currency(100000));
  EXPECT_EQ(panel->ParamControl<TKvMaskEdit>(QStringLiteral("SimKt2uE"))->Value().value<Currency>(), Currency(70000));
  EXPECT_EQ(th.SimKt1k, Currency(5)) << "the ratio fields kept for the switch back";
  EXPECT_EQ(th.SimKt2u, Currency(8));
  panel->ParamControl<QAbstractButton>(QStringLiteral("rdoKtRitu0"))->click();
  EXPECT_EQ(kt1->text(), QStringLiteral("5.0"));
  EXPECT_EQ(panel->ParamControls().SetupOf(kt1)->Max, Currency(1000));
}

// Item 1 is not allowed on daily bars. The refusal has three visible parts: a beep, an unchanged
// record and a radio group set back to what the record holds.
TEST_F(ParamPanelTest, ExcludingTheMinuteGapOnADailyChartBeepsAndKeepsZero) {
  Param(chtDay).FunGap = 0;
  auto panel = Open(chtDay);
  auto* group = panel->ParamControl<TRadioGroupA>(QStringLiteral("rdgFunGap"));
  ASSERT_NE(RadioOf(group, 1), nullptr);
  RadioOf(group, 1)->click();
  EXPECT_GT(ControlBeepCount(), 0);
  EXPECT_EQ(Param(chtDay).FunGap, 0);
  EXPECT_EQ(group->ItemIndex(), 0) << "shown again from the record";
}

// The code combo and the Fibonacci check box must keep what was put into them through a store and
// a show, as there is no chart to refill them from. Changing the fan's depth from 0 to 5 is stored
// but chooses no item to blink.
TEST_F(ParamPanelTest, TheToolWindowTouchesNoChart) {
  Param(chtDay).RenkoR = false;  // the fixed box size
  Param(chtDay).FiboDf = 0;
  auto panel = Open(chtDay);
  auto* code = panel->ParamControl<TKvComboBoxCd>(QStringLiteral("cmbExCd2"));
  auto* left = panel->ParamControl<QAbstractButton>(QStringLiteral("chkFiboDL"));
  code->SetCd(QStringLiteral("7203"));
  left->setChecked(true);
  panel->ParamControl<TKvMaskEdit>(QStringLiteral("FiboDfE"))->SetValue(5);
  panel->StoreParams();
  panel->ShowParams();
  EXPECT_EQ(code->GetCd(), QStringLiteral("7203"));
  EXPECT_TRUE(left->isChecked());
  EXPECT_EQ(panel->BlinkItemChoice(), chiNone);
  EXPECT_EQ(Param(chtDay).FiboDf, 5) << "the depth itself is stored";
  const TEditSetup* renko = panel->ParamControls().SetupOf(panel->ParamControl<TKvMaskEdit>(QStringLiteral("RenkoWE")));
  ASSERT_NE(renko, nullptr);
  // The fixed box size takes its range from a chart's prices. With no chart the plain range of 1
  // to 1000 must remain, even though RenkoR is false.
  EXPECT_EQ(renko->Min, Currency(1));
  EXPECT_EQ(renko->Max, Currency(1000));
  EXPECT_TRUE(panel->ParamControl<QLabel>(QStringLiteral("RenkoL"))->isHidden());
}

TEST_F(ParamPanelTest, TheStochasticsSlowLineIsEditableWhileItIsDrawn) {
  Param(chtDay).Sto3D = false;
  // Both starting states are set explicitly, the flag off and chiSto2 out of the shown items, so
  // the button click is the one change between the two groups of checks.
  ChtSlots[chtDay][Mode].ChtIndexs.Exclude(chiSto2);
  auto panel = Open(chtDay);
  auto* sto3 = panel->ParamControl<QWidget>(QStringLiteral("Sto3E"));
  EXPECT_FALSE(sto3->isEnabled());
  EXPECT_FALSE(panel->ParamControl<QWidget>(QStringLiteral("btnSto3"))->isEnabled());
  panel->ParamControl<QAbstractButton>(QStringLiteral("btnSto3D"))->click();
  EXPECT_TRUE(Param(chtDay).Sto3D);
  EXPECT_TRUE(sto3->isEnabled());
  EXPECT_TRUE(panel->ParamControl<QWidget>(QStringLiteral("btnSto3"))->isEnabled());
}

TEST_F(ParamPanelTest, TheToolWindowsLineButtonsOpenNoStyleDialog) {
  int calls = 0;
  // The opener counts and reports success, so a call would behave like an accepted dialog. It
  // captures calls by reference, which is why the fixture's destructor clears it.
  SetLineDlgOpener([&](TChartA*, const QString&, bool, QWidget*) { return ++calls > 0; });
  auto panel = Open(chtDay);
  panel->ParamControl<QAbstractButton>(QStringLiteral("btnLinePen10"))->click();
  panel->ParamControl<QAbstractButton>(QStringLiteral("btnBandColor36"))->click();
  EXPECT_EQ(calls, 0) << "no chart to style";
}

TEST_F(ParamPanelTest, TheCrossListsNameTheAveragesPeriods) {
  // The periods go in before Open because the list texts are built from them. SimAvAk 5 stands for
  // average 2 crossing average 3, hence 25 and 75 in the expected text.
  Param(chtDay).Ave2 = 25;
  Param(chtDay).Ave3 = 75;
  SimThs(chtDay).SimAvAk = 5;
  auto panel = Open(chtDay);
  auto* cross = panel->ParamControl<QComboBox>(QStringLiteral("cmbAvAk"));
  EXPECT_EQ(cross->currentIndex(), 5);
  EXPECT_EQ(cross->currentText(), QStringLiteral("「25日平均」 が 「75日平均」 を上抜く"));
}

TEST_F(ParamPanelTest, RightClickingAnOptionWithoutAChartChangesNothing) {
  TMessageRecorder messages;
  // The whole row of sets is zeroed and checked later, not just the one on the panel, so a value
  // copied into another set is noticed too.
  for (int m = 0; m < ChtSetCount; ++m) ChartParams[chtDay][size_t(m)].SimYosumi = 0;
  auto panel = Open(chtDay);
  auto* group = panel->ParamControl<TRadioGroupA>(QStringLiteral("rdgSimYosumi"));
  ASSERT_TRUE(group->OnClickR);
  // The handler is called directly with item 1 in place of a real right click. It must neither
  // write that index nor put up a message.
  group->OnClickR(group, 1);
  for (int m = 0; m < ChtSetCount; ++m) EXPECT_EQ(ChartParams[chtDay][size_t(m)].SimYosumi, 0) << m;
  EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(ParamPanelTest, TheNSignalAndTheWeeklyMarksEnableTheirOwnFields) {
  // Ave4D1 3 swaps the second period edit for the signal period edit, while the weekly marks
  // depend on the bar kind and are off on weekly bars. The panel is opened anew per case, after
  // the field is set.
  struct TCase {
    const char* Name;
    TChartStyle Style;
    int Ave4D1;
    bool SecondPeriod, SignalPeriod, WeeklyMarks;
  } cases[] = {
      {"daily, DEMA", chtDay, 1, true, false, true},
      {"daily, N signal", chtDay, 3, false, true, true},
      {"weekly, EMA", chtWeek, 0, true, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Param(c.Style).Ave4D1 = c.Ave4D1;
    auto panel = Open(c.Style);
    EXPECT_EQ(panel->ParamControl<QWidget>(QStringLiteral("Ave4SE"))->isEnabled(), c.SecondPeriod);
    EXPECT_EQ(panel->ParamControl<QWidget>(QStringLiteral("Ave4SgE"))->isEnabled(), c.SignalPeriod);
    EXPECT_EQ(panel->ParamControl<QWidget>(QStringLiteral("chkSimWeek"))->isEnabled(), c.WeeklyMarks);
  }
}

// Walks the binding table, so a new numeric row is covered without editing this test. Each bound
// is passed by the smallest step the edit can show.
TEST_F(ParamPanelTest, EveryNumberEditRefusesOneStepBeyondEachBound) {
  auto panel = Open(chtDay);
  panel->show();
  TTransferRecords rec{Param(chtDay), SimThs(chtDay), chtDay};
  for (const TParamBinding& row : ParamBindings()) {
    if (!row.IsNumericEdit()) continue;
    // Box sizes, exits and pattern thresholds take the ranges of their mode.
    if (row.Rule == TBindRule::BoxSize || row.Rule == TBindRule::ExitPair || row.Rule == TBindRule::ShiftPair) continue;
    auto* edit = panel->ParamControl<TKvMaskEdit>(row.Control);
    ASSERT_NE(edit, nullptr) << row.Control.toStdString();
    // The edit must be on the visible page to take focus and keys.
    panel->pgcIndex->setCurrentIndex(row.Page);
    // A field another choice turns off takes no typing at all.
    if (!edit->isEnabled()) continue;
    // Integer edits step by 1 whatever their mask says. A mask with two decimals divides the unit
    // twice, 1 to 0.1 to 0.01, so a maximum of 100 is tried with 100.01.
    const int decimals = row.DataType == dtInteger ? 0 : MaskDecimals(row.Mask);
    Currency unit(1);
    for (int d = 0; d < decimals; ++d) unit /= Currency(10);
    const QString before = FieldText(row, row.Key, rec);
    for (const Currency beyond : {row.Max + unit, row.Min - unit}) {
      // The widest edits take no more digits than their bound has.
      if (beyond > Currency(9999999)) continue;
      const QString text = QString::number(beyond.ToDouble(), 'f', decimals);
      SCOPED_TRACE(row.Control.toStdString() + " " + text.toStdString());
      EXPECT_FALSE(Type(edit, text.toLatin1().constData()));
      // rec refers to the live record, so this also catches a value that was stored although the
      // check refused it.
      EXPECT_EQ(FieldText(row, row.Key, rec), before);
      // The refused text is dropped before the next case.
      edit->SetValue(edit->Value());
      // Typing marked the edit as modified; clearing the mark lets the next case start from an
      // untouched control.
      edit->setModified(false);
    }
  }
}

TEST_F(ParamPanelTest, EveryRuleCaptionIsShownAndReadsItsMode) {
  // With this value the captions swap sides: the label with k in its name announces the sale and
  // the one with u the purchase, in both text and colour.
  Param(chtDay).Av1SGJ = 3;
  Param(chtDay).OldKn = 0;
  auto panel = Open(chtDay);
  // Looking up a name builds its page, so a null result means that no page has a control for that
  // caption.
  for (const QStringList& names : {RuleCaptionNames(), PlacedCaptionNames()})
    for (const QString& name : names) EXPECT_NE(panel->ParamControl<QWidget>(name), nullptr) << name.toStdString();
  const QString prefix = QStringLiteral("　　傾きが　　　　　　　　　　‰");
  auto* buy = panel->ParamControl<QLabel>(QStringLiteral("SimAv1SkL"));
  auto* sell = panel->ParamControl<QLabel>(QStringLiteral("SimAv1SuL"));
  ASSERT_TRUE(buy && sell);
  EXPECT_EQ(buy->text(), prefix + QStringLiteral("以下で売り"));
  EXPECT_EQ(sell->text(), prefix + QStringLiteral("以上で買い"));
  // The trend-following buy caption takes the sell colours.
  EXPECT_EQ(buy->palette().color(QPalette::WindowText), RuleColours(true).SecondPen);
  EXPECT_EQ(sell->palette().color(QPalette::WindowText), RuleColours(true).FirstPen);
  EXPECT_EQ(panel->ParamControl<QLabel>(QStringLiteral("Av1L"))->text(), QStringLiteral("日"));
  // The old-price buttons keep their line names without a shift kind.
  EXPECT_EQ(panel->ParamControl<QAbstractButton>(QStringLiteral("OldKn1L"))->text(), QStringLiteral("ライン1："));
}

TEST_F(ParamPanelTest, ThePeriodEditRenewsTheCrossCaptions) {
  Param(chtDay).Ave3 = 75;
  auto panel = Open(chtDay);
  auto* up = panel->ParamControl<QAbstractButton>(QStringLiteral("chkAvAkUp"));
  EXPECT_EQ(up->text(), QStringLiteral("クロスが 「75日」 より上にある"));
  // Asserted, because the checks below mean nothing unless 100 was accepted. Neither StoreParams
  // nor ShowParams is called: the accepted edit alone must update the record and the caption.
  ASSERT_TRUE(Type(panel->ParamControl<TKvMaskEdit>(QStringLiteral("Ave3E")), "100"));
  EXPECT_EQ(Param(chtDay).Ave3, 100);
  EXPECT_EQ(up->text(), QStringLiteral("クロスが 「100日」 より上にある"));
}

TEST_F(ParamPanelTest, WithoutAChartTheReadOutsStayEmpty) {
  auto panel = Open(chtDay);
  for (const TReadoutControl& c : ReadoutControls) {
    // findChild builds no page, so the read-outs must exist as soon as the panel is open. The cast
    // below relies on each of these labels having been created as a TKvStaticTextN.
    auto* t = panel->findChild<QLabel*>(QString::fromLatin1(c.Name));
    ASSERT_NE(t, nullptr) << c.Name;
    EXPECT_EQ(static_cast<TKvStaticTextN*>(t)->Value(), Currency()) << c.Name;
  }
  EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("btnEnDollar"))->isEnabled());
}

TEST_F(ParamPanelTest, NoPageIsBuiltUntilItIsShownOrOneOfItsControlsIsAskedFor) {
  auto panel = Open(chtDay);
  for (int page = 1; page <= TreePageLast; ++page) EXPECT_FALSE(panel->ParamControls().PageBuilt(page)) << page;
  // Changed while the page does not exist yet: ShowParams has to keep the 37 for the row until the
  // look-up builds the edit.
  Param(chtDay).Ave2 = 37;
  panel->ShowParams();
  auto* edit = panel->ParamControl<TKvMaskEdit>(QStringLiteral("Ave2E"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Value().toInt(), 37) << "the page shows what its rows were last given";
  const int page = panel->ParamControls().PageOf(QStringLiteral("Ave2E"));
  EXPECT_TRUE(panel->ParamControls().PageBuilt(page));
  int built = 0;
  for (int p = 1; p <= TreePageLast; ++p) built += panel->ParamControls().PageBuilt(p);
  // PageBuilt counts as 0 or 1 in the sum, so 1 proves that asking for Ave2E built its own page
  // and no other.
  EXPECT_EQ(built, 1);
  // A page the stack turns to is built before it shows.
  const int other = panel->ParamControls().PageOf(QStringLiteral("btnSqueeze"));
  ASSERT_GT(other, 0);
  panel->pgcIndex->setCurrentIndex(other);
  EXPECT_TRUE(panel->ParamControls().PageBuilt(other));
  EXPECT_NE(panel->pgcIndex->currentWidget()->findChild<QWidget*>(QStringLiteral("btnSqueeze")), nullptr);
}

TEST_F(ParamPanelTest, PagesBuiltLateShowWhatPagesBuiltAtOnceShow) {
  // Fit flag on, the exits in amounts and a few values away from their
  // defaults, so looks, ranges, captions and states all differ from a
  // fresh page.
  Param(chtDay).Fitting = true;
  Param(chtDay).KtRitu = false;
  Param(chtDay).Ave1 = 11;
  Param(chtDay).Ave4D1 = 3;
  // Open is not used here because the pages must exist before style, set and Renew are applied.
  // This panel refreshes real controls, while the late one has to replay values kept for its rows.
  auto early = std::make_unique<TChartIndexAF>(true);
  early->ParamControls().BuildAllPages();
  early->SetStyleNo(chtDay);
  early->SetIniModeNo(Mode);
  early->Renew();
  auto late = Open(chtDay);
  late->ParamControls().BuildAllPages();
  const QStringList want = PageLooks(*early), got = PageLooks(*late);
  // Asserted before the loop, which indexes both lists with the same position.
  ASSERT_EQ(got.size(), want.size());
  for (qsizetype i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].toStdString(), want[i].toStdString());
}

TEST_F(ParamPanelTest, EveryRowsControlLeadsToTheRowsOwnPage) {
  // What a row of a page not built is given waits under the row's page: a
  // look-up of its control's name builds that same page.
  auto panel = Open(chtDay);
  const TParamControls& controls = panel->ParamControls();
  for (const TParamBinding& row : ParamBindings())
    if (row.Page >= 1 && row.Page < panel->pgcIndex->count())
      EXPECT_EQ(controls.PageOf(row.Control), row.Page) << row.Control.toStdString();
}

TEST_F(ParamPanelTest, RowsOfPagesNotBuiltStoreWhatTheyWereShown) {
  auto panel = Open(chtWeek);
  TTransferRecords rec{Param(chtWeek), SimThs(chtWeek), chtWeek};
  FillSample(rec, 3, PlainRow);
  TChartParam wp = Param(chtWeek);
  TSimThRec wt = SimThs(chtWeek);
  panel->ShowParams();
  FillSample(rec, 4, PlainRow);
  panel->StoreParams();
  // Asserted after the write-back: had a page been built on the way, the values would have passed
  // through real controls and the test would say nothing about rows without one.
  for (int page = 1; page <= TreePageLast; ++page) ASSERT_FALSE(panel->ParamControls().PageBuilt(page)) << page;
  const TTransferRecords w{wp, wt, chtWeek}, g{Param(chtWeek), SimThs(chtWeek), chtWeek};
  for (const TParamBinding& row : ParamBindings()) {
    if (!PlainRow(row)) continue;
    const QString key = ShownKey(row, wp);
    EXPECT_TRUE(SameField(row, key, w, g)) << row.Control.toStdString();
  }
}
