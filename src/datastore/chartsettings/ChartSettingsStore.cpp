/*
 * Keeps the chart settings in global tables, mostly one row per chart style, and supplies their
 * defaults, range checks and small lookups. The display records are handled through one table of
 * member pointers, which comparison, clearing and group-wise resetting all walk. The parameter
 * defaults are built in layers: InitDefChtItems sets the required items of the styles chtFun to
 * chtMon, and ResetParamSets then loads the parameter sets and merges those items in, so it has to
 * run second. ReadDataExCdTh loads closing prices from a file into a one-entry cache whose key
 * lies in globals beside it.
 */
#include "datastore/chartsettings/ChartSettingsStore.h"

#include <QFile>
#include <cmath>

#include "components/ErrorReport.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/files/DataFolders.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/market/Sessions.h"
#include "datastore/chartshared/ValueFormats.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

// ---- tables ----

TPerStyle<std::array<TItemSetRec, ChtSetCount>> ChtSlots{};
TPerStyle<std::array<TSimThRec, ChtSetCount>> ChtSimThs{};
TPerStyle<std::array<TChartParam, ChtSetCount>> ChartParams{};
TPerStyle<std::array<TItemSetRec, ThumbSlotCount>> ThumbChtSlots{};
TPerStyle<std::array<TChartParam, ThumbSlotCount>> ThumbChartParams{};
// Cleared during static initialisation, so the records hold zeros and false, not the defaults,
// until InitChartDefaults or a load fills them.
TPerStyle<TStyleIni> StyleInis = [] {
  TPerStyle<TStyleIni> r;
  for (TStyleIni& s : r) ClearStyleIni(s);
  return r;
}();
TPerStyle<TChtItems> ChtItemSets{};
std::array<std::array<QString, ChtSetCount>, 2> SimNames{};
std::array<int, ChtSetCount> SimSelect{};
std::array<TLayoutRec, LayoutCount> Layouts{};

// From here to ChartBTreeId the values are only zeroed; InitChartDefaults gives them their working
// defaults.
uint8_t DefMyFitKey = 0;
uint8_t ScrStyle = 0;
uint8_t ScrIniMode = 0;
int ScrAutoMode = 0;
int ScrAutoCnt = 0;
int ScrTasuCnt = 0;
int ScrTasuAnd = 0;
bool ScrOldLim = false;
int ScrOldDayS = 0;
int ScrOldDayE = 0;
std::array<bool, ChartATreeCount> ChartATreeEx{};
int ChartATreeId = 0;
std::array<bool, ChartBTreeCount> ChartBTreeEx{};
int ChartBTreeId = 0;
QString CdList;
QString ExCdTh = QStringLiteral("998407");
int ChtMemoIme = 6;
int AnimeSpeed = 2;
int AnimeTime = 2;
bool bOldKikan = true;
std::array<TColor, 2> StopLineColors = {clBlue, clRed};

// One-entry cache of ReadDataExCdTh: the rows, then the code, style and count they were read for.
// An empty vector counts as nothing cached, whatever the key says.
TDataExCds DataExCds;
QString DataExCdsCode = QStringLiteral("****");
TChartStyle DataExCdsStyle = chtNone;
int DataExCdsCount = 0;

// ---- constant tables ----

const std::array<QString, ChtSetCount> DefSimNames = {
    "最適指標",       "多数決指標",     "パターン予想",   "トレンド分析",   "３点チャ-ジ",    "ＭＭ法",
    "エルダ-3段階",   "ＱＬＺさん風",   "ユーザ設定１",   "ユーザ設定２",   "ユーザ設定３",   "ユーザ設定４",
    "ユーザ設定５",   "ユーザ設定６",   "ユーザ設定７",   "ユーザ設定８",   "ユーザ設定９",   "ユーザ設定１０",
    "ユーザ設定１１", "ユーザ設定１２", "ユーザ設定１３", "ユーザ設定１４", "ユーザ設定１５", "ユーザ設定１６",
    "ユーザ設定１７", "ユーザ設定１８", "ユーザ設定１９", "ユーザ設定２０", "比較チャ-ト",    "銘柄専用１",
    "銘柄専用２",     "銘柄専用３",     "銘柄専用４",     "銘柄専用５"};

namespace {

// Runs parallel to DefSimNames, index by index: 0 to 7 are the named methods, 8 to 27 the user
// sets, 28 the comparison chart and 29 to 33 the sets tied to a stock. A change of order has to be
// made in both tables.
const std::array<const char*, ChtSetCount> SimShortNames = {
    "最適", "多数", "ﾊﾟﾀﾝ", "ﾄﾚﾝﾄﾞ", "３点", "ＭＭ", "ｴﾙﾀﾞ", "QLZ",  "№１",  "№２", "№３", "№４",
    "№５",  "№６",  "№７",  "№８",   "№９",  "№10",  "№11",  "№12",  "№13",  "№14", "№15", "№16",
    "№17",  "№18",  "№19",  "№20",   "比較", "銘１", "銘２", "銘３", "銘４", "銘５"};

// Guards the per-style tables, whose rows are filled for chtFun to chtMon only; chtNone and
// chtYear are refused although both are used as values elsewhere.
void CheckStyle(TChartStyle Style) {
  if (Style < chtFun || Style > chtMon) throw Exception(QStringLiteral("不正な足種です (%1)").arg(int(Style)));
}

void CheckSet(int Index) {
  if (Index < 0 || Index >= ChtSetCount) throw Exception(QStringLiteral("不正な指標モードです (%1)").arg(Index));
}

// Slots are numbered from ThumbSlotFirst, so callers subtract it to index the thumbnail tables;
// this check keeps that difference from going negative or past the end.
void CheckSlot(int Slot) {
  if (Slot < ThumbSlotFirst || Slot > ThumbSlotLast)
    throw Exception(QStringLiteral("不正なサムネイル番号です (%1)").arg(Slot));
}

}  // namespace

// The order matters: the second value of each DefLayouts row runs over these indexes.
const std::array<QString, 7> LayoutPlaces = {"□１画面",  "横２画面", "横３画面", "縦２画面",
                                             "縦３画面", "┤３画面",  "田４画面"};

// The value after the name is the place, followed by four styles and four set numbers, with 0 in
// the panes not used. The last row has place 6, the four-pane one, so all four styles (2) and all
// four sets (8) are given; the first row has place 0 and fills one of each.
const std::array<TLayoutRec, LayoutCount> DefLayouts = {{
    {"分", 0, 1, 0, 0, 0, 8, 0, 0, 0, 1},
    {"⇔", 1, 2, 1, 0, 0, 8, 8, 0, 0, 2},
    {"日", 0, 2, 0, 0, 0, 8, 0, 0, 0, 1},
    {"⇔", 1, 3, 2, 0, 0, 8, 8, 0, 0, 2},
    {"週", 0, 3, 0, 0, 0, 8, 0, 0, 0, 1},
    {"⇔", 1, 4, 3, 0, 0, 8, 8, 0, 0, 2},
    {"月", 0, 4, 0, 0, 0, 8, 0, 0, 0, 1},
    {"全", 5, 4, 3, 2, 0, 8, 8, 8, 0, 3},
    {"Ａ", 1, 2, 2, 0, 0, 8, 8, 0, 0, 2},
    {"Ｂ", 2, 2, 2, 2, 0, 8, 8, 8, 0, 3},
    {"Ｃ", 3, 2, 2, 0, 0, 8, 8, 0, 0, 1},
    {"Ｄ", 4, 2, 2, 2, 0, 8, 8, 8, 0, 1},
    {"Ｅ", 5, 2, 2, 2, 0, 8, 8, 8, 0, 3},
    {"Ｆ", 6, 2, 2, 2, 2, 8, 8, 8, 8, 3},
}};

// One row per style number, with the first and last rows left empty. The unit changes with the
// row: the second counts half days (one day is 2, one and a half days 3, one month 41, three
// months 3 x 41 = 123), while the rows after it count months, so one year is 12.
const std::array<std::array<TComboItem, 13>, ChtStyleRows> KikanItems = {{
    {},
    {{{"　半日", 1},
      {"　１日", 2},
      {"１日半", 3},
      {"　２日", 4},
      {"　３日", 6},
      {"　４日", 8},
      {"　５日", 10},
      {"　７日", 14},
      {"１０日", 20},
      {"１５日", 30},
      {"１ヶ月", 41},
      {"３ヶ月", 123},
      {"６ヶ月", 246}}},
    {{{"１ヶ月", 1},
      {"２ヶ月", 2},
      {"３ヶ月", 3},
      {"４ヶ月", 4},
      {"５ヶ月", 5},
      {"６ヶ月", 6},
      {"９ヶ月", 9},
      {"　１年", 12},
      {"　２年", 24},
      {"　３年", 36},
      {"　５年", 60},
      {"　７年", 84},
      {"１０年", 120}}},
    {{{"６ヶ月", 6},
      {"９ヶ月", 9},
      {"　１年", 12},
      {"１年半", 18},
      {"　２年", 24},
      {"　３年", 36},
      {"　４年", 48},
      {"　５年", 60},
      {"　６年", 72},
      {"　８年", 96},
      {"１０年", 120},
      {"１５年", 180},
      {"２０年", 240}}},
    {{{"　３年", 36},
      {"　４年", 48},
      {"　５年", 60},
      {"　６年", 72},
      {"　７年", 84},
      {"　８年", 96},
      {"　９年", 108},
      {"１０年", 120},
      {"１１年", 132},
      {"１２年", 144},
      {"１３年", 156},
      {"１５年", 180},
      {"２０年", 240}}},
    {},
}};

// Same units as KikanItems but twelve entries and a partly different choice, so an index cannot be
// carried from one list to the other: in the second row index 5 is four days (8) there and five
// days (10) here.
const std::array<std::array<TComboItem, 12>, ChtStyleRows> KikanItemsA = {{
    {},
    {{{"　半日", 1},
      {"　１日", 2},
      {"１日半", 3},
      {"　２日", 4},
      {"　３日", 6},
      {"　５日", 10},
      {"　７日", 14},
      {"１０日", 20},
      {"１５日", 30},
      {"１ヶ月", 41},
      {"２ヶ月", 82},
      {"３ヶ月", 123}}},
    {{{"１ヶ月", 1},
      {"２ヶ月", 2},
      {"３ヶ月", 3},
      {"４ヶ月", 4},
      {"５ヶ月", 5},
      {"６ヶ月", 6},
      {"９ヶ月", 9},
      {"　１年", 12},
      {"１年半", 18},
      {"　２年", 24},
      {"　３年", 36},
      {"　５年", 60}}},
    {{{"６ヶ月", 6},
      {"９ヶ月", 9},
      {"　１年", 12},
      {"１年半", 18},
      {"　２年", 24},
      {"　３年", 36},
      {"　４年", 48},
      {"　５年", 60},
      {" ８年 ", 96},
      {"１０年", 120},
      {"１５年", 180},
      {"２０年", 240}}},
    {{{"　３年", 36},
      {"　４年", 48},
      {"　５年", 60},
      {"　６年", 72},
      {"　７年", 84},
      {"　８年", 96},
      {"　９年", 108},
      {"１０年", 120},
      {"１１年", 132},
      {"１２年", 144},
      {"１５年", 180},
      {"２０年", 240}}},
    {},
}};

// Values are minutes, except -99 for the half day. GetKikanValue reads this table by position, so
// inserting or moving an entry changes what an index already held in a slot's FunId means.
const std::array<TComboItem, 18> KikanMenuItems = {{{"１", 1},
                                                    {"２", 2},
                                                    {"３", 3},
                                                    {"４", 4},
                                                    {"分", 5},
                                                    {"６", 6},
                                                    {"７", 7},
                                                    {"８", 8},
                                                    {"９", 9},
                                                    {"10", 10},
                                                    {"15", 15},
                                                    {"20", 20},
                                                    {"30", 30},
                                                    {"45", 45},
                                                    {"時", 60},
                                                    {"2h", 120},
                                                    {"3h", 180},
                                                    {"半", -99}}};

// Has the same values in the same order as KikanMenuItems, so one index picks the same period in
// both.
const std::array<TComboItem, 18> KikanMenuLongItems = {{{"１分", 1},
                                                        {"２分", 2},
                                                        {"３分", 3},
                                                        {"４分", 4},
                                                        {"５分", 5},
                                                        {"６分", 6},
                                                        {"７分", 7},
                                                        {"８分", 8},
                                                        {"９分", 9},
                                                        {"10分", 10},
                                                        {"15分", 15},
                                                        {"20分", 20},
                                                        {"30分", 30},
                                                        {"45分", 45},
                                                        {"１時間", 60},
                                                        {"２時間", 120},
                                                        {"３時間", 180},
                                                        {"半日", -99}}};

// ---- the display record ----

const std::array<TStyleIniField, 59>& StyleIniFields() {
// Each macro sets exactly one of the three member pointers and leaves the others null; the code
// that walks the table tells the field's type by which one is set. The text of the member's name
// becomes the entry's name.
#define RUVELO_I(Name, Group) \
  TStyleIniField { #Name, &TStyleIni::Name, nullptr, nullptr, Group }
#define RUVELO_B(Name, Group) \
  TStyleIniField { #Name, nullptr, &TStyleIni::Name, nullptr, Group }
#define RUVELO_C(Name, Group) \
  TStyleIniField { #Name, nullptr, nullptr, &TStyleIni::Name, Group }
  // A local static is built on first call, which the initialiser of StyleInis relies on, as it
  // gets here through ClearStyleIni before main starts. A member missing from this list would be
  // ignored by comparison, clearing and resetting alike. The last value is the group that
  // ResetStyleIni and CopyStyleIniGroup select by.
  static const std::array<TStyleIniField, 59> fields = {
      RUVELO_I(MarginV, 1),    RUVELO_I(CandleMinH, 1), RUVELO_I(CandleWdth, 1), RUVELO_I(RMargin, 1),
      RUVELO_I(IchiMargin, 1), RUVELO_I(VLineScale, 1), RUVELO_I(Logar, 1),      RUVELO_I(LogarX, 1),
      RUVELO_B(Minimum0, 1),   RUVELO_B(RightLine, 1),  RUVELO_I(CandleAria, 1), RUVELO_I(ThIdH_, 1),
      RUVELO_I(ThRMargin, 1),  RUVELO_I(chkKaDkW, 2),   RUVELO_I(chkPtCanW, 2),  RUVELO_I(chkPtKDkW, 2),
      RUVELO_I(chkAnWtW, 2),   RUVELO_I(chkSinAsW, 2),  RUVELO_I(chkRenkoW, 2),  RUVELO_I(chkPFW, 2),
      RUVELO_I(chkKagiW, 2),   RUVELO_I(DnHeight, 2),   RUVELO_I(TxtCount, 3),   RUVELO_I(TxtGyoCnt, 3),
      RUVELO_I(TxtPos, 3),     RUVELO_B(TxtDspTrad, 3), RUVELO_I(DspLegend, 3),  RUVELO_I(DspAnalyze, 3),
      RUVELO_B(DspTickRiF, 3), RUVELO_B(DspEd, 3),      RUVELO_B(DspExCdEd, 3),  RUVELO_I(ValueHLine, 3),
      RUVELO_I(ValueTips, 3),  RUVELO_I(ValueBar, 3),   RUVELO_I(ValueDsp, 3),   RUVELO_I(ValueHg, 3),
      RUVELO_I(ValHLineTh, 3), RUVELO_B(FiboDL, 2),     RUVELO_I(BkLineNo, 4),   RUVELO_C(BkLineCol, 4),
      RUVELO_I(BkColorNo, 4),  RUVELO_C(BkColorA, 4),   RUVELO_C(BkColorB, 4),   RUVELO_C(BkColorC, 4),
      RUVELO_C(clSafty, 5),    RUVELO_C(clKaiB, 5),     RUVELO_C(clKaiL, 5),     RUVELO_C(clUriB, 5),
      RUVELO_C(clUriL, 5),     RUVELO_I(CandleNo, 5),   RUVELO_C(CandleUpL, 5),  RUVELO_C(CandleUpB, 5),
      RUVELO_C(CandleDnL, 5),  RUVELO_C(CandleDnB, 5),  RUVELO_B(bCandle3, 5),   RUVELO_C(IndexCapC, 5),
      RUVELO_B(View3D, 5),     RUVELO_B(DspSrc, 5),     RUVELO_B(DspSlip, 5),
  };
#undef RUVELO_I
#undef RUVELO_B
#undef RUVELO_C
  return fields;
}

// Only a few values depend on the style: minute charts get a wider right margin (25 against 5) and
// narrower chkPtCanW and chkAnWtW, and daily charts get their own text settings. Other styles
// share the remaining values, and no style is refused.
TStyleIni GetDefStyleIni(TChartStyle Style) {
  const bool fun = Style == chtFun, day = Style == chtDay;
  TStyleIni r;
  r.MarginV = 0;
  r.CandleMinH = 50;
  r.CandleWdth = 0;
  r.RMargin = fun ? 25 : 5;
  r.IchiMargin = 25;
  r.VLineScale = 0;
  r.Logar = 0;
  r.LogarX = 0;
  r.Minimum0 = false;
  r.RightLine = true;
  r.CandleAria = 2;
  r.ThIdH_ = 4;
  r.ThRMargin = 0;
  r.chkKaDkW = 8;
  r.chkPtCanW = fun ? 10 : 15;
  r.chkPtKDkW = 40;
  r.chkAnWtW = fun ? 10 : 20;
  r.chkSinAsW = 20;
  r.chkRenkoW = 30;
  r.chkPFW = 20;
  r.chkKagiW = 20;
  r.DnHeight = 70;
  r.TxtCount = 0;
  r.TxtGyoCnt = day ? 10 : 0;
  r.TxtPos = day ? 3 : 6;
  r.TxtDspTrad = day;
  r.DspLegend = 2;
  r.DspAnalyze = 0;
  r.DspTickRiF = false;
  r.DspEd = true;
  r.DspExCdEd = true;
  r.ValueHLine = 1;
  r.ValueTips = 0;
  r.ValueBar = 3;
  r.ValueDsp = 1;
  r.ValueHg = 0;
  r.ValHLineTh = 1;
  r.FiboDL = false;
  r.BkLineNo = 1;
  r.BkLineCol = 0xC0C0C0;
  r.BkColorNo = 3;
  r.BkColorA = 0xF0FFF0;
  r.BkColorB = 0xE0FFE0;
  r.BkColorC = 0xD0FFD0;
  r.clSafty = 0xDDEEDD;
  r.clKaiB = 0xDDDDFF;
  r.clKaiL = 0x8888FF;
  r.clUriB = 0xFFDDDD;
  r.clUriL = 0xFF8888;
  r.CandleNo = 0;
  r.CandleUpL = 0x000000;
  r.CandleUpB = 0xFFFFFF;
  r.CandleDnL = 0x000000;
  r.CandleDnB = 0x000000;
  r.bCandle3 = false;
  r.IndexCapC = 0x808080;
  r.View3D = true;
  r.DspSrc = false;
  r.DspSlip = true;
  return r;
}

// Compares only the members listed in StyleIniFields. Each entry has one pointer set, so one of
// the three tests applies and the other two fall through on null.
bool operator==(const TStyleIni& A, const TStyleIni& B) {
  for (const TStyleIniField& f : StyleIniFields()) {
    if (f.IntField && A.*f.IntField != B.*f.IntField) return false;
    if (f.BoolField && A.*f.BoolField != B.*f.BoolField) return false;
    if (f.ColorField && A.*f.ColorField != B.*f.ColorField) return false;
  }
  return true;
}

void ClearStyleIni(TStyleIni& Rec) {
  for (const TStyleIniField& f : StyleIniFields()) {
    if (f.IntField) Rec.*f.IntField = 0;
    if (f.BoolField) Rec.*f.BoolField = false;
    if (f.ColorField) Rec.*f.ColorField = 0;
  }
}

namespace {

// Copies the members of one group and leaves the others in Rec as they were; a group number that
// no entry carries copies nothing.
void CopyStyleIniGroup(TStyleIni& Rec, const TStyleIni& Def, int Group) {
  for (const TStyleIniField& f : StyleIniFields()) {
    if (f.Group != Group) continue;
    if (f.IntField) Rec.*f.IntField = Def.*f.IntField;
    if (f.BoolField) Rec.*f.BoolField = Def.*f.BoolField;
    if (f.ColorField) Rec.*f.ColorField = Def.*f.ColorField;
  }
}

}  // namespace

// Group 0 resets groups 1 to 3 together, and 1, 2 or 3 resets that one alone. Groups 4 and 5 are
// not touched here, so calling with either changes nothing. The group is handed back unchanged.
int ResetStyleIni(TStyleIni& Rec, TChartStyle Style, int Group) {
  const TStyleIni def = GetDefStyleIni(Style);
  for (int g = 1; g <= 3; ++g)
    if (Group == 0 || Group == g) CopyStyleIniGroup(Rec, def, g);
  // The two logarithm settings are listed under group 1 but go back to their defaults with group 3
  // as well. Group 0 needs no such step, since it has already copied group 1.
  if (Group == 3) {
    Rec.Logar = def.Logar;
    Rec.LogarX = def.LogarX;
  }
  return Group;
}

// Six items are common to all styles; minute and daily charts each add two of their own.
TChtItems GetDefReqChtItems(TChartStyle Style) {
  TChtItems r{chiDvr1I, chiDvr2I, chiDvr3, chiKaDk, chiDeki, chiTrMk};
  if (Style == chtFun) r += TChtItems{chiPtCan, chiPtPv};
  if (Style == chtDay) r += TChtItems{chiMoon, chiSQbi};
  return r;
}

// Has to run before ResetParamSets, which merges these sets into the slots; with the sets still
// empty it would add nothing.
void InitDefChtItems() {
  for (int k = chtFun; k <= chtMon; ++k) ChtItemSets[k] = GetDefReqChtItems(TChartStyle(k));
}

// Fills both rows. GetSimShortNam compares row 1 with the defaults, so before this has run every
// name there is empty, counts as changed and yields an empty short name.
void InitSimNames() {
  SimNames[0] = DefSimNames;
  SimNames[1] = DefSimNames;
}

void InitChartDefaults() {
  DefMyFitKey = 8;
  // 39 is the special value that marks set 0 with 1 and all others with 2.
  SetSimSelect(39);
  ScrStyle = 2;
  ScrIniMode = 8;
  ScrAutoMode = 1;
  ScrAutoCnt = 3;
  ScrTasuCnt = 10;
  ScrTasuAnd = 3;
  ScrOldLim = false;
  ScrOldDayS = 0;
  ScrOldDayE = 0;
  ChartATreeEx.fill(true);
  ChartBTreeEx.fill(true);
  ChartATreeId = 0;
  ChartBTreeId = 0;
  for (int k = chtFun; k <= chtMon; ++k) {
    const auto style = TChartStyle(k);
    ResetStyleIni(StyleInis[k], style, 0);
    // ResetStyleIni stops at group 3, so the background settings of group 4 have to be copied
    // separately.
    CopyStyleIniGroup(StyleInis[k], GetDefStyleIni(style), 4);
  }
}

// ---- parameter-set services ----

void SetSimSelect(int Index) {
  // With an ordinary index the chosen set gets 1 and the rest 0, so index 3 gives 0, 0, 0, 1, 0
  // and so on. An index that is neither a set nor 39 leaves every entry at 0; nothing is thrown.
  for (int i = 0; i < ChtSetCount; ++i) {
    if (Index == 39)
      SimSelect[i] = i == 0 ? 1 : 2;
    else
      SimSelect[i] = i == Index ? 1 : 0;
  }
}

QString GetSimShortNam(int Index) {
  CheckSet(Index);
  // A set the user has renamed no longer fits its fixed short name, so the first two characters of
  // the new name are shown instead.
  if (SimNames[1][Index] != DefSimNames[Index]) return SimNames[1][Index].left(2);
  return QString::fromUtf8(SimShortNames[Index]);
}

// Merges the style's required items into sets 2 to 28. Sets 0 and 1 and the stock sets from 29 on
// stay as they are. Items are only added, so a second call with the same sets changes nothing.
void ApplyChtItemsToSlots(TChartStyle Style, bool WithDefaults) {
  CheckStyle(Style);
  const TChtItems& req = ChtItemSets[Style];
  // Gives the other half of a pair of which one is enough, or -1 for an item that has no pair.
  auto alternative = [](TChtItem i) -> int {
    switch (i) {
      case chiRSI1:
        return chiRSI2;
      case chiRSI2:
        return chiRSI1;
      case chiRCI1:
        return chiRCI2;
      case chiRCI2:
        return chiRCI1;
      case chiSto1:
        return chiSto2;
      case chiSto2:
        return chiSto1;
      default:
        return -1;
    }
  };
  for (int set = 2; set <= 28; ++set) {
    TChtItems& shown = ChtSlots[Style][set].ChtIndexs;
    for (int i = 0; i < ChtItemCount; ++i) {
      const auto item = TChtItem(i);
      if (!req.Contains(item)) continue;
      // If a slot already shows RSI2, a required RSI1 is not added beside it. The test sees items
      // added earlier in this loop too: when both halves are required and neither is shown, the
      // one with the lower number goes in and keeps the other out.
      const int alt = alternative(item);
      if (alt >= 0 && shown.Contains(TChtItem(alt))) continue;
      shown.Include(item);
    }
    // The default items are joined in whole, without the pair test above, so both halves of a pair
    // can end up in the slot this way.
    if (WithDefaults) {
      TItemSetRec def;
      GetDefChtItems(Style, set, false, def);
      shown += def.ChtIndexs;
    }
  }
}

// Takes the required items out of the same sets 2 to 28. Nothing records which items were added,
// so one that the slot showed on its own account goes too. The current content of ChtItemSets
// decides, so call this before changing it, and add the new items afterwards.
void RemoveChtItemsFromSlots(TChartStyle Style) {
  CheckStyle(Style);
  for (int set = 2; set <= 28; ++set) ChtSlots[Style][set].ChtIndexs -= ChtItemSets[Style];
}

// A style number past the table reads the chtNone row instead of throwing. The result is a copy,
// so the clearing below leaves ChtItemSets as it is.
TChtItems GetReqChtItems(TChartStyle Style) {
  TChtItems r = ChtItemSets[Style < ChtStyleRows ? Style : chtNone];
  // The set has room for 256 bits; those above the last real item are cleared so that stray bits
  // do not reach the caller.
  for (int i = ChtItemCount; i < 256; ++i) r.Bits().reset(i);
  return r;
}

bool IsSlotKind1to9(int Kind) { return Kind >= 1 && Kind <= 9; }

// Checks both numbers, then lets the overload that takes an item set work out the mode from the
// slot's items.
int GetSlotMode(TChartStyle Style, int SetIndex) {
  CheckStyle(Style);
  CheckSlot(SetIndex);
  return GetSlotMode(ThumbChtSlots[Style][SetIndex - ThumbSlotFirst].ChtIndexs);
}

void GetTrendArrow(int Kind, TChartStyle Style, int Set, QString& S) {
  CheckStyle(Style);
  CheckSet(Set);
  GetTrendArrow(Kind, ChartParams[Style][Set], S);
}

// ---- period services ----

int GetKikanValue(int Index, int Own) {
  // The two negative codes come before the range check, which would otherwise turn them into five
  // minutes: -99 is the half day and passes through, -1 means the caller's own value.
  if (Index == -99) return -99;
  if (Index == -1) return Own;
  // Any other index outside the table falls back to entry 4, five minutes. Index 13 gives 45,
  // while 18 is one past the end and gives 5.
  if (Index < 0 || Index >= int(KikanMenuItems.size())) Index = 4;
  return KikanMenuItems[Index].Value;
}

// Reads the minute row of the thumbnail parameters: FunId is the menu index and FunVal the slot's
// own period, used when FunId is -1.
int GetSlotKikan(int Slot) {
  CheckSlot(Slot);
  const TChartParam& p = ThumbChartParams[chtFun][Slot - ThumbSlotFirst];
  return GetKikanValue(p.FunId, p.FunVal);
}

// Turns a longer style into its position in the list of styles above Base. Minute charts offer
// only day (0) and week (1). For day and week the style numbered one above Base is 0 and the one
// two above is 1; a style at or below Base also gives 0.
int ShiftStyleToIndex(TChartStyle Base, TChartStyle Style) {
  switch (Base) {
    case chtFun:
      return Style == chtWeek ? 1 : 0;
    case chtDay:
    case chtWeek:
      return std::max(0, int(Style) - int(Base) - 1);
    default:
      return 0;
  }
}

// The way back from ShiftStyleToIndex. Monthly charts have the year as their only choice, so the
// index is ignored there.
TChartStyle ShiftIndexToStyle(TChartStyle Base, int Index) {
  switch (Base) {
    case chtFun:
      return Index == 1 ? chtWeek : chtDay;
    case chtDay:
    case chtWeek:
      // The clamp keeps an index that is too large or negative within the enum; -1 gives Base
      // itself.
      return TChartStyle(std::clamp(int(Base) + Index + 1, int(chtNone), int(chtYear)));
    case chtMon:
      return chtYear;
    default:
      return Base;
  }
}


// ---- comparison cache ----

void ClearDataExCds() {
  // Drops the rows and puts the code back to its starting mark, so the next ReadDataExCdTh goes to
  // the file.
  DataExCds.clear();
  DataExCdsCode = QStringLiteral("****");
}

// Overwrites all parameter sets and thumbnail slots of the styles chtFun to chtMon, including what
// the user has changed. Layouts are left alone; InitParamSetDefaults resets those as well.
void ResetParamSets() {
  for (int k = chtFun; k <= chtMon; ++k) {
    const auto style = TChartStyle(k);
    TSimThRec th;
    // Fetched once per style and copied to every set, since these values do not depend on the set.
    GetDefSimParams(style, 39, th);
    for (int i = 0; i < ChtSetCount; ++i) {
      GetDefChtItems(style, i, false, ChtSlots[k][i]);
      ChtSimThs[k][i] = th;
      GetDefChartParam(style, i, ChartParams[k][i]);
    }
    for (int s = ThumbSlotFirst; s <= ThumbSlotLast; ++s) {
      GetDefSlotItems(style, s, ThumbChtSlots[k][s - ThumbSlotFirst]);
      GetDefChartParamEx(style, s, ThumbChartParams[k][s - ThumbSlotFirst]);
    }
    // Comes after the loops because it adds to the item sets they have just loaded; run earlier,
    // it would be working on the old contents.
    ApplyChtItemsToSlots(style, false);
  }
}

void InitParamSetDefaults() {
  ResetParamSets();
  Layouts = DefLayouts;
}

// Fills DataExCds with the last Count closes of Code, oldest first. Returns false for an empty
// code, a missing file or a failed read, and true when the cache already holds the answer. Slot
// matters only for minute charts, where it gives the bar length.
bool ReadDataExCdTh(const QString& Code, TChartStyle Style, int Slot, int Count, bool Force) {
  if (Code.isEmpty()) return false;
  // Force skips the cache, for when the file may have changed. The test for empty rows is needed
  // because a missing file leaves the old key standing beside a cleared vector.
  if (!Force && Code == DataExCdsCode && Style == DataExCdsStyle && Count == DataExCdsCount && !DataExCds.empty())
    return true;
  try {
    DataExCds.clear();
    const QString fileName = GetKabukaFileName(Code, Style);
    if (!QFile::exists(fileName)) return false;
    TClientDataSet cds;
    cds.LoadFromFile(fileName);
    // The backward walk below depends on time order: it takes the newest records first and expects
    // those of one bar to lie together.
    cds.SetIndexFieldNames(QStringLiteral("Dt"));
    const TField* dt = cds.FieldByName(QStringLiteral("Dt"));
    const TField* ed = cds.FieldByName(QStringLiteral("Ed"));
    // Rows are filled from the end, so with Count 5 and three usable closes places 4, 3 and 2 are
    // set, and 0 and 1 keep their default values. A negative Count gives an empty vector and the
    // loop does not run.
    DataExCds.assign(size_t(std::max(Count, 0)), TDataExCd{});
    const int interval = Style == chtFun ? GetSlotKikan(Slot) : 0;
    int place = Count - 1;
    // Tells the first record apart from the rest, so that a bar start equal to the initial 0 of
    // groupStart is not taken for a bar already stored.
    bool inGroup = false;
    TDateTime groupStart = 0;
    cds.Last();
    while (place >= 0 && !cds.IsEmpty() && !cds.Bof()) {
      const Currency close = ed->AsCurrency();
      // Records with a close of zero or less are skipped without using up a place.
      if (close > Currency()) {
        if (Style != chtFun) {
          // The floor removes the time of day, leaving the whole day number as the key.
          DataExCds[size_t(place--)] = {std::floor(dt->AsFloat()), close};
        } else {
          // Minute records are grouped into the slot's bars; the latest
          // record of a bar gives its close.
          const TDateTime start = GetFunBarStart(Code, interval, dt->AsFloat());
          // Going backwards, the first record met in a bar is its latest, so its close is stored
          // and the earlier ones are passed over. In a five-minute bar with records at 9:04, 9:03
          // and 9:02, the 9:04 close is kept.
          if (!inGroup || start != groupStart) {
            DataExCds[size_t(place--)] = {start, close};
            groupStart = start;
            inGroup = true;
          }
        }
      }
      cds.Prior();
    }
    cds.Close();
    // The key is set only once the rows are complete, so a read that breaks off does not pass for
    // a finished one.
    DataExCdsCode = Code;
    DataExCdsStyle = Style;
    DataExCdsCount = Count;
    return true;
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("ReadDataExCdTh"), Code);
    // Rows may be half filled at this point; clearing them together with the code makes the next
    // call read afresh.
    ClearDataExCds();
    return false;
  }
}
