// The values of the stock list's columns, kind by kind.
#include "app/columns/ColumnValues.h"

#include <gtest/gtest.h>

#include <QMap>

#include "datastore/masters/CdLayout.h"
#include "platform/ClientDataSet.h"

namespace {

// A master row of named texts; numbers are read from their text.
class TMapRow : public TColumnRow {
 public:
  TMapRow(std::initializer_list<std::pair<const char*, const char*>> fields) {
    for (const auto& [k, v] : fields) F.insert(QString::fromLatin1(k), QString::fromUtf8(v));
  }
  bool Has(const QString& f) const override { return F.contains(f); }
  // A missing name yields an empty text, and an empty or unreadable text yields zero, so a test
  // row needs to list only the fields its kind reads.
  Currency Curr(const QString& f) const override {
    bool ok = false;
    const double v = F.value(f).toDouble(&ok);
    return ok ? Currency(v) : Currency();
  }
  QString Str(const QString& f) const override { return F.value(f); }
  QMap<QString, QString> F;
};

// Shortens a call to ColumnValue. The sort state comes before the sub-index, and the field name
// may be left out for a column without one.
double V(const TColumnRow& row, int kind, int state, int sub, const char* field = "") {
  return double(ColumnValue(row, kind, state, sub, QString::fromLatin1(field)));
}

// A 34-character mark text with Mark at Pos.
std::string Marks(int pos, char mark) {
  // The text has 34 characters, so the position must be 0 to 33; the index is not checked.
  std::string s(34, '-');
  s[size_t(pos)] = mark;
  return s;
}

// Day, week and month marks are weighted 40, 20, 10 or 4, 2, 1, depending on mark and state. In
// state 1 a K on the day gives -40 and three U give 4 + 2 + 1 = 7; state 2 turns this round, so
// one U on the day gives 40 and three K give -7. R takes the small weights in kind 4 and counts
// nothing in kind 67. States 0 and 3 score 0.
TEST(ColumnValue, MarkScoresByStateAndPeriod) {
  struct TCase {
    char Day, Week, Month;
    int State;
    double Kind4, Kind67;
  };
  const TCase cases[] = {
      {'K', '-', '-', 1, -40, -40}, {'-', 'K', '-', 1, -20, -20}, {'-', '-', 'K', 1, -10, -10},
      {'R', 'R', 'R', 1, -7, 0},    {'U', 'U', 'U', 1, 7, 7},     {'U', '-', '-', 2, 40, 40},
      {'-', 'U', 'U', 2, 30, 30},   {'R', '-', '-', 2, 4, 0},     {'K', 'K', 'K', 2, -7, -7},
      {'K', 'U', 'R', 0, 0, 0},     {'K', 'U', 'R', 3, 0, 0},
  };
  for (const TCase& c : cases) {
    const int pos = 8;
    const std::string d = Marks(pos, c.Day), w = Marks(pos, c.Week), m = Marks(pos, c.Month);
    // The same marks are stored under both field groups, so kinds 4 and 67 can be compared on
    // equal input.
    TMapRow row{{"UKD", d.c_str()}, {"UKW", w.c_str()}, {"UKM", m.c_str()},
                {"DvrD", d.c_str()}, {"DvrW", w.c_str()}, {"DvrM", m.c_str()}};
    EXPECT_EQ(V(row, 4, c.State, pos, "*"), c.Kind4) << c.Day << c.Week << c.Month << c.State;
    EXPECT_EQ(V(row, 67, c.State, pos, "*"), c.Kind67) << c.Day << c.Week << c.Month << c.State;
    // Another position of the mark texts holds no mark.
    EXPECT_EQ(V(row, 4, c.State, pos + 1, "*"), 0);
  }
  // A short text or a position beyond 33 reads "-".
  TMapRow shortRow{{"UKD", "KKK"}};
  // Position 0 does hold a K, but the text is too short as a whole, so it is not read at all.
  EXPECT_EQ(GetIniMarks(shortRow, "UKD", 0), u'-');
  const std::string full(34, 'K');
  TMapRow fullRow{{"UKD", full.c_str()}};
  EXPECT_EQ(GetIniMarks(fullRow, "UKD", 33), u'K');
  EXPECT_EQ(GetIniMarks(fullRow, "UKD", 34), u'-');
}

TEST(ColumnValue, SeasonAndCloudScores) {
  const std::string d = Marks(2, '0'), w = Marks(2, '3'), m = Marks(2, '4');
  TMapRow row{{"Dvr3D", d.c_str()}, {"Dvr3W", w.c_str()}, {"Dvr3M", m.c_str()},
              {"Dvr3ID", m.c_str()}, {"Dvr3IW", d.c_str()}, {"Dvr3IM", d.c_str()}};
  // The mark 0 scores 8, the mark 3 scores 1 and the mark 4 scores nothing. With weights 100, 10
  // and 1 for day, week and month this gives -810.
  EXPECT_EQ(V(row, 81, 1, 2, "*"), -(100 * 8 + 10 * 1 + 0));
  // Here the day has the mark 4 and the other two the mark 0, so the result is -(80 + 8) = -88.
  EXPECT_EQ(V(row, 82, 2, 2, "*"), -(0 + 10 * 8 + 8));

  struct TCloud {
    const char* Text;
    double Value;
  };
  // The values fit weights of 12, 11 and 10 for the first three characters, T adding and F
  // subtracting: TF--- gives 12 - 11 = 1. A K in fourth place replaces the sum with 50, and a U in
  // fifth place gives -50 even beside a K. A text that is not five characters long gives 0.
  const TCloud clouds[] = {
      {"TTT--", 33}, {"FFF--", -33}, {"TF---", 1}, {"--T--", 10}, {"TTTK-", 50},
      {"TTTKU", -50}, {"FFF-U", -50}, {"TTTT", 0}, {"TTTKUX", 0}, {"", 0},
  };
  for (const TCloud& c : clouds) {
    TMapRow r{{"IcYW", c.Text}};
    EXPECT_EQ(V(r, 92, 1, 1, "*"), c.Value) << c.Text;
  }
}

TEST(ColumnValue, AveragePairs) {
  // Average i (0..8) holds 10^i, so each pair's difference names its pair.
  TMapRow row{{"Av1_D", "1"},     {"Av2_D", "10"},     {"Av3_D", "100"},
              {"Av1_W", "1000"},  {"Av2_W", "10000"},  {"Av3_W", "100000"},
              {"Av1_M", "1000000"}, {"Av2_M", "10000000"}, {"Av3_M", "100000000"}};
  // Counts the pairs in the order the sub-indexes must follow: 0 to 7 pair the first average with
  // the other eight, 8 starts with the second and third, and 35 is the last.
  int sub = 0;
  for (int a = 0; a < 9; ++a)
    for (int b = a + 1; b < 9; ++b, ++sub) {
      int first = -1, second = -1;
      ASSERT_TRUE(AvDiffPair(sub, first, second));
      EXPECT_EQ(first, a);
      EXPECT_EQ(second, b);
      // The later average comes first in the subtraction, so sub-index 0 gives 10 - 1 = 9.
      EXPECT_EQ(V(row, 55, 1, sub, "*"), std::pow(10.0, b) - std::pow(10.0, a)) << sub;
    }
  EXPECT_EQ(sub, 36);
  int a = 0, b = 0;
  EXPECT_FALSE(AvDiffPair(36, a, b));
  EXPECT_EQ(V(row, 55, 1, 36, "*"), 0);
}

TEST(ColumnValue, MarginFigures) {
  TMapRow row{{"KzW", "3000"},  {"UzW", "1000"},  {"KzHW", "2000"}, {"UzHW", "500"},
              {"KzHM", "0"},    {"UzHM", "0"},    {"DkD", "400"},   {"DkAvD", "2"},
              {"Hako", "100000"}};
  struct TCase {
    int Kind, Sub;
    double Value;
  };
  // The other cases follow in the same way: kinds 170, 171 and 181 give an amount for sub-index 0
  // and its percentage of Hako for sub-index 1, so 3000 of 100000 is 3. Kind 181 is the difference
  // 3000 - 1000, and kind 195 is 1000 x 100 / 3000.
  const TCase cases[] = {
      {89, 0, 50},        // (3000 - 2000) x 100 / 2000
      {89, 1, 0},         // zero base
      {90, 0, 100},       // (1000 - 500) x 100 / 500
      {170, 0, 3000},     {170, 1, 3},   {171, 0, 1000}, {171, 1, 1},
      {181, 0, 2000},     {181, 1, 2},
      {182, 0, 33.3333},  // (2000 - 1500) x 100 / 1500
      {182, 1, 0},        // no previous balance
      {191, 0, 5},        // 2000 / 400
      {192, 0, 3.75},     // 1500 / 400
      {194, 0, 1},        // 2000 / (2 x 1000)
      {195, 0, 33.3333},  {195, 1, 0},
  };
  // Currency keeps four decimals, so a third can only be compared with a tolerance.
  for (const TCase& c : cases) EXPECT_NEAR(V(row, c.Kind, 1, c.Sub, "*"), c.Value, 1e-4) << c.Kind << "/" << c.Sub;
  // Turnover days sort by their size; the cell keeps the sign.
  TMapRow sell{{"KzW", "1000"}, {"UzW", "3000"}, {"DkD", "400"}};
  // The balance is 1000 - 3000 = -2000, and over a volume of 400 this makes -5 in the cell and 5
  // for sorting.
  EXPECT_EQ(V(sell, 191, 2, 0, "*"), 5);
  EXPECT_EQ(double(CellValue(sell, 191, 0, "*")), -5);
  // Without a buy balance or volume, and for an unknown period, nothing.
  TMapRow empty{{"UzW", "3000"}};
  EXPECT_EQ(V(empty, 191, 1, 0, "*"), 0);
  EXPECT_EQ(V(empty, 194, 1, 0, "*"), 0);
  EXPECT_EQ(V(row, 89, 1, 2, "*"), 0);
}

TEST(ColumnValue, DaysToSettlement) {
  // A fixed day keeps the expected counts stable: the end of March is 17 + 31 + 28 + 31 = 107 days
  // away.
  const QDate today(2026, 12, 14);
  struct TCase {
    const char* Kesn;
    int Days;
  };
  const TCase cases[] = {
      {"12月末日", 17},   {"12月14日", 0},  {"12月20日", 6},  {"3月末日", 107},
      {"11月末日", 351},  // passed: a year on
      {"2月末日", 76},    // 2027 is no leap year
      {"1月1日", 18},     {"12月13日", 364}, {"月末日", 0},   {"13月1日", 0},
      {"3月", 0},         {"3月0日", 0},     {"2月30日", 0},  {"", 0},
  };
  // Zero has two meanings here: the settlement day is today, as for 12月14日, or the text names no
  // valid day, as for 13月1日. A caller cannot tell them apart by the number.
  for (const TCase& c : cases) EXPECT_EQ(DaysToKesn(QString::fromUtf8(c.Kesn), today), c.Days) << c.Kesn;
  // A year roll onto a leap year's February.
  EXPECT_EQ(DaysToKesn(QStringLiteral("2月末日"), QDate(2027, 3, 1)), int(QDate(2027, 3, 1).daysTo(QDate(2028, 2, 29))));
}

TEST(ColumnValue, CommaFieldsRatiosAndOwnFields) {
  TMapRow row{{"SimKsD", "1.5, 2.5 ,x,,4"}, {"SimUsD", "0.5,0.25"}, {"SimKsW", "7"}, {"SimUsW", "-2"},
              {"SiFgsM", "0,0,12"},        {"SHLED", "100,120,90,45000"}, {"SHLEW", "99,130,80,45001"},
              {"SHLEM", "1,2,3,4"},        {"Ed", "110"},  {"Sb", "2.5"},  {"HLCntD", "3,8"},
              {"VsHLW", "-12.5,30"},       {"DkD", "500"}, {"DkAvD", "0.25"}, {"BDaiW", "6"},
              {"BDAvW", "3000"},           {"AvZFgM", "3"}, {"AvZBM", "2"}, {"OldEd", "88"},
              {"Zen", "9"},                {"ZenD", "4.5"}};
  struct TCase {
    int Kind, Sub;
    const char* Field;
    double Value;
  };
  // Kinds 5 and 6 take the sub-index as the place in a comma list: blanks are trimmed, and a
  // missing, empty or unreadable entry gives 0. Kind 164 adds two lists, 2.5 + 0.25 = 2.75. Kind
  // 179 has four prices per period, and the fourth is read from Ed, so sub-indexes 3 and 11 both
  // give 110. Kind 165 packs two fields into one number, 2 x 10000 + 3 = 20003.
  const TCase cases[] = {
      {5, 0, "*", 1.5},     {5, 1, "*", 2.5},   {5, 2, "*", 0},     {5, 3, "*", 0},    {6, 1, "*", 0.25},
      {164, 1, "*", 2.75},  {167, 0, "*", 7},   {169, 0, "*", 5},   {175, 2, "*", 12}, {179, 0, "*", 100},
      {179, 3, "*", 110},   {179, 5, "*", 130}, {179, 10, "*", 3},  {179, 11, "*", 110}, {180, 0, "*", 2.5},
      {183, 0, "*", 3},     {196, 0, "*", 8},   {184, 1, "*", -12.5}, {185, 1, "*", 30},
      {187, 0, "*", 2},     // 500 / (0.25 x 1000)
      {187, 1, "*", 0},     {188, 1, "*", 2},   // 6 x 1000 / 3000
      {165, 2, "*", 20003}, {197, 0, "*", 88},  {0, 13, "*", 45000}, {0, 14, "*", 45001},
      {0, 0, "Ed", 110},    {1, 0, "ZenD", 4.5}, {1, 0, "", 0},    {93, 0, "*", 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(V(row, c.Kind, 1, c.Sub, c.Field), c.Value) << c.Kind << "/" << c.Sub;
}

// The filter may look at the row and not at the value it is given. Kind 165 fails with value 5
// because AvZBD is 0, and passes with value 0 because AvZBW is 1. Other kinds judge the value
// itself: kind 191 rejects 0.01 and accepts 0.02. For plain columns such as kind 0 with sub-index
// 0, zero passes.
TEST(ColumnValue, ColumnFilter) {
  const std::string k = Marks(8, 'K'), none = Marks(8, '-'), season4 = Marks(8, '4');
  TMapRow row{{"UKD", none.c_str()}, {"UKW", k.c_str()}, {"UKM", none.c_str()}, {"Dvr3D", season4.c_str()},
              {"Dvr3ID", season4.c_str()}, {"KPosD", "-1"}, {"KPosW", "30"}, {"VoD", "120"}, {"DkD", "0"},
              {"Md1D", "0"}, {"Md1W", "2"}, {"AvZBD", "0"}, {"AvZBW", "1"}};
  struct TCase {
    int Kind, Sub;
    const char* Field;
    double Value;
    bool Passes;
  };
  // The mark 4 on the day fails kind 81 but passes kind 82, although the row holds the same text
  // for both.
  const TCase cases[] = {
      {4, 8, "*", 0, true},      {4, 9, "*", 0, false},   {81, 8, "*", 0, false},  {82, 8, "*", 0, true},
      {22, 0, "KPosD", 0, false}, {22, 1, "KPosW", 0, true}, {21, 0, "VoD", 0, false},  // no day volume
      {29, 0, "Md1D", 0, false}, {29, 1, "Md1W", 0, true}, {165, 0, "*", 5, false}, {165, 1, "*", 0, true},
      {0, 11, "*", 0, false},    {0, 11, "*", 3, true},   {0, 0, "Ed", 0, true},   {187, 0, "*", 0, false},
      {191, 0, "*", 0.01, false}, {191, 0, "*", 0.02, true}, {173, 0, "*", 0, false}, {1, 0, "ZenD", 0, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(PassesColumnFilter(row, c.Kind, c.Sub, QString::fromLatin1(c.Field), Currency(c.Value)), c.Passes)
        << c.Kind << "/" << c.Sub;
  // The volume is 120 as before; only the day volume DkD has changed from 0 to 100, and that lets
  // the cell pass.
  TMapRow traded{{"DkD", "100"}, {"VoD", "120"}};
  EXPECT_TRUE(PassesColumnFilter(traded, 21, 0, "VoD", Currency()));
}

// The dataset row reads through kept field handles; a missing field is 0.
TEST(ColumnValue, MasterRow) {
  TClientDataSet cds;
  // The field definitions must be in place before CreateDataSet, which builds the fields from
  // them.
  cds.FieldDefs() = CdFieldDefs();
  cds.CreateDataSet();
  cds.Append();
  cds.FieldByName("Cd")->SetAsString("7203");
  cds.FieldByName("ZenD")->SetAsCurrency(Currency(12.34));
  cds.FieldByName("SimKsD")->SetAsString("1,2.5");
  cds.Post();
  // Made after Post, so the row reads a finished record.
  TCdsColumnRow row(cds);
  EXPECT_EQ(double(ColumnValue(row, 1, 1, 0, "ZenD")), 12.34);
  EXPECT_EQ(double(ColumnValue(row, 5, 1, 1, "*")), 2.5);
  EXPECT_EQ(double(ColumnValue(row, 1, 1, 0, "NoSuchField")), 0);
  EXPECT_FALSE(row.Has("NoSuchField"));
}

}  // namespace
