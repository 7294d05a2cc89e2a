// Name, market, industry and kind of a Japanese stock from its quote page,
// the stock-master write, and the company profile.
#include <gtest/gtest.h>

#include "WebFixture.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"
#include "download/WebText.h"

namespace {

// Checks how the master data of a Japanese stock is found in its quote page and stored. A table of
// page texts goes straight through the parser, with no server and no data set behind it. The
// fixture then puts an empty stock master in place, so that GetKBMaster can be followed from a
// served page, through the parse, to an added or edited row. The profile test shares the fixture
// for its page server and looks at the returned texts alone.
TEST(ParseKBMaster, FindsNameMarketIndustryAndKind) {
  const struct {
    const char* Name;
    const char* Code;
    const char* Text;  // tag-free page text, UTF-8
    bool Found;
    // A0 goes with a share that has a market, A2 with an ETF that has none. A refused text leaves
    // this and the three fields below empty, even where an industry or a name stands in it.
    const char* Kn;
    // P1 comes from 東証PRM, also with 外国 behind it, and P2 from 東証STD. Of two 【7203.T】 blocks the
    // one followed by 前日比 decides, so 東証GRT in the first is passed over.
    const char* Sj;
    const char* Gs;
    // The text before the bracket without its ending: トヨタ自動車(株) gives トヨタ自動車, and 日経225連動型上場投資信託
    // gives 日経225連動型.
    const char* Nam;
  } cases[] = {
      {"prime stock", "7203", "トヨタ自動車(株)【7203.T】>東証PRM>輸送用機器>3,050>前日比>", true, "A0", "P1", "3700",
       "トヨタ自動車"},
      {"plain market row before its foreign twin", "7203", "X社【7203.T】東証PRM外国 輸送用機器 前日比", true, "A0",
       "P1", "3700", "X社"},
      {"an ETF has no market", "1321", "日経225連動型上場投資信託【1321.T】東証 ETF 前日比", true, "A2", "", "ETF",
       "日経225連動型"},
      {"8301 is a bank whatever the page says", "8301", "日本銀行【8301.T】東証STD その他金融業 前日比", true, "A0",
       "P2", "7050", "日本銀行"},
      {"so is 8421", "8421", "信金中央金庫【8421.T】東証STD その他金融業 前日比", true, "A0", "P2", "7050",
       "信金中央金庫"},
      {"the market area is the one with the change", "7203",
       "トヨタ【7203.T】東証GRT 空売り【7203.T】東証PRM 輸送用機器 前日比", true, "A0", "P1", "3700", "トヨタ"},
      {"no bracket, no name", "7203", "トヨタ 東証PRM 輸送用機器 前日比", false, "", "", "", ""},
      {"no change near the code, no market", "7203", "トヨタ【7203.T】東証PRM 輸送用機器", false, "", "", "", ""},
      {"a share needs a market", "7203", "トヨタ【7203.T】不明 輸送用機器 前日比", false, "", "", "", ""},
  };
  for (const auto& c : cases) {
    TGetKB r;
    InitGetKB(r, 3, QString::fromLatin1(c.Code));
    EXPECT_EQ(TWebDmF::ParseKBMaster(QString::fromLatin1(c.Code), Sjis(c.Text), r), c.Found) << c.Name;
    EXPECT_EQ(r.Kn, QString::fromUtf8(c.Kn)) << c.Name;
    EXPECT_EQ(r.Sj, QString::fromUtf8(c.Sj)) << c.Name;
    EXPECT_EQ(r.Gs, QString::fromUtf8(c.Gs)) << c.Name;
    EXPECT_EQ(r.Nam, QString::fromUtf8(c.Nam)) << c.Name;
  }
}

// Holds the stock master for one test. The global LibDmF has to point at this object for the
// written rows to be seen here, which the first test asserts before it calls GetKBMaster.
class KBMasterTest : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    Lib = std::make_unique<TLibDmF>();
    Lib->cdsCd->CreateDataSet();
  }
  void TearDown() override {
    Lib.reset();
    WebTest::TearDown();
  }
  QString Field(const char* name) const { return Lib->cdsCd->FieldByName(QString::fromLatin1(name))->AsString(); }
  std::unique_ptr<TLibDmF> Lib;
};

// The name stands only in the title, before the bracket without .T, while market, industry and 前日比
// follow 【7203.T】 in the body; the parse has to join the two places.
const QByteArray QuotePage =
    "<html><head><title>トヨタ自動車(株)【7203】</title></head><body><div><span>【7203.T】</span>"
    "<span>東証PRM</span><span>輸送用機器</span></div><span>3,050</span><span>前日比</span></body></html>";

TEST_F(KBMasterTest, NewCodeIsAppendedAndAKnownOneUpdated) {
  Page("/jp/quote/7203", QuotePage);
  ASSERT_EQ(LibDmF, Lib.get());
  TGetKB r;
  SetSitesOk(false);
  EXPECT_TRUE(Dm->GetKBMaster(QStringLiteral("7203"), r, true));
  EXPECT_TRUE(SiteOkJP.load()) << "the site flags are set again first";
  ASSERT_EQ(Lib->cdsCd->RecordCount(), 1);
  Lib->cdsCd->First();
  EXPECT_EQ(Field("Cd"), QStringLiteral("7203"));
  EXPECT_EQ(Field("Nam"), QStringLiteral("トヨタ自動車"));
  EXPECT_EQ(Field("Kn"), QStringLiteral("A0"));
  EXPECT_EQ(Field("Sj"), QStringLiteral("P1"));
  EXPECT_EQ(Field("Gs"), QStringLiteral("3700"));
  EXPECT_TRUE(Field("Grp").isEmpty());
  for (const char* flag : {"N225", "JPX4", "Tpx", "HSI", "DJIA", "NQ100", "SP500", "Rate", "Dust"})
    EXPECT_EQ(Field(flag), QStringLiteral("0")) << flag;

  // A known row keeps its groups and flags; only its master fields change.
  Lib->cdsCd->Edit();
  Lib->cdsCd->FieldByName(QStringLiteral("Grp"))->SetAsString(QStringLiteral("AB"));
  Lib->cdsCd->FieldByName(QStringLiteral("N225"))->SetAsString(QStringLiteral("1"));
  Lib->cdsCd->FieldByName(QStringLiteral("Dust"))->SetAsString(QStringLiteral("1"));
  Lib->cdsCd->FieldByName(QStringLiteral("Nam"))->SetAsString(QStringLiteral("旧名"));
  Lib->cdsCd->Post();
  EXPECT_TRUE(Dm->GetKBMaster(QStringLiteral("7203"), r, true));
  ASSERT_EQ(Lib->cdsCd->RecordCount(), 1);
  Lib->cdsCd->First();
  EXPECT_EQ(Field("Nam"), QStringLiteral("トヨタ自動車"));
  EXPECT_EQ(Field("Grp"), QStringLiteral("AB"));
  EXPECT_EQ(Field("N225"), QStringLiteral("1"));
  // Dust is the exception among the values set above: the update puts its 1 back to 0, while Grp
  // stays AB and N225 stays 1.
  EXPECT_EQ(Field("Dust"), QStringLiteral("0"));
}

TEST_F(KBMasterTest, OnlyJapaneseStocksAreAskedAndNothingIsWrittenWithoutUpdate) {
  TGetKB r;
  EXPECT_FALSE(Dm->GetKBMaster(QStringLiteral("AAPL"), r, true));
  EXPECT_TRUE(Targets().isEmpty());
  Page("/jp/quote/7203", QuotePage);
  EXPECT_TRUE(Dm->GetKBMaster(QStringLiteral("7203"), r, false));
  EXPECT_EQ(r.Kind, 3);
  EXPECT_EQ(r.Sj, QStringLiteral("P1"));
  EXPECT_EQ(Lib->cdsCd->RecordCount(), 0);
  // A missing page gives nothing.
  EXPECT_FALSE(Dm->GetKBMaster(QStringLiteral("6758"), r, true));
  EXPECT_EQ(Lib->cdsCd->RecordCount(), 0);
}

// Items come in two forms: a heading cell whose value is the next cell, such as 決算 with 3月, and a
// paragraph that opens with its own 【】 label.
const QByteArray ProfilePage =
    "<html><body><table><tr><th>決算</th><td>3月</td><th>単元株数</th><td>100株</td></tr></table>"
    "<p>【特色】 世界首位級の自動車メーカー </p><p>【連結事業】自動車90、金融6</p><p>【海外】55</p>"
    "<h2>企業情報</h2></body></html>";

TEST_F(KBMasterTest, ProfileItems) {
  Page("/jp/quote/7203.T/profile", ProfilePage);
  // A cell item returns its value alone, a bracketed one keeps its label, and commas join them in
  // the order asked.
  EXPECT_EQ(Dm->GetProfile(QStringLiteral("7203"), QStringLiteral("決算,【海外】")), QStringLiteral("3月,【海外】55"));
  EXPECT_EQ(Targets().back(), QByteArray("/jp/quote/7203.T/profile"));
  // An empty first item leaves its place; an unknown item is empty.
  EXPECT_EQ(Dm->GetProfile(QStringLiteral("7203"), QStringLiteral(",【特色】,住所")),
            QStringLiteral(",【特色】 世界首位級の自動車メーカー,"));
  TGetKB r;
  EXPECT_TRUE(Dm->GetKBProfile(QStringLiteral("7203"), r));
  EXPECT_EQ(r.Kesn, QStringLiteral("3月"));
  EXPECT_EQ(r.Txt, QStringLiteral("【特色】 世界首位級の自動車メーカー\r\n【連結事業】自動車90、金融6\r\n【海外】55"));
  // No page, no profile.
  EXPECT_TRUE(Dm->GetProfile(QStringLiteral("6758"), QStringLiteral("決算")).isEmpty());
  EXPECT_FALSE(Dm->GetKBProfile(QStringLiteral("6758"), r));
}

}  // namespace
