#pragma once
// Loading a stock into the chart window, without a widget: the price-file
// check, the questions about a damaged or missing file or an unknown code,
// the registration from the quote site and the read of the one stock. The
// window runs it through TChartWindowEnv, whose built-in form asks the real
// dialogs and services; tests answer it.

#include <QString>
#include <functional>

#include "datastore/chartsettings/ChartStyle.h"

// What a look at a price file found.
enum class TPriceFileState {
  Missing,  // no file
  Bars,     // opened with bars
  Damaged,  // opened and empty, or refused as damaged
  Held      // exists but cannot be opened (held by another reader or writer)
};

// Probes Code's price file of kind Ext ("d", "f" ...) without writing it. A
// file that cannot be opened for another reason than damage is tried again
// (Tries times, Wait between) before it counts as held.
TPriceFileState ProbePriceFile(const QString& code, const QString& ext, int tries = 10,
                               const std::function<void(int ms)>& wait = {});

// The dialogs and services the chart window calls for a load and its
// real-time update.
class TChartWindowEnv {
 public:
  virtual ~TChartWindowEnv() = default;
  // The Yes (default) / Cancel question: true on Yes.
  virtual bool AskYesCancel(const QString& msg);
  // The message with the confirmation icon and the single Yes button.
  virtual void ConfirmOnly(const QString& msg);
  virtual void Warning(const QString& msg);

  virtual QString CdNam(const QString& code);
  virtual QString CdCaption(const QString& code);
  virtual int SijoKbn(const QString& code);
  virtual TPriceFileState ProbeFile(const QString& code, const QString& ext);
  // Deletes the stock's price file of that bar kind.
  virtual void DeleteFile(const QString& code, TChartStyle style);
  // Removes the lock marker of Code for bar kind Style.
  virtual void RemoveLockMarker(const QString& code, TChartStyle style);
  // Registers a Japanese code from the quote site into the stock master.
  virtual void RegisterFromQuoteSite(const QString& code);
  // The main window's name label.
  virtual void ShowCdNam(const QString& name);
  // The modal price read of the chart's stock (read mode 6) and the
  // minute-bar read of it (kind 18); true when the read ran to its end.
  virtual bool ReadDaily();
  virtual bool ReadMinute();
  // The real-time read of Code (kind 6), a screening after it with
  // AfterScr; true when it ran to its end.
  virtual bool ReadRealTime(const QString& code, bool afterScr);
  // The pause between two save tries (the event loop kept turning).
  virtual void Wait(int ms);
};

struct TLoadCdArgs {
  QString Code;
  TChartStyle ActiveStyle = chtDay;  // the active pane's bar kind (day without one)
  bool HasActivePane = false;
};

// Answer 1 show, 6 read, anything else stop; ReadDone: a read ran to its
// end (the job's end has already redisplayed the chart).
struct TLoadCdOutcome {
  int Answer = 0;
  bool ReadDone = false;
};

// Steps 3..6 of a load: decides, asks, registers, reads.
TLoadCdOutcome DecideLoadCd(const TLoadCdArgs& args, TChartWindowEnv& env);

// The status text of a load that shows nothing.
inline const char* const NoDataText = "*** データがありません ***";
