#pragma once
// Write-if-different helpers over the in-memory ini file: a value is written
// only when it differs from its default, so a missing key means the default.

#include <QDateTime>
#include <QString>

class TMemIniFile;

void IniWriteBool(TMemIniFile& ini, const QString& section, const QString& ident, bool value, bool def);
void IniWriteInteger(TMemIniFile& ini, const QString& section, const QString& ident, int value, int def);
void IniWriteFloat(TMemIniFile& ini, const QString& section, const QString& ident, double value, double def);
void IniWriteDateTime(TMemIniFile& ini, const QString& section, const QString& ident, const QDateTime& value,
                      const QDateTime& def);
void IniWriteString(TMemIniFile& ini, const QString& section, const QString& ident, const QString& value,
                    const QString& def);
