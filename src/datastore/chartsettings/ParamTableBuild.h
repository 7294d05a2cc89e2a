#pragma once
// Shorthands for writing the field tables of the parameter records; used by
// the units that build them, not by their callers.

#include <utility>
#include <vector>

#include "datastore/chartsettings/ParamFields.h"

namespace ParamTableBuild {

inline constexpr TParamType pI = TParamType::Integer;
inline constexpr TParamType pB = TParamType::Byte;
inline constexpr TParamType pL = TParamType::Boolean;
inline constexpr TParamType pC = TParamType::Currency;
inline constexpr TParamType pS = TParamType::String;

// A money default: decimal literals with up to four decimals are exact.
inline Currency Cy(double v) { return Currency(v); }

// The default of one bar kind.
inline TParamDefault St(TChartStyle Style, TParamValue v) { return {Style, -1, -1, std::move(v)}; }
// The default of parameter sets From..To.
inline TParamDefault Sets(int From, int To, TParamValue v) {
  return {chtNone, static_cast<int8_t>(From), static_cast<int8_t>(To), std::move(v)};
}
// The default of parameter sets From..To on one bar kind.
inline TParamDefault SetsSt(int From, int To, TChartStyle Style, TParamValue v) {
  return {Style, static_cast<int8_t>(From), static_cast<int8_t>(To), std::move(v)};
}

template <class TRecord>
TParamField<TRecord> MakeField(const char* Key, TParamType Type, uint32_t Offset, TParamValue Def,
                               std::vector<TParamDefault> Ex, uint16_t Flags) {
  TParamField<TRecord> f;
  if (Key) f.Key = QString::fromLatin1(Key);
  f.Type = Type;
  f.Offset = Offset;
  f.Default = std::move(Def);
  f.Exceptions = std::move(Ex);
  f.Flags = Flags;
  return f;
}

}  // namespace ParamTableBuild
