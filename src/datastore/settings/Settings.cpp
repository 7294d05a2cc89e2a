/*
 * Holds the storage of the settings globals declared in Settings.h and builds the built-in tables
 * they can be filled from: broker codes, browser links, column sets and group titles. The code and
 * link tables are built once, on the first call, and handed out as const references, while column
 * layouts and titles are returned by value. The globals do not take these values by themselves:
 * apart from LanMode they start blank here and are filled later. InitColumnLayout is the one
 * function here that writes a global, copying a built-in layout into Columns.
 */
#include "datastore/settings/Settings.h"

#include <QStringList>

// The version text here and in ProgramVersionDate is typed by hand and not derived from IniVersion
// (raw 180000 / 10,000 = 18.00), so a version change has to touch all three.
QString ProgramVersionLabel() { return QStringLiteral("Ruvelo Ver 18.00"); }
QString ProgramVersionDate() { return QStringLiteral("18.00 2026.10.17"); }

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. To edit rows, copy the table first, as RssReals does by being a separate array.
const TRssReals& DefRssReals() {
  static const TRssReals table = [] {
    // The braces blank all 15 rows, so the indexes not set below (5 to 9 and 12 to 14) stay
    // present but empty.
    TRssReals t{};
    t[0] = {QStringLiteral("5040469"), QStringLiteral("N225.FUT01.OS"), false};
    // Rows 1, 2 and 4 carry a broker code but no stock code, so they count as unused until a stock
    // code is entered.
    t[1] = {QString(), QStringLiteral("N225M.FUT01.OS"), false};
    t[2] = {QString(), QStringLiteral("MOT.FUT01.OS"), false};
    t[3] = {QStringLiteral("5040468"), QStringLiteral("TOPX.FUT01.OS"), false};
    t[4] = {QString(), QStringLiteral("JN400.FUT01.OS"), false};
    // The row number is the position in the table, so the jump from 4 to 10 must stay: closing the
    // gap would move these defaults to other rows.
    t[10] = {QStringLiteral("998407"), QStringLiteral("N225"), false};
    t[11] = {QStringLiteral("998405"), QStringLiteral("TOPX"), false};
    return t;
  }();
  return table;
}

// Slots without an entry keep an empty caption and URL. A link is addressed by its index, so a new
// one belongs in a free slot and not in between, which would shift the others.
const std::array<TBrowseURL, BrowseURLCount>& DefBrowseURLs() {
  static const std::array<TBrowseURL, BrowseURLCount> table = [] {
    std::array<TBrowseURL, BrowseURLCount> t{};
    t[0] = {QStringLiteral("ヤフー 詳細情報"), QStringLiteral("https://finance.yahoo.co.jp/quote/%s")};
    t[1] = {QStringLiteral("ヤフー 時系列"), QStringLiteral("https://finance.yahoo.co.jp/quote/%s/history")};
    t[4] = {QStringLiteral("四季報オンライン"), QStringLiteral("https://shikiho.toyokeizai.net/stocks/%s")};
    // This URL holds percent escapes besides "%s". The stock code must be put in by replacing the
    // literal "%s": QString::arg would take "%93" for a place marker, and a printf-style call
    // would misread the escapes too.
    t[5] = {QStringLiteral("日証金残高"),
            QStringLiteral("https://www.taisyaku.jp/de/stock/data.php?target=balance&div=%93%8C%8F%D8&code=%s")};
    // There is no "%s" here, so the address is the same for every stock.
    t[6] = {QStringLiteral("投資主体別売買動向"),
            QStringLiteral("https://www.traders.co.jp/domestic_stocks/stocks_data/investment_3/investment_3.asp")};
    t[15] = {QStringLiteral("米ヤフー"), QStringLiteral("https://finance.yahoo.com/quote/%s")};
    t[16] = {QStringLiteral("香港ヤフー"), QStringLiteral("https://hk.finance.yahoo.com/q?s=%s")};
    return t;
  }();
  return table;
}

// Returns a copy, so the caller may change it freely. For example, page 0 gives {1, 0} in its
// second slot, and page 1 ends with an empty slot because its set has only 11 columns.
TColumnLayout DefColumnLayout(int page) {
  // (kind, sub-index) of slots 1..12 of the sets Ａ .. Ｋ; Ｌ is empty.
  static const int layouts[11][ColumnSlotCount][2] = {
      {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {3, 0}, {3, 1}, {3, 2}, {23, 0}, {23, 1}, {22, 0}, {22, 1}, {22, 2}},
      {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 11}, {-1, -1}},
      {{7, 0}, {8, 0}, {9, 0}, {7, 1}, {8, 1}, {9, 1}, {7, 2}, {8, 2}, {9, 2}, {55, 0}, {55, 1}, {55, 2}},
      {{67, 8}, {73, 8}, {43, 0}, {43, 1}, {10, 0}, {12, 0}, {10, 1}, {12, 1}, {14, 0}, {14, 1}, {42, 0}, {42, 1}},
      {{15, 0}, {32, 0}, {33, 0}, {15, 1}, {32, 1}, {33, 1}, {44, 0}, {106, 0}, {45, 0}, {24, 0}, {41, 0}, {27, 0}},
      {{48, 0}, {48, 1}, {49, 0}, {49, 1}, {50, 0}, {50, 1}, {51, 0}, {52, 0}, {53, 0}, {54, 0}, {26, 0}, {26, 1}},
      {{47, 0}, {47, 1}, {34, 0}, {17, 0}, {34, 1}, {17, 1}, {25, 0}, {25, 1}, {35, 0}, {18, 0}, {35, 1}, {18, 1}},
      {{16, 0}, {36, 0}, {37, 0}, {16, 1}, {36, 1}, {20, 0}, {68, 0}, {69, 0}, {70, 0}, {71, 0}, {72, 0}, {72, 1}},
      {{21, 0}, {21, 1}, {21, 2}, {28, 0}, {28, 1}, {28, 2}, {56, 0}, {56, 1}, {56, 2}, {57, 0}, {57, 1}, {57, 2}},
      {{61, 0}, {62, 0}, {63, 0}, {64, 0}, {31, 0}, {31, 1}, {31, 2}, {65, 0}, {66, 0}, {29, 0}, {30, 0}, {38, 0}},
      {{4, 0}, {4, 8}, {4, 9}, {173, 8}, {174, 8}, {175, 8}, {5, 8}, {6, 8}, {164, 8}, {167, 8}, {168, 8}, {169, 8}},
  };
  // The default initialisers of TColumnSlot make every slot -1/-1, which is already the right
  // answer for page 11 and for a number out of range.
  TColumnLayout layout{};
  // The limit is the row count of the table above, not ColumnSetCount (12): page 11 is a valid set
  // but has no row, and reading one would run past the array. Raise both 11s together when a row
  // is added.
  if (page >= 0 && page < 11)
    for (int i = 0; i < ColumnSlotCount; ++i) layout[i] = {layouts[page][i][0], layouts[page][i][1]};
  return layout;
}

// Overwrites whatever the set held. The limit here is ColumnSetCount, so page 11 is accepted and
// becomes an empty set, while other numbers leave Columns untouched.
void InitColumnLayout(int page) {
  if (page >= 0 && page < ColumnSetCount) Columns[page] = DefColumnLayout(page);
}

// Group n takes character n - 1 of the labels, so group 11 becomes "グループ[Ａ]". The string must keep
// exactly GrpCount characters of one UTF-16 unit each, or the labels after a change shift against
// their groups.
QString DefaultGrpTitle(int n) {
  // Labels of the 79-group alphabet, group 1 first.
  static const QString labels = QStringLiteral(
      "１２３４５６７８９０ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ（）＋－"
      "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨ分");
  // Tested before the lookup: for 80, mid() would find nothing and the title would come out with
  // empty brackets.
  if (n < 1 || n > GrpCount) return {};
  // The three fixed titles replace the labels at their positions (１, Ｚ and 分). Those characters
  // still have to stay in the string to keep the later ones in place.
  if (n == 1) return QStringLiteral("持ち株・注目株");
  if (n == GrpCount) return QStringLiteral("分足対応");
  if (n == 36) return QStringLiteral("異常銘柄：株価読込とスクリーニングなし");
  return QStringLiteral("グループ[%1]").arg(labels.mid(n - 1, 1));
}

// Having static storage, the numbers and flags without an initialiser start at 0 and false, and
// the strings start empty. That is only the state before the first read; a key's real default
// belongs in the key table, not here.
Currency Ver;
Currency SmpVer;
Currency NewVerCheck;
TDateTime NewVerExeDt;
QString SvSynchroNam;
// Set by name and not left to zero, so the mode before the first read does not depend on the order
// of the enumerators.
TLanMode LanMode = TLanMode::Standalone;
QString SvDatDir;
QPoint AnalyzePos;
bool LastQAShow;
bool Splash;
bool LastTabs;
int LastTabIndex;
bool StKakugen;
int StartWeb;
int StartWebDt;
bool StartScr;
TDateTime LastWebDt;
int ThreadCnt;
int AllWebYear;
bool AllWebKBDel;
int OverWebDay;
int WebSinyo;
bool WebDetail;
bool WebDetailNam;
bool AfterWeb;
bool DekiSuitei;
bool RealAfterWM;
bool RealAfterPR;
bool FunActiv;
bool FunStartFlg;
int FunStDay;
int FunEdDay;
int FunMaxRead;
QString FunStTm1, FunEdTm1, FunStTm2, FunEdTm2;
QString HkFunStTm1, HkFunEdTm1, HkFunStTm2, HkFunEdTm2;
int HkFunJisa;
bool RakutenKyoka;
bool RakutenFun;
bool RakutenAuto;
QString Ms2Exe;
int Ms2State;
QString Ms2ShCut;
// Starts empty like the other strings, so an empty value can also mean that the store has not been
// asked yet.
QString MsLoginPW;
int MsRssAsiShu;
QString MsAutoXL;
bool MsAutoKyoka;
int MsAutoState;
int MsAutoHeight;
// Starts with blank rows; the built-in ones come from DefRssReals and have to be copied in.
TRssReals RssReals;
QString RssFunStTm1, RssFunEdTm1, RssFunStTm2, RssFunEdTm2;
TDateTime SakiKaitei;
bool GrpSisu;
TDateTime GrpSisuBi;
int TabletMenu;
int TabletDrag;
int CheckNewVer;
int CPUkubun;
bool ScrExe;
int PrnPixel;
int FunBeep;
int ErrorWuvi;
int QABeep;
int JPFrom;
int USFrom;
int HKfromUS;
QString JPSiteUrl;
QString USSiteUrl;
QString HKSiteUrl;
QString ChartApiUrl;
QString JPSite2Url;
QString ArchiveUrl;
QString UpdateUrl;
bool HKNewIndex;
bool CalcTickFun;
bool CalcSameVal;
QString CalcSessions;
int CalcIdx;
int CalcKey;
Currency CalcCorr;
Currency CalcProfit;
Currency CalcRisk;
int CalcKaIndex;
int CalcJoIndex;
int CalcSetSim;
int CalcSetSess;
int TitleFontT;
int TitleFontC;
int CalcUKCnt;
int Chart3L;
int Chart2L;
int Chart3H;
int TreeDnH;
int IdxPageH;
bool GetShowForm;
bool ScrShowForm;
bool ScrTaishaku;
bool ScrBeforeCls;
std::array<int, 13> FormColors;
bool TreeExpand;
int iBrowseURL;
std::array<TBrowseURL, BrowseURLCount> BrowseURLs;
int BrowseKn;
int BrowseTab;
int FunDataGyo;
bool FunSaveDel;
QString BackUpDir;
int AutoBackKn;
int AutoBackNo;
QString PortFile;
int PortCd;
int PortTtlGyo;
int PortTickKn;
int PortOldDataT;
int PortOldDataF;
int PortOldDataD;
bool PortSortAsc;
bool PortNumComma;
bool PortDecimal;
bool PortUz;
bool PortKz;
bool PortTxt;
bool PortClose;
int PortMsAsiShu;
int PortOkAsiShu;
bool PortBConv4;
int PortConv4;
QString CdPortFile;
int CdUpName;
int CdUpDustDel;
bool SnapAll;
int SnapJQuality;
QString SnapFile;
bool SnapEdit;
QString SnapExe;
bool TreePin;
bool IndexPin;
bool IndexPinTh;
int AutoPinOpen;
int PCCodeLink;
bool UsePFKey;
std::array<int, 3> NavInts;
// This array and the four after it share the length TreeSijoCount, so one row index addresses the
// same market row in each of them.
std::array<QString, TreeSijoCount> TreeSijos;
std::array<QString, TreeSijoCount> TreeSjCaps;
std::array<QString, TreeSijoCount> TreeSjGroups;
std::array<bool, TreeSijoCount> TreeSjJuns;
std::array<int, TreeSijoCount> TreeSjAndOr;
bool CmbSijoAuto;
int TreeDsp;
bool TreeCodeDsp;
bool TreeGsDsp;
bool TreeMinM;
int TreeMinMony;
QString TreeOutFile;
bool TreeOutEx;
bool TreeOutTxt, TreeOutTxt2, TreeOutTxt3;
int TreeTopCnt;
int TreeGTopCnt;
int ColumnGyosh;
int ColumnNkExp;
int ColumnCount;
int ColumnPos;
int ColumnId;
int ColumnWidth;
bool ColumnICheck;
// Every slot starts as -1/-1, so a set shows as empty until InitColumnLayout or the settings
// reader fills it.
std::array<TColumnLayout, ColumnSetCount> Columns;
// One element longer than the group count, so that the group number is the index: GrpTitle[n]
// pairs with DefaultGrpTitle(n), and element 0 is left over.
std::array<QString, GrpCount + 1> GrpTitle;
int GrpClear;
int GrpMark;
int GrpCalc;
QString GrpInFile;
bool GrpCnv5To4;
bool GrpCdMst;
int ThumbStyle;
int ThumbIniMode;
int ThumbCnt;
int ThumbNx;
int ThumbNy;
bool ThumRealScr;
int ThumbReal;
int ChartLayout;
bool ChartToTree;
QString ChartCd;
int ChartTxtNo;
std::array<QString, 4> ChartZenTxt;
bool ChartRealScr;
int ChartReal;
QString BrowsKsURL;
QString TradingKz;
QString RngCdList;
int KsHasu;
bool GenCeil;
int TradingDsp;
int TradingSort;
int PlKz;
QString PlChkKzA, PlChkKzB, PlChkKzC;
QString PlKzNamA, PlKzNamB, PlKzNamC;
int PlSelDate;
int PlStartDt;
int PlEndDt;
int PlDsp;
Currency PlTax;
bool PlRiekiPrn;
QString PlShokoCd;
int PlShokoStp;
int PlShokoTa;
int PlValListW;
bool ScrDay, ScrWeek, ScrMon;
int QAWait;
