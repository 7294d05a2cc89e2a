// The groups of the line-and-colour style dialog: which entries, captions
// and preview layout an opening key gives, on the chart page and on a
// thumbnail chart.

#include "chartwindow/linestyles/LineStyleGroups.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Gives the key of band n. The base keeps bands apart from the pens, which use their bare numbers
// as keys, so pen 11 and band 11 can open different groups.
constexpr int Band(int n) { return LineBandKeyBase + n; }

// One lookup and its expected result. In Keys a bare number is a pen, Band(n) a band and a
// negative number a user colour; the order counts, as it is the order of the dialog's entries.
struct TGroupCase {
  const char* Name;
  int Key;
  bool Thumb;
  bool SecondPage;
  // False does not mean an empty answer: a key without a row still gives a list holding itself.
  bool Found;
  TLinePreviewLayout Layout;
  std::vector<int> Keys;
};

class LineGroupLookup : public ::testing::TestWithParam<TGroupCase> {};

TEST_P(LineGroupLookup, GivesTheEntriesInOrder) {
  const TGroupCase& c = GetParam();
  const TLineGroup g = FindLineGroup(c.Key, c.Thumb, c.SecondPage);
  EXPECT_EQ(g.Found, c.Found);
  EXPECT_EQ(g.Layout, c.Layout);
  EXPECT_EQ(g.Keys, c.Keys);
  // A caption may be empty, but its place must exist, since captions and keys are matched by
  // index.
  EXPECT_EQ(g.Captions.size(), g.Keys.size()) << "one caption field per entry";
}

// Several cases differ from another in one input. Key 8 gives seven entries on the chart and three
// on a thumbnail, and key 84 gives other pens on the second page. Band 12 is listed twice in the
// Bollinger group on purpose, so a key may repeat inside a group.
INSTANTIATE_TEST_SUITE_P(
    Table, LineGroupLookup,
    ::testing::Values(
        TGroupCase{"KeyWithoutRowIsAloneOnAZigzag", 401, false, false, false, lplZigzag, {401}},
        TGroupCase{"UnlistedBandIsAlone", Band(29), false, false, false, lplZigzag, {Band(29)}},
        TGroupCase{"BandElevenIsBollinger",
                   Band(11),
                   false,
                   false,
                   true,
                   lplLineBands,
                   {290, 31, Band(11), 32, Band(12), 33, Band(12), 34, Band(13), 35, 291}},
        TGroupCase{"LineElevenIsTheFirstAverage", 11, false, false, true, lplZigzag, {5, 6, 11}},
        TGroupCase{"EnvelopeOnTheChart", 8, false, false, true, lplLineBands, {10, Band(2), 9, Band(3), 7, Band(4), 8}},
        TGroupCase{"EnvelopeOnAThumbnail", 8, true, false, true, lplLineBands, {10, Band(61), 8}},
        TGroupCase{"ThumbnailEnvelopeByItsOwnBand", Band(62), true, false, true, lplLineBands, {17, Band(62), 15}},
        TGroupCase{"PlainRowShorterOnAThumbnail", 222, true, false, true, lplZigzag, {0, 1, 2, 3, 4}},
        TGroupCase{"PlainRowOnTheChart", 222, false, false, true, lplZigzag, {0, 1, 2, 3, 222, 223, 4, 224, 225, 103}},
        TGroupCase{"SecondPricePage", 84, false, true, true, lplZigzag, {240, 242, 241, 243, 83, 84, 263, 288, 289}},
        TGroupCase{"FirstPricePage", 84, false, false, true, lplZigzag, {58, 59, 83, 84, 85, 86}},
        TGroupCase{"FibonacciLevelsDescend",
                   317,
                   false,
                   false,
                   true,
                   lplLevels,
                   {324, 323, 322, 321, 320, 319, 318, 317, 316, 315, 314, 313, 312, 311, 310}},
        TGroupCase{"CloudOfSpanB", Band(1), false, false, true, lplCloud, {2, Band(0), 3, Band(1)}},
        TGroupCase{"CandleColours", Band(48), false, false, true, lplCandles, {179, Band(47), 180, Band(48)}},
        TGroupCase{"SeasonBands", Band(44), false, false, true, lplBands, {Band(43), Band(44), Band(45), Band(46)}},
        TGroupCase{"BarColoursByTheSellBar", Band(75), false, false, true, lplBands, {Band(74), Band(73), Band(75)}},
        TGroupCase{
            "LineChartPenOpensTheUserColours",
            354,
            false,
            false,
            true,
            lplUserColors,
            {-1,  -2,       -3,  -4,       -5,  -6,       -7,  -8,       -9,  -10,      -11, -12, -13, 403, Band(92),
             404, Band(93), 405, Band(94), 406, Band(95), 407, Band(96), 408, Band(97), 354, 181, 182, 183}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LineGroupTable, NoKeyOpensTwoGroups) {
  std::set<int> seen;
  // Inserting into the set reports false for a key already seen, so a key claimed by two rows is
  // named in the message. A key in two rows would leave it open which group a button gets.
  for (int k : LineGroupOpeningKeys()) EXPECT_TRUE(seen.insert(k).second) << "key " << k << " in two rows";
}

TEST(LineGroupTable, EveryEntryIsAPenABandOrAUserColour) {
  for (int k : LineGroupOpeningKeys()) {
    for (bool thumb : {false, true}) {
      const TLineGroup g = FindLineGroup(k, thumb, false);
      // The limit is checked for both the chart and the thumbnail form, as their lists differ in
      // length.
      ASSERT_LE(g.Keys.size(), size_t(LineStyleMaxEntries)) << k;
      for (int e : g.Keys) {
        // The ranges are pens 0 to 441, bands 0 to 97 and user colours -13 to -1. An entry outside
        // them would have no place in the tables it is meant to edit.
        const bool pen = e >= 0 && e < 442, band = e >= Band(0) && e < Band(98), user = e >= -13 && e <= -1;
        EXPECT_TRUE(pen || band || user) << "entry " << e << " of key " << k;
      }
    }
  }
}

TEST(LineGroupTable, CaptionsAndWindowCaptions) {
  const TLineGroup boll = FindLineGroup(Band(11), false, false);
  // Index 2 is band 11, and index 6 is the second place of band 12.
  EXPECT_EQ(boll.Captions[2], "売りバンド");
  EXPECT_EQ(boll.Captions[6], "Hide") << "the centre band's second place";
  // A group may come without a window caption of its own.
  EXPECT_TRUE(boll.WindowCaption.isEmpty());

  EXPECT_EQ(FindLineGroup(128, false, false).WindowCaption, "ＨＬバンド");
  EXPECT_EQ(FindLineGroup(Band(40), false, false).WindowCaption, "下部指標の四季色");
  // Negative keys open a group too: -4 is itself one of the user colours.
  EXPECT_EQ(FindLineGroup(-4, false, false).WindowCaption, "背景・目盛線・ローソク足のユーザ色");

  // The same key is looked up twice because the row's captions depend on where it is opened: empty
  // on the chart, filled in on a thumbnail.
  const TLineGroup fiboChart = FindLineGroup(310, false, false);
  const TLineGroup fiboThumb = FindLineGroup(310, true, false);
  EXPECT_TRUE(fiboChart.Captions.front().isEmpty()) << "the chart takes the buttons' captions";
  EXPECT_EQ(fiboThumb.Captions.front(), "F161");
  EXPECT_EQ(fiboThumb.Captions.back(), "F-61");

  // Band 3 is an envelope band of the chart's longer list, yet with the thumbnail flag it leads to
  // the three-entry form.
  const TLineGroup envThumb = FindLineGroup(Band(3), true, false);
  EXPECT_EQ(envThumb.Captions, (std::vector<QString>{"上限", "エンベロープ", "下限"}));
  const TLineGroup plain = FindLineGroup(29, false, false);
  // Empty captions are expected here, since this group's names come from the buttons.
  for (const QString& c : plain.Captions) EXPECT_TRUE(c.isEmpty());
}

}  // namespace
