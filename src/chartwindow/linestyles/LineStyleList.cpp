/*
 * Keeps the working copy that the line-and-colour dialog edits. Build finds the group of the
 * opening key, copies the current values from StyleInis, LinePens and ChartBands into Pens, picks
 * the starting entry and sizes the preview. Select, MirrorHidden and the resets then touch only
 * this copy, and WriteBack stores it in the global tables. Build has to come first, since the
 * other methods rely on the style, layout and entries it sets.
 */
#include "chartwindow/linestyles/LineStyleList.h"

#include <algorithm>

#include "datastore/chartshared/ColorPresets.h"
#include "datastore/chartshared/ValueFormats.h"

const std::array<TUserColorField, 13>& UserColorFields() {
  // The position is derived from the key, -1 at index 0 and -13 at index 12, so the order is
  // fixed. The flag tells a line colour from an area colour.
  static const std::array<TUserColorField, 13> fields{{
      {-1, "目盛線色", &TStyleIni::BkLineCol, true},
      {-2, "チャート背景", &TStyleIni::BkColorA, false},
      {-3, "メモ背景", &TStyleIni::BkColorB, false},
      {-4, "全体背景", &TStyleIni::BkColorC, false},
      {-5, "買バンド", &TStyleIni::clKaiB, false},
      {-6, "買バンド線", &TStyleIni::clKaiL, true},
      {-7, "売バンド", &TStyleIni::clUriB, false},
      {-8, "売バンド線", &TStyleIni::clUriL, true},
      {-9, "陽線", &TStyleIni::CandleUpL, true},
      {-10, "陽面", &TStyleIni::CandleUpB, false},
      {-11, "陰線", &TStyleIni::CandleDnL, true},
      {-12, "陰面", &TStyleIni::CandleDnB, false},
      {-13, "指標名文字", &TStyleIni::IndexCapC, true},
  }};
  return fields;
}

namespace {

const TUserColorField& UserColorField(int Key) {
  // Keys outside -1 to -13 are pulled to the nearest end: -20 gives index 12, and any key from 0
  // up gives index 0.
  const int i = std::clamp(-Key - 1, 0, 12);
  return UserColorFields()[size_t(i)];
}

// Blanks and control characters around a caption go; the ideographic
// blanks that indent a caption under the one above ("　〃　同値") stay.
QString TrimAscii(const QString& S) {
  qsizetype first = 0, last = S.size();
  while (first < last && S[first].unicode() <= 0x20) ++first;
  while (last > first && S[last - 1].unicode() <= 0x20) --last;
  return S.mid(first, last - first);
}

bool ValidLinePen(int Id) { return Id >= 0 && Id < LinePenCount; }
bool ValidBand(int Id) { return Id >= 0 && Id < ChartBandCount; }

}  // namespace

TColor& UserColorOf(TStyleIni& Rec, int Key) { return Rec.*(UserColorField(Key).Field); }

bool UserColorIsLine(int Key) { return UserColorField(Key).IsLine; }

int TLineStyleList::Build(const TLineDlgOpen& Open) {
  Style = Open.Style;
  AllStyle = Open.AllStyle;
  OpenIsLine = Open.IsLine;
  OpenKey = Open.Key;
  Pens.clear();
  Selected = -1;
  Hovered = -1;
  // Band keys live above the line pens while the group is looked up.
  const int lookup = Open.IsLine ? Open.Key : Open.Key + LineBandKeyBase;
  const TLineGroup group = FindLineGroup(lookup, Open.Thumb, Open.OnSecondPricePage);
  Layout = group.Layout;
  GroupCaption = group.WindowCaption;

  LineEntries = 0;
  for (size_t i = 0; i < group.Keys.size(); ++i) {
    TMyPen pen;
    int key = group.Keys[i];
    pen.IsLine = key < LineBandKeyBase;
    if (!pen.IsLine) key -= LineBandKeyBase;
    pen.PenId = key;
    pen.Caption = TrimAscii(group.Captions[i]);
    // Only a caption still empty after trimming is looked up. The key has lost its 1000 by now, so
    // a band is asked for by its plain number.
    if (pen.Caption.isEmpty() && Open.HasSender && Open.SiblingCaption) {
      pen.Caption = Open.SiblingCaption(key);
      pen.Caption.remove(QStringLiteral("：")).remove(QLatin1Char(':'));
    }
    // The same list also holds ordinary lines and bands such as 403 and 1092; those fall through
    // to their own tables.
    if (Layout == lplUserColors && key < 0) {
      const TStyleIni& st = StyleInis[Style];
      pen.Style = -1;
      pen.Width = 1;
      pen.IsLine = UserColorIsLine(key);
      pen.Color = st.*(UserColorField(key).Field);
    } else if (pen.IsLine) {
      if (ValidLinePen(key)) {
        const TLinePen& lp = LinePens[size_t(key)];
        pen.Style = lp.Style;
        pen.Width = lp.Width;
        pen.Color = lp.Color;
      }
    } else {
      if (ValidBand(key)) {
        const TChartBand& band = ChartBands[size_t(key)];
        pen.Style = band.Style;
        pen.Color = band.Color;
      }
      pen.Width = 0;
    }
    if (pen.IsLine) ++LineEntries;
    Pens.push_back(pen);
  }

  int first = 0;
  for (int i = 0; i < Count(); ++i) {
    const TMyPen& p = Pens[size_t(i)];
    // A user colour comes in as a line key, but its entry may be an area, as with -2, so IsLine is
    // not compared in that layout. Without a match the first entry is selected.
    if (p.PenId == Open.Key && (Layout == lplUserColors || p.IsLine == Open.IsLine)) {
      first = i;
      break;
    }
  }
  Selected = first;

  RowHeight = 32;
  HalfRow = 16;
  // More than six lines get tighter rows: nine levels take 9 * 22 + 4 = 202 pixels, close to the
  // 196 of six at full height.
  if ((Layout == lplLevels || Layout == lplZigzag) && LineEntries > 6) {
    RowHeight = 22;
    HalfRow = 11;
  }
  return PreviewHeight();
}

int TLineStyleList::PreviewHeight() const {
  int h = 0;
  switch (Layout) {
    case lplBands:
    case lplCloud:
      h = 96;
      break;
    case lplLineBands:
      // Bands add no height, as they fill the space between lines. A Bollinger group with seven
      // lines gets 224, plus the margin of 4.
      h = 32 * LineEntries;
      break;
    case lplCandles:
      h = 128;
      break;
    case lplUserColors:
      h = 256;
      break;
    case lplLevels:
    case lplZigzag:
      h = Count() * RowHeight;
      break;
  }
  return std::max(h, 2 * RowHeight) + 4;
}

bool TLineStyleList::IsUserColor(int I) const {
  return Layout == lplUserColors && I >= 0 && I < Count() && Pens[size_t(I)].PenId < 0;
}

bool TLineStyleList::Select(int N) {
  if (Pens.empty()) return false;
  N = std::clamp(N, 0, Count() - 1);
  if (N == Selected) return false;
  Selected = N;
  return true;
}

void TLineStyleList::MirrorHidden() {
  const TMyPen* cur = Current();
  if (!cur) return;
  for (TMyPen& p : Pens) {
    // WriteBack stores entries in list order, so a hidden copy left stale would overwrite the edit
    // made to its visible twin. Copying goes only towards the hidden entry.
    if (&p == cur || p.Caption != HideCaption || p.PenId != cur->PenId || p.IsLine != cur->IsLine) continue;
    p.Style = cur->Style;
    p.Width = cur->Width;
    p.Color = cur->Color;
  }
}

std::vector<TChartStyle> TLineStyleList::TargetStyles() const {
  if (AllStyle) return {chtFun, chtDay, chtWeek, chtMon};
  return {Style};
}

void TLineStyleList::WriteBack(bool View3D) const {
  for (int i = 0; i < Count(); ++i) {
    const TMyPen& p = Pens[size_t(i)];
    if (IsUserColor(i)) {
      for (TChartStyle st : TargetStyles()) {
        UserColorOf(StyleInis[st], p.PenId) = p.Color;
        // View3D is stored along with the user colours only; other groups leave it untouched.
        StyleInis[st].View3D = View3D;
      }
    } else if (p.IsLine) {
      if (!ValidLinePen(p.PenId)) continue;
      TLinePen& lp = LinePens[size_t(p.PenId)];
      lp.Style = p.Style;
      lp.Width = p.Width;
      lp.Color = p.Color;
    } else {
      if (!ValidBand(p.PenId)) continue;
      TChartBand& band = ChartBands[size_t(p.PenId)];
      band.Style = p.Style;
      band.Color = p.Color;
    }
  }
}

void TLineStyleList::ResetEntry(int I) {
  if (I < 0 || I >= Count()) return;
  TMyPen& p = Pens[size_t(I)];
  if (IsUserColor(I)) {
    // Defaults come from the chart style on display, even when all styles are being edited.
    TStyleIni def = GetDefStyleIni(Style);
    p.Color = UserColorOf(def, p.PenId);
  } else if (p.IsLine) {
    if (!ValidLinePen(p.PenId)) return;
    const TLinePen& d = DefLinePens[size_t(p.PenId)];
    p.Style = d.Style;
    p.Width = d.Width;
    p.Color = d.Color;
  } else {
    if (!ValidBand(p.PenId)) return;
    const TChartBand& d = DefChartBands[size_t(p.PenId)];
    p.Style = d.Style;
    p.Color = d.Color;
  }
}

void TLineStyleList::ResetAll() {
  for (int i = 0; i < Count(); ++i) ResetEntry(i);
}

void FollowPresetNumbers(TStyleIni& Rec, int Selected) {
  // Selected is an index into the user-colour group: 0 is the grid line, 1 to 3 the backgrounds
  // and 8 to 11 the candle colours. Other entries belong to no preset and change no number.
  if (Selected == 0)
    Rec.BkLineNo = GetGridColorIndex(Rec);
  else if (Selected >= 1 && Selected <= 3)
    Rec.BkColorNo = GetBkPresetIndex(Rec);
  else if (Selected >= 8 && Selected <= 11)
    Rec.CandleNo = GetCandleColorIndex(Rec);
}

QString LineDlgWindowCaption(const QString& Caption, TLinePreviewLayout Layout, bool AllStyle, TChartStyle Style) {
  QString kinds;
  if (Layout == lplUserColors)
    kinds = AllStyle ? QStringLiteral("[Tick・分足・日足・週足・月足]")
                     : QStringLiteral("[") + GetStyleNam(Style, false) + QStringLiteral("]");
  QString name = Caption;
  name.remove(QStringLiteral("："));
  // The two-argument form of arg fills both places in one pass, so a percent sign in the name is
  // not taken for a marker.
  return QStringLiteral(" %1：設定　　%2").arg(name, kinds);
}
