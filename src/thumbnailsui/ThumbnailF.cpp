#include "thumbnailsui/ThumbnailF.h"

#include <QHBoxLayout>
#include <QMouseEvent>

#include "components/Windows.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/chart/ChartTypes.h"
#include "thumbnails/ChartB.h"
#include "thumbnailsui/ChartIndexB.h"
#include "thumbnailsui/ThumbChart.h"
#include "thumbnailsui/ThumbIndexTree.h"

namespace {

bool SameList(const TCdNams& a, const TCdNams& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Code != b[i].Code || a[i].Nam != b[i].Nam) return false;
  return true;
}

// The thumbnail link of the main window's controls and of the other
// subsystems: forwards to the page.
class TThumbPageLink : public QObject, public TThumbnailLink {
 public:
  explicit TThumbPageLink(TThumbnailF& page) : QObject(&page), Page(page) {}
  void SetCountNx(int n) override { Page.SetCountNx(n); }
  void SetCountNy(int n) override { Page.SetCountNy(n); }
  void SelectCount(int count) override { Page.SetThumbCnt(count); }
  void SetRealInterval(int index) override { Page.SetRealInterval(index); }
  void SetStyle(int style) override { Page.SetStyle(style); }
  void SetCandleKind(int kind) override { Page.SetCandleKind(kind); }
  void SetIniMode(int mode) override {
    Page.SetIniMode(mode);
    Page.ReDsp();
  }
  void SetFunMinutes(int index, int minutes) override {
    Page.ThumbChart->SetFunCount(index);
    if (index < 0) Page.ThumbChart->SetFunCountUser(minutes);
  }
  int FunId() const override { return Page.ThumbChart->GetFunCount(); }
  int FunVal() const override { return Page.ThumbChart->GetFunCountUser(); }
  void Refresh() override { Page.ReShowAll(); }
  void ReDsp() override { Page.ReDsp(); }

 private:
  TThumbnailF& Page;
};

// The indicator panel's link while the panel may not be made yet. The
// store's rebuild and rebinding after a load are what making the panel does
// from the same settings, so they wait for it; a save gives the settings as
// the tree restored from them would; a code reload writes the recent codes
// now and is shown by the panel when it is made; an expand command makes it.
class TThumbPanelLink : public TIndicatorPanelLink {
 public:
  explicit TThumbPanelLink(TThumbnailF& page) : Page(page) {}
  void SaveTreeState() override {
    if (TChartIndexBF* panel = Page.MadeIndexPanel()) {
      panel->SaveTreeState();
      return;
    }
    const std::vector<bool> parents = TThumbIndexTree::ParentNodes();
    for (size_t i = 0; i < ChartBTreeEx.size(); ++i)
      ChartBTreeEx[i] = ChartBTreeEx[i] && i < parents.size() && parents[i];
  }
  void BuildIdxTree() override {
    if (TChartIndexBF* panel = Page.MadeIndexPanel()) panel->BuildIdxTree();
  }
  void SetChart() override {
    if (TChartIndexBF* panel = Page.MadeIndexPanel()) panel->SetChart();
  }
  void ReloadCd() override {
    if (TChartIndexBF* panel = Page.MadeIndexPanel())
      panel->ReloadCd();
    else
      TChartIndexBF::ReloadCd(CdReload);
  }
  void ExpandTree(int mode) override { Page.IndexPanel()->ExpandTree(mode); }
  // The panel just made takes what reached it before.
  void Made(TChartIndexBF& panel) const { panel.ShowCdReload(CdReload); }

 private:
  TThumbnailF& Page;
  TChartIndexBF::TCdReload CdReload;
};

// The last of a widget and its children in its window's focus chain.
QWidget* LastInFocusChain(QWidget& widget) {
  QWidget* last = &widget;
  for (QWidget* w = widget.nextInFocusChain(); w != &widget && widget.isAncestorOf(w); w = w->nextInFocusChain())
    last = w;
  return last;
}

// What Tab can stop at (and what the tab order can be set for).
bool TabStop(const QWidget& w) { return w.focusPolicy() != Qt::NoFocus && !w.focusProxy(); }

// A widget made late joins its window's focus chain at the end. Tab moves
// through it and its children where it would had they been made when After
// was the chain's last.
void TakeFocusPlace(QWidget& late, QWidget& after) {
  QWidget* prev = &after;
  while (!TabStop(*prev) && prev->previousInFocusChain() != &after) prev = prev->previousInFocusChain();
  if (!TabStop(*prev)) return;
  std::vector<QWidget*> moved;
  if (TabStop(late)) moved.push_back(&late);
  for (QWidget* w = late.nextInFocusChain(); w != &late && late.isAncestorOf(w); w = w->nextInFocusChain())
    if (TabStop(*w)) moved.push_back(w);
  for (QWidget* w : moved) {
    QWidget::setTabOrder(prev, w);
    prev = w;
  }
}

}  // namespace

TThumbnailF::TThumbnailF(TThumbPageHost& host, QWidget* parent) : TChildF(0, parent), Host(host) {
  setObjectName(QStringLiteral("ThumbnailF"));
  setWindowTitle(QStringLiteral("サムネイル(一覧)"));
  setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ThumbChart = new TThumbChart(this);
  layout->addWidget(ThumbChart, 1);
  FPanelFocusAfter = LastInFocusChain(*ThumbChart);
  // The indicator panel docks at the right edge; the main window's pin
  // shows it.
  FPanelLink = std::make_unique<TThumbPanelLink>(*this);
  Timer.setSingleShot(false);
  QObject::connect(&Timer, &QTimer::timeout, this, [this] { TimerTick(); });
  QuoteStarter = [](bool afterScr) { StartFunRead(3, QString(), afterScr, true); };

  ThumbChart->OnChartClick = [this](TChartB&, const QString& code) { Host.SelectOnChartPage(code); };
  ThumbChart->OnChartMouseDown = [this](TChartB& chart, QMouseEvent& event) { ChartMouseDown(chart, event); };
  ThumbChart->OnButtonExpand = [this](const QString& code, QString& group) { group = Host.GetCdGrp(code); };
  ThumbChart->OnButtonCollapse = [this](const QString& code, const QString& group) { Host.SetCdGrp(code, group); };
  ThumbChart->OnButtonChangeHint = [this](int index, QString& hint) { hint = Host.GrpHint(index); };
  ThumbChart->OnAfterShowChart = [this] {
    if (!ChartToTree || !ThumbChart->Navigating() || ThumbChart->ShownCdNams().empty()) return;
    Host.TreeTopToCd(ThumbChart->ShownCdNams().front().Code);
  };

  FLanMode = int(LanMode);
  FFunMinutes = TChartB::GetFunMinutes();
  // The page is made before the settings are read: a style not set yet is
  // taken at the first activation.
  if (ThumbStyle >= chtFun && ThumbStyle <= chtMon) SetStyle(ThumbStyle);
  SetThumbCnt(ThumbCnt);
  // A link registered first (a test's recorder) keeps its place.
  if (!ThumbnailLinkSet()) SetThumbnailLink(new TThumbPageLink(*this), this);
}

TThumbnailF::~TThumbnailF() { Timer.stop(); }

TChartIndexBF* TThumbnailF::IndexPanel() {
  if (FIndexPanel) return FIndexPanel;
  FIndexPanel = new TChartIndexBF(this);
  FIndexPanel->hide();
  FIndexPanel->SetChart(ThumbChart);
  FIndexPanel->OnCandleKindChanged = [this] { ShowCandleKind(); };
  layout()->addWidget(FIndexPanel);
  static_cast<TThumbPanelLink&>(*FPanelLink).Made(*FIndexPanel);
  TakeFocusPlace(*FIndexPanel, FPanelFocusAfter ? *FPanelFocusAfter : *LastInFocusChain(*ThumbChart));
  return FIndexPanel;
}

void TThumbnailF::ChartMouseDown(TChartB& chart, QMouseEvent& event) {
  if (event.button() == Qt::RightButton) {
    Host.ToggleTreePin();
  } else if (event.button() == Qt::MiddleButton || (event.buttons() & Qt::MiddleButton)) {
    const QString code = chart.FCd;
    if (!code.isEmpty()) Host.OpenWebPage(code);
  }
}

void TThumbnailF::FormActivate() {
  if (ThumbChart->Style() != ThumbStyle && ThumbStyle >= chtFun && ThumbStyle <= chtMon) SetStyle(ThumbStyle);
  TChildF::FormActivate();
  ThumbChart->ReCount();
  if (FRealKind >= 1 && FRealKind <= 4)
    Timer.start();
  else
    Timer.stop();
}

void TThumbnailF::ReDspNow() {
  TChildF::ReDspNow();
  TCdNams list = Host.CurrentList();
  if (list.empty()) {
    ThumbChart->ClearAndShow();
    FCdNams.clear();
  }
  if (int(LanMode) != FLanMode) {
    FLanMode = int(LanMode);
    FCdNams.clear();
  }
  const bool changed = !list.empty() && !SameList(list, FCdNams);
  if (changed) {
    ThumbChart->ClearList();
    for (const TCdNam& e : list) ThumbChart->AddCd(e.Code, e.Nam);
    FCdNams = std::move(list);
  }
  const int minutes = TChartB::GetFunMinutes();
  if (changed || minutes != FFunMinutes)
    ShowThumbs(tnFirst);
  else
    ShowThumbs(tnSame);
  FFunMinutes = minutes;
}

void TThumbnailF::ShowThumbs(int code) {
  if (Host.RedrawSuspended()) return;
  if (FIndexPanel && FIndexPanel->isVisible()) FIndexPanel->ShowAll();
  ThumbChart->SetStyle(ThumbStyle);
  ThumbChart->Navigate(code);
}

void TThumbnailF::ReShowAll() { ShowThumbs(tnFirst); }

void TThumbnailF::SetRealInterval(int kind) {
  FRealKind = kind;
  Host.ShowRealInterval(kind);
  switch (kind) {
    case 1:
      Timer.setInterval(60000);
      break;
    case 2:
      Timer.setInterval(180000);
      break;
    case 3:
      Timer.setInterval(300000);
      break;
    case 4:
      Timer.setInterval(ThumbReal * 60000);
      break;
    default:
      Timer.stop();
      return;
  }
  TimerTick();
}

void TThumbnailF::TimerTick() {
  Timer.stop();
  // Another page is current: the timer rests until this page comes back.
  if (CurrentPageNo() != PageNo()) return;
  // The quote job runs its workers while it lets events through; it starts
  // from the event loop so that the tick (and SetRealInterval) return at once.
  QTimer::singleShot(0, this, [this] {
    if (QuoteStarter) QuoteStarter(ThumRealScr);
    if (FRealKind >= 1 && FRealKind <= 4 && CurrentPageNo() == PageNo()) Timer.start();
  });
}

int TThumbnailF::GetStyle() const { return ThumbChart->Style(); }

void TThumbnailF::SetStyle(int style) {
  Host.ShowStyle(style);
  if (style < chtFun || style > chtMon)
    Host.ShowMessage(QStringLiteral("TThumbnailF.SetStyle(Value: %1 )")
                         .arg(style >= chtNone && style <= chtYear ? StyleIniName(TChartStyle(style)) : QString::number(style)));
  ThumbStyle = style;
  ThumbChart->SetStyle(style);
  if (FIndexPanel && FIndexPanel->isVisible()) FIndexPanel->ShowAll();
  const int row = style >= chtFun && style <= chtMon ? style : chtDay;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorToQColor(StyleInis[size_t(row)].BkColorC));
  setPalette(pal);
}

int TThumbnailF::GetIniMode() { return TThumbChart::GetIniMode(); }

void TThumbnailF::SetIniMode(int mode) {
  TThumbChart::SetIniMode(mode);
  if (FIndexPanel && FIndexPanel->isVisible()) FIndexPanel->ShowAll();
  ShowCandleKind();
}

int TThumbnailF::GetChartKind() const { return ThumbChart->GetChartKind(); }

void TThumbnailF::SetCandleKind(int kind) {
  ThumbChart->SetCandleKind(kind);
  // The panel's tree holds the kinds it showed, and its next edit stores
  // them back: it takes the new kind first.
  if (FIndexPanel && FIndexPanel->isVisible()) FIndexPanel->ShowAll();
  ShowCandleKind();
}

void TThumbnailF::ShowCandleKind() { Host.ShowCandleKind(GetChartKind()); }

int TThumbnailF::GetThumbCnt() const { return ThumbChart->CntMode(); }

void TThumbnailF::SetThumbCnt(int n) {
  if (n > 10) return;
  Host.ShowThumbCnt(n);
  ThumbCnt = n;
  ThumbChart->SetThumbCnt(n);
}

int TThumbnailF::GetCountNx() const { return ThumbChart->FNx; }
void TThumbnailF::SetCountNx(int n) { ThumbChart->FNx = n; }
int TThumbnailF::GetCountNy() const { return ThumbChart->FNy; }
void TThumbnailF::SetCountNy(int n) { ThumbChart->FNy = n; }
void TThumbnailF::SetRelayout(bool value) { ThumbChart->FRelayout = value; }
