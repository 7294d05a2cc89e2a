/*
 * Builds two small search dialogs from one shared layout routine and turns their button clicks
 * into searches. The stock search walks the shared master cursor and, on a hit, stores the memo
 * tab and then selects the stock. The chart search hands its text to the chart it points to. That
 * pointer is not owned, so ForgetChart has to be called before the chart goes away; afterwards a
 * search simply answers false.
 */
#include "chartwindow/MemoSearchF.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "chart/ChartA.h"
#include "chartwindow/MemoSearch.h"
#include "chartwindow/ToolWindowPlace.h"
#include "components/Dialogs.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

const QString MemoSrcHint = QStringLiteral("検索文字を入力する。　この文字が一部分でも含まれていれば検索成功");

// The window's controls: a label over the edit, three buttons beneath.
void MemoSrcBuild(QDialog& f, const QString& label, QLineEdit*& edit, QPushButton*& prior, QPushButton*& next,
                  QPushButton*& cancel, const QString& priorText, const QString& nextText) {
  f.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  f.setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(&f);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(3);
  grid->addWidget(new QLabel(label, &f), 0, 0);
  edit = new QLineEdit(&f);
  edit->setObjectName(QStringLiteral("TxtE"));
  edit->setToolTip(MemoSrcHint);
  grid->addWidget(edit, 0, 1, 1, 2);
  prior = new QPushButton(priorText, &f);
  prior->setObjectName(QStringLiteral("btnSrcPrior"));
  next = new QPushButton(nextText, &f);
  next->setObjectName(QStringLiteral("btnSrcNext"));
  cancel = new QPushButton(QStringLiteral("閉じる"), &f);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  cancel->setToolTip(QStringLiteral("検索画面を閉じる"));
  // Push buttons in a dialog are auto-default from the start and would take Enter when focused;
  // with that off, Enter goes to the button the constructor marks as default.
  for (QPushButton* b : {prior, next, cancel}) b->setAutoDefault(false);
  grid->addWidget(prior, 1, 0);
  grid->addWidget(next, 1, 1);
  grid->addWidget(cancel, 1, 2);
  QObject::connect(cancel, &QPushButton::clicked, &f, &QDialog::close);
}

}  // namespace

// deleteLater waits for the event loop, so the dialog outlives the handler that is still running,
// and a second request for the same object does no harm.
void TMemoSrcDialog::reject() {
  QDialog::reject();
  deleteLater();
}

TSrcTxtF::TSrcTxtF(QWidget* owner, std::function<QString()> ACode) : TMemoSrcDialog(owner), Code(std::move(ACode)) {
  setObjectName(QStringLiteral("SrcTxtF"));
  setWindowTitle(QStringLiteral("　銘柄メモ検索"));
  MemoSrcBuild(*this, QStringLiteral("検索する文字列"), TxtE, btnSrcPrior, btnSrcNext, btnCancel,
               QStringLiteral("前を検索"), QStringLiteral("次を検索"));
  btnSrcPrior->setToolTip(QStringLiteral("前方検索を実行する"));
  btnSrcNext->setToolTip(QStringLiteral("後方の検索を実行する"));
  btnSrcNext->setDefault(true);
  resize(284, 63);
  connect(btnSrcPrior, &QPushButton::clicked, this, [this] { Search(false); });
  connect(btnSrcNext, &QPushButton::clicked, this, [this] { Search(true); });
}

// Blank text or a closed master returns without a sound. A missing Code callback gives an empty
// stock code, for which FindStockMemo reports no hit, so that case beeps.
bool TSrcTxtF::Search(bool AForward) {
  const QString text = TxtE->text().trimmed();
  if (text.isEmpty() || !LibDmF || !LibDmF->cdsCd_->Active()) return false;
  const TStockMemoHit hit = FindStockMemo(*LibDmF->cdsCd_, Code ? Code() : QString(), text, AForward);
  if (!hit.Found) {
    BeepShort(true);
    return false;
  }
  // Set before the selection, so the tab is already in place while SelectCd runs.
  ChartTxtNo = hit.Tab;
  StockChoiceLink().SelectCd(hit.Cd);
  return true;
}

void ShowSrcTxt(QPointer<TSrcTxtF>& ARef, QWidget* AOwner, std::function<QString()> ACode, const QPoint& AScreenPos) {
  // The QPointer turns null when the dialog is destroyed. While it is still open it is reused with
  // its first callback, and the new ACode is ignored.
  if (!ARef) ARef = new TSrcTxtF(AOwner, std::move(ACode));
  TSrcTxtF* f = ARef;
  int left = AScreenPos.x() + 5;
  if (const QScreen* s = QGuiApplication::screenAt(AScreenPos) ? QGuiApplication::screenAt(AScreenPos)
                                                               : QGuiApplication::primaryScreen()) {
    // QRect::right() is the last pixel inside, hence the + 1. With a work area of x 0 to 1919, a
    // 300 wide window and a point at 1800, left is 1805, would end at 2105, and becomes 1620.
    const QRect work = s->availableGeometry();
    if (left + f->frameGeometry().width() > work.right() + 1) left = work.right() + 1 - f->frameGeometry().width();
  }
  f->move(left, AScreenPos.y() + 5);
  f->show();
  FitOnScreen(f);
  f->raise();
}

TChartTxtSrcF::TChartTxtSrcF(TChartA& AChart, QWidget* owner) : TMemoSrcDialog(owner), Chart_(&AChart) {
  setObjectName(QStringLiteral("ChartTxtSrcF"));
  setWindowTitle(QStringLiteral("　メモ検索"));
  MemoSrcBuild(*this, QStringLiteral("検索文字列"), TxtE, btnSrcPrior, btnSrcNext, btnCancel,
               QStringLiteral("上を検索"), QStringLiteral("下を検索"));
  btnSrcPrior->setToolTip(QStringLiteral("前方(過去方向)検索を実行する"));
  btnSrcNext->setToolTip(QStringLiteral("後方(未来方向)検索を実行する"));
  btnSrcPrior->setDefault(true);
  resize(256, 63);
  connect(btnSrcPrior, &QPushButton::clicked, this, [this] { Search(false); });
  connect(btnSrcNext, &QPushButton::clicked, this, [this] { Search(true); });
}

// The text is passed on untrimmed, unlike in the stock search.
bool TChartTxtSrcF::Search(bool AForward) { return Chart_ && Chart_->FindTxt(TxtE->text(), AForward); }

void TChartTxtSrcF::ForgetChart() {
  Chart_ = nullptr;
  close();
}
