// The stock group dialog offscreen over a stock master in a temporary
// program folder: the grid's cells, the marking sources, the row operations
// with their questions and warnings, backup and restore through the buttons,
// and what closing stores and offers.
#include "screeningui/ScrGrpF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "controls/grid/KvGrid.h"
#include "controls/grid/KvInplaceEdit.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/TextCodec.h"
#include "screening/GroupBackup.h"

namespace {

// The group-index list of the main window: one entry while it holds a
// group-index stock.
struct TIndexStocks : TStockChoiceLink {
  // The rebuild test switches this off to stand for a user without group-index stocks; the link
  // then hands back an empty list even for mode 20.
  bool Holds = true;
  // Only mode 20 gets an answer. The single entry's code, _1, is also a row of the stock master
  // below, so a title typed for group 1 has a stock that can be renamed.
  TCdNams CdNams(int mode) override {
    if (mode != 20 || !Holds) return {};
    return {TCdNam{QStringLiteral("_1"), QStringLiteral("持ち株指数"), 0}};
  }
};

class ScrGrpFTest : public ::testing::Test {
 protected:
  // The order matters: both folders must exist before the master is saved into them, and the file
  // must be on disk before OpenCds reads it into Dm.
  void SetUp() override {
    // Retries go through this hook, so an empty function keeps a failing file access from slowing
    // the tests down.
    SetRetryWait([](int) {});
    SetStockChoiceLink(&Index);
    QDir().mkpath(GetLocalDatDir());
    QDir().mkpath(GetSampleDir());
    TClientDataSet master;
    master.FieldDefs() = CdFieldDefs();
    master.CreateDataSet();
    // Columns are Cd, Nam, Grp and Dust. Each character of Grp is one membership, so "12" puts
    // 6758 in groups 1 and 2. Group 1 therefore holds 7203 and 6758, while group 2 holds 6758 and
    // 4063, the latter in the trash.
    const char* rows[][4] = {{"0000", "", "", "0"},       {"7203", "トヨタ", "1", "0"}, {"6758", "ソニー", "12", "0"},
                             {"9984", "ＳＢＧ", "", "0"}, {"4063", "信越", "2", "1"},   {"_1", "旧指数名", "", "0"}};
    for (const auto& r : rows) {
      master.Append();
      master.FieldByName(QStringLiteral("Cd"))->SetAsString(QString::fromUtf8(r[0]));
      master.FieldByName(QStringLiteral("Nam"))->SetAsString(QString::fromUtf8(r[1]));
      master.FieldByName(QStringLiteral("Grp"))->SetAsString(QString::fromUtf8(r[2]));
      master.FieldByName(QStringLiteral("Dust"))->SetAsString(QString::fromUtf8(r[3]));
      master.Post();
    }
    master.SaveToFile(CdMasterFileName());
    master.SaveToFile(GetSampleFileName(QStringLiteral("Cd")));
    ASSERT_TRUE(OpenCds(*Dm.cdsCd, CdMasterFileName(), QStringLiteral("Cd"), false));
    Dm.cdsCd_CloseOpen();
    // Only group 2 gets a title, so the tests can compare a titled row with row 3, which shows the
    // default text.
    GrpTitle[2] = QStringLiteral("注目");
  }
  void TearDown() override {
    // The link is a plain pointer to the fixture's Index member and must be cleared before the
    // fixture is destroyed, or it would dangle into the next test.
    SetStockChoiceLink(nullptr);
    SetRetryWait({});
  }

  // A dialog with recorders in place of its windows and the price read.
  std::unique_ptr<TScrGrpF> Open(QStringList thumbs = {QStringLiteral("7203"), QStringLiteral("9984")},
                                 bool selected = false) {
    auto f = std::make_unique<TScrGrpF>(TGrpThumbSource{std::move(thumbs), selected});
    // The recorders capture the fixture, not a copy of Answer, so a test can change Answer between
    // two clicks on the same dialog. The default button is recorded with the text because risky
    // questions must default to No.
    f->Ask = [this](const QString& text, bool defaultYes) {
      Asked << text;
      AskedDefaultYes << defaultYes;
      return Answer;
    };
    f->Warn = [this](const QString& text) { Warnings << text; };
    f->Inform = [this](const QString& text) { Infos << text; };
    f->Beep = [this] { ++Beeps; };
    // Returning false means no read ever starts; the recorded mode is all that the rebuild checks
    // need.
    f->StartRead = [this](int mode) {
      Reads.push_back(mode);
      return false;
    };
    // A name is filled in for whatever code is passed, but only 1301 reports success. That gives
    // the file test one code that can be registered and leaves other unknown ones as errors.
    f->RegisterCd = [](const QString& code, QString& name) {
      name = QStringLiteral("新規") + code;
      return code == QLatin1String("1301");
    };
    return f;
  }
  static QString Cell(TScrGrpF& f, const char* name, int row) {
    return f.KvGrid->GetCellByName(QLatin1String(name), row).toString();
  }
  static int Col(TScrGrpF& f, const char* name) {
    // Columns are looked up by cell name in row 1, so the click tests don't depend on the column
    // order. The -1 start value shows up as an impossible column if the name isn't found.
    int col = -1, row = -1;
    f.KvGrid->FindCellName(QLatin1String(name), 1, col, row);
    return col;
  }
  QString GrpOf(const char* code) {
    return Dm.cdsCd->Locate(QStringLiteral("Cd"), QString::fromLatin1(code))
               ? Dm.cdsCd->FieldByName(QStringLiteral("Grp"))->AsString()
               : QStringLiteral("<none>");
  }

  // Members are destroyed in reverse order, so the dataset in Dm is gone before the temporary
  // folder, and the saved settings come back last.
  TSettingsGuard Guard;
  TScopedProgramFolder Folder;
  TLibDmF Dm;
  TIndexStocks Index;
  QStringList Asked, Warnings, Infos;
  QList<bool> AskedDefaultYes;
  std::vector<int> Reads;
  int Beeps = 0;
  bool Answer = true;
};

TEST_F(ScrGrpFTest, GridShowsCountsTitlesAndUnavailableCells) {
  auto f = Open();
  EXPECT_EQ(f->objectName(), QStringLiteral("ScrGrpF"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral(" グループ管理とグループへインポート"));
  EXPECT_EQ(Col(*f, "Clear"), 0) << "the Q&A guide clicks columns 0 and 1";
  EXPECT_EQ(Col(*f, "ClearAdd"), 1);
  // 7203 and 6758 make the 2. The trashed 4063 is what the Dust column counts for group 2.
  EXPECT_EQ(Cell(*f, "Cnt", 1), QStringLiteral("2"));
  EXPECT_EQ(Cell(*f, "Dust", 2), QStringLiteral("1"));
  EXPECT_EQ(Cell(*f, "Title", 2), QStringLiteral("注目"));
  EXPECT_EQ(Cell(*f, "Title", 3), QStringLiteral("グループ[３]"));
  EXPECT_EQ(Cell(*f, "Id", 3), QStringLiteral("３"));
  // A dash marks an operation the row can't offer. Row 3 has no title to reset and no stocks to
  // copy or trash, Paste has no source before the first copy or cut, and only group 2 has
  // something to bring back. Rows 36 and 79 refuse the row operations tested here, while row 35
  // still offers Del.
  const struct {
    const char* Cell;
    int Row;
    const char* Shown;
  } cells[] = {{"Init", 2, "初期化"}, {"Init", 3, "－"},       {"Cut", 1, "Cut"},     {"Copy", 3, "－"},
               {"Paste", 1, "－"},    {"Ins", 36, "－"},       {"Del", 79, "－"},     {"Del", 35, "Del"},
               {"ToDust", 3, "－"},   {"FromDust", 2, "復帰"}, {"FromDust", 1, "－"}, {"Add", 5, "＋"}};
  for (const auto& c : cells) EXPECT_EQ(Cell(*f, c.Cell, c.Row), QString::fromUtf8(c.Shown)) << c.Cell << c.Row;
  EXPECT_EQ(f->StatusText(), QStringLiteral("更新しました"));
  EXPECT_EQ(f->ThumbCntL->text(), QStringLiteral("2 銘柄 "));
  EXPECT_EQ(f->ThumbL->text(), QStringLiteral("サムネイルへ表示している銘柄を対象にグループ番号を付けます"));
  // The same kind of list opened with the selected flag set changes the wording and adds a
  // tooltip, telling the user that the selection rather than the whole thumbnail view is the
  // target.
  auto selected = Open({QStringLiteral("7203"), QStringLiteral("6758")}, true);
  EXPECT_EQ(selected->ThumbL->text(), QStringLiteral("サムネイルで選択している銘柄を対象にグループ番号を付けます"));
  EXPECT_EQ(selected->ThumbL->toolTip(), QStringLiteral("複数銘柄を選択している"));
}

TEST_F(ScrGrpFTest, AddAndClearFromTheThumbnailsWithMissingCodesWarned) {
  auto f = Open({QStringLiteral("7203"), QStringLiteral("9984"), QStringLiteral("1111")});
  // 1111 isn't in the master, so of three thumbnail codes two are added and one is counted in the
  // warning. The others still go through.
  f->KvGridCellClick(Col(*f, "Add"), 5);
  EXPECT_EQ(f->StatusText(), QStringLiteral("グループ[５]へ、[ 2 ]銘柄を「追加」しました"));
  EXPECT_EQ(Warnings, QStringList({QStringLiteral("[ 1 銘柄]エラーがありました")}));
  EXPECT_EQ(GrpOf("9984"), QStringLiteral("5"));
  EXPECT_EQ(Cell(*f, "Cnt", 5), QStringLiteral("2"));

  // The clear target 0 takes only the thumbnail stocks.
  GrpClear = 0;
  // This second dialog opens after GrpClear has been set to 0. Its list holds only 9984, so 9984
  // loses group 5 while 7203 keeps "15", the 5 having been appended to its earlier "1".
  auto g = Open({QStringLiteral("9984")});
  g->KvGridCellClick(Col(*g, "Clear"), 5);
  EXPECT_EQ(GrpOf("9984"), QString());
  EXPECT_EQ(GrpOf("7203"), QStringLiteral("15"));
  EXPECT_TRUE(g->Book().Changed());
}

TEST_F(ScrGrpFTest, FileAndClipboardSourcesAreCheckedAndAnnounced) {
  const QString file = Folder.Path() + QStringLiteral("list.csv");
  // Three lines in Shift_JIS: a header that is no stock, a stock in the master, and 1301, which
  // the master lacks but RegisterCd accepts.
  ASSERT_TRUE(WriteFileBytes(file, ToSjis(QStringLiteral("コード,銘柄名\r\n7203,トヨタ\r\n1301,極洋\r\n"))));
  auto f = Open();
  f->GrpInFileE->setText(file);
  // Switching to the file tab is what reads the file, so the path has to be in the edit first. All
  // 3 lines are counted, but only 2 as stocks: the header goes to the warning and 1301 is
  // registered and reported.
  f->pgcGrpMark->setCurrentIndex(1);
  EXPECT_EQ(f->FileLineL->text(), QStringLiteral("3 行 "));
  EXPECT_EQ(f->FileCdL->text(), QStringLiteral("2 銘柄 "));
  EXPECT_EQ(Infos, QStringList({QStringLiteral("銘柄マスタへ [ 1 銘柄] 簡易登録しました\r\n\r\n1301：新規1301")}));
  EXPECT_EQ(Warnings, QStringList({QStringLiteral("*** 読込エラーが [ 1 件] ありました ***\r\n\r\nコード,銘柄名")}));
  EXPECT_TRUE(f->MarkingInLines());
  // Entries stay whole lines, name included, and the rejected header is left out.
  EXPECT_EQ(f->MarkingEntries(), QStringList({QStringLiteral("7203,トヨタ"), QStringLiteral("1301,極洋")}));

  Warnings.clear();
  auto* mime = new QMimeData;
  mime->setData(QStringLiteral("application/x-other"), "x");
  // The clipboard takes ownership of the mime object, so it must not be deleted here. It holds no
  // text format, which gives the first warning; the blank text set next gives the second.
  QApplication::clipboard()->setMimeData(mime);
  f->btnPasteClick();
  QApplication::clipboard()->setText(QStringLiteral(" \r\n "));
  f->btnPasteClick();
  EXPECT_EQ(Warnings, QStringList({QStringLiteral("クリップボードへテキスト形式がありません"),
                                   QStringLiteral("クリップボードへデータがありません")}));
  QApplication::clipboard()->setText(QStringLiteral("6758\r\n9984\r\n"));
  f->btnPasteClick();
  EXPECT_EQ(f->ClipCdL->text(), QStringLiteral("2 銘柄 "));
  f->pgcGrpMark->setCurrentIndex(2);
  // Here the clear empties group 1 beyond the pasted list: 7203 isn't on the clipboard and still
  // loses its membership. 6758 is removed and added again, ending at "12" with group 2 untouched.
  f->KvGridCellClick(Col(*f, "ClearAdd"), 1);
  EXPECT_EQ(f->StatusText(), QStringLiteral("持ち株・注目株へ、[ 2 ]銘柄を「クリア」し「追加」しました"));
  EXPECT_EQ(GrpOf("7203"), QString());
  EXPECT_EQ(GrpOf("6758"), QStringLiteral("12"));
  // The clipboard belongs to the application, not the dialog, so it is emptied to keep this text
  // out of later tests.
  QApplication::clipboard()->clear();
}

TEST_F(ScrGrpFTest, CutPasteTrashAndFixedRows) {
  auto f = Open();
  f->KvGridCellClick(Col(*f, "Copy"), 2);
  EXPECT_EQ(f->CopyGrpL->text(), QStringLiteral("グループ：注目"));
  // The trashed 4063 is copied along with 6758, so the label says 2 although one of them is in the
  // trash.
  EXPECT_EQ(f->CopyCntL->text(), QStringLiteral("銘 柄 数：　2 銘柄"));
  EXPECT_EQ(f->CopyCdL->text(), QStringLiteral("銘柄：4063, 6758"));
  EXPECT_EQ(Cell(*f, "Paste", 7), QStringLiteral("Paste"));
  // The message names 注目 on both sides: a replace brings the source's title to row 7 as well as
  // its stocks.
  f->KvGridCellClick(Col(*f, "Repl"), 7);
  EXPECT_EQ(f->StatusText(), QStringLiteral("注目⇒注目へ、[ 2 ]銘柄「リプレース(置換)」しました"));

  // The trash move asks with No as default; No changes nothing.
  Answer = false;
  f->KvGridCellClick(Col(*f, "ToDust"), 1);
  ASSERT_EQ(Asked.size(), 1);
  EXPECT_EQ(Asked[0], QStringLiteral("「持ち株・注目株：2 銘柄」をごみ箱へ移動します\r\nよろしいですか？"));
  EXPECT_FALSE(AskedDefaultYes[0]);
  Answer = true;
  // Only 4063 was in the trash for group 2, so one stock returns and the cell then falls back to
  // the dash.
  f->KvGridCellClick(Col(*f, "FromDust"), 2);
  EXPECT_EQ(f->StatusText(), QStringLiteral("注目へ、[ 1 ]銘柄を「ごみ箱から復帰」しました"));
  EXPECT_EQ(Cell(*f, "FromDust", 2), QStringLiteral("－"));

  f->KvGridCellClick(Col(*f, "Ins"), 36);
  EXPECT_EQ(Beeps, 1);
  EXPECT_EQ(f->StatusText(), QStringLiteral("固定行です。行挿入・行削除できません"));
  // Inserting at row 1 pushes the groups below it down by one: the title of group 2 appears in row
  // 3, and 7203 goes from "1" to "2".
  f->KvGridCellClick(Col(*f, "Ins"), 1);
  EXPECT_EQ(Cell(*f, "Title", 3), QStringLiteral("注目")) << "the titles move with their groups";
  EXPECT_EQ(GrpOf("7203"), QStringLiteral("2"));
}

// Esc while a title is typed gives the title back and keeps the window open;
// an Esc with nothing typed closes it.
TEST_F(ScrGrpFTest, EscWhileTypingATitleCancelsTheEditOnly) {
  auto f = Open();
  f->show();
  f->activateWindow();
  // The in-place editor needs a shown, active window with focus, so pending events are handled
  // before and after moving to the cell.
  QApplication::processEvents();
  int col = -1, row = -1;
  ASSERT_TRUE(f->KvGrid->FindCellName(QStringLiteral("Title"), 2, col, row));
  f->KvGrid->setFocus(Qt::TabFocusReason);
  f->KvGrid->MoveToCell(col, row);
  QApplication::processEvents();
  TKvInplaceEdit* edit = f->KvGrid->InplaceEditor();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->isVisible());
  // Selecting everything makes the typed letters replace the title instead of extending it.
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("xyz"));
  ASSERT_EQ(edit->text(), QStringLiteral("xyz"));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_TRUE(f->isVisible()) << "Esc closed the whole dialog";
  EXPECT_EQ(edit->text(), QStringLiteral("注目")) << "the title as it was";
  // Leaving the cell takes nothing typed before the Esc.
  f->KvGrid->MoveToCell(col, row + 1);
  EXPECT_EQ(Cell(*f, "Title", 2), QStringLiteral("注目"));
  // With nothing typed, Esc closes the window.
  QWidget* focus = QApplication::focusWidget();
  // The key goes to whichever widget has focus after the move, as a real key press would; the grid
  // stands in if none has it.
  QTest::keyClick(focus ? focus : f->KvGrid, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(f->isVisible()) << "an Esc with nothing typed closes the window";
  EXPECT_EQ(GrpTitle[2], QStringLiteral("注目"));
}

TEST_F(ScrGrpFTest, TitleEnterOffersToRenameTheGroupIndexStock) {
  auto f = Open();
  // The last argument tells whether Enter ended the edit. The same title passed with false stores
  // no question, so moving away from a cell can't prompt for a rename.
  f->TitleEntered(1, QStringLiteral("持ち株"), false);
  EXPECT_TRUE(Asked.isEmpty()) << "only Enter asks";
  f->TitleEntered(1, QStringLiteral("持ち株"), true);
  ASSERT_EQ(Asked.size(), 1);
  EXPECT_EQ(Asked[0], QStringLiteral("銘柄マスタの銘柄名は「旧指数名」です\r\n「持ち株」へ修正しますか？"));
  ASSERT_TRUE(Dm.cdsCd->Locate(QStringLiteral("Cd"), QStringLiteral("_1")));
  EXPECT_EQ(Dm.cdsCd->FieldByName(QStringLiteral("Nam"))->AsString(), QStringLiteral("持ち株"));
  f->TitleEntered(3, QStringLiteral("半導体"), true);
  EXPECT_EQ(Asked.size(), 1) << "group 3 has no index stock";
  // Closing is what writes the titles to GrpTitle and the renamed stock to the master, which is
  // why CdDirty is checked only afterwards.
  f->reject();
  EXPECT_EQ(GrpTitle[1], QStringLiteral("持ち株"));
  EXPECT_EQ(GrpTitle[3], QStringLiteral("半導体"));
  EXPECT_FALSE(Dm.CdDirty) << "the new name is stored";
  EXPECT_TRUE(Reads.empty()) << "no membership change, no index rebuild";
}

TEST_F(ScrGrpFTest, ClosingStoresOnlyAfterAChangeAndOffersTheIndexRebuild) {
  // The raw bytes are kept so that an unwanted save shows up even if it would write the same
  // records in another form.
  const QByteArray before = ReadFileBytes(CdMasterFileName());
  {
    auto f = Open();
    f->KvGridCellClick(Col(*f, "Init"), 2);
    f->rbGrpClear0->setChecked(true);
    // The blanks around the path are there to show that closing stores it trimmed.
    f->GrpInFileE->setText(QStringLiteral("  a.csv "));
    f->reject();
    EXPECT_EQ(GrpTitle[2], QStringLiteral("グループ[２]")) << "an empty title is stored as the default";
    EXPECT_EQ(GrpClear, 0);
    EXPECT_EQ(GrpInFile, QStringLiteral("a.csv"));
  }
  // A title reset and changed settings are no membership change, so the master file stays byte for
  // byte the same and nothing is asked.
  EXPECT_EQ(ReadFileBytes(CdMasterFileName()), before);
  EXPECT_TRUE(Asked.isEmpty());

  const struct {
    const char* Name;
    bool GrpSisuOn;
    bool Holds;
    bool Answer;
    bool Asks;
    bool Reads;
  } cases[] = {{"asked and started", true, true, true, true, true},
               {"asked and declined", true, true, false, true, false},
               {"no group indices held", true, false, true, false, false},
               {"group indices off", false, true, true, false, false}};
  // All rounds share one master, so from the second round on 7203 and 9984 are already in group 9
  // when Add is clicked. The settings are put in place before each dialog opens.
  for (const auto& c : cases) {
    GrpSisu = c.GrpSisuOn;
    Index.Holds = c.Holds;
    Answer = c.Answer;
    Asked.clear();
    Reads.clear();
    auto f = Open();
    f->KvGridCellClick(Col(*f, "Add"), 9);
    f->reject();
    EXPECT_NE(ReadFileBytes(CdMasterFileName()), before) << c.Name;
    EXPECT_FALSE(Dm.CdDirty) << c.Name;
    EXPECT_EQ(Asked.size(), c.Asks ? 1 : 0) << c.Name;
    if (c.Asks) EXPECT_TRUE(Asked[0].startsWith(QStringLiteral("***　グループ情報を変更しました　***"))) << c.Name;
    // The rebuild is started with mode 20, the same mode the index stock list answers to.
    EXPECT_EQ(Reads, c.Reads ? std::vector<int>({20}) : std::vector<int>()) << c.Name;
  }
}

TEST_F(ScrGrpFTest, BackupAndRestoreThroughTheButtons) {
  auto f = Open();
  f->btnRestoreClick();
  EXPECT_TRUE(Asked.isEmpty()) << "no copy: nothing asked";
  f->btnBackupClick();
  EXPECT_EQ(f->StatusText(), QStringLiteral("バックアップしました"));
  EXPECT_EQ(ReadGrpBkTitles(GrpBkTitleFileName()).size(), 79);

  // The cut takes group 1 from its stocks and the title edit changes group 2, so the restore has
  // both memberships and titles to bring back.
  f->KvGridCellClick(Col(*f, "Cut"), 1);
  f->TitleEntered(2, QStringLiteral("別名"), false);
  Answer = false;
  f->btnRestoreClick();
  EXPECT_EQ(GrpOf("7203"), QString()) << "declined";
  Answer = true;
  f->btnRestoreClick();
  EXPECT_FALSE(AskedDefaultYes.back());
  EXPECT_EQ(GrpOf("7203"), QStringLiteral("1"));
  EXPECT_EQ(Cell(*f, "Title", 2), QStringLiteral("注目"));
  EXPECT_EQ(Cell(*f, "Cnt", 1), QStringLiteral("2"));

  // A damaged copy is refused with a message; the master stays as it was.
  ASSERT_TRUE(WriteFileBytes(GrpBkMasterFileName(), "broken"));
  // Answer is still true here, so it is the unreadable copy and not a declined question that
  // leaves the master alone.
  const QByteArray master = ReadFileBytes(CdMasterFileName());
  Warnings.clear();
  f->btnRestoreClick();
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].contains(QStringLiteral("壊れています")));
  EXPECT_EQ(ReadFileBytes(CdMasterFileName()), master);

  // A LAN client refuses both.
  LanMode = TLanMode::Client;
  Warnings.clear();
  Asked.clear();
  f->btnBackupClick();
  f->btnRestoreClick();
  // One warning comes from each button, and the refusal comes before any question.
  EXPECT_EQ(Warnings.size(), 2);
  EXPECT_TRUE(Asked.isEmpty());
}

TEST(ScrGrpFPlace, BesideTheButtonOrCentredAndAboveTheWorkAreaBottom) {
  const QRect work(0, 0, 1600, 1000);
  const QSize size(800, 600);
  // Beside the button, x is 150 + 20 = 170 and y is 900 - 4 - 600 = 296. In the second case 920 +
  // 800 passes the right edge at 1600; x stays 920 and y becomes 150 + (500 - 600) / 2 = 100. An
  // empty button rectangle centres both ways. In the last case centring gives y = 750, whose
  // bottom of 1350 is past 1000, so y is pulled up to 400.
  const struct {
    const char* Name;
    QRect Main;
    QRect Button;
    QPoint At;
  } cases[] = {
      {"beside the button, bottom 4 above the main window's", QRect(100, 100, 1200, 800), QRect(150, 300, 20, 20),
       QPoint(170, 896 - 600)},
      {"leaving the work area: centred vertically", QRect(100, 150, 1200, 500), QRect(900, 300, 20, 20),
       QPoint(920, 100)},
      {"no button: centred", QRect(100, 100, 1200, 800), QRect(), QPoint(300, 200)},
      {"kept above the work area's bottom", QRect(0, 600, 1600, 900), QRect(), QPoint(400, 400)},
  };
  for (const auto& c : cases) EXPECT_EQ(ScrGrpFPosition(size, c.Main, work, c.Button), c.At) << c.Name;
}

}  // namespace
