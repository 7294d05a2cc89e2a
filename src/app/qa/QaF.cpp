/*
 * Builds the guide's strip and leads from a question to its answer. A category node or a search
 * text yields table rows, the rows fill the question list, and the list's current item decides
 * which answer fills the step buttons, the notes and the message. FRows, FRowMap and the list run
 * in the same order and are replaced together. Performing steps is left to the runner, which works
 * back on the strip through its accessors and timers. Performed answers enter a history that the
 * back button walks.
 */
#include "app/qa/QaF.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include "controls/bars/ConeTabs.h"
#include "controls/buttons/SpeedButtons.h"
#include "controls/panels/KvLabel.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

// Each tree node carries its category code, which selects questions, and its index in the category
// table, which is what the history stores to find the node again.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kStepLeft = 2;
constexpr int kStepTop = 2;
// One less than the button height of 23, so neighbours share a border line: button 3 covers y 46
// to 68 and button 4 starts at 68.
constexpr int kStepPitch = 22;

const QColor kSkyBlue(0xa6, 0xca, 0xf0);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kBlue(0x00, 0x00, 0xff);

// The question list's items: 17 px high, the question 8 px in and 2 px down.
class TQuestionDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 17};
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    // The active colours are used for a selected row even when the list has no focus, so the
    // chosen question stays readable while the user works on the steps.
    p->fillRect(option.rect, selected ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base));
    p->setPen(selected ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text));
    const QRect text = option.rect.adjusted(8, 2, 0, 0);
    p->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
  }
};

// The guide's small dog that marks the step being performed.
QPixmap DogPicture() {
  // Painted from back to front on a transparent ground: the ears overlap the head, and the eyes
  // and nose come last.
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xb0, 0x70, 0x30));
  p.drawEllipse(QRectF(2, 4, 12, 11));  // head
  p.setBrush(QColor(0x60, 0x38, 0x10));
  p.drawEllipse(QRectF(0, 2, 5, 9));  // ears
  p.drawEllipse(QRectF(11, 2, 5, 9));
  p.setBrush(Qt::black);
  p.drawEllipse(QRectF(5, 8, 2, 2));  // eyes and nose
  p.drawEllipse(QRectF(9, 8, 2, 2));
  p.drawEllipse(QRectF(7, 11, 2.5, 2));
  return pm;
}

TSpeedButton* SpeedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* b = new TSpeedButton(parent);
  b->setObjectName(QLatin1String(name));
  b->SetCaption(caption);
  b->setToolTip(hint);
  return b;
}

void SetTextColour(QWidget* w, const QColor& c) {
  // Changes a copy of the widget's palette and sets it back, so the other colours stay as they
  // were.
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  w->setPalette(pal);
}

}  // namespace

TQaF::TQaF(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("QaF"));
  setWindowTitle(QStringLiteral(" Ｑ＆Ａ...やりたい動作を選んで下さい。実行手順をコーチします"));
  CreateComponents();
  // FormCreate
  trkQAWait->setValue(QAWait);
  ClearSteps();
  SrcE->clear();
  FHistory.Reset();
  btnQABack->setEnabled(false);
  btnSequence->setEnabled(false);
  btnCancel->setEnabled(false);
}

TQaF::~TQaF() {
  // The runner may still reach the strip's parts while it goes.
  OwnedRunner.reset();
  Runner = &NoRunner;
}

// The order matters. The assignment destroys the former runner, and a TQaEngine sets the strip's
// runner to null as it goes, so the new one has to be registered after that, even if it registered
// itself when it was built.
void TQaF::AdoptStepRunner(std::unique_ptr<TQaStepRunner> runner) {
  OwnedRunner = std::move(runner);
  SetStepRunner(OwnedRunner.get());
}

// Creates the parts first and connects their signals last, so that filling the tree and setting
// start values calls no handler while members are still missing.
void TQaF::CreateComponents() {
  setFixedHeight(184);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  PanelBvl1 = new QWidget(this);
  PanelBvl1->setObjectName(QStringLiteral("PanelBvl1"));
  PanelBvl1->setFixedHeight(25);
  PanelBvl1->setAutoFillBackground(true);
  QPalette barPal = PanelBvl1->palette();
  barPal.setColor(QPalette::Window, kSkyBlue);
  PanelBvl1->setPalette(barPal);
  auto* bar = new QHBoxLayout(PanelBvl1);
  bar->setContentsMargins(0, 1, 4, 1);
  bar->setSpacing(4);
  auto* title = new QLabel(QStringLiteral("　　Ｑ＆Ａエージェント"), PanelBvl1);
  title->setObjectName(QStringLiteral("Label1"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setFixedWidth(138);
  auto* qLabel = new QLabel(QStringLiteral("Ｑ．質問を選んで下さい"), PanelBvl1);
  qLabel->setObjectName(QStringLiteral("Label2"));
  SrcE = new QLineEdit(PanelBvl1);
  SrcE->setObjectName(QStringLiteral("SrcE"));
  SrcE->setFixedWidth(97);
  SrcE->setToolTip(QStringLiteral("検索する文字の一部を入力して[Enter]で検索します...例：[指標]＋[Enter]"));
  btnSrcClear = SpeedButton(PanelBvl1, "btnSrcClear", QStringLiteral("×"), QStringLiteral("検索文字のクリア"));
  btnSrcClear->setFixedSize(22, 22);
  btnQABack = SpeedButton(PanelBvl1, "btnQABack", QStringLiteral("戻る"), QStringLiteral("１つ前に使ったＱ＆Ａに戻る"));
  btnQABack->setFixedSize(48, 22);
  auto* aLabel = new QLabel(QStringLiteral("Ａ．解答です"), PanelBvl1);
  aLabel->setObjectName(QStringLiteral("Label3"));
  trkQAWait = new TTrackBarA(PanelBvl1);
  trkQAWait->setObjectName(QStringLiteral("trkQAWait"));
  trkQAWait->setRange(100, 1000);
  // Only a start value. The slider is not connected yet, so it does not overwrite QAWait; the
  // constructor then sets the real one.
  trkQAWait->setValue(500);
  trkQAWait->setFixedWidth(100);
  trkQAWait->setToolTip(QStringLiteral("実行のスピードを調整します。[＜：早く][＞：遅く]"));
  btnSequence = new QPushButton(QStringLiteral("解答を連続実行する"), PanelBvl1);
  btnSequence->setObjectName(QStringLiteral("btnSequence"));
  btnSequence->setToolTip(QStringLiteral("解答のボタンを連続実行します"));
  btnCancel = new QPushButton(QStringLiteral("[Esc]キー：中断"), PanelBvl1);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setToolTip(QStringLiteral("[Esc]キー入力。連続実行を中断します"));
  btnClose = SpeedButton(PanelBvl1, "btnClose", QStringLiteral("閉じる"), QStringLiteral("Ｑ＆Ａを閉じる"));
  btnClose->setFixedSize(56, 22);
  for (QPushButton* b : {btnSequence, btnCancel}) b->setFixedHeight(22);
  bar->addWidget(title);
  bar->addWidget(qLabel);
  bar->addWidget(SrcE);
  bar->addWidget(btnSrcClear);
  bar->addWidget(btnQABack);
  bar->addSpacing(12);
  bar->addWidget(aLabel);
  bar->addStretch(1);
  bar->addWidget(trkQAWait);
  bar->addWidget(btnSequence);
  bar->addWidget(btnCancel);
  bar->addWidget(btnClose);
  layout->addWidget(PanelBvl1);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  QTree = new QTreeWidget(this);
  QTree->setObjectName(QStringLiteral("QTree"));
  QTree->setFixedWidth(138);
  QTree->setHeaderHidden(true);
  QTree->setIndentation(12);
  QTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  QTree->setSelectionMode(QAbstractItemView::SingleSelection);
  std::vector<QTreeWidgetItem*> nodes;
  const auto& cats = QaCategories();
  for (int i = 0; i < QaCategoryCount; ++i) {
    const TQaCategory& c = cats[static_cast<size_t>(i)];
    // A child takes its parent from the nodes made so far, so in the category table a parent must
    // come before its children.
    auto* item = c.Parent < 0 ? new QTreeWidgetItem(QTree) : new QTreeWidgetItem(nodes[static_cast<size_t>(c.Parent)]);
    item->setText(0, QString::fromUtf8(c.Caption));
    item->setData(0, kCodeRole, c.Code);
    item->setData(0, kIndexRole, i);
    nodes.push_back(item);
  }
  QTree->expandAll();
  lstQues = new QListWidget(this);
  lstQues->setObjectName(QStringLiteral("lstQues"));
  lstQues->setFixedWidth(282);
  lstQues->setUniformItemSizes(true);
  lstQues->setItemDelegate(new TQuestionDelegate(lstQues));
  lstQues->setToolTip(
      QStringLiteral("質問のカテゴリ内の明細です。質問を選んで下さい。Ｗクリックで解答を[連続実行]します"));
  // The selection stays visible when the focus is elsewhere.
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(QTree), static_cast<QAbstractItemView*>(lstQues)}) {
    QPalette pal = view->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(pal);
  }

  pnlLeft = new QWidget(this);
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  auto* answer = new QHBoxLayout(pnlLeft);
  answer->setContentsMargins(2, 0, 2, 0);
  answer->setSpacing(4);
  auto* steps = new QWidget(pnlLeft);
  steps->setObjectName(QStringLiteral("pnlSteps"));
  steps->setFixedWidth(kStepLeft + 305 + 2);
  // Seven steps, each a button and a label for the same place; ShowAnswer shows one or the other.
  // Tags count from 1 while the arrays count from 0.
  for (int i = 0; i < 7; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    TSpeedButton* b = SpeedButton(steps, ("btnAns" + n).constData(), QStringLiteral("マウスで実行する"), QString());
    b->setProperty("Tag", i + 1);
    b->setGeometry(kStepLeft, kStepTop + i * kStepPitch, 305, 23);
    // The tag is captured by value, as the loop variable is gone when the click comes.
    b->OnClick = [this, tag = i + 1](TSpeedButton&) { btnAnsClick(tag); };
    btnAns[static_cast<size_t>(i)] = b;
    auto* l = new QLabel(steps);
    l->setObjectName(QString::fromLatin1("Lbl" + n));
    SetTextColour(l, kNavy);
    Lbl[static_cast<size_t>(i)] = l;
  }
  btnAns[0]->setToolTip(QStringLiteral("クリックで実行します"));
  imgWuvi = new QLabel(steps);
  imgWuvi->setObjectName(QStringLiteral("imgWuvi"));
  imgWuvi->setPixmap(DogPicture());
  imgWuvi->setFixedSize(16, 16);
  imgWuvi->hide();
  MsgL = new TKvLabelA(pnlLeft);
  MsgL->setObjectName(QStringLiteral("MsgL"));
  MsgL->SetBorderStyle(sbsShape);
  if (TLabelShape* shape = MsgL->Shape()) {
    shape->SetShape(stRoundRect);
    shape->SetPenColor(kBlue);
  }
  MsgL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  MsgL->setContentsMargins(6, 4, 6, 2);  // inside the curved frame
  MsgL->setMinimumHeight(158);
  SetTextColour(MsgL, kBlue);
  answer->addWidget(steps);
  answer->addWidget(MsgL, 1);
  body->addWidget(QTree);
  body->addWidget(lstQues);
  body->addWidget(pnlLeft, 1);
  layout->addLayout(body, 1);

  // The timers are only made here, not started; the runner connects to them and starts them.
  // TQaEngine counts on the 300 ms when it limits its wait for a window.
  for (QTimer** t : {&timCommand1, &timCommand2, &timAfter}) {
    *t = new QTimer(this);
    (*t)->setInterval(300);
  }
  timCommand1->setObjectName(QStringLiteral("timCommand1"));
  timCommand2->setObjectName(QStringLiteral("timCommand2"));
  timAfter->setObjectName(QStringLiteral("timAfter"));

  connect(QTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { QTreeChange(node); });
  // Both signals are needed: currentRowChanged follows the arrow keys, and itemClicked shows the
  // answer afresh when the row clicked is already the current one.
  connect(lstQues, &QListWidget::itemClicked, this, [this] { lstQuesClick(); });
  connect(lstQues, &QListWidget::currentRowChanged, this, [this] { lstQuesClick(); });
  connect(lstQues, &QListWidget::itemDoubleClicked, this, [this] { lstQuesDblClick(); });
  lstQues->installEventFilter(this);
  connect(SrcE, &QLineEdit::returnPressed, this, [this] { SrcEKeyPress(); });
  btnSrcClear->OnClick = [this](TSpeedButton&) { btnSrcClearClick(); };
  btnQABack->OnClick = [this](TSpeedButton&) { btnQABackClick(); };
  btnClose->OnClick = [this](TSpeedButton&) { btnCloseClick(); };
  connect(btnSequence, &QPushButton::clicked, this, [this] { btnSequenceClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  // Takes effect at once, even during a run, since the engine reads QAWait anew at each pause.
  connect(trkQAWait, &QSlider::valueChanged, this, [](int v) { QAWait = v; });
  // Esc is the cancel button's key while the strip has the focus.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(esc, &QShortcut::activated, this, [this] {
    if (btnCancel->isEnabled()) btnCancel->click();
  });
}

bool TQaF::eventFilter(QObject* watched, QEvent* event) {
  // Enter on the list starts the sequence run and goes no further.
  if (watched == lstQues && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      lstQuesDblClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ listing

void TQaF::ListQuestions(int code) {
  FRows = ListRows(code, SrcE->text());
  FRowMap.clear();
  // Clearing, adding and selecting would each be able to signal a row change and show answers from
  // a half-filled list; the call at the end shows the answer once.
  const QSignalBlocker block(lstQues);
  lstQues->clear();
  for (int row : FRows) {
    FRowMap << QString::number(row);
    lstQues->addItem(QaQuestion(row));
  }
  lstQues->setCurrentRow(FRows.empty() ? -1 : 0);
  lstQuesClick();
}

// Takes the first node with the code. If that node was not current yet, the change also lists its
// questions through QTreeChange. An unknown code changes nothing.
void TQaF::SelectCategory(int code) {
  for (QTreeWidgetItemIterator it(QTree); *it; ++it) {
    if ((*it)->data(0, kCodeRole).toInt() != code) continue;
    QTree->setCurrentItem(*it);
    QTree->scrollToItem(*it);
    QTree->setFocus();
    return;
  }
}

// A tree can have a current node that is not selected; that counts as no choice and gives -1.
int TQaF::SelectedNodeIndex() const {
  const QTreeWidgetItem* node = QTree->currentItem();
  return node && node->isSelected() ? node->data(0, kIndexRole).toInt() : -1;
}

int TQaF::SelectedCode() const {
  const QTreeWidgetItem* node = QTree->currentItem();
  return node && node->isSelected() ? node->data(0, kCodeRole).toInt() : -1;
}

void TQaF::QTreeChange(QTreeWidgetItem* node) {
  if (!node) return;
  const int code = node->data(0, kCodeRole).toInt();
  // Group nodes have no positive code; choosing one leaves the present list standing.
  if (code > 0) ListQuestions(code);
}

// The leading colons call the free function; without them the member of the same name would hide
// it.
int TQaF::RowOfItem(int index) const { return ::RowOfItem(FRowMap, index); }

// Looks only among the questions now listed. If the answer is not there, both the selection and
// the shown answer stay as they are.
void TQaF::SelectItemOfQA(int qaNo) {
  const int item = ItemOfQA(FRows, qaNo);
  if (item < 0) return;
  {
    // Blocked, so that the answer is shown once by the call below, which also works when the row
    // was already current.
    const QSignalBlocker block(lstQues);
    lstQues->setCurrentRow(item);
  }
  lstQuesClick();
}

void TQaF::JumpToQA(int qaNo) {
  const std::optional<TQaJump> jump = JumpChoice(qaNo);
  if (!jump) return;
  if (jump->Code > 0) {
    SelectCategory(jump->Code);
    // Called even though SelectCategory may have listed the questions: when the category was
    // already current, the tree signals no change.
    ListQuestions(jump->Code);
  }
  SelectItemOfQA(qaNo);
}

void TQaF::SrcEKeyPress() {
  // With a search text the category does not count; an empty box lists
  // nothing.
  ListQuestions(0);
}

void TQaF::btnSrcClearClick() {
  SrcE->clear();
  // Before the user picks a category the whole table is listed.
  const int code = SelectedCode();
  // ListQuestions reads the search box, so the box has to be empty before this call.
  ListQuestions(code > 0 ? code : QaAllCode);
}

// ------------------------------------------------------------------ answer

TSpeedButton* TQaF::AnsButton(int tag) const {
  // Out-of-range tags give null, and callers rely on it: a character that is not a digit arrives
  // here as -1.
  return tag >= 1 && tag <= 7 ? btnAns[static_cast<size_t>(tag - 1)] : nullptr;
}

QLabel* TQaF::StepLabel(int tag) const { return tag >= 1 && tag <= 7 ? Lbl[static_cast<size_t>(tag - 1)] : nullptr; }

void TQaF::ClearSteps() {
  for (int i = 0; i < 7; ++i) {
    TSpeedButton* b = btnAns[static_cast<size_t>(i)];
    QLabel* l = Lbl[static_cast<size_t>(i)];
    b->SetCaption(QString());
    b->SetFlat(false);
    b->hide();
    // The label takes the button's place but sits 6 px lower, so its text lines up with the
    // button's caption: for button 3 at y 46 the label is at 52.
    l->setGeometry(b->x(), b->y() + 6, b->width(), b->height());
    l->clear();
  }
}

// Goes from list item to table row; an empty list passes -1, which shows no answer.
void TQaF::lstQuesClick() { ShowAnswer(lstQues->count() > 0 ? RowOfItem(lstQues->currentRow()) : -1); }

// Starts from cleared steps, so nothing of the former answer remains when the new one has fewer
// steps. It also resets the run state: sequence, follow-up and position are taken anew, and cancel
// is disabled. AfterError uses this path to bring the strip back to its start.
void TQaF::ShowAnswer(int row) {
  ClearSteps();
  MsgL->clear();
  const TQaAnswer a = AnswerOf(row);
  FQANo = a.QANo;
  // A negative number means no answer; the loop is then skipped and the steps stay cleared.
  for (int i = 0; i < 7 && a.QANo >= 0; ++i) {
    const TQaStep& s = a.Steps[static_cast<size_t>(i)];
    TSpeedButton* b = btnAns[static_cast<size_t>(i)];
    QLabel* l = Lbl[static_cast<size_t>(i)];
    // A note is plain text in the label and cannot be clicked; its button stays hidden from
    // ClearSteps.
    if (s.Note) {
      l->setText(s.Caption);
      l->show();
    } else {
      l->hide();
      b->SetCaption(s.Caption);
      b->setVisible(s.Visible);
    }
  }
  MsgL->setText(a.Msg);
  MsgL->lower();
  // The label's frame is a widget of its own and stays under the text.
  if (TLabelShape* shape = MsgL->Shape()) shape->stackUnder(MsgL);
  for (TSpeedButton* b : btnAns) b->raise();
  imgWuvi->hide();
  FSeq = a.Seq;
  FAfter = a.After;
  // Back to 0, as only the end of a sequence run starts the follow-up at 1.
  FAfterPos = 0;
  timAfter->stop();  // another answer ends the follow-up blinking
  btnSequence->setEnabled(!FSeq.isEmpty());
  btnCancel->setEnabled(false);
  UpdateBackButton();
}

// ------------------------------------------------------------------ steps

void TQaF::btnAnsClick(int tag) {
  if (!AnsButton(tag) || FQANo < 0) return;
  Runner->PerformStep(*this, tag);
  // A performed answer is one the user can come back to.
  PushHistory();
}

void TQaF::lstQuesDblClick() { btnSequenceClick(); }

// Reached by the button, a double click and Enter in the list. The last two work even while the
// button is disabled, hence the test for an empty sequence.
void TQaF::btnSequenceClick() {
  if (FSeq.isEmpty()) return;
  Runner->RunSequence(*this);
}

// Also called by the engine for Esc in the main window. It only asks for a stop; the running step
// ends at its next check.
void TQaF::btnCancelClick() { Runner->Cancel(*this); }

// An owner that sets OnCloseRequest decides how to close. Otherwise the strip hides, which the
// engine notices and takes as the end of its demonstration.
void TQaF::btnCloseClick() {
  if (OnCloseRequest)
    OnCloseRequest();
  else
    hide();
}

// ------------------------------------------------------------------ history

void TQaF::UpdateBackButton() { btnQABack->setEnabled(CanGoBack()); }

// Stores the tree node together with the answer, so that going back can restore the category as
// well. The node is -1 when the question was found without one.
void TQaF::PushHistory() {
  FHistory.Push(SelectedNodeIndex(), FQANo);
  UpdateBackButton();
}

bool TQaF::CanGoBack() const { return FHistory.CanGoBack(FQANo); }

// Restores the category first and then the question, because SelectItemOfQA searches only the rows
// listed. If no node fits the stored index, the question is looked for in the present list.
void TQaF::GoBack() {
  if (const std::optional<TQaHistory::TEntry> e = FHistory.GoBack(FQANo)) {
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(QTree); *it; ++it)
      if ((*it)->data(0, kIndexRole).toInt() == e->Node) node = *it;
    if (node) {
      {
        // Keeps QTreeChange from listing the questions as well; they are listed once below, even
        // when the node was already current.
        const QSignalBlocker block(QTree);
        QTree->setCurrentItem(node);
      }
      // A group node lists nothing and leaves the list as it is.
      const int code = node->data(0, kCodeRole).toInt();
      if (code > 0) ListQuestions(code);
    }
    SelectItemOfQA(e->QANo);
  }
  UpdateBackButton();
}

void UpdateIniModeCombos() { MainWindowLink().FillIniModeCombos(); }
