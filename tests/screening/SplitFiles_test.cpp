// The split files of the child processes: written from the master's layout,
// read back as a code list, merged into the master without overwriting.

#include "screening/SplitFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "MasterFixture.h"
#include "common/TestSupport.h"
#include "datastore/masters/CdLayout.h"

namespace {

// Follows a split file through its life: named after the master, written with bare codes, filled
// as a child would fill it, and merged back. The files lie in a temporary program folder, whose
// Dat folder each test that writes creates first. Path gives the file of a part, so a part number
// that was not written stands for a missing file.
class SplitFilesTest : public ::testing::Test {
 protected:
  QString Path(int part) const { return SplitFileName(Home.Path() + "Dat/Cd.db", part); }
  TScopedProgramFolder Home;
};

TEST_F(SplitFilesTest, NameFromTheMasterAndThePartNumber) {
  EXPECT_EQ(SplitFileName("/x/Dat/Cd.db", 3), "/x/Dat/Cd.db3");
  // Without an extension ".db" is added before the number, and the dot in the folder name "x.y"
  // must not be taken for one.
  EXPECT_EQ(SplitFileName("/x.y/Dat/Cd", 12), "/x.y/Dat/Cd.db12");
}

TEST_F(SplitFilesTest, RowsHoldBlanksTheCodeAndNothingElse) {
  QDir().mkpath(Home.Path() + "Dat");
  WriteSplitFile(Path(1), CdFieldDefs(), {"7203", "6758", "AAPL"});
  EXPECT_EQ(ReadSplitCodes(Path(1)), (QStringList{"7203", "6758", "AAPL"}));
  // Codes and blanks alone do not count as results, which tells an untouched split file from one a
  // child has filled.
  EXPECT_FALSE(SplitFileHasResults(Path(1)));

  TClientDataSet cds;
  cds.LoadFromFile(Path(1));
  EXPECT_EQ(cds.DataLayout(), CdFieldDefs());
  cds.First();
  // These four fields hold one space, not null, unlike the name and the result fields.
  for (const char* blank : {"Kn", "Sj", "Gs", "Ns"}) EXPECT_EQ(Str(cds, blank), " ") << blank;
  EXPECT_TRUE(cds.FieldByName("Nam")->IsNull());
  EXPECT_TRUE(cds.FieldByName("InYoD")->IsNull());
  // Part 2 was never written: a missing file throws instead of reading as an empty code list.
  EXPECT_THROW(ReadSplitCodes(Path(2)), std::exception);
}

TEST_F(SplitFilesTest, MergeCopiesOnlyValuesFromTheFirstResultFieldOn) {
  QDir().mkpath(Home.Path() + "Dat");
  auto master = MakeMaster("7203");
  master->Append();
  master->FieldByName("Cd")->SetAsString("6758");
  master->Post();
  // The master's own values: a name, an old result and an old result the
  // child leaves null.
  master->Locate("Cd", "7203");
  master->Edit();
  master->FieldByName("Nam")->SetAsString("トヨタ自動車");
  master->FieldByName("InYoD")->SetAsCurrency(Currency(1));
  master->FieldByName("ZenD")->SetAsCurrency(Currency(7));
  master->Post();

  // 7203 is in both, 9999 is only in the file and 6758 only in the master, so one merge covers all
  // three situations.
  WriteSplitFile(Path(1), CdFieldDefs(), {"7203", "9999"});
  {
    TClientDataSet child;
    child.LoadFromFile(Path(1));
    child.First();
    child.Edit();
    child.FieldByName("Nam")->SetAsString("child name");  // before InYoD: never copied
    child.FieldByName("InYoD")->SetAsCurrency(Currency(5));
    child.FieldByName("KPosD")->SetAsCurrency(Currency(50));
    child.Post();
    child.Next();
    child.Edit();
    // Gives the unknown code a result as well, so that it is reported because the master lacks it
    // and not because its row is empty.
    child.FieldByName("InYoD")->SetAsCurrency(Currency(9));
    child.Post();
    child.SaveToFile(Path(1));
  }
  EXPECT_TRUE(SplitFileHasResults(Path(1)));

  const TMergeResult r = MergeSplitFile(Path(1), *master);
  EXPECT_EQ(r.Merged, 1);
  EXPECT_EQ(r.UnknownCodes, QStringList{"9999"});
  ASSERT_TRUE(master->Locate("Cd", "7203"));
  EXPECT_EQ(Str(*master, "Nam"), "トヨタ自動車");
  // The child's 5 replaces the old 1, so a value in the file wins over the master's own.
  EXPECT_EQ(Cur(*master, "InYoD"), Currency(5));
  EXPECT_EQ(Cur(*master, "KPosD"), Currency(50));
  EXPECT_EQ(Cur(*master, "ZenD"), Currency(7));  // null in the file: kept
  ASSERT_TRUE(master->Locate("Cd", "6758"));
  EXPECT_TRUE(master->FieldByName("InYoD")->IsNull());
}

TEST_F(SplitFilesTest, ADamagedFileIsRefused) {
  QDir().mkpath(Home.Path() + "Dat");
  QFile f(Path(4));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a table file");
  f.close();
  auto master = MakeMaster();
  EXPECT_THROW(MergeSplitFile(Path(4), *master), std::exception);
  EXPECT_THROW(ReadSplitCodes(Path(4)), std::exception);
  // Unlike the two calls above, this check answers false for an unreadable file and does not
  // throw.
  EXPECT_FALSE(SplitFileHasResults(Path(4)));
}

}  // namespace
