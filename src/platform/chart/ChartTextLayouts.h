#pragma once
// The chart's texts laid out once per text and font. A paint draws the same
// axis labels, legends and read-outs as the one before it; shaping them again
// each time was about half of a repaint. A text is shaped when it is first
// drawn or measured in a font and drawn from its kept glyphs afterwards, on
// the baseline QPainter::drawText would give it, so the pixels stay the same.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/chart/ChartTypes.h"

class TChartTextLayouts {
 public:
  struct TLaid {
    QList<QGlyphRun> Runs;  // the shaped glyphs, their origin at the line's top-left
    qreal Shift = 0;        // from the line's top to the font's baseline less the line's own
    int Width = 0;          // the advance, as QFontMetrics::horizontalAdvance gives it
    bool Drawable = false;  // one line of plain text (others keep QPainter::drawText)
    // The glyphs' coverage of the pixels around the line's top-left corner,
    // as the painter blends the text into a 32-bit image (ChartCanvas.cpp),
    // taken at the text's first drawing there, and the colours it was
    // checked in against the painter's own drawing.
    struct TCover {
      int16_t X, Y;
      uint8_t Alpha;
    };
    mutable int8_t Covered = 0;      // 1 taken, -1 left to the painter, 0 not yet tried
    mutable uint8_t CoverBlend = 0;  // which of the painter's blends it follows, once checked
    mutable std::vector<TCover> Cover;
    mutable QRect CoverBox;  // the covered pixels' box
    mutable std::array<uint32_t, 8> CoverColors{};
    mutable int CoverColorCount = 0, CoverColorNext = 0;
  };

  // The layout of AText in AFont (its colour left out) as AQFont shapes it.
  const TLaid& Get(const TChartFont& AFont, const QFont& AQFont, const QString& AText);
  // The texts shaped so far (each shaping of a new text or font counts once).
  int Shaped() const { return Shaped_; }

  // A font keeps at most this many texts; the read-outs of a moving cursor
  // bring new numbers on every bar, and a full table starts over.
  static constexpr int MaxPerFont = 2048;

 private:
  struct TFontTexts {
    TChartFont Font;
    QHash<QString, TLaid> Texts;
    bool Used = false;
  };
  std::array<TFontTexts, 8> Fonts_;
  int Next_ = 0;
  int Last_ = -1;  // the font of the last lookup
  int Shaped_ = 0;
};

// The layouts of this thread's charts: the panes of a window share their
// labels, and a worker that measures texts keeps its own.
TChartTextLayouts& ChartTextLayouts();
