/*
 * Shows the manual in a memo under the version box, with a search in both directions. The
 * constructor adds its controls to those of the base form, brings the manual into the program
 * folder if need be, and loads it from Shift_JIS with plain line feeds. Saving goes the opposite
 * way, back to Shift_JIS with CR LF. The first time the window is shown, the cursor goes to the
 * start and the height is fitted to the screen.
 */
#include "app/shell/HelpF.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QStatusBar>
#include <QVBoxLayout>

#include "components/ErrorReport.h"
#include "components/FormColors.h"
#include "components/text/TextUtils.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/edits/KvMemo.h"
#include "controls/panels/KvLabel.h"
#include "controls/panels/PanelBvl.h"
#include "datastore/services/DataModuleServices.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KeySending.h"
#include "widgetbase/Windows.h"

// The name is appended as it stands, so ProgramFolder has to end with a separator.
QString HelpFileName() { return ProgramFolder() + QStringLiteral("Ruvelo.txt"); }

void InstallHelpFile() {
  const QString dst = HelpFileName(), src = SampleSourceFolder() + QStringLiteral("Ruvelo.txt");
  // A missing source is no error here: the constructor then finds no manual and shows
  // MissingHelpText instead.
  if (QFileInfo::exists(dst) || !QFileInfo::exists(src)) return;
  QFile in(src);
  if (!in.open(QIODevice::ReadOnly)) return;
  WriteFileAtomic(dst, in.readAll());  // a failed copy leaves the viewer's own message
}

QString MissingHelpText(const QString& file) {
  const QFileInfo info(file);
  // Both values go into one arg call, so a "%2" within the file name is not taken for a
  // placeholder.
  return QStringLiteral("「%1」が読み込めません\r\n\r\n%2 のディレクトリに必要です")
      .arg(file, QDir::toNativeSeparators(info.absolutePath()));
}

THelpF::THelpF(QWidget* parent) : TVersionF(parent) {
  setObjectName(QStringLiteral("HelpF"));
  setWindowTitle(QStringLiteral(" バージョンと簡易ヘルプ"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  SetTag(this, 12);
  resize(620, 768);

  SearchL = new QLabel(QStringLiteral("検索文字"), PanelBvl);
  SearchL->setGeometry(310, 196, 60, 20);
  SearchE = new TKvMaskEdit(PanelBvl);
  SearchE->setObjectName(QStringLiteral("SearchE"));
  SearchE->setGeometry(368, 194, 193, 22);
  SearchE->SetMaxLength(10);
  SearchE->setToolTip(QStringLiteral("検索する部分文字列を入力して[Enter]"));
  btnSrcPrior = new QPushButton(QStringLiteral("前検索"), PanelBvl);
  btnSrcPrior->setObjectName(QStringLiteral("btnSrcPrior"));
  btnSrcPrior->setToolTip(QStringLiteral("前を検索する"));
  btnSrcPrior->setGeometry(368, 164, 94, 24);
  btnSrcNext = new QPushButton(QStringLiteral("次検索"), PanelBvl);
  btnSrcNext->setObjectName(QStringLiteral("btnSrcNext"));
  btnSrcNext->setToolTip(QStringLiteral("次を検索する"));
  btnSrcNext->setGeometry(467, 164, 94, 24);
  // The base's label is moved to end at y 154, clear of the search buttons that start at 164.
  VerL->setGeometry(310, 124, 296, 30);
  for (QPushButton* b : {btnSrcPrior, btnSrcNext}) {
    b->setAutoDefault(false);
    // b is captured by value, since the loop variable is gone when a click arrives; it tells
    // btnSrcClick the direction.
    connect(b, &QPushButton::clicked, this, [this, b] { btnSrcClick(b); });
  }
  // Enter in the search text searches forwards.
  SearchE->OnKeyDown_ = [this](TKvMaskEdit&, int& key, Qt::KeyboardModifiers) {
    if (key == VK_RETURN) {
      // key is a reference, so the caller gets 0 back instead of Enter.
      key = 0;
      btnSrcNext->click();
    }
  };

  HelpM = new TKvMemo(this);
  HelpM->setObjectName(QStringLiteral("HelpM"));
  HelpM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  HelpM->HideSelection = false;
  auto* box = static_cast<QVBoxLayout*>(layout());
  // The insertion pushes the former item 1 to index 2, which is why the next line removes item 2.
  // The two lines depend on this order and on the base's layout.
  box->insertWidget(1, HelpM, 1);
  box->removeItem(box->itemAt(2));  // the base's stretch: the memo fills the room

  btnSave = new QPushButton(QStringLiteral("Save"), sttBottom);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  sttBottom->insertPermanentWidget(0, btnSave);
  connect(btnSave, &QPushButton::clicked, this, &THelpF::btnSaveClick);
  btnClose->setAutoDefault(false);

  ApplyFormColors(this, 12);
  // Must run before the file is opened, so that a fresh program folder shows the manual at once.
  InstallHelpFile();
  const QString file = HelpFileName();
  QFile in(file);
  if (in.open(QIODevice::ReadOnly))
    HelpM->setPlainText(FromSjis(in.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  else
    HelpM->setPlainText(MissingHelpText(file).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Editing and the Save button go together: outside debug mode the text is read-only and cannot
  // be written back.
  HelpM->setReadOnly(!DebugMode);
  btnSave->setVisible(DebugMode);
}

void THelpF::showEvent(QShowEvent* event) {
  TVersionF::showEvent(event);
  // Later shows keep the reading position and whatever size the user has given the window.
  if (!FirstShow) return;
  FirstShow = false;
  HelpM->moveCursor(QTextCursor::Start);
  HelpM->ensureCursorVisible();
  SetFocus_(HelpM);
  // Once the window manager has framed it: from the main window's top down to
  // the bottom of the work area, title bar included.
  QTimer::singleShot(0, this, [this] {
    const QWidget* main = MainForm();
    if (!main || !main->isVisible()) return;
    const QRect area = main->screen()->availableGeometry();
    // Client to client: our title bar then sits where the main window's does.
    const int top = std::max(area.top(), main->geometry().top());
    const int bottomFrame = std::max(0, frameGeometry().bottom() - geometry().bottom());
    // QRect's bottom is the last pixel inside, hence the + 1. With a work area ending at 1039, top
    // 23 and a bottom frame of 8, the height is 1009 and the frame ends exactly at 1039. On a low
    // screen the minimum height wins.
    setGeometry(geometry().x(), top, width(),
                std::max(minimumSizeHint().height(), area.bottom() - bottomFrame - top + 1));
  });
}

void THelpF::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  TVersionF::keyPressEvent(event);
}

void THelpF::btnSrcClick(QPushButton* sender) {
  const QString text = TrimZenBlank(SearchE->text());
  SearchE->SetValue(text);
  SetFocus_(HelpM);
  bool found = false;
  // Empty text counts as not found. Any sender but btnSrcPrior searches forwards.
  if (!text.isEmpty()) found = sender == btnSrcPrior ? HelpM->SearchPrior(text) : HelpM->SearchNext(text);
  if (!found) {
    WuviWav(0);
    SetFocus_(SearchE);
  }
}

void THelpF::btnSaveClick() {
  QString text = HelpM->toPlainText();
  // toPlainText separates lines with a bare line feed, so no carriage return is doubled.
  text.replace(u'\n', QStringLiteral("\r\n"));
  // The file ends with a line break, even when the memo is empty.
  if (!text.endsWith(QStringLiteral("\r\n"))) text += QStringLiteral("\r\n");
  QString error;
  if (!WriteFileAtomic(HelpFileName(), ToSjis(text), &error)) ReportError(this, error, QStringLiteral("THelpF.btnSaveClick"));
}
