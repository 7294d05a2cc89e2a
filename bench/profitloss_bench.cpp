// Speed of the profit/loss calculation over a trading record of 5,000 lines
// spread over ten years (three accounts, forty stocks; cash purchases and
// sales, margin opens and closes, dividends and deposits), in runs per
// second:
//   ProfitLossAllAccounts  all accounts, the whole ten years, holdings valued
//                          at a fixed close (what "全期間" costs);
//   ProfitLossOneYear      one account, the last year (the page's default).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

#include "BenchMain.h"
#include "trading/ProfitLoss.h"
#include "../tests/common/XorShift.h"

namespace {

constexpr int LineCount = 5000;

int Serial(const QDate& d) { return static_cast<int>(QDate(1899, 12, 30).daysTo(d)); }

TPLInput MakeInput() {
  TPLInput in;
  in.Accounts = {{"1", QStringLiteral("Ａ証券"), 0, {}, {}},
                 {"2", QStringLiteral("Ｂ証券"), 0, {}, {}},
                 {"3", QStringLiteral("Ｃ証券"), 0, {}, {}}};
  TXorShift rnd;
  const int first = Serial(QDate(2015, 1, 5));
  const int days = 3650;
  const char kinds[] = {'1', '1', '2', 'A', 'B', 'D', 'E', '6', '8'};
  for (int i = 0; i < LineCount; ++i) {
    TPLLine l;
    l.Kz = QString::number(1 + int(rnd() % 3));
    l.Dt = first + int(int64_t(i) * days / LineCount);
    l.Den = i + 1;
    l.Gyo = 1;
    l.Tr = QChar(kinds[rnd() % sizeof(kinds)]);
    l.Cd = QString::number(1300 + int(rnd() % 40) * 100);
    l.Su = 100 * (1 + int(rnd() % 10));
    const int price = 500 + int(rnd() % 3000);
    l.Mny = Currency(static_cast<long long>(price) * l.Su);
    l.Te = Currency(100 + int(rnd() % 900));
    l.Sum = (l.Tr == u'B' || l.Tr == u'E') ? Currency(int(rnd() % 20000) - 10000) : l.Mny;
    in.Lines.push_back(l);
  }
  in.Start = first;
  in.End = first + days;
  in.Today = in.End + 30;
  in.GenCeil = true;
  in.Closes.LastClose = [](const QString&, int) { return Currency(1500); };
  in.Closes.MasterClose = [](const QString&) { return Currency(1500); };
  in.Closes.CdNam = [](const QString& cd) { return cd; };
  return in;
}

void Run(benchmark::State& state, bool oneYear) {
  TPLInput in = MakeInput();
  if (oneYear) {
    in.Key = QStringLiteral("1");
    in.Start = in.End - 365;
  }
  size_t rows = 0;
  for (auto _ : state) {
    const TPLResult r = CalcProfitLoss(in);
    rows = r.Day.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = double(rows);
  state.counters["runs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void ProfitLossAllAccounts(benchmark::State& state) { Run(state, false); }
void ProfitLossOneYear(benchmark::State& state) { Run(state, true); }

BENCHMARK(ProfitLossAllAccounts)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ProfitLossOneYear)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }
