#pragma once
// Two program-wide switches of the chart routines: the read limits of the
// quote sites and the stop test of the analysis panels.

#include <atomic>

class QObject;

// The Japanese, US and Hong Kong quote sites are not read-limited. Read by
// the download workers.
extern std::atomic<bool> SiteOkJP;
extern std::atomic<bool> SiteOkUS;
extern std::atomic<bool> SiteOkHK;

void SetSitesOk(bool Value);

// The cancel request of the running job (Esc and the cancel buttons of the
// main window set it; starting a job clears it).
extern std::atomic<bool> JobCancelled;

// The cancel request of the analysis panels' own fills (Esc in a panel sets
// it, a panel clears it before a fill). Apart from JobCancelled, so Esc in
// a panel stops no price read or screening and a panel's fill never clears
// a job's cancel. Main thread only.
extern std::atomic<bool> AnalyzeCancelled;

// Inside the loops of the analysis panels: lets the window messages run once
// (so an Esc can arrive), then true when the panels' fill was cancelled, or
// when Form (a window) is given and no longer visible. Main thread only.
bool IsAnalyzeStop(const QObject* Form);
