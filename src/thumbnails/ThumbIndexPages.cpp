/*
 * Describes the parameter pages of the indicator panel as data: one table of editors and one of
 * buttons, each row tagged with its page number. An editor row joins a control name to a parameter
 * key and gives the value type, range, step and choice texts. FindPageCtl leads from a control to
 * its row, and FieldValue and SetFieldValue lead from that row to the value inside a TChartParam.
 * Most keys go through the shared field list, while two are reached directly as members. PageText
 * takes its captions from the indicator catalogue, so the page numbers here must agree with the
 * PageNo values there.
 */
#include "thumbnails/ThumbIndexPages.h"

#include "thumbnails/ThumbIndexCatalogue.h"

namespace ThumbIndex {

namespace {

using K = TCtlKind;

// Every editor of every page, page by page. The periods that may run to
// 9999 (Tag -1) and the DMI and force periods up to 400 (Tag -2) carry their
// form maximum here; the panel raises it when it is made.
constexpr TPageCtl Ctls[] = {
    {1, "Ichi1E", "Ichi1", K::Edit, dtInteger, 1, 999, 1, 0, nullptr},
    {1, "Ichi2E", "Ichi2", K::Edit, dtInteger, 1, 999, 1, 0, nullptr},
    {1, "Ichi3E", "Ichi3", K::Edit, dtInteger, 1, 999, 1, 0, nullptr},
    {1, "Ichi4E", "Ichi4", K::Edit, dtInteger, 1, 999, 1, 0, nullptr},
    {1, "IchiC3E", "IchiC3", K::Edit, dtInteger, -999, 999, 1, 0, nullptr},
    {2, "Ave1E", "Ave1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {2, "ThAv1kE", "ThAv1k", K::Edit, dtCurrency, -100, 100, 0.1, 0, nullptr},
    {2, "ThAv1uE", "ThAv1u", K::Edit, dtCurrency, -100, 100, 0.1, 0, nullptr},
    {2, "cmbAv1", "Av1Md", K::MaCombo, dtInteger, 0, 2, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {3, "Ave2E", "Ave2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {3, "ThAv2kE", "ThAv2k", K::Edit, dtCurrency, -100, 100, 0.1, 0, nullptr},
    {3, "ThAv2uE", "ThAv2u", K::Edit, dtCurrency, -100, 100, 0.1, 0, nullptr},
    {3, "cmbAv2", "Av2Md", K::MaCombo, dtInteger, 0, 2, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {4, "Ave3E", "Ave3", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {4, "ThAv3kE", "ThAv3k", K::Edit, dtCurrency, -100, 100, 0.1, 0, nullptr},
    {4, "ThAv3uE", "ThAv3u", K::Edit, dtCurrency, -100, 100, 0.1, 0, nullptr},
    {4, "cmbAv3", "Av3Md", K::MaCombo, dtInteger, 0, 2, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {6, "AveAE", "AveA", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {6, "cmbAveAD1", "AveAD1", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {7, "AveBE", "AveB", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {7, "cmbAveBD1", "AveBD1", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {8, "AveCE", "AveC", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {8, "cmbAveCD1", "AveCD1", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {9, "Gmma00E", "Gmma00", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma01E", "Gmma01", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma02E", "Gmma02", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma03E", "Gmma03", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma04E", "Gmma04", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma05E", "Gmma05", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma10E", "Gmma10", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma11E", "Gmma11", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma12E", "Gmma12", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma13E", "Gmma13", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma14E", "Gmma14", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "Gmma15E", "Gmma15", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {9, "cmbGmmaD2", "GmmaD2", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {10, "Ave4E", "Ave4", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {10, "Ave4SgE", "Ave4Sg", K::Edit, dtCurrency, 1, 999, 0.5, -1, nullptr},
    {10, "Ave4SE", "Ave4S", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {10, "cmbAve4D", "Ave4D", K::Combo, dtInteger, 0, 0, 1, 0, "ＥＭＡ\nＤＥＭＡ\nＴＥＭＡ"},
    {10, "cmbAve4D1", "Ave4D1", K::Combo, dtInteger, 0, 0, 1, 0, "ＥＭＡ\nＤＥＭＡ\nＴＥＭＡ\nN Signal"},
    {11, "Kama1E", "Kama1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {11, "KamaFsE", "KamaFs", K::Edit, dtCurrency, 1, 999, 0.5, -1, nullptr},
    {11, "KamaSlE", "KamaSl", K::Edit, dtCurrency, 1, 999, 0.5, -1, nullptr},
    {12, "Trend1E", "Trend1", K::Edit, dtInteger, 1, 50, 1, 0, nullptr},
    {12, "chkTreS", "TreS", K::Check, dtBoolean, 0, 0, 1, 0, "サポートライン"},
    {12, "chkTreHL", "TreHL", K::Check, dtBoolean, 0, 0, 1, 0, "高安値"},
    {12, "chkTreVs", "TreVs", K::Check, dtBoolean, 0, 0, 1, 0, "前最高値・前最安値比較"},
    {13, "Atr1E", "Atr1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {13, "Atr2E", "Atr2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {13, "ThAtKkE", "ThAtKk", K::Edit, dtCurrency, -10, -0.1, 0.1, 0, nullptr},
    {13, "ThAtKuE", "ThAtKu", K::Edit, dtCurrency, 0.1, 10, 0.1, 0, nullptr},
    {13, "cmbAtrD1", "AtrD1", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {13, "cmbAtrD2", "AtrD2", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {13, "cmbAtrD", "AtrD", K::Combo, dtInteger, 0, 0, 1, 0, "株価表示\n相対％表示\n絶対％表示"},
    {14, "Vvs1E", "Vvs1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {14, "Vvs2E", "Vvs2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {14, "SimVvskE", "SimVvsk", K::Edit, dtCurrency, -10, -0.1, 0.1, 0, nullptr},
    {14, "SimVvsuE", "SimVvsu", K::Edit, dtCurrency, 0.1, 10, 0.1, 0, nullptr},
    {14, "chkVvsD1", "VvsD1", K::Check, dtBoolean, 0, 0, 1, 0, "ストップ移動は片方向"},
    {15, "Para1uE", "Para1u", K::Edit, dtCurrency, 0.01, 1, 0.001, 0, nullptr},
    {15, "Para2uE", "Para2u", K::Edit, dtCurrency, 0.1, 10, 0.01, 0, nullptr},
    {15, "Para1kE", "Para1k", K::Edit, dtCurrency, 0.01, 1, 0.001, 0, nullptr},
    {15, "Para2kE", "Para2k", K::Edit, dtCurrency, 0.1, 10, 0.01, 0, nullptr},
    {15, "chkParaD", "ParaD", K::Check, dtBoolean, 0, 0, 1, 0, "同一足で再転換可能なら、続行"},
    {16, "HLBnd1E", "HLBnd1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {16, "HLBnd3E", "HLBnd3", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {16, "cmbHLBndD", "HLBndD", K::Combo, dtInteger, 0, 0, 1, 0, "高値・安値　髭：基準\n実体の終値　基準\n実体の高値・安値 基準"},
    {17, "NRng1E", "NRng1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {18, "SenkA1E", "SenkA1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {19, "SenkB1E", "SenkB1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {20, "BoriA1E", "BoriA1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {20, "cmbBoriAD", "BoriAD", K::Combo, dtInteger, 0, 0, 1, 0, "終値\n３値ＴＰ"},
    {20, "cmbBoriAM", "BoriAM", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {21, "AveK1SE", "AveK1S", K::Edit, dtInteger, 0, 300, 1, 0, nullptr},
    {21, "AveK2SE", "AveK2S", K::Edit, dtInteger, 0, 300, 1, 0, nullptr},
    {21, "AveK3SE", "AveK3S", K::Edit, dtInteger, 0, 300, 1, 0, nullptr},
    {21, "AveK1E", "AveK1", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {21, "AveK2E", "AveK2", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {21, "AveK3E", "AveK3", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {22, "Macd3E", "Macd3", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {22, "Macd1E", "Macd1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {22, "Macd2E", "Macd2", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {23, "StcSh1E", "StcSh1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {23, "StcLn1E", "StcLn1", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {23, "StcTc1E", "StcTc1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {23, "StcSh2E", "StcSh2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {23, "StcLn2E", "StcLn2", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {23, "StcTc2E", "StcTc2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {23, "cmbStcD1", "StcD1", K::Combo, dtInteger, 0, 0, 1, 0, "終値\n３値ＴＰ"},
    {23, "cmbStcD2", "StcD2", K::Combo, dtInteger, 0, 0, 1, 0, "終値\n３値ＴＰ"},
    {24, "Dmi10E", "Dmi10", K::Edit, dtInteger, 1, 100, 1, -2, nullptr},
    {24, "Dmi11E", "Dmi11", K::Edit, dtInteger, 1, 100, 1, -2, nullptr},
    {24, "cmbDmiD1", "DmiD1", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {24, "cmbDmiD2", "DmiD2", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {25, "Dmi21E", "Dmi21", K::Edit, dtInteger, 1, 100, 1, -2, nullptr},
    {25, "Dmi22E", "Dmi22", K::Edit, dtInteger, 1, 100, 1, -2, nullptr},
    {25, "cmbDmi2D1", "Dmi2D1", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {25, "cmbDmi2D2", "Dmi2D2", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {26, "Vec1E", "Vec1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {26, "Vec2E", "Vec2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {27, "cmbArmD", "ArmD", K::Combo, dtInteger, 0, 0, 1, 0, "アームズ・ボックス(高値、安値)\nアームズ足(始・高・安・終値)"},
    {27, "cmbArmD1", "ArmD1", K::Combo, dtInteger, 0, 0, 1, 0, "ローソク幅を、出来高に比例\nローソク幅を出来高の面積比例"},
    {28, "CanAvSE", "CanAvS", K::Edit, dtInteger, 1, 9, 1, 0, nullptr},
    {28, "cmbCanAvC", "CanAvC", K::Combo, dtInteger, 0, 0, 1, 0, "標準：(始＋高＋安＋終)／4\n改良版：(３前～４本＋終x2)／18\nZumek君－改１：(終値)\nZumek君－改２：(始値＋終値)／2"},
    {29, "Sinne1E", "Sinne1", K::Edit, dtInteger, 1, 999, 1, 0, nullptr},
    {30, "Renko1E", "Renko1", K::Edit, dtInteger, 1, 100, 1, 0, nullptr},
    {31, "Kagi1E", "Kagi1", K::Edit, dtInteger, 1, 100, 1, 0, nullptr},
    {32, "PandF1E", "PandF1", K::Edit, dtInteger, 1, 50, 1, 0, nullptr},
    {32, "PandF2E", "PandF2", K::Edit, dtInteger, 1, 100, 1, 0, nullptr},
    {33, "AnWt2E", "AnWt2", K::Edit, dtInteger, 1, 999, 1, 0, nullptr},
    {33, "AnWt1E", "AnWt1", K::Edit, dtInteger, 1, 999, 1, 0, nullptr},
    {33, "rdoAnWtD0", "AnWtD", K::Radio, dtInteger, 0, 0, 1, 0, "分析期間(固定)"},
    {33, "rdoAnWtD1", "AnWtD", K::Radio, dtInteger, 0, 0, 1, 0, "チャート表示期間(６ヶ月)を分析"},
    {34, "Psy1E", "Psy1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {35, "Rsi2E", "Rsi2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {35, "Rsi1E", "Rsi1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {35, "cmbRsiD0", "RsiD0", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ (カトラー：一般的)\nＥＭＡ (J.W.ワイルダー)\nＲＭＡ (J.W.ワイルダー原型)"},
    {36, "RsiMaE", "RsiMa", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {36, "RsiMa1E", "RsiMa1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {36, "cmbRsMaD1", "RsMaD1", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {36, "cmbRsMaD0", "RsMaD0", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ (カトラー：一般的)\nＥＭＡ (J.W.ワイルダー)\nＲＭＡ (J.W.ワイルダー原型)"},
    {37, "VDmiA1E", "VDmiA1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {37, "VDmiA2E", "VDmiA2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {37, "VDmiA3E", "VDmiA3", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {38, "QQERs1E", "QQERs1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {38, "QQECstE", "QQECst", K::Edit, dtCurrency, 1, 999, 0.01, -1, nullptr},
    {38, "QQEMa1E", "QQEMa1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {39, "Rci1E", "Rci1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {39, "Rci2E", "Rci2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {39, "Rci3E", "Rci3", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {40, "Sto1E", "Sto1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {40, "Sto2E", "Sto2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {40, "Sto3E", "Sto3", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {41, "DSto1E", "DSto1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {41, "DSto2E", "DSto2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {41, "DSto5E", "DSto5", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {42, "RR1E", "Rr1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {43, "Cc1E", "Cc1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {43, "Cc2E", "Cc2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {43, "cmbCc1A", "Cc1A", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＲＭＡ\nＥＭＡ"},
    {43, "cmbCc2A", "Cc2A", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＲＭＡ\nＥＭＡ"},
    {44, "UUo1E", "UUo1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {45, "Wad1E", "Wad1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {45, "Wad2E", "Wad2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {46, "Eld1E", "Eld1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {47, "SRoc1E", "SRoc1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {47, "SRoc2E", "SRoc2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {48, "Cop1E", "Cop1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {48, "Cop2E", "Cop2", K::Edit, dtInteger, 1, 299, 1, 0, nullptr},
    {49, "Obv3E", "Obv3", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {49, "Obv2E", "Obv2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {50, "Vol1E", "Vol1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {50, "Vol2E", "Vol2", K::Edit, dtInteger, 0, 999, 1, -1, nullptr},
    {51, "For1E", "For1", K::Edit, dtInteger, 1, 100, 1, -2, nullptr},
    {51, "For2E", "For2", K::Edit, dtInteger, 0, 100, 1, -2, nullptr},
    {51, "cmbForD1", "ForD1", K::Combo, dtInteger, 0, 0, 1, 0, "ＳＭＡ\nＥＭＡ\nＲＭＡ"},
    {52, "VoAd1E", "VoAd1", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {52, "VoAd2E", "VoAd2", K::Edit, dtInteger, 1, 999, 1, -1, nullptr},
    {53, "cmbDekiD", "DekiD", K::Combo, dtInteger, 0, 0, 1, 0, "単色\n陽線・陰線別\n終値前比別"},
    {54, "KaDk1E", "KaDk1", K::Edit, dtInteger, 1, 100, 1, 0, nullptr},
    {54, "cmbKaDkD", "KaDkD", K::Combo, dtInteger, 0, 0, 1, 0, "単色\n陽線・陰線別\n終値前比別"},
    {57, "cmbExCdD1", "ExCdD1", K::Combo, dtInteger, 0, 0, 1, 0, "自動\n左端\n中央\n右端"},
    {58, "Fibo_3E", "Fibo_3", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo_2E", "Fibo_2", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo_1E", "Fibo_1", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo0E", "Fibo0", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo1E", "Fibo1", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo2E", "Fibo2", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo3E", "Fibo3", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo4E", "Fibo4", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo5E", "Fibo5", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo6E", "Fibo6", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo7E", "Fibo7", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo8E", "Fibo8", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo9E", "Fibo9", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo10E", "Fibo10", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "Fibo11E", "Fibo11", K::Edit, dtCurrency, -300, 300, 0.1, 0, nullptr},
    {58, "sFibo_3E", "FiboS_3", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo_2E", "FiboS_2", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo_1E", "FiboS_1", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo0E", "FiboS0", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo1E", "FiboS1", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo2E", "FiboS2", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo3E", "FiboS3", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo4E", "FiboS4", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo5E", "FiboS5", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo6E", "FiboS6", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo7E", "FiboS7", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo8E", "FiboS8", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo9E", "FiboS9", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo10E", "FiboS10", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {58, "sFibo11E", "FiboS11", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {59, "Gann1E", "Gann1", K::Edit, dtCurrency, 0, 1000, 0.1, 0, nullptr},
    {59, "Gann2E", "Gann2", K::Edit, dtCurrency, 0, 1000, 0.1, 0, nullptr},
    {59, "Gann3E", "Gann3", K::Edit, dtCurrency, 0, 1000, 0.1, 0, nullptr},
    {59, "Gann4E", "Gann4", K::Edit, dtCurrency, 0, 1000, 0.1, 0, nullptr},
    {59, "Gann5E", "Gann5", K::Edit, dtCurrency, 0, 1000, 1, 0, nullptr},
    {59, "Gann6E", "Gann6", K::Edit, dtCurrency, 0, 1000, 1, 0, nullptr},
    {59, "Gann7E", "Gann7", K::Edit, dtCurrency, 0, 1000, 1, 0, nullptr},
    {59, "Gann8E", "Gann8", K::Edit, dtCurrency, 0, 1000, 1, 0, nullptr},
    {59, "Gann9E", "Gann9", K::Edit, dtCurrency, 0, 1000, 1, 0, nullptr},
    {59, "GannS1E", "GannS1", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {59, "GannS2E", "GannS2", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {59, "GannS3E", "GannS3", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {59, "GannS4E", "GannS4", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {59, "GannS5E", "GannS5", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {59, "GannS6E", "GannS6", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {59, "GannS7E", "GannS7", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {59, "GannS8E", "GannS8", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {59, "GannS9E", "GannS9", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {60, "HgASE", "HgAS", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {60, "HgBSE", "HgBS", K::Edit, dtString, 0, 0, 0, 0, nullptr},
    {60, "HgA0E", "HgsA0", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgA1E", "HgsA1", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgA2E", "HgsA2", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgA3E", "HgsA3", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgA4E", "HgsA4", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgA5E", "HgsA5", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgA6E", "HgsA6", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgA7E", "HgsA7", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgA8E", "HgsA8", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgA9E", "HgsA9", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB0E", "HgsB0", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB1E", "HgsB1", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB2E", "HgsB2", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB3E", "HgsB3", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB4E", "HgsB4", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB5E", "HgsB5", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB6E", "HgsB6", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB7E", "HgsB7", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB8E", "HgsB8", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgB9E", "HgsB9", K::DayEdit, dtInteger, 1, 300, 1, 0, nullptr},
    {60, "HgDpE", "HgDp", K::Edit, dtInteger, -100, 100, 1, 0, nullptr},
};

// Rows are grouped by page in rising order. Neither the caption nor the number identifies a row:
// page 10 has the same caption with 391 and 392, page 13 uses 260 twice, and 0 appears on page 1
// once with true and once with false. Code that needs one particular button has to look at the
// whole row. Pages 5 and 55 have a button here but no editor in Ctls, while pages 27, 29 and 30
// have editors but no button.
constexpr TPageButton Buttons[] = {
    {1, "転換線：", 0, true},
    {1, "基準線：", 1, true},
    {1, "先行１：", 2, true},
    {1, "先行２：", 3, true},
    {1, "遅行：", 4, true},
    {1, "雲色設定：", 0, false},
    {2, "下部乖離：　", 11, true},
    {2, "平均線：", 5, true},
    {2, "高安バンド：", 24, false},
    {2, "エンベ：", 61, false},
    {3, "下部乖離：　", 18, true},
    {3, "平均線：", 12, true},
    {3, "高安バンド：", 25, false},
    {3, "エンベ：", 62, false},
    {4, "下部乖離：　", 25, true},
    {4, "平均線：", 19, true},
    {4, "高安バンド：", 26, false},
    {4, "エンベ：", 63, false},
    {5, "チャートの[ポジション]です：", 390, true},
    {6, "平均線：", 157, true},
    {7, "平均線：", 159, true},
    {8, "平均線：", 161, true},
    {9, "長期期間：", 250, true},
    {9, "短期期間：", 249, true},
    {10, "移動平均：", 381, true},
    {10, "シグナル：", 382, true},
    {10, " 〃 下部：", 391, true},
    {10, " 〃 下部：", 392, true},
    {11, "基準期間：", 376, true},
    {11, "傾き：", 377, true},
    {11, "乖離率：", 378, true},
    {12, "トレンドライン分割：", 26, true},
    {13, "バンド期間：", 260, true},
    {13, "下部ATR：", 122, true},
    {13, "下部 乖離：", 264, true},
    {13, "下限・上限：", 260, true},
    {14, "売持ち線(陰転)：", 300, true},
    {14, "買持ち線(陽転)：", 301, true},
    {15, "売持ち線：", 29, true},
    {15, "買持ち線：", 30, true},
    {16, "Ｈバンド期間：", 127, true},
    {16, "Ｌバンド期間：", 129, true},
    {17, "ＮＲ期間：", 144, true},
    {18, "ＭＡ期間：", 33, true},
    {19, "ＭＡ期間：", 38, true},
    {20, "下部幅：", 247, true},
    {20, "下部σ：", 46, true},
    {20, "バンド：", 43, true},
    {21, "ワニの唇LIPS   ：", 197, true},
    {21, "ワニの歯TEETH：", 198, true},
    {21, "ワニのアゴJAW ：", 199, true},
    {22, "シグナル：", 64, true},
    {22, "ＭＡＣＤ：", 63, true},
    {23, "ＳＴＣ１：", 244, true},
    {23, "ＳＴＣ２：", 104, true},
    {24, "＋ＤＩ：", 60, true},
    {24, "-ＤＩ：", 61, true},
    {24, "ADX：", 62, true},
    {24, "上部バンド：", 51, false},
    {25, "DX：", 146, true},
    {25, "ADX　期間：", 147, true},
    {25, "ADX-R 期間：", 148, true},
    {26, "ベクトル期間：", 120, true},
    {26, "移動平均期間：", 121, true},
    {28, "オシレータ短期：", 238, true},
    {28, "長期：", 239, true},
    {31, "陽線：", 149, true},
    {31, "陰線：", 150, true},
    {31, "影線：", 353, true},
    {32, "売持ち：[○]", 53, true},
    {32, "買持ち：[×]", 54, true},
    {33, "移動平均期間：", 117, true},
    {33, "終点マーク色：", 119, true},
    {34, "期間：", 151, true},
    {35, "短期期間：", 65, true},
    {35, "長期期間：", 66, true},
    {36, "ＲＳＩ期間：", 305, true},
    {36, "平均期間：", 306, true},
    {37, "標準偏差期間：", 116, true},
    {38, "ＲＳＩ期間：", 355, true},
    {38, "シグナル：", 356, true},
    {39, "短期期間：", 68, true},
    {39, "長期期間：", 69, true},
    {39, "参考期間：", 70, true},
    {40, "％Ｋ：", 71, true},
    {40, "％Ｄ：", 72, true},
    {40, "Ｓｌｏｗ％Ｄ：", 73, true},
    {41, "Stochas期間：", 349, true},
    {41, "シグナル：", 350, true},
    {42, "％Ｒ期間：", 286, true},
    {43, "CP　期間：", 235, true},
    {43, "C＆V期間：", 236, true},
    {44, "ＵＯ期間：", 75, true},
    {45, "短期期間：", 67, true},
    {45, "長期期間：", 399, true},
    {46, "上昇バー：", 206, true},
    {46, "同値バー：", 208, true},
    {46, "下降バー：", 207, true},
    {47, "過去参照：", 211, true},
    {48, "コポック線：", 77, true},
    {49, "ＯＢＶ線：", 152, true},
    {49, "短期期間：", 153, true},
    {49, "長期期間：", 165, true},
    {50, "レシオ期間：", 79, true},
    {50, "参考(短期)期間：", 130, true},
    {51, "Force期間：", 123, true},
    {51, "参考期間：", 124, true},
    {52, "短期期間：", 192, true},
    {52, "長期期間：", 400, true},
    {53, "出来高バー：", 108, true},
    {53, "買残：", 81, true},
    {53, "売残：", 80, true},
    {53, "上昇バー：", 125, true},
    {53, "下落バー：", 126, true},
    {54, "出来高バー：", 109, true},
    {55, "窓色：", 56, false},
    {57, "比較銘柄：", 96, true},
    {57, "乖離率上：", 106, true},
    {57, "乖離率下：", 107, true},
    {58, "", 324, true},
    {59, "直線１：", 95, true},
    {59, "直線２：", 94, true},
    {59, "直線３：", 93, true},
    {59, "直線４：", 92, true},
    {59, "基本線：", 91, true},
    {59, "直線６：", 90, true},
    {59, "直線７：", 89, true},
    {59, "直線８：", 88, true},
    {59, "直線９：", 87, true},
    {60, "日柄：", 139, true},
    {60, "日柄：", 140, true},
};

}  // namespace

// The texts are kept as one string with a line feed between entries, so a list position is the
// index of a choice: "ＳＭＡ\nＥＭＡ\nＲＭＡ" gives three entries, 0 to 2. Check and radio rows hold a
// single line and give a list of one. The order differs between rows, since the two combos of page
// 43 put ＲＭＡ before ＥＭＡ, so an index must be read against the list of its own row.
QStringList TPageCtl::ItemTexts() const {
  // Rows without texts hold a null pointer, which gives an empty list rather than a list with one
  // empty entry.
  if (!Items) return {};
  // The literals hold Japanese text in UTF-8, so a Latin-1 conversion would garble them. Splitting
  // after the conversion works on whole characters.
  return QString::fromUtf8(Items).split(QLatin1Char('\n'));
}

// The limit depends on the value type alone and not on the range of the row, so it does not
// replace the check against minimum and maximum: an integer editor with a maximum of 999 still
// gets nine characters.
int TPageCtl::MaxLength() const {
  switch (Type) {
    case dtString:
      return 20;
    case dtCurrency:
      // Leaves room for a sign, a decimal point and decimals, as in -0.1 for the lower ATR band
      // factor on page 13.
      return 18;
    default:
      // Integers and booleans end up here. Nine characters cannot overflow a 32-bit int, because
      // the largest such number is 999999999; a tenth digit could go past 2147483647.
      return 9;
  }
}

// The length of the span comes from the array, so a new row needs no count changed elsewhere. The
// rows keep the table order, with pages rising. Within a page the order is not that of the key
// numbers: page 22 lists Macd3 before Macd1, and page 35 lists Rsi2 before Rsi1.
std::span<const TPageCtl> PageCtls() { return Ctls; }
// Works like PageCtls: a view of static data that stays valid for the whole run and is not to be
// freed.
std::span<const TPageButton> PageButtons() { return Buttons; }

// The search goes by control name because a key can occur twice: rdoAnWtD0 and rdoAnWtD1 both have
// the key AnWtD. The control name cannot be worked out from the key either, as RR1E goes with Rr1
// and HgA0E with HgsA0, so the table is the only link between the two.
const TPageCtl* FindPageCtl(const QString& control) {
  // This comparison minds the case, unlike the item lookups of the catalogue, so a control must be
  // named exactly as in the table.
  for (const TPageCtl& c : Ctls)
    if (control == QLatin1String(c.Control)) return &c;
  // Callers have to test for null before they use the row. A pointer that is not null refers to
  // the static table and stays valid.
  return nullptr;
}

// Gives the maximum that really applies to an editor. The table holds the smaller form maximum:
// Ave1E has 999 with tag -1 and gets 9999, Dmi10E has 100 with tag -2 and gets 400, and Cop2E has
// 299 with tag 0 and keeps it. The minimum is not affected.
double TagMax(int tag, double max) {
  // The tag replaces the maximum outright, whatever the row holds, and it applies to decimal
  // editors such as KamaFsE just as to integer ones.
  if (tag == -1) return 9999;
  if (tag == -2) return 400;
  // Plain combo, check and text rows come out as 0 here. For a combo this is not the highest
  // index, which follows from the number of entries in ItemTexts.
  return max;
}

namespace {

// The candle-power averaging kinds live in the record without a key.
int* KeylessMember(TChartParam& param, const TPageCtl& ctl) {
  // The result points into the record passed in, so it can be read and written but lives no longer
  // than that record. Both members are plain ints, which lets the callers treat them alike.
  if (qstrcmp(ctl.Key, "Cc1A") == 0) return &param.Cc1Md;
  if (qstrcmp(ctl.Key, "Cc2A") == 0) return &param.Cc2Md;
  // Null is the normal answer for nearly all rows and tells the caller to go on with the keyed
  // field list.
  return nullptr;
}

}  // namespace

// Gives the field descriptor behind an editor, or null if it has none. Null therefore has two
// meanings: the key is unknown to the field list, or it is one of the two that KeylessMember
// serves. FieldValue and SetFieldValue still work in the second case, so a null result does not
// mean that the editor has no value.
const TParamField<TChartParam>* FieldOf(const TPageCtl& ctl) {
  // The two keys are tested again because there is no record here to pass to KeylessMember. The
  // two lists have to stay in step: a key added to one belongs in the other too.
  if (qstrcmp(ctl.Key, "Cc1A") == 0 || qstrcmp(ctl.Key, "Cc2A") == 0) return nullptr;
  return FindParamField(ChartParamFields(), ctl.KeyName());
}

// Reads the value of an editor as it is stored, with no conversion for display. For the
// moving-average combos of pages 2 to 4 this matters, because the stored kind and the combo index
// differ: kind 4 is entry 2, and MaKindToIndex makes that step.
TParamValue FieldValue(const TChartParam& param, const TPageCtl& ctl) {
  // The const_cast only lets the reading side share KeylessMember with the writing side. The value
  // is copied out at once and nothing is written through the pointer, so the record stays
  // unchanged.
  if (int* m = KeylessMember(const_cast<TChartParam&>(param), ctl)) return *m;
  const TParamField<TChartParam>* f = FindParamField(ChartParamFields(), ctl.KeyName());
  // An unknown key reads as integer 0, whatever type the row names. The caller cannot tell this
  // from a stored 0, so a misspelt key in the table shows up as a zero and not as an error.
  return f ? f->Get(param) : TParamValue(0);
}

// Writes one editor value into the record. Neither the range of the row nor TagMax is applied
// here, and a combo index is not turned into a moving-average kind, so the caller has to limit and
// convert the value first. For entry 2 of a combo on pages 2 to 4 that means passing 4, as given
// by MaIndexToKind.
void SetFieldValue(TChartParam& param, const TPageCtl& ctl, const TParamValue& value) {
  if (int* m = KeylessMember(param, ctl)) {
    // Only a value that holds an int is taken. With any other type the member keeps its old value
    // and the caller is not told.
    if (const int* v = std::get_if<int>(&value)) *m = *v;
    // Leaves in both cases, so a value of the wrong type is not tried against the field list,
    // where these keys are not expected.
    return;
  }
  // A key without a field is ignored silently, the counterpart of the 0 that FieldValue returns
  // for it.
  if (const TParamField<TChartParam>* f = FindParamField(ChartParamFields(), ctl.KeyName())) f->Set(param, value);
}

// Builds the text for a page from the catalogue: page number to the first item on that page, item
// to row, row to caption. Page 2 gives chiAv1, then row 3, then 移動平均－１. Where several indicators
// share a page, the text names only the first, so page 40 shows ストキャスティクス for both stochastics.
QString PageText(int page) {
  // Page 0 must be handled before the lookup, because no catalogue row has it. Its text is the
  // general hint on choosing indicators and setting their parameters and line colours.
  if (page == 0)
    return QStringLiteral("指標のチェックで、全サムネイルに表示する指標を選びます。\n"
                          "指標を選ぶと、そのパラメータと線の色をここで設定できます。");
  const QString item = TTreeRows::PageItemName(page);
  // For a page that no row has, the item name is empty, the row becomes -1 and the caption is
  // empty, so the function returns an empty text without a check of its own.
  const int row = TTreeRows::RowOfItem(item);
  const QString cap = RowCaption(row).trimmed();
  // Page 56 appears neither in Ctls nor in Buttons, so the text says that there is nothing to set.
  // If an editor or button is added for this page, the sentence has to go.
  if (page == 56) return QStringLiteral("%1：設定するパラメータはありません。").arg(cap);
  // Page 61 has no editor or button either. It belongs to row 1, the drawings, and the text
  // explains that lines drawn for each issue are shown.
  if (page == 61) return QStringLiteral("%1：銘柄別に描いた直線などを表示します。").arg(cap);
  return cap;
}

}  // namespace ThumbIndex
