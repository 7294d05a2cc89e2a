/*
 * Builds paths by joining text onto the program folder, or onto SvDatDir when LanMode is a client
 * mode. GetLocalDatDir and GetDatDir first look for a TDataFolderScope on the calling thread and
 * answer its stored copies; without one they work the folder out anew at each call. The file names
 * in those two folders are built on these getters, so a scope covers them too, while the Sample,
 * Rakuten, ExtData, Download and backup folders are worked out each time. Kinds are turned into
 * names by FileNameOf, stock codes by CodeFilePath.
 */
#include "datastore/files/DataFolders.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include "components/Dialogs.h"
#include "components/Windows.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartLookups.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/market/MarketClock.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"

QString CmdParam1;
QString CmdParam2;

namespace {

QString SubFolder(const QString& name) { return ProgramFolder() + name + u'/'; }

// The innermost living scope of this thread, or null. It does not own the object, so the scope's
// destructor has to reset it.
thread_local const TDataFolderScope* FolderScope = nullptr;

QString LocalDatDirNow() { return SubFolder(QStringLiteral("Dat")); }

// An empty SvDatDir stays empty; adding the separator would turn it into "/", the root of the file
// system.
QString DatDirNow() {
  if (IsLanClient(LanMode)) {
    // A folder set without its trailing separator must not glue the folder
    // name to every file name.
    if (SvDatDir.isEmpty() || SvDatDir.endsWith(u'/')) return SvDatDir;
    return SvDatDir + u'/';
  }
  return LocalDatDirNow();
}

// The name is the Japanese time of day, so 09:05:07 gives "090507.wrk". When that file exists, a
// wait of one second makes the next round try a different name. The file itself is not created
// here.
QString WorkFileName() {
  QString path;
  for (;;) {
    path = GetLocalDatDir() + FormatDateTime(QStringLiteral("hhnnss"), JapanNow()) + QStringLiteral(".wrk");
    if (!QFileInfo::exists(path)) return path;
    WaitProcessing(1000);
  }
}

// Only "Cd" uses cmdParam2: "7" gives "Cd.db7", an empty text "Cd.db". "Work" already returns a
// full path, so it has to be asked for through GetFileName and not through the functions that put
// a folder in front.
QString FileNameOf(const QString& kind, const QString& cmdParam2) {
  struct TKindName {
    const char16_t* Kind;
    const char16_t* Name;
  };
  static constexpr TKindName names[] = {
      {u"SinyoTmp", u"Sinyo.tmp"},
      {u"Trading", u"Trading.db"},
      {u"CfCd", u"CfCd.db"},
      {u"Kz", u"Kz.db"},
      {u"Tr", u"Tr.db"},
      {u"BBDoko", u"BBDoko.dat"},
      {u"MsQuorvel", u"MsQuorvel.xlsm"},
      {u"Quorvel", u"Quorvel.xlsm"},
  };
  if (kind.compare(u"Cd", Qt::CaseInsensitive) == 0) {
    // The part number of a screening child is a plain number; anything that
    // would turn the master's name into a path is refused.
    if (cmdParam2.contains(u'/') || cmdParam2.contains(u'\\') || cmdParam2.contains(u'\0'))
      throw Exception(QStringLiteral("起動パラメータ「%1」は使えません").arg(cmdParam2));
    return QStringLiteral("Cd.db") + cmdParam2;
  }
  if (kind.compare(u"Work", Qt::CaseInsensitive) == 0) return WorkFileName();
  for (const TKindName& n : names)
    if (kind.compare(QStringView(n.Kind), Qt::CaseInsensitive) == 0) return QString::fromUtf16(n.Name);
  // After the dialog the empty name goes back to the caller, so GetDatFileName then answers the
  // bare folder.
  ShowMsg(QStringLiteral("内部エラー：GetFileName()\r\n\r\n%1：ファイル名が異常").arg(kind), mtError, {mbYes});
  return {};
}

}  // namespace

// Both folders come from the Now functions and not from the getters, so a nested scope reads the
// current settings instead of copying the outer scope's folders.
TDataFolderScope::TDataFolderScope() : LocalDatDir_(LocalDatDirNow()), DatDir_(DatDirNow()), Outer_(FolderScope) {
  FolderScope = this;
}

// Scopes must end in the reverse order of their creation and on the thread that created them, or
// the pointer would name the wrong scope.
TDataFolderScope::~TDataFolderScope() { FolderScope = Outer_; }

QString GetLocalDatDir() { return FolderScope ? FolderScope->LocalDatDir() : LocalDatDirNow(); }

QString GetDatDir() { return FolderScope ? FolderScope->DatDir() : DatDirNow(); }

QString GetSampleDir() { return SubFolder(QStringLiteral("Sample")); }
QString GetRakutenDir() { return SubFolder(QStringLiteral("Rakuten")); }
QString GetExtDataDir() { return SubFolder(QStringLiteral("ExtData")); }
QString GetDownloadDir() { return SubFolder(QStringLiteral("Download")); }

QString GetBackUpDir() {
  if (AutoBackNo < 0) return {};
  return QStringLiteral("%1BackUp%2/").arg(ProgramFolder()).arg(AutoBackNo);
}

QString GetFileName(const QString& kind) { return FileNameOf(kind, CmdParam2); }
QString GetLocalFileName(const QString& kind) { return GetLocalDatDir() + GetFileName(kind); }
QString GetDatFileName(const QString& kind) { return GetDatDir() + GetFileName(kind); }
// The sample stock master has no part number: a child process still finds it.
QString GetSampleFileName(const QString& kind) { return GetSampleDir() + FileNameOf(kind, QString()); }

QString GetCdFileName(const QString& code, const QString& ext) { return CodeFilePath(GetDatDir(), code, ext); }

QString GetCdStyleFileName(const QString& code, TChartStyle style) { return GetCdFileName(code, GetStyleExt(style)); }

QString GetLinFileName(const QString& code) { return GetCdFileName(code, QStringLiteral("lin")); }

QString GetTreeSjJunFileName(int n) { return QStringLiteral("%1TreeSjJun%2.txt").arg(GetDatDir()).arg(n); }

bool CheckSvDatDir(const QString& path, QString& msg) {
  msg.clear();
  // The override cursor belongs to the GUI thread, so a worker thread or a program without a GUI
  // skips it. The cast also gives null when there is no application object, which keeps the thread
  // comparison from being reached.
  const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                   QThread::currentThread() == QCoreApplication::instance()->thread();
  if (gui) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  // The first failing test sets the message and ends the chain.
  if (path.trimmed().isEmpty())
    msg = QStringLiteral("Error：サーバー用の「データ･フォルダ名」が空白です");
  else if (!QFileInfo(path).isDir())
    msg = QStringLiteral("Error：サーバーに「データ･フォルダ」が見つかりません");
  else if (!QFileInfo::exists(JoinPath(path, QStringLiteral("Cd.db"))))
    msg = QStringLiteral("Error：この「フォルダ」はデータ内容が異なります");
  if (gui) QGuiApplication::restoreOverrideCursor();
  return msg.isEmpty();
}

QString GetChtDatDir() { return GetDatDir(); }
QString GetChtSampleDir() { return GetSampleDir(); }

QString GetKabukaFileName(const QString& code, TChartStyle style, const QString& ext, bool dirOnly,
                          const QString& intervalText) {
  // An explicit ext wins over intervalText. With chtFun, no ext and interval "5", the file of code
  // 7203 is "7203.f_5"; the other styles ignore the interval.
  QString e = ext;
  if (style == chtFun && !intervalText.isEmpty() && e.isEmpty()) e = QStringLiteral("f_") + intervalText;
  if (e.isEmpty()) e = GetStyleExt(style);
  // This returns before CodeFilePath checks the code, so a call for the folder alone may pass an
  // empty code.
  if (dirOnly) return GetChtDatDir();
  return CodeFilePath(GetChtDatDir(), code, e);
}
