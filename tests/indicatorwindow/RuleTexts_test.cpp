// The buy and sell rule captions of the indicator panel.

#include "indicatorwindow/RuleTexts.h"

#include <gtest/gtest.h>

#include "indicatorwindow/ParamBindings.h"
#include "indicatorwindow/ParamTransfer.h"

namespace {

// Runs chart parameters through BuildRuleTexts and looks up single captions by control name in the
// list of writes it returns. Find gives a pointer into that list, so the TRuleTexts must outlive
// it, and null means that no write for that name was produced. Text returns the caption itself and
// is therefore fit for temporaries. RuleLabelTexts, which turns a mode and a group into a pair of
// captions, is also tested directly, apart from any parameter.
const TCaptionWrite* Find(const TRuleTexts& t, const char* name) {
  for (const TCaptionWrite& c : t.Captions)
    if (c.Name == QLatin1String(name)) return &c;
  return nullptr;
}

QString Text(const TRuleTexts& t, const char* name) {
  const TCaptionWrite* c = Find(t, name);
  // The marker text lets a missing caption fail with a readable message and keeps it apart from a
  // caption that is present but blank.
  return c ? c->Text : QStringLiteral("<none>");
}

}  // namespace

TEST(RuleTextsTest, EveryRuleReadsAModeFieldOfTheParameters) {
  // Fields are named by string in the rule table, so a misspelt name would compile. This lookup is
  // what catches it.
  for (const TRuleRow& row : RuleRows) EXPECT_NE(ParamFieldOf(QString::fromLatin1(row.Field)), nullptr) << row.Field;
}

TEST(RuleTextsTest, TrendFollowingSlopeSellsBelowAndBuysAbove) {
  TChartParam p;
  p.Av1SGJ = 3;
  const TRuleTexts t = BuildRuleTexts(p, {});
  // The run of full-width blanks is part of the expected text and has to match to the character.
  const QString prefix = QStringLiteral("　　傾きが　　　　　　　　　　‰");
  const TCaptionWrite* buy = Find(t, "SimAv1SkL");
  const TCaptionWrite* sell = Find(t, "SimAv1SuL");
  ASSERT_TRUE(buy && sell);
  // With mode 3 the buy control carries the selling rule and the sell control the buying rule. The
  // colours follow the wording and not the control.
  EXPECT_EQ(buy->Text, prefix + QStringLiteral("以下で売り"));
  EXPECT_EQ(buy->Colours, TRuleColouring::Sell);
  EXPECT_EQ(sell->Text, prefix + QStringLiteral("以上で買い"));
  EXPECT_EQ(sell->Colours, TRuleColouring::Buy);
}

TEST(RuleTextsTest, RuleModesByGroup) {
  const QString pre = QStringLiteral("P");
  struct TCase {
    const char* Name;
    int Group, Mode;
    const char16_t* Buy;
    const char16_t* Sell;
    TRuleColouring BuyColours;
  } cases[] = {
      {"contrarian standard", 1, 0, u"P以下で買い", u"P以上で売り", TRuleColouring::Buy},
      {"contrarian turn", 1, 1, u"P以下の∨買い", u"P以上のΛ売り", TRuleColouring::Buy},
      {"trend turn", 1, 4, u"P以下で順張りΛ∨", u"P以上で順張りΛ∨", TRuleColouring::Sell},
      {"trend tail", 1, 5, u"P以下の末尾で売り", u"P以上の末尾で買い", TRuleColouring::Sell},
      {"cross", 2, 0, u"P以下で％Ｄを上抜く", u"P以上で％Ｄを下抜く", TRuleColouring::Buy},
      {"simple cross", 2, 1, u"P　・・・・・　　　", u"P　・・・・・　　　", TRuleColouring::Buy},
      {"VWAP range", 4, 2, u"P以上の範囲買い", u"P以下の範囲売り", TRuleColouring::Unchanged},
  };
  for (const TCase& c : cases) {
    // The mode goes before the group here, the reverse of the order in TCase. Both are ints, so
    // the compiler would not notice a swap.
    const TRulePair r = RuleLabelTexts(pre, QString(), QStringLiteral("％Ｄ"), c.Mode, c.Group);
    ASSERT_TRUE(r.Written) << c.Name;
    EXPECT_EQ(r.Buy, QString::fromUtf16(c.Buy)) << c.Name;
    EXPECT_EQ(r.Sell, QString::fromUtf16(c.Sell)) << c.Name;
    EXPECT_EQ(r.BuyColours, c.BuyColours) << c.Name;
  }
  // A mode outside the group's table leaves the captions.
  EXPECT_FALSE(RuleLabelTexts(pre, QString(), QString(), 2, 2).Written);
  EXPECT_FALSE(RuleLabelTexts(pre, QString(), QString(), 6, 1).Written);
  // The band rule writes two lines and no prefix.
  const TRulePair band = RuleLabelTexts(pre, QString(), QString(), 3, 5);
  EXPECT_EQ(band.Buy, QStringLiteral("_終値が 　　　　　　本 Ｈバンドを上抜けば買い\n"
                                     " 　　　　　　　　　　　本 Ｌバンドを下抜けば決済"));
}

TEST(RuleTextsTest, StochasticsCrossRule) {
  TChartParam p;
  p.Sto1GJ = 0;
  TRuleTexts t = BuildRuleTexts(p, {});
  EXPECT_EQ(Text(t, "SimSt1KL"), QStringLiteral("　％Ｋが　　　　　　 以下で％Ｄを上抜く"));
  // Mode 1 gives both captions the same dotted text, which replaces the condition but keeps the ％Ｋ
  // prefix.
  p.Sto1GJ = 1;
  t = BuildRuleTexts(p, {});
  EXPECT_EQ(Text(t, "SimSt1KL"), QStringLiteral("　％Ｋが　　　　　　 　・・・・・　　　"));
  EXPECT_EQ(Text(t, "SimSt1UL"), QStringLiteral("　％Ｋが　　　　　　 　・・・・・　　　"));
}

TEST(RuleTextsTest, UnitsFollowTheBarKind) {
  const std::pair<TChartStyle, const char16_t*> cases[] = {
      {chtFun, u"本"}, {chtDay, u"日"}, {chtWeek, u"週"}, {chtMon, u"月"}};
  for (const auto& [style, unit] : cases) {
    TRuleContext cx;
    cx.Style = style;
    // The parameters stay at their defaults, so the bar kind alone decides the unit. All seven
    // captions must change together.
    const TRuleTexts t = BuildRuleTexts(TChartParam{}, cx);
    for (const char* name : {"Av1L", "AvZ3L", "Ave4L", "Ave5FsL", "SgVaL", "Cvd1L", "Svr2L"})
      EXPECT_EQ(Text(t, name), QString::fromUtf16(unit)) << name << " " << int(style);
  }
}

TEST(RuleTextsTest, AveragesCrossNamesThePaddedPeriods) {
  TChartParam p;
  p.Ave1 = 5;
  p.Ave2 = 25;
  p.Ave3 = 75;
  const QStringList items = AvCrossItems(p, chtDay, QStringLiteral("上"));
  // The close and three averages form 4 * 3 / 2 = 6 pairs. The period 5 is padded with a blank to
  // the width of 25, which keeps the names aligned.
  ASSERT_EQ(items.size(), 6);
  EXPECT_EQ(items[0], QStringLiteral("「終値」 が 「 5日平均」 を上抜く"));
  EXPECT_EQ(items[3], QStringLiteral("「 5日平均」 が 「25日平均」 を上抜く"));
  TRuleContext cx;
  cx.Style = chtDay;
  EXPECT_EQ(Text(BuildRuleTexts(p, cx), "chkAvAkUp"), QStringLiteral("クロスが 「75日」 より上にある"));
}

TEST(RuleTextsTest, ExitAmountsNameTheCodesCurrency) {
  TChartParam p;
  p.KtRitu = false;
  TRuleContext cx;
  cx.HasChart = true;
  cx.CurrencyMark = QStringLiteral("HKD");
  EXPECT_EQ(Text(BuildRuleTexts(p, cx), "Kt1kL"), QStringLiteral("HKD 以上で損切"));
  // An empty context has no chart to take a currency from, so the caption falls back to 円. With
  // KtRitu set the unit is ％, even though the context still names HKD.
  EXPECT_EQ(Text(BuildRuleTexts(p, {}), "Kt1kL"), QStringLiteral("円 以上で損切"));
  p.KtRitu = true;
  EXPECT_EQ(Text(BuildRuleTexts(p, cx), "Kt3uL"), QStringLiteral("％ 以上でトレール"));
}

TEST(RuleTextsTest, OldPriceButtonsOnlyForTheShiftKinds) {
  TChartParam p;
  for (int kind : {0, 1}) {
    p.OldKn = uint8_t(kind);
    EXPECT_EQ(Find(BuildRuleTexts(p, {}), "OldKn1L"), nullptr) << kind;
  }
  p.OldKn = 3;
  const TRuleTexts t = BuildRuleTexts(p, {});
  // Kind 3 counts in weeks, and the number in the control's name is the number of weeks back.
  EXPECT_EQ(Text(t, "OldKn1L"), QStringLiteral("１週間前："));
  EXPECT_EQ(Text(t, "OldKn5L"), QStringLiteral("５週間前："));
}
