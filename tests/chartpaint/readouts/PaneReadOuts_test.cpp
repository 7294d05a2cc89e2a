// The lower-pane read-outs on the fixture chart: caption templates, the
// block anchors (-4 with a second line, -2 without), the change rows on the
// first bar and after the last priced bar, and the oscillator families with
// one fixture bar each.

#include "chartpaint/readouts/PaneReadOuts.h"

#include <algorithm>

#include "PaintFixture.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/MoonCalendar.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// Paints the read-outs beside a lower pane for one bar and reads them back from the text log, and
// for frames from the pixels. A test fills bar 29, and bar 28 where a change is shown, stores a
// series in the chart's field through PaneLine, calls Paint() and finds a value as the text to the
// right of its caption on the same row. Texts grows with each Paint(), so it is cleared before a
// repaint; otherwise the lookups would return the older rows. Captions, the Ichimoku count, the
// annualised profit and the session figures are checked by direct calls.
class PaneReadOutsTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
    Chart.FLineSrBase = Chart.AddSeries<TFastLineSeries>();
    // A legend column wide enough for captions and values.
    Chart.MarginRight = 30;
    // The wider margin changes the chart rectangle, from whose right edge the legend column is
    // measured, so the layout is redone.
    Chart.UpdateLayout();
  }
  // A line of the volume pane (the fixture's lower pane) with one point.
  TChartSeries* PaneLine(TChartSeries*& AField, TColor AColor = clTeal) {
    // The new series is written back through AField, the chart's own field, because a block is
    // drawn for the series the chart holds there. The single point keeps the series from being
    // empty.
    auto* s = Chart.AddSeries<TFastLineSeries>();
    s->SeriesColor = AColor;
    s->SetCustomVertAxis(Chart.FAxisDeki);
    s->AddXY(0, 50);
    AField = s;
    return s;
  }
  // Compares the whole text including its blanks and returns the first match in drawing order, so
  // a caption shared by several blocks yields the earliest one.
  const TPaintText* Find(const QString& t) const {
    const auto it = std::find_if(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; });
    return it == Texts.end() ? nullptr : &*it;
  }
  // Tells a missing row from an empty value: "<no row>" means the caption was not drawn, an empty
  // string that nothing, or an empty text, stands to its right. The first logged text on the row
  // wins, not the nearest one.
  QString ValueOf(const QString& ACaption) const {
    const TPaintText* c = Find(ACaption);
    if (!c) return QStringLiteral("<no row>");
    for (const TPaintText& t : Texts)
      if (t.At.y() == c->At.y() && t.At.x() > c->At.x()) return t.Text;
    return {};
  }
  // Makes the same search as ValueOf but hands out the log entry, for its colour. Null covers both
  // a missing caption and a missing value.
  const TPaintText* ValueText(const QString& ACaption) const {
    const TPaintText* c = Find(ACaption);
    if (!c) return nullptr;
    for (const TPaintText& t : Texts)
      if (t.At.y() == c->At.y() && t.At.x() > c->At.x()) return &t;
    return nullptr;
  }
  TData& Bar() { return Chart.Datas[29]; }
  TData& Before() { return Chart.Datas[28]; }

  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

}  // namespace

TEST(FormatCaption, FillsTheNumberOfTheTemplate) {
  const struct {
    const char* Template;
    int Value;
    const char* Text;
  } rows[] = {
      {"ＲＳＩ (%3d ", 9, "ＲＳＩ (  9 "},
      {"ＳＴＣ ( %2d ", 5, "ＳＴＣ (  5 "},
      {"MACD( %d ", 12, "MACD( 12 "},
      {"ＶＬＤＭＩ", 3, "ＶＬＤＭＩ"},
  };
  // The width in the template pads with blanks: %3d turns 9 into two blanks and the digit. A
  // template without a placeholder comes back unchanged.
  for (const auto& r : rows)
    EXPECT_EQ(FormatCaption(QString::fromUtf8(r.Template), r.Value), QString::fromUtf8(r.Text)) << r.Template;
}

TEST_F(PaneReadOutsTest, OptionalSecondLineSetsTheAnchor) {
  TChartParam& p = Chart.GetParam();
  p.Rsi1 = 9;
  p.Rsi2 = 14;
  PaneLine(Chart.FLineSrRSI[1]);
  Bar().X().RSI1 = Currency(62.5);
  Before().X().RSI1 = Currency(60);
  // The second value is set, yet no second series exists, so the rows for it must stay away: the
  // series decides, not the data.
  Bar().X().RsiLine2 = Currency(55);
  const int th = Painting->GetTextH();
  const int top = Chart.FAxisDeki->IStartPos(), bottom = Chart.FAxisDeki->IEndPos();
  // One line: title and change centred as a block of two.
  Paint();
  const TPaintText* title = Find(QStringLiteral("ＲＳＩ (  9 "));
  ASSERT_TRUE(title);
  // LegendRowTop gives the top of the row, and the text stands 2 px below it.
  EXPECT_EQ(title->At.y(), LegendRowTop(-2, top, bottom, th) + 2);
  EXPECT_EQ(ValueOf(QStringLiteral("ＲＳＩ (  9 ")), QStringLiteral("62.50 %"));
  // 62.5 now less 60 on the bar before.
  EXPECT_EQ(ValueOf(QStringLiteral(" 〃 前比")), QStringLiteral("+2.50 %"));
  EXPECT_FALSE(Find(QStringLiteral("２線乖離")));
  // Two lines: four rows centred, the gap last.
  PaneLine(Chart.FLineSrRSI[2]);
  Texts.clear();
  Paint();
  title = Find(QStringLiteral("ＲＳＩ (  9 "));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->At.y(), LegendRowTop(-4, top, bottom, th) + 2);
  EXPECT_EQ(ValueOf(QStringLiteral("ＲＳＩ ( 14 ")), QStringLiteral("55.00 %"));
  // The gap is the first line less the second, 62.5 - 55 = 7.5, and a positive one takes the
  // colour of pen 302.
  EXPECT_EQ(ValueOf(QStringLiteral("２線乖離")), QStringLiteral("+7.50 %"));
  EXPECT_EQ(ValueText(QStringLiteral("２線乖離"))->Color, LinePens[302].Color);
}

TEST_F(PaneReadOutsTest, ChangeRowsOnTheFirstBarAndAfterTheLastPricedBar) {
  PaneLine(Chart.FLineSrPsyc);
  // With the same value on all bars an ordinary change would be 0, so +40 can only come from the
  // empty record before the first bar.
  for (TData& d : Chart.Datas) d.X().Psyc = Currency(40);
  // On the first bar the previous record is empty: the change is the value.
  Chart.SIndex = 0;
  Chart.CursorIdx = 0;
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral(" 〃 前比")), QStringLiteral("+40.00 %"));
  // After the last priced bar: 0 in the zero colour.
  Chart.SIndex = 10;
  Chart.CursorIdx = 29;
  // The cursor on bar 29 now lies two bars beyond the last priced one.
  Chart.LastIdx = 27;
  Texts.clear();
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral(" 〃 前比")), QStringLiteral("0.00 %"));
  EXPECT_EQ(ValueText(QStringLiteral(" 〃 前比"))->Color, LinePens[303].Color);
}

TEST_F(PaneReadOutsTest, MacdAndDirectionalFamily) {
  TChartParam& p = Chart.GetParam();
  p.Macd1 = 12;
  // Mode 0 shows the line as a plain price figure; mode 1 further down adds the percent sign to
  // the same 3.5.
  p.MacdD = 0;
  PaneLine(Chart.FLineSrMACD[1]);
  PaneLine(Chart.FLineSrMACD[2]);
  PaneLine(Chart.FBarSrMACD[1], clRed);
  PaneLine(Chart.FBarSrMACD[2], clBlue);
  Bar().MacdLine = Currency(3.5);
  Bar().X().MacdSg = Currency(4);
  Bar().X().MACD = Currency(-0.5);
  // The change row shows this stored figure and is not worked out from bar 28, which gets no MACD
  // here.
  Bar().X().MacdPctChg = Currency(-1.25);
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("MACD( 12 ")), QStringLiteral("3.50"));
  EXPECT_EQ(ValueOf(QStringLiteral("シグナル")), QStringLiteral("4.00"));
  EXPECT_EQ(ValueOf(QStringLiteral("ﾋｽﾄｸﾞﾗﾑ")), QStringLiteral("-0.50"));
  EXPECT_EQ(ValueOf(QStringLiteral(" 〃 前比")), QStringLiteral("-1.25 %"));
  // The negative histogram frames its row in the negative series' colour.
  const TPaintText* hist = Find(QStringLiteral("ﾋｽﾄｸﾞﾗﾑ"));
  ASSERT_TRUE(hist);
  const int x0 = Chart.ChartRect().left() + Chart.ChartRect().width() + Chart.GetLegendX(true);
  // The text stands 2 px below the row's top and the row is taken as the text height plus 3 px, so
  // this point is halfway down the frame's left side. With a text height of 12 it lies 5 px below
  // the text's top.
  EXPECT_EQ(At(x0, hist->At.y() - 2 + (Painting->GetTextH() + 3) / 2), clBlue);
  // Percent mode.
  p.MacdD = 1;
  Texts.clear();
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("MACD( 12 ")), QStringLiteral("3.50 %"));
}

TEST_F(PaneReadOutsTest, OscillatorFamily) {
  TChartParam& p = Chart.GetParam();
  p.Rci1 = 9;
  p.Rci2 = 13;
  p.Rci3 = 26;
  PaneLine(Chart.FLineSrRCI[1]);
  PaneLine(Chart.FLineSrRCI[2]);
  PaneLine(Chart.FLineSrRCI[3]);
  Bar().X().RCI1 = Currency(80);
  Bar().X().RciLine2 = Currency(50);
  Bar().X().RciLine3 = Currency(-20);
  PaneLine(Chart.FLineSrSto[1]);
  PaneLine(Chart.FLineSrSto[2]);
  Bar().X().StoK = Currency(70);
  Bar().X().Sto1 = Currency(60);
  // Here the gap between the two lines is 50 - 45 = 5, against 70 - 60 = 10 on bar 29, hence a
  // change of +5.00 %. The change of %K alone would be 20.
  Before().X().StoK = Currency(50);
  Before().X().Sto1 = Currency(45);
  Paint();
  const struct {
    const char* Caption;
    const char* Value;
  } rows[] = {
      {"ＲＣＩ (  9 ", "80.00 %"}, {"ＲＣＩ ( 13 ", "50.00 %"}, {"ＲＣＩ ( 26 ", "-20.00 %"},
      {"％Ｋ", "70.00 %"},         {"％Ｄ", "60.00 %"},
  };
  for (const auto& r : rows) EXPECT_EQ(ValueOf(QString::fromUtf8(r.Caption)), QString::fromUtf8(r.Value)) << r.Caption;
  // Fast stochastics: the change is the move of %K - %D (10 now, 5 before).
  const TPaintText* k = Find(QStringLiteral("％Ｋ"));
  ASSERT_TRUE(k);
  bool found = false;
  // The RCI and stochastics blocks share the pane, so the row is sought by its value and its place
  // below the %K caption rather than by a caption.
  for (const TPaintText& t : Texts)
    if (t.Text == QStringLiteral("+5.00 %") && t.At.y() > k->At.y()) found = true;
  EXPECT_TRUE(found);
  // The RCI block with a third line sits one row higher than four rows.
  const int th = Painting->GetTextH();
  EXPECT_EQ(Find(QStringLiteral("ＲＣＩ (  9 "))->At.y(),
            LegendRowTop(-5, Chart.FAxisDeki->IStartPos(), Chart.FAxisDeki->IEndPos(), th) + 2);
}

TEST_F(PaneReadOutsTest, PriceRelativeAndTrendPanes) {
  TChartParam& p = Chart.GetParam();
  // The ATR pane by its display mode.
  PaneLine(Chart.FLineSrAtr);
  const struct {
    const char* Name;
    int AtrD;
    Currency Value;
    const char* Text;
  } atr[] = {
      {"price mode, zero: empty", 0, Currency(), ""},
      {"percent mode, zero: the first section", 1, Currency(), "0.00 %"},
      {"percent mode", 2, Currency(1.25), "1.25 %"},
  };
  // The mode decides what a zero looks like: nothing at all in price mode, "0.00 %" in percent
  // mode.
  for (const auto& r : atr) {
    p.AtrD = r.AtrD;
    Bar().X().AtrDsp = r.Value;
    Texts.clear();
    Paint();
    EXPECT_EQ(ValueOf(QStringLiteral("ＡＴＲ")), QString::fromUtf8(r.Text)) << r.Name;
  }
  // Taking the series out of the chart's field keeps the ATR block out of the paint that follows.
  Chart.FLineSrAtr = nullptr;
  // The parabolic before it has started: the neutral title alone.
  PaneLine(Chart.FLineSrParaB[1]);
  PaneLine(Chart.FLineSrParaB[2]);
  Bar().X().ParaB = 0;
  // The narrow-range pane with a previous close of 0.
  p.NRng1 = 4;
  PaneLine(Chart.FLineSrNRD);
  // A rate against a previous close of 0 would divide by zero; the row must read 0.00 % although
  // the range itself is 6.
  Before().Ed = Currency();
  Bar().X().NrTr = Currency(6);
  Texts.clear();
  Paint();
  ASSERT_TRUE(Find(QStringLiteral("Parabolic")));
  // The title is centred as a block of a single row, and the trade row that would follow it is
  // absent.
  EXPECT_EQ(Find(QStringLiteral("Parabolic"))->At.y(),
            LegendRowTop(-1, Chart.FAxisDeki->IStartPos(), Chart.FAxisDeki->IEndPos(), Painting->GetTextH()) + 2);
  EXPECT_FALSE(Find(QStringLiteral(" 　〃　売買")));
  EXPECT_TRUE(Find(QStringLiteral("  値幅 0.00 %")));
}

TEST_F(PaneReadOutsTest, KeltnerFormatsByDisplayMode) {
  TChartParam& p = Chart.GetParam();
  PaneLine(Chart.FLineSrKltBo[1]);
  PaneLine(Chart.FLineSrKltBo[2]);
  PaneLine(Chart.FBarSrKltBo[1], clRed);
  PaneLine(Chart.FBarSrKltBo[2], clBlue);
  Bar().X().KeltWd = Currency(1234.5);
  Bar().X().KeltBoWd = Currency(1000);
  // The difference row prints this stored figure, 1000 - 1234.5, with its sign.
  Bar().X().KltBo = Currency(-234.5);
  for (const auto& [mode, bo] : {std::pair{0, "-234.50"}, std::pair{1, "-234.50 %"}, std::pair{2, "-234.50 %"}}) {
    p.KltBoD = mode;
    Texts.clear();
    Paint();
    EXPECT_EQ(ValueOf(QStringLiteral("Bo-ATR 差")), QString::fromUtf8(bo)) << mode;
  }
  // Reads the log of the last pass, mode 2, so the width carries the percent sign too.
  EXPECT_EQ(ValueOf(QStringLiteral("ＡＴＲ")), QStringLiteral("1,234.50 %"));
}

TEST_F(PaneReadOutsTest, ForceMarksAndCdFrame) {
  TChartParam& p = Chart.GetParam();
  p.For1 = 2;
  p.For2 = 13;
  p.ForD2 = 1;
  PaneLine(Chart.FLineSrFo[1]);
  PaneLine(Chart.FLineSrFo[2]);
  const struct {
    int ForD3;
    const char* Short;
    const char* Long;
    const char* Cd;
  } rows[] = {
      {0, "*Force(  2 ", " Force( 13 ", " ForceCD  "},
      {1, ">Force(  2 ", " Force( 13 ", " ForceCD  "},
      {2, " Force(  2 ", ">Force( 13 ", " ForceCD  "},
      {3, " Force(  2 ", " Force( 13 ", ">ForceCD  "},
  };
  // ForD3 moves the mark: 0 puts an asterisk and 1 an arrow on the short line, 2 puts the arrow on
  // the long line and 3 on the CD row. Unmarked captions keep a blank in its place, so their
  // length does not change.
  for (const auto& r : rows) {
    p.ForD3 = r.ForD3;
    Texts.clear();
    Paint();
    for (const char* cap : {r.Short, r.Long, r.Cd}) EXPECT_TRUE(Find(QString::fromUtf8(cap))) << r.ForD3 << " " << cap;
  }
  // The CD frame in pen 341 above zero, 343 below.
  const int x0 = Chart.ChartRect().left() + Chart.ChartRect().width() + Chart.GetLegendX(true);
  // ForD3 is still 3 from the loop above, which is why the caption is looked up with its arrow.
  for (const auto& [diff, pen] : {std::pair{Currency(2), 341}, std::pair{Currency(-2), 343}}) {
    Bar().X().ForDiffPct = diff;
    Texts.clear();
    Paint();
    const TPaintText* cd = Find(QStringLiteral(">ForceCD  "));
    ASSERT_TRUE(cd);
    EXPECT_EQ(At(x0, cd->At.y() - 2 + (Painting->GetTextH() + 3) / 2), LinePens[size_t(pen)].Color) << pen;
  }
}

TEST(IchiStateCount, CountsTheFirstThreeConditions) {
  const struct {
    const char* State;
    const char* Text;
  } rows[] = {{"TTT--", "3 役"}, {"FFTKU", "-1 役"}, {"T-F--", "0 役"}, {"TTTT", ""}, {"TTTTTT", ""}};
  // Each T among the first three letters adds one and each F takes one away: "FFTKU" gives 1 - 2 =
  // -1, its last two letters ignored, and "T-F--" gives 0. A state that is not five characters
  // long yields an empty text.
  for (const auto& r : rows)
    EXPECT_EQ(IchiStateCount(QString::fromLatin1(r.State)), QString::fromUtf8(r.Text)) << r.State;
}

TEST_F(PaneReadOutsTest, IchimokuStateTitleAndDeviationRows) {
  TChartParam& p = Chart.GetParam();
  // Tying the item to the fixture's lower pane is enough for the state title to be drawn there.
  Chart.FAxis(chiIchiY) = Chart.FAxisDeki;
  // One T and two F give the count of -1 that shows while neither signal flag is set.
  Bar().X().Sanyaku = {'T', 'F', 'F', '-', '-'};
  const struct {
    const char* Name;
    bool Buy, Sell;
    const char* Text;
  } rows[] = {
      {"neither signal: the count", false, false, "-1 役"},
      {"sell signal", false, true, "三役逆転"},
      {"both: the buy signal wins", true, true, "三役好転"},
  };
  for (const auto& r : rows) {
    Bar().S().SimFlags[smIc5k] = r.Buy;
    Bar().S().SimFlags[smIc5u] = r.Sell;
    Texts.clear();
    Paint();
    EXPECT_EQ(ValueOf(QStringLiteral("転/雲/遅")), QString::fromUtf8(r.Text)) << r.Name;
  }
  // The deviation rows (in the fixture's one lower pane, so the state title
  // goes first).
  Chart.FAxis(chiIchiY) = nullptr;
  p.IchiD = 1;
  PaneLine(Chart.FLineSrIchiB[1]);
  PaneLine(Chart.FLineSrIchiB[2]);
  PaneLine(Chart.FBarSrIchiB[1]);
  Bar().X().IchiTen = Currency(127);
  Bar().X().IchiKij = Currency(125);
  // The rate of the two lines above: 127 lies 2 over 125, which is 1.6 %.
  Bar().X().IchiB = Currency(1.6);
  Texts.clear();
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("転換－基準")), QStringLiteral("1.60 %"));
  // The second argument, 129, is the bar's close.
  EXPECT_EQ(ValueOf(QStringLiteral("転換線乖離")),
            FormatCurr(QStringLiteral("0.00 %"), GetUpDownRate(Currency(127), Currency(129))));
}

TEST_F(PaneReadOutsTest, DistanceUnitAboveRateIsShownAsRateAndStoredBack) {
  TChartParam& p = Chart.GetParam();
  // 5 is not a mode of its own here: the row is painted as a rate, and painting writes 1 back into
  // the chart's parameters, as the check on Ave1D2 after the first Paint() shows.
  p.Ave1D2 = 5;
  PaneLine(Chart.FLineSrAv1Dn);
  Bar().X().Av1 = Currency(125);
  Bar().X().Av1B = Currency(3.2);
  Paint();
  QString name;
  Chart.GetAvName(1, 6, name);
  EXPECT_EQ(ValueOf(name + QStringLiteral("乖離率")), QStringLiteral("3.20 %"));
  EXPECT_EQ(Chart.GetParam().Ave1D2, 1);
  // Amount mode: close - average in the sign colour.
  Chart.GetParam().Ave1D2 = 0;
  Texts.clear();
  Paint();
  const TPaintText* v = ValueText(name + QStringLiteral("乖離額"));
  ASSERT_TRUE(v);
  // The close of 129 is 4 above the average of 125, so the amount takes the colour for a rise.
  EXPECT_EQ(v->Color, LinePens[302].Color);
}

TEST_F(PaneReadOutsTest, MoonAgeOnDailyChartsOnly) {
  Show(chiMoon);
  Bar().X().MoonAge = 15;
  // The name of the phase comes from the same calendar function, so this checks the row's
  // composition and not the name.
  const QString text = QStringLiteral("%1　15").arg(GetMoonNam(15));
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("月齢")), text);
  Chart.Style = chtWeek;
  Texts.clear();
  Paint();
  EXPECT_FALSE(Find(QStringLiteral("月齢")));
}

TEST_F(PaneReadOutsTest, BarShapeSubPanesByTheItemOfEachAxis) {
  TChartParam& p = Chart.GetParam();
  // Two sub-panes under the candles: stacked yin-yang bars and new-value
  // bars; a third axis whose item has no block.
  TChartAxis* kin = Chart.AddCustomAxis();
  TChartAxis* sin = Chart.AddCustomAxis();
  TChartAxis* other = Chart.AddCustomAxis();
  kin->StartPosition = 30;
  kin->EndPosition = 60;
  sin->StartPosition = 62;
  sin->EndPosition = 80;
  other->StartPosition = 80;
  other->EndPosition = 100;
  Chart.FAxis(chiKInYC) = kin;
  Chart.FAxis(chiSinNC) = sin;
  // The third axis belongs to no item, and painting has to pass over it without drawing a block or
  // failing.
  Chart.MainSubAxes = {kin, sin, other};
  // Start and end are given in percent; the layout has to run after they are set so that the axes
  // get their pixel positions.
  Chart.UpdateLayout();
  p.KInYo1 = 5;
  p.KInYo2 = 10;
  p.KInYo3 = 20;
  p.KInYo4 = 40;
  // A period of 0 switches the fifth average off, which leaves four captions beginning with "Ave
  // (".
  p.KInYo5 = 0;
  Bar().S().SimRuns[smKIY1k] = 3;
  Bar().X().KInYoAv1 = Currency(128);
  Bar().X().SinNeCnt = -2;
  Bar().X().SinNeSt = Currency(120);
  Bar().X().SinNeEd = Currency(118);
  Paint();
  ASSERT_TRUE(Find(QStringLiteral("重ね陰陽足")));
  EXPECT_EQ(ValueOf(QStringLiteral("重ね陰陽足")), FormatTrend(3, 0));
  int pairs = 0;
  for (const TPaintText& t : Texts)
    if (t.Text.startsWith(QStringLiteral("Ave ("))) ++pairs;
  EXPECT_EQ(pairs, 4) << "no fifth average without its period";
  QString open, close;
  Painting->PriceToStr(2, false, open, Currency(120));
  Painting->PriceToStr(2, false, close, Currency(118));
  EXPECT_EQ(ValueOf(QStringLiteral("新値足")), FormatTrend(-2, 0));
  // Open and close share one row, so the open text serves as the caption and the close text is its
  // value.
  EXPECT_EQ(ValueOf(QStringLiteral("始:") + open), QStringLiteral("終:") + close);
  EXPECT_EQ(ValueText(QStringLiteral("新値足"))->Color, clBlue) << "a falling count in blue";
}

TEST_F(PaneReadOutsTest, CandlePanesNeedTheirPrices) {
  PaneLine(Chart.FLineSrKjSt);
  Bar().St = Currency(125);
  Paint();
  QString high;
  // The candle rows show distances from the bar's St, not prices: 132 - 125 = 7. The opening row
  // is therefore 0.
  Painting->PriceToStr(0, false, high, Currency(132 - 125));
  EXPECT_EQ(ValueOf(QStringLiteral("   高値：")), high);
  EXPECT_EQ(ValueText(QStringLiteral("   高値："))->Color, clBlue);
  EXPECT_TRUE(Find(QStringLiteral("始：0")));
  // A bar with close 0 draws no rows at all.
  Bar().Ed = Currency();
  Texts.clear();
  Paint();
  EXPECT_FALSE(Find(QStringLiteral("   高値：")));
}

TEST(AnnualisedProfit, BarsPerYearByBarKind) {
  const struct {
    const char* Name;
    TChartStyle Style;
    int Bars;
    double Expected;
  } rows[] = {
      {"daily: 246.2 bars a year", chtDay, 100, 12.31},
      {"weekly: 52.179", chtWeek, 100, 2.60895},
      {"monthly: 12", chtMon, 24, 2.5},
      {"no bars", chtDay, 0, 0},
      {"minute bars have none", chtFun, 100, 0},
  };
  // The profit is scaled by bars per year over bars held: 5 x 246.2 / 100 = 12.31 on daily bars
  // and 5 x 12 / 24 = 2.5 on monthly ones. No bars gives 0 instead of a division by zero, and so
  // does a bar kind without a yearly count.
  for (const auto& r : rows) EXPECT_EQ(AnnualisedProfit(Currency(5), r.Style, r.Bars), Currency(r.Expected)) << r.Name;
}

TEST_F(PaneReadOutsTest, SimulationTextsByPositionCounterAndDisplay) {
  TChartParam& p = Chart.GetParam();
  PaneLine(Chart.FLineSrSim[2]);
  PaneLine(Chart.FLineSrSim[3]);
  Bar().S().SimBuyGain = Currency(12);
  Bar().S().SimSellGain = Currency(-3);
  Bar().S().SimBuyGainPct = Currency(1.5);
  Bar().S().SimSellGainPct = Currency(-0.25);
  // The totals as the signal step leaves them in the chart.
  TSimTotals& t = Chart.SimTotals;
  // The total adds both sides, 40 - 50 = -10, which puts it below zero for the checks after the
  // table.
  t.AmountSum = {Currency(40), Currency(-50)};
  t.MinAdv[ssLong] = Currency(-8);
  t.MaxFav[ssLong] = Currency(20);
  QString buy, sell;
  Painting->PriceToStr(0, true, buy, Currency(12));
  Painting->PriceToStr(0, true, sell, Currency(-3));
  p.SimD1 = 0;
  const struct {
    const char* Name;
    int Counter;
    bool Ysmk, Ysmu;
    QString Buy, Sell;
  } rows[] = {
      {"long for a while: the buy side", 2, false, false, buy, {}},
      {"the sell turn bar: the buy side", -1, false, false, buy, {}},
      {"short for a while: the sell side", -2, false, false, {}, sell},
      {"the buy turn bar: the sell side", 1, false, false, {}, sell},
      {"no position: neither", 0, false, false, {}, {}},
      {"a wait-and-see exit of a long", 0, false, true, buy, {}},
      {"a wait-and-see exit of a short", 0, true, false, {}, sell},
  };
  // The counter's sign is the side held and its size the bars since the turn. On a turn bar, 1 or
  // -1, the row shows the side just closed, so -1 gives the buy profit. With the counter at 0 the
  // exit flags decide: smYsmu shows the buy side and smYsmk the sell side. Each row sets all three
  // fields, so nothing carries over.
  for (const auto& r : rows) {
    Bar().S().SimSide = r.Counter;
    Bar().S().SimFlags[smYsmk] = r.Ysmk;
    Bar().S().SimFlags[smYsmu] = r.Ysmu;
    Texts.clear();
    Paint();
    EXPECT_EQ(ValueOf(QStringLiteral("買利益")), r.Buy) << r.Name;
    EXPECT_EQ(ValueOf(QStringLiteral("売利益")), r.Sell) << r.Name;
  }
  // The total below 0 in price: on the sell line, in the minus colour.
  QString total;
  Painting->PriceToStr(0, true, total, Currency(-10));
  EXPECT_EQ(ValueOf(QStringLiteral("利益計")), total);
  EXPECT_EQ(ValueText(QStringLiteral("利益計"))->Color, LinePens[304].Color);
  EXPECT_TRUE(Find(QStringLiteral("年換算利益"))) << "a daily chart";
  EXPECT_FALSE(Find(QStringLiteral("親足計")));
  QString lo, hi;
  Painting->PriceToStr(0, true, lo, Currency(-8));
  Painting->PriceToStr(0, true, hi, Currency(20));
  // The minimum is the row's caption and the maximum its value, so one lookup checks both.
  EXPECT_EQ(ValueOf(QStringLiteral("Min ") + lo), QStringLiteral(" Max ") + hi) << "the buy side's excursions";
  // Percent display: both sides.
  p.SimD1 = 1;
  Texts.clear();
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("買利益")), QStringLiteral("1.5 %"));
  EXPECT_EQ(ValueOf(QStringLiteral("売利益")), QStringLiteral("-0.25 %"));
  // The percent extremes, not the last excursions.
  t.MinAdvPct[ssLong] = Currency(-1.5);
  t.MaxFavPct[ssLong] = Currency(2.5);
  // The last excursions differ from the extremes, so a read-out taken from the wrong pair would
  // show -0.5 and 0.5.
  t.LastAdvPct[ssLong] = Currency(-0.5);
  t.LastFavPct[ssLong] = Currency(0.5);
  Texts.clear();
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("Min -1.5 %")), QStringLiteral(" Max 2.5 %"));
}

TEST_F(PaneReadOutsTest, SessionFiguresCarryTheirPercentExtremes) {
  TSession s{0, 9};
  s.BuyMinAdv = Currency(-4);
  s.BuyMinAdvPct = Currency(-0.4);
  s.BuyMaxFavPct = Currency(1.2);
  s.SellMinAdvPct = Currency(-0.7);
  s.SellMaxAdvPct = Currency(0.3);
  s.BuyRateSum = Currency(0.9);
  Chart.Sessions = {s};
  // A static call that needs no paint: it gathers the chart's session records into the figures for
  // the read-out.
  const TChartPainting::TSimFigures f = TChartPainting::SimFiguresOf(Chart);
  ASSERT_EQ(f.Sessions.size(), 1u);
  EXPECT_EQ(f.Sessions[0].Buy.Min, Currency(-4));
  EXPECT_EQ(f.Sessions[0].Buy.MinPct, Currency(-0.4));
  EXPECT_EQ(f.Sessions[0].Buy.MaxPct, Currency(1.2));
  EXPECT_EQ(f.Sessions[0].Buy.TotalPct, Currency(0.9));
  EXPECT_EQ(f.Sessions[0].Sell.MinPct, Currency(-0.7));
  // The sell side's maximum is read from SellMaxAdvPct, while the buy side's comes from
  // BuyMaxFavPct.
  EXPECT_EQ(f.Sessions[0].Sell.MaxPct, Currency(0.3));
}

TEST_F(PaneReadOutsTest, ComparisonDeviationsCentredByTheShownCodes) {
  const int th = Painting->GetTextH();
  const int top = Chart.FAxisDeki->IStartPos(), bottom = Chart.FAxisDeki->IEndPos();
  for (int k = 1; k <= 5; ++k) PaneLine(Chart.FLineSrExCdK[size_t(k)]);
  // The series count from 1 and the bar's data from 0, so comparison 4 is element 3 with the value
  // 4.
  for (int k = 0; k < 5; ++k) Bar().ExDatas[size_t(k)].ExDiff = Currency(k + 1);
  Chart.ExCdSpan = Currency(12.5);
  const struct {
    const char* Name;
    std::initializer_list<TChtItem> Items;
    const char* First;
    int Rows;
  } rows[] = {
      {"only comparison 3: one row centred", {chiExCd3K}, "乖離率-3", 1},
      {"comparisons 1 and 4: three rows", {chiExCdK, chiExCd4K}, "乖離率-1", 3},
  };
  // All five series exist throughout, so the number of rows follows the shown items. Each pass
  // first removes all five codes and then adds its own. A single code gives one row, while two
  // codes give their two rows and the largest deviation, three in all.
  for (const auto& r : rows) {
    TChtItems items;
    Chart.GetChtIndexs(items);
    for (TChtItem i : {chiExCdK, chiExCd2K, chiExCd3K, chiExCd4K, chiExCd5K}) items.Exclude(i);
    for (TChtItem i : r.Items) items.Include(i);
    Chart.SetChtIndexs(items);
    Texts.clear();
    Paint();
    const TPaintText* first = Find(QString::fromUtf8(r.First));
    ASSERT_TRUE(first) << r.Name;
    EXPECT_EQ(first->At.y(), LegendRowTop(-r.Rows, top, bottom, th) + 2) << r.Name;
  }
  // These values come from the last pass, where comparisons 1 and 4 are shown.
  EXPECT_EQ(ValueOf(QStringLiteral("最大乖離")), QStringLiteral("12.50 %"));
  EXPECT_EQ(ValueOf(QStringLiteral("乖離率-4")), QStringLiteral("4.00 %"));
}

TEST_F(PaneReadOutsTest, OwnTradeAndOwnSimulationProfitPanes) {
  const auto price = [this](Currency v) {
    QString s;
    Painting->PriceToStr(2, false, s, v);
    return s;
  };
  // Own trades: 200 bought at 100 (+2.5 %), 100 sold short at 120 (the
  // close 1.5 % below the sale: a profit).
  for (int k : {1, 2}) PaneLine(Chart.FLineSrTrade[size_t(k)]);
  Bar().X().PosBuyPct = Currency(2.5);
  Bar().X().PosBuyAv = Currency(100);
  Bar().X().PosBuyQty = Currency(200);
  // A short position gains when the close is below the sale, so its rate is shown with the sign
  // turned: -1.5 becomes 1.5 %.
  Bar().X().PosSellPct = Currency(-1.5);
  Bar().X().PosSellAv = Currency(120);
  Bar().X().PosSellQty = Currency(-100);
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("買利益")), QStringLiteral("2.5 %"));
  EXPECT_EQ(ValueOf(QStringLiteral("売利益")), QStringLiteral("1.5 %"));
  // The amount is price x quantity x rate: 100 x 200 x 2.5 % = 500. For the short side it is 120 x
  // 100 x 1.5 % = 180, positive although the stored quantity is negative.
  EXPECT_TRUE(Find(price(Currency(500)))) << "the buy side's amount";
  EXPECT_TRUE(Find(price(Currency(180)))) << "the sell side's amount";

  // Own simulation: results, quantities and the ledgers' rates.
  Chart.FLineSrTrade = {};
  for (int k : {1, 2}) {
    PaneLine(Chart.FLineSrSmTr[size_t(k)]);
    PaneLine(Chart.FBarSrSmTr[size_t(k)]);
  }
  Bar().X().MySimBuyRes = Currency(3000);
  Bar().X().MySimBuyCnt = 300;
  Bar().S().MySim[MySimBuySide].Rate = Currency(4.25);
  Bar().X().MySimSellRes = Currency(-700);
  Bar().X().MySimSellCnt = 100;
  Bar().S().MySim[MySimSellSide].Rate = Currency(-2);
  Texts.clear();
  Paint();
  EXPECT_EQ(ValueOf(QStringLiteral("買利益")), price(Currency(3000)));
  // The quantity is part of the caption, and the ledger's rate is its value on the same row.
  EXPECT_EQ(ValueOf(QStringLiteral("数量 x 300")), QStringLiteral("4.25 %"));
  // Unlike the own trades, the sell side of the simulation keeps its sign: -700 and -2 are losses
  // and are shown as such.
  EXPECT_EQ(ValueOf(QStringLiteral("売利益")), price(Currency(-700)));
  EXPECT_EQ(ValueOf(QStringLiteral("数量 x 100")), QStringLiteral("-2.00 %"));
}
