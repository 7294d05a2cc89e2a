/*
 * Turns stored trading records into chart trades in three steps: ReadTradeRows copies the dataset,
 * SelectTradeRows picks one code's records by date, and MakeTrades converts them. The last two
 * work on plain rows and need no dataset.
 */
#include "chartwindow/TradeMarks.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "platform/ClientDataSet.h"

std::vector<TTradeRow> SelectTradeRows(const std::vector<TTradeRow>& rows, const QString& code) {
  // The first spelling with a record wins; records of different spellings are never mixed.
  for (const QString& key : {code, code.toUpper(), code.toLower()}) {
    std::vector<TTradeRow> out;
    for (const TTradeRow& r : rows)
      if (r.Cd == key) out.push_back(r);
    if (!out.empty()) {
      // The stable sort keeps records of the same day in their stored order.
      std::stable_sort(out.begin(), out.end(), [](const TTradeRow& a, const TTradeRow& b) { return a.Dt < b.Dt; });
      return out;
    }
  }
  return {};
}

TTrades MakeTrades(const std::vector<TTradeRow>& rows) {
  TTrades trades;
  if (rows.empty()) return trades;
  const bool foreign = rows.front().Yt != 0;
  for (const TTradeRow& r : rows) {
    const QChar k = r.Tr.isEmpty() ? QChar() : r.Tr.at(0);
    if (!((k >= QLatin1Char('1') && k <= QLatin1Char('4')) || (k >= QLatin1Char('A') && k <= QLatin1Char('F'))))
      continue;
    TTrade t;
    t.Dt = r.Dt;
    Currency price;
    // C and F pass the kind test above but are not in this list, so their trade carries the date
    // alone. For the others the price is amount over quantity: 50000 for 100 gives 500.
    if (QStringLiteral("1234ABDE").contains(k)) {
      const double amount = foreign ? r.Mny_.ToDouble() : double(r.Mny);
      price = DivCurrDbl(amount, r.Su);
    }
    if (QStringLiteral("1AE").contains(k)) {
      t.BuyQty = r.Su;
      t.BuyPrice = price;
    } else if (QStringLiteral("2BD").contains(k)) {
      t.SellQty = r.Su;
      t.SellPrice = price;
    } else if (k == QLatin1Char('3')) {
      t.InQty = r.Su;
      t.InPrice = price;
    } else if (k == QLatin1Char('4')) {
      t.OutQty = r.Su;
      t.OutPrice = price;
    }
    trades.push_back(t);
  }
  return trades;
}

// Walks the dataset's own cursor and leaves it at the end. The field pointers are fetched once and
// read the current record on each pass.
std::vector<TTradeRow> ReadTradeRows(TClientDataSet& cds) {
  std::vector<TTradeRow> rows;
  if (!cds.Active()) return rows;
  const TField* cd = cds.FieldByName(QStringLiteral("Cd"));
  const TField* dt = cds.FieldByName(QStringLiteral("Dt"));
  const TField* tr = cds.FieldByName(QStringLiteral("Tr"));
  const TField* su = cds.FieldByName(QStringLiteral("Su"));
  const TField* yt = cds.FieldByName(QStringLiteral("Yt"));
  const TField* mny = cds.FieldByName(QStringLiteral("Mny"));
  const TField* mny_ = cds.FieldByName(QStringLiteral("Mny_"));
  rows.reserve(size_t(cds.RecordCount()));
  for (cds.First(); !cds.Eof(); cds.Next())
    rows.push_back({cd->AsString(), dt->AsInteger(), tr->AsString(), su->AsInteger(), yt->AsInteger(), mny->AsInteger(),
                    mny_->AsCurrency()});
  return rows;
}
