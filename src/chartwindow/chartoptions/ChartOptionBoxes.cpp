#include "chartwindow/chartoptions/ChartOptionBoxes.h"

#include <QString>

namespace {

constexpr TChtItem ChartOptNo = chiNone;

// Row starts (R) and followers (F) of the left (L) and right (Rt) halves.
constexpr TChartOptionBox OptL(const char* n, const char* c, TChtItem i, TChtItem i2 = ChartOptNo) {
  return {n, c, i, i2, true, false};
}
constexpr TChartOptionBox OptLF(const char* n, const char* c, TChtItem i) {
  return {n, c, i, ChartOptNo, false, false};
}
constexpr TChartOptionBox OptR(const char* n, const char* c, TChtItem i, TChtItem i2 = ChartOptNo) {
  return {n, c, i, i2, true, true};
}
constexpr TChartOptionBox OptRF(const char* n, const char* c, TChtItem i) { return {n, c, i, ChartOptNo, false, true}; }

const std::array<TChartOptionBox, ChartOptionBoxCount> ChartOptBoxTable = {{
    OptL("chkDvr1", "トレンド・ダイバージェンス", chiDvr1),
    OptLF("chkDvr1Z", "ゾーン表示", chiDvr1Z),
    OptLF("chkDvr1I", "下部表示↑↓", chiDvr1I),
    OptL("chkDvr2", "２番天底ダイバージェンス", chiDvr2),
    OptLF("chkDvr2Z", "ゾーン表示", chiDvr2Z),
    OptLF("chkDvr2I", "下部表示↑↓", chiDvr2I),
    OptL("chkDvr3", "下部指標四季ゾーン表示", chiDvr3),
    OptLF("chkDvr3I", "四季ゾーン一致", chiDvr3I),
    OptL("chkHg", "日柄表示", chiHg),
    OptLF("chkMoon", "月齢表示", chiMoon),
    OptLF("chkSQbi", "ＳＱ日縦横バー表示", chiSQbi),
    OptL("chkIchi", "一目均衡表－Ａ", chiIchi),
    OptLF("chkIchi2", "一目均衡表－Ｂ", chiIchi2),
    OptL("chkAv1", "移動平均１", chiAv1),
    OptLF("chkAv1E", "エンベ", chiAv1E),
    OptLF("chkAv1HL", "高安", chiAv1HL),
    OptLF("chkAv1U", "乖離上", chiAv1U),
    OptLF("chkAv1B", "乖離下", chiAv1B),
    OptLF("chkAv1Dn", "下部", chiAv1Dn),
    OptL("chkAv2", "移動平均２", chiAv2),
    OptLF("chkAv2E", "エンベ", chiAv2E),
    OptLF("chkAv2HL", "高安", chiAv2HL),
    OptLF("chkAv2U", "乖離上", chiAv2U),
    OptLF("chkAv2B", "乖離下", chiAv2B),
    OptLF("chkAv2Dn", "下部", chiAv2Dn),
    OptL("chkAv3", "移動平均３", chiAv3),
    OptLF("chkAv3E", "エンベ", chiAv3E),
    OptLF("chkAv3HL", "高安", chiAv3HL),
    OptLF("chkAv3U", "乖離上", chiAv3U),
    OptLF("chkAv3B", "乖離下", chiAv3B),
    OptLF("chkAv3Dn", "下部", chiAv3Dn),
    OptL("chkAvA", "移動平均－Ａ", chiAvA),
    OptLF("chkAvAB", "乖離率", chiAvAB),
    OptL("chkAvB", "移動平均－Ｂ", chiAvB),
    OptLF("chkAvBB", "乖離率", chiAvBB),
    OptL("chkGMMA", "ＧＭＭＡ", chiGMMA),
    OptL("chkAvC", "移動平均－Ｃ", chiAvC),
    OptLF("chkAvCB", "乖離率", chiAvCB),
    OptL("chkTrend", "トレンド分析", chiTrend),
    OptLF("chKTreSk", "線形回帰", chiTreSk),
    OptL("chkNB", "ＡＴＲバンド (Zumek)", chiNB),
    OptLF("chkAtr", "ＡＴＲ (ワイルダー)", chiAtr),
    OptL("chkPara", "パラボリック", chiPara),
    OptLF("chkParaB", "乖離", chiParaB),
    OptLF("chkWdr", "ワイルダーの定義", chiWdr),
    OptL("chkHL", "ＨＬバンド", chiHLk),
    OptL("chkPivo", "ピボット ", chiPivo),
    OptLF("chkPvDn", "下部指標", chiPvDn),
    OptL("chkNR", "ＮＲ三角持合", chiNR),
    OptL("chkSenkA", "線形回帰トレンド－１", chiSenkA),
    OptL("chkSenkB", "線形回帰トレンド－２", chiSenkB),
    OptL("chkBoA", "ボリンジャー１", chiBoA),
    OptLF("chkBoAB", "終値σ 下部", chiBoAB),
    OptLF("chkBoAW", "バンド幅", chiBoAW),
    OptL("chkBoB", "ボリンジャー２", chiBoB),
    OptLF("chkBoBB", "終値σ 下部", chiBoBB),
    OptLF("chkBoBW", "バンド幅", chiBoBW),
    OptL("chKelt", "ケルトナーチャネル", chiKelt),
    OptLF("chkKltBo", "ＡＴＲ ＆ ボリンジャ", chiKltBo),
    OptL("chkScal", "スキャルピング・バー", chiScal),
    OptLF("chkFrc", "フラクタル", chiFrc),
    OptL("chkAvK", "カオス・ｱﾘｹﾞｰﾀｰ", chiAvK),
    OptLF("chkAvKB", "ゲイターオシレータ", chiAvKB),
    OptL("chkMACD", "ＭＡＣＤ", chiMACD),
    OptLF("chkMacdU", "ヒストグラム 上部", chiMacdU),
    OptL("chkMACB", "ＭＡＣＤ２", chiMACB),
    OptLF("chkMacBU", "ヒスト上部", chiMacBU),
    OptL("chkStc", "ＳＴＣ", chiStc1, chiStc2),
    OptL("chkDmi1", "ＤＭＩ", chiDMI1),
    OptLF("chkDmi1U", "ＤＭＩ 上部", chiDmi1U),
    OptL("chkDmi2", "ＤＭＩ２", chiDMI2),
    OptL("chkVec", "ベクトル", chiVec),
    OptL("chkArms", "アームズ・ボックス", chiArms),
    OptL("chkCaAvO", "平均足ｵｼﾚｰﾀ", chiCaAvO),
    OptL("chkCanAv", "平均足(コマ足)", chiCanAv),
    OptLF("chkCaAvU", "平均足バンド", chiCaAvU),
    OptLF("chkCaAvs", "マルチタイム", chiCaAvs),
    OptLF("chkCaAvC", "ﾛｰｿｸ下表示", chiCaAvC),
    OptL("chkPtCan", "親チャート足幅％", chiPtCan),
    OptL("chkPtKDk", "〃プロファイル％", chiPtKDk),
    OptL("chkSinne", "新値足　幅％", chiSinNe),
    OptLF("chkSinNC", "ﾛｰｿｸ下表示", chiSinNC),
    OptL("chkRenko", "練行足　幅％", chiRenko),
    OptLF("chkRenkC", "ﾛｰｿｸ下表示", chiRenkC),
    OptL("chkPtPv", "〃基準足", chiPtPv),
    OptLF("chkPtVwU", "VWAP", chiVwapU),
    OptLF("chkPtVwB", "乖離", chiVwp2),
    OptL("chkAnWt", "逆ウォッチ幅％", chiAnWt),
    OptL("chkPF", "Ｐ＆Ｆ　 幅％", chiPF),
    OptLF("chkPFC", "ﾛｰｿｸ下表示", chiPFC),
    OptL("chkKaDk", "価格帯別出来高", chiKaDk),
    OptL("chkKagi", "カギ足　幅％", chiKagi),
    OptLF("chkKagiC", "ﾛｰｿｸ下表示", chiKagiC),
    OptR("chkPsyc", "サイコロジカルライン", chiPsyc),
    OptRF("chkPsycU", "サイコロ 上部", chiPsycU),
    OptR("chkRsi1", "ＲＳＩ", chiRSI1),
    OptRF("chkRsi1U", "ＲＳＩ 上部", chiRsi1U),
    OptR("chkRsi2", "ＲＳＩ (２線クロス)", chiRSI2),
    OptR("chkVd1", "ＶＬＤＭＩ", chiVd1),
    OptRF("chkVd1U", "ＶＬＤＭＩ 上部", chiVd1U),
    OptR("chkRci1", "ＲＣＩ", chiRCI1),
    OptRF("chkRci1U", "ＲＣＩ 上部", chiRci1U),
    OptR("chkRci2", "ＲＣＩ (２線クロス)", chiRCI2),
    OptR("chkSto1", "ストキャスﾃｨｯｸｽ", chiSto1),
    OptRF("chkSto1U", "％Ｄ 上部", chiSto1U),
    OptR("chkSto2", "スロー・ストキャス", chiSto2),
    OptRF("chkSto2U", "スロー％Ｄ 上部", chiSto2U),
    OptR("chkDSto", "Doda・ストキャス", chiDSto),
    OptR("chkC1", "ｷｬﾝﾄﾞﾙ", chiC1),
    OptRF("chkC2", "CPVol", chiC2),
    OptR("chkR", "％Ｒオシレータ", chiR1, chiR2),
    OptRF("chkRU", "％Ｒ 上部", chiRU),
    OptR("chkUo", "ＵＯ (究極のオシレータ)", chiUo1, chiUo2),
    OptRF("chkUoU", "ＵＯ 上部", chiUoU),
    OptR("chkWAD", "ＷＡＤ (ﾗﾘｰ・ｳｨﾘｱﾑｽﾞ)", chiWAD),
    OptR("chkEld", "エルダ線ブル･ベア", chiEld),
    OptRF("chkEldU", "エルダ線 上部", chiEldU),
    OptR("chkSRoc1", "Ｓ－ＲＯＣ", chiSRoc1),
    OptRF("chkSRocU", "Ｓ－ＲＯＣ 上部", chiSRocU),
    OptR("chkCo", "コポック", chiCo1, chiCo2),
    OptRF("chkCoU", "コポック 上部", chiCoU),
    OptR("chkObv1", "ＯＢＶ", chiObv1),
    OptRF("chkObv2", "ＯＢＶ短長期クロス", chiObv2),
    OptR("chkVo", "ﾎﾞﾘｭｰﾑﾚｼｵ (改)", chiVo),
    OptR("chkFo", "Force Index (改)", chiFo),
    OptR("chkAd", "Ａ／Ｄ (ﾗﾘｰｳｨﾘｱﾑｽﾞ)", chiAd),
    OptR("chkDeki", "出来高 (買残＋売残)", chiDeki),
    OptRF("chkDkAv", "移動平均", chiDkAv),
    OptRF("chkDkFo", "勢力", chiDkFo),
    OptR("chkShift", "パターン予想", chiShift),
    OptRF("chkSin8", "酒田新値", chiSin8),
    OptR("chkAsiA", "１本足型分析", chiAsiA),
    OptRF("chkHige", "上髭長・下髭長", chiHige),
    OptR("chkAsiB", "２本足型", chiAsiB),
    OptRF("chkMado", "連続窓開き (三空)", chiMado),
    OptR("chkAsiC", "３本足型", chiAsiC),
    OptRF("chkHei", "連続陰陽線 (三兵)", chiHei),
    OptR("chkTrMk", "マイ・トレード(上ﾏｰｸ)", chiTrMk),
    OptRF("chkTrAv", "(ﾁｬｰﾄ)", chiTrAv),
    OptRF("chkTrade", "(利益)", chiTrade),
    OptR("chkSmMk", "マイ・ｼﾐｭﾚｰｼｮﾝ(上ﾏｰｸ)", chiSmMk),
    OptRF("chkSmAv", "(ﾁｬｰﾄ)", chiSmAv),
    OptRF("chkSmTr", "(利益)", chiSmTr),
    OptR("chkSim", "シミュレーション成績", chiSim),
    OptR("chkExCd", "比較チャート", chiExCd),
    OptRF("chkExCdK", "乖離率", chiExCdK),
    OptR("chkOld", "旧株価シフト表示", chiOld),
    OptRF("chkOldK", "下部指標表示", chiOldK),
    OptR("chkGann", "ギャン・アングル", chiGann),
    OptRF("chkFibo", "フィボナッチ分割", chiFibo),
}};

}  // namespace

const std::array<TChartOptionBox, ChartOptionBoxCount>& ChartOptionBoxes() { return ChartOptBoxTable; }

int FindChartOptionBox(const char* name) {
  const QString n = QString::fromLatin1(name);
  for (int i = 0; i < ChartOptionBoxCount; ++i)
    if (n.compare(QLatin1String(ChartOptBoxTable[size_t(i)].Name), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool ChartOptionBoxChecked(const TChartOptionBox& box, const TChtItems& items) {
  return items.Contains(box.Item2 != ChartOptNo ? box.Item2 : box.Item);
}

int ChartOptionBoxPartner(int box) {
  static const std::array<std::pair<int, int>, 4> pairs = {{
      {FindChartOptionBox("chkRsi1"), FindChartOptionBox("chkRsi2")},
      {FindChartOptionBox("chkRci1"), FindChartOptionBox("chkRci2")},
      {FindChartOptionBox("chkSto1"), FindChartOptionBox("chkSto2")},
      {FindChartOptionBox("chkCanAv"), FindChartOptionBox("chkSinne")},
  }};
  for (const auto& [a, b] : pairs) {
    if (box == a) return b;
    if (box == b) return a;
  }
  return -1;
}

void ChartOptionBoxClicked(std::vector<bool>& checked, int box) {
  if (box < 0 || box >= int(checked.size()) || !checked[size_t(box)]) return;
  const int partner = ChartOptionBoxPartner(box);
  if (partner >= 0 && partner < int(checked.size())) checked[size_t(partner)] = false;
}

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

std::vector<bool> ChartOptionBoxStates(const TChtItems& items) {
  std::vector<bool> v(ChartOptionBoxCount);
  for (int i = 0; i < ChartOptionBoxCount; ++i)
    v[size_t(i)] = ChartOptionBoxChecked(ChartOptBoxTable[size_t(i)], items);
  return v;
}
