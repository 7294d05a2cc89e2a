#pragma once
// The margin simulation's model: up to six long and six short positions of
// one instrument valued at one common evaluation price, each with its stop
// and target price; profit, required margin, equity and margin surplus, the
// return against the equity at the starting price, and the search for the
// price at which the surplus runs out. No widgets: the window shows a
// TShokoSim and forwards its edits.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Currency.h"

struct TShokoRow {
  QString Cap;
  bool Flag = true;
  int Suryo = 0;
  Currency TateTa, SonTa, RikakuTa;
  int HyokaTa = 0;
  Currency TankaSa;
  int64_t Rieki = 0;
  int64_t HituyoSh = 0;
  int ShokoTa = 0;
  bool StrikeOut = false;
};

// A holding of the instrument from the profit/loss results.
struct TShokoHolding {
  QChar Tr;  // 'A' long, 'D' short; other rows are ignored
  int Su = 0;
  Currency Ta;
  Currency cfTa;
};

struct TShokoReset {
  int KozaZan = 0;    // the account's yen balance
  int ShokoTa = 1100; // margin per unit
  int KaiRows = 1;    // 1..3 rows of the long holding
  int UriRows = 1;
  std::vector<TShokoHolding> Holdings;
  Currency LastClose;  // used when no holding gives a price
};

enum class TShokoSearchEnd { Stopped, Exhausted };

class TShokoSim {
 public:
  static constexpr int RowCount = 12;  // rows 1..6 long, 7..12 short
  static constexpr int MaxSteps = 1000;

  std::array<TShokoRow, RowCount + 1> Rows{};  // index 0 unused
  int KozaZan = 0;
  int Step = 10;
  int InitPrice = 0;
  int64_t BaseEquity = 0;

  // Read-outs of the last recalculation.
  int64_t Profit = 0;
  int64_t Equity = 0;
  int64_t Margin = 0;  // |long margin - short margin| of the rows not struck out
  int64_t Surplus = 0;
  bool HasRetRisk = false;
  Currency RetRiskPct;  // D x 100 / base equity
  int64_t RetRiskD = 0;

  static bool IsLong(int row) { return row <= 6; }
  int Price() const { return Rows[1].HyokaTa; }

  // Clears the grid and fills it from the holdings; then recalculates.
  void Reset(const TShokoReset& r);
  // Moves the evaluation price of all rows by Delta and recomputes.
  void Recalc(int delta);
  // One value for all rows (the evaluation price, the margin per unit).
  void SetPrice(int price);
  void SetShokoTa(int shokoTa);
  // Back to the initial price.
  void Default();
  // The limit search: upward ("上限") or downward ("下限") in ticks of Step
  // until a bound, an unchanged equity or a negative surplus; after MaxSteps
  // without a stop the start price is put back.
  TShokoSearchEnd Search(bool up);
};

// The row captions: "買い保有１", " 〃 保有２", ..., " 〃 予定１", ...
QString ShokoCaption(bool isLong, int index, int held);
