// Keeping and putting back what a calculation-only run leaves on its chart
// (ChartRunState.h).

#include "chart/ChartRunState.h"

#include <utility>

namespace {

// The indicator context's values, one way or the other: D is the target.
template <class TFrom, class TTo>
void CopyContext(const TFrom& S, TTo& D) {
  D.ChtIndexs = S.ChtIndexs;
  D.Simulations = S.Simulations;
  D.SimsOn = S.SimsOn;
  D.SimsStrict = S.SimsStrict;
  D.Style = S.Style;
  D.SijoKbn = S.SijoKbn;
  D.Code = S.Code;
  D.HasDk = S.HasDk;
  D.UsCode = S.UsCode;
  D.CalcOnly = S.CalcOnly;
  D.Shown = S.Shown;
  D.DevMode = S.DevMode;
  D.FunMinutes = S.FunMinutes;
  D.FCdsHigh = S.FCdsHigh;
  D.SIndex = S.SIndex;
  D.EIndex = S.EIndex;
  D.CalcStart = S.CalcStart;
  D.LastIdx = S.LastIdx;
  D.Stats = S.Stats;
  D.AnWtEdMin = S.AnWtEdMin;
  D.AnWtEdMax = S.AnWtEdMax;
  D.AnWtDkMin = S.AnWtDkMin;
  D.AnWtDkMax = S.AnWtDkMax;
  D.AnWtStart = S.AnWtStart;
  D.KjBuyRieki = S.KjBuyRieki;
  D.KjSellRieki = S.KjSellRieki;
  D.SimBuyProfit = S.SimBuyProfit;
  D.SimSellProfit = S.SimSellProfit;
}

// Every value of the block but the bars, the set's marks, the item ranges,
// the context and the pass, in one list for both directions: S is read, D
// written (the chart and the block name their members alike).
template <class TFrom, class TTo>
void CopyRecords(const TFrom& S, TTo& D) {
  D.FCdsHigh = S.FCdsHigh;
  D.SIndex = S.SIndex;
  D.EIndex = S.EIndex;
  D.LastIdx = S.LastIdx;
  D.SDate = S.SDate;
  D.EDate = S.EDate;
  D.KeepEDate = S.KeepEDate;
  D.FunMinutes = S.FunMinutes;
  D.PricedCnt = S.PricedCnt;
  D.NewSessCnt = S.NewSessCnt;
  D.HiIdx = S.HiIdx;
  D.LoIdx = S.LoIdx;
  D.EdMin = S.EdMin;
  D.EdMax = S.EdMax;
  D.AveBody = S.AveBody;
  D.AveDaikin = S.AveDaikin;
  D.DspAveDk = S.DspAveDk;
  D.DkScale = S.DkScale;
  D.CntTbl = S.CntTbl;
  D.TrendCntTbl = S.TrendCntTbl;
  D.Sessions = S.Sessions;
  D.AvRangeRate = S.AvRangeRate;
  D.SnkAWMax = S.SnkAWMax;
  D.SnkAWMin = S.SnkAWMin;
  D.BoAWMax = S.BoAWMax;
  D.BoAWMin = S.BoAWMin;
  D.BoBWMax = S.BoBWMax;
  D.BoBWMin = S.BoBWMin;
  D.SanyakuLast = S.SanyakuLast;
  D.SimTotals = S.SimTotals;
  D.ChannelWins = S.ChannelWins;
  D.Dvr1Zones = S.Dvr1Zones;
  D.Dvr2Zones = S.Dvr2Zones;
  D.Dvr3Items = S.Dvr3Items;
  D.DvrExcursions = S.DvrExcursions;
  D.Seasons = S.Seasons;
  D.KindSeasons = S.KindSeasons;
  D.MarkItems = S.MarkItems;
  D.ShiftSims = S.ShiftSims;
  D.ShiftRecs = S.ShiftRecs;
  D.ShiftYosoH = S.ShiftYosoH;
  D.ShiftYosoP = S.ShiftYosoP;
  D.MySimTotals = S.MySimTotals;
  D.KjRiekis = S.KjRiekis;
  D.DekiCenter = S.DekiCenter;
  D.TrendLastPeak = S.TrendLastPeak;
  D.TrendLastTrough = S.TrendLastTrough;
  D.TrendDatas = S.TrendDatas;
  D.TrExDatas = S.TrExDatas;
  D.TrendLastEd = S.TrendLastEd;
  D.TrendTurnLevel = S.TrendTurnLevel;
  D.MacdHistScale = S.MacdHistScale;
  D.MacBHistScale = S.MacBHistScale;
  D.MaxMargin = S.MaxMargin;
  D.ArmsPos = S.ArmsPos;
  D.PfDatas = S.PfDatas;
  D.Kagis = S.Kagis;
  D.Renkos = S.Renkos;
  D.SinNes = S.SinNes;
  D.PtCans = S.PtCans;
  D.Sedais = S.Sedais;
  D.PtCanHiIdx = S.PtCanHiIdx;
  D.PtCanLoIdx = S.PtCanLoIdx;
  D.PtCanHi = S.PtCanHi;
  D.PtCanLo = S.PtCanLo;
  D.PtKDkTbl = S.PtKDkTbl;
  D.PtKDkMax = S.PtKDkMax;
  D.PtPvHi = S.PtPvHi;
  D.PtPvLo = S.PtPvLo;
  D.SedaiHiIdx = S.SedaiHiIdx;
  D.SedaiLoIdx = S.SedaiLoIdx;
  D.SedaiHi = S.SedaiHi;
  D.SedaiLo = S.SedaiLo;
  D.PfCursor = S.PfCursor;
  D.KagiCursor = S.KagiCursor;
  D.RenkoCursor = S.RenkoCursor;
  D.SinNeCursor = S.SinNeCursor;
  D.PtCanCursor = S.PtCanCursor;
  D.SedaiCursor = S.SedaiCursor;
  D.OldMax = S.OldMax;
  D.OldMin = S.OldMin;
  D.ExCdIdx = S.ExCdIdx;
  D.ExCdFlag = S.ExCdFlag;
  D.ExCdEd = S.ExCdEd;
  D.ExCdRatio = S.ExCdRatio;
  D.ExCdHi = S.ExCdHi;
  D.ExCdLo = S.ExCdLo;
  D.ExCdBaseEd = S.ExCdBaseEd;
  D.ExCdSpan = S.ExCdSpan;
  D.ExCdLastEd = S.ExCdLastEd;
  D.ExCdLastIdx = S.ExCdLastIdx;
  D.CalcSessDt = S.CalcSessDt;
  D.CalcSessIdx = S.CalcSessIdx;
}

}  // namespace

void TChartA::SaveRunState(TChartRunState& AState) const {
  // The block's own array keeps its storage: a copy into it allocates only
  // when the bars outgrow it.
  AState.Datas.assign(Datas.begin(), Datas.end());
  CopyRecords(*this, AState);
  const size_t m = size_t(IniMode);
  AState.IniMode = IniMode;
  AState.LastSimMk = LastSimMk[m];
  AState.DvrCode1 = DvrCode1[m];
  AState.DvrCode2 = DvrCode2[m];
  AState.DvrSeason = DvrSeason[m];
  AState.DvrSeasonLast = DvrSeasonLast[m];
  AState.ItemRanges = ItemRanges;
  AState.RangesWritten.fill(false);
  AState.IdxWrittenFrom = IdxWrittenFrom_;
  AState.RunArgS = RunArgS_;
  AState.RunArgE = RunArgE_;
  CopyContext(Ind_, AState.Context);
  AState.Pass.CopyFrom(Ind_.Pass);
  AState.Valid = true;
}

void TChartA::RestoreRunState(TChartRunState& AState) {
  // As a run finds them.
  EntrySIndex_ = SIndex;
  EntryLastIdx_ = LastIdx;
  // The block takes the chart's bars in exchange: it is used once.
  Datas.swap(AState.Datas);
  CopyRecords(AState, *this);
  const size_t m = size_t(AState.IniMode);
  LastSimMk[m] = AState.LastSimMk;
  DvrCode1[m] = AState.DvrCode1;
  DvrCode2[m] = AState.DvrCode2;
  DvrSeason[m] = AState.DvrSeason;
  DvrSeasonLast[m] = AState.DvrSeasonLast;
  for (size_t i = 0; i < ItemRanges.size(); ++i)
    if (AState.RangesWritten[i]) ItemRanges[i] = AState.ItemRanges[i];
  IdxWrittenFrom_ = AState.IdxWrittenFrom;
  RunArgS_ = AState.RunArgS;
  RunArgE_ = AState.RunArgE;
  CopyContext(AState.Context, Ind_);
  Ind_.Pass.CopyFrom(AState.Pass);
  AState.Valid = false;
}
