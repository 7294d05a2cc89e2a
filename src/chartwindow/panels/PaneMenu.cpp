/*
 * Builds the pane title menu and the small input for a free minute length, and applies what is
 * chosen to the active chart. Each menu entry carries a tag, and the tag alone decides what
 * ApplyPaneMenuChoice does. A title click makes its pane active before the menu is prepared, since
 * the preparation and the choice both ask the window for the active chart. The input tag changes
 * nothing at first: it opens the panel, whose value reaches the chart through OnValidate and
 * KBIntEValidate.
 */
#include "chartwindow/panels/PaneMenu.h"

#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/panels/CustomControls.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {

// Entry i of the length table has tag 50 + i, so the table may hold at most 49 entries; a fiftieth
// would get tag 99, the one of the input.
constexpr int PaneMenuFirstMinuteTag = 50;
constexpr int PaneMenuInputTag = 99;

void PaneMenuStoreStyle(int slot, TChartStyle style) {
  TLayoutRec& r = Layouts[size_t(std::clamp(ChartLayout, 0, LayoutCount - 1))];
  int* fields[] = {&r.Style1, &r.Style2, &r.Style3, &r.Style4};
  // Slots count from 1, so slot 2 writes Style2; a slot outside 1 to 4 stores nothing.
  if (slot >= 1 && slot <= 4) *fields[slot - 1] = int(style);
}

}  // namespace

std::vector<TPaneMenuItem> PaneMenuStyleItems() {
  return {{QStringLiteral("分足(&F)"), chtFun},
          {QStringLiteral("日足(&D)"), chtDay},
          {QStringLiteral("週足(&W)"), chtWeek},
          {QStringLiteral("月足(&M)"), chtMon}};
}

QString PaneMenuFreeCaption(int funVal) { return QStringLiteral("任意 %1 分 (&Y)").arg(funVal); }

std::vector<TPaneMenuItem> PaneMenuMinuteItems(int funVal) {
  std::vector<TPaneMenuItem> items;
  for (size_t i = 0; i < KikanMenuLongItems.size(); ++i)
    items.push_back({QString::fromUtf8(KikanMenuLongItems[i].Text), PaneMenuFirstMinuteTag + int(i)});
  items.push_back({PaneMenuFreeCaption(funVal), -1});
  items.push_back({QStringLiteral(" 〃　設定 (&Z)"), PaneMenuInputTag});
  return items;
}

int PaneMenuCheckedTag(int funId) {
  if (funId == -1) return -1;
  if (funId >= 0 && funId < int(KikanMenuLongItems.size())) return PaneMenuFirstMinuteTag + funId;
  // No submenu entry has tag 0, so an unknown FunId leaves them all unchecked.
  return 0;
}

bool ApplyPaneMenuChoice(TChartA& chart, int tag) {
  if (tag >= chtFun && tag <= chtMon) {
    chart.SetStyle(TChartStyle(tag));
    return true;
  }
  // Tag 53 selects minute bars with FunId 3. The bar kind is set as well, because a length can be
  // picked while the chart shows daily or longer bars.
  if (tag >= PaneMenuFirstMinuteTag && tag < PaneMenuFirstMinuteTag + int(KikanMenuLongItems.size())) {
    chart.SetStyle(chtFun);
    chart.SetFunId(tag - PaneMenuFirstMinuteTag);
    return true;
  }
  if (tag == -1) {
    chart.SetStyle(chtFun);
    chart.SetFunId(-1);
    return true;
  }
  return false;
}

void ApplyFreeMinutes(TChartA& chart, int minutes) {
  // The free length is set first and the minutes second, so that a FunId found for a length of the
  // table is not overwritten by -1.
  chart.SetFunId(-1);
  chart.SetFunMinutes(minutes);
}

// ---------------------------------------------------------------- widgets

TPaneMenu::TPaneMenu(TKBChartF& window) : QObject(&window), Window(window) {
  popStyle = new QMenu(&window);
  popStyle->setObjectName(QStringLiteral("popStyle"));
  // The group is exclusive: checking one bar kind unchecks the others.
  auto* group = new QActionGroup(popStyle);
  for (const TPaneMenuItem& item : PaneMenuStyleItems()) {
    QAction* a = popStyle->addAction(item.Caption);
    a->setData(item.Tag);
    a->setCheckable(true);
    group->addAction(a);
    // The tag is copied into the handler, as the item is gone once the loop ends.
    connect(a, &QAction::triggered, this, [this, tag = item.Tag] { popStyleItemClick(tag); });
    if (item.Tag == chtFun) {
      // Added inside the loop so that the submenu stands directly below the minute entry. Its own
      // action is not checkable, which is why popStylePopup tests for that.
      SubMenu = popStyle->addMenu(QString::fromUtf8(PaneMenuSubCaption));
      SubMenu->setObjectName(QStringLiteral("popStyleFun"));
    }
  }
  // The checks are set anew at every opening, because the active pane may have changed since the
  // last one.
  connect(popStyle, &QMenu::aboutToShow, this, [this] { popStylePopup(); });

  pnlKBInputInt = new QFrame(&window);
  pnlKBInputInt->setObjectName(QStringLiteral("pnlKBInputInt"));
  static_cast<QFrame*>(pnlKBInputInt)->setFrameShape(QFrame::Box);
  QPalette pal = pnlKBInputInt->palette();
  pal.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
  pnlKBInputInt->setPalette(pal);
  pnlKBInputInt->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(pnlKBInputInt);
  row->setContentsMargins(4, 2, 2, 2);
  auto* label = new QLabel(QStringLiteral("任意設定"), pnlKBInputInt);
  label->setObjectName(QStringLiteral("IntL"));
  row->addWidget(label);
  KBIntE = new TKvMaskEdit(pnlKBInputInt);
  KBIntE->setObjectName(QStringLiteral("KBIntE"));
  KBIntE->SetDataType(dtInteger);
  KBIntE->SetAlignment(Qt::AlignRight);
  KBIntE->SetMaxLength(9);
  KBIntE->SetButtonStyle(ebsUpDown);
  KBIntE->setFixedWidth(80);
  if (TKvUpDown* ud = KBIntE->UpDown()) {
    ud->Min_ = Currency(FreeMinutesMin);
    ud->Max_ = Currency(FreeMinutesMax);
    ud->Increment_ = Currency(5);
  }
  // Values outside 1 to 100000 are refused with a message and do not reach the chart. An accepted
  // value is applied only while the panel is visible, so a validation that comes after it was
  // hidden changes nothing.
  KBIntE->OnValidate = [this](TKvMaskEdit& e, bool& canNext, QString& errMsg) {
    const int v = e.Value().toInt();
    if (v < FreeMinutesMin || v > FreeMinutesMax) {
      canNext = false;
      errMsg =
          QStringLiteral("入力が範囲外です。「%1 ～ %2」を指定してください").arg(FreeMinutesMin).arg(FreeMinutesMax);
      return;
    }
    if (pnlKBInputInt->isVisible()) KBIntEValidate();
  };
  row->addWidget(KBIntE);
  btnInputIntClose = new QToolButton(pnlKBInputInt);
  btnInputIntClose->setObjectName(QStringLiteral("btnInputIntClose"));
  btnInputIntClose->setText(QStringLiteral("×"));
  btnInputIntClose->setAutoRaise(true);
  connect(btnInputIntClose, &QToolButton::clicked, pnlKBInputInt, &QWidget::hide);
  row->addWidget(btnInputIntClose);
  pnlKBInputInt->adjustSize();
  pnlKBInputInt->hide();
}

TPaneMenu::~TPaneMenu() = default;

void TPaneMenu::ChartTitlClick(TChartA& sender, int x, int y) {
  for (int i = 0; i < ChartPaneCount; ++i) {
    TChartAWidget* pane = Window.MadePane(i);
    if (!pane || pane->isHidden()) continue;
    if (&pane->ChartA() == &sender) {
      Window.SetActiveChart(sender);
      PagesLink().SetStyleColors();
      Window.SetPaneIniMode(&sender, Window.PaneNo(i), sender.IniMode);
      Window.InvalidateCharts();
    } else if (pane->FBtnSync) {
      pane->FBtnSync->SetDown(false);
    }
  }
  PagesLink().FillLayoutRadio();
  // popup emits aboutToShow, which runs popStylePopup; without the menu the same preparation is
  // called directly.
  if (ShowMenus)
    popStyle->popup(QPoint(x, y));
  else
    popStylePopup();
}

void TPaneMenu::popStylePopup() {
  TChartA* c = Window.ActiveChart();
  if (!c) return;
  for (QAction* a : popStyle->actions())
    if (a->isCheckable()) a->setChecked(a->data().toInt() == int(c->Style));
  // The entries are made once, at the first opening. Later openings only renew the checks and the
  // caption of the free length, which shows the active chart's own minutes.
  if (SubMenu->actions().isEmpty()) {
    auto* group = new QActionGroup(SubMenu);
    for (const TPaneMenuItem& item : PaneMenuMinuteItems(c->GetFunVal())) {
      QAction* a = SubMenu->addAction(item.Caption);
      a->setData(item.Tag);
      if (item.Tag != PaneMenuInputTag) {
        a->setCheckable(true);
        group->addAction(a);
      }
      connect(a, &QAction::triggered, this, [this, tag = item.Tag] { popStyleItemClick(tag); });
    }
  }
  const int checked = PaneMenuCheckedTag(c->GetFunId());
  for (QAction* a : SubMenu->actions()) {
    const int tag = a->data().toInt();
    if (tag == -1) a->setText(PaneMenuFreeCaption(c->GetFunVal()));
    if (a->isCheckable()) a->setChecked(tag == checked);
  }
}

void TPaneMenu::popStyleItemClick(int tag) {
  TChartA* c = Window.ActiveChart();
  if (!c) return;
  if (tag == PaneMenuInputTag) {
    // The input starts from the chart's present free length, and the chart stays as it is until
    // the value is accepted.
    KBIntE->SetValue(c->GetFunVal());
    ShowIntInput(tag);
  } else if (ApplyPaneMenuChoice(*c, tag)) {
    // Stored after the choice was applied, so that the layout record gets the new bar kind.
    PaneMenuStoreStyle(Window.ActivePaneNo(), c->Style);
    c->RefreshChart(true, false);
  }
  PagesLink().FillLayoutRadio();
  Window.InvalidateCharts();
}

void TPaneMenu::ShowIntInput(int tag) {
  TChartA* c = Window.ActiveChart();
  if (!c) return;
  TChartAWidget* pane = nullptr;
  for (int i = 0; i < ChartPaneCount; ++i)
    if (Window.MadePane(i) && &Window.MadePane(i)->ChartA() == c) pane = Window.MadePane(i);
  if (!pane) return;
  const QRect title = pane->Painting().TitleRect;
  // QRect's bottom is its last row, so the + 1 puts the panel directly under the title: a title 18
  // high from row 0 ends at 17 and the panel starts at 18. The point is mapped to the window
  // because the panel is its child.
  pnlKBInputInt->move(pane->mapTo(&Window, QPoint(title.left(), title.bottom() + 1)));
  InputTag = tag;
  pnlKBInputInt->show();
  pnlKBInputInt->raise();
  KBIntE->setFocus();
}

void TPaneMenu::KBIntEValidate() {
  TChartA* c = Window.ActiveChart();
  if (!c) return;
  // The range was checked in OnValidate; a new caller has to check it too.
  ApplyFreeMinutes(*c, KBIntE->Value().toInt());
  pnlKBInputInt->hide();
}
