// The listing wizard: each path of the flow chart and its repairs, and the
// flow chart whole at the window's first size.
#include "maintenanceui/CdWizardF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "controls/buttons/GrpButton.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "maintenance/MasterFixture.h"

namespace {

// Stands in for the main window. Groups is the group filter the wizard is told the tree has, and
// the two counters tell a reset of the market preset from a plain rebuild of the tree.
struct TTreeHost : TMainWindowLink {
  QString Groups;
  int Presets = 0, Rebuilds = 0;
  QString TreeGroups() const override { return Groups; }
  void ResetSijoPreset() override { ++Presets; }
  void CdsCdToVTree() override { ++Rebuilds; }
};

class CdWizardFTest : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    ASSERT_TRUE(Lib->cdsCd_CloseOpen());
    // TreeSijos is global, so the first list is kept here and put back in TearDown. The test list
    // starts with a comma, and each market follows its own comma: ",P1".
    SavedList = TreeSijos[0];
    TreeSijos[0] = QStringLiteral(",P1");
    SetMainWindowLink(&Host);
  }
  void TearDown() override {
    SetMainWindowLink(nullptr);
    TreeSijos[0] = SavedList;
    MasterTest::TearDown();
  }
  QString SavedList;
  TTreeHost Host;
};

TEST_F(CdWizardFTest, AnUnknownCodeLightsTheMissingMasterAndOpensTheEditorOnClose) {
  TCdWizardF form;
  form.SetCd(QStringLiteral("9999"));
  // In these tests BoxState is 2 for an NG box on the path, 1 for any other box that was reached
  // and 0 for one the path passes by.
  EXPECT_EQ(form.BoxState(QStringLiteral("shpMstNG1")), 2);
  EXPECT_EQ(form.BoxState(QStringLiteral("shpMstOk1")), 0);
  EXPECT_TRUE(form.btnMstNG->isEnabled());
  EXPECT_FALSE(form.GrpButton->isEnabled());
  EXPECT_FALSE(form.chkDustA->isEnabled());
  // The wizard only sets OpenMaster and closes with Accepted; it is the caller who learns from the
  // two that the editor is wanted.
  form.btnMstNG->click();
  EXPECT_TRUE(form.OpenMaster);
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(CdWizardFTest, TakingAStockOutOfTheTrashShowsItsListingPath) {
  TCdWizardF form;
  form.SetCd(QStringLiteral("6501"));
  EXPECT_EQ(form.BoxState(QStringLiteral("shpDust")), 1);
  EXPECT_TRUE(form.chkDustB->isEnabled());
  // While the stock is in the trash the market repair stays disabled, since the trash comes first
  // on the path.
  EXPECT_FALSE(form.btnSjNG->isEnabled());
  // The click writes Dust to the master at once and the path is worked out again, so the later
  // boxes light without another SetCd.
  form.chkDustB->click();
  EXPECT_EQ(Value(QStringLiteral("6501"), TCdField::Dust), QStringLiteral("0"));
  EXPECT_EQ(form.BoxState(QStringLiteral("shpDspOk1")), 1);
  EXPECT_EQ(form.BoxState(QStringLiteral("shpSjOk1")), 1);
}

TEST_F(CdWizardFTest, AMarketOutsideTheListIsAddedOnce) {
  TCdWizardF form;
  form.SetCd(QStringLiteral("6758"));
  EXPECT_EQ(form.BoxState(QStringLiteral("shpDspNG1")), 2);
  EXPECT_EQ(form.BoxState(QStringLiteral("shpSjNG1")), 2);
  // Copied before the click, because the repair changes what the diagnosis says.
  const QString item = form.Diagnosis().ItemCode;
  ASSERT_FALSE(item.isEmpty());
  EXPECT_TRUE(form.btnSjNG->text().startsWith(QStringLiteral("[%1]市場を").arg(form.Diagnosis().ItemCaption)));
  form.btnSjNG->click();
  EXPECT_EQ(TreeSijos[0], QStringLiteral(",P1,") + item);
  EXPECT_EQ(form.BoxState(QStringLiteral("shpSjOk1")), 1);
  // Calls the handler itself: click() on a disabled QPushButton does nothing, and the rule that a
  // market is added once must hold in the handler too.
  form.btnSjNGClick();
  EXPECT_EQ(TreeSijos[0], QStringLiteral(",P1,") + item) << "a second press changes nothing";
  EXPECT_TRUE(form.SijoChanged);
}

TEST_F(CdWizardFTest, AGroupFilterHidesAListedStockAndAGroupListsIt) {
  // Set before the wizard is made, so it opens with the tree already limited to group 2.
  Host.Groups = QStringLiteral("2");
  {
    TCdWizardF form;
    form.SetCd(QStringLiteral("1332"));
    EXPECT_EQ(form.BoxState(QStringLiteral("shpSjOk1")), 1);
    // isHidden is used because the form is never shown: isVisible would be false for every label
    // in it.
    EXPECT_FALSE(form.SjOkL2->isHidden()) << "listed by market, but the tree shows group 2 only";
    form.SetCd(QStringLiteral("6758"));
    form.grbGrpNGChange(QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("6758"), TCdField::Grp), QStringLiteral("2"));
    EXPECT_EQ(form.BoxState(QStringLiteral("shpGrpOk1")), 1);
    EXPECT_TRUE(form.GrpOkL->text().startsWith(QStringLiteral("グループ[")));
    // "[*]" would mean that no particular group is named; the label has to name the one just
    // chosen.
    EXPECT_FALSE(form.GrpOkL->text().startsWith(QStringLiteral("グループ[*]")));
  }
  // The braces above destroy the wizard, and the rebuild comes only then. The market list was not
  // touched, so the preset must not be reset.
  EXPECT_EQ(Host.Rebuilds, 1) << "the tree is rebuilt when the wizard closes";
  EXPECT_EQ(Host.Presets, 0);
}

// At the size the window opens with, the trash frame holds its contents at
// their size and both group grids show every group.
TEST_F(CdWizardFTest, TheFlowChartShowsWholeAtItsFirstSize) {
  TCdWizardF form;
  form.show();
  // Lets the layouts run, so the sizes and positions read below are the real ones.
  QApplication::processEvents();
  auto* trash = form.findChild<QLabel*>(QStringLiteral("shpDust0"));
  ASSERT_NE(trash, nullptr);
  ASSERT_NE(trash->layout(), nullptr);
  EXPECT_GE(trash->height(), trash->layout()->minimumSize().height());
  EXPECT_GE(trash->width(), trash->layout()->minimumSize().width());
  for (const QWidget* w : {static_cast<QWidget*>(form.chkDustB), static_cast<QWidget*>(form.DustL)})
    EXPECT_TRUE(trash->rect().contains(w->geometry())) << w->objectName().toStdString();
  for (const TGrpButton* bar : {form.GrpButton, form.grbGrpNG}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    // visibleRegion is clipped by the parent widgets, so a button cut off by the frame fails the
    // check even if it fits inside the bar itself.
    const QRect visible = bar->visibleRegion().boundingRect();
    int shown = 0;
    // Buttons are numbered from 1. Each rectangle is taken one pixel smaller at the right and
    // bottom, so touching the edge is not counted as cut off.
    for (int i = 1; i <= bar->BtnCount(); ++i)
      if (visible.contains(bar->Btn(i).Rect.adjusted(0, 0, -1, -1))) ++shown;
    EXPECT_EQ(shown, bar->BtnCount());
  }
}

}  // namespace
