/*
 * Keeps one common look per line kind and moves it to and from drawn lines. TrLineToCommon stores
 * a line's look under its kind and makes that kind current in TrStyle; CommonToTrLine then gives a
 * line the look of the current kind. InitTrLine uses neither and sets a line up from fixed values.
 */
#include "datastore/chartshared/TrendLineStyles.h"

#include "components/ErrorReport.h"

namespace {

std::array<TTrLine, TrLineStyleCount> BuiltInTrLineStyles() {
  std::array<TTrLine, TrLineStyleCount> styles{};
  for (TTrLine& s : styles) s.Width = 1;
  styles[5].Style_ = 5;  // the channel's built-in sub-kind
  return styles;
}

}  // namespace

std::array<TTrLine, TrLineStyleCount> TrLineStyles = BuiltInTrLineStyles();
int TrStyle = 1;
int DelTrStyle = 0;
int DelTrStyl_ = 0;
bool DelTrDlg = true;
bool DspTrUpDn = false;
int FunUDBeep = 3;

namespace {

constexpr int ArrowColor = 15;
constexpr int ChannelKind = 5;

bool ValidKind(int Kind) { return Kind >= 0 && Kind < TrLineStyleCount; }

// The look of a line: what a common style carries.
void CopyLook(const TTrLine& From, TTrLine& To) {
  To.Width = From.Width;
  To.LSide = From.LSide;
  To.RSide = From.RSide;
  To.Stand = From.Stand;
  To.TrCnt = From.TrCnt;
  To.TrVal = From.TrVal;
  To.TrDk = From.TrDk;
}

}  // namespace

// The same values stand in the definitions above, so a changed default has to be changed in both
// places.
void InitTrLineStyles() {
  TrLineStyles = BuiltInTrLineStyles();
  TrStyle = 1;
  DelTrStyle = 0;
  DelTrStyl_ = 0;
  DelTrDlg = true;
  DspTrUpDn = false;
  FunUDBeep = 3;
}

bool IsTrLineArrow(int Kind, int Sub) { return Kind == 6 || (Kind == ChannelKind && Sub >= 4 && Sub <= 6); }

void CommonToTrLine(TTrLine& Line, bool Reset) {
  if (!ValidKind(TrStyle)) {
    ReportError(nullptr, QStringLiteral("TrStyle = %1").arg(TrStyle), QStringLiteral("CommonToTrLine"));
    return;
  }
  const TTrLine& style = TrLineStyles[size_t(TrStyle)];
  Line.Style = TrStyle;
  // Read before Style_ is overwritten, as the colour depends on whether the sub-kind changes: a
  // blank line taking the built-in channel style goes from 0 to 5 and gets colour 15, not the
  // style's 0.
  const int oldSub = Line.Style_;
  Line.Style_ = style.Style_;
  Line.Visi = true;
  if (Line.Style == ChannelKind && Line.Style_ != oldSub)
    Line.Color = IsTrLineArrow(Line.Style, Line.Style_) ? ArrowColor : 0;
  else
    Line.Color = style.Color;
  CopyLook(style, Line);
  if (Reset) {
    Line.Axis = 0;
    Line.StDt = 0;
    Line.EdDt = 0;
    Line.StVal = Currency();
    Line.EdVal = Currency();
    Line.Txt.clear();
  }
}

void TrLineToCommon(const TTrLine& Line) {
  // Checked before TrStyle is set, so a kind out of range does not become the current one.
  if (!ValidKind(Line.Style)) {
    ReportError(nullptr, QStringLiteral("ATrLine.Style = %1").arg(Line.Style), QStringLiteral("TrLineToCommon"));
    return;
  }
  TrStyle = Line.Style;
  TTrLine& style = TrLineStyles[size_t(Line.Style)];
  style.Style_ = Line.Style_;
  style.Visi = Line.Visi;
  style.Color = Line.Color;
  CopyLook(Line, style);
}

void InitTrLine(int Kind, int Sub, TTrLine& Line) {
  Line.Style = Kind;
  Line.Style_ = (Kind == ChannelKind && Sub > 0) ? Sub : 0;
  Line.Visi = true;
  // Sub counts only for kind 5: (5, 4) gives 15, (5, 3) gives 0 and (6, 0) gives 15.
  Line.Color = IsTrLineArrow(Kind, Sub) ? ArrowColor : 0;
  Line.Width = 1;
  Line.LSide = false;
  Line.RSide = false;
  Line.Stand = Kind == 4;
  Line.TrCnt = Line.TrVal = Line.TrDk = Kind == 1;
  Line.StDt = 0;
  Line.EdDt = 0;
  Line.StVal = Currency();
  Line.EdVal = Currency();
  Line.Txt.clear();
}
