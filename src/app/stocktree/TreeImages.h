#pragma once
// The stock tree's small images by their index in its image list: the buy,
// sell and hold marks (3, 4, 5), the trend-line marks (6, 7, 8, 32..40), the
// trend arrows of the list cells (9..13), the three-point pattern arrows
// (28, 29), the arrow marks (26, 27), the header's sort marks (18, 19), the
// fold-outs' open and closed states (14, 15) and the tree's place (24 left,
// 25 bottom).
// The program draws them itself; an index it does not draw gives a null
// pixmap, and painting one draws nothing.

#include <QPixmap>

inline constexpr int TreeImageSize = 16;

// The image (16 x 16, transparent background); made once per index.
const QPixmap& TreeImage(int index);
