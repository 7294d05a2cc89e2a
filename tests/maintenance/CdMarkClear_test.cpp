// Clearing the marks of every stock: every row's result fields go, and a
// stop midway keeps what was cleared.
#include "maintenance/CdMarkClear.h"

#include <gtest/gtest.h>

#include "datastore/masters/CdFields.h"
#include "maintenance/MasterFixture.h"

namespace {

class CdMarkClearTest : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    // A screening result and a read result in every row.
    TClientDataSet& cd = *Lib->cdsCd;
    for (cd.First(); !cd.Eof(); cd.Next()) {
      cd.Edit();
      cd.FieldByName(CdFieldName(TCdField::Up))->SetAsString("2026/01/05");
      cd.Fields(cd.FieldCount() - 1)->SetAsString("1");  // a screening result
      cd.Post();
    }
  }
  int Marked() const {
    int n = 0;
    TClientDataSet look;
    look.CloneCursor(*Lib->cdsCd, true);
    for (look.First(); !look.Eof(); look.Next())
      if (!look.FieldByName(CdFieldName(TCdField::Up))->IsNull() || !look.Fields(look.FieldCount() - 1)->IsNull()) ++n;
    return n;
  }
};

TEST_F(CdMarkClearTest, ClearsEveryRowKeepingTheMasterData) {
  const int rows = Rows();
  EXPECT_EQ(ClearAllCdMarks(*Lib->cdsCd, {}), rows);
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(Value("7203", TCdField::Nam), "トヨタ自動車");
}

TEST_F(CdMarkClearTest, AStopMidwayKeepsWhatWasCleared) {
  const int rows = Rows();
  EXPECT_EQ(ClearAllCdMarks(*Lib->cdsCd, [](int cleared) { return cleared < 4; }), 4);
  EXPECT_EQ(Marked(), rows - 4);
}

TEST_F(CdMarkClearTest, AnEmptyMasterClearsNothing) {
  TClientDataSet empty;
  empty.FieldDefs() = Lib->cdsCd->FieldDefs();
  empty.CreateDataSet();
  EXPECT_EQ(ClearAllCdMarks(empty, {}), 0);
  TClientDataSet closed;
  EXPECT_EQ(ClearAllCdMarks(closed, {}), 0);
}

}  // namespace
