/*
 * Lets the user check one group index for days on which member prices are missing. A code comes
 * from the constructor, the index list, the code box or the recheck button, and each route ends in
 * Check. Check takes the members from the stock master, runs the date check with a progress bar,
 * and rewrites the counters and the table. CopyText builds its text from that table, so the
 * clipboard holds what the user sees. Check refuses codes that are not group indexes, so its
 * callers need not filter them.
 */
#include "maintenanceui/CheckSisuF.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Dialogs.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "components/text/CdNamText.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/combos/KvComboBoxCd.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "download/GrpIndex.h"
#include "maintenance/GrpIndexCheck.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

// This heading is an ordinary item of the combo, so the selection handler has to recognise it by
// comparing with this same constant.
const QString kSisuHead = QStringLiteral("-----< グループ指数 >-------------------");

}  // namespace

TCheckSisuF::TCheckSisuF(const QString& code, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CheckSisuF"));
  setWindowTitle(QStringLiteral("グループ指数の日付チェック"));
  auto* root = new QVBoxLayout(this);
  KijunBiL =
      new QLabel(QStringLiteral("指数基準日：%1").arg(FormatDateTime(QStringLiteral("yyyy/mm/dd"), GrpSisuBi)), this);
  KijunBiL->setObjectName(QStringLiteral("KijunBiL"));
  root->addWidget(KijunBiL);
  auto* codeRow = new QHBoxLayout;
  cmbCdEx = new QComboBox(this);
  cmbCdEx->setObjectName(QStringLiteral("cmbCdEx"));
  cmbCdEx->setToolTip(QStringLiteral("グループ指数"));
  cmbCdEx->setMinimumWidth(200);
  codeRow->addWidget(cmbCdEx);
  cmbSrcCd = new TKvComboBoxCd(this);
  cmbSrcCd->setObjectName(QStringLiteral("cmbSrcCd"));
  cmbSrcCd->setMinimumWidth(100);
  cmbSrcCd->DropSaveCount = 30;
  codeRow->addWidget(cmbSrcCd);
  SrcCdL = new QLabel(this);
  SrcCdL->setObjectName(QStringLiteral("SrcCdL"));
  codeRow->addWidget(SrcCdL, 1);
  btnDo = new QPushButton(QStringLiteral("再チェック"), this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  btnDo->setToolTip(QStringLiteral("再チェックする"));
  // Push buttons in a dialog are auto-default in Qt, so without this Enter in another field could
  // press the button.
  btnDo->setAutoDefault(false);
  codeRow->addWidget(btnDo);
  root->addLayout(codeRow);

  auto* counters = new QHBoxLayout;
  TaisyoL = new QLabel(QStringLiteral("対象　銘柄："), this);
  TaisyoL->setObjectName(QStringLiteral("TaisyoL"));
  ErrCdL = new QLabel(QStringLiteral("エラー銘柄："), this);
  ErrCdL->setObjectName(QStringLiteral("ErrCdL"));
  ErrDtL = new QLabel(QStringLiteral("日付エラー："), this);
  ErrDtL->setObjectName(QStringLiteral("ErrDtL"));
  for (QLabel* l : {TaisyoL, ErrCdL, ErrDtL}) {
    l->setMinimumWidth(140);
    counters->addWidget(l);
  }
  counters->addStretch(1);
  root->addLayout(counters);

  dbgErr = new QTableWidget(0, 2, this);
  dbgErr->setObjectName(QStringLiteral("dbgErr"));
  dbgErr->setHorizontalHeaderLabels({QStringLiteral("株価日付"), QStringLiteral("エラー銘柄コード")});
  dbgErr->verticalHeader()->hide();
  dbgErr->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgErr->setColumnWidth(0, 90);
  dbgErr->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(dbgErr, 1);
  Progress = new TProgressBarA(this);
  Progress->hide();
  root->addWidget(Progress);
  auto* buttons = new QHBoxLayout;
  btnCopy = new QPushButton(QStringLiteral("クリップボード"), this);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  btnCopy->setAutoDefault(false);
  auto* btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setAutoDefault(false);
  buttons->addWidget(btnCopy);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  root->addLayout(buttons);
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  root->addWidget(StatusBar);

  // The group indexes of the stock master, sorted under their heading.
  QStringList groups;
  // With no open stock master the list stays empty, and the combo shows its heading alone.
  if (LibDmF && LibDmF->cdsCd_ && LibDmF->cdsCd_->Active())
    for (const TGrpMembers& g : FindGrpCodes(*LibDmF->cdsCd_, {})) groups << MakeCdNam(g.Cd, g.Nam);
  // Sorting comes before the heading is added, so the heading stays at the top however its
  // characters compare with the codes.
  std::sort(groups.begin(), groups.end());
  cmbCdEx->addItem(kSisuHead);
  cmbCdEx->addItems(groups);

  cmbSrcCd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
  cmbSrcCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
  // A code found in the box goes straight to Check; the name label changes even when Check then
  // refuses the code.
  cmbSrcCd->OnFind = [this](QObject*, const QString& cd, const QString&) {
    SrcCdL->setText(GetCdNam(cd, 0, true));
    Check(cd);
  };
  // The activated signal comes from user choice only and also when the same entry is picked again,
  // so picking it again repeats the check.
  connect(cmbCdEx, &QComboBox::activated, this, [this](int index) {
    const QString cd = CdOfCdNam(cmbCdEx->itemText(index));
    if (cd.isEmpty() || cmbCdEx->itemText(index) == kSisuHead) return;
    // The code box follows the list because the recheck button reads its code from that box.
    cmbSrcCd->setCurrentText(cd);
    SrcCdL->setText(GetCdNam(cd, 0, true));
    Check(cd);
  });
  // The box may hold any typed text; Check ignores it unless it is a group-index code.
  connect(btnDo, &QPushButton::clicked, this, [this] { Check(cmbSrcCd->currentText().trimmed()); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(CopyText()); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // This must be set before the opening Check at the end of the constructor, which already hands
  // it on to the date check.
  OnMissingFile = [](const QString& path) {
    ShowMsg(QStringLiteral("「%1」株価ファイルがありません").arg(path), mtError, {mbYes, mbNo});
  };

  ApplyFormColors(this, 0);
  resize(560, 560);
  StatusBar->showMessage(QStringLiteral("　　　　　　　　　　　　　　　　グループ指数銘柄を入力して下さい"));
  // This comes last because Check needs the widgets and callbacks made above. With any other code
  // the window opens empty and the status bar asks for one.
  if (GrpCodeToIndex(code) > 0) {
    cmbSrcCd->setCurrentText(code);
    SrcCdL->setText(GetCdNam(code, 0, true));
    Check(code);
  }
}

void TCheckSisuF::Check(const QString& code) {
  // An index of 0 or less means the code is no group index; returning here leaves the previous
  // result on screen.
  if (GrpCodeToIndex(code) <= 0) return;
  TWaitCursor wait;
  QStringList skipped;
  // A missing or closed master gives an empty member list instead of an access through a null
  // pointer. GrpIndexMembers also fills skipped, which is shown in the status bar below.
  const QStringList members = LibDmF && LibDmF->cdsCd_ && LibDmF->cdsCd_->Active()
                                  ? GrpIndexMembers(*LibDmF->cdsCd_, code, &skipped)
                                  : QStringList();
  // The stocks left out are named with the result, checked or not.
  const QString skipText =
      skipped.isEmpty() ? QString() : QStringLiteral("対象外：%1").arg(skipped.join(QStringLiteral(", ")));
  // The range is at least 1, so an empty member list still gives the bar a valid length: 0 members
  // give 1, 225 give 225.
  Progress->Setup(std::max<int>(1, int(members.size())), 0, 1, 0, true);
  // The base date goes in as a whole day number, and the last argument moves the bar while the
  // check runs.
  const TGrpIndexCheck r =
      CheckGrpIndexDates(code, members, static_cast<int>(GrpSisuBi), OnMissingFile, [this] { Progress->StepItText(); });
  Progress->hide();
  if (!r.Checked) {
    TaisyoL->setText(QStringLiteral("対象　銘柄： 0 件"));
    ErrCdL->setText(QStringLiteral("エラー銘柄： 0 件"));
    ErrDtL->setText(QStringLiteral("日付エラー： 0 件"));
    StatusBar->showMessage(skipText);
    return;
  }
  StatusBar->showMessage(skipText);
  TaisyoL->setText(QStringLiteral("対象　銘柄： %1 件").arg(r.Members));
  // Shrinking the table deletes the surplus rows with their items, and setItem deletes the item it
  // replaces. Going from 5 rows to 3 drops two rows and overwrites the other three.
  dbgErr->setRowCount(int(r.Rows.size()));
  int row = 0;
  for (const auto& [dt, cds] : r.Rows) {
    dbgErr->setItem(row, 0, new QTableWidgetItem(FormatDateTime(QStringLiteral("yyyy/mm/dd"), dt)));
    dbgErr->setItem(row, 1, new QTableWidgetItem(cds));
    ++row;
  }
  // The first row is selected only when there is one.
  if (row > 0) dbgErr->setCurrentCell(0, 0);
  ErrCdL->setText(QStringLiteral("エラー銘柄： %1 件").arg(r.ErrMembers));
  // This counts member-days, not rows: two members both lacking the same 3 days give 3 rows, 2
  // stocks and 6 here. The format groups thousands, so 1234 reads 1,234.
  ErrDtL->setText(QStringLiteral("日付エラー： %1 件").arg(FormatFloat(QStringLiteral(",0"), r.ErrDays)));
}

// Both cells of a row can be read without a null test because Check fills the two together. An
// empty table gives the heading line alone.
QString TCheckSisuF::CopyText() const {
  QString text = QStringLiteral("株価日付, エラー銘柄コード\r\n");
  for (int r = 0; r < dbgErr->rowCount(); ++r)
    text += QStringLiteral("%1, %2\r\n").arg(dbgErr->item(r, 0)->text(), dbgErr->item(r, 1)->text());
  return text;
}

// The pointer is local, so no code outside this call can reach the window through it while it is
// open.
int ShowCheckSisu(const QString& code) {
  TCheckSisuF* form = nullptr;
  return ShowModalNoCS(form, code);
}
