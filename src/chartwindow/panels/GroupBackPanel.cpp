/*
 * Runs the fold-out panel at the right of the chart window that sets a stock's group and the
 * background, grid line and candle colours. Entering the closed panel fills its controls and opens
 * it; leaving closes it unless it is pinned. The controls are built once, on first need, so
 * methods that may run before that call EnsureContents. A colour choice goes to every visible
 * pane, and the lists are then marked again from the active chart's style.
 */
#include "chartwindow/panels/GroupBackPanel.h"

#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "chartwindow/linestyles/LineStyleDialog.h"
#include "controls/buttons/GrpButton.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/ServiceLinks.h"

namespace {

QListWidget* GroupBackList(QWidget* parent, const char* name, std::initializer_list<const char*> items,
                           const char* hint) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QLatin1String(name));
  for (const char* i : items) l->addItem(QString::fromUtf8(i));
  l->setToolTip(QString::fromUtf8(hint));
  QFont f = l->font();
  f.setPointSize(8);
  l->setFont(f);
  // The 13 pixels per item must agree with the fixed height below, because the scroll bars are off
  // and a row that did not fit would be out of sight. Ten items give 10 * 13 + 4 = 134.
  l->setStyleSheet(QStringLiteral("QListWidget::item { height: 13px; padding: 0px; }"));
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  l->setFixedSize(74, int(items.size()) * 13 + 4);
  return l;
}

}  // namespace

TGroupBackPanel::TGroupBackPanel(TKBChartF& window) : QWidget(&window), Window(window) {
  setObjectName(QStringLiteral("cstLayout"));
  setMouseTracking(true);
  // Closed, the panel is its shaded box: its contents come the first time
  // they are needed (most runs never open it).
  ShowLayoutPanel(false);
}

void TGroupBackPanel::EnsureContents() {
  // CapL doubles as the mark that the contents exist; a second run would build every control
  // again.
  if (CapL) return;
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 2, 4, 4);
  v->setSpacing(2);
  auto* top = new QHBoxLayout;
  CapL = new QLabel(QStringLiteral("グループ・背景設定"), this);
  CapL->setObjectName(QStringLiteral("CapL"));
  top->addWidget(CapL, 1);
  btnPinClose = new QToolButton(this);
  btnPinClose->setObjectName(QStringLiteral("btnPinClose"));
  btnPinClose->setToolTip(QStringLiteral("レイアウト設定画面を、固定する⇔閉じる"));
  btnPinClose->setAutoRaise(true);
  btnPinClose->setText(QStringLiteral("⊿"));
  btnPinClose->setFixedSize(18, 18);
  connect(btnPinClose, &QToolButton::clicked, this, [this] { ToggleLayoutPin(); });
  top->addWidget(btnPinClose);
  v->addLayout(top);
  GrpButton = new TGrpButton(this);
  GrpButton->setObjectName(QStringLiteral("GrpButton"));
  GrpButton->setToolTip(QStringLiteral("グループ"));
  GrpButton->SetExpandEx(expEx80);
  GrpButton->SetBtnStartX(0);
  GrpButton->SetBtnStartY(0);
  GrpButton->SetBtnWidth(15);
  GrpButton->SetBtnHeight(12);
  GrpButton->setFixedSize(152, 8 * 12 + 2);
  GrpButton->OnChange = [this](TGrpButton&, const QString& group) {
    // While Filling is set, a change comes from RefreshLayoutPanel and must not be stored as the
    // user's choice. Without a code there is no stock to store a group for.
    if (!Filling && !Window.Code.isEmpty()) StockChoiceLink().SetCdGrp(Window.Code, group);
  };
  GrpButton->OnChangeHint = [](TGrpButton&, int no, QString& hint) { hint = StockChoiceLink().GrpHint(no); };
  v->addWidget(GrpButton);
  // The background schemes at the left, grid lines and candles at the right.
  auto* row = new QHBoxLayout;
  row->setSpacing(3);
  auto* left = new QVBoxLayout;
  left->setSpacing(1);
  left->addWidget(new QLabel(QStringLiteral("背景色"), this));
  lstBkColor = GroupBackList(
      this, "lstBkColor",
      {"灰　系", "青　系", "青緑系", "緑　系", "黄　系", "赤　系", "紫　系", "白　黒", "黒　白", "ユーザ色"},
      "背景色の設定 ...「Tick足・分足・日足・週足・月足」同時に設定します");
  left->addWidget(lstBkColor);
  left->addStretch(1);
  row->addLayout(left);
  auto* right = new QVBoxLayout;
  right->setSpacing(1);
  right->addWidget(new QLabel(QStringLiteral("目盛線"), this));
  lstBkLine = GroupBackList(this, "lstBkLine", {"白　線", "銀　線", "灰　線", "ユーザ色"},
                            "目盛線の設定 ...「Tick足・分足・日足・週足・月足」同時に設定します");
  right->addWidget(lstBkLine);
  right->addWidget(new QLabel(QStringLiteral("ローソク色"), this));
  lstCandleNo = GroupBackList(this, "lstCandleNo", {"白　黒", "黒白用", "赤　青", "ユーザ色", "売買ゾーン"},
                              "ローソク足色の設定 ...「Tick足・分足・日足・週足・月足」同時に設定します");
  right->addWidget(lstCandleNo);
  right->addStretch(1);
  row->addLayout(right);
  v->addLayout(row);
  auto* buttons = new QHBoxLayout;
  bsAutoDetect = new QPushButton(QStringLiteral("ユーザ設定"), this);
  bsAutoDetect->setObjectName(QStringLiteral("bsAutoDetect"));
  btnDefLayout = new QPushButton(QStringLiteral("初期値"), this);
  btnDefLayout->setObjectName(QStringLiteral("btnDefLayout"));
  for (QPushButton* b : {bsAutoDetect, btnDefLayout}) b->setFixedHeight(20);
  buttons->addWidget(bsAutoDetect);
  buttons->addWidget(btnDefLayout);
  v->addLayout(buttons);
  v->addStretch(1);
  // The lists react to clicks, not to a change of the current row. The handlers end in
  // RefreshLayoutPanel, which sets the current rows, and reacting to that would call them again.
  connect(lstBkColor, &QListWidget::itemClicked, this, [this] { lstBkColorClick(lstBkColor->currentRow()); });
  connect(lstBkLine, &QListWidget::itemClicked, this, [this] { lstBkLineClick(lstBkLine->currentRow()); });
  connect(lstCandleNo, &QListWidget::itemClicked, this, [this] { lstCandleNoClick(lstCandleNo->currentRow()); });
  connect(bsAutoDetect, &QPushButton::clicked, this, [this] { btnOptionClick(); });
  connect(btnDefLayout, &QPushButton::clicked, this, [this] { btnDefLayoutClick(); });
  // The contents may be built while the panel is still closed, as on the first mouse entry, and
  // must then stay hidden until it opens.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setVisible(LayoutPanelOpen);
}

template <class F>
void TGroupBackPanel::ForVisiblePanes(F f) {
  for (int i = 0; i < ChartPaneCount; ++i) {
    // The pointer is null for a pane that has not been made, so it is tested before use.
    TChartAWidget* pane = Window.MadePane(i);
    if (pane && !pane->isHidden()) f(pane->ChartA());
  }
}

void TGroupBackPanel::Place() {
  const QWidget* client = Window.pnlClient;
  const int top = !Window.pnlData->isHidden() ? Window.pnlData->height() : client->y();
  // The position depends on the present width, so the size must be set first. With a client at x
  // 0, 800 wide, and a panel 160 wide, the left edge lies at 641.
  move(client->x() + client->width() - width() + 1, top);
  raise();
}

void TGroupBackPanel::ShowLayoutPanel(bool open) {
  // Set before EnsureContents, which reads it to decide whether the new controls are shown. The
  // contents in turn must exist before the children are looked up below.
  LayoutPanelOpen = open;
  if (open) EnsureContents();
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setVisible(open);
  if (open)
    setFixedSize(OpenW, OpenH);
  else
    setFixedSize(ClosedW, ClosedH);
  // Comes after the resize, as the new width moves the left edge.
  Place();
  update();
}

void TGroupBackPanel::ToggleLayoutPin() {
  EnsureContents();
  if (LayoutPanelPinned) {
    ShowLayoutPanel(false);
    const QPoint edge = mapToGlobal(QPoint(0, 0));
    // The closed panel still lies at the window's edge, possibly under the pointer, and entering
    // it would open it again. The pointer is therefore moved two pixels left of the edge, which
    // was measured after closing.
    if (QCursor::pos().x() > edge.x()) QCursor::setPos(edge.x() - 2, QCursor::pos().y());
  }
  LayoutPanelPinned = !LayoutPanelPinned;
  btnPinClose->setText(LayoutPanelPinned ? QStringLiteral("▼") : QStringLiteral("⊿"));
}

void TGroupBackPanel::RefreshLayoutPanel() {
  EnsureContents();
  // Tells the group button's handler that the values set below are not the user's. It must be
  // cleared again at the end, or later choices would be dropped.
  Filling = true;
  GrpButton->SetChecked(Window.Code.isEmpty() ? QString() : StockChoiceLink().GetCdGrp(Window.Code));
  const TChartA* c = Window.ActiveChart();
  const TStyleIni* st = c ? &StyleInis[size_t(c->Style)] : nullptr;
  // A stored number beyond the list marks the last row and a negative one the first; without an
  // active chart the first row is marked.
  lstBkColor->setCurrentRow(st ? std::clamp(st->BkColorNo, 0, lstBkColor->count() - 1) : 0);
  lstBkLine->setCurrentRow(st ? std::clamp(st->BkLineNo, 0, lstBkLine->count() - 1) : 0);
  lstCandleNo->setCurrentRow(st ? std::clamp(st->CandleNo, 0, lstCandleNo->count() - 1) : 0);
  Filling = false;
}

void TGroupBackPanel::lstBkColorClick(int no) {
  // The current row is -1 when the list has none.
  if (no < 0) return;
  ForVisiblePanes([no](TChartA& c) { c.SetBkColor(no); });
  PagesLink().SetStyleColors();
  RefreshLayoutPanel();
}

void TGroupBackPanel::lstBkLineClick(int no) {
  if (no < 0) return;
  ForVisiblePanes([no](TChartA& c) { c.SetBkLine(no); });
  RefreshLayoutPanel();
}

void TGroupBackPanel::lstCandleNoClick(int no) {
  if (no < 0) return;
  ForVisiblePanes([no](TChartA& c) { c.SetCandleNo(no); });
  RefreshLayoutPanel();
}

void TGroupBackPanel::btnOptionClick() {
  TChartA* c = Window.ActiveChart();
  if (!c) return;
  // Everything after this runs only when the dialog call returns true.
  if (!ShowChartLineDlg(c, QStringLiteral("AllStyle"), true, nullptr)) return;
  // Each visible pane takes the scheme number of the daily style, whatever its own bar kind.
  ForVisiblePanes([](TChartA& chart) { chart.SetBkColor(StyleInis[chtDay].BkColorNo); });
  RefreshLayoutPanel();
  PagesLink().ChartOptionChanged();
}

void TGroupBackPanel::btnDefLayoutClick() {
  // The panes are reset before the refresh, so the lists show the restored numbers.
  ForVisiblePanes([](TChartA& c) { c.ResetColors(); });
  RefreshLayoutPanel();
  PagesLink().SetStyleColors();
}

void TGroupBackPanel::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (LayoutPanelOpen) return;
  // Fills the controls before they are shown, so the panel does not open with old values. An open
  // panel has returned above and is not refilled.
  RefreshLayoutPanel();
  ShowLayoutPanel(true);
}

void TGroupBackPanel::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (!LayoutPanelOpen || LayoutPanelPinned) return;
  const QRect r(mapToGlobal(QPoint(0, 0)), size());
  // The pointer's real position decides, not the event alone, so a leave that comes while it is
  // still over the panel does not close it.
  const QPoint p = QCursor::pos();
  // Edges count as inside.
  if (p.x() < r.left() || p.x() > r.right() + 1 || p.y() < r.top() || p.y() > r.bottom() + 1) ShowLayoutPanel(false);
}

void TGroupBackPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  p.fillRect(rect(), LayoutPanelOpen ? QToolTip::palette().color(QPalette::ToolTipBase) : QColor(Qt::white));
  p.setPen(Qt::black);
  if (LayoutPanelOpen) {
    // Open, only the left and bottom edges are drawn; closed, the box gets a full frame round its
    // shading.
    p.drawLine(0, 0, 0, h - 1);
    p.drawLine(0, h - 1, w - 3, h - 1);
  } else {
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xF0, 0xF0, 0xF0));
    g.setColorAt(0.5, QColor(0xC8, 0xC8, 0xC8));
    g.setColorAt(1, QColor(0xF0, 0xF0, 0xF0));
    p.setBrush(g);
    p.drawRect(0, 0, w - 3, h - 1);
  }
}
