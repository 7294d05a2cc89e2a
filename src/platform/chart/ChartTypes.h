#pragma once
// Colours, pens, brushes and fonts of the chart layer.
//
// Colours are kept as the settings files store them: a 32-bit value 0x00BBGGRR
// (blue in the high byte), so that the colour tables of the chart settings and
// channel arithmetic such as darkening work on the stored numbers directly.

#include <QColor>
#include <QString>
#include <cstdint>

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clInfoBk = 0xE1FFFF;  // the pale yellow of tool tips
// "No colour of its own": a point added with it takes its series' colour.
inline constexpr TColor clTeeColor = 0x20000000;

inline QColor ColorToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The same colour as the pixel value an RGB32 image holds.
inline QRgb ColorToRgb(TColor c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
inline TColor QColorToColor(const QColor& c) {
  return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
// Raster modes of a pen: copy, or combine with what is on the device (the
// cursor lines are drawn in xor so that drawing them twice removes them).
enum TPenMode { pmCopy, pmXor, pmNotXor, pmNot };
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

struct TChartPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  int Width = 1;
  TPenMode Mode = pmCopy;
  bool Visible = true;
  bool SmallDots = false;  // dotted every other pixel (grid lines)

  bool Drawn() const { return Visible && Style != psClear && Width > 0; }
  friend bool operator==(const TChartPen&, const TChartPen&) = default;
};

struct TChartBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  friend bool operator==(const TChartBrush&, const TChartBrush&) = default;
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font by the application's own family name ("ＭＳ Ｐゴシック"); the installed
// face is chosen when it is used. Size is in points on a 96 dpi surface, so a
// chart lays out the same on the screen, in an image and on paper.
struct TChartFont {
  QString Name = QStringLiteral("ＭＳ Ｐゴシック");
  int Size = 9;
  TColor Color = clBlack;
  unsigned Style = 0;  // TFontStyle bits

  int PixelSize() const { return Size * 96 / 72 + ((Size * 96 % 72) * 2 >= 72 ? 1 : 0); }
  // The em height in pixels, negative as the settings files store it.
  int Height() const { return -PixelSize(); }
  void SetHeight(int h);
  friend bool operator==(const TChartFont&, const TChartFont&) = default;
};

inline void TChartFont::SetHeight(int h) {
  const int px = h < 0 ? -h : h;
  Size = (px * 72 + 48) / 96;
}
