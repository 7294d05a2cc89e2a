// Loading price files into a chart's bars: daily files of every bar kind,
// minute aggregation, gap filling and sessions, and the failures (missing,
// locked, damaged, empty) for a shown chart and a calculation-mode load.

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>
#include <utility>

#include "ChartFixture.h"
#include "datastore/CurrencyPrint.h"
#include "datastore/chartshared/ChartLookups.h"
#include "datastore/market/Markers.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/ProgramFolder.h"

namespace {

using PriceLoadTest = ChartTest;

// ---- daily, weekly and monthly files

struct TDailyCase {
  const char* Name;
  const char* Code;
  TChartStyle Style;
  int Records;
  int MaxRead;                            // FunMaxRead
  bool Calc;                              // calculation mode
  std::function<void(TChartA&)> Prepare;  // set items, period or copy
  std::function<void(std::vector<TPriceRec>&)> Edit;
  int Bars;       // Datas.size() afterwards
  int Newest;     // Ed of the newest bar, in yen
  int EditShift;  // EditIdx - FCdsHigh
};

void PrintTo(const TDailyCase& c, std::ostream* os) { *os << c.Name; }

class DailyLoad : public ChartTest, public ::testing::WithParamInterface<TDailyCase> {};

TEST_P(DailyLoad, FillsTheBarsAsTheCaseSays) {
  const TDailyCase& c = GetParam();
  FunMaxRead = c.MaxRead;
  std::vector<TPriceRec> recs = DailyRecs(c.Records);
  if (c.Edit) c.Edit(recs);
  Write(c.Code, c.Style, recs);
  TChartA chart;
  chart.Code = c.Code;
  chart.SetStyle(c.Style);
  if (c.Prepare) c.Prepare(chart);
  ASSERT_TRUE(chart.CdsToMem(false, c.Calc));
  EXPECT_EQ(int(chart.Datas.size()), c.Bars);
  EXPECT_EQ(chart.FCdsHigh, c.Bars - 1);
  EXPECT_EQ(chart.CursorIdx, chart.FCdsHigh);
  EXPECT_EQ(chart.Datas.back().Ed, Currency(c.Newest));
  EXPECT_EQ(chart.EditIdx - chart.FCdsHigh, c.EditShift);
  EXPECT_EQ(chart.EditKind, 3);
  EXPECT_TRUE(chart.Reloaded);
  // Bars are in date order, oldest first, volumes in thousands.
  for (size_t i = 1; i < chart.Datas.size(); ++i) ASSERT_LT(chart.Datas[i - 1].Dt, chart.Datas[i].Dt);
}

const TDailyCase DailyCases[] = {
    // More records than FunMaxRead + 400: every slot filled by the newest, nothing cut.
    {"MoreThanCapacityFillsEverySlot", "7203", chtDay, 600, 100, false, nullptr, nullptr, 500, 699, 1},
    // Fewer: all written, the array cut to them.
    {"FewerThanCapacityIsCutToTheRecords", "7203", chtDay, 300, 100, false, nullptr, nullptr, 300, 399, 1},
    {"NewestWithoutAdjustedCloseEditsTheSameBar", "7203", chtDay, 5, 40000, false, nullptr,
     [](std::vector<TPriceRec>& r) { r.back().Ch = Currency(); }, 5, 104, 0},
    {"WeeklyEditsTheNewestBar", "7203", chtWeek, 5, 40000, false, nullptr, nullptr, 5, 104, 0},
    {"MonthlyEditsTheNewestBar", "7203", chtMon, 5, 40000, false, nullptr, nullptr, 5, 104, 0},
    {"HongKongDailyAlwaysEditsANewBar", "0700.HK", chtDay, 5, 40000, false, nullptr,
     [](std::vector<TPriceRec>& r) { r.back().Ch = Currency(); }, 5, 104, 1},
    // Calculation mode on a daily chart: the period (６ヶ月, 123 bars) and
    // the warm-up of 412, plus the room of 400.
    {"CalculationModeTakesPeriodAndWarmUp", "7203", chtDay, 1000, 40000, true,
     [](TChartA& c) { c.GetParam().ComboIndex = 5; }, nullptr, 123 + 412 + 400, 1099, 1},
    // ... unless a chart item needs the whole history.
    {"CalculationModeWithShiftReadsAll", "7203", chtDay, 1000, 40000, true,
     [](TChartA& c) {
       c.GetParam().ComboIndex = 5;
       c.GetItemSets().ChtIndexs.Include(chiShift);
     },
     nullptr, 1000, 1099, 1},
    // The screening's past period: records after its last day stay out.
    {"ScreeningEndDateCutsNewerRecords", "7203", chtDay, 20, 40000, true,
     [](TChartA& c) {
       auto copy = TChartSettingsCopy::Take();
       copy->ScrOldLimT = true;
       copy->ScrOldDayE = static_cast<int>(EncodeDate(2025, 1, 6)) + 9;
       c.SetSettingsCopy(copy);
     },
     nullptr, 10, 109, 1},
    {"ScreeningEndDateIgnoredOutsideCalculationMode", "7203", chtDay, 20, 40000, false,
     [](TChartA& c) {
       auto copy = TChartSettingsCopy::Take();
       copy->ScrOldLimT = true;
       copy->ScrOldDayE = static_cast<int>(EncodeDate(2025, 1, 6)) + 9;
       c.SetSettingsCopy(copy);
     },
     nullptr, 20, 119, 1},
};

INSTANTIATE_TEST_SUITE_P(PriceLoad, DailyLoad, ::testing::ValuesIn(DailyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PriceLoadTest, SingleRecordKeepsTheFullArray) {
  FunMaxRead = 100;
  Write("7203", chtDay, DailyRecs(1));
  TChartA chart;
  chart.Code = "7203";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  ASSERT_EQ(chart.Datas.size(), 401u);  // the record and the room of 400
  EXPECT_EQ(chart.FCdsHigh, 400);
  EXPECT_EQ(chart.Datas[400].Ed, Currency(100));
  EXPECT_EQ(chart.Datas[399].Ed, Currency());
  EXPECT_EQ(chart.Datas[0].Dt, 0);
}

// A reload fills the memory of the load before: every bar's prices, memo,
// comparison groups and signal part start as in a new chart (the indicator
// block is the display run's to reset, below); a far shorter load keeps the
// memory too while it is no more than every chart may keep (a screening
// worker goes from daily to monthly bars and back), and gives back what is
// beyond that (the records of over ten thousand bars).
TEST_F(PriceLoadTest, AReloadStartsFromBlankBarsInTheKeptMemory) {
  FunMaxRead = 40000;
  Write("7203", chtDay, DailyRecs(300));
  Write("6758", chtDay, DailyRecs(280));
  Write("9984", chtDay, DailyRecs(20));
  Write("8306", chtDay, DailyRecs(10500));
  TChartA chart;
  chart.Code = "7203";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  for (TData& b : chart.Datas) {
    b.MacdLine = Currency(7);
    b.Txt = QStringLiteral("old");
    b.SessionTop = 1;
    b.Uz = Currency(9);
    b.ExDatas[0].ExEd = Currency(5);
    b.ExDatas[4].ExRatio2 = Currency(6);
    b.S().SimFlags[smAv1k] = true;
    b.S().BuyQty = 3;
  }
  const TData* memory = chart.Datas.data();
  chart.Code = "6758";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  EXPECT_EQ(chart.Datas.data(), memory) << "the memory of the load before is kept";
  TChartA fresh;
  fresh.Code = "6758";
  ASSERT_TRUE(fresh.CdsToMem(false, false));
  ASSERT_EQ(chart.Datas.size(), fresh.Datas.size());
  for (size_t i = 0; i < chart.Datas.size(); ++i) {
    const TData &a = chart.Datas[i], &b = fresh.Datas[i];
    ASSERT_EQ(a.Dt, b.Dt) << i;
    ASSERT_EQ(a.Ed, b.Ed) << i;
    ASSERT_EQ(a.Uz, b.Uz) << i;
    ASSERT_EQ(a.Txt, b.Txt) << i;
    ASSERT_EQ(a.SessionTop, 0) << i;
    ASSERT_EQ(a.ExDatas[0].ExEd, Currency()) << i;
    ASSERT_EQ(a.ExDatas[4].ExRatio2, Currency()) << i;
    ASSERT_FALSE(a.S().SimFlags[smAv1k]) << i;
    ASSERT_EQ(a.S().BuyQty, 0) << i;
  }
  chart.Code = "9984";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  EXPECT_EQ(chart.Datas.size(), 20u);
  EXPECT_EQ(chart.Datas.data(), memory) << "a far shorter load keeps a small array";
  chart.Code = "8306";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  ASSERT_EQ(chart.Datas.size(), 10500u);
  chart.Code = "9984";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  EXPECT_EQ(chart.Datas.size(), 20u);
  EXPECT_LE(chart.Datas.capacity(), 2 * (20u + 102)) << "a far shorter load gives a large array back";
}

// A display on a chart that showed a longer code before computes every
// indicator of every bar as a new chart does: nothing of the old code's
// indicator block (nor of a value no step writes) is left in a bar.
TEST_F(PriceLoadTest, ADisplayAfterAnotherCodeComputesWhatANewChartComputes) {
  FunMaxRead = 40000;
  std::vector<TPriceRec> other = DailyRecs(300);
  for (size_t i = 0; i < other.size(); ++i) other[i].Ed += Currency(int64_t(i % 7) * 3);
  Write("7203", chtDay, other);
  Write("6758", chtDay, DailyRecs(280));
  TChartA chart;
  chart.ShowKabuka(QStringLiteral("7203"), true, true);
  ASSERT_EQ(chart.FCdsHigh, 299);
  for (TData& b : chart.Datas) {
    b.X().Sanyaku.fill('T');
    b.X().CaAv[9].Run = 4;
  }
  chart.ShowKabuka(QStringLiteral("6758"), true, true);
  TChartA fresh;
  fresh.ShowKabuka(QStringLiteral("6758"), true, true);
  ASSERT_EQ(chart.Datas.size(), fresh.Datas.size());
  ASSERT_EQ(chart.GetCalcStart(), fresh.GetCalcStart());
  for (size_t i = 0; i < chart.Datas.size(); ++i) {
    const TData &a = chart.Datas[i], &b = fresh.Datas[i];
    ASSERT_EQ(a.X().Av1, b.X().Av1) << i;
    ASSERT_EQ(a.MacdLine, b.MacdLine) << i;
    ASSERT_EQ(a.X().RSI1, b.X().RSI1) << i;
    ASSERT_EQ(a.X().BoAMid, b.X().BoAMid) << i;
    ASSERT_EQ(a.X().IchiSkA, b.X().IchiSkA) << i;
    ASSERT_EQ(a.X().AvTrMk, b.X().AvTrMk) << i;
    ASSERT_EQ(a.X().Sanyaku, b.X().Sanyaku) << i;
    ASSERT_EQ(a.X().CaAv[9].Run, b.X().CaAv[9].Run) << i;
    ASSERT_EQ(a.X().SimIdx, b.X().SimIdx) << i;
  }
}

TEST_F(PriceLoadTest, ZeroMaxReadUsesAndStores35000) {
  FunMaxRead = 0;
  Write("7203", chtDay, DailyRecs(3));
  TChartA chart;
  chart.Code = "7203";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  EXPECT_EQ(FunMaxRead, 35000);
  EXPECT_EQ(chart.Datas.size(), 3u);
}

TEST_F(PriceLoadTest, WorkerUsesItsCopyOfMaxRead) {
  FunMaxRead = 0;
  Write("7203", chtDay, DailyRecs(3));
  TChartA chart(true);
  chart.Code = "7203";
  chart.SetSettingsCopy(TChartSettingsCopy::Take());
  bool ok = false;
  std::thread([&] { ok = chart.CdsToMem(false, true); }).join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(FunMaxRead, 0);  // the shared setting is the main thread's
  EXPECT_EQ(chart.SettingsCopy()->Values.FunMaxRead, 35000);
}

TEST_F(PriceLoadTest, CopiesFieldsAndScalesVolumesAndMargins) {
  std::vector<TPriceRec> recs = DailyRecs(2);
  TPriceRec& r = recs.back();
  r.Dk = Currency(12345);  // 12.345 thousand
  r.Uz = Currency(2500);
  r.Kz = Currency(7500);
  r.Uzz = Currency(-500);
  r.Kzz = Currency(1);  // 0.001 thousand
  r.Sb = Currency(3);
  r.Txt = QStringLiteral("決算");
  Write("7203", chtDay, recs);
  TChartA chart;
  chart.Code = "7203";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  const TData& b = chart.Datas[1];
  EXPECT_EQ(b.Dt, EncodeDate(2025, 1, 7));
  EXPECT_EQ(b.St, Currency(100));
  EXPECT_EQ(b.Hi, Currency(103));
  EXPECT_EQ(b.Lo, Currency(98));
  EXPECT_EQ(b.Ed, Currency(101));
  EXPECT_EQ(b.Ch, Currency(101));
  EXPECT_EQ(b.Dk, Currency(12.345));
  EXPECT_EQ(b.Uz, Currency(2.5));
  EXPECT_EQ(b.Kz, Currency(7.5));
  EXPECT_EQ(b.Uzz, Currency(-0.5));
  EXPECT_EQ(b.Kzz, Currency(0.001));
  EXPECT_EQ(b.Sb, Currency(3));
  EXPECT_EQ(b.Txt, QStringLiteral("決算"));
  EXPECT_TRUE(chart.HasDk);
}

// Volumes and margin balances go to thousands, a half of the last place
// to the even neighbour, on either sign, in every one of the five fields,
// up to the largest values a field holds.
TEST_F(PriceLoadTest, VolumesAndMarginsRoundTheirThousandthsHalvesToEven) {
  constexpr int64_t Max = std::numeric_limits<int64_t>::max();
  constexpr int64_t Min = std::numeric_limits<int64_t>::min();
  const std::pair<int64_t, int64_t> cases[] = {
      {0, 0},
      {499, 0},
      {500, 0},
      {501, 1},
      {1499, 1},
      {1500, 2},
      {1501, 2},
      {2500, 2},
      {3500, 4},
      {-500, 0},
      {-501, -1},
      {-1500, -2},
      {-2500, -2},
      {-3500, -4},
      {-1501, -2},
      {123456789, 123457},
      {-987654500, -987654},
      {Max, Max / 1000 + 1},
      {Min, Min / 1000 - 1},
  };
  const int n = int(std::size(cases));
  std::vector<TPriceRec> recs = DailyRecs(n);
  // Field k of record i takes case i + k, so that every field meets every case.
  const auto of = [&](int i, int k) { return cases[size_t((i + k) % n)]; };
  for (int i = 0; i < n; ++i) {
    Currency* fields[] = {&recs[size_t(i)].Dk, &recs[size_t(i)].Uz, &recs[size_t(i)].Kz, &recs[size_t(i)].Uzz,
                          &recs[size_t(i)].Kzz};
    for (int k = 0; k < 5; ++k) *fields[k] = Currency::FromRaw(of(i, k).first);
  }
  Write("7203", chtDay, recs);
  TChartA chart;
  chart.Code = "7203";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  ASSERT_EQ(chart.FCdsHigh, n - 1);
  for (int i = 0; i < n; ++i) {
    const TData& b = chart.Datas[size_t(i)];
    const Currency got[] = {b.Dk, b.Uz, b.Kz, b.Uzz, b.Kzz};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(got[k].Raw(), of(i, k).second) << of(i, k).first << " in field " << k;
  }
}

TEST_F(PriceLoadTest, VolumeFlagFollowsTheRecords) {
  std::vector<TPriceRec> recs = DailyRecs(3);
  for (TPriceRec& r : recs) r.Dk = Currency();
  Write("USDJPY=X", chtDay, recs);
  TChartA chart;
  chart.Code = "USDJPY=X";
  chart.HasDk = true;
  ASSERT_TRUE(chart.CdsToMem(false, false));
  EXPECT_FALSE(chart.HasDk);
}

TEST_F(PriceLoadTest, AdjustedCloseScalesTheDailyPrices) {
  std::vector<TPriceRec> recs(1);
  recs[0].Dt = EncodeDate(2025, 1, 6);
  recs[0].St = Currency(100);
  recs[0].Hi = Currency(120);
  recs[0].Lo = Currency(90);
  recs[0].Ed = Currency(110);
  recs[0].Ch = Currency(55);
  Write("7203", chtDay, recs);
  TChartA chart;
  chart.Code = "7203";
  chart.GetItemSets().ChtIndexs.Include(chiAdjCh);
  ASSERT_TRUE(chart.CdsToMem(false, false));
  const TData& b = chart.Datas[size_t(chart.FCdsHigh)];
  EXPECT_EQ(b.St, Currency(50));
  EXPECT_EQ(b.Hi, Currency(60));
  EXPECT_EQ(b.Lo, Currency(45));
  EXPECT_EQ(b.Ed, Currency(55));
  // Without the item the file's prices stay.
  chart.GetItemSets().ChtIndexs.Exclude(chiAdjCh);
  ASSERT_TRUE(chart.CdsToMem(false, false));
  EXPECT_EQ(chart.Datas[size_t(chart.FCdsHigh)].Ed, Currency(110));
}

TEST_F(PriceLoadTest, SampleFilesOfEveryBarKindLoad) {
  for (TChartStyle style : {chtDay, chtWeek, chtMon, chtFun}) {
    SCOPED_TRACE(int(style));
    const QString name = QStringLiteral("1332.") + GetStyleExt(style);
    ASSERT_TRUE(QFile::copy(SampleSourceFolder() + name, Dat() + name));
    TChartA chart;
    chart.Code = "1332";
    chart.SetStyle(style);
    ASSERT_TRUE(chart.CdsToMem(false, false));
    EXPECT_GT(chart.FCdsHigh, 10);
    EXPECT_TRUE(chart.HasDk);
    EXPECT_EQ(chart.Sessions.empty(), style != chtFun);
  }
}

// A daily file of the layout the program writes is read straight from its
// records; a file of another layout (here a date-time Dt and a Float margin
// ratio) through the fields' conversions. Both give the same bars, whatever
// rows the load skips (no close), cuts (capacity, screening period) or
// stops at (the rate conversion's first day), with nulls, memos and
// volumes whose thousandths end in a half.
struct TLayoutCase {
  const char* Name;
  int MaxRead;
  bool Calc;
  std::function<void(TChartA&)> Prepare;
};

void PrintTo(const TLayoutCase& c, std::ostream* os) { *os << c.Name; }

class LayoutLoad : public ChartTest, public ::testing::WithParamInterface<TLayoutCase> {
 protected:
  // Zero prices and counts are left null.
  static void WriteLayout(const QString& path, const std::vector<TPriceRec>& recs, bool own) {
    TClientDataSet ds;
    ds.FieldDefs() = PriceFieldDefs(false);
    if (!own) {
      ds.FieldDefs()[int(TPriceField::Dt)].DataType = TFieldType::ftDateTime;
      ds.FieldDefs()[int(TPriceField::Sb)].DataType = TFieldType::ftFloat;
    }
    ds.CreateDataSet();
    for (const TPriceRec& r : recs) {
      ds.Append();
      ds.Fields(0)->SetAsDateTime(r.Dt);
      const Currency values[] = {r.St, r.Hi, r.Lo, r.Ed, r.Dk, r.Ch, r.Uz, r.Kz, r.Uzz, r.Kzz, r.Sb};
      for (int i = 0; i < 11; ++i)
        if (values[i] != Currency()) ds.Fields(i + 1)->SetAsCurrency(values[i]);
      if (!r.Txt.isEmpty()) ds.Fields(12)->SetAsString(r.Txt);
      ds.Post();
    }
    ds.SaveToFile(path);
  }
};

TEST_P(LayoutLoad, OwnLayoutGivesTheBarsOfTheConvertingRead) {
  const TLayoutCase& c = GetParam();
  FunMaxRead = c.MaxRead;
  std::vector<TPriceRec> recs = DailyRecs(600);
  for (size_t i = 0; i < recs.size(); ++i) {
    TPriceRec& r = recs[i];
    if (i % 7 == 3) r.Ed = Currency();  // no close: no bar
    if (i % 5 == 1) r.Ch = r.Ed + Currency(4);
    r.Dk = Currency::FromRaw(int64_t(i % 4) * 1000 + 500);  // halves of the fourth decimal
    r.Uz = Currency::FromRaw(int64_t(i) * 2500);
    r.Kz = Currency::FromRaw(1500);
    r.Uzz = Currency::FromRaw(-int64_t(i % 3) * 500);
    r.Kzz = Currency(int(i % 2));
    r.Sb = Currency(i % 9 == 0 ? 0 : 2.5);
    if (i % 11 == 0) r.Txt = QStringLiteral("決算%1").arg(i);
  }
  WriteLayout(PricePath("7203", chtDay), recs, true);
  WriteLayout(PricePath("6758", chtDay), recs, false);
  TChartA own, other;
  own.Code = "7203";
  other.Code = "6758";
  for (TChartA* chart : {&own, &other}) {
    if (c.Prepare) c.Prepare(*chart);
    ASSERT_TRUE(chart->CdsToMem(false, c.Calc));
  }
  ASSERT_EQ(own.Datas.size(), other.Datas.size());
  EXPECT_EQ(own.FCdsHigh, other.FCdsHigh);
  EXPECT_EQ(own.HasDk, other.HasDk);
  EXPECT_EQ(own.EditIdx, other.EditIdx);
  EXPECT_GT(own.Datas.size(), 1u);
  for (size_t i = 0; i < own.Datas.size(); ++i) {
    const TData& a = own.Datas[i];
    const TData& b = other.Datas[i];
    const auto fields = [](const TData& d) {
      return std::vector<Currency>{d.St, d.Hi, d.Lo, d.Ed, d.Ch, d.Dk, d.Uz, d.Kz, d.Uzz, d.Kzz, d.Sb};
    };
    ASSERT_EQ(a.Dt, b.Dt) << i;
    ASSERT_EQ(fields(a), fields(b)) << i;
    ASSERT_EQ(a.Txt, b.Txt) << i;
    ASSERT_EQ(a.SessionTop, b.SessionTop) << i;
  }
}

const TLayoutCase LayoutCases[] = {
    {"EveryRow", 40000, false, nullptr},
    {"CapacityKeepsTheNewest", 50, false, nullptr},
    {"AdjustedCloseRescales", 40000, false, [](TChartA& c) { c.GetItemSets().ChtIndexs.Include(chiAdjCh); }},
    {"ConversionStopsAtItsFirstDay", 40000, false,
     [](TChartA& c) {
       c.GetItemSets().ChtIndexs.Include(chiCnv);
       c.CnvFirstDt = EncodeDate(2025, 1, 6) + 250;
     }},
    {"ScreeningEndAndWarmUp", 40000, true,
     [](TChartA& c) {
       auto copy = TChartSettingsCopy::Take();
       copy->ScrOldLimT = true;
       copy->ScrOldDayE = static_cast<int>(EncodeDate(2025, 1, 6)) + 500;
       c.SetSettingsCopy(copy);
       c.GetParam().ComboIndex = 0;
     }},
};

INSTANTIATE_TEST_SUITE_P(PriceLoad, LayoutLoad, ::testing::ValuesIn(LayoutCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- minute files

class MinuteLoad : public ChartTest {
 protected:
  // One-minute records with close C, open C - 1, high C + 1, low C - 2,
  // volume 1,000.
  static TPriceRec Rec(TDateTime t, int close) {
    TPriceRec r;
    r.Dt = t;
    r.Ed = Currency(close);
    r.St = Currency(close - 1);
    r.Hi = Currency(close + 1);
    r.Lo = Currency(close - 2);
    r.Dk = Currency(1000);
    return r;
  }
  // Loads Recs of Code as FunId-minute bars; the written bars (array cut
  // or not) from FirstBar on.
  std::vector<TData> Load(const QString& code, const std::vector<TPriceRec>& recs, int funId = 4, int comboVal = 0) {
    Write(code, chtFun, recs);
    Chart.Code = code;
    Chart.SetStyle(chtFun);
    Chart.GetParam().FunId = funId;
    if (comboVal != 0) {
      Chart.GetParam().ComboIndex = -1;
      Chart.GetParam().ComboVal = comboVal;
    } else {
      Chart.GetParam().ComboIndex = 12;
    }
    EXPECT_TRUE(Chart.CdsToMem(false, false));
    std::vector<TData> bars;
    for (const TData& b : Chart.Datas)
      if (b.Ed > Currency()) bars.push_back(b);
    return bars;
  }
  static int64_t Minute(TDateTime t) { return std::llround(t * 1440.0); }

  TChartA Chart;
};

TEST_F(MinuteLoad, FiveMinuteBarFromItsFiveRecords) {
  std::vector<TPriceRec> recs;
  for (int m = 0; m < 5; ++m) recs.push_back(Rec(At(0, 9, m), 100 + m));
  recs[2].Lo = Currency();  // an unpriced low does not count
  recs[3].Hi = Currency(120);
  const std::vector<TData> bars = Load("7203", recs);
  ASSERT_EQ(bars.size(), 1u);
  const TData& b = bars[0];
  EXPECT_EQ(Minute(b.Dt), Minute(At(0, 9, 0)));
  EXPECT_EQ(b.St, Currency(99));   // the 09:00 open
  EXPECT_EQ(b.Ed, Currency(104));  // the 09:04 close
  EXPECT_EQ(b.Hi, Currency(120));
  EXPECT_EQ(b.Lo, Currency(98));
  EXPECT_EQ(b.Dk, Currency(5));
}

TEST_F(MinuteLoad, BarWithoutItsFirstMinuteOpensAtThePreviousClose) {
  std::vector<TPriceRec> recs = {Rec(At(-3, 15, 29), 100)};  // the Friday before
  for (int m = 1; m < 5; ++m) recs.push_back(Rec(At(0, 9, m), 110 + m));
  const std::vector<TData> bars = Load("7203", recs);
  ASSERT_EQ(bars.size(), 2u);
  const TData& b = bars[1];
  EXPECT_EQ(Minute(b.Dt), Minute(At(0, 9, 0)));
  EXPECT_EQ(b.St, Currency(100));
  EXPECT_EQ(b.Lo, Currency(100));
  EXPECT_EQ(b.Hi, Currency(115));
  EXPECT_EQ(b.Ed, Currency(114));
}

struct TGapCase {
  const char* Name;
  const char* Code;
  TDateTime From, To;  // the two records
  int FunId;
  int Bars;     // bars written
  int Fillers;  // of them, bars at the old close without volume
};

void PrintTo(const TGapCase& c, std::ostream* os) { *os << c.Name; }

class GapFill : public MinuteLoad, public ::testing::WithParamInterface<TGapCase> {};

TEST_P(GapFill, FillsAtMostTenBarsInsideTheSession) {
  const TGapCase& c = GetParam();
  const std::vector<TData> bars = Load(c.Code, {Rec(c.From, 100), Rec(c.To, 110)}, c.FunId);
  ASSERT_EQ(int(bars.size()), c.Bars);
  int fillers = 0;
  for (const TData& b : bars) {
    if (b.Dk == Currency()) {
      ++fillers;
      EXPECT_EQ(b.St, Currency(100));
      EXPECT_EQ(b.Hi, Currency(100));
      EXPECT_EQ(b.Lo, Currency(100));
      EXPECT_EQ(b.Ed, Currency(100));
    }
  }
  EXPECT_EQ(fillers, c.Fillers);
  for (size_t i = 1; i < bars.size(); ++i) EXPECT_LT(Minute(bars[i - 1].Dt), Minute(bars[i].Dt));
}

const TGapCase GapCases[] = {
    // 10:05 .. 10:55 are missing; 10:10 .. 10:55 are filled, 10:05 stays missing.
    {"JapaneseStockHourGap", "7203", At(0, 10, 0), At(0, 11, 0), 4, 12, 10},
    {"ShortGapFilledWhole", "7203", At(0, 10, 0), At(0, 10, 20), 4, 5, 3},
    {"NoFillerAcrossTheLunchBreak", "7203", At(0, 11, 25), At(0, 12, 30), 4, 2, 0},
    {"NoFillerForUsCodes", "AAPL", At(0, 23, 0), At(0, 23, 50), 4, 2, 0},
    {"NoFillerForHalfDayBars", "7203", At(0, 9, 0), At(0, 14, 0), 17, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(PriceLoad, GapFill, ::testing::ValuesIn(GapCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MinuteLoad, JapaneseHourGapLeavesTheFirstMissingBarOut) {
  const std::vector<TData> bars = Load("7203", {Rec(At(0, 10, 0), 100), Rec(At(0, 11, 0), 110)});
  ASSERT_EQ(bars.size(), 12u);
  EXPECT_EQ(Minute(bars[0].Dt), Minute(At(0, 10, 0)));
  EXPECT_EQ(Minute(bars[1].Dt), Minute(At(0, 10, 10)));
  EXPECT_EQ(Minute(bars[10].Dt), Minute(At(0, 10, 55)));
  EXPECT_EQ(Minute(bars[11].Dt), Minute(At(0, 11, 0)));
}

TEST_F(MinuteLoad, NewestTwoSessionsWholeThePreviousWithoutItsFirstBar) {
  std::vector<TPriceRec> recs;
  int close = 100;
  for (int day = 0; day < 2; ++day)
    for (int h : {9, 12})
      for (int m : {0, 5, 10}) recs.push_back(Rec(At(day, h, h == 12 ? 30 + m : m), close++));
  const std::vector<TData> bars = Load("7203", recs, 4, -2);
  ASSERT_EQ(bars.size(), 8u);
  EXPECT_EQ(Minute(bars[0].Dt), Minute(At(0, 12, 35)));
  ASSERT_EQ(Chart.Sessions.size(), 2u);
  EXPECT_EQ(Chart.Sessions[0].BarFrom, 5);
  EXPECT_EQ(Chart.Sessions[0].BarTo, 7);
  EXPECT_EQ(Chart.Sessions[1].BarFrom, 2);
  EXPECT_EQ(Chart.Sessions[1].BarTo, 4);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Chart.Datas[size_t(i)].SessionTop, (i == 2 || i == 5) ? 1 : 0) << i;
  EXPECT_EQ(Chart.EditIdx, Chart.FCdsHigh);
}

// The array holds the bars of the load, not a slot per record: a day of
// one-minute records as five-minute bars keeps 66 bars and the room for the
// future bars a display appends, where one slot per record would be 730.
TEST_F(MinuteLoad, ArrayIsSizedByItsBarsNotByTheRecords) {
  std::vector<TPriceRec> recs;
  int close = 100;
  for (int m = 9 * 60; m < 15 * 60 + 30; ++m) {
    if (m >= 11 * 60 + 30 && m < 12 * 60 + 30) continue;  // the lunch break
    recs.push_back(Rec(At(0, m / 60, m % 60), close++ % 150 + 100));
  }
  ASSERT_EQ(recs.size(), 330u);
  const std::vector<TData> bars = Load("7203", recs, 4, -5);
  ASSERT_EQ(bars.size(), 66u);
  EXPECT_EQ(Chart.Datas.size(), 66u) << "no empty slot before the oldest bar";
  EXPECT_EQ(Chart.FCdsHigh, 65);
  EXPECT_GE(Chart.Datas.capacity(), 66u + 101) << "the future bars never move the array";
  EXPECT_LE(Chart.Datas.capacity(), 66u + 102 + 66 / 4 + 26);
  // The bars stay in time order and a reload of another length resizes.
  for (size_t i = 1; i < Chart.Datas.size(); ++i) ASSERT_LT(Chart.Datas[i - 1].Dt, Chart.Datas[i].Dt);
  Chart.GetParam().FunId = 9;  // ten minutes
  ASSERT_TRUE(Chart.CdsToMem(false, false));
  EXPECT_EQ(Chart.Datas.size(), 33u);
  EXPECT_LE(Chart.Datas.capacity(), 33u + 102 + 33 / 4 + 26);
}

// ---- failures

TEST_F(PriceLoadTest, MissingFileOrUnsafeCodeChangesNothing) {
  Write("7203", chtDay, DailyRecs(3));
  TChartA chart;
  chart.Code = "7203";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  for (const char* code : {"9999", "../7203", ""}) {
    chart.Code = code;
    EXPECT_FALSE(chart.CdsToMem(false, false)) << code;
    EXPECT_EQ(chart.Datas.size(), 3u);
    EXPECT_EQ(chart.FCdsHigh, 2);
  }
}

TEST_F(PriceLoadTest, HeldMarkerGivesTenTriesAndOneLogLine) {
  Write("7203", chtFun, {});
  ASSERT_TRUE(CreateLockFile(true, "7203", chtFun));
  int waits = 0;
  TChartA::SetOpenRetryWait([&](int ms) {
    EXPECT_EQ(ms, 100);
    ++waits;
  });
  TRecordingView view;
  TChartA chart;
  chart.SetView(&view);
  chart.Code = "7203";
  chart.SetStyle(chtFun);
  EXPECT_FALSE(chart.CdsToMem(false, false));
  EXPECT_EQ(waits, 9);
  EXPECT_EQ(LogLinesWith("IsLockDB(7203, f)").size(), 1);
  EXPECT_EQ(LogLinesWith("TChartA.CdsToMem-FCds.Open").size(), 1);
  EXPECT_FALSE(view.Calls.contains("damaged"));
  EXPECT_TRUE(IsLockDB("7203", chtFun));  // someone else's marker stays
  EXPECT_TRUE(chart.Datas.empty());
  EXPECT_EQ(chart.FCdsHigh, -1);
}

TEST_F(PriceLoadTest, CalculationModeHonoursAFreshMarkerAndRemovesAStaleOne) {
  TPriceRec rec;
  rec.Dt = At(0, 9, 0);
  rec.St = rec.Hi = rec.Lo = rec.Ed = Currency(2);
  Write("7203", chtFun, {rec});
  ASSERT_TRUE(CreateLockFile(true, "7203", chtFun));
  TChartA::SetOpenRetryWait([](int) {});
  TChartA chart(true);
  chart.Code = "7203";
  chart.SetStyle(chtFun);
  EXPECT_FALSE(chart.CdsToMem(false, true));
  EXPECT_TRUE(IsLockDB("7203", chtFun));
  // Left behind three minutes ago by a writer that died.
  QFile marker(GetKabukaFileName("7203", chtFun) + "_Lock");
  ASSERT_TRUE(marker.open(QIODevice::ReadWrite));
  ASSERT_TRUE(marker.setFileTime(QDateTime::currentDateTime().addSecs(-180), QFileDevice::FileModificationTime));
  marker.close();
  EXPECT_TRUE(chart.CdsToMem(false, true));
  EXPECT_FALSE(IsLockDB("7203", chtFun));  // and the load leaves no marker of its own
}

TEST_F(PriceLoadTest, ChartDestroyedDuringTheWaitIsNotTouched) {
  Write("7203", chtFun, {});
  ASSERT_TRUE(CreateLockFile(true, "7203", chtFun));
  auto* chart = new TChartA;
  chart->Code = "7203";
  chart->SetStyle(chtFun);
  int waits = 0;
  TChartA::SetOpenRetryWait([&](int) {
    ++waits;
    delete chart;
  });
  EXPECT_FALSE(chart->CdsToMem(false, false));
  EXPECT_EQ(waits, 1);
}

TEST_F(PriceLoadTest, ChartReloadedDuringTheWaitKeepsTheNewerLoad) {
  Write("7203", chtFun, {});
  Write("7203", chtDay, DailyRecs(4));
  ASSERT_TRUE(CreateLockFile(true, "7203", chtFun));
  TChartA chart;
  chart.Code = "7203";
  chart.SetStyle(chtFun);
  TChartA::SetOpenRetryWait([&](int) {
    TChartA::SetOpenRetryWait([](int) {});
    chart.SetStyle(chtDay);
    EXPECT_TRUE(chart.CdsToMem(false, false));
    chart.Style = chtFun;
  });
  EXPECT_FALSE(chart.CdsToMem(false, false));
  EXPECT_EQ(chart.Datas.size(), 4u);
}

struct TBadFileCase {
  const char* Name;
  bool Empty;  // an empty table; else bytes that are no table file
  bool Yes;    // the user's answer to the damaged-file question
  const char* Call;
  const char* Tail;
  bool Deleted;
};

void PrintTo(const TBadFileCase& c, std::ostream* os) { *os << c.Name; }

class BadFile : public ChartTest, public ::testing::WithParamInterface<TBadFileCase> {
 protected:
  QString Path() const { return PricePath("7203", chtDay); }
  void MakeFile(bool empty) {
    if (empty)
      Write("7203", chtDay, {});
    else
      ASSERT_TRUE(WriteFileBytes(Path(), QByteArray("not a table file, cut short")));
  }
};

TEST_P(BadFile, ShownChartAsksOrTells) {
  const TBadFileCase& c = GetParam();
  MakeFile(c.Empty);
  TRecordingView view;
  view.AnswerYes = c.Yes;
  TChartA chart;
  chart.SetView(&view);
  chart.Code = "7203";
  EXPECT_FALSE(chart.CdsToMem(false, false));
  EXPECT_TRUE(view.Calls.contains(c.Call));
  EXPECT_EQ(view.Calls.first(), "busy+");
  EXPECT_EQ(view.Calls.last(), "busy-");
  ASSERT_EQ(view.Messages.size(), 1);
  EXPECT_TRUE(view.Messages[0].startsWith("「7203：」の「日足 データ」は破損の可能性があります\r\n\r\n"));
  EXPECT_TRUE(view.Messages[0].endsWith(QString::fromUtf8(c.Tail)));
  EXPECT_EQ(!QFileInfo::exists(Path()), c.Deleted);
}

const TBadFileCase BadFileCases[] = {
    {"DamagedKeptOnCancel", false, false, "damaged", "※[マスタ]→[株価データ削除]で確認し、破損なら削除して下さい",
     false},
    {"DamagedDeletedOnYes", false, true, "damaged", "※[マスタ]→[株価データ削除]で確認し、破損なら削除して下さい", true},
    {"EmptyToldAndDeleted", true, false, "empty", "株価データを削除します", true},
};

INSTANTIATE_TEST_SUITE_P(PriceLoad, BadFile, ::testing::ValuesIn(BadFileCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BadFile, WorkerLogsOnceAndKeepsTheFile) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty);
    MakeFile(empty);
    const int before = LogReports();
    TRecordingView view;
    TChartA chart(true);
    chart.SetView(&view);
    chart.Code = "7203";
    bool ok = true;
    std::thread([&] { ok = chart.CdsToMem(false, true); }).join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(LogReports() - before, 1);
    EXPECT_TRUE(view.Calls.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Path()));
  }
}

TEST_F(PriceLoadTest, LastAndPreviousBarOfTheDisplay) {
  Write("7203", chtDay, DailyRecs(10));
  TChartA chart;
  chart.Code = "7203";
  ASSERT_TRUE(chart.CdsToMem(false, false));
  chart.SIndex = 2;
  chart.EIndex = 8;
  chart.LastIdx = 8;
  TData bar;
  chart.GetLastBar(bar);
  EXPECT_EQ(bar.Ed, Currency(108));
  chart.GetPrevBar(bar);
  EXPECT_EQ(bar.Ed, Currency(107));
  chart.LastIdx = 9;  // outside the displayed range
  chart.GetLastBar(bar);
  EXPECT_EQ(bar.Dt, 0);
  EXPECT_EQ(bar.Ed, Currency());
  chart.GetPrevBar(bar);
  EXPECT_EQ(bar.Ed, Currency(108));
}

}  // namespace
