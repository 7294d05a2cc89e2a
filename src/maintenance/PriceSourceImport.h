#pragma once
// Prices taken in without a CSV file of the user's own: the day bars of
// every domestic stock from the daily archive (one zip per business day,
// fetched and unpacked in process: download/ArchiveZip.h), and one stock's
// minute or day bars from the broker tool's history sheet (through the
// broker bridge, download/broker/).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "download/DownloadRecords.h"
#include "platform/DateTime.h"

class TWebDmF;
class TBrokerBridge;
struct TUrlFileInfo;

// The archive's index codes as this program names them: "1001" the
// average "998407", "1002" the index "998405"; others as they are.
QString ArchiveImportCode(const QString& Code);
// The code is one of the two index codes.
bool IsImportIndexCode(const QString& Code);

// What the archive import needs of its window and of the network.
struct TArchiveImportHooks {
  // The body of Url and the HTTP status (0 when nothing came).
  std::function<int(const QString& Url, QByteArray* Body)> Fetch;
  // The day list: a new line, and the last line replaced.
  std::function<void(const QString& Line)> AddLine;
  std::function<void(const QString& Line)> ReplaceLast;
  std::function<bool()> Cancelled;
  // A stock's summary after its bar was written (the main window's master).
  std::function<void(const TGetKB& Summary)> AfterGetKB;
  // Lines done of the day's lines.
  std::function<void(int Done, int Total)> Progress;
  // Whether the stock master holds Code (InStockMaster); a code it does
  // not hold gets no files. Empty: every code that names a file is written.
  std::function<bool(const QString& Code)> InMaster;
};

// The codes of the stock master, ignoring case, as InMaster asks them.
std::function<bool(const QString& Code)> InStockMaster();

struct TArchiveImportResult {
  int Count = 0;           // bars written
  bool Cancelled = false;  // stopped by the user
  QString Step;            // the step the last day stopped at, empty when it went through
  QStringList Unknown;     // codes not written because the master lacks them, sorted
};

// Reads the business days From..To (Saturdays and Sundays skipped; nothing
// when To is before From) from the archive under Root into the stocks'
// daily files. A day whose zip is not there (status other than 200, an
// empty body, the service's "no file" answer) adds " yyyy/mm/dd ： 読込失敗
// (データなし)"; a zip without the day's entry, or with an entry in a folder
// or over the size limit, is refused ("解凍失敗１"). A line's code must pass
// the stock master's code check (it names files) and be a code of the
// master (InMaster): the others are counted and listed at the end ("マスタに
// ない銘柄"), and logged. Lines dated another day are refused and logged.
TArchiveImportResult RunArchiveImport(TWebDmF& Dm, const QString& Root, int From, int To,
                                      const TArchiveImportHooks& Hooks);

// The newest archive day from Today back (up to 21 calendar days): the
// first whose zip is announced with a date and a size above 40,560 bytes;
// 0 when none is.
int ProbeArchiveDay(const QString& Root, int Today,
                    const std::function<bool(const QString& Url, TUrlFileInfo& Info)>& Info);

// The history rows of the broker sheet: columns H to N from row 2 down to
// the first row whose H is empty (at most 9,999 rows), each as the text
// "date,time,open,high,low,close,volume". Empty when the sheet holds none.
QStringList ReadBrokerSheet(TBrokerBridge& Bridge, int Sheet);

// The bars of the sheet rows on or after StartDay: for minute bars the date
// plus the time of the second cell; for an index code's day bars the volume
// times 1,000. Rows with "---", without a date or without a close are
// passed over.
TKabukas BrokerSheetBars(const QStringList& Rows, const QString& Code, bool Minute, int StartDay);

// Writes Bars (oldest first) into Code's files: minute bars replace the
// stored minutes from the first taken time on (nothing is deleted when no
// bar was taken); day bars are merged by KabukasToCds (the summary into
// Summary). False when a file could not be opened or written.
bool BrokerBarsToFiles(TWebDmF& Dm, const QString& Code, bool Minute, const TKabukas& Bars, TGetKB& Summary);
