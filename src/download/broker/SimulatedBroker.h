#pragma once
// A scripted broker for the tests of the broker link: windows with titles,
// a trading tool that shows its login window and, after the login, its main
// window "MarketSpeed2" and "ホーム"; two spreadsheet connections with
// add-ins, an RSS workbook whose A5 state text follows a script ("配信中",
// "正しく入力", "存在しない銘柄コード"), and the auto-trading workbook opened
// from its file. Waits move its own clock, so a test of minutes of waiting
// runs at once. Every operation is written to Log in a short form.

#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "download/broker/BrokerBridge.h"

class TSimulatedBroker final : public TBrokerBridge {
 public:
  struct TWindow {
    QString Title;
    bool Visible = true;
    TBrokerWndState State = bwsNormal;
    QRect Rect;
  };
  struct TExcel {
    bool Open = false;
    bool Visible = false;
    bool DisplayAlerts = true;
    TBrokerWnd Wnd = 0;
    QString Caption;
    QStringList AddIns;
    std::vector<bool> Installed;
    int Creates = 0;
  };

  // ---- the script
  bool ToolStarts = true;        // StartTool opens the login window
  int LoginAfterMs = 1000;       // the login window takes the foreground after this
  int MainAfterMs = 3000;        // the tool's windows appear this long after the login
  bool ExcelStarts = true;       // CreateExcel succeeds
  QStringList ExcelAddIns{QStringLiteral("MarketSpeed2_RSS_64bit"), QStringLiteral("MarketSpeed2_RSS_32bit"),
                          QStringLiteral("MarketSpeed2_RSS")};
  int FrontRefusals = 0;         // this many BringToFront calls fail first
  // The RSS sheet's A5 text after a connect request: by default "配信中"
  // for a sheet with the formula and a code not in UnknownCodes.
  QStringList UnknownCodes;
  std::function<QString(const std::map<QString, QString>& cells)> RssAnswer;

  // ---- what happened
  QStringList Log;
  qint64 ClockMs = 0;
  std::map<TBrokerWnd, TWindow> Windows;
  TBrokerWnd Foreground = 0;
  QString TypedPassword;         // what Login typed
  TBrokerWnd TypedInto = 0;      // and where
  int ConnectRequests = 0;       // "Y1" sequences sent
  std::vector<qint64> RequestTimes;
  TExcel Excels[2];
  std::vector<std::map<QString, QString>> Sheets;
  bool RssBook = false;
  bool AutoBook = false;
  QString AutoBookPath;
  int AutoOpens = 0;

  TBrokerWnd AddWindow(const QString& title, bool visible = true);
  TWindow* Window(const QString& title);
  TExcel& Excel(TExcelKind kind) { return Excels[kind == TExcelKind::Rss ? 0 : 1]; }

  void Wait(int ms) override;
  TBrokerWnd FindWindowByTitle(const QString& part) override;
  TBrokerWnd FindWindowExact(const QString& title) override;
  bool IsWindow(TBrokerWnd wnd) override { return Windows.count(wnd) != 0; }
  bool BringToFront(TBrokerWnd wnd) override;
  TBrokerWnd ForegroundWindow() override { return Foreground; }
  QString WindowTitle(TBrokerWnd wnd) override;
  void ShowWindow(TBrokerWnd wnd, TBrokerWndState state) override;
  void MoveWindow(TBrokerWnd wnd, const QRect& rect) override;
  void CloseWindow(TBrokerWnd wnd) override;
  int WorkAreaHeight() override { return 1040; }
  void SendKeys(const QString& keys) override;
  TBrokerWnd StartTool(const QString& exePath) override;
  bool Login(TBrokerWnd loginWnd, const QString& password) override;
  bool CreateExcel(TExcelKind kind) override;
  bool ExcelOpen(TExcelKind kind) override { return Excel(kind).Open; }
  void SetDisplayAlerts(TExcelKind kind, bool on) override { Excel(kind).DisplayAlerts = on; }
  void SetExcelVisible(TExcelKind kind, bool visible) override;
  TBrokerWnd ExcelWindow(TExcelKind kind) override { return Excel(kind).Wnd; }
  QString ExcelCaption(TExcelKind kind) override { return Excel(kind).Caption; }
  void QuitExcel(TExcelKind kind) override;
  int AddInCount(TExcelKind kind) override { return int(Excel(kind).AddIns.size()); }
  QString AddInName(TExcelKind kind, int index) override { return Excel(kind).AddIns.value(index); }
  void SetAddInInstalled(TExcelKind kind, int index, bool installed) override;
  bool AddInIsOpen(TExcelKind kind, int index) override;
  bool NewRssBook(int sheets) override;
  bool RssBookOpen() override { return RssBook; }
  int RssSheetCount() override { return RssBook ? int(Sheets.size()) : 0; }
  void ClearSheet(int sheet) override;
  void ActivateSheet(int sheet) override { Log << QStringLiteral("activate %1").arg(sheet); }
  void SetCell(int sheet, const QString& cell, const QString& value) override;
  QString CellText(int sheet, const QString& cell) override;
  void CloseRssBook() override;
  bool OpenAutoBook(const QString& path) override;
  bool AutoBookOpen() override { return AutoBook; }
  void SaveCloseAutoBook() override;

 private:
  struct TEvent {
    qint64 At;
    std::function<void()> Run;
  };
  std::vector<TEvent> Events_;
  TBrokerWnd NextWnd_ = 100;
  bool Answered_ = false;  // a connect request since the sheet was written
  void At(qint64 ms, std::function<void()> run) { Events_.push_back({ClockMs + ms, std::move(run)}); }
};
