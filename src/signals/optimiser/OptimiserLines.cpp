/*
 * Turns the trade figures of one evaluated combination into a kept or dropped result line, and
 * orders the lines after a run. ChartFigures takes whole-range totals or, through SumSessions, the
 * sums of chosen sessions; AcceptCandidate judges those sums, and ResultLine averages them only
 * when printing. The Sessions count links these steps: it scales the trade minimum and divides the
 * averages. In a plain run BestResultRow expects rows already sorted by TrimResultLines.
 */
#include "signals/optimiser/OptimiserLines.h"

#include <algorithm>

#include "chart/ChartA.h"
#include "components/text/CsvFields.h"

namespace OptimiserLinesUnit {
namespace {

// Whole units, halves to even (the rounding of averages).
int64_t RoundEven(Currency v) {
  const int64_t raw = v.Raw();
  constexpr int64_t s = 10000;
  // Division truncates toward zero, so a negative remainder is shifted to get a floor quotient
  // with r in 0..9999. -2.5 gives q = -3 and r = 5000, and the odd q moves up to -2; 2.5 has the
  // even q = 2 and stays there.
  int64_t q = raw / s, r = raw % s;
  if (r < 0) {
    r += s;
    --q;
  }
  if (r > s / 2 || (r == s / 2 && (q & 1) != 0)) ++q;
  return q;
}

QString Money(Currency v) { return QString::asprintf("%.2f", v.ToDouble()); }

// A field of the session list as a session number; -1 when it is none.
int SessionNumber(const QString& AField) {
  bool ok = false;
  const int n = AField.trimmed().toInt(&ok);
  return ok ? n : -1;
}

// A session listed twice is added twice and also counted twice, so it weighs double in the
// averages.
void Add(TCandidateFigures& AFig, const TSessionFigures& S) {
  AFig.BuyCnt += S.BuyCnt;
  AFig.SellCnt += S.SellCnt;
  AFig.BuyProfit += S.BuyProfit;
  AFig.SellProfit += S.SellProfit;
  AFig.BuyMinExc += S.BuyMinExc;
  AFig.SellMinExc += S.SellMinExc;
  ++AFig.Sessions;
}

}  // namespace
}  // namespace OptimiserLinesUnit

TSessionChoice SessionChoiceOf(int ASetSess, const QString& AList) {
  TSessionChoice c;
  c.Mode = ASetSess;
  c.List = AList;
  const QStringList fields = AList.split(QLatin1Char(','));
  if (ASetSess == 1) {
    // HighNo starts at 0, so a field that is no number (-1) leaves it alone.
    for (const QString& f : fields) c.HighNo = std::max(c.HighNo, OptimiserLinesUnit::SessionNumber(f));
  } else if (ASetSess == 2) {
    c.Count = std::max(0, OptimiserLinesUnit::SessionNumber(fields.value(0)));
    c.HighNo = c.Count;
  }
  return c;
}

TCandidateFigures SumSessions(std::span<const TSessionFigures> ASessions, const TSessionChoice& AChoice) {
  TCandidateFigures fig;
  // The default of 1 stands for the whole range. Here Add counts up from 0, and a count still at 0
  // makes AcceptCandidate refuse the combination.
  fig.Sessions = 0;
  const int last = int(ASessions.size()) - 1;
  if (AChoice.Mode == 1) {
    const QStringList fields = AChoice.List.split(QLatin1Char(','));
    // Distinct session numbers from 0 to HighNo fill at most HighNo + 1 fields, so this bound cuts
    // only lists with repeated or invalid fields.
    for (int i = 0; i < fields.size() && i <= AChoice.HighNo; ++i) {
      if (fields[i].trimmed().isEmpty()) break;
      const int no = OptimiserLinesUnit::SessionNumber(fields[i]);
      if (no < 0 || no > last) continue;
      OptimiserLinesUnit::Add(fig, ASessions[size_t(no)]);
    }
  } else if (AChoice.Mode == 2) {
    for (int no = 0; no < AChoice.Count && no <= last; ++no) OptimiserLinesUnit::Add(fig, ASessions[size_t(no)]);
  }
  return fig;
}

TCandidateFigures ChartFigures(TChartA& AChart, const TSessionChoice& AChoice) {
  if (AChoice.Mode >= 1 && !AChart.Sessions.empty()) {
    std::vector<TSessionFigures> s;
    s.reserve(AChart.Sessions.size());
    for (const TSession& x : AChart.Sessions)
      s.push_back({x.BuyCnt, x.SellCnt, x.BuyRateSum, x.SellRateSum, x.BuyMinAdv, x.SellMinAdv});
    return SumSessions(s, AChoice);
  }
  TCandidateFigures fig;
  fig.BuyCnt = AChart.SimTotals.BuySigTotal;
  fig.SellCnt = AChart.SimTotals.SellSigTotal;
  fig.BuyProfit = AChart.GetBuyProfit();
  fig.SellProfit = AChart.GetSellProfit();
  fig.BuyMinExc = AChart.GetBuyMinExc();
  fig.SellMinExc = AChart.GetSellMinExc();
  fig.Sessions = 1;
  return fig;
}

bool AcceptCandidate(const TCandidateFigures& AFig, bool AGraph, Currency AThreshold, int AMinTrades) {
  // Without any summed session there is nothing to average.
  if (AFig.Sessions <= 0) return false;
  if (AGraph) return true;
  const int trades = AFig.BuyCnt + AFig.SellCnt;
  if (AFig.BuyCnt == 0 && AFig.SellCnt == 0) return false;
  if (AFig.BuyProfit + AFig.SellProfit <= AThreshold) return false;
  // The figures are still sums here, so the minimum grows with them: 3 trades per session over 4
  // sessions ask for 12.
  if (AMinTrades > 0 && trades < AMinTrades * AFig.Sessions) return false;
  return true;
}

QString ResultLine(const TCandidateFigures& AFig, const TParaVector& APara, bool ASessionRun, int AHighNo) {
  using OptimiserLinesUnit::Money;
  using OptimiserLinesUnit::RoundEven;
  TCandidateFigures f = AFig;
  if (ASessionRun && AFig.Sessions > 0) {
    // The factor has four decimals, so 1/3 becomes 0.3333: a profit of 300 over 3 sessions prints
    // as 99.99, while a count of 9 gives 2.9997 and rounds to 3.
    const Currency factor = Currency(1) / Currency(AFig.Sessions);
    f.BuyCnt = int(RoundEven(Currency(AFig.BuyCnt) * factor));
    f.SellCnt = int(RoundEven(Currency(AFig.SellCnt) * factor));
    f.BuyProfit = AFig.BuyProfit * factor;
    f.SellProfit = AFig.SellProfit * factor;
    f.BuyMinExc = Currency(static_cast<long long>(RoundEven(AFig.BuyMinExc * factor)));
    f.SellMinExc = Currency(static_cast<long long>(RoundEven(AFig.SellMinExc * factor)));
  }
  QString line = Money(f.BuyProfit + f.SellProfit);
  line += QStringLiteral(",%1").arg(RoundEven(APara[0]));
  for (int i = 1; i <= 4; ++i) line += QLatin1Char(',') + Money(APara[size_t(i)]);
  line += QStringLiteral(",%1,%2,%3,%4,%5,%6,%7,")
              .arg(f.BuyCnt)
              .arg(Money(f.BuyProfit))
              .arg(f.SellCnt)
              .arg(Money(f.SellProfit))
              .arg(Money(f.BuyMinExc))
              .arg(Money(f.SellMinExc))
              .arg(ASessionRun ? AHighNo : 0);
  return line;
}

void TrimResultLines(QStringList& ALines, bool AGraph, int ALimit) {
  if (AGraph) {
    // No sorting here: GetSmoothedProfit weighs a row with its neighbours, and sorting would
    // change which rows are neighbours.
    if (ALines.size() > 100) ALines.erase(ALines.begin() + 100, ALines.end());
    return;
  }
  SortCsvList(ALines, 0, true);
  if (ALines.size() > ALimit) ALines.erase(ALines.begin() + ALimit, ALines.end());
}

Currency GetSmoothedProfit(std::span<const Currency> ATotals, int ARow) {
  const int n = int(ATotals.size());
  if (n == 0) return Currency();
  // An edge row stands in for its missing neighbour. Totals 4, 8, 6 give row 1 (4 + 8 + 8) x 3 / 4
  // = 15 and row 2 (4 + 16 + 6) x 3 / 4 = 19.5.
  const auto t = [&](int r) { return ATotals[size_t(std::clamp(r, 1, n) - 1)]; };
  return (t(ARow - 1) + t(ARow) * Currency(2) + t(ARow + 1)) * Currency(3) / Currency(4);
}

int BestResultRow(std::span<const Currency> ATotals, bool AGraph) {
  if (ATotals.empty()) return 0;
  if (!AGraph) return 1;
  int best = 1;
  Currency top = GetSmoothedProfit(ATotals, 1);
  for (int r = 2; r <= int(ATotals.size()); ++r) {
    const Currency v = GetSmoothedProfit(ATotals, r);
    // Strictly greater keeps the earliest of equal rows: with totals 4, 8, 6 rows 2 and 3 both
    // reach 19.5, and row 2 wins.
    if (v > top) {
      top = v;
      best = r;
    }
  }
  return best;
}

QString NoResultMessage(int ACalcIdx, bool AKikan) {
  QString s = QStringLiteral("指定した範囲で、最適なパラメータは見つかりません\r\n※この範囲で、利益がプラスになりません\r\n\r\n");
  if (ACalcIdx == 0 || ACalcIdx == 1)
    s += AKikan ? QStringLiteral("[範囲パラメータの計算]を先に実行するか\r\n")
                : QStringLiteral("[期間パラメータの計算]を先に実行するか\r\n");
  return s + QStringLiteral("範囲を変更して再試行して下さい");
}
