#pragma once
// The profit/loss calculation: a pure function of the trading record's
// lines, the account master, the period and the account choice.
//
// First pass: the lines are merged per account, stock and day (the cash
// purchases and sales of a day become one line each) and run through
// moving-average cost pools per account and stock for cash holdings, margin
// longs and margin shorts; every closing line gets its realised profit.
// Second pass: account cash totals, settled totals, the monthly rows, the
// twelve months of the tax return, the chart feed and the value of the
// holdings at the latest close with the tax that would fall on them.
//
// Every amount is money (four decimals) or whole yen; a division is done on
// the exact quotient and rounded once, where the rules below say. Nothing
// here shows a window: a missing account or a foreign account without an
// evaluation rate comes back in the result for the page to report.

#include <QChar>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "platform/Currency.h"

// --- rules ---------------------------------------------------------------

// The per-kind index of a trade-type code: "1".."8" give 1..8, "A".."F"
// give 9..14, anything else 0.
int TrKind(QChar tr);
// Amount / Su; 0 when Su is 0. With Ceil the exact quotient rounded up to a
// whole unit, else to four decimals half away from zero.
Currency UnitPrice(int su, bool ceil, Currency amount);
// The share of Pool that Sold of Held takes: 0 when Held is 0, the whole
// pool when Sold = Held; with Ceil Sold x (Pool / Held rounded up to a
// whole unit), else Pool x Sold / Held half away from zero to Decimals.
Currency PartCost(int decimals, bool ceil, int held, int sold, Currency pool);
// Value x 100 / Base as a percentage (12.5 % is 12.5); 0 when Base is 0.
Currency PLRatio(Currency base, Currency value);
// The ratio as "0.00 %" text; Blank (a single space for the lists, empty
// for the grids) when it rounds to zero.
QString PLRatioText(Currency base, Currency value, const QString& blank = QStringLiteral(" "));
// The tax on Profit at Rate percent, truncated towards zero to whole yen
// (also for a loss, which gives a negative tax).
Currency TaxOf(Currency profit, Currency ratePercent);

// --- input ---------------------------------------------------------------

struct TPLLine {
  QString Kz;
  int Yt = 0;
  Currency Ks;
  int Dt = 0;
  int Den = 0;
  int Gyo = 0;
  QChar Tr;
  QString Cd;
  int Su = 0;
  Currency Mny, Te, Sum;     // whole yen
  Currency Mny_, Te_, Sum_;  // local currency
  int Dst = 0;
};

struct TPLAccount {
  QString Kz;
  QString Nam;
  int Yt = 0;
  QString Tk;
  Currency Ks;
};

// Where the valuation takes its closes: the last close (Ed > 0) on or
// before a date from the stock's daily price file, and the latest close of
// the stock master. Both answer 0 when there is none.
struct TPLCloses {
  std::function<Currency(const QString& cd, int endDt)> LastClose;
  std::function<Currency(const QString& cd)> MasterClose;
  std::function<QString(const QString& cd)> CdNam;
};

struct TPLInput {
  std::vector<TPLLine> Lines;  // any order
  std::vector<TPLAccount> Accounts;
  int Start = 0;  // day serials, whole days
  int End = 0;
  int Today = 0;
  // "0" all accounts, "1".."9" one account, "A".."C" the accounts in
  // Ticked (their keys concatenated).
  QString Key = QStringLiteral("0");
  QString Ticked;
  bool GenCeil = true;
  Currency Tax = Currency::FromRaw(203150);  // percent
  int Dsp = 0;                               // 1: foreign figures in yen on the chart
  int PageYt = 0;                            // the page's account kind (0 for several accounts)
  TPLCloses Closes;
};

// --- output --------------------------------------------------------------

// A detail row (also a carry row, with Dt 0).
struct TPLDayRow {
  QString Kz;
  int Yt = 0;
  Currency Ks;
  int Dt = 0, Den = 0, Gyo = 0;
  QString Cd;
  QChar Tr;
  int Su = 0;
  Currency Ta, Mny, Joto, Syutoku, JtTesu, Rieki;
  QString RiekiR;
  Currency TateTa, TaSa;
  int KuriSu = 0;
  Currency Ta_, Mny_, Joto_, Syutoku_, JtTesu_, Rieki_;
  QString RiekiR_;
  Currency TateTa_, TaSa_;
};

// A holding at End with its valuation.
struct TPLZanRow {
  QString Kz;
  int Yt = 0;
  QString Cd, Nam;
  QChar Tr;  // '1' cash, 'A' margin long, 'D' margin short
  QString TrNam;
  int Su = 0;
  Currency Ta, Mny, cfTa, cfTaSa, cfMny, Rieki;
  QString RiekiR;
  Currency Ta_, Mny_, cfTa_, cfTaSa_, cfMny_, Rieki_;
  QString RiekiR_;
  QString KzNam;
  Currency Tax;
  bool Valued = false;  // a close was found
};

// A month row of a stock, or its total row (Kz "*", Ym "銘柄合計").
struct TPLMonRow {
  QString Kz, Cd;
  int Dt = 0, Yt = 0, Su = 0;
  Currency Ta, TaSa, TateTa, Joto, Syutoku, JtTesu, Rieki;
  QString RiekiR;
  Currency Ta_, TateTa_, TaSa_, Joto_, Syutoku_, JtTesu_, Rieki_;
  QString RiekiR_;
  QString Ym;
};

// One row of a summary grid: the cells by their names, upper (yen) and
// lower (local) line.
struct TPLMoney {
  Currency Joto, Syutoku, JtTesu, Rieki, Base;
  Currency Joto_, Syutoku_, JtTesu_, Rieki_, Base_;
};

struct TPLKozaRow {
  Currency Nyukin, Syukin, Nyukin_, Syukin_;
};

struct TPLKakuteiRow {
  Currency Joto, Syutoku, JtTesu, Rieki;
  QString RiekiR;
  Currency Joto_, Syutoku_, JtTesu_, Rieki_;
  QString RiekiR_;
};

struct TPLJikaRow {
  Currency Tate, Jika, Rieki;
  QString RiekiR;
  Currency Tate_, Jika_, Rieki_;
  QString RiekiR_;
};

struct TPLZeimuRow {
  QString Ym;
  Currency Joto, Syutoku, Rieki;  // Joto: proceeds less the sale fee
  QString RiekiR;
  Currency Ganpon, JotoA, JtTesu;  // hidden cells
  Currency Joto_, Syutoku_, Rieki_;
  QString RiekiR_;
  Currency Ganpon_, JotoA_, JtTesu_;
};

struct TPLChartPoint {
  int X = 0;  // the month's first day
  QString Label;
  Currency Rieki;  // the month's profit as shown (yen or local)
  Currency RiekiR;
  Currency Total;  // running total as shown
  bool Gain = true;  // from the yen profit: bar red, else blue
};

enum class TPLStop { None, MissingAccount, ZeroRate };

struct TPLResult {
  TPLStop Stop = TPLStop::None;
  QString StopKz, StopNam;  // the account that stopped the run
  std::vector<TPLDayRow> Day;
  std::vector<TPLZanRow> Zan;  // ordered by Kz, Cd
  std::vector<TPLMonRow> Mon;  // ordered by Cd, Dt
  std::array<TPLKozaRow, 12> Koza{};        // rows 1..11
  std::array<TPLKakuteiRow, 5> Kakutei{};   // rows 1..4
  std::array<TPLJikaRow, 7> Jika{};         // rows 1..6
  std::array<TPLZeimuRow, 14> Zeimu{};      // rows 1..13
  std::vector<TPLChartPoint> Chart;
};

// The message of a stopped run ("" when it ran through).
QString PLStopMessage(const TPLResult& r);

// The whole calculation. After a stop the result holds what was produced
// up to the stopping line (the summaries are not built).
TPLResult CalcProfitLoss(const TPLInput& in);
