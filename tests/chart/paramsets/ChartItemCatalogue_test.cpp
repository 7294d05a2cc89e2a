// The item catalogue's tables and look-ups: every row of the field, series,
// warm-up, centre and name tables, and the rules around them.

#include <set>

#include "ChartFixture.h"
#include "chart/paramsets/ItemCatalogueTables.h"
#include "indicators/bands/Bands.h"
#include "indicators/candles/VolumeCandleBoxes.h"
#include "indicators/oscillators/RangeOscillators.h"

namespace {

// The tests walk the catalogue's tables row by row and put a few hand-picked cases through the
// chart's public look-ups, so a table entry and the code that reads it are checked together. They
// share one daily chart of 50 bars whose current set is 29. A test writes bar fields, parameters
// or series slots straight into that chart and then asks for a value, series, centre or name. For
// series and warm-ups the item must also be shown, which Show arranges by replacing the set's
// whole item list.
class ItemCatalogueTest : public ChartTest {
 protected:
  // The base set-up runs first. Set 29 keeps its items inside the chart, which is why Show can
  // write ItemSets[29] directly, and FCdsHigh 49 is the last index of the 50 bars.
  void SetUp() override {
    ChartTest::SetUp();
    Chart.Style = chtDay;
    Chart.IniMode = 29;
    Chart.Datas.resize(50);
    Chart.FCdsHigh = 49;
  }
  TChartParam& P() { return Chart.GetParam(); }
  // Replaces the list rather than adding to it, so Show({}) hides everything an earlier row had
  // shown.
  void Show(std::initializer_list<TChtItem> items) { Chart.ItemSets[29].ChtIndexs = TChtItems(items); }
  static std::string Str(TChtItem item) { return ChtItemToStr(item).toStdString(); }
  TChartA Chart;
};

TEST_F(ItemCatalogueTest, EveryFieldRowReadsItsField) {
  // Items named after their field, except the cross lines, which read their
  // first line's field.
  const std::set<TChtItem> shared = {chiStc2, chiRSI2,  chiSRsi2, chiVd2,  chiRCI2, chiR2,
                                     chiUo2,  chiSRoc2, chiCo2,   chiCci2, chiShino};
  std::set<TChtItem> seen;
  int n = 0;
  for (const TItemFieldRow& r : ItemFieldRows()) {
    EXPECT_TRUE(seen.insert(r.Item).second) << Str(r.Item) << " twice";
    if (!shared.contains(r.Item)) EXPECT_EQ("chi" + std::string(r.FieldName), Str(r.Item));
    TData& b = Chart.Datas[7];
    // With a fresh record the row's own field is the only one filled, so a look-up that reads a
    // different field gets an empty value.
    b = TData{};
    // The number differs from row to row, 1001 for the first and 1095 for the last, so a value
    // left from an earlier row cannot match.
    r.Field.Of(b) = Currency(1000 + (++n));
    EXPECT_EQ(Chart.GetItemValue(r.Item, 7, 0), Currency(1000 + n)) << Str(r.Item);
  }
  EXPECT_EQ(seen.size(), 95u);
}

TEST_F(ItemCatalogueTest, EverySeriesRowAnswersForItsItem) {
  // One series object stands in for whichever slot a row names; the test only compares pointers.
  TChartSeries* s = Chart.AddSeries<TLineSeries>();
  // Volume, a trade and periods above zero open the gates up front, so an empty answer below can
  // only come from the item being hidden or its slot being empty.
  Chart.HasDk = true;
  Chart.Trades.push_back(TTrade{});
  P().Ave1 = P().Ave2 = P().Ave3 = P().AveZ3 = 5;
  std::set<TChtItem> seen;
  for (const TItemSeriesRow& r : ItemSeriesRows()) {
    EXPECT_TRUE(seen.insert(r.Item).second) << Str(r.Item) << " twice";
    const TItemSeriesRef& ref = r.Refs[0];
    // A row names its slot either as a single member or as an array member with an index; both end
    // as a pointer to the slot, so the test can fill and empty it.
    TChartSeries** field = ref.Single ? &(Chart.*ref.Single) : &(Chart.*ref.Array)[size_t(ref.Index)];
    if (r.Gate == sgDeki) field = &(Chart.*r.Refs[1].Array)[1];  // the volume line without force bars
    *field = s;
    // Three states in turn: slot filled but item hidden, filled and shown, shown but emptied.
    // Emptying it last also keeps the shared series from answering for a later row.
    Show({});
    EXPECT_EQ(Chart.GetItemSeries(r.Item), nullptr) << Str(r.Item) << " not shown";
    Show({r.Item});
    EXPECT_EQ(Chart.GetItemSeries(r.Item), s) << Str(r.Item) << " via " << ref.Name;
    *field = nullptr;
    EXPECT_EQ(Chart.GetItemSeries(r.Item), nullptr) << Str(r.Item) << " without its series";
  }
  EXPECT_EQ(seen.size(), ItemSeriesRows().size());
  Show({chiCandle});
  EXPECT_EQ(Chart.GetItemSeries(chiCandle), nullptr) << "an item without a row";
}

// Two different series are used so that a result shows which slot answered, for example b from the
// force bars against a from the volume line.
TEST_F(ItemCatalogueTest, SeriesGates) {
  TChartSeries* a = Chart.AddSeries<TLineSeries>();
  TChartSeries* b = Chart.AddSeries<TLineSeries>();
  Chart.FLineSrAv1B = a;
  // The slot filled here is not the one named after chiAv2Dn, so the direction line row passes
  // only if the look-up goes on to a later slot. FLineSrOldK[4] does the same for old prices.
  Chart.FLineSrAv3Dn = a;
  Chart.FLineSrObv2[2] = a;
  Chart.FLineSrDeki[1] = a;
  Chart.FBarSrDkFo[1] = b;
  Chart.FLineSrTrade[1] = a;
  Chart.FLineSrOldK[4] = a;
  P().Ave1 = 0;
  const struct {
    const char* Name;
    std::initializer_list<TChtItem> Shown;
    bool HasDk;
    bool Trades;
    TChtItem Item;
    TChartSeries* Want;
  } rows[] = {
      {"deviation of an average with period 0", {chiAv1B}, true, false, chiAv1B, nullptr},
      {"direction lines take the first that exists", {chiAv2Dn}, false, false, chiAv2Dn, a},
      {"old prices take the first that exists", {chiOldK}, false, false, chiOldK, a},
      {"volume line without volume", {chiObv2}, false, false, chiObv2, nullptr},
      {"volume line with volume", {chiObv2}, true, false, chiObv2, a},
      {"volume bars as a line", {chiDeki}, true, false, chiDeki, a},
      {"volume as force bars", {chiDeki, chiDkFo}, true, false, chiDeki, b},
      {"volume without volume", {chiDeki, chiDkFo}, false, false, chiDeki, nullptr},
      {"trades without trades", {chiTrade}, true, false, chiTrade, nullptr},
      {"trades with trades", {chiTrade}, true, true, chiTrade, a},
  };
  for (const auto& r : rows) {
    Show(r.Shown);
    Chart.HasDk = r.HasDk;
    // Cleared for each row, since a trade pushed for one row would otherwise still be there in the
    // next.
    Chart.Trades.clear();
    if (r.Trades) Chart.Trades.push_back(TTrade{});
    EXPECT_EQ(Chart.GetItemSeries(r.Item), r.Want) << r.Name;
  }
}

TEST_F(ItemCatalogueTest, WarmUpSpans) {
  std::set<TChtItem> seen;
  for (const TItemSpanRow& r : ItemSpanRows()) {
    EXPECT_TRUE(seen.insert(r.Item).second) << Str(r.Item) << " twice";
    // These two rules compute from parameters, so their first parameter pointer must be set; the
    // other rules are not held to that.
    if (r.Rule == srSum || r.Rule == srMax) EXPECT_NE(r.Params[0], nullptr) << Str(r.Item);
  }
  // A bar index one above the span is warmed up, the span itself is not.
  P().Macd1 = 12;
  P().Macd2 = 26;
  P().UUo1 = 7;
  P().Sto1 = 5;
  P().Sto2 = 3;
  P().Sto3 = 4;
  P().Dmi10 = 14;
  P().Dmi11 = 9;
  P().Svr1 = 10;
  // With both kinds at 0 the span is twice the period, and the larger result counts: 10 gives 20,
  // 6 gives 12, so 20 is expected.
  P().SvrD1 = 0;
  P().Svr2 = 6;
  P().SvrD2 = 0;
  P().Ichi1 = 9;
  P().Ichi2 = 26;
  const struct {
    const char* Name;
    TChtItem Item;
    int Span;
  } rows[] = {
      {"MACD sums its two periods", chiMACD, 38},
      {"the UO spans four times its first period", chiUo2, 28},
      {"the slow stochastic sums three periods", chiSto2U, 12},
      {"DMI takes the longer period", chiDmiA, 14},
      {"SVR by its own span", chiSVR, 20},
      {"parabolic is ready after one bar", chiParaB, 1},
      {"Ichimoku turn by the longer line", chiIchiB, 26},
  };
  Currency c, a;
  // The comparison is strict. For MACD, 12 + 26 = 38, so bar 38 is refused and bar 39 accepted;
  // for DMI the larger of 14 and 9 makes bar 14 the last one refused.
  for (const auto& r : rows) {
    Show({r.Item});
    // Switched on at the SVR row and left on for the rows after it.
    if (r.Item == chiSVR) Chart.HasDk = true;
    EXPECT_FALSE(Chart.GetItemValues(r.Item, r.Span, 0, c, a, 0)) << r.Name;
    EXPECT_TRUE(Chart.GetItemValues(r.Item, r.Span + 1, 0, c, a, 0)) << r.Name;
  }
}

TEST_F(ItemCatalogueTest, PaneCentres) {
  TIndicatorContext& ctx = Chart.IndicatorContext();
  // The state has to be taken by reference: the centre look-up reads the same object from the
  // pass, and values written to a copy would not reach it.
  TRangeOscState& osc = ctx.Pass.State<TRangeOscState>();
  osc.C1Max = Currency(30);
  osc.C1Min = Currency(-11);
  TVolumeCandleState& vol = ctx.Pass.State<TVolumeCandleState>();
  vol.DkAv1Max = Currency(80);
  vol.DkAv1Min = Currency(20);
  Chart.DkScale = 0.5;
  Chart.BoAWMax = Currency(9);
  Chart.BoAWMin = Currency(2);
  Chart.DekiCenter = Currency(1234);
  Chart.SIndex = 0;
  Chart.EIndex = 20;
  Chart.HiIdx = 3;
  Chart.LoIdx = 5;
  // The range runs from the high of bar HiIdx to the low of bar LoIdx, so its middle is (120 +
  // 101) / 2 = 110.5.
  Chart.Datas[3].Hi = Currency(120);
  Chart.Datas[5].Lo = Currency(101);
  P().BoriAW = 1;
  P().DkAvD1 = false;
  const struct {
    const char* Name;
    TChtItem Item;
    Currency Want;
  } rows[] = {
      {"perfect order", chiAvZB, Currency(2.5)},
      {"%R is centred below zero", chiR2, Currency(-50)},
      {"RSI", chiRSI1, Currency(50)},
      {"OBV", chiObv2, Currency(50)},
      {"candle power: mean of its extremes", chiC1, Currency(9.5)},
      {"Bollinger width by its own extremes", chiBoAW, Currency(5.5)},
      {"volume average scaled", chiDkAv1, Currency(25)},
      {"fourth average: middle of the range", chiAv4B, Currency(110.5)},
      {"volume pane", chiDeki, Currency(1234)},
      {"an item without a centre", chiMACD, Currency()},
  };
  // The computed centres are means of two extremes: (30 - 11) / 2 = 9.5 for candle power and (9 +
  // 2) / 2 = 5.5 for the width. The volume average's mean of 50 is then multiplied by DkScale 0.5,
  // giving 25.
  for (const auto& r : rows) EXPECT_EQ(Chart.GetItemCenter(r.Item), r.Want) << r.Name;
  // With the switch on, the mean of 80 and 20 is taken without DkScale.
  P().DkAvD1 = true;
  EXPECT_EQ(Chart.GetItemCenter(chiDkAv1), Currency(50));
  // BoriAW selects the source of the extremes: 1 used the chart's own 9 and 2, while 0 uses the
  // pass state's 4 and 1.
  P().BoriAW = 0;
  TBandsState& bands = ctx.Pass.State<TBandsState>();
  bands.BoASgMax = Currency(4);
  bands.BoASgMin = Currency(1);
  EXPECT_EQ(Chart.GetItemCenter(chiBoAW), Currency(2.5)) << "the deviation band's extremes";
  for (const TItemCentreRow& r : ItemCentreRows())
    if (r.Rule == crConst) EXPECT_TRUE(r.Value == 50 || r.Value == -50 || r.Value == 2.5) << Str(r.Item);
}

TEST_F(ItemCatalogueTest, DisplayNames) {
  // The average names are built from the periods, padded to two places: 5 becomes " 5日" and 75
  // becomes "75日".
  P().Ave1 = 5;
  P().Ave3 = 75;
  P().Ave4D = 1;
  P().Ave4D1 = 3;
  std::set<TChtItem> named;
  for (const TItemNameRow& r : ItemNameRows()) {
    QString name = QStringLiteral("junk");
    Chart.GetItemName(r.Item, name);
    EXPECT_FALSE(name.isEmpty()) << Str(r.Item);
    EXPECT_TRUE(named.insert(r.Item).second) << Str(r.Item) << " twice";
  }
  EXPECT_EQ(named.size(), 90u);
  const struct {
    TChtItem Item;
    const char* Want;
  } rows[] = {
      {chiDvr1, "ﾄﾚﾝﾄﾞﾀﾞｲﾊﾞ-"},
      {chiKltBo, "ATR & Bollinger"},
      {chiSto2, "ｽﾛｰ･ｽﾄｷｬｽ"},
      {chiDR, "Dip＆Rally"},
      {chiAv1S, " 5日 (傾き)"},
      {chiAv3B, "75日 (乖離)"},
      {chiAv4B, "DEMA N_Signal "},
      {chiCandle, ""},
      {chiNone, ""},
  };
  for (const auto& r : rows) {
    // The filler shows that the look-up overwrites its argument. Without it, the items expected to
    // have no name would pass even if the string were left untouched.
    QString name = QStringLiteral("junk");
    Chart.GetItemName(r.Item, name);
    EXPECT_EQ(name, QString::fromUtf8(r.Want)) << Str(r.Item);
  }
}

}  // namespace
