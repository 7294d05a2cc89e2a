// The optimiser window offscreen, opened on a chart as the indicator panel
// will open it: the first activation on daily and minute charts, the
// parameter rows in their edits, the session choice, and what closing
// stores and leaves.

#include "screeningui/CalcIndexF.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ModalCloser.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/Settings.h"

namespace {

// Drives the optimiser window offscreen against a chart the fixture owns. Each test sets the chart
// and the global settings first, because opening the form reads both, then checks widgets found by
// object name. From there the tests follow input through to its effects: radio clicks change the
// mode and the evaluation count, session choices rewrite the list, and closing writes the form's
// values back to the globals while the chart stays as it was.
class CalcIndexFTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last, after the chart and the program folder.
  TSettingsGuard SavedSettings;
  TScopedProgramFolder Home;
  TChartA Chart;

  void SetUp() override {
    InitParamSetDefaults();
    Chart.Code = QStringLiteral("1301");
    Chart.IniMode = 29;
    Chart.GetParam().Rsi1 = 14;
    Chart.SetChtIndexs(TChtItems{chiRSI1});
    Chart.SetSimulations(TSimItems{smRs1k, smRs1u});
  }

  // The form as the indicator panel opens it, shown (not modally).
  std::unique_ptr<TCalcIndexF> Open(TSimItem ASim) {
    // Chart, signal and indicator go in before show(), since the first activation lays out the
    // rows from them. show() returns at once, so the test body goes on with the window open. The
    // form keeps a pointer to the fixture's Chart, so it must not outlive the test.
    auto form = std::make_unique<TCalcIndexF>();
    form->SetChart(&Chart);
    form->SetSimItem(ASim);
    form->SetChtItem(chiRSI1);
    form->SetMarkItemsText([](TChtItem, TSimItem) { return QStringLiteral("ＲＳＩ / △▽"); });
    form->show();
    return form;
  }

  // Matches on type as well as object name, so changing a widget's class fails here just as
  // renaming it does. QWidget as T finds a widget of whatever class when only its visible or
  // enabled state matters.
  template <class T>
  static T* Child(QWidget& AForm, const char* AName) {
    T* w = AForm.findChild<T*>(QLatin1String(AName));
    EXPECT_NE(w, nullptr) << AName;
    return w;
  }
  // Converts the edit's variant to Currency, so the expectations do not depend on the type the
  // edit holds.
  static Currency ValueOf(QWidget& AForm, const char* AName) {
    return VarAsTypeDef(Child<TKvMaskEdit>(AForm, AName)->Value(), TVarType::Currency, VarFromCurrency(Currency()))
        .value<Currency>();
  }
};

TEST_F(CalcIndexFTest, DailyChartHidesTheMinuteControls) {
  CalcKey = 9;
  auto form = Open(smRs1k);
  QCheckBox* tick = Child<QCheckBox>(*form, "chkTickFun");
  EXPECT_EQ(tick->text(), QStringLiteral("・・・・・"));
  EXPECT_FALSE(tick->isEnabled());
  EXPECT_FALSE(Child<QWidget>(*form, "cstFun")->isVisible());
  EXPECT_FALSE(Child<QWidget>(*form, "cstCombos")->isVisible());
  EXPECT_FALSE(Child<QWidget>(*form, "pnlTickFun")->isEnabled());
  // A stored score key outside 0..4 becomes 4.
  EXPECT_EQ(CalcKey, 4);
  EXPECT_EQ(Child<QComboBox>(*form, "cmbCalcKey")->currentIndex(), 4);
  EXPECT_TRUE(Child<QWidget>(*form, "kvgRet")->isVisible());
  EXPECT_EQ(form->windowTitle(), QStringLiteral(" 指標の最適パラメータ計算"));
}

TEST_F(CalcIndexFTest, MinuteChartShowsTheMinuteControls) {
  Chart.Style = chtFun;
  auto form = Open(smRs1k);
  QCheckBox* tick = Child<QCheckBox>(*form, "chkTickFun");
  EXPECT_EQ(tick->text(), QStringLiteral("任意分足"));
  EXPECT_TRUE(tick->isEnabled());
  EXPECT_TRUE(Child<QWidget>(*form, "cstFun")->isVisible());
  EXPECT_TRUE(Child<QWidget>(*form, "cstCombos")->isVisible());
  // The bar length is row 0, 5..30 minutes in steps of 5.
  EXPECT_EQ(ValueOf(*form, "Kikan0SE"), Currency(5));
  EXPECT_EQ(ValueOf(*form, "Kikan0EE"), Currency(30));
  EXPECT_EQ(ValueOf(*form, "Step0E"), Currency(5));
  EXPECT_TRUE(Child<QWidget>(*form, "btnZengo0")->isEnabled());
}

TEST_F(CalcIndexFTest, RowsAreLaidIntoTheirEdits) {
  auto form = Open(smRs1k);
  EXPECT_EQ(Child<QLabel>(*form, "Kikan2L")->text(), QStringLiteral("ＲＳＩ期間 [  14 ]"));
  EXPECT_EQ(ValueOf(*form, "Kikan2SE"), Currency(4));
  EXPECT_EQ(ValueOf(*form, "Kikan2EE"), Currency(24));
  EXPECT_EQ(ValueOf(*form, "Step2E"), Currency(1));
  EXPECT_EQ(ValueOf(*form, "KaiEE"), Currency(50));
  EXPECT_EQ(Child<QLabel>(*form, "UriParaL")->text().left(6), QStringLiteral("ＲＳＩ上限線"));
  // Row 2 runs 4..24 in steps of 1, which is (24 - 4) / 1 + 1 = 21 values; the other rows multiply
  // that by 6, giving 126.
  EXPECT_EQ(Child<TProgressBarA>(*form, "ProgressBar")->maximum(), 6 * 21);
  EXPECT_EQ(Child<QLabel>(*form, "RetAndL")->text(), QStringLiteral("[ -- ] 件"));
  EXPECT_EQ(Child<QLabel>(*form, "SimAndL")->text(), QStringLiteral("[  0 ] 件"));
  TKvGrid* grid = Child<TKvGrid>(*form, "kvgRet");
  EXPECT_EQ(grid->Columns(2).FxTitle(), QStringLiteral("逆張／順張"));
  // Row n stands in grid column n + 1: row 2, the RSI period, is column 3, and row 0, the bar
  // length, is column 1.
  EXPECT_EQ(grid->Columns(3).FxTitle(), QStringLiteral("ＲＳＩ期間"));
  EXPECT_EQ(grid->ColWidths(1), 0);  // no bar-length column on a daily chart

  // The range side, then mode 4: 107 evaluations, no step of its own.
  Child<QRadioButton>(*form, "rdoPara")->click();
  EXPECT_TRUE(Child<QWidget>(*form, "pnlKai")->isEnabled());
  EXPECT_FALSE(Child<QWidget>(*form, "pnlKikan2")->isEnabled());
  Child<QRadioButton>(*form, "rdoCalcIdx4")->click();
  EXPECT_EQ(CalcIdx, 4);
  EXPECT_EQ(Child<TProgressBarA>(*form, "ProgressBar")->maximum(), 107);
  for (const char* step : {"Step1E", "Step2E", "Step3E", "Step4E", "KStepE", "UStepE"})
    EXPECT_EQ(ValueOf(*form, step), Currency(-1)) << step;
}

TEST_F(CalcIndexFTest, CountBeyond32BitsIsReportedAndKeepsTheMaximum) {
  auto form = Open(smRs1k);
  TProgressBarA* bar = Child<TProgressBarA>(*form, "ProgressBar");
  // Fatal, because the last check only shows that the maximum was kept if it started at 126.
  ASSERT_EQ(bar->maximum(), 6 * 21);
  QString text;
  // Must be registered before the count, as the modal box holds the call until it is closed. A
  // dialog that is not a message box leaves the text empty and fails the test.
  OnNextModal([&text](QDialog* dlg) {
    if (auto* box = qobject_cast<QMessageBox*>(dlg)) text = box->text();
    dlg->reject();
  });
  // Both ends are needed. Row 2 alone would give 99997 values, times 6 = 599982, which still fits
  // in 32 bits; row 1 multiplies that past the limit.
  Child<TKvMaskEdit>(*form, "Kikan1EE")->SetValue(100000);
  Child<TKvMaskEdit>(*form, "Kikan2EE")->SetValue(100000);
  form->SetProgressMax();
  EXPECT_FALSE(text.isEmpty());
  EXPECT_EQ(bar->maximum(), 6 * 21);
}

TEST_F(CalcIndexFTest, ExitSignalOpensOnItsOwnParameters) {
  // A mode left over from another signal, which opening on smKt1k has to replace with 1.
  CalcIdx = 3;
  Chart.GetParam().KtRitu = true;
  auto form = Open(smKt1k);
  EXPECT_EQ(CalcIdx, 1);
  EXPECT_TRUE(Child<QRadioButton>(*form, "rdoCalcIdx1")->isChecked());
  EXPECT_EQ(Child<QRadioButton>(*form, "rdoKikan")->text(), QStringLiteral("範囲パラメータの計算"));
  EXPECT_EQ(Child<QLabel>(*form, "KikanSL")->text(), QStringLiteral("下限"));
  // Without period parameters the range side is chosen.
  EXPECT_FALSE(Child<QRadioButton>(*form, "rdoKikan")->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(*form, "rdoPara")->isChecked());
}

TEST_F(CalcIndexFTest, SessionChoiceFillsTheSessionList) {
  Chart.Style = chtFun;
  CalcSessions = QStringLiteral("2,4");
  auto form = Open(smRs1k);
  QComboBox* combo = Child<QComboBox>(*form, "cmbSetSess");
  TKvMaskEdit* sessions = Child<TKvMaskEdit>(*form, "SessionsE");
  EXPECT_EQ(sessions->Value().toString(), QStringLiteral("2,4"));
  struct TCase {
    int Item;
    const char* Want;
  };
  // The order matters: item 0 keeps whatever list is there. It leaves the stored "2,4" at first,
  // but the "3" written by item 2 at the end.
  for (const TCase& c : {TCase{0, "2,4"}, TCase{1, "1,3,5"}, TCase{2, "3"}, TCase{0, "3"}}) {
    combo->setCurrentIndex(c.Item);
    // Called by hand because setCurrentIndex does not emit the signal of a user's choice, and the
    // first case may not change the index at all.
    form->cmbSetSessChange(true);
    EXPECT_EQ(CalcSetSess, c.Item);
    EXPECT_EQ(sessions->Value().toString(), QString::fromUtf8(c.Want)) << c.Item;
  }
}

TEST_F(CalcIndexFTest, ClosingStoresTheListsAndLeavesTheChart) {
  Chart.IniMode = 8;  // a set of the shared tables
  // Set again because the fixture chose the indicators while IniMode was still 29.
  Chart.SetChtIndexs(TChtItems{chiRSI1});
  // Copies, not references, so that a change made through the window would show up in the
  // comparison.
  const TItemSetRec items = Chart.GetItemSets();
  const TChartParam param = Chart.GetParam();
  // Both globals start out different from what the window is given below, so the new values can
  // only come from closing.
  CalcSameVal = true;
  CalcSessions = QStringLiteral("1,2,3");
  auto form = Open(smRs1k);
  Child<QCheckBox>(*form, "chkCalcSameVal")->setChecked(false);
  Child<TKvMaskEdit>(*form, "SessionsE")->SetValue(QStringLiteral("1,2"));
  form->close();
  EXPECT_FALSE(CalcSameVal);
  EXPECT_EQ(CalcSessions, QStringLiteral("1,2"));
  EXPECT_EQ(Chart.GetItemSets().ChtIndexs, items.ChtIndexs);
  EXPECT_EQ(Chart.GetItemSets().Simulations, items.Simulations);
  EXPECT_EQ(Chart.GetParam().Rsi1, param.Rsi1);
  EXPECT_EQ(Chart.GetParam().Fitting, param.Fitting);
}

}  // namespace
