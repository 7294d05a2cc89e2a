/*
 * Lets the user pick markets, shows how many stocks they hold and downloads a daily file for each
 * stock in turn. The first show fills the list; a tick writes the selection to TreeSijos[0] and
 * recounts, and the run button scans that same selection again to download it. The scan stays in
 * the calling thread and pumps events between stocks, so Running_ has to hold off a second run and
 * a close, while Cancelled carries the stop request into the loop. Closing settles which selection
 * remains and may start the follow-up read.
 */
#include "downloadui/KBDownload.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/numbers/NumberFormat.h"
#include "controls/bars/ProgressBarA.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"
#include "datastoreui/MarketListItems.h"
#include "download/KBInstall.h"
#include "download/broker/UpdateDownload.h"
#include "platform/Exception.h"
#include "widgetbase/FormColors.h"

namespace {

// Busy cursor for the length of a scan.
struct TBusyCursor {
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TKBDownloadF::TKBDownloadF(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("導入時・株価読込市場変更時の株価インストール"));
  setObjectName(QStringLiteral("KBDownloadF"));
  // These three are public members, so a caller can replace them after construction; ScanCodes,
  // btnDoClick and FormClose go through them.
  Download = [](const QString& code) { return DownloadKBFile(code, UpdateServiceUrl()); };
  StartRead = [] { StartGetWeb(0, false, true); };
  ServiceReady = [] { return UpdateServiceAvailable(); };

  auto* top = new QVBoxLayout(this);
  InstallL = new QLabel(QStringLiteral("【導入時の株価インストール】\n"
                                       "初期の株価読込市場は「日経225」と「JPX400」です。\n"
                                       "市場を確認して[株価一括読込]を押して下さい。\n"
                                       "約10年分の日足をインストールした後、引き続き株価読込を実行し、\n"
                                       "最新の日足に更新して週足・月足を作成します。"),
                        this);
  NoInstL = new QLabel(QStringLiteral("【株価読込市場を変更した時の株価インストール】\n"
                                      "株価読込市場に追加する市場をチェックして下さい。\n"
                                      "追加する市場だけをチェックすると短時間で済みます。\n"
                                      "[株価一括読込]で約一週間遅れの、約１０年分の日足をインストールします。\n"
                                      "インストール済みの銘柄は、メモを残して日足を上書きします。\n"
                                      "終了時に株価読込市場を更新するかどうかを選んで下さい。\n"
                                      "引き続き株価読込を実行すると、週足・月足を作成します。"),
                       this);
  top->addWidget(InstallL);
  top->addWidget(NoInstL);

  chkKnSjOp = new QListWidget(this);
  chkKnSjOp->setObjectName(QStringLiteral("chkKnSjOp"));
  chkKnSjOp->setFlow(QListView::TopToBottom);
  chkKnSjOp->setWrapping(true);
  chkKnSjOp->setResizeMode(QListView::Adjust);
  chkKnSjOp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chkKnSjOp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // itemChanged also fires when code sets a check state or a font, so Filling_ mutes it while the
  // list is filled; otherwise each of those changes would write TreeSijos[0] and rescan.
  connect(chkKnSjOp, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!Filling_) chkKnSjOpClickCheck(chkKnSjOp->row(item));
  });
  top->addWidget(chkKnSjOp);

  auto* options = new QHBoxLayout;
  VTreeCntL = new QLabel(this);
  VTreeCntL->setToolTip(QStringLiteral("銘柄リストの表示銘柄数"));
  options->addWidget(VTreeCntL);
  pnlUpdate = new QGroupBox(QStringLiteral("終了時"), this);
  auto* upd = new QVBoxLayout(pnlUpdate);
  rdoUpdate[0] = new QRadioButton(QStringLiteral("株価読込市場を更新する"), pnlUpdate);
  rdoUpdate[1] = new QRadioButton(QStringLiteral("株価読込市場を更新しない(元のまま)"), pnlUpdate);
  for (QRadioButton* b : rdoUpdate) upd->addWidget(b);
  options->addWidget(pnlUpdate);
  chkGetWeb = new QCheckBox(QStringLiteral("引き続き、株価読込の実行"), this);
  chkGetWeb->setToolTip(QStringLiteral("最新の日足に更新し、週足・月足を作成します"));
  chkGetWeb->setChecked(true);
  options->addWidget(chkGetWeb);
  options->addStretch(1);
  top->addLayout(options);

  auto* buttons = new QHBoxLayout;
  StatusL = new QLabel(this);
  buttons->addWidget(StatusL, 1);
  btnDo = new QPushButton(QStringLiteral("株価一括読込"), this);
  btnDo->setToolTip(QStringLiteral("実行"));
  btnDo->setDefault(true);
  // In the close button's place while a run goes.
  btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  btnCancel->hide();
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  buttons->addWidget(btnDo);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnClose);
  top->addLayout(buttons);
  connect(btnDo, &QPushButton::clicked, this, &TKBDownloadF::btnDoClick);
  connect(btnCancel, &QPushButton::clicked, this, &TKBDownloadF::btnCancelClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

  pnlProgress = new QWidget(this);
  auto* prog = new QHBoxLayout(pnlProgress);
  prog->setContentsMargins(0, 0, 0, 0);
  RetL = new QLabel(QStringLiteral("-----"), pnlProgress);
  ProgressBar = new TProgressBarA(pnlProgress);
  prog->addWidget(RetL);
  prog->addWidget(ProgressBar, 1);
  pnlProgress->hide();
  top->addWidget(pnlProgress);

  // On a first run the choice group is disabled. FormClose tests isEnabled() before it restores
  // the old markets, so the ticks of a first run stay although the "not update" button is checked.
  InstallL->setEnabled(::FirstRun);
  NoInstL->setEnabled(!::FirstRun);
  pnlUpdate->setEnabled(!::FirstRun);
  rdoUpdate[1]->setChecked(true);
  ApplyFormColors(this, 0);
  resize(720, 560);
}

TKBDownloadF::~TKBDownloadF() = default;

// Qt sends a show event each time the window appears. FirstActivate_ limits the filling to the
// first one, so a later show keeps the ticks.
void TKBDownloadF::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (FirstActivate_) {
    FirstActivate_ = false;
    FormActivate();
  }
}

void TKBDownloadF::FormActivate() {
  Changed = false;
  // Has to be taken before the user can tick anything, because ticks overwrite TreeSijos[0]
  // directly and FormClose needs the old value to go back to.
  SijosAtStart_ = ::TreeSijos[0];
  Filling_ = true;
  chkKnSjOp->clear();
  for (int i = 0; i < KnSjOpCount; ++i) {
    auto* item = new QListWidgetItem(GetKnSjOpCaption(i), chkKnSjOp);
    if (GetKnSjOpKn(i).isEmpty()) {
      item->setFlags(Qt::ItemIsEnabled);  // a heading
      QFont f = item->font();
      f.setBold(true);
      item->setFont(f);
    } else {
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
  }
  // Three columns of fourteen rows, whatever else the window shows.
  const int rowH = std::max(chkKnSjOp->sizeHintForRow(0), 16);
  // Rounds up, so a remainder still gets its row: 42 entries give 44 / 3 = 14 rows, and 43 give 45
  // / 3 = 15.
  const int perColumn = (KnSjOpCount + 2) / 3;
  chkKnSjOp->setGridSize(QSize(std::max(200, chkKnSjOp->sizeHintForColumn(0) + 12), rowH));
  chkKnSjOp->setFixedHeight(perColumn * rowH + rowH / 2 + 2 * chkKnSjOp->frameWidth());
  resize(width(), sizeHint().height());
  Filling_ = false;
  // Sets the ticks from the stored selection; the count after it reads TreeSijos[0] and not the
  // ticks.
  SetSijo(::TreeSijos[0]);
  ScanCodes(0);
}

QString TKBDownloadF::GetSijo() const {
  QString codes;
  GetSijoItem(*chkKnSjOp, codes);
  return codes;
}

// Touches the ticks only. With Filling_ set the change handler stays silent, so TreeSijos[0] is
// not written and nothing is recounted here.
void TKBDownloadF::SetSijo(const QString& Codes) {
  if (!Codes.isEmpty() && Codes == GetSijo()) return;
  Filling_ = true;
  SetSijoItem(*chkKnSjOp, Codes);
  Filling_ = false;
  Changed = true;
}

// The range test comes first because QListWidget::row gives -1 for an item it does not hold, and
// GetKnSjOpKn must not be asked for such a row.
void TKBDownloadF::chkKnSjOpClickCheck(int Row) {
  if (Row < 0 || Row >= KnSjOpCount || GetKnSjOpKn(Row).isEmpty()) return;  // a heading
  ::TreeSijos[0] = GetSijo();
  // Must follow the assignment above, since ScanCodes takes its markets from TreeSijos[0].
  ScanCodes(0);
  Changed = true;
}

// Both modes build the code list the same way, so the count shown and the stocks downloaded come
// from one rule. The busy cursor is restored by the destructor on each way out, the early return
// included.
void TKBDownloadF::ScanCodes(int Mode) {
  TBusyCursor busy;
  if (Mode == 0) Count = 0;
  QStringList codes;
  // Without an open master dataset the list stays empty: the count becomes 0 and the download loop
  // has nothing to do.
  if (LibDmF && LibDmF->cdsCd->Active()) codes = KBInstallCodes(*LibDmF->cdsCd, ::TreeSijos[0]);
  if (Mode == 0) {
    Count = static_cast<int>(codes.size());
    VTreeCntL->setText(FormatFloat(QStringLiteral("銘柄数： ,0"), Count));
    return;
  }
  int n = 0;
  qint64 total = 0;
  for (const QString& code : codes) {
    if (Cancelled) break;
    qint64 bytes = 0;
    try {
      bytes = Download ? Download(code) : 0;
    } catch (const std::exception& e) {
      ReportError(this, ExceptionMessage(e), QStringLiteral("TKBDownloadF.ScanCodes"), code);
      break;
    }
    // A stock that yields 0 bytes moves neither the bar nor the counter. Results of 1000, 0 and
    // 500 bytes show 2 stocks and 1,500 bytes.
    if (bytes > 0) {
      total += bytes;
      ProgressBar->setValue(std::min(ProgressBar->maximum(), ProgressBar->value() + 1));
      ++n;
      RetL->setText(
          QString::asprintf("読込銘柄数：%d　　サイズ：%s byte", n,
                            FormatFloat(QStringLiteral(",0"), static_cast<double>(total)).toUtf8().constData()));
      RetL->repaint();
    }
    // Gives the cancel button, Esc and the close box their turn; they set Cancelled, which the
    // loop tests before the next stock.
    QApplication::processEvents();
  }
}

void TKBDownloadF::btnDoClick() {
  // The scan processes events, so a click can arrive while a run is still on the stack.
  if (Running_) return;
  // Tested before any state or button changes, so a missing service leaves the window as it was.
  if (ServiceReady && !ServiceReady()) {
    ShowMessage(UpdateServiceMissingMsg(QStringLiteral("株価インストール")));
    return;
  }
  Running_ = true;
  btnDo->setEnabled(false);
  Cancelled = false;
  btnClose->hide();
  btnCancel->show();
  StatusL->setText(QStringLiteral("　*** 作業中です ***"));
  // With no stocks the bar still gets a length of 1 instead of an empty range.
  ProgressBar->Setup(std::max(Count, 1), 0, 1, 0, true);
  pnlProgress->show();
  ScanCodes(1);
  Done = !Cancelled;
  StatusL->setText(Cancelled ? QStringLiteral("　作業をキャンセルしました")
                             : QStringLiteral("　作業を終了しました　[閉じる]"));
  // Also done after a cancelled run, because some stocks may already have been downloaded by then.
  ChartPageLink().ReDsp(true);
  ThumbnailLink().ReDsp();
  btnCancel->hide();
  btnClose->show();
  btnClose->setDefault(true);
  btnDo->setEnabled(true);
  // Has to be cleared before close(); while it is set closeEvent ignores the event and only marks
  // the run cancelled.
  Running_ = false;
  if (chkGetWeb->isChecked() && Done) close();
}

int TKBDownloadF::UpdateChoice() const { return rdoUpdate[0]->isChecked() ? 0 : 1; }

void TKBDownloadF::reject() {
  // Esc during a run cancels it; the window stays until the run has ended.
  if (Running_) {
    Cancelled = true;
    return;
  }
  close();
}

void TKBDownloadF::closeEvent(QCloseEvent* Event) {
  if (Running_) {
    Cancelled = true;
    Event->ignore();
    return;
  }
  // The closing steps come before the base handler, and only once no run is active.
  FormClose();
  QDialog::closeEvent(Event);
}

void TKBDownloadF::FormClose() {
  // Keeps the steps below from happening twice, such as a second StartRead. Neither Closed_ nor
  // FirstActivate_ is ever reset, so each opening needs a new object.
  if (Closed_) return;
  Closed_ = true;
  // "Not update" keeps the read markets as they were when the window opened.
  if (pnlUpdate->isEnabled() && UpdateChoice() == 1) ::TreeSijos[0] = SijosAtStart_;
  // Reloads only for choice 0; with choice 1 the old selection has just been put back.
  if (Changed && MainWindowSettings().SijoIndex() == 0 && UpdateChoice() == 0) StockChoiceLink().ReloadSijoChecks();
  if (chkGetWeb->isChecked() && Done) {
    // The window disappears first, so it does not stay on the screen while the follow-up read is
    // started.
    hide();
    if (StartRead) StartRead();
  }
}
