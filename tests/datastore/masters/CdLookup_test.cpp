/*
 * Checks how codes become names, captions, search results and page addresses. Lookups by code go
 * through cdsCd_, the second view of the stock master, so they leave the cursor of cdsCd alone and
 * find nothing once cdsCd_ is closed. The fixture fills the sample rows before each of its tests,
 * while the CdNameTest cases work without a master. Trade kind names come from cdsTr, which its
 * test fills itself.
 */
#include "datastore/masters/CdLookup.h"

#include <gtest/gtest.h>

#include "CdFixture.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/settings/Settings.h"

namespace {

class CdLookupTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  TScopedProgramFolder Folder;
  TLibDmF Dm;
  void SetUp() override { FillSampleRows(Dm); }
};

}  // namespace

TEST_F(CdLookupTest, FindAndName) {
  EXPECT_TRUE(FindCd_("7203"));
  EXPECT_TRUE(FindCd_("usdjpy=x"));  // stored in upper case
  EXPECT_EQ(Dm.cdsCd_->FieldByName("Cd")->AsString(), "USDJPY=X");
  EXPECT_TRUE(FindCd_("UsdJpy=X"));
  EXPECT_FALSE(FindCd_("7204"));

  EXPECT_EQ(GetCdNam("7203"), QString::fromUtf8("トヨタ自動車"));
  EXPECT_EQ(GetCdNam("7203", 4), QString::fromUtf8("トヨタ自"));  // characters, not bytes
  EXPECT_EQ(GetCdNam("AAPL", 3), "App");
  // A length of 0 means the whole name, while a negative one gives an empty text.
  EXPECT_EQ(GetCdNam("7203", -1), "");
  EXPECT_EQ(GetCdNam(""), "");
  EXPECT_EQ(GetCdNam("nothing"), "");
  Dm.cdsCd->Locate("Cd", "0000");
  Dm.cdsCd->Edit();
  Dm.cdsCd->FieldByName("Nam")->SetAsString("ctrl");
  Dm.cdsCd->Post();
  // The last argument decides whether the control row 0000 counts as nameless: with true its name
  // is held back even though the field is filled.
  EXPECT_EQ(GetCdNam("0000", 0, false), "ctrl");
  EXPECT_EQ(GetCdNam("0000", 0, true), "");

  // Looking up leaves the tree's cursor where it was.
  ASSERT_TRUE(LocateCd("1332"));
  GetCdNam("AAPL");
  EXPECT_EQ(Dm.cdsCd->FieldByName("Cd")->AsString(), "1332");

  CloseCds(*Dm.cdsCd_);
  EXPECT_FALSE(FindCd_("7203"));
  EXPECT_EQ(GetCdNam("7203"), "");
}

TEST_F(CdLookupTest, Captions) {
  const QString toyota = QString::fromUtf8("トヨタ自動車");
  EXPECT_EQ(MakeCdCaption("7203", "X", true), QString::fromUtf8("7203：X"));
  EXPECT_EQ(MakeCdCaption("7203", "X", false), "X");
  // An empty caption falls back to the name in the master, and the code is then left out even
  // though the last argument asks for it.
  EXPECT_EQ(MakeCdCaption("7203", "", true), toyota);
  EXPECT_EQ(MakeCdCaption("", "X", true), "X");
  TreeCodeDsp = true;
  EXPECT_EQ(GetCdCaption("7203"), QString::fromUtf8("7203：") + toyota);
  TreeCodeDsp = false;
  EXPECT_EQ(GetCdCaption("7203"), toyota);
  EXPECT_EQ(GetCdCaption("7204"), "");
}

TEST_F(CdLookupTest, TradeKindNames) {
  // The kind * has a name that needs no master: cdsTr is still closed here, and 1 finds nothing
  // for that reason.
  EXPECT_EQ(GetTrNam("*"), QString::fromUtf8("信用買建"));
  EXPECT_EQ(GetTrNam("1"), "");  // closed master
  Dm.cdsTr->CreateDataSet();
  for (auto [tr, nam] : {std::pair{"1", "現物買"}, std::pair{"A", "信買建"}}) {
    Dm.cdsTr->Append();
    Dm.cdsTr->FieldByName("Tr")->SetAsString(tr);
    Dm.cdsTr->FieldByName("Nam")->SetAsString(QString::fromUtf8(nam));
    Dm.cdsTr->Post();
  }
  Dm.cdsTr->SetIndexFieldNames("Tr");
  EXPECT_EQ(GetTrNam("A"), QString::fromUtf8("信買建"));
  EXPECT_EQ(GetTrNam("1"), QString::fromUtf8("現物買"));
  EXPECT_EQ(GetTrNam("a"), "");  // exact
  EXPECT_EQ(GetTrNam(""), "");
}

// Company forms and fund suffixes are cut off, full-width spaces disappear, and a run of
// half-width spaces between words shrinks to one. A half-width ? becomes a full-width minus sign.
TEST(CdNameTest, NormalizeCdNam) {
  struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"（株）トヨタ自動車&nbsp;", "トヨタ自動車"},
      {"トヨタ自動車(株)&NBSP;", "トヨタ自動車"},
      {"ＮＥＸＴ　ＦＵＮＤＳ　日経２２５連動型上場投信　ETF", "ＮＥＸＴＦＵＮＤＳ日経２２５連動型"},
      {"ｉシェアーズ　コア　日経225　ETF", "ｉシェアーズコア日経225"},
      {"ABC   DEF  GHI", "ABC DEF GHI"},
      {"ABC    DEF", "ABC DEF"},
      {"日本ビルファンド投資法人", "日本ビルファンド"},
      {"上場インデックスファンド米国株式", "米国株式"},
      {"上場指数投資信託ＸＹ", "ＸＹ"},
      {"GOLD ETFS*", "GOLD"},
      {"A?B", "A－B"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeCdNam(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

TEST(CdNameTest, MatchCdMask) {
  EXPECT_TRUE(MatchCdMask("72??", "7203"));
  EXPECT_FALSE(MatchCdMask("72??", "72034"));
  EXPECT_FALSE(MatchCdMask("7203", "7203"));  // no "?"
  EXPECT_TRUE(MatchCdMask("usd???" "=x", "USDJPY=X"));
  EXPECT_FALSE(MatchCdMask("73??", "7203"));
  EXPECT_FALSE(MatchCdMask("72???", "7203"));
}

TEST_F(CdLookupTest, FindCdList) {
  // The old entry shows that a search replaces the list's content.
  QStringList list = {"stale"};
  FindCdList("72??", list, false);
  EXPECT_EQ(list, QStringList({QString::fromUtf8("7203：トヨタ自動車")}));
  FindCdList(QString::fromUtf8("トヨタ"), list, false);
  EXPECT_EQ(list.size(), 2);         // the stock and the ADR
  FindCdList("apple", list, false);  // names compare with case
  EXPECT_TRUE(list.isEmpty());
  FindCdList("", list, false);
  EXPECT_TRUE(list.isEmpty());
  // The control row only when asked for.
  FindCdList("00??", list, false);
  EXPECT_TRUE(list.isEmpty());
  FindCdList("00??", list, true);
  EXPECT_EQ(list, QStringList({QString::fromUtf8("0000：")}));
}

TEST(CdNameTest, ExpandCdInUrl) {
  EXPECT_EQ(ExpandCdInUrl("https://q.example/%5D.html", "0386.HK"), "https://q.example/00386.html");
  EXPECT_EQ(ExpandCdInUrl("https://q.example/%5d/%5D", "5.HK"), "https://q.example/00005/00005");
  // The number is what stands before the dot, padded to five digits; a code with no dot, or with
  // no digits before it, gives 00000.
  EXPECT_EQ(ExpandCdInUrl("https://q.example/%5d", "0386"), "https://q.example/00000");
  EXPECT_EQ(ExpandCdInUrl("https://q.example/%5d", "AB.HK"), "https://q.example/00000");
  EXPECT_EQ(ExpandCdInUrl("https://q.example/?c=%s&d=%S", "7203"), "https://q.example/?c=7203&d=7203");
  EXPECT_EQ(ExpandCdInUrl("https://q.example/?c=%s", ""), "https://q.example/?c=%s");
  EXPECT_EQ(ExpandCdInUrl("https://q.example/", "7203"), "https://q.example/");
}

TEST(CdNameTest, OpenBrowsKsURLUsesTheRegisteredPageOpener) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  QString url, name = "x";
  bool tmpl = true;
  OpenBrowsKsURL();  // nothing registered: nothing happens
  SetShowWebPage([&](const QString& u, const QString& n, bool t) {
    url = u;
    name = n;
    tmpl = t;
  });
  BrowsKsURL = "https://fx.example/HKDJPY=X";
  OpenBrowsKsURL();
  // The registered function holds references to this test's local variables, so it is removed
  // before they go out of scope.
  SetShowWebPage({});
  EXPECT_EQ(url, "https://fx.example/HKDJPY=X");
  EXPECT_EQ(name, "");
  EXPECT_FALSE(tmpl);
}
