// The price install from the update service on the loopback server: a
// stock's ready daily file stored as it is or merged under the memos, the
// service's names of index codes, and every answer that must write nothing.
#include "download/KBInstall.h"

#include <gtest/gtest.h>

#include <QDir>

#include "WebFixture.h"
#include "datastore/masters/CdFields.h"

namespace {

// Files stands in for the service's storage. A test fills it through Serve, DownloadKBFile fetches
// from it over the loopback server, and the test then inspects the files under Dat().
class KBInstallTest : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    Service = Server.Url(QStringLiteral("/svc/"));
    // An address missing from Files gets a 404, so a request under a wrong name fails the test
    // instead of passing unnoticed.
    Server.OnPrefix("/svc/dat/", [this](TLoopbackServer::TExchange& ex) {
      std::lock_guard lock(FilesMutex);
      const auto it = Files.find(ex.Request().Path);
      if (it == Files.end())
        ex.SendAnswer(404, "<html>404 Not Found</html>");
      else
        ex.SendAnswer(it->second.first, it->second.second);
    });
  }
  // The bytes of a daily price file of Recs.
  QByteArray PriceBytes(const std::vector<TPriceRec>& recs) const {
    // Writing with the program's own WritePriceFile and reading the bytes back gives a body that
    // is a valid price file. The scratch file is removed so that the data folder holds just what
    // the install itself leaves.
    const QString path = Dat() + QStringLiteral("made.bin");
    WritePriceFile(path, recs, false);
    const QByteArray bytes = ReadFileBytes(path);
    QFile::remove(path);
    return bytes;
  }
  // All prices equal the close, so a single number tells in an assertion which source a row came
  // from.
  static TPriceRec Rec(int day, double close, const QString& memo = {}) {
    TPriceRec r;
    r.Dt = day;
    r.St = r.Hi = r.Lo = r.Ed = r.Ch = Currency(close);
    r.Dk = Currency(1000);
    r.Txt = memo;
    return r;
  }
  void Serve(const QByteArray& path, int status, const QByteArray& body) {
    // The handler reads Files under the same mutex while it answers a request, so changes here
    // must hold it too.
    std::lock_guard lock(FilesMutex);
    // A later call for the same path replaces the answer, which lets one test run through several
    // answers at one address.
    Files[path] = {status, body};
  }
  // Opens the price file as a dataset of its own to get at the memo text, keyed by day.
  static std::map<int, QString> Memos(const QString& path) {
    std::map<int, QString> out;
    TClientDataSet ds;
    ds.LoadFromFile(path);
    for (ds.First(); !ds.Eof(); ds.Next())
      out[ds.FieldByName(QStringLiteral("Dt"))->AsInteger()] = ds.FieldByName(QStringLiteral("Txt"))->AsString();
    return out;
  }
  QStringList Leftovers() const {
    // Hidden files are listed as well, so a temporary file with a leading dot can't slip through.
    // An empty list is expected after a successful install and after a refused one.
    return QDir(Dat()).entryList({QStringLiteral("TEMP.*"), QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
  }

  // The other dates are offsets from this day, so Wed - 1 is Tuesday 5 March.
  const int Wed = Day(2024, 3, 6);
  QString Service;
  // Guards Files, which the test fills and the server's handler reads.
  std::mutex FilesMutex;
  std::map<QByteArray, std::pair<int, QByteArray>> Files;
};

// The swap goes both ways: %5E becomes _5E and _5E becomes %5E. One function therefore serves for
// sending a code and for reading a name back.
TEST(KBRemoteCode, IndexCodesSwapTheirEscape) {
  const struct {
    const char* Name;
    const char* Code;
    const char* Remote;
  } cases[] = {{"a plain code stays", "7203", "7203"},
               {"an escaped caret goes over as _5E", "%5EN225", "_5EN225"},
               {"a _5E code gets its escape back", "_5EDJI", "%5EDJI"},
               {"every occurrence", "%5EA%5E", "_5EA_5E"}};
  for (const auto& c : cases)
    EXPECT_EQ(KBRemoteCode(QString::fromLatin1(c.Code)), QString::fromLatin1(c.Remote)) << c.Name;
}

TEST_F(KBInstallTest, StockWithoutDailyFileGetsTheDownloadAsItIs) {
  const QByteArray file = PriceBytes({Rec(Wed - 1, 100), Rec(Wed, 101)});
  Serve("/svc/dat/7203.d", 200, file);
  // On success the return value is the size of the download in bytes, and 0 means nothing was
  // installed.
  EXPECT_EQ(DownloadKBFile(QStringLiteral("7203"), Service), file.size());
  // Compared byte for byte, so the file can't have been parsed and written again with a different
  // layout.
  EXPECT_EQ(ReadFileBytes(PricePath(QStringLiteral("7203"), QStringLiteral("d"))), file);
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u',').toStdString();
}

TEST_F(KBInstallTest, StockWithDailyFileKeepsItsMemosAndTakesEveryDownloadedDate) {
  const QString local = PricePath(QStringLiteral("7203"), QStringLiteral("d"));
  // Of the two local days, Wed - 9 is missing from the download and Wed - 1 is in both. That
  // covers a row to keep and a row to merge.
  WritePriceFile(local, {Rec(Wed - 9, 50, QStringLiteral("古い日")), Rec(Wed - 1, 90, QStringLiteral("決算"))}, false);
  Serve("/svc/dat/7203.d", 200,
        PriceBytes({Rec(Wed - 2, 99), Rec(Wed - 1, 100, QStringLiteral("他人のメモ")), Rec(Wed, 101)}));
  EXPECT_GT(DownloadKBFile(QStringLiteral("7203"), Service), 0);
  const auto rows = ReadRows(local);
  // The local days Wed - 9 and Wed - 1 joined with the downloaded Wed - 2, Wed - 1 and Wed make
  // four different dates.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.at(Wed - 9).Ed, Currency(50)) << "a date only the local file has stays";
  EXPECT_EQ(rows.at(Wed - 2).Ed, Currency(99));
  EXPECT_EQ(rows.at(Wed - 1).Ed, Currency(100)) << "the downloaded values win";
  EXPECT_EQ(rows.at(Wed).Ed, Currency(101));
  const auto memos = Memos(local);
  // The download carries a memo for this day too, and it must lose even though its prices win.
  EXPECT_EQ(memos.at(Wed - 1), QStringLiteral("決算")) << "the user's memo stays";
  EXPECT_EQ(memos.at(Wed - 9), QStringLiteral("古い日"));
  EXPECT_TRUE(memos.at(Wed).isEmpty());
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u',').toStdString();
}

TEST_F(KBInstallTest, IndexCodeIsFetchedUnderTheServiceNameAndStoredUnderItsOwn) {
  const QByteArray file = PriceBytes({Rec(Wed, 38000)});
  // Nothing is served under the escaped name, so asking with the code unchanged would meet a 404
  // and return 0.
  Serve("/svc/dat/_5EN225.d", 200, file);
  EXPECT_EQ(DownloadKBFile(QStringLiteral("%5EN225"), Service), file.size());
  EXPECT_EQ(ReadFileBytes(PricePath(QStringLiteral("%5EN225"), QStringLiteral("d"))), file);
}

TEST_F(KBInstallTest, UnusableAnswersWriteNothing) {
  const QByteArray good = PriceBytes({Rec(Wed - 1, 100), Rec(Wed, 101)});
  QByteArray flipped = good;
  // XOR with a nonzero mask always changes the byte, and the length stays the same, so a size
  // check alone would not notice the damage.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
  const struct {
    const char* Name;
    int Status;
    // The 404 and 500 cases carry a perfectly good file, so the status alone must refuse them. The
    // cases with status 200 must be refused by their content.
    QByteArray Body;
  } cases[] = {{"an error page with status 200", 200, "<html><body>メンテナンス中</body></html>"},
               {"a 404", 404, good},
               {"a 500", 500, good},
               {"an empty body", 200, QByteArray()},
               {"a cut-off file", 200, good.left(good.size() - 7)},
               {"a damaged byte", 200, flipped}};
  const QString local = PricePath(QStringLiteral("6758"), QStringLiteral("d"));
  // Each answer is tried without a local file, where none may appear, and with one, where it must
  // survive unchanged.
  for (const bool withLocal : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (withLocal ? ", local file there" : ", no local file"));
      // Clears what the previous round left, so each case starts from a known state.
      QFile::remove(local);
      if (withLocal) WritePriceFile(local, {Rec(Wed - 5, 70, QStringLiteral("メモ"))}, false);
      const QByteArray before = withLocal ? ReadFileBytes(local) : QByteArray();
      Serve("/svc/dat/6758.d", c.Status, c.Body);
      EXPECT_EQ(DownloadKBFile(QStringLiteral("6758"), Service), 0);
      EXPECT_EQ(QFile::exists(local), withLocal);
      if (withLocal) EXPECT_EQ(ReadFileBytes(local), before) << "the local file byte for byte";
      EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(u',').toStdString();
    }
  }
}

TEST_F(KBInstallTest, NoServiceAddressAsksNobody) {
  EXPECT_EQ(DownloadKBFile(QStringLiteral("7203"), QString()), 0);
  // The empty address has to be caught before any connection is tried, not through a failed
  // request.
  EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(KBInstallTest, InstallListTakesGroupMembersWhateverTheMarkets) {
  TClientDataSet cds;
  // The definitions come from the program's own field table, so names, types and sizes match the
  // real list, and they must be in place before CreateDataSet.
  for (TCdField f : {TCdField::Kn, TCdField::Sj, TCdField::Cd, TCdField::Grp, TCdField::Dust, TCdField::N225})
    cds.FieldDefs().Add(CdFieldName(f), CdFieldRow(f).Type, CdFieldRow(f).Size);
  cds.CreateDataSet();
  const auto add = [&](const char* cd, const char* grp, const char* dust, const char* n225) {
    cds.Append();
    // Every row gets the same Kn and Sj, so the differences in the result come from the group,
    // recycle-bin and N225 fields.
    cds.FieldByName(QStringLiteral("Kn"))->SetAsString(QStringLiteral("A0"));
    cds.FieldByName(QStringLiteral("Sj"))->SetAsString(QStringLiteral("P1"));
    cds.FieldByName(QStringLiteral("Cd"))->SetAsString(QString::fromLatin1(cd));
    cds.FieldByName(QStringLiteral("Grp"))->SetAsString(QString::fromLatin1(grp));
    cds.FieldByName(QStringLiteral("Dust"))->SetAsString(QString::fromLatin1(dust));
    cds.FieldByName(QStringLiteral("N225"))->SetAsString(QString::fromLatin1(n225));
    cds.Post();
  };
  add("7203", "", "0", "1");   // in the Nikkei 225
  add("6758", "a", "0", "");   // a group member outside the markets
  add("9984", "", "0", "");    // neither
  add("8306", "a", "1", "1");  // in the recycle bin
  add("0000", "a", "0", "1");  // the control row
  add("4502", "", "", "1");    // no recycle-bin mark: not in the bin
  // Moves to the second row, 6758, so that a scan which failed to restore the cursor would be seen
  // below.
  cds.First();
  cds.Next();
  // 7203 and 4502 come in through the N225 mark and 6758 through its group, in table order. 8306
  // has both and is still left out because of its bin mark.
  EXPECT_EQ(KBInstallCodes(cds, QStringLiteral(",NK")), QStringList({"7203", "6758", "4502"}));
  EXPECT_EQ(cds.FieldByName(QStringLiteral("Cd"))->AsString(), QStringLiteral("6758")) << "the cursor stays";
  // With no market chosen the N225 mark counts for nothing, which leaves 6758 as the one group
  // member that is neither in the bin nor the control row.
  EXPECT_EQ(KBInstallCodes(cds, QString()), QStringList({"6758"}));
}

}  // namespace
