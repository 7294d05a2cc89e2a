// The price-read market list straight from the stock master: markets of
// preset 0, groups, the dust bin and the abnormal group "z".
#include "datastore/masters/PriceReadList.h"

#include <gtest/gtest.h>

#include "CdFixture.h"
#include "common/TestSupport.h"

namespace {

class PriceReadListTest : public ::testing::Test {
 protected:
  TScopedProgramFolder Folder;
  TLibDmF Dm;
  void SetUp() override {
    FillCdMaster(Dm, {
                         {"0000", "", "", "", "", "Grp=a"},
                         {"7203", "トヨタ自動車", "A0", "P1", "3700", "N225=1 SHLEW=1,2,3,2500"},
                         {"1332", "ニッスイ", "A0", "P1", "0050", "Grp=a"},
                         {"3993", "ＰＫＳＨＡ", "A0", "P3", "5250", "Grp=z"},
                         {"6758", "ソニーＧ", "A0", "P1", "3650", "N225=1 Grp=z"},
                         {"4063", "信越化学", "A0", "P1", "3400", "Grp=Z"},
                         {"998407", "日経平均", "A4", "", "", ""},
                         {"AAPL", "Apple", "B0", "NQ", "", ""},
                         {"9984", "ソフトバンクＧ", "A0", "P1", "5250", "N225=1 Dust=1 Grp=a"},
                     });
  }
  QStringList Codes(const QString& markets, bool abnormalShown) {
    QStringList out;
    for (const TCdNam& cn : PriceReadCdNams(*Dm.cdsCd, markets, abnormalShown)) out << cn.Code;
    out.sort();
    return out;
  }
};

}  // namespace

TEST_F(PriceReadListTest, MarketsGroupsDustAndAbnormal) {
  const struct {
    const char* Name;
    const char* Markets;
    bool AbnormalShown;
    QStringList Codes;
  } cases[] = {
      {"default markets", ",NK,JX,A4", false, {"1332", "7203", "998407"}},
      {"no markets: grouped stocks only", "", false, {"1332"}},
      {"blank markets match nothing", "  ", false, {"1332"}},
      {"abnormal shown: a market member with z", ",NK", true, {"1332", "6758", "7203"}},
      {"z or Z alone is no group", ",P3", true, {"1332", "3993"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Codes(QString::fromLatin1(c.Markets), c.AbnormalShown), c.Codes);
  }
}

TEST_F(PriceReadListTest, NamesValuesAndTheCurrentRowKept) {
  ASSERT_TRUE(LocateCd(QStringLiteral("3993")));
  const TCdNams list = PriceReadCdNams(*Dm.cdsCd, QStringLiteral(",NK"), false);
  ASSERT_EQ(list.size(), 2u);
  const TCdNam& toyota = list[0].Code == QLatin1String("7203") ? list[0] : list[1];
  EXPECT_EQ(toyota.Nam, QStringLiteral("トヨタ自動車"));
  EXPECT_EQ(toyota.Value, 2500);
  EXPECT_EQ(Dm.cdsCd->FieldByName("Cd")->AsString(), QStringLiteral("3993"));
  Dm.cdsCd->Close();
  EXPECT_TRUE(PriceReadCdNams(*Dm.cdsCd, QStringLiteral(",NK"), false).empty());
}
