// The archive writer: code by code into the price files, reported in the
// fixed order, stopped before its next code by a cancel, and a read limit
// of the margin read waited out before the code is merged again.
#include "download/MujinThread.h"

#include <gtest/gtest.h>

#include "FakeSites.h"
#include "components/Windows.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/WebProgress.h"

namespace {

// Stands in for the main window and notes each report as text. The dialog writes into the same
// list, so one comparison proves the order across both.
struct TWriterMain : TMainWindowLink {
  QStringList Calls;
  int Count = 0;
  std::function<void(const TGetKB&)> OnAfter;
  void IncJobCount() override { ++Count; }
  void DecJobCount() override { --Count; }
  int RunningWorkers() const override { return Count; }
  // The call is noted before the hook runs, so a report that triggers a cancel still appears in
  // the list.
  void AfterGetKB(const TGetKB& kb) override {
    Calls << QStringLiteral("master %1 %2").arg(kb.Cd).arg(kb.Ret);
    if (OnAfter) OnAfter(kb);
  }
  void JobStepIt() override { Calls << QStringLiteral("step"); }
};

struct TWriterDialog : TWebProgress {
  // StepIt uses this without a check, so SetUp has to point it at the main window's list before a
  // writer starts.
  QStringList* Calls = nullptr;
  std::vector<TGetKB> Summaries;
  void StepText(const QString&) override {}
  void StepIt(const TGetKB& kb) override {
    *Calls << QStringLiteral("row ") + kb.Cd;
    Summaries.push_back(kb);
  }
};

class MujinThreadTest : public FakeSiteTest {
 protected:
  // The base set-up comes first because Dm is used right after it. Both codes get daily rows up to
  // Tuesday, so a bar for Wednesday is the first new one.
  void SetUp() override {
    FakeSiteTest::SetUp();
    ::JPSiteUrl = Dm->Options.JPSiteUrl;
    ::WebSinyo = 2;
    SetMainWindowLink(&Main);
    Dialog.Calls = &Main.Calls;
    SetWebProgress(&Dialog);
    for (const char* c : {"7203", "6758"}) Seed(QString::fromLatin1(c), Weekdays(Wed - 30, Wed - 1));
  }
  // The links point at members of this fixture and are cleared before it goes away.
  void TearDown() override {
    SetWebProgress(nullptr);
    SetMainWindowLink(nullptr);
    FakeSiteTest::TearDown();
  }
  // One value serves as open, high, low and close, so a test needs to look only at the close.
  static TKabuka Bar(const char* code, int day, double ed) {
    TKabuka k;
    k.Cd = QString::fromLatin1(code);
    k.Dt = day;
    k.St = k.Hi = k.Lo = k.Ed = k.Ch = Currency(ed);
    k.Dk = Currency(500);
    return k;
  }
  // Starts a writer of Rows and waits for its end.
  void Write(TKabukas rows, std::function<void(TMujinThread&, int)> pause = {}) {
    auto* w = new TMujinThread(TJobSettings::Take(), std::make_shared<const TKabukas>(std::move(rows)));
    // The hook has to be in place before Start, since the writer may reach its first wait at any
    // time after that.
    w->Pause = std::move(pause);
    bool ended = false;
    w->OnTerminate = [&ended](TThread&) { ended = true; };
    w->Start();
    // The loop keeps processing events while it waits, up to 3000 rounds. The assert after it
    // leaves only this helper, not the calling test.
    for (int i = 0; i < 3000 && !ended; ++i) WaitProcessing(10);
    ASSERT_TRUE(ended);
    EXPECT_EQ(Main.Count, 0) << "counted out once";
  }
  // A day without a row gives a zero amount, which the tests below read as "not written".
  Currency Close(const char* code, int day) const {
    const auto rows = ReadRows(PricePath(QString::fromLatin1(code), QStringLiteral("d")));
    return rows.count(day) ? rows.at(day).Ed : Currency();
  }

  TWriterMain Main;
  TWriterDialog Dialog;
};

TEST_F(MujinThreadTest, WritesCodeByCodeAndReportsInOrder) {
  Write({Bar("6758", Wed, 130), Bar("7203", Wed - 1, 124), Bar("7203", Wed, 125)});
  EXPECT_EQ(Main.Calls, (QStringList{"master 6758 1", "step", "row 6758", "master 7203 1", "step", "row 7203"}))
      << "Tuesday is in the file already: only the newest row of 7203 is written";
  EXPECT_EQ(Close("6758", Wed), Currency(130));
  EXPECT_EQ(Close("7203", Wed), Currency(125));
}

TEST_F(MujinThreadTest, CancelStopsBeforeTheNextCodeAndKeepsWhatWasWritten) {
  // The cancel comes in the middle of the first code's reports; its step and row still follow,
  // because the flag counts only before the next code.
  Main.OnAfter = [](const TGetKB&) { JobCancelled = true; };
  Write({Bar("6758", Wed, 130), Bar("7203", Wed, 125)});
  EXPECT_EQ(Main.Calls, (QStringList{"master 6758 1", "step", "row 6758"}));
  EXPECT_EQ(Close("6758", Wed), Currency(130));
  EXPECT_EQ(Close("7203", Wed), Currency()) << "not written";
}

// The hook takes the place of the real wait and lifts the limit. The probe page then succeeds, the
// margin figures are read a second time, and only then is the code reported.
TEST_F(MujinThreadTest, ReadLimitOfTheMarginReadIsWaitedOutAndTheCodeWrittenAgain) {
  ::WebSinyo = 1;
  MarginRows("7203", {{Wed - 5, 100, 900, 10, 20, 9}});
  Answer("7203", "<html>一時的なエラーです</html>");
  int pauses = 0;
  Write({Bar("7203", Wed, 125)}, [&](TMujinThread&, int ms) {
    EXPECT_EQ(ms, TMujinThread::ProbePauseMs);
    ++pauses;
    Lift("7203");
  });
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(SiteOkJP.load());
  EXPECT_EQ(TargetsWith("/jp/quote/8301").size(), 1) << "one probe page";
  EXPECT_EQ(TargetsWith("styl=margin").size(), 2) << "the margin read again";
  ASSERT_EQ(Dialog.Summaries.size(), 1u) << "one report, with the second merge's summary";
  EXPECT_EQ(Dialog.Summaries.front().Ret, 1);
  // 900 comes from the margin row set up above, so the summary must stem from the read after the
  // limit was lifted.
  EXPECT_EQ(Dialog.Summaries.front().KzW, Currency(900));
  EXPECT_EQ(Close("7203", Wed), Currency(125));
}

TEST_F(MujinThreadTest, ReadLimitWaitEndsOnCancel) {
  ::WebSinyo = 1;
  Answer("7203", "<html>一時的なエラーです</html>");
  // This time the wait ends with a cancel and the limit stays. 7203 comes first in the rows, so
  // 6758 shows whether the writer went on.
  Write({Bar("7203", Wed, 125), Bar("6758", Wed, 130)}, [](TMujinThread&, int) { JobCancelled = true; });
  EXPECT_EQ(TargetsWith("/jp/quote/8301").size(), 0) << "no probe after the cancel";
  EXPECT_EQ(Main.Calls, (QStringList{"master 7203 1", "step", "row 7203"}))
      << "the first merge is reported; the next code is not started";
  EXPECT_EQ(Close("6758", Wed), Currency());
}

}  // namespace
