#pragma once
// The drawing strip's edit aids on a chart's work line, without widgets:
// levelling or standing a line on one of its ends, fitting an end's price
// to its bar, and stepping a date edit by one bar (or a pentagon's width by
// one). Each returns whether the work line changed; the strip then shows
// and applies it.

class TChartA;

// "─" and "｜" at the start or end.
enum class TEndAid { LevelFromStart, LevelFromEnd, UprightFromStart, UprightFromEnd };
// Works only while both the start and the end date lie on bars.
bool ApplyEndAid(TChartA& AChart, TEndAid AAid);
// The four-part buttons: the start (AEnd false) or end price := the open
// (0), high (1), close (2) or low (3) of its bar; both dates on bars.
bool FitEndToBar(TChartA& AChart, bool AEnd, int AValue);
// The arrow of a date edit: one bar back (-1) or forward (+1); on a
// pentagon's end (its width in bars) the width steps, kept at 2 at least
// with a beep. False when the date is outside the bars or the step would
// leave them (a beep).
bool StepEditDate(TChartA& AChart, bool AEnd, int AStep);
