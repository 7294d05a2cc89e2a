/*
 * Each helper compares a value with its default and calls the matching ini writer only when the
 * two differ. When they are equal the ini is not touched, so a key already present stays as it is.
 */
#include "components/files/IniHelpers.h"

#include "platform/MemIniFile.h"

void IniWriteBool(TMemIniFile& ini, const QString& section, const QString& ident, bool value, bool def) {
  if (value != def) ini.WriteBool(section, ident, value);
}

void IniWriteInteger(TMemIniFile& ini, const QString& section, const QString& ident, int value, int def) {
  if (value != def) ini.WriteInteger(section, ident, value);
}

void IniWriteFloat(TMemIniFile& ini, const QString& section, const QString& ident, double value, double def) {
  // The comparison is exact, without a tolerance: 0.1 + 0.2 against a default of 0.3 counts as
  // different and is written.
  if (value != def) ini.WriteFloat(section, ident, value);
}

void IniWriteDateTime(TMemIniFile& ini, const QString& section, const QString& ident, const QDateTime& value,
                      const QDateTime& def) {
  if (value != def) ini.WriteDateTime(section, ident, value);
}

void IniWriteString(TMemIniFile& ini, const QString& section, const QString& ident, const QString& value,
                    const QString& def) {
  if (value != def) ini.WriteString(section, ident, value);
}
