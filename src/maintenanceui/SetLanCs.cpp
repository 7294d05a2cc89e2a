/*
 * Shows a dialog in which the user picks one of four LAN modes and, for the client modes, the
 * server's data folder. The folder box is the one source of the path: the tree writes into it and
 * both buttons read it. The test button checks the folder and leaves the mode alone. The set
 * button checks it again for a client, hands mode and path to ApplyLanMode and closes the window.
 */
#include "maintenanceui/SetLanCs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "datastore/files/DataFolders.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "maintenance/LanSetup.h"
#include "maintenanceui/FolderTree.h"
#include "platform/Exception.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

TSetLanCSF::TSetLanCSF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SetLanCSF"));
  setWindowTitle(QStringLiteral("簡易ＬＡＮ設定"));
  auto* root = new QVBoxLayout(this);
  auto* panel = new QGroupBox(this);
  panel->setObjectName(QStringLiteral("pnlRuveloClient"));
  auto* radios = new QVBoxLayout(panel);
  pnlRuveloClient = new QButtonGroup(this);
  // The order matters: a caption's index becomes the radio's id, and btnSetClick turns that id
  // into the mode with LanModeFromInt. The third caption, for example, is id 2.
  const char* captions[] = {"スタンドアロンで使用　(単独使用)", "ＬＡＮサーバーで使用",
                            "ＬＡＮクライアント (株価と指標情報)", "ＬＡＮ株価クライアント (株価のみ共有)"};
  for (int tag = 0; tag < 4; ++tag) {
    auto* radio = new QRadioButton(QString::fromUtf8(captions[tag]), panel);
    radio->setObjectName(QStringLiteral("rdoLan%1").arg(tag));
    pnlRuveloClient->addButton(radio, tag);
    radios->addWidget(radio);
  }
  // button() answers null for an id without a radio; then none is checked and ChosenMode falls
  // back to 0.
  if (QAbstractButton* b = pnlRuveloClient->button(LanModeToInt(LanMode))) b->setChecked(true);
  root->addWidget(panel);
  root->addWidget(new QLabel(QStringLiteral("サーバーのデータ･フォルダ指定"), this));
  RuveloSvPathE = new QLineEdit(SvDatDir, this);
  RuveloSvPathE->setObjectName(QStringLiteral("RuveloSvPathE"));
  root->addWidget(RuveloSvPathE);
  ShellTreeView = new TFolderTree(this);
  ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
  connect(ShellTreeView, &TFolderTree::PathChosen, RuveloSvPathE, &QLineEdit::setText);
  root->addWidget(ShellTreeView, 1);
  auto* bottom = new QHBoxLayout;
  StatusText = new QLabel(this);
  StatusText->setObjectName(QStringLiteral("sttBottom"));
  StatusText->setFrameShape(QFrame::Panel);
  StatusText->setFrameShadow(QFrame::Sunken);
  bottom->addWidget(StatusText, 1);
  btnTest = new QPushButton(QStringLiteral("テスト接続"), this);
  btnTest->setObjectName(QStringLiteral("btnTest"));
  btnTest->setAutoDefault(false);
  connect(btnTest, &QPushButton::clicked, this, &TSetLanCSF::btnTestClick);
  bottom->addWidget(btnTest);
  btnSet = new QPushButton(QStringLiteral("設　　定"), this);
  btnSet->setObjectName(QStringLiteral("btnSet"));
  btnSet->setDefault(true);
  connect(btnSet, &QPushButton::clicked, this, &TSetLanCSF::btnSetClick);
  bottom->addWidget(btnSet);
  btnCancel = new QPushButton(QStringLiteral("閉じる"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(btnCancel);
  root->addLayout(bottom);
  ShellTreeView->SelectPath(SvDatDir);
  // Set again after the tree's selection, which can write to the box through PathChosen, so the
  // window opens with the stored path.
  RuveloSvPathE->setText(SvDatDir);
  ApplyFormColors(this, 0);
  resize(520, 560);
}

// checkedId() is -1 while no radio is checked; that counts as 0, the standalone mode.
int TSetLanCSF::ChosenMode() const { return pnlRuveloClient->checkedId() < 0 ? 0 : pnlRuveloClient->checkedId(); }

void TSetLanCSF::btnTestClick() {
  RuveloSvPathE->setText(WithTrailingSlash(RuveloSvPathE->text().trimmed()));
  QString msg;
  if (CheckSvDatDir(RuveloSvPathE->text(), msg))
    ShowMsg(QStringLiteral("「テスト接続」ＯＫです"), mtInformation, {mbOK});
  else
    ShowMsg(msg, mtError, {mbOK});
}

void TSetLanCSF::btnSetClick() {
  try {
    const TLanMode chosen = LanModeFromInt(ChosenMode());
    bool ok = true;
    // A server folder matters to the client modes alone. For the other two the box's text goes on
    // to ApplyLanMode as typed, neither trimmed nor checked.
    if (IsLanClient(chosen)) {
      RuveloSvPathE->setText(WithTrailingSlash(RuveloSvPathE->text().trimmed()));
      QString msg;
      if (!CheckSvDatDir(RuveloSvPathE->text(), msg)) {
        ShowMsg(msg, mtError, {mbOK});
        RuveloSvPathE->setFocus();
        ok = false;
      }
    }
    if (ok) {
      TLanSetupHooks hooks = TLanSetupHooks::Program();
      hooks.Status = [this](const QString& text) {
        StatusText->setText(text);
        // ApplyLanMode runs inside the click handler, so the label is painted at once instead of
        // waiting for the event loop.
        StatusText->repaint();
        StatusLink().SetStatusText(text);
      };
      ApplyLanMode(chosen, RuveloSvPathE->text(), hooks);
      // Reached when ApplyLanMode returns normally; an exception is reported below and leaves the
      // window open.
      accept();
    }
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TSetLanCSF.btnSetClick"));
  }
  // Runs on every path, also after a refused folder or a reported exception.
  StatusLink().SetMainCaption();
}

int ShowSetLanCS() {
  TSetLanCSF* form = nullptr;
  return ShowModalNoCS(form);
}
