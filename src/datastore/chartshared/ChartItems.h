#pragma once
// The catalogue of chart items and signal kinds.
//
// TChtItem numbers the 250 chart kinds, indicators and drawing aids of a chart
// (0..249, chiNone last). TSimItem numbers the 256 signal kinds: 0 and 1 are
// no signal, 2..128 the buy signals and 129..255 the sell signals in the same
// order, so that a sell signal is always its buy signal + 127.
//
// Both are kept in ONE list each below; the enumerations, the name tables and
// the look-ups are generated from it. The numbers are part of the program's
// contract (pane ranges such as 108..222, the main bar kinds 93..97, the sub-
// panes 69..78, the exits 125..127 and their sells 252..254 are tested by
// number elsewhere); files store items by name, never by number. Extend the
// catalogue only by editing these lists, keeping every fixed number: the
// static_asserts in ChartItems.cpp guard them.

#include <QString>
#include <bitset>
#include <cstdint>
#include <initializer_list>

// clang-format off
#define RUVELO_CHT_ITEMS(X) \
  X(chiDvr1) X(chiDvr1Z) X(chiDvr1I) X(chiDvr2) X(chiDvr2Z) X(chiDvr2I)  /* 0.. */ \
  X(chiDvr3) X(chiMoon) X(chiSQbi) X(chiAv1) X(chiAv2) X(chiAv3)  /* 6.. */ \
  X(chiAvZ) X(chiAvA) X(chiAvB) X(chiAvC) X(chiGMMA) X(chiAv4)  /* 12.. */ \
  X(chiHMA) X(chiALMA) X(chiKAMA) X(chiAv1E) X(chiAv2E) X(chiAv3E)  /* 18.. */ \
  X(chiAv1HL) X(chiAv2HL) X(chiAv3HL) X(chiIchi) X(chiIchi2) X(chiTrend)  /* 24.. */ \
  X(chiNB) X(chiWdr) X(chiHLk) X(chiHLu) X(chiPara) X(chiNR)  /* 30.. */ \
  X(chiSenkA) X(chiSenkB) X(chiBoA) X(chiBoB) X(chiBo4) X(chiKelt)  /* 36.. */ \
  X(chiVwapU) X(chiAv1U) X(chiAv2U) X(chiAv3U) X(chiAvGcU) X(chiAvDcU)  /* 42.. */ \
  X(chiMacdU) X(chiMacBU) X(chiDmi1U) X(chiAtrB) X(chiVvs) X(chiPsycU)  /* 48.. */ \
  X(chiRsi1U) X(chiRSIMU) X(chiVd1U) X(chiRci1U) X(chiSto1U) X(chiSto2U)  /* 54.. */ \
  X(chiRU) X(chiUoU) X(chiEldU) X(chiSRocU) X(chiCoU) X(chiFrc)  /* 60.. */ \
  X(chiScal) X(chiAvK) X(chiCaAvU) X(chiCaAvC) X(chiSinNC) X(chiRenkC)  /* 66.. */ \
  X(chiKagiC) X(chiPFC) X(chiInYo) X(chiInYoC) X(chiKInYo) X(chiKInYC)  /* 72.. */ \
  X(chiSgVaC) X(chiShift) X(chiKBPn) X(chiSin8) X(chiCnv) X(chiAdjCh)  /* 78.. */ \
  X(chiExCd) X(chiExCd2) X(chiExCd3) X(chiExCd4) X(chiExCd5) X(chiOld)  /* 84.. */ \
  X(chiEldSz) X(chiPivo) X(chiFbPv) X(chiCandle) X(chiBar) X(chiLine)  /* 90.. */ \
  X(chiArms) X(chiCanAv) X(chiKaDk) X(chiAnWt) X(chiPF) X(chiKagi)  /* 96.. */ \
  X(chiRenko) X(chiSinNe) X(chiPtCan) X(chiPtKDk) X(chiSedai) X(chiPtPv)  /* 102.. */ \
  X(chiPvDn) X(chiKjEd) X(chiKjSt) X(chiIchiB) X(chiIchiY) X(chiAv1S)  /* 108.. */ \
  X(chiAv1B) X(chiAv2S) X(chiAv2B) X(chiAv3S) X(chiAv3B) X(chiAv1Dn)  /* 114.. */ \
  X(chiAv2Dn) X(chiAv3Dn) X(chiAvGcB) X(chiAvDcB) X(chiAvZB) X(chiAvAB)  /* 120.. */ \
  X(chiAvBB) X(chiAvCB) X(chiAv4B) X(chiAv5) X(chiHMAS) X(chiHMAR)  /* 126.. */ \
  X(chiKAMAS) X(chiKAMAK) X(chiMoMaD) X(chiAvKB) X(chiParaB) X(chiPivoD)  /* 132.. */ \
  X(chiFbPvD) X(chiNRD) X(chiSnkAB) X(chiSnkAW) X(chiSnkBB) X(chiSnkBW)  /* 138.. */ \
  X(chiBoAB) X(chiBoAW) X(chiBoBB) X(chiBoBW) X(chiKltBo) X(chiMACD)  /* 144.. */ \
  X(chiMACB) X(chiStc1) X(chiStc2) X(chiDMI1) X(chiDmiA) X(chiDMI2)  /* 150.. */ \
  X(chiVec) X(chiArn) X(chiCaAvO) X(chiCaAvs) X(chiAtrK) X(chiAtr)  /* 156.. */ \
  X(chiSGVaD) X(chiVwp1) X(chiVwp2) X(chiVwp3) X(chiPsyc) X(chiRSI1)  /* 162.. */ \
  X(chiRSI2) X(chiRSIBB) X(chiRSIMA) X(chiSRsi1) X(chiSRsi2) X(chiVd1)  /* 168.. */ \
  X(chiVd2) X(chiQQE) X(chiRCI1) X(chiRCI2) X(chiSto1) X(chiSto2)  /* 174.. */ \
  X(chiDSto) X(chiR1) X(chiR2) X(chiC1) X(chiC2) X(chiUo1)  /* 180.. */ \
  X(chiUo2) X(chiWAD) X(chiEld) X(chiSRoc1) X(chiSRoc2) X(chiCci1)  /* 186.. */ \
  X(chiCci2) X(chiCo1) X(chiCo2) X(chiShino) X(chiShin2) X(chiObv1)  /* 192.. */ \
  X(chiObv2) X(chiVo) X(chiSVR) X(chiFo) X(chiAd) X(chiExCdK)  /* 198.. */ \
  X(chiExCdNT) X(chiExCd2K) X(chiExCd3K) X(chiExCd4K) X(chiExCd5K) X(chiOldK)  /* 204.. */ \
  X(chiDkAv1) X(chiCvd) X(chiCpvd) X(chiCpvS) X(chiDeki) X(chiDvr3I)  /* 210.. */ \
  X(chiMarks) X(chiHg) X(chiTrade) X(chiSmTr) X(chiSim) X(chiDkFo)  /* 216.. */ \
  X(chiDkAv) X(chiDraw) X(chiTrLin) X(chiTreSk) X(chiDR) X(chiAsiA)  /* 222.. */ \
  X(chiHige) X(chiAsiB) X(chiAsiC) X(chiMado) X(chiHei) X(chiKt1)  /* 228.. */ \
  X(chiKt2) X(chiKt3) X(chiFibo) X(chiFiboC) X(chiFiboF) X(chiGann)  /* 234.. */ \
  X(chiJika) X(chiTrMk) X(chiTrAv) X(chiSmMk) X(chiSmAv) X(chiKvTr1)  /* 240.. */ \
  X(chiKvTr2) X(chiKvTr3) X(chiKv1) X(chiNone)  /* 246.. */

#define RUVELO_SIM_STEMS(X) \
  X(smDv1) X(smDv2) X(smDv3) X(smDv3I) X(smMn1) X(smIc0)  /* 2.. */ \
  X(smIc1) X(smIc2) X(smIc3) X(smIc4) X(smIc5) X(smIc21)  /* 8.. */ \
  X(smIc22) X(smIc23) X(smAv1S) X(smAv1) X(smAv2S) X(smAv2)  /* 14.. */ \
  X(smAv3S) X(smAv3) X(smAvA) X(ysAvA) X(smAvZ) X(smHm1)  /* 20.. */ \
  X(smHm2) X(smAm1) X(smKm1) X(smKm2) X(smAv4) X(smAv5)  /* 26.. */ \
  X(smTo1) X(smTrLn) X(smDR1) X(smAt1) X(smVv1) X(smPa1)  /* 32.. */ \
  X(smWd1) X(smHl1) X(smPv1) X(smFP1) X(smNr1) X(smSeA)  /* 38.. */ \
  X(smSeB) X(smBo1) X(smBoB1) X(smSqz1) X(smFrc1) X(smScal)  /* 44.. */ \
  X(smChs1) X(smMa1) X(smMa2) X(smMa3) X(smSc1) X(smSc2)  /* 50.. */ \
  X(smDm1) X(smDmA) X(smVc1) X(smMo1) X(smAr1) X(smCa1)  /* 56.. */ \
  X(smCa2) X(smCaS1) X(smSi1) X(smRk1) X(smKg1) X(smPf1)  /* 62.. */ \
  X(smAw1) X(smIY1) X(smKIY1) X(smSgV) X(smVw1) X(smVw2)  /* 68.. */ \
  X(smVw3) X(smPs1) X(smRs1) X(smRs2) X(smRsBB) X(smRsM1)  /* 74.. */ \
  X(smSRs1) X(smSRs2) X(smVd1) X(smVd2) X(smQq1) X(smRc1)  /* 80.. */ \
  X(smRc2) X(smSt1) X(smSt2) X(smDs1) X(smRr1) X(smRr2)  /* 86.. */ \
  X(smCc1) X(smCc2) X(smUo1) X(smUo2) X(smWa1) X(smEl1)  /* 92.. */ \
  X(smSR1) X(smSR2) X(smCi1) X(smCi2) X(smCo1) X(smCo2)  /* 98.. */ \
  X(smSh1) X(smSh2) X(smOb1) X(smOb2) X(smVo1) X(smSv1)  /* 104.. */ \
  X(smFo1) X(smAd1) X(smCpv1) X(smCv1) X(smSht) X(smS81)  /* 110.. */ \
  X(smS82) X(smS83) X(smAsA) X(smHi1) X(smAsB) X(smAsC)  /* 116.. */ \
  X(smMd1) X(smHe1) X(smSz1) X(smKt1) X(smKt2) X(smKt3)  /* 122.. */
// clang-format on

enum TChtItem : uint8_t {
#define RUVELO_X(Name) Name,
  RUVELO_CHT_ITEMS(RUVELO_X)
#undef RUVELO_X
};

inline constexpr int ChtItemCount = 250;  // chiDvr1 (0) .. chiNone (249)

enum TSimItem : uint8_t {
  smNone = 0,
  smNon1 = 1,
#define RUVELO_X(Stem) Stem##k,
  RUVELO_SIM_STEMS(RUVELO_X)
#undef RUVELO_X
      smYsmk,  // 128: the last buy signal, "様子見決済"
#define RUVELO_X(Stem) Stem##u,
  RUVELO_SIM_STEMS(RUVELO_X)
#undef RUVELO_X
      smYsmu,  // 255
};

inline constexpr int SimItemCount = 256;
inline constexpr int SimPairOffset = 127;  // sell item = buy item + 127

// A set of items: 256 bits, one per possible value. Used for the shown items,
// the simulated signals and the signal marks of a parameter set.
template <class TItem>
class TItemSet {
 public:
  constexpr TItemSet() = default;
  TItemSet(std::initializer_list<TItem> Items) {
    for (TItem i : Items) Include(i);
  }

  bool Contains(TItem Item) const { return Bits_.test(static_cast<uint8_t>(Item)); }
  void Include(TItem Item) { Bits_.set(static_cast<uint8_t>(Item)); }
  void Exclude(TItem Item) { Bits_.reset(static_cast<uint8_t>(Item)); }
  void Set(TItem Item, bool On) { Bits_.set(static_cast<uint8_t>(Item), On); }
  void Clear() { Bits_.reset(); }
  bool IsEmpty() const { return Bits_.none(); }
  int Count() const { return static_cast<int>(Bits_.count()); }

  const std::bitset<256>& Bits() const { return Bits_; }
  std::bitset<256>& Bits() { return Bits_; }

  TItemSet& operator+=(const TItemSet& o) {
    Bits_ |= o.Bits_;
    return *this;
  }
  TItemSet& operator-=(const TItemSet& o) {
    Bits_ &= ~o.Bits_;
    return *this;
  }
  TItemSet& operator*=(const TItemSet& o) {
    Bits_ &= o.Bits_;
    return *this;
  }
  friend TItemSet operator+(TItemSet a, const TItemSet& b) { return a += b; }
  friend TItemSet operator-(TItemSet a, const TItemSet& b) { return a -= b; }
  friend TItemSet operator*(TItemSet a, const TItemSet& b) { return a *= b; }
  friend bool operator==(const TItemSet& a, const TItemSet& b) { return a.Bits_ == b.Bits_; }

 private:
  std::bitset<256> Bits_;
};

using TChtItems = TItemSet<TChtItem>;
using TSimItems = TItemSet<TSimItem>;

// Value names ("chiAv1", "smAv1k"), with "," appended when WithComma: the
// form item sets are written in.
QString ChtItemToStr(TChtItem Item, bool WithComma = false);
QString SimItemToStr(TSimItem Item, bool WithComma = false);

// The item of a name, ignoring case. chiNone (smNone) for an empty or unknown
// name; smNone and smNon1 are never matched by name.
TChtItem StrToChtItem(const QString& Name);
TSimItem StrToSimItem(const QString& Name);

// True for the forecast signals, whose names begin with "ys".
bool IsYsSimItem(TSimItem Item);

// The partner of a signal: buy 2..128 gives its sell (+127), sell 129..255 its
// buy (-127); smNone and smNon1 give smNone.
TSimItem GetPairSimItem(TSimItem Item);
