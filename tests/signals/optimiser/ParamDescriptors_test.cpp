// The optimiser's parameter descriptors: the signals whose rows differ,
// writing values back, and the exit price ranges.

#include "signals/optimiser/ParamDescriptors.h"

#include <gtest/gtest.h>

#include <functional>

#include "chart/ChartA.h"
#include "signals/optimiser/ParamRanges.h"

namespace {

// Exercises the path from a signal, side and index to an editable parameter record, the path back
// from a value to a chart field, and the price ranges derived from the last close. Two charts take
// part: the caller's supplies the parameter values and decides which row variant applies, while
// the working chart supplies the threshold record and receives the writes. A read can still change
// the caller's parameters, since bar lengths are normalised and tied values copied, so the order
// of reads matters. Table-driven cases therefore restore the fields they depend on before each
// call.
Currency C(double V) { return Currency(V); }

// The caller's chart and the working chart, each with its own parameter set
// (a per-code set lives in the chart, not in the shared tables).
class ParamDescTest : public ::testing::Test {
 protected:
  TChartA Src{true}, Calc{true};
  TOptimiserSettings Settings;

  // Both charts must be switched to their own set before GetParam is first used. With a shared
  // set, a value written to the working chart would also show in the caller's, and the tests that
  // tell the two apart would mean nothing.
  void SetUp() override { Src.IniMode = Calc.IniMode = CodeSetFirst; }
  TChartParam& SrcP() { return Src.GetParam(); }
  TSimThRec& CalcTh() { return Calc.GetSimThs(); }
  // Keeps the two charts' styles equal, which is the ordinary situation. A test that needs them to
  // differ sets Style on each chart itself.
  void SetStyle(TChartStyle S) { Src.Style = Calc.Style = S; }
  // Sim is taken by reference because a read may replace a sell signal with its buy signal.
  // Callers therefore need a named variable, and must set it again if they want the original
  // signal for the next read.
  TParamRec Get(TSimItem& Sim, bool Kikan, int Index) { return GetParamRec(Src, Calc, Sim, Kikan, Index, Settings); }

  // Three bars shown, the last one priced with close AClose.
  static void SetLastClose(TChartA& AChart, double AClose) {
    // The index fields below describe exactly these three bars, 0 to 2, so they have to change
    // along with the count.
    AChart.Datas.assign(3, TData{});
    for (int i = 0; i < 3; ++i) AChart.Datas[size_t(i)].Ed = C(AClose);
    AChart.FCdsHigh = 2;
    AChart.SIndex = 0;
    AChart.EIndex = 2;
    AChart.LastIdx = 2;
  }
};

// Expected values are plain doubles so that the tables can use literals; ExpectRec turns them into
// Currency before comparing. Where Min and Max are both 0 the record carries no range of its own,
// and the range is worked out later from RangeKind and the value, as the row tests further down
// show.
struct TWant {
  int Count;
  const char* Name;
  double Value, Min, Max, Step;
  int Kind;
  const char* Fmt;
  const char* Mask;
  bool Numeric, Period;
  TDatType Type;
};

// Uses EXPECT rather than ASSERT so that one run reports all differing fields of a record. The
// case name is streamed into each check because failures from different cases would otherwise
// point at the same line.
void ExpectRec(const TParamRec& R, const TWant& W, const char* ACase) {
  EXPECT_EQ(R.Count, W.Count) << ACase;
  EXPECT_EQ(R.Name, QString::fromUtf8(W.Name)) << ACase;
  EXPECT_EQ(R.Value, C(W.Value)) << ACase;
  EXPECT_EQ(R.Min, C(W.Min)) << ACase;
  EXPECT_EQ(R.Max, C(W.Max)) << ACase;
  EXPECT_EQ(R.Step, C(W.Step)) << ACase;
  EXPECT_EQ(R.RangeKind, W.Kind) << ACase;
  EXPECT_EQ(R.DispFmt, QString::fromUtf8(W.Fmt)) << ACase;
  EXPECT_EQ(R.EditMask, QString::fromUtf8(W.Mask)) << ACase;
  EXPECT_EQ(R.IsNumeric, W.Numeric) << ACase;
  EXPECT_EQ(R.IsPeriod, W.Period) << ACase;
  EXPECT_EQ(R.DataType, W.Type) << ACase;
}

TEST_F(ParamDescTest, SignalsWhoseRowsDiffer) {
  struct TCase {
    const char* Name;
    TSimItem Sim;
    bool Kikan;
    int Index;
    TChartStyle Style;
    // Receives the caller's parameters and the working chart's thresholds, the two places a read
    // takes its values from.
    std::function<void(TChartParam&, TSimThRec&)> Setup;
    TWant Want;
  };
  const auto none = [](TChartParam&, TSimThRec&) {};
  // Kikan true selects the period side and false the range side; parameters count from 1. Some
  // limits follow the current values: with MoMa0 5 and MoMa1 12, the short EMA runs from 1 to 2 x
  // 5 = 10 and the EMA from 5 to 2 x 12 = 24. Other rows change with the chart style, such as the
  // average slope with RangeKind 19 on minute bars and 28 on daily ones. An index outside the row
  // gives an empty name but still reports the row's Count.
  const TCase cases[] = {
      {"RSI rule mode",
       smRs1k,
       true,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.Rsi1GJ = 3; },
       {2, "逆張／順張", 3, 0, 5, 1, 1, ",0", "0", false, true, dtInteger}},
      {"RSI period, range derived",
       smRs1k,
       true,
       2,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.Rsi1 = 14; },
       {2, "ＲＳＩ期間", 14, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"RSI buy threshold of the working chart",
       smRs1k,
       false,
       1,
       chtDay,
       [](TChartParam&, TSimThRec& t) { t.SimRs1k = 30; },
       {2, "ＲＳＩ下限線", 30, 0, 0, 1, 1, "0 %", "0", true, false, dtInteger}},
      {"RSI sell threshold",
       smRs1k,
       false,
       2,
       chtDay,
       [](TChartParam&, TSimThRec& t) { t.SimRs1u = 70; },
       {2, "ＲＳＩ上限線", 70, 0, 0, 1, 1, "0 %", "0", true, false, dtInteger}},
      {"average slope on minute bars",
       smAv1Sk,
       false,
       1,
       chtFun,
       [](TChartParam&, TSimThRec& t) { t.SimAv1Sk = C(-0.3); },
       {2, "傾き下限線", -0.3, 0, 0, 0.1, 19, "0.0 ‰", "0.0", true, false, dtCurrency}},
      {"average slope on daily bars",
       smAv1Sk,
       false,
       2,
       chtDay,
       none,
       {2, "傾き上限線", 0, 0, 0, 0.1, 28, "0.0 ‰", "0.0", true, false, dtCurrency}},
      {"average period",
       smAv1Sk,
       true,
       4,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.Ave1 = 25; },
       {4, "平均期間", 25, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"deviation of average 2 on minute bars",
       smAv2k,
       false,
       1,
       chtFun,
       none,
       {2, "乖離下限線", 0, 0, 0, 0.1, 22, "0.0 %", "0.0", true, false, dtCurrency}},
      {"KAMA slope step on minute bars",
       smKm1k,
       false,
       1,
       chtFun,
       none,
       {2, "傾き下限線", 0, 0, 0, 0.1, 20, "0.0 ‰", "0.0", true, false, dtCurrency}},
      {"KAMA slope step on daily bars",
       smKm1k,
       false,
       1,
       chtDay,
       none,
       {2, "傾き下限線", 0, 0, 0, 0.5, 24, "0.0 ‰", "0.0", true, false, dtCurrency}},
      {"KAMA fast period in halves",
       smKm1k,
       true,
       3,
       chtDay,
       none,
       {4, "短期期間", 0, 0, 0, 0.5, 1, "0.0", "0.0", true, true, dtCurrency}},
      {"ALMA sigma's fixed range",
       smAm1k,
       true,
       3,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.AlmaSg = C(6); },
       {4, "シグマ", 6, 0.5, 10, 0.5, 1, "0.00", "0.00", true, true, dtCurrency}},
      {"fourth average's N signal",
       smAv4k,
       true,
       2,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.Ave4D1 = 3; },
       {2, "Ｎシグナル", 0, 2, 5, 0.5, 1, "0.0", "0.0", true, true, dtCurrency}},
      {"fourth average's signal line named by its legend",
       smAv4k,
       true,
       2,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.Ave4D1 = 1, p.Ave4S = 9; },
       {2, "Sig:DEMA", 9, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"a switch",
       smDR1k,
       true,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.DPSame = true; },
       {3, "連続同値", 1, 0, 1, 1, 1, ",0", "0", false, true, dtInteger}},
      {"vector level in per mille on daily bars",
       smVc1k,
       false,
       1,
       chtDay,
       none,
       {2, "ベクトル下限", 0, 0, 0, 1, 32, "0 ‰", "0", true, false, dtInteger}},
      {"vector level in percent on minute bars",
       smVc1k,
       false,
       2,
       chtFun,
       none,
       {2, "ベクトル上限", 0, 0, 0, 1, 32, "0 %", "0", true, false, dtInteger}},
      {"momentum's short EMA up to twice its value",
       smMo1k,
       true,
       2,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.MoMa0 = 5; },
       {4, "短期EMA", 5, 1, 10, 1, 1, ",0", "0", true, true, dtInteger}},
      {"momentum's EMA from the short EMA",
       smMo1k,
       true,
       3,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.MoMa0 = 5, p.MoMa1 = 12; },
       {4, "EMA期間", 12, 5, 24, 1, 1, ",0", "0", true, true, dtInteger}},
      {"GC choice in the threshold record",
       smAvAk,
       true,
       1,
       chtDay,
       [](TChartParam&, TSimThRec& t) { t.SimAvAk = 4; },
       {2, "ＧＣ買い", 4, 0, 5, 1, 1, ",0", "0", false, true, dtInteger}},
      {"ATR thresholds kept in the parameters",
       smVv1k,
       false,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.SimVvsk = C(1.5); },
       {2, "買いＡＴＲ", 1.5, 0, 0, 0.1, 22, "0.0", "0.0", true, false, dtCurrency}},
      {"pattern length in the threshold record",
       smShtk,
       true,
       1,
       chtDay,
       [](TChartParam&, TSimThRec& t) { t.SimShPn = 12; },
       {2, "パターン期間", 12, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"pattern forecast with ShiftR",
       smShtk,
       false,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.ShiftR = true, p.SimShtHk = C(0.25); },
       {2, "買い", 0.25, 0, 0, 0.01, 18, "0.00 %", "0.00", true, false, dtCurrency}},
      {"pattern forecast without ShiftR",
       smShtk,
       false,
       2,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.SimShtVu = C(3); },
       {2, "売り", 3, 0, 0, 1, 1, "0 %", "0", true, false, dtInteger}},
      {"candle shape numbers are no periods",
       smAsAk,
       true,
       1,
       chtDay,
       [](TChartParam&, TSimThRec& t) { t.SimAsA1k = 7; },
       {4, "買い足型１", 7, 1, 26, 1, 1, ",0", "0", false, false, dtInteger}},
      {"candle shape range by its own Min..Max",
       smAsAk,
       false,
       2,
       chtDay,
       none,
       {2, "売り足型３", 0, 1, 26, 1, 0, ",0", "0", false, false, dtInteger}},
      {"Ichimoku lagging line's range threshold",
       smIc5k,
       false,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.IchiC3 = 26; },
       {1, "遅行線", 26, 10, 50, 1, 1, "0", "0", true, false, dtInteger}},
      {"moon age",
       smMn1k,
       false,
       1,
       chtDay,
       none,
       {2, "買い月齢", 0, 0, 0, 1, 6, "月齢 0", "0", true, false, dtInteger}},
      {"candle-power averaging kind has no key",
       smCc1k,
       true,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.Cc1Md = 2; },
       {2, "計算方法", 2, 0, 2, 1, 1, ",0", "0", false, true, dtInteger}},
      {"alligator shifts",
       smChs1k,
       true,
       3,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.AveKSpare = 1, p.AveK3S = 8; },
       {3, "顎 先行・遅行", 8, 1, 20, 1, 1, ",0", "0", true, true, dtInteger}},
      {"alligator averages",
       smChs1k,
       true,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.AveK1 = 13; },
       {3, "ワニの唇", 13, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"scalping without the fractal",
       smScalk,
       true,
       1,
       chtDay,
       none,
       {1, "連続期間", 0, 1, 5, 1, 1, ",0", "0", true, true, dtInteger}},
      {"scalping with the fractal",
       smScalk,
       true,
       3,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.ScalD0 = true; },
       {3, "Frc後足比較", 0, 1, 5, 1, 1, ",0", "0", false, true, dtInteger}},
      {"inverse watch with a fixed period",
       smAw1k,
       true,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.AnWtD = 1; },
       {1, "移動平均期間", 0, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"inverse watch with its analysis period",
       smAw1k,
       true,
       2,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.AnWtD = 0; },
       {2, "分析期間(固定)", 0, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"renko by divisions",
       smRk1k,
       true,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.RenkoR = true; },
       {1, "分割数", 0, 1, 30, 1, 1, ",0", "0", true, true, dtInteger}},
      {"renko by a fixed brick",
       smRk1k,
       true,
       1,
       chtDay,
       none,
       {1, "固定１足値", 0, 5, 100, 5, 1, ",0", "0", true, true, dtInteger}},
      {"SVR's signal line by SvrD2",
       smSv1k,
       true,
       3,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.SvrD2 = 2; },
       {3, "SigＤＥＭＡ", 0, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"SVR's N signal",
       smSv1k,
       true,
       3,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.SvrD2 = 4; },
       {3, "Ｎシグナル", 0, 1, 7, 1, 1, "0.0", "0.0", true, true, dtCurrency}},
      {"CCI thresholds in fives",
       smCi1k,
       false,
       1,
       chtDay,
       none,
       {2, "ＣＣＩ下限線", 0, 0, 0, 5, 14, "0 %", "0", true, false, dtInteger}},
      {"exit price distance on daily bars",
       smKt2k,
       true,
       1,
       chtDay,
       [](TChartParam&, TSimThRec& t) { t.SimKt2Rk = C(120); },
       {2, "売仕掛 利確", 120, 50, 4700, 50, 1, ",0", "0", false, false, dtCurrency}},
      {"exit rates have no period side",
       smKt2k,
       true,
       1,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.KtRitu = true; },
       {0, "", 0, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"exit rate",
       smKt2k,
       false,
       2,
       chtDay,
       [](TChartParam& p, TSimThRec&) { p.KtRitu = true; },
       {2, "買仕掛 利確", 0, 0, 0, 2, 9, "0.0 %", "0.0", true, false, dtCurrency}},
      {"exit prices have no range side",
       smKt1k,
       false,
       1,
       chtDay,
       none,
       {0, "", 0, 0, 0, 1, 1, "0 %", "0", true, false, dtInteger}},
      {"an index beyond the parameters",
       smIc1k,
       true,
       2,
       chtDay,
       none,
       {1, "", 0, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"index 0 off minute bars",
       smRs1k,
       true,
       0,
       chtDay,
       none,
       {2, "", 0, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"a signal without parameters",
       smDv1k,
       true,
       1,
       chtDay,
       none,
       {0, "", 0, 0, 0, 1, 1, ",0", "0", true, true, dtInteger}},
      {"trend lines have no row",
       smTrLnk,
       false,
       1,
       chtDay,
       none,
       {0, "", 0, 0, 0, 1, 1, "0 %", "0", true, false, dtInteger}},
  };
  for (const TCase& c : cases) {
    // All cases share one fixture object, so parameters, thresholds and bars are reset first;
    // otherwise a switch such as ScalD0 or KtRitu set by one case would choose the row variant of
    // a later one.
    SrcP() = TChartParam{};
    CalcTh() = TSimThRec{};
    Src.GetSimThs() = TSimThRec{};
    Src.Datas.clear();
    SetStyle(c.Style);
    // Matters to the exit price case, whose limits come from the caller's last close: 2345 gives
    // 50 to 4700 in steps of 50.
    SetLastClose(Src, 2345);
    // Has to follow the resets above, which would wipe out what the case sets.
    c.Setup(SrcP(), CalcTh());
    // The caller's own thresholds are never read.
    Src.GetSimThs().SimRs1k = 99;
    TSimItem sim = c.Sim;
    ExpectRec(Get(sim, c.Kikan, c.Index), c.Want, c.Name);
    // The signals in this table are not sell signals to be mapped, so the reference argument must
    // come back unchanged.
    EXPECT_EQ(sim, c.Sim) << c.Name;
  }
}

TEST_F(ParamDescTest, SellSignalsReadAsTheirBuySide) {
  SrcP().Rsi1 = 14;
  TSimItem sim = smRs1u;
  const TParamRec sell = Get(sim, true, 2);
  // The replacement is visible to the caller through the reference, so code that goes on using the
  // variable then works with the buy signal.
  EXPECT_EQ(sim, smRs1k);
  TSimItem buy = smRs1k;
  const TParamRec want = Get(buy, true, 2);
  EXPECT_EQ(sell.Name, want.Name);
  EXPECT_EQ(sell.Value, want.Value);
  EXPECT_EQ(sell.Count, 2);
}

TEST_F(ParamDescTest, SellsOfIchimokuMoonAndDivergencesAreNotMapped) {
  // Relies on the enum numbering: signals 129 to 143 are the unmapped block. Inserting an
  // enumerator before or inside it shifts the block, and these bounds have to move too.
  for (int s = 129; s <= 143; ++s)
    for (bool kikan : {true, false}) {
      // Built anew for each read because Get can overwrite it; the check below then compares it
      // with the untouched loop number.
      TSimItem sim = static_cast<TSimItem>(s);
      EXPECT_EQ(Get(sim, kikan, 1).Count, 0) << SimItemToStr(static_cast<TSimItem>(s)).toStdString();
      EXPECT_EQ(sim, s);
    }
}

TEST_F(ParamDescTest, BarLengthOfAMinuteChart) {
  struct TCase {
    const char* Name;
    int SetSess, Mode;
    int FunId, FunVal;
    const char* WantName;
    int WantMinutes;
  };
  // FunId is an index into the list of bar lengths, and -1 means that FunVal holds the minutes.
  // Index 4 gives 5 minutes, and 99, which is outside the list, falls back to 5 as well. The name
  // gains its "Se " prefix under the session-mode rule: CalcSetSess nonzero and a mode other than
  // 2 or 3.
  const TCase cases[] = {
      {"five minutes from the list", 0, 0, 4, 0, "分足", 5},
      {"an own length", 0, 1, -1, 15, "分足", 15},
      {"an index outside the list takes five minutes", 0, 0, 99, 0, "分足", 5},
      {"adding sessions", 1, 0, 4, 0, "Se 分足", 5},
      {"running sessions", 2, 4, -1, 10, "Se 分足", 10},
      {"sessions do not name the adding modes", 1, 2, 4, 0, "分足", 5},
  };
  SetStyle(chtFun);
  for (const TCase& c : cases) {
    Settings.CalcSetSess = c.SetSess;
    Settings.CalcIdx = c.Mode;
    // Both fields are set again for each case because the read below rewrites them.
    SrcP().FunId = c.FunId;
    SrcP().FunVal = c.FunVal;
    TSimItem sim = smRs1k;
    // The bar length is no parameter of the signal, so its record reports Count 0 even though RSI
    // has two period parameters. Its range is fixed at 5 to 30 minutes in steps of 5.
    ExpectRec(Get(sim, true, 0), {0, c.WantName, double(c.WantMinutes), 5, 30, 5, 1, ",0", "0", true, true, dtInteger},
              c.Name);
    // The caller's period entry becomes an explicit minute count.
    EXPECT_EQ(SrcP().FunId, -1) << c.Name;
    EXPECT_EQ(SrcP().FunVal, c.WantMinutes) << c.Name;
    // The bar length is offered on the range side too. By now the entry already holds explicit
    // minutes, so this second read checks the name alone.
    EXPECT_EQ(Get(sim, false, 0).Name, QString::fromUtf8(c.WantName)) << c.Name;
  }
}

TEST_F(ParamDescTest, BarLengthNeedsAMinuteWorkingChart) {
  Src.Style = chtFun;
  Calc.Style = chtDay;
  SrcP().FunId = 4;
  TSimItem sim = smRs1k;
  // Index 0 yields an unnamed record with Step 0 when the working chart is not a minute chart,
  // although the caller's is.
  ExpectRec(Get(sim, true, 0), {0, "", 0, 0, 0, 0, 1, ",0", "0", true, true, dtInteger}, "daily working chart");
  // The conversion to explicit minutes is skipped as well, so the caller keeps its list index 4.
  EXPECT_EQ(SrcP().FunId, 4);
}

TEST_F(ParamDescTest, SRocTiesTheLongLine) {
  struct TCase {
    const char* Name;
    // Selects the tie: 1 copies SRoc1 into SRoc3, 2 copies SRoc2 into SRoc4, and 0 leaves both
    // alone. The copy lands in the caller's own parameters, so the former long value is lost once
    // a period read has been made.
    int SRocD;
    int Index;
    int WantSRoc3, WantSRoc4;
    double WantValue;
    bool Marked;
  };
  // SRoc1 9, SRoc2 4, SRoc3 26, SRoc4 12 before each read.
  const TCase cases[] = {
      {"no tie", 0, 3, 26, 12, 26, false},
      {"long EMA follows the EMA", 1, 3, 9, 12, 9, true},
      {"the tie is made by any period read", 1, 1, 9, 12, 9, false},
      {"long look-back follows the look-back", 2, 4, 26, 4, 4, true},
      {"the look-back tie leaves the long EMA", 2, 3, 26, 4, 26, false},
  };
  for (const TCase& c : cases) {
    TChartParam& p = SrcP();
    p.SRocD = c.SRocD;
    // Restored before each read, since a tie made by one case would otherwise still be there in
    // the next. The four values differ, so the expected numbers show which field was the source.
    p.SRoc1 = 9, p.SRoc2 = 4, p.SRoc3 = 26, p.SRoc4 = 12;
    TSimItem sim = smSR2k;
    const TParamRec r = Get(sim, true, c.Index);
    EXPECT_EQ(p.SRoc3, c.WantSRoc3) << c.Name;
    EXPECT_EQ(p.SRoc4, c.WantSRoc4) << c.Name;
    // The value is compared for the two long-line parameters, 3 and 4, which are the ones a tie
    // can change.
    if (c.Index >= 3) EXPECT_EQ(r.Value, C(c.WantValue)) << c.Name;
    // A tied parameter is marked by -1 in Min, Max and Step together. The mark belongs to the
    // record being read: reading parameter 1 makes the tie for SRoc3 but returns an unmarked
    // record.
    const bool marked = r.Min == C(-1) && r.Max == C(-1) && r.Step == C(-1);
    EXPECT_EQ(marked, c.Marked) << c.Name;
    EXPECT_EQ(r.Count, 4) << c.Name;
  }
  // The range side makes no tie.
  SrcP().SRocD = 1;
  SrcP().SRoc3 = 26;
  TSimItem sim = smSR2k;
  // The record is dropped on purpose; what counts is whether the call changes SRoc3.
  Get(sim, false, 1);
  EXPECT_EQ(SrcP().SRoc3, 26);
}

// The rows a window builds from the descriptors.
TEST_F(ParamDescTest, RowsOfTheRsiSignal) {
  SrcP().Rsi1 = 14;
  CalcTh().SimRs1k = 35, CalcTh().SimRs1u = 65;
  TSimItem sim = smRs1k;
  const TParamRec period = Get(sim, true, 2);
  // The value is padded to four characters inside the brackets, hence the two spaces before 14.
  EXPECT_EQ(period.Name + " [" + FormatParamValue(period.DataType, period.DispFmt, period.Value) + "]",
            "ＲＳＩ期間 [  14 ]");
  // The row's range is built around the current value: 14 gives 4 to 24 in steps of 1. The
  // function also takes the number of period parameters, which is the same whichever index it is
  // read from.
  EXPECT_EQ(PeriodRowRange(period, Get(sim, true, 1).Count), (TParamRange{C(4), C(24), C(1)}));
  // The thresholds' rows come from the preset whatever the current thresholds are.
  EXPECT_EQ(RangeRowRange(Get(sim, false, 1), 1), (TParamRange{C(0), C(50), C(5)}));
  // The second argument tells the buy row from the sell row. The two ranges meet at 50, and the
  // current 35 and 65 do not move them.
  EXPECT_EQ(RangeRowRange(Get(sim, false, 2), 2), (TParamRange{C(50), C(100), C(5)}));
}

TEST_F(ParamDescTest, RowsOfAMinuteSlope) {
  SetStyle(chtFun);
  TSimItem sim = smAv1Sk;
  // The minute slope's preset is mirrored around zero: the buy row covers -1 to -0.1 and the sell
  // row 0.1 to 1, so a slope of 0 is in neither.
  EXPECT_EQ(RangeRowRange(Get(sim, false, 1), 1), (TParamRange{C(-1), C(-0.1), C(0.1)}));
  EXPECT_EQ(RangeRowRange(Get(sim, false, 2), 2), (TParamRange{C(0.1), C(1), C(0.1)}));
}

// ---- writing values back

TEST_F(ParamDescTest, WritingValues) {
  struct TCase {
    const char* Name;
    TSimItem Sim;
    bool Kikan;
    int Index;
    double Value;
    // Reads the target field from whichever chart it is given, so one function serves to check
    // both the write to the working chart and the untouched caller's chart.
    std::function<Currency(TChartA&)> Read;
    double Want;
  };
  const auto ave1 = [](TChartA& c) { return Currency(c.GetParam().Ave1); };
  const auto vwapD0 = [](TChartA& c) { return Currency(c.GetParam().VwapD0 ? 1 : 0); };
  // Whole-number targets drop the fraction towards zero, so 25.7 becomes 25 and -3.9 becomes -3. A
  // switch is on just when the truncated value is 1: 1.9 turns it on, while 2, 0.5 and -1 turn it
  // off. The two Shinohara thresholds are truncated as well, although they are read back as
  // Currency; the other Currency fields here keep their decimals.
  const TCase cases[] = {
      {"an Integer field takes the whole part", smAv1Sk, true, 4, 25.7, ave1, 25},
      {"a negative value truncates towards 0", smAv1Sk, true, 4, -3.9, ave1, -3},
      {"a sell signal writes its buy side's field", smRs1u, true, 2, 31,
       [](TChartA& c) { return Currency(c.GetParam().Rsi1); }, 31},
      {"switch on at 1", smVw1k, true, 2, 1, vwapD0, 1},
      {"switch on at 1.9", smVw1k, true, 2, 1.9, vwapD0, 1},
      {"switch off at 2", smVw1k, true, 2, 2, vwapD0, 0},
      {"switch off at 0.5", smVw1k, true, 2, 0.5, vwapD0, 0},
      {"switch off at -1", smVw1k, true, 2, -1, vwapD0, 0},
      {"a threshold in the threshold record", smRs1k, false, 1, 27.9,
       [](TChartA& c) { return Currency(c.GetSimThs().SimRs1k); }, 27},
      {"a Currency threshold unchanged", smAv1Sk, false, 1, -0.35, [](TChartA& c) { return c.GetSimThs().SimAv1Sk; },
       -0.35},
      {"Shinohara buy threshold as a whole number", smSh1k, false, 1, 12.6,
       [](TChartA& c) { return c.GetSimThs().SimSh1k; }, 12},
      {"Shinohara sell threshold as a whole number", smSh2k, false, 2, -7.8,
       [](TChartA& c) { return c.GetSimThs().SimSh2u; }, -7},
      {"an exit price distance", smKt3k, true, 2, 12.5, [](TChartA& c) { return c.GetSimThs().SimKt3Ru; }, 12.5},
      {"a Currency parameter field", smVv1k, false, 2, 1.25, [](TChartA& c) { return c.GetParam().SimVvsu; }, 1.25},
  };
  for (const TCase& c : cases) {
    // Clears the working chart so that a value left by an earlier case cannot pass for this case's
    // write.
    Calc.GetParam() = TChartParam{};
    CalcTh() = TSimThRec{};
    // Taken before the write, so the last check compares the caller's field with its own earlier
    // value and needs no assumption about defaults.
    const Currency callers = c.Read(Src);
    SetParamRec(Src, Calc, c.Sim, c.Kikan, c.Index, C(c.Value));
    EXPECT_EQ(c.Read(Calc), C(c.Want)) << c.Name;
    EXPECT_EQ(c.Read(Src), callers) << c.Name << ": the caller's chart is not written";
  }
}

TEST_F(ParamDescTest, ValuesBeyondAnIntegerFieldRaise) {
  Calc.GetParam().Rsi1 = 14;
  // 2147483648 is one more than a 32-bit int can hold, the closest failing value on the positive
  // side.
  for (double v : {3e9, -3e9, 2147483648.0}) {
    try {
      SetParamRec(Src, Calc, smRs1k, true, 2, C(v));
      ADD_FAILURE() << v << ": no error";
    } catch (const EParamRange& e) {
      // The error text has to contain the parameter's display name, so that the user can tell
      // which entry was refused.
      EXPECT_TRUE(e.Message().contains(QStringLiteral("ＲＳＩ期間"))) << e.Message().toStdString();
    }
    // The range check comes before the assignment: a refused value leaves the old 14 in place.
    EXPECT_EQ(Calc.GetParam().Rsi1, 14);
  }
  // The limit applies after the fraction is dropped: 2147483647.9 becomes 2147483647, which still
  // fits.
  SetParamRec(Src, Calc, smRs1k, true, 2, C(2147483647.9));
  EXPECT_EQ(Calc.GetParam().Rsi1, 2147483647);
}

TEST_F(ParamDescTest, TheCallersParametersChooseTheFieldWritten) {
  // The caller's scalping uses the fractal, the working chart's does not:
  // parameter 2 is the fractal's bars before.
  SrcP().ScalD0 = true;
  // Without ScalD0 scalping has one parameter, so choosing the row by the working chart's own
  // switch would make index 2 write nothing. The caller's switch gives three parameters, and index
  // 2 then reaches FrcBe.
  SetParamRec(Src, Calc, smScalk, true, 2, C(4));
  EXPECT_EQ(Calc.GetParam().FrcBe, 4);
}

TEST_F(ParamDescTest, ParametersWithoutAFieldWriteNothing) {
  SetStyle(chtFun);
  // Copies rather than references, since the comparison at the end needs the state from before the
  // calls.
  const TChartParam before = Calc.GetParam();
  const TSimThRec thBefore = CalcTh();
  SetParamRec(Src, Calc, smIc1k, true, 2, C(15));  // beyond its one parameter
  SetParamRec(Src, Calc, smDv1k, true, 1, C(15));  // no row
  // RSI has two range parameters, so index 5 is past the end on this side too; it is ignored
  // without an error.
  SetParamRec(Src, Calc, smRs1k, false, 5, C(15));
  // Compares through the whole field table instead of one field, so a stray write to an unrelated
  // listed parameter is noticed.
  EXPECT_TRUE(ParamsEqual(ChartParamFields(), before, Calc.GetParam()));
  EXPECT_TRUE(thBefore == CalcTh());
}

TEST_F(ParamDescTest, TheBarLengthIsWrittenAsAnExplicitMinuteCount) {
  SetStyle(chtFun);
  struct TCase {
    const char* Name;
    bool Kikan;
    double Value;
    int WantId, WantVal;
  };
  // The value is truncated before it is judged: 15.8 is stored as 15 minutes, while 0.5 becomes 0
  // and is dropped. Both sides write the same pair of fields.
  const TCase cases[] = {
      {"a period run's length", true, 15.8, -1, 15},
      {"a range run's length", false, 10, -1, 10},
      {"no length below one minute", true, 0.5, 3, 7},
  };
  for (const TCase& c : cases) {
    // The starting pair 3 and 7 differs from the results of a successful write, so the case that
    // must write nothing can be told from one that does.
    Calc.GetParam().FunId = 3;
    Calc.GetParam().FunVal = 7;
    SetParamRec(Src, Calc, smRs1k, c.Kikan, 0, C(c.Value));
    EXPECT_EQ(Calc.GetParam().FunId, c.WantId) << c.Name;
    EXPECT_EQ(Calc.GetParam().FunVal, c.WantVal) << c.Name;
  }
  // A daily chart has no bar length to write.
  SetStyle(chtDay);
  const TChartParam before = Calc.GetParam();
  // Index 0 has no target on a daily chart, so the call returns without changing a parameter and
  // without raising an error.
  SetParamRec(Src, Calc, smRs1k, true, 0, C(15));
  EXPECT_TRUE(ParamsEqual(ChartParamFields(), before, Calc.GetParam()));
}

// ---- exit price ranges

TEST(RoundPriceStepTest, Rounding) {
  struct TCase {
    const char* Name;
    int Digits;
    bool Fine;
    double X, Want;
  };
  // Digits is the number of leading digits kept: 1172.5 with two gives 1200. Whole results then go
  // to multiples of five, so 37 becomes 35 and 3.4 becomes 5, but 2.2 stays 2 instead of falling
  // to 0. Values below 1, and all values when Fine is set, are rounded to two decimals instead,
  // whatever Digits says. Exact halves go to the even neighbour: 25 with one digit gives 20, and
  // 12.345 gives 12.34.
  const TCase cases[] = {
      {"one digit of 23.45", 1, false, 23.45, 20},
      {"two digits of 1172.5", 2, false, 1172.5, 1200},
      {"one digit of 46.9", 1, false, 46.9, 50},
      {"two digits of 4690", 2, false, 4690, 4700},
      {"to fives", 2, false, 37, 35},
      {"a half to even", 1, false, 25, 20},
      {"a whole number below 5 stays", 1, false, 2.2, 2},
      {"3 goes to 5", 1, false, 3.4, 5},
      {"below 1 to two decimals", 1, false, 0.469, 0.47},
      {"fine to two decimals", 2, true, 18.756, 18.76},
      {"fine: a half cent to even", 1, true, 12.345, 12.34},
      {"0", 1, false, 0, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(RoundPriceStep(c.Digits, c.Fine, C(c.X)), C(c.Want)) << c.Name;
}

TEST(ExitPriceRangeTest, RangeAndClamps) {
  struct TCase {
    const char* Name;
    TSimItem Sim;
    TChartStyle Style;
    double Close;  // 0: no bars
    double Min, Max, Step;
    const char* Fmt;
    const char* Mask;
  };
  // For a close of 2345 the daily stop loss starts from 1%, 23.45, rounded to 20, and ends at 50%,
  // 1172.5, rounded to 1200. Take profit uses 2% and 200%: 46.9 becomes 50 and 4690 becomes 4700.
  // On minute bars the minimum is 0.469, rounded to 0.47, and the maximum is raised to 50 x 0.47 =
  // 23.5. The same floor explains the close of 400, where half the price is 200 but 50 x 5 gives
  // 250.
  const TCase cases[] = {
      {"take profit on daily bars", smKt2k, chtDay, 2345, 50, 4700, 50, ",0", "0"},
      {"stop loss on daily bars", smKt1k, chtDay, 2345, 20, 1200, 5, ",0", "0"},
      {"trailing stop on weekly bars", smKt3k, chtWeek, 2345, 20, 1200, 5, ",0", "0"},
      {"minute bars: maximum at least 50 minimums", smKt1k, chtFun, 2345, 0.47, 23.5, 0.47, ",0.00", "0.00"},
      {"minute bars of a cheap stock", smKt2k, chtFun, 100, 0.02, 1, 0.02, ",0.00", "0.00"},
      {"a step below a cent takes the minimum", smKt1k, chtDay, 1, 0.01, 0.5, 0.01, ",0.00", "0.00"},
      {"a step of 1 keeps the cents", smKt1k, chtDay, 400, 5, 250, 1, ",0.00", "0.00"},
      {"no bars", smKt2k, chtDay, 0, 0.01, 0.5, 0.01, ",0.00", "0.00"},
  };
  for (const TCase& c : cases) {
    TChartA chart(true);
    chart.Style = c.Style;
    // A close of 0 leaves the chart without bars. The range must still be usable then, so it falls
    // back to 0.01 to 0.5 in steps of 0.01.
    if (c.Close > 0) {
      chart.Datas.assign(2, TData{});
      // Just the last bar gets the case's close, so the expected numbers require the range to be
      // taken from that bar and not from the first.
      chart.Datas[1].Ed = C(c.Close);
      chart.FCdsHigh = 1, chart.SIndex = 0, chart.EIndex = 1, chart.LastIdx = 1;
    }
    const TExitPriceRange e = ExitPriceRange(chart, c.Sim);
    EXPECT_EQ(e.Min, C(c.Min)) << c.Name;
    EXPECT_EQ(e.Max, C(c.Max)) << c.Name;
    EXPECT_EQ(e.Step, C(c.Step)) << c.Name;
    // The format follows the step: 5 and 50 show whole numbers, while a step of 1 still shows two
    // decimals, even where all three limits are whole.
    EXPECT_EQ(e.DispFmt, c.Fmt) << c.Name;
    EXPECT_EQ(e.EditMask, c.Mask) << c.Name;
  }
}

}  // namespace
