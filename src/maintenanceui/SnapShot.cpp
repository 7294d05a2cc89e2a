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
#include <QVBoxLayout>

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
  ApplyFormColors(this, 0);
}

bool TSnapShotF::Capture() {
  SnapJQuality = trcSnapJQuality->value();
  hide();
  bool ok = false;
  try {
    struct TEnd {
      TSnapShotHost& Host;
      ~TEnd() { Host.EndCapture(); }
    } end{Host_};
    Host_.BeginCapture(SnapAll);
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
    if (QClipboard* clip = QGuiApplication::clipboard()) clip->setImage(Picture);
    ok = true;
  } catch (const std::exception& e) {
    ShowMsg(QStringLiteral("スナップショットに失敗しました") + kSnCrLf + ExceptionMessage(e), mtError, {mbOK});
    ReportError(this, ExceptionMessage(e), QStringLiteral("TSnapShotF.btnDoClick-1"));
  }
  SnapEdit = chkSnapEdit->isChecked();
  SnapExe = SnapExeE->text();
  return ok;
}

void TSnapShotF::btnClipClick() {
  Capture();
  accept();
}

void TSnapShotF::btnFileClick() {
  if (!Capture()) {
    show();
    return;
  }
  try {
    const QString name = AskFileName(SnapFile);
    if (name.isEmpty()) {
      show();
      return;
    }
    WriteFile(name);
  } catch (const std::exception& e) {
    show();
    ReportError(this, ExceptionMessage(e), QStringLiteral("TSnapShotF.btnDoClick-2"));
  }
}

void TSnapShotF::WriteFile(const QString& fileName) {
  bool written = false;
  QString why;
  try {
    written = SaveSnapShot(fileName, Picture, SnapJQuality);
  } catch (const std::exception& e) {
    why = ExceptionMessage(e);
  }
  if (!written) {
    show();
    ShowMsg(QStringLiteral("「%1」").arg(fileName) + kSnCrLf + kSnCrLf +
                (why.isEmpty() ? QStringLiteral("ファイル名が不適切です(拡張子など)") : why),
            mtError, {mbOK});
    return;
  }
  SnapFile = fileName;
  if (SnapEdit && !SnapExe.trimmed().isEmpty()) {
    // The editor's command may carry its own arguments; the file comes last.
    QStringList args = QProcess::splitCommand(SnapExe);
    const QString program = args.isEmpty() ? QString() : args.takeFirst();
    if (program.isEmpty() || !ExecProgram(program, args << fileName, 1)) {
      show();
      ShowMsg(QStringLiteral("「%1」").arg(SnapExe) + kSnCrLf + kSnCrLf + QStringLiteral("編集用ソフト名が不適切です"),
              mtError, {mbOK});
      SnapExeE->setFocus();
      return;
    }
  }
  accept();
}

int ShowSnapShot(TSnapShotHost& host) {
  TSnapShotF* form = nullptr;
  return ShowModalForm(form, host);
}
