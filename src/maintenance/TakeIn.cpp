/*
 * Copies another data folder's tables, general chart settings and the files of chosen codes into
 * this one. TakeInFiles only builds the ordered list of pairs; TakeInData hands it to a
 * TFileListCopy, which does the copying, and passes on its outcome.
 */
#include "maintenance/TakeIn.h"

#include <QDir>
#include <QFileInfo>

#include "datastore/files/CodeFiles.h"
#include "maintenance/KBBackRestore.h"
#include "platform/ProgramFolder.h"

std::vector<TFileCopyPair> TakeInFiles(const QString& source, const QString& target, const QStringList& codes,
                                       int* firstPartCount) {
  std::vector<TFileCopyPair> files;
  const QDir src(source);
  // Joined with an empty name to end in a separator, since the file names are appended directly.
  const QString dst = JoinPath(target, QString());
  for (const QString& name : src.entryList({QStringLiteral("*.db")}, QDir::Files))
    files.push_back({src.filePath(name), dst + name});
  for (const char* name : {"UserScr.cht", "DefIni.cht"}) {
    const QString from = src.filePath(QString::fromLatin1(name));
    if (QFileInfo(from).isFile()) files.push_back({from, dst + QString::fromLatin1(name)});
  }
  // Taken before the code files are added, so it marks where they begin in the list.
  if (firstPartCount) *firstPartCount = static_cast<int>(files.size());
  for (const QString& code : codes) {
    // The code becomes part of a file pattern, so one that fails the check contributes no files.
    if (!IsSafeFileCode(code)) continue;
    const QString stem = CodeFileStem(code);
    for (const QString& name : src.entryList({stem + QStringLiteral(".*")}, QDir::Files))
      files.push_back({src.filePath(name), dst + name});
  }
  return files;
}

TTakeInResult TakeInData(const QString& source, const QString& target, const QStringList& codes,
                         const std::function<bool(int, int)>& progress,
                         const std::function<bool(const QString&, const QString&, QString*)>& copyOne) {
  TTakeInResult r;
  // Refused before a list is built, as each file would be copied onto itself.
  if (SameFolder(source, target)) {
    r.Error = QStringLiteral("「%1」はこのＰＣのデータ･フォルダです").arg(source);
    return r;
  }
  TFileListCopy copy(TakeInFiles(source, target, codes));
  // The check, journal and hooks have to be in place before Run; an empty progress or copyOne
  // leaves the copier's own setting alone.
  copy.Check = TableLoadRefusal;
  copy.Journal = RestoreJournalFile();
  copy.Kind = QStringLiteral("取り込み");
  if (progress) copy.Progress = progress;
  if (copyOne) copy.CopyOne = copyOne;
  r.Ok = copy.Run();
  r.Aborted = copy.Cancelled();
  r.Count = copy.Count();
  r.Error = copy.ErrorText();
  // Called whatever Run answered, after the outcome has been read into the result.
  copy.Commit();
  return r;
}
