#pragma once
// The key table of Ruvelo.ini: every key once, in the order the file is read
// and written, with its section, type, default, range and the variable (or
// window value) it fills. ReadIni and WriteIni walk this table.

#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"

class TMemIniFile;

enum class TIniType { Bool, Integer, Fixed, Date, DateTime, String };

// Fixed values are the x 10,000 settings written as decimal numbers.
using TIniValue = std::variant<bool, int, Currency, TDateTime, QString>;

enum TIniKeyFlag : unsigned {
  ikWriteOnly = 1,  // written every time, never read
  ikFixed = 2,      // the writer stores a fixed value, not the variable
  ikSecret = 4,     // never in the file (kept in the secret store)
  ikMemo = 8,       // a text whose line breaks are stored as two TAB characters
  ikWindow = 16,    // written from the window that holds it
};

struct TIniKey {
  QString Section;
  QString Key;  // empty: a step of the reader or writer between keys
  TIniType Type = TIniType::String;
  TIniValue Default;
  // The value to write; nullopt writes nothing.
  std::function<std::optional<TIniValue>()> Get;
  // Stores a value read.
  std::function<void(const TIniValue&)> Set;
  // Integer range kept on reading (none when Min > Max).
  int Min = 1;
  int Max = 0;
  unsigned Flags = 0;
  // Migration or correction of a value read, with the whole file at hand.
  std::function<TIniValue(const TIniValue&, const TMemIniFile&)> ReadFix;
  // The default the writer compares with, when it is not Default.
  std::optional<TIniValue> WriteDefault;
  // Steps (Key empty): run at this place of the reading or the writing.
  std::function<void(const TMemIniFile&)> ReadStep;
  std::function<void()> WriteStep;

  bool IsStep() const { return Key.isEmpty(); }
  bool HasRange() const { return Min <= Max; }
};

// The table, built anew for each use (some defaults depend on the program
// folder and on values already held).
std::vector<TIniKey> IniKeys();

// Day serials and the ini file's date-time texts.
class QDateTime;
QDateTime IniDateTime(TDateTime value);
TDateTime IniDateTimeValue(const QDateTime& value);

// The market-code renaming that older files' market presets get on reading.
QString MigrateMarketCodes(QString list);
