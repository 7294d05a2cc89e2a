#pragma once
// The shadow copies of a caption label's text, apart from any widget. Shadow
// A draws an outline: one copy for every offset from (-AX, -AY) to (AX, AY)
// (nine copies for AX = AY = 1; a negative AX or AY draws none). Shadows B,
// C and D each draw one copy moved by their offset. A shadow whose offsets
// are both 0 draws nothing. The text itself is drawn after all copies.

#include <QColor>
#include <QList>
#include <QPoint>
#include <array>

struct TLabelShadow {
  QColor Color = QColor(0, 0, 0);
  int X = 0;
  int Y = 0;
};

struct TLabelTextCopy {
  QPoint Offset;
  QColor Color;
};

// The copies of shadows A, B, C and D in drawing order.
QList<TLabelTextCopy> LabelShadowCopies(const std::array<TLabelShadow, 4>& shadows);
