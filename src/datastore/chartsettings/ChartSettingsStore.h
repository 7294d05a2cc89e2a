#pragma once
// The chart settings store: the process-wide tables that every chart, the
// thumbnails, the indicator windows, the chart window and the screening read
// their settings from. The parameter sets of every bar kind, their item sets
// and thresholds, the thumbnail slots, the per-bar-kind display record, the
// required items, the set names, the layouts, and a handful of screening and
// tree settings.
//
// Every per-bar-kind table has six rows (TChartStyle 0..5) but only rows
// chtFun..chtMon are filled, loaded and saved; chtNone and chtYear stay zero.
// Thumbnail slot s (3..28) lives at position s - 3.
//
// Threads: the tables are written on the main thread only (the settings
// windows, the load at start and the reset of the recovery wizard); see
// docs/chart-settings.md for what a worker may read and when.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartshared/ColorPresets.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/chart/ChartTypes.h"

inline constexpr int ChtStyleRows = 6;  // chtNone..chtYear
inline constexpr int ChtSetCount = 34;  // parameter sets 0..33
inline constexpr int ThumbSlotFirst = 3;
inline constexpr int ThumbSlotLast = 28;
inline constexpr int ThumbSlotCount = 26;
inline constexpr int ChartATreeCount = 268;
inline constexpr int ChartBTreeCount = 92;
inline constexpr int LayoutCount = 14;

// The per-bar-kind display record. Every field is stored under the key that
// is its name ("DefIni.cht", one section per bar kind); GetDefStyleIni gives
// the defaults. The colour fields that the colour presets read and set come
// from TStyleIniColors, so a record goes to the presets as it is. Rows
// chtNone and chtYear of StyleInis hold all zero.
struct TStyleIni : TStyleIniColors {
  // margins and scales (reset group 1)
  int MarginV = 0, CandleMinH = 0, CandleWdth = 0, RMargin = 0, IchiMargin = 0, VLineScale = 0, Logar = 0, LogarX = 0;
  bool Minimum0 = false, RightLine = false;
  int CandleAria = 0, ThIdH_ = 0, ThRMargin = 0;
  // display widths (reset group 2, with FiboDL)
  int chkKaDkW = 0, chkPtCanW = 0, chkPtKDkW = 0, chkAnWtW = 0, chkSinAsW = 0, chkRenkoW = 0, chkPFW = 0, chkKagiW = 0,
      DnHeight = 0;
  // texts and read-outs (reset group 3)
  int TxtCount = 0, TxtGyoCnt = 0, TxtPos = 0;
  bool TxtDspTrad = false;
  int DspLegend = 0, DspAnalyze = 0;
  bool DspTickRiF = false, DspEd = false, DspExCdEd = false;
  int ValueHLine = 0, ValueTips = 0, ValueBar = 0, ValueDsp = 0, ValueHg = 0, ValHLineTh = 0;
  bool FiboDL = false;
  // background (BkLineNo, BkLineCol, BkColorNo, BkColorA..C) and the candle
  // colours (CandleNo, CandleUpL..CandleDnB, bCandle3): TStyleIniColors
  // colours (never reset by InitChartDefaults)
  TColor clSafty = 0, clKaiB = 0, clKaiL = 0, clUriB = 0, clUriL = 0;
  TColor IndexCapC = 0;
  bool View3D = false, DspSrc = false, DspSlip = false;

  // Every field equal.
  friend bool operator==(const TStyleIni& A, const TStyleIni& B);
};

// Every field of Rec to 0 (false).
void ClearStyleIni(TStyleIni& Rec);

// One field of TStyleIni: its key, its member and its reset group (1 margins
// and scales, 2 display widths, 3 texts and read-outs, 4 background,
// 5 colours). Exactly one of the three member pointers is set.
struct TStyleIniField {
  const char* Key;
  int TStyleIni::*IntField;
  bool TStyleIni::*BoolField;
  TColor TStyleIni::*ColorField;
  int Group;
};
// The 59 fields in file order.
const std::array<TStyleIniField, 59>& StyleIniFields();

// One chart-window layout.
struct TLayoutRec {
  QString Hedder;                                      // caption
  int Place = 0;                                       // index of the screen arrangement (LayoutPlaces)
  int Style1 = 0, Style2 = 0, Style3 = 0, Style4 = 0;  // TChartStyle of charts 1..4
  int Ini1 = 0, Ini2 = 0, Ini3 = 0, Ini4 = 0;          // parameter set of charts 1..4
  int Index = 0;

  friend bool operator==(const TLayoutRec&, const TLayoutRec&) = default;
};

struct TComboItem {
  const char* Text;  // UTF-8 caption
  int Value;
};

// One entry of the thumbnails' comparison cache.
struct TDataExCd {
  TDateTime Date = 0;
  Currency Close;
};
using TDataExCds = std::vector<TDataExCd>;

// ---- constant tables ----

extern const std::array<QString, ChtSetCount> DefSimNames;
extern const std::array<QString, 7> LayoutPlaces;
extern const std::array<TLayoutRec, LayoutCount> DefLayouts;
extern const std::array<TLinePen, LinePenCount> DefLinePens;
extern const std::array<TChartBand, ChartBandCount> DefChartBands;
// Period choices per bar kind (rows chtFun..chtMon; rows 0 and 5 empty).
extern const std::array<std::array<TComboItem, 13>, ChtStyleRows> KikanItems;
extern const std::array<std::array<TComboItem, 12>, ChtStyleRows> KikanItemsA;
// The minute intervals of minute bars (Value in minutes, -99 one session).
extern const std::array<TComboItem, 18> KikanMenuItems;
extern const std::array<TComboItem, 18> KikanMenuLongItems;

// ---- process-wide tables ----

template <class T>
using TPerStyle = std::array<T, ChtStyleRows>;

extern TPerStyle<std::array<TItemSetRec, ChtSetCount>> ChtSlots;
extern TPerStyle<std::array<TSimThRec, ChtSetCount>> ChtSimThs;
extern TPerStyle<std::array<TChartParam, ChtSetCount>> ChartParams;
extern TPerStyle<std::array<TItemSetRec, ThumbSlotCount>> ThumbChtSlots;
extern TPerStyle<std::array<TChartParam, ThumbSlotCount>> ThumbChartParams;
extern TPerStyle<TStyleIni> StyleInis;
extern TPerStyle<TChtItems> ChtItemSets;                          // the required items of each bar kind
extern std::array<std::array<QString, ChtSetCount>, 2> SimNames;  // 0: key sIniModesT, 1: sIniModesC
extern std::array<int, ChtSetCount> SimSelect;                    // 0 nothing, 1 compute, 2 reuse the base set
extern std::array<TLayoutRec, LayoutCount> Layouts;
// LinePens and ChartBands: ChartPens.h.

// ---- single settings ----

extern uint8_t DefMyFitKey;  // the screening's base set
extern uint8_t ScrStyle;     // bar kind of the screening
extern uint8_t ScrIniMode;   // parameter set of the screening
extern int ScrAutoMode;
extern int ScrAutoCnt;
extern int ScrTasuCnt;
extern int ScrTasuAnd;
extern bool ScrOldLim;
extern int ScrOldDayS;  // 0: one year before today
extern int ScrOldDayE;  // 0: today
extern std::array<bool, ChartATreeCount> ChartATreeEx;
extern int ChartATreeId;
extern std::array<bool, ChartBTreeCount> ChartBTreeEx;
extern int ChartBTreeId;
extern QString CdList;  // recently used codes, comma list
extern QString ExCdTh;  // comparison code of the thumbnails
extern int ChtMemoIme;
extern int AnimeSpeed;
extern int AnimeTime;
extern bool bOldKikan;

// ---- chart palette: the pens of the stop lines, [0] the long side's (a
// stop below a long position, in the sell colour), [1] the short side's.
extern std::array<TColor, 2> StopLineColors;

// The thumbnails' comparison cache and its key.
extern TDataExCds DataExCds;
extern QString DataExCdsCode;  // "****" when cleared
extern TChartStyle DataExCdsStyle;
extern int DataExCdsCount;

// ---- defaults ----

void InitChartDefaults();
TStyleIni GetDefStyleIni(TChartStyle Style);
// Sets group 0..3 of Rec to the defaults of Style (0: groups 1 to 3; group 3
// alone also resets Logar and LogarX). Returns Group.
int ResetStyleIni(TStyleIni& Rec, TChartStyle Style, int Group);
TChtItems GetDefReqChtItems(TChartStyle Style);
void InitDefChtItems();
void InitSimNames();

// ---- parameter-set services ----

// SimSelect: Index 1, the others 0; Index 39: set 0 1, the others 2.
void SetSimSelect(int Index);
QString GetSimShortNam(int Index);
void ApplyChtItemsToSlots(TChartStyle Style, bool WithDefaults);
void RemoveChtItemsFromSlots(TChartStyle Style);
TChtItems GetReqChtItems(TChartStyle Style);
bool IsSlotKind1to9(int Kind);
// The main bar kind of thumbnail slot SetIndex (3..28) of the bar kind.
int GetSlotMode(TChartStyle Style, int SetIndex);
// The Gann fan position text by the angle labels of parameter set Set.
void GetTrendArrow(int Kind, TChartStyle Style, int Set, QString& S);

// ---- period services ----

int GetKikanValue(int Index, int Own);
int GetSlotKikan(int Slot);
int ShiftStyleToIndex(TChartStyle Base, TChartStyle Style);
TChartStyle ShiftIndexToStyle(TChartStyle Base, int Index);

// ---- comparison cache ----

// Fills DataExCds with the last Count closes of Code (see the module's
// documentation); false for an empty code, a missing file or a failure.
bool ReadDataExCdTh(const QString& Code, TChartStyle Style, int Slot, int Count, bool Force);
void ClearDataExCds();

// Every parameter set, threshold record, item set and thumbnail slot of
// chtFun..chtMon and the layouts to the defaults the files compare with
// (what a load from missing files gives). The module does it when created.
void InitParamSetDefaults();
// The same without the layouts: every set, record and slot of the four bar
// kinds to its defaults (the recovery wizard's reset of the chart settings).
void ResetParamSets();
