// The failed-price window: a search over the price-read markets, the
// group action with its question and report, a cancelled group choice, the
// last read's failures listed once each with counts in thousands, and the
// group dialog that offers every group.
#include "maintenanceui/ErrGetKBF.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "components/ModalCloser.h"
#include "components/numbers/Dates.h"
#include "controls/buttons/GrpButton.h"
#include "datastore/market/MarketClock.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "maintenance/MasterFixture.h"

namespace {

// Every label text of a message box.
QString Texts(QDialog* d) {
  // Gathers the labels at every depth of the dialog, so a test can look for a phrase without
  // knowing which label holds it.
  QStringList out;
  for (const QLabel* l : d->findChildren<QLabel*>()) out << l->text();
  return out.join(u'|');
}

struct TListHost : TMainWindowLink {
  TCdNams List;
  // Only mode 0 yields the prepared list; any other mode gives an empty one.
  TCdNams CdNams(int mode) override { return mode == 0 ? List : TCdNams{}; }
  QString GrpHint(int no) const override { return QStringLiteral("Ｚ：異常銘柄%1").arg(no); }
  int LastTradeDate(TDateTime) const override { return Expected; }
  // The last trade date the window is told. The dates in the fixture's list are set relative to
  // it, so the tests don't depend on today's date.
  int Expected = 46000;
};

class ErrGetKBFTest : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    Lib->cdsCd->SetIndexFieldNames(QStringLiteral("Cd"));
    ASSERT_TRUE(Lib->cdsCd_CloseOpen());
    // One stock 30 days behind, one a single day behind, one with no date at all, and a group
    // index. A search must list only 7203 and 1332.
    Host.List = {{QStringLiteral("7203"), QStringLiteral("トヨタ自動車"), Host.Expected - 30},
                 {QStringLiteral("6758"), QStringLiteral("ソニー"), Host.Expected - 1},
                 {QStringLiteral("1332"), QStringLiteral("日本水産"), 0},
                 {QStringLiteral("_1"), QStringLiteral("グループ１"), 0}};
    SetMainWindowLink(&Host);
  }
  void TearDown() override {
    SetMainWindowLink(nullptr);
    MasterTest::TearDown();
  }
  TListHost Host;
};

TEST_F(ErrGetKBFTest, ASearchTicksStaleStocksAndGroupingCountsOnlyChanges) {
  TErrGetKBF form;
  form.show();
  ASSERT_EQ(form.Source, 1) << "no failed codes from a last read";
  EXPECT_FALSE(form.rdoErrGet[0]->isEnabled());
  form.btnDoClick();
  // Each line holds code and name, last date, and days behind: 7203 shows 30. A date of 0 becomes
  // asterisks with an NG mark in place of the number.
  ASSERT_EQ(form.Lines(), (QStringList{QStringLiteral("7203：トヨタ自動車,%1,30")
                                           .arg(DateToQDate(Host.Expected - 30).toString(QStringLiteral("yyyy/MM/dd"))),
                                       QStringLiteral("1332：日本水産,****/**/**,×：ＮＧ")}));
  EXPECT_EQ(form.TickedCodes(), (QStringList{QStringLiteral("7203"), QStringLiteral("1332")}));
  EXPECT_TRUE(form.btnGroup->isEnabled());

  // 1332 carries group "z" already.
  ASSERT_TRUE(Lib->cdsCd->Locate(QStringLiteral("Cd"), QStringLiteral("1332")));
  Lib->cdsCd->Edit();
  Lib->cdsCd->FieldByName(QStringLiteral("Grp"))->SetAsString(QStringLiteral("z"));
  Lib->cdsCd->Post();
  // Takes the place of the group dialog: it sets the choice on the window and returns true, as if
  // a group had been picked.
  form.ChooseGroup = [](TErrGetKBF& owner) {
    owner.GrpChar = QStringLiteral("z");
    owner.GrpNo = 36;
    return true;
  };
  QString question, report;
  // Set up before the click, because the box blocks until it is closed. The handler for the report
  // is set up inside the first one, before Yes is pressed, since that press leads straight to the
  // report.
  OnNextModal([&](QDialog* d) {
    question = Texts(d);
    OnNextModal([&report](QDialog* info) {
      report = Texts(info);
      info->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    d->findChild<QPushButton*>(QStringLiteral("Yes"))->click();
  });
  form.btnGroup->click();
  EXPECT_TRUE(question.contains(QStringLiteral("グループ[ Ｚ：異常銘柄36 ]へ追加します")));
  // Both ticked stocks are handled, but 1332 was in the group already, so only 7203 counts as
  // added: 1 of 2.
  EXPECT_TRUE(report.contains(QStringLiteral("[ 1 / 2 ]銘柄、グループ[ Ｚ：異常銘柄36 ]へ追加しました"))) << report.toStdString();
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Grp), QStringLiteral("z"));
  EXPECT_EQ(form.result(), QDialog::Accepted) << "the window closes after the action";
}

TEST_F(ErrGetKBFTest, ACancelledGroupChoiceKeepsTheWindowOpen) {
  TErrGetKBF form;
  form.show();
  form.btnDoClick();
  // Returning false means cancelled. No handler waits for a box here, as no question may follow.
  form.ChooseGroup = [](TErrGetKBF&) { return false; };
  form.btnGroup->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Grp), QString());
}

// A read notes a failed code at every attempt: the window lists each stock
// once, and the report counts with thousands separators.
TEST_F(ErrGetKBFTest, TheLastReadsFailuresAreListedOnceAndCountedInThousands) {
  for (int i = 0; i < 1000; ++i) {
    // Padded to three digits, so the codes run from 9000 to 9999.
    const QString cd = QStringLiteral("9%1").arg(i, 3, 10, QLatin1Char('0'));
    AddRow({"A0", "P1", "3650", "", "", "", "000000000"});
    // The row is added with an empty code, which is then filled in with an edit of the current
    // record.
    Lib->cdsCd->Edit();
    Lib->cdsCd->FieldByName(CdFieldName(TCdField::Cd))->SetAsString(cd);
    Lib->cdsCd->Post();
    ErrGetKBList << cd << cd;  // the archive's stale note, then the failed web read
  }
  ASSERT_TRUE(Lib->cdsCd_CloseOpen());
  // Made only after ErrGetKBList is filled: with entries there the window starts on the last
  // read's failures, which is Source 0.
  TErrGetKBF form;
  form.show();
  ASSERT_EQ(form.Source, 0);
  QTest::mouseClick(form.btnDo, Qt::LeftButton);
  ASSERT_EQ(form.Lines().size(), 1000);
  // The rows were added without a name, so nothing follows the colon.
  EXPECT_EQ(form.Lines().first(), QStringLiteral("9000：,****/**/**,×：ＮＧ"));
  // removeDuplicates returns how many entries it dropped. 2,000 notes were made, so 0 here shows
  // that the window itself removed the repeats.
  EXPECT_EQ(form.Lines().removeDuplicates(), 0);

  QString report;
  OnNextModal([&](QDialog* d) {
    OnNextModal([&report](QDialog* info) {
      report = Texts(info);
      info->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    d->findChild<QPushButton*>(QStringLiteral("Yes"))->click();
  });
  QTest::mouseClick(form.btnDust, Qt::LeftButton);
  EXPECT_TRUE(report.contains(QStringLiteral("[ 1,000 ]銘柄、ごみ箱へ移動しました"))) << report.toStdString();
  EXPECT_EQ(Value(QStringLiteral("9999"), TCdField::Dust), QStringLiteral("1"));
  // The list is global. Left filled, it would make the next window start on Source 0 instead of
  // the search.
  ErrGetKBList.clear();
}

// The dialog advises [Z] (group "z", the 36th): every button shows inside the
// bar and a click on [Z] is the choice.
TEST_F(ErrGetKBFTest, TheGroupDialogOffersEveryGroupAndTakesZ) {
  TErrGetKBF form;
  form.show();
  form.btnDoClick();
  bool inside = false;
  // Runs while the dialog is open and blocks the click below, so each way through the loop has to
  // end with the dialog closed.
  OnNextModal([&inside](QDialog* d) {
    auto* bar = d->findChild<TGrpButton*>(QStringLiteral("GrpButton"));
    ASSERT_NE(bar, nullptr);
    for (int i = 1; i <= bar->BtnCount(); ++i) {
      const TGrpBtn& b = bar->Btn(i);
      // A button with an empty rectangle has no place on the bar and can't be clicked.
      if (b.Rect.isNull()) continue;
      inside = QRect(QPoint(0, 0), bar->size()).contains(b.Rect.adjusted(0, 0, -1, -1));
      if (!inside) ADD_FAILURE() << "group " << b.Grp.toStdString() << " lies outside the bar";
      if (b.Cap == QStringLiteral("Ｚ")) {
        // The click on [Z] brings up the question, so its answer has to be ready first. No keeps
        // the master as it is, while the choice stays in GrpChar and GrpNo for the checks at the
        // end.
        OnNextModal([](QDialog* question) { question->findChild<QPushButton*>(QStringLiteral("No"))->click(); });
        QTest::mouseClick(bar, Qt::LeftButton, {}, b.Rect.center());
        return;
      }
    }
    ADD_FAILURE() << "no [Z] button";
    // Reached only if no button was [Z]. Closing the dialog lets the test fail instead of hanging.
    d->reject();
  });
  QTest::mouseClick(form.btnGroup, Qt::LeftButton);
  EXPECT_TRUE(inside);
  EXPECT_EQ(form.GrpChar, QStringLiteral("z"));
  EXPECT_EQ(form.GrpNo, 36);
}

}  // namespace
