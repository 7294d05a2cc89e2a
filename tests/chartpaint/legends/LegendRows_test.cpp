// The legend row and its companions: placement codes and returned
// positions, caption fitting by whole characters, the narrow-chart and
// in-pane rules, the line colour codes at pixels, the numeric read-out
// formats, the collect-pass counters and the stable value order.

#include "chartpaint/legends/LegendRows.h"

#include <algorithm>

#include "PaintFixture.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {

// Keeps the canvas open on the test image for the whole test, so that rows can be drawn one at a
// time without a full paint. Texts receives what the rows write, and At reads back the pixels of
// their frames and lines. The placement, fitting, sorting and bracket rules are plain functions
// and are tested without this fixture.
class LegendRowsTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
    // No point is added to this series here, yet rows drawn for it are expected to appear, unlike
    // those of another series without points.
    Chart.FLineSrBase = Chart.AddSeries<TFastLineSeries>();
    // A legend column wide enough for captions and values.
    Chart.MarginRight = 30;
    // Has to follow the margin change, because the legend column's position is measured from the
    // laid-out chart rectangle.
    Chart.UpdateLayout();
    Chart.FLineSrBase->SeriesColor = clBlack;
    Rows = std::make_unique<TLegendRows>(*Painting);
    Image.fill(Qt::white);
    Chart.Canvas().Begin(static_cast<QPaintDevice*>(&Image));
  }
  void TearDown() override {
    Chart.Canvas().End();
    PaintTest::TearDown();
  }
  // A price-pane line series with one point.
  TFastLineSeries* PriceLine(TColor color) {
    auto* s = Chart.AddSeries<TFastLineSeries>();
    s->SeriesColor = color;
    // One point is enough; without it the row would be skipped as that of an empty series.
    s->AddXY(0, 100);
    return s;
  }
  // Returns the first text that matches, or null. The pointer leads into Texts, so it is lost when
  // the log is cleared or grows.
  const TPaintText* Find(const QString& t) const {
    const auto it = std::find_if(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; });
    return it == Texts.end() ? nullptr : &*it;
  }
  int X0() const { return Chart.ChartRect().left() + Chart.ChartRect().width() + Chart.GetLegendX(true); }
  int TextH() { return Painting->GetTextH(); }

  std::unique_ptr<TChartPainting> Painting;
  std::unique_ptr<TLegendRows> Rows;
  std::vector<TPaintText> Texts;
};

}  // namespace

// With a text height of 12, a block of n rows is centred at 13 pixels a row: -3 gives (300 - 39) /
// 2 = 130. The single row uses the bare text height, (300 - 12) / 2 = 144. -20 would come out at
// 20, above the pane, so it is held at 100.
TEST(LegendRowTop, PlacementCodes) {
  const int top = 100, bottom = 200, th = 12;
  const struct {
    const char* Name;
    int Pos, Y;
  } rows[] = {
      {"0: four pixels below the pane's top", 0, 104},
      {"-1: one row centred", -1, (100 + 200 - 12) / 2},
      {"-3: a block of three centred", -3, (-3 * 13 + 300) / 2},
      {"-20: a block taller than the pane starts at its top", -20, 100},
      {"positive: the position less one", 150, 149},
  };
  for (const auto& r : rows) EXPECT_EQ(LegendRowTop(r.Pos, top, bottom, th), r.Y) << r.Name;
}

// The width function counts code points, not UTF-16 units, so a surrogate pair is as wide as one
// character.
TEST(FitLegendCaption, CutsWholeCharactersUntilTheValueHasRoom) {
  // Every character 10 pixels wide; X0 = 0, so a caption of n characters
  // ends at 2 + 10n and needs 2 more pixels before the value.
  const auto w = [](const QString& s) { return 10 * int(s.toUcs4().size()); };
  EXPECT_EQ(FitLegendCaption(QStringLiteral("終値ABC"), 0, 100, w), QStringLiteral("終値ABC")) << "fits";
  EXPECT_EQ(FitLegendCaption(QStringLiteral("終値ABC"), 0, 34, w), QStringLiteral("終値A")) << "2 + 30 + 2 = 34";
  // One pixel less than three characters need, so a further one goes: 2 + 20 + 2 = 24 fits in 33.
  EXPECT_EQ(FitLegendCaption(QStringLiteral("終値ABC"), 0, 33, w), QStringLiteral("終値"));
  EXPECT_EQ(FitLegendCaption(QStringLiteral("終値"), 0, 5, w), QString()) << "no room at all";
  // A character outside the basic plane goes as a whole.
  const QString wide = QStringLiteral("A") + QString::fromUcs4(U"\U00020BB7");
  // Two characters need 24 pixels and one needs 14. Cutting by UTF-16 units would leave half of a
  // surrogate pair behind the A.
  EXPECT_EQ(FitLegendCaption(wide, 0, 20, w), QStringLiteral("A"));
}

TEST(SortLegendValues, HighestFirstAndTiesInKeyOrder) {
  std::vector<TLegendValue> list{{0, Currency(100)}, {3, Currency(105)}, {4, Currency(100)},
                                 {5, Currency(98)},  {6, Currency(105)}, {21, Currency(100)}};
  // The input is already in key order, and equal values have to stay in it: 105 gives 3 and 6, 100
  // gives 0, 4 and 21.
  SortLegendValues(list);
  std::vector<int> keys;
  for (const TLegendValue& v : list) keys.push_back(v.Key);
  EXPECT_EQ(keys, (std::vector<int>{3, 6, 0, 4, 21, 5}));
}

TEST(BracketName, BracketsAllButTheEmptyMark) {
  EXPECT_EQ(BracketName(QStringLiteral("ＲＳＩ")), QStringLiteral("< ＲＳＩ >"));
  EXPECT_EQ(BracketName(QStringLiteral("-----")), QStringLiteral("-----"));
}

TEST_F(LegendRowsTest, DrawnRowPlacesCaptionAndValueAndReturnsItsBottom) {
  const int th = TextH();
  const int next =
      Rows->DrawLegendRow(Chart.FLineSrBase, 60, QStringLiteral("終値"), QStringLiteral("129"), true, lcSeries, 0);
  // The returned position is meant for the next call, whose row again starts one pixel higher,
  // hence the distance of TextH + 2 between rows.
  EXPECT_EQ(next, 59 + th + 3) << "Y = Pos - 1, bottom = Y + TextH + 3";
  const TPaintText* cap = Find(QStringLiteral("終値"));
  const TPaintText* val = Find(QStringLiteral("129"));
  ASSERT_TRUE(cap && val);
  EXPECT_EQ(cap->At, QPoint(X0() + 3, 61));
  EXPECT_EQ(val->At, QPoint(Chart.Width() - Chart.Canvas().TextWidth(QStringLiteral("129")) - 2, 61));
  // Consecutive rows stand TextH + 2 apart.
  const int after = Rows->DrawLegendRow(Chart.FLineSrBase, next, QStringLiteral("次"), {}, true, lcSeries, 0);
  EXPECT_EQ(after - next, th + 2);
}

TEST_F(LegendRowsTest, RowsThatAreNotDrawnKeepThePosition) {
  auto* empty = Chart.AddSeries<TFastLineSeries>();
  auto* clear = PriceLine(clRed);
  clear->LinePen.Style = psClear;
  const struct {
    const char* Name;
    const TChartSeries* Series;
    int Pos;
  } rows[] = {
      {"no series", nullptr, 60},
      {"a series without points", empty, 60},
      {"a line with a clear pen", clear, 60},
      {"below the price pane's bottom", Chart.FLineSrBase, Chart.GetPaneBottom(0) - 2},
  };
  // A skipped row hands back the position it was given, so callers can chain rows without leaving
  // gaps.
  for (const auto& r : rows) {
    Texts.clear();
    EXPECT_EQ(Rows->DrawLegendRow(r.Series, r.Pos, QStringLiteral("行"), QStringLiteral("1"), true, lcSeries, 0), r.Pos)
        << r.Name;
    EXPECT_TRUE(Texts.empty()) << r.Name;
  }
  // The combined season row is drawn even below the price pane.
  const int pos = Chart.GetPaneBottom(0) + 5;
  // The same series was skipped at 2 pixels above the pane's bottom, and here the row lies 5
  // pixels below it.
  EXPECT_NE(
      Rows->DrawLegendRow(Chart.FLineSrBase, pos, QStringLiteral("四季一致"), QStringLiteral("春"), true, clRed, 0),
      pos);
}

TEST_F(LegendRowsTest, InPaneRowsKeepEightPixelsAboveTheirPaneBottom) {
  auto* vol = Chart.AddSeries<TFastLineSeries>();
  vol->SetCustomVertAxis(Chart.FAxisDeki);
  vol->AddXY(0, 10);
  const int bottom = Chart.FAxisDeki->IEndPos();
  // Top at bottom - 8 is drawn, at bottom - 7 skipped (position = top + 1).
  EXPECT_NE(Rows->DrawLegendRow(vol, bottom - 8 + 1, QStringLiteral("出来"), QStringLiteral("1"), false, lcSeries, 0,
                                '-', 0, true),
            bottom - 7);
  // For a bottom at 300, position 293 means a top of 292 and is drawn, while 294 means a top of
  // 293 and comes back unchanged.
  EXPECT_EQ(Rows->DrawLegendRow(vol, bottom - 7 + 1, QStringLiteral("出来"), QStringLiteral("1"), false, lcSeries, 0,
                                '-', 0, true),
            bottom - 6);
  EXPECT_NE(Rows->DrawLegendRow(vol, bottom - 7 + 1, QStringLiteral("出来"), QStringLiteral("1"), false, lcSeries, 0,
                                '-', 0, false),
            bottom - 6)
      << "without InPane the row is drawn";
}

TEST_F(LegendRowsTest, NarrowChartKeepsOnlyFramedCaptions) {
  Chart.SetSize(500, 400);
  Chart.UpdateLayout();
  // Guards the premise: were the chart still wide, the checks below would say nothing about narrow
  // charts.
  ASSERT_FALSE(Chart.IsWide());
  EXPECT_NE(Rows->DrawLegendRow(Chart.FLineSrBase, 60, QStringLiteral("枠"), QStringLiteral("123"), true, lcSeries, 0),
            60);
  EXPECT_EQ(Rows->DrawLegendRow(Chart.FLineSrBase, 80, QStringLiteral("線"), QStringLiteral("456"), false, lcSeries, 0),
            80);
  EXPECT_TRUE(Find(QStringLiteral("枠")));
  EXPECT_FALSE(Find(QStringLiteral("123"))) << "boxed rows lose their value";
  EXPECT_FALSE(Find(QStringLiteral("線")));
}

TEST_F(LegendRowsTest, LineColourCodes) {
  const int th = TextH();
  const TColor series = 0x00008000;
  auto* s = PriceLine(series);
  const struct {
    const char* Name;
    TLineColor Code;
    bool Boxed;
    TColor Frame;  // the frame's left edge at mid-height (white: none)
    TColor Line;   // the row's bottom line right of the caption (white: none)
  } rows[] = {
      {"0 boxed: frame and joining line in the series colour", lcSeries, true, series, series},
      {"-1: grey title box", lcTitle, true, clGray, clGray},
      {"-2: no frame though boxed", lcNoFrame, true, clWhite, clWhite},
      {"-10: black frame", lcBlack, true, clBlack, clBlack},
      {"-99 boxed: black frame", lcFont, true, clBlack, clBlack},
      {"a colour frames in it", TLineColor(clRed), true, clRed, clRed},
      {"0 unboxed: underline in the font colour", lcSeries, false, clWhite, clBlack},
      {"a colour underlines in it", TLineColor(clBlue), false, clWhite, clBlue},
  };
  int pos = Chart.LeftAxis()->IStartPos() + 10;
  for (const auto& r : rows) {
    const int y = pos - 1;
    pos = Rows->DrawLegendRow(s, pos, QStringLiteral("枠"), QStringLiteral("1"), r.Boxed, r.Code, 0);
    // Probes the left frame edge at half the row's height, and then the row's bottom line, one
    // pixel above the returned position and far enough right to miss the caption.
    EXPECT_EQ(At(X0(), y + (th + 3) / 2), r.Frame) << r.Name;
    EXPECT_EQ(At(X0() + 30, y + th + 2), r.Line) << r.Name;
  }
}

TEST_F(LegendRowsTest, CaptionCutBeforeALongValueAndDroppedWithItsFrame) {
  const int valueX = Chart.Width() - Chart.Canvas().TextWidth(QStringLiteral("12,345,678")) - 2;
  Rows->DrawLegendRow(Chart.FLineSrBase, 60, QStringLiteral("とても長い見出しの行です"), QStringLiteral("12,345,678"),
                      true, lcSeries, 0);
  ASSERT_FALSE(Texts.empty());
  const QString cap = Texts.front().Text;
  EXPECT_TRUE(QStringLiteral("とても長い見出しの行です").startsWith(cap));
  EXPECT_LE(X0() + 2 + Chart.Canvas().TextWidth(cap), valueX - 2) << "ends at least 2 px before the value";
  // A value that leaves no room: no caption and no frame.
  Texts.clear();
  Image.fill(Qt::white);
  // Sixty digits are meant to be wider than the legend column, so the fitting cuts the caption
  // down to nothing. An empty caption is still written, which makes it the first entry of the log.
  const QString huge(60, QLatin1Char('9'));
  Rows->DrawLegendRow(Chart.FLineSrBase, 100, QStringLiteral("見出し"), huge, true, TLineColor(clRed), 0);
  ASSERT_FALSE(Texts.empty());
  EXPECT_TRUE(Texts.front().Text.isEmpty());
  EXPECT_NE(At(X0(), 99 + (TextH() + 3) / 2), clRed);
}

TEST_F(LegendRowsTest, PaneValueRowFormatsByKind) {
  const struct {
    const char* Name;
    int Kind;
    Currency Value;
    const char* Text;
    int Pen;
  } rows[] = {
      {"1 percent", 1, Currency(1.5), "+1.50 %", 302},         {"2 sigma", 2, Currency(-0.25), "-0.25 σ", 304},
      {"3 per mille", 3, Currency(12), "+12.00 ‰", 302},       {"4 percent once", 4, Currency(0), "0.00 %", 303},
      {"other: plain", 0, Currency(1234.5), "+1,234.50", 302}, {"-1: price", -1, Currency(120), nullptr, 302},
  };
  for (const auto& r : rows) {
    Texts.clear();
    Rows->DrawPaneValueRow(Chart.FAxisDeki, -1, QStringLiteral("値"), r.Value, r.Kind);
    // The log holds the caption first and the value second.
    ASSERT_EQ(Texts.size(), 2u) << r.Name;
    QString price;
    Painting->PriceToStr(0, false, price, r.Value);
    // A null Text stands for the chart's own price format, which kind -1 uses.
    EXPECT_EQ(Texts[1].Text, r.Text ? QString::fromUtf8(r.Text) : price) << r.Name;
    EXPECT_EQ(Texts[1].Color, LinePens[size_t(r.Pen)].Color) << r.Name;
  }
  // After the last priced bar the value is 0: the zero section, or an
  // empty price, in the zero colour.
  Chart.CursorIdx = 29;
  // The cursor bar 29 now lies past the last bar 27, so the 5 passed in is shown as 0.
  Chart.LastIdx = 27;
  for (const auto& [kind, text] : {std::pair{1, "0.00 %"}, std::pair{-1, ""}}) {
    Texts.clear();
    Rows->DrawPaneValueRow(Chart.FAxisDeki, -1, QStringLiteral("値"), Currency(5), kind);
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_EQ(Texts[1].Text, QString::fromUtf8(text));
    EXPECT_EQ(Texts[1].Color, LinePens[303].Color);
  }
}

TEST_F(LegendRowsTest, TrendRowColours) {
  const struct {
    const char* Name;
    int Value;
    TColor Color;
  } rows[] = {{"rising: red", 3, clRed}, {"falling: blue", -2, clBlue}, {"zero: black", 0, clBlack}};
  for (const auto& r : rows) {
    Texts.clear();
    Rows->DrawTrendRow(Chart.FAxisDeki, -1, QStringLiteral("陰陽"), false, r.Value, false, 0);
    ASSERT_EQ(Texts.size(), 2u) << r.Name;
    // The expected text comes from FormatTrend itself, so this test fixes the colours and not the
    // wording.
    EXPECT_EQ(Texts[1].Text, FormatTrend(r.Value, 0)) << r.Name;
    EXPECT_EQ(Texts[1].Color, r.Color) << r.Name;
  }
}

TEST_F(LegendRowsTest, CollectCountsAboveAndAtOrBelowTheReference) {
  const Currency ref(100);
  // A row's own count grows by its detail count when the flag is set: 2 + 2 = 4 here. With the
  // flag off, the 1 of the next call is ignored. The last argument of the call for key 5 is added
  // on top, 1 + 1 + 3 = 5.
  Rows->AddLegendValue(3, 2, true, Currency(105), ref, 2);          // above: 4
  Rows->AddLegendValue(4, 2, false, Currency(100), ref, 1);         // at: 2
  Rows->AddLegendValue(5, 1, true, Currency(90), ref, 1, true, 3);  // below: 5
  Rows->AddLegendValue(6, 2, false, Currency(), ref);               // no value: nothing
  Rows->AddLegendValue(7, 2, false, Currency(90), Currency());      // no reference: nothing
  EXPECT_EQ(Rows->RowsAbove, 4);
  EXPECT_EQ(Rows->RowsBelow, 7);
  // The two calls lacking a value or a reference leave no entry either.
  ASSERT_EQ(Rows->SortList.size(), 3u);
  EXPECT_EQ(Rows->SortList[2].Key, 5);
}
