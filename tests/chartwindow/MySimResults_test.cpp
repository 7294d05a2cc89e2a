// The own-simulation window's rules on fixture charts: the result table of
// 15, 3 and no periods, the entry flags and their read-only sides, the
// deletions, and the row candles painted into an image; the window itself
// deletes the entries before the selected one, saves and redraws.

#include "chartwindow/MySimResults.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "chart/ChartFixture.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/MySimF.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

namespace {

// A chart that only calculates, with no widget. The tests write its bars and parent periods
// directly, so the expected sums follow from simple formulas in the period number.
class MySimTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    C.CalcOnly = true;
    C.Code = "7203";
    C.SetStyle(chtDay);
  }
  // APeriods parent periods of two bars each; period p has entry quantity
  // p + 1 on the buy side and an exit of one on the sell side.
  void Periods(int APeriods) {
    // At least one bar is kept even for no periods, so FCdsHigh is 0 and not -1. Three periods
    // give six bars dated 6 to 11 January, and period 1 ends on bar 3, which is 9 January.
    C.Datas.assign(size_t(std::max(1, 2 * APeriods)), TData{});
    for (size_t i = 0; i < C.Datas.size(); ++i) {
      C.Datas[i].Dt = EncodeDate(2025, 1, 6) + double(i);
      C.Datas[i].Ed = Currency(100);
    }
    C.FCdsHigh = int(C.Datas.size()) - 1;
    C.SIndex = 0;
    C.EIndex = C.LastIdx = C.FCdsHigh;
    C.PtCans.assign(size_t(APeriods), TPtCan{});
    for (int p = 0; p < APeriods; ++p) {
      TPtCan& k = C.PtCans[size_t(p)];
      k.First = 2 * p;
      k.Last = 2 * p + 1;
      k.St = Currency(100);
      k.Ed = Currency(104);
      // The range of period p is 10 + p, so each period has a different one: 10, 11 and 12 for
      // three periods.
      k.Hi = Currency(110 + p);
      k.Lo = Currency(100);
      k.MySim[MySimBuySide].FilledQty = p + 1;
      k.MySim[MySimBuySide].Favour = Currency(p);
      k.MySim[MySimSellSide].SettledQty = 1;
      k.MySim[MySimSellSide].BestGain = Currency(2 * p);
    }
  }
  TChartA C;
};

}  // namespace

// The table has a carry-over row, up to nine listed periods and a totals row. With 15 periods, 0
// to 5 are summed into the carry-over row (1 + 2 + ... + 6 = 21), 6 to 14 fill rows 2 to 10, and
// the totals stand in row 11. The oldest period is carried even when there is room to list it, as
// the cases of 3 and 1 show. TotalsRow 0 means there is no totals row.
TEST_F(MySimTest, TheResultTableByPeriodCount) {
  const struct {
    const char* Name;
    int Periods;
    int TotalsRow;
    int CarrySiSu;   // buy entries of the carried periods
    int FirstShown;  // the period of row 2, -1 none
  } rows[] = {
      {"15 periods: 0..5 carried, 6..14 listed, totals in row 11", 15, 11, 1 + 2 + 3 + 4 + 5 + 6, 6},
      {"3 periods: 0 carried, 1 and 2 listed, totals in row 4", 3, 4, 1, 1},
      {"1 period: carried alone, totals in row 2", 1, 2, 1, -1},
      {"no periods: the carry-over row alone", 0, 0, 0, -1},
  };
  for (const auto& r : rows) {
    Periods(r.Periods);
    const TMySimTable t = BuildMySimTable(C);
    EXPECT_EQ(t.TotalsRow, r.TotalsRow) << r.Name;
    EXPECT_EQ(t.Rows[0].Kind, TMySimRow::rkCarry) << r.Name;
    EXPECT_EQ(t.Rows[0].Date, QStringLiteral("　　繰　越")) << r.Name;
    EXPECT_EQ(t.Rows[0].Values, r.Periods > 0) << r.Name;
    EXPECT_FALSE(t.Rows[0].Extremes) << r.Name << ": the carry-over row shows no extremes";
    EXPECT_EQ(t.Rows[0].Cells[MySimBuySide].SiSu, r.CarrySiSu) << r.Name;
    if (r.FirstShown >= 0) {
      EXPECT_EQ(t.Rows[1].Kind, TMySimRow::rkPeriod) << r.Name;
      EXPECT_EQ(t.Rows[1].Cells[MySimBuySide].SiSu, r.FirstShown + 1) << r.Name;
    }
    if (r.TotalsRow > 0) {
      // TotalsRow counts from 1 and Rows from 0. The same number without the subtraction is
      // therefore the index of the first row after the totals, where the loop below starts. For 15
      // periods the buy total is 15 * 16 / 2 = 120, carried periods included.
      const TMySimRow& totals = t.Rows[size_t(r.TotalsRow - 1)];
      EXPECT_EQ(totals.Kind, TMySimRow::rkTotals) << r.Name;
      EXPECT_EQ(totals.Cells[MySimBuySide].SiSu, r.Periods * (r.Periods + 1) / 2) << r.Name << ": every period summed";
      EXPECT_EQ(totals.Cells[MySimSellSide].KeSu, -r.Periods) << r.Name << ": exits count negative";
      for (int i = r.TotalsRow; i < MySimResultRows; ++i) EXPECT_EQ(t.Rows[size_t(i)].Kind, TMySimRow::rkEmpty) << r.Name;
    }
  }
}

// Quantities in the totals row cover the carried periods too, but extremes and means do not. With
// three periods, period 0 is carried and left out: the sell widths 2 and 4 average 3, where
// including its 0 would give 2. The ranges 11 and 12 average 11.5, where including its 10 would
// give 11.
TEST_F(MySimTest, TotalsTakeExtremesAndMeansOfTheListedPeriods) {
  Periods(3);
  const TMySimTable t = BuildMySimTable(C);
  const TMySimRow& totals = t.Rows[3];
  EXPECT_EQ(totals.Cells[MySimBuySide].MxRi, Currency(2)) << "the largest of the listed periods";
  // Sell exits in periods 1 and 2 (widths 2 and 4): mean 3.
  EXPECT_EQ(totals.Cells[MySimSellSide].RiHa, Currency(3));
  // The fixture sets no settled quantity on the buy side, so there is nothing to average and the
  // mean must come out as zero.
  EXPECT_EQ(totals.Cells[MySimBuySide].RiHa, Currency()) << "no buy exit: 0";
  EXPECT_EQ(totals.Nehaba, Currency(11.5)) << "mean range of periods 1 and 2";
  EXPECT_EQ(t.MaxRange, Currency(12));
  EXPECT_EQ(t.Rows[1].Date, QStringLiteral(" 25/1/9")) << "a blank and the long date of the last bar";
}

// Flags 1 to 4 belong to the buy side, and 6 is a sell exit. Flags 0 and 9 have no text. A pick
// list line carries its number in front, and MySimFlagInput turns such a line back into that
// number. An entry fills the cells of its own side and leaves the other side's empty.
TEST_F(MySimTest, EntryFlagsAndTheirSides) {
  EXPECT_EQ(MySimFlagText(6), QStringLiteral("▼X：決済"));
  EXPECT_EQ(MySimFlagText(0), QString());
  EXPECT_EQ(MySimFlagText(9), QString());
  EXPECT_EQ(MySimPickList(true),
            (QStringList{"1：▲：買い", "2：▲X：決済", "3：△：指値", "4：△X：取消"}));
  EXPECT_EQ(MySimFlagInput(QStringLiteral("6：▼X：決済")), QStringLiteral("6"));
  const TMySimEntryCells sell = MySimEntryCellsOf(C, 6, 300, Currency(1234));
  EXPECT_EQ(sell.Sell[0], QStringLiteral("▼X：決済"));
  EXPECT_EQ(sell.Sell[1], QStringLiteral("300"));
  EXPECT_EQ(sell.Buy, (std::array<QString, 3>{}));
  // Buy and Sell say which side is read-only, so a flag locks the side opposite to its own.
  const struct {
    const char* Name;
    int Flag;
    bool Buy, Sell;
  } rows[] = {
      {"a sell exit locks the buy side", 6, true, false},
      {"a buy limit locks the sell side", 3, false, true},
      {"no flag locks nothing", 0, false, false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(MySimReadOnlyOf(r.Flag).Buy, r.Buy) << r.Name;
    EXPECT_EQ(MySimReadOnlyOf(r.Flag).Sell, r.Sell) << r.Name;
  }
}

// The geometry is computed first and painted afterwards, so the body's form can be checked as
// numbers and the painting by one pixel. The row opens at 100 and the close varies. With a range
// of 40 in a cell 32 pixels high, a move of 4 gives a body of about 3 pixels, which is still drawn
// as a line.
TEST_F(MySimTest, RowCandlesPaintedIntoAnImage) {
  TMySimRow row;
  row.Kind = TMySimRow::rkPeriod;
  row.St = Currency(100);
  row.Hi = Currency(120);
  row.Lo = Currency(80);
  const QRect cell(0, 0, 120, 32);
  const struct {
    const char* Name;
    double Ed;
    bool Line;
  } rows[] = {
      {"a flat body is a line", 100, true},
      {"a body of 3 pixels is a line", 104, true},
      {"a taller body is filled", 120, false},
  };
  for (const auto& r : rows) {
    row.Ed = Currency(r.Ed);
    const TMySimCandle k = MySimCandleOf(cell, row, Currency(40));
    ASSERT_TRUE(k.Drawn) << r.Name;
    EXPECT_EQ(k.BodyLine, r.Line) << r.Name << " (" << k.BodyBottom - k.BodyTop << " pixels)";
    EXPECT_EQ(k.X, 108) << r.Name;
    QImage img(cell.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintMySimCandle(p, k, C);
    // Painting is ended before the image is read back.
    p.end();
    EXPECT_NE(img.pixelColor(k.X, (k.High + k.Low) / 2), QColor(Qt::white)) << r.Name << ": the wick";
  }
  // Every listed period without a move: nothing to scale by, nothing drawn.
  row.Hi = row.Lo = row.St = row.Ed = Currency(100);
  // The scale here is a zero range, which cannot be divided by. The candle must come back as not
  // drawn, and painting it must leave the image untouched at the place where the others had their
  // wick.
  const TMySimCandle flat = MySimCandleOf(cell, row, Currency());
  EXPECT_FALSE(flat.Drawn);
  QImage img(cell.size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  PaintMySimCandle(p, flat, C);
  p.end();
  EXPECT_EQ(img.pixelColor(108, 16), QColor(Qt::white));
}

namespace {

// Gives the chart five own-simulation entries on consecutive days, 6 to 10 January, at prices 100
// to 104. The flags alternate between 1 (buy) and 5 (sell), starting with buy. The widget owns the
// chart through the unique_ptr, so the raw pointer Chart is valid only as long as W lives.
class MySimWindowTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Chart = new TRecordingChart;
    W = std::make_unique<TChartAWidget>(nullptr, std::unique_ptr<TChartA>(Chart));
    Chart->Code = "7203";
    TClientDataSet& ds = Chart->CdsMySim;
    ds.FieldDefs() = MySimFieldDefs();
    ds.CreateDataSet();
    ds.SetIndexFieldNames("Dt");
    for (int i = 0; i < 5; ++i) {
      ds.Append();
      ds.FieldByName("Dt")->SetAsDateTime(EncodeDate(2025, 1, 6) + i);
      ds.FieldByName("Flag")->SetAsString(QString::number(i % 2 ? 5 : 1));
      ds.FieldByName("Suryo")->SetAsInteger(100);
      ds.FieldByName("Tanka")->SetAsCurrency(Currency(100 + i));
      ds.Post();
    }
    // The window saves the entries under this name, and the deletion test reads the same path
    // back.
    Path = Dat() + "7203.d0";
    ds.SetFileName(Path);
  }
  void TearDown() override {
    // A window still open is deleted here, before W and the chart it shows are destroyed.
    if (TChartMySimF* f = ChartMySimForm()) delete f;
    ChartTest::TearDown();
  }
  TRecordingChart* Chart = nullptr;
  std::unique_ptr<TChartAWidget> W;
  QString Path;
};

}  // namespace

// The cut includes the selected entry. Record 3 of five is current, so the prices 100, 101 and 102
// go, and 103 is the first one left.
TEST_F(MySimWindowTest, DeletingBeforeTheThirdOfFiveLeavesTwoSavedAndRedrawn) {
  ShowChartMySim(*Chart, QPoint(400, 600));
  TChartMySimF* f = ChartMySimForm();
  ASSERT_TRUE(f);
  // Drops the redraws recorded while the window opened, so the count below covers the deletion
  // alone.
  Chart->Shows.clear();
  Chart->CdsMySim.SetRecNo(3);
  f->DeleteEntries(true);
  EXPECT_EQ(Chart->CdsMySim.RecordCount(), 2);
  Chart->CdsMySim.First();
  EXPECT_EQ(Chart->CdsMySim.FieldByName("Tanka")->AsCurrency(), Currency(103));
  // A separate data set reads the file, so the check sees what was written and not the records in
  // memory.
  TClientDataSet saved;
  saved.LoadFromFile(Path);
  EXPECT_EQ(saved.RecordCount(), 2) << "saved in the entries' file";
  EXPECT_EQ(Chart->Shows.size(), 1u) << "the chart redrawn once";

  // The entry grid locks the side a flag does not use.
  Chart->CdsMySim.First();
  // The two remaining entries are the sell at 103 and the buy at 104. Column 1 belongs to the buy
  // side and column 4 to the sell side. The locks are worked out anew for the current record after
  // each move, so they swap on the second entry.
  f->dbgMySim->SyncFromDataSet();
  f->CdsMySimAfterScroll();
  EXPECT_TRUE(f->dbgMySim->Columns(1).ReadOnly) << "a sell entry locks the buy side";
  EXPECT_FALSE(f->dbgMySim->Columns(4).ReadOnly);
  Chart->CdsMySim.Next();
  f->CdsMySimAfterScroll();
  EXPECT_TRUE(f->dbgMySim->Columns(4).ReadOnly) << "a buy entry locks the sell side";
  EXPECT_FALSE(f->dbgMySim->Columns(1).ReadOnly);

  // With false the position does not matter: the second entry is current, and the one before it
  // goes as well.
  f->DeleteEntries(false);
  EXPECT_TRUE(Chart->CdsMySim.IsEmpty());
}

// The window belongs to the chart it was opened for. A request from a different chart closes it
// instead of switching it over, and the pending deletion must be delivered before the form pointer
// reads as null.
TEST_F(MySimWindowTest, AnotherChartAskingForResultsClosesTheWindow) {
  ShowChartMySim(*Chart, QPoint(400, 600));
  ASSERT_TRUE(ChartMySimForm());
  TChartA other;
  other.CalcOnly = true;
  ChartMySimForm()->ShowResults(other, true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ChartMySimForm());
}
