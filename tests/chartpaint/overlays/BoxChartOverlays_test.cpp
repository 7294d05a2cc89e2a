// Generation spans and the bodies of renko bricks on the fixture chart: a
// span per run of one bar kind, labelled with its count and dated at its
// start, and the selected brick alone dated, open-ended.

#include <algorithm>

#include "PaintFixture.h"

namespace {

// Each test builds its own TChartPainting on the stack after filling the chart, and points its
// TextLog at Texts. Texts belongs to the fixture, so it outlives that local painting and collects
// everything it writes.
class BoxChartOverlaysTest : public PaintTest {
 protected:
  bool Wrote(const QString& t) const {
    return std::any_of(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; });
  }
  // Matches by prefix, so a test can count labels whose remaining text, such as a date, it does
  // not spell out.
  int Starting(const QString& t) const {
    return int(std::count_if(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text.startsWith(t); }));
  }
  std::vector<TPaintText> Texts;
};

TEST_F(BoxChartOverlaysTest, GenerationSpansByBarKind) {
  // Labels holds one entry per run of equal kinds, not per record: four records in two runs give
  // two labels. The numbers in them are Sedai2 (5, weeks) and Sedai3 (7, months), set below.
  struct TCase {
    const char* Name;
    std::vector<int> Kinds;
    std::vector<QString> Labels;
  } cases[] = {{"weeks only: one span", {chtWeek, chtWeek, chtWeek}, {"5 Weeks"}},
               {"weeks then months: two spans", {chtWeek, chtWeek, chtMon, chtMon}, {"5 Weeks", "7 Months"}}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    Texts.clear();
    TChartA& c = Chart;
    c.Sedais.clear();
    // Both cases share one Chart, so the series is added only once and its arrows are cleared for
    // the next case.
    if (!c.FArrowSedai) c.FArrowSedai = c.AddSeries<TArrowSeries>();
    c.FArrowSedai->Clear();
    for (size_t i = 0; i < k.Kinds.size(); ++i) {
      TPtCan p;
      // Records cover adjoining bars, 10..13, 14..17 and so on, while the arrow's x is the
      // record's index i. Sedais and the arrows must therefore stay in step.
      p.First = int(10 + 4 * i);
      p.Last = p.First + 3;
      p.St = Currency(110), p.Hi = Currency(115), p.Lo = Currency(105), p.Ed = Currency(112);
      p.Kn = k.Kinds[i];
      c.Sedais.push_back(p);
      c.FArrowSedai->AddArrow(double(i), 105, double(i), 115);
    }
    c.GetParam().Sedai2 = 5;
    c.GetParam().Sedai3 = 7;
    Show(chiSedai);
    TChartPainting painting(Chart, &Host);
    painting.TextLog = &Texts;
    Paint();
    for (const QString& l : k.Labels) EXPECT_TRUE(Wrote(l)) << qPrintable(l);
    // The full-width space leads the start date, so two runs must give exactly two such texts.
    EXPECT_EQ(Starting(QStringLiteral("　")), int(k.Labels.size())) << "one start date per span";
    EXPECT_FALSE(Wrote(QStringLiteral("***")));
  }
}

TEST_F(BoxChartOverlaysTest, OnlyTheSelectedBrickIsDatedOpenEnded) {
  AddRenkoBricks();
  Chart.RenkoCursor = 1;
  Show(chiRenko);
  TChartPainting painting(Chart, &Host);
  painting.TextLog = &Texts;
  Paint();
  EXPECT_EQ(int(std::count_if(Texts.begin(), Texts.end(), [](const TPaintText& t) { return t.Text.endsWith("～"); })),
            1);
}

}  // namespace

namespace {

TEST_F(BoxChartOverlaysTest, PointAndFigureLinesBreakOrRunToTheEdgeWithTheirPrice) {
  TChartA& c = Chart;
  TChartParam& p = c.GetParam();
  p.PandFC = true;
  p.PandFR = false;
  p.PandFW = Currency(2);
  c.FAxisPFC = c.AddCustomAxis();
  c.FAxisPFC->StartPosition = 0;
  c.FAxisPFC->EndPosition = 60;
  c.FAxisPFC->SetMinMax(50, 150);
  // An up column at 115 that a later up column (118) breaks, a down column
  // at 108 that nothing breaks, and the last column.
  struct TCol {
    bool Up;
    int End;
  } cols[] = {{true, 115}, {false, 108}, {true, 118}, {false, 112}};
  // The columns cover bars 10..14, 15..19, 20..24 and 25..29 without a gap, and every bar repeats
  // its column's end price in PfEd.
  for (int i = 0; i < 4; ++i) {
    TPfData d;
    d.First = 10 + 5 * i;
    d.Last = d.First + 4;
    d.End = Currency(cols[i].End);
    d.Start = d.End;
    d.Up = cols[i].Up;
    d.Count = 3;
    c.PfDatas.push_back(d);
    for (int b = d.First; b <= d.Last; ++b) c.Datas[size_t(b)].X().PfEd = d.End;
  }
  Show(chiPFC);
  TChartPainting painting(Chart, &Host);
  painting.TextLog = &Texts;
  Paint();
  const auto tag = [this](const char* t) {
    return std::find_if(Texts.begin(), Texts.end(), [t](const TPaintText& p) { return p.Text == t; });
  };
  // An ASSERT, because the next line dereferences the iterator and must not run when the label is
  // absent. The spaces around the number are part of the match.
  ASSERT_NE(tag(" 108 "), Texts.end()) << "the unbroken column's price";
  EXPECT_GT(tag(" 108 ")->At.x(), Chart.ChartRect().right());
  EXPECT_EQ(tag(" 115 "), Texts.end()) << "a broken column carries no price";
}

}  // namespace

namespace {

TEST_F(BoxChartOverlaysTest, KagiLineTurnsPenWhereItBreaksTheLastLow) {
  TChartA& c = Chart;
  LinePens[149] = TLinePen{psSolid, 3, 0x00C000};  // rising
  LinePens[150] = TLinePen{psSolid, 3, 0xC000C0};  // falling
  c.FLineSrKagi = c.AddSeries<TLineSeries>();
  // White is neither pen's colour, so a pixel in one of those colours does not come from the
  // series' own colour.
  c.FLineSrKagi->SeriesColor = clWhite;
  // A rise 110 -> 120, then a fall to 105 that breaks the low of 110.
  struct TLine {
    int Start, End, Break;
  } lines[] = {{110, 120, 0}, {120, 105, 110}};
  for (int i = 0; i < 2; ++i) {
    TPfData d;
    d.First = 12 + 6 * i;
    d.Last = d.First + 5;
    d.Start = Currency(lines[i].Start);
    d.End = Currency(lines[i].End);
    d.Break = Currency(lines[i].Break);
    c.Kagis.push_back(d);
    // The series x runs 4, 12 and is separate from the bar numbers 12..17 and 18..23 kept in the
    // record.
    c.FLineSrKagi->AddXY(4 + 8 * i, lines[i].End);
  }
  c.KagiCursor = 1;
  Show(chiKagi);
  TChartPainting painting(Chart, &Host);
  painting.TextLog = &Texts;
  Paint();
  const int x = c.FLineSrKagi->CalcXPos(1);
  // Returns whichever of the two pens is found first. The white fallback equals neither, so a
  // missed line fails both colour checks.
  const auto colourAt = [&](int price) {
    // The line is three pixels wide: one of the columns holds its colour.
    for (int dx = -1; dx <= 1; ++dx) {
      const TColor col = At(x + dx, c.GetYPos(price));
      if (col == LinePens[149].Color || col == LinePens[150].Color) return col;
    }
    return TColor(clWhite);
  };
  // The line falls from 120 to 105 with its break at 110, so 115 lies before the break and 107
  // after it.
  EXPECT_EQ(colourAt(115), LinePens[149].Color) << "still rising until the break";
  EXPECT_EQ(colourAt(107), LinePens[150].Color) << "falling below the broken low";
  // For a falling line the break is reported as Low, and High stays at the default Currency().
  EXPECT_EQ(TChartPainting::KagiBreaks(c.Kagis[1]).Low, Currency(110));
  EXPECT_EQ(TChartPainting::KagiBreaks(c.Kagis[1]).High, Currency());
  EXPECT_EQ(int(std::count_if(Texts.begin(), Texts.end(), [](const TPaintText& t) { return t.Text.endsWith("～"); })),
            1)
      << "the selected line is dated";
}

TEST_F(BoxChartOverlaysTest, ParentBarsPaintWithOneBandAndNoOwnEntries) {
  TChartA& c = Chart;
  c.FArrowPtCan = c.AddSeries<TArrowSeries>();
  c.PtCans.resize(1);  // the placeholder
  for (int i = 0; i < 3; ++i) {
    TPtCan p;
    p.First = 10 + 5 * i;
    p.Last = p.First + 4;
    p.St = Currency(110), p.Hi = Currency(118), p.Lo = Currency(106), p.Ed = Currency(114);
    c.PtCans.push_back(p);
  }
  // Four arrows for three real bars: index 0 belongs to the placeholder, so arrow i matches
  // PtCans[i].
  for (int i = 0; i < 4; ++i) c.FArrowPtCan->AddArrow(i, 106, i, 118);
  c.PtCanHi = Currency(118);
  c.PtCanLo = Currency(106);
  c.PtKDkTbl[0][0].Price = Currency(112);
  c.PtKDkTbl[0][0].Vol[0] = Currency(5);
  // The maximum equals the single volume entered above, which makes that row the fullest one.
  c.PtKDkMax = Currency(5);
  c.GetParam().KaDk1 = 1;
  Show(chiPtCan);
  Show(chiPtKDk);
  Show(chiSmTr);
  TChartPainting painting(Chart, &Host);
  EXPECT_GE(painting.PtKDkRowHeight(), 1);
  Paint();
  EXPECT_EQ(LogCount(QStringLiteral("MyDraw")), 0) << "no division by zero ends the pass";
}

}  // namespace
