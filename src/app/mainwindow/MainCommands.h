#pragma once
// The handlers behind the main window's actions: the price reads, live
// updates and screenings with the modes and kinds each action passes, their
// combinations, the automatic-update intervals, the LAN transfer, the
// maintenance and help windows, the removal of stocks without prices, page
// printing and the edit actions on the focused edit.
//
// The handlers reach the window through TMainCommandHost and the windows
// that are not built yet through TMainDialogs, so that tests drive them with
// recorders. Each handler takes the argument of its row in the action table
// (MainActions.h): a read mode, a kind, an interval, a window.

#include <QString>
#include <QStringList>

#include "datastore/chartsettings/ChartStyle.h"

class TClientDataSet;
class TMainServices;
class TRepChildF;

// The windows the actions open that live outside the main window. The
// built-in TMainDialogs opens those that exist and tells the user that the
// others are not available yet; tests record the calls.
enum class TMainDialog {
  SvSynchro,    // take-over of another PC's data
  SetLanCS,     // LAN settings
  Backup,       // backup/restore window in backup mode
  Restore,      // the same in restore mode
  AutoRestore,  // automatic-backup restore
  ErrWizard,    // recovery wizard without an error text
  Import,       // Arg: bar style 1 minute, 2 day; Multi: the thumbnail page is current
  Export,       // Arg: bar style; Multi: every thumbnail stock
  SnapShot,
  Proverb,
  CdWizard,
  CdMaster,
  CdUpdate,   // the code-master update without a web read
  ErrGetKB,   // stocks whose read failed
  KBMaster,   // price editor; Arg: the bar style
  KBCheck,    // split/abnormal-move search, not modal
  KBConv,     // price correction
  KBDel,      // price check and delete
  FunData,    // minute-data maintenance
  CheckSisu,  // group-index date check
  Master,     // account master
  Option,     // options dialog
  ChartOp,    // chart options dialog
  QA,         // Q&A guide shown or hidden
  HelpVer,    // version and short help
  HelpVideo,
  WebHelp,   // the home page in the external browser
  WebGroup,  // the support board likewise
  NewVer,    // the new-version step from the menu
  ScrIndex,  // the screening indicator choice
  ScrGrp,    // the stock group window
  TreeOut,   // the stock list export
};

class TMainDialogs {
 public:
  virtual ~TMainDialogs() = default;
  // Opens Which; Caption is the action's caption (for the message of a
  // window not built yet).
  virtual void Open(TMainDialog which, const QString& caption, int arg = 0, bool multi = false);
  // Downloads the stock's price archive and merges it into its day file:
  // the bytes installed, below 1 on failure.
  virtual qint64 DownloadKBFile(const QString& code);
  // The pop-up input of an automatic-update interval (target 50 thumbnails,
  // 51 chart).
  virtual void RealIntervalInput(int target);
  // Runs the page-picture report with its title (2 preview, 3 print).
  virtual void RunReport(TRepChildF& report, const QString& title, int mode);

 protected:
  // "「What」は、このバージョンではまだ使用できません。"
  virtual void NotAvailable(const QString& caption);
};

// What the handlers need of the main window.
class TMainCommandHost {
 public:
  virtual ~TMainCommandHost() = default;
  virtual TMainServices& Services() = 0;
  virtual TMainDialogs& Dialogs() = 0;
  virtual int PageNo() const = 0;
  // The thumbnails show minute bars; the chart window's active pane does
  // (and its bar style, chtNone without a pane).
  virtual bool ThumbMinute() const = 0;
  virtual TChartStyle ActivePaneStyle() const = 0;
  // The current page's stock; the chart window's stock; the thumbnails'
  // codes.
  virtual QString CurCd() const = 0;
  virtual QString ChartCd() const = 0;
  virtual QStringList ThumbCodes() const = 0;
  // The four main timers.
  virtual void EnableTimers(bool on, bool repaint) = 0;
  // Saves or loads everything; the stock master saved with its stock-data
  // change flag and a refresh.
  virtual bool SaveAll() = 0;
  virtual void LoadAll() = 0;
  virtual void SaveCdsCd() = 0;
  virtual TClientDataSet* CdsCd() = 0;
  // Re-applies the list columns; screens the chart window's visible panes;
  // redisplays the chart page.
  virtual void ApplyColumns() = 0;
  virtual void ScreenChartPanes() = 0;
  virtual void ReDspChartPage() = 0;
  // The automatic-update interval of the thumbnails and the chart.
  virtual void SetThumbInterval(int index) = 0;
  virtual void SetChartInterval(int index) = 0;
  // The status text (silent), the hour-glass, the progress bar.
  virtual void SetStatus(const QString& text) = 0;
  virtual void SetBusyCursor(bool on) = 0;
  virtual void ProgressStart(int max) = 0;
  virtual void ProgressStep() = 0;
  virtual void ProgressHide() = 0;
  // Rebuilds the week and month files of Code from its day file; false when
  // the three could not be opened.
  virtual bool RebuildWeekMonth(const QString& code) = 0;
  // Questions and messages: Yes/No with Yes (or No) focused; information.
  virtual bool Ask(const QString& text, bool defaultYes) = 0;
  virtual void Inform(const QString& text) = 0;
  // The page picture printed (2 preview, 3 print).
  virtual void PrintPage(int mode) = 0;
};

class TMainCommands {
 public:
  explicit TMainCommands(TMainCommandHost& host) : Host(host) {}

  // Price and minute reads: the price-read starter with read mode Mode (not
  // modal, no wait); FunRead the minute starter with kind Kind, no code.
  void GetWeb(int mode);
  void FunRead(int kind);
  // The tool-bar button: by page and bar style.
  void GetWebButton(int);
  // Live updates with the current page's code, trading hours only.
  void GetReal(int kind);
  void GetRealButton(int);
  // Read and screen: read mode Mode with waiting and AfterWeb off, then the
  // screening of its kind unless the read was cancelled.
  void GetWebScr(int mode);
  // Live update with the screening afterwards.
  void GetRealScr(int kind);
  // Screening of kind Kind (6: the chart window's panes directly).
  void Scr(int kind);
  void ScrButton(int);
  // Price installation: 0 the thumbnails, 1 the chart stock.
  void KBDown(int target);
  void ScrSetIndex(int);
  // The automatic-update intervals: Th/Ch 0..4; the free-interval inputs.
  void ThumbInterval(int index);
  void ChartInterval(int index);
  void ThumbIntervalSet(int);
  void ChartIntervalSet(int);
  // The screening after each automatic update (0 thumbnails, 1 chart),
  // from the action's check.
  void RealScr(int which);
  // LAN transfer and saving.
  void Save(int);
  void SaveToLAN(int);
  void LoadFromLAN(int);
  // Windows: Arg is a TMainDialog.
  void OpenDialog(int which);
  void Import(int);
  void Export(int);
  void KBMaster(int);
  void NoDataDust(int);
  void Print(int mode);
  // The edit actions (Arg: a TEditCommand) on the focused edit.
  void EditCmd(int command);

  // Set by the action builder before each handler: the caption and check
  // of the action being run.
  void SetSender(const QString& caption, bool checked) {
    Caption = caption;
    Checked = checked;
  }

  // The messages of the price installation and of the dust-bin move.
  static QString KBDownAsk(bool thumbnails);
  static QString KBDownDone(int count, qint64 bytes);

 private:
  bool IsMinuteView() const;
  TMainCommandHost& Host;
  QString Caption;
  bool Checked = false;
};

// The edit actions on the focused control (cut, copy, paste, undo); true
// when the control took them.
enum class TEditCommand { Cut, Copy, Paste, Undo };
bool RunEditCommand(TEditCommand command);
