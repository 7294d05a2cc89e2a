/*
 * Shows which data files can be used and offers repairs for them. The constructor decides from the
 * error text, or from the server folder on a LAN client, which repair to suggest, and CheckStates
 * marks the files when the window is shown. Most repairs ask first, do their work, raise DoneCount
 * and then end the program or redraw the charts. The flag named clicked separates a single repair
 * from the run in btnRenzokuClick, which puts off the ending until its last step. The caller
 * learns from mrIgnore or mrCancel whether to go on.
 */
#include "maintenanceui/ErrWizard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/IniFile.h"
#include "datastore/settings/Settings.h"
#include "maintenance/RecoveryRemedies.h"
#include "maintenanceui/AutoRestore.h"
#include "maintenanceui/CdClear.h"
#include "platform/Exception.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

const QString kWzCrLf = QStringLiteral("\r\n");

// Undecided stands for a state that cannot be judged yet; SetMark shows it in red, like Bad, but
// with its own sign.
enum class TMark { Fine, Bad, Undecided };

// Replaces the first character of the label and keeps the rest, so the text must never be empty
// and must start with a mark. The constructor puts "？" there, which also lets the marks be set
// again on a later check.
void SetMark(QLabel* label, TMark mark) {
  QString text = label->text();
  text[0] = mark == TMark::Fine ? QChar(u'◎') : mark == TMark::Bad ? QChar(u'×') : QChar(u'？');
  label->setText(text);
  label->setStyleSheet(mark == TMark::Fine ? QStringLiteral("color: navy;") : QStringLiteral("color: red;"));
}

// A data set that was never created counts as closed, so callers can pass a null pointer.
bool Active(const TClientDataSet* cds) { return cds && cds->Active(); }

// Shared ending of the reset questions; it starts with a line break because it is appended
// directly to the first sentence.
QString RestartLines() {
  return kWzCrLf + QStringLiteral("インストール直後と同じ状態に戻ります") + kWzCrLf + kWzCrLf +
         QStringLiteral("初期化しますか？");
}

}  // namespace

// The restore and mark-clearing windows are called through members that start out as the real
// functions, so the handlers do not name them directly.
TErrWizardF::TErrWizardF(const QString& errMsg, bool showIgnore, QWidget* parent)
    : QDialog(parent), OpenAutoRestore(ShowAutoRestore), OpenCdClear(ShowCdClear) {
  setObjectName(QStringLiteral("ErrWizardF"));
  setWindowTitle(QStringLiteral("エラーと異常動作の対策"));
  auto* root = new QVBoxLayout(this);
  ErrMsgL = new QLabel(errMsg, this);
  ErrMsgL->setObjectName(QStringLiteral("ErrMsgL"));
  ErrMsgL->setWordWrap(true);
  // The user can select the error text with the mouse and copy it.
  ErrMsgL->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ErrMsgL->setVisible(!errMsg.isEmpty());
  root->addWidget(ErrMsgL);
  DbErrorL = new QLabel(QStringLiteral("データベース・エラーです。実行して下さい"), this);
  DbErrorL->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  SvErrorL = new QLabel(QStringLiteral("サーバー・エラーです。試行して下さい"), this);
  SvErrorL->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  root->addWidget(DbErrorL);
  root->addWidget(SvErrorL);

  auto* states = new QGridLayout;
  // Each row holds the address of a member pointer, so the loop can create the label and store it
  // in the right member.
  const struct {
    QLabel** Label;
    const char* Name;
    const char* Text;
  } labels[] = {{&CdL, "CdL", "銘柄マスタ (Cd.db)"},      {&KzL, "KzL", "口座マスタ (Kz.db)"},
                {&TrL, "TrL", "取引マスタ (Tr.db)"},      {&TradingL, "TradingL", "取引記録 (Trading.db)"},
                {&DefL, "DefL", "基本設定 (DefIni.cht)"}, {&UserL, "UserL", "ユーザ設定 (UserScr.cht)"}};
  int i = 0;
  for (const auto& l : labels) {
    *l.Label = new QLabel(QStringLiteral("？　") + QString::fromUtf8(l.Text), this);
    (*l.Label)->setObjectName(QString::fromLatin1(l.Name));
    // Two labels go on each row: i = 3, the trading record, lands in row 1, column 1.
    states->addWidget(*l.Label, i / 2, i % 2);
    ++i;
  }
  root->addLayout(states);

  // Takes the member pointer by reference and fills it, so the constructor can use the buttons
  // afterwards to set the default and the enabled state.
  auto button = [this, root](QPushButton*& b, const char* name, const char* caption, auto handler) {
    b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, only a button named by setDefault below reacts to Enter.
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 10px;"));
    connect(b, &QPushButton::clicked, this, handler);
    root->addWidget(b);
  };
  button(btnAutoRestore, "btnAutoRestore", "自動バックアップのリストア (要再起動)", [this] { btnAutoRestoreClick(); });
  button(btnDefIniValue, "btnDefIniValue", "オプションの初期化 (要再起動)", [this] { btnDefIniValueClick(true); });
  button(btnInitOption, "btnInitOption", "チャート・共通オプションの初期化 (要再起動)",
         [this] { btnInitOptionClick(true); });
  button(btnChartCht, "btnChartCht", "指標・パラメータなどの全銘柄初期化", [this] { btnChartChtClick(true); });
  button(btnChartLin, "btnChartLin", "全銘柄の全描画(直線・上抜・下抜等)クリア", [this] { btnChartLinClick(true); });
  button(btnCdClear, "btnCdClear", "銘柄リスト全銘柄の全マーク消し", [this] { btnCdClearClick(); });
  button(bSerberRetry, "bSerberRetry", "サーバーの接続や電源を確認して再接続", [this] { bSerberRetryClick(); });
  button(btnRenzoku, "btnRenzoku", "オプション初期化から全マーク消しまで連続して実行 (要再起動)",
         [this] { btnRenzokuClick(); });

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  btnIgnore = new QPushButton(QStringLiteral("無　視"), this);
  btnIgnore->setObjectName(QStringLiteral("btnIgnore"));
  btnIgnore->setAutoDefault(false);
  // This result tells the caller to carry on despite the error.
  connect(btnIgnore, &QPushButton::clicked, this, [this] { done(mrIgnore); });
  bottom->addWidget(btnIgnore);
  // One button serves both uses and returns mrCancel in either case. The caption and hint speak of
  // ending the program when showIgnore is set, but the ending itself is not done by this click.
  btnClose = new QPushButton(showIgnore ? QStringLiteral("終　了") : QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setToolTip(showIgnore ? QStringLiteral("Ruveloを終了する") : QStringLiteral("この画面を閉じる"));
  btnClose->setAutoDefault(false);
  connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
  bottom->addWidget(btnClose);
  root->addLayout(bottom);

  // A LAN client depends on the server's data folder, so that is tested and the error text is not
  // examined. Elsewhere the text decides, by whether it names a table.
  if (IsLanClient(LanMode)) {
    QString msg;
    ServerOk = CheckSvDatDir(SvDatDir, msg);
    DbError = false;
    // The default button is the repair that fits the fault found: reconnecting here, restoring the
    // backup in the other branch.
    if (!ServerOk) bSerberRetry->setDefault(true);
  } else {
    DbError = ErrTextNamesTable(errMsg);
    if (DbError) btnAutoRestore->setDefault(true);
  }
  bSerberRetry->setEnabled(IsLanClient(LanMode));
  DbErrorL->setVisible(DbError);
  SvErrorL->setVisible(!ServerOk);
  btnIgnore->setVisible(showIgnore);
  ApplyFormColors(this, 0);
}

void TErrWizardF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus follows the default, so the suggested restore is also where the keyboard starts.
  if (btnAutoRestore->isDefault()) btnAutoRestore->setFocus();
  CheckStates();
}

// Marks each file on its own, so one that throws gets the bad mark and the following ones are
// still examined.
void TErrWizardF::CheckStates() {
  auto guarded = [](QLabel* label, const std::function<TMark()>& check) {
    TMark mark = TMark::Bad;
    try {
      mark = check();
    } catch (...) {  // whatever fails to open is what the mark shows
      mark = TMark::Bad;
    }
    SetMark(label, mark);
  };
  TLibDmF* dm = LibDmF;
  guarded(CdL, [dm] {
    // The stock master has two data sets: both open is fine, one alone is undecided and none is
    // bad.
    const int open = (dm && Active(dm->cdsCd) ? 1 : 0) + (dm && Active(dm->cdsCd_) ? 1 : 0);
    return open == 2 ? TMark::Fine : open == 1 ? TMark::Undecided : TMark::Bad;
  });
  guarded(KzL, [dm] {
    // An open data set is proof enough; only a closed one makes the file itself be tried.
    if (dm && Active(dm->cdsKz)) return TMark::Fine;
    return TableFileOpens(GetDatFileName(QStringLiteral("Kz"))) ? TMark::Fine : TMark::Bad;
  });
  guarded(TrL, [dm] {
    // The transaction master is looked up among the local files, whereas the accounts and the
    // trading record come from the data folder.
    if (dm && Active(dm->cdsTr)) return TMark::Fine;
    return TableFileOpens(GetLocalFileName(QStringLiteral("Tr"))) ? TMark::Fine : TMark::Bad;
  });
  guarded(TradingL, [dm] {
    if (dm && Active(dm->cdsTrading)) return TMark::Fine;
    // The trading record is not judged while the account or transaction master is closed. It then
    // shows "？" and its file is not even tried.
    if (!dm || !Active(dm->cdsKz) || !Active(dm->cdsTr)) return TMark::Undecided;
    return TableFileOpens(GetDatFileName(QStringLiteral("Trading"))) ? TMark::Fine : TMark::Bad;
  });
  guarded(DefL, [] {
    return MadeOnNeedChtFileUsable(GetChtFileName(QStringLiteral("DefIni"))) ? TMark::Fine : TMark::Bad;
  });
  guarded(UserL,
          [] { return MadeOnNeedChtFileUsable(GetChtFileName(QStringLiteral("UserScr"))) ? TMark::Fine : TMark::Bad; });
}

bool TErrWizardF::Ask(const QString& text) { return AskYesNo(text, this); }

// Ends the program after a repair whose result takes effect at the next start. Both paths close
// the wizard with mrCancel, so the caller does not go on working with the old state.
void TErrWizardF::ForcedEnd() {
  // A restore with the settings file has said so and is ending already.
  if (AppTerminating) {
    done(mrCancel);
    return;
  }
  ShowMsg(
      QStringLiteral("作業後が終わったので強制終了します") + kWzCrLf + kWzCrLf + QStringLiteral("「再起動」して下さい"),
      mtWarning, {mbOK});
  AppTerminate();
  done(mrCancel);
}

// A restore always leads to the end of the program, so this has no clicked flag and is not part of
// the combined run.
bool TErrWizardF::btnAutoRestoreClick() {
  if (OpenAutoRestore() != QDialog::Accepted) return false;
  ++DoneCount;
  ForcedEnd();
  return true;
}

bool TErrWizardF::btnDefIniValueClick(bool clicked) {
  if (!Ask(QStringLiteral("オプションを初期化します") + RestartLines())) return false;
  try {
    // The values are reset in memory first and then written. If this fails, the step is not
    // counted and the program is not ended.
    ResetIni();
    WriteIni();
  } catch (const std::exception& e) {
    ErrorMsg(ExceptionMessage(e), this);
    return false;
  }
  ++DoneCount;
  // In the combined run the ending is left to btnRenzokuClick; ending here would cut off the steps
  // that follow.
  if (clicked) ForcedEnd();
  return true;
}

bool TErrWizardF::btnInitOptionClick(bool clicked) {
  if (!Ask(QStringLiteral("チャート・共通オプションを初期化します") + RestartLines())) return false;
  if (KvChartDmF) KvChartDmF->InitDefaults();
  // The program ends without saving: the defaults are written now (also over
  // files that could not be read), or the next start would read the old
  // chart options again.
  try {
    WriteDefChartIni();
    SaveToChartIni(QStringLiteral("UserScr"), TChartStyles{chtFun, chtDay, chtWeek, chtMon});
  } catch (const std::exception& e) {
    ErrorMsg(ExceptionMessage(e), this);
    return false;
  }
  // The two indicator panels are rebuilt only after the writes succeeded, so that they show the
  // default styles.
  IndicatorPanelA().BuildIdxTree();
  IndicatorPanelB().BuildIdxTree();
  ++DoneCount;
  if (clicked) ForcedEnd();
  return true;
}

// Shared end of the two chart resets, which need no restart. The message is for a single click
// only, while the thumbnails and the chart page are redrawn in both cases.
void TErrWizardF::AfterChartReset(bool clicked) {
  if (clicked) ShowMsg(QStringLiteral("作業後が正常に終わりました"), mtInformation, {mbOK});
  ThumbnailLink().Refresh();
  ChartPageLink().ReDsp(true);
}

bool TErrWizardF::btnChartChtClick(bool clicked) {
  if (!Ask(QStringLiteral("指標選択・パラメータ等を全銘柄初期化します") + RestartLines())) return false;
  QString error;
  bool ok = false;
  {
    TWaitCursor wait;
    // Saving comes before the reset, so whatever it writes is covered by the reset and does not
    // land on top of it.
    ChartPageLink().SaveIniCode();
    ok = ResetChartFiles(GetChtFolder(), &error);
    // The parameter sets in memory are reset only when the files were, so the two do not drift
    // apart after a failure.
    if (ok) ResetParamSets();  // in memory too; the layouts stay
  }
  if (!ok) {
    // Without the safety copy nothing was reset, and nothing is reported as done.
    ErrorMsg(QStringLiteral("「基本設定 (DefIni.cht)」の安全用コピーに失敗したので、初期化しませんでした") + kWzCrLf +
                 kWzCrLf + error,
             this);
    return false;
  }
  ++DoneCount;
  AfterChartReset(clicked);
  return true;
}

bool TErrWizardF::btnChartLinClick(bool clicked) {
  if (!Ask(QStringLiteral("全銘柄の描画(直線・上抜・下抜等)と") + kWzCrLf +
           QStringLiteral("マイシミュレーション入力を初期化します") + RestartLines()))
    return false;
  {
    TWaitCursor wait;
    ChartPageLink().SaveIniCode();
    // Panes that kept their drawings would write them back at the next save.
    ChartPageLink().ClearCharts();
    // The files are cleared after the panes, while no pane holds a drawing any more.
    ClearDrawingFiles(GetDatDir());
  }
  ++DoneCount;
  AfterChartReset(clicked);
  return true;
}

// The question is left to the window it opens. Once that is accepted, the stock master is saved at
// once and the program goes on running.
bool TErrWizardF::btnCdClearClick() {
  if (OpenCdClear() != QDialog::Accepted) return false;
  SaveCdsCd(true, false, true, true, true);
  ++DoneCount;
  return true;
}

void TErrWizardF::bSerberRetryClick() {
  QString msg;
  // While the server folder still fails the check, the click ends here without a message and the
  // wizard stays open.
  if (!CheckSvDatDir(SvDatDir, msg)) return;
  if (ShowMsgDlg(QStringLiteral("サーバーと物理的に接続しています") + kWzCrLf + kWzCrLf +
                     QStringLiteral("<ｷｬﾝｾﾙ>中断    <再試行>再接続する"),
                 mtConfirmation, {mbCancel, mbRetry}, mbCancel) != mrRetry)
    return;
  StatusLink().SetStatusText(QStringLiteral("・・・　再接続中　・・・"));
  // The old error state is cleared before loading, so the reload does not start with it.
  ErrState = 0;
  try {
    LoadAll();
  } catch (const std::exception& e) {
    // After a failed load the wizard stays open, so the user can try again or choose another
    // repair.
    ErrorMsg(ExceptionMessage(e), this);
    StatusLink().SetStatusText(QString());
    return;
  }
  StatusLink().SetStatusText(QString());
  // Success closes with the same result as the ignore button, so the caller carries on.
  done(mrIgnore);
}

// Runs five steps, each asking its own question. A refused or failed step does not stop the next,
// since the return values are not used. With two steps done, DoneCount is 2 and the program ends
// once; with none done, the wizard stays open.
void TErrWizardF::btnRenzokuClick() {
  // Single repairs made earlier in this window have raised the counter too; without the reset, a
  // run with every step refused could still end the program.
  DoneCount = 0;
  btnDefIniValueClick(false);
  btnInitOptionClick(false);
  btnChartChtClick(false);
  btnChartLinClick(false);
  btnCdClearClick();
  if (DoneCount > 0) ForcedEnd();
}

namespace {
// The wizard while it is shown (one at a time: it is modal).
TErrWizardF* OpenWizard = nullptr;
}  // namespace

// The pointer is shared at file level, unlike a local one, so that CloseErrWizard can reach the
// window while this call is still waiting.
int ShowErrWizard(const QString& errMsg, bool showIgnore) {
  return ShowModalForm(OpenWizard, errMsg, showIgnore);
}

void CloseErrWizard() {
  // Does nothing when no wizard is open; otherwise the waiting ShowErrWizard call returns as if
  // the close button had been pressed.
  if (OpenWizard) OpenWizard->done(mrCancel);
}
