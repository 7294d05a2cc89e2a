// The main window's view controls and the tree panel's layout: the tree at
// the left (name column and ColumnCount list columns) or at the bottom
// (TreeDnH percent of the height) in the splitter splClientL, the column
// count actions and the position button, the edge bars and the pins, the
// edge-panel step of the idle time, the tool bar's stages, the bar-style
// colours, the interval input, the window size presets and the Edit menu's
// column sort items.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/columns/ColumnHeaderBar.h"
#include "app/columns/ColumnPanel.h"
#include "app/jobs/JobStatusWidgets.h"
#include "app/mainwindow/EdgePanels.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/mainwindow/StyleColors.h"
#include "app/stocktree/MainFTreeHost.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/TreeImages.h"
#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "controls/ControlEnvironment.h"
#include "controls/bars/StatusBars.h"
#include "controls/buttons/GrpButton.h"
#include "controls/buttons/RadioKv.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"
#include "thumbnailsui/ChartIndexB.h"
#include "thumbnailsui/ThumbnailF.h"

namespace {

// The painted rows' geometry: the name column and the cells of the list
// columns beside it, as the row painter draws them.
constexpr int NameColumnWidth = TMainF::TreeNameWidth;
constexpr int ListColumnWidth = TMainF::TreeCellWidth;

// Runs Fn for every event of type Type that Watched receives.
class TEventHook : public QObject {
 public:
  // The hook is a child of the watched object, so it is freed with it and callers keep no pointer.
  // Whatever Fn captures must live as long as the watched object.
  TEventHook(QObject* watched, QEvent::Type type, std::function<void()> fn)
      : QObject(watched), Type(type), Fn(std::move(fn)) {
    watched->installEventFilter(this);
  }
  // Fn runs before the watched object has handled the event. Returning false lets the event go on
  // to it, so the hook listens without swallowing anything.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == Type) Fn();
    return false;
  }

 private:
  QEvent::Type Type;
  std::function<void()> Fn;
};

// The window-update lock as a scope.
struct TUpdateLock {
  // Held as a local variable, so an early return releases the lock too, as in actIndexPinExecute
  // on a page without an indicator panel.
  TUpdateLock() { LockWndUpdate(1); }
  ~TUpdateLock() { LockWndUpdate(0); }
};

const char* const SortItemCaptions[3] = {"▲：昇順ソート(&A)", "▼：降順ソート(&D)", "ソートなし(&N)"};
// Parallel to SortItemCaptions: caption 0 (ascending) stores state 1, caption 1 (descending) state
// 2, caption 2 (no sort) state 0. mnuEditClick maps the states back to captions by hand, so both
// places must change together.
constexpr int SortItemStates[3] = {1, 2, 0};

}  // namespace

// ----------------------------------------------------------------- create

void TMainF::CreateViewControls() {
  // CreateComponents made the splitter under this name and must have run before. The result is
  // used without a null check.
  splClientL = findChild<QSplitter*>(QStringLiteral("splClientL"));
  splClientL->setChildrenCollapsible(false);
  // The panel takes the width of its columns, whatever its contents ask.
  pnlLeft->setMinimumSize(40, 40);
  // While SetColumnCountBy rearranges the splitter, FUpdating keeps this handler out. With the
  // tree at the bottom (ColumnPos 1) a refused height is undone by a new layout; with the tree at
  // the left each move turns the width into a column count.
  connect(splClientL, &QSplitter::splitterMoved, this, [this](int, int) {
    if (FUpdating) return;
    if (ColumnPos == 1) {
      if (!pnlLeftCanResize(pnlLeft->height())) SetColumnCount();
    } else {
      pnlLeftResize(pnlLeft->width());
    }
  });
  // Dragging at the left changes the count but leaves the width as dragged; the release of the
  // mouse button then fits the panel to whole columns.
  new TEventHook(splClientL->handle(1), QEvent::MouseButtonRelease, [this] { splClientLMouseUp(); });

  // The position button and the count label above the tree.
  auto* row = new QWidget(pnlLeft);
  row->setObjectName(QStringLiteral("pnlColumnPos"));
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  btnColumnPos = new QToolButton(row);
  btnColumnPos->setObjectName(QStringLiteral("btnColumnPos"));
  btnColumnPos->setToolTip(QStringLiteral("銘柄ツリーの表示位置変更、「左端」⇔「下端」"));
  ColumnCountL = new QLabel(row);
  ColumnCountL->setObjectName(QStringLiteral("ColumnCountL"));
  rowLayout->addWidget(btnColumnPos);
  rowLayout->addWidget(ColumnCountL);
  rowLayout->addStretch(1);
  // Host gave pnlLeft a QVBoxLayout, which makes this cast valid. Index 0 puts the row above
  // cmbSearch.
  static_cast<QBoxLayout*>(pnlLeft->layout())->insertWidget(0, row);
  connect(btnColumnPos, &QToolButton::clicked, this, [this] { SetColumnCountBy(TColumnCountSender::PosButton, 0); });

  // The group is made with the first action found. It is exclusive by default, so SetColumnCountBy
  // can check one action and the former choice loses its check.
  QActionGroup* counts = nullptr;
  for (int tag = 0; tag <= ColumnSlotCount; ++tag) {
    QAction* a = Actions_->Action(QStringLiteral("actColumn%1").arg(tag));
    if (!a) continue;
    a->setCheckable(true);
    if (!counts) counts = new QActionGroup(this);
    counts->addAction(a);
    connect(a, &QAction::triggered, this, [this, tag] { SetColumnCountBy(TColumnCountSender::Action, tag); });
  }
  if (QAction* a = Actions_->Action(QStringLiteral("actColumnDn"))) {
    a->setCheckable(true);
    // The move to the bottom shares the group with the counts: either a count is checked or the
    // bottom position, not both.
    if (counts) counts->addAction(a);
    connect(a, &QAction::triggered, this, [this] { SetColumnCountBy(TColumnCountSender::Action, 99); });
  }

  // Pins, bars and window sizes.
  const auto wire = [this](const char* name, std::function<void()> fn) {
    // A name without an action is skipped. The functions wired below may therefore use their own
    // action without a null check: they are connected only when it exists.
    if (QAction* a = Actions_->Action(QLatin1String(name))) connect(a, &QAction::triggered, this, std::move(fn));
  };
  // True means a user's click, which flips the pin. ApplyViewSettings passes false to show the
  // stored pin unchanged.
  wire("actTreePin", [this] { actTreePinExecute(true); });
  wire("actIndexPin", [this] { actIndexPinExecute(true); });
  wire("actVF", [this] {
    sttPF->setVisible(Actions_->Action(QStringLiteral("actVF"))->isChecked());
    // The bottom edge bar lies on the status bar or the function bar, whichever cstClientResize
    // finds visible, so hiding or showing one of them moves it.
    cstClientResize();
  });
  wire("actVB", [this] {
    JobWidgets->StatusBar()->setVisible(Actions_->Action(QStringLiteral("actVB"))->isChecked());
    cstClientResize();
  });
  wire("actChartData", [this] {
    if (TKBChartF* w = ChartWindow())
      w->SetDataPanelVisible(Actions_->Action(QStringLiteral("actChartData"))->isChecked());
  });
  wire("actSVGA", [this] { ApplyWindowPreset(TWindowPreset::SVGA); });
  wire("act800GA", [this] { ApplyWindowPreset(TWindowPreset::Size800); });
  wire("actXGA", [this] { ApplyWindowPreset(TWindowPreset::XGA); });
  wire("actSXGA", [this] { ApplyWindowPreset(TWindowPreset::SXGA); });
  wire("actMaxSize", [this] { ApplyWindowPreset(TWindowPreset::Max); });

  // The tool bar's pop-up menus close the input panels; the real-time menu
  // shows the screening options as stored.
  for (const char* name : {"popGetWeb", "popScr", "popGetReal"})
    if (QMenu* menu = Actions_->Menu(QLatin1String(name)))
      connect(menu, &QMenu::aboutToShow, this, [this, name] {
        // The lambda keeps the pointer in name, which stays valid after the loop because it points
        // at a string literal.
        HideInputPanels();
        if (qstrcmp(name, "popGetReal") != 0) return;
        // The checks are read from the settings at each opening, so a change made elsewhere shows
        // the next time the menu appears.
        if (QAction* a = Actions_->Action(QStringLiteral("actThumRealScr"))) a->setChecked(ThumRealScr);
        if (QAction* a = Actions_->Action(QStringLiteral("actChartRealScr"))) a->setChecked(ChartRealScr);
      });

  // The edge bars over the window.
  PinBlink_ = std::make_unique<TPinBlinker>();
  // Tag and array index are the same: 0 is the left bar, 1 the bottom one, 2 the right one. The
  // three are made together, and other methods test EdgeBars_[0] to learn whether the view
  // controls exist yet.
  for (int tag = 0; tag < 3; ++tag) {
    auto* bar = new TEdgeBar(tag, this);
    bar->Colors = [this] { return EdgeColors(); };
    bar->OnClick = [this](TEdgeBar& b) { cstLBRClick(b.Tag()); };
    EdgeBars_[size_t(tag)] = bar;
  }
  // With CmdLine.ScrChild() no timer is made, so the pointer is not polled there and EdgeIdleStep
  // is never called by it.
  if (!CmdLine.ScrChild()) {
    EdgeTimer = new QTimer(this);
    EdgeTimer->setInterval(100);
    connect(EdgeTimer, &QTimer::timeout, this, &TMainF::EdgeIdleStep);
    EdgeTimer->start();
  }

  // The interval input below the tool bar.
  pnlInputInt = new QWidget(this);
  pnlInputInt->setObjectName(QStringLiteral("pnlInputInt"));
  pnlInputInt->setAutoFillBackground(true);
  auto* intLayout = new QHBoxLayout(pnlInputInt);
  intLayout->setContentsMargins(4, 4, 4, 4);
  intLayout->addWidget(new QLabel(QStringLiteral("任意設定"), pnlInputInt));
  IntE = new QSpinBox(pnlInputInt);
  IntE->setObjectName(QStringLiteral("IntE"));
  // The lower limit of 1 matches the clamp in ShowIntervalInput, so zero or a negative interval
  // cannot be entered.
  IntE->setRange(1, 100000);
  intLayout->addWidget(IntE);
  auto* btnOk = new QPushButton(QStringLiteral("設定"), pnlInputInt);
  btnOk->setObjectName(QStringLiteral("btnInputIntOk"));
  auto* btnClose = new QPushButton(QStringLiteral("閉じる"), pnlInputInt);
  btnClose->setObjectName(QStringLiteral("btnInputIntClose"));
  intLayout->addWidget(btnOk);
  intLayout->addWidget(btnClose);
  pnlInputInt->hide();
  connect(btnOk, &QPushButton::clicked, this, [this] { IntEValidate(IntE->value()); });
  // Qt also emits editingFinished when the box loses the focus. The focus test leaves Enter as the
  // trigger; otherwise a click on the close button would apply the value, and one on the OK button
  // would apply it twice.
  connect(IntE, &QSpinBox::editingFinished, this, [this] {
    if (pnlInputInt->isVisible() && IntE->hasFocus()) IntEValidate(IntE->value());
  });
  connect(btnClose, &QPushButton::clicked, pnlInputInt, &QWidget::hide);

  // The Edit menu's column sort items.
  if (QMenu* edit = menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit"))) {
    edit->addSeparator();
    // The items are named mnuEColumnA to mnuEColumnE, so column 2 is mnuEColumnC. mnuEditClick
    // finds them by these names and fills in their captions, which are empty until the menu first
    // opens.
    for (int column = 0; column < 5; ++column) {
      QMenu* sub = edit->addMenu(QString());
      sub->menuAction()->setObjectName(QStringLiteral("mnuEColumn%1").arg(QChar('A' + column)));
      sub->menuAction()->setStatusTip(QStringLiteral("カラム・ソート順を指定"));
      auto* group = new QActionGroup(sub);
      for (int i = 0; i < 3; ++i) {
        QAction* item = sub->addAction(QString::fromUtf8(SortItemCaptions[i]));
        item->setCheckable(true);
        item->setProperty("Tag", column);
        group->addAction(item);
        const int state = SortItemStates[i];
        connect(item, &QAction::triggered, this, [this, column, state] { mnuEColumnClick(column, state); });
      }
    }
    QAction* none = edit->addAction(QString());
    none->setObjectName(QStringLiteral("mnuEColumn0"));
    // Column -1 stands for all columns and makes mnuEColumnClick reset every sort.
    connect(none, &QAction::triggered, this, [this] { mnuEColumnClick(-1, 0); });
    connect(edit, &QMenu::aboutToShow, this, &TMainF::mnuEditClick);
  }
}

// The stored view settings shown at the first show and after the options.
void TMainF::ApplyViewSettings() {
  // False applies the stored pin without flipping it, so this method can run any number of times
  // with the same result.
  actTreePinExecute(false);
  actIndexPinExecute(false);
  if (QAction* a = Actions_->Action(QStringLiteral("actVF"))) sttPF->setVisible(a->isChecked());
  if (QAction* a = Actions_->Action(QStringLiteral("actVB")); a && JobWidgets->StatusBar())
    JobWidgets->StatusBar()->setVisible(a->isChecked());
  mnuUsePFKeyClick(false);
  chkColumnICheckClick(false);
  SetColumnCount();
  // Comes last because the edge bars are placed by what the steps above left visible.
  cstClientResize();
}

void TMainF::ApplyPageLook() { SetStyleColors(); }

// ----------------------------------------------------- tree panel layout

std::array<int, 13> TMainF::TreeColumnWidths() const {
  // Entry 0 is the name column, the others are list columns of equal width. The name column is
  // measured from the header label plus one pixel, so a label 120 wide gives 121; without the
  // label the painted name width serves.
  std::array<int, 13> w{};
  w.fill(ListColumnWidth);
  const auto* tl = findChild<QWidget*>(QStringLiteral("cstColumnTL"));
  w[0] = tl ? tl->width() + 1 : NameColumnWidth;
  return w;
}

// The one place that changes the tree's position and column count together. ChooseColumnCount
// turns the sender and its tag into the new pair; then the checks, the label and the row painter
// follow, and last the splitter. A call during its own splitter work returns at once.
void TMainF::SetColumnCountBy(TColumnCountSender sender, int tag) {
  if (!ChartWindow() || FUpdating || !splClientL) return;
  const int oldPos = ColumnPos;
  const TColumnCountChoice c = ChooseColumnCount(sender, tag, ColumnPos, ColumnCount);
  // Stored before anything is unchecked below: the actions' toggled handlers run inside
  // setChecked, and btnExpColumnClick lays out by ColumnPos.
  ColumnPos = c.ColumnPos;
  ColumnCount = c.ColumnCount;
  btnColumnPos->setIcon(QIcon(TreeImage(ColumnPos == 0 ? 24 : 25)));
  if (ColumnPos != oldPos) {
    // Open fold-outs close (also while their actions are disabled).
    if (QAction* a = Actions_->Action(QStringLiteral("actExpSijo"))) a->setChecked(false);
    if (QAction* a = Actions_->Action(QStringLiteral("actExpColumn"))) a->setChecked(false);
  }
  const QString checked =
      ColumnPos == 1 ? QStringLiteral("actColumnDn") : QStringLiteral("actColumn%1").arg(ColumnCount);
  if (QAction* a = Actions_->Action(checked)) a->setChecked(true);
  ColumnCountL->setText(ColumnCountLabel(ColumnPos, ColumnCount));
  // The rows paint as many cells as the new count, and the header labels
  // stand over exactly those.
  UpdateRowPainter(false);
  // This sender is a drag of the splitter. Setting sizes now would work against the pointer, so
  // the count is shown at once and the width is fitted by splClientLMouseUp.
  if (sender == TColumnCountSender::LeftPanel) return;

  TUpdateLock lock;
  // Keeps the splitter handler and nested calls out until the sizes are set. No return may be
  // added between here and the reset at the end, or the flag would stay on and later column
  // changes would be ignored.
  FUpdating = true;
  const int pos = splClientL->indexOf(pnlLeft);
  if (ColumnPos == 1) {
    splClientL->setOrientation(Qt::Vertical);
    // insertWidget moves a widget the splitter already holds, so the panel changes its place
    // without being made anew. Index 1 puts it below the client panel.
    if (pos != 1) splClientL->insertWidget(1, pnlLeft);
    const int total = splClientL->height();
    // The height is computed from the percentage in TreeDnH on each call, so the tree keeps its
    // share when the window's height changes. With a total of 700 and an extent of 200 the sizes
    // are 500 for the pages and 200 for the tree.
    FTreeExtent = BottomTreeHeight(total, TreeDnH);
    splClientL->setSizes({std::max(0, total - FTreeExtent), FTreeExtent});
  } else {
    splClientL->setOrientation(Qt::Horizontal);
    if (pos != 0) splClientL->insertWidget(0, pnlLeft);
    const std::array<int, 13> widths = TreeColumnWidths();
    FTreeExtent = LeftTreeWidth(widths, ColumnCount);
    const int total = splClientL->width();
    // The order of the sizes is the reverse of the bottom case, since the tree is now the first
    // widget. The lower bound of 0 covers a tree wider than the splitter.
    splClientL->setSizes({FTreeExtent, std::max(0, total - FTreeExtent)});
  }
  if (ColumnPanel_ && ColumnPanel_->tbcColumnId) {
    const TColumnTabSize tabs = ColumnTabSize(ColumnPos, ColumnCount);
    ColumnPanel_->tbcColumnId->setFixedWidth(tabs.Width);
    ColumnPanel_->tbcColumnId->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(tabs.TabWidth));
  }
  ArrangeTreePanel();
  FUpdating = false;
}

void TMainF::ArrangeTreePanel() {
  // isVisibleTo asks whether the panel would show along with the window, so the answer is also
  // right before the window itself is on screen.
  const bool v = pnlLeft->isVisibleTo(this);
  const bool left = ColumnPos == 0 && v;
  for (const char* name : {"TxtM", "pnlLeftB", "splLeftB"})
    if (auto* w = pnlLeft->findChild<QWidget*>(QLatin1String(name))) w->setVisible(left);
  HideInputPanels();
}

void TMainF::ShowSubNotebook() {
  const bool v = pnlLeft->isVisibleTo(this);
  // With the tree at the left the client width is what the panel leaves of the splitter: 1024 with
  // a panel of 300 gives 724, the handle not deducted. In the other cases the client panel's own
  // width counts.
  const int clientWidth = ColumnPos == 0 && v ? splClientL->width() - pnlLeft->width() : cstClient->width();
  ntbSub->setVisible(!SubNotebookHidden(ColumnPos, v, clientWidth));
}

// Closes the small input panels wherever they are in the window. They are looked up by name at
// each call, so one that does not exist yet is passed over.
void TMainF::HideInputPanels() {
  for (const char* name : {"pnlTreeOut", "pnlNavInt", "pnlThumbN", "pnlInputInt", "pnlWG", "pnlTopCnt"})
    if (auto* w = findChild<QWidget*>(QLatin1String(name))) w->hide();
}

// Takes a dragged height of the bottom tree into TreeDnH as a percentage. False means the height
// was refused and TreeDnH is unchanged; the splitter handler then restores the old layout. During
// the start, or with the tree at the left, it accepts without storing.
bool TMainF::pnlLeftCanResize(int newHeight) {
  if (FStarting || ColumnPos != 1) return true;
  const int pct = BottomSplitterPercent(newHeight, splClientL->height());
  if (pct < 0) return false;
  TreeDnH = pct;
  return true;
}

void TMainF::pnlLeftResize(int width) {
  if (ColumnPos != 0) return;
  const int count = ColumnCountForWidth(TreeColumnWidths(), width);
  // The raw width is kept even when it holds as many columns as before.
  ColumnWidth = width;
  if (count != ColumnCount) {
    // The count is stored first because SetColumnCountBy hands the current ColumnCount to
    // ChooseColumnCount. The LeftPanel sender makes that call stop before it touches the splitter.
    ColumnCount = count;
    SetColumnCountBy(TColumnCountSender::LeftPanel, 0);
  }
}

void TMainF::splClientLMouseUp() {
  if (ColumnPos == 0) SetColumnCount();
}

// --------------------------------------------------- edge bars and pins

TEdgeBarColors TMainF::EdgeColors() const {
  TChartStyle style = chtDay;
  if (PageNo() == 0) {
    // The mask drops bit 7 and the clamp keeps the index within styles 1 to 4: 0x83 gives 3, 0
    // gives 1, and 9 gives 4.
    style = TChartStyle(std::clamp(ThumbStyle & 0x7F, 1, 4));
  } else if (const TKBChartF* w = ChartWindow(); w && w->ActiveChart()) {
    style = w->ActiveStyle();
  }
  const TStyleColorSet set = StyleColorSet(StyleInis[size_t(style)]);
  return {set.C1, set.C2, set.Line};
}

void TMainF::cstClientResize() {
  if (!EdgeBars_[0]) return;
  // The bars are children of the window, not of the client panel, so the panel's rectangle is
  // first mapped to window coordinates.
  const QRect client(cstClient->mapTo(this, QPoint(0, 0)), cstClient->size());
  const int t = TEdgeBar::Thickness;
  EdgeBars_[0]->setGeometry(0, client.top() + 1, t, client.height() + 2);
  EdgeBars_[2]->setGeometry(width() - t, client.top() + 1, t, client.height() + 2);
  QWidget* status = JobWidgets->StatusBar();
  // The bottom bar covers the last rows of the lowest visible bar: the status bar, else the
  // function bar, else the window's own edge. QRect::bottom() is the last row inside, hence the
  // +1: a bar from 680 to 699 with a thickness of 4 gives a top of 696.
  if (status && status->isVisible()) {
    const QRect r(status->mapTo(this, QPoint(0, 0)), status->size());
    EdgeBars_[1]->setGeometry(r.left(), r.bottom() + 1 - t, r.width(), t);
  } else if (sttPF->isVisible()) {
    const QRect r(sttPF->mapTo(this, QPoint(0, 0)), sttPF->size());
    EdgeBars_[1]->setGeometry(r.left(), r.bottom() + 1 - t, r.width(), t);
  } else {
    EdgeBars_[1]->setGeometry(0, height() - t, width(), t);
  }
}

void TMainF::cstLBRClick(int tag) {
  const TEdgeBarAct act = EdgeBarClick(tag, TreePin, IndexPinTh, IndexPin, PageNo());
  QAction* pin = nullptr;
  switch (act) {
    case TEdgeBarAct::None:
      return;
    case TEdgeBarAct::TreeLeft:
    case TEdgeBarAct::TreeBottom:
      // The side is set and laid out before the panel is shown, so the tree appears in its new
      // place.
      ColumnPos = act == TEdgeBarAct::TreeLeft ? 0 : 1;
      SetColumnCount();
      pin = Actions_->Action(QStringLiteral("actTreePin"));
      // This flips the pin rather than setting it: with TreePin already on, the call would unpin
      // the tree and hide it.
      actTreePinExecute(true);
      break;
    case TEdgeBarAct::PinThumbIndex:
    case TEdgeBarAct::PinChartIndex:
      pin = Actions_->Action(QStringLiteral("actIndexPin"));
      actIndexPinExecute(true);
      break;
  }
  EdgeBars_[size_t(tag)]->hide();
  // The pin's button blinks by switching its action between enabled and disabled. The lambdas hold
  // the plain pointer, so the action has to outlive the blinking.
  if (pin) PinBlink_->Start([pin] { return pin->isEnabled(); }, [pin](bool on) { pin->setEnabled(on); });
}

// With true it flips TreePin, with false it applies the stored value. The panel's visibility is
// set first because both calls after it read that visibility to arrange the tree's parts and the
// page area.
void TMainF::actTreePinExecute(bool sender) {
  TUpdateLock lock;
  if (sender) TreePin = !TreePin;
  if (QAction* a = Actions_->Action(QStringLiteral("actTreePin"))) a->setChecked(TreePin);
  pnlLeft->setVisible(TreePin);
  ArrangeTreePanel();
  ShowSubNotebook();
}

// The thumbnails have a pin of their own; the chart and browser pages share the other. One action
// shows whichever belongs to the current page, so its check is set again after each use.
void TMainF::actIndexPinExecute(bool sender) {
  TUpdateLock lock;
  const int page = PageNo();
  bool on = false;
  if (page == 0) {
    if (sender) IndexPinTh = !IndexPinTh;
    SetThumbIndexShown(IndexPinTh);
    on = IndexPinTh;
  } else if (page == 1 || page == 2) {
    if (sender) IndexPin = !IndexPin;
    SetChartIndexShown(IndexPin);
    on = IndexPin;
  } else {
    // The trading-record and profit/loss pages have no indicator panel; their visit leaves both
    // pins and the action's check as they were.
    return;
  }
  if (QAction* a = Actions_->Action(QStringLiteral("actIndexPin"))) a->setChecked(on);
}

TChartIndexBF* TMainF::ThumbIndexPanel() const {
  return TreeHost && TreeHost->ThumbPage ? TreeHost->ThumbPage->IndexPanel() : nullptr;
}

// For queries that must not create the panel: it gives null while none has been made.
// SetThumbIndexShown takes the other getter only when the panel is to be shown.
TChartIndexBF* TMainF::MadeThumbIndexPanel() const {
  return TreeHost && TreeHost->ThumbPage ? TreeHost->ThumbPage->MadeIndexPanel() : nullptr;
}

bool TMainF::ThumbIndexShown() const {
  const TChartIndexBF* panel = MadeThumbIndexPanel();
  // isHidden tells whether the panel itself was hidden. Unlike isVisible it does not turn false
  // merely because the page around it is off screen.
  return panel && !panel->isHidden();
}

int TMainF::ThumbIndexWidth() const {
  if (!TreeHost || !TreeHost->ThumbPage) return 0;
  const TChartIndexBF* panel = MadeThumbIndexPanel();
  // Before the panel exists its fixed width is reported, so the edge step can reckon with the
  // space the panel would take.
  return panel ? panel->width() : TChartIndexBF::FixedWidth();
}

void TMainF::SetThumbIndexShown(bool on) {
  // A panel not made yet is hidden already.
  if (TChartIndexBF* panel = on ? ThumbIndexPanel() : MadeThumbIndexPanel()) panel->setVisible(on);
}

bool TMainF::ChartIndexShown() const { return IndexPanelTools().IndexPanelVisible(); }

int TMainF::ChartIndexWidth() const {
  const TKBChartF* chart = ChartWindow();
  const QWidget* panel = chart ? chart->findChild<QWidget*>(QStringLiteral("ChartIndexAF")) : nullptr;
  return panel ? panel->width() : 284;
}

void TMainF::SetChartIndexShown(bool on) {
  TKBChartF* chart = ChartWindow();
  // Without a chart window nothing happens, but actIndexPinExecute has already stored the pin by
  // then.
  if (!chart) return;
  if (on)
    chart->ShowIndexPanel();
  else
    ChartToolsLink().HideIndexPanel();
}

// Collects everything the edge step needs as plain values in window coordinates, so EdgePanels can
// decide without touching a widget. It reads all three edge bars and therefore needs them made,
// which EdgeIdleStep checks first.
TEdgeInput TMainF::EdgeState(QPoint mouse) const {
  TEdgeInput in;
  in.MainActive = isActiveWindow();
  in.AutoPinOpen = AutoPinOpen;
  in.TreePin = TreePin;
  in.IndexPin = IndexPin;
  in.IndexPinTh = IndexPinTh;
  const TKBChartF* chart = ChartWindow();
  in.ChartWindowExists = chart != nullptr;
  in.Page = PageNo();
  in.QaVisible = false;  // the Q&A guide has no window yet
  in.Mouse = mouse;
  in.Inside = rect().contains(mouse);
  const QRect client(cstClient->mapTo(this, QPoint(0, 0)), cstClient->size());
  in.CstClientTop = client.top();
  // QRect::right() is the last column inside, so the +1 gives the edge just past the panel: left
  // 300 and width 724 yield 1024.
  in.CstClientRight = client.right() + 1;
  in.ChartClientTop = client.top();
  if (chart && chart->pnlData) {
    in.DataPanelVisible = chart->pnlData->isVisible();
    in.DataPanelHeight = chart->pnlData->height();
  }
  QWidget* status = JobWidgets->StatusBar();
  in.StatusBarVisible = status && status->isVisible();
  // The top is filled in only for a visible bar; readers must look at StatusBarVisible first. The
  // same goes for FuncBarBottom and FuncBarVisible.
  if (in.StatusBarVisible) in.StatusBarTop = status->mapTo(this, QPoint(0, 0)).y();
  in.FuncBarVisible = sttPF->isVisible();
  if (in.FuncBarVisible) in.FuncBarBottom = sttPF->mapTo(this, QPoint(0, sttPF->height())).y();
  in.CstBottomTop = EdgeBars_[1]->y();
  in.ClientHeight = height();
  in.CstLeftWidth = EdgeBars_[0]->width();
  in.CstRightLeft = EdgeBars_[2]->x();
  in.CstRightTop = EdgeBars_[2]->y();
  in.TreeVisible = pnlLeft->isVisibleTo(this);
  in.ColumnPos = ColumnPos;
  in.TreeWidth = pnlLeft->width();
  in.TreeTop = pnlLeft->mapTo(this, QPoint(0, 0)).y();
  in.ThumbIndexVisible = ThumbIndexShown();
  in.ThumbIndexWidth = ThumbIndexWidth();
  in.ChartIndexVisible = ChartIndexShown();
  in.ChartIndexWidth = ChartIndexWidth();
  return in;
}

// Runs on the 100 ms timer and opens or closes the edge bars, the tree and the indicator panel by
// the pointer's place. EdgeState gathers the facts, EdgePanels decides, and the rest carries the
// decision out.
void TMainF::EdgeIdleStep() {
  if (AppTerminating || !EdgeBars_[0]) return;
  const QPoint mouse = mapFromGlobal(PointerPos());
  // A resting pointer ends the step here, before the window's state is collected.
  if (mouse == FLastMouse) return;
  const TEdgeInput in = EdgeState(mouse);
  // The pointer is remembered only once the step may run at all.
  if (!in.MainActive || in.AutoPinOpen == 0) return;
  FLastMouse = mouse;
  const TEdgeResult r = EdgePanels(in);
  if (!r.Ran) return;
  EdgeBars_[0]->setVisible(r.LeftBar);
  EdgeBars_[1]->setVisible(r.BottomBar);
  if (r.ChangeTree) {
    // The panel is shown or hidden without touching TreePin, so an unpinned tree that slides out
    // stays unpinned.
    pnlLeft->setVisible(r.TreeVisible);
    if (r.TreeVisible) {
      // EdgePanels names the side at which the tree is to open, and SetColumnCount lays it out
      // there.
      ColumnPos = r.ColumnPos;
      SetColumnCount();
    }
    ArrangeTreePanel();
  }
  if (r.SetRightBar) EdgeBars_[2]->setVisible(r.RightVisible);
  // As with the tree, the panel is switched directly and the stored pins keep their values.
  if (r.SetRightWindow) {
    if (in.Page == 0)
      SetThumbIndexShown(r.RightVisible);
    else
      SetChartIndexShown(r.RightVisible);
  }
  // The bars overlap the window's other children, so a panel shown just now could cover them
  // unless they are raised again.
  for (TEdgeBar* bar : EdgeBars_)
    if (bar->isVisible()) bar->raise();
  // The status bar is repainted once the bottom edge bar no longer lies over its last rows.
  if (!EdgeBars_[1]->isVisible() && JobWidgets->StatusBar()) JobWidgets->StatusBar()->update();
}

// --------------------------------------------------------- tool bar

void TMainF::pnlToolResize() {
  if (!Loaded && FStarting) return;
  const int page = PageNo();
  if (page < 0 || page > 2) return;
  QWidget* pnlTool = JobWidgets->ToolPanel();
  auto* cstNavi = pnlTool->findChild<QWidget*>(QStringLiteral("cstNavi"));
  auto* cstCdNam = pnlTool->findChild<QWidget*>(QStringLiteral("CstCdNam"));
  if (!cstNavi || !cstCdNam) return;
  TUpdateLock lock;
  QToolBar* own = page == 0 ? tlbThumb : tlbKBChart;
  // A window of 1024 with an own tool bar of 300 leaves 724 for the shared sections.
  const int available = width() - own->sizeHint().width();
  // The strip left of the navigation: what the tool panel holds before it.
  auto* cstCmd = pnlTool->findChild<QWidget*>(QStringLiteral("CstCmd"));
  const int tool = cstCmd ? cstCmd->sizeHint().width() : 0;
  // The left margin is the gap that the previous run set at its end. It is taken off here,
  // otherwise that old gap would count as content and affect the next choice.
  const int naviBase = cstNavi->sizeHint().width() - cstNavi->contentsMargins().left();
  // Only adds up what a setting would need and changes no widget, so any number of settings can be
  // tried.
  const auto measure = [&](const TToolBarSetting& s) {
    TToolBarWidths w;
    w.Tool = tool + s.GrbTotalWidth + s.CmdWidths[0] + s.CmdWidths[1];
    w.Navi = naviBase + s.NaviWidth0;
    w.CdNam = s.CdNamWidths[0] + s.CdNamWidths[1] + s.CdNamWidths[2] + s.CdNamWidths[3];
    return w;
  };
  FToolBar = ToolBarStages(available, measure);
  const TToolBarSetting& s = FToolBar.Setting;
  // The sections' width classes: the group buttons' width (the strip sits
  // in the tree panel, whose width is its own), the navigation buttons
  // (class 0), the index combo (class 0 of the code section; hidden at 0),
  // the code combo (class 2) and the name label (class 3). The command
  // section keeps its captioned buttons' own widths.
  if (Tree_ && Tree_->grbTree) Tree_->grbTree->SetBtnWidth(s.GrbButtonWidth);
  if (auto* row = cstNavi->findChild<QWidget*>(QStringLiteral("cstNaviButtons")))
    for (auto* b : row->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) b->setFixedWidth(s.NaviWidth0);
  if (cmbCdEx) {
    // Width 0 means the combo is dropped at this stage; it gets a fixed width only while it is
    // shown, and so does the name label below.
    cmbCdEx->setVisible(s.CdNamWidths[0] > 0);
    if (s.CdNamWidths[0] > 0) cmbCdEx->setFixedWidth(s.CdNamWidths[0]);
  }
  // The code combo is never dropped: a class width of 0 still leaves it 40 pixels.
  cmbCd->setFixedWidth(std::max(s.CdNamWidths[2], 40));
  NamL->setVisible(s.CdNamWidths[3] > 0);
  if (s.CdNamWidths[3] > 0) NamL->setFixedWidth(s.CdNamWidths[3]);
  cstNavi->setContentsMargins(FToolBar.Gap, 0, 0, 0);
  own->raise();
}

void TMainF::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Resize events can arrive before CreateViewControls has made the bars, and the methods below
  // need its widgets.
  if (!EdgeBars_[0]) return;
  pnlToolResize();
  // The tree at the bottom keeps its share of the height.
  if (FirstShowDone() && ColumnPos == 1) SetColumnCount();
  ShowSubNotebook();
  // After the tree and page area have been arranged, so the edge bars are placed last.
  cstClientResize();
  KeepPlacement();
}

void TMainF::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  KeepPlacement();
}

void TMainF::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Maximising and restoring are state changes, so the Maximized flag is stored from here as well
  // as from resizing and moving.
  if (event->type() == QEvent::WindowStateChange) KeepPlacement();
}

void TMainF::KeepPlacement() {
  // Before the first show the window still has its built-in size, which
  // must not replace the placement read from the settings.
  if (!FPlacementShown || !isVisible()) return;
  // The normal rectangle also while maximised or minimised, so a restart
  // restores the size the window comes back to.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  TWindowPlacement p;
  p.Left = normal.left();
  p.Top = normal.top();
  // Right and Bottom lie just past the window: left 100 and width 1024 store 1124, where
  // QRect::right() would give 1123. Code that reads the placement gets the width as Right minus
  // Left.
  p.Right = normal.left() + normal.width();
  p.Bottom = normal.top() + normal.height();
  p.Maximized = windowState() & Qt::WindowMaximized;
  MainWindowSettings().SetPlacement(p);
}

// ------------------------------------------------------------- colours

void TMainF::SetStyleColors() {
  const int page = PageNo();
  // The other two pages take their colours from ApplyPageTheme instead.
  if (page < 0 || page > 2) return;
  TChartStyle style = chtDay;
  if (page == 0) {
    // The same mask and clamp as in EdgeColors; both must stay alike, or the edge bars would
    // differ from the window.
    style = TChartStyle(std::clamp(ThumbStyle & 0x7F, 1, 4));
  } else if (const TKBChartF* w = ChartWindow(); w && w->ActiveChart()) {
    style = w->ActiveStyle();
  }
  const TStyleColorSet set = StyleColorSet(StyleInis[size_t(style)]);
  ApplyStyleColors(set, {static_cast<QWidget*>(this), static_cast<QWidget*>(ChartWindow())});
  QFont f = cmbCd->font();
  f.setPointSize(CodeComboPointSize(TitleFontC));
  cmbCd->setFont(f);
  if (cmbCdEx) cmbCdEx->setFont(f);
  // The bars were given a Colors function instead of fixed colours, so asking them to repaint is
  // enough here.
  for (TEdgeBar* bar : EdgeBars_) bar->update();
}

// ---------------------------------------------------- window presets

void TMainF::ApplyWindowPreset(TWindowPreset preset) {
  // A maximised window is first set back to normal, so that the preset's rectangle applies to an
  // ordinary window.
  setWindowState(Qt::WindowNoState);
  const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
  setGeometry(WindowPresetRect(preset, geometry(), work));
}

// -------------------------------------------------- interval input

void TMainF::ShowIntervalInput(int target, int mode) {
  FIntTarget = target;
  FIntMode = mode;
  IntE->setSingleStep(IntervalInputIncrement(target));
  // The real-time targets start from their stored value, the others from 5. In mode 1 the minutes
  // now in use replace that 5.
  int value = target == 50 ? ThumbReal : target == 51 ? ChartReal : 5;
  if (target == 1 && mode == 1)
    if (const TKBChartF* w = ChartWindow(); w && w->ActiveChart()) value = w->ActiveChart()->GetFunVal();
  if (target == 0 && mode == 1) value = ThumbnailLink().FunVal();
  // A current value of 0 or less is raised to 1, the lowest the box accepts.
  IntE->setValue(std::max(1, value));
  pnlInputInt->adjustSize();
  QPoint at(width() / 2, 40);
  if (target == 50 || target == 51) {
    if (auto* btn = findChild<QWidget*>(QStringLiteral("btnGetReal")))
      at = btn->mapTo(this, QPoint(-90, btn->height()));
  }
  // The offset of 90 to the left can pass the window's edge: a button at x 60 gives -30, which
  // becomes 0.
  pnlInputInt->move(std::max(0, at.x()), std::max(0, at.y()));
  pnlInputInt->show();
  pnlInputInt->raise();
  // Done after the panel is placed and shown, because the pointer is moved to the close button's
  // place on the screen.
  if (auto* close = pnlInputInt->findChild<QWidget*>(QStringLiteral("btnInputIntClose")))
    QCursor::setPos(close->mapToGlobal(close->rect().center()));
  IntE->setFocus();
}

// Applies a confirmed interval. IntervalInputAct decides from target, mode, value and layout what
// is to happen; the blocks below carry it out for the thumbnails, the chart or a real-time
// setting.
void TMainF::IntEValidate(int value) {
  const TIntervalAct act = IntervalInputAct(FIntTarget, FIntMode, value, ChartLayout);
  // Hidden first: this may take the focus from the box and emit editingFinished again, which the
  // handler then ignores.
  pnlInputInt->hide();
  if (act.Beep) {
    ControlBeep();
    return;
  }
  if (FIntTarget == 0) {
    if (act.SetUserMinutes) ThumbnailLink().SetFunMinutes(-1, value);
    if (rdoThumbStyle) rdoThumbStyle->update();
    ThumbnailLink().ReDsp();
  }
  if (FIntTarget == 1) {
    TKBChartF* w = ChartWindow();
    if (act.SetUserMinutes && w && w->ActiveChart()) {
      // The id is set to -1 before the minutes are given, the same -1 that goes with user minutes
      // in the thumbnails' call above.
      w->ActiveChart()->SetFunId(-1);
      w->ActiveChart()->SetFunMinutes(value);
    }
    if (act.SwitchLayout0) {
      // The setting and the chart page change together; RefreshLook later applies ChartLayout to
      // the window again and would undo a change made to the page alone.
      ChartLayout = 0;
      ChartPageLink().SetLayout(0);
    }
    ChartPageLink().ReDsp(true);
  }
  // Zero means nothing to store. Otherwise the value is written before the action is triggered, so
  // the action's handlers already read the new interval.
  if (act.StoreReal != 0) {
    (act.StoreReal == 50 ? ThumbReal : ChartReal) = value;
    const QString name = act.StoreReal == 50 ? QStringLiteral("actGetRealTh4") : QStringLiteral("actGetRealCh4");
    if (QAction* a = Actions_->Action(name)) {
      a->setChecked(true);
      // trigger() runs the handlers even if this choice was checked before. On a checkable action
      // outside an exclusive group it also flips the check, hence the setChecked after it.
      a->trigger();
      a->setChecked(true);
    }
  }
}

// ---------------------------------------------------- pane linkage

void TMainF::CandleMoveClick(int tag) {
  TKBChartF* w = ChartWindow();
  if (!w) return;
  std::vector<TPaneStyle> panes;
  for (int i = 0; i < 4; ++i) {
    TChartAWidget* pane = w->MadePane(i);
    TChartA* chart = w->MadeChart(i);
    // A pane counts as shown only if it also has a chart. Panes not made yet still get an entry,
    // so the position in the list stays equal to the pane's number.
    panes.push_back({pane && pane->isVisible() && chart, chart ? chart->Style : chtNone});
  }
  const TCandleMovePlan plan = CandleMovePlan(panes, tag);
  if (plan.Source < 0) return;
  TChartA* src = w->GetChart(plan.Source);
  // The date of the source's last displayed bar.
  if (!src || src->EIndex < 0 || src->EIndex >= int(src->Datas.size())) return;
  const TDateTime date = src->Datas[size_t(src->EIndex)].Dt;
  for (int target : plan.Targets) {
    TChartA* chart = w->GetChart(target);
    int index = -1;
    // Each pane has its own bars, so the date is turned into an index for each one. A pane that
    // cannot place the date keeps its range.
    if (!chart || !chart->DateToIndex(index, true, date)) continue;
    // The pane shows its range ending at that bar.
    chart->ShowKabuka(-1, index, false);
    w->GetPane(target)->update();
  }
}

// ------------------------------------------------------ fold-outs

namespace {
// The column panel's height at most, with the tree at the left.
constexpr int ExpColumnMaxHeight = 330;
}  // namespace

void TMainF::CreateFoldOuts() {
  // The market settings: the tree's option button opens and closes them.
  QToolButton* btnExpSijo = Tree_->btnTreeOption;
  btnExpSijo->setToolTip(QStringLiteral("市場設定を開く⇔閉じる"));
  btnExpSijo->setIcon(QIcon(TreeImage(15)));
  if (QAction* a = Actions_->Action(QStringLiteral("actExpSijo"))) {
    // Set before the toggled handler is connected, so this does not start a layout during
    // creation.
    a->setChecked(false);
    a->setToolTip(QStringLiteral("市場設定を開く⇔閉じる"));
    connect(a, &QAction::toggled, this, [this](bool on) {
      FExpSijo = on;
      btnExpSijoClick(false);
    });
  }
  connect(btnExpSijo, &QToolButton::clicked, this, [this](bool on) {
    // The click carries the button's new check. If it already equals FExpSijo there is nothing to
    // switch.
    if (on != FExpSijo) btnExpSijoClick(true);
  });
  new TEventHook(Tree_->pnlTreeOption, QEvent::Resize, [this] { HideInputPanels(); });

  // The column settings: a button at the right end of the page tabs' row.
  expColumn->hide();
  pnlColumnInit->hide();
  if (auto* row = findChild<QWidget*>(QStringLiteral("cstColumnNav")); row && row->layout()) {
    auto* btn = new QToolButton(row);
    btn->setObjectName(QStringLiteral("btnExpColumn"));
    btn->setToolTip(QStringLiteral("カラム設定を開く⇔閉じる"));
    btn->setAutoRaise(true);
    row->layout()->addWidget(btn);
    connect(btn, &QToolButton::clicked, this, [this] { btnExpColumnClick(true); });
    new TEventHook(row, QEvent::Resize, [this] { HideInputPanels(); });
  }
  if (QAction* a = Actions_->Action(QStringLiteral("actExpColumn"))) {
    a->setChecked(false);
    a->setToolTip(QStringLiteral("カラム設定を開く⇔閉じる"));
    connect(a, &QAction::toggled, this, [this](bool on) {
      FExpColumn = on;
      btnExpColumnClick(false);
    });
  }
  // Lays out the closed state once, which also gives the new button its icon.
  btnExpColumnClick(false);
}

// A click only flips the action. Its toggled handler stores the new state in FExpSijo and calls
// this method again with false, and that second run does the layout. Without the action the flag
// is flipped here and the layout follows directly.
void TMainF::btnExpSijoClick(bool byClick) {
  if (byClick) {
    // The action carries the state; its toggle lays the panel out.
    if (QAction* a = Actions_->Action(QStringLiteral("actExpSijo"))) {
      a->setChecked(!FExpSijo);
      return;
    }
    FExpSijo = !FExpSijo;
  }
  QToolButton* btn = Tree_->btnTreeOption;
  btn->setChecked(FExpSijo);
  btn->setIcon(QIcon(TreeImage(FExpSijo ? 14 : 15)));
  Tree_->pnlTreeOption->setVisible(FExpSijo);
  if (FExpColumn) btnExpColumnClick(false);  // the column panel takes what is left
}

// Works like btnExpSijoClick: a click goes through the action, and the call with false lays the
// panel out from FExpColumn.
void TMainF::btnExpColumnClick(bool byClick) {
  if (byClick) {
    if (QAction* a = Actions_->Action(QStringLiteral("actExpColumn"))) {
      a->setChecked(!FExpColumn);
      return;
    }
    FExpColumn = !FExpColumn;
  }
  TUpdateLock lock;
  // Without a click the column sizes follow the tree first.
  if (!byClick && ColumnPos == 0 && !FUpdating && FirstShowDone()) SetColumnCount();
  if (FExpColumn) {
    const int sijo = FExpSijo ? Tree_->pnlTreeOption->height() : 0;
    // The open market settings are taken off first: a panel of 600 with settings of 200 leaves
    // 400. With the tree at the left the cap makes this 330; at the bottom it stays 400.
    int h = std::max(0, pnlLeft->height() - sijo);
    if (ColumnPos == 0) h = std::min(h, ExpColumnMaxHeight);
    FExpColumnHeight = h;
    expColumn->setMaximumHeight(h);
    if (ColumnPanel_ && ColumnPanel_->kvgColumns)
      if (auto* columns = findChild<QWidget*>(QStringLiteral("cstColumns"))) {
        // The grid's palette is copied and only its base colour replaced, so its cells blend into
        // the panel around them while the other colours stay.
        QPalette pal = ColumnPanel_->kvgColumns->palette();
        pal.setColor(QPalette::Base, columns->palette().color(QPalette::Window));
        ColumnPanel_->kvgColumns->setPalette(pal);
      }
  }
  expColumn->setVisible(FExpColumn);
  pnlColumnInit->setVisible(FExpColumn);
  for (const char* name : {"btnColT", "btnColP", "btnColN", "btnColL"})
    if (auto* w = findChild<QWidget*>(QLatin1String(name))) w->setVisible(FExpColumn);
  if (auto* btn = findChild<QToolButton*>(QStringLiteral("btnExpColumn")))
    btn->setIcon(QIcon(TreeImage(FExpColumn ? 14 : 15)));
  HideInputPanels();
}

// True takes the box into the setting, false shows the setting in the box.
void TMainF::chkColumnICheckClick(bool sender) {
  if (!ColumnPanel_) return;
  if (sender)
    ColumnICheck = ColumnPanel_->chkColumnICheck->isChecked();
  else
    ColumnPanel_->chkColumnICheck->setChecked(ColumnICheck);
}

// ------------------------------------------------ column sort menu

void TMainF::mnuEditClick() {
  QMenu* edit = menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit"));
  if (!edit || !ColumnPanel_) return;
  const bool enabled = PageNo() >= 0 && PageNo() <= 2;
  for (int column = 0; column < 5; ++column) {
    QAction* item = nullptr;
    for (QAction* a : edit->actions())
      if (a->objectName() == QStringLiteral("mnuEColumn%1").arg(QChar('A' + column))) item = a;
    if (!item) continue;
    item->setEnabled(enabled);
    // The key is the column's number from 1, so column 0 is reached with 1 and column 4 with 5; 0
    // belongs to the item that clears all sorts.
    item->setText(QStringLiteral("%1(&%2)").arg(ColumnPanel_->Header->Label(column)->text()).arg(column + 1));
    const int state = ColumnSorts[size_t(column)];
    for (QAction* sub : item->menu()->actions())
      sub->setChecked(sub->text() == QString::fromUtf8(SortItemCaptions[state == 1 ? 0 : state == 2 ? 1 : 2]));
  }
  for (QAction* a : edit->actions())
    if (a->objectName() == QStringLiteral("mnuEColumn0")) {
      a->setEnabled(enabled);
      a->setText(QStringLiteral("全ソートなし(&0)"));
    }
}

// Stores one column's sort state, or clears all sorts for a column outside 0 to 4, as the -1 of
// the last menu item. Header and tree are refreshed in both cases.
void TMainF::mnuEColumnClick(int column, int state) {
  if (column >= 0 && column < 5) {
    ColumnSorts[size_t(column)] = state;
    const TColumnSlot s = CurrentColumnSlot(column);
    // The sort direction data is taken anew from the column that currently fills the slot, since a
    // slot can hold different columns.
    ColumnSortStats[size_t(column)].NatDir = GetColumn(s.Kind, s.SubIndex, ColumnPanel_->Context()).NatDir;
  } else {
    ResetColumnSorts();
  }
  if (ColumnPanel_) ColumnPanel_->Header->update();
  RefreshTreeColumns();
}
