// The entries of the line-and-colour style dialog: the list built for an
// opener, the first selection, the preview height, the "Hide" mirrors, the
// writes into the store's tables and the defaults.

#include "chartwindow/linestyles/LineStyleList.h"

#include <gtest/gtest.h>

#include "common/SettingsGuard.h"

namespace {

// A pen counts as unchanged when style, width and colour all agree, which lets the tests below
// compare whole rows of LinePens.
bool SamePen(const TLinePen& a, const TLinePen& b) {
  return a.Style == b.Style && a.Width == b.Width && a.Color == b.Color;
}

// SavedSettings is a member, so it is constructed before SetUp overwrites the global tables and
// destroyed after the test body has run. SetUp puts pens, bands and the bar kinds' colours back to
// the built-in defaults, so a test states just the rows it changes. Those changes must come before
// List.Build, which reads the tables.
class LineStyleListTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    LinePens = DefLinePens;
    ChartBands = DefChartBands;
    for (int k = chtFun; k <= chtMon; ++k) StyleInis[k] = GetDefStyleIni(TChartStyle(k));
  }
  // Opened by a button with Tag Key whose siblings are captioned "<tag>：".
  static TLineDlgOpen ByButton(int key, bool isLine) {
    // The caption callback ends in the full-width colon that Build has to drop: tag 401 yields
    // "線401：" and the entry must read "線401". Thumb, AllStyle and Style keep their defaults, and
    // tests that need others set them on the returned value.
    TLineDlgOpen o;
    o.Key = key;
    o.IsLine = isLine;
    o.HasSender = true;
    o.SiblingCaption = [](int tag) { return QStringLiteral("線%1：").arg(tag); };
    return o;
  }
  TLineStyleList List;
};

// One dialog opener and the list it must produce. Rows counts the entries of the list, not the
// rows of the preview, so Height does not follow from Rows in the layouts that put entries side by
// side.
struct THeightCase {
  const char* Name;
  int Key;
  bool IsLine;
  int Rows;  // entries
  int RowHeight;
  int Height;
};

class PreviewHeight : public LineStyleListTest, public ::testing::WithParamInterface<THeightCase> {};

TEST_P(PreviewHeight, FollowsTheLayout) {
  const THeightCase& c = GetParam();
  EXPECT_EQ(List.Build(ByButton(c.Key, c.IsLine)), c.Height);
  EXPECT_EQ(List.Count(), c.Rows);
  EXPECT_EQ(List.RowHeight, c.RowHeight);
  // Half a row is an integer division: 16 for rows of 32, 11 for rows of 22.
  EXPECT_EQ(List.HalfRow, c.RowHeight / 2);
}

// The heights are preview rows times row height plus 4. Three zigzag rows give 3 * 32 + 4 = 100,
// and ten shrunken ones 10 * 22 + 4 = 224. A single entry still gets two rows, 68. Bollinger has
// 11 entries but counts seven rows, 228, and the 29 user colours take the height of eight rows,
// 260.
INSTANTIATE_TEST_SUITE_P(Table, PreviewHeight,
                         ::testing::Values(THeightCase{"OneEntryIsTwoRowsHigh", 401, true, 1, 32, 68},
                                           THeightCase{"ThreeZigzagRows", 5, true, 3, 32, 100},
                                           THeightCase{"FourZigzagRows", 143, true, 4, 32, 132},
                                           THeightCase{"SixLinesKeepFullRows", 80, true, 6, 32, 196},
                                           THeightCase{"SevenLevelLinesShrinkTheRows", 101, true, 7, 22, 158},
                                           THeightCase{"FifteenFibonacciLevels", 315, true, 15, 22, 334},
                                           THeightCase{"TenZigzagLinesShrinkTheRows", 0, true, 10, 22, 224},
                                           THeightCase{"BollingerCountsItsSevenLines", 11, false, 11, 32, 228},
                                           THeightCase{"LinesWithBandsKeepFullRows", 133, true, 3, 32, 68},
                                           THeightCase{"BandAreas", 76, false, 6, 32, 100},
                                           THeightCase{"Cloud", 2, true, 4, 32, 100},
                                           THeightCase{"Candles", 179, true, 4, 32, 132},
                                           THeightCase{"UserColours", -4, true, 29, 32, 260}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LineStyleListTest, KeyWithoutRowIsOneEntryCaptionedByItsButton) {
  // Set before Build, because the entry takes its style, width and colour from this row.
  LinePens[401] = {psDash, 3, 0x123456};
  List.Build(ByButton(401, true));
  ASSERT_EQ(List.Count(), 1);
  const TMyPen& p = List.Pens[0];
  EXPECT_EQ(p.Caption, "線401") << "the colon of the button's caption is dropped";
  EXPECT_TRUE(p.IsLine);
  EXPECT_EQ(p.Style, int(psDash));
  EXPECT_EQ(p.Width, 3);
  EXPECT_EQ(p.Color, 0x123456u);
  EXPECT_EQ(List.Selected, 0);
}

TEST_F(LineStyleListTest, BandElevenSelectsTheSellBandOfBollinger) {
  ChartBands[11] = {bsBDiagonal, 0xABCDEF};
  List.Build(ByButton(11, false));
  EXPECT_EQ(List.Layout, lplLineBands);
  // Asserted, not just expected, because the entry at this index is examined next.
  ASSERT_EQ(List.Selected, 2);
  // This reference points into List.Pens, which the second Build fills again, so the later checks
  // go through List.Selected instead.
  const TMyPen& sel = List.Pens[2];
  EXPECT_FALSE(sel.IsLine);
  EXPECT_EQ(sel.PenId, 11);
  EXPECT_EQ(sel.Caption, "売りバンド");
  EXPECT_EQ(sel.Style, int(bsBDiagonal));
  // A band has a brush style and a colour but no width, so its entry reports 0.
  EXPECT_EQ(sel.Width, 0);
  EXPECT_EQ(sel.Color, 0xABCDEFu);
  // The line button with the same Tag opens the first moving average.
  List.Build(ByButton(11, true));
  // The key alone does not name an entry: pen 11 and band 11 both exist, and IsLine of the opener
  // decides which of the two is looked up.
  EXPECT_EQ(List.Pens[size_t(List.Selected)].PenId, 11);
  EXPECT_TRUE(List.Pens[size_t(List.Selected)].IsLine);
  EXPECT_EQ(List.Pens[size_t(List.Selected)].Caption, "乖離率　下部");
}

// Entry 6 carries HideCaption and stands for the same band as the selectable entry 4. The user
// edits entry 4, MirrorHidden copies its style and colour to entry 6, and WriteBack then has to
// leave the edited values in band 12.
TEST_F(LineStyleListTest, HiddenCentreBandFollowsTheSelectedOne) {
  List.Build(ByButton(12, false));
  ASSERT_EQ(List.Pens[4].PenId, 12);
  ASSERT_EQ(List.Pens[6].Caption, HideCaption);
  ASSERT_EQ(List.Selected, 4);
  List.Pens[4].Color = clRed;
  List.Pens[4].Style = bsCross;
  // Mirroring comes before WriteBack, so both entries already agree when the band table is
  // written.
  List.MirrorHidden();
  EXPECT_EQ(List.Pens[6].Color, clRed);
  EXPECT_EQ(List.Pens[6].Style, int(bsCross));
  EXPECT_NE(List.Pens[2].Color, clRed) << "the sell band is another band";
  List.WriteBack(true);
  EXPECT_EQ(ChartBands[12].Color, clRed);
  EXPECT_EQ(ChartBands[12].Style, int(bsCross));
}

TEST_F(LineStyleListTest, IndentedCaptionsKeepTheirIdeographicBlanks) {
  List.Build(ByButton(278, true));
  ASSERT_EQ(List.Count(), 8);
  // The caption starts with an ideographic blank (U+3000) that serves as indentation. The
  // comparison is exact, so trimming the captions or turning that blank into an ASCII space would
  // fail here.
  EXPECT_EQ(List.Pens[4].Caption, "　〃　同値");
  EXPECT_EQ(List.Pens[6].PenId, 278);
  // The selection is the position of the opener's key in the list: pen 278 is entry 6 of 8.
  EXPECT_EQ(List.Selected, 6);
}

TEST_F(LineStyleListTest, ThumbnailEnvelopeHasThreeEntries) {
  TLineDlgOpen o = ByButton(61, false);
  // Thumb must be set before Build, since it changes which entries the list gets for the same key.
  o.Thumb = true;
  List.Build(o);
  ASSERT_EQ(List.Count(), 3);
  EXPECT_EQ(List.Pens[0].Caption, "上限");
  EXPECT_EQ(List.Pens[1].Caption, "エンベロープ");
  EXPECT_EQ(List.Pens[2].Caption, "下限");
  // Key 61 is found at the middle entry, so the dialog does not open on the first one.
  EXPECT_EQ(List.Selected, 1);
}

// An opener without a sender has no button key to look up. Build then falls back to the user
// colours of the bar kind in Style and selects entry 3, whose id is -4.
TEST_F(LineStyleListTest, WithoutSenderTheUserColoursStartOnTheOverallBackground) {
  // Both colours go into the weekly row, so finding them in the list shows that Build reads the
  // row named by o.Style and not a fixed one.
  StyleInis[chtWeek].BkColorC = 0x010203;
  StyleInis[chtWeek].CandleUpL = 0x0000AA;
  TLineDlgOpen o;
  o.Style = chtWeek;
  List.Build(o);
  EXPECT_EQ(List.Layout, lplUserColors);
  ASSERT_EQ(List.Selected, 3);
  EXPECT_EQ(List.Pens[3].PenId, -4);
  EXPECT_EQ(List.Pens[3].Caption, "全体背景");
  EXPECT_EQ(List.Pens[3].Color, 0x010203u);
  EXPECT_FALSE(List.Pens[3].IsLine) << "a background is a band";
  EXPECT_EQ(List.Pens[8].Color, 0x0000AAu);
  EXPECT_TRUE(List.Pens[8].IsLine) << "the up candle's line";
  // A user colour consists of a colour alone, so style and width hold the fixed values -1 and 1.
  // Ordinary pens such as 403 at entry 13 sit in the same list and must not be treated this way,
  // which is what IsUserColor tells apart.
  EXPECT_EQ(List.Pens[3].Style, -1);
  EXPECT_EQ(List.Pens[3].Width, 1);
  EXPECT_TRUE(List.IsUserColor(3));
  EXPECT_FALSE(List.IsUserColor(13)) << "pen 403 keeps its style and width";
}

// The first round writes the weekly row alone. The second sets AllStyle and writes the four bar
// kinds chtFun, chtDay, chtWeek and chtMon. The argument of WriteBack ends up in View3D of the
// rows written, false in the first round and true in the second.
TEST_F(LineStyleListTest, UserColoursGoToTheOwnBarKindOrToEveryKind) {
  TLineDlgOpen o;
  o.Style = chtWeek;
  List.Build(o);
  List.Pens[0].Color = 0x00FF00;   // grid
  List.Pens[11].Color = 0x0000FF;  // down body
  List.WriteBack(false);
  EXPECT_EQ(StyleInis[chtWeek].BkLineCol, 0x00FF00u);
  EXPECT_EQ(StyleInis[chtWeek].CandleDnB, 0x0000FFu);
  EXPECT_FALSE(StyleInis[chtWeek].View3D);
  EXPECT_EQ(StyleInis[chtDay], GetDefStyleIni(chtDay)) << "other bar kinds untouched";

  // Snapshot of a row that the write to all bar kinds must leave alone.
  const TStyleIni year = StyleInis[chtYear];
  o.AllStyle = true;
  // Building again passes AllStyle to the list and reloads the weekly row, including the grid
  // colour 0x00FF00 written above. That is why the loop below finds this colour in all four rows
  // although this round changes just entry 12.
  List.Build(o);
  List.Pens[12].Color = 0x445566;  // indicator names
  List.WriteBack(true);
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) {
    EXPECT_EQ(StyleInis[st].IndexCapC, 0x445566u) << st;
    EXPECT_EQ(StyleInis[st].BkLineCol, 0x00FF00u) << st;
    EXPECT_TRUE(StyleInis[st].View3D) << st;
  }
  EXPECT_EQ(StyleInis[chtYear], year) << "rows outside the bar kinds stay as they are";
}

TEST_F(LineStyleListTest, LinesAndBandsWriteTheirOwnTables) {
  List.Build(ByButton(131, true));
  ASSERT_EQ(List.Count(), 3);
  // The whole entry is replaced, so PenId and IsLine have to be repeated: they direct the write to
  // LinePens[131]. Members not named here, such as the caption, fall back to their defaults.
  List.Pens[0] = {.PenId = 131, .IsLine = true, .Style = psDot, .Width = 4, .Color = 0x111111};
  List.Pens[1].Style = bsVertical;
  List.Pens[1].Color = 0x222222;
  List.WriteBack(true);
  EXPECT_EQ(LinePens[131].Style, int(psDot));
  EXPECT_EQ(LinePens[131].Width, 4);
  EXPECT_EQ(LinePens[131].Color, 0x111111u);
  EXPECT_EQ(ChartBands[24].Style, int(bsVertical));
  EXPECT_EQ(ChartBands[24].Color, 0x222222u);
  // Entry 1 is band 24. If WriteBack ignored IsLine, its values would land in the pen row with the
  // same number.
  EXPECT_TRUE(SamePen(LinePens[24], DefLinePens[24])) << "band 24 is not pen 24";
}

// An unusable key still yields one entry, so the dialog has something to show, but WriteBack must
// skip it instead of indexing past a table. The keys cover pens too large (442, 5000), a band too
// large (98) and a negative number that is no user colour (-20).
TEST_F(LineStyleListTest, KeysOutsideTheTablesWriteNothing) {
  const auto pens = LinePens;
  const auto bands = ChartBands;
  for (auto [key, line] : {std::pair{442, true}, std::pair{5000, true}, std::pair{98, false}, std::pair{-20, true}}) {
    List.Build(ByButton(key, line));
    ASSERT_EQ(List.Count(), 1) << key;
    List.Pens[0].Color = clRed;
    List.WriteBack(true);
  }
  // Whole tables are compared, so a stray write to some other row is noticed as well.
  for (size_t i = 0; i < pens.size(); ++i) EXPECT_TRUE(SamePen(LinePens[i], pens[i])) << i;
  for (size_t i = 0; i < bands.size(); ++i)
    EXPECT_TRUE(ChartBands[i].Style == bands[i].Style && ChartBands[i].Color == bands[i].Color) << i;
}

TEST_F(LineStyleListTest, DefaultsComeFromTheBuiltInTables) {
  List.Build(ByButton(31, true));
  // All entries are moved away from the defaults first, so a reset entry can be told from an
  // untouched one.
  for (TMyPen& p : List.Pens) p.Color = 0x00AA00, p.Style = 3;
  List.ResetEntry(List.Selected);
  const TMyPen& sel = List.Pens[size_t(List.Selected)];
  EXPECT_EQ(sel.Color, DefLinePens[31].Color);
  EXPECT_EQ(sel.Style, DefLinePens[31].Style);
  EXPECT_EQ(List.Pens[0].Color, 0x00AA00u) << "one entry only";
  // ResetAll has to pick the table by entry type: entry 2 is band 11 and takes DefChartBands,
  // entry 0 is pen 290 and takes DefLinePens.
  List.ResetAll();
  EXPECT_EQ(List.Pens[2].Color, DefChartBands[11].Color);
  EXPECT_EQ(List.Pens[0].Color, DefLinePens[290].Color);

  TLineDlgOpen o;
  o.Style = chtMon;
  List.Build(o);
  List.Pens[3].Color = 0x123;
  // A user colour has no row in the pen or band defaults. Its default comes from GetDefStyleIni
  // for the bar kind the list was built for, here the monthly one.
  List.ResetEntry(3);
  EXPECT_EQ(List.Pens[3].Color, GetDefStyleIni(chtMon).BkColorC);
}

// Select limits the index to the list and returns whether the selection moved. With three entries,
// 99 becomes 2 and -3 becomes 0, both real moves, while selecting 0 again returns false.
TEST_F(LineStyleListTest, SelectionIsClampedAndRepeatsNothing) {
  List.Build(ByButton(5, true));
  ASSERT_EQ(List.Selected, 0);
  EXPECT_TRUE(List.Select(99));
  EXPECT_EQ(List.Selected, 2);
  EXPECT_TRUE(List.Select(-3));
  EXPECT_EQ(List.Selected, 0);
  EXPECT_FALSE(List.Select(0));
}

// The second argument is the entry index in the user-colour list, the same numbering as in the
// write tests: 0 is the grid, 12 the indicator names. It decides which preset number is recomputed
// from the colours.
TEST_F(LineStyleListTest, PresetNumbersFollowTheColours) {
  TStyleIni st = GetDefStyleIni(chtDay);
  st.BkColorA = 0x010101;
  FollowPresetNumbers(st, 1);
  EXPECT_EQ(st.BkColorNo, 9) << "the own colours";
  st = GetDefStyleIni(chtDay);
  // A number that is deliberately set by hand, so the call has to derive it again from the
  // unchanged default colours.
  st.BkColorNo = 5;
  FollowPresetNumbers(st, 2);
  EXPECT_EQ(st.BkColorNo, GetBkPresetIndex(st)) << "back to the preset the colours are";
  st.BkLineCol = 0x0A0B0C;
  FollowPresetNumbers(st, 0);
  EXPECT_EQ(st.BkLineNo, 3);
  st.CandleUpB = 0x0A0B0C;
  FollowPresetNumbers(st, 9);
  EXPECT_EQ(st.CandleNo, GetCandleColorIndex(st));
  // The whole record is compared, so entry 12 must not touch a preset number or a colour.
  const TStyleIni before = st;
  FollowPresetNumbers(st, 12);
  EXPECT_EQ(st, before) << "the indicator-name colour has no preset";
}

// The opener's caption keeps its colon and gets a leading blank, then "設定" and two ideographic
// blanks. The bracketed bar kinds follow for lplUserColors alone: one name for a single style, the
// full list when all styles are set. In the first case the style passed is therefore ignored.
TEST(LineDlgCaption, NamesTheBarKindsOnlyForUserColours) {
  EXPECT_EQ(LineDlgWindowCaption("ボリンジャー：", lplLineBands, false, chtDay), " ボリンジャー：設定　　");
  EXPECT_EQ(LineDlgWindowCaption("背景", lplUserColors, false, chtWeek), " 背景：設定　　[週足]");
  EXPECT_EQ(LineDlgWindowCaption("背景", lplUserColors, true, chtWeek),
            " 背景：設定　　[Tick・分足・日足・週足・月足]");
}

}  // namespace
