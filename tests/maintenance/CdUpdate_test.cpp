// The stock-code master update: the merge of the previous master into the
// reference, the normalisations, and the run on the files.
#include "maintenance/CdUpdate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "common/LoopbackServer.h"
#include "components/files/Http.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

namespace {

// One master row: "Kn Sj Gs Ns Cd Nam Dust" plus optional fields.
struct TRow {
  const char *Kn, *Sj, *Gs, *Cd, *Nam, *Dust;
  // Has a default so that most rows can leave it out.
  std::map<QString, QString> More{};
};

// Builds the dataset from nothing, so it must be given a fresh one. Rows with the same Cd may both
// go in, which the duplicate test relies on.
void Fill(TClientDataSet& ds, const std::vector<TRow>& rows) {
  ds.FieldDefs() = CdFieldDefs();
  ds.CreateDataSet();
  for (const TRow& r : rows) {
    ds.Append();
    auto set = [&ds](const char* f, const QString& v) { ds.FieldByName(QLatin1String(f))->SetAsString(v); };
    set("Kn", QString::fromUtf8(r.Kn));
    set("Sj", QString::fromUtf8(r.Sj));
    set("Gs", QString::fromUtf8(r.Gs));
    set("Cd", QString::fromUtf8(r.Cd));
    set("Nam", QString::fromUtf8(r.Nam));
    set("Dust", QString::fromUtf8(r.Dust));
    // Written after the fixed columns, so an entry here that names one of them would win.
    for (const auto& [f, v] : r.More) ds.FieldByName(f)->SetAsString(v);
    ds.Post();
  }
  ds.SetIndexFieldNames(QStringLiteral("Cd"));
}

QString Get(TClientDataSet& ds, const char* cd, const char* field) {
  if (!ds.Locate(QStringLiteral("Cd"), QString::fromUtf8(cd))) return QStringLiteral("<none>");
  return ds.FieldByName(QLatin1String(field))->AsString();
}

// The report numbers per code, from the lines' texts.
struct TReports {
  QStringList Lines;
  TCdUpdateHooks Hooks;
  TReports() {
    // The hook holds a pointer to this object, so a TReports must stay where it was built: the
    // hook of a copy would still write to the Lines of the first one.
    Hooks.Report = [this](const QString& l) { Lines << l; };
  }
  // A line belongs to a code when it starts with "[ code：", and its number is found by comparing
  // the end of the line with each text. Numbers come back in the order of the lines. One that is
  // not in the list below is not seen at all, so a test expecting a new number must add it there.
  QList<int> Of(const QString& cd) const {
    QList<int> out;
    for (const QString& l : Lines) {
      if (!l.startsWith(QStringLiteral("[ %1：").arg(cd))) continue;
      for (int no : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 50, 51, 60, 98, 99})
        if (l.endsWith(CdUpdateText(no))) out << no;
    }
    return out;
  }
};

}  // namespace

// oldCds plays the user's master and newCds the reference, which is changed in place and holds the
// result. Each code stands for one case: in both, only in the old one, only in the reference, or
// in the trash.
TEST(CdUpdate, TheMergeKeepsTheUsersDataAndDropsWhatNobodyUses) {
  TClientDataSet oldCds, newCds;
  // 1111, 2222, 1305, AAPL and 9999 exist only here. 6758 and 6501 are trash here but live rows in
  // the reference, so the user's Dust has to win over the reference's.
  Fill(oldCds, {
                   {"", "", "", "0000", "", "0"},
                   {"A0", "P1", "3700", "7203", "トヨタ(旧)", "0",
                    {{"Grp", "1,2"}, {"Txt", "メモ"}, {"Ed", "1234"}, {"Ns", "C1"}}},
                   {"A0", "P2", "3650", "1111", "上場廃止", "0"},
                   {"A0", "P2", "3650", "2222", "取引あり", "0", {{"Rate", "7"}}},
                   {"A2", "", "ETF", "1305", "ＥＴＦ", "0"},
                   {"B0", "NY", "", "AAPL", "アップル", "0"},
                   {"A0", "P1", "", "9999", "ごみ", "1"},
                   {"A0", "P1", "", "6758", "ソニー", "1"},
                   {"A0", "P1", "", "6501", "日立", "1"},
                   {"C0", "HK", "", "0700.HK", "テンセント(私)", "0"},
                   {"A0", "P1", "", "8306", "三菱", "0", {{"Grp", "5"}}},
               });
  Fill(newCds, {
                   {"", "", "", "0000", "", "0"},
                   {"A0", "P1", "3700", "7203", "トヨタ自動車", "0", {{"Ns", "C1"}}},
                   {"A0", "P1", "", "6758", "ソニーＧ", "0"},
                   {"A0", "P1", "", "6501", "日立", "0"},
                   {"C0", "HK", "", "0700.HK", "騰訊", "0"},
                   {"A0", "P2", "", "8306", "三菱ＵＦＪ", "0"},
                   {"A0", "P1", "", "1234", "新規上場", "0"},
               });
  TCdUpdateOptions o;
  o.NameMode = cunNotChinese;
  o.DustDel = true;
  TReports r;
  // The set holds the codes still in use by trading. It alone separates 2222, which is kept, from
  // 1111, which is dropped, and 6501 from 6758 among the trash.
  MergeCdMasters(oldCds, newCds, {QStringLiteral("2222"), QStringLiteral("6501")}, o, r.Hooks);

  EXPECT_EQ(Get(newCds, "7203", "Nam"), QStringLiteral("トヨタ自動車")) << "a domestic stock takes the new name";
  EXPECT_EQ(Get(newCds, "7203", "Grp"), QStringLiteral("1,2"));
  EXPECT_EQ(Get(newCds, "7203", "Txt"), QStringLiteral("メモ"));
  EXPECT_EQ(Get(newCds, "7203", "Ed"), QStringLiteral("1234")) << "the figures of the last read";
  // Only the name differs between the two masters, so report 1 stands alone; carrying over Grp,
  // Txt and Ed is not reported.
  EXPECT_EQ(r.Of(QStringLiteral("7203")), QList<int>{1});
  EXPECT_EQ(Get(newCds, "1111", "Cd"), QStringLiteral("<none>"));
  EXPECT_EQ(r.Of(QStringLiteral("1111")), QList<int>{99});
  EXPECT_EQ(Get(newCds, "2222", "Nam"), QStringLiteral("取引あり")) << "the trading record still uses it";
  // The old row had Rate 7; a row carried over for its trades comes back with 0.
  EXPECT_EQ(Get(newCds, "2222", "Rate"), QStringLiteral("0"));
  EXPECT_EQ(r.Of(QStringLiteral("2222")), QList<int>{50});
  EXPECT_EQ(r.Of(QStringLiteral("1305")), QList<int>{99}) << "an unlisted fund goes";
  EXPECT_EQ(Get(newCds, "AAPL", "Kn"), QStringLiteral("B0")) << "a US stock is carried";
  EXPECT_EQ(r.Of(QStringLiteral("9999")), QList<int>{99});
  EXPECT_EQ(Get(newCds, "6758", "Cd"), QStringLiteral("<none>")) << "trash without trades is removed";
  EXPECT_EQ(Get(newCds, "6501", "Dust"), QStringLiteral("1")) << "trash with trades stays in the trash";
  EXPECT_EQ(Get(newCds, "0700.HK", "Nam"), QStringLiteral("テンセント(私)")) << "a Chinese stock keeps the user's name";
  EXPECT_TRUE(r.Of(QStringLiteral("0700.HK")).isEmpty());
  EXPECT_EQ(Get(newCds, "8306", "Sj"), QStringLiteral("P2")) << "the reference's market stands";
  EXPECT_EQ(Get(newCds, "8306", "Grp"), QStringLiteral("5"));
  // The order counts here: the market change from P1 to P2 (3) is reported before the new name
  // (1).
  EXPECT_EQ(r.Of(QStringLiteral("8306")), (QList<int>{3, 1}));
  EXPECT_EQ(r.Of(QStringLiteral("1234")), QList<int>{0});
  // The new row came without Ns, and the merge fills in Z1.
  EXPECT_EQ(Get(newCds, "1234", "Ns"), QStringLiteral("Z1"));
}

// The same two stocks run through three settings. cunAll takes both new names, cunNone keeps both
// old ones, and cunNotChinese renames 7203 but leaves 0700.HK alone.
TEST(CdUpdate, NameAndMemoOptions) {
  const std::vector<TRow> before{{"A0", "P1", "", "7203", "旧名", "0", {{"Txt", "メモ"}, {"Txt2", "二"}}},
                                 {"C0", "HK", "", "0700.HK", "旧名", "0"}};
  // The reference brings a memo of its own to show that it does not survive: with CopyMemo the
  // user's "メモ" replaces it, and without CopyMemo the field ends up empty.
  const std::vector<TRow> after{{"A0", "P1", "", "7203", "新名", "0", {{"Txt", "参照側"}}},
                                {"C0", "HK", "", "0700.HK", "新名", "0"}};
  const struct {
    int Mode;
    bool Memo;
    const char *Domestic, *Chinese, *Txt;
  } cases[] = {{cunAll, true, "新名", "新名", "メモ"},
               {cunNone, true, "旧名", "旧名", "メモ"},
               {cunNotChinese, false, "新名", "旧名", ""}};
  for (const auto& c : cases) {
    TClientDataSet oldCds, newCds;
    Fill(oldCds, before);
    Fill(newCds, after);
    TCdUpdateOptions o;
    o.NameMode = c.Mode;
    o.CopyMemo = c.Memo;
    TReports r;
    MergeCdMasters(oldCds, newCds, {}, o, r.Hooks);
    EXPECT_EQ(Get(newCds, "7203", "Nam"), QString::fromUtf8(c.Domestic)) << c.Mode;
    EXPECT_EQ(Get(newCds, "0700.HK", "Nam"), QString::fromUtf8(c.Chinese)) << c.Mode;
    EXPECT_EQ(Get(newCds, "7203", "Txt"), QString::fromUtf8(c.Txt)) << c.Mode;
    EXPECT_EQ(Get(newCds, "7203", "Txt2"), c.Memo ? QStringLiteral("二") : QString());
    // The names differ, but the old one stays, so there is no change to report.
    if (c.Mode == cunNone) EXPECT_FALSE(r.Of(QStringLiteral("7203")).contains(1)) << "no name report";
  }
}

// With an empty old master every row is new and reports 0. On top of that, 2 tells of a changed
// Kn, 3 of a changed Sj and 4 of a changed Gs. Row 1004 goes from E0/XX to B0/NY and so gives 0, 2
// and 3. In row 1001 Sj is merely cleared along with the move to A2, and no 3 follows.
TEST(CdUpdate, TheSecondPassNormalisesEveryRow) {
  const struct {
    TRow In;
    const char *Kn, *Sj, *Gs, *Cd;
    QList<int> Reports;
  } cases[] = {
      {{"A0", "F0", "", "1000", "n", "0", {{"Ns", "A1"}}}, "A0", "JP", "", "1000", {0, 3}},
      {{"A0", "T9", "ETF", "1001", "n", "0", {{"Ns", "A1"}}}, "A2", "", "ETF", "1001", {0, 2}},
      {{"C4", "", "", "1002", "n", "0"}, "E4", "", "", "1002", {0, 2}},
      {{"C0", "", "", "0005.hk", "n", "0"}, "C0", "HK", "", "0005.HK", {0, 3}},
      {{"C0", "HK", "", "600000.SZ", "n", "0"}, "C0", "SS", "", "600000.SZ", {0, 3}},
      {{"A0", "", "", "1003.SS", "n", "0", {{"Ns", "A1"}}}, "C2", "", "ETF", "1003.SS", {0, 2, 4}},
      {{"E0", "XX", "", "1004", "n", "0"}, "B0", "NY", "", "1004", {0, 2, 3}},
      {{"E0", "", "", "MSFT", "n", "0"}, "E0", "", "", "MSFT", {0}},
      {{"B0", "HC", "9990", "1005", "n", "0"}, "B0", "JQ", "REIT", "1005", {0, 3, 4}},
      {{"A0", "o1", "", "1006", "n", "0", {{"Ns", "A1"}}}, "A0", "T1", "", "1006", {0, 3}},
  };
  for (const auto& c : cases) {
    TClientDataSet oldCds, newCds;
    Fill(oldCds, {});
    Fill(newCds, {c.In});
    TReports r;
    MergeCdMasters(oldCds, newCds, {}, {}, r.Hooks);
    ASSERT_EQ(newCds.RecordCount(), 1) << c.In.Cd;
    // Read from the only row and not through Get, because the code itself may have been rewritten,
    // as 0005.hk is to 0005.HK.
    newCds.First();
    EXPECT_EQ(newCds.FieldByName(QStringLiteral("Kn"))->AsString(), QString::fromUtf8(c.Kn)) << c.In.Cd;
    EXPECT_EQ(newCds.FieldByName(QStringLiteral("Sj"))->AsString(), QString::fromUtf8(c.Sj)) << c.In.Cd;
    EXPECT_EQ(newCds.FieldByName(QStringLiteral("Gs"))->AsString(), QString::fromUtf8(c.Gs)) << c.In.Cd;
    EXPECT_EQ(newCds.FieldByName(QStringLiteral("Cd"))->AsString(), QString::fromUtf8(c.Cd));
    // A line may carry the code as given or as normalised, so both are collected. Where the two
    // are equal every line is found twice; sorting and dropping repeats cures that, and also means
    // the order of the reports is not tested here.
    QList<int> got = r.Of(QString::fromUtf8(c.In.Cd)) + r.Of(QString::fromUtf8(c.Cd));
    std::sort(got.begin(), got.end());
    got.erase(std::unique(got.begin(), got.end()), got.end());
    EXPECT_EQ(got, c.Reports) << c.In.Cd;
  }
}

// IBM stands twice, and the first row stays. ABC and abc only collide once upper-cased, and there
// the later row wins because it carries a group. Four rows become two, with one report 98 for each
// row dropped.
TEST(CdUpdate, DuplicatesAndCaseCollisionsKeepOneRowWithTheUsersData) {
  TClientDataSet oldCds, newCds;
  Fill(oldCds, {});
  Fill(newCds, {{"B0", "NY", "", "IBM", "参照", "0"},
                {"B0", "NY", "", "IBM", "重複", "0"},
                {"B0", "NY", "", "ABC", "参照", "0"},
                {"B0", "NY", "", "abc", "利用者", "0", {{"Grp", "3"}}}});
  TReports r;
  MergeCdMasters(oldCds, newCds, {}, {}, r.Hooks);
  EXPECT_EQ(newCds.RecordCount(), 2);
  EXPECT_EQ(Get(newCds, "IBM", "Nam"), QStringLiteral("参照"));
  EXPECT_EQ(Get(newCds, "ABC", "Grp"), QStringLiteral("3")) << "the row with the group stays, upper-cased";
  EXPECT_EQ(r.Lines.filter(CdUpdateText(98)).size(), 2);
}

TEST(CdUpdate, OldShanghaiCodesOfEightCharactersOnly) {
  const struct {
    const char *In, *Out;
  } cases[] = {{"61234.SS", "601234.SS"}, {"61234.ss", "601234.ss"}, {"6123.SS", "6123.SS"}, {"51234.SS", "51234.SS"},
               {"612345.SS", "612345.SS"}};
  for (const auto& c : cases) EXPECT_EQ(ConvertShanghaiCd(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

namespace {

// A program's files: the sample master, the local master and the trading
// record.
class CdUpdateRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Files.Sample = Dir.filePath(QStringLiteral("Sample/Cd.db"));
    Files.Local = Dir.filePath(QStringLiteral("Cd.db"));
    Files.Trading = Dir.filePath(QStringLiteral("Trading.db"));
    QDir(Dir.path()).mkpath(QStringLiteral("Sample"));
    Save(Files.Sample, {{"", "", "", "0000", "", "0"}, {"A0", "P1", "", "7203", "トヨタ自動車", "0"}});
    // The local master differs from the sample in two ways that a run must handle: a group on
    // 7203, and a Shanghai code in the old form that the sample lacks.
    Save(Files.Local, {{"", "", "", "0000", "", "0"},
                       {"A0", "P1", "", "7203", "トヨタ", "0", {{"Grp", "1"}}},
                       {"C0", "SS", "", "61234.SS", "上海", "0"}});
    TClientDataSet t;
    t.FieldDefs() = TradingFieldDefs();
    t.CreateDataSet();
    // One code needs the Shanghai conversion, the other only upper case. The first also keeps its
    // master row in use, so the merge does not drop it.
    for (const char* cd : {"61234.SS", "ibm"}) {
      t.Append();
      t.FieldByName(QStringLiteral("Cd"))->SetAsString(QString::fromUtf8(cd));
      t.Post();
    }
    t.SaveToFile(Files.Trading);
  }
  static void Save(const QString& file, const std::vector<TRow>& rows) {
    TClientDataSet ds;
    Fill(ds, rows);
    ds.SaveToFile(file);
  }
  // A file that cannot be opened gives an empty array, which differs from the contents of any
  // saved master.
  static QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The index sorts the codes, so the tests compare what a file holds and not the order in which
  // its rows were stored.
  QStringList Codes(const QString& file) {
    TClientDataSet ds;
    ds.LoadFromFile(file);
    ds.SetIndexFieldNames(QStringLiteral("Cd"));
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName(QStringLiteral("Cd"))->AsString();
    return out;
  }
  QTemporaryDir Dir;
  TCdUpdateFiles Files;
  TReports R;
  QStringList Errors;
};

}  // namespace

TEST_F(CdUpdateRunTest, ARunRebuildsTheMasterAndKeepsTheOldOneAsBak) {
  // TReports connects only the Report hook; a test that wants the error texts has to connect Error
  // itself.
  R.Hooks.Error = [this](const QString& e) { Errors << e; };
  TCdUpdateOptions o;
  o.UpperTrading = true;
  const TCdUpdateResult res = RunCdUpdate(Files, TCdUpdateMode::Update, o, {}, R.Hooks);
  ASSERT_TRUE(res.Ok) << Errors.join(u'\n').toStdString();
  EXPECT_EQ(Codes(Files.Local), (QStringList{"0000", "601234.SS", "7203"}));
  // The backup holds the three rows of the previous master.
  EXPECT_EQ(Codes(Dir.filePath(QStringLiteral("Cd.bak"))).size(), 3);
  EXPECT_EQ(Codes(Files.Trading), (QStringList{"601234.SS", "IBM"})) << "converted, then upper-cased";
  // 60 belongs to the code conversion and 50 to a row kept for its trades. The 50 under the new
  // code shows that the trading record was converted before the merge looked codes up in it; with
  // 61234.SS still there, the row would count as unused.
  EXPECT_EQ(R.Of(QStringLiteral("601234.SS")), (QList<int>{60, 50}));
  // The trash header is reported even when nothing was removed.
  EXPECT_TRUE(R.Lines.contains(CdDustHeader(0)));
  EXPECT_EQ(CdDustHeader(0), QString(35, u' ') + QStringLiteral("----- ごみ箱削除 0 銘柄 -----"));
}

TEST_F(CdUpdateRunTest, AFailureInTheMergeLeavesTheMasterByteIdentical) {
  // Replaces the master from SetUp with one that has no old Shanghai code. Otherwise the
  // conversion would rewrite the file before the merge starts, and the comparison of bytes would
  // fail for that reason.
  Save(Files.Local, {{"", "", "", "0000", "", "0"}, {"A0", "P1", "", "7203", "トヨタ", "0"}});
  const QByteArray before = Bytes(Files.Local);
  int steps = 0;
  // A Step that answers false stops the run. The first call gives 1 < 2 and goes on, the second
  // gives 2 < 2 and breaks off.
  R.Hooks.Step = [&steps] { return ++steps < 2; };
  R.Hooks.Error = [this](const QString& e) { Errors << e; };
  EXPECT_FALSE(RunCdUpdate(Files, TCdUpdateMode::Update, {}, {}, R.Hooks).Ok);
  EXPECT_EQ(Bytes(Files.Local), before);
  EXPECT_EQ(Errors.size(), 1);
}

TEST_F(CdUpdateRunTest, OnlyAWholeMasterFromTheWebReplacesTheSample) {
  const QByteArray sample = Bytes(Files.Sample);
  QByteArray good;
  {
    const QString f = Dir.filePath(QStringLiteral("good.db"));
    TClientDataSet ds;
    Fill(ds, {{"", "", "", "0000", "", "0"}, {"A0", "P1", "", "9432", "ＮＴＴ", "0"}});
    ds.SaveToFile(f);
    // Taken from a master that was really saved, so the sample can later be compared with it byte
    // for byte.
    good = Bytes(f);
  }
  TLoopbackServer server;
  server.On("/good", TLoopbackServer::Fixed(200, good));
  // Sent with status 200, so the status cannot give it away; only the content shows that it is no
  // master.
  server.On("/error", TLoopbackServer::Fixed(200, "<html>503 Service Unavailable</html>"));
  // Announces the full length but sends only half the bytes, like a connection that breaks off
  // midway.
  server.On("/cut", TLoopbackServer::Stream(
                        "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(good.size()) + "\r\n\r\n",
                        good.size() / 2));
  QString refused;
  {
    // The server is gone when the block ends, so its address refuses connections.
    TLoopbackServer gone;
    refused = gone.Url(QStringLiteral("/Cd.db"));
  }
  // Turns an address into the fetch function RunCdUpdate takes, which gets the file to write and
  // tells whether it worked. The address is captured by value because the returned function
  // outlives the call.
  auto from = [](const QString& url) { return [url](const QString& file) { return DownloadUrlToFile(url, file); }; };
  const struct {
    const char* Name;
    QString Url;
  } bad[] = {{"error page", server.Url(QStringLiteral("/error"))},
             {"truncated", server.Url(QStringLiteral("/cut"))},
             {"refused", refused}};
  for (const auto& b : bad) {
    // Cleared for each case, as the check below wants exactly one message and the fixture's list
    // would otherwise grow.
    Errors.clear();
    R.Hooks.Error = [this](const QString& e) { Errors << e; };
    EXPECT_FALSE(RunCdUpdate(Files, TCdUpdateMode::Update, {}, from(b.Url), R.Hooks).Ok) << b.Name;
    EXPECT_EQ(Bytes(Files.Sample), sample) << b.Name;
    EXPECT_EQ(Errors, QStringList{QString::fromUtf8(CdWebReadFailed)}) << b.Name;
    // The download goes to a side file first, and a failed run must not leave that behind.
    EXPECT_FALSE(QFile::exists(Files.Sample + QStringLiteral(".download"))) << b.Name;
  }
  EXPECT_EQ(Codes(Files.Local), (QStringList{"0000", "601234.SS", "7203"})) << "only the code conversion wrote it";

  ASSERT_TRUE(RunCdUpdate(Files, TCdUpdateMode::Update, {}, from(server.Url(QStringLiteral("/good"))), R.Hooks).Ok);
  // A good download takes the place of the sample, and the same run merges it: 9432 exists only in
  // the downloaded master.
  EXPECT_EQ(Bytes(Files.Sample), good);
  EXPECT_TRUE(Codes(Files.Local).contains(QStringLiteral("9432")));
}

// DustOnly works on the local master without merging, so 6758 stays although the sample lacks it.
// Of the two trash rows 7203 goes, while IBM is held by the trading record, which spells it "ibm".
TEST_F(CdUpdateRunTest, TheTrashPassRemovesOnlyUnusedTrash) {
  Save(Files.Local, {{"", "", "", "0000", "", "0"},
                     {"A0", "P1", "", "7203", "トヨタ", "1"},
                     {"B0", "NY", "", "IBM", "ＩＢＭ", "1"},
                     {"A0", "P1", "", "6758", "ソニー", "0"}});
  const TCdUpdateResult res = RunCdUpdate(Files, TCdUpdateMode::DustOnly, {}, {}, R.Hooks);
  EXPECT_TRUE(res.Ok);
  EXPECT_EQ(res.DustCount, 1);
  EXPECT_EQ(Codes(Files.Local), (QStringList{"0000", "6758", "IBM"})) << "IBM is in the trading record";
  EXPECT_TRUE(R.Lines.contains(CdDustHeader(1)));
}
