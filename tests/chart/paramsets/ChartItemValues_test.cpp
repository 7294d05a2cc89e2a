// Item values, warm-ups and signal names of the item catalogue.

#include "ChartFixture.h"

namespace {

// These tests fix how the chart turns an item into a value, decides whether that value may be
// shown, and puts a signal into words. Bars and parameters are written directly into a daily chart
// of 50 bars on set 29, then read back through GetItemValue, GetItemValues, GetSvrSpan and
// GetSimItemName. GetItemValue only picks and converts a number, while GetItemValues also demands
// a shown item and enough bars behind it. The Name helper wraps the signal look-up, which returns
// both a text and the item the signal belongs to.
class ItemValuesTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Chart.Style = chtDay;
    Chart.IniMode = 29;
    Chart.Datas.resize(50);
    Chart.FCdsHigh = 49;
  }
  TChartParam& P() { return Chart.GetParam(); }
  TData& Bar(int i) { return Chart.Datas[size_t(i)]; }
  // Both outputs start with filler, so an expected empty name or chiNone proves that the look-up
  // wrote it. The item is handed back only when the caller passes a pointer.
  QString Name(TSimItem sim, int mode, TChtItem* item = nullptr) {
    TChtItem it = chiDvr1;
    QString name = QStringLiteral("junk");
    Chart.GetSimItemName(sim, it, name, mode);
    if (item) *item = it;
    return name;
  }
  TChartA Chart;
};

TEST_F(ItemValuesTest, FieldAndComputedValues) {
  // A reference into Datas, so the later changes through b reach the same bar 3; resizing Datas
  // would invalidate it.
  TData& b = Bar(3);
  b.X().RSI1 = Currency(61);
  b.X().Shin2 = Currency(120);
  // Stored as a distance from the middle line and shown around 50: -3 reads as 47.
  b.X().RsiMaD = Currency(-3);
  b.X().AvZB = 4;
  b.X().SGVaD = 12;
  // ParaB picks the stop: 1 gives ParaSar1, and the 0 it has at first gives ParaSar2.
  b.X().ParaSar1 = Currency(101);
  b.X().ParaSar2 = Currency(99);
  b.X().DMI1 = Currency(30);
  b.X().DmiMinus = Currency(20);
  b.X().DmiDiff = Currency(10);
  // The sign of Eld decides the source. At -1 the bear power -7 is returned; once Eld is 2, Eld
  // itself is.
  b.X().Eld = Currency(-1);
  b.X().EldBear = Currency(-7);
  b.X().ForAv1Pct = Currency(11);
  b.X().ForAv2Pct = Currency(22);
  b.X().DkAv1 = Currency(5);
  // 1.2345 * 0.5 is 0.61725, and Currency holds four decimals, so 0.6172 is expected.
  b.X().DkAv1Raw = Currency(1.2345);
  b.X().CaAv[1].Diff = Currency(3);
  Chart.DkScale = 0.5;
  // 0 scales the raw average by DkScale; 1, set at the end of the test, returns the stored DkAv1
  // as it is.
  P().DkAvD1 = 0;
  P().ForD3 = 0;
  const struct {
    const char* Name;
    TChtItem Item;
    int Kind;
    Currency Want;
  } rows[] = {
      {"own field", chiRSI1, 0, Currency(61)},
      {"cross item reads the first line", chiRSI2, 0, Currency(61)},
      {"both Shinohara items read Shin2", chiShino, 0, Currency(120)},
      {"RSIOMA is centred on 50", chiRSIMA, 0, Currency(47)},
      {"perfect order as money", chiAvZB, 0, Currency(4)},
      {"box length as money", chiSGVaD, 0, Currency(12)},
      {"parabolic without state 1 takes the second stop", chiParaB, 0, Currency(99)},
      {"DMI kind 1", chiDMI1, 1, Currency(30)},
      {"DMI kind 2", chiDmiA, 2, Currency(20)},
      {"DMI other kind", chiDMI1, 0, Currency(10)},
      {"Elder below zero reads the bear power", chiEld, 0, Currency(-7)},
      {"Force Index by ForD3 0", chiFo, 0, Currency(11)},
      {"volume average by DkAvD1 0 scales the raw value", chiDkAv1, 0, Currency(0.6172)},
      {"averaged candle oscillator", chiCaAvO, 0, Currency(3)},
      {"an item without a value", chiCandle, 0, Currency()},
  };
  for (const auto& r : rows) EXPECT_EQ(Chart.GetItemValue(r.Item, 3, r.Kind), r.Want) << r.Name;
  // From here one switch changes at a time on the same bar, so a new result can only come from
  // that switch.
  b.X().ParaB = 1;
  EXPECT_EQ(Chart.GetItemValue(chiParaB, 3, 0), Currency(101));
  b.X().Eld = Currency(2);
  EXPECT_EQ(Chart.GetItemValue(chiEld, 3, 0), Currency(2));
  P().ForD3 = 2;
  EXPECT_EQ(Chart.GetItemValue(chiFo, 3, 0), Currency(22));
  P().DkAvD1 = 1;
  EXPECT_EQ(Chart.GetItemValue(chiDkAv1, 3, 0), Currency(5));
}

TEST_F(ItemValuesTest, ValuesNeedAShownItemAndItsWarmUp) {
  P().Macd1 = 12;
  P().Macd2 = 26;
  // The two bars hold different values to tell the outputs apart: a receives the bar given first,
  // 40, and c the bar given last, 35.
  Bar(40).X().MACD = Currency(2);
  Bar(35).X().MACD = Currency(1);
  Currency c, a;
  EXPECT_FALSE(Chart.GetItemValues(chiMACD, 40, 0, c, a, 35)) << "not shown";
  // A refused call leaves a at zero, so no number from the bar leaks out.
  EXPECT_EQ(a, Currency());
  Chart.ItemSets[29].ChtIndexs = {chiMACD};
  EXPECT_FALSE(Chart.GetItemValues(chiMACD, 30, 0, c, a, 35)) << "38 is not below 30";
  // Only the first bar index is held against the span of 38. The comparison bar 35 lies below it
  // and is still read.
  EXPECT_TRUE(Chart.GetItemValues(chiMACD, 40, 0, c, a, 35));
  EXPECT_EQ(a, Currency(2));
  EXPECT_EQ(c, Currency(1));
  // Shown only through its read-out partner.
  Chart.ItemSets[29].ChtIndexs = {chiMacdU};
  // The value asked for is still MACD's; the partner only makes it count as shown.
  EXPECT_TRUE(Chart.GetItemValues(chiMACD, 40, 0, c, a, 35));
  // Volume bars count only with their switch; an item without a span never.
  Chart.ItemSets[29].ChtIndexs = {chiDeki, chiTrend};
  P().DkAv0 = 5;
  EXPECT_FALSE(Chart.GetItemValues(chiDeki, 40, 0, c, a, 35));
  P().DekiSk = true;
  EXPECT_TRUE(Chart.GetItemValues(chiDeki, 40, 0, c, a, 35));
  // chiTrend is in the shown list, so the refusal comes from its lack of a span and not from being
  // hidden.
  EXPECT_FALSE(Chart.GetItemValues(chiTrend, 40, 0, c, a, 35));
}

TEST_F(ItemValuesTest, SvrSpan) {
  const struct {
    int Svr1, SvrD1, Svr2, SvrD2, Want;
  } rows[] = {
      {10, 0, 25, 2, 75},  {10, 2, 5, 0, 30},  {10, 3, 25, 1, 50},
      {10, 0, 30, 3, 120}, {10, 0, 99, 4, 50}, {10, 3, 99, 5, 40},
  };
  // The expected spans fit the larger of two products, in which kinds 0 and 1 double the period, 2
  // triples it and 3 takes it four times. So 10 with kind 3 and 25 with kind 1 give 40 and 50, and
  // 50 wins. With kinds 4 and 5 the second period of 99 does not multiply: the results are 50 and
  // the first product, 40.
  for (const auto& r : rows) {
    P().Svr1 = r.Svr1;
    P().SvrD1 = r.SvrD1;
    P().Svr2 = r.Svr2;
    P().SvrD2 = r.SvrD2;
    EXPECT_EQ(Chart.GetSvrSpan(), r.Want) << r.Svr1 << "," << r.SvrD1 << "," << r.Svr2 << "," << r.SvrD2;
  }
}

TEST_F(ItemValuesTest, SignalNamesByMode) {
  P().Rci1GJ = 3;
  P().FrcD1 = 2;
  P().Ave1 = 5;
  P().Av1SGJ = 2;
  P().RsiD0 = 1;
  P().Rsi2GJ = 1;
  P().CanAvC = 1;
  P().SvrD = 5;
  P().SvrD2 = 1;
  P().HLBndG = 4;
  P().HLBndD = 2;
  P().MacdSg = 1;
  // Mode 0 gives the name with its condition in brackets, mode 1 the name alone, and mode 2 only
  // the condition as "[3]...". Signals without a list of conditions give an empty text in mode 2,
  // and the fractal keeps its bracket even in mode 1.
  const struct {
    TSimItem Sim;
    int Mode;
    const char* Want;
    TChtItem Item;
  } rows[] = {
      {smRc1k, 0, "ＲＣＩ(3：順張標準)", chiRCI1},
      {smRc1u, 1, "ＲＣＩ", chiRCI1},
      {smRc1k, 2, "[3]順張標準", chiRCI1},
      {smDm1k, 0, "ＤＭＩ", chiDMI1},
      {smDm1k, 2, "", chiDMI1},
      {smFrc1k, 0, "フラクタル(条件 2)", chiFrc},
      {smFrc1u, 1, "フラクタル(条件 2)", chiFrc},
      {smFrc1k, 2, "", chiFrc},
      {smMa2u, 0, "MACD傾き(正負：1)", chiMACD},
      {smAv1Sk, 0, " 5日(傾き)(2：逆張末尾)", chiAv1S},
      {smAvAk, 0, "移動平均比較", chiAvGcU},
      {smAvAu, 0, "移動平均比較", chiAvDcU},
      {smRs2k, 0, "RSI(ｸﾛｽ)(EMA)(1：単純クロス)", chiRSI2},
      {smCa2u, 0, "平均足ｵｼﾚｰﾀ(1：改１)", chiCaAvO},
      {smCa2u, 2, "", chiCaAvO},
      {smSv1k, 0, "SVR(5,1：VWAP-EMA)", chiSVR},
      {smHl1k, 0, "ＨＬ(4：順張Λ∨),(2：実体高安)", chiHLk},
      {smVw1k, 2, "[0]順張標準", chiVwp1},
      {smYsmu, 0, "様子見決済", chiNone},
      {smNone, 0, "", chiNone},
  };
  for (const auto& r : rows) {
    TChtItem item = chiDvr1;
    EXPECT_EQ(Name(r.Sim, r.Mode, &item), QString::fromUtf8(r.Want)) << SimItemToStr(r.Sim).toStdString();
    EXPECT_EQ(item, r.Item) << SimItemToStr(r.Sim).toStdString();
  }
  // Every buy signal and its sell partner share name and item.
  for (int s = 2; s <= 128; ++s) {
    // The average comparison is the exception: its buy side belongs to chiAvGcU and its sell side
    // to chiAvDcU, as the rows above show, so the shared item check would fail.
    if (s == smAvAk) continue;
    TChtItem buyItem, sellItem;
    const QString buy = Name(TSimItem(s), 0, &buyItem);
    EXPECT_EQ(Name(GetPairSimItem(TSimItem(s)), 0, &sellItem), buy) << s;
    EXPECT_EQ(sellItem, buyItem) << s;
    // smNon1 is the one signal in this span allowed to have no name.
    EXPECT_FALSE(buy.isEmpty() && s != smNon1) << SimItemToStr(TSimItem(s)).toStdString() << " has no name";
  }
}

}  // namespace
