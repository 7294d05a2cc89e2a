// The check of a group's import list from a file or the clipboard: market
// classes, the Hong Kong symbols, registration of unknown Japanese stocks
// from the quote site (the loopback test server) and the messages.
#include "screening/GroupImport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "GroupMaster.h"
#include "common/LoopbackServer.h"
#include "common/TestSupport.h"
#include "datastore/masters/LibDm.h"
#include "download/WebDm.h"
#include "platform/TextCodec.h"

namespace {

// Follows an import list from raw text to the messages shown at the end. Text or a Shift-JIS file
// is split into lines, CheckGrpImport sorts each line into kept or refused, and the result is
// turned into the two message texts. The check reaches the master and the registration only
// through two callbacks. Most tests pass in small lambdas for them, while the last one uses a real
// master table and the web module against the loopback server.
TEST(GrpImportLines, TextAndShiftJisFileGiveTrimmedLinesWithoutBlanks) {
  // The sample mixes CR LF, a lone CR and a lone LF, and each of them ends a line. Spaces are cut
  // at the ends, and the empty line is dropped.
  EXPECT_EQ(SplitGrpLines(QStringLiteral("  7203,トヨタ \r\n\r\n6758\r9984\n")),
            QStringList({QStringLiteral("7203,トヨタ"), QStringLiteral("6758"), QStringLiteral("9984")}));
  TScopedProgramFolder folder;
  const QString file = folder.Path() + QStringLiteral("list.csv");
  ASSERT_TRUE(WriteFileBytes(file, ToSjis(QStringLiteral("7203,トヨタ自動車\r\n6758,ソニー\r\n"))));
  QStringList lines;
  ASSERT_TRUE(ReadGrpLines(file, lines));
  EXPECT_EQ(lines, QStringList({QStringLiteral("7203,トヨタ自動車"), QStringLiteral("6758,ソニー")}));
  EXPECT_FALSE(ReadGrpLines(folder.Path() + QStringLiteral("missing.csv"), lines));
}

TEST(GrpImportCheck, SortsLinesByClassMasterAndRegistration) {
  const QSet<QString> master = {QStringLiteral("7203"), QStringLiteral("1234.HK"), QStringLiteral("AAPL")};
  const auto inMaster = [&](const QString& code) { return master.contains(code); };
  QStringList asked;
  // Notes each code it is asked for and succeeds for 9984 only, so a case can tell a refusal after
  // a lookup from a refusal without one.
  const auto registerCd = [&](const QString& code, QString& name) {
    asked << code;
    if (code != QLatin1String("9984")) return false;
    name = QStringLiteral("ソフトバンクグループ");
    return true;
  };
  const struct {
    const char* Name;
    const char* Line;
    bool Cnv5To4;
    bool CdMst;
    const char* Kept;  // the line as it stays; empty when it is refused
    // Tells whether the registration callback is called at all, whatever its answer: 6758 is asked
    // for and still refused.
    bool Asked;
  } cases[] = {
      {"no market class", "銘柄名,コード", true, true, "", false},
      {"in the master", "7203,トヨタ", true, true, "7203,トヨタ", false},
      {"five-digit Hong Kong code converted", "01234.HK,騰訊", true, true, "1234.HK,騰訊", false},
      {"not converted without the option", "01234.HK,騰訊", false, true, "", false},
      {"unknown Japanese stock registered", "9984", true, true, "9984", true},
      {"unknown Japanese stock not found on the site", "6758", true, true, "", true},
      {"no registration without the option", "9984", true, false, "", false},
      {"unknown US stock is never looked up", "MSFT", true, true, "", false},
  };
  for (const auto& c : cases) {
    // The lambda adds to this list by reference, so codes from the case before must be removed.
    asked.clear();
    const TGrpImport r = CheckGrpImport({QString::fromUtf8(c.Line)}, c.Cnv5To4, c.CdMst, inMaster, registerCd);
    const QString kept = QString::fromUtf8(c.Kept);
    // The whole line is kept, not just its code. On conversion only the code changes: 01234.HK
    // becomes 1234.HK, which the master knows, and the text after the comma stays.
    EXPECT_EQ(r.Lines, kept.isEmpty() ? QStringList() : QStringList({kept})) << c.Name;
    // A line ends up on exactly one side: either kept, or listed as one error.
    EXPECT_EQ(r.Errors.size(), kept.isEmpty() ? 1 : 0) << c.Name;
    EXPECT_EQ(!asked.isEmpty(), c.Asked) << c.Name;
  }
}

TEST(GrpImportCheck, KeepsFileOrderAndComposesTheMessages) {
  const auto inMaster = [](const QString& code) { return code == QLatin1String("7203"); };
  const auto registerCd = [](const QString& code, QString& name) {
    // The name is set even when the answer is false; only codes starting with 9 count as
    // registered.
    name = QStringLiteral("名") + code;
    return code.startsWith(u'9');
  };
  const TGrpImport r = CheckGrpImport({QStringLiteral("9001"), QStringLiteral("x,y"), QStringLiteral("7203"),
                                       QStringLiteral("9002"), QStringLiteral("見出し")},
                                      true, true, inMaster, registerCd);
  // Of five lines three stay, in file order: the known 7203 keeps its place between the two newly
  // registered codes.
  EXPECT_EQ(r.Lines, QStringList({QStringLiteral("9001"), QStringLiteral("7203"), QStringLiteral("9002")}));
  EXPECT_EQ(GrpRegisteredText(r), QStringLiteral("銘柄マスタへ [ 2 銘柄] 簡易登録しました\r\n\r\n"
                                                 "9001：名9001\r\n9002：名9002"));
  // Errors show the refused line in full, as in x,y, so the user can find it in the source.
  EXPECT_EQ(GrpImportErrorText(r), QStringLiteral("*** 読込エラーが [ 2 件] ありました ***\r\n\r\nx,y\r\n見出し"));
  EXPECT_TRUE(GrpRegisteredText(TGrpImport{}).isEmpty());
  EXPECT_TRUE(GrpImportErrorText(TGrpImport{}).isEmpty());
}

// The registration through the price-file module: the quote page of the
// loopback server gives the name, and the stock is in the master after it.
TEST(GrpImportCheck, RegistersFromTheQuotePageIntoTheMaster) {
  TLoopbackServer server;
  // Only the page for 9984 exists. Any other path gets a 404, which is how 9983 comes to be
  // refused.
  server.OnOther([](TLoopbackServer::TExchange& ex) {
    if (ex.Request().Path == "/jp/quote/9984")
      ex.SendAnswer(200, QStringLiteral("<html><span>ソフトバンクグループ(株)【9984.T】</span><span>東証PRM</span>"
                                        "<span>情報・通信業</span><span>前日比</span></html>")
                             .toUtf8());
    else
      ex.SendAnswer(404, "<html>no such page</html>");
  });
  TLibDmF lib;
  // The master starts with no rows, so 9984 can only be found at the end if the registration added
  // it.
  lib.cdsCd->CreateDataSet();
  TWebDmF web;
  web.SetRetryWait([](int) {});
  web.Options.JPSiteUrl = server.Url(QStringLiteral("/jp"));
  // The registration function is given no web module and finds it through the global pointer. This
  // guard swaps the pointer and puts the old one back. Being declared after web, it is destroyed
  // first, so the pointer never outlives the module it names.
  struct TSetWeb {
    TWebDmF* Previous = WebDmF;
    explicit TSetWeb(TWebDmF* dm) { WebDmF = dm; }
    ~TSetWeb() { WebDmF = Previous; }
  } setWeb(&web);
  const auto inMaster = [&](const QString& code) { return GrpCodeInMaster(*lib.cdsCd, code); };
  const TGrpImport r = CheckGrpImport({QStringLiteral("9984,SBG"), QStringLiteral("9983")}, true, true, inMaster,
                                      RegisterGrpCodeFromWeb);
  // The name is cut out of the page heading: the company suffix and the bracketed code are left
  // off.
  EXPECT_EQ(r.Registered, QStringList({QStringLiteral("9984：ソフトバンクグループ")}));
  // The imported line keeps its own text, SBG; the name from the site goes into the registration
  // list only.
  EXPECT_EQ(r.Lines, QStringList({QStringLiteral("9984,SBG")}));
  EXPECT_EQ(r.Errors, QStringList({QStringLiteral("9983")}));
  EXPECT_TRUE(GrpCodeInMaster(*lib.cdsCd, QStringLiteral("9984")));
}

}  // namespace
