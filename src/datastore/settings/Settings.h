#pragma once
// The settings globals: every key of Ruvelo.ini is read at start into the
// variable of the same name (or into the window that owns it) and kept for
// the whole run; WriteIni stores them back. The key table in IniKeys.cpp
// declares each key's section, type, default and range once.
//
// The globals are written on the main thread only; a worker reads its job's
// copy of them (services/JobSettings.h), never the globals.
// Defaults here are the built-in values before the first ReadIni.

#include <QPoint>
#include <QString>
#include <array>

#include "datastore/settings/SettingsTypes.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

// Stores the built-in layout of set Page into Columns.
void InitColumnLayout(int page);

// ---- Version
extern Currency Ver;          // version of the file read (x 10,000)
extern Currency SmpVer;       // version of the sample data
extern Currency NewVerCheck;  // newest version seen by the new-version check
extern TDateTime NewVerExeDt;

// ---- Common
extern QString SvSynchroNam;
extern TLanMode LanMode;   // key RuveloLan
extern QString SvDatDir;   // server data folder of the client modes (key RuveloSvPath)
extern QPoint AnalyzePos;  // keys AnalyzePsX, AnalyzePsY

// ---- Option
extern bool LastQAShow;
extern bool Splash;
extern bool LastTabs;
extern int LastTabIndex;
extern bool StKakugen;
extern int StartWeb;
extern int StartWebDt;
extern bool StartScr;
extern TDateTime LastWebDt;
extern int ThreadCnt;
extern int AllWebYear;
extern bool AllWebKBDel;
extern int OverWebDay;
extern int WebSinyo;
extern bool WebDetail;
extern bool WebDetailNam;
extern bool AfterWeb;
extern bool DekiSuitei;
extern bool RealAfterWM;
extern bool RealAfterPR;
extern bool FunActiv;
extern bool FunStartFlg;
extern int FunStDay;
extern int FunEdDay;
extern int FunMaxRead;
extern QString FunStTm1, FunEdTm1, FunStTm2, FunEdTm2;
extern QString HkFunStTm1, HkFunEdTm1, HkFunStTm2, HkFunEdTm2;
extern int HkFunJisa;
extern bool RakutenKyoka;
extern bool RakutenFun;
extern bool RakutenAuto;
extern QString Ms2Exe;
extern int Ms2State;
extern QString Ms2ShCut;
// The trading tool's login password. Never in the settings file: it lives in
// the desktop's secret store (SecretStore.h), or for this run only. Read from
// the store when first needed (ReadLoginPassword, IniFile.h).
extern QString MsLoginPW;
extern int MsRssAsiShu;
extern QString MsAutoXL;
extern bool MsAutoKyoka;
extern int MsAutoState;
extern int MsAutoHeight;
extern TRssReals RssReals;
extern QString RssFunStTm1, RssFunEdTm1, RssFunStTm2, RssFunEdTm2;
extern TDateTime SakiKaitei;
extern bool GrpSisu;
extern TDateTime GrpSisuBi;
extern int TabletMenu;
extern int TabletDrag;
extern int CheckNewVer;
extern int CPUkubun;
extern bool ScrExe;
extern int PrnPixel;
extern int FunBeep;
extern int ErrorWuvi;
extern int QABeep;
extern int JPFrom;
extern int USFrom;
extern int HKfromUS;
// Base addresses of the quote sites the price readers call (scheme and
// host, optionally a path): the Japanese, US and Hong Kong quote sites, the
// chart interface (its host; the readers add the version path) and the
// second Japanese price site.
extern QString JPSiteUrl;
extern QString USSiteUrl;
extern QString HKSiteUrl;
extern QString ChartApiUrl;
extern QString JPSite2Url;
// Root address of the daily all-stock archive (its "k_data" folder lies below).
extern QString ArchiveUrl;
// Web folder of the update service (the new-version check, the stocks'
// ready daily files of the price install); empty: no service.
extern QString UpdateUrl;
extern bool HKNewIndex;
extern bool CalcTickFun;
extern bool CalcSameVal;
extern QString CalcSessions;
extern int CalcIdx;
extern int CalcKey;
extern Currency CalcCorr;
extern Currency CalcProfit;
extern Currency CalcRisk;
extern int CalcKaIndex;
extern int CalcJoIndex;
extern int CalcSetSim;
extern int CalcSetSess;
extern int TitleFontT;
extern int TitleFontC;
extern int CalcUKCnt;
extern int Chart3L;
extern int Chart2L;
extern int Chart3H;
extern int TreeDnH;
extern int IdxPageH;  // the indicator panel's parameter page, percent of its split
extern bool GetShowForm;
extern bool ScrShowForm;
extern bool ScrTaishaku;
extern bool ScrBeforeCls;
extern std::array<int, 13> FormColors;  // 1..12 used
extern bool TreeExpand;
extern int iBrowseURL;
extern std::array<TBrowseURL, BrowseURLCount> BrowseURLs;
extern int BrowseKn;
extern int BrowseTab;

// ---- Other
extern int FunDataGyo;
extern bool FunSaveDel;

// ---- BackUp
extern QString BackUpDir;
extern int AutoBackKn;
extern int AutoBackNo;

// ---- Port
extern QString PortFile;
extern int PortCd;
extern int PortTtlGyo;
extern int PortTickKn;
extern int PortOldDataT;
extern int PortOldDataF;
extern int PortOldDataD;
extern bool PortSortAsc;
extern bool PortNumComma;
extern bool PortDecimal;
extern bool PortUz;
extern bool PortKz;
extern bool PortTxt;
extern bool PortClose;
extern int PortMsAsiShu;
extern int PortOkAsiShu;
extern bool PortBConv4;
extern int PortConv4;

// ---- CdPort, CdUp, Snap
extern QString CdPortFile;
extern int CdUpName;
extern int CdUpDustDel;
extern bool SnapAll;
extern int SnapJQuality;
extern QString SnapFile;
extern bool SnapEdit;
extern QString SnapExe;

// ---- View (actChartData, actVF, actVB live in the main window)
extern bool TreePin;
extern bool IndexPin;
extern bool IndexPinTh;
extern int AutoPinOpen;
extern int PCCodeLink;
extern bool UsePFKey;
extern std::array<int, 3> NavInts;

// ---- STree (cmbSijo lives in the main window)
extern std::array<QString, TreeSijoCount> TreeSijos;
extern std::array<QString, TreeSijoCount> TreeSjCaps;  // 0 and 1 are fixed
extern std::array<QString, TreeSijoCount> TreeSjGroups;
extern std::array<bool, TreeSijoCount> TreeSjJuns;
extern std::array<int, TreeSijoCount> TreeSjAndOr;

// ---- Tree
extern bool CmbSijoAuto;
extern int TreeDsp;
extern bool TreeCodeDsp;
extern bool TreeGsDsp;
extern bool TreeMinM;
extern int TreeMinMony;
extern QString TreeOutFile;
extern bool TreeOutEx;
extern bool TreeOutTxt, TreeOutTxt2, TreeOutTxt3;
extern int TreeTopCnt;
extern int TreeGTopCnt;
extern int ColumnGyosh;
extern int ColumnNkExp;
extern int ColumnCount;
extern int ColumnPos;
extern int ColumnId;
extern int ColumnWidth;
extern bool ColumnICheck;
extern std::array<TColumnLayout, ColumnSetCount> Columns;

// ---- Grp
extern std::array<QString, GrpCount + 1> GrpTitle;  // 1..79 used
extern int GrpClear;
extern int GrpMark;
extern int GrpCalc;
extern QString GrpInFile;
extern bool GrpCnv5To4;
extern bool GrpCdMst;

// ---- Thumb
extern int ThumbStyle;
extern int ThumbIniMode;
extern int ThumbCnt;
extern int ThumbNx;
extern int ThumbNy;
extern bool ThumRealScr;
extern int ThumbReal;

// ---- KBChart
extern int ChartLayout;
extern bool ChartToTree;
extern QString ChartCd;
extern int ChartTxtNo;
extern std::array<QString, 4> ChartZenTxt;  // 1..3 used
extern bool ChartRealScr;
extern int ChartReal;

// ---- Trading
extern QString BrowsKsURL;
extern QString TradingKz;
extern QString RngCdList;
extern int KsHasu;
extern bool GenCeil;
extern int TradingDsp;
extern int TradingSort;

// ---- PL
extern int PlKz;
extern QString PlChkKzA, PlChkKzB, PlChkKzC;
extern QString PlKzNamA, PlKzNamB, PlKzNamC;
extern int PlSelDate;
extern int PlStartDt;
extern int PlEndDt;
extern int PlDsp;
extern Currency PlTax;
extern bool PlRiekiPrn;
extern QString PlShokoCd;
extern int PlShokoStp;
extern int PlShokoTa;
extern int PlValListW;

// ---- Screening, QandA
extern bool ScrDay, ScrWeek, ScrMon;
extern int QAWait;
