#pragma once
// The small pictures of the indicator tree and its expand buttons, by the
// index the tree's rules name them with: 1, 2 and 23 the expand button's
// three steps; 3/4 a simulated buy/sell signal (21/22 a forecast one), 17/18
// off and 30/31 under the mouse; 5 marks drawn, 28 off, 29 under the mouse;
// 25 the optimise cell pressed, 26 at rest, 27 under the mouse. Any other
// index gives an empty picture.

#include <QPixmap>

QPixmap IndexTreeImage(int index);
