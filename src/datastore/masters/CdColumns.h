#pragma once
// The catalogue of the stock list's value columns: one row per column kind
// (0..200) with its group caption (the settings grid), the master field it
// shows (CdFields), its base header caption and how the header is completed
// per sub-index, its natural sort direction and the look of its cells. The
// list's columns, their values and their cells take everything they know
// of a kind from its row; a new column of an existing result field is one
// more row here.

#include <QString>
#include <cstdint>
#include <span>

#include "datastore/masters/CdFields.h"

inline constexpr int ColumnKindCount = 201;  // kinds 0..200

// How a kind's header caption is completed with its sub-index.
enum class TCaptionMode { None, Style, Second, Change };

// The look of a column's cells: the display pattern, the colour rule, the
// alignment and the export text (FormatColumnCell).
enum class TCellFormat : uint8_t {
  Basic,
  ChangeArrow,
  SignedChange,
  Unexpected,
  Profit,
  MomentumMa,
  Volume,
  VolumeChange,
  VolumeAverage,
  TradeValue,
  TradeAverage,
  Sigma,
  SlopePermil,
  Permil,
  Percent,
  Oscillator,
  Oscillator80,
  WilliamsR,
  PeriodPosition,
  PeriodMove,
  ChangeSlope,
  ChangeSlopeTight,
  ChangeSlopePermil,
  Watch,
  Gaps,
  Runs,
  Shadows,
  Gann,
  NrTriangle,
  TrendSign,
  FigurePattern,
  NewHighLow,
  Candle1,
  Candle2,
  Candle3,
  Times,
  TimesOrNone,
  PriceShape,
  Price,
  PriceDiff,
  AvCounter,
  Cloud,
  SharesOrPercent,
  Counter,
  BarsSince,
  Correlation,
  Beta,
  TurnoverDays
};

// Whether a zero value is drawn: always, never (the stock has no value), or
// only when the stock traded that day.
enum class TZeroCell : uint8_t { Shown, Hidden, TradeShown };

// The master field of a column that shows no one field: computed from other
// fields ("*"), or named by the kind's sub-index.
inline constexpr TCdField CdComputed = TCdField(uint16_t(TCdField::Count) + 1);
inline constexpr TCdField CdBySubIndex = TCdField(uint16_t(TCdField::Count) + 2);

struct TColumnKindRow {
  const char* Group;   // the settings grid's group title
  TCdField Field;      // per bar kind: the stem completed by the sub-index's letter
  const char* Header;  // base header; empty where the kind builds its own
  int NatDir;          // 0 none, 1 ascending, 2 descending: the first sort click
  TCaptionMode Mode;
  bool Own;  // the header (and for some kinds field or direction) is built per sub-index
  TCellFormat Format;
  TZeroCell Zero;
};

// The rows of kinds 0..200 (row i is kind i); null outside.
std::span<const TColumnKindRow> ColumnRows();
const TColumnKindRow* ColumnRow(int kind);
