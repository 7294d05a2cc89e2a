// The code check every way into the stock master shares.
#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "maintenance/MasterCode.h"

namespace {

// Checks the rules for a stock code on its way into the master. A code is first brought to its
// stored form, then tested for whether it can name a file, then looked up among the rows already
// there. Group codes, which begin with an underscore, keep their case through both the form and
// the lookup. The lookup tests run on the fixture's master rows.
TEST(MasterCode, StoredFormIsUpperCaseButForGroupCodes) {
  EXPECT_EQ(MasterCodeForm(QStringLiteral(" ibm ")), QStringLiteral("IBM"));
  EXPECT_EQ(MasterCodeForm(QStringLiteral("0005.hk")), QStringLiteral("0005.HK"));
  EXPECT_EQ(MasterCodeForm(QStringLiteral("_f")), QStringLiteral("_f")) << "\"_F\" is another group";
}

// Device names are refused bare and also before a dot, so CON.HK fails while CONX passes: the part
// before the dot has to match as a whole.
TEST(MasterCode, RefusesWhatCannotNameAFile) {
  const struct {
    const char* Name;
    const char* Code;
    bool Ok;
  } cases[] = {
      {"a share", "7203", true},
      {"a Hong Kong code", "0005.HK", true},
      {"an index", "^N225", true},
      {"an exchange rate", "USDJPY=X", true},
      {"a group index", "_f", true},
      {"empty", "", false},
      {"the control row", "0000", false},
      {"printer device", "PRN", false},
      {"console device", "CON", false},
      {"device before an extension", "CON.HK", false},
      {"null device", "NUL", false},
      {"serial port", "COM1", false},
      {"printer port", "LPT9", false},
      {"COM0 is no device", "COM0", true},
      {"a longer name holding a device name", "CONX", true},
      {"one dot", ".", false},
      {"two dots", "..", false},
      {"parent path", "../X", false},
      {"slash", "A/B", false},
      {"backslash", "A\\B", false},
      {"drive colon", "C:X", false},
      {"wildcard", "A*", false},
      {"pipe", "A|B", false},
      {"angle bracket", "A<B", false},
      {"double quote", "A\"B", false},
      {"control character", "A\tB", false},
      {"leading dot", ".X", false},
  };
  for (const auto& c : cases) {
    const QString fault = MasterCodeFault(QString::fromUtf8(c.Code));
    // An empty fault text means the code is accepted; otherwise the text is the reason, printed
    // when a case fails.
    EXPECT_EQ(fault.isEmpty(), c.Ok) << c.Name << ": " << fault.toStdString();
  }
  EXPECT_EQ(MasterCodeFault(QStringLiteral("PRN")), QStringLiteral("コード「PRN」は使用できません　(ＯＳエラー)"));
}

class MasterCodeTakenTest : public MasterTest {};

TEST_F(MasterCodeTakenTest, IgnoresCaseButNotForGroupCodes) {
  TClientDataSet& cd = *Lib->cdsCd;
  EXPECT_TRUE(MasterCodeTaken(cd, QStringLiteral("ibm")));
  // The third argument names the row being edited, so keeping its own code is no clash. With 7203
  // as the edited row, the IBM row is a clash again.
  EXPECT_FALSE(MasterCodeTaken(cd, QStringLiteral("ibm"), QStringLiteral("IBM"))) << "its own row";
  EXPECT_TRUE(MasterCodeTaken(cd, QStringLiteral("ibm"), QStringLiteral("7203")));
  EXPECT_FALSE(MasterCodeTaken(cd, QStringLiteral("9999")));
  EXPECT_TRUE(MasterCodeTaken(cd, QStringLiteral("_1")));
  // With _f in the master, a lookup that ignored case here would report _F as taken.
  AddRow({"A4", "", "", "", "_f", "グループf", "000000000"});
  EXPECT_FALSE(MasterCodeTaken(cd, QStringLiteral("_F"))) << "another group";
}

TEST_F(MasterCodeTakenTest, LeavesTheCursorAndFilter) {
  TClientDataSet& cd = *Lib->cdsCd;
  // The filter leaves the IBM row alone in view and hides 7203, so the lookup has to see past it
  // and still leave the filter and the current row as they were.
  cd.OnFilterRecord = [](TClientDataSet& ds) { return ds.FieldByName(QStringLiteral("Kn"))->AsString() == u"B0"; };
  cd.SetFiltered(true);
  ASSERT_EQ(cd.RecordCount(), 1);
  EXPECT_TRUE(MasterCodeTaken(cd, QStringLiteral("7203"))) << "rows outside the filter count";
  EXPECT_EQ(cd.RecordCount(), 1);
  EXPECT_EQ(cd.FieldByName(QStringLiteral("Cd"))->AsString(), QStringLiteral("IBM"));
}

}  // namespace
