// The session scores' evaluation: session starts, filters, the winning score
// key, the view's order and summary, and the Trade and Risk map.

#include "signals/optimiser/SessionScoreEval.h"

#include <gtest/gtest.h>

#include <QDate>
#include <stdexcept>

#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "platform/ClientDataSet.h"
#include "signals/optimiser/SessionScoreTable.h"

namespace {

// Runs the session score evaluation on a real client data set and checks it through a view that
// records what it is told. A test adds records, sets the range, key and thresholds directly on
// Scores, then calls Evaluate, KeyClicked, CalcMap or TitleClick. Results are read from three
// places: the view, the fields of Scores, and the data set itself, whose filter, order and current
// record the evaluation changes. Days are small offsets from a fixed date, so records and
// expectations can be written as day 0, 1, 2.
int Ymd(int d) { return int(QDateToDate(QDate(2026, 12, 1).addDays(d))); }

// Records are written as brace lists in this field order; figures left off the end are zero, so
// {0, 0, 1} gives only the day, the session and the line number.
struct TRec {
  int Day, NiYa, No;
  double Corr, StdCorr, Stable, Profit, Risk, Trade;
};

// Stands in for the window and keeps the last value of each call. The beep count and the start
// values also let a test prove that a call did not happen.
class TRecordingView : public TSessionScoresView {
 public:
  void Beep() override { ++Beeps; }
  void SetGridAttached(bool a) override { Attached = a; }
  void ShowKeyError(int k, Currency v) override { KeyErrors[size_t(k)] = v; }
  void ShowBestKey(int k) override { Best = k; }
  void ShowCorrelations(const std::array<Currency, 5>& v) override { Correls = v; }
  void ShowScoreKey(int k) override { Key = k; }
  void ShowSummary(const QString& a, const QString& b) override {
    Sum10 = a;
    Sum5 = b;
  }
  void ShowRecordCount(int n) override { Count = n; }
  // The injected failure strikes only while the map is running, so the normal evaluation that
  // follows a failed map gets through. Steps starts at 0 and only grows, so the default FailAt of
  // -1 never matches.
  void ShowFilters() override {
    if (Owner && Owner->MapRunning && ++Steps == FailAt) throw std::runtime_error("injected");
  }
  // Key starts at -2 because -1 is a real result, the cleared choice. Count stays at -1 until a
  // record count is shown.
  int Beeps = 0, Best = -1, Key = -2, Count = -1, Steps = 0, FailAt = -1;
  bool Attached = true;
  std::array<Currency, 5> KeyErrors{}, Correls{};
  QString Sum10, Sum5;
  TSessionScores* Owner = nullptr;
};

class SessionScoreEvalTest : public ::testing::Test {
 protected:
  // The table must be open before a test adds records. The view gets a pointer back to Scores so
  // that it can see whether the map is running.
  void SetUp() override {
    OpenCalcTable(Cds, CalcDbFileName());
    Scores.View = &View;
    View.Owner = &Scores;
  }
  void Add(const std::vector<TRec>& recs) {
    for (const TRec& r : recs) {
      Cds.Append();
      Cds.FieldByName("Ymd")->SetAsInteger(Ymd(r.Day));
      Cds.FieldByName("NiYa")->SetAsInteger(r.NiYa);
      Cds.FieldByName("No")->SetAsInteger(r.No);
      Cds.FieldByName("Corr")->SetAsCurrency(Currency(r.Corr));
      Cds.FieldByName("StdCorr")->SetAsCurrency(Currency(r.StdCorr));
      Cds.FieldByName("Stable")->SetAsCurrency(Currency(r.Stable));
      Cds.FieldByName("Profit")->SetAsCurrency(Currency(r.Profit));
      Cds.FieldByName("Risk")->SetAsCurrency(Currency(r.Risk));
      Cds.FieldByName("Trade")->SetAsCurrency(Currency(r.Trade));
      Cds.Post();
    }
  }
  // N day records on days 0..n-1, line 1, Trade rising.
  void AddDays(int n, int niya = 0) {
    for (int i = 0; i < n; ++i) Add({{i, niya, 1, 0.5, 0.1, 0.3, 0.2 * i, 0.5, 0.1 * i}});
  }
  // The order of the members matters: the folder is set up before the data set is opened and
  // removed after it is destroyed, and Scores is built on the data set.
  TScopedProgramFolder Folder;
  TClientDataSet Cds;
  TSessionScores Scores{Cds};
  TRecordingView View;
};

TEST_F(SessionScoreEvalTest, SessionStarts) {
  // Days 0 (day, night), 1 (day), 2 (night, day), 3 (day).
  Add({{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {2, 0, 1}, {2, 1, 1}, {3, 0, 1}});
  struct TCase {
    const char* Name;
    int Sessions;
    bool BySession, Use;
    int Want;  // day, -1 for 0
  };
  // Counting back from the end by date, three sessions are days 3, 2 and 1. Counting day and night
  // apart, they are day 3, night 2 and day 2, so the start is day 2 and a fourth is needed to
  // reach day 1.
  const TCase cases[] = {
      {"one session by date is the last date", 1, false, true, 3},
      {"two sessions by date", 2, false, true, 2},
      {"three sessions by date", 3, false, true, 1},
      {"fewer sessions than asked: the first date", 20, false, true, 0},
      {"by date or session: the two sessions of day 2 count apart", 3, true, true, 2},
      {"by date or session: four reach day 1", 4, true, true, 1},
      {"sessions off: every date", 2, false, false, -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SessionStartYmd(Cds, c.Sessions, c.BySession, c.Use), c.Want < 0 ? 0 : Ymd(c.Want)) << c.Name;
}

// The wide limits of -999.99 and 999.99 are written into the filter like other thresholds instead
// of being left out. With both sessions chosen the NiYa condition is replaced by blanks.
TEST_F(SessionScoreEvalTest, FilterTexts) {
  TScoreFilter f;
  f.StartYmd = 46000;
  f.Corr = Currency(-999.99);
  f.Trade = Currency(0.5);
  f.Risk = Currency(999.99);
  f.Range = srDay;
  EXPECT_EQ(ScoreFilterText(f),
            "(46000 <= Ymd) and (NiYa = 0) and (-999.99 <= Corr) and (0.50 <= Trade) and (Risk <= 999.99)");
  f.Range = srNight;
  EXPECT_TRUE(ScoreFilterText(f).startsWith("(46000 <= Ymd) and (NiYa = 1) and (-999.99 <= Corr)"));
  f.Range = srDayNight;
  // Narrow turns the two limits into bands that include the threshold itself: Trade 0.3 means 0.30
  // up to but not including 0.40, and Risk 0.7 means above 0.60 up to 0.70.
  f.Narrow = true;
  f.Trade = Currency(0.3);
  f.Risk = Currency(0.7);
  EXPECT_EQ(ScoreFilterText(f),
            "46000 <= Ymd                 and (-999.99 <= Corr) and (0.30 <= Trade) and (Trade < 0.40) and "
            "(0.60 < Risk) and (Risk <= 0.70)");
  // From 2.00 the Trade band is 9.9 wide instead of 0.1, so the top band also takes in the large
  // values.
  f.Trade = Currency(2);
  EXPECT_TRUE(ScoreFilterText(f).contains("(2.00 <= Trade) and (Trade < 11.90)"));
  f.Range = srAll;
  EXPECT_TRUE(ScoreFilterText(f).isEmpty());
  f.Range = srNone;
  EXPECT_TRUE(ScoreFilterText(f).isEmpty());
}

TEST_F(SessionScoreEvalTest, FiveRecordsEvaluateFourBeepAndStop) {
  AddDays(4);
  Scores.Range = srDay;
  // Set to a valid key so that the clearing to -1 is visible.
  Scores.Key = 2;
  EXPECT_EQ(Scores.Evaluate(false), NoScoreError);
  EXPECT_EQ(View.Beeps, 1);
  EXPECT_EQ(Scores.Key, -1);  // the score choice is cleared
  EXPECT_EQ(View.Count, -1);  // the count keeps its text

  // The fifth record reaches the minimum: an error is returned, the beep count stays at 1, and a
  // key is chosen again.
  Add({{9, 0, 1, 0.5, 0.1, 0.3, 1, 0.5, 1}});
  EXPECT_NE(Scores.Evaluate(false), NoScoreError);
  EXPECT_EQ(View.Beeps, 1);
  EXPECT_EQ(View.Count, 5);
  EXPECT_GE(Scores.Key, 0);
}

TEST_F(SessionScoreEvalTest, NoRecordsDetachTheGrid) {
  AddDays(6, 1);
  Scores.Range = srDay;  // every record is a night one
  Scores.Evaluate(false);
  EXPECT_FALSE(View.Attached);
  // The grid has to come back by itself as soon as the filter finds records again.
  Scores.Range = srNight;
  Scores.Evaluate(false);
  EXPECT_TRUE(View.Attached);
}

TEST_F(SessionScoreEvalTest, TheKeyWithTheSteadiestErrorWinsAndTiesGoLow) {
  // Trade follows Profit exactly (key 3: error 0 every time); Corr, StdCorr and
  // Stable are constant, so keys 0..2 err by Trade's spread alike.
  for (int i = 0; i < 6; ++i) Add({{i, 0, 1, 0.5, 0.5, 0.5, 0.3 * i, 0.5, 0.3 * i}});
  Scores.Range = srAll;
  Scores.Evaluate(false);
  EXPECT_EQ(View.Best, 3);
  EXPECT_EQ(Scores.Key, 3);
  EXPECT_EQ(View.Key, 3);
  EXPECT_EQ(View.KeyErrors[3], Currency(0));
  // Keys 0, 1 (1 - 0.5) and 2 err alike: with Profit out of the race the lowest wins.
  EXPECT_EQ(View.KeyErrors[0], View.KeyErrors[1]);
  EXPECT_EQ(View.KeyErrors[0], View.KeyErrors[2]);
  // The evaluation can leave a filter on; it is switched off so that the loop reaches every
  // record.
  Cds.SetFiltered(false);
  for (Cds.First(); !Cds.Eof(); Cds.Next()) {
    Cds.Edit();
    // A constant Profit no longer follows Trade, so key 3 loses its error of 0 and the tie goes to
    // key 0.
    Cds.FieldByName("Profit")->SetAsCurrency(Currency(100));
    Cds.Post();
  }
  Scores.Evaluate(false);
  EXPECT_EQ(View.Best, 0);
  // The correlation of Trade with Corr (constant) is 0, with Profit likewise now.
  EXPECT_EQ(View.Correls[0], Currency(0));
}

// KeyClicked evaluates with the key the user chose. The best key is still worked out and shown,
// here 3 because Profit equals Trade, but it does not replace the choice.
TEST_F(SessionScoreEvalTest, ClickedKeyStaysAndOrdersTheView) {
  for (int i = 0; i < 6; ++i) Add({{i, 0, 1, 0.1 * i, 0, 0, 0.3 * i, 0.5, 0.3 * i}});
  Scores.Range = srDay;
  Scores.KeyClicked(0);
  EXPECT_EQ(View.Best, 3);
  EXPECT_EQ(Scores.Key, 0);  // the radio is not moved
  EXPECT_EQ(Cds.IndexFieldNames(), "Index1");
  // Under key 0 the error |Corr - Trade| = 0.2 i: day 0 comes first.
  Cds.First();
  EXPECT_EQ(Cds.FieldByName("Ymd")->AsInteger(), Ymd(0));
  EXPECT_EQ(Cds.FieldByName("NewScore")->AsCurrency(), Currency(0));
  Cds.Last();
  // Index1 holds the error the view is ordered by; for day 5 it is |0.5 - 1.5| = 1, the largest.
  EXPECT_EQ(Cds.FieldByName("Index1")->AsCurrency(), Currency(1));
  // The first ten (all six) and the first five, each sum divided by 10 or 5.
  EXPECT_EQ(View.Sum10, "上位10: 5 / 0.45");
  // The Trade values sum to 4.5, and 4.5 / 10 = 0.45 although only six records exist. The first
  // five sum to 3.0, and 3.0 / 5 = 0.60.
  EXPECT_EQ(View.Sum5, "上位５: 4 / 0.60");
}

TEST_F(SessionScoreEvalTest, ThresholdsOffAreWide) {
  Add({{0, 0, 1, -5, 0, 0, 0, 50, -7}, {1, 0, 1, -5, 0, 0, 0, 50, -7}, {2, 0, 1, -5, 0, 0, 0, 50, -7},
       {3, 0, 1, -5, 0, 0, 0, 50, -7}, {4, 0, 1, -5, 0, 0, 0, 50, -7}});
  Scores.Range = srDayNight;
  Scores.UseSessions = false;
  // These values would reject the records, with Corr -5, Trade -7 and Risk 50, but they count only
  // once their Use flag is set. Switching on Risk alone is enough to leave no record.
  Scores.CorrE = Scores.TradeE = Scores.RiskE = Currency(0.5);
  Scores.Evaluate(false);
  EXPECT_EQ(View.Count, 5);
  Scores.UseRisk = true;
  EXPECT_EQ(Scores.Evaluate(false), NoScoreError);
}

TEST_F(SessionScoreEvalTest, SessionsLimitTheDates) {
  AddDays(8);
  Scores.Range = srDay;
  // Five sessions back from day 7 start at day 3, so days 3 to 7 remain.
  Scores.Sessions = 5;
  Scores.Evaluate(false);
  EXPECT_EQ(View.Count, 5);
  Scores.UseSessions = false;
  Scores.Evaluate(false);
  EXPECT_EQ(View.Count, 8);
}

TEST_F(SessionScoreEvalTest, NarrowBands) {
  // Trade at 2.00, 5.00, 11.89 and 11.90; Risk 0.5 each, and two more cells.
  const double trades[] = {2.0, 5.0, 11.89, 11.9, 1.99, 2.0};
  // The last record of the loop has Risk 0.4, exactly the lower end of the Risk band, which is
  // excluded; its Trade of 2.0 alone would have let it in.
  for (int i = 0; i < 6; ++i) Add({{i, 0, 1, 0, 0, 0, 0, i == 5 ? 0.4 : 0.5, trades[i]}});
  Add({{7, 0, 1, 0, 0, 0, 0, 0.45, 2.05}});
  Scores.Range = srDay;
  Scores.Key = 0;
  Scores.UseTrade = Scores.UseRisk = true;
  Scores.TradeE = Currency(2);
  Scores.RiskE = Currency(0.5);
  // The argument true selects the narrow bands instead of open-ended thresholds.
  Scores.Evaluate(true);
  // [2.00, 11.90) and (0.40, 0.50]: 2.00, 5.00, 11.89, 2.05 -- four records.
  EXPECT_EQ(Cds.RecordCount(), 4);
  // Below 2.00 the band is 0.1 wide again. The 2.00 records fall outside because the upper end is
  // excluded.
  Scores.TradeE = Currency(1.9);
  Scores.Evaluate(true);
  EXPECT_EQ(Cds.RecordCount(), 1);  // [1.90, 2.00): 1.99
}

TEST_F(SessionScoreEvalTest, MapFillsTheCellsAndRestores) {
  // Six records in the cell Trade 0.5, Risk 0.3; Trade = Corr there.
  for (int i = 0; i < 6; ++i) Add({{i, 0, 1, 0.5 + 0.01 * i, 0, 0, 0, 0.25, 0.5 + 0.01 * i}});
  Scores.Range = srDay;
  Scores.Key = 0;
  Scores.UseCorr = true;
  Scores.CorrE = Currency(0.1);
  Scores.TradeE = Currency(0.2);
  Scores.RiskE = Currency(0.8);
  Scores.CalcMap();
  // The first index is the Trade band and the second the Risk band, both in tenths: Trade 0.50 to
  // 0.55 falls in [0.50, 0.60) and Risk 0.25 in (0.20, 0.30]. Corr equals Trade in each record, so
  // key 0 has no error.
  EXPECT_EQ(Scores.ErrorMap[5][3], Currency(0));
  EXPECT_EQ(Scores.ErrorMap[5][2], NoScoreError);
  EXPECT_EQ(Scores.ErrorMap[0][0], NoScoreError);
  EXPECT_EQ(View.Beeps, 0);  // the thin cells are silent
  // CalcMap needs the Trade and Risk thresholds for its own cells, so the user's settings have to
  // be put back afterwards. The Corr filter stays in force throughout.
  EXPECT_FALSE(Scores.UseTrade);
  EXPECT_FALSE(Scores.UseRisk);
  EXPECT_TRUE(Scores.UseCorr);
  EXPECT_EQ(Scores.TradeE, Currency(0.2));
  EXPECT_EQ(Scores.RiskE, Currency(0.8));
  EXPECT_FALSE(Scores.MapRunning);
  EXPECT_TRUE(View.Attached);
}

// The cell has its six records, but without a chosen key there is no score to compare with Trade,
// so it keeps the no-score mark.
TEST_F(SessionScoreEvalTest, MapWithoutKeyLeavesItsCells) {
  for (int i = 0; i < 6; ++i) Add({{i, 0, 1, 0.5, 0, 0, 0, 0.25, 0.5}});
  Scores.Range = srDay;
  Scores.Key = -1;
  Scores.CalcMap();
  EXPECT_EQ(Scores.ErrorMap[5][3], NoScoreError);
}

TEST_F(SessionScoreEvalTest, MapRestoresAfterAFailure) {
  AddDays(6);
  Scores.Range = srNight;
  Scores.Key = 1;
  Scores.UseTrade = false;
  Scores.TradeE = Currency(0.7);
  Scores.RiskE = Currency(0.3);
  // Makes the fifteenth filter display during the map throw, so the failure comes when cells have
  // already been worked through. The exception must still reach the caller, after the thresholds
  // and the running flag have been restored.
  View.FailAt = 15;
  EXPECT_THROW(Scores.CalcMap(), std::runtime_error);
  EXPECT_FALSE(Scores.MapRunning);
  EXPECT_FALSE(Scores.UseTrade);
  EXPECT_FALSE(Scores.UseRisk);
  EXPECT_EQ(Scores.TradeE, Currency(0.7));
  EXPECT_EQ(Scores.RiskE, Currency(0.3));
  EXPECT_EQ(Scores.Key, -1);  // the normal evaluation after it found no night records
}

// With srAll there is no filter text to narrow down to a cell, so the map comes back empty and the
// grid stays attached.
TEST_F(SessionScoreEvalTest, MapNeedsARange) {
  AddDays(6);
  Scores.Range = srAll;
  Scores.CalcMap();
  EXPECT_EQ(Scores.ErrorMap, EmptyScoreErrorMap());
  EXPECT_TRUE(View.Attached);
}

// A title click also moves to the first record, so the fields are read without calling First. Day
// 1 has both the largest Corr and the smallest StdCorr and leads in both orders; clicking the date
// clears the sort field and returns to the key order, with day 0 first.
TEST_F(SessionScoreEvalTest, TitleClickOrdersByTheFigure) {
  Add({{0, 0, 1, 0.2, 0.3}, {1, 0, 1, 0.9, 0.1}, {2, 0, 1, 0.5, 0.2}});
  Scores.TitleClick("Corr");
  EXPECT_EQ(Scores.SortField, "Corr");
  EXPECT_EQ(Cds.FieldByName("Corr")->AsCurrency(), Currency(0.9));  // largest first
  Scores.TitleClick("StdCorr");
  EXPECT_EQ(Cds.FieldByName("StdCorr")->AsCurrency(), Currency(0.1));  // smallest first
  Scores.TitleClick("Ymd");
  EXPECT_TRUE(Scores.SortField.isEmpty());
  EXPECT_EQ(Cds.IndexFieldNames(), "Ymd;NiYa;No");
  EXPECT_EQ(Cds.FieldByName("Ymd")->AsInteger(), Ymd(0));
}

}  // namespace
