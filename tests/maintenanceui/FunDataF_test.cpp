// The minute-data window: the day list of a minute file, a delete at a
// list row after the dated copy, a merge of the file's own copy that
// adds nothing, and the pack after a delete telling its duplicate check.
#include "maintenanceui/FunDataF.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include "datastore/settings/Settings.h"
#include "download/MinuteReply.h"
#include "maintenance/FunMaintenance.h"
#include "maintenance/PriceFilesFixture.h"

namespace {

const QString Code = QStringLiteral("7203");
// A day number, so Mon + 1 is 2024/03/05 and Mon + 2 is 2024/03/06.
const int Mon = DayOf(2024, 3, 4);

class FunDataFTest : public PriceFilesTest {
 protected:
  void SetUp() override {
    PriceFilesTest::SetUp();
    WebDmF = Dm.get();
    // These globals outlive a test, so they are set anew each time; the pack test switches
    // FunSaveDel off.
    FunDataGyo = 0;
    FunSaveDel = true;
    // Four bars on three days, 1, 2 and 1 from the oldest day to the newest.
    Write(Code, "f",
          {{MinuteOf(Mon, 9, 0), 1, 1, 1, 1, 1},
           {MinuteOf(Mon + 1, 9, 0), 2, 2, 2, 2, 1},
           {MinuteOf(Mon + 1, 9, 1), 3, 3, 3, 3, 1},
           {MinuteOf(Mon + 2, 9, 0), 4, 4, 4, 4, 1}});
  }
  void TearDown() override { WebDmF = nullptr; }
};

TEST_F(FunDataFTest, ListsDaysAndDeletesUpToARowAfterTheDatedCopy) {
  TFunDataF form(Code);
  // A fixed day makes the dated copy's name predictable: 7203.f-20240307.
  form.Today = [] { return TDateTime(DayOf(2024, 3, 7)); };
  form.show();
  // The list runs from the newest day down: row 0 is 03/06 with one bar, row 1 is 03/05 with two,
  // row 2 is 03/04, and row 3 has no day left to show.
  EXPECT_TRUE(form.kvgDel->item(0, 1)->text().contains(QStringLiteral("至：2024/03/06 09:00　( 1 Records)")));
  EXPECT_TRUE(form.kvgDel->item(1, 1)->text().contains(QStringLiteral("( 2 Records)")));
  EXPECT_TRUE(form.kvgDel->item(3, 1)->text().isEmpty());
  QString asked;
  form.Ask = [&asked](const QString& text) {
    asked = text;
    return true;
  };
  // Row 1 and the older days below it go, 2 + 1 = 3 bars, which leaves the single bar of 03/06.
  form.DeleteBlock(1);
  EXPECT_TRUE(asked.contains(QStringLiteral("7203.f-20240307"))) << asked.toStdString();
  EXPECT_EQ(form.Status(), QStringLiteral("　3 レコード削除しました。"));
  EXPECT_EQ(Read(Code, "f").size(), 1u);
  EXPECT_EQ(Read(Code, "f-20240307").size(), 0u) << "the copy lies in ExtData, not beside the file";
  EXPECT_TRUE(QFile::exists(GetExtDataDir() + QStringLiteral("7203.f-20240307")));
  EXPECT_TRUE(form.kvgDel->item(1, 1)->text().isEmpty());

  // The file's own copy merged back: nothing is added.
  const QString copy = GetExtDataDir() + QStringLiteral("own.f");
  // Copied after the delete, so it holds just the one bar that the file still has.
  ASSERT_TRUE(QFile::copy(Path(Code, "f"), copy));
  form.ChooseFile = [copy](bool, const QString&) { return copy; };
  form.MergeOrCopy(true);
  EXPECT_EQ(form.Status(), QStringLiteral("　Marge: 0"));
  EXPECT_TRUE(QFile::exists(FunBakName(Path(Code, "f"))));
}

TEST_F(FunDataFTest, AStockWithoutMinuteFileIsNeverGivenOne) {
  TFunDataF form(QStringLiteral("6758"));
  form.show();
  EXPECT_EQ(form.Status(), QStringLiteral("Error：株価データがありません"));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("6758"), "f")));
}

TEST_F(FunDataFTest, TheDeletesPackSaysItChecksDuplicates) {
  // Replaces the fixture's file. Three bars share 09:00 on 03/06, which gives the duplicate check
  // something to remove.
  Write(Code, "f",
        {{MinuteOf(Mon, 9, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Mon + 1, 9, 0), 2, 2, 2, 2, 1},
         {MinuteOf(Mon + 2, 9, 0), 3, 3, 3, 3, 1},
         {MinuteOf(Mon + 2, 9, 0), 4, 4, 4, 4, 1},
         {MinuteOf(Mon + 2, 9, 0), 5, 5, 5, 5, 1}});
  FunSaveDel = false;
  TFunDataF form(Code);
  form.show();
  form.Ask = [](const QString&) { return true; };
  QStringList said;
  // Messages replace one another in the status bar, so they are collected as they change.
  // Connecting after show() keeps those of the opening out.
  QObject::connect(form.StatusBar, &QStatusBar::messageChanged, [&said](const QString& m) { said << m; });
  auto* oldest = form.kvgDel->findChild<QPushButton*>(QStringLiteral("btnDel2"));
  ASSERT_NE(oldest, nullptr);
  QTest::mouseClick(oldest, Qt::LeftButton);
  // indexOf gives -1 for a missing text, so the two checks together prove that both messages came,
  // and in this order.
  const qsizetype pack = said.indexOf(QStringLiteral("*** Pack中です ***"));
  ASSERT_GE(pack, 0) << said.join(u'|').toStdString();
  EXPECT_GT(said.indexOf(QStringLiteral("*** 重複チェック中です ***")), pack) << said.join(u'|').toStdString();
  EXPECT_EQ(form.Status(), QStringLiteral("　1 レコード削除しました。"));
  // Five bars less the deleted one are four, and the three of the same minute shrink to one,
  // leaving two. The status counts the deleted bar alone, not the duplicates.
  EXPECT_EQ(Read(Code, "f").size(), 2u) << "one row a minute is kept";
}

}  // namespace
