/*
 * Shows one memo per chart bar and keeps the texts, the chart's cursor and the cursor slot in
 * step. A resize lays out the slots and makes missing memos, loading fills them from the chart's
 * bars, and painting draws the bands from the chart's current cursor. FCursor ties slots to bars:
 * stores use the bar and slot of the last load, so edits have to be stored before either changes.
 * Entering a memo or holding a scroll button moves the chart's cursor, and the chart's paint then
 * comes back through CursorFollow to store, choose the slot and reload.
 */
#include "indicatorwindow/diary/DiaryStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartServices.h"
#include "chartwindow/BarDiaryF.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KvMemo.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ColorPresets.h"
#include "widgetbase/KelvoLib.h"

namespace {

constexpr TColor FrameColor = 0xFF9090;
constexpr int FirstRepeatMs = 500;
constexpr int RepeatMs = 200;

QColor Qc(TColor c) { return ColorToQColor(c); }

void SetMemoColor(TKvMemo* m, TColor c) {
  // paintEvent calls this for unfocused memos, so an unchanged color returns before setPalette,
  // which would otherwise set off further updates from each paint.
  if (m->palette().color(QPalette::Base) == Qc(c)) return;
  QPalette pal = m->palette();
  pal.setColor(QPalette::Base, Qc(c));
  m->setPalette(pal);
}

// Text whose top-left is (X, Y), or whose right end is X.
void TextAt(QPainter& p, int x, int y, const QString& s, bool right = false) {
  const QFontMetrics fm(p.font());
  const int w = fm.horizontalAdvance(s);
  p.drawText(QRect(right ? x - w : x, y, w + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, s);
}

}  // namespace

TDiaryStrip::TDiaryStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FTxtBase"));
  setAutoFillBackground(false);
  QFont f = font();
  f.setPixelSize(11);
  setFont(f);
  const auto makeScroll = [this](const char* name, Qt::ArrowType arrow, const char* hint, bool up) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    b->setToolTip(QString::fromUtf8(hint));
    b->setFixedSize(16, 16);
    connect(b, &QToolButton::pressed, this, [this, up] { ScrollPress(up); });
    connect(b, &QToolButton::released, this, [this] { ScrollRelease(); });
    return b;
  };
  btnScrUp = makeScroll("btnScrUp", Qt::UpArrow, "上(過去)へ移動", true);
  btnScrDn = makeScroll("btnScrDn", Qt::DownArrow, "下(未来)へ移動", false);
  // Single-shot, because the first wait (500 ms) differs from the later ones (200 ms); the handler
  // starts it anew after each step.
  FScrollTimer.setSingleShot(true);
  connect(&FScrollTimer, &QTimer::timeout, this, [this] {
    if (!FScrollRepeat) return;
    ScrollStep();
    // The step may have reached the end of the displayed bars and ended the repeat, so the flag is
    // asked again.
    if (FScrollRepeat) FScrollTimer.start(RepeatMs);
  });
}

TDiaryStrip::~TDiaryStrip() = default;

void TDiaryStrip::SetChart(TChartA* chart, TChartStyle style) {
  FStyle = style;
  // Another chart voids the slot and the loaded bar; with LoadedBar at -1 the "なし" position begins
  // in the middle again. Nothing is laid out, loaded or stored here, so pending edits of the old
  // chart have to be stored before the switch.
  if (chart != FChart) {
    FChart = chart;
    FCursor = TDiaryCursor{};
  }
}

QWidget* TDiaryStrip::BuildTools(QWidget* parent) {
  if (cstTxt) return cstTxt;
  cstTxt = new QWidget(parent);
  cstTxt->setObjectName(QStringLiteral("cstTxt"));
  auto* row = new QHBoxLayout(cstTxt);
  row->setContentsMargins(2, 0, 2, 0);
  row->setSpacing(2);
  SrcTxtE = new QLineEdit(cstTxt);
  SrcTxtE->setObjectName(QStringLiteral("SrcTxtE"));
  SrcTxtE->setToolTip(QStringLiteral("検索文字(一部でＯｋ)を入力して[Enter]"));
  SrcTxtE->installEventFilter(this);
  SrcTxtE->setMinimumWidth(48);
  row->addWidget(SrcTxtE, 1);
  const auto makeButton = [this, row](QToolButton*& b, const char* name, Qt::ArrowType arrow, const char* hint) {
    b = new QToolButton(cstTxt);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    b->setToolTip(QString::fromUtf8(hint));
    row->addWidget(b);
  };
  makeButton(btnSrcPrior, "btnSrcPrior", Qt::UpArrow, "上(過去)を検索");
  makeButton(btnSrcNext, "btnSrcNext", Qt::DownArrow, "下(未来)を検索");
  connect(btnSrcPrior, &QToolButton::clicked, this, [this] { btnStcTxtClick(false); });
  connect(btnSrcNext, &QToolButton::clicked, this, [this] { btnStcTxtClick(true); });
  chkTxtDspTrad = new QCheckBox(QStringLiteral("取引"), cstTxt);
  chkTxtDspTrad->setObjectName(QStringLiteral("chkTxtDspTrad"));
  chkTxtDspTrad->setToolTip(QStringLiteral("取引記録を表示する"));
  connect(chkTxtDspTrad, &QCheckBox::clicked, this, [this] { chkTxtDspTradClick(chkTxtDspTrad); });
  row->addWidget(chkTxtDspTrad);
  cmbTxtPos = new QComboBox(cstTxt);
  cmbTxtPos->setObjectName(QStringLiteral("cmbTxtPos"));
  cmbTxtPos->setToolTip(QStringLiteral("[>]マーク位置を指定します"));
  cmbTxtPos->addItems(DiaryPosItems());
  connect(cmbTxtPos, &QComboBox::activated, this, [this] { cmbTxtPosChange(cmbTxtPos); });
  cmbTxtPos->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmbTxtPos->setMinimumContentsLength(3);
  row->addWidget(cmbTxtPos);
  cmbTxtGyoCnt = new QComboBox(cstTxt);
  cmbTxtGyoCnt->setObjectName(QStringLiteral("cmbTxtGyoCnt"));
  cmbTxtGyoCnt->setToolTip(QStringLiteral("項目の行数を指定します"));
  cmbTxtGyoCnt->addItems(DiaryLineItems());
  cmbTxtGyoCnt->setMaxVisibleItems(16);
  connect(cmbTxtGyoCnt, &QComboBox::activated, this, [this] { cmbTxtGyoCntChange(cmbTxtGyoCnt); });
  cmbTxtGyoCnt->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmbTxtGyoCnt->setMinimumContentsLength(3);
  row->addWidget(cmbTxtGyoCnt);
  btnShowTxt = new QToolButton(cstTxt);
  btnShowTxt->setObjectName(QStringLiteral("btnShowTxt"));
  btnShowTxt->setText(QStringLiteral("誌"));
  btnShowTxt->setAutoRaise(true);
  btnShowTxt->setToolTip(QStringLiteral("単独一頁の「日誌・週誌」などを独立して表示する"));
  connect(btnShowTxt, &QToolButton::clicked, this, [this] { btnShowTxtClick(); });
  row->addWidget(btnShowTxt);
  return cstTxt;
}

bool TDiaryStrip::TxtBaseActive() const {
  return isVisible() && FTxtCount > 0 && !FTxtEdits.empty() && FChart && FChart->HasData();
}

TKvMemo* TDiaryStrip::GetTxtEdit(int slot) const {
  return slot >= 0 && slot < int(FTxtEdits.size()) ? FTxtEdits[size_t(slot)] : nullptr;
}

QRect TDiaryStrip::TxtEditScreenRect() const {
  if (!isVisible() || FTxtCount <= 0) return {};
  const TKvMemo* m = GetTxtEdit(std::clamp(FCursor.Slot, 0, FTxtCount - 1));
  // A memo hidden by the line count "なし" still holds its place under its band.
  return m ? QRect(mapToGlobal(m->pos()), m->size()) : QRect();
}

bool TDiaryStrip::ShowTrades() const {
  const TChartStyle s = FChart ? FChart->Style : FStyle;
  // StyleInis is indexed only with kinds from chtFun to chtMon; anything else falls back to the
  // daily options.
  return StyleInis[s >= chtFun && s <= chtMon ? s : chtDay].TxtDspTrad;
}

TColor TDiaryStrip::StripColor() const {
  if (FChart) return FChart->TxtColor;
  TColor a = 0, b = 0, c = 0;
  // Without a chart the daily preset supplies the color: a is the memo background, b the strip's.
  GetBkPreset(StyleInis[chtDay], StyleInis[chtDay].BkColorNo, a, b, c);
  return b;
}

TColor TDiaryStrip::MemoColor() const {
  if (FChart) return FChart->BkColor;
  TColor a = 0, b = 0, c = 0;
  GetBkPreset(StyleInis[chtDay], StyleInis[chtDay].BkColorNo, a, b, c);
  return a;
}

TKvMemo* TDiaryStrip::MakeMemo(int slot) {
  auto* m = new TKvMemo(this);
  m->setObjectName(QStringLiteral("TxtEdit%1").arg(slot));
  // MemoEnter reads the slot back from this property, so it has to equal the memo's index in
  // FTxtEdits.
  m->setProperty("Tag", slot);
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m->setToolTip(QStringLiteral("Ｗクリックで独立メモの表示／非表示"));
  m->OnEnter = [this, m](QObject*) { MemoEnter(m); };
  m->OnExit = [this, m](QObject*) { MemoExit(m); };
  m->installEventFilter(this);
  // Double clicks on the text area arrive at the viewport, so the filter sits there as well as on
  // the memo.
  m->viewport()->installEventFilter(this);
  m->hide();
  return m;
}

// ---- layout and loading

void TDiaryStrip::FTxtBaseResize() {
  FScrollRepeat = false;
  FScrollTimer.stop();
  const int lines = FChart ? FChart->GetTxtGyoCnt() : 3;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qc(StripColor()));
  setPalette(pal);
  // All memos are hidden first; the loop shows those the new layout needs, and surplus ones stay
  // hidden for reuse when the strip grows.
  for (TKvMemo* m : FTxtEdits) m->hide();
  const TDiarySlots layout = LayoutDiarySlots(width(), height(), lines, QFontMetrics(font()).height());
  FTxtCount = layout.Count;
  const TColor memoColor = MemoColor();
  for (int i = 0; i < layout.Count; ++i) {
    if (i >= int(FTxtEdits.size())) FTxtEdits.push_back(MakeMemo(i));
    TKvMemo* m = FTxtEdits[size_t(i)];
    m->setGeometry(layout.Memos[size_t(i)]);
    if (!m->hasFocus()) SetMemoColor(m, memoColor);
    m->setVisible(layout.MemosShown);
  }
  // Has to follow the new FTxtCount, which the slot is clamped to: the last position with 4 slots
  // gives slot 3.
  SetTxtPos(FChart ? FChart->GetTxtPos() : StyleInis[chtDay].TxtPos);
  // The chart lays the strip out again when its options change; the tool
  // row shows them.
  cmbTxtPosChange(nullptr);
  cmbTxtGyoCntChange(nullptr);
  PaintTxtBase();
  // Memos made above are stacked over their older siblings, so the buttons are raised to stay
  // reachable.
  btnScrUp->move(width() - btnScrUp->width(), 0);
  btnScrDn->move(width() - btnScrDn->width(), height() - btnScrDn->height());
  btnScrUp->raise();
  btnScrDn->raise();
}

void TDiaryStrip::SetTxtPos(int pos) {
  const int bar = FChart ? FChart->CursorIdx : -1;
  // Under "なし" each call steps the slot while the cursor differs from LoadedBar; LoadTxtEdits ends
  // that by recording the new bar.
  FCursor.Slot = DiaryCursorSlot(pos, FCursor, bar, FTxtCount);
}

void TDiaryStrip::PaintTxtBase() { update(); }

void TDiaryStrip::LoadTxtEdits(bool focus) {
  if (!TxtBaseActive()) return;
  TChartA& c = *FChart;
  const int cursor = c.CursorIdx;
  // Keeps MemoEnter from reacting while the texts are replaced.
  FUpdating = true;
  for (int slot = 0; slot < FTxtCount; ++slot) {
    TKvMemo* m = FTxtEdits[size_t(slot)];
    // Reckoned from the chart's cursor now, not from LoadedBar: cursor 100 in slot 2 puts bar 98
    // in slot 0 and bar 103 in slot 5.
    const int bar = DiarySlotBar(cursor, FCursor.Slot, slot);
    const QString text = c.InDspRange(bar) && bar < int(c.Datas.size()) ? c.Datas[size_t(bar)].Txt : QString();
    // An unchanged memo keeps its caret.
    if (m->Value() != text) m->SetValue(text);
    m->SetModified(false);
  }
  FUpdating = false;
  if (focus && FCursor.Slot < FTxtCount) {
    TKvMemo* m = FTxtEdits[size_t(FCursor.Slot)];
    // Taking the focus may make another memo run MemoExit and its store; with the modified marks
    // cleared above, nothing is written. MemoEnter finds the cursor slot itself and only colors
    // it.
    m->setFocus();
    QCursor::setPos(m->mapToGlobal(QPoint(-12, QFontMetrics(m->font()).height() / 2)));
  }
  // From here SlotBar maps slots to the bars just loaded; code and style let SaveTxtEdits tell
  // whether the chart still shows the same data.
  FCursor.LoadedBar = cursor;
  FLoadedCode = c.Code;
  FLoadedStyle = c.Style;
  PaintTxtBase();
}

void TDiaryStrip::SaveTxtEdits() {
  // Tests the loaded bar, not the current cursor, as the memos still hold the texts of the last
  // load.
  if (!FChart || !FChart->HasData() || !FChart->InDspRange(FCursor.LoadedBar)) return;
  TChartA& c = *FChart;
  // The memos belong to the bars of the code they were loaded for; another
  // code's file never gets them.
  if (c.Code != FLoadedCode || c.Style != FLoadedStyle) return;
  bool saved = false;
  std::vector<int> bars;
  for (int slot = 0; slot < FTxtCount; ++slot) {
    TKvMemo* m = FTxtEdits[size_t(slot)];
    if (!m->Modified()) continue;
    // SlotBar counts from the last load: loaded bar 100 in slot 3 makes slot 5 bar 102, even if
    // the chart's cursor has since gone to 101.
    const int bar = SlotBar(slot);
    QString error;
    const bool done = c.SaveTxt(bar, m->Value(), true, &error);
    if (!error.isEmpty()) {
      // Kept modified: the next store tries again.
      if (c.View()) c.View()->WarnMessage(error);
      continue;
    }
    // Also reached when SaveTxt returns false without an error; the mark is then cleared, but the
    // bar does not call for a refresh.
    m->SetModified(false);
    if (done) {
      saved = true;
      bars.push_back(bar);
    }
  }
  if (!saved) return;
  // The chart's own diary rows and the diary window on one of these bars
  // show the stored texts.
  c.FillTxtBase(false);
  if (TChartTxtF* f = ChartTxtForm(); f && f->Chart() == &c)
    for (int bar : bars)
      if (f->Bar() == bar) ShowChartTxt(c, bar);
}

void TDiaryStrip::CursorFollow() {
  if (!TxtBaseActive()) return;
  // The order matters: storing needs the old slot and LoadedBar, the slot choice compares the new
  // cursor with LoadedBar, and loading replaces the texts and records the new bar.
  SaveTxtEdits();
  SetTxtPos(FChart->GetTxtPos());
  LoadTxtEdits(false);
  // The entered memo held its slot for this move only.
  FCursor.FocusSlot = -1;
}

void TDiaryStrip::TextSavedElsewhere(TChartA& chart) {
  if (&chart != FChart || !TxtBaseActive()) return;
  LoadTxtEdits(false);
}

// ---- memos

void TDiaryStrip::MemoEnter(TKvMemo* memo) {
  if (FUpdating || !TxtBaseActive()) return;
  SetMemoColor(memo, clWhite);
  const int slot = memo->property("Tag").toInt();
  if (slot == FCursor.Slot) return;
  const int bar = SlotBar(slot);
  if (!FChart->InDataRange(bar)) {
    ControlBeep();
    return;
  }
  // Set before the cursor moves, since CursorFollow takes this slot ahead of the marker position.
  // With bar 100 loaded in slot 2, entering memo 5 makes bar 103 the cursor and keeps it in slot
  // 5, so slot 0 still shows bar 98 and the texts do not shift under the user.
  FCursor.FocusSlot = slot;
  FChart->SetCursorIdx(bar);
  // A cursor kept inside the displayed bars does not move the strip.
  if (FChart->CursorIdx != bar) FCursor.FocusSlot = -1;
}

void TDiaryStrip::MemoExit(TKvMemo* memo) {
  memo->verticalScrollBar()->setValue(0);
  SaveTxtEdits();
  SetMemoColor(memo, MemoColor());
}

bool TDiaryStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SrcTxtE && event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Enter searches upwards through the button's own click and leaves the focus on that button;
      // the key is swallowed even when the strip is not active.
      if (TxtBaseActive()) {
        btnSrcPrior->setFocus();
        btnSrcPrior->click();
      }
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (TKvMemo* m : FTxtEdits)
      if (watched == m || watched == m->viewport()) {
        btnShowTxtClick();
        return true;
      }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- painting

void TDiaryStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TColor strip = StripColor();
  p.fillRect(rect(), Qc(strip));
  if (!TxtBaseActive()) return;
  TChartA& c = *FChart;
  FCursor.Slot = std::clamp(FCursor.Slot, 0, std::max(0, FTxtCount - 1));
  // The memos' scroll bars may be wider than 17 pixels: the right column
  // ends before them.
  const int w = width() - ScrollBarExtraW() - 18;
  const QColor frame = Qc(FrameColor);
  p.setPen(frame);
  p.setBrush(Qt::NoBrush);
  // Columns for the marker, the weekday and the prices or trades; the date lies in the gap from 12
  // to 68. A stroked rectangle reaches one pixel past its QRect, so x1 - 1 puts the right border
  // on x1.
  for (const auto& [x0, x1] : {std::pair{0, 12}, std::pair{68, 86}, std::pair{86, w}})
    p.drawRect(QRect(QPoint(x0, 0), QPoint(x1 - 1, height() - 1)));
  const bool trades = ShowTrades();
  const TColor memoColor = MemoColor();
  for (int slot = 0; slot < FTxtCount; ++slot) {
    TKvMemo* m = FTxtEdits[size_t(slot)];
    const int top = m->y();
    // The first band starts one pixel higher, which puts the top edge of its price box out of
    // sight: top 30 gives y0 -1 and ym 14, while a second top of 135 gives 105 and 120.
    const int y0 = top - DiaryBandH - (slot == 0 ? 1 : 0);
    const int ym = (y0 + top) / 2;
    p.setPen(frame);
    if (slot > 0) p.drawLine(0, top - DiaryBandH, width(), top - DiaryBandH);
    p.drawLine(12, top, width(), top);
    if (slot == FCursor.Slot) {
      // The "[>]" marker.
      p.setPen(Qt::black);
      p.setBrush(Qc(clNavy));
      const QPoint tri[3] = {QPoint(3, y0 + 8), QPoint(3, y0 + 20), QPoint(9, y0 + 14)};
      p.drawPolygon(tri, 3);
      p.setBrush(Qt::NoBrush);
      // When the strip itself holds the focus, it hands it on to the cursor slot's memo.
      if (hasFocus()) m->setFocus();
    } else if (!m->hasFocus()) {
      SetMemoColor(m, memoColor);
    }
    const int bar = DiarySlotBar(c.CursorIdx, FCursor.Slot, slot);
    // Slots beyond the displayed bars are loaded with an empty text and take no typing.
    m->setReadOnly(!c.InDspRange(bar));
    const TChartA::TTxtRowView v = c.TxtBarView(bar, trades);
    p.setPen(frame);
    if (v.Trades) {
      p.drawLine(86, ym, w, ym);
    } else {
      p.drawRect(QRect(QPoint(139, y0), QPoint(191, top - 1)));
      p.drawLine(139, ym, 192, ym);
    }
    if (v.Bar < 0) continue;
    p.setPen(Qt::black);
    if (!v.Time.isEmpty()) {
      TextAt(p, 16, y0 + 4, v.Date);
      TextAt(p, 16, y0 + 16, v.Time);
    } else {
      TextAt(p, 16, y0 + 9, v.Date);
    }
    if (!v.WeekDay.isEmpty()) TextAt(p, 72, y0 + 9, v.WeekDay);
    if (v.Trades) {
      TextAt(p, 88, y0 + 2, QStringLiteral("買付"));
      TextAt(p, 88, ym + 2, QStringLiteral("売却"));
      if (!v.UpMark.isEmpty()) {
        TextAt(p, w - 2, y0 + 3, v.UpText, true);
        p.setPen(Qc(v.UpColor));
        TextAt(p, 88, y0 + 3, v.UpMark);
        p.setPen(Qt::black);
      }
      if (!v.DnMark.isEmpty()) {
        TextAt(p, w - 2, ym + 2, v.DnText, true);
        p.setPen(Qc(v.DnColor));
        TextAt(p, 88, ym + 2, v.DnMark);
      }
    } else {
      TextAt(p, 137, y0 + 9, v.St, true);
      TextAt(p, 190, y0 + 3, v.Hi, true);
      TextAt(p, 190, ym + 2, v.Lo, true);
      TextAt(p, w - 2, y0 + 9, v.Ed, true);
    }
  }
}

void TDiaryStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FTxtBaseResize();
}

void TDiaryStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnStripClick) OnStripClick();
  QWidget::mousePressEvent(event);
}

void TDiaryStrip::mouseDoubleClickEvent(QMouseEvent*) { btnShowTxtClick(); }

void TDiaryStrip::contextMenuEvent(QContextMenuEvent* event) {
  // FPopupMenu turns null by itself when the menu is destroyed; the default handling then takes
  // over.
  if (!FPopupMenu) {
    QWidget::contextMenuEvent(event);
    return;
  }
  FPopupMenu->popup(event->globalPos());
  event->accept();
}

// ---- scrolling

void TDiaryStrip::ScrollPress(bool up) {
  if (!TxtBaseActive()) return;
  FScrollRepeat = true;
  FScrollUp = up;
  // Steps at once, then after 500 ms, then every 200 ms: held for one second it steps at about 0,
  // 500, 700 and 900 ms. The step can end the repeat at the edge, hence the second test of the
  // flag.
  ScrollStep();
  if (FScrollRepeat) FScrollTimer.start(FirstRepeatMs);
}

void TDiaryStrip::ScrollRelease() {
  FScrollRepeat = false;
  FScrollTimer.stop();
}

void TDiaryStrip::ScrollStep() {
  if (!TxtBaseActive()) {
    ScrollRelease();
    return;
  }
  TChartA& c = *FChart;
  const int next = c.CursorIdx + (FScrollUp ? -1 : 1);
  if (next < c.SIndex || next > c.EIndex) {
    ScrollRelease();
    return;
  }
  // The chart's paint moves the strip along (CursorFollow).
  c.SetCursorBar(next);
}

// ---- tool row

void TDiaryStrip::EnableTools(bool on) {
  // The pointers are null until BuildTools has run, so each is tested.
  for (QWidget* w : std::initializer_list<QWidget*>{SrcTxtE, btnSrcPrior, btnSrcNext, btnShowTxt, cmbTxtPos,
                                                    chkTxtDspTrad, cmbTxtGyoCnt})
    if (w) w->setEnabled(on);
}

void TDiaryStrip::chkTxtDspTradClick(QObject* sender) {
  if (!chkTxtDspTrad) return;
  const TChartStyle s = FChart ? FChart->Style : FStyle;
  // Bound by reference to the options of the bar kind, so a click changes them for the kind, not
  // for this chart alone.
  bool& option = StyleInis[s >= chtFun && s <= chtMon ? s : chtDay].TxtDspTrad;
  if (sender) {
    option = chkTxtDspTrad->isChecked();
    PaintTxtBase();
  } else {
    const QSignalBlocker block(chkTxtDspTrad);
    chkTxtDspTrad->setChecked(option);
  }
}

void TDiaryStrip::cmbTxtPosChange(QObject* sender) {
  if (!FChart || !cmbTxtPos) return;
  if (sender) {
    FChart->SetTxtPos(cmbTxtPos->currentIndex());
    PaintTxtBase();
  } else {
    const QSignalBlocker block(cmbTxtPos);
    cmbTxtPos->setCurrentIndex(FChart->GetTxtPos());
  }
}

void TDiaryStrip::cmbTxtGyoCntChange(QObject* sender) {
  if (!FChart || !cmbTxtGyoCnt) return;
  if (sender) {
    // The item index is half the line count: item 5 stores 10 lines and item 0 stores none, which
    // hides the memos at the next layout.
    FChart->SetTxtGyoCnt(cmbTxtGyoCnt->currentIndex() * 2);
    PaintTxtBase();
  } else {
    const QSignalBlocker block(cmbTxtGyoCnt);
    cmbTxtGyoCnt->setCurrentIndex(FChart->GetTxtGyoCnt() / 2);
  }
}

void TDiaryStrip::btnStcTxtClick(bool forward) {
  if (!TxtBaseActive() || !SrcTxtE) return;
  FChart->FindTxt(SrcTxtE->text(), forward);
}

void TDiaryStrip::btnShowTxtClick() {
  TChartToolsLink& tools = ChartToolsLink();
  // An open diary window is closed even without a chart, while opening one needs a chart.
  if (tools.DiaryWindowOpen())
    tools.CloseDiaryWindow();
  else if (FChart)
    tools.ShowDiaryWindow(*FChart);
}
