// The chart options' working copies: the number ranges and their messages,
// the defaults of each page, the names and the apply into the store.

#include "chartwindow/chartoptions/ChartOptionWork.h"

#include <gtest/gtest.h>

#include "common/SettingsGuard.h"
#include "components/text/SjisText.h"
#include "datastore/chartsettings/ParamDefaults.h"

namespace {

// Turns the calls made by Apply into a flat list, so that their number and order can be compared
// at once. Clearing the list between two applies separates what each of them caused.
class TRecHost : public TChartOptionHost {
 public:
  QStringList Calls;
  void SubStyleItems() override { Calls << "Sub"; }
  void AddStyleItems() override { Calls << "Add"; }
  void OptionChanged() override { Calls << "Changed"; }
  void FillIniModeCombos() override { Calls << "Combos"; }
};

class ChartOptionWorkTest : public ::testing::Test {
 protected:
  // Being a member, it is constructed before the constructor body refills the global tables.
  TSettingsGuard Saved;
  ChartOptionWorkTest() {
    InitParamSetDefaults();
    InitChartDefaults();
    InitDefChtItems();
    InitSimNames();
  }
};

// The ranges include both ends: 5 and 99 pass where 4 and 100 fail. An accepted value has to leave
// the message empty, and an empty text is refused like a number out of range rather than read as
// 0.
TEST(ChartOptionRanges, EachEditTakesItsRangeAndNamesItInItsMessage) {
  struct TCase {
    const char* Name;
    const char* Edit;
    const char* Text;
    bool Ok;
    const char* Message;
  };
  const TCase cases[] = {
      {"width 4 refused", "chkKaDkWE", "4", false, "入力が範囲外です。「5 ～ 99」を指定してください"},
      {"width 5 taken", "chkKaDkWE", "5", true, ""},
      {"width 99 taken", "chkKaDkWE", "99", true, ""},
      {"width 100 refused", "chkPFWE", "100", false, "入力が範囲外です。「5 ～ 99」を指定してください"},
      {"lower panes 100 taken", "DnHeightE", "100", true, ""},
      {"lower panes 19 refused", "DnHeightE", "19", false, "入力が範囲外です。「20 ～ 100」を指定してください"},
      {"thumbnail margin 0 is the default", "ThRMarginE", "0", true, ""},
      {"right margin 100", "RMarginE", "100", false, "入力が範囲外です。「０～９９」を指定してください"},
      {"vertical margin 101", "MarginVE", "101", false, "入力が範囲外です。「０～１００」を指定してください"},
      {"candle height 19", "CandleMinHE", "19", false, "入力が範囲外です。「２０％～８０％」を指定してください"},
      {"candle height 80", "CandleMinHE", "80", true, ""},
      {"empty text", "IchiMarginE", "", false, "入力が範囲外です。「０～９９」を指定してください"},
  };
  for (const TCase& c : cases) {
    const TChartOptionEdit* e = FindChartOptionEdit(c.Edit);
    // Stops at a misspelt edit name, since the pointer is dereferenced next.
    ASSERT_NE(e, nullptr) << c.Name;
    // Matches none of the accepted numbers, so a check that returns true without setting the value
    // is caught.
    int v = -1;
    QString msg;
    EXPECT_EQ(CheckChartOptionValue(*e, QString::fromUtf8(c.Text), v, msg), c.Ok) << c.Name;
    EXPECT_EQ(msg, QString::fromUtf8(c.Message)) << c.Name;
    // The value is compared for accepted texts only; what a refusal leaves in it is not laid down.
    if (c.Ok) EXPECT_EQ(v, QString::fromUtf8(c.Text).toInt()) << c.Name;
  }
}

// The limit counts bytes, two for a full-width character and one for a half-width one. "ユーザ設定１" is
// 6 × 2 = 12 and stays, while fourteen ASCII letters lose their last two. A result can be shorter
// than the limit, because half a character is never kept.
TEST(ChartOptionNames, ALongNameIsCutAtAWholeCharacter) {
  struct TCase {
    const char* Name;
    const char* In;
    const char* Out;
    bool Cut;
  };
  const TCase cases[] = {
      {"13 bytes ending in a kanji", "ａｂｃｄｅx漢", "ａｂｃｄｅx", true},
      {"12 bytes stay", "ユーザ設定１", "ユーザ設定１", false},
      {"half-width counts one byte", "abcdefghijklmn", "abcdefghijkl", true},
      {"13 bytes ending in ascii", "順張り用短期x1", "順張り用短期", true},
  };
  for (const TCase& c : cases) {
    QString s = QString::fromUtf8(c.In);
    EXPECT_EQ(CutModeName(s), c.Cut) << c.Name;
    EXPECT_EQ(s, QString::fromUtf8(c.Out)) << c.Name;
    // Taking the leftmost ModeNameBytes bytes of the result changes nothing, which proves that it
    // fits.
    EXPECT_EQ(SjisLeft(s, ModeNameBytes), s) << c.Name;
  }
}

// The copies hold a CandleAria for each bar kind, but the setter and the getter both go to the
// daily one. With weekly as the current kind, a setter using CurStyle would write the wrong
// record.
TEST_F(ChartOptionWorkTest, TheCandleLinkIsTheDailyRecordsWhateverKindIsShown) {
  TChartOptionWork w;
  w.Load();
  w.CurStyle = chtWeek;
  w.SetCandleAria(1);
  EXPECT_EQ(w.Styles[chtDay].CandleAria, 1);
  EXPECT_EQ(w.Styles[chtWeek].CandleAria, StyleInis[chtWeek].CandleAria);
  EXPECT_EQ(w.CandleAria(), 1);
}

// Defaults takes the page number. Page 0 resets the items of all kinds and the widths of CurStyle,
// page 1 the margins of CurStyle. Values that differ from the defaults are put into all kinds
// first, so that what a page leaves alone can be seen.
TEST_F(ChartOptionWorkTest, TheFirstPagesDefaultsRestoreEveryKindsItemsButOneKindsWidths) {
  TChartOptionWork w;
  w.Load();
  for (int k = chtFun; k <= chtMon; ++k) {
    w.Items[size_t(k)] = TChtItems{chiRSI1};
    w.Styles[size_t(k)].chkKaDkW = 50;
    w.Styles[size_t(k)].MarginV = 30;
  }
  w.CurStyle = chtWeek;
  w.Defaults(0);
  for (int k = chtFun; k <= chtMon; ++k) EXPECT_EQ(w.Items[size_t(k)], GetDefReqChtItems(TChartStyle(k))) << k;
  EXPECT_EQ(w.Styles[chtWeek].chkKaDkW, GetDefStyleIni(chtWeek).chkKaDkW);
  EXPECT_EQ(w.Styles[chtDay].chkKaDkW, 50);
  EXPECT_EQ(w.Styles[chtWeek].MarginV, 30);  // a margin, not a width

  w.Defaults(1);
  EXPECT_EQ(w.Styles[chtWeek].MarginV, GetDefStyleIni(chtWeek).MarginV);
  EXPECT_EQ(w.Styles[chtDay].MarginV, 30);
  // Nothing is stored by the defaults themselves.
  EXPECT_EQ(ChtItemSets[chtDay], GetDefReqChtItems(chtDay));
}

// Apply does more than store the required items: it also updates the sets that the single modes
// show. For daily, chiGann is new and chiMoon no longer required, so the first has to appear in
// modes 2 to 28 and the second to go.
TEST_F(ChartOptionWorkTest, ApplyMovesTheRequiredItemsOfEveryModeAndStoresTheCopies) {
  TChartOptionWork w;
  w.Load();
  w.Items[chtDay] = TChtItems{chiRSI1, chiGann};
  w.Styles[chtDay].chkPFW = 33;
  TRecHost host;
  w.Apply(host);
  // Each of the four bar kinds gets its own Sub and Add, the old items being taken out before the
  // new ones go in. OptionChanged follows once, after all kinds are done.
  EXPECT_EQ(host.Calls, QStringList({"Sub", "Add", "Sub", "Add", "Sub", "Add", "Sub", "Add", "Changed"}));
  EXPECT_EQ(StyleInis[chtDay].chkPFW, 33);
  EXPECT_EQ(ChtItemSets[chtDay], (TChtItems{chiRSI1, chiGann}));
  for (int m = 2; m <= 28; ++m) {
    const TChtItems& shown = ChtSlots[chtDay][size_t(m)].ChtIndexs;
    EXPECT_TRUE(shown.Contains(chiGann)) << m;
    // The old required item is gone unless the mode shows it by default.
    TItemSetRec def;
    // Fetches what the mode shows by default. A mode that lists chiMoon there may keep it, so the
    // check for its removal is skipped for that mode.
    GetDefChtItems(chtDay, m, false, def);
    if (!def.ChtIndexs.Contains(chiMoon)) EXPECT_FALSE(shown.Contains(chiMoon)) << m;
    // Of the exclusive pair the partner a mode shows keeps the required one out.
    if (shown.Contains(chiRSI2)) EXPECT_FALSE(shown.Contains(chiRSI1)) << m;
  }
  // The weekly items weren't edited, so taking them out and adding them again must not lose any.
  EXPECT_TRUE(ChtSlots[chtWeek][8].ChtIndexs.Contains(chiDeki));
}

// Thumbnail names are taken for modes 3 to 28 and chart names from mode 2 upwards. Elsewhere the
// text in the copy is ignored and the default stays, so T2 is dropped while C2 is stored.
TEST_F(ChartOptionWorkTest, NamesAreTakenOnlyWhereTheModeHasOne) {
  TChartOptionWork w;
  w.Load();
  for (int m = 0; m < ChtSetCount; ++m) {
    w.Names[0][size_t(m)] = QStringLiteral("T%1").arg(m);
    w.Names[1][size_t(m)] = QStringLiteral("C%1").arg(m);
  }
  w.Names[1][9] = QStringLiteral("ａｂｃｄｅx漢");
  TRecHost host;
  w.Apply(host);
  // The first eight calls are the four Sub and Add pairs. The combos are refilled last, and only
  // because names changed.
  EXPECT_EQ(host.Calls.mid(8), QStringList({"Changed", "Combos"}));
  for (int m = 0; m < ChtSetCount; ++m) {
    EXPECT_EQ(SimNames[0][size_t(m)], m >= 3 && m <= 28 ? QStringLiteral("T%1").arg(m) : DefSimNames[size_t(m)]) << m;
    // Mode 9 was given a name of 13 bytes, which Apply shortens; it is compared after the loop.
    if (m == 9) continue;
    EXPECT_EQ(SimNames[1][size_t(m)], m >= 2 ? QStringLiteral("C%1").arg(m) : DefSimNames[size_t(m)]) << m;
  }
  EXPECT_EQ(SimNames[1][9], QStringLiteral("ａｂｃｄｅx"));

  // Unchanged names refill nothing.
  host.Calls.clear();
  // The same copies are applied again. The names refused above, such as T0, must not count as a
  // change this time either.
  w.Apply(host);
  EXPECT_FALSE(host.Calls.contains("Combos"));
}

// Restoring a name writes to the global table straight away, unlike the other edits.
// RestoreThumbName returns false for a mode without a thumbnail name, as 0, 1 and 29 show.
TEST_F(ChartOptionWorkTest, NameButtonsStoreAtOnceAndTheListsFollowAtTheNextApply) {
  SimNames[0][5] = "x";
  SimNames[1][0] = "y";
  TChartOptionWork w;
  w.Load();
  EXPECT_FALSE(w.RestoreThumbName(0));
  EXPECT_FALSE(w.RestoreThumbName(1));
  EXPECT_FALSE(w.RestoreThumbName(29));
  EXPECT_TRUE(w.RestoreThumbName(5));
  EXPECT_EQ(SimNames[0][5], DefSimNames[5]);
  w.RestoreChartName(0);
  EXPECT_EQ(SimNames[1][0], DefSimNames[0]);
  TRecHost host;
  w.Apply(host);
  // By now the stored names already equal the copies, so comparing them finds nothing. The refill
  // works only because the button's change was remembered.
  EXPECT_TRUE(host.Calls.contains("Combos"));
}

// Unlike the other two pages, the name page's defaults reach the global names at once, without
// Apply. NamesChanged keeps the refill of the lists due for the next apply.
TEST_F(ChartOptionWorkTest, TheNamePagesDefaultsPutEveryNameBack) {
  SimNames[0][10] = "x";
  SimNames[1][20] = "y";
  TChartOptionWork w;
  w.Load();
  w.Defaults(2);
  EXPECT_EQ(w.Names[0][10], DefSimNames[10]);
  EXPECT_EQ(SimNames[1][20], DefSimNames[20]);
  EXPECT_TRUE(w.NamesChanged);
}

}  // namespace
