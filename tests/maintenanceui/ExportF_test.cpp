// The price export window: the folder guard of the run button, the several
// stocks' run with an empty list and with two stocks.
#include "maintenanceui/ExportF.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "datastore/settings/Settings.h"
#include "maintenance/PriceFilesFixture.h"
#include "platform/ProgramFolder.h"

namespace {

// WebDmF is a global that points at the data module held by the base fixture, so each test sets it
// after the base setup and clears it at the end, leaving no stale pointer for the next test.
class ExportFTest : public PriceFilesTest {
 protected:
  void SetUp() override {
    PriceFilesTest::SetUp();
    WebDmF = Dm.get();
    // The closing slash matters: the tests append file names straight to Out, and one uses Out
    // alone as a path without a file name.
    Out = Home.Path() + QStringLiteral("Out/");
    QDir().mkpath(Out);
  }
  void TearDown() override { WebDmF = nullptr; }
  QString Out;
};

TEST_F(ExportFTest, RunButtonKeepsOutOfTheProgramsFolders) {
  TExportF form;
  form.rdoFileFree->setChecked(true);
  form.FNameE->setText(GetDatDir() + QStringLiteral("x.csv"));
  EXPECT_FALSE(form.CanRun()) << "the data folder";
  form.FNameE->setText(ProgramFolder() + QStringLiteral("x.csv"));
  EXPECT_FALSE(form.CanRun()) << "the program folder";
  form.FNameE->setText(Out + QStringLiteral("x.csv"));
  EXPECT_TRUE(form.CanRun());
  form.FNameE->setText(Out);
  EXPECT_FALSE(form.CanRun()) << "one stock needs a file name";
  // The text is still the bare folder. It is enough for several stocks, because each one gets a
  // file named after its code.
  form.SetMulti(1);
  EXPECT_TRUE(form.CanRun());
}

TEST_F(ExportFTest, SeveralStocks) {
  // One row here and two for 6758 make the 2 stocks and 3 rows expected in the closing message.
  Write(QStringLiteral("7203"), QStringLiteral("d"), {{double(DayOf(2008, 4, 18)), 100, 110, 95, 105, 1000}});
  Write(QStringLiteral("6758"), QStringLiteral("d"),
        {{double(DayOf(2008, 4, 17)), 1, 1, 1, 1, 1}, {double(DayOf(2008, 4, 18)), 2, 2, 2, 2, 2}});
  TExportF form;
  form.SetMulti(1);
  form.FNameE->setText(Out);
  QStringList errors, done;
  form.ShowError = [&errors](const QString& t) { errors << t; };
  form.ShowDone = [&done](const QString& t) { done << t; };
  // An empty list has to stop the run with the error before a file is written.
  form.ThumbCodes = [] { return QStringList(); };
  form.btnDoClick();
  EXPECT_EQ(errors, QStringList{QStringLiteral("サムネイル表示の銘柄がありません")});
  EXPECT_TRUE(done.isEmpty());
  EXPECT_TRUE(QDir(Out).entryList(QDir::Files).isEmpty());

  form.ThumbCodes = [] { return QStringList{QStringLiteral("7203"), QStringLiteral("6758")}; };
  form.btnDoClick();
  ASSERT_EQ(done.size(), 1);
  EXPECT_TRUE(done[0].contains(QStringLiteral("サムネイル表示[ 2 ]銘柄、[ 3 ]行を"))) << done[0].toStdString();
  EXPECT_TRUE(QFile::exists(Out + QStringLiteral("7203.csv")));
  EXPECT_TRUE(QFile::exists(Out + QStringLiteral("6758.csv")));
  // PortFile ends up at the file of the list's first code, not the last.
  EXPECT_EQ(PortFile, Out + QStringLiteral("7203.csv"));
}

}  // namespace
