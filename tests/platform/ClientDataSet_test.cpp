#include "platform/ClientDataSet.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <memory>
#include <vector>

#include "common/TestSupport.h"
#include "platform/Exception.h"

namespace {

TFieldDefs AllTypes() {
  return {{"Kz", TFieldType::ftString, 10}, {"No", TFieldType::ftInteger, 0}, {"Ks", TFieldType::ftCurrency, 0},
          {"Rt", TFieldType::ftFloat, 0},   {"On", TFieldType::ftBoolean, 0}, {"Up", TFieldType::ftDateTime, 0},
          {"Txt", TFieldType::ftMemo, 0}};
}

void AddRow(TClientDataSet& ds, const QString& kz, int no, const QString& txt = {}) {
  ds.Append();
  ds.FieldByName("Kz")->SetAsString(kz);
  ds.FieldByName("No")->SetAsInteger(no);
  if (!txt.isEmpty()) ds.FieldByName("Txt")->SetAsString(txt);
  ds.Post();
}

QStringList Walk(TClientDataSet& ds, const char* field = "Kz") {
  QStringList out;
  TField* f = ds.FieldByName(field);
  for (ds.First(); !ds.Eof(); ds.Next()) out << f->AsString();
  return out;
}

class DataSetTest : public ::testing::Test {
 protected:
  TScopedProgramFolder Folder;
  QString Path(const QString& name) const { return Folder.Path() + name; }
};

TEST_F(DataSetTest, EveryFieldTypeRoundTripsThroughAFile) {
  TClientDataSet ds(nullptr, "cdsA");
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName("kz")->SetAsString("日本");  // names ignore case
  ds.FieldByName("No")->SetAsInteger(-2147483647);
  ds.FieldByName("Ks")->SetAsCurrency(Currency::FromRaw(-922337203685477580));
  ds.FieldByName("Rt")->SetAsFloat(0.1);
  ds.FieldByName("On")->SetAsBoolean(true);
  ds.FieldByName("Up")->SetAsDateTime(45000.75);
  ds.FieldByName("Txt")->SetAsString(QString("メモ\r\n") + QString(70000, 'x'));
  ds.Post();
  ds.Append();  // an all-null row
  ds.Post();
  ds.SetFileName(Path("A.db"));
  ds.Close();

  TClientDataSet back(nullptr, "cdsB");
  back.SetFileName(Path("A.db"));
  back.Open();
  EXPECT_EQ(back.DataLayout(), AllTypes());
  EXPECT_TRUE(back.FieldDefs().IsEmpty());  // its own definitions stay as they were
  ASSERT_EQ(back.RecordCount(), 2);
  EXPECT_EQ(back.FieldByName("Kz")->AsString(), "日本");
  EXPECT_EQ(back.FieldByName("No")->AsInteger(), -2147483647);
  EXPECT_EQ(back.FieldByName("Ks")->AsCurrency().Raw(), -922337203685477580);
  EXPECT_EQ(back.FieldByName("Rt")->AsFloat(), 0.1);
  EXPECT_TRUE(back.FieldByName("On")->AsBoolean());
  EXPECT_EQ(back.FieldByName("Up")->AsDateTime(), 45000.75);
  EXPECT_EQ(back.FieldByName("Txt")->AsString().size(), 70004);
  back.Next();
  for (int i = 0; i < back.FieldCount(); ++i) EXPECT_TRUE(back.Fields(i)->IsNull()) << i;
  EXPECT_EQ(back.FieldByName("Ks")->AsCurrency(), Currency());
}

// A layout whose names repeat, case ignored, is refused; the names are
// compared as the field lookup compares them, in ASCII and beyond it.
TEST(DataSetLayout, RepeatedFieldNamesAreRefusedCaseIgnored) {
  struct TCase {
    std::vector<QString> Names;
    bool Taken;
  };
  const TCase cases[] = {
      {{"Kz", "No", "Ks"}, false},
      {{"Kz", "No", "kZ"}, true},
      {{"Scr_Field1", "Scr_Field2", "SCR_FIELD1"}, true},
      {{"Kz1", "Kz2", "Kz10", "Kz_1"}, false},
      {{"銘柄", "Kz", "銘柄"}, true},
      {{"ÄNDERUNG", "änderung"}, true},
      {{"Ａｂ", "ａＢ"}, true},  // full-width letters fold like ASCII ones
      {{"Ab", "Ａｂ"}, false},
      {{"Kz", "\u212Az"}, true},  // the Kelvin sign folds to k
  };
  for (const TCase& c : cases) {
    TClientDataSet ds;
    for (const QString& name : c.Names) ds.FieldDefs().Add(name, TFieldType::ftInteger);
    SCOPED_TRACE(qPrintable(c.Names.back()));
    if (c.Taken)
      EXPECT_THROW(ds.CreateDataSet(), Exception);
    else
      EXPECT_NO_THROW(ds.CreateDataSet());
  }
}

TEST_F(DataSetTest, ConversionsAndStringSize) {
  TClientDataSet ds;
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  ds.Append();
  TField* kz = ds.FieldByName("Kz");
  kz->SetAsString("漢字漢字漢字");  // 12 Shift_JIS bytes into a field of 10
  EXPECT_EQ(kz->AsString(), "漢字漢字漢");
  kz->SetAsString("abcdefgh漢");
  EXPECT_EQ(kz->AsString(), "abcdefgh漢");
  kz->SetAsString("abcdefghi漢");
  EXPECT_EQ(kz->AsString(), "abcdefghi");  // never half a character
  ds.FieldByName("Ks")->SetAsString("1234.56785");
  EXPECT_EQ(ds.FieldByName("Ks")->AsString(), "1234.5678");  // ties to even
  EXPECT_EQ(ds.FieldByName("Ks")->AsInteger(), 1235);
  ds.FieldByName("No")->SetAsDateTime(45000.9);
  EXPECT_EQ(ds.FieldByName("No")->AsInteger(), 45000);
  EXPECT_EQ(ds.FieldByName("No")->AsCurrency(), Currency(45000));
  ds.FieldByName("Up")->SetAsString("2024/01/04 09:30:00");
  EXPECT_EQ(ds.FieldByName("Up")->AsString(), "2024/01/04 09:30:00");
  EXPECT_THROW(ds.FieldByName("No")->SetAsString("12x"), Exception);
  EXPECT_THROW(ds.FieldByName("Nope"), Exception);
  EXPECT_EQ(ds.FindField("Nope"), nullptr);
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_THROW(ds.FieldByName("No")->SetAsInteger(1), Exception);  // not editing
}

TEST_F(DataSetTest, EditPostCancelDeleteAndEvents) {
  TClientDataSet ds;
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  int posts = 0, deletes = 0;
  ds.AfterPost = [&](TClientDataSet&) { ++posts; };
  ds.AfterDelete = [&](TClientDataSet&) { ++deletes; };
  AddRow(ds, "A", 1);
  AddRow(ds, "C", 3);
  ds.First();
  ds.Next();
  ds.Insert();  // before "C"
  ds.FieldByName("Kz")->SetAsString("B");
  ds.Post();
  EXPECT_EQ(Walk(ds), QStringList({"A", "B", "C"}));
  ds.First();
  ds.Edit();
  ds.FieldByName("Kz")->SetAsString("Z");
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("Kz")->AsString(), "A");
  ds.Edit();
  ds.FieldByName("Kz")->SetAsString("X");
  ds.Next();  // moving posts the edit
  EXPECT_EQ(Walk(ds), QStringList({"X", "B", "C"}));
  EXPECT_EQ(posts, 4);
  ds.Last();
  ds.Delete();
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(ds.FieldByName("Kz")->AsString(), "B");  // the last row becomes current
  EXPECT_EQ(ds.RecordCount(), 2);
  ds.EmptyDataSet();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Bof() && ds.Eof());
  EXPECT_THROW(ds.Delete(), Exception);
}

TEST_F(DataSetTest, IndexOrderOnSeveralFieldsFollowsEdits) {
  TClientDataSet ds;
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  AddRow(ds, "B", 2);
  AddRow(ds, "A", 9);
  AddRow(ds, "B", 1);
  AddRow(ds, "", 5);  // null sorts first
  ds.SetIndexFieldNames("Kz;No");
  EXPECT_EQ(Walk(ds, "No"), QStringList({"5", "9", "1", "2"}));
  ds.First();
  ds.Next();
  EXPECT_EQ(ds.RecNo(), 2);
  ds.Edit();
  ds.FieldByName("Kz")->SetAsString("C");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("No")->AsInteger(), 9);  // the cursor follows the row
  EXPECT_EQ(ds.RecNo(), 4);
  AddRow(ds, "B", 0);
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(Walk(ds, "No"), QStringList({"5", "0", "1", "2", "9"}));
  EXPECT_THROW(ds.SetIndexFieldNames("Kz;Nope"), Exception);
  EXPECT_EQ(ds.IndexFieldNames(), "Kz;No");
  // The file keeps the order of entry.
  ds.SetFileName(Path("I.db"));
  ds.Close();
  ds.SetIndexFieldNames("");
  ds.Open();
  EXPECT_EQ(Walk(ds, "No"), QStringList({"2", "9", "1", "5", "0"}));
}

TEST_F(DataSetTest, LocateOnOneOrSeveralFields) {
  TClientDataSet ds;
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  AddRow(ds, "usd", 1);
  AddRow(ds, "USD", 2);
  AddRow(ds, "ｕｓｄ", 3);
  AddRow(ds, "", 4);
  ds.SetIndexFieldNames("No");
  ds.Last();
  EXPECT_TRUE(ds.Locate("Kz", "USD"));
  EXPECT_EQ(ds.FieldByName("No")->AsInteger(), 2);
  EXPECT_TRUE(ds.Locate("kz", "USD", loCaseInsensitive));
  EXPECT_EQ(ds.FieldByName("No")->AsInteger(), 1);
  EXPECT_TRUE(ds.Locate("Kz", "ＵＳＤ", loCaseInsensitive));  // full-width letters fold too
  EXPECT_EQ(ds.FieldByName("No")->AsInteger(), 3);
  EXPECT_TRUE(ds.Locate("Kz;No", QVariantList{"Usd", 2}, loCaseInsensitive));
  EXPECT_EQ(ds.FieldByName("No")->AsInteger(), 2);
  EXPECT_TRUE(ds.Locate("Kz", "u", loPartialKey));
  EXPECT_EQ(ds.FieldByName("No")->AsInteger(), 1);
  EXPECT_TRUE(ds.Locate("Kz", ""));
  EXPECT_EQ(ds.FieldByName("No")->AsInteger(), 4);
  EXPECT_FALSE(ds.Locate("Kz;No", QVariantList{"USD", 1}));
  EXPECT_EQ(ds.FieldByName("No")->AsInteger(), 4);  // a miss keeps the position
  EXPECT_THROW(ds.Locate("Kz;No", "USD"), Exception);
}

TEST_F(DataSetTest, FiltersByExpressionAndHandler) {
  TClientDataSet ds;
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  for (int i = 1; i <= 6; ++i) AddRow(ds, i % 2 ? "O" : "E", i);
  ds.SetFilter("(3 <= No) and (Kz = 'O') or No = 2");
  ds.SetFiltered(true);
  EXPECT_EQ(Walk(ds, "No"), QStringList({"2", "3", "5"}));
  ds.OnFilterRecord = [](TClientDataSet& d) { return d.FieldByName("No")->AsInteger() != 5; };
  ds.SetFiltered(true);
  EXPECT_EQ(Walk(ds, "No"), QStringList({"2", "3"}));
  // A posted row that no longer passes leaves the view.
  ds.First();
  ds.Edit();
  ds.FieldByName("No")->SetAsInteger(1);
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_THROW(ds.SetFilter("No = "), Exception);
  EXPECT_THROW(ds.SetFilter("Nope = 1"), Exception);
  ds.SetFiltered(false);
  EXPECT_EQ(ds.RecordCount(), 6);
  ds.OnFilterRecord = nullptr;
  ds.SetFilter("not (Kz <> 'E')");
  ds.SetFiltered(true);
  EXPECT_EQ(Walk(ds, "No"), QStringList({"1", "4", "6"}));  // the edited row is an "E" too
}

TEST_F(DataSetTest, AnObserverMayDestroyAnotherCursorWhileItIsTold) {
  TClientDataSet ds(nullptr, "cdsCd");
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  auto first = std::make_unique<TClientDataSet>(nullptr, "cdsCd_1");
  auto second = std::make_unique<TClientDataSet>(nullptr, "cdsCd_2");
  first->CloneCursor(ds);
  second->CloneCursor(ds);
  int secondTold = 0;
  // Whichever of the two is told first destroys the other.
  first->AddObserver([&] { second.reset(); });
  second->AddObserver([&] {
    ++secondTold;
    first.reset();
  });
  AddRow(ds, "A", 1);  // under ASan a call on the destroyed cursor fails here
  EXPECT_TRUE(!first || !second);
  EXPECT_LE(secondTold, 1);
}

TEST_F(DataSetTest, ClonesShareRowsKeepTheirOwnOrderAndNeverWrite) {
  TClientDataSet ds(nullptr, "cdsCd");
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  AddRow(ds, "B", 1);
  AddRow(ds, "A", 2);
  ds.SetFileName(Path("C.db"));
  ds.Close();
  ds.Open();
  ds.Last();

  TClientDataSet clone(nullptr, "cdsCd_");
  clone.CloneCursor(ds);
  EXPECT_TRUE(clone.IsClone());
  EXPECT_EQ(clone.FieldByName("Kz")->AsString(), "A");  // starts on the source's row
  clone.SetIndexFieldNames("Kz");
  clone.SetFileName(ds.FileName());
  EXPECT_EQ(Walk(clone), QStringList({"A", "B"}));
  EXPECT_EQ(ds.FieldByName("Kz")->AsString(), "A");  // the source keeps its place
  EXPECT_EQ(ds.IndexFieldNames(), "");

  clone.First();
  clone.Edit();
  clone.FieldByName("Kz")->SetAsString("C");
  clone.Post();
  AddRow(ds, "D", 3);
  EXPECT_EQ(Walk(ds), QStringList({"B", "C", "D"}));
  EXPECT_EQ(Walk(clone), QStringList({"B", "C", "D"}));
  ds.First();
  ds.Delete();
  EXPECT_EQ(Walk(clone), QStringList({"C", "D"}));

  const QByteArray before = ReadFileBytes(Path("C.db"));
  clone.Close();  // a clone never writes
  EXPECT_EQ(ReadFileBytes(Path("C.db")), before);
  ds.Close();
  EXPECT_NE(ReadFileBytes(Path("C.db")), before);
}

TEST_F(DataSetTest, SaveOnCloseAndDiscardWhenTheFileNameIsCleared) {
  TClientDataSet ds;
  ds.SetFileName(Path("missing.db"));
  EXPECT_THROW(ds.Open(), Exception);
  EXPECT_FALSE(ds.Active());

  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();  // created empty: the file appears at the close
  EXPECT_FALSE(QFile::exists(Path("missing.db")));
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 0);
  AddRow(ds, "A", 1);
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 1);
  AddRow(ds, "B", 2);
  ds.SetFileName("");
  ds.Close();  // discarded
  ds.SetFileName(Path("missing.db"));
  ds.Open();
  EXPECT_EQ(Walk(ds), QStringList({"A"}));
  ds.Close();

  ASSERT_TRUE(WriteFileBytes(Path("zero.db"), {}));
  ds.SetFileName(Path("zero.db"));
  try {
    ds.Open();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains("空です")) << e.Message().toStdString();
  }
  EXPECT_FALSE(ds.Active());
}

// Every cut and every single changed byte of a table file is refused with a
// clear error, and the dataset stays closed.
TEST_F(DataSetTest, DamagedFilesAreRefused) {
  TClientDataSet ds;
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  AddRow(ds, "A", 1, "memo");
  AddRow(ds, "B", 2);
  ds.SaveToFile(Path("good.db"));
  const QByteArray good = ReadFileBytes(Path("good.db"));
  ASSERT_GT(good.size(), 100);
  TClientDataSet probe;
  auto refused = [&](const QByteArray& bytes) {
    WriteFileBytes(Path("bad.db"), bytes);
    probe.SetFileName(Path("bad.db"));
    try {
      probe.Open();
    } catch (const Exception& e) {
      return !probe.Active() && e.Message().contains("bad.db");
    }
    return false;
  };
  for (int len = 0; len < good.size(); ++len) ASSERT_TRUE(refused(good.left(len))) << "cut at " << len;
  ASSERT_TRUE(refused(good + '\0'));
  for (int i = 0; i < good.size(); ++i) {
    QByteArray bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0x01);
    ASSERT_TRUE(refused(bad)) << "byte " << i;
    bad[i] = static_cast<char>(good[i] ^ 0xFF);
    ASSERT_TRUE(refused(bad)) << "byte " << i;
  }
}

// A save that fails midway leaves the previous file as it was: a full disk
// (the write fails) and a writer killed in the middle of writing.
TEST_F(DataSetTest, AFailedSaveLeavesThePreviousFileIntact) {
  TClientDataSet ds;
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  AddRow(ds, "A", 1);
  ds.SetFileName(Path("T.db"));
  ds.Close();
  const QByteArray before = ReadFileBytes(Path("T.db"));
  ds.Open();
  for (int i = 0; i < 5000; ++i) AddRow(ds, "B", i, QString(40, 'm'));

  for (const bool killed : {false, true}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The file size limit makes the write fail (full disk) or, with its
      // signal left to its default action, kills the writer mid-write.
      signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
      rlimit limit{64 * 1024, 64 * 1024};
      setrlimit(RLIMIT_FSIZE, &limit);
      try {
        ds.Close();
      } catch (const Exception&) {
        _exit(ds.Active() && ds.RecordCount() == 5001 ? 42 : 1);  // refused, nothing lost in memory
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (killed) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 42);
      // The failed writer removed its temporary file.
      EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    EXPECT_EQ(ReadFileBytes(Path("T.db")), before);
  }
  ds.Close();  // a save that can finish replaces the file
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 5001);
}

// An index on one numeric field checks the rows' order with the slot type
// fixed; the order is the one the general comparison gives: nulls first,
// equal values in the order of entry.
TEST_F(DataSetTest, IndexOnOneNumericFieldOrdersNullsFirstAndKeepsTiesInEntryOrder) {
  struct TCase {
    const char* Field;
    std::vector<int> Values;  // 0: null
    QStringList Order;        // Kz in the index order
  };
  const TCase cases[] = {
      {"No", {1, 2, 2, 3}, {"a", "b", "c", "d"}},  // in order already
      {"No", {1, 0}, {"b", "a"}},                  // a null after a value
      {"No", {0, 0, 5}, {"a", "b", "c"}},
      {"No", {3, 1, 2, 1}, {"b", "d", "c", "a"}},
      {"Ks", {-2, 0, -3}, {"b", "c", "a"}},
      {"Rt", {2, 1, 0}, {"c", "b", "a"}},
      {"Up", {7, 7, 6}, {"c", "a", "b"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Field);
    TClientDataSet ds;
    ds.FieldDefs() = AllTypes();
    ds.CreateDataSet();
    for (size_t i = 0; i < c.Values.size(); ++i) {
      ds.Append();
      ds.FieldByName("Kz")->SetAsString(QString(QChar('a' + int(i))));
      if (c.Values[i] != 0) ds.FieldByName(c.Field)->SetAsInteger(c.Values[i]);
      ds.Post();
    }
    ds.SetFileName(Path("O.db"));
    ds.Close();
    ds.SetIndexFieldNames(c.Field);
    ds.Open();
    EXPECT_EQ(Walk(ds), c.Order);
    ds.SetFileName({});
    ds.Close();
  }
}

// The record view reads each row as the cursor's fields read it, in the
// current order, without moving the cursor; an edit is posted first.
TEST_F(DataSetTest, RecordViewReadsEveryRowAsTheFieldsDo) {
  TClientDataSet ds;
  ds.FieldDefs() = AllTypes();
  ds.CreateDataSet();
  AddRow(ds, "B", 2, "メモ");
  AddRow(ds, "A", 9);
  ds.Append();  // an all-null row
  ds.Post();
  ds.Append();
  ds.FieldByName("Ks")->SetAsCurrency(Currency::FromRaw(-15));
  ds.FieldByName("Rt")->SetAsFloat(0.5);
  ds.FieldByName("Up")->SetAsDateTime(45000.25);
  ds.FieldByName("Kz")->SetAsString("C");
  ds.SetIndexFieldNames("Kz");
  const auto rows = ds.RecordView();  // posts the row
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  ASSERT_EQ(rows.Count(), 4);
  const int at = ds.RecNo();
  TField* kz = ds.FieldByName("Kz");
  TField* no = ds.FieldByName("No");
  TField* ks = ds.FieldByName("Ks");
  TField* rt = ds.FieldByName("Rt");
  TField* up = ds.FieldByName("Up");
  TField* txt = ds.FieldByName("Txt");
  QStringList seen;
  for (int p = 0; p < rows.Count(); ++p) {
    const uint8_t* rec = rows.At(p);
    seen << kz->TextIn(rec);
    ds.SetRecNo(p + 1);
    EXPECT_EQ(kz->TextIn(rec), kz->AsString());
    EXPECT_EQ(no->IntegerIn(rec), no->AsInteger());
    EXPECT_EQ(ks->CurrencyIn(rec), ks->AsCurrency());
    EXPECT_EQ(rt->FloatIn(rec), rt->AsFloat());
    EXPECT_EQ(up->FloatIn(rec), up->AsDateTime());
    EXPECT_EQ(txt->TextIn(rec), txt->AsString());
  }
  EXPECT_EQ(seen, QStringList({"", "A", "B", "C"}));
  ds.SetRecNo(at);
  EXPECT_EQ(ds.RecNo(), at);
  ds.Close();
  EXPECT_THROW(ds.RecordView(), Exception);
}

TEST_F(DataSetTest, OwnedDataSetsInCreationOrder) {
  QObject owner;
  auto* a = new TClientDataSet(&owner, "cdsA");
  new QObject(&owner);
  auto* b = new TClientDataSet(&owner, "cdsB");
  EXPECT_EQ(OwnedDataSets(&owner), (std::vector<TClientDataSet*>{a, b}));
}

}  // namespace
