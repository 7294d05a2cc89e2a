// The options dialog's settings table: every row tied to a settings key,
// the range checks with their messages, the reset of a tab and the broker's
// real-time rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/options/OptionTable.h"
#include "common/SettingsGuard.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/Settings.h"

namespace {

// Checks the table against itself, the settings keys and the check order first, then runs sample
// inputs through the range checks.
TEST(OptionTable, EveryRowIsUniqueAndTheChecksFollowTheTable) {
  QSet<QString> names;
  for (const TOptionItem& i : OptionItems()) {
    // Rows are looked up by control name, so a second row with the same name would make the lookup
    // ambiguous.
    EXPECT_FALSE(names.contains(i.ControlName())) << i.Control;
    names.insert(i.ControlName());
    if (i.Kind == TOptKind::Radio || i.Kind == TOptKind::Combo) EXPECT_GE(i.ItemTexts().size(), 2) << i.Control;
  }
  // Each row stores under a key of Ruvelo.ini (two under the chart file's).
  QSet<QString> keys;
  for (const TIniKey& k : IniKeys()) keys.insert(k.Key);
  int chartFile = 0;
  for (const TOptionItem& i : OptionItems()) {
    const QString key = OptionIniKey(i);
    // An empty key marks a row kept in the chart file. Counting these rows and expecting exactly
    // two catches a row that loses its key by mistake, which would otherwise pass unnoticed.
    if (key.isEmpty())
      ++chartFile;
    else
      EXPECT_TRUE(keys.contains(key)) << i.Control;
  }
  EXPECT_EQ(chartFile, 2);
  // The order is a list of plain strings, so a misspelt control name shows up only as a failed
  // lookup here.
  for (const char* c : OptionCheckOrder()) EXPECT_NE(FindOptionItem(QString::fromLatin1(c)), nullptr) << c;
  // Every time of day is checked before the dialog stores anything.
  for (const TOptionItem& i : OptionItems())
    if (i.Kind == TOptKind::TimeEdit)
      EXPECT_NE(std::find_if(OptionCheckOrder().begin(), OptionCheckOrder().end(),
                             [&](const char* c) { return i.ControlName() == QLatin1String(c); }),
                OptionCheckOrder().end())
          << i.Control;
  const QString pct = QStringLiteral("入力が範囲外です。「０～１００」％を指定、１００％で週足なし");
  const QString time = QStringLiteral("入力が範囲外です。「00:00～23:59」を指定してください");
  const struct {
    const char* Control;
    const char* Text;
    QString Message;  // empty: accepted
  } cases[] = {
      {"StartWebDtE", "16", {}},
      {"StartWebDtE", "24", QStringLiteral("入力が範囲外です。「１６～２３」時を指定してください")},
      {"ThreadCntE", "100", {}},
      {"ThreadCntE", "0", QStringLiteral("入力が範囲外です。「１～１００」を指定してください")},
      {"AllWebYearE", "51",
       QStringLiteral("入力が範囲外です。「１～５０」年を指定してください\n\n"
                      "※ヤフーの履歴情報によります：現在1991年以降、つまり２６程度のようです")},
      {"OverWebDayE", "1001",
       QStringLiteral("入力が範囲外です。「１～１０００」日を指定してください\n\n※２５０日で約１年間です")},
      // The left width takes 5..95 although its message names 0..100.
      {"Chart3LE", "4", pct},
      {"Chart3LE", "95", {}},
      {"Chart3LE", "96", pct},
      {"Chart3HE", "0", {}},
      {"TreeDnHE", "100", pct},
      {"FunMaxReadE", "100000", {}},
      {"FunMaxReadE", "999",
       QStringLiteral("入力が範囲外です。「１０００～１００００００」足本数を指定、初期値：６０００")},
      {"HkFunJisaE", "121", QStringLiteral("入力が範囲外です。「０～１２０」分を指定、初期値：６０分")},
      {"MsAutoHeightE", "99", QStringLiteral("入力が範囲外です。「100～3000」を指定してください")},
      {"FunStTm1E", "23:59", {}},
      {"FunStTm1E", "24:00", time},
      {"FunEdTm2E", "9:00", time},
      {"RssFunEdTm2E", "06:00", {}},
      {"HkFunStTm2E", "1 :  ", time},
      {"Ms2ExeE", "", {}},
  };
  for (const auto& c : cases) {
    const TOptionItem* item = FindOptionItem(QString::fromLatin1(c.Control));
    ASSERT_NE(item, nullptr) << c.Control;
    // An accepted input gives an empty message, which equals the default QString of the row. Times
    // need two-digit hours: "06:00" passes, but "9:00" and the half-filled "1 :  " are refused, as
    // is "24:00", one minute past the last valid time.
    EXPECT_EQ(OptionCheck(*item, QString::fromUtf8(c.Text)), c.Message) << c.Control << " " << c.Text;
  }
}

// The resets run one after another on the same global settings. After each one the test looks at
// values that must be back and, for several tabs, at values that must still be changed.
TEST(OptionTable, ResetPutsOnlyTheTabOnViewBack) {
  TSettingsGuard settings{TSettingsGuard::TStart::Defaults};
  // Every setting changed away from its built-in value.
  StartWebDt = 17;
  FunStTm1 = QStringLiteral("10:00");
  FunStDay = 3;
  TreeExpand = false;
  ChtMemoIme = 1;
  FunUDBeep = 0;
  CPUkubun = 5;
  MsLoginPW = QStringLiteral("secret");
  Ms2ShCut = QStringLiteral("Y1");
  Ms2State = 2;
  MsAutoKyoka = true;
  MsAutoHeight = 900;
  RssReals[0].Code = QStringLiteral("9999");
  FormColors[12] = 6;
  BrowseURLs[0].URL = QStringLiteral("x");

  // The first tab's reset restores StartWebDt from 17 to 20 but leaves CPUkubun at 5, which the
  // system tab's reset then puts to 2.
  ResetOptionTab(otAll);
  EXPECT_EQ(StartWebDt, 20);
  EXPECT_EQ(FunStTm1, QStringLiteral("09:00"));
  EXPECT_EQ(FunStDay, 1);
  EXPECT_FALSE(TreeExpand) << "shown on the first tab, reset with the system tab";
  EXPECT_EQ(CPUkubun, 5);

  ResetOptionTab(otSystem);
  EXPECT_EQ(CPUkubun, 2);
  EXPECT_EQ(ChtMemoIme, 6);
  EXPECT_EQ(FunUDBeep, 3);
  EXPECT_TRUE(TreeExpand);

  ResetOptionTab(otMsAuto);
  EXPECT_EQ(MsAutoHeight, 580);
  EXPECT_TRUE(MsAutoKyoka) << "the acceptance goes with the broker tab";

  ResetOptionTab(otRssFun);
  EXPECT_EQ(Ms2State, 1);
  EXPECT_FALSE(MsAutoKyoka);
  // Compared with the defaults function rather than a literal, so a new default code needs no
  // change here.
  EXPECT_EQ(RssReals[0].Code, DefRssReals()[0].Code);
  // The password and the add-in keys stay.
  EXPECT_EQ(MsLoginPW, QStringLiteral("secret"));
  EXPECT_EQ(Ms2ShCut, QStringLiteral("Y1"));

  ResetOptionTab(otColors);
  EXPECT_EQ(FormColors[12], 1);
  ResetOptionTab(otURL);
  EXPECT_EQ(BrowseURLs[0].URL, DefBrowseURLs()[0].URL);
  // No reset touches the password, so the test empties the global itself.
  MsLoginPW.clear();
}

TEST(OptionTable, RealTimeRowsNamesAndChecks) {
  // Stands in for the stock master: only 1301 has a name, and an empty result means that the code
  // is not registered.
  const auto master = [](const QString& code) {
    return code == u"1301" ? QStringLiteral("極洋") : QString();
  };
  const struct {
    const char* Code;
    const char* RssCd;
    const char* Nam;
  } names[] = {{"1301", "TOPX", "極洋"},           {"", "n225mini", "日経２２５先物ミニ"},
               {"X", "MOTHERS", "東証マザーズ指数先物"}, {"", "TOPIXmini", "ミニ TPX"},
               {"", "jgb", "ミニ JGB"},            {"", "ABC", ""}};
  // A registered code wins over the feed's code: 1301 with TOPX gives the stock's name. With an
  // empty or unregistered code the name comes from RssCd, and an RssCd that is not known either,
  // such as ABC, gives an empty name.
  for (const auto& n : names)
    EXPECT_EQ(RssRowNam(QString::fromUtf8(n.Code), QString::fromUtf8(n.RssCd), master), QString::fromUtf8(n.Nam))
        << n.RssCd;
  // The same unregistered code 9999 gives the warning while the row is active and the future's
  // name while it is not.
  EXPECT_EQ(RssRowCaption({QStringLiteral("9999"), QStringLiteral("DOW"), true}, master),
            QStringLiteral("--- 銘柄マスタへ登録なし ---"));
  EXPECT_EQ(RssRowCaption({QStringLiteral("9999"), QStringLiteral("DOW"), false}, master), QStringLiteral("ダウ先物"));

  const auto known = [](const QString& code) { return code == u"1301" || code == u"1332"; };
  // Value initialization leaves the rows not filled below inactive, so they cannot add findings of
  // their own.
  TRssReals rows{};
  rows[0] = {QStringLiteral("1301"), QStringLiteral("1301.T"), true};
  rows[1] = {QStringLiteral("9999"), QStringLiteral("MOT.FUT01.OS"), true};  // skipped
  rows[2] = {QStringLiteral(""), QStringLiteral("X"), false};                 // inactive
  // Row -1 means that nothing is wrong. Row 1 passes although 9999 is not a known code, and row 2
  // passes because it is inactive.
  EXPECT_EQ(CheckRssRows(rows, known).Row, -1);
  rows[3] = {QStringLiteral("1332"), QString(), true};
  // The code 1332 is known, so the empty RssCd is what fails, and Cell names that column.
  EXPECT_EQ(CheckRssRows(rows, known).Row, 3);
  EXPECT_EQ(CheckRssRows(rows, known).Cell, QStringLiteral("RssCd"));
  rows[2].Activ = true;
  // The lowest failing row is reported: once row 2 is active, its empty code comes before the
  // fault still present in row 3.
  EXPECT_EQ(CheckRssRows(rows, known).Row, 2);
  EXPECT_EQ(CheckRssRows(rows, known).Cell, QStringLiteral("Code"));
}

}  // namespace
