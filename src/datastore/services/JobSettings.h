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
// so a new setting cannot be left out of the copy.

#include <memory>
#include <type_traits>
#include <vector>

#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/settings/Settings.h"

// Every settings global of Settings.h.
// clang-format off
#define RUVELO_SETTINGS_GLOBALS(X) \
  X(Ver) X(SmpVer) X(NewVerCheck) X(NewVerExeDt) X(SvSynchroNam) X(LanMode) X(SvDatDir) X(AnalyzePos) \
  X(LastQAShow) X(Splash) X(LastTabs) X(LastTabIndex) X(StKakugen) X(StartWeb) X(StartWebDt) \
  X(StartScr) X(LastWebDt) X(ThreadCnt) X(AllWebYear) X(AllWebKBDel) X(OverWebDay) X(WebSinyo) \
  X(WebDetail) X(WebDetailNam) X(AfterWeb) X(DekiSuitei) X(RealAfterWM) X(RealAfterPR) X(FunActiv) \
  X(FunStartFlg) X(FunStDay) X(FunEdDay) X(FunMaxRead) X(FunStTm1) X(FunEdTm1) X(FunStTm2) X(FunEdTm2) \
  X(HkFunStTm1) X(HkFunEdTm1) X(HkFunStTm2) X(HkFunEdTm2) X(HkFunJisa) \
  X(RakutenKyoka) X(RakutenFun) X(RakutenAuto) X(Ms2Exe) X(Ms2State) X(Ms2ShCut) X(MsLoginPW) \
  X(MsRssAsiShu) X(MsAutoXL) X(MsAutoKyoka) X(MsAutoState) X(MsAutoHeight) X(RssReals) \
  X(RssFunStTm1) X(RssFunEdTm1) X(RssFunStTm2) X(RssFunEdTm2) \
  X(SakiKaitei) X(GrpSisu) X(GrpSisuBi) X(TabletMenu) X(TabletDrag) X(CheckNewVer) X(CPUkubun) \
  X(ScrExe) X(PrnPixel) X(FunBeep) X(ErrorWuvi) X(QABeep) X(JPFrom) X(USFrom) X(HKfromUS) \
  X(JPSiteUrl) X(USSiteUrl) X(HKSiteUrl) X(ChartApiUrl) X(JPSite2Url) \
  X(HKNewIndex) X(CalcTickFun) X(CalcSameVal) X(CalcSessions) X(CalcIdx) X(CalcKey) X(CalcCorr) \
  X(CalcProfit) X(CalcRisk) X(CalcKaIndex) X(CalcJoIndex) X(CalcSetSim) X(CalcSetSess) X(TitleFontT) \
  X(TitleFontC) X(CalcUKCnt) X(Chart3L) X(Chart2L) X(Chart3H) X(TreeDnH) X(GetShowForm) X(ScrShowForm) \
  X(ScrTaishaku) X(ScrBeforeCls) X(FormColors) X(TreeExpand) X(iBrowseURL) X(BrowseURLs) X(BrowseKn) \
  X(BrowseTab) X(FunDataGyo) X(FunSaveDel) X(BackUpDir) X(AutoBackKn) X(AutoBackNo) X(PortFile) \
  X(PortCd) X(PortTtlGyo) X(PortTickKn) X(PortOldDataT) X(PortOldDataF) X(PortOldDataD) X(PortSortAsc) \
  X(PortNumComma) X(PortDecimal) X(PortUz) X(PortKz) X(PortTxt) X(PortClose) X(PortMsAsiShu) \
  X(PortOkAsiShu) X(PortBConv4) X(PortConv4) X(CdPortFile) X(CdUpName) X(CdUpDustDel) X(SnapAll) \
  X(SnapJQuality) X(SnapFile) X(SnapEdit) X(SnapExe) X(TreePin) X(IndexPin) X(IndexPinTh) \
  X(AutoPinOpen) X(PCCodeLink) X(UsePFKey) X(NavInts) X(TreeSijos) X(TreeSjCaps) X(TreeSjGroups) \
  X(TreeSjJuns) X(TreeSjAndOr) X(CmbSijoAuto) X(TreeDsp) X(TreeCodeDsp) X(TreeGsDsp) X(TreeMinM) \
  X(TreeMinMony) X(TreeOutFile) X(TreeOutEx) X(TreeOutTxt) X(TreeOutTxt2) X(TreeOutTxt3) \
  X(TreeTopCnt) X(TreeGTopCnt) \
  X(ColumnGyosh) X(ColumnNkExp) X(ColumnCount) X(ColumnPos) X(ColumnId) X(ColumnWidth) X(ColumnICheck) \
  X(Columns) X(GrpTitle) X(GrpClear) X(GrpMark) X(GrpCalc) X(GrpInFile) X(GrpCnv5To4) X(GrpCdMst) \
  X(ThumbStyle) X(ThumbIniMode) X(ThumbCnt) X(ThumbNx) X(ThumbNy) X(ThumRealScr) X(ThumbReal) \
  X(ChartLayout) X(ChartToTree) X(ChartCd) X(ChartTxtNo) X(ChartZenTxt) X(ChartRealScr) X(ChartReal) \
  X(BrowsKsURL) X(TradingKz) X(RngCdList) X(KsHasu) X(GenCeil) X(TradingDsp) X(TradingSort) X(PlKz) \
  X(PlChkKzA) X(PlChkKzB) X(PlChkKzC) X(PlKzNamA) X(PlKzNamB) X(PlKzNamC) \
  X(PlSelDate) X(PlStartDt) X(PlEndDt) X(PlDsp) X(PlTax) X(PlRiekiPrn) \
  X(PlShokoCd) X(PlShokoStp) X(PlShokoTa) X(PlValListW) X(ScrDay) X(ScrWeek) X(ScrMon) X(QAWait)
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
#define RUVELO_COPY_MEMBER(name) std::remove_cv_t<decltype(::name)> name;
  RUVELO_SETTINGS_GLOBALS(RUVELO_COPY_MEMBER)
};

// Not TChartSettingsCopy: that name belongs to the chart's own settings
// copy (chart/ChartSettingsCopy.h), and two classes of one name in one
// program share their inline members (a destructor of one freeing the
// other's fields).
struct TJobChartSettings {
  RUVELO_CHART_SETTINGS(RUVELO_COPY_MEMBER)
#undef RUVELO_COPY_MEMBER
};

class TJobSettings {
 public:
  // Copies the settings globals and the chart settings store. Main thread
  // only (throws elsewhere): that is where they are written.
  static std::shared_ptr<const TJobSettings> Take();

  TSettingsGlobalsCopy Globals;
  TJobChartSettings Chart;

 private:
  TJobSettings() = default;
};
using TJobSettingsPtr = std::shared_ptr<const TJobSettings>;

// The names of the two lists, in list order (for the completeness test).
const std::vector<const char*>& SettingsGlobalsCopied();
const std::vector<const char*>& ChartSettingsCopied();
