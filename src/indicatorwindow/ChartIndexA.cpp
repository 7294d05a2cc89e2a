/*
 * Builds the indicator settings panel and moves values between its controls and one settings set,
 * either docked to a chart or as a tool window of its own (FScrMode). CurItemSets, CurParam and
 * CurSimThs choose the set: the bound chart's, or else an entry of the shared tables by bar kind
 * and mode. ShowParams fills the controls from it; a user's change goes back through ApplyChange,
 * which stores the controls and then redraws. FUpdating is true while code fills controls, so the
 * signals they send are not taken for edits. Parameter pages are built on first use, so a lookup
 * by name may find nothing and is tested each time.
 */
#include "indicatorwindow/ChartIndexA.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartview/ChartAWidget.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "controls/ControlEnvironment.h"
#include "controls/buttons/RadioGroupA.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/edits/KvStaticTextN.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/PriceRules.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ChartSettingsCombos.h"
#include "indicatorwindow/FitLook.h"
#include "indicatorwindow/IdxTree.h"
#include "indicatorwindow/IndexCatalogue.h"
#include "indicatorwindow/IndexTreeImages.h"
#include "indicatorwindow/LineDlgOpener.h"
#include "indicatorwindow/PageSplit.h"
#include "indicatorwindow/PanelJob.h"
#include "indicatorwindow/ResultListView.h"
#include "indicatorwindow/RuleTexts.h"
#include "indicatorwindow/SimReadouts.h"
#include "indicatorwindow/diary/DiaryStrip.h"
#include "screeningui/CalcIndexF.h"
#include "signals/optimiser/OptimiserRun.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

// The bar kind and mode the tool window starts with. The constructor applies them only when
// FScrMode is set; a docked panel takes both from its chart in SetChart.
TChartStyle TChartIndexAF::RememberedStyle = chtDay;
int TChartIndexAF::RememberedMode = 8;

namespace {

// The position is the tab number that the rest of the code tests: 0 is the memo strip, 1 the tree
// with its parameter pages, and 2 and up are result lists. A list's kind is its tab number less 1,
// so a new caption put in the middle would shift the kinds after it.
const char* const TabCaptions[] = {"日　 誌", "指標 設定", "指標 成績", "ダイバー", "２番 天底", "四季ゾーン"};

// SetStyleNo puts this over the table's first caption whenever the bar kind is set. A value other
// than minute, week or month takes the daily text.
QString TabZeroCaption(TChartStyle style) {
  switch (style) {
    case chtFun:
      return QStringLiteral("分Data");
    case chtWeek:
      return QStringLiteral("週Data");
    case chtMon:
      return QStringLiteral("月Data");
    default:
      return QStringLiteral("日　 誌");
  }
}

// Guards the tables that are indexed by bar kind: a value outside the range would read beyond
// them. Callers either fall back on chtDay or leave their work undone.
bool ValidStyle(TChartStyle s) { return s >= chtFun && s <= chtMon; }

}  // namespace

// The components must exist before the tree is given its rows. The tree gets the address of FRows,
// so later changes to the rows need only a repaint of its viewport. OptRow -1 means that no
// optimise cell is held down. The style is set before the mode because the mode's refresh reads
// the set of that style.
TChartIndexAF::TChartIndexAF(bool scrMode, QWidget* parent) : QWidget(parent), FScrMode(scrMode) {
  setObjectName(QStringLiteral("ChartIndexAF"));
  setWindowTitle(QStringLiteral(" 指標設定...最適指標と多数決指標の候補選び"));
  CreateComponents();
  IdxTree->SetRows(&FRows);
  IdxTree->SetScrMode(FScrMode);
  IdxTree->OptRow = -1;
  if (FScrMode) {
    SetStyleNo(RememberedStyle);
    SetIniModeNo(RememberedMode);
  }
}

TChartIndexAF::~TChartIndexAF() = default;

// Only the width is the panel's own. TabControlChange switches FPanelWidth between 284 and 380 and
// then calls updateGeometry, without which the layout would keep the old hint.
QSize TChartIndexAF::sizeHint() const { return QSize(FPanelWidth, QWidget::sizeHint().height()); }

void TChartIndexAF::CreateComponents() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(1);

  auto makeExpButton = [this](const char* name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setToolTip(QStringLiteral("ツリーを開く・閉じる"));
    connect(b, &QToolButton::clicked, this, [this] { ExpandTree(IdxTree->ExpandState()); });
    return b;
  };

  // The tool window's row: style, period and mode.
  pnlTop = new QWidget(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(2, 2, 2, 2);
  top->setSpacing(2);
  btnTreeExpB = makeExpButton("btnTreeExpB", pnlTop);
  top->addWidget(btnTreeExpB);
  rdoStyle = new QButtonGroup(pnlTop);
  const char* styles[] = {"日", "週", "月"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(styles[i]), pnlTop);
    r->setObjectName(QStringLiteral("rdoStyle%1").arg(i));
    rdoStyle->addButton(r, i);
    top->addWidget(r);
  }
  // The button ids 0, 1 and 2 lie 2 below the bar kinds: a click on the second button gives id 1
  // and so TChartStyle(3), and SetStyleNo takes the 2 off again to find the button. idClicked
  // comes from clicks only, so a setChecked from code does not return here.
  connect(rdoStyle, &QButtonGroup::idClicked, this, [this](int id) {
    if (!FScrMode || FUpdating) return;
    SetStyleNo(TChartStyle(id + 2));
    Renew();
  });
  cmbKikan = new QComboBox(pnlTop);
  cmbKikan->setObjectName(QStringLiteral("cmbKikan"));
  top->addWidget(cmbKikan, 1);
  // The period belongs to the set in the shared table, so the bar kind and the mode are both
  // tested before they index it. Renew then reads the index back and refills the list.
  connect(cmbKikan, &QComboBox::activated, this, [this](int index) {
    if (!FScrMode || FUpdating || !ValidStyle(FStyle) || FIniMode < 0 || FIniMode >= ChtSetCount) return;
    ChartParams[FStyle][size_t(FIniMode)].ComboIndex = index;
    Renew();
  });
  cmbIniMode = new QComboBox(pnlTop);
  cmbIniMode->setObjectName(QStringLiteral("cmbIniMode"));
  top->addWidget(cmbIniMode, 1);
  connect(cmbIniMode, &QComboBox::activated, this, [this](int index) {
    if (!FScrMode || FUpdating) return;
    SetIniModeNo(index);
    Renew();
  });
  root->addWidget(pnlTop);

  // The chart panel's tool row.
  pnlTool = new QWidget(this);
  pnlTool->setObjectName(QStringLiteral("pnlTool"));
  pnlTool->setFixedHeight(21);
  auto* toolRows = new QVBoxLayout(pnlTool);
  toolRows->setContentsMargins(0, 0, 0, 0);
  toolRows->setSpacing(0);
  // Row 1: the panel's tools, or on tab 0 the memo strip's.
  stkTool = new QStackedWidget(pnlTool);
  stkTool->setObjectName(QStringLiteral("stkTool"));
  stkTool->setFixedHeight(21);
  auto* toolRow = new QWidget(stkTool);
  stkTool->addWidget(toolRow);
  toolRows->addWidget(stkTool);
  auto* tool = new QHBoxLayout(toolRow);
  tool->setContentsMargins(2, 0, 2, 0);
  // Eight tools share the narrow panel's row: packed close so that the
  // boxes' captions stay whole.
  tool->setSpacing(0);
  btnTreeExpA = makeExpButton("btnTreeExpA", pnlTool);
  tool->addWidget(btnTreeExpA);
  auto makeCheck = [this, tool](QCheckBox*& box, const char* name, const char* caption) {
    box = new QCheckBox(QString::fromUtf8(caption), pnlTool);
    box->setObjectName(QLatin1String(name));
    tool->addWidget(box);
  };
  makeCheck(chkFit, "chkFit", "最適化");
  makeCheck(chkRev, "chkRev", "売買逆");
  makeCheck(chkSim, "chkSim", "シミュレ");
  tool->addStretch(1);
  btnDspSrc = new QToolButton(pnlTool);
  btnDspSrc->setObjectName(QStringLiteral("btnDspSrc"));
  btnDspSrc->setAutoRaise(true);
  connect(btnDspSrc, &QToolButton::clicked, this, [this] { btnDspSrcClick(btnDspSrc); });
  tool->addWidget(btnDspSrc);
  // toggled is also sent when code sets the box, hence the test of FUpdating. Fitting is written
  // here, ahead of the general store, because ApplyFitLook reads it from the current set before
  // ApplyChange runs.
  connect(chkFit, &QCheckBox::toggled, this, [this] {
    if (FUpdating) return;
    CurParam().Fitting = chkFit->isChecked();
    ApplyFitLook();
    ApplyChange();
  });
  connect(chkRev, &QCheckBox::toggled, this, [this] { ApplyChange(); });
  connect(chkSim, &QCheckBox::toggled, this, [this] { ApplyChange(); });
  root->addWidget(pnlTool);

  TabControl = new QTabBar(this);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabControl->setToolTip(QStringLiteral("各種成績一覧は[Ｗクリック][右クリック]で再計算"));
  TabControl->setExpanding(false);
  TabControl->setUsesScrollButtons(true);
  for (const char* c : TabCaptions) TabControl->addTab(QString::fromUtf8(c));
  TabControl->setCurrentIndex(1);
  // A press beside the tabs reports -1, which SetTab ignores. In the tool window SetTab goes back
  // to tab 1, so the pointer is moved only if the pressed tab really became the current one.
  connect(TabControl, &QTabBar::tabBarClicked, this, [this](int index) {
    SetTab(index);
    // The pointer follows to the centre of the chosen tab.
    if (index >= 0 && TabControl->currentIndex() == index)
      QCursor::setPos(TabControl->mapToGlobal(TabControl->tabRect(index).center()));
  });
  // A double or right click on a result tab computes its list again.
  TabControl->setContextMenuPolicy(Qt::CustomContextMenu);
  // BuildResultList works on the current tab, so an event for another tab is dropped here. The
  // argument true passes over the cached rows; a plain tab change may still use them.
  connect(TabControl, &QTabBar::tabBarDoubleClicked, this, [this](int index) {
    if (index >= 2 && index == TabControl->currentIndex()) BuildResultList(true);
  });
  connect(TabControl, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const int index = TabControl->tabAt(p);
    if (index >= 2 && index == TabControl->currentIndex()) BuildResultList(true);
  });
  root->addWidget(TabControl);

  pnlSplit = new QSplitter(Qt::Vertical, this);
  pnlSplit->setObjectName(QStringLiteral("pnlSplit"));
  pnlSplit->setChildrenCollapsible(false);
  IdxTree = new TIdxTree(pnlSplit);
  pnlPage = new QWidget(pnlSplit);
  pnlPage->setObjectName(QStringLiteral("pnlPage"));
  auto* page = new QVBoxLayout(pnlPage);
  page->setContentsMargins(0, 0, 0, 0);
  pgcIndex = new QStackedWidget(pnlPage);
  pgcIndex->setObjectName(QStringLiteral("pgcIndex"));
  // Page 0 is the empty page; one page per parameter page of the catalogue,
  // filled by the parameter pages.
  for (int i = 0; i <= TreePageLast; ++i) {
    // The pages go in by ascending number because a tree item's PageNo is used directly as the
    // index in this stack. Leaving one out would send every later item to the wrong page.
    auto* w = new QWidget(pgcIndex);
    w->setObjectName(QStringLiteral("tsIndex%1").arg(i));
    pgcIndex->addWidget(w);
  }
  pgcIndex->setCurrentIndex(0);
  page->addWidget(pgcIndex);
  // The page's share of the split is the user's, remembered in the settings.
  new TPageSplitKeeper(pnlSplit, IdxPageH);
  root->addWidget(pnlSplit, 1);

  pnlList = new QWidget(this);
  pnlList->setObjectName(QStringLiteral("pnlList"));
  {
    auto* l = new QVBoxLayout(pnlList);
    l->setContentsMargins(0, 0, 0, 0);
    lvResult = new TResultListView(pnlList);
    lvResult->setObjectName(QStringLiteral("lvResult"));
    lvResult->OnRowClick = [this](int row, TResultHit hit) { ResultRowClick(row, hit); };
    l->addWidget(lvResult);
  }
  root->addWidget(pnlList, 1);
  FTxtBase = new TDiaryStrip(this);
  // The strip's tools become page 1 of stkTool, after the panel's own row at 0. TabControlChange
  // switches between the two by these numbers, so the order of the addWidget calls matters.
  stkTool->addWidget(FTxtBase->BuildTools(stkTool));
  root->addWidget(FTxtBase, 1);

  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  auto* bottom = new QVBoxLayout(pnlBottom);
  bottom->setContentsMargins(2, 2, 2, 2);
  bottom->setSpacing(1);
  KaiL = new QLabel(pnlBottom);
  KaiL->setObjectName(QStringLiteral("KaiL"));
  UriL = new QLabel(pnlBottom);
  UriL->setObjectName(QStringLiteral("UriL"));
  // The last simulation's read-outs, two to a row after their caption.
  {
    auto* results = new QWidget(pnlBottom);
    results->setObjectName(QStringLiteral("pnlSimResult"));
    auto* g = new QGridLayout(results);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(0);
    // A read-out with a caption opens a new row and goes to column 1; one without continues the
    // row. Captions "A", "", "B" give the cells (0,1), (0,2) and (1,1), with column 0 left for the
    // captions. The first read-out opens a row even if its caption is empty, since row is still
    // -1.
    int row = -1, col = 1;
    for (const TReadoutControl& c : ReadoutControls) {
      if (*c.RowCaption || row < 0) {
        ++row;
        col = 1;
        // The marks' rows are captioned by the labels that name the mode's
        // way of computing them.
        QLabel* caption = row == 0 ? KaiL : row == 1 ? UriL : new QLabel(QString::fromUtf8(c.RowCaption), results);
        g->addWidget(caption, row, 0);
      }
      auto* t = new TKvStaticTextN(results);
      // ShowSimResults finds the box again by this object name, taken from the same table row that
      // later supplies its value.
      t->setObjectName(QString::fromLatin1(c.Name));
      t->SetFmtFloat(QString::fromLatin1(c.Format));
      // Written through once, so every read-out starts at its 0.
      t->SetPost(QString());
      t->SetPost(QString::fromUtf8(c.Suffix));
      t->setMinimumWidth(70);
      g->addWidget(t, row, col++);
    }
    // The lamps of the conversions the code allows; they only light.
    const std::pair<const char*, const char*> lamps[] = {{"btnEnDollar", "国内銘柄のドル換算...表示可能"},
                                                         {"btnDollarEn", "米国銘柄の円換算　...表示可能"}};
    for (const auto& [name, caption] : lamps) {
      ++row;
      auto* b = new QToolButton(results);
      // The names are the keys by which ShowSimResults enables a lamp. Until it has run for a
      // bound chart both stay disabled.
      b->setObjectName(QString::fromLatin1(name));
      b->setText(QStringLiteral("●"));
      b->setAutoRaise(true);
      b->setEnabled(false);
      g->addWidget(b, row, 0, Qt::AlignRight);
      g->addWidget(new QLabel(QString::fromUtf8(caption), results), row, 1, 1, 2);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    bottom->addWidget(results);
  }
  root->addWidget(pnlBottom);

  // The parameter pages and the bottom strip's options, from the binding rows.
  FControls.Build(pgcIndex, pnlBottom, this);
  // EnsurePage returns at once for a page already built, so a page may be asked for here, by the
  // tree and again by the page change below, and is still built only once.
  FControls.OnNeedPage = [this](int page) { EnsurePage(page); };
  // Whoever turns to a page finds it built.
  connect(pgcIndex, &QStackedWidget::currentChanged, this, [this](int page) { EnsurePage(page); });
  FControls.OnEditValidate = [this](TKvMaskEdit& e, bool& canNext) { EditValidate(e, canNext); };
  FControls.OnStep = [this](TKvMaskEdit& e) { UpDownClick(e); };
  FControls.OnCombo = [this](QWidget* c) { CmbChange(c); };
  FControls.OnClick = [this](QWidget* c, const TParamBinding& row) { ControlClick(c, row); };
  FControls.OnLineButton = [this](QWidget* b, int page, bool isLine) { LineButtonClick(b, page, isLine); };
  for (const char* name : {"rdgSimPrice", "rdgFunGap", "rdgSimYosumi", "rdgSimDtn"})
    if (auto* g = FControls.As<TRadioGroupA>(QString::fromLatin1(name)))
      g->OnClickR = [this, g](QObject*, int) { RdgBtnClickR(*g); };

  CreateModeMenus();
  CreatePageTools();
  CreatePanelTools();

  IdxTree->OnChecked = [this](int row, bool checked) { IdxTreeChecked(row, checked); };
  IdxTree->OnCellPressed = [this](int row, int col) { IdxTreeCellPressed(row, col); };
  IdxTree->OnOptReleased = [this](int row) { IdxTreeOptReleased(row); };
  IdxTree->OnRowSelected = [this](int row) { IdxTreeChange(row); };
  IdxTree->OnExpandChanged = [this] { UpdateExpandGlyph(); };

  pnlTop->setVisible(FScrMode);
  pnlTool->setVisible(!FScrMode);
  // The panel asks for its width but never holds the page wider than the
  // window allows.
  if (!FScrMode) {
    setMinimumSize(1, 1);
    setMaximumWidth(FPanelWidth);
  }
  // The panel opens on tab 1, so the parts of the other tabs are hidden by hand here; from then on
  // TabControlChange decides what is visible.
  pnlList->hide();
  FTxtBase->hide();
  UpdateExpandGlyph();
}

// ------------------------------------------------------------ current set

TItemSetRec& TChartIndexAF::CurItemSets() {
  // A bound chart's own set comes before the tables. Without one, an invalid bar kind reads the
  // daily entry and the mode is clamped, so an FIniMode of -1 gives entry 0. The result is a
  // reference to the live set: writing through it changes the settings themselves.
  if (IsChartBound()) return FChart->GetItemSets();
  return ChtSlots[ValidStyle(FStyle) ? FStyle : chtDay][size_t(std::clamp(FIniMode, 0, ChtSetCount - 1))];
}

TSimThRec& TChartIndexAF::CurSimThs() {
  if (IsChartBound()) return FChart->GetSimThs();
  return ChtSimThs[ValidStyle(FStyle) ? FStyle : chtDay][size_t(std::clamp(FIniMode, 0, ChtSetCount - 1))];
}

// CurItemSets, CurSimThs and this method make the same choice and must go on doing so. If one
// differed, the items of one set would be shown and stored with the parameters of another.
TChartParam& TChartIndexAF::CurParam() {
  if (IsChartBound()) return FChart->GetParam();
  return ChartParams[ValidStyle(FStyle) ? FStyle : chtDay][size_t(std::clamp(FIniMode, 0, ChtSetCount - 1))];
}

// ------------------------------------------------------------ binding

void TChartIndexAF::SetChart(TChartA* chart) {
  // A null chart or the one already held changes nothing, so calling this again is no way to
  // refresh the panel; Renew is.
  if (!chart || chart == FChart) return;
  // Set before the calls below, because the bar kind and mode refreshes reach the current set
  // through FChart.
  FChart = chart;
  FTxtBase->SetChart(IsChartBound() ? chart : nullptr, chart->Style);
  SetStyleNo(chart->Style);
  SetIniModeNo(chart->IniMode);
  // The strip keeps the menu of the first chart that brought one.
  if (!FTxtBase->PopupMenu())
    if (auto* w = dynamic_cast<TChartAWidget*>(chart->View())) FTxtBase->SetPopupMenu(w->PopupMenu);
  FTxtBaseResize();
  Renew();
}

void TChartIndexAF::Unbind(TChartA* chart) {
  // Only the chart now held is let go. A chart that leaves after another took its place must not
  // clear the newer binding. The pointer is cleared and the chart is not deleted.
  if (!chart || chart != FChart) return;
  FChart = nullptr;
  FTxtBase->SetChart(nullptr, FStyle);
}

// A visible docked panel is hidden before it is bound to the chart and shown again as the last
// step, so its refill takes place out of sight. The tool window stays up: it gets its mode list
// and tree here and is then filled by Renew.
void TChartIndexAF::ShowForChart(TChartA* chart) {
  if (isVisible() && !FScrMode) hide();
  SetChart(chart);
  pnlTop->setVisible(FScrMode);
  pnlTool->setVisible(!FScrMode);
  if (FScrMode) {
    FUpdating = true;
    FillSimCombo(*cmbIniMode, -1, 1, false, 1, QString());
    // The list is set to a mode only for 0 and 1; any other mode is shown as entry 0. FIniMode
    // keeps its value, so a mode of 8 still selects table entry 8 while the box stands at 0.
    cmbIniMode->setCurrentIndex(FIniMode == 0 || FIniMode == 1 ? FIniMode : 0);
    FUpdating = false;
  }
  SetTab(1);
  if (FScrMode) {
    BuildIdxTree();
    Renew();
  } else {
    show();
  }
}

// Updates whatever depends on the bar kind, but not the parameter values, which Renew brings.
// FStyle is assigned first because the tool window's current set is picked by it, and the fit look
// and shift list below read that set.
void TChartIndexAF::SetStyleNo(TChartStyle style) {
  FStyle = style;
  if (QAbstractButton* b = rdoStyle->button(int(style) - 2)) {
    const QSignalBlocker block(rdoStyle);
    b->setChecked(true);
  }
  ApplyFitLook();
  TabControl->setTabText(0, TabZeroCaption(style));
  // The memo strip's tools serve daily bars; they show the chart's options.
  FTxtBase->SetChart(IsChartBound() ? FChart : nullptr, style);
  FTxtBase->EnableTools(style == chtDay);
  FTxtBase->chkTxtDspTradClick(nullptr);
  FTxtBase->cmbTxtPosChange(nullptr);
  FTxtBase->cmbTxtGyoCntChange(nullptr);
  LoadTxtEdits(false);
  if (auto* oldKn = FControls.BuiltAs<QComboBox>(QStringLiteral("cmbOldKn")); oldKn && ValidStyle(style)) {
    // The former flag is put back rather than set to false, so a call made in the middle of a
    // longer fill does not end that fill's protection. ShowParams and EnsurePage do the same.
    const bool was = FUpdating;
    FUpdating = true;
    FillShiftCombo(*oldKn, style, TChartStyle(CurParam().OldKn));
    FUpdating = was;
  }
  // The profit sessions and weighting belong to minute bars.
  for (const char* name : {"chkbKjRieki", "chkbCalcSess", "CalcSessE"})
    if (QWidget* w = FControls.Built(QString::fromLatin1(name))) w->setEnabled(style == chtFun);
}

// The menu and mark captions are written on every call, even for an unchanged mode; the rest runs
// only when the mode differs. A mode outside the table leaves the name in the menu text empty.
void TChartIndexAF::SetIniModeNo(int mode) {
  const QString name = mode >= 0 && mode < ChtSetCount ? SimNames[1][size_t(mode)] : QString();
  mnuAllInit->setText(QStringLiteral("＜%1＞全初期化(&A)").arg(name));
  if (!FScrMode) {
    KaiL->setText(QStringLiteral("  ▲買マーク         利益率"));
    UriL->setText(QStringLiteral("  ▼売マーク         利益率"));
  } else if (mode > 1) {
    KaiL->setText(QStringLiteral(" 選んだ[▲買マーク]で計算する"));
    UriL->setText(QStringLiteral(" 選んだ[▼売マーク]で計算する"));
  } else {
    KaiL->setText(QStringLiteral(" 選んだ[▲買ﾏｰｸ]を選択候補にする"));
    UriL->setText(QStringLiteral(" 選んだ[▼売ﾏｰｸ]を選択候補にする"));
  }
  // FIniMode is stored before the chart is told of the mode. Should the chart call back with that
  // same mode, the call ends at this test instead of going round again.
  if (mode == FIniMode) return;
  FIniMode = mode;
  if (FScrMode && cmbIniMode->count() > 0) {
    const QSignalBlocker block(cmbIniMode);
    cmbIniMode->setCurrentIndex(mode == 0 || mode == 1 ? mode : 0);
  }
  ApplyFitLook();
  RefreshSimButton();
  // A chart that already has the mode, as when SetChart or Renew took it from the chart, is not
  // set a second time.
  if (IsChartBound() && FChart->IniMode != mode) FChart->SetIniMode(mode);
}

// Brings the whole panel up to the current set. The rows are emptied first, then refilled by
// ShowParams and given their mark counts by ShowSimResults. The chart's bar kind and mode are
// taken over before any value is read, since the values shown depend on both.
void TChartIndexAF::Renew() {
  FRows.Clear();
  if (IsChartBound()) {
    if (FChart->Style != FStyle) SetStyleNo(FChart->Style);
    if (FChart->IniMode != FIniMode) SetIniModeNo(FChart->IniMode);
  }
  if (FScrMode && ValidStyle(FStyle)) {
    FUpdating = true;
    FillKikanCombo(FStyle, *cmbKikan);
    const int index = CurParam().ComboIndex;
    // A stored index that the refilled list does not have shows no selection: with five entries, 7
    // becomes -1. The stored index itself is left alone.
    cmbKikan->setCurrentIndex(index >= 0 && index < cmbKikan->count() ? index : -1);
    FUpdating = false;
  }
  ShowParams();
  SetRuleTexts();
  ShowSimResults();
  RefreshResultFlags();
  // The chart may show other bars now; what the strip holds was stored
  // when its memo was left.
  LoadTxtEdits(false);
}

void TChartIndexAF::ShowAvCrossItems() {
  for (const auto& [name, direction] : {std::pair{"cmbAvAk", "上"}, std::pair{"cmbAvAu", "下"}})
    if (auto* c = FControls.BuiltAs<QComboBox>(QString::fromLatin1(name))) {
      // The texts are replaced in place instead of refilling the list, so the box keeps its
      // current index. The loop ends at the shorter of the two lists.
      const QStringList items = AvCrossItems(CurParam(), FStyle, QString::fromUtf8(direction));
      for (int i = 0; i < c->count() && i < items.size(); ++i) c->setItemText(i, items[i]);
    }
}

void TChartIndexAF::SetRuleTexts() {
  // The number marks progress: 7320 on the way in and 7329 at the end, so a 7320 left behind tells
  // that the work broke off in between. ShowSimResults and ShowParams mark their start and end
  // with 7330 and 7339, and 7310 and 7319.
  ErrNo.store(7320);
  ShowAvCrossItems();
  TRuleContext cx;
  cx.Style = FStyle;
  cx.HasChart = IsChartBound();
  if (cx.HasChart) {
    TChartA& c = *FChart;
    cx.CurrencyMark = GetCurrencyMark(c.Code);
    // This box is never shown. It is filled by the same routine as the visible period list, which
    // turns the chart's period index into its text.
    QComboBox periods;
    FillKikanCombo(c.Style, periods);
    cx.PeriodText = periods.itemText(c.GetComboIndex());
    if (auto* painting = dynamic_cast<TChartPainting*>(c.Painting())) painting->GetRatioName(cx.RatioName);
    c.GetCodeName(cx.CodeName);
    c.GetExCdName(1, cx.ExCdName);
    c.GetVolUnit(false, false, cx.VolUnit);
    TChtItems shown;
    c.GetChtIndexs(shown);
    cx.Fibo = shown.Contains(chiFibo);
    cx.FiboC = shown.Contains(chiFiboC);
    cx.FiboF = shown.Contains(chiFiboF);
    cx.Gann = shown.Contains(chiGann);
  }
  // The texts are worked out from the parameters and the context alone, then written by control
  // name. A name on a page not yet built gives a null target, fails both casts and is skipped;
  // EnsurePage calls this method again once the page exists.
  const TRuleTexts texts = BuildRuleTexts(CurParam(), cx);
  for (const TCaptionWrite& w : texts.Captions) {
    QWidget* target = FControls.Built(w.Name);
    if (auto* l = qobject_cast<QLabel*>(target))
      l->setText(w.Text);
    else if (auto* b = qobject_cast<QAbstractButton*>(target))
      b->setText(w.Text);
    else
      continue;
    if (w.Colours != TRuleColouring::Unchanged) {
      const TRuleColours colours = RuleColours(true);
      const bool buy = w.Colours == TRuleColouring::Buy;
      // A label does not paint its Window colour unless it fills its background, so without this
      // call the brush set below would not be seen.
      target->setAutoFillBackground(true);
      QPalette pal = target->palette();
      pal.setColor(QPalette::Window, buy ? colours.FirstBrush : colours.SecondBrush);
      pal.setColor(QPalette::WindowText, buy ? colours.FirstPen : colours.SecondPen);
      target->setPalette(pal);
    }
  }
  for (const TEnableWrite& e : texts.Enables)
    if (QWidget* w = FControls.Built(e.Name)) w->setEnabled(e.Enabled);
  ErrNo.store(7329);
}

void TChartIndexAF::ShowSimResults() {
  if (!IsChartBound()) return;
  ErrNo.store(7330);
  TChartA& c = *FChart;
  // The tree's mark counts of every buy signal and its sell partner.
  for (int i = 2; i <= 127; ++i) {
    // The tree row is looked up by the signal's name without its last character, the stem it
    // shares with its partner. The partner's count is passed first and the signal's own second.
    const TSimItem buy = TSimItem(i);
    const QString stem = SimItemToStr(buy).chopped(1);
    FRows.SetRowFlag(QStringLiteral("nSim"), stem, c.SimTotals.SigCnts[size_t(GetPairSimItem(buy))],
                     c.SimTotals.SigCnts[size_t(buy)], false, false);
  }
  // The read-outs are computed as one record, and each row of ReadoutControls names its field by a
  // member pointer. The table that created the boxes thus also fills them, and a control not found
  // is passed over.
  const TSimReadouts r = MakeSimReadouts(SimReadoutInputOf(c));
  for (const TReadoutControl& rc : ReadoutControls)
    if (auto* t = findChild<TKvStaticTextN*>(QString::fromLatin1(rc.Name))) t->SetValue(r.*rc.Value);
  const std::pair<const char*, QString> texts[] = {
      {"RenkoL", r.RenkoText}, {"PandFL", r.PFBoxText}, {"KagiL", r.KagiText}};
  for (const auto& [name, text] : texts)
    if (auto* l = FControls.BuiltAs<QLabel>(QString::fromLatin1(name))) l->setText(text);
  if (auto* b = findChild<QToolButton*>(QStringLiteral("btnEnDollar"))) b->setEnabled(r.EnDollar);
  if (auto* b = findChild<QToolButton*>(QStringLiteral("btnDollarEn"))) b->setEnabled(r.DollarEn);
  IdxTree->viewport()->update();
  ErrNo.store(7339);
}

// ------------------------------------------------------------ fill and write-back

void TChartIndexAF::ShowParams() {
  ErrNo.store(7310);
  const bool was = FUpdating;
  FUpdating = true;
  const TItemSetRec& sets = CurItemSets();
  TChartParam& param = CurParam();
  // Redraw compares this copy with the stored items to decide whether prices must be loaded again.
  // A ShowParams between StoreParams and Redraw would make the two equal and hide the change.
  FLoadedItems = sets.ChtIndexs;
  FRows.FromItemSets(sets, param.DspTrAll);
  SyncTreeChecks();
  chkSim->setChecked(sets.ChtIndexs.Contains(chiSim));
  // The cross lists name the averages' periods before their index is shown.
  ShowAvCrossItems();
  // The edits take their types before their values, so a price with
  // decimals is never cut to a whole number on the way.
  SetBoxRanges();
  const TTransferRecords rec{param, CurSimThs(), FStyle};
  ShowBindings(rec, FControls);
  ShowChartControls();
  ShowDependentStates();
  ApplyFitLook();
  IdxTree->viewport()->update();
  FUpdating = was;
  ErrNo.store(7319);
}

void TChartIndexAF::EnsurePage(int page) {
  if (FControls.PageBuilt(page)) return;
  FControls.BuildPage(page);
  BuildPageTools(page);
  if (FControls.PageOf(QStringLiteral("cmbExCd2")) == page) SetUpComparisonCombos();
  // The new page is filled as ShowParams and the refreshes fill the others:
  // its looks and edit types, what its rows were last given, then the
  // captions, states and read-outs of the current set and chart.
  const bool was = FUpdating;
  FUpdating = true;
  ApplyFitLookTo(pgcIndex->widget(page), CurParam().Fitting, FStyle);
  if (auto* oldKn = FControls.BuiltAs<QComboBox>(QStringLiteral("cmbOldKn")); oldKn && ValidStyle(FStyle))
    FillShiftCombo(*oldKn, FStyle, TChartStyle(CurParam().OldKn));
  // The edits of the new page must have their types before FlushPending writes the waiting values
  // into them, for the same reason as in ShowParams.
  SetBoxRanges();
  FControls.FlushPending(page);
  ShowChartControls();
  ShowDependentStates();
  SetRuleTexts();
  // The box sizes of the chart kinds' pages come with the read-outs.
  for (const char* name : {"RenkoL", "KagiL", "PandFL"})
    if (FControls.PageOf(QLatin1String(name)) == page) ShowSimResults();
  ShowResultLabels();
  // Last, as ShowParams ends: the fit look's texts over what the rows wrote.
  ApplyFitLookTo(pgcIndex->widget(page), CurParam().Fitting, FStyle);
  FUpdating = was;
}

void TChartIndexAF::SyncTreeChecks() {
  // Before the tree is built there are no nodes to check; BuildIdxTree calls this again when there
  // are. Both callers hold FUpdating, so a check that comes back through OnChecked is ignored by
  // IdxTreeChecked.
  if (!IdxTree->Built()) return;
  for (int r = 0; r < TreeItemCount; ++r) {
    const QModelIndex node = IdxTree->FindNodeByRow(r);
    if (node.isValid() && TreeItems[size_t(r)].HasCheck()) IdxTree->SetNodeChecked(node, FRows[r].Shown);
  }
}

void TChartIndexAF::ShowChartControls() {
  // The exits' amount radio names the chart code's currency.
  if (auto* r = FControls.Built(QStringLiteral("rdoKtRitu1")))
    static_cast<QAbstractButton*>(r)->setText(
        IsChartBound() ? QStringLiteral("金額(%1)").arg(GetCurrencyMark(FChart->Code)) : QStringLiteral("金額(円)"));
  for (const char* name : {"RenkoL", "KagiL", "PandFL"})
    if (QWidget* w = FControls.Built(QString::fromLatin1(name))) w->setVisible(FChart != nullptr);
  // The comparison codes and the Fibonacci placement live in the chart;
  // without one the controls keep what they show.
  if (!FChart) return;
  // The same numbers 2 to 5 are written back by StoreChartControls, so both loops must keep the
  // same range. Controls on pages not yet built are passed over and filled when EnsurePage calls
  // this method.
  for (int i = 2; i <= 5; ++i) {
    QString code, name;
    FChart->GetExCd(i, code);
    FChart->GetExCdName(i, name);
    if (auto* c = FControls.BuiltAs<TKvComboBoxCd>(QStringLiteral("cmbExCd%1").arg(i))) c->SetCd(code);
    if (auto* l = FControls.BuiltAs<QLabel>(QStringLiteral("ExNam%1L").arg(i))) l->setText(name);
  }
  if (auto* c = FControls.BuiltAs<QAbstractButton>(QStringLiteral("chkFiboDL"))) c->setChecked(FChart->GetFiboDL());
}

void TChartIndexAF::StoreChartControls() {
  // Only controls that exist are stored. A comparison code whose page was never opened thus stays
  // as the chart has it, instead of being replaced by nothing.
  if (!FChart) return;
  for (int i = 2; i <= 5; ++i)
    if (auto* c = FControls.BuiltAs<TKvComboBoxCd>(QStringLiteral("cmbExCd%1").arg(i))) FChart->SetExCd(i, c->GetCd());
  if (auto* c = FControls.BuiltAs<QAbstractButton>(QStringLiteral("chkFiboDL"))) FChart->SetFiboDL(c->isChecked());
}

// The states are read from the stored set, not from the controls, so this must run after a change
// has been stored or loaded.
void TChartIndexAF::ShowDependentStates() {
  const TChartParam& param = CurParam();
  const TChtItems& shown = CurItemSets().ChtIndexs;
  // The stochastics' lines can be styled while they are drawn.
  if (QWidget* b = FControls.Built(QStringLiteral("btnSto1"))) b->setEnabled(shown.Contains(chiSto1) || param.Sto1D);
  if (QWidget* e = FControls.Built(QStringLiteral("Sto3E"))) {
    e->setEnabled(shown.Contains(chiSto2) || param.Sto3D);
    if (QWidget* b = FControls.Built(QStringLiteral("btnSto3"))) b->setEnabled(e->isEnabled());
  }
  // The N signal of the exponential averages takes a signal period instead
  // of the second period.
  const bool nSignal = param.Ave4D1 == 3;
  if (QWidget* e = FControls.Built(QStringLiteral("Ave4SE"))) e->setEnabled(!nSignal);
  if (QWidget* e = FControls.Built(QStringLiteral("Ave4SgE"))) e->setEnabled(nSignal);
  // Weekly marks exist beside daily bars only.
  if (QWidget* c = FControls.Built(QStringLiteral("chkSimWeek"))) c->setEnabled(FStyle == chtDay);
}

void TChartIndexAF::SetBoxRanges() {
  TChartParam& param = CurParam();
  for (const char* name : {"rdoRenkoR_", "RenkoWE", "rdoKagiR_", "KagiWE", "rdoPandFR_", "PandFWE"})
    if (QWidget* w = FControls.Built(QString::fromLatin1(name))) w->setEnabled(true);
  // Without a chart this stays 0. With a chart whose high is 0, the step falls back to 1 instead
  // of being derived from the price.
  const Currency high = FChart ? FChart->GetRangeHigh() : Currency();
  TPriceEntry entry;
  if (FChart) {
    entry.Decimals = PriceEntryHasDecimals(FChart->SijoKbn, FChart->Code);
    entry.Step = high > Currency() ? PriceEntryStep(entry.Decimals, high) : Currency(1);
  }
  // The binding's rule decides which setup an edit gets; the exit and shift edits take theirs from
  // the current KtRitu and ShiftR. A change of either therefore needs this pass before the values
  // are shown again. Other rules keep the setup they have.
  for (const TParamBinding& row : ParamBindings()) {
    auto* edit = FControls.BuiltAs<TKvMaskEdit>(row.Control);
    if (!edit) continue;
    switch (row.Rule) {
      case TBindRule::BoxSize:
        // In the tool window the edits keep the ranges of the form.
        if (FChart) FControls.ApplySetup(edit, BoxSizeSetup(row, BoxSizeFixed(row, param), true, high, entry));
        break;
      case TBindRule::ExitPair:
        FControls.ApplySetup(edit, ExitEditSetup(param.KtRitu));
        break;
      case TBindRule::ShiftPair:
        // The last letter of the key tells the members of the pair apart, so renaming such a key
        // could give its edit the other setup.
        FControls.ApplySetup(edit, ShiftEditSetup(param.ShiftR, row.Key.endsWith(QLatin1Char('k'))));
        break;
      default:
        break;
    }
  }
}

// Stores every built control, not just the one that changed: first the tree rows, then the bound
// parameters, then the values kept in the chart. Saving comes last so that it includes all three.
// The sender's name is only passed on to StoreBindings and may be empty.
void TChartIndexAF::StoreParams(QObject* sender) {
  TItemSetRec& sets = CurItemSets();
  TChartParam& param = CurParam();
  // A copy, because ToItemSets overwrites the set it came from, and the items newly turned on can
  // be found only by comparing old with new.
  const TChtItems before = sets.ChtIndexs;
  bool drawAll = false;
  FRows.ToItemSets(sets, FStyle, chkSim->isChecked(), drawAll);
  param.DspTrAll = drawAll;
  // A drawing aid newly turned on, or whose depth changed, is highlighted
  // where it is drawn; the depth fields still hold their old values here.
  FBlinkItem = ChooseBlinkItem(FChart != nullptr, before, sets.ChtIndexs, param, FControls);
  const TTransferRecords rec{param, CurSimThs(), FStyle};
  const TStoreOutcome out = StoreBindings(rec, FControls, sender ? sender->objectName() : QString());
  if (out.Beep) ControlBeep();
  if (out.ResetExCdPlacement && IsChartBound()) FChart->ExCdMode = -1;
  if (out.ResetPtCanLast && FChart) FChart->SetPtCanLast();
  StoreChartControls();
  if (IsChartBound()) FChart->SaveChanges(false);
}

// The common way from a user's change to the redrawn chart. The test of FUpdating is made here, so
// handlers such as those of chkRev and chkSim need none of their own. The store comes first
// because Redraw looks at the stored items.
void TChartIndexAF::ApplyChange(QObject* sender) {
  if (FUpdating) return;
  StoreParams(sender);
  Redraw();
}

// ------------------------------------------------------------ change handlers

void TChartIndexAF::EditValidate(TKvMaskEdit& edit, bool& canNext) {
  if (FUpdating) return;
  // A number outside the edit's bounds keeps the focus and changes nothing.
  if (const TEditSetup* setup = FControls.SetupOf(&edit);
      setup && edit.DataType() != dtString && !InEditRange(edit.Value(), edit.DataType(), setup->Min, setup->Max)) {
    canNext = false;
    return;
  }
  // Leaving an edit without typing stores nothing, so moving through a page by keyboard causes no
  // redraw. The range test above runs even for such an edit; text edits and those without a setup
  // are exempt from it.
  if (!edit.Modified()) return;
  ApplyChange(&edit);
  // The captions are built from the stored parameters, so this has to follow the store.
  RenewRuleTextsAfter(edit);
}

void TChartIndexAF::RenewRuleTextsAfter(const TKvMaskEdit& edit) {
  // The captions that name these edits' values.
  static const QStringList named{QStringLiteral("Ave1E"), QStringLiteral("Ave2E"), QStringLiteral("Ave3E"),
                                 QStringLiteral("Mado1E"), QStringLiteral("Hei1E")};
  if (named.contains(edit.objectName())) SetRuleTexts();
}

// A step is stored at once, without the range and Modified tests that EditValidate makes.
void TChartIndexAF::UpDownClick(TKvMaskEdit& edit) {
  if (FUpdating) return;
  if (FChart) FChart->IsPtCanIdx(0);
  ApplyChange(&edit);
  RenewRuleTextsAfter(edit);
}

void TChartIndexAF::CmbChange(QWidget* combo) {
  if (FUpdating) return;
  ApplyChange(combo);
  // The choice may change which edits are enabled and what types they take, so the page is filled
  // again from the set just stored.
  ShowParams();
}

void TChartIndexAF::ControlClick(QWidget* control, const TParamBinding& row) {
  if (FUpdating) return;
  if (row.Rule == TBindRule::ExitMode) {
    // The exits' mode is taken at once; the six edits then show the other
    // mode's fields, and nothing typed is stored.
    auto* first = FControls.As<QAbstractButton>(row.Control);
    // The binding names the first button of the pair: checked means ratio, unchecked amount.
    // ShowParams must come next, since StoreParams would put the numbers still in the edits into
    // the fields of the new mode.
    CurParam().KtRitu = first && first->isChecked();
    ShowParams();
    Redraw();
    return;
  }
  if (row.Rule == TBindRule::ShowOnly) {
    auto* first = FControls.As<QAbstractButton>(row.Control);
    CurParam().KtFlg = first && first->isChecked();
    ApplyChange();
    return;
  }
  // A radio pair reports both buttons; the one unchecked is no change.
  if (auto* b = qobject_cast<QAbstractButton*>(control); b && row.Kind == TBindKind::RadioPair && !b->isChecked())
    return;
  ApplyChange();
}

void TChartIndexAF::RdgBtnClickR(TRadioGroupA& group) {
  // The simulation option chosen for every indicator mode of the bar kind:
  // the store's tables and the chart's own per-code sets.
  if (FUpdating || !IsChartBound()) return;
  const TParamBinding* row = FControls.RowOf(&group);
  const TParamField<TChartParam>* field = row ? ParamFieldOf(row->Key) : nullptr;
  if (!field || !ValidStyle(FStyle)) return;
  const int value = group.ItemIndex();
  // The modes are kept in two places: those below CodeSetFirst in the shared table of this bar
  // kind, the rest in the chart, counted from 0 again. The mode equal to CodeSetFirst is therefore
  // CodeParams[0]. Only this one field is written; other settings of the modes are untouched.
  for (int mode = 0; mode < ChtSetCount; ++mode) {
    if (mode < CodeSetFirst)
      field->Set(ChartParams[FStyle][size_t(mode)], value);
    else
      field->Set(FChart->CodeParams[size_t(mode - CodeSetFirst)], value);
  }
  // The set in use is written as well, so the value holds at once whichever place the current mode
  // is kept in.
  field->Set(CurParam(), value);
  ShowMessage(QStringLiteral("全指標モードへ設定しました"));
}

void TChartIndexAF::LineButtonClick(QWidget* button, int page, bool isLine) {
  // The styles are those of a chart; the tool window serves none.
  if (!IsChartBound()) return;
  OpenLineDlg(FChart, PageItemName(page), isLine, button);
}

void TChartIndexAF::ShowResultLabels() {
  if (!IsChartBound()) return;
  TChartA& c = *FChart;
  // With the cursor outside the displayed range the labels keep their last text. The test also
  // comes before the cursor is used as an index into the bars.
  if (!c.InDspRange(c.CursorIdx)) return;
  const bool ratio = c.GetParam().KtRitu;
  const Currency close = c.Datas[size_t(c.CursorIdx)].Ed;
  const std::pair<const char*, TSimItem> labels[] = {{"Kt1kS", smKt1k}, {"Kt2kS", smKt2k}, {"Kt3kS", smKt3k},
                                                     {"Kt1uS", smKt1u}, {"Kt2uS", smKt2u}, {"Kt3uS", smKt3u}};
  for (const auto& [name, sim] : labels) {
    auto* l = FControls.BuiltAs<QLabel>(QString::fromLatin1(name));
    if (!l) continue;
    // With exits given as ratios, each label shows the price width that the ratio makes at the
    // cursor bar's close. With amounts the edit already holds the width, so the label is hidden
    // and nothing is computed.
    l->setVisible(ratio);
    if (!ratio) continue;
    QString text;
    c.PriceToStr(2, false, c.GetKtWidth(sim, close), text);
    l->setText(QStringLiteral("(%1)").arg(text));
  }
}

void TChartIndexAF::SetRuleColours(bool firstIsBuy, QWidget* first, QWidget* second) {
  const TRuleColours colours = RuleColours(firstIsBuy);
  // A null widget is passed over, so callers may hand in the result of a lookup that found
  // nothing.
  auto paint = [](QWidget* w, const QColor& brush, const QColor& pen) {
    if (!w) return;
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, brush);
    pal.setColor(QPalette::WindowText, pen);
    w->setPalette(pal);
  };
  paint(first, colours.FirstBrush, colours.FirstPen);
  paint(second, colours.SecondBrush, colours.SecondPen);
}

void TChartIndexAF::Redraw() {
  // The tool window has no chart picture to redraw; its result is the panel itself, filled again
  // from the stored set.
  if (FScrMode) {
    Renew();
    return;
  }
  if (!IsChartBound()) return;
  // The items as last shown are compared with the items now stored. Only a change that needs other
  // prices takes the full refresh; otherwise the chart is redrawn from what it has and the item
  // chosen by StoreParams is highlighted.
  if (NeedsPriceReload(FLoadedItems, FChart->GetItemSets().ChtIndexs)) {
    FChart->RefreshChart(true, false);
  } else {
    FChart->SetCombo(true, -1, 0, false);
    FChart->BlinkItem(FBlinkItem);
  }
}

void TChartIndexAF::ApplyFitLook() {
  const bool fit = CurParam().Fitting;
  ApplyFitLookTo(pgcIndex, fit, FStyle);
  ApplyFitLookTo(pnlBottom, fit, FStyle);
}

// ------------------------------------------------------------ tabs

void TChartIndexAF::SetTab(int index) {
  if (index < 0 || index >= TabControl->count()) return;
  {
    const QSignalBlocker block(TabControl);
    TabControl->setCurrentIndex(index);
  }
  // Called directly and not through a signal, so the parts are arranged even when the tab was
  // already the current one, as after ShowForChart.
  TabControlChange();
}

void TChartIndexAF::TabControlChange() {
  int tab = TabControl->currentIndex();
  // The tool window has neither memo nor result lists, so every other tab beeps and goes back to
  // 1. The blocker keeps that step from sending signals of its own.
  if (FScrMode && tab != 1) {
    ControlBeep();
    const QSignalBlocker block(TabControl);
    TabControl->setCurrentIndex(1);
    tab = 1;
  }
  FTxtBase->setVisible(tab == 0);
  stkTool->setCurrentIndex(tab == 0 ? 1 : 0);
  // isVisibleTo asks whether the strip would show if the panel did. isVisible would be false for
  // both cases while the panel is hidden, as during ShowForChart, and would bring up the bottom
  // strip on tab 0 too.
  pnlBottom->setVisible(!FTxtBase->isVisibleTo(this));
  if (!FScrMode) {
    FPanelWidth = tab >= 2 ? 380 : 284;
    setMaximumWidth(FPanelWidth);
    updateGeometry();
  }
  pnlSplit->setVisible(tab == 1);
  pnlList->setVisible(tab >= 2);
  btnTreeExpA->setEnabled(tab == 1);
  btnDspSrcClick(nullptr);
  if (tab == 0 && isVisible()) {
    // The strip has only just been made visible, so the layout is applied now; otherwise the
    // resize below would work with its old size.
    layout()->activate();
    FTxtBaseResize();
    LoadTxtEdits(false);
  }
  if (tab == 1) UriL->setMinimumWidth(KaiL->width());
  // A list is built only on a real change of tab. Pressing the same tab again leaves the rows
  // alone, and a forced rebuild has its own events.
  const bool changed = tab != FShownTab;
  FShownTab = tab;
  if (changed && tab >= 2) BuildResultList();
}

// ------------------------------------------------------------ result lists

void TChartIndexAF::BuildResultList(bool AForce) {
  const int tab = TabControl->currentIndex();
  if (!IsChartBound() || tab < 2 || TPanelJob::Running()) return;
  // Tab 2 is kind 1 and tab 5 is kind 4.
  const int kind = tab - 1;
  TChartA* chart = FChart;
  // The key is taken before the long computation and compared again after it. It also files the
  // rows in the cache, so rows worked out for an earlier state of the chart are not found for a
  // later one.
  const TResultListKey key = ResultListKeyOf(*chart);
  if (const std::vector<TResultRow>* rows = AForce ? nullptr : lvResult->Cache.Find(kind, key)) {
    FResultKind = kind;
    lvResult->SetRows(*rows, kind == 1);
    RefreshResultFlags();
    return;
  }
  std::optional<std::vector<TResultRow>> rows;
  {
    // The inner block limits the job's life to the computation: it is gone before the list is
    // filled and the chart refreshed. A job that did not start returns before the busy cursor is
    // set, so setting and restoring stay paired.
    TPanelJob job(QString::fromUtf8(TabCaptions[size_t(tab)]), CandidatePoolRuns(*chart, uint8_t(kind), false));
    if (!job.Started()) return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    rows = BuildResultRowsPooled(*chart, kind, OptimiserWorkerCount(), job.Hooks());
    QApplication::restoreOverrideCursor();
  }
  // A cancel, or a chart that changed meanwhile, leaves the list as it was.
  if (!rows || !IsChartBound() || FChart != chart || !(ResultListKeyOf(*chart) == key)) return;
  FResultKind = kind;
  // The cache must be given the rows before the next line moves them out.
  lvResult->Cache.Store(kind, key, *rows);
  lvResult->SetRows(std::move(*rows), kind == 1);
  RefreshResultFlags();
  chart->RefreshChart(false, false);
}

void TChartIndexAF::RefreshResultFlags() {
  // FResultKind names the kind of the rows now in the list, not that of the tab. After a cancelled
  // build the tab has already changed while the old rows remain, and their flags must still be
  // worked out by their own kind.
  if (!IsChartBound() || TabControl->currentIndex() < 2) return;
  const TChartA* c = FChart;
  ::RefreshResultFlags(lvResult->Rows(), FResultKind, FChart->GetItemSets(), [c](TSimItem sim) {
    int highest = 0;
    return c->GetSimParam(sim, highest, true);
  });
  lvResult->ShowFlags();
}

void TChartIndexAF::ResultRowClick(int row, TResultHit hit) {
  if (!IsChartBound() || row < 0 || size_t(row) >= lvResult->Rows().size()) return;
  TChartA& c = *FChart;
  // Taken by value, so the row stays valid whatever the refreshes below do to the list.
  const TResultRow r = lvResult->Rows()[size_t(row)];
  // A click that changed nothing in the set ends here, without a save or a redraw.
  if (!ApplyResultClick(r, hit, c.GetItemSets(), [&c](TSimItem sim, int value) { c.SetSimParam(sim, value); })) return;
  RefreshResultFlags();
  c.SaveChanges(false);
  c.RefreshChart(false, false);
}

// ------------------------------------------------------------ tree

void TChartIndexAF::BuildIdxTree() {
  FUpdating = true;
  IdxTree->setUpdatesEnabled(false);
  IdxTree->Build();
  IdxTree->setUpdatesEnabled(true);
  TItemSetRec& sets = CurItemSets();
  // The three items are removed from the set itself, not just from the tree. FRows follows when
  // ShowParams next reads the set.
  for (TChtItem item : {chiKvTr1, chiKvTr2, chiKvTr3}) sets.ChtIndexs.Exclude(item);
  IdxTree->RestoreState(ChartATreeEx, ChartATreeId);
  SyncTreeChecks();
  FUpdating = false;
  UpdateExpandGlyph();
}

void TChartIndexAF::SaveTreeState() {
  // A tree that was never built has no state of its own, and saving it would overwrite the
  // remembered one.
  if (IdxTree->Built()) IdxTree->SaveState(ChartATreeEx, ChartATreeId);
}

void TChartIndexAF::ExpandTree(int kind) {
  IdxTree->ExpandTree(kind);
  UpdateExpandGlyph();
}

void TChartIndexAF::UpdateExpandGlyph() {
  // Both buttons get the same picture, since the mode decides which of the two rows is visible.
  // The picture depends on the tree's present state, so this has to follow each change of it.
  const int state = IdxTree->ExpandState();
  const QIcon icon(IndexTreeImage(state == 0 ? 1 : state == 1 ? 2 : 23));
  btnTreeExpA->setIcon(icon);
  btnTreeExpB->setIcon(icon);
}

bool TChartIndexAF::SetRowFlag(const QString& kind, const QString& name, int count1, int count2, bool flag2,
                               bool flag1) {
  const bool done = FRows.SetRowFlag(kind, name, count1, count2, flag2, flag1);
  if (done) IdxTree->viewport()->update();
  return done;
}

QString TChartIndexAF::MarkItemsText(TChtItem, TSimItem signal) const {
  if (!FChart) return QString();
  TChartA* chart = FChart;
  return ::MarkItemsText(chart->GetItemSets().Simulations, signal, [chart](TSimItem s) {
    TChtItem item = chiNone;
    QString name;
    chart->GetSimItemName(s, item, name, 0);
    return name;
  });
}

void TChartIndexAF::IdxTreeChange(int row) {
  if (row < 0) {
    pgcIndex->setCurrentIndex(0);
  } else {
    // An item without a page, with a PageNo below 1, opens the empty page 0, and a number beyond
    // the stack stops at its last page.
    const int page = std::clamp(TreeItems[size_t(row)].PageNo < 1 ? 0 : TreeItems[size_t(row)].PageNo, 0,
                                pgcIndex->count() - 1);
    EnsurePage(page);
    pgcIndex->setCurrentIndex(page);
    pgcIndex->currentWidget()->update();
  }
  ShowParams();
}

void TChartIndexAF::IdxTreeChecked(int row, bool checked) {
  if (FUpdating || row < 0) return;
  // The row is selected before its check is processed. A change of row can run ShowParams, which
  // reloads FRows from the set and would undo a check already entered there.
  IdxTree->setCurrentIndex(IdxTree->FindNodeByRow(row));
  const TCheckOutcome out = FRows.CheckRow(row, checked, FStyle);
  if (out.ResetPivotBase) CurParam().PivoD2 = 0;
  if (out.Beep) ControlBeep();
  // CheckRow names the rows that the new check rules out. The tree keeps check marks of its own,
  // so they are cleared here to match FRows.
  for (int r : out.Uncheck) IdxTree->SetNodeChecked(IdxTree->FindNodeByRow(r), false);
  ApplyChange();
}

void TChartIndexAF::IdxTreeCellPressed(int row, int col) {
  // Column 4 acts as a button: the press only marks the row as held, and IdxTreeOptReleased opens
  // the dialog. The other columns switch their value in FRows, which ApplyChange then stores.
  if (col == 4) {
    IdxTree->OptRow = row;
  } else {
    FRows.ToggleCell(row, col);
  }
  IdxTree->viewport()->update();
  ApplyChange();
}

void TChartIndexAF::IdxTreeOptReleased(int row) {
  // The row is checked before it indexes the table. A row outside it, or one without marks, gives
  // smNone and opens no dialog.
  const TSimItem sim = row >= 0 && row < TreeItemCount && TreeItems[size_t(row)].HasMarks() ? RowBuySim(row) : smNone;
  if (IsChartBound() && sim != smNone) {
    TChartA* chart = FChart;
    TCalcIndexF form(window());
    form.SetChart(chart);
    form.SetSimItem(sim);
    TChtItem item = chiNone;
    QString name;
    chart->GetSimItemName(sim, item, name, 0);
    form.SetChtItem(item);
    form.SetMarkItemsText([this](TChtItem i, TSimItem s) { return MarkItemsText(i, s); });
    form.NamL->setText(QStringLiteral("【%1】 %2：%3 ＜%4＞")
                           .arg(GetStyleNam(chart->Style, false), chart->Code, GetCdNam(chart->Code).left(10),
                                GetSimShortNam(chart->IniMode)));
    form.ChtSimL->setText(MarkItemsText(item, sim));
    ApplyFormColors(&form, 0);
    // The dialog is filled completely before this call, which returns only when it is closed. The
    // form lives on the stack and ends with this block.
    ExecModal(form);
    // A result written back changed the chart's set: the page and the main
    // window's bars show it again.
    ChartPageLink().ReDsp(true);
    PagesLink().RepaintStyleBars();
  }
  // Reached on every path, so the cell marked by the press is drawn released even when no dialog
  // was opened.
  IdxTree->OptRow = -1;
  IdxTree->viewport()->update();
}

// ------------------------------------------------------------ memo strip

bool TChartIndexAF::TxtBaseActive() const { return FTxtBase->TxtBaseActive(); }

TKvMemo* TChartIndexAF::GetTxtEdit(int slot) const { return FTxtBase->GetTxtEdit(slot); }

QRect TChartIndexAF::GetTxtEditRect() const { return FTxtBase->TxtEditScreenRect(); }

void TChartIndexAF::FTxtBaseResize() { FTxtBase->FTxtBaseResize(); }

void TChartIndexAF::SetTxtPos(int pos) { FTxtBase->SetTxtPos(pos); }

void TChartIndexAF::PaintTxtBase() { FTxtBase->PaintTxtBase(); }

void TChartIndexAF::LoadTxtEdits(bool focus) { FTxtBase->LoadTxtEdits(focus); }

void TChartIndexAF::SaveTxtEdits() { FTxtBase->SaveTxtEdits(); }

void TChartIndexAF::DiaryCursorFollow(TChartA& chart) {
  // Cursor moves of other charts are ignored; the strip shows the memo of the panel's chart only.
  if (&chart == FChart) FTxtBase->CursorFollow();
}

// Unlike the cursor, a saved text is passed on for any chart, and the strip is told which one it
// came from.
void TChartIndexAF::DiaryTextSaved(TChartA& chart) { FTxtBase->TextSavedElsewhere(chart); }
