// The backup and restore window: its two modes, the new-folder question,
// and a backup that closes the window only when it was carried out.
#include "maintenanceui/BackRestore.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "controls/grid/KvGrid.h"
#include "datastore/files/DataFolders.h"
#include "maintenance/BackupFixture.h"
#include "maintenanceui/BackupItemGrid.h"

namespace {

// Open builds the window in one of its modes and replaces the hooks that reach the rest of the
// program. The tests then type a folder, press keys or run the action, with Boxes answering the
// questions and recording what was shown.
class BackRestoreTest : public BackupTest {
 protected:
  std::unique_ptr<TBackRestoreF> Open(bool backup) {
    auto form = std::make_unique<TBackRestoreF>(backup);
    // Must return true: the hook reports whether saving went well, and the backup tests need it to
    // go on.
    form->KBBackRestore.Hooks.SaveAll = [] { return true; };
    form->KBBackRestore.Hooks.CloseMasters = [] {};
    form->KBBackRestore.Hooks.LoadAll = [] {};
    return form;
  }
};

TEST_F(BackRestoreTest, TheTwoModes) {
  for (bool backup : {true, false}) {
    SCOPED_TRACE(backup ? "backup" : "restore");
    auto form = Open(backup);
    const QString k = backup ? "バックアップ" : "リストア";
    EXPECT_EQ(form->windowTitle(), " " + k);
    EXPECT_EQ(form->btnDo->text(), k);
    EXPECT_EQ(form->btnNewFolder->isEnabled(), backup);
    const auto items = BackupGridItems(*form->kvgTarget);
    // The ticks start out opposite: a backup begins with everything ticked, a restore with
    // nothing, so the user has to choose what gets overwritten.
    for (bool ticked : items) EXPECT_EQ(ticked, backup);
    EXPECT_EQ(form->kvgTarget->GetCellByName("File", 3).toString(), "銘柄マスタ　(Cd.db)");
  }
}

TEST_F(BackRestoreTest, EnterOnAMissingFolderOffersToCreateItInBothModes) {
  for (bool backup : {true, false}) {
    SCOPED_TRACE(backup ? "backup" : "restore");
    auto form = Open(backup);
    // Each mode has its own folder name. With a shared one, the folder created in the first pass
    // would keep the second from asking.
    const QString folder = Home.Path() + (backup ? "new-b" : "new-r");
    form->DirE->setText(folder);
    Boxes.Shown.clear();
    Boxes.Answer = mrNo;
    QTest::keyClick(form->DirE, Qt::Key_Return);
    ASSERT_EQ(Boxes.Shown.size(), 1) << "declined: nothing else is shown";
    EXPECT_TRUE(Boxes.Shown[0].startsWith("ディレクトリ「" + folder + "」はありません"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    Boxes.Answer = mrYes;
    QTest::keyClick(form->DirE, Qt::Key_Return);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Accepting also stores the folder in BackUpDir, with a closing slash added to the typed text.
    EXPECT_EQ(BackUpDir, folder + "/");
  }
}

TEST_F(BackRestoreTest, ABackupClosesTheWindowADeclinedOneLeavesItOpen) {
  WriteItems(Dat, "cur", Home.Path());
  const QString target = Home.Path() + "bak/";
  QDir().mkpath(target);
  auto form = Open(true);
  form->DirE->setText(target);
  Boxes.Answer = mrNo;
  form->actDRExecute();
  // Rejected is also the value a dialog has before it is closed, so this says that the declined
  // backup did not accept the window; the button stays enabled for the second try below.
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_TRUE(PictureOf(target).empty());
  EXPECT_TRUE(form->btnDo->isEnabled());
  Boxes.Answer = mrYes;
  form->actDRExecute();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // All items are ticked in backup mode, and together they make seven files.
  EXPECT_EQ(PictureOf(target).size(), 7u);
  EXPECT_EQ(BackUpDir, target);
}

// A restore from a backup whose stock master was cut to half, as the user
// runs it: folder typed, "リストア" clicked, question answered. It is refused
// by name and every file stays as it was.
TEST_F(BackRestoreTest, ARestoreOfADamagedStockMasterIsRefusedByName) {
  WriteItems(Dat, "cur", Home.Path());
  const QString source = Home.Path() + "bak/";
  WriteItems(source, "bak", source);
  const QByteArray cd = ReadFileBytes(source + "Cd.db");
  Write(source + "Cd.db", cd.left(cd.size() / 2));
  const TFolderPicture before = PictureOf(Dat);
  auto form = Open(false);
  form->show();
  // The typed keys go into the text already in the field, so it has to be emptied first.
  form->DirE->clear();
  QTest::keyClicks(form->DirE, source);
  SetBackupGridItem(*form->kvgTarget, biCd, true);
  // The second table's copy is whole. It must still not be restored: one damaged item stops the
  // entire restore, as the comparison with before shows.
  SetBackupGridItem(*form->kvgTarget, biTrading, true);
  Boxes.Answer = mrYes;
  QTest::mouseClick(form->btnDo, Qt::LeftButton);
  EXPECT_EQ(PictureOf(Dat), before);
  ASSERT_EQ(Boxes.Shown.size(), 2) << Boxes.Shown.join("|").toStdString();  // the question, then the result
  EXPECT_TRUE(Boxes.Shown[1].startsWith("*** 「リストア」に失敗しました ***"));
  EXPECT_TRUE(Boxes.Shown[1].contains("「" + source + "Cd.db」は読み込めないため")) << Boxes.Shown[1].toStdString();
  EXPECT_NE(form->result(), QDialog::Accepted);
  EXPECT_TRUE(form->btnDo->isEnabled());
}

}  // namespace
