#pragma once
// Marker files beside the price files, the only coordination between this
// program, the live-feed companion and other PCs sharing the data folder:
//   "<data folder><CODE>.<suffix>_Lock"   a minute file is open: do not open it
//   "<data folder><CODE>.<suffix>_Update" a file changed: reload it
// A marker's presence is its whole meaning. Markers written by other
// programs in another letter case are found and removed too.

#include <QString>

#include "datastore/chartsettings/ChartStyle.h"

// Minute files: with Create, takes the lock by creating the marker only if
// no marker exists (one atomic step): true when this call created it, false
// when another party holds it; any other failure to create it raises
// Exception. Without Create, removes every marker of that name: true when
// one existed and all were removed. Other bar kinds: removes any marker and
// answers true.
bool CreateLockFile(bool create, const QString& code, TChartStyle style);

// Minute files: whether the lock marker exists. Other bar kinds: removes a
// stray marker and answers false.
bool IsLockDB(const QString& code, TChartStyle style);

// Minute files: removes the lock marker when its file time is more than
// MaxAgeSecs seconds in the past (a writer that died and left it behind);
// true when such a stale marker was removed. A fresh marker is left alone.
// Other bar kinds: false.
bool RemoveStaleLockFile(const QString& code, TChartStyle style, int maxAgeSecs);

// With Create, creates the update marker (empty) and answers whether it
// exists (raising Exception when it cannot be created); without, removes it
// and answers whether one was removed. Lets the event loop run before
// returning.
bool SetUpdateMark(bool create, const QString& code, TChartStyle style);
bool IsUpdateMark(const QString& code, TChartStyle style);

// Waits up to about 5.1 seconds (51 rounds of 100 ms, the event loop kept
// running) for FileName to appear; true as soon as it exists.
bool WaitFileExists(const QString& fileName);
