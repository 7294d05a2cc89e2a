#pragma once
// The stock-code master as a CSV file: the 14 identifying columns of a row
// (kind, market, industries, code, name, index flags, trash flag), Shift_JIS
// with CR-LF, a header line first.
//
// Fields are written as comma text: a field holding a blank, a control
// character, a double quote or a comma is quoted, so the program's own files
// read back unchanged. On reading, an unquoted field ends at a blank, as
// other tools' files expect it.
//
// A line is refused when its code fails the master's code check
// (MasterCode.h) or its kind is not a kind of the list; the rest of the file
// is still read. A refused line is kept as read, with its reason.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class TClientDataSet;

inline constexpr int CdCsvFieldCount = 14;

// The header line's names, in file order.
QStringList CdCsvHeader();

// The current row of Cds as a file line (without the line end): the stored
// values, quoted where needed, trailing blanks removed.
QString CdCsvLine(const TClientDataSet& cds);

// The file of the rows of Cds from its first to its last row in its current
// order and range: the header and one line per row, CR-LF, Shift_JIS. Step
// runs once per row.
QByteArray CdCsvFile(TClientDataSet& cds, int& rows, const std::function<void()>& step = {});

// The lines of a file's text, split at CR-LF or LF; a file that ends with a
// line end has no empty last line. An empty file has no lines. The text is
// Shift_JIS or UTF-8 (with or without its mark), as another program may
// have saved it; UTF-16 and bytes that are neither raise Exception naming
// Source (nothing is imported then).
QStringList CdCsvLines(const QByteArray& bytes, const QString& source = {});

// One line read into the master's 14 values in file order, normalised:
// full-width blanks removed and trimmed; kind, market, Nikkei industry and
// code upper-cased (the code in its stored form); the TSE industry as a
// four-digit code, a code of the industry list, or empty; flags outside their
// values "0". Answers why the line is refused, empty when it is not.
struct TCdCsvRow {
  std::array<QString, CdCsvFieldCount> Values;
  const QString& Cd() const { return Values[4]; }
};
QString ReadCdCsvLine(const QString& line, TCdCsvRow& row);

// The TSE industry of a file field (rules of ReadCdCsvLine).
QString NormalizeCdCsvGs(const QString& text);

struct TCdCsvRefusal {
  QString Line;    // as read
  QString Reason;
};
struct TCdImportResult {
  int Imported = 0;
  int Failed = 0;
  std::vector<TCdCsvRefusal> Refused;
};
// Reads Lines (the first is the header and skipped) into the master under
// Cds: a row with the line's code is overwritten (its other fields kept),
// else a row is appended. Cds's filter is dropped and its order set to "Cd"
// first. Step runs once per line read. A failure while posting is raised;
// rows posted before it stay.
TCdImportResult ImportCdCsv(TClientDataSet& cds, const QStringList& lines, const std::function<void()>& step = {});
