#pragma once
// The entries of the line-and-colour style dialog without a widget: the list
// built for an opening key, the selection, the "Hide" mirrors, the defaults,
// and the writes into the line pens, the bands and the user colours of the
// chart settings store. Main thread only (the store's tables).

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "chartwindow/linestyles/LineStyleGroups.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "platform/chart/ChartTypes.h"

// One entry of the dialog.
struct TMyPen {
  int PenId = 0;               // line pen id, band id (IsLine false) or user colour -1..-13
  QString Caption;             // "Hide": a second place of the same band, no label
  int LabelX = 0, LabelY = 0;  // set by every paint of the preview
  int LabelWidth = 0;          // the label text's width, set with the point
  bool IsLine = true;
  int Style = 0;  // pen style 0..5, brush style 0..7, -1 for a user colour
  int Width = 1;  // 1..5 for lines, 0 for bands, 1 for user colours
  TColor Color = 0;
};

inline const QString HideCaption = QStringLiteral("Hide");
inline const QString AllStyleCaption = QStringLiteral("AllStyle");

// A user colour of a bar kind: its key, caption, field and kind of entry.
struct TUserColorField {
  int Key;
  const char* Caption;
  TColor TStyleIni::*Field;
  bool IsLine;
};
const std::array<TUserColorField, 13>& UserColorFields();
// The field of user colour Key (-1..-13) in Rec.
TColor& UserColorOf(TStyleIni& Rec, int Key);
bool UserColorIsLine(int Key);

// How the dialog was opened.
struct TLineDlgOpen {
  int Key = -4;        // the sender's Tag; -4 (overall background) without one
  bool IsLine = true;  // a line button, else a band button
  bool HasSender = false;
  bool Thumb = false;  // the chart is a thumbnail chart
  bool OnSecondPricePage = false;
  TChartStyle Style = chtDay;  // the bar kind whose user colours are edited
  bool AllStyle = false;       // user colours go to every bar kind
  // The caption of the sender's sibling button whose Tag is the key
  // (empty when there is none).
  std::function<QString(int Key)> SiblingCaption;
};

class TLineStyleList {
 public:
  // Builds the entries for Open from the current tables; returns the
  // preview height.
  int Build(const TLineDlgOpen& Open);

  std::vector<TMyPen> Pens;
  int Selected = -1;
  int Hovered = -1;
  TLinePreviewLayout Layout = lplZigzag;
  int RowHeight = 32, HalfRow = 16;
  int LineEntries = 0;   // line entries, for the preview height
  QString GroupCaption;  // the group's fixed window caption, if any
  TChartStyle Style = chtDay;
  bool AllStyle = false;
  bool OpenIsLine = true;
  int OpenKey = 0;
  bool Changed = false;

  int Count() const { return int(Pens.size()); }
  // The preview height for the entries built.
  int PreviewHeight() const;
  // Entry I edits a user colour (only its colour can change).
  bool IsUserColor(int I) const;
  // Selects entry N, clamped to the list; false when it was selected already.
  bool Select(int N);
  TMyPen* Current() { return Selected >= 0 && Selected < Count() ? &Pens[size_t(Selected)] : nullptr; }
  // Every "Hide" entry of the selected key takes the selected entry's look.
  void MirrorHidden();
  // Writes every entry into the tables: lines to LinePens, bands to
  // ChartBands, user colours (with View3D) to the dialog's bar kind or, with
  // AllStyle, to the minute, daily, weekly and monthly kinds.
  void WriteBack(bool View3D) const;
  // Entry I (every entry) back to its built-in default.
  void ResetEntry(int I);
  void ResetAll();
  // The bar kinds the user colours are written to.
  std::vector<TChartStyle> TargetStyles() const;
};

// The preset numbers of Rec follow its edited colours when the selected
// entry of the user-colour group is the grid colour (0), a background
// (1..3) or a candle colour (8..11).
void FollowPresetNumbers(TStyleIni& Rec, int Selected);

// The window caption: " <caption without "："：>：設定　　<bar kinds>", the
// bar kinds named only for the user colours.
QString LineDlgWindowCaption(const QString& Caption, TLinePreviewLayout Layout, bool AllStyle, TChartStyle Style);
