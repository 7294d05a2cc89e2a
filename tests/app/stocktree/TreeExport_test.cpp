// The stock list's export file and the presets' saved orders: the lines as
// plain functions, and the buttons on the running main window.
#include "app/stocktree/TreeExport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include "../../components/ModalCloser.h"
#include "app/columns/TreeRowPainter.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTreeModel.h"
#include "common/FullDisk.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/text/CommaText.h"
#include "controls/ControlEnvironment.h"
#include "controls/combos/ComboBoxAA.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "platform/TextCodec.h"

namespace {

QString Folder(int order, const QString& kn, const QString& gs, const QString& ns) {
  return QStringLiteral("%1/%2/%3/%4").arg(order).arg(kn, gs, ns);
}

TTreeOutRow Row(const char* cd, const char* kn, const char* gs, const char* ns, QStringList cells = {}) {
  TTreeOutRow r;
  r.Cd = QString::fromUtf8(cd);
  r.Nam = QStringLiteral("名") + r.Cd;
  r.Kn = QString::fromUtf8(kn);
  r.Gs = QString::fromUtf8(gs);
  r.Ns = QString::fromUtf8(ns);
  r.Cells = std::move(cells);
  return r;
}

TEST(TreeExport, LinesWithCaptionsFoldersQuotesAndMemos) {
  TTreeOutSpec spec;
  spec.FolderNam = Folder;
  // Captions lose their line breaks and full-width blanks.
  spec.Captions = {QStringLiteral("現在値\n（円）"), QStringLiteral("　前日比　"), QString()};
  const std::vector<TTreeOutRow> rows = {Row("1301", "A1", "0050", "1", {"1,234", "", "a \"b\""}),
                                         Row("1332", "A1", "0050", "2", {"5"}), Row("1333", "A1", "3050", "2"),
                                         Row("7203", "A2", "3050", "2")};
  const struct {
    int Order;
    QStringList Folders;  // the folder lines in order
  } cases[] = {
      {0, {}},
      {1, {}},
      // Order 2: a new kind or sector; the first stock always has one.
      {2, {"< 2/A1/0050/1 >", "< 2/A1/3050/2 >", "< 2/A2/3050/2 >"}},
      // Order 3: a new kind or sector group (not the sector).
      {3, {"< 3/A1/0050/1 >", "< 3/A1/0050/2 >", "< 3/A2/3050/2 >"}},
  };
  for (const auto& c : cases) {
    spec.Order = c.Order;
    const QStringList lines = TreeOutLines(spec, rows);
    EXPECT_EQ(lines.value(0), QStringLiteral("コード,銘　柄,現在値（円）,前日比,")) << c.Order;
    QStringList folders;
    for (const QString& l : lines)
      if (l.startsWith(u'"')) folders << SplitCommaText(l).value(0);
    EXPECT_EQ(folders, c.Folders) << c.Order;
    EXPECT_EQ(lines.size(), 1 + int(rows.size()) + c.Folders.size()) << c.Order;
  }
  // A field with a comma, blank or quote is quoted, inner quotes doubled;
  // an empty cell keeps its place.
  spec.Order = 0;
  EXPECT_EQ(TreeOutLines(spec, rows).value(1), QStringLiteral("1301,名1301,\"1,234\",,\"a \"\"b\"\"\""));
  EXPECT_EQ(SplitCommaText(TreeOutLines(spec, rows).value(1)).value(4), QStringLiteral("a \"b\""));
  // Memos chosen: captions after the columns, texts without line breaks.
  spec.Memos = {true, false, true};
  std::vector<TTreeOutRow> memo = {Row("1301", "A1", "", "")};
  memo[0].Memos = {QStringLiteral(" 一行目\r\n二行目　"), QStringLiteral("x"), QStringLiteral("\t")};
  spec.Captions.clear();
  EXPECT_EQ(TreeOutLines(spec, memo), (QStringList{QStringLiteral("コード,銘　柄,銘柄メモ１,銘柄メモ３"),
                                                   QStringLiteral("1301,名1301,一行目二行目,")}));
}

TEST(TreeExport, FileIsShiftJisWithCrLfAndAFailedWriteKeepsTheOldOne) {
  TScopedProgramFolder home;
  const QString file = home.Path() + "list.csv";
  ASSERT_TRUE(WriteTreeOutFile(file, {QStringLiteral("コード,銘　柄"), QStringLiteral("1301,極洋")}));
  EXPECT_EQ(ReadFileBytes(file), ToSjis(QStringLiteral("コード,銘　柄\r\n1301,極洋\r\n")));
  ASSERT_TRUE(WriteTreeSjJunFile(home.Path() + "j.txt", QStringLiteral("東証"), {"1301", "7203"}));
  EXPECT_EQ(FromSjis(ReadFileBytes(home.Path() + "j.txt")),
            QStringLiteral("「東証」の並び順です。上下変更など、自由に編集して下さい。\r\n1301\r\n7203\r\n"));

  TFullDisk disk;
  const QString full = disk.Path() + "list.csv";
  const QByteArray old = ToSjis(QStringLiteral("前の出力\r\n"));
  ASSERT_TRUE(WriteFileBytes(full, old));
  const TFullDisk::TResult r =
      disk.Run([&] { return WriteTreeOutFile(full, QStringList(4000, QStringLiteral("1301,極洋,1,2,3,4,5"))); });
  ASSERT_TRUE(r.Exited);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(ReadFileBytes(full), old);
}

// The tree's stock lines of an export file (folder lines left out).
QStringList StockCodes(const QString& file) {
  QStringList codes;
  const QStringList lines = FromSjis(ReadFileBytes(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  for (int i = 1; i < lines.size(); ++i)
    if (!lines[i].startsWith(u'"')) codes << SplitCommaText(lines[i]).value(0);
  return codes;
}

TEST(TreeExport, MainWindowExportsAndKeepsSavedOrders) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TMainF form;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return form.FirstShowDone(); }, 20000));
  TMainTree& tree = form.StockTree();
  tree.SetOrder(0);
  auto* model = qobject_cast<TStockTreeModel*>(tree.VTree->model());
  ASSERT_NE(model, nullptr);
  const QStringList shown = tree.ShownCodes();
  ASSERT_GE(shown.size(), 3);

  // Nothing selected: every stock, one field per shown column.
  tree.ClearSelection();
  const QString file = home.Path() + "out.csv";
  ASSERT_TRUE(form.TreeOutToFile(file));
  EXPECT_EQ(StockCodes(file), shown);
  const QStringList lines = FromSjis(ReadFileBytes(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  const int fields = 2 + form.RowPainter().Geometry().Count;
  EXPECT_EQ(SplitCommaText(lines.value(0)).size(), fields);
  EXPECT_EQ(SplitCommaText(lines.value(1)).size(), fields);
  // One stock selected (one with prices, so the chart shows it without a
  // question): only it.
  QString pick;
  for (const QString& cd : shown)
    if (pick.isEmpty() && QFile::exists(GetKabukaFileName(cd, chtDay))) pick = cd;
  ASSERT_FALSE(pick.isEmpty());
  tree.ToggleTreeSelect(pick);
  ASSERT_TRUE(form.TreeOutToFile(file));
  EXPECT_EQ(StockCodes(file), QStringList{pick});
  // A stock a column filter hides is never written.
  tree.ClearSelection();
  std::vector<double> keys(model->Tree().Nodes.size(), 0);
  std::vector<char> visible(model->Tree().Nodes.size(), 1);
  visible[size_t(model->Tree().FindStockNode(shown[0]))] = 0;
  model->SortByKeys(keys, &visible);
  ASSERT_TRUE(form.TreeOutToFile(file));
  EXPECT_FALSE(StockCodes(file).contains(shown[0]));
  tree.CdsCdToVTree();

  // The saved order: the preset's file, then the check box can be used.
  const int preset = std::clamp(tree.SijoIndex(), 0, TreeSijoCount - 1);
  const QString jun = GetTreeSjJunFileName(preset);
  ASSERT_FALSE(QFile::exists(jun));
  EXPECT_FALSE(tree.chkTreeSjJun->isEnabled());
  tree.btnTreeSjJun->click();
  const QStringList saved = FromSjis(ReadFileBytes(jun)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(saved.size(), shown.size() + 1);
  EXPECT_TRUE(saved[0].startsWith(QStringLiteral("「%1」の並び順です。").arg(tree.cmbSijo->itemText(preset))));
  EXPECT_EQ(saved.mid(1), shown);
  EXPECT_TRUE(tree.chkTreeSjJun->isEnabled());
  EXPECT_TRUE(tree.btnTreeSjJunFile->isEnabled());

  // Edited in the editor: the order reversed. No keeps the tree, Yes sorts.
  tree.chkTreeSjJun->click();
  ASSERT_TRUE(TreeSjJuns[size_t(preset)]);
  QStringList reversed(shown.rbegin(), shown.rend());
  QString opened;
  using TRun = TMainF::TEditorRun;
  TRun run = TRun::Ended;
  bool buttonWhileEditing = true;
  form.OpenTextEditor = [&](const QString& f) {
    opened = f;
    buttonWhileEditing = tree.btnTreeSjJunFile->isEnabled();
    if (run == TRun::NotStarted) return run;
    WriteTreeSjJunFile(f, QStringLiteral("x"), reversed);
    return run;
  };
  for (const char* answer : {"No", "Yes"}) {
    QString asked;
    OnNextModal([answer, &asked](QDialog* d) {
      if (auto* label = d->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) asked = label->text();
      d->findChild<QPushButton*>(QString::fromLatin1(answer))->click();
    });
    tree.btnTreeSjJunFile->click();
    EXPECT_EQ(opened, jun);
    EXPECT_EQ(asked, QStringLiteral("「編集結果」で並び替えますか？")) << "asked once the editor ended";
    EXPECT_FALSE(buttonWhileEditing) << "no second editor while one runs";
    EXPECT_TRUE(tree.btnTreeSjJunFile->isEnabled());
    EXPECT_EQ(tree.ShownCodes(), QString(answer) == u"Yes" ? reversed : shown) << answer;
  }
  // An opener that handed the file on and returned: the question says to
  // answer after editing. No editor at all: said so, and no question.
  WriteTreeSjJunFile(jun, QStringLiteral("x"), shown);
  struct TCase {
    const char* Name;
    TRun Run;
    const char* Says;
  } cases[] = {
      {"opener returned at once", TRun::Returned, "保存してから、答えてください"},
      {"no editor started", TRun::NotStarted, "並び順を編集するソフトを起動できません"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    run = c.Run;
    QString said;
    OnNextModal([&said](QDialog* d) {
      if (auto* label = d->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) said = label->text();
      QPushButton* no = d->findChild<QPushButton*>(QStringLiteral("No"));
      (no ? no : d->findChild<QPushButton*>(QStringLiteral("Yes")))->click();
    });
    tree.btnTreeSjJunFile->click();
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.Says))) << said.toStdString();
  }
  // Without its file the edit button only beeps.
  QFile::remove(jun);
  ResetControlBeepCount();
  opened.clear();
  form.btnTreeSjJunFileClick();
  EXPECT_EQ(ControlBeepCount(), 1);
  EXPECT_TRUE(opened.isEmpty());
  form.close();
}

}  // namespace
