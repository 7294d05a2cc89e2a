/*
 * Builds the table that ties each parameter key to the control that edits it, with its page, kind,
 * range and lock group, and answers lookups over it. Build appends the rows page by page, using
 * small helpers where names differ only by a digit or letter. Rows builds the table on first use
 * and keeps it; FindBinding indexes it by control name with pointers into it, so it must not
 * change afterwards. ParamFieldOf and SimThFieldOf lead from a name to the record's field, and
 * ItemListTexts supplies the texts of lists that several rows share.
 */
#include "indicatorwindow/ParamBindings.h"

#include <QHash>
#include <cstddef>
#include <vector>

#include "datastore/chartshared/ChartTexts.h"
#include "indicatorwindow/ParamBindingRows.h"
#include "platform/CodeSize.h"

namespace {

using namespace ParamRows;

const char* const ShiftHint = "[-1：遅効][+1：先行]";

// One of the three moving-average pages (10, 11, 12).
void AddAverage(std::vector<TParamBinding>& v, int n) {
  // The averages 1, 2 and 3 land on pages 10, 11 and 12.
  const int page = 9 + n;
  // Puts the average's number into a name pattern: for n = 2, "Ave%1SE" becomes "Ave2SE". Keys and
  // controls are matched as text, so a slip in a pattern is not noticed by the compiler.
  auto k = [n](const char* pattern) { return QString::fromLatin1(pattern).arg(n).toLatin1(); };
  const QByteArray ave = k("Ave%1"), aveE = k("Ave%1E"), aveS = k("Ave%1S"), aveSE = k("Ave%1SE");
  const QByteArray sgj = k("Av%1SGJ"), sgjC = k("expAv%1SGJ"), kgj = k("Av%1KGJ"), kgjC = k("expAv%1KGJ");
  const QByteArray d = k("Ave%1D"), dC = k("cmbAve%1D"), d1 = k("Ave%1D1"), d1C = k("chkAve%1D1");
  const QByteArray de = k("Ave%1DE"), deC = k("chkAve%1DE"), d2C = k("cmbAve%1D2");
  // The control's name lacks the key's ending: Av2Md is edited by cmbAv2.
  const QByteArray md = k("Av%1Md"), mdC = k("cmbAv%1");
  const QByteArray sk = k("SimAv%1Sk"), skC = k("SimAv%1SkE"), su = k("SimAv%1Su"), suC = k("SimAv%1SuE");
  const QByteArray kk = k("SimAv%1k"), kkC = k("SimAv%1kE"), uu = k("SimAv%1u"), uuC = k("SimAv%1uE");
  // Period looks at the maximum Int has just set: only 400 gives the tag -2, so 9999 gives -1
  // here. It therefore has to follow Int in the chain, and a Lock after it would overwrite the
  // tag.
  v.push_back(Int(ave, aveE, page, 1, 9999).Period().R);
  v.push_back(Int(aveS, aveSE, page, -300, 300).NoBtn().Cap(ShiftHint).R);
  v.push_back(Exp(sgj, sgjC, page, TItemList::SignalRule).R);
  v.push_back(Exp(kgj, kgjC, page, TItemList::SignalRule).R);
  v.push_back(Cmb(d, dC, page, TItemList::PriceSrc9).R);
  v.push_back(Chk(d1, d1C, page, "凡例詳細").R);
  v.push_back(Chk(de, deC, page, "右目盛").R);
  // The key is fixed while the control carries the page's number, so the combo boxes of all three
  // pages edit the one value Ave1D2. The rule marks the row as shared.
  v.push_back(Cmb("Ave1D2", d2C, page, {"乖離額", "乖離率"}).Rule(TBindRule::SharedAve1D2).R);
  v.push_back(Cmb(md, mdC, page, TItemList::MaMethod).R);
  // Th1 points a row at the threshold record instead of the chart parameters. The Sk and Su rows
  // share lock group 50, while the k and u rows below have the groups 10 and 20.
  v.push_back(Th1(sk, skC, page, -100, 100, 50).R);
  v.push_back(Th1(su, suC, page, -100, 100, 50).R);
  v.push_back(Th1(kk, kkC, page, -100, 100, 10).R);
  v.push_back(Th1(uu, uuC, page, -100, 100, 20).R);
}

// Moving averages A, B and C (pages 15, 16, 17).
void AddAverageABC(std::vector<TParamBinding>& v, char x, int page) {
  auto k = [x](const char* pattern) { return QString::fromLatin1(pattern).arg(QLatin1Char(x)).toLatin1(); };
  // For x = 'B' this ties the key AveB to the control AveBE. The period may be 0 here, unlike that
  // of the numbered averages, which starts at 1.
  v.push_back(Int(k("Ave%1"), k("Ave%1E"), page, 0, 9999).Period().R);
  v.push_back(Int(k("Ave%1S"), k("Ave%1SE"), page, -300, 300).NoBtn().Cap(ShiftHint).R);
  v.push_back(Cmb(k("Ave%1D"), k("cmbAve%1D"), page, TItemList::PriceSrc8).Rule(TBindRule::SenderOnly).R);
  v.push_back(Cmb(k("Ave%1D1"), k("cmbAve%1D1"), page, TItemList::AvgKind).Rule(TBindRule::SenderOnly).R);
}

// Like Name, but pads the number to two digits: 5 turns "Gmma%1E" into "Gmma05E", where Name would
// give "Gmma5E". The GMMA rows of page 23 depend on the zero.
QByteArray Name2(const char* pattern, int i) {
  return QString::fromLatin1(pattern).arg(i, 2, 10, QLatin1Char('0')).toLatin1();
}

RUVELO_SMALL_CODE std::vector<TParamBinding> Build() {
  using L = TItemList;
  using R = TBindRule;
  std::vector<TParamBinding> v;
  // Takes the finished chain and stores only its binding. The chained calls return references to
  // the temporary row, which lives until the end of the full expression, so the copy has to be
  // made within this call.
  auto add = [&v](const TRow& r) { v.push_back(r.R); };

  // ---- the panel's strips
  add(Chk("Fitting", "chkFit", 0, "最適化"));
  add(Chk("RevMk", "chkRev", 0, "売買逆"));
  add(Exp("SimAndOr", "expSimAndOr", 0, {"全ﾏｰｸ有効：指標ＯＲ", "マーク一致：指標ＡＮＤ", "ゾーン一致：売買同方向"}));
  add(Int("SimGankin", "SimGankinE", 0, 100, 99999999, 500000));
  // Cap after Rdg gives the group its heading; the texts of the single buttons stay in the row's
  // items.
  add(Rdg("SimPrice", "rdgSimPrice", 0, {"当足始値", "当足終値", "次足始値"}).Cap("適用価格"));
  add(Rdg("SimYosumi", "rdgSimYosumi", 0, {"なし", "決済"}).Cap("様子見"));
  add(Rdg("SimDtn", "rdgSimDtn", 0, {"全部", "途転"}).Cap("◇マ-ク"));
  add(Chk("SimWeek", "chkSimWeek", 0, "週足△▽"));
  add(Rdg("FunGap", "rdgFunGap", 0, {"含める", "含めず", "◇継続"}).Cap("分足Gap").Rule(R::FunGap));
  // Lock alone sets only the lock group. Without Th the row stays with the record a new row starts
  // with and does not become a threshold row.
  add(Cur("SpSlip", "SpSlipE", 0, 0, 10000, 10, ",0.##").Lock(50));
  add(Chk("bKjRieki", "chkbKjRieki", 0, "加重"));
  add(Chk("bCalcSess", "chkbCalcSess", 0, "利益ｾｯｼｮﾝ"));
  add(Int("CalcSess", "CalcSessE", 0, 0, 1000));

  // ---- page 1: trend divergence
  add(Cmb("DiverD", "cmbDiverD", 1, {"トレンド分析の 「高安値位置」", "トレンド分析の 「トレンド位置」"}));
  // ---- page 3: seasonal zones
  add(Cmb("Dvr3K", "cmbDvr3K", 3, {"0：春", "1：夏", "2：秋", "3：冬"}).Lock(50));
  add(Cmb("Dvr3U", "cmbDvr3U", 3, {"0：春", "1：夏", "2：秋", "3：冬"}).Lock(50));
  add(Int("Dvr3Sf", "Dvr3SfE", 3, 0, 9).NoBtn().Cap("0：旧仕様、1：１足右へ"));
  // ---- page 4: date counts
  add(Txt("HgAS", "HgASE", 4));
  add(Txt("HgBS", "HgBSE", 4));
  add(Int("HgDp", "HgDpE", 4, -100, 100)
          .NoBtn()
          .Cap("-n：右側n番目の高値・安値、0：チャート全範囲、n：左側n番目の高値・安値"));
  // Key and control differ by more than the ending: for i = 3 the key is HgsA3 and the control
  // HgA3E. The same holds for the B rows below.
  for (int i = 0; i <= 9; ++i) add(Int(Name("HgsA%1", i), Name("HgA%1E", i), 4, 0, 300));
  for (int i = 0; i <= 9; ++i) add(Int(Name("HgsB%1", i), Name("HgB%1E", i), 4, 0, 300));
  // ---- page 5: moon age
  add(Int("MoonK", "MoonKE", 5, 0, 30).Lock(50));
  add(Int("MoonU", "MoonUE", 5, 0, 30).Lock(50));
  // ---- page 7: drawn objects
  const char* drawCaps[] = {"メモ",           "直線",  "下抜監視", "上抜監視", "ペンタゴン", "チャネル・フィボ",
                            "ギャンアングル", "集合足"};
  // The captions are matched to the keys by position, so their order must follow the digits of
  // aDspTr0 to aDspTr7, and the bound of 8 must stay equal to the length of drawCaps.
  for (int i = 0; i < 8; ++i) add(Chk(Name("aDspTr%1", i), Name("chkaDspTr%1", i), 7, drawCaps[i]));
  // ---- page 8: Ichimoku A
  add(Int("Ichi1", "Ichi1E", 8, 1, 9999).Period());
  add(Int("Ichi2", "Ichi2E", 8, 1, 9999).Period());
  add(Int("Ichi3", "Ichi3E", 8, 0, 9999).Period());
  add(Int("Ichi4", "Ichi4E", 8, 1, 9999).Period());
  add(Cmb("IchiD", "cmbIchiD", 8, {"株価表示", " ％　表示"}));
  // These five accept negative numbers down to -999 although they are flagged as periods; the flag
  // itself sets no lower bound.
  for (int i = 1; i <= 5; ++i) add(Int(Name("IchiC%1", i), Name("IchiC%1E", i), 8, -999, 9999).Period());
  for (int i = 1; i <= 5; ++i) add(Chk(Name("IchiD%1", i), Name("chkIchiD%1", i), 8, ""));
  add(Chk("IchiCD", "chkIchiCD", 8, "遅行"));
  // ---- page 9: Ichimoku B
  add(Int("Ichi21", "Ichi21E", 9, 1, 9999).Period());
  add(Int("Ichi22", "Ichi22E", 9, 1, 9999).Period());
  add(Int("Ichi23", "Ichi23E", 9, 0, 9999).Period());
  add(Int("Ichi24", "Ichi24E", 9, 1, 9999).Period());
  add(Int("Ichi25", "Ichi25E", 9, -999, 9999).Period());
  add(Chk("Ichi25D", "chkIchi25D", 9, "遅行全表示"));
  // ---- pages 10..12: moving averages 1..3
  for (int n = 1; n <= 3; ++n) AddAverage(v, n);
  // ---- page 13: golden and dead crosses (item texts from the rule texts)
  add(Chk("AvAkUp", "chkAvAkUp", 13, ""));
  add(Chk("AvAkDn", "chkAvAkDn", 13, ""));
  add(Chk("AvAkUU", "chkAvAkUU", 13, "両線が上昇中に限る"));
  add(Chk("AvAkDD", "chkAvAkDD", 13, "両線が下降中に限る"));
  // The six empty texts only fix how many choices there are. Th turns a combo box into a threshold
  // row just as it does an edit field, so the value belongs to the threshold record.
  add(Cmb("SimAvAk", "cmbAvAk", 13, {"", "", "", "", "", ""}).Th().Lock(10));
  add(Cmb("SimAvAu", "cmbAvAu", 13, {"", "", "", "", "", ""}).Th().Lock(20));
  // ---- page 14: perfect order
  add(Int("AveZPk", "AveZPkE", 14, 1, 6).NoBtn());
  add(Int("AveZPu", "AveZPuE", 14, 1, 6).NoBtn());
  for (int i = 1; i <= 3; ++i) add(Int(Name("AveZ%1", i), Name("AveZ%1E", i), 14, 0, 9999).Period());
  for (int i = 1; i <= 3; ++i)
    add(Cmb(Name("AveZ%1D", i), Name("cmbAveZ%1D", i), 14, L::PriceSrc8).Rule(R::SenderOnly));
  // The average kind's key ends in G and the price source's above in D: for i = 2 they are AveZ2G
  // and AveZ2D.
  for (int i = 1; i <= 3; ++i) add(Cmb(Name("AveZ%1G", i), Name("cmbAveZ%1G", i), 14, L::AvgKind).Rule(R::SenderOnly));
  add(Chk("AveZD", "chkAveZD", 14, "連続"));
  add(Chk("AveZR", "chkAveZR", 14, "右表示"));
  // ---- pages 15..17: moving averages A, B, C
  AddAverageABC(v, 'A', 15);
  AddAverageABC(v, 'B', 16);
  AddAverageABC(v, 'C', 17);
  // ---- page 18: Hull
  add(Int("Hama10", "Hama10E", 18, 1, 9999).Period());
  add(Int("Hama11", "Hama11E", 18, 1, 300));
  add(Int("Hama12", "Hama12E", 18, 1, 9999).Period());
  add(Int("Hama22", "Hama22E", 18, 1, 9999).Period());
  add(Cmb("HamaD", "cmbHamaD", 18, L::PriceSrc8));
  add(Exp("Hma1GJ", "expHma1GJ", 18, L::SignalRule));
  add(Exp("Hma2GJ", "expHma2GJ", 18, L::SignalRule));
  add(Th1("SimHm1k", "SimHm1kE", 18, -10, 100, 10));
  add(Th1("SimHm1u", "SimHm1uE", 18, -100, 10, 20));
  add(Th1("SimHm2k", "SimHm2kE", 18, -100, 100, 10));
  add(Th1("SimHm2u", "SimHm2uE", 18, -100, 100, 20));
  // ---- page 19: ALMA
  add(Int("Alma1", "Alma1E", 19, 1, 9999).Period());
  add(Cur("AlmaSg", "AlmaSgE", 19, 0.1, 9999, 0.5, "0.00").Period());
  add(Cur("AlmaSm", "AlmaSmE", 19, 0.01, 9999, 0.05, "0.00").Period());
  add(Cmb("AlmaD", "cmbAlmaD", 19, L::PriceSrc8));
  // ---- page 20: KAMA
  add(Int("Kama1", "Kama1E", 20, 1, 9999).Period());
  add(Cur("KamaFs", "KamaFsE", 20, 1, 9999, 0.5, "0.0").Period());
  add(Cur("KamaSl", "KamaSlE", 20, 1, 9999, 0.5, "0.0").Period());
  add(Exp("KmSGJ", "expKmSGJ", 20, L::SignalRule));
  add(Exp("KmaGJ", "expKmaGJ", 20, L::SignalRule));
  add(Th1("SimKm1k", "SimKm1kE", 20, -100, 100, 10));
  add(Th1("SimKm2k", "SimKm2kE", 20, -100, 100, 10));
  add(Th1("SimKm1u", "SimKm1uE", 20, -100, 100, 20));
  add(Th1("SimKm2u", "SimKm2uE", 20, -100, 100, 20));
  // ---- page 21: EMA, DEMA, TEMA
  add(Int("Ave4", "Ave4E", 21, 1, 9999).Period());
  add(Int("Ave4S", "Ave4SE", 21, 1, 9999).Period());
  add(Cur("Ave4Sg", "Ave4SgE", 21, 1, 9999, 0.5, "0.0").Period());
  add(Cmb("Ave4D", "cmbAve4D", 21, {"ＥＭＡ", "ＤＥＭＡ", "ＴＥＭＡ"}));
  add(Cmb("Ave4D1", "cmbAve4D1", 21, {"ＥＭＡ", "ＤＥＭＡ", "ＴＥＭＡ", "N Signal"}));
  // ---- page 22: long/short deviation N signal
  add(Int("Ave5Fs", "Ave5FsE", 22, 1, 9999).Period());
  add(Int("Ave5Sl", "Ave5SlE", 22, 1, 9999).Period());
  add(Cur("Ave5Sg", "Ave5SgE", 22, 1, 9999, 0.5, "0.0").Period());
  add(Exp("Ave5Sn", "expAve5Sn", 22, L::SignRule));
  // ---- page 23: GMMA
  for (int i : {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15})
    add(Int(Name2("Gmma%1", i), Name2("Gmma%1E", i), 23, 0, 9999).Period());
  add(Cmb("GmmaD1", "cmbGmmaD1", 23, L::PriceSrc8));
  add(Cmb("GmmaD2", "cmbGmmaD2", 23, L::AvgKind));
  // ---- page 24: trend analysis
  add(Int("Trend1", "Trend1E", 24, 1, 400));
  add(Chk("TreVs", "chkTreVs", 24, "最高値・最安値比較 (銘柄リスト)"));
  add(Chk("TreS", "chkTreS", 24, "サポートライン"));
  add(Chk("TreSR", "chkTreSR", 24, "〃延長"));
  add(Chk("TreHL", "chkTreHL", 24, "高安値"));
  add(Chk("TreL", "chkTreL", 24, "〃水平ライン"));
  add(Chk("TreDpC", "chkTreDpC", 24, "新高安値チャート表示"));
  add(Chk("TreDpR", "chkTreDpR", 24, "〃　凡例表示"));
  // ---- page 26: ATR bands
  add(Int("Atr1", "Atr1E", 26, 1, 9999).Period());
  add(Int("Atr2", "Atr2E", 26, 1, 9999).Period());
  add(Exp("AtrGJ", "expAtrGJ", 26, L::SignalRule));
  add(Cmb("AtrD1", "cmbAtrD1", 26, L::AvgKind));
  add(Cmb("AtrD2", "cmbAtrD2", 26, L::AvgKind));
  add(Cmb("AtrD", "cmbAtrD", 26, L::Display));
  add(Chk("AtrR", "chkAtrR", 26, "チャート右へ値表示"));
  // The two ranges stop at -0.1 and 0.1, so values within them keep opposite signs and neither can
  // be 0.
  add(Th1("SimAtrKk", "SimAtrKkE", 26, -10, -0.1, 10));
  add(Th1("SimAtrKu", "SimAtrKuE", 26, 0.1, 10, 20));
  // ---- page 27: volatility stop
  add(Int("Vvs1", "Vvs1E", 27, 1, 9999).Period());
  add(Int("Vvs2", "Vvs2E", 27, 1, 9999).Period());
  add(Chk("VvsD1", "chkVvsD1", 27, "ストップ移動は片方向"));
  add(Cur("SimVvsk", "SimVvskE", 27, -10, -0.1, 0.1, "0.0").Lock(50));
  add(Cur("SimVvsu", "SimVvsuE", 27, 0.1, 10, 0.1, "0.0").Lock(50));
  // ---- page 28: parabolic SAR (acceleration factors are Currency: 200 is 0.020)
  add(Chk("ParaD", "chkParaD", 28, "同一足で再転換可能なら、そのまま続行する"));
  // The mask needs at least as many decimals as the step: 0.001 goes with "0.000" and 0.01 below
  // with "0.00". With a shorter mask a single step would not show.
  add(Cur("Para1u", "Para1uE", 28, 0.01, 1, 0.001, "0.000"));
  add(Cur("Para1k", "Para1kE", 28, 0.01, 1, 0.001, "0.000"));
  add(Cur("Para2u", "Para2uE", 28, 0.1, 10, 0.01, "0.00"));
  add(Cur("Para2k", "Para2kE", 28, 0.1, 10, 0.01, "0.00"));
  // ---- page 30: high-low bands
  for (int i = 1; i <= 4; ++i) add(Int(Name("HLBnd%1", i), Name("HLBnd%1E", i), 30, 1, 9999).Period());
  add(Cmb("HLBndD", "cmbHLBndD", 30, {"0：高値・安値　髭：基準", "1：実体の終値　基準", "2：実体の高安値 基準"}));
  add(Exp("HLBndG", "expHLBndG", 30, L::SignalRule));
  // ---- page 31: pivots
  const std::initializer_list<const char*> pivots = {"HBOP", "Ｒ２", "Ｒ１", "Ｐｉｖｏｔ", "Ｓ１", "Ｓ２", "LBOP"};
  // Both combo boxes take the same list, so a given position names the same level in each. A
  // change to the order of the texts changes what a stored position means for both.
  add(Cmb("PivoK1", "cmbPivoK1", 31, pivots));
  add(Cmb("PivoU1", "cmbPivoU1", 31, pivots));
  add(Int("Pivo0", "Pivo0E", 31, 1, 300));
  add(Exp("PivoGJ", "expPivoGJ", 31, L::SignalRule));
  add(Cmb("PivoD2", "cmbPivoD2", 31, {"ピボット基準", "前足終値基準", "当足始値基準"}));
  add(Chk("PivoR", "chkPivoR", 31, "チャート右へ値表示"));
  // ---- page 32: Fibonacci pivots
  const std::initializer_list<const char*> fbPivots = {"ＦＲ４", "ＦＲ３", "ＦＲ２", "ＦＲ１", "Pivot",
                                                       "ＦＳ１", "ＦＳ２", "ＦＳ３", "ＦＳ４"};
  add(Int("FbPv0", "FbPv0E", 32, 1, 300));
  add(Cmb("FbPvK1", "cmbFbPvK1", 32, fbPivots));
  add(Cmb("FbPvU1", "cmbFbPvU1", 32, fbPivots));
  add(Exp("FbPvGJ", "expFbPvGJ", 32, L::SignalRule));
  add(Chk("FbPvR", "chkFbPvR", 32, "チャート右へ値表示"));
  // ---- page 33: NR triangle
  add(Int("NRng1", "NRng1E", 33, 1, 9999).Period());
  // An integer row can be a threshold row too: Th switches only the record and leaves the data
  // type as it is. The two ranges meet at 50.
  add(Int("SimNr1k", "SimNr1kE", 33, 50, 100).Th().Lock(50));
  add(Int("SimNr1u", "SimNr1uE", 33, 0, 50).Th().Lock(50));
  // ---- pages 34, 35: linear regression trends
  add(Int("SenkA1", "SenkA1E", 34, 1, 9999).Period());
  add(Int("SenkAr", "SenkArE", 34, 0, 99).NoBtn());
  add(Int("SenkAs", "SenkAsE", 34, 0, 300).NoBtn());
  add(Exp("SeAGJ", "expSeAGJ", 34, L::SignalRule));
  add(Chk("SenkAk", "chkSenkAk", 34, "傾き(‰)・±差、右α値"));
  add(Th1("SimSeAk", "SimSeAkE", 34, -9.9, -0.1, 10));
  add(Th1("SimSeAu", "SimSeAuE", 34, 0.1, 9.9, 20));
  add(Exp("SeBGJ", "expSeBGJ", 35, L::SignalRule));
  add(Int("SenkB1", "SenkB1E", 35, 1, 9999).Period());
  add(Int("SenkBr", "SenkBrE", 35, 0, 300).NoBtn());
  add(Int("SenkBs", "SenkBsE", 35, 0, 99).NoBtn());
  add(Chk("SenkBk", "chkSenkBk", 35, "傾き(‰)・±差、右α値"));
  add(Th1("SimSeBk", "SimSeBkE", 35, -9.9, -0.1, 10));
  add(Th1("SimSeBu", "SimSeBuE", 35, 0.1, 9.9, 20));
  // ---- pages 36, 37: Bollinger bands 1 and 2
  for (const char x : {'A', 'B'}) {
    // The letter alone decides the page: 'A' goes to 36 and whatever else the loop holds to 37, so
    // a third letter would need a case of its own.
    const int page = x == 'A' ? 36 : 37;
    // A digit that follows the letter has to be appended outside the pattern. In "Bori%11" arg
    // would read the place marker %11 and return "BoriA" instead of "BoriA1".
    auto k = [x](const char* pattern) { return QString::fromLatin1(pattern).arg(QLatin1Char(x)).toLatin1(); };
    // The period's key ends in a 1 after the band's letter.
    add(Int(k("Bori%1") + '1', k("Bori%1") + "1E", page, 1, 9999).Period());
    add(Cmb(k("Bori%1D"), k("cmbBori%1D"), page, {"終値", "３値ＴＰ"}));
    add(Cmb(k("Bori%1M"), k("cmbBori%1M"), page, L::AvgKind));
    add(Cmb(k("Bori%1W"), k("cmbBori%1W"), page, {"１σ価格幅", "相対％幅", "絶対％幅"}));
    // The signal rule's names begin with Bo, not Bori: 'A' gives BoAGJ and expBoAGJ.
    add(Exp(k("Bo%1GJ"), k("expBo%1GJ"), page, L::SignalRule));
    add(Chk(k("Bori%1R"), k("chkBori%1R"), page, "チャート右へσ値表示、±差表示"));
  }
  // The threshold names do not follow the letter scheme: the first band has SimBo1k and the second
  // SimBoB1k. That is why these four rows stand outside the loop.
  add(Th1("SimBo1k", "SimBo1kE", 36, -9.9, 0.1, 10));
  add(Th1("SimBo1u", "SimBo1uE", 36, 0.1, 9.9, 20));
  add(Th1("SimBoB1k", "SimBoB1kE", 37, -9.9, 0.1, 10));
  add(Th1("SimBoB1u", "SimBoB1uE", 37, 0.1, 9.9, 20));
  // ---- page 38: Bollinger bands over four periods
  for (const char x : {'A', 'B', 'C', 'D'}) {
    auto k = [x](const char* pattern) { return QString::fromLatin1(pattern).arg(QLatin1Char(x)).toLatin1(); };
    add(Cmb(k("Bo4Av%1"), k("Bo4Av%1E"), 38, L::AvgKind));
    // These rows edit the four fields that SetBo4Periods fills in one go: 'C' gives the key Bo4KiC
    // and the control Bo4KiCE.
    add(Int(k("Bo4Ki%1"), k("Bo4Ki%1E"), 38, 1, 9999).Period());
    add(Cur(k("Bo4Si%1"), k("Bo4Si%1E"), 38, 0, 10, 0.1, "0.0").Lock(10));
    add(Int(k("Bo4Al%1"), k("Bo4Al%1E"), 38, 0, 255, 5).Cap("透明度：0非表示、10薄い、255濃い"));
  }
  add(Chk("Bo4R", "chkBo4R", 38, "チャート右へσ値表示"));
  // ---- page 39: Keltner channel
  add(Int("Kelt", "KeltE", 39, 1, 9999).Period());
  add(Cur("KltAtr", "KltAtrE", 39, 0.1, 10, 0.1, "0.0"));
  add(Cur("KltBo", "KltBoE", 39, 0.1, 10, 0.1, "0.0"));
  add(Cmb("KltBoD", "cmbKltBoD", 39, L::Display));
  // ---- page 40: dip and rally
  add(Chk("bDPSnK", "chkbDPSnK", 40, "買い損切"));
  add(Chk("bDPSnU", "chkbDPSnU", 40, "売り損切"));
  add(Chk("DPSame", "chkDPSame", 40, "上昇・下落時の連続同値有効"));
  add(Cur("DPSonK", "DPSonKE", 40, 0, 1000, 10, ",0").Lock(20));
  add(Cur("DPSonU", "DPSonUE", 40, 0, 1000, 10, ",0").Lock(20));
  add(Int("SimDR1k", "SimDR1kE", 40, 1, 100).Th().Lock(10));
  add(Int("SimDR1u", "SimDR1uE", 40, 1, 100).Th().Lock(20));
  // ---- page 41: fractals
  add(Int("FrcBe", "FrcBeE", 41, 1, 300));
  add(Int("FrcAf", "FrcAfE", 41, 1, 300));
  add(ChkI("FrcD", "chkFrcD", 41, "同値有効"));
  // The number at the head of each text equals its position in the list, so a text put in between
  // would make the numbers after it wrong.
  add(Cmb("FrcD1", "cmbFrcD1", 41,
          {"0：・・・・・", "1：and　終値　同士で比較", "2：and　高値・安値　同士で比較",
           "3：and　終値・高値・安値　同士比較", "4：終値のみで比較", "5：高安２値の平均で比較",
           "6：高安終３値の平均で比較", "7：高安終+終３値の平均で比較"}));
  add(Cmb("FrcD2", "cmbFrcD2", 41,
          {"・・・・・", "高値・安値から○円超えでドテン", "Ｖ反転後陰線、Λ反落後陽線でドテン"}));
  add(Int("FrcHiM", "FrcHiME", 41, 0, 200, 5));
  add(Int("FrcLoP", "FrcLoPE", 41, 0, 200, 5));
  // ---- page 42: scalping bars
  add(Int("Scalp", "ScalpE", 42, 1, 300));
  add(Chk("ScalD0", "chkScalD0", 42, "起点にフラクタル使用"));
  add(Chk("ScalD2", "chkScalD2", 42, "仕掛・損切を表示"));
  // ---- page 43: chaos alligator
  for (int i = 1; i <= 3; ++i) add(Int(Name("AveK%1", i), Name("AveK%1E", i), 43, 0, 9999).Period());
  for (int i = 1; i <= 3; ++i) add(Int(Name("AveK%1S", i), Name("AveK%1SE", i), 43, -300, 300).Cap(ShiftHint));
  add(Cmb("AveKD", "cmbAveKD", 43, L::PriceSrc8));
  add(Cmb("AveKD1", "cmbAveKD1", 43, L::AvgKind));
  // The parameter record has no member called AveKCL. ParamFieldOf reaches the value through
  // KeylessFieldOffset, which leads this name to AveKSpare.
  add(Rdg("AveKCL", "rdoAveKCL", 43, {"移動平均", "先行・遅行"}).Cap("最適計算"));

  // ---- pages 44..51 and 66..104: lower-pane indicators and candle patterns
  AddLowerPaneRows(v);
  // ---- pages 52..65 and 105..119: chart kinds, exits, comparison and tools
  AddChartKindRows(v);
  return v;
}

// The array's length is deduced, so a list grows along with its pattern table. Each view is copied
// into a string of its own.
template <size_t N>
QStringList ListOf(const std::array<QStringView, N>& texts) {
  QStringList l;
  for (QStringView t : texts) l << t.toString();
  return l;
}

// Every lookup here takes the table from this function, so the first call, whichever it is, builds
// it and later ones reuse it.
const std::vector<TParamBinding>& Rows() {
  // Kept for the whole run: the places the growth left spare (near a quarter
  // of the block) go back once the table stands.
  static const std::vector<TParamBinding> rows = [] {
    std::vector<TParamBinding> v = Build();
    // Has to happen before the table is handed out, since shrinking may move the rows, while
    // FindBinding keeps pointers to them and ParamBindings returns a span over them.
    v.shrink_to_fit();
    return v;
  }();
  return rows;
}

}  // namespace

// Own marks a row that brings its own texts; with another list value the row's Items are ignored.
QStringList TParamBinding::ItemTexts() const { return List == TItemList::Own ? Items : ItemListTexts(List); }

std::span<const TParamBinding> ParamBindings() { return Rows(); }

// Returns null for a control without a row. The index is built on the first call, and its pointers
// stay valid because the table is never changed after that.
const TParamBinding* FindBinding(const QString& control) {
  static const QHash<QString, const TParamBinding*> index = [] {
    QHash<QString, const TParamBinding*> h;
    for (const TParamBinding& b : Rows()) {
      // A later row with the same control name would replace the earlier one in the index.
      h.insert(b.Control, &b);
      // Both buttons of a radio pair lead to the same row, so the caller has to compare the name
      // with Control and Control2 to tell which one it has.
      if (!b.Control2.isEmpty()) h.insert(b.Control2, &b);
    }
    return h;
  }();
  return index.value(control, nullptr);
}

// Gives the byte offset inside TChartParam for names that differ from the member holding the
// value, and -1 for the rest. Offset 0 would be a valid answer, so callers test for >= 0.
int KeylessFieldOffset(const QString& name) {
  // The pages name these by what they are; the record keeps them in members
  // that no chart settings file carries.
  if (name == QLatin1String("AveKCL")) return int(offsetof(TChartParam, AveKSpare));
  if (name == QLatin1String("FiboDc")) return int(offsetof(TChartParam, FiboCSpare));
  if (name == QLatin1String("Cc1A")) return int(offsetof(TChartParam, Cc1Md));
  if (name == QLatin1String("Cc2A")) return int(offsetof(TChartParam, Cc2Md));
  // The channel's nine levels -2..6 ("_2" for -2) and their texts.
  static const auto level = [](QStringView rest) {
    // Turns the end of a name into an array index: "_2" is -2 and gives 0, "0" gives 2 and "6"
    // gives 8. Empty text, letters and numbers outside -2..6 give -1, so a name such as FiboCSpare
    // is not taken for a level.
    bool ok = false;
    const int i = rest.startsWith(u'_') ? -rest.mid(1).toInt(&ok) : rest.toInt(&ok);
    return ok && rest.size() <= 2 && i >= -2 && i <= 6 ? i + 2 : -1;
  };
  // The texts' prefix is six characters long and the levels' below is five. For sFiboC3 the rest
  // is "3", the index 5, and the offset lies five strings into FiboCS.
  if (name.startsWith(QLatin1String("sFiboC")))
    if (const int i = level(QStringView(name).mid(6)); i >= 0)
      return int(offsetof(TChartParam, FiboCS) + size_t(i) * sizeof(QString));
  // The same index with another element size: FiboC_2 is the first Currency of the array and
  // FiboC0 the third. The size must match the member's type, or the offset would fall inside a
  // neighbouring element.
  if (name.startsWith(QLatin1String("FiboC")))
    if (const int i = level(QStringView(name).mid(5)); i >= 0)
      return int(offsetof(TChartParam, FiboC) + size_t(i) * sizeof(Currency));
  // Tells ParamFieldOf to look the name up in the ordinary way.
  return -1;
}

const TParamField<TChartParam>* ParamFieldOf(const QString& name) {
  // The special names go first, since the name search would look for a field called AveKCL and not
  // for the member that holds its value.
  const int offset = KeylessFieldOffset(name);
  if (offset >= 0) {
    // Only fields without a key are compared, and by offset alone, so every level reached this way
    // needs an entry of its own in ChartParamFields.
    for (const TParamField<TChartParam>& f : ChartParamFields())
      if (!f.HasKey() && int(f.Offset) == offset) return &f;
    // No fallback to the name search: a special name whose offset has no entry counts as unknown.
    return nullptr;
  }
  return FindParamField(ChartParamFields(), name);
}

// The counterpart of ParamFieldOf for rows marked with Th. These names need no special cases and
// are searched directly.
const TParamField<TSimThRec>* SimThFieldOf(const QString& name) { return FindParamField(SimThFields(), name); }

// Returns a reference, so the lists put together here have to be statics; a local list would be
// gone by the time the caller reads it.
const QStringList& ItemListTexts(TItemList list) {
  static const QStringList empty;
  // The first eight price sources only. The cut is made at the end, so a position means the same
  // source here and in the full list that PriceSrc9 returns.
  static const QStringList priceSrc8 = PriceSourceLabels().mid(0, 8);
  static const QStringList rsiAvg =
      Texts({"ＳＭＡ (カトラー：一般的)", "ＥＭＡ (J.W.ワイルダー)", "ＲＭＡ (J.W.ワイルダー原型)"});
  // The pattern tables are converted once, on the first call for any list, and not again for each
  // combo box that is filled.
  static const QStringList candle1 = ListOf(Candle1Patterns);
  static const QStringList candle2 = ListOf(Candle2Patterns);
  static const QStringList candle3 = ListOf(Candle3Patterns);
  switch (list) {
    case TItemList::PriceSrc8:
      return priceSrc8;
    case TItemList::PriceSrc9:
      return PriceSourceLabels();
    case TItemList::AvgKind:
      return AvgKindLabels();
    case TItemList::RsiAvgKind:
      return rsiAvg;
    case TItemList::Display:
      return ScaleKindLabels();
    case TItemList::BarColour:
      return BarColourLabels();
    case TItemList::SignalRule:
      return SignalRuleLabels();
    case TItemList::CrossRule:
      return CrossRuleLabels();
    case TItemList::SignRule:
      return SignJudgeLabels();
    case TItemList::MaMethod:
      return MaMethodLabels();
    case TItemList::Candle1:
      return candle1;
    case TItemList::Candle2:
      return candle2;
    case TItemList::Candle3:
      return candle3;
    // Own has no shared texts and ends at the empty list; ItemTexts does not ask for it, as it
    // returns the row's Items instead.
    case TItemList::Own:
      break;
  }
  return empty;
}
