// The group index date check window: the counters and error rows of a
// group index, an ordinary code that changes nothing, and a member without a
// close that is left out and named while the rest are checked.
#include "maintenanceui/CheckSisuF.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include "components/numbers/Dates.h"
#include "controls/combos/KvComboBoxCd.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/Settings.h"
#include "maintenance/MasterFixture.h"

namespace {

// The base date, 2024/03/04. The days used below are offsets from it: D1 + 1 is 03/05 and D1 + 2
// is 03/06.
const int D1 = static_cast<int>(EncodeDate(2024, 3, 4));

// Writes a daily price file with the given dates. Every price is 100, because the tests compare
// only which dates exist.
void Days(const QString& code, const std::vector<int>& days) {
  std::vector<TPriceRec> recs;
  for (const int d : days) {
    TPriceRec r;
    r.Dt = d;
    r.St = r.Hi = r.Lo = r.Ed = Currency(100);
    recs.push_back(r);
  }
  WritePriceFile(GetCdFileName(code, QStringLiteral("d")), recs, false);
}

class CheckSisuFTest : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    QDir().mkpath(Home.Path() + QStringLiteral("Dat/"));
    // Two members of group 1, outside the trash and with a close above zero, so both take part in
    // the check of index _1.
    for (const char* code : {"2001", "2002"}) {
      TClientDataSet& cd = *Lib->cdsCd;
      cd.Append();
      cd.FieldByName(CdFieldName(TCdField::Cd))->SetAsString(QString::fromLatin1(code));
      cd.FieldByName(CdFieldName(TCdField::Grp))->SetAsString(QStringLiteral("1"));
      cd.FieldByName(CdFieldName(TCdField::Dust))->SetAsString(QStringLiteral("0"));
      cd.FieldByName(CdFieldName(TCdField::Hako))->SetAsCurrency(Currency(5000));
      cd.FieldByName(CdFieldName(TCdField::Ed))->SetAsCurrency(Currency(100));
      cd.Post();
    }
    ASSERT_TRUE(Lib->cdsCd_CloseOpen());
    // A global setting, kept here so that TearDown can restore it.
    SavedBase = GrpSisuBi;
    GrpSisuBi = D1;
    // The index has 03/03 to 03/06. From the base date on, 2001 lacks 03/05 and 03/06, and 2002
    // lacks 03/06: 3 date errors in 2 stocks. Neither has 03/03, but that day lies before the base
    // date and must not count.
    Days(QStringLiteral("_1"), {D1 - 1, D1, D1 + 1, D1 + 2});
    Days(QStringLiteral("2001"), {D1});
    Days(QStringLiteral("2002"), {D1, D1 + 1});
  }
  void TearDown() override {
    GrpSisuBi = SavedBase;
    MasterTest::TearDown();
  }
  TDateTime SavedBase = 0;
};

TEST_F(CheckSisuFTest, CountersAndRowsOfAGroupIndex) {
  TCheckSisuF form(QStringLiteral("_1"));
  EXPECT_EQ(form.TaisyoL->text(), QStringLiteral("対象　銘柄： 2 件"));
  EXPECT_EQ(form.ErrCdL->text(), QStringLiteral("エラー銘柄： 2 件"));
  EXPECT_EQ(form.ErrDtL->text(), QStringLiteral("日付エラー： 3 件"));
  // There is one row for each faulty date, not for each error: 03/06 names both stocks in a single
  // row, so 3 errors make 2 rows.
  ASSERT_EQ(form.dbgErr->rowCount(), 2);
  EXPECT_EQ(form.CopyText(),
            QStringLiteral("株価日付, エラー銘柄コード\r\n2024/03/05, 2001\r\n2024/03/06, 2001, 2002\r\n"));
  form.Check(QStringLiteral("7203"));
  EXPECT_EQ(form.TaisyoL->text(), QStringLiteral("対象　銘柄： 2 件")) << "an ordinary code changes nothing";
  EXPECT_GE(form.cmbCdEx->count(), 2);
}

TEST_F(CheckSisuFTest, AMemberWithoutACloseIsLeftOutAndNamed) {
  TClientDataSet& cd = *Lib->cdsCd;
  cd.Append();
  cd.FieldByName(CdFieldName(TCdField::Cd))->SetAsString(QStringLiteral("2003"));
  cd.FieldByName(CdFieldName(TCdField::Grp))->SetAsString(QStringLiteral("1"));
  cd.FieldByName(CdFieldName(TCdField::Dust))->SetAsString(QStringLiteral("0"));
  cd.FieldByName(CdFieldName(TCdField::Hako))->SetAsCurrency(Currency(5000));
  // The close of zero is what shuts this stock out. It has no price file either, so if it were
  // checked, both the stock count and the date errors would rise.
  cd.FieldByName(CdFieldName(TCdField::Ed))->SetAsCurrency(Currency(0));
  cd.Post();
  ASSERT_TRUE(Lib->cdsCd_CloseOpen());
  // The extra parentheses are needed: without them C++ would read the line as the declaration of a
  // function named form.
  TCheckSisuF form((QString()));
  form.show();
  QLineEdit* box = form.cmbSrcCd->lineEdit();
  ASSERT_NE(box, nullptr);
  box->setFocus();
  // Types the code as a user would, so the path from the search box through the button is covered
  // and not only the constructor's.
  QTest::keyClicks(box, QStringLiteral("_1"));
  QTest::mouseClick(form.btnDo, Qt::LeftButton);
  EXPECT_EQ(form.TaisyoL->text(), QStringLiteral("対象　銘柄： 2 件"));
  // The same figures as without 2003: leaving a member out must not disturb the check of the
  // others.
  EXPECT_EQ(form.ErrDtL->text(), QStringLiteral("日付エラー： 3 件"));
  EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("対象外：2003 (株価０)"));
}

}  // namespace
