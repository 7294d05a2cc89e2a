#include "datastore/settings/IniFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "components/ErrorReport.h"
#include "components/files/IniHelpers.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/SecretStore.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"
#include "platform/Exception.h"
#include "platform/MemIniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"
#include "platform/TextCodec.h"
#include "platform/UserText.h"

namespace {

const QString PasswordKey = QStringLiteral("MsLoginPW");

// The password as the secret store last held it, so that WriteIni touches
// the store only when the password changed.
QString gStoredPassword;

qint64 IniFileSize(const QString& fileName) {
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

// ReadIni leaves the secret store alone: asking it is a round trip over the
// desktop's message bus to the keyring (a locked one asks for its own
// password) and the keychain library's memory, which a start without the
// broker link never needs. The password is read when something first needs
// it; until then MsLoginPW holds what it held at ReadIni.
bool gPasswordUnread = false;
QString gPasswordBeforeRead;

// The password as the secret store holds it; without a store the password
// of this session stays.
TSecretStore::TResult ReadStoredPassword() {
  gPasswordUnread = false;
  QString stored;
  const TSecretStore::TResult result = SecretStore().Read(PasswordKey, stored);
  if (result == TSecretStore::TResult::Ok) {
    MsLoginPW = stored;
    gStoredPassword = stored;
  } else if (result == TSecretStore::TResult::NotFound) {
    MsLoginPW.clear();
    gStoredPassword.clear();
  }
  return result;
}

// The password: left to the store until first needed; an older file's
// clear-text password moves into the store and out of the file at once.
void ReadPassword(const TMemIniFile& ini) {
  if (!ini.ValueExists(QStringLiteral("Option"), PasswordKey)) {
    gPasswordUnread = true;
    gPasswordBeforeRead = MsLoginPW;
    return;
  }
  const TSecretStore::TResult result = ReadStoredPassword();
  const QString old = ini.ReadString(QStringLiteral("Option"), PasswordKey, QString());
  if (!old.isEmpty() && result != TSecretStore::TResult::Ok) {
    MsLoginPW = old;
    if (SecretStore().Write(PasswordKey, old)) gStoredPassword = old;
  }
  TMemIniFile scrub = ini;  // what was read, whatever code the file was in
  scrub.DeleteKey(QStringLiteral("Option"), PasswordKey);
  scrub.UpdateFile();  // when this fails, the next WriteIni drops the key
}

void WritePassword() {
  if (gPasswordUnread) {
    // Neither read nor set since ReadIni: nothing to store. Set without
    // being read: the store's value is what it is compared with.
    if (MsLoginPW == gPasswordBeforeRead) return;
    ReadLoginPassword();
  }
  if (MsLoginPW == gStoredPassword) return;
  const bool ok = MsLoginPW.isEmpty() ? SecretStore().Remove(PasswordKey) : SecretStore().Write(PasswordKey, MsLoginPW);
  if (ok) gStoredPassword = MsLoginPW;  // otherwise kept for this session only
}

}  // namespace

namespace {
// The last ReadIni found the file but could not read it.
bool gIniUnreadable = false;
// What the user must hear about the last ReadIni (empty: nothing).
QString gIniNotice;

// Moves an unreadable settings file aside under a dated name, so that the
// defaults of this run never replace it; false when it cannot be moved.
bool KeepAside(const QString& fileName, QString& keptName) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  keptName = fileName + QStringLiteral(".") + stamp + QStringLiteral(".unreadable");
  for (int n = 2; QFileInfo::exists(keptName); ++n)
    keptName = fileName + QStringLiteral(".%1-%2.unreadable").arg(stamp).arg(n);
  return QFile::rename(fileName, keptName);
}

// The settings file as it is to be read: Shift_JIS content in Ini, or an
// empty Ini (and the file moved aside) when the file cannot be read. The
// file is Shift_JIS; a UTF-8 file (saved by an editor) is read as UTF-8;
// UTF-16 and bytes that are neither make it unreadable.
TMemIniFile LoadIniFile(const QString& fileName) {
  gIniNotice.clear();
  TMemIniFile ini(fileName);
  if (ini.ReadFailed()) return ini;
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return ini;  // missing: defaults
  QByteArray bytes = f.readAll();
  switch (TextCodeOf(bytes)) {
    case TTextCode::Sjis:
      return ini;
    case TTextCode::Utf8: {
      if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
      ini.LoadFromBytes(ToSjis(QString::fromUtf8(bytes)));
      ReportError(nullptr,
                  QStringLiteral("設定ファイルは UTF-8 で保存されていたため、UTF-8 として読み込みました（終了時に "
                                 "Shift_JIS で保存します）"),
                  QStringLiteral("ReadIni"), fileName);
      return ini;
    }
    case TTextCode::Utf16:
    case TTextCode::Unreadable:
      break;
  }
  QString kept;
  if (!KeepAside(fileName, kept)) {
    // Kept where it is; WriteIni will not overwrite it.
    TMemIniFile none;
    none.SetFileName(fileName);
    gIniUnreadable = true;
    gIniNotice = QStringLiteral(
                     "設定ファイル「%1」を読み込めません。\r\n標準の設定で起動します（このファイルは上書きしません）。")
                     .arg(fileName);
    ReportError(nullptr, gIniNotice, QStringLiteral("ReadIni"), fileName);
    return none;
  }
  gIniNotice =
      QStringLiteral("設定ファイル「%1」を読み込めない形式のため、\r\n「%2」として残し、標準の設定で起動します。")
          .arg(fileName, kept);
  ReportError(nullptr, gIniNotice, QStringLiteral("ReadIni"), fileName);
  TMemIniFile empty;
  empty.SetFileName(fileName);
  return empty;
}

}  // namespace

QString GetIniFileName() { return ProgramFolder() + QStringLiteral("Ruvelo.ini"); }

QString TakeIniNotice() { return std::exchange(gIniNotice, QString()); }

void ReadLoginPassword() {
  if (!gPasswordUnread) return;
  // A password set since ReadIni stands over the stored one.
  const bool set = MsLoginPW != gPasswordBeforeRead;
  const QString session = MsLoginPW;
  ReadStoredPassword();
  if (set) MsLoginPW = session;
}

void ReadIni() {
  // A file that is there but cannot be read is kept: the settings take their
  // defaults for this run, and WriteIni leaves the file alone.
  gIniUnreadable = false;
  const TMemIniFile ini = LoadIniFile(GetIniFileName());
  gIniUnreadable = gIniUnreadable || ini.ReadFailed();
  if (gIniUnreadable) ReportError(nullptr, ini.ErrorText(), QStringLiteral("ReadIni"), GetIniFileName());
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
  // A second copy on the program folder leaves the settings to the first.
  if (IsSecondCopy()) return;
  const QString fileName = GetIniFileName();
  if (gIniUnreadable)
    throw Exception(QStringLiteral("設定ファイル「%1」を読み込めなかったため、上書きしません。").arg(fileName));
  const qint64 oldSize = IniFileSize(fileName);
  struct TSizeCheck {
    QString FileName;
    qint64 OldSize;
    ~TSizeCheck() {
      if (IniFileSize(FileName) != OldSize) IniDataModule().SetDirty();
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
