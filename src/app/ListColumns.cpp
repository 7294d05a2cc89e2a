/*
 * Resolves a column kind and a sub-index into a group caption, a field name, a two-line header and
 * a natural direction. A constant table indexed by kind gives the base values; GetColumn completes
 * the header by caption mode or leaves it to OwnCaption, then adds the bar letter to the field and
 * asks the context whether that field exists. Average periods, mode names and the like arrive in a
 * TColumnContext, which ColumnContextFromSettings fills from the global chart settings.
 * ColumnSubList names the sub-indices in the order in which GetColumn reads them, so the two must
 * change together.
 */
#include "app/ListColumns.h"

#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// Parts the two lines of a header. Several catalogue rows hold the same pair inside their
// literals, so a change here has to be made there as well.
const QString CRLF = QStringLiteral("\r\n");

// One row of the catalogue Kinds, whose array index is the kind number used by the switches below.
// Rows have to keep their places: one inserted in the middle would shift the later kinds away from
// their case labels and from the numbers in ColumnGridOrder. A new kind belongs at the end.
struct TKindRow {
  // Many of these texts carry the ditto mark 〃 and lean on the row before them in ColumnGridOrder,
  // not in this table. Kind 104, for example, is a ditto row placed right after kind 14, ボリンジャ, in
  // that order.
  const char* Group;
  const char* Field;   // base field, "*" computed, "?" by sub-index
  const char* Header;  // base header; empty where the kind builds its own
  // Copied to NatDir as it stands, except for kind 0, where OwnCaption sets a direction for each
  // sub-index.
  int Dir;
  // Shapes the header when Own is false. Own rows may carry a mode too, as kinds 154 to 157 do;
  // GetColumn passes over it there, but ColumnCaptionMode still reports it.
  TCaptionMode Mode;
  bool Own;  // the header (and for some kinds field or direction) is built per sub-index
};

// clang-format off
const TKindRow Kinds[ColumnKindCount] = {
    {"基本情報", "?", "", 0, TCaptionMode::None, true},  // 0
    {"株価　前比 (％)", "Zen", "", 2, TCaptionMode::None, true},  // 1
    {"出　来　高", "Dk", "", 2, TCaptionMode::None, true},  // 2
    {"出来高分析", "?", "", 2, TCaptionMode::None, true},  // 3
    {"売買マーク", "*", "", 1, TCaptionMode::None, true},  // 4
    {"買い利益率 　(日足)", "*", "", 2, TCaptionMode::None, true},  // 5
    {"売り利益率 　(日足)", "*", "", 1, TCaptionMode::None, true},  // 6
    {" 　〃　 乖離率", "Av1_", "", 1, TCaptionMode::None, true},  // 7
    {" 　〃　 乖離率", "Av2_", "", 1, TCaptionMode::None, true},  // 8
    {" 　〃　 乖離率", "Av3_", "", 1, TCaptionMode::None, true},  // 9
    {"線形回帰１", "SeA", "線形回帰１", 1, TCaptionMode::Style, false},  // 10
    {" 〃 傾き (上昇率‰)", "SeA_", "線形１傾き", 2, TCaptionMode::Style, false},  // 11
    {"線形回帰２", "SeB", "線形回帰２", 1, TCaptionMode::Style, false},  // 12
    {" 〃 傾き (上昇率‰)", "SeB_", "線形２傾き", 2, TCaptionMode::Style, false},  // 13
    {"ボリンジャ", "Bo", "ボリンジャ", 1, TCaptionMode::Style, false},  // 14
    {"ＭＡＣＤ (％)", "Ma", "ＭＡＣＤ", 1, TCaptionMode::Style, false},  // 15
    {"ストキャス (％Ｋ)", "St1", "ｽﾄｷｬｽ ％Ｋ", 1, TCaptionMode::Style, false},  // 16
    {"ＲＳＩ (長期期間)", "Rs", "ＲＳＩ 長期", 1, TCaptionMode::Style, false},  // 17
    {"ＲＣＩ (長期期間)", "Rc", "ＲＣＩ 長期", 1, TCaptionMode::Style, false},  // 18
    {"ＤＭＩ ＋ＤＩ", "Dm", "ＤＭＩ +DI", 0, TCaptionMode::Style, false},  // 19
    {"％Ｒ", "Rr", "％Ｒ", 1, TCaptionMode::Style, false},  // 20
    {"ボリュームレシオ", "Vo", "ﾎﾞﾘｭｰﾑﾚｼｵ", 1, TCaptionMode::Style, false},  // 21
    {"株価　位置　(期間内)", "KPos", "株価位置", 1, TCaptionMode::Style, false},  // 22
    {"売買　代金", "BDai", "", 2, TCaptionMode::None, true},  // 23
    {"ベクトル", "Vc1", "ベクトル", 1, TCaptionMode::Style, false},  // 24
    {"ＶＬＤＭＩ", "VdA1", "ＶＬＤＭＩ", 1, TCaptionMode::Style, false},  // 25
    {"逆ウォッチ曲線", "AWtP", "逆ウォッチ", 0, TCaptionMode::Style, false},  // 26
    {"ＡＴＲ (％)", "At0", "ＡＴＲ(％)", 0, TCaptionMode::Style, false},  // 27
    {"Force Index (％)", "Fo1", "Ｆｏｒｃｅ", 1, TCaptionMode::Style, false},  // 28
    {"　連続窓開き (三空)", "Md1", "連続窓開き", 1, TCaptionMode::Style, false},  // 29
    {"　連続陰陽線 (三兵)", "He1", "連続陰陽線", 2, TCaptionMode::Style, false},  // 30
    {"　上髭長・下髭長", "Hi1", "上髭下髭長", 1, TCaptionMode::Style, false},  // 31
    {"　〃　シグナル", "Ma2", "MACDｼｸﾞﾅﾙ", 1, TCaptionMode::Style, false},  // 32
    {"　〃　ﾋｽﾄｸﾞﾗﾑ", "Ma3", "MACDヒスト", 1, TCaptionMode::Style, false},  // 33
    {"ＲＳＩ (短期期間)", "Rs1", "ＲＳＩ 短期", 1, TCaptionMode::Style, false},  // 34
    {"ＲＣＩ (短期期間)", "Rc1", "ＲＣＩ 短期", 1, TCaptionMode::Style, false},  // 35
    {"　　〃　　  (％Ｄ)", "St2", "ｽﾄｷｬｽ ％Ｄ", 1, TCaptionMode::Style, false},  // 36
    {"　　〃　 　 (Slow%D)", "St3", "ｽﾄ Slow%D", 1, TCaptionMode::Style, false},  // 37
    {"ギャン 終値位置", "GPos", "ギャン位置", 0, TCaptionMode::Style, false},  // 38
    {"　〃　－ＤＩ", "Dm2", "ＤＭＩ -DI", 0, TCaptionMode::Style, false},  // 39
    {"　〃　ＡＤＸ", "Dm3", "ＤＭＩ ADX", 0, TCaptionMode::Style, false},  // 40
    {"　〃　平均", "Vc2", "ﾍﾞｸﾄﾙ 平均", 1, TCaptionMode::Style, false},  // 41
    {"　〃　幅", "BoB2", "ﾎﾞﾘﾝｼﾞｬ 幅", 0, TCaptionMode::Style, false},  // 42
    {"ＮＲ三角持合", "NrFg", "NR三角持合", 0, TCaptionMode::Style, false},  // 43
    {"　〃　±ＤＩ 差", "Dm21", "ＤＭＩ±DI", 0, TCaptionMode::Style, false},  // 44
    {"　〃　ＡＤＸ 前比", "Dm22", "ＤＭＩ ADX", 0, TCaptionMode::Change, false},  // 45
    {"ＤＭＩ２ (ADX-R)", "Dm23", "DMI2 ADX-R", 0, TCaptionMode::Style, false},  // 46
    {"サイコロジカル", "Ps1", "ｻｲｺﾛｼﾞｶﾙ", 0, TCaptionMode::Style, false},  // 47
    {"平均足 (陰陽)", "CaFg", "平均足", 0, TCaptionMode::Style, false},  // 48
    {"新値足 (陰陽)", "SnFg", "新値足", 0, TCaptionMode::Style, false},  // 49
    {"練行足 (陰陽)", "RkFg", "練行足", 0, TCaptionMode::Style, false},  // 50
    {"カギ足 (パターン)", "KgPn", "カギ足ﾊﾟﾀｰﾝ", 0, TCaptionMode::Style, false},  // 51
    {"　〃　　(陰陽)", "KgFg", "カギ足 陰陽", 0, TCaptionMode::Style, false},  // 52
    {"Ｐ＆Ｆ (パターン)", "PfPn", "Ｐ＆Ｆﾊﾟﾀｰﾝ", 0, TCaptionMode::Style, false},  // 53
    {"　〃　 (陰陽)", "PfFg", "Ｐ＆Ｆ 陰陽", 0, TCaptionMode::Style, false},  // 54
    {"移動平均乖離率差", "*", "", 2, TCaptionMode::None, true},  // 55
    {"パターン予想 (終値)", "Shft0", "パタ-ン予想\r\n終値 ", 2, TCaptionMode::Second, false},  // 56
    {"　　〃　　　　　(平均)", "Shft1", "パタ-ン予想\r\n平均 ", 2, TCaptionMode::Second, false},  // 57
    {"移動平均１　傾き (‰)", "Av1N", "", 2, TCaptionMode::None, true},  // 58
    {"移動平均２　傾き (‰)", "Av2N", "", 2, TCaptionMode::None, true},  // 59
    {"移動平均３　傾き (‰)", "Av3N", "", 2, TCaptionMode::None, true},  // 60
    {"酒田新値 (順行)", "S8Fg", "酒田新値\r\n順行 ", 0, TCaptionMode::Second, false},  // 61
    {"　　〃　　　(逆行)", "S8Sp", "酒田新値\r\n逆行 ", 0, TCaptionMode::Second, false},  // 62
    {"　　〃　　　(連続)", "S8Rz", "酒田新値\r\n連続 ", 0, TCaptionMode::Second, false},  // 63
    {"１本足型分析", "AsA", "１本足型", 1, TCaptionMode::Style, false},  // 64
    {"２本足型分析", "AsB", "２本足型", 1, TCaptionMode::Style, false},  // 65
    {"３本足型分析", "AsC", "３本足型", 1, TCaptionMode::Style, false},  // 66
    {"ﾄﾚﾝﾄﾞ･ﾀﾞｲﾊﾞｰｼﾞｪﾝｽ", "*", "", 1, TCaptionMode::None, true},  // 67
    {"ＵＯ", "Uo1", "ＵＯ", 1, TCaptionMode::Style, false},  // 68
    {"ＷＡＤ", "Wa1", "ＷＡＤ", 1, TCaptionMode::Style, false},  // 69
    {"エルダー・ブルパワー", "ElA", "ｴﾙﾀﾞｰ・ブル", 1, TCaptionMode::Style, false},  // 70
    {"　　〃　　　ベアパワー", "ElB", "ｴﾙﾀﾞｰ・ベア", 1, TCaptionMode::Style, false},  // 71
    {"Ｓ－ＲＯＣ", "SR", "Ｓ－ＲＯＣ", 1, TCaptionMode::Style, false},  // 72
    {"２番天底ﾀﾞｲﾊﾞｼｪﾝｽ", "*", "", 1, TCaptionMode::None, true},  // 73
    {"　〃　ヒスト 前比", "Ma4", "MACDヒスト", 2, TCaptionMode::Change, false},  // 74
    {"平均足マルチ (陰陽)", "CasFg", "平均足ﾏﾙﾁ", 0, TCaptionMode::Style, false},  // 75
    {"キャンドル・ﾊﾟﾜｰ傾き", "Cc1", "ｷｬﾝﾄﾞﾙ傾き", 2, TCaptionMode::Style, false},  // 76
    {"Ａ／Ｄ", "Ad1", "Ａ／Ｄ", 1, TCaptionMode::Style, false},  // 77
    {"出来高 移動平均", "DAv1", "出来移動平均", 1, TCaptionMode::Style, false},  // 78
    {"平均足オシレータ", "EdSt", "平均足ｵｼﾚﾀ", 1, TCaptionMode::Style, false},  // 79
    {"ＳＴＣ", "Stc1", "ＳＴＣ", 1, TCaptionMode::Style, false},  // 80
    {"四季ゾーン", "*", "", 1, TCaptionMode::None, true},  // 81
    {"四季ゾーン一致", "*", "", 1, TCaptionMode::None, true},  // 82
    {"株価変動率 (期間内)", "KMov", "株価変動率", 2, TCaptionMode::Style, false},  // 83
    {"比較チャート乖離率", "Ex3", "比較乖離率", 1, TCaptionMode::Style, false},  // 84
    {"　〃　最大乖離幅", "MEx3", "比較乖離率\r\n最大幅 ", 1, TCaptionMode::Second, false},  // 85
    {"株価上昇率 (期間内)", "KnUp", "株価上昇率", 2, TCaptionMode::Style, false},  // 86
    {"アルーン・オシレータ", "Ar1", "アルーン\r\nｵｼﾚｰﾀ ", 1, TCaptionMode::Second, false},  // 87
    {"ＡＴＲ乖離率 (倍)", "AtK", "", 0, TCaptionMode::None, true},  // 88
    {"買残　前比", "*", "", 1, TCaptionMode::None, true},  // 89
    {"売残　前比", "*", "", 1, TCaptionMode::None, true},  // 90
    {"信用倍率　前比", "SbH", "", 1, TCaptionMode::None, true},  // 91
    {"一目均衡表　三役", "*", "一目均衡表\r\n三役 ", 0, TCaptionMode::Second, false},  // 92
    {"株価パターン(期間内)", "KBPn", "株価パタ-ン", 1, TCaptionMode::Style, false},  // 93
    {"ＲＳＩＯＭＡ", "RsM1", "ＲＳＩＯＭＡ", 1, TCaptionMode::Style, false},  // 94
    {"株価　前比 (額)", "ZnM", "", 2, TCaptionMode::None, true},  // 95
    {" 　〃　 乖離率 前比", "Av1K", "", 2, TCaptionMode::None, true},  // 96
    {" 　〃　 乖離率 前比", "Av2K", "", 2, TCaptionMode::None, true},  // 97
    {" 　〃　 乖離率 前比", "Av3K", "", 2, TCaptionMode::None, true},  // 98
    {"Doda・ストキャス", "DSt2", "Dodaｽﾄｷｬｽ", 1, TCaptionMode::Style, false},  // 99
    {"　〃　 ２線乖離", "QQE_", "QQE2線乖離", 1, TCaptionMode::Style, false},  // 100
    {"ローソク足陰陽", "InYo", "ローソク陰陽", 2, TCaptionMode::Style, false},  // 101
    {"ＯＢＶ", "Ob1", "ＯＢＶ", 1, TCaptionMode::Style, false},  // 102
    {"売買代金平均(期間内)", "BDAv", "", 2, TCaptionMode::None, true},  // 103
    {"　〃　前比", "BoZG", "ボリンジャ", 2, TCaptionMode::Change, false},  // 104
    {"　〃　前比", "StcZG", "ＳＴＣ", 2, TCaptionMode::Change, false},  // 105
    {"　〃　±ＤＩ 前比", "DmZG", "ＤＭＩ±DI", 0, TCaptionMode::Change, false},  // 106
    {"　〃　前比", "Vc1ZG", "ﾍﾞｸﾄﾙ 前比", 2, TCaptionMode::Change, false},  // 107
    {"　　〃　　前比", "AtKZG", "ATR乖離率", 2, TCaptionMode::Change, false},  // 108
    {"　〃　前比", "EdSZG", "平均足ｵｼﾚﾀ", 2, TCaptionMode::Change, false},  // 109
    {"　〃　前比", "Ps1ZG", "ｻｲｺﾛｼﾞｶﾙ", 2, TCaptionMode::Change, false},  // 110
    {"　〃　前比", "Rs1ZG", "ＲＳＩ 短期", 2, TCaptionMode::Change, false},  // 111
    {"　〃　前比", "RsMZG", "ＲＳＩＯＭＡ", 2, TCaptionMode::Change, false},  // 112
    {"　〃　前比", "VdAZG", "ＶＬＤＭＩ", 2, TCaptionMode::Change, false},  // 113
    {"ＱＱＥ", "QQE1", "ＱＱＥ", 2, TCaptionMode::Style, false},  // 114
    {"　〃　前比", "QQEZG", "ＱＱＥ", 2, TCaptionMode::Change, false},  // 115
    {"　〃　前比", "Rc1ZG", "ＲＣＩ 短期", 2, TCaptionMode::Change, false},  // 116
    {"　〃　前比", "RcZG", "ＲＣＩ 長期", 2, TCaptionMode::Change, false},  // 117
    {"　　〃　　　前比", "St3ZG", "ｽﾄ Slow%D", 2, TCaptionMode::Change, false},  // 118
    {"　〃　前比", "DStZG", "Dodaｽﾄｷｬｽ", 2, TCaptionMode::Change, false},  // 119
    {"　〃　前比", "RrZG", "％Ｒ", 2, TCaptionMode::Change, false},  // 120
    {"ｷｬﾝﾄﾞﾙ＆ﾎﾞﾘｭｰﾑ傾き", "Cc1ZG", "Ｃ＆Ｖ傾き", 2, TCaptionMode::Style, false},  // 121
    {"　〃　前比", "Uo1ZG", "ＵＯ", 2, TCaptionMode::Change, false},  // 122
    {"　〃　前比", "Wa1ZG", "ＷＡＤ", 2, TCaptionMode::Change, false},  // 123
    {"　　〃　　　前比", "ElZG", "エルダー", 2, TCaptionMode::Change, false},  // 124
    {"　〃　前比", "SR2ZG", "Ｓ－ＲＯＣ", 2, TCaptionMode::Change, false},  // 125
    {"　〃　前比", "Ob1ZG", "ＯＢＶ", 2, TCaptionMode::Change, false},  // 126
    {"　〃　前比", "VoZG", "ﾎﾞﾘｭｰﾑﾚｼｵ", 2, TCaptionMode::Change, false},  // 127
    {"　〃　前比", "Fo1ZG", "Ｆｏｒｃｅ", 2, TCaptionMode::Change, false},  // 128
    {"　〃　前比", "Ad1ZG", "Ａ／Ｄ", 2, TCaptionMode::Change, false},  // 129
    {"出来高平均(期間内)", "DkAv", "", 2, TCaptionMode::None, true},  // 130
    {"　〃　　前比", "DAvZG", "出来移動平均", 2, TCaptionMode::Change, false},  // 131
    {"　 〃 　上下カウンタ", "Av1Fg", "", 1, TCaptionMode::None, true},  // 132
    {"　 〃 　上下カウンタ", "Av2Fg", "", 1, TCaptionMode::None, true},  // 133
    {"　 〃 　上下カウンタ", "Av3Fg", "", 1, TCaptionMode::None, true},  // 134
    {" 　〃　 転換線乖離率", "Ic1K", "転換乖離率", 2, TCaptionMode::Style, false},  // 135
    {"   〃　　　　〃　　前比", "Ic1ZG", "転換乖離率", 2, TCaptionMode::Change, false},  // 136
    {" 　〃　 基準線乖離率", "Ic2K", "基準乖離率", 2, TCaptionMode::Style, false},  // 137
    {"   〃　　　　〃　　前比", "Ic2ZG", "基準乖離率", 2, TCaptionMode::Change, false},  // 138
    {" 　〃　 転換－基準", "IcA1", "転換－基準", 2, TCaptionMode::Style, false},  // 139
    {" 　〃　　　　〃　　前比", "IcAZG", "転換－基準", 2, TCaptionMode::Change, false},  // 140
    {" 　〃　 終値雲位置", "IcUn", "終値雲位置", 2, TCaptionMode::Style, false},  // 141
    {"　〃　２線乖離", "RsSa", "ＲＳＩＯＭＡ\r\n２線乖離", 1, TCaptionMode::Second, false},  // 142
    {"　〃 ２線乖離 前比", "RsSZG", "ＲＳＩＯＭＡ\r\n２線前比", 2, TCaptionMode::Second, false},  // 143
    {"ＣＣＩ", "Ci1", "ＣＣＩ", 1, TCaptionMode::Style, false},  // 144
    {"　〃　前比", "Ci1ZG", "ＣＣＩ", 2, TCaptionMode::Change, false},  // 145
    {"コポック", "Co1", "コポック", 1, TCaptionMode::Style, false},  // 146
    {"　〃　前比", "Co1ZG", "コポック", 2, TCaptionMode::Change, false},  // 147
    {"ＫＡＭＡ　傾き (‰)", "KmaN", "ＫＡＭＡ\r\n傾き ", 2, TCaptionMode::Second, false},  // 148
    {" 　〃　 傾き 前比", "Kma1S", "KAMA傾き", 1, TCaptionMode::Change, false},  // 149
    {" 　〃　 乖離率", "KmaK", "ＫＡＭＡ\r\n乖離率", 1, TCaptionMode::Second, false},  // 150
    {" 　〃　 乖離率 前比", "kmaZG", "KAMA乖離率", 2, TCaptionMode::Change, false},  // 151
    {"モメンタムＭＡ", "KmaFg", "モメンタム", 1, TCaptionMode::Style, false},  // 152
    {" 　〃　 前比", "KmaK_", "モメンタム", 1, TCaptionMode::Change, false},  // 153
    {"EMA/D/TEMA傾き(‰)", "Av4N", "", 2, TCaptionMode::Second, true},  // 154
    {" 　〃　 傾き 前比", "Av4Zg", "", 2, TCaptionMode::Change, true},  // 155
    {" 　〃　 シグナル", "Av4S", "", 2, TCaptionMode::Second, true},  // 156
    {" 　〃　 ２線乖離", "Av4Sa", "", 1, TCaptionMode::Second, true},  // 157
    {"長短乖離　(‰)", "Av5", "長短乖離", 2, TCaptionMode::Style, false},  // 158
    {" 　〃　 前比　　　 (‰)", "Av5Zg", "長短乖離", 2, TCaptionMode::Change, false},  // 159
    {" 　〃　 Ｎシグナル(‰)", "Av5S", "長短乖離\r\nNｼｸﾞﾅﾙ", 2, TCaptionMode::Second, false},  // 160
    {" 　〃　 ２線乖離　 (‰)", "Av5Sa", "長短乖離\r\n2線乖離", 1, TCaptionMode::Second, false},  // 161
    {"　〃　移動平均", "CoSg", "コポック\r\n平均", 2, TCaptionMode::Second, false},  // 162
    {"　〃　２線乖離", "CoSa", "コポック\r\n2線乖離", 2, TCaptionMode::Second, false},  // 163
    {"合計利益率　(日足)", "*", "", 2, TCaptionMode::None, true},  // 164
    {"パーフェクトオーダー", "*", "ポジション\r\n連続 ", 1, TCaptionMode::Second, false},  // 165
    {"一足変動率 (期間内)", "CaMv", "一足変動率", 2, TCaptionMode::Style, false},  // 166
    {"買い利益率 　(週足)", "*", "", 2, TCaptionMode::None, true},  // 167
    {"売り利益率 　(週足)", "*", "", 1, TCaptionMode::None, true},  // 168
    {"合計利益率　(週足)", "*", "", 2, TCaptionMode::None, true},  // 169
    {"買残・比率(残÷発行)", "*", "", 2, TCaptionMode::None, true},  // 170
    {"売残・比率(残÷発行)", "*", "", 2, TCaptionMode::None, true},  // 171
    {"　〃　前比", "Ma1", "MACD前比", 2, TCaptionMode::Change, false},  // 172
    {"売買カウンタ (日足)", "*", "", 2, TCaptionMode::None, true},  // 173
    {"　　　〃　　　　(週足)", "*", "", 2, TCaptionMode::None, true},  // 174
    {"　　　〃　　　　(月足)", "*", "", 2, TCaptionMode::None, true},  // 175
    {"買い利益率 　(月足)", "*", "", 2, TCaptionMode::None, true},  // 176
    {"売り利益率 　(月足)", "*", "", 1, TCaptionMode::None, true},  // 177
    {"合計利益率　(月足)", "*", "", 2, TCaptionMode::None, true},  // 178
    {"株価４値", "*", "", 1, TCaptionMode::None, true},  // 179
    {"信用倍率", "*", "信用倍率", 1, TCaptionMode::None, false},  // 180
    {"信用残　(買残－売残)", "*", "", 1, TCaptionMode::None, true},  // 181
    {"信用残　前比", "*", "", 1, TCaptionMode::None, true},  // 182
    {"最高値後経過(期間内)", "*", "最高値後", 2, TCaptionMode::Style, false},  // 183
    {"最高値と比較(期間内)", "*", "最高値\r\n比較", 2, TCaptionMode::Second, false},  // 184
    {"最安値と比較(期間内)", "*", "最安値\r\n比較", 1, TCaptionMode::Second, false},  // 185
    {"比較銘柄との相関", "Corr", "相関係数", 2, TCaptionMode::Style, false},  // 186
    {"出来高／期間内平均", "*", "出来／平均", 2, TCaptionMode::Style, false},  // 187
    {"売買代金／期間平均", "*", "代金／平均", 2, TCaptionMode::Style, false},  // 188
    {"比較銘柄とのβ値", "Beta", "比較β値", 2, TCaptionMode::Style, false},  // 189
    {"ＡＴＲ (金額)", "At1M", "ＡＴＲ(金額)", 0, TCaptionMode::Style, false},  // 190
    {"回転日数　(売買残)", "*", "回転日数", 2, TCaptionMode::None, false},  // 191
    {"回転日数　前週・前月", "*", "", 2, TCaptionMode::None, true},  // 192
    {"　〃　幅　前比", "BoBZG", "ﾎﾞﾘﾝｼﾞｬ 幅", 2, TCaptionMode::Change, false},  // 193
    {"信用残／出来高平均", "*", "信用残／　\r\n出来高平均", 1, TCaptionMode::None, false},  // 194
    {"信用残／出来高　前比", "*", "", 1, TCaptionMode::None, true},  // 195
    {"最安値後経過(期間内)", "*", "最安値後", 2, TCaptionMode::Style, false},  // 196
    {"過去株価(期間指定至)", "*", "過去株価", 1, TCaptionMode::None, false},  // 197
    {"直近高値後経過", "UpCnt", "直近高値後", 2, TCaptionMode::Style, false},  // 198
    {"直近安値後経過", "DnCnt", "直近安値後", 2, TCaptionMode::Style, false},  // 199
    {"トレンドライン･カウンタ", "TrFg", "ﾄﾚﾝﾄﾞﾗｲﾝ", 0, TCaptionMode::Style, false},  // 200
};
// clang-format on

QString U(const char* s) { return QString::fromUtf8(s); }

// The bar style of a sub-index: 0 day, 1 week, 2 month, 3 year; none above.
TChartStyle StyleOf(int subIndex) { return subIndex >= 0 && subIndex <= 3 ? TChartStyle(subIndex + chtDay) : chtNone; }
// The bar style in brackets, in the longer form of its name. Stylep, which differs just in the
// case of its last letter, gives the short form for second lines that already hold other text.
QString StyleP(int subIndex) { return '(' + GetStyleNam(StyleOf(subIndex), false) + ')'; }
QString Stylep(int subIndex) { return '(' + GetStyleNam(StyleOf(subIndex), true) + ')'; }
// An index outside the list gives an empty text, so an odd sub-index costs a part of the caption
// instead of reading past the end. PickU keeps the same rule for literals.
QString Pick(const QStringList& items, int i) { return i >= 0 && i < items.size() ? items[i] : QString(); }
QString PickU(std::initializer_list<const char*> items, int i) {
  return i >= 0 && i < int(items.size()) ? U(items.begin()[i]) : QString();
}

// "%d%s" of an average's period and the short style name.
QString AvText(const TColumnContext& ctx, int subIndex, int which) {
  // Periods are held for day, week and month, so any other sub-index falls back to the day row to
  // stay inside the array. A first day average of 25 with sub-index 0 and which 0 gives "25"
  // followed by the short day name.
  const int style = subIndex >= 0 && subIndex < 3 ? subIndex : 0;
  return QString::number(ctx.AvPeriods[size_t(style)][size_t(which)]) + GetStyleNam(StyleOf(subIndex), true);
}

// Setting 1 is DEMA and 2 is TEMA; other values, 0 included, read as EMA. Av4SigNam follows the
// same numbers for the signal line but gives 3 a meaning of its own, so the two settings are not
// interchangeable.
QString Av4KindNam(int kind) { return kind == 1 ? U("DEMA") : kind == 2 ? U("TEMA") : U("EMA"); }
QString Av4SigNam(int kind) {
  switch (kind) {
    case 1:
      return U("SigDEMA");
    case 2:
      return U("SigTEMA");
    case 3:
      return U("N Signal");
    default:
      return U("Sig EMA");
  }
}

// Joins the mode names into one comma list in which the position is the mode number. There are 34
// entries whatever the length of ModeNames: missing names stay as empty entries and surplus ones
// are dropped. OwnCaption splits the list again by comma, so a mode name must not contain one, or
// the later entries would shift.
QString ModeList(const TColumnContext& ctx, bool twoUnsupported) {
  QStringList names;
  for (int i = 0; i < 34; ++i) {
    QString n = Pick(ctx.ModeNames, i);
    n.remove(U("設定"));
    // The first two modes are replaced by a marker rather than left out, so mode 2 stays at
    // position 2.
    if (twoUnsupported && i < 2) n = U("---非対応---");
    names << n;
  }
  return names.join(',');
}

// The headers and fields the catalogue row leaves to the sub-index.
void OwnCaption(int kind, int sub, const TColumnContext& ctx, TGetColumn& c) {
  // For kinds that start at the week: sub-index 0 is the week and 1 the month, one step off the
  // usual day, week, month count.
  const QString weekMonth = PickU({"前週比", "前月比"}, sub);
  switch (kind) {
    // The sub-index picks one of 15 unrelated items here, not a bar style. Header, field and
    // direction come from parallel lists, which must stay in step with each other and with the
    // kind 0 list in ColumnSubList. Sub-index 3 gives the header 発行株数 with (千株) below it, the
    // field "Hako" and direction 2.
    case 0: {
      c.HeaderCap = PickU({"現在値", "信用倍率", "時価総額\r\n(百万円)", "発行株数\r\n(千株)", "配当利回り",
                           "１株配当\r\n(円)", "ＰＥＲ", "ＰＢＲ", "ＲＯＥ", "最低購入額\r\n(円)", "単元株数",
                           "決算迄日数\r\n決算日", "市場", "株価開始日", "株価最終日"},
                          sub);
      // Items 0 to 10 are read from a field, 11 to 14 are computed and marked "*", and from 15 on
      // the field is empty.
      c.FieldName = sub >= 0 && sub <= 10
                        ? PickU({"Ed", "Sb", "Jika", "Hako", "Hait", "Hai1", "PER", "PBR", "ROE", "MinM", "TanG"}, sub)
                    : sub <= 14 ? U("*")
                                : QString();
      static const int dirs[15] = {1, 1, 2, 2, 2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1};
      c.NatDir = sub >= 0 && sub < 15 ? dirs[sub] : 0;
      return;
    }
    case 1:
    case 95:
      // Both kinds share the text and differ in the unit: sub-index 1 gives 前週比(％) for kind 1 and
      // 前週比(額) for kind 95.
      c.HeaderCap = U("株　価") + CRLF + PickU({"前日比", "前週比", "前月比"}, sub) + U(kind == 1 ? "(％)" : "(額)");
      return;
    case 2:
      c.HeaderCap = U("出来高") + CRLF + PickU({"日別 (株)", "週間 (千株)", "月間 (千株)"}, sub);
      return;
    case 3:
      c.HeaderCap = U("出来高") + CRLF +
                    PickU({"前日比", "前週比", "前月比", "前日100%比", "前週100%比", "前月100%比", "回転率(日)",
                           "回転率(週)", "回転率(月)"},
                          sub);
      // Nine items made of three measures for each of three bar styles: the remainder by 3 is the
      // style and the quotient the measure. Sub-index 4 gives "ZDkW1" (前週100%比), and 8 gives
      // "ZDkM2" (回転率(月)). The bar letter sits inside the name, which is why NoSuffix lists this
      // kind.
      c.FieldName = sub >= 0 && sub < 9 ? U("ZDk") + StyleSuffix(sub % 3) + QString::number(sub / 3) : QString();
      return;
    case 4:
    case 5:
    case 6:
    case 164:
    case 167:
    case 168:
    case 169:
    case 173:
    case 174:
    case 175:
    case 176:
    case 177:
    case 178: {
      // Second header line by kind. Each case label of this group has its entry; a kind added
      // above but not here would get an empty second line.
      static const std::pair<int, const char*> second[] = {
          {4, "日　週　月"},     {5, "買利益(日)"},     {6, "売利益(日)"},     {164, "合計利益(日)"},
          {167, "買利益(週)"},   {168, "売利益(週)"},   {169, "合計利益(週)"}, {173, "カウンタ(日)"},
          {174, "カウンタ(週)"}, {175, "カウンタ(月)"}, {176, "買利益(月)"},   {177, "売利益(月)"},
          {178, "合計利益(月)"}};
      QString line2;
      for (const auto& [k, t] : second)
        if (k == kind) line2 = U(t);
      // The sub-index is a mode number here, and its name is taken from the same list that
      // ColumnSubList offers. value() gives an empty text when the index is out of range, where
      // operator[] would not be allowed.
      c.HeaderCap = ColumnSubList(kind, ctx).split(',').value(sub) + CRLF + line2;
      return;
    }
    case 7:
    case 8:
    case 9:
    case 58:
    case 59:
    case 60:
    case 96:
    case 97:
    case 98:
    case 132:
    case 133:
    case 134: {
      // The kinds come in runs of three, one for each moving average, so the distance from the
      // first of the run is the average's place in AvPeriods. Kind 97 has first 96 and distance 1,
      // which is the second average. With sub-index 1 and a period of 26 its header starts with
      // "26", the short week name and 平均.
      const int first = kind <= 9 ? 7 : kind <= 60 ? 58 : kind <= 98 ? 96 : 132;
      const char* line2 = first == 7 ? "乖離率" : first == 58 ? "傾き(上昇)" : first == 96 ? "乖離率前比" : "上下ｶｳﾝﾀｰ";
      c.HeaderCap = AvText(ctx, sub, kind - first) + U("平均") + CRLF + U(line2);
      return;
    }
    case 23:
      c.HeaderCap = U("売買代金") + CRLF + PickU({"日別 (百万)", "週間 (百万)", "月間 (百万)"}, sub);
      return;
    case 103:
      c.HeaderCap = U("代金平均") + CRLF + PickU({"日別 (百万)", "週間 (百万)", "月間 (百万)"}, sub);
      return;
    case 130:
      // As in the volume header of kind 2, the day is labelled in shares but week and month in
      // thousands; the turnover headers use one unit for all three.
      c.HeaderCap = U("出来高平均") + CRLF + PickU({"日足 (株)", "週足 (千株)", "月足 (千株)"}, sub);
      return;
    case 55:
      // The sub-index is a position among the average pairs that ColumnPairTexts builds, not a bar
      // style.
      c.HeaderCap = Pick(ctx.PairTexts, sub) + CRLF + U("乖離率差");
      return;
    case 67:
    case 73:
    case 81:
    case 82: {
      // For these four kinds the sub-index is a mode number, as ColumnSubList shows, and the
      // second line stays the same for each mode.
      const char* fmt = kind == 67   ? "ダイバー(%s)"
                        : kind == 73 ? "２番天底(%s)"
                        : kind == 81 ? "四季ゾｰﾝ(%s)"
                                     : "四季一致(%s)";
      c.HeaderCap = MakeScrSection(U(fmt), sub) + CRLF + U("日　週　月");
      return;
    }
    case 88:
      c.HeaderCap = U("ATR乖離率") + CRLF + StyleP(sub) + U(" 倍");
      return;
    case 89:
    case 90:
    case 91:
    case 182:
    case 195: {
      const char* name = kind == 89    ? "買残"
                         : kind == 90  ? "売残"
                         : kind == 91  ? "信用倍率"
                         : kind == 182 ? "信用残"
                                       : "信用／出来";
      // Because weekMonth has two entries, a sub-index of 2 or more leaves the second line empty.
      c.HeaderCap = U(name) + CRLF + weekMonth;
      return;
    }
    case 154:
    case 155:
    case 156:
    case 157: {
      // Each bar style has its own average type and signal type. The fallback to the day entry
      // keeps both lookups below inside their arrays.
      const int style = sub >= 0 && sub < 3 ? sub : 0;
      const QString line2 = kind == 154   ? U("傾き ")
                            : kind == 155 ? U("前比 ")
                            : kind == 156 ? Av4SigNam(ctx.Av4SigKind[size_t(style)])
                                          : U("2線乖離");
      // With Av4Kind 2 for the day, kind 157 at sub-index 0 gives TEMA on the first line and 2線乖離
      // with the short day name in brackets on the second.
      c.HeaderCap = Av4KindNam(ctx.Av4Kind[size_t(style)]) + CRLF + line2 + Stylep(sub);
      return;
    }
    case 170:
    case 171: {
      const QString name = U(kind == 170 ? "買残" : "売残");
      // Sub-index 0 is the balance in shares and 1 its ratio in percent. The line break moves,
      // since 比率 joins the name on the first line. Other sub-indices give an empty header.
      c.HeaderCap = sub == 0 ? name + CRLF + U("(株)") : sub == 1 ? name + U("比率") + CRLF + U("(％)") : QString();
      return;
    }
    case 179:
      c.HeaderCap = sub >= 0 && sub < 12 ? PickU({"始　値", "高　値", "安　値", "終　値"}, sub % 4) + CRLF +
                                               PickU({"(日足)", "(週足)", "(月足)"}, sub / 4)
                                         : QString();
      return;
    case 181:
      c.HeaderCap = sub == 0 ? U("信用残\r\n(株)") : sub == 1 ? U("信用残比率\r\n(％)") : QString();
      return;
    case 192:
      c.HeaderCap = U("回転日数") + CRLF + PickU({"前週", "前月"}, sub);
      return;
    // Each row now marked Own has a case above. A new one without a case would end here and keep
    // the header of its row, with no bar style added.
    default:
      return;
  }
}

// Kinds whose field name must not get the bar letter at its end. Kind 0 names are complete, so
// "Ed" would turn into "EdD"; kind 3 has the letter inside, so "ZDkW0" would turn into "ZDkW0W".
bool NoSuffix(int kind) {
  return kind == 0 || kind == 3 || kind == 4 || kind == 67 || kind == 73 || kind == 81 || kind == 82;
}

}  // namespace

// The letter that field names carry for day, week and month. Other sub-indices, the year included,
// give an empty text and so leave a name unchanged.
QString StyleSuffix(int subIndex) {
  static const char* const ext[3] = {"D", "W", "M"};
  return subIndex >= 0 && subIndex < 3 ? QString::fromLatin1(ext[subIndex]) : QString();
}

// Gives the mode of the row even where GetColumn does not use it: kind 154 reports Second although
// OwnCaption builds its header. An unknown kind reports None.
TCaptionMode ColumnCaptionMode(int kind) {
  return kind >= 0 && kind < ColumnKindCount ? Kinds[kind].Mode : TCaptionMode::None;
}

// Starts from the catalogue row, completes the header, then completes and checks the field. The
// header has to come first, because OwnCaption may replace the field name of kinds 0 and 3 that
// the last step works on.
TGetColumn GetColumn(int kind, int sub, const TColumnContext& ctx) {
  TGetColumn c;
  // An unknown kind returns the default column untouched; the check must stand before the table is
  // indexed.
  if (kind < 0 || kind >= ColumnKindCount) return c;
  const TKindRow& row = Kinds[kind];
  c.GroupCap = U(row.Group);
  c.FieldName = U(row.Field);
  c.HeaderCap = U(row.Header);
  c.NatDir = row.Dir;
  // Kinds whose captions depend on more than the bar style build the whole
  // header themselves; the others complete the base by their caption mode.
  if (row.Own)
    OwnCaption(kind, sub, ctx, c);
  else
    switch (row.Mode) {
      case TCaptionMode::Style:
        // The base has one line, so the break is added here. Kind 17 at sub-index 1 gets ＲＳＩ 長期
        // with the week style below it, and its field becomes "RsW".
        c.HeaderCap += CRLF + StyleP(sub);
        break;
      case TCaptionMode::Second:
        // No break is added, because rows of this mode that are not Own already hold one in their
        // base: kind 56 ends in 終値 and a space, and the bracketed style follows on that line.
        c.HeaderCap += Stylep(sub);
        break;
      case TCaptionMode::Change:
        // Kind 104 at sub-index 0 gives ボリンジャ, then 前比 with the short day name on the second line.
        c.HeaderCap += CRLF + U("前比 ") + Stylep(sub);
        break;
      case TCaptionMode::None:
        // Kinds 180, 191, 194 and 197 end here: they have a single entry in ColumnSubList, so no
        // bar style needs naming.
        break;
    }
  // A computed column keeps its "*" and an empty name stays empty. Neither is a real field, so
  // they get no suffix and are not looked up.
  if (!c.FieldName.isEmpty() && c.FieldName != U("*")) {
    // This kind counts from the week, so StyleSuffix would be one step off: sub-index 0 has to
    // give "SbHW", not "SbHD".
    if (kind == 91)
      c.FieldName += sub == 0 ? U("W") : sub == 1 ? U("M") : QString();
    else if (!NoSuffix(kind))
      c.FieldName += StyleSuffix(sub);
    // Looked up with the suffix in place, since that is the full name. A missing field clears the
    // name but leaves captions and direction, so the column can still be shown by its header.
    // Without a HasField function the name stays unchecked.
    if (ctx.HasField && !ctx.HasField(c.FieldName)) c.FieldName.clear();
  }
  return c;
}

// Names the choices of a kind as one comma list in which the position is the sub-index passed to
// GetColumn. Entries can be reordered or added only together with the lists and arithmetic in
// OwnCaption, which also reads this list back for the first header line of the kinds it labels by
// mode.
QString ColumnSubList(int kind, const TColumnContext& ctx) {
  switch (kind) {
    case 0:
      return U(
          "現在値,信用倍率,時価総額,発行株数,利回り,１株配当,ＰＥＲ,ＰＢＲ,ＲＯＥ,最低購入額,単元株数,決算日,市場,"
          "株価開始日,株価最終日");
    case 3:
      // Three measures, each for day, week and month, in the order that OwnCaption takes apart by
      // 3.
      return U("前日比,前週比,前月比,前日100%比,前週100%比,前月100%比,回転率(日),回転率(週),回転率(月)");
    case 4:
    case 5:
    case 6:
    case 81:
    case 82:
    case 164:
    case 167:
    case 168:
    case 169:
    case 173:
    case 174:
    case 175:
    case 176:
    case 177:
    case 178:
      // One entry for each mode, so the sub-index of these kinds runs from 0 to 33.
      return ModeList(ctx, false);
    case 67:
    case 73:
      // The same 34 positions, with modes 0 and 1 shown as unsupported.
      return ModeList(ctx, true);
    case 55:
      return ctx.PairTexts.join(',');
    case 89:
    case 90:
    case 91:
    case 182:
    case 195:
      return U("前週比,前月比");
    case 170:
      return U("買残,買残比率");
    case 171:
      return U("売残,売残比率");
    case 179:
      return U(
          "始値(日),高値(日),安値(日),終値(日),始値(週),高値(週),安値(週),終値(週),始値(月),高値(月),安値(月),"
          "終値(月)");
    case 180:
      return U("信用倍率");
    case 181:
      return U("信用残,信用残比率");
    case 191:
      return U("回転日数");
    case 192:
      return U("前週,前月");
    case 194:
      return U("信用／出来");
    case 197:
      return U("過去株価");
    default:
      // The usual case: 0, 1 and 2 are day, week and month, the count that StyleOf and StyleSuffix
      // expect.
      return U("日足,週足,月足");
  }
}

// Builds the pair captions for kind 55 from three average periods for each of three bar styles.
// Equal periods are not merged, so there are always 36 pairs and a stored sub-index keeps its
// place when the periods change.
QStringList ColumnPairTexts(const std::array<std::array<int, 3>, 3>& periods) {
  QStringList nine;
  // The nine averages run style by style, so position 4 is the second average of the week (1 * 3 +
  // 1).
  for (int style = 0; style < 3; ++style)
    for (int k = 0; k < 3; ++k)
      nine << QString::number(periods[size_t(style)][size_t(k)]) + GetStyleNam(StyleOf(style), true);
  QStringList pairs;
  // Each pair appears once, with the earlier average first. Pairs that start with average 0 take
  // positions 0 to 7, the pair of 1 and 2 takes position 8, and the pair of 7 and 8 comes last at
  // 35.
  for (int a = 0; a < 9; ++a)
    for (int b = a + 1; b < 9; ++b) pairs << nine[a] + U("：") + nine[b];
  return pairs;
}

// The order of the kinds in the grid, kept apart from their numbers so that related kinds can
// stand together: 104 follows 14, and 95 comes fourth, after 0, 179 and 1. Each kind from 0 to 200
// appears once. Moving an entry also changes which caption a ditto mark in Group refers to.
const std::array<int, ColumnKindCount>& ColumnGridOrder() {
  // The array takes its size from ColumnKindCount, so an entry left out would not stop the build:
  // the tail would be filled with 0 and list kind 0 again.
  static const std::array<int, ColumnKindCount> order = {
      0,   179, 1,   95,  101, 180, 91,  170, 89,  171, 90,  181, 182, 194, 195, 191, 192, 23,  2,   3,   197, 22,  183,
      196, 184, 185, 198, 199, 93,  86,  83,  166, 103, 188, 67,  73,  81,  82,  92,  135, 136, 137, 138, 139, 140, 141,
      58,  132, 7,   96,  59,  133, 8,   97,  60,  134, 9,   98,  55,  165, 154, 155, 156, 157, 158, 159, 160, 161, 148,
      149, 150, 151, 200, 27,  88,  108, 190, 43,  10,  11,  12,  13,  14,  104, 42,  193, 15,  172, 32,  33,  74,  80,
      105, 19,  39,  44,  106, 40,  45,  46,  152, 153, 24,  107, 41,  87,  48,  75,  79,  109, 49,  50,  51,  52,  53,
      54,  26,  47,  110, 34,  111, 17,  94,  112, 142, 143, 25,  113, 114, 115, 100, 35,  116, 18,  117, 16,  36,  37,
      118, 99,  119, 20,  120, 76,  121, 68,  122, 69,  123, 70,  71,  124, 72,  125, 144, 145, 146, 147, 162, 163, 102,
      126, 21,  127, 28,  128, 77,  129, 130, 187, 78,  131, 56,  57,  61,  62,  63,  64,  31,  65,  66,  29,  30,  38,
      84,  85,  186, 189, 4,   173, 174, 175, 5,   6,   164, 167, 168, 169, 176, 177, 178};
  return order;
}

// Row numbers in ascending order. Read as zero-based places in ColumnGridOrder, 38 falls on kind
// 92 and 188 on kind 4, both the start of a new group. A kind inserted further up in that order
// shifts the groups, and the numbers after it must then grow by one.
const std::array<int, 9>& ColumnGridSeparators() {
  static const std::array<int, 9> rows = {1, 20, 34, 38, 106, 117, 160, 172, 188};
  return rows;
}

// Takes a snapshot of the current settings. Later changes to periods, average types or the
// selected mode do not reach a context already built, so the caller has to build a new one and
// apply it again.
TColumnContext ColumnContextFromSettings(std::function<bool(const QString&)> hasField) {
  TColumnContext ctx;
  ctx.HasField = std::move(hasField);
  // A selected mode at or beyond ChtSetCount falls back to set 0, so that the parameter lookup
  // below stays inside its row.
  const int mode = ScrIniMode < ChtSetCount ? ScrIniMode : 0;
  for (int i = 0; i < 3; ++i) {
    // Relies on day, week and month being consecutive from chtDay, as StyleOf does, so i is at
    // once the sub-index and the distance to the style.
    const TChartParam& p = ChartParams[size_t(chtDay + i)][size_t(mode)];
    ctx.AvPeriods[size_t(i)] = {p.Ave1, p.Ave2, p.Ave3};
    ctx.Av4Kind[size_t(i)] = p.Ave4D;
    ctx.Av4SigKind[size_t(i)] = p.Ave4D1;
  }
  // Keeps the names in their order, since ModeList takes the position as the mode number.
  for (const QString& name : SimNames[0]) ctx.ModeNames << name;
  // Has to follow the loop above, because the pair texts are made from the periods it fills in.
  ctx.PairTexts = ColumnPairTexts(ctx.AvPeriods);
  return ctx;
}
