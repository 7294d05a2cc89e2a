#pragma once
// Writing the trading record back to Trading.db, and bringing this PC's
// changes into a newer file written by another PC of the LAN.
//
// The file is written whole, aside and renamed over the old one (the table
// file writer does that), so a crash or a full disk leaves the previous file
// as it was; a failed write keeps everything in memory.
//
// On a LAN several PCs write the same file and there is no lock between
// them. Before this PC writes, a file newer than the one it last read or
// wrote is read first and this PC's changed reports are carried into it:
// a report corrected or deleted here replaces (or removes) that report of
// the file, a report added here is appended under the next free number of
// the file. Reports this PC did not touch keep the file's content.

#include <QString>
#include <functional>
#include <map>
#include <set>

#include "platform/DateTime.h"

class TClientDataSet;

// Writes Trading to its file, up to 10 tries with Wait(300) between. False
// after the last failure, Text then holding "Cnt= <try>, <message>".
bool WriteTradingFile(TClientDataSet& trading, const std::function<void(int ms)>& wait, QString& text);

// Two file times that are the same to the millisecond.
bool SameFileTime(TDateTime a, TDateTime b);

// Every line of From copied into To, which loses its own lines first (both
// of the trading record's layout). To's order and filter are kept.
void CopyTradingLines(TClientDataSet& from, TClientDataSet& to);

// The reports this PC changed since the record was last read or written.
class TTradingChanges {
 public:
  // After a read or a write: the numbers in the file, nothing changed.
  void Synced(TClientDataSet& trading);
  // Report Den was added, corrected, deleted or edited here.
  void Touch(int den) { Touched_.insert(den); }
  bool Empty() const { return Touched_.empty(); }
  const std::set<int>& Touched() const { return Touched_; }
  const std::set<int>& Known() const { return Known_; }

  // Carries the touched reports of Mine into Disk (the newer file's lines)
  // as described above, and takes Disk as the new synced state with the
  // carried reports still touched. Answers the added reports whose number
  // changed (old -> new).
  std::map<int, int> MergeInto(TClientDataSet& mine, TClientDataSet& disk);

 private:
  std::set<int> Known_;
  std::set<int> Touched_;
};
