/*
 * Searches the day price files of a chosen group of stocks for jumps that point to a split or
 * merger, and offers to read the full price history of those found. btnSrcClick fills the list
 * with ticked rows, and the ticks are the only record of the user's choice: TickedCodes and
 * RunReload both read them from the tree. A reload never starts from a button directly. Reload is
 * set, close() is called, and closeEvent hides the window and runs RunReload. A visible btnCancel
 * marks a running search, during which closing only cancels.
 */
#include "maintenanceui/KBCheckF.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/WidgetLink.h"
#include "components/numbers/Dates.h"
#include "controls/bars/ProgressBarA.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClass.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "maintenance/KBCheck.h"
#include "maintenanceui/KBToolsLink.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"
#include "widgetbase/Windows.h"

namespace {

QPushButton* KBCheckButton(QWidget* parent, const char* text, const char* name) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QLatin1String(name));
  // Buttons in a QDialog are auto-default otherwise, and Enter in one of the number boxes would
  // press one of them.
  b->setAutoDefault(false);
  return b;
}

// Turns an exception over one code into an empty path, so that it does not end the search of all
// the others.
QString KBCheckPath(const QString& code) {
  try {
    return GetCdFileName(code, QStringLiteral("d"));
  } catch (const std::exception&) {
    return QString();
  }
}

}  // namespace

TKBCheckF::TKBCheckF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("KBCheckF"));
  setWindowTitle(QStringLiteral("株価分割・併合銘柄・株価異常の検索"));
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("検索対象 ： 株価読込市場か、サムネイル表示銘柄を選択\n\n"
                                            "検索期間 ： 直近から○ヶ月前まで検索する\n\n"
                                            "変 動 率  ： 国内銘柄は値幅制限で調査し、それ以外の銘柄は\n"
                                            "　　　　　　　　前足終値から○％以上の変動銘柄を検索する\n\n"
                                            "異常株価： 異常な高値や安値を検出します\n\n"
                                            "株価読込 ： 検索した銘柄の全期間株価読込を実行します"),
                             this));
  auto* pnlSrc = new QGroupBox(QStringLiteral("検索対象"), this);
  pnlSrc->setObjectName(QStringLiteral("pnlSrc"));
  auto* srcRow = new QHBoxLayout(pnlSrc);
  rdoSrc[0] = new QRadioButton(QStringLiteral("株価読込市場"), pnlSrc);
  rdoSrc[1] = new QRadioButton(QStringLiteral("サムネイル表示銘柄"), pnlSrc);
  for (int i = 0; i < 2; ++i) {
    rdoSrc[i]->setObjectName(QStringLiteral("rdoSrc%1").arg(i));
    srcRow->addWidget(rdoSrc[i]);
    // The rows belong to the source searched before, so a switch empties the list. With no ticked
    // rows left, the reload button goes off too.
    connect(rdoSrc[i], &QRadioButton::clicked, this, [this, i] {
      Source = i;
      ListView->clear();
      btnGetWeb->setEnabled(false);
    });
  }
  rdoSrc[0]->setChecked(true);
  root->addWidget(pnlSrc);

  auto* kikanRow = new QHBoxLayout;
  kikanRow->addWidget(new QLabel(QStringLiteral("直近から"), this));
  KikanE = new QSpinBox(this);
  KikanE->setObjectName(QStringLiteral("KikanE"));
  KikanE->setRange(1, 9999);
  KikanE->setSingleStep(6);
  KikanE->setValue(Months);
  kikanRow->addWidget(KikanE);
  kikanRow->addWidget(new QLabel(QStringLiteral("ヶ月前までを検索する"), this));
  kikanRow->addStretch(1);
  root->addLayout(kikanRow);
  auto* hendoRow = new QHBoxLayout;
  hendoRow->addWidget(new QLabel(QStringLiteral("前足から"), this));
  HendoE = new QSpinBox(this);
  HendoE->setObjectName(QStringLiteral("HendoE"));
  HendoE->setRange(10, 9999);
  HendoE->setSingleStep(5);
  HendoE->setValue(Threshold);
  hendoRow->addWidget(HendoE);
  hendoRow->addWidget(new QLabel(QStringLiteral("％以上の変動がある銘柄"), this));
  hendoRow->addStretch(1);
  root->addLayout(hendoRow);
  // Connected after the boxes got their starting values, so filling them does not write back into
  // Months and Threshold.
  connect(KikanE, &QSpinBox::valueChanged, this, [this](int v) { Months = v; });
  connect(HendoE, &QSpinBox::valueChanged, this, [this](int v) { Threshold = v; });

  ListView = new QTreeWidget(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setRootIsDecorated(false);
  ListView->setHeaderLabels({QStringLiteral("  コード"), QStringLiteral("      銘　柄"), QStringLiteral("分割日")});
  ListView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  root->addWidget(ListView, 1);
  Progress = new TProgressBarA(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->hide();
  root->addWidget(Progress);

  auto* buttons = new QHBoxLayout;
  btnSrc = KBCheckButton(this, "分割・併合検索", "btnSrc");
  btnGetWeb = KBCheckButton(this, "全期間株価読込", "btnGetWeb");
  btnCopy = KBCheckButton(this, "コピー", "btnCopy");
  btnCancel = KBCheckButton(this, "キャンセル", "btnCancel");
  btnClose = KBCheckButton(this, "閉じる", "btnClose");
  for (QPushButton* b : {btnSrc, btnGetWeb, btnCopy}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnClose);
  // Besides sparing the user a dead button, the hidden state tells closeEvent that no search is
  // running.
  btnCancel->hide();
  root->addLayout(buttons);

  connect(btnSrc, &QPushButton::clicked, this, [this] { btnSrcClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { Cancelled = true; });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(btnGetWeb, &QPushButton::clicked, this, [this] {
    // Only leaves a note for closeEvent, which does the reload once the window is hidden.
    Reload = true;
    close();
  });
  connect(btnCopy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(CopyText()); });
  // A click on the tick boxes counts the ticked rows again; elsewhere on a
  // row the main window shows the stock.
  connect(ListView, &QTreeWidget::itemChanged, this, [this] { UpdateGetWeb(); });
  connect(ListView, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item, int column) {
    if (!item || column == 0) return;
    WidgetLink().Beep();
    StockChoiceLink().SelectCd(item->text(0));
  });
  btnGetWeb->setEnabled(false);
  btnCopy->setEnabled(false);
  ApplyFormColors(this, 0);
  resize(460, 620);
}

void TKBCheckF::UpdateGetWeb() { btnGetWeb->setEnabled(!TickedCodes().isEmpty()); }

QStringList TKBCheckF::TickedCodes() const {
  QStringList out;
  for (int i = 0; i < ListView->topLevelItemCount(); ++i)
    if (ListView->topLevelItem(i)->checkState(0) == Qt::Checked) out << ListView->topLevelItem(i)->text(0);
  return out;
}

QString TKBCheckF::CopyText() const {
  QStringList heads;
  // The captions carry leading blanks for the look of the header, and trimmed() keeps them out of
  // the copied text.
  for (int c = 0; c < 3; ++c) heads << ListView->headerItem()->text(c).trimmed();
  QString text = heads.join(QStringLiteral(", ")) + QStringLiteral("\r\n");
  // Takes every row, ticked or not.
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = ListView->topLevelItem(i);
    text += QStringLiteral("%1, %2, %3\r\n").arg(it->text(0), it->text(1), it->text(2));
  }
  return text;
}

// Scans the stocks one by one on the window's own thread and returns how many rows it added, which
// after a cancel is the count up to that point. With quiet set it skips the closing messages and
// the question about reloading.
int TKBCheckF::btnSrcClick(bool quiet) {
  btnClose->hide();
  btnCancel->show();
  btnSrc->setEnabled(false);
  Cancelled = false;
  ListView->clear();
  const TCdNams list = StockChoiceLink().CdNams(Source == 0 ? 0 : 3);
  Progress->Setup(int(list.size()), 0, 1, 0, true);
  // The search reaches back Months months from today, cut to a whole day number.
  const int start = static_cast<int>(IncMonth(Today(), -Months));
  int found = 0;
  {
    // Setting up a row would fire itemChanged several times, and each time UpdateGetWeb would walk
    // the whole list. The signals stay blocked while rows are added, and UpdateGetWeb is called
    // once afterwards.
    const QSignalBlocker block(ListView);
    for (size_t i = 0; i < list.size() && !Cancelled; ++i) {
      const TCdNam& c = list[i];
      const uint8_t kbn = GetSijoKbn(c.Code);
      // Stocks of class 14 are left out of the scan, though they still count in the progress. For
      // the others the scan is told whether the class is 1 and gets the threshold as well; a
      // result above 0 is the day shown in the third column.
      if (kbn != 14) {
        const int dt = ScanKBSplit(KBCheckPath(c.Code), start, kbn == 1, Threshold);
        if (dt > 0) {
          auto* item = new QTreeWidgetItem(ListView);
          item->setText(0, c.Code);
          item->setText(1, c.Nam);
          item->setText(2, FormatDateTime(QStringLiteral("yyyy/mm/dd"), dt));
          item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
          // Rows start ticked, so a reload takes every stock found unless the user unticks some.
          item->setCheckState(0, Qt::Checked);
          ++found;
        }
      }
      // The bar moves at every 100th stock and at the last: 250 stocks give 100, 200 and 250.
      if ((i + 1) % 100 == 0 || i + 1 == list.size()) Progress->SetPositionText(int(i + 1));
      // Lets a click on the cancel button through after each stock. The loop tests Cancelled
      // before the next one, and rows already found stay in the list.
      QApplication::processEvents();
    }
  }
  Progress->hide();
  UpdateGetWeb();
  btnCopy->setEnabled(found > 0);
  // Must come before the question below: a yes there calls close(), and closeEvent would refuse it
  // while btnCancel is still showing.
  btnCancel->hide();
  btnClose->show();
  btnSrc->setEnabled(true);
  if (quiet) return found;
  if (Cancelled) {
    ConfirmMsg(QStringLiteral("キャンセルしました"), this);
  } else if (found > 0) {
    if (AskYesNo(
            QStringLiteral("分割・併合が< %1 銘柄>ありました\n\n[はい]　全期間株価読込を実行します\n"
                           "[いいえ]中断します...個別確認する場合\n　　　 リストをクリックすると、チャート表示します")
                .arg(found),
            this)) {
      Reload = true;
      close();
    }
  } else {
    ConfirmMsg(QStringLiteral("分割・併合銘柄はありません"), this);
  }
  return found;
}

void TKBCheckF::RunReload() {
  TCdNams list;
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = ListView->topLevelItem(i);
    if (it->checkState(0) == Qt::Checked) list.push_back({it->text(0), it->text(1), 0});
  }
  // The list is handed over before the read is started. An empty one is handed over as well, but
  // then no read follows.
  KBToolsLink().SetSplitList(list);
  if (list.empty()) return;
  {
    // The read's own settings, put back afterwards whatever happens.
    QScopedValueRollback<int> jpFrom(JPFrom, JPFrom == 2 ? 4 : JPFrom);
    QScopedValueRollback<bool> showForm(GetShowForm, true);
    QScopedValueRollback<bool> afterWeb(AfterWeb, false);
    StartGetWeb(19, true, true);
  }
  // Stands outside the block on purpose: by now GetShowForm has its old value again, not the true
  // forced for the read.
  JobsLink().CheckGetShowForm(GetShowForm);
}

void TKBCheckF::closeEvent(QCloseEvent* e) {
  if (!btnCancel->isHidden()) {
    // A search still runs: it stops first.
    Cancelled = true;
    // The ignored close is not repeated by itself; once the search has stopped, the window has to
    // be closed again.
    e->ignore();
    return;
  }
  hide();
  // An enabled btnGetWeb means that at least one row is ticked. The window is hidden first so that
  // it does not stand in the way, and the tree can still be read because the form is deleted only
  // after the close is accepted.
  if (Reload && btnGetWeb->isEnabled()) RunReload();
  QDialog::closeEvent(e);
}

void ShowKBCheck() {
  auto* form = new TKBCheckF(MainForm());
  // Nobody keeps the pointer, so the form frees itself when it closes. Each call opens a new one.
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Set before show(), because changing window flags hides a widget that is already visible.
  form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Not modal, so the main window stays usable and can show the chart of a stock clicked in the
  // list.
  form->setModal(false);
  form->show();
}
