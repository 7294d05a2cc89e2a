#pragma once
// The LAN poll: every few seconds the main window compares the last-write
// times of the shared masters and of the shown chart's files with the ones
// it remembers, and reloads what another PC changed.
//
// The poll is a state machine over a host that answers the file times and
// does the reloads, so it runs without a network folder. The program's own
// loads and saves tell the poll their file's new time (RememberCd and the
// others), so they never trigger a reload.
//
// Times are compared in whole milliseconds: a day serial carries rounding
// noise below that, and a file system with coarse timestamps (two seconds
// on some network shares) simply reports the same time for two saves within
// its resolution; the next save past it is seen.

#include <QString>

#include "datastore/settings/LanMode.h"
#include "platform/DateTime.h"

class TLanPollHost {
 public:
  virtual ~TLanPollHost() = default;
  virtual TLanMode LanMode() const = 0;
  // A job kind is set: the job itself writes the shared files.
  virtual bool JobSet() const = 0;
  // Last-write time of a data file, 0 when it is missing.
  virtual TDateTime FileTime(const QString& fileName) const = 0;
  // The data folder in use, with a trailing "/".
  virtual QString DataFolder() const = 0;
  // The chart or browser page is current; the chart window's code, the price
  // file of its active pane and that file's lock marker.
  virtual bool ChartPageShown() const = 0;
  virtual QString ChartCode() const = 0;
  virtual QString PriceFileName() const = 0;
  virtual bool PriceLocked() const = 0;
  // The drawing file of a code.
  virtual QString LinFileName(const QString& code) const = 0;
  // The read message ("" clears it) and the reloads.
  virtual void ShowReadMsg(const QString& what) = 0;
  virtual void ReloadCd() = 0;
  virtual void ReDspTrading() = 0;
  virtual void ReDspChart() = 0;
  virtual void ReloadKz() = 0;
  virtual void SetClientRecvMark(bool on) = 0;
};

class TLanPoll {
 public:
  explicit TLanPoll(TLanPollHost& host) : Host(host) {}

  // One poll; false when the poll timer stays off (standalone).
  bool Poll();

  // The program's own loads and saves.
  void RememberCd(TDateTime t) { CdTime = t; }
  void RememberTrading(TDateTime t) { TradingTime = t; }
  void RememberKz(TDateTime t) { KzTime = t; }
  void RememberLin(TDateTime t) { LinTime = t; }

  TDateTime CdFileDate() const { return CdTime; }
  TDateTime TradingFileDate() const { return TradingTime; }
  TDateTime KzFileDate() const { return KzTime; }
  TDateTime PriceFileDate() const { return PriceTime; }
  TDateTime LinFileDate() const { return LinTime; }
  const QString& WatchedCode() const { return WatchCode; }

  static bool SameTime(TDateTime a, TDateTime b);

 private:
  // One shared master: true when it changed and was reloaded.
  bool CheckMaster(const QString& file, TDateTime& remembered, const QString& what, void (TLanPoll::*reload)());
  void ReloadCdStep() { Host.ReloadCd(); }
  void ReloadTradingStep();
  void ReloadKzStep() { Host.ReloadKz(); }
  void CheckChart();

  TLanPollHost& Host;
  TDateTime CdTime = 0;
  TDateTime TradingTime = 0;
  TDateTime KzTime = 0;
  QString WatchCode;
  TDateTime PriceTime = 0;
  TDateTime LinTime = 0;
};
