/*
 * Checks how the data module opens, compares, closes and writes its master tables. OpenCds ties a
 * dataset to a file and, if asked, creates a missing one in memory; Close writes it, whereas
 * CloseCds drops the changes. Posts and deletes raise the module's change flags, also when they go
 * through cdsCd_, a clone of cdsCd with its own order and cursor over the same rows. cdsCd
 * therefore has to be open before cdsCd_CloseOpen can make the clone.
 */
#include "datastore/masters/LibDm.h"

#include <gtest/gtest.h>

#include <QFile>

#include "common/TestSupport.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/SettingsWindows.h"
#include "platform/Exception.h"

namespace {

class LibDmTest : public ::testing::Test {
 protected:
  // Declared before Dm, so it is destroyed after it and the folder outlives the datasets that
  // refer to files in it.
  TScopedProgramFolder Folder;
  TLibDmF Dm;
  QString Path(const QString& name) const { return Folder.Path() + name; }

  // A small stock master: the control row and three codes.
  void MakeCd() {
    // The rows go in out of code order, and cd is a dataset apart from the module, so a test still
    // has to open the master from disk.
    TClientDataSet cd;
    cd.FieldDefs() = {{"Kn", TFieldType::ftString, 2},   {"Gs", TFieldType::ftString, 4},
                      {"Ns", TFieldType::ftString, 2},   {"Cd", TFieldType::ftString, 10},
                      {"Nam", TFieldType::ftString, 50}, {"N225", TFieldType::ftString, 1}};
    cd.CreateDataSet();
    const char* rows[][4] = {{"A0", "0050", "7203", "トヨタ"},
                             {"", "", "0000", ""},
                             {"KW", "", "USDJPY=X", "ドル円"},
                             {"A0", "0050", "1332", "ニッスイ"}};
    for (const auto& r : rows) {
      cd.Append();
      cd.FieldByName("Kn")->SetAsString(r[0]);
      cd.FieldByName("Gs")->SetAsString(r[1]);
      cd.FieldByName("Cd")->SetAsString(r[2]);
      cd.FieldByName("Nam")->SetAsString(r[3]);
      cd.Post();
    }
    cd.SaveToFile(Path("Cd.db"));
  }
};

TEST_F(LibDmTest, TableLayoutsRoundTrip) {
  EXPECT_EQ(KzFieldDefs().Count(), 5);
  EXPECT_EQ(TrFieldDefs().Count(), 3);
  EXPECT_EQ(TradingFieldDefs().Count(), 19);
  EXPECT_EQ(LinFieldDefs().Count(), 19);
  for (TClientDataSet* ds : {Dm.cdsKz, Dm.cdsTr, Dm.cdsTrading, Dm.cdsLin}) {
    const QString file = Path(ds->objectName() + ".db");
    ASSERT_TRUE(OpenCds(*ds, file, {}, true));
    // Close writes the new empty table, and cdsTemp then reads the layout back from the file, so
    // the comparison covers what was stored and not just what was declared.
    ds->Close();
    Dm.cdsTemp->SetFileName(file);
    Dm.cdsTemp->Open();
    EXPECT_EQ(Dm.cdsTemp->DataLayout(), ds->FieldDefs()) << ds->objectName().toStdString();
    CloseCds(*Dm.cdsTemp);
  }
}

TEST_F(LibDmTest, OpenCdsCreatesOrRaisesForAMissingFile) {
  EXPECT_THROW(OpenCds(*Dm.cdsKz, Path("Kz.db"), "Kz", false), Exception);
  EXPECT_FALSE(Dm.cdsKz->Active());
  ASSERT_TRUE(OpenCds(*Dm.cdsKz, Path("Kz.db"), "Kz", true));
  EXPECT_FALSE(QFile::exists(Path("Kz.db")));  // written at the next close
  EXPECT_EQ(Dm.cdsKz->RecordCount(), 0);
  Dm.cdsKz->Append();
  Dm.cdsKz->FieldByName("Kz")->SetAsString("0");
  Dm.cdsKz->FieldByName("Nam")->SetAsString("一般口座");
  Dm.cdsKz->Post();
  Dm.cdsKz->Close();
  ASSERT_TRUE(OpenCds(*Dm.cdsKz, Path("Kz.db"), "Kz", false));
  EXPECT_EQ(Dm.cdsKz->FieldByName("Nam")->AsString(), "一般口座");
}

TEST_F(LibDmTest, CloseCdsDiscardsReopenCdsWritesRereadCdsReloads) {
  ASSERT_TRUE(OpenCds(*Dm.cdsTr, Path("Tr.db"), "Tr", true));
  Dm.cdsTr->Close();
  // The bytes of the table without rows; they must be unchanged after a row is posted and CloseCds
  // drops it.
  const QByteArray empty = ReadFileBytes(Path("Tr.db"));
  ASSERT_TRUE(OpenCds(*Dm.cdsTr, Path("Tr.db"), "Tr", false));
  Dm.cdsTr->Append();
  Dm.cdsTr->FieldByName("Tr")->SetAsString("1");
  Dm.cdsTr->Post();
  ASSERT_TRUE(CloseCds(*Dm.cdsTr));
  EXPECT_EQ(ReadFileBytes(Path("Tr.db")), empty);

  ASSERT_TRUE(OpenCds(*Dm.cdsTr, Path("Tr.db"), "Tr", false));
  for (const char* tr : {"2", "1"}) {
    Dm.cdsTr->Append();
    Dm.cdsTr->FieldByName("Tr")->SetAsString(tr);
    Dm.cdsTr->Post();
  }
  // Rows 2 and 1 are written and read again, and the first one is then 1, so the Tr order survived
  // the reopening.
  ASSERT_TRUE(ReopenCds(*Dm.cdsTr));
  EXPECT_EQ(Dm.cdsTr->RecordCount(), 2);
  EXPECT_EQ(Dm.cdsTr->FieldByName("Tr")->AsString(), "1");  // order kept
  Dm.cdsTr->Delete();
  // The deletion was only in memory; reading the file again brings back both rows and keeps file
  // name and order.
  ASSERT_TRUE(RereadCds(*Dm.cdsTr));
  EXPECT_EQ(Dm.cdsTr->RecordCount(), 2);
  EXPECT_EQ(Dm.cdsTr->FileName(), Path("Tr.db"));
  EXPECT_EQ(Dm.cdsTr->IndexFieldNames(), "Tr");
}

TEST_F(LibDmTest, SameCdsFieldsComparesNamesExactlyTypesAndSizes) {
  TClientDataSet a, b;
  a.FieldDefs() = KzFieldDefs();
  b.FieldDefs() = KzFieldDefs();
  EXPECT_TRUE(SameCdsFields(a, b));
  // Only the case differs from Nam, which still counts as another layout.
  b.FieldDefs()[1].Name = "NAM";
  EXPECT_FALSE(SameCdsFields(a, b));
  b.FieldDefs() = KzFieldDefs();
  b.FieldDefs()[1].Size = 30;
  EXPECT_FALSE(SameCdsFields(a, b));
  b.FieldDefs() = KzFieldDefs();
  b.FieldDefs().Add("Extra", TFieldType::ftInteger);
  EXPECT_FALSE(SameCdsFields(a, b));
  // Open datasets compare the layout of their files.
  b.FieldDefs() = KzFieldDefs();
  b.CreateDataSet();
  b.SaveToFile(Path("K.db"));
  TClientDataSet c;
  c.SetFileName(Path("K.db"));
  c.Open();
  // a was never opened, so its declared fields are set against the layout c read from its file.
  EXPECT_TRUE(SameCdsFields(a, c));
  // A named dataset is written at close; without the name c has no file to write.
  c.SetFileName({});
}

TEST_F(LibDmTest, ChangeFlagsFollowPostsAndDeletes) {
  MakeCd();
  ASSERT_TRUE(OpenCds(*Dm.cdsTrading, Path("Trading.db"), {}, true));
  Dm.cdsTrading->Append();
  Dm.cdsTrading->FieldByName("Cd")->SetAsString("1332");
  Dm.cdsTrading->Post();
  EXPECT_TRUE(Dm.Dirty);
  EXPECT_FALSE(Dm.CdDirty || Dm.KzDirty || Dm.TrDirty);  // a trading post sets Dirty only

  ASSERT_TRUE(OpenCds(*Dm.cdsKz, Path("Kz.db"), "Kz", true));
  Dm.cdsKz->Append();
  Dm.cdsKz->Post();
  EXPECT_TRUE(Dm.KzDirty);
  EXPECT_FALSE(Dm.TrDirty || Dm.CdDirty);

  ASSERT_TRUE(OpenCds(*Dm.cdsCd, Path("Cd.db"), "Cd", false));
  ASSERT_TRUE(Dm.cdsCd_CloseOpen());
  // The clone is in code order, so its first row is the control row 0000; deleting it leaves three
  // of the four rows in the master too.
  Dm.cdsCd_->First();
  Dm.cdsCd_->Delete();  // through the clone
  EXPECT_TRUE(Dm.CdDirty);
  EXPECT_EQ(Dm.cdsCd->RecordCount(), 3);
}

TEST_F(LibDmTest, TheSettingsFileReachesThePickListAndTheDirtyFlag) {
  // The settings reader fills the share-quantity pick list from LstSu and
  // the writer takes it back as comma text.
  IniDataModule().SetLstSuCommaText("100,500,1000");
  EXPECT_EQ(Dm.LstSuList, QStringList({"100", "500", "1000"}));
  EXPECT_EQ(&GetLstSuList(), &Dm.LstSuList);
  Dm.LstSuList << "2 000";
  // An entry containing a space is quoted in the comma text, which tells it apart from two
  // entries.
  EXPECT_EQ(IniDataModule().LstSuCommaText(), "100,500,1000,\"2 000\"");
  IniDataModule().SetLstSuCommaText("");
  EXPECT_TRUE(Dm.LstSuList.isEmpty());

  EXPECT_FALSE(Dm.Dirty);
  IniDataModule().SetDirty();  // a settings file of another size
  EXPECT_TRUE(Dm.Dirty);
}

TEST_F(LibDmTest, CloneAndLookUpsOnTheStockMaster) {
  // Without an open master both calls answer false instead of raising.
  EXPECT_FALSE(Dm.cdsCd_CloseOpen());
  EXPECT_FALSE(LocateCd("1332"));
  MakeCd();
  ASSERT_TRUE(OpenCds(*Dm.cdsCd, Path("Cd.db"), "Cd", false));
  Dm.cdsCd->SetIndexFieldNames("Kn;Gs;Cd");
  ASSERT_TRUE(Dm.cdsCd_CloseOpen());
  EXPECT_TRUE(Dm.cdsCd_->IsClone());
  EXPECT_EQ(Dm.cdsCd_->IndexFieldNames(), "Cd");
  EXPECT_EQ(Dm.cdsCd_->FileName(), Dm.cdsCd->FileName());

  ASSERT_TRUE(LocateCtrlRow());
  EXPECT_EQ(Dm.cdsCd->RecNo(), 1);  // empty Kn, Gs sort first
  ASSERT_TRUE(LocateCd("usdjpy=x"));
  EXPECT_EQ(Dm.cdsCd->FieldByName("Nam")->AsString(), "ドル円");
  // A failed search leaves the cursor on the row found before.
  EXPECT_FALSE(LocateCd("9999"));
  EXPECT_EQ(Dm.cdsCd->FieldByName("Nam")->AsString(), "ドル円");
  Dm.cdsCd_->First();
  EXPECT_EQ(Dm.cdsCd_->FieldByName("Cd")->AsString(), "0000");
  EXPECT_EQ(Dm.cdsCd->FieldByName("Nam")->AsString(), "ドル円");  // own position
}

TEST_F(LibDmTest, CloseAllCdsWritesKeptFilesButNeverThroughTheClone) {
  MakeCd();
  const QByteArray cdBefore = ReadFileBytes(Path("Cd.db"));
  ASSERT_TRUE(OpenCds(*Dm.cdsCd, Path("Cd.db"), "Cd", false));
  ASSERT_TRUE(Dm.cdsCd_CloseOpen());
  ASSERT_TRUE(OpenCds(*Dm.cdsKz, Path("Kz.db"), "Kz", true));
  Dm.cdsKz->Append();
  Dm.cdsKz->FieldByName("Kz")->SetAsString("0");
  Dm.cdsKz->Post();
  // An edit through the clone is the master's edit: the master writes it,
  // the clone does not.
  Dm.cdsCd_->First();
  Dm.cdsCd_->Edit();
  Dm.cdsCd_->FieldByName("Nam")->SetAsString("制御行");
  Dm.cdsCd_->Post();
  // Kz.db reaches the disk only here, since a table created by OpenCds is not written until it
  // closes.
  CloseAllCds(&Dm, true);
  EXPECT_FALSE(Dm.cdsCd->Active() || Dm.cdsCd_->Active() || Dm.cdsKz->Active());
  EXPECT_TRUE(Dm.cdsCd_->FileName().isEmpty());
  EXPECT_TRUE(QFile::exists(Path("Kz.db")));
  EXPECT_NE(ReadFileBytes(Path("Cd.db")), cdBefore);
  ASSERT_TRUE(OpenCds(*Dm.cdsCd, Path("Cd.db"), "Cd", false));
  EXPECT_TRUE(LocateCtrlRow());
  EXPECT_EQ(Dm.cdsCd->FieldByName("Nam")->AsString(), "制御行");

  // Without KeepFileNames nothing is written.
  Dm.cdsCd->Edit();
  Dm.cdsCd->FieldByName("Nam")->SetAsString("x");
  Dm.cdsCd->Post();
  const QByteArray kept = ReadFileBytes(Path("Cd.db"));
  CloseAllCds(&Dm, false);
  EXPECT_EQ(ReadFileBytes(Path("Cd.db")), kept);
  EXPECT_TRUE(Dm.cdsCd->FileName().isEmpty());
}

}  // namespace
