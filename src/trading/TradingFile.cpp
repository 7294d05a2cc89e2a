/*
 * Saves the trading record with retries and merges this PC's reports into a newer copy of the
 * file. TTradingChanges keeps two sets of report numbers, those known from the last sync and those
 * touched since; MergeInto compares them to tell a correction or deletion from an added report.
 * Synced has to follow a read or write, or the next merge judges by stale numbers.
 */
#include "trading/TradingFile.h"

#include <cmath>

#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "trading/TradeRecord.h"

namespace {

constexpr int Tries = 10;
constexpr int TryGapMs = 300;
constexpr double MsPerDay = 86400000.0;

// Appends the current line of From to To (same layout), Den replaced.
void AppendLine(TClientDataSet& from, TClientDataSet& to, int den) {
  to.Append();
  for (int i = 0; i < from.FieldCount(); ++i) {
    const TField* src = from.Fields(i);
    if (TField* dst = to.FindField(src->FieldName())) dst->Assign(*src);
  }
  // Set after the loop, which has just copied the old number into Den.
  to.FieldByName(QStringLiteral("Den"))->SetAsInteger(den);
  to.Post();
}

// Appends every line of report Den of From to To under the number NewDen.
void CopyReport(TClientDataSet& from, TClientDataSet& to, int den, int newDen) {
  TClientDataSet lines;
  lines.CloneCursor(from, true);
  // The index puts a report's lines side by side, so the loop below may stop at the first other
  // Den.
  lines.SetIndexFieldNames(QStringLiteral("Den;Gyo"));
  // A report deleted here is not found. MergeInto has removed it from the file's lines by then,
  // which carries the deletion.
  if (!lines.Locate(QStringLiteral("Den"), den)) return;
  const TField* d = lines.FieldByName(QStringLiteral("Den"));
  for (; !lines.Eof() && d->AsInteger() == den; lines.Next()) AppendLine(lines, to, newDen);
}

std::set<int> ReportsOf(TClientDataSet& trading) {
  TClientDataSet all;
  all.CloneCursor(trading, true);
  std::set<int> dens;
  const int den = all.FieldByName(QStringLiteral("Den"))->Index();
  for (int i = 0; i < all.RecordCount(); ++i) dens.insert(all.ValueAt(i, den).toInt());
  return dens;
}

}  // namespace

bool WriteTradingFile(TClientDataSet& trading, const std::function<void(int)>& wait, QString& text) {
  for (int cnt = 1; cnt <= Tries; ++cnt) {
    try {
      trading.SaveToFile(trading.FileName());
      text.clear();
      return true;
    } catch (const std::exception& e) {
      text = QStringLiteral("Cnt= %1, %2").arg(cnt).arg(ExceptionMessage(e));
      // At most nine waits, 2.7 seconds in all; none follows the last try.
      if (cnt < Tries && wait) wait(TryGapMs);
    }
  }
  return false;
}

bool SameFileTime(TDateTime a, TDateTime b) { return std::llround(a * MsPerDay) == std::llround(b * MsPerDay); }

void CopyTradingLines(TClientDataSet& from, TClientDataSet& to) {
  to.EmptyDataSet();
  TClientDataSet all;
  all.CloneCursor(from, true);
  for (all.First(); !all.Eof(); all.Next()) AppendLine(all, to, all.FieldByName(QStringLiteral("Den"))->AsInteger());
}

void TTradingChanges::Synced(TClientDataSet& trading) {
  Known_ = ReportsOf(trading);
  Touched_.clear();
}

std::map<int, int> TTradingChanges::MergeInto(TClientDataSet& mine, TClientDataSet& disk) {
  std::map<int, int> renumbered;
  const std::set<int> onDisk = ReportsOf(disk);
  std::set<int> carried;
  // Corrections and deletions first, so the added reports number after
  // everything the file holds.
  for (int den : Touched_) {
    if (!Known_.count(den)) continue;
    DeleteReport(disk, den);
    CopyReport(mine, disk, den, den);
    carried.insert(den);
  }
  std::set<int> used = ReportsOf(disk);
  for (int den : Touched_) {
    if (Known_.count(den)) continue;
    // With 5 and 6 added here and a file that ends at 5, report 5 becomes 6, and then 6, now
    // taken, moves on to 7.
    const int newDen = used.count(den) ? NextDen(disk) : den;
    CopyReport(mine, disk, den, newDen);
    used.insert(newDen);
    if (newDen != den) renumbered[den] = newDen;
    carried.insert(newDen);
  }
  Known_ = onDisk;
  // carried holds the new numbers, because the file's numbering counts from here on.
  Touched_ = carried;
  return renumbered;
}
