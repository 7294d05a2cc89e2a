// A new chart's parts and state, the base series of Loaded, the paint events
// the chart takes over, and what its destructor writes.

#include <QDirIterator>
#include <QImage>

#include "ChartFixture.h"
#include "datastore/settings/Settings.h"

namespace {

// Adds a snapshot of the program folder to the chart fixture, so that a test can compare the disk
// before and after a chart's whole life, destructor included.
class ConstructTest : public ChartTest {
 protected:
  // Every file below the program folder with its size and time.
  QStringList Files() const {
    QStringList files;
    // Hidden files count as well, so a chart that left one behind would be noticed.
    QDirIterator it(Home.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      // The time goes down to milliseconds because a file rewritten with the same size would
      // otherwise look unchanged.
      files << it.filePath() + " " + QString::number(it.fileInfo().size()) + " " +
                   it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
    }
    // The iterator promises no order, and two snapshots are compared as lists.
    files.sort();
    return files;
  }
};

// Neither Loaded nor SetView is called here, so every value comes from the constructor.
TEST_F(ConstructTest, NewChartShowsDailyBarsOfNoCode) {
  TChartA chart;
  EXPECT_EQ(chart.Style, chtDay);
  EXPECT_EQ(chart.OpenStyle, chtDay);
  EXPECT_EQ(chart.IniStyle, chtDay);
  EXPECT_TRUE(chart.Code.isEmpty());
  // The code fields do not start alike: Code is empty, while these three hold a text of four
  // asterisks.
  EXPECT_EQ(chart.OpenCode, "****");
  EXPECT_EQ(chart.IniCode, "****");
  EXPECT_EQ(chart.LinCode, "****");
  EXPECT_EQ(chart.IniMode, 0);
  // Index 0 is a real bar, so -1 has to stand for none.
  EXPECT_EQ(chart.CursorIdx, -1);
  EXPECT_EQ(chart.CursorMark, -1);
  EXPECT_EQ(chart.ExCdIdx, -1);
  EXPECT_EQ(chart.SessionNo, -1);
  EXPECT_EQ(chart.AppliedBkColorNo, -1) << "the first colour synchronisation applies everything";
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(chart.ExCdLo[size_t(k)], Currency(2147483647));
  // The axis lists are compared by pointer: they must hold the chart's own axis objects, not equal
  // copies.
  EXPECT_EQ(chart.PaneAxes, std::vector<TChartAxis*>{chart.LeftAxis()});
  EXPECT_TRUE(chart.MainSubAxes.empty());
  EXPECT_EQ(chart.SideAxes, std::vector<TChartAxis*>{chart.BottomAxis()});
  EXPECT_EQ(chart.Cds.objectName(), "Cds");
  EXPECT_EQ(chart.cdsLin.objectName(), "cdsLin");
  EXPECT_EQ(chart.CdsCnv.objectName(), "CdsCnv");
  EXPECT_EQ(chart.CdsExt.objectName(), "CdsExt");
  EXPECT_EQ(chart.CdsMySim.objectName(), "CdsMySim");
  EXPECT_EQ(chart.SeriesCount(), 0) << "series come with Loaded";
}

TEST_F(ConstructTest, LoadedMakesTheBaseSeriesUnlessDesigned) {
  TChartA designed;
  designed.Loaded(true);
  EXPECT_EQ(designed.SeriesCount(), 0);
  EXPECT_EQ(designed.BackColor, TColor(15790320)) << "the look applies to a designed chart too";
  EXPECT_EQ(designed.Color, TColor(13684944));

  TChartA chart;
  chart.Loaded();
  // These two checks stop the test on failure, because the lines below go through the pointers.
  ASSERT_EQ(chart.SeriesCount(), 3);
  ASSERT_TRUE(chart.FArrowKabuka && chart.FBarSrDeki && chart.FLineSrBase && chart.FAxisDeki);
  EXPECT_EQ(chart.FArrowKabuka->ArrowWidth, 1);
  // The arrow series takes the chart's background colour, so this follows BackColor instead of a
  // fixed number.
  EXPECT_EQ(chart.FArrowKabuka->SeriesColor, chart.BackColor);
  EXPECT_EQ(chart.FBarSrDeki->BarWidthPercent, 80);
  EXPECT_EQ(chart.FBarSrDeki->SeriesColor, TColor(8421504));
  EXPECT_EQ(chart.FAxis(chiDeki), chart.FAxisDeki);
  EXPECT_EQ(chart.FLineSrBase->SeriesColor, clBlack);
  EXPECT_FALSE(chart.BottomAxis()->LabelsVisible);
  EXPECT_FALSE(chart.RightAxis()->Visible);
  EXPECT_EQ(chart.TopAxis()->EndPosition, 8);
  EXPECT_EQ(chart.MarginLeft, 0);
  EXPECT_EQ(chart.MarginBottom, 0);
}

// The chart's handlers call what the base's events held before, then paint.
TEST_F(ConstructTest, PaintEventsChainWhatTheyHeld) {
  TChartA chart;
  chart.Loaded();
  QStringList calls;
  chart.SavedBeforeDrawAxes = [&](TChart*) { calls << "axes"; };
  chart.SavedBeforeDrawSeries = [&](TChart*) { calls << "series"; };
  chart.SavedAfterDraw = [&](TChart*) { calls << "after"; };
  chart.SetSize(300, 200);
  QImage img(300, 200, QImage::Format_RGB32);
  chart.Draw(&img);
  // Comparing the whole list checks the order and also that each saved handler ran exactly once in
  // one Draw.
  EXPECT_EQ(calls, QStringList({"axes", "series", "after"}));
}

TEST_F(ConstructTest, ChartThatNeverShowedACodeWritesNothing) {
  const QStringList before = Files();
  {
    // The inner block ends the chart's life before the second snapshot. The view is declared first
    // so that it outlives the chart that points to it.
    TRecordingView view;
    TChartA chart;
    chart.SetView(&view);
    chart.Loaded();
    chart.SetSize(640, 480);
  }
  EXPECT_EQ(Files(), before);
}

// The destructor closes the own-simulation file, which writes it, except on
// a LAN client, which never writes it.
TEST_F(ConstructTest, DestructorWritesTheOwnSimulationFileExceptOnALanClient) {
  const QString path = Dat() + "own.db0";
  for (int lan : {0, 2}) {
    // Each round writes the file anew, so the row written in the first round cannot leak into the
    // second.
    TClientDataSet ds;
    ds.FieldDefs().Add("Dt", TFieldType::ftDateTime);
    ds.CreateDataSet();
    ds.SaveToFile(path);
    // The bytes of the file without a row are the baseline; the lambda's QFile closes on return,
    // before the chart opens the same path.
    const QByteArray empty = [&] {
      QFile f(path);
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    // The mode is set before the chart exists and still holds when the chart is destroyed at the
    // end of the block.
    LanMode = LanModeFromInt(lan);
    {
      TChartA chart;
      chart.CdsMySim.SetFileName(path);
      chart.CdsMySim.Open();
      chart.CdsMySim.Append();
      chart.CdsMySim.FieldByName("Dt")->SetAsDateTime(45000);
      // Post leaves the row in the data set and nothing here saves or closes it, so a changed file
      // can be the destructor's work.
      chart.CdsMySim.Post();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Mode 0 must change the bytes and mode 2 must leave them identical; one comparison covers
    // both.
    EXPECT_EQ(f.readAll() != empty, lan == 0) << "LAN mode " << lan;
  }
}

}  // namespace
