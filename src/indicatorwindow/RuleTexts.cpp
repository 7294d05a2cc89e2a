/*
 * Turns chart parameters and a little chart context into the captions and enabled states of the
 * rule pages, as plain lists that name their targets and touch no widget. BuildRuleTexts goes
 * through the pages in a fixed order; for the threshold rules it walks ranges of RuleRows, reads
 * each row's mode with IntField and lets RuleLabelTexts word the two sides. The functions at the
 * end work from names alone: they tell which caption or unit word belongs to an edit and on which
 * page a caption without one stands.
 */
#include "indicatorwindow/RuleTexts.h"

#include <variant>

#include "indicatorwindow/ParamBindings.h"
#include "indicatorwindow/ParamTransfer.h"

// Row order matters: BuildRuleTexts writes the rows up to BoBGJ, then Stc1GJ to Stc2GJ, then
// Vec1GJ to the end. A new row has to fall inside one of these ranges or its captions are not
// written. Field must match a parameter key that ParamFieldOf finds, and the rule wording is added
// straight after Prefix. Extra is used by group 2 only.
const std::array<TRuleRow, 52> RuleRows{{
    {"Av1SGJ", "SimAv1SkL", "SimAv1SuL", 1, "　　傾きが　　　　　　　　　　‰", ""},
    {"Av2SGJ", "SimAv2SkL", "SimAv2SuL", 1, "　　傾きが　　　　　　　　　　‰", ""},
    {"Av3SGJ", "SimAv3SkL", "SimAv3SuL", 1, "　　傾きが　　　　　　　　　　‰", ""},
    {"Av1KGJ", "SimAv1kL", "SimAv1uL", 1, "　乖離率が　　　　　　　　　％", ""},
    {"Av2KGJ", "SimAv2kL", "SimAv2uL", 1, "　乖離率が　　　　　　　　　％", ""},
    {"Av3KGJ", "SimAv3kL", "SimAv3uL", 1, "　乖離率が　　　　　　　　　％", ""},
    {"Hma1GJ", "SimHm1kL", "SimHm1uL", 1, "　傾きＭＡ　　　　　　　　　　‰", ""},
    {"Hma2GJ", "SimHm2kL", "SimHm2uL", 1, "　トレンドが　　　　　　　　　 ％", ""},
    {"KmSGJ", "SimKm1kL", "SimKm1uL", 1, "　　傾きが　　　　　　　　　　‰", ""},
    {"KmaGJ", "SimKm2kL", "SimKm2uL", 1, "　乖離率が　　　　　　　　　％", ""},
    {"MomGJ", "SimMo1kL", "SimMo1uL", 1, "　モメンタム　　　　　　　　 ％", ""},
    {"AtrGJ", "SimAtrKkL", "SimAtrKuL", 1, "　終値が ＡＴＲ×　　　　　　 　 ", ""},
    {"HLBndG", "SimHLBndkL", "SimHLBnduL", 5, "", ""},
    {"PivoGJ", "PivoKL", "PivoUL", 1, "終値が ", ""},
    {"FbPvGJ", "FbPvKL", "FbPvUL", 1, "終値が ", ""},
    {"SeAGJ", "SimSeAkL", "SimSeAuL", 1, "　終値が　　　　　　　     σ", ""},
    {"SeBGJ", "SimSeBkL", "SimSeBuL", 1, "　終値が　　　　　　　     σ", ""},
    {"BoAGJ", "SimBo1kL", "SimBo1uL", 1, "　終値が　　　　　　　　σ", ""},
    {"BoBGJ", "SimBoBkL", "SimBoBuL", 1, "　終値が　　　　　　　  σ", ""},
    {"Stc1GJ", "SimStc1kL", "SimStc1uL", 1, "　ＳＴＣ　　　　　　　 ％", ""},
    {"Stc2GJ", "SimStc2kL", "SimStc2uL", 2, "　ＳＴＣ　　　　　　　 ％", "長期"},
    {"Vec1GJ", "SimVc1kL", "SimVc1uL", 2, " ベクトル　　　　　　　", "平均"},
    {"Vwp1GJ", "SimVwp1kL", "SimVwp1uL", 4, " VWAP傾　　　　　　　　　‰", ""},
    {"Vwp2GJ", "SimVwp2kL", "SimVWp2uL", 1, "　乖離率　　　　　　 　　　％", ""},
    {"Rsi1GJ", "SimRs1KL", "SimRs1UL", 1, "　ＲＳＩが　　　　　　　％", ""},
    {"Rsi2GJ", "SimRs2KL", "SimRs2UL", 2, "　ＲＳＩが　　　　　　　％", "長期"},
    {"RsiBGJ", "SimRsBKL", "SimRsBUL", 1, "　ＲＳＩが　　　　　　　　σ", ""},
    {"RSMaGJ", "SimRsMkL", "SimRsMuL", 2, " RSIOMA　　　　　　　%", "平均"},
    {"SRs1GJ", "SimSRs1kL", "SimSRs1uL", 1, "　ＳＲＳＩが　　　　　　　％", ""},
    {"SRs2GJ", "SimSRs2kL", "SimSRs2uL", 2, "　ＳＲＳＩが　　　　　　　％", "長期"},
    {"Vd1GJ", "SimVd1kL", "SimVd1uL", 1, " VLDMI　　　　　　　 %", ""},
    {"Vd2GJ", "SimVd2kL", "SimVd2uL", 2, " VLDMI　　　　　　　 %", "平均"},
    {"QQEGJ", "SimQQ1kL", "SimQQ1uL", 2, "　ＱＱＥ　　　　　　　%", "Signal"},
    {"Rci1GJ", "SimRc1KL", "SimRc1UL", 1, "　ＲＣＩが　　　　　　　％", ""},
    {"Rci2GJ", "SimRc2KL", "SimRc2UL", 2, "　ＲＣＩが　　　　　　　％", "長期"},
    {"Sto1GJ", "SimSt1KL", "SimSt1UL", 2, "　％Ｋが　　　　　　 ", "％Ｄ"},
    {"Sto2GJ", "SimSt2KL", "SimSt2UL", 2, "　％Ｄが　　　　　　 ", "Slow%D"},
    {"Rr1GJ", "SimRr1kL", "SimRr1uL", 1, "　％Ｒが　　　　　　 ％", ""},
    {"Rr2GJ", "SimRr2kL", "SimRr2uL", 2, "　％Ｒが　　　　　　 ％", "長期"},
    {"Uo1GJ", "SimUo1kL", "SimUo1uL", 1, "　ＵＯ　　　　　　　 ％", ""},
    {"Uo2GJ", "SimUo2kL", "SimUo2uL", 2, "　ＵＯ　　　　　　　 ％", "長期"},
    {"SR1GJ", "SimSR1kL", "SimSR1uL", 1, " Ｓ-ROC　　　　　　　　％", ""},
    {"SR2GJ", "SimSR2kL", "SimSR2uL", 2, " Ｓ-ROC　　　　　　　　％", "長期"},
    {"Cci1GJ", "SimCci1kL", "SimCci1uL", 1, "　ＣＣＩ　　　　　　　 ％", ""},
    {"Cci2GJ", "SimCci2kL", "SimCci2uL", 2, "　ＣＣＩ　　　　　　　 ％", "Signal"},
    {"Cop1GJ", "SimCo1kL", "SimCo1uL", 1, " コポック　　　　　　　 %", ""},
    {"Cop2GJ", "SimCo2kL", "SimCo2uL", 2, " コポック　　　　　　　 %", "平均"},
    {"Shi1GJ", "SimSh1KL", "SimSh1uL", 1, " Ｂﾚｼｵ　　　　　　　%", ""},
    {"Shi2GJ", "SimSh2KL", "SimSh2UL", 2, " Ｂﾚｼｵ　　　　　　　%", "Ａﾚｼｵ"},
    {"VolGJ", "SimVo1kL", "SimVo1uL", 1, "　レシオが　　　　　　　％", ""},
    {"Cvd1GJ", "SimCvd1KL", "SimCvd1UL", 1, "　CVD傾き　　　　　　　　 ％", ""},
    {"CpvdGJ", "SimCpvdKL", "SimCpvdUL", 1, "　CPVD傾き　　　　　　　　 ％", ""},
}};

namespace {

// Captions hold Japanese text and need UTF-8 decoding; the label and field names are plain ASCII
// and go through fromLatin1 instead.
QString U8(const char* s) { return QString::fromUtf8(s); }

// Buy and Sell name the label that gets the text, not the direction of the trade. Where Swapped is
// true the colours trade places: mode 3 puts 以下で売り on the buy label, and that label then takes the
// sell colours.
struct TRuleModeTexts {
  const char* Buy;
  const char* Sell;
  bool Swapped;
};

// Group 1: the contrarian modes buy low and sell high; the trend-following
// ones sell below and buy above their thresholds. The tail of a trend
// (mode 5) reads like the band rule's trend tail.
constexpr TRuleModeTexts SignalRuleTexts[] = {
    {"以下で買い", "以上で売り", false},
    {"以下の∨買い", "以上のΛ売り", false},
    {"以下の末尾で買い", "以上の末尾で売り", false},
    {"以下で売り", "以上で買い", true},
    {"以下で順張りΛ∨", "以上で順張りΛ∨", true},
    {"以下の末尾で売り", "以上の末尾で買い", true},
};

// Indexed by mode, then 0 for the buy label and 1 for the sell label. Here the buy side reads 以上
// and the sell side 以下, the reverse of the first signal modes.
constexpr const char* VwapRuleTexts[][2] = {
    {"以上で買い", "以下で売り"}, {"以上でΛ売∨買", "以下でΛ売∨買"}, {"以上の範囲買い", "以下の範囲売り"}};

// First line of the two-line band caption, by mode and then side. Modes 0 to 2 buy at the lower
// band and 3 to 5 at the upper one; RuleLabelTexts splits at the same point to pick the second
// line, so the order of the rows must hold.
constexpr const char* BandFirstLines[][2] = {
    {"_終値が 　　　　　　本 Lバンドを下抜けば買い", "_終値が 　　　　　　本 Ｈバンドを上抜けば売り"},
    {"_終値が 　　　　　　本 Lバンド以下の∨買い仕掛", "_終値が 　　　　　　本 Ｈバンド以上のΛ売り仕掛"},
    {"_終値が 　　　　　　本 Lバンド以下の末尾で買い", "_終値が 　　　　　　本 Ｈバンド以上の末尾で売り"},
    {"_終値が 　　　　　　本 Ｈバンドを上抜けば買い", "_終値が 　　　　　　本 Ｌバンドを下抜けば売り"},
    {"_終値が 　　　　　　本 Ｈバンド以上で順張りΛ∨", "_終値が 　　　　　　本 Ｌバンド以下で順張りΛ∨"},
    {"_終値が 　　　　　　本 Ｈバンド以上の末尾で買い", "_終値が 　　　　　　本 Ｌバンド以下の末尾で売り"},
};
// Exit lines for modes 0 to 2, which close by a band width beyond the band.
constexpr const char* BandContraSecond[2] = {" 　　　　　　　　　　　本 Ｌ下のバンド幅で決済",
                                             " 　　　　　　　　　　　本 Ｈ上のバンド幅で決済"};
// Exit lines for modes 3 to 5, which close when the price breaks the opposite band: the buy side
// below the lower one, the sell side above the upper one.
constexpr const char* BandTrendSecond[2] = {" 　　　　　　　　　　　本 Ｌバンドを下抜けば決済",
                                            " 　　　　　　　　　　　本 Ｈバンドを上抜けば決済"};

// Reads a mode by its key, with a bool counting as 0 or 1. An unknown key or a value of another
// type gives -1, which lies outside the modes of every group, so RuleLabelTexts leaves that rule's
// captions unwritten.
int IntField(const TChartParam& param, const char* key) {
  const TParamField<TChartParam>* f = ParamFieldOf(QString::fromLatin1(key));
  if (!f) return -1;
  // Kept in a local because get_if returns a pointer into the variant.
  const TParamValue v = f->Get(param);
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return -1;
}

}  // namespace

// Words one rule for both sides. In group 2, mode 0 with the extra 長期 gives the prefix followed by
// 以下で長期を上抜く for buying and 以上で長期を下抜く for selling. Each early return hands back Written as false,
// so an unknown group or mode changes nothing on the panel. Groups 4 and 5 set no colours and
// leave them Unchanged.
TRulePair RuleLabelTexts(const QString& prefix, const QString& sellPrefix, const QString& extra, int mode, int group) {
  TRulePair r;
  const QString sp = sellPrefix.isEmpty() ? prefix : sellPrefix;
  auto colours = [&r](bool swapped) {
    r.BuyColours = swapped ? TRuleColouring::Sell : TRuleColouring::Buy;
    r.SellColours = swapped ? TRuleColouring::Buy : TRuleColouring::Sell;
  };
  switch (group) {
    case 1:
      // The mode comes from stored parameters and is used as an array index below, so both ends
      // are checked first.
      if (mode < 0 || mode >= int(std::size(SignalRuleTexts))) return r;
      r.Buy = prefix + U8(SignalRuleTexts[mode].Buy);
      r.Sell = sp + U8(SignalRuleTexts[mode].Sell);
      colours(SignalRuleTexts[mode].Swapped);
      break;
    case 2:
      if (mode == 0) {
        // The prefix is joined after arg() has run, so a % sign inside it cannot be taken for a
        // place marker.
        r.Buy = prefix + QStringLiteral("以下で%1を上抜く").arg(extra);
        r.Sell = sp + QStringLiteral("以上で%1を下抜く").arg(extra);
      } else if (mode == 1) {
        // Mode 1 names no crossed line. The dots still count as a written caption, so the wording
        // of the mode chosen before does not stay on the label.
        r.Buy = prefix + QStringLiteral("　・・・・・　　　");
        r.Sell = sp + QStringLiteral("　・・・・・　　　");
      } else {
        return r;
      }
      colours(false);
      break;
    case 4:
      if (mode < 0 || mode >= int(std::size(VwapRuleTexts))) return r;
      r.Buy = prefix + U8(VwapRuleTexts[mode][0]);
      r.Sell = sp + U8(VwapRuleTexts[mode][1]);
      break;
    case 5: {
      if (mode < 0 || mode >= int(std::size(BandFirstLines))) return r;
      // Picks the exit pair by the same split as the first lines: contrarian below mode 3,
      // trend-following from 3 on.
      const char* const* second = mode < 3 ? BandContraSecond : BandTrendSecond;
      r.Buy = U8(BandFirstLines[mode][0]) + u'\n' + U8(second[0]);
      r.Sell = U8(BandFirstLines[mode][1]) + u'\n' + U8(second[1]);
      break;
    }
    default:
      return r;
  }
  // Reached only through a break, when both texts have been filled in.
  r.Written = true;
  return r;
}

// Collects the writes in order without applying them. What depends on the bound chart, such as the
// comparison ratio, the drawing buttons and the volume unit, is left out when HasChart is false,
// so those controls keep their state. A parameter outside its known choices likewise adds no
// caption in the steps that test for it.
TRuleTexts BuildRuleTexts(const TChartParam& p, const TRuleContext& cx) {
  TRuleTexts out;
  auto caption = [&out](const QString& name, const QString& text, TRuleColouring c = TRuleColouring::Unchanged) {
    out.Captions.push_back({name, text, c});
  };
  auto enable = [&out](const char* name, bool on) { out.Enables.push_back({QString::fromLatin1(name), on}); };
  // Both ends are inclusive. Rows whose mode has no wording are skipped, and the rest go on.
  auto rules = [&](size_t first, size_t last) {
    for (size_t i = first; i <= last; ++i) {
      const TRuleRow& row = RuleRows[i];
      const TRulePair pair =
          RuleLabelTexts(U8(row.Prefix), QString(), U8(row.Extra), IntField(p, row.Field), row.Group);
      if (!pair.Written) continue;
      caption(QString::fromLatin1(row.BuyLabel), pair.Buy, pair.BuyColours);
      caption(QString::fromLatin1(row.SellLabel), pair.Sell, pair.SellColours);
    }
  };
  // A field missing from the table gives 0, the first row, without any sign of it, so the names
  // passed in below must be spelled exactly as in RuleRows.
  auto ruleIndex = [](const char* field) {
    for (size_t i = 0; i < RuleRows.size(); ++i)
      if (qstrcmp(RuleRows[i].Field, field) == 0) return i;
    return size_t(0);
  };
  const QString unit = PeriodUnitText(cx.Style);

  // 1. The averages' unit words.
  for (const char* n : {"Av1L", "Av2L", "Av3L", "AvZ1L", "AvZ2L", "AvZ3L", "AvAL", "AvBL", "AvCL"})
    caption(QString::fromLatin1(n), unit);
  // 2. Where the averages' cross lies against the third one.
  const QString a3 = AvPeriodText(p, cx.Style, 3);
  caption(QStringLiteral("chkAvAkUp"), QStringLiteral("クロスが 「%1」 より上にある").arg(a3));
  caption(QStringLiteral("chkAvAkDn"), QStringLiteral("クロスが 「%1」 より下にある").arg(a3));
  // 3. The exponential averages' N signal takes a signal period.
  caption(QStringLiteral("Ave4L"), unit);
  caption(QStringLiteral("Ave4SL"), unit);
  // Exactly one of the two pairs is enabled: the Ave4Sg edit and label for choice 3, the Ave4S
  // pair otherwise.
  const bool nSignal = p.Ave4D1 == 3;
  enable("Ave4SgE", nSignal);
  enable("Ave4SgL", nSignal);
  enable("Ave4SE", !nSignal);
  enable("Ave4SL", !nSignal);
  // 4. The long/short deviation's N signal.
  caption(QStringLiteral("Ave5FsL"), unit);
  caption(QStringLiteral("Ave5SlL"), unit);
  // Choice 1 adds the side of zero the crossing starts from (負から, 正から). Other values leave both
  // captions as they are.
  if (p.Ave5Sn == 0) {
    caption(QStringLiteral("Ave5L1"), QStringLiteral("長短乖離差が、Ｎシグナルを上抜く"));
    caption(QStringLiteral("Ave5L2"), QStringLiteral("長短乖離差が、Ｎシグナルを下抜く"));
  } else if (p.Ave5Sn == 1) {
    caption(QStringLiteral("Ave5L1"), QStringLiteral("長短乖離差が、負からＮシグナルを上抜く"));
    caption(QStringLiteral("Ave5L2"), QStringLiteral("長短乖離差が、正からＮシグナルを下抜く"));
  }
  // 5. Gaps and runs of candles.
  caption(QStringLiteral("MadoKL"), QStringLiteral("窓開き下降で[ %1 ]空連続").arg(p.Mado1));
  caption(QStringLiteral("MadoUL"), QStringLiteral("窓開き上昇で[ %1 ]空連続").arg(p.Mado1));
  caption(QStringLiteral("HeiKL"), QStringLiteral("陽線が[ %1 ]本連続").arg(p.Hei1));
  caption(QStringLiteral("HeiUL"), QStringLiteral("陰線が[ %1 ]本連続").arg(p.Hei1));
  // 6. The exits in percent or in the code's currency.
  const QString money = cx.HasChart ? cx.CurrencyMark : QStringLiteral("円");
  // KtRitu picks percent over money. Without a chart the money falls back to 円, as no currency
  // mark is known then.
  const QString exitUnit = p.KtRitu ? QStringLiteral("％") : money;
  // The unit fills %1, so with KtRitu set Kt1kL reads ％ 以上で損切. These six names are listed again in
  // RuleCaptionNames, which has to follow a rename.
  const std::pair<const char*, const char*> exits[] = {{"Kt1kL", "%1 以上で損切"},     {"Kt2kL", "%1 以下で利確"},
                                                       {"Kt3kL", "%1 以下でトレール"}, {"Kt1uL", "%1 以下で損切"},
                                                       {"Kt2uL", "%1 以上で利確"},     {"Kt3uL", "%1 以上でトレール"}};
  for (const auto& [name, text] : exits) caption(QString::fromLatin1(name), U8(text).arg(exitUnit));
  // 7. The price-pane rules.
  rules(0, ruleIndex("BoBGJ"));
  // 8. Fractals.
  caption(QStringLiteral("SgVaL"), unit);
  // Choice 2 reverses on a candle of the other colour, while the rest reverse at a distance in yen
  // from the high or low, so the blank for the edit sits in a different sentence.
  if (p.FrcD2 == 2) {
    caption(QStringLiteral("Frc1L"), QStringLiteral("Ｖ反転後　　　　　　　 陰線でドテン売り"));
    caption(QStringLiteral("Frc2L"), QStringLiteral("Λ反落後　　　　　　　陽線でドテン買い"));
  } else {
    caption(QStringLiteral("Frc1L"), QStringLiteral("高値から　　　　　　　 円でドテン売り"));
    caption(QStringLiteral("Frc2L"), QStringLiteral("安値から　　　　　　　 円でドテン買い"));
  }
  // 9. MACD.
  static const char* const macd[2][6] = {
      {"ＭＡＣＤが、シグナルを上抜く", "ＭＡＣＤが、シグナルを下抜く", "ＭＡＣＤが、上昇で買い",
       "ＭＡＣＤが、下降で売り", "ヒストグラムが、上昇で買い", "ヒストグラムが、下降で売り"},
      {"ＭＡＣＤが、負からシグナルを上抜く", "ＭＡＣＤが、正からシグナルを下抜く", "ＭＡＣＤが、負から上昇で買い",
       "ＭＡＣＤが、正から下降で売り", "ヒストグラムが、負から上昇で買い", "ヒストグラムが、正から下降で売り"}};
  // MacdSg is the row index into a two-row table, hence the test. Row 1 adds the condition on the
  // sign, and MacdL1 to MacdL6 take the six texts in order.
  if (p.MacdSg == 0 || p.MacdSg == 1)
    for (int i = 0; i < 6; ++i) caption(QStringLiteral("MacdL%1").arg(i + 1), U8(macd[p.MacdSg][i]));
  // 10. STC.
  rules(ruleIndex("Stc1GJ"), ruleIndex("Stc2GJ"));
  // 11. DMI.
  static const char* const dmi[4][2] = {
      {"±ＤＩ差が上昇で買い...(改)基本", "±ＤＩ差が下降で売り...(改)基本"},
      {"±ＤＩ差が、負から上昇で買い...(改)１型", "±ＤＩ差が、正から下降で売り...(改)１型"},
      {"±ＤＩ差の上昇と、±ＡＤＸの上昇...(改)２型", "±ＤＩ差の下降と、±ＡＤＸの上昇...(改)２型"},
      {"±ＤＩ差の上昇と、±ＡＤＸの上昇...(改)３型", "±ＤＩ差の下降と、±ＡＤＸの下降...(改)３型"}};
  // Only the four modes with a row in the table are written; the test also keeps the index inside
  // it.
  if (p.DmiD0 >= 0 && p.DmiD0 < 4) {
    caption(QStringLiteral("DmiAkL"), U8(dmi[p.DmiD0][0]));
    caption(QStringLiteral("DmiAuL"), U8(dmi[p.DmiD0][1]));
  }
  // 12. The lower-pane rules.
  rules(ruleIndex("Vec1GJ"), RuleRows.size() - 1);
  caption(QStringLiteral("Cvd1L"), unit);
  // 13. The pattern forecast in percent or in the code's currency (the
  // edits' ranges follow the same choice where the panel sets them up).
  const QString shiftUnit = p.ShiftR ? QStringLiteral("％") : money;
  // SimShtkL and SimShtuL are rule captions too and stand in RuleCaptionNames, so an edit can find
  // them by name.
  caption(QStringLiteral("SimShtkL"), QStringLiteral(" 予想平均が　　　　　　　　　%1 以上買い").arg(shiftUnit));
  caption(QStringLiteral("SimShtuL"), QStringLiteral(" 予想平均が　　　　　　　　　%1 以下売り").arg(shiftUnit));
  // 14.
  caption(QStringLiteral("SimShPnL"), unit);
  caption(QStringLiteral("ShYosoL"), unit);
  // 15. The inverse watch curve's analysis period.
  caption(QStringLiteral("rdoAnWtD1"), QStringLiteral("チャート表示期間%1で分析")
                                           .arg(cx.HasChart ? QStringLiteral("(%1)").arg(cx.PeriodText) : QString()));
  // 16. The first comparison chart's ratio.
  if (cx.HasChart)
    caption(QStringLiteral("ExNam1L"), QStringLiteral("%1：%2 ÷ %3").arg(cx.RatioName, cx.CodeName, cx.ExCdName));
  // 17. The old-price shift's five buttons.
  static const char* const olds[4] = {"日前", "週間前", "ヶ月前", "年前"};
  // OldKn counts from 2 here, so 2 means 日前 and 5 means 年前. With OldKn 4 the third button reads
  // ３ヶ月前：, the digit being the full-width zero plus 3.
  if (p.OldKn >= 2 && p.OldKn <= 5)
    for (int i = 1; i <= 5; ++i)
      caption(QStringLiteral("OldKn%1L").arg(i), QString(QChar(u'０' + i)) + U8(olds[p.OldKn - 2]) + u'：');
  // 18. The drawing tools' add buttons follow what the chart shows.
  if (cx.HasChart) {
    // These states come from the chart, so without one nothing is said about the four buttons.
    enable("btnAddFibo", cx.Fibo);
    enable("btnAddFiboC", cx.FiboC);
    enable("btnAddFiboF", cx.FiboF);
    enable("btnAddGann", cx.Gann);
  }
  // 19. The volatility ratio's second period or its signal.
  enable("Svr2E", p.SvrD2 < 4);
  // Below 4 the second period is enabled and at 4 the signal, never both; a value above 4 disables
  // the two pairs.
  enable("Svr2L", p.SvrD2 < 4);
  enable("SvrSgE", p.SvrD2 == 4);
  enable("SvrSgL", p.SvrD2 == 4);
  caption(QStringLiteral("Svr1L"), unit);
  caption(QStringLiteral("Svr2L"), unit);
  // 20. Weekly marks on daily bars only.
  enable("chkSimWeek", cx.Style == chtDay);
  // 21. The volume's unit.
  if (cx.HasChart) caption(QStringLiteral("DekiL"), cx.VolUnit);
  return out;
}

namespace {

// Captions that sit on their page without an edit of their own.
struct TCaptionPlace {
  // Must equal a caption name BuildRuleTexts writes, letter case included, as CaptionPage compares
  // exactly.
  const char* Name;
  int Page;
};
// CaptionPage looks here first, and PlacedCaptionNames returns these names in this order. A
// caption added here also needs its text in BuildRuleTexts.
constexpr TCaptionPlace CaptionPlaces[] = {
    {"Ave5L1", 22},  {"Ave5L2", 22},  {"Frc1L", 41},  {"Frc2L", 41},  {"MacdL1", 44},   {"MacdL2", 44},
    {"MacdL3", 44},  {"MacdL4", 44},  {"MacdL5", 44}, {"MacdL6", 44}, {"DmiAkL", 47},   {"DmiAuL", 47},
    {"MadoKL", 102}, {"MadoUL", 102}, {"HeiKL", 103}, {"HeiUL", 103}, {"ExNam1L", 109},
};

// Combos whose rule caption has a name of its own.
constexpr std::pair<const char*, const char*> CaptionAliases[] = {
    {"cmbPivoK1", "PivoKL"}, {"cmbPivoU1", "PivoUL"}, {"cmbFbPvK1", "FbPvKL"}, {"cmbFbPvU1", "FbPvUL"}};

// The unit words after the period edits.
constexpr std::pair<const char*, const char*> UnitLabels[] = {
    {"Ave1E", "Av1L"},        {"Ave2E", "Av2L"},      {"Ave3E", "Av3L"},      {"AveZ1E", "AvZ1L"}, {"AveZ2E", "AvZ2L"},
    {"AveZ3E", "AvZ3L"},      {"AveAE", "AvAL"},      {"AveBE", "AvBL"},      {"AveCE", "AvCL"},   {"Ave4E", "Ave4L"},
    {"Ave4SE", "Ave4SL"},     {"Ave5FsE", "Ave5FsL"}, {"Ave5SlE", "Ave5SlL"}, {"SgVa1E", "SgVaL"}, {"Cvd1E", "Cvd1L"},
    {"SimShPnE", "SimShPnL"}, {"ShYosoE", "ShYosoL"}, {"Svr1E", "Svr1L"},     {"Svr2E", "Svr2L"}};

}  // namespace

// Built once on the first call and kept for the life of the program, so the returned reference
// stays valid. It holds the 104 labels of RuleRows and the eight exit and forecast captions.
const QStringList& RuleCaptionNames() {
  static const QStringList names = [] {
    QStringList n;
    for (const TRuleRow& r : RuleRows) n << QString::fromLatin1(r.BuyLabel) << QString::fromLatin1(r.SellLabel);
    for (const char* e : {"Kt1kL", "Kt2kL", "Kt3kL", "Kt1uL", "Kt2uL", "Kt3uL", "SimShtkL", "SimShtuL"})
      n << QString::fromLatin1(e);
    return n;
  }();
  return names;
}

// SimRs1KE becomes SimRs1KL, which is a rule caption as it stands. SimKt1kE gives SimKt1kL, which
// is none, and then Kt1kL without the Sim, which is. An empty string means the control has no rule
// caption.
QString RuleCaptionOfControl(const QString& control) {
  for (const auto& [c, name] : CaptionAliases)
    if (control == QLatin1String(c)) return QString::fromLatin1(name);
  // The test is for a capital E; the combos that carry a caption were already answered by the
  // alias table above.
  if (!control.endsWith(u'E')) return QString();
  QStringList candidates{control.chopped(1) + u'L'};
  if (control.startsWith(QLatin1String("Sim"))) candidates << control.mid(3).chopped(1) + u'L';
  // The full name is tried before the shortened one. The match ignores case but returns the
  // table's spelling, so a control named SimVwp2uE finds SimVWp2uL, the name the written captions
  // use.
  for (const QString& cand : candidates)
    for (const QString& name : RuleCaptionNames())
      if (name.compare(cand, Qt::CaseInsensitive) == 0) return name;
  return QString();
}

// The fixed places win. Otherwise the label leads to its rule row, the row's Field to the
// parameter binding with that key, and the binding to the page. A rule whose field has no binding
// ends at 0, just as an unknown name does.
int CaptionPage(const QString& name) {
  for (const TCaptionPlace& p : CaptionPlaces)
    if (name == QLatin1String(p.Name)) return p.Page;
  for (const TRuleRow& r : RuleRows)
    if (name == QLatin1String(r.BuyLabel) || name == QLatin1String(r.SellLabel)) {
      for (const TParamBinding& b : ParamBindings())
        if (b.Key == QLatin1String(r.Field)) return b.Page;
    }
  return 0;
}

// Looked up in a table because the names follow no single pattern: Ave1E goes with Av1L, but Svr1E
// with Svr1L. The match is exact.
QString UnitLabelOf(const QString& control) {
  for (const auto& [c, name] : UnitLabels)
    if (control == QLatin1String(c)) return QString::fromLatin1(name);
  return QString();
}

// Lists just the captions with a fixed page; those of RuleRows are not included.
QStringList PlacedCaptionNames() {
  QStringList n;
  for (const TCaptionPlace& p : CaptionPlaces) n << QString::fromLatin1(p.Name);
  return n;
}
