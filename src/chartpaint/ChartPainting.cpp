// The paint pipeline of a shown chart: the four paint-event handlers, the two
// passes of MyDraw with their entry overlays and phase table, the re-layout
// and blink timers, and the once-only error log of painting failures.

#include "chartpaint/ChartPainting.h"

#include <QScopeGuard>
#include <exception>

#include "chart/ChartAView.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/Exception.h"

namespace {

using P = TChartPainting;
constexpr TPaintPass Bg = TPaintPass::Back, Fg = TPaintPass::Fore, Both = TPaintPass::Both;

// The phases of MyDraw in their order; each phase tests its own items.
constexpr TPaintPhase Phases[] = {
    {1520, Fg, "trend analysis", &P::PhaseTrend},
    {1523, Fg, "new-price count lines", &P::PhaseSin8Lines},
    {1524, Fg, "generation bars", &P::PhaseSedai},
    {1525, Fg, "parent-chart bars", &P::PhasePtCan},
    {1526, Fg, "new-price bars", &P::PhaseSinNe},
    {1527, Fg, "renko", &P::PhaseRenko},
    {1528, Fg, "kagi", &P::PhaseKagi},
    {1529, Fg, "point and figure", &P::PhasePF},
    {1530, Fg, "inverse-watch dots", &P::PhaseInvWatchDots},
    {1531, Both, "group candles and time cycles", &P::PhaseGroupCandles},
    {1532, Both, "bar loop reset", &P::PhaseBarLoopReset},
    {1533, Both, "bar loop", &P::PhaseBarLoop},
    {1542, Fg, "pane separators and frame", &P::PhaseFrame},
    {1543, Both, "cursor bar copies", &P::PhaseCursorBars},
    {1544, Fg, "parent-bar, Fibonacci and Gann levels", &P::PhaseLevels},
    {1545, Bg, "read-outs and legend", &P::PhaseReadouts},
    {1545, Both, "right-margin guide lines", &P::PhaseRightLines},
    {1550, Both, "projection, pivots and capitalisation levels", &P::PhaseProjection},
    {1560, Fg, "drawn lines", &P::PhaseDrawnLines},
    {1564, Both, "scalping lines", &P::PhaseScalpLines},
    {1570, Both, "value tip", &P::PhaseValueTip},
    {1580, Both, "cursor change", &P::PhaseCursorChange},
    {1590, Fg, "title and panels", &P::PhaseTitle},
    {1599, Both, "end", &P::PhaseEnd},
};

// Clipping and the canvas font come back however a phase ends.
class TCanvasGuard {
 public:
  explicit TCanvasGuard(TChartCanvas& c) : C_(c), Font_(c.Font) {}
  ~TCanvasGuard() {
    C_.UnClipRectangle();
    C_.Font = Font_;
  }
  TCanvasGuard(const TCanvasGuard&) = delete;
  TCanvasGuard& operator=(const TCanvasGuard&) = delete;

 private:
  TChartCanvas& C_;
  TChartFont Font_;
};

}  // namespace

std::span<const TPaintPhase> TChartPainting::PhaseTable() { return Phases; }

TChartPainting::TChartPainting(TChartA& AChart, TChartPaintHost* AHost) : C(AChart), Host(AHost) {
  C.SetPainting(this);
}

TChartPainting::~TChartPainting() {
  if (Host && BlinkItem_ != chiNone) Host->StopBlinkTimer();
  BlinkTick = 0;
  if (C.Painting() == this) C.SetPainting(nullptr);
  // A rebuilt chart that never got its second layout gives its lock level
  // back here.
  C.ReleaseWndLock();
}

// The step is a marker for an error report on this thread; it orders no
// other memory, and the loop over the bars sets it several times a bar.
void TChartPainting::Step(int AStep) { ErrNo.store(AStep, std::memory_order_relaxed); }

void TChartPainting::SetRtn(const char* ARtn, int AStep) {
  SetErrRtn(QString::fromLatin1(ARtn), AStep);
  Step(AStep);
}

void TChartPainting::ErrLog(const QString& AMsg, const QString& AWhere) {
  if (!Logged_.insert({AWhere, AMsg}).second) return;
  C.ErrLog(AMsg, AWhere);
}

void TChartPainting::DataChanged() {
  Logged_.clear();
  if (BlinkItem_ != chiNone) {
    BlinkItem_ = chiNone;
    BlinkTick = 0;
    if (Host) Host->StopBlinkTimer();
  }
}

void TChartPainting::TextOut(int X, int Y, const QString& AText) {
  TChartCanvas& c = Canvas();
  c.TextOut(X, Y, AText);
  if (TextLog) TextLog->push_back({AText, QPoint(X, Y), c.Font.Color});
}

// ---- the handlers

void TChartPainting::FBeforeDrawAxes(TChart* Sender) {
  if (Sender) {
    AxisEnds.clear();
    InPaint_ = true;
    TrendLegsTaken_ = TrendCountsTaken_ = false;
  }
  if (!Drawable()) return;
  if (Sender) {
    PtPvLabels.clear();
    PreparePriceAxis();
  }
  if (C.SavedBeforeDrawAxes) C.SavedBeforeDrawAxes(&C);
  if (!C.FArrowKabuka || C.FArrowKabuka->Count() < 1) return;
  TChartCanvas& c = Canvas();
  try {
    SetRtn("FBeforeDrawAxes", 1000);
    {
      TCanvasGuard guard(c);
      // The diary strip is painted however the steps end.
      const auto txtBar = qScopeGuard([this] { After.PaintTxtBar = true; });
      // The widgets over the chart follow after the paint: the child
      // chart's strip and the indicator mode's short name.
      After.PlaceChildStrip = true;
      Step(1001);
      After.ModeCaption = GetSimShortNam(C.IniMode);
      Step(1002);
      DrawTitle(-1);
      PaintPanes(Sender == nullptr);
    }
    c.UnClipRectangle();
    Step(1013);
    if (Sender) MyDraw(true);
    SetRtn("FBeforeDrawAxes-End", 1099);
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.FBeforeDrawAxes()"));
  }
}

void TChartPainting::FBeforeDrawSeries(TChart* Sender) {
  if (!Drawable()) return;
  C.AnalyzeCmd(QStringLiteral("Position"));
  if (C.SavedBeforeDrawSeries) C.SavedBeforeDrawSeries(&C);
  if (C.CursorIdx < C.SIndex || C.CursorIdx > C.EIndex) C.CursorIdx = C.EIndex;
  try {
    SetRtn("FBeforeDrawSeries", 1800);
    bool goOn = true;
    {
      TCanvasGuard guard(Canvas());
      goOn = PaintSeriesOverlays();
    }
    if (!goOn) return;
    Step(1850);
    FBeforeDrawAxes(nullptr);
    Step(1899);
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.FBeforeDrawSeries"));
  }
}

void TChartPainting::FAfterDraw(TChart* Sender) {
  // The paint ends with this handler however it ends.
  const auto paintEnd = qScopeGuard([this] { InPaint_ = false; });
  if (!Drawable()) {
    // A chart that will not paint (empty, hidden, being destroyed, a failed
    // rebuild) still gives back the lock level its rebuild took.
    C.ReleaseWndLock();
    // The bottom strip still follows the chart rectangle, so an empty
    // chart's controls stand where a drawn one's would.
    After = {};
    After.LayoutBottomBar = !C.CalcOnly;
    const TAfterPaint a = After;
    After = {};
    if (Host) Host->AfterPaint(a);
    return;
  }
  // The closing block runs however the steps end; a failure of the steps
  // goes on to the caller after it.
  std::exception_ptr failure;
  try {
    SetRtn("FAfterDraw", 1900);
    MyDraw(false);
    Step(1910);
    After.LayoutBottomBar = true;
    Step(1920);
    SetRtn("FAfterDraw", 1930);
    Step(1950);
  } catch (...) {
    failure = std::current_exception();
  }
  if (C.WndLocked) {
    if (Host)
      Host->StartResizeTimer();
    else
      C.ReleaseWndLock();
  }
  const TAfterPaint a = After;
  After = {};
  if (Host) Host->AfterPaint(a);
  if (C.SavedAfterDraw) C.SavedAfterDraw(&C);
  Step(1960);
  if (failure) std::rethrow_exception(failure);
}

// ---- MyDraw

void TChartPainting::SetPassValues(bool ABack) {
  P = {};
  P.Back = ABack;
  P.Param = &C.GetParam();
  P.Sets = &C.GetItemSets();
  P.Ths = &C.GetSimThs();
  P.W = C.GetCandleWidth(nullptr);
  P.H = C.GetCandleHalf(P.W, false);
  P.LastRight = C.GetXPos(C.LastIdx - C.SIndex) + P.H;
}

void TChartPainting::CursorFollow() {
  const int bar = C.Style < ChtStyleRows ? StyleInis[size_t(C.Style)].ValueBar : 0;
  // The pointer is asked only where the answer decides.
  const auto outside = [this] {
    QPoint p;
    return !ReadPointer(p) || !PointerHolds(p, [this](QPoint q) { return C.InChartRect(q.x(), q.y()); });
  };
  const bool follow = C.GetValueHLine() == 4 || ((bar == 1 || bar == 3) && Host && Host->HasFocus() && outside());
  if (!follow) return;
  if (Host) PointerExact();  // over the other windows
  if (Host && Host->PointerOverIndexWindow()) return;
  if (Host && C.GetTxtCount() > 0 && Host->PointerOverTxtBase()) return;
  if (!C.IsFunStyle()) {
    const auto shown = [](const TChartA* o) { return o && o->View() && o->View()->ChartVisible(); };
    if (shown(C.ChartChild) || shown(C.ChartParent)) return;
  }
  C.CursorIdx = C.LastIdx;
}

void TChartPainting::MyDraw(bool ABack) {
  if (!Drawable()) return;
  TChartCanvas& c = Canvas();
  try {
    SetRtn("MyDraw", ABack ? 1500 : 1510);
    CursorFollow();
    CandleKind = GetCandleKind();
    SetPassValues(ABack);
    TCanvasGuard guard(c);
    if (ABack) {
      DrawWilderBand();
      DrawBo4Fill();
    }
    for (const TPaintPhase& phase : Phases) {
      if (phase.Pass == TPaintPass::Back && !ABack) continue;
      if (phase.Pass == TPaintPass::Fore && ABack) continue;
      Step(phase.Step);
      TCanvasGuard phaseGuard(c);
      (this->*phase.Run)();
    }
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.MyDraw"));
  }
}

// The Wilder band: between the turning points, the quadrilateral of their
// two prices in the band of its side, and the line of the side's stop.
void TChartPainting::DrawWilderBand() {
  if (!C.IsItem(chiWdr)) return;
  const TWilders& w = C.GetWilders();
  if (w.size() < 2) return;
  TChartCanvas& c = Canvas();
  for (size_t i = 1; i < w.size(); ++i) {
    const TWilder& a = w[i - 1];
    const TWilder& b = w[i];
    const int x1 = C.GetXPos(a.Bar - C.SIndex);
    const int x2 = C.GetXPos(b.Bar - C.SIndex);
    const int ya1 = C.GetYPos(a.Hi.ToDouble()), ya2 = C.GetYPos(b.Hi.ToDouble());
    const int yb1 = C.GetYPos(a.Lo.ToDouble()), yb2 = C.GetYPos(b.Lo.ToDouble());
    SetChartBand(b.Kind ? 60 : 59);
    c.Pen = TChartPen{.Color = c.Brush.Color, .Style = psSolid, .Width = 1};
    const QPoint quad[] = {{x1, ya1}, {x2, ya2}, {x2, yb2}, {x1, yb1}};
    c.Polygon(quad);
    if (b.Kind) {
      C.SetLinePen(232);
      c.MoveTo(x1, yb1);
      c.LineTo(x2, yb2);
    } else {
      C.SetLinePen(231);
      c.MoveTo(x1, ya1);
      c.LineTo(x2, ya2);
    }
  }
}

// The four-level band: one translucent polygon per level, outermost first,
// over the priced bars of the price pane.
void TChartPainting::DrawBo4Fill() {
  if (!C.IsItem(chiBo4) || !C.FArrowKabuka) return;
  QRect r;
  C.GetMainRect(r);
  TChartCanvas& c = Canvas();
  const TChartParam& prm = C.GetParam();
  const int alphas[4] = {prm.Bo4AlA, prm.Bo4AlB, prm.Bo4AlC, prm.Bo4AlD};
  const int last = std::min(C.LastIdx, int(C.Datas.size()) - 1);
  std::vector<QPoint> pts;
  for (int k = 3; k >= 0; --k) {
    pts.clear();
    const auto band = [k](const TData& d, bool first) {
      switch (k) {
        case 0:
          return first ? d.X().Bo4AUp : d.X().Bo4ALo;
        case 1:
          return first ? d.X().Bo4BUp : d.X().Bo4BLo;
        case 2:
          return first ? d.X().Bo4CUp : d.X().Bo4CLo;
        default:
          return first ? d.X().Bo4DUp : d.X().Bo4DLo;
      }
    };
    for (int i = std::max(C.SIndex, 0); i <= last; ++i) {
      const TData& d = C.Datas[size_t(i)];
      if (d.Ed > Currency())
        pts.emplace_back(C.FArrowKabuka->CalcXPos(i - C.SIndex), C.GetYPos(band(d, true).ToDouble()));
    }
    const size_t forward = pts.size();
    for (int i = last; i >= std::max(C.SIndex, 0); --i) {
      const TData& d = C.Datas[size_t(i)];
      if (d.Ed > Currency())
        pts.emplace_back(C.FArrowKabuka->CalcXPos(i - C.SIndex), C.GetYPos(band(d, false).ToDouble()));
    }
    if (forward < 2) continue;
    TCanvasGuard guard(c);
    c.ClipRectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    c.AlphaPolygon(pts, LinePens[size_t(428 + k)].Color, std::clamp(alphas[k], 0, 255));
  }
}

void TChartPainting::PhaseCursorBars() {
  const int i = C.CursorIdx;
  const bool ok = i >= 0 && i < int(C.Datas.size());
  CurBar = ok ? C.Datas[size_t(i)] : TData{};
  PrevCurBar = ok && i >= 1 ? C.Datas[size_t(i - 1)] : TData{};
}

void TChartPainting::PhaseTitle() {
  DrawTitle(C.CursorIdx);
  // The blink frame of an item, in its tick's pen.
  if (BlinkTick > 0 && !BlinkRect.isNull()) {
    TChartCanvas& c = Canvas();
    c.Brush.Style = bsClear;
    C.SetLinePen(BlinkTick % 2 == 1 ? 101 : 102);
    DrawFrameRect(BlinkRect.left(), BlinkRect.top(), BlinkRect.right(), BlinkRect.bottom());
  }
  After.InvalidateTxtBase = true;
  if (C.Animating) {
    const int end = C.FCdsHigh;
    After.AnimeStopEnabled = C.AnimeRunning && C.EIndex < end;
    After.AnimeRunEnabled = !C.AnimeRunning && C.EIndex < end;
  }
  if (C.IsIndexAChart()) After.RefreshIndexResults = true;
}

void TChartPainting::PhaseEnd() {}

// ---- timers

void TChartPainting::FResizeTimer() {
  C.Resize();
  C.ReleaseWndLock();
  C.Repaint();
}

void TChartPainting::BlinkItem(TChtItem AItem) {
  if (AItem == chiNone) return;
  BlinkItem_ = AItem;
  BlinkTick = 0;
  if (Host) Host->StartBlinkTimer();
}

void TChartPainting::FBlinkTimer() {
  ++BlinkTick;
  if (BlinkTick > 10) {
    BlinkTick = 0;
    BlinkItem_ = chiNone;
    if (Host) Host->StopBlinkTimer();
  }
  C.Invalidate();
}
