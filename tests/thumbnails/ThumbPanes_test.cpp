// Resize of a thumbnail chart: the price pane and one lower pane per shown
// lower-pane item, the share of the style, the counter band, items that
// count without a pane, and a chart without a height.

#include <initializer_list>

#include "ThumbFixture.h"
#include "thumbnails/ThumbPanes.h"

namespace {

// Checks how a thumbnail chart divides its height, given as axis positions in percent from 0 at
// the top to 100 at the bottom. A test switches items on and sets parameters, then Load writes a
// price file and shows the stock from it; the tests then read the positions and margins left on
// the axes. Style and parameter settings live outside the chart, so a change made after Load shows
// only once Resize or SetSize lays the chart out again.
class ThumbPanesTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
    Param().ComboIndex = -1;
    Param().ComboVal = 20;
    StyleInis[chtDay].ThIdH_ = 4;
  }
  void Load(bool withVolume = true) {
    WriteDays("1301", 30);
    // The bars are read back from the file just written and saved over it with a zero in the
    // volume place. The record is filled by position, so this list must follow the member order of
    // TPriceRec.
    if (!withVolume) {
      // The same bars without volume.
      TClientDataSet cds;
      cds.LoadFromFile(GetKabukaFileName("1301", chtDay));
      std::vector<TPriceRec> recs;
      const TPriceFileFields f(cds);
      for (cds.First(); !cds.Eof(); cds.Next())
        recs.push_back({f.Dt->AsFloat(), f.St->AsCurrency(), f.Hi->AsCurrency(), f.Lo->AsCurrency(),
                        f.Ed->AsCurrency(), Currency(), f.Ch->AsCurrency(), {}, {}, {}, {}, {}, {}});
      cds.Close();
      WritePriceFile(GetKabukaFileName("1301", chtDay), recs, false);
    }
    C.ShowKabuka("1301", "テスト", true);
  }
  TChartB C;
};

// The axis is a pointer to member, so the table can name it without a chart; the test resolves it
// on C.
struct TPlaced {
  TAxisMember Axis;
  double Start, End;
};

// The lists do not own their elements, which live only as long as the cases array; a copy of a
// case must not outlive it.
struct TPaneCase {
  const char* Name;
  std::initializer_list<TChtItem> Items;
  int Height;
  double PriceEnd;
  std::initializer_list<TPlaced> Panes;
};

// With share 4 and two panes, each gets 100 / (4 + 2), rounded to 17, so the price ends at 100 - 2
// * 17 = 66. The counter band is not counted there: beside one pane of 20 it takes 39 at height
// 200 and 19 at height 400, about the same pixels. The force index makes two panes of 17 plus a
// half of 8, hence 58.
TEST_F(ThumbPanesTest, LowerPanesShareTheHeightInItemOrder) {
  const TPaneCase cases[] = {
      {"NoPaneLeavesThePriceFull", {}, 200, 100, {}},
      {"TwoPanesOfASixth", {chiRSI1, chiMACD}, 200, 66, {{&TChartB::FAxMACD, 66, 83}, {&TChartB::FAxRSI, 83, 100}}},
      {"CounterBandAfterTheLastPane", {chiMACD, chiHg}, 200, 41, {{&TChartB::FAxMACD, 41, 61}, {&TChartB::FAxHg, 61, 100}}},
      {"CounterBandOnATallerChart", {chiHg}, 400, 81, {{&TChartB::FAxHg, 81, 100}}},
      {"CountedItemWithoutAnAxisLeavesAnEmptyBand", {chiObv1, chiMACD}, 200, 66, {{&TChartB::FAxMACD, 66, 83}}},
      {"VolumePane", {chiDeki}, 200, 80, {{&TChartB::FAxDeki, 80, 100}}},
      // The force index counts a pane of its own and takes half a pane more.
      {"VolumeWithItsForceIndex", {chiDeki, chiDkFo}, 200, 58, {{&TChartB::FAxDeki, 58, 75}}},
      {"ComparisonPaneOnlyWithTheComparison", {chiExCdK}, 200, 100, {}},
      {"ComparisonPaneWithTheComparison", {chiExCdK, chiExCd}, 200, 80, {{&TChartB::FAxExCdK, 80, 100}}},
      {"AverageBandsShareOnePane",
       {chiAv1B, chiAv2B, chiAv3B, chiMACD},
       200,
       66,
       {{&TChartB::FAxAvB, 66, 83}, {&TChartB::FAxMACD, 83, 100}}},
  };
  for (const TPaneCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Run again for each case, because the expected splits hold only if no item of the case before
    // is still on.
    SetUp();
    for (TChtItem item : c.Items) Item(item);
    // Without a period the average bands would take no pane.
    Param().Ave1 = Param().Ave2 = Param().Ave3 = 5;
    C.SetSize(250, c.Height);
    Load();
    ASSERT_TRUE(C.HasChartData());
    EXPECT_EQ(C.RightAxis()->StartPosition, 0);
    EXPECT_EQ(C.RightAxis()->EndPosition, c.PriceEnd);
    for (const TPlaced& p : c.Panes) {
      EXPECT_EQ((C.*p.Axis)->StartPosition, p.Start);
      EXPECT_EQ((C.*p.Axis)->EndPosition, p.End);
    }
  }
}

TEST_F(ThumbPanesTest, WithoutVolumeTheVolumePanesCountAsTheyShould) {
  // Volume panes do not count; the money-flow pane counts but is not placed.
  Item(chiDeki);
  Item(chiVo);
  Item(chiAd);
  Load(false);
  ASSERT_FALSE(C.FHasDk);
  // One pane counted at share 4 takes 100 / 5 = 20, though nothing is placed in it; unplaced axes
  // are parked at 100.
  EXPECT_EQ(C.RightAxis()->EndPosition, 80);
  EXPECT_EQ(C.FAxAd->StartPosition, 100);
  EXPECT_EQ(C.FAxDeki->StartPosition, 100);
  EXPECT_EQ(C.FAxDeki->EndPosition, 100);
}

TEST_F(ThumbPanesTest, AnAverageBandWithoutItsPeriodTakesNoPane) {
  Item(chiAv1B);
  Item(chiAv2B);
  Param().Ave1 = 0;
  Param().Ave2 = 0;
  Load();
  EXPECT_EQ(C.RightAxis()->EndPosition, 100);
  // Only the second band has a period now, so exactly one pane of 20 appears.
  Param().Ave2 = 25;
  C.Resize();
  EXPECT_EQ(C.RightAxis()->EndPosition, 80);
}

TEST_F(ThumbPanesTest, AShareOutsideItsRangeIsResetInTheSettings) {
  StyleInis[chtDay].ThIdH_ = 9;
  Item(chiMACD);
  Load();
  EXPECT_EQ(StyleInis[chtDay].ThIdH_, 4);
  // A share of 9 would have given 100 / 10 and a price pane ending at 90.
  EXPECT_EQ(C.RightAxis()->EndPosition, 80);
}

TEST_F(ThumbPanesTest, ShareOfOnePane) {
  const struct {
    int Share, Panes, Percent;
  } cases[] = {{4, 0, 25}, {4, 2, 17}, {4, 1, 20}, {1, 2, 33}, {7, 5, 8}};
  for (const auto& c : cases) EXPECT_EQ(PaneHeightPercent(c.Share, c.Panes), c.Percent) << c.Share << "/" << c.Panes;
}

TEST_F(ThumbPanesTest, AChartWithoutAHeightKeepsItsLayout) {
  Item(chiMACD);
  Load();
  const double top = C.MarginTop, bottom = C.MarginBottom;
  const double macdStart = C.FAxMACD->StartPosition;
  C.SetSize(250, 0);
  EXPECT_EQ(C.MarginTop, top);
  EXPECT_EQ(C.MarginBottom, bottom);
  EXPECT_EQ(C.FAxMACD->StartPosition, macdStart);
  C.SetSize(250, -5);
  EXPECT_EQ(C.MarginTop, top);
}

TEST_F(ThumbPanesTest, MarginsMakeRoomForTheTitleAndTheSmallTexts) {
  TitleFontT = 0;
  Load();
  C.SetSize(250, 200);
  const double small200 = C.MarginTop;
  EXPECT_GT(small200, 0);
  EXPECT_GT(C.MarginBottom, 0);
  TitleFontT = 0;
  C.Resize();
  const double plain = C.MarginTop;
  EXPECT_EQ(plain, small200);
  TitleFontT = 2;  // a larger bold title takes more room
  C.Resize();
  EXPECT_GT(C.MarginTop, small200);
  // The price axis shows the code's price format behind a blank.
  EXPECT_TRUE(C.RightAxis()->AxisValuesFormat.startsWith(' '));
}

TEST_F(ThumbPanesTest, AChartWithoutDataKeepsOnlyItsMargins) {
  Item(chiMACD);
  C.ShowKabuka("9999", "なし", true);
  // A marker no layout would give: a placed MACD pane would start at 80 here.
  C.FAxMACD->StartPosition = 12;  // the layout leaves the panes alone
  C.SetSize(250, 300);
  EXPECT_EQ(C.FAxMACD->StartPosition, 12);
  EXPECT_EQ(C.MarginLeft, 5);
}

}  // namespace
