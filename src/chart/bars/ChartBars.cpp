// The bar model of TChartA: construction, the indicator reset of a run of
// bars, the read accessors other windows use, and the chart's log line.

#include <QCoreApplication>
#include <QThread>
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

void TChartA::ClearIdx(int AFrom, int ATo) {
  if (ATo < AFrom) return;
  const int from = std::max(AFrom, 0);
  const int to = std::min(ATo, int(Datas.size()) - 1);
  // One blank block copied onto each bar, instead of a fresh one made for each.
  static const TDataIdx blank{};
  for (int i = from; i <= to; ++i) static_cast<TDataIdx&>(Datas[size_t(i)]) = blank;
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
