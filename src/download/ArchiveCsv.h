#pragma once
// The daily all-stock archive: one zip per business day under the archive
// service's root, "k_data/<yyyy>/<yy_mm>/T<yymmdd>.zip", holding the CSV
// "T<yymmdd>.csv" with one line per stock and market (ArchiveZip.h unpacks
// it). This unit names the day's files and reads the CSV.
//
// CSV fields by position (comma or TAB separated, trimmed): 0 date ("-" and
// "." read as "/"; 0 when no date), 1 code, 2 and 3 not read, 4 open, 5 high,
// 6 low, 7 close (0 when no number), 8 volume in shares (0 when no number).
// A stock may have a line per market; its lines follow each other.
//
// The text is downloaded, so nothing in it is trusted: a line yields only
// numbers and a code, and a code becomes a file name only through
// IsPlainListingCode or the code lists of the read.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "download/DownloadRecords.h"
#include "platform/Currency.h"

// "T<yymmdd>.zip" and "T<yymmdd>.csv" of Day.
QString ArchiveZipName(int Day);
QString ArchiveCsvName(int Day);
// Root + "/k_data/<yyyy>/<yy_mm>/T<yymmdd>.zip", one "/" between the root
// and the path whatever the root ends with.
QString ArchiveDayUrl(const QString& Root, int Day);

// A code that a new listing may be registered under: four ASCII letters or
// digits that the price files' name builder accepts.
bool IsPlainListingCode(const QString& Code);

struct TArchiveLine {
  QString Cd;
  int Dt = 0;
  Currency St, Hi, Lo, Ed, Dk;
};

// One day's CSV, read once. Given the business day the archive is for
// (Day above 0), a line dated another day is refused: one wrong date (a
// future one above all) would mark the stock as read up to it and stop its
// reads. A line with letters in its open, high, low or close is refused
// too (a price that is no number is no trade, but letters are no price).
// Refused lines are no lines of the day; the caller logs them.
//
// A day lists about 4,000 stocks (a line per market): a text of more than
// MaxArchiveLines lines is no day's file. Reading stops there and the day
// holds no line (TooLarge), so a small zip of millions of tiny lines costs
// neither memory nor time.
inline constexpr int MaxArchiveLines = 100'000;

class TArchiveDay {
 public:
  explicit TArchiveDay(const QByteArray& Csv, int Day = 0);
  bool TooLarge() const { return TooLarge_; }

  const std::vector<TArchiveLine>& Lines() const { return Lines_; }
  // How many lines were refused, and the first of them ("<line no>: <text>").
  int RefusedCount() const { return RefusedCount_; }
  const QStringList& Refused() const { return Refused_; }
  // The log text of the refused lines for the archive file Name; empty
  // when none was.
  QString RefusedReport(const QString& Name) const;

  enum class TTake {
    Missing,  // no line of the code: the day cannot serve it
    NoBar,    // lines, but none with a close (no trade that day)
    Bar,      // Row holds the day's bar
  };
  // The bar of Code: the first line whose code equals Code ignoring case,
  // and the line after it, are looked at; the first of them whose code is
  // exactly Code and whose close is above 0 is taken when its date is above
  // 0 too. Row gets code, date, open, high, low, close as close and adjusted
  // close, and volume.
  TTake Take(const QString& Code, TKabuka& Row) const;

 private:
  std::vector<TArchiveLine> Lines_;
  QHash<QString, int> First_;  // upper-cased code -> its first line
  int Day_ = 0;
  bool TooLarge_ = false;
  int RefusedCount_ = 0;
  QStringList Refused_;
};
