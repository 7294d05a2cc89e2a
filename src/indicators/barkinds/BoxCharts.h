#pragma once
// Kagi lines, renko bricks and point-and-figure columns of the displayed
// bars (close only): the records of the three charts drawn off the time
// axis and the per-bar fields from which the same charts are drawn along
// it. Each walk runs over SIndex..LastIdx; a bar is taken only when its
// close and the previous bar's are above 0.

#include <vector>

#include "indicators/IndicatorContext.h"

// A point-and-figure column, kagi line or renko brick. Kagi and renko
// leave Count, Up and LastPoint at 0; a new record's Last stays 0 until the
// next record or the end of the walk.
struct TPfData {
  int First = 0;
  int Last = 0;
  Currency Start, End;
  int Count = 0;
  bool Up = false;
  int LastPoint = 0;  // the column's last point in the point-and-figure series
  Currency Break{};   // kagi: the level the line broke through (signal computation), 0 none
};
using TPfDatas = std::vector<TPfData>;

// The kagi reversal for a price: Kagi1 percent of it rounded to a whole
// number (halves to even) when KagiR, else the fixed KagiW.
Currency KagiTurn(const TChartParam& P, Currency APrice);

// Kagi lines into R and KagiSt/KagiEd/KagiCnt of the walked bars.
void BuildKagi(TIndicatorContext& C, TPfDatas& R);
// Renko bricks of size S (nothing when S is not above 0 or Renko1 < 1)
// into R and RenkoSt/RenkoEd/RenkoNew/RenkoCnt of the walked bars.
void BuildRenko(TIndicatorContext& C, Currency S, TPfDatas& R);
// Point-and-figure columns of box B with PandF1 reversal boxes (nothing
// when B is not above 0 or PandF2 < 1) into R and the Pf fields.
void BuildPointFigure(TIndicatorContext& C, Currency B, TPfDatas& R);
