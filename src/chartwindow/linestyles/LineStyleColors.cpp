/*
 * Turns a tag, a slider position or typed hexadecimal text into a colour, and a colour back into
 * frames, labels and edit text. Square lookup, frames and the free-colour look share one table,
 * while the component functions share the byte layout with red lowest. Nothing is stored between
 * calls, and out-of-range numbers are clamped or given a fallback.
 */
#include "chartwindow/linestyles/LineStyleColors.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The index is the square's tag. The literals have blue in the high byte, so 0xFFCCCC is a light
// blue and 0xCCCCFF a light red.
constexpr std::array<TColor, ColorSquareCount> SquareColors{
    clBlack,  clMaroon, clGreen,   clOlive, clNavy,  clPurple, clTeal,   clGray,   clSilver, clRed,   clLime,
    clYellow, clBlue,   clFuchsia, clAqua,  clWhite, 0xFFCCCC, 0xDDFFDD, 0xCCCCFF, 0xE0FFFF, 0xFFFFDD};

// The squares whose colour is dark enough for a white frame.
constexpr int LastDarkSquare = 7;

}  // namespace

TColor ColorSquareColor(int Tag) {
  if (Tag < 0 || Tag >= ColorSquareCount) return clWhite;
  return SquareColors[size_t(Tag)];
}

QString ColorSquareCaption(int Tag) {
  switch (Tag) {
    case 16:
      return QStringLiteral("売りバンド");
    case 17:
      return QStringLiteral("中央バンド");
    case 18:
      return QStringLiteral("買いバンド");
    case 19:
      return QStringLiteral("雲１");
    case 20:
      return QStringLiteral("雲２");
    default:
      return QString();
  }
}

TColor ColorSquareFrame(int Tag, TColor Selected) {
  const TColor own = ColorSquareColor(Tag);
  if (own != Selected) return own;
  // With navy selected, tag 4 gets a white frame; with yellow selected, tag 8 and above get black
  // only on the match, tag 11.
  return Tag <= LastDarkSquare ? clWhite : clBlack;
}

bool IsSquareColor(TColor Color) {
  return std::find(SquareColors.begin(), SquareColors.end(), Color) != SquareColors.end();
}

TFreeColorLook FreeColorLook(TColor Selected) {
  // A colour that has its own square is marked there, so the free square stays blank.
  if (IsSquareColor(Selected)) return {clWhite, clWhite, clBlack};
  return {Selected, clBlack, clWhite};
}

int ColorRed(TColor Color) { return int(Color & 0xFF); }
int ColorGreen(TColor Color) { return int((Color >> 8) & 0xFF); }
int ColorBlue(TColor Color) { return int((Color >> 16) & 0xFF); }

TColor MakeRgb(int Red, int Green, int Blue) {
  return TColor(std::clamp(Red, 0, 255)) | (TColor(std::clamp(Green, 0, 255)) << 8) |
         (TColor(std::clamp(Blue, 0, 255)) << 16);
}

// Division drops the remainder: 200 gives position 13, which reads back as 195, and 255 is held at
// 15, which reads back as 225.
int TrackPosition(int Component) { return std::clamp(Component / ColorTrackStep, 0, ColorTrackMax); }

int TrackComponent(int Position) { return std::clamp(Position * ColorTrackStep, 0, 255); }

int HexComponent(const QString& Text) {
  // The edit shows a single digit with a blank before it; that blank is not
  // part of the number.
  const QString t = Text.trimmed();
  if (t.isEmpty()) return 0;
  // Checking each character first also refuses a sign or an "0x" prefix, which toULongLong would
  // accept in base 16.
  for (QChar c : t)
    if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F) return 0;
  bool ok = false;
  // More than eight digits are far above 255 anyway.
  const qulonglong v = t.size() > 8 ? 0xFFFFFFFFULL : t.toULongLong(&ok, 16);
  if (t.size() <= 8 && !ok) return 0;
  // "1FF" is 511 and becomes 255.
  return int(std::min<qulonglong>(v, 255));
}

QString HexComponentText(int Component) {
  return QStringLiteral("%1").arg(std::clamp(Component, 0, 255), 2, 16, QLatin1Char(' ')).toUpper();
}

QString ComponentLabel(int Which, int Component) {
  static const char* const names[] = {" 赤色[%1]", " 緑色[%1]", " 青色[%1]"};
  return QString::fromUtf8(names[std::clamp(Which, 0, 2)]).arg(Component, 3);
}

TColor PreviewTextColor(TColor Background) { return Background == 0 ? clWhite : clBlack; }
