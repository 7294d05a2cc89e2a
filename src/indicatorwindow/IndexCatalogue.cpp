/*
 * Holds the fixed list of indicator rows and the group captions, and links each row to a chart
 * item and a pair of buy and sell signals. The position of an entry in TreeItems is its row
 * number, so inserting one renumbers all rows after it. The links stand in the table as names; on
 * the first lookup TRowLinks resolves them all through GetChtOfName and GetSimOfName, and the row
 * functions then read plain arrays. FirstRowOfItem and PageItemName search the other way, and
 * where several rows share an item or a page, the first one answers.
 */
#include "indicatorwindow/IndexCatalogue.h"

#include "components/Dialogs.h"

// clang-format off
const std::array<TTreeItem, TreeItemCount> TreeItems{{
    {u"トレンド･ﾀﾞｲﾊﾞｰｼﾞｪﾝｽ", 0, u"chiDvr1", u"smDv1", 1, u"", u"", u"*"},  // 0
    {u"ゾーン表示", 0, u"chiDvr1Z", u"", 1, u"*", u"", u""},  // 1
    {u"下部指標表示↑↓", 0, u"chiDvr1I", u"", 1, u"*", u"", u""},  // 2
    {u"２番天底ﾀﾞｲﾊﾞｰｼﾞｪﾝｽ", 0, u"chiDvr2", u"smDv2", 2, u"", u"", u"*"},  // 3
    {u"ゾーン表示", 0, u"chiDvr2Z", u"", 2, u"*", u"", u""},  // 4
    {u"下部指標表示↑↓", 0, u"chiDvr2I", u"", 2, u"*", u"", u""},  // 5
    {u"下部指標四季ゾーン", 0, u"chiDvr3", u"smDv3", 3, u"", u"", u"*"},  // 6
    {u"四季ゾーン一致", 0, u"chiDvr3I", u"smDv3I", 3, u"*", u"", u"*"},  // 7
    {u"日柄表示", 0, u"chiHg", u"", 4, u"", u"", u""},  // 8
    {u"月齢表示", 0, u"chiMoon", u"smMn1", 5, u"", u"", u"*"},  // 9
    {u"ＳＱ日縦横バー表示", 0, u"chiSQbi", u"", 6, u"", u"", u""},  // 10
    {u"描画表示", 0, u"chiDraw", u"", 7, u"", u"", u""},  // 11
    {u"一目均衡表－Ａ", 1, u"chiIchi", u"", 8, u"", u"", u""},  // 12
    {u"転換線・基準線", 1, u"chiIchiB", u"smIc0", 8, u"*", u"", u"*"},  // 13
    {u"転換線で判定", 1, u"chiIchi", u"smIc1", 8, u"*", u"None", u"*"},  // 14
    {u"基準線で判定", 1, u"chiIchi", u"smIc2", 8, u"*", u"None", u"*"},  // 15
    {u"先行スパン(雲)判定", 1, u"chiIchi", u"smIc3", 8, u"*", u"None", u"*"},  // 16
    {u"遅行線で判定", 1, u"chiIchi", u"smIc4", 8, u"*", u"None", u"*"},  // 17
    {u"三役好転・逆転", 1, u"chiIchiY", u"smIc5", 8, u"*", u"", u"*"},  // 18
    {u"一目均衡表－Ｂ", 1, u"chiIchi2", u"", 9, u"", u"", u""},  // 19
    {u"転換線で判定", 1, u"chiIchi2", u"smIc21", 9, u"*", u"None", u"*"},  // 20
    {u"基準線で判定", 1, u"chiIchi2", u"smIc22", 9, u"*", u"None", u"*"},  // 21
    {u"先行スパン(雲)判定", 1, u"chiIchi2", u"smIc23", 9, u"*", u"None", u"*"},  // 22
    {u"移動平均－１", 1, u"chiAv1", u"", 10, u"", u"", u""},  // 23
    {u"傾き", 1, u"chiAv1S", u"smAv1S", 10, u"*", u"", u"*"},  // 24
    {u"乖離率", 1, u"chiAv1B", u"smAv1", 10, u"*", u"", u"*"},  // 25
    {u"エンベロープ", 1, u"chiAv1E", u"", 10, u"*", u"", u""},  // 26
    {u"高安値バンド", 1, u"chiAv1HL", u"", 10, u"*", u"", u""},  // 27
    {u"乖離率 上部四季", 1, u"chiAv1U", u"", 10, u"*", u"", u""},  // 28
    {u"乖離率 比較", 1, u"chiAv1Dn", u"", 10, u"*", u"", u""},  // 29
    {u"移動平均－２", 1, u"chiAv2", u"", 11, u"", u"", u""},  // 30
    {u"傾き", 1, u"chiAv2S", u"smAv2S", 11, u"*", u"", u"*"},  // 31
    {u"乖離率", 1, u"chiAv2B", u"smAv2", 11, u"*", u"", u"*"},  // 32
    {u"エンベロープ", 1, u"chiAv2E", u"", 11, u"*", u"", u""},  // 33
    {u"高安値バンド", 1, u"chiAv2HL", u"", 11, u"*", u"", u""},  // 34
    {u"乖離率 上部四季", 1, u"chiAv2U", u"", 11, u"*", u"", u""},  // 35
    {u"乖離率 比較", 1, u"chiAv2Dn", u"", 11, u"*", u"", u""},  // 36
    {u"移動平均－３", 1, u"chiAv3", u"", 12, u"", u"", u"*"},  // 37
    {u"傾き", 1, u"chiAv3S", u"smAv3S", 12, u"*", u"", u"*"},  // 38
    {u"乖離率", 1, u"chiAv3B", u"smAv3", 12, u"*", u"", u"*"},  // 39
    {u"エンベロープ", 1, u"chiAv3E", u"", 12, u"*", u"", u""},  // 40
    {u"高安値バンド", 1, u"chiAv3HL", u"", 12, u"*", u"", u""},  // 41
    {u"乖離率 上部四季", 1, u"chiAv3U", u"", 12, u"*", u"", u""},  // 42
    {u"乖離率 比較", 1, u"chiAv3Dn", u"", 12, u"*", u"", u""},  // 43
    {u"移動平均比較 (ＧＣ・ＤＣ)", 1, u" ", u"smAvA", 13, u"", u"None", u"*"},  // 44
    {u"　　└─クロス予想", 1, u" ", u"ysAvA", 13, u"*", u"None", u"*"},  // 45
    {u"ＧＣ乖離 上部", 1, u"chiAvGcU", u"", 13, u"*", u"", u""},  // 46
    {u"ＤＣ乖離 上部", 1, u"chiAvDcU", u"", 13, u"*", u"", u""},  // 47
    {u"ＧＣ乖離 下部", 1, u"chiAvGcB", u"", 13, u"*", u"", u""},  // 48
    {u"ＤＣ乖離 下部", 1, u"chiAvDcB", u"", 13, u"*", u"", u""},  // 49
    {u"パーフェクトオーダー", 1, u"chiAvZ", u"smAvZ", 14, u"", u"", u"*"},  // 50
    {u"ポジション", 1, u"chiAvZB", u"", 14, u"*", u"", u""},  // 51
    {u"移動平均－Ａ", 1, u"chiAvA", u"", 15, u"", u"", u""},  // 52
    {u"乖離率", 1, u"chiAvAB", u"", 15, u"*", u"", u""},  // 53
    {u"移動平均－Ｂ", 1, u"chiAvB", u"", 16, u"", u"", u""},  // 54
    {u"乖離率", 1, u"chiAvBB", u"", 16, u"*", u"", u""},  // 55
    {u"移動平均－Ｃ", 1, u"chiAvC", u"", 17, u"", u"", u""},  // 56
    {u"乖離率", 1, u"chiAvCB", u"", 17, u"*", u"", u""},  // 57
    {u"ＨＭＡ ハル移動平均", 1, u"chiHMA", u"", 18, u"", u"", u""},  // 58
    {u"傾きＭＡ", 1, u"chiHMAS", u"smHm1", 18, u"*", u"", u"*"},  // 59
    {u"ＨＭＡ％Ｒ", 1, u"chiHMAR", u"smHm2", 18, u"*", u"", u"*"},  // 60
    {u"ALMA アルノー平均", 1, u"chiALMA", u"smAm1", 19, u"", u"", u"*"},  // 61
    {u"KAMA 適応移動平均", 1, u"chiKAMA", u"", 20, u"", u"", u""},  // 62
    {u"傾き", 1, u"chiKAMAS", u"smKm1", 20, u"*", u"", u"*"},  // 63
    {u"乖離率", 1, u"chiKAMAK", u"smKm2", 20, u"*", u"", u"*"},  // 64
    {u"EMA/DEMA/TEMA", 1, u"chiAv4", u"smAv4", 21, u"", u"", u"*"},  // 65
    {u"シグナル 下部", 1, u"chiAv4B", u"", 21, u"*", u"", u""},  // 66
    {u"長短乖離Ｎシグナル", 1, u"chiAv5", u"smAv5", 22, u"", u"", u"*"},  // 67
    {u"ＧＭＭＡ", 1, u"chiGMMA", u"", 23, u"", u"", u""},  // 68
    {u"トレンド分析 (Zumek)", 1, u"chiTrend", u"smTo1", 24, u"", u"", u"*"},  // 69
    {u"連続線形回帰", 1, u"chiTreSk", u"", 24, u"*", u"", u""},  // 70
    {u"トレンドライン", 1, u"chiTrLin", u"smTrLn", 25, u"", u"", u"*"},  // 71
    {u"ＡＴＲバンド (Zumek)", 1, u"chiAtrB", u"smAt1", 26, u"", u"", u"*"},  // 72
    {u"乖離率", 1, u"chiAtrK", u"", 26, u"*", u"", u""},  // 73
    {u"ＡＴＲ (ワイルダー)", 1, u"chiAtr", u"", 26, u"*", u"", u""},  // 74
    {u"Ｖボラ・ストップ", 1, u"chiVvs", u"smVv1", 27, u"", u"", u"*"},  // 75
    {u"パラボリック", 1, u"chiPara", u"smPa1", 28, u"", u"", u"*"},  // 76
    {u"乖離", 1, u"chiParaB", u"", 28, u"*", u"", u""},  // 77
    {u"ワイルダーの定義", 1, u"chiWdr", u"smWd1", 29, u"", u"", u""},  // 78
    {u"ＨＬバンド (買い)", 1, u"chiHLk", u"smHl1", 30, u"", u"", u"*"},  // 79
    {u"ＨＬバンド (売り)", 1, u"chiHLu", u"", 30, u"*", u"", u""},  // 80
    {u"ピボット", 1, u"chiPivo", u"smPv1", 31, u"", u"", u"*"},  // 81
    {u"　〃　下部", 1, u"chiPivoD", u"", 31, u"*", u"", u""},  // 82
    {u"フィボナッチピボット", 1, u"chiFbPv", u"smFP1", 32, u"", u"", u"*"},  // 83
    {u"　〃　下部", 1, u"chiFbPvD", u"", 32, u"*", u"", u""},  // 84
    {u"ＮＲ三角持合", 1, u"chiNR", u"smNr1", 33, u"", u"", u"*"},  // 85
    {u"　〃　下部", 1, u"chiNRD", u"", 33, u"*", u"", u""},  // 86
    {u"線形回帰トレンド－１", 1, u"chiSenkA", u"smSeA", 34, u"", u"", u"*"},  // 87
    {u"終値σ　下部", 1, u"chiSnkAB", u"", 34, u"*", u"", u""},  // 88
    {u"バンド幅", 1, u"chiSnkAW", u"", 34, u"*", u"", u""},  // 89
    {u"線形回帰トレンド－２", 1, u"chiSenkB", u"smSeB", 35, u"", u"", u"*"},  // 90
    {u"終値σ　下部", 1, u"chiSnkBB", u"", 35, u"*", u"", u""},  // 91
    {u"バンド幅", 1, u"chiSnkBW", u"", 35, u"*", u"", u""},  // 92
    {u"ボリンジャー１", 1, u"chiBoA", u"smBo1", 36, u"", u"", u"*"},  // 93
    {u"終値σ　下部", 1, u"chiBoAB", u"", 36, u"*", u"", u""},  // 94
    {u"バンド幅", 1, u"chiBoAW", u"", 36, u"*", u"", u""},  // 95
    {u"ボリンジャー２", 1, u"chiBoB", u"smBoB1", 37, u"", u"", u"*"},  // 96
    {u"終値σ　下部", 1, u"chiBoBB", u"", 37, u"*", u"", u""},  // 97
    {u"バンド幅", 1, u"chiBoBW", u"", 37, u"*", u"", u""},  // 98
    {u"ボリンジャー４期間", 1, u"chiBo4", u"", 38, u"", u"", u""},  // 99
    {u"ケルトナーチャネル", 1, u"chiKelt", u"smSqz1", 39, u"", u"", u"*"},  // 100
    {u"ＡＴＲ ＆ ボリンジャ", 1, u"chiKltBo", u"", 39, u"*", u"", u""},  // 101
    {u"Ｄｉｐ＆Ｒａｌｌｙ (Zumek)", 1, u"chiDR", u"smDR1", 40, u"", u"", u"*"},  // 102
    {u"フラクタル", 1, u"chiFrc", u"smFrc1", 41, u"", u"", u"*"},  // 103
    {u"スキャルピング・バー", 1, u"chiScal", u"smScal", 42, u"", u"", u"*"},  // 104
    {u"カオス・アリゲーター", 1, u"chiAvK", u"smChs1", 43, u"", u"", u"*"},  // 105
    {u"ゲイターオシレータ", 1, u"chiAvKB", u"", 43, u"*", u"", u""},  // 106
    {u"ＭＡＣＤ－１", 1, u"chiMACD", u"smMa1", 44, u"", u"", u"*"},  // 107
    {u"ＭＡＣＤ傾きで判定", 1, u"chiMACD", u"smMa2", 44, u"*", u"None", u"*"},  // 108
    {u"ヒストグラムで判定", 1, u"chiMACD", u"smMa3", 44, u"*", u"None", u"*"},  // 109
    {u"ﾋｽﾄｸﾞﾗﾑ 上部四季", 1, u"chiMacdU", u"", 44, u"*", u"", u""},  // 110
    {u"ＭＡＣＤ－２", 1, u"chiMACB", u"", 45, u"", u"", u""},  // 111
    {u"ﾋｽﾄｸﾞﾗﾑ 上部四季", 1, u"chiMacBU", u"", 45, u"*", u"", u""},  // 112
    {u"ＳＴＣ", 1, u"chiStc1", u"smSc1", 46, u"", u"", u"*"},  // 113
    {u"２線クロスで判定", 1, u"chiStc2", u"smSc2", 46, u"*", u"", u"*"},  // 114
    {u"ＤＭＩ", 1, u"chiDMI1", u"smDm1", 47, u"", u"", u"*"},  // 115
    {u"ＤＭＩ 上部四季", 1, u"chiDmi1U", u"", 47, u"*", u"", u""},  // 116
    {u"ＤＭＩ (改)", 1, u"chiDmiA", u"smDmA", 47, u"", u"", u"*"},  // 117
    {u"ＤＭＩ２", 1, u"chiDMI2", u"", 48, u"", u"", u""},  // 118
    {u"ベクトル", 1, u"chiVec", u"smVc1", 49, u"", u"", u"*"},  // 119
    {u"モメンタムＭＡ (Zumek)", 1, u"chiMoMaD", u"smMo1", 50, u"", u"", u"*"},  // 120
    {u"アルーン", 1, u"chiArn", u"smAr1", 51, u"", u"", u"*"},  // 121
    {u"バーチャート", 1, u"chiBar", u"", 116, u"", u"", u""},  // 122
    {u"ラインチャート", 1, u"chiLine", u"", 116, u"", u"", u""},  // 123
    {u"アームズ・ボックス", 1, u"chiArms", u"", 52, u"", u"", u""},  // 124
    {u"平均足 (コマ足)", 2, u"chiCanAv", u"smCa1", 53, u"", u"", u"*"},  // 125
    {u"平均足バンド", 2, u"chiCaAvU", u"", 53, u"*", u"", u""},  // 126
    {u"平均足オシレータ", 2, u"chiCaAvO", u"smCa2", 53, u"*", u"", u"*"},  // 127
    {u"マルチタイム", 2, u"chiCaAvs", u"smCaS1", 53, u"*", u"", u"*"},  // 128
    {u"足組平均足ﾛｰｿｸ下", 2, u"chiCaAvC", u"", 53, u"*", u"", u""},  // 129
    {u"新値足", 2, u"chiSinNe", u"smSi1", 54, u"", u"", u"*"},  // 130
    {u"時系列ローソク下", 2, u"chiSinNC", u"", 54, u"*", u"", u""},  // 131
    {u"練行足", 2, u"chiRenko", u"smRk1", 55, u"", u"", u"*"},  // 132
    {u"時系列ローソク下", 2, u"chiRenkC", u"", 55, u"*", u"", u""},  // 133
    {u"カギ足", 2, u"chiKagi", u"smKg1", 56, u"", u"", u"*"},  // 134
    {u"時系列ローソク下", 2, u"chiKagiC", u"", 56, u"*", u"", u""},  // 135
    {u"Ｐ＆Ｆ (改)", 2, u"chiPF", u"smPf1", 57, u"", u"", u"*"},  // 136
    {u"時系列ローソク下", 2, u"chiPFC", u"", 57, u"*", u"", u""},  // 137
    {u"逆ウォッチ曲線", 2, u"chiAnWt", u"smAw1", 58, u"", u"", u"*"},  // 138
    {u"陰陽足", 2, u"chiInYo", u"smIY1", 59, u"", u"", u"*"},  // 139
    {u"　〃　ローソク下", 2, u"chiInYoC", u"", 59, u"*", u"", u""},  // 140
    {u"重ね陰陽足", 2, u"chiKInYo", u"smKIY1", 60, u"", u"", u"*"},  // 141
    {u"　〃　ローソク下", 2, u"chiKInYC", u"", 60, u"*", u"", u""},  // 142
    {u"可変集合足　(Zumek)", 2, u"chiSgVaC", u"smSgV", 61, u"", u"", u"*"},  // 143
    {u"足数カウント", 2, u"chiSgVaD", u"", 61, u"*", u"", u""},  // 144
    {u"親チャート足", 2, u"chiPtCan", u"", 62, u"", u"", u""},  // 145
    {u" 〃 プロファイル", 2, u"chiPtKDk", u"", 62, u"*", u"", u""},  // 146
    {u" 〃 直下基準足", 2, u"chiPtPv", u"", 62, u"*", u"", u""},  // 147
    {u"ＶＷＡＰ　(親足)", 2, u"chiVwapU", u"", 63, u"", u"", u""},  // 148
    {u"　〃　傾き　下部", 2, u"chiVwp1", u"smVw1", 63, u"*", u"", u"*"},  // 149
    {u"　〃　乖離率下部", 2, u"chiVwp2", u"smVw2", 63, u"*", u"", u"*"},  // 150
    {u"　〃　モメンタム", 2, u"chiVwp3", u"smVw3", 63, u"*", u"", u"*"},  // 151
    {u"世代連続足", 2, u"chiSedai", u"", 64, u"", u"", u""},  // 152
    {u"ピボット基準足", 3, u"chiPvDn", u"", 65, u"", u"", u""},  // 153
    {u"前足終値基準足", 3, u"chiKjEd", u"", 65, u"", u"", u""},  // 154
    {u"当足始値基準足", 3, u"chiKjSt", u"", 65, u"", u"", u""},  // 155
    {u"サイコロジカルライン", 4, u"chiPsyc", u"smPs1", 66, u"", u"", u"*"},  // 156
    {u"サイコロ 上部四季", 4, u"chiPsycU", u"", 66, u"*", u"", u""},  // 157
    {u"ＲＳＩ", 4, u"chiRSI1", u"smRs1", 67, u"", u"", u"*"},  // 158
    {u"２線クロスで判定", 4, u"chiRSI2", u"smRs2", 67, u"*", u"", u"*"},  // 159
    {u"ＲＳＩ 上部四季", 4, u"chiRsi1U", u"", 67, u"*", u"", u""},  // 160
    {u"ＲＳＩ－ＢＢ", 4, u"chiRSIBB", u"smRsBB", 68, u"", u"", u"*"},  // 161
    {u"ＲＳＩＯＭＡ", 4, u"chiRSIMA", u"smRsM1", 69, u"", u"", u"*"},  // 162
    {u"ﾋｽﾄｸﾞﾗﾑ 上部四季", 4, u"chiRSIMU", u"", 69, u"*", u"", u""},  // 163
    {u"ストキャスＲＳＩ", 4, u"chiSRsi1", u"smSRs1", 70, u"", u"", u"*"},  // 164
    {u"２線クロスで判定", 4, u"chiSRsi2", u"smSRs2", 70, u"*", u"", u"*"},  // 165
    {u"ＶＬＤＭＩ", 4, u"chiVd1", u"smVd1", 71, u"", u"", u"*"},  // 166
    {u"２線クロスで判定", 4, u"chiVd2", u"smVd2", 71, u"*", u"", u"*"},  // 167
    {u"ＶＬＤＭＩ 上部四季", 4, u"chiVd1U", u"", 71, u"*", u"", u""},  // 168
    {u"ＱＱＥ", 4, u"chiQQE", u"smQq1", 72, u"", u"", u"*"},  // 169
    {u"ＲＣＩ", 4, u"chiRCI1", u"smRc1", 73, u"", u"", u"*"},  // 170
    {u"２線クロスで判定", 4, u"chiRCI2", u"smRc2", 73, u"*", u"", u"*"},  // 171
    {u"ＲＣＩ 上部四季", 4, u"chiRci1U", u"", 73, u"*", u"", u""},  // 172
    {u"ストキャスティクス", 4, u"chiSto1", u"smSt1", 74, u"", u"", u"*"},  // 173
    {u"％Ｄ 上部四季", 4, u"chiSto1U", u"", 74, u"*", u"", u""},  // 174
    {u"スロー・ストキャス", 4, u"chiSto2", u"smSt2", 74, u"", u"", u"*"},  // 175
    {u"スロー%Ｄ 上部四季", 4, u"chiSto2U", u"", 74, u"*", u"", u""},  // 176
    {u"Doda・ストキャス", 4, u"chiDSto", u"smDs1", 75, u"", u"", u"*"},  // 177
    {u"％Ｒオシレータ", 4, u"chiR1", u"smRr1", 76, u"", u"", u"*"},  // 178
    {u"２線クロスで判定", 4, u"chiR2", u"smRr2", 76, u"*", u"", u"*"},  // 179
    {u"％Ｒ 上部四季", 4, u"chiRU", u"", 76, u"*", u"", u""},  // 180
    {u"キャンドル・パワー", 4, u"chiC1", u"smCc1", 77, u"", u"", u"*"},  // 181
    {u"ｷｬﾝﾄﾞﾙ＆ﾎﾞﾘｭｰﾑ", 4, u"chiC2", u"smCc2", 77, u"*", u"", u"*"},  // 182
    {u"ＵＯ (究極のｵｼﾚｰﾀ)", 4, u"chiUo1", u"smUo1", 78, u"", u"", u"*"},  // 183
    {u"２線クロスで判定", 4, u"chiUo2", u"smUo2", 78, u"*", u"", u"*"},  // 184
    {u"ＵＯ 上部四季", 4, u"chiUoU", u"", 78, u"*", u"", u""},  // 185
    {u"ＷＡＤ (ﾗﾘｰｳｨﾘｱﾑｽﾞ)", 4, u"chiWAD", u"smWa1", 79, u"", u"", u"*"},  // 186
    {u"エルダー線ブル･ベア", 4, u"chiEld", u"smEl1", 80, u"", u"", u"*"},  // 187
    {u"　〃　 上部四季", 4, u"chiEldU", u"", 80, u"*", u"", u""},  // 188
    {u"Ｓ－ＲＯＣ", 4, u"chiSRoc1", u"smSR1", 81, u"", u"", u"*"},  // 189
    {u"２線クロスで判定", 4, u"chiSRoc2", u"smSR2", 81, u"*", u"", u"*"},  // 190
    {u"Ｓ-ＲＯＣ上部四季", 4, u"chiSRocU", u"", 81, u"*", u"", u""},  // 191
    {u"ＣＣＩ／ＭＡ", 4, u"chiCci1", u"smCi1", 82, u"", u"", u"*"},  // 192
    {u"２線クロスで判定", 4, u"chiCci2", u"smCi2", 82, u"*", u"", u"*"},  // 193
    {u"コポック", 4, u"chiCo1", u"smCo1", 83, u"", u"", u"*"},  // 194
    {u"２線クロスで判定", 4, u"chiCo2", u"smCo2", 83, u"*", u"", u"*"},  // 195
    {u"コポック 上部四季", 4, u"chiCoU", u"", 83, u"*", u"", u""},  // 196
    {u"篠原レシオ (改)", 4, u"chiShino", u"smSh1", 84, u"", u"", u"*"},  // 197
    {u"２線クロスで判定", 4, u"chiShin2", u"smSh2", 84, u"*", u"", u"*"},  // 198
    {u"ＯＢＶ (上昇・下降)", 5, u"chiObv1", u"smOb1", 85, u"", u"", u"*"},  // 199
    {u"２線クロスで判定", 5, u"chiObv2", u"smOb2", 85, u"*", u"", u"*"},  // 200
    {u"ﾎﾞﾘｭｰﾑﾚｼｵ (改)", 5, u"chiVo", u"smVo1", 86, u"", u"", u"*"},  // 201
    {u"ＳＶＲ　(Zumek)", 5, u"chiSVR", u"smSv1", 87, u"", u"", u"*"},  // 202
    {u"Force Index (改)", 5, u"chiFo", u"smFo1", 88, u"", u"", u"*"},  // 203
    {u"Ａ／Ｄ (ﾗﾘｰｳｨﾘｱﾑｽﾞ)", 5, u"chiAd", u"smAd1", 89, u"", u"", u"*"},  // 204
    {u"ＣＶＤ改　(Zumek)", 5, u"chiCvd", u"smCv1", 90, u"", u"", u"*"},  // 205
    {u"ＣＰＶＤ　(Zumek)", 5, u"chiCpvd", u"", 91, u"", u"", u""},  // 206
    {u"　〃　傾き", 5, u"chiCpvS", u"smCpv1", 91, u"*", u"", u"*"},  // 207
    {u"出来高移動平均", 5, u"chiDkAv1", u"", 92, u"", u"", u""},  // 208
    {u"出来高 (買残＋売残)", 5, u"chiDeki", u"", 93, u"", u"", u""},  // 209
    {u" 〃 移動平均", 5, u"chiDkAv", u"", 93, u"*", u"", u""},  // 210
    {u"売買勢力 (Force)", 5, u"chiDkFo", u"", 93, u"*", u"", u""},  // 211
    {u"価格帯別出来高", 5, u"chiKaDk", u"", 94, u"", u"", u""},  // 212
    {u"パターン予想", 6, u"chiShift", u"smSht", 95, u"", u"", u"*"},  // 213
    {u"株価パターン", 6, u"chiKBPn", u"", 96, u"", u"", u""},  // 214
    {u"酒田新値", 6, u"chiSin8", u"smS81", 97, u"", u"", u"*"},  // 215
    {u"押目買い・戻り売り", 6, u"chiSin8", u"smS82", 97, u"*", u"None", u"*"},  // 216
    {u"連続新高安値で売買", 6, u"chiSin8", u"smS83", 97, u"*", u"None", u"*"},  // 217
    {u"ローソク１本足型分析", 6, u"chiAsiA", u"smAsA", 98, u"", u"", u"*"},  // 218
    {u"上髭長・下髭長", 6, u"chiHige", u"smHi1", 99, u"*", u"", u"*"},  // 219
    {u"ローソク２本足型分析", 6, u"chiAsiB", u"smAsB", 100, u"", u"", u"*"},  // 220
    {u"ローソク３本足型分析", 6, u"chiAsiC", u"smAsC", 101, u"", u"", u"*"},  // 221
    {u"連続窓開き (三空)", 6, u"chiMado", u"smMd1", 102, u"*", u"", u"*"},  // 222
    {u"連続陰陽線 (三兵)", 6, u"chiHei", u"smHe1", 103, u"*", u"", u"*"},  // 223
    {u"セーフゾーン (ｴﾙﾀﾞｰ)", 7, u"chiEldSz", u"smSz1", 104, u"", u"", u"*"},  // 224
    {u"比率・金額で損切", 7, u"chiKt1", u"smKt1", 105, u"", u"", u"*"},  // 225
    {u"比率・金額で利確", 7, u"chiKt2", u"smKt2", 105, u"", u"", u"*"},  // 226
    {u"トレールで決済", 7, u"chiKt3", u"smKt3", 105, u"", u"", u"*"},  // 227
    {u"ドル円換算チャート", 8, u"chiCnv", u"", 106, u"", u"", u""},  // 228
    {u"調整終値チャート", 8, u"chiAdjCh", u"", 107, u"", u"", u""},  // 229
    {u"比較チャート", 8, u"chiExCd", u"", 108, u"", u"", u""},  // 230
    {u"乖離率", 8, u"chiExCdK", u"", 108, u"*", u"", u""},  // 231
    {u"ＮＴ倍率", 8, u"chiExCdNT", u"", 108, u"*", u"", u""},  // 232
    {u"比較チャート―２", 8, u"chiExCd2", u"", 109, u"*", u"", u""},  // 233
    {u"乖離率―２", 8, u"chiExCd2K", u"", 109, u"*", u"", u""},  // 234
    {u"比較チャート―３", 8, u"chiExCd3", u"", 109, u"*", u"", u""},  // 235
    {u"乖離率―３", 8, u"chiExCd3K", u"", 109, u"*", u"", u""},  // 236
    {u"比較チャート―４", 8, u"chiExCd4", u"", 109, u"*", u"", u""},  // 237
    {u"乖離率―４", 8, u"chiExCd4K", u"", 109, u"*", u"", u""},  // 238
    {u"比較チャート―５", 8, u"chiExCd5", u"", 109, u"*", u"", u""},  // 239
    {u"乖離率―５", 8, u"chiExCd5K", u"", 109, u"*", u"", u""},  // 240
    {u"旧株価シフト表示", 8, u"chiOld", u"", 110, u"", u"", u""},  // 241
    {u"下部指標表示", 8, u"chiOldK", u"", 110, u"*", u"", u""},  // 242
    {u"フィボナッチ分割", 8, u"chiFibo", u"", 111, u"", u"", u""},  // 243
    {u"　〃　チャネル", 8, u"chiFiboC", u"", 112, u"*", u"", u""},  // 244
    {u"　〃　ファン", 8, u"chiFiboF", u"", 113, u"*", u"", u""},  // 245
    {u"ギャン・アングル", 8, u"chiGann", u"", 114, u"", u"", u""},  // 246
    {u"時価総額ライン", 8, u"chiJika", u"", 115, u"", u"", u""},  // 247
    {u"その他の線・面設定", 8, u"", u"", 116, u"", u"None", u""},  // 248
    {u"上部へマーク表示", 9, u"chiTrMk", u"", 117, u"", u"", u""},  // 249
    {u"チャート上へ表示", 9, u"chiTrAv", u"", 117, u"", u"", u""},  // 250
    {u"下部へ利益計算表示", 9, u"chiTrade", u"", 117, u"", u"", u""},  // 251
    {u"上部へマーク表示", 10, u"chiSmMk", u"", 118, u"", u"", u""},  // 252
    {u"チャート上へ表示", 10, u"chiSmAv", u"", 118, u"", u"", u""},  // 253
    {u"下部へ利益計算表示", 10, u"chiSmTr", u"", 118, u"", u"", u""},  // 254
    {u"シミュレーション成績", 11, u"chiSim", u"", 119, u"", u"", u""},  // 255
}};
// clang-format on

const std::array<QStringView, TreeGroupCount> TreeGroups{
    u"ダイバージェンス・全般", u"トレンドフォロー系",     u"非時系列 (チャート左・下)",
    u"基準足(チャート下)",     u"オシレーター系",         u"出来高系",
    u"パターン・酒田系",       u"損切・利確・トレール",   u"その他(足種・比較・ﾌｨﾎﾞ,,,)",
    u"マイ・トレード",         u"マイ・シミュレーション", u"指標シミュレーション"};

// Finds a chart item by turning each candidate number into its name and comparing the texts
// without regard to case, so "CHIRSI1" and "chiRSI1" lead to the same result. An unknown name
// gives chiNone and also puts a message on the screen, so a caller for whom an empty name is a
// normal case has to sort it out beforehand.
TChtItem GetChtOfName(const QString& name) {
  // chiNone doubles as the end of the search: an item numbered at or after it is not found here,
  // so a new chart item needs a number below it. If two names differed only in case, the lower
  // number would win.
  for (int i = 0; i < chiNone; ++i)
    if (ChtItemToStr(TChtItem(i)).compare(name, Qt::CaseInsensitive) == 0) return TChtItem(i);
  // Reached only when no item has the name, which for a table row means that its text and the item
  // names do not agree. The message quotes the name, so "chiXyz" would read
  // GetChtOfName(chiXyz)Error, and the caller goes on with chiNone.
  ShowMessage(QStringLiteral("GetChtOfName(%1)Error").arg(name));
  return chiNone;
}

// Finds a signal by its full name, side letter included, without regard to case. Unlike
// GetChtOfName it reports nothing: a misspelt stem in the table shows up only as a row whose buy
// and sell signals are both smNone.
TSimItem GetSimOfName(const QString& name) {
  // The search starts at 2, so a name that belongs to number 0 or 1 is not matched and ends as
  // smNone too. SimItemCount is exclusive; a signal added at the end of the enum is covered once
  // the count includes it.
  for (int i = 2; i < SimItemCount; ++i)
    if (SimItemToStr(TSimItem(i)).compare(name, Qt::CaseInsensitive) == 0) return TSimItem(i);
  return smNone;
}

namespace {

// The items and signals of every row, looked up once (the tree reads them
// for every row on every fill).
struct TRowLinks {
  // Indexed by row, as are Buy and Sell. The braces fill the array with the value 0, which need
  // not be chiNone; this does no harm because the constructor writes every entry before the table
  // can be read.
  std::array<TChtItem, TreeItemCount> Item{};
  std::array<TSimItem, TreeItemCount> Buy{}, Sell{};
  // Resolves the whole table in one pass. Each name costs a linear search that makes a text for
  // every candidate, with up to three searches for a row, so doing it once here leaves a mere
  // array access for later reads.
  TRowLinks() {
    for (int r = 0; r < TreeItemCount; ++r) {
      const TTreeItem& t = TreeItems[size_t(r)];
      // Some rows hold a single blank in place of an item name, rows 44 and 45 for example, and
      // row 248 holds nothing at all. Trimming makes both cases empty, so that the blank is not
      // searched for as a name.
      const QString name = t.ChtText().trimmed();
      // An empty name skips the search, since GetChtOfName would show its message for it. Row 0
      // with "chiDvr1" is searched, while row 44 goes straight to chiNone. Several rows can end up
      // with the same item: 12 and 14 to 17 all carry "chiIchi".
      Item[size_t(r)] = name.isEmpty() ? chiNone : GetChtOfName(name);
      // The table holds one stem for the pair and the last letter picks the side: row 0 with
      // "smDv1" asks for "smDv1k" here and for "smDv1u" in the next statement. The two searches
      // are independent, so one side can be smNone while the other is a real signal.
      Buy[size_t(r)] = t.HasSignal() ? GetSimOfName(t.SimText() + u'k') : smNone;
      Sell[size_t(r)] = t.HasSignal() ? GetSimOfName(t.SimText() + u'u') : smNone;
    }
  }
};

// Gives access to the single table of links. It is built by the first call and not at program
// start, so a message about an unknown item name appears at that moment, once for each row that
// holds the name, and not again on later lookups.
const TRowLinks& Links() {
  // A local static is constructed once, and the language makes other threads wait until that is
  // done. TreeItems is const, so the links cannot go out of date while the program runs.
  static const TRowLinks links;
  return links;
}

// Guards the array accesses below, where a negative row cast to size_t would become a huge index.
// TIdxTree::NodeRow returns -1 for a group or a missing node, so -1 is an ordinary argument for
// the row functions and not an error.
bool ValidRow(int row) { return row >= 0 && row < TreeItemCount; }

}  // namespace

// chiNone has more than one source here: a row outside the table, a row without an item name such
// as 248, or a name that was not found. The result does not tell them apart. An invalid row is
// answered without building the links.
TChtItem RowChtItem(int row) { return ValidRow(row) ? Links().Item[size_t(row)] : chiNone; }
// For row 158, whose stem is "smRs1", this is the signal named "smRs1k". An invalid row, a row
// without signals and a name that was not found all give smNone.
TSimItem RowBuySim(int row) { return ValidRow(row) ? Links().Buy[size_t(row)] : smNone; }
// For the same row 158 the name is "smRs1u". Check this result for smNone separately, as a buy
// signal on a row does not prove that it has a sell signal.
TSimItem RowSellSim(int row) { return ValidRow(row) ? Links().Sell[size_t(row)] : smNone; }

// Searches the links backwards, from item to row. Several rows may share an item: "chiMACD" stands
// on 107, 108 and 109, and the answer is 107. The order of the table therefore matters, and the
// row that is to stand for an item has to come before the others that name it.
int FirstRowOfItem(TChtItem item) {
  // Rows without an item hold chiNone in the links, so without this test a search for chiNone
  // would return such a row, 44 for example, instead of -1.
  if (item == chiNone) return -1;
  for (int r = 0; r < TreeItemCount; ++r)
    if (RowChtItem(r) == item) return r;
  // Reached for an item that no row carries. The row functions above accept this -1, but it must
  // be tested before it is used as an index into TreeItems.
  return -1;
}

// Gives the item name of the first row on a page, as text and not as an item number. Page 8 gives
// "chiIchi" from row 12, and page 109 gives "chiExCd2" from row 233.
QString PageItemName(int page) {
  // The first row decides even when later rows of the page have other names. Page 116 is met first
  // on row 122 and gives "chiBar", although rows 123 and 248 are on it too. The text is returned
  // without the trimming that TRowLinks does.
  for (const TTreeItem& t : TreeItems)
    if (t.PageNo == page) return t.ChtText();
  // The pages in the table run from 1 to 119, so a number such as 0 or 120 ends here. No message
  // is shown, and the caller has to allow for the empty text.
  return QString();
}
