/*
 * Shows one of six memos in a text box and writes each edit back to where the memo came from.
 * ChartTxtNo picks the memo: 0 to 2 are the window's working copies, which PostStockMemo also
 * stores in the stock master, and 3 to 5 are the free texts in ChartZenTxt. ShowMemo moves text
 * into the box and TxtMChange moves it out; Filling keeps the first from setting off the second.
 * The strip follows the size of its panel through an event filter.
 */
#include "chartwindow/panels/MemoStrip.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>

#include "chartwindow/KBChart.h"
#include "components/text/CsvFields.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "download/WebDm.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/KelvoLib.h"

namespace {

const char* const MemoStripFields[] = {"Txt", "Txt2", "Txt3"};

}  // namespace

TMemoStripGeometry MemoStripGeometry(int panelClientWidth) {
  TMemoStripGeometry g;
  g.StripWidth = panelClientWidth - MemoStripLeft;
  // A panel 1000 wide leaves a strip of 500, so tabs of 36 and the buttons at 220; one 900 wide
  // leaves 400, so tabs of 26 and the buttons at 160.
  g.TabWidth = g.StripWidth > 430 ? 36 : 26;
  g.ButtonsLeft = 6 * g.TabWidth + 4;
  return g;
}

bool PostStockMemo(const QString& code, int tab, const QString& text) {
  if (tab < 0 || tab > 2 || code.isEmpty()) return false;
  // FindCd_ has to succeed before the edit below, which goes to the dataset's current record.
  if (!LibDmF || !LibDmF->cdsCd_ || !LibDmF->cdsCd_->Active() || !FindCd_(code)) return false;
  TClientDataSet& cds = *LibDmF->cdsCd_;
  TField* f = cds.FindField(QLatin1String(MemoStripFields[tab]));
  // An unchanged text is not posted, so storing the same memo twice costs no second write.
  if (!f || f->AsString() == text) return false;
  cds.Edit();
  f->SetAsString(text);
  cds.Post();
  return true;
}

QString MemoWithProfile(const QString& old, const QString& answer) {
  // An answer with a comma adds at least the two line breaks, so the result equals the old text
  // only when there was nothing to add.
  if (answer.isEmpty() || !answer.contains(QLatin1Char(','))) return old;
  return old + GetCsvField(answer, 0).trimmed() + QStringLiteral("\r\n") + GetCsvField(answer, 1).trimmed() +
         QStringLiteral("\r\n") + GetCsvField(answer, 2).trimmed();
}

TMemoStrip::TMemoStrip(TKBChartF& window, QWidget* panel) : QWidget(panel), Window(window), Panel(panel) {
  setObjectName(QStringLiteral("cstTxt"));
  tabTxt = new QTabBar(this);
  tabTxt->setObjectName(QStringLiteral("tabTxt"));
  tabTxt->setDrawBase(false);
  tabTxt->setExpanding(false);
  for (const char* t : {"銘柄", "２", "３", "全体", "Ｂ", "Ｃ"}) tabTxt->addTab(QString::fromUtf8(t));
  TxtM = new QPlainTextEdit(this);
  TxtM->setObjectName(QStringLiteral("TxtM"));
  TxtM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtM->setToolTip(QStringLiteral("銘柄用のメモ。　[Ctrl]＋[F]でメモ検索による銘柄移動"));
  TxtM->installEventFilter(this);
  cstTxtBtn = new QWidget(this);
  cstTxtBtn->setObjectName(QStringLiteral("cstTxtBtn"));
  auto makeButton = [this](QToolButton*& b, const char* name, const char* text, const char* hint) {
    b = new QToolButton(cstTxtBtn);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoRaise(true);
    b->setFixedSize(28, 16);
  };
  makeButton(btnTxtClear, "btnTxtClear", "消", "クリア");
  makeButton(btnTxt1, "btnTxt1", "企", "ヤフー企業情報の「特色・連結事業」を銘柄メモへコピーします");
  makeButton(btnSrcTxt, "btnSrcTxt", "検", "メモ検索");
  btnTxt1->move(30, 0);
  btnSrcTxt->move(60, 0);
  cstTxtBtn->setFixedSize(90, 16);
  // tabBarClicked comes from the mouse alone, so the setCurrentIndex in ShowMemo does not lead
  // back here. It reports -1 for a click beside the tabs, which tabTxtChange takes as no change of
  // tab.
  connect(tabTxt, &QTabBar::tabBarClicked, this, [this](int tab) { tabTxtChange(tab); });
  connect(TxtM, &QPlainTextEdit::textChanged, this, [this] { TxtMChange(); });
  connect(btnTxtClear, &QToolButton::clicked, this, [this] { btnTxtClearClick(); });
  connect(btnTxt1, &QToolButton::clicked, this, [this] { btnTxt1Click(); });
  connect(btnSrcTxt, &QToolButton::clicked, this, [this] { Window.ToggleSrcTxt(); });
  Panel->installEventFilter(this);
  pnlDataResize();
}

void TMemoStrip::ShowMemo() {
  if (ChartTxtNo < 0 || ChartTxtNo > 5) ChartTxtNo = 0;
  if (tabTxt->currentIndex() != ChartTxtNo) tabTxt->setCurrentIndex(ChartTxtNo);
  // The order is that of the tabs; the free memos start at index 1, so tab 3 shows ChartZenTxt[1].
  const QString* sources[] = {&Window.MemoTxt1, &Window.MemoTxt2, &Window.MemoTxt3,
                              &ChartZenTxt[1],  &ChartZenTxt[2],  &ChartZenTxt[3]};
  Filling = true;
  // setPlainText resets the cursor and the undo history and emits textChanged. It is therefore
  // left out when the text is the same, and Filling is set around it so that loading a memo is not
  // taken for an edit.
  if (TxtM->toPlainText() != *sources[ChartTxtNo]) TxtM->setPlainText(*sources[ChartTxtNo]);
  Filling = false;
}

void TMemoStrip::tabTxtChange(int tab) {
  if (tab >= 0) ChartTxtNo = tab;
  ShowMemo();
}

void TMemoStrip::TxtMChange() {
  if (Filling) return;
  const int tab = ChartTxtNo;
  const QString text = TxtM->toPlainText();
  QString* memos[] = {&Window.MemoTxt1, &Window.MemoTxt2, &Window.MemoTxt3};
  if (tab >= 0 && tab <= 2) {
    *memos[tab] = text;
    PostStockMemo(Window.Code, tab, text);
  } else if (tab >= 3 && tab <= 5) {
    ChartZenTxt[size_t(tab - 2)] = text;
  }
}

void TMemoStrip::btnTxtClearClick() {
  TxtM->clear();
  TxtMChange();
}

void TMemoStrip::btnTxt1Click() {
  // Only the three stock memos can take the profile, and only with a stock chosen.
  if (Window.Code.isEmpty() || ChartTxtNo < 0 || ChartTxtNo > 2 || !WebDmF) return;
  TWaitCursor wait;
  SetSitesOk(true);
  const QString answer = WebDmF->GetProfile(Window.Code, QString::fromUtf8(MemoProfileItems));
  const QString text = MemoWithProfile(TxtM->toPlainText(), answer);
  if (text == TxtM->toPlainText()) return;
  TxtM->setPlainText(text);
  // The text is handed on here as well as by textChanged; PostStockMemo skips the post when the
  // field already holds it.
  TxtMChange();
}

void TMemoStrip::pnlDataResize() {
  const TMemoStripGeometry g = MemoStripGeometry(Panel->width());
  setGeometry(MemoStripLeft, 0, std::max(g.StripWidth, 0), Panel->height());
  // A panel of 500 or less leaves no room, and the strip is hidden.
  setVisible(g.StripWidth > 0);
  tabTxt->setStyleSheet(
      QStringLiteral("QTabBar::tab { width: %1px; height: 16px; padding: 0px; }").arg(g.TabWidth - 2));
  tabTxt->setGeometry(0, 0, 6 * g.TabWidth, 16);
  cstTxtBtn->move(g.ButtonsLeft, 0);
  TxtM->setGeometry(0, 16, std::max(g.StripWidth, 0), Panel->height() - 16);
}

bool TMemoStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel && event->type() == QEvent::Resize) {
    pnlDataResize();
  } else if (watched == TxtM) {
    if (event->type() == QEvent::FocusIn) {
      QPalette p = TxtM->palette();
      p.setColor(QPalette::Base, Qt::white);
      TxtM->setPalette(p);
    } else if (event->type() == QEvent::FocusOut) {
      QPalette p = TxtM->palette();
      p.setColor(QPalette::Base, Panel->palette().color(QPalette::Window));
      TxtM->setPalette(p);
    } else if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_F && (k->modifiers() & Qt::ControlModifier)) {
        Window.ToggleSrcTxt();
        // The key is consumed here, so the memo box does not see it; the focus events above go on
        // to the box after the colour change.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
