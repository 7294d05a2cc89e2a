// The signal threshold record: field order, keys and defaults.

#include "datastore/chartsettings/SimThreshold.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "CurrencyPrint.h"
#include "datastore/chartsettings/ParamDefaults.h"

namespace {

// Finds one entry of the field table by its key, so tests can name a field by text. A misspelled
// key throws with the key in the message instead of leaving a null pointer to be dereferenced.
const TParamField<TSimThRec>& Field(const char* Key) {
  const auto* f = FindParamField(SimThFields(), QString::fromLatin1(Key));
  if (!f) throw std::runtime_error(std::string("no field ") + Key);
  return *f;
}

}  // namespace

TEST(SimThFields, FieldsInRecordOrder) {
  // The adjacent literals join into one string that is split at comma plus space, so each piece
  // but the last must end in both. Without that trailing space two keys would merge into one
  // entry. Spelling counts, case included: the list has SimVwp1k but SimVWp1u.
  const QStringList order =
      QStringLiteral(
          "SimAvAk, SimAv1Sk, SimAv2Sk, SimAv3Sk, SimAv1k, SimAv2k, SimAv3k, SimHm1k, SimHm2k, SimKm1k, SimKm2k, "
          "SimMo1k, SimAtrKk, SimVwp1k, SimVwp2k, SimVwp3k, SimNsk, SimNsu, SimSeAk, SimSeBk, SimBo1k, SimBoB1k, "
          "SimDR1k, SimDR1u, SimStc1k, SimStc2k, SimPs1k, SimRs1k, SimRs2k, SimRsBk, SimRsMk, SimSRs1k, SimSRs2k, "
          "SimVd1k, SimVd2k, SimQQ1k, SimRc1k, SimRc2k, SimSt1k, SimSt2k, SimDSt1k, SimVc1k, SimCa2k, SimRr1k, "
          "SimRr2k, SimCc1k, SimCc2k, SimSR1k, SimSR2k, SimCo1k, SimCo2k, SimUo1k, SimUo2k, SimCi1k, SimCi2k, SimVo1k, "
          "SimFo1k, SimCv1k, SimCpv1k, SimS81k, SimS82k, SimS83k, SimAsA1k, SimAsA2k, SimAsA3k, SimAsB1k, SimAsB2k, "
          "SimAsB3k, SimAsC1k, SimAsC2k, SimAsC3k, SimHi1k, SimNr1k, SimKt1k, SimKt2k, SimKt3k, SimKt1Rk, SimKt2Rk, "
          "SimKt3Rk, SimAWt1k, SimAvAu, SimAv1Su, SimAv2Su, SimAv3Su, SimAv1u, SimAv2u, SimAv3u, SimHm1u, SimHm2u, "
          "SimKm1u, SimKm2u, SimMo1u, SimAtrKu, SimVWp1u, SimVWp2u, SimVWp3u, SimSeAu, SimSeBu, SimBo1u, SimBoB1u, "
          "SimStc1u, SimStc2u, SimPs1u, SimRs1u, SimRs2u, SimRsBu, SimRsMu, SimSRs1u, SimSRs2u, SimVd1u, SimVd2u, "
          "SimQQ1u, SimRc1u, SimRc2u, SimSt1u, SimSt2u, SimDSt1u, SimVc1u, SimCa2u, SimRr1u, SimRr2u, SimCc1u, "
          "SimCc2u, SimSR1u, SimSR2u, SimCo1u, SimCo2u, SimSh1k, SimSh1u, SimSh2k, SimSh2u, SimUo1u, SimUo2u, SimCi1u, "
          "SimCi2u, SimVo1u, SimFo1u, SimCv1u, SimCpv1u, SimS81u, SimS82u, SimS83u, SimAsA1u, SimAsA2u, SimAsA3u, "
          "SimAsB1u, SimAsB2u, SimAsB3u, SimAsC1u, SimAsC2u, SimAsC3u, SimHi1u, SimNr1u, SimKt1u, SimKt2u, SimKt3u, "
          "SimKt1Ru, SimKt2Ru, SimKt3Ru, SimAWt1u, SimShPn")
          .split(QStringLiteral(", "));
  // Both sizes are asserted, not just expected, because the loop below uses one index for the list
  // and the table. A mismatch has to end the test before either is read past its end.
  ASSERT_EQ(order.size(), 161);
  ASSERT_EQ(SimThFields().size(), 161u);
  QSet<QString> keys;
  uint32_t offset = 0;
  for (int i = 0; i < order.size(); ++i) {
    const auto& f = SimThFields()[i];
    EXPECT_EQ(f.Key, order[i]);
    EXPECT_TRUE(f.Type == TParamType::Integer || f.Type == TParamType::Currency) << order[i].toStdString();
    // Offsets must rise strictly, so table order is record order and no two fields start at the
    // same place. The first field is exempt because its offset may be 0, which is not greater than
    // the starting value.
    EXPECT_TRUE(i == 0 || f.Offset > offset) << order[i].toStdString();
    offset = f.Offset;
    // Keys are compared in lower case, so two that differ only in case count as duplicates:
    // SimVwp1k and SimVWp1k would collide.
    EXPECT_FALSE(keys.contains(f.Key.toLower()));
    keys.insert(f.Key.toLower());
    EXPECT_TRUE(f.ThKey.isEmpty());  // thumbnails have no thresholds
  }
}

// Collects the keys whose flags include pfAlwaysStored and compares the whole list. A field that
// gains the flag fails the test just like one that loses it, and the order must be record order:
// the k exits, then the u exits, then SimShPn.
TEST(SimThFields, ExitFieldsAndPatternLengthAreAlwaysStored) {
  QStringList always;
  for (const auto& f : SimThFields())
    if (f.Flags & pfAlwaysStored) always << f.Key;
  EXPECT_EQ(always, (QStringList{"SimKt1k", "SimKt2k", "SimKt3k", "SimKt1Rk", "SimKt2Rk", "SimKt3Rk", "SimKt1u",
                                 "SimKt2u", "SimKt3u", "SimKt1Ru", "SimKt2Ru", "SimKt3Ru", "SimShPn"}));
}

// Every default that differs by bar kind or by parameter set.
TEST(SimThDefaults, ExceptionsByBarKindAndSet) {
  // One expected default: the field, the bar kind and parameter set to ask for, and the value as
  // ToText prints it. Using text lets Integer and Currency fields share one column.
  struct TRow {
    const char* Key;
    TChartStyle Style;
    int Set;
    const char* Text;
  };
  // Each k row has a u row with the same style and set and the opposite sign. Set 7 appears only
  // for SimAv2k and SimAv2u, where it is wider than set 8: 25 against 2 on day bars, 0.5 against
  // 0.2 for chtFun.
  const TRow rows[] = {
      {"SimAv1Sk", chtFun, 8, "-0.1"}, {"SimAv1Sk", chtDay, 8, "1"},    {"SimAv1Sk", chtWeek, 8, "1"},
      {"SimAv1Sk", chtMon, 8, "1"},    {"SimAv2Sk", chtFun, 8, "-0.1"}, {"SimAv2Sk", chtDay, 8, "1"},
      {"SimAv2Sk", chtWeek, 8, "1"},   {"SimAv2Sk", chtMon, 8, "1"},    {"SimAv3Sk", chtFun, 8, "-0.1"},
      {"SimAv3Sk", chtDay, 8, "1"},    {"SimAv3Sk", chtWeek, 8, "1"},   {"SimAv3Sk", chtMon, 8, "1"},
      {"SimAv1k", chtFun, 8, "-0.2"},  {"SimAv1k", chtDay, 8, "-1"},    {"SimAv1k", chtWeek, 8, "-1"},
      {"SimAv1k", chtMon, 8, "-1"},    {"SimAv2k", chtFun, 7, "-0.5"},  {"SimAv2k", chtFun, 8, "-0.2"},
      {"SimAv2k", chtDay, 7, "-25"},   {"SimAv2k", chtDay, 8, "-2"},    {"SimAv2k", chtWeek, 7, "-25"},
      {"SimAv2k", chtWeek, 8, "-2"},   {"SimAv2k", chtMon, 7, "-25"},   {"SimAv2k", chtMon, 8, "-2"},
      {"SimAv3k", chtFun, 8, "-0.2"},  {"SimAv3k", chtDay, 8, "-2"},    {"SimAv3k", chtWeek, 8, "-2"},
      {"SimAv3k", chtMon, 8, "-2"},    {"SimHm1k", chtFun, 8, "-0.7"},  {"SimHm1k", chtDay, 8, "-0.6"},
      {"SimHm1k", chtWeek, 8, "-2.3"}, {"SimHm1k", chtMon, 8, "-1.5"},  {"SimRsBk", chtFun, 8, "-2"},
      {"SimRsBk", chtDay, 8, "-1"},    {"SimRsBk", chtWeek, 8, "-1"},   {"SimRsBk", chtMon, 8, "-1"},
      {"SimVc1k", chtFun, 8, "-5"},    {"SimVc1k", chtDay, 8, "-5"},    {"SimVc1k", chtWeek, 8, "-10"},
      {"SimVc1k", chtMon, 8, "-20"},   {"SimSR1k", chtFun, 8, "-0.2"},  {"SimSR1k", chtDay, 8, "-5"},
      {"SimSR1k", chtWeek, 8, "-5"},   {"SimSR1k", chtMon, 8, "-5"},    {"SimSR2k", chtFun, 8, "-0.2"},
      {"SimSR2k", chtDay, 8, "-5"},    {"SimSR2k", chtWeek, 8, "-5"},   {"SimSR2k", chtMon, 8, "-5"},
      {"SimCv1k", chtFun, 8, "-20"},   {"SimCv1k", chtDay, 8, "-10"},   {"SimCv1k", chtWeek, 8, "-10"},
      {"SimCv1k", chtMon, 8, "-10"},   {"SimAv1Su", chtFun, 8, "0.1"},  {"SimAv1Su", chtDay, 8, "-1"},
      {"SimAv1Su", chtWeek, 8, "-1"},  {"SimAv1Su", chtMon, 8, "-1"},   {"SimAv2Su", chtFun, 8, "0.1"},
      {"SimAv2Su", chtDay, 8, "-1"},   {"SimAv2Su", chtWeek, 8, "-1"},  {"SimAv2Su", chtMon, 8, "-1"},
      {"SimAv3Su", chtFun, 8, "0.1"},  {"SimAv3Su", chtDay, 8, "-1"},   {"SimAv3Su", chtWeek, 8, "-1"},
      {"SimAv3Su", chtMon, 8, "-1"},   {"SimAv1u", chtFun, 8, "0.2"},   {"SimAv1u", chtDay, 8, "1"},
      {"SimAv1u", chtWeek, 8, "1"},    {"SimAv1u", chtMon, 8, "1"},     {"SimAv2u", chtFun, 7, "0.5"},
      {"SimAv2u", chtFun, 8, "0.2"},   {"SimAv2u", chtDay, 7, "25"},    {"SimAv2u", chtDay, 8, "2"},
      {"SimAv2u", chtWeek, 7, "25"},   {"SimAv2u", chtWeek, 8, "2"},    {"SimAv2u", chtMon, 7, "25"},
      {"SimAv2u", chtMon, 8, "2"},     {"SimAv3u", chtFun, 8, "0.2"},   {"SimAv3u", chtDay, 8, "2"},
      {"SimAv3u", chtWeek, 8, "2"},    {"SimAv3u", chtMon, 8, "2"},     {"SimHm1u", chtFun, 8, "0.7"},
      {"SimHm1u", chtDay, 8, "0.6"},   {"SimHm1u", chtWeek, 8, "2.3"},  {"SimHm1u", chtMon, 8, "1.5"},
      {"SimRsBu", chtFun, 8, "2"},     {"SimRsBu", chtDay, 8, "1"},     {"SimRsBu", chtWeek, 8, "1"},
      {"SimRsBu", chtMon, 8, "1"},     {"SimVc1u", chtFun, 8, "5"},     {"SimVc1u", chtDay, 8, "5"},
      {"SimVc1u", chtWeek, 8, "10"},   {"SimVc1u", chtMon, 8, "20"},    {"SimSR1u", chtFun, 8, "0.2"},
      {"SimSR1u", chtDay, 8, "5"},     {"SimSR1u", chtWeek, 8, "5"},    {"SimSR1u", chtMon, 8, "5"},
      {"SimSR2u", chtFun, 8, "0.2"},   {"SimSR2u", chtDay, 8, "5"},     {"SimSR2u", chtWeek, 8, "5"},
      {"SimSR2u", chtMon, 8, "5"},     {"SimSh1k", chtFun, 8, "-80"},   {"SimSh1k", chtDay, 8, "-50"},
      {"SimSh1k", chtWeek, 8, "-50"},  {"SimSh1k", chtMon, 8, "-50"},   {"SimSh1u", chtFun, 8, "80"},
      {"SimSh1u", chtDay, 8, "50"},    {"SimSh1u", chtWeek, 8, "50"},   {"SimSh1u", chtMon, 8, "50"},
      {"SimSh2k", chtFun, 8, "-30"},   {"SimSh2k", chtDay, 8, "-50"},   {"SimSh2k", chtWeek, 8, "-50"},
      {"SimSh2k", chtMon, 8, "-50"},   {"SimSh2u", chtFun, 8, "30"},    {"SimSh2u", chtDay, 8, "50"},
      {"SimSh2u", chtWeek, 8, "50"},   {"SimSh2u", chtMon, 8, "50"},    {"SimCv1u", chtFun, 8, "20"},
      {"SimCv1u", chtDay, 8, "10"},    {"SimCv1u", chtWeek, 8, "10"},   {"SimCv1u", chtMon, 8, "10"},
  };
  for (const TRow& r : rows) {
    // A new record for each row: GetDefSimParams can leave fields untouched for some bar kinds,
    // and a reused record could then pass with the previous row's value.
    TSimThRec t;
    GetDefSimParams(r.Style, r.Set, t);
    // All rows fail on this same line, so the message names the key, style and set.
    EXPECT_EQ(Field(r.Key).ToText(t), QString::fromLatin1(r.Text))
        << r.Key << " style " << int(r.Style) << " set " << r.Set;
  }
}

TEST(SimThDefaults, PlainDefaultsAndSet39) {
  TSimThRec t, t39;
  GetDefSimParams(chtDay, 8, t);
  GetDefSimParams(chtDay, 39, t39);
  EXPECT_TRUE(t == t39);  // the files ask with 39, which has no special case
  EXPECT_EQ(t.SimAvAk, 3);
  EXPECT_EQ(t.SimShPn, 42);
  // Pairs need not mirror around zero: here both sides are negative, -75 and -25.
  EXPECT_EQ(t.SimRr1k, -75);
  EXPECT_EQ(t.SimRr1u, -25);
  EXPECT_EQ(t.SimCc1k, Currency(1.5));
  EXPECT_EQ(t.SimCpv1u, Currency(0.5));
  EXPECT_EQ(t.SimKt3u, Currency(25));
  EXPECT_EQ(t.SimAsC2u, 13);
  EXPECT_EQ(t.SimNsk, Currency(0.1));
  // Slopes: buy at or above +1, sell at or below -1 per mille on day bars, the other way round on minute bars.
  EXPECT_EQ(t.SimAv1Sk, Currency(1));
  EXPECT_EQ(t.SimAv1Su, Currency(-1));
  TSimThRec m;
  GetDefSimParams(chtFun, 8, m);
  EXPECT_EQ(m.SimAv1Sk, Currency(-0.1));
  EXPECT_EQ(m.SimAv1Su, Currency(0.1));
}

// Checks that a reset overwrites whatever the record held before, and shows the bar kind for which
// it does so only in part.
TEST(SimThDefaults, ResetFromAnyStateAndOtherBarKinds) {
  TSimThRec fresh, dirty;
  GetDefSimParams(chtWeek, 7, fresh);
  // Fills each field with a value that is not its default, 1234 or 12.34 by type. A field the
  // reset skipped would keep it and make the record differ from the fresh one.
  for (const auto& f : SimThFields())
    f.Set(dirty, f.Type == TParamType::Integer ? TParamValue(1234) : TParamValue(Currency(12.34)));
  GetDefSimParams(chtWeek, 7, dirty);
  EXPECT_TRUE(dirty == fresh);

  // For chtYear the caller's record matters: the 9 planted in SimAv2k survives, while SimRs1k has
  // a default here too and goes from 9 to 20. Code asking for this kind must fill the
  // kind-dependent fields itself.
  TSimThRec y;
  y.SimAv2k = Currency(9);
  y.SimRs1k = 9;
  GetDefSimParams(chtYear, 7, y);
  EXPECT_EQ(y.SimAv2k, Currency(9));  // depends on the bar kind: left as it was
  EXPECT_EQ(y.SimRs1k, 20);
}

// Writes only the fields that differ from the defaults as key=text, then rebuilds the record from
// the defaults and those texts.
TEST(SimThFields, DifferingFieldsAndTexts) {
  TSimThRec base, rec;
  GetDefSimParams(chtDay, 39, base);
  rec = base;
  rec.SimKt1k = Currency(7.25);
  // Set after SimKt1k on purpose of order: the lines below still list SimRs1k first, as the walk
  // follows the table and not the assignments.
  rec.SimRs1k = 30;
  QStringList lines;
  ForEachParamKey(SimThFields(), false, [&](const auto& f, const QString& key) {
    // Only equality with the base decides here; the pfAlwaysStored flag of SimKt1k plays no part
    // in this filter.
    if (!f.Equal(rec, base)) lines << key + u'=' + f.ToText(rec);
  });
  EXPECT_EQ(lines, (QStringList{"SimRs1k=30", "SimKt1k=7.25"}));  // record order
  // Starts from the defaults, so the two differing texts are enough to arrive at rec.
  TSimThRec read = base;
  EXPECT_TRUE(Field("SimKt1k").FromText(read, QStringLiteral("7.25")));
  EXPECT_TRUE(Field("SimRs1k").FromText(read, QStringLiteral("30")));
  // The text ends in the letter O, not a zero. The parse must fail and leave the 30 read before in
  // place, which the final comparison with rec confirms.
  EXPECT_FALSE(Field("SimRs1k").FromText(read, QStringLiteral("3O")));
  EXPECT_TRUE(read == rec);
}
