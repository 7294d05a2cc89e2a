// The inspect-and-delete window: the states of a stock's files, a damaged
// daily file shown as such and deleted with its my-simulation inputs, and
// nothing ticked refused.
#include "maintenanceui/KBDelF.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>

#include "components/ModalCloser.h"
#include "maintenance/KBFileSet.h"
#include "maintenance/PriceFilesFixture.h"

namespace {

const QString Code = QStringLiteral("7203");

class KBDelFTest : public PriceFilesTest {
 protected:
  void SetUp() override {
    PriceFilesTest::SetUp();
    WebDmF = Dm.get();
  }
  void TearDown() override { WebDmF = nullptr; }
};

TEST_F(KBDelFTest, StatesAndADeletionWithItsCount) {
  // The weekly file holds one good row and is never ticked, so it serves as the file that must
  // survive.
  Write(Code, "w", {{double(DayOf(2024, 3, 4)), 1, 1, 1, 1, 1}});
  const TKBFileSet files = KBFileSetOf(Code);
  // These bytes are no readable bar file, so row 1 reports possible damage, while row 0, without a
  // file, reports none found.
  ASSERT_TRUE(WriteFileBytes(files.Price[1], "damaged"));
  ASSERT_TRUE(WriteFileBytes(files.Sim[1], "x"));
  ASSERT_TRUE(WriteFileBytes(files.Sim[2], "x"));
  TKBDelF form(Code);
  EXPECT_EQ(form.StateL[0]->text(), QStringLiteral("該当なし"));
  EXPECT_EQ(form.TimeL[0]->text(), QStringLiteral("----/--/-- --:--:--"));
  EXPECT_EQ(form.StateL[1]->text(), QStringLiteral("破損の可能性"));
  EXPECT_EQ(form.StateL[2]->text(), QStringLiteral("正常　1 Rec"));
  EXPECT_EQ(form.StateL[6]->text(), QString());

  bool shown = false;
  // Set up before the click, because the dialog opens inside btnDoClick and would otherwise wait
  // for an answer.
  OnNextModal([&shown](QDialog* d) {
    shown = true;
    d->accept();
  });
  // A refusal returns -1, which keeps it apart from a count of deleted files.
  EXPECT_EQ(form.btnDoClick(), -1) << "nothing ticked";
  EXPECT_TRUE(shown);

  form.Ask = [](const QString&) { return true; };
  form.chkDel[1]->setChecked(true);
  form.chkDel[6]->setChecked(true);
  // The two ticks cover Price[1] and the two Sim files written above, 1 + 2 = 3, so the count is
  // of files, not of ticks.
  EXPECT_EQ(form.btnDoClick(), 3);
  EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("3 件、削除しました"));
  // The rows are read again after the deletion, so the window shows the new state without being
  // reopened.
  EXPECT_EQ(form.StateL[1]->text(), QStringLiteral("該当なし"));
  EXPECT_EQ(form.TimeL[1]->text(), QStringLiteral("----/--/-- --:--:--"));
  EXPECT_TRUE(QFile::exists(files.Price[2]));
}

}  // namespace
