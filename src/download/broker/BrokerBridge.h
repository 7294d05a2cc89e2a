#pragma once
// The bridge to the broker's programs: the trading tool, the spreadsheet
// program with the broker's RSS add-in and the user's auto-trading workbook.
// These are outside programs of the user's PC; every rule of the broker link
// (BrokerCommands.h) runs on the operations below and never on the programs
// themselves, so one implementation drives them and another stands in:
//   TUnavailableBroker  the product on this platform, where none of the
//                       programs exists: every start fails (UnavailableBroker.h)
//   TSimulatedBroker    a scripted broker for the tests (SimulatedBroker.h)
//
// Windows of outside programs are opaque numbers (0: none). The spreadsheet
// program is reached as two separate connections: the RSS one (a workbook of
// sheets whose formulas make the add-in deliver bars) and the auto-trading
// one (the user's workbook). Cells are named as in the sheet ("A1", "A5").
//
// The bridge only carries out; it decides nothing. Main thread only. An
// operation that fails in a way the rules cannot go on from raises
// Exception; the rules catch and report it.

#include <QRect>
#include <QString>
#include <cstdint>

using TBrokerWnd = uint64_t;

// The two connections to the spreadsheet program.
enum class TExcelKind { Rss, Auto };

// Window states of ShowWindow.
enum TBrokerWndState { bwsHide = 0, bwsMinimise = 1, bwsNormal = 2 };

class TBrokerBridge {
 public:
  virtual ~TBrokerBridge() = default;

  // Whether the broker's programs can be reached through this bridge at all
  // (false only for the stand-in of a platform without them).
  virtual bool Available() const { return true; }

  // Waits Ms milliseconds with the event loop turning (a simulated broker
  // moves its own clock instead).
  virtual void Wait(int ms) = 0;

  // ---- windows of the outside programs
  // A visible top-level window whose title contains Part (0 none).
  virtual TBrokerWnd FindWindowByTitle(const QString& part) = 0;
  // A top-level window whose title is exactly Title (0 none).
  virtual TBrokerWnd FindWindowExact(const QString& title) = 0;
  virtual bool IsWindow(TBrokerWnd wnd) = 0;
  // Brings Wnd to the foreground and lets it repaint; false when it could
  // not be brought there.
  virtual bool BringToFront(TBrokerWnd wnd) = 0;
  virtual TBrokerWnd ForegroundWindow() = 0;
  virtual QString WindowTitle(TBrokerWnd wnd) = 0;
  virtual void ShowWindow(TBrokerWnd wnd, TBrokerWndState state) = 0;
  virtual void MoveWindow(TBrokerWnd wnd, const QRect& rect) = 0;
  // Asks Wnd to close (the system's close command).
  virtual void CloseWindow(TBrokerWnd wnd) = 0;
  // Height of the screen's work area in pixels.
  virtual int WorkAreaHeight() = 0;
  // Keys into the foreground window: "VK_ESCAPE", "VK_MENU", "VK_RETURN" or
  // plain characters, typed one after the other.
  virtual void SendKeys(const QString& keys) = 0;

  // ---- the trading tool
  // Starts the tool from its program file; the window it opened first (0
  // when it did not start or opened none).
  virtual TBrokerWnd StartTool(const QString& exePath) = 0;
  // Logs in at the tool's login window LoginWnd with Password. The password
  // goes only here: never on the clipboard, never as keys to whatever window
  // has the foreground. The caller has checked LoginWnd as the login window;
  // the bridge types nothing unless it still is. True when it was typed.
  virtual bool Login(TBrokerWnd loginWnd, const QString& password) = 0;

  // ---- the spreadsheet program, per connection
  // Starts the program for the connection; false when it cannot be started.
  virtual bool CreateExcel(TExcelKind kind) = 0;
  virtual bool ExcelOpen(TExcelKind kind) = 0;
  virtual void SetDisplayAlerts(TExcelKind kind, bool on) = 0;
  virtual void SetExcelVisible(TExcelKind kind, bool visible) = 0;
  // The application's main window (0 while it has none).
  virtual TBrokerWnd ExcelWindow(TExcelKind kind) = 0;
  virtual QString ExcelCaption(TExcelKind kind) = 0;
  // Quits the program and lets go of every reference of the connection.
  virtual void QuitExcel(TExcelKind kind) = 0;
  // The add-ins of the connection, 0-based.
  virtual int AddInCount(TExcelKind kind) = 0;
  virtual QString AddInName(TExcelKind kind, int index) = 0;
  virtual void SetAddInInstalled(TExcelKind kind, int index, bool installed) = 0;
  virtual bool AddInIsOpen(TExcelKind kind, int index) = 0;

  // ---- the RSS workbook (RSS connection)
  // A new workbook with Sheets sheets (its first and the added ones).
  virtual bool NewRssBook(int sheets) = 0;
  virtual bool RssBookOpen() = 0;
  virtual int RssSheetCount() = 0;
  virtual void ClearSheet(int sheet) = 0;
  virtual void ActivateSheet(int sheet) = 0;
  virtual void SetCell(int sheet, const QString& cell, const QString& value) = 0;
  // The cell's value as text; raises when it cannot be read.
  virtual QString CellText(int sheet, const QString& cell) = 0;
  // Marks the workbook saved, closes and lets go of it.
  virtual void CloseRssBook() = 0;

  // ---- the auto-trading workbook (auto connection)
  // Opens the workbook file (links updated); false when it did not open.
  virtual bool OpenAutoBook(const QString& path) = 0;
  virtual bool AutoBookOpen() = 0;
  // Saves, marks saved, closes and lets go of it.
  virtual void SaveCloseAutoBook() = 0;
};

// The bridge the program uses: TUnavailableBroker until one is registered.
// The registration is not owned and must outlive its use; nullptr puts the
// unavailable one back.
TBrokerBridge& BrokerBridge();
void SetBrokerBridge(TBrokerBridge* bridge);
// Whether the broker's programs can be reached through the bridge in use.
// The commands, the options dialog's tests, the feed's menu and the import
// window's broker panel ask this alone, so registering a real bridge turns
// them all on.
bool BrokerAvailable();

// What the broker commands say where the broker's programs cannot be reached
// (also the tool tip of their controls).
inline const QString BrokerMissingMsg = QStringLiteral(
    "楽天ＲＳＳ２の連携には、証券会社のトレーディングツール「マーケットスピードII」と\r\n"
    "Excel および そのRSSアドインが必要です\r\n\r\n"
    "これらは Windows のプログラムで、このシステムにはありません");
