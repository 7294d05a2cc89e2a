// The 34 parameter sets of a chart: where each part of a set lives, the
// signal marks, the threshold record in force, the required items, the
// per-code settings file and switching sets.

#include <QDir>
#include <QFile>

#include "ChartFixture.h"
#include "datastore/chartsettings/ChartIniFiles.h"

namespace {

using ParamSetsTest = ChartTest;

// The tests pin down where each part of a chart's 34 parameter sets is stored and how it is saved,
// reloaded and switched. Sets 29 to 33 keep parameters, items and thresholds in the chart, sets 0
// and 1 keep only their items there, and the rest use the global tables for the bar kind. Fitted
// thresholds sit in the chart for all sets, at SimThs[set], with the per-code sets' own thresholds
// behind them from index 34. The file tests rely on code and bar kind being set before a load or
// save, since these choose the file and its sections.
struct TWhereCase {
  const char* Name;
  int Mode;
  bool ParamInChart, ItemsInChart, OwnThsInChart;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of the struct; a
// failure then prints the case name.
void PrintTo(const TWhereCase& c, std::ostream* os) { *os << c.Name; }

class SetStorage : public ChartTest, public ::testing::WithParamInterface<TWhereCase> {};

TEST_P(SetStorage, EachPartGoesWhereTheSetLives) {
  const TWhereCase& c = GetParam();
  TChartA chart;
  // The bar kind selects the row of the global tables, so it is set before the first read or write
  // and the checks below look in chtWeek.
  chart.SetStyle(chtWeek);
  TChartParam p;
  chart.ReadParam(c.Mode, p);
  p.Ave1 = 77;
  // Must be stored as off before the thresholds are written, because the flag in the stored set
  // decides which record WriteSimThs reaches.
  p.Fitting = false;
  chart.WriteParam(c.Mode, p);
  // A reference, so it shows the write just made.
  const TChartParam& global = ChartParams[chtWeek][size_t(c.Mode)];
  // Tests both directions at once: the global record changes exactly when the set does not live in
  // the chart.
  EXPECT_EQ(global.Ave1 == 77, !c.ParamInChart);
  if (c.ParamInChart) EXPECT_EQ(chart.CodeParams[size_t(c.Mode - CodeSetFirst)].Ave1, 77);

  // A copy, unlike the parameters above, because the state from before the write is needed for
  // comparison.
  const TItemSetRec globalItems = ChtSlots[chtWeek][size_t(c.Mode)];
  TItemSetRec items;
  items.ChtIndexs.Include(chiPF);
  chart.WriteItemSets(c.Mode, items);
  EXPECT_EQ(ChtSlots[chtWeek][size_t(c.Mode)], c.ItemsInChart ? globalItems : items);
  if (c.ItemsInChart) EXPECT_EQ(chart.ItemSets[size_t(c.Mode)], items);

  // The set's own thresholds while its Fitting is off ...
  TSimThRec th;
  chart.ReadSimThs(c.Mode, th);
  th.SimShPn = 4321;
  chart.WriteSimThs(c.Mode, th);
  EXPECT_EQ(ChtSimThs[chtWeek][size_t(c.Mode)].SimShPn == 4321, !c.OwnThsInChart);
  // The own records follow the 34 fitted ones: set 29 lands at 34 + 29 - 29 = 34 and set 33 at 38.
  if (c.OwnThsInChart) EXPECT_EQ(chart.SimThs[size_t(ChartSetCount + c.Mode - CodeSetFirst)].SimShPn, 4321);
  // ... and the chart's fitted record while it is on.
  chart.ReadParam(c.Mode, p);
  p.Fitting = true;
  chart.WriteParam(c.Mode, p);
  th.SimShPn = 999;
  chart.WriteSimThs(c.Mode, th);
  // The fitted record is indexed by the set number itself and lies in the chart even for the
  // global sets.
  EXPECT_EQ(chart.SimThs[size_t(c.Mode)].SimShPn, 999);
}

// The cases sit on the borders where storage changes: 0 and 1, then 28 against 29, and the last
// set 33, with 5 as an ordinary global set.
const TWhereCase WhereCases[] = {
    {"BestIndicatorSet", 0, false, true, false},  {"MajorityVoteSet", 1, false, true, false},
    {"BuiltInMethodSet", 5, false, false, false}, {"ComparisonChartSet", 28, false, false, false},
    {"FirstPerCodeSet", 29, true, true, true},    {"LastPerCodeSet", 33, true, true, true},
};

// GoogleTest takes only letters, digits and underscores in a test name, so the case names have no
// spaces.
INSTANTIATE_TEST_SUITE_P(ParamSets, SetStorage, ::testing::ValuesIn(WhereCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ParamSetsTest, SetIndexAbove33IsARangeError) {
  TChartA chart;
  TChartParam p;
  EXPECT_THROW(chart.ReadParam(34, p), std::out_of_range);
  EXPECT_THROW(chart.SetIniMode(34), std::out_of_range);
  // The index is checked before it is stored, so a refused switch leaves the old set current.
  EXPECT_EQ(chart.IniMode, 0);
}

TEST_F(ParamSetsTest, WorkerChartWritesItsCopyOnly) {
  TChartA chart(true);
  // Set 5 is a global set, so without its own copy the chart's edits would go to the shared
  // tables.
  chart.SetSettingsCopy(TChartSettingsCopy::Take());
  chart.IniMode = 5;
  const int before = ChartParams[chtDay][5].Ave1;
  chart.GetParam().Ave1 = before + 1;
  chart.GetItemSets().ChtIndexs.Include(chiKagi);
  EXPECT_EQ(ChartParams[chtDay][5].Ave1, before);
  EXPECT_FALSE(ChtSlots[chtDay][5].ChtIndexs.Contains(chiKagi));
  EXPECT_EQ(chart.SettingsCopy()->ChartParams[chtDay][5].Ave1, before + 1);
}

// Marks are stored as the buy signal of a pair, so smAv1k and smAv1u together leave one entry. The
// last sell smYsmu is the exception and stays as given.
TEST_F(ParamSetsTest, SignalMarksKeepTheBuySide) {
  TChartA chart;
  chart.IniMode = 12;
  const struct {
    const char* Name;
    TSimItems Given, Stored;
  } rows[] = {
      {"sell folded onto buy", {smDv1u}, {smDv1k}},
      {"last sell kept", {smYsmu}, {smYsmu}},
      {"both sides", {smAv1k, smAv1u, smMa1u}, {smAv1k, smMa1k}},
  };
  for (const auto& r : rows) {
    chart.SetSimMarks(r.Given);
    TSimItems got;
    chart.GetSimMarks(got);
    EXPECT_EQ(got, r.Stored) << r.Name;
  }
  chart.SetSimMarks({smYsmk});
  EXPECT_EQ(chart.GetSimCount(), 0);
  // Four marks are given but smYsmk does not count, which leaves 3.
  chart.SetSimMarks({smDv1k, smAv1u, smKt3k, smYsmk});
  EXPECT_EQ(chart.GetSimCount(), 3);
}

// Addresses are compared, not contents, since two records with equal values would hide a wrong
// choice.
TEST_F(ParamSetsTest, ThresholdsInForceFollowFitting) {
  TChartA chart;
  chart.IniMode = 5;
  chart.GetParam().Fitting = false;
  EXPECT_EQ(&chart.GetSimThs(), &ChtSimThs[chtDay][5]);
  chart.SetFitting(true);
  EXPECT_TRUE(chart.GetFitting());
  EXPECT_EQ(&chart.GetSimThs(), &chart.SimThs[5]);
  chart.IniMode = 31;
  // Fitting is still off in this set, so its own record is in force, at 34 + 31 - 29 = 36.
  // Switching it on moves to the fitted record at 31.
  EXPECT_EQ(&chart.GetSimThs(), &chart.SimThs[36]);
  chart.SetFitting(true);
  EXPECT_EQ(&chart.GetSimThs(), &chart.SimThs[31]);
}

TEST_F(ParamSetsTest, RequiredItemsRespectTheExclusivePairs) {
  ChtItemSets[chtDay] = {chiRSI1, chiMACD, chiSto2};
  const auto globalBefore = ChtSlots[chtDay];
  TChartA chart;
  for (TItemSetRec& r : chart.ItemSets) r.ChtIndexs.Clear();
  chart.IniMode = 30;
  // The partner has to be in the current set before AddReqItems runs. It sits only in set 30, yet
  // it keeps chiRSI1 out of all the sets checked below.
  chart.GetItemSets().ChtIndexs.Include(chiRSI2);
  chart.AddReqItems();
  // These are the sets whose items live in the chart.
  for (int s : {0, 1, 29, 30, 31, 32, 33}) {
    const TChtItems& items = chart.ItemSets[size_t(s)].ChtIndexs;
    EXPECT_TRUE(items.Contains(chiMACD)) << s;
    EXPECT_TRUE(items.Contains(chiSto2)) << s;
    EXPECT_FALSE(items.Contains(chiRSI1)) << s;  // its partner is shown in the current set
  }
  EXPECT_EQ(ChtSlots[chtDay], globalBefore);  // global sets untouched
  chart.SubReqItems();
  for (int s : {0, 1, 29, 30, 31, 32, 33}) {
    EXPECT_FALSE(chart.ItemSets[size_t(s)].ChtIndexs.Contains(chiMACD)) << s;
    EXPECT_FALSE(chart.ItemSets[size_t(s)].ChtIndexs.Contains(chiSto2)) << s;
  }
  // Only required items are taken out again; one chosen in the set itself stays.
  EXPECT_TRUE(chart.ItemSets[30].ChtIndexs.Contains(chiRSI2));
}

TEST_F(ParamSetsTest, PerCodeSettingsRoundTrip) {
  TChartA chart;
  chart.Code = "7203";
  chart.SetStyle(chtWeek);
  // CodeParams counts from the first per-code set, so index 2 is set 31.
  chart.CodeParams[2].Ave1 = 42;
  chart.CodeParams[2].ExCd3 = "998407";
  chart.ItemSets[1].ChtIndexs.Include(chiKagi);
  chart.ItemSets[33].Simulations.Include(smMa1k);
  // Index 37 is the own record of set 32 (37 - 34 + 29), while index 3 is the fitted record of
  // global set 3. The two check both parts of the array.
  chart.SimThs[37].SimShPn = 17;
  chart.SimThs[3].SimShPn = 18;
  chart.CodeIniChanged = true;
  ASSERT_TRUE(chart.SaveCodeIni());
  EXPECT_FALSE(chart.CodeIniChanged);

  TChartA other;
  other.Code = "7203";
  other.SetStyle(chtWeek);
  other.LoadCodeIni();
  EXPECT_EQ(other.IniCode, "7203");
  EXPECT_EQ(other.IniStyle, chtWeek);
  EXPECT_EQ(other.CodeParams[2].Ave1, 42);
  EXPECT_EQ(other.CodeParams[2].ExCd3, "998407");
  EXPECT_TRUE(other.ItemSets[1].ChtIndexs.Contains(chiKagi));
  EXPECT_TRUE(other.ItemSets[33].Simulations.Contains(smMa1k));
  EXPECT_EQ(other.SimThs[37].SimShPn, 17);
  EXPECT_EQ(other.SimThs[3].SimShPn, 18);
  // Another bar kind of the same code has its own sections.
  TChartA daily;
  // No bar kind is set, so this chart keeps its default and reads other sections than the weekly
  // ones written above.
  daily.Code = "7203";
  daily.LoadCodeIni();
  EXPECT_NE(daily.CodeParams[2].Ave1, 42);
}

// A read of a code's file read before gives what a first read of the file
// gives to the same sets, whatever happened in between: nothing, a save from
// another window, a removed file, sets changed in memory, another bar kind.
struct TReloadCase {
  const char* Name;
  // A plain function pointer, so the lambdas below cannot capture anything and reach the chart
  // only through the argument. An ASSERT inside one leaves that lambda, not the test.
  void (*Between)(TChartA&);
};

void PrintTo(const TReloadCase& c, std::ostream* os) { *os << c.Name; }

class ReadAgain : public ChartTest, public ::testing::WithParamInterface<TReloadCase> {};

TEST_P(ReadAgain, GivesWhatAFirstReadGives) {
  {
    // All three values belong to set 31: its parameters at index 2, its items, and its own
    // thresholds at 36.
    TChartA writer;
    writer.Code = "7203";
    writer.SetStyle(chtWeek);
    writer.CodeParams[2].Ave1 = 42;
    writer.ItemSets[31].ChtIndexs.Include(chiKagi);
    writer.SimThs[36].SimShPn = 17;
    ASSERT_TRUE(writer.SaveCodeIni());
  }
  TChartA chart;
  chart.Code = "7203";
  chart.SetStyle(chtWeek);
  // Read twice: a code read again in a row keeps what its file gave.
  chart.LoadCodeIni();
  chart.LoadCodeIni();
  ASSERT_EQ(chart.CodeParams[2].Ave1, 42);
  GetParam().Between(chart);

  TChartA first;
  first.Code = chart.Code;
  first.SetStyle(chart.Style);
  // The in-memory sets are copied before either chart loads. Both then start from equal sets and
  // differ only in that one has read the file before.
  first.ItemSets = chart.ItemSets;
  first.CodeParams = chart.CodeParams;
  first.SimThs = chart.SimThs;
  first.LoadCodeIni();
  chart.LoadCodeIni();
  // The whole arrays are compared, including entries the file does not supply, so a change wrongly
  // kept or undone in those shows up too.
  for (size_t k = 0; k < chart.ItemSets.size(); ++k) EXPECT_TRUE(chart.ItemSets[k] == first.ItemSets[k]) << "set " << k;
  for (size_t k = 0; k < chart.CodeParams.size(); ++k)
    EXPECT_TRUE(chart.CodeParams[k] == first.CodeParams[k]) << "params " << k;
  for (size_t k = 0; k < chart.SimThs.size(); ++k)
    EXPECT_TRUE(chart.SimThs[k] == first.SimThs[k]) << "thresholds " << k;
  EXPECT_TRUE(LogLinesWith("TChartA.LoadCodeIni").isEmpty());
}

const TReloadCase ReloadCases[] = {
    {"NothingBetween", [](TChartA&) {}},
    {"SavedByAnotherWindow",
     [](TChartA& c) {
       TChartA other;
       other.Code = c.Code;
       other.SetStyle(c.Style);
       // Loads first, so that its save carries the file's other values along and changes only the
       // two set below.
       other.LoadCodeIni();
       other.CodeParams[2].Ave1 = 43;
       other.SimThs[36].SimShPn = 19;
       ASSERT_TRUE(other.SaveCodeIni());
     }},
    {"FileRemoved", [](TChartA& c) { ASSERT_TRUE(QFile::remove(GetCodeChtFileName(c.Code))); }},
    {"ParamsChangedInMemory", [](TChartA& c) { c.CodeParams[2].Ave1 = 5; }},
    {"SetsChangedInMemory",
     [](TChartA& c) {
       // Touches a per-code set, set 1 and slot 12, whose set has its items in the global table,
       // so that the reload is checked for each kind.
       c.ItemSets[31].ChtIndexs.Exclude(chiKagi);
       c.ItemSets[1].ChtIndexs.Include(chiRenko);
       c.ItemSets[12].ChtIndexs.Include(chiRenko);
       c.SimThs[36].SimShPn = 3;
     }},
    {"OtherBarKind", [](TChartA& c) { c.SetStyle(chtDay); }},
};

INSTANTIATE_TEST_SUITE_P(ParamSets, ReadAgain, ::testing::ValuesIn(ReloadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ParamSetsTest, FailedSaveKeepsTheChangeFlag) {
  TChartA chart;
  chart.Code = "7203";
  chart.IniMode = 12;
  // With false a change is only marked for saving; with true the file is written at once.
  chart.SaveChanges(false);  // a global set: saved with the store
  EXPECT_FALSE(chart.CodeIniChanged);
  chart.IniMode = 30;
  chart.SaveChanges(false);
  EXPECT_TRUE(chart.CodeIniChanged);
  // The file's place is taken by a folder: the save fails.
  ASSERT_TRUE(QDir().mkpath(GetCodeChtFileName("7203")));
  chart.CodeParams[1].Ave1 = 11;
  chart.SaveChanges(true);
  // The flag survives the failed save, so the later call tries again and clears it once the folder
  // is gone.
  EXPECT_TRUE(chart.CodeIniChanged);
  EXPECT_EQ(LogLinesWith("TChartA.SaveCodeIni").size(), 1);
  ASSERT_TRUE(QDir().rmdir(GetCodeChtFileName("7203")));
  chart.SaveChanges(true);
  EXPECT_FALSE(chart.CodeIniChanged);
  // A calculation-only chart saves and marks nothing.
  TChartA calc(true);
  calc.IniMode = 30;
  calc.SaveChanges(false);
  EXPECT_FALSE(calc.CodeIniChanged);
}

TEST_F(ParamSetsTest, SwitchingSetsReloadsOnlyForAnotherMinuteLength) {
  std::vector<TPriceRec> recs(1);
  recs[0].Dt = At(0, 9, 0);
  recs[0].St = recs[0].Hi = recs[0].Lo = recs[0].Ed = Currency(10);
  Write("7203", chtFun, recs);
  ChartParams[chtFun][8].FunId = 4;
  ChartParams[chtFun][9].FunId = 4;
  // Sets 8 and 9 share one length and set 10 differs, which gives a switch without a reload and
  // one with it.
  ChartParams[chtFun][10].FunId = 10;
  // Turning the shift chart on causes a reload by itself, so it is taken out of these sets to
  // leave the length as the only cause.
  for (int s : {8, 9, 10}) ChtSlots[chtFun][size_t(s)].ChtIndexs.Exclude(chiShift);
  TRecordingView view;
  TRecordingChart chart;
  chart.SetView(&view);
  chart.Code = "7203";
  chart.SetStyle(chtFun);
  // Assigned directly, so the starting set is in place before the bars are read and no switch is
  // recorded.
  chart.IniMode = 8;
  ASSERT_TRUE(chart.CdsToMem(false, false));
  chart.SIndex = 0;
  chart.EIndex = chart.FCdsHigh;
  const struct {
    const char* Name;
    int Mode;
    bool Reload;
  } rows[] = {{"same set: nothing", 8, false}, {"same length", 9, false}, {"another length", 10, true}};
  // The order of the rows matters, because each switch starts from the set the row before left: 8
  // to 8, 8 to 9, then 9 to 10.
  for (const auto& r : rows) {
    chart.Reloaded = false;
    const size_t shows = chart.Shows.size();
    chart.SetIniMode(r.Mode);
    EXPECT_EQ(chart.IniMode, r.Mode) << r.Name;
    EXPECT_EQ(chart.Reloaded, r.Reload) << r.Name;
    // A real switch shows the chart once, with or without a reload; choosing the current set shows
    // nothing.
    EXPECT_EQ(chart.Shows.size(), shows + (std::string(r.Name) == "same set: nothing" ? 0 : 1)) << r.Name;
  }
  // A set that turns the shift chart on reloads too.
  ChtSlots[chtFun][11].ChtIndexs.Include(chiShift);
  // The same length as set 10, which is current now, so only the shift chart can cause the reload.
  ChartParams[chtFun][11].FunId = 10;
  chart.Reloaded = false;
  chart.SetIniMode(11);
  EXPECT_TRUE(chart.Reloaded);
}

}  // namespace
