/*
 * Supplies the fixed Japanese texts of the charts and turns numeric states, pattern codes and
 * counts into wording and colours. Names are picked by position in constant tables or by switches.
 * Counts and pattern codes take two steps: a Get...Fmt function builds a format with sections for
 * positive, negative and zero values, and the matching Format... function passes it to FormatFloat
 * with the number. The trend flags of signals come from a rule table that is built once and holds
 * rules for buy signals only, so sell signals are first mapped to their partner.
 */
#include "datastore/chartshared/ChartTexts.h"

#include <QRandomGenerator>
#include <cstdlib>

#include "components/numbers/NumberFormat.h"
#include "components/text/SjisText.h"

// clang-format off
const std::array<QStringView, 101> Kakugens = {
    u"いのち金には手をつけるな",
    u"人の行く裏に道あり花の山",
    u"もうはまだなり、まだはもうなり",
    u"頭と尻尾はくれてやれ",
    u"見切り千両",
    u"天井三日、底百日",
    u"卵は一つのかごに盛るな",
    u"押し目待ちに押し目なし",
    u"戻り待ちに戻りなし",
    u"麦わら帽子は冬に買え",
    u"利食い千人力",
    u"遠くのものは避けよ",
    u"相場は明日もある",
    u"もちあいは放れにつけ",
    u"二度に買うべし、二度に売るべし",
    u"売りは早かれ、買いは遅かれ",
    u"知って行わざるは知らざるに同じ",
    u"小回り三月、大回り三年",
    u"節分天井、彼岸底",
    u"閑散に売りなし",
    u"山高ければ谷深し",
    u"高値覚え、安値覚えは損のもと",
    u"辛抱する木に金がなる",
    u"理屈と膏薬はどこへでも付く",
    u"売るべし、買うべし、休むべし",
    u"落ちてくるナイフはつかむな",
    u"当たり屋につけ、曲がり屋に向かえ",
    u"引かれ玉は投げよ",
    u"損は早く切り、利は伸ばせ",
    u"大相場は悲観の中に生まれ、懐疑の中に育ち、楽観とともに成熟し、幸福感とともに消えていく",
    u"人気は相場の命",
    u"噂で買って事実で売れ",
    u"万人が万人ながら強気なら、たわけになりて米を売るべし",
    u"野も山も皆一面の弱気なら、阿呆になりて米を買うべし",
    u"三割高下に向かえ",
    u"初押しは買い、初戻りは売り",
    u"株を買うより時を買え",
    u"新値にはつけ",
    u"休むも相場",
    u"もちあい長ければ放れ大きい",
    u"相場は生き物",
    u"売り買いは三日待て",
    u"相場の金と凧の糸は出し切るな",
    u"行き過ぎもまた相場",
    u"意地で張るのは破滅のもと",
    u"人の商いをうらやむな",
    u"一犬虚に吠ゆれば万犬実を伝う",
    u"悪材料出尽くしは買い",
    u"好材料出尽くしは売り",
    u"国策に売りなし",
    u"不景気の株高",
    u"相場は腹八分",
    u"天井売らず、底買わず",
    u"夜明け前が一番暗い",
    u"割高に売りなし、割安に買いなし",
    u"始めは処女の如く、終わりは脱兎の如し",
    u"大勢に逆らうな",
    u"迷ったら休め",
    u"利食い急ぐな、損急げ",
    u"損して得取れ",
    u"人が売るときに買い、人が買うときに売れ",
    u"出来高は株価に先行する",
    u"悲観で買って楽観で売れ",
    u"相場のことは相場に聞け",
    u"三空に買いなし、三空に売りなし",
    u"三尊天井は売り",
    u"知ったらしまい",
    u"銘柄に惚れるな",
    u"提灯は早くつけて早く消せ",
    u"買いは家まで、売りは命まで",
    u"売り買いは一度にするな",
    u"勝って兜の緒を締めよ",
    u"小さく負けて大きく勝て",
    u"相場は根気",
    u"名人は相場の恐ろしさを知る",
    u"相場に絶対はない",
    u"需給はすべての材料に優先する",
    u"材料は後からついてくる",
    u"天井を売ろうとするな、八合目で売れ",
    u"自信なきは休め",
    u"投げ一巡は底のしるし",
    u"幽霊と相場師は寂しい所に出る",
    u"相場は理屈通りにはいかない",
    u"安物買いの銭失い",
    u"陰の極は陽、陽の極は陰",
    u"値ごろで買うな、値動きで買え",
    u"上げ百日、下げ十日",
    u"待てば海路の日和あり",
    u"仕掛けより手仕舞いが大事",
    u"下手なナンピン素寒貧",
    u"三日先の分かる者は長者となる",
    u"株価は景気の半年先を映す",
    u"二日新甫は荒れる",
    u"高値圏の大商いは天井の兆し",
    u"底値圏の大商いは底入れの兆し",
    u"備えあれば憂いなし",
    u"慌てる乞食はもらいが少ない",
    u"一運、二金、三度胸",
    u"二番天井は売り、二番底は買い",
    u"山より大きな猪は出ぬ",
    u"まず生き残れ、儲けはその後だ",
};
// clang-format on

const std::array<QStringView, 5> MarketNames = {u"国内株", u"中国株で都度円決済", u"中国株で現地通貨口座",
                                                u"外国株で都度円決済", u"外国株で現地通貨口座"};

const std::array<QStringView, 10> CandleKindNames = {u"標準足", u"バー",   u"ライン", u"ア-ムズ", u"平均足",
                                                     u"新値足", u"練行足", u"カギ足", u"Ｐ＆Ｆ",  u"逆ｳｵｯﾁ"};

const std::array<QStringView, 10> BarIntervalCodes = {u"1M",  u"2M",  u"3M",  u"4M",  u"5M",
                                                      u"10M", u"15M", u"30M", u"60M", u"D"};

// Four units of five entries: days, weeks, months, years. Index / 5 gives the unit and index % 5 +
// 1 the count: index 7 is unit 1 and count 3, "３週間前".
const std::array<QStringView, 20> DaysAgoNames = {u"１日前",   u"２日前",   u"３日前",   u"４日前",   u"５日前",
                                                  u"１週間前", u"２週間前", u"３週間前", u"４週間前", u"５週間前",
                                                  u"１ヶ月前", u"２ヶ月前", u"３ヶ月前", u"４ヶ月前", u"５ヶ月前",
                                                  u"１年前",   u"２年前",   u"３年前",   u"４年前",   u"５年前"};

// From entry 1 on, the index is the number of bars named in the text: entry 3 is "３本足組".
const std::array<QStringView, 6> BarGroupNames = {u"", u"１本足組", u"２本足組", u"３本足組", u"４本足組", u"５本足組"};

// clang-format off
const std::array<QStringView, 27> Candle1Patterns = {
    u"00：設定なし",
    u"01：下影長大陰線",
    u"02：下影陰線",
    u"03：下影小陰線",
    u"04：下影長大陽線",
    u"05：下影陽線",
    u"06：下影小陽線",
    u"07：トンボ(下影)",
    u"08：カラカサ(下影)",
    u"09：長大陽線坊主",
    u"10：長大陽線",
    u"11：陽線",
    u"12：小陽線(コマ)",
    u"13：四値同事",
    u"14：十字(寄引同事)",
    u"15：小陰線(コマ)",
    u"16：陰線",
    u"17：長大陰線",
    u"18：長大陰線坊主",
    u"19：トンカチ(上影)",
    u"20：トウバ(上影)",
    u"21：上影小陰線",
    u"22：上影陰線",
    u"23：上影長大陰線",
    u"24：上影小陽線",
    u"25：上影陽線",
    u"26：上影長大陽線",
};

// The two digits at the head of each text repeat its index. An entry put in the middle would shift
// the later ones away from their numbers.
const std::array<QStringView, 22> Candle2Patterns = {
    u"00：設定なし",
    u"01：毛抜き底 陰＊(買)",
    u"02：つつみ陰陽 (買)",
    u"03：切込み陰陽 (買)",
    u"04：たすき陰陽 (転換)",
    u"05：はらみ陰陽 (転換)",
    u"06：出合い陰陽 (転換)",
    u"07：上放並び赤 陽陽(買)",
    u"08：行き違い陰陽 (継続)",
    u"09：行き違い陽陰 (継続)",
    u"10：下放並び赤 陽陽(売)",
    u"11：上放並び黒 陰陰(売)",
    u"12：下放並び黒 陰陰(売)",
    u"13：出合い陽陰 (転換)",
    u"14：あて首陰陽 (継続)",
    u"15：差し込陰陽 (戻売)",
    u"16：はらみ陽陰 (転換)",
    u"17：入り首陰陽 (戻売)",
    u"18：たすき陽陰 (転換)",
    u"19：かぶせ陽陰 (売)",
    u"20：つつみ陽陰 (売)",
    u"21：毛抜き天井 陽＊(売)",
};

// As in the two-bar table, the leading digits equal the index, here 00..15.
const std::array<QStringView, 16> Candle3Patterns = {
    u"00：設定なし",
    u"01：三川明けの明星(大底)",
    u"02：黒三兵先詰まり(転換)",
    u"03：黒三兵思案星 (転換)",
    u"04：黒三兵 (大幅安)",
    u"05：黒三兵 (中幅安)",
    u"06：黒三兵 (小幅安)",
    u"07：三空叩き込み(逆張買)",
    u"08：三空踏み上げ(逆張売)",
    u"09：赤三兵 (小幅高)",
    u"10：赤三兵 (中幅高)",
    u"11：赤三兵 (大幅高)",
    u"12：赤三兵思案星 (転換)",
    u"13：赤三兵先詰まり(転換)",
    u"14：三川上放れ二羽烏(売)",
    u"15：三川宵の明星 (天井)",
};
// clang-format on

QString GetKakugen() { return Kakugens[QRandomGenerator::global()->bounded(int(Kakugens.size()))].toString(); }

QString GetMarketNam(int Index, int MaxLen) {
  // An index outside the table falls back to entry 0, "国内株".
  const QString name = MarketNames[Index >= 0 && Index < int(MarketNames.size()) ? size_t(Index) : 0].toString();
  // A MaxLen of zero or less means no limit.
  return MaxLen > 0 ? SjisLeft(name, MaxLen) : name;
}

// States 1..3 are the buy side and 5..7 the sell side, the same split GetSignalColor uses. A new
// state needs a place in both functions.
QString GetSignalNam(int State) {
  switch (State) {
    case 0:
      return QStringLiteral("0：売り見送");
    case 1:
      return QStringLiteral("0：陽転");
    case 2:
      return QStringLiteral("0：買い");
    case 3:
      return QStringLiteral("0：押目買い");
    case 4:
      return QStringLiteral("0：買い見送");
    case 5:
      return QStringLiteral("0：陰転");
    case 6:
      return QStringLiteral("0：売り");
    case 7:
      return QStringLiteral("0：戻り売り");
    default:
      return QStringLiteral("0：様子見");
  }
}

TColor GetSignalColor(int State) {
  if (State >= 1 && State <= 3) return clRed;
  if (State >= 5 && State <= 7) return clBlue;
  // The two passing states 0 and 4 end here, together with numbers outside 0..7.
  return clBlack;
}

TColor GetUpDnColor(int Value, bool RedUp) {
  if (Value == 0) return clBlack;
  // Comparing the two flags swaps the colours when RedUp is false: 5 then gives blue and -5 gives
  // red.
  return (Value > 0) == RedUp ? clRed : clBlue;
}

// Returns the format for a pattern code and also takes the kind out of Code, so the caller must
// format the changed value. 3012 becomes 12 with the format of kind 3000; -3012 becomes -12 with
// that of kind -3000. A code of no listed kind, such as 2500, stays as it is and gets the dotted
// format.
QString GetPatternFmt(int& Code) {
  struct TKind {
    int Base;  // the kind in thousands, signed
    const char16_t* Fmt;
  };
  static constexpr TKind kinds[] = {
      {1000, u"一段上抜;; "}, {3000, u"買逆三尊;; "},  {5000, u"買い五瞼;; "},
      {-1000, u";一段下抜;"}, {-3000, u";売り三尊; "}, {-5000, u";売り五瞼; "},
  };
  for (const TKind& k : kinds) {
    // Each kind covers a thousand codes away from zero: 1000..1999 on the positive side,
    // -1999..-1000 on the negative side.
    const bool in = k.Base > 0 ? Code >= k.Base && Code <= k.Base + 999 : Code <= k.Base && Code >= k.Base - 999;
    if (in) {
      Code -= k.Base;
      return QString::fromUtf16(k.Fmt);
    }
  }
  return QStringLiteral("・・・・・;・・・・・;・・・・・");
}

QString FormatPattern(int Code) {
  // Needs its own statement before FormatFloat: this call reduces Code, and within one argument
  // list the order of evaluation is not fixed. Code is a by-value copy, so the caller's number is
  // untouched.
  const QString fmt = GetPatternFmt(Code);
  return FormatFloat(fmt, Code);
}

// Builds a format whose width follows the size of Value, so it suits that value and should not be
// reused for another. Value -12 with Kind 2 gives "△ 00;▽ 00; ", where the negative section
// applies.
QString GetTrendFmt(int Value, int Kind) {
  const int mag = std::abs(Value);
  // 0, 1 or 2 stands for one, two, or three and more digits; the sign plays no part.
  const int width = mag < 10 ? 0 : (mag < 100 ? 1 : 2);
  QString up, dn;
  bool threeDigits = false;  // kinds whose counts keep growing show a third digit
  switch (Kind) {
    case 1:
      up = QStringLiteral("上昇"), dn = QStringLiteral("下降");
      break;
    case 2:
      up = QStringLiteral("△"), dn = QStringLiteral("▽");
      break;
    case 3:
      up = QStringLiteral("高値後"), dn = QStringLiteral("安値後");
      break;
    case 4:
      up = QStringLiteral("買転"), dn = QStringLiteral("売転"), threeDigits = true;
      break;
    default:
      up = QStringLiteral("陽転"), dn = QStringLiteral("陰転"), threeDigits = true;
      break;
  }
  QString digits;
  // A one-digit count is padded with a full-width space, a two-digit one with a plain space. Three
  // placeholders appear only from 100 on and only in the kinds that set threeDigits.
  if (width == 0)
    digits = QStringLiteral("　0");
  else if (width == 1 || !threeDigits)
    digits = QStringLiteral(" 00");
  else
    digits = QStringLiteral("000");
  // The last section is a single blank, so a count of zero shows no wording.
  return up + digits + u';' + dn + digits + QStringLiteral("; ");
}

QString VolumeUnitText(double Scale, bool Money, bool Brackets) {
  // Fractional scales such as 0.001 have no exact binary form, so they are compared as text
  // rounded to six decimals. The scales 1000 and 1 are exact and are compared directly.
  const QString scale = QString::number(Scale, 'f', 6);
  QString s;
  if (scale == QLatin1String("0.000001"))
    s = Money ? QStringLiteral("百億") : QStringLiteral("十億株");
  else if (scale == QLatin1String("0.001000"))
    s = Money ? QStringLiteral("十億") : QStringLiteral("百万株");
  else if (Scale == 1000)
    s = Money ? QStringLiteral("千円") : QStringLiteral("株");
  else if (Scale == 1)
    s = Money ? QStringLiteral("百万") : QStringLiteral("千株");
  // A scale that matched none of the four leaves s empty, and Brackets then yields just the pair
  // of brackets.
  return Brackets ? QStringLiteral("(%1)").arg(s) : s;
}

QString FormatTrend(int Value, int Kind) { return FormatFloat(GetTrendFmt(Value, Kind), Value); }

// Both variants keep the number three characters wide: two blanks and one digit below 10, one
// blank and two digits from 10 on.
QString GetNewHLFmt(int Value) {
  return std::abs(Value) < 10 ? QStringLiteral("新高値  0;新安値  0; ") : QStringLiteral("新高値 00;新安値 00; ");
}

QString FormatNewHL(int Value) { return FormatFloat(GetNewHLFmt(Value), Value); }

// Replaces S with the three-letter name of Pattern and, unless NoSuffix, the level and direction
// of its last step. The table holds all 27 combinations of L, M and H, ordered so that patterns
// with the same suffix stand together.
void GetLMHNam(int Pattern, bool NoSuffix, bool Long, QString& S) {
  static constexpr const char* names[] = {"LMH", "LLH", "MLH", "HLH", "MMH", "HMH", "LLM", "MLM", "HLM",
                                          "LHH", "MHH", "HHH", "LMM", "MMM", "HMM", "LLL", "MLL", "HLL",
                                          "LHM", "MHM", "HHM", "LML", "MML", "LHL", "MHL", "HHL", "HML"};
  S.clear();
  if (Pattern >= 1 && Pattern <= 27) S = QLatin1String(names[Pattern - 1]);
  if (!NoSuffix) {
    // The suffix follows from the last two letters: the third names the level, the step from the
    // second gives the arrow. Pattern 8 is "MLM": from L up to M, hence "中値↑". Reordering the
    // names would break these ranges and those of GetLMHColor.
    if (Pattern >= 1 && Pattern <= 6)
      S += QStringLiteral("高値↑");
    else if (Pattern >= 7 && Pattern <= 9)
      S += QStringLiteral("中値↑");
    else if (Pattern >= 10 && Pattern <= 12)
      S += QStringLiteral("高値→");
    else if (Pattern >= 13 && Pattern <= 15)
      S += QStringLiteral("中値→");
    else if (Pattern >= 16 && Pattern <= 18)
      S += QStringLiteral("安値→");
    else if (Pattern >= 19 && Pattern <= 21)
      S += QStringLiteral("中値↓");
    else if (Pattern >= 22 && Pattern <= 27)
      S += QStringLiteral("安値↓");
  }
  // In Shift-JIS the full text takes nine bytes, three letters and three double-byte characters,
  // so the short form is limited to less than name, level and arrow together.
  if (!Long) S = SjisLeft(S, 7);
}

// Uses the suffix groups of GetLMHNam. The unchanged groups at the high and at the low share teal;
// the unchanged middle has its own green.
TColor GetLMHColor(int Pattern) {
  if (Pattern >= 1 && Pattern <= 6) return clRed;
  if (Pattern >= 7 && Pattern <= 9) return clFuchsia;
  if ((Pattern >= 10 && Pattern <= 12) || (Pattern >= 16 && Pattern <= 18)) return clTeal;
  if (Pattern >= 13 && Pattern <= 15) return clGreen;
  if (Pattern >= 19 && Pattern <= 21) return clPurple;
  if (Pattern >= 22 && Pattern <= 27) return clBlue;
  return clBlack;
}

// Describes a position among the nine Gann labels. Kinds 1 and -1 refer to the first label and 10
// and -10 to the last, the sign choosing the arrow text. Kinds between them name two neighbouring
// labels, and the rest empty S.
void GetTrendArrow(int Kind, std::span<const QString, 9> GannS, QString& S) {
  switch (Kind) {
    case 1:
      S = QStringLiteral("%1 ／~↓").arg(GannS[0]);
      return;
    case -1:
      S = QStringLiteral("%1 ＼_↑").arg(GannS[0]);
      return;
    case 10:
      S = QStringLiteral("%1 ＼_↑").arg(GannS[8]);
      return;
    case -10:
      S = QStringLiteral("%1 ／~↓").arg(GannS[8]);
      return;
    default:
      break;
  }
  const int k = std::abs(Kind);
  // The sign no longer matters here. Kind 2 or -2 joins labels 1 and 0, kind 9 or -9 labels 8 and
  // 7, so both indexes stay within the nine entries.
  if (k >= 2 && k <= 9)
    S = QStringLiteral("%1 ⇔ %2").arg(GannS[size_t(k - 1)], GannS[size_t(k - 2)]);
  else
    S.clear();
}

void GetTrendArrow(int Kind, const TChartParam& Param, QString& S) { GetTrendArrow(Kind, Param.GannS, S); }

namespace {

// How a buy signal's trend flags are decided.
enum TFlagRule : uint8_t {
  frNone,     // neither flag
  frTrend,    // trend-following only
  frCounter,  // counter-trend only
  frMode35,   // by the line-and-band mode: 3..5 trend-following, 0..2 counter-trend
  frMode48,   // 4..8 trend-following, 0..4 counter-trend
};

// Starts from frNone everywhere, then sets a default for a whole range and overrides single items.
// The range loop must come first, or it would wipe out the overrides. Items before smIc0k (7) and
// after smHe1k (123), and the sell half, keep frNone.
std::array<TFlagRule, SimItemCount> BuildFlagRules() {
  std::array<TFlagRule, SimItemCount> r{};
  for (int i = smIc0k; i <= smHe1k; ++i) r[size_t(i)] = frTrend;
  for (TSimItem i : {smCa2k, smAw1k, smPs1k, smOb2k, smFo1k, smS81k, smS82k, smS83k, smMd1k}) r[i] = frCounter;
  for (TSimItem i :
       {smAv1Sk, smAv1k, smAv2Sk, smAv2k,  smAv3Sk, smAv3k, smHm1k, smHm2k, smKm1k, smKm2k,  smAt1k,  smHl1k, smPv1k,
        smSeAk,  smSeBk, smBo1k,  smBoB1k, smSc1k,  smMo1k, smVw2k, smVw3k, smRs1k, smRsBBk, smSRs1k, smVd1k, smRc1k,
        smRr1k,  smUo1k, smSR1k,  smCi1k,  smCo1k,  smSh1k, smOb1k, smVo1k, smAd1k, smCpv1k, smCv1k})
    r[i] = frMode35;
  r[smFP1k] = frMode48;
  // These items lie inside the range filled above and have to be set back explicitly.
  for (TSimItem i : {smTrLnk, smSv1k, smAsAk, smHi1k, smAsBk, smAsCk}) r[i] = frNone;
  return r;
}

const std::array<TFlagRule, SimItemCount>& FlagRules() {
  static const std::array<TFlagRule, SimItemCount> rules = BuildFlagRules();
  return rules;
}

}  // namespace

// Sets both flags and Label afresh whatever they held before. A sell signal gets the result of its
// buy signal: smAv1Su, 143, maps to 16, whose rule is frMode35, so mode 4 gives "順張" and mode 1
// gives "逆張".
void GetSimItemFlags(TSimItem Item, int Mode, bool& TrendFollow, bool& CounterTrend, QString& Label) {
  // The rule table is filled for buy numbers only; indexing it with a sell number would find
  // frNone.
  const TSimItem buy = Item > smYsmk ? GetPairSimItem(Item) : Item;
  TrendFollow = CounterTrend = false;
  switch (FlagRules()[buy]) {
    case frNone:
      break;
    case frTrend:
      TrendFollow = true;
      break;
    case frCounter:
      CounterTrend = true;
      break;
    case frMode35:
      // A mode outside 0..5 leaves both flags false and so an empty label.
      TrendFollow = Mode >= 3 && Mode <= 5;
      CounterTrend = Mode >= 0 && Mode <= 2;
      break;
    case frMode48:
      // The two ranges share mode 4, which sets both flags.
      TrendFollow = Mode >= 4 && Mode <= 8;
      CounterTrend = Mode >= 0 && Mode <= 4;
      break;
  }
  // Must be tested before the single flags, or mode 4 of frMode48 would be labelled as
  // trend-following.
  if (TrendFollow && CounterTrend)
    Label = QStringLiteral("　 ----");
  else if (TrendFollow)
    Label = QStringLiteral("　 順張");
  else if (CounterTrend)
    Label = QStringLiteral("　 逆張");
  else
    Label.clear();
}
