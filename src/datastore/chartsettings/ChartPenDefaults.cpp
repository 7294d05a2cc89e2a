// The built-in pens of the chart lines and fills of the bands and zones.
//
// Colours are TColor ($00BBGGRR). Rising prices are red and falling prices
// blue throughout, as Japanese charts show them. Every line id gets a colour
// from a ten-colour cycle so that neighbouring lines of one indicator stay
// apart; the rows below the cycle are the lines whose colour carries meaning
// (bar directions, mark candles, buy and sell marks, highlights).

#include <algorithm>
#include <initializer_list>

#include "datastore/chartsettings/ChartSettingsStore.h"

namespace {

// Pen styles and brush styles as the chart layer numbers them.
constexpr int psSolid = 0, psDot = 2, psClear = 5;
constexpr int bsSolid = 0, bsClear = 1, bsFDiagonal = 4, bsBDiagonal = 5, bsDiagCross = 7;

constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, Green = 0x008000, Black = 0x000000;

constexpr std::array<TColor, 10> PenCycle = {0x0000FF, 0xFF0000, 0x008000, 0xFF00FF, 0x0080FF,
                                             0x808000, 0x800080, 0x004080, 0x800000, 0x008080};

// Reference and zero lines of the sub-panes: dotted.
constexpr std::array<int, 24> DottedPens = {20,  21,  22,  60,  61,  62,  100, 101, 130, 131, 160, 161,
                                            200, 201, 250, 251, 280, 281, 320, 321, 360, 361, 400, 401};
// Spare line ids kept for later indicators: drawn with no line.
constexpr std::array<int, 5> ClearPens = {437, 438, 439, 440, 441};
// The three moving averages, the trend-line and support lines and the
// main lines of the oscillators: width 2; the extreme lines: width 3.
constexpr std::array<int, 21> Width2Pens = {0,   1,   2,   27,  28,  53,  54,  96,  139, 140, 193,
                                            209, 294, 295, 296, 353, 387, 388, 389, 424, 425};
constexpr std::array<int, 4> Width3Pens = {58, 59, 240, 241};

std::array<TLinePen, LinePenCount> MakeDefLinePens() {
  std::array<TLinePen, LinePenCount> pens{};
  for (int i = 0; i < LinePenCount; ++i) pens[i] = {psSolid, 1, PenCycle[i % PenCycle.size()]};
  for (int i : DottedPens) pens[i].Style = psDot;
  for (int i : ClearPens) pens[i].Style = psClear;
  for (int i : Width2Pens) pens[i].Width = 2;
  for (int i : Width3Pens) pens[i].Width = 3;
  // Meaningful colours: falling blue, rising red.
  auto colour = [&](std::initializer_list<int> ids, TColor c) {
    for (int i : ids) pens[i].Color = c;
  };
  colour({27, 53, 59, 241, 140, 145, 170}, Blue);  // falling lines, sell marks and highlights
  colour({28, 54, 58, 240, 139, 143, 169}, Red);   // rising lines, buy marks and highlights
  colour({144}, Green);
  pens[181].Color = 0x0000FF;  // bar chart: rising
  pens[182].Color = 0x000000;  // unchanged
  pens[183].Color = 0xFF0000;  // falling
  // Mark candles: red, green and blue sets (outline, body outline).
  const TColor marks[6] = {0x0000FF, 0x0000FF, 0x008000, 0x008000, 0xFF0000, 0xFF0000};
  for (int k = 0; k < 6; ++k) pens[403 + k].Color = marks[k];
  pens[55].Color = Black;
  return pens;
}

std::array<TChartBand, ChartBandCount> MakeDefChartBands() {
  constexpr std::array<TColor, 8> cycle = {0xE0FFFF, 0xFFE0E0, 0xE0E0FF, 0xE0FFE0,
                                           0xFFE0FF, 0xFFFFE0, 0xD0E8FF, 0xF0F0F0};
  std::array<TChartBand, ChartBandCount> bands{};
  for (int i = 0; i < ChartBandCount; ++i) bands[i] = {bsSolid, cycle[i % cycle.size()]};
  bands[0].Color = 0xE0FFFF;
  // The forecast zones and the cloud edges are hatched, the closed gap is
  // cross-hatched, the spare band is clear.
  for (int i : {27, 28, 35, 36}) bands[i].Style = bsBDiagonal;
  for (int i : {37, 38}) bands[i].Style = bsFDiagonal;
  for (int i : {58, 59}) bands[i].Style = bsDiagCross;
  bands[91].Style = bsClear;
  bands[73].Color = 0xDDDDFF;  // scalp buy flag
  bands[74].Color = 0xFFDDDD;  // scalp sell flag
  const TColor marks[6] = {0xFFFFFF, 0x8888FF, 0xFFFFFF, 0x88FF88, 0xFFFFFF, 0xFF8888};
  for (int k = 0; k < 6; ++k) bands[92 + k].Color = marks[k];
  return bands;
}

}  // namespace

const std::array<TLinePen, LinePenCount> DefLinePens = MakeDefLinePens();
const std::array<TChartBand, ChartBandCount> DefChartBands = MakeDefChartBands();
