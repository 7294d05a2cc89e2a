/*
 * Replaces this PC's data with the data folder of another PC. The path comes from the edit box,
 * typed or written there by the tree. btnDoClick checks it, asks for confirmation, clears the
 * charts, runs the take-in and then loads all data again whatever the result, so that memory
 * matches the files. The whole run happens inside the click handler with the buttons disabled, and
 * the window closes on success alone.
 */
#include "maintenanceui/SvSynchro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "maintenance/TakeIn.h"
#include "maintenanceui/FolderTree.h"
#include "platform/Exception.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {
const QString kSyCrLf = QStringLiteral("\r\n");
}  // namespace

TSvSynchroF::TSvSynchroF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SvSynchroF"));
  setWindowTitle(QStringLiteral("他ＰＣのデータを取り込む"));
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("他ＰＣの「データ･フォルダ」を選んで下さい"), this));
  SvSynchroNamE = new QLineEdit(SvSynchroNam, this);
  SvSynchroNamE->setObjectName(QStringLiteral("SvSynchroNamE"));
  // editingFinished does not fire for text set by the tree, so the button handlers trim and
  // complete the path themselves as well.
  connect(SvSynchroNamE, &QLineEdit::editingFinished, this,
          [this] { SvSynchroNamE->setText(WithTrailingSlash(SvSynchroNamE->text().trimmed())); });
  root->addWidget(SvSynchroNamE);
  ShellTreeView = new TFolderTree(this);
  ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
  connect(ShellTreeView, &TFolderTree::PathChosen, SvSynchroNamE, &QLineEdit::setText);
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
  connect(btnTest, &QPushButton::clicked, this, &TSvSynchroF::btnTestClick);
  bottom->addWidget(btnTest);
  btnDo = new QPushButton(QStringLiteral("実　　行"), this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  btnDo->setDefault(true);
  connect(btnDo, &QPushButton::clicked, this, &TSvSynchroF::btnDoClick);
  bottom->addWidget(btnDo);
  btnCancel = new QPushButton(QStringLiteral("閉じる"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(btnCancel);
  root->addLayout(bottom);
  ShellTreeView->SelectPath(SvSynchroNam);
  ApplyFormColors(this, 0);
  resize(560, 520);
}

void TSvSynchroF::SetStatus(const QString& text) {
  StatusText->setText(text);
  // The take-in keeps the event loop waiting, so the label has to be painted at once for the user
  // to see the step.
  StatusText->repaint();
}

void TSvSynchroF::EnableButtons(bool on) {
  btnDo->setEnabled(on);
  btnCancel->setEnabled(on);
  btnTest->setEnabled(on);
}

void TSvSynchroF::btnTestClick() {
  QString msg;
  // Checks a completed copy of the path; neither the box nor SvSynchroNam changes.
  if (CheckSvDatDir(WithTrailingSlash(SvSynchroNamE->text().trimmed()), msg))
    ShowMsg(QStringLiteral("「テスト接続」ＯＫです"), mtInformation, {mbOK});
  else
    ShowMsg(msg, mtError, {mbOK});
}

void TSvSynchroF::btnDoClick() {
  const QString f = WithTrailingSlash(SvSynchroNamE->text().trimmed());
  QString msg;
  if (!CheckSvDatDir(f, msg)) return;
  // Kept before the question is asked, so the folder is remembered even when the user answers no.
  SvSynchroNam = f;
  const QString d = GetDatDir();
  EnableButtons(false);
  // Enables the buttons again on every way out of the handler: a no, a failure, an exception or
  // the normal end.
  struct TEnable {
    TSvSynchroF* Form;
    ~TEnable() { Form->EnableButtons(true); }
  } enable{this};
  if (!AskYesNoDefNo(QStringLiteral("他ＰＣのデータ･フォルダ「%1」をデータ元に指定しました").arg(f) + kSyCrLf +
                         QStringLiteral("現在のデータはすべて失われ、他ＰＣのデータを読み込みます") + kSyCrLf +
                         kSyCrLf + QStringLiteral("他ＰＣのデータを取り込みますか？"),
                     this))
    return;
  SetStatus(QStringLiteral("・・・　取り込み中－１　・・・"));
  if (LibDmF) LibDmF->CdsOpen(false, false);
  // The panes forget this PC's code: none writes its settings or drawings
  // over the taken-in files later.
  ChartPageLink().ClearCharts();
  // One list of codes serves both calls below, so the count that TakeInFiles gives belongs to the
  // same set of stocks that TakeInData works through.
  QStringList codes;
  for (const TCdNam& cd : StockChoiceLink().CdNams(0)) codes << cd.Code;
  int firstPart = 0;
  TakeInFiles(f, d, codes, &firstPart);
  // firstPart is where the second status text begins: if it is 12, the call with done equal to 12
  // switches the label. The callback always answers true, so it does not itself ask for a stop.
  const TTakeInResult r = TakeInData(f, d, codes, [this, firstPart](int done, int) {
    if (done == firstPart) SetStatus(QStringLiteral("・・・　取り込み中－２　・・・"));
    return true;
  });
  if (!r.Ok) SetStatus(QStringLiteral("・・・　後処理中　・・・"));
  try {
    // Needed after a failure too, since the charts were already cleared above. An exception here
    // is reported but leaves r as it is, so the result message still follows.
    LoadAll();
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TSvSynchroF.btnDoClick"));
  }
  const QString route = f + QStringLiteral(" ⇒ ") + d;
  // Three outcomes are told apart: success, an abort after which the old data is back, and a
  // failure explained by r.Error.
  if (r.Ok) {
    ShowMsg(route + QStringLiteral("　の「取り込み」に成功しました"), mtInformation, {mbOK});
    if (LibDmF) LibDmF->Dirty = true;
  } else if (r.Aborted) {
    ShowMsg(route + QStringLiteral("　の「取り込み」は「中断」して失敗しました") + kSyCrLf + kSyCrLf +
                QStringLiteral(" 元のデータに戻しました"),
            mtError, {mbOK});
  } else {
    ShowMsg(route + QStringLiteral("　の「取り込み」に失敗しました") + kSyCrLf + kSyCrLf + r.Error, mtError, {mbOK});
  }
  SetStatus(QString());
  // After a failure the window stays open with its path, ready for another try.
  if (r.Ok) accept();
}

int ShowSvSynchro() {
  TSvSynchroF* form = nullptr;
  return ShowModalNoCS(form);
}
