// The group index phase of the read dialog on a stock master of its own:
// which groups are gathered and refused, the grid rows and their marks, the
// worker limit, the closing message, and one whole group built by its
// worker.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <deque>

#include "../download/DownloadFixture.h"
#include "../download/WebFixture.h"
#include "common/SettingsGuard.h"
#include "components/Windows.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/GrpSisuThread.h"
#include "download/WebProgress.h"
#include "downloadui/DialogPhases.h"

namespace {

// Keeps the worker count that the phase reads back through RunningWorkers. MaxCount holds the
// peak, so a limit can still be checked after the workers have ended.
struct TGrpMain : TMainWindowLink {
  int Count = 0, MaxCount = 0;
  int RunningWorkers() const override { return Count; }
  // The increment sits inside the max, so the peak includes the worker being added: a start at
  // Count 1 gives Count 2 and MaxCount 2.
  void IncJobCount() override { MaxCount = std::max(MaxCount, ++Count); }
  void DecJobCount() override { --Count; }
  int JobKind() const override { return 4; }
};

// Workers recorded instead of started; each Wait of the pool ends the
// oldest one still running with a built group.
struct TFakeWorkers : TDialogPhases {
  // Both pointers are borrowed from the fixture and must be set before a start or an EndOne, which
  // use them unchecked.
  TGrpMain* Main = nullptr;
  TReadPool* Pool = nullptr;
  // When true, starts go on to the base class, Running stays empty and the fixture's Wait ends
  // nothing by hand.
  bool RealWorkers = false;
  QStringList Started;  // members | weights
  std::deque<QString> Running;
  void StartGrpWorker(const TJobSettingsPtr& settings, const QString& members, const QString& weights) override {
    Started << members + u'|' + weights;
    if (RealWorkers) {
      TDialogPhases::StartGrpWorker(settings, members, weights);
      return;
    }
    // No thread exists on this path to count itself, so the job is counted here and taken off
    // again in EndOne.
    Main->IncJobCount();
    // The first member is the group's own code: "_b,6758" queues "_b", the code StepItGrp later
    // looks for.
    Running.push_back(members.section(u',', 0, 0));
  }
  // Does nothing on an empty queue, because the pool may wait more often than there are workers to
  // end.
  void EndOne() {
    if (Running.empty()) return;
    TGetKB kb;
    InitGetKB(kb, 4, Running.front());
    kb.Ret = 1;
    kb.ReadDt = 45357;
    // The place is given back before the result is reported, so the count is already down when the
    // row is marked.
    Running.pop_front();
    Main->DecJobCount();
    Pool->StepItGrp(kb);
  }
};

class GroupPhaseTest : public DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    JobCancelled = false;
    ::GetShowForm = false;
    ::AfterWeb = false;
    ::ThreadCnt = 4;
    SetMainWindowLink(&Main);
    Phases.Main = &Main;
    Phases.Pool = &Pool;
    Pool.Phases = &Phases;
    // A loop waiting for the worker count to fall gets on only because each wait ends one recorded
    // worker. Real workers need just the event processing.
    Pool.Wait = [this](int) {
      if (!Phases.RealWorkers) Phases.EndOne();
      WaitProcessing(1);
    };
    Master.cdsCd->CreateDataSet();
  }
  void TearDown() override {
    JobCancelled = false;
    // The link points at a member of this fixture, so it is taken back before the fixture goes.
    SetMainWindowLink(nullptr);
    DownloadTest::TearDown();
  }
  // Grp holds one character per group, so "ab" puts the stock into _a and _b. The weight passed to
  // a worker is hako / 1000: 2500 becomes 2.5.
  void Stock(const char* code, const char* grp, double hako, double ed, const char* dust = "0") {
    TClientDataSet& m = *Master.cdsCd;
    m.Append();
    m.FieldByName("Cd")->SetAsString(QString::fromUtf8(code));
    m.FieldByName("Nam")->SetAsString(QStringLiteral("名") + QString::fromUtf8(code));
    m.FieldByName("Grp")->SetAsString(QString::fromUtf8(grp));
    m.FieldByName("Dust")->SetAsString(QString::fromLatin1(dust));
    m.FieldByName("Hako")->SetAsCurrency(Currency(hako));
    m.FieldByName("Ed")->SetAsCurrency(Currency(ed));
    m.Post();
  }
  // A group is itself a master row, its code an underscore and the group character, with no shares
  // or close.
  void Group(const char* code, const char* dust = "0") { Stock(code, "", 0, 0, dust); }
  QStringList Marks() const {
    QStringList out;
    for (const TGetCdRow& r : Pool.Rows()) out << r.Kn + u' ' + r.Cd + u' ' + r.Ret + u' ' + r.Cnt;
    return out;
  }

  TSettingsGuard Saved;
  TGrpMain Main;
  TLibDmF Master;
  TReadPool Pool;
  TFakeWorkers Phases;
};

// The letter "a" in a stock's Grp makes no group by itself; without a row "_a" nothing is gathered
// and both flags stay down.
TEST_F(GroupPhaseTest, NoGroupCodesAddsNoRowsAndLeavesTheSettings) {
  Stock("7203", "a", 1000000, 100);
  Phases.GroupPhase(Pool);
  EXPECT_TRUE(Pool.Rows().empty());
  EXPECT_FALSE(::GetShowForm);
  EXPECT_FALSE(::AfterWeb);
  EXPECT_TRUE(Phases.GroupMessage().isEmpty());
  EXPECT_TRUE(Phases.Started.isEmpty());
}

TEST_F(GroupPhaseTest, LoneMemberWithoutCloseRefusesItsGroup) {
  Group("_a");
  Stock("7203", "a", 1000000, 0);
  Phases.GroupPhase(Pool);
  EXPECT_EQ(Marks(), QStringList({"88    作成結果  銘柄数　", "99 _a × 株価ゼロ "}));
  EXPECT_TRUE(::GetShowForm);
  EXPECT_TRUE(::AfterWeb);
  EXPECT_TRUE(Phases.Started.isEmpty());
  EXPECT_EQ(Phases.GroupMessage(),
            QStringLiteral("*** グループ指数で、「株価ゼロ： 1 銘柄エラー」がありました ***\n\n"
                           "「読込株価」が未更新です、グループ指数を画面確認して下さい\n"
                           "グループ指数の所属銘柄を[株価読込]するか、[銘柄の上場]を確認してください"));
  EXPECT_EQ(Phases.ClosingParts().value(1), Phases.GroupMessage());
}

// 7203 has no shares and names _a first, so _a is refused. _b goes on with 6758 alone, weight 2500
// / 1000 = 2.5; the leading 0 keeps the weights in step with the group code heading the members.
TEST_F(GroupPhaseTest, StockWithoutSharesDropsOnlyTheFirstOfItsGroups) {
  Group("_a");
  Group("_b");
  Stock("7203", "ab", 0, 100);
  Stock("6758", "b", 2500, 50);
  Phases.GroupPhase(Pool);
  EXPECT_EQ(Marks(), QStringList({"88    作成結果  銘柄数　", "99 _a × 発行株数 ", "99 _b ◎ 1"}));
  EXPECT_EQ(Phases.Started, QStringList({"_b,6758|0,2.5"}));
  EXPECT_TRUE(Phases.GroupMessage().startsWith(
      QStringLiteral("*** グループ指数で、「発行株数： 1 銘柄エラー」がありました ***\n\n「発行株数」が未更新です")));
}

// _c is in the bin and gets no row. _d has its one member there, so it is marked as empty, which
// adds nothing to the error message.
TEST_F(GroupPhaseTest, RecycleBinRowsAreIgnoredAndEmptyGroupsSaySo) {
  Group("_a");
  Group("_c", "1");
  Group("_d");
  Stock("7203", "a", 1000, 100);
  Stock("6758", "ac", 0, 0, "1");  // in the recycle bin: would drop _a
  Stock("9984", "d", 1000, 100, "1");
  Phases.GroupPhase(Pool);
  EXPECT_EQ(Marks(), QStringList({"88    作成結果  銘柄数　", "99 _a ◎ 1", "99 _d × 銘柄なし "}));
  EXPECT_EQ(Phases.Started, QStringList({"_a,7203|0,1"}));
  EXPECT_TRUE(Phases.GroupMessage().isEmpty());
}

TEST_F(GroupPhaseTest, GroupCharactersDifferByCase) {
  Group("_f");
  Group("_F");
  Stock("7203", "F", 1000, 100);
  Stock("6758", "f", 2000, 100);
  Phases.GroupPhase(Pool);
  EXPECT_EQ(Phases.Started, QStringList({"_f,6758|0,2", "_F,7203|0,1"}));
}

TEST_F(GroupPhaseTest, AtMostThreadCntWorkersRunAtOnce) {
  ::ThreadCnt = 2;
  // Workers end only while the phase waits for a free place or for the last.
  Pool.Wait = [this](int ms) {
    // Other waits end nothing while places are free, so starts pile up to the limit: two start, a
    // wait ends the oldest, the third starts, and so on to five.
    if (ms == 10 || Main.Count >= ::ThreadCnt) Phases.EndOne();
  };
  for (const char* g : {"_1", "_2", "_3", "_4", "_5"}) Group(g);
  Stock("7203", "12345", 1000, 100);
  Phases.GroupPhase(Pool);
  EXPECT_EQ(Phases.Started.size(), 5);
  EXPECT_EQ(Main.MaxCount, 2);
  EXPECT_EQ(Main.Count, 0) << "the phase waits for its workers";
}

// The close of 0 refuses _4 although just one worker was started, so the message does not depend
// on the starts being finished.
TEST_F(GroupPhaseTest, CancelStopsTheStartsAndStillLeavesAMessage) {
  for (const char* g : {"_1", "_2", "_3"}) Group(g);
  Group("_4");
  Stock("7203", "123", 1000, 100);
  Stock("6758", "4", 1000, 0);
  Pool.Wait = [this](int) {
    JobCancelled = true;  // cancelled while the first worker runs
    Phases.EndOne();
  };
  Phases.GroupPhase(Pool);
  EXPECT_EQ(Phases.Started.size(), 1);
  EXPECT_TRUE(Phases.GroupMessage().contains(QStringLiteral("株価ゼロ： 1 銘柄エラー")));
}

// A note in Tm turns a built group into △ and replaces its count. Ret 0 is an error with or
// without a cancel; the cancel changes just the text.
TEST_F(GroupPhaseTest, StepItGrpMarksTheGroupRow) {
  const struct {
    const char* Name;
    int Ret;
    const char* Notes;
    bool Cancelled;
    const char* Mark;
    const char* Cnt;
    int Errors;
  } cases[] = {{"built", 3, "", false, "◎", "3", 0},
               {"a member's last date differs", 3, "RecLast", false, "△", "株最終日 ", 0},
               {"a member's count differs", 3, "rec", false, "△", "株価件数 ", 0},
               {"failed", 0, "", false, "×", "作成失敗 ", 1},
               {"failed after a cancel", 0, "", true, "×", "Cancel　", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReadPool pool;
    TGetCdRow row;
    row.Kn = QStringLiteral("99");
    row.Cd = QStringLiteral("_a");
    pool.AddRow(row);
    // The flag is global and read during StepItGrp, so it is raised just before the call and
    // lowered before the checks.
    JobCancelled = c.Cancelled;
    TGetKB kb;
    InitGetKB(kb, 4, QStringLiteral("_a"));
    kb.Ret = c.Ret;
    kb.ReadDt = c.Ret > 0 ? 45357 : 0;
    kb.Tm = QString::fromLatin1(c.Notes);
    pool.StepItGrp(kb);
    JobCancelled = false;
    EXPECT_EQ(pool.Rows()[0].Ret, QString::fromUtf8(c.Mark));
    EXPECT_EQ(pool.Rows()[0].Cnt, QString::fromUtf8(c.Cnt));
    EXPECT_EQ(pool.Rows()[0].Read, c.Ret > 0);
    EXPECT_EQ(pool.Rows()[0].Up, c.Ret > 0 ? 45357 : 0);
    EXPECT_EQ(pool.GrpErrCount(), c.Errors);
  }
}

// A daily bar: date, open, high, low, close and volume.
TPriceRec Bar(int dt, int st, int hi, int lo, int ed, int dk) {
  TPriceRec r;
  r.Dt = dt;
  r.St = st;
  r.Hi = hi;
  r.Lo = lo;
  r.Ed = ed;
  r.Dk = dk;
  return r;
}

// One member closing at 100 on the base day and 120 on the next gives a group that closes at 120
// on the second day.
TEST_F(GroupPhaseTest, WorkerBuildsTheGroupAndReportsIt) {
  const int d1 = 45355;
  ::GrpSisuBi = d1;
  WritePriceFile(PricePath(QStringLiteral("7203"), QStringLiteral("d")),
                 {Bar(d1, 95, 110, 90, 100, 2000), Bar(d1 + 1, 100, 125, 100, 120, 3000)}, false);
  Group("_a");
  Stock("7203", "a", 1000, 120);
  Phases.RealWorkers = true;
  SetWebProgress(&Pool);  // as during a run: the workers' row steps reach the pool
  Phases.GroupPhase(Pool);
  // Taken back before the checks, since the ASSERT below can leave the test early with the pointer
  // still set.
  SetWebProgress(nullptr);
  EXPECT_EQ(Main.Count, 0);
  EXPECT_EQ(Marks(), QStringList({"88    作成結果  銘柄数　", "99 _a ◎ 1"}));
  const auto rows = ReadRows(PricePath(QStringLiteral("_a"), QStringLiteral("d")));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at(d1 + 1).Ed, Currency(120));
  EXPECT_TRUE(QFile::exists(PricePath(QStringLiteral("_a"), QStringLiteral("w"))));
}

}  // namespace
