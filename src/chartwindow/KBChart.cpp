/*
 * Runs the chart page: it shows one stock in up to four panes, arranged by the chosen layout.
 * LoadCd sets the code and leads to ReDspNow, which reloads the shown panes and leaves the page
 * locked until PaintTimer ticks. SetLayout hides everything, lets PlacePane pick and fill a pane
 * for each slot, loads them and links them by period; called with -1 it only works out the sizes
 * again. Panes are made lazily, so code that loops over them must expect null entries. The charts
 * report back through handlers that MakePane installs.
 */
#include "chartwindow/KBChart.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/CdInfoTexts.h"
#include "chartwindow/MemoSearchF.h"
#include "chartwindow/TradeMarks.h"
#include "chartwindow/drawingtools/TrLineTxtF.h"
#include "chartwindow/panels/GroupBackPanel.h"
#include "chartwindow/panels/IndexArrow.h"
#include "chartwindow/panels/MemoStrip.h"
#include "chartwindow/panels/PaneMenu.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"

namespace {

// TColor keeps red in its lowest byte and blue in the third, the reverse of the usual RGB order:
// 0x00FF0000 becomes QColor(0, 0, 255), blue.
QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

void SetBackColor(QWidget* w, TColor c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, ToQColor(c));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// A part of a placement: its pane fills it.
QWidget* MakePart(QWidget* parent, const char* name) {
  auto* part = new QWidget(parent);
  part->setObjectName(QLatin1String(name));
  auto* l = new QVBoxLayout(part);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  return part;
}

QSplitter* MakeSplitter(Qt::Orientation o, QWidget* parent, const char* name) {
  auto* s = new QSplitter(o, parent);
  s->setObjectName(QLatin1String(name));
  s->setHandleWidth(LayoutSplitter);
  // Keeps a pane from being dragged down to nothing, where it would still count as shown.
  s->setChildrenCollapsible(false);
  return s;
}

}  // namespace

TKBChartF::TKBChartF(QWidget* parent) : TChildF(1, parent) {
  setObjectName(QStringLiteral("KBChartF"));
  CreateComponents();
  ShowCdInfo();
  // A link registered before (a test's recorder) keeps its place.
  if (!ChartPageLinkSet()) SetChartPageLink(this, this);
  if (!ChartToolsLinkSet()) SetChartToolsLink(&Tools);
  // The memo editor goes with this page's own tools; if another link was registered earlier, its
  // editor setting is left alone. The destructor undoes both under the same test.
  if (&ChartToolsLink() == &Tools) TChartAWidget::SetMemoEditor(&EditDrawingMemo);
}

TKBChartF::~TKBChartF() {
  // Set before anything is torn down, so LoadCd and ChartGetTrade turn back if they are called
  // during the teardown.
  Destroying = true;
  if (&ChartPageLink() == this) SetChartPageLink(nullptr);
  if (&ChartToolsLink() == &Tools) {
    SetChartToolsLink(nullptr);
    TChartAWidget::SetMemoEditor(nullptr);
  }
  // Without a file name the dataset closes without writing the trading file.
  cdsTrading.SetFileName(QString());
  // An exception must not leave a destructor, as that would end the program.
  try {
    cdsTrading.Close();
  } catch (const std::exception&) {
  }
}

void TKBChartF::CreateComponents() {
  // The page's column, and at its right the docked indicator panel.
  IndexDock = new QHBoxLayout(this);
  IndexDock->setContentsMargins(0, 0, 0, 0);
  IndexDock->setSpacing(0);
  auto* root = new QVBoxLayout;
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  IndexDock->addLayout(root, 1);

  pnlData = new QWidget(this);
  pnlData->setObjectName(QStringLiteral("pnlData"));
  pnlData->setFixedHeight(62);
  pnlData->setToolTip(QStringLiteral("チャートの財務データ"));
  auto* grid = new QGridLayout(pnlData);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(0);
  const std::pair<QLabel**, const char*> labels[] = {
      {&SjL, "SjL"},     {&N225L, "N225L"}, {&GsL, "GsL"},   {&KesnL, "KesnL"}, {&JikaL, "JikaL"},
      {&HakoL, "HakoL"}, {&TanGL, "TanGL"}, {&SbL, "SbL"},   {&HaitL, "HaitL"}, {&Hai1L, "Hai1L"},
      {&MinML, "MinML"}, {&PERL, "PERL"},   {&PBRL, "PBRL"}, {&ROEL, "ROEL"}};
  int n = 0;
  for (const auto& [field, name] : labels) {
    *field = new QLabel(pnlData);
    (*field)->setObjectName(QLatin1String(name));
    // Fills column by column, three rows each: KesnL (n = 3) goes to row 0 of column 1, and ROEL
    // (n = 13) to row 1 of column 4.
    grid->addWidget(*field, n % 3, n / 3);
    ++n;
  }
  // With 14 labels this is column 5, the first one left empty; it takes up the spare width so that
  // the labels stay together at the left.
  grid->setColumnStretch(n / 3 + 1, 1);
  const TStyleIni& day = StyleInis[chtDay];
  if (day.BkColorA != 0) SetBackColor(pnlData, day.BkColorB);
  root->addWidget(pnlData);
  MemoStrip = new TMemoStrip(*this, pnlData);

  pnlClient = new QWidget(this);
  pnlClient->setObjectName(QStringLiteral("pnlClient"));
  auto* client = new QVBoxLayout(pnlClient);
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(0);
  root->addWidget(pnlClient, 1);

  // The placements: each a splitter (or two nested) whose parts take the
  // slots in slot order.
  cstPlace[1] = MakeSplitter(Qt::Horizontal, pnlClient, "cstPlace1");
  // The braces are evaluated from left to right, so the parts join the splitter in slot order and
  // index 0 belongs to slot 1.
  PlaceParts[1] = {MakePart(cstPlace[1], "cstPlace1L"), MakePart(cstPlace[1], "cstPlace1R")};
  cstPlace[2] = MakeSplitter(Qt::Horizontal, pnlClient, "cstPlace2");
  PlaceParts[2] = {MakePart(cstPlace[2], "cstPlace2L"), MakePart(cstPlace[2], "cstPlace2C"),
                   MakePart(cstPlace[2], "cstPlace2R")};
  cstPlace[3] = MakeSplitter(Qt::Vertical, pnlClient, "cstPlace3");
  PlaceParts[3] = {MakePart(cstPlace[3], "cstPlace3T"), MakePart(cstPlace[3], "cstPlace3B")};
  cstPlace[4] = MakeSplitter(Qt::Vertical, pnlClient, "cstPlace4");
  PlaceParts[4] = {MakePart(cstPlace[4], "cstPlace4T"), MakePart(cstPlace[4], "cstPlace4C"),
                   MakePart(cstPlace[4], "cstPlace4B")};
  cstPlace[5] = MakeSplitter(Qt::Horizontal, pnlClient, "cstPlace5");
  // Made before the right part, which makes it widget(0) of the outer splitter; ApplySizes casts
  // that child to a splitter and depends on this order.
  auto* left5 = MakeSplitter(Qt::Vertical, cstPlace[5], "cstPlace5L");
  PlaceParts[5] = {MakePart(left5, "cstPlace5LT"), MakePart(left5, "cstPlace5LB"), MakePart(cstPlace[5], "cstPlace5R")};
  cstPlace[6] = MakeSplitter(Qt::Horizontal, pnlClient, "cstPlace6");
  // The left column has to be created before the right one, so that widget(0) and widget(1) are
  // the two inner splitters that ApplySizes expects.
  auto* left6 = MakeSplitter(Qt::Vertical, cstPlace[6], "cstPlace6L");
  auto* right6 = MakeSplitter(Qt::Vertical, cstPlace[6], "cstPlace6R");
  PlaceParts[6] = {MakePart(left6, "cstPlace6LT"), MakePart(left6, "cstPlace6LB"), MakePart(right6, "cstPlace6RT"),
                   MakePart(right6, "cstPlace6RB")};
  // All six share one layout and start hidden; SetLayout shows at most one of them. Index 0 stays
  // empty, because place 0 puts its pane directly into pnlClient.
  for (int p = 1; p <= 6; ++p) {
    client->addWidget(cstPlace[size_t(p)]);
    cstPlace[size_t(p)]->hide();
  }

  // The panes are made when a layout first places them (MakePane).
  PaneMenu = new TPaneMenu(*this);
  IndexArrow = new TIndexArrow(*this);
  cstLayout = new TGroupBackPanel(*this);

  // The cover hides the empty client area until the first layout.
  cstCover = new QLabel(QStringLiteral("*** お待ちください ***"), pnlClient);
  cstCover->setObjectName(QStringLiteral("cstCover"));
  cstCover->setAlignment(Qt::AlignCenter);
  SetBackColor(cstCover, StyleInis[ActiveStyle()].BkColorA);
  client->addWidget(cstCover);

  // The timers repeat by nature; each handler stops its own timer first, so PaintTimer and
  // tmResize act once per start.
  PaintTimer = new QTimer(this);
  PaintTimer->setObjectName(QStringLiteral("PaintTimer"));
  PaintTimer->setInterval(50);
  connect(PaintTimer, &QTimer::timeout, this, &TKBChartF::PaintTimerTimer);
  tmResize = new QTimer(this);
  tmResize->setObjectName(QStringLiteral("tmResize"));
  tmResize->setInterval(50);
  connect(tmResize, &QTimer::timeout, this, &TKBChartF::tmResizeTimer);
  timDoGetReal = new QTimer(this);
  timDoGetReal->setObjectName(QStringLiteral("timDoGetReal"));
  connect(timDoGetReal, &QTimer::timeout, this, &TKBChartF::timDoGetRealTimer);
}

// ---------------------------------------------------------------- panes

// Each pane holds a chart with its tables and a row of controls, a few
// hundred kilobytes; most layouts show one or two of the four, so a pane is
// made when it is first placed or asked for, hidden, with its bar kind and
// the window's code, as it would have stood since the window was made.
TChartAWidget* TKBChartF::MakePane(int index) const {
  // A reference to the cache slot, so storing the finished pane through it makes later calls
  // return the same one.
  TChartAWidget*& slot = Panes[size_t(index)];
  if (slot) return slot;
  const char* names[] = {"ChartA", "ChartB", "ChartC", "ChartD"};
  auto* pane = new TChartAWidget(pnlClient);
  pane->setObjectName(QLatin1String(names[index]));
  pane->setMinimumSize(30, 30);
  // Hidden explicitly, because Qt would otherwise show the child together with its parent;
  // PaneShown relies on this state too.
  pane->hide();
  TChartA& c = pane->ChartA();
  c.SetStyle(FirstPaneStyles[size_t(index)]);
  // The getters that lead here are const, but the handlers change the page, so the constness is
  // dropped once for all of them.
  auto* self = const_cast<TKBChartF*>(this);
  c.OnGetTrade = [self](TChartA& chart, const QString& code) { self->ChartGetTrade(chart, code); };
  c.OnGetHako = [self](TChartA& chart, const QString& code, Currency& hako) { self->ChartGetHako(chart, code, hako); };
  c.OnDblClick = [self](TChartA& chart) { self->ChartDblClick(chart); };
  c.OnCanHide = [self](TChartA& chart) { self->ChartCanHide(chart); };
  c.OnOptionChange = [self](TChartA& chart) { self->ChartOptionChange(chart); };
  c.OnDnUpMark = [self](TChartA& chart) { self->ChartDnUpMark(chart); };
  c.OnLinTime = [self](TChartA& chart, const QString& code, TDateTime at) { self->ChartLinTime(chart, code, at); };
  c.OnGetExName = [self](TChartA& chart, const QString& code, QString& name) {
    self->ChartGetExName(chart, code, name);
  };
  pane->Painting().OnTitlClick = [self](TChartA& chart, int x, int y) { self->PaneMenu->ChartTitlClick(chart, x, y); };
  c.OnBtnIndex = [self](TChartA& chart) { self->IndexArrow->ChartBtnIndex(chart); };
  // A pane made late has missed the SetCd and LoadCd calls before it, so it takes the current code
  // here.
  c.Code = Code;
  slot = pane;
  return pane;
}

TChartAWidget* TKBChartF::GetPane(int index) const {
  if (index < 0 || index >= ChartPaneCount) {
    ShowMessage(QStringLiteral("Error GetChart(%1)").arg(index));
    return nullptr;
  }
  return MakePane(index);
}

// Only looks: unlike GetPane it does not make a pane, and it answers null for a bad index without
// a message.
TChartAWidget* TKBChartF::MadePane(int index) const {
  return index >= 0 && index < ChartPaneCount ? Panes[size_t(index)] : nullptr;
}

TChartA* TKBChartF::MadeChart(int index) const {
  TChartAWidget* pane = MadePane(index);
  return pane ? &pane->ChartA() : nullptr;
}

TChartA* TKBChartF::GetChart(int index) const {
  TChartAWidget* pane = GetPane(index);
  return pane ? &pane->ChartA() : nullptr;
}

// Tests isHidden rather than isVisible, so a placed pane still counts while the whole page is out
// of sight behind another.
bool TKBChartF::PaneShown(int index) const { return Panes[size_t(index)] && !Panes[size_t(index)]->isHidden(); }

// ActivePane is set only for a pane that has been made, so the entry needs no null test here.
TChartA* TKBChartF::ActiveChart() const { return ActivePane >= 0 ? &Panes[size_t(ActivePane)]->ChartA() : nullptr; }
int TKBChartF::ActivePaneNo() const { return ActivePane >= 0 ? PaneNos[size_t(ActivePane)] : 0; }
int TKBChartF::ActiveIniMode() const { return ActiveChart() ? ActiveChart()->IniMode : 8; }
TChartStyle TKBChartF::ActiveStyle() const { return ActiveChart() ? ActiveChart()->Style : chtDay; }
int TKBChartF::ActiveFunVal() const { return ActiveChart() ? ActiveChart()->GetFunVal() : 0; }

void TKBChartF::PaneShowKabuka(int index, bool reload) {
  if (Code.isEmpty()) return;
  MakePane(index)->ChartA().ShowKabuka(Code, reload, false);
}

// ---------------------------------------------------------------- loading

bool TKBChartF::LoadCd(const QString& code) {
  if (Destroying) return false;
  // Set before ShowCdInfo, which reads the code from this field.
  Code = code;
  ShowCdInfo();
  TLoadCdArgs args;
  args.Code = code;
  args.ActiveStyle = ActiveStyle();
  args.HasActivePane = ActiveChart() != nullptr;
  // Answer 1 keeps the charts and anything else clears them; ReadDone only decides whether a
  // redisplay is still needed here.
  const TLoadCdOutcome out = DecideLoadCd(args, *Env);
  bool result = false;
  if (out.Answer == 1) {
    if (!out.ReadDone) ReDspNow();
    result = true;
    ShowStatusMsg(true, QString());
  } else {
    ClearCharts();
    ShowStatusMsg(false, QString::fromUtf8(NoDataText));
  }
  PagesLink().UpdateLockButton();
  if (cstLayout->LayoutPanelOpen) cstLayout->RefreshLayoutPanel();
  if (CurrentPageNo() == 2) StockChoiceLink().OpenCdWebPage(Code);
  return result;
}

void TKBChartF::ReDspNow() {
  TChildF::ReDspNow();
  if (PaintTimer->isActive()) {
    // A redisplay is in progress: this one follows it, so a stock picked
    // within the 50 ms is still shown.
    RedspAgain = true;
    return;
  }
  // Stays in force when this method returns; PaintTimerTimer gives the matching -5. Any new way
  // out after this line must still leave the timer started.
  LockWndUpdate(5);
  // Starts the timer from a destructor, so it also runs when a pane's read throws. Otherwise the
  // tick that releases the lock would never come.
  struct TStartPaint {
    QTimer* Timer;
    ~TStartPaint() { Timer->start(); }
  } startPaint{PaintTimer};
  ShowCdInfo();
  const QString tradingFile = GetDatFileName(QStringLiteral("Trading"));
  if (!cdsTrading.Active() && cdsTrading.FileName() != tradingFile) {
    cdsTrading.SetFileName(tradingFile);
    cdsTrading.SetIndexFieldNames(QStringLiteral("Cd;Dt"));
  }
  for (int i = 0; i < ChartPaneCount; ++i) {
    PaneReload[size_t(i)] = true;
    if (!Code.isEmpty() && PaneShown(i)) {
      PaneShowKabuka(i, true);
      PaneReload[size_t(i)] = false;
    }
  }
}

void TKBChartF::PaintTimerTimer() {
  // Has to stop before ReDspNow is called below, since an active timer makes that method merely
  // note the request and return.
  PaintTimer->stop();
  LockWndUpdate(-5);
  if (RedspAgain) {
    // Cleared before the call, so a request arriving during it is noted anew. Several requests
    // within one interval collapse into a single redisplay, which shows the latest code.
    RedspAgain = false;
    ReDspNow();
  }
}

void TKBChartF::ShowCdInfo() {
  if (!LibDmF || !LibDmF->cdsCd_ || !LibDmF->cdsCd_->Active()) return;
  // Keeps its defaults when the code is not found, so the labels are rewritten instead of still
  // showing the previous stock's figures.
  TCdInfoRec rec;
  // A hit leaves the master's cursor on the stock's row, which is the row ReadCdInfoRec then
  // reads.
  if (FindCd_(Code)) {
    rec = ReadCdInfoRec(*LibDmF->cdsCd_);
    Nam = rec.Nam;
    MemoTxt1 = rec.Txt;
    MemoTxt2 = rec.Txt2;
    MemoTxt3 = rec.Txt3;
  }
  const TCdInfoTexts t = MakeCdInfoTexts(Code, rec);
  SjL->setText(t.SjL);
  N225L->setText(t.N225L);
  GsL->setText(t.GsL);
  KesnL->setText(t.KesnL);
  JikaL->setText(t.JikaL);
  HakoL->setText(t.HakoL);
  TanGL->setText(t.TanGL);
  SbL->setText(t.SbL);
  HaitL->setText(t.HaitL);
  Hai1L->setText(t.Hai1L);
  MinML->setText(t.MinML);
  PERL->setText(t.PERL);
  PBRL->setText(t.PBRL);
  ROEL->setText(t.ROEL);
  if (rec.Found) StatusLink().ShowCdReadTime(rec.Up);
  MemoStrip->ShowMemo();
}

void TKBChartF::ToggleSrcTxt() {
  if (SrcTxtForm) {
    SrcTxtForm->close();
    return;
  }
  const QPoint at = pnlData->mapToGlobal(QPoint(0, pnlData->height() - 6));
  // The code is passed as a function, so the form can ask for the current one instead of keeping
  // the code it was opened with.
  ShowSrcTxt(SrcTxtForm, this, [this] { return Code; }, at);
}

void TKBChartF::SetCd(const QString& code) {
  // Only assigns the code, to the page and to the panes made so far; nothing is loaded or redrawn.
  // Panes made later copy it in MakePane.
  Code = code;
  for (TChartAWidget* pane : Panes)
    if (pane) pane->ChartA().Code = code;
}

void TKBChartF::ReLoadStyleCharts(TChartStyle style) {
  for (int i = 0; i < ChartPaneCount; ++i) {
    if (!PaneShown(i)) continue;
    TChartA& c = Panes[size_t(i)]->ChartA();
    // Each chart reloads its own code, which need not be the page's, and a chart that has none is
    // left out.
    if (c.Style == style && !c.Code.isEmpty()) c.ShowKabuka(c.Code, false, false);
  }
}

void TKBChartF::ClearCharts() {
  PaneReload.fill(false);
  for (int i = 0; i < ChartPaneCount; ++i)
    if (PaneShown(i)) Panes[size_t(i)]->ChartA().ClearChart();
}

void TKBChartF::ReShowCharts() {
  if (Code.isEmpty()) return;
  for (int i = 0; i < ChartPaneCount; ++i)
    if (PaneShown(i)) Panes[size_t(i)]->ChartA().ReShow();
}

void TKBChartF::InvalidateCharts() {
  for (int i = 0; i < ChartPaneCount; ++i)
    if (PaneShown(i)) Panes[size_t(i)]->update();
}

void TKBChartF::ScrCharts(const std::function<void(TChartA&)>& AAfterScr) {
  if (Code.isEmpty()) return;
  for (int i = 0; i < ChartPaneCount; ++i) {
    if (!PaneShown(i)) continue;
    TChartA& chart = Panes[size_t(i)]->ChartA();
    chart.SearchSimulation();
    if (AAfterScr) AAfterScr(chart);
    // Painted at once rather than queued, so each pane shows its result before the next one starts
    // its search.
    Panes[size_t(i)]->repaint();
  }
  StockChoiceLink().RefreshTree();
}

// ---------------------------------------------------------------- saving

void TKBChartF::SaveIniCode() {
  if (Code.isEmpty()) return;
  // The panes' price datasets are never written back here: bars that a read
  // or the minute feed wrote meanwhile would be lost. Drawn lines and the
  // own-simulation file are saved by the chart's own saving.
  QString text;
  // Tries up to ten times. A failure on any pane restarts the round from the first one, and text
  // is emptied by a successful round, so an error is reported only when all ten have failed.
  for (int t = 1; t <= 10; ++t) {
    try {
      for (int i = 0; i < ChartPaneCount; ++i)
        if (PaneShown(i)) Panes[size_t(i)]->ChartA().SaveChanges(true);
      text.clear();
      break;
    } catch (const Exception& e) {
      text = QStringLiteral("Cnt= %1, %2").arg(t).arg(ExceptionMessage(e));
      Env->Wait(300);
    }
  }
  if (!text.isEmpty()) ReportError(this, text, QStringLiteral("KBChartF.SaveIniCode"), Code);
}

// ---------------------------------------------------------------- real-time update

void TKBChartF::SetRealInterval(int interval) {
  RealInterval = interval;
  // Anything outside 1 to 4 switches the updates off and is stored as 0, the value the later range
  // tests treat as off.
  if (interval <= 0 || interval > 4) {
    RealInterval = 0;
    timDoGetReal->stop();
    return;
  }
  static constexpr int minutes[] = {0, 1, 3, 5};
  // Choices 1 to 3 mean 1, 3 and 5 minutes, and 4 takes the user's own ChartReal. Choice 2 thus
  // gives 3 * 60000 = 180000 ms. The lower limit of one minute matters for ChartReal: at 0 the
  // timer would fire without pause.
  const int m = interval == 4 ? ChartReal : minutes[interval];
  timDoGetReal->setInterval(std::max(m, 1) * 60000);
  RunRealRead();
  timDoGetReal->start();
}

void TKBChartF::RunRealRead() {
  if (!Code.isEmpty()) Env->ReadRealTime(Code, ChartRealScr);
}

void TKBChartF::timDoGetRealTimer() {
  // Stopped during the read, so a read that takes longer than the interval cannot be followed at
  // once by another tick.
  timDoGetReal->stop();
  if (CurrentPageNo() != 1) return;  // restarted when the chart page is activated
  RunRealRead();
  // The interval counts from the end of the read.
  if (RealInterval >= 1 && RealInterval <= 4) timDoGetReal->start();
}

// ---------------------------------------------------------------- page

void TKBChartF::FormActivate() {
  TChildF::FormActivate();
  if (RealInterval >= 1 && RealInterval <= 4) {
    // A timer already running is left alone, since starting it again would push the next read back
    // at every activation.
    if (!timDoGetReal->isActive()) timDoGetReal->start();
  } else {
    timDoGetReal->stop();
  }
  if (FirstActivate) {
    // Paints the page with its cover right away, before the first layout makes and loads the
    // panes.
    repaint();
    SetLayout(ChartLayout);
    // Cleared only after the layout, so resize events that arrive during it do not start tmResize.
    FirstActivate = false;
  }
}

void TKBChartF::PageShown() {}

void TKBChartF::PageHidden() {
  if (SrcTxtForm) SrcTxtForm->close();
  for (int i = 0; i < ChartPaneCount; ++i)
    if (PaneShown(i)) Panes[size_t(i)]->ChartA().CloseTools();
}

void TKBChartF::resizeEvent(QResizeEvent* event) {
  TChildF::resizeEvent(event);
  // Starting a running timer resets it, so while the window is being dragged the panes are fitted
  // once, 50 ms after the last resize.
  if (!FirstActivate) tmResize->start();
}

void TKBChartF::tmResizeTimer() {
  tmResize->stop();
  SetLayout(-1);
}

// ---------------------------------------------------------------- pane events

void TKBChartF::ChartGetTrade(TChartA& sender, const QString& code) {
  if (Destroying || sender.Style == chtFun) return;
  // The one trading dataset serves all panes; if it is already open it is in use, and it is not
  // reopened or closed here.
  if (cdsTrading.Active()) return;
  const QString file = GetDatFileName(QStringLiteral("Trading"));
  if (file.isEmpty() || !QFileInfo::exists(file)) return;
  std::vector<TTradeRow> rows;
  try {
    cdsTrading.SetFileName(file);
    cdsTrading.SetIndexFieldNames(QStringLiteral("Cd;Dt"));
    cdsTrading.Open();
    rows = ReadTradeRows(cdsTrading);
  } catch (const std::exception& e) {
    WriteErrorLog(QStringLiteral("TKBChartF.ChartGetTrade, %1").arg(ExceptionMessage(e)));
  }
  // Read only: closed without writing.
  cdsTrading.SetFileName(QString());
  try {
    cdsTrading.Close();
  } catch (const std::exception&) {
  }
  // The name is put back after closing, so ReDspNow finds the dataset already set up for this
  // file.
  cdsTrading.SetFileName(file);
  for (const TTrade& t : MakeTrades(SelectTradeRows(rows, code))) sender.AddTrade(t);
}

void TKBChartF::ChartGetHako(TChartA&, const QString& code, Currency& hako) {
  // Zero is the answer whenever the master is closed or the stock or its field is not found.
  hako = Currency();
  if (!LibDmF || !LibDmF->cdsCd_ || !LibDmF->cdsCd_->Active()) return;
  if (!FindCd_(code)) return;
  if (const TField* f = LibDmF->cdsCd_->FindField(CdFieldName(TCdField::Hako))) hako = f->AsCurrency() / Currency(1000);
}

void TKBChartF::ChartDblClick(TChartA& sender) {
  const int layout = FindSingleLayout(Layouts, sender.Style);
  if (layout < 0) {
    ShowStatusMsg(false, QStringLiteral("該当するレイアウトがありません"));
    return;
  }
  // Read before SetLayout, which may hand the sender's pane to another slot and give it that
  // slot's mode.
  const int mode = sender.IniMode;
  SetLayout(layout);
  // The layout has brought in its own stored mode, so the one the user was looking at is put over
  // it. This also writes it into the layout's slot.
  SetPaneIniMode(ActiveChart(), ActivePaneNo(), mode);
  PagesLink().ShowIniMode(mode);
}

void TKBChartF::ChartGetExName(TChartA&, const QString& code, QString& name) { name = GetCdNam(code, 5); }

// A chart may report a code the page has since left; its date must not replace the one of the
// current stock.
void TKBChartF::ChartLinTime(TChartA&, const QString& code, TDateTime linTime) {
  if (code == Code) StatusLink().SetLinFileDate(linTime);
}

void TKBChartF::ChartDnUpMark(TChartA& sender) {
  StockChoiceLink().RefreshTree();
  for (int i = 0; i < ChartPaneCount; ++i) {
    if (!PaneShown(i)) continue;
    TChartA& c = Panes[size_t(i)]->ChartA();
    if (&c == &sender) continue;
    c.CdsLinToMem();
    Panes[size_t(i)]->update();
  }
}

void TKBChartF::ChartOptionChange(TChartA&) { PagesLink().ChartOptionChanged(); }

void TKBChartF::ChartCanHide(TChartA&) {
  IndexPin = ChartToolsLink().IndexPanelVisible();
  PagesLink().ApplyIndexPin();
  // The panes take the room the panel gave up or took.
  if (IndexDock) IndexDock->activate();
  SetLayout(-1);
}

void TKBChartF::DockIndexPanel(QWidget* panel) {
  if (!panel) return;
  IndexPanel = panel;
  // Adding the panel to the page's layout also makes it a child of the page.
  IndexDock->addWidget(panel);
}

void TKBChartF::ShowIndexPanel() {
  if (IndexPanel && !IndexPanel->isHidden()) return;
  if (ActivePane >= 0 && PaneShown(ActivePane)) Panes[size_t(ActivePane)]->ChartA().ShowIndexA();
}

void TKBChartF::ChartBNewIndex(TChartA& sender, TDateTime date) {
  for (int i = 0; i < ChartPaneCount; ++i) {
    if (!PaneShown(i)) continue;
    TChartA& c = Panes[size_t(i)]->ChartA();
    // Only panes of the sender's bar kind follow, and the sender itself is left out so that its
    // own event does not move it again.
    if (&c == &sender || c.Style != sender.Style) continue;
    int index = -1;
    if (c.DateToIndex(index, true, date)) c.SetCursorIdx(index);
  }
}

void TKBChartF::SetDataPanelVisible(bool on) {
  pnlData->setVisible(on);
  SetLayout(-1);
  pnlData->update();
}

// ---------------------------------------------------------------- layouts

void TKBChartF::SetPaneIniMode(TChartA* pane, int slot, int mode) {
  if (!pane) return;
  pane->SetIniMode(mode);
  const int layout = std::clamp(ChartLayout, 0, LayoutCount - 1);
  // Storing the mode in the layout record makes it return when the layout is chosen again. A slot
  // outside 1 to 4, such as the 0 of ActivePaneNo without an active pane, changes the chart alone.
  if (slot >= 1 && slot <= 4) SetLayoutSlotIni(Layouts[size_t(layout)], slot, mode);
  if (pane == ActiveChart()) PagesLink().ShowIniMode(mode);
}

void TKBChartF::SetActiveChart(TChartA& chart) {
  // A chart that is not in a shown pane leaves the active pane as it was.
  for (int i = 0; i < ChartPaneCount; ++i)
    if (PaneShown(i) && &Panes[size_t(i)]->ChartA() == &chart) ActivePane = i;
}

void TKBChartF::ApplySizes(int place) {
  TChartAreaInput in;
  in.ClientW = pnlClient->width();
  // The height is the whole page's, while the width is the client area's; the data panel's state
  // and height are passed along for ChartAreaSize to take into account.
  in.ClientH = height();
  in.IndexPin = IndexPin;
  // Without a docked panel no room is kept for it.
  in.IndexPanelVisible = !IndexPanel || !IndexPanel->isHidden();
  in.IndexPanelW = IndexPanel ? IndexPanel->width() : 0;
  in.DataPanelVisible = !pnlData->isHidden();
  in.DataPanelH = pnlData->height();
  int w = 0, h = 0;
  ChartAreaSize(in, w, h);
  TLayoutShares shares;
  shares.Chart2L = Chart2L;
  shares.Chart3L = Chart3L;
  shares.Chart3H = Chart3H;
  const int layout = std::clamp(ChartLayout, 0, LayoutCount - 1);
  // The member keeps the result as calculated; only the copy below is limited for the splitters.
  PlaceSizes_ = PlaceSizes(layout, place, w, h, shares);
  // Before the page has its size the parts may come out negative.
  TPlaceSizes z = PlaceSizes_;
  for (int* v : {&z.LeftW, &z.RightW, &z.TopH, &z.BottomH}) *v = std::max(*v, 0);
  const int s = LayoutSplitter;
  switch (place) {
    case 1:
      // The last part gets what the others and the handle leave: with w = 1000 and LeftW = 600
      // that is 400 less one handle width.
      cstPlace[1]->setSizes({z.LeftW, std::max(w - s - z.LeftW, 0)});
      break;
    case 2:
      // Three parts have two handles between them, so twice the handle width comes off the middle
      // one.
      cstPlace[2]->setSizes({z.LeftW, std::max(w - 2 * s - z.LeftW - z.RightW, 0), z.RightW});
      break;
    case 3:
      cstPlace[3]->setSizes({z.TopH, std::max(h - s - z.TopH, 0)});
      break;
    case 4:
      cstPlace[4]->setSizes({z.TopH, std::max(h - 2 * s - z.TopH - z.BottomH, 0), z.BottomH});
      break;
    case 5:
      cstPlace[5]->setSizes({z.LeftW, std::max(w - s - z.LeftW, 0)});
      static_cast<QSplitter*>(cstPlace[5]->widget(0))->setSizes({z.TopH, std::max(h - s - z.TopH, 0)});
      break;
    case 6:
      cstPlace[6]->setSizes({z.LeftW, std::max(w - s - z.LeftW, 0)});
      // Both columns get the same top height, so the upper and lower panes line up across the
      // page.
      for (int k = 0; k < 2; ++k)
        static_cast<QSplitter*>(cstPlace[6]->widget(k))->setSizes({z.TopH, std::max(h - s - z.TopH, 0)});
      break;
    default:
      break;
  }
}

void TKBChartF::SetLayout(int n) {
  // Until the chart settings are loaded there are no layouts to apply, so resize ticks and early
  // calls end here.
  if (!ChartIniLoaded) return;
  LockWndUpdate(5);
  try {
    // A number past the end is reported but does not stop the method: ChartLayout stays, and the
    // current layout is built again.
    if (n > LayoutCount - 1)
      ShowMessage(QStringLiteral("Error SetLayout(%1)").arg(n));
    else if (n >= 0)
      ChartLayout = n;
    const int layout = std::clamp(ChartLayout, 0, LayoutCount - 1);
    // A copy, because placing the active pane goes through SetPaneIniMode, which writes into
    // Layouts while this loop is still reading the slots.
    const TLayoutRec r = Layouts[size_t(layout)];
    const int previous = ActivePane;
    if (n >= 0) {
      PagesLink().FillLayoutRadio();
      // Everything is hidden first, since PlacePane judges by the shown state which panes are
      // taken; one left over from the old layout would count as used.
      for (int p = 1; p <= 6; ++p) cstPlace[size_t(p)]->hide();
      for (TChartAWidget* pane : Panes)
        if (pane) pane->hide();
      ActivePane = -1;
      PaneNos.fill(0);
      if (r.Place >= 1 && r.Place <= 6) cstPlace[size_t(r.Place)]->show();
    }
    ApplySizes(r.Place);
    if (n >= 0) {
      const int slotCount = PlaceSlotCount(r.Place);
      for (int k = 1; k <= slotCount; ++k) {
        QWidget* container = r.Place == 0 ? pnlClient : PlaceParts[size_t(r.Place)][size_t(k - 1)];
        PlacePane(k, LayoutSlotStyle(r, k), LayoutSlotIni(r, k), k == r.Index, container);
      }
      // The tools belonged to the chart that was active before, so they close when another pane,
      // or none, has taken over.
      if (previous >= 0 && ActivePane != previous) Panes[size_t(previous)]->ChartA().CloseTools();
      // Loading waits until all slots are filled, so each shown pane has its final bar kind and
      // mode before it reads.
      for (int i = 0; i < ChartPaneCount; ++i)
        if (PaneShown(i)) PaneShowKabuka(i, false);
      PagesLink().UpdateLockButton();
      SetBackColor(pnlClient, StyleInis[chtDay].BkColorA);
      LinkVisiblePanes();
    }
  } catch (const std::exception& e) {
    WriteErrorLog(QStringLiteral("TKBChartF.SetLayout, %1").arg(ExceptionMessage(e)));
  }
  // Reached after a caught error too, so the waiting text does not stay over the page; the lock
  // below is released for the same reason.
  if (n >= 0) cstCover->hide();
  cstLayout->Place();
  LockWndUpdate(-5);
}

void TKBChartF::PlacePane(int slot, int style, int mode, bool active, QWidget* container) {
  // A slot without a bar kind stays empty (no pane has none).
  if (style < chtFun || style > chtMon) return;
  std::array<bool, ChartPaneCount> visible{};
  std::array<TChartStyle, ChartPaneCount> styles{};
  for (int i = 0; i < ChartPaneCount; ++i) {
    visible[size_t(i)] = PaneShown(i);
    // A pane not made yet takes part with the bar kind it would start with, so the choice does not
    // depend on which panes already exist.
    styles[size_t(i)] = Panes[size_t(i)] ? Panes[size_t(i)]->ChartA().Style : FirstPaneStyles[size_t(i)];
  }
  const int i = ChoosePane(visible, styles, TChartStyle(style));
  if (i < 0) return;
  TChartAWidget* pane = MakePane(i);
  // Panes wander between the parts of different placements. Changing the parent hides a widget,
  // which is why show() comes after this.
  if (pane->parentWidget() != container) pane->setParent(container);
  container->layout()->addWidget(pane);
  pane->show();
  TChartA& c = pane->ChartA();
  c.SetStyle(TChartStyle(style));
  c.SetIniMode(mode);
  PaneNos[size_t(i)] = slot;
  c.Code = Code;
  if (active) {
    // Must precede SetPaneIniMode below, which announces the mode only when the chart it is given
    // is the active one.
    ActivePane = i;
    // The indicator panel serves the active pane: shown for it when pinned.
    if (IndexPanelToolsSet()) {
      if (IndexPin)
        c.ShowIndexA();
      else
        ChartToolsLink().BindIndexPanel(c);
    }
    SetPaneIniMode(&c, slot, mode);
  }
}

void TKBChartF::LinkVisiblePanes() {
  std::array<bool, ChartPaneCount> visible{};
  std::array<TChartStyle, ChartPaneCount> styles{};
  for (int i = 0; i < ChartPaneCount; ++i) {
    if (!Panes[size_t(i)]) {
      styles[size_t(i)] = FirstPaneStyles[size_t(i)];
      continue;
    }
    TChartA& c = Panes[size_t(i)]->ChartA();
    // All old links are cut before new ones are made, in hidden panes as well; otherwise a pane
    // left out of this layout would keep driving or following another.
    c.SetChartChild(nullptr);
    c.ChartParent = nullptr;
    visible[size_t(i)] = PaneShown(i);
    styles[size_t(i)] = c.Style;
  }
  // Only shown panes are linked, and a shown pane has been made.
  const TPeriodLinks l = LinkPeriods(visible, styles);
  for (int i = 0; i < ChartPaneCount; ++i) {
    if (!Panes[size_t(i)]) continue;
    TChartA& c = Panes[size_t(i)]->ChartA();
    // LinkPeriods answers pane indexes, with a negative one for no partner. Child and parent are
    // set separately, each from its own list.
    if (l.Child[size_t(i)] >= 0) c.SetChartChild(&Panes[size_t(l.Child[size_t(i)])]->ChartA());
    if (l.Parent[size_t(i)] >= 0) c.ChartParent = &Panes[size_t(l.Parent[size_t(i)])]->ChartA();
  }
}
