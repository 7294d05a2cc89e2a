/*
 * Runs the stock master update from a dialog: btnDoClick reads the options, closes the data
 * module's datasets, lets RunCdUpdate work on the files, then reopens what had been open and
 * refreshes the views. Report lines, progress and errors come back through hooks while the run is
 * going on. SetRunning disables the buttons meanwhile, and done uses the disabled close button as
 * its sign that a run is active. Changed and WasOpen gather over repeated runs, so the follow-up
 * to a changed master happens once, when the dialog closes.
 */
#include "maintenanceui/CdUpdateF.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/files/Http.h"
#include "controls/bars/ProgressBarA.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/settings/Settings.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/ServiceLinks.h"
#include "maintenance/CdUpdate.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

QCheckBox* UpdateCheck(QWidget* parent, const char* text, const char* name, const char* hint = nullptr) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->setObjectName(QLatin1String(name));
  if (hint) c->setToolTip(QString::fromUtf8(hint));
  return c;
}

QPushButton* UpdateButton(QWidget* parent, const char* text, const char* name) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

// A dataset of the data module closed for the run and reopened after it
// with its order.
struct TClosedCds {
  TClientDataSet* Cds = nullptr;
  QString File, Index;
  bool WasOpen = false;
  // With a null or inactive dataset WasOpen stays false, which makes the later Reopen do nothing;
  // a dataset that was closed before the run is therefore not opened by it.
  void Close(TClientDataSet* cds) {
    Cds = cds;
    if (!cds || !cds->Active()) return;
    WasOpen = true;
    // File and order are read while the dataset is still open, since Reopen has to hand both to
    // OpenCds.
    File = cds->FileName();
    Index = cds->IndexFieldNames();
    CloseCds(*cds);
  }
  void Reopen() {
    if (!WasOpen) return;
    try {
      OpenCds(*Cds, File, Index, false);
    } catch (const std::exception& e) {
      // The exception ends here, so one dataset that fails to open does not keep the following
      // ones from being reopened.
      ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TCdUpdateF.btnDoClick"));
    }
  }
};

}  // namespace

TCdUpdateF::TCdUpdateF(QWidget* parent, int autoMode) : QDialog(parent), AutoMode_(autoMode) {
  setObjectName(QStringLiteral("CdUpdateF"));
  setWindowTitle(QStringLiteral("銘柄マスタを最新の情報へ更新"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* root = new QVBoxLayout(this);
  CaptionL = new QLabel(this);
  CaptionL->setObjectName(QStringLiteral("CaptionL"));
  root->addWidget(CaptionL);

  auto* options = new QHBoxLayout;
  auto* names = new QGroupBox(QStringLiteral("銘柄名の更新"), this);
  auto* namesRow = new QHBoxLayout(names);
  // The three buttons share the group box as parent, which is what makes Qt treat them as mutually
  // exclusive.
  rdoAll = new QRadioButton(QStringLiteral("全銘柄"), names);
  rdoAll->setObjectName(QStringLiteral("rdoAll"));
  rdoNoCn = new QRadioButton(QStringLiteral("中国株以外"), names);
  rdoNoCn->setObjectName(QStringLiteral("rdoNoCn"));
  rdoNone = new QRadioButton(QStringLiteral("しない"), names);
  rdoNone->setObjectName(QStringLiteral("rdoNone"));
  for (QRadioButton* r : {rdoAll, rdoNoCn, rdoNone}) namesRow->addWidget(r);
  options->addWidget(names);
  auto* checks = new QVBoxLayout;
  chkUpperCd = UpdateCheck(this, "全コードを大文字", "chkUpperCd", "入力済「取引記録」のコードを大文字にします");
  chkUpdateTxt = UpdateCheck(this, "銘柄メモをコピー", "chkUpdateTxt");
  chkDustDel = UpdateCheck(this, "不要ごみ箱の削除", "chkDustDel", "取引記録に使っていない不要ごみ箱の削除");
  chkWeb = UpdateCheck(this, "Ｗｅｂから読込", "chkWeb", "×：Ｗｅｂ読込、　＿：保存済マスタから読込");
  for (QCheckBox* c : {chkUpperCd, chkUpdateTxt, chkDustDel, chkWeb}) checks->addWidget(c);
  options->addLayout(checks);
  options->addStretch(1);
  root->addLayout(options);

  MsgM = new QPlainTextEdit(this);
  MsgM->setObjectName(QStringLiteral("MsgM"));
  MsgM->setReadOnly(true);
  MsgM->setLineWrapMode(QPlainTextEdit::NoWrap);
  root->addWidget(MsgM, 1);
  MyProgress = new TProgressBarA(this);
  MyProgress->setObjectName(QStringLiteral("MyProgress"));
  MyProgress->setValue(0);
  root->addWidget(MyProgress);

  auto* bottom = new QHBoxLayout;
  StatusBar = new QLabel(QStringLiteral("　[実行]　をクリックすると作業を開始します。"), this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setFrameShape(QFrame::Panel);
  StatusBar->setFrameShadow(QFrame::Sunken);
  bottom->addWidget(StatusBar, 1);
  btnCopy = UpdateButton(this, "コピー", "btnCopy");
  btnCopy->setToolTip(QStringLiteral("クリップボードへ「コピー」する"));
  btnCopy->setEnabled(false);
  btnDelDust = UpdateButton(this, "ごみ箱削除", "btnDelDust");
  btnDo = UpdateButton(this, "実行", "btnDo");
  btnClose = UpdateButton(this, "閉じる", "btnClose");
  for (QPushButton* b : {btnCopy, btnDelDust, btnDo, btnClose}) bottom->addWidget(b);
  root->addLayout(bottom);

  // The options as the user left them last time.
  (CdUpName == 2 ? rdoAll : CdUpName == 1 ? rdoNoCn : rdoNone)->setChecked(true);
  // Starts checked each time; done stores just the name choice and the trash option, so the other
  // check boxes do not keep their last state.
  chkUpdateTxt->setChecked(true);
  chkDustDel->setChecked(CdUpDustDel == 1);

  connect(btnDo, &QPushButton::clicked, this, [this] { btnDoClick(false); });
  connect(btnDelDust, &QPushButton::clicked, this, [this] { btnDoClick(true); });
  connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(MsgM->toPlainText()); });
  connect(chkWeb, &QCheckBox::clicked, this, [this] {
    ShowCaption();
    btnDo->setFocus();
  });
  AutoTimer_ = new QTimer(this);
  // Single shot: the automatic run starts once, from the event loop, after the show event has been
  // handled.
  AutoTimer_->setSingleShot(true);
  AutoTimer_->setInterval(100);
  connect(AutoTimer_, &QTimer::timeout, this, [this] { btnDoClick(false); });
  ApplyFormColors(this, 0);
  resize(760, 460);
}

void TCdUpdateF::ShowCaption() {
  CaptionL->setText(QStringLiteral("\n") +
                    (chkWeb->isChecked() ? QStringLiteral("「銘柄マスタ」を、Ｗｅｂから読込んで「最新情報」に更新します　　　　　")
                                         : QStringLiteral("「銘柄マスタ」を、サンプルを使用して「最新情報」に更新します　　　　　")));
}

void TCdUpdateF::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ShowCaption();
  // FirstActivation_ is cleared at the first showing, so hiding and showing the dialog again does
  // not start a second automatic run.
  if (FirstActivation_ && AutoMode_ != 0) AutoTimer_->start();
  FirstActivation_ = false;
}

// Besides blocking a second start, the state of btnClose is read by done to refuse a close during
// the run.
void TCdUpdateF::SetRunning(bool running) {
  for (QPushButton* b : {btnDo, btnDelDust, btnClose}) b->setEnabled(!running);
}

// One complete run. With dustOnly the user must confirm first, nothing is downloaded and
// RunCdUpdate gets the DustOnly mode; the options are still read and passed along.
void TCdUpdateF::btnDoClick(bool dustOnly) {
  if (dustOnly && !AskYesNoDefNo(QStringLiteral("「ごみ箱」を銘柄マスタから完全に削除します\n\n復旧出来ません。　実行しますか？"), this))
    return;
  SetRunning(true);
  StatusBar->setText(QStringLiteral("　*** 作業中です ***"));
  TWaitCursor wait;

  // The run works on the files: the module's copies are written and closed
  // first and read again at the end.
  TClosedCds master, codeNames, trading;
  if (LibDmF) {
    codeNames.Close(LibDmF->cdsCd_);
    if (LibDmF->cdsCd->Active()) {
      // This is the form's flag, not the one in TClosedCds: it outlives the run and is tested in
      // done.
      WasOpen = true;
      try {
        LibDmF->cdsCd->SaveToFile(LibDmF->cdsCd->FileName());
      } catch (const std::exception& e) {
        ReportError(this, ExceptionMessage(e), QStringLiteral("TCdUpdateF.btnDoClick"));
      }
    }
    master.Close(LibDmF->cdsCd);
    // Saved before closing, because the run reads and may change the trading file rather than the
    // dataset in memory.
    if (LibDmF->cdsTrading->Active()) TradingLink().SaveTrading();
    trading.Close(LibDmF->cdsTrading);
  }

  TCdUpdateFiles files;
  files.Sample = GetSampleFileName(QStringLiteral("Cd"));
  // The file that was really open takes precedence; the default name serves when the module is
  // absent or its master was closed.
  files.Local = master.WasOpen ? master.File : CdMasterFileName();
  files.Trading = GetDatFileName(QStringLiteral("Trading"));
  TCdUpdateOptions o;
  o.NameMode = rdoAll->isChecked() ? cunAll : rdoNoCn->isChecked() ? cunNotChinese : cunNone;
  o.UpperTrading = chkUpperCd->isChecked();
  o.CopyMemo = chkUpdateTxt->isChecked();
  o.DustDel = chkDustDel->isChecked();
  TCdUpdateHooks hooks;
  hooks.Report = [this](const QString& line) { MsgM->appendPlainText(line); };
  hooks.SetMax = [this](int max) { MyProgress->Setup(max, 0, 1, 0, true); };
  hooks.Step = [this] {
    MyProgress->StepItText();
    // Lets the window repaint during the run while clicks and keys stay queued, so no handler can
    // start from within the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
  };
  hooks.Error = [this](const QString& text) {
    // A failed download gets a plain message; other errors go through ReportError with the place
    // they came from.
    if (text == QString::fromUtf8(CdWebReadFailed))
      ErrorMsg(text, this);
    else
      ReportError(this, text, QStringLiteral("TCdUpdateF.btnDoClick"));
  };
  TCdFetch fetch;
  // Otherwise fetch stays empty and the sample master already on disk is used.
  if (chkWeb->isChecked() && !dustOnly) {
    StatusBar->setText(QStringLiteral("　*** Ｗｅｂ読込中です ***"));
    // The reference master lies in the update service's folder; without a
    // service the read fails like any other.
    fetch = [](const QString& file) {
      const QString service = UpdateServiceUrl();
      return !service.isEmpty() && DownloadUrlToFile(service + QStringLiteral("Cd.db"), file);
    };
  }
  const TCdUpdateResult r =
      RunCdUpdate(files, dustOnly ? TCdUpdateMode::DustOnly : TCdUpdateMode::Update, o, fetch, hooks);
  // Kept with or: if a first run changes the master and a second finds nothing to do, Changed is
  // still true at closing.
  Changed = Changed || r.Changed;

  master.Reopen();
  codeNames.Reopen();
  // Comes after both the master and the code names have been reopened.
  if (codeNames.WasOpen && LibDmF) LibDmF->cdsCd_CloseOpen();
  trading.Reopen();
  if (trading.WasOpen) TradingLink().ReDsp(true);
  if (r.Ok && AutoMode_ == 0 && LibDmF) LibDmF->CdDirty = true;
  QApplication::beep();
  if (AutoMode_ != 0) {
    StatusBar->setText(QStringLiteral("　作業を終了しました"));
    // Leaves with the buttons still disabled; done lets this through because it holds back just
    // the Rejected result.
    done(r.Ok ? mrOk : mrNo);
    return;
  }
  SetRunning(false);
  btnCopy->setEnabled(!MsgM->toPlainText().isEmpty());
  btnClose->setFocus();
  StatusBar->setText(QStringLiteral("　作業を終了しました。確認して　[閉じる]"));
}

void TCdUpdateF::done(int result) {
  // Escape and the window's close box also arrive here as Rejected.
  if (!btnClose->isEnabled() && result == QDialog::Rejected) return;  // one run at a time, to its end
  // The same coding as in the constructor: 2 all stocks, 1 all but Chinese, 0 none. It is stored
  // on cancelling too.
  CdUpName = rdoAll->isChecked() ? 2 : rdoNoCn->isChecked() ? 1 : 0;
  CdUpDustDel = chkDustDel->isChecked() ? 1 : 0;
  // Needed just when a master that had been open was rewritten; without a change, or with a closed
  // master, the rest of the program has nothing to take over.
  if (Changed && WasOpen) AfterCdsCdChange(false, true, false);
  QDialog::done(result);
}

int ShowCdUpdate() {
  TCdUpdateF* form = nullptr;
  return ShowModalForm(form);
}

// Passes a null parent and the mode on to the form; a mode other than 0 makes it run and close by
// itself.
int ShowCdUpdateAuto(int mode) {
  TCdUpdateF* form = nullptr;
  return ShowModalForm(form, nullptr, mode);
}
