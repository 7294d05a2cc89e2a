// The price-pane legend on the fixture chart: the three orders of DspLegend
// on one fixture (ties in key order, the anchored block), no legend outside
// the displayed range, the head lists before the keyed rows, the row
// families of the keys with one fixture bar each, and the collect counts.

#include "chartpaint/legends/PriceLegend.h"

#include <algorithm>

#include "PaintFixture.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {

// Lays the chart out with a tall price pane and a wide legend column. Most tests store values in
// bar 29, give the chart the series a row depends on, paint, and then read captions and values
// back from the logged texts. The collect checks run single keys on a TPriceLegend of their own
// without painting. Texts has to be cleared between two paints of one test, since the helpers
// return the first match.
class PriceLegendTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
    Chart.FLineSrBase = Chart.AddSeries<TFastLineSeries>();
    Chart.FLineSrBase->SeriesColor = clBlack;
    // A legend column wide enough for captions and values.
    Chart.MarginRight = 30;
    // A tall price pane, so the families fit above its bottom.
    Chart.LeftAxis()->EndPosition = 90;
    // Starts the lower pane below the price pane's new end at 90, so that the two do not overlap.
    Chart.FAxisDeki->StartPosition = 92;
    Chart.UpdateLayout();
    Chart.SetDspLegend(0);
    Chart.SijoKbn = 1;
  }
  // A price-pane line with one point, stored in AField.
  TChartSeries* Line(TChartSeries*& AField, TColor AColor = clTeal) {
    auto* s = Chart.AddSeries<TFastLineSeries>();
    s->SeriesColor = AColor;
    s->AddXY(0, 100);
    // Stores the series in the chart's own field, where the legend looks for it. Some tests rely
    // on a row being left out because its field was not filled.
    AField = s;
    return s;
  }
  int X0() const { return Chart.ChartRect().left() + Chart.ChartRect().width() + Chart.GetLegendX(true); }
  // The legend's captions top to bottom (texts at the caption column).
  QStringList Captions() const {
    // Depends on captions being written at X0 + 3, the column that the legend rows use. The list
    // follows the order of writing.
    QStringList out;
    for (const TPaintText& t : Texts)
      if (t.At.x() == X0() + 3) out << t.Text;
    return out;
  }
  const TPaintText* Find(const QString& t) const {
    const auto it = std::find_if(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; });
    return it == Texts.end() ? nullptr : &*it;
  }
  // The value written on the row of caption ACaption.
  QString ValueOf(const QString& ACaption) const {
    const TPaintText* c = Find(ACaption);
    // A missing row gives a text of its own, so it can be told from a row that has a caption but
    // no value.
    if (!c) return QStringLiteral("<no row>");
    // The value is the first text at the same height to the right of the caption.
    for (const TPaintText& t : Texts)
      if (t.At.y() == c->At.y() && t.At.x() > c->At.x()) return t.Text;
    return {};
  }
  QString Price(Currency v) const {
    QString s;
    Painting->PriceToStr(2, false, s, v);
    return s;
  }
  // The bar whose close of 129 appears in the expected rows; bar 28 serves as its predecessor for
  // the change rows.
  TData& Bar() { return Chart.Datas[29]; }

  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

// Close 129 and four averages: 131 (1), 129 (2), 120 (3) and 131 (A).
class LegendOrderTest : public PriceLegendTest {
 protected:
  void SetUp() override {
    PriceLegendTest::SetUp();
    Line(Chart.SeriesAv1);
    Line(Chart.SeriesAv2);
    Line(Chart.SeriesAv3);
    Line(Chart.FLineSrAvA);
    Bar().X().Av1 = Currency(131);
    Bar().X().Av2 = Currency(129);
    Bar().X().Av3 = Currency(120);
    Bar().X().AvA = Currency(131);
    TChartParam& p = Chart.GetParam();
    p.AveA = 7;
    p.AveAD1 = 0;
    const int modes[] = {0, p.Av1Md, p.Av2Md, p.Av3Md};
    // Fetches the captions from the chart, so they follow its periods and modes. Index 0 stays
    // empty, which lets the names be addressed by the average's number.
    for (int n = 1; n <= 3; ++n) Chart.GetAvName(n, modes[n], Names[n]);
  }
  std::array<QString, 4> Names;
};

}  // namespace

TEST_F(LegendOrderTest, ThreeOrdersOfOneFixture) {
  const QString avA = QStringLiteral("7日");
  const struct {
    const char* Name;
    int Dsp;
    QStringList Order;
  } rows[] = {
      {"0: key order", 0, {QStringLiteral("終値"), Names[1], Names[2], Names[3], avA}},
      {"1: by value, ties in key order", 1, {Names[1], avA, QStringLiteral("終値"), Names[2], Names[3]}},
      {"2: as 1", 2, {Names[1], avA, QStringLiteral("終値"), Names[2], Names[3]}},
      {"3 acts as 1", 3, {Names[1], avA, QStringLiteral("終値"), Names[2], Names[3]}},
  };
  // Sorted by value the rows read 131, 131, 129, 129 and 120. Average 1 stands before A and the
  // close before average 2, because ties fall back to key order.
  for (const auto& r : rows) {
    Chart.SetDspLegend(r.Dsp);
    Texts.clear();
    Paint();
    QStringList boxed;
    for (const QString& c : Captions())
      if (c == QStringLiteral("終値") || c == avA || std::find(Names.begin(), Names.end(), c) != Names.end())
        boxed << c;
    EXPECT_EQ(boxed, r.Order) << r.Name;
  }
}

TEST_F(LegendOrderTest, AnchoredBlockStandsAtTheClose) {
  Chart.SetDspLegend(2);
  Paint();
  // Above the close: average 1 and A with their change rows (2 + 2); at or
  // below: the close (0), averages 2 and 3 (2 + 2).
  QRect main;
  Chart.GetMainRect(main);
  const int th = Painting->GetTextH();
  // Half a text height and one pixel above the row of the price 129, the height that the sorted
  // block is lined up with.
  const int anchor = Chart.GetYPos(129) - th / 2 - 1;
  // 4 rows above and 4 below, each TextH + 2 high. No head lists are shown, so the block may start
  // 8 pixels below the pane's top.
  const int top = AnchoredLegendTop(main.top() + 8, anchor, 4, 4, th + 2, main.top() + main.height() - th - 2);
  const TPaintText* first = Find(Names[1]);
  ASSERT_TRUE(first);
  // The row's top is the position less one, and the caption sits 2 pixels below that.
  EXPECT_EQ(first->At.y(), top - 1 + 2);
}

// The block's top is the anchor less the rows above it, but not higher than the head's end. When
// the block then passes the limit, it moves up row by row.
TEST(AnchoredLegendTop, FitsFollowsTheHeadOrShiftsUp) {
  const int rowH = 14;
  const struct {
    const char* Name;
    int HeadEnd, Anchor, Above, Below, Limit, Top;
  } rows[] = {
      {"fits: at the anchor less the rows above", 50, 200, 3, 3, 400, 200 - 42},
      {"near the top: right after the head lists", 50, 80, 3, 3, 400, 50},
      {"near the bottom: shifted up until it fits", 50, 380, 2, 4, 400, 380 - 28 - 3 * rowH},
      {"stops shifting when the head lists come near", 50, 120, 2, 30, 400, 120 - 28 - 3 * rowH},
      {"no check succeeds within 11: unshifted", 0, 600, 2, 30, 400, 600 - 28},
  };
  // Third case: 380 - 28 = 352, and six rows of 14 would end at 436. Two steps leave 408, three
  // leave 394, which fits in 400. Fourth case: 32 rows cannot fit, and the shifting ends at 92 -
  // 42 = 50, level with the head. Last case: 572 + 448 = 1020 would take 45 steps, so the top
  // stays at 572.
  for (const auto& r : rows)
    EXPECT_EQ(AnchoredLegendTop(r.HeadEnd, r.Anchor, r.Above, r.Below, rowH, r.Limit), r.Top) << r.Name;
}

TEST_F(LegendOrderTest, NoLegendWithTheCursorOutsideTheDisplayedRange) {
  Chart.CursorIdx = 5;
  Paint();
  EXPECT_FALSE(Find(QStringLiteral("終値")));
  EXPECT_FALSE(Find(Names[1]));
}

TEST_F(LegendOrderTest, LongLegendStopsAtThePaneBottom) {
  // Many rows: every caption drawn lies inside the price pane.
  Chart.GetParam().Ave1D1 = Chart.GetParam().Ave2D1 = Chart.GetParam().Ave3D1 = true;
  Chart.LeftAxis()->EndPosition = 25;
  Chart.UpdateLayout();
  Paint();
  const int bottom = Chart.GetPaneBottom(0);
  int rows = 0;
  for (const TPaintText& t : Texts)
    if (t.At.x() == X0() + 3) {
      ++rows;
      EXPECT_LE(t.At.y() - 2 + Painting->GetTextH(), bottom) << t.Text.toStdString();
    }
  // Both bounds are needed: an empty legend would pass the loop without a check, and an uncut one
  // would not show that the rows stop.
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 14);
}

TEST_F(PriceLegendTest, HeadListsComeFirstInTheirOrder) {
  Chart.SetDspLegend(1);
  Line(Chart.SeriesAv1);
  Bar().X().Av1 = Currency(131);
  Chart.Dvr1Zones = {{.Item = chiRSI1, .First = 20, .Second = 29, .Code = 'K', .Strength = Currency(40)}};
  // The zone ending at bar 28 does not reach the cursor bar and adds no second MACD row.
  Chart.Dvr2Zones = {{.Item = chiMACD, .First = 22, .Second = 29, .Code = 'U', .Strength = Currency(70)},
                     {.Item = chiMACD, .First = 22, .Second = 28, .Code = 'U', .Strength = Currency(70)}};
  Show({chiShift, chiMado, chiHei, chiDvr3});
  // Room for every head row and the sorted row after them.
  Chart.GetParam().Ave1D1 = false;
  Chart.LeftAxis()->EndPosition = 97;
  Chart.FAxisDeki->StartPosition = 98;
  Chart.UpdateLayout();
  // Season zones of two indicators: the later listed comes first.
  TSimItems sims;
  Chart.GetSimulations(sims);
  sims.Include(smDv3k);
  Chart.SetSimulations(sims);
  // The first zone covers bar 29 and gives 夏. The MACD zone ended at bar 5, so its row shows the
  // mark … instead of a season.
  Chart.KindSeasons = {{.First = 25, .Last = 29, .Season = 1, .Kind = chiRSI1},
                       {.First = 0, .Last = 5, .Season = 2, .Kind = chiMACD}};
  for (int i = 1; i <= 3; ++i) Line(Chart.FLineSrShift[size_t(i)]);
  // A forecast in percent of the close: 129 * 1.02 = 131.58 is expected as 予想終値.
  Chart.ShiftYosoH = Currency(2);
  Chart.ShiftYosoP = Currency(-1);
  for (int i = 0; i < 3; ++i) {
    Bar().X().KbDatas[size_t(i)].Ed = Currency(130 + i);
    Chart.ShiftRecs[size_t(i)] = {.First = i, .Last = i + 4, .Similarity = Currency(90 - i)};
  }
  // The sign picks the caption and the size is written: -2 becomes 窓開下降 with 2, and the 3 below
  // becomes 陽線連続 with 3.
  Bar().X().MadoCnt = -2;
  Bar().X().HeiCnt = 3;
  Paint();
  QString rsi, macd, av1;
  Chart.GetAvName(1, Chart.GetParam().Av1Md, av1);
  Chart.GetItemName(chiRSI1, rsi);
  Chart.GetItemName(chiMACD, macd);
  QStringList caps = Captions();
  const QStringList head{QLatin1Char(' ') + rsi, QLatin1Char(' ') + macd, macd, rsi, QStringLiteral("予想終値")};
  ASSERT_GE(caps.size(), 5);
  EXPECT_EQ(caps.mid(0, 5), head) << "divergences of the cursor bar, the seasons (last listed first), the forecast";
  EXPECT_EQ(ValueOf(rsi), QStringLiteral("夏"));
  EXPECT_EQ(ValueOf(macd), QStringLiteral("…"));
  const QStringList order{QStringLiteral("予想平均"),
                          QStringLiteral("ﾊﾟﾀｰﾝ1"),
                          QStringLiteral("ﾊﾟﾀｰﾝ2"),
                          QStringLiteral("ﾊﾟﾀｰﾝ3"),
                          QStringLiteral("窓開下降"),
                          QStringLiteral("陽線連続"),
                          av1};
  int last = -1;
  for (const QString& c : order) {
    // A caption that is not found gives -1, which is not above the starting value either, so a
    // missing row fails here too.
    const int at = int(caps.indexOf(c));
    EXPECT_GT(at, last) << c.toStdString();
    last = at;
  }
  EXPECT_EQ(ValueOf(QLatin1Char(' ') + rsi), QStringLiteral("40 %"));
  EXPECT_EQ(ValueOf(QStringLiteral("予想終値")), Price(Currency(129) * Currency(1.02)));
  EXPECT_EQ(ValueOf(QStringLiteral("窓開下降")), QStringLiteral("2 空"));
  EXPECT_EQ(ValueOf(QStringLiteral("陽線連続")), QStringLiteral("3 本"));
  EXPECT_EQ(ValueOf(QStringLiteral("一致度")), QStringLiteral("90.00 %"));
}

TEST_F(PriceLegendTest, CloseRowSigmaByTheFirstShownChannel) {
  Bar().X().BoAB = Currency(1.5);
  // The centre is 130 and the next line below it 128, so the close of 129 lies half a width below
  // the centre: -0.5σ. With both channels shown, the row would read +1.5σ if the bands were asked
  // first.
  Bar().X().SenkA = {Currency(134), Currency(133), Currency(132), Currency(130),
                 Currency(128), Currency(127), Currency(126)};
  const struct {
    const char* Name;
    std::initializer_list<TChtItem> Items;
    const char* Caption;
  } rows[] = {
      {"no channel: the close alone", {}, "終値"},
      {"Bollinger B1: its stored position", {chiBoA}, "終値+1.5σ"},
      {"the regression channel decides before the bands", {chiBoA, chiSenkA}, "終値-0.5σ"},
  };
  for (const auto& r : rows) {
    Show(r.Items);
    Texts.clear();
    Paint();
    EXPECT_EQ(ValueOf(QString::fromUtf8(r.Caption)), Price(Currency(129))) << r.Name;
    const TPaintText* c = Find(QString::fromUtf8(r.Caption));
    ASSERT_TRUE(c) << r.Name;
    EXPECT_EQ(c->Color, clWhite) << r.Name << ": a title row";
  }
}

TEST_F(PriceLegendTest, AveragesAndCloseAdditionsFamily) {
  TChartParam& p = Chart.GetParam();
  Show({chiNR, chiGann, chiTrend});
  p.NRng1 = 7;
  p.TreDpR = true;
  p.Ave1D1 = true;
  Line(Chart.SeriesAv1);
  Line(Chart.FLineSrAv2HL[1]);
  Line(Chart.FLineSrAv2HL[2]);
  Bar().X().NRD = Currency(45.5);
  Bar().X().NrRank = 3;
  // Negative for a new low; the row shows the count without its sign.
  Bar().X().TrendNewCnt = -1234;
  Bar().X().Av1 = Currency(131);
  // The bar before supplies the change: (131 - 130) / 130 = 0.77 %. The deviation sets the close
  // against the average, (129 - 131) / 131 = -1.53 %.
  Chart.Datas[28].X().Av1 = Currency(130);
  Bar().X().Av1Cnt = 5;
  Bar().X().Av2H = Currency(135);
  Bar().X().Av2L = Currency(125);
  Paint();
  QString up, dev, name, hi;
  Painting->GetAmountText(false, up, Currency(131), Currency(130));
  Painting->GetAmountText(false, dev, Currency(129), Currency(131));
  Chart.GetAvName(1, p.Av1Md, name);
  Chart.GetAvName(2, 6, hi);
  const struct {
    const char* Caption;
    QString Value;
  } rows[] = {
      {"ＮＲ( 7 ", QStringLiteral("45.50%")},
      {"　〃　値幅狭順", QStringLiteral("3")},
      {"トレンド新安値", QStringLiteral("1,234 本")},
      {"前比 +0.77 %", up},
      {"乖離 -1.53 %", dev},
      {"上下ｶｳﾝﾀ", FormatTrend(5, 1)},
      {"値幅 Hi-Lo", Price(Currency(10))},
  };
  for (const auto& r : rows) EXPECT_EQ(ValueOf(QString::fromUtf8(r.Caption)), r.Value) << r.Caption;
  EXPECT_EQ(ValueOf(name), Price(Currency(131)));
  EXPECT_EQ(ValueOf(hi + QStringLiteral("Hi")), Price(Currency(135)));
  EXPECT_EQ(ValueOf(hi + QStringLiteral("Lo")), Price(Currency(125)));
  EXPECT_TRUE(Find(QStringLiteral("Ｇ位置")));
  EXPECT_EQ(Find(QStringLiteral("1,234 本"))->Color, LinePens[27].Color) << "a new low in its pen";
}

TEST_F(PriceLegendTest, BandAndIndicatorEntriesFamily) {
  TSimThRec& t = Chart.GetSimThs();
  TChartParam& p = Chart.GetParam();
  Show({chiAtrB, chiVvs, chiBoA, chiRsi1U});
  t.SimAtrKu = Currency(2.5);
  t.SimAtrKk = Currency(-1.5);  // buy thresholds lie below 0
  t.SimAvAu = 0;
  p.Atr1 = 14;
  p.BoriA1 = 20;
  p.BoriAR = false;
  p.Ave1 = 25;
  // Three series go with four rows: the span row adds the widths 2.5 and 1.5 to ±4.0 and shows 140
  // - 120 = 20.
  for (int i : {1, 3, 5}) Line(Chart.FLineSrAtrB[size_t(i)]);
  for (int i : {1, 2}) Line(Chart.FPointSrVvs[size_t(i)]);
  Line(Chart.FLineSrBoA[4]);
  Line(Chart.FLineSrRsi1U[2]);
  Line(Chart.FLineSrAvDcU[2]);
  Bar().X().AtrBUp = Currency(140);
  Bar().X().AtrBase = Currency(130);
  Bar().X().AtrBLo = Currency(120);
  Bar().X().VvsUpper = Currency(135);
  Bar().X().VvsLower = Currency(122);
  Bar().X().VvsFallCnt = 0;
  Bar().X().VvsRiseCnt = 4;
  Bar().X().BoAMid = Currency(128);
  Bar().X().RSI1 = Currency(55.5);
  Bar().X().AvDcU = Currency(3.25);
  Paint();
  const struct {
    const char* Caption;
    QString Value;
  } rows[] = {
      {"ＡＴＲ: +2.5 ", Price(Currency(140))}, {"ＡＴＲ　( 14 ", Price(Currency(130))},
      {" 〃 ±4.0   **", Price(Currency(20))},  {"ＡＴＲ: -1.5 ", Price(Currency(120))},
      {"Vボラ▽ 0 ", Price(Currency(135))},     {"Vボラ△ 4 ", Price(Currency(122))},
      {"ボリンB1( 20 ", Price(Currency(128))}, {"ＲＳＩ", QStringLiteral("55.50 %")},
      {"DC(終：25", QStringLiteral("3.25 %")},
  };
  for (const auto& r : rows) EXPECT_EQ(ValueOf(QString::fromUtf8(r.Caption)), r.Value) << r.Caption;
  EXPECT_FALSE(Find(QStringLiteral(" 〃 　"))) << "no σ row while BoriAR is off";
  EXPECT_FALSE(Find(QStringLiteral("GC(終：25"))) << "the GC row has no series";
}

TEST_F(PriceLegendTest, ScalpingStateMap) {
  Show({chiScal});
  Bar().X().ScalPr = Currency(125);
  const struct {
    int State;
    const char* Caption;
    bool Profit;
  } rows[] = {{1, "Scalp 買い", true},   {2, "Scalp 買い", true},   {5, "Scalp 売り", true},  {6, "Scalp 売り", true},
              {11, "Scalp 売転", false}, {12, "Scalp 買転", false}, {3, "Scalp -休-", false}, {0, "Scalp -休-", false}};
  // States 1 and 2 share a caption, as do 5 and 6, and these four bring a profit row. 11 and 12
  // have captions of their own without a profit row, and the tested values 3 and 0 read -休-.
  for (const auto& r : rows) {
    Bar().X().ScalSt = r.State;
    Texts.clear();
    Paint();
    EXPECT_EQ(ValueOf(QString::fromUtf8(r.Caption)), Price(Currency(125))) << r.State;
    EXPECT_EQ(Find(QStringLiteral("〃現在損益")) != nullptr, r.Profit) << r.State;
  }
  Bar().X().ScalSt = 5;
  Texts.clear();
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("〃現在損益")), Price(Currency(-4))) << "a short's profit: entry - close";
}

TEST_F(PriceLegendTest, CollectCountsAsTabled) {
  TChartParam& p = Chart.GetParam();
  Line(Chart.SeriesAv1);
  Line(Chart.SeriesAv2);
  Show({chiBoA, chiBoB, chiNR});
  p.Ave1D1 = p.Ave2D1 = true;
  p.BoriAR = p.BoriBR = false;
  TData& b = Painting->CurBar;
  b.Ed = Currency(100);
  b.X().Av1 = b.X().Av2 = b.X().BoAMid = b.X().BoBMid = Currency(110);
  const struct {
    const char* Name;
    int Key;
    int Above, Below;
  } rows[] = {
      {"close: 0, plus 3 with the narrow range", 0, 0, 3},
      {"average 1 with details: 2 + 2", 3, 4, 0},
      // Average 2 reserves one detail row fewer than it draws.
      {"average 2 with details: 2 + 1", 4, 3, 0},
      {"B1 middle counts 2 even without its σ row", 75, 2, 0},
      {"B2 middle counts 3", 81, 3, 0},
  };
  for (const auto& r : rows) {
    // A new legend for each case starts its counts and its list afresh.
    TPriceLegend legend(*Painting);
    // Collecting has to be switched on before RunKey, which then reserves rows and fills SortList.
    legend.Collect = true;
    // With the close at 100 as the reference, the values of 110 count as above and the close
    // itself, being equal, as below.
    legend.RefClose = b.Ed;
    legend.RunKey(r.Key);
    EXPECT_EQ(legend.RowsAbove, r.Above) << r.Name;
    EXPECT_EQ(legend.RowsBelow, r.Below) << r.Name;
    EXPECT_EQ(legend.SortList.size(), 1u) << r.Name;
  }
}

TEST_F(PriceLegendTest, PastPricesAndDrawingLevelsFamily) {
  TChartParam& p = Chart.GetParam();
  Show({chiOld, chiFibo, chiGann});
  p.OldKn = 3;
  p.Old2 = true;
  auto* old = Chart.AddSeries<TFastLineSeries>();
  old->AddXY(0, 100);
  // Series 2 goes with the value in Old[1], one index lower.
  Chart.FLineSrOld[2] = old;
  Bar().X().Old[1] = Currency(120);
  Chart.Datas[28].X().Old[1] = Currency(118);
  // Level 1 has a caption, level 2 none; Gann level 3 has one.
  p.FiboS.fill(QString());
  p.FiboS[size_t(FiboLevel(1))] = QStringLiteral("23.6%");
  // Both levels get a price, so the missing row of level 2 comes from its empty caption.
  Painting->FiboLevels[size_t(FiboLevel(1))] = Currency(110);
  Painting->FiboLevels[size_t(FiboLevel(2))] = Currency(112);
  p.GannS.fill(QString());
  p.GannS[2] = QStringLiteral("1x2");
  Painting->GannValues[2] = Currency(125);
  Paint();
  QString diff, rate;
  Painting->GetAmountText(false, diff, Currency(120), Currency(118));
  Painting->GetRateText(false, rate, Currency(120), Currency(118));
  EXPECT_EQ(ValueOf(QStringLiteral("２週間前")), Price(Currency(120)));
  // The change row carries the difference of 120 and 118 in its caption and the rate in its value
  // column.
  EXPECT_EQ(ValueOf(QStringLiteral(" [%1]").arg(diff)), rate);
  EXPECT_EQ(ValueOf(QStringLiteral("23.6%")), Price(Currency(110)));
  EXPECT_EQ(ValueOf(QStringLiteral("1x2")), Price(Currency(125)));
  EXPECT_FALSE(Find(Price(Currency(112)))) << "a level without caption has no row";

  // On the first bar of the data there is no change row.
  Chart.Datas[28].Ed = Currency();
  // Without this the change row of the first paint would still be found.
  Texts.clear();
  Paint();
  EXPECT_TRUE(Find(QStringLiteral("２週間前")));
  EXPECT_FALSE(Find(QStringLiteral(" [%1]").arg(diff)));
}

TEST_F(PriceLegendTest, PivotRowsCountAgainstTheLeftReference) {
  Show({chiPivo, chiFbPv});
  TData& b = Painting->CurBar;
  b.X().PivoP = Currency(100);
  b.X().PivoR1 = Currency(103);
  b.X().FbPvL4 = Currency(105);
  const struct {
    const char* Name;
    Currency Close;
    std::vector<int> Keys;
    int Above, Below;
  } rows[] = {
      {"a close: against the close", Currency(101), {117, 116}, 1, 1},
      {"no close: the classic pivot becomes the reference", Currency(), {117, 116}, 1, 1},
      {"no close: the first entry's centre (FPivot) holds for the later ones", Currency(), {23, 117, 116}, 0, 3},
  };
  // Case 1 splits at 101: 103 above, 100 below. In case 2 key 117 comes first and leaves its 100
  // as the reference, so 103 counts above and 100 itself below. In case 3 key 23 leaves 105, and
  // 105, 100 and 103 count below.
  for (const auto& r : rows) {
    b.Ed = r.Close;
    TPriceLegend legend(*Painting);
    legend.Collect = true;
    legend.RefClose = b.Ed;
    // The order of the keys matters, because a key that finds no reference sets it for those after
    // it.
    for (int k : r.Keys) legend.RunKey(k);
    EXPECT_EQ(legend.RowsAbove, r.Above) << r.Name;
    EXPECT_EQ(legend.RowsBelow, r.Below) << r.Name;
  }
  // The rows themselves: caption and the line's price.
  for (int i : {1, 2}) Line(Chart.FLineSrPivo[size_t(i)]);
  Line(Chart.FLineSrFbPv[5]);
  Bar().X().PivoP = Currency(100);
  Bar().X().PivoR1 = Currency(103);
  Bar().X().FbPvL4 = Currency(105);
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("Pivot")), Price(Currency(100)));
  EXPECT_EQ(ValueOf(QStringLiteral("Ｒ１")), Price(Currency(103)));
  EXPECT_EQ(ValueOf(QStringLiteral("FPivot")), Price(Currency(105)));
  EXPECT_LT(Find(QStringLiteral("FPivot"))->At.y(), Find(QStringLiteral("Pivot"))->At.y()) << "key 23 comes first";
}

TEST_F(PriceLegendTest, ExitRuleRowsByCase) {
  TChartParam& p = Chart.GetParam();
  Show({chiKt1});
  p.KtFlg = true;  // high and low instead of the close
  p.KtRitu = false;
  Chart.GetSimThs().SimKt1Ru = Currency(5);  // a long's stop width
  Chart.GetSimThs().SimKt1Rk = Currency(7);  // a short's
  // Bar 29: high 132, low 126, close 129.
  const struct {
    const char* Name;
    Currency Long, Short, Exit, Width, Remaining;
  } rows[] = {
      {"long: exit - high", Currency(120), Currency(140), Currency(120), Currency(5), Currency(-12)},
      {"short: low - exit", Currency(), Currency(140), Currency(140), Currency(7), Currency(-14)},
  };
  // The long case has both levels set, and the long one decides: 120 - 132 = -12, shown with a
  // width of 5. The short case takes 126 - 140 = -14 and a width of 7.
  for (const auto& r : rows) {
    Bar().S().SimEntryPrice = Currency(125);
    Bar().S().SimKtLevels[klLongStop] = r.Long;
    Bar().S().SimKtLevels[klShortStop] = r.Short;
    Texts.clear();
    Paint();
    QString rest;
    Painting->PriceToStr(2, true, rest, r.Remaining);
    EXPECT_EQ(ValueOf(QStringLiteral("損切仕掛")), Price(Currency(125))) << r.Name;
    EXPECT_EQ(ValueOf(QStringLiteral("　〃 損切")), Price(r.Exit)) << r.Name;
    EXPECT_EQ(ValueOf(BracketName(Price(r.Width))), QStringLiteral("決済迄 ") + rest) << r.Name;
  }
  // No entry and no exit: dashes throughout, in pen 405.
  Bar().S().SimEntryPrice = Currency();
  // Empties both levels, as the short one is still set from the last case.
  Bar().S().SimKtLevels = {};
  Texts.clear();
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("損切仕掛")), QStringLiteral("-----"));
  EXPECT_EQ(ValueOf(QStringLiteral("　〃 損切")), QStringLiteral("-----"));
  EXPECT_TRUE(Find(QStringLiteral("決済迄 -----")));
  EXPECT_FALSE(Find(QStringLiteral("利確仕掛"))) << "rule 2 is off";
}

TEST_F(PriceLegendTest, AveragePricesAndBollingerGroups) {
  TChartParam& p = Chart.GetParam();
  Show({chiSmAv, chiBo4});
  p.Bo4SiB = Currency(2.5);
  p.Bo4KiB = 26;
  // One series is enough for the three rows of this group; group A, without one, leaves no middle
  // row.
  Line(Chart.FLineSrBo4[5]);
  Bar().X().Bo4BUp = Currency(140);
  Bar().X().Bo4BMid = Currency(130);
  Bar().X().Bo4BLo = Currency(120);
  TMySimLedger& buy = Bar().S().MySim[MySimBuySide];
  buy.AvPrice = Currency(121);
  buy.Position = 300;
  buy.Total = Currency(2400);
  TMySimLedger& sell = Bar().S().MySim[MySimSellSide];
  sell.AvPrice = Currency(135);
  // With this bit set, the sell side's second row is expected as 決済利益 instead of a quantity, with
  // Total as its value.
  sell.Kinds = 1 << 6;  // the short side settled on this bar
  sell.Total = Currency(600);
  Paint();
  const struct {
    const char* Caption;
    QString Value;
  } rows[] = {
      {"買単価", Price(Currency(121))},  {"数量 x 300", Price(Currency(2400))},
      {"売単価", Price(Currency(135))},  {"決済利益", Price(Currency(600))},
      {"　+2.5σ", Price(Currency(140))}, {"ボリンB ( 26 ", Price(Currency(130))},
      {"　-2.5σ", Price(Currency(120))},
  };
  for (const auto& r : rows) EXPECT_EQ(ValueOf(QString::fromUtf8(r.Caption)), r.Value) << r.Caption;
  EXPECT_FALSE(Find(QStringLiteral("ボリンA ( 0 "))) << "group A has no series";
  // Half a row before the group.
  const int th = Painting->GetTextH();
  // Ordinary rows stand TextH + 2 apart. With a text height of 12 the gap here is at least 20
  // instead of 14, the extra 6 being half a row.
  EXPECT_GE(Find(QStringLiteral("　+2.5σ"))->At.y() - Find(QStringLiteral("決済利益"))->At.y(), th + 3 + th / 2 - 1);
}

TEST_F(PriceLegendTest, ComparisonRowsStopAtThePaneBottom) {
  TChartParam& p = Chart.GetParam();
  Show({chiExCd, chiExCd2, chiExCd3, chiExCd4, chiExCd5});
  p.ExCdD = 1;
  for (int k = 1; k <= 5; ++k) {
    Chart.SetExCd(k, QStringLiteral("%1").arg(1000 + k));
    Chart.ExCdName[size_t(k)] = QStringLiteral("比較%1").arg(k);
    Line(Chart.FLineSrExCd[size_t(k)]);
    // ExDatas counts from 0, while the codes, names and series count from 1.
    Bar().ExDatas[size_t(k - 1)].ExPer = Currency(100 + k);
  }
  Paint();
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(ValueOf(QStringLiteral("比較%1").arg(k)), QStringLiteral("%1.00 %").arg(100 + k)) << k;
  // A short price pane: only the rows above its bottom.
  Chart.LeftAxis()->EndPosition = 12;
  // Leaves too little height for five rows; the data is unchanged, so a missing row is due to the
  // pane.
  Chart.UpdateLayout();
  Texts.clear();
  Paint();
  const int bottom = Chart.GetPaneBottom(0);
  int shown = 0;
  for (int k = 1; k <= 5; ++k)
    if (const TPaintText* t = Find(QStringLiteral("比較%1").arg(k))) {
      ++shown;
      EXPECT_LE(t->At.y() - 2 + Painting->GetTextH(), bottom) << k;
    }
  EXPECT_LT(shown, 5);
}
