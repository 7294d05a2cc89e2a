/*
 * Maintains one stock's minute-price file: shows its time, row count and range, lists its latest
 * days or sessions, and saves, merges, replaces or trims it. The path follows from Code_, which
 * the code box sets. RefreshInfo reads the file and fills both the list and BlockEnds, the end
 * times DeleteBlock later uses to decide how far to delete. Merging, copying and deleting first
 * check for a running job, then hold a TJobGate while they work. A changed data set must be closed
 * before PackFun, which works on the file by its path.
 */
#include "maintenanceui/FunDataF.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/WidgetLink.h"
#include "components/files/Files.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "components/text/TextUtils.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/combos/KvComboBoxCd.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "download/WebDm.h"
#include "maintenance/FunMaintenance.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

void FunDataBeep() { WidgetLink().Beep(); }

QPushButton* FunDataButton(QWidget* parent, const char* text, const char* name) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QLatin1String(name));
  // A dialog makes its push buttons auto-default, and Enter typed in the code box could then press
  // one of them.
  b->setAutoDefault(false);
  return b;
}

const QString kNoFun = QStringLiteral("Error：株価データがありません");

}  // namespace

TFunDataF::TFunDataF(const QString& code, QWidget* parent) : QDialog(parent), Code_(code.toUpper()) {
  setObjectName(QStringLiteral("FunDataF"));
  setWindowTitle(QStringLiteral("　分足データ・メンテナンス"));
  auto* root = new QVBoxLayout(this);
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(new QLabel(QStringLiteral("銘柄"), this));
  cmbSrcCd = new TKvComboBoxCd(this);
  cmbSrcCd->setObjectName(QStringLiteral("cmbSrcCd"));
  cmbSrcCd->setToolTip(QStringLiteral("銘柄コード、銘柄名の一部を入力して[Enter]...初期値：[    ]"));
  cmbSrcCd->setMinimumWidth(140);
  cmbSrcCd->DropSaveCount = 30;
  codeRow->addWidget(cmbSrcCd);
  SrcCdL = new QLabel(this);
  SrcCdL->setObjectName(QStringLiteral("SrcCdL"));
  codeRow->addWidget(SrcCdL, 1);
  root->addLayout(codeRow);

  auto* info = new QHBoxLayout;
  FunL = new QLabel(this);
  FunL->setObjectName(QStringLiteral("FunL"));
  FunStateL = new QLabel(this);
  FunStateL->setObjectName(QStringLiteral("FunStateL"));
  StateL = new QLabel(this);
  StateL->setObjectName(QStringLiteral("StateL"));
  info->addWidget(new QLabel(QStringLiteral("更新日時："), this));
  info->addWidget(FunL);
  info->addWidget(FunStateL);
  info->addStretch(1);
  root->addLayout(info);
  root->addWidget(StateL);

  auto* options = new QHBoxLayout;
  auto* gyo = new QGroupBox(QStringLiteral("１行表示"), this);
  auto* gyoRow = new QHBoxLayout(gyo);
  rdoGyo[0] = new QRadioButton(QStringLiteral(" １日 (夜間＋日中)"), gyo);
  rdoGyo[1] = new QRadioButton(QStringLiteral("半日 (夜間／日中)"), gyo);
  for (int i = 0; i < 2; ++i) {
    rdoGyo[i]->setObjectName(QStringLiteral("rdoGyo%1").arg(i));
    gyoRow->addWidget(rdoGyo[i]);
    // FunDataGyo is a shared setting, so the choice outlasts the window. FunBlocks takes it to
    // build the list by day or by half day, hence the refresh.
    connect(rdoGyo[i], &QRadioButton::clicked, this, [this, i] {
      FunDataGyo = i;
      RefreshInfo();
    });
  }
  options->addWidget(gyo);
  chkFunSaveDel = new QCheckBox(QStringLiteral("削除前に、名前を付けて保存する"), this);
  chkFunSaveDel->setObjectName(QStringLiteral("chkFunSaveDel"));
  connect(chkFunSaveDel, &QCheckBox::clicked, this, [](bool on) { FunSaveDel = on; });
  options->addWidget(chkFunSaveDel);
  options->addStretch(1);
  root->addLayout(options);

  kvgDel = new QTableWidget(ListRows, 3, this);
  kvgDel->setObjectName(QStringLiteral("kvgDel"));
  kvgDel->horizontalHeader()->hide();
  kvgDel->verticalHeader()->hide();
  kvgDel->setColumnWidth(0, 20);
  kvgDel->setColumnWidth(1, 520);
  kvgDel->setColumnWidth(2, 50);
  kvgDel->setEditTriggers(QAbstractItemView::NoEditTriggers);
  kvgDel->setSelectionMode(QAbstractItemView::NoSelection);
  // Each row gets its text item and button here, once. ClearList, RefreshInfo and DeleteBlock use
  // them without a null test, so no row may go without. The lambda copies r, which ties the button
  // to its own row.
  for (int r = 0; r < ListRows; ++r) {
    kvgDel->setRowHeight(r, 20);
    kvgDel->setItem(r, 1, new QTableWidgetItem);
    auto* b = new QPushButton(QStringLiteral("削除"), kvgDel);
    b->setObjectName(QStringLiteral("btnDel%1").arg(r));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, r] { DeleteBlock(r); });
    kvgDel->setCellWidget(r, 2, b);
  }
  // The 21 is ListRows written out: 21 rows of 20 pixels plus 4 give 424. Change it together with
  // ListRows and the row height.
  kvgDel->setMinimumHeight(21 * 20 + 4);
  kvgDel->setMinimumWidth(20 + 520 + 50 + 24);
  root->addWidget(kvgDel, 1);

  auto* buttons = new QHBoxLayout;
  btnSave = FunDataButton(this, "分足 名前を付けて保存", "btnSave");
  btnMarge = FunDataButton(this, "分足 他ファイルをマージ", "btnMarge");
  btnMarge->setToolTip(QStringLiteral("同種のファイルをマージする"));
  btnExtCopy = FunDataButton(this, "ExtData直接コピー", "btnExtCopy");
  btnClose = FunDataButton(this, "閉じる", "btnClose");
  for (QPushButton* b : {btnSave, btnMarge, btnExtCopy}) buttons->addWidget(b);
  buttons->addStretch(1);
  // A one-pixel edit that gives the focus a place to rest; RefreshInfo moves it here, away from
  // the delete buttons and the code box.
  TempE = new QLineEdit(this);
  TempE->setObjectName(QStringLiteral("TempE"));
  TempE->setFixedWidth(1);
  buttons->addWidget(TempE);
  buttons->addWidget(btnClose);
  root->addLayout(buttons);
  Progress = new TProgressBarA(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->hide();
  root->addWidget(Progress);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  root->addWidget(StatusBar);

  cmbSrcCd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
  cmbSrcCd->OnGetCdNam = [](QObject*, const QString& cd, QString& nam) { nam = GetCdNam(cd, 0, true); };
  cmbSrcCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
  cmbSrcCd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
  // A found code replaces Code_, in upper case as in the constructor, and the file information
  // follows. While Starting_ is set the refresh is held back, because showEvent does it once
  // itself.
  cmbSrcCd->OnFind = [this](QObject*, const QString& cd, const QString&) {
    Code_ = cd.toUpper();
    SrcCdL->setText(GetCdNam(Code_, 0, true));
    if (!Starting_) RefreshInfo();
  };
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveAs(true); });
  connect(btnMarge, &QPushButton::clicked, this, [this] { MergeOrCopy(true); });
  connect(btnExtCopy, &QPushButton::clicked, this, [this] { MergeOrCopy(false); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

  // The filter offers names that begin with the stock's own minute file name, with all files as
  // the second choice. The proposed folder is created first so that the dialog can open in it,
  // which happens even if the user then cancels.
  ChooseFile = [this](bool save, const QString& proposed) {
    const QString name = QFileInfo(FunPath()).fileName();
    const QString filter = QStringLiteral("%1 ファイル (%2*);;全ファイル (*)").arg(name, name);
    QDir().mkpath(QFileInfo(proposed).absolutePath());
    return save ? QFileDialog::getSaveFileName(this, QString(), proposed, filter)
                : QFileDialog::getOpenFileName(this, QString(), proposed, filter);
  };
  Ask = [this](const QString& text) { return AskYesNoDefNo(text, this); };
  // The "::" is needed: inside the class, plain Today names this member and not the global
  // function.
  Today = [] { return ::Today(); };

  ApplyFormColors(this, 0);
  resize(660, 680);
}

TFunDataF::~TFunDataF() = default;

// Fills the controls at the first show only; later shows return early and keep the state.
// Starting_ is cleared after the code is set, so a search started by that step does not refresh,
// and the call at the end reads the file once.
void TFunDataF::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!Starting_) return;
  cmbSrcCd->setCurrentText(Code_);
  SrcCdL->setText(Code_.isEmpty() ? QString() : GetCdNam(Code_, 0, true));
  Starting_ = false;
  // Values other than 1 select the first button, so a setting out of range still leaves one
  // chosen.
  rdoGyo[FunDataGyo == 1 ? 1 : 0]->setChecked(true);
  chkFunSaveDel->setChecked(FunSaveDel);
  RefreshInfo();
}

// Empty means there is no usable file name, either because no code is set or because GetCdFileName
// threw. Callers test for that before they touch the disk.
QString TFunDataF::FunPath() const {
  if (Code_.isEmpty()) return QString();
  try {
    return GetCdFileName(Code_, QStringLiteral("f"));
  } catch (const std::exception&) {
    return QString();  // a code that is no file name
  }
}

QString TFunDataF::Status() const { return StatusBar->currentMessage(); }

void TFunDataF::SetStatus(const QString& text) {
  StatusBar->showMessage(text);
  // Painted at once, since the work that usually follows keeps the event loop from drawing the
  // message.
  StatusBar->repaint();
}

bool TFunDataF::Busy() { return JobGateBusy(QStringLiteral("分足データ・メンテナンス"), true); }

// The file is opened only when it exists: a missing one is never made here.
bool TFunDataF::OpenFun(TClientDataSet& cds) {
  // No code, no file and no WebDmF all answer false, and RefreshInfo shows them alike as missing
  // data.
  const QString path = FunPath();
  if (path.isEmpty() || !QFile::exists(path) || !WebDmF) return false;
  return WebDmF->MakeCds(Code_, QStringLiteral("f"), &cds, true, false);
}

// The way out after a change; data that was only read, or stayed unchanged, goes through
// WebDmF->CloseCds. With redraw false the caller can pack first and redraw the charts afterwards.
void TFunDataF::CloseFun(TClientDataSet& cds, bool redraw) {
  if (cds.Active()) cds.Close();
  if (redraw) ChartPageLink().ReDsp(true);
}

void TFunDataF::ClearList() {
  // An end time of 0 marks a row with nothing to delete; DeleteBlock refuses such a row.
  BlockEnds.assign(ListRows, 0);
  for (int r = 0; r < ListRows; ++r) {
    kvgDel->item(r, 1)->setText(QString());
    kvgDel->cellWidget(r, 2)->setEnabled(false);
  }
}

void TFunDataF::RefreshInfo() {
  TWaitCursor wait;
  SetStatus(QStringLiteral("*** 最新情報、更新中です ***"));
  // Cleared before the file is opened, so the early return below leaves no delete button enabled
  // for the previous stock.
  ClearList();
  TClientDataSet cds;
  if (!OpenFun(cds)) {
    FunL->setText(QStringLiteral("----/--/-- --:--:--"));
    FunStateL->clear();
    StateL->setText(FunRangeText(0, 0));
    FunDataBeep();
    SetStatus(kNoFun);
    return;
  }
  const TDateTime time = GetFileDate(FunPath());
  FunL->setText(time > 0 ? FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), time)
                         : QStringLiteral("----/--/-- --:--:--"));
  const int count = cds.RecordCount();
  // A data set that opens without rows may be damaged or just empty; both are shown in red, and
  // the list stays cleared.
  if (count == 0) {
    FunStateL->setText(QStringLiteral("破損、又はレコード数０"));
    FunStateL->setStyleSheet(QStringLiteral("color: red;"));
    FunDataBeep();
    StateL->setText(FunRangeText(0, 0));
  } else {
    FunStateL->setText(QStringLiteral("%1 Rec").arg(FormatFloat(QStringLiteral(",0"), count)));
    FunStateL->setStyleSheet(QString());
    // The field object follows the cursor: the same dt gives the first time after First() and the
    // last one after Last(). The first time is therefore copied before the cursor moves.
    const TField* dt = PriceField(cds, TPriceField::Dt);
    cds.First();
    const TDateTime first = dt->AsDateTime();
    cds.Last();
    StateL->setText(FunRangeText(first, dt->AsDateTime()));
    // ListRows is passed as the limit because the loop writes to BlockEnds and the table rows
    // without checking the index.
    const auto blocks = FunBlocks(cds, Code_, FunDataGyo, ListRows);
    for (int r = 0; r < int(blocks.size()); ++r) {
      BlockEnds[size_t(r)] = blocks[size_t(r)].End;
      kvgDel->item(r, 1)->setText(FunBlockText(first, blocks[size_t(r)]));
      kvgDel->cellWidget(r, 2)->setEnabled(true);
    }
  }
  WebDmF->CloseCds(&cds);  // only read
  TempE->setFocus();
  SetStatus(QStringLiteral("最新情報、更新しました"));
}

// Answers 0 both for a failure and for a file without duplicates; the status line tells a failure.
// Any data set on the file must be closed beforehand, as both callers do. The callback changes the
// status text when the duplicate check begins.
int TFunDataF::PackFun() {
  TWaitCursor wait;
  if (FunPath().isEmpty() || !QFile::exists(FunPath())) {
    FunDataBeep();
    SetStatus(kNoFun);
    return 0;
  }
  SetStatus(QStringLiteral("*** Pack中です ***"));
  QString error;
  const int removed =
      PackFunFile(FunPath(), &error, [this] { SetStatus(QStringLiteral("*** 重複チェック中です ***")); });
  if (removed < 0) {
    FunDataBeep();
    SetStatus(error);
    return 0;
  }
  return removed;
}

// False means that no copy exists: the file is missing, the dialog was cancelled or the copy
// failed. DeleteBlock relies on this to stop before it deletes.
bool TFunDataF::SaveAs(bool ask) {
  const QString path = FunPath();
  if (path.isEmpty() || !QFile::exists(path)) {
    FunDataBeep();
    SetStatus(kNoFun);
    return false;
  }
  QString target = FunExtDataName(path, true, Today());
  if (ask) {
    target = ChooseFile ? ChooseFile(true, target) : QString();
    if (target.isEmpty()) return false;
  }
  SetStatus(QStringLiteral("*** 保存中です ***"));
  // Without the dialog nothing has created the target folder yet, so it is made here for both
  // ways.
  QDir().mkpath(QFileInfo(target).absolutePath());
  QString error;
  if (!CopyFile_(path, target, false, &error)) {
    FunDataBeep();
    SetStatus(error.isEmpty() ? QStringLiteral("%1 の保存に失敗しました").arg(target) : error);
    return false;
  }
  SetStatus(QStringLiteral("　「%1」の名前で保存しました").arg(target));
  return true;
}

void TFunDataF::MergeOrCopy(bool merge) {
  SetStatus(QString());
  const QString path = FunPath();
  if (path.isEmpty()) return;
  const QString chosen = ChooseFile ? ChooseFile(false, FunExtDataName(path, false, Today())) : QString();
  if (chosen.isEmpty()) return;
  // Checked after the file dialog, so a job that began while the dialog was open is noticed, and
  // the gate is not held while the user chooses.
  if (Busy()) return;
  TWaitCursor wait;
  const TJobGate gate;
  SetStatus(merge ? QStringLiteral("*** マージ中です ***") : QStringLiteral("*** コピー中です ***"));
  // Both ways need this backup. A stock without a minute file stops here too, so neither merge nor
  // copy creates a first one.
  if (!QFile::exists(path) || !CopyFile_(path, FunBakName(path), false)) {
    FunDataBeep();
    SetStatus(QStringLiteral("%1 のバックアップに失敗しました").arg(path));
    return;
  }
  if (merge) {
    int added = 0;
    TClientDataSet cds;
    if (OpenFun(cds)) {
      try {
        added = MergeFunFile(cds, chosen);
      } catch (const std::exception& e) {
        ErrorMsg(QStringLiteral("Error: %1").arg(ExceptionMessage(e)), this);
        // An error in the merge counts as nothing added, so the data set is closed as unchanged,
        // and pack, redraw and refresh are skipped.
        added = 0;
      }
      if (added > 0) {
        CloseFun(cds, false);
      } else {
        WebDmF->CloseCds(&cds);  // nothing added: the file stays as it was
      }
    }
    // Pack comes after the close and before the redraw, so the charts read the packed file. With
    // 120 rows added and 5 duplicates removed, the final status shows 120, not 115.
    const int removed = added > 0 ? PackFun() : 0;
    if (added > 0) ChartPageLink().ReDsp(true);
    if (added > 0 || removed > 0) RefreshInfo();
    // Set after RefreshInfo, which writes its own status text and would replace this one.
    SetStatus(QStringLiteral("　Marge: %1").arg(FormatFloat(QStringLiteral(",0"), added)));
  } else {
    QString error;
    if (CopyFile_(chosen, path, false, &error)) {
      RefreshInfo();
      ChartPageLink().ReDsp(true);
      SetStatus(QStringLiteral("「%1」を直接コピーしました").arg(chosen));
    } else {
      SetStatus(error);
    }
  }
  FunDataBeep();
}

void TFunDataF::DeleteBlock(int row) {
  if (row < 0 || row >= ListRows) return;
  const QString text = TrimZenBlank(kvgDel->item(row, 1)->text());
  // The size test covers a call before the first refresh, when BlockEnds is still empty.
  if (BlockEnds.size() <= size_t(row) || BlockEnds[size_t(row)] == 0) {
    ShowMsg(QStringLiteral("「%1」は削除出来ません").arg(text), mtError, {mbYes});
    return;
  }
  const QString path = FunPath();
  const QString note = FunSaveDel
                           ? QStringLiteral("※作業前に[ %1 ]で保存します\n　[他ファイルをマージ]で復活出来ます")
                                 .arg(FunExtDataName(path, true, Today()))
                           : QStringLiteral("※事前に[名前を付けて保存]しておけば、[他ファイルをマージ]で復活出来ます");
  // Without an Ask function the answer counts as no. The job check follows the question, so it
  // sees the state after the user has answered.
  if (!Ask || !Ask(QStringLiteral("「%1」 を削除しますか？\n\n%2\n").arg(text, note))) return;
  if (Busy()) return;
  TWaitCursor wait;
  const TJobGate gate;
  // With the option on, nothing is deleted unless the copy was written.
  if (FunSaveDel && !SaveAs(false)) return;
  SetStatus(QStringLiteral("*** 不要期間を削除中です ***"));
  TClientDataSet cds;
  if (!OpenFun(cds)) {
    FunDataBeep();
    SetStatus(kNoFun);
    return;
  }
  // Uses the end time stored when the list was filled; RefreshInfo rebuilds BlockEnds, so it has
  // to run later.
  const int deleted = DeleteFunUpTo(cds, BlockEnds[size_t(row)]);
  CloseFun(cds, true);
  // Runs after CloseFun because the pack works on the file itself. Its count only helps decide on
  // the refresh: 300 rows deleted and 2 duplicates removed are reported as 300.
  const int removed = PackFun();
  if (deleted > 0 || removed > 0) RefreshInfo();
  SetStatus(QStringLiteral("　%1 レコード削除しました。").arg(FormatFloat(QStringLiteral(",0"), deleted)));
  FunDataBeep();
}

int ShowFunData(const QString& code) {
  TFunDataF* form = nullptr;
  return ShowModalNoCS(form, code);
}
