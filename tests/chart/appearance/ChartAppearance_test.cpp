// The chart's appearance: scheme and grid colours per bar kind, their
// reaching other charts of the same kind, the grid as painted, and the
// diary search.

#include <QImage>

#include "ChartFixture.h"
#include "chart/ChartServices.h"
#include "datastore/chartshared/ColorPresets.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

namespace {

// Checks that colour and grid settings live in StyleInis, one entry per bar kind: a setter on one
// chart changes that entry, and another chart of the kind takes it over at its next SyncColors.
// The grid is also drawn into an image and its pixels counted. The diary search and the companion
// windows are tested through recorders, a view that counts beeps and a tools link that lists the
// calls it gets. Their table rows run in order, and some results carry over from row to row.
class TBeepView : public TRecordingView {
 public:
  void Beep() override { ++Beeps; }
  int Beeps = 0;
};

class ChartAppearanceTest : public ChartTest {};

// The pixels of row Y between X0 and X1 that have colour C.
int CountRow(const QImage& AImage, int Y, int X0, int X1, QRgb C) {
  int n = 0;
  // X1 is exclusive, so 100 to 300 looks at 200 pixels. Each match adds 1, since the comparison
  // counts as 0 or 1.
  for (int x = X0; x < X1; ++x) n += AImage.pixel(x, Y) == C;
  return n;
}

TEST_F(ChartAppearanceTest, GridLinesSolidWhiteOrSmallDots) {
  TChartA chart;
  chart.Loaded();
  chart.SetSize(400, 300);
  auto* line = chart.AddSeries<TFastLineSeries>();
  line->AddXY(0, 10);
  line->AddXY(10, 90);
  chart.LeftAxis()->SetMinMax(0, 100);
  chart.BottomAxis()->Grid.Visible = false;  // only the price pane's rows
  chart.BackColor = clBlack;
  for (int kind : {0, 1, 2}) {
    chart.SetBkLine(kind);
    // Set again after SetBkLine, so that every kind is painted on black whatever that call does to
    // the back colour.
    chart.BackColor = clBlack;
    TColor grid = 0;
    GetGridColor(StyleInis[chtDay], kind, grid);
    EXPECT_EQ(chart.GridColor, grid);
    QImage image(400, 300, QImage::Format_RGB32);
    chart.Draw(&image);
    const QRgb want = ColorToQColor(grid).rgb();
    // The grid row with the most pixels of the grid colour in the middle of
    // the chart area.
    int best = 0, bestY = -1;
    // Rows near the top and bottom edges are left out. The strict comparison keeps the first of
    // several equal rows, and bestY stays -1 if no pixel has the grid colour, which the assertion
    // below catches.
    for (int y = 20; y < 280; ++y) {
      const int n = CountRow(image, y, 100, 300, want);
      if (n > best) best = n, bestY = y;
    }
    ASSERT_GE(bestY, 0) << "kind " << kind;
    if (kind == 0) {
      EXPECT_EQ(best, 200) << "a solid white line";
    } else {
      EXPECT_NEAR(best, 100, 2) << "small dots: every other pixel, kind " << kind;
      // The count alone would also accept 100 pixels in one block, so no two neighbours may both
      // be lit. The loop ends at 298 because x + 1 must stay within the counted columns.
      for (int x = 100; x < 299; ++x)
        EXPECT_FALSE(image.pixel(x, bestY) == want && image.pixel(x + 1, bestY) == want) << "kind " << kind;
    }
  }
}

TEST_F(ChartAppearanceTest, SchemeReachesChartsOfTheSameBarKindOnly) {
  TChartA daily1, daily2, weekly;
  weekly.Style = chtWeek;
  daily1.SyncColors();
  daily2.SyncColors();
  weekly.SyncColors();
  const TColor weeklyBack = weekly.BackColor;
  const int weeklyScheme = StyleInis[chtWeek].BkColorNo;
  // Only daily1 changes at once. daily2 shares the chtDay entry but keeps its old colours until it
  // calls SyncColors itself.
  daily1.SetBkColor(5);
  TColor a = 0, b = 0, c = 0;
  // Fills a with the back colour, b with the text colour and c with the chart's own Color for
  // scheme 5.
  GetBkPreset(StyleInis[chtDay], 5, a, b, c);
  EXPECT_EQ(daily1.BackColor, a);
  EXPECT_EQ(daily1.Color, c);
  EXPECT_NE(daily2.BackColor, a) << "not before its next display";
  daily2.SyncColors();
  weekly.SyncColors();
  EXPECT_EQ(daily2.BackColor, a);
  EXPECT_EQ(daily2.TxtColor, b);
  EXPECT_EQ(weekly.BackColor, weeklyBack);
  EXPECT_EQ(StyleInis[chtWeek].BkColorNo, weeklyScheme);

  daily1.SetBkLine(2);
  daily2.SyncColors();
  EXPECT_EQ(daily2.GridColor, TColor(clGray));
  EXPECT_EQ(daily2.LeftAxis()->Grid.Color, TColor(clGray));

  // The reset writes scheme 3, grid 1 and candle 0 into the shared entry, so it holds for the
  // whole bar kind and not just for daily2.
  daily2.ResetColors();
  EXPECT_EQ(StyleInis[chtDay].BkColorNo, 3);
  EXPECT_EQ(StyleInis[chtDay].BkLineNo, 1);
  EXPECT_EQ(StyleInis[chtDay].CandleNo, 0);
  EXPECT_TRUE(daily2.View3D);
}

TEST_F(ChartAppearanceTest, DiarySearch) {
  TBeepView view;
  TChartA chart;
  chart.SetView(&view);
  chart.Datas.resize(10);
  chart.FCdsHigh = 9;
  chart.SIndex = 0;
  chart.EIndex = 9;
  chart.Datas[2].Txt = QStringLiteral("決算発表");
  chart.Datas[5].Txt = QStringLiteral("増配");
  chart.Datas[8].Txt = QStringLiteral("決算 予定");
  // Bar 5 has a text of its own, so the second row can show that the search starts at the next bar
  // and does not match where it stands.
  chart.CursorIdx = 5;
  const struct {
    const char* Name;
    const char* Text;
    bool Forward;
    bool Want;
    int Cursor;
    int Beeps;
  } rows[] = {
      {"blanks only: nothing, no beep", "　 ", true, false, 5, 0},
      {"found only on the cursor bar itself", "増配", true, false, 5, 1},
      {"forward", " 決算 ", true, true, 8, 1},
      {"backward from there", "決算", false, true, 2, 1},
      {"case counts", "ABC", false, false, 2, 2},
  };
  // Cursor and beep count carry over, so the rows depend on their order. From bar 5 the forward
  // search moves to 8, and the backward one starts there and reaches 2. Beeps are running totals:
  // the two failed searches bring them to 1 and then 2. The blanks around the third text are
  // ignored, as no diary text contains them in that form.
  for (const auto& r : rows) {
    EXPECT_EQ(chart.FindTxt(QString::fromUtf8(r.Text), r.Forward), r.Want) << r.Name;
    EXPECT_EQ(chart.CursorIdx, r.Cursor) << r.Name;
    EXPECT_EQ(view.Beeps, r.Beeps) << r.Name;
  }
}

// The indicator panel, the profit window and the analysis panel as the
// chart drives them.
class TPanelTools : public TChartToolsLink {
 public:
  bool IndexPanelExists() override { return Exists; }
  bool IndexPanelVisible() override { return Visible; }
  void BindIndexPanel(TChartA&) override { Calls << "bind"; }
  void ShowIndexPanelFor(TChartA&) override { Calls << "show for"; }
  void HideIndexPanel() override { Calls << "hide"; }
  bool UsRiekiVisible() override { return Rieki; }
  void UsRiekiReCalc(TChartA&) override { Calls << "recalc"; }
  // Lists the command text itself, which is how "Position" gets into Calls.
  void AnalyzeCmd(TChartA&, const QString& cmd) override { Calls << cmd; }
  void ShowAnalyzeForm(TChartA&, bool show, int) override { Calls << (show ? "panel on" : "panel off"); }
  bool Exists = true, Visible = false, Rieki = false;
  QStringList Calls;
};

TEST_F(ChartAppearanceTest, CompanionWindows) {
  TPanelTools tools;
  SetChartToolsLink(&tools);
  TRecordingView view;
  TChartA chart;
  chart.SetView(&view);
  int canHide = 0;
  chart.OnCanHide = [&](TChartA&) { ++canHide; };
  const struct {
    const char* Name;
    bool Exists, Visible;
    void (TChartA::*Run)();
    QStringList Want;
  } rows[] = {
      {"a shown panel is bound to the chart", true, true, &TChartA::ShowIndexA, {"bind"}},
      {"a hidden panel is shown for it", true, false, &TChartA::ShowIndexA, {"show for"}},
      {"no panel: nothing", false, false, &TChartA::ShowIndexA, {}},
      {"toggle hides a shown panel", true, true, &TChartA::ToggleIndexAF, {"hide"}},
      {"toggle shows a hidden one", true, false, &TChartA::ToggleIndexAF, {"show for"}},
      {"page shown", true, false, &TChartA::PageShown, {"panel on"}},
      {"page hidden", true, false, &TChartA::CloseSubForms, {"panel off"}},
  };
  for (const auto& r : rows) {
    tools.Exists = r.Exists;
    tools.Visible = r.Visible;
    // Calls is emptied for each row, while canHide keeps counting over the whole loop: two of the
    // seven runs raise OnCanHide.
    tools.Calls.clear();
    (chart.*r.Run)();
    EXPECT_EQ(tools.Calls, r.Want) << r.Name;
  }
  EXPECT_EQ(canHide, 2);

  // The analysis panel's place is one for the program: moving it tells the
  // panel, or the profit window when that is shown; the same place nothing.
  tools.Calls.clear();
  chart.MoveAnalyze(QPoint(40, 50));
  chart.MoveAnalyze(QPoint(40, 50));
  tools.Rieki = true;
  // One pixel to the right is a new place. With the profit window shown, the move causes a
  // recalculation and no second "Position".
  chart.MoveAnalyze(QPoint(41, 50));
  EXPECT_EQ(tools.Calls, (QStringList{"Position", "recalc"}));
  QPoint p;
  TChartA::GetAnalyzePos(p);
  EXPECT_EQ(p, QPoint(41, 50));
  // The link is global and tools is a local object, so it must be taken out before the test
  // returns.
  SetChartToolsLink(nullptr);
}

}  // namespace
