// The master editor's checks, edits, item filter, search and web check.
#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "common/LoopbackServer.h"
#include "datastore/masters/MarketLists.h"
#include "download/DownloadRecords.h"
#include "download/WebDm.h"
#include "maintenance/CdMasterEdit.h"

namespace {

// Sets only the three text fields and turns every flag to "0"; a test that needs more, such as Sj,
// assigns it afterwards. The text goes in as typed, neither trimmed nor upper-cased, so the code
// under test has to do that itself.
TCdInput Input(const char* kn, const char* cd, const char* nam) {
  TCdInput in;
  in.Kn = QString::fromUtf8(kn);
  in.Cd = QString::fromUtf8(cd);
  in.Nam = QString::fromUtf8(nam);
  in.Flags.fill(QStringLiteral("0"));
  return in;
}

class CdMasterEditTest : public MasterTest {};

// Several rows hold two faults at once, and the expected text shows which check runs first: "prn"
// comes with a blank kind and a blank name, yet the code is what gets refused. The messages quote
// the code upper-cased. Selected matters to caChange, where keeping the selected row's own code
// passes and taking that of another existing row does not.
TEST_F(CdMasterEditTest, InputChecksInTheirOrder) {
  const struct {
    const char* Name;
    int Action;
    const char *Kn, *Cd, *Nam, *Selected;
    const char* Fault;  // "" when it passes
  } cases[] = {
      {"a new code", caAdd, "A0", "9999", "新会社", "7203", ""},
      {"PRN before anything else", caAdd, "", "prn", "", "7203", "コード「PRN」は使用できません　(ＯＳエラー)"},
      {"a device name", caAdd, "A0", "CON", "名", "7203", "コード「CON」は使用できません　(ＯＳエラー)"},
      {"a device before an extension", caAdd, "A0", "aux.hk", "名", "7203", "コード「AUX.HK」は使用できません　(ＯＳエラー)"},
      {"a parent path", caAdd, "A0", "../x", "名", "7203", "コード「../X」はファイル名に使えない文字（\\ / : * ? \" < > | [ ] 先頭の . など）を含んでいます"},
      {"a path separator", caAdd, "A0", "A/B", "名", "7203", "コード「A/B」はファイル名に使えない文字（\\ / : * ? \" < > | [ ] 先頭の . など）を含んでいます"},
      {"the control row", caAdd, "A0", "0000", "名", "7203", "コード「0000」は管理用の行なので使用できません"},
      {"used in another case", caAdd, "B0", "ibm", "名", "7203", "このコードは「既に使用」されているので新規追加できません"},
      {"changing the selected row", caChange, "A0", "7203", "トヨタ", "7203", ""},
      {"changing to another row's code", caChange, "A0", "6758", "名", "7203", "このコードは「既に使用」されているので変更できません"},
      {"changing to an unknown code passes", caChange, "A0", "9999", "名", "7203", ""},
      {"blank kind", caAdd, "", "9999", "名", "7203", "区分が「空白」です"},
      {"blank code", caAdd, "A0", "", "名", "7203", "コードが「空白」です"},
      {"blank name", caAdd, "A0", "9999", "　", "7203", "銘柄名が「空白」です"},
      {"a device name is only refused when adding", caChange, "A0", "PRN", "名", "PRN", ""},
  };
  for (const auto& c : cases) {
    const QString fault =
        CdInputFault(c.Action, Input(c.Kn, c.Cd, c.Nam), QString::fromUtf8(c.Selected), *Lib->cdsCd);
    // An empty Fault means the input must pass, since CdInputFault answers with an empty string
    // when it finds nothing.
    EXPECT_EQ(fault, QString::fromUtf8(c.Fault)) << c.Name;
  }
}

TEST_F(CdMasterEditTest, AddAndChangeWriteTheRowInItsStoredForm) {
  // Lower case and padding on purpose: "b0" and "msft" must be stored as B0 and MSFT, and the name
  // without the blanks around it. The lookups below use the stored form.
  TCdInput in = Input("b0", "msft", " マイクロソフト ");
  in.Sj = QStringLiteral("NQ");
  in.Flags[4] = QStringLiteral("1");  // NQ100
  EXPECT_EQ(ApplyCdInput(*Lib->cdsCd, caAdd, in), caAdd);
  EXPECT_EQ(Value(QStringLiteral("MSFT"), TCdField::Kn), QStringLiteral("B0"));
  EXPECT_EQ(Value(QStringLiteral("MSFT"), TCdField::Nam), QStringLiteral("マイクロソフト"));
  EXPECT_EQ(Value(QStringLiteral("MSFT"), TCdField::NQ100), QStringLiteral("1"));

  TCdInput change = Input("A0", "7203", "トヨタ");
  // The visible text goes through ReadFlagCell first, as "1:大型株" gives "1". The position in Flags
  // picks the field: index 2 ends up in Tpx, index 4 above in NQ100.
  change.Flags[2] = ReadFlagCell(QStringLiteral("1:大型株"), '3');
  EXPECT_EQ(ApplyCdInput(*Lib->cdsCd, caChange, change), caChange);
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Nam), QStringLiteral("トヨタ"));
  EXPECT_EQ(Value(QStringLiteral("7203"), TCdField::Tpx), QStringLiteral("1"));

  // Counted after the add, so the refused change has a baseline. CdInputFault lets a change to the
  // unknown code 9999 pass, so ApplyCdInput is the step that must turn it into caCancel.
  const int rows = Rows();
  EXPECT_EQ(ApplyCdInput(*Lib->cdsCd, caChange, Input("A0", "9999", "名")), caCancel);
  EXPECT_EQ(CdActionWord(caCancel), QStringLiteral("キャンセル"));
  EXPECT_EQ(Rows(), rows) << "a change of a missing code writes nothing";
  EXPECT_EQ(DeleteCdRow(*Lib->cdsCd, QStringLiteral("9999")), caCancel);
  EXPECT_EQ(DeleteCdRow(*Lib->cdsCd, QStringLiteral("ibm")), caDelete);
  EXPECT_EQ(Value(QStringLiteral("IBM"), TCdField::Cd), QStringLiteral("<none>"));
}

// A cell holds the label with its code in brackets, or the label alone; both must lead to the same
// code. An entry that is not in the list gives an empty string, even when it has a bracketed code
// as in "火星株式 (ZZ)".
TEST(CdInputCells, ReadBackCodeListsAndFlags) {
  const QStringList kinds = KnListRows();
  const QStringList markets = SijoListRows();
  EXPECT_EQ(ReadCodeListCell(QStringLiteral("米国株式 (B0)"), kinds), QStringLiteral("B0"));
  EXPECT_EQ(ReadCodeListCell(QStringLiteral("米国株式"), kinds), QStringLiteral("B0"));
  EXPECT_EQ(ReadCodeListCell(QStringLiteral("火星株式 (ZZ)"), kinds), QString());
  const QStringList picks = CodeListPicks(markets, true);
  EXPECT_TRUE(picks.contains(QStringLiteral("東証PRM (P1)")));
  EXPECT_FALSE(picks.contains(QStringLiteral("大型株 (X1)"))) << "size classes are no market";
  // Joining the picks lets one search for ＜ cover all the entries.
  EXPECT_FALSE(CodeListPicks(GyoshGrpListRows(), false).join(u'|').contains(u'＜')) << "headings left out";

  // Max is the highest digit the flag accepts. "3:小型株" reads as "3" up to '3' but as "0" up to
  // '1'. What follows the digit is ignored, and blank or non-numeric text gives "0", not an empty
  // string.
  const struct {
    const char* Text;
    char Max;
    const char* Value;
  } flags[] = {{"1:大型株", '3', "1"}, {"3:小型株", '3', "3"}, {"3:小型株", '1', "0"}, {"x", '1', "0"},
               {"", '1', "0"},         {"1:ごみ", '1', "1"}};
  for (const auto& f : flags)
    EXPECT_EQ(ReadFlagCell(QString::fromUtf8(f.Text), f.Max), QString::fromUtf8(f.Value)) << f.Text;
}

TEST_F(CdMasterEditTest, ItemRangeFiltersByKindMarketOrFlagValue) {
  const struct {
    const char* Name;
    int Item;
    bool ByGs;
    const char* Codes;  // in the grid's order
  } cases[] = {
      {"Nikkei 225 members", 1, false, "1332,7203"},
      {"prime market", 3, false, "1332,6501,7203"},
      {"prime market by industry", 3, true, "1332,6501,7203"},
      {"mid caps are Tpx 2", 5, false, "6501"},
      {"small caps are Tpx 3", 6, false, "6758"},
      {"Hang Seng members", 16, false, "0005.HK"},
      {"kind only", 26, false, "1321"},
      {"indices keep the control row out", 27, false, "^N225,_1"},
  };
  TClientDataSet clone;
  // One clone serves all the cases, so each SetCdRange must replace the range before it. If ranges
  // added up, the later lists would come out empty.
  clone.CloneCursor(*Lib->cdsCd, true);
  for (const auto& c : cases) {
    SetCdRange(clone, CdItemRange(c.Item, c.ByGs));
    QStringList codes;
    for (clone.First(); !clone.Eof(); clone.Next()) codes << clone.FieldByName(QStringLiteral("Cd"))->AsString();
    EXPECT_EQ(codes.join(u','), QString::fromUtf8(c.Codes)) << c.Name;
  }
  // Item 3 covers 1332, 6501 and 7203, but the hint counts trash apart: 6501 lies in the trash, so
  // it reads 2 銘柄 plus ごみ箱 1.
  SetCdRange(clone, CdItemRange(3, false));
  EXPECT_EQ(CdRangeHint(clone, 3), QStringLiteral(" ＜東証プライム＞ 2 銘柄　(ごみ箱 1)　"));
  EXPECT_EQ(CdItemRange(0, false).Class, -1) << "a heading filters nothing";
  DropCdRange(clone);
  EXPECT_EQ(clone.RecordCount(), Rows());
}

// The grid decides by kind and item together: HSI shows for C0 under items 15 and 16 but not 17.
// The input panel is asked by kind alone, so there HSI shows for C0 whatever the item.
TEST(CdColumns, ShownByKindAndItem) {
  using F = TCdField;
  EXPECT_TRUE(CdGridShows(F::HSI, QStringLiteral("C0"), 15));
  EXPECT_TRUE(CdGridShows(F::HSI, QStringLiteral("C0"), 16));
  EXPECT_FALSE(CdGridShows(F::HSI, QStringLiteral("C0"), 17)) << "Shanghai";
  EXPECT_FALSE(CdGridShows(F::Tpx, QStringLiteral("B0"), 29));
  EXPECT_TRUE(CdGridShows(F::SP500, QStringLiteral("B0"), 29));
  EXPECT_TRUE(CdGridShows(F::Rate, QStringLiteral("VU"), 22));
  EXPECT_TRUE(CdGridShows(F::Nam, QStringLiteral("KW"), 41));
  EXPECT_TRUE(CdInputShows(F::HSI, QStringLiteral("C0")));
  EXPECT_FALSE(CdInputShows(F::Ns, QStringLiteral("B0")));
  EXPECT_TRUE(CdInputShows(F::Dust, QStringLiteral("KW")));
}

// Only the start and the end are compared, which leaves the middle of the guide free to change. An
// empty column name must give the general text for the kind.
TEST(CdEntryGuide, EndsWithTheAddHint) {
  const QString tpx = CdEntryGuide(QStringLiteral("A0"), QStringLiteral("Tpx"));
  EXPECT_TRUE(tpx.startsWith(QStringLiteral("[市場]を「東証プライム」として選んで下さい\r\n")));
  EXPECT_TRUE(tpx.endsWith(QStringLiteral("\r\n\r\n[新規追加]は、似通った銘柄を表示し\r\nコードと銘柄名を変更するのが一番簡単です")));
  EXPECT_TRUE(CdEntryGuide(QStringLiteral("VJ"), {}).startsWith(QStringLiteral("[市場][業種][コード]は任意です")));
}

TEST_F(CdMasterEditTest, SearchByNameListsEveryMatchOfTheWholeMaster) {
  TClientDataSet clone;
  clone.CloneCursor(*Lib->cdsCd, true);
  // The range leaves a single row, yet four names match below. The search must therefore look past
  // the range and put it back afterwards.
  SetCdRange(clone, CdItemRange(29, false));  // NYSE only
  EXPECT_EQ(FindCdByName(clone, QStringLiteral("日")),
            (QStringList{QStringLiteral("日本水産 <1332>"), QStringLiteral("日立製作所 <6501>"),
                         QStringLiteral("日経225連動型 <1321>"), QStringLiteral("日経平均 <^N225>")}));
  EXPECT_TRUE(FindCdByName(clone, QStringLiteral("火星")).isEmpty());
  EXPECT_EQ(clone.RecordCount(), 1) << "the range stays";
  // A search entry has the form "name <code>" and these two helpers take it apart. Without the
  // brackets the code is empty, so a bare name is not taken for a code.
  EXPECT_EQ(CodeOfSearchEntry(QStringLiteral("日本水産 <1332>")), QStringLiteral("1332"));
  EXPECT_EQ(NameOfSearchEntry(QStringLiteral("日本水産 <1332>")), QStringLiteral("日本水産"));
  EXPECT_EQ(CodeOfSearchEntry(QStringLiteral("日本水産")), QString());
  EXPECT_TRUE(IsCodeText(QStringLiteral("0005.HK")));
  EXPECT_FALSE(IsCodeText(QStringLiteral("トヨタ")));
}

// The result is padded to four digits: "9" plus 1 is 10, written "0010". Stepping below "0000" is
// refused, as is text that is no plain number, the sign in "-5" included.
TEST(CdSearchBox, UpAndDownStepFourDigitCodes) {
  const struct {
    const char* Text;
    int Delta;
    bool Stepped;
    const char* Next;
  } cases[] = {{"0001", -1, true, "0000"}, {"7203", 1, true, "7204"}, {"9", 1, true, "0010"},
               {"0000", -1, false, ""},    {"IBM", 1, false, ""},     {"-5", 1, false, ""}};
  for (const auto& c : cases) {
    QString next;
    EXPECT_EQ(StepCdNumber(QString::fromUtf8(c.Text), c.Delta, next), c.Stepped) << c.Text;
    // After a refusal next is left unchecked; the empty Next in those rows is no promise about its
    // content.
    if (c.Stepped) EXPECT_EQ(next, QString::fromUtf8(c.Next)) << c.Text;
  }
}

// A group number needs three things together: kind A4 in either case, a code starting with "_",
// and a valid group character after it. "_1" gives 1; 0 stands for no group.
TEST(CdGroupQuestion, OnlyForIndexCodesOfAGroup) {
  EXPECT_EQ(CdInputGroup(Input("A4", "_1", "名")), 1);
  EXPECT_EQ(CdInputGroup(Input("a4", "_a", "名")), GrpCodeToIndex(QStringLiteral("_a")));
  EXPECT_EQ(CdInputGroup(Input("A4", "^N225", "名")), 0) << "no \"_\"";
  EXPECT_EQ(CdInputGroup(Input("A4", "_#", "名")), 0) << "no group character";
  EXPECT_EQ(CdInputGroup(Input("A0", "_1", "名")), 0) << "not an index";
}

TEST_F(CdMasterEditTest, WebCheckAsksTheQuoteSiteAndWritesNothing) {
  TLoopbackServer server;
  // Only 9984 has a page. Any other path gets a real 404, which lets the test tell a site that
  // answers "unknown" from one that cannot be reached.
  server.OnOther([](TLoopbackServer::TExchange& ex) {
    if (ex.Request().Path == "/jp/quote/9984")
      ex.SendAnswer(200, QStringLiteral("<html><span>ソフトバンクグループ(株)【9984.T】</span><span>東証PRM</span>"
                                        "<span>情報・通信業</span><span>前日比</span></html>")
                             .toUtf8());
    else
      ex.SendAnswer(404, "<html>no such page</html>");
  });
  TWebDmF web;
  // Takes the pause out of the retries, so the unreachable case at the end does not slow the test.
  web.SetRetryWait([](int) {});
  web.Options.JPSiteUrl = server.Url(QStringLiteral("/jp"));
  // WebCheckCd takes no module as an argument, so the global WebDmF is swapped for the test's own.
  // The destructor puts the old pointer back even when an ASSERT leaves early. Being declared
  // after web, setWeb is destroyed first, and the global is not left pointing at a dead object.
  struct TSetWeb {
    TWebDmF* Previous = WebDmF;
    explicit TSetWeb(TWebDmF* dm) { WebDmF = dm; }
    ~TSetWeb() { WebDmF = Previous; }
  } setWeb(&web);
  const int rows = Rows();
  TGetKB found;
  ASSERT_TRUE(WebCheckCd(QStringLiteral("9984"), found));
  EXPECT_EQ(found.Nam, QStringLiteral("ソフトバンクグループ"));
  EXPECT_EQ(found.Kn, QStringLiteral("A0"));
  EXPECT_EQ(found.Sj, QStringLiteral("P1"));
  EXPECT_EQ(Rows(), rows);
  TGetKB missing;
  // Filled beforehand to prove that the call clears it when the site has answered.
  QString unreached = QStringLiteral("stale");
  EXPECT_FALSE(WebCheckCd(QStringLiteral("9983"), missing, &unreached));
  EXPECT_TRUE(unreached.isEmpty()) << "the site answered: the code is unknown to it";

  // No network: no verdict on the code, and the reason why.
  int closedPort = 0;
  {
    // Opening and closing a server yields a port that was just free, so a connection to it is
    // refused. The number has to be read before the block ends.
    TLoopbackServer gone;
    closedPort = gone.Port();
  }
  web.Options.JPSiteUrl = QStringLiteral("http://127.0.0.1:%1/jp").arg(closedPort);
  TGetKB none;
  EXPECT_FALSE(WebCheckCd(QStringLiteral("9984"), none, &unreached));
  EXPECT_TRUE(unreached.contains(QStringLiteral("接続できません"))) << unreached.toStdString();
}

}  // namespace
