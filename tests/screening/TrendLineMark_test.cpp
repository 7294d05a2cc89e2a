// The trend-line mark of a stock over small drawing files.

#include "screening/TrendLineMark.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/TestSupport.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"

namespace {

// Checks how drawn lines, a close and three counters become one mark number. WriteLin saves small
// tables of lines as drawing files, ReadTrendLineLevels reduces a file to the levels a mode needs,
// and TrendLineMarkOf picks the mark from them. The last test takes the path through
// TrendLineMark, which finds the file by stock code in the data folder.
struct TLine {
  int Style, Side;
  double EdVal;
};

// A drawing file with Lines at Path.
void WriteLin(const QString& path, std::initializer_list<TLine> lines) {
  TClientDataSet cds;
  cds.FieldDefs() = LinFieldDefs();
  cds.CreateDataSet();
  for (const TLine& l : lines) {
    cds.Append();
    cds.FieldByName(QStringLiteral("Chart"))->SetAsInteger(1);
    cds.FieldByName(QStringLiteral("Style"))->SetAsInteger(l.Style);
    cds.FieldByName(QStringLiteral("Style_"))->SetAsInteger(l.Side);
    cds.FieldByName(QStringLiteral("EdVal"))->SetAsCurrency(Currency(l.EdVal));
    cds.Post();
  }
  cds.SaveToFile(path);
}

class TrendLineMarkTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }
  QTemporaryDir Dir;
};

TEST_F(TrendLineMarkTest, MarksByModeCloseLinesAndCounters) {
  // Break below at 100 and 90 (the higher counts), break above at 120 and
  // 130 (the lower counts); a zero level is no level.
  WriteLin(Path("watch.lin"), {{2, 0, 100}, {2, 0, 90}, {3, 0, 130}, {3, 0, 120}, {2, 0, 0}, {1, 1, 50}});
  WriteLin(Path("above.lin"), {{3, 0, 120}});
  // Below 100 and above 90 overlap, so a close of 95 breaks both.
  WriteLin(Path("crossed.lin"), {{2, 0, 100}, {3, 0, 90}});
  WriteLin(Path("trend.lin"), {{1, 1, 0}, {1, 2, 0}});
  WriteLin(Path("side1.lin"), {{1, 1, 0}, {2, 0, 100}});
  WriteLin(Path("side2.lin"), {{1, 2, 0}});
  // For watch.lin the levels are 100 and 120, so 100 gives 6, 120 gives 7 and 110 breaks neither;
  // mode 1 then answers 33, preferring the lines below although there are lines above. In modes 0,
  // 10 and 11 the signs of the counters decide: positive only 37, negative only 39, mixed 40, even
  // over a break. With all counters zero, mode 10 looks at the sides.
  const struct {
    const char* Name;
    const char* File;
    int Mode;
    double Close;
    std::array<int, 3> TrFg;
    // -1 is no mark: it says that reading the file must fail.
    int Mark;
  } cases[] = {
      {"at the break-below level", "watch.lin", 2, 100, {}, 6},
      {"at the break-above level", "watch.lin", 2, 120, {}, 7},
      {"between the levels, mode 2", "watch.lin", 2, 110, {}, 0},
      {"broken both ways", "crossed.lin", 2, 95, {}, 8},
      {"between the levels, mode 1 watches below", "watch.lin", 1, 110, {}, 33},
      {"only above lines, mode 1", "above.lin", 1, 110, {}, 34},
      {"only above lines, mode 2", "above.lin", 2, 110, {}, 0},
      {"counters override a break in mode 0", "watch.lin", 0, 100, {1, -2, 0}, 40},
      {"negative counters", "watch.lin", 0, 110, {0, -1, -3}, 39},
      {"positive counters, mode 10", "trend.lin", 10, 110, {2, 0, 0}, 37},
      {"positive counters, mode 11", "trend.lin", 11, 110, {0, 0, 5}, 37},
      {"counters not read in modes 1 and 2", "watch.lin", 1, 100, {1, -2, 0}, 6},
      {"both sides", "trend.lin", 10, 110, {}, 32},
      {"side 1 only", "side1.lin", 10, 110, {}, 38},
      {"side 2 only", "side2.lin", 10, 110, {}, 36},
      {"sides give nothing in mode 11", "trend.lin", 11, 110, {}, 0},
      {"side lines are not read in mode 0", "trend.lin", 0, 110, {}, 0},
      {"a break stays in mode 0 without counters", "side1.lin", 0, 100, {}, 6},
      {"missing file", "none.lin", 2, 100, {}, -1},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so no level carries over from the file before.
    TTrendLineLevels levels;
    const bool read = ReadTrendLineLevels(Path(c.File), c.Mode, levels);
    EXPECT_EQ(read, c.Mark >= 0) << c.Name;
    if (read) EXPECT_EQ(TrendLineMarkOf(c.Mode, Currency(c.Close), levels, c.TrFg), c.Mark) << c.Name;
  }
}

TEST_F(TrendLineMarkTest, TheStocksFileInTheDataFolder) {
  TScopedProgramFolder folder;
  // With an empty code and the last argument true the call gives the folder to create, which must
  // exist before the file is saved.
  QDir().mkpath(GetKabukaFileName(QString(), chtDay, {}, true));
  WriteLin(GetKabukaFileName(QStringLiteral("7203"), chtDay, QStringLiteral("lin")), {{2, 0, 100}});
  EXPECT_EQ(TrendLineMark(QStringLiteral("7203"), 2, Currency(99), {}), 6);
  // A zero close lies below the level 100 and would read as a break, so it has to be caught as no
  // close.
  EXPECT_EQ(TrendLineMark(QStringLiteral("7203"), 2, Currency(), {}), 0);    // no close
  EXPECT_EQ(TrendLineMark(QString(), 2, Currency(99), {}), 0);               // no code
  EXPECT_EQ(TrendLineMark(QStringLiteral("6758"), 2, Currency(99), {}), 0);  // no file
}

}  // namespace
