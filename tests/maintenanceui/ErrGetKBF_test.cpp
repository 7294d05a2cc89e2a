// The failed-price window: a search over the price-read markets, the
// group action with its question and report, and a cancelled group choice.
#include "maintenanceui/ErrGetKBF.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "components/ModalCloser.h"
#include "components/numbers/Dates.h"
#include "datastore/market/MarketClock.h"
#include "datastore/services/ServiceLinks.h"
#include "maintenance/MasterFixture.h"

namespace {

// Every label text of a message box.
QString Texts(QDialog* d) {
  QStringList out;
  for (const QLabel* l : d->findChildren<QLabel*>()) out << l->text();
  return out.join(u'|');
}

struct TListHost : TMainWindowLink {
  TCdNams List;
  TCdNams CdNams(int mode) override { return mode == 0 ? List : TCdNams{}; }
  QString GrpHint(int no) const override { return QStringLiteral("Ｚ：異常銘柄%1").arg(no); }
  int LastTradeDate(TDateTime) const override { return Expected; }
  int Expected = 46000;
};

class ErrGetKBFTest : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    Lib->cdsCd->SetIndexFieldNames(QStringLiteral("Cd"));
    ASSERT_TRUE(Lib->cdsCd_CloseOpen());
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
  form.ChooseGroup = [](TErrGetKBF& owner) {
    owner.GrpChar = QStringLiteral("z");
    owner.GrpNo = 36;
    return true;
  };
  QString question, report;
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
  EXPECT_TRUE(report.contains(QStringLiteral("[ 1 / 2 ]銘柄、グループ[ Ｚ：異常銘柄36 ]へ追加しました"))) << report.toStdString();
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Grp), QStringLiteral("z"));
  EXPECT_EQ(form.result(), QDialog::Accepted) << "the window closes after the action";
}

TEST_F(ErrGetKBFTest, ACancelledGroupChoiceKeepsTheWindowOpen) {
  TErrGetKBF form;
  form.show();
  form.btnDoClick();
  form.ChooseGroup = [](TErrGetKBF&) { return false; };
  form.btnGroup->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Grp), QString());
}

}  // namespace
