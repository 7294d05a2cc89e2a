/*
 * Builds and places the controls around a chart and passes signals between the chart, its painting
 * and those controls. The constructor makes the strips, pictures and timers first, then connects
 * the chart and creates the painting. After a paint, AfterPaint carries out what the painting
 * asked of the controls; after a resize, TxtBaseResize fits the diary strip and places it at the
 * bottom. The diary rows and the fitting of the progress label wait until they are needed.
 * Placement functions check their strips for null and leave a chart that only calculates alone.
 */
#include "chartview/ChartAWidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

#include "chart/ChartServices.h"
#include "chartview/ChartPointer.h"
#include "components/ErrorReport.h"
#include "controls/bars/ScrollBarA.h"
#include "controls/buttons/CheckRadio.h"
#include "controls/buttons/RadioKv.h"
#include "controls/combos/ComboBoxA.h"
#include "controls/edits/KvKikanEdit.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/edits/KvMemo.h"
#include "controls/edits/UpDown.h"
#include "controls/panels/CustomControls.h"
#include "datastore/chartshared/ChartTexts.h"
#include "platform/Exception.h"
#include "platform/Fonts.h"

namespace {

constexpr int StripH = 22;       // the tool strips
constexpr int ChildStripH = 12;  // the child chart's scroll strip
constexpr int TxtRowTop = 3;     // first diary row, below the bar
constexpr int TxtRowStep = 29;   // rows overlap by one pixel
constexpr int TxtRowH = 30;
constexpr int TxtLeft = 236;  // date and trade columns left of the rows
constexpr int TxtBarH = 3;
constexpr TColor TxtBarLine = 0xFF9090;

QColor Qc(TColor c) { return ColorToQColor(c); }

// Sets both roles because plain widgets fill with Window and text editors with Base, so strips and
// diary rows can share this helper.
void SetBackground(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Base, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// The nearest widget before w in its window's focus chain that takes focus.
QWidget* TabStopBefore(QWidget* w) {
  // The focus chain is a ring, so the walk ends when it comes back to w; null means no other
  // widget in the window takes focus.
  for (QWidget* p = w->previousInFocusChain(); p && p != w; p = p->previousInFocusChain())
    if (p->focusPolicy() != Qt::NoFocus) return p;
  return nullptr;
}

}  // namespace

// ---- TChartStrip

void TChartStrip::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Without a handler no painter is opened, so strips that just hold buttons keep their plain
  // background.
  if (!OnPaint) return;
  QPainter p(this);
  OnPaint(p);
}

void TChartStrip::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(*event);
  QWidget::mousePressEvent(event);
}

void TChartStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Runs after the base class, so the handler reads the new size.
  if (OnResize) OnResize();
}

// ---- construction

TChartAWidget::TChartAWidget(QWidget* parent, std::unique_ptr<TChartA> chart)
    : TChartAHolder(chart ? std::move(chart) : std::make_unique<TChartA>()), TChartWidget(*Owned_, parent) {
  TChartA& c = ChartA();
  // Loading stays on until the strips, the timers and the painting exist, and is cleared just
  // before the chart gets its first size.
  c.Loading = true;
  // The order counts: the right strip takes its height from the left one, and LoadGlyphs sets
  // icons on the buttons of both without checking them.
  BuildLeftStrip();
  BuildRightStrip();
  BuildBottomStrips();
  BuildGauge();
  LoadGlyphs();
  BuildTimers();
  c.SetView(this);
  c.Loaded();
  // The timers exist before this object does, which is why their handlers test Painting_ first.
  Painting_ = std::make_unique<TChartPainting>(c, this);
  c.Loading = false;
  c.SetSize(width(), height());
  InitInteraction();
}

TChartAWidget::~TChartAWidget() {
  // Both timers call into the painting, so they stop before it is destroyed.
  if (FTimerResize) FTimerResize->stop();
  if (FTimerFlash) FTimerFlash->stop();
  // The painting goes first: it gives back a lock level a rebuild still holds.
  Painting_.reset();
  // The chart outlives this widget: it saves without a view.
  ChartA().SetView(nullptr);
}

TChartToolButton* TChartAWidget::AddToolButton(TChartStrip* strip, const QString& hint) {
  auto* b = new TChartToolButton(strip);
  b->setToolTip(hint);
  // The position is a placeholder; PlaceToolBars sets the column later from the widths of the
  // buttons to the left.
  b->setGeometry(0, 0, 20, StripH);
  return b;
}

// Ties one button to one menu. click handles the button itself and popup the moment before the
// menu drops; both may be null, while itemClick is called without a check and must be given. The
// handlers receive the button or the chosen action as sender, so one method can serve as both
// click and itemClick.
TChartToolButton* TChartAWidget::AddMenuButton(TChartStrip* strip, TChartMenuId menu, const QString& hint,
                                               void (TChartAWidget::*click)(QObject*),
                                               void (TChartAWidget::*popup)(QObject*),
                                               void (TChartAWidget::*itemClick)(QObject*)) {
  TChartToolButton* b = AddToolButton(strip, hint);
  b->setObjectName(QString::fromLatin1(ChartMenuDef(menu).Name));
  if (click) b->OnClick = [this, click](QObject* s) { (this->*click)(s); };
  Menus[size_t(menu)].SetMaker([this, menu, itemClick] {
    return BuildChartMenu(menu, this, [this, itemClick](QAction* a) { (this->*itemClick)(a); });
  });
  // Hands out the menu held in Menus instead of building another, so the button and other users of
  // that entry share one QMenu and its state.
  b->DropdownMenu.SetMaker([this, menu] { return Menus[size_t(menu)].data(); });
  if (popup) {
    b->OnPopup = [this, popup](QObject* s) { (this->*popup)(s); };
  }
  return b;
}

void TChartAWidget::BuildLeftStrip() {
  FChildBase = new TChartStrip(this);
  FChildBase->resize(width(), ChildStripH);
  ChildScroll = new TScrollBarA(Qt::Horizontal, FChildBase);
  ChildScroll->setObjectName(QStringLiteral("ChildScroll"));
  ChildScroll->setToolTip(QStringLiteral("左右に動かせば、子チャートの表示を変更する"));
  ChildScroll->OnAfterScroll = [this](QObject* s, TScrollCode, int, int) { ChildScrollScroll(s); };
  FChildBase->OnResize = [this] {
    const int w = ScrollBarH();
    // Pushes the arrow buttons out of sight on both sides: with an extent of 17 and a strip 400
    // wide, the bar starts at -17 and is 434 wide.
    ChildScroll->setGeometry(-w, 0, FChildBase->width() + 2 * w, FChildBase->height());
  };
  // Hidden until SetChildStripVisible turns it on; ChildStripHeight reports 0 until then.
  FChildBase->hide();

  FToolBaseL = new TChartStrip(this);
  FToolBaseL->resize(FToolBaseL->width(), StripH);
  FBtnCandle =
      AddMenuButton(FToolBaseL, cmCandle, QStringLiteral("ローソク足の形状etc"), &TChartAWidget::BtnCandleClick,
                    &TChartAWidget::BtnCandlePopup, &TChartAWidget::BtnCandleClick);
  FBtnScale = AddMenuButton(FToolBaseL, cmScale, QStringLiteral("目盛"), &TChartAWidget::BtnScaleClick,
                            &TChartAWidget::BtnScalePopup, &TChartAWidget::BtnScaleClick);
  FBtnInvert = AddMenuButton(FToolBaseL, cmInvert, QStringLiteral("上下反転"), &TChartAWidget::BtnInvertClick,
                             &TChartAWidget::BtnInvertPopup, &TChartAWidget::BtnInvertClick);
  FBtnTrade = AddMenuButton(FToolBaseL, cmTrade, QStringLiteral("トレード"), nullptr, &TChartAWidget::BtnTradePopup,
                            &TChartAWidget::BtnTradeClick);
  // This menu has no tool button to announce that it opens, so aboutToShow calls the update that
  // OnPopup does for the others. FPopMySim returns the same menu.
  Menus[cmMySim].SetMaker([this] {
    QMenu* m = BuildChartMenu(cmMySim, this, [this](QAction* a) { PopMySimClick(a); });
    connect(m, &QMenu::aboutToShow, this, [this, m] { PopMySimPopup(m); });
    return m;
  });
  FPopMySim.SetMaker([this] { return Menus[cmMySim].data(); });
  FBtnDiver = AddMenuButton(
      FToolBaseL, cmDiver, QStringLiteral("ダイバージェンス・下部指標四季ゾーン・日柄・月齢・ＳＱ日縦横バーを表示"),
      &TChartAWidget::BtnDiverClick, &TChartAWidget::BtnDiverPopup, &TChartAWidget::BtnDiverClick);
  // The old-price button has no action of its own: its left click drops the
  // menu, as the trade button's does.
  FBtnOld = AddMenuButton(FToolBaseL, cmOld, QStringLiteral("旧株価シフト表示"), nullptr, &TChartAWidget::BtnOldPopup,
                          &TChartAWidget::BtnOldClick);
}

// Makes a box that can't be typed into; its value changes through the arrow buttons. Loaded is
// left to the caller, who first sets the data type and geometry.
TKvMaskEdit* TChartAWidget::AddBarEdit(const QString& hint) {
  auto* e = new TKvMaskEdit(FBarEditBase);
  e->setToolTip(hint);
  e->SetAlignment(Qt::AlignCenter);
  e->SetButtonStyle(ebsUpDownLR);
  e->SetColor(Qc(clInfoBk));
  e->setReadOnly(true);
  return e;
}

void TChartAWidget::BuildRightStrip() {
  FToolBaseR = new TChartStrip(this);
  // Takes the left strip's height, so BuildLeftStrip must have run.
  FToolBaseR->resize(FToolBaseR->width(), FToolBaseL->height());

  FAnimeBase = new TChartStrip(this);
  FAnimeBase->resize(FAnimeBase->width(), FToolBaseR->height());
  FAnimeBase->hide();
  // One handler serves all the animation buttons and the speed choice, and gets the clicked
  // control as its argument.
  auto animeClick = [this](QObject* s) { BtnAnimeClick(s); };
  FBtnAnimeStop = AddToolButton(FAnimeBase, QStringLiteral("アニメーション一時停止"));
  FBtnAnimeStop->OnClick = animeClick;
  FBtnAnimeRun = AddToolButton(FAnimeBase, QStringLiteral("アニメーション動作"));
  FBtnAnimeRun->OnClick = animeClick;
  FAnimeSpeed = new TRadioKv(FAnimeBase);
  FAnimeSpeed->setGeometry(20, 0, 89, FAnimeBase->height());
  FAnimeSpeed->SetItems({"1", "2", "3", "4", "5"});
  FAnimeSpeed->setToolTip(QStringLiteral("スピード選択...[1]最速～[5]最遅"));
  FAnimeSpeed->OnClick = animeClick;
  FBtnAnimeTime = AddToolButton(FAnimeBase, QStringLiteral("基準間隔(秒数)設定"));
  FBtnAnimeTime->OnClick = animeClick;

  FBtnAnime =
      AddToolButton(FToolBaseR, QStringLiteral("チャートを過去へ移動してクリック。最終までアニメーション表示します "
                                               "(×：クリックで閉じる)"));
  FBtnAnime->OnClick = animeClick;
  FBtnFreePrice =
      AddToolButton(FToolBaseR, QStringLiteral("└終値]⇔[始値]⇔[高値]⇔[安値]⇔[終値]⇔始値┘... 自由入力の切替"));
  FBtnFreePrice->OnClick = [this](QObject* s) { BtnFreePriceClick(s); };

  ChartA().EditKind = 3;  // the close
  FBarEditBase = new TChartStrip(this);
  FBarEditBase->resize(FBarEditBase->width(), FToolBaseR->height());
  FBarEditBase->hide();
  FEditDate = AddBarEdit(QStringLiteral("入力日を変更。[<]前へ移動、[>]後ろへ移動"));
  FEditDate->SetDataType(dtDate);
  FEditDate->setGeometry(0, 0, 110, 20);
  FEditKind = AddBarEdit(QStringLiteral("始値・高値・安値・終値を変更。[<]前へ移動、[>]後ろへ移動"));
  FEditKind->SetDataType(dtString);
  FEditKind->setGeometry(0, 0, 70, 20);
  FEditPrice = new TKvMaskEdit(FBarEditBase);
  FEditPrice->setToolTip(QStringLiteral("終値自由入力：一時的な表示のみの株価を自由入力出来ます"));
  FEditPrice->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FEditPrice->SetDataType(dtInteger);
  FEditPrice->SetButtonStyle(ebsUpDownLR);
  FEditPrice->KeepFocus = true;
  FEditPrice->setGeometry(0, 0, 95, 20);
  FEditPrice->OnValidate = [this](TKvMaskEdit& s, bool& canNext, QString& msg) { EditPriceValidate(&s, canNext, msg); };
  FEditPrice->OnKeyPress = [this](TKvMaskEdit& s, QChar& key) { EditPriceKeyPress(&s, key); };
  FEditPrice->Loaded();  // the price box finishes its loading at once
  // Pairs each box with the method for its arrows. Date and kind finish loading here, the price
  // box already has, so the arrows are asked for after Loaded in all three cases.
  for (const auto& pair : {std::pair{FEditDate, &TChartAWidget::EditDateUpDownClick},
                           std::pair{FEditKind, &TChartAWidget::EditKindUpDownClick},
                           std::pair{FEditPrice, &TChartAWidget::EditPriceUpDownClick}}) {
    TKvMaskEdit* edit = pair.first;
    auto handler = pair.second;
    if (edit != FEditPrice) edit->Loaded();
    // A box may have no arrow buttons; it then stays without a handler.
    if (TKvUpDown* ud = edit->UpDown()) {
      // The date and kind arrows get an increment of -1, while the price box keeps its own step.
      if (edit != FEditPrice) ud->Increment_ = Currency(-1);
      ud->OnClick = [this, edit, handler](TUDBtnType b) { (this->*handler)(edit, int(b)); };
    }
  }

  FBtnDraw = AddMenuButton(FToolBaseR, cmDraw, QStringLiteral("右クリックで「描画設定画面」"), nullptr,
                           &TChartAWidget::BtnDrawPopup, &TChartAWidget::BtnDrawClick);
  FBtnDraw->OnMouseDown = [this](QObject* s, QMouseEvent& e) { BtnDrawMouseDown(s, e); };
  FBtnCross =
      AddMenuButton(FToolBaseR, cmCross, QStringLiteral("十字線とチップ表示、カーソル目盛、横線へ日柄"),
                    &TChartAWidget::BtnCrossClick, &TChartAWidget::BtnCrossPopup, &TChartAWidget::BtnCrossClick);
  FBtnColor =
      AddMenuButton(FToolBaseR, cmColor, QStringLiteral("背景色・目盛線色・ローソク色設定"),
                    &TChartAWidget::BtnColorClick, &TChartAWidget::BtnColorPopup, &TChartAWidget::BtnColorClick);
  FBtnLegend = AddMenuButton(
      FToolBaseR, cmLegend, QStringLiteral("期間足／トレンド分析・凡例ソート・凡例現在値・日誌とメモ行数"),
      &TChartAWidget::BtnLegendClick, &TChartAWidget::BtnLegendPopup, &TChartAWidget::BtnLegendItemClick);

  // A child of the widget itself, not of the right strip, so PlaceToolBars doesn't move it;
  // PlaceKikanBase puts it in its corner.
  FBtnSync = new TWakuButton(this);
  FBtnSync->setObjectName(QStringLiteral("FBtnSync"));
  FBtnSync->resize(48, 20);
  FBtnSync->setToolTip(QStringLiteral("指標設定画面と同期する"));
  FBtnSync->OnMouseDown = [this](TWakuButton& s, QMouseEvent& e) { BtnSyncMouseDown(&s, e); };

  for (int i = 0; i < 3; ++i) {
    auto* b = new TChartToolButton(this);
    // The Tag holds the button's index, the same one that is used for ShiftButtons and PaneCandle.
    b->setProperty("Tag", i);
    b->setGeometry(0, 0, 22, StripH);
    b->setFixedWidth(22);
    b->setToolTip(QStringLiteral("下部へローソク足表示"));
    b->OnClick = [this](QObject* s) { ShiftButtonClick(s); };
    // Hidden until a paint reports a place for it; AfterPaint then moves and shows it.
    b->hide();
    ShiftButtons[size_t(i)] = b;
    ChartA().PaneCandle[size_t(i)] = false;
  }
  Menus[cmHeight].SetMaker([this] {
    QMenu* m = BuildChartMenu(cmHeight, this, [this](QAction* a) { PopHeightClick(a); });
    connect(m, &QMenu::aboutToShow, this, [this, m] { PopHeightPopup(m); });
    return m;
  });
  FPopHeight.SetMaker([this] { return Menus[cmHeight].data(); });
}

void TChartAWidget::SetShiftButtonsVisible(bool on) {
  for (TChartToolButton* b : ShiftButtons) b->setVisible(on);
}

// The style's scroll bar thickness. It sets the height of the bottom strip and how far the child
// scroll bar sticks out at each side, so both follow the desktop's style.
int TChartAWidget::ScrollBarH() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

void TChartAWidget::BuildBottomStrips() {
  const int sbH = ScrollBarH();
  FKikanBase = new TChartStrip(this);
  FKikanBase->resize(FKikanBase->width(), sbH);
  SetBackground(FKikanBase, Qt::white);

  FCmbKikan = new TComboBoxA(FKikanBase);
  FCmbKikan->setEditable(true);
  FCmbKikan->setMaxVisibleItems(13);
  QFont f = FCmbKikan->font();
  f.setPointSize(9);
  FCmbKikan->setFont(f);
  // Starts one row above the strip and is one pixel higher, so its top border is cut off and its
  // lower edge meets the strip's: with 17, it covers rows -1 to 16.
  FCmbKikan->setGeometry(0, -1, 56, sbH + 1);
  FCmbKikan->setToolTip(QStringLiteral("表示期間を「リスト」から選ぶ／直接「足数＋Enter」入力"));
  FCmbKikan->OnChange_ = [this](QObject* s) { CmbKikanChange(s); };
  FCmbKikan->OnSelect_ = [this](QObject* s) { CmbKikanSelect(s); };

  FKikanEdit = new TKvKikanEdit(FKikanBase);
  FKikanEdit->setToolTip(QStringLiteral("自～至の表示範囲"));
  FKikanEdit->OnChange = [this](TKvKikanEdit& s) { KikanEditChange(&s); };
  // Either pair of arrows may be missing. The handler gets the pair that was clicked, which tells
  // the start of the range from its end.
  for (TUpDown* ud : {FKikanEdit->UpDownS(), FKikanEdit->UpDownE()})
    if (ud) ud->OnClick = [this, ud](TUDBtnType b) { KikanUpDownChanging(ud, int(b)); };

  ChkOldKikan = new TKvCheckBox(FKikanBase);
  ChkOldKikan->setObjectName(QStringLiteral("ChkOldKikan"));
  ChkOldKikan->setGeometry(0, 0, 15, sbH);
  ChkOldKikan->setToolTip(
      QStringLiteral("過去期間表示中に、銘柄変更や株価読込を実行しても「同じ過去期間」を表示する／しない"));
  connect(ChkOldKikan, &QCheckBox::clicked, this, [this] { ChkOldKikanClick(ChkOldKikan); });

  FScrollBar = new TScrollBarA(Qt::Horizontal, FKikanBase);
  FScrollBar->setGeometry(0, -1, 100, sbH + 1);
  FScrollBar->setToolTip(QStringLiteral("左右に動かして表示位置を変更、右端で[>]をクリックして未来を表示"));
  FScrollBar->OnAfterScroll = [this](QObject* s, TScrollCode code, int pos, int moving) {
    ScrollBarAfterScroll(s, int(code), pos, moving);
  };

  FTxtBase = new TChartStrip(this);
  FTxtBase->setObjectName(QStringLiteral("FTxtBase"));
  FTxtBase->setToolTip(QStringLiteral("クリックで「メモ検索」"));
  // Every chart paint repaints the strip; see-through, its repaint would
  // repaint the chart under it, and that paint the strip again, for ever.
  FTxtBase->setAutoFillBackground(true);
  // A starting height for three rows; TxtBaseResize replaces it with one worked out from the
  // chart's row count.
  FTxtBase->resize(width(), 3 * TxtRowH + 3);
  FTxtBase->OnMouseDown = [this](QMouseEvent& e) { TxtBaseMouseDown(FTxtBase, e); };
  FTxtBase->OnResize = [this] { TxtBaseResize(); };
  FTxtBase->OnPaint = [this](QPainter& p) { TxtBasePaint(FTxtBase, p); };
  // One pixel wide is enough for now: TxtBaseResize needs its height of 3, and PaintTxtBar
  // replaces the picture when the real one differs.
  FTxtBar = QImage(1, TxtBarH, QImage::Format_RGB32);
  // The diary rows are text editors, each with its own document: they are
  // made when the strip first shows them (MakeTxtMemos), so the panes a
  // layout does not place, and rows a chart does not show, cost nothing.
  // They take the background the chart had when the strip was built.
  TxtMemoBack = Qc(ChartA().BackColor);
}

// Makes the rows up to ACount that don't exist yet and leaves the others alone, so repeated calls
// are cheap and a smaller count removes nothing. Rows are filled from the first on, so the row
// before a new one exists when the tab order needs it.
void TChartAWidget::MakeTxtMemos(int ACount) {
  if (!FTxtBase) return;
  for (int i = 0; i < std::min(ACount, int(FTxtMemos.size())); ++i) {
    if (FTxtMemos[size_t(i)]) continue;
    auto* m = new TKvMemo(FTxtBase);
    m->setProperty("Tag", i);
    SetBackground(m, TxtMemoBack);
    // Rows start at 3, 32, 61 and so on. The width of 100 is provisional; TxtBaseResize stretches
    // each row to the widget's right edge.
    m->setGeometry(TxtLeft, TxtRowTop + TxtRowStep * i, 100, TxtRowH);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setToolTip(QStringLiteral("株価とメモの表示、売買記録があれば表示。[Ctrl]＋[F]でメモ検索"));
    m->OnEnter = [this](QObject* s) { TxtMemoEnter(s); };
    m->OnExit = [this](QObject* s) { TxtMemoExit(s); };
    // Sends the row's mouse and key events through eventFilter before the editor sees them.
    m->installEventFilter(this);
    // Tab moves through the rows in row order, from where the strip's rows
    // stood when they were made with it.
    if (i > 0)
      QWidget::setTabOrder(FTxtMemos[size_t(i - 1)], m);
    else if (QWidget* before = TabStopBefore(FTxtBase))
      QWidget::setTabOrder(before, m);
    // A child created after its parent is on the screen stays hidden until it is shown itself.
    m->show();  // shown with the strip, like a row made before it showed
    FTxtMemos[size_t(i)] = m;
  }
}

void TChartAWidget::BuildGauge() {
  // The progress panel covers the chart; it is placed at its corner.
  FGaugeBase = new TChartStrip(this);
  FGaugeBase->setGeometry(0, 0, 100, 55);
  FGaugeBase->hide();
  FGauge = new TChartGauge(FGaugeBase);
  FGauge->BackColor = Qc(clNavy);
  FGauge->ForeColor = Qc(clAqua);
  FGaugeLabel = new QLabel(FGaugeBase);
  FGaugeLabel->setAlignment(Qt::AlignCenter);
  // Lets the gauge show through where the label lies across it.
  FGaugeLabel->setAttribute(Qt::WA_TranslucentBackground);
  QFont f = MakeFont(QStringLiteral("ＭＳ Ｐ明朝"), 14);
  f.setBold(true);
  FGaugeLabel->setFont(f);
  QPalette p = FGaugeLabel->palette();
  p.setColor(QPalette::WindowText, Qc(clNavy));
  FGaugeLabel->setPalette(p);
}

void TChartAWidget::LoadGlyphs() {
  // Needs the buttons of both strips to exist. The order of the three steps matters as well: the
  // main kind is set between loading the candle pictures and the rest.
  Pictures.LoadCandles();
  ChartA().MainKind = chiCandle;  // the set keeps the kind the user chose
  Pictures.LoadRest();
  FBtnCandle->setIcon(Pictures.BmpCandle0);
  // A pixmap's cache key identifies its content, so this records which candle picture the button
  // now carries.
  FCandleGlyphKey = Pictures.BmpCandle0.cacheKey();
  FBtnScale->setIcon(Pictures.BmpLogar1);
  FBtnInvert->setIcon(Pictures.BmpInvert0);
  FBtnAnime->setIcon(Pictures.BmpAnime0);
  FBtnFreePrice->setIcon(Pictures.BmpNewEd0);
  FBtnDraw->setIcon(Pictures.BmpErase1);
  FBtnCross->setIcon(Pictures.BmpLine1);
  FBtnLegend->setIcon(Pictures.BmpLegend1);
  FBtnSync->SetGlyph(Pictures.BmpGetIndex);
  for (TChartToolButton* b : ShiftButtons) b->setIcon(Pictures.BmpCandle1);
  FBtnOld->setIcon(LoadChartPicture(QStringLiteral("KV_OLD")));
  FBtnTrade->setIcon(LoadChartPicture(QStringLiteral("KV_TRADEAV")));
  FBtnDiver->setIcon(LoadChartPicture(QStringLiteral("KV_DIVER")));
  FBtnColor->setIcon(LoadChartPicture(QStringLiteral("KV_BKCOLOR")));
  FBtnAnimeStop->setIcon(LoadChartPicture(QStringLiteral("KV_STOP")));
  FBtnAnimeRun->setIcon(LoadChartPicture(QStringLiteral("KV_MOVE")));
  FBtnAnimeTime->setIcon(LoadChartPicture(QStringLiteral("KV_CLOCK")));
}

void TChartAWidget::BuildTimers() {
  FTimerResize = new QTimer(this);
  FTimerResize->setInterval(20);
  // Fires once per start. StartResizeTimer leaves a running timer alone, so a series of resizes is
  // answered 20 ms after its first one and can't push the re-layout further away.
  FTimerResize->setSingleShot(true);
  connect(FTimerResize, &QTimer::timeout, this, [this] {
    if (Painting_) Painting_->FResizeTimer();
  });
  // The blink of an item: one outline per firing, 200 ms apart, so the
  // window keeps answering while it flashes.
  FTimerFlash = new QTimer(this);
  // Repeats until StopBlinkTimer ends it; each firing goes through FlashHighlight to the painting.
  FTimerFlash->setInterval(200);
  connect(FTimerFlash, &QTimer::timeout, this, &TChartAWidget::FlashHighlight);
}

// ---- placement

void TChartAWidget::PlaceToolBars() {
  TChartA& c = ChartA();
  // A chart that only calculates has nothing to place, and a call while the strips are still being
  // built finds null pointers.
  if (c.CalcOnly || !FToolBaseL || !FBarEditBase) return;
  // Sets the controls side by side in the order given, keeps their rows and shrinks the strip to
  // the sum of their widths: six buttons of 20 make a strip of 120. Hidden controls take up room
  // too.
  auto lay = [](TChartStrip* strip, std::initializer_list<QWidget*> controls) {
    int x = 0;
    for (QWidget* w : controls) {
      w->move(x, w->y());
      x += w->width();
    }
    strip->resize(x, strip->height());
  };
  lay(FToolBaseL, {FBtnCandle, FBtnScale, FBtnInvert, FBtnTrade, FBtnDiver, FBtnOld});
  FToolBaseL->move(1, 0);
  lay(FToolBaseR, {FBtnAnime, FBtnFreePrice, FBtnDraw, FBtnCross, FBtnColor, FBtnLegend});
  // A wide chart keeps 50 pixels free at its right edge: at a width of 800, a strip of 120 starts
  // at 630 instead of 680.
  const int right = c.IsWide() ? width() - 50 : width();
  FToolBaseR->move(right - FToolBaseR->width(), 0);
  lay(FAnimeBase, {FBtnAnimeStop, FBtnAnimeRun, FAnimeSpeed, FBtnAnimeTime});
  // Stands against the left side of the right strip, so that strip must already have its place.
  FAnimeBase->move(FToolBaseR->x() - FAnimeBase->width(), 0);
  // The bar edits overlap their left neighbour by one pixel.
  FEditDate->move(0, 0);
  // With widths of 110, 70 and 95 the boxes start at 0, 109 and 178, and the strip becomes 273
  // wide.
  FEditKind->move(FEditDate->width() - 1, 0);
  FEditPrice->move(FEditDate->width() + FEditKind->width() - 2, 0);
  FBarEditBase->resize(FEditPrice->x() + FEditPrice->width(), FBarEditBase->height());
  // Lines up the strip's right edge with that of the animation button, so it extends to the left
  // from there and needs the right strip laid out first.
  FBarEditBase->move(FToolBaseR->x() + FBtnAnime->x() + FBtnAnime->width() - FBarEditBase->width(), FToolBaseR->y());
}

// Does two jobs: it places the bottom bar under the chart rectangle each time, and while a paint
// is running it also draws the bar's frame and the splitter grip on the canvas.
void TChartAWidget::PlaceKikanBase() {
  TChartA& c = ChartA();
  if (c.CalcOnly || !FKikanBase) return;
  const QRect r = c.ChartRect();
  const int rBottom = r.top() + r.height();  // the first row below the rectangle
  FKikanBase->setGeometry(r.left() + 1, rBottom, c.ChartWidth() - (c.Is3D() ? 1 : 2), FKikanBase->height());
  // Each control starts where the one before it ends, so the order of these lines matters. The
  // first one starts at -1, which hides its left border.
  FCmbKikan->move(-1, FCmbKikan->y());
  FKikanEdit->move(FCmbKikan->x() + FCmbKikan->width(), FKikanEdit->y());
  ChkOldKikan->move(FKikanEdit->x() + FKikanEdit->width(), ChkOldKikan->y());
  // Takes the rest of the strip plus 2 pixels. In a strip of 600 with 271 used, it starts at 270
  // and is 331 wide, so its right border falls just outside.
  FScrollBar->setGeometry(ChkOldKikan->x() + ChkOldKikan->width(), FScrollBar->y(),
                          FKikanBase->width() - (FCmbKikan->width() + FKikanEdit->width() + ChkOldKikan->width()) + 2,
                          FScrollBar->height());
  PlaceChildStrip();

  // Frame of the bottom toolbar and the line above it, while painting.
  if (c.Painting() && !FKikanBase->isHidden()) {
    TChartCanvas& cv = c.Canvas();
    cv.Pen = TChartPen{.Color = clBlack, .Style = psSolid, .Width = 1};
    const QRect k = FKikanBase->geometry();
    // The first corner is repeated at the end because a polyline doesn't close itself. The sides
    // lie one pixel outside the strip, which would otherwise cover them.
    const std::array<QPoint, 5> frame{QPoint(k.left() - 1, k.top()), QPoint(k.right() + 1, k.top()),
                                      QPoint(k.right() + 1, k.bottom()), QPoint(k.left() - 1, k.bottom()),
                                      QPoint(k.left() - 1, k.top())};
    cv.Polyline(frame);
    // Draws on the last row of the chart rectangle, directly above the strip.
    cv.Line(r.left() + 1, rBottom - 1, r.left() + r.width(), rBottom - 1);
    if (c.GetPaneCount() > 0) {
      QRect main;
      c.GetMainRect(main);
      // An application-wide override cursor is what the user sees, so it is asked first and the
      // widget's own cursor counts only without one. The outline is drawn just while the vertical
      // resize cursor is up.
      if (QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() == Qt::SizeVerCursor
                                            : cursor().shape() == Qt::SizeVerCursor) {
        cv.Pen = TChartPen{.Color = clSilver, .Style = psSolid, .Width = 1};
        cv.Brush.Style = bsClear;
        const QRect g = c.GetGripRect();
        cv.RoundRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1, 5, 5);
      }
      const QPixmap& grip = c.GetParam().bVSplit ? Pictures.BmpVSplit1 : Pictures.BmpVSplit0;
      // QRect's right and bottom are the last pixels inside, so 1 is added to get the edge. The
      // picture starts 14 pixels left of and 7 above that corner.
      cv.Draw(main.right() + 1 - 14, main.bottom() + 1 - 7, grip.toImage());
    }
  }
  // Placed one pixel past the right edge to hide its border: with a width of 48 in a widget of 800
  // it starts at 753.
  FBtnSync->move(width() - FBtnSync->width() + 1, 19);
}

// The child chart's strip lies just inside the top of the chart rectangle;
// its scroll bar is wider than the strip by both arrow buttons, so only the
// track shows.
void TChartAWidget::PlaceChildStrip() {
  TChartA& c = ChartA();
  if (c.CalcOnly || !FChildBase) return;
  const QRect r = c.ChartRect();
  const int shift = c.Is3D() ? 2 : 0;
  // A rectangle narrower than 2 pixels would give a negative width, so 0 is the least. With a 3D
  // chart the strip moves 2 right and 2 up.
  FChildBase->setGeometry(r.left() + 1 + shift, r.top() + 1 - shift, std::max(0, r.width() - 2), ChildStripH);
  const int w = ScrollBarH();
  ChildScroll->setGeometry(-w, 0, FChildBase->width() + 2 * w, FChildBase->height());
}

// Fits the diary strip to the chart's row count: makes missing rows, shows or hides them, sets the
// strip's height, then moves it to the bottom edge and redraws its bar. Placing has to come after
// the height because the strip's top is counted from the bottom.
void TChartAWidget::TxtBaseResize() {
  TChartA& c = ChartA();
  if (c.CalcOnly || !FTxtBase) return;
  // The limit of 5 matches the loop below, which indexes FTxtMemos up to 4.
  const int n = std::clamp(c.GetTxtCount(), 0, 5);
  MakeTxtMemos(n);
  int y = 0;
  for (int i = 0; i < 5; ++i) {
    TKvMemo* m = FTxtMemos[size_t(i)];
    if (!m) continue;
    // Rows beyond the count are hidden but kept, so a larger count later shows the same editors
    // again.
    m->setVisible(i < n);
    if (i >= n) continue;
    m->setGeometry(TxtLeft, m->y(), std::max(0, width() - TxtLeft), m->height());
    // One pixel less than the height because neighbouring rows share a border line.
    y += m->height() - 1;
  }
  FTxtBase->setEnabled(n > 0);
  // Three rows give 3 * 29 + 3 + 1 = 91. Without rows only the bar's 3 pixels remain, so the strip
  // doesn't vanish altogether.
  const int h = y + FTxtBar.height() + (n > 0 ? 1 : 0);
  if (FTxtBase->height() != h) {
    FTxtBase->OnResize = nullptr;  // the new height lays out nothing more
    FTxtBase->resize(FTxtBase->width(), h);
    FTxtBase->OnResize = [this] { TxtBaseResize(); };
  }
  PlaceTxtBase();
  PaintTxtBar();
}

void TChartAWidget::PaintTxtBar() {
  if (!FTxtBase) return;
  // At least one pixel wide, as an image without width is null and can't be painted on.
  QImage bar(std::max(1, FTxtBase->width()), TxtBarH, QImage::Format_RGB32);
  bar.fill(FTxtBase->palette().color(QPalette::Window));
  QPainter p(&bar);
  p.setPen(Qc(TxtBarLine));
  p.drawLine(0, 0, bar.width() - 1, 0);
  // The second line separates the bar from the rows, so it is left out when there are none.
  if (ChartA().GetTxtCount() > 0) p.drawLine(0, 2, bar.width() - 1, 2);
  p.end();
  // Every chart paint asks for the strip: only a changed one repaints.
  if (bar == FTxtBar) return;
  FTxtBar = std::move(bar);
  FTxtBase->update();
}

void TChartAWidget::PlaceTxtBase() {
  if (FTxtBase) FTxtBase->setGeometry(0, height() - FTxtBase->height(), width(), FTxtBase->height());
}

// ---- the view

TChartAView::TStripSizes TChartAWidget::StripSizes() {
  // Before both strips exist the answer is the empty default; afterwards the first member is true
  // and the two heights follow.
  if (!FKikanBase || !FTxtBase) return {};
  return {true, FKikanBase->height(), FTxtBase->height()};
}

void TChartAWidget::PlaceGauge() {
  if (!FGaugeBase || !FGauge || !FGaugeLabel) return;
  TChartA& c = ChartA();
  FGaugeBase->setGeometry(0, 0, width(), height());
  SetBackground(FGaugeBase, Qc(c.BackColor));
  FGauge->move((FGaugeBase->width() - FGauge->width()) / 2, (FGaugeBase->height() - FGauge->height()) / 2);
  FGauge->resize(120, 75);
  FGaugeLabel->setText(GetKakugen());
  // Fitting the maxim measures its text at each size it tries, which loads
  // the glyphs of a font the rest of the window hardly uses; every pane is
  // placed at every resize but the panel shows only while a run is long.
  // A hidden panel keeps the label where it lies across the chart and
  // fits it when it shows (the text and the places it depends on are those
  // set here until the next placement).
  FGaugeLabel->setGeometry(0, FGauge->y() * 2 / 3, FGaugeBase->width(), FGaugeLabel->height());
  FGaugeFitPending = true;
  if (!FGaugeBase->isHidden()) FitGaugeLabel();
}

void TChartAWidget::FitGaugeLabel() {
  FGaugeFitPending = false;
  // Starts at 15 points and goes down one at a time until the text fits the panel's width. It
  // stops at 9 even if the text is still too wide.
  QFont f = FGaugeLabel->font();
  int size = 15;
  f.setPointSize(size);
  while (size > 9 && QFontMetrics(f).horizontalAdvance(FGaugeLabel->text()) > FGaugeBase->width()) {
    f.setPointSize(--size);
  }
  FGaugeLabel->setFont(f);
  // adjustSize finds the height for the chosen font but also narrows the label to its text; the
  // next line gives back the full width so that the text stays centred.
  FGaugeLabel->adjustSize();
  FGaugeLabel->setGeometry(0, FGauge->y() * 2 / 3, FGaugeBase->width(), FGaugeLabel->height());
}

void TChartAWidget::SetLegendGlyph(bool wide) {
  if (FBtnLegend) FBtnLegend->setIcon(wide ? Pictures.BmpLegend1 : Pictures.BmpLegend2);
}

int TChartAWidget::ChildStripHeight() { return FChildBase && !FChildBase->isHidden() ? FChildBase->height() : 0; }

void TChartAWidget::SetChildStripVisible(bool on) {
  if (FChildBase) FChildBase->setVisible(on);
}

bool TChartAWidget::MouseClientPos(QPoint& p) {
  // While an event's own position is set, it counts instead of the pointer's present place, which
  // may have moved on since the event was sent.
  p = EventPos_ ? *EventPos_ : mapFromGlobal(ChartPointer().Pos());
  return true;
}

// The re-layout follows the rebuilt chart's first paint (the painting starts
// the timer then). The lock holds back every paint of the main window, so
// once the run is done the chart paints once off the screen: that paint
// lays out what the screen then shows.
void TChartAWidget::WndLockTaken() {
  // A zero timer runs once control is back in the event loop, after the caller has finished. The
  // lock may have been given back by then, hence the test at the start.
  QTimer::singleShot(0, this, [this] {
    TChartA& c = ChartA();
    if (!c.WndLocked) return;
    // Nothing can be painted at this size, and with no paint nothing would follow to give back the
    // lock, so it is released here.
    if (width() <= 0 || height() <= 0) {
      c.ReleaseWndLock();
      return;
    }
    QImage first(width(), height(), QImage::Format_RGB32);
    try {
      c.Draw(&first);
    } catch (const std::exception& e) {
      qCritical("chart paint: %s", qPrintable(ExceptionMessage(e)));
      // A failed paint can't be relied on to lead to the re-layout, so the lock goes at once;
      // otherwise the main window would stay frozen. After a good paint it is deliberately not
      // released here.
      c.ReleaseWndLock();
    }
  });
}

// ---- the painting's host

bool TChartAWidget::PointerOverTxtBase() {
  if (!FTxtBase || FTxtBase->isHidden()) return false;
  return FTxtBase->rect().contains(FTxtBase->mapFromGlobal(ChartPointer().Pos()));
}

int TChartAWidget::ToolPanelWidth() { return FToolBaseL && !FToolBaseL->isHidden() ? FToolBaseL->width() : 0; }

void TChartAWidget::StartResizeTimer() {
  if (!FTimerResize->isActive()) FTimerResize->start();
}

void TChartAWidget::StartBlinkTimer() { FTimerFlash->start(); }

void TChartAWidget::StopBlinkTimer() { FTimerFlash->stop(); }

void TChartAWidget::FlashHighlight() {
  if (Painting_) Painting_->FBlinkTimer();
}

// Carries out on the controls what a paint has asked for. Plain flags trigger a step, while an
// optional value that isn't set leaves its control as it was, so the painting need only name what
// changes.
void TChartAWidget::AfterPaint(const TAfterPaint& a) {
  if (a.LayoutBottomBar) PlaceKikanBase();
  if (a.PlaceChildStrip && FChildBase && !FChildBase->isHidden()) PlaceChildStrip();
  if (a.ModeCaption && FBtnSync) FBtnSync->SetCaption(*a.ModeCaption);
  if (a.PaintTxtBar) PaintTxtBar();
  if (a.InvalidateTxtBase && FTxtBase) FTxtBase->update();
  if (a.AnimeStopEnabled && FBtnAnimeStop) FBtnAnimeStop->setEnabled(*a.AnimeStopEnabled);
  if (a.AnimeRunEnabled && FBtnAnimeRun) FBtnAnimeRun->setEnabled(*a.AnimeRunEnabled);
  // The drawings' part: their cursor, and the save a damaged line asked for.
  if (a.CursorShape >= 0) ApplyDrawCursor(a.CursorShape);
  if (a.SaveLin) ChartA().MemToCdsLin(true);
  // The shift projection's toggle buttons beside their bands.
  for (size_t k = 0; k < ShiftButtons.size(); ++k) {
    TChartToolButton* b = ShiftButtons[k];
    // No entry means the button stays as it is; hiding it takes an entry with Visible off.
    if (!b || !a.ShiftButtons[k]) continue;
    const TAfterPaint::TShiftButton& place = *a.ShiftButtons[k];
    // RightMid is the middle of the button's right edge: for (300, 100) a button of 22 by 22 goes
    // to (278, 89). It is moved before it is shown so it doesn't flash up at its old place.
    if (place.Visible) b->move(place.RightMid.x() - b->width(), place.RightMid.y() - b->height() / 2);
    b->setVisible(place.Visible);
  }
  if (a.CursorMoved) FollowCursor();
  if (a.RefreshIndexResults) IndexPanelTools().ShowIndexResultLabels(ChartA());
}

// Opens a run: set the range, show the panel, then StepGauge for each step, EndGauge to fill it
// and HideGauge to take it away.
void TChartAWidget::StartGauge(int max) {
  FGauge->MinValue = 0;
  FGauge->MaxValue = max;
  FGauge->SetProgress(0);
  // The fitting that PlaceGauge put off has to happen before the panel is shown.
  if (FGaugeFitPending) FitGaugeLabel();
  FGaugeBase->show();
  FGaugeBase->raise();
  // Lets the panel appear before the long run blocks the event loop. User input is held back so no
  // click or key can start something else in between.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TChartAWidget::GaugeVisible() { return FGaugeBase && !FGaugeBase->isHidden(); }

void TChartAWidget::StepGauge() {
  FGauge->SetProgress(FGauge->Progress() + 1);
  // repaint draws at once; update would wait for an event loop that doesn't turn during the run.
  FGauge->repaint();
}

void TChartAWidget::EndGauge() {
  FGauge->SetProgress(FGauge->MaxValue);
  FGauge->repaint();
}

void TChartAWidget::HideGauge() { FGaugeBase->hide(); }

// ---- events

void TChartAWidget::resizeEvent(QResizeEvent* event) {
  TChartWidget::resizeEvent(event);
  // The rows take their width from the widget, so they are laid out again after the base class has
  // handled the new size.
  TxtBaseResize();
}

void TChartAWidget::showEvent(QShowEvent* event) {
  TChartWidget::showEvent(event);
  ChartA().VisibleChanged(true);
}

void TChartAWidget::hideEvent(QHideEvent* event) {
  TChartWidget::hideEvent(event);
  // A hidden chart does not paint: a rebuild's lock level goes now.
  ChartA().ReleaseWndLock();
  ChartA().VisibleChanged(false);
}

void TChartAWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  TChartA& c = ChartA();
  // DblClick takes no position, so the chart must have the event's coordinates before the call.
  c.MouseX = event->position().toPoint().x();
  c.MouseY = event->position().toPoint().y();
  c.DblClick();
}

// Gives the diary rows' handlers the first look at clicks and keys. Mouse presses go on to the
// editor in any case; a key is swallowed when a handler clears it. Events of other objects fall
// through to the base class.
bool TChartAWidget::eventFilter(QObject* watched, QEvent* event) {
  for (TKvMemo* m : FTxtMemos) {
    if (m != watched) continue;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      TxtMemoMouseDown(m, *static_cast<QMouseEvent*>(event));
    } else if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      // A copy the handler may change: setting it to 0 means the key is used up, and neither
      // TxtMemoKeyPress nor the editor gets it.
      int key = k->key();
      TxtMemoKeyDown(m, key, k->modifiers());
      if (key == 0) return true;
      // Keys without text, such as the arrows, have no character to offer and skip the second
      // handler.
      if (!k->text().isEmpty()) {
        QChar ch = k->text().at(0);
        TxtMemoKeyPress(m, ch);
        // A cleared character keeps the editor from typing it. A replaced one has no effect,
        // because the editor still receives the original event.
        if (ch.isNull()) return true;
      }
    }
  }
  return TChartWidget::eventFilter(watched, event);
}
