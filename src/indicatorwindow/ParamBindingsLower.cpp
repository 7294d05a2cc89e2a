// The rows of the lower-pane indicators (MACD to the Shinohara ratio), the
// volume indicators, the pattern forecast, Sakata's new prices, the candle
// shapes and the safe zone.

#include "indicatorwindow/ParamBindingRows.h"
#include "platform/CodeSize.h"

namespace ParamRows {

namespace {

// A buy (lock 10) and a sell (lock 20) threshold of the signal-threshold
// record: whole numbers.
void ThInt(std::vector<TParamBinding>& v, const QByteArray& key, const QByteArray& ctl, int page, int min, int max,
           int lock) {
  // The lock group comes from the caller and is not checked against the key, so a key ending in k
  // must be passed with 10 and one ending in u with 20 by hand. The row then belongs to
  // TBindRec::SimThs through Th(), and leaving that call out would make the transfer look for the
  // field in the parameter record.
  v.push_back(Int(key, ctl, page, min, max).Th().Lock(lock).R);
}

// The same in tenths (mask "0.0").
void ThCur(std::vector<TParamBinding>& v, const QByteArray& key, const QByteArray& ctl, int page, double min,
           double max, int lock) {
  // Th1 takes the lock group as its last argument, so no Lock call follows as it does in ThInt.
  // Callers may write whole bounds such as -100; they widen to double.
  v.push_back(Th1(key, ctl, page, min, max, lock).R);
}

// The defaults suit most periods. A caller that allows 0 passes min alone, as for Macd2, but one
// that needs a lower maximum must spell out both bounds, as the DMI rows do with 1, 400.
void LowerPeriod(std::vector<TParamBinding>& v, const QByteArray& key, const QByteArray& ctl, int page, int min = 1,
                 int max = 9999) {
  // Period() marks the row as a period edit (bfPeriod), which a plain Int row is not. The row goes
  // into the parameter record, so a period kept with the thresholds cannot use this helper; see
  // SimShPn on page 95.
  v.push_back(Int(key, ctl, page, min, max).Period().R);
}

// The three buy and three sell shapes of one candle-shape page.
void CandleShapes(std::vector<TParamBinding>& v, char group, int page, TItemList list) {
  // The side is the outer loop, so the rows come out as k1, k2, k3, u1, u2, u3.
  for (const char side : {'k', 'u'})
    for (int i = 1; i <= 3; ++i) {
      // Key and control share this middle part: group 'B', shape 2, side 'u' gives "AsB2u", hence
      // the key "SimAsB2u" and the control "cmbAsB2u". A renamed field therefore needs its control
      // renamed with it, or its row written out separately.
      const QString mid = QStringLiteral("As%1%2%3").arg(QLatin1Char(group)).arg(i).arg(QLatin1Char(side));
      // The combo stores an item index in the threshold record, so the order of the shared list is
      // part of the saved settings. Side k joins lock group 10 and side u group 20, the same split
      // as in the numeric thresholds.
      v.push_back(
          Cmb(("Sim" + mid).toLatin1(), ("cmb" + mid).toLatin1(), page, list).Th().Lock(side == 'k' ? 10 : 20).R);
    }
}

}  // namespace

// Appends to v and never clears it, so the rows can be gathered with those of other functions in
// one vector. The rows stand in page order. The page number in each row, not the section comment
// above it, decides where the control goes, so a row moved to another section needs its number
// changed too.
RUVELO_SMALL_CODE void AddLowerPaneRows(std::vector<TParamBinding>& v) {
  using L = TItemList;
  // Takes the finished builder and stores its R, the plain row. The helpers above push their rows
  // themselves and return nothing, so their calls stand alone and are not wrapped in add.
  auto add = [&v](const TRow& r) { v.push_back(r.R); };

  // ---- page 44: MACD 1
  add(Cmb("MacdD", "cmbMacdD", 44, L::Display));
  // What is stored is the index in the list: 0 ＳＭＡ, 1 ＥＭＡ, 2 ＲＭＡ.
  add(Cmb("MacdD1", "cmbMacdD1", 44, L::AvgKind));
  add(Cmb("MacdD2", "cmbMacdD2", 44, L::BarColour));
  LowerPeriod(v, "Macd1", "Macd1E", 44);
  // This period may be 0, while Macd1 and Macd3 start at 1, so code that reads it has to cope with
  // 0.
  LowerPeriod(v, "Macd2", "Macd2E", 44, 0);
  LowerPeriod(v, "Macd3", "Macd3E", 44);
  add(Exp("MacdSg", "expMacdSg", 44, L::SignRule));
  // ---- page 45: MACD 2
  add(Cmb("MacBD", "cmbMacBD", 45, L::Display));
  add(Cmb("MacBD1", "cmbMacBD1", 45, L::AvgKind));
  // Page 45 repeats the rows of page 44 under MacB keys, but has no counterpart of the MacdSg
  // list.
  add(Cmb("MacBD2", "cmbMacBD2", 45, L::BarColour));
  LowerPeriod(v, "MacB1", "MacB1E", 45);
  LowerPeriod(v, "MacB2", "MacB2E", 45, 0);
  LowerPeriod(v, "MacB3", "MacB3E", 45);
  // ---- page 46: STC
  add(Cmb("StcD1", "cmbStcD1", 46, {"終値", "３値ＴＰ"}));
  add(Cmb("StcD2", "cmbStcD2", 46, {"終値", "３値ＴＰ"}));
  LowerPeriod(v, "StcSh1", "StcSh1E", 46);
  LowerPeriod(v, "StcTc1", "StcTc1E", 46);
  // StcLn1 and StcLn2 accept 0; the other four periods of this page do not.
  LowerPeriod(v, "StcLn1", "StcLn1E", 46, 0);
  LowerPeriod(v, "StcSh2", "StcSh2E", 46);
  LowerPeriod(v, "StcTc2", "StcTc2E", 46);
  LowerPeriod(v, "StcLn2", "StcLn2E", 46, 0);
  // The first list offers six rules (index 0 to 5), the second two (0 and 1). The two lists cannot
  // be exchanged without changing what a stored index means.
  add(Exp("Stc1GJ", "expStc1GJ", 46, L::SignalRule));
  add(Exp("Stc2GJ", "expStc2GJ", 46, L::CrossRule));
  // The ranges of the first pair meet at 50, so its buy threshold can never exceed its sell
  // threshold: 60 is refused for buying and 40 for selling. The second pair spans 0 to 100 on both
  // sides and keeps no such order.
  ThInt(v, "SimStc1k", "SimStc1kE", 46, 0, 50, 10);
  ThInt(v, "SimStc1u", "SimStc1uE", 46, 50, 100, 20);
  ThInt(v, "SimStc2k", "SimStc2kE", 46, 0, 100, 10);
  ThInt(v, "SimStc2u", "SimStc2uE", 46, 0, 100, 20);
  // ---- page 47: DMI (periods up to 400)
  add(Cmb("DmiD0", "cmbDmiD0", 47,
          {"(改)基本　±ＤＩが上昇で買い、下降で売り", "(改)１型　±ＤＩが負から上昇で買い、正から下降で売り",
           "(改)２型　±ＤＩとＡＤＸの上昇買い、±ＤＩ下降と±ＡＤＸの上昇売り",
           "(改)３型　±ＤＩとＡＤＸの上昇買い、±ＤＩと±ＡＤＸの下降売り"}));
  add(Cmb("DmiD1", "cmbDmiD1", 47, L::AvgKind));
  add(Cmb("DmiD2", "cmbDmiD2", 47, L::AvgKind));
  add(Cmb("DmiD3", "cmbDmiD3", 47, L::BarColour));
  LowerPeriod(v, "Dmi10", "Dmi10E", 47, 1, 400);
  LowerPeriod(v, "Dmi11", "Dmi11E", 47, 1, 400);
  // ---- page 48: DMI 2
  add(Cmb("Dmi2D1", "cmbDmi2D1", 48, L::AvgKind));
  add(Cmb("Dmi2D2", "cmbDmi2D2", 48, L::AvgKind));
  LowerPeriod(v, "Dmi21", "Dmi21E", 48, 1, 400);
  LowerPeriod(v, "Dmi22", "Dmi22E", 48, 1, 400);
  // ---- page 49: vector
  LowerPeriod(v, "Vec1", "Vec1E", 49);
  LowerPeriod(v, "Vec2", "Vec2E", 49);
  add(Exp("Vec1GJ", "expVec1GJ", 49, L::CrossRule));
  // Zero lies outside both ranges: the buy threshold stays at -1 or below and the sell threshold
  // at 1 or above.
  ThInt(v, "SimVc1k", "SimVc1kE", 49, -100, -1, 10);
  ThInt(v, "SimVc1u", "SimVc1uE", 49, 1, 100, 20);
  // ---- page 50: momentum moving average
  add(Cmb("MoMaD", "cmbMoMaD", 50, {"0：終値", "1：高安終３値"}));
  LowerPeriod(v, "MoMa0", "MoMa0E", 50);
  LowerPeriod(v, "MoMa1", "MoMa1E", 50);
  LowerPeriod(v, "MoMa2", "MoMa2E", 50);
  add(Exp("MomGJ", "expMomGJ", 50, L::SignalRule));
  ThCur(v, "SimMo1k", "SimMo1kE", 50, -100, 100, 10);
  ThCur(v, "SimMo1u", "SimMo1uE", 50, -100, 100, 20);
  // ---- page 51: Aroon
  add(Cmb("ArnD", "cmbArnD", 51, {"上下色分", "上昇下降", "ライン"}));
  LowerPeriod(v, "Arn1", "Arn1E", 51);

  // ---- page 66: psychological line
  LowerPeriod(v, "Psy1", "Psy1E", 66);
  ThInt(v, "SimPs1k", "SimPs1kE", 66, 0, 100, 10);
  ThInt(v, "SimPs1u", "SimPs1uE", 66, 0, 100, 20);
  // ---- page 67: RSI
  LowerPeriod(v, "Rsi1", "Rsi1E", 67);
  LowerPeriod(v, "Rsi2", "Rsi2E", 67);
  add(Cmb("RsiD0", "cmbRsiD0", 67, L::RsiAvgKind));
  add(Exp("Rsi1GJ", "expRsi1GJ", 67, L::SignalRule));
  add(Exp("Rsi2GJ", "expRsi2GJ", 67, L::CrossRule));
  ThInt(v, "SimRs1k", "SimRs1kE", 67, 0, 100, 10);
  // The control name is written out because it does not follow from the key by rule: SimRs1k is
  // edited by SimRs1kE, SimRs2k by SimRs2KE with a capital K. Controls are looked up by this name,
  // so keep the spelling.
  ThInt(v, "SimRs2k", "SimRs2KE", 67, 0, 100, 10);
  ThInt(v, "SimRs1u", "SimRs1UE", 67, 0, 100, 20);
  ThInt(v, "SimRs2u", "SimRs2UE", 67, 0, 100, 20);
  // ---- page 68: RSI Bollinger
  LowerPeriod(v, "RsiB1", "RsiB1E", 68);
  LowerPeriod(v, "RsiB2", "RsiB2E", 68);
  add(Cmb("RsiBD", "cmbRsiBD", 68, L::RsiAvgKind));
  add(Cmb("RsiBM", "cmbRsiBM", 68, L::AvgKind));
  add(Exp("RsiBGJ", "expRsiBGJ", 68, L::SignalRule));
  ThCur(v, "SimRsBk", "SimRsBkE", 68, -10, 100, 10);
  ThCur(v, "SimRsBu", "SimRsBuE", 68, 0, 10, 20);
  // ---- page 69: RSI OMA
  LowerPeriod(v, "RsiMa", "RsiMaE", 69);
  LowerPeriod(v, "RsiMa1", "RsiMa1E", 69);
  add(Cmb("RsMaD0", "cmbRsMaD0", 69, L::RsiAvgKind));
  add(Cmb("RsMaD1", "cmbRsMaD1", 69, L::AvgKind));
  add(Exp("RSMaGJ", "expRSMaGJ", 69, L::CrossRule));
  ThInt(v, "SimRsMk", "SimRsMkE", 69, 0, 100, 10);
  ThInt(v, "SimRsMu", "SimRsMuE", 69, 0, 100, 20);
  // ---- page 70: stochastic RSI
  LowerPeriod(v, "SRsi1", "SRsi1E", 70);
  LowerPeriod(v, "SRsi1k", "SRsi1KE", 70);
  LowerPeriod(v, "SRsi2", "SRsi2E", 70);
  LowerPeriod(v, "SRsi2k", "SRsi2kE", 70);
  add(Cmb("SRsiD0", "cmbSRsiD0", 70, L::RsiAvgKind));
  add(Exp("SRs1GJ", "expSRs1GJ", 70, L::SignalRule));
  add(Exp("SRs2GJ", "expSRs2GJ", 70, L::CrossRule));
  ThInt(v, "SimSRs1k", "SimSRs1kE", 70, 0, 100, 10);
  ThInt(v, "SimSRs2k", "SimSRs2kE", 70, 0, 100, 10);
  ThInt(v, "SimSRs1u", "SimSRs1uE", 70, 0, 100, 20);
  ThInt(v, "SimSRs2u", "SimSRs2uE", 70, 0, 100, 20);
  // ---- page 71: VLDMI
  for (int i = 1; i <= 4; ++i) LowerPeriod(v, Name("VDmiA%1", i), Name("VDmiA%1E", i), 71);
  add(Exp("Vd1GJ", "expVd1GJ", 71, L::SignalRule));
  add(Exp("Vd2GJ", "expVd2GJ", 71, L::CrossRule));
  ThInt(v, "SimVd1k", "SimVd1kE", 71, 0, 100, 10);
  ThInt(v, "SimVd2k", "SimVd2kE", 71, 0, 100, 10);
  ThInt(v, "SimVd1u", "SimVd1uE", 71, 0, 100, 20);
  ThInt(v, "SimVd2u", "SimVd2uE", 71, 0, 100, 20);
  // ---- page 72: QQE
  LowerPeriod(v, "QQERs1", "QQERs1E", 72);
  LowerPeriod(v, "QQEMa1", "QQEMa1E", 72);
  // A money field with fractions, yet marked as a period edit. The lower bound of 0.1 keeps it
  // above zero. The mask shows one decimal more than the step moves, so a step up from 4.236 gives
  // 4.246.
  add(Cur("QQECst", "QQECstE", 72, 0.1, 9999, 0.01, "0.000").Period());
  add(Exp("QQEGJ", "expQQEGJ", 72, L::CrossRule));
  ThInt(v, "SimQQ1k", "SimQQ1kE", 72, -100, 100, 10);
  ThInt(v, "SimQQ1u", "SimQQ1uE", 72, -100, 100, 20);
  // ---- page 73: RCI
  LowerPeriod(v, "Rci1", "Rci1E", 73);
  LowerPeriod(v, "Rci2", "Rci2E", 73);
  // The third period may be 0, unlike the first two.
  LowerPeriod(v, "Rci3", "Rci3E", 73, 0);
  add(Exp("Rci1GJ", "expRci1GJ", 73, L::SignalRule));
  add(Exp("Rci2GJ", "expRci2GJ", 73, L::CrossRule));
  ThInt(v, "SimRc1k", "SimRc1KE", 73, -100, 100, 10);
  ThInt(v, "SimRc2k", "SimRc2KE", 73, -100, 100, 10);
  // The sell thresholds start at 0, while the buy thresholds above may go down to -100.
  ThInt(v, "SimRc1u", "SimRc1UE", 73, 0, 100, 20);
  ThInt(v, "SimRc2u", "SimRc2UE", 73, 0, 100, 20);
  // ---- page 74: stochastics and slow stochastics
  add(Chk("Sto1D", "btnSto1D", 74, "スロースト時、％Kを表示"));
  // These are check boxes over Booleans, although their control names begin with btn: the kind
  // comes from Chk, not from the name.
  add(Chk("Sto3D", "btnSto3D", 74, "ストキャス時、Slow％Dを表示"));
  LowerPeriod(v, "Sto1", "Sto1E", 74);
  LowerPeriod(v, "Sto2", "Sto2E", 74);
  LowerPeriod(v, "Sto3", "Sto3E", 74);
  add(Exp("Sto1GJ", "expSto1GJ", 74, L::CrossRule));
  add(Exp("Sto2GJ", "expSto2GJ", 74, L::CrossRule));
  ThInt(v, "SimSt1k", "SimSt1KE", 74, 0, 100, 10);
  ThInt(v, "SimSt2k", "SimSt2KE", 74, 0, 100, 10);
  ThInt(v, "SimSt1u", "SimSt1UE", 74, 0, 100, 20);
  ThInt(v, "SimSt2u", "SimSt2UE", 74, 0, 100, 20);
  // ---- page 75: Doda stochastics
  LowerPeriod(v, "DSto1", "DSto1E", 75);
  LowerPeriod(v, "DSto2", "DSto2E", 75);
  LowerPeriod(v, "DSto5", "DSto5E", 75);
  ThInt(v, "SimDSt1k", "SimDSt1kE", 75, -100, 100, 10);
  ThInt(v, "SimDSt1u", "SimDSt1uE", 75, -100, 100, 20);
  // ---- page 76: %R
  LowerPeriod(v, "Rr1", "Rr1E", 76);
  LowerPeriod(v, "Rr2", "Rr2E", 76);
  add(Exp("Rr1GJ", "expRr1GJ", 76, L::SignalRule));
  add(Exp("Rr2GJ", "expRr2GJ", 76, L::CrossRule));
  ThInt(v, "SimRr1k", "SimRr1kE", 76, -100, 100, 10);
  ThInt(v, "SimRr2k", "SimRr2kE", 76, -100, 100, 10);
  ThInt(v, "SimRr1u", "SimRr1uE", 76, -100, 100, 20);
  ThInt(v, "SimRr2u", "SimRr2uE", 76, -100, 100, 20);
  // ---- page 77: candle power (the averaging kinds live in memory only)
  add(Cmb("Cc1A", "cmbCc1A", 77, {"ＳＭＡ", "ＲＭＡ", "ＥＭＡ"}));
  // The order here is ＳＭＡ, ＲＭＡ, ＥＭＡ, not that of L::AvgKind. Index 1 means ＲＭＡ here and ＥＭＡ there,
  // so putting the shared list in its place would swap the meaning of 1 and 2.
  add(Cmb("Cc2A", "cmbCc2A", 77, {"ＳＭＡ", "ＲＭＡ", "ＥＭＡ"}));
  LowerPeriod(v, "Cc1", "Cc1E", 77);
  LowerPeriod(v, "Cc2", "Cc2E", 77);
  ThCur(v, "SimCc1k", "SimCc1kE", 77, -100, 100, 10);
  ThCur(v, "SimCc2k", "SimCc2kE", 77, -100, 100, 10);
  ThCur(v, "SimCc1u", "SimCc1uE", 77, -100, 100, 20);
  ThCur(v, "SimCc2u", "SimCc2uE", 77, -100, 100, 20);
  // ---- page 78: ultimate oscillator
  LowerPeriod(v, "UUo1", "UUo1E", 78);
  LowerPeriod(v, "UUo2", "UUo2E", 78);
  add(Exp("Uo1GJ", "expUo1GJ", 78, L::SignalRule));
  add(Exp("Uo2GJ", "expUo2GJ", 78, L::CrossRule));
  ThInt(v, "SimUo1k", "SimUo1kE", 78, 0, 100, 10);
  ThInt(v, "SimUo2k", "SimUo2kE", 78, 0, 100, 10);
  ThInt(v, "SimUo1u", "SimUo1uE", 78, 0, 100, 20);
  ThInt(v, "SimUo2u", "SimUo2uE", 78, 0, 100, 20);
  // ---- page 79: WAD
  LowerPeriod(v, "Wad1", "Wad1E", 79);
  LowerPeriod(v, "Wad2", "Wad2E", 79);
  // ---- page 80: Elder bull and bear power
  add(Cmb("EldD", "cmbEldD", 80, L::Display));
  add(Cmb("EldD1", "cmbEldD1", 80, L::BarColour));
  LowerPeriod(v, "Eld1", "Eld1E", 80);
  // ---- page 81: S-ROC
  LowerPeriod(v, "SRoc1", "SRoc1E", 81);
  LowerPeriod(v, "SRoc2", "SRoc2E", 81);
  // SRoc3 and SRoc4 accept 0, SRoc1 and SRoc2 do not.
  LowerPeriod(v, "SRoc3", "SRoc3E", 81, 0);
  LowerPeriod(v, "SRoc4", "SRoc4E", 81, 0);
  add(Cmb("SRocD", "cmbSRocD", 81,
          {"0：EMAとS-ROCを個別計算", "1：長短EMA期間を同一計算", "2：長短S-ROC期間を同一計算"}));
  add(Exp("SR1GJ", "expSR1GJ", 81, L::SignalRule));
  add(Exp("SR2GJ", "expSR2GJ", 81, L::CrossRule));
  ThCur(v, "SimSR1k", "SimSR1kE", 81, -100, 100, 10);
  ThCur(v, "SimSR2k", "SimSR2kE", 81, -100, 100, 10);
  ThCur(v, "SimSR1u", "SimSR1uE", 81, -100, 100, 20);
  ThCur(v, "SimSR2u", "SimSR2uE", 81, -100, 100, 20);
  // ---- page 82: CCI
  LowerPeriod(v, "Cci1", "Cci1E", 82, 0);
  LowerPeriod(v, "Cci2", "Cci2E", 82);
  add(Exp("Cci1GJ", "expCci1GJ", 82, L::SignalRule));
  add(Exp("Cci2GJ", "expCci2GJ", 82, L::CrossRule));
  // CCI is not confined to -100..100 as many oscillators are, hence the wider bounds.
  ThInt(v, "SimCi1k", "SimCi1kE", 82, -300, 300, 10);
  ThInt(v, "SimCi2k", "SimCi2kE", 82, -300, 300, 10);
  ThInt(v, "SimCi1u", "SimCi1uE", 82, -300, 300, 20);
  ThInt(v, "SimCi2u", "SimCi2uE", 82, -300, 300, 20);
  // ---- page 83: Coppock
  LowerPeriod(v, "Cop1", "Cop1E", 83);
  // A plain integer edit without the period mark, because a period edit gets its maximum at
  // creation (9999 or 400) and this field has its own limit of 299.
  add(Int("Cop2", "Cop2E", 83, 1, 299));
  LowerPeriod(v, "Cop3", "Cop3E", 83);
  add(Exp("Cop1GJ", "expCop1GJ", 83, L::SignalRule));
  add(Exp("Cop2GJ", "expCop2GJ", 83, L::CrossRule));
  ThCur(v, "SimCo1k", "SimCo1kE", 83, -100, 100, 10);
  ThCur(v, "SimCo2k", "SimCo2kE", 83, -100, 100, 10);
  ThCur(v, "SimCo1u", "SimCo1uE", 83, -100, 100, 20);
  ThCur(v, "SimCo2u", "SimCo2uE", 83, -100, 100, 20);
  // ---- page 84: Shinohara ratio (whole percents in money fields)
  LowerPeriod(v, "Shino1", "Shino1E", 84);
  add(Exp("Shi1GJ", "expShi1GJ", 84, L::SignalRule));
  add(Exp("Shi2GJ", "expShi2GJ", 84, L::CrossRule));
  // Neither helper fits these fields: ThInt would make an integer edit, and ThCur would show and
  // step tenths. The row is therefore built from Cur with step 1 and mask "0".
  add(Cur("SimSh1k", "SimSh1kE", 84, -100, 100, 1, "0").Th().Lock(10));
  add(Cur("SimSh1u", "SimSh1uE", 84, -100, 100, 1, "0").Th().Lock(20));
  // Both sides of the second pair are in lock group 50, so here the k or u in the key does not
  // tell the group.
  add(Cur("SimSh2k", "SimSh2kE", 84, -100, 100, 1, "0").Th().Lock(50));
  add(Cur("SimSh2u", "SimSh2uE", 84, -100, 100, 1, "0").Th().Lock(50));
  // ---- page 85: OBV
  LowerPeriod(v, "Obv2", "Obv2E", 85);
  LowerPeriod(v, "Obv3", "Obv3E", 85);
  // ---- page 86: volume ratio
  LowerPeriod(v, "Vol1", "Vol1E", 86, 0);
  // Both periods of this page accept 0.
  LowerPeriod(v, "Vol2", "Vol2E", 86, 0);
  add(Exp("VolGJ", "expVolGJ", 86, L::SignalRule));
  ThInt(v, "SimVo1k", "SimVo1kE", 86, 0, 100, 10);
  ThInt(v, "SimVo1u", "SimVo1uE", 86, 0, 100, 20);
  // ---- page 87: SVR
  LowerPeriod(v, "Svr1", "Svr1E", 87);
  LowerPeriod(v, "Svr2", "Svr2E", 87);
  // Moves in halves from 0.5 (0.5, 1.0, 1.5), so it needs a money edit, and it still carries the
  // period mark.
  add(Cur("SvrSg", "SvrSgE", 87, 0.5, 9999, 0.5, "0.0").Period());
  // The number at the start of each text equals the index that is stored, 0 to 9. A new kind
  // belongs at the end; inserted earlier, it would shift the stored values after it.
  add(Cmb("SvrD", "cmbSvrD", 87,
          {"0：出来高×終値 ...売買代金", "1：出来高×終値差 ...Force", "2：出来高×終値差  (±累積)", "3：出来高×ＡＴＲ",
           "4：出来高×ＡＴＲ (±累積)", "5：ＶＷＡＰ", "6：Ｆｏｒｃｅ...終値差", "7：Ｆｏｒｃｅ...終値差  (±累積)",
           "8：ＡＴＲ", "9：ＡＴＲ (±累積)"}));
  add(Cmb("SvrD1", "cmbSvrD1", 87, {"ＳＭＡ", "ＥＭＡ", "ＤＥＭＡ", "ＴＥＭＡ"}));
  // The first four items match those of SvrD1, so indexes 0 to 3 mean the same in both fields.
  // Index 4 exists here alone, and a new average added to both lists would collide with it.
  add(Cmb("SvrD2", "cmbSvrD2", 87, {"ＳＭＡ", "ＥＭＡ", "ＤＥＭＡ", "ＴＥＭＡ", "N Signal"}));
  // ---- page 88: Force Index (periods up to 400)
  add(Cmb("ForD1", "cmbForD1", 88, L::AvgKind));
  add(Cmb("ForD2", "cmbForD2", 88, {"値表示", "相対％", "対数補正"}));
  add(Cmb("ForD3", "cmbForD3", 88, {"バー表示なし", "短期期間バー", "長期期間バー", "ForcdCD (短-長)"}));
  // As with DMI, both bounds are given in order to reach the maximum of 400.
  LowerPeriod(v, "For1", "For1E", 88, 1, 400);
  LowerPeriod(v, "For2", "For2E", 88, 1, 400);
  ThInt(v, "SimFo1k", "SimFo1kE", 88, -100, 100, 10);
  ThInt(v, "SimFo1u", "SimFo1uE", 88, 0, 100, 20);
  // ---- page 89: A/D
  LowerPeriod(v, "VoAd1", "VoAd1E", 89);
  LowerPeriod(v, "VoAd2", "VoAd2E", 89);
  // ---- page 90: CVD
  LowerPeriod(v, "Cvd1", "Cvd1E", 90);
  add(Chk("Cvd1S0", "chkCvd1S0", 90, "分足はセッション毎クリア"));
  add(Chk("Cvd1Sm", "chkCvd1Sm", 90, "上昇下降時に同値有効"));
  add(Exp("Cvd1GJ", "expCvd1GJ", 90, L::SignalRule));
  ThInt(v, "SimCv1k", "SimCv1kE", 90, -100, 100, 10);
  ThInt(v, "SimCv1u", "SimCv1uE", 90, 0, 100, 20);
  // ---- page 91: CPVD
  LowerPeriod(v, "Cpvd1", "Cpvd1E", 91);
  add(Chk("CpvdS0", "chkCpvdS0", 91, "分足はセッション毎クリア"));
  add(Exp("CpvdGJ", "expCpvdGJ", 91, L::SignalRule));
  // Same bounds as the SimCv1 pair of page 90, but in tenths: 0.5 can be entered here and not
  // there.
  ThCur(v, "SimCpv1k", "SimCpv1kE", 91, -100, 100, 10);
  ThCur(v, "SimCpv1u", "SimCpv1uE", 91, 0, 100, 20);
  // ---- page 92: volume moving average
  LowerPeriod(v, "DkAv1", "DkAv1E", 92);
  LowerPeriod(v, "DkAv2", "DkAv2E", 92, 0);
  add(Cmb("DkAvD", "cmbDkAvD", 92, L::AvgKind));
  add(Chk("DkAvD1", "chkDkAvD1", 92, "０～１００％換算する"));
  // ---- page 93: volume and margin balances
  LowerPeriod(v, "DkAv0", "DkAv0E", 93);
  add(Cmb("DekiD", "cmbDekiD", 93, {"単色", "陽線・陰線別", "終値前比別"}));
  add(Cmb("DkGage", "cmbDkGage", 93, {"自動調整", "対数目盛", "最大目盛設定"}));
  // The last argument is the step, so the up-down moves by 10; values in between can still be
  // typed.
  add(Int("DkMaxi", "DkMaxiE", 93, 0, 999999, 10));
  add(Chk("DekiBB", "chkDekiBB", 93, "売買代金...出来高の代わりに売買代金を表示"));
  add(Chk("DekiSk", "chkDekiSk", 93, "四季"));
  add(Cmb("DkFoD", "cmbDkFoD", 93, {"Force［値］表示", "Force［相対％］表示"}));
  // ---- page 94: price-band volume
  add(Int("KaDk1", "KaDk1E", 94, 1, 100));
  add(Cmb("KaDkD", "cmbKaDkD", 94, {"単色", "陽線・陰線別", "終値前比別"}));
  add(Chk("KaDkBB", "chkKaDkBB", 94, "売買代金...出来高の代わりに売買代金を表示"));
  // ---- page 95: pattern forecast
  LowerPeriod(v, "ShYoso", "ShYosoE", 95);
  // ShiftD and ShftD1 are Integer flags holding 1 or 0, so they use ChkI. Chk would bind them as
  // Booleans.
  add(ChkI("ShiftD", "chkShiftD", 95, "上部へパターン予想を表示する"));
  add(ChkI("ShftD1", "chkShftD1", 95, "上部左側へローソク足"));
  // The mode must be stored after the two edits below, because the record's old ShiftR tells which
  // field the number on screen belongs to. With the ratio shown as 3.00 and the user switching to
  // the width, 3.00 goes to SimShtHk and then ShiftR turns off. Stored first, the new mode would
  // send 3.00 to SimShtVk.
  add(Pair("ShiftR", "rdoShiftR", "rdoShiftR_", 95, "比率", "値幅").Rule(TBindRule::ShiftMode));
  // One control serves two fields: SimShtHk while ShiftR is on, SimShtVk while it is off. Both
  // therefore share the same bounds, step and mask. There is no Th() here, so in spite of their
  // names they are fields of the parameter record.
  add(Cur("SimShtHk", "SimShtkE", 95, 0, 100, 0.1, "0.00").Alt("SimShtVk").Lock(50).Rule(TBindRule::ShiftPair));
  // The sell side mirrors the buy side with its sign: it runs from -100 to 0, so a positive value
  // is refused.
  add(Cur("SimShtHu", "SimShtuE", 95, -100, 0, 0.1, "0.00").Alt("SimShtVu").Lock(50).Rule(TBindRule::ShiftPair));
  // Built by hand because it is both a threshold-record field and a period edit: LowerPeriod lacks
  // Th(), and ThInt lacks the period mark and would demand a lock group, which this row does not
  // have.
  add(Int("SimShPn", "SimShPnE", 95, 1, 9999).Th().Period());
  // ---- page 97: Sakata new prices
  add(Int("Sin8Sp", "Sin8SpE", 97, 1, 99));
  add(Chk("Sin8Sm", "chkSin8Sm", 97, "寄引同値"));
  add(Chk("Sin8D", "chkSin8D", 97, "線点描画"));
  add(Chk("Sin8H", "chkSin8H", 97, "補助カウント"));
  // For i = 2 the key is SimS82k and the control SimS82kE. The digit 8 belongs to the name and the
  // one after it is the index.
  for (int i = 1; i <= 3; ++i) ThInt(v, Name("SimS8%1k", i), Name("SimS8%1kE", i), 97, 1, 99, 10);
  for (int i = 1; i <= 3; ++i) ThInt(v, Name("SimS8%1u", i), Name("SimS8%1uE", i), 97, 1, 99, 20);
  // ---- pages 98, 100, 101: candle shapes of one, two and three candles
  CandleShapes(v, 'A', 98, L::Candle1);
  // Letter, page and list are separate arguments that nothing checks against each other. 'B' must
  // go with the two-candle list, or the stored indexes would refer to the wrong shapes.
  CandleShapes(v, 'B', 100, L::Candle2);
  CandleShapes(v, 'C', 101, L::Candle3);
  // ---- page 99: long shadows
  ThInt(v, "SimHi1k", "SimHi1kE", 99, 1, 20, 10);
  // The first 20 is the maximum, the second the sell lock group.
  ThInt(v, "SimHi1u", "SimHi1uE", 99, 1, 20, 20);
  // ---- page 102: consecutive gaps; page 103: three soldiers and crows
  add(Int("Mado1", "Mado1E", 102, 1, 10));
  add(Int("Hei1", "Hei1E", 103, 1, 10));
  // ---- page 104: safe zone (settings of the record itself)
  LowerPeriod(v, "EldSz1", "EldSz1E", 104);
  LowerPeriod(v, "EldSz2", "EldSz2E", 104);
  LowerPeriod(v, "EldSz3", "EldSz3E", 104);
  add(Chk("EldSzD", "chkEldSzD", 104, "マークはトレンドに従う"));
  // The names begin with Sim, but without Th() the row stays in the parameter record. The buy
  // value runs from 0.1 to 10 and the sell value from -10 to -0.1, so neither can be 0 or change
  // its sign.
  add(Cur("SimSz1k", "SimSz1kE", 104, 0.1, 10, 0.1, "0.0").Lock(50));
  add(Cur("SimSz1u", "SimSz1uE", 104, -10, -0.1, 0.1, "0.0").Lock(50));
}

}  // namespace ParamRows
