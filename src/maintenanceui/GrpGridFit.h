#pragma once
// The maintenance windows show a group button bar as a full grid of every
// group: FitGrpGrid lays it out so and makes its minimum size cover the last
// button, so no layout squeezes groups out of sight.

class TGrpButton;

void FitGrpGrid(TGrpButton& bar);
