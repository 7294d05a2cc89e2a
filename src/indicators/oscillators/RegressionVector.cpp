#include "indicators/oscillators/RegressionVector.h"

#include <array>

#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The least-squares slope of the priced closes of the N bars ending at I,
// x = 1 for the oldest bar, in percent per bar; Mean the mean close (0 when
// no bar of the window is priced).
Currency RegressionSlope(const TIndicatorContext& C, int N, int I, Currency& Mean) {
  Currency sx, sxx, sy, sxy;
  int n = 0;
  // The closes from the pass's column while it runs (the same values in a
  // plain array), else from the bars.
  const TWindowSums& cols = const_cast<TIndicatorPass&>(C.Pass).State<TWindowSums>();
  const bool column = cols.On && I >= 0 && size_t(I) < cols.Closes.size();
  for (int j = 1; j <= N; ++j) {
    const Currency y = column ? cols.Closes[size_t(I - N + j)] : C.Bar(I - N + j).Ed;
    if (y <= Currency()) continue;
    ++n;
    sx += Currency(j);
    sxx += Currency(j) * int64_t(j);
    sy += y;
    sxy += y * int64_t(j);
  }
  const Currency meanX = Div4(sx, Currency(n));
  Mean = Div4(sy, Currency(n));
  return Div4(Hundredfold(sxy - sx * Mean), sxx - sx * meanX);
}

}  // namespace

void VectorBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TChartParam& p = C.P();
  if (p.Vec1 < 1 || p.Vec2 < 1 || !(C.IsItem(chiVec) || C.IsSimPair(smVc1k))) return;
  TData& b = C.Bar(I);
  if (I - p.Vec1 >= 0) {
    Currency mean;
    const Currency slope = RegressionSlope(C, p.Vec1, I, mean);
    // Minute bars move less per bar: ten times the scale.
    const Currency scaled = slope * int64_t(C.IsFun() ? 100 : 10);
    b.Vec = Div4(scaled, mean, Prev.Vec);
    b.VecBase = CalcEma(p.Vec1, b.Ed, Prev.Ed, Prev.VecBase);
  }
  b.VecSg = AveSimple(C, p.Vec2, I, 60, 0);
}

void InYoBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TChartParam& p = C.P();
  TData& b = C.Bar(I);
  const std::array<std::pair<int, Currency TData::*>, 4> inYo{
      {{p.InYo1, &TData::InYoAv1}, {p.InYo2, &TData::InYoAv2}, {p.InYo3, &TData::InYoAv3}, {p.InYo4, &TData::InYoAv4}}};
  for (const auto& [n, f] : inYo) AveByMode(C, p.InYoD, n, I, 0, b.Ed, Prev.Ed, Prev.*f, b.*f);
  const std::array<std::pair<int, Currency TData::*>, 5> kInYo{{{p.KInYo1, &TData::KInYoAv1},
                                                                {p.KInYo2, &TData::KInYoAv2},
                                                                {p.KInYo3, &TData::KInYoAv3},
                                                                {p.KInYo4, &TData::KInYoAv4},
                                                                {p.KInYo5, &TData::KInYoAv5}}};
  for (size_t k = 0; k < kInYo.size(); ++k) {
    const auto& [n, f] = kInYo[k];
    // The fourth and fifth average are optional.
    if (k >= 3 && n < 1) continue;
    AveByMode(C, p.KInYoD, n, I, 0, b.Ed, Prev.Ed, Prev.*f, b.*f);
  }
}
