/*
 * Pins down the raw numbers and names of the chart and sim items, the conversions between the two,
 * the pairing of buy and sell items, and the set type over them. Items are made by casting plain
 * integers, so an enumerator that moves shows up as a wrong name. The round trips run from item to
 * name and back, and the pairing test builds on the same names by comparing stems. No state is
 * shared between the tests.
 */
#include "datastore/chartshared/ChartItems.h"

#include <gtest/gtest.h>

#include <QSet>

// The rows are samples, not the whole tables. They tie a raw number to its name, so an item
// inserted in the middle fails here at the first sampled row behind it.
TEST(ChartItems, FixedNumbersAndNames) {
  struct Row {
    int Value;
    const char* Name;
  };
  const Row cht[] = {{0, "chiDvr1"},   {9, "chiAv1"},     {69, "chiCaAvC"},  {78, "chiSgVaC"},  {82, "chiCnv"},
                     {84, "chiExCd"},  {93, "chiCandle"}, {97, "chiCanAv"},  {99, "chiAnWt"},   {106, "chiSedai"},
                     {108, "chiPvDn"}, {149, "chiMACD"},  {162, "chiSGVaD"}, {197, "chiObv1"},  {203, "chiExCdK"},
                     {222, "chiDkAv"}, {245, "chiKvTr1"}, {246, "chiKvTr2"}, {247, "chiKvTr3"}, {248, "chiKv1"},
                     {249, "chiNone"}};
  for (const Row& r : cht) EXPECT_EQ(ChtItemToStr(static_cast<TChtItem>(r.Value)), QString::fromLatin1(r.Name));
  const Row sim[] = {{0, "smNone"},   {1, "smNon1"},   {2, "smDv1k"},   {16, "smAv1Sk"}, {22, "smAvAk"},
                     {23, "ysAvAk"},  {125, "smKt1k"}, {128, "smYsmk"}, {129, "smDv1u"}, {143, "smAv1Su"},
                     {150, "ysAvAu"}, {252, "smKt1u"}, {255, "smYsmu"}};
  for (const Row& r : sim) EXPECT_EQ(SimItemToStr(static_cast<TSimItem>(r.Value)), QString::fromLatin1(r.Name));
  // With true as second argument the name comes with a trailing comma.
  EXPECT_EQ(ChtItemToStr(chiAv1, true), "chiAv1,");
  EXPECT_EQ(SimItemToStr(smAv1k, true), "smAv1k,");
}

// Uniqueness is checked on lower-case names because the lookup ignores case: two names differing
// only in case could not both find their own item.
TEST(ChartItems, EveryChtNameRoundTripsIgnoringCaseAndIsUnique) {
  QSet<QString> seen;
  for (int i = 0; i < ChtItemCount; ++i) {
    const auto item = static_cast<TChtItem>(i);
    const QString name = ChtItemToStr(item);
    ASSERT_TRUE(name.startsWith("chi")) << i;
    EXPECT_FALSE(seen.contains(name.toLower())) << name.toStdString();
    seen.insert(name.toLower());
    EXPECT_EQ(StrToChtItem(name), item);
    EXPECT_EQ(StrToChtItem(name.toUpper()), item);
    EXPECT_EQ(StrToChtItem(name.toLower()), item);
  }
  EXPECT_EQ(StrToChtItem("CHIAV1"), chiAv1);
  EXPECT_EQ(StrToChtItem("ChiHLk"), chiHLk);
  EXPECT_EQ(StrToChtItem("chiSgVaD"), chiSGVaD);  // the spelling of the indicator tree
  EXPECT_EQ(StrToChtItem(""), chiNone);
  EXPECT_EQ(StrToChtItem("chiEldA"), chiNone);  // a name no item carries
  EXPECT_EQ(StrToChtItem(" chiAv1"), chiNone);  // names are compared whole
}

TEST(ChartItems, EverySimNameRoundTripsIgnoringCase) {
  QSet<QString> seen;
  // Starts at 2 because the names of 0 and 1 do not lead back to their items by a match.
  for (int i = 2; i < SimItemCount; ++i) {
    const auto item = static_cast<TSimItem>(i);
    const QString name = SimItemToStr(item);
    EXPECT_FALSE(seen.contains(name.toLower())) << name.toStdString();
    seen.insert(name.toLower());
    EXPECT_EQ(StrToSimItem(name), item);
    EXPECT_EQ(StrToSimItem(name.toUpper()), item);
    // A buy name ends in "k", its sell partner has the same stem with "u".
    const QChar last = i <= 128 ? QChar('k') : QChar('u');
    EXPECT_EQ(name.back(), last) << name.toStdString();
  }
  EXPECT_EQ(StrToSimItem("smNone"), smNone);
  EXPECT_EQ(StrToSimItem("SMNON1"), smNone);  // 0 and 1 never match
  EXPECT_EQ(StrToSimItem(""), smNone);
  EXPECT_EQ(StrToSimItem("smXyz1k"), smNone);
}

TEST(ChartItems, PairsAndForecastSignals) {
  // A sell item lies 127 above its buy item: 2 (smDv1k) pairs with 129 (smDv1u), and 128 with 255.
  for (int i = 2; i <= 128; ++i) {
    const auto buy = static_cast<TSimItem>(i);
    const TSimItem sell = GetPairSimItem(buy);
    EXPECT_EQ(sell, i + 127);
    EXPECT_EQ(GetPairSimItem(sell), buy);
    QString stem = SimItemToStr(buy);
    stem.chop(1);
    EXPECT_EQ(SimItemToStr(sell), stem + "u");
  }
  EXPECT_EQ(GetPairSimItem(smYsmk), smYsmu);
  EXPECT_EQ(GetPairSimItem(smNone), smNone);
  EXPECT_EQ(GetPairSimItem(smNon1), smNone);

  // The count of two, with both items named below, rules out every other item.
  int ys = 0;
  for (int i = 0; i < SimItemCount; ++i) ys += IsYsSimItem(static_cast<TSimItem>(i)) ? 1 : 0;
  EXPECT_EQ(ys, 2);
  EXPECT_TRUE(IsYsSimItem(ysAvAk));
  EXPECT_TRUE(IsYsSimItem(ysAvAu));
  EXPECT_FALSE(IsYsSimItem(smYsmk));
}

TEST(ChartItems, ItemSets) {
  TChtItems a{chiAv1, chiCandle};
  EXPECT_TRUE(a.Contains(chiAv1));
  EXPECT_FALSE(a.Contains(chiAv2));
  EXPECT_EQ(a.Count(), 2);
  TChtItems b{chiAv2, chiCandle};
  // The shared chiCandle counts once in the union, so 2 + 2 items give 3.
  EXPECT_EQ((a + b).Count(), 3);
  EXPECT_EQ((a * b), TChtItems{chiCandle});
  EXPECT_EQ((a - b), TChtItems{chiAv1});
  a.Set(chiNone, true);
  EXPECT_TRUE(a.Contains(chiNone));
  a.Exclude(chiNone);
  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
  TSimItems s{smYsmu};
  // The bit index is the item's own number, here 255.
  EXPECT_TRUE(s.Bits().test(255));
}
