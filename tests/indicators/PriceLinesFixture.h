#pragma once
// The price-pane families over a bar array as a display run computes them:
// the default parameter set of a bar kind, every bar displayed (or a range
// the test sets), and the per-bar steps in the pipeline's order from the
// first computed bar to the last bar. Bars come from the test (daily stamps,
// explicit prices) or from the sample data's daily file of a code.

#include <QString>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "indicators/IndicatorContext.h"
#include "indicators/WindowSums.h"
#include "indicators/pricelines/AdaptiveAverages.h"
#include "indicators/pricelines/Fractal.h"
#include "indicators/pricelines/Ichimoku.h"
#include "indicators/pricelines/MovingAverages.h"
#include "platform/ClientDataSet.h"
#include "platform/ProgramFolder.h"

// One bar by its prices (volume in thousands).
struct TPriceBar {
  double St, Hi, Lo, Ed, Dk = 0;
};

// The daily bars of a sample code, as the chart loads them (volume in
// thousands of shares).
inline TDatas SampleDailyBars(const QString& code) {
  TClientDataSet ds;
  ds.LoadFromFile(SampleSourceFolder() + code + ".d");
  TDatas bars;
  const TField* dt = ds.FieldByName("Dt");
  const TField* st = ds.FieldByName("St");
  const TField* hi = ds.FieldByName("Hi");
  const TField* lo = ds.FieldByName("Lo");
  const TField* ed = ds.FieldByName("Ed");
  const TField* dk = ds.FieldByName("Dk");
  for (ds.First(); !ds.Eof(); ds.Next()) {
    TData& b = bars.emplace_back();
    b.Dt = dt->AsFloat();
    b.St = st->AsCurrency();
    b.Hi = hi->AsCurrency();
    b.Lo = lo->AsCurrency();
    b.Ed = ed->AsCurrency();
    b.Dk = dk->AsCurrency() / Currency(1000);
  }
  return bars;
}

class TPriceLinesPass {
 public:
  TDatas Datas;
  TChartParam Param{};
  TSimThRec SimThs{};
  TIndicatorContext C;

  explicit TPriceLinesPass(TChartStyle style = chtDay) {
    GetDefChartParam(style, 8, Param);
    GetDefSimParams(style, 8, SimThs);
    C.Style = style;
  }
  // Bars on consecutive days from day serial 45000 (a Monday).
  void SetBars(std::initializer_list<TPriceBar> bars) {
    Datas.clear();
    for (const TPriceBar& b : bars) {
      TData& d = Datas.emplace_back();
      d.Dt = 45000 + int(Datas.size()) - 1;
      d.St = Currency(b.St);
      d.Hi = Currency(b.Hi);
      d.Lo = Currency(b.Lo);
      d.Ed = Currency(b.Ed);
      d.Dk = Currency(b.Dk);
    }
  }
  // Closes only: open, high and low equal the close.
  void SetCloses(std::initializer_list<double> closes) {
    Datas.clear();
    for (double c : closes) {
      TData& d = Datas.emplace_back();
      d.Dt = 45000 + int(Datas.size()) - 1;
      d.St = d.Hi = d.Lo = d.Ed = Currency(c);
    }
  }
  void Show(TChtItem item) { C.ChtIndexs.Set(item, true); }
  // The context over the bars, every bar displayed unless a range is given.
  void Bind(int sIndex = 0, int eIndex = -1) {
    C.Datas = &Datas;
    C.Param = &Param;
    C.SimThs = &SimThs;
    C.HasDk = false;
    for (const TData& d : Datas)
      if (d.Dk > 0) C.HasDk = true;
    C.FCdsHigh = int(Datas.size()) - 1;
    C.SIndex = sIndex;
    C.EIndex = eIndex < 0 ? int(Datas.size()) - 1 : eIndex;
    C.CalcStart = std::max(sIndex - 412, 0);
    C.LastIdx = 0;
    for (int i = C.SIndex; i <= C.EIndex && i < int(Datas.size()); ++i)
      if (Datas[size_t(i)].Ed > 0) C.LastIdx = i;
  }
  // One run of the per-bar steps of these families; with Sums, inside the
  // window sums and columns the pass keeps, as the chart's pass runs them.
  void Run(bool Sums = false) {
    Bind(C.SIndex < 0 ? 0 : C.SIndex, C.EIndex);
    C.Pass.Reset();
    for (TData& d : Datas) InitDataIdx(d);
    std::optional<TWindowSumsScope> sums;
    if (Sums) sums.emplace(C);
    for (int i = C.CalcStart; i < int(Datas.size()); ++i) {
      const TData prev = i > 0 ? Datas[size_t(i - 1)] : TData{};
      const bool prevOk = prev.Ed > 0;
      MovingAveragesBar(C, i, prev, prevOk);
      AdaptiveAveragesBar(C, i, prev, prevOk);
      FractalBar(C, i, prev, prevOk);
      IchimokuBar(C, i, prev, prevOk);
    }
  }
  const TData& operator[](int i) const { return Datas[size_t(i)]; }
};

inline double D(Currency c) { return c.ToDouble(); }

// Half a unit of the fourth decimal: the most one rounding moves a value.
inline constexpr double HalfUnit = 0.00005;
