/*
 * Copies a code's price files to backups and back, deletes them, and carries the diary memos of an
 * old daily file into a new one. BackupKBFiles has to run before a read overwrites the files, and
 * CarryKBMemos before DeleteKBBackups, because it takes the memos from the daily backup.
 */
#include "download/KBBackups.h"

#include <QFile>
#include <QStringList>

#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/files/DataFolders.h"
#include "platform/ClientDataSet.h"

namespace {

QStringList Kinds(int Style) {
  if (Style == 1) return {QStringLiteral("f")};
  return {QStringLiteral("d"), QStringLiteral("w"), QStringLiteral("m")};
}

// Copies From over To; a missing From leaves To alone. The copy goes to a
// temporary file first, so a full disk never leaves a half-copied target.
void CopyOver(const QString& From, const QString& To) {
  if (!QFile::exists(From)) return;
  const QString tmp = To + QStringLiteral(".tmp");
  // QFile::copy refuses an existing target, so a temporary file left from an earlier run would
  // block the copy.
  QFile::remove(tmp);
  if (!QFile::copy(From, tmp)) {
    QFile::remove(tmp);
    return;
  }
  // QFile::rename does not replace a file either, so the old target goes first, once the copy is
  // complete.
  QFile::remove(To);
  QFile::rename(tmp, To);
}

}  // namespace

void BackupKBFiles(const QString& Code, int Style) {
  for (const QString& k : Kinds(Style))
    CopyOver(GetCdFileName(Code, k), GetCdFileName(Code, k + QStringLiteral("Bak")));
}

void RestoreKBFiles(const QString& Code, int Style) {
  for (const QString& k : Kinds(Style))
    CopyOver(GetCdFileName(Code, k + QStringLiteral("Bak")), GetCdFileName(Code, k));
}

void DeleteKBBackups(const QString& Code, int Style) {
  for (const QString& k : Kinds(Style)) QFile::remove(GetCdFileName(Code, k + QStringLiteral("Bak")));
}

void DeleteKBFiles(const QString& Code, int Style, bool WithSettings) {
  for (const QString& k : Kinds(Style)) {
    const QString f = GetCdFileName(Code, k);
    // With an empty name the second removal would aim at a file called just "0".
    if (f.isEmpty()) continue;
    QFile::remove(f);
    QFile::remove(f + QStringLiteral("0"));
  }
  if (WithSettings) {
    QFile::remove(GetChtFileName(Code));
    QFile::remove(GetLinFileName(Code));
  }
}

void CarryKBMemos(const QString& Code, const std::atomic<bool>& Cancel) {
  const QString bak = GetCdFileName(Code, QStringLiteral("dBak"));
  const QString day = GetCdFileName(Code, QStringLiteral("d"));
  if (!QFile::exists(bak) || !QFile::exists(day)) return;
  std::vector<std::pair<int, QString>> memos;
  {
    TClientDataSet old;
    old.SetFileName(bak);
    old.Open();
    for (old.First(); !old.Eof() && !Cancel; old.Next()) {
      const QString txt = old.FieldByName(QStringLiteral("Txt"))->AsString();
      if (!txt.trimmed().isEmpty()) memos.emplace_back(old.FieldByName(QStringLiteral("Dt"))->AsInteger(), txt);
    }
    old.SetFileName(QString());  // the backup is only read
    old.Close();
  }
  // With nothing to carry, the daily file is not opened and so not rewritten.
  if (memos.empty() || Cancel) return;
  TClientDataSet cds;
  cds.SetFileName(day);
  cds.Open();
  cds.SetIndexFieldNames(QStringLiteral("Dt"));
  for (const auto& [dt, txt] : memos) {
    // A cancel ends only the loop; the memos carried so far are still written by the Close below.
    if (Cancel) break;
    if (cds.Locate(QStringLiteral("Dt"), dt)) {
      cds.Edit();
    } else {
      cds.Append();
      cds.FieldByName(QStringLiteral("Dt"))->SetAsInteger(dt);
    }
    cds.FieldByName(QStringLiteral("Txt"))->SetAsString(txt);
    cds.Post();
  }
  cds.Close();  // writes the daily file
}
