// Prices from the daily archive (over a loopback server with fixture zips)
// and from the broker tool's history sheet (through the simulated broker).
#include "maintenance/PriceSourceImport.h"

#include <QDir>

#include "PriceFilesFixture.h"
#include "common/LoopbackServer.h"
#include "components/files/Http.h"
#include "download/ArchiveCsv.h"
#include "download/ArchiveFixture.h"
#include "download/ArchiveZip.h"
#include "download/broker/SimulatedBroker.h"

namespace {

// Archive tests run the import end to end. A test registers zips built in memory under the URL
// path of their day, starts the import against the loopback server, then checks the returned
// result, the progress texts collected in Lines and the price files read back with Read. The
// answers have to be registered before the import starts, because it fetches them over HTTP during
// the call.
class ArchiveImportTest : public PriceFilesTest {
 protected:
  // The base SetUp has to come first, since Dm is used right after it.
  void SetUp() override {
    PriceFilesTest::SetUp();
    Dm->Options.WebSinyo = 0;
  }
  // The host is a placeholder: just the path of the day's URL is kept, so the answer registered on
  // Server matches whatever address and port it listens on.
  static QByteArray Path(int day) {
    return QUrl(ArchiveDayUrl(QStringLiteral("http://h"), day)).path().toUtf8();
  }
  // The zip holds one entry, at its root, under the name the import expects for that day. A test
  // that needs another entry name has to call MakeZip itself.
  static QByteArray DayZip(int day, const QByteArray& csv) {
    return MakeZip({{ArchiveCsvName(day).toUtf8(), csv}});
  }
  // InMaster is left unset here, so the codes are not held against a master. ReplaceLast
  // overwrites the last text and therefore needs an AddLine before it; Lines ends up with the
  // final text of a day and not its progress steps.
  TArchiveImportResult Run(int from, int to) {
    TArchiveImportHooks h;
    h.Fetch = [](const QString& url, QByteArray* body) { return HttpRequest(url, {}, body); };
    h.AddLine = [this](const QString& l) { Lines << l; };
    h.ReplaceLast = [this](const QString& l) { Lines.last() = l; };
    return RunArchiveImport(*Dm, Server.Url(QString()), from, to, h);
  }
  TLoopbackServer Server;
  QStringList Lines;
};

// The archive's codes 1001 and 1002 come back as 998407 and 998405, while 7203 keeps its code and
// gathers one bar from each of the two days.
TEST_F(ArchiveImportTest, FridayToMondayReadsTwoDaysAndMapsTheIndexes) {
  const int fri = DayOf(2024, 3, 1), mon = DayOf(2024, 3, 4);
  Server.On(Path(fri), TLoopbackServer::Fixed(200, DayZip(fri, ArchiveLine("2024/03/01", "1001", 100, 110, 90, 105, 5) +
                                                                  ArchiveLine("2024/03/01", "1002", 10, 11, 9, 10, 5) +
                                                                  ArchiveLine("2024/03/01", "7203", 1, 2, 1, 2, 3))));
  // Of these two lines just 7203 may count. The code "../x" would put a path into a file name, so
  // it must be dropped: 3 from Friday and 1 from Monday give the Count of 4, not 5.
  Server.On(Path(mon), TLoopbackServer::Fixed(200, DayZip(mon, ArchiveLine("2024/03/04", "7203", 2, 3, 2, 3, 4) +
                                                                  ArchiveLine("2024/03/04", "../x", 2, 3, 2, 3, 4))));
  const TArchiveImportResult r = Run(fri, mon);
  EXPECT_FALSE(r.Cancelled);
  EXPECT_TRUE(r.Step.isEmpty());
  EXPECT_EQ(r.Count, 4);
  EXPECT_EQ(Server.Requests().size(), 2u) << "Saturday and Sunday are not asked for";
  // One text per day read: the weekend leaves no line behind, just as it causes no request.
  ASSERT_EQ(Lines.size(), 2);
  EXPECT_EQ(Lines[0], QStringLiteral(" 2024/03/01 ： 読込成功 ⇒ 3 銘柄Ok"));
  EXPECT_EQ(Read(QStringLiteral("998407"), QStringLiteral("d")).size(), 1u);
  EXPECT_EQ(Read(QStringLiteral("998405"), QStringLiteral("d")).size(), 1u);
  EXPECT_EQ(Read(QStringLiteral("7203"), QStringLiteral("d")).size(), 2u);
  EXPECT_FALSE(QFile::exists(GetDatDir() + QStringLiteral("x.d")));
}

// Three days fail for three different reasons, and the import goes on to the next day after each
// failure, so three texts are expected and no file at all.
TEST_F(ArchiveImportTest, RefusedZipsAndMissingDays) {
  const int tue = DayOf(2024, 3, 5), wed = tue + 1, thu = tue + 2;
  const QByteArray csv = ArchiveLine("2024/03/05", "7203", 1, 2, 1, 2, 3);
  // The entry's own name and its content are good; the "sub/" in front is the one thing that makes
  // it refused.
  Server.On(Path(tue), TLoopbackServer::Fixed(200, MakeZip({{"sub/" + ArchiveCsvName(tue).toUtf8(), csv}})));
  // The name is right and the size is one byte above MaxArchiveEntryBytes, so the size limit alone
  // decides.
  Server.On(Path(wed), TLoopbackServer::Fixed(200, DayZip(wed, QByteArray(MaxArchiveEntryBytes + 1, '0'))));
  // The body is a well-formed zip, which shows that the status is looked at and a 500 is not
  // unpacked.
  Server.On(Path(thu), TLoopbackServer::Fixed(500, DayZip(thu, csv)));
  const TArchiveImportResult r = Run(tue, thu);
  EXPECT_EQ(r.Count, 0);
  ASSERT_EQ(Lines.size(), 3);
  EXPECT_TRUE(Lines[0].endsWith(QStringLiteral("解凍失敗１"))) << "an entry in a folder";
  EXPECT_TRUE(Lines[1].endsWith(QStringLiteral("解凍失敗１"))) << "an oversize entry";
  EXPECT_EQ(Lines[2], QStringLiteral(" 2024/03/07 ： 読込失敗(データなし)")) << "a status other than 200";
  EXPECT_TRUE(QDir(GetDatDir()).entryList(QDir::Files).isEmpty());
}

// Only the master's codes get files: 3,000 unknown codes once made 9,000
// files. The others are counted and listed; a line of another day (a
// future one above all) and one with letters in a price write nothing.
TEST_F(ArchiveImportTest, OnlyTheMastersCodesAreWrittenTheOthersListed) {
  const int wed = DayOf(2024, 3, 6);
  // Three codes that are all in the master, so a missing file cannot be blamed on the master
  // check: 7203 is good, 1332 carries a day other than the one asked for, and 6758 has the letter
  // O in "1O5".
  QByteArray csv = ArchiveLine("2024/03/06", "7203", 1, 2, 1, 2, 3) +
                   ArchiveLine("2099/12/31", "1332", 500, 510, 490, 505, 100) +
                   "2024/03/06,6758,11,x,1O5,110,90,105,900\r\n";
  // Codes 9000 to 9029, 30 in all, well formed and of the right day, but not in the master.
  for (int i = 0; i < 30; ++i)
    csv += ArchiveLine("2024/03/06", QByteArray::number(9000 + i).constData(), 1, 2, 1, 2, 3);
  Server.On(Path(wed), TLoopbackServer::Fixed(200, DayZip(wed, csv)));
  // The hooks are set up by hand because Run gives no InMaster. The lambda holds master by
  // reference, so the list has to live until the import has returned.
  TArchiveImportHooks h;
  h.Fetch = [](const QString& url, QByteArray* body) { return HttpRequest(url, {}, body); };
  h.AddLine = [this](const QString& l) { Lines << l; };
  h.ReplaceLast = [this](const QString& l) { Lines.last() = l; };
  const QStringList master = {"7203", "1332", "6758"};
  h.InMaster = [&master](const QString& code) { return master.contains(code); };
  const TArchiveImportResult r = RunArchiveImport(*Dm, Server.Url(QString()), wed, wed, h);
  // Only 7203 is written. The two faulty lines are neither counted here nor listed in Unknown,
  // which holds exactly the 30 codes outside the master, in file order.
  EXPECT_EQ(r.Count, 1);
  EXPECT_EQ(r.Unknown.size(), 30);
  EXPECT_EQ(r.Unknown.first(), "9000");
  for (const QString& name : QDir(GetDatDir()).entryList(QDir::Files))
    EXPECT_TRUE(name.startsWith("7203.")) << name.toStdString();
  EXPECT_EQ(Read(QStringLiteral("7203"), QStringLiteral("d")).size(), 1u);
  // The day's own text comes first, then the number of unknown codes, then the codes themselves.
  ASSERT_EQ(Lines.size(), 3);
  EXPECT_EQ(Lines[1], QStringLiteral(" マスタにない銘柄「30」件は書き込みませんでした"));
  EXPECT_TRUE(Lines[2].startsWith("   9000, 9001,")) << Lines[2].toStdString();
  // The list is cut after 20 codes: 9000 to 9019 are shown and the ellipsis stands for the other
  // ten.
  EXPECT_TRUE(Lines[2].endsWith("9019 …")) << Lines[2].toStdString();
}

TEST_F(ArchiveImportTest, EndBeforeStartReadsNothing) {
  const TArchiveImportResult r = Run(DayOf(2024, 3, 5), DayOf(2024, 3, 4));
  EXPECT_EQ(r.Count, 0);
  EXPECT_TRUE(Server.Requests().empty());
}

TEST(ArchiveProbe, SizeAndDaysBack) {
  const int today = DayOf(2024, 3, 10);
  int asked = 0;
  const auto info = [&](int goodDay, qint64 size) {
    return [&asked, goodDay, size](const QString& url, TUrlFileInfo& i) {
      ++asked;
      if (url != ArchiveDayUrl(QStringLiteral("r"), goodDay)) return false;
      i.Date = goodDay;
      i.Size = size;
      return true;
    };
  };
  // The size must be greater than 40560: 40561 is taken and gives the day, 40560 gives 0, the
  // answer for "no day found".
  EXPECT_EQ(ProbeArchiveDay(QStringLiteral("r"), today, info(today - 2, 40561)), today - 2);
  EXPECT_EQ(ProbeArchiveDay(QStringLiteral("r"), today, info(today - 2, 40560)), 0) << "at the size itself: no";
  asked = 0;
  // Twenty days back is the farthest day still found.
  EXPECT_EQ(ProbeArchiveDay(QStringLiteral("r"), today, info(today - 20, 50000)), today - 20);
  asked = 0;
  // One day farther is out of reach. The probe asks for today and the 20 days before it, which
  // makes the 21 calls counted since the reset above.
  EXPECT_EQ(ProbeArchiveDay(QStringLiteral("r"), today, info(today - 21, 50000)), 0);
  EXPECT_EQ(asked, 21);
}

// Broker tests follow the sheet's way into the files: Row fills cells of the simulated sheet,
// ReadBrokerSheet turns them into text rows, BrokerSheetBars picks the bars from the start day on,
// and BrokerBarsToFiles merges them into the price files.
class BrokerImportTest : public PriceFilesTest {
 protected:
  void SetUp() override {
    PriceFilesTest::SetUp();
    Dm->Options.WebSinyo = 0;
    // Row writes into Sheets[0], so that sheet has to exist before the first call.
    Broker.Sheets.resize(1);
  }
  void Row(int r, const QString& date, const QString& time, double st, double hi, double lo, double ed, int dk) {
    auto& s = Broker.Sheets[0];
    s[QStringLiteral("H%1").arg(r)] = date;
    s[QStringLiteral("I%1").arg(r)] = time;
    s[QStringLiteral("J%1").arg(r)] = QString::number(st);
    s[QStringLiteral("K%1").arg(r)] = QString::number(hi);
    s[QStringLiteral("L%1").arg(r)] = QString::number(lo);
    s[QStringLiteral("M%1").arg(r)] = QString::number(ed);
    s[QStringLiteral("N%1").arg(r)] = QString::number(dk);
  }
  TSimulatedBroker Broker;
};

TEST_F(BrokerImportTest, DayBarsAndIndexVolumes) {
  // As the start day this drops the row of 03/01, so one bar remains for the index. The stock is
  // read with 0 instead, which sets no lower limit and keeps both dated rows; the dashes are
  // dropped either way.
  const int d = DayOf(2024, 3, 4);
  Row(2, QStringLiteral("2024/03/01"), QStringLiteral(""), 1, 2, 1, 2, 7);
  Row(3, QStringLiteral("2024/03/04"), QStringLiteral(""), 2, 3, 2, 3, 8);
  Row(4, QStringLiteral("---"), QStringLiteral("---"), 0, 0, 0, 0, 0);
  const QStringList rows = ReadBrokerSheet(Broker, 0);
  ASSERT_EQ(rows.size(), 3);
  const TKabukas index = BrokerSheetBars(rows, QStringLiteral("998407"), false, d);
  ASSERT_EQ(index.size(), 1u) << "before the start day and the dashes are passed over";
  // An index's volume is scaled by 1000, so the sheet's 8 becomes 8000. The same row read for the
  // stock 9984 below stays 8.
  EXPECT_EQ(index[0].Dk, Currency(8000));
  const TKabukas stock = BrokerSheetBars(rows, QStringLiteral("9984"), false, 0);
  ASSERT_EQ(stock.size(), 2u);
  EXPECT_EQ(stock[1].Dk, Currency(8));
  TGetKB kb;
  ASSERT_TRUE(BrokerBarsToFiles(*Dm, QStringLiteral("9984"), false, stock, kb));
  EXPECT_EQ(Read(QStringLiteral("9984"), QStringLiteral("d")).size(), 2u);
}

// The file starts with closes 1, 1, 1 at 9:00, 9:01 and 9:02, and the sheet brings 5 and 6 for the
// last two. The result must be 1, 5, 6: still three rows, so the old minutes are replaced and not
// doubled.
TEST_F(BrokerImportTest, MinuteBarsReplaceOnlyFromTheFirstTakenTime) {
  const int d = DayOf(2024, 3, 4);
  Write(QStringLiteral("9984"), QStringLiteral("f"),
        {{MinuteOf(d, 9, 0), 1, 1, 1, 1, 1}, {MinuteOf(d, 9, 1), 1, 1, 1, 1, 1}, {MinuteOf(d, 9, 2), 1, 1, 1, 1, 1}});
  Row(2, QStringLiteral("2024/03/04"), QStringLiteral("09:01"), 5, 5, 5, 5, 5);
  Row(3, QStringLiteral("2024/03/04"), QStringLiteral("09:02"), 6, 6, 6, 6, 6);
  const TKabukas bars = BrokerSheetBars(ReadBrokerSheet(Broker, 0), QStringLiteral("9984"), true, d);
  ASSERT_EQ(bars.size(), 2u);
  TGetKB kb;
  ASSERT_TRUE(BrokerBarsToFiles(*Dm, QStringLiteral("9984"), true, bars, kb));
  const auto rows = Read(QStringLiteral("9984"), QStringLiteral("f"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Ed, 1) << "the minute before the first taken one stays";
  EXPECT_EQ(rows[1].Ed, 5);
  EXPECT_EQ(rows[2].Ed, 6);
  // An empty list has no first time to delete from; it counts as success and must leave the three
  // rows alone.
  ASSERT_TRUE(BrokerBarsToFiles(*Dm, QStringLiteral("9984"), true, {}, kb));
  EXPECT_EQ(Read(QStringLiteral("9984"), QStringLiteral("f")).size(), 3u) << "no rows taken: nothing deleted";
}

}  // namespace
