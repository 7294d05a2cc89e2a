#pragma once
// TChartA, the chart control's core: the bars of one code and bar kind, the
// loading of its price file, the displayed range and period, and the 34
// parameter sets (indicator modes) the chart computes with. It holds no
// widget: the same class serves a chart of a window and the hidden chart of
// a screening or optimiser worker (CalcOnly). A shown chart reaches its
// widget half only through its view (ChartAView.h); a hidden chart has none.
//
// A chart belongs to one thread: the main thread for the charts of windows,
// one worker for a hidden chart. A worker's chart reads the process-wide
// parameter tables from the copy its job took on the main thread
// (SetSettingsCopy); it never writes the shared store.
//
// The units of the class, by what they hold:
//   ChartBars.cpp        the bar model, construction, read accessors, log
//   PriceLoad.cpp        CdsToMem: the price file into the bars
//   ChartRange.cpp       period, bar count, minute length, style, dates to
//                        bars, cursor, sessions, comparison codes, box sizes
//   ChartParamSets.cpp   where each parameter set lives, selecting, reading
//                        and writing sets, per-code settings
//   ChartItemTests.cpp   IsItem, IsAnyItem, IsSim, IsSimPair, LastBarMark
//   ChartSimSelection.cpp the signal selection queries (tables in
//                        SimSelectionTables), the candidate list
//   ChartItemValues.cpp  item values, warm-ups and signal names
//   ChartLegendNames.cpp legend texts of the averages and smoothings
//   ChartPipeline.cpp    ShowKabuka: loading a code, the run over a range,
//                        its entry points, clearing and resetting
//   ChartDisplayRange.cpp the displayed range of a run, future bars, dates
//   ChartPhases.cpp      the phase table of a run and its phases
//   ChartIndicators.cpp  the indicator context, its helpers, range statistics
//   ChartConstruct.cpp   the datasets, base series, paint-event takeover,
//                        initial state and the destructor's saving
//   ChartPaneLayout.cpp  the pane model: item to axis, pane heights, the
//                        full layout of Resize, the left-side charts
//   ChartPaneHits.cpp    pane and side look-ups, splitter and grip tests
//   ChartWeekMarks.cpp   weekly signals copied onto a daily chart
//   ChartMySimEntry.cpp  own-simulation entries, analysis commands, the
//                        double-click
//   ChartPixels.cpp      dates by bars, bars and prices to pixels, candle
//                        and mark widths, rectangles, what is under the mouse
//   ChartSideCharts.cpp  shown tests of the charts left of the time series
//   ChartStateTests.cpp  style, market, signal and shown tests, run counts
//   ChartCanvasPens.cpp  pens and colours by id, polygons, colours by back
//   ChartParamValues.cpp parameter routines, volume unit, linked range, gauge
// Services of the subsystems above (signals, tool windows) go through
// ChartServices.h.

#include <QPoint>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "chart/ChartSettingsCopy.h"
#include "chart/drawings/TrLineRecords.h"
#include "chart/paramsets/CodeIniImage.h"
#include "chart/run/SignalPassKept.h"
#include "chart/series/ChartSeriesFields.h"
#include "chart/simulation/SimSearchState.h"
#include "chart/simulation/TradeSimTotals.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/BarData.h"
#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "indicators/IndicatorContext.h"
#include "indicators/barkinds/BoxCharts.h"
#include "indicators/barkinds/NewPriceBars.h"
#include "indicators/barkinds/ParentBars.h"
#include "indicators/barkinds/SessionProfit.h"
#include "indicators/pricelines/Ichimoku.h"
#include "indicators/pricelines/OldPrices.h"
#include "indicators/pricelines/TrendPoints.h"
#include "indicators/volume/PriceBands.h"
#include "platform/ClientDataSet.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"

class TChartAView;
class TChartPaintLink;
struct TChartRunState;

// The byte ranges of the indicator block (TDataIdx) that hold the fields a
// run may write before its first computed bar, in the block's order, each a
// run of such fields less than a cache line apart (see
// TChartA::IdxWrittenFrom_).
struct TIdxByteRange {
  size_t Begin, End;
};
const std::vector<TIdxByteRange>& ReachingIdxRanges();
struct TBandsState;
struct TPivotsState;
struct TVolumeState;
struct TAroonAtrState;
struct TVolumeDeltaState;
struct TChartPhase;

// One minute session of the loaded bars (newest session first in
// TChartA::Sessions).
struct TSession {
  int BarFrom = 0;  // first bar of the session
  int BarTo = 0;    // last bar of the session
  // ---- simulated trading of the session (zeroed by every signal
  // computation; amounts per share, rates in percent)
  // Buy and sell decisions.
  int BuyCnt = 0, SellCnt = 0;
  Currency BuyRateSum{}, SellRateSum{}, BuyAmountSum{}, SellAmountSum{};  // trades closed in the session
  Currency BuyMinAdv{}, SellMinAdv{};  // worst adverse excursion of longs and shorts (<= 0)
  Currency RiskRatio{};                // min(drawdown ratio, mean worst adverse x 100 / close)
  Currency BuyMaxFav{};                // best favourable excursion of longs
  Currency SellMaxAdv{};               // largest adverse value of shorts
  Currency CumMax{}, CumMin{};         // extremes of the running profit with the bar's excursion
  Currency DrawDown{};                 // smallest cumulative minimum x 100 / close
  // The four excursion extremes above in percent of their trade's entry.
  Currency BuyMinAdvPct{}, SellMinAdvPct{}, BuyMaxFavPct{}, SellMaxAdvPct{};
};
using TSessions = std::vector<TSession>;

// The own trades of one bar date, as the chart window's trade reader hands
// them over (quantities and average prices; amounts of the trade balance).
struct TTrade {
  int Dt = 0;  // day serial
  int BuyQty = 0;
  Currency BuyPrice;
  int SellQty = 0;
  Currency SellPrice;
  int InQty = 0;
  Currency InPrice;
  int OutQty = 0;
  Currency OutPrice;
  Currency DebitAmt;
  Currency CreditAmt;
};
using TTrades = std::vector<TTrade>;

// One row of the signal-rows pane, collected by a run and by the painting.
struct TMarkItem {
  int Y = 0;  // top pixel of the row
  TSimItem Sim = smNone;
  QString Name;
  int Value = 0;  // the signal state at the bar painted last
};
using TMarkItems = std::vector<TMarkItem>;

// A bar that carries a shift-pattern signal.
struct TShiftSim {
  TDateTime Dt = 0;
  bool Buy = false;
  bool Sell = false;
};
using TShiftSims = std::vector<TShiftSim>;

// One row of the chart's candidate list: a signal (or an indicator item)
// evaluated alone, with the trades it produced.
struct TScreRec {
  QString Name;  // GetSimItemName of Sim (mode 0)
  int BuyCnt = 0;
  Currency BuyProfit;  // long rate sum of the simulated trades
  int SellCnt = 0;
  Currency SellProfit;  // short rate sum
  Currency Total;       // BuyProfit + SellProfit
  TChtItem Item = chiNone;
  TSimItem Sim = smNone;
  TSimItem PairSim = smNone;
  int Param = 0;  // the rule-mode value of a signal row, 0 in an item row
  bool Taken = false;
};
using TScreList = std::vector<TScreRec>;

// Drawn lines of the user (the watch copies are what the geometry reads).
using TTrLines = std::vector<TTrLine>;

// The records of the charts drawn left of the time series. Each list is
// empty while its chart is not built; the builders of those charts fill
// the fields they need.
// A parent or generation bar: TPtCan (indicators/barkinds/ParentBars.h).
// A point-and-figure column, kagi line or renko brick: TPfData (indicators/barkinds/BoxCharts.h).
// A new-price bar: TSinNeData (indicators/barkinds/NewPriceBars.h).

inline constexpr int ChartSetCount = 34;    // indicator modes 0..33
inline constexpr int CodeSetFirst = 29;     // per-code sets 29..33
inline constexpr int ChartSimThCount = 40;  // threshold records of a chart
inline constexpr int CalcWarmUpBars = 412;  // bars computed before the first shown bar

class TChartA : public TChart, public TChartSeriesFields {
 public:
  // CalcOnly: a hidden chart of screening or optimisation that computes but
  // never shows, asks or saves anything.
  explicit TChartA(bool calcOnly = false);
  ~TChartA() override;
  TChartA(const TChartA&) = delete;
  TChartA& operator=(const TChartA&) = delete;

  // ---- identity and links
  QString Code;  // the chart's stock code
  TChartStyle Style = chtDay;
  bool CalcOnly = false;
  TChartA* ChartChild = nullptr;
  TChartA* ChartParent = nullptr;
  // The shown side; null for a hidden chart. Not owned.
  TChartAView* View() const { return View_; }
  // The view a shown chart paints into; null on a calculation-only chart.
  TChartAView* ShownView() const { return CalcOnly ? nullptr : View_; }
  void SetView(TChartAView* view) { View_ = view; }
  // A worker's chart reads the parameter tables and the loading settings
  // from Copy; null returns to the shared store (main thread only).
  void SetSettingsCopy(std::shared_ptr<TChartSettingsCopy> copy) { Copy_ = std::move(copy); }
  const std::shared_ptr<TChartSettingsCopy>& SettingsCopy() const { return Copy_; }
  // The settings globals the chart reads: its copy's on a worker's chart,
  // the globals as they are now on a chart of the main thread.
  TChartSettingValues SettingValues() const { return Copy_ ? Copy_->Values : MainChartSettingValues(); }

  // ---- bar model
  TDatas Datas;        // oldest bar first
  int FCdsHigh = -1;   // newest priced bar after the last load, -1 none
  int CursorIdx = -1;  // the cursor bar, -1 none
  int CursorMark = -1;
  int SIndex = -1;        // first displayed bar
  int EIndex = -1;        // last displayed bar
  int LastIdx = -1;       // newest priced bar of the displayed range
  int EditIdx = -1;       // the bar of the price-edit box
  int EditKind = 3;       // 0 open, 1 high, 2 low, 3 close
  bool HasDk = false;     // the loaded bars carry volume
  bool Reloaded = false;  // a load started since the parent bars were rebuilt
  int LoadedMinutes = 0;  // minutes per bar the last load built (minute bars; else 0)
  TSessions Sessions;     // minute sessions, newest first
  int SessionNo = -1;     // the session shown, -1 none
  // Count tables of the analysis panels (filled by the display pipeline).
  std::array<std::array<Currency, 10>, 2> CntTbl{};
  std::array<std::array<Currency, 9>, 2> TrendCntTbl{};

  // Resets the indicator block of bars AFrom..ATo.
  void ClearIdx(int AFrom, int ATo);
  // Resets the indicator block of every bar before a run's first step, as
  // ClearIdx over the whole array would (see IdxWrittenFrom_).
  void ResetIdxForRun();
  int IdxWrittenFrom() const { return IdxWrittenFrom_; }
  // A copy of bar LastIdx (LastIdx - 1) when it lies in the displayed
  // range, else an empty bar.
  void GetLastBar(TData& AData) const;
  void GetPrevBar(TData& AData) const;
  // Entries of the two count tables; an index outside raises
  // std::out_of_range.
  Currency GetCnt(int AKind, int ANo) const;
  Currency GetTrendCnt(int AKind, int ANo) const;

  // State tests: bars are loaded; Index lies in the displayed range; the
  // chart may lay out and paint (Full: also shown, never in CalcOnly).
  bool HasData() const { return !Datas.empty() && FCdsHigh >= 0; }
  bool InDspRange(int AIndex) const { return HasData() && EIndex > 0 && SIndex <= AIndex && AIndex <= EIndex; }
  virtual bool CanDraw(bool AFull) const;

  // ---- price-file loading
  // Loads the price file of Code and Style into Datas. ALin: then the drawn
  // lines. ACalc: calculation mode of screening and optimisation (quiet:
  // no cursor, dialog or deletion; a lock marker is honoured unless stale;
  // the screening period applies; daily loads may be shortened). True when
  // bars were loaded.
  bool CdsToMem(bool ALin, bool ACalc);
  // The pause between two open tries: a worker sleeps, the main thread runs
  // timers and paints but takes no user input. Tests replace it; an empty
  // function restores the default.
  static void SetOpenRetryWait(std::function<void(int ms)> wait);
  // That pause, for the other files of the chart (the drawn lines).
  static void RetryPause(int ms);

  // ---- period and range
  int GetComboIndex() const;
  int GetComboVal() const;
  void SetComboIndex(int Value);
  void SetComboVal(int Value);
  void SetCombo(bool AShow, int AComboIndex, int AComboVal, bool AReload);
  int GetCandleCnt() const;
  int GetStartIndex(int AEnd) const;
  int GetFunId() const;
  int GetFunVal() const;
  void SetFunId(int AValue);
  void SetFunMinutes(int AMinutes);
  int GetFunMinutes() const;
  void SetStyle(TChartStyle Value);
  void SetChartChild(TChartA* Value);
  bool DateToIndex(int& AIndex, bool ALast, TDateTime ADate) const;
  // The cursor mode of the style's options (0, 1, 2; 4 no cursor, fixed to
  // the newest bar).
  int GetValueHLine() const;
  void SetCursorBar(int AIndex);
  void SetCursorIdx(int AIndex);
  bool GetSessionNo(int AIndex, int& ANo) const;
  void ShowSession(int ANo);
  void GetExCd(int ANo, QString& ACode) const;
  void SetExCd(int ANo, const QString& ACode);
  void GetExCdName(int ANo, QString& AName) const;
  void ClearExCdNames();
  Currency GetRenkoSize() const;
  Currency GetPFBoxSize() const;
  Currency GetKagiTurn(Currency APrice) const;

  TDateTime WheelDate = 0;          // date kept by a wheel step until SetComboIndex
  Currency EdMin, EdMax;            // lowest and highest close of the displayed bars
  bool Loading = false;             // a load or construction is in progress
  std::array<QString, 6> ExCdName;  // [1..5]: names of the comparison codes
  std::array<QString, 6> ExCd;      // [1..5]: loaded comparison codes, "****" none
  int ExCdMode = -1;

  // ---- indicator modes and parameter sets
  int IniMode = 0;                                    // the set in use, 0..33
  std::array<TItemSetRec, ChartSetCount> ItemSets{};  // entries 0, 1, 29..33
  TCodeSimThs SimThs{};                               // 0..33 fitted, 34..38 own of 29..33, 39
  TCodeParams CodeParams{};                           // sets 29..33 (index set - 29)
  QString IniCode = QStringLiteral("****");
  TChartStyle IniStyle = chtNone;
  bool CodeIniChanged = false;
  TCodeIniImage CodeIniImage;  // the sets as the last read of the code's file left them

  void SetIniMode(int AMode);
  TChartParam& GetParam();
  const TChartParam& GetParam() const;
  void ReadParam(int AMode, TChartParam& AParam) const;
  void WriteParam(int AMode, const TChartParam& AParam);
  TItemSetRec& GetItemSets();
  const TItemSetRec& GetItemSets() const;
  void ReadItemSets(int AMode, TItemSetRec& ARec) const;
  void WriteItemSets(int AMode, const TItemSetRec& ARec);
  void GetChtIndexs(TChtItems& ASet) const;
  void SetChtIndexs(const TChtItems& ASet);
  void GetSimulations(TSimItems& ASet) const;
  void SetSimulations(const TSimItems& ASet);
  void GetSimMarks(TSimItems& ASet) const;
  void SetSimMarks(const TSimItems& ASet);
  int GetSimCount() const;
  TSimThRec& GetSimThs();
  const TSimThRec& GetSimThs() const;
  void ReadSimThs(int AMode, TSimThRec& ARec) const;
  void WriteSimThs(int AMode, const TSimThRec& ARec);
  bool GetFitting() const;
  void SetFitting(bool AValue);
  bool GetRevMk() const;
  void AddReqItems();
  void SubReqItems();
  void LoadCodeIni();
  bool SaveCodeIni();
  void SaveChanges(bool ANow);

  // ---- item and signal tests on the current set
  bool IsItem(TChtItem AItem, bool ANeedDk = false) const;
  bool IsAnyItem(std::initializer_list<TChtItem> AItems) const;
  bool IsSim(TSimItem ASim, bool AStrict = false) const;
  bool IsSimPair(TSimItem ASim) const;
  // The trade mark of the bar before the newest priced bar (LastIdx), the
  // last complete one of a live minute chart: 1 a buy signal of the chosen
  // set, -1 a sell signal, 9 a close-out (the wait-and-see exits while they
  // take part), tested in that order; 0 for none or no such bar.
  int LastBarMark() const;

  // ---- signal selection (ChartSimSelection.cpp; the rule-mode table, the
  // exclusive groups and the strict set are SimSelectionTables.h)
  // ASim is chosen and its flag is set on bar AIndex (False outside the bars).
  bool IsSimAt(TSimItem ASim, int AIndex) const;
  // The HL band's pair is the one chosen signal pair among 2..124.
  bool IsHlOnly() const;
  // Sets 2..33: True; sets 0 and 1: AItem is shown by the style's stored set.
  bool IsCandidateItem(TChtItem AItem) const;
  // Empties the shown items and chosen signals; kinds 2, 3, 4 then choose
  // one divergence base with its signal pair.
  void SetSearchKind(uint8_t AKind);
  // A sell signal 144..251 becomes its buy partner; others stay.
  static void ToBuySim(TSimItem& ASim);
  // The signal's rule-mode value in the current parameter set and its
  // highest value in AMax (0 without one). Without AAll only the averaged-
  // candle signals and the SVR signal answer.
  int GetSimParam(TSimItem ASim, int& AMax, bool AAll) const;
  void SetSimParam(TSimItem ASim, int AValue);
  // The candidate list (emptied by each search and data reset) and a copy.
  TScreList ScreList;
  void GetScreList(TScreList& AList) const { AList = ScreList; }
  // Off while a candidate search runs: parameter set 1 then takes no
  // majority vote.
  bool MajorityVote = true;
  // ---- the simulation search (src/signals/SimSearch.h): its state and
  // results, and what it reads of the style's stored sets
  TSimSearchState Search;
  // The interactive search of this shown chart (registered by src/signals,
  // ChartServices.h); the indicator panel and the chart window call it.
  void SearchSimulation();
  const TItemSetRec& StyleItemSets(int AMode) const { return GlobalItemSets(AMode); }
  const TSimThRec& StyleSimThs(int AMode) const { return GlobalSimThs(AMode); }
  const TChtItems& StyleReqItems() const { return RequiredItems(); }

  // ---- the signal computation (registered by src/signals, ChartServices.h)
  // Flags of every chosen signal over the computed bars; False when it
  // failed (logged; what was computed stays).
  bool SimCalc();
  // Written by it: the priced bars of the displayed range (LastIdx is the
  // last of them), the bars that open a minute session, and the mean of
  // close / (high - low) x 100 over the priced bars.
  int PricedCnt = 0;
  int NewSessCnt = 0;
  Currency AvRangeRate;
  // ---- also written by it: the chart-wide values of the per-bar rows
  // The highest and lowest band width of Bollinger A and B and sigma
  // percentage of regression channel A over the bars it passed, at their
  // start values until a run wrote them.
  Currency SnkAWMax = Currency(-2147483647), SnkAWMin = Currency(2147483647);
  Currency BoAWMax = Currency(-2147483647), BoAWMin = Currency(2147483647);
  Currency BoBWMax = Currency(-2147483647), BoBWMin = Currency(2147483647);
  // The Ichimoku three-condition text of the last priced bar.
  std::array<char, 5> SanyakuLast{'-', '-', '-', '-', '-'};
  // The current set's item sets as the computation may change them: the
  // stored record on a shown chart of the main thread; on any other chart
  // (calculation-only, a job's copy, another thread) a copy of its own,
  // taken on first use and read from then on, so one code's computation
  // never changes what other charts and workers read.
  TItemSetRec& ItemSetsForCalc();

  // ---- simulated trading on the signals (the last step of SimCalc;
  // ChartTradeSim.cpp, TradeSimTotals.h)
  // The totals of the last computation.
  TSimTotals SimTotals;
  // The signal of the last priced bar per parameter set, written only by
  // calculation-only charts: 'K' buy, 'U' sell, 'R' both, '-' none. Kept
  // across computations for the simulation search.
  std::array<QChar, ChartSetCount> LastSimMk = [] {
    std::array<QChar, ChartSetCount> marks;
    marks.fill(QLatin1Char('-'));
    return marks;
  }();
  // The exit width of exit signal ASim around APrice (0 for other signals).
  Currency GetKtWidth(TSimItem ASim, Currency APrice) const;
  // AValue less the cost of one trade (SpSlip).
  Currency SubSlip(Currency AValue) const;
  // Zeroes the totals and every session's figures (not its bar range);
  // the trading step calls it first.
  void ClearSimTotals();
  // The same, by the name the read-outs use: before a simulation run.
  void ClearSimStats() { ClearSimTotals(); }
  // The worst adverse excursions of longs and shorts, in price and in
  // percent of their entry price.
  Currency GetBuyMinExc() const { return SimTotals.MinAdv[ssLong]; }
  Currency GetSellMinExc() const { return SimTotals.MinAdv[ssShort]; }
  Currency GetBuyMinRate() const { return SimTotals.MinAdvPct[ssLong]; }
  Currency GetSellMinRate() const { return SimTotals.MinAdvPct[ssShort]; }

  // ---- item values and signal names (ChartItemValues.cpp)
  // The value of an item on bar AIndex (a valid bar); 0 for items without.
  Currency GetItemValue(TChtItem AItem, int AIndex, int AKind) const;
  // The values on bars AIndexA and AIndexC; True when the item's warm-up
  // span is positive and below AIndexA.
  bool GetItemValues(TChtItem AItem, int AIndexA, int AKind, Currency& AValC, Currency& AValA, int AIndexC) const;
  // The warm-up span of the SVR lines.
  int GetSvrSpan() const;
  // The display name of a signal (AMode 0 full, 1 text alone, 2 only the
  // variant of a numbered signal) and the item it belongs to.
  void GetSimItemName(TSimItem ASim, TChtItem& AItem, QString& AName, int AMode) const;

  // ---- legend texts (ChartLegendNames.cpp)
  // The bar unit word: "本" minute, "日", "週", "月"; else empty.
  void GetStyleUnit(QString& S) const;
  // The legend name of moving average AType (1..3) with the letter of
  // method AKind (0..5; others none).
  void GetAvName(int AType, int AKind, QString& S) const;
  // The fourth average's main line (AMain) or signal line name.
  void GetAv4LineName(bool AMain, bool AWithPeriod, QString& S) const;
  void GetAv4Legend(QString& S) const;
  // "(SMA)", "(EMA)", "(RMA)" for smoothing kinds 0..2; else empty.
  static void GetSmoothName(int AKind, QString& S);

  // ==== item catalogue look-ups, chart options, read-outs and appearance
  // (ChartItemCatalogue.cpp with its tables in ItemCatalogueTables,
  // ChartOptions.cpp, ChartReadOuts.cpp, ChartAppearance.cpp) ====
  // The series that draws a shown item; null when the item is not shown,
  // its series does not exist or it has none.
  TChartSeries* GetItemSeries(TChtItem AItem) const;
  // The price-pane read-out of a lower-pane item; chiNone when it has none
  // (ChartUItem.cpp).
  static TChtItem GetUItem(TChtItem AItem);
  // The level the item's pane is centred on; 0 when none.
  Currency GetItemCenter(TChtItem AItem);
  // The item's display name; empty for items without one.
  void GetItemName(TChtItem AItem, QString& AName) const;
  // The volume pane's centre of the normalisation (the widths' extremes the
  // centres also read are the signal computation's, declared above).
  Currency DekiCenter;
  // Bars of the newest zigzag peak and trough (the trend points), -1 none.
  int TrendLastPeak = -1, TrendLastTrough = -1;
  // The turning points of the last run: the zigzag of the displayed range
  // and the break-out list, the last extreme's close and the close that
  // would begin the next zigzag leg.
  TTrendDatas TrendDatas, TrExDatas;
  Currency TrendLastEd, TrendTurnLevel;

  // ---- per-style options: the record of the chart's Style, shared by
  // every chart of that bar kind. Setters run on the main thread only.
  TStyleIni& StyleIni();
  const TStyleIni& StyleIni() const;
  int GetMarginV() const;
  void SetMarginV(int AValue);
  int GetCandleWdth() const;
  int GetRMargin() const;
  int GetIchiMargin() const;
  int GetLogar() const;
  // 1 switches the price axis to log scale (a negative minimum first takes
  // the axis range to 0..0); the other axes follow.
  void SetLogar(int AValue);
  int GetLogarX() const;
  void SetLogarX(int AValue);
  bool GetMinimum0() const;
  bool GetRightLine() const;
  int GetDnHeight() const;
  // The diary settings refuse values outside their range with a message:
  // the row count changes nothing, the page lines fall back to 10 and the
  // page position to 3.
  void SetTxtCount(int AValue);
  int GetTxtGyoCnt() const;
  void SetTxtGyoCnt(int AValue);
  int GetTxtPos() const;
  void SetTxtPos(int AValue);
  int GetDspLegend() const;
  void SetDspLegend(int AValue);
  void SetDspAnalyze(int AMode);
  bool GetDspEd() const;
  void SetDspEd(bool AValue);
  bool GetDspExCdEd() const;
  void SetDspExCdEd(bool AValue);
  void SetValueHLine(int AMode);
  int GetValueTips() const;
  void SetValueTips(int AValue);
  int GetValueBar() const;
  void SetValueBar(int AValue);
  int GetValueDsp() const;
  void SetValueDsp(int AValue);
  int GetValueHg() const;
  void SetValueHg(int AValue);
  bool GetFiboDL() const;
  void SetFiboDL(bool AValue);
  int GetBkLineNo() const;
  int GetBkColorNo() const;
  int GetCandleNo() const;
  TColor GetClSafty() const;
  TColor GetClKaiB() const;
  TColor GetClKaiL() const;
  TColor GetClUriB() const;
  TColor GetClUriL() const;
  // The canvas brush and pen of the buy (ABuy) or sell zone.
  void SetKaiUriColor(bool ABuy);
  // High of bar HiIdx, low of bar LoIdx; 0 outside the displayed range.
  Currency GetRangeLow() const;
  int GetTextW();
  int GetTextH2();
  int GetMoonSize() const;
  bool IsSQbiShown() const;
  // The analysis panel's place, one for the whole program.
  static void GetAnalyzePos(QPoint& P);
  void MoveAnalyze(const QPoint& P);
  void GetPriceFmt(int AKind, QString& AFmt) const;
  // AValue in the code's price format; 0 gives "0" with AZero, else "".
  void PriceToStr(int AKind, bool AZero, Currency AValue, QString& S) const;
  void ClearCntTbl();
  void ClearTrendTbl();

  // ---- read-outs of the displayed bars (screening columns and the
  // real-time timer); neutral values (0, -1, "") when their bars are missing
  Currency GetKPos() const;
  QString GetHLCnt() const;
  QString GetVsHL() const;
  int GetUpCnt() const;
  int GetDnCnt() const;
  int GetShapeNo() const;
  Currency GetKnUp() const;
  Currency GetKMov() const;
  // The signal computation's mean one-bar movement over the displayed bars.
  Currency GetCaMv() const { return AvRangeRate; }
  Currency GetShft0() const { return ShiftYosoH; }
  Currency GetShft1() const { return ShiftYosoP; }
  Currency GetCorr() const;
  Currency GetBeta() const;
  int GetAvZFg(int AIndex, bool AFlag) const;
  // Position of the close of bar AIndex among the nine Gann angle lines of
  // the automatic Gann drawing: 1..10 rising, 255..246 falling, 0 none.
  int GetGannPos(int AIndex);
  // The nine angle prices at the cursor bar with the drawing's start and
  // end prices; False when no Gann drawing can be made. The drawn lines and
  // the painting supply it; until then there is none.
  virtual bool GannLevels(std::array<Currency, 9>& ALevels, Currency& AStart, Currency& AEnd);
  // 1 buy, -1 sell, 9 an exit or wait-and-see on the bar before the newest;
  // a non-zero result is kept in CurSignal.
  int GetCurSignal();
  // The season zones the signal simulation lists (first and last bar,
  // season 0..3 spring to winter; Kind in KindSeasons), and the season of
  // a bar by them: 0..3 with its name and band colour, 4 "…" outside.
  struct TSeasonZone {
    int First = 0, Last = 0;
    int Season = 0;
    int Kind = 0;
  };
  std::vector<TSeasonZone> Seasons, KindSeasons;
  int GetSeasonAt(int AIndex, QString& AName, TColor& AColor) const;
  void GetZoneSeason(int AIndex, uint8_t AKind, QString& AName) const;

  // ---- appearance (colour scheme, grid, candles) and companion windows
  TColor BkColor = clWhite;     // back colour of the scheme
  TColor TxtColor = clWhite;    // the diary strip
  TColor PanelColor = clWhite;  // the control around the chart area
  void SetBkColor(int ANo);
  void SetBkLine(int ANo);
  void SetCandleNo(int ANo);
  void ResetColors();
  // The style's colours applied when they changed since this chart last
  // applied them (every display).
  void SyncColors();
  void ApplyOptions();
  std::function<void(TChartA&)> OnOptionChange, OnBtnIndex, OnCanHide;
  void DoOptionChange();
  void ShowIndexA();
  void ToggleIndexAF();
  void PageShown();
  void CloseSubForms();
  // The first bar after (AForward) or before the cursor bar whose diary
  // text holds AText (trimmed) becomes the cursor; a miss beeps.
  bool FindTxt(const QString& AText, bool AForward);

  // ---- the log and the stock master
  // One error line with the code, the bar kind, the place and the message;
  // never raises.
  void ErrLog(const QString& AMsg, const QString& AWhere) const;
  // The name of the code from the stock master (main thread; empty on a
  // worker).
  void GetCodeName(QString& S) const;

  // ---- the display pipeline (ChartPipeline.cpp, ChartDisplayRange.cpp,
  // ChartPhases.cpp)
  // Loads ACode (price file, per-code settings, own trades, own-simulation
  // file) and shows it. AReset: settings and files are taken again also
  // for the code already shown. ACalcOnly: computes without showing.
  void ShowKabuka(const QString& ACode, bool AReset, bool ACalcOnly);
  // The run over a bar range; -1 derives the bar. AReSpan derives the span
  // again from the bar count.
  virtual void ShowKabuka(int ASIndex, int AEIndex, bool AReSpan);
  void RefreshChart(bool AReload, bool AFlag);
  // The signal computation and the steps after it of the last run once more
  // on the indicator values in place, for a changed choice of signals whose
  // IndicatorInputSims are those of the last run (so its indicators would
  // come out the same); errors are logged as the run's.
  void RerunSignals();
  // ShowKabuka(-1, -1, false) for a caller that knows that since the
  // chart's last run only signal computations ran on it (SimCalc,
  // RerunSignals, or what puts back their results) and that nothing else
  // changed but the current set and its item sets. Where the steps before the
  // signal computation would read what they read in that run (a
  // calculation-only chart, the same parameters, thresholds, comparison
  // codes, items, signals they test, bar range and run arguments, whichever
  // set holds them: TPreSignalInputs), they would write what they wrote
  // then, which is still in place: the run then runs only the signal
  // computation and the steps after it, as RerunSignals does. True when it
  // did.
  bool ShowWholeAfterSignals();
  // The chosen signals that the steps of a run before the signal
  // computation read.
  TSimItems IndicatorInputSims() const;
  // What a calculation-only run leaves on the chart, kept and put back in
  // place of the same run once more (ChartRunState.h).
  void SaveRunState(TChartRunState& AState) const;
  void RestoreRunState(TChartRunState& AState);
  // While on, a calculation-only run keeps what its steps before the signal
  // computation left (the first such run since the code was loaded), and a
  // later run whose steps would read what that one's read puts it back in
  // their place and runs its signal steps alone, whatever ran on the chart
  // in between.
  void KeepPreSignalRuns(bool AOn) { KeepingRuns_ = AOn; }
  // The last run ran its signal steps alone.
  bool RanSignalsAlone() const { return SignalsOnlyRun_; }
  void ReShow();
  void ShowAfterGetKB(const QString& AText);
  bool ShowRealTime();
  void ClearChart();
  void ClearSeries();
  // Sets in AModes (every set when empty) back to their defaults: item
  // sets, threshold records, parameters of the per-code sets. Only what
  // the chart itself holds; the process-wide tables stay as they are.
  void ResetIniModes(std::initializer_list<int> AModes, bool AItems, bool AThs, bool AParams);
  void ResetData();
  // Appends up to ACount empty bars after the last one (never more than 101
  // beyond FCdsHigh; beyond that a beep).
  void AddFutureBars(int ACount);
  // The next bar time after T that lies in a session of the code's market;
  // for half-day bars the start of the next half-day session.
  TDateTime NextFutureTime(TDateTime T) const;
  // The date moved by ACount periods of the chart's bar kind.
  TDateTime StepDate(int ACount, TDateTime ADate) const;
  int GetCalcStart() const;
  int GetRightMargin() const;
  bool IsCalcSess(bool AStarted) const;
  // FunGap of the current set as a run reads it: 2 while a run with
  // bCalcSess lasts, else the stored value. The override is never written
  // into the set, which other charts may share.
  int GetFunGap() const;
  // The view's timer after the next paint: the run's window lock goes.
  void ReleaseWndLock();
  // The phases of a run in their order (ChartPhases.h).
  static std::span<const TChartPhase> PhaseTable();

  TDateTime SDate = 0, EDate = 0;             // dates of bars SIndex and EIndex
  TDateTime KeepEDate = 0;                    // date of bar EIndex when it is before FCdsHigh, else 0
  QString OpenCode = QStringLiteral("****");  // code and style of the open own-simulation file
  TChartStyle OpenStyle = chtNone;
  uint8_t SijoKbn = 0;  // market class of the code
  QString UpdTime;      // time of the last real-time or download refresh
  int FunMinutes = 0;   // minutes per bar, taken at the start of each run
  bool WndLocked = false;
  TMarkItems MarkItems;
  TShiftSims ShiftSims;
  TDateTime CalcSessDt = 0;  // session anchor of per-session computation
  int CalcSessIdx = 0;
  TDateTime FileFirstDt = 0;  // date of the price file's first record (last load)
  // The code's own-simulation file ("<price file>0"), open while shown.
  TClientDataSet CdsMySim;
  virtual bool CloseCdsMySim();

  // ---- own trades and the issued-share count, asked of the chart's owner
  TTrades Trades;
  Currency Hako;     // issued shares in thousands
  QString HakoCode;  // the code whose share count was asked last
  std::function<void(TChartA& chart, const QString& code)> OnGetTrade;
  std::function<void(TChartA& chart, const QString& code, Currency& hako)> OnGetHako;
  void GetTrade();
  void GetHako();
  // Merges one trade into Trades on its bar's date (a week's or month's
  // trades fall together on the weekly or monthly bar).
  virtual void AddTrade(const TTrade& ATrade);
  // Copies Trades onto their bars; a failure empties Trades and reports.
  virtual void AfterAddTrade();

  // ---- indicator calculation context, helpers and range statistics
  // (ChartIndicators.cpp; the computations live in src/indicators). The
  // context is refreshed at the start of every run (PrepareIndicatorRun:
  // the pass state reset too) and after the range statistics; the phases
  // call the families with it. IndicatorContext() refreshes what the
  // helpers read first, so a helper is right outside a run too.
  TIndicatorContext& IndicatorContext();
  Currency AveValue(int AIndex, int AAveDsp, int AShift);
  Currency AveSimple(int N, int AIndex, int AAveDsp, int AShift);
  int GetPriceDsp(int ASwitch) const;
  Currency GetWeightPrice(int AIndex);
  bool GetBarPrices(int AIndex, Currency& O, Currency& H, Currency& L, Currency& E, int& AShape);
  Currency CalcPivot(Currency H, Currency L, Currency E, Currency& HBOP, Currency& R2, Currency& R1, Currency& S1,
                     Currency& S2, Currency& LBOP) const;
  bool GetPrevDiffs(int AIndex, Currency& O, Currency& H, Currency& L, Currency& E);
  bool GetOpenDiffs(int AIndex, Currency& O, Currency& H, Currency& L, Currency& E);
  void TrackRange(Currency& ALow, Currency& AHigh, Currency AValue, bool AOn) const;
  void TrackRange10(Currency& ALow, Currency& AHigh, Currency AValue, bool AOn) const;
  void TrackIntRange(int& ALow, int& AHigh, Currency AValue, bool AOn) const;
  int GetZoneCode(int ALowTh, int AHighTh, Currency AEd, Currency ADk);
  Currency RootScale(Currency AValue) const;
  Currency CompressValue(int ABase, bool AOn, Currency AValue);
  Currency GetBuyProfit();
  Currency GetSellProfit();
  // The simulated results per session (parent bar), filled after the
  // signal simulation when parent bars exist (entry 0 unused).
  std::vector<TKjRieki> KjRiekis;
  // Statistics of the displayed bars (step 1120; LastIdx and EdMin/EdMax
  // above, CntTbl the gap tables).
  // PricedCnt: with the signal computation's figures (both count the same bars).
  int HiIdx = -1, LoIdx = -1;
  Currency AveBody, AveDaikin, DspAveDk;  // DkScale: with the geometry

  // ---- series fill, pane ranges, price, volume and gap series
  // (ChartSeriesFill.cpp, SeriesFillTable.cpp, ChartPaneRanges.cpp,
  // ChartExCd.cpp). The fill pass adds one point per displayed bar to each
  // existing series of TChartSeriesFields and to the base series.
  struct TMadoRec {  // one price gap; bars relative to SIndex
    int StartIdx = -1;
    int EndIdx = -1;  // where it was filled, or the last priced bar while open
    Currency LowPrice, HighPrice;
    bool IsUp = false;
    bool Filled = false;
  };
  static constexpr int MadoMax = 100;
  std::array<TMadoRec, MadoMax> MadoRecs{};
  int MadoCount = -1;  // last used gap record, -1 none
  Currency ArmsPos;    // x of the last bar with the volume-width bar kind
  Currency MacdHistScale = Currency(1), MacBHistScale = Currency(1);
  Currency MaxMargin;  // largest margin balance of the last pass
  void FillSeries();
  // The x of bar ABar on the time axis: the bar itself, or with the
  // volume-width bar kind the x of its price point (-1 when it has none).
  // True when the x is 0 or more.
  bool GetBarX(int ABar, double& X) const;
  void SetPaneRanges();
  // High := max(High, largest y), Low := min(Low, smallest y) of ASeries.
  void TrackSeriesRange(const TChartSeries* ASeries, Currency& AHigh, Currency& ALow) const;
  int GetAvZLevel(int AState) const;
  bool GetPivotZones(Currency& O, Currency& H, Currency& C, Currency& L, Currency LBOP, Currency S2, Currency S1,
                     Currency R1, Currency R2, Currency HBOP, Currency P) const;
  // Word AKind (0 ExEd .. 4 ExRatio2; -1 the ExCdD setting) of comparison
  // ANo (1..5) at bar AIndex; ABar -1: the first comparison axis' value at
  // the mouse; else 0.
  Currency GetExCdValue(int AIndex, int ANo, int AKind) const;
  bool SetExCdValues(int AIndex, bool AFlag);
  void ScaleExCdAxes();

  // ---- geometry and hit tests (ChartPixels.cpp, ChartSideCharts.cpp,
  // ChartStateTests.cpp). Pixel answers are those of the chart base's last
  // layout, so they hold on a hidden chart and in tests without a widget.
  // The series and axes these read are created by the chart's construction
  // and the series building; null while they do not exist.
  TArrowSeries* FArrowKabuka = nullptr;          // the price series: point i shows bar SIndex + i
  TBarSeries* FBarSrDeki = nullptr;              // volume
  std::array<TPointSeries*, 3> FPointSrPF{};     // [1] falling, [2] rising point-and-figure boxes
  TLineSeries* FLineSrKagi = nullptr;            // kagi
  TArrowSeries* FArrowRenko = nullptr;           // renko
  TArrowSeries* FArrowSinAs = nullptr;           // new-price bars
  TArrowSeries* FArrowPtCan = nullptr;           // parent-chart bars
  TArrowSeries* FArrowSedai = nullptr;           // generation bars
  std::array<TFastLineSeries*, 6> FLineSrOld{};  // [1..5]: old-price overlays
  TChartAxis* FAxisPFC = nullptr;                // point-and-figure sub-pane
  TChartAxis* FAxisPtPv = nullptr;               // parent-bar pivot pane
  // The pane model, rebuilt by every full resize: the time-series panes top
  // to bottom (0 the price pane), the sub-panes under the candles, and the
  // horizontal areas (0 the time series, then the charts at its left).
  std::vector<TChartAxis*> PaneAxes{LeftAxis()};
  std::vector<TChartAxis*> MainSubAxes;
  std::vector<TChartAxis*> SideAxes{BottomAxis()};
  int LegendX = 0;  // left edge of the legend texts
  // Records of the charts left of the time series, and the cursor index of
  // each (the shown parent bar for the parent chart).
  TPfDatas PfDatas, Kagis, Renkos;
  // ---- regression channel windows of the signal computation: the first
  // and last bar of each window of the channels A, B and T (newest first,
  // at most 3,600 each); kept between computations so none allocates again.
  struct TChannelWindow {
    int First = 0, Last = 0;
  };
  std::array<std::vector<TChannelWindow>, 3> ChannelWins;
  // What the signal computation's passes independent of the chosen signals
  // found last on the bars of a calculation-only chart (SignalPassKept.h).
  TSignalPassKept SignalPassKept;
  // The run counts a candidate's evaluation (the signal computation that
  // reads the totals alone) left on the bars From..To of a calculation-only
  // chart: 0 there but for the pairs it traded (bit k: pair k), so that the
  // next such evaluation clears only those. Forgotten with the passes: a
  // load, a reset or a kept run put back writes the bars otherwise.
  struct TRunsLeft {
    bool Valid = false;
    const TData* Bars = nullptr;
    size_t Count = 0;
    int From = 0, To = -1;
    std::array<uint64_t, 2> Pairs{};
  };
  TRunsLeft RunsLeft;
  void ForgetSignalPasses() {
    SignalPassKept.Forget();
    RunsLeft.Valid = false;
  }
  // ---- zones, seasons and divergences of the signal computation
  // (src/signals/SignalDivergences.h). A zone joins two bars of an
  // indicator: Code 'K' bullish, 'U' bearish, '-' none (Strength 0).
  // Dvr1Zones: divergences at consecutive trend points; Dvr2Zones: second
  // tops and bottoms. The item seasons go to KindSeasons (Kind = the item),
  // the merged ones to Seasons (Kind = chiNone, Season 4 where the items
  // disagree). The display empties the lists before each computation.
  struct TZoneRec {
    TChtItem Item = chiNone;
    int First = 0, Second = 0;
    Currency Value1, Value2;
    char Code = '-';
    Currency Strength;
  };
  std::vector<TZoneRec> Dvr1Zones, Dvr2Zones;
  // The items the season step went through, in its order.
  std::vector<TChtItem> Dvr3Items;
  // The excursions of one item above or below its centre level (the bar
  // and value of each extreme), rebuilt by the season step for every item.
  struct TExcursion {
    int Bar = 0;
    Currency Value;
    bool Above = false;
  };
  std::vector<TExcursion> DvrExcursions;
  // Items 111..214 over the displayed priced bars: largest, smallest and
  // their middle (recomputed by each computation that runs the zones).
  static constexpr int ZoneItemFirst = 111, ZoneItemLast = 214;
  struct TItemRange {
    Currency Max, Min, Mid;
  };
  std::array<TItemRange, ZoneItemLast - ZoneItemFirst + 1> ItemRanges{};
  // Per parameter set: the latest first- and second-list codes ('K', 'U'
  // or '-'), the latest item season ('0'..'4') and the season at the last
  // priced bar ('0'..'4', '*' when two computations disagreed). They
  // persist between computations; the simulation search resets them.
  static constexpr std::array<char, ChartSetCount> NoDvrCodes() {
    std::array<char, ChartSetCount> codes{};
    codes.fill('-');
    return codes;
  }
  std::array<char, ChartSetCount> DvrCode1 = NoDvrCodes(), DvrCode2 = NoDvrCodes();
  std::array<char, ChartSetCount> DvrSeason = NoDvrCodes(), DvrSeasonLast = NoDvrCodes();
  void ResetDvrCodes();
  // Set while the optimiser runs on this chart: the zones are then left
  // out unless a divergence signal is chosen.
  bool OptRun = false;
  // The item is shown and has one comparable value per bar.
  bool IsItemValued(TChtItem AItem) const;
  // Bars per year of the chart's style (see BarsPerYear) and AValue
  // scaled to a year from ABars bars (0 for no bars).
  Currency GetBarsPerYear() const;
  Currency AnnualizeValue(int ABars, Currency AValue) const;
  TSinNeDatas SinNes;
  TPtCans PtCans, Sedais;
  int PtCanHiIdx = -1, PtCanLoIdx = -1;  // parent bars with the highest high, the lowest low
  // Parent and generation bars: extremes, the parent price-band volume and
  // the pivot pane's range (rebuilt by every run).
  Currency PtCanHi, PtCanLo = Currency(TrackLowStart);
  TPtKDkTable PtKDkTbl{};
  Currency PtKDkMax;
  Currency PtPvHi, PtPvLo = Currency(TrackLowStart);
  int SedaiHiIdx = -1, SedaiLoIdx = -1;
  Currency SedaiHi, SedaiLo = Currency(TrackLowStart);
  int PfCursor = -1, KagiCursor = -1, RenkoCursor = -1, SinNeCursor = -1, PtCanCursor = -1, SedaiCursor = -1;
  // Copies of the user's straight lines that carry a break watch.
  TTrLines WatchLines;
  double DkScale = 1.0;  // stored volume times this gives the shown unit
  // The bars of this chart that match the cursor bar of a linked chart.
  int LinkIdxS = -1, LinkIdxE = -1;

  // Dates: ACount bars further over the loaded bars, calendar periods of
  // the style beyond their ends (a walk before bar 0 beeps and stops).
  TDateTime ShiftDate(int ACount, TDateTime ADate) const;
  // Pixels as percent (four decimals) of the chart height, the control
  // width, the chart width.
  Currency PixToPctH(int APixels) const;
  Currency PixToPctW(int APixels) const;
  Currency PixToPctCW(int APixels) const;
  int GetXPos(int APoint) const;
  int GetYPos(double AValue) const;
  // Candle width of ASeries (null: the price series), half a candle width
  // (AWidth 0: the candle width), the even width of a signal mark.
  int GetCandleWidth(const TChartSeries* ASeries = nullptr) const;
  int GetCandleHalf(int AWidth, bool ARoundUp) const;
  int GetMarkWidth(int APoint) const;
  // The pixel columns ALeft..ARight - 1 of the bar of point APoint.
  void GetBarXRange(int APoint, int& ALeft, int& ARight) const;
  bool IsWide() const { return Width() > 549; }
  int GetLegendX(bool AWide) const;
  // Strictly inside the chart rectangle, below the child chart's strip.
  bool InChartRect(int X, int Y) const;
  // The price pane down to its sub-panes: R.left() + R.width() is the end
  // pixel of the bottom axis, R.top() + R.height() the pane's bottom pixel.
  void GetMainRect(QRect& R) const;
  int GetMainWidth() const;
  int GetMainHeight() const;
  // End pixel of pane APane (of the last sub-pane under the candles for 0).
  int GetPaneBottom(int APane) const;
  bool InDataRange(int AIndex, bool APriced = false) const;
  bool IsSeriesIdx(int APoint) const;
  // Value of watch line ALine at bar AIndex, the line extended through its
  // two ends.
  Currency GetTrLineValue(int ALine, int AIndex) const;
  // Under the mouse (the view's pointer; none on a hidden chart).
  TChartAxis* GetAxisAtCursor() const;
  TChartSeries* GetSeriesAtCursor() const;
  bool IsSeriesAtCursor(const TChartSeries* ASeries) const;
  // The point of ASeries at column X (0: the mouse column); a bar index for
  // the price series.
  bool GetSeriesIdxAtX(const TChartSeries* ASeries, int& APoint, int X) const;
  int GetPFColCount() const;

  // Shown tests of the charts left of the time series.
  bool IsPFShown(bool ASeries) const;
  bool IsPFCShown(bool AAxis) const;
  bool IsPFIdx(int I) const;
  bool IsKagiShown(bool ASeries) const;
  bool IsKagiCShown() const;
  bool IsKagiIdx(int I) const;
  bool IsRenkoShown(bool ASeries) const;
  bool IsRenkoIdx(int I) const;
  bool IsSinNeShown(bool ASeries) const;
  bool IsSinNeIdx(int I) const;
  bool IsPtCanShown(bool ASeries) const;
  // I 0 never counts; the shown parent bar is derived again first when it
  // lies outside the records.
  bool IsPtCanIdx(int I);
  void SetPtCanLast();
  bool IsPtPvShown() const;
  bool IsPtKDkOn() const;
  bool IsKaDkOn() const;
  bool IsSedaiShown(bool ASeries) const;
  bool IsSedaiIdx(int I) const;
  int GetPtCanX();
  // The axis points of the parent and generation bars (the bars are
  // painted from the records): run by the series step of a shown chart.
  void AddPtCanPoints();
  bool GetPtCanXRange(int I, int& ALeft, int& ARight);

  // ---- side-chart points, price-band volume and the logarithmic time
  // axis (ChartBoxCharts.cpp, ChartPriceBands.cpp, ChartLogTimeAxis.cpp)
  // The axis points of the new-price, renko, kagi and point-and-figure
  // charts: run by the series step of a shown chart.
  void AddBoxChartPoints();
  // The band totals of one display: set up before the series fill, which
  // adds every bar of its pass (AddPriceBand); drawn by the band step.
  TPriceBands PriceBands;
  void StartPriceBands();
  void AddPriceBand(int I);
  // The two totals of the user's own simulation entries over the parent
  // bars: reset by the parent step, filled by the own-simulation entries.
  std::array<Currency, 2> MySimTotals{};
  // Empties the records and extremes of the side charts and the band
  // totals (a new code or an emptied chart starts without them).
  void ClearSideChartData();

  // Style, market and signal tests.
  bool IsDvrSim() const;
  bool IsPatternOn() const;
  bool IsFunStyle() const { return Style == chtFun; }
  bool IsHalfDay() const;
  bool IsFunGap() const;
  bool IsKjRieki() const;
  bool IsYsmOn() const;
  bool IsYenCode() const;
  bool IsUsdCode() const;
  bool IsTrLinUsed() const;
  bool IsDR1On(bool ABuy) const;
  // The run of rising (> 0) or falling (< 0) closes ending at bar AEnd, at
  // most ACount bars; AHigh and ALow the extremes of the winning run.
  int GetRunCount(int AEnd, int ACount, Currency& AHigh, Currency& ALow) const;
  TChtItem GetRightItem() const;

  // ---- pens, colours and state tests (ChartCanvasPens.cpp,
  // ChartStateTests.cpp, ChartParamValues.cpp)
  // The canvas pen from line pen AId (0..441); another id is reported.
  void SetLinePen(int AId);
  // Pen and font colour from the 16-colour table; AWidth > 0 a solid pen of
  // that width, < 0 width 1 in style |AWidth|, 0 nothing (False).
  bool SetLColors(int AColor, int AWidth);
  // AFill > 0 fills with that colour, otherwise the quad stays unfilled.
  static void FillQuad(TChartCanvas& ACanvas, TColor APen, int ALeft, int ATop, int ARight, int ABottom, int AFill);
  // AFill < 0 leaves the triangle unfilled (0 fills black).
  static void FillTriangle(TChartCanvas& ACanvas, TColor APen, const QPoint& A, const QPoint& B, const QPoint& C,
                           int AFill);
  void DrawPolyLine(std::span<const QPoint> APoints);
  bool IsDarkBack() const { return BackColor == 0; }
  TColor ColorByBack(TColor ALight, TColor ADark) const { return IsDarkBack() ? ADark : ALight; }
  TColor DarkenByBack(TColor AColor, int N) const;
  TColor GetIndexCapC() const;

  bool IsTrMkShown() const;
  bool IsTrAvShown() const;
  bool IsTradeShown() const;
  bool IsMySimShown(bool ACheck) const;
  // ALineId: the line id of comparison ANo (96..100), $FFFFFF when not shown.
  bool IsExCdShown(int ANo, int& ALineId) const;
  bool IsExCdKShown(int ANo, int& ALineId) const;
  TChtItem GetExCdKItem() const;
  bool IsOldShown(int ANo, bool ADrawn) const;
  bool IsAvEDsp() const;
  bool IsDkGaugeCapped() const;

  int GetHamaMax(bool AFirstOnly) const;
  int GetMaxPeriod() const;
  Currency GetIchiKairi(int AKind, int AIndex) const;
  void GetVolUnit(bool ABracket, bool AMoney, QString& S) const;
  static void FmtRightLabel(const QString& ALabel, const QString& APrice, QString& S);
  // The bars of this chart that match the cursor bar of AOther.
  void SetLinkRange(const TChartA* AOther);
  // The progress gauge of a shown chart; a hidden chart has none. Filled
  // when the work is done, hidden when its result is shown.
  void StartGauge(int AMax, bool AShow);
  void StepGauge();
  void FillGauge();
  void HideGauge();

  // ---- old-price overlays, comparison codes and Wilder's turning points
  // (ChartOldPrices.cpp; the computations in src/indicators/pricelines/OldPrices and
  // Ichimoku). Recomputed by every run before the per-bar pass.
  TShiftRecs ShiftRecs{};         // the three pattern matches of the shift display
  Currency ShiftYosoH;            // forecast change in percent at the horizon
  Currency ShiftYosoP;            // forecast change in percent over the forecast period
  Currency OldMax;                // highest shown old price (0 none)
  Currency OldMin = Currency(2147483647);  // lowest shown old price
  int ChartShift = 0;             // the chart's bar offset (negative: moved back)
  // The last priced bar moved by ChartShift, within 0..LastIdx.
  int GetShiftLast() const;
  // The turning points of Wilder's trend found by the last run.
  const TWilders& GetWilders();
  // The prices of the comparison codes into the bars; true when a code was
  // read (ChartCompare.cpp).
  virtual bool CdsExtToMem();

  // ---- bands, pivots, volume, Aroon/ATR and volume-delta extremes of the
  // last run, read by the normalisation, the pane ranges and the price bands
  // (ChartBandsVolume.cpp; the computations in src/indicators)
  const TBandsState& GetBandRanges();
  const TPivotsState& GetPivotRanges();
  const TVolumeState& GetVolumeRanges();
  const TAroonAtrState& GetAtrRanges();
  const TVolumeDeltaState& GetVolumeDeltaRanges();

  // ---- the drawn-line and own-simulation files (ChartLinFiles.cpp) and
  // the currency conversion (ChartCompare.cpp)
  virtual void CdsLinToMem();
  virtual bool MemToCdsLin(bool AForce);
  virtual bool SaveCdsMySim();
  // Mode 1: opens the conversion series, answering its record count (-1
  // when no conversion is active) and its first day in CnvFirstDt; mode 0:
  // applies it to the loaded bars (yen to dollars or dollars to yen). Never
  // on minute charts, calculation loads or without the converted chart.
  virtual int CdsCnvToMem(int AMode, bool ACalc = false);
  TDateTime CnvFirstDt = 0;

  // ==== construction, pane model and layout ====
  // (ChartConstruct.cpp, ChartPaneLayout.cpp, ChartPaneHits.cpp,
  // ChartWeekMarks.cpp, ChartMySimEntry.cpp; docs/architecture.md "Pane
  // model")

  // The datasets the chart owns besides CdsMySim: its price file, the drawn
  // lines, the dollar-yen series and one comparison file at a time.
  TClientDataSet Cds, cdsLin, CdsCnv, CdsExt;

  // The base series and the volume axis, made by Loaded: the price series
  // that every price-pane series copies its vertical axis from, the volume
  // pane, its bars and a reference line.
  // (FArrowKabuka and FBarSrDeki are declared with the geometry.)
  TChartAxis* FAxisDeki = nullptr;
  TFastLineSeries* FLineSrBase = nullptr;
  // The base series and the chart's appearance. ADesigning: appearance only.
  void Loaded(bool ADesigning = false);

  // The paint events of the chart base are the chart's own; what they held
  // before is kept here and called by the chart's handlers.
  std::function<void(TChart*)> SavedBeforeDrawAxes, SavedBeforeDrawSeries, SavedAfterDraw;
  std::function<void(TChartAxis*, TChartSeries*, int, QString&)> SavedGetAxisLabel;
  // The chart's handlers: the saved handler, then the painting's own step.
  void FBeforeDrawAxes(TChart* Sender);
  void FBeforeDrawSeries(TChart* Sender);
  void FAfterDraw(TChart* Sender);
  void FGetAxisLabel(TChartAxis* Sender, TChartSeries* ASeries, int AValueIndex, QString& ALabelText);
  // The painting of each event; the painting layer fills them.
  virtual void PaintBeforeAxes() {}
  virtual void PaintBeforeSeries() {}
  virtual void PaintAfterDraw() {}
  virtual void AxisLabel(TChartAxis* Sender, TChartSeries* ASeries, int AValueIndex, QString& ALabelText) {}

  // ---- the painting (src/chartpaint). A shown chart or a snapshot has one
  // attached; then the four handlers above hand their events to it. A
  // calculation-only chart refuses one. Not owned: the painting detaches
  // itself when it goes.
  void SetPainting(TChartPaintLink* APainting) { Painting_ = CalcOnly ? nullptr : APainting; }
  TChartPaintLink* Painting() const { return Painting_; }
  // Item AItem (not chiNone) flashes where it is drawn next, ten times 200
  // ms apart; nothing on a chart without a painting.
  void BlinkItem(TChtItem AItem);

  // State the constructor starts and the comparison, drawing, replay and
  // mouse handling keep.
  TColor GridColor = clSilver;  // grid lines of every pane
  int ExCdIdx = -1;
  bool ExCdFlag = false;
  std::array<Currency, 6> ExCdEd{}, ExCdRatio{}, ExCdHi{}, ExCdLo{};  // [1..5]
  Currency ExCdBaseEd;
  bool Animating = false, AnimeRunning = false, PanPending = false;
  int PanShift = 0;
  int AppliedBkLineCol = -1, AppliedBkColorA = -1, AppliedBkColorB = -1, AppliedBkColorC = -1,
      AppliedBkColorNo = -1, AppliedBkLineNo = -1;
  bool NewLineDrag = false, CtrlLineDrag = false, ShiftLineDrag = false;
  TDateTime CnvFileDt = 0;
  int CurSignal = 0;
  bool WheelShift = false, WheelCtrl = false;
  QString LinCode = QStringLiteral("****");
  TDateTime LinFileDt = 0, LinNoticeDt = 0;
  std::array<bool, 3> PaneCandle{};  // lower panes drawn as candles by the shift buttons
  int MouseX = 0, MouseY = 0;        // the last mouse position the mouse handling kept

  // ---- the pane model. Vertical panes: PaneAxes[0] is the price axis
  // (the left axis), each further element the custom axis of one lower
  // pane, top to bottom; MainSubAxes the sub-panes under the candles inside
  // the price pane. Across the width: SideAxes[0] is the bottom axis (the
  // time-series area), the further elements the horizontal axes of the
  // non-time-series charts at its left, the highest index leftmost. Every
  // full Resize rebuilds the three lists; the mouse moves pane ends in
  // place between resizes. Positions are percent of the chart rectangle.
  // (PaneAxes, MainSubAxes and SideAxes are declared with the geometry.)
  int FixedPane = -1;  // index of the FAxisHg pane in PaneAxes, -1 none
  int PaneSplitIdx = -1;
  TChartAxis* SideSplitL = nullptr;
  TChartAxis* SideSplitR = nullptr;
  // The custom axes of panes and side charts, kept by the item that names
  // them: FAxis(chiMACD) is the MACD pane's axis, FAxis(chiPF) the
  // point-and-figure chart's. A pane that several items share is kept under
  // the lowest of them (FAxis(chiRSI1) serves chiRSI1 and chiRSI2;
  // FAxis(chiExCdK) chiExCdK and chiExCd2K..chiExCd5K). Null until the
  // series construction makes it; axes live as long as the chart. The axes
  // that have a field of their own (FAxisDeki, FAxisPFC, FAxisPtPv) are
  // that field.
  TChartAxis*& FAxis(TChtItem AItem);
  TChartAxis* FAxis(TChtItem AItem) const { return const_cast<TChartA*>(this)->FAxis(AItem); }
  std::array<TChartAxis*, 6> FAxisExCd{};  // [1..5]: the comparison codes' price-pane axes
  // Series the layout reads; the series construction makes them.
  THorizBarSeries* FHBarSrKaDk = nullptr;
  TTrLines TrLines;  // the user's drawn lines

  // The pane axis of an item (null when it has none) and the item of a pane
  // axis (the lowest item of a shared pane; chiNone for other axes).
  TChartAxis* GetItemAxis(TChtItem AItem) const;
  TChtItem GetAxisItem(const TChartAxis* AAxis) const;
  // Full layout after a size change or a change of the shown items.
  void Resize() override;
  // The standard or user height of a pane, percent of the chart height.
  Currency GetPaneHeight(const TChartAxis* AAxis) const;
  // The price pane and its sub-panes end at ABottom percent.
  void SetMainBottom(Currency ABottom);
  Currency GetPaneEnd(int AIndex) const;
  void SetPaneEnd(int AIndex, Currency AValue);
  int GetPaneCount() const { return int(PaneAxes.size()) - 1; }
  // Right end of the time-series area, percent.
  int GetRightEnd();
  // Look-ups and hit tests on the positions of the last paint.
  TChartAxis* GetPaneAtY(int Y) const;
  TChartAxis* GetSideAtX(int X) const;
  bool IsOnSplitter(int X, int Y);
  QRect GetGripRect() const;
  bool IsOnGrip(int X, int Y) const;
  bool IsOnSideSplitter(int X, int Y);
  int GetSideGapX(const TChartAxis* AAxis) const;
  // The daily bars take the signals of the weekly parent; false (and the
  // weekly marks off after a message) when the parent cannot show the code.
  bool SetWeekMarks();
  // A command to the analysis panel: "Show:True", "Show:False",
  // "Position", "Aliment", "FromChart" (any case); others do nothing.
  void AnalyzeCmd(const QString& ACmd);
  // Closes the memo search and stops a running replay.
  void CloseTools();
  // The chart was shown (weekly marks) or hidden (tools closed).
  void VisibleChanged(bool AVisible);
  bool IsIndexAChart() const;
  bool IsTabletDrag() const;
  // The double-click: a parent-chart bar shows its daily bars, otherwise
  // the owner's OnDblClick.
  void DblClick();
  std::function<void(TChartA&)> OnDblClick;
  // An own-simulation entry at the cursor bar by code or number-pad key.
  void MySimEntry(uint8_t ACode, uint16_t AKey, bool AConfirm);

  // ---- answers the layout and the entries ask of the options, the
  // painting and the own-simulation window (ChartConstruct.cpp,
  // ChartOptions.cpp, ChartAppearance.cpp and the files named).
  virtual int GetTextH();
  virtual int GetTxtCount() const;
  virtual int GetDspAnalyze() const;
  virtual bool Is3D() const { return View3D && Width() > 466; }
  virtual void SyncView3D();
  virtual Currency GetRangeHigh() const;
  virtual QString PriceToStr(Currency APrice) const;
  virtual int GetAxisLabelW(const TChartAxis* AAxis);
  virtual void AdjustAxes();
  virtual Currency RoundMySimPrice(Currency APrice) const;  // ChartLinFiles.cpp
  virtual void ShowMySimF();
  virtual bool IsInSmTr(int X, int Y, bool ASeries) const;
  virtual void SetCandleKind(int AKind);  // ChartCandleKind.cpp
  virtual void SetAxisFormat(TChartAxis* AAxis, int AKind);

  // ---- series construction (ChartSeriesBuild.cpp, SeriesBuildTable.cpp).
  // Each display brings the series and pane axes in line with the shown
  // items and leaves every series empty for the fill. A new series goes to
  // the end of the list (drawing order = creation order); an axis, once
  // made, is only shown and hidden.
  TChartAxis* EnsurePaneAxis(TChartAxis*& AAxis, int AKind);
  static void HidePaneAxis(TChartAxis* AAxis);
  void EnsurePriceLine(TChartSeries*& ASeries, TVertAxis AVert, int APen, const QString& AName = {});
  void EnsurePaneLine(TChartSeries*& ASeries, TChartAxis* AAxis, int APen);
  void EnsurePricePoints(TChartSeries*& ASeries, TVertAxis AVert, int APen, const QString& AName = {});
  void EnsurePaneBars(TChartSeries*& ASeries, TChartAxis* AAxis, int APen, double AOrigin, bool ADark);
  static void ApplyBarPen(TBarSeries* ASeries, int APen, bool ADark);
  void EnsureArrowChart(TArrowSeries*& ASeries, TChartAxis*& AAxis, const QString& AName);
  static void EmphasizeLine(TChartSeries* ASeries, int APen);
  static int CrossLinePen(int AKind, bool AFirst);
  void DestroySeries(TChartSeries*& ASeries);
  void BuildSeries();
  // The charts at the left of the time series, the pivot panes, the
  // comparison codes, old prices and shifts.
  void BuildSideSeries();
  void BuildCompareSeries();

  // ==== drawn lines and own-simulation entries ====
  // (ChartLinFiles.cpp: the .lin file and the own-simulation file;
  // ChartTrLineEdit.cpp: storing, selecting and deleting drawings, the
  // automatic lines and the pentagon; TrLineRecords.h: the record rules)
  TTrLine WorkLine;      // the line being drawn or edited
  int TrLineIdx = -1;    // the selected line, -1 none
  bool LinChanged = false;  // TrLines differ from the .lin file
  bool LinOpened = false;   // a .lin file was opened since the code came
  std::function<void(TChartA& chart, const QString& code, TDateTime linTime)> OnLinTime;
  std::function<void(TChartA& chart)> OnDnUpMark;
  bool OpenCdsLin();
  static void GetTrLine(const TTrLine& ASrc, TTrLine& ADst);
  bool IsLineOfChart(int AChart, int AStyle) const;
  void BuildWatchLines();
  void WriteTrLine(int AIndex);
  QString GetLinFileName() const;
  static QString GetLinTplName();
  QString GetMySimFileName() const;
  static QString GetMySimTplName();
  // A code's first own-simulation file at APath: a copy of the template,
  // or an empty file of the field list where the template is missing.
  bool MakeMySimFile(const QString& APath) const;
  bool PutTrLine(int AIndex);
  void DelTrLine(int AKind, bool AConfirm);
  void SetSelLine(int AIndex);
  bool GetDspTrAll() const;
  void SetDspTrAll(bool AValue);
  static bool IsDivideKind(int AStyle, int AStyle_);
  void DoDnUpMark(bool AFire);
  void ToggleTrendLineF();
  int CheckTrendNo(int ANo);
  bool MakeTrLine(int AStyle, int AStyle_, bool AFromPtCan, int ANo, bool AAdd);
  bool AddAutoPentagon(bool AUpright, bool AShowMsg);
  // The pentagon of a drawing whose left base corner is bar AIndex; with
  // ADraw painted on the chart's canvas, else a hit test of (MouseX,
  // MouseY).
  bool CalcPentagon(bool ADraw, int AIndex, double AWidth, Currency APrice1, Currency APrice2, bool AUpright,
                    TColor AColor, int APen, const QString& AText, QPoint& PApex, QPoint& PShoulder, QPoint& PBase);
  void GetQaPoint(int AKind, QPoint& P);
  // ==== end of drawn lines ====
  // ==== comparison codes, own-trade positions, market-cap scale, trend
  // table and the diary memos (ChartCompare.cpp, ChartOwnTrades.cpp,
  // ChartDiary.cpp) ====
  // The owner names a comparison code.
  std::function<void(TChartA& chart, const QString& code, QString& name)> OnGetExName;
  Currency ExCdSpan;     // highest minus lowest ExDiff of code 1
  int ExCdLastIdx = -1;  // newest displayed bar with a close of code 1
  Currency ExCdLastEd;   // that close
  struct TJika {         // one line of the market-cap scale
    Currency Value;      // in JikaUnit, two decimals
    Currency Price;      // the price at which the market cap is Value
  };
  std::vector<TJika> Jikas;  // ascending
  QString JikaUnit;          // "億" or "兆"
  bool JikaFrac = false;     // some Value has decimals
  // The three computations of the market-cap, own-trade and trend step.
  void CalcTradePositions();
  void CalcJikas();
  void CalcTrendTbl();
  // Stores the memo text of bar AIndex in the price file when AModified
  // and the bar is displayed; true when stored. A minute file is written
  // under its lock marker; on a bar of several minutes the text goes to
  // the bar's first minute record and the others lose theirs. A failed
  // write is logged and answered with AError (Japanese) and false.
  bool SaveTxt(int AIndex, const QString& AText, bool AModified, QString* AError = nullptr);
  // The diary rows under the chart: row i shows bar TxtBar - TxtRow + i;
  // TxtRow (0..4) holds the cursor bar.
  int TxtRow = 0;
  int TxtBar = -1;
  // The bar of row ARow (-1 when it is not displayed) and its memo text.
  int TxtRowBar(int ARow) const;
  QString TxtRowText(int ARow) const;
  // A refill around the cursor bar: the texts of the first ACount rows
  // (from the cursor bar, which then becomes TxtBar).
  std::array<QString, 5> FillTxtRows(int ACount);
  // What the left columns of diary row ARow show: the bar's date (with the
  // time on a minute chart, the weekday on a daily one) and either its four
  // prices or its trades (the upper line a buy, else a transfer in; the
  // lower line a sale, else a transfer out).
  struct TTxtRowView {
    int Bar = -1;  // -1: no displayed bar, nothing but the boxes
    bool Trades = false;
    QString Date, Time, WeekDay;
    QString St, Hi, Lo, Ed;
    QString UpMark, UpText, DnMark, DnText;  // empty: nothing on that line
    TColor UpColor = clBlack, DnColor = clBlack;
  };
  TTxtRowView TxtRowView(int ARow) const;
  // The same view of bar ABar (Bar -1 when it is not displayed); without
  // ATrades a bar with trades shows its prices (the indicator panel's
  // memo strip has its own switch for the trades).
  TTxtRowView TxtBarView(int ABar, bool ATrades = true) const;
  // The two trade lines of a bar, the one rule of every diary view: the
  // upper line a buy ("買付▲" red), else a transfer in ("入庫■" fuchsia);
  // the lower a sale ("売却▼" blue), else a transfer out ("出庫■" aqua).
  // An empty Mark: nothing on that line.
  struct TTradeLine {
    QString Mark;
    int Qty = 0;
    Currency Price;
    TColor Color = clBlack;
  };
  static std::array<TTradeLine, 2> BarTradeLines(const TData& ABar);
  // The diary rows of the shown chart refilled around the cursor bar (with
  // AFocus the cursor bar's row takes the focus), and their edited memos
  // stored; nothing on a chart without a screen.
  void FillTxtBase(bool AFocus);
  bool SaveAllTxt();
  // ==== end of the comparison, own-trade and diary block ====
  // ==== mouse, keyboard and the embedded controls: the state the widget
  // half's gestures keep in the chart (src/chartview) and the main bar kind
  // (ChartCandleKind.cpp) ====
  int MouseMode = 0;     // the drag state: 0 idle .. 9 panning
  int MouseIdx = -1;     // the point under the mouse in MouseSeries at the press
  int MouseSeries = -1;  // -1 none, 0 prices, 1 P&F, 2 kagi, 3 renko, 4 new-price, 5 parent, 6 generation
  // The drawn line under the mouse (-1 none) and which of its ends is hit;
  // the painting keeps it.
  struct TTrLineHit {
    int Line = -1;
    bool Start = false;
    bool End = false;
  };
  TTrLineHit TrLineHit;
  TChtItem MainKind = chiCandle;  // the main bar kind last chosen
  int AnimeEIdx = -1;             // the last bar the replay showed
  // The first of the five main bar kinds in the current set; chiCandle
  // when none is.
  TChtItem GetCandleKind() const;
  // The cursor index of the series kind MouseSeries; -1 for none.
  int GetSeriesCursor() const;
  // ==== end of the mouse and keyboard block ====

 protected:
  // ---- phases of a display run (ChartPhases.cpp). The table of their
  // order lives there; each runs through RunPhase, which records its trace
  // step.
  virtual void RunPhase(const TChartPhase& APhase);
  void PhaseRangeStats();     // 1120
  void PhaseOldPrices();      // 1125
  void PhaseExCdReload();     // 1128
  void PhaseParentBars();     // 1130
  void PhaseMacdPre();        // 1132
  void PhaseCciCoppockPre();  // 1133
  void PhaseNewPrice();       // 1133
  void PhaseKagiRenkoPF();    // 1134
  void PhaseInvWatch();       // 1135
  void PhaseGenBars();        // 1136, shown charts only
  void PhaseSessAnchor();     // 1136
  void PhasePassReset();      // 1140
  void PhaseBarPass();        // 1200..1293
  void PhaseNormalise();      // 1295..1298
  void PhaseBuildSeries();    // 1300..1360, shown charts only
  void PhaseTrendPoints();    // 1390
  void PhaseSimCalc();        // 1400
  void PhaseAfterSim();       // 1410
  void PhaseSideCharts();     // 1420, shown charts only from here on
  void PhaseJikaTrades();     // 1420
  void PhaseFillSetup();      // 1420
  void PhaseFill();           // 1430
  void PhaseAutoTrendLine();  // 1440
  void PhaseBandVolume();     // 1450
  void PhasePaneRanges();     // 1450..1475
  void PhaseLogTimeAxis();    // 1480
  // The displayed range of a run (step 1110), S and E as replaced there.
  void DeriveRange(int& S, int& E, bool AReSpan);
  // Every series of the chart loses its points.
  void ClearSeriesPoints();
  // The axes with their labels and grid shown or hidden (hidden while the
  // chart shows no code).
  void ShowAxes(bool AOn);
  // The old code's bars, sessions, series and scale dropped.
  void DropBars();
  // The analysis-panel mode applied again after a code was shown.
  virtual void ApplyDspAnalyze();
  // The first bar whose indicator block a run may have written since the
  // blocks were last reset. The bars before it hold reset blocks except for
  // the fields of the steps that reach before a run's first computed bar
  // (ResetReachingFields), so a run resets those fields there and whole
  // blocks only from here on. A run of a shown chart sets 0 (its window
  // writes bars between runs); a signal computation lowers it to its first
  // bar.
  int IdxWrittenFrom_ = 0;
  // The first bar whose whole block a run resets: IdxWrittenFrom_ on an
  // unattended calculation-only chart, else 0.
  int IdxResetFrom() const;
  // SIndex and LastIdx as a run found them (the comparison codes reload
  // when either moved).
  int EntrySIndex_ = -1;
  int EntryLastIdx_ = -1;
  virtual void CalcKjRieki();

  // The process-wide tables of the chart's style: the copy's, or the store's.
  TChartParam& GlobalParam(int AMode);
  const TChartParam& GlobalParam(int AMode) const;
  TItemSetRec& GlobalItemSets(int AMode);
  const TItemSetRec& GlobalItemSets(int AMode) const;
  TSimThRec& GlobalSimThs(int AMode);
  const TSimThRec& GlobalSimThs(int AMode) const;
  const TChtItems& RequiredItems() const;

 private:
  // Where set AMode's parameters, item sets and threshold record live.
  TChartParam& ParamOf(int AMode);
  const TChartParam& ParamOf(int AMode) const;
  TItemSetRec& ItemSetsOf(int AMode);
  const TItemSetRec& ItemSetsOf(int AMode) const;
  TSimThRec& SimThsOf(int AMode);
  const TSimThRec& SimThsOf(int AMode) const;
  // The bar count of the chosen period, whether or not bars are loaded.
  int PeriodCandleCnt() const;
  // The per-code sets at their defaults for the chart's style.
  void InitCodeSets();
  // The chart's own parts and its first state; the destructor's saving.
  void ConstructParts();
  void DestroyParts();
  // The steps of Resize: the lower panes of the shown items into PaneAxes;
  // the price pane, lower panes and margins; the charts at the left.
  void ListLowerPanes();
  void LayoutPanes();
  void LayoutSideCharts();
  // The setting FunMaxRead, made 35,000 when it holds 0 or less.
  int MaxReadRecords();
  bool QuietLoad(bool ACalc) const { return ACalc || CalcOnly || View_ == nullptr; }

  // The trace step of the per-bar pass (PhaseBarPass), written before each
  // step of every bar. An unattended chart keeps it here, its own, and gives
  // it to the process-wide trace step (ErrNo) where a report may read it:
  // when a step reports a program error and when the pass ends, by an
  // exception or not. Written by several workers at once for every step of
  // every bar, the process-wide one went from core to core. The volume
  // steps, one of which reports its own failures, write the process-wide
  // one. StepSink_: the one the pass writes (set during the pass).
  std::atomic<int> PassStep_{0};
  std::atomic<int>* StepSink_ = nullptr;
  // Gives the pass's own trace step to the process-wide one (where the pass
  // keeps one of its own).
  void PublishPassStep();

  // The indicator context of the chart (IndicatorContext, ChartIndicators.cpp).
  TIndicatorContext Ind_;
  void SyncIndicatorContext();
  void PrepareIndicatorRun();
  void ChooseContextSims();
  void RangeStatsStep();
  // The chart's own item sets of the computation (ItemSetsForCalc), for
  // the bar kind OwnSetsStyle_.
  std::array<std::optional<TItemSetRec>, ChartSetCount> OwnSets_;
  TChartStyle OwnSetsStyle_ = chtNone;
  std::array<TChartAxis*, ChtItemCount> ItemAxes_{};

  // The run's FunGap override: -1 none.
  int FunGapOverride_ = -1;
  bool Destroying_ = false;
  // The run's first and last bar arguments after the range was derived
  // (the place text of a step that logs its own failure).
  int RunArgS_ = -1, RunArgE_ = -1;
  // What the steps of a calculation-only run before the signal computation
  // read of the chart besides the loaded bars (ShowWholeAfterSignals), as
  // the run's range is derived: the values, not the set they are read from,
  // so that two sets holding the same values share what those steps wrote.
  // Of the set those steps read its parameters, items, thresholds and (kept
  // in its daily entry whatever the bar kind) its comparison codes. The
  // thresholds: as the run starts; of the last run, as its steps before the
  // signal computation left them (fitting sets the fields it fits afresh
  // from the indicator values, so a set holding those gets them again).
  struct TPreSignalInputs {
    TChartParam Param;
    TSimThRec Ths;
    std::array<QString, ExDataCount> ExCds;
    TChtItems Items;
    TSimItems Sims;  // IndicatorInputSims
    int SIndex = -1, EIndex = -1, RunArgS = -1, RunArgE = -1, CalcStart = 0;
    int FCdsHigh = -1, FunMinutes = 0, LoadedMinutes = 0;
    size_t Bars = 0;
    QString Code;
    TChartStyle Style = chtNone;
    uint8_t SijoKbn = 0;
    bool HasDk = false, OptRun = false;
    bool operator==(const TPreSignalInputs&) const = default;
  };
  TPreSignalInputs PreSignalInputs() const;
  // Those of the last calculation-only run whose steps before the signal
  // computation all ran; empty when there is none or the bars were loaded,
  // reset or put back since.
  std::optional<TPreSignalInputs> LastPreSignal_;
  // The run kept while KeepPreSignalRuns is on (ChartRunState.h).
  struct TKeptRun;
  std::shared_ptr<TKeptRun> KeptRun_;
  bool KeepingRuns_ = false;
  bool TakeKeptRun(const TPreSignalInputs& AInputs);
  void KeepRun(const TPreSignalInputs& AStart, const TPreSignalInputs& AAtSignals);
  void ForgetKeptRuns();
  void PutBackRun(const TChartRunState& AState);
  // ShowWholeAfterSignals' run is under way; its run took the shortcut.
  bool SignalsOnlyAllowed_ = false;
  bool SignalsOnlyRun_ = false;

  TChartAView* View_ = nullptr;
  TChartPaintLink* Painting_ = nullptr;
  std::shared_ptr<TChartSettingsCopy> Copy_;
  // Tells a load that waits between open tries whether the chart still
  // exists and was not loaded again meanwhile.
  std::shared_ptr<int> Alive_;
  int LoadGen_ = 0;
};
