// The item catalogue's value side: the bar field behind each indicator
// item, its warm-up span, and the display names of the signal kinds with
// the item each belongs to. Read-only on the chart and its current set.

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

#include "chart/ChartA.h"
#include "chart/paramsets/ItemCatalogueTables.h"
#include "indicators/volume/VolumeIndicators.h"

namespace {

using TValueField = TIdxField;

// Maps each item straight to the bar field that holds its value. Items without a row keep a
// default entry, which tests false and sends GetItemValue to its switch. The table is built once,
// on first use.
const std::array<TValueField, ChtItemCount>& FieldTable() {
  static const std::array<TValueField, ChtItemCount> table = [] {
    std::array<TValueField, ChtItemCount> t{};
    for (const TItemFieldRow& r : ItemFieldRows()) t[r.Item] = r.Field;
    return t;
  }();
  return table;
}

}  // namespace

// Reads an item's value on one bar: first through the field table, then through the switch for
// items whose value is computed or depends on a parameter, and zero for the rest. AItem and AIndex
// are used as indexes without a check, so the caller must pass a real item and a bar inside Datas.
Currency TChartA::GetItemValue(TChtItem AItem, int AIndex, int AKind) const {
  const TData& b = Datas[size_t(AIndex)];
  const TDataIdx& bX = b.X();
  // The table has priority: an item that gets a row there no longer reaches its case below.
  if (const TValueField f = FieldTable()[AItem]) return f.Of(b);
  const TChartParam& p = GetParam();
  switch (AItem) {
    case chiAvZB:
      return Currency(bX.AvZB);
    case chiSGVaD:
      return Currency(bX.SGVaD);
    case chiParaB:
      // ParaB tells which of the two stop values applies on this bar: 1 takes ParaSar1, other
      // values ParaSar2.
      return bX.ParaB == 1 ? bX.ParaSar1 : bX.ParaSar2;
    case chiDMI1:
    case chiDmiA:
      // The only place where AKind counts: 1 and 2 pick one of the two lines, other values their
      // difference field.
      return AKind == 1 ? bX.DMI1 : (AKind == 2 ? bX.DmiMinus : bX.DmiDiff);
    case chiRSIMA:
      // RsiMaD is kept relative to the middle, so -12 reads as 38 here.
      return bX.RsiMaD + Currency(50);
    case chiEld:
      // One value stands for two fields: Eld while it is zero or above, EldBear once Eld is
      // negative.
      return bX.Eld >= Currency() ? bX.Eld : bX.EldBear;
    case chiFo:
      return p.ForD3 == 2 ? bX.ForAv2Pct : bX.ForAv1Pct;
    case chiDkAv1:
      if (p.DkAvD1 != 0) return bX.DkAv1;
      // Scaled on the raw money value, so the one rounding is to four decimals.
      return Currency::FromRaw(
          static_cast<int64_t>(std::nearbyint(static_cast<long double>(bX.DkAv1Raw.Raw()) * DkScale)));
    case chiCaAvO:
      return bX.CaAv[1].Diff;
    default:
      return Currency();
  }
}

// The leading :: is needed: inside the class the plain name finds this member, which takes no
// argument, and hides the free function.
int TChartA::GetSvrSpan() const { return ::GetSvrSpan(GetParam()); }

namespace {

// The warm-up span of an item (ItemSpanRows): the bars its value needs
// before it means anything; 0 for items without one.
const std::array<const TItemSpanRow*, ChtItemCount>& SpanTable() {
  // Rows are kept by pointer, so an item without one stays null and can be told from a row whose
  // span works out at 0.
  static const std::array<const TItemSpanRow*, ChtItemCount> table = [] {
    std::array<const TItemSpanRow*, ChtItemCount> t{};
    for (const TItemSpanRow& r : ItemSpanRows()) t[r.Item] = &r;
    return t;
  }();
  return table;
}

// Works out an item's span from its table row: the listed parameters are gathered as a sum and a
// maximum in one pass, then the rule picks one of them, a constant, or a span the chart calculates
// itself. With parameters 12, 26 and 9 and a Mul of 1, srSum gives 47 and srMax 26.
int WarmUpSpan(const TChartA& C, TChtItem AItem) {
  const TItemSpanRow* r = SpanTable()[AItem];
  if (!r) return 0;
  const TChartParam& p = C.GetParam();
  int sum = 0, most = 0;
  bool first = true;
  for (int TChartParam::*f : r->Params) {
    // Unused places in Params are null member pointers and must be skipped before they are applied
    // to p.
    if (!f) continue;
    sum += p.*f;
    // The first parameter is taken as it is, so the maximum is right even if the values are
    // negative.
    most = first ? p.*f : std::max(most, p.*f);
    first = false;
  }
  switch (r->Rule) {
    case srSum:
      return sum * r->Mul;
    case srMax:
      return most;
    case srConst:
      // Under this rule Mul is the span itself, not a factor.
      return r->Mul;
    case srHmaFirst:
      return C.GetHamaMax(true);
    case srKamaMax:
      return C.GetMaxPeriod();
    case srSvr:
      return C.GetSvrSpan();
  }
  return 0;
}


// The price-pane read-out item of a lower-pane indicator; chiNone for others.
TChtItem ReadOutItem(TChtItem AItem) {
  // Each pair is the lower-pane item and its read-out. The search goes one way only: a read-out
  // item passed in finds no partner and gives chiNone.
  static const TChtItem pairs[][2] = {
      {chiAv1B, chiAv1U},   {chiAv2B, chiAv2U},  {chiAv3B, chiAv3U},  {chiAvGcB, chiAvGcU}, {chiAvDcB, chiAvDcU},
      {chiMACD, chiMacdU},  {chiMACB, chiMacBU}, {chiDMI1, chiDmi1U}, {chiPsyc, chiPsycU},  {chiRSI1, chiRsi1U},
      {chiRSIMA, chiRSIMU}, {chiVd1, chiVd1U},   {chiRCI1, chiRci1U}, {chiSto1, chiSto1U},  {chiSto2, chiSto2U},
      {chiR1, chiRU},       {chiUo1, chiUoU},    {chiEld, chiEldU},   {chiSRoc1, chiSRocU}, {chiCo1, chiCoU},
  };
  for (const auto& p : pairs)
    if (p[0] == AItem) return p[1];
  return chiNone;
}

// The item is shown and has one comparable value per bar (a read-out item
// or a valued lower-pane item), or its read-out partner is shown. This is
// the indicator helpers' item test, kept here until the chart offers it.
bool ItemHasValue(const TChartA& C, TChtItem AItem) {
  // A shown item that passes neither test below is not refused yet; it can still count through its
  // read-out partner.
  if (C.IsItem(AItem)) {
    // Relies on the order of the enum: the read-out items must stay together between chiAv1U and
    // chiCoU, and an item inserted between them would count as valued.
    if (AItem >= chiAv1U && AItem <= chiCoU) return true;
    const std::span<const TChtItem> valued = ValuedLowerItems();
    if (std::find(valued.begin(), valued.end(), AItem) != valued.end())
      return AItem != chiDeki || C.GetParam().DekiSk;
  }
  // Reached when the item is hidden or has no value of its own. With chiMACD hidden but chiMacdU
  // shown, chiMACD still counts as valued.
  const TChtItem partner = ReadOutItem(AItem);
  return partner != chiNone && C.IsItem(partner);
}

}  // namespace

bool TChartA::IsItemValued(TChtItem AItem) const { return ItemHasValue(*this, AItem); }

// Fetches an item's value on two bars, AIndexA into AValA and AIndexC into AValC. The result tells
// whether AIndexA lies past the warm-up span; on false the values may still have been filled in,
// so the caller must go by the result and not by a zero value.
bool TChartA::GetItemValues(TChtItem AItem, int AIndexA, int AKind, Currency& AValC, Currency& AValA,
                            int AIndexC) const {
  // Zeroed before the test, so an item without a value leaves no old numbers in the caller's
  // variables.
  AValA = Currency();
  AValC = Currency();
  if (!ItemHasValue(*this, AItem)) return false;
  AValA = GetItemValue(AItem, AIndexA, AKind);
  AValC = GetItemValue(AItem, AIndexC, AKind);
  const int span = WarmUpSpan(*this, AItem);
  // The comparison is strict: with a span of 25, bar 25 gives false and bar 26 true. An item whose
  // span is 0 gives false on every bar.
  return span > 0 && span < AIndexA;
}

// ---- signal names

namespace {

// Chooses how a name is completed: nothing added, a rule mode with its variant text, or a
// condition. The P kinds differ in the list of variants their number points into, so a row must
// carry the kind that fits its parameter.
enum TNameKind { kFixed, kP2, kP3, kP4, kC5, kC7 };

// Signals named by a text, alone or numbered by one parameter: P2, P3, P4
// name the rule-mode variant (counter-trend and trend forms, the two cross
// forms, the three trend forms), C5 and C7 a condition.
struct TSimNameRow {
  // The signal as GetSimItemName looks it up, after a sell kind has been replaced by its pair; a
  // row for the other side would not be found.
  TSimItem Sim;
  const char* Text;
  TChtItem Item;
  TNameKind Kind;
  // The parameter that supplies the number. Null is allowed only with kFixed, since the other
  // kinds read through it without a test.
  int TChartParam::*Field;
};
// Searched from the top for signals without a case of their own in GetSimItemName, so a signal
// handled there needs no row, and of two rows for one signal the first counts.
const TSimNameRow SimNameRows[] = {
    {smDv1k, "ダイバー", chiDvr1, kFixed, nullptr},
    {smDv2k, "２番天底", chiDvr2, kFixed, nullptr},
    {smDv3k, "四季ゾーン", chiDvr3, kFixed, nullptr},
    {smDv3Ik, "四季ゾーン一致", chiDvr3, kFixed, nullptr},
    {smMn1k, "月齢", chiMoon, kFixed, nullptr},
    {smIc0k, "一目A(転換基準)", chiIchiB, kFixed, nullptr},
    {smIc1k, "一目Ａ (転換線)", chiIchi, kFixed, nullptr},
    {smIc2k, "一目Ａ (基準線)", chiIchi, kFixed, nullptr},
    {smIc3k, "一目Ａ (雲)", chiIchi, kFixed, nullptr},
    {smIc4k, "一目Ａ (遅行線)", chiIchi, kFixed, nullptr},
    {smIc5k, "一目Ａ (三役)", chiIchiY, kFixed, nullptr},
    {smIc21k, "一目Ｂ (転換線)", chiIchi2, kFixed, nullptr},
    {smIc22k, "一目Ｂ (基準線)", chiIchi2, kFixed, nullptr},
    {smIc23k, "一目Ｂ (雲)", chiIchi2, kFixed, nullptr},
    {smAvZk, "パーフェクトオーダ", chiAvZB, kFixed, nullptr},
    {smHm1k, "ＨＭＡ傾ＭＡ", chiHMAS, kP2, &TChartParam::Hma1GJ},
    {smHm2k, "ＨＭＡ％Ｒ", chiHMAR, kP2, &TChartParam::Hma2GJ},
    {smAm1k, "ＡＬＭＡ", chiALMA, kFixed, nullptr},
    {smKm1k, "KAMA(傾き)", chiKAMAS, kP2, &TChartParam::KmSGJ},
    {smKm2k, "KAMA(乖離)", chiKAMAK, kP2, &TChartParam::KmaGJ},
    {smAv5k, "長短乖離N", chiAv5, kC5, &TChartParam::Ave5Sn},
    {smTo1k, "トレンド", chiTrend, kFixed, nullptr},
    {smTrLnk, "トレンドライン", chiTrLin, kFixed, nullptr},
    {smDR1k, "Ｄｉｐ＆Ｒａｌｌｙ", chiDR, kFixed, nullptr},
    {smAt1k, "ＡＴＲ", chiAtrK, kP2, &TChartParam::AtrGJ},
    {smVv1k, "Ｖボラ・ストップ", chiVvs, kFixed, nullptr},
    {smPa1k, "パラボリック", chiParaB, kFixed, nullptr},
    {smWd1k, "ワイルダー", chiWdr, kFixed, nullptr},
    {smPv1k, "ピボット", chiPivoD, kP2, &TChartParam::PivoGJ},
    {smFP1k, "フィボピボット", chiFbPvD, kP2, &TChartParam::FbPvGJ},
    {smNr1k, "ＮＲ三角持合", chiNRD, kFixed, nullptr},
    {smSeAk, "線形１", chiSnkAB, kP2, &TChartParam::SeAGJ},
    {smSeBk, "線形２", chiSnkBB, kP2, &TChartParam::SeBGJ},
    {smBo1k, "ボリン１", chiBoAB, kP2, &TChartParam::BoAGJ},
    {smBoB1k, "ボリン２", chiBoBB, kP2, &TChartParam::BoBGJ},
    {smSqz1k, "スクイーズ(ｹﾙﾄﾅｰ)", chiKelt, kFixed, nullptr},
    {smFrc1k, "フラクタル", chiFrc, kC7, &TChartParam::FrcD1},
    {smScalk, "スキャルピング・バー", chiScal, kFixed, nullptr},
    {smChs1k, "カオス・アリゲータ", chiAvK, kFixed, nullptr},
    {smMa1k, "MACD", chiMACD, kC5, &TChartParam::MacdSg},
    {smMa2k, "MACD傾き", chiMACD, kC5, &TChartParam::MacdSg},
    {smMa3k, "MACDﾋｽﾄ", chiMACD, kC5, &TChartParam::MacdSg},
    {smSc1k, "ＳＴＣ", chiStc1, kP2, &TChartParam::Stc1GJ},
    {smSc2k, "ＳＴＣ(ｸﾛｽ)", chiStc2, kP3, &TChartParam::Stc2GJ},
    {smDm1k, "ＤＭＩ", chiDMI1, kFixed, nullptr},
    {smVc1k, "ベクトル", chiVec, kP3, &TChartParam::Vec1GJ},
    {smAr1k, "アルーン", chiArn, kFixed, nullptr},
    {smRk1k, "練行足", chiRenkC, kFixed, nullptr},
    {smKg1k, "カギ足", chiKagiC, kFixed, nullptr},
    {smPf1k, "Ｐ＆Ｆ", chiPFC, kFixed, nullptr},
    {smAw1k, "逆ウォッチ", chiAnWt, kFixed, nullptr},
    {smIY1k, "陰陽足", chiInYoC, kFixed, nullptr},
    {smKIY1k, "重ね陰陽足", chiKInYC, kFixed, nullptr},
    {smSgVk, "可変集合足", chiSgVaC, kFixed, nullptr},
    {smVw1k, "VWAP傾き", chiVwp1, kP4, &TChartParam::Vwp1GJ},
    {smVw2k, "VWAP乖離", chiVwp2, kP2, &TChartParam::Vwp2GJ},
    {smVw3k, "VWAPﾓﾒﾝﾀﾑ", chiVwp3, kP2, &TChartParam::Vwp3GJ},
    {smPs1k, "サイコロ", chiPsyc, kFixed, nullptr},
    {smRsM1k, "RSIOMA", chiRSIMA, kP3, &TChartParam::RSMaGJ},
    {smVd1k, "VLDMI", chiVd1, kP2, &TChartParam::Vd1GJ},
    {smVd2k, "VLDMI(ｸﾛｽ)", chiVd2, kP3, &TChartParam::Vd2GJ},
    {smQq1k, "ＱＱＥ", chiQQE, kP3, &TChartParam::QQEGJ},
    {smRc1k, "ＲＣＩ", chiRCI1, kP2, &TChartParam::Rci1GJ},
    {smRc2k, "ＲＣＩ(ｸﾛｽ)", chiRCI2, kP3, &TChartParam::Rci2GJ},
    {smSt1k, "ストキャス", chiSto1, kP3, &TChartParam::Sto1GJ},
    {smSt2k, "スロｰスト", chiSto2, kP3, &TChartParam::Sto2GJ},
    {smDs1k, "Doda・ｽﾄｷｬｽ", chiDSto, kFixed, nullptr},
    {smRr1k, "％Ｒ", chiR1, kP2, &TChartParam::Rr1GJ},
    {smRr2k, "％Ｒ(ｸﾛｽ)", chiR2, kP3, &TChartParam::Rr2GJ},
    {smCc1k, "キャンドル", chiC1, kFixed, nullptr},
    {smCc2k, "ｷｬﾝﾄﾞﾙ＆ﾎﾞﾘｭｰﾑ", chiC2, kFixed, nullptr},
    {smUo1k, "ＵＯ", chiUo1, kP2, &TChartParam::Uo1GJ},
    {smUo2k, "ＵＯ(ｸﾛｽ)", chiUo2, kP3, &TChartParam::Uo2GJ},
    {smWa1k, "ＷＡＤ", chiWAD, kFixed, nullptr},
    {smEl1k, "エルダー", chiEld, kFixed, nullptr},
    {smSR1k, "S-ROC", chiSRoc1, kP2, &TChartParam::SR1GJ},
    {smSR2k, "S-ROC(ｸﾛｽ)", chiSRoc2, kP3, &TChartParam::SR2GJ},
    {smCi1k, "ＣＣＩ", chiCci1, kP2, &TChartParam::Cci1GJ},
    {smCi2k, "ＣＣＩ(ｸﾛｽ)", chiCci2, kP3, &TChartParam::Cci2GJ},
    {smCo1k, "コポック", chiCo1, kP2, &TChartParam::Cop1GJ},
    {smCo2k, "コポック(ｸﾛｽ)", chiCo2, kP3, &TChartParam::Cop2GJ},
    {smSh1k, "篠原レシオ", chiShino, kP2, &TChartParam::Shi1GJ},
    {smSh2k, "篠原レシオ(ｸﾛｽ)", chiShin2, kP3, &TChartParam::Shi2GJ},
    {smOb1k, "ＯＢＶ (ＵＤ)", chiObv1, kFixed, nullptr},
    {smOb2k, "ＯＢＶ(ｸﾛｽ)", chiObv2, kFixed, nullptr},
    {smVo1k, "ＶＲ", chiVo, kP2, &TChartParam::VolGJ},
    {smFo1k, "Force Index", chiFo, kFixed, nullptr},
    {smAd1k, "Ａ／Ｄ", chiAd, kFixed, nullptr},
    {smCpv1k, "ＣＰＶＤ(傾き)", chiCpvS, kP2, &TChartParam::CpvdGJ},
    {smCv1k, "ＣＶＤ改", chiCvd, kP2, &TChartParam::Cvd1GJ},
    {smShtk, "パターン予想", chiShift, kFixed, nullptr},
    {smS81k, "酒田新値", chiSin8, kFixed, nullptr},
    {smS82k, "酒田新値 (押目)", chiSin8, kFixed, nullptr},
    {smS83k, "酒田新値 (連続)", chiSin8, kFixed, nullptr},
    {smAsAk, "１足分析", chiAsiA, kFixed, nullptr},
    {smHi1k, "上髭長・下髭長", chiHige, kFixed, nullptr},
    {smAsBk, "２足分析", chiAsiB, kFixed, nullptr},
    {smAsCk, "３足分析", chiAsiC, kFixed, nullptr},
    {smMd1k, "窓開き (三空)", chiMado, kFixed, nullptr},
    {smHe1k, "陰陽線 (三兵)", chiHei, kFixed, nullptr},
    {smSz1k, "セーフゾーン", chiEldSz, kFixed, nullptr},
    {smKt1k, "損切決済", chiKt1, kFixed, nullptr},
    {smKt2k, "利確決済", chiKt2, kFixed, nullptr},
    {smKt3k, "トレール決済", chiKt3, kFixed, nullptr},
};

// The names hold Japanese text, so their bytes must be decoded as UTF-8 and not as Latin-1.
QString FromUtf8(const char* S) { return QString::fromUtf8(S); }

// The variant suffix of a numbered name; empty for a value without one.
QString ParamSuffix(TNameKind AKind, int N) {
  // The first three entries are counter-trend forms and the last three trend forms. The kP4 list
  // holds just the trend forms, so 順張標準 is number 3 under kP2 but 0 under kP4.
  static const char* const contra[] = {"逆張標準", "逆張Λ∨", "逆張末尾", "順張標準", "順張Λ∨", "順張末尾"};
  static const char* const cross[] = {"天底クロス", "単純クロス"};
  static const char* const trend[] = {"順張標準", "順張Λ∨", "順張末尾"};
  switch (AKind) {
    case kP2:
      // The limits repeat the lengths of the arrays above and must change with them.
      return N >= 0 && N <= 5 ? FromUtf8(contra[N]) : QString();
    case kP3:
      return N >= 0 && N <= 1 ? FromUtf8(cross[N]) : QString();
    case kP4:
      return N >= 0 && N <= 2 ? FromUtf8(trend[N]) : QString();
    default:
      return {};
  }
}

// A name numbered by its rule mode N, in the form of AMode: 0 the text with
// the number and variant, 1 the text alone, 2 the number and variant.
QString SimParamName(const QString& AText, TNameKind AKind, int N, int AMode) {
  const QString suffix = ParamSuffix(AKind, N);
  switch (AMode) {
    case 0:
      // The text goes in before the number, in a separate step, so it must not contain an ASCII
      // percent sign followed by a digit, which the second step would take as its place. The
      // full-width ％ in the names is not affected.
      return QStringLiteral("%1(%2：").arg(AText).arg(N) + suffix + QLatin1Char(')');
    case 1:
      return AText;
    case 2:
      return QStringLiteral("[%1]").arg(N) + suffix;
    default:
      return {};
  }
}

// A name with a condition, the same in every form.
QString SimCondName(const QString& AText, TNameKind AKind, int N) {
  QString suffix;
  // Only 0 and 1 are conditions for kC5: MACD with 1 reads MACD(正負：1), with 2 just MACD. For kC7
  // the number is shown whatever it is.
  if (AKind == kC5 && (N == 0 || N == 1)) suffix = QStringLiteral("正負：%1").arg(N);
  if (AKind == kC7) suffix = QStringLiteral("条件 %1").arg(N);
  return suffix.isEmpty() ? AText : QStringLiteral("%1(%2)").arg(AText, suffix);
}

// A text chosen by a value from a list; empty outside it.
QString Pick(std::initializer_list<const char*> ATexts, int N) {
  // The test keeps a parameter outside the list from reading past its end; a caller that joins
  // several picks then just lacks that part.
  if (N < 0 || N >= int(ATexts.size())) return {};
  return FromUtf8(ATexts.begin()[N]);
}

}  // namespace

// Gives a signal's display name and the item it belongs to. Signals whose name depends on several
// parameters have their own case; the rest come from SimNameRows. AItem stays chiNone and AName
// empty where nothing applies. AMode shapes the numbered names, and mode 2 leaves the others
// empty, though their AItem is still set.
void TChartA::GetSimItemName(TSimItem ASim, TChtItem& AItem, QString& AName, int AMode) const {
  AName.clear();
  AItem = chiNone;
  bool hasParam = false;
  const TChartParam& p = GetParam();
  // Kinds after smYsmk are the sell side and are replaced by their pair, so one case or row names
  // both sides. smYsmk itself is not replaced.
  const TSimItem buy = ASim > smYsmk ? GetPairSimItem(ASim) : ASim;
  // Builds the name and notes that it has a number, which keeps it from being cleared at the end
  // in mode 2. A case that sets AName directly counts as unnumbered.
  auto numbered = [&](const QString& text, TNameKind kind, int n) {
    AName = SimParamName(text, kind, n, AMode);
    hasParam = true;
  };
  QString s;
  switch (buy) {
    case smNone:
    case smNon1:
    case smYsmk:
      if (buy == smYsmk) AName = FromUtf8("様子見決済");
      break;
    case smAv1Sk:
    case smAv2Sk:
    case smAv3Sk: {
      // The number of the average picks three things together: the item, the name from GetAvName
      // and the rule-mode parameter.
      const int n = buy == smAv1Sk ? 1 : (buy == smAv2Sk ? 2 : 3);
      AItem = n == 1 ? chiAv1S : (n == 2 ? chiAv2S : chiAv3S);
      GetAvName(n, 6, s);
      numbered(s + FromUtf8("(傾き)"), kP2, n == 1 ? p.Av1SGJ : (n == 2 ? p.Av2SGJ : p.Av3SGJ));
      break;
    }
    case smAv1k:
    case smAv2k:
    case smAv3k: {
      const int n = buy == smAv1k ? 1 : (buy == smAv2k ? 2 : 3);
      AItem = n == 1 ? chiAv1B : (n == 2 ? chiAv2B : chiAv3B);
      GetAvName(n, 6, s);
      numbered(s, kP2, n == 1 ? p.Av1KGJ : (n == 2 ? p.Av2KGJ : p.Av3KGJ));
      break;
    }
    case smAvAk:
      // The two sides belong to the two cross read-outs.
      AItem = ASim == smAvAk ? chiAvGcU : chiAvDcU;
      AName = FromUtf8("移動平均比較");
      break;
    case ysAvAk:
      AName = FromUtf8("ＧＣＤＣ(予想)");
      break;
    case smAv4k:
      AItem = chiAv4B;
      GetAv4Legend(AName);
      break;
    case smHl1k:
      AItem = chiHLk;
      numbered(FromUtf8("ＨＬ"), kP2, p.HLBndG);
      // Must follow the numbered call, which replaces AName. With HLBndG 3 and HLBndD 1, mode 0
      // gives ＨＬ(3：順張標準),(1：実体終値). The addition also appears in modes 1 and 2.
      AName += Pick({",(0：高安　髭)", ",(1：実体終値)", ",(2：実体高安)"}, p.HLBndD);
      break;
    case smDmAk:
      AItem = chiDmiA;
      // The whole name depends on DmiD0, so a value outside 0 to 3 leaves it empty while AItem is
      // still set.
      AName = Pick({"ＤＭＩ(改)0：基本", "ＤＭＩ(改)1：１型", "ＤＭＩ(改)2：２型", "ＤＭＩ(改)3：３型"}, p.DmiD0);
      break;
    case smMo1k:
      AItem = chiMoMaD;
      numbered(FromUtf8("ﾓﾒﾝﾀﾑ") + FromUtf8(p.MoMaD == 1 ? "(３値)" : "(終値)"), kP2, p.MomGJ);
      break;
    case smCa1k:
    case smCa2k:
    case smCaS1k:
      AItem = buy == smCa1k ? chiCaAvC : (buy == smCa2k ? chiCaAvO : chiCaAvs);
      // Joined from two picks: smCa2k with CanAvC 1 gives 平均足ｵｼﾚｰﾀ(1：改１). An unknown CanAvC drops
      // only the bracket.
      AName = Pick({"平均足", "平均足ｵｼﾚｰﾀ", "平均足ﾏﾙﾁ"}, buy == smCa1k ? 0 : (buy == smCa2k ? 1 : 2)) +
              Pick({"(0：標準)", "(1：改１)", "(2：改２)", "(3：改３)"}, p.CanAvC);
      break;
    case smSi1k:
      AItem = chiSinNC;
      AName = FromUtf8("新値足") + Pick({"(0：終値)", "(1：高安終3値)", "(2：高値/安値)"}, p.SinneD);
      break;
    case smRs1k:
    case smRs2k:
      AItem = buy == smRs1k ? chiRSI1 : chiRSI2;
      GetSmoothName(p.RsiD0, s);
      // The two RSI signals number different lists: Rsi1GJ the six kP2 forms, Rsi2GJ the two
      // crosses of kP3.
      if (buy == smRs1k)
        numbered(QStringLiteral("RSI") + s, kP2, p.Rsi1GJ);
      else
        numbered(FromUtf8("RSI(ｸﾛｽ)") + s, kP3, p.Rsi2GJ);
      break;
    case smRsBBk:
      AItem = chiRSIBB;
      GetSmoothName(p.RsiBD, s);
      numbered(QStringLiteral("RSI-BB") + s, kP2, p.RsiBGJ);
      break;
    case smSRs1k:
    case smSRs2k:
      AItem = buy == smSRs1k ? chiSRsi1 : chiSRsi2;
      GetSmoothName(p.SRsiD0, s);
      if (buy == smSRs1k)
        numbered(QStringLiteral("SRsi") + s, kP2, p.SRs1GJ);
      else
        numbered(FromUtf8("SRsi(ｸﾛｽ)") + s, kP3, p.SRs2GJ);
      break;
    case smSv1k:
      AItem = chiSVR;
      // The closing bracket is part of the last list, so the three pieces belong together. SvrD 8
      // and SvrD2 1 give SVR(8,1：ATR-EMA).
      AName =
          FromUtf8("SVR(%1,%2：").arg(p.SvrD).arg(p.SvrD2) +
          Pick({"Sales_V", "Force_V", "Sale±V", "ATR_V", "ATR±_V", "VWAP", "Force", "Frc±", "ATR", "ATR±"}, p.SvrD) +
          Pick({"-SMA)", "-EMA)", "-DMA)", "-TMA)", "-NSg)"}, p.SvrD2);
      break;
    default:
      // A signal found in no row leaves the name empty and AItem at chiNone.
      for (const TSimNameRow& r : SimNameRows) {
        if (r.Sim != buy) continue;
        AItem = r.Item;
        const QString text = FromUtf8(r.Text);
        if (r.Kind == kFixed)
          AName = text;
        else if (r.Kind == kC5 || r.Kind == kC7)
          AName = SimCondName(text, r.Kind, p.*(r.Field));
        else
          numbered(text, r.Kind, p.*(r.Field));
        break;
      }
      break;
  }
  // The variant form names only the numbered signals.
  if (AMode == 2 && !hasParam) AName.clear();
}
