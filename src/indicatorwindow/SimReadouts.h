#pragma once
// What the indicator panel reads back from its chart's last simulation: the
// marks and profit rates, the balance on the principal, the drawdown, the win
// rate, the average win and loss, the probability of ruin, the box sizes of
// the price-only chart kinds and which currency conversion the code allows.
// Widget-free: the figures are gathered from the chart once and worked out
// here; the panel only shows them.

#include <QString>
#include <array>
#include <cstdint>

#include "platform/Currency.h"

class TChartA;

// The chart's figures the read-outs start from.
struct TSimReadoutInput {
  int BuyMarks = 0, SellMarks = 0;
  Currency BuyRate, SellRate;          // percent
  Currency BuyDrawdown, SellDrawdown;  // percent, negative for a loss
  int Wins = 0, Losses = 0;
  Currency WinMoney, LoseMoney;  // the losing sum negative
  int Principal = 0;             // SimGankin
  Currency RenkoSize, PFBoxSize, KagiTurn;
  uint8_t SijoKbn = 0;
};

struct TSimReadouts {
  Currency BuyMarks, BuyRate, SellMarks, SellRate;
  Currency TotalRate, Balance;
  Currency Drawdown, DrawdownMoney;
  Currency WinRate, AverageWin, AverageLoss;
  Currency Ruin;
  QString RenkoText, PFBoxText, KagiText;
  bool EnDollar = false, DollarEn = false;
};

// The figures of a chart after its last computation; the kagi width is that
// of the last bar's close while that bar lies in the displayed range, else
// of price 0.
TSimReadoutInput SimReadoutInputOf(TChartA& chart);
TSimReadouts MakeSimReadouts(const TSimReadoutInput& in);

// One numeric read-out: the control, its row caption (empty: the row of the
// one before), its number format and the text after the number.
struct TReadoutControl {
  const char* Name;
  const char* RowCaption;
  const char* Format;
  const char* Suffix;
  Currency TSimReadouts::*Value;
};
extern const std::array<TReadoutControl, 12> ReadoutControls;
