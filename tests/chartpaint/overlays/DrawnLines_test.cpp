// The user's drawings on the fixture chart: which drawing the pointer is on
// (and which of its ends), the labels of straight lines and memos, hidden
// and damaged drawings, and the cursor the drawings ask for.

#include <algorithm>

#include "PaintFixture.h"
#include "chart/ChartServices.h"
#include "datastore/settings/Settings.h"

namespace {

class TToolsShown : public TChartToolsLink {
 public:
  bool TrendLineVisible() override { return true; }
};

class DrawnLinesTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    // Built after the base SetUp, because it works on the fixture's Chart and Host.
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
    TChartParam& p = Chart.GetParam();
    // Both the overall switch and the per-style flags must be on for a drawing to show, so each
    // test starts with everything visible and turns off what it needs.
    p.DspTrAll = true;
    p.aDspTr.fill(true);
    // Hover highlights and grips (a tablet's drag mode shows none).
    TabletDrag = 0;
  }
  // A visible drawing between two bars, given as indexes into Chart.Datas; the ends are stored as
  // those bars' dates, not as indexes. Passing the same bar twice gives the single anchor of a
  // memo.
  TTrLine Line(int AStyle, int AFrom, int ATo, double AFromVal, double AToVal) const {
    TTrLine l;
    l.Style = AStyle;
    l.Visi = true;
    l.Color = 4;
    l.Width = 1;
    l.StDt = Chart.Datas[size_t(AFrom)].Dt;
    l.EdDt = Chart.Datas[size_t(ATo)].Dt;
    l.StVal = Currency(AFromVal);
    l.EdVal = Currency(AToVal);
    return l;
  }
  // Takes an index into Chart.Datas; GetXPos counts from the first shown bar, hence the
  // subtraction of SIndex.
  int X(int ABar) const { return Chart.GetXPos(ABar - Chart.SIndex); }
  int Y(double AValue) const { return Chart.GetYPos(AValue); }
  // The pointer at (AX, AY) over bar ACursor, then a paint.
  void PaintAt(int ACursor, int AX, int AY) {
    // The cursor bar and the pointer's pixels are set independently, so the caller has to keep
    // them consistent. Texts is emptied first, so Wrote sees this paint only.
    Chart.CursorIdx = ACursor;
    Chart.MouseX = AX;
    Chart.MouseY = AY;
    Texts.clear();
    Paint();
  }
  bool Wrote(const QString& t) const {
    return std::any_of(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; });
  }

  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

TEST_F(DrawnLinesTest, TheLineUnderThePointerAndItsGripsAreLeftForTheMouse) {
  Chart.TrLines = {Line(1, 12, 24, 110, 122)};
  struct TCase {
    const char* Name;
    int Cursor;
    int Dx, Dy;  // from the line's point at the cursor bar
    int Line;
    bool Start, End;
  } cases[] = {
      {"on the middle", 18, 0, 0, 0, false, false},   {"five pixels off", 18, 0, 5, 0, false, false},
      {"six pixels off", 18, 0, 6, -1, false, false}, {"on the start grip", 12, 0, 0, 0, true, false},
      {"on the end grip", 24, 0, 3, 0, false, true},  {"past the end", 27, 0, 0, -1, false, false},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    // The line climbs 12 over 12 bars, one per bar: at bar 18 it stands at 110 + 6 = 116. For bar
    // 27 this gives 125, a point on the line's continuation beyond its end, which must not be hot.
    const double v = 110 + (k.Cursor - 12);
    PaintAt(k.Cursor, X(k.Cursor) + k.Dx, Y(v) + k.Dy);
    EXPECT_EQ(Chart.TrLineHit.Line, k.Line);
    EXPECT_EQ(Chart.TrLineHit.Start, k.Start);
    EXPECT_EQ(Chart.TrLineHit.End, k.End);
  }
}

TEST_F(DrawnLinesTest, TheLaterOfTwoDrawingsUnderThePointerWins) {
  // At bar 18 the straight line also stands at 116, so drawings 0 and 1 cross under the pointer
  // and the higher index wins. Drawing 2 lies far below, at 50.
  Chart.TrLines = {Line(1, 12, 24, 110, 122), Line(2, 12, 24, 116, 116), Line(1, 20, 22, 50, 51)};
  PaintAt(18, X(18), Y(116));
  EXPECT_EQ(Chart.TrLineHit.Line, 1);
  // A horizontal watch line is hot only within a pixel of its row (the
  // straight line lies far from it at bar 13).
  PaintAt(13, X(13), Y(130) + 1);
  EXPECT_EQ(Chart.TrLineHit.Line, -1);
  // Only EdVal changes and StVal stays 116, yet the watch line becomes hot at 130: its row follows
  // EdVal.
  Chart.TrLines[1].EdVal = Currency(130);
  PaintAt(13, X(13), Y(130) + 1);
  EXPECT_EQ(Chart.TrLineHit.Line, 1);
  PaintAt(13, X(13), Y(130) + 2);
  EXPECT_EQ(Chart.TrLineHit.Line, -1);
  // Ctrl highlights every straight line: the last of them is the hot one.
  Chart.CtrlLineDrag = true;
  // The same pointer position has just missed everything. Drawing 2 spans bars 20 to 22, so with
  // Ctrl neither distance nor the cursor bar matters, and no grip is reported.
  PaintAt(13, X(13), Y(130) + 2);
  EXPECT_EQ(Chart.TrLineHit.Line, 2);
  EXPECT_FALSE(Chart.TrLineHit.Start || Chart.TrLineHit.End);
}

TEST_F(DrawnLinesTest, HiddenDrawingsCannotBeHotOrMoved) {
  Chart.TrLines = {Line(1, 12, 24, 110, 122), Line(3, 12, 24, 116, 116)};
  // A hit left from an earlier paint, on the very line that the first case hides; painting has to
  // clear it, not just skip setting a new one.
  Chart.TrLineHit = {0, true, false};
  struct TCase {
    const char* Name;
    bool All;
    bool Style1;
    int Line;
  } cases[] = {
      {"all drawings off", false, true, -1},
      {"straight lines off", true, false, -1},
      {"shown", true, true, 0},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    Chart.GetParam().DspTrAll = k.All;
    // aDspTr is indexed by the drawing's Style, so this hides the straight line and leaves the
    // style 3 drawing on.
    Chart.GetParam().aDspTr[1] = k.Style1;
    PaintAt(12, X(12), Y(110));
    EXPECT_EQ(Chart.TrLineHit.Line, k.Line);
    EXPECT_EQ(Chart.TrLineHit.Start, k.Line == 0);
  }
}

TEST_F(DrawnLinesTest, LabelsOfLinesAndMemos) {
  TTrLine counted = Line(1, 12, 24, 110, 122);
  counted.TrCnt = true;
  counted.Txt = QStringLiteral("上値線");
  // The copy keeps TrCnt, so it would read "<12>延長" if extended lines were labelled; its own text
  // tells the two apart in the log.
  TTrLine extended = counted;  // an extended line shows no label
  extended.StVal = Currency(60);
  extended.EdVal = Currency(70);
  extended.RSide = true;
  extended.Txt = QStringLiteral("延長");
  TTrLine memo = Line(0, 20, 20, 100, 100);
  memo.Txt = QStringLiteral("決算");
  TTrLine blank = Line(0, 22, 22, 90, 90);
  blank.Txt = QStringLiteral("  ");
  Chart.TrLines = {counted, extended, memo, blank};
  PaintAt(29, 5, 5);
  EXPECT_TRUE(Wrote(QStringLiteral("<12>上値線")));
  EXPECT_FALSE(Wrote(QStringLiteral("<12>延長")));
  EXPECT_TRUE(Wrote(QStringLiteral("決算")));
  // The memo box is hot; the blank memo is never.
  const auto memoAt = std::find_if(Texts.begin(), Texts.end(), [](const TPaintText& t) { return t.Text == "決算"; });
  ASSERT_NE(memoAt, Texts.end());
  // The coordinates are evaluated before the call, which matters because PaintAt clears Texts and
  // so invalidates memoAt.
  PaintAt(20, memoAt->At.x() + 2, memoAt->At.y() + 2);
  EXPECT_EQ(Chart.TrLineHit.Line, 2);
  PaintAt(22, X(22), Y(90));
  EXPECT_EQ(Chart.TrLineHit.Line, -1);
}

TEST_F(DrawnLinesTest, ALineWithBothEndsOnOneBarStaysOnItsBar) {
  // With no horizontal distance between the ends there is no slope to extend along, though both
  // side extensions are on.
  TTrLine l = Line(1, 18, 18, 100, 130);
  l.LSide = l.RSide = true;
  l.Color = 9;  // red
  l.Width = 3;
  PaintAt(29, 5, 5);
  // A deep copy of the chart without the drawing. The second paint uses the same pointer position,
  // so pixels that differ come from the line.
  const QImage without = Image.copy();
  Chart.TrLines = {l};
  PaintAt(29, 5, 5);
  int changed = 0;
  for (int x = 0; x < Image.width(); ++x)
    for (int y = 0; y < Image.height(); ++y)
      if (Image.pixel(x, y) != without.pixel(x, y)) {
        ++changed;
        EXPECT_LE(std::abs(x - X(18)), 2) << x << "," << y;
      }
  // Without this the loop above would also pass if the line were not drawn at all.
  EXPECT_GT(changed, 0);
}

TEST_F(DrawnLinesTest, ADamagedDrawingIsLoggedOnceAndTheOthersStillPaint) {
  TTrLine bad = Line(1, 12, 24, 110, 122);
  bad.Style = 9;  // a kind past the eight; shown by no flag
  TTrLine badAxis = Line(1, 12, 24, 110, 122);
  badAxis.Axis = 9;
  TTrLine good = Line(1, 12, 24, 110, 122);
  good.TrCnt = true;
  // The damaged drawing stands before and after the good one and is painted twice, four encounters
  // for a single log entry. All three share the same geometry, so hit index 1 shows that the later
  // damaged one does not win.
  Chart.TrLines = {badAxis, good, badAxis};
  PaintAt(18, X(18), Y(116));
  PaintAt(18, X(18), Y(116));
  EXPECT_EQ(LogCount(QStringLiteral("Axis= 9")), 1);
  EXPECT_TRUE(Wrote(QStringLiteral("<12>")));
  EXPECT_EQ(Chart.TrLineHit.Line, 1);
  Chart.TrLines = {bad};
  PaintAt(18, X(18), Y(116));
  EXPECT_EQ(Chart.TrLineHit.Line, -1);
}

TEST_F(DrawnLinesTest, TheCursorFollowsTheHotDrawingWhileTheToolsAreOpen) {
  TToolsShown tools;
  SetChartToolsLink(&tools);
  Chart.TrLines = {Line(1, 12, 24, 110, 122)};
  struct TCase {
    const char* Name;
    int Mode;
    int Cursor;
    int Dy;
    int Shape;
  } cases[] = {
      {"over the line", 0, 18, 0, TChartPainting::dcDrag},
      {"over a grip", 0, 12, 0, TChartPainting::dcSize},
      {"moving it", 2, 18, 0, TChartPainting::dcDragged},
      {"beside it", 0, 18, 30, TChartPainting::dcPen},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    // Mode 2 is a move in progress, of the drawing that TrLineIdx names.
    Chart.MouseMode = k.Mode;
    Chart.TrLineIdx = 0;
    // Emptied so that the last entry read below stems from this case's paint.
    Host.Afters.clear();
    PaintAt(k.Cursor, X(k.Cursor), Y(110 + (k.Cursor - 12)) + k.Dy);
    ASSERT_FALSE(Host.Afters.empty());
    EXPECT_EQ(Host.Afters.back().CursorShape, k.Shape);
  }
  SetChartToolsLink(nullptr);
}

}  // namespace

TEST_F(DrawnLinesTest, LabelPartsInTheirOrder) {
  // Both end bars count towards the volume: 3 bars x 1.5 x DkScale 1000 = 4,500, while the bar
  // count is the distance 14 - 12 = 2.
  for (int i = 12; i <= 14; ++i) Chart.Datas[size_t(i)].Dk = Currency(1.5);
  Chart.DkScale = 1000;
  QString amount, rate;
  // The expected change text comes from the painter's own formatters, so the rows test which parts
  // appear and in what order, not number formatting.
  Painting->GetAmountText(false, amount, Currency(110), Currency(100));
  Painting->GetRateText(false, rate, Currency(110), Currency(100));
  const QString change = QStringLiteral("<%1 %2>").arg(amount, rate);
  const struct {
    const char* Name;
    bool Cnt, Val, Dk;
    int From, To;
    QString Label;
  } rows[] = {
      {"count, change and volume", true, true, true, 12, 14, QStringLiteral("<2>") + change + "<4,500>上値"},
      {"drawn right to left: the later end still counts last", false, true, false, 14, 12, change + "上値"},
      {"volume alone", false, false, true, 12, 14, QStringLiteral("<4,500>上値")},
      {"one bar: no count", true, false, false, 13, 13, QStringLiteral("上値")},
  };
  for (const auto& r : rows) {
    // The later bar carries 110 in either drawing direction, so a line from 14 back to 12 still
    // reports the rise from 100 to 110.
    TTrLine l = Line(1, r.From, r.To, r.From < r.To ? 100 : 110, r.From < r.To ? 110 : 100);
    l.TrCnt = r.Cnt;
    l.TrVal = r.Val;
    l.TrDk = r.Dk;
    l.Txt = QStringLiteral("上値");
    EXPECT_EQ(Painting->TrLineLabel(l, r.From, r.To), r.Label) << r.Name;
  }
}

TEST_F(DrawnLinesTest, DrawingsOnANonTimeSeriesKind) {
  // A renko chart: drawings stand on its bricks (point numbers), not dates.
  auto* renko = Chart.AddSeries<TArrowSeries>();
  for (int i = 0; i < 10; ++i) renko->AddArrow(i, 100 + i, i, 101 + i);
  Chart.FArrowRenko = renko;
  TTrLine line = Line(1, 10, 10, 102, 108);
  // With this axis StDt and EdDt hold brick numbers, so the line runs from brick 2 at 102 to brick
  // 8 at 108 and stands at 105 on brick 5.
  line.Axis = 3;
  line.StDt = 2;
  line.EdDt = 8;
  TTrLine memo = Line(0, 10, 10, 120, 120);
  memo.Axis = 3;
  memo.StDt = memo.EdDt = 5;
  memo.Txt = QStringLiteral("転換");
  TTrLine lost = line;  // past the last brick: skipped
  lost.EdDt = 40;
  Chart.TrLines = {line, memo, lost};
  const int x = renko->CalcXPos(5), y = renko->CalcYPosValue(105);
  // The cursor bar stays 29 in both paints while the pointer moves from brick 5 to brick 2, so the
  // hit has to come from the pointer's position.
  PaintAt(29, x, y);
  EXPECT_EQ(Chart.TrLineHit.Line, 0) << "the pointer on the line between bricks 2 and 8";
  EXPECT_TRUE(Wrote(QStringLiteral("転換")));
  PaintAt(29, renko->CalcXPos(2), renko->CalcYPosValue(102));
  EXPECT_TRUE(Chart.TrLineHit.Start) << "the start grip";
}
