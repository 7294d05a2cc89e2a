// One screening run over a fixture master: in threads with the results in
// the master, pre-cleared and stored; with child processes (a stand-in child
// program) split, started, merged, reported and cancelled.

#include "screening/ScreeningRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "ScreeningRecorders.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"
#include "screening/ScreeningSplits.h"
#include "screening/SplitFiles.h"

namespace {

// Runs whole screenings against a throwaway program folder and checks what ends up in the master,
// on disk and in the two recorders. The base fixture opens an empty master; a test then adds codes
// and price files made by Bars, builds a plan and calls Run, which returns how the run ended. The
// derived fixture adds a shell script as child program, 200 codes and their division into parts.
// Its prepared result files must follow the same division as the run, so the expected values
// depend on the splitting rules too.
std::vector<TPriceRec> Bars(int n, int seed) {
  std::vector<TPriceRec> recs;
  const TDateTime first = EncodeDate(2019, 1, 7);
  for (int i = 0; i < n; ++i) {
    TPriceRec r;
    r.Dt = first + i;
    // The remainder keeps Ed between 500 and 546 while it moves up and down: with seed 0 it starts
    // 500, 513, 526, 539, 505. The fixed offsets below keep Lo < St < Ed < Hi in each record.
    r.Ed = Currency(500 + ((i + seed) * 13) % 47);
    r.St = r.Ed - Currency(2);
    r.Hi = r.Ed + Currency(4);
    r.Lo = r.Ed - Currency(5);
    r.Ch = r.Ed;
    r.Dk = Currency(100 * (i % 11 + 1));
    recs.push_back(r);
  }
  return recs;
}

// Records what the form would show.
struct TViewRecorder : TScreeningView {
  // Stores the text before calling the hook. The hook runs inside the run's own call, so a test
  // can react in the middle of a run.
  void ShowBottom(const QString& text) override {
    Bottoms << text;
    if (OnBottom) OnBottom(text);
  }
  void StockDone(const QString& code) override { Stocks << code; }
  void RunStarted() override { ++Started; }
  QStringList Bottoms, Stocks;
  int Started = 0;
  // Stays empty in tests that only record; calling an empty std::function throws, hence the check
  // in ShowBottom.
  std::function<void(const QString&)> OnBottom;
};

class ScreeningRunTest : public ::testing::Test {
 protected:
  // Declared first, so it is built before the other members and destroyed after them, around the
  // defaults that SetUp puts in place.
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    QDir().mkpath(Dat());
    // This flag outlives a single test, so it is reset both before and after each one; a value
    // left set would reach the next run.
    JobCancelled = false;
    Dm.cdsCd->CreateDataSet();
    Dm.cdsCd->SetFileName(Dat() + "Cd.db");
  }
  void TearDown() override { JobCancelled = false; }

  QString Dat() const { return Home.Path() + "Dat/"; }

  // Puts each code into the master and into the job's list, in the order given. Calls add up: 12
  // codes and then "9999" make the 13 codes the first test counts.
  void AddCodes(const QStringList& codes) {
    TClientDataSet& cd = *Dm.cdsCd;
    for (const QString& c : codes) {
      cd.Append();
      cd.FieldByName("Cd")->SetAsString(c);
      cd.FieldByName("Nam")->SetAsString("name " + c);
      cd.Post();
      Job.Codes << c;
    }
    cd.SetIndexFieldNames("Cd");
    Dm.cdsCd_CloseOpen();
  }
  // Moves the master's cursor to the code, so the field must be read before the next call.
  // EXPECT_TRUE does not stop the function: after a failed Locate it still returns a field.
  TField* Field(const QString& code, const char* name) {
    EXPECT_TRUE(Dm.cdsCd->Locate("Cd", code)) << code.toStdString();
    return Dm.cdsCd->FieldByName(name);
  }
  TScreeningPlan Plan(int cpuKind, bool exe) const {
    TScreeningPlan p;
    p.Source = 2;
    p.Styles = {true, true, true};
    p.CpuKind = cpuKind;
    p.ScrExe = exe;
    p.BeforeCls = true;
    // Empty unless MakeChildProgram ran before; the tests in threads start no child.
    p.ChildProgram = ChildProgram;
    return p;
  }

  // A child program: part j copies the prepared results "ready<j>" over its
  // split file and exits 0, unless told otherwise by "mode<j>" (exit 3,
  // crash, or sleep until killed).
  void MakeChildProgram() {
    ChildProgram = Home.Path() + "child.sh";
    QFile f(ChildProgram);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // $1 must be "Scr" and $2 is the part number. Without a mode file M stays empty and the script
    // falls through to the copy. The crash mode ends by a signal, so there is no exit code to
    // report. With exec, sleep takes over the shell's process, so killing the child ends the sleep
    // itself and leaves no orphan behind.
    f.write(QStringLiteral("#!/bin/sh\n"
                           "D='%1'\n"
                           "[ \"$1\" = Scr ] || exit 9\n"
                           "M=$(cat \"$D/mode$2\" 2>/dev/null)\n"
                           "[ \"$M\" = exit3 ] && exit 3\n"
                           "[ \"$M\" = crash ] && kill -9 $$\n"
                           "[ \"$M\" = sleep ] && exec sleep 30\n"
                           "cp \"$D/ready$2\" \"$D/Cd.db$2\" && exit 0\n"
                           "exit 4\n")
                .arg(Home.Path() + "Dat")
                .toUtf8());
    f.close();
    // A newly written file is not executable, and the script is started as a program.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  }
  // The results child j would leave: InYoD = its part number for each code.
  void PrepareChild(int part, const QStringList& codes, const char* mode = nullptr) {
    // The name differs from the split file "Cd.db<j>", so the split files written by the run do
    // not replace the prepared results.
    const QString ready = Dat() + QStringLiteral("ready%1").arg(part);
    WriteSplitFile(ready, CdFieldDefs(), codes);
    TClientDataSet r;
    r.LoadFromFile(ready);
    for (r.First(); !r.Eof(); r.Next()) {
      r.Edit();
      // Using the part number as the result shows afterwards which child a merged row came from.
      r.FieldByName("InYoD")->SetAsInteger(part);
      r.Post();
    }
    r.SaveToFile(ready);
    if (mode) WriteFileBytes(Dat() + QStringLiteral("mode%1").arg(part), mode);
  }

  TScopedProgramFolder Home;
  TLibDmF Dm;
  TJobRecorder Job;
  TViewRecorder View;
  QString ChildProgram;
};

TEST_F(ScreeningRunTest, TwelveStocksInThreadsLandInTheMasterAndAreStored) {
  QStringList codes;
  for (int i = 0; i < 12; ++i) codes << QString::number(1301 + i);
  AddCodes(codes);
  for (int i = 0; i < 12; ++i) {
    WritePriceFile(GetKabukaFileName(codes[i], chtDay), Bars(300, i), false);
    // Code 1304 (i = 3) gets no weekly file, so its KPosW alone must stay null below while its
    // daily and monthly results are filled.
    if (i != 3) WritePriceFile(GetKabukaFileName(codes[i], chtWeek), Bars(80, i), false);
    WritePriceFile(GetKabukaFileName(codes[i], chtMon), Bars(40, i), false);
  }
  // An old result of a stock without price files: cleared by the pre-clear.
  AddCodes({"9999"});
  Dm.cdsCd->Locate("Cd", "9999");
  Dm.cdsCd->Edit();
  // Set by hand so that a null after the run can only come from clearing, not from a field that
  // was never filled.
  Dm.cdsCd->FieldByName("KPosD")->SetAsCurrency(Currency(77));
  Dm.cdsCd->Post();

  TScreeningRun run(Plan(1, true), TJobSettings::Take(), &View);
  EXPECT_EQ(run.Run(), TScreeningEnd::Complete);
  EXPECT_EQ(run.WorkerLists().size(), 3u);  // 13 codes, CPU kind 1: slots 1 and 2
  EXPECT_TRUE(run.Children().empty());      // 13 codes: no child processes
  EXPECT_EQ(Job.Starts, QStringList{"5/13"});
  EXPECT_EQ(Job.Ends, 1);
  // One call for each of the two filled worker slots, while the steps below count stocks.
  EXPECT_EQ(Job.Ins, 2);
  EXPECT_EQ(Job.Outs, 2);
  EXPECT_EQ(Job.Steps, 13);
  EXPECT_EQ(View.Stocks.size(), 13);
  for (const QString& c : codes) {
    EXPECT_FALSE(Field(c, "KPosD")->IsNull()) << c.toStdString();
    EXPECT_FALSE(Field(c, "KPosM")->IsNull()) << c.toStdString();
    EXPECT_EQ(Field(c, "KPosW")->IsNull(), c == "1304") << c.toStdString();
    EXPECT_EQ(Field(c, "Nam")->AsString(), "name " + c);
  }
  EXPECT_TRUE(Field("9999", "KPosD")->IsNull());
  EXPECT_FALSE(Dm.CdDirty);  // stored
  // Loading the file into a separate dataset shows that the results reached the disk and not just
  // the open master.
  TClientDataSet stored;
  stored.LoadFromFile(Dat() + "Cd.db");
  ASSERT_TRUE(stored.Locate("Cd", "1301"));
  EXPECT_FALSE(stored.FieldByName("KPosD")->IsNull());
}

TEST_F(ScreeningRunTest, AnEmptyListRunsNothing) {
  TScreeningRun run(Plan(2, true), TJobSettings::Take(), &View);
  EXPECT_EQ(run.Run(), TScreeningEnd::NotRun);
  EXPECT_TRUE(Job.Starts.isEmpty());
  EXPECT_EQ(View.Started, 0);
}

class ScreeningChildrenTest : public ScreeningRunTest {
 protected:
  void SetUp() override {
    ScreeningRunTest::SetUp();
    MakeChildProgram();
    // Padded to three digits, so text order equals number order. 200 is the smallest count for
    // which four parts use child processes.
    for (int i = 0; i < 200; ++i) All << QStringLiteral("A%1").arg(i, 3, 10, QChar('0'));
    AddCodes(All);
    // Gives 30, 30, 30 and 110 codes: A000 to A029, A030 to A059, A060 to A089 for the children,
    // and A090 to A199 for the parent.
    Lists = ExeListsAdd(All, 4);  // CPU kind 2: four parts
  }
  bool SplitFilesLeft() const {
    // 24 is the largest worker count CpuWorkers gives, so the loop covers the part numbers of
    // every CPU kind.
    for (int j = 1; j <= 24; ++j)
      if (QFileInfo::exists(Dat() + QStringLiteral("Cd.db%1").arg(j))) return true;
    return false;
  }
  QStringList All;
  std::vector<QStringList> Lists;
};

TEST_F(ScreeningChildrenTest, ChildrenScreenTheirPartsAndAreMergedBack) {
  for (int j = 1; j <= 3; ++j) PrepareChild(j, Lists[size_t(j - 1)]);
  TScreeningRun run(Plan(2, true), TJobSettings::Take(), &View);
  EXPECT_EQ(run.Run(), TScreeningEnd::Complete);
  ASSERT_EQ(run.Children().size(), 3u);
  for (const TScrChildState& c : run.Children()) {
    EXPECT_TRUE(c.Succeeded()) << c.Part;
    EXPECT_EQ(c.Codes, 30);
  }
  EXPECT_EQ(Job.Starts, QStringList{"5/110"});  // the parent's own share
  EXPECT_EQ(Field("A000", "InYoD")->AsInteger(), 1);
  EXPECT_EQ(Field("A089", "InYoD")->AsInteger(), 3);
  EXPECT_TRUE(Field("A090", "InYoD")->IsNull());  // the parent's part
  EXPECT_EQ(Field("A000", "Nam")->AsString(), "name A000");
  EXPECT_FALSE(SplitFilesLeft());
  EXPECT_TRUE(View.Bottoms.contains("終了処理中 (合計：200 銘柄)"));
}

TEST_F(ScreeningChildrenTest, FailedChildrenAreReportedAndNotMerged) {
  PrepareChild(1, Lists[0]);
  PrepareChild(2, Lists[1], "crash");
  PrepareChild(3, Lists[2], "exit3");
  TScreeningRun run(Plan(2, true), TJobSettings::Take(), &View);
  // One good child is not enough for Complete, yet its results are still merged: A000 carries 1,
  // while A030 and A060, the first codes of the failed parts, stay null.
  EXPECT_EQ(run.Run(), TScreeningEnd::Incomplete);
  EXPECT_EQ(Field("A000", "InYoD")->AsInteger(), 1);
  EXPECT_TRUE(Field("A030", "InYoD")->IsNull());
  EXPECT_TRUE(Field("A060", "InYoD")->IsNull());
  EXPECT_TRUE(run.FailureText().contains("子プロセス 2 が異常終了しました 30 銘柄"));
  EXPECT_TRUE(run.FailureText().contains("子プロセス 3 が異常終了しました (終了コード 3) 30 銘柄"));
  EXPECT_EQ(LogLinesWith("Scr 3: exit status 3, codes: 30").size(), 1);
  EXPECT_FALSE(SplitFilesLeft());
}

TEST_F(ScreeningChildrenTest, CancelKillsEveryChildAndMergesNothing) {
  for (int j = 1; j <= 3; ++j) PrepareChild(j, Lists[size_t(j - 1)], "sleep");
  TScreeningRun run(Plan(2, true), TJobSettings::Take(), &View);
  View.OnBottom = [&run](const QString& text) {
    // The timer calls Cancel from the event loop 100 ms later instead of from inside ShowBottom.
    // The children sleep for 30 seconds, so they are still running at that moment.
    if (text.startsWith("終了処理中")) QTimer::singleShot(100, [&run] { run.Cancel(); });
  };
  EXPECT_EQ(run.Run(), TScreeningEnd::Cancelled);
  ASSERT_EQ(run.Children().size(), 3u);
  for (const TScrChildState& c : run.Children()) {
    EXPECT_TRUE(c.Killed) << c.Part;
    EXPECT_TRUE(c.Ended) << c.Part;
  }
  EXPECT_TRUE(Field("A000", "InYoD")->IsNull());
  EXPECT_TRUE(SplitFilesLeft());  // the next run replaces them
  EXPECT_EQ(Job.Ends, 1);
}

}  // namespace
