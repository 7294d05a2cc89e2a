/*
 * Runs the one diary window, which shows a bar's prices, trades and editable text for the chart it
 * is attached to. ShowChartTxt makes or reuses the window, attaches the chart and fills in the
 * bar; the buttons move the chart's cursor and let the window follow it. The attached chart, Bar_
 * and the memo's two modified flags are the shared state: SaveTxt has to run before the chart or
 * Bar_ changes, or typed text is lost or goes to another bar. Moving_ marks the time in which
 * cursor moves may refill the window.
 */
#include "chartwindow/BarDiaryF.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <utility>

#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "chartpaint/ChartPainting.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/BarDiary.h"
#include "chartwindow/ToolWindowPlace.h"
#include "controls/edits/KvMemo.h"
#include "widgetbase/FormColors.h"

namespace {

// A QPointer empties itself when the window is deleted, so the next ShowChartTxt makes a new one.
QPointer<TChartTxtF>& DiaryForm() {
  static QPointer<TChartTxtF> form;
  return form;
}

QLabel* DiaryLabel(QWidget* parent, const QString& text, int width, Qt::Alignment align = Qt::AlignRight) {
  auto* l = new QLabel(text, parent);
  l->setMinimumWidth(width);
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

// A copy of the label's own palette is changed, so its other colours stay.
void DiaryColour(QLabel* l, TColor c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, ColorToQColor(c));
  l->setPalette(p);
}

// With NoArrow the text is the button's face; otherwise the arrow is, and the text goes unused.
QToolButton* DiaryButton(QWidget* parent, const QString& name, Qt::ArrowType arrow, const QString& text,
                         const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  if (arrow != Qt::NoArrow)
    b->setArrowType(arrow);
  else
    b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

TChartTxtF::TChartTxtF() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("ChartTxtF"));
  // The window has no parent to delete it, so it frees itself on closing.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(2);
  auto* top = new QHBoxLayout;
  DtL = DiaryLabel(this, QString(), 120, Qt::AlignLeft);
  QFont bold = DtL->font();
  bold.setBold(true);
  DtL->setFont(bold);
  DiaryColour(DtL, clNavy);
  top->addWidget(DtL);
  for (QLabel** l : {&StL, &HiL, &LoL, &EdL}) {
    *l = DiaryLabel(this, QString(), 52);
    top->addWidget(*l);
  }
  top->addStretch();
  v->addLayout(top);
  auto* trades = new QHBoxLayout;
  KaiL = DiaryLabel(this, QStringLiteral("買付"), 44, Qt::AlignLeft);
  KaiSuL = DiaryLabel(this, QStringLiteral("__,___"), 48);
  KaiTaL = DiaryLabel(this, QStringLiteral("__,___"), 52);
  UriL = DiaryLabel(this, QStringLiteral("売却"), 44, Qt::AlignLeft);
  UriSuL = DiaryLabel(this, QStringLiteral("__,___"), 48);
  UriTaL = DiaryLabel(this, QStringLiteral("__,___"), 52);
  for (QWidget* w : std::initializer_list<QWidget*>{KaiL, KaiSuL, new QLabel(QStringLiteral("x"), this), KaiTaL})
    trades->addWidget(w);
  trades->addSpacing(16);
  for (QWidget* w : std::initializer_list<QWidget*>{UriL, UriSuL, new QLabel(QStringLiteral("x"), this), UriTaL})
    trades->addWidget(w);
  trades->addStretch();
  v->addLayout(trades);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("前後移動"), this));
  btnPrior = DiaryButton(this, QStringLiteral("btnPrior"), Qt::LeftArrow, {}, QStringLiteral("１つ前へ移動"));
  btnNext = DiaryButton(this, QStringLiteral("btnNext"), Qt::RightArrow, {}, QStringLiteral("１つ後ろへ移動"));
  btnLast =
      DiaryButton(this, QStringLiteral("btnLast"), Qt::NoArrow, QStringLiteral("▶|"), QStringLiteral("最終へ移動"));
  for (QToolButton* b : {btnPrior, btnNext, btnLast}) bar->addWidget(b);
  bar->addSpacing(10);
  bar->addWidget(new QLabel(QStringLiteral("検索文字列"), this));
  SrcTxtE = new QLineEdit(this);
  SrcTxtE->setObjectName(QStringLiteral("SrcTxtE"));
  SrcTxtE->setToolTip(QStringLiteral("検索文字(一部でＯｋ)を入力して[Enter]"));
  bar->addWidget(SrcTxtE, 1);
  btnSrcPrior = DiaryButton(this, QStringLiteral("btnSrcPrior"), Qt::UpArrow, {}, QStringLiteral("上(過去)を検索"));
  btnSrcNext = DiaryButton(this, QStringLiteral("btnSrcNext"), Qt::DownArrow, {}, QStringLiteral("下(未来)を検索"));
  bar->addWidget(btnSrcPrior);
  bar->addWidget(btnSrcNext);
  v->addLayout(bar);
  TxtM = new TKvMemo(this);
  TxtM->setObjectName(QStringLiteral("TxtM"));
  TxtM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtM->OnExit = [this](QObject*) { SaveTxt(); };
  v->addWidget(TxtM, 1);
  connect(btnPrior, &QToolButton::clicked, this, [this] { PriorClick(); });
  connect(btnNext, &QToolButton::clicked, this, [this] { NextClick(); });
  connect(btnLast, &QToolButton::clicked, this, [this] { LastClick(); });
  connect(btnSrcPrior, &QToolButton::clicked, this, [this] { SrcPriorClick(); });
  connect(btnSrcNext, &QToolButton::clicked, this, [this] { SrcNextClick(); });
  connect(SrcTxtE, &QLineEdit::returnPressed, this, [this] { Find(SrcForward_); });
  resize(480, 300);
}

TChartTxtF::~TChartTxtF() {
  if (DiaryForm() == this) DiaryForm() = nullptr;
}

// Chart_ counts only while ChartWidget_ is set, so the other methods read the chart through here
// and test for null.
TChartA* TChartTxtF::Chart() const { return ChartWidget_ ? Chart_ : nullptr; }

void TChartTxtF::SetChart(TChartA* AChart) {
  if (AChart == Chart()) return;
  // The text still belongs to the old chart and to Bar_, so it is stored before both change. A
  // view that is no TChartAWidget leaves Chart() null afterwards.
  if (Chart()) SaveTxt();
  Chart_ = AChart;
  ChartWidget_ = AChart ? dynamic_cast<TChartAWidget*>(AChart->View()) : nullptr;
  Bar_ = -1;
}

bool TChartTxtF::Pending() const {
  // The memo's own flag is set only when the focus leaves it; text typed
  // while the focus is still in it marks the document alone.
  return TxtM->Modified() || TxtM->document()->isModified();
}

// Stores for Bar_, the bar last filled in. Without a chart or a pending change it does nothing, so
// it can be called at each leave, step and close without a test.
void TChartTxtF::SaveTxt() {
  TChartA* c = Chart();
  if (!c || !Pending()) return;
  QString error;
  const bool saved = c->SaveTxt(Bar_, TxtM->Value(), true, &error);
  if (!error.isEmpty()) {
    // Kept modified: the next store tries again.
    if (c->View()) c->View()->WarnMessage(error);
    return;
  }
  // Both flags are cleared, since Pending goes by either one.
  TxtM->SetModified(false);
  TxtM->document()->setModified(false);
  // The chart's own diary rows show the stored text.
  if (saved && c->GetTxtCount() > 0) c->FillTxtBase(false);
  // And so does the indicator panel's memo strip.
  if (saved) IndexPanelTools().IndexPanelDiaryTextSaved(*c, Bar_);
}

// Replaces the memo's text without storing it, so callers run SaveTxt first.
void TChartTxtF::Fill(int ABar) {
  TChartA* c = Chart();
  if (!c) return;
  const TBarDiaryView v = MakeBarDiaryView(*c, ABar);
  setWindowTitle(v.Caption);
  if (v.InRange) {
    DtL->setText(v.Date);
    StL->setText(v.St);
    HiL->setText(v.Hi);
    LoL->setText(v.Lo);
    EdL->setText(v.Ed);
    KaiL->setText(v.KaiL);
    DiaryColour(KaiL, v.KaiColor);
    KaiSuL->setText(v.KaiSu);
    KaiTaL->setText(v.KaiTa);
    UriL->setText(v.UriL);
    DiaryColour(UriL, v.UriColor);
    UriSuL->setText(v.UriSu);
    UriTaL->setText(v.UriTa);
  }
  TxtM->SetValue(v.Text);
  // Text put in by the program is no edit: left marked, it would be stored again at the next
  // leave.
  TxtM->SetModified(false);
  TxtM->document()->setModified(false);
  Bar_ = ABar;
}

void TChartTxtF::TakeFocus() {
  const QRect g = frameGeometry();
  QCursor::setPos(g.left() + g.width() / 2, g.top() + 12);
  activateWindow();
  raise();
  TxtM->setFocus();
}

void TChartTxtF::Follow() {
  TChartA* c = Chart();
  if (!c) return;
  // repaint paints a visible chart at once, not at the next event, so the paint is over when the
  // cursor is compared below. Chart() is asked again there because the paint runs other code.
  if (auto* w = qobject_cast<QWidget*>(ChartWidget_.data())) w->repaint();
  // A chart that did not paint (hidden, or no paint pending) is followed here.
  if (Chart() == c && c->CursorIdx != Bar_) ShowChartTxt(*c, c->CursorIdx);
}

// Kind 2 goes to bar FCdsHigh if that lies in the data; the other kinds step from Bar_, with 1
// giving the opposite direction to the rest.
void TChartTxtF::Step(int AKind) {
  TChartA* c = Chart();
  if (!c) return;
  // Stored for the bar shown before the cursor leaves it.
  SaveTxt();
  Moving_ = true;
  try {
    if (AKind == 2) {
      if (c->InDataRange(c->FCdsHigh)) c->SetCursorIdx(c->FCdsHigh);
    } else if (auto* w = dynamic_cast<TChartAWidget*>(ChartWidget_.data())) {
      w->Painting().StepCursor(AKind == 1, Bar_);
    }
    Follow();
  } catch (...) {
    // Reset on an exception too: left set, ChartTxtCursorFollow would go on refilling the window
    // at later cursor moves.
    Moving_ = false;
    throw;
  }
  Moving_ = false;
}

void TChartTxtF::Find(bool AForward) {
  TChartA* c = Chart();
  if (!c) return;
  Moving_ = true;
  try {
    // Stored before the search can move the cursor off the bar.
    SaveTxt();
    c->FindTxt(SrcTxtE->text(), AForward);
    Follow();
  } catch (...) {
    Moving_ = false;
    throw;
  }
  Moving_ = false;
  // Enter repeats the last direction.
  SrcForward_ = AForward;
}

void TChartTxtF::changeEvent(QEvent* e) {
  // A switch to another window stores the text as well.
  if (e->type() == QEvent::ActivationChange && !isActiveWindow()) SaveTxt();
  QWidget::changeEvent(e);
}

void TChartTxtF::closeEvent(QCloseEvent* e) {
  // Stored while the memo still exists: an accepted close deletes the window.
  SaveTxt();
  QWidget::closeEvent(e);
}

void TChartTxtF::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

TChartTxtF* ChartTxtForm() { return DiaryForm(); }

void ShowChartTxt(TChartA& AChart, int ABar) {
  QPointer<TChartTxtF>& f = DiaryForm();
  // Where a new window opens: over the indicator panel's current memo;
  // without one shown, beside the chart's diary rows. Either way inside the
  // work area.
  std::optional<std::pair<QPoint, QRect>> place;
  if (f) {
    // SetChart returns early for the same chart, so a mere change of bar needs the text stored
    // here.
    f->SaveTxt();
    f->SetChart(&AChart);
  } else {
    // f refers to the pointer in DiaryForm, so this sets the one window for later calls too.
    f = new TChartTxtF;
    f->SetChart(&AChart);
    const QRect memo = ChartToolsLink().IndexPanelTxtEditRect();
    QPoint at(100, 100);
    if (!memo.isEmpty()) {
      at = memo.topLeft();
    } else if (auto* w = dynamic_cast<TChartAWidget*>(AChart.View())) {
      const int y = w->FTxtBase && w->FTxtBase->isVisible() ? w->FTxtBase->y() : w->height() / 2;
      at = w->mapToGlobal(QPoint(w->width() / 3, y));
    }
    // screenAt gives null for a point on no screen; the primary screen then stands in, and without
    // one the point is used as it is.
    const QScreen* s = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen();
    if (s) {
      place.emplace(at, s->availableGeometry());
      f->move(BarDiaryPosition(at, f->frameGeometry().size(), place->second));
    } else {
      f->move(at);
    }
  }
  if (!f->Chart()) return;
  f->Fill(ABar);
  if (f->isHidden()) f->show();
  // Shown, the window knows its frame: kept inside the work area with it,
  // once more when the window manager has framed it.
  if (place) {
    f->move(BarDiaryPosition(place->first, f->frameGeometry().size(), place->second));
    FitOnScreen(f);
  }
}

// Acts while Moving_ is set, for the attached chart alone and for a bar other than the one shown.
// A cursor moved at other times leaves the window on its bar.
void ChartTxtCursorFollow(TChartA& AChart) {
  TChartTxtF* f = DiaryForm();
  if (f && f->Moving() && f->Chart() == &AChart && AChart.CursorIdx != f->Bar()) ShowChartTxt(AChart, AChart.CursorIdx);
}
