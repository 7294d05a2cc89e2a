#include "maintenance/FileListCopy.h"

#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "components/files/Files.h"

namespace {

// Reserves a free name beside Target ending in Suffix (an empty file that the
// caller replaces by a rename or a copy); empty when the folder refuses it.
QString ReserveBeside(const QString& target, const QString& suffix) {
  const QFileInfo info(target);
  QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX") +
                      suffix);
  file.setAutoRemove(false);
  if (!file.open()) return {};
  const QString name = file.fileName();
  file.close();
  return name;
}

// rename(2) replaces an existing destination, which QFile::rename refuses.
bool RenameOver(const QString& from, const QString& to, QString* error) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
  if (error)
    *error = QStringLiteral("「%1」を「%2」へ置き換えできません（%3）")
                 .arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
  return false;
}

}  // namespace

TFileListCopy::TFileListCopy(std::vector<TFileCopyPair> pairs) {
  // A target named twice would be kept aside twice and put back wrongly.
  QSet<QString> seen;
  for (TFileCopyPair& p : pairs) {
    const QString key = QFileInfo(p.Target).absoluteFilePath();
    if (seen.contains(key)) continue;
    seen.insert(key);
    Entries_.push_back(TEntry{std::move(p), {}, {}, false});
  }
  CopyOne = [](const QString& source, const QString& target, QString* error) {
    return CopyFile_(source, target, false, error);
  };
}

TFileListCopy::~TFileListCopy() {
  if (Pending_) Rollback();
  RemoveStaged();
}

bool TFileListCopy::Run() {
  Count_ = 0;
  Cancelled_ = false;
  ErrorText_.clear();
  if (!Stage() || !Swap()) {
    RemoveStaged();
    return false;
  }
  Pending_ = true;
  Count_ = static_cast<int>(Entries_.size());
  return true;
}

bool TFileListCopy::Stage() {
  const int total = static_cast<int>(Entries_.size());
  for (int i = 0; i < total; ++i) {
    if (Progress && !Progress(i, total)) {
      Cancelled_ = true;
      ErrorText_ = QStringLiteral("コピーは中断されました");
      return false;
    }
    TEntry& e = Entries_[static_cast<size_t>(i)];
    const QFileInfo target(e.Pair.Target);
    if (!QDir().mkpath(target.absolutePath())) {
      ErrorText_ = QStringLiteral("フォルダ「%1」を作成できません").arg(target.absolutePath());
      return false;
    }
    e.Staged = ReserveBeside(e.Pair.Target, QStringLiteral(".tmp"));
    if (e.Staged.isEmpty()) {
      ErrorText_ = QStringLiteral("フォルダ「%1」へ書き込めません").arg(target.absolutePath());
      return false;
    }
    QString error;
    if (!CopyOne(e.Pair.Source, e.Staged, &error)) {
      ErrorText_ = error.isEmpty() ? QStringLiteral("「%1」をコピーできません").arg(e.Pair.Source) : error;
      return false;
    }
    // The copy is reserved private; it takes its source's permissions.
    QFile::setPermissions(e.Staged, QFileInfo(e.Pair.Source).permissions());
    if (StampNow) ::utime(QFile::encodeName(e.Staged).constData(), nullptr);
  }
  return true;
}

bool TFileListCopy::Swap() {
  for (TEntry& e : Entries_) {
    if (QFileInfo::exists(e.Pair.Target) || QFileInfo(e.Pair.Target).isSymLink()) {
      e.Kept = ReserveBeside(e.Pair.Target, QStringLiteral(".kept"));
      if (e.Kept.isEmpty() || !RenameOver(e.Pair.Target, e.Kept, &ErrorText_)) {
        if (!e.Kept.isEmpty()) QFile::remove(e.Kept);
        e.Kept.clear();
        Undo();
        return false;
      }
    }
    if (!RenameOver(e.Staged, e.Pair.Target, &ErrorText_)) {
      // The target went aside already: it comes back with the others.
      e.Swapped = true;
      QFile::remove(e.Pair.Target);
      Undo();
      return false;
    }
    e.Staged.clear();
    e.Swapped = true;
  }
  return true;
}

bool TFileListCopy::Undo() {
  bool ok = true;
  for (auto it = Entries_.rbegin(); it != Entries_.rend(); ++it) {
    TEntry& e = *it;
    if (!e.Swapped) continue;
    if (!e.Kept.isEmpty()) {
      QString error;
      if (RenameOver(e.Kept, e.Pair.Target, &error)) {
        e.Kept.clear();
      } else {
        ok = false;
        ErrorText_ += (ErrorText_.isEmpty() ? QString() : QStringLiteral("\r\n")) +
                      QStringLiteral("元のファイルは「%1」に残っています").arg(e.Kept);
        continue;
      }
    } else {
      QFile::remove(e.Pair.Target);
    }
    e.Swapped = false;
  }
  return ok;
}

void TFileListCopy::Commit() {
  if (!Pending_) return;
  Pending_ = false;
  for (TEntry& e : Entries_) {
    if (!e.Kept.isEmpty()) QFile::remove(e.Kept);
    e.Kept.clear();
    e.Swapped = false;
  }
}

bool TFileListCopy::Rollback() {
  if (!Pending_) return true;
  Pending_ = false;
  Count_ = 0;
  return Undo();
}

void TFileListCopy::RemoveStaged() {
  for (TEntry& e : Entries_) {
    if (!e.Staged.isEmpty()) QFile::remove(e.Staged);
    e.Staged.clear();
  }
}
