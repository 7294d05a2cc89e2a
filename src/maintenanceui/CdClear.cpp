/*
 * Clears the marks of the stock master through ClearAllCdMarks, on the window's own thread. After
 * each report from the loop the callback handles waiting events, so the cancel button and a close
 * can set CancelFlag, and its return value then ends the loop. ClearedCount adds up over repeated
 * runs and decides the dialog result in done().
 */
#include "maintenanceui/CdClear.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "controls/bars/ProgressBarA.h"
#include "datastore/masters/LibDm.h"
#include "maintenance/CdMarkClear.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

// A master passed in wins over the data module's one. With neither, Master_ is null and btnDoClick
// returns without doing anything.
TCdClearF::TCdClearF(QWidget* parent, TClientDataSet* master)
    : QDialog(parent), Master_(master ? master : (LibDmF ? LibDmF->cdsCd : nullptr)) {
  setObjectName(QStringLiteral("CdClearF"));
  setWindowTitle(QStringLiteral("銘柄リスト全銘柄の全マーク消し"));
  auto* root = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("銘柄リストの全銘柄について、株価読込の情報とスクリーニング結果のマークを"
                                         "すべて消します。\n上場廃止の銘柄がスクリーニング結果に残る時などに"
                                         "実行して下さい。"),
                          this);
  text->setWordWrap(true);
  root->addWidget(text);
  MyProgress = new TProgressBarA(this);
  MyProgress->setObjectName(QStringLiteral("MyProgress"));
  MyProgress->setValue(0);
  root->addWidget(MyProgress);
  auto* bottom = new QHBoxLayout;
  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setFrameShape(QFrame::Panel);
  StatusBar->setFrameShadow(QFrame::Sunken);
  bottom->addWidget(StatusBar, 1);
  btnDo = new QPushButton(QStringLiteral("実行"), this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  connect(btnDo, &QPushButton::clicked, this, &TCdClearF::btnDoClick);
  bottom->addWidget(btnDo);
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  bottom->addWidget(btnClose);
  // The cancel button takes the close button's place while the work runs.
  btnCancel = new QPushButton(QStringLiteral("中断"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->hide();
  connect(btnCancel, &QPushButton::clicked, this, &TCdClearF::btnCancelClick);
  bottom->addWidget(btnCancel);
  root->addLayout(bottom);
  ApplyFormColors(this, 0);
  resize(580, 170);
}

void TCdClearF::btnDoClick() {
  if (!Master_ || !Master_->Active()) return;
  btnDo->setEnabled(false);
  btnClose->hide();
  btnCancel->show();
  TWaitCursor wait;
  StatusBar->setText(QStringLiteral("*** 作業中です ***"));
  CancelFlag = false;
  MyProgress->Setup(Master_->RecordCount(), 0, 1, 0, true);
  // A run can follow a cancelled one, so its count is added to the earlier total: with 40 rows
  // cleared before, a report of 3 gives 43.
  const int before = ClearedCount;
  ClearedCount = before + ClearAllCdMarks(*Master_, [this, before](int cleared) {
                   ClearedCount = before + cleared;
                   MyProgress->StepItText();
                   // The cancel button is pressed between two rows.
                   QApplication::processEvents();
                   // Returning false tells the loop to stop. The flag is read after processEvents,
                   // so a click handled there takes effect at once.
                   return !CancelFlag;
                 });
  // A close during the run also ends up here. done() has then been called already and must not be
  // called a second time.
  if (CancelFlag) {
    StatusBar->setText(QStringLiteral("*** 作業中断 ***"));
    return;
  }
  StatusBar->setText(QStringLiteral("*** 作業終了 ***"));
  done(QDialog::Accepted);
}

// This runs inside processEvents, while the clearing loop is still on the stack. It just sets the
// flag and swaps the buttons back, and the loop ends when the callback returns.
void TCdClearF::btnCancelClick() {
  CancelFlag = true;
  btnCancel->hide();
  btnDo->setEnabled(true);
  btnClose->show();
}

// The requested result is ignored and the count decides. Escape and the window's close box arrive
// here too, because QDialog::reject calls done().
void TCdClearF::done(int) {
  CancelFlag = true;  // a close while the rows are cleared stops the loop
  // Rows cleared before a cancel stay cleared: the master is saved then too.
  QDialog::done(ClearedCount > 0 ? QDialog::Accepted : QDialog::Rejected);
}

int ShowCdClear() {
  TCdClearF* form = nullptr;
  return ShowModalForm(form);
}
