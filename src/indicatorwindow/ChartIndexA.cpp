#include "indicatorwindow/ChartIndexA.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/ChartA.h"
#include "components/Dialogs.h"
#include "controls/ControlEnvironment.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastoreui/ChartSettingsCombos.h"
#include "indicatorwindow/FitLook.h"
#include "indicatorwindow/IdxTree.h"
#include "indicatorwindow/IndexCatalogue.h"
#include "indicatorwindow/IndexTreeImages.h"

TChartStyle TChartIndexAF::RememberedStyle = chtDay;
int TChartIndexAF::RememberedMode = 8;

namespace {

const char* const TabCaptions[] = {"日　 誌", "指標 設定", "指標 成績", "ダイバー", "２番 天底", "四季ゾーン"};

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

bool ValidStyle(TChartStyle s) { return s >= chtFun && s <= chtMon; }

}  // namespace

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
  connect(rdoStyle, &QButtonGroup::idClicked, this, [this](int id) {
    if (!FScrMode || FUpdating) return;
    SetStyleNo(TChartStyle(id + 2));
    Renew();
  });
  cmbKikan = new QComboBox(pnlTop);
  cmbKikan->setObjectName(QStringLiteral("cmbKikan"));
  top->addWidget(cmbKikan, 1);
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
  auto* tool = new QHBoxLayout(pnlTool);
  tool->setContentsMargins(2, 0, 2, 0);
  tool->setSpacing(4);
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
  connect(TabControl, &QTabBar::tabBarClicked, this, [this](int index) {
    SetTab(index);
    // The pointer follows to the centre of the chosen tab.
    if (index >= 0 && TabControl->currentIndex() == index)
      QCursor::setPos(TabControl->mapToGlobal(TabControl->tabRect(index).center()));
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
    auto* w = new QWidget(pgcIndex);
    w->setObjectName(QStringLiteral("tsIndex%1").arg(i));
    pgcIndex->addWidget(w);
  }
  pgcIndex->setCurrentIndex(0);
  page->addWidget(pgcIndex);
  pnlSplit->setStretchFactor(0, 3);
  pnlSplit->setStretchFactor(1, 1);
  root->addWidget(pnlSplit, 1);

  pnlList = new QWidget(this);
  pnlList->setObjectName(QStringLiteral("pnlList"));
  root->addWidget(pnlList, 1);
  FTxtBase = new QWidget(this);
  FTxtBase->setObjectName(QStringLiteral("FTxtBase"));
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
  bottom->addWidget(KaiL);
  bottom->addWidget(UriL);
  root->addWidget(pnlBottom);

  mnuAllInit = new QAction(this);
  mnuAllInit->setObjectName(QStringLiteral("mnuAllInit"));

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
  pnlList->hide();
  FTxtBase->hide();
  UpdateExpandGlyph();
}

// ------------------------------------------------------------ current set

TItemSetRec& TChartIndexAF::CurItemSets() {
  if (IsChartBound()) return FChart->GetItemSets();
  return ChtSlots[ValidStyle(FStyle) ? FStyle : chtDay][size_t(std::clamp(FIniMode, 0, ChtSetCount - 1))];
}

TSimThRec& TChartIndexAF::CurSimThs() {
  if (IsChartBound()) return FChart->GetSimThs();
  return ChtSimThs[ValidStyle(FStyle) ? FStyle : chtDay][size_t(std::clamp(FIniMode, 0, ChtSetCount - 1))];
}

TChartParam& TChartIndexAF::CurParam() {
  if (IsChartBound()) return FChart->GetParam();
  return ChartParams[ValidStyle(FStyle) ? FStyle : chtDay][size_t(std::clamp(FIniMode, 0, ChtSetCount - 1))];
}

// ------------------------------------------------------------ binding

void TChartIndexAF::SetChart(TChartA* chart) {
  if (!chart || chart == FChart) return;
  FChart = chart;
  SetStyleNo(chart->Style);
  SetIniModeNo(chart->IniMode);
  Renew();
}

void TChartIndexAF::Unbind(TChartA* chart) {
  if (chart && chart == FChart) FChart = nullptr;
}

void TChartIndexAF::ShowForChart(TChartA* chart) {
  if (isVisible() && !FScrMode) hide();
  SetChart(chart);
  pnlTop->setVisible(FScrMode);
  pnlTool->setVisible(!FScrMode);
  if (FScrMode) {
    FUpdating = true;
    FillSimCombo(*cmbIniMode, -1, 1, false, 1, QString());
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

void TChartIndexAF::SetStyleNo(TChartStyle style) {
  FStyle = style;
  if (QAbstractButton* b = rdoStyle->button(int(style) - 2)) {
    const QSignalBlocker block(rdoStyle);
    b->setChecked(true);
  }
  ApplyFitLook();
  TabControl->setTabText(0, TabZeroCaption(style));
}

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
  if (mode == FIniMode) return;
  FIniMode = mode;
  if (FScrMode && cmbIniMode->count() > 0) {
    const QSignalBlocker block(cmbIniMode);
    cmbIniMode->setCurrentIndex(mode == 0 || mode == 1 ? mode : 0);
  }
  ApplyFitLook();
  if (IsChartBound() && FChart->IniMode != mode) FChart->SetIniMode(mode);
}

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
    cmbKikan->setCurrentIndex(index >= 0 && index < cmbKikan->count() ? index : -1);
    FUpdating = false;
  }
  ShowParams();
}

// ------------------------------------------------------------ fill and write-back

void TChartIndexAF::ShowParams() {
  const bool was = FUpdating;
  FUpdating = true;
  const TItemSetRec& sets = CurItemSets();
  const TChartParam& param = CurParam();
  FLoadedItems = sets.ChtIndexs;
  FRows.FromItemSets(sets, param.DspTrAll);
  SyncTreeChecks();
  chkSim->setChecked(sets.ChtIndexs.Contains(chiSim));
  chkFit->setChecked(param.Fitting);
  chkRev->setChecked(param.RevMk);
  ApplyFitLook();
  IdxTree->viewport()->update();
  FUpdating = was;
}

void TChartIndexAF::SyncTreeChecks() {
  if (!IdxTree->Built()) return;
  for (int r = 0; r < TreeItemCount; ++r) {
    const QModelIndex node = IdxTree->FindNodeByRow(r);
    if (node.isValid() && TreeItems[size_t(r)].HasCheck()) IdxTree->SetNodeChecked(node, FRows[r].Shown);
  }
}

void TChartIndexAF::StoreParams() {
  TItemSetRec& sets = CurItemSets();
  TChartParam& param = CurParam();
  const TChtItems before = sets.ChtIndexs;
  bool drawAll = false;
  FRows.ToItemSets(sets, FStyle, chkSim->isChecked(), drawAll);
  param.DspTrAll = drawAll;
  param.Fitting = chkFit->isChecked();
  param.RevMk = chkRev->isChecked();
  // A drawing aid newly turned on is highlighted where it is drawn.
  FBlinkItem = chiNone;
  if (FChart)
    for (TChtItem item : {chiFiboC, chiFiboF, chiGann})
      if (sets.ChtIndexs.Contains(item) && !before.Contains(item)) FBlinkItem = item;
  if (IsChartBound()) FChart->SaveChanges(false);
}

void TChartIndexAF::ApplyChange() {
  if (FUpdating) return;
  StoreParams();
  Redraw();
}

void TChartIndexAF::Redraw() {
  if (FScrMode) {
    Renew();
    return;
  }
  if (!IsChartBound()) return;
  if (NeedsPriceReload(FLoadedItems, FChart->GetItemSets().ChtIndexs)) {
    FChart->RefreshChart(true, false);
  } else {
    FChart->SetCombo(true, -1, 0, false);
    FChart->BlinkItem(FBlinkItem);
  }
}

void TChartIndexAF::ApplyFitLook() { ApplyFitLookTo(pgcIndex, CurParam().Fitting, FStyle); }

// ------------------------------------------------------------ tabs

void TChartIndexAF::SetTab(int index) {
  if (index < 0 || index >= TabControl->count()) return;
  {
    const QSignalBlocker block(TabControl);
    TabControl->setCurrentIndex(index);
  }
  TabControlChange();
}

void TChartIndexAF::TabControlChange() {
  int tab = TabControl->currentIndex();
  if (FScrMode && tab != 1) {
    ControlBeep();
    const QSignalBlocker block(TabControl);
    TabControl->setCurrentIndex(1);
    tab = 1;
  }
  FTxtBase->setVisible(tab == 0);
  pnlBottom->setVisible(!FTxtBase->isVisibleTo(this));
  if (!FScrMode) {
    FPanelWidth = tab >= 2 ? 380 : 284;
    setMaximumWidth(FPanelWidth);
    updateGeometry();
  }
  pnlSplit->setVisible(tab == 1);
  pnlList->setVisible(tab >= 2);
  btnTreeExpA->setEnabled(tab == 1);
  if (tab == 1) UriL->setMinimumWidth(KaiL->width());
}

// ------------------------------------------------------------ tree

void TChartIndexAF::BuildIdxTree() {
  FUpdating = true;
  IdxTree->setUpdatesEnabled(false);
  IdxTree->Build();
  IdxTree->setUpdatesEnabled(true);
  TItemSetRec& sets = CurItemSets();
  for (TChtItem item : {chiKvTr1, chiKvTr2, chiKvTr3}) sets.ChtIndexs.Exclude(item);
  IdxTree->RestoreState(ChartATreeEx, ChartATreeId);
  SyncTreeChecks();
  FUpdating = false;
  UpdateExpandGlyph();
}

void TChartIndexAF::SaveTreeState() {
  if (IdxTree->Built()) IdxTree->SaveState(ChartATreeEx, ChartATreeId);
}

void TChartIndexAF::ExpandTree(int kind) {
  IdxTree->ExpandTree(kind);
  UpdateExpandGlyph();
}

void TChartIndexAF::UpdateExpandGlyph() {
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
    const int page = TreeItems[size_t(row)].PageNo;
    pgcIndex->setCurrentIndex(std::clamp(page < 1 ? 0 : page, 0, pgcIndex->count() - 1));
    pgcIndex->currentWidget()->update();
  }
  ShowParams();
}

void TChartIndexAF::IdxTreeChecked(int row, bool checked) {
  if (FUpdating || row < 0) return;
  IdxTree->setCurrentIndex(IdxTree->FindNodeByRow(row));
  const TCheckOutcome out = FRows.CheckRow(row, checked, FStyle);
  if (out.ResetPivotBase) CurParam().PivoD2 = 0;
  if (out.Beep) ControlBeep();
  for (int r : out.Uncheck) IdxTree->SetNodeChecked(IdxTree->FindNodeByRow(r), false);
  ApplyChange();
}

void TChartIndexAF::IdxTreeCellPressed(int row, int col) {
  if (col == 4) {
    IdxTree->OptRow = row;
  } else {
    FRows.ToggleCell(row, col);
  }
  IdxTree->viewport()->update();
  ApplyChange();
}

void TChartIndexAF::IdxTreeOptReleased(int row) {
  // The optimiser window comes with its own issue; until then the press
  // only shows on the cell and is let go here.
  IdxTree->OptRow = -1;
  IdxTree->viewport()->update();
}
