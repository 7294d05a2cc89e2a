/*
 * Runs the floating strip that edits the drawings of one chart at a time. The chart's WorkLine is
 * what both sides share: FillControls copies it into the widgets, and ApplyControls copies the
 * widgets back and stores the line when a drawing is selected. FillLineList brings the rows in
 * step with the chart and goes on to Renew, which sets the tab and fills the controls. A depth
 * counter, raised during such fills, stops the widgets' signals from writing back. Handlers get
 * the chart from Served, which gives null once the chart's widget is gone.
 */
#include "chartwindow/drawingtools/TrendLineF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chartwindow/ToolWindowPlace.h"
#include "chartwindow/drawingtools/DrawingTexts.h"
#include "chartwindow/drawingtools/EditAids.h"
#include "chartwindow/drawingtools/PlacementAids.h"
#include "components/Dialogs.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "datastore/market/PriceRules.h"

// ---- the colour and size panel

// Eight size boxes (tags 0..7) over sixteen colour squares (tags 0..15).
class TDrawColorPanel : public QWidget {
 public:
  // Comes to 180 by 80 pixels: a caption line, the size boxes from y 16, and two rows of squares,
  // the second ending at y 72.
  explicit TDrawColorPanel(TTrendLineF* owner) : QWidget(owner), Owner(owner) {
    setObjectName(QStringLiteral("pnlColor"));
    setFixedSize(8 * BoxW + 4, 18 + BoxW + 4 + 2 * Sq + 6);
    setToolTip(QStringLiteral("文字の大きさ、線の太さと線種を選択"));
  }
  static constexpr int BoxW = 22, Sq = 15;

  // Painting and mouse hits both use these rectangles, so what is drawn and what reacts cannot
  // drift apart.
  QRect SizeBox(int tag) const { return {2 + tag * BoxW, 16, BoxW - 2, BoxW - 2}; }
  QRect ColorSquare(int tag) const {
    // Tag 10 is column 2 of row 1: x is 2 + 44 + 3 = 49 and y is 40 + 17 = 57.
    return {2 + (tag % 8) * BoxW + (BoxW - Sq) / 2, 16 + BoxW + 2 + (tag / 8) * (Sq + 2), Sq, Sq};
  }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    for (int t = 0; t < 8; ++t)
      if (SizeBox(t).contains(e->position().toPoint())) return Owner->WidthClick(t);
    for (int t = 0; t < 16; ++t)
      if (ColorSquare(t).contains(e->position().toPoint())) return Owner->ColorClick(t);
  }

 private:
  TTrendLineF* Owner;
};

namespace {

// A drawing's Color is an index into this table, so a changed order would recolour existing
// drawings. The panel also relies on places 10, 11, 14 and 15 being light colours and on 15 being
// white.
const std::array<QColor, 16> DrawColors = {
    QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
    QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128),
    QColor(192, 192, 192), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
    QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255)};

// The red part sits in the lowest byte of a TColor: 0xFF8000 gives red 0, green 128 and blue 255.
QColor StripColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A spin box that tells when its arrows step.
template <class Base>
class TStepSpin : public Base {
 public:
  using Base::Base;
  // The spin boxes send editingFinished on Enter or when the focus leaves, not on an arrow click,
  // so the strip needs this call to apply a step at once.
  std::function<void()> OnStep;
  void stepBy(int steps) override {
    // The base steps first, so the callback reads the new value.
    Base::stepBy(steps);
    if (OnStep) OnStep();
  }
};

// Counts the places after the point up to the first other character: "#,##0.00" gives 2, "0" gives
// 0.
int PriceDecimals(const QString& fmt) {
  const int dot = fmt.indexOf(QLatin1Char('.'));
  if (dot < 0) return 0;
  int n = 0;
  for (int i = dot + 1; i < fmt.size() && (fmt[i] == QLatin1Char('0') || fmt[i] == QLatin1Char('#')); ++i) ++n;
  return n;
}

QPushButton* StripButton(const QString& text, QWidget* parent, const char* name, const QString& hint = {}) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

// Takes the widgets over as children of the row, including labels created without a parent. The
// stretch at the end packs them to the left.
QWidget* StripRow(QWidget* parent, const char* name, std::initializer_list<QWidget*> items) {
  auto* w = new QWidget(parent);
  w->setObjectName(QLatin1String(name));
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  for (QWidget* i : items) {
    i->setParent(w);
    l->addWidget(i);
  }
  l->addStretch();
  return w;
}

}  // namespace

void TDrawColorPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawText(QRect(0, 0, width(), 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("色と大きさ"));
  const TTrLine* w = nullptr;
  TChartA* c = Owner->Served();
  if (c) w = &c->WorkLine;
  // The marked box and square show the defaults kept for the kind in TrStyle, while the samples
  // are drawn in the work line's own colour.
  const int kind = std::clamp(TrStyle, 0, TrLineStyleCount - 1);
  const int tab = Owner->Page();
  const QColor back = c ? StripColor(c->Color) : QColor(Qt::white);
  const QColor own = DrawColors[size_t(std::clamp(w ? w->Color : 0, 0, 15))];
  for (int t = 0; t < 8; ++t) {
    const QRect r = SizeBox(t);
    p.fillRect(r, back);
    // On the memo tab the boxes stand for font sizes, tag 0 to 7 being 8 to 15 points.
    if (tab == 0) {
      QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
      f.setPointSize(t + 8);
      p.setFont(f);
      p.setPen(own);
      p.drawText(r, Qt::AlignCenter, QStringLiteral("あ"));
    } else if (t == 0) {
      // A pen of width 0 still draws a thin line in Qt, so width 0 is shown as a word.
      QFont f = font();
      f.setPointSize(9);
      p.setFont(f);
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignCenter, QStringLiteral("なし"));
    } else {
      // The pen is as wide as the box's tag, 1 to 7 pixels. White is sampled in black.
      p.setPen(QPen(w && w->Color == 15 ? QColor(Qt::black) : own, t));
      p.drawLine(r.left() + 3, r.center().y(), r.right() - 3, r.center().y());
    }
    const bool chosen = TrLineStyles[size_t(kind)].Width == t;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(chosen ? QColor(Qt::blue) : QColor(192, 192, 192), chosen ? 2 : 1));
    if (chosen)
      p.drawEllipse(r.adjusted(0, 0, -1, -1));
    else
      p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  const int color = TrLineStyles[size_t(kind)].Color;
  for (int t = 0; t < 16; ++t) {
    const QRect r = ColorSquare(t);
    p.fillRect(r, DrawColors[size_t(t)]);
    QColor frame = DrawColors[size_t(t)];
    // The chosen square gets a frame that contrasts with its fill: black on the light colours,
    // white on the others.
    if (t == color) frame = (t == 10 || t == 11 || t == 14 || t == 15) ? QColor(Qt::black) : QColor(Qt::white);
    p.setPen(QPen(frame, t == color ? 2 : 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  // The arrow kinds take the white square by default: a red circle marks it.
  if (IsTrLineArrow(tab, Owner->cmbDiv ? Owner->cmbDiv->currentIndex() : 0)) {
    p.setPen(QPen(Qt::red, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ColorSquare(15).adjusted(-1, -1, 0, 0));
  }
}

// Programmatic fills never write back: every handler does nothing while set.
class TTrendLineF::TGuard {
 public:
  // A counter and not a flag, because guards nest: Renew holds one while TabChanged takes its own,
  // and the end of the inner one must not let the handlers run again.
  explicit TGuard(TTrendLineF& f) : F(f) { ++F.GuardDepth; }
  ~TGuard() { --F.GuardDepth; }
  TGuard(const TGuard&) = delete;
  TGuard& operator=(const TGuard&) = delete;

 private:
  TTrendLineF& F;
};

TTrendLineF::TTrendLineF(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TrendLineF"));
  setWindowTitle(QStringLiteral("描画設定"));
  CreateControls();
  Connect();
  // The first layout is made before there is a chart. The guard keeps the combo box and tab
  // changes it causes from reaching the handlers.
  TGuard g(*this);
  TabChanged(false);
}

TTrendLineF::~TTrendLineF() = default;

// Builds the widgets once. Connect runs afterwards, so adding tabs and combo box items here, which
// already changes their current index, starts no handler.
void TTrendLineF::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 0, 1, 1);
  outer->setSpacing(1);
  outer->setSizeConstraint(QLayout::SetMinimumSize);

  cstTop = new QWidget(this);
  cstTop->setObjectName(QStringLiteral("cstTop"));
  cstTop->setFixedHeight(10);
  cstTop->setAutoFillBackground(true);
  {
    QPalette pal = cstTop->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    cstTop->setPalette(pal);
  }
  cstTop->setCursor(Qt::SizeAllCursor);
  // The window has no frame, so this bar takes the place of the title bar, and eventFilter moves
  // the strip when it is dragged.
  cstTop->installEventFilter(this);
  auto* topRow = new QHBoxLayout;
  topRow->setSpacing(0);
  topRow->addWidget(cstTop, 1);
  btnClose = StripButton(QStringLiteral("×"), this, "btnClose");
  btnClose->setFixedSize(16, 10);
  topRow->addWidget(btnClose);
  outer->addLayout(topRow);

  auto* main = new QHBoxLayout;
  main->setSpacing(4);
  outer->addLayout(main);

  // -- the kind tabs and the drawing's values
  auto* left = new QVBoxLayout;
  left->setSpacing(1);
  pgcStyle = new QTabBar(this);
  pgcStyle->setObjectName(QStringLiteral("pgcStyle"));
  pgcStyle->setExpanding(false);
  pgcStyle->setDrawBase(true);
  pgcStyle->setUsesScrollButtons(false);
  // The tab index is the drawing's Style: ApplyControls stores it as such and Renew picks the tab
  // by it, so the order of the tabs is fixed.
  for (int k = 0; k < DrawKindCount; ++k) pgcStyle->addTab(DrawKindCaption(k));
  left->addWidget(pgcStyle);
  auto* page = new QHBoxLayout;
  left->addLayout(page);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(1);
  page->addLayout(grid, 1);

  StDtL = new QLabel(QStringLiteral("開始"), this);
  StDtE = new QDateTimeEdit(this);
  StDtE->setObjectName(QStringLiteral("StDtE"));
  StDtE->setAlignment(Qt::AlignCenter);
  StDtE->setMinimumWidth(110);
  auto* stPrev = StripButton(QStringLiteral("◀"), this, "StDtPrev");
  auto* stNext = StripButton(QStringLiteral("▶"), this, "StDtNext");
  StDtUpDown = StripRow(this, "StDtUpDown", {stPrev, stNext});
  StValL = new QLabel(QStringLiteral("価格"), this);
  StValE = new TStepSpin<QDoubleSpinBox>(this);
  StValE->setObjectName(QStringLiteral("StValE"));
  TildeL = new QLabel(QStringLiteral("～"), this);
  EdDtL = new QLabel(QStringLiteral("終了"), this);
  EdDtE = new QDateTimeEdit(this);
  EdDtE->setObjectName(QStringLiteral("EdDtE"));
  EdDtE->setAlignment(Qt::AlignCenter);
  EdDtE->setMinimumWidth(110);
  // A pentagon's end is a number of bars, not a date. This box shares a grid cell with EdDtE, and
  // TabChanged shows one of the two at most.
  EdWidthE = new QSpinBox(this);
  EdWidthE->setObjectName(QStringLiteral("EdWidthE"));
  EdWidthE->setAlignment(Qt::AlignRight);
  EdWidthE->setRange(2, 1000000);
  // Its steps come from the arrow buttons of EdDtUpDown, which serve the date and the width alike.
  EdWidthE->setButtonSymbols(QAbstractSpinBox::NoButtons);
  auto* edPrev = StripButton(QStringLiteral("◀"), this, "EdDtPrev");
  auto* edNext = StripButton(QStringLiteral("▶"), this, "EdDtNext");
  EdDtUpDown = StripRow(this, "EdDtUpDown", {edPrev, edNext});
  EdValL = new QLabel(QStringLiteral("価格"), this);
  EdValE = new TStepSpin<QDoubleSpinBox>(this);
  EdValE->setObjectName(QStringLiteral("EdValE"));
  for (QPushButton* b : {stPrev, stNext, edPrev, edNext}) b->setFixedWidth(20);
  for (QDoubleSpinBox* e : {StValE, EdValE}) {
    e->setAlignment(Qt::AlignRight);
    e->setRange(0, 99999999);
    e->setMinimumWidth(80);
  }
  // No drawing chosen leaves the dates at day 0 and the prices at 0: they
  // show as blanks, not as 1899/12/30 and 0.0000.
  for (QDateTimeEdit* e : {StDtE, EdDtE}) {
    e->setMinimumDateTime(DateTimeToQDateTime(0));
    e->setSpecialValueText(QStringLiteral(" "));
  }
  for (QDoubleSpinBox* e : {StValE, EdValE}) e->setSpecialValueText(QStringLiteral(" "));

  // Both groups use the same short object names. Connect looks them up inside one group at a time,
  // so a name has to be unique only within its group.
  const auto aids = [this](const char* name, const QString& hintLine, const QString& hintBar) {
    auto* h = StripButton(QStringLiteral("─"), this, "H", hintLine);
    auto* v = StripButton(QStringLiteral("｜"), this, "V", QStringLiteral("開始位置を基準に垂直線"));
    auto* o = StripButton(QStringLiteral("始"), this, "O", hintBar);
    auto* hi = StripButton(QStringLiteral("高値"), this, "Hi", hintBar);
    auto* cl = StripButton(QStringLiteral("終"), this, "C", hintBar);
    auto* lo = StripButton(QStringLiteral("安値"), this, "Lo", hintBar);
    for (QPushButton* b : {h, v, o, cl}) b->setFixedWidth(22);
    for (QPushButton* b : {hi, lo}) b->setFixedWidth(34);
    return StripRow(this, name, {h, v, o, hi, cl, lo});
  };
  cstStart = aids("cstStart", QStringLiteral("開始位置を基準に水平線"), QStringLiteral("始点のローソク足４値に合わせる"));
  cstEnd = aids("cstEnd", QString(), QStringLiteral("終点のローソク足４値に合わせる"));

  grid->addWidget(StDtL, 0, 0);
  grid->addWidget(StDtE, 0, 1);
  grid->addWidget(StDtUpDown, 0, 2);
  grid->addWidget(StValL, 0, 3);
  grid->addWidget(StValE, 0, 4);
  grid->addWidget(cstStart, 0, 5);
  grid->addWidget(TildeL, 1, 0);
  grid->addWidget(EdDtL, 2, 0);
  auto* edBox = new QHBoxLayout;
  edBox->addWidget(EdDtE);
  edBox->addWidget(EdWidthE);
  grid->addLayout(edBox, 2, 1);
  grid->addWidget(EdDtUpDown, 2, 2);
  grid->addWidget(EdValL, 2, 3);
  grid->addWidget(EdValE, 2, 4);
  grid->addWidget(cstEnd, 2, 5);

  // -- the kind's own controls
  cmbStyle_ = new QComboBox(this);
  cmbStyle_->setObjectName(QStringLiteral("cmbStyle_"));
  cmbStyle_->addItems(LineWatchNames());
  cmbDiv = new QComboBox(this);
  cmbDiv->setObjectName(QStringLiteral("cmbDiv"));
  cmbDiv->addItems(DivideKindNames());
  chkLSide = new QCheckBox(QStringLiteral("左延長"), this);
  chkRSide = new QCheckBox(QStringLiteral("右延長"), this);
  chkTrCnt = new QCheckBox(QStringLiteral("足数"), this);
  chkTrVal = new QCheckBox(QStringLiteral("値幅"), this);
  chkTrDk = new QCheckBox(QStringLiteral("出来高"), this);
  rdoStand = new QRadioButton(QStringLiteral("正立"), this);
  rdoUnStand = new QRadioButton(QStringLiteral("倒立"), this);
  rdoStand->setObjectName(QStringLiteral("rdoStand"));
  rdoUnStand->setObjectName(QStringLiteral("rdoUnStand"));
  rdoStand->setChecked(true);
  btnCopy1 = StripButton(QStringLiteral("コピー"), this, "btnCopy1");
  btnAdd4 = StripButton(QStringLiteral("追加"), this, "btnAdd4");
  const QString copyHint = QStringLiteral("選択したペンタゴンをコピー追加します...連続操作中は最終のペンタゴンをコピー追加");
  btnCopyUp = StripButton(QStringLiteral("上"), this, "btnCopyUp", copyHint);
  btnCopyDn = StripButton(QStringLiteral("下"), this, "btnCopyDn", copyHint);
  btnCopyRU = StripButton(QStringLiteral("右上"), this, "btnCopyRU", copyHint);
  btnCopyRD = StripButton(QStringLiteral("右下"), this, "btnCopyRD", copyHint);
  btnCopyLU = StripButton(QStringLiteral("左上"), this, "btnCopyLU", copyHint);
  btnCopyLD = StripButton(QStringLiteral("左下"), this, "btnCopyLD", copyHint);
  btnPentLo = StripButton(QStringLiteral("[安値]"), this, "btnPentLo", QStringLiteral("範囲内の安値に設定"));
  btnPentHi = StripButton(QStringLiteral("[高値]"), this, "btnPentHi", QStringLiteral("範囲内の高値に設定"));
  for (QPushButton* b : {btnAdd4, btnCopyUp, btnCopyDn, btnCopyRU, btnCopyRD, btnCopyLU, btnCopyLD})
    b->setFixedWidth(36);
  for (QPushButton* b : {btnPentLo, btnPentHi}) b->setFixedWidth(46);
  pnlPent = StripRow(this, "pnlPent",
                {rdoStand, rdoUnStand, btnAdd4, btnCopyUp, btnCopyDn, btnCopyRU, btnCopyRD, btnCopyLU, btnCopyLD,
                 btnPentLo, btnPentHi});

  MotoE = new TStepSpin<QDoubleSpinBox>(this);
  MotoE->setObjectName(QStringLiteral("MotoE"));
  MotoE->setRange(0, INT_MAX);
  MotoE->setSpecialValueText(QStringLiteral(" "));
  RituE = new TStepSpin<QDoubleSpinBox>(this);
  RituE->setObjectName(QStringLiteral("RituE"));
  RituE->setRange(-WatchRatioLimit, WatchRatioLimit);
  RituE->setDecimals(1);
  RituE->setSingleStep(0.1);
  pnlCalc = StripRow(this, "pnlCalc", {new QLabel(QStringLiteral("元値")), MotoE, new QLabel(QStringLiteral("上下比率")), RituE});

  DspE = new TStepSpin<QSpinBox>(this);
  DspE->setObjectName(QStringLiteral("DspE"));
  DspE->setRange(-HighLowPosLimit, HighLowPosLimit);
  DspE->setToolTip(
      QStringLiteral("-1：右側１の高値・安値、-2：、右側２の高値・安値、、、0：チャート全範囲、1：左側１、2：左側２、、、"));
  btnAdd56 = StripButton(QStringLiteral("追加"), this, "btnAdd56",
                    QStringLiteral("適切な位置を自動的に判断し追加する。追加後は位置移動が可能"));
  pnlDsp = StripRow(this, "pnlDsp", {new QLabel(QStringLiteral("高・安値位置")), DspE, btnAdd56});

  chkDspTrUpDn = new QCheckBox(QStringLiteral("上位足・下位足で共用表示"), this);
  chkDspTrUpDn->setObjectName(QStringLiteral("chkDspTrUpDn"));
  cmdFunUDBeep = new QComboBox(this);
  cmdFunUDBeep->setObjectName(QStringLiteral("cmdFunUDBeep"));
  cmdFunUDBeep->addItems(CrossingSoundItems());
  cmdFunUDBeep->setToolTip(QStringLiteral("分足の上抜・下抜音"));
  cstUpDn = StripRow(this, "cstUpDn", {chkDspTrUpDn, new QLabel(QStringLiteral("分足の上抜・下抜音")), cmdFunUDBeep});

  // The controls of the different tabs share this row. TabChanged hides those the current tab does
  // not use, and hidden widgets take no room in a layout.
  auto* kindRow = StripRow(this, "kindRow",
                      {cmbStyle_, cmbDiv, chkLSide, chkRSide, chkTrCnt, chkTrVal, chkTrDk, btnCopy1, pnlPent, pnlCalc,
                       pnlDsp, cstUpDn});
  grid->addWidget(kindRow, 3, 0, 1, 6);
  TxtM = new QPlainTextEdit(this);
  TxtM->setObjectName(QStringLiteral("TxtM"));
  TxtM->setFixedHeight(36);
  // Lets eventFilter see Tab and Enter before the editor does.
  TxtM->installEventFilter(this);
  grid->addWidget(TxtM, 4, 0, 1, 6, Qt::AlignLeft);

  lblHelp = new QLabel(this);
  lblHelp->setObjectName(QStringLiteral("lblHelp"));
  lblHelp->setFrameShape(QFrame::Box);
  lblHelp->setStyleSheet(QStringLiteral("QLabel { color: navy; border: 1px solid navy; padding: 2px; }"));
  lblHelp->setFixedWidth(130);
  lblHelp->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  page->addWidget(lblHelp);
  main->addLayout(left, 1);

  // -- colour and size
  auto* colorCol = new QVBoxLayout;
  pnlColor = new TDrawColorPanel(this);
  colorCol->addWidget(pnlColor);
  btnDef = StripButton(QStringLiteral("初期化"), this, "btnDef", QStringLiteral("線種・色などを初期化"));
  colorCol->addWidget(btnDef);
  colorCol->addStretch();
  main->addLayout(colorCol);

  // -- the drawings
  auto* listCol = new QVBoxLayout;
  lstTrLine = new QListWidget(this);
  lstTrLine->setObjectName(QStringLiteral("lstTrLine"));
  lstTrLine->setToolTip(QStringLiteral("左のチェックは表示です...一時的に表示を消したい時、チェックを外して下さい"));
  lstTrLine->setFixedWidth(240);
  listCol->addWidget(lstTrLine, 1);
  btnDspTrAll = StripButton(QStringLiteral("全チェックする"), this, "btnDspTrAll");
  btnDspTrNon = StripButton(QStringLiteral("全チェック外す"), this, "btnDspTrNon");
  btnNewSet = StripButton(QStringLiteral("新規描画用設定"), this, "btnNewSet",
                     QStringLiteral("描画選択を解除し、次の描画用に線の太さ・色などを設定します"));
  listCol->addWidget(StripRow(this, "listButtons", {btnDspTrAll, btnDspTrNon, btnNewSet}));
  main->addLayout(listCol);

  // -- deleting and the settings
  auto* setCol = new QVBoxLayout;
  setCol->setSpacing(1);
  btnDel = StripButton(QStringLiteral(" 削除"), this, "btnDel", QStringLiteral("選択した描画を削除する"));
  cmbDelTrStyle = new QComboBox(this);
  cmbDelTrStyle->setObjectName(QStringLiteral("cmbDelTrStyle"));
  cmbDelTrStyle->addItems(DeleteChoiceItems());
  chkDelTrDlg = new QCheckBox(QStringLiteral("確認"), this);
  chkDelTrDlg->setObjectName(QStringLiteral("chkDelTrDlg"));
  setCol->addWidget(StripRow(this, "delRow", {btnDel, cmbDelTrStyle, chkDelTrDlg}));
  chkDspTrAll = new QCheckBox(QStringLiteral("全描画表示"), this);
  chkDspTrAll->setObjectName(QStringLiteral("chkDspTrAll"));
  chkDspTrAll->setToolTip(QStringLiteral("指標モード別に、描画を表示する"));
  chkFiboDL = new QCheckBox(QStringLiteral("左端迄延長"), this);
  chkFiboDL->setObjectName(QStringLiteral("chkFiboDL"));
  setCol->addWidget(chkDspTrAll);
  setCol->addWidget(chkFiboDL);
  setCol->addStretch();
  main->addLayout(setCol);

  setMinimumWidth(1008);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
}

// Wires the widgets to the handlers. Those whose signals a programmatic fill can also raise test
// GuardDepth first; plain button clicks need no such test.
void TTrendLineF::Connect() {
  // Wraps a handler so that it ignores the signal's arguments and does nothing while a fill is
  // running. The depth is read when the signal arrives, not when it is connected.
  const auto guarded = [this](auto fn) {
    return [this, fn](auto&&...) {
      if (GuardDepth == 0) fn();
    };
  };
  connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
  connect(pgcStyle, &QTabBar::currentChanged, this, guarded([this] { TabChanged(true); }));
  connect(cmbDiv, &QComboBox::currentIndexChanged, this, guarded([this] { TabChanged(true); }));
  connect(cmbStyle_, &QComboBox::currentIndexChanged, this, guarded([this] {
            ApplyControls();
            FillLineList(true, nullptr);
          }));
  connect(lstTrLine, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
    if (GuardDepth == 0) ListClick(lstTrLine->row(it), false);
  });
  // itemChanged reports a changed row text as well as a changed check, so without the test on
  // GuardDepth the refresh in FillLineList would land here.
  connect(lstTrLine, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
    if (GuardDepth == 0) ListClick(lstTrLine->row(it), true);
  });
  connect(btnDspTrAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(btnDspTrNon, &QPushButton::clicked, this, [this] { CheckAll(false); });
  connect(btnNewSet, &QPushButton::clicked, this, [this] {
    lstTrLine->clearSelection();
    lstTrLine->setCurrentRow(-1);
    NewDrawingSetup(pgcStyle->currentIndex(), cmbDiv->currentIndex(), true);
  });
  connect(btnDel, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(btnDef, &QPushButton::clicked, this, [this] { DefaultClick(); });
  // These four change what the chart displays, so it is refreshed at once, even when no drawing is
  // selected.
  for (QCheckBox* b : {chkDspTrAll, chkTrCnt, chkTrVal, chkTrDk})
    connect(b, &QCheckBox::toggled, this, guarded([this] {
              ApplyControls();
              if (TChartA* c = Served()) c->RefreshChart(false, false);
            }));
  for (QCheckBox* b : {chkLSide, chkRSide, chkFiboDL})
    connect(b, &QCheckBox::toggled, this, guarded([this] { ApplyControls(); }));
  // The two radio buttons exclude each other, so the signal of one covers both. The labels follow
  // in any case, while the work line is written only for a selected drawing.
  connect(rdoStand, &QRadioButton::toggled, this, guarded([this] {
            ShowLabels();
            if (Selected()) ApplyControls();
          }));
  connect(chkDspTrUpDn, &QCheckBox::toggled, this, guarded([this] { SharedDisplayClick(); }));
  connect(chkDelTrDlg, &QCheckBox::toggled, this, guarded([this] { DelTrDlg = chkDelTrDlg->isChecked(); }));
  connect(cmbDelTrStyle, &QComboBox::currentIndexChanged, this,
          guarded([this] { DelTrStyle = cmbDelTrStyle->currentIndex(); }));
  connect(cmdFunUDBeep, &QComboBox::currentIndexChanged, this,
          guarded([this] { FunUDBeep = cmdFunUDBeep->currentIndex(); }));
  for (QDateTimeEdit* e : {StDtE, EdDtE}) connect(e, &QDateTimeEdit::editingFinished, this, guarded([this] { ApplyControls(); }));
  connect(EdWidthE, &QSpinBox::editingFinished, this, guarded([this] { ApplyControls(); }));
  for (QDoubleSpinBox* e : {StValE, EdValE}) {
    connect(e, &QDoubleSpinBox::editingFinished, this, guarded([this] { ApplyControls(); }));
    // The cast holds because CreateControls makes both edits as TStepSpin. If they were created as
    // plain spin boxes, it would be undefined behaviour. The same goes for MotoE, RituE and DspE
    // below.
    static_cast<TStepSpin<QDoubleSpinBox>*>(e)->OnStep = [this] {
      if (GuardDepth == 0) ApplyControls();
    };
  }
  for (QDoubleSpinBox* e : {MotoE, RituE}) {
    connect(e, &QDoubleSpinBox::editingFinished, this, guarded([this] { CalcChanged(); }));
    static_cast<TStepSpin<QDoubleSpinBox>*>(e)->OnStep = [this] {
      if (GuardDepth == 0) CalcChanged();
    };
  }
  connect(DspE, &QSpinBox::editingFinished, this, guarded([this] { HighLowPosChanged(); }));
  static_cast<TStepSpin<QSpinBox>*>(DspE)->OnStep = [this] {
    if (GuardDepth == 0) HighLowPosChanged();
  };
  for (QPushButton* b : {btnCopy1, btnAdd4, btnAdd56}) connect(b, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(btnPentLo, &QPushButton::clicked, this, [this] { PentagonFitClick(false); });
  connect(btnPentHi, &QPushButton::clicked, this, [this] { PentagonFitClick(true); });
  const std::array<std::pair<QPushButton*, TPentCopy>, 6> copies = {
      {{btnCopyUp, TPentCopy::Up},
       {btnCopyDn, TPentCopy::Down},
       {btnCopyRU, TPentCopy::RightUp},
       {btnCopyRD, TPentCopy::RightDown},
       {btnCopyLU, TPentCopy::LeftUp},
       {btnCopyLD, TPentCopy::LeftDown}}};
  // The direction is copied into a capture of its own, as a structured binding cannot be captured
  // directly before C++20.
  for (const auto& [b, dir] : copies) connect(b, &QPushButton::clicked, this, [this, d = dir] { PentagonCopyClick(d); });

  // The start and end aids and the date arrows.
  const auto wire = [this](QWidget* group, bool end) {
    // The names are those given in CreateControls. -1 and -2 select the level and upright aids,
    // and 0 to 3 go to FitEndToBar as the price to take.
    const std::array<std::pair<const char*, int>, 6> kinds = {
        {{"H", -1}, {"V", -2}, {"O", 0}, {"Hi", 1}, {"C", 2}, {"Lo", 3}}};
    for (const auto& [name, value] : kinds) {
      auto* b = group->findChild<QPushButton*>(QLatin1String(name));
      connect(b, &QPushButton::clicked, this, [this, end, v = value] {
        TChartA* c = Served();
        if (!c || !Ready()) return;
        bool changed = false;
        if (v == -1)
          changed = ApplyEndAid(*c, end ? TEndAid::LevelFromEnd : TEndAid::LevelFromStart);
        else if (v == -2)
          changed = ApplyEndAid(*c, end ? TEndAid::UprightFromEnd : TEndAid::UprightFromStart);
        else
          changed = FitEndToBar(*c, end, v);
        // A refused aid ends here without any change to the widgets or to the stored drawing.
        AfterAid(changed);
      });
    }
  };
  wire(cstStart, false);
  wire(cstEnd, true);
  const auto arrows = [this](QWidget* group, bool end) {
    const auto buttons = group->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
      // The direction is read from the button's caption, so a new caption for the back arrow has
      // to be changed here too.
      const int step = b->text() == QStringLiteral("◀") ? -1 : 1;
      connect(b, &QPushButton::clicked, this, [this, end, step] {
        TChartA* c = Served();
        if (!c || !Ready()) return;
        // Stores what the edits show first, so the step starts from a date or width just typed and
        // not from an older one in the work line.
        ApplyControls();
        AfterAid(StepEditDate(*c, end, step));
      });
    }
  };
  arrows(StDtUpDown, false);
  arrows(EdDtUpDown, true);
}

// ---- serving a chart

TChartA* TTrendLineF::Served() const {
  // A chart whose widget is gone went with it: never touched again.
  if (!Chart || (ChartHasWidget && ChartWidget.isNull())) return nullptr;
  // A chart that had no widget from the start passes too. ChartHasWidget tells it from one whose
  // widget has since been destroyed, as ChartWidget is null in both cases.
  return Chart;
}

// The style and code are compared with those noted in SetChart. A chart that has since switched to
// another code or chart style counts as not served, and SetChart then sets up the edits again.
bool TTrendLineF::IsServing(const TChartA& AChart) const {
  const TChartA* c = Served();
  return isVisible() && c == &AChart && c->Style == ChartStyle && c->Code == ChartCode;
}

// Asked before the chart is changed: the application is not shutting down, and the chart has data
// and a code.
bool TTrendLineF::Ready() const {
  const TChartA* c = Served();
  return !QCoreApplication::closingDown() && c && c->HasData() && !c->Code.isEmpty();
}

// Checked against the current list, so an index left over from a longer list does not count as a
// selection.
bool TTrendLineF::Selected() const {
  const TChartA* c = Served();
  return c && c->TrLineIdx >= 0 && c->TrLineIdx < int(c->TrLines.size());
}

int TTrendLineF::Page() const { return pgcStyle->currentIndex(); }

// Switches the strip to another chart. The old one is finished with first, its selection cleared
// while Served still returns it. With a null chart or a hidden strip the fields stay empty and no
// chart is served.
void TTrendLineF::SetChart(TChartA* AChart) {
  if (AChart && IsServing(*AChart)) return;
  if (TChartA* old = Served(); old && Ready()) {
    old->MemToCdsLin(false);
    old->SetSelLine(-1);
  }
  Chart = nullptr;
  ChartWidget = nullptr;
  ChartHasWidget = false;
  if (!AChart || !isVisible()) return;
  Chart = AChart;
  // The view need not be a widget. If it is one, its disappearance later tells Served that the
  // chart is gone.
  ChartWidget = dynamic_cast<QWidget*>(AChart->View());
  ChartHasWidget = !ChartWidget.isNull();
  ChartStyle = AChart->Style;
  ChartCode = AChart->Code;
  QString fmt;
  AChart->GetPriceFmt(0, fmt);
  // The price edits take as many decimals as the chart's price format shows.
  const int decimals = PriceDecimals(fmt);
  TGuard g(*this);
  for (QDoubleSpinBox* e : {StValE, EdValE, MotoE}) e->setDecimals(decimals);
  MotoE->setMaximum(INT_MAX);
  // Only this chart style edits a time of day; for the others ApplyControls cuts the time off.
  const QString dateFmt = AChart->Style == chtFun ? QStringLiteral("yyyy/MM/dd HH:mm") : QStringLiteral("yyyy/MM/dd");
  for (QDateTimeEdit* e : {StDtE, EdDtE}) e->setDisplayFormat(dateFmt);
}

void TTrendLineF::Toggle(TChartA& AChart) {
  if (isVisible() && IsServing(AChart)) {
    hide();
    return;
  }
  // Shown first, because FillLineList and SetChart do nothing useful while the strip is hidden.
  show();
  FillLineList(true, &AChart);
}

// True for the selected drawing while the pointer is over the strip. Since this depends on the
// pointer, enterEvent and leaveEvent repaint the chart.
bool TTrendLineF::IsLineHot(const TChartA& AChart, int ALine) const {
  return IsServing(AChart) && ALine == AChart.TrLineIdx && frameGeometry().contains(QCursor::pos());
}

// ---- the list

void TTrendLineF::FillLineList(bool AFull, TChartA* AChart) {
  // A hidden strip is not kept up to date; Toggle fills the list in full when it is shown again.
  if (!isVisible()) return;
  if (AChart) SetChart(AChart);
  TChartA* c = Served();
  if (!c) return;
  {
    TGuard g(*this);
    // A drawing stored or moved on the chart changes its row: the rows are
    // kept in step even when only the selection was asked for.
    if (!AFull && lstTrLine->count() == int(c->TrLines.size())) {
      // Just the rows that differ are touched, and the items themselves stay. That matters when
      // the call comes from a click on one of them, as clearing the list would delete the item.
      for (int i = 0; i < lstTrLine->count(); ++i) {
        const TTrLine& l = c->TrLines[size_t(i)];
        QListWidgetItem* it = lstTrLine->item(i);
        const QString text = DrawingRowText(*c, l);
        if (it->text() != text) it->setText(text);
        const Qt::CheckState check = l.Visi ? Qt::Checked : Qt::Unchecked;
        if (it->checkState() != check) it->setCheckState(check);
      }
    } else {
      // Taken when a full refresh is asked for or when the number of drawings no longer matches
      // the rows.
      lstTrLine->setUpdatesEnabled(false);
      lstTrLine->clear();
      for (const TTrLine& l : c->TrLines) {
        auto* it = new QListWidgetItem(DrawingRowText(*c, l), lstTrLine);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(l.Visi ? Qt::Checked : Qt::Unchecked);
        // Remembers the watch kind of the last straight line in the list; TabChanged uses it when
        // cmbStyle_ has no choice.
        if (l.Style == 1) LastWatchSub = l.Style_;
      }
      lstTrLine->setUpdatesEnabled(true);
    }
    // The chart's selection decides the current row, not the other way round. Row -1 clears it
    // when no drawing is selected.
    lstTrLine->setCurrentRow(Selected() ? c->TrLineIdx : -1);
    if (!Selected()) lstTrLine->clearSelection();
  }
  Renew(true, nullptr);
}

// Selects the clicked drawing and makes it the work line. ACheckChanged tells a changed check from
// a click on the row, which decides whether the rows may be rebuilt.
void TTrendLineF::ListClick(int ARow, bool ACheckChanged) {
  TChartA* c = Served();
  if (!c || !Ready()) return;
  if (ARow >= 0 && ARow < int(c->TrLines.size())) {
    c->SetSelLine(ARow);
    TTrLine& l = c->TrLines[size_t(ARow)];
    // Shown or hidden at once; written only with the next save of the
    // drawings.
    l.Visi = lstTrLine->item(ARow)->checkState() == Qt::Checked;
    // The work line is a copy. Later edits reach the list entry when ApplyControls passes them to
    // PutTrLine.
    c->WorkLine = l;
    TrLineToCommon(c->WorkLine);
    // A check click comes from inside the list's own item: its rows stay.
    FillLineList(!ACheckChanged, nullptr);
  } else {
    // A click that gives no valid row drops the selection and prepares the next drawing.
    NewDrawingSetup(pgcStyle->currentIndex(), cmbDiv->currentIndex(), true);
  }
  RepaintChart();
  pnlColor->update();
}

void TTrendLineF::CheckAll(bool AVisible) {
  TChartA* c = Served();
  if (!c || !Ready()) return;
  // Changes the flags of the drawings directly; the list is then rebuilt so that its checks
  // follow.
  for (TTrLine& l : c->TrLines) l.Visi = AVisible;
  FillLineList(true, nullptr);
  RepaintChart();
}

// ---- the kind tabs and the controls

int TTrendLineF::SubOfTab() const {
  // Tabs 1 and 5 have sub-kinds, each in its own combo box; the rest report 0. A combo box without
  // a choice has index -1 and also counts as 0.
  const int tab = pgcStyle->currentIndex();
  if (tab == 1) return std::max(0, cmbStyle_->currentIndex());
  if (tab == 5) return std::max(0, cmbDiv->currentIndex());
  return 0;
}

// Ends the editing of a drawing and prepares the work line for the next one of kind AKind. The
// chart's selection is cleared, so what follows cannot overwrite the drawing that was selected.
// With ARefresh false the caller updates the controls itself, as TabChanged does.
void TTrendLineF::NewDrawingSetup(int AKind, int ASub, bool ARefresh) {
  TChartA* c = Served();
  if (!isVisible() || !c || !Ready()) return;
  {
    TGuard g(*this);
    lstTrLine->clearSelection();
    lstTrLine->setCurrentRow(-1);
    TrStyle = std::clamp(AKind, 0, DrawKindCount - 1);
    InitTrLine(TrStyle, std::max(0, ASub), c->WorkLine);
    c->SetSelLine(-1);
    // Day 0 is the minimum of the date edits, and 0 that of the price edits, so they show their
    // blank text.
    const QDateTime zero = DateTimeToQDateTime(0);
    StDtE->setDateTime(zero);
    EdDtE->setDateTime(zero);
    EdWidthE->setValue(2);
    StValE->setValue(0);
    EdValE->setValue(0);
    MotoE->setValue(0);
    RituE->setValue(0);
    if (!TxtM->isReadOnly()) TxtM->clear();
  }
  if (ARefresh) {
    // Nothing is selected any more, so this fills in the work line from the widgets without
    // storing a drawing.
    ApplyControls();
    Renew(false, nullptr);
  }
}

// Lays the strip out for the current tab. AUser true means the user chose another kind or channel
// sub-kind, which starts a new drawing; false means the tab follows the work line, which must stay
// as it is.
void TTrendLineF::TabChanged(bool AUser) {
  const int tab = pgcStyle->currentIndex();
  if (AUser) NewDrawingSetup(tab, SubOfTab(), false);
  TGuard g(*this);
  setUpdatesEnabled(false);
  const TDrawTabLayout l = DrawTabLayout(tab, cmbDiv->currentIndex(), Selected(), rdoStand->isChecked());
  const bool sel = Selected();
  // The value edits work only on a selected drawing. The memo is the exception and is enabled
  // again below when the tab's layout says so.
  for (QWidget* w : {static_cast<QWidget*>(DspE), static_cast<QWidget*>(StDtE), static_cast<QWidget*>(StValE),
                     static_cast<QWidget*>(EdDtE), static_cast<QWidget*>(EdWidthE), static_cast<QWidget*>(EdValE),
                     static_cast<QWidget*>(TxtM), cstStart, cstEnd})
    w->setEnabled(sel);
  TxtM->setReadOnly(false);
  rdoStand->setEnabled(true);
  rdoUnStand->setEnabled(true);
  pnlColor->setEnabled(true);

  StDtL->setVisible(l.StartDate);
  StDtE->setVisible(l.StartDate);
  StDtUpDown->setVisible(l.StartDate);
  StValL->setVisible(l.StartPrice);
  StValE->setVisible(l.StartPrice);
  TildeL->setVisible(l.Tilde);
  EdDtL->setVisible(l.EndDate);
  // The date edit and the width box take turns: a layout with EdDtIsWidth shows the width.
  EdDtE->setVisible(l.EndDate && !l.EdDtIsWidth);
  EdWidthE->setVisible(l.EndDate && l.EdDtIsWidth);
  EdDtUpDown->setVisible(l.EndDate);
  EdValL->setVisible(l.EndPrice);
  EdValE->setVisible(l.EndPrice);
  cstStart->setVisible(l.StartEndAids);
  cstEnd->setVisible(l.StartEndAids);
  pnlDsp->setVisible(l.HighLowPos);
  cstUpDn->setVisible(l.SharedDisplay);
  pnlCalc->setVisible(l.Calculator);
  cmbStyle_->setVisible(tab == 1);
  cmbDiv->setVisible(tab == 5);
  for (QWidget* w : std::initializer_list<QWidget*>{chkLSide, chkRSide, chkTrCnt, chkTrVal, chkTrDk, btnCopy1})
    w->setVisible(tab == 1);
  pnlPent->setVisible(tab == 4);
  if (tab == 1 && cmbStyle_->currentIndex() < 0) cmbStyle_->setCurrentIndex(LastWatchSub);
  if (l.MemoEnabled) TxtM->setEnabled(true);
  TxtM->setReadOnly(l.MemoReadOnly);
  // The text is dropped here, and FillControls puts the work line's text back when the change came
  // through Renew.
  TxtM->clear();
  TxtM->setFixedWidth(l.MemoWidth);
  QPalette pal = TxtM->palette();
  pal.setColor(QPalette::Text, l.MemoReadOnly ? QColor(0, 0, 128) : palette().color(QPalette::WindowText));
  TxtM->setPalette(pal);
  lblHelp->setText(DrawHelpLines(tab).join(QLatin1Char('\n')));
  ShowLabels();
  setUpdatesEnabled(true);
  // Each tab shows other controls: the strip takes the size they need.
  if (isVisible()) adjustSize();
  pnlColor->update();
  // The chart's own layout depends on the tab shown, so it is asked to lay itself out again.
  if (TChartA* c = Served()) c->Resize();
}

// Sets what depends on the selection and the orientation without a new layout. It is therefore
// cheap enough for ApplyControls to call on each change.
void TTrendLineF::ShowLabels() {
  const int tab = pgcStyle->currentIndex();
  const TDrawTabLayout l = DrawTabLayout(tab, cmbDiv->currentIndex(), Selected(), rdoStand->isChecked());
  StValL->setText(l.StartPriceLabel);
  EdValL->setText(l.EndPriceLabel);
  EdDtL->setText(l.EndDateLabel);
  const TChartA* c = Served();
  // The work line's orientation decides which copies are offered, as CopyPentagon goes by it too.
  // The radio button stands in when there is no chart.
  const TPentButtons b = PentagonButtons(Selected(), c ? c->WorkLine.Stand : rdoStand->isChecked());
  btnCopyUp->setEnabled(b.Up);
  btnCopyDn->setEnabled(b.Down);
  btnCopyRU->setEnabled(b.RightUp);
  btnCopyRD->setEnabled(b.RightDown);
  btnCopyLU->setEnabled(b.LeftUp);
  btnCopyLD->setEnabled(b.LeftDown);
  btnPentLo->setEnabled(b.FitLow);
  btnPentHi->setEnabled(b.FitHigh);
}

// Shows the work line in the strip. A full call also picks the tab, the channel sub-kind and the
// high/low position; otherwise those stay as the user left them.
void TTrendLineF::Renew(bool AFull, TChartA* AChart) {
  if (!isVisible()) return;
  if (AChart) SetChart(AChart);
  TChartA* c = Served();
  if (!c || !Ready()) return;
  TGuard g(*this);
  const TTrLine& w = c->WorkLine;
  if (AFull) {
    pgcStyle->setCurrentIndex(std::clamp(w.Style, 0, DrawKindCount - 1));
    // For a drawing that is not a channel, the combo box shows the default sub-kind kept for
    // channels.
    cmbDiv->setCurrentIndex(std::clamp(w.Style == 5 ? w.Style_ : TrLineStyles[5].Style_, 0, cmbDiv->count() - 1));
    DspE->setValue(w.DspId);
    // Called by hand, because the guard silences the tab's own signal. It has to come before
    // FillControls, as it clears the memo and sets the enabled and read-only states that
    // FillControls reads.
    TabChanged(false);
  }
  FillControls();
  FillSettings();
}

// Copies the work line into the widgets. It takes no guard itself, so the caller must hold one, as
// Renew and AfterAid do; without it, the first changed check box would write the half-filled
// controls back.
void TTrendLineF::FillControls() {
  TChartA* c = Served();
  if (!c) return;
  const TTrLine& w = c->WorkLine;
  pnlColor->update();
  chkLSide->setChecked(w.LSide);
  chkRSide->setChecked(w.RSide);
  rdoStand->setChecked(w.Stand);
  rdoUnStand->setChecked(!w.Stand);
  if (w.Style == 1) {
    chkTrCnt->setChecked(w.TrCnt);
    chkTrVal->setChecked(w.TrVal);
    chkTrDk->setChecked(w.TrDk);
  }
  // Dates are filled for Axis 0 only, and ApplyControls reads them back under the same condition,
  // so the dates of other drawings stay untouched.
  if (w.Axis == 0) {
    StDtE->setDateTime(DateTimeToQDateTime(w.StDt));
    if (w.Style == 4)
      EdWidthE->setValue(std::clamp(int(std::trunc(w.EdDt)), 2, 1000000));
    else
      EdDtE->setDateTime(DateTimeToQDateTime(w.EdDt));
  }
  const auto price = [](QDoubleSpinBox* e, Currency v) {
    const double whole = std::trunc(v.ToDouble());
    // The limit is three times the whole part of the price: 1000.5 allows up to 3000, while a
    // price below 1 gets the general limit. It is set before the value, which the spin box would
    // otherwise cut to the old limit.
    e->setMaximum(whole > 0 ? 3 * whole : 99999999.0);
    e->setValue(v.ToDouble());
    // One arrow step is one tick at this price, or 1 when there is no price yet.
    e->setSingleStep(v > Currency() ? GetTickValue(1, v) : 1);
  };
  price(StValE, w.StVal);
  price(EdValE, w.EdVal);
  // Read back after the spin box has rounded. A price of 100.125 shown with one decimal gives
  // 100.1 here, so ApplyControls sees no change and leaves 100.125 in the drawing.
  FilledSt = StValE->value();
  FilledEd = EdValE->value();
  btnCopy1->setEnabled(CanCopyLine(w, EdValE->isEnabled()));
  if (!TxtM->isReadOnly()) {
    QString t = w.Txt;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TxtM->setPlainText(t);
  }
  if (w.Style == 1) cmbStyle_->setCurrentIndex(std::clamp(w.Style_, 0, 2));
  ShowLabels();
}

// Shows the settings that do not belong to a single drawing. Like FillControls, it counts on the
// caller's guard.
void TTrendLineF::FillSettings() {
  TChartA* c = Served();
  if (!c) return;
  cmbDelTrStyle->setCurrentIndex(std::clamp(DelTrStyle, 0, 9));
  chkDelTrDlg->setChecked(DelTrDlg);
  chkDspTrAll->setChecked(c->GetDspTrAll());
  chkFiboDL->setChecked(c->GetFiboDL());
  chkDspTrUpDn->setChecked(DspTrUpDn);
  cmdFunUDBeep->setCurrentIndex(std::clamp(FunUDBeep, 0, 3));
  // Deleting and checking all need at least one drawing on the chart.
  const bool any = !c->TrLines.empty();
  btnDel->setEnabled(any);
  btnDspTrAll->setEnabled(any);
  btnDspTrNon->setEnabled(any);
}

// Copies the widgets into the work line, passes its style on to the common settings and, for a
// selected drawing, stores it. It must not run while the widgets show something other than the
// work line, since nearly all of its fields are overwritten.
void TTrendLineF::ApplyControls() {
  TChartA* c = Served();
  if (!c || !Ready()) return;
  TTrLine& w = c->WorkLine;
  const int tab = pgcStyle->currentIndex();
  w.Style = tab;
  w.Style_ = SubOfTab();
  // Asks whether the panel would be visible in the strip, which also holds while the strip itself
  // is hidden. On tabs without the panel the position is 0.
  w.DspId = pnlDsp->isVisibleTo(this) ? DspE->value() : 0;
  w.LSide = chkLSide->isChecked();
  w.RSide = chkRSide->isChecked();
  w.Stand = rdoStand->isChecked();
  w.TrCnt = tab == 1 && chkTrCnt->isChecked();
  w.TrVal = tab == 1 && chkTrVal->isChecked();
  w.TrDk = tab == 1 && chkTrDk->isChecked();
  // Comes after Stand is written, because the copy buttons are enabled by the work line's
  // orientation.
  ShowLabels();
  if (w.Axis == 0) {
    w.StDt = QDateTimeToDateTime(StDtE->dateTime());
    w.EdDt = tab == 4 ? double(EdWidthE->value()) : QDateTimeToDateTime(EdDtE->dateTime());
    if (c->Style != chtFun) {
      // Without a time of day the dates are whole days, so the fraction is cut off. A pentagon's
      // width is not a date and is left out.
      w.StDt = std::floor(w.StDt);
      if (tab != 4) w.EdDt = std::floor(w.EdDt);
    }
  }
  // A price shown with fewer decimals than the drawing holds is written
  // back only when the user changed it.
  if (StValE->value() != FilledSt) w.StVal = Currency(StValE->value());
  if (EdValE->value() != FilledEd) w.EdVal = Currency(EdValE->value());
  if (TxtM->isReadOnly()) {
    // A read-only memo holds no text of the drawing, so none is stored.
    w.Txt.clear();
  } else {
    w.Txt = TxtM->toPlainText();
    w.Txt.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  }
  TrStyle = w.Style;
  TrLineToCommon(w);
  DelTrStyle = cmbDelTrStyle->currentIndex();
  DelTrDlg = chkDelTrDlg->isChecked();
  // The chart's settings are compared first, so its setters are called for a real change only.
  if (c->GetDspTrAll() != chkDspTrAll->isChecked()) c->SetDspTrAll(chkDspTrAll->isChecked());
  if (c->GetFiboDL() != chkFiboDL->isChecked()) {
    c->SetFiboDL(chkFiboDL->isChecked());
    RepaintChart();
  }
  // Needs both a current row and a valid selection on the chart. While a new drawing is being set
  // up there is neither, and the values stay in the work line.
  if (lstTrLine->currentRow() >= 0 && Selected()) c->PutTrLine(c->TrLineIdx);
  pnlColor->update();
}

// Follows an aid that changed the work line directly. The widgets must be filled before
// ApplyControls runs, or their old values would undo the aid. The fill also renews FilledSt and
// FilledEd, so the new prices are not replaced by rounded ones.
void TTrendLineF::AfterAid(bool AChanged) {
  if (!AChanged) return;
  {
    TGuard g(*this);
    FillControls();
  }
  ApplyControls();
}

// ---- style

void TTrendLineF::WidthClick(int ATag) {
  TChartA* c = Served();
  if (!c || !Ready()) return;
  if (pgcStyle->currentIndex() == 7) {
    ShowMsg(QStringLiteral("集合足は[ローソク足]と同じ線種です") + QStringLiteral("\r\n") +
                QStringLiteral("ここで変更出来ません"),
            mtWarning, {mbOK});
    return;
  }
  // The choice goes into the defaults of the kind first and from there into the work line, so
  // later drawings of the kind get it as well.
  TrLineStyles[size_t(std::clamp(TrStyle, 0, TrLineStyleCount - 1))].Width = ATag;
  CommonToTrLine(c->WorkLine, false);
  ApplyControls();
}

void TTrendLineF::ColorClick(int ATag) {
  TChartA* c = Served();
  if (!c || !Ready()) return;
  if (pgcStyle->currentIndex() == 7) {
    ShowMsg(QStringLiteral("集合足は[ローソク足]と同じ線色です") + QStringLiteral("\r\n") +
                QStringLiteral("ここで変更出来ません"),
            mtWarning, {mbOK});
    return;
  }
  // The tag is an index into the colour table, so anything outside it is ignored.
  if (ATag < 0 || ATag > 15) return;
  TrLineStyles[size_t(std::clamp(TrStyle, 0, TrLineStyleCount - 1))].Color = ATag;
  CommonToTrLine(c->WorkLine, false);
  pnlColor->update();
  ApplyControls();
}

void TTrendLineF::DefaultClick() {
  TChartA* c = Served();
  if (!c || !Ready()) return;
  TrStyle = pgcStyle->currentIndex();
  // Resets the defaults of the tab's kind, then passes them to the work line and, through
  // ApplyControls, to a selected drawing.
  InitTrLine(TrStyle, std::max(0, cmbDiv->currentIndex()), TrLineStyles[size_t(TrStyle)]);
  pnlColor->update();
  CommonToTrLine(c->WorkLine, true);
  ApplyControls();
}

// ---- deleting, settings, the calculator

void TTrendLineF::DeleteClick() {
  TChartA* c = Served();
  if (!c || !Ready()) return;
  c->DelTrLine(std::clamp(cmbDelTrStyle->currentIndex(), 0, 9), true);
  // Deleting shifts the places of the remaining drawings, and a row number is a place in the
  // chart's list, so the rows are built again.
  FillLineList(true, nullptr);
  RepaintChart();
}

void TTrendLineF::SharedDisplayClick() {
  // The setting changes even without a chart. With one, it must be in place before the drawings
  // are passed out and back in below.
  DspTrUpDn = chkDspTrUpDn->isChecked();
  TChartA* c = Served();
  if (!c || !Ready()) return;
  // Brings the edits shown in the strip into the chart before its drawings are exchanged.
  ApplyControls();
  c->MemToCdsLin(false);
  c->CdsLinToMem();
  FillLineList(true, nullptr);
  c->DoDnUpMark(true);
}

void TTrendLineF::CalcChanged() {
  // A base price of 0 is the blank state and leaves the end price alone.
  if (MotoE->value() == 0) return;
  {
    TGuard g(*this);
    // A base of 1000 and a ratio of 5.5 give 1055.
    const Currency v = WatchLevelPrice(Currency(MotoE->value()), RituE->value());
    // FillControls may have set a lower limit. After a price of 1000 it is 3000, and a result of
    // 4000 would be cut without this.
    EdValE->setMaximum(std::max(EdValE->maximum(), v.ToDouble()));
    EdValE->setValue(v.ToDouble());
  }
  // FilledEd still holds the earlier price, so ApplyControls takes the result as a change and
  // writes it to the drawing.
  if (Selected()) ApplyControls();
}

// ---- placement

void TTrendLineF::AddClick() {
  TChartA* c = Served();
  if (!c || !Ready()) return;
  // The three add buttons share this handler, and the tab tells which of them was pressed.
  switch (pgcStyle->currentIndex()) {
    case 1:
      CopyLineDown(*c);
      break;
    case 4: {
      bool used = rdoStand->isChecked();
      if (AddAutoPentagonEither(*c, rdoStand->isChecked(), used)) {
        TGuard g(*this);
        // The radio buttons follow the orientation that was found. The guard keeps this from
        // running ApplyControls with values of the drawing before.
        rdoStand->setChecked(used);
        rdoUnStand->setChecked(!used);
      } else {
        ShowMsg(AutoPentagonFailedText(), mtWarning, {mbOK});
        return;
      }
      break;
    }
    case 5:
    case 6:
      AddOnSegment(*c, pgcStyle->currentIndex(), cmbDiv->currentIndex());
      break;
    default:
      return;
  }
  if (pnlDsp->isVisibleTo(this)) {
    TGuard g(*this);
    // A new channel or Gann drawing is placed with position 0, so the edit goes back to it.
    DspE->setValue(0);
  }
  RepaintChart();
  FillLineList(true, nullptr);
}

void TTrendLineF::HighLowPosChanged() {
  TChartA* c = Served();
  if (!c || !Ready() || !Selected()) return;
  // False means a number out of range, and the focus goes back to the edit. When there is no such
  // segment the result is true and the drawing stays where it is.
  if (!MoveToSegment(*c, pgcStyle->currentIndex(), cmbDiv->currentIndex(), DspE->value())) {
    DspE->setFocus();
    return;
  }
  // Not a full renewal: the tab and the position the user has just entered stay.
  Renew(false, nullptr);
  RepaintChart();
}

void TTrendLineF::PentagonFitClick(bool AHigh) {
  TChartA* c = Served();
  if (!c || !Ready()) return;
  // A failure needs no handling here, as the call beeps and restores the work line by itself.
  FitPentagonToBars(*c, AHigh);
}

void TTrendLineF::PentagonCopyClick(TPentCopy ADir) {
  TChartA* c = Served();
  // Besides a served chart, the copy needs the pentagon tab and a current row, so a key press or
  // click at another time does nothing.
  if (!c || !Ready() || pgcStyle->currentIndex() != 4 || lstTrLine->currentRow() < 0) return;
  CopyPentagon(*c, ADir);
}

void TTrendLineF::RepaintChart() {
  if (TChartA* c = Served())
    if (TChartAView* v = c->View()) v->Invalidate();
}

// ---- the window

void TTrendLineF::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  raise();
  // The strip is placed once. Later shows leave it where the user dragged it.
  if (FirstShow) {
    FirstShow = false;
    QWidget* main = nullptr;
    // Looks for the visible main window by its object name and passes over tool windows such as
    // this one. The active window is the fallback, unless that is the strip itself.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != this && w->isVisible() && !(w->windowFlags() & Qt::Tool) && w->objectName() == QStringLiteral("MainF"))
        main = w;
    if (!main) main = QApplication::activeWindow() != this ? QApplication::activeWindow() : nullptr;
    if (main) {
      // Centred over the main window. At x 100 and 800 wide, a strip of 1008 would start at -4,
      // and the line below moves it to the screen's left edge.
      int left = main->x() + (main->width() - width()) / 2;
      // A strip wider than the main window stays on its screen.
      if (const QScreen* sc = main->screen()) left = std::max(left, sc->availableGeometry().left());
      move(left, std::max(0, main->y()));
    }
    // At the main window's top, but below its menu and tool bars, which
    // stay usable; and fully on the screen.
    FitOnScreen(this, true);
  }
}

void TTrendLineF::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The Fibonacci tab widens the chart's price pane; without the strip it
  // lays itself out again.
  if (TChartA* c = Served()) c->Resize();
}

void TTrendLineF::closeEvent(QCloseEvent* event) {
  // The strip is hidden and not closed, so its settings and its place are there for the next show.
  event->ignore();
  hide();
}

void TTrendLineF::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // The pointer is now over the strip, which changes the answer of IsLineHot, so the chart draws
  // the selected drawing anew.
  RepaintChart();
}

void TTrendLineF::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  RepaintChart();
}

// Handles dragging by the top bar and the keys that finish a memo. Bar events are still passed on
// to the base class, while the memo's finishing keys stop here.
bool TTrendLineF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cstTop) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      // Keeps the distance from the strip's corner to the pointer. Each move subtracts it again,
      // so the strip stays under the pointer where it was grabbed.
      if (m->button() == Qt::LeftButton) DragAt = m->globalPosition().toPoint() - pos();
    } else if (event->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(event);
      if (m->buttons() & Qt::LeftButton) move(m->globalPosition().toPoint() - DragAt);
    }
  } else if (watched == TxtM && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // These keys store the memo and do not reach the editor, so they insert neither a tab nor a
    // line break.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      if (GuardDepth == 0) ApplyControls();
      TxtM->moveCursor(QTextCursor::End);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
