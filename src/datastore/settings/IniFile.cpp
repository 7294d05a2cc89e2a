#include "datastore/settings/IniFile.h"

#include "components/ErrorReport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "components/IniHelpers.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/SecretStore.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"
#include "platform/Exception.h"
#include "platform/MemIniFile.h"
#include "platform/ProgramFolder.h"

namespace {

const QString PasswordKey = QStringLiteral("MsLoginPW");

// The password as the secret store last held it, so that WriteIni touches
// the store only when the password changed.
QString gStoredPassword;

qint64 FileSizeOf(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() ? info.size() : -1;
}

TIniValue ReadValue(const TMemIniFile& ini, const TIniKey& k) {
  switch (k.Type) {
    case TIniType::Bool:
      return ini.ReadBool(k.Section, k.Key, std::get<bool>(k.Default));
    case TIniType::Integer:
      return ini.ReadInteger(k.Section, k.Key, std::get<int>(k.Default));
    case TIniType::Fixed: {
      const Currency def = std::get<Currency>(k.Default);
      try {
        return Currency(ini.ReadFloat(k.Section, k.Key, def.ToDouble()));
      } catch (const std::exception&) {  // not finite or beyond the money range
        return def;
      }
    }
    case TIniType::Date:
    case TIniType::DateTime: {
      const QDateTime dt = ini.ReadDateTime(k.Section, k.Key, QDateTime());
      return dt.isValid() ? IniDateTimeValue(dt) : k.Default;
    }
    case TIniType::String: {
      QString text = ini.ReadString(k.Section, k.Key, std::get<QString>(k.Default));
      if (k.Flags & ikMemo) text.replace(QLatin1String("\t\t"), QLatin1String("\r\n"));
      return text;
    }
  }
  return k.Default;
}

void WriteValue(TMemIniFile& ini, const TIniKey& k, TIniValue value) {
  const TIniValue& def = k.WriteDefault ? *k.WriteDefault : k.Default;
  if (k.Flags & ikWriteOnly) {
    ini.WriteString(k.Section, k.Key, std::get<QString>(value));
    return;
  }
  switch (k.Type) {
    case TIniType::Bool:
      IniWriteBool(ini, k.Section, k.Key, std::get<bool>(value), std::get<bool>(def));
      break;
    case TIniType::Integer:
      IniWriteInteger(ini, k.Section, k.Key, std::get<int>(value), std::get<int>(def));
      break;
    case TIniType::Fixed:
      IniWriteFloat(ini, k.Section, k.Key, std::get<Currency>(value).ToDouble(), std::get<Currency>(def).ToDouble());
      break;
    case TIniType::Date:
    case TIniType::DateTime:
      IniWriteDateTime(ini, k.Section, k.Key, IniDateTime(std::get<TDateTime>(value)),
                       IniDateTime(std::get<TDateTime>(def)));
      break;
    case TIniType::String: {
      QString text = std::get<QString>(value);
      if (k.Flags & ikMemo) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\t\t"));
        text.replace('\n', QLatin1String("\t\t"));
        text.replace('\r', QLatin1String("\t\t"));
      }
      IniWriteString(ini, k.Section, k.Key, text, std::get<QString>(def));
      break;
    }
  }
}

// The password: from the secret store; an older file's clear-text password
// moves into the store and out of the file at once.
void ReadPassword(const TMemIniFile& ini) {
  QString stored;
  const TSecretStore::TResult result = SecretStore().Read(PasswordKey, stored);
  if (result == TSecretStore::TResult::Ok) {
    MsLoginPW = stored;
    gStoredPassword = stored;
  } else if (result == TSecretStore::TResult::NotFound) {
    MsLoginPW.clear();
    gStoredPassword.clear();
  }  // no store: the password of this session stays

  if (!ini.ValueExists(QStringLiteral("Option"), PasswordKey)) return;
  const QString old = ini.ReadString(QStringLiteral("Option"), PasswordKey, QString());
  if (!old.isEmpty() && result != TSecretStore::TResult::Ok) {
    MsLoginPW = old;
    if (SecretStore().Write(PasswordKey, old)) gStoredPassword = old;
  }
  TMemIniFile scrub(ini.FileName());
  scrub.DeleteKey(QStringLiteral("Option"), PasswordKey);
  scrub.UpdateFile();  // when this fails, the next WriteIni drops the key
}

void WritePassword() {
  if (MsLoginPW == gStoredPassword) return;
  const bool ok = MsLoginPW.isEmpty() ? SecretStore().Remove(PasswordKey) : SecretStore().Write(PasswordKey, MsLoginPW);
  if (ok) gStoredPassword = MsLoginPW;  // otherwise kept for this session only
}

}  // namespace

namespace {
// The last ReadIni found the file but could not read it.
bool gIniUnreadable = false;
}  // namespace

QString GetIniFileName() { return ProgramFolder() + QStringLiteral("Ruvelo.ini"); }

void ReadIni() {
  const TMemIniFile ini(GetIniFileName());
  // A file that is there but cannot be read is kept: the settings take their
  // defaults for this run, and WriteIni leaves the file alone.
  gIniUnreadable = ini.ReadFailed();
  if (gIniUnreadable)
    ReportError(nullptr, ini.ErrorText(), QStringLiteral("ReadIni"), GetIniFileName());
  for (const TIniKey& k : IniKeys()) {
    if (k.IsStep()) {
      if (k.ReadStep) k.ReadStep(ini);
      continue;
    }
    if (k.Flags & (ikWriteOnly | ikSecret)) continue;
    TIniValue value = ReadValue(ini, k);
    if (k.ReadFix) value = k.ReadFix(value, ini);
    if (k.HasRange()) value = std::clamp(std::get<int>(value), k.Min, k.Max);
    k.Set(value);
  }
  ReadPassword(ini);
}

void WriteIni() {
  const QString fileName = GetIniFileName();
  if (gIniUnreadable)
    throw Exception(QStringLiteral("設定ファイル「%1」を読み込めなかったため、上書きしません。").arg(fileName));
  const qint64 oldSize = FileSizeOf(fileName);
  struct TSizeCheck {
    QString FileName;
    qint64 OldSize;
    ~TSizeCheck() {
      if (FileSizeOf(FileName) != OldSize) IniDataModule().SetDirty();
    }
  } sizeCheck{fileName, oldSize};

  WritePassword();
  TMemIniFile ini;  // nothing of the old content is carried over
  ini.SetFileName(fileName);
  for (const TIniKey& k : IniKeys()) {
    if (k.IsStep()) {
      if (k.WriteStep) k.WriteStep();
      continue;
    }
    if (k.Flags & ikSecret) continue;
    if (std::optional<TIniValue> value = k.Get()) WriteValue(ini, k, std::move(*value));
  }
  if (!ini.UpdateFile())
    throw Exception(QStringLiteral("設定ファイル「%1」を保存できません。\r\n%2").arg(fileName, ini.ErrorText()));
}

void ResetIni() {
  QFile::remove(GetIniFileName());
  gIniUnreadable = false;
  SecretStore().Remove(PasswordKey);
  MsLoginPW.clear();
  gStoredPassword.clear();
  ReadIni();
}
