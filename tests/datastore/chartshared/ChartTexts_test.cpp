/*
 * Checks the fixed Japanese text tables and the functions that turn codes into names, colours and
 * number formats. The formats have three parts split by semicolons, for positive, negative and
 * zero values, and the Format functions apply them to the number itself. Several functions write
 * their result into a reference argument, so the tests reuse one variable or fill it beforehand to
 * see that old content is replaced. Out-of-range codes are part of the contract: they give a
 * fallback name, black, or an empty text.
 */
#include "datastore/chartshared/ChartTexts.h"

#include <gtest/gtest.h>

#include <set>

#include "components/text/SjisText.h"
#include "platform/TextCodec.h"

// Spot checks at chosen indexes catch an entry that was dropped or moved, since all entries behind
// it would shift.
TEST(ChartTexts, Tables) {
  EXPECT_EQ(Kakugens[0], u"いのち金には手をつけるな");
  EXPECT_EQ(Kakugens[10], u"利食い千人力");
  EXPECT_EQ(Kakugens[38], u"休むも相場");
  EXPECT_EQ(Kakugens[63], u"相場のことは相場に聞け");
  EXPECT_EQ(Kakugens[100], u"まず生き残れ、儲けはその後だ");
  // A repeated maxim would collapse in the set and leave it smaller than the table.
  std::set<QString> distinct;
  for (QStringView k : Kakugens) {
    EXPECT_FALSE(k.isEmpty());
    distinct.insert(k.toString());
  }
  EXPECT_EQ(distinct.size(), Kakugens.size());

  EXPECT_EQ(CandleKindNames[3], u"ア-ムズ");
  EXPECT_EQ(CandleKindNames[9], u"逆ｳｵｯﾁ");
  EXPECT_EQ(BarIntervalCodes[9], u"D");
  EXPECT_EQ(DaysAgoNames[0], u"１日前");
  EXPECT_EQ(DaysAgoNames[9], u"５週間前");
  EXPECT_EQ(DaysAgoNames[10], u"１ヶ月前");
  EXPECT_EQ(DaysAgoNames[19], u"５年前");
  EXPECT_TRUE(BarGroupNames[0].isEmpty());
  EXPECT_EQ(BarGroupNames[5], u"５本足組");
  EXPECT_EQ(Candle1Patterns[0], u"00：設定なし");
  EXPECT_EQ(Candle1Patterns[14], u"14：十字(寄引同事)");
  EXPECT_EQ(Candle1Patterns[26], u"26：上影長大陽線");
  EXPECT_EQ(Candle2Patterns[1], u"01：毛抜き底 陰＊(買)");
  EXPECT_EQ(Candle2Patterns[21], u"21：毛抜き天井 陽＊(売)");
  EXPECT_EQ(Candle3Patterns[15], u"15：三川宵の明星 (天井)");
  // Every pattern is numbered by its place.
  for (size_t i = 0; i < Candle2Patterns.size(); ++i)
    EXPECT_EQ(Candle2Patterns[i].left(2).toString(), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
}

// The draw is random, so only its source and spread can be tested. The table has at least 101
// maxims; 300 draws that give 50 or fewer different ones point to a draw stuck on part of it.
TEST(ChartTexts, GetKakugenDrawsFromTheMaxims) {
  std::set<QString> seen;
  for (int i = 0; i < 300; ++i) {
    const QString k = GetKakugen();
    EXPECT_NE(std::find(Kakugens.begin(), Kakugens.end(), QStringView(k)), Kakugens.end());
    seen.insert(k);
  }
  EXPECT_GT(seen.size(), 50u);
}

// Codes without a name of their own, such as 7 and -1, give the domestic name. The second argument
// limits the length in bytes at two per kanji: 4 keeps two characters, 5 would split the third and
// so also keeps two, and 0 sets no limit.
TEST(ChartTexts, GetMarketNam) {
  EXPECT_EQ(GetMarketNam(7, 0), QStringLiteral("国内株"));
  EXPECT_EQ(GetMarketNam(-1, 0), QStringLiteral("国内株"));
  EXPECT_EQ(GetMarketNam(1, 4), QStringLiteral("中国"));
  EXPECT_EQ(GetMarketNam(1, 5), QStringLiteral("中国"));  // never half a character
  EXPECT_EQ(GetMarketNam(4, 0), QStringLiteral("外国株で現地通貨口座"));
}

TEST(ChartTexts, SignalNamesAndColours) {
  EXPECT_EQ(GetSignalNam(0), QStringLiteral("0：売り見送"));
  EXPECT_EQ(GetSignalNam(3), QStringLiteral("0：押目買い"));
  EXPECT_EQ(GetSignalNam(7), QStringLiteral("0：戻り売り"));
  EXPECT_EQ(GetSignalNam(8), QStringLiteral("0：様子見"));
  EXPECT_EQ(GetSignalNam(-1), QStringLiteral("0：様子見"));
  // Indexed by signal: 1 to 3 are red, 5 to 7 blue, and 0, 4 and 8 black.
  const TColor colours[] = {clBlack, clRed, clRed, clRed, clBlack, clBlue, clBlue, clBlue, clBlack};
  for (int s = 0; s < 9; ++s) EXPECT_EQ(GetSignalColor(s), colours[s]) << s;

  // The flag swaps the two colours: a rise is red with true and blue with false. Zero is black.
  EXPECT_EQ(GetUpDnColor(5, true), clRed);
  EXPECT_EQ(GetUpDnColor(-5, true), clBlue);
  EXPECT_EQ(GetUpDnColor(5, false), clBlue);
  EXPECT_EQ(GetUpDnColor(-5, false), clRed);
  EXPECT_EQ(GetUpDnColor(0, true), clBlack);
}

// A code holds the pattern in its thousands and a count in the rest: 3002 selects the text for 3
// and is reduced to 2, with the sign kept for negative codes. Codes whose thousands have no text,
// such as 999 or 2000, get the dotted format and stay as they are.
TEST(ChartTexts, PatternFormats) {
  struct {
    int Code;
    const char16_t* Fmt;
    int Reduced;
  } cases[] = {
      {3002, u"買逆三尊;; ", 2},
      {1000, u"一段上抜;; ", 0},
      {1999, u"一段上抜;; ", 999},
      {5010, u"買い五瞼;; ", 10},
      {-1005, u";一段下抜;", -5},
      {-3999, u";売り三尊; ", -999},
      {-5000, u";売り五瞼; ", 0},
      {999, u"・・・・・;・・・・・;・・・・・", 999},
      {2000, u"・・・・・;・・・・・;・・・・・", 2000},
      {-2500, u"・・・・・;・・・・・;・・・・・", -2500},
  };
  for (const auto& c : cases) {
    // A copy, because the call writes the reduced code back into its argument.
    int code = c.Code;
    EXPECT_EQ(GetPatternFmt(code), QString::fromUtf16(c.Fmt)) << c.Code;
    EXPECT_EQ(code, c.Reduced) << c.Code;
  }
  EXPECT_EQ(FormatPattern(3002), QStringLiteral("買逆三尊"));
  EXPECT_EQ(FormatPattern(-3002), QStringLiteral("売り三尊"));
  // 3000 reduces to 0, so the third part of the format applies, a single space.
  EXPECT_EQ(FormatPattern(3000), QStringLiteral(" "));
}

// The number of digits, without the sign, decides the padding: -7 gets a wide space and one 0,
// while 150 gets 00 in kind 1 but 120 gets 000 in kind 0. The zeros are minimum digits, so 150
// still prints whole under 00.
TEST(ChartTexts, TrendFormats) {
  EXPECT_EQ(GetTrendFmt(-7, 1), QStringLiteral("上昇　0;下降　0; "));
  EXPECT_EQ(GetTrendFmt(150, 1), QStringLiteral("上昇 00;下降 00; "));
  EXPECT_EQ(GetTrendFmt(10, 2), QStringLiteral("△ 00;▽ 00; "));
  EXPECT_EQ(GetTrendFmt(9, 3), QStringLiteral("高値後　0;安値後　0; "));
  EXPECT_EQ(GetTrendFmt(-100, 4), QStringLiteral("買転000;売転000; "));
  EXPECT_EQ(GetTrendFmt(99, 4), QStringLiteral("買転 00;売転 00; "));
  EXPECT_EQ(GetTrendFmt(120, 0), QStringLiteral("陽転000;陰転000; "));
  EXPECT_EQ(GetTrendFmt(3, 7), QStringLiteral("陽転　0;陰転　0; "));
  EXPECT_EQ(FormatTrend(150, 1), QStringLiteral("上昇 150"));
  // The minus sign disappears because the negative part of the format says it in words.
  EXPECT_EQ(FormatTrend(-7, 1), QStringLiteral("下降　7"));
  EXPECT_EQ(FormatTrend(0, 1), QStringLiteral(" "));
  EXPECT_EQ(FormatTrend(5, 4), QStringLiteral("買転　5"));

  // One digit is padded with two narrow spaces here, not with the wide space of the trend formats.
  EXPECT_EQ(GetNewHLFmt(-9), QStringLiteral("新高値  0;新安値  0; "));
  EXPECT_EQ(GetNewHLFmt(10), QStringLiteral("新高値 00;新安値 00; "));
  EXPECT_EQ(FormatNewHL(-12), QStringLiteral("新安値 12"));
}

// Places run from 1 to 27. The first flag leaves just the three letters, the second adds an arrow;
// 0 and 28 clear the text left by the call before.
TEST(ChartTexts, LMHNames) {
  QString s;
  GetLMHNam(1, false, false, s);
  EXPECT_EQ(s, QStringLiteral("LMH高値"));
  // Three one-byte letters and two kanji of two bytes each make 7.
  EXPECT_EQ(SjisLength(s), 7);
  GetLMHNam(1, false, true, s);
  EXPECT_EQ(s, QStringLiteral("LMH高値↑"));
  GetLMHNam(27, true, false, s);
  EXPECT_EQ(s, QStringLiteral("HML"));
  GetLMHNam(16, false, true, s);
  EXPECT_EQ(s, QStringLiteral("LLL安値→"));
  GetLMHNam(20, false, true, s);
  EXPECT_EQ(s, QStringLiteral("MHM中値↓"));
  GetLMHNam(0, false, true, s);
  EXPECT_TRUE(s.isEmpty());
  GetLMHNam(28, true, true, s);
  EXPECT_TRUE(s.isEmpty());

  const struct {
    int P;
    TColor C;
  } colours[] = {{1, clRed},     {6, clRed},   {7, clFuchsia}, {10, clTeal}, {13, clGreen}, {16, clTeal},
                 {19, clPurple}, {22, clBlue}, {27, clBlue},   {0, clBlack}, {28, clBlack}};
  for (const auto& c : colours) EXPECT_EQ(GetLMHColor(c.P), c.C) << c.P;
}

// Nine lines leave ten zones. Zones 1 and 10 lie outside the first and last line, and there the
// sign picks the arrow, the opposite way round at the two ends. A zone n between them names lines
// n and n - 1: 2 gives "1x4 ⇔ 1x8".
TEST(ChartTexts, TrendArrow) {
  const std::array<QString, 9> gann = {"1x8", "1x4", "1x3", "1x2", "1x1", "2x1", "3x1", "4x1", "8x1"};
  QString s = QStringLiteral("old");
  GetTrendArrow(1, gann, s);
  EXPECT_EQ(s, QStringLiteral("1x8 ／~↓"));
  GetTrendArrow(-1, gann, s);
  EXPECT_EQ(s, QStringLiteral("1x8 ＼_↑"));
  GetTrendArrow(10, gann, s);
  EXPECT_EQ(s, QStringLiteral("8x1 ＼_↑"));
  GetTrendArrow(-10, gann, s);
  EXPECT_EQ(s, QStringLiteral("8x1 ／~↓"));
  GetTrendArrow(2, gann, s);
  EXPECT_EQ(s, QStringLiteral("1x4 ⇔ 1x8"));
  GetTrendArrow(-9, gann, s);
  EXPECT_EQ(s, QStringLiteral("8x1 ⇔ 4x1"));
  GetTrendArrow(11, gann, s);
  EXPECT_TRUE(s.isEmpty());
  GetTrendArrow(0, gann, s);
  EXPECT_TRUE(s.isEmpty());

  TChartParam param;
  param.GannS = gann;
  // Renaming one line shows that this overload reads the names from the parameter set.
  param.GannS[4] = QStringLiteral("1:1");
  GetTrendArrow(-5, param, s);
  EXPECT_EQ(s, QStringLiteral("1:1 ⇔ 1x2"));
}

// The label follows the flags: both give dashes, one gives its own word, none gives an empty text.
// For some items the mode decides, as smFP1k shows with modes 0, 8 and 9.
TEST(ChartTexts, SimItemFlags) {
  struct {
    TSimItem Item;
    int Mode;
    bool Trend, Counter;
    const char16_t* Label;
  } cases[] = {
      {smFP1u, 4, true, true, u"　 ----"},  {smFP1k, 8, true, false, u"　 順張"}, {smFP1k, 0, false, true, u"　 逆張"},
      {smFP1k, 9, false, false, u""},       {smIc0k, 0, true, false, u"　 順張"}, {smIc23u, 9, true, false, u"　 順張"},
      {smHe1k, 0, true, false, u"　 順張"}, {smCa2u, 3, false, true, u"　 逆張"}, {smMd1k, 0, false, true, u"　 逆張"},
      {smAv1k, 3, true, false, u"　 順張"}, {smAv1u, 2, false, true, u"　 逆張"}, {smCv1k, 6, false, false, u""},
      {smTrLnk, 4, false, false, u""},      {smHi1u, 4, false, false, u""},       {smDv1k, 4, false, false, u""},
      {smMn1k, 4, false, false, u""},       {smSz1k, 4, false, false, u""},       {smYsmk, 4, false, false, u""},
      {smYsmu, 4, false, false, u""},       {smNone, 4, false, false, u""},       {smKt3u, 4, false, false, u""},
  };
  for (const auto& c : cases) {
    // Both flags start as the opposite of what is expected, so an output the function fails to
    // write is caught, also in rows where nothing applies.
    bool trend = !c.Trend, counter = !c.Counter;
    QString label = QStringLiteral("old");
    GetSimItemFlags(c.Item, c.Mode, trend, counter, label);
    EXPECT_EQ(trend, c.Trend) << SimItemToStr(c.Item).toStdString() << " mode " << c.Mode;
    EXPECT_EQ(counter, c.Counter) << SimItemToStr(c.Item).toStdString() << " mode " << c.Mode;
    EXPECT_EQ(label, QString::fromUtf16(c.Label)) << SimItemToStr(c.Item).toStdString();
  }
}
