// The main window's five pages: the tabs in the menu bar, the page forms in
// their host panels and the page switch's steps on the window.

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/jobs/JobStatusWidgets.h"
#include "app/mainwindow/MainF.h"
#include "app/mainwindow/MainFHosts.h"
#include "app/mainwindow/MainImages.h"
#include "app/mainwindow/PageTabs.h"
#include "app/stocktree/MainFTreeHost.h"
#include "app/stocktree/MainTree.h"
#include "chartwindow/KBChart.h"
#include "components/ErrorReport.h"
#include "controls/ControlEnvironment.h"
#include "controls/panels/ChildF.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "indicatorwindow/IndexPanelService.h"
#include "thumbnailsui/ChartIndexB.h"
#include "thumbnailsui/ThumbnailF.h"
#include "tradingui/PLF.h"
#include "tradingui/TradingF.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

// A page whose window is not built yet: it records what the switch asks.
class TStandInPage : public TChildF {
 public:
  using TChildF::TChildF;
  QStringList Calls;
  void FormActivate() override {
    Calls << QStringLiteral("Activate");
    TChildF::FormActivate();
  }
  void ReDspNow() override {
    Calls << QStringLiteral("ReDspNow");
    TChildF::ReDspNow();
  }
  void FormDeactivate() override { Calls << QStringLiteral("Deactivate"); }
  void PageHidden() override { Calls << QStringLiteral("PageHidden"); }
  void PageShown() override { Calls << QStringLiteral("PageShown"); }
};

// Paints the tabs over the menu bar's own items after its paint, and keeps
// the rectangle table current.
class TTabPainter : public QObject {
 public:
  TTabPainter(QMenuBar* bar, std::function<void(QMenuBar&)> paint) : QObject(bar), Paint(std::move(paint)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || Busy) return false;
    Busy = true;
    static_cast<QObject*>(watched)->event(event);  // the bar's own paint first
    Busy = false;
    Paint(*static_cast<QMenuBar*>(watched));
    return true;
  }

 private:
  std::function<void(QMenuBar&)> Paint;
  bool Busy = false;
};

}  // namespace

void TMainF::CreateTabs() {
  // The page forms in their host panels.
  const char* hosts[] = {"cstBase00", "cstBase01", nullptr, "cstBase1", "cstBase2"};
  for (int page : {0, 1, 3, 4}) {
    auto* host = findChild<QWidget*>(QLatin1String(hosts[page]));
    // The trading-record and profit/loss pages wait for their first use.
    if ((page == 3 || page == 4) && host)
      LazyPageHosts[page] = host;
    else
      MakePage(page, host);
  }
  PageForms[2] = PageForms[1];  // the browser page shows the chart's host
  // Both indicator panels in one registration, the chart's and the
  // thumbnails'; a registration made before (a test's recorders) keeps its
  // place.
  if (auto* chartPanel = dynamic_cast<TIndexPanelService*>(&IndicatorPanelA());
      chartPanel && TreeHost && TreeHost->ThumbPage)
    SetIndicatorPanelLinks(chartPanel, &TreeHost->ThumbPage->IndexPanelLink(), this);

  actBack = new QAction(QStringLiteral("前へ"), this);
  actBack->setObjectName(QStringLiteral("actBack"));
  actNext = new QAction(QStringLiteral("次へ"), this);
  actNext->setObjectName(QStringLiteral("actNext"));
  tlbThumb->addAction(actBack);
  tlbThumb->addAction(actNext);

  QMenuBar* bar = menuBar();
  QAction* before = nullptr;
  if (auto* master = bar->findChild<QMenu*>(QStringLiteral("mnuMaster"))) before = master->menuAction();
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (int page = 0; page < 5; ++page) {
    const TPageTabDef& def = PageTabDefs()[page];
    auto* tab = new QAction(PageTabItemText(def.Caption, bar->fontMetrics()), group);
    tab->setObjectName(QLatin1String(def.Name));
    tab->setCheckable(true);
    tab->setData(def.Tag);
    bar->insertAction(before, tab);
    auto* pop = new QMenu(this);
    pop->setObjectName(QLatin1String(def.PopName));
    TabMenus[page] = pop;
    TabActions[page] = tab;
    connect(tab, &QAction::triggered, this, [this, tab] { TabClick(tab); });
  }
  auto* qa = new QAction(QStringLiteral("？"), this);
  qa->setObjectName(QStringLiteral("mnuQA"));
  qa->setToolTip(QStringLiteral("Q&A"));
  bar->addAction(qa);
  connect(qa, &QAction::triggered, this, [this] { Services_->OpenQA(); });
  bar->installEventFilter(new TTabPainter(bar, [this](QMenuBar& b) { PaintTabs(b); }));
}

TChildF* TMainF::MakePage(int page, QWidget* host) {
  // The chart page is the chart window; the others stand in until theirs come.
  TChildF* form = nullptr;
  if (page == 1) {
    auto* chart = new TKBChartF(host);
    new TIndexPanelService(chart);  // the indicator panel, docked in the chart window
    form = chart;
  } else if (page == 0 && TreeHost) {
    auto* thumbs = new TThumbnailF(*TreeHost, host);
    TreeHost->ThumbPage = thumbs;
    JobWidgets->OnRedisplayThumbnail = [thumbs](const QString& code) {
      if (code.isEmpty() || thumbs->PageNo() != CurrentPageNo())
        thumbs->ReDsp();
      else
        thumbs->ThumbChart->ReShowCd(code);
    };
    form = thumbs;
  } else if (page == 3) {
    form = new TTradingF(host);
  } else if (page == 4) {
    auto* pl = new TPLF(host);
    pl->OnShowChart = [this](const QString& cd) {
      ChangePage(1);
      SelectCd(cd);
    };
    form = pl;
  } else {
    form = new TStandInPage(page, host);
    form->setObjectName(QStringLiteral("StandInPage%1").arg(page));
  }
  if (host) {
    if (!host->layout()) new QVBoxLayout(host);
    host->layout()->addWidget(form);
    // A page made after the window showed shows with its host.
    if (host->isVisible()) form->show();
  }
  PageForms[page] = form;
  return form;
}

TChildF* TMainF::PageForm(int page) {
  if (page < 0 || page >= int(PageForms.size())) return nullptr;
  if (QPointer<QWidget> host = LazyPageHosts[page]) {
    LazyPageHosts[page] = nullptr;
    MakePage(page, host);
  }
  return PageForms[page];
}

void TMainF::MakeAllPages() {
  for (int page = 0; page < int(PageForms.size()); ++page) PageForm(page);
}

void TMainF::RedrawMenuBar() { menuBar()->update(); }

void TMainF::TabClick(QAction* tab) {
  if (AppTerminating || !tab) return;
  const int tag = tab->data().toInt();
  if (tag < 100 || tag > 104) return;
  const int page = tag - 100;
  if (cstThumbInput) cstThumbInput->hide();
  if (pnlNavInt) pnlNavInt->hide();
  const QPoint at = menuBar()->mapFromGlobal(PointerPos());
  tab->setChecked(true);
  RedrawMenuBar();
  ChangePage(page);
  const QRect r = menuBar()->actionGeometry(tab);
  if (TabArrowHit(r, at.x())) TabMenus[page]->popup(menuBar()->mapToGlobal(TabMenuPoint(r)));
}

void TMainF::PaintTabs(QMenuBar& bar) {
  // The ordinary items' rectangles by their Tag.
  const std::pair<const char*, int> items[] = {{"mnuFile", 0},   {"mnuEdit", 1},   {"mnuView", 2},
                                               {"mnuMaster", 8}, {"mnuOption", 9}, {"mnuHelp", 11}};
  for (const auto& [name, tag] : items)
    if (auto* m = bar.findChild<QMenu*>(QLatin1String(name))) MenuRects.Set(tag, bar.actionGeometry(m->menuAction()));
  if (auto* qa = findChild<QAction*>(QStringLiteral("mnuQA"))) MenuRects.Set(12, bar.actionGeometry(qa));

  QPainter p(&bar);
  const QPoint mouse = bar.underMouse() ? bar.mapFromGlobal(PointerPos()) : QPoint(-1, -1);
  const int current = PageNo();
  // The ordinary items over the bar's own look.
  const QColor window = bar.palette().color(QPalette::Window);
  auto paintItem = [&](QAction* item, bool qa) {
    const QRect r = bar.actionGeometry(item);
    if (r.isEmpty()) return;
    PaintMenuItem(p, r, {item->text(), qa, bar.activeAction() == item || r.contains(mouse)}, window);
  };
  for (const auto& [name, tag] : items)
    if (auto* m = bar.findChild<QMenu*>(QLatin1String(name))) paintItem(m->menuAction(), false);
  if (auto* qa = findChild<QAction*>(QStringLiteral("mnuQA"))) paintItem(qa, true);
  // The current page's automatic update (interval choices 1 to 3).
  int interval = 0;
  if ((current == 1 || current == 2) && ChartWindow()) interval = ChartWindow()->RealInterval;
  if (current == 0 && TreeHost && TreeHost->ThumbPage) interval = TreeHost->ThumbPage->RealKind();
  for (int page = 0; page < 5; ++page) {
    QAction* tab = TabActions[page];
    if (!tab) continue;
    const QRect r = bar.actionGeometry(tab);
    MenuRects.Set(3 + page, r);
    TabRects[page] = r;
    TPageTabLook look;
    look.Caption = tab->text();
    look.Current = page == current;
    look.BrowserPage = current == 2;
    look.HotTrack = r.contains(mouse);
    look.Image = MainImageNo::TabThumb + page;
    look.AutoUpdate = interval >= 1 && interval <= 3;
    PaintPageTab(p, r, look);
  }
}

void TMainF::ApplyPageTheme(int page) {
  if (page != 3 && page != 4) return;
  TChildF* form = PageForms[page];
  if (!form) return;
  ApplyFormColors(form, 0);
  if (page == 4) {
    // The control panel takes its grid's header colour.
    auto* panel = form->findChild<QWidget*>(QStringLiteral("cstControl"));
    auto* grid = form->findChild<QAbstractItemView*>();
    if (panel && grid) SetControlColor(panel, ControlColor(grid));
  }
}

void TMainF::RefreshLook(bool repaintTree) {
  if (AppTerminating) return;
  TWaitCursor wait;
  if (TKBChartF* w = ChartWindow()) w->SetLayout(ChartLayout);
  if (repaintTree && Tree_ && Tree_->VTree) Tree_->VTree->viewport()->update();
  // The stock-list pin and the column count.
  ApplyViewSettings();
  const int page = PageNo();
  if (page >= 0 && page <= 2)
    ApplyPageLook();  // the window's colours for the bar style
  else
    ApplyPageTheme(page);
}
