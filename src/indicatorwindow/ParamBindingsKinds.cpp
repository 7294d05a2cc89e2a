// The rows of the chart kinds that replace or accompany the candles, the
// exits, the comparison charts, the old-price shift, the Fibonacci and Gann
// tools, the market-capitalisation line and the simulation display.

#include "indicatorwindow/ParamBindingRows.h"
#include "platform/CodeSize.h"

namespace ParamRows {

namespace {

void KindPeriod(std::vector<TParamBinding>& v, const QByteArray& key, const QByteArray& ctl, int page, int min = 1) {
  v.push_back(Int(key, ctl, page, min, 9999).Period().R);
}

// A level index as its keys and control names write it: -2 as "_2".
QByteArray Level(int i) { return i < 0 ? "_" + QByteArray::number(-i) : QByteArray::number(i); }

// The level texts and levels of a Fibonacci tool: Texts, Levels and Controls
// are patterns with %1 for the level and the suffix of the controls.
void FiboLevels(std::vector<TParamBinding>& v, int page, int from, int to, const char* textKey, const char* levelKey,
                const char* suffix) {
  const QByteArray sfx(suffix);
  for (int i = from; i <= to; ++i)
    v.push_back(Txt(QByteArray(textKey).replace("%1", Level(i)), "sFibo" + Level(i) + sfx + "E", page).R);
  for (int i = from; i <= to; ++i)
    v.push_back(
        Cur(QByteArray(levelKey).replace("%1", Level(i)), "Fibo" + Level(i) + sfx + "E", page, -500, 500, 0.1, "0.0")
            .R);
}

}  // namespace

RUVELO_SMALL_CODE void AddChartKindRows(std::vector<TParamBinding>& v) {
  using L = TItemList;
  using R = TBindRule;
  auto add = [&v](const TRow& r) { v.push_back(r.R); };
  const char* const lastBarLine = "最終足の補助線表示";

  // ---- page 52: arms box
  add(Cmb("ArmD", "cmbArmD", 52, {"アームズ・ボックス(高値上辺、安値下辺)", "アームズ足(始値・高値・安値・終値)"}));
  add(Cmb("ArmD1", "cmbArmD1", 52, {"ローソク幅を、出来高に単純比例", "ローソク幅を、出来高の面積に比例"}));
  // ---- page 53: averaged candles
  add(Cmb("CanAvC", "cmbCanAvC", 53,
          {"0：標準　 (始＋高＋安＋終)／4", "1：改良１ (前３～当４本＋終値x2)／18", "2：改良２ (終値)",
           "3：改良３ (始値＋終値)／2", "4：改良４ (高値＋安値＋終値)／3"}));
  add(Cmb("CanAD1", "cmbCanAD1", 53, {"ｵｼﾚｰﾀ 株価表示", "ｵｼﾚｰﾀ 相対％表示", "ｵｼﾚｰﾀ 絶対％表示"}));
  add(Chk("CanAvE", "chkCanAvE", 53, "終値●表示"));
  add(Chk("CanAvD", "chkCanAvD", 53, lastBarLine));
  add(Int("CanAvS", "CanAvSE", 53, 1, 9).NoBtn().Cap("マルチタイムの足組数を入力"));
  add(Int("SimCa2k", "SimCa2kE", 53, -100, 100).Th().Lock(10));
  add(Int("SimCa2u", "SimCa2uE", 53, 0, 100).Th().Lock(20));
  // ---- page 54: new-price bars
  add(Int("Sinne1", "Sinne1E", 54, 1, 999).NoBtn());
  add(Cmb("SinneD", "cmbSinneD", 54,
          {"0：終値同士を比較する....標準", "1：高安終値の３値平均を比較", "2：高値同士と安値同士を比較"}));
  add(Chk("SinAsD", "chkSinAsD", 54, lastBarLine));
  // ---- pages 55..57: Renko, Kagi, point and figure. The box sizes are whole
  // numbers 1..1000 until a chart in the fixed mode gives them its prices.
  add(Int("Renko1", "Renko1E", 55, 1, 100));
  add(Int("RenkoW", "RenkoWE", 55, 1, 1000).Rule(R::BoxSize));
  add(Chk("RenkoD", "chkRenkoD", 55, lastBarLine));
  add(Pair("RenkoR", "rdoRenkoR", "rdoRenkoR_", 55, "分割数", "固定１足"));
  add(Int("Kagi1", "Kagi1E", 56, 1, 100));
  add(Int("KagiW", "KagiWE", 56, 1, 1000).Rule(R::BoxSize));
  add(Chk("KagiD", "chkKagiD", 56, lastBarLine));
  add(Pair("KagiR", "rdoKagiR", "rdoKagiR_", 56, "転換値幅", "固定値幅"));
  add(Int("PandF1", "PandF1E", 57, 1, 50));
  add(Int("PandF2", "PandF2E", 57, 1, 100));
  add(Int("PandFW", "PandFWE", 57, 1, 1000).Rule(R::BoxSize));
  add(Chk("PandFC", "chkPandFC", 57, "Ｐ＆Ｆ上の補助線表示"));
  add(Chk("PandFD", "chkPandFD", 57, lastBarLine));
  add(Pair("PandFR", "rdoPandFR", "rdoPandFR_", 57, "分割数", "固定１枠"));
  // ---- page 58: inverse watch curve
  for (int i = 1; i <= 3; ++i) KindPeriod(v, Name("AnWt%1", i), Name("AnWt%1E", i), 58);
  add(Pair("AnWtD", "rdoAnWtD0", "rdoAnWtD1", 58, "分析期間(固定)", "チャート表示期間(６ヶ月)を分析").Rule(R::IntPair));
  add(Int("AnWtPk", "AnWtPkE", 58, 0, 7));
  add(Int("AnWtPu", "AnWtPuE", 58, 0, 7));
  add(Int("SimAWt1k", "SimAWt1kE", 58, 0, 100).Th().Lock(10));
  add(Int("SimAWt1u", "SimAWt1uE", 58, 0, 100).Th().Lock(20));
  // ---- page 59: yin-yang bars
  add(Cmb("InYoD", "cmbInYoD", 59, L::AvgKind));
  add(Chk("InYoCa", "chkInYoCa", 59, "通常のローソク足を表示"));
  for (int i = 1; i <= 4; ++i) KindPeriod(v, Name("InYo%1", i), Name("InYo%1E", i), 59);
  // ---- page 60: stacked yin-yang bars
  add(Cmb("KInYoD", "cmbKInYoD", 60, L::AvgKind));
  add(Chk("KInyoC", "chkKInyoC", 60, "通常のローソク足を表示"));
  for (int i = 1; i <= 5; ++i) KindPeriod(v, Name("KInYo%1", i), Name("KInYo%1E", i), 60, i <= 3 ? 1 : 0);
  // ---- page 61: variable aggregated bars
  KindPeriod(v, "SgVa1", "SgVa1E", 61);
  add(Int("SgVa2", "SgVa2E", 61, 2, 100));
  // ---- page 62: parent-chart bars
  add(Int("PtCan1", "PtCan1E", 62, 1, 30));
  add(Int("PtCan2", "PtCan2E", 62, -30, 1).NoBtn().Cap("補助線の対象").Rule(R::PtCanTarget));
  add(Cmb("PtCan3", "cmbPtCan3", 62, {"前後場、日中夜間を合算", "前後場、日中夜間を分離"}));
  add(Int("PtCan4", "PtCan4E", 62, 1, 30));
  add(Cmb("PtCanD", "cmbPtCanD", 62,
          {"表示しない", "始高安終 ４値", "高安　３分割", "高安　４分割", "高安　５分割", "高安　６分割",
           "フィボナッチ", "ピボット"}));
  add(Cmb("PtCanO", "cmbPtCanO", 62,
          {"何もせず、そのまま", "株価をクリアする", "出来高をクリアする", "株価と出来高をクリア"}));
  add(Cmb("PtCanW", "cmbPtCanW", 62, {"後端位置合せ", "親足１本表示", "親足２本表示", "親足３本表示", "親足４本表示"}));
  add(Chk("PtCanE", "chkPtCanE", 62, "終値の補助線"));
  add(Chk("PtCanF", "chkPtCanF", 62, "最終足の始値"));
  add(Cmb("PtPvD1", "cmbPtPvD1", 62, {"ピボット基準", "前足終値基準", "当足始値基準"}));
  // ---- page 63: VWAP of the parent bar
  KindPeriod(v, "Vwap1", "Vwap1E", 63);
  KindPeriod(v, "Vwap2", "Vwap2E", 63);
  add(Chk("VwapD0", "chkVwapD0", 63, "日中乖離[０]スタート"));
  add(Cmb("VwapD1", "cmbVwapD1", 63, L::PriceSrc8));
  add(Cmb("VwapD2", "cmbVwapD2", 63, {"終値", "VWAP終値", "VWAP平均"}));
  add(Exp("Vwp1GJ", "expVwp1GJ", 63, {"順張：標準", "順張：Λ∨", "順張：末尾"}));
  add(Exp("Vwp2GJ", "expVwp2GJ", 63, L::SignalRule));
  add(Exp("Vwp3GJ", "expVwp3GJ", 63, L::SignalRule));
  add(Th1("SimVwp1k", "SimVwp1kE", 63, -100, 100, 50));
  add(Th1("SimVWp1u", "SimVwp1uE", 63, -100, 100, 50));
  add(Th1("SimVwp2k", "SimVwp2kE", 63, -100, 100, 10));
  add(Th1("SimVwp3k", "SimVwp3kE", 63, -100, 100, 10));
  add(Th1("SimVWp2u", "SimVwp2uE", 63, -100, 100, 20));
  add(Th1("SimVWp3u", "SimVwp3uE", 63, -100, 100, 20));
  // ---- page 64: generation bars
  for (int i = 2; i <= 4; ++i) add(Int(Name("Sedai%1", i), Name("Sedai%1E", i), 64, 1, 100));

  // ---- page 105: exits (stop loss, take profit, trailing)
  add(Chk("KtRCol", "chkKtRCol", 105, "売買ゾーン・ローソク"));
  add(Pair("KtRitu", "rdoKtRitu0", "rdoKtRitu1", 105, "比率(％)", "金額(円)").Rule(R::ExitMode));
  for (const char* side : {"k", "u"})
    for (int i = 1; i <= 3; ++i) {
      const QByteArray key = QString::fromLatin1("SimKt%1%2").arg(i).arg(QLatin1String(side)).toLatin1();
      const QByteArray alt = QString::fromLatin1("SimKt%1R%2").arg(i).arg(QLatin1String(side)).toLatin1();
      const QByteArray ctl = QString::fromLatin1("SimKt%1%2E").arg(i).arg(QLatin1String(side)).toLatin1();
      add(Cur(key, ctl, 105, 0, 1000, 0.5, "0.0").Alt(alt).Th().Lock(50).Rule(R::ExitPair));
    }
  add(Pair("KtFlg", "rdoKtFlg0", "rdoKtFlg1", 105, "高安値", "終値").Rule(R::ShowOnly));
  // ---- page 108: comparison chart (codes 2..5 go through the chart)
  add(Cmb("ExCdD", "cmbExCdD", 108, {"株価表示", "％表示", "終値換算"}));
  add(Cmb("ExCdD1", "cmbExCdD1", 108, {"自動", "左端", "中央", "右端"}).Rule(R::ExCdPlace));
  add(Chk("ExCdD2", "chkExCdD2", 108, "目盛を自動調整"));
  add(Cmb("ExCdD3", "cmbExCdD3", 108, {"ヒストグラム", "ライン"}));
  // ---- page 110: old-price shift
  for (int i = 1; i <= 5; ++i) add(Chk(Name("Old%1", i), Name("chkOld%1", i), 110, ""));
  add(Chk("OldSc", "chkOldSc", 110, "目盛を自動調整"));
  for (int i = 1; i <= 5; ++i) add(Chk(Name("Old%1K", i), Name("chkOld%1K", i), 110, "乖離率"));
  add(Base("OldKn", "cmbOldKn", 110, TBindKind::Combo).Rule(R::ShiftStyle));
  add(Cmb("OldD1", "cmbOldD1", 110, L::PriceSrc8));
  add(Cmb("OldUp", "cmbOldUp", 110, {"株価表示", "補正株価"}));
  add(Cmb("OldDn", "cmbOldDn", 110, {"株価表示", "補正％表示"}));
  // ---- page 111: Fibonacci division, levels -3..11
  const char* const depthHint =
      "-1：右側１の高値・安値、-2：、右側２の高値・安値、、、0：チャート全範囲、1：左側１、2：左側２、、、";
  FiboLevels(v, 111, -3, 11, "FiboS%1", "Fibo%1", "");
  add(Int("FiboDp", "FiboDpE", 111, -100, 100).NoBtn().Cap(depthHint));
  // ---- page 112: Fibonacci channel, levels -2..6, kept in memory only
  FiboLevels(v, 112, -2, 6, "sFiboC%1", "FiboC%1", "C");
  add(Int("FiboDc", "FiboDcE", 112, -100, 100).NoBtn().Cap(depthHint));
  // ---- page 113: Fibonacci fan, levels -3..3
  FiboLevels(v, 113, -3, 3, "sFiboF%1", "FiboF%1", "F");
  add(Int("FiboDf", "FiboDfE", 113, -100, 100).NoBtn().Cap(depthHint));
  // ---- page 114: Gann angles
  for (int i = 1; i <= 9; ++i) add(Txt(Name("GannS%1", i), Name("GannS%1E", i), 114));
  for (int i = 1; i <= 9; ++i) add(Cur(Name("Gann%1", i), Name("Gann%1E", i), 114, 0, 1000, i <= 4 ? 0.1 : 1, "0.0"));
  add(Int("GannDp", "GannDpE", 114, -100, 100).NoBtn().Cap(depthHint));
  // ---- page 115: market-capitalisation line
  add(Int("Jika1", "Jika1E", 115, 1, 400));
  // ---- page 118: own simulation
  add(Chk("MySim5", "chkMySim5", 118, "四捨五入"));
  // ---- page 119: indicator simulation results
  add(Cmb("SimD1", "cmbSimD1", 119, {"株価表示", "％表示"}));
  add(Chk("SimD2", "chkSimD2", 119, "利益計目盛"));
}

}  // namespace ParamRows
