#pragma once
// The painting of a shown chart: everything a TChartA shows beyond what the
// chart base draws by itself (axes and series). It attaches to one chart
// that is shown on the screen or painted as a snapshot (never to a
// calculation-only chart) and takes over the chart's four paint events:
//
//   FBeforeDrawAxes(chart)   price-axis range, previous handler, pane
//                            backgrounds, then the background pass MyDraw(true)
//   FGetAxisLabel            every axis label while the axes are drawn
//   FBeforeDrawSeries        series overlays, then FBeforeDrawAxes(nullptr):
//                            the overlay invocation over the axes and grid
//   FAfterDraw               the foreground pass MyDraw(false), the bottom bar
//
// MyDraw runs the phases of its table in their order; each phase tests the
// pass and its own items. A failure inside a handler's protected steps is
// logged (once per place and message until the chart's data change) and
// ends that handler or pass only: the chart base goes on painting.
//
// The units of the class:
//   ChartPainting.cpp     the handlers, MyDraw and its entry overlays, the
//                         timers, the once-only error log
//   PaintPrimitives.cpp   brushes, pens, marks, frames, blink, rays, fans,
//                         Fibonacci levels, the aggregate bar, band scale
//   ValueTexts.cpp        value, name and date texts, axis formats, cursor step
//   AxisLabels.cpp        axis labels, the title, pivot levels, axis alignment
//
// Main thread only. Painting reads the chart's bars and settings; what it
// writes into the chart is named with each method.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "chart/ChartA.h"
#include "chart/ChartPaintLink.h"
#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPaintHost.h"
#include "datastore/chartshared/ChartPens.h"

// The pass of MyDraw a phase belongs to.
enum class TPaintPass : uint8_t { Back, Fore, Both };

class TChartPainting;
struct TLowerPaneRow;
enum class TPaneGate : uint8_t;

// One row of MyDraw's phase table: the trace step set when it begins, its
// pass and its name.
struct TPaintPhase {
  int Step;
  TPaintPass Pass;
  const char* Name;
  void (TChartPainting::*Run)();
};

// One text the painting wrote, for tests and snapshots that check texts.
struct TPaintText {
  QString Text;
  QPoint At;
  TColor Color;
};

class TChartPainting : public TChartPaintLink {
 public:
  // Attaches to AChart (a calculation-only chart refuses it). AHost may be
  // null: a snapshot without widgets.
  explicit TChartPainting(TChartA& AChart, TChartPaintHost* AHost = nullptr);
  ~TChartPainting() override;
  TChartPainting(const TChartPainting&) = delete;
  TChartPainting& operator=(const TChartPainting&) = delete;

  TChartA& C;
  TChartPaintHost* Host;

  // ---- TChartPaintLink
  void BeforeDrawAxes(TChart* Sender) override { FBeforeDrawAxes(Sender); }
  void BeforeDrawSeries(TChart* Sender) override { FBeforeDrawSeries(Sender); }
  void AfterDraw(TChart* Sender) override { FAfterDraw(Sender); }
  void GetAxisLabel(TChartAxis* Sender, TChartSeries* ASeries, int AValueIndex, QString& ALabelText) override {
    FGetAxisLabel(Sender, ASeries, AValueIndex, ALabelText);
  }
  void AdjustAxes() override;
  void DataChanged() override;
  void ErrLogOnce(const QString& AMsg, const QString& AWhere) override { ErrLog(AMsg, AWhere); }

  // ---- the paint pipeline (ChartPainting.cpp)
  void FBeforeDrawAxes(TChart* Sender);
  void FBeforeDrawSeries(TChart* Sender);
  void FAfterDraw(TChart* Sender);
  void FGetAxisLabel(TChartAxis* Sender, TChartSeries* ASeries, int AValueIndex, QString& ALabelText);
  void MyDraw(bool ABack);
  // The 20 ms re-layout after a rebuilt chart's first paint: the panes laid
  // out, the window lock released, the chart repainted.
  void FResizeTimer();
  // One tick of the blink (ten ticks of 200 ms; then the chart repaints
  // without the frame).
  void FBlinkTimer();
  // The error report of a painting failure; a place and message already
  // logged since the chart's data last changed is not logged again.
  void ErrLog(const QString& AMsg, const QString& AWhere);
  // The phases of MyDraw in their order.
  static std::span<const TPaintPhase> PhaseTable();

  // Working values of one pass of MyDraw, set before its first phase.
  struct TPassValues {
    bool Back = true;
    const TChartParam* Param = nullptr;
    const TItemSetRec* Sets = nullptr;
    const TSimThRec* Ths = nullptr;
    int W = 0;          // candle width
    int H = 0;          // half candle width
    int LastRight = 0;  // x of the right edge of the last priced bar
    std::array<int, 2> PeriodKeys{-1, -1};
    std::array<int, 4> Counters{};
  };
  TPassValues P;
  // The cursor bar and the bar before it, copied once per pass (step 1543)
  // for the legend and read-outs; empty bars where there is none.
  TData CurBar, PrevCurBar;
  // The shown main chart kind, stored by every pass.
  TChtItem CandleKind = chiCandle;
  // The values the parent-pivot pane's labels stood at, collected while the
  // axes are drawn and read by the series pre-draw of the same paint.
  std::vector<Currency> PtPvLabels;
  // The values of each axis' end labels as its labels are drawn: asked for
  // at every label, the same for all labels of an axis in one paint. Emptied
  // when a paint begins.
  struct TAxisEnds {
    const TChartAxis* Axis;
    double Min, Max;
    QString Format;
    Currency MinV, MaxV;
  };
  std::vector<TAxisEnds> AxisEnds;

  // ---- state the title and the mouse share
  QRect TitleRect;
  QPoint TitlePopup;            // the title's bottom-left corner, screen coordinates
  bool MouseOverTitle = false;  // written by the chart's mouse handling
  std::function<void(TChartA&, int, int)> OnTitlClick;

  // ---- the signal step as the painting reads it (stand-ins where the
  // signal subsystem has not built its part)
  // ASim is a chosen signal of the current set and fired on bar AIndex.
  bool IsSimFired(TSimItem ASim, int AIndex) const { return C.IsSimAt(ASim, AIndex); }
  // The simulation's colours of buy and sell marks.
  TColor GetBuySellColor(bool ABuy) const { return LinePens[size_t(ABuy ? 240 : 241)].Color; }
  // The exit width of an exit signal at APrice (0 for other signals).
  Currency GetKtWidth(TSimItem ASim, Currency APrice) const { return C.GetKtWidth(ASim, APrice); }

  // ---- hooks a recording test replaces
  // The shown main chart kind (the chart's GetCandleKind).
  virtual TChtItem GetCandleKind() const { return C.GetCandleKind(); }
  // Where the trace steps go; a test may record them.
  virtual void Step(int AStep);
  void SetRtn(const char* ARtn, int AStep);

  // ---- phases of MyDraw and of the background handler, each defined in
  // the file named beside it. Virtual, so a recording test sees them.
  // FBeforeDrawAxes with a Sender: the legend gutter and price-axis range.
  virtual void PreparePriceAxis();  // PriceAxisRange.cpp
  // Steps 1002..1012 (AOverlay: the second, overlay invocation).
  virtual void PaintPanes(bool AOverlay);  // LowerPanes.cpp
  // Steps 1810..1842: overlays under the series and the chart's candles
  // (SeriesOverlays.cpp). False: the handler ends here (a splitter is
  // being dragged), without the overlay invocation.
  virtual bool PaintSeriesOverlays();
  virtual void PhaseTrend();           // 1520 (TrendOverlay.cpp)
  virtual void PhaseSin8Lines();       // 1523 (CountLines.cpp)
  virtual void PhaseSedai();           // 1524 (BoxChartOverlays.cpp)
  virtual void PhasePtCan();           // 1525 (ParentBarOverlays.cpp)
  virtual void PhaseSinNe();           // 1526 (BoxChartOverlays.cpp)
  virtual void PhaseRenko();           // 1527 (BoxChartOverlays.cpp)
  virtual void PhaseKagi();            // 1528 (BoxChartOverlays.cpp)
  virtual void PhasePF();              // 1529 (BoxChartOverlays.cpp)
  virtual void PhaseInvWatchDots();    // 1530 (CountLines.cpp)
  virtual void PhaseGroupCandles();    // 1531 (CountLines.cpp)
  virtual void PhaseBarLoopReset();    // 1532 (BarLoop.cpp)
  virtual void PhaseBarLoop();         // 1533..1541 (BarLoop.cpp)
  virtual void PhaseFrame();           // 1542 (PaneFrame.cpp)
  void PhaseCursorBars();              // 1543
  virtual void PhaseLevels();          // 1544 (LevelLines.cpp)
  // 1545 bg: the bar header, the price-pane legend and the lower-pane
  // read-outs (PriceLegend.cpp)
  virtual void PhaseReadouts();
  virtual void PhaseRightLines();      // 1545 (GuideLines.cpp)
  virtual void PhaseProjection();      // 1550 (PriceReferenceLines.cpp)
  virtual void PhaseDrawnLines();      // 1560, 1562 (DrawnLines.cpp)
  virtual void PhaseScalpLines();      // 1564 (ScalpLines.cpp)
  virtual void PhaseValueTip();        // 1570 (ValueTip.cpp)
  virtual void PhaseCursorChange();    // 1580 (CursorChange.cpp)
  void PhaseTitle();                   // 1590
  void PhaseEnd();                     // 1599
  // The two overlays at the start of the background pass.
  void DrawWilderBand();
  void DrawBo4Fill();

  // ---- brushes, pens and colours (PaintPrimitives.cpp)
  void SetChartBand(int ABand);
  TColor GetBandColor(int ABand, int ADarken);
  void SetPenBrush(TColor APenColor, TColor ABrushColor);
  TColor GetSignColor(Currency AValue) const;
  void SetSignColor(Currency AValue);
  void SetCandleColors(TChtItem AItem);
  TColor GetHiliteColor(int AColor) const;
  void SetHilitePen(int AColor, int AWidth);

  // ---- marks, frames, selection and blink
  void DrawSignalMark(bool ABuy, int AX, bool ANotChosen, bool AExit, bool AYs, bool AFlip, bool AFaint, TSimItem ASim,
                      int AY);
  void DrawSwingMark(bool AUp, int AX, Currency AValue, bool AJoin);
  static int MapMarkKind(int AKind);
  void DrawFrameRect(const QRect& R);
  void DrawFrameRect(int ALeft, int ATop, int ARight, int ABottom);
  void DrawHotRect(int X1, int Y1, int X2, int Y2, int AColor, int AWidth, int ACount);
  void DrawRay(int X1, int Y1, int X2, int Y2, const QString& AText, QPoint& AEnd);
  void BlinkItem(TChtItem AItem) override;
  void SetBlinkRect(int X1, int Y1, int X2, int Y2, TChtItem AItem);
  // The selected line while the pointer is over the drawing-tool window
  // that serves this chart.
  bool IsLineOnTrendWin(int AIndex) const;
  TChtItem BlinkItem_ = chiNone;
  QRect BlinkRect;    // left, top, right, bottom as given
  int BlinkTick = 0;  // 1..10 while blinking

  // ---- drawn objects
  void DrawFanLines(const TTrLine& ALine, bool ADraw, TChtItem AItem, int ACount, bool AKeepWidth);
  // Where the fan level ALevel (percent) of a drawn fan from (X1, Y1) to
  // (X2, Y2) ends: on the end bar's column or on the end price's row.
  static QPoint FanLevelEnd(int X1, int Y1, int X2, int Y2, bool ARising, Currency ALevel);
  // The row at bar AEIndex of the angle line of slope ALevel (percent)
  // through an object from bar AStart (row Y1) to bar AEnd (row Y2).
  static int GannLevelEndY(int Y1, int Y2, int AStart, int AEnd, int AEIndex, Currency ALevel);
  bool CalcFiboLevels(const TTrLine& ALine, Currency& AHigh, Currency& ALow);
  bool DrawAggregateBar(bool ADraw, int AFrom, int ATo, bool AFramed, TColor AColor, TChartAxis* AAxis, TChtItem AItem,
                        bool AAggregate);
  static bool ScaleToBands(Currency& V1, Currency& V2, Currency& V3, Currency& V4, Currency AMid, Currency AP3,
                           Currency AP2, Currency AP1, Currency AM1, Currency AM2, Currency AM3);
  // A drawn line with its ends in date order (not for the kinds 0, 2, 3, 4).
  static void GetTrLine(const TTrLine& ASrc, TTrLine& ADst);
  std::array<Currency, 7> FanValues{};    // levels -3..3 at the cursor bar
  std::array<Currency, 9> GannValues{};   // levels 1..9 at the cursor bar
  Currency GannStVal, GannEdVal;          // the last angle object's ends
  std::array<Currency, 15> FiboLevels{};  // levels -3..11

  // ---- value texts (ValueTexts.cpp); the sign forms also set the canvas
  // pen and font to the sign colour
  void GetRateText(bool AIsRate, QString& S, Currency AValue, Currency ABase);
  void GetAmountText(bool AIsDiff, QString& S, Currency AValue, Currency ABase);
  void GetSignedPriceText(QString& S, Currency AValue);
  void GetExCdText(int ABar, int ANo, QString& S) const;
  void GetRatioName(QString& S) const;
  // The name of the first (buy slot) or second (sell slot) weekly signal
  // copied onto daily bar ABar, as the linked weekly chart names it; False
  // when the weekly marks are not available or the slot is empty.
  bool GetWeekSigName1(int ABar, QString& S) { return GetWeekSigName(ABar, true, S); }
  bool GetWeekSigName2(int ABar, QString& S) { return GetWeekSigName(ABar, false, S); }
  bool GetWeekSigName(int ABar, bool AFirst, QString& S);
  void PriceToStr(int AKind, bool AZero, QString& S, Currency AValue) const;
  void GetPriceFmt(int AKind, QString& Fmt) const;
  void SetAxisFormat(TChartAxis* AAxis, int AKind, QString& Fmt) const;
  int GetAxisTextW(const TChartAxis* AAxis);
  void GetDateText(bool ALong, int AKind, QString& S, bool ASession, TDateTime ADate) const;
  void GetDateLabel(QString& S, TDateTime ADate1, TDateTime ADate2) const;
  static TDateTime GetSQDate(TDateTime ADate);
  static bool IsSQBar(TDateTime ADate, TDateTime ANextDate);
  bool StepCursor(bool AForward, int AIndex);

  // ---- axis labels and title (AxisLabels.cpp)
  int DrawTitle(int ABar);
  void DrawPivotLevels(TChartAxis* AAxis, int ALeft, bool ALabelLeft, int ARight);
  static void WidenBySeries(const TChartSeries* ASeries, Currency& AMax, Currency& AMin);
  // The number a label stands for ("%", "‰", "σ", "倍", "千株", "株" and ","
  // removed); 0 for text that is no number.
  static Currency LabelValue(const QString& AText);

  // ---- series pre-draw overlays (SeriesOverlays.cpp)
  // The chart's own candles (candle, equivolume and averaged-candle kinds).
  void DrawCandles();
  // A rounded value tag at the chart rectangle's right edge.
  void DrawPriceTag(int AY, TColor AColor, Currency AValue, bool AMarker = false, int AY2 = 0,
                    const QString& ACmpText = {}, const QString& ACode = {}, const QString& APrefix = {},
                    bool AFilled = false, const QString& AText = {});
  // The mark size of the point-and-figure boxes (at least 2), set on both
  // of its series; 0 when the chart is not shown.
  int SetPFMarkSize();
  // ASeries' tag at AValue (negative: the value at the pointer), in black.
  void DrawSeriesTag(const TChartSeries* ASeries, const QString& ACmpText, Currency AValue);
  // AAxis' tag at AValue, kept a text height away from the row ARefY (> 0).
  void DrawAxisTag(const TChartAxis* AAxis, TColor AColor, int ARefY, Currency AValue);
  // The current level (solid) and reversal level (dotted) of a special
  // chart on its pane, from the last priced bar to the right edge.
  void DrawLastLevels(const TChartAxis* AAxis, int ADir, Currency AValue, Currency ARev);
  // The pointer in the chart rectangle (false when unknown or outside).
  bool PointerInChart(QPoint& APos);

  // What the paints since the widget's last paint took from the pointer: the
  // tests of its place whose answers they drew by, or its exact place. A
  // pointer move that changes no answer and needs no exact place leaves the
  // image as it was.
  struct TPointerUse {
    struct TTest {
      std::function<bool(QPoint)> Holds;
      bool Answer = false;
    };
    std::vector<TTest> Tests;
    bool Exact = false;
    // The image painted with the pointer at APos would be the same.
    bool SameFor(QPoint APos) const;
  };
  TPointerUse PointerUse;
  // The pointer (false when unknown); the paint tests its place only with
  // PointerHolds, or says it draws by the exact place with PointerExact.
  bool ReadPointer(QPoint& APos);
  bool PointerHolds(QPoint APos, std::function<bool(QPoint)> ATest);
  void PointerExact() { PointerUse.Exact = true; }
  // The pivot table beside the parent-chart pane: its geometry (before
  // the first step) and its painting.
  void LayoutPivotPanel();
  void DrawPivotPanel();
  QRect PivotPanel;      // left, top, right, bottom as given
  int PivotSplitX = -1;  // parent bars left of it, the table right of it
  // The opening level of the last parent bar.
  void DrawPtCanOpenLevel();
  // The element of a special chart under the pointer, the last elements of
  // the others, or the cursor bar: levels, frame and tags. The kind
  // chosen (1..6 the special charts, 7 the cursor bar, 8 on the
  // comparison cursor bar, 9 without a comparison price); 0 when none (the
  // cursor column is then skipped).
  int DrawCurrentElement();
  // The cursor column's line follows the pointer: the pointer and line x
  // of the last paint.
  QPoint LastSeriesMouse{-1, -1};
  int CursorLineX = -1;
  // The row of the last-price tag of the current paint, 0 when none.
  int LastPriceTagY = 0;
  // ---- end of the series pre-draw overlays

  // ---- trend analysis overlay (TrendOverlay.cpp)
  // One record of the trend legs: record 0 starts the list, each further
  // one starts a leg that ends at the next record's turning point.
  struct TTrendLeg {
    int Idx = 0;           // bar of the turning point
    Currency Price;        // high of a peak, low of a trough
    int ExIdx = 0;         // bar of the leg's extreme near its turning point
    Currency ExPrice;      // that extreme
    bool Falling = false;  // the leg starts at a peak
    int First = 0, Last = 0;
  };
  // The legs the chart's trend step found, the count of new closing highs
  // (> 0) or lows (< 0) within its leg per bar, the current leg's running
  // extreme close and reversal price. The chart's run fills them; the
  // counts are taken from it only where they are drawn.
  std::vector<TTrendLeg> TrendLegs;
  std::vector<int> TrendCounts;
  Currency TrendLastEd, TrendTurnLevel;
  // The price at the chart rectangle's right edge, one text height above
  // AY; false (nothing drawn) when AX is not left of the text.
  bool DrawRightPrice(int AX, int AY, TColor AColor, Currency AValue);
  // The legs and current-leg prices from the chart's last run, and with
  // ACounts the counts: once per paint, at every call between paints.
  void SyncTrendLegs(bool ACounts);
  // ---- end of the trend analysis overlay

  // ---- overlays of the non-time-series chart kinds (BoxChartOverlays.cpp)
  // The date of point APoint of ASeries under the chart (AOpen: "～"
  // follows; ASession: a session's date is left out of its name).
  void DrawDateLabel(const TChartSeries* ASeries, int APoint, bool AOpen, bool ASession, TDateTime ADate);
  // The bodies of new-price bars or renko bricks, the selected one dated.
  void DrawBoxBodies(const TChartSeries* ASeries, const TPfDatas* ABoxes, const TSinNeDatas* ASinNes, int ASelected);
  // A point-and-figure break line from X1 to X2 at row Y: dotted with its
  // price tag at the right edge while unbroken, solid with the breakout
  // arrow (at X2, or X1 when ARising and AUp differ) once broken.
  void DrawPFLine(int X1, int X2, int Y, Currency APrice, bool ARising, bool AUp, bool ABroken, int AArrow);
  // The low and the high break price of a kagi line (0 where it broke
  // none): the line thickens where it passes the one it broke.
  struct TKagiBreaks {
    Currency Low, High;
  };
  static TKagiBreaks KagiBreaks(const TPfData& ALine);
  // (ParentBarOverlays.cpp) The height of a price-band row of the parent
  // bars, at least 1; the own-simulation bars and amount lines of the
  // parent bars in the simulation pane.
  int PtKDkRowHeight() const;
  void DrawPtCanSimBars();
  // ---- end of the non-time-series chart kinds

  // ---- count lines, inverse-watch dots, group candles and time cycles
  // (CountLines.cpp)
  // A filled dot of the full half bar width with its ring.
  void DrawDotAt(TColor AColor, int AX, int AY);
  // 1 when bar ABar is the turning point of a falling leg (a peak), -1 of a
  // rising one, else 0.
  int TurnMark(int ABar) const;
  // The spans of the trend legs in the time-cycle pane (both passes) and,
  // in the foreground, the selected leg's cycle numbers.
  void PaintTimeCycles();
  // A span from bar AFrom to bar ATo: AKind 1 a rising leg, 2 a falling
  // one; AOpen the last leg, which runs on.
  void DrawHgSpan(int AFrom, int ATo, int AKind, bool AOpen);
  // The tick and number ANumber bars after (and with ABoth also before) bar
  // AStart, at row AY, upward or downward; a label that would cover
  // ACaption is left out.
  void DrawHgTick(int AStart, int ANumber, int AY, const QString& ACaption, bool ABoth, bool AUp);
  // ---- end of the count lines

  // ---- the value tip at the pointer (ValueTip.cpp)
  // The buy and sell marks of bar ABar as lists of lines (each name once,
  // the weekly marks after them, a heading first), AExit when an exit
  // fired on the bar; the widest name's width.
  int GetMarkLists(int ABar, QString& ABuys, QString& ASells, bool& AExit);
  // The value AValue of a lower pane of item AItem as the tip shows it,
  // with its colour; ADate is cleared where the pane says so. AMouseY picks
  // the row of the signal rows pane.
  QString TipPaneValue(TChtItem AItem, double AValue, int AMouseY, QString& ADate, TColor& AColor) const;
  void DrawValueTip(const QPoint& AMouse);
  // The panel was drawn in this paint, and where.
  bool ValueTipShown = false;
  QRect TipRect;
  // ---- end of the value tip

  // ---- the cursor bar's followers (CursorChange.cpp)
  // The cursor bar the followers were last brought up to date for.
  int CursorHandled = -1;
  // The chart's new-index event: the chart, the cursor bar and the bar
  // before it (the copies of the paint). The widget fires it after a paint
  // that moved the cursor, while the chart has the focus.
  std::function<void(TChartA&, const TData&, const TData&)> OnNewIndex;
  // ---- end of the cursor bar's followers

  // ---- the per-bar loop (BarLoop.h and its units) and the right-margin
  // guide lines (GuideLines.cpp)
  // The loop's state of the current pass.
  TBarLoop Loop;
  // Whether the band fills of a bar step paint their column rows together
  // (FlushColumns); off, one by one, as the same pixels.
  bool BatchBandColumns = true;
  // Whether an envelope step without labels whose fills and lines end left
  // of the price pane's edge stays in the pane's clip; off, every step takes
  // the labels' clip, as the same pixels.
  bool KeepPaneClip = true;
  // The season records of the price-pane copies of oscillators, each with
  // the item it belongs to (copied from the signal step's item seasons by
  // each pass); the fill of a season is band 43 + its kind.
  struct TItemSeason {
    TChtItem Item = chiNone;
    int First = 0, Last = 0;  // bar indices
    int Kind = 0;
  };
  std::vector<TItemSeason> ItemSeasons;
  // The memo strip under the chart: 3 rows as wide as the chart, cleared to
  // the diary panel's colour by every foreground pass; bars with a memo
  // text get a green block. The widget half shows it at the panel's top.
  QImage MemoStrip;
  // The continuation of channel kind AKind (0, 1, 2) takes part.
  bool ChannelGuideOn(int AKind) const;
  void DrawChannelGuides();
  void DrawSeriesGuides();
  void DrawSeriesExtension(const TChartSeries* ASeries);
  void DrawDottedExtension(const TChartSeries* ASeries, int N1, int N2, Currency V1, Currency V2);
  // (PaneFrame.cpp) The pane border under the last mouse point (an index
  // of the pane axes, -1 none); the separators and the border being dragged.
  int FindPaneBorder();
  void DrawPaneSeparator(int AY);
  void DrawSeparatorLine(TColor AColor, int AY, int AWidth);
  // ---- end of the per-bar loop

  // ---- canvas helpers
  TChartCanvas& Canvas() { return C.Canvas(); }
  int GetTextH() { return Canvas().TextHeight(QStringLiteral("0")); }
  int GetTextH2() { return GetTextH() / 2; }
  int GetTextW() { return Canvas().TextWidth(QStringLiteral("0")); }
  // Every text of the painting goes through here, so a record can see it.
  void TextOut(int X, int Y, const QString& AText);
  std::vector<TPaintText>* TextLog = nullptr;

  // ---- before the axes: price-pane range and what lies under the axes
  // (PriceAxisRange.cpp)
  // Points of series on the price axis below its minimum take the minimum;
  // comparison lines on their own axes stop at the pane's bottom row.
  void ClampBelowMinimum();
  // (LowerPanes.cpp) The lower panes' backgrounds, bands and captions.
  // PaneOverlay: the current pane step is the overlay invocation, which
  // fills nothing and draws no level line. PaneFlag alternates the pane
  // colours (0 at the start of each pane step).
  bool PaneOverlay = false;
  uint8_t PaneFlag = 0;
  std::set<int> PaneGroupsDone;
  TColor PaneBackColor() const;
  void PaneCaption(const QString& ACaption, int ATop);
  void FillPaneBand(const QString& ACaption, TColor AColor, int ATop, int ABottom);
  void PaintPane(TChartAxis* AAxis, const QString& ACaption, TColor AColor);
  void DrawLevelLine(TColor AColor, int Y);
  void PaintLevelBands(TChartAxis* AAxis, const QString& ACaption, int R, Currency U, Currency D);
  void PaintSubPane(TChartAxis* AAxis, const QString& ACaption, TColor AColor, int AKind, Currency U, Currency D, int R,
                    TChtItem AItem);
  bool PaneGateOpen(TPaneGate AGate) const;
  void GetPaneCaption(TChtItem AItem, QString& S) const;
  void PaintLowerPanes();
  void PaintSpecialPane(const TLowerPaneRow& ARow, TChartAxis* AAxis, const QString& ACaption, TColor AColor,
                        Currency U, Currency D);
  // (StateStrips.cpp) The state strips and simulation panes: Sanyaku,
  // Multi, Counter, own trades, own simulation and the simulation with its
  // position zones (those in the background invocation only).
  virtual void PaintStatePane(TChtItem AItem, TChartAxis* AAxis, const QString& ACaption, TColor AColor);
  TColor TradePaneColor() const;
  void SetHighlightColors(bool ABuy);
  void DrawSanyakuStrip(TChartAxis* AAxis);
  void DrawMultiStrip(TChartAxis* AAxis, TColor AColor);
  void DrawPairText(int X, int Y1, const QString& ACaption1, const QString& AValue1, const QString& ACaption2,
                    const QString& AValue2, int Y2);
  void DrawMySimPane(TChartAxis* AAxis, const QString& ACaption);
  void DrawSimPane(TChartAxis* AAxis, const QString& ACaption);
  void DrawZoneBox(int AState, int AFromRel, int AToRel, bool AFill, TChartAxis* AAxis);
  QString ZoneBarCount(int AFromRel, int AToRel) const;
  void DrawZoneLabel(int AFromRel, int AToRel, int AState, TChartAxis* AAxis);
  // The per-bar band of the RSI Bollinger pane in the colours of its rule.
  void DrawRsiBands(TChartAxis* AAxis, TColor AFillUp, TColor AFillDown, int AYTop, int AYBottom);
  // (ScaleLabelsPaint.cpp) The right-edge labels of the labelled band
  // indicator, after the lower panes in both invocations.
  void PaintScaleLabels();
  void PaintBo4Table(const TData& B);
  void PaintAverageLabels();
  // A label right-aligned at the chart rectangle's right edge over the
  // chart's back colour.
  void WriteRightLabel(const QString& AText, TColor AColor, int AY);
  // The notice line at the price pane's lower left.
  void PaintNotice();
  static QString NoticeText();
  // After the lower panes: the divergences and season strips
  // (Divergences.cpp), the bar-range highlight, the inverse-watch zones and
  // the side-chart separators (SideCharts.cpp).
  virtual void PaintAfterPanes();
  // (Divergences.cpp) The chart's two divergence lists and its seasons, as
  // the signal step left them.
  // The pen width of a divergence of strength AStrength: 1..5 by steps of 20.
  static int GetDivergenceWidth(Currency AStrength);
  void DrawDivergence(const TChartA::TZoneRec& ARec, int AList);
  void DrawSignalStrips();
  // (SideCharts.cpp) Steps 1009..1011: the bars matching a linked chart's
  // cursor bar and the inverse-watch zones (background invocation only),
  // then the side charts' separators and captions.
  void PaintSideCharts();
  void DrawLinkHighlight();
  void DrawInvWatchZones();
  void DrawSideSeparators();
  void DrawChartSeparator(TChartAxis* AAxis, const QString& ACaption, int AY, bool AMovable);
  QString ParentChartCaption() const;
  // The rightmost separator of the movable side charts of the last pane
  // step (the series pre-draw sets the pivot table's split there); -1 when
  // none is shown.
  int SideChartX = -1;

  // ---- the simulation result pane's chart-wide figures (PaneReadOuts):
  // the totals of both sides and their extremes, in price and in percent,
  // of the whole chart and of the minute sessions, taken from the signal
  // step's totals by every read-out step (SimFiguresOf).
  struct TSimSideFigures {
    Currency Total, Min, Max;           // price
    Currency TotalPct, MinPct, MaxPct;  // percent
  };
  struct TSimFigures {
    TSimSideFigures Buy, Sell;
    // Per minute session (index by TChartA::GetSessionNo): the extremes
    // of each side and of the parent-bar total.
    struct TSession {
      TSimSideFigures Buy, Sell;
      Currency ParentMin, ParentMax;
    };
    std::vector<TSession> Sessions;
  };
  TSimFigures SimFigures;
  // The figures from the totals the signal step left in AChart: the sides'
  // profit sums and excursions, in price and in percent, and each minute
  // session's (PaneReadOutsVolume.cpp).
  static TSimFigures SimFiguresOf(const TChartA& AChart);
  // ---- end of the simulation result pane's figures
  // ---- the user's drawings (DrawnLines.cpp): the chart's TrLines of the
  // current style, with the drawing under the pointer highlighted and its
  // hit left in C.TrLineHit for the mouse handlers
  // The per-style show flag of style AStyle (false for a style past 0..7).
  bool IsDrawStyleShown(int AStyle) const;
  bool IsFigureHot(bool ANear, int AIndex, int ASelected) const;
  // The pixel rectangle of a figure's two corners, ordered; false when a
  // corner is no point of the price series (the edges stand in then).
  bool GetFigureRect(const TTrLine& ALine, int& X1, int& Y1, int& X2, int& Y2) const;
  // A drawing's text centred between X1 and X2 and placed by APlace (0 above
  // YB, 1 centred, 2 below the middle); ADraw false: a hit test of the
  // pointer instead of drawing.
  bool DrawFigureText(bool ADraw, int X1, int X2, const QString& AText, int ASize, TColor AColor, int APlace, int YA,
                      int YB);
  bool DrawBarText(bool ADraw, int ABar1, int ABar2, const QString& AText, int ASize, TColor AColor, int APlace,
                   Currency AValueA, Currency AValueB);
  // The label of a straight line: bar count, change and volume parts.
  QString TrLineLabel(const TTrLine& ALine, int AStart, int AEnd);
  // The cursor the drawings ask for (step 1562), handed to the host in
  // After.CursorShape: TDrawCursor values.
  enum TDrawCursor { dcDefault = 0, dcPen = 1, dcDragged = 7, dcSize = 8, dcSizeDiag = 9, dcDrag = 10 };
  void ChooseDrawCursor();
  // ---- levels from trend segments and the parent bar (LevelLines.cpp)
  bool DrawPriceLine(const QString& ANote, const QString& AName, TColor AColor, int ALeft, bool ALeftText,
                     Currency AValue);
  void DrawParentLevels(int ALeft, Currency AOpen, Currency AHigh, Currency ALow, Currency AClose);
  void DrawFiboLevels(const TTrLine& ALine, int ALeft, int APasses, bool AKeepWidth);
  void DrawFiboChannel(const TTrLine& ALine, bool AStore, TChtItem AItem, bool AKeepWidth, int AHotCount);
  void DrawChannelLevels(const TTrLine& ALine, int S, int E, bool AKeepWidth, bool AStore);
  std::array<Currency, 9> ChannelValues{};  // channel levels at the cursor bar
  // (PriceReferenceLines.cpp) The current parent bar's pivot table and the
  // market-capitalisation levels.
  void DrawPivotTable();
  void DrawJikaLevels();
  // (ShiftProjection.cpp) The three pattern projections stacked in bands
  // from the price pane's top, with their markers and button places.
  void DrawShiftProjection();
  // ---- end of the drawings and levels

  // What the current paint asks of the widgets (handed to the host when the
  // paint ends).
  TAfterPaint After;

 private:
  void CursorFollow();
  void SetPassValues(bool ABack);
  bool Drawable() const { return C.CanDraw(true) && !C.CalcOnly; }
  std::set<std::pair<QString, QString>> Logged_;
  bool InAfterDraw_ = false;
  bool TrendFromChart_ = false;
  // A paint is under way (from its first handler to the end of its last),
  // and what of the trend legs it has taken.
  bool InPaint_ = false;
  bool TrendLegsTaken_ = false, TrendCountsTaken_ = false;
};
