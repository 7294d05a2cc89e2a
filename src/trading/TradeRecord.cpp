/*
 * Turns entry rows into lines of the trading record and back, and numbers, replaces, deletes and
 * steps through reports. Storing runs in two stages: LinesOf converts every row first, where an
 * amount may throw, and AppendLines then writes the converted values. Functions that must find
 * lines by report number open a TRecordView, which lifts the list's filter and sorts by Den for as
 * long as it lives. Appending opens none and runs under the caller's order and filter.
 */
#include "trading/TradeRecord.h"

#include <QVariant>
#include <algorithm>

#include "platform/ClientDataSet.h"
#include "trading/TradeMoney.h"

namespace {

const Currency kLineZero(0);

// The record's order and filter, put back when the scope ends.
class TRecordView {
 public:
  // Order and filter state are saved by the initialisers before the body changes them. Without
  // lifting the filter, a report outside the listed range would be missed by numbering and
  // deletion. The cursor position is not saved, so callers must not count on it afterwards.
  TRecordView(TClientDataSet& ds, const QString& index) : Ds(ds), Index(ds.IndexFieldNames()), Filtered(ds.Filtered()) {
    if (Filtered) Ds.SetFiltered(false);
    Ds.SetIndexFieldNames(index);
  }
  ~TRecordView() {
    Ds.SetIndexFieldNames(Index);
    if (Filtered) Ds.SetFiltered(true);
  }
  TRecordView(const TRecordView&) = delete;
  TRecordView& operator=(const TRecordView&) = delete;

 private:
  TClientDataSet& Ds;
  QString Index;
  bool Filtered;
};

struct TLineValues {
  QString Tr, Cd;
  int Su = 0, Mny = 0, Te = 0, Sum = 0, Dst = 0;
  Currency Ks, Ta, Ta_, Mny_, Te_, Sum_;
  QString Txt;
};

// Codes are upper-cased here, on the way to the record, and the row itself is left as typed.
// WholeYen is what can throw, which is why this conversion is kept apart from writing.
TLineValues ValuesOf(const TEntryRow& row, bool foreign) {
  TLineValues v;
  v.Tr = row.Tr.toUpper();
  v.Cd = row.Cd.toUpper();
  v.Su = row.Su;
  v.Dst = StoredDst(row.Dst);
  v.Txt = row.Txt;
  if (foreign) {
    v.Ks = row.Ks;
    v.Ta = row.TaYen;
    v.Mny = WholeYen(row.MnyYen);
    v.Te = WholeYen(row.TeYen);
    v.Sum = WholeYen(row.SumYen);
    v.Ta_ = row.Ta;
    v.Mny_ = row.Mny;
    v.Te_ = row.Te;
    v.Sum_ = row.Sum;
  } else {
    v.Ta = row.Ta;
    v.Mny = WholeYen(row.Mny);
    v.Te = WholeYen(row.Te);
    v.Sum = WholeYen(row.Sum);
  }
  return v;
}

}  // namespace

bool IsStoredRow(const TEntryRow& row, bool foreign) {
  // Amount, fee or price alone do not make a row stored. A settlement without a quantity does, so
  // cash lines are kept.
  return row.Su != 0 || row.Sum != kLineZero || (foreign && row.SumYen != kLineZero);
}

int NextDen(TClientDataSet& trading) {
  TRecordView view(trading, QStringLiteral("Den"));
  if (trading.IsEmpty()) return 1;
  // Sorted by Den, the last line carries the highest number. Gaps are not refilled: with reports
  // 1, 2 and 5 the next is 6.
  trading.Last();
  return trading.FieldByName(QStringLiteral("Den"))->AsInteger() + 1;
}

int DeleteReport(TClientDataSet& trading, int den) {
  TRecordView view(trading, QStringLiteral("Den;Gyo"));
  int deleted = 0;
  // Each deletion shifts the lines, so the report is located afresh until no line of it is left.
  while (trading.Locate(QStringLiteral("Den"), den)) {
    trading.Delete();
    ++deleted;
  }
  return deleted;
}

namespace {

using TLines = std::vector<std::pair<int, TLineValues>>;

// Every value of the stored rows, so a row out of range throws before the
// record is touched.
TLines LinesOf(const TReportHead& head, const std::vector<TEntryRow>& rows) {
  const bool foreign = head.Yt != 0;
  TLines lines;
  for (size_t i = 0; i < rows.size(); ++i)
    if (IsStoredRow(rows[i], foreign)) lines.emplace_back(static_cast<int>(i) + 1, ValuesOf(rows[i], foreign));
  return lines;
}

// Every field is set on every line, so a domestic line gets explicit zeros in the rate and the
// underscored fields.
int AppendLines(TClientDataSet& trading, const TReportHead& head, int den, const TLines& lines) {
  auto f = [&trading](const char* name) { return trading.FieldByName(QLatin1String(name)); };
  for (const auto& [gyo, v] : lines) {
    trading.Append();
    f("Kz")->SetAsString(head.Kz);
    f("Yt")->SetAsInteger(head.Yt);
    f("Ks")->SetAsCurrency(v.Ks);
    f("Dt")->SetAsInteger(head.Dt);
    f("Den")->SetAsInteger(den);
    f("Gyo")->SetAsInteger(gyo);
    f("Tr")->SetAsString(v.Tr);
    f("Cd")->SetAsString(v.Cd);
    f("Su")->SetAsInteger(v.Su);
    f("Ta")->SetAsCurrency(v.Ta);
    f("Mny")->SetAsInteger(v.Mny);
    f("Te")->SetAsInteger(v.Te);
    f("Sum")->SetAsInteger(v.Sum);
    f("Ta_")->SetAsCurrency(v.Ta_);
    f("Mny_")->SetAsCurrency(v.Mny_);
    f("Te_")->SetAsCurrency(v.Te_);
    f("Sum_")->SetAsCurrency(v.Sum_);
    f("Dst")->SetAsInteger(v.Dst);
    f("Txt")->SetAsString(v.Txt);
    trading.Post();
  }
  return static_cast<int>(lines.size());
}

}  // namespace

int AppendReport(TClientDataSet& trading, const TReportHead& head, int den, const std::vector<TEntryRow>& rows) {
  return AppendLines(trading, head, den, LinesOf(head, rows));
}

bool ReplaceReport(TClientDataSet& trading, const TReportHead& head, int den, const std::vector<TEntryRow>& rows) {
  // Conversion and the check for an empty result come before DeleteReport; in any other order a
  // value out of range or an empty correction would cost the old lines.
  const TLines lines = LinesOf(head, rows);
  if (lines.empty()) return false;
  DeleteReport(trading, den);
  AppendLines(trading, head, den, lines);
  return true;
}

int AddReport(TClientDataSet& trading, const TReportHead& head, const std::vector<TEntryRow>& rows) {
  const bool foreign = head.Yt != 0;
  // Tested before a number is taken. Numbering starts at 1 in an empty record, which leaves 0 free
  // as the answer for nothing stored.
  if (std::none_of(rows.begin(), rows.end(), [foreign](const TEntryRow& r) { return IsStoredRow(r, foreign); }))
    return 0;
  const int den = NextDen(trading);
  AppendReport(trading, head, den, rows);
  return den;
}

std::vector<TEntryRow> LoadReport(TClientDataSet& trading, int den, TReportHead& head) {
  TRecordView view(trading, QStringLiteral("Den;Gyo"));
  std::vector<TEntryRow> rows;
  // Head is filled only once a line is found, so an unknown number leaves the caller's head as it
  // was.
  if (!trading.Locate(QStringLiteral("Den"), den)) return rows;
  auto f = [&trading](const char* name) { return trading.FieldByName(QLatin1String(name)); };
  head.Kz = f("Kz")->AsString();
  head.Yt = f("Yt")->AsInteger();
  head.Dt = f("Dt")->AsInteger();
  const bool foreign = head.Yt != 0;
  // The sort by Den and Gyo keeps a report's lines together, so the loop can stop at the first
  // other number.
  for (; !trading.Eof() && f("Den")->AsInteger() == den; trading.Next()) {
    const int gyo = f("Gyo")->AsInteger();
    if (gyo < 1) continue;
    if (static_cast<int>(rows.size()) < gyo) rows.resize(static_cast<size_t>(gyo));
    TEntryRow& r = rows[static_cast<size_t>(gyo) - 1];
    r.Tr = f("Tr")->AsString();
    r.Cd = f("Cd")->AsString();
    r.Su = f("Su")->AsInteger();
    if (foreign) {
      r.Ks = f("Ks")->AsCurrency();
      r.TaYen = f("Ta")->AsCurrency();
      r.MnyYen = Currency(f("Mny")->AsInteger());
      r.TeYen = Currency(f("Te")->AsInteger());
      r.SumYen = Currency(f("Sum")->AsInteger());
      r.Ta = f("Ta_")->AsCurrency();
      r.Mny = f("Mny_")->AsCurrency();
      r.Te = f("Te_")->AsCurrency();
      r.Sum = f("Sum_")->AsCurrency();
    } else {
      r.Ta = f("Ta")->AsCurrency();
      r.Mny = Currency(f("Mny")->AsInteger());
      r.Te = Currency(f("Te")->AsInteger());
      r.Sum = Currency(f("Sum")->AsInteger());
    }
    r.Dst = f("Dst")->AsInteger();
    r.Txt = f("Txt")->AsString();
  }
  return rows;
}

int StepReport(TClientDataSet& trading, int shown, TReportStep step) {
  TRecordView view(trading, QStringLiteral("Den"));
  if (trading.IsEmpty()) return 0;
  // The field reads whichever line is current, so this one pointer serves while the cursor moves.
  const TField* d = trading.FieldByName(QStringLiteral("Den"));
  switch (step) {
    case TReportStep::First:
      trading.First();
      return d->AsInteger();
    case TReportStep::Last:
      trading.Last();
      return d->AsInteger();
    case TReportStep::Prior: {
      int found = 0;
      // Keeps the last number seen below the shown one, which need not exist itself. With reports
      // 1, 3 and 7, a shown 5 steps back to 3 and a shown 1 finds nothing.
      for (trading.First(); !trading.Eof() && d->AsInteger() < shown; trading.Next()) found = d->AsInteger();
      return found > 0 ? found : 0;
    }
    case TReportStep::Next:
      for (trading.First(); !trading.Eof(); trading.Next())
        if (d->AsInteger() >= shown + 1) return d->AsInteger();
      return 0;
  }
  return 0;
}
