/*
 * Shows the last-write time and state of seven kinds of file kept for one stock and deletes the
 * ticked ones. ShowCd fills the rows from the code in the box; btnDoClick gathers the ticks, asks,
 * checks the job gate, deletes, and then calls ShowCd again so the rows show what is left. Both
 * address the rows by fixed numbers: 0 to 3 are the price files, 4 the settings, 5 the drawings
 * and 6 the my-simulation data.
 */
#include "maintenanceui/KBDelF.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/files/Files.h"
#include "controls/combos/KvComboBoxCd.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastoreui/ModalForms.h"
#include "download/WebDm.h"
#include "maintenance/KBFileSet.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

// Caption and tooltip of one row, held as UTF-8 bytes and therefore read with fromUtf8.
struct TKBDelRow {
  const char* Caption;
  const char* Hint;
};
// The order is a rule: entry i labels chkDel[i], and ShowCd and btnDoClick use the same numbers.
// Moving an entry without changing both would put a caption beside another file's tick box.
constexpr TKBDelRow kKBDelRows[TKBDelF::RowCount] = {
    {"分足", ""},
    {"日足", ""},
    {"週足", ""},
    {"月足", ""},
    {"オプション設定", "銘柄別の売買マークやオプションの設定ファイルです"},
    {"描画データ", "銘柄別の描画データ・ファイルです"},
    {"ﾏｲｼﾐｭﾚｰｼｮﾝ", "銘柄別のマイシミュレーション用データ・ファイルです"},
};

}  // namespace

// The code is put in the box before ShowCd runs at the end, because ShowCd takes the stock from
// the box and not from a parameter.
TKBDelF::TKBDelF(const QString& code, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("KBDelF"));
  setWindowTitle(QStringLiteral("　株価データ検査・削除"));
  auto* root = new QVBoxLayout(this);
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(new QLabel(QStringLiteral("銘柄"), this));
  cmbSrcCd = new TKvComboBoxCd(this);
  cmbSrcCd->setObjectName(QStringLiteral("cmbSrcCd"));
  cmbSrcCd->setToolTip(QStringLiteral("銘柄コード、銘柄名の一部を入力して[Enter]"));
  cmbSrcCd->setMinimumWidth(140);
  cmbSrcCd->DropSaveCount = 30;
  codeRow->addWidget(cmbSrcCd);
  SrcCdL = new QLabel(this);
  SrcCdL->setObjectName(QStringLiteral("SrcCdL"));
  SrcCdL->setMinimumWidth(220);
  codeRow->addWidget(SrcCdL, 1);
  root->addLayout(codeRow);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("最終更新日付"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("削除項目をチェック"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("状態(レコード数)"), this), 0, 2);
  // Grid row 0 holds the headings, so row i is placed at i + 1: the monthly file, i = 3, stands in
  // grid row 4.
  for (int i = 0; i < RowCount; ++i) {
    TimeL[i] = new QLabel(this);
    TimeL[i]->setObjectName(QStringLiteral("TimeL%1").arg(i));
    chkDel[i] = new QCheckBox(QString::fromUtf8(kKBDelRows[i].Caption), this);
    chkDel[i]->setObjectName(QStringLiteral("chkDel%1").arg(i));
    chkDel[i]->setToolTip(QString::fromUtf8(kKBDelRows[i].Hint));
    StateL[i] = new QLabel(this);
    StateL[i]->setObjectName(QStringLiteral("StateL%1").arg(i));
    grid->addWidget(TimeL[i], i + 1, 0);
    grid->addWidget(chkDel[i], i + 1, 1);
    grid->addWidget(StateL[i], i + 1, 2);
  }
  grid->setColumnMinimumWidth(0, 150);
  grid->setColumnMinimumWidth(2, 150);
  root->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnDo = new QPushButton(QStringLiteral("削　除"), this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  // Keeps Enter, the search key of the code box, from pressing the delete button.
  btnDo->setAutoDefault(false);
  auto* btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setAutoDefault(false);
  buttons->addWidget(btnDo);
  buttons->addWidget(btnClose);
  root->addLayout(buttons);
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  root->addWidget(StatusBar);

  cmbSrcCd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
  cmbSrcCd->OnGetCdNam = [](QObject*, const QString& cd, QString& nam) { nam = GetCdNam(cd, 0, true); };
  cmbSrcCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
  cmbSrcCd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
  // The found code replaces the typed text first; ShowCd would otherwise look up the fragment of a
  // name the user entered.
  cmbSrcCd->OnFind = [this](QObject*, const QString& cd, const QString&) {
    cmbSrcCd->setCurrentText(cd);
    ShowCd();
  };
  connect(btnDo, &QPushButton::clicked, this, [this] { btnDoClick(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // The question is a replaceable function, so btnDoClick can be run with another answer in place
  // of the dialog.
  Ask = [this](const QString& text) { return AskYesNoDefNo(text, this); };

  ApplyFormColors(this, 0);
  cmbSrcCd->setCurrentText(code.toUpper());
  ShowCd();
}

// Only the labels change here; the tick boxes keep their state when another code is shown.
void TKBDelF::ShowCd() {
  const QString code = cmbSrcCd->currentText().trimmed().toUpper();
  SrcCdL->setText(code.isEmpty() ? QString() : GetCdNam(code, 0, true));
  const TKBFileSet files = KBFileSetOf(code);
  // Same order as files.Price and as rows 0 to 3, since one index serves all three.
  const char* exts[4] = {"f", "d", "w", "m"};
  for (int i = 0; i < 4; ++i) {
    bool exists = false;
    int count = 0;
    // Probed without ever writing the file.
    if (!files.Price[size_t(i)].isEmpty() && WebDmF)
      WebDmF->KBFileCount(code, QString::fromLatin1(exts[i]), exists, count);
    // With no path or no WebDmF, exists stays false and the row gets time 0 and the state of a
    // missing file. An existing file with count 0 is passed on as such, so KBPriceStateText can
    // tell it from a missing one.
    TimeL[i]->setText(KBFileTimeText(exists ? GetFileDate(files.Price[size_t(i)]) : 0));
    StateL[i]->setText(KBPriceStateText(exists, count));
  }
  // These files have no record count, so existence alone gives the state. The time is fetched by
  // the caller beforehand and dropped when the file is missing.
  const auto other = [this](int row, const QString& path, TDateTime time) {
    const bool exists = !path.isEmpty() && QFile::exists(path);
    TimeL[row]->setText(KBFileTimeText(exists ? time : 0));
    StateL[row]->setText(KBOtherStateText(exists));
  };
  other(4, files.Cht, GetFileDate(files.Cht));
  other(5, files.Lin, GetFileDate(files.Lin));
  // The simulation row has no single path to test: a time above 0 stands for existing data.
  const TDateTime sim = KBSimTime(files);
  TimeL[6]->setText(KBFileTimeText(sim));
  StateL[6]->setText(KBOtherStateText(sim > 0));
}

// Returns -1 when nothing was ticked, the question was refused or a job is running, and otherwise
// the number deleted, which may be 0.
int TKBDelF::btnDoClick() {
  TKBDelTicks ticks;
  for (int i = 0; i < 4; ++i) ticks.Price[size_t(i)] = chkDel[i]->isChecked();
  ticks.Cht = chkDel[4]->isChecked();
  ticks.Lin = chkDel[5]->isChecked();
  ticks.Sim = chkDel[6]->isChecked();
  if (!ticks.Any()) {
    ShowMsg(QStringLiteral("削除する項目をチェックして下さい"), mtError, {mbOK});
    return -1;
  }
  // An unset Ask counts as a refusal, so nothing is deleted without an answer.
  if (!Ask || !Ask(QStringLiteral("この銘柄の「株価データ」を削除します\n\n※直接復活できません\n"
                                  "　次の株価読込で最新株価になります\n\nよろしいですか？")))
    return -1;
  // Files a running read may be writing are left alone.
  if (JobGateBusy(QStringLiteral("株価データの検査・削除"), true)) return -1;
  StatusBar->clearMessage();
  const QString code = cmbSrcCd->currentText().trimmed().toUpper();
  int count = 0;
  {
    TWaitCursor wait;
    // The gate is held for the deletion alone and is released before the labels and the chart are
    // read again.
    const TJobGate gate;
    count = DeleteKBFileSet(KBFileSetOf(code), ticks);
  }
  ShowCd();
  StatusBar->showMessage(QStringLiteral("%1 件、削除しました").arg(count));
  ThumbnailLink().Refresh();
  // The chart is redrawn only if it shows this very stock; the comparison ignores case because the
  // code here was made upper case.
  if (!code.isEmpty() && ChartPageLink().Cd().compare(code, Qt::CaseInsensitive) == 0) ChartPageLink().ReDsp(true);
  return count;
}

// The null pointer gives ShowModalNoCS the form type, and code goes to the constructor.
int ShowKBDel(const QString& code) {
  TKBDelF* form = nullptr;
  return ShowModalNoCS(form, code);
}
