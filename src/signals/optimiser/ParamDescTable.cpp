// The descriptor table: one row per buy signal with parameters, written as
// data with a few builders, its keys resolved once when first asked for.

#include "signals/optimiser/ParamDescTable.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>

// The unit's helpers under a name of their own: the library compiles its
// units in batches, where short names would meet those of other units.
namespace ParamDescTableUnit {
namespace {

// ---- builders

struct TDescBuilder : TParamDesc {
  // The name and key are kept as bare pointers, which works because the table passes string
  // literals. Field stays unresolved here; Resolve fills in its pointers once the whole table is
  // built.
  TDescBuilder(const char* AName, const char* AKey) {
    Name = AName;
    Field.Key = AKey;
  }
  // A fixed range: a mode choice or switch unless Num follows.
  TDescBuilder& R(double AMin, double AMax, double AStep = 1) {
    // R also writes Step, with 1 as its default, so a St call belongs after it; a St placed before
    // R would be overwritten.
    HasRange = true;
    Min = Currency(AMin);
    Max = Currency(AMax);
    Step = Currency(AStep);
    return *this;
  }
  TDescBuilder& Num() {
    Flags |= pdNum;
    return *this;
  }
  // dtCurrency; its DispFmt "0.0" unless a pattern is given.
  TDescBuilder& Cur(const char* AFmt = nullptr) {
    Flags |= pdCur;
    if (AFmt) DispFmt = AFmt;
    return *this;
  }
  TDescBuilder& Fmt(const char* AFmt) {
    DispFmt = AFmt;
    return *this;
  }
  TDescBuilder& St(double AStep) {
    Step = Currency(AStep);
    return *this;
  }
  TDescBuilder& With(uint16_t AFlags) {
    Flags |= AFlags;
    return *this;
  }
  // Min is the current value of another field.
  TDescBuilder& MinOf(const char* AKey) {
    MinField.Key = AKey;
    return *this;
  }
};

// A parameter: its name and the key of its field.
TDescBuilder P(const char* AName, const char* AKey) { return {AName, AKey}; }

// A switch (Boolean field): 0..1.
TDescBuilder Sw(const char* AName, const char* AKey) { return P(AName, AKey).R(0, 1); }
// A rule-mode choice: "逆張／順張" 0..5, "底張／順張" 0..1.
TDescBuilder Gj(const char* AKey) { return P("逆張／順張", AKey).R(0, 5); }
TDescBuilder Bj(const char* AKey) { return P("底張／順張", AKey).R(0, 1); }

struct TVariantBuilder : TParamVariant {
  TVariantBuilder(int ACount, std::initializer_list<TDescBuilder> AParams) {
    Count = ACount;
    // Copies only the TParamDesc part of each builder, which loses nothing because TDescBuilder
    // adds no data of its own. The list must fit into Params, as the copy makes no room; the
    // largest variants here have four parameters.
    std::copy(AParams.begin(), AParams.end(), Params.begin());
  }
  TVariantBuilder& When(const char* AKey, int AValue) {
    // The qualification is needed: inside this struct the method When hides the inherited member
    // of the same name.
    TParamVariant::When.Field.Key = AKey;
    TParamVariant::When.Value = AValue;
    return *this;
  }
  // The setters below apply to every parameter of the variant (the buy and
  // sell thresholds of a range kind share them).
  template <class F>
  TVariantBuilder& Each(F AF) {
    // Passes over the slots without a name, so the setters touch the real parameters alone. A
    // later setter wins over an earlier one, and over what a single parameter set for itself.
    for (TParamDesc& p : Params)
      if (p.Name) AF(p);
    return *this;
  }
  // One number serves both KindFun and Kind; the form with two arguments keeps them apart, as in
  // Kind(19, 28).
  TVariantBuilder& Kind(int AKind) { return Kind(AKind, AKind); }
  TVariantBuilder& Kind(int AFun, int ADay) {
    return Each([&](TParamDesc& p) {
      p.KindFun = AFun;
      p.Kind = ADay;
    });
  }
  TVariantBuilder& Cur(const char* AFmt = nullptr) {
    return Each([&](TParamDesc& p) {
      p.Flags |= pdCur;
      if (AFmt) p.DispFmt = AFmt;
    });
  }
  TVariantBuilder& Fmt(const char* AFmt) {
    return Each([&](TParamDesc& p) { p.DispFmt = AFmt; });
  }
  TVariantBuilder& St(double AStep) {
    return Each([&](TParamDesc& p) { p.Step = Currency(AStep); });
  }
  // Step AFun on minute charts, ADay otherwise.
  TVariantBuilder& St(double AFun, double ADay) {
    return Each([&](TParamDesc& p) {
      p.StepFun = Currency(AFun);
      p.Step = Currency(ADay);
    });
  }
  TVariantBuilder& With(uint16_t AFlags) {
    return Each([&](TParamDesc& p) { p.Flags |= AFlags; });
  }
};

// A kind's variant: its Count and parameters 1..Count.
TVariantBuilder V(int ACount, std::initializer_list<TDescBuilder> AParams) { return {ACount, AParams}; }

// The usual range kind: a buy threshold and a sell threshold.
TVariantBuilder Pair(const char* ABuyName, const char* ABuyKey, const char* ASellName, const char* ASellKey) {
  // The buy threshold must come first: the walk derives parameter 2 from parameter 1 when both
  // sides are kept symmetric.
  return V(2, {P(ABuyName, ABuyKey), P(ASellName, ASellKey)});
}
TVariantBuilder Pair(TDescBuilder ABuy, TDescBuilder ASell) { return V(2, {std::move(ABuy), std::move(ASell)}); }

using TKind = std::vector<TParamVariant>;
// For an empty kind ChooseVariant returns null, so the signal has no parameters on that side.
const TKind None{};

TSignalParams S(TSimItem ASim, TKind APeriod, TKind ARange, std::vector<TParamTie> ATies = {}) {
  return TSignalParams{ASim, std::move(APeriod), std::move(ARange), std::move(ATies)};
}
TKind K(TVariantBuilder AVariant) { return TKind{std::move(AVariant)}; }
// The order of the list matters. ChooseVariant takes the first match, so variants with When come
// first and the one without a condition comes last; placed earlier it would hide those after it.
TKind K(std::initializer_list<TVariantBuilder> AVariants) { return TKind(AVariants.begin(), AVariants.end()); }

// ---- the families that differ only in their fields

// Slope (smAvNSk) and deviation (smAvNk) of the three moving averages.
TSignalParams AvSlope(TSimItem ASim, const char* AGj, const char* AD, const char* AMd, const char* AAve, const char* AK,
                      const char* AU) {
  // The period side holds rule mode, source value, averaging method and length, in that order. The
  // fields come in by key, so the rows of the three averages differ in data alone.
  return S(ASim, K(V(4, {Gj(AGj), P("計算元値", AD).R(0, 7), P("計算方法", AMd).R(0, 4), P("平均期間", AAve)})),
           K(Pair("傾き下限線", AK, "傾き上限線", AU).Kind(19, 28).Cur("0.0 ‰").St(0.1)));
}
TSignalParams AvDev(TSimItem ASim, const char* AGj, const char* AD, const char* AMd, const char* AAve, const char* AK,
                    const char* AU, int AKindFun) {
  return S(ASim, K(V(4, {Gj(AGj), P("計算元値", AD).R(0, 7), P("計算方法", AMd).R(0, 4), P("平均期間", AAve)})),
           K(Pair("乖離下限線", AK, "乖離上限線", AU).Kind(AKindFun, 16).Cur("0.0 %").St(0.1)));
}

// The candle-shape numbers: four on the period side, the third pair on the
// range side, each 1..AMax.
TSignalParams CandleShape(TSimItem ASim, const char* A1k, const char* A2k, const char* A1u, const char* A2u,
                          const char* A3k, const char* A3u, int AMax, const char* ARangeFmt) {
  // Built ahead of the return because the display format is optional: a null ARangeFmt leaves
  // DispFmt as it was. The walk's SameValueRule leaves these signals out, so the sell number of
  // this pair is swept on its own and not derived from the buy number.
  TVariantBuilder range = Pair(P("買い足型３", A3k).R(1, AMax), P("売り足型３", A3u).R(1, AMax)).Kind(0);
  if (ARangeFmt) range.Fmt(ARangeFmt);
  return S(ASim,
           K(V(4, {P("買い足型１", A1k).R(1, AMax), P("買い足型２", A2k).R(1, AMax), P("売り足型１", A1u).R(1, AMax),
                   P("売り足型２", A2u).R(1, AMax)})
                 .With(pdNotPeriod)),
           K(range));
}

// The exits: a price distance without KtRitu, a rate with it.
TSignalParams Exit(TSimItem ASim, const char* ASellName, const char* ABuyName, const char* ARk, const char* ARu,
                   const char* ARateSellName, const char* ARateBuyName, const char* AK, const char* AU, int AKind,
                   double AStep) {
  // KtRitu moves the two parameters from one side to the other. At 1 the period side picks the
  // empty V(0, {}) and the range side the rate pair; otherwise the period side offers the price
  // pair and the range side is empty. The empty period variant must stand first, or the price pair
  // would match at 1 as well.
  return S(
      ASim, K({V(0, {}).When("KtRitu", 1), V(2, {P(ASellName, ARk), P(ABuyName, ARu)}).Cur().With(pdExitPrice)}),
      K({Pair(ARateSellName, AK, ARateBuyName, AU).When("KtRitu", 1).Kind(AKind).Cur("0.0 %").St(AStep), V(0, {})}));
}

// Returns the rows with their keys still unresolved. A signal should have one row:
// FindSignalParams stores rows by signal, and a later duplicate would replace the earlier.
std::vector<TSignalParams> BuildTable() {
  std::vector<TSignalParams> t;
  const auto add = [&t](TSignalParams ARow) { t.push_back(std::move(ARow)); };

  // Two signals share one pair of fields. Their symmetric partner follows a rule of its own in
  // SameValuePartner, which pairs values two apart, such as 3 with 1.
  for (TSimItem s : {smDv3k, smDv3Ik})
    add(S(s, None, K(Pair("買い季節", "Dvr3K", "売り季節", "Dvr3U").Kind(5).Fmt("0"))));
  add(S(smMn1k, None, K(Pair("買い月齢", "MoonK", "売り月齢", "MoonU").Kind(6).Fmt("月齢 0"))));

  // Ichimoku
  add(S(smIc0k, K(V(2, {P("転換線", "Ichi1"), P("基準線", "Ichi2")})), None));
  // Rows may point at the same field: Ichi1 also serves smIc0k and smIc5k, so a value written for
  // one signal is seen by the others.
  add(S(smIc1k, K(V(1, {P("転換線", "Ichi1")})), None));
  add(S(smIc2k, K(V(1, {P("基準線", "Ichi2")})), None));
  add(S(smIc3k, K(V(2, {P("先行１", "Ichi3"), P("先行２", "Ichi4")})), None));
  add(S(smIc4k, K(V(1, {P("遅行線", "IchiC3")})), None));
  // The four lines take parameters 1 to 4 and the walk has no fifth, so the lagging line moves to
  // the range side. There it gets a fixed range of 10..50, which smIc4k does not give it.
  add(S(smIc5k, K(V(4, {P("転換線", "Ichi1"), P("基準線", "Ichi2"), P("先行１", "Ichi3"), P("先行２", "Ichi4")})),
        K(V(1, {P("遅行線", "IchiC3").R(10, 50).Num().Fmt("0")}))));
  add(S(smIc21k, K(V(1, {P("転換線", "Ichi21")})), None));
  add(S(smIc22k, K(V(1, {P("基準線", "Ichi22")})), None));
  add(S(smIc23k, K(V(2, {P("先行１", "Ichi23"), P("先行２", "Ichi24")})), None));

  // Moving averages
  add(AvSlope(smAv1Sk, "Av1SGJ", "Ave1D", "Av1Md", "Ave1", "SimAv1Sk", "SimAv1Su"));
  add(AvDev(smAv1k, "Av1KGJ", "Ave1D", "Av1Md", "Ave1", "SimAv1k", "SimAv1u", 19));
  add(AvSlope(smAv2Sk, "Av2SGJ", "Ave2D", "Av2Md", "Ave2", "SimAv2Sk", "SimAv2Su"));
  add(AvDev(smAv2k, "Av2KGJ", "Ave2D", "Av2Md", "Ave2", "SimAv2k", "SimAv2u", 22));
  add(AvSlope(smAv3Sk, "Av3SGJ", "Ave3D", "Av3Md", "Ave3", "SimAv3Sk", "SimAv3Su"));
  add(AvDev(smAv3k, "Av3KGJ", "Ave3D", "Av3Md", "Ave3", "SimAv3k", "SimAv3u", 22));
  // These are mode choices, yet on the period side they are the two signals that SameValueRule
  // ties. SameValuePartner gives them the same value, so a buy choice of 3 sets the sell choice to
  // 3.
  for (TSimItem s : {smAvAk, ysAvAk})
    add(S(s, K(V(2, {P("ＧＣ買い", "SimAvAk").R(0, 5), P("ＤＣ売り", "SimAvAu").R(0, 5)})), None));
  add(S(
      smAvZk, K(V(3, {P("短期期間", "AveZ1"), P("中期期間", "AveZ2"), P("長期期間", "AveZ3")})),
      K(Pair(P("買Posision", "AveZPk").R(1, 6).Num(), P("売Position", "AveZPu").R(1, 6).Num()).Kind(0).Fmt("Pos  0"))));
  add(S(smHm1k, K(V(4, {Gj("Hma1GJ"), P("ＨＭＡ期間", "Hama10"), P("ＨＭＡ加重", "Hama11"), P("傾きＭＡ", "Hama12")})),
        K(Pair("傾き下限線", "SimHm1k", "傾き上限線", "SimHm1u").Kind(19).Cur("0.0 ‰").St(0.1))));
  add(S(smHm2k,
        K(V(4, {Gj("Hma2GJ"), P("ＨＭＡ期間", "Hama10"), P("ＨＭＡ加重", "Hama11"), P("ＨＭＡ％Ｒ", "Hama22")})),
        K(Pair("％Ｒ下限線", "SimHm2k", "％Ｒ上限線", "SimHm2u").Kind(1))));
  // Both fractional ranges hold 20 values, 0.5 to 10 by 0.5 and 0.05 to 1 by 0.05, so sweeping
  // them in full multiplies the walk by 400.
  add(S(smAm1k,
        K(V(4, {P("計算元値", "AlmaD").R(0, 7), P("基準期間", "Alma1"),
                P("シグマ", "AlmaSg").Cur("0.00").R(0.5, 10, 0.5).Num(),
                P("サンプル", "AlmaSm").Cur("0.00").R(0.05, 1, 0.05).Num()})),
        None));
  // The period steps are 0.5 here and 1 in smKm2k although the fields are the same, because a step
  // belongs to the row and not to the field. In both rows CheckPeriodRule needs parameter 3 below
  // parameter 4.
  add(S(smKm1k,
        K(V(4, {Gj("KmSGJ"), P("基準期間", "Kama1"), P("短期期間", "KamaFs").Cur().St(0.5),
                P("長期期間", "KamaSl").Cur().St(0.5)})),
        K(Pair("傾き下限線", "SimKm1k", "傾き上限線", "SimKm1u").Cur("0.0 ‰").Kind(20, 24).St(0.1, 0.5))));
  add(S(smKm2k,
        K(V(4, {Gj("KmaGJ"), P("基準期間", "Kama1"), P("短期期間", "KamaFs").Cur().St(1),
                P("長期期間", "KamaSl").Cur().St(1)})),
        K(Pair("乖離下限線", "SimKm2k", "乖離上限線", "SimKm2u").Kind(20, 22).Cur("0.0 %").St(0.1))));
  // With Ave4D1 at 3 the second parameter runs from 2 to 5 by 0.5, seven values, and
  // CheckPeriodRule does not compare it with the length. For Ave4D1 below 3 the fallback binds it
  // to Ave4S, which must be above Ave4.
  add(S(smAv4k,
        K({V(2, {P("平均期間", "Ave4").R(2, 8).Num(), P("Ｎシグナル", "Ave4Sg").Cur().R(2, 5, 0.5).Num()})
               .When("Ave4D1", 3),
           V(2, {P("平均期間", "Ave4").R(2, 8).Num(), P("", "Ave4S").With(pdAv4Name)})}),
        None));
  add(S(smAv5k,
        K(V(4, {P("正負判定", "Ave5Sn").R(0, 1), P("短期期間", "Ave5Fs"), P("長期期間", "Ave5Sl"),
                P("Ｎシグナル", "Ave5Sg").Cur().St(0.5)})),
        None));
  add(S(smTo1k, K(V(1, {P("ﾄﾚﾝﾄﾞ分割", "Trend1").R(10, 100, 10)})), None));

  // Bands, channels and breakouts
  add(S(smDR1k, K(V(3, {Sw("連続同値", "DPSame"), P("買い損切", "DPSonK"), P("売り損切", "DPSonU")})),
        K(Pair("連続下落", "SimDR1k", "連続上昇", "SimDR1u").Kind(4).Fmt("0 本"))));
  add(S(smAt1k, K(V(3, {P("逆張／順張", "AtrGJ").R(0, 1), P("バンド期間", "Atr1"), P("ＡＴＲ期間", "Atr2")})),
        K(Pair("ＡＴＲ下限", "SimAtrKk", "ＡＴＲ上限", "SimAtrKu").Kind(22).Cur())));
  add(S(smVv1k, K(V(2, {P("高安 期間", "Vvs1"), P("ＡＴＲ期間", "Vvs2")})),
        K(Pair("買いＡＴＲ", "SimVvsk", "売りＡＴＲ", "SimVvsu").Kind(22).Cur())));
  // Cur and With act on all four parameters at once. Each range has three values, for example
  // 0.01, 0.02 and 0.03, so a full sweep makes 3 x 3 x 3 x 3 = 81 combinations.
  add(S(smPa1k,
        K(V(4, {P("売持ち加速", "Para1u").R(0.01, 0.03, 0.01), P("売持最大値", "Para2u").R(0.1, 0.3, 0.1),
                P("買持ち加速", "Para1k").R(0.01, 0.03, 0.01), P("買持最大値", "Para2k").R(0.1, 0.3, 0.1)})
              .Cur("0.00")
              .With(pdNum)),
        None));
  // The order buy high, buy low, sell high, sell low is relied on elsewhere: the walk copies
  // parameter 1 to 3 and 2 to 4 for equal values, and CheckPeriodRule needs 2 below 1 and 4 below
  // 3.
  add(S(smHl1k,
        K(V(4, {P("買いＨバンド", "HLBnd1"), P("買いＬバンド", "HLBnd2"), P("売りＨバンド", "HLBnd3"),
                P("売りＬバンド", "HLBnd4")})),
        K(V(2, {Gj("HLBndG"), P("計算基準", "HLBndD").R(0, 2)}).Kind(0).Fmt(",0"))));
  // The walk mirrors the sell choice as 6 minus the buy choice, which stays inside 0..6: buy 2
  // gives sell 4. The limit here and the 6 there belong together.
  add(S(smPv1k,
        K(V(4, {Gj("PivoGJ"), P("買い仕掛", "PivoK1").R(0, 6), P("売り仕掛", "PivoU1").R(0, 6),
                P("ピボット期間", "Pivo0").R(1, 5)})),
        None));
  // Here the mirror is 8 minus the buy choice, so buy 4..8 maps onto sell 4..0, the full sell
  // range. Within these limits the sell choice is not above the buy choice, as CheckPeriodRule
  // asks.
  add(S(smFP1k,
        K(V(4, {Gj("FbPvGJ"), P("買い仕掛", "FbPvK1").R(4, 8), P("売り仕掛", "FbPvU1").R(0, 4),
                P("ピボット期間", "FbPv0").R(1, 5)})),
        None));
  add(S(smNr1k, K(V(1, {P("ＮＲ期間", "NRng1")})), K(Pair("買い値幅", "SimNr1k", "売り値幅", "SimNr1u").Kind(10))));
  add(S(smSeAk, K(V(2, {Gj("SeAGJ"), P("ＭＡ期間", "SenkA1")})),
        K(Pair("σ値下限線", "SimSeAk", "σ値上限線", "SimSeAu").Kind(21).Cur("0.0 σ"))));
  add(S(smSeBk, K(V(2, {Gj("SeBGJ"), P("ＭＡ期間", "SenkB1")})),
        K(Pair("σ値下限線", "SimSeBk", "σ値上限線", "SimSeBu").Kind(22).Cur("0.0 σ"))));
  add(S(smBo1k, K(V(2, {Gj("BoAGJ"), P("ボリンジャ期間", "BoriA1")})),
        K(Pair("σ値下限線", "SimBo1k", "σ値上限線", "SimBo1u").Kind(22).Cur("0.0 σ"))));
  add(S(smBoB1k, K(V(2, {Gj("BoBGJ"), P("ボリンジャ期間", "BoriB1")})),
        K(Pair("σ値下限線", "SimBoB1k", "σ値上限線", "SimBoB1u").Kind(22).Cur("0.0 σ"))));
  add(S(smSqz1k,
        K(V(3, {P("ケルトナｰ期間", "Kelt"), P("ＡＴＲ幅×", "KltAtr").Cur("0.0 倍"),
                P("ボリンジャ１幅", "KltBo").Cur("0.0 σ")})),
        None));
  add(S(smFrc1k,
        K(V(3, {P("追加条件", "FrcD1").R(0, 6), P("前足比較", "FrcBe").R(1, 5), P("後足比較", "FrcAf").R(1, 5)})),
        None));
  // ScalD0 brings in the two comparison counts, which are the fields of smFrc1k. CheckPeriodRule
  // then needs parameter 2 below parameter 1: 3 with 2 passes, 3 with 3 fails.
  add(S(smScalk,
        K({V(3, {P("連続期間", "Scalp").R(1, 5).Num(), P("Frc前足比較", "FrcBe").R(1, 5),
                 P("Frc後足比較", "FrcAf").R(1, 5)})
               .When("ScalD0", 1),
           V(1, {P("連続期間", "Scalp").R(1, 5).Num()})}),
        None));
  // The alligator's optimise choice: 0 "移動平均", 1 "先行・遅行".
  add(S(smChs1k,
        K({V(3, {P("唇 先行・遅行", "AveK1S").R(1, 10).Num(), P("歯 先行・遅行", "AveK2S").R(1, 10).Num(),
                 P("顎 先行・遅行", "AveK3S").R(1, 20).Num()})
               .When("AveKSpare", 1),
           V(3, {P("ワニの唇", "AveK1"), P("ワニの歯", "AveK2"), P("ワニの顎", "AveK3")})}),
        None));

  // MACD, STC, DMI
  for (TSimItem s : {smMa1k, smMa3k})
    add(S(s,
          K(V(4, {P("正負判定", "MacdSg").R(0, 1), P("ＭＡＣＤ", "Macd1"), P("長期期間", "Macd2"),
                  P("シグナル", "Macd3")})),
          None));
  add(S(smMa2k, K(V(3, {P("正負判定", "MacdSg").R(0, 1), P("ＭＡＣＤ", "Macd1"), P("長期期間", "Macd2")})), None));
  add(S(smSc1k, K(V(4, {Gj("Stc1GJ"), P("短期期間", "StcSh1"), P("長期期間", "StcLn1"), P("ＴＣ期間", "StcTc1")})),
        K(Pair("ＳＴＣ下限", "SimStc1k", "ＳＴＣ上限", "SimStc1u").Kind(1))));
  add(S(smSc2k, K(V(4, {Bj("Stc2GJ"), P("短期期間", "StcSh2"), P("長期期間", "StcLn2"), P("ＴＣ期間", "StcTc2")})),
        K(Pair("ＳＴＣ下限", "SimStc2k", "ＳＴＣ上限", "SimStc2u").Kind(1))));
  add(S(smDm1k, K(V(2, {P("期間", "Dmi10"), P("ＡＤＸ", "Dmi11")})), None));
  // The walk sweeps parameter 3 only when DmiD0 is 2 or 3. With full ranges and steps of 1 that
  // makes 2 x 15 + 2 x 15 x 9 = 300 combinations, where the plain product would be 540.
  add(S(
      smDmAk,
      K(V(3, {P("(改)判定", "DmiD0").R(0, 3), P("期間", "Dmi10").R(4, 18).Num(), P("ＡＤＸ", "Dmi11").R(2, 10).Num()})),
      None));
  add(S(smVc1k, K(V(3, {P("逆張／順張", "Vec1GJ").R(0, 1), P("ベクトル期間", "Vec1"), P("移動平均期間", "Vec2")})),
        K(Pair("ベクトル下限", "SimVc1k", "ベクトル上限", "SimVc1u").Kind(32).With(pdPermilFmt))));
  // MinOf makes the lower limit of MoMa1 follow the current MoMa0. CheckPeriodRule allows equality
  // here: 10 with 10 passes, 11 with 10 does not.
  add(S(smMo1k,
        K(V(4, {Gj("MomGJ"), P("短期EMA", "MoMa0").R(1, 0).Num().With(pdTwiceValue),
                P("EMA期間", "MoMa1").R(0, 0).MinOf("MoMa0").Num().With(pdTwiceValue), P("過去参照", "MoMa2")})),
        K(Pair("モメンタム下限", "SimMo1k", "モメンタム上限", "SimMo1u").Kind(20).Cur("0.0 %"))));
  add(S(smAr1k, K(V(1, {P("期間", "Arn1")})), None));

  // Averaged candles, new prices, renko, kagi, point and figure
  add(S(smCa1k, K(V(1, {P("基準値", "CanAvC").R(0, 4)})), None));
  add(S(smCa2k, K(V(1, {P("基準値", "CanAvC").R(0, 4)})),
        K(Pair("買い平均足", "SimCa2k", "売り平均足", "SimCa2u").Kind(16))));
  add(S(smCaS1k, K(V(2, {P("基準値", "CanAvC").R(0, 4), P("足組", "CanAvS").R(1, 9)})), None));
  add(S(smSi1k, K(V(2, {P("比較基準値", "SinneD").R(0, 2), P("転換足数", "Sinne1").R(1, 8).Fmt("0 本 ")})), None));
  // RenkoR decides whether the one parameter is a division count or a fixed price width, two
  // different fields under one row. The kagi and the point and figure rows choose in the same way
  // by KagiR and PandFR.
  add(S(smRk1k,
        K({V(1, {P("分割数", "Renko1").R(1, 30).Num()}).When("RenkoR", 1),
           V(1, {P("固定１足値", "RenkoW").R(5, 100, 5).Num()})}),
        None));
  add(S(smKg1k,
        K({V(1, {P("転換値幅", "Kagi1").R(1, 10).Num()}).When("KagiR", 1),
           V(1, {P("固定値幅値", "KagiW").R(10, 100, 10).Num()})}),
        None));
  add(S(smPf1k,
        K({V(2, {P("転換枠", "PandF1").R(1, 10).Num(), P("分割数", "PandF2").R(1, 50).Num()}).When("PandFR", 1),
           V(2, {P("転換枠", "PandF1").R(1, 10).Num(), P("固定１枠", "PandFW").R(10, 100, 10).Num()})}),
        None));
  add(S(smAw1k,
        K({V(1, {P("移動平均期間", "AnWt1")}).When("AnWtD", 1),
           V(2, {P("移動平均期間", "AnWt1"), P("分析期間(固定)", "AnWt2")})}),
        K(Pair("買い株価", "SimAWt1k", "売り株価", "SimAWt1u").Kind(1))));
  add(S(smIY1k, K(V(3, {P("短期移動平均", "InYo1"), P("中期移動平均", "InYo2"), P("長期移動平均", "InYo3")})), None));
  add(S(smKIY1k,
        K(V(4, {P("短期移動平均", "KInYo1"), P("中期移動平均", "KInYo2"), P("中期移動平均", "KInYo3"),
                P("長期移動平均", "KInYo4")})),
        None));
  add(S(smSgVk, K(V(2, {P("標準偏差", "SgVa1"), P("最大組足", "SgVa2")})), None));

  // VWAP
  add(S(smVw1k,
        K(V(3, {P("順張種類", "Vwp1GJ").R(0, 2), Sw("日中0ｽﾀｰﾄ", "VwapD0"), P("VWAP期間", "Vwap1").R(1, 3).Num()})),
        K(Pair("VW傾上限", "SimVwp1k", "VW傾下限", "SimVWp1u").Kind(18).Cur("0.0 ‰").St(0.1))));
  add(S(smVw2k, K(V(3, {Gj("Vwp2GJ"), Sw("日中0ｽﾀｰﾄ", "VwapD0"), P("VWAP期間", "Vwap1").R(1, 3).Num()})),
        K(Pair("VW乖離下限", "SimVwp2k", "VW乖離上限", "SimVWp2u").Kind(19).Cur("0.0 %").St(0.1))));
  add(S(smVw3k,
        K(V(4, {Gj("Vwp3GJ"), Sw("日中0ｽﾀｰﾄ", "VwapD0"), P("VWAP期間", "Vwap1").R(1, 3).Num(),
                P("モメンタム", "Vwap2").R(2, 10).Num()})),
        K(Pair("VWモメ下限", "SimVwp3k", "VWモメ上限", "SimVWp3u").Kind(19).Cur("0.0 %").St(0.1))));

  // Oscillators
  add(S(smPs1k, K(V(1, {P("サイコロ期間", "Psy1")})),
        K(Pair("サイコロ下限", "SimPs1k", "サイコロ上限", "SimPs1u").Kind(1))));
  add(S(smRs1k, K(V(2, {Gj("Rsi1GJ"), P("ＲＳＩ期間", "Rsi1")})),
        K(Pair("ＲＳＩ下限線", "SimRs1k", "ＲＳＩ上限線", "SimRs1u").Kind(1))));
  // The pattern of the two-line signals: rule mode, the short length shared with the one-line
  // signal, then the long length. CheckPeriodRule reads places 2 and 3, so smSRs2k, smRc2k, smRr2k
  // and smUo2k keep this order too.
  add(S(smRs2k, K(V(3, {Bj("Rsi2GJ"), P("ＲＳＩ期間", "Rsi1"), P("長期期間", "Rsi2")})),
        K(Pair("２線下限線", "SimRs2k", "２線上限線", "SimRs2u").Kind(1))));
  add(S(smRsBBk, K(V(3, {Gj("RsiBGJ"), P("ＲＳＩ期間", "RsiB1"), P("ＢＢ期間", "RsiB2")})),
        K(Pair("σ値下限線", "SimRsBk", "σ値上限線", "SimRsBu").Kind(21).Cur("0.0 σ").St(0.1))));
  add(S(smRsM1k, K(V(3, {P("逆張／順張", "RSMaGJ").R(0, 1), P("ＲＳＩ期間", "RsiMa"), P("移動平均", "RsiMa1")})),
        K(Pair("RSIOMA下限", "SimRsMk", "RSIOMA上限", "SimRsMu").Kind(1))));
  add(S(smSRs1k, K(V(3, {Gj("SRs1GJ"), P("ＳＲＳＩ期間", "SRsi1"), P("％Ｋ期間", "SRsi1k")})),
        K(Pair("ＳＲＳＩ下限", "SimSRs1k", "ＳＲＳＩ上限", "SimSRs1u").Kind(1))));
  add(S(smSRs2k, K(V(3, {Bj("SRs2GJ"), P("ＳＲＳＩ期間", "SRsi1"), P("長期期間", "SRsi2")})),
        K(Pair("２線下限線", "SimSRs2k", "２線上限線", "SimSRs2u").Kind(1))));
  add(S(smVd1k, K(V(4, {Gj("Vd1GJ"), P("標準偏差", "VDmiA1"), P("偏差の平均", "VDmiA2"), P("基準期間", "VDmiA3")})),
        K(Pair("VLDMI下限", "SimVd1k", "VLDMI上限", "SimVd1u").Kind(1))));
  // No rule mode here, so VDmiA1 is parameter 1, while in smVd1k it is parameter 2. A place number
  // has meaning within its row alone.
  add(S(smVd2k,
        K(V(4, {P("標準偏差", "VDmiA1"), P("偏差の平均", "VDmiA2"), P("基準期間", "VDmiA3"), P("移動平均", "VDmiA4")})),
        K(Pair("VLDMI下限", "SimVd2k", "VLDMI上限", "SimVd2u").Kind(1))));
  add(S(smQq1k,
        K(V(4, {Bj("QQEGJ"), P("ＲＳＩ期間", "QQERs1").R(2, 10).Num(), P("ＥＭＡ期間", "QQEMa1").R(2, 5).Num(),
                P("ｼｸﾞﾅﾙ定数", "QQECst").Cur("0.00").R(1, 8, 0.1).Num()})),
        K(Pair("ＱＱＥ下限", "SimQQ1k", "ＱＱＥ上限", "SimQQ1u").Kind(1))));
  add(S(smRc1k, K(V(2, {Gj("Rci1GJ"), P("ＲＣＩ期間", "Rci1")})),
        K(Pair("ＲＣＩ下限線", "SimRc1k", "ＲＣＩ上限線", "SimRc1u").Kind(13))));
  add(S(smRc2k, K(V(3, {Bj("Rci2GJ"), P("ＲＣＩ期間", "Rci1"), P("長期期間", "Rci2")})),
        K(Pair("２線下限線", "SimRc2k", "２線上限線", "SimRc2u").Kind(13))));
  add(S(smSt1k, K(V(3, {Bj("Sto1GJ"), P("％Ｋ", "Sto1"), P("％Ｄ", "Sto2")})),
        K(Pair("２線下限線", "SimSt1k", "２線上限線", "SimSt1u").Kind(1))));
  add(S(smSt2k, K(V(4, {Bj("Sto2GJ"), P("％Ｋ", "Sto1"), P("％Ｄ", "Sto2"), P("Ｓｌｏｗ％Ｄ", "Sto3")})),
        K(Pair("２線下限線", "SimSt2k", "２線上限線", "SimSt2u").Kind(1))));
  add(S(smDs1k, K(V(2, {P("Stochas期間", "DSto1"), P("ＥＭＡ期間", "DSto2")})),
        K(Pair("D-Sto下限", "SimDSt1k", "D-Sto上限", "SimDSt1u").Kind(1))));
  add(S(smRr1k, K(V(2, {Gj("Rr1GJ"), P("％Ｒ期間", "Rr1")})),
        K(Pair("％Ｒ下限線", "SimRr1k", "％Ｒ上限線", "SimRr1u").Kind(17))));
  add(S(smRr2k, K(V(3, {Bj("Rr2GJ"), P("％Ｒ期間", "Rr1"), P("長期期間", "Rr2")})),
        K(Pair("％Ｒ下限線", "SimRr2k", "％Ｒ上限線", "SimRr2u").Kind(17))));
  // The candle-power averaging kinds: 0 ＳＭＡ, 1 ＲＭＡ, 2 ＥＭＡ.
  add(S(smCc1k, K(V(2, {P("計算方法", "Cc1Md").R(0, 2), P("ＣＰ期間", "Cc1")})),
        K(Pair("買い傾き", "SimCc1k", "売り傾き", "SimCc1u").Kind(24).Cur().St(0.1))));
  add(S(smCc2k, K(V(2, {P("計算方法", "Cc2Md").R(0, 2), P("CPVol期間", "Cc2")})),
        K(Pair("買い傾き", "SimCc2k", "売り傾き", "SimCc2u").Kind(24).Cur().St(0.1))));
  add(S(smUo1k, K(V(2, {Gj("Uo1GJ"), P("ＵＯ期間", "UUo1")})),
        K(Pair("ＵＯ下限線", "SimUo1k", "ＵＯ上限線", "SimUo1u").Kind(1))));
  add(S(smUo2k, K(V(3, {Bj("Uo2GJ"), P("ＵＯ期間", "UUo1"), P("長期期間", "UUo2")})),
        K(Pair("ＵＯ下限線", "SimUo2k", "ＵＯ上限線", "SimUo2u").Kind(1))));
  add(S(smWa1k, K(V(2, {P("短期期間", "Wad1"), P("長期期間", "Wad2")})), None));
  add(S(smEl1k, K(V(1, {P("ＥＭＡ期間", "Eld1")})), None));
  add(S(smSR1k, K(V(3, {Gj("SR1GJ"), P("ＥＭＡ期間", "SRoc1"), P("過去参照", "SRoc2")})),
        K(Pair("Ｓ-ROC下限", "SimSR1k", "Ｓ-ROC上限", "SimSR1u").Kind(20).Cur("0.0 %"))));
  // SRocD ties the long line to the short one: 1 the EMA period, 2 the look-back.
  {
    // At SRocD 1 the long EMA period follows the short one. CheckPeriodRule holds the same tie as
    // P3 := P1, so a change here needs one there. MarkIndex 3 is the place of SRoc3 in the row
    // below.
    TParamTie ema;
    ema.When.Field.Key = "SRocD";
    ema.When.Value = 1;
    ema.To.Key = "SRoc3";
    ema.From.Key = "SRoc1";
    ema.MarkIndex = 3;
    // The same for SRocD 2, where parameter 4 takes the value of parameter 2.
    TParamTie back;
    back.When.Field.Key = "SRocD";
    back.When.Value = 2;
    back.To.Key = "SRoc4";
    back.From.Key = "SRoc2";
    back.MarkIndex = 4;
    add(S(smSR2k,
          K(V(4, {P("ＥＭＡ期間", "SRoc1"), P("過去参照", "SRoc2"), P("長期ＥＭＡ", "SRoc3"),
                  P("長期過去参照", "SRoc4")})),
          K(Pair("Ｓ-ROC下限", "SimSR2k", "Ｓ-ROC上限", "SimSR2u").Kind(20).Cur("0.0 %")), {ema, back}));
  }
  add(S(smCi1k, K(V(2, {Gj("Cci1GJ"), P("ＣＣＩ期間", "Cci1")})),
        K(Pair("ＣＣＩ下限線", "SimCi1k", "ＣＣＩ上限線", "SimCi1u").Kind(14).St(5))));
  add(S(smCi2k, K(V(3, {Bj("Cci2GJ"), P("ＣＣＩ期間", "Cci1"), P("シグナル", "Cci2")})),
        K(Pair("ＣＣＩ下限線", "SimCi2k", "ＣＣＩ上限線", "SimCi2u").Kind(14).St(5))));
  add(S(smCo1k, K(V(3, {Gj("Cop1GJ"), P("モーメンタム", "Cop1"), P("項目数", "Cop2")})),
        K(Pair("コポック下限", "SimCo1k", "コポック上限", "SimCo1u").Kind(22).Cur("0.0 %"))));
  add(S(smCo2k,
        K(V(4, {Bj("Cop2GJ"), P("モーメンタム", "Cop1").R(2, 10).Num(), P("項目数", "Cop2").R(2, 5).Num(),
                P("移動平均", "Cop3")})),
        K(Pair("コポック下限線", "SimCo2k", "コポック上限線", "SimCo2u").Kind(22).Cur("0.0 %"))));
  add(S(smSh1k, K(V(2, {Gj("Shi1GJ"), P("期間", "Shino1")})),
        K(Pair("レシオ下限", "SimSh1k", "レシオ上限", "SimSh1u").Kind(13).With(pdWhole))));
  add(S(smSh2k, K(V(2, {Bj("Shi2GJ"), P("期間", "Shino1")})),
        K(Pair("レシオ下限", "SimSh2k", "レシオ上限", "SimSh2u").Kind(13).With(pdWhole))));

  // Volume
  add(S(smOb1k, K(V(1, {P("ＯＢＶ期間", "Obv2")})), None));
  add(S(smOb2k, K(V(2, {P("短期期間", "Obv2"), P("長期期間", "Obv3")})), None));
  add(S(smVo1k, K(V(2, {Gj("VolGJ"), P("レシオ期間", "Vol1")})),
        K(Pair("レシオ下限", "SimVo1k", "レシオ上限", "SimVo1u").Kind(1))));
  // SvrD2 names the signal line: 0..3 the averages of Svr2, 4 the N signal.
  {
    const auto sv = [](TDescBuilder AThird) {
      return V(3, {P("計算元値", "SvrD").R(0, 9), P("基準期間", "Svr1").R(2, 8).Num(), std::move(AThird)});
    };
    // Four values of SvrD2 are tested in turn and the last variant, without a condition, catches
    // the rest, 0 among them. Below 4 CheckPeriodRule needs parameter 2 not above parameter 3; the
    // N signal passes, as it is not a length.
    add(S(smSv1k,
          K({sv(P("SigＥＭＡ", "Svr2")).When("SvrD2", 1), sv(P("SigＤＥＭＡ", "Svr2")).When("SvrD2", 2),
             sv(P("SigＴＥＭＡ", "Svr2")).When("SvrD2", 3),
             sv(P("Ｎシグナル", "SvrSg").Cur().R(1, 7, 1).Num()).When("SvrD2", 4), sv(P("SigＳＭＡ", "Svr2"))}),
          None));
  }
  add(S(smFo1k, K(V(1, {P("Force期間", "For1")})), K(Pair("Force下限", "SimFo1k", "Force上限", "SimFo1u").Kind(12))));
  add(S(smAd1k, K(V(2, {P("短期期間", "VoAd1"), P("長期期間", "VoAd2")})), None));
  add(S(smCpv1k, K(V(2, {Gj("CpvdGJ"), P("EMA期間", "Cpvd1")})),
        K(Pair("傾き下限", "SimCpv1k", "傾き上限", "SimCpv1u").Kind(21).Cur("0.0 ‰").St(0.1))));
  add(S(smCv1k, K(V(2, {Gj("Cvd1GJ"), P("EMA期間", "Cvd1")})),
        K(Pair("傾き下限", "SimCv1k", "傾き上限", "SimCv1u").Kind(13))));

  // Pattern forecast, Sakata, candle shapes, gaps
  add(S(smShtk, K(V(2, {P("パターン期間", "SimShPn"), P("予想期間", "ShYoso")})),
        K({Pair("買い", "SimShtHk", "売り", "SimShtHu").When("ShiftR", 1).Kind(18).Cur("0.00 %").St(0.01),
           Pair("買い", "SimShtVk", "売り", "SimShtVu")})));
  add(S(smS81k, K(V(1, {P("逆行数", "Sin8Sp").Fmt("0 手")})),
        K(Pair("買下降順行", "SimS81k", "売上昇順行", "SimS81u").Kind(7).Fmt("0 手"))));
  add(S(smS82k, K(V(1, {P("逆行数", "Sin8Sp").Fmt("0 手")})),
        K(Pair("逆行新安値", "SimS82k", "逆行新高値", "SimS82u").Kind(7).Fmt("0 手"))));
  add(S(smS83k, None, K(Pair("連続新安値", "SimS83k", "連続新高値", "SimS83u").Kind(7).Fmt("0 手"))));
  // The three candle-shape rows differ in the largest shape number, 26, 21 and 15; this one also
  // gives its range pair a display format.
  add(CandleShape(smAsAk, "SimAsA1k", "SimAsA2k", "SimAsA1u", "SimAsA2u", "SimAsA3k", "SimAsA3u", 26, ",0"));
  add(S(smHi1k, None, K(Pair("買い下髭", "SimHi1k", "売り上髭", "SimHi1u").Kind(7))));
  add(CandleShape(smAsBk, "SimAsB1k", "SimAsB2k", "SimAsB1u", "SimAsB2u", "SimAsB3k", "SimAsB3u", 21, nullptr));
  add(CandleShape(smAsCk, "SimAsC1k", "SimAsC2k", "SimAsC1u", "SimAsC2u", "SimAsC3k", "SimAsC3u", 15, nullptr));
  add(S(smMd1k, K(V(1, {P("連続窓数", "Mado1")})), None));
  add(S(smHe1k, K(V(1, {P("連続足数", "Hei1")})), None));
  add(S(smSz1k, K(V(3, {P("ＥＭＡ期間", "EldSz1"), P("振返り期間", "EldSz2"), P("継続期間", "EldSz3")})),
        K(Pair("高値ノイズ", "SimSz1k", "安値ノイズ", "SimSz1u").Kind(2).Cur("0.0 倍"))));

  // Exits
  add(Exit(smKt1k, "売仕掛 損切", "買仕掛 損切", "SimKt1Rk", "SimKt1Ru", "売仕掛 損切", "買仕掛 損切", "SimKt1k",
           "SimKt1u", 8, 0.5));
  add(Exit(smKt2k, "売仕掛 利確", "買仕掛 利確", "SimKt2Rk", "SimKt2Ru", "売仕掛 利確", "買仕掛 利確", "SimKt2k",
           "SimKt2u", 9, 2));
  add(Exit(smKt3k, "売仕掛 ﾄﾚｰﾙ", "買仕掛 ﾄﾚｰﾙ", "SimKt3Rk", "SimKt3Ru", "売仕掛ﾄﾚｰﾙ", "買仕掛ﾄﾚｰﾙ", "SimKt3k",
           "SimKt3u", 8, 0.5));
  return t;
}

// ---- key resolution

// The TChartParam fields whose keys begin with "Sim".
bool IsParamSimKey(const char* AKey) {
  // Exceptions to the prefix rule in Resolve. A further TChartParam field whose key starts with
  // Sim must be listed here, or it would be looked up in SimThFields() instead.
  static const char* const keys[] = {"SimVvsk",  "SimVvsu",  "SimSz1k",  "SimSz1u",
                                     "SimShtHk", "SimShtHu", "SimShtVk", "SimShtVu"};
  for (const char* k : keys)
    if (std::strcmp(k, AKey) == 0) return true;
  return false;
}

// The TChartParam fields without a key, by member name.
const TParamField<TChartParam>* FindKeylessField(const char* AName) {
  struct TKeyless {
    const char* Name;
    size_t Offset;
  };
  // Matches by offset, since these fields carry no key to compare. A further keyless field used in
  // the table needs an entry here.
  static const TKeyless keyless[] = {{"AveKSpare", offsetof(TChartParam, AveKSpare)},
                                     {"Cc1Md", offsetof(TChartParam, Cc1Md)},
                                     {"Cc2Md", offsetof(TChartParam, Cc2Md)}};
  for (const TKeyless& k : keyless) {
    if (std::strcmp(k.Name, AName) != 0) continue;
    for (const TParamField<TChartParam>& f : ChartParamFields())
      if (f.Offset == k.Offset && !f.HasKey()) return &f;
  }
  return nullptr;
}

void Resolve(TParamFieldRef& ARef) {
  // A reference without a key, such as that of a variant with no When, is left as it is.
  if (!ARef.Key) return;
  const QString key = QString::fromLatin1(ARef.Key);
  // A key resolves to one of two places, Th or Param. A name starting with Sim goes to Th unless
  // IsParamSimKey lists it: SimBo1k goes to Th, SimVvsk to Param.
  if (key.startsWith(QLatin1String("Sim")) && !IsParamSimKey(ARef.Key)) {
    ARef.Th = FindParamField(SimThFields(), key);
    return;
  }
  ARef.Param = FindParamField(ChartParamFields(), key);
  // Tried second, so a field with a key wins over a keyless one of the same name. When both
  // searches fail, Param stays null and CondFieldValue reads the field as 0.
  if (!ARef.Param) ARef.Param = FindKeylessField(ARef.Key);
}

void ResolveKind(std::vector<TParamVariant>& AKind) {
  for (TParamVariant& v : AKind) {
    Resolve(v.When.Field);
    for (TParamDesc& p : v.Params) {
      Resolve(p.Field);
      Resolve(p.MinField);
    }
  }
}

}  // namespace
}  // namespace ParamDescTableUnit

std::span<const TSignalParams> SignalParamTable() {
  // Built at the first call and kept. A function static is initialised once even when several
  // threads arrive together, and the vector does not change afterwards, so the span and pointers
  // into it stay valid.
  static const std::vector<TSignalParams> table = [] {
    std::vector<TSignalParams> t = ParamDescTableUnit::BuildTable();
    for (TSignalParams& s : t) {
      ParamDescTableUnit::ResolveKind(s.Period);
      ParamDescTableUnit::ResolveKind(s.Range);
      // The ties hold three references of their own, which ResolveKind does not reach.
      for (TParamTie& tie : s.Ties) {
        ParamDescTableUnit::Resolve(tie.When.Field);
        ParamDescTableUnit::Resolve(tie.To);
        ParamDescTableUnit::Resolve(tie.From);
      }
    }
    return t;
  }();
  return table;
}

const TSignalParams* FindSignalParams(TSimItem ASim) {
  // A run asks for every evaluation: one look-up by signal.
  static const std::array<const TSignalParams*, SimItemCount> bySim = [] {
    // Starts with null in every slot, so a signal without a row yields null and callers must test
    // for it.
    std::array<const TSignalParams*, SimItemCount> a{};
    for (const TSignalParams& s : SignalParamTable()) a[s.Sim] = &s;
    return a;
  }();
  // There is no bounds test: ASim must be below SimItemCount.
  return bySim[ASim];
}

int CondFieldValue(const TParamFieldRef& AField, const TChartParam& AParam) {
  // An unresolved field counts as 0, like a value that is neither int nor bool, so a condition
  // with Value 0 would match it.
  if (!AField.Param) return 0;
  const TParamValue v = AField.Param->Get(AParam);
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

const TParamVariant* ChooseVariant(const std::vector<TParamVariant>& AKind, const TChartParam& AParam) {
  // For smSv1k with SvrD2 at 2 the first test fails, the second matches and the rest are not
  // looked at; at 0 four tests fail and the unconditional last variant is returned. The pointer
  // refers to an element of AKind, which must outlive its use.
  for (const TParamVariant& v : AKind)
    if (!v.When.Field.Key || CondFieldValue(v.When.Field, AParam) == v.When.Value) return &v;
  return nullptr;
}
