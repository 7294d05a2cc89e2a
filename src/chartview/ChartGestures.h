#pragma once
// What the chart's gestures compute, apart from the events that carry them:
// the scroll operation shared by keys, pan and scroll bars, the pane and
// side splitters, the grip of the lower panes, moving a drawn line's ends,
// whether a drawing is dropped at the release, the function-key items and
// the other small rules of the mouse, the keys and the embedded controls.
// Tests call these directly; the widget's handlers (ChartMouse.cpp,
// ChartKeys.cpp, ChartToolHandlers.cpp) turn events into these calls.
//
// Key codes are the chart's own (the classic virtual-key numbers below);
// ChartKeyCode maps a Qt key event onto them in one place.

#include <cstdint>

#include "chart/ChartA.h"

class QKeyEvent;

// ---- key codes
namespace ChartKey {
inline constexpr uint16_t Shift = 16, Control = 17, Escape = 27, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37,
                          Up = 38, Right = 39, Down = 40, Delete = 46, F = 70, Numpad0 = 96, Numpad8 = 104,
                          Multiply = 106, Subtract = 109, F2 = 113, F12 = 123, Pan = 145;
}  // namespace ChartKey

// The chart's key code of a Qt key event (the controls' one mapping,
// number-pad keys by the keypad modifier); 0 for keys without one.
uint16_t ChartKeyCode(const QKeyEvent& AEvent);

// The modifier keys of a press.
struct TShiftState {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
};

inline TShiftState ShiftStateOf(Qt::KeyboardModifiers m) {
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier), m.testFlag(Qt::ControlModifier)};
}

// ---- the scroll operation (codes: 0 line back, 1 line forward, 2 page
// back, 3 page forward, 4 position, 6 to the beginning, 7 to the end, 8 by
// key AKey; ACount a signed bar count)
struct TMoveBarsPlan {
  int S = -1, E = -1;  // the range to show (-1: the pipeline derives it)
  bool Redisplay = false;
  int Cursor = -1;  // the cursor target, -1 none
  int Rule = 0;     // after the redisplay: 1 SIndex, 2 LastIdx, 3 the bar under the pointer
  bool Beep = false;
};
TMoveBarsPlan PlanMoveBars(const TChartA& C, uint8_t ACode, int ACount, uint16_t AKey);
// Plans, shows the range, applies the cursor rule and target, beeps.
void MoveBars(TChartA& C, uint8_t ACode, int ACount, uint16_t AKey);

// The step of a scrolling key (Prior .. Down): 1, half the displayed bars
// with Ctrl, a fifth with Shift; negative for Prior, Home, Left and Up.
int KeyScrollStep(uint16_t AKey, TShiftState AState, int ASIndex, int AEIndex);

// A scroll bar's page, position and range for the first and last bar
// AStart, APos of bars AMin..AMax: the position is the last displayed bar.
struct TBarParams {
  int Page = 0, Position = 0, Min = 0, Max = 0;
};
TBarParams BarParams(int AMin, int AMax, int AStart, int APos);

// A period up-down: the start (AStart) or end bar one up or down. Refused
// (Beep) when fewer than five bars would stay or a bar outside 0..AHigh
// would show.
struct TRangeStep {
  bool Beep = false;
  int S = -1, E = -1;
};
TRangeStep PeriodUpDown(bool AStart, bool AUp, int ASIndex, int AEIndex, int AHigh);

// ---- function keys and the item sets
// The item of F2..F12 for the modifiers (Shift before Alt before Ctrl);
// chiNone for none.
TChtItem FunctionKeyItem(uint16_t AKey, TShiftState AState);
// Toggles AItem in ASet with the rules that go with it: averages whose
// period is below 1 stay off, exclusive partners, the emphasised average
// with its plain one.
void ToggleFunctionItem(TChtItems& ASet, TChtItem AItem, const TChartParam& AParam);
// Shift+Escape: empties the shown items and chosen signals; with both
// empty already, restores the set's defaults (the per-code settings for
// the first two sets). The chart is shown again.
void ShiftEscape(TChartA& C);

// ---- panes (percent of the chart rectangle; the chart's last layout)
// Mode 5: the pane splitter above pane PaneSplitIdx to row Y. False when
// refused (the price area would keep 10 percent or less, or Y is not above
// the pane's bottom).
bool DragPaneSplitter(TChartA& C, int Y);
// Mode 6: the grip to row Y resizes every lower pane by an equal share.
bool DragGrip(TChartA& C, int Y);
// Mode 7: the boundary between SideSplitL and SideSplitR to column X;
// false (a beep is due) when either would keep less than 1 percent.
bool DragSideSplitter(TChartA& C, int X);
// The pane's height becomes its item's user height while user heights are on.
void StorePaneHeight(TChartA& C, const TChartAxis* AAxis);
// The zone code of row Y in the own-simulation pane from ATop, AHeight high.
int SmTrZone(int ATop, int AHeight, int Y);

// ---- drawn lines
// Moves line AOrig by mode AMode (2 both ends, 3 the start, 4 the end): ABars
// bars along (the bars the mouse moved since the last step), AValue up
// (price at the last row minus price at the new row), ASeriesCursor the
// cursor of a non-price series. AMode may change from 3 to 4 or back when the
// ends cross. A pentagon whose end passes left of its start is mirrored: its
// start moves to the current bar and it keeps the bar count as a positive
// number.
void MoveTrLine(const TChartA& C, const TTrLine& AOrig, int& AMode, int ABars, Currency AValue, int ASeriesCursor,
                TTrLine& ALine);
// Whether a drawing released at AReleaseX is dropped (memos are asked for
// their text elsewhere): AMouseX the last handled column, AStY and AEdY the
// rows of its two prices.
bool DropOnRelease(const TTrLine& ALine, int AReleaseX, int AMouseX, int AStY, int AEdY);

// ---- tool buttons
// The cursor button: 0 to 1, 1 to 0, 2 to 4, every other mode to 0.
int NextCursorMode(int AMode);
// Menu items: the item of a tag, chiNone for a tag without one.
TChtItem CandleMenuItem(int ATag);
TChtItem TradeMenuItem(int ATag);
TChtItem DiverMenuItem(int ATag);
TChtItem OldMenuItem(int ATag);
// The own-simulation popup's key for a tag; 0 for none.
uint16_t MySimMenuKey(int ATag);

// ---- the temporary price edit
// An empty bar AIndex takes the previous bar's close as its four prices and
// its volume.
void FillEmptyEditBar(TDatas& ADatas, int AIndex);
// Price AKind (0 open .. 3 close) of ABar becomes AValue (> 0); the others
// follow so that low <= open, close <= high.
void ApplyEditValue(TData& ABar, int AKind, Currency AValue);
// The next (ANext) or previous price kind, round in both directions.
int StepEditKind(int AKind, bool ANext);
