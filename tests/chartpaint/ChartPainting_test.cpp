// The paint pipeline: the order of the handlers and phases within one paint,
// the previous handlers, nothing for an empty chart, a failing phase logged
// once with the rest still painted, the window lock after a rebuild, the
// cursor that follows the data, the blink, and the Wilder and four-level
// band overlays at known pixels.

#include <stdexcept>

#include "PaintFixture.h"
#include "indicators/pricelines/Ichimoku.h"

namespace {

// A painting whose phases record that they ran (and may fail).
class TRecordingPainting : public TChartPainting {
 public:
  using TChartPainting::TChartPainting;
  // The overrides from here on replace the real phase bodies with a log entry, so a paint shows
  // its order of calls without drawing their content.
  void PreparePriceAxis() override { Log << "price axis"; }
  void PaintPanes(bool AOverlay) override { Log << (AOverlay ? "panes overlay" : "panes"); }
  bool PaintSeriesOverlays() override {
    Log << "series overlays";
    return true;
  }
  // Runs twice in a paint, and P.Back tells the background pass from the foreground one. With
  // FailBack set, the background pass narrows the clip, changes the font and then throws, so a
  // test can see whether both are put back for the phases that follow.
  void PhaseBarLoop() override {
    Log << (P.Back ? "bar loop bg" : "bar loop fg");
    if (FailBack && P.Back) {
      TChartCanvas& c = Canvas();
      c.ClipRectangle(0, 0, 5, 5);
      c.Font.Name = QStringLiteral("ＭＳ 明朝");
      throw std::runtime_error("broken phase");
    }
  }
  void PhaseReadouts() override { Log << "read-outs"; }
  void PhaseDrawnLines() override {
    Log << "drawn lines";
    // Drawn after the failed pass: neither its clip nor its font is left.
    FontAfterFailure = Canvas().Font.Name;
    // The square covers 100..110 in both directions, far outside the 5 x 5 clip of the failing
    // phase. If that clip were still in force, the pixel at (105, 105) would not turn red.
    Canvas().Brush = TChartBrush{.Color = clRed, .Style = bsSolid};
    Canvas().Pen.Style = psClear;
    Canvas().FillRect(100, 100, 110, 110);
  }
  // The base handles the step first and the throw comes after it, so the failure happens with that
  // step already entered.
  void Step(int AStep) override {
    TChartPainting::Step(AStep);
    if (AStep == FailAtStep) throw std::runtime_error("broken step");
  }
  bool FailBack = false;
  // The step number at which Step throws. The default of -1 lets paints run through unless a test
  // picks a step.
  int FailAtStep = -1;
  // Filled on every run of PhaseDrawnLines, so it holds the font name of the latest paint that got
  // that far.
  QString FontAfterFailure;
  // Written by the overrides and, after HookPrevious, by the chart's previous handlers as well.
  // One shared list is what makes their relative order testable.
  QStringList Log;
};

class PaintPipeline : public PaintTest {
 protected:
  // The previous handlers of the four events record into Log.
  void HookPrevious(QStringList& log) {
    // The lambdas keep a reference to the list, which belongs to the painting in these tests,
    // while the chart outlives that painting. Hook again before painting with a new one, or the
    // handlers would write into a destroyed list.
    Chart.SavedBeforeDrawAxes = [&log](TChart*) { log << "previous axes"; };
    Chart.SavedBeforeDrawSeries = [&log](TChart*) { log << "previous series"; };
    Chart.SavedAfterDraw = [&log](TChart*) { log << "previous after"; };
    Chart.SavedGetAxisLabel = [&log](TChartAxis*, TChartSeries*, int, QString&) {
      // Labels are asked for many times in a row, so a run of them is folded into one entry. The
      // isEmpty test has to come first because back() must not be called on an empty list.
      if (log.isEmpty() || log.back() != "label") log << "label";
    };
  }
};

}  // namespace

TEST_F(PaintPipeline, OnePaintRunsTheHandlersAndPhasesInOrder) {
  TRecordingPainting painting(Chart, &Host);
  HookPrevious(painting.Log);
  Paint();
  // The previous handler of the axes event runs again in the overlay
  // invocation; labels come while the axes are drawn.
  const QStringList want = {"price axis",  "previous axes",   "panes",           "bar loop bg",   "read-outs",
                            "label",       "previous series", "series overlays", "previous axes", "panes overlay",
                            "bar loop fg", "drawn lines",     "previous after"};
  // Joined into one string each, so a mismatch prints both complete sequences instead of a single
  // differing element.
  EXPECT_EQ(painting.Log.join(" > ").toStdString(), want.join(" > ").toStdString());
  // An ASSERT, because the lines below index Afters[0], which must not happen on an empty vector.
  ASSERT_EQ(Host.Afters.size(), 1u);
  EXPECT_TRUE(Host.Afters[0].LayoutBottomBar);
  EXPECT_TRUE(Host.Afters[0].PaintTxtBar);
  // The widgets over the chart follow the paint: the child chart's strip
  // and the indicator mode's short name on its button.
  EXPECT_TRUE(Host.Afters[0].PlaceChildStrip);
  EXPECT_EQ(Host.Afters[0].ModeCaption, GetSimShortNam(Chart.IniMode));
}

TEST_F(PaintPipeline, AnEmptyOrHiddenChartPaintsNothingAndCallsNoPreviousHandler) {
  const struct {
    const char* Name;
    void (*Make)(TChartA&, TShownView&);
  } rows[] = {
      {"no bars", [](TChartA& c, TShownView&) { c.Datas.clear(); }},
      {"empty price series", [](TChartA& c, TShownView&) { c.FArrowKabuka->Clear(); }},
      {"hidden", [](TChartA&, TShownView& v) { v.Visible = false; }},
  };
  for (const auto& r : rows) {
    // Builds the bars and the price series again after the previous row has removed them. It does
    // not touch View.Visible, which is why the row's end sets that back itself.
    SetUp();
    TRecordingPainting painting(Chart, &Host);
    HookPrevious(painting.Log);
    r.Make(Chart, View);
    Paint();
    // Label requests are left out of the check: what must stay silent are the phases and the other
    // three previous handlers.
    painting.Log.removeAll("label");
    EXPECT_TRUE(painting.Log.isEmpty()) << r.Name << ": " << painting.Log.join(", ").toStdString();
    View.Visible = true;
    // SetUp adds its series on each call, so the old ones are removed before the next row.
    Chart.FreeAllSeries();
  }
}

TEST_F(PaintPipeline, AFailingPhaseIsLoggedOnceAndTheRestStillPaints) {
  TRecordingPainting painting(Chart, &Host);
  painting.FailBack = true;
  // Taken before the paint, as the failing phase sets another font name and the comparison below
  // needs the one that was in force.
  const QString font = Chart.Canvas().Font.Name;
  Paint();
  // In a normal paint the read-outs follow the background bar loop, so their absence shows that
  // the exception ended that pass at the failing phase.
  EXPECT_EQ(painting.Log.count("read-outs"), 0) << "the rest of the failed pass is skipped";
  EXPECT_TRUE(painting.Log.contains("series overlays"));
  EXPECT_TRUE(painting.Log.contains("drawn lines")) << "the foreground pass still runs";
  EXPECT_EQ(painting.FontAfterFailure, font);
  EXPECT_EQ(At(105, 105), clRed) << "no clip rectangle left behind";
  EXPECT_EQ(LogCount(QStringLiteral("Routine: TChartA.MyDraw")), 1);
  EXPECT_EQ(LogCount(QStringLiteral("ErrRtn: MyDraw, ErrNo: 1533")), 1) << "the failing phase's step";
  EXPECT_EQ(LogCount(QStringLiteral("broken phase")), 1);

  // FailBack is still set, so the phase throws in this paint too, yet the count stays at 1.
  // DataChanged then clears that memory: three failing paints in all leave two entries.
  Paint();
  EXPECT_EQ(LogCount(QStringLiteral("broken phase")), 1) << "a repaint logs nothing new";
  painting.DataChanged();
  Paint();
  EXPECT_EQ(LogCount(QStringLiteral("broken phase")), 2) << "new data: logged again";
}

TEST_F(PaintPipeline, AFailingPaneStepStillPaintsTheDiaryStripButNoBackgroundPass) {
  TRecordingPainting painting(Chart, &Host);
  // This step comes before the background bar loop, so the failure keeps that loop from starting,
  // while the foreground pass and the AfterPaint call still come.
  painting.FailAtStep = 1002;
  Paint();
  EXPECT_FALSE(painting.Log.contains("bar loop bg"));
  EXPECT_TRUE(painting.Log.contains("bar loop fg"));
  ASSERT_EQ(Host.Afters.size(), 1u);
  EXPECT_TRUE(Host.Afters[0].PaintTxtBar);
  EXPECT_EQ(LogCount(QStringLiteral("broken step")), 1);
}

TEST_F(PaintPipeline, AFailureAfterTheForegroundPassStillRunsTheClosingBlock) {
  TRecordingPainting painting(Chart, &Host);
  HookPrevious(painting.Log);
  painting.FailAtStep = 1910;
  // With the lock set, a paint has a re-layout to ask for. The count of ResizeStarts below thus
  // shows whether the closing block ran although the exception went on out of Paint.
  Chart.WndLocked = true;
  EXPECT_THROW(Paint(), std::runtime_error) << "not caught: it goes on to the general handler";
  EXPECT_EQ(painting.Log.back(), QStringLiteral("previous after"));
  EXPECT_EQ(Host.ResizeStarts, 1) << "the re-layout still comes";
}

TEST_F(PaintPipeline, OutOfRangeIdsAreLoggedOnceAndPaintInADefaultColour) {
  TChartPainting painting(Chart, &Host);
  // Starts red so that the black expected below must come from the calls with bad ids and not from
  // the pen's earlier state.
  Chart.Canvas().Pen.Color = clRed;
  // Three rounds of the same bad ids: each message must still stand in the logs once, not three
  // times.
  for (int i = 0; i < 3; ++i) {
    Chart.SetLinePen(442);
    Chart.SetLColors(16, 1);
    painting.SetChartBand(98);
  }
  EXPECT_EQ(Chart.Canvas().Pen.Color, clBlack);
  EXPECT_TRUE(View.Messages.isEmpty()) << "never a message box while painting";
  for (const char* msg : {"SetLinePen=442", "SetLColors(AColor: 16, ) Error", "SetChartBand=98"})
    EXPECT_EQ(LogCount(QString::fromUtf8(msg)), 1) << msg;
  painting.SetChartBand(-1);
  // For an id out of range the colour returned is that of the canvas's current brush, and the id
  // is logged.
  EXPECT_EQ(painting.GetBandColor(-1, 0), Chart.Canvas().Brush.Color);
  EXPECT_EQ(LogCount(QStringLiteral("GetBandColor=-1")), 1);
}

TEST_F(PaintPipeline, TheRebuildLockGoesAfterTheFirstPaintOrWhenNothingPaints) {
  {
    TChartPainting painting(Chart, &Host);
    Chart.WndLocked = true;
    Paint();
    EXPECT_EQ(Host.ResizeStarts, 1) << "the re-layout waits for its timer";
    EXPECT_TRUE(Chart.WndLocked);
    // Called by hand in place of the timer, as the recording host merely counts the starts. The
    // lock is released here and not by the paint, so the next paint finds it off and asks for no
    // second re-layout.
    painting.FResizeTimer();
    EXPECT_FALSE(Chart.WndLocked);
    Paint();
    EXPECT_EQ(Host.ResizeStarts, 1) << "no second re-layout";
  }
  const struct {
    const char* Name;
    void (*Make)(TChartA&, TShownView&);
  } noPaint[] = {
      {"empty", [](TChartA& c, TShownView&) { c.Datas.clear(); }},
      {"hidden", [](TChartA&, TShownView& v) { v.Visible = false; }},
  };
  for (const auto& r : noPaint) {
    TChartPainting painting(Chart, &Host);
    Chart.WndLocked = true;
    r.Make(Chart, View);
    // With nothing to paint there is no re-layout to wait for, so this call must release the lock
    // itself; otherwise the window would stay locked.
    Paint();
    EXPECT_FALSE(Chart.WndLocked) << r.Name;
    View.Visible = true;
  }
  {
    // Held by pointer so that it can be destroyed before the checks. Its destructor has to release
    // the lock and detach itself from the chart, as no paint will come to do it.
    auto painting = std::make_unique<TChartPainting>(Chart, &Host);
    Chart.WndLocked = true;
    painting.reset();
    EXPECT_FALSE(Chart.WndLocked) << "destroyed before its paint";
    EXPECT_EQ(Chart.Painting(), nullptr);
  }
}

TEST_F(PaintPipeline, TheCursorFollowsTheNewestBarOnlyWhereAsked) {
  // The right margin is 10 % of 600 pixels, so the bars end at about x = 540: 595 lies in the
  // margin and 100 among the bars.
  const QPoint outside(595, 5), inside(100, 100);
  const struct {
    const char* Name;
    int HLine, Bar;
    QPoint Pointer;
    bool Focus, OverIndex, ChildShown, Minute;
    bool Follows;
  } rows[] = {
      {"cursor line mode 4", 4, 0, inside, false, false, false, false, true},
      {"bar mode 1, pointer outside, focused", 0, 1, outside, true, false, false, false, true},
      {"bar mode 3, pointer outside, focused", 0, 3, outside, true, false, false, false, true},
      {"bar mode 1, pointer inside", 0, 1, inside, true, false, false, false, false},
      {"bar mode 1, not focused", 0, 1, outside, false, false, false, false, false},
      {"bar mode 2", 0, 2, outside, true, false, false, false, false},
      {"over the indicator window", 4, 0, inside, false, true, false, false, false},
      {"a linked chart is shown", 4, 0, inside, false, false, true, false, false},
      {"a minute chart is never linked", 4, 0, inside, false, false, true, true, true},
  };
  TShownView childView;
  TChartA child;
  child.SetView(&childView);
  for (const auto& r : rows) {
    TChartPainting painting(Chart, &Host);
    // A reference into the shared settings, which are indexed by chart style, so the row's values
    // reach the painting directly. The copy in keep is written back at the end of the row; without
    // it one row's modes would leak into the next.
    TStyleIni& opt = StyleInis[size_t(r.Minute ? chtFun : chtDay)];
    const TStyleIni keep = opt;
    opt.ValueHLine = r.HLine;
    opt.ValueBar = r.Bar;
    Chart.Style = r.Minute ? chtFun : chtDay;
    Host.PointerKnown = true;
    Host.Pointer = r.Pointer;
    Host.Focus = r.Focus;
    Host.OverIndex = r.OverIndex;
    Chart.ChartChild = r.ChildShown ? &child : nullptr;
    // Bar 15 is neither the newest nor outside the shown bars 10..29, so a move to 29 can only be
    // the following under test and not the correction of a cursor that is out of view.
    Chart.CursorIdx = 15;
    painting.MyDraw(true);
    EXPECT_EQ(Chart.CursorIdx, r.Follows ? 29 : 15) << r.Name;
    opt = keep;
  }
  // The child is a local while Chart belongs to the fixture and lives longer, so the pointer is
  // cleared before the child goes.
  Chart.ChartChild = nullptr;
  child.SetView(nullptr);
}

TEST_F(PaintPipeline, ACursorOutsideTheShownBarsMovesToTheLastBeforeTheSeries) {
  TChartPainting painting(Chart, &Host);
  // Bar 3 lies left of the first shown bar, 10, so the paint moves the cursor to EIndex, 29.
  Chart.CursorIdx = 3;
  Paint();
  EXPECT_EQ(Chart.CursorIdx, Chart.EIndex);
}

TEST_F(PaintPipeline, BlinkRunsTenTicksAndStopsOnReloadOrDestroy) {
  {
    TChartPainting painting(Chart, &Host);
    painting.BlinkItem(chiNone);
    EXPECT_FALSE(Host.BlinkOn);
    painting.BlinkItem(chiAv1);
    EXPECT_TRUE(Host.BlinkOn);
    // The checked pixel (80, 50) lies on the top edge of this rectangle.
    painting.SetBlinkRect(50, 50, 120, 90, chiAv1);
    LinePens[101].Color = clRed;
    LinePens[102].Color = clBlue;
    for (int tick = 1; tick <= 10; ++tick) {
      // Ticks are fired by hand, each followed by a paint. Odd ticks show the colour of pen 101
      // and even ones that of pen 102, so tick 1 is red and tick 10 blue.
      painting.FBlinkTimer();
      Paint();
      EXPECT_EQ(At(80, 50), tick % 2 ? clRed : clBlue) << "tick " << tick;
    }
    // The eleventh tick draws no further colour but stops the timer, and the next paint leaves the
    // edge in neither blink colour.
    painting.FBlinkTimer();
    EXPECT_FALSE(Host.BlinkOn) << "stopped after ten ticks";
    Paint();
    EXPECT_NE(At(80, 50), clRed);
    EXPECT_NE(At(80, 50), clBlue);

    painting.BlinkItem(chiAv1);
    painting.FBlinkTimer();
    painting.DataChanged();
    EXPECT_FALSE(Host.BlinkOn) << "a reload stops it";
    // Started again without a tick, so the end of this scope destroys the painting while the blink
    // is still waiting for its first one.
    painting.BlinkItem(chiAv1);
  }
  EXPECT_FALSE(Host.BlinkOn) << "closing before the first tick stops it";
  {
    TChartPainting painting(Chart, &Host);
    painting.BlinkItem(chiAv1);
    painting.FBlinkTimer();
  }
  EXPECT_FALSE(Host.BlinkOn) << "closing mid-blink stops it";
}

TEST_F(PaintPipeline, WilderBandAndFourLevelFillShowAtTheirPixels) {
  TChartPainting painting(Chart, &Host);
  TChtItems items;
  items.Include(chiWdr);
  items.Include(chiBo4);
  Chart.SetChtIndexs(items);
  ChartBands[59] = {bsSolid, 0x00FF8080};
  ChartBands[60] = {bsSolid, 0x008080FF};
  // Two turns: the band from bar 12 to bar 16 on its rising side (flag off),
  // then to bar 20 on its falling side.
  TWilders& w = Wilders(Chart.IndicatorContext());
  // Each entry gives the bar, the falling flag and the two price bounds of the band. A stretch
  // takes the flag of the entry that closes it: bars 12 to 16 are rising by the second entry, 16
  // to 20 falling by the third.
  w = {{12, false, Currency(140), Currency(120)},
       {16, false, Currency(140), Currency(120)},
       {20, true, Currency(140), Currency(120)}};
  // Level A (innermost) of the four-level band: 60..70 on every bar; the
  // other levels empty.
  for (TData& b : Chart.Datas) {
    b.X().Bo4AUp = Currency(70);
    b.X().Bo4ALo = Currency(60);
  }
  LinePens[428].Color = clBlue;
  // Fully opaque, so the pixel inside the level equals the pen's colour exactly, with nothing of
  // the background mixed in.
  Chart.GetParam().Bo4AlA = 255;
  Paint();
  // GetXPos counts from the first shown bar, 10, so points 2, 6 and 10 are bars 12, 16 and 20. The
  // checks use the middle between two of them, clear of the turns themselves.
  const int x1 = Chart.GetXPos(2), x2 = Chart.GetXPos(6), x3 = Chart.GetXPos(10);
  const int y = Chart.GetYPos(130);
  EXPECT_EQ(At((x1 + x2) / 2, y), TColor(0x00FF8080)) << "rising side";
  EXPECT_EQ(At((x2 + x3) / 2, y), TColor(0x008080FF)) << "falling side";
  EXPECT_EQ(At((x1 + x2) / 2, Chart.GetYPos(115)), Chart.BackColor) << "below the band";
  EXPECT_EQ(At(Chart.GetXPos(5), Chart.GetYPos(65)), clBlue) << "the opaque level A";
  EXPECT_EQ(At(Chart.GetXPos(5), Chart.GetYPos(75)), Chart.BackColor);
}
