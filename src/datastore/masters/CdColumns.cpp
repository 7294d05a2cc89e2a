/*
 * Holds a constant table with one row for each column kind and hands it out whole or one row at a
 * time. The position in the table is the key: the number after each row is its kind, and no row
 * stores that number itself. A row joins a label with a field slot, a caption text, a caption mode
 * and the choices for showing the cell, so code that draws a column can take all of them from one
 * look-up. The table is built at compile time and never changes, so it needs no set-up call and no
 * lock.
 */
#include "datastore/masters/CdColumns.h"

#include <array>

namespace {

using ColF = TCdField;
using ColK = TCellFormat;
using ColZ = TZeroCell;
// Fills the field slot of rows that name no ColF member. Kinds 5 and 6, for example, have the
// Profit format but no field, while kind 7 names Av1_. The format does not tell the two sorts of
// row apart: ChangeArrow goes with a named field in kind 1 and with this value in kinds 89 and 90.
// Code that reads a row therefore has to look at the field slot itself before using it as a field.
constexpr TCdField ColCalc = CdComputed;
// Used by three rows, kinds 0, 3 and 91, which name no ColF member either. It is kept apart from
// ColCalc even between neighbours: kinds 89, 90 and 91 share the number 1, the empty caption text
// and the ChangeArrow format, and only the label and this slot make 91 different. Replacing one
// constant by the other would therefore change the row although everything else in it looks the
// same.
constexpr TCdField ColSub = CdBySubIndex;
// Most rows with this mode have an empty caption text, but not all: kinds 180, 191, 194 and 197
// carry one. The flag after the mode follows the text and not the mode. It is true in the rows
// whose caption text is empty and false in the others, so kind 179 has CapNone with true and kind
// 180 has CapNone with false. Keep the two in step when a caption text is added to a row or taken
// away.
constexpr TCaptionMode CapNone = TCaptionMode::None;
// Each row with this mode has a caption text, and the text is a single line without a break. It is
// often a shorter form of the label, as in kind 83, where 株価変動率 (期間内) becomes 株価変動率. It can also
// supply what the label leaves out: kind 32 is labelled only 〃 シグナル, and its caption text names
// the MACD.
constexpr TCaptionMode CapStyle = TCaptionMode::Style;
// The caption texts of these rows contain their own line break, so the heading needs room for two
// lines. Kinds 61 to 63 show why: all three begin with 酒田新値, and only the second line (順行, 逆行 or
// 連続) tells them apart. Kinds 154, 156 and 157 have this mode with an empty text and the flag set
// to true, so the mode does not guarantee that there is a text to split. A break does not imply
// this mode either, since kind 194 has one under CapNone.
constexpr TCaptionMode CapSecond = TCaptionMode::Second;
// Marks columns whose label contains 前比. Their caption text can be the same as that of the column
// they belong to: kinds 33 and 74 both have MACDヒスト, and kinds 40 and 45 both have ＤＭＩ ADX. The
// mode is then what separates the two headings, so it must not be replaced by CapStyle. The
// reverse does not hold, as kinds 1, 95 and 143 have 前比 in the label and another mode. Kind 155
// has this mode without a caption text.
constexpr TCaptionMode CapChange = TCaptionMode::Change;

// clang-format off
constexpr std::array<TColumnKindRow, ColumnKindCount> KindRows{{
    {"基本情報", ColSub, "", 0, CapNone, true, ColK::Basic, ColZ::Shown},  // 0
    {"株価　前比 (％)", ColF::Zen, "", 2, CapNone, true, ColK::ChangeArrow, ColZ::Shown},  // 1
    {"出　来　高", ColF::Dk, "", 2, CapNone, true, ColK::Volume, ColZ::Shown},  // 2
    {"出来高分析", ColSub, "", 2, CapNone, true, ColK::VolumeChange, ColZ::Shown},  // 3
    {"売買マーク", ColCalc, "", 1, CapNone, true, ColK::Unexpected, ColZ::Shown},  // 4
    {"買い利益率 　(日足)", ColCalc, "", 2, CapNone, true, ColK::Profit, ColZ::Shown},  // 5
    {"売り利益率 　(日足)", ColCalc, "", 1, CapNone, true, ColK::Profit, ColZ::Shown},  // 6
    {" 　〃　 乖離率", ColF::Av1_, "", 1, CapNone, true, ColK::SignedChange, ColZ::Shown},  // 7
    {" 　〃　 乖離率", ColF::Av2_, "", 1, CapNone, true, ColK::SignedChange, ColZ::Shown},  // 8
    {" 　〃　 乖離率", ColF::Av3_, "", 1, CapNone, true, ColK::SignedChange, ColZ::Shown},  // 9
    {"線形回帰１", ColF::SeA, "線形回帰１", 1, CapStyle, false, ColK::Sigma, ColZ::Shown},  // 10
    {" 〃 傾き (上昇率‰)", ColF::SeA_, "線形１傾き", 2, CapStyle, false, ColK::SlopePermil, ColZ::Shown},  // 11
    {"線形回帰２", ColF::SeB, "線形回帰２", 1, CapStyle, false, ColK::Sigma, ColZ::Shown},  // 12
    {" 〃 傾き (上昇率‰)", ColF::SeB_, "線形２傾き", 2, CapStyle, false, ColK::SlopePermil, ColZ::Shown},  // 13
    {"ボリンジャ", ColF::Bo, "ボリンジャ", 1, CapStyle, false, ColK::Sigma, ColZ::Shown},  // 14
    {"ＭＡＣＤ (％)", ColF::Ma, "ＭＡＣＤ", 1, CapStyle, false, ColK::Percent, ColZ::Shown},  // 15
    {"ストキャス (％Ｋ)", ColF::St1, "ｽﾄｷｬｽ ％Ｋ", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 16
    {"ＲＳＩ (長期期間)", ColF::Rs, "ＲＳＩ 長期", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 17
    {"ＲＣＩ (長期期間)", ColF::Rc, "ＲＣＩ 長期", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 18
    {"ＤＭＩ ＋ＤＩ", ColF::Dm, "ＤＭＩ +DI", 0, CapStyle, false, ColK::Percent, ColZ::Shown},  // 19
    {"％Ｒ", ColF::Rr, "％Ｒ", 1, CapStyle, false, ColK::WilliamsR, ColZ::Shown},  // 20
    {"ボリュームレシオ", ColF::Vo, "ﾎﾞﾘｭｰﾑﾚｼｵ", 1, CapStyle, false, ColK::Oscillator, ColZ::TradeShown},  // 21
    {"株価　位置　(期間内)", ColF::KPos, "株価位置", 1, CapStyle, false, ColK::PeriodPosition, ColZ::Shown},  // 22
    {"売買　代金", ColF::BDai, "", 2, CapNone, true, ColK::TradeValue, ColZ::TradeShown},  // 23
    {"ベクトル", ColF::Vc1, "ベクトル", 1, CapStyle, false, ColK::Permil, ColZ::Shown},  // 24
    {"ＶＬＤＭＩ", ColF::VdA1, "ＶＬＤＭＩ", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 25
    {"逆ウォッチ曲線", ColF::AWtP, "逆ウォッチ", 0, CapStyle, false, ColK::Watch, ColZ::Shown},  // 26
    {"ＡＴＲ (％)", ColF::At0, "ＡＴＲ(％)", 0, CapStyle, false, ColK::Percent, ColZ::Shown},  // 27
    {"Force Index (％)", ColF::Fo1, "Ｆｏｒｃｅ", 1, CapStyle, false, ColK::Oscillator80, ColZ::TradeShown},  // 28
    {"　連続窓開き (三空)", ColF::Md1, "連続窓開き", 1, CapStyle, false, ColK::Gaps, ColZ::Hidden},  // 29
    {"　連続陰陽線 (三兵)", ColF::He1, "連続陰陽線", 2, CapStyle, false, ColK::Runs, ColZ::Hidden},  // 30
    {"　上髭長・下髭長", ColF::Hi1, "上髭下髭長", 1, CapStyle, false, ColK::Shadows, ColZ::Hidden},  // 31
    {"　〃　シグナル", ColF::Ma2, "MACDｼｸﾞﾅﾙ", 1, CapStyle, false, ColK::Percent, ColZ::Shown},  // 32
    {"　〃　ﾋｽﾄｸﾞﾗﾑ", ColF::Ma3, "MACDヒスト", 1, CapStyle, false, ColK::Percent, ColZ::Shown},  // 33
    {"ＲＳＩ (短期期間)", ColF::Rs1, "ＲＳＩ 短期", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 34
    {"ＲＣＩ (短期期間)", ColF::Rc1, "ＲＣＩ 短期", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 35
    {"　　〃　　  (％Ｄ)", ColF::St2, "ｽﾄｷｬｽ ％Ｄ", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 36
    {"　　〃　 　 (Slow%D)", ColF::St3, "ｽﾄ Slow%D", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 37
    {"ギャン 終値位置", ColF::GPos, "ギャン位置", 0, CapStyle, false, ColK::Gann, ColZ::Hidden},  // 38
    {"　〃　－ＤＩ", ColF::Dm2, "ＤＭＩ -DI", 0, CapStyle, false, ColK::Percent, ColZ::Shown},  // 39
    {"　〃　ＡＤＸ", ColF::Dm3, "ＤＭＩ ADX", 0, CapStyle, false, ColK::Percent, ColZ::Shown},  // 40
    {"　〃　平均", ColF::Vc2, "ﾍﾞｸﾄﾙ 平均", 1, CapStyle, false, ColK::Permil, ColZ::Shown},  // 41
    {"　〃　幅", ColF::BoB2, "ﾎﾞﾘﾝｼﾞｬ 幅", 0, CapStyle, false, ColK::Percent, ColZ::Hidden},  // 42
    {"ＮＲ三角持合", ColF::NrFg, "NR三角持合", 0, CapStyle, false, ColK::NrTriangle, ColZ::Hidden},  // 43
    {"　〃　±ＤＩ 差", ColF::Dm21, "ＤＭＩ±DI", 0, CapStyle, false, ColK::Percent, ColZ::Shown},  // 44
    {"　〃　ＡＤＸ 前比", ColF::Dm22, "ＤＭＩ ADX", 0, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 45
    {"ＤＭＩ２ (ADX-R)", ColF::Dm23, "DMI2 ADX-R", 0, CapStyle, false, ColK::Percent, ColZ::Shown},  // 46
    {"サイコロジカル", ColF::Ps1, "ｻｲｺﾛｼﾞｶﾙ", 0, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 47
    {"平均足 (陰陽)", ColF::CaFg, "平均足", 0, CapStyle, false, ColK::TrendSign, ColZ::Hidden},  // 48
    {"新値足 (陰陽)", ColF::SnFg, "新値足", 0, CapStyle, false, ColK::TrendSign, ColZ::Hidden},  // 49
    {"練行足 (陰陽)", ColF::RkFg, "練行足", 0, CapStyle, false, ColK::TrendSign, ColZ::Hidden},  // 50
    {"カギ足 (パターン)", ColF::KgPn, "カギ足ﾊﾟﾀｰﾝ", 0, CapStyle, false, ColK::FigurePattern, ColZ::Hidden},  // 51
    {"　〃　　(陰陽)", ColF::KgFg, "カギ足 陰陽", 0, CapStyle, false, ColK::TrendSign, ColZ::Hidden},  // 52
    {"Ｐ＆Ｆ (パターン)", ColF::PfPn, "Ｐ＆Ｆﾊﾟﾀｰﾝ", 0, CapStyle, false, ColK::FigurePattern, ColZ::Hidden},  // 53
    {"　〃　 (陰陽)", ColF::PfFg, "Ｐ＆Ｆ 陰陽", 0, CapStyle, false, ColK::TrendSign, ColZ::Hidden},  // 54
    {"移動平均乖離率差", ColCalc, "", 2, CapNone, true, ColK::Percent, ColZ::Shown},  // 55
    {"パターン予想 (終値)", ColF::Shft0, "パタ-ン予想\r\n終値 ", 2, CapSecond, false, ColK::SignedChange, ColZ::Shown},  // 56
    {"　　〃　　　　　(平均)", ColF::Shft1, "パタ-ン予想\r\n平均 ", 2, CapSecond, false, ColK::SignedChange, ColZ::Shown},  // 57
    {"移動平均１　傾き (‰)", ColF::Av1N, "", 2, CapNone, true, ColK::SlopePermil, ColZ::Shown},  // 58
    {"移動平均２　傾き (‰)", ColF::Av2N, "", 2, CapNone, true, ColK::SlopePermil, ColZ::Shown},  // 59
    {"移動平均３　傾き (‰)", ColF::Av3N, "", 2, CapNone, true, ColK::SlopePermil, ColZ::Shown},  // 60
    {"酒田新値 (順行)", ColF::S8Fg, "酒田新値\r\n順行 ", 0, CapSecond, false, ColK::NewHighLow, ColZ::Hidden},  // 61
    {"　　〃　　　(逆行)", ColF::S8Sp, "酒田新値\r\n逆行 ", 0, CapSecond, false, ColK::NewHighLow, ColZ::Hidden},  // 62
    {"　　〃　　　(連続)", ColF::S8Rz, "酒田新値\r\n連続 ", 0, CapSecond, false, ColK::NewHighLow, ColZ::Hidden},  // 63
    {"１本足型分析", ColF::AsA, "１本足型", 1, CapStyle, false, ColK::Candle1, ColZ::Hidden},  // 64
    {"２本足型分析", ColF::AsB, "２本足型", 1, CapStyle, false, ColK::Candle2, ColZ::Hidden},  // 65
    {"３本足型分析", ColF::AsC, "３本足型", 1, CapStyle, false, ColK::Candle3, ColZ::Hidden},  // 66
    {"ﾄﾚﾝﾄﾞ･ﾀﾞｲﾊﾞｰｼﾞｪﾝｽ", ColCalc, "", 1, CapNone, true, ColK::Unexpected, ColZ::Hidden},  // 67
    {"ＵＯ", ColF::Uo1, "ＵＯ", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 68
    {"ＷＡＤ", ColF::Wa1, "ＷＡＤ", 1, CapStyle, false, ColK::Oscillator80, ColZ::Shown},  // 69
    {"エルダー・ブルパワー", ColF::ElA, "ｴﾙﾀﾞｰ・ブル", 1, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 70
    {"　　〃　　　ベアパワー", ColF::ElB, "ｴﾙﾀﾞｰ・ベア", 1, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 71
    {"Ｓ－ＲＯＣ", ColF::SR, "Ｓ－ＲＯＣ", 1, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 72
    {"２番天底ﾀﾞｲﾊﾞｼｪﾝｽ", ColCalc, "", 1, CapNone, true, ColK::Unexpected, ColZ::Hidden},  // 73
    {"　〃　ヒスト 前比", ColF::Ma4, "MACDヒスト", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 74
    {"平均足マルチ (陰陽)", ColF::CasFg, "平均足ﾏﾙﾁ", 0, CapStyle, false, ColK::TrendSign, ColZ::Shown},  // 75
    {"キャンドル・ﾊﾟﾜｰ傾き", ColF::Cc1, "ｷｬﾝﾄﾞﾙ傾き", 2, CapStyle, false, ColK::ChangeSlopeTight, ColZ::Shown},  // 76
    {"Ａ／Ｄ", ColF::Ad1, "Ａ／Ｄ", 1, CapStyle, false, ColK::Oscillator80, ColZ::Shown},  // 77
    {"出来高 移動平均", ColF::DAv1, "出来移動平均", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 78
    {"平均足オシレータ", ColF::EdSt, "平均足ｵｼﾚﾀ", 1, CapStyle, false, ColK::Percent, ColZ::Shown},  // 79
    {"ＳＴＣ", ColF::Stc1, "ＳＴＣ", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 80
    {"四季ゾーン", ColCalc, "", 1, CapNone, true, ColK::Unexpected, ColZ::Hidden},  // 81
    {"四季ゾーン一致", ColCalc, "", 1, CapNone, true, ColK::Unexpected, ColZ::Hidden},  // 82
    {"株価変動率 (期間内)", ColF::KMov, "株価変動率", 2, CapStyle, false, ColK::PeriodMove, ColZ::Shown},  // 83
    {"比較チャート乖離率", ColF::Ex3, "比較乖離率", 1, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 84
    {"　〃　最大乖離幅", ColF::MEx3, "比較乖離率\r\n最大幅 ", 1, CapSecond, false, ColK::SignedChange, ColZ::Shown},  // 85
    {"株価上昇率 (期間内)", ColF::KnUp, "株価上昇率", 2, CapStyle, false, ColK::ChangeArrow, ColZ::Shown},  // 86
    {"アルーン・オシレータ", ColF::Ar1, "アルーン\r\nｵｼﾚｰﾀ ", 1, CapSecond, false, ColK::SignedChange, ColZ::Shown},  // 87
    {"ＡＴＲ乖離率 (倍)", ColF::AtK, "", 0, CapNone, true, ColK::Times, ColZ::Shown},  // 88
    {"買残　前比", ColCalc, "", 1, CapNone, true, ColK::ChangeArrow, ColZ::Shown},  // 89
    {"売残　前比", ColCalc, "", 1, CapNone, true, ColK::ChangeArrow, ColZ::Shown},  // 90
    {"信用倍率　前比", ColSub, "", 1, CapNone, true, ColK::ChangeArrow, ColZ::Shown},  // 91
    {"一目均衡表　三役", ColCalc, "一目均衡表\r\n三役 ", 0, CapSecond, false, ColK::Unexpected, ColZ::Shown},  // 92
    {"株価パターン(期間内)", ColF::KBPn, "株価パタ-ン", 1, CapStyle, false, ColK::PriceShape, ColZ::Hidden},  // 93
    {"ＲＳＩＯＭＡ", ColF::RsM1, "ＲＳＩＯＭＡ", 1, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 94
    {"株価　前比 (額)", ColF::ZnM, "", 2, CapNone, true, ColK::PriceDiff, ColZ::Shown},  // 95
    {" 　〃　 乖離率 前比", ColF::Av1K, "", 2, CapNone, true, ColK::ChangeSlope, ColZ::Shown},  // 96
    {" 　〃　 乖離率 前比", ColF::Av2K, "", 2, CapNone, true, ColK::ChangeSlope, ColZ::Shown},  // 97
    {" 　〃　 乖離率 前比", ColF::Av3K, "", 2, CapNone, true, ColK::ChangeSlope, ColZ::Shown},  // 98
    {"Doda・ストキャス", ColF::DSt2, "Dodaｽﾄｷｬｽ", 1, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 99
    {"　〃　 ２線乖離", ColF::QQE_, "QQE2線乖離", 1, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 100
    {"ローソク足陰陽", ColF::InYo, "ローソク陰陽", 2, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 101
    {"ＯＢＶ", ColF::Ob1, "ＯＢＶ", 1, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 102
    {"売買代金平均(期間内)", ColF::BDAv, "", 2, CapNone, true, ColK::TradeAverage, ColZ::TradeShown},  // 103
    {"　〃　前比", ColF::BoZG, "ボリンジャ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 104
    {"　〃　前比", ColF::StcZG, "ＳＴＣ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 105
    {"　〃　±ＤＩ 前比", ColF::DmZG, "ＤＭＩ±DI", 0, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 106
    {"　〃　前比", ColF::Vc1ZG, "ﾍﾞｸﾄﾙ 前比", 2, CapChange, false, ColK::ChangeSlopePermil, ColZ::Shown},  // 107
    {"　　〃　　前比", ColF::AtKZG, "ATR乖離率", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 108
    {"　〃　前比", ColF::EdSZG, "平均足ｵｼﾚﾀ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 109
    {"　〃　前比", ColF::Ps1ZG, "ｻｲｺﾛｼﾞｶﾙ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 110
    {"　〃　前比", ColF::Rs1ZG, "ＲＳＩ 短期", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 111
    {"　〃　前比", ColF::RsMZG, "ＲＳＩＯＭＡ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 112
    {"　〃　前比", ColF::VdAZG, "ＶＬＤＭＩ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 113
    {"ＱＱＥ", ColF::QQE1, "ＱＱＥ", 2, CapStyle, false, ColK::Oscillator, ColZ::Shown},  // 114
    {"　〃　前比", ColF::QQEZG, "ＱＱＥ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 115
    {"　〃　前比", ColF::Rc1ZG, "ＲＣＩ 短期", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 116
    {"　〃　前比", ColF::RcZG, "ＲＣＩ 長期", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 117
    {"　　〃　　　前比", ColF::St3ZG, "ｽﾄ Slow%D", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 118
    {"　〃　前比", ColF::DStZG, "Dodaｽﾄｷｬｽ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 119
    {"　〃　前比", ColF::RrZG, "％Ｒ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 120
    {"ｷｬﾝﾄﾞﾙ＆ﾎﾞﾘｭｰﾑ傾き", ColF::Cc1ZG, "Ｃ＆Ｖ傾き", 2, CapStyle, false, ColK::ChangeSlopeTight, ColZ::Shown},  // 121
    {"　〃　前比", ColF::Uo1ZG, "ＵＯ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 122
    {"　〃　前比", ColF::Wa1ZG, "ＷＡＤ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 123
    {"　　〃　　　前比", ColF::ElZG, "エルダー", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 124
    {"　〃　前比", ColF::SR2ZG, "Ｓ－ＲＯＣ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 125
    {"　〃　前比", ColF::Ob1ZG, "ＯＢＶ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 126
    {"　〃　前比", ColF::VoZG, "ﾎﾞﾘｭｰﾑﾚｼｵ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 127
    {"　〃　前比", ColF::Fo1ZG, "Ｆｏｒｃｅ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 128
    {"　〃　前比", ColF::Ad1ZG, "Ａ／Ｄ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 129
    {"出来高平均(期間内)", ColF::DkAv, "", 2, CapNone, true, ColK::VolumeAverage, ColZ::Shown},  // 130
    {"　〃　　前比", ColF::DAvZG, "出来移動平均", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 131
    {"　 〃 　上下カウンタ", ColF::Av1Fg, "", 1, CapNone, true, ColK::AvCounter, ColZ::Shown},  // 132
    {"　 〃 　上下カウンタ", ColF::Av2Fg, "", 1, CapNone, true, ColK::AvCounter, ColZ::Shown},  // 133
    {"　 〃 　上下カウンタ", ColF::Av3Fg, "", 1, CapNone, true, ColK::AvCounter, ColZ::Shown},  // 134
    {" 　〃　 転換線乖離率", ColF::Ic1K, "転換乖離率", 2, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 135
    {"   〃　　　　〃　　前比", ColF::Ic1ZG, "転換乖離率", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 136
    {" 　〃　 基準線乖離率", ColF::Ic2K, "基準乖離率", 2, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 137
    {"   〃　　　　〃　　前比", ColF::Ic2ZG, "基準乖離率", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 138
    {" 　〃　 転換－基準", ColF::IcA1, "転換－基準", 2, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 139
    {" 　〃　　　　〃　　前比", ColF::IcAZG, "転換－基準", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 140
    {" 　〃　 終値雲位置", ColF::IcUn, "終値雲位置", 2, CapStyle, false, ColK::Cloud, ColZ::Shown},  // 141
    {"　〃　２線乖離", ColF::RsSa, "ＲＳＩＯＭＡ\r\n２線乖離", 1, CapSecond, false, ColK::SignedChange, ColZ::Shown},  // 142
    {"　〃 ２線乖離 前比", ColF::RsSZG, "ＲＳＩＯＭＡ\r\n２線前比", 2, CapSecond, false, ColK::ChangeSlope, ColZ::Shown},  // 143
    {"ＣＣＩ", ColF::Ci1, "ＣＣＩ", 1, CapStyle, false, ColK::Oscillator80, ColZ::Shown},  // 144
    {"　〃　前比", ColF::Ci1ZG, "ＣＣＩ", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 145
    {"コポック", ColF::Co1, "コポック", 1, CapStyle, false, ColK::Oscillator80, ColZ::Shown},  // 146
    {"　〃　前比", ColF::Co1ZG, "コポック", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 147
    {"ＫＡＭＡ　傾き (‰)", ColF::KmaN, "ＫＡＭＡ\r\n傾き ", 2, CapSecond, false, ColK::SlopePermil, ColZ::Shown},  // 148
    {" 　〃　 傾き 前比", ColF::Kma1S, "KAMA傾き", 1, CapChange, false, ColK::Percent, ColZ::Shown},  // 149
    {" 　〃　 乖離率", ColF::KmaK, "ＫＡＭＡ\r\n乖離率", 1, CapSecond, false, ColK::Percent, ColZ::Shown},  // 150
    {" 　〃　 乖離率 前比", ColF::KmaZG, "KAMA乖離率", 2, CapChange, false, ColK::SignedChange, ColZ::Shown},  // 151
    {"モメンタムＭＡ", ColF::KmaFg, "モメンタム", 1, CapStyle, false, ColK::MomentumMa, ColZ::Shown},  // 152
    {" 　〃　 前比", ColF::KmaK_, "モメンタム", 1, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 153
    {"EMA/D/TEMA傾き(‰)", ColF::Av4N, "", 2, CapSecond, true, ColK::SlopePermil, ColZ::Shown},  // 154
    {" 　〃　 傾き 前比", ColF::Av4Zg, "", 2, CapChange, true, ColK::ChangeSlope, ColZ::Shown},  // 155
    {" 　〃　 シグナル", ColF::Av4S, "", 2, CapSecond, true, ColK::SignedChange, ColZ::Shown},  // 156
    {" 　〃　 ２線乖離", ColF::Av4Sa, "", 1, CapSecond, true, ColK::SignedChange, ColZ::Shown},  // 157
    {"長短乖離　(‰)", ColF::Av5, "長短乖離", 2, CapStyle, false, ColK::SlopePermil, ColZ::Shown},  // 158
    {" 　〃　 前比　　　 (‰)", ColF::Av5Zg, "長短乖離", 2, CapChange, false, ColK::ChangeSlopeTight, ColZ::Shown},  // 159
    {" 　〃　 Ｎシグナル(‰)", ColF::Av5S, "長短乖離\r\nNｼｸﾞﾅﾙ", 2, CapSecond, false, ColK::Permil, ColZ::Shown},  // 160
    {" 　〃　 ２線乖離　 (‰)", ColF::Av5Sa, "長短乖離\r\n2線乖離", 1, CapSecond, false, ColK::Permil, ColZ::Shown},  // 161
    {"　〃　移動平均", ColF::CoSg, "コポック\r\n平均", 2, CapSecond, false, ColK::SignedChange, ColZ::Shown},  // 162
    {"　〃　２線乖離", ColF::CoSa, "コポック\r\n2線乖離", 2, CapSecond, false, ColK::SignedChange, ColZ::Shown},  // 163
    {"合計利益率　(日足)", ColCalc, "", 2, CapNone, true, ColK::Profit, ColZ::Shown},  // 164
    {"パーフェクトオーダー", ColCalc, "ポジション\r\n連続 ", 1, CapSecond, false, ColK::Unexpected, ColZ::Hidden},  // 165
    {"一足変動率 (期間内)", ColF::CaMv, "一足変動率", 2, CapStyle, false, ColK::SignedChange, ColZ::Shown},  // 166
    {"買い利益率 　(週足)", ColCalc, "", 2, CapNone, true, ColK::Profit, ColZ::Shown},  // 167
    {"売り利益率 　(週足)", ColCalc, "", 1, CapNone, true, ColK::Profit, ColZ::Shown},  // 168
    {"合計利益率　(週足)", ColCalc, "", 2, CapNone, true, ColK::Profit, ColZ::Shown},  // 169
    {"買残・比率(残÷発行)", ColCalc, "", 2, CapNone, true, ColK::SharesOrPercent, ColZ::Shown},  // 170
    {"売残・比率(残÷発行)", ColCalc, "", 2, CapNone, true, ColK::SharesOrPercent, ColZ::Shown},  // 171
    {"　〃　前比", ColF::Ma1, "MACD前比", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 172
    {"売買カウンタ (日足)", ColCalc, "", 2, CapNone, true, ColK::Counter, ColZ::Hidden},  // 173
    {"　　　〃　　　　(週足)", ColCalc, "", 2, CapNone, true, ColK::Counter, ColZ::Hidden},  // 174
    {"　　　〃　　　　(月足)", ColCalc, "", 2, CapNone, true, ColK::Counter, ColZ::Hidden},  // 175
    {"買い利益率 　(月足)", ColCalc, "", 2, CapNone, true, ColK::Profit, ColZ::Shown},  // 176
    {"売り利益率 　(月足)", ColCalc, "", 1, CapNone, true, ColK::Profit, ColZ::Shown},  // 177
    {"合計利益率　(月足)", ColCalc, "", 2, CapNone, true, ColK::Profit, ColZ::Shown},  // 178
    {"株価４値", ColCalc, "", 1, CapNone, true, ColK::Price, ColZ::Shown},  // 179
    {"信用倍率", ColCalc, "信用倍率", 1, CapNone, false, ColK::Times, ColZ::Shown},  // 180
    {"信用残　(買残－売残)", ColCalc, "", 1, CapNone, true, ColK::SharesOrPercent, ColZ::Shown},  // 181
    {"信用残　前比", ColCalc, "", 1, CapNone, true, ColK::ChangeArrow, ColZ::Shown},  // 182
    {"最高値後経過(期間内)", ColCalc, "最高値後", 2, CapStyle, false, ColK::BarsSince, ColZ::Shown},  // 183
    {"最高値と比較(期間内)", ColCalc, "最高値\r\n比較", 2, CapSecond, false, ColK::SignedChange, ColZ::Shown},  // 184
    {"最安値と比較(期間内)", ColCalc, "最安値\r\n比較", 1, CapSecond, false, ColK::SignedChange, ColZ::Shown},  // 185
    {"比較銘柄との相関", ColF::Corr, "相関係数", 2, CapStyle, false, ColK::Correlation, ColZ::Shown},  // 186
    {"出来高／期間内平均", ColCalc, "出来／平均", 2, CapStyle, false, ColK::TimesOrNone, ColZ::TradeShown},  // 187
    {"売買代金／期間平均", ColCalc, "代金／平均", 2, CapStyle, false, ColK::TimesOrNone, ColZ::TradeShown},  // 188
    {"比較銘柄とのβ値", ColF::Beta, "比較β値", 2, CapStyle, false, ColK::Beta, ColZ::Shown},  // 189
    {"ＡＴＲ (金額)", ColF::At1M, "ＡＴＲ(金額)", 0, CapStyle, false, ColK::Price, ColZ::Shown},  // 190
    {"回転日数　(売買残)", ColCalc, "回転日数", 2, CapNone, false, ColK::TurnoverDays, ColZ::Hidden},  // 191
    {"回転日数　前週・前月", ColCalc, "", 2, CapNone, true, ColK::TurnoverDays, ColZ::Shown},  // 192
    {"　〃　幅　前比", ColF::BoBZG, "ﾎﾞﾘﾝｼﾞｬ 幅", 2, CapChange, false, ColK::ChangeSlope, ColZ::Shown},  // 193
    {"信用残／出来高平均", ColCalc, "信用残／　\r\n出来高平均", 1, CapNone, false, ColK::Times, ColZ::Shown},  // 194
    {"信用残／出来高　前比", ColCalc, "", 1, CapNone, true, ColK::ChangeArrow, ColZ::Shown},  // 195
    {"最安値後経過(期間内)", ColCalc, "最安値後", 2, CapStyle, false, ColK::BarsSince, ColZ::Shown},  // 196
    {"過去株価(期間指定至)", ColCalc, "過去株価", 1, CapNone, false, ColK::Price, ColZ::Hidden},  // 197
    {"直近高値後経過", ColF::UpCnt, "直近高値後", 2, CapStyle, false, ColK::BarsSince, ColZ::Shown},  // 198
    {"直近安値後経過", ColF::DnCnt, "直近安値後", 2, CapStyle, false, ColK::BarsSince, ColZ::Shown},  // 199
    {"トレンドライン･カウンタ", ColF::TrFg, "ﾄﾚﾝﾄﾞﾗｲﾝ", 0, CapStyle, false, ColK::Counter, ColZ::Hidden},  // 200
}};
// clang-format on

}  // namespace

// Element i of the span is the row of kind i, so a loop over it must count along to know the kind.
// The view refers to static data and stays valid for the whole run. Labels cannot serve as keys:
// kinds 7, 8 and 9 have the same one, and 〃 does not refer to the row above, since kind 32 repeats
// the MACD heading of kind 15 and not the label of kind 31. New rows belong at the end, because a
// row put in between would shift the number of every kind after it.
std::span<const TColumnKindRow> ColumnRows() { return KindRows; }

// Returns a pointer into the static table, which the caller must not free and may keep. A number
// outside the table gives null, so a kind from stored data or from a calculation has to be tested
// before the row is read. Kind 0 is a real row (基本情報) and does not mean "no column"; -1 gives
// null.
const TColumnKindRow* ColumnRow(int kind) {
  // Both limits are tested before the cast, because -1 as size_t would become a huge index and
  // operator[] does not check its range. ColumnKindCount also sets the size of the array, so the
  // test and the table cannot drift apart. Too many rows for that count do not compile, but too
  // few do: raising the count without adding a row leaves an empty row at the end, and this
  // function returns it as a valid pointer, not as null.
  return kind >= 0 && kind < ColumnKindCount ? &KindRows[size_t(kind)] : nullptr;
}
