#pragma once
// The broker link's commands on the bridge (BrokerBridge.h): the trading
// tool started with its login and stopped, the RSS workbook whose sheets make
// the add-in deliver a code's bars, the auto-trading workbook opened, closed
// and handed each new buy or sell mark, and the link's logs in the broker
// folder ("Rakuten/" of the program folder).
//
// Callers: the live feed of the main window, the options dialog and the
// price import from the broker tool. Each calls these routines as they
// stand; the settings they read come through the source the program
// registers (SetBrokerSettingsSource: the settings globals, read at each
// call), the dialogs through components/Dialogs.h. Main thread only.
//
//   Ms2Command(cmd, ...)   0 start and log in, 1 stop the trading tool;
//                          2 open, 3 close the RSS workbook, 4 ask for the
//                          bars of a code on sheet 0
//   AutoCommand(cmd, ...)  2 open, 3 close the auto-trading workbook, 5 hand
//                          it a mark (2 buy, -2 sell, 9 close-out) through
//                          "UKMark.csv"; every call first writes a line to
//                          the month's log
//
// Without a bridge to the broker's programs (BrokerAvailable false) nothing
// is tried and nothing written: the start with ShowErr says BrokerMissingMsg,
// every other command answers false quietly.
// Failures: a tool that does not start says "「マーケットスピードII」起動に失敗
// しました"; any other exception of a command is reported (ReportError) with
// the routine text "Ms2Command(<cmd>)" or "AutoCommand(<cmd>)" and ends it.

#include <QString>
#include <functional>

#include "download/broker/BrokerBridge.h"
#include "platform/Currency.h"

class QWidget;

// The settings the commands read.
struct TBrokerSettings {
  QString Ms2Exe;          // the trading tool's program file
  int Ms2State = 1;        // after login: 0 hide, 1 minimise, 2 leave the tool's window
  QString Ms2ShCut = QStringLiteral("Y2");  // the ribbon keys of the add-in's connect command
  int MsRssAsiShu = 0;     // bar kind of the requests, 0..9 (RssBarKindText)
  QString MsAutoXL = QStringLiteral("MsQuorvel.xlsm");  // the auto-trading workbook in the broker folder
  bool MsAutoKyoka = false;  // the user agreed to the auto-trading link
  int MsAutoState = 2;       // its window: 0 hidden, 1 minimised, 2 normal
  int MsAutoHeight = 580;    // its window's height
  bool RakutenFun = false;   // minute bars through the add-in
  // The login password, asked for only by the login (never kept here).
  std::function<QString()> LoginPassword;
  // The main window's left edge and width, for the workbook's window.
  int MainLeft = 0;
  int MainWidth = 1024;
};

// Where the commands read their settings (the program registers the
// globals; an empty function gives the defaults above).
void SetBrokerSettingsSource(std::function<TBrokerSettings()> source);
TBrokerSettings BrokerSettings();

// The trading tool's window as the last start found it (0 unknown).
extern TBrokerWnd Ms2Wnd;

// The window titles and texts the commands look for.
inline const QString Ms2Title = QStringLiteral("MarketSpeed2");
inline const QString Ms2LoginTitle = QStringLiteral("MARKETSPEED II ログイン");
inline const QString Ms2HomeTitle = QStringLiteral("ホーム");
inline const QString Ms2StartFailedMsg = QStringLiteral("「マーケットスピードII」起動に失敗しました");
inline const QString RssAddInName = QStringLiteral("MarketSpeed2_RSS");

// "1M", "2M", "3M", "4M", "5M", "10M", "15M", "30M", "60M", "D" by index;
// "1M" outside 0..9.
QString RssBarKindText(int index);
// The add-in's formula of a sheet: =RssChart(H1:N1, A1, "<kind>", <count>).
QString RssChartFormula(const QString& barKind, int count);

// True when the broker's programs can be reached; otherwise says
// BrokerMissingMsg (owned by Owner) and answers false.
bool BrokerReady(QWidget* owner = nullptr);

bool Ms2Command(int cmd, const QString& code, const QString& barKind, int count, bool showErr);
bool AutoCommand(int cmd, const QString& code, int mark, Currency price, const QString& text);

// One RSS sheet: cleared, the code in A1 and, with RakutenFun, the column
// titles in H1..N1 and the formula in A5. False for a sheet that does not
// exist or on any failure.
bool SetRssSheet(int index, const QString& code, int count, const QString& barKind);
// Asks the add-in to connect (cycles 0, 3, 6 and 9, and after a request that
// could not be sent) and reads Cell's state text up to 6 times a cycle:
// "配信中" true, "正しく入力" or "存在しない銘柄コード" false; false after 11
// cycles without either.
bool ConnectRssSheet(TExcelKind kind, int sheet, const QString& cell);
// Every add-in named like the broker's switched off (true when there were at
// least two); with Reinstall the ones that are not the 32-bit kind switched
// on again (true when at least two of them are open then).
bool ReinstallRssAddIn(TExcelKind kind, bool reinstall);
// Shows or hides the connection's window; shown, it is placed at 2, work
// area height - 755, 1024 x 500 once it has a window (11 checks, 50 ms apart).
void ShowExcel(TExcelKind kind, bool show);

// The broker folder's "<yyyy_mm_>Log.txt" of now or "UKMark.csv" for Name
// (ignoring case); empty for any other name.
QString RssLogFileName(const QString& name);
// Appends Line (Shift_JIS, CR-LF) to that file, created when missing;
// nothing for an unknown name. A file error raises Exception.
void AppendRssLog(const QString& name, const QString& line);
// The program folder followed by Name.
QString ExeDirFile(const QString& name);
