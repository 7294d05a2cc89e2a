#pragma once
// Number formats of prices and profits, and the texts of bar kinds and bar
// dates, shared by every chart and list. A format is a format text of the
// program's number formatter (sections for positive, negative and zero values
// separated by ";"), applied to the money value.

#include <QString>
#include <cstdint>

#include "datastore/chartsettings/ChartStyle.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

// The price format of a market class (the class of the code's market rules)
// and of a futures code. Kind 2 asks for two fixed decimals where a market
// shows four.
QString GetPriceFormatOf(uint8_t SijoKbn, bool Sakimono, int Kind);
// "" for a value of 0, else Value in GetPriceFormatOf.
QString FormatPriceOf(uint8_t SijoKbn, bool Sakimono, int Kind, Currency Value);
// The same for a stock code, by its market class and futures test.
QString GetPriceFormat(const QString& Code, int Kind);
QString FormatPrice(const QString& Code, int Kind, Currency Value);

// Profit formats: Kind < 0 two decimals at most, 0 whole numbers, > 0 four
// decimals at most; a zero shows as one blank.
QString GetPLFormat(int Kind);
QString GetPLFormat2(int Kind);
QString FormatPLKind(int Kind, Currency Value);
// Without Flag1: X1 with two decimals at most; with Flag1 and Flag2: X1, with
// Flag1 alone: X2, both with four decimals at most.
QString FormatPLVal(bool Flag1, bool Flag2, Currency X1, Currency X2);
// With Kind not 0 and without Flag: X2 in GetPLFormat(Kind); otherwise X1 in
// whole numbers.
QString FormatPLVal2(int Kind, bool Flag, Currency X1, Currency X2);
// Value in Fmt with "+", "-" or "±" before it.
QString FormatSigned(const QString& Fmt, Currency Value);
// Thousands of dollars: ",#.## 千＄".
QString FormatKUsd(Currency Value);
// "%%" for Kind 1 (a percent sign once it has passed a format routine), else "‰".
QString GetPermilMark(int Kind);
QString FormatPermil(bool Signed, Currency Value);

// "分足", "日足", ... ("----" for chtNone); Short keeps the first character.
QString GetStyleNam(TChartStyle Style, bool Short);
// The first of 分, 日, 週, 月, 年 found in Text; chtNone when none is.
TChartStyle GetStyleByNam(const QString& Text);
// The date text of a bar of the bar kind; "" for a date of 0. A weekly bar
// reaches to the Friday of its week (or its own date when that is later).
QString FormatBarDate(TChartStyle Style, bool Short, TDateTime Date);
