#pragma once
// A calculation context over bars made in the test, with the default
// parameter set.

#include <initializer_list>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "indicators/IndicatorContext.h"

struct TBarSpec {
  double St, Hi, Lo, Ed, Dk = 0;
};

class TIndicatorFixture {
 public:
  TDatas Datas;
  TChartParam Param{};
  TSimThRec SimThs{};
  TIndicatorContext C;

  explicit TIndicatorFixture(std::initializer_list<TBarSpec> ABars = {}) {
    for (const TBarSpec& b : ABars) Add(b);
    Bind();
  }
  void Add(const TBarSpec& b) {
    TData d;
    d.Dt = 45000 + int(Datas.size());
    d.St = Currency(b.St);
    d.Hi = Currency(b.Hi);
    d.Lo = Currency(b.Lo);
    d.Ed = Currency(b.Ed);
    d.Dk = Currency(b.Dk);
    Datas.push_back(d);
  }
  // The context over the bars: every bar displayed.
  void Bind() {
    C.Datas = &Datas;
    C.Param = &Param;
    C.SimThs = &SimThs;
    C.FCdsHigh = int(Datas.size()) - 1;
    C.SIndex = 0;
    C.EIndex = int(Datas.size()) - 1;
  }
};

inline Currency Cur(double v) { return Currency(v); }
