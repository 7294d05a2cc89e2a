// The screening form offscreen: its controls follow the settings, refused
// input keeps it open with the message, the grid and presets, the refused
// close while workers run, the list columns refreshed by a run, the
// indicator choice, and the link's hidden run of an empty list.

#include "screeningui/ScrF.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ModalCloser.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/Settings.h"

namespace {

// The guard and the temporary program folder are members, so both are in place before SetUp loads
// the chart defaults.
class ScrFTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitChartDefaults();
  }

  // Runs Screening and answers the text of the message it showed.
  static QString MessageOf(TScrF& form) {
    QString text;
    // The handler is armed before Screening, because a modal box does not return until it is
    // closed. It reads the text and rejects the dialog. For a dialog of another kind the cast
    // gives null and the text stays empty.
    OnNextModal([&text](QDialog* dlg) {
      if (auto* box = qobject_cast<QMessageBox*>(dlg)) text = box->text();
      dlg->reject();
    });
    // The helper is meant for refused input only, so it also checks that no run took place.
    EXPECT_EQ(form.Screening(TJobSettings::Take()), TScreeningEnd::NotRun);
    return text;
  }
  TScopedProgramFolder Home;
};

TEST_F(ScrFTest, ControlsFollowTheSettings) {
  // The settings are changed before the form is built, since the constructor is what copies them
  // into the controls.
  ScrWeek = false;
  CPUkubun = 4;
  ScrAutoMode = 0;
  ScrTasuCnt = 12;
  TScrF form;
  form.SetScrSrc(3);
  EXPECT_EQ(form.windowTitle(), " サムネイルの「スクリーニング(指標計算)」");
  EXPECT_TRUE(form.chkDay->isChecked());
  EXPECT_FALSE(form.chkWeek->isChecked());
  EXPECT_TRUE(form.chkDay->font().underline());
  EXPECT_FALSE(form.chkWeek->font().bold());
  EXPECT_EQ(form.cmbCPUkubun->currentIndex(), 4);
  EXPECT_EQ(form.cmbCPUkubun->count(), 9);
  EXPECT_EQ(form.cmbScrAutoMode->itemText(3), "２番天底ﾀﾞｲﾊﾞｰｼﾞｪﾝｽ");
  EXPECT_FALSE(form.ScrAutoCntE->isEnabled());  // mode 0 picks no count
  EXPECT_EQ(form.ScrTasuCntE->value(), 12);
  EXPECT_EQ(form.ScrGrid->rowCount(), ChtSetCount);
  EXPECT_TRUE(form.rdoScrOldLimF->isChecked());
  // Without stored dates: one year back to today.
  EXPECT_EQ(form.dtpScrOldDayS->date(), form.dtpScrOldDayE->date().addYears(-1));
}

TEST(ScrOldDayDefaultStart, OneYearBackOnTheCalendar) {
  // One year back is counted on the calendar and not as 365 days. From the first of March after a
  // leap day, 365 days would only reach the second of March of the year before, and a leap day
  // itself has no counterpart there.
  const struct {
    const char* Name;
    TDateTime Today, Start;
  } cases[] = {
      {"LeapDayGoesToTheEndOfFebruary", EncodeDate(2024, 2, 29), EncodeDate(2023, 2, 28)},
      {"AfterALeapDayCounts366Days", EncodeDate(2024, 3, 1), EncodeDate(2023, 3, 1)},
      {"IntoALeapYearKeepsTheDay", EncodeDate(2025, 2, 28), EncodeDate(2024, 2, 28)},
      {"NewYearsDay", EncodeDate(2026, 1, 1), EncodeDate(2025, 1, 1)},
  };
  for (const auto& c : cases) EXPECT_EQ(ScrOldDayDefaultStart(c.Today), c.Start) << c.Name;
}

TEST_F(ScrFTest, RefusedInputShowsItsMessageAndKeepsTheFormOpen) {
  TScrF form;
  form.SetScrSrc(2);
  form.show();
  form.chkDay->setChecked(false);
  form.chkWeek->setChecked(false);
  form.chkMon->setChecked(false);
  EXPECT_EQ(MessageOf(form), "[日足/週足/月足]を選んで下さい");
  // The box has already written its setting although the run was refused.
  EXPECT_FALSE(ScrDay);

  // One style is chosen again so that the check gets past the styles and reaches the period, whose
  // start now lies a day after its end.
  form.chkMon->setChecked(true);
  form.rdoScrOldLimT->setChecked(true);
  form.dtpScrOldDayS->setDate(QDate(2024, 5, 2));
  form.dtpScrOldDayE->setDate(QDate(2024, 5, 1));
  EXPECT_EQ(MessageOf(form), "[期間指定]の「開始日」と「終了日」が異常です");
  // After the refusal the form has to be usable again: visible, with its close button and its grid
  // enabled.
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.btnClose->isVisible());
  EXPECT_TRUE(form.ScrGrid->isEnabled());
}

TEST_F(ScrFTest, EditsGridAndPresets) {
  TScrF form;
  // 20 is the largest value accepted here and 21 is refused. A refused value puts the edit back to
  // the stored setting, while an accepted one is stored at once.
  EXPECT_FALSE(form.ScrTasuAndEValidate(21));
  EXPECT_EQ(form.ScrTasuAndE->value(), ScrTasuAnd);
  EXPECT_TRUE(form.ScrTasuAndEValidate(20));
  EXPECT_EQ(ScrTasuAnd, 20);

  // Choosing row 5 fills its text and list box and leaves the text of row 8 empty, so the mark
  // belongs to the chosen row alone.
  form.ScrGridButtonClick(5);
  EXPECT_EQ(DefMyFitKey, 5);
  EXPECT_EQ(form.ScrGrid->item(5, 2)->text(), "銘柄リスト項目値");
  EXPECT_EQ(form.ScrGrid->item(8, 2)->text(), "");
  EXPECT_EQ(static_cast<QComboBox*>(form.ScrGrid->cellWidget(5, 3))->currentIndex(), 1);
  // Picking entry 2 from the list in row 7 writes its description into column 4 of the same row.
  form.ScrGridListCloseUp(7, 2);
  EXPECT_EQ(form.ScrGrid->item(7, 4)->text(), "売買マーク有効");

  // The preset sets several things together: the chosen row becomes 8, only the daily style stays
  // checked, and the grid moves to that row.
  form.SampleClick(3);
  EXPECT_EQ(DefMyFitKey, 8);
  EXPECT_TRUE(form.chkDay->isChecked());
  EXPECT_FALSE(form.chkWeek->isChecked());
  EXPECT_FALSE(form.chkMon->isChecked());
  EXPECT_EQ(form.ScrGrid->currentRow(), 8);
}

TEST_F(ScrFTest, ClosingIsRefusedWhileWorkersRun) {
  TMainWindowLink link;
  SetMainWindowLink(&link);
  // The form is created with new because it deletes itself on closing. A form on the stack would
  // be destroyed twice, and the QPointer shows when it has gone.
  auto* form = new TScrF;
  QPointer<TScrF> alive(form);
  form->show();
  // A running count of one makes the form refuse to close. Once it is back at zero the same call
  // goes through.
  link.IncJobCount();
  form->close();
  EXPECT_TRUE(form->isVisible());
  link.DecJobCount();
  form->close();
  // Deferred deletion waits for an event loop, which a test does not have, so these events are
  // sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());  // it frees itself
  SetMainWindowLink(nullptr);
}

// Records the calls of the main window, the chart page and the indicator
// panel in the order they came.
struct TCallLog : TMainWindowLink, TChartPageLink, TIndicatorPanelLink {
  void ApplyColumns() override { Calls << "ApplyColumns"; }
  void FillColumnGrid(bool keepTop) override { Calls << QStringLiteral("FillColumnGrid %1").arg(keepTop); }
  void ReDsp(bool now) override { Calls << QStringLiteral("ReDsp %1").arg(now); }
  // The owner's object name is logged to show which window was passed. HasWindow decides whether
  // an indicator settings window is reported as present.
  bool ShowScrSetIndex(QWidget* owner) override {
    Calls << QStringLiteral("ShowScrSetIndex %1").arg(owner ? owner->objectName() : QString());
    return HasWindow;
  }
  bool HasWindow = true;
  QStringList Calls;
};

TEST_F(ScrFTest, TheRunRefreshesTheListColumnsBeforeItChecksThePeriod) {
  TCallLog log;
  SetMainWindowLink(&log);
  TScrF form;
  form.rdoScrOldLimT->setChecked(true);
  form.dtpScrOldDayS->setDate(QDate(2024, 5, 2));
  form.dtpScrOldDayE->setDate(QDate(2024, 5, 1));
  EXPECT_EQ(MessageOf(form), "[期間指定]の「開始日」と「終了日」が異常です");
  // The message is about the period, yet both column calls are already logged, which proves the
  // order. The 1 is keepTop being true.
  EXPECT_EQ(log.Calls, QStringList({"ApplyColumns", "FillColumnGrid 1"}));

  // A refused style choice stops before the columns.
  log.Calls.clear();
  form.chkDay->setChecked(false);
  form.chkWeek->setChecked(false);
  form.chkMon->setChecked(false);
  EXPECT_EQ(MessageOf(form), "[日足/週足/月足]を選んで下さい");
  EXPECT_TRUE(log.Calls.isEmpty());
  SetMainWindowLink(nullptr);
}

TEST_F(ScrFTest, IndicatorChoiceOpensBesideTheFormThenRedrawsTheChart) {
  TCallLog log;
  SetChartPageLink(&log);
  // One object serves as both the panel link and the chart link, so the order of calls between the
  // two can be read from a single list.
  SetIndicatorPanelLinks(&log, nullptr);
  TScrF form;
  form.btnSc->click();
  EXPECT_EQ(log.Calls, QStringList({"ShowScrSetIndex ScrF", "ReDsp 1"}));

  // Without an indicator settings window the user is told, and the chart
  // is still drawn again.
  log.Calls.clear();
  log.HasWindow = false;
  QString text;
  // The handler has to be ready before the click, as the message box blocks until it is closed.
  OnNextModal([&text](QDialog* dlg) {
    if (auto* box = qobject_cast<QMessageBox*>(dlg)) text = box->text();
    dlg->reject();
  });
  form.btnSc->click();
  EXPECT_EQ(text, "「指標設定」は、このバージョンではまだ使用できません。");
  EXPECT_EQ(log.Calls, QStringList({"ShowScrSetIndex ScrF", "ReDsp 1"}));
  // The log is on the stack, so both links are cleared before the test ends.
  SetIndicatorPanelLinks(nullptr, nullptr);
  SetChartPageLink(nullptr);
}

TEST_F(ScrFTest, TheLinkRunsAHiddenFormAndItEndsByItself) {
  TScrFormLink link;
  // False creates the form without showing it. The link keeps it for the calls that follow.
  link.CreateScrForm(false);
  link.SetScrSrc(2);
  ASSERT_TRUE(link.Form());
  EXPECT_FALSE(link.Form()->isVisible());
  link.Screening(TJobSettings::Take());  // no main window: an empty list
  EXPECT_FALSE(link.LastScreeningOk());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Once the deferred deletion is delivered the form is gone, and the link must answer null and
  // not a stale pointer.
  EXPECT_EQ(link.Form(), nullptr);
}

}  // namespace
