// The chart's own parts besides the bars: its datasets, the base series and
// the chart's look (Loaded), the takeover of the chart base's paint events,
// the state of a new chart, and what the destructor saves and closes. The
// strips, buttons and menus of a shown chart are the widget half's.

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartPaintLink.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {
constexpr TColor ChartBackColor = 15790320;
constexpr TColor ChartPanelColor = 13684944;
constexpr TColor VolumeBarColor = 8421504;
}  // namespace

void TChartA::ConstructParts() {
  Cds.setObjectName(QStringLiteral("Cds"));
  cdsLin.setObjectName(QStringLiteral("cdsLin"));
  CdsCnv.setObjectName(QStringLiteral("CdsCnv"));
  CdsExt.setObjectName(QStringLiteral("CdsExt"));
  CdsMySim.setObjectName(QStringLiteral("CdsMySim"));

  // The chart base's paint events become the chart's; whatever they held is
  // called first by the chart's handlers.
  SavedBeforeDrawAxes = OnBeforeDrawAxes;
  SavedBeforeDrawSeries = OnBeforeDrawSeries;
  SavedAfterDraw = OnAfterDraw;
  SavedGetAxisLabel = OnGetAxisLabel;
  OnBeforeDrawAxes = [this](TChart* s) { FBeforeDrawAxes(s); };
  OnBeforeDrawSeries = [this](TChart* s) { FBeforeDrawSeries(s); };
  OnAfterDraw = [this](TChart* s) { FAfterDraw(s); };
  OnGetAxisLabel = [this](TChartAxis* a, TChartSeries* s, int i, QString& t) { FGetAxisLabel(a, s, i, t); };

  // The state of a new chart: daily bars of no code, set 0, no links.
  Trades.clear();
  Style = chtDay;
  OpenStyle = chtDay;
  IniMode = 0;
  ChartChild = nullptr;
  ChartParent = nullptr;
  CursorIdx = -1;
  CursorMark = -1;
  Code.clear();
  OpenCode = QStringLiteral("****");
  SijoKbn = 0;
  KeepEDate = 0;
  LinCode = QStringLiteral("****");
  LinFileDt = 0;
  LinNoticeDt = 0;
  IniCode = QStringLiteral("****");
  IniStyle = chtDay;
  ClearExCdNames();
  ExCdIdx = -1;
  ExCdFlag = false;
  for (int k = 1; k <= 5; ++k) {
    ExCdEd[size_t(k)] = Currency();
    ExCdRatio[size_t(k)] = Currency();
    ExCdHi[size_t(k)] = Currency();
    ExCdLo[size_t(k)] = Currency(2147483647);
  }
  ExCdBaseEd = Currency();
  DkScale = 1.0;
  PaneAxes = {LeftAxis()};
  MainSubAxes.clear();
  SideAxes = {BottomAxis()};
  Animating = AnimeRunning = WndLocked = PanPending = false;
  PanShift = 0;
  AppliedBkLineCol = AppliedBkColorA = AppliedBkColorB = AppliedBkColorC = AppliedBkColorNo = AppliedBkLineNo = -1;
  NewLineDrag = CtrlLineDrag = ShiftLineDrag = false;
  CnvFileDt = 0;
  SessionNo = -1;
  Sessions.clear();
  CurSignal = 0;
  WheelDate = 0;
  WheelShift = WheelCtrl = false;
  PaneCandle.fill(false);
}

void TChartA::DestroyParts() {
  Destroying_ = true;
  try {
    SaveChanges(true);
  } catch (const std::exception& e) {
    ErrLog(QString::fromUtf8(e.what()), QStringLiteral("TChartA.Destroy"));
  }
  try {
    Cds.SetFileName(QString());
    if (Cds.Active()) Cds.Close();
    if (CdsCnv.Active()) {
      CdsCnv.SetFileName(QString());
      CdsCnv.Close();
    }
    // A LAN client never writes the own-simulation file: its name goes
    // first, so neither closing nor the dataset's own end writes it.
    if (SettingValues().LanMode != TLanMode::Client)
      CloseCdsMySim();
    else
      CdsMySim.SetFileName(QString());
  } catch (const std::exception& e) {
    ErrLog(QString::fromUtf8(e.what()), QStringLiteral("TChartA.Destroy"));
  }
  Datas.clear();
  Trades.clear();
  SavedBeforeDrawAxes = nullptr;
  SavedBeforeDrawSeries = nullptr;
  SavedAfterDraw = nullptr;
  SavedGetAxisLabel = nullptr;
}

void TChartA::Loaded(bool ADesigning) {
  // The look: no panning or zoom (the base has none), no bottom labels, the
  // chart's colours, flat view until the style says otherwise.
  BottomAxis()->LabelsVisible = false;
  BackColor = ChartBackColor;
  Color = ChartPanelColor;
  View3D = true;
  SyncView3D();
  TChartAxis* left = LeftAxis();
  left->AxisPen.Visible = false;
  left->Grid = TChartPen{.Color = GridColor, .Style = psDot, .SmallDots = true};
  left->TicksVisible = false;
  TChartAxis* right = RightAxis();
  right->Visible = false;
  right->AxisPen.Visible = false;
  right->Grid = TChartPen{.Color = GridColor, .Style = psDot, .SmallDots = true};
  right->TicksVisible = false;
  BottomAxis()->AxisPen.Visible = true;
  TChartAxis* top = TopAxis();
  top->AxisPen.Visible = false;
  top->Grid = TChartPen{.Color = GridColor, .Style = psSolid};
  top->TicksVisible = false;
  top->StartPosition = 0;
  top->EndPosition = 8;
  MarginLeft = MarginTop = MarginRight = MarginBottom = 0;
  if (View_) View_->SetChildStripVisible(ChartChild != nullptr);

  // The base series, after the look: the price series is drawn in the
  // chart's back colour.
  if (ADesigning || FArrowKabuka) return;
  FArrowKabuka = AddSeries<TArrowSeries>();
  FArrowKabuka->ArrowHeight = 1;
  FArrowKabuka->ArrowWidth = 1;
  FArrowKabuka->SeriesColor = BackColor;
  FArrowKabuka->Pointer.Pen.Visible = false;
  FArrowKabuka->Pointer.BrushStyle = bsClear;
  FArrowKabuka->VertAxis = aLeftAxis;

  FAxisDeki = AddCustomAxis(false);
  FAxisDeki->AxisPen.Visible = false;
  FAxisDeki->Grid = TChartPen{.Color = GridColor, .Style = psSolid};
  FAxisDeki->TicksVisible = false;
  FAxisDeki->Logarithmic = false;

  FBarSrDeki = AddSeries<TBarSeries>();
  FBarSrDeki->MultiBar = mbNone;
  FBarSrDeki->BarWidthPercent = 80;
  FBarSrDeki->SeriesColor = VolumeBarColor;
  FBarSrDeki->SetCustomVertAxis(FAxisDeki);
  SetAxisFormat(FAxisDeki, 0);

  FLineSrBase = AddSeries<TFastLineSeries>();
  FLineSrBase->SeriesColor = clBlack;
}

// ---- the paint events
// With a painting attached the whole event is the painting's (it calls the
// saved handlers at its own places); without one (a chart that is not shown)
// the saved handler runs, then the plain steps.

void TChartA::FBeforeDrawAxes(TChart* Sender) {
  if (Painting_) return Painting_->BeforeDrawAxes(Sender);
  if (SavedBeforeDrawAxes) SavedBeforeDrawAxes(Sender);
  PaintBeforeAxes();
}

void TChartA::FBeforeDrawSeries(TChart* Sender) {
  if (Painting_) return Painting_->BeforeDrawSeries(Sender);
  if (SavedBeforeDrawSeries) SavedBeforeDrawSeries(Sender);
  PaintBeforeSeries();
}

void TChartA::FAfterDraw(TChart* Sender) {
  if (Painting_) return Painting_->AfterDraw(Sender);
  if (SavedAfterDraw) SavedAfterDraw(Sender);
  PaintAfterDraw();
  if (View_ && !CalcOnly) View_->ChartPainted();
}

void TChartA::FGetAxisLabel(TChartAxis* Sender, TChartSeries* ASeries, int AValueIndex, QString& ALabelText) {
  if (Painting_) return Painting_->GetAxisLabel(Sender, ASeries, AValueIndex, ALabelText);
  if (SavedGetAxisLabel) SavedGetAxisLabel(Sender, ASeries, AValueIndex, ALabelText);
  AxisLabel(Sender, ASeries, AValueIndex, ALabelText);
}

void TChartA::AdjustAxes() {
  if (Painting_) Painting_->AdjustAxes();
}

void TChartA::BlinkItem(TChtItem AItem) {
  if (Painting_) Painting_->BlinkItem(AItem);
}

// ---- answers of the options to the layout and the entries

int TChartA::GetTextH() { return Canvas().TextHeight(QStringLiteral("0")); }

int TChartA::GetTxtCount() const { return Style >= 0 && Style < ChtStyleRows ? StyleInis[size_t(Style)].TxtCount : 0; }

int TChartA::GetDspAnalyze() const {
  return Style >= 0 && Style < ChtStyleRows ? StyleInis[size_t(Style)].DspAnalyze : 0;
}

QString TChartA::PriceToStr(Currency APrice) const {
  QString s;
  PriceToStr(0, false, APrice, s);
  return s;
}

int TChartA::GetAxisLabelW(const TChartAxis* AAxis) {
  if (!AAxis || !AAxis->Visible) return 0;
  TChartCanvas& c = Canvas();
  const TChartFont keep = c.Font;
  c.Font = AAxis->LabelsFont;
  const int w =
      std::max(c.TextWidth(AAxis->LabelText(AAxis->Maximum())), c.TextWidth(AAxis->LabelText(AAxis->Minimum())));
  c.Font = keep;
  return w + 12;
}

bool TChartA::IsInSmTr(int X, int Y, bool ASeries) const {
  // With the series test: in the plot area of the pane's result line while
  // the cursor bar is shown (an entry needs a bar to land on).
  if (ASeries) return PtInSeries(QPoint(X, Y), FLineSrSmTr[1]) && InDspRange(CursorIdx);
  const TChartAxis* a = FAxis(chiSmTr);
  return a && a->Visible && a->IStartPos() <= Y && Y <= a->IEndPos();
}
