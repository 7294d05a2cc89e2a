// Construction, state and the look-ups of the thumbnails' bar kind and slot.

#include "thumbnails/ChartB.h"

#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/Settings.h"

namespace {

// Held as a function-local static, so it is constructed at the first call and can already be used
// from another file's static initialiser.
TThumbSleeper& Sleeper() {
  static TThumbSleeper sleeper;
  return sleeper;
}

TThumbErrorSink& ErrorSink() {
  static TThumbErrorSink sink;
  return sink;
}

}  // namespace

void SetThumbSleeper(TThumbSleeper sleeper) { Sleeper() = std::move(sleeper); }

// An empty function object tests false, so before any SetThumbSleeper call, or after one with an
// empty sleeper, the wait goes to WaitProcessing.
void ThumbSleep(int ms) {
  if (Sleeper())
    Sleeper()(ms);
  else
    WaitProcessing(ms);
}

void SetThumbErrorSink(TThumbErrorSink sink) { ErrorSink() = std::move(sink); }

void ThumbPrgError(const QString& msg) {
  if (ErrorSink())
    ErrorSink()(msg);
  else
    PrgErrorMsg(msg);
}

TChartB::TChartB() : Cds(nullptr, QStringLiteral("Cds")) {
  SetSize(250, 200);
  TitleFont.Size = 11;
}

TChartB::~TChartB() = default;

TChartStyle TChartB::GetStyle() { return TChartStyle(ThumbStyle); }

// Slot numbers start at ThumbSlotFirst, and the table look-ups below subtract it again: with
// ThumbIniMode 2 and a first slot of 3 this gives slot 5, array index 2.
int TChartB::GetIniMode() { return ThumbIniMode + ThumbSlotFirst; }

int TChartB::GetChartKind() { return GetSlotMode(GetStyle(), GetIniMode()); }

int TChartB::GetFunMinutes() { return GetSlotKikan(GetIniMode()); }

// Style and slot come from settings globals, so both are checked before indexing. Out of range,
// the answer is one static default set, which keeps the returned reference valid.
const TChartParam& TChartB::Param() {
  const int style = ThumbStyle, slot = GetIniMode();
  if (style < chtFun || style > chtMon || slot < ThumbSlotFirst || slot > ThumbSlotLast) {
    static const TChartParam none{};
    return none;
  }
  return ThumbChartParams[size_t(style)][size_t(slot - ThumbSlotFirst)];
}

bool TChartB::IsItem(TChtItem item) {
  const int style = ThumbStyle, slot = GetIniMode();
  if (style < chtFun || style > chtMon || slot < ThumbSlotFirst || slot > ThumbSlotLast) return false;
  return ThumbChtSlots[size_t(style)][size_t(slot - ThumbSlotFirst)].ChtIndexs.Contains(item);
}

TChtItems TChartB::Items() {
  const int style = ThumbStyle, slot = GetIniMode();
  if (style < chtFun || style > chtMon || slot < ThumbSlotFirst || slot > ThumbSlotLast) return {};
  return ThumbChtSlots[size_t(style)][size_t(slot - ThumbSlotFirst)].ChtIndexs;
}

// Both ends count: with start 5 and last 9, rows 5 and 9 are shown and 10 is not. The initial
// index of -1 answers false.
bool TChartB::IsShown(int I) const { return !FDatas.empty() && FLastIndex > 0 && FStartIndex <= I && I <= FLastIndex; }
