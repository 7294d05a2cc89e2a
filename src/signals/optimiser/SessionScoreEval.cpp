/*
 * Measures how closely five score formulas follow the Trade column of a results table, and keeps
 * the table filtered and sorted to match. Evaluate is the centre: it rebuilds the filter from the
 * public state, compares the score keys over the records that pass, tells the view and orders the
 * table. CalcMap calls it for a grid of Trade and Risk limits and then once more for the user's
 * own settings. The steps share one dataset with one cursor, filter and index, so the order in
 * which these are set matters.
 */
#include "signals/optimiser/SessionScoreEval.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "components/numbers/NumberFormat.h"
#include "platform/ClientDataSet.h"
#include "signals/optimiser/OptimiserScore.h"

namespace {

// Records of one session lie next to each other in this order, which the backward walk of
// SessionStartYmd relies on.
const QString SessKeyOrder = QStringLiteral("Ymd;NiYa;No");

// Looks the columns up once; the pointers then read whatever record the table's cursor is on, so
// one instance serves a whole walk. It must not outlive the table's fields.
struct SessTFigureFields {
  explicit SessTFigureFields(TClientDataSet& ACds)
      : Corr(ACds.FieldByName(QStringLiteral("Corr"))),
        StdCorr(ACds.FieldByName(QStringLiteral("StdCorr"))),
        Stable(ACds.FieldByName(QStringLiteral("Stable"))),
        Profit(ACds.FieldByName(QStringLiteral("Profit"))),
        Risk(ACds.FieldByName(QStringLiteral("Risk"))),
        Trade(ACds.FieldByName(QStringLiteral("Trade"))) {}
  TField *Corr, *StdCorr, *Stable, *Profit, *Risk, *Trade;

  double Score(int AKey) const {
    return CalcScore(AKey, Corr->AsFloat(), StdCorr->AsFloat(), Stable->AsFloat(), Profit->AsFloat(), Risk->AsFloat());
  }
  // |score - Trade| under key AKey.
  Currency Error(int AKey) const {
    Currency d = Currency(Score(AKey)) - Trade->AsCurrency();
    return d < Currency(0) ? -d : d;
  }
};

bool SessIsFigureField(const QString& AField) {
  for (const char* f : {"Corr", "StdCorr", "Stable", "Profit", "Risk", "Score", "Trade"})
    if (AField.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString SessFixed(Currency AValue) { return QString::asprintf("%.2f", AValue.ToDouble()); }

}  // namespace

TScoreErrorMap EmptyScoreErrorMap() {
  TScoreErrorMap map;
  for (auto& row : map) row.fill(NoScoreError);
  return map;
}

QString ScoreText(Currency AValue) { return FormatCurr(QStringLiteral("0.00"), AValue); }

// Example with ASessions 2 and dates 100, 101, 101, 103: the walk starts at 103, counts 101 as the
// second session and stops at 100, answering 101. ACds must be unfiltered and in key order on
// entry; after a walk its cursor is on the first record.
int SessionStartYmd(TClientDataSet& ACds, int ASessions, bool ABySession, bool AUseSessions) {
  if (!AUseSessions || ACds.IsEmpty()) return 0;
  TField* ymd = ACds.FieldByName(QStringLiteral("Ymd"));
  TField* niya = ACds.FieldByName(QStringLiteral("NiYa"));
  std::vector<std::pair<int, int>> keys;
  keys.reserve(size_t(ACds.RecordCount()));
  for (ACds.First(); !ACds.Eof(); ACds.Next()) keys.emplace_back(ymd->AsInteger(), niya->AsInteger());
  ACds.First();
  int sessions = 1;
  int start = keys.back().first;
  for (size_t i = keys.size() - 1; i-- > 0;) {
    const bool starts = keys[i].first != keys[i + 1].first || (ABySession && keys[i].second != keys[i + 1].second);
    if (starts && ++sessions > ASessions) break;
    start = keys[i].first;
  }
  return start;
}

QString ScoreFilterText(const TScoreFilter& AFilter) {
  QString text;
  switch (AFilter.Range) {
    case srDay:
      text = QString::asprintf("(%d <= Ymd) and (NiYa = 0) and (%.2f <= Corr)", AFilter.StartYmd, AFilter.Corr.ToDouble());
      break;
    case srNight:
      text = QString::asprintf("(%d <= Ymd) and (NiYa = 1) and (%.2f <= Corr)", AFilter.StartYmd, AFilter.Corr.ToDouble());
      break;
    case srDayNight:
      text = QString::asprintf("%d <= Ymd                 and (%.2f <= Corr)", AFilter.StartYmd, AFilter.Corr.ToDouble());
      break;
    default:
      return {};
  }
  if (!AFilter.Narrow) {
    text += QStringLiteral(" and (%1 <= Trade) and (Risk <= %2)").arg(SessFixed(AFilter.Trade), SessFixed(AFilter.Risk));
  } else {
    // A map cell is a tenth wide: Trade 1.3 and Risk 0.4 give 1.30 <= Trade < 1.40 and 0.30 < Risk
    // <= 0.40, so neighbouring cells share no record. The last Trade step, 2.0, reaches up to
    // 11.90 to take in the higher results.
    const Currency upper = AFilter.Trade == Currency(2) ? AFilter.Trade + Currency(9.9) : AFilter.Trade + Currency(0.1);
    text += QStringLiteral(" and (%1 <= Trade) and (Trade < %2) and (%3 < Risk) and (Risk <= %4)")
                .arg(SessFixed(AFilter.Trade), SessFixed(upper), SessFixed(AFilter.Risk - Currency(0.1)), SessFixed(AFilter.Risk));
  }
  return text;
}

std::pair<int, Currency> TopTradeSummary(TClientDataSet& ACds, int ACount) {
  TField* trade = ACds.FieldByName(QStringLiteral("Trade"));
  int positive = 0;
  Currency sum;
  int i = 0;
  for (ACds.First(); !ACds.Eof() && i < ACount; ACds.Next(), ++i) {
    const Currency t = trade->AsCurrency();
    if (t > Currency(0)) ++positive;
    sum += t;
  }
  ACds.First();
  // Divides by ACount even when the table is shorter: three records with a sum of 6 give 0.60 for
  // ACount 10.
  return {positive, ACount > 0 ? sum / Currency(ACount) : Currency()};
}

Currency TSessionScores::Evaluate(bool ANarrow, bool AFromKeyClick) {
  // The old filter goes first, since SessionStartYmd has to see the whole table in key order
  // before the new one is built.
  Cds.SetIndexFieldNames(SessKeyOrder);
  Cds.SetFiltered(false);
  Cds.SetFilter({});
  if (View) View->ShowSummary({}, {});
  Currency result = NoScoreError;

  TScoreFilter filter;
  filter.Range = Range;
  filter.StartYmd = SessionStartYmd(Cds, Sessions, Range == srDayNight, UseSessions);
  filter.Corr = UseCorr ? CorrE : Currency(-999.99);
  filter.Trade = UseTrade ? TradeE : Currency(-999.99);
  filter.Risk = UseRisk ? RiskE : Currency(999.99);
  filter.Narrow = ANarrow;
  const QString text = ScoreFilterText(filter);
  if (!text.isEmpty()) {
    Cds.SetFilter(text);
    Cds.SetFiltered(true);
  }
  Cds.First();

  const int count = Cds.RecordCount();
  if (count < 5) {
    if (View) {
      if (count == 0) View->SetGridAttached(false);
      // A map walks 200 cells, most of them thin: only a user's evaluation
      // sounds.
      if (!ANarrow) View->Beep();
    }
    // A user's evaluation without enough records drops the key, so a CalcMap run after it gets 999
    // in its cells. A map cell must leave Key alone for the cells that follow.
    if (!ANarrow) {
      Key = -1;
      if (View) View->ShowScoreKey(-1);
    }
    return result;
  }
  if (View && !MapRunning) View->SetGridAttached(true);

  std::vector<int> keys;
  if (!ANarrow)
    keys = {0, 1, 2, 3, 4};
  else if (Key >= 0 && Key < ScoreKeyCount)
    keys = {Key};

  const SessTFigureFields f(Cds);
  std::array<std::vector<Currency>, ScoreKeyCount> errors;
  std::array<std::vector<double>, 6> series;  // Trade, Corr, StdCorr, Stable, Profit, 1 / Risk
  for (Cds.First(); !Cds.Eof(); Cds.Next()) {
    for (int k : keys) errors[size_t(k)].push_back(f.Error(k));
    series[0].push_back(f.Trade->AsFloat());
    series[1].push_back(f.Corr->AsFloat());
    series[2].push_back(f.StdCorr->AsFloat());
    series[3].push_back(f.Stable->AsFloat());
    series[4].push_back(f.Profit->AsFloat());
    // Comes from CalcScore under key 4, so changing that formula also changes the fifth
    // correlation.
    series[5].push_back(f.Score(4));
  }
  Cds.First();

  int best = -1;
  Currency bestValue;
  for (int k : keys) {
    const Currency dev = StdDevCurr(errors[size_t(k)]);
    if (View) View->ShowKeyError(k, dev);
    // Strictly smaller, so on a tie the lower key wins.
    if (best < 0 || dev < bestValue) {
      best = k;
      bestValue = dev;
    }
    result = dev;
  }
  if (!ANarrow && best >= 0) {
    if (View) View->ShowBestKey(best);
    if (!AFromKeyClick) {
      Key = best;
      if (View) View->ShowScoreKey(best);
    }
  }

  std::array<Currency, 5> correls{};
  for (size_t i = 0; i < 5; ++i) correls[i] = CorrelDbl(series[0], series[i + 1]);
  if (View) View->ShowCorrelations(correls);

  if (RangeChosen()) {
    if (SortField.isEmpty()) {
      if (Key >= 0 && Key < ScoreKeyCount) {
        TField* newScore = Cds.FieldByName(QStringLiteral("NewScore"));
        TField* index1 = Cds.FieldByName(QStringLiteral("Index1"));
        // The records are still in key order here; Index1 becomes the order after the walk, so
        // posting does not move records under the cursor.
        for (Cds.First(); !Cds.Eof(); Cds.Next()) {
          const Currency e = f.Error(Key);
          Cds.Edit();
          newScore->SetAsCurrency(e);
          index1->SetAsCurrency(e);
          Cds.Post();
        }
        Cds.SetIndexFieldNames(QStringLiteral("Index1"));
        Cds.First();
      }
    } else {
      ApplySortField();
    }
    ShowSummary();
  }
  if (View) View->ShowRecordCount(count);
  return result;
}

void TSessionScores::ShowSummary() {
  if (!View) return;
  const auto [p10, s10] = TopTradeSummary(Cds, 10);
  const auto [p5, s5] = TopTradeSummary(Cds, 5);
  View->ShowSummary(QStringLiteral("上位10: %1 / %2").arg(p10).arg(ScoreText(s10)),
                    QStringLiteral("上位５: %1 / %2").arg(p5).arg(ScoreText(s5)));
}

void TSessionScores::ApplySortField() {
  TField* source = Cds.FieldByName(SortField);
  TField* index1 = Cds.FieldByName(QStringLiteral("Index1"));
  // The index sorts ascending, so negating puts the largest figure first: 1.50 and 0.30 are stored
  // as -1.50 and -0.30. StdCorr keeps its sign and starts with the smallest.
  const bool negate = SortField.compare(QStringLiteral("StdCorr"), Qt::CaseInsensitive) != 0;
  // Leaves an Index1 order before its values are rewritten, or the walk could skip or repeat
  // records as they move.
  Cds.SetIndexFieldNames(SessKeyOrder);
  for (Cds.First(); !Cds.Eof(); Cds.Next()) {
    const Currency v = source->AsCurrency();
    Cds.Edit();
    index1->SetAsCurrency(negate ? -v : v);
    Cds.Post();
  }
  Cds.SetIndexFieldNames(QStringLiteral("Index1"));
  Cds.First();
}

void TSessionScores::TitleClick(const QString& AField) {
  if (SessIsFigureField(AField)) {
    SortField = Cds.FieldByName(AField)->FieldName();
    ApplySortField();
  } else {
    SortField.clear();
    Cds.SetIndexFieldNames(SessKeyOrder);
  }
  Cds.First();
  ShowSummary();
}

void TSessionScores::CalcMap() {
  if (!RangeChosen()) return;
  const bool useCorr = UseCorr, useTrade = UseTrade, useRisk = UseRisk;
  const Currency corr = CorrE, trade = TradeE, risk = RiskE;
  const int key = Key;
  if (View) View->SetGridAttached(false);
  UseTrade = UseRisk = true;
  // While this is set, FiltersChanged, ThresholdChanged and KeyClicked return at once, so controls
  // updated by ShowFilters cannot start an evaluation inside the loop, and Evaluate leaves the
  // grid detached.
  MapRunning = true;
  auto restore = [&] {
    UseCorr = useCorr;
    UseTrade = useTrade;
    UseRisk = useRisk;
    CorrE = corr;
    TradeE = trade;
    RiskE = risk;
    Key = key;
    MapRunning = false;
    if (View) {
      View->ShowFilters();
      View->ShowScoreKey(Key);
    }
  };
  try {
    for (int t = 1; t <= 20; ++t)
      for (int r = 1; r <= 10; ++r) {
        TradeE = Currency(t) / Currency(10);
        RiskE = Currency(r) / Currency(10);
        if (View) View->ShowFilters();
        ErrorMap[size_t(t)][size_t(r)] = Evaluate(true);
      }
  } catch (...) {
    restore();
    // The inner handler swallows a second failure so that the final throw still passes on the
    // first one.
    try {
      Evaluate(false);
    } catch (...) {
    }
    if (View) {
      View->SetGridAttached(Cds.RecordCount() > 0);
      View->MapChanged();
    }
    throw;
  }
  restore();
  Evaluate(false);
  if (View) {
    View->SetGridAttached(Cds.RecordCount() > 0);
    View->MapChanged();
  }
}

void TSessionScores::FiltersChanged() {
  if (MapRunning) return;
  // Evaluate runs first because it picks the Key whose error CalcMap then fills the cells with.
  Evaluate(false);
  CalcMap();
}

void TSessionScores::ThresholdChanged() {
  if (MapRunning) return;
  Evaluate(false);
  if (View) View->MapChanged();
}

void TSessionScores::KeyClicked(int AKey) {
  if (MapRunning) return;
  // Stays as the user set it unless fewer than five records pass, when Evaluate resets it to -1.
  Key = AKey;
  Evaluate(false, true);
}

std::vector<std::pair<double, double>> TSessionScores::FirstPoints(int ACount) {
  std::vector<std::pair<double, double>> out;
  if (!Cds.Active()) return out;
  // Positional reads: a paint asks, and the cursor stays where the user left it.
  const int risk = Cds.FieldByName(QStringLiteral("Risk"))->Index();
  const int trade = Cds.FieldByName(QStringLiteral("Trade"))->Index();
  const int n = std::min(ACount, Cds.RecordCount());
  for (int i = 0; i < n; ++i) out.emplace_back(Cds.ValueAt(i, risk).toDouble(), Cds.ValueAt(i, trade).toDouble());
  return out;
}
