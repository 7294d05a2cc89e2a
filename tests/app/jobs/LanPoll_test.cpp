// The LAN poll over a host with hand-set file times: no network folder.

#include "app/jobs/LanPoll.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>

namespace {

// Stands in for the program around a TLanPoll. Tests edit its fields between polls, and what the
// poll asks for is appended to Calls, so the order of its actions can be compared too.
struct TFakeHost : TLanPollHost {
  int Mode = 2;
  bool Job = false;
  bool Chart = true;
  QString Code = QStringLiteral("7203");
  bool Locked = false;
  std::map<QString, TDateTime> Times;
  QStringList Calls;

  TLanMode LanMode() const override { return LanModeFromInt(Mode); }
  bool JobSet() const override { return Job; }
  TDateTime FileTime(const QString& f) const override {
    auto it = Times.find(f);
    // A file with no entry answers 0, so erasing an entry looks to the poll like a time that went
    // from T1 to 0; AccountMasterVanished relies on that.
    return it == Times.end() ? 0 : it->second;
  }
  QString DataFolder() const override { return QStringLiteral("/d/"); }
  bool ChartPageShown() const override { return Chart; }
  QString ChartCode() const override { return Code; }
  QString PriceFileName() const override { return "/d/KB/" + Code + ".db"; }
  bool PriceLocked() const override { return Locked; }
  QString LinFileName(const QString& code) const override { return "/d/Lin/" + code + ".lin"; }
  void ShowReadMsg(const QString& what) override { Calls << (what.isEmpty() ? QStringLiteral("msg-") : "msg:" + what); }
  void ReloadCd() override { Calls << QStringLiteral("ReloadCd"); }
  void ReDspTrading() override { Calls << QStringLiteral("ReDspTrading"); }
  void ReDspChart() override { Calls << QStringLiteral("ReDspChart"); }
  void ReloadKz() override { Calls << QStringLiteral("ReloadKz"); }
  void SetClientRecvMark(bool on) override { Calls << (on ? QStringLiteral("recv+") : QStringLiteral("recv-")); }

  // The two chart paths are built from Code as it is at the call, so a code set later has files
  // without a time.
  void SetAll(TDateTime t) {
    for (const char* f : {"/d/Cd.db", "/d/Trading.db", "/d/Kz.db"}) Times[QString::fromLatin1(f)] = t;
    Times["/d/KB/" + Code + ".db"] = t;
    Times["/d/Lin/" + Code + ".lin"] = t;
  }
};

// Times count in days: T2 lies 0.1 day, or 2.4 hours, after T1. The last table row adds only 1e-10
// day, about 9 microseconds, which must not count as a change.
constexpr TDateTime T1 = 46000.5;
constexpr TDateTime T2 = 46000.6;

struct TCase {
  const char* Name;
  std::function<void(TFakeHost&, TLanPoll&)> Between;  // after the first (remembering) poll
  QStringList Expected;
  // The expected return of the second poll. No row overrides it: even a poll that skips its work
  // must ask to go on.
  bool KeepTimer = true;
};

class LanPollTable : public ::testing::TestWithParam<TCase> {};

TEST_P(LanPollTable, SecondPoll) {
  const TCase& c = GetParam();
  TFakeHost host;
  host.SetAll(T1);
  TLanPoll poll(host);
  ASSERT_TRUE(poll.Poll());
  EXPECT_TRUE(host.Calls.isEmpty()) << "a first time is only remembered";
  c.Between(host, poll);
  EXPECT_EQ(poll.Poll(), c.KeepTimer);
  EXPECT_EQ(host.Calls, c.Expected);
}

const TCase Cases[] = {
    {"NothingChanged", [](TFakeHost&, TLanPoll&) {}, {}},
    {"StockMasterChanged",
     [](TFakeHost& h, TLanPoll&) { h.Times["/d/Cd.db"] = T2; },
     {"msg:銘柄・株価情報", "ReloadCd", "msg-"}},
    {"OwnSaveOfStockMaster",
     [](TFakeHost& h, TLanPoll& p) {
       // The file and the remembered time move to T2 together, as after a save by this program, so
       // no difference is left to reload for.
       h.Times["/d/Cd.db"] = T2;
       p.RememberCd(T2);
     },
     {}},
    {"TradingRecordChanged",
     [](TFakeHost& h, TLanPoll&) { h.Times["/d/Trading.db"] = T2; },
     {"msg:取引記録", "ReDspTrading", "ReDspChart", "msg-"}},
    {"AccountMasterChanged",
     [](TFakeHost& h, TLanPoll&) { h.Times["/d/Kz.db"] = T2; },
     {"msg:口座マスタ", "ReloadKz", "msg-"}},
    {"AccountMasterVanished",
     [](TFakeHost& h, TLanPoll&) { h.Times.erase("/d/Kz.db"); },
     {"msg:口座マスタ", "ReloadKz", "msg-"}},
    {"DrawingsSavedElsewhere",
     [](TFakeHost& h, TLanPoll&) { h.Times["/d/Lin/7203.lin"] = T2; },
     {"msg:株価・描画データ", "recv+", "ReDspChart", "recv-", "msg-"}},
    {"OwnDrawingSave",
     [](TFakeHost& h, TLanPoll& p) {
       h.Times["/d/Lin/7203.lin"] = T2;
       p.RememberLin(T2);
     },
     {}},
    {"LockedMinuteFile",
     [](TFakeHost& h, TLanPoll&) {
       h.Times["/d/KB/7203.db"] = T2;
       h.Locked = true;
     },
     {}},
    {"JobSetSkipsAll",
     [](TFakeHost& h, TLanPoll&) {
       // All five files change, yet no call is expected and the poll still returns true: a set job
       // suppresses the reloads without ending the polling.
       h.SetAll(T2);
       h.Job = true;
     },
     {}},
    {"NewChartCodeOnlyRemembered",
     [](TFakeHost& h, TLanPoll&) {
       // Both 6758 files carry T2 while T1 was remembered for 7203. Comparing times alone would
       // reload here, so the poll has to notice that the code itself changed.
       h.Code = QStringLiteral("6758");
       h.Times["/d/KB/6758.db"] = T2;
       h.Times["/d/Lin/6758.lin"] = T2;
     },
     {}},
    {"OtherPageIgnoresChartFiles",
     [](TFakeHost& h, TLanPoll&) {
       h.Chart = false;
       h.Times["/d/KB/7203.db"] = T2;
     },
     {}},
    {"SubMillisecondNoiseIsNoChange", [](TFakeHost& h, TLanPoll&) { h.Times["/d/Cd.db"] = T1 + 1e-10; }, {}},
};

// The row's Name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Poll, LanPollTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LanPoll, StandaloneStopsAtOnce) {
  TFakeHost host;
  host.Mode = 0;
  host.SetAll(T1);
  TLanPoll poll(host);
  EXPECT_FALSE(poll.Poll());
  // The file has time T1, so 0 shows that nothing was remembered.
  EXPECT_EQ(poll.CdFileDate(), 0);
}

TEST(LanPoll, LockedFileReloadsOnceTheLockIsGone) {
  TFakeHost host;
  host.SetAll(T1);
  TLanPoll poll(host);
  poll.Poll();
  host.Times["/d/KB/7203.db"] = T2;
  host.Locked = true;
  poll.Poll();
  // Storing T2 here would lose the change, as the next poll would find equal times. Keeping T1
  // leaves the difference standing until the lock goes.
  EXPECT_EQ(poll.PriceFileDate(), T1) << "times kept while locked";
  host.Locked = false;
  poll.Poll();
  EXPECT_TRUE(host.Calls.contains("ReDspChart"));
  EXPECT_EQ(poll.PriceFileDate(), T2);
  host.Calls.clear();
  poll.Poll();
  EXPECT_TRUE(host.Calls.isEmpty()) << "one reload per change";
}

}  // namespace
