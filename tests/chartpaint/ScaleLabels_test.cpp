// The right-edge scale labels: the label item's priority, the band lines'
// texts and the overlap rule.

#include "chartpaint/ScaleLabels.h"

#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace {

// Covers the right-edge labels in three steps: which shown item is labelled, how one band line is
// worded, and which labels survive when they collide or leave the pane. Only the first step needs
// the fixture's Chart and its option flags; the other two work on plain values passed in.
class ScaleLabels : public PaintTest {};

TEST_F(ScaleLabels, TheFirstShownItemWithItsOptionOnIsLabelled) {
  TChartParam& p = Chart.GetParam();
  TChtItems items;
  for (const TScaleLabelRow& r : ScaleLabelRows()) {
    items.Include(r.Item);
    p.*r.Option = false;
  }
  Chart.SetChtIndexs(items);
  EXPECT_EQ(GetScaleLabelItem(Chart), chiNone) << "no option on";
  p.PivoR = true;
  p.AveZR = true;
  EXPECT_EQ(GetScaleLabelItem(Chart), chiAvZ) << "the averages come before the pivots";
  p.AveZR = false;
  EXPECT_EQ(GetScaleLabelItem(Chart), chiPivo);
  // PivoR is still on here, so the empty result comes from PtCanD alone.
  p.PtCanD = 1;
  EXPECT_EQ(GetScaleLabelItem(Chart), chiNone) << "not with the parent bars' display";
  p.PtCanD = 0;
  // PivoR stays set after its item is hidden, so it must be passed over in favour of AtrR.
  items.Exclude(chiPivo);
  Chart.SetChtIndexs(items);
  p.AtrR = true;
  EXPECT_EQ(GetScaleLabelItem(Chart), chiAtrB) << "an option of an item not shown does not count";
}

TEST(ScaleLabelTexts, BandLines) {
  const QString price = QStringLiteral("1,234");
  struct TCase {
    int Line;
    bool Atr;
    const char* Text;
  } cases[] = {
      {0, false, "+3.0σ 1,234"}, {1, false, "* +2.5σ 1,234"}, {2, false, "+1.0σ 1,234"}, {2, true, "+1.3σ 1,234"},
      {3, false, "0.0σ 1,234"},  {4, false, "-1.0σ 1,234"},   {4, true, "-1.0σ 1,234"},  {5, false, "* -2.0σ 1,234"},
  };
  for (const TCase& k : cases)
    EXPECT_EQ(BandLineText(k.Line, Currency::FromDouble(2.5), Currency(-2), k.Atr, price), QString::fromUtf8(k.Text))
        << k.Line << k.Atr;
}

TEST(ScaleLabelPlacement, OverlapsAndPaneBounds) {
  // Text height 12: a label closer than 10 pixels below the last written
  // one is dropped unless starred; labels outside 100..(300 - 12) are not.
  std::vector<TScaleLabel> l = {{90}, {120}, {125}, {128, true}, {140}, {289}, {288}};
  // 125 goes because it is only 5 below 120, while the starred 128 stays at a distance of 8. 288
  // is the last position that fits, so 289 goes.
  PlaceScaleLabels(l, 100, 300, 12);
  std::vector<bool> written;
  for (const TScaleLabel& x : l) written.push_back(x.Written);
  EXPECT_EQ(written, (std::vector<bool>{false, true, false, true, true, false, true}));
}

}  // namespace
