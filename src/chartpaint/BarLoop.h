#pragma once
// The loop of MyDraw over the displayed bars, shared by both passes: one
// state record per pass (TBarLoop) and the per-bar phases as methods of a
// painter over it (TBarPhases), one unit per phase family:
//
//   BarLoop.cpp       the loop itself, date separators and SQ lines
//   BandFills.cpp     the fills between band, channel and cloud lines
//   PriceMarks.cpp    scalping boxes, forecast area, gaps, narrow-range
//                     wedges, average steps, stop steps
//   BarMarks.cpp      the per-bar indicator marks and the dot primitive
//   CursorMarker.cpp  the cursor marker, its date label and the memo strip
//   MoonSymbols.cpp   new and full moons
//   OwnMarks.cpp      own trades and own-simulation entries
//   SignalMarks.cpp   signal marks: simulation pane, price stacks,
//                     divergences, indicator panes
//   ExitLines.cpp     exit lines of the simulated positions, signal rows
//   TimeAxisBars.cpp  averaged candles, new-price and brick boxes, kagi,
//                     point and figure, in-out candles, base-bar panes
//
// The loop runs on every repaint (a mouse move repaints): nothing in it
// allocates per bar. The state lives for one pass of MyDraw.

#include <QRect>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "datastore/chartshared/BarData.h"
#include "platform/DateTime.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartTypes.h"

class TChartPainting;
class TChartA;
class TChartCanvas;
class TChartSeries;
class TChartAxis;
struct TSinNeData;

struct TBarLoop {
  // ---- set once per pass
  bool Back = true;
  int BaseW = 0, BaseH = 0;      // candle width and its half
  bool MarkWidthPerBar = false;  // horizontal log scale or candle width option 0
  QRect Chart;                   // the chart rectangle (right and bottom inclusive)
  QRect Main;                    // the price pane (right and bottom inclusive)
  int KikanH = 0;                // height of the period strip under the chart
  int Priced = 0;                // priced bars of the displayed range
  int Sessions = 0;              // session starts of the displayed range (minute bars)
  bool HalfDay = false;          // minute chart of half-day bars
  bool Arms = false;             // equivolume bars: separators at the box's left edge
  Currency ArmsTotal;            // volume of the displayed bars

  // ---- value-to-pixel maps, taken when the loop starts: the phases only
  // draw, no axis moves and the chart keeps its size while the loop runs, so
  // each axis maps exactly as its own CalcPosValue would on every bar.
  const TChartSeries* Base = nullptr;  // the base series (its points are the bars)
  int BaseCount = 0;                   // its points
  TAxisMap BaseX, BaseY;               // its horizontal and vertical axes
  struct TAxisMapEntry {
    const TChartAxis* Axis = nullptr;
    TAxisMap Map;
  };
  std::array<TAxisMapEntry, 24> AxisMaps{};  // other series' vertical axes, as met
  int AxisMapCount = 0;
  // Each series' map as met, by the series' address (one slot each, a later
  // series in a taken slot replacing it): the phases map the same few series
  // on every bar, and the search through AxisMaps costs more than the map.
  struct TSeriesMapEntry {
    const TChartSeries* Series = nullptr;
    TAxisMap Map;
  };
  std::array<TSeriesMapEntry, 16> SeriesMaps{};

  // ---- what the pass draws at all, taken when the loop starts: items,
  // panes and the candle kind stay put while it runs, so a phase group
  // whose items are all off is passed over without asking on every bar
  TChtItems Items;       // the items shown (On)
  bool BandsOn = false;  // an item of the band fills
  // Whether the painter is plain (PlainPainter, but for the rows): its hints
  // and transform stay put while the phases draw. -1 not yet asked.
  int8_t PlainState = -1;
  // The band fills that are on, in their order, each with its series and
  // the places of its lines' values in a bar record (BandFills.cpp).
  struct TBandStep {
    uint8_t Kind = 0;
    uint8_t Flags = 0;
    TChtItem Key{};  // a season fill's key item
    int From = 0;    // the first bar filled
    int Band = 0, Band2 = 0;
    const TChartSeries* S1 = nullptr;
    const TChartSeries* S2 = nullptr;
    uint32_t A = 0, B = 0;  // byte offsets of the two lines' values
  };
  std::array<TBandStep, 64> BandSteps{};
  int BandStepCount = 0;
  // The band fills' one-column row fills of a bar step, kept while the fills
  // run and painted together (FlushColumns): the bands overlap, and each row
  // of a column is written once, in the colour the last fill gives it.
  bool Batch = false;  // the fills of the bar step are kept (BandFills)
  struct TColumnFill {
    int X = 0, Top = 0, Bottom = 0;
    TColor Color{};
  };
  std::array<TColumnFill, 64> Columns{};
  int ColumnCount = 0;
  TChartPen ColumnPen;        // the pen the last kept fill was painted with
  bool PriceMarksOn = false;  // an item of the price-pane background marks
  bool ForeClipOn = false;    // squeeze dots, a bar or line main kind or a time-axis bar variant
  bool FetchRecords = false;  // the pass reads fields all over a bar's record (PrefetchBar)
  // The signal kinds with a pane mark row and a shown pane series,
  // ascending, and each one's series (foreground pass).
  std::array<int16_t, SimItemCount> MarkKinds{};
  int MarkKindCount = 0;
  std::array<const TChartSeries*, SimItemCount> MarkSeries{};

  // ---- the bar (set per bar, in this order)
  int I = 0;                    // bar index
  const TData* Bar = nullptr;   // the bar
  const TData* Prev = nullptr;  // the bar before it (a cleared bar at index 0)
  int Pos = 0;                  // I - SIndex: the point of the base series
  bool First = false;           // Pos = 0
  bool IsPriced = false;        // close above 0
  bool LastPriced = false;      // I is the last priced bar
  int X = 0, PrevX = 0;         // x of the bar and of the one before it
  int LastSet = -1;             // the bar SetBar last took (its x is X)
  int W = 0, H = 0;             // mark width and half of it

  // ---- date separators (reset at the first displayed bar)
  int PrevKey = 0, CurKey = 0;
  int BarCnt = 0, SessCnt = 0;  // bars and sessions since the last separator
  TDateTime LastSep = 0;        // date of the last separator
  int LabelKey = 0;             // period key of the last date label
  int LabelRight = 0;           // right end of the last date label

  // ---- SQ lines: the last SQ day's mark
  int SqX = 0, SqY = 0;

  // ---- marks carried from bar to bar
  int PrevMoon = -1;                 // moon age of the bar before
  int ObvTrail1 = 0, ObvTrail2 = 0;  // last dots of the volume-trend trails
  bool EnvLabels = false;            // envelope labels at the right edge
  TSimItems Sims;                    // the chosen signals of the current set
  int RenkoStart = -1;               // the last bar that completed bricks
  int KagiState = 0;                 // 1 yang, -1 yin since the last break, 0 none yet
};

// The per-bar phases over one pass's loop state.
class TBarPhases {
 public:
  TBarPhases(TChartPainting& APainting, TBarLoop& ALoop);

  TChartPainting& P;
  TChartA& C;
  TChartCanvas& Cv;
  TBarLoop& L;

  // ---- the loop (BarLoop.cpp)
  void Reset();
  // Takes the axes' maps for the pixel helpers below.
  void TakeMaps();
  // Takes the pass's gates (BandsOn ... MarkKinds).
  void TakeGates();
  void TakeBandSteps();       // BandFills.cpp (sets BandsOn)
  bool PriceMarksOn() const;  // PriceMarks.cpp
  bool TimeAxisBarsOn();      // TimeAxisBars.cpp
  void TakeMarkKinds();       // SignalMarks.cpp
  // C.IsItem(AItem) over the items taken with the gates.
  bool On(TChtItem AItem) const { return L.Items.Contains(AItem); }
  // The pixel helpers over the taken maps, equal to the chart's own:
  // XPos = C.GetXPos, YPos = C.GetYPos, SeriesY = ASeries->CalcYPosValue.
  int XPos(int APoint) const;
  int YPos(double AValue) const;
  int YPos(Currency AValue) const { return YPos(AValue.ToDouble()); }
  int SeriesY(const TChartSeries* ASeries, double AValue) const;
  int SeriesY(const TChartSeries* ASeries, Currency AValue) const { return SeriesY(ASeries, AValue.ToDouble()); }
  // C.GetMarkWidth over the taken map.
  int MarkWidth(int APoint) const;
  void SetBar(int AIndex);
  // Starts the reading of bar AIndex's record (a pass with marks or fills
  // of indicators on reads fields all over it; FetchRecords), or only of
  // its signal fields (the foreground pass reads them on every priced bar).
  void PrefetchBar(int AIndex) const;
  void PrefetchSignals(int AIndex) const;
  void BackBar();
  void ForeBar();
  // Where a clipped section of a bar is passed over: the painter unclipped
  // as after it.
  void LeaveUnclipped();
  void DateSeparator();
  void SqLines();
  void DrawDateSep(TColor AColor, int AX, bool ALong, bool ADotted);
  // The period key of the bar for the keyed styles; false for the session
  // rule and the styles without separators.
  bool PeriodKey(int& AKey, bool& AHalfYear) const;
  // RoundTo(v, 1): to the nearest multiple of ten, halves to the even one.
  static int RoundToTens(int AValue);

  // ---- band fills (BandFills.cpp)
  void BandFills();
  void FillBand(const TChartSeries* S1, const TChartSeries* S2, bool ANoCheck, int ABand, Currency A0, Currency A1,
                Currency B0, Currency B1);
  void FillCrossBand(const TChartSeries* S1, const TChartSeries* S2, bool ANoCheck, int ABand2Top, int ABand1Top,
                     Currency A0, Currency A1, Currency B0, Currency B1);
  // An aliased painter whose pixels are the device's but for a whole-pixel
  // shift, and rows AYs near the device (far off it the painter cuts the
  // outline first): the column rules of ColumnStep.h hold on it.
  bool PlainPainter(std::initializer_list<int> AYs) const;
  // Cv.Line; a solid one-pixel line within one column or one column to the
  // right as fills of its rows.
  void Line(int X1, int Y1, int X2, int Y2);
  // The fill of a step one column wide (X = PrevX + 1) between the edges
  // (A0, A1) and (B0, B1) by rows, as the polygon's fill paints it; false
  // where the polygon must be drawn.
  bool FillColumnStep(int A0, int A1, int B0, int B1);
  // Cv.FillRect(AX, ATop, AX + 1, ABottom) in AColor, kept while the band
  // fills run (Batch); FlushColumns paints what is kept, as the fills one by
  // one would have, before anything else draws.
  void FillColumn(int AX, int ATop, int ABottom, TColor AColor);
  void FlushColumns();
  void FillTriangle(QPoint A, QPoint B, QPoint D, int ABand);
  void FillSeasonBand(const TChartSeries* S1, const TChartSeries* S2, bool APositive, TChtItem AKey, Currency A0,
                      Currency A1, Currency B0, Currency B1);
  void DrawEnvelope(int AN, Currency ASell, Currency ABuy, Currency AAv, Currency APrevAv);
  void DrawLineStep(const TChartSeries* S, int APen, Currency APrev, Currency ACur);

  // ---- price-pane background marks (PriceMarks.cpp)
  void PriceMarks();
  void StopSteps();
  void ScalpBoxes();
  void ShiftArea();
  void Gaps();
  void DrawGapBox(int AX, int AHalf, int Y1, bool AClosed, bool AUp, int Y2);
  void NarrowRange();
  void AverageSteps();
  void DrawStepMark(int APen, int AX1, int AX2, TPenStyle AStyle, int Y2, int Y1);
  void DrawSeriesStep(const TChartSeries* S, bool ANoCheck, int APen, Currency ACur, Currency APrev);

  // ---- per-bar indicator marks (BarMarks.cpp)
  void DrawDot(TColor AColor, int AX, int AY, bool AHalf, bool ARing);
  void DrawFractal(bool AUp, bool ADot, int AY, int AW, int AX);
  void PerfectOrder();
  void NextSarDots();
  void NarrowRangeDot();
  void NewPriceCounts();
  void FallingAverages();
  void VolumeTrend();
  void ReversalMarks();
  void Fractals();
  void SqueezeDots();
  void MainKinds();

  // ---- signal marks (SignalMarks.cpp)
  void SignalMarks();
  bool IsExitFired(bool ABuy, bool AEither) const;
  bool IsDvrFired(bool ABuy) const;
  void DrawMarkStack(bool ABuy, int ACount, int AY, bool AExit, bool AYs, Currency AValue);
  void DrawPaneMark(bool ABuy, const TChartSeries* ASeries, TSimItem ASim, Currency AValue);

  // ---- exit lines and the signal rows pane (ExitLines.cpp)
  void ExitLines();
  // The trailing stop's level on bar AIndex (0 outside the displayed
  // range): the buy side's (closing a short) or the sell side's.
  Currency GetKtLevel(bool ABuySide, int AIndex) const;
  void DrawKtExit(TChtItem AItem, int AIndex);
  void SignalRows();

  // ---- time-axis bar variants (TimeAxisBars.cpp)
  void TimeAxisBars();
  const TSinNeData* FindSinNeBox(int AIndex) const;
  bool FindSinNeStart(int AIndex, int& AStart) const;
  bool FindRenkoStart(int AIndex, int& AStart) const;
  void DrawLastPointer(int AIndex, const TChartAxis* AAxis);
  void OrderPair(Currency& AHigh, Currency& ALow, int APenA, int APenB, Currency AValue1, Currency AValue2);

  // ---- own trade and own simulation marks (OwnMarks.cpp)
  void OwnMarks();
  void DrawPriceArrow(bool ABuy, int AX, int AY, bool AHollow, bool AFlag, int AHalf);
  void DrawTradeBlock(bool ABuy, int ATop);

  // ---- cursor marker, memo strip (CursorMarker.cpp); moons (MoonSymbols.cpp)
  void CursorMarker();
  void MemoBlock();
  // A block AHalf either side of the bar on the memo strip, in AColor.
  void FillMemoStrip(TColor AColor, int AHalf);
  void DrawMoon(int AMoon, int Axx);
};
