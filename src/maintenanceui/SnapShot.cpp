/*
 * Takes a snapshot of the screen or the client area after its own dialog has left the modal loop.
 * The buttons just note the wanted work in Work_ and end the loop; Run then does the work and, for
 * a file that was not finished, shows the dialog again. Capture fills Picture and stores the
 * options, and WriteFile uses both, so Capture has to come first. The choices live in shared
 * settings such as SnapAll and SnapFile, which the next dialog starts from.
 */
#include "maintenanceui/SnapShot.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/files/Processes.h"
#include "datastore/settings/Settings.h"
#include "maintenance/SnapShotImage.h"
#include "platform/Exception.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {
const QString kSnCrLf = QStringLiteral("\r\n");
}  // namespace

QString SnapFileFilter() {
  // Qt splits the filters at the double semicolon. The first one covers all five extensions
  // together, the others one each.
  return QStringLiteral(
      "すべてのファイル (*.jpg *.jpeg *.gif *.png *.bmp);;JPEG イメージファイル (*.jpg);;"
      "JPEG イメージファイル (*.jpeg);;GIF イメージファイル (*.gif);;PNG イメージファイル (*.png);;"
      "BMP イメージファイル (*.bmp)");
}

TSnapShotF::TSnapShotF(TSnapShotHost& host, QWidget* parent) : QDialog(parent), Host_(host) {
  setObjectName(QStringLiteral("SnapShotF"));
  setWindowTitle(QStringLiteral("画面のスナップ･ショット"));
  auto* root = new QVBoxLayout(this);
  auto* kind = new QGroupBox(this);
  auto* kindRows = new QVBoxLayout(kind);
  rdoSnapAllT = new QRadioButton(QStringLiteral("タイトル・メニューを含む全画面"), kind);
  rdoSnapAllT->setObjectName(QStringLiteral("rdoSnapAllT"));
  rdoSnapAllF = new QRadioButton(QStringLiteral("タイトル・メニューを含まない"), kind);
  rdoSnapAllF->setObjectName(QStringLiteral("rdoSnapAllF"));
  kindRows->addWidget(rdoSnapAllT);
  kindRows->addWidget(rdoSnapAllF);
  (SnapAll ? rdoSnapAllT : rdoSnapAllF)->setChecked(true);
  // One connection serves both radios, since checking one unchecks the other and toggles this one.
  // SnapAll changes at once, so the choice stays even when the window is just closed; the other
  // options wait for Capture.
  connect(rdoSnapAllT, &QRadioButton::toggled, this, [](bool on) { SnapAll = on; });
  root->addWidget(kind);

  auto* quality = new QHBoxLayout;
  quality->addWidget(new QLabel(QStringLiteral("JPEG品質"), this));
  trcSnapJQuality = new QSlider(Qt::Horizontal, this);
  trcSnapJQuality->setObjectName(QStringLiteral("trcSnapJQuality"));
  trcSnapJQuality->setRange(1, 100);
  QualityL = new QLabel(this);
  QualityL->setObjectName(QStringLiteral("QualityL"));
  QualityL->setMinimumWidth(48);
  connect(trcSnapJQuality, &QSlider::valueChanged, this,
          [this](int v) { QualityL->setText(QStringLiteral("%1 %").arg(v)); });
  trcSnapJQuality->setValue(std::clamp(SnapJQuality, 1, 100));
  // setValue sends no signal when the value stays the same. setRange has already raised the slider
  // from 0 to 1, so a stored quality of 1 would leave the label empty without this line.
  QualityL->setText(QStringLiteral("%1 %").arg(trcSnapJQuality->value()));
  quality->addWidget(trcSnapJQuality, 1);
  quality->addWidget(QualityL);
  root->addLayout(quality);

  chkSnapEdit = new QCheckBox(QStringLiteral("ファイル出力後、編集用に起動する"), this);
  chkSnapEdit->setObjectName(QStringLiteral("chkSnapEdit"));
  chkSnapEdit->setChecked(SnapEdit);
  root->addWidget(chkSnapEdit);
  SnapExeE = new QLineEdit(SnapExe, this);
  SnapExeE->setObjectName(QStringLiteral("SnapExeE"));
  root->addWidget(SnapExeE);

  auto* bottom = new QHBoxLayout;
  btnFile = new QPushButton(QStringLiteral("ファイル出力"), this);
  btnFile->setObjectName(QStringLiteral("btnFile"));
  btnFile->setDefault(true);
  connect(btnFile, &QPushButton::clicked, this, &TSnapShotF::btnFileClick);
  btnClip = new QPushButton(QStringLiteral("クリッピボード"), this);
  btnClip->setObjectName(QStringLiteral("btnClip"));
  btnClip->setAutoDefault(false);
  connect(btnClip, &QPushButton::clicked, this, &TSnapShotF::btnClipClick);
  btnCancel = new QPushButton(QStringLiteral("閉じる"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(btnFile);
  bottom->addWidget(btnClip);
  bottom->addStretch();
  bottom->addWidget(btnCancel);
  root->addLayout(bottom);

  AskFileName = [this](const QString& start) {
    // The first snapshot starts in the user's picture folder.
    const QString from = start.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : start;
    return QFileDialog::getSaveFileName(this, QStringLiteral("名前を付けて保存"), from, SnapFileFilter());
  };
  StartEditor = [](const QString& program, const QStringList& args) { return ExecProgram(program, args, 1); };
  ApplyFormColors(this, 0);
}

int TSnapShotF::Run() {
  for (;;) {
    Work_ = TWork::None;
    // The zero timer fires once ExecModal's event loop runs, so the message appears over the
    // window that has come back. The exchange empties Message, so it is shown a single time.
    if (!Message.isEmpty())
      QTimer::singleShot(0, this, [this] {
        const QString text = std::exchange(Message, {});
        ShowMsg(text, mtError, {mbOK});
        if (std::exchange(FocusExe_, false)) SnapExeE->setFocus();
      });
    const int result = ExecModal(*this);
    // Work_ still holds None when the window was closed without one of the two work buttons; the
    // dialog's own result is then the answer.
    switch (std::exchange(Work_, TWork::None)) {
      case TWork::None:
        return result;
      case TWork::Clip:
        // The result is ignored, because Capture shows its own error; the window does not come
        // back for the clipboard.
        Capture();
        return QDialog::Accepted;
      case TWork::File:
        // False also covers a failed capture and a cancelled save dialog. Message is then empty
        // and the window returns without one.
        if (FileWork()) return QDialog::Accepted;
        break;  // back with its message
    }
  }
}

bool TSnapShotF::Capture() {
  SnapJQuality = trcSnapJQuality->value();
  bool ok = false;
  try {
    // The guard exists before BeginCapture is called, so EndCapture runs even if that call throws.
    // It leaves scope before the catch block starts, so the main window is restored by the time
    // the error box opens.
    struct TEnd {
      TSnapShotHost& Host;
      ~TEnd() { Host.EndCapture(); }
    } end{Host_};
    Host_.BeginCapture(SnapAll);
    // Lets the repaints caused by BeginCapture happen before the picture is taken; otherwise the
    // grab could still show the old state.
    QApplication::processEvents();
    if (SnapAll) {
      Picture = Host_.GrabScreen();
      if (Picture.isNull())
        throw Exception(QStringLiteral("画面全体を取り込めません（この表示環境では許可されていません）"));
    } else {
      const QImage client = Host_.GrabClient();
      if (client.isNull()) throw Exception(QStringLiteral("画面を取り込めません"));
      Picture = AddSnapFooter(client, client.width(), client.height(), font(), Host_.FooterLeft(), Host_.FooterRight());
    }
    // FileWork comes through here too, so a file snapshot also replaces the clipboard's content.
    if (QClipboard* clip = QGuiApplication::clipboard()) clip->setImage(Picture);
    ok = true;
  } catch (const std::exception& e) {
    ShowMsg(QStringLiteral("スナップショットに失敗しました") + kSnCrLf + ExceptionMessage(e), mtError, {mbOK});
    ReportError(this, ExceptionMessage(e), QStringLiteral("TSnapShotF.btnDoClick-1"));
  }
  // Stored whether or not the capture worked. WriteFile reads SnapEdit and SnapExe, not the
  // controls, so this must happen before it.
  SnapEdit = chkSnapEdit->isChecked();
  SnapExe = SnapExeE->text();
  return ok;
}

void TSnapShotF::btnClipClick() {
  // The capture runs once the modal loop has ended and the window is gone.
  Work_ = TWork::Clip;
  done(QDialog::Accepted);
}

void TSnapShotF::btnFileClick() {
  Work_ = TWork::File;
  done(QDialog::Accepted);
}

bool TSnapShotF::FileWork() {
  // The picture is taken before the name is asked for, which keeps the save dialog out of it.
  // After a cancel the picture is still on the clipboard.
  if (!Capture()) return false;
  try {
    const QString name = AskFileName(SnapFile);
    if (name.isEmpty()) return false;
    return WriteFile(name);
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TSnapShotF.btnDoClick-2"));
    return false;
  }
}

bool TSnapShotF::WriteFile(const QString& fileName) {
  bool written = false;
  QString why;
  try {
    written = SaveSnapShot(fileName, Picture, SnapJQuality);
  } catch (const std::exception& e) {
    why = ExceptionMessage(e);
  }
  // SaveSnapShot can fail in two ways: an exception brings its own text, while a plain false is
  // explained as an unsuitable file name or extension.
  if (!written) {
    Message = QStringLiteral("「%1」").arg(fileName) + kSnCrLf + kSnCrLf +
              (why.isEmpty() ? QStringLiteral("ファイル名が不適切です(拡張子など)") : why);
    return false;
  }
  // Remembered after a successful write only, as the start of the next save dialog.
  SnapFile = fileName;
  if (!SnapEdit) return true;
  // The picture is written whatever becomes of the editor; the message says so.
  const QString saved = kSnCrLf + kSnCrLf + QStringLiteral("（画像は「%1」に保存しました）").arg(fileName);
  // The editor's command may carry its own arguments; the file comes last.
  QStringList args = QProcess::splitCommand(SnapExe);
  const QString program = args.isEmpty() ? QString() : args.takeFirst();
  if (program.isEmpty()) {
    Message = QStringLiteral("編集用ソフト名が入力されていません") + saved;
    FocusExe_ = true;
    return false;
  }
  // From here false means that the editor's command needs correcting, not that the picture is
  // lost; FocusExe_ makes Run put the focus in that box after the message.
  if (!StartEditor(program, args << fileName)) {
    Message = QStringLiteral("「%1」").arg(SnapExe) + kSnCrLf + kSnCrLf + QStringLiteral("編集用ソフト名が不適切です") +
              saved;
    FocusExe_ = true;
    return false;
  }
  return true;
}

int ShowSnapShot(TSnapShotHost& host) {
  TSnapShotF* form = nullptr;
  {
    // The inner block ends the wait cursor before the modal run starts. The form has no parent, so
    // the unique_ptr below owns it.
    TWaitCursor wait;
    form = new TSnapShotF(host);
  }
  const std::unique_ptr<TSnapShotF> release(form);
  PlaceForm(form, 0, 0);
  return form->Run();
}
