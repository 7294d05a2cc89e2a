#pragma once
// The small pictures of the view menus: a chart layout as its panes (each
// pane tinted by its bar kind), a candle kind as a few bars drawn that way,
// and the function-key item. 16 x 16, transparent background.

#include <QPixmap>

struct TLayoutRec;

inline constexpr int ViewGlyphSize = 16;

QPixmap LayoutGlyph(const TLayoutRec& layout);
// Kind 0..9 as the candle kinds are numbered; another kind gives a null pixmap.
QPixmap CandleGlyph(int kind);
QPixmap FunctionKeyGlyph();
