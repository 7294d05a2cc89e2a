// A download summary in the master row, and the steps after it against a
// recording main window.

#include "screening/DownloadWrite.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "MasterFixture.h"

namespace {

// Builds one download summary whose figures can be worked out by hand, then checks how it reaches
// a master row and what follows. The row tests call WriteGetKBRow directly and read the fields
// back. The branch test hands altered summaries to RunAfterGetKB with TRecordingHost in the place
// of the main window, and mostly compares the ordered list of calls the host collected. Two zeros
// matter: the month's previous close and the week's previous volume leave nothing to divide by.
TGetKB FullSummary() {
  TGetKB R;
  InitGetKB(R, 4, QStringLiteral("7203"));
  R.Ret = 5;
  R.PageCnt = 3;
  R.StD = Currency(100), R.HiD = Currency(110), R.LoD = Currency(95), R.EdD = Currency(105), R.EdD0 = Currency(100);
  R.StW = Currency(90), R.HiW = Currency(111), R.LoW = Currency(89), R.EdW = Currency(1000), R.EdW0 = Currency(800);
  R.StM = Currency(80), R.HiM = Currency(112.5), R.LoM = Currency(79), R.EdM = Currency(105), R.EdM0 = Currency(0);
  R.DkD = Currency(1000.06), R.DkD0 = Currency(500.04);
  R.DkW = Currency(1000), R.DkW0 = Currency(0);
  R.DkM = Currency(3000), R.DkM0 = Currency(1500);
  R.FirstDt = 40000;
  R.EndDt = 45000;
  R.Sb = Currency(2.5);
  R.Hako = Currency(10000);
  R.PER = Currency(12.3);
  R.KzW = Currency(700);
  R.Nam = QStringLiteral("トヨタ自動車");
  R.Up = 45000.5;
  return R;
}

// Ret and the closes are checked apart: Ret 0 fails although closes are present, and Ret 1 fails
// once the day, week and month closes are zero. EdF alone then turns the answer back to true.
// FullSummary does not set EdF, so the second false relies on InitGetKB leaving it at zero.
TEST(DownloadWriteTest, HasPricesNeedsRecordsAndAClose) {
  TGetKB R = FullSummary();
  EXPECT_TRUE(GetKBHasPrices(R));
  R.Ret = 0;
  EXPECT_FALSE(GetKBHasPrices(R));
  R.Ret = 1;
  R.EdD = R.EdW = R.EdM = Currency();
  EXPECT_FALSE(GetKBHasPrices(R));
  R.EdF = Currency(1);
  EXPECT_TRUE(GetKBHasPrices(R));
}

TEST(DownloadWriteTest, ASummaryWithPricesFillsTheRow) {
  auto cds = MakeMaster();
  TMasterFields fields;
  // Values posted beforehand tell a field the writer skips from one it overwrites with zero.
  cds->Edit();
  cds->FieldByName(QStringLiteral("ZenM"))->SetAsCurrency(Currency(9));  // previous close 0: kept
  cds->FieldByName(QStringLiteral("Jika"))->SetAsCurrency(Currency(8));  // zero in the summary: kept
  cds->Post();
  WriteGetKBRow(*cds, fields, FullSummary(), true);
  EXPECT_EQ(Cur(*cds, "Ed"), Currency(105));
  // The text holds open, high and low, each followed by a comma, and a fourth entry that differs
  // by period: FirstDt (40000) for the day, EndDt (45000) for the week, 0 for the month.
  EXPECT_EQ(Str(*cds, "SHLED"), "100,110,95,40000,");
  EXPECT_EQ(Str(*cds, "SHLEW"), "90,111,89,45000,");
  EXPECT_EQ(Str(*cds, "SHLEM"), "80,112.5,79,0,");
  EXPECT_EQ(Cur(*cds, "ZenD"), Currency(5));
  // Percent change on the previous close: (1000 - 800) / 800 gives 25.
  EXPECT_EQ(Cur(*cds, "ZenW"), Currency(25));
  EXPECT_EQ(Cur(*cds, "ZenM"), Currency(9));
  EXPECT_EQ(Cur(*cds, "ZnMD"), Currency(5));
  EXPECT_EQ(Cur(*cds, "InYoD"), Currency(5));
  // Percent change from the period's open to its close: (105 - 80) / 80 gives 31.25.
  EXPECT_EQ(Cur(*cds, "InYoM"), Currency(31.25));
  EXPECT_EQ(Cur(*cds, "DkD"), Currency(1000.06));
  // Volumes in tenths: 1000.1 against 500.0.
  EXPECT_EQ(Cur(*cds, "ZDkD0"), Currency(100.02));
  // The ratio to the previous volume in percent, 1000.1 / 500.0 = 200.02, where the field before
  // it holds the change, 100.02. The unrounded 1000.06 / 500.04 would give about 199.996, so the
  // result shows that rounding comes first. ZDkD2 sets the same volume against Hako: 1000.1 /
  // 10000 is 10.001 percent.
  EXPECT_EQ(Cur(*cds, "ZDkD1"), Currency(200.02));
  EXPECT_EQ(Cur(*cds, "ZDkD2"), Currency(10.001));
  EXPECT_EQ(Cur(*cds, "ZDkW0"), Currency());  // previous volume 0
  EXPECT_EQ(Cur(*cds, "ZDkM1"), Currency(200));
  // Each period's value at its own close: the week's 1,000 shares at 1,000.
  EXPECT_EQ(Cur(*cds, "BDaiW"), Currency(0.001));
  // 3000 shares at 105 make 315000, which is 0.000315 in units of a thousand million; four
  // decimals leave 0.0003.
  EXPECT_EQ(Cur(*cds, "BDaiM"), Currency(0.0003));
  EXPECT_EQ(Cur(*cds, "Sb"), Currency(2.5));
  EXPECT_EQ(Cur(*cds, "Jika"), Currency(8));
  EXPECT_EQ(Cur(*cds, "PER"), Currency(12.3));
  EXPECT_EQ(Str(*cds, "Nam"), "トヨタ自動車");
  EXPECT_EQ(Cur(*cds, "KzW"), Currency(700));
  EXPECT_DOUBLE_EQ(cds->FieldByName(QStringLiteral("Up"))->AsDateTime(), 45000.5);
  // The writer posts its own edit, so the caller gets the row back in browse state.
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
}

TEST(DownloadWriteTest, WithoutPricesOnlyFiguresTextsAndTheUpdateTimeAreWritten) {
  auto cds = MakeMaster();
  TMasterFields fields;
  TGetKB R = FullSummary();
  R.Ret = 0;
  // Ret 0 alone decides this case, since the summary still carries its prices. Sb and KzW are held
  // back together with the prices, while Hako, PER, Nam and Up are written either way.
  WriteGetKBRow(*cds, fields, R, GetKBHasPrices(R));
  EXPECT_EQ(Cur(*cds, "Ed"), Currency());
  EXPECT_EQ(Str(*cds, "SHLED"), "");
  EXPECT_EQ(Cur(*cds, "Sb"), Currency());
  EXPECT_EQ(Cur(*cds, "KzW"), Currency());
  EXPECT_EQ(Cur(*cds, "Hako"), Currency(10000));
  EXPECT_EQ(Cur(*cds, "PER"), Currency(12.3));
  EXPECT_EQ(Str(*cds, "Nam"), "トヨタ自動車");
  EXPECT_DOUBLE_EQ(cds->FieldByName(QStringLiteral("Up"))->AsDateTime(), 45000.5);
}

// A main window that records every step.
class TRecordingHost : public TAfterGetKBHost {
 public:
  TRecordingHost() : Master(MakeMaster()) {}
  TClientDataSet* LocateCd(const QString& code) override {
    // Recorded before the lookup, so a miss leaves a trace too. Known set to false plays a code
    // the master lacks without touching the table. The returned pointer stays owned by Master.
    Calls << "locate " + code;
    return Known && Master->Locate(QStringLiteral("Cd"), code, loCaseInsensitive) ? Master.get() : nullptr;
  }
  TMasterFields& MasterFields() override { return Fields; }
  void AddReadCount(int count) override { ReadCount += count; }
  void FunReadingOff() override { Calls << "fun off"; }
  void RowWritten(const QString& code) override { Calls << "written " + code; }
  int PageNo() const override { return Page; }
  bool ChartWindowShows(const QString& code) const override { return code == Shown; }
  bool SaveMaster() override {
    // Recorded before the result is given, so a failing save is listed as well.
    Calls << "save";
    return SaveOk;
  }
  void ShowCompanyInfo() override { Calls << "company"; }
  int PaneCount() const override { return int(Styles.size()); }
  bool PaneVisible(int pane) const override { return Visible[size_t(pane)]; }
  TChartStyle PaneStyle(int pane) const override { return Styles[size_t(pane)]; }
  void PaneMinuteData(int pane, const QString& data) override {
    Calls << QStringLiteral("minute %1 %2").arg(pane).arg(data);
  }
  void PaneRecompute(int pane) override { Calls << QStringLiteral("recompute %1").arg(pane); }
  void PaneAlarms(int pane, Currency close) override {
    // The number is formatted without trailing zeros, which is why the expected text reads 105.
    Calls << QStringLiteral("alarms %1 %2").arg(pane).arg(close.ToDouble());
  }
  void RedrawChartWindow() override { Calls << "redraw"; }
  void SetLastReadTime(TDateTime at) override { Calls << QStringLiteral("read time %1").arg(at); }

  std::unique_ptr<TClientDataSet> Master;
  TMasterFields Fields;
  bool Known = true;
  bool SaveOk = true;
  int Page = 0;
  QString Shown;
  int ReadCount = 0;
  // Entry i here and entry i of Visible describe the same pane, so both vectors need the same
  // length: PaneCount looks at Styles only. The last pane is a hidden chtFun one and must not turn
  // up in the calls.
  std::vector<TChartStyle> Styles{chtDay, chtFun, chtWeek, chtFun};
  std::vector<bool> Visible{true, true, true, false};
  QStringList Calls;
};

TEST(DownloadWriteTest, AfterGetKBBranches) {
  {  // no prices, a minute read: only the reading mark goes off
    TRecordingHost host;
    TGetKB R = FullSummary();
    R.Ret = 0;
    R.Kind = 1;
    EXPECT_FALSE(RunAfterGetKB(host, R, {}));
    EXPECT_EQ(host.Calls, QStringList{"fun off"});
    // The pages read are counted even when the summary brings no prices.
    EXPECT_EQ(host.ReadCount, 3);
    EXPECT_EQ(Cur(*host.Master, "PER"), Currency());
  }
  {  // no prices, another kind: the figures are still written
    TRecordingHost host;
    TGetKB R = FullSummary();
    R.Ret = 0;
    EXPECT_FALSE(RunAfterGetKB(host, R, {}));
    EXPECT_EQ(host.Calls, (QStringList{"locate 7203", "written 7203"}));
    EXPECT_EQ(Cur(*host.Master, "PER"), Currency(12.3));
  }
  {  // an unknown code writes nothing
    TRecordingHost host;
    host.Known = false;
    // The result is true although no row was written, so it does not tell whether the code was
    // found.
    EXPECT_TRUE(RunAfterGetKB(host, FullSummary(), {}));
    EXPECT_EQ(host.Calls, QStringList{"locate 7203"});
  }
  {  // the chart window shows the code: save, company panel, redraw
    TRecordingHost host;
    host.Page = 1;
    host.Shown = QStringLiteral("7203");
    EXPECT_TRUE(RunAfterGetKB(host, FullSummary(), {.WebDetail = true}));
    // The list is compared whole: the row is written before the save, and the read time is set
    // last, after the redraw.
    EXPECT_EQ(host.Calls,
              (QStringList{"locate 7203", "written 7203", "save", "company", "redraw", "read time 45000.5"}));
  }
  {  // a failed save leaves the company panel
    TRecordingHost host;
    host.Page = 2;
    host.Shown = QStringLiteral("7203");
    host.SaveOk = false;
    RunAfterGetKB(host, FullSummary(), {.WebDetail = true});
    EXPECT_FALSE(host.Calls.contains("company"));
  }
  {  // live data of kind 3 with RealAfterWM: minute panes, day panes, then week and month
    TRecordingHost host;
    host.Page = 1;
    host.Shown = QStringLiteral("7203");
    TGetKB R = FullSummary();
    R.Kind = 3;
    R.Tm = QStringLiteral("10:15");
    RunAfterGetKB(host, R, {.RealAfterWM = true});
    // The order follows the pane styles, not the pane numbers: the minute pane 1 comes before the
    // day pane 0, and the week pane 2 is recomputed after both. Hidden pane 3 is passed over, and
    // no full redraw takes place.
    EXPECT_EQ(host.Calls, (QStringList{"locate 7203", "written 7203", "minute 1 10:15", "alarms 1 105",
                                       "minute 0 10:15", "recompute 2", "read time 45000.5"}));
  }
  {  // live data of kind 1: no week or month recompute, the reading mark goes off
    TRecordingHost host;
    host.Page = 1;
    host.Shown = QStringLiteral("7203");
    TGetKB R = FullSummary();
    R.Kind = 1;
    R.Tm = QStringLiteral("10:15");
    RunAfterGetKB(host, R, {.RealAfterWM = true});
    EXPECT_FALSE(host.Calls.contains("recompute 2"));
    // The reading mark goes off as the very last step, after the panes have been updated.
    EXPECT_EQ(host.Calls.last(), "fun off");
  }
  {  // another page: nothing on the chart window
    TRecordingHost host;
    host.Page = 0;
    host.Shown = QStringLiteral("7203");
    RunAfterGetKB(host, FullSummary(), {.WebDetail = true});
    // A matching code is not enough: on page 0 even WebDetail leads to no save and no company
    // panel.
    EXPECT_EQ(host.Calls, (QStringList{"locate 7203", "written 7203"}));
  }
}

}  // namespace
