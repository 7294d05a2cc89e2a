// The chart and thumbnail view controls of the tool bars: the layout bar
// rdoChartLayout and the indicator-mode combo cmbIniMode on the chart's tool
// bar, the bar-style bar rdoThumbStyle, the thumbnails' indicator-mode combo
// and the candle kinds on the thumbnails' one, and the minute-length menu
// popFunCount behind the minute items' side buttons.

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/MainF.h"
#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "controls/ControlEnvironment.h"
#include "controls/RadioKv.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/Settings.h"

namespace {
constexpr int IniModeSeparator = ChtSetCount;      // "------------------"
constexpr int IniModeCopy = ChtSetCount + 1;       // "指標モード・コピー"
}  // namespace

void TMainF::CreateChartControls() {
  popFunCount = new QMenu(this);
  popFunCount->setObjectName(QStringLiteral("popFunCount"));
  connect(popFunCount, &QMenu::aboutToShow, this, &TMainF::popFunCountPopup);

  rdoChartLayout = new TRadioKv(tlbKBChart);
  rdoChartLayout->setObjectName(QStringLiteral("rdoChartLayout"));
  rdoChartLayout->setMinimumWidth(420);
  rdoChartLayout->OnClick = [this](QObject*) { SetChartLayout(rdoChartLayout->ItemIndex()); };
  // A minute item's side button names the active pane's minute length.
  for (auto& caption : rdoChartLayout->OnGetBtnCap)
    caption = [this](QObject*, QString& cap) {
      const TKBChartF* w = ChartWindow();
      const TChartA* chart = w ? w->ActiveChart() : nullptr;
      if (!chart || chart->Style != chtFun) return;
      QStringList names;
      for (const TComboItem& item : KikanMenuItems) names << QString::fromUtf8(item.Text);
      cap = MinuteSideCaption(chart->GetFunId(), chart->GetFunVal(), names);
    };
  tlbKBChart->addWidget(rdoChartLayout);
  auto* btnLayout = new QToolButton(tlbKBChart);
  btnLayout->setObjectName(QStringLiteral("btnLayout"));
  btnLayout->setText(QStringLiteral("設定"));
  btnLayout->setToolTip(QStringLiteral("レイアウト設定"));
  tlbKBChart->addWidget(btnLayout);
  cmbIniMode = new QComboBox(tlbKBChart);
  cmbIniMode->setObjectName(QStringLiteral("cmbIniMode"));
  connect(cmbIniMode, &QComboBox::activated, this, &TMainF::cmbIniModeSelect);
  tlbKBChart->addWidget(cmbIniMode);

  rdoThumbStyle = new TRadioKv(tlbThumb);
  rdoThumbStyle->setObjectName(QStringLiteral("rdoThumbStyle"));
  rdoThumbStyle->SetItems({QStringLiteral("分"), QStringLiteral("日"), QStringLiteral("週"), QStringLiteral("月")});
  rdoThumbStyle->setMinimumWidth(160);
  rdoThumbStyle->SetSideBtn(0, true);
  rdoThumbStyle->PopUpBtn[0] = popFunCount;
  rdoThumbStyle->OnClick = [this](QObject*) { SetThumbStyle(rdoThumbStyle->ItemIndex() + 1); };
  tlbThumb->addWidget(rdoThumbStyle);
  cmbIniModeTh = new QComboBox(tlbThumb);
  cmbIniModeTh->setObjectName(QStringLiteral("cmbIniModeTh"));
  connect(cmbIniModeTh, &QComboBox::activated, this, &TMainF::cmbIniModeThSelect);
  tlbThumb->addWidget(cmbIniModeTh);
  cmbCandle = new QComboBox(tlbThumb);
  cmbCandle->setObjectName(QStringLiteral("cmbCandle"));
  tlbThumb->addWidget(cmbCandle);
}

// ------------------------------------------------------------ layouts

void TMainF::FillLayoutRadio() {
  if (!rdoChartLayout) return;
  QStringList names;
  for (const TLayoutRec& l : Layouts) names << l.Hedder;
  rdoChartLayout->SetItems(names);
  for (int i = 0; i < LayoutCount && i <= 10; ++i) {
    const bool minute = Layouts[size_t(i)].Place == 0 && Layouts[size_t(i)].Style1 == chtFun;
    rdoChartLayout->SetSideBtn(i, minute);
    rdoChartLayout->PopUpBtn[size_t(i)] = minute ? popFunCount : nullptr;
  }
  rdoChartLayout->SetItemIndex(std::clamp(ChartLayout, 0, LayoutCount - 1));
}

void TMainF::SetChartLayout(int layout) {
  if (layout < 0 || layout >= LayoutCount) return;
  pnlInputInt->hide();
  ChartLayout = layout;
  if (rdoChartLayout) rdoChartLayout->SetItemIndex(layout);
  ChartPageLink().SetLayout(layout);
  SetStyleColors();
}

// ------------------------------------------------------ indicator modes

void TMainF::FillIniModeCombos() {
  if (!cmbIniMode) return;
  cmbIniMode->clear();
  for (int i = 0; i < ChtSetCount; ++i) cmbIniMode->addItem(SimNames[1][size_t(i)]);
  cmbIniMode->addItem(QStringLiteral("------------------"));
  cmbIniMode->addItem(QStringLiteral("指標モード・コピー"));
  const TKBChartF* w = ChartWindow();
  cmbIniMode->setCurrentIndex(w ? w->ActiveIniMode() : 0);
  QStringList all;
  for (const QString& n : SimNames[0]) all << n;
  cmbIniModeTh->clear();
  cmbIniModeTh->addItems(ThumbIniModeItems(all));
  cmbIniModeTh->setCurrentIndex(ThumbIniMode);
}

void TMainF::SetIniMode(int mode) {
  if (mode < 0 || mode >= ChtSetCount) return;
  pnlInputInt->hide();
  cmbIniMode->setCurrentIndex(mode);
  if (TKBChartF* w = ChartWindow()) w->SetPaneIniMode(w->ActiveChart(), w->ActivePaneNo(), mode);
  if (rdoChartLayout) rdoChartLayout->update();
}

void TMainF::cmbIniModeSelect(int index) {
  if (index == IniModeSeparator) {
    ControlBeep();
    if (const TKBChartF* w = ChartWindow()) cmbIniMode->setCurrentIndex(w->ActiveIniMode());
    return;
  }
  if (index == IniModeCopy) return;  // the indicator panel's mode copy comes with that panel
  SetIniMode(index);
}

void TMainF::cmbIniModeThSelect(int index) {
  if (index < 0 || index >= ThumbSlotCount) return;
  ThumbIniMode = index;
}

void TMainF::ShowIniMode(int mode) {
  if (cmbIniMode && mode >= 0 && mode < cmbIniMode->count()) cmbIniMode->setCurrentIndex(mode);
}

void TMainF::ChartOptionChanged() {
  ChartPageLink().ReDsp(true);
  SetStyleColors();
}

// --------------------------------------------------- bar styles, candles

void TMainF::SetThumbStyle(int style) {
  if (style < 1 || style > 4) return;
  if (pnlInputInt) pnlInputInt->hide();
  ThumbStyle = style;
  if (rdoThumbStyle) rdoThumbStyle->SetItemIndex(style - 1);
  SetStyleColors();
}

void TMainF::FillCandleKinds(const QStringList& names) {
  if (!cmbCandle) return;
  cmbCandle->clear();
  cmbCandle->addItems(names);
}

// ------------------------------------------------------ minute lengths

void TMainF::BuildFunCountMenu(const std::vector<TFunCountItem>& items) {
  if (!popFunCount) return;
  popFunCount->clear();
  auto* group = new QActionGroup(popFunCount);
  for (const TFunCountItem& item : items) {
    QAction* a = popFunCount->addAction(item.Caption);
    a->setProperty("Tag", item.Tag);
    a->setCheckable(item.Radio);
    if (item.Radio) group->addAction(a);
    const int tag = item.Tag;
    connect(a, &QAction::triggered, this, [this, tag] { popFunCountClick(tag); });
  }
}

void TMainF::popFunCountPopup() {
  const TKBChartF* w = ChartWindow();
  const TChartA* chart = PageNo() != 0 && w ? w->ActiveChart() : nullptr;
  const int minutes = chart ? chart->GetFunVal() : 0;
  const int index = chart ? chart->GetFunId() : -2;
  for (QAction* a : popFunCount->actions()) {
    const int tag = a->property("Tag").toInt();
    if (tag == -1) a->setText(FunCountUserCaption(minutes));
    if (a->isCheckable()) a->setChecked(tag == index);
  }
}

void TMainF::popFunCountClick(int tag) {
  const int page = PageNo();
  if (tag == 99) {
    ShowIntervalInput(page == 0 ? 0 : 1, 1);
    return;
  }
  if (page == 1 || page == 2) {
    TKBChartF* w = ChartWindow();
    if (TChartA* chart = w ? w->ActiveChart() : nullptr) {
      chart->SetStyle(chtFun);
      chart->SetFunId(tag);
      ChartPageLink().ReDsp(true);
    }
  }
  if (rdoChartLayout) rdoChartLayout->update();
}
