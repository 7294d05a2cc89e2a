// The simulation search: the result texts, the passes over the marked sets
// on scripted evaluations (worker and interactive), its failures, the
// worker's load step, and workers that search real charts side by side.

#include "signals/SimSearch.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ScriptedEvaluator.h"
#include "chart/ChartFixture.h"
#include "chart/ChartAView.h"
#include "chart/ChartServices.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "signals/SearchEvaluator.h"
#include "signals/SimCalc.h"

namespace {

using SimSearchTest = ChartTest;

TEST_F(SimSearchTest, ResultTexts) {
  std::array<Currency, SearchSetCount> profits{};
  EXPECT_EQ(SearchResultText(profits), QString());
  profits[0] = Currency(12.34);
  profits[2] = Currency(-3.5);
  profits[33] = Currency(7);
  EXPECT_EQ(SearchResultText(profits), QStringLiteral("12.34,,-3.5,") + QString(30, QLatin1Char(',')) + "7,");

  std::array<int, SearchSetCount> marks{};
  EXPECT_EQ(SearchSignalText(marks), QString());
  marks[0] = 1;
  marks[2] = -1;
  EXPECT_EQ(SearchSignalText(marks), QStringLiteral("1,,-1,") + QString(31, QLatin1Char(',')));
}

class SimSearchPassesTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    for (int set : {0, 1}) ChtSlots[chtDay][size_t(set)].Simulations = Allowed;
    // The base set's thresholds differ from set 5's.
    ChtSimThs[chtDay][3].SimAv1Sk = Currency(7);
    ChtSimThs[chtDay][5].SimAv1Sk = Currency(1);
    ChtSimThs[chtDay][3].SimKt1k = Currency(12);
  }
  // Each set shown or computed gives its number + 1 as the long sum and -1
  // as the short one; the candidate evaluations of a lone signal give two
  // signals and its own total.
  void Script(TScriptedEvaluator& E) {
    E.Script = [](TChartA& C, TEvalKind K) {
      if (K == TEvalKind::Redraw) {
        const TSimItem s = SoleBuy(C);
        const int total = s == smAv1k ? 1 : s == smRs1k ? 4 : s == smSt1k ? 3 : s == smCi1k ? 2 : 0;
        if (total) SetTotals(C, 1, 1, Currency(total));
        return;
      }
      SetTotals(C, 1, 1, Currency(C.IniMode + 1), Currency(-1));
      if (C.IniMode == 1) C.SimTotals.Participants = {smRs1k, smSt1u};
    };
    E.Signal = [](const TChartA& C) { return C.IniMode == 3 ? 1 : C.IniMode == 0 ? -1 : 0; };
  }
  static TSimItems Pairs(std::initializer_list<TSimItem> ABuys) {
    TSimItems s;
    for (TSimItem b : ABuys) s += TSimItems{b, GetPairSimItem(b)};
    return s;
  }
  const TSimItems Allowed = Pairs({smAv1k, smRs1k, smSt1k, smCi1k});
};

TEST_F(SimSearchPassesTest, WorkerSearchRunsTheMarkedSetsInThreePasses) {
  TChartA chart(true);
  chart.Style = chtDay;
  chart.Code = QStringLiteral("7203");
  chart.LastSimMk.fill(QLatin1Char('K'));
  TSimSearchSettings s;
  s.DefMyFitKey = 3;
  s.SimSelect.fill(0);
  for (int set : {0, 1, 3, 30}) s.SimSelect[size_t(set)] = 1;
  s.SimSelect[5] = 2;
  s.ScrAutoMode = 1;
  s.ScrAutoCnt = 51;
  s.ScrTasuCnt = 2;
  TScriptedEvaluator eval;
  Script(eval);
  const auto sharedThs = ChtSimThs;
  const auto sharedSlots = ChtSlots;

  SearchSimulationWith(chart, s, true, eval);

  // The base set, the set on its thresholds, then the others; at the end
  // the base set is shown again.
  std::vector<std::pair<TEvalKind, int>> steps;
  for (const TEvalCall& c : eval.Calls)
    if (c.Kind != TEvalKind::Redraw) steps.push_back({c.Kind, c.Set});
  const std::vector<std::pair<TEvalKind, int>> expected = {
      {TEvalKind::ShowWhole, 3}, {TEvalKind::SimCalc, 5},   {TEvalKind::ShowWhole, 0},  {TEvalKind::SimCalc, 0},
      {TEvalKind::ShowWhole, 1}, {TEvalKind::ShowWhole, 1}, {TEvalKind::ShowWhole, 30}, {TEvalKind::ShowWhole, 3}};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(chart.IniMode, 3);
  EXPECT_FALSE(chart.Search.Searching);

  // Results of the handled sets only; the texts hold them.
  const QStringList buys = chart.Search.BuyText.split(QLatin1Char(','));
  ASSERT_EQ(buys.size(), 35);
  for (int i = 0; i < SearchSetCount; ++i) {
    const bool handled = i == 0 || i == 1 || i == 3 || i == 5 || i == 30;
    EXPECT_EQ(chart.Search.BuyProfits[size_t(i)], handled ? Currency(i + 1) : Currency()) << i;
    EXPECT_EQ(buys[i], handled ? QString::number(i + 1) : QString()) << i;
    EXPECT_EQ(chart.LastSimMk[size_t(i)], QLatin1Char('-')) << i;
  }
  EXPECT_TRUE(chart.Search.SellText.startsWith(QStringLiteral("-1,-1,,-1,,-1,")));
  EXPECT_EQ(chart.Search.SignalText, QStringLiteral("-1,,,1,") + QString(30, QLatin1Char(',')));

  // Set 0: the three best signals (51 picks is out of range); set 1: the
  // two best by majority, marked by the signals that voted.
  EXPECT_TRUE(chart.ItemSets[0].Simulations == Pairs({smRs1k, smSt1k, smCi1k}));
  EXPECT_TRUE(chart.ItemSets[1].Simulations == Pairs({smRs1k, smSt1k}));
  EXPECT_TRUE((chart.ItemSets[1].SimMarks == TSimItems{smRs1k, smSt1k}));

  // Set 5 took the base thresholds into the chart's own record, kept in
  // the code's settings file; the shared tables are as they were.
  EXPECT_TRUE(chart.Search.OwnSimThs[5]);
  chart.IniMode = 5;
  EXPECT_EQ(chart.GetSimThs().SimAv1Sk, Currency(7));
  EXPECT_EQ(chart.GetSimThs().SimKt1k, Currency(12));
  EXPECT_TRUE(ChtSimThs == sharedThs);
  EXPECT_TRUE(ChtSlots == sharedSlots);
  TCodeItemSets sets{};
  TCodeParams params{};
  TCodeSimThs ths{};
  LoadFromChartIni(QStringLiteral("7203"), TChartStyles{chtDay}, sets, params, ths);
  // (The file keeps the exits of a set's record.)
  EXPECT_EQ(ths[5].SimKt1k, Currency(12));
  EXPECT_TRUE(sets[0].Simulations == chart.ItemSets[0].Simulations);
}

TEST_F(SimSearchPassesTest, ASecondCallReturnsAndAFailureIsLogged) {
  TChartA chart(true);
  chart.Style = chtDay;
  chart.Code = QStringLiteral("7203");
  TSimSearchSettings s;
  s.DefMyFitKey = 4;
  s.SimSelect.fill(0);
  s.SimSelect[4] = 1;
  TScriptedEvaluator eval;
  size_t callsInside = 0, callsAfter = 0;
  eval.Script = [&](TChartA& C, TEvalKind) {
    callsInside = eval.Calls.size();
    SearchSimulationWith(C, s, true, eval);  // a paint or timer event
    callsAfter = eval.Calls.size();
    throw std::runtime_error("computation failed");
  };
  SearchSimulationWith(chart, s, true, eval);
  EXPECT_EQ(callsInside, 1u);
  EXPECT_EQ(callsAfter, callsInside);
  EXPECT_FALSE(chart.Search.Searching);
  EXPECT_EQ(LogLinesWith(QStringLiteral("TChartA.SearchSimulation")).size(), 1);
  EXPECT_FALSE(LogLinesWith(QStringLiteral("computation failed")).isEmpty());
}

TEST_F(SimSearchPassesTest, InteractiveSearchCoversTheCurrentSetAndRestoresTheSettings) {
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failing" : "passing");
    TChartA chart;
    chart.Style = chtDay;
    chart.Code = QStringLiteral("7203");
    chart.IniMode = 4;
    DefMyFitKey = 7;
    SimSelect.fill(2);
    ScrAutoCnt = 0;
    const auto storedSelect = SimSelect;
    TScriptedEvaluator eval;
    uint8_t keyInside = 0;
    std::array<int, ChtSetCount> selectInside{};
    eval.Script = [&](TChartA& C, TEvalKind K) {
      keyInside = DefMyFitKey;
      selectInside = SimSelect;
      if (failing && K == TEvalKind::ShowWhole) throw std::runtime_error("computation failed");
      SetTotals(C, 1, 1, Currency(2));
    };
    SearchSimulation(chart, eval);
    // Only the current set is shown, then the chart is drawn again.
    ASSERT_EQ(eval.Calls.size(), 2u);
    EXPECT_EQ(eval.Calls[0].Kind, TEvalKind::ShowWhole);
    EXPECT_EQ(eval.Calls[0].Set, 4);
    EXPECT_EQ(eval.Calls[1].Kind, TEvalKind::Redraw);
    EXPECT_EQ(keyInside, 4);
    for (int i = 0; i < ChtSetCount; ++i) EXPECT_EQ(selectInside[size_t(i)], i == 4 ? 1 : 0) << i;
    EXPECT_EQ(DefMyFitKey, 7);
    EXPECT_TRUE(SimSelect == storedSelect);
    EXPECT_EQ(ScrAutoCnt, 3);
    EXPECT_EQ(chart.Search.BuyText.isEmpty(), failing);
    EXPECT_FALSE(chart.Search.Searching);
  }
}

// What a shown chart's view and the indicator panel bound to it see of an
// interactive search.
class TGaugeView : public TChartAView {
 public:
  bool ChartVisible() override { return Visible; }
  void SetChartVisible(bool on) override {
    if (on != Visible) Calls << (on ? "shown" : "hidden");
    Visible = on;
  }
  void StartGauge(int max) override {
    Gauge = true;
    Calls << QStringLiteral("start %1").arg(max);
  }
  bool GaugeVisible() override { return Gauge; }
  void StepGauge() override { ++Steps; }
  void EndGauge() override { Calls << QStringLiteral("fill after %1").arg(Steps); }
  void HideGauge() override {
    Gauge = false;
    Calls << "gauge hidden";
  }
  bool Visible = true, Gauge = false;
  int Steps = 0;
  QStringList Calls;
};

class TPanelLink : public TChartToolsLink {
 public:
  bool IsIndexAChart(const TChartA&) override { return true; }
  void SetIndexPanelIniMode(int mode) override { Calls << QStringLiteral("mode %1").arg(mode); }
  void RenewIndexPanel(TChartA&) override { Calls << "renew"; }
  QStringList Calls;
};

// The gauge of a shown chart counts the search's steps up to an estimate
// (3 per set, and for set 0 its 8 searchable signals: 8 + 15 x 8 + 200), is
// filled before the settings are stored and hidden afterwards; the panel
// bound to the chart shows its set again. A failing search ends the same.
TEST_F(SimSearchPassesTest, InteractiveSearchShowsItsProgressAndGivesThePanelItsSet) {
  ChtSlots[chtDay][0].ChtIndexs.Exclude(chiShift);
  ScrAutoMode = 1;  // set 0 from the best rows: no steps of its own
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failing" : "passing");
    TChartA chart;
    chart.Style = chtDay;
    chart.Code = QStringLiteral("7203");
    chart.IniMode = 0;
    TGaugeView view;
    chart.SetView(&view);
    TPanelLink panel;
    SetChartToolsLink(&panel);
    TScriptedEvaluator eval;
    Script(eval);
    if (failing)
      eval.Script = [](TChartA&, TEvalKind K) {
        if (K == TEvalKind::ShowWhole) throw std::runtime_error("computation failed");
      };
    SearchSimulation(chart, eval);
    SetChartToolsLink(nullptr);
    chart.SetView(nullptr);
    const QStringList expected =
        failing ? QStringList{"hidden", "start 430", "gauge hidden", "shown"}
                : QStringList{"hidden", "start 430", "fill after 102", "gauge hidden", "shown"};
    EXPECT_EQ(view.Calls, expected);
    EXPECT_EQ(panel.Calls, (QStringList{"mode 0", "renew"}));
    EXPECT_EQ(chart.IniMode, 0);
  }
}

// A minute chart whose sets ask for other minute lengths: each set shown
// afresh is computed on bars of its own length (pass 2 stays on the base
// set's bars), and the base set's bars come back at the end.
TEST_F(SimSearchTest, MinuteSetsOfOtherLengthsAreComputedOnTheirOwnBars) {
  std::vector<TPriceRec> recs;
  for (int i = 0; i < 30; ++i) {
    TPriceRec r;
    r.Dt = At(0, 9, i);
    r.St = r.Hi = r.Lo = r.Ed = Currency(100 + i);
    recs.push_back(r);
  }
  Write("1301", chtFun, recs);
  TChartA chart(true);
  chart.SetStyle(chtFun);
  chart.Code = QStringLiteral("1301");
  for (const auto& [set, minutes] : {std::pair{4, 15}, std::pair{5, 10}, std::pair{3, 5}}) {
    chart.IniMode = set;
    chart.SetFunMinutes(minutes);
  }
  ASSERT_TRUE(chart.CdsToMem(false, true));
  TSimSearchSettings s;
  s.DefMyFitKey = 3;
  s.SimSelect.fill(0);
  s.SimSelect[3] = s.SimSelect[4] = 1;
  s.SimSelect[5] = 2;
  TScriptedEvaluator eval;
  std::vector<std::pair<int, int>> bars;  // set, bars of each computation
  eval.Script = [&bars](TChartA& C, TEvalKind) { bars.push_back({C.IniMode, C.FCdsHigh + 1}); };
  chart.Search.Worker = true;
  SearchSimulationWith(chart, s, true, eval);
  const std::vector<std::pair<int, int>> expected = {{3, 6}, {5, 6}, {4, 2}, {3, 6}};
  EXPECT_EQ(bars, expected);
  EXPECT_EQ(chart.LoadedMinutes, 5);
  EXPECT_TRUE(LogLinesWith(QStringLiteral("TChartA.SearchSimulation")).isEmpty());
}

TEST_F(SimSearchTest, LoadAndSearchNeedsAPriceFile) {
  Write("1301", chtDay, DailyRecs(300));
  QFile empty(PricePath(QStringLiteral("1302"), chtDay));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  struct TCase {
    const char* Code;
    bool Searched;
  };
  for (const TCase& c : {TCase{"1301", true}, TCase{"1302", false}, TCase{"1399", false}}) {
    SCOPED_TRACE(c.Code);
    TChartA chart(true);
    TScriptedEvaluator eval;
    bool worker = false;
    eval.Script = [&worker](TChartA& C, TEvalKind) { worker = C.Search.Worker; };
    TSimSearchSettings s;
    s.SimSelect.fill(0);
    s.SimSelect[2] = 1;
    s.DefMyFitKey = 2;
    EXPECT_EQ(LoadAndSearch(chart, QString::fromLatin1(c.Code), chtDay, s, eval), c.Searched);
    EXPECT_EQ(!eval.Calls.empty(), c.Searched);
    EXPECT_EQ(worker, c.Searched);
    EXPECT_FALSE(chart.Search.Worker);
    EXPECT_TRUE(chart.CalcOnly);
    if (c.Searched) EXPECT_EQ(chart.FCdsHigh, 299);
  }
}

TEST_F(SimSearchTest, AReusedWorkerChartStartsEachCodeFromItsOwnSets) {
  Write("1301", chtDay, DailyRecs(300));
  Write("1305", chtDay, DailyRecs(300));
  TChartA chart(true);
  TScriptedEvaluator eval;
  TSimSearchSettings s;
  s.SimSelect.fill(0);
  s.SimSelect[2] = 1;
  s.DefMyFitKey = 2;
  ASSERT_TRUE(LoadAndSearch(chart, QStringLiteral("1301"), chtDay, s, eval));
  // What the previous code left in the chart's own sets.
  chart.ItemSets[30].Simulations = {smRs1k, smRs1u};
  chart.SimThs[ChartSetCount + 1].SimKt1k = Currency(99);
  ASSERT_TRUE(LoadAndSearch(chart, QStringLiteral("1305"), chtDay, s, eval));
  TItemSetRec defaults;
  GetDefChtItems(chtDay, 30, true, defaults);
  EXPECT_TRUE(chart.ItemSets[30].Simulations == defaults.Simulations);
  EXPECT_NE(chart.SimThs[ChartSetCount + 1].SimKt1k, Currency(99));
}

// Prices that turn often enough for signals to fire.
std::vector<TPriceRec> WavyRecs(int n, int phase) {
  std::vector<TPriceRec> recs(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    TPriceRec& r = recs[size_t(i)];
    r.Dt = EncodeDate(2022, 1, 3) + i;
    r.Dk = Currency(1000 * (i % 17 + 1));
    const double wave = 100.0 * std::sin((i + phase) / 9.0) + 30.0 * std::sin((i + 2 * phase) / 3.1);
    r.Ed = Currency(1000.0 + i * 0.5 + std::round(wave));
    r.St = r.Ed - Currency(3);
    r.Hi = r.Ed + Currency(8);
    r.Lo = r.Ed - Currency(9);
    r.Ch = r.Ed;
  }
  return recs;
}

constexpr int PinBars = 120;

struct TSearchOutcome {
  bool Loaded = false;
  TSimSearchState State;
  TItemSetRec Set0, Set1;
};

TSearchOutcome Search(const QString& code, const TSimSearchSettings& s, std::shared_ptr<TChartSettingsCopy> copy) {
  TChartA chart(true);
  if (copy) chart.SetSettingsCopy(std::move(copy));
  TSearchOutcome r;
  r.Loaded = LoadAndSearch(chart, code, chtDay, s);
  r.State = chart.Search;
  r.Set0 = chart.ItemSets[0];
  r.Set1 = chart.ItemSets[1];
  return r;
}

// The item names of a set's three fields, as the settings file holds them.
QString SetText(const TItemSetRec& ARec) {
  QStringList parts;
  for (const auto& f : ItemSetFields()) parts << f.ToText(ARec);
  return parts.join(QLatin1Char('|'));
}

// A real search with the default signal choice, on fixed prices: its
// results stay exactly what they were when the search was first checked
// by hand, however its evaluations are arranged internally.
TEST_F(SimSearchTest, AFixedSearchKeepsItsResults) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  Write("1301", chtDay, WavyRecs(PinBars, 5));
  SetChartSignals(&SimCalcService());
  struct TCase {
    int Mode;
    const char* Buy;
    const char* Sell;
    const char* Signal;
    const char* Set0;
    const char* Set1;
  };
  const TCase cases[] = {
      {1,
       "33.24,46.21,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
       "22.27,33.19,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
       ",,-1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
       "chiWdr,chiRCI2,|smWd1k,smKIY1k,smRc2k,smWd1u,smKIY1u,smRc2u,|",
       "|smAv1Sk,smHm1k,smPa1k,smWd1k,smFrc1k,smScalk,smVw1k,smRc2k,smWa1k,smOb2k,smAv1Su,smHm1u,"
       "smPa1u,smWd1u,smFrc1u,smScalu,smVw1u,smRc2u,smWa1u,smOb2u,|smAv1Sk,smHm1k,smPa1k,smWd1k,"
       "smFrc1k,smScalk,smVw1k,smRc2k,smWa1k,smOb2k,"},
      {0,
       "39.41,46.21,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
       "28.84,33.19,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
       ",,-1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
       "chiRCI2,|smAv1Sk,smHm1u,smRc2u,|",
       "|smAv1Sk,smHm1k,smPa1k,smWd1k,smFrc1k,smScalk,smVw1k,smRc2k,smWa1k,smOb2k,smAv1Su,smHm1u,"
       "smPa1u,smWd1u,smFrc1u,smScalu,smVw1u,smRc2u,smWa1u,smOb2u,|smAv1Sk,smHm1k,smPa1k,smWd1k,"
       "smFrc1k,smScalk,smVw1k,smRc2k,smWa1k,smOb2k,"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    QFile::remove(GetCodeChtFileName(QStringLiteral("1301")));
    TSimSearchSettings s;
    s.DefMyFitKey = 2;
    s.SimSelect.fill(0);
    s.SimSelect[0] = s.SimSelect[1] = s.SimSelect[2] = s.SimSelect[30] = 1;
    s.SimSelect[5] = 2;
    s.ScrAutoMode = c.Mode;
    const TSearchOutcome r = Search(QStringLiteral("1301"), s, nullptr);
    ASSERT_TRUE(r.Loaded);
    EXPECT_EQ(r.State.BuyText, QString::fromLatin1(c.Buy));
    EXPECT_EQ(r.State.SellText, QString::fromLatin1(c.Sell));
    EXPECT_EQ(r.State.SignalText, QString::fromLatin1(c.Signal));
    EXPECT_EQ(SetText(r.Set0), QString::fromLatin1(c.Set0));
    EXPECT_EQ(SetText(r.Set1), QString::fromLatin1(c.Set1));
  }
  SetChartSignals(nullptr);
}

TEST_F(SimSearchTest, WorkersMatchTheSameSearchesOnTheMainThread) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  Write("1301", chtDay, WavyRecs(400, 0));
  Write("1332", chtDay, WavyRecs(400, 17));
  // A few signals to choose from keep the searches short.
  TSimItems allowed;
  for (TSimItem b : {smAv1k, smHm1k, smMa1k, smRs1k, smSt1k, smCi1k}) allowed += TSimItems{b, GetPairSimItem(b)};
  ChtSlots[chtDay][0].Simulations = ChtSlots[chtDay][1].Simulations = allowed;
  SetChartSignals(&SimCalcService());
  TSimSearchSettings s;
  s.DefMyFitKey = 0;
  s.SimSelect.fill(0);
  s.SimSelect[0] = s.SimSelect[1] = s.SimSelect[2] = 1;
  const auto storedSlots = ChtSlots;
  const auto ths = ChtSimThs;
  const auto params = ChartParams;
  const auto select = SimSelect;
  const uint8_t key = DefMyFitKey;

  const TSearchOutcome mainA = Search(QStringLiteral("1301"), s, nullptr);
  const TSearchOutcome mainB = Search(QStringLiteral("1332"), s, nullptr);
  ASSERT_TRUE(mainA.Loaded && mainB.Loaded);
  EXPECT_FALSE(mainA.State.BuyText.isEmpty() && mainA.State.SellText.isEmpty());

  // Each search starts from the code's stored sets, which the searches
  // above saved: the workers start where they did.
  for (const char* code : {"1301", "1332"}) QFile::remove(GetCodeChtFileName(QString::fromLatin1(code)));
  // Each worker searches on its own copy of the settings, as the screening's
  // workers do: a chart writes into the sets it computes.
  const std::shared_ptr<TChartSettingsCopy> copyA = TChartSettingsCopy::Take();
  const auto copyB = std::make_shared<TChartSettingsCopy>(*copyA);
  TSearchOutcome workerA, workerB;
  std::thread a([&] { workerA = Search(QStringLiteral("1301"), s, copyA); });
  std::thread b([&] { workerB = Search(QStringLiteral("1332"), s, copyB); });
  a.join();
  b.join();
  SetChartSignals(nullptr);

  for (const auto& [main, worker] : {std::pair{&mainA, &workerA}, std::pair{&mainB, &workerB}}) {
    EXPECT_TRUE(worker->Loaded);
    EXPECT_EQ(worker->State.BuyText, main->State.BuyText);
    EXPECT_EQ(worker->State.SellText, main->State.SellText);
    EXPECT_EQ(worker->State.SignalText, main->State.SignalText);
    EXPECT_TRUE(worker->Set0 == main->Set0);
    EXPECT_TRUE(worker->Set1 == main->Set1);
  }
  // Nor did the workers write their copies.
  for (const auto& copy : {copyA, copyB}) {
    EXPECT_TRUE(copy->ChtSlots == storedSlots);
    EXPECT_TRUE(copy->ChtSimThs == ths);
    EXPECT_TRUE(copy->ChartParams == params);
  }
  EXPECT_TRUE(ChtSlots == storedSlots);
  EXPECT_TRUE(ChtSimThs == ths);
  EXPECT_TRUE(ChartParams == params);
  EXPECT_TRUE(SimSelect == select);
  EXPECT_EQ(DefMyFitKey, key);
}

// The sets after set 1 that take the base thresholds are often alike; a set
// like the one computed just before it takes that one's signal step over.
// The chart's own evaluator (which does so) and a plain one that computes
// every step leave the same results, marks, thresholds, item sets and saved
// code settings.
TEST_F(SimSearchTest, ASetLikeTheOneBeforeItEndsAsIfComputed) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  Write("1301", chtDay, WavyRecs(400, 7));
  SetChartSignals(&SimCalcService());
  TSimSearchSettings s;
  s.DefMyFitKey = 0;
  s.SimSelect.fill(2);  // every set after the base one on its thresholds
  s.SimSelect[0] = 1;
  struct TEnd {
    TSimSearchState State;
    std::array<QChar, ChartSetCount> LastSimMk;
    std::array<char, ChartSetCount> Dvr1, Dvr2, Season, SeasonLast;
    std::vector<TSimThRec> Ths;
    std::vector<TItemSetRec> Sets;
    QByteArray Saved;
  };
  auto run = [&s](TSearchEvaluator& AEval) {
    QFile::remove(GetCodeChtFileName(QStringLiteral("1301")));
    TChartA chart(true);
    chart.SetSettingsCopy(TChartSettingsCopy::Take());
    TEnd end;
    EXPECT_TRUE(LoadAndSearch(chart, QStringLiteral("1301"), chtDay, s, AEval));
    end.State = chart.Search;
    end.LastSimMk = chart.LastSimMk;
    end.Dvr1 = chart.DvrCode1;
    end.Dvr2 = chart.DvrCode2;
    end.Season = chart.DvrSeason;
    end.SeasonLast = chart.DvrSeasonLast;
    for (int m = 0; m < SearchSetCount; ++m) {
      TSimThRec ths;
      chart.ReadSimThs(m, ths);
      end.Ths.push_back(ths);
      chart.IniMode = m;
      end.Sets.push_back(chart.ItemSetsForCalc());
    }
    QFile f(GetCodeChtFileName(QStringLiteral("1301")));
    if (f.open(QIODevice::ReadOnly)) end.Saved = f.readAll();
    return end;
  };
  TSearchEvaluator plain;  // computes every step: it is not the chart's own
  const TEnd taken = run(ChartSearchEvaluator());
  const TEnd computed = run(plain);
  SetChartSignals(nullptr);

  EXPECT_FALSE(computed.State.BuyText.isEmpty() && computed.State.SellText.isEmpty());
  EXPECT_EQ(taken.State.BuyText, computed.State.BuyText);
  EXPECT_EQ(taken.State.SellText, computed.State.SellText);
  EXPECT_EQ(taken.State.SignalText, computed.State.SignalText);
  EXPECT_EQ(taken.State.BuyProfits, computed.State.BuyProfits);
  EXPECT_EQ(taken.State.SellProfits, computed.State.SellProfits);
  EXPECT_EQ(taken.State.Signals, computed.State.Signals);
  EXPECT_EQ(taken.LastSimMk, computed.LastSimMk);
  EXPECT_EQ(taken.Dvr1, computed.Dvr1);
  EXPECT_EQ(taken.Dvr2, computed.Dvr2);
  EXPECT_EQ(taken.Season, computed.Season);
  EXPECT_EQ(taken.SeasonLast, computed.SeasonLast);
  for (int m = 0; m < SearchSetCount; ++m) {
    SCOPED_TRACE(m);
    EXPECT_TRUE(taken.Ths[size_t(m)] == computed.Ths[size_t(m)]);
    EXPECT_TRUE(taken.Sets[size_t(m)] == computed.Sets[size_t(m)]);
  }
  EXPECT_FALSE(computed.Saved.isEmpty());
  EXPECT_EQ(taken.Saved, computed.Saved);
}

}  // namespace
