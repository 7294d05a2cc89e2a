#include "maintenance/FileListCopy.h"

#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "components/files/Files.h"
#include "platform/AtomicFile.h"
#include "platform/DataSetFile.h"
#include "platform/Exception.h"

namespace {

std::function<void(int)>& StepHook() {
  static std::function<void(int)> hook;
  return hook;
}

// A name beside Target ending in Suffix that no file has. Nothing is
// reserved: a file under that name exists only once the target was renamed
// to it, so a journal's kept name that exists is always the user's file.
QString FreeNameBeside(const QString& target, const QString& suffix) {
  const QFileInfo info(target);
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (;;) {
    QString tag;
    for (int i = 0; i < 6; ++i) tag += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
    const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + tag + suffix;
    if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) return name;
  }
}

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

void TFileListCopy::Stepped() {
  ++Step_;
  if (StepHook()) StepHook()(Step_);
}

bool TFileListCopy::Run() {
  Count_ = 0;
  Step_ = 0;
  Cancelled_ = false;
  ErrorText_.clear();
  if (!Stage() || !Swap()) {
    RemoveStaged();
    EndJournal();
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
    if (Check) {
      const QString refusal = Check(e.Pair.Source, e.Staged);
      if (!refusal.isEmpty()) {
        ErrorText_ = refusal;
        return false;
      }
    }
  }
  return true;
}

bool TFileListCopy::WriteJournal(bool committed) {
  QJsonArray entries;
  for (const TEntry& e : Entries_)
    entries.append(QJsonObject{{QStringLiteral("target"), e.Pair.Target},
                               {QStringLiteral("kept"), e.Kept},
                               {QStringLiteral("copy"), e.Staged}});
  const QJsonObject journal{
      {QStringLiteral("kind"), Kind}, {QStringLiteral("committed"), committed}, {QStringLiteral("files"), entries}};
  QString error;
  if (WriteFileAtomic(Journal, QJsonDocument(journal).toJson(), &error)) {
    JournalWritten_ = true;
    return true;
  }
  ErrorText_ = error;
  return false;
}

// The journal goes once no file of the user's is left aside.
void TFileListCopy::EndJournal() {
  if (!JournalWritten_) return;
  for (const TEntry& e : Entries_)
    if (e.Swapped && !e.Kept.isEmpty()) return;
  QFile::remove(Journal);
  JournalWritten_ = false;
}

bool TFileListCopy::Swap() {
  // Every name is fixed before the journal lists them.
  for (TEntry& e : Entries_)
    if (QFileInfo::exists(e.Pair.Target) || QFileInfo(e.Pair.Target).isSymLink())
      e.Kept = FreeNameBeside(e.Pair.Target, QStringLiteral(".kept"));
  if (!Journal.isEmpty()) {
    if (!WriteJournal(false)) {
      for (TEntry& e : Entries_) e.Kept.clear();
      return false;
    }
    Stepped();
  }
  for (TEntry& e : Entries_) {
    if (!e.Kept.isEmpty()) {
      // A folder in a file's place is not set aside: a file replaces files.
      if (QFileInfo(e.Pair.Target).isDir() && !QFileInfo(e.Pair.Target).isSymLink()) {
        ErrorText_ = QStringLiteral("「%1」はフォルダなので置き換えできません").arg(e.Pair.Target);
        e.Kept.clear();
        Undo();
        return false;
      }
      if (!RenameOver(e.Pair.Target, e.Kept, &ErrorText_)) {
        e.Kept.clear();
        Undo();
        return false;
      }
      e.Swapped = true;
      Stepped();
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
    Stepped();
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
        Stepped();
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
  if (JournalWritten_) {
    // Marked done before the first kept file goes; where even the mark
    // cannot be written, the journal goes at once: the copy is whole, and
    // a start must not undo it with kept files missing.
    if (!WriteJournal(true)) QFile::remove(Journal);
    Stepped();
  }
  for (TEntry& e : Entries_) {
    if (!e.Kept.isEmpty()) {
      QFile::remove(e.Kept);
      Stepped();
    }
    e.Kept.clear();
    e.Swapped = false;
  }
  EndJournal();
}

bool TFileListCopy::Rollback() {
  if (!Pending_) return true;
  Pending_ = false;
  Count_ = 0;
  const bool ok = Undo();
  EndJournal();
  return ok;
}

void TFileListCopy::RemoveStaged() {
  for (TEntry& e : Entries_) {
    if (!e.Staged.isEmpty()) QFile::remove(e.Staged);
    e.Staged.clear();
  }
}

QString TableLoadRefusal(const QString& source, const QString& copy) {
  if (!source.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) return {};
  try {
    TDataSetStore store;
    LoadDataSetFile(copy, store);
    return {};
  } catch (const std::exception& e) {
    return QStringLiteral("「%1」は読み込めないため、何も置き換えませんでした（%2）").arg(source, ExceptionMessage(e));
  }
}

TInterruptedCopy FinishInterruptedCopy(const QString& journal) {
  TInterruptedCopy r;
  if (!QFileInfo::exists(journal)) return r;
  r.Found = true;
  QFile file(journal);
  const QJsonObject root =
      QJsonDocument::fromJson(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()).object();
  r.Kind = root.value(QStringLiteral("kind")).toString();
  r.Completed = root.value(QStringLiteral("committed")).toBool();
  const QJsonArray files = root.value(QStringLiteral("files")).toArray();
  auto removeFile = [&r](const QString& name) {
    if (name.isEmpty() || !QFileInfo::exists(name)) return;
    if (!QFile::remove(name)) r.Problems << QStringLiteral("「%1」を削除できません").arg(name);
  };
  // Backwards, as a Rollback goes.
  for (auto it = files.end(); it != files.begin();) {
    const QJsonObject e = (--it)->toObject();
    const QString target = e.value(QStringLiteral("target")).toString();
    const QString kept = e.value(QStringLiteral("kept")).toString();
    const QString copy = e.value(QStringLiteral("copy")).toString();
    if (target.isEmpty()) continue;
    // Named to the user: the files this start put back, removed or
    // finished.
    bool acted = false;
    if (r.Completed) {
      acted = !kept.isEmpty() && QFileInfo::exists(kept);
      removeFile(kept);
    } else if (!kept.isEmpty()) {
      // A kept name that exists is the user's own file (it is never
      // reserved ahead); one that does not was never set aside.
      QString error;
      if (QFileInfo::exists(kept)) {
        acted = true;
        if (!RenameOver(kept, target, &error)) r.Problems << error;
      }
    } else if (!QFileInfo::exists(copy) && QFileInfo::exists(target)) {
      // A file the copy added: its copy went into place.
      acted = true;
      removeFile(target);
    }
    removeFile(copy);
    if (acted) r.Files.prepend(target);
  }
  if (r.Problems.isEmpty()) QFile::remove(journal);
  return r;
}

void SetCopyStepHook(std::function<void(int)> hook) { StepHook() = std::move(hook); }
