/*
 * Copies the stock master and the group titles to backup files and can swap the copy back in as
 * the master in use. Both directions first force a save of the shared master in LibDmF and read
 * its CdDirty flag afterwards to learn whether the save worked. The restore checks the copy, holds
 * the old and new file contents in memory, closes the table, replaces the file, converts it and
 * reopens it. Once the table is closed, a failure leads back to the previous contents and a
 * reopen.
 */
#include "screening/GroupBackup.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "platform/AtomicFile.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "platform/TextCodec.h"

namespace {

bool ReadGrpBkBytes(const QString& fileName, QByteArray& bytes, QString& err) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) {
    err = QStringLiteral("%1 を読めません：%2").arg(fileName, f.errorString());
    return false;
  }
  bytes = f.readAll();
  // readAll returns the bytes it got even when reading breaks off, so only the error state tells a
  // short read from a whole file.
  if (f.error() != QFile::NoError) {
    err = QStringLiteral("%1 を読めません：%2").arg(fileName, f.errorString());
    return false;
  }
  return true;
}

// Opens the data module's master on its file again with Index.
bool ReopenGrpMaster(TLibDmF& dm, const QString& masterFile, const QString& index) {
  try {
    OpenCds(*dm.cdsCd, masterFile, index, false);
    dm.cdsCd_CloseOpen();
    dm.CdDirty = false;
    return dm.cdsCd->Active();
  } catch (const std::exception&) {
    // An exception becomes false, so that RestoreGrpMaster can still put the old file back.
    return false;
  }
}

}  // namespace

QString GrpBkMasterFileName() {
  const QFileInfo master(GetLocalFileName(QStringLiteral("Cd")));
  return master.path() + QLatin1Char('/') + master.completeBaseName() + QStringLiteral(".GrpBk");
}

QString GrpBkTitleFileName() { return GetLocalDatDir() + QStringLiteral("GrpBk.txt"); }

bool WriteGrpBackup(const QString& masterFile, const QString& bkFile, const QString& titleFile,
                    const QStringList& titles, QString& err) {
  QByteArray master;
  if (!ReadGrpBkBytes(masterFile, master, err)) return false;
  if (!WriteFileAtomic(bkFile, master, &err)) return false;
  QByteArray text;
  // The last title gets a line end too. ReadGrpBkTitles drops exactly one, so empty titles at the
  // end survive: "A" and "" are stored as A, CR-LF, CR-LF and read back as two titles.
  for (const QString& t : titles) text += ToSjis(t) + "\r\n";
  return WriteFileAtomic(titleFile, text, &err);
}

bool BackupGrpMaster(const QStringList& titles, QString& err) {
  if (!LibDmF || !LibDmF->cdsCd->Active()) {
    err = QStringLiteral("銘柄マスタが開いていません");
    return false;
  }
  SaveCdsCd(true, false, false, false, false);
  if (LibDmF->CdDirty) {
    err = QStringLiteral("銘柄マスタを保存できません。バックアップを中止しました");
    return false;
  }
  return WriteGrpBackup(CdMasterFileName(), GrpBkMasterFileName(), GrpBkTitleFileName(), titles, err);
}

QStringList ReadGrpBkTitles(const QString& titleFile) {
  QFile f(titleFile);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = FromSjis(f.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  // Splitting an empty text would give one empty title instead of none.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool IsGrpBkMaster(const QString& bkFile) {
  if (!QFileInfo(bkFile).isFile()) return false;
  try {
    TClientDataSet probe;
    // Loaded into a table of its own, so the open master is not disturbed by the test.
    probe.LoadFromFile(bkFile);
    for (TCdField f : {TCdField::Cd, TCdField::Nam, TCdField::Grp, TCdField::Dust})
      if (!probe.FindField(CdFieldName(f))) return false;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TGrpRestore RestoreGrpMaster(const QString& bkFile, QString& err) {
  if (!QFile::exists(bkFile)) return TGrpRestore::Missing;
  if (!IsGrpBkMaster(bkFile)) {
    err = QStringLiteral("バックアップ・ファイル[%1]が壊れています。リストアできません").arg(bkFile);
    return TGrpRestore::Damaged;
  }
  if (!LibDmF || !LibDmF->cdsCd->Active()) {
    err = QStringLiteral("銘柄マスタが開いていません");
    return TGrpRestore::Failed;
  }
  TLibDmF& dm = *LibDmF;
  const QString masterFile = CdMasterFileName();
  // What is posted but not stored yet goes into the file first, so that the
  // file is the whole master to fall back on.
  SaveCdsCd(true, false, false, false, false);
  if (dm.CdDirty) {
    err = QStringLiteral("銘柄マスタを保存できません。リストアを中止しました");
    return TGrpRestore::Failed;
  }
  QByteArray previous, backup;
  // Both files are read while the master is still open: a failure here returns with the table open
  // and its file not replaced.
  if (!ReadGrpBkBytes(masterFile, previous, err) || !ReadGrpBkBytes(bkFile, backup, err)) return TGrpRestore::Failed;
  // Taken before the close, since each reopen below sets this order again.
  const QString index = dm.cdsCd->IndexFieldNames();
  CloseCds(*dm.cdsCd);
  auto fallBack = [&](const QString& why) {
    err = why;
    QString putBack;
    if (!WriteFileAtomic(masterFile, previous, &putBack)) err += QStringLiteral("\r\n") + putBack;
    ReopenGrpMaster(dm, masterFile, index);
    return TGrpRestore::Failed;
  };
  // A failed atomic write leaves the old file in place, so reopening is enough and fallBack is not
  // needed.
  if (!WriteFileAtomic(masterFile, backup, &err)) {
    ReopenGrpMaster(dm, masterFile, index);
    return TGrpRestore::Failed;
  }
  try {
    bool updated = false;
    if (!dm.CheckAndConv(*dm.cdsCd, updated))
      return fallBack(QStringLiteral("バックアップ・ファイル[%1]を銘柄マスタへ変換できません").arg(bkFile));
  } catch (const std::exception& e) {
    return fallBack(ExceptionMessage(e));
  }
  if (!ReopenGrpMaster(dm, masterFile, index))
    return fallBack(QStringLiteral("バックアップ・ファイル[%1]を開けません").arg(bkFile));
  return TGrpRestore::Done;
}
