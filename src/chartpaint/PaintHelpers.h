#pragma once
// Small rules the painting units share: a positive price, a darker colour,
// pixel rounding, UTF-8 captions, membership in a list of items, and the
// one-character name of a comparison code.

#include <QString>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "components/ShadedDrawing.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "platform/chart/ChartTypes.h"

inline bool Positive(Currency v) { return v > Currency(); }

// Each channel of C minus N, limited to 0..255.
inline TColor DarkenBy(TColor c, int n) { return QColorToColor(DarkenColor(ColorToQColor(c), n)); }

// Rounds halves to the even neighbour.
inline int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

inline QString U8(const char* s) { return QString::fromUtf8(s); }

inline bool Among(TChtItem item, std::initializer_list<TChtItem> items) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// The first character of a comparison code's name; "Ｎ" for the Nikkei
// average (code 998407).
inline QString FirstChar(const QString& code, const QString& name) {
  if (code == QStringLiteral("998407")) return QStringLiteral("Ｎ");
  return name.left(1);
}
