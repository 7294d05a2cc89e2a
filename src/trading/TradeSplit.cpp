/*
 * Works out the two sides of a split ratio from each other and rescales one stock's stored lines
 * by it. SplitPriceOf and SplitQuantityOf each derive one side, and SplitRatioAccepted tests the
 * pair. AdjustSplit uses only the new quantity: it computes every line's new values in a first
 * pass, writes them in a second, and writes the old ones back if that fails.
 */
#include "trading/TradeSplit.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ClientDataSet.h"
#include "trading/TradeMoney.h"

namespace {

const Currency SplitProduct = SplitOldTa * static_cast<int64_t>(SplitOldSu);

struct TSplitLine {
  int RecNo = 0;
  int OldSu = 0, NewSu = 0;
  Currency OldTa, NewTa, OldTa_, NewTa_;
};

// Money / quantity to Digits decimals half away from zero; 0 for no quantity.
Currency PerShare(Currency amount, int quantity, int digits) {
  // A small holding can shrink to no shares, as 1 share at 500 per 1,000 does, and must not be
  // divided by.
  if (quantity == 0) return Currency(0);
  return RoundHalfAway(amount / Currency(quantity), digits);
}

void WriteLine(TClientDataSet& trading, int recNo, int su, Currency ta, Currency ta_, bool foreign) {
  trading.SetRecNo(recNo);
  trading.Edit();
  trading.FieldByName(QStringLiteral("Su"))->SetAsInteger(su);
  trading.FieldByName(QStringLiteral("Ta"))->SetAsCurrency(ta);
  if (foreign) trading.FieldByName(QStringLiteral("Ta_"))->SetAsCurrency(ta_);
  trading.Post();
}

// The record as a single order over the stock's lines, put back at the end.
class TSplitView {
 public:
  explicit TSplitView(TClientDataSet& ds) : Ds(ds), Index(ds.IndexFieldNames()), Filtered(ds.Filtered()) {
    if (Filtered) Ds.SetFiltered(false);
    // Sorting by Cd first puts the stock's lines side by side, so AdjustSplit can stop at the
    // first other code.
    Ds.SetIndexFieldNames(QStringLiteral("Cd;Den;Gyo"));
  }
  ~TSplitView() {
    Ds.SetIndexFieldNames(Index);
    if (Filtered) Ds.SetFiltered(true);
  }
  TSplitView(const TSplitView&) = delete;
  TSplitView& operator=(const TSplitView&) = delete;

 private:
  TClientDataSet& Ds;
  QString Index;
  bool Filtered;
};

}  // namespace

Currency SplitPriceOf(int newSu) {
  if (newSu <= 0) return Currency(0);
  return RoundHalfAway(SplitProduct / Currency(newSu), 2);
}

int SplitQuantityOf(Currency newTa) {
  if (newTa <= Currency(0)) return 0;
  return static_cast<int>(RoundHalfAway(SplitProduct / newTa, 0).Trunc());
}

bool SplitRatioAccepted(int newSu, Currency newTa) {
  if (newSu <= 0 || newTa <= Currency(0)) return false;
  const Currency diff = newTa * static_cast<int64_t>(newSu) - SplitProduct;
  // The margin absorbs the price's rounding: 3,000 new shares give 333.33, the product is 999,990,
  // and a difference of exactly -10 still passes.
  return diff <= Currency(10) && diff >= Currency(-10);
}

int SplitQuantity(int su, int newSu) {
  // The product is taken in 64 bits, since quantity times ratio can exceed 32.
  const int64_t num = static_cast<int64_t>(newSu) * su;
  int64_t q = num / SplitOldSu;
  const int64_t rem = num % SplitOldSu;
  const int64_t twice = 2 * std::llabs(rem);
  // At an exact half only an odd quotient moves on: with newSu 500, 5 shares make 2.5 and stay at
  // 2, while 7 make 3.5 and become 4.
  if (twice > SplitOldSu || (twice == SplitOldSu && q % 2 != 0)) q += num < 0 ? -1 : 1;
  return static_cast<int>(q);
}

int AdjustSplit(TClientDataSet& trading, const QString& cd, int newSu) {
  if (!trading.Active() || cd.isEmpty() || newSu <= 0) return 0;
  TSplitView view(trading);
  std::vector<TSplitLine> lines;
  std::vector<bool> foreign;
  if (trading.Locate(QStringLiteral("Cd"), cd)) {
    auto f = [&trading](const char* name) { return trading.FieldByName(QLatin1String(name)); };
    for (; !trading.Eof() && f("Cd")->AsString() == cd; trading.Next()) {
      const int su = f("Su")->AsInteger();
      if (su <= 0) continue;
      TSplitLine l;
      l.RecNo = trading.RecNo();
      l.OldSu = su;
      l.NewSu = SplitQuantity(su, newSu);
      l.OldTa = f("Ta")->AsCurrency();
      l.OldTa_ = f("Ta_")->AsCurrency();
      const bool isForeign = f("Yt")->AsInteger() != 0;
      const Currency mny(f("Mny")->AsInteger());
      // The price comes from the stored amount, not from the old price: 100 shares for 250,000 at
      // newSu 2000 become 200 shares at 1,250. Foreign lines keep three decimals, domestic ones
      // two.
      l.NewTa = PerShare(mny, l.NewSu, isForeign ? 3 : 2);
      l.NewTa_ = isForeign ? PerShare(f("Mny_")->AsCurrency(), l.NewSu, 3) : l.OldTa_;
      lines.push_back(l);
      foreign.push_back(isForeign);
    }
  }
  // The order "Cd;Den;Gyo" does not depend on the changed fields, so each
  // line keeps its position while the lines are written.
  size_t done = 0;
  try {
    for (; done < lines.size(); ++done) {
      const TSplitLine& l = lines[done];
      WriteLine(trading, l.RecNo, l.NewSu, l.NewTa, l.NewTa_, foreign[done]);
    }
  } catch (...) {
    // An edit left open by the failure is dropped before the cursor moves to the lines being put
    // back.
    if (trading.State() != TDataSetState::dsBrowse) trading.Cancel();
    // The failing line too: a handler after its post may have thrown.
    for (size_t i = 0; i <= done && i < lines.size(); ++i) {
      const TSplitLine& l = lines[i];
      // Each line is restored under its own guard, so one that fails again does not keep the rest
      // from getting their old values.
      try {
        WriteLine(trading, l.RecNo, l.OldSu, l.OldTa, l.OldTa_, foreign[i]);
      } catch (...) {
        if (trading.State() != TDataSetState::dsBrowse) trading.Cancel();
      }
    }
    // Passes on the original failure, not one met while restoring; the view then puts order and
    // filter back as the scope unwinds.
    throw;
  }
  return static_cast<int>(lines.size());
}
