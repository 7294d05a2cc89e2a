#pragma once
// What a worker reads of the settings: a copy of the settings globals
// (Settings.h) and of the chart settings store (ChartSettingsStore.h,
// ChartPens.h), taken on the main thread when its job starts.
//
// The globals and the store are written on the main thread at any time (the
// options windows, a load, the recovery wizard's reset); a worker that read
// them directly would race with those writes. So a worker never reads them:
// the job gate takes one TJobSettings when it starts a job and hands the
// same read-only copy to every worker of that job (ServiceLinks.h), and the
// worker reads only that copy, which nobody writes.
//
// The members carry the names and types of the globals they copy
// (Settings->Globals.ThreadCnt, Settings->Chart.ChartParams[...]). The two
// lists below name every global once; a test compares them with the headers,
// so a new setting cannot be left out of the copy. This header does not
// include Settings.h: the code of the worker folders sees the copy and not
// the globals (the include check refuses Settings.h there).

#include <memory>
#include <type_traits>
#include <vector>

#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/settings/SettingsTypes.h"

// The array types of the globals, named so that the list can carry them.
using TChartZenTexts = std::array<QString, 4>;
using TGrpTitles = std::array<QString, GrpCount + 1>;
using TTreeSijoTexts = std::array<QString, TreeSijoCount>;
using TBrowseURLs = std::array<TBrowseURL, BrowseURLCount>;
using TColumnLayouts = std::array<TColumnLayout, ColumnSetCount>;
using TTreeSijoFlags = std::array<bool, TreeSijoCount>;
using TFormColorSet = std::array<int, 13>;
using TNavInts = std::array<int, 3>;
using TTreeSijoInts = std::array<int, TreeSijoCount>;

// Every settings global of Settings.h with its type (JobSettings.cpp checks
// each type against the global's own).
// clang-format off
#define RUVELO_SETTINGS_GLOBALS(X) \
  X(Currency, Ver) X(Currency, SmpVer) X(Currency, NewVerCheck) X(TDateTime, NewVerExeDt) \
  X(QString, SvSynchroNam) X(TLanMode, LanMode) X(QString, SvDatDir) X(QPoint, AnalyzePos) X(bool, LastQAShow) \
  X(bool, Splash) X(bool, LastTabs) X(int, LastTabIndex) X(bool, StKakugen) X(int, StartWeb) X(int, StartWebDt) \
  X(bool, StartScr) X(TDateTime, LastWebDt) X(int, ThreadCnt) X(int, AllWebYear) X(bool, AllWebKBDel) \
  X(int, OverWebDay) X(int, WebSinyo) X(bool, WebDetail) X(bool, WebDetailNam) X(bool, AfterWeb) \
  X(bool, DekiSuitei) X(bool, RealAfterWM) X(bool, RealAfterPR) X(bool, FunActiv) X(bool, FunStartFlg) \
  X(int, FunStDay) X(int, FunEdDay) X(int, FunMaxRead) X(QString, FunEdTm2) X(QString, HkFunEdTm2) \
  X(int, HkFunJisa) X(bool, RakutenKyoka) X(bool, RakutenFun) X(bool, RakutenAuto) X(QString, Ms2Exe) \
  X(int, Ms2State) X(QString, Ms2ShCut) X(QString, MsLoginPW) X(int, MsRssAsiShu) X(QString, MsAutoXL) \
  X(bool, MsAutoKyoka) X(int, MsAutoState) X(int, MsAutoHeight) X(TRssReals, RssReals) X(QString, RssFunEdTm2) \
  X(TDateTime, SakiKaitei) X(bool, GrpSisu) X(TDateTime, GrpSisuBi) X(int, TabletMenu) X(int, TabletDrag) \
  X(int, CheckNewVer) X(int, CPUkubun) X(bool, ScrExe) X(int, PrnPixel) X(int, FunBeep) X(int, ErrorWuvi) \
  X(int, QABeep) X(int, JPFrom) X(int, USFrom) X(int, HKfromUS) X(QString, JPSiteUrl) X(QString, USSiteUrl) \
  X(QString, HKSiteUrl) X(QString, ChartApiUrl) X(QString, JPSite2Url) X(QString, ArchiveUrl) X(QString, UpdateUrl) \
  X(bool, HKNewIndex) X(bool, CalcTickFun) \
  X(bool, CalcSameVal) X(QString, CalcSessions) X(int, CalcIdx) X(int, CalcKey) X(Currency, CalcCorr) \
  X(Currency, CalcProfit) X(Currency, CalcRisk) X(int, CalcKaIndex) X(int, CalcJoIndex) X(int, CalcSetSim) \
  X(int, CalcSetSess) X(int, TitleFontT) X(int, TitleFontC) X(int, CalcUKCnt) X(int, Chart3L) X(int, Chart2L) \
  X(int, Chart3H) X(int, TreeDnH) X(int, IdxPageH) X(bool, GetShowForm) X(bool, ScrShowForm) X(bool, ScrTaishaku) \
  X(bool, ScrBeforeCls) X(TFormColorSet, FormColors) X(bool, TreeExpand) X(int, iBrowseURL) \
  X(TBrowseURLs, BrowseURLs) X(int, BrowseKn) X(int, BrowseTab) X(int, FunDataGyo) X(bool, FunSaveDel) \
  X(QString, BackUpDir) X(int, AutoBackKn) X(int, AutoBackNo) X(QString, PortFile) X(int, PortCd) \
  X(int, PortTtlGyo) X(int, PortTickKn) X(int, PortOldDataT) X(int, PortOldDataF) X(int, PortOldDataD) \
  X(bool, PortSortAsc) X(bool, PortNumComma) X(bool, PortDecimal) X(bool, PortUz) X(bool, PortKz) \
  X(bool, PortTxt) X(bool, PortClose) X(int, PortMsAsiShu) X(int, PortOkAsiShu) X(bool, PortBConv4) \
  X(int, PortConv4) X(QString, CdPortFile) X(int, CdUpName) X(int, CdUpDustDel) X(bool, SnapAll) \
  X(int, SnapJQuality) X(QString, SnapFile) X(bool, SnapEdit) X(QString, SnapExe) X(bool, TreePin) \
  X(bool, IndexPin) X(bool, IndexPinTh) X(int, AutoPinOpen) X(int, PCCodeLink) X(bool, UsePFKey) \
  X(TNavInts, NavInts) X(TTreeSijoTexts, TreeSijos) X(TTreeSijoTexts, TreeSjCaps) \
  X(TTreeSijoTexts, TreeSjGroups) X(TTreeSijoFlags, TreeSjJuns) X(TTreeSijoInts, TreeSjAndOr) \
  X(bool, CmbSijoAuto) X(int, TreeDsp) X(bool, TreeCodeDsp) X(bool, TreeGsDsp) X(bool, TreeMinM) \
  X(int, TreeMinMony) X(QString, TreeOutFile) X(bool, TreeOutEx) X(bool, TreeOutTxt3) X(int, TreeTopCnt) \
  X(int, TreeGTopCnt) X(int, ColumnGyosh) X(int, ColumnNkExp) X(int, ColumnCount) X(int, ColumnPos) \
  X(int, ColumnId) X(int, ColumnWidth) X(bool, ColumnICheck) X(TColumnLayouts, Columns) X(TGrpTitles, GrpTitle) \
  X(int, GrpClear) X(int, GrpMark) X(int, GrpCalc) X(QString, GrpInFile) X(bool, GrpCnv5To4) X(bool, GrpCdMst) \
  X(int, ThumbStyle) X(int, ThumbIniMode) X(int, ThumbCnt) X(int, ThumbNx) X(int, ThumbNy) X(bool, ThumRealScr) \
  X(int, ThumbReal) X(int, ChartLayout) X(bool, ChartToTree) X(QString, ChartCd) X(int, ChartTxtNo) \
  X(TChartZenTexts, ChartZenTxt) X(bool, ChartRealScr) X(int, ChartReal) X(QString, BrowsKsURL) \
  X(QString, TradingKz) X(QString, RngCdList) X(int, KsHasu) X(bool, GenCeil) X(int, TradingDsp) \
  X(int, TradingSort) X(int, PlKz) X(QString, PlChkKzC) X(QString, PlKzNamC) X(int, PlSelDate) \
  X(int, PlStartDt) X(int, PlEndDt) X(int, PlDsp) X(Currency, PlTax) X(bool, PlRiekiPrn) X(QString, PlShokoCd) \
  X(int, PlShokoStp) X(int, PlShokoTa) X(int, PlValListW) X(bool, ScrMon) X(int, QAWait) \
  X(QString, FunStTm1) X(QString, FunEdTm1) X(QString, FunStTm2) X(QString, HkFunStTm1) X(QString, HkFunEdTm1) \
  X(QString, HkFunStTm2) X(QString, RssFunStTm1) X(QString, RssFunEdTm1) X(QString, RssFunStTm2) \
  X(bool, TreeOutTxt) X(bool, TreeOutTxt2) X(QString, PlChkKzA) X(QString, PlChkKzB) X(QString, PlKzNamA) \
  X(QString, PlKzNamB) X(bool, ScrDay) X(bool, ScrWeek)
// clang-format on

// Every table and single setting of the chart settings store (the
// thumbnails' comparison cache is main-thread only and not copied).
// clang-format off
#define RUVELO_CHART_SETTINGS(X) \
  X(ChtSlots) X(ChtSimThs) X(ChartParams) X(ThumbChtSlots) X(ThumbChartParams) X(StyleInis) \
  X(ChtItemSets) X(SimNames) X(SimSelect) X(Layouts) X(LinePens) X(ChartBands) X(DefMyFitKey) \
  X(ScrStyle) X(ScrIniMode) X(ScrAutoMode) X(ScrAutoCnt) X(ScrTasuCnt) X(ScrTasuAnd) X(ScrOldLim) \
  X(ScrOldDayS) X(ScrOldDayE) X(ChartATreeEx) X(ChartATreeId) X(ChartBTreeEx) X(ChartBTreeId) \
  X(CdList) X(ExCdTh) X(ChtMemoIme) X(AnimeSpeed) X(AnimeTime) X(bOldKikan) \
  X(StopLineColors)
// clang-format on

struct TSettingsGlobalsCopy {
#define RUVELO_COPY_TYPED_MEMBER(type, name) type name;
  RUVELO_SETTINGS_GLOBALS(RUVELO_COPY_TYPED_MEMBER)
#undef RUVELO_COPY_TYPED_MEMBER
};

// Not TChartSettingsCopy: that name belongs to the chart's own settings
// copy (chart/ChartSettingsCopy.h), and two classes of one name in one
// program share their inline members (a destructor of one freeing the
// other's fields).
struct TJobChartSettings {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is the member's name, no expression
#define RUVELO_COPY_MEMBER(name) std::remove_cv_t<decltype(::name)> name;
  RUVELO_CHART_SETTINGS(RUVELO_COPY_MEMBER)
#undef RUVELO_COPY_MEMBER
};

class TJobSettings {
 public:
  // Copies the settings globals and the chart settings store. Main thread
  // only (throws elsewhere): that is where they are written.
  static std::shared_ptr<const TJobSettings> Take();
  // Only the globals, for a reader on the main thread that needs none of the
  // chart settings store (the store is nearly all of a full copy's size).
  static TSettingsGlobalsCopy TakeGlobals();

  TSettingsGlobalsCopy Globals;
  TJobChartSettings Chart;

 private:
  TJobSettings() = default;
};
using TJobSettingsPtr = std::shared_ptr<const TJobSettings>;

// The names of the two lists, in list order (for the completeness test).
const std::vector<const char*>& SettingsGlobalsCopied();
const std::vector<const char*>& ChartSettingsCopied();
