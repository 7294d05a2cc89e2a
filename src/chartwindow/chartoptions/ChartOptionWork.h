#pragma once
// The chart options' working state without a widget: private copies of the
// display record and the required items of the minute, daily, weekly and
// monthly bar kinds, the ranges of the number edits with their messages, the
// defaults of each page, the names of the indicator modes and the apply that
// writes it all back into the chart settings store.

#include <QString>
#include <array>

#include "datastore/chartsettings/ChartSettingsStore.h"

// The number edits of the dialog: the field each sets, its range and, for
// the eight widths and DnHeight, the up-down step.
struct TChartOptionEdit {
  const char* Name;  // the edit's name
  int TStyleIni::*Field;
  int Min, Max;
  const char* Message;  // nullptr: the range message with Min and Max
  int Step;
};
inline constexpr int ChartOptionEditCount = 14;
const std::array<TChartOptionEdit, ChartOptionEditCount>& ChartOptionEdits();
// The edit named Name, nullptr when there is none.
const TChartOptionEdit* FindChartOptionEdit(const char* name);
// The edits "適用" checks again before anything is stored, in this order.
inline constexpr std::array<const char*, 7> ChartOptionApplyChecks = {
    "MarginVE", "CandleMinHE", "RMarginE", "IchiMarginE", "chkKaDkWE", "chkAnWtWE", "chkPFWE"};
// The range check of a typed text: true with Value set when it is a whole
// number within the edit's range, else false with the edit's message.
bool CheckChartOptionValue(const TChartOptionEdit& edit, const QString& text, int& value, QString& message);
// The edit's range as its tool tip shows it, in the words of its message:
// "入力範囲「２０％～８０％」".
QString ChartOptionRangeHint(const TChartOptionEdit& edit);

// The names of the modes: thumbnail names exist for modes 3..28 only; new
// chart names are taken for modes 2..33 only.
inline bool ModeHasThumbName(int mode) { return mode >= ThumbSlotFirst && mode <= ThumbSlotLast; }
inline bool ModeTakesChartName(int mode) { return mode >= 2 && mode < ChtSetCount; }
inline constexpr int ModeNameBytes = 12;
// The text the grid shows in place of a thumbnail name that does not exist.
QString NoThumbNameText();
// Cuts Name to 12 bytes of Shift_JIS at a whole character; true when it was
// longer.
bool CutModeName(QString& name);

// Where the store's apply goes beyond the tables: the charts' own item sets,
// the redraw and the mode lists. The dialog's host serves the chart window
// and the main window; tests record.
class TChartOptionHost {
 public:
  virtual ~TChartOptionHost() = default;
  // The four chart panes take the required items of their bar kinds out of
  // the sets they hold themselves, or put them in.
  virtual void SubStyleItems() = 0;
  virtual void AddStyleItems() = 0;
  // Thumbnails and charts are drawn with the new settings.
  virtual void OptionChanged() = 0;
  // The indicator-mode lists show the new names.
  virtual void FillIniModeCombos() = 0;
};

class TChartOptionWork {
 public:
  // The bar kind shown, chtFun..chtMon.
  TChartStyle CurStyle = chtDay;
  // The copies, indexed by bar kind (rows chtFun..chtMon used).
  TPerStyle<TStyleIni> Styles{};
  TPerStyle<TChtItems> Items{};
  // The names as the grid holds them: [0] thumbnails, [1] charts.
  std::array<std::array<QString, ChtSetCount>, 2> Names{};
  bool NamesChanged = false;

  // Copies the stored records, required items and names.
  void Load();
  // The record shown (of CurStyle).
  TStyleIni& Cur() { return Styles[CurStyle]; }
  // The linking of daily with weekly and weekly with monthly charts is one
  // value for every bar kind, kept in the daily record.
  int CandleAria() const { return Styles[chtDay].CandleAria; }
  void SetCandleAria(int v) { Styles[chtDay].CandleAria = v; }

  // "初期値" of page 0: the default required items of all four bar kinds
  // and the widths of the shown one; page 1: the margins, scales and
  // switches of the shown one; page 2: every name back to its default (in
  // the store at once, as the store's own reset does).
  void Defaults(int page);
  // The name buttons: the default name of Mode into the store and the copy
  // at once. The thumbnail button refuses (false) a mode without one.
  bool RestoreThumbName(int mode);
  void RestoreChartName(int mode);

  // Writes everything back: for each bar kind the old required items leave
  // the stored modes 2..28 and the panes, the copies are stored and the new
  // items go into both; then the names of modes 3..28 (thumbnails) and
  // 2..33 (charts), a changed one cut to 12 bytes; then the redraw, and the
  // mode lists when a name changed (also by a name button since the last
  // apply).
  void Apply(TChartOptionHost& host);
};
