// The lower panes' backgrounds: the item table walked row by row, then the
// bands, captions and colours painted into an image.

#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "chartpaint/panes/LowerPaneTable.h"
#include "datastore/chartshared/ColorPresets.h"

namespace {

// Walks the table of lower-pane items, then paints an RSI pane and compares its pixels and
// captions. A table row supplies the caption, the upper and lower levels and the rule; the rule
// decides whether the buy or the sell colour goes above the upper level. LowerPanePaint starts
// with levels of 70 and 30, and its tests change a level, the rule or the background before
// Paint() and sample values between or beyond the levels.
TEST(LowerPaneTable, OneRowPerItemInItemOrder) {
  const auto rows = LowerPaneRows();
  ASSERT_FALSE(rows.empty());
  int expect = int(chiPvDn);
  for (const TLowerPaneRow& r : rows) {
    EXPECT_EQ(int(r.Item), expect) << "rows follow the items without gaps";
    ++expect;
    // A banded pane needs both levels and a rule, so a row lacking one would leave the painter
    // nothing to ask.
    if (r.Fill == TPaneFill::Bands) {
      EXPECT_TRUE(r.Up && r.Down && r.Rule) << int(r.Item);
    }
  }
  // The table must end exactly at chiSim; a missing tail would leave expect lower.
  EXPECT_EQ(expect, int(chiSim) + 1);
  EXPECT_EQ(FindLowerPaneRow(chiDkFo), nullptr);
}

TEST(LowerPaneTable, CaptionsLevelsAndRules) {
  // Both records start zeroed, so a row that reads a key not set below sees 0.
  TSimThRec th{};
  TChartParam p{};
  th.SimNr1k = 4;
  th.SimNr1u = 2;
  th.SimRs1u = 70;
  th.SimRs1k = 30;
  p.Rsi1GJ = 2;
  p.Rsi2GJ = 2;
  p.PivoU1 = 1;
  p.PivoK1 = 2;
  struct TCase {
    TChtItem Item;
    const char* Caption;
    int Rule;
    int Up, Down;
  };
  const TCase cases[] = {
      {chiRSI1, "RSI", 12, 70, 30},       // +10 on the rule key
      {chiRSI2, "RSI Closs", 2, 0, 0},    // the key as it stands
      {chiNRD, "Narrow range", 3, 4, 2},  // the buy level on top, a fixed rule
      {chiPivoD, "Pivot", 0, 2, 1},       // 3 - the key
      {chiStc2, "STC Closs", 0, 0, 0},   {chiC2, "Candle ＆ Volume", -1, 0, 0},
      {chiVwp1, "VWAP傾き", 3, 0, 0},    {chiDmiA, "Dmi(改)", -1, 0, 0},
  };
  for (const TCase& k : cases) {
    const TLowerPaneRow* r = FindLowerPaneRow(k.Item);
    ASSERT_NE(r, nullptr) << k.Caption;
    EXPECT_EQ(QString::fromUtf8(r->Caption), QString::fromUtf8(k.Caption));
    EXPECT_EQ(r->Rule ? r->Rule(p) : -1, k.Rule) << k.Caption;
    // A row without an upper level skips the comparison, and its 0, 0 in the cases is only filler.
    if (r->Up) {
      EXPECT_EQ(r->Up(th, p), Currency(k.Up)) << k.Caption;
      EXPECT_EQ(r->Down(th, p), Currency(k.Down)) << k.Caption;
    }
  }
  EXPECT_TRUE(FindLowerPaneRow(chiVwp2)->Compress);
  EXPECT_TRUE(FindLowerPaneRow(chiAvZB)->NoCentre);
}

TEST(LowerPaneTable, ContrarianRules) {
  // With the 10 added for RSI, key 2 becomes 12 and stays contrarian, while key 3 becomes 13 and
  // does not.
  for (int r : {0, 1, 2, 10, 11, 12}) EXPECT_TRUE(IsContrarianRule(r)) << r;
  for (int r : {-1, 3, 9, 13, 20}) EXPECT_FALSE(IsContrarianRule(r)) << r;
}

// An RSI pane from 62 % to 100 % of the chart, 0..100, thresholds 70/30.
class LowerPanePaint : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    TChartA& c = Chart;
    Rsi = c.AddCustomAxis();
    Rsi->StartPosition = 62;
    Rsi->EndPosition = 100;
    Rsi->SetMinMax(0, 100);
    Rsi->Grid.Visible = false;
    c.FAxis(chiRSI1) = Rsi;
    c.PaneAxes = {c.LeftAxis(), Rsi};
    c.GetSimThs().SimRs1u = 70;
    c.GetSimThs().SimRs1k = 30;
    c.GetParam().Rsi1GJ = 0;
    ShowOnly({chiRSI1});
  }
  TColor PaneAt(double AValue) { return At(300, Rsi->CalcPosValue(AValue)); }
  int Count(const std::vector<TPaintText>& ALog, const QString& AText) {
    return int(std::count_if(ALog.begin(), ALog.end(), [&](const TPaintText& t) { return t.Text == AText; }));
  }
  TChartAxis* Rsi = nullptr;
};

TEST_F(LowerPanePaint, BandsTakeTheColoursOfTheRule) {
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> log;
  painting.TextLog = &log;
  Paint();
  EXPECT_EQ(PaneAt(85), Chart.GetClUriB()) << "a contrarian rule sells above the upper level";
  EXPECT_EQ(PaneAt(15), Chart.GetClKaiB());
  TColor a = 0, b = 0, x = 0;
  GetBkPreset(Chart.StyleIni(), Chart.GetBkColorNo(), a, b, x);
  // 45 lies between the levels and off the centre line at 50, so it shows the plain background.
  EXPECT_EQ(PaneAt(45), b) << "the first pane takes the preset's second colour";
  // Counted before the second Paint(), which writes to the same log.
  EXPECT_EQ(Count(log, QStringLiteral("RSI")), 1) << "the overlay writes no oscillator caption";
  EXPECT_EQ(PaneAt(50), GetShadowColor(Chart.GridColor)) << "the centre line";

  // Key 3 gives rule 13, outside the contrarian ones, so the two band colours change places.
  Chart.GetParam().Rsi1GJ = 3;
  Paint();
  EXPECT_EQ(PaneAt(85), Chart.GetClKaiB()) << "a trend rule buys above the upper level";
  EXPECT_EQ(PaneAt(15), Chart.GetClUriB());
}

TEST_F(LowerPanePaint, ALevelOutsideThePaneLeavesOnlyTheCaption) {
  // 150 is beyond the pane's 0 to 100, so 85 shows plain background, while the band under 30
  // stays.
  Chart.GetSimThs().SimRs1u = 150;
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> log;
  painting.TextLog = &log;
  Paint();
  TColor a = 0, b = 0, x = 0;
  GetBkPreset(Chart.StyleIni(), Chart.GetBkColorNo(), a, b, x);
  EXPECT_EQ(PaneAt(85), b);
  EXPECT_EQ(PaneAt(15), Chart.GetClKaiB());
  EXPECT_EQ(Count(log, QStringLiteral("RSI")), 1);
}

TEST_F(LowerPanePaint, DarkBackgroundAndDirectPanesInBothInvocations) {
  Chart.BackColor = 0;
  TChtItems items;
  items.Include(chiRSI1);
  items.Include(chiDMI2);
  Chart.SetChtIndexs(items);
  TChartAxis* dmi = Chart.AddCustomAxis();
  dmi->StartPosition = 61;
  // Ends where the RSI pane begins, at 62, so the two panes do not overlap.
  dmi->EndPosition = 62;
  dmi->Grid.Visible = false;
  Chart.FAxis(chiDMI2) = dmi;
  Chart.UpdateLayout();
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> log;
  painting.TextLog = &log;
  Paint();
  // DMI2 comes first in item order (silver), the RSI pane next.
  EXPECT_EQ(PaneAt(45), TColor(0xE0E0E0));
  EXPECT_EQ(At(300, (dmi->IStartPos() + dmi->IEndPos()) / 2), clSilver);
  const TColor uri = Chart.GetClUriB();
  // Each channel is lowered on its own and held at 0, so 0x10 becomes 0 and does not borrow from
  // the channel above.
  const auto dark = [](TColor c) {
    TColor r = 0;
    for (int s : {0, 8, 16}) r |= TColor(std::max(int((c >> s) & 0xFF) - 32, 0)) << s;
    return r;
  };
  EXPECT_EQ(PaneAt(85), dark(uri)) << "band fills 32 darker per channel";
  EXPECT_EQ(Count(log, QStringLiteral("DMI2")), 2) << "a directly painted pane writes its caption again";
}

}  // namespace
