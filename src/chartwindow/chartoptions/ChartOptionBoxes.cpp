/*
 * Keeps the constant table of option check boxes and converts between their checked states and a
 * set of chart items. ChartOptionBoxStates turns a set into one bool per box,
 * ChartOptionBoxClicked settles the exclusive pairs after a click, and ChartOptionBoxItems turns
 * the bools back into a set. A box is known by its index in the table, so the state vectors and
 * the option page's widgets all follow the table's order. Nothing here changes at run time except
 * the vector a caller passes in.
 */
#include "chartwindow/chartoptions/ChartOptionBoxes.h"

#include <QString>

namespace {

// Marks an absent second item. The functions below compare Item2 with it before using it.
constexpr TChtItem ChartOptNo = chiNone;

// Row starts (R) and followers (F) of the left (L) and right (Rt) halves.
constexpr TChartOptionBox ChartOptL(const char* n, const char* c, TChtItem i, TChtItem i2 = ChartOptNo) {
  return {n, c, i, i2, true, false};
}
// The follower helpers take no second item, so a box with two items has to begin a row.
constexpr TChartOptionBox ChartOptLF(const char* n, const char* c, TChtItem i) {
  return {n, c, i, ChartOptNo, false, false};
}
// The last two values are NewRow and RightHalf. The four helpers differ only in these and in
// whether they accept a second item.
constexpr TChartOptionBox ChartOptR(const char* n, const char* c, TChtItem i, TChtItem i2 = ChartOptNo) {
  return {n, c, i, i2, true, true};
}
constexpr TChartOptionBox ChartOptRF(const char* n, const char* c, TChtItem i) {
  return {n, c, i, ChartOptNo, false, true};
}

// The order is the layout: a follower joins the row opened by the nearest row start above it. The
// first box of the right half must therefore be a ChartOptR, or it would land in the last row of
// the left half. Surplus entries do not compile, but too few would leave boxes with null names at
// the end. Names are lookup keys and need not match the item: chkPtVwU stands for chiVwapU.
// ChartOptionBoxPartner and the option page's width edits look boxes up by these names, so a
// renamed box has to be renamed there too.
const std::array<TChartOptionBox, ChartOptionBoxCount> ChartOptBoxTable = {{
    ChartOptL("chkDvr1", "トレンド・ダイバージェンス", chiDvr1),
    ChartOptLF("chkDvr1Z", "ゾーン表示", chiDvr1Z),
    ChartOptLF("chkDvr1I", "下部表示↑↓", chiDvr1I),
    ChartOptL("chkDvr2", "２番天底ダイバージェンス", chiDvr2),
    ChartOptLF("chkDvr2Z", "ゾーン表示", chiDvr2Z),
    ChartOptLF("chkDvr2I", "下部表示↑↓", chiDvr2I),
    ChartOptL("chkDvr3", "下部指標四季ゾーン表示", chiDvr3),
    ChartOptLF("chkDvr3I", "四季ゾーン一致", chiDvr3I),
    ChartOptL("chkHg", "日柄表示", chiHg),
    ChartOptLF("chkMoon", "月齢表示", chiMoon),
    ChartOptLF("chkSQbi", "ＳＱ日縦横バー表示", chiSQbi),
    ChartOptL("chkIchi", "一目均衡表－Ａ", chiIchi),
    ChartOptLF("chkIchi2", "一目均衡表－Ｂ", chiIchi2),
    ChartOptL("chkAv1", "移動平均１", chiAv1),
    ChartOptLF("chkAv1E", "エンベ", chiAv1E),
    ChartOptLF("chkAv1HL", "高安", chiAv1HL),
    ChartOptLF("chkAv1U", "乖離上", chiAv1U),
    ChartOptLF("chkAv1B", "乖離下", chiAv1B),
    ChartOptLF("chkAv1Dn", "下部", chiAv1Dn),
    ChartOptL("chkAv2", "移動平均２", chiAv2),
    ChartOptLF("chkAv2E", "エンベ", chiAv2E),
    ChartOptLF("chkAv2HL", "高安", chiAv2HL),
    ChartOptLF("chkAv2U", "乖離上", chiAv2U),
    ChartOptLF("chkAv2B", "乖離下", chiAv2B),
    ChartOptLF("chkAv2Dn", "下部", chiAv2Dn),
    ChartOptL("chkAv3", "移動平均３", chiAv3),
    ChartOptLF("chkAv3E", "エンベ", chiAv3E),
    ChartOptLF("chkAv3HL", "高安", chiAv3HL),
    ChartOptLF("chkAv3U", "乖離上", chiAv3U),
    ChartOptLF("chkAv3B", "乖離下", chiAv3B),
    ChartOptLF("chkAv3Dn", "下部", chiAv3Dn),
    ChartOptL("chkAvA", "移動平均－Ａ", chiAvA),
    ChartOptLF("chkAvAB", "乖離率", chiAvAB),
    ChartOptL("chkAvB", "移動平均－Ｂ", chiAvB),
    ChartOptLF("chkAvBB", "乖離率", chiAvBB),
    ChartOptL("chkGMMA", "ＧＭＭＡ", chiGMMA),
    ChartOptL("chkAvC", "移動平均－Ｃ", chiAvC),
    ChartOptLF("chkAvCB", "乖離率", chiAvCB),
    ChartOptL("chkTrend", "トレンド分析", chiTrend),
    ChartOptLF("chKTreSk", "線形回帰", chiTreSk),
    ChartOptL("chkNB", "ＡＴＲバンド (Zumek)", chiNB),
    ChartOptLF("chkAtr", "ＡＴＲ (ワイルダー)", chiAtr),
    ChartOptL("chkPara", "パラボリック", chiPara),
    ChartOptLF("chkParaB", "乖離", chiParaB),
    ChartOptLF("chkWdr", "ワイルダーの定義", chiWdr),
    ChartOptL("chkHL", "ＨＬバンド", chiHLk),
    ChartOptL("chkPivo", "ピボット ", chiPivo),
    ChartOptLF("chkPvDn", "下部指標", chiPvDn),
    ChartOptL("chkNR", "ＮＲ三角持合", chiNR),
    ChartOptL("chkSenkA", "線形回帰トレンド－１", chiSenkA),
    ChartOptL("chkSenkB", "線形回帰トレンド－２", chiSenkB),
    ChartOptL("chkBoA", "ボリンジャー１", chiBoA),
    ChartOptLF("chkBoAB", "終値σ 下部", chiBoAB),
    ChartOptLF("chkBoAW", "バンド幅", chiBoAW),
    ChartOptL("chkBoB", "ボリンジャー２", chiBoB),
    ChartOptLF("chkBoBB", "終値σ 下部", chiBoBB),
    ChartOptLF("chkBoBW", "バンド幅", chiBoBW),
    ChartOptL("chKelt", "ケルトナーチャネル", chiKelt),
    ChartOptLF("chkKltBo", "ＡＴＲ ＆ ボリンジャ", chiKltBo),
    ChartOptL("chkScal", "スキャルピング・バー", chiScal),
    ChartOptLF("chkFrc", "フラクタル", chiFrc),
    ChartOptL("chkAvK", "カオス・ｱﾘｹﾞｰﾀｰ", chiAvK),
    ChartOptLF("chkAvKB", "ゲイターオシレータ", chiAvKB),
    ChartOptL("chkMACD", "ＭＡＣＤ", chiMACD),
    ChartOptLF("chkMacdU", "ヒストグラム 上部", chiMacdU),
    ChartOptL("chkMACB", "ＭＡＣＤ２", chiMACB),
    ChartOptLF("chkMacBU", "ヒスト上部", chiMacBU),
    ChartOptL("chkStc", "ＳＴＣ", chiStc1, chiStc2),
    ChartOptL("chkDmi1", "ＤＭＩ", chiDMI1),
    ChartOptLF("chkDmi1U", "ＤＭＩ 上部", chiDmi1U),
    ChartOptL("chkDmi2", "ＤＭＩ２", chiDMI2),
    ChartOptL("chkVec", "ベクトル", chiVec),
    ChartOptL("chkArms", "アームズ・ボックス", chiArms),
    ChartOptL("chkCaAvO", "平均足ｵｼﾚｰﾀ", chiCaAvO),
    ChartOptL("chkCanAv", "平均足(コマ足)", chiCanAv),
    ChartOptLF("chkCaAvU", "平均足バンド", chiCaAvU),
    ChartOptLF("chkCaAvs", "マルチタイム", chiCaAvs),
    ChartOptLF("chkCaAvC", "ﾛｰｿｸ下表示", chiCaAvC),
    ChartOptL("chkPtCan", "親チャート足幅％", chiPtCan),
    ChartOptL("chkPtKDk", "〃プロファイル％", chiPtKDk),
    ChartOptL("chkSinne", "新値足　幅％", chiSinNe),
    ChartOptLF("chkSinNC", "ﾛｰｿｸ下表示", chiSinNC),
    ChartOptL("chkRenko", "練行足　幅％", chiRenko),
    ChartOptLF("chkRenkC", "ﾛｰｿｸ下表示", chiRenkC),
    ChartOptL("chkPtPv", "〃基準足", chiPtPv),
    ChartOptLF("chkPtVwU", "VWAP", chiVwapU),
    ChartOptLF("chkPtVwB", "乖離", chiVwp2),
    ChartOptL("chkAnWt", "逆ウォッチ幅％", chiAnWt),
    ChartOptL("chkPF", "Ｐ＆Ｆ　 幅％", chiPF),
    ChartOptLF("chkPFC", "ﾛｰｿｸ下表示", chiPFC),
    ChartOptL("chkKaDk", "価格帯別出来高", chiKaDk),
    ChartOptL("chkKagi", "カギ足　幅％", chiKagi),
    ChartOptLF("chkKagiC", "ﾛｰｿｸ下表示", chiKagiC),
    ChartOptR("chkPsyc", "サイコロジカルライン", chiPsyc),
    ChartOptRF("chkPsycU", "サイコロ 上部", chiPsycU),
    ChartOptR("chkRsi1", "ＲＳＩ", chiRSI1),
    ChartOptRF("chkRsi1U", "ＲＳＩ 上部", chiRsi1U),
    ChartOptR("chkRsi2", "ＲＳＩ (２線クロス)", chiRSI2),
    ChartOptR("chkVd1", "ＶＬＤＭＩ", chiVd1),
    ChartOptRF("chkVd1U", "ＶＬＤＭＩ 上部", chiVd1U),
    ChartOptR("chkRci1", "ＲＣＩ", chiRCI1),
    ChartOptRF("chkRci1U", "ＲＣＩ 上部", chiRci1U),
    ChartOptR("chkRci2", "ＲＣＩ (２線クロス)", chiRCI2),
    ChartOptR("chkSto1", "ストキャスﾃｨｯｸｽ", chiSto1),
    ChartOptRF("chkSto1U", "％Ｄ 上部", chiSto1U),
    ChartOptR("chkSto2", "スロー・ストキャス", chiSto2),
    ChartOptRF("chkSto2U", "スロー％Ｄ 上部", chiSto2U),
    ChartOptR("chkDSto", "Doda・ストキャス", chiDSto),
    ChartOptR("chkC1", "ｷｬﾝﾄﾞﾙ", chiC1),
    ChartOptRF("chkC2", "CPVol", chiC2),
    ChartOptR("chkR", "％Ｒオシレータ", chiR1, chiR2),
    ChartOptRF("chkRU", "％Ｒ 上部", chiRU),
    ChartOptR("chkUo", "ＵＯ (究極のオシレータ)", chiUo1, chiUo2),
    ChartOptRF("chkUoU", "ＵＯ 上部", chiUoU),
    ChartOptR("chkWAD", "ＷＡＤ (ﾗﾘｰ・ｳｨﾘｱﾑｽﾞ)", chiWAD),
    ChartOptR("chkEld", "エルダ線ブル･ベア", chiEld),
    ChartOptRF("chkEldU", "エルダ線 上部", chiEldU),
    ChartOptR("chkSRoc1", "Ｓ－ＲＯＣ", chiSRoc1),
    ChartOptRF("chkSRocU", "Ｓ－ＲＯＣ 上部", chiSRocU),
    ChartOptR("chkCo", "コポック", chiCo1, chiCo2),
    ChartOptRF("chkCoU", "コポック 上部", chiCoU),
    ChartOptR("chkObv1", "ＯＢＶ", chiObv1),
    ChartOptRF("chkObv2", "ＯＢＶ短長期クロス", chiObv2),
    ChartOptR("chkVo", "ﾎﾞﾘｭｰﾑﾚｼｵ (改)", chiVo),
    ChartOptR("chkFo", "Force Index (改)", chiFo),
    ChartOptR("chkAd", "Ａ／Ｄ (ﾗﾘｰｳｨﾘｱﾑｽﾞ)", chiAd),
    ChartOptR("chkDeki", "出来高 (買残＋売残)", chiDeki),
    ChartOptRF("chkDkAv", "移動平均", chiDkAv),
    ChartOptRF("chkDkFo", "勢力", chiDkFo),
    ChartOptR("chkShift", "パターン予想", chiShift),
    ChartOptRF("chkSin8", "酒田新値", chiSin8),
    ChartOptR("chkAsiA", "１本足型分析", chiAsiA),
    ChartOptRF("chkHige", "上髭長・下髭長", chiHige),
    ChartOptR("chkAsiB", "２本足型", chiAsiB),
    ChartOptRF("chkMado", "連続窓開き (三空)", chiMado),
    ChartOptR("chkAsiC", "３本足型", chiAsiC),
    ChartOptRF("chkHei", "連続陰陽線 (三兵)", chiHei),
    ChartOptR("chkTrMk", "マイ・トレード(上ﾏｰｸ)", chiTrMk),
    ChartOptRF("chkTrAv", "(ﾁｬｰﾄ)", chiTrAv),
    ChartOptRF("chkTrade", "(利益)", chiTrade),
    ChartOptR("chkSmMk", "マイ・ｼﾐｭﾚｰｼｮﾝ(上ﾏｰｸ)", chiSmMk),
    ChartOptRF("chkSmAv", "(ﾁｬｰﾄ)", chiSmAv),
    ChartOptRF("chkSmTr", "(利益)", chiSmTr),
    ChartOptR("chkSim", "シミュレーション成績", chiSim),
    ChartOptR("chkExCd", "比較チャート", chiExCd),
    ChartOptRF("chkExCdK", "乖離率", chiExCdK),
    ChartOptR("chkOld", "旧株価シフト表示", chiOld),
    ChartOptRF("chkOldK", "下部指標表示", chiOldK),
    ChartOptR("chkGann", "ギャン・アングル", chiGann),
    ChartOptRF("chkFibo", "フィボナッチ分割", chiFibo),
}};

}  // namespace

const std::array<TChartOptionBox, ChartOptionBoxCount>& ChartOptionBoxes() { return ChartOptBoxTable; }

// A linear search in which the first match wins. The names are plain ASCII, so reading them as
// Latin-1 loses nothing.
int FindChartOptionBox(const char* name) {
  const QString n = QString::fromLatin1(name);
  for (int i = 0; i < ChartOptionBoxCount; ++i)
    if (n.compare(QLatin1String(ChartOptBoxTable[size_t(i)].Name), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// With two items only the second decides. For chkStc, a set holding just chiStc1 shows the box
// unchecked, and one holding chiStc2 shows it checked. ChartOptionBoxItems then writes both items
// or neither.
bool ChartOptionBoxChecked(const TChartOptionBox& box, const TChtItems& items) {
  return items.Contains(box.Item2 != ChartOptNo ? box.Item2 : box.Item);
}

int ChartOptionBoxPartner(int box) {
  // The names are resolved to indexes once, on the first call, so the table can be reordered
  // without touching the pairs. A name not found would be stored as -1 and its pair would no
  // longer exclude anything.
  static const std::array<std::pair<int, int>, 4> pairs = {{
      {FindChartOptionBox("chkRsi1"), FindChartOptionBox("chkRsi2")},
      {FindChartOptionBox("chkRci1"), FindChartOptionBox("chkRci2")},
      {FindChartOptionBox("chkSto1"), FindChartOptionBox("chkSto2")},
      {FindChartOptionBox("chkCanAv"), FindChartOptionBox("chkSinne")},
  }};
  // Each pair is tested from both sides, so either box finds the other.
  for (const auto& [a, b] : pairs) {
    if (box == a) return b;
    if (box == b) return a;
  }
  return -1;
}

// The vector must already hold the state after the click. If chkRsi2 is on and chkRsi1 has just
// been checked, chkRsi2 goes off. When chkRsi1 is then unchecked, the early return leaves chkRsi2
// off, so both boxes of a pair may be off. An index outside the vector changes nothing.
void ChartOptionBoxClicked(std::vector<bool>& checked, int box) {
  if (box < 0 || box >= int(checked.size()) || !checked[size_t(box)]) return;
  const int partner = ChartOptionBoxPartner(box);
  if (partner >= 0 && partner < int(checked.size())) checked[size_t(partner)] = false;
}

// The set is built from empty, so an item that no box stands for is not in the result, even if it
// was in the set the states came from. Boxes beyond the end of a short vector count as unchecked.
TChtItems ChartOptionBoxItems(const std::vector<bool>& checked) {
  TChtItems items;
  for (int i = 0; i < ChartOptionBoxCount && i < int(checked.size()); ++i) {
    if (!checked[size_t(i)]) continue;
    const TChartOptionBox& b = ChartOptBoxTable[size_t(i)];
    items.Include(b.Item);
    if (b.Item2 != ChartOptNo) items.Include(b.Item2);
  }
  return items;
}

// The result has ChartOptionBoxCount entries whatever the set holds, so callers can index it by
// table position. Exclusive pairs are not enforced here: if both items of a pair are in the set,
// both boxes show checked.
std::vector<bool> ChartOptionBoxStates(const TChtItems& items) {
  std::vector<bool> v(ChartOptionBoxCount);
  for (int i = 0; i < ChartOptionBoxCount; ++i)
    v[size_t(i)] = ChartOptionBoxChecked(ChartOptBoxTable[size_t(i)], items);
  return v;
}
