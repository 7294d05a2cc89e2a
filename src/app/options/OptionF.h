#pragma once
// " オプション設定": the program-wide settings on six tabs, built from the
// settings table (OptionTable.h). The controls are loaded when the dialog
// opens, checked and stored by OK and "適　用", and "初期値" puts the tab on
// view back to its built-in values. The broker's real-time rows and the
// browse addresses are grids of their own. What the stored settings change in
// the window around, and the broker and workbook tests, go through hooks the
// opener sets.

#include <QDialog>
#include <QHash>
#include <functional>

#include "datastore/settings/SettingsTypes.h"
#include "platform/Currency.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TKvGrid;
struct TOptionItem;

class TOptionF : public QDialog {
  Q_OBJECT
 public:
  explicit TOptionF(QWidget* parent = nullptr);
  ~TOptionF() override;

  QTabWidget* pgcOption = nullptr;
  TKvGrid* sgMsRssFun = nullptr;
  TKvGrid* sgURL = nullptr;
  QPushButton *btnOk = nullptr, *btnUpdate = nullptr, *btnCancel = nullptr, *btnDef = nullptr;
  QWidget* Control(const QString& name) const { return FControls.value(name); }

  // Loads every control from the settings.
  void LoadControls();
  // Checks the edits and the real-time rows, then stores; false (the focus
  // on the fault) when something is wrong.
  bool CheckAndStore();
  void btnDefClick();

  // ---- hooks of the opener
  // After a store: the window around applies the new look.
  std::function<void()> OnStored;
  // The main timers: stopped while storing, restarted when the dialog closes.
  std::function<void(bool on)> EnableTimers;
  // The broker feed: running (its companion reader's window exists), stop,
  // start; the trading tool's login and stop; the workbook link.
  std::function<bool()> FeedRunning;
  std::function<void()> FeedStop, FeedStart;
  std::function<bool()> BrokerLogin, BrokerStop;
  std::function<bool()> WorkbookOpen, WorkbookClose;
  std::function<bool(const QString& rssCd, int mark, Currency price, const QString& text)> WorkbookMark;
  // The test mark's text: the indicator mode of the active minute chart.
  std::function<QString()> MinuteChartModeName;
  // The download tool window (opened from this dialog).
  std::function<void()> ShowDownloadTool;
  std::function<bool()> WorkbookRunning;
  // The month's log file of the broker link.
  std::function<QString()> LogFile;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  QWidget* MakeControl(const TOptionItem& item, QWidget* parent);
  void BuildRssTab(QWidget* page, class QGridLayout* grid);
  void BuildMsAutoTab(QWidget* page, class QGridLayout* grid);
  void BuildUrlTab(QWidget* page, class QGridLayout* grid);
  void LoadItem(const TOptionItem& item);
  void StoreItem(const TOptionItem& item);
  void LoadGrids();
  void StoreControls();
  void ShowRssRowName(int row);
  void btnMSLaunchSClick();
  void WorkbookTest(int which);

  QHash<QString, QWidget*> FControls;
  // What the feed restarts for, as the dialog found it.
  int FMsRssAsiShu = 0, FMsAutoState = 0, FMsAutoHeight = 0;
  bool FRakutenKyoka = false, FRakutenFun = false;
  bool FRssEdited = false;
  bool FLoading = false;
  TRssReals FRss{};
};
