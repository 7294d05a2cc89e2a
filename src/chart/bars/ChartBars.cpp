// The bar model of TChartA: construction, the indicator reset of a run of
// bars, the read accessors other windows use, and the chart's log line.

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <stdexcept>

#include "chart/ChartA.h"
#include "components/ErrorReport.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/masters/CdLookup.h"
#include "platform/Thread.h"

// A chart holds thousands of bar records and a screening worker walks them
// for every code: the record's size is a budget, raised only on purpose.
static_assert(sizeof(TData) <= 6536, "the bar record outgrew its budget");

TChartA::TChartA(bool calcOnly) : CalcOnly(calcOnly), Alive_(std::make_shared<int>(0)) {
  ExCd.fill(QStringLiteral("****"));
  InitCodeSets();
  ConstructParts();
}

// Alive_ goes with the chart: a load waiting between open tries sees it go.
TChartA::~TChartA() { DestroyParts(); }

void TChartA::InitCodeSets() {
  for (int s : {0, 1, 29, 30, 31, 32, 33}) GetDefChtItems(Style, s, true, ItemSets[size_t(s)]);
  for (int i = 0; i < int(CodeParams.size()); ++i) GetDefChartParam(Style, CodeSetFirst + i, CodeParams[size_t(i)]);
  for (int i = 0; i < int(SimThs.size()); ++i) {
    const int set = i < ChartSetCount ? i : (i < ChartSetCount + 5 ? CodeSetFirst + i - ChartSetCount : i);
    GetDefSimParams(Style, set, SimThs[size_t(i)]);
  }
}

namespace {

// One blank block copied onto each bar, instead of a fresh one made for each.
const TDataIdx& BlankIdx() {
  static const TDataIdx blank{};
  return blank;
}

// The indicator fields a display run may write before its first computed
// bar: the pre-passes over the whole array (MACD lines, volume deltas,
// Coppock, the CCI average), the steps that start a fixed number of bars
// before the first shown bar (new-price bars, inverse watch), the shifted
// and lagging lines (main, long and alligator averages, Ichimoku's spans),
// the volatility box that began earlier, the signal computation's lines
// over windows that start earlier (channels, breakouts) and the
// own-simulation replay over every bar.
void ResetReachingFields(TDataIdx& B, const TDataIdx& Z) {
  B.SinNeHH = Z.SinNeHH, B.SinNeLL = Z.SinNeLL, B.SinNeEd = Z.SinNeEd, B.SinNeSt = Z.SinNeSt;
  B.SinNeCnt = Z.SinNeCnt;
  B.AnWtEd = Z.AnWtEd, B.AnWtDk = Z.AnWtDk;
  B.CvdAdd = Z.CvdAdd, B.CvdCum = Z.CvdCum, B.Cvd = Z.Cvd, B.CvdRate = Z.CvdRate;
  B.CpvdCum = Z.CpvdCum, B.Cpvd = Z.Cpvd, B.CpvS = Z.CpvS;
  B.Av1 = Z.Av1, B.Av2 = Z.Av2, B.Av3 = Z.Av3;
  B.Av1H = Z.Av1H, B.Av2H = Z.Av2H, B.Av3H = Z.Av3H, B.Av1L = Z.Av1L, B.Av2L = Z.Av2L, B.Av3L = Z.Av3L;
  B.Av1S = Z.Av1S, B.Av2S = Z.Av2S, B.Av3S = Z.Av3S, B.Av1B = Z.Av1B, B.Av2B = Z.Av2B, B.Av3B = Z.Av3B;
  B.Av1Cnt = Z.Av1Cnt, B.Av2Cnt = Z.Av2Cnt, B.Av3Cnt = Z.Av3Cnt;
  B.AvA = Z.AvA, B.AvB = Z.AvB, B.AvC = Z.AvC;
  B.AvK1 = Z.AvK1, B.AvK2 = Z.AvK2, B.AvK3 = Z.AvK3;
  B.IchiSkA = Z.IchiSkA, B.IchiSkB = Z.IchiSkB, B.IchiCh = Z.IchiCh;
  B.Ichi2SkA = Z.Ichi2SkA, B.Ichi2SkB = Z.Ichi2SkB, B.Ichi2Ch = Z.Ichi2Ch;
  B.MacdLine = Z.MacdLine, B.MacBLine = Z.MacBLine, B.MacdMid = Z.MacdMid, B.MacBMid = Z.MacBMid;
  B.CciAv = Z.CciAv, B.CopRoc = Z.CopRoc;
  B.SgBox = Z.SgBox;
  B.SenkA = Z.SenkA, B.SenkB = Z.SenkB, B.TreSk = Z.TreSk;
  B.SnkAB = Z.SnkAB, B.SnkAW = Z.SnkAW, B.SnkBB = Z.SnkBB, B.SnkBW = Z.SnkBW;
  B.SnkAR = Z.SnkAR, B.SnkAS = Z.SnkAS, B.SnkBR = Z.SnkBR, B.SnkBS = Z.SnkBS;
  B.KgBrk = Z.KgBrk, B.KgH = Z.KgH, B.KgL = Z.KgL, B.KgCnt = Z.KgCnt, B.PfSgCnt = Z.PfSgCnt;
  B.MySimBuyState = Z.MySimBuyState, B.MySimBuyCnt = Z.MySimBuyCnt, B.MySimBuyRes = Z.MySimBuyRes;
  B.MySimSellState = Z.MySimSellState, B.MySimSellCnt = Z.MySimSellCnt, B.MySimSellRes = Z.MySimSellRes;
  B.MySimBuyEntry = Z.MySimBuyEntry, B.MySimBuyExit = Z.MySimBuyExit;
  B.MySimBuyLimit = Z.MySimBuyLimit, B.MySimBuyAmount = Z.MySimBuyAmount;
  B.MySimSellEntry = Z.MySimSellEntry, B.MySimSellExit = Z.MySimSellExit;
  B.MySimSellLimit = Z.MySimSellLimit, B.MySimSellAmount = Z.MySimSellAmount;
}

}  // namespace

void TChartA::ClearIdx(int AFrom, int ATo) {
  if (ATo < AFrom) return;
  const int from = std::max(AFrom, 0);
  const int to = std::min(ATo, int(Datas.size()) - 1);
  const TDataIdx& blank = BlankIdx();
  for (int i = from; i <= to; ++i) static_cast<TDataIdx&>(Datas[size_t(i)]) = blank;
}

// A screening worker shows code after code on one chart, and a run computes
// only from a few hundred bars before its first shown bar: resetting every
// block of thousands of records each time was most of the run's memory
// traffic. The blocks before IdxWrittenFrom_ are still reset blocks but for
// the reaching fields, which are reset there alone; the bars a record
// array adds are new and reset.
void TChartA::ResetIdxForRun() {
  const int high = int(Datas.size()) - 1;
  const bool unattended = CalcOnly && !View_;
  const int from = unattended ? std::clamp(IdxWrittenFrom_, 0, high + 1) : 0;
  const TDataIdx& blank = BlankIdx();
  for (int i = 0; i < from; ++i) ResetReachingFields(Datas[size_t(i)], blank);
  ClearIdx(from, high);
  IdxWrittenFrom_ = unattended ? GetCalcStart() : 0;
}

void TChartA::GetLastBar(TData& AData) const {
  if (InDspRange(LastIdx) && LastIdx < int(Datas.size()))
    AData = Datas[size_t(LastIdx)];
  else
    AData = TData{};
}

void TChartA::GetPrevBar(TData& AData) const {
  const int i = LastIdx - 1;
  if (InDspRange(i) && i < int(Datas.size()))
    AData = Datas[size_t(i)];
  else
    AData = TData{};
}

Currency TChartA::GetCnt(int AKind, int ANo) const { return CntTbl.at(size_t(AKind)).at(size_t(ANo)); }

Currency TChartA::GetTrendCnt(int AKind, int ANo) const { return TrendCntTbl.at(size_t(AKind)).at(size_t(ANo)); }

void TChartA::ErrLog(const QString& AMsg, const QString& AWhere) const {
  try {
    ReportError(nullptr, AMsg, AWhere, Code, GetStyleNam(Style, false));
  } catch (...) {
  }
}

void TChartA::GetCodeName(QString& S) const {
  S.clear();
  // The stock master belongs to the main thread.
  if (OnMainThread()) S = GetCdNam(Code).left(10);
}
