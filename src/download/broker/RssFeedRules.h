#pragma once
// The broker live feed's time rules, as plain functions of the session times
// and of "now" (Japan time, MarketClock.h), and the feed's shared state.
//
// Session kinds: 1 the broker table serves only stocks (the morning and
// afternoon sessions), 4 it serves a futures code (the day and night
// sessions), 0 nothing active.

#include <QString>

#include "platform/DateTime.h"

// The four session times of a kind, "hh:nn" texts: open and close of the
// first and of the second session (the futures night closes next morning).
struct TRssSessionTimes {
  QString T1, T2, T3, T4;
};

// The feed starts by itself inside [T1 - 10 min, T2) or [T3 - 10 min, T4)
// (T4 of kind 4 is the next morning, so the night window ends at midnight),
// Monday to Friday, when all four times are set; never for kind 0.
bool InRssAutoTime(int kind, const TRssSessionTimes& times, TDateTime now);

// The feed stops by itself 10 to 30 minutes after the first or the second
// close (T2, T4 as times of the same day), Monday to Friday for kind 1 and
// Monday to Saturday for kind 4; on an allowed day without both closes set
// it is always a stop time. Never for kind 0.
bool InRssStopTime(int kind, const TRssSessionTimes& times, TDateTime now);

// The minute display paused while the companion keeps writing (the feed's
// menu); cleared at every start of the companion. Main thread only.
extern bool FunPaused;

// The name of the companion reader in the program folder and the message
// that ends it.
inline const QString CompanionExeName = QStringLiteral("RuveloMs.exe");
inline const QString CompanionExitMessage = QStringLiteral("MsReadExitEvent");
