// The results guard of the calculation-only display: every parameter set of
// every bar kind, on the sample codes and on generated files, computed the
// way a screening worker computes them, reduced to one digest per code and
// bar kind. The digests were taken before the display's calculation was made
// faster; a faster form that changes one bar field, signal flag or
// simulation total by one unit fails here.
//
// The digest covers, from the first computed bar to the last bar of the
// array, every field of every bar (dates as their bits, texts by their
// characters), then the run's positions relative to that first bar and the
// simulation totals. Where a digest differs, the message names the set.

#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/ChartFixture.h"
#include "common/XorShift.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "platform/ProgramFolder.h"
#include "signals/CandidateSearch.h"
#include "signals/SearchEvaluator.h"
#include "signals/SimCalc.h"
#include "signals/SimSearch.h"

namespace {

// FNV-1a over 64-bit words. With Words set it also keeps every word and,
// in Fields, the name of the field each word belongs to.
struct TDigest {
  uint64_t H = 1469598103934665603ull;
  std::vector<uint64_t>* Words = nullptr;
  std::vector<const char*>* Fields = nullptr;
  const char* Current = "";
  void Field(const char* Name) { Current = Name; }
  void Word(uint64_t v) {
    H ^= v;
    H *= 1099511628211ull;
    if (Words) Words->push_back(v);
    if (Fields) Fields->push_back(Current);
  }
  void Mix(Currency v) { Word(uint64_t(v.Raw())); }
  void Mix(double v) { Word(std::bit_cast<uint64_t>(v)); }
  void Mix(bool v) { Word(v ? 1 : 0); }
  void Mix(char v) { Word(uint64_t(uint8_t(v))); }
  void Mix(uint8_t v) { Word(v); }
  void Mix(uint16_t v) { Word(v); }
  void Mix(int v) { Word(uint64_t(int64_t(v))); }
  void Mix(QChar v) { Word(v.unicode()); }
  void Mix(const QString& v) {
    Word(uint64_t(v.size()));
    for (QChar c : v) Word(c.unicode());
  }
  template <class T, size_t N>
  void Mix(const std::array<T, N>& v) {
    for (const T& e : v) Mix(e);
  }
  void Mix(const TKbData& B) { Mix(B.St), Mix(B.Hi), Mix(B.Lo), Mix(B.Ed), Mix(B.Dk), Mix(B.Txt); }
  void Mix(const TExData& B) { Mix(B.ExEd), Mix(B.ExPer), Mix(B.ExRatio), Mix(B.ExDiff), Mix(B.ExRatio2); }
  void Mix(const TCaAvRec& B) { Mix(B.Op), Mix(B.Hi), Mix(B.Lo), Mix(B.Ed), Mix(B.Diff), Mix(B.DiffPct), Mix(B.Run); }
  void Mix(const TSgBoxRec& B) { Mix(B.Op), Mix(B.Hi), Mix(B.Lo), Mix(B.Ed), Mix(B.First), Mix(B.Last); }
  void Mix(const TMySimLedger& B) {
    Mix(B.Kinds), Mix(B.OrderQty), Mix(B.SettleQty), Mix(B.LimitQty), Mix(B.CancelQty), Mix(B.Position);
    Mix(B.AvPrice), Mix(B.SettlePrice), Mix(B.LimitPrice), Mix(B.CancelPrice), Mix(B.Cost), Mix(B.MarketValue);
    Mix(B.Realised), Mix(B.Favour), Mix(B.Adverse), Mix(B.Total), Mix(B.Rate);
  }
  void Mix(const TSimItems& v) {
    for (int i = 0; i < SimItemCount; ++i) Mix(v.Contains(TSimItem(i)));
  }
};

// Every field of the bar record, part by part. A digest that keeps its
// words also learns where each field's words begin.
#define RUVELO_FIELD(F) (D.Field(#F), D.Mix(B.F))
#define RUVELO_XFIELD(F) (D.Field(#F), D.Mix(B.X().F))
#define RUVELO_SFIELD(F) (D.Field(#F), D.Mix(B.S().F))
void MixBar(TDigest& D, const TData& B) {
  RUVELO_FIELD(Dt);
  RUVELO_FIELD(St);
  RUVELO_FIELD(Hi);
  RUVELO_FIELD(Lo);
  RUVELO_FIELD(Ed);
  RUVELO_FIELD(Ch);
  RUVELO_FIELD(Dk);
  RUVELO_FIELD(Uz);
  RUVELO_FIELD(Kz);
  RUVELO_FIELD(Uzz);
  RUVELO_FIELD(Kzz);
  RUVELO_FIELD(Sb);
  RUVELO_FIELD(Txt);
  RUVELO_FIELD(SessionTop);
  RUVELO_FIELD(ExDatas);
  RUVELO_XFIELD(SinNeHH);
  RUVELO_XFIELD(SinNeLL);
  RUVELO_XFIELD(SinNeEd);
  RUVELO_XFIELD(SinNeSt);
  RUVELO_XFIELD(SinNeCnt);
  RUVELO_XFIELD(KagiSt);
  RUVELO_XFIELD(KagiEd);
  RUVELO_XFIELD(KagiCnt);
  RUVELO_XFIELD(RenkoSt);
  RUVELO_XFIELD(RenkoEd);
  RUVELO_XFIELD(RenkoNew);
  RUVELO_XFIELD(RenkoCnt);
  RUVELO_XFIELD(PfSt);
  RUVELO_XFIELD(PfEd);
  RUVELO_XFIELD(PfUpRev);
  RUVELO_XFIELD(PfDnRev);
  RUVELO_XFIELD(PfNew);
  RUVELO_XFIELD(PfCnt);
  RUVELO_XFIELD(AnWtEd);
  RUVELO_XFIELD(AnWtDk);
  RUVELO_FIELD(CvdAdd);
  RUVELO_FIELD(CvdCum);
  RUVELO_FIELD(Cvd);
  RUVELO_FIELD(CvdRate);
  RUVELO_FIELD(CpvdCum);
  RUVELO_FIELD(Cpvd);
  RUVELO_FIELD(CpvS);
  RUVELO_XFIELD(PosBuyPct);
  RUVELO_XFIELD(PosSellPct);
  RUVELO_XFIELD(PosBuyQty);
  RUVELO_XFIELD(PosSellQty);
  RUVELO_XFIELD(PosBuyAv);
  RUVELO_XFIELD(PosSellAv);
  RUVELO_XFIELD(KbDatas);
  RUVELO_XFIELD(KbEdMax);
  RUVELO_XFIELD(KbEdMin);
  RUVELO_XFIELD(Old);
  RUVELO_XFIELD(OldDt);
  RUVELO_XFIELD(OldY);
  RUVELO_XFIELD(OldD);
  RUVELO_XFIELD(Av1U);
  RUVELO_XFIELD(Av2U);
  RUVELO_XFIELD(Av3U);
  RUVELO_XFIELD(Av1);
  RUVELO_XFIELD(Av2);
  RUVELO_XFIELD(Av3);
  RUVELO_XFIELD(Av1E1);
  RUVELO_XFIELD(Av1E2);
  RUVELO_XFIELD(Av1E3);
  RUVELO_XFIELD(Av2E1);
  RUVELO_XFIELD(Av2E2);
  RUVELO_XFIELD(Av2E3);
  RUVELO_XFIELD(Av3E1);
  RUVELO_XFIELD(Av3E2);
  RUVELO_XFIELD(Av3E3);
  RUVELO_XFIELD(Av1H);
  RUVELO_XFIELD(Av2H);
  RUVELO_XFIELD(Av3H);
  RUVELO_XFIELD(Av1L);
  RUVELO_XFIELD(Av2L);
  RUVELO_XFIELD(Av3L);
  RUVELO_XFIELD(Av1S);
  RUVELO_XFIELD(Av2S);
  RUVELO_XFIELD(Av3S);
  RUVELO_XFIELD(Av1B);
  RUVELO_XFIELD(Av2B);
  RUVELO_XFIELD(Av3B);
  RUVELO_XFIELD(Av1Cnt);
  RUVELO_XFIELD(Av2Cnt);
  RUVELO_XFIELD(Av3Cnt);
  RUVELO_XFIELD(AvZ1);
  RUVELO_XFIELD(AvZ2);
  RUVELO_XFIELD(AvZ3);
  RUVELO_XFIELD(AvZB);
  RUVELO_XFIELD(AvZCnt);
  RUVELO_XFIELD(AvA);
  RUVELO_XFIELD(AvB);
  RUVELO_XFIELD(AvC);
  RUVELO_XFIELD(Gmma);
  RUVELO_XFIELD(AvGcF);
  RUVELO_XFIELD(AvGcU);
  RUVELO_XFIELD(AvGcB);
  RUVELO_XFIELD(AvDcF);
  RUVELO_XFIELD(AvDcU);
  RUVELO_XFIELD(AvDcB);
  RUVELO_XFIELD(AvTrMk);
  RUVELO_XFIELD(AvTnMk);
  RUVELO_XFIELD(FrcMk);
  RUVELO_XFIELD(FrcSt);
  RUVELO_XFIELD(FrcCnt);
  RUVELO_XFIELD(FrcLo);
  RUVELO_XFIELD(FrcHi);
  RUVELO_XFIELD(AvK1);
  RUVELO_XFIELD(AvK2);
  RUVELO_XFIELD(AvK3);
  RUVELO_XFIELD(IchiTen);
  RUVELO_XFIELD(IchiKij);
  RUVELO_XFIELD(IchiTK);
  RUVELO_XFIELD(IchiB);
  RUVELO_XFIELD(IchiSkA);
  RUVELO_XFIELD(IchiSkB);
  RUVELO_XFIELD(IchiCh);
  RUVELO_XFIELD(IchiChIdx);
  RUVELO_XFIELD(Ichi2Ten);
  RUVELO_XFIELD(Ichi2Kij);
  RUVELO_XFIELD(Ichi2SkA);
  RUVELO_XFIELD(Ichi2SkB);
  RUVELO_XFIELD(Ichi2Ch);
  RUVELO_XFIELD(WdrCnt);
  RUVELO_XFIELD(HLBndH1);
  RUVELO_XFIELD(HLBndM1);
  RUVELO_XFIELD(HLBndL1);
  RUVELO_XFIELD(HLBndH2);
  RUVELO_XFIELD(HLBndM2);
  RUVELO_XFIELD(HLBndL2);
  RUVELO_XFIELD(Av4E1);
  RUVELO_XFIELD(Av4E2);
  RUVELO_XFIELD(Av4E3);
  RUVELO_XFIELD(Av4B);
  RUVELO_XFIELD(Av4Vol);
  RUVELO_XFIELD(Av4Trail);
  RUVELO_XFIELD(Av4SE1);
  RUVELO_XFIELD(Av4SE2);
  RUVELO_XFIELD(Av4SE3);
  RUVELO_XFIELD(Av4);
  RUVELO_XFIELD(Av5Fs);
  RUVELO_XFIELD(Av5Sl);
  RUVELO_XFIELD(Av5);
  RUVELO_XFIELD(Av5Vol);
  RUVELO_XFIELD(Av5Trail);
  RUVELO_XFIELD(HmaRaw);
  RUVELO_XFIELD(HmaAv2);
  RUVELO_XFIELD(HMAS);
  RUVELO_XFIELD(HMAR);
  RUVELO_XFIELD(Alma);
  RUVELO_XFIELD(Kama);
  RUVELO_XFIELD(KAMAS);
  RUVELO_XFIELD(KAMAK);
  RUVELO_XFIELD(MoMaPrice);
  RUVELO_XFIELD(MoMaSl);
  RUVELO_XFIELD(MoMaFs);
  RUVELO_XFIELD(MoMaRef);
  RUVELO_XFIELD(MoMaD);
  RUVELO_XFIELD(Vwap);
  RUVELO_XFIELD(VwapPrice);
  RUVELO_XFIELD(VwapS);
  RUVELO_XFIELD(Vwp1);
  RUVELO_XFIELD(VwapAv);
  RUVELO_XFIELD(Vwp2);
  RUVELO_XFIELD(Vwp3);
  RUVELO_XFIELD(BoAMid);
  RUVELO_XFIELD(BoASg);
  RUVELO_XFIELD(BoAUp3);
  RUVELO_XFIELD(BoAUp1);
  RUVELO_XFIELD(BoALo1);
  RUVELO_XFIELD(BoALo3);
  RUVELO_XFIELD(BoAB);
  RUVELO_XFIELD(BoBMid);
  RUVELO_XFIELD(BoBSg);
  RUVELO_XFIELD(BoBUp1);
  RUVELO_XFIELD(BoBLo1);
  RUVELO_XFIELD(BoBB);
  RUVELO_XFIELD(BoAW);
  RUVELO_XFIELD(BoBW);
  RUVELO_XFIELD(Bo4AUp);
  RUVELO_XFIELD(Bo4AMid);
  RUVELO_XFIELD(Bo4ALo);
  RUVELO_XFIELD(Bo4BUp);
  RUVELO_XFIELD(Bo4BMid);
  RUVELO_XFIELD(Bo4BLo);
  RUVELO_XFIELD(Bo4CUp);
  RUVELO_XFIELD(Bo4CMid);
  RUVELO_XFIELD(Bo4CLo);
  RUVELO_XFIELD(Bo4DUp);
  RUVELO_XFIELD(Bo4DMid);
  RUVELO_XFIELD(Bo4DLo);
  RUVELO_XFIELD(KeltAtr);
  RUVELO_XFIELD(KeltMid);
  RUVELO_XFIELD(KeltUp);
  RUVELO_XFIELD(KeltLo);
  RUVELO_XFIELD(KeltWd);
  RUVELO_XFIELD(KeltBoWd);
  RUVELO_XFIELD(KeltSqz);
  RUVELO_XFIELD(KltBo);
  RUVELO_XFIELD(EldSzAv);
  RUVELO_XFIELD(EldSzUp);
  RUVELO_XFIELD(ScalMk);
  RUVELO_XFIELD(ScalPr);
  RUVELO_XFIELD(ScalStop);
  RUVELO_XFIELD(PivoP);
  RUVELO_XFIELD(PivoR1);
  RUVELO_XFIELD(PivoR2);
  RUVELO_XFIELD(PivoHBOP);
  RUVELO_XFIELD(PivoS1);
  RUVELO_XFIELD(PivoS2);
  RUVELO_XFIELD(PivoLBOP);
  RUVELO_XFIELD(PivoD);
  RUVELO_XFIELD(PivoSt);
  RUVELO_XFIELD(PivoHi);
  RUVELO_XFIELD(PivoLo);
  RUVELO_XFIELD(PivoEd);
  RUVELO_XFIELD(FbPvL0);
  RUVELO_XFIELD(FbPvL1);
  RUVELO_XFIELD(FbPvL2);
  RUVELO_XFIELD(FbPvL3);
  RUVELO_XFIELD(FbPvL4);
  RUVELO_XFIELD(FbPvL5);
  RUVELO_XFIELD(FbPvL6);
  RUVELO_XFIELD(FbPvL7);
  RUVELO_XFIELD(FbPvL8);
  RUVELO_XFIELD(FbPvD);
  RUVELO_FIELD(MacdLine);
  RUVELO_FIELD(MacBLine);
  RUVELO_FIELD(MacdMid);
  RUVELO_FIELD(MacBMid);
  RUVELO_XFIELD(MacdSg);
  RUVELO_XFIELD(MacBSg);
  RUVELO_XFIELD(MACD);
  RUVELO_XFIELD(MACB);
  RUVELO_XFIELD(MacdU);
  RUVELO_XFIELD(MacBU);
  RUVELO_XFIELD(StcShort1);
  RUVELO_XFIELD(StcLong1);
  RUVELO_XFIELD(StcShort2);
  RUVELO_XFIELD(StcLong2);
  RUVELO_XFIELD(Stc1);
  RUVELO_XFIELD(StcLine2);
  RUVELO_XFIELD(DMI1);
  RUVELO_XFIELD(DmiMinus);
  RUVELO_XFIELD(Adx);
  RUVELO_XFIELD(DxAv);
  RUVELO_XFIELD(DmiDiff);
  RUVELO_XFIELD(DmiDiffCh);
  RUVELO_XFIELD(DmiBase);
  RUVELO_XFIELD(Dmi1U);
  RUVELO_XFIELD(Dx2);
  RUVELO_XFIELD(Adx2);
  RUVELO_XFIELD(Adxr2);
  RUVELO_XFIELD(Vec);
  RUVELO_XFIELD(VecSg);
  RUVELO_XFIELD(VecBase);
  RUVELO_XFIELD(InYoAv1);
  RUVELO_XFIELD(InYoAv2);
  RUVELO_XFIELD(InYoAv3);
  RUVELO_XFIELD(InYoAv4);
  RUVELO_XFIELD(KInYoAv1);
  RUVELO_XFIELD(KInYoAv2);
  RUVELO_XFIELD(KInYoAv3);
  RUVELO_XFIELD(KInYoAv4);
  RUVELO_XFIELD(KInYoAv5);
  RUVELO_XFIELD(Psyc);
  RUVELO_XFIELD(PsycBase);
  RUVELO_XFIELD(PsycU);
  RUVELO_XFIELD(RSI1);
  RUVELO_XFIELD(RsiLine2);
  RUVELO_XFIELD(Rsi1Up);
  RUVELO_XFIELD(Rsi1Dn);
  RUVELO_XFIELD(Rsi2Up);
  RUVELO_XFIELD(Rsi2Dn);
  RUVELO_XFIELD(Rsi1Base);
  RUVELO_XFIELD(Rsi1U);
  RUVELO_XFIELD(RsiB);
  RUVELO_XFIELD(RsiBUp);
  RUVELO_XFIELD(RsiBDn);
  RUVELO_XFIELD(RsiBAv);
  RUVELO_XFIELD(RSIBB);
  RUVELO_XFIELD(RsiBZ);
  RUVELO_XFIELD(RsiBBand1);
  RUVELO_XFIELD(RsiBBand2);
  RUVELO_XFIELD(RSIMU);
  RUVELO_XFIELD(RsiMaUp);
  RUVELO_XFIELD(RsiMaDn);
  RUVELO_XFIELD(RsiMaRsi);
  RUVELO_XFIELD(RsiMaSg);
  RUVELO_XFIELD(RsiMaD);
  RUVELO_XFIELD(RsiMaDU);
  RUVELO_XFIELD(SRsiRsi1);
  RUVELO_XFIELD(SRsiRsi2);
  RUVELO_XFIELD(SRsi1Up);
  RUVELO_XFIELD(SRsi1Dn);
  RUVELO_XFIELD(SRsi2Up);
  RUVELO_XFIELD(SRsi2Dn);
  RUVELO_XFIELD(SRsi1);
  RUVELO_XFIELD(SRsiLine2);
  RUVELO_XFIELD(Vd1);
  RUVELO_XFIELD(Vd1Sg);
  RUVELO_XFIELD(Vd1Base);
  RUVELO_XFIELD(Vd1U);
  RUVELO_XFIELD(QQEUp);
  RUVELO_XFIELD(QQEDn);
  RUVELO_XFIELD(QQERsi);
  RUVELO_XFIELD(QQE);
  RUVELO_XFIELD(QQEAtr);
  RUVELO_XFIELD(QQETrail);
  RUVELO_XFIELD(RCI1);
  RUVELO_XFIELD(RciLine2);
  RUVELO_XFIELD(RciLine3);
  RUVELO_XFIELD(RciBase);
  RUVELO_XFIELD(Rci1U);
  RUVELO_XFIELD(StoK);
  RUVELO_XFIELD(Sto1);
  RUVELO_XFIELD(Sto2);
  RUVELO_XFIELD(StoBase);
  RUVELO_XFIELD(Sto1U);
  RUVELO_XFIELD(Sto2U);
  RUVELO_XFIELD(DStoK1);
  RUVELO_XFIELD(DStoS1);
  RUVELO_XFIELD(DStoK2);
  RUVELO_XFIELD(DSto);
  RUVELO_XFIELD(DStoSg);
  RUVELO_XFIELD(Obv2);
  RUVELO_XFIELD(ObvAv1);
  RUVELO_XFIELD(ObvAv2);
  RUVELO_XFIELD(ObvDir);
  RUVELO_XFIELD(Vo);
  RUVELO_XFIELD(VoLine2);
  RUVELO_XFIELD(SVR);
  RUVELO_XFIELD(SvrE1);
  RUVELO_XFIELD(SvrE2);
  RUVELO_XFIELD(SvrE3);
  RUVELO_XFIELD(SvrSig);
  RUVELO_XFIELD(SvrF1);
  RUVELO_XFIELD(SvrF2);
  RUVELO_XFIELD(SvrF3);
  RUVELO_XFIELD(SvrAtr);
  RUVELO_XFIELD(SvrTrail);
  RUVELO_XFIELD(ForAv1);
  RUVELO_XFIELD(ForAv2);
  RUVELO_XFIELD(ForDiff);
  RUVELO_XFIELD(AdSum);
  RUVELO_XFIELD(Ad);
  RUVELO_XFIELD(Ad2);
  RUVELO_XFIELD(ArnUp);
  RUVELO_XFIELD(ArnDn);
  RUVELO_XFIELD(Arn);
  RUVELO_XFIELD(AtrBase);
  RUVELO_XFIELD(Atr);
  RUVELO_XFIELD(AtrK);
  RUVELO_XFIELD(VvsAtr);
  RUVELO_XFIELD(VvsHi);
  RUVELO_XFIELD(VvsLo);
  RUVELO_XFIELD(NrTr);
  RUVELO_XFIELD(NrRank);
  RUVELO_XFIELD(NrHi);
  RUVELO_XFIELD(NrLo);
  RUVELO_XFIELD(NRD);
  RUVELO_XFIELD(AtrBUp);
  RUVELO_XFIELD(AtrBUpMid);
  RUVELO_XFIELD(AtrBLoMid);
  RUVELO_XFIELD(AtrBLo);
  RUVELO_XFIELD(R1);
  RUVELO_XFIELD(RLine2);
  RUVELO_XFIELD(RBase);
  RUVELO_XFIELD(RU);
  RUVELO_XFIELD(C1Sum);
  RUVELO_XFIELD(C1);
  RUVELO_XFIELD(C1Rate);
  RUVELO_XFIELD(C2Sum);
  RUVELO_XFIELD(C2);
  RUVELO_XFIELD(C2Rate);
  RUVELO_XFIELD(Uo1);
  RUVELO_XFIELD(UoSg);
  RUVELO_XFIELD(UoBase);
  RUVELO_XFIELD(UoU);
  RUVELO_XFIELD(WADSum);
  RUVELO_XFIELD(WAD);
  RUVELO_XFIELD(WAD2);
  RUVELO_XFIELD(EldBase);
  RUVELO_XFIELD(Eld);
  RUVELO_XFIELD(EldBear);
  RUVELO_XFIELD(EldU);
  RUVELO_XFIELD(EldL);
  RUVELO_XFIELD(EldRate);
  RUVELO_XFIELD(SRocBase);
  RUVELO_XFIELD(SRocBase2);
  RUVELO_XFIELD(SRoc1);
  RUVELO_XFIELD(SRocLine2);
  RUVELO_XFIELD(SRocU);
  RUVELO_FIELD(CciAv);
  RUVELO_XFIELD(Cci1);
  RUVELO_XFIELD(CciSg);
  RUVELO_FIELD(CopRoc);
  RUVELO_XFIELD(Co1);
  RUVELO_XFIELD(CoSg);
  RUVELO_XFIELD(CoBase);
  RUVELO_XFIELD(CoU);
  RUVELO_XFIELD(Shin1);
  RUVELO_XFIELD(Shin2);
  RUVELO_XFIELD(CanShape);
  RUVELO_XFIELD(CanPos1);
  RUVELO_XFIELD(CanPat2);
  RUVELO_XFIELD(CanPos2);
  RUVELO_XFIELD(CanPat3);
  RUVELO_XFIELD(CanPos3);
  RUVELO_XFIELD(HigeMax);
  RUVELO_XFIELD(MadoCnt);
  RUVELO_XFIELD(HeiCnt);
  RUVELO_XFIELD(TrendNewCnt);
  RUVELO_XFIELD(MacdLinePct);
  RUVELO_XFIELD(MacdSgPct);
  RUVELO_XFIELD(MacdPct);
  RUVELO_XFIELD(MacdPctChg);
  RUVELO_XFIELD(MacBLinePct);
  RUVELO_XFIELD(MacBSgPct);
  RUVELO_XFIELD(MacBPct);
  RUVELO_XFIELD(MacBPctChg);
  RUVELO_XFIELD(AtrPct);
  RUVELO_XFIELD(AtrDsp);
  RUVELO_XFIELD(EldPct);
  RUVELO_XFIELD(EldBearPct);
  RUVELO_XFIELD(ForAv1Pct);
  RUVELO_XFIELD(ForAv2Pct);
  RUVELO_XFIELD(ForDiffPct);
  RUVELO_XFIELD(DkFlowPct);
  RUVELO_XFIELD(DkAv1Raw);
  RUVELO_XFIELD(DkAv2Raw);
  RUVELO_XFIELD(AvKB1);
  RUVELO_XFIELD(AvKB2);
  RUVELO_XFIELD(BoAUpSim);
  RUVELO_XFIELD(BoALoSim);
  RUVELO_XFIELD(BoBUpSim);
  RUVELO_XFIELD(BoBLoSim);
  RUVELO_XFIELD(VvsUpper);
  RUVELO_XFIELD(VvsLower);
  RUVELO_XFIELD(VvsDir);
  RUVELO_XFIELD(VvsFallCnt);
  RUVELO_XFIELD(VvsRiseCnt);
  RUVELO_XFIELD(EldSzK);
  RUVELO_XFIELD(EldSzU);
  RUVELO_XFIELD(EldSzKMin);
  RUVELO_XFIELD(EldSzUMax);
  RUVELO_XFIELD(Sin8Cnt);
  RUVELO_XFIELD(Sin8Rev);
  RUVELO_XFIELD(Sin8Cnt1);
  RUVELO_XFIELD(DkAv1);
  RUVELO_XFIELD(DkAv2);
  RUVELO_XFIELD(Deki);
  RUVELO_XFIELD(DkFlow);
  RUVELO_XFIELD(CaAv);
  RUVELO_XFIELD(SGVaD);
  RUVELO_XFIELD(SgBox);
  RUVELO_XFIELD(MoonAge);
  RUVELO_XFIELD(ArmsWidth);
  RUVELO_XFIELD(ParaHi);
  RUVELO_XFIELD(ParaLo);
  RUVELO_XFIELD(ParaB);
  RUVELO_XFIELD(ParaSar1);
  RUVELO_XFIELD(ParaSar2);
  RUVELO_XFIELD(SenkA);
  RUVELO_XFIELD(SenkB);
  RUVELO_XFIELD(SnkAB);
  RUVELO_XFIELD(SnkAW);
  RUVELO_XFIELD(SnkBB);
  RUVELO_XFIELD(SnkBW);
  RUVELO_XFIELD(TreSk);
  RUVELO_XFIELD(SnkAR);
  RUVELO_XFIELD(SnkAS);
  RUVELO_XFIELD(SnkBR);
  RUVELO_XFIELD(SnkBS);
  RUVELO_XFIELD(KgBrk);
  RUVELO_XFIELD(KgH);
  RUVELO_XFIELD(KgL);
  RUVELO_XFIELD(KgCnt);
  RUVELO_XFIELD(PfSgCnt);
  RUVELO_XFIELD(Sanyaku);
  RUVELO_XFIELD(SimIdx);
  RUVELO_XFIELD(HlCnt);
  RUVELO_XFIELD(HlExit);
  RUVELO_XFIELD(DrStop);
  RUVELO_XFIELD(DrTrack);
  RUVELO_XFIELD(AnWtCd);
  RUVELO_XFIELD(IchiKumo);
  RUVELO_XFIELD(ScalSt);
  RUVELO_XFIELD(DStoSt);
  RUVELO_XFIELD(SgvCnt);
  RUVELO_XFIELD(TrLnDir);
  RUVELO_XFIELD(MySimBuyState);
  RUVELO_XFIELD(MySimBuyCnt);
  RUVELO_XFIELD(MySimBuyRes);
  RUVELO_XFIELD(MySimSellState);
  RUVELO_XFIELD(MySimSellCnt);
  RUVELO_XFIELD(MySimSellRes);
  RUVELO_XFIELD(MySimBuyEntry);
  RUVELO_XFIELD(MySimBuyExit);
  RUVELO_XFIELD(MySimBuyLimit);
  RUVELO_XFIELD(MySimBuyAmount);
  RUVELO_XFIELD(MySimSellEntry);
  RUVELO_XFIELD(MySimSellExit);
  RUVELO_XFIELD(MySimSellLimit);
  RUVELO_XFIELD(MySimSellAmount);
  RUVELO_SFIELD(SimFlags);
  RUVELO_SFIELD(SimRuns);
  RUVELO_SFIELD(SimState);
  RUVELO_SFIELD(SimSide);
  RUVELO_SFIELD(SimBuyExit);
  RUVELO_SFIELD(SimSellExit);
  RUVELO_SFIELD(SimGapMark);
  RUVELO_SFIELD(SimBuyGain);
  RUVELO_SFIELD(SimSellGain);
  RUVELO_SFIELD(SimBuyGainPct);
  RUVELO_SFIELD(SimSellGainPct);
  RUVELO_SFIELD(SimRealSum);
  RUVELO_SFIELD(SimBuyResult);
  RUVELO_SFIELD(SimSellResult);
  RUVELO_SFIELD(SimProfit);
  RUVELO_SFIELD(SimBuyCnt);
  RUVELO_SFIELD(SimSellCnt);
  RUVELO_SFIELD(SimAllRun);
  RUVELO_SFIELD(SimEntryIdx);
  RUVELO_SFIELD(SimEntryPrice);
  RUVELO_SFIELD(SimKtLevels);
  RUVELO_SFIELD(WeekBuyMark);
  RUVELO_SFIELD(WeekSellMark);
  RUVELO_SFIELD(SimPosBuyCnt);
  RUVELO_SFIELD(SimPosBuyCnt2);
  RUVELO_SFIELD(SimPosBuyAv);
  RUVELO_SFIELD(SimPosBuyPr2);
  RUVELO_SFIELD(SimPosSellCnt);
  RUVELO_SFIELD(SimPosSellCnt2);
  RUVELO_SFIELD(SimPosSellTotal);
  RUVELO_SFIELD(SimPosSellPr2);
  RUVELO_SFIELD(SimPosFlags);
  RUVELO_SFIELD(BuyQty);
  RUVELO_SFIELD(BuyPrice);
  RUVELO_SFIELD(SellQty);
  RUVELO_SFIELD(SellPrice);
  RUVELO_SFIELD(InQty);
  RUVELO_SFIELD(InPrice);
  RUVELO_SFIELD(OutQty);
  RUVELO_SFIELD(OutPrice);
  RUVELO_SFIELD(MySim);
}
#undef RUVELO_FIELD
#undef RUVELO_XFIELD
#undef RUVELO_SFIELD

void MixTotals(TDigest& D, const TSimTotals& T) {
  D.Mix(T.RateSum), D.Mix(T.AmountSum), D.Mix(T.WinCnt), D.Mix(T.LoseCnt), D.Mix(T.WinMoney), D.Mix(T.LoseMoney);
  D.Mix(T.BuySigTotal), D.Mix(T.SellSigTotal), D.Mix(T.SigCnts), D.Mix(T.LowClose), D.Mix(T.HighClose);
  D.Mix(T.MaxFav), D.Mix(T.MinAdv), D.Mix(T.LastFavPct), D.Mix(T.LastAdvPct), D.Mix(T.MaxFavPct), D.Mix(T.MinAdvPct);
  D.Mix(T.Participants), D.Mix(T.LastDt), D.Mix(T.LastEd);
}

// One calculation-only display: its bars from the first computed one, the
// run's positions relative to it and the simulation totals.
uint64_t DisplayDigest(const TChartA& C) {
  TDigest d;
  const int from = std::max(C.GetCalcStart(), 0);
  d.Mix(int(C.Datas.size()) - from);
  for (int pos : {C.FCdsHigh, C.SIndex, C.EIndex, C.LastIdx}) d.Mix(pos - from);
  d.Mix(C.PricedCnt);
  for (size_t i = size_t(from); i < C.Datas.size(); ++i) MixBar(d, C.Datas[i]);
  MixTotals(d, C.SimTotals);
  return d.H;
}

// A deterministic walk of bars around 1,000 yen with volume and margin
// figures; Step gives the date of bar I.
template <class TStep>
std::vector<TPriceRec> WalkRecs(int Count, TStep Step) {
  TXorShift next;
  std::vector<TPriceRec> recs;
  int64_t close = 1000;
  for (int i = 0; i < Count; ++i) {
    TPriceRec r;
    const int64_t open = close + int64_t(next() % 11) - 5;
    close = std::max<int64_t>(100, close + int64_t(next() % 41) - 20);
    r.Dt = Step(i);
    r.St = Currency(open);
    r.Ed = Currency(close);
    r.Hi = Currency(std::max(open, close) + int64_t(next() % 8));
    r.Lo = Currency(std::min(open, close) - int64_t(next() % 8));
    r.Ch = r.Ed;
    r.Dk = Currency(int64_t(50000 + next() % 500000));
    r.Uz = Currency(int64_t(100000 + next() % 5000));
    r.Kz = Currency(int64_t(80000 + next() % 5000));
    r.Sb = Currency::FromRaw(int64_t(10000 + next() % 30000));
    recs.push_back(r);
  }
  return recs;
}

// The generated files of the bar kinds: weekdays of daily bars, weeks,
// months, and one-minute bars of the two Tokyo sessions.
std::vector<TPriceRec> Generated(TChartStyle Style) {
  switch (Style) {
    case chtDay: {
      TDateTime d = EncodeDate(2006, 1, 4);
      return WalkRecs(2000, [&d](int) {
        const TDateTime r = d;
        d += DayOfWeek(d) == 6 ? 3 : 1;
        return r;
      });
    }
    case chtWeek:
      return WalkRecs(1000, [](int i) { return EncodeDate(2006, 1, 2) + 7 * i; });
    case chtMon:
      return WalkRecs(480, [](int i) { return EncodeDate(1986 + i / 12, i % 12 + 1, 1); });
    default: {
      TDateTime day = EncodeDate(2025, 3, 3);
      int minute = 9 * 60;
      return WalkRecs(3000, [&](int) {
        const TDateTime r = day + minute / 1440.0;
        ++minute;
        if (minute == 11 * 60 + 30) minute = 12 * 60 + 30;
        if (minute == 15 * 60 + 30) {
          minute = 9 * 60;
          day += DayOfWeek(day) == 6 ? 3 : 1;
        }
        return r;
      });
    }
  }
}

struct TDigestCase {
  const char* Name;
  const char* Code;
  TChartStyle Style;
  bool Sample;         // the sample data's file, else the generated one
  bool PatternSearch;  // the old-price pattern search on (slow: one case has it)
  uint64_t Digest;
};

// clang-format off
const TDigestCase DigestCases[] = {
    {"generated daily",    "1301",     chtDay, false, false, 0x21378a8da3631f3bull},
    {"generated weekly",   "1301",     chtWeek, false, false, 0x64285ef024aafab4ull},
    {"generated monthly",  "1301",     chtMon, false, false, 0xe26e3361de815dabull},
    {"generated minute",   "1301",     chtFun, false, false, 0x5a3139edc79628a9ull},
    {"1332 daily",         "1332",     chtDay, true,  true,  0x9c5ed4d784a694d4ull},
    {"1332 weekly",        "1332",     chtWeek, true,  false, 0x0d5a61aeb341cf89ull},
    {"1332 monthly",       "1332",     chtMon, true,  false, 0xd7164dd99edb0125ull},
    {"1332 minute",        "1332",     chtFun, true,  false, 0xdd9774ad65ccd2e8ull},
    {"998407 daily",       "998407",   chtDay, true,  false, 0x1d6fcc668349da6eull},
    {"998407 weekly",      "998407",   chtWeek, true,  false, 0x4ef4afff815afc83ull},
    {"998407 monthly",     "998407",   chtMon, true,  false, 0x39420a589305e0adull},
    {"998407 minute",      "998407",   chtFun, true,  false, 0x9b243818f5963bcfull},
    {"USDJPY=X daily",     "USDJPY=X", chtDay, true,  false, 0x6dd2207e18048b09ull},
    {"USDJPY=X weekly",    "USDJPY=X", chtWeek, true,  false, 0x77a7b2f1ab77d1e5ull},
    {"USDJPY=X monthly",   "USDJPY=X", chtMon, true,  false, 0x4082a594d6cee837ull},
    {"USDJPY=X minute",    "USDJPY=X", chtFun, true,  false, 0xf89e48f59056a460ull},
    {"^DJI daily",         "%5EDJI",   chtDay, true,  false, 0x4eb1642827864a2full},
    {"^DJI weekly",        "%5EDJI",   chtWeek, true,  false, 0xa6eb17978a4b64d2ull},
    {"^DJI monthly",       "%5EDJI",   chtMon, true,  false, 0x43b8f502d4b595c9ull},
    {"^DJI minute",        "%5EDJI",   chtFun, true,  false, 0x062be79a7133c9e8ull},
};
// clang-format on

// A shared set (2..28) whose parameters, items and thresholds equal those of
// an earlier shared set computes the same display: it is left out.
bool SameAsEarlierSharedSet(TChartStyle Style, int Mode) {
  if (Mode < 2 || Mode >= CodeSetFirst) return false;
  const size_t m = size_t(Mode);
  for (size_t k = 2; k < m; ++k)
    if (ChartParams[Style][k] == ChartParams[Style][m] && ChtSlots[Style][k] == ChtSlots[Style][m] &&
        ChtSimThs[Style][k] == ChtSimThs[Style][m])
      return true;
  return false;
}

class DisplayDigestTest : public ChartTest, public ::testing::WithParamInterface<TDigestCase> {
 protected:
  // The default style settings, the generated daily file as "1301" and a
  // longer one (the same bars and 700 more) as "1302", for the tests that
  // display several codes on one chart.
  static void WriteDailyPair() {
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
    Write("1301", chtDay, Generated(chtDay));
    std::vector<TPriceRec> longer = Generated(chtDay);
    const std::vector<TPriceRec> more =
        WalkRecs(700, [](int i) { return EncodeDate(2014, 1, 6) + 7 * (i / 5) + i % 5; });
    longer.insert(longer.end(), more.begin(), more.end());
    Write("1302", chtDay, longer);
  }
};

// Every chart item computed and, where a set takes its signals from the
// shared tables, every signal chosen. A generated file is displayed with
// every parameter set in turn on one chart, as a worker displays them; a
// sample file with the chart's first set.
TEST_P(DisplayDigestTest, EveryParameterSetKeepsItsResults) {
  const TDigestCase& c = GetParam();
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  const QString code = QString::fromLatin1(c.Code);
  const QString target = PricePath(code, c.Style);
  if (c.Sample)
    ASSERT_TRUE(QFile::copy(SampleSourceFolder() + QFileInfo(target).fileName(), target));
  else
    Write(code, c.Style, Generated(c.Style));
  TChtItems every;
  for (int i = 0; i < ChtItemCount; ++i) every.Include(TChtItem(i));
  TSimItems chosen;
  for (int s = 2; s < SimItemCount; ++s) chosen.Include(TSimItem(s));
  if (!c.PatternSearch) {
    every.Exclude(chiShift);
    chosen.Exclude(smShtk);
    chosen.Exclude(smShtu);
  }
  ChtItemSets[c.Style] = every;
  for (TItemSetRec& set : ChtSlots[c.Style]) set.Simulations = chosen;
  SetChartSignals(&SimCalcService());

  TChartA chart;
  chart.SetStyle(c.Style);
  TDigest all;
  QStringList sets;
  for (int mode = 0; mode < (c.Sample ? 1 : ChartSetCount); ++mode) {
    if (SameAsEarlierSharedSet(c.Style, mode)) continue;
    chart.SetIniMode(mode);
    chart.ShowKabuka(code, true, true);
    ASSERT_GE(chart.FCdsHigh, 0) << "set " << mode;
    const uint64_t d = DisplayDigest(chart);
    all.Word(d);
    sets << QStringLiteral("%1:%2").arg(mode).arg(d, 16, 16, QLatin1Char('0'));
  }
  SetChartSignals(nullptr);
  EXPECT_EQ(all.H, c.Digest) << c.Name << " 0x" << QString::number(all.H, 16).toStdString() << "\nper set "
                             << sets.join(' ').toStdString();
}

// Every bar of the array, the bars before the first computed one included:
// what a chart holds after a display whatever came before it.
uint64_t ArrayDigest(const TChartA& C) {
  TDigest d;
  d.Mix(int(C.Datas.size()));
  for (const TData& b : C.Datas) MixBar(d, b);
  return d.H;
}

// Writes a pattern no display computes over whatever an earlier display
// may have left in the indicator blocks: every byte of the blocks from From
// on (the earlier display's first computed bar, from which it wrote whole
// blocks), and below it every byte that differs from a reset block (the
// fields it wrote there). The block's three texts keep their values.
void SmashIndicatorBlocks(TChartA& C, int From) {
  static const TDataIdx blank{};
  const auto* z = reinterpret_cast<const unsigned char*>(&blank);
  std::vector<bool> text(sizeof(TDataIdx));
  for (const TKbData& kb : blank.KbDatas) {
    const size_t at = size_t(reinterpret_cast<const unsigned char*>(&kb.Txt) - z);
    for (size_t k = at; k < at + sizeof(QString); ++k) text[k] = true;
  }
  for (size_t i = 0; i < C.Datas.size(); ++i) {
    TDataIdx* x = C.Datas[i].IdxBlock();
    if (!x) continue;  // no display wrote this bar
    auto* p = reinterpret_cast<unsigned char*>(x);
    for (size_t k = 0; k < sizeof(TDataIdx); ++k)
      if (!text[k] && (int(i) >= From || p[k] != z[k])) p[k] = uint8_t(0xA5 ^ (k * 7));
  }
}

// A worker's chart resets the indicator blocks of a display's bars only
// where an earlier display may have written them: after each display of a
// sequence of sets and codes it holds, on every bar, what a chart whose
// blocks were all reset before each display holds; and so does a chart
// whose blocks held a pattern no display computes wherever an earlier
// display may have written (the field a reset misses keeps the pattern).
// Every set of the generated daily file in turn, between them a longer file
// of another code and displays with no items.
TEST_F(DisplayDigestTest, APartlyResetChartHoldsWhatAWhollyResetOneHolds) {
  WriteDailyPair();
  TChtItems every;
  for (int i = 0; i < ChtItemCount; ++i) every.Include(TChtItem(i));
  // Without the drawn trend lines: their signals are computed at every load
  // over every bar, and a display after that resets every block.
  every.Exclude(chiShift);
  every.Exclude(chiTrLin);
  TSimItems chosen;
  for (int s = 2; s < SimItemCount; ++s) chosen.Include(TSimItem(s));
  for (TSimItem s : {smShtk, smShtu, smTrLnk, smTrLnu}) chosen.Exclude(s);
  SetChartSignals(&SimCalcService());

  // Some shared sets reach far before the first computed bar: a lagging
  // span, an average shifted back and new-price bars over long windows.
  for (int mode = 2; mode < CodeSetFirst; mode += 4) {
    TChartParam& p = ChartParams[chtDay][size_t(mode)];
    p.IchiC1 = 700;
    p.Ave1S = -600;
    p.Sinne1 = 500;
  }

  TChartA partly(true), wholly(true), smashed(true);
  partly.SetStyle(chtDay);
  wholly.SetStyle(chtDay);
  smashed.SetStyle(chtDay);
  int shown = 0;
  auto show = [&](const char* Code, int Mode, bool Items) {
    ChtItemSets[chtDay] = Items ? every : TChtItems{};
    for (TItemSetRec& set : ChtSlots[chtDay]) set.Simulations = Items ? chosen : TSimItems{};
    const TItemSetRec kept = ChtSlots[chtDay][size_t(Mode)];
    if (!Items) ChtSlots[chtDay][size_t(Mode)].ChtIndexs = TChtItems{};
    for (TChartA* c : {&partly, &wholly, &smashed}) {
      if (c == &wholly) c->ClearIdx(0, int(c->Datas.size()) - 1);
      if (c == &smashed) SmashIndicatorBlocks(*c, c->GetCalcStart());
      c->SetIniMode(Mode);
      c->ShowKabuka(QString::fromLatin1(Code), true, true);
    }
    ChtSlots[chtDay][size_t(Mode)] = kept;
    ++shown;
    ASSERT_GE(partly.FCdsHigh, 0) << Code << " set " << Mode;
    EXPECT_EQ(ArrayDigest(partly), ArrayDigest(wholly)) << Code << " set " << Mode << " display " << shown;
    EXPECT_EQ(ArrayDigest(smashed), ArrayDigest(wholly))
        << Code << " set " << Mode << " display " << shown << " over a pattern";
  };
  for (int mode = 0; mode < ChartSetCount; ++mode) {
    if (SameAsEarlierSharedSet(chtDay, mode)) continue;
    show(mode % 3 == 1 ? "1302" : "1301", mode, true);
    // A shared set with no items: the next display starts from the blocks
    // this one reset.
    if (mode % 5 == 4) show("1301", 2 + mode % 27, false);
  }
  SetChartSignals(nullptr);
}

// Where two charts' last displays first differ, empty where they agree:
// the first computed bar, bar count and positions, then from the first
// computed bar on the first differing field (and its word within the field,
// an array's index), then the simulation totals.
std::string FirstDifference(const TChartA& A, const TChartA& B) {
  const int from = std::max(A.GetCalcStart(), 0);
  if (from != std::max(B.GetCalcStart(), 0) || A.Datas.size() != B.Datas.size())
    return "first computed bar or bar count";
  const int posA[] = {A.FCdsHigh, A.SIndex, A.EIndex, A.LastIdx, A.PricedCnt};
  const int posB[] = {B.FCdsHigh, B.SIndex, B.EIndex, B.LastIdx, B.PricedCnt};
  if (!std::equal(std::begin(posA), std::end(posA), std::begin(posB))) return "positions";
  for (size_t i = size_t(from); i < A.Datas.size(); ++i) {
    std::vector<uint64_t> wa, wb;
    std::vector<const char*> fa;
    TDigest da, db;
    da.Words = &wa, da.Fields = &fa, db.Words = &wb;
    MixBar(da, A.Datas[i]);
    MixBar(db, B.Datas[i]);
    const auto [ia, ib] = std::mismatch(wa.begin(), wa.end(), wb.begin(), wb.end());
    if (ia == wa.end() && ib == wb.end()) continue;
    const size_t w = size_t(ia - wa.begin());
    size_t first = w;
    while (first > 0 && w < fa.size() && std::string_view(fa[first - 1]) == fa[w]) --first;
    return "bar " + std::to_string(i) + " field " + (w < fa.size() ? fa[w] : "?") + " word " +
           std::to_string(w - first) + " (" + (ia == wa.end() ? std::string("end") : std::to_string(int64_t(*ia))) +
           " / " + (ib == wb.end() ? std::string("end") : std::to_string(int64_t(*ib))) + ")";
  }
  TDigest ta, tb;
  MixTotals(ta, A.SimTotals);
  MixTotals(tb, B.SimTotals);
  return ta.H == tb.H ? std::string() : "simulation totals";
}

// A screening worker reuses one calculation-only chart for every code and
// set: a result must not depend on the order codes are screened in. Each
// set of the generated daily file, displayed on a chart right after another
// display, computes from its first computed bar on what it computes on a
// chart made for it.
//
// Only that part is compared. A load computes the trend-line signals over
// every bar before the code's own settings are read, on the item sets the
// chart holds then: on a reused chart those the last load left (with the
// required items added), on a new one the sets it was made with. For the
// chart's own sets (0, 1, 29..33) the flags of the bars before the first
// computed bar therefore differ; the display itself recomputes from its
// first computed bar.
TEST_F(DisplayDigestTest, AReusedChartComputesWhatAFreshOneComputes) {
  WriteDailyPair();
  TChtItems every;
  for (int i = 0; i < ChtItemCount; ++i) every.Include(TChtItem(i));
  every.Exclude(chiShift);
  TSimItems chosen;
  for (int s = 2; s < SimItemCount; ++s) chosen.Include(TSimItem(s));
  chosen.Exclude(smShtk);
  chosen.Exclude(smShtu);
  ChtItemSets[chtDay] = every;
  for (TItemSetRec& set : ChtSlots[chtDay]) set.Simulations = chosen;
  SetChartSignals(&SimCalcService());

  // The chart as a worker makes it, before each set a longer file of
  // another code with another set; and as a window's chart is made (a
  // display asked for as calculation-only makes it so), before each set the
  // set before on the same code, as the digests above are taken.
  struct TOrder {
    bool Worker;
    const char* Before;
    int Offset;
  };
  const TOrder orders[] = {{true, "1302", 17}, {false, "1301", ChartSetCount - 1}};
  QStringList differ;
  for (const TOrder& o : orders) {
    TChartA reused(o.Worker);
    reused.SetStyle(chtDay);
    for (int mode = 0; mode < ChartSetCount; ++mode) {
      if (SameAsEarlierSharedSet(chtDay, mode)) continue;
      reused.SetIniMode((mode + o.Offset) % ChartSetCount);
      reused.ShowKabuka(QString::fromLatin1(o.Before), true, true);
      reused.SetIniMode(mode);
      reused.ShowKabuka(QStringLiteral("1301"), true, true);
      TChartA fresh(o.Worker);
      fresh.SetStyle(chtDay);
      fresh.SetIniMode(mode);
      fresh.ShowKabuka(QStringLiteral("1301"), true, true);
      ASSERT_GE(fresh.FCdsHigh, 0) << "set " << mode;
      const std::string d = FirstDifference(fresh, reused);
      if (!d.empty())
        differ << QStringLiteral("%1 chart after %2, set %3: %4")
                      .arg(o.Worker ? "worker" : "window", o.Before)
                      .arg(mode)
                      .arg(QString::fromStdString(d));
    }
  }
  SetChartSignals(nullptr);
  EXPECT_TRUE(differ.isEmpty()) << differ.join('\n').toStdString();
}

// The simulation search searches the chosen signals of sets 1 and 0 on
// equal parameters, one after the other with other computations between:
// the second search runs the first one's last redraw at once, with no
// computation of its own start, and takes its rows. The chart then holds, on
// every bar and in every record the searches read later, what it holds when
// every evaluation of the second search is computed; and a signal step
// computed next gives the same bars and totals. When the prices changed in
// between, or signal marks were left before the first computed bar, the
// redraw's bars show it and the second search computes from its own start;
// so it does when set 0 compares with another code on a weekly chart (whose
// own parameters do not hold the codes).
TEST_F(DisplayDigestTest, ASearchTakenFromTheLastRedrawOfAnEarlierOneHoldsWhatComputingItHolds) {
  WriteDailyPair();
  for (const char* code : {"1301", "1302"}) Write(code, chtWeek, Generated(chtWeek));
  TSimItems chosen;
  for (TSimItem b : {smAv1k, smHm1k, smMa1k, smRs1k, smSt1k, smCi1k}) chosen += TSimItems{b, GetPairSimItem(b)};
  for (TChartStyle st : {chtDay, chtWeek}) {
    ChtSlots[st][0].Simulations = ChtSlots[st][1].Simulations = chosen;
    ChartParams[st][1] = ChartParams[st][0];
  }
  SetChartSignals(&SimCalcService());

  struct TEnd {
    uint64_t Bars = 0;
    std::vector<std::string> Rows;
    TShiftSims Shifts;
    TSimThRec Ths;
    QString Marks;
  };
  auto endOf = [](const TChartA& C) {
    TEnd e;
    e.Bars = ArrayDigest(C);
    for (const TScreRec& r : C.ScreList)
      e.Rows.push_back(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                           .arg(r.Name)
                           .arg(r.BuyCnt)
                           .arg(r.SellCnt)
                           .arg(r.BuyProfit.Raw())
                           .arg(r.SellProfit.Raw())
                           .arg(int(r.Sim))
                           .arg(r.Param)
                           .toStdString());
    e.Shifts = C.ShiftSims;
    e.Ths = C.GetSimThs();
    const size_t m = size_t(C.IniMode);
    e.Marks = QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(int(C.DvrCode1[m]))
                  .arg(int(C.DvrCode2[m]))
                  .arg(int(C.DvrSeason[m]))
                  .arg(int(C.DvrSeasonLast[m]))
                  .arg(C.LastSimMk[m]);
    return e;
  };
  struct TRun {
    TEnd AfterSearch;
    std::unique_ptr<TChartA> Chart;
    int Reused = 0;
  };
  // Between the searches: nothing, prices moved from the first computed bar
  // on, signal marks left before it (as a set showing a longer span leaves
  // them), or set 0's first comparison code changed on a weekly chart.
  enum TMove { Still, Shown, Before, Codes };
  auto run = [&](bool AReuse, TMove AMove) {
    // The daily entries of sets 0 and 1 alike again (the codes).
    ChartParams[chtDay][0] = ChartParams[chtDay][1];
    TRun r;
    r.Chart = std::make_unique<TChartA>(true);
    TChartA& c = *r.Chart;
    c.SetStyle(AMove == Codes ? chtWeek : chtDay);
    c.SetIniMode(1);
    c.ShowKabuka(QStringLiteral("1301"), true, true);
    c.Search.Searching = true;
    std::optional<TCandidateReuse> reuse;
    if (AReuse) reuse.emplace(c);
    SearchCandidates(c, 1, true, ChartSearchEvaluator());
    c.SimCalc();
    c.IniMode = 0;
    if (AMove == Shown)
      for (int i = c.GetCalcStart(); i <= c.FCdsHigh; i += 3)
        c.Datas[size_t(i)].Ed = c.Datas[size_t(i)].Ed + Currency(1);
    if (AMove == Before)
      for (int i = 0; i < c.GetCalcStart(); i += 3) c.Datas[size_t(i)].S().SimSide = 1;
    if (AMove == Codes) c.SetExCd(1, QStringLiteral("1302"));
    c.ShowKabuka(-1, -1, false);
    SearchCandidates(c, 1, true, ChartSearchEvaluator());
    r.AfterSearch = endOf(c);
    c.SimCalc();
    c.Search.Searching = false;
    if (reuse) r.Reused = reuse->Reused();
    return r;
  };
  for (TMove move : {Still, Shown, Before, Codes}) {
    SCOPED_TRACE(move == Still    ? "same prices"
                 : move == Shown  ? "prices moved"
                 : move == Before ? "marks left before the span"
                                  : "another comparison code");
    const TRun taken = run(true, move);
    const TRun computed = run(false, move);
    EXPECT_EQ(taken.Reused, move == Still ? 1 : 0);
    EXPECT_FALSE(computed.AfterSearch.Rows.empty());
    EXPECT_EQ(taken.AfterSearch.Bars, computed.AfterSearch.Bars);
    EXPECT_EQ(taken.AfterSearch.Rows, computed.AfterSearch.Rows);
    EXPECT_TRUE(std::equal(taken.AfterSearch.Shifts.begin(), taken.AfterSearch.Shifts.end(),
                           computed.AfterSearch.Shifts.begin(), computed.AfterSearch.Shifts.end(),
                           [](const TShiftSim& a, const TShiftSim& b) {
                             return a.Dt == b.Dt && a.Buy == b.Buy && a.Sell == b.Sell;
                           }));
    EXPECT_TRUE(taken.AfterSearch.Ths == computed.AfterSearch.Ths);
    EXPECT_EQ(taken.AfterSearch.Marks, computed.AfterSearch.Marks);
    EXPECT_EQ(ArrayDigest(*taken.Chart), ArrayDigest(*computed.Chart));
    EXPECT_EQ(FirstDifference(*taken.Chart, *computed.Chart), "");
  }
  SetChartSignals(nullptr);
}

// Everything a worker's search leaves on its chart for the write-back, the
// saved settings and the next code: every field of every bar, the run's
// positions, statistics and records, the marks and results of every set,
// the indicator context and, through the readers of the family states, the
// states themselves.
uint64_t SearchEndDigest(TChartA& C) {
  TDigest d;
  d.Word(ArrayDigest(C));
  MixTotals(d, C.SimTotals);
  for (int v : {C.FCdsHigh,        C.SIndex,      C.EIndex,      C.LastIdx,          C.PricedCnt,   C.NewSessCnt,
                C.HiIdx,           C.LoIdx,       C.FunMinutes,  C.LoadedMinutes,    C.IniMode,     C.TrendLastPeak,
                C.TrendLastTrough, C.PtCanHiIdx,  C.PtCanLoIdx,  C.SedaiHiIdx,       C.SedaiLoIdx,  C.PfCursor,
                C.KagiCursor,      C.RenkoCursor, C.SinNeCursor, C.PtCanCursor,      C.SedaiCursor, C.ExCdIdx,
                C.ExCdLastIdx,     C.CalcSessIdx, C.CursorIdx,   C.CursorMark,       C.SessionNo,   C.CurSignal,
                C.LinkIdxS,        C.LinkIdxE,    C.MadoCount,   int(C.Datas.size())})
    d.Mix(v);
  for (Currency v :
       {C.EdMin,          C.EdMax,         C.AveBody,       C.AveDaikin,  C.DspAveDk,  C.AvRangeRate, C.SnkAWMax,
        C.SnkAWMin,       C.BoAWMax,       C.BoAWMin,       C.BoBWMax,    C.BoBWMin,   C.DekiCenter,  C.TrendLastEd,
        C.TrendTurnLevel, C.MacdHistScale, C.MacBHistScale, C.MaxMargin,  C.ArmsPos,   C.PtCanHi,     C.PtCanLo,
        C.PtKDkMax,       C.PtPvHi,        C.PtPvLo,        C.SedaiHi,    C.SedaiLo,   C.OldMax,      C.OldMin,
        C.ExCdBaseEd,     C.ExCdSpan,      C.ExCdLastEd,    C.ShiftYosoH, C.ShiftYosoP})
    d.Mix(v);
  for (double v : {C.SDate, C.EDate, C.KeepEDate, C.CalcSessDt, C.DkScale}) d.Mix(v);
  d.Mix(C.ExCdFlag);
  d.Mix(C.CntTbl), d.Mix(C.TrendCntTbl), d.Mix(C.SanyakuLast), d.Mix(C.LastSimMk), d.Mix(C.MySimTotals);
  d.Mix(C.DvrCode1), d.Mix(C.DvrCode2), d.Mix(C.DvrSeason), d.Mix(C.DvrSeasonLast);
  d.Mix(C.ExCdEd), d.Mix(C.ExCdRatio), d.Mix(C.ExCdHi), d.Mix(C.ExCdLo);
  for (const TChartA::TItemRange& r : C.ItemRanges) d.Mix(r.Max), d.Mix(r.Min), d.Mix(r.Mid);
  for (const TSession& s : C.Sessions) {
    d.Mix(s.BarFrom), d.Mix(s.BarTo), d.Mix(s.BuyCnt), d.Mix(s.SellCnt), d.Mix(s.BuyRateSum), d.Mix(s.SellRateSum);
    d.Mix(s.BuyAmountSum), d.Mix(s.SellAmountSum), d.Mix(s.BuyMinAdv), d.Mix(s.SellMinAdv), d.Mix(s.RiskRatio);
    d.Mix(s.BuyMaxFav), d.Mix(s.SellMaxAdv), d.Mix(s.CumMax), d.Mix(s.CumMin), d.Mix(s.DrawDown);
    d.Mix(s.BuyMinAdvPct), d.Mix(s.SellMinAdvPct), d.Mix(s.BuyMaxFavPct), d.Mix(s.SellMaxAdvPct);
  }
  for (const TTrendDatas* list : {&C.TrendDatas, &C.TrExDatas}) {
    d.Mix(int(list->size()));
    for (const TTrendData& t : *list)
      d.Mix(t.Idx), d.Mix(t.Price), d.Mix(t.Idx2), d.Mix(t.Price2), d.Mix(t.IsPeak), d.Mix(t.Dir), d.Mix(t.SegStart),
          d.Mix(t.SegEnd);
  }
  for (const auto* list : {&C.Seasons, &C.KindSeasons}) {
    d.Mix(int(list->size()));
    for (const TChartA::TSeasonZone& z : *list) d.Mix(z.First), d.Mix(z.Last), d.Mix(z.Season), d.Mix(z.Kind);
  }
  for (const auto* list : {&C.Dvr1Zones, &C.Dvr2Zones}) {
    d.Mix(int(list->size()));
    for (const TChartA::TZoneRec& z : *list)
      d.Mix(int(z.Item)), d.Mix(z.First), d.Mix(z.Second), d.Mix(z.Value1), d.Mix(z.Value2), d.Mix(z.Code),
          d.Mix(z.Strength);
  }
  d.Mix(int(C.Dvr3Items.size()));
  for (TChtItem i : C.Dvr3Items) d.Mix(int(i));
  d.Mix(int(C.DvrExcursions.size()));
  for (const TChartA::TExcursion& e : C.DvrExcursions) d.Mix(e.Bar), d.Mix(e.Value), d.Mix(e.Above);
  for (const auto& wins : C.ChannelWins) {
    d.Mix(int(wins.size()));
    for (const TChartA::TChannelWindow& w : wins) d.Mix(w.First), d.Mix(w.Last);
  }
  d.Mix(int(C.MarkItems.size()));
  for (const TMarkItem& m : C.MarkItems) d.Mix(m.Y), d.Mix(int(m.Sim)), d.Mix(m.Name), d.Mix(m.Value);
  d.Mix(int(C.ShiftSims.size()));
  for (const TShiftSim& s : C.ShiftSims) d.Mix(s.Dt), d.Mix(s.Buy), d.Mix(s.Sell);
  for (const TShiftRec& r : C.ShiftRecs)
    d.Mix(r.First), d.Mix(r.Last), d.Mix(r.Similarity), d.Mix(r.CurEd), d.Mix(r.EndEd), d.Mix(r.Ratio), d.Mix(r.MaxHi),
        d.Mix(r.MinLo);
  d.Mix(int(C.KjRiekis.size()));
  for (const TKjRieki& k : C.KjRiekis)
    d.Mix(k.SellCnt), d.Mix(k.BuyCnt), d.Mix(k.BuyPct), d.Mix(k.SellPct), d.Mix(k.BuyPS), d.Mix(k.SellPS),
        d.Mix(k.TotalPS), d.Mix(k.RunHi), d.Mix(k.RunLo);
  for (const TPfDatas* list : {&C.PfDatas, &C.Kagis, &C.Renkos}) {
    d.Mix(int(list->size()));
    for (const TPfData& p : *list)
      d.Mix(p.First), d.Mix(p.Last), d.Mix(p.Start), d.Mix(p.End), d.Mix(p.Count), d.Mix(p.Up), d.Mix(p.LastPoint),
          d.Mix(p.Break);
  }
  d.Mix(int(C.SinNes.size()));
  for (const TSinNeData& n : C.SinNes)
    d.Mix(n.First), d.Mix(n.Last), d.Mix(n.Start), d.Mix(n.End), d.Mix(n.LowMark), d.Mix(n.HighMark);
  for (const TPtCans* list : {&C.PtCans, &C.Sedais}) {
    d.Mix(int(list->size()));
    for (const TPtCan& p : *list) {
      d.Mix(p.First), d.Mix(p.Last), d.Mix(p.St), d.Mix(p.Hi), d.Mix(p.Lo), d.Mix(p.Ed), d.Mix(p.Kn), d.Mix(p.PvSt);
      d.Mix(p.PvHi), d.Mix(p.PvLo), d.Mix(p.PvEd), d.Mix(p.SellCnt), d.Mix(p.BuyCnt), d.Mix(p.BuyRate);
      d.Mix(p.SellRate), d.Mix(p.BuyRieki), d.Mix(p.SellRieki), d.Mix(p.Rieki), d.Mix(p.RiekiMax), d.Mix(p.RiekiMin);
      for (const TMySimSums& m : p.MySim)
        d.Mix(m.FilledQty), d.Mix(m.MaxPosition), d.Mix(m.LimitQty), d.Mix(m.LimitFilled), d.Mix(m.SettledQty),
            d.Mix(m.Cost), d.Mix(m.Proceeds), d.Mix(m.Realised);
    }
  }
  for (const auto& row : C.PtKDkTbl)
    for (const TPtKDkRec& r : row) d.Mix(r.Price), d.Mix(r.Vol);
  // The sets' own records and the search's results.
  for (int m = 0; m < ChartSetCount; ++m) {
    TItemSetRec rec;
    C.ReadItemSets(m, rec);
    d.Mix(rec.Simulations);
    for (int i = 0; i < ChtItemCount; ++i) d.Mix(rec.ChtIndexs.Contains(TChtItem(i)));
  }
  d.Mix(C.Search.BuyText), d.Mix(C.Search.SellText), d.Mix(C.Search.SignalText);
  d.Mix(C.GetBuyProfit()), d.Mix(C.GetSellProfit());
  // The context as a helper outside a run reads it, and the family states
  // through the item centres.
  const TIndicatorContext& ind = C.IndicatorContext();
  d.Mix(ind.CalcStart), d.Mix(ind.LastIdx), d.Mix(ind.Stats.PricedCnt), d.Mix(ind.Stats.HiIdx), d.Mix(ind.Stats.LoIdx);
  d.Mix(ind.Stats.EdMin), d.Mix(ind.Stats.EdMax), d.Mix(ind.Stats.AveEd), d.Mix(ind.Stats.MinDkBar),
      d.Mix(ind.Stats.MaxDk);
  d.Mix(ind.AnWtEdMin), d.Mix(ind.AnWtEdMax), d.Mix(ind.AnWtDkMin), d.Mix(ind.AnWtDkMax), d.Mix(ind.AnWtStart);
  d.Mix(ind.KjBuyRieki), d.Mix(ind.KjSellRieki), d.Mix(ind.SimBuyProfit), d.Mix(ind.SimSellProfit);
  d.Mix(ind.ChtIndexs.Contains(chiMarks)), d.Mix(ind.SimsOn), d.Mix(ind.SimsStrict);
  for (int i = 0; i < ChtItemCount; ++i) d.Mix(C.GetItemCenter(TChtItem(i)));
  return d.H;
}

// The chart's own computation, with none of the searches' shortcuts (they
// take only the chart's own evaluator): every display is run.
class TEveryDisplayEvaluator : public TSearchEvaluator {};

// A worker displays its base set first and, after the other sets, once
// more, so that the chart holds it for the write-back. When the base set's
// inputs are as the first display left them, the end takes that display's
// end state: the chart then holds what running the display holds, on every
// bar field, run record, set mark and family state. Each bar kind, with
// the program's default sets (the zone step runs), a code's own set as the
// base, the divergence signals chosen in the base set and each automatic
// search of set 0. Set 0 may show a longer span than the base set: its
// display then writes whole blocks and signals below the base set's first
// computed bar, which the base set's own display resets or leaves as they
// are. Where other sets' displays came between and left other inputs
// (their right margins added bars), the display runs, with the same end.
TEST_F(DisplayDigestTest, TheBaseSetsLastDisplayTakenFromItsFirstHoldsWhatRunningItHolds) {
  struct TCase {
    const char* Code;
    TChartStyle Style;
    bool Sample;
    int Base;
    bool EveryShown;  // every set computes with its own thresholds
    int AutoMode;
    bool Divergences;
    int Set0Span;  // the span set 0 shows (a period's index), -1 its own
    bool Taken;
  };
  // clang-format off
  const TCase cases[] = {
      {"1332",     chtDay,  true,  8,  false, 1, false, -1, true},
      {"998407",   chtWeek, true,  8,  false, 1, false, -1, true},
      {"USDJPY=X", chtMon,  true,  3,  true,  2, false, -1, false},
      {"%5EDJI",   chtFun,  true,  8,  false, 1, false, -1, true},
      {"1301",     chtDay,  false, 3,  false, 0, true,  8,  true},
      {"1301",     chtFun,  false, 30, false, 4, false, -1, true},
  };
  // clang-format on
  SetChartSignals(&SimCalcService());
  for (const TCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 style %2 base %3").arg(c.Code).arg(int(c.Style)).arg(c.Base).toStdString());
    InitChartDefaults();
    const QString code = QString::fromLatin1(c.Code);
    const QString target = PricePath(code, c.Style);
    QFile::remove(target);
    if (c.Sample)
      ASSERT_TRUE(QFile::copy(SampleSourceFolder() + QFileInfo(target).fileName(), target));
    else
      Write(code, c.Style, Generated(c.Style));
    if (c.Divergences && c.Base < CodeSetFirst)
      ChtSlots[c.Style][size_t(c.Base)].Simulations += TSimItems{smDv1k, smDv1u, smDv2k, smDv2u};
    if (c.Set0Span >= 0) ChartParams[c.Style][0].ComboIndex = c.Set0Span;
    TSimSearchSettings s;
    s.DefMyFitKey = c.Base;
    s.SimSelect.fill(c.EveryShown ? 1 : 2);
    s.SimSelect[0] = 1;
    s.SimSelect[size_t(c.Base)] = 1;
    s.ScrAutoMode = c.AutoMode;
    ScrAutoMode = c.AutoMode;
    uint64_t digests[2] = {};
    int taken[2] = {};
    TEveryDisplayEvaluator everyDisplay;
    for (int k = 0; k < 2; ++k) {
      QFile::remove(GetCodeChtFileName(code));
      TChartA chart(true);
      const int before = TakenBaseDisplays();
      TSearchEvaluator& eval = k == 0 ? ChartSearchEvaluator() : everyDisplay;
      ASSERT_TRUE(LoadAndSearch(chart, code, c.Style, s, eval));
      taken[k] = TakenBaseDisplays() - before;
      digests[k] = SearchEndDigest(chart);
    }
    EXPECT_EQ(taken[0], c.Taken ? 1 : 0);
    EXPECT_EQ(taken[1], 0);
    EXPECT_EQ(digests[0], digests[1]);
  }
  SetChartSignals(nullptr);
}

// A worker displays set 1 right after searching its chosen signals, with
// the signals the vote chose and only signal computations since the
// search's last redraw. Where the display's indicator steps read what that
// redraw's read (the same items, the signals they test, bar range and run
// arguments), its signal steps alone run on the values in place, and the
// chart then holds what running the whole display holds: every bar, record,
// set mark and family state, the set's thresholds and shift patterns, and
// a signal step computed next gives the same. Other items or a signal the
// indicator steps test run the display whole.
TEST_F(DisplayDigestTest, ADisplayAfterASearchTakenAsItsSignalStepsHoldsWhatRunningItHolds) {
  WriteDailyPair();
  TSimItems chosen;
  for (TSimItem b : {smAv1k, smHm1k, smMa1k, smRs1k, smSt1k, smCi1k, smTo1k}) chosen += TSimItems{b, GetPairSimItem(b)};
  ChtSlots[chtDay][1].Simulations = chosen;
  SetChartSignals(&SimCalcService());
  struct TCase {
    const char* Name;
    TSimItems Shown;
    TChtItems Items;
    bool SignalsOnly;
  };
  const TCase cases[] = {
      {"the vote's signals", TSimItems{smAv1k, smAv1u, smRs1k, smRs1u, smCi1k, smCi1u}, {}, true},
      {"a signal the indicator steps test", TSimItems{smAv1k, smAv1u, smTo1k, smTo1u}, {}, false},
      {"other items", TSimItems{smAv1k, smAv1u}, TChtItems{chiTrend}, false},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    std::unique_ptr<TChartA> charts[2];
    uint64_t digests[2] = {}, after[2] = {};
    bool taken = false;
    for (int k = 0; k < 2; ++k) {
      charts[k] = std::make_unique<TChartA>(true);
      TChartA& c = *charts[k];
      c.SetStyle(chtDay);
      c.SetIniMode(1);
      c.ShowKabuka(QStringLiteral("1301"), true, true);
      c.Search.Searching = true;
      SearchCandidates(c, 1, true, ChartSearchEvaluator());
      c.GetItemSets().ChtIndexs = t.Items;
      c.GetItemSets().Simulations = t.Shown;
      if (k == 0)
        taken = c.ShowWholeAfterSignals();
      else
        c.ShowKabuka(-1, -1, false);
      digests[k] = SearchEndDigest(c);
      c.GetItemSets().Simulations = TSimItems{smHm1k, smHm1u, smMa1k, smMa1u};
      c.SimCalc();
      after[k] = SearchEndDigest(c);
      c.Search.Searching = false;
    }
    EXPECT_EQ(taken, t.SignalsOnly);
    EXPECT_EQ(FirstDifference(*charts[0], *charts[1]), "");
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_TRUE(charts[0]->GetSimThs() == charts[1]->GetSimThs());
    EXPECT_EQ(after[0], after[1]);
  }
  SetChartSignals(nullptr);
}

// A display of another set takes its signal steps alone where the steps
// before them would read the values the last run's read, whichever set
// holds them: set 0 given set 1's parameters, items, thresholds (as set 1's
// second display left them) and comparison codes, then displayed after set
// 1. A
// value of set 0 that differs runs the display whole: a parameter, an item,
// a threshold the bands read, a comparison code on a weekly chart (whose own
// parameters do not hold the codes). Either way the chart then holds what
// running the display whole holds.
TEST_F(DisplayDigestTest, AnotherSetsDisplayOnTheSameValuesTakenAsItsSignalStepsHoldsWhatRunningItHolds) {
  WriteDailyPair();
  for (const char* code : {"1301", "1302"}) Write(code, chtWeek, Generated(chtWeek));
  SetChartSignals(&SimCalcService());
  using TChange = void (*)(TChartA&);
  struct TCase {
    const char* Name;
    TChartStyle Style;
    bool Fitting;
    TChange Change;
    bool SignalsOnly;
  };
  const TCase cases[] = {
      {"the same values", chtDay, false, [](TChartA&) {}, true},
      {"the same fitted values", chtDay, true, [](TChartA&) {}, true},
      {"the same weekly values", chtWeek, false, [](TChartA&) {}, true},
      {"a parameter", chtDay, false, [](TChartA& c) { c.GetParam().Ave1S += 1; }, false},
      {"an item", chtDay, false,
       [](TChartA& c) {
         TChtItems& items = c.GetItemSets().ChtIndexs;
         items.Contains(chiTrend) ? items.Exclude(chiTrend) : items.Include(chiTrend);
       },
       false},
      {"a threshold", chtDay, false, [](TChartA& c) { c.GetSimThs().SimBo1u += Currency(1); }, false},
      {"a comparison code", chtWeek, false, [](TChartA& c) { c.SetExCd(1, QStringLiteral("1302")); }, false},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    std::unique_ptr<TChartA> charts[2];
    uint64_t digests[2] = {};
    bool taken = false;
    for (int k = 0; k < 2; ++k) {
      // Set 0 as set 1 in the shared tables, the daily entry (the codes)
      // included.
      for (TChartStyle st : {t.Style, chtDay}) {
        ChartParams[st][1].Fitting = t.Fitting;
        ChartParams[st][0] = ChartParams[st][1];
        ChtSlots[st][0] = ChtSlots[st][1];
        ChtSimThs[st][0] = ChtSimThs[st][1];
      }
      charts[k] = std::make_unique<TChartA>(true);
      TChartA& c = *charts[k];
      c.SetStyle(t.Style);
      c.SetIniMode(1);
      c.ShowKabuka(QStringLiteral("1301"), true, true);
      // Once more: the signal steps give the fitted levels that fitting
      // leaves empty their defaults, which the next display's fitting keeps.
      c.ShowKabuka(-1, -1, false);
      TItemSetRec sets;
      c.ReadItemSets(1, sets);
      c.WriteItemSets(0, sets);
      TSimThRec ths;
      c.ReadSimThs(1, ths);
      c.WriteSimThs(0, ths);
      c.IniMode = 0;
      t.Change(c);
      if (k == 0)
        taken = c.ShowWholeAfterSignals();
      else
        c.ShowKabuka(-1, -1, false);
      digests[k] = SearchEndDigest(c);
    }
    EXPECT_EQ(taken, t.SignalsOnly);
    EXPECT_EQ(FirstDifference(*charts[0], *charts[1]), "");
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_TRUE(charts[0]->GetSimThs() == charts[1]->GetSimThs());
  }
  SetChartSignals(nullptr);
}

// While a chart keeps runs, a redraw whose steps before the signal
// computation read what the kept run's read (the first since the load)
// puts back what those wrote and runs its signal steps alone, after another
// redraw that wrote other values over every bar and record: the chart then
// holds what running it whole holds on every bar, record, set mark and
// family state, its set's thresholds (as fitting left them) are the same,
// and a signal step computed next gives the same. Redraws A, B, A over
// other items, a parameter, a signal the indicator steps test, a longer
// span, other prices on every bar (put back before the second A) with other
// items and parameters, on daily and weekly bars, with fitted thresholds,
// and within a candidate's evaluation (which reads the totals alone).
// Prices that moved in between run the redraw whole. A's thresholds are put back after B as
// A's run found them or as its fitting left them: either way the steps
// before the signal computation would fit them as they did in A.
TEST_F(DisplayDigestTest, ARedrawTakingAKeptRunHoldsWhatRunningItHolds) {
  WriteDailyPair();
  Write("1301", chtWeek, Generated(chtWeek));
  SetChartSignals(&SimCalcService());
  // B's change; A's parameters and item sets are put back after B.
  using TChange = void (*)(TChartA&);
  const TChange items = [](TChartA& c) {
    c.GetItemSets().ChtIndexs =
        TChtItems{chiTrend, chiRenko, chiPF, chiSinNe, chiSedai, chiPtKDk, chiRSI1, chiMACB, chiArms, chiAnWt, chiBoA};
  };
  const TChange parameter = [](TChartA& c) { c.GetParam().Ave1S += 3; };
  const TChange tested = [](TChartA& c) { c.GetItemSets().Simulations.Include(smTo1k); };
  const TChange span = [](TChartA& c) { c.GetParam().ComboIndex += 2; };
  const TChange prices = [](TChartA& c) {
    c.Datas[size_t(c.LastIdx)].Ed = c.Datas[size_t(c.LastIdx)].Ed + Currency(1);
  };
  // Other prices on every bar (put back after B), other items and parameters:
  // B writes other values into nearly every record.
  const TChange everything = [](TChartA& c) {
    for (TData& b : c.Datas) {
      b.Hi = b.Hi + Currency(7);
      b.Ed = b.Ed + Currency(3);
      b.Dk = b.Dk + Currency(100);
    }
    c.GetItemSets().ChtIndexs = TChtItems{chiTrend, chiSenkA, chiSenkB, chiVec,   chiPtCan, chiKagi, chiMACD,
                                          chiOld,   chiRenko, chiPF,    chiSinNe, chiSedai, chiPtKDk};
    c.GetParam().Ave1S += 2;
    c.GetParam().Macd1 += 1;
  };
  struct TCase {
    const char* Name;
    TChartStyle Style;
    bool Fitting, Evaluation;
    TChange B;
    bool FittedThs;  // A's thresholds put back as its fitting left them, else as it started
    bool Taken;
  };
  const TCase cases[] = {
      {"other items", chtDay, false, false, items, false, true},
      {"a parameter", chtDay, false, false, parameter, false, true},
      {"a signal the indicator steps test", chtDay, false, false, tested, false, true},
      {"a longer span", chtDay, false, false, span, false, true},
      {"weekly, other items", chtWeek, false, false, items, false, true},
      {"fitted, a parameter", chtDay, true, false, parameter, false, true},
      {"fitted, a parameter, fitted thresholds", chtDay, true, false, parameter, true, true},
      {"fitted, weekly, other items", chtWeek, true, false, items, true, true},
      {"in an evaluation, other items", chtDay, false, true, items, false, true},
      {"fitted, in an evaluation, a parameter", chtDay, true, true, parameter, true, true},
      {"other prices, items and parameters", chtDay, false, false, everything, false, true},
      {"fitted, weekly, other prices, items and parameters", chtWeek, true, false, everything, true, true},
      {"prices moved", chtDay, false, false, prices, false, false},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    ChartParams[t.Style][1].Fitting = t.Fitting;
    std::unique_ptr<TChartA> charts[2];
    uint64_t digests[2] = {}, after[2] = {};
    bool taken = false;
    for (int k = 0; k < 2; ++k) {
      charts[k] = std::make_unique<TChartA>(true);
      TChartA& c = *charts[k];
      c.SetStyle(t.Style);
      c.SetIniMode(1);
      c.ShowKabuka(QStringLiteral("1301"), true, true);
      const TChartParam param = c.GetParam();
      c.GetItemSets().ChtIndexs = TChtItems{chiTrend, chiSenkA, chiSenkB, chiVec, chiPtCan, chiKagi, chiMACD, chiOld};
      c.GetItemSets().Simulations = TSimItems{smAv1k, smAv1u, smRs1k, smRs1u, smCi1k, smCi1u};
      const TItemSetRec sets = c.GetItemSets();
      const TSimThRec started = c.GetSimThs();
      c.KeepPreSignalRuns(k == 0);
      c.ShowKabuka(-1, -1, false);
      const TSimThRec ths = t.FittedThs ? c.GetSimThs() : started;
      const std::vector<TDataPrice> bars(c.Datas.begin(), c.Datas.end());
      {
        std::optional<TCandidateEvaluation> evaluation;
        if (t.Evaluation) evaluation.emplace(c);
        t.B(c);
        c.ShowKabuka(-1, -1, false);
        c.GetParam() = param;
        c.GetItemSets() = sets;
        c.GetSimThs() = ths;
        if (t.B == everything)
          for (size_t i = 0; i < bars.size(); ++i) static_cast<TDataPrice&>(c.Datas[i]) = bars[i];
        c.ShowKabuka(-1, -1, false);
      }
      if (k == 0) taken = c.RanSignalsAlone();
      c.KeepPreSignalRuns(false);
      digests[k] = SearchEndDigest(c);
      c.GetItemSets().Simulations = TSimItems{smHm1k, smHm1u, smMa1k, smMa1u};
      c.SimCalc();
      after[k] = SearchEndDigest(c);
    }
    EXPECT_EQ(taken, t.Taken);
    EXPECT_EQ(FirstDifference(*charts[0], *charts[1]), "");
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_TRUE(charts[0]->GetSimThs() == charts[1]->GetSimThs());
    EXPECT_EQ(after[0], after[1]);
  }
  SetChartSignals(nullptr);
}

// A calculation-only chart keeps what the signal computation's steps that
// read neither the chosen signals nor another step's output wrote (the
// parabolic pass, the inverse watch codes, the regression and trend
// channels), and a later computation that would read what they read writes
// it again in place of walking the bars. After each computation of a
// sequence (other signals, a candidate's evaluation, a changed setting of
// each such step, a display between) the chart holds, and its set's
// thresholds and channel windows are, what a chart that forgot them before
// each computation holds. Rolling and repeated channels, with and without
// fitted levels; and the computations as a candidate search's evaluations,
// one after the other on the same bars (each finding what the one before
// left, but where the other chart forgets it).
TEST_F(DisplayDigestTest, ASignalComputationTakingTheKeptStepsHoldsWhatComputingThemHolds) {
  WriteDailyPair();
  SetChartSignals(&SimCalcService());
  using TStep = void (*)(TChartA&);
  const TStep steps[] = {
      [](TChartA& c) {
        c.GetItemSets().Simulations = TSimItems{smPa1k, smPa1u, smAw1k, smAw1u};
      },
      [](TChartA& c) {
        c.GetItemSets().Simulations = TSimItems{smSeAk, smSeAu, smSeBk, smSeBu};
      },
      [](TChartA& c) {
        TCandidateEvaluation evaluation(c);
        c.GetItemSets().Simulations = TSimItems{smPa1k, smPa1u};
        c.SimCalc();
      },
      // (Values, not steps: the set's records may be the shared tables.)
      [](TChartA& c) { c.GetParam().Para1k = Currency(0.03); },
      [](TChartA& c) { c.GetSimThs().SimAWt1k = 2; },
      [](TChartA& c) { c.GetParam().SenkA1 = 40; },
      [](TChartA& c) { c.GetParam().SenkBs = 2; },
      [](TChartA& c) { c.ShowKabuka(-1, -1, false); },
      [](TChartA& c) {
        c.GetItemSets().Simulations = TSimItems{smSeAk, smSeAu, smTo1k, smTo1u};
      },
  };
  // As evaluations, each step's computation trades one pair, as a search's
  // evaluations do, with channel periods and shifts that change between
  // some of them (the last as the steps leave them).
  struct TEvaluated {
    TSimItems Pairs;
    int SenkA1, SenkBs;
  };
  const TEvaluated evaluated[] = {{{smAw1k, smAw1u}, 40, 2}, {{smSeBk, smSeBu}, 30, 2}, {{smPa1k, smPa1u}, 30, 0},
                                  {{smPa1k, smPa1u}, 30, 0}, {{smAw1k, smAw1u}, 40, 1}, {{smSeAk, smSeAu}, 40, 1},
                                  {{smSeBk, smSeBu}, 40, 2}, {{smSeAk, smSeAu}, 40, 2}, {{smTo1k, smTo1u}, 40, 2}};
  static_assert(std::size(evaluated) == std::size(steps));
  struct TCase {
    const char* Name;
    int Repeat;
    bool Fitting, Evaluations;
  };
  const TCase cases[] = {{"rolling channels", 0, false, false},
                         {"repeated channels", 3, false, false},
                         {"fitted levels", 0, true, false},
                         {"rolling channels, evaluations", 0, false, true},
                         {"repeated channels, fitted levels, evaluations", 3, true, true}};
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    std::unique_ptr<TChartA> charts[2];
    for (std::unique_ptr<TChartA>& chart : charts) {
      chart = std::make_unique<TChartA>(true);
      chart->SetStyle(chtDay);
      chart->ShowKabuka(QStringLiteral("1301"), true, true);
      chart->GetParam().SenkAr = chart->GetParam().SenkBr = t.Repeat;
      chart->GetParam().Fitting = t.Fitting;
      chart->ShowKabuka(-1, -1, false);
    }
    if (t.Evaluations) {
      // An evaluation finds what the one before left only where that one
      // ran on the same chart (and thread): each chart runs its sequence in
      // turn, and what each step left is compared after.
      struct TAfter {
        uint64_t Digest = 0;
        TSimThRec Ths;
        std::array<std::vector<std::pair<int, int>>, 3> Wins;
      };
      std::vector<TAfter> afters[2];
      for (int k = 0; k < 2; ++k) {
        TChartA& c = *charts[k];
        for (size_t s = 0; s < std::size(steps); ++s) {
          steps[s](c);
          if (k == 1) c.ForgetSignalPasses();
          c.GetItemSets().Simulations = evaluated[s].Pairs;
          c.GetParam().SenkA1 = evaluated[s].SenkA1;
          c.GetParam().SenkBs = evaluated[s].SenkBs;
          {
            TCandidateEvaluation evaluation(c);
            c.SimCalc();
          }
          TAfter& a = afters[k].emplace_back();
          a.Digest = SearchEndDigest(c);
          a.Ths = c.GetSimThs();
          for (size_t w = 0; w < a.Wins.size(); ++w)
            for (const TChartA::TChannelWindow& win : c.ChannelWins[w]) a.Wins[w].emplace_back(win.First, win.Last);
        }
      }
      for (size_t s = 0; s < std::size(steps); ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(afters[0][s].Digest, afters[1][s].Digest);
        EXPECT_TRUE(afters[0][s].Ths == afters[1][s].Ths);
        EXPECT_EQ(afters[0][s].Wins, afters[1][s].Wins);
      }
      continue;
    }
    for (size_t s = 0; s < std::size(steps); ++s) {
      SCOPED_TRACE(s);
      for (int k = 0; k < 2; ++k) {
        TChartA& c = *charts[k];
        steps[s](c);
        if (k == 1) c.ForgetSignalPasses();
        c.SimCalc();
      }
      EXPECT_EQ(FirstDifference(*charts[0], *charts[1]), "");
      EXPECT_EQ(SearchEndDigest(*charts[0]), SearchEndDigest(*charts[1]));
      EXPECT_TRUE(charts[0]->GetSimThs() == charts[1]->GetSimThs());
      for (size_t w = 0; w < charts[0]->ChannelWins.size(); ++w)
        EXPECT_TRUE(std::equal(charts[0]->ChannelWins[w].begin(), charts[0]->ChannelWins[w].end(),
                               charts[1]->ChannelWins[w].begin(), charts[1]->ChannelWins[w].end(),
                               [](const auto& a, const auto& b) { return a.First == b.First && a.Last == b.Last; }))
            << "channel " << w;
    }
  }
  SetChartSignals(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayDigestTest, ::testing::ValuesIn(DigestCases),
                         [](const ::testing::TestParamInfo<TDigestCase>& info) {
                           std::string n;
                           for (const char* p = info.param.Name; *p; ++p) n += std::isalnum(uint8_t(*p)) ? *p : '_';
                           return n;
                         });

}  // namespace
