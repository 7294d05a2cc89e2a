#pragma once
// Short Japanese texts of the charts: signal states, pattern and trend
// counters, three-point patterns, the Gann fan position, market names, chart
// kind and candle-pattern lists, and the market maxims.
//
// The format texts here are number formats (sections for positive, negative
// and zero values separated by ";", "0" a digit) that turn a counter into its
// label; the Format... routines apply them.

#include <QString>
#include <QStringView>
#include <array>
#include <span>

#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartsettings/ChartParam.h"
#include "platform/chart/ChartTypes.h"

extern const std::array<QStringView, 101> Kakugens;
extern const std::array<QStringView, 5> MarketNames;
extern const std::array<QStringView, 10> CandleKindNames;
extern const std::array<QStringView, 10> BarIntervalCodes;
extern const std::array<QStringView, 20> DaysAgoNames;
extern const std::array<QStringView, 6> BarGroupNames;
extern const std::array<QStringView, 27> Candle1Patterns;
extern const std::array<QStringView, 22> Candle2Patterns;
extern const std::array<QStringView, 16> Candle3Patterns;

// One of the market maxims, each equally likely.
QString GetKakugen();

// MarketNames[Index] (the first for an index out of range); with MaxLen > 0
// only as much as fits in MaxLen Shift_JIS bytes.
QString GetMarketNam(int Index, int MaxLen);

// The label format of a signal state ("0：陽転", ...); the caller fills the
// digit with the state's bar count.
QString GetSignalNam(int State);
// Red for the buy states 1..3, blue for the sell states 5..7, else black.
TColor GetSignalColor(int State);
// Red up and blue down with RedUp, the other way round without; black for 0.
TColor GetUpDnColor(int Value, bool RedUp);

// A pattern code is a count plus a kind in thousands; Code becomes the count.
QString GetPatternFmt(int& Code);
QString FormatPattern(int Code);

// The volume unit of a display scale (volumes shown are volume x Scale):
// "十億株", "百万株", "株", "千株", or empty for another scale; Money gives the
// money units. With Brackets the text is put in brackets, also when empty.
QString VolumeUnitText(double Scale, bool Money, bool Brackets);

// Trend counters of Kind 1..4 (other kinds: 陽転/陰転), the width kept for one-
// and two-digit counts.
QString GetTrendFmt(int Value, int Kind);
QString FormatTrend(int Value, int Kind);
QString GetNewHLFmt(int Value);
QString FormatNewHL(int Value);

// The three-point pattern 1..27 ("LMH", ...), with its suffix unless
// NoSuffix; unless Long cut to 7 bytes (the arrow is dropped).
void GetLMHNam(int Pattern, bool NoSuffix, bool Long, QString& S);
TColor GetLMHColor(int Pattern);

// The Gann fan position of the price from the nine angle labels GannS1..GannS9
// of the parameter set in use ("1x8" .. "8x1").
void GetTrendArrow(int Kind, std::span<const QString, 9> GannS, QString& S);
// The same with the labels of a parameter set (the chart's current set).
void GetTrendArrow(int Kind, const TChartParam& Param, QString& S);

// Whether a signal follows the trend or goes against it (a sell signal as its
// buy signal), and the label of that: "　 ----" both, "　 順張" trend-following,
// "　 逆張" counter-trend, "" neither. Mode is the rule mode of the signal's
// line-and-band test.
void GetSimItemFlags(TSimItem Item, int Mode, bool& TrendFollow, bool& CounterTrend, QString& Label);
