#pragma once
// Small drawing routines for the shaded surfaces of the controls: tabs, the
// radio bar, the expandable panel, the status bar and the layout picker.
//
// Rectangles are given as QRect but read with exclusive right and bottom
// edges (Right = x + width, Bottom = y + height), the coordinates the callers
// compute with.

#include <QColor>
#include <QPolygon>
#include <QRect>

#include "platform/Currency.h"

class QPainter;

// A white box with a grey, sine-shaded lower-left triangle and a black
// outline of that triangle. The grey depends on the absolute x of the canvas
// and is limited to 0..255.
void DrawSinGradBox(QPainter* canvas, const QRect& r);

// Paints R row by row with a rounded-looking shading of colour set ColorSet
// (1..6 tinted, others grey); Step is the angle step in degrees per twentieth
// of the height, Steep starts the shading at 85 instead of 75 degrees.
// Returns the last row's colour (for borders and texts); a negative height
// paints nothing and returns the base colour.
QColor DrawCone(QPainter* canvas, const QRect& r, int colorSet, Currency step, bool steep);

// Each channel minus N, limited to 0..255 (a negative N lightens).
QColor DarkenColor(const QColor& color, int n);

// A + B + C limited to 0..255.
int ClampByte(int a, int b, int c);

// Fills the polygon Points (relative to R's top-left corner) in Color with a
// one-pixel outline of the same colour, blended into R of DC at opacity Alpha
// (0 transparent .. 255 opaque); only the polygon's pixels change. Nothing is
// drawn for an empty R.
void FillPolygonAlpha(QPainter* dc, const QPolygon& points, const QRect& r, int alpha, const QColor& color);

// A line from (X1, Y1) towards (X2, Y2) with the painter's pen, the end point
// itself not drawn.
void CanvasLine(QPainter* canvas, int x1, int y1, int x2, int y2);
