// The per-style options as the chart reads and sets them, and their side
// effects.

#include "ChartFixture.h"
#include "chart/ChartServices.h"
#include "platform/chart/ChartAxis.h"

namespace {

// Checks that an option set on a chart lands in the StyleInis entry of its bar kind, and that the
// setter then tells the view, the tools link or the display about it. The fixture connects a
// recording view and a recording link before each test, so the side effects can be read as lists
// of calls. The chart itself records its displays in Shows.
class TOptionView : public TRecordingView {
 public:
  void ShowMessage(const QString& msg) override { Messages << msg; }
  void LayoutDiaryRows() override { Calls << "diary rows"; }
  void SetScaleGlyph(int logar) override { Calls << QStringLiteral("scale %1").arg(logar); }
  void SetCursorGlyph(int mode) override { Calls << QStringLiteral("cursor %1").arg(mode); }
};

class TOptionTools : public TChartToolsLink {
 public:
  void ShowAnalyzeForm(TChartA&, bool show, int kind) override {
    Calls << QStringLiteral("analyze %1 %2").arg(show).arg(kind);
  }
  void IndexPanelDiaryResize() override { Calls << "panel diary"; }
  QStringList Calls;
};

class ChartOptionsTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    SetChartToolsLink(&Tools);
    Chart.SetView(&View);
  }
  void TearDown() override {
    // The link is global and Tools belongs to the fixture, so it is taken out before Tools is
    // destroyed.
    SetChartToolsLink(nullptr);
    ChartTest::TearDown();
  }
  TOptionView View;
  TOptionTools Tools;
  TRecordingChart Chart;
};

TEST_F(ChartOptionsTest, DiarySettersCheckTheirRanges) {
  // The start values differ from the fallbacks: 20 turning into 10 and 1 into 3 is a real
  // fallback, while diary rows staying at 2 is a refusal.
  StyleInis[chtDay].TxtCount = 2;
  StyleInis[chtDay].TxtGyoCnt = 20;
  StyleInis[chtDay].TxtPos = 1;
  // Pointers to the setter and to the field it writes let one loop test all three options.
  const struct {
    const char* Name;
    void (TChartA::*Set)(int);
    int Value;
    int TStyleIni::*Field;
    int Want;
    const char* Message;
  } rows[] = {
      {"diary rows out of range change nothing", &TChartA::SetTxtCount, 6, &TStyleIni::TxtCount, 2, "[0]～[5] です"},
      {"diary rows", &TChartA::SetTxtCount, 5, &TStyleIni::TxtCount, 5, nullptr},
      {"page lines fall back to 10", &TChartA::SetTxtGyoCnt, 31, &TStyleIni::TxtGyoCnt, 10, "[0]～[30] です"},
      {"page lines", &TChartA::SetTxtGyoCnt, 30, &TStyleIni::TxtGyoCnt, 30, nullptr},
      {"page position falls back to 3", &TChartA::SetTxtPos, -1, &TStyleIni::TxtPos, 3, "[0]～[7] です"},
      {"page position", &TChartA::SetTxtPos, 7, &TStyleIni::TxtPos, 7, nullptr},
  };
  for (const auto& r : rows) {
    // Only the messages are cleared per row. The recorded calls add up for the two checks after
    // the loop.
    View.Messages.clear();
    (Chart.*r.Set)(r.Value);
    EXPECT_EQ(StyleInis[chtDay].*r.Field, r.Want) << r.Name;
    EXPECT_EQ(View.Messages, r.Message ? QStringList{QString::fromUtf8(r.Message)} : QStringList{}) << r.Name;
  }
  EXPECT_TRUE(View.Calls.contains("diary rows"));
  EXPECT_EQ(Tools.Calls.count("panel diary"), 2) << "only the valid page settings lay the panel out";
}

TEST_F(ChartOptionsTest, OptionsBelongToTheBarKind) {
  TChartA daily, weekly;
  weekly.Style = chtWeek;
  daily.SetValueBar(2);
  daily.SetDspEd(true);
  daily.SetFiboDL(true);
  // Chart has the same bar kind as daily, so it reads what was set there without any call of its
  // own. weekly reads the chtWeek entry.
  EXPECT_EQ(Chart.GetValueBar(), 2);
  EXPECT_TRUE(Chart.GetDspEd());
  EXPECT_TRUE(Chart.GetFiboDL());
  EXPECT_NE(weekly.GetValueBar(), 2);
}

TEST_F(ChartOptionsTest, LogScaleAndCursorMode) {
  TChartAxis* price = Chart.LeftAxis();
  // A logarithmic axis cannot show values of 0 or below, so switching with a minimum of -5 resets
  // the range to 0..0.
  price->SetMinMax(-5, 40);
  Chart.SetLogar(1);
  EXPECT_EQ(price->Minimum(), 0);
  EXPECT_EQ(price->Maximum(), 0);
  EXPECT_TRUE(price->Logarithmic);
  EXPECT_EQ(Chart.GetLogar(), 1);
  price->SetMinMax(10, 40);
  Chart.SetLogar(0);
  EXPECT_FALSE(price->Logarithmic);
  EXPECT_EQ(price->Minimum(), 10) << "a positive range stays";
  EXPECT_EQ(View.Calls.filter("scale"), (QStringList{"scale 1", "scale 0"}));

  Chart.SetValueHLine(4);
  // The mode is stored as 3 all the same, but no second glyph call is made.
  Chart.SetValueHLine(3);
  EXPECT_EQ(Chart.GetValueHLine(), 3);
  EXPECT_EQ(View.Calls.filter("cursor"), QStringList{"cursor 4"}) << "mode 3 keeps the picture";
}

TEST_F(ChartOptionsTest, AnalysisPanelModes) {
  Chart.SIndex = 3;
  Chart.EIndex = 9;
  Chart.SetDspAnalyze(2);
  EXPECT_EQ(Chart.Shows.size(), 1u) << "the trend panel reads a fresh display";
  EXPECT_EQ(Tools.Calls.last(), "analyze 1 2");
  Chart.SetDspAnalyze(0);
  EXPECT_EQ(Tools.Calls.last(), "analyze 0 0");
  EXPECT_EQ(Chart.Shows.size(), 2u) << "leaving the trend panel displays again";
  // Mode 1 neither needs a fresh display when it opens nor causes one when it closes, so the count
  // stays at 2.
  Chart.SetDspAnalyze(1);
  Chart.SetDspAnalyze(0);
  EXPECT_EQ(Chart.Shows.size(), 2u);
  // Showing a code applies the bar kind's panel again; a calculation-only
  // chart leaves it alone.
  struct TApplyChart : TRecordingChart {
    using TChartA::ApplyDspAnalyze;
    using TRecordingChart::TRecordingChart;
  };
  // Written straight into the table, as SetDspAnalyze would call the panel itself.
  StyleInis[chtDay].DspAnalyze = 3;
  Tools.Calls.clear();
  TApplyChart hidden(true);
  hidden.ApplyDspAnalyze();
  EXPECT_TRUE(Tools.Calls.isEmpty());
  TApplyChart shown;
  shown.ApplyDspAnalyze();
  EXPECT_EQ(Tools.Calls, QStringList{"analyze 1 3"});
}

TEST_F(ChartOptionsTest, PriceTextsAndMoonSize) {
  Chart.Code = QStringLiteral("1332");
  // The old text shows that PriceToStr replaces the string even when the result is empty.
  QString s = QStringLiteral("junk");
  Chart.PriceToStr(0, false, Currency(), s);
  EXPECT_EQ(s, "");
  // The second argument decides how a zero price reads: "0" when true, an empty text when false.
  Chart.PriceToStr(0, true, Currency(), s);
  EXPECT_EQ(s, "0");
  Chart.PriceToStr(0, false, Currency(1234.5), s);
  EXPECT_EQ(s, "1,234.5") << "a stock's price format";
  EXPECT_EQ(Chart.GetMoonSize(), 0) << "no moon phases shown";
}

}  // namespace
