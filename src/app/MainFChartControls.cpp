// The chart and thumbnail view controls of the tool bars: the layout bar
// rdoChartLayout and the indicator-mode combo cmbIniMode on the chart's tool
// bar, the bar-style bar rdoThumbStyle, the thumbnails' indicator-mode combo
// and the candle kinds on the thumbnails' one, and the minute-length menu
// popFunCount behind the minute items' side buttons.

#include <QAction>
#include <QCursor>
#include <QActionGroup>
#include <QBoxLayout>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/MainF.h"
#include "app/ViewControls.h"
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
  rdoThumbStyle->SetSideBtn(0, true);
  rdoThumbStyle->PopUpBtn[0] = popFunCount;
  rdoThumbStyle->OnClick = [this](QObject*) { SetThumbStyle(rdoThumbStyle->ItemIndex() + 1); };
  tlbThumb->addWidget(rdoThumbStyle);
  cmbIniModeTh = new QComboBox(tlbThumb);
  cmbIniModeTh->setObjectName(QStringLiteral("cmbIniModeTh"));
  connect(cmbIniModeTh, &QComboBox::activated, this, &TMainF::cmbIniModeThSelect);
  tlbThumb->addWidget(cmbIniModeTh);
  // The pane linkage menu on the chart's tool bar.
  PopCandleAria = new QMenu(this);
  PopCandleAria->setObjectName(QStringLiteral("PopCandleAria"));
  const char* const arias[3] = {"連動しない(&0)", "マウス移動で、表示のみ連動する(&1)",
                                "マウス移動で、表示と動作を連動する(&2)"};
  for (int tag = 0; tag < 3; ++tag) {
    QAction* a = PopCandleAria->addAction(QString::fromUtf8(arias[tag]));
    a->setObjectName(QStringLiteral("CandleAria%1").arg(tag));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, tag] { CandleAriaClick(tag); });
  }
  PopCandleAria->addSeparator();
  const char* const moves[3] = {"日足の最終位置を、週足・月足へ反映する(&D)", "週足の最終位置を、日足・月足へ反映する(&W)",
                                "月足の最終位置を、日足・週足へ反映する(&M)"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = PopCandleAria->addAction(QString::fromUtf8(moves[i]));
    a->setObjectName(QStringLiteral("miCandleMove%1").arg(20 + i));
    connect(a, &QAction::triggered, this, [this, i] { CandleMoveClick(20 + i); });
  }
  connect(PopCandleAria, &QMenu::aboutToShow, this, &TMainF::PopCandleAriaPopup);
  auto* btnCandleAria = new QToolButton(tlbKBChart);
  btnCandleAria->setObjectName(QStringLiteral("btnCandleAria"));
  btnCandleAria->setText(QStringLiteral("連動"));
  btnCandleAria->setMenu(PopCandleAria);
  btnCandleAria->setPopupMode(QToolButton::InstantPopup);
  tlbKBChart->addWidget(btnCandleAria);

  // The thumbnail-count panel.
  pnlThumbN = new QWidget(this);
  pnlThumbN->setObjectName(QStringLiteral("pnlThumbN"));
  pnlThumbN->setAutoFillBackground(true);
  auto* countLayout = new QHBoxLayout(pnlThumbN);
  countLayout->setContentsMargins(4, 4, 4, 4);
  CountNxE = new QLineEdit(pnlThumbN);
  CountNxE->setObjectName(QStringLiteral("CountNxE"));
  CountNyE = new QLineEdit(pnlThumbN);
  CountNyE->setObjectName(QStringLiteral("CountNyE"));
  auto* btnThumbNClose = new QPushButton(QStringLiteral("閉じる"), pnlThumbN);
  btnThumbNClose->setObjectName(QStringLiteral("btnThumbNClose"));
  countLayout->addWidget(new QLabel(QStringLiteral("横"), pnlThumbN));
  countLayout->addWidget(CountNxE);
  countLayout->addWidget(new QLabel(QStringLiteral("縦"), pnlThumbN));
  countLayout->addWidget(CountNyE);
  countLayout->addWidget(btnThumbNClose);
  for (QLineEdit* e : {CountNxE, CountNyE}) {
    e->setValidator(new QIntValidator(0, 999, e));
    e->setMaximumWidth(40);
    // Leaving an edit applies what was typed there.
    connect(e, &QLineEdit::editingFinished, this, [this] {
      if (CountNxE->isModified() || CountNyE->isModified()) ThumbNClick();
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), e, nullptr, nullptr, Qt::WidgetShortcut);
    connect(esc, &QShortcut::activated, this, &TMainF::ThumbNCancel);
  }
  connect(btnThumbNClose, &QPushButton::clicked, this, [this] {
    ThumbNClick();
    pnlThumbN->hide();
  });
  pnlThumbN->hide();
  connect(cmbThumbCnt, &QComboBox::activated, this, [this](int index) {
    if (index == 11) {
      ShowThumbCountInput(true);
    } else {
      ThumbCnt = index;
      ThumbnailLink().SelectCount(index);
    }
  });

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

// ------------------------------------------------------ pane linkage

void TMainF::PopCandleAriaPopup() {
  const int mode = StyleInis[chtDay].CandleAria;
  for (QAction* a : PopCandleAria->actions())
    if (a->objectName().startsWith(QLatin1String("CandleAria")))
      a->setChecked(a->objectName() == QStringLiteral("CandleAria%1").arg(mode));
}

void TMainF::CandleAriaClick(int tag) {
  if (tag >= 0 && tag <= 2) StyleInis[chtDay].CandleAria = tag;
}

// ------------------------------------------------- thumbnail count

void TMainF::ShowThumbCountInput(bool fromCombo) {
  pnlThumbN->adjustSize();
  QPoint at(625, 500);
  if (fromCombo) {
    const QPoint combo = cmbThumbCnt->mapTo(this, QPoint(0, 0));
    const int itemHeight = cmbThumbCnt->fontMetrics().height() + 2;
    at = QPoint(combo.x() + (cmbThumbCnt->width() - pnlThumbN->width()) / 2 - 40,
                combo.y() + cmbThumbCnt->height() + 11 * itemHeight);
  }
  pnlThumbN->move(std::max(0, at.x()), std::max(0, at.y()));
  FThumbCntPrev = ThumbCnt;
  ThumbCnt = 10;
  CountNxE->setText(QString::number(std::clamp(ThumbNx, 1, 10)));
  CountNyE->setText(QString::number(std::clamp(ThumbNy, 1, 10)));
  pnlThumbN->show();
  pnlThumbN->raise();
  QCursor::setPos(pnlThumbN->mapToGlobal(pnlThumbN->rect().center()));
  CountNxE->setFocus();
}

void TMainF::ThumbNClick() {
  const int nx = ThumbCountValue(CountNxE->text().toInt(), ThumbNx);
  const int ny = ThumbCountValue(CountNyE->text().toInt(), ThumbNy);
  CountNxE->setText(QString::number(nx));  // also clears the modified marks
  CountNyE->setText(QString::number(ny));
  ThumbNx = nx;
  ThumbNy = ny;
  ThumbCnt = 10;
  FThumbCntPrev = 10;
  ThumbnailLink().SetCountNx(nx);
  ThumbnailLink().SetCountNy(ny);
  ThumbnailLink().SelectCount(10);
}

void TMainF::ThumbNCancel() {
  const int prev = FThumbCntPrev;
  CountNxE->setModified(false);
  CountNyE->setModified(false);
  pnlThumbN->hide();
  ThumbCnt = prev;
  ThumbnailLink().SelectCount(ThumbCnt);
}
