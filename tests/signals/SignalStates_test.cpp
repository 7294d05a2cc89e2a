// The per-bar states of the signal table against hand values: the Ichimoku
// three conditions and cloud position, the inverse-watch map and the HL
// band's six modes.

#include "signals/SignalStates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Currency C(double v) { return Currency::FromRaw(int64_t(v * 10000.0 + (v < 0 ? -0.5 : 0.5))); }

TEST(SignalStatesTest, IchimokuConditions) {
  struct Case {
    const char* Name;
    TIchimokuInputs In;
    const char* Want;
  } cases[] = {
      {"all three up", {C(110), C(100), C(120), C(115), C(105), C(130), C(120)}, "TTT"},
      {"all three down", {C(90), C(100), C(80), C(85), C(95), C(70), C(75)}, "FFF"},
      {"equal lines, close on the smaller span", {C(100), C(100), C(105), C(110), C(105), C(90), C(90)}, "---"},
      {"close inside the cloud, spans swapped", {C(100), C(99), C(107), C(110), C(105), C(90), C(91)}, "T-F"},
      {"close on the larger span is not above it", {C(1), C(2), C(110), C(110), C(100), C(3), C(2)}, "F-T"},
  };
  for (const Case& c : cases) {
    const auto got = IchimokuConditions(c.In);
    EXPECT_EQ(std::string(got.begin(), got.end()), c.Want) << c.Name;
  }
}

TEST(SignalStatesTest, CloudPositionBranches) {
  // Above: (120 - 110) / 120 x 100 + 100; within: (105 - 100) / 10 x 100;
  // below: (80 - 100) / 80 x 100.
  EXPECT_EQ(CloudPosition(C(120), C(100), C(110)), C(108.3333));
  EXPECT_EQ(CloudPosition(C(105), C(110), C(100)), C(50));
  EXPECT_EQ(CloudPosition(C(80), C(100), C(110)), C(-25));
  // A flat cloud the close sits on divides by zero: 0.
  EXPECT_EQ(CloudPosition(C(100), C(100), C(100)), Currency());
}

TEST(SignalStatesTest, InverseWatchMap) {
  const TRange prices{C(100), C(200)};
  const TRange vols{C(1000), C(4000)};
  // Price percents 30 (zone 0 at the limit), 50 (1), 70 (2 at the upper
  // limit); volume percents 33.3333 (0), 50 (1), 66.6667 (2).
  const Currency price[3] = {C(130), C(150), C(170)};
  const Currency vol[3] = {C(2000), C(2500), C(3000)};
  const int want[3][3] = {{0, 1, 2}, {7, 9, 3}, {6, 5, 4}};
  for (int p = 0; p < 3; ++p)
    for (int v = 0; v < 3; ++v)
      EXPECT_EQ(InverseWatchCode(price[p], prices, vol[v], vols, 30, 70), want[p][v]) << p << "," << v;
  // Any range end at or below 0 gives 0.
  EXPECT_EQ(InverseWatchCode(C(170), {Currency(), C(200)}, C(3000), vols, 30, 70), 0);
  EXPECT_EQ(InverseWatchCode(C(170), prices, C(3000), {C(1000), Currency()}, 30, 70), 0);
}

TEST(SignalStatesTest, HlBandModes) {
  // Lines the same on both bars: high 1 = 110, low 1 = 90, high 2 = 120, low 2 = 80.
  const THlLines L{C(110), C(90), C(120), C(80)};
  struct Case {
    const char* Name;
    int Mode;
    double Prev, Cur;
    TBuySell Want;
  } cases[] = {
      {"0 below low 1", 0, 100, 89, {true, false}},
      {"0 above high 2", 0, 100, 121, {false, true}},
      {"0 inside", 0, 100, 100, {}},
      {"1 was at high 1 and fell", 1, 110, 109, {false, true}},
      {"1 was at high 1 and rose", 1, 110, 111, {}},
      {"1 was at low 2 and rose", 1, 80, 81, {true, false}},
      {"1 was between", 1, 100, 85, {}},
      {"2 crosses up through low 1", 2, 90, 91, {true, false}},
      {"2 crosses down through high 2", 2, 120, 119, {false, true}},
      {"2 stays above low 1", 2, 91, 92, {}},
      {"3 above high 1", 3, 100, 111, {true, false}},
      {"3 below low 2", 3, 100, 79, {false, true}},
      {"4 above high 1 now and before, rising", 4, 111, 112, {true, false}},
      {"4 below low 2 now and before, falling", 4, 80, 79, {false, true}},
      {"4 crosses down through high 2", 4, 121, 100, {false, true}},
      {"4 crosses up through low 1", 4, 85, 95, {true, false}},
      {"5 crosses up through high 1", 5, 105, 111, {true, false}},
      {"5 crosses down through low 2", 5, 85, 79, {false, true}},
      {"5 no cross", 5, 100, 101, {}},
      {"invalid mode", 6, 100, 89, {}},
      {"negative mode", -1, 100, 89, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(HlBandRule(c.Mode, C(c.Prev), C(c.Cur), L, L), c.Want) << c.Name;
}

}  // namespace
