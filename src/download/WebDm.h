#pragma once
// TWebDmF: the price-file module of the download. It owns the datasets a
// price read works on and creates, opens, probes and cleans the price files
// ("<code>.d", ".w", ".m" with an Integer day serial in Dt, ".f" with a
// date-time), and rebuilds the weekly and monthly files from the daily one
// (WeekMonthFiles.h).
//
// A price file is written by closing its dataset with the file name set;
// every routine here that binds a dataset to a file first drops the previous
// binding without saving.
//
// One instance, WebDmF, is created at start-up and serves the main thread
// and the maintenance tools; every download worker creates a private one for
// its own files. An instance is used by one thread only and holds no widget.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

#include "datastore/chartshared/BarData.h"
#include "download/DownloadRecords.h"
#include "platform/ClientDataSet.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

class TJobSettings;
struct TSettingsGlobalsCopy;

// What the web readers read of the settings: the main thread's settings, or
// the copy a worker's job took (TJobSettings) so that a worker never reads
// the globals the main thread writes.
struct TWebReadOptions {
  int ThreadCnt = 4;
  int JPFrom = 2;             // Japanese stocks' source (4: the chart interface)
  int USFrom = 2;             // US stocks' source (2: the chart interface)
  int HKfromUS = 2;           // Chinese stocks' source (1: the US site, 2: the chart interface)
  int AllWebYear = 15;        // years of history of a full read
  int WebSinyo = 2;           // margin read after a price read: 0 never, 1 always, 2 after a Monday or Tuesday bar
  bool WebDetail = false;     // the quote page follows the price read
  bool WebDetailNam = false;  // with it, the stock name too
  int CdUpName = 1;           // 1 keeps the names of Chinese stocks
  QString JPSiteUrl, USSiteUrl, HKSiteUrl, ChartApiUrl, JPSite2Url;
  int FunStDay = 1, FunEdDay = 5;  // weekdays of the minute bars (1 Monday)
  bool RealAfterPR = false;        // the quote page also reads the company profile
  bool DekiSuitei = true;          // the volume of an unfinished week or month extrapolated

  static TWebReadOptions FromJob(const TJobSettings& Job);
  static TWebReadOptions FromGlobals(const TSettingsGlobalsCopy& G);
};

// Base + "/" + Path, with one "/" between them whatever either brings.
QString SiteUrl(const QString& Base, const QString& Path);
// Text percent-encoded for a URL path or query (letters, digits and "-._~"
// stay); escapes already in Text ("%5E") are kept as they are.
QString UrlPart(const QString& Text);

// Page reads since the job started, shared by every thread (a lost count only
// shifts a pause). The job starters set it to 0.
extern std::atomic<int> WebReadCount;

class TWebDmF : public QObject {
  Q_OBJECT

 public:
  explicit TWebDmF(QObject* parent = nullptr);
  ~TWebDmF() override;

  // The template of every price file (Dt Integer, index "Dt"); never opened
  // on a file.
  TClientDataSet* cdsDefKB;
  TClientDataSet* cdsKabu;    // the daily file of the stock being read
  TClientDataSet* cdsWeek;    // its weekly file
  TClientDataSet* cdsMon;     // its monthly file
  TClientDataSet* cdsFun;     // a minute file (Dt DateTime)
  TClientDataSet* cdsFunDB;   // a second minute dataset
  TClientDataSet* cdsSinyo;   // scratch file of the margin rows of one stock
  TClientDataSet* cdsTemp;    // scratch: file probe, a group index's daily file
  TClientDataSet* cdsDt;      // list of dates (Integer Dt, index "Dt")
  TClientDataSet* cdsBBDoko;  // YM, YMW, Fld00 .. Fld12

  // The state of one stock's read.
  int LastDt = 0;           // date of the last confirmed daily bar before the read
  Currency LastEd;          // its close
  Currency LastCh;          // its adjusted close
  bool MarginOnly = false;  // the instance reads margin data only
  bool NoProgress = false;  // the instance writes no progress into the read dialog
  QString FirstTradeDate;   // first trading day kept by the chart-interface reader
  // Why a page of this read could not be had (see TGetKB::Fail), the first
  // such reason since it was last cleared; and whether any page was answered
  // (a site's "not found" and read-limit pages included).
  QString ReadFailure;
  bool ReadAnswered = false;

  // The settings the readers use: a copy of the globals taken when created
  // on the main thread; a worker's instance takes its job's copy with
  // UseJobSettings.
  TWebReadOptions Options;
  void UseJobSettings(const TJobSettings& Job) { Options = TWebReadOptions::FromJob(Job); }
  // The main thread's module takes the settings as they are now: it is made
  // before the settings file is read, and the options dialog changes them.
  void TakeCurrentSettings();

  // Reads one page (WebRead.cpp). Empty when nothing was read (cancelled,
  // a site read-limited, a failed transfer or an error status: the reason
  // of these last two goes to ReadFailure), "Not Found" for the sites'
  // missing-page answers, "Limit" for their read-limit answers (which also
  // clear the flag of Kind's site), else the page as Shift_JIS. With
  // ThreadCnt 1 every 101st read first pauses five seconds. Code is unused.
  QByteArray InetReadHTML_(const QString& AUrl, uint8_t Kind, const QString& Code);
  // The site flag that a limit page of read kind Kind clears.
  static std::atomic<bool>& SiteFlagOf(uint8_t Kind);
  // True when the read dialog is shown and this instance may report to it.
  bool ShowProgress() const;
  // The status line of the read dialog (queued from a worker).
  void StepText(const QString& Text) const;

  // The quote sites' symbol of Code; "998407" also turns Kind into 8.
  static void YahooSymbol(const QString& Code, uint8_t& Kind, QString& Symbol);

  // Daily bars of Code from the chart interface for StartDate .. EndDate,
  // written into DataSet (YahooChart.cpp).
  int GetYahooChart(const QString& Code, const QString& BarKind, int& PageCnt, bool& MonTue, TDateTime& ReadDt,
                    bool& Split, TClientDataSet* DataSet, int Total, const QString& Margin, TDateTime EndDate,
                    TDateTime StartDate);
  // Daily prices (or, with Kind 3, margin balances) of Code from the history
  // tables, page by page over StartDate .. EndDate (HistoryRead.cpp).
  int GetYahooTable(const QString& Code, const QString& BarKind, uint8_t Kind, int& PageCnt, bool& MonTue,
                    TDateTime& ReadDt, bool& Split, TClientDataSet* DataSet, int Total, const QString& Margin,
                    TDateTime EndDate, TDateTime StartDate);
  // One history page into DataSet: rows written, -1 for "Not Found".
  int GetTableFromURL(const QString& Url, const QString& Code, int StopDate, bool& MonTue, TDateTime& ReadDt,
                      bool& Split, TClientDataSet* DataSet, uint8_t Kind);
  // Kind 1 read from the second Japanese price site (JPFrom 3).
  bool UseJPSite2(uint8_t Kind) const { return Kind == 1 && Options.JPFrom == 3; }

  // Minute bars and live quotes (MinuteBars.cpp, RealBar.cpp, YahooReal.cpp).
  // Up to five days of one-minute bars of Code from the chart interface into
  // its minute file; the number of bars written.
  int GetYahooFun(const QString& Code);
  // One quote snapshot (the day's open, high, low, last price and volume)
  // as a bar of DataSet (cdsFun, cdsKabu, cdsWeek or cdsMon, open on Code's
  // file); see RealBar.cpp. R.Ret: 1 written, 0 incomplete, -1 refused.
  void SetRealBar(TClientDataSet* DataSet, const TDataPrice& Bar, TGetKB& R, const QString& Code,
                  const QString& TimeText);
  // The minute bars of Code come from the chart interface (the average and
  // Japanese stocks), not from the quote pages.
  static bool IsN225Cd(const QString& Code, uint8_t Class);
  // The last bar of Cds with a close (the first row when none has one) and
  // the close and volume of the bar before it; all 0 when Cds is closed.
  static void GetLastBar(TClientDataSet* Cds, Currency& Ed, Currency& Ed0, Currency& Dk, Currency& Dk0, Currency& St,
                         Currency& Hi, Currency& Lo);
  // The current quote of Code from its quote page into R, written as the
  // day's bar (and with Kind 2 as a minute bar); see YahooReal.cpp.
  void GetYahooReal(uint8_t Kind, const QString& Code, TGetKB& R, bool BuildWM, TDateTime LastDt, bool Force);

  // Stock master and company data from the Japanese quote site (KBMaster.cpp).
  // Name, market and industry of a Japanese stock; with Update also into the
  // stock master (main thread only).
  bool GetKBMaster(const QString& Code, TGetKB& R, bool Update);
  static bool ParseKBMaster(const QString& Code, const QByteArray& Text, TGetKB& R);
  // The values of the comma-separated profile Items, joined by ",".
  QString GetProfile(const QString& Code, const QString& Items);
  bool GetKBProfile(const QString& Code, TGetKB& R);

  // Opens the price file of Code and bar kind Ext in Cds, creating a missing
  // one. True when Cds is ready (left open with KeepOpen, else closed).
  // Opening is tried ten times 300 ms apart. With Recreate a file refused as
  // damaged (or of the wrong Dt type), or an empty one, is moved aside under
  // its name with ".bad" appended and an empty dataset takes its place; a
  // file that cannot be read at all (held elsewhere) is never replaced: the
  // call fails. A failure writes one line to the error log. Never throws.
  bool MakeCds(const QString& Code, const QString& Ext, TClientDataSet* Cds, bool KeepOpen, bool Recreate);
  // Clears the file name and index, closes Cds without writing; True when
  // it is closed.
  bool CloseCds(TClientDataSet* Cds);
  // Builds a stock's week and month files anew from its day file and stores
  // them (the day file is left as it is); false when a file could not be
  // opened or stored.
  bool RebuildWeekMon(const QString& Code, bool Estimate);
  // Probes a price file through cdsTemp without ever writing it: Exists and
  // its row count (0 when it cannot be opened). True when it has rows.
  bool KBFileCount(const QString& Code, const QString& Ext, bool& Exists, int& Count);
  // Deletes the file of Cds when it opens and has no rows (a plain close
  // first). A file that cannot be opened is kept and the failure logged.
  void DeleteEmptyCds(TClientDataSet* Cds);

  // Saturday or Sunday; with Check also a day after today (Japan time).
  static bool IsNoQuoteDay(bool Check, TDateTime Date);
  // Counts weekdays ("d") or weeks ("w") from Date back towards Start, at
  // most 20 per call, moving Date back as it counts; "m" counts without
  // moving. 0 when Date is before Start.
  static int NextDateCnt(const QString& Kind, TDateTime& Date, TDateTime Start);

  // Brings Code's daily, weekly and monthly files up to date (KabukaRead.cpp):
  // from the last confirmed bar, or in full when the file is short, missing or
  // a split turns up; margin figures merged in, weekly and monthly rebuilt.
  // ReRead confirmed daily bars are read again; ForceUS reads the code from
  // the US source. GetKB receives the summary (Kind 4, Cd Code; Ret > 0
  // when bars were written). Never throws.
  void GetKabuka(const QString& Code, int ReRead, bool ForceUS, TGetKB& GetKB);
  // Merges Rows, the daily bars of one code in date order (the daily
  // archive's or an import's), into the code's daily file and brings its
  // weekly and monthly files up to date (KabukaMerge.cpp). A bar whose date
  // the file holds stays, but for the last row, which is always written.
  // GetKB (Kind 4, Cd the code): Ret the bars written, or -99 when a gap
  // against the price limit suggests a split or merge (the bars stay stored,
  // nothing else is done); with Ret > 0 the last-bar figures of the three
  // files, the span of the daily file and, when the margin table was read,
  // the margin figures. Nothing happens for no rows. Never throws; a file
  // that cannot be stored leaves all three as they were, Ret 0 and the
  // reason in Fail.
  void KabukasToCds(const TKabukas& Rows, TGetKB& GetKB);
  // The Friday on or before Weeks weeks before Date (0: today, Japan time).
  static int LastFriday(int Weeks, TDateTime Date);
  // Today (Japan time) minus Options.AllWebYear years: the start of a full read.
  int GetDefFromDt() const;
  // Merges the margin rows of the scratch file (cdsSinyo's file, when
  // HaveMargin) into the open daily dataset Cds and carries the margin
  // figures forward over the confirmed bars. True when it ran to the end.
  bool SetKzUz(TClientDataSet* Cds, bool HaveMargin);

  // Rebuilds the weekly and monthly files (cdsWeek, cdsMon) from the daily
  // one (cdsKabu); all three open. See WeekMonthFiles.h.
  // Estimate: the option DekiSuitei (the readers pass their Options').
  void DayToWeekMon(bool Rebuild, int FromDt, TGetKB& GetKB, bool Estimate);
  static Currency EstimateDk(QChar Kind, TDateTime Date, Currency Dk);

  // The pause between two tries. By default the event-pumping wait on the
  // main thread and, on a worker, a plain sleep that ends early when the job
  // is cancelled. Tests put a recorder here; an empty function restores the
  // default.
  void SetRetryWait(std::function<void(int)> wait);
  // Whether a file can be read at all (opened for reading); a file that
  // cannot is held by another program or computer. Tests replace it; an
  // empty function restores the default.
  void SetReadProbe(std::function<bool(const QString&)> probe);

  static constexpr int RetryCount = 10;
  static constexpr int RetryWaitMs = 300;

 private:
  bool IsOwnPriceDataSet(const TClientDataSet* Cds) const;
  void RetryWait(int ms);
  bool CanRead(const QString& fileName) const;

  std::function<void(int)> Wait_;
  std::function<bool(const QString&)> ReadProbe_;
};

// The instance of the main thread, created at start-up.
extern TWebDmF* WebDmF;

// The default pause between tries (see TWebDmF::SetRetryWait).
void DefaultRetryWait(int ms);
