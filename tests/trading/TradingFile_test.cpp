/*
 * Checks saving the trade record to a file that another PC may also hold or change.
 * WriteTradingFile retries a blocked file, and TTradingChanges remembers what this PC altered
 * since the last sync so that it can be merged into a newer file. Mine plays this PC's record and
 * Disk the contents of the newer file. The merge builds its result in Disk, and CopyTradingLines
 * then carries it to Mine.
 */
#include "trading/TradingFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <vector>

#include "common/TestSupport.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"
#include "trading/TradeRecord.h"

namespace {

class TradingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Path = Folder.Path() + QStringLiteral("Trading.db");
    for (TClientDataSet* ds : {&Mine, &Disk}) {
      ds->FieldDefs() = TradingFieldDefs();
      ds->CreateDataSet();
      ds->SetIndexFieldNames(QStringLiteral("Kz;Dt;Den;Gyo"));
    }
    Mine.SetFileName(Path);
  }
  // The quantity serves as a fingerprint: it tells later which side's version of a report
  // survived.
  static TEntryRow Row(int su) {
    TEntryRow r;
    r.Tr = QStringLiteral("1");
    r.Su = su;
    r.Ta = Currency(10);
    r.Mny = Currency(10 * su);
    r.Sum = -r.Mny;
    return r;
  }
  // Report number -> quantity of its first line, over the whole record.
  static std::map<int, int> Reports(TClientDataSet& ds) {
    // emplace ignores a number it already has, so later lines of a report do not replace the
    // first.
    std::map<int, int> out;
    TClientDataSet c;
    c.CloneCursor(ds, true);
    for (c.First(); !c.Eof(); c.Next())
      out.emplace(c.FieldByName(QStringLiteral("Den"))->AsInteger(), c.FieldByName(QStringLiteral("Su"))->AsInteger());
    return out;
  }
  TScopedProgramFolder Folder;
  QString Path;
  TClientDataSet Mine, Disk;
};

TEST_F(TradingFileTest, AHeldFileIsTriedTenTimesAndWrittenOnTheNextSave) {
  AddReport(Mine, {QStringLiteral("1"), 0, 45000}, {Row(100)});
  ASSERT_TRUE(QDir().mkpath(Path));  // a folder where the file goes: every write fails
  std::vector<int> waits;
  QString text;
  // The pause is passed in as a callback, so the test records the waits and does not sleep through
  // 9 x 300 ms.
  EXPECT_FALSE(WriteTradingFile(Mine, [&waits](int ms) { waits.push_back(ms); }, text));
  EXPECT_EQ(waits, std::vector<int>(9, 300)) << "a pause between two tries, none after the last";
  EXPECT_TRUE(text.startsWith(QStringLiteral("Cnt= 10, "))) << text.toStdString();
  EXPECT_EQ(Mine.RecordCount(), 1) << "nothing is lost in memory";

  ASSERT_TRUE(QDir().rmdir(Path));
  waits.clear();
  EXPECT_TRUE(WriteTradingFile(Mine, [&waits](int ms) { waits.push_back(ms); }, text));
  EXPECT_TRUE(waits.empty());
  // The text still held the first failure, so a successful save has to clear it.
  EXPECT_TRUE(text.isEmpty());
  TClientDataSet back;
  back.LoadFromFile(Path);
  EXPECT_EQ(back.RecordCount(), 1);
}

TEST_F(TradingFileTest, FileTimesCompareToTheMillisecond) {
  // Times are day numbers with the time of day as the fraction, so a millisecond is one
  // 86,400,000th.
  const double ms = 1.0 / 86400000.0;
  EXPECT_TRUE(SameFileTime(45000.5, 45000.5 + 0.2 * ms));
  EXPECT_FALSE(SameFileTime(45000.5, 45000.5 + 1.0 * ms));
}

// Both PCs start from reports 1..3; the other PC corrects 2 and adds 4,
// this PC corrects 1, deletes 3 and adds two reports, which take the numbers
// 3 (the deleted highest is given again) and 4.
TEST_F(TradingFileTest, ANewerFileKeepsBothSidesReports) {
  for (TClientDataSet* ds : {&Mine, &Disk})
    for (int su : {100, 200, 300}) AddReport(*ds, {QStringLiteral("1"), 0, 45000}, {Row(su)});
  TTradingChanges changes;
  // Sets the baseline. Reports 1 to 3 count as known from here on, which lets the merge tell the
  // other PC's additions from old reports.
  changes.Synced(Mine);

  ReplaceReport(Disk, {QStringLiteral("1"), 0, 45000}, 2, {Row(222)});
  AddReport(Disk, {QStringLiteral("1"), 0, 45000}, {Row(444)});

  ReplaceReport(Mine, {QStringLiteral("1"), 0, 45000}, 1, {Row(111)});
  // Changes are not detected by comparison: each altered, deleted or added number has to be
  // reported with Touch.
  changes.Touch(1);
  DeleteReport(Mine, 3);
  changes.Touch(3);
  changes.Touch(AddReport(Mine, {QStringLiteral("1"), 0, 45000}, {Row(4000)}));
  changes.Touch(AddReport(Mine, {QStringLiteral("1"), 0, 45000}, {Row(5000)}));

  const std::map<int, int> renumbered = changes.MergeInto(Mine, Disk);
  // Number 4 is on Disk but was unknown at the sync, so it is the other PC's new report and this
  // PC's 4 moves to 5. Number 3 was known, so this PC's version simply replaces it.
  EXPECT_EQ(renumbered, (std::map<int, int>{{4, 5}})) << "the other PC's 4 keeps its number";
  EXPECT_EQ(Reports(Disk), (std::map<int, int>{{1, 111}, {2, 222}, {3, 4000}, {4, 444}, {5, 5000}}));
  EXPECT_EQ(changes.Touched(), (std::set<int>{1, 3, 5}));

  CopyTradingLines(Disk, Mine);
  EXPECT_EQ(Reports(Mine), Reports(Disk));
  EXPECT_EQ(Mine.IndexFieldNames(), QStringLiteral("Kz;Dt;Den;Gyo"));
}

TEST_F(TradingFileTest, WithoutChangesTheNewerFileIsTakenAsItIs) {
  AddReport(Mine, {QStringLiteral("1"), 0, 45000}, {Row(100)});
  TTradingChanges changes;
  changes.Synced(Mine);
  EXPECT_TRUE(changes.Empty());
  AddReport(Disk, {QStringLiteral("2"), 0, 45000}, {Row(7)});
  // Both sides have a report 1 with different contents. Mine was not touched, so Disk's version
  // stands.
  EXPECT_TRUE(changes.MergeInto(Mine, Disk).empty());
  EXPECT_EQ(Reports(Disk), (std::map<int, int>{{1, 7}}));
  EXPECT_TRUE(changes.Empty());
  EXPECT_EQ(changes.Known(), (std::set<int>{1}));
}

}  // namespace
