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
#include <bit>
#include <cstdint>

#include "chart/ChartFixture.h"
#include "common/XorShift.h"
#include "platform/ProgramFolder.h"
#include "signals/SimCalc.h"

namespace {

// FNV-1a over 64-bit words.
struct TDigest {
  uint64_t H = 1469598103934665603ull;
  void Word(uint64_t v) {
    H ^= v;
    H *= 1099511628211ull;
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

// Every field of the bar record, part by part.
void MixBar(TDigest& D, const TData& B) {
  D.Mix(B.Dt);
  D.Mix(B.St);
  D.Mix(B.Hi);
  D.Mix(B.Lo);
  D.Mix(B.Ed);
  D.Mix(B.Ch);
  D.Mix(B.Dk);
  D.Mix(B.Uz);
  D.Mix(B.Kz);
  D.Mix(B.Uzz);
  D.Mix(B.Kzz);
  D.Mix(B.Sb);
  D.Mix(B.Txt);
  D.Mix(B.SessionTop);
  D.Mix(B.ExDatas);
  D.Mix(B.SinNeHH);
  D.Mix(B.SinNeLL);
  D.Mix(B.SinNeEd);
  D.Mix(B.SinNeSt);
  D.Mix(B.SinNeCnt);
  D.Mix(B.KagiSt);
  D.Mix(B.KagiEd);
  D.Mix(B.KagiCnt);
  D.Mix(B.RenkoSt);
  D.Mix(B.RenkoEd);
  D.Mix(B.RenkoNew);
  D.Mix(B.RenkoCnt);
  D.Mix(B.PfSt);
  D.Mix(B.PfEd);
  D.Mix(B.PfUpRev);
  D.Mix(B.PfDnRev);
  D.Mix(B.PfNew);
  D.Mix(B.PfCnt);
  D.Mix(B.AnWtEd);
  D.Mix(B.AnWtDk);
  D.Mix(B.CvdAdd);
  D.Mix(B.CvdCum);
  D.Mix(B.Cvd);
  D.Mix(B.CvdRate);
  D.Mix(B.CpvdCum);
  D.Mix(B.Cpvd);
  D.Mix(B.CpvS);
  D.Mix(B.PosBuyPct);
  D.Mix(B.PosSellPct);
  D.Mix(B.PosBuyQty);
  D.Mix(B.PosSellQty);
  D.Mix(B.PosBuyAv);
  D.Mix(B.PosSellAv);
  D.Mix(B.KbDatas);
  D.Mix(B.KbEdMax);
  D.Mix(B.KbEdMin);
  D.Mix(B.Old);
  D.Mix(B.OldDt);
  D.Mix(B.OldY);
  D.Mix(B.OldD);
  D.Mix(B.Av1U);
  D.Mix(B.Av2U);
  D.Mix(B.Av3U);
  D.Mix(B.Av1);
  D.Mix(B.Av2);
  D.Mix(B.Av3);
  D.Mix(B.Av1E1);
  D.Mix(B.Av1E2);
  D.Mix(B.Av1E3);
  D.Mix(B.Av2E1);
  D.Mix(B.Av2E2);
  D.Mix(B.Av2E3);
  D.Mix(B.Av3E1);
  D.Mix(B.Av3E2);
  D.Mix(B.Av3E3);
  D.Mix(B.Av1H);
  D.Mix(B.Av2H);
  D.Mix(B.Av3H);
  D.Mix(B.Av1L);
  D.Mix(B.Av2L);
  D.Mix(B.Av3L);
  D.Mix(B.Av1S);
  D.Mix(B.Av2S);
  D.Mix(B.Av3S);
  D.Mix(B.Av1B);
  D.Mix(B.Av2B);
  D.Mix(B.Av3B);
  D.Mix(B.Av1Cnt);
  D.Mix(B.Av2Cnt);
  D.Mix(B.Av3Cnt);
  D.Mix(B.AvZ1);
  D.Mix(B.AvZ2);
  D.Mix(B.AvZ3);
  D.Mix(B.AvZB);
  D.Mix(B.AvZCnt);
  D.Mix(B.AvA);
  D.Mix(B.AvB);
  D.Mix(B.AvC);
  D.Mix(B.Gmma);
  D.Mix(B.AvGcF);
  D.Mix(B.AvGcU);
  D.Mix(B.AvGcB);
  D.Mix(B.AvDcF);
  D.Mix(B.AvDcU);
  D.Mix(B.AvDcB);
  D.Mix(B.AvTrMk);
  D.Mix(B.AvTnMk);
  D.Mix(B.FrcMk);
  D.Mix(B.FrcSt);
  D.Mix(B.FrcCnt);
  D.Mix(B.FrcLo);
  D.Mix(B.FrcHi);
  D.Mix(B.AvK1);
  D.Mix(B.AvK2);
  D.Mix(B.AvK3);
  D.Mix(B.IchiTen);
  D.Mix(B.IchiKij);
  D.Mix(B.IchiTK);
  D.Mix(B.IchiB);
  D.Mix(B.IchiSkA);
  D.Mix(B.IchiSkB);
  D.Mix(B.IchiCh);
  D.Mix(B.IchiChIdx);
  D.Mix(B.Ichi2Ten);
  D.Mix(B.Ichi2Kij);
  D.Mix(B.Ichi2SkA);
  D.Mix(B.Ichi2SkB);
  D.Mix(B.Ichi2Ch);
  D.Mix(B.WdrCnt);
  D.Mix(B.HLBndH1);
  D.Mix(B.HLBndM1);
  D.Mix(B.HLBndL1);
  D.Mix(B.HLBndH2);
  D.Mix(B.HLBndM2);
  D.Mix(B.HLBndL2);
  D.Mix(B.Av4E1);
  D.Mix(B.Av4E2);
  D.Mix(B.Av4E3);
  D.Mix(B.Av4B);
  D.Mix(B.Av4Vol);
  D.Mix(B.Av4Trail);
  D.Mix(B.Av4SE1);
  D.Mix(B.Av4SE2);
  D.Mix(B.Av4SE3);
  D.Mix(B.Av4);
  D.Mix(B.Av5Fs);
  D.Mix(B.Av5Sl);
  D.Mix(B.Av5);
  D.Mix(B.Av5Vol);
  D.Mix(B.Av5Trail);
  D.Mix(B.HmaRaw);
  D.Mix(B.HmaAv2);
  D.Mix(B.HMAS);
  D.Mix(B.HMAR);
  D.Mix(B.Alma);
  D.Mix(B.Kama);
  D.Mix(B.KAMAS);
  D.Mix(B.KAMAK);
  D.Mix(B.MoMaPrice);
  D.Mix(B.MoMaSl);
  D.Mix(B.MoMaFs);
  D.Mix(B.MoMaRef);
  D.Mix(B.MoMaD);
  D.Mix(B.Vwap);
  D.Mix(B.VwapPrice);
  D.Mix(B.VwapS);
  D.Mix(B.Vwp1);
  D.Mix(B.VwapAv);
  D.Mix(B.Vwp2);
  D.Mix(B.Vwp3);
  D.Mix(B.BoAMid);
  D.Mix(B.BoASg);
  D.Mix(B.BoAUp3);
  D.Mix(B.BoAUp1);
  D.Mix(B.BoALo1);
  D.Mix(B.BoALo3);
  D.Mix(B.BoAB);
  D.Mix(B.BoBMid);
  D.Mix(B.BoBSg);
  D.Mix(B.BoBUp1);
  D.Mix(B.BoBLo1);
  D.Mix(B.BoBB);
  D.Mix(B.BoAW);
  D.Mix(B.BoBW);
  D.Mix(B.Bo4AUp);
  D.Mix(B.Bo4AMid);
  D.Mix(B.Bo4ALo);
  D.Mix(B.Bo4BUp);
  D.Mix(B.Bo4BMid);
  D.Mix(B.Bo4BLo);
  D.Mix(B.Bo4CUp);
  D.Mix(B.Bo4CMid);
  D.Mix(B.Bo4CLo);
  D.Mix(B.Bo4DUp);
  D.Mix(B.Bo4DMid);
  D.Mix(B.Bo4DLo);
  D.Mix(B.KeltAtr);
  D.Mix(B.KeltMid);
  D.Mix(B.KeltUp);
  D.Mix(B.KeltLo);
  D.Mix(B.KeltWd);
  D.Mix(B.KeltBoWd);
  D.Mix(B.KeltSqz);
  D.Mix(B.KltBo);
  D.Mix(B.EldSzAv);
  D.Mix(B.EldSzUp);
  D.Mix(B.ScalMk);
  D.Mix(B.ScalPr);
  D.Mix(B.ScalStop);
  D.Mix(B.PivoP);
  D.Mix(B.PivoR1);
  D.Mix(B.PivoR2);
  D.Mix(B.PivoHBOP);
  D.Mix(B.PivoS1);
  D.Mix(B.PivoS2);
  D.Mix(B.PivoLBOP);
  D.Mix(B.PivoD);
  D.Mix(B.PivoSt);
  D.Mix(B.PivoHi);
  D.Mix(B.PivoLo);
  D.Mix(B.PivoEd);
  D.Mix(B.FbPvL0);
  D.Mix(B.FbPvL1);
  D.Mix(B.FbPvL2);
  D.Mix(B.FbPvL3);
  D.Mix(B.FbPvL4);
  D.Mix(B.FbPvL5);
  D.Mix(B.FbPvL6);
  D.Mix(B.FbPvL7);
  D.Mix(B.FbPvL8);
  D.Mix(B.FbPvD);
  D.Mix(B.MacdLine);
  D.Mix(B.MacBLine);
  D.Mix(B.MacdMid);
  D.Mix(B.MacBMid);
  D.Mix(B.MacdSg);
  D.Mix(B.MacBSg);
  D.Mix(B.MACD);
  D.Mix(B.MACB);
  D.Mix(B.MacdU);
  D.Mix(B.MacBU);
  D.Mix(B.StcShort1);
  D.Mix(B.StcLong1);
  D.Mix(B.StcShort2);
  D.Mix(B.StcLong2);
  D.Mix(B.Stc1);
  D.Mix(B.StcLine2);
  D.Mix(B.DMI1);
  D.Mix(B.DmiMinus);
  D.Mix(B.Adx);
  D.Mix(B.DxAv);
  D.Mix(B.DmiDiff);
  D.Mix(B.DmiDiffCh);
  D.Mix(B.DmiBase);
  D.Mix(B.Dmi1U);
  D.Mix(B.Dx2);
  D.Mix(B.Adx2);
  D.Mix(B.Adxr2);
  D.Mix(B.Vec);
  D.Mix(B.VecSg);
  D.Mix(B.VecBase);
  D.Mix(B.InYoAv1);
  D.Mix(B.InYoAv2);
  D.Mix(B.InYoAv3);
  D.Mix(B.InYoAv4);
  D.Mix(B.KInYoAv1);
  D.Mix(B.KInYoAv2);
  D.Mix(B.KInYoAv3);
  D.Mix(B.KInYoAv4);
  D.Mix(B.KInYoAv5);
  D.Mix(B.Psyc);
  D.Mix(B.PsycBase);
  D.Mix(B.PsycU);
  D.Mix(B.RSI1);
  D.Mix(B.RsiLine2);
  D.Mix(B.Rsi1Up);
  D.Mix(B.Rsi1Dn);
  D.Mix(B.Rsi2Up);
  D.Mix(B.Rsi2Dn);
  D.Mix(B.Rsi1Base);
  D.Mix(B.Rsi1U);
  D.Mix(B.RsiB);
  D.Mix(B.RsiBUp);
  D.Mix(B.RsiBDn);
  D.Mix(B.RsiBAv);
  D.Mix(B.RSIBB);
  D.Mix(B.RsiBZ);
  D.Mix(B.RsiBBand1);
  D.Mix(B.RsiBBand2);
  D.Mix(B.RSIMU);
  D.Mix(B.RsiMaUp);
  D.Mix(B.RsiMaDn);
  D.Mix(B.RsiMaRsi);
  D.Mix(B.RsiMaSg);
  D.Mix(B.RsiMaD);
  D.Mix(B.RsiMaDU);
  D.Mix(B.SRsiRsi1);
  D.Mix(B.SRsiRsi2);
  D.Mix(B.SRsi1Up);
  D.Mix(B.SRsi1Dn);
  D.Mix(B.SRsi2Up);
  D.Mix(B.SRsi2Dn);
  D.Mix(B.SRsi1);
  D.Mix(B.SRsiLine2);
  D.Mix(B.Vd1);
  D.Mix(B.Vd1Sg);
  D.Mix(B.Vd1Base);
  D.Mix(B.Vd1U);
  D.Mix(B.QQEUp);
  D.Mix(B.QQEDn);
  D.Mix(B.QQERsi);
  D.Mix(B.QQE);
  D.Mix(B.QQEAtr);
  D.Mix(B.QQETrail);
  D.Mix(B.RCI1);
  D.Mix(B.RciLine2);
  D.Mix(B.RciLine3);
  D.Mix(B.RciBase);
  D.Mix(B.Rci1U);
  D.Mix(B.StoK);
  D.Mix(B.Sto1);
  D.Mix(B.Sto2);
  D.Mix(B.StoBase);
  D.Mix(B.Sto1U);
  D.Mix(B.Sto2U);
  D.Mix(B.DStoK1);
  D.Mix(B.DStoS1);
  D.Mix(B.DStoK2);
  D.Mix(B.DSto);
  D.Mix(B.DStoSg);
  D.Mix(B.Obv2);
  D.Mix(B.ObvAv1);
  D.Mix(B.ObvAv2);
  D.Mix(B.ObvDir);
  D.Mix(B.Vo);
  D.Mix(B.VoLine2);
  D.Mix(B.SVR);
  D.Mix(B.SvrE1);
  D.Mix(B.SvrE2);
  D.Mix(B.SvrE3);
  D.Mix(B.SvrSig);
  D.Mix(B.SvrF1);
  D.Mix(B.SvrF2);
  D.Mix(B.SvrF3);
  D.Mix(B.SvrAtr);
  D.Mix(B.SvrTrail);
  D.Mix(B.ForAv1);
  D.Mix(B.ForAv2);
  D.Mix(B.ForDiff);
  D.Mix(B.AdSum);
  D.Mix(B.Ad);
  D.Mix(B.Ad2);
  D.Mix(B.ArnUp);
  D.Mix(B.ArnDn);
  D.Mix(B.Arn);
  D.Mix(B.AtrBase);
  D.Mix(B.Atr);
  D.Mix(B.AtrK);
  D.Mix(B.VvsAtr);
  D.Mix(B.VvsHi);
  D.Mix(B.VvsLo);
  D.Mix(B.NrTr);
  D.Mix(B.NrRank);
  D.Mix(B.NrHi);
  D.Mix(B.NrLo);
  D.Mix(B.NRD);
  D.Mix(B.AtrBUp);
  D.Mix(B.AtrBUpMid);
  D.Mix(B.AtrBLoMid);
  D.Mix(B.AtrBLo);
  D.Mix(B.R1);
  D.Mix(B.RLine2);
  D.Mix(B.RBase);
  D.Mix(B.RU);
  D.Mix(B.C1Sum);
  D.Mix(B.C1);
  D.Mix(B.C1Rate);
  D.Mix(B.C2Sum);
  D.Mix(B.C2);
  D.Mix(B.C2Rate);
  D.Mix(B.Uo1);
  D.Mix(B.UoSg);
  D.Mix(B.UoBase);
  D.Mix(B.UoU);
  D.Mix(B.WADSum);
  D.Mix(B.WAD);
  D.Mix(B.WAD2);
  D.Mix(B.EldBase);
  D.Mix(B.Eld);
  D.Mix(B.EldBear);
  D.Mix(B.EldU);
  D.Mix(B.EldL);
  D.Mix(B.EldRate);
  D.Mix(B.SRocBase);
  D.Mix(B.SRocBase2);
  D.Mix(B.SRoc1);
  D.Mix(B.SRocLine2);
  D.Mix(B.SRocU);
  D.Mix(B.CciAv);
  D.Mix(B.Cci1);
  D.Mix(B.CciSg);
  D.Mix(B.CopRoc);
  D.Mix(B.Co1);
  D.Mix(B.CoSg);
  D.Mix(B.CoBase);
  D.Mix(B.CoU);
  D.Mix(B.Shin1);
  D.Mix(B.Shin2);
  D.Mix(B.CanShape);
  D.Mix(B.CanPos1);
  D.Mix(B.CanPat2);
  D.Mix(B.CanPos2);
  D.Mix(B.CanPat3);
  D.Mix(B.CanPos3);
  D.Mix(B.HigeMax);
  D.Mix(B.MadoCnt);
  D.Mix(B.HeiCnt);
  D.Mix(B.TrendNewCnt);
  D.Mix(B.MacdLinePct);
  D.Mix(B.MacdSgPct);
  D.Mix(B.MacdPct);
  D.Mix(B.MacdPctChg);
  D.Mix(B.MacBLinePct);
  D.Mix(B.MacBSgPct);
  D.Mix(B.MacBPct);
  D.Mix(B.MacBPctChg);
  D.Mix(B.AtrPct);
  D.Mix(B.AtrDsp);
  D.Mix(B.EldPct);
  D.Mix(B.EldBearPct);
  D.Mix(B.ForAv1Pct);
  D.Mix(B.ForAv2Pct);
  D.Mix(B.ForDiffPct);
  D.Mix(B.DkFlowPct);
  D.Mix(B.DkAv1Raw);
  D.Mix(B.DkAv2Raw);
  D.Mix(B.AvKB1);
  D.Mix(B.AvKB2);
  D.Mix(B.BoAUpSim);
  D.Mix(B.BoALoSim);
  D.Mix(B.BoBUpSim);
  D.Mix(B.BoBLoSim);
  D.Mix(B.VvsUpper);
  D.Mix(B.VvsLower);
  D.Mix(B.VvsDir);
  D.Mix(B.VvsFallCnt);
  D.Mix(B.VvsRiseCnt);
  D.Mix(B.EldSzK);
  D.Mix(B.EldSzU);
  D.Mix(B.EldSzKMin);
  D.Mix(B.EldSzUMax);
  D.Mix(B.Sin8Cnt);
  D.Mix(B.Sin8Rev);
  D.Mix(B.Sin8Cnt1);
  D.Mix(B.DkAv1);
  D.Mix(B.DkAv2);
  D.Mix(B.Deki);
  D.Mix(B.DkFlow);
  D.Mix(B.CaAv);
  D.Mix(B.SGVaD);
  D.Mix(B.SgBox);
  D.Mix(B.MoonAge);
  D.Mix(B.ArmsWidth);
  D.Mix(B.ParaHi);
  D.Mix(B.ParaLo);
  D.Mix(B.ParaB);
  D.Mix(B.ParaSar1);
  D.Mix(B.ParaSar2);
  D.Mix(B.SenkA);
  D.Mix(B.SenkB);
  D.Mix(B.SnkAB);
  D.Mix(B.SnkAW);
  D.Mix(B.SnkBB);
  D.Mix(B.SnkBW);
  D.Mix(B.TreSk);
  D.Mix(B.SnkAR);
  D.Mix(B.SnkAS);
  D.Mix(B.SnkBR);
  D.Mix(B.SnkBS);
  D.Mix(B.KgBrk);
  D.Mix(B.KgH);
  D.Mix(B.KgL);
  D.Mix(B.KgCnt);
  D.Mix(B.PfSgCnt);
  D.Mix(B.Sanyaku);
  D.Mix(B.SimIdx);
  D.Mix(B.HlCnt);
  D.Mix(B.HlExit);
  D.Mix(B.DrStop);
  D.Mix(B.DrTrack);
  D.Mix(B.AnWtCd);
  D.Mix(B.IchiKumo);
  D.Mix(B.ScalSt);
  D.Mix(B.DStoSt);
  D.Mix(B.SgvCnt);
  D.Mix(B.TrLnDir);
  D.Mix(B.MySimBuyState);
  D.Mix(B.MySimBuyCnt);
  D.Mix(B.MySimBuyRes);
  D.Mix(B.MySimSellState);
  D.Mix(B.MySimSellCnt);
  D.Mix(B.MySimSellRes);
  D.Mix(B.MySimBuyEntry);
  D.Mix(B.MySimBuyExit);
  D.Mix(B.MySimBuyLimit);
  D.Mix(B.MySimBuyAmount);
  D.Mix(B.MySimSellEntry);
  D.Mix(B.MySimSellExit);
  D.Mix(B.MySimSellLimit);
  D.Mix(B.MySimSellAmount);
  D.Mix(B.SimFlags);
  D.Mix(B.SimRuns);
  D.Mix(B.SimState);
  D.Mix(B.SimSide);
  D.Mix(B.SimBuyExit);
  D.Mix(B.SimSellExit);
  D.Mix(B.SimGapMark);
  D.Mix(B.SimBuyGain);
  D.Mix(B.SimSellGain);
  D.Mix(B.SimBuyGainPct);
  D.Mix(B.SimSellGainPct);
  D.Mix(B.SimRealSum);
  D.Mix(B.SimBuyResult);
  D.Mix(B.SimSellResult);
  D.Mix(B.SimProfit);
  D.Mix(B.SimBuyCnt);
  D.Mix(B.SimSellCnt);
  D.Mix(B.SimAllRun);
  D.Mix(B.SimEntryIdx);
  D.Mix(B.SimEntryPrice);
  D.Mix(B.SimKtLevels);
  D.Mix(B.WeekBuyMark);
  D.Mix(B.WeekSellMark);
  D.Mix(B.SimPosBuyCnt);
  D.Mix(B.SimPosBuyCnt2);
  D.Mix(B.SimPosBuyAv);
  D.Mix(B.SimPosBuyPr2);
  D.Mix(B.SimPosSellCnt);
  D.Mix(B.SimPosSellCnt2);
  D.Mix(B.SimPosSellTotal);
  D.Mix(B.SimPosSellPr2);
  D.Mix(B.SimPosFlags);
  D.Mix(B.BuyQty);
  D.Mix(B.BuyPrice);
  D.Mix(B.SellQty);
  D.Mix(B.SellPrice);
  D.Mix(B.InQty);
  D.Mix(B.InPrice);
  D.Mix(B.OutQty);
  D.Mix(B.OutPrice);
  D.Mix(B.MySim);
}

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
    {"generated daily",    "1301",     chtDay, false, false, 0x8857bf0acb781600ull},
    {"generated weekly",   "1301",     chtWeek, false, false, 0xeb60ed80c2eaf1f1ull},
    {"generated monthly",  "1301",     chtMon, false, false, 0xb42f110c0ca44f56ull},
    {"generated minute",   "1301",     chtFun, false, false, 0x21b4c12e7c982eedull},
    {"1332 daily",         "1332",     chtDay, true,  true,  0x1ff302f85026a1a1ull},
    {"1332 weekly",        "1332",     chtWeek, true,  false, 0xd386ed1dbfcab6d9ull},
    {"1332 monthly",       "1332",     chtMon, true,  false, 0xaecb7df283d3f9deull},
    {"1332 minute",        "1332",     chtFun, true,  false, 0xfc657dc18717f8bdull},
    {"998407 daily",       "998407",   chtDay, true,  false, 0xe1320f652c00aa07ull},
    {"998407 weekly",      "998407",   chtWeek, true,  false, 0x992248e34fb0dd1full},
    {"998407 monthly",     "998407",   chtMon, true,  false, 0x9af7df8cdbc52351ull},
    {"998407 minute",      "998407",   chtFun, true,  false, 0xa958154c3578b8dbull},
    {"USDJPY=X daily",     "USDJPY=X", chtDay, true,  false, 0xc6da762a045d1119ull},
    {"USDJPY=X weekly",    "USDJPY=X", chtWeek, true,  false, 0x1f1b672907cdf39eull},
    {"USDJPY=X monthly",   "USDJPY=X", chtMon, true,  false, 0x09285aebeffdfa30ull},
    {"USDJPY=X minute",    "USDJPY=X", chtFun, true,  false, 0xc05c33ecc457bbacull},
    {"^DJI daily",         "%5EDJI",   chtDay, true,  false, 0x5ced57b90580a96full},
    {"^DJI weekly",        "%5EDJI",   chtWeek, true,  false, 0x4528749cb24748ffull},
    {"^DJI monthly",       "%5EDJI",   chtMon, true,  false, 0x0411e03328d548aaull},
    {"^DJI minute",        "%5EDJI",   chtFun, true,  false, 0x3238a7decc4db992ull},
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

class DisplayDigestTest : public ChartTest, public ::testing::WithParamInterface<TDigestCase> {};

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

// A worker's chart resets the indicator blocks of a display's bars only
// where an earlier display may have written them: after each display of a
// sequence of sets and codes it holds, on every bar, what a chart whose
// blocks were all reset before each display holds. Every set of the
// generated daily file in turn, between them a longer file of another code
// and displays with no items.
TEST_F(DisplayDigestTest, APartlyResetChartHoldsWhatAWhollyResetOneHolds) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  Write("1301", chtDay, Generated(chtDay));
  std::vector<TPriceRec> longer = Generated(chtDay);
  const std::vector<TPriceRec> more =
      WalkRecs(700, [](int i) { return EncodeDate(2014, 1, 6) + 7 * (i / 5) + i % 5; });
  longer.insert(longer.end(), more.begin(), more.end());
  Write("1302", chtDay, longer);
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

  TChartA partly(true), wholly(true);
  partly.SetStyle(chtDay);
  wholly.SetStyle(chtDay);
  int shown = 0;
  auto show = [&](const char* Code, int Mode, bool Items) {
    ChtItemSets[chtDay] = Items ? every : TChtItems{};
    for (TItemSetRec& set : ChtSlots[chtDay]) set.Simulations = Items ? chosen : TSimItems{};
    const TItemSetRec kept = ChtSlots[chtDay][size_t(Mode)];
    if (!Items) ChtSlots[chtDay][size_t(Mode)].ChtIndexs = TChtItems{};
    for (TChartA* c : {&partly, &wholly}) {
      if (c == &wholly) c->ClearIdx(0, int(c->Datas.size()) - 1);
      c->SetIniMode(Mode);
      c->ShowKabuka(QString::fromLatin1(Code), true, true);
    }
    ChtSlots[chtDay][size_t(Mode)] = kept;
    ++shown;
    ASSERT_GE(partly.FCdsHigh, 0) << Code << " set " << Mode;
    EXPECT_EQ(ArrayDigest(partly), ArrayDigest(wholly)) << Code << " set " << Mode << " display " << shown;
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

INSTANTIATE_TEST_SUITE_P(Displays, DisplayDigestTest, ::testing::ValuesIn(DigestCases),
                         [](const ::testing::TestParamInfo<TDigestCase>& info) {
                           std::string n;
                           for (const char* p = info.param.Name; *p; ++p) n += std::isalnum(uint8_t(*p)) ? *p : '_';
                           return n;
                         });

}  // namespace
