/*
 * Builds a tool window that sets the published description of two downloads beside the description
 * of the local copy, and fetches either download together with its description. The constructor
 * only creates widgets and wiring; the first show event runs FormActivate, which works out the
 * local and remote names and fills the four lists. BrokerMode must therefore be set before the
 * window is first shown, or the names stay empty. The download buttons later read those same name
 * members, and for the workbook the folder typed or chosen in AutoE.
 */
#include "downloadui/DownLoadTool.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "components/Dialogs.h"
#include "datastore/files/DataFolders.h"
#include "datastore/settings/Settings.h"
#include "download/broker/BrokerCommands.h"
#include "download/broker/RssFeedRules.h"
#include "download/broker/UpdateDownload.h"
#include "platform/TextCodec.h"
#include "widgetbase/FormColors.h"

namespace {

// Swaps the extension for .txt, taking a dot as an extension only when it follows the last slash.
// "C:/a.b/tool" has its dot at 4 and slash at 6, so it becomes "C:/a.b/tool.txt", while
// "MsQuorvel.xlsm" becomes "MsQuorvel.txt". An empty path gives ".txt", not an empty string.
QString DlTxtName(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  const qsizetype slash = path.lastIndexOf(u'/');
  return (dot > slash ? path.left(dot) : path) + QStringLiteral(".txt");
}

// Shows one row per line and keeps inner blank lines: "a\r\n\r\nb\r\n" gives the three rows "a",
// "" and "b". Just one final newline is dropped, so that it does not add a blank row.
void DlFillLines(QListWidget* list, const QString& text) {
  list->clear();
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (t.endsWith(u'\n')) t.chop(1);
  // Splitting an empty string yields one empty item, so without this test an empty text would show
  // as a blank row.
  if (!t.isEmpty()) list->addItems(t.split(u'\n'));
}

// The local description, else the installed or not-installed marker.
QString DlLocalText(const QString& txtPath, const QString& filePath) {
  // The markers stand in only when the description cannot be opened; a description file that is
  // empty gives an empty list. Their leading newline leaves the first row blank.
  QFile f(txtPath);
  if (f.open(QIODevice::ReadOnly)) return FromSjis(f.readAll());
  return QFile::exists(filePath) ? QStringLiteral("\n----- インストール済 -----")
                                 : QStringLiteral("\n----- 未インストール -----");
}

// Makes a flat, unfocusable button that serves as a result mark: nothing is connected to its
// click, and it stays hidden until btnDownloadClick shows it.
QPushButton* DlMark(QWidget* parent, const QString& text, const char* name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setFlat(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->hide();
  return b;
}

// The two downloads as their messages name them.
QString DlWhat(bool tool) {
  return tool ? QStringLiteral("読込ツールのダウンロード") : QStringLiteral("自動売買サンプルのダウンロード");
}

}  // namespace

TDownLoadToolF::TDownLoadToolF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DownLoadToolF"));
  // Closing frees the window, so it has to be created with new and its pointer not used after a
  // close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("岡三ＲＳＳ読込ツール・自動売買サンプル　ダウンロード"));
  auto* grid = new QGridLayout(this);
  ToolL = new QLabel(QStringLiteral("岡三ＲＳＳ読込ツール"), this);
  SampleL = new QLabel(QStringLiteral("岡三自動売買サンプル"), this);
  const auto list = [this](const char* name) {
    auto* l = new QListWidget(this);
    l->setObjectName(QLatin1String(name));
    l->setMinimumSize(300, 110);
    return l;
  };
  lstRssNew = list("lstRssNew");
  lstRssOld = list("lstRssOld");
  lstXLNew = list("lstXLNew");
  lstXLOld = list("lstXLOld");
  ToolE = new QLineEdit(this);
  ToolE->setObjectName(QStringLiteral("ToolE"));
  ToolE->setReadOnly(true);
  ToolE->setToolTip(QStringLiteral("変更しないでください"));
  AutoE = new QLineEdit(this);
  AutoE->setObjectName(QStringLiteral("AutoE"));
  AutoE->setToolTip(QStringLiteral("ダウンロード先を変更できます"));
  QAction* browse = AutoE->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
  connect(browse, &QAction::triggered, this, &TDownLoadToolF::AutoEButtonClick);
  btnDlTool = new QPushButton(QStringLiteral("ダウンロード"), this);
  btnDlTool->setObjectName(QStringLiteral("btnDlTool"));
  btnDlSample = new QPushButton(QStringLiteral("ダウンロード"), this);
  btnDlSample->setObjectName(QStringLiteral("btnDlSample"));
  btnToolOk = DlMark(this, QStringLiteral("ダウンロード成功"), "btnToolOk");
  btnToolNg = DlMark(this, QStringLiteral("ダウンロード失敗"), "btnToolNg");
  btnSampleOk = DlMark(this, QStringLiteral("ダウンロード成功"), "btnSampleOk");
  btnSampleNg = DlMark(this, QStringLiteral("ダウンロード失敗"), "btnSampleNg");
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  // This only explains the missing service in the tooltips; the buttons stay enabled and
  // btnDownloadClick asks again on each press.
  if (!UpdateServiceAvailable()) {
    btnDlTool->setToolTip(UpdateServiceMissingMsg(DlWhat(true)));
    btnDlSample->setToolTip(UpdateServiceMissingMsg(DlWhat(false)));
  }
  connect(btnDlTool, &QPushButton::clicked, this, [this] { btnDownloadClick(true); });
  connect(btnDlSample, &QPushButton::clicked, this, [this] { btnDownloadClick(false); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

  // Lays out one download in the five grid rows from row to row + 4, which is why the second
  // section starts at 5 and the close button sits in row 10.
  const auto section = [&](int row, QLabel* name, QListWidget* fresh, QListWidget* old, QLineEdit* path,
                           QPushButton* download, QPushButton* ok, QPushButton* ng) {
    grid->addWidget(name, row, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("公開　最新版"), this), row + 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("現在　使用中"), this), row + 1, 1);
    grid->addWidget(fresh, row + 2, 0);
    grid->addWidget(old, row + 2, 1);
    grid->addWidget(path, row + 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(download);
    // The failure mark takes the success mark's place.
    buttons->addWidget(ok);
    buttons->addWidget(ng);
    buttons->addStretch();
    grid->addLayout(buttons, row + 4, 0, 1, 2);
  };
  section(0, ToolL, lstRssNew, lstRssOld, ToolE, btnDlTool, btnToolOk, btnToolNg);
  section(5, SampleL, lstXLNew, lstXLOld, AutoE, btnDlSample, btnSampleOk, btnSampleNg);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(btnClose);
  grid->addLayout(closeRow, 10, 0, 1, 2);
  ApplyFormColors(this, 0);

  ChooseFile = [this](const QString& start) {
    return QFileDialog::getOpenFileName(this, QString(), start,
                                        QStringLiteral("XLSMファイル(*.xlm) (*.xlsm);;総てのファイル(*.*) (*)"));
  };
}

// Show events come again whenever the window reappears, as after the file chooser, so the flag
// keeps the lists from being fetched twice and AutoE from being reset.
void TDownLoadToolF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FirstActivate) FormActivate();
}

void TDownLoadToolF::FormActivate() {
  if (!FirstActivate) return;
  // Cleared before the fetches, so a further call made while they run returns at once.
  FirstActivate = false;
  if (BrokerMode) {
    setWindowTitle(QStringLiteral("楽天ＲＳＳ読込ツール・自動売買サンプル　ダウンロード"));
    ToolL->setText(QStringLiteral("楽天ＲＳＳ読込ツール"));
    SampleL->setText(QStringLiteral("楽天自動売買サンプル"));
    ToolLocal = ExeDirFile(CompanionExeName);
    ToolRemote = CompanionExeName;
    ToolTxtLocal = DlTxtName(ToolLocal);
    ToolTxtRemote = DlTxtName(ToolRemote);
    // Joined without a separator, so the folder has to end with one.
    XLLocal = GetRakutenDir() + MsAutoXL;
    XLRemote = QStringLiteral("MsQuorvel.xlsm");
    XLTxtLocal = DlTxtName(XLLocal);
    XLTxtRemote = DlTxtName(XLRemote);
  }
  ToolE->setText(ToolLocal);
  AutoE->setText(XLLocal);
  // Override cursors stack, so this call needs exactly one matching restore after the fetches.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Outside broker mode the remote names are empty: nothing is requested and the published lists
  // stay empty.
  DlFillLines(lstRssNew, ToolTxtRemote.isEmpty() ? QString() : FromSjis(GetUpdateText(ToolTxtRemote)));
  DlFillLines(lstRssOld, DlLocalText(ToolTxtLocal, ToolLocal));
  DlFillLines(lstXLNew, XLTxtRemote.isEmpty() ? QString() : FromSjis(GetUpdateText(XLTxtRemote)));
  DlFillLines(lstXLOld, DlLocalText(XLTxtLocal, XLLocal));
  QApplication::restoreOverrideCursor();
}

void TDownLoadToolF::btnDownloadClick(bool tool) {
  if (!UpdateServiceReady(DlWhat(tool), this)) return;
  // Both sections are cleared, so the one mark left showing belongs to the latest download.
  for (QPushButton* b : {btnToolOk, btnToolNg, btnSampleOk, btnSampleNg}) b->hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool ok = false;
  if (tool) {
    // The file and its description are tried independently, so a failed file does not skip the
    // text. Success needs both; an empty local name counts as failure.
    const bool file = !ToolLocal.isEmpty() && DownloadCheckedFile(ToolRemote, ToolLocal);
    const bool text = !ToolTxtLocal.isEmpty() && DownloadCheckedFile(ToolTxtRemote, ToolTxtLocal);
    ok = file && text;
  } else {
    // Only the folder part of AutoE counts. "D:/work/my.xlsm" gives "D:/work", and in broker mode
    // the workbook is stored there under the name in MsAutoXL, whatever file name was entered.
    const QString folder = QFileInfo(AutoE->text()).absolutePath();
    if (BrokerMode) {
      XLLocal = QStringLiteral("%1/%2").arg(folder, MsAutoXL);
      XLTxtLocal = DlTxtName(XLLocal);
    }
    // The folder may have been typed by hand; missing parent folders are created too, and an
    // existing folder is left as it is.
    QDir().mkpath(folder);
    const bool file = !XLLocal.isEmpty() && DownloadCheckedFile(XLRemote, XLLocal);
    const bool text = !XLTxtLocal.isEmpty() && DownloadCheckedFile(XLTxtRemote, XLTxtLocal);
    ok = file && text;
  }
  // Restored before the message opens, so that the user answers it with the normal cursor.
  QApplication::restoreOverrideCursor();
  QPushButton* mark = tool ? (ok ? btnToolOk : btnToolNg) : (ok ? btnSampleOk : btnSampleNg);
  mark->show();
  const QString name = (tool ? ToolL : SampleL)->text();
  ConfirmMsg(ok ? QStringLiteral("「%1」ダウンロード成功しました").arg(name)
                : QStringLiteral("「%1」ダウンロード失敗しました").arg(name),
             this);
}

void TDownLoadToolF::AutoEButtonClick() {
  // The window stays on top of others, so it is hidden while the chooser is open.
  hide();
  // Calling an empty std::function throws, so an unset chooser is treated like a cancelled one.
  const QString chosen = ChooseFile ? ChooseFile(XLLocal) : QString();
  // A cancelled choice or a file that does not exist leaves the path as it was. XLLocal is not
  // touched here; the new folder takes effect at the next workbook download.
  if (!chosen.isEmpty() && QFile::exists(chosen)) AutoE->setText(chosen);
  show();
}
