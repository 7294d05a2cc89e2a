/*
 * Checks the chart settings store: its built-in defaults, the lookups that read them (set names,
 * periods, combo indexes, slot modes, theme colours) and the cache of comparison closes. The
 * settings are globals such as StyleInis, ChtSlots and ChartParams; a test writes to them directly
 * and then calls a store function that reads them. The fixture first creates a TKvChartDmF, which
 * leaves the globals filled with defaults. The pen and band test needs no fixture, as it reads
 * constant tables.
 */
#include "datastore/chartsettings/ChartSettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/FormColors.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

class ChartStoreTest : public ::testing::Test {
 protected:
  // Declared first and so destroyed last, after Dm and the program folder.
  TSettingsGuard SavedSettings;
  void SetUp() override {
    QDir().mkpath(Home.Path() + "Dat");
    Dm = std::make_unique<TKvChartDmF>();
  }
  TScopedProgramFolder Home;
  std::unique_ptr<TKvChartDmF> Dm;
};

TEST_F(ChartStoreTest, InitDefaults) {
  // Zeroed so that the values expected below must come from this InitDefaults call and not from
  // the creation in SetUp.
  SimSelect.fill(0);
  DefMyFitKey = 0;
  Dm->InitDefaults();
  EXPECT_EQ(SimSelect[0], 1);
  for (int i = 1; i < ChtSetCount; ++i) EXPECT_EQ(SimSelect[i], 2) << i;
  EXPECT_EQ(DefMyFitKey, 8);
  EXPECT_EQ(ScrStyle, 2);
  EXPECT_EQ(ScrIniMode, 8);
  EXPECT_EQ(ChtItemSets[chtDay], (TChtItems{chiDvr1I, chiDvr2I, chiDvr3, chiMoon, chiSQbi, chiKaDk, chiDeki, chiTrMk}));
  EXPECT_EQ(ChtItemSets[chtFun],
            (TChtItems{chiDvr1I, chiDvr2I, chiDvr3, chiPtCan, chiPtPv, chiKaDk, chiDeki, chiTrMk}));
  TStyleIni zero;
  ClearStyleIni(zero);
  EXPECT_EQ(zero.BkColorA, 0u);
  // Rows 0 and 5 stay blank in these tables, while the rows of chtDay and chtFun below carry real
  // defaults.
  for (int row : {0, 5}) {
    EXPECT_EQ(StyleInis[row], zero);
    EXPECT_TRUE(ChtItemSets[row].IsEmpty());
    EXPECT_EQ(ChartParams[row][8], TChartParam{});
    EXPECT_EQ(ChtSlots[row][8], TItemSetRec{});
  }
  EXPECT_EQ(StyleInis[chtFun].RMargin, 25);
  EXPECT_EQ(StyleInis[chtDay].TxtGyoCnt, 10);
  EXPECT_EQ(SimNames[1][28], "比較チャ-ト");
  // After creation every stored set holds its defaults.
  TChartParam p;
  GetDefChartParam(chtWeek, 3, p);
  EXPECT_EQ(ChartParams[chtWeek][3], p);
  EXPECT_EQ(Layouts, DefLayouts);
}

// A reset restores layout values but leaves candle colours alone. InitDefaults goes further and
// also restores the background, still without touching CandleUpB.
TEST_F(ChartStoreTest, ResetKeepsTheUsersColours) {
  StyleInis[chtDay].CandleUpB = 0x123456;
  StyleInis[chtDay].MarginV = 9;
  StyleInis[chtDay].DnHeight = 9;
  StyleInis[chtDay].Logar = 1;
  // With 1 as the last argument MarginV and Logar go back to 0, but DnHeight keeps its 9.
  EXPECT_EQ(ResetStyleIni(StyleInis[chtDay], chtDay, 1), 1);
  EXPECT_EQ(StyleInis[chtDay].MarginV, 0);
  EXPECT_EQ(StyleInis[chtDay].Logar, 0);
  EXPECT_EQ(StyleInis[chtDay].DnHeight, 9);
  EXPECT_EQ(StyleInis[chtDay].CandleUpB, 0x123456u);
  StyleInis[chtDay].Logar = 1;
  StyleInis[chtDay].TxtPos = 0;
  ResetStyleIni(StyleInis[chtDay], chtDay, 3);
  EXPECT_EQ(StyleInis[chtDay].Logar, 0);
  EXPECT_EQ(StyleInis[chtDay].TxtPos, 3);
  StyleInis[chtDay].BkColorA = 1;
  Dm->InitDefaults();
  EXPECT_EQ(StyleInis[chtDay].BkColorA, 0xF0FFF0u);
  EXPECT_EQ(StyleInis[chtDay].CandleUpB, 0x123456u);
}

TEST_F(ChartStoreTest, SetNames) {
  // An unnamed set is shown by its index less 7: 12 gives 5 as a full-width digit, 20 gives 13 in
  // half-width digits.
  EXPECT_EQ(GetSimShortNam(12), "№５");
  EXPECT_EQ(GetSimShortNam(20), "№13");
  EXPECT_EQ(GetSimShortNam(3), "ﾄﾚﾝﾄﾞ");
  SimNames[1][12] = "押し目買い";
  // A name typed by the user is cut to its first two characters.
  EXPECT_EQ(GetSimShortNam(12), "押し");
  EXPECT_THROW(GetSimShortNam(34), Exception);
}

// RSI1/RSI2 and Sto1/Sto2 are alternatives: a slot that already shows one of a pair is not given
// the other.
TEST_F(ChartStoreTest, RequiredItemsAndAlternatives) {
  ChtItemSets[chtDay] = TChtItems{chiRSI1, chiRSI2, chiSto2, chiKaDk};
  ChtSlots[chtDay][9].ChtIndexs = TChtItems{chiCandle};
  ChtSlots[chtDay][10].ChtIndexs = TChtItems{chiCandle, chiRSI2, chiSto1};
  // Slot 9 has neither RSI item, so of the two required it gets chiRSI1 alone, plus chiSto2 and
  // chiKaDk. Slot 10 already has chiRSI2 and chiSto1, which satisfy both pairs, so it gains just
  // chiKaDk.
  ApplyChtItemsToSlots(chtDay, false);
  EXPECT_EQ(ChtSlots[chtDay][9].ChtIndexs, (TChtItems{chiCandle, chiRSI1, chiSto2, chiKaDk}));
  EXPECT_EQ(ChtSlots[chtDay][10].ChtIndexs, (TChtItems{chiCandle, chiRSI2, chiSto1, chiKaDk}));
  RemoveChtItemsFromSlots(chtDay);
  EXPECT_EQ(ChtSlots[chtDay][9].ChtIndexs, TChtItems{chiCandle});
  // chiAv2E is not a required item; it belongs to the built-in set 4, so finding it shows that the
  // slot holds more than the required items.
  ApplyChtItemsToSlots(chtDay, true);
  EXPECT_TRUE(ChtSlots[chtDay][4].ChtIndexs.Contains(chiAv2E));
  EXPECT_EQ(GetReqChtItems(chtDay), ChtItemSets[chtDay]);
  EXPECT_THROW(ApplyChtItemsToSlots(chtYear, false), Exception);
}

TEST_F(ChartStoreTest, PeriodServices) {
  // Index -1 hands back Own, while 17 and -99 yield -99. The other rows yield a fixed period
  // whatever Own is, for example 14 gives 60.
  const struct {
    int Index, Own, Want;
  } cases[] = {{20, 7, 5}, {-1, 7, 7}, {17, 7, -99}, {-99, 7, -99}, {0, 7, 1}, {14, 7, 60}, {-5, 7, 5}};
  for (const auto& c : cases) EXPECT_EQ(GetKikanValue(c.Index, c.Own), c.Want) << c.Index;

  // Slot 5 reads thumbnail entry 2, that is the slot number less 3. FunId is the index for
  // GetKikanValue and FunVal the own value, so -1 gives 12.
  ThumbChartParams[chtFun][2].FunId = -1;
  ThumbChartParams[chtFun][2].FunVal = 12;
  EXPECT_EQ(GetSlotKikan(5), 12);
  ThumbChartParams[chtFun][2].FunId = 14;
  EXPECT_EQ(GetSlotKikan(5), 60);
  EXPECT_THROW(GetSlotKikan(29), Exception);
}

// The index counts through the styles longer than the current one. For chtDay that is week, month,
// year, so 2 is chtYear and chtMon maps back to 1.
TEST_F(ChartStoreTest, ShiftCombo) {
  EXPECT_EQ(ShiftIndexToStyle(chtFun, 1), chtWeek);
  EXPECT_EQ(ShiftIndexToStyle(chtFun, 0), chtDay);
  // An index past the end of the list falls back to chtDay.
  EXPECT_EQ(ShiftIndexToStyle(chtFun, 5), chtDay);
  EXPECT_EQ(ShiftIndexToStyle(chtDay, 2), chtYear);
  EXPECT_EQ(ShiftIndexToStyle(chtWeek, 0), chtMon);
  EXPECT_EQ(ShiftIndexToStyle(chtMon, 0), chtYear);
  // Nothing is longer than a year, so chtYear maps to itself.
  EXPECT_EQ(ShiftIndexToStyle(chtYear, 0), chtYear);
  EXPECT_EQ(ShiftStyleToIndex(chtDay, chtMon), 1);
  EXPECT_EQ(ShiftStyleToIndex(chtFun, chtWeek), 1);
  EXPECT_EQ(ShiftStyleToIndex(chtMon, chtYear), 0);
}

TEST_F(ChartStoreTest, SlotMode) {
  ThumbChtSlots[chtWeek][4].ChtIndexs = TChtItems{chiKagi, chiPF};
  // Slot 7 reads thumbnail entry 4. chiPF is tested before chiKagi, so the mode is 8 although both
  // are present.
  EXPECT_EQ(GetSlotMode(chtWeek, 7), 8);
  ThumbChtSlots[chtWeek][4].ChtIndexs = TChtItems{chiVo};
  EXPECT_EQ(GetSlotMode(chtWeek, 7), 0);
  // Slot 2 lies below the first thumbnail slot, 3, so there is no entry to read.
  EXPECT_THROW(GetSlotMode(chtWeek, 2), Exception);
}

TEST(ChartPenDefaults, CountsAndNamedRows) {
  int dotted = 0, clear = 0, solid = 0, w2 = 0, w3 = 0;
  for (const TLinePen& p : DefLinePens) {
    dotted += p.Style == 2;
    clear += p.Style == 5;
    solid += p.Style == 0;
    w2 += p.Width == 2;
    w3 += p.Width == 3;
  }
  EXPECT_EQ(dotted, 24);
  EXPECT_EQ(clear, 5);
  // The 29 are the 24 dotted and 5 clear pens counted above; the rest must be solid.
  EXPECT_EQ(solid, 442 - 29);
  EXPECT_EQ(w2, 21);
  EXPECT_EQ(w3, 4);
  EXPECT_EQ(DefLinePens[181].Color, 0x0000FFu);
  EXPECT_EQ(DefLinePens[182].Color, 0x000000u);
  EXPECT_EQ(DefLinePens[183].Color, 0xFF0000u);
  const TColor marks[6] = {0x0000FF, 0x0000FF, 0x008000, 0x008000, 0xFF0000, 0xFF0000};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(DefLinePens[403 + k].Color, marks[k]);

  int bands[8] = {};
  // Style is used directly as an index, so it has to stay within 0 to 7.
  for (const TChartBand& b : DefChartBands) ++bands[b.Style];
  EXPECT_EQ(bands[0], 89);
  EXPECT_EQ(bands[5], 4);
  EXPECT_EQ(bands[4], 2);
  EXPECT_EQ(bands[7], 2);
  EXPECT_EQ(bands[1], 1);
  EXPECT_EQ(DefChartBands[0].Color, 0xE0FFFFu);
  const TColor bandMarks[6] = {0xFFFFFF, 0x8888FF, 0xFFFFFF, 0x88FF88, 0xFFFFFF, 0xFF8888};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(DefChartBands[92 + k].Color, bandMarks[k]);
}

TEST_F(ChartStoreTest, DailyBackgroundGivesTheHighThemes) {
  StyleInis[chtDay].BkColorA = 0x0000FF;  // red
  StyleInis[chtDay].BkColorB = 0x00FF00;
  StyleInis[chtDay].BkColorC = 0xFF0000;
  // Theme 9 takes its three colours from the chtDay background. TColor keeps red in the low byte,
  // so 0x0000FF becomes QColor(255, 0, 0).
  const TThemeColors c = ThemeColors(9);
  EXPECT_EQ(c.C1, QColor(255, 0, 0));
  EXPECT_EQ(c.C2, QColor(0, 255, 0));
  EXPECT_EQ(c.C3, QColor(0, 0, 255));
}

TEST_F(ChartStoreTest, ComparisonCacheWithoutFile) {
  EXPECT_FALSE(ReadDataExCdTh("", chtDay, 3, 10, false));
  EXPECT_FALSE(ReadDataExCdTh("9999", chtDay, 3, 10, false));
  EXPECT_TRUE(DataExCds.empty());
  // Gives the clear something to remove; it must also set the remembered code back to the marker
  // checked below.
  DataExCds.push_back({});
  ClearDataExCds();
  EXPECT_TRUE(DataExCds.empty());
  EXPECT_EQ(DataExCdsCode, "****");
}

TEST_F(ChartStoreTest, ComparisonCacheReadsTheLastCloses) {
  TClientDataSet cds;
  cds.FieldDefs().Add("Dt", TFieldType::ftInteger);
  cds.FieldDefs().Add("Ed", TFieldType::ftCurrency);
  cds.CreateDataSet();
  // Dates run from 45000 to 45004, so the bar without a price is 45001.
  const int closes[] = {100, 0, 102, 103, 104};  // the 0 is a bar without a price
  for (int i = 0; i < 5; ++i) {
    cds.Append();
    cds.FieldByName("Dt")->SetAsInteger(45000 + i);
    cds.FieldByName("Ed")->SetAsCurrency(Currency(closes[i]));
    cds.Post();
  }
  cds.SaveToFile(Home.Path() + "Dat/1301.d");

  // Asking for 3 closes gives 45002 to 45004, the newest ones in ascending order.
  ASSERT_TRUE(ReadDataExCdTh("1301", chtDay, 3, 3, false));
  ASSERT_EQ(DataExCds.size(), 3u);
  EXPECT_EQ(DataExCds[0].Date, 45002);
  EXPECT_EQ(DataExCds[2].Close, Currency(104));
  EXPECT_EQ(DataExCdsCode, "1301");
  // More places than bars: the front stays empty.
  ASSERT_TRUE(ReadDataExCdTh("1301", chtDay, 3, 6, false));
  // Of 6 places 4 can be filled, since 45001 is skipped: indexes 2 to 5 hold 45000, 45002, 45003
  // and 45004.
  EXPECT_EQ(DataExCds[0].Date, 0);
  EXPECT_EQ(DataExCds[1].Date, 0);
  EXPECT_EQ(DataExCds[2].Date, 45000);
  EXPECT_EQ(DataExCds[3].Date, 45002);
}

}  // namespace
