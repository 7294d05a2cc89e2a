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
//   ChartItemTests.cpp   IsItem, IsAnyItem, IsSim, IsSimPair
// Methods of later steps that these call (the display pipeline, drawn
// lines, currency conversion, tool windows) are virtual and do nothing yet.

#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "chart/ChartSettingsCopy.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/BarData.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/chart/Chart.h"

class TChartAView;

// One minute session of the loaded bars (newest session first in
// TChartA::Sessions).
struct TSession {
  int BarFrom = 0;  // first bar of the session
  int BarTo = 0;    // last bar of the session
};
using TSessions = std::vector<TSession>;

inline constexpr int ChartSetCount = 34;    // indicator modes 0..33
inline constexpr int CodeSetFirst = 29;     // per-code sets 29..33
inline constexpr int ChartSimThCount = 40;  // threshold records of a chart
inline constexpr int CalcWarmUpBars = 412;  // bars computed before the first shown bar

class TChartA : public TChart {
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
  void SetView(TChartAView* view) { View_ = view; }
  // A worker's chart reads the parameter tables and the loading settings
  // from Copy; null returns to the shared store (main thread only).
  void SetSettingsCopy(std::shared_ptr<TChartSettingsCopy> copy) { Copy_ = std::move(copy); }
  const std::shared_ptr<TChartSettingsCopy>& SettingsCopy() const { return Copy_; }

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
  TSessions Sessions;     // minute sessions, newest first
  int SessionNo = -1;     // the session shown, -1 none
  // Count tables of the analysis panels (filled by the display pipeline).
  std::array<std::array<Currency, 10>, 2> CntTbl{};
  std::array<std::array<Currency, 9>, 2> TrendCntTbl{};

  // Resets the indicator block of bars AFrom..ATo.
  void ClearIdx(int AFrom, int ATo);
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

  // ---- the log and the stock master
  // One error line with the code, the bar kind, the place and the message;
  // never raises.
  void ErrLog(const QString& AMsg, const QString& AWhere) const;
  // The name of the code from the stock master (main thread; empty on a
  // worker).
  void GetCodeName(QString& S) const;

  // ---- steps of later parts, empty until they land
  virtual void ShowKabuka(int ASIndex, int AEIndex, bool AFlag) {}
  virtual void CdsLinToMem() {}
  virtual void MemToCdsLin(bool AForce) {}
  virtual void SaveCdsMySim() {}
  virtual void CloseTools() {}
  // Mode 1: opens the conversion series, answering its record count (-1
  // when no conversion is active) and its first day in CnvFirstDt; mode 0:
  // applies it to the loaded bars.
  virtual int CdsCnvToMem(int AMode) { return -1; }
  TDateTime CnvFirstDt = 0;

 protected:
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
  // The setting FunMaxRead, made 35,000 when it holds 0 or less.
  int MaxReadRecords();
  bool QuietLoad(bool ACalc) const { return ACalc || CalcOnly || View_ == nullptr; }

  TChartAView* View_ = nullptr;
  std::shared_ptr<TChartSettingsCopy> Copy_;
  // Tells a load that waits between open tries whether the chart still
  // exists and was not loaded again meanwhile.
  std::shared_ptr<int> Alive_;
  int LoadGen_ = 0;
};
