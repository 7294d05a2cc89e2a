#pragma once
// The broker bridge of this platform: the broker's trading tool and the
// spreadsheet program with its add-in do not exist here, so no window is
// ever found, the tool and the spreadsheet program never start and nothing
// else happens; the commands see it as unavailable and say so instead of
// trying.

#include "download/broker/BrokerBridge.h"

class TUnavailableBroker final : public TBrokerBridge {
 public:
  bool Available() const override { return false; }
  void Wait(int ms) override;
  TBrokerWnd FindWindowByTitle(const QString&) override { return 0; }
  TBrokerWnd FindWindowExact(const QString&) override { return 0; }
  bool IsWindow(TBrokerWnd) override { return false; }
  bool BringToFront(TBrokerWnd) override { return false; }
  TBrokerWnd ForegroundWindow() override { return 0; }
  QString WindowTitle(TBrokerWnd) override { return QString(); }
  void ShowWindow(TBrokerWnd, TBrokerWndState) override {}
  void MoveWindow(TBrokerWnd, const QRect&) override {}
  void CloseWindow(TBrokerWnd) override {}
  int WorkAreaHeight() override { return 0; }
  void SendKeys(const QString&) override {}
  TBrokerWnd StartTool(const QString&) override { return 0; }
  bool Login(TBrokerWnd, const QString&) override { return false; }
  bool CreateExcel(TExcelKind) override { return false; }
  bool ExcelOpen(TExcelKind) override { return false; }
  void SetDisplayAlerts(TExcelKind, bool) override {}
  void SetExcelVisible(TExcelKind, bool) override {}
  TBrokerWnd ExcelWindow(TExcelKind) override { return 0; }
  QString ExcelCaption(TExcelKind) override { return QString(); }
  void QuitExcel(TExcelKind) override {}
  int AddInCount(TExcelKind) override { return 0; }
  QString AddInName(TExcelKind, int) override { return QString(); }
  void SetAddInInstalled(TExcelKind, int, bool) override {}
  bool AddInIsOpen(TExcelKind, int) override { return false; }
  bool NewRssBook(int) override { return false; }
  bool RssBookOpen() override { return false; }
  int RssSheetCount() override { return 0; }
  void ClearSheet(int) override {}
  void ActivateSheet(int) override {}
  void SetCell(int, const QString&, const QString&) override {}
  QString CellText(int, const QString&) override { return QString(); }
  void CloseRssBook() override {}
  bool OpenAutoBook(const QString&) override { return false; }
  bool AutoBookOpen() override { return false; }
  void SaveCloseAutoBook() override {}
};
