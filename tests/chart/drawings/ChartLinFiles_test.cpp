// The drawn-line file of a code and the own-simulation file: reading older
// layouts, which lines belong to a chart, what is written, a busy file that
// keeps the lines, the forced discard, and the own-simulation file's keep,
// save and close rules.

#include <QDir>

#include "ChartFixture.h"
#include "chart/ChartServices.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"

namespace {

// Checks how drawn lines and own-simulation entries travel between file and chart. For the lines,
// WriteLin makes a file, CdsLinToMem loads the chart's share into TrLines, MemToCdsLin writes it
// back and Stored reads the result from disk. MemToCdsLin does nothing unless LinChanged is set,
// so tests that alter TrLines directly set the flag too. The own-simulation tests reuse the same
// fixture but work on the CdsMySim dataset, which OpenWith fills and opens. The view records its
// messages with a prefix, so a warning can be told from a confirmation.
class TLinView : public TRecordingView {
 public:
  void WarnMessage(const QString& msg) override { Messages << "warn:" + msg; }
  void ConfirmMessage(const QString& msg) override { Messages << "confirm:" + msg; }
};

TTrLine Line(int style, int style_, double st, double ed, int stVal = 100, int edVal = 110) {
  TTrLine l;
  l.Style = style;
  l.Style_ = style_;
  l.Visi = true;
  l.StDt = st;
  l.EdDt = ed;
  l.StVal = Currency(stVal);
  l.EdVal = Currency(edVal);
  return l;
}

class LinFileTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // Replaces the pause between tries on a busy file by a counter, so the tests do not sleep and
    // can check how often it would have waited. The lambda holds this fixture and must not be
    // called after it is gone.
    TChartA::SetOpenRetryWait([this](int) { ++Waits; });
    Chart.SetView(&View);
    Chart.Code = "7203";
    Chart.SetStyle(chtDay);
    DspTrUpDn = false;
  }
  void TearDown() override {
    // DspTrUpDn is global, so it is reset here even when a failed assertion ended the test early.
    DspTrUpDn = false;
    ChartTest::TearDown();
  }
  QString LinPath() const { return GetLinFileName("7203"); }
  // Writes a .lin file with the given layout and rows (field name -> value).
  void WriteLin(const TFieldDefs& defs, const std::vector<std::vector<std::pair<const char*, QVariant>>>& rows) {
    // Fields that a row does not name are left unset, so a test states just the ones that matter
    // to it.
    TClientDataSet ds;
    ds.FieldDefs() = defs;
    ds.CreateDataSet();
    for (const auto& row : rows) {
      ds.Append();
      for (const auto& [name, v] : row) ds.FieldByName(name)->SetValue(v);
      ds.Post();
    }
    ds.SaveToFile(LinPath());
  }
  // Chart (bar kind) and Style of every record of the file.
  std::vector<std::pair<int, int>> Stored() const {
    TClientDataSet ds;
    ds.LoadFromFile(LinPath());
    std::vector<std::pair<int, int>> r;
    for (ds.First(); !ds.Eof(); ds.Next())
      r.emplace_back(ds.FieldByName("Chart")->AsInteger(), ds.FieldByName("Style")->AsInteger());
    // Sorted, so the expectations do not depend on the order of the records in the file.
    std::sort(r.begin(), r.end());
    return r;
  }

  int Waits = 0;
  TLinView View;
  TRecordingChart Chart;
};

// ---- reading the records of older and newer files

struct TReadCase {
  const char* Name;
  bool OldLayout;  // without Axis, TrCnt, TrVal, TrDk, Visi, Style_, DspId
  // Style_ is written for the new layout alone; an old record has no such field.
  int Style, Style_;
  double StDt, EdDt;
  // expected
  int WantStyle_;
  double WantStDt, WantEdDt;
};

TFieldDefs OldLinDefs() {
  TFieldDefs d;
  for (const char* n : {"Chart", "Style"}) d.Add(n, TFieldType::ftInteger);
  d.Add("Color", TFieldType::ftInteger);
  d.Add("Width", TFieldType::ftInteger);
  for (const char* n : {"LSide", "RSide", "Stand"}) d.Add(n, TFieldType::ftBoolean);
  d.Add("StDt", TFieldType::ftInteger);  // day serials as whole numbers
  d.Add("EdDt", TFieldType::ftInteger);
  d.Add("StVal", TFieldType::ftCurrency);
  d.Add("EdVal", TFieldType::ftCurrency);
  d.Add("Txt", TFieldType::ftMemo);
  return d;
}

TEST(TrLineRecords, ReadsEveryLayoutAsTheCaseSays) {
  // An old channel (style 5) carries its sub-kind in StDt: 4 becomes Style_ 4 and both dates
  // become 0, although the record holds 45000 as its end. In the new layout the sub-kind has an
  // upper limit, 9 for style 1 and 6 for style 5. One above it reads as 0 while the dates stay.
  // Style 6 keeps even 12.
  const TReadCase cases[] = {
      {"OldChannelKeepsItsSubKindInTheStartDate", true, 5, 0, 4, 45000, 4, 0, 0},
      {"OldStraightLineKeepsIntegerDates", true, 1, 0, 45000, 45010, 0, 45000, 45010},
      {"NewStraightLineSubKindUpToNine", false, 1, 9, 45000.5, 45010.25, 9, 45000.5, 45010.25},
      {"NewStraightLineSubKindAboveNineResets", false, 1, 10, 45000, 45010, 0, 45000, 45010},
      {"NewChannelSubKindSix", false, 5, 6, 45000, 45010, 6, 45000, 45010},
      {"NewChannelSubKindAboveSixResets", false, 5, 7, 45000, 45010, 0, 45000, 45010},
      {"OtherKindsKeepTheirSubKind", false, 6, 12, 45000, 45010, 12, 45000, 45010},
  };
  for (const TReadCase& c : cases) {
    TClientDataSet ds;
    ds.FieldDefs() = c.OldLayout ? OldLinDefs() : LinFieldDefs();
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("Chart")->SetAsInteger(1);
    ds.FieldByName("Style")->SetAsInteger(c.Style);
    if (!c.OldLayout) ds.FieldByName("Style_")->SetAsInteger(c.Style_);
    ds.FieldByName("StDt")->SetValue(c.StDt);
    ds.FieldByName("EdDt")->SetValue(c.EdDt);
    ds.Post();
    TTrLine l;
    ReadTrLineRecord(ds, l);
    EXPECT_EQ(l.Style_, c.WantStyle_) << c.Name;
    EXPECT_DOUBLE_EQ(l.StDt, c.WantStDt) << c.Name;
    EXPECT_DOUBLE_EQ(l.EdDt, c.WantEdDt) << c.Name;
    // Fields missing from an old record get defaults. The line must be visible, or the drawings of
    // an old file would vanish after loading.
    if (c.OldLayout) {
      EXPECT_EQ(l.Axis, 0) << c.Name;
      EXPECT_TRUE(l.Visi) << c.Name;
      EXPECT_FALSE(l.TrCnt || l.TrVal || l.TrDk) << c.Name;
    }
  }
}

TEST(TrLineRecords, TimeOrderSwapsOnlyDatedKinds) {
  for (int style = 0; style <= 7; ++style) {
    // The start lies after the end. Where the ends are swapped the values go with the dates, so
    // the new start is 45000 at 110; otherwise it stays 45010 at 100.
    const TTrLine src = Line(style, 0, 45010, 45000, 100, 110);
    TTrLine dst;
    TChartA::GetTrLine(src, dst);
    const bool swaps = style == 1 || style >= 5;
    EXPECT_EQ(dst.StDt, swaps ? 45000 : 45010) << style;
    EXPECT_EQ(dst.StVal, Currency(swaps ? 110 : 100)) << style;
  }
  // An end without a date stays where it is.
  TTrLine dst;
  // An end of 0 is numerically before the start, but it means no date and must not trigger the
  // swap.
  TChartA::GetTrLine(Line(1, 0, 45010, 0), dst);
  EXPECT_EQ(dst.StDt, 45010);
}

TEST(TrLineRecords, EntryPriceRoundsHalvesAwayFromZero) {
  // -2.5 gives -3, not -2, and 1234.49 stays below the half and gives 1234. Without the flag 99.5
  // passes unchanged.
  const struct {
    double In;
    bool Round;
    double Want;
  } cases[] = {{1234.5, true, 1235}, {1234.49, true, 1234}, {-2.5, true, -3}, {99.5, false, 99.5}, {0.5, true, 1}};
  for (const auto& c : cases) EXPECT_EQ(RoundEntryPrice(Currency(c.In), c.Round), Currency(c.Want)) << c.In;
}

// ---- the chart's .lin file

TEST_F(LinFileTest, OldFileLoadsAndIsRewrittenInTheFullLayout) {
  // Chart 1 is the daily kind and 2 the weekly. The first record is a channel whose StDt of 4 is
  // its sub-kind, not a date.
  WriteLin(OldLinDefs(), {{{"Chart", 1}, {"Style", 5}, {"StDt", 4}, {"StVal", 100}, {"EdVal", 200}},
                          {{"Chart", 2}, {"Style", 1}, {"StDt", 45000}, {"EdDt", 45007}}});
  Chart.CdsLinToMem();
  ASSERT_EQ(Chart.TrLines.size(), 1u);  // only the daily line
  EXPECT_EQ(Chart.TrLines[0].Style_, 4);
  EXPECT_EQ(Chart.TrLines[0].StDt, 0);
  EXPECT_EQ(Chart.TrLineIdx, -1);
  EXPECT_FALSE(Chart.LinChanged);

  // Nothing was edited; the flag is set by hand to force the rewrite.
  Chart.LinChanged = true;
  ASSERT_TRUE(Chart.MemToCdsLin(false));
  TClientDataSet ds;
  ds.LoadFromFile(LinPath());
  ASSERT_NE(ds.FindField("Style_"), nullptr);
  EXPECT_EQ(Stored(), (std::vector<std::pair<int, int>>{{1, 5}, {2, 1}}));  // the weekly line stays
  // This load takes the sub-kind from the Style_ field, as the rewritten file now has one.
  Chart.CdsLinToMem();
  ASSERT_EQ(Chart.TrLines.size(), 1u);
  EXPECT_EQ(Chart.TrLines[0].Style_, 4);  // the sub-kind survived the rewrite
}

TEST_F(LinFileTest, UnsavableLinesStayInMemoryAndAnEmptyListDeletesTheFile) {
  Chart.CdsLinToMem();  // no file yet: made from the template
  // Of these three the first can be saved. The second is kept out of the file by the Axis value
  // set below, the third by its style 8.
  Chart.TrLines = {Line(1, 1, 45000, 45010), Line(1, 0, 45000, 45010), Line(8, 0, 0, 0)};
  Chart.TrLines[1].Axis = 5;
  Chart.LinChanged = true;
  ASSERT_TRUE(Chart.MemToCdsLin(false));
  EXPECT_EQ(Stored(), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(Chart.TrLines.size(), 3u);
  ASSERT_EQ(Chart.WatchLines.size(), 1u);  // the break-down watch line
  EXPECT_FALSE(Chart.LinChanged);

  EXPECT_FALSE(Chart.MemToCdsLin(false));  // unchanged: nothing to do
  // The file held just the one daily line, so an empty list leaves no record to keep.
  Chart.TrLines.clear();
  Chart.LinChanged = true;
  ASSERT_TRUE(Chart.MemToCdsLin(false));
  EXPECT_FALSE(QFileInfo::exists(LinPath()));
}

TEST_F(LinFileTest, WatchLevelsFollowEveryBarKindWhenShared) {
  // Two watch levels, styles 2 and 3, and a straight line, all stored under the daily kind.
  WriteLin(LinFieldDefs(), {{{"Chart", 1}, {"Style", 2}, {"StVal", 100}},
                            {{"Chart", 1}, {"Style", 3}, {"StVal", 120}},
                            {{"Chart", 1}, {"Style", 1}}});
  DspTrUpDn = true;
  Chart.SetStyle(chtWeek);
  Chart.CdsLinToMem();
  ASSERT_EQ(Chart.TrLines.size(), 2u);
  EXPECT_TRUE(Chart.IsLineOfChart(0, 2));
  EXPECT_FALSE(Chart.IsLineOfChart(0, 1));
  // Saving from the weekly chart moves the shared levels to its own kind: {1,2} and {1,3} become
  // {2,2} and {2,3}. The daily straight line was not loaded and stays {1,1}.
  Chart.LinChanged = true;
  ASSERT_TRUE(Chart.MemToCdsLin(false));
  EXPECT_EQ(Stored(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {2, 3}}));

  // The switch is read when the lines are loaded, hence the reload.
  DspTrUpDn = false;
  Chart.CdsLinToMem();
  EXPECT_EQ(Chart.TrLines.size(), 2u);  // now the weekly chart's own
}

TEST_F(LinFileTest, BusyFileKeepsFileLinesAndFlagUntilTheNextSave) {
  std::vector<QString> notices;
  // Reports a completed write. It must stay silent while the save fails and come once when it
  // succeeds.
  Chart.OnLinTime = [&](TChartA&, const QString& code, TDateTime) { notices.push_back(code); };
  WriteLin(LinFieldDefs(), {{{"Chart", 1}, {"Style", 1}}});
  Chart.CdsLinToMem();
  Chart.TrLines.push_back(Line(2, 0, 0, 0));
  Chart.LinChanged = true;

  // Held through every try: the path cannot be opened as a file.
  QFile::rename(LinPath(), LinPath() + ".held");
  // A directory under the file's name makes each attempt to open it fail.
  QDir().mkpath(LinPath());
  EXPECT_FALSE(Chart.MemToCdsLin(false));
  EXPECT_TRUE(Chart.LinChanged);
  EXPECT_EQ(Chart.TrLines.size(), 2u);
  // The failed save must leave what is at the path alone; moving it aside is reserved for the
  // forced discard.
  EXPECT_TRUE(QFileInfo(LinPath()).isDir());
  EXPECT_EQ(LogLinesWith("TChartA.OpenCdsLin").size(), 1);
  // Nine waits belong to one failed save, yet the log gets a single line and the user a single
  // message.
  EXPECT_EQ(Waits, 9);
  ASSERT_EQ(View.Messages.size(), 1);
  EXPECT_TRUE(View.Messages[0].startsWith("warn:描画データを保存できませんでした"));
  EXPECT_TRUE(notices.empty());

  QDir().rmdir(LinPath());
  QFile::rename(LinPath() + ".held", LinPath());
  // LinChanged survived the failure, so the next save writes both the line from the file and the
  // new one without being told again.
  ASSERT_TRUE(Chart.MemToCdsLin(false));
  EXPECT_FALSE(Chart.LinChanged);
  EXPECT_EQ(Stored(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
  EXPECT_EQ(notices.size(), 1u);

}

TEST_F(LinFileTest, ForcedDiscardMovesTheBrokenFileAside) {
  WriteLin(LinFieldDefs(), {{{"Chart", 1}, {"Style", 1}}});
  Chart.CdsLinToMem();
  int marks = 0;
  Chart.OnDnUpMark = [&](TChartA&) { ++marks; };
  // True asks for the discard. The result is false because nothing was saved: the list is emptied,
  // the file is renamed to .bad and the marks are refreshed once.
  EXPECT_FALSE(Chart.MemToCdsLin(true));
  EXPECT_TRUE(Chart.TrLines.empty());
  EXPECT_FALSE(QFileInfo::exists(LinPath()));
  EXPECT_TRUE(QFileInfo::exists(LinPath() + ".bad"));
  ASSERT_EQ(View.Messages.size(), 1);
  EXPECT_EQ(View.Messages[0],
            "confirm:描画データ処理でエラーが発生しました\r\n\r\nこの銘柄の全描画データを削除します");
  EXPECT_EQ(marks, 1);
}

// The trend-line signals read the watch lines: they are computed again
// when the lines are shown or either side of their signal is simulated.
TEST_F(LinFileTest, WatchLinesRecomputeTheSignalsThatReadThem) {
  // Counts the calls in place of computing signals. It lives on the stack, so it has to be
  // unregistered before the test ends; the loop below uses EXPECT, which does not return early and
  // skip that.
  struct TCountingSignals : TChartSignals {
    bool SimCalc(TChartA&) override {
      ++Calls;
      return true;
    }
    int Calls = 0;
  } counter;
  SetChartSignals(&counter);
  const struct {
    const char* Name;
    bool Shown;
    TSimItem Sim;
    int WantCalls;
  } cases[] = {
      {"NeitherShownNorSimulated", false, smNone, 0}, {"Shown", true, smNone, 1},
      {"BuySideSimulated", false, smTrLnk, 1},        {"SellSideSimulated", false, GetPairSimItem(smTrLnk), 1},
      {"OtherSignalSimulated", false, smAv1k, 0},
  };
  Chart.IniMode = 29;  // the chart's own set
  // No price file is loaded, so the bars and their last index are set by hand and must agree: five
  // bars, index 4.
  Chart.Datas.resize(5);
  Chart.FCdsHigh = 4;
  for (const auto& c : cases) {
    Chart.SetChtIndexs(c.Shown ? TChtItems{chiTrLin} : TChtItems{});
    Chart.SetSimulations(c.Sim == smNone ? TSimItems{} : TSimItems{c.Sim});
    // Reset after the two setters, so that calls made by BuildWatchLines alone are counted.
    counter.Calls = 0;
    Chart.BuildWatchLines();
    EXPECT_EQ(counter.Calls, c.WantCalls) << c.Name;
  }
  SetChartSignals(nullptr);
}

// ---- the own-simulation file

class MySimFileTest : public LinFileTest {
 protected:
  void OpenWith(int records, QString path = {}) {
    // The default path is worked out at the time of the call, so a test that changes LanMode first
    // has to pass the path itself.
    if (path.isEmpty()) path = Path();
    TClientDataSet ds;
    ds.FieldDefs().Add("Dt", TFieldType::ftDateTime);
    ds.FieldDefs().Add("Flag", TFieldType::ftString, 2);
    ds.FieldDefs().Add("Suryo", TFieldType::ftInteger);
    ds.FieldDefs().Add("Tanka", TFieldType::ftCurrency);
    ds.CreateDataSet();
    for (int i = 0; i < records; ++i) {
      ds.Append();
      ds.FieldByName("Dt")->SetAsDateTime(45000 + i);
      ds.FieldByName("Flag")->SetAsString("1");
      ds.FieldByName("Suryo")->SetAsInteger(1);
      ds.Post();
    }
    ds.SaveToFile(path);
    Chart.CdsMySim.SetFileName(path);
    Chart.CdsMySim.Open();
  }
  QString Path() const { return Chart.GetMySimFileName(); }
};

TEST_F(MySimFileTest, SaveAndCloseFollowTheLanMode) {
  EXPECT_EQ(Path(), GetKabukaFileName("7203", chtDay) + "0");
  // With the dataset closed there is nothing to save or close, and both calls report false.
  EXPECT_FALSE(Chart.SaveCdsMySim());  // closed
  EXPECT_FALSE(Chart.CloseCdsMySim());

  OpenWith(1);
  Chart.CdsMySim.Append();
  Chart.CdsMySim.FieldByName("Dt")->SetAsDateTime(45100);
  Chart.CdsMySim.Post();
  // The owner's save writes the added record and leaves the dataset open, one record from OpenWith
  // and one appended making two.
  EXPECT_TRUE(Chart.SaveCdsMySim());
  EXPECT_TRUE(Chart.CdsMySim.Active());
  {
    TClientDataSet ds;
    ds.LoadFromFile(Path());
    EXPECT_EQ(ds.RecordCount(), 2);
  }
  EXPECT_TRUE(Chart.CloseCdsMySim());
  EXPECT_TRUE(QFileInfo::exists(Path()));

  // A LAN client writes nothing, neither on save nor on close (the path
  // is taken first: a LAN client's data folder is the server's).
  const QString path = Path();
  LanMode = TLanMode::Client;
  OpenWith(1, path);
  Chart.CdsMySim.Delete();
  // For a client the refused save also closes the dataset, which is why it is opened again before
  // the close is tried.
  EXPECT_FALSE(Chart.SaveCdsMySim());
  EXPECT_FALSE(Chart.CdsMySim.Active());
  OpenWith(1, path);
  Chart.CdsMySim.Delete();
  EXPECT_FALSE(Chart.CloseCdsMySim());
  TClientDataSet ds;
  ds.LoadFromFile(path);
  // The deletion happened in the client's memory only; the file still has its one record.
  EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_F(MySimFileTest, FileLeftWithoutEntriesIsDeletedOnClose) {
  OpenWith(1);
  // The last entry goes in memory first. Closing then removes the file instead of storing an empty
  // one.
  Chart.CdsMySim.Delete();
  EXPECT_TRUE(Chart.CloseCdsMySim());
  EXPECT_FALSE(QFileInfo::exists(Path()));
}

TEST_F(MySimFileTest, FirstFileComesFromTheTemplateOrElseTheFieldList) {
  // An installation whose sample folder predates the template.
  QFile::remove(TChartA::GetMySimTplName());
  ASSERT_TRUE(Chart.MakeMySimFile(Path()));
  {
    TClientDataSet ds;
    ds.LoadFromFile(Path());
    EXPECT_EQ(ds.DataLayout(), MySimFieldDefs());
    EXPECT_EQ(ds.RecordCount(), 0);
  }
  // The template, when there is one, is what the file starts from.
  QFile::remove(Path());
  QDir().mkpath(QFileInfo(TChartA::GetMySimTplName()).path());
  OpenWith(2, TChartA::GetMySimTplName());
  // OpenWith was used to write the template and left the dataset attached to it. The name is
  // cleared before Close so that closing cannot write there.
  Chart.CdsMySim.SetFileName(QString());
  Chart.CdsMySim.Close();
  ASSERT_TRUE(Chart.MakeMySimFile(Path()));
  TClientDataSet ds;
  ds.LoadFromFile(Path());
  // Two records prove that the template was used; the field list would have given none.
  EXPECT_EQ(ds.RecordCount(), 2);
  // A LAN client makes no file.
  QFile::remove(Path());
  LanMode = TLanMode::Client;
  EXPECT_FALSE(Chart.MakeMySimFile(Path()));
  EXPECT_FALSE(QFileInfo::exists(Path()));
}

TEST_F(MySimFileTest, RoundsOnlyJapaneseStocksAndIndicesWhenAsked) {
  // Market codes 1 and 4 round 1234.5 up to 1235 when MySim5 is set. Code 2 keeps the half even
  // then, and without MySim5 code 1 keeps it as well.
  const struct {
    bool MySim5;
    uint8_t Market;
    double Want;
  } cases[] = {{true, 1, 1235}, {true, 4, 1235}, {true, 2, 1234.5}, {false, 1, 1234.5}};
  for (const auto& c : cases) {
    Chart.GetParam().MySim5 = c.MySim5;
    Chart.SijoKbn = c.Market;
    EXPECT_EQ(Chart.RoundMySimPrice(Currency(1234.5)), Currency(c.Want)) << int(c.Market) << c.MySim5;
  }
}

}  // namespace
