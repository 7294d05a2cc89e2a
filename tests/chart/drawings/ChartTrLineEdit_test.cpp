// Editing the drawings of a laid-out chart: deleting by kind with the
// question, lines built from trend legs and parent bars, the automatic
// pentagon, the pentagon's corners and pixels, and the Q&A guide's points.

#include <QImage>

#include "LaidOutChart.h"
#include "chart/ChartServices.h"
#include "datastore/settings/Settings.h"

namespace {

// A leg of the zigzag from bar AFrom to bar ATo, falling from a peak or rising.
TTrendData Leg(int AFrom, int ATo, bool APeak) {
  TTrendData t;
  t.SegStart = AFrom;
  t.SegEnd = ATo;
  t.IsPeak = APeak;
  return t;
}

class TAskView : public TPointerView {
 public:
  bool AskYesNo(const QString& msg) override {
    Messages << msg;
    return AnswerYes;
  }
  void WarnMessage(const QString& msg) override { Messages << msg; }
};

class TQaLink : public TChartToolsLink {
 public:
  bool QaGuideVisible() override { return true; }
  void QaStepFailed() override { ++Failed; }
  int Failed = 0;
};

TTrLine Drawn(int style, const QString& txt = {}) {
  TTrLine l;
  l.Style = style;
  l.Txt = txt;
  l.StDt = 45000;
  l.StVal = Currency(100);
  return l;
}

class TrLineEditTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    TChartA::SetOpenRetryWait([](int) {});
    L = std::make_unique<TLaidOutChart>();
    C().SetView(&View);
    C().Code = "7203";
    C().SetStyle(chtDay);
    C().CdsLinToMem();  // binds the chart to its (new) .lin file
    DelTrDlg = true;
  }
  void TearDown() override {
    SetChartToolsLink(nullptr);
    L.reset();
    ChartTest::TearDown();
  }
  TChartA& C() { return L->Chart; }
  std::vector<int> Styles() const {
    std::vector<int> r;
    for (const TTrLine& l : L->Chart.TrLines) r.push_back(l.Style);
    return r;
  }

  TQaLink Qa;
  TAskView View;
  std::unique_ptr<TLaidOutChart> L;
};

TEST_F(TrLineEditTest, DeletesByKindAsTheTableSays) {
  const struct {
    const char* Name;
    int Kind;
    int Selected;
    std::vector<int> Before, After;
    int Beeps;
  } cases[] = {
      {"OneDrawingWithoutSelectionTakesTheLast", 0, -1, {0, 1, 2}, {0, 1}, 0},
      {"OneDrawingTakesTheSelected", 0, 0, {0, 1, 2}, {1, 2}, 0},
      {"AllMemos", 1, -1, {0, 1, 0, 3}, {1, 3}, 0},
      {"AllBreakUpWatches", 4, -1, {3, 1, 3}, {1}, 0},
      {"AllAggregatedBarsNoneThere", 8, -1, {1, 2}, {1, 2}, 1},
      {"TheOnlyLine", 2, -1, {1}, {}, 0},
      {"EverythingOnAnEmptyList", 9, -1, {}, {}, 1},
      {"Everything", 9, 1, {0, 5, 6, 7}, {}, 0},
  };
  for (const auto& c : cases) {
    C().TrLines.clear();
    for (int s : c.Before) C().TrLines.push_back(Drawn(s));
    C().TrLineIdx = c.Selected;
    C().WorkLine = Drawn(1, "work");
    C().LinChanged = false;
    View.Beeps = 0;
    C().DelTrLine(c.Kind, false);
    EXPECT_EQ(Styles(), c.After) << c.Name;
    EXPECT_EQ(View.Beeps, c.Beeps) << c.Name;
    EXPECT_EQ(C().TrLineIdx, -1) << c.Name;
    EXPECT_FALSE(C().LinChanged) << c.Name;  // saved in every case
    EXPECT_EQ(C().WorkLine.StDt, 0) << c.Name;
    EXPECT_TRUE(C().WorkLine.Txt.isEmpty()) << c.Name;
  }
}

TEST_F(TrLineEditTest, AsksBeforeDeletingAndAMemoTextIsNoMark) {
  C().TrLines = {Drawn(0, "***Delete***"), Drawn(1), Drawn(1), Drawn(3)};
  View.AnswerYes = false;
  C().DelTrLine(2, true);
  ASSERT_EQ(View.Messages.size(), 1);
  EXPECT_EQ(View.Messages[0], "「 直線 」を削除しますか？");
  EXPECT_EQ(Styles(), (std::vector<int>{0, 1, 1, 3}));  // declined: unchanged

  View.AnswerYes = true;
  C().DelTrLine(2, true);
  EXPECT_EQ(Styles(), (std::vector<int>{0, 3}));
  EXPECT_EQ(C().TrLines[0].Txt, "***Delete***");

  DelTrDlg = false;
  C().DelTrLine(0, true);
  EXPECT_EQ(View.Messages.size(), 2);  // not asked again
  EXPECT_EQ(Styles(), (std::vector<int>{0}));
}

TEST_F(TrLineEditTest, MakesLinesFromTrendLegsAndParentBars) {
  TChartA& c = C();
  for (int i = 0; i < int(c.Datas.size()); ++i) {
    c.Datas[size_t(i)].Hi = Currency(200 + i);
    c.Datas[size_t(i)].Lo = Currency(50 + i);
  }
  c.TrendDatas = {Leg(20, 24, false), Leg(24, 28, true)};
  // A falling leg from a peak: from the high of its first bar to the low
  // of its last.
  c.WorkLine.Color = 15;
  ASSERT_TRUE(c.MakeTrLine(1, 0, false, 1, true));
  ASSERT_EQ(c.TrLines.size(), 1u);
  const TTrLine& l = c.TrLines[0];
  EXPECT_EQ(l.StDt, c.Datas[24].Dt);
  EXPECT_EQ(l.EdDt, c.Datas[28].Dt);
  EXPECT_EQ(l.StVal, Currency(224));
  EXPECT_EQ(l.EdVal, Currency(78));
  EXPECT_EQ(l.Color, 0);  // the arrow colour is no line colour
  EXPECT_EQ(c.TrLineIdx, 0);
  EXPECT_FALSE(c.LinChanged);

  // A channel division keeps the end date the work line had.
  c.WorkLine.EdDt = 99999;
  ASSERT_TRUE(c.MakeTrLine(5, 2, false, 0, false));
  EXPECT_EQ(c.WorkLine.StDt, c.Datas[20].Dt);
  EXPECT_EQ(c.WorkLine.EdDt, 99999);
  EXPECT_EQ(c.WorkLine.StVal, Currency(70));
  EXPECT_EQ(c.WorkLine.EdVal, Currency(224));

  // Over all parent bars: the high came first, so the line falls.
  c.PtCanHiIdx = 1;
  c.PtCanLoIdx = 3;
  c.PtCanHi = Currency(300);
  c.PtCanLo = Currency(90);
  ASSERT_TRUE(c.MakeTrLine(6, 0, true, 1, false));
  EXPECT_EQ(c.WorkLine.StVal, Currency(300));
  EXPECT_EQ(c.WorkLine.EdVal, Currency(90));
  EXPECT_EQ(c.WorkLine.Color, 15);  // a Gann angle is an arrow

  // No positive price: nothing changes.
  c.PtCanLo = Currency();
  const TTrLine before = c.WorkLine;
  EXPECT_FALSE(c.MakeTrLine(1, 0, true, 1, true));
  EXPECT_EQ(c.WorkLine.StVal, before.StVal);
  EXPECT_EQ(c.TrLines.size(), 1u);
}

// The parent bar at the parent chart's cursor: a rising bar from its low
// to its high, a falling one from its high to its low; entry 0 (the bars
// before the oldest parent) is no parent bar.
TEST_F(TrLineEditTest, LineOverTheParentBarAtTheCursor) {
  TChartA& c = C();
  const auto bar = [](int st, int hi, int lo, int ed) {
    TPtCan p;
    p.St = Currency(st);
    p.Hi = Currency(hi);
    p.Lo = Currency(lo);
    p.Ed = Currency(ed);
    return p;
  };
  c.PtCans = {bar(90, 99, 80, 95), bar(100, 130, 95, 120), bar(130, 135, 105, 110), bar(100, 110, 90, 100)};
  // Over all parent bars these would give another line.
  c.PtCanHiIdx = 1;
  c.PtCanLoIdx = 3;
  c.PtCanHi = Currency(300);
  c.PtCanLo = Currency(10);
  const struct {
    const char* Name;
    int Cursor;
    bool Made;
    int WantSt, WantEd;
  } cases[] = {
      {"RisingBarRunsFromLowToHigh", 1, true, 95, 130},
      {"FallingBarRunsFromHighToLow", 2, true, 135, 105},
      {"UnchangedBarCountsAsRising", 3, true, 90, 110},
      {"EntryZeroIsNoParentBar", 0, false, 0, 0},
  };
  for (const auto& k : cases) {
    c.PtCanCursor = k.Cursor;
    c.WorkLine.StVal = c.WorkLine.EdVal = Currency();
    EXPECT_EQ(c.MakeTrLine(1, 0, true, 2, false), k.Made) << k.Name;
    EXPECT_EQ(c.WorkLine.StVal, Currency(k.WantSt)) << k.Name;
    EXPECT_EQ(c.WorkLine.EdVal, Currency(k.WantEd)) << k.Name;
  }
  EXPECT_TRUE(c.TrLines.empty());
}

TEST_F(TrLineEditTest, AutomaticPentagonAroundTheRangeHigh) {
  TChartA& c = C();
  for (int i = 0; i < int(c.Datas.size()); ++i) {
    c.Datas[size_t(i)].Hi = Currency(150);
    c.Datas[size_t(i)].Lo = Currency(100 + i);
  }
  c.Datas[25].Hi = Currency(180);
  c.HiIdx = 25;
  c.LoIdx = 20;
  // The right end: the last leg end at or after the high (29, 4 bars on).
  c.TrendDatas = {Leg(20, 25, false), Leg(25, 27, true), Leg(27, 29, false)};
  ASSERT_TRUE(c.AddAutoPentagon(true, true));
  ASSERT_EQ(c.TrLines.size(), 1u);
  const TTrLine& p = c.TrLines[0];
  EXPECT_EQ(p.Style, 4);
  EXPECT_EQ(p.StDt, c.Datas[21].Dt);  // l = b - f = 25 - 4
  EXPECT_EQ(p.EdDt, 8);               // width in bars
  EXPECT_EQ(p.StVal, Currency(121));  // lowest low of bars 21..29
  EXPECT_EQ(p.EdVal, Currency(180));
  EXPECT_TRUE(p.Stand);

  // The range high at the end of the last leg: f = 0, the message.
  SetChartToolsLink(&Qa);
  c.TrendDatas = {Leg(20, 21, false), Leg(21, 25, false)};
  View.Messages.clear();
  EXPECT_FALSE(c.AddAutoPentagon(true, true));
  EXPECT_EQ(c.TrLines.size(), 1u);
  ASSERT_EQ(View.Messages.size(), 1);
  EXPECT_EQ(View.Messages[0],
            "[◎ 正立]指定で、ペンタゴン位置の自動計算ができません\r\n\r\n[○ 倒立]をチェックし、再度試みるか\r\n"
            "チャートへ直接描画してください");
  EXPECT_EQ(Qa.Failed, 1);
}

TEST_F(TrLineEditTest, PentagonCornersAndPixels) {
  TChartA& c = C();
  // Bars 22 and 26 lie at x 100 and 300 (50 pixels apart).
  QPoint apex, shoulder, base;
  EXPECT_FALSE(c.CalcPentagon(false, 22, 4.9, Currency(150), Currency(300), true, 0xFF, 1, {}, apex, shoulder, base));
  const int top = c.GetYPos(300), bottom = c.GetYPos(150);
  const int k = int(std::lround((top - bottom) * 0.618 / 1.618));
  EXPECT_EQ(apex, QPoint(200, top));
  EXPECT_EQ(shoulder, QPoint(300 + 38, top - k));  // Round(200 x 0.191)
  EXPECT_EQ(base, QPoint(300, bottom));
  c.MouseX = 330;
  c.MouseY = bottom - 1;
  EXPECT_TRUE(c.CalcPentagon(false, 22, 4, Currency(150), Currency(300), true, 0xFF, 1, {}, apex, shoulder, base));
  c.MouseX = 345;
  EXPECT_FALSE(c.CalcPentagon(false, 22, 4, Currency(150), Currency(300), true, 0xFF, 1, {}, apex, shoulder, base));
  // Inverted: the apex at the bottom.
  c.CalcPentagon(false, 22, 4, Currency(150), Currency(300), false, 0xFF, 1, {}, apex, shoulder, base);
  EXPECT_EQ(apex, QPoint(200, bottom));
  EXPECT_EQ(base, QPoint(300, top));
  // Left corner scrolled out of view: the width is taken at the right end.
  EXPECT_FALSE(c.CalcPentagon(false, 10, 4, Currency(150), Currency(300), true, 0xFF, 1, {}, apex, shoulder, base));
  EXPECT_EQ(base.x(), 0);  // bar 14 is no point either: nothing

  // Drawn: the base line in the pen's colour (red in the chart's colour
  // value), nothing far outside.
  QImage img(501, 401, QImage::Format_RGB32);
  img.fill(Qt::white);
  c.Canvas().Begin(&img);
  c.CalcPentagon(true, 22, 4, Currency(150), Currency(300), true, 0x0000FF, 1, {}, apex, shoulder, base);
  c.Canvas().End();
  EXPECT_EQ(img.pixelColor(200, bottom), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(300, (top + bottom) / 2 + 10), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(450, bottom), QColor(Qt::white));
}

TEST_F(TrLineEditTest, QaPointsSitOnTheRangeBars) {
  TChartA& c = C();
  QPoint p(5, 5);
  c.GetQaPoint(1, p);
  EXPECT_EQ(p, QPoint(0, 0));  // no guide
  SetChartToolsLink(&Qa);
  c.FAxis(chiSmTr) = L->Pane2;
  for (int i = 0; i < int(c.Datas.size()); ++i) {
    c.Datas[size_t(i)].Hi = Currency(150);
    c.Datas[size_t(i)].Lo = Currency(100);
  }
  c.HiIdx = 23;
  c.LoIdx = 24;
  const int T = L->Pane2->IStartPos(), H = L->Pane2->IAxisSize();
  const struct {
    int Kind;
    QPoint Want;
  } cases[] = {{1, {200, T + H / 10}},
               {2, {150, T + 3 * H / 10}},
               {3, {200, T + H / 2}},
               {4, {200, c.GetYPos(c.Datas[24].Ed.ToDouble())}},
               {6, {150, c.GetYPos(c.Datas[23].Ed.ToDouble())}},
               {30, {150, T + H / 2}},
               {8, {0, 0}}};
  for (const auto& k : cases) {
    c.GetQaPoint(k.Kind, p);
    EXPECT_EQ(p, k.Want) << k.Kind;
  }
}

}  // namespace
