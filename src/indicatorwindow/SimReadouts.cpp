/*
 * Works out the figures shown for a trade simulation. SimReadoutInputOf copies what is needed out
 * of the chart, MakeSimReadouts computes from that copy alone, and ReadoutControls ties the
 * numeric results to the controls that show them. Amounts stay in Currency throughout, and sums
 * that leave its range fall back to 0 where they go through ReadoutSafe.
 */
#include "indicatorwindow/SimReadouts.h"

#include <algorithm>
#include <stdexcept>

#include "chart/ChartA.h"
#include "components/numbers/MoneyMath.h"
#include "components/numbers/NumberFormat.h"

namespace {

// A quotient as a four-decimal value; 0 for a zero divisor.
Currency ReadoutQuotient(Currency a, Currency b) { return b.Raw() == 0 ? Currency() : a / b; }

// Rounded to a whole number, ties to even.
Currency ReadoutWhole(Currency v) {
  // Raw() is the value times Scale, so dividing it by Scale leaves the whole number: 2.5 gives 2
  // and 3.5 gives 4.
  return Currency(static_cast<long long>(Currency::DivRoundEven(v.Raw(), Currency::Scale)));
}

// A figure that leaves the money range reads 0 rather than stopping the
// read-outs.
template <class F>
Currency ReadoutSafe(F f) {
  // The work comes in as a callable so that it runs inside this try block.
  try {
    return f();
  } catch (const std::exception&) {
    return Currency();
  }
}

QString ReadoutAmount(Currency v) { return FormatFloat(QStringLiteral(",0.##"), v.ToDouble()); }

}  // namespace

// The last entry of a row points to the TSimReadouts member to show, so a new figure needs a
// member and a row here.
const std::array<TReadoutControl, 12> ReadoutControls{{
    {"SimAndKL", "  ▲買マーク         利益率", "0", " ]", &TSimReadouts::BuyMarks},
    {"SimSimKL", "", "0.00", " ]%", &TSimReadouts::BuyRate},
    {"SimAndUL", "  ▼売マーク         利益率", "0", " ]", &TSimReadouts::SellMarks},
    {"SimSimUL", "", "0.00", " ]%", &TSimReadouts::SellRate},
    {"SimSimPL", "元金", "0.00", " ]%", &TSimReadouts::TotalRate},
    {"SimSimVL", "", ",0", " ]", &TSimReadouts::Balance},
    {"MinSimPL", "最大ドローダウン", "0.00", " ]%", &TSimReadouts::Drawdown},
    {"MinSimVL", "", ",0", " ]", &TSimReadouts::DrawdownMoney},
    {"ShorituL", "勝率", "0.0", " ]%", &TSimReadouts::WinRate},
    {"AveRiL", "平均利益", ",0", " ]", &TSimReadouts::AverageWin},
    {"AveSonL", "平均損失", ",0", " ]", &TSimReadouts::AverageLoss},
    {"BalsaraL", "破産確率", "0.00", " ]%", &TSimReadouts::Ruin},
}};

TSimReadoutInput SimReadoutInputOf(TChartA& chart) {
  TSimReadoutInput in;
  const TSimTotals& t = chart.SimTotals;
  in.BuyMarks = t.BuySigTotal;
  in.SellMarks = t.SellSigTotal;
  in.BuyRate = chart.GetBuyProfit();
  in.SellRate = chart.GetSellProfit();
  in.BuyDrawdown = chart.GetBuyMinRate();
  in.SellDrawdown = chart.GetSellMinRate();
  in.Wins = t.WinCnt;
  in.Losses = t.LoseCnt;
  in.WinMoney = t.WinMoney;
  in.LoseMoney = t.LoseMoney;
  in.Principal = chart.GetParam().SimGankin;
  in.RenkoSize = chart.GetRenkoSize();
  in.PFBoxSize = chart.GetPFBoxSize();
  const int last = chart.LastIdx;
  // The index is tested before Datas is read. When it fails, the turn width is asked for with a
  // price of 0.
  const bool inRange = last >= 0 && size_t(last) < chart.Datas.size() && chart.InDspRange(last);
  in.KagiTurn = chart.GetKagiTurn(inRange ? chart.Datas[size_t(last)].Ed : Currency());
  in.SijoKbn = chart.SijoKbn;
  return in;
}

// Order counts: Balance needs TotalRate, DrawdownMoney needs Drawdown, and Ruin needs the win rate
// and both averages.
TSimReadouts MakeSimReadouts(const TSimReadoutInput& in) {
  TSimReadouts r;
  const Currency principal(in.Principal);
  r.BuyMarks = Currency(in.BuyMarks);
  r.SellMarks = Currency(in.SellMarks);
  r.BuyRate = in.BuyRate;
  r.SellRate = in.SellRate;
  r.TotalRate = ReadoutSafe([&] { return in.BuyRate + in.SellRate; });
  // Rates of 12.5 and -2.5 on a principal of 1,000,000 give 110 × 1,000,000 / 100 = 1,100,000.
  r.Balance = ReadoutSafe([&] { return ReadoutWhole((r.TotalRate + Currency(100)) * principal / Currency(100)); });
  // The lower of the two sides, not their sum.
  r.Drawdown = std::min(in.SellDrawdown, in.BuyDrawdown);
  r.DrawdownMoney = ReadoutSafe([&] { return ReadoutWhole(principal * r.Drawdown / Currency(100)); });
  const int trades = in.Wins + in.Losses;
  // No trades reads 0. Six wins and four losses give 0.6 × 100 = 60.
  r.WinRate = trades <= 0 ? Currency() : ReadoutQuotient(Currency(in.Wins), Currency(trades)) * Currency(100);
  r.AverageWin = in.Wins <= 0 ? Currency() : ReadoutQuotient(in.WinMoney, Currency(in.Wins));
  // The sign is turned, so a negative LoseMoney gives a positive average loss.
  r.AverageLoss = in.Losses <= 0 ? Currency() : -ReadoutQuotient(in.LoseMoney, Currency(in.Losses));
  r.Ruin = RiskOfRuin(principal, r.WinRate, r.AverageWin, r.AverageLoss);
  r.RenkoText = QStringLiteral("１足の高さ[ %1 ]").arg(ReadoutAmount(in.RenkoSize));
  r.PFBoxText = QStringLiteral("１枠の高さ[ %1 ]").arg(ReadoutAmount(in.PFBoxSize));
  r.KagiText = QStringLiteral("転換値幅[約 %1 ]").arg(ReadoutAmount(in.KagiTurn));
  // The two lists share no value, so both flags are never set together, and other values leave
  // both false.
  r.EnDollar = in.SijoKbn == 1 || in.SijoKbn == 4 || in.SijoKbn == 11;
  r.DollarEn = in.SijoKbn == 8 || in.SijoKbn == 12;
  return r;
}
