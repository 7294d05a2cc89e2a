// Default item sets, the items that signals need and the thumbnail slot mode.

#include "datastore/chartsettings/ParamDefaults.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Adds the closing comma because the parser ignores a name that has none after it.
TChtItems Cht(const QString& Names) { return ChtItemsFromText(Names + u','); }

// Item sets are compared as text so that a failure prints names. The text follows the order of the
// enumeration, not the order of insertion.
QString Names(const TChtItems& Items) { return ChtItemsToText(Items); }

// What each buy signal needs, written out by name.
const char* const SignalItems =
    "smDv1k: chiDvr1; smDv2k: chiDvr2; smDv3k: chiDvr3; smDv3Ik: chiDvr3; smMn1k: chiMoon; "
    "smIc0k: chiIchiB; smIc1k: chiIchi; smIc2k: chiIchi; smIc3k: chiIchi; smIc4k: chiIchi; "
    "smIc5k: chiIchiY; smIc21k: chiIchi2; smIc22k: chiIchi2; smIc23k: chiIchi2; smAv1k: chiAv1, chiAv1B; "
    "smAv2k: chiAv2, chiAv2B; smAv3k: chiAv3, chiAv3B; "
    "smAvAk: by `SimAvAk` (0 chiAv1, 1 chiAv2, 2 chiAv3, 3 chiAv1 and chiAv2, 4 chiAv1 and chiAv3, 5 chiAv2 and "
    "chiAv3); "
    "smAvZk: chiAvZB; smKm1k: chiKAMA; smKm2k: chiKAMAK; smAv4k: chiAv4B; smAv5k: chiAv5; "
    "smTo1k: chiTrend; smTrLnk: chiTrLin; smDR1k: chiDR; smAt1k: chiAtrB; smVv1k: chiVvs; smPa1k: chiPara; "
    "smWd1k: chiWdr; smHl1k: chiHLk; smPv1k: chiPivo; smFP1k: chiFbPv; smNr1k: chiNR; smSeAk: chiSenkA; "
    "smSeBk: chiSenkB; smBo1k: chiBoA, chiBoAB; smBoB1k: chiBoB, chiBoBB; smSqz1k: chiKelt; "
    "smFrc1k: chiFrc; smScalk: chiScal; smChs1k: chiAvK; smMa1k: chiMACD; smMa2k: chiMACD; "
    "smSc1k: chiStc1; smSc2k: chiStc2; smDm1k: chiDMI1; smDmAk: chiDmiA; smVc1k: chiVec; smAr1k: chiArn; "
    "smCa1k: chiCanAv; smCa2k: chiCaAvO; smCaS1k: chiCaAvs; smSi1k: chiSinNC; smRk1k: chiRenko; "
    "smKg1k: chiKagi; smPf1k: chiPF; smAw1k: chiAnWt; smSgVk: chiSgVaC; smVw2k: chiVwp2; smVw3k: chiVwp3; "
    "smPs1k: chiPsyc; smRs1k: chiRSI1; smRs2k: chiRSI2; smRsM1k: chiRSIMA; smSRs1k: chiSRsi1; "
    "smSRs2k: chiSRsi2; smVd1k: chiVd1; smVd2k: chiVd2; smQq1k: chiQQE; smRc1k: chiRCI1; smRc2k: chiRCI2; "
    "smSt1k: chiSto1; smSt2k: chiSto2; smDs1k: chiDSto; smRr1k: chiR1; smRr2k: chiR2; smCc1k: chiC1; "
    "smCc2k: chiC1; smUo1k: chiUo1; smUo2k: chiUo2; smWa1k: chiWAD; smEl1k: chiEld; smSR1k: chiSRoc1; "
    "smSR2k: chiSRoc2; smCi1k: chiCci1; smCi2k: chiCci2; smCo1k: chiCo1; smCo2k: chiCo2; smSh1k: chiShino; "
    "smSh2k: chiShin2; smOb1k: chiObv1; smOb2k: chiObv2; smVo1k: chiVo; smSv1k: chiSVR; smFo1k: chiFo; "
    "smAd1k: chiAd; smShtk: chiShift; smS81k: chiSin8; smS82k: chiSin8; smS83k: chiSin8; smAsAk: chiAsiA; "
    "smHi1k: chiHige; smAsBk: chiAsiB; smAsCk: chiAsiC; smMd1k: chiMado; smHe1k: chiHei; "
    "smSz1k: chiEldSz;; ";
// Buy signals that need no chart item. Together with SignalItems this must name each buy signal
// exactly once.
const char* const AddNothing =
    "smAv1Sk, smAv2Sk, smAv3Sk, ysAvAk, smHm1k, smHm2k, smAm1k, smMa3k, smMo1k, smIY1k, smKIY1k, smVw1k, smRsBBk, "
    "smCpv1k, smCv1k, smKt1k, smKt2k, smKt3k, smYsmk";

}  // namespace

// Runs each buy signal and its paired sell separately and expects the same items from both. The
// tally in listed then proves that the two lists cover all the buy signals.
TEST(AddSignalChtItems, EverySignalAddsItsItems) {
  TSimThRec th;
  GetDefSimParams(chtDay, 8, th);
  std::array<int, 129> listed{};
  for (const QString& entry : QString::fromLatin1(SignalItems).split(u';', Qt::SkipEmptyParts)) {
    const QStringList kv = entry.split(u':');
    // The list ends in two semicolons and a blank, which leaves a piece without a colon; it is
    // skipped here.
    if (kv.size() != 2) continue;
    const TSimItem buy = StrToSimItem(kv[0].trimmed());
    ASSERT_NE(buy, smNone) << kv[0].toStdString();
    // Counted before the skip below, so smAvAk still passes the coverage check at the end.
    ++listed[buy];
    if (buy == smAvAk) continue;  // by SimAvAk, below
    TChtItems expected;
    for (const QString& n : kv[1].split(u',')) {
      // An unknown name would turn into chiNone, so a typing error in the list stops the test here
      // instead of distorting the expected set.
      ASSERT_NE(StrToChtItem(n.trimmed()), chiNone) << n.toStdString();
      expected.Include(StrToChtItem(n.trimmed()));
    }
    TChtItems fromBuy, fromSell;
    AddSignalChtItems(th, TSimItems{buy}, fromBuy);
    AddSignalChtItems(th, TSimItems{GetPairSimItem(buy)}, fromSell);
    EXPECT_EQ(Names(fromBuy), Names(expected)) << kv[0].toStdString();
    EXPECT_EQ(Names(fromSell), Names(expected)) << kv[0].toStdString();
  }
  for (const QString& n : QString::fromLatin1(AddNothing).split(QStringLiteral(", "))) {
    const TSimItem buy = StrToSimItem(n);
    ASSERT_NE(buy, smNone) << n.toStdString();
    ++listed[buy];
    TChtItems items;
    // Buy and sell go in together, since neither may add anything.
    AddSignalChtItems(th, TSimItems{buy, GetPairSimItem(buy)}, items);
    EXPECT_TRUE(items.IsEmpty()) << n.toStdString();
  }
  // Starts at 2 because 0 and 1 are not real signals. A count of 0 means a signal was added
  // without an expectation here, and 2 means it is listed twice.
  for (int b = 2; b <= smYsmk; ++b) EXPECT_EQ(listed[b], 1) << SimItemToStr(TSimItem(b)).toStdString();

  // Items already there stay; signals 0, 1 and 252..255 add nothing.
  TChtItems items{chiCandle};
  // Of these six just smRs1u needs an item, so chiRSI1 joins the chiCandle that was already there.
  AddSignalChtItems(th, TSimItems{smNone, smNon1, smKt1u, smKt3u, smYsmu, smRs1u}, items);
  EXPECT_EQ(Names(items), "chiCandle,chiRSI1,");
}

// SimAvAk chooses which averages smAvAk and its sell smAvAu need: 0 to 2 choose one average, 3 to
// 5 a pair. For example, 4 gives chiAv1 and chiAv3.
TEST(AddSignalChtItems, AveragesOfSmAvAkByThreshold) {
  const char* const expected[] = {"chiAv1,",        "chiAv2,",        "chiAv3,",
                                  "chiAv1,chiAv2,", "chiAv1,chiAv3,", "chiAv2,chiAv3,"};
  TSimThRec th;
  // Runs one step past each end, as -1 and 6 must add nothing.
  for (int v = -1; v <= 6; ++v) {
    th.SimAvAk = v;
    TChtItems items;
    AddSignalChtItems(th, TSimItems{smAvAu}, items);
    // The range test also keeps expected from being indexed with -1 or 6.
    EXPECT_EQ(Names(items), v >= 0 && v <= 5 ? QString::fromLatin1(expected[v]) : QString()) << v;
  }
}

TEST(GetDefChtItems, BuiltInSets) {
  struct TRow {
    TChartStyle Style;
    int Set;
    const char* Shown;
    const char* Signals;  // buy items; their sells go with them
  };
  // The shown items are not simply what the signals need. Set 5 shows chiBoA without the chiBoAB
  // that smBo1k would add, and set 4 has chiAv2E, which none of its signals asks for. Set 6
  // depends on the bar kind: chtFun and chtDay share one list, chtWeek and chtMon another.
  const TRow rows[] = {
      {chtDay, 2, "chiShift,chiCandle", "smShtk"},
      {chtDay, 3, "chiTrend,chiCandle", "smTo1k"},
      {chtDay, 4, "chiAv2,chiAv2E,chiAv2B,chiRSI1,chiVo,chiCandle", "smAv2k,smRs1k,smVo1k"},
      {chtWeek, 5, "chiBoA,chiMACD,chiDMI1,chiRSI1,chiCandle", "smBo1k,smMa1k,smDm1k,smRs1k"},
      {chtFun, 6, "chiDvr1,chiDvr2,chiDvr3,chiEldSz,chiSto1,chiR1,chiEld,chiFo,chiCandle", ""},
      {chtDay, 6, "chiDvr1,chiDvr2,chiDvr3,chiEldSz,chiSto1,chiR1,chiEld,chiFo,chiCandle", ""},
      {chtWeek, 6, "chiDvr1,chiDvr2,chiDvr3,chiAv2,chiAv2S,chiMACD,chiDMI1,chiCandle", ""},
      {chtMon, 6, "chiDvr1,chiDvr2,chiDvr3,chiAv2,chiAv2S,chiMACD,chiDMI1,chiCandle", ""},
      {chtMon, 7, "chiAv2,chiAv2B,chiMACD,chiRSI1,chiCandle", "smAv2k,smMa1k,smRs1k"},
      {chtDay, 8, "chiCandle", ""},
      {chtDay, 27, "chiCandle", ""},
      {chtDay, 28, "chiExCd,chiExCdK,chiCandle", ""},
      {chtDay, 30, "chiCandle", ""},
  };
  for (const TRow& r : rows) {
    // The per-code flag makes no difference for these sets; set 0, where it does, is tested
    // separately.
    for (bool perCode : {false, true}) {
      TItemSetRec rec;
      // A mark left in the record beforehand must be gone afterwards, because GetDefChtItems
      // clears the marks.
      rec.SimMarks.Include(smRs1k);
      GetDefChtItems(r.Style, r.Set, perCode, rec);
      EXPECT_EQ(Names(rec.ChtIndexs), Names(Cht(QString::fromLatin1(r.Shown)))) << r.Set;
      TSimItems sims;
      for (const QString& n : QString::fromLatin1(r.Signals).split(u',', Qt::SkipEmptyParts)) {
        sims.Include(StrToSimItem(n));
        // The table names buys alone, so each paired sell is added before the comparison.
        sims.Include(GetPairSimItem(StrToSimItem(n)));
      }
      EXPECT_EQ(SimItemsToText(rec.Simulations), SimItemsToText(sims)) << r.Set;
      EXPECT_TRUE(rec.SimMarks.IsEmpty());
    }
  }
}

TEST(GetDefChtItems, BestIndicatorAndMajorityVote) {
  TItemSetRec perCode;
  // For a single code set 0 is nearly empty: just the candles and no signals.
  GetDefChtItems(chtDay, 0, true, perCode);
  EXPECT_EQ(Names(perCode.ChtIndexs), "chiCandle,");
  EXPECT_TRUE(perCode.Simulations.IsEmpty());

  TItemSetRec s0, s1;
  GetDefChtItems(chtDay, 0, false, s0);
  GetDefChtItems(chtDay, 1, false, s1);
  // Signals that sets 0 and 1 do not use. Their sells are left out as well.
  const QStringList left = {"smDv1k", "smDv2k", "smDv3k", "smDv3Ik", "smTo1k", "smTrLnk", "smAw1k", "smShtk", "smS81k",
                            "smS82k", "smS83k", "smSz1k", "smKt1k",  "smKt2k", "smKt3k",  "smYsmk", "ysAvAk"};
  // There are 127 buy signals and 17 are left out, so 110 buys and 110 sells remain, 220 in all.
  EXPECT_EQ(s0.Simulations.Count(), 2 * (127 - left.size()));
  for (const QString& n : left) {
    EXPECT_FALSE(s0.Simulations.Contains(StrToSimItem(n))) << n.toStdString();
    EXPECT_FALSE(s0.Simulations.Contains(GetPairSimItem(StrToSimItem(n)))) << n.toStdString();
  }
  EXPECT_TRUE(s0.Simulations.Contains(smRs1u));
  EXPECT_TRUE(s0.Simulations == s1.Simulations);

  // Set 1 is set 0 without its five extra items, except those its signals add.
  EXPECT_EQ(Names(s0.ChtIndexs - s1.ChtIndexs), "chiShift,chiAvGcB,");
  // Checked in the other direction too, so set 1 cannot hold an item that set 0 lacks.
  EXPECT_TRUE((s1.ChtIndexs - s0.ChtIndexs).IsEmpty());
  // These come in through signals still in the set, for example chiMoon through smMn1k and chiC1
  // through smCc1k.
  for (TChtItem i : {chiAv1, chiAv2, chiAv1B, chiMACD, chiIchi, chiCandle, chiMoon, chiC1})
    EXPECT_TRUE(s1.ChtIndexs.Contains(i)) << int(i);
  // Each of these is needed just by signals that were left out, such as chiEldSz by smSz1k, so
  // none may appear.
  for (TChtItem i : {chiDvr1, chiTrend, chiShift, chiAnWt, chiSin8, chiEldSz, chiTrLin})
    EXPECT_FALSE(s1.ChtIndexs.Contains(i)) << int(i);

  // The shown items follow the thresholds given.
  TSimThRec th;
  GetDefSimParams(chtDay, 1, th);
  th.SimAvAk = 2;
  TItemSetRec withAv3;
  GetDefChtItems(chtDay, 1, false, withAv3, &th);
  EXPECT_EQ(Names(withAv3.ChtIndexs - s1.ChtIndexs), "");  // chiAv3 comes from smAv3k anyway
  // 9 is outside 0 to 5, so smAvAk asks for no average at all.
  th.SimAvAk = 9;
  TItemSetRec none;
  GetDefChtItems(chtDay, 1, false, none, &th);
  EXPECT_TRUE(none.ChtIndexs.Contains(chiAv1));  // smAv1k still adds it
}

// Each slot starts from chiKaDk, chiDeki and chiDraw, and some add items of their own. Unlike the
// sets of GetDefChtItems, these lists do not include chiCandle.
TEST(GetDefSlotItems, SlotsByBarKind) {
  struct TRow {
    TChartStyle Style;
    int Slot;
    const char* Extra;
  };
  // Slot 6 is the one whose extras are tested for all four bar kinds: chtFun and chtDay get one
  // list, chtWeek and chtMon the other.
  const TRow rows[] = {
      {chtDay, 3, "chiTrend"},
      {chtDay, 4, "chiAv2,chiRSI2,chiVo"},
      {chtDay, 5, "chiBoA,chiMACD,chiDMI1,chiRSI2"},
      {chtFun, 6, "chiSto1,chiR1,chiEld,chiFo"},
      {chtDay, 6, "chiSto1,chiR1,chiEld,chiFo"},
      {chtWeek, 6, "chiMacdU,chiMACD,chiDMI1"},
      {chtMon, 6, "chiMacdU,chiMACD,chiDMI1"},
      {chtDay, 7, "chiAv2,chiAv2B,chiMACD,chiRSI2"},
      {chtWeek, 8, "chiAv1,chiAv2,chiAv3,chiAv1B,chiAv2B,chiAv3B"},
      {chtDay, 9, ""},
      {chtDay, 27, ""},
      {chtDay, 28, "chiExCd,chiExCdK"},
  };
  for (const TRow& r : rows) {
    TItemSetRec rec;
    // Both fields are filled beforehand because they are treated differently: the signals must be
    // cleared and the marks kept.
    rec.Simulations.Include(smRs1k);
    rec.SimMarks.Include(smMa1k);
    GetDefSlotItems(r.Style, r.Slot, rec);
    TChtItems expected = Cht(QStringLiteral("chiKaDk,chiDeki,chiDraw"));
    // Slots without extras skip this, so they are compared with the three common items alone.
    if (*r.Extra) expected += Cht(QString::fromLatin1(r.Extra));
    EXPECT_EQ(Names(rec.ChtIndexs), Names(expected)) << r.Slot;
    EXPECT_TRUE(rec.Simulations.IsEmpty());
    EXPECT_TRUE(rec.SimMarks.Contains(smMa1k));  // marks are left as they were
  }
}

// The mode is decided by the first main bar item found in a fixed test order, which is not the
// numeric order of the modes. chiPF (8) wins over chiKagi (7), yet chiKagi wins over chiAnWt (9).
// A slot with no main bar item gets 0, the same as candles.
TEST(GetSlotMode, MainBarKindInTestOrder) {
  struct TRow {
    const char* Items;
    int Mode;
  };
  const TRow rows[] = {
      {"chiCandle", 0},
      {"chiBar", 1},
      {"chiLine", 2},
      {"chiArms", 3},
      {"chiCanAv", 4},
      {"chiSinNe", 5},
      {"chiRenko", 6},
      {"chiKagi", 7},
      {"chiPF", 8},
      {"chiAnWt", 9},
      {"", 0},
      {"chiMACD", 0},
      {"chiPF,chiKagi", 8},
      {"chiBar,chiLine,chiAnWt", 1},
      {"chiKagi,chiAnWt", 7},
  };
  for (const TRow& r : rows)
    EXPECT_EQ(GetSlotMode(*r.Items ? Cht(QString::fromLatin1(r.Items)) : TChtItems()), r.Mode) << r.Items;
}

// Covers the three stored fields of an item set: their keys, the text written for them and how
// text is taken back.
TEST(ItemSetFields, KeysAndTexts) {
  const auto fields = ItemSetFields();
  ASSERT_EQ(fields.size(), 3u);
  QStringList keys, thumb;
  ForEachParamKey(fields, false, [&](const auto&, const QString& k) { keys << k; });
  // For thumbnails just the shown items are stored, under a key ending in Th; signals and marks
  // have no thumbnail key.
  ForEachParamKey(fields, true, [&](const auto&, const QString& k) { thumb << k; });
  EXPECT_EQ(keys, (QStringList{"ChtIndexs", "Simulations", "SimMarks"}));
  EXPECT_EQ(thumb, QStringList{"ChtIndexsTh"});

  TItemSetRec rec;
  GetDefChtItems(chtDay, 4, false, rec);
  rec.SimMarks = TSimItems{smRs1k, smRs1u};  // a sell mark is out of the marks' range
  // Enumeration order again: chiCandle stands between chiAv2E and chiAv2B.
  EXPECT_EQ(fields[0].ToText(rec), "chiAv2,chiAv2E,chiCandle,chiAv2B,chiRSI1,chiVo,");
  // Buys are written before sells, so the pairs are not side by side.
  EXPECT_EQ(fields[1].ToText(rec), "smAv2k,smRs1k,smVo1k,smAv2u,smRs1u,smVo1u,");
  EXPECT_EQ(fields[2].ToText(rec), "smRs1k,");

  struct TRow {
    int Field;
    const char* Text;
    bool Taken;
    const char* Back;
  };
  // Names match whatever their case, and unknown names are passed over as long as one known name
  // remains. chiNone is accepted as a chart item, while smNone is dropped from the signals. The
  // marks field keeps buys alone, so smMa1u disappears from it.
  const TRow rows[] = {
      {0, "chiMACD,CHICANDLE,", true, "chiCandle,chiMACD,"},
      {0, "xyz,", false, "chiAv2,chiAv2E,chiCandle,chiAv2B,chiRSI1,chiVo,"},     // names nothing: kept
      {0, "chiMACD", false, "chiAv2,chiAv2E,chiCandle,chiAv2B,chiRSI1,chiVo,"},  // no comma after it
      {0, "chiNone,xyz,chiAv1,", true, "chiAv1,chiNone,"},
      {1, "", false, "smAv2k,smRs1k,smVo1k,smAv2u,smRs1u,smVo1u,"},
      {1, "smNone,smMa1u,", true, "smMa1u,"},
      {2, "", true, ""},  // marks: a list naming nothing empties them
      {2, "smMa1k,smMa1u,", true, "smMa1k,"},
  };
  for (const TRow& r : rows) {
    TItemSetRec t;
    // Each row starts from a fresh set 4, so a refused text shows up as the unchanged defaults.
    GetDefChtItems(chtDay, 4, false, t);
    // One mark is set so that a list that empties the marks has a visible effect.
    t.SimMarks = TSimItems{smRs1k};
    // The result tells whether the text was taken; when it is false the field must keep its former
    // content.
    EXPECT_EQ(fields[r.Field].FromText(t, QString::fromLatin1(r.Text)), r.Taken) << r.Text;
    EXPECT_EQ(fields[r.Field].ToText(t), QString::fromLatin1(r.Back)) << r.Text;
  }
  TItemSetRec a, b;
  GetDefChtItems(chtDay, 4, false, a);
  b = a;
  EXPECT_TRUE(a == b);
  // The marks alone differ now, which proves that the comparison includes them.
  b.SimMarks.Include(smMa1k);
  EXPECT_FALSE(a == b);
}
