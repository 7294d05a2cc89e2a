// The price install window offscreen: the market check-list with its
// headings, the stock count after a click, the panels of a first start and
// of a later one, a run with its progress line, cancel, and what closing
// does to the read markets, the main window and the price read.
#include "downloadui/KBDownload.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "../components/ModalCloser.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

// Counts how often the window asks for the market checks to be reloaded, which it should do only
// for changed markets that are kept.
struct TTreeMain : TMainWindowLink {
  int Reloads = 0;
  void ReloadSijoChecks() override { ++Reloads; }
};

class KBDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SavedFirstRun = ::FirstRun;
    ::FirstRun = false;
    ::TreeSijos[0] = QStringLiteral(",NK");
    SetMainWindowLink(&Main);
    Master.cdsCd->CreateDataSet();
    // With just NK ticked two of the four stocks count: 7203 through its N225 mark and 6758
    // through its group. 9984 needs P1 and 8306 needs P2.
    Stock("7203", "A0", "P1", "1", "");
    Stock("6758", "A0", "P1", "", "a");  // a group member outside the markets
    Stock("9984", "A0", "P1", "", "");
    Stock("8306", "A0", "P2", "", "");
  }
  void TearDown() override {
    SetMainWindowLink(nullptr);
    ::FirstRun = SavedFirstRun;
  }
  void Stock(const char* code, const char* kn, const char* sj, const char* n225, const char* grp) {
    TClientDataSet& m = *Master.cdsCd;
    m.Append();
    m.FieldByName("Cd")->SetAsString(QString::fromLatin1(code));
    m.FieldByName("Kn")->SetAsString(QString::fromLatin1(kn));
    m.FieldByName("Sj")->SetAsString(QString::fromLatin1(sj));
    m.FieldByName("N225")->SetAsString(QString::fromLatin1(n225));
    m.FieldByName("Grp")->SetAsString(QString::fromLatin1(grp));
    m.FieldByName("Dust")->SetAsString(QStringLiteral("0"));
    m.Post();
  }
  // A window shown, its download and read recorded.
  std::unique_ptr<TKBDownloadF> Open() {
    auto form = std::make_unique<TKBDownloadF>();
    // Each download reports 1200 bytes, so four stocks add up to the 4,800 of the result line.
    // OnDownload runs inside the download, which lets a test press cancel in the middle of a run.
    form->Download = [this](const QString& code) -> qint64 {
      Downloads << code;
      if (OnDownload) OnDownload();
      return 1200;
    };
    form->StartRead = [this] { ++Reads; };
    form->ServiceReady = [] { return true; };
    form->show();
    return form;
  }
  // Gives -1 for an unknown caption. The callers pass the result straight to item(), which returns
  // null for such a row, so the caption has to exist.
  static int Row(const char* caption) {
    for (int i = 0; i < KnSjOpCount; ++i)
      if (GetKnSjOpCaption(i) == QString::fromUtf8(caption)) return i;
    return -1;
  }

  TSettingsGuard Saved;
  TScopedProgramFolder Home;
  bool SavedFirstRun = false;
  TTreeMain Main;
  TLibDmF Master;
  QStringList Downloads;
  std::function<void()> OnDownload;
  int Reads = 0;
};

TEST_F(KBDownloadTest, MarketListWithHeadingsAndTheCountAfterAClick) {
  auto form = Open();
  ASSERT_EQ(form->chkKnSjOp->count(), KnSjOpCount);
  for (int i = 0; i < KnSjOpCount; ++i) {
    SCOPED_TRACE(i);
    // An entry with an empty kind is a heading and must not offer a check box.
    const bool heading = GetKnSjOpKn(i).isEmpty();
    EXPECT_EQ(form->chkKnSjOp->item(i)->text(), GetKnSjOpCaption(i));
    EXPECT_EQ(bool(form->chkKnSjOp->item(i)->flags() & Qt::ItemIsUserCheckable), !heading);
  }
  EXPECT_EQ(form->chkKnSjOp->item(Row("日経２２５"))->checkState(), Qt::Checked);
  EXPECT_EQ(form->VTreeCntL->text(), QStringLiteral("銘柄数： 2")) << "the Nikkei stock and the group member";
  // P1 holds three of the stocks, but 7203 and 6758 are counted already, so just 9984 is added: 2
  // becomes 3.
  form->chkKnSjOp->item(Row("東証プライム"))->setCheckState(Qt::Checked);
  EXPECT_EQ(form->VTreeCntL->text(), QStringLiteral("銘柄数： 3"));
  EXPECT_EQ(::TreeSijos[0], QStringLiteral(",NK,P1"));
  EXPECT_TRUE(form->Changed);
  // Qt sets a check state from code even on an item the user can't tick, so the window itself has
  // to ignore the change.
  form->chkKnSjOp->item(0)->setCheckState(Qt::Checked);  // a heading: nothing happens
  EXPECT_EQ(::TreeSijos[0], QStringLiteral(",NK,P1"));
}

TEST_F(KBDownloadTest, FirstStartAndLaterStartPanels) {
  // FirstRun is set before Open, which builds and shows the window with its panels in their state.
  // The checks on the radio button, the read box and the result line hold for both starts.
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first start" : "later start");
    ::FirstRun = first;
    auto form = Open();
    EXPECT_EQ(form->InstallL->isEnabled(), first);
    EXPECT_EQ(form->NoInstL->isEnabled(), !first);
    EXPECT_EQ(form->pnlUpdate->isEnabled(), !first);
    EXPECT_TRUE(form->rdoUpdate[1]->isChecked());
    EXPECT_TRUE(form->chkGetWeb->isChecked());
    EXPECT_EQ(form->RetL->text(), QStringLiteral("-----"));
    EXPECT_FALSE(form->btnCancel->isVisible());
  }
}

// NK, P1 and the newly ticked P2 cover the four stocks. The first update button keeps the changed
// markets, hence one reload.
TEST_F(KBDownloadTest, RunShowsItsProgressLineAndGoesOnWithTheRead) {
  ::TreeSijos[0] = QStringLiteral(",NK,P1");
  auto form = Open();
  form->rdoUpdate[0]->setChecked(true);
  form->chkKnSjOp->item(Row("東証スタンダード"))->setCheckState(Qt::Checked);
  form->btnDo->click();
  EXPECT_EQ(Downloads, QStringList({"7203", "6758", "9984", "8306"}));
  EXPECT_EQ(form->RetL->text(), QStringLiteral("読込銘柄数：4　　サイズ：4,800 byte"));
  EXPECT_TRUE(form->Done);
  EXPECT_FALSE(form->isVisible()) << "a finished run with the read checked closes";
  EXPECT_EQ(Reads, 1);
  EXPECT_EQ(Main.Reloads, 1) << "the read markets changed and are to be updated";
}

TEST_F(KBDownloadTest, CancelStopsBeforeTheNextStockAndStartsNoRead) {
  ::TreeSijos[0] = QStringLiteral(",NK,P1");
  auto form = Open();
  // The click comes while 7203 is being downloaded: that stock is completed and the loop stops
  // before 6758.
  OnDownload = [&] { form->btnCancel->click(); };
  form->btnDo->click();
  EXPECT_EQ(Downloads, QStringList({"7203"}));
  EXPECT_FALSE(form->Done);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->btnClose->isVisible());
  EXPECT_FALSE(form->btnCancel->isVisible());
  // The read box is still ticked here, so it is the unfinished run that keeps the close from
  // starting a read.
  form->close();
  EXPECT_EQ(Reads, 0);
}

TEST_F(KBDownloadTest, ClosingWithoutUpdateKeepsTheReadMarkets) {
  auto form = Open();
  // With the read unticked the window stays open after the run, so the close below is the test's
  // own.
  form->chkGetWeb->setChecked(false);
  form->chkKnSjOp->item(Row("日経２２５"))->setCheckState(Qt::Unchecked);
  form->chkKnSjOp->item(Row("東証スタンダード"))->setCheckState(Qt::Checked);
  EXPECT_EQ(::TreeSijos[0], QStringLiteral(",P2")) << "the install runs on the ticked markets";
  form->btnDo->click();
  // 7203 drops out with NK and 8306 comes in with P2, while 6758 stays for its group whatever is
  // ticked.
  EXPECT_EQ(Downloads, QStringList({"6758", "8306"}));
  form->close();
  EXPECT_EQ(::TreeSijos[0], QStringLiteral(",NK")) << "「更新しない(元のまま)」";
  EXPECT_EQ(Main.Reloads, 0);
  EXPECT_EQ(Reads, 0);
}

TEST_F(KBDownloadTest, WithoutAServiceNothingRuns) {
  auto form = Open();
  // Replaced after the window is open, so the answer has to be asked for at the click.
  form->ServiceReady = [] { return false; };
  QString said;
  // Registered before the click, because the message box holds the click until it is closed.
  // QMessageBox names its text label qt_msgbox_label; another dialog would give an empty text.
  OnNextModal([&](QDialog* box) {
    said = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
               ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text()
               : QString();
    box->reject();
  });
  form->btnDo->click();
  EXPECT_TRUE(said.startsWith(QStringLiteral("「株価インストール」には更新サービスが必要です"))) << said.toStdString();
  EXPECT_TRUE(Downloads.isEmpty());
  EXPECT_FALSE(form->Done);
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
