/*
 * Copies the chosen data files out of the data folder or back into it. The direction is never
 * passed in: CheckFolders and CopyItems each derive IsBackup from whether the source is the data
 * folder. CopyItems saves or closes the masters through Hooks, then Copy passes the list from
 * ItemFiles to TFileListCopy and, after a restore, opens the masters again unless the program is
 * about to end. ErrorText_ and Count_ carry the outcome back to the result box.
 * FinishInterruptedRestore belongs before the masters are loaded at a start, because it may rename
 * files back under them.
 */
#include "maintenance/KBBackRestore.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/IniFile.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A blank folder stays empty instead of becoming the current directory. Other paths become
// absolute, without a trailing slash or dot parts.
QString NormalFolder(const QString& folder) {
  if (folder.trimmed().isEmpty()) return {};
  return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// The hour-glass for the scope, when there is a screen.
class TBackupBusy {
 public:
  // Without an application object, or with a console one, the cast gives null and no cursor is
  // touched. On_ keeps the result so that set and restore stay paired.
  TBackupBusy() : On_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (On_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TBackupBusy() {
    if (On_) QGuiApplication::restoreOverrideCursor();
  }
  // A copy would restore the cursor a second time.
  TBackupBusy(const TBackupBusy&) = delete;
  TBackupBusy& operator=(const TBackupBusy&) = delete;

 private:
  bool On_;
};

// Indexed by the item number, so the order must follow the enum. The empty first slot stands for
// the ini file, which ItemFiles handles by its own path.
const char* const kDataItemFiles[] = {"", "Trading.db", "Cd.db", "Kz.db", "DefIni.cht", "UserScr.cht"};

}  // namespace

const std::array<TBackupItemRow, biCount>& BackupItemRows() {
  static const std::array<TBackupItemRow, biCount> rows = {{
      {"全体オプション(Ruvelo.ini)", "オプション設定した内容　(要再起動)"},
      {"取引記録　　(Trading.db)", "取引記録へ入力した内容"},
      {"銘柄マスタ　(Cd.db)", "銘柄情報やスクリーニング結果"},
      {"口座マスタ　(Kz.db)", "口座情報"},
      {"基本設定　　(DefIni.cht)", "チャート状態・必須指標・スクリーニング"},
      {"ユーザ設定　(UserScr.cht)", "チャートやサムネイルの指標・パラメータ"},
      {"銘柄別図形　(*.lin)", "銘柄別のラインや上下抜き"},
  }};
  return rows;
}

// Two blank folders do not count as the same. Case is ignored, so "/Data/x/" equals "/data/x".
bool SameFolder(const QString& a, const QString& b) {
  const QString na = NormalFolder(a);
  return !na.isEmpty() && na.compare(NormalFolder(b), Qt::CaseInsensitive) == 0;
}

// The program and sample folders are tested only on the side away from the user's data: the target
// of a backup, the source of a restore. An empty answer means the pair is accepted.
QString FolderRejection(bool isBackup, const QString& source, const QString& target, const QString& programFolder,
                        const QString& sampleFolder) {
  if (SameFolder(source, target))
    return QStringLiteral("バックアップ元とバックアップ先「%1」が同じで使えません").arg(source);
  if (isBackup && SameFolder(target, programFolder))
    return QStringLiteral("バックアップ先「%1」はインストール・フォルダで使えません").arg(target);
  if (isBackup && SameFolder(target, sampleFolder))
    return QStringLiteral("バックアップ先「%1」は参照用データ・フォルダで使えません").arg(target);
  if (!isBackup && SameFolder(source, programFolder))
    return QStringLiteral("バックアップ元「%1」はインストール・フォルダで使えません").arg(source);
  if (!isBackup && SameFolder(source, sampleFolder))
    return QStringLiteral("バックアップ元「%1」は参照用データ・フォルダで使えません").arg(source);
  return {};
}

TBackRestoreHooks TBackRestoreHooks::Program() {
  // The lambdas look at LibDmF when they are called, so the hooks can be built before it exists
  // and do nothing while it is null.
  TBackRestoreHooks h;
  h.SaveAll = [] { return ::SaveAll(); };
  h.CloseMasters = [] {
    if (LibDmF) LibDmF->CdsOpen(false, false);
  };
  h.LoadAll = [] { ::LoadAll(); };
  h.SetDirty = [] {
    if (LibDmF) LibDmF->Dirty = true;
  };
  h.Terminate = [] { AppTerminate(); };
  return h;
}

TKBBackRestore::TKBBackRestore() : Hooks(TBackRestoreHooks::Program()) {}

// Leaves IsBackup set even when it answers false. The question comes last, after every test has
// passed, and its default is No.
bool TKBBackRestore::CheckFolders(const QString& source, const QString& target) {
  IsBackup = SameFolder(source, GetDatDir());
  const QString kind = IsBackup ? QStringLiteral("バックアップ") : QStringLiteral("リストア");
  bool any = false;
  for (bool item : Items) any = any || item;
  if (!any) {
    WarningMsg(kind + QStringLiteral("する項目を選んで下さい"));
    return false;
  }
  // Only the source has to exist, since the copy creates a missing target folder. The message
  // names the folder that is not the data folder.
  if (source.trimmed().isEmpty() || target.trimmed().isEmpty() || !QFileInfo(source).isDir()) {
    WarningMsg(QStringLiteral("フォルダ「%1」が見つかりません").arg(IsBackup ? target : source) + kCrLf + kCrLf +
               QStringLiteral("異なるフォルダを選んで下さい"));
    return false;
  }
  const QString m = FolderRejection(IsBackup, source, target, ProgramFolder(), GetSampleDir());
  if (!m.isEmpty()) {
    WarningMsg(m + kCrLf + kCrLf + QStringLiteral("異なるフォルダを選んで下さい"));
    return false;
  }
  if (IsBackup)
    return AskYesNoDefNo(QStringLiteral("バックアップ先に「%1」を指定しました").arg(target) + kCrLf + kCrLf +
                         QStringLiteral("バックアップ（コピー保存）しますか？"));
  return AskYesNoDefNo(QStringLiteral("バックアップ元「%1」をリストア指定しました").arg(source) + kCrLf +
                       QStringLiteral("現在のデータはすべて失われて、バックアップ時の状態へ戻ります") + kCrLf + kCrLf +
                       QStringLiteral("リストア（復元）しますか？"));
}

// Depends on IsBackup being set already, because the ini file's place differs by direction.
std::vector<TFileCopyPair> TKBBackRestore::ItemFiles(const QString& source, const QString& target) const {
  std::vector<TFileCopyPair> files;
  // A folder in a file's place is listed too: its copy fails and says so.
  auto add = [&files](const QString& from, const QString& to) {
    // A missing source is passed over without an error, and a file already at its target then
    // stays as it is.
    if (QFileInfo::exists(from)) files.push_back({from, to});
  };
  const QString src = JoinPath(source, QString());
  const QString dst = JoinPath(target, QString());
  // The live ini file is wherever GetIniFileName says, so only its backup side is built from the
  // folder given.
  if (Items[biIni]) {
    if (IsBackup)
      add(GetIniFileName(), dst + QStringLiteral("Ruvelo.ini"));
    else
      add(src + QStringLiteral("Ruvelo.ini"), GetIniFileName());
  }
  // The items from biTrading to biUserScr must stay contiguous in the enum, and each needs its
  // entry in kDataItemFiles.
  for (int item = biTrading; item <= biUserScr; ++item)
    if (Items[static_cast<size_t>(item)]) {
      const QString name = QString::fromLatin1(kDataItemFiles[item]);
      add(src + name, dst + name);
    }
  if (Items[biLin]) {
    for (const TCdNam& cd : StockChoiceLink().CdNams(0)) {
      if (!IsSafeFileCode(cd.Code)) continue;
      const QString from = CodeFilePath(src, cd.Code, QStringLiteral("lin"));
      const QFileInfo info(from);
      // Files of kEmptyLinSize bytes or fewer are left out, so a restore does not replace an
      // existing lin file with one of those.
      if (info.isFile() && info.size() > kEmptyLinSize) files.push_back({from, dst + info.fileName()});
    }
  }
  return files;
}

// Copy and the next start must arrive at the same path, so it depends on the program folder alone
// and not on anything a restore replaces.
QString RestoreJournalFile() { return ProgramFolder() + QStringLiteral(".Ruvelo.restore"); }

// True means that a journal was found, not that every file could be put back; that shows in the
// text and the box's icon.
bool FinishInterruptedRestore() {
  const TInterruptedCopy r = FinishInterruptedCopy(RestoreJournalFile());
  if (!r.Found) return false;
  const QString kind = r.Kind.isEmpty() ? QStringLiteral("リストア") : r.Kind;
  QString text =
      r.Completed
          ? QStringLiteral("前回の「%1」は終了前に中断されましたが、コピーは済んでいたので完了させました").arg(kind)
          : QStringLiteral("前回の「%1」は途中で中断されたので、元のデータに戻しました").arg(kind);
  if (!r.Files.isEmpty()) text += kCrLf + kCrLf + r.Files.join(kCrLf);
  if (!r.Problems.isEmpty())
    text += kCrLf + kCrLf + QStringLiteral("次のファイルは戻せませんでした（次回の起動で再び戻します）") + kCrLf +
            r.Problems.join(kCrLf);
  ReportError(nullptr, text, QStringLiteral("FinishInterruptedRestore"));
  // Also for a start from a terminal, before the box waits.
  std::fputs(QString(text).replace(kCrLf, QStringLiteral(" ")).append(QLatin1Char('\n')).toUtf8().constData(), stderr);
  std::fflush(stderr);
  ShowMsg(text, r.Problems.isEmpty() ? mtInformation : mtError, {mbOK});
  return true;
}

// The copy object lives for the whole method, so an exception that leaves it while a Run is still
// pending makes its destructor put the old files back.
bool TKBBackRestore::Copy(const QString& source, const QString& target) {
  TFileListCopy copy(ItemFiles(source, target));
  if (!IsBackup) {
    // A backup copies what there is; a restore replaces the user's data
    // and must not do so with a table that does not load.
    copy.Check = TableLoadRefusal;
    copy.Journal = RestoreJournalFile();
    copy.Kind = QStringLiteral("リストア");
  }
  if (Progress) copy.Progress = Progress;
  if (CopyOne) copy.CopyOne = CopyOne;
  copy.StampNow = StampNow;
  const bool withIni = Items[biIni];
  bool ok = copy.Run();
  // Taken before any Rollback, which sets the copy's own count to 0.
  ErrorText_ = copy.ErrorText();
  Count_ = copy.Count();
  if (IsBackup) {
    // After a failed Run nothing is pending and this does nothing; the targets are already as they
    // were.
    copy.Commit();
    return ok;
  }
  if (ok && withIni) {
    // The program ends now and reads everything at its next start.
    copy.Commit();
    return true;
  }
  // The masters open again in every case: on what was copied, or, when that
  // does not load, on the files put back.
  try {
    if (Hooks.LoadAll) Hooks.LoadAll();
  } catch (const std::exception& e) {
    // After a failed Run the old files are already in place, so there is nothing to roll back and
    // the error goes on to CopyItems.
    if (!ok) throw;
    ErrorText_ = ExceptionMessage(e);
    ok = false;
    Count_ = 0;
    // The old files must be back before the second LoadAll, which would otherwise read the same
    // bad copy again. If that load throws too, CopyItems catches it and keeps the first reason in
    // ErrorText_.
    if (!copy.Rollback()) ErrorText_ += kCrLf + copy.ErrorText();
    if (Hooks.LoadAll) Hooks.LoadAll();
  }
  // Removes the kept files once the restored data has loaded. After a failed Run or a Rollback it
  // has no effect.
  copy.Commit();
  return ok;
}

bool TKBBackRestore::CopyItems(const QString& source, const QString& target, bool showResult, bool all) {
  TBackupBusy busy;
  Count_ = 0;
  ErrorText_.clear();
  bool ok = false;
  try {
    // Derived again here, so a call without CheckFolders before it still gets the right direction.
    IsBackup = SameFolder(source, GetDatDir());
    if (all) Items.fill(true);
    if (IsBackup) {
      // What could not be saved is backed up as it was last saved.
      if (Hooks.SaveAll) Hooks.SaveAll();
    } else if (Hooks.CloseMasters) {
      // The masters must let go of their files before these are replaced; Copy opens them again.
      Hooks.CloseMasters();
    }
    ok = Copy(source, target);
    if (!ok) Count_ = 0;
    if (ok && !IsBackup) {
      if (Items[biIni]) {
        ConfirmMsg(QStringLiteral("*** 「全体オプション」を変更したので再起動が必要です ***") + kCrLf + kCrLf +
                   QStringLiteral("　　終了するので、起動して下さい"));
        // The restored ini file takes effect only at a new start, so the masters stay closed and
        // the result box is skipped.
        if (Hooks.Terminate) Hooks.Terminate();
        return Count_ > 0;
      }
      if (Hooks.SetDirty) Hooks.SetDirty();
    }
  } catch (const std::exception& e) {
    ok = false;
    Count_ = 0;
    // A reason that Copy has already recorded is kept; the exception's own text still goes to the
    // report.
    if (ErrorText_.isEmpty()) ErrorText_ = ExceptionMessage(e);
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TKBBackRestore.CopyItems"));
  }
  // An empty list makes Run succeed with a count of 0, so a copy where none of the chosen files
  // exist is shown as failed.
  const bool result = ok && Count_ > 0;
  if (showResult) {
    QString text = ResultText(IsBackup, result, source, target, Count_);
    if (!result && !ErrorText_.isEmpty()) text += kCrLf + kCrLf + ErrorText_;
    ShowMsg(text, result ? mtInformation : mtError, {mbOK});
  }
  return result;
}

QString TKBBackRestore::ResultText(bool backup, bool ok, const QString& source, const QString& target, int count) {
  return QStringLiteral("*** 「%1」に%2しました ***")
             .arg(backup ? QStringLiteral("バックアップ") : QStringLiteral("リストア"),
                  ok ? QStringLiteral("成功") : QStringLiteral("失敗")) +
         kCrLf + kCrLf + source + QStringLiteral(" ⇒ ") + target + kCrLf + kCrLf +
         QStringLiteral("%1 件コピーしました").arg(count);
}
