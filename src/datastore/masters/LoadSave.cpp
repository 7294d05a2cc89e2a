#include "datastore/masters/LoadSave.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <optional>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "components/files/Files.h"
#include "datastore/chartsettings/ChartSettingsFiles.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/masters/SaveFailures.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/settings/IniFile.h"
#include "datastore/settings/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"

bool FirstRun = false;
int ErrState = 0;
bool ChartIniLoaded = false;

namespace {

std::function<void(int)> RetryWaitFn;
std::function<void()> WriteIniFn;

// A save of the masters failed since SaveAll began, and why.
bool SaveFailed = false;
QStringList SaveFailures;

// A first start copies the stock master from the sample; when that start
// fails later on, the retries of the same run still count as the first start.
bool InstallPending = false;

// The first copy of this start's installation that could not be written
// (the file and why, a full disk among the reasons): the user hears of it.
QString InstallWriteError;

// A copy of the installation; a failure to read or write is kept for the user.
bool InstallCopy(const QString& src, const QString& dst, bool failIfExists) {
  QString error;
  const bool ok = CopyFile_(src, dst, failIfExists, &error);
  if (!ok && !error.isEmpty() && InstallWriteError.isEmpty()) InstallWriteError = error;
  return ok;
}

constexpr int Tries = 10;
constexpr int TryGapMs = 300;

void RetryWait(int ms) {
  TJobGate gate;  // no job may start while the masters are in work
  if (RetryWaitFn)
    RetryWaitFn(ms);
  else
    WaitProcessing(ms);
}

// Runs Body up to 10 times, 300 ms apart after a failing try. False after
// the last failure, Text then holding "Cnt= <try>, <message>".
bool Retry(const std::function<void()>& body, QString& text) {
  for (int cnt = 1; cnt <= Tries; ++cnt) {
    try {
      body();
      text.clear();
      return true;
    } catch (const std::exception& e) {
      text = QStringLiteral("Cnt= %1, %2").arg(cnt).arg(ExceptionMessage(e));
      if (cnt < Tries) RetryWait(TryGapMs);
    }
  }
  return false;
}

// The database-wait cursor in a LAN mode, the hour-glass otherwise, until
// the scope ends.
class TBusyCursor {
 public:
  TBusyCursor() : On_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (On_) QGuiApplication::setOverrideCursor(LanMode != TLanMode::Standalone ? Qt::BusyCursor : Qt::WaitCursor);
  }
  ~TBusyCursor() {
    if (On_) QGuiApplication::restoreOverrideCursor();
  }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  bool On_;
};

// Sets the main window's LAN transfer mark for the scope.
class TLanMark {
 public:
  TLanMark() { StatusLink().SetLanMark(true); }
  ~TLanMark() { StatusLink().SetLanMark(false); }
  TLanMark(const TLanMark&) = delete;
  TLanMark& operator=(const TLanMark&) = delete;
};

// A failing step of CdsOpen (its text is already set).
struct TStepFailed {};

QString StructureMsg(const QString& file) {
  return QStringLiteral(
             "「%"
             "1」サーバーとクライアントのファイル構造が異なります\r\n\r\n※両方を最新バージョンに揃えて下さい\r\n\r\n")
      .arg(file);
}

// An empty file where a master or sample file should be is what a copy that
// failed on a full disk left before copies were written aside: it is removed
// (and logged), so that it is installed again instead of stopping every
// later start. A table file is never empty.
bool RemoveIfEmpty(const QString& fileName) {
  const QFileInfo fi(fileName);
  if (!fi.isFile() || fi.size() != 0) return false;
  const bool removed = QFile::remove(fileName);
  ReportError(nullptr,
              QStringLiteral("空のファイル「%1」を%2")
                  .arg(fileName, removed ? QStringLiteral("削除しました") : QStringLiteral("削除できません")),
              QStringLiteral("TLibDmF.CdsOpen"), fileName);
  return removed;
}

// The temporary files of saves that were killed midway, in the folders of
// this PC only (never a server's data folder other PCs work on).
void RemoveLeftOverTempFiles() {
  if (IsSecondCopy()) return;  // the first copy may be saving right now
  for (const QString& folder : {ProgramFolder(), GetLocalDatDir(), GetSampleDir(), GetDownloadDir()})
    RemoveAtomicTempFiles(folder);
}

// The program folder's "Sample/" comes from the sample content of the build
// when it lacks the stock master (a fresh installation); files already there
// are kept.
void InstallSampleFolder() {
  const QString dst = GetSampleDir();
  const QString src = SampleSourceFolder();
  if (QDir(src).canonicalPath() == QDir(dst).canonicalPath()) return;
  RemoveIfEmpty(dst + QStringLiteral("Cd.db"));
  if (QFile::exists(dst + QStringLiteral("Cd.db"))) return;
  QDir().mkpath(dst);
  const QFileInfoList files = QDir(src).entryInfoList(QDir::Files);
  // The stock master last: it marks the folder as complete.
  for (const QFileInfo& f : files) {
    if (f.fileName() == QLatin1String("Cd.db")) continue;
    if (f.size() > 0) RemoveIfEmpty(dst + f.fileName());
    InstallCopy(f.absoluteFilePath(), dst + f.fileName(), true);
  }
  // An incomplete folder is not marked complete: the next start fills it.
  if (InstallWriteError.isEmpty()) InstallCopy(src + QStringLiteral("Cd.db"), dst + QStringLiteral("Cd.db"), true);
}

void ClearDirtyFlags(TLibDmF& dm) {
  dm.CdDirty = false;
  dm.KzDirty = false;
  dm.TrDirty = false;
}

// The time the main window's LAN poll compares: that of the data folder's
// Cd.db (the server's in mode 3, whose own master is the local copy), so
// that a poll does not see a change where there is none.
TDateTime CdPollFileDate() { return GetFileDate(GetDatFileName(QStringLiteral("Cd"))); }

TLibDmF& Dm() {
  if (!LibDmF) throw Exception(QStringLiteral("データモジュールがありません"));
  return *LibDmF;
}

}  // namespace

void SetRetryWait(std::function<void(int)> wait) { RetryWaitFn = std::move(wait); }

void SetWriteIniHook(std::function<void()> hook) { WriteIniFn = std::move(hook); }

void CallWriteIni() {
  if (WriteIniFn)
    WriteIniFn();
  else
    WriteIni();
}

QString CdMasterFileName() {
  return LanMode == TLanMode::Client ? GetDatFileName(QStringLiteral("Cd")) : GetLocalFileName(QStringLiteral("Cd"));
}

const QStringList& SampleCodes() {
  static const QStringList codes{QStringLiteral("1332"), QStringLiteral("998407"), QStringLiteral("usdjpy=x"),
                                 QStringLiteral("%5EDJI")};
  return codes;
}

void CopySampleCdFiles() {
  for (const QString& code : SampleCodes()) {
    RemoveIfEmpty(GetCdFileName(code, QStringLiteral("d")));
    if (QFile::exists(GetCdFileName(code, QStringLiteral("d")))) continue;
    for (const char* ext : {"f", "d", "w", "m", "cht"}) {
      const QString e = QString::fromLatin1(ext);
      const QString src = CodeFilePath(GetSampleDir(), code, e);
      if (!QFile::exists(src)) continue;
      if (QFileInfo(src).size() > 0) RemoveIfEmpty(GetCdFileName(code, e));
      InstallCopy(src, GetCdFileName(code, e), true);
    }
  }
}

// ---------------------------------------------------------------- LoadAll

void LoadAll() {
  SetErrRtn(QStringLiteral("LoadAll"), 500);
  TLibDmF& dm = Dm();
  TBusyCursor cursor;
  TLanMark mark;
  struct TEnd {
    ~TEnd() { SetErrRtn(QStringLiteral("LoadAll"), 599); }
  } end;

  try {
    ChartSettingsFiles().LoadDefChartIni();
    ChartIniLoaded = true;
    SetErrRtn(QStringLiteral("LoadAll"), 520);
    AfterLoadDefChartIni();
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("LoadAll"), {}, {}, true);
  }

  SetErrRtn(QStringLiteral("LoadAll"), 530);
  RemoveLeftOverTempFiles();
  QString kept;
  for (int cnt = 1; cnt <= Tries; ++cnt) {
    const bool lan = LanMode != TLanMode::Standalone;
    try {
      dm.CdsOpen(true, lan);
      kept.clear();
      break;
    } catch (const std::exception& e) {
      kept = lan ? QStringLiteral("Cnt= %1, %2").arg(cnt).arg(ExceptionMessage(e)) : ExceptionMessage(e);
      if (AppTerminating) break;
      if (cnt < Tries) RetryWait(TryGapMs);
    }
    if (AppTerminating) break;
  }
  if (AppTerminating) return;  // a stop was decided: nothing more to show

  Ver = IniVersion;
  SetErrRtn(QStringLiteral("LoadAll"), 540);
  if (kept.isEmpty()) {
    StatusLink().SetMainCaption();
    AfterCdsCdChange(true, true, true);
  } else {
    ReportError(nullptr, kept, QStringLiteral("LoadAll-LibDmF.CdsOpen"), {}, {}, true);
  }
}

// ---------------------------------------------------------------- CdsOpen

void TLibDmF::CdsOpen(bool open, bool lan) {
  std::optional<TBusyCursor> cursor(std::in_place);
  if (!open) {
    for (QObject* owner : CdsOwners()) CloseAllCds(owner, false);
    CloseAllCds(this, false);
    return;
  }

  FirstRun = false;
  QString errText;
  int step = 0;
  auto setStep = [&step](int n) {
    step = n;
    SetErrRtn(QStringLiteral("CdsOpen"), n);
  };
  auto fail = [&](const QString& text, int no = -1) {
    errText = text;
    if (no >= 0) setStep(no);
    throw TStepFailed{};
  };
  setStep(0);
  bool updated = false;  // the stock master was converted (read at the first start)
  bool otherUpdated = false;
  bool firstStart = InstallPending;
  // A folder without its stock master is being installed: a failure on the
  // way is a failed first start, also before the master is in place.
  const bool installing =
      InstallPending || (LanMode != TLanMode::Client && QFileInfo(GetLocalFileName(QStringLiteral("Cd"))).size() <= 0);
  InstallWriteError.clear();
  bool wizardShown = false;  // the recovery wizard answered a failed open

  try {
    try {
      // Server folder of the client modes.
      if (IsLanClient(LanMode)) {
        QString msg;
        if (!CheckSvDatDir(SvDatDir, msg)) {
          errText = QStringLiteral("サーバーに接続できません　(%1)").arg(msg);
          setStep(100);
          const QString text = QStringLiteral(
                                   "*** 起動出来ません ***\r\n\r\n%1\r\n\r\n[中止(A)]  "
                                   "終了する...サーバーを立ち上げて再起動して下さい\r\n"
                                   "[再試行(R)]ＬＡＮクライアントを解除しスタンドアロンで起動する")
                                   .arg(msg);
          cursor.reset();
          if (LibDmUi().ServerCheckDialog(text) != mrRetry) throw TStepFailed{};
          LanMode = TLanMode::Standalone;
          errText.clear();
          cursor.emplace();
        }
      }

      setStep(80);
      // Without its data folders the program cannot work at all (a
      // read-only program folder): a stop, not a start that goes on.
      if (!QDir().mkpath(GetDatDir()) || !QDir().mkpath(GetLocalDatDir())) {
        AppTerminating = true;
        fail(GetDatDir() + QStringLiteral("　データ用ディレクトリを作成出来ません"));
      }
      if (!QDir().mkpath(GetDownloadDir())) {
        AppTerminating = true;
        fail(GetDownloadDir() + QStringLiteral("　作業用ディレクトリを作成出来ません"));
      }
      InstallSampleFolder();

      // Trade kinds: always the sample's.
      setStep(10);
      const QString localTr = GetLocalFileName(QStringLiteral("Tr"));
      const QString sampleTr = GetSampleFileName(QStringLiteral("Tr"));
      if (QFile::exists(sampleTr) && LanMode != TLanMode::Client) InstallCopy(sampleTr, localTr, false);
      if (LanMode != TLanMode::Client) RemoveIfEmpty(localTr);
      if (!QFile::exists(localTr)) fail(localTr + QStringLiteral("　取引区分マスタ・ファイルが見つかりません"));

      // Stock master.
      setStep(20);
      const QString localCd = GetLocalFileName(QStringLiteral("Cd"));
      const QString sampleCd = GetSampleFileName(QStringLiteral("Cd"));
      if (LanMode != TLanMode::Client) RemoveIfEmpty(localCd);
      if (!QFile::exists(localCd) && LanMode != TLanMode::Client) {
        if (InstallCopy(sampleCd, localCd, true)) {
          firstStart = true;
          InstallPending = true;
        }
      }
      if (!QFile::exists(localCd)) fail(sampleCd + QStringLiteral("　銘柄マスタ・ファイルが見つかりません"));
      if (CheckAndConv(*cdsCd, updated)) {
        OpenCds(*cdsCd, localCd, CdFieldName(TCdField::Cd), false);
      } else if (LanMode == TLanMode::Client) {
        AppTerminating = true;
        fail(StructureMsg(QStringLiteral("Cd.db")), 29);
      } else {
        fail(CdMasterFileName() + QStringLiteral("　コンバートに失敗しました"), 21);
      }

      // Trading record.
      setStep(30);
      const QString dataTrading = GetDatFileName(QStringLiteral("Trading"));
      const QString sampleTrading = GetSampleFileName(QStringLiteral("Trading"));
      if (LanMode != TLanMode::Client) RemoveIfEmpty(dataTrading);
      if (QFile::exists(dataTrading)) {
        if (!CheckAndConv(*cdsTrading, otherUpdated)) {
          if (LanMode == TLanMode::Client) fail(StructureMsg(QStringLiteral("Trading.db")), 39);
          fail(sampleTrading + QStringLiteral("　コンバートに失敗しました"));
        }
      } else if (LanMode == TLanMode::Client) {
        fail(StructureMsg(QStringLiteral("Trading.db")), 38);
      } else {
        InstallCopy(sampleTrading, dataTrading, true);
        if (QFile::exists(dataTrading)) {
          OpenCds(*cdsTrading, dataTrading, QString(), false);
          cdsTrading->Close();
        } else {
          CloseCds(*cdsTrading);
          cdsTrading->CreateDataSet();
          cdsTrading->SetFileName(dataTrading);
          cdsTrading->Close();
        }
      }

      // Accounts.
      setStep(40);
      const QString dataKz = GetDatFileName(QStringLiteral("Kz"));
      const QString sampleKz = GetSampleFileName(QStringLiteral("Kz"));
      if (LanMode != TLanMode::Client) RemoveIfEmpty(dataKz);
      if (QFile::exists(dataKz)) {
        if (!CheckAndConv(*cdsKz, otherUpdated)) {
          if (LanMode == TLanMode::Client) fail(StructureMsg(QStringLiteral("Kz.db")), 49);
          fail(sampleKz + QStringLiteral("　コンバートに失敗しました"));
        }
      } else if (LanMode == TLanMode::Client) {
        fail(StructureMsg(QStringLiteral("Kz.db")), 48);
      } else {
        setStep(41);
        if (!InstallCopy(sampleKz, dataKz, true)) fail(sampleKz + QStringLiteral("　サンプル・ファイルが見つかりません"));
      }
      OpenCds(*cdsKz, dataKz, QStringLiteral("Kz"), false);

      // The empty drawing template.
      const QString linPath = GetDatDir() + QStringLiteral("TrendLine");
      if (LanMode != TLanMode::Client) QFile::remove(linPath);
      CloseCds(*cdsLin);
      cdsLin->CreateDataSet();
      cdsLin->SetFileName(linPath);
      cdsLin->Close();

      if (firstStart) {
        FirstRun = true;
        Ver = IniVersion;
        if (updated) SmpVer = IniVersion;
      }

      setStep(12);
      if (!OpenCds(*cdsTr, localTr, QStringLiteral("Tr"), false) ||
          (LanMode == TLanMode::Client && !OpenCds(*cdsTr, GetDatFileName(QStringLiteral("Tr")), QStringLiteral("Tr"), false)))
        fail(QStringLiteral("Tr.db Openに失敗しました"), 19);

      setStep(23);
      if (!OpenCds(*cdsCd, localCd, CdFieldName(TCdField::Cd), false) ||
          (LanMode == TLanMode::Client &&
           !OpenCds(*cdsCd, GetDatFileName(QStringLiteral("Cd")), CdFieldName(TCdField::Cd), false)))
        fail(QStringLiteral("Cd.db Openに失敗しました"), 29);
      cdsCd->SetIndexFieldNames(CdFieldNames({TCdField::Kn, TCdField::Gs, TCdField::Cd}));
      StatusLink().SetCdFileDate(CdPollFileDate());
      cdsCd_CloseOpen();
      setStep(0);
    } catch (const TStepFailed&) {
    }
  } catch (const Exception& e) {
    if (lan) throw;
    setStep(step + 100);
    errText = QStringLiteral("%1\r\nTLibDmF.CdsOpen() Error　ErrNo：%2").arg(ExceptionMessage(e)).arg(step);
    if (!FirstRun) {
      cursor.reset();
      CloseSplash();  // the wizard must not wait hidden under the splash
      // The reason reaches the log and the standard error output before the
      // wizard waits for the user.
      ReportError(this, QStringLiteral("ErrNo：%1, %2").arg(step).arg(errText), QStringLiteral("TLibDmF.CdsOpen"));
      std::fputs(QStringLiteral("データベース・エラー: %1\n").arg(errText).toUtf8().constData(), stderr);
      std::fflush(stderr);
      const int answer = MaintenanceLink().ShowErrWizard(errText, 0);
      if (answer == mrIgnore) {  // 5: go on
        StatusLink().SetMainCaption();
      } else {
        // The wizard was the user's box: its close button reads "終　了".
        wizardShown = answer != mrNone;
        StopProgram();
      }
    }
  } catch (const std::exception& e) {
    if (lan) throw;
    setStep(step + 200);
    errText = QStringLiteral("%1\r\nTLibDmF.CdsOpen() その他エラー　ErrNo：%2").arg(ExceptionMessage(e)).arg(step);
  }

  cursor.reset();
  // What could not be written says why the step failed (a "not found" after
  // a copy that the full disk refused).
  if (step != 0 && !InstallWriteError.isEmpty()) errText += QStringLiteral("\r\n") + InstallWriteError;
  if (AppTerminating) {
    errText += QStringLiteral("\r\n継続出来ないので、強制終了します");
    const QString stopText = QStringLiteral("ErrNo：%1, %2").arg(step).arg(errText);
    // The reason reaches the log (or the standard error output where the
    // log cannot be written) before the box waits for the user.
    ReportError(this, stopText, QStringLiteral("TLibDmF.CdsOpen"));
    std::fputs(QStringLiteral("継続出来ないエラー: %1\n").arg(stopText).toUtf8().constData(), stderr);
    std::fflush(stderr);
    if (!wizardShown) LibDmUi().StopBox(stopText, QStringLiteral("継続出来ないエラー"));
    StopProgram();
    return;
  }
  if (step != 0 && (FirstRun || installing)) {
    std::fputs(QStringLiteral("インストールに失敗しました: %1\n").arg(errText).toUtf8().constData(), stderr);
    std::fflush(stderr);
    LibDmUi().ErrorDialog(QStringLiteral("*** 「インストールに失敗しました」 ***\r\n\r\n%1\r\n\r\nエラー番号[ %2 ]..."
                                         "問合せで必要です\r\n\r\n起動できないので、強制終了します")
                              .arg(errText)
                              .arg(step));
    StopProgram();
    ClearDirtyFlags(*this);
    return;
  }
  if (step == 100) {
    StopProgram();
    ClearDirtyFlags(*this);
    return;
  }
  if (step != 0) {
    ErrState = 10;
    StatusLink().SetMainCaption();
    throw Exception(QStringLiteral("*** 「起動に失敗しました」 ***\r\n%1\r\nエラー番号[ %2 ]...問合せで必要です")
                        .arg(errText)
                        .arg(step));
  }
  if (FirstRun) CopySampleCdFiles();
  if (FirstRun && !InstallWriteError.isEmpty()) {
    // The masters are in place, the start goes on; what is missing is said.
    const QString text = QStringLiteral(
                             "*** 初回起動の準備を最後まで出来ませんでした ***\r\n\r\n%1\r\n\r\n"
                             "ディスクの空き容量を確認して下さい")
                             .arg(InstallWriteError);
    std::fputs(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).append('\n').toUtf8().constData(),
               stderr);
    std::fflush(stderr);
    LibDmUi().ErrorDialog(text);
  }
  InstallWriteError.clear();
  InstallPending = false;
  ClearDirtyFlags(*this);
}

// ------------------------------------------------------- layout conversion

bool TLibDmF::CheckAndConv(TClientDataSet& cds, bool& updated) {
  updated = false;
  try {
    if (&cds == cdsCd) {
      const QString cdFile = CdMasterFileName();
      OpenCds(*cdsCd, cdFile, QString(), false);
      OpenCds(*cdsTemp, GetSampleFileName(QStringLiteral("Cd")), QString(), false);
      bool result = SameCdsFields(*cdsCd, *cdsTemp);
      if (!result) {
        CloseCds(*cdsCd);
        CloseCds(*cdsTemp);
        if (IsLanClient(LanMode)) return false;
        // The code-master update window rewrites the file itself.
        result = updated = MaintenanceLink().ShowCdUpdateAuto(1) == mrOk;
        if (result) OpenCds(*cdsCd, cdFile, QString(), false);
      }
      // Only a real old version converts (a damaged one never deletes files).
      if (result && Ver > Currency(0) && Ver < Currency(15.54)) {
        // Group-index codes "0x" became "_x".
        TField* cd = cdsCd->FieldByName(CdFieldName(TCdField::Cd));
        for (cdsCd->First(); !cdsCd->Eof(); cdsCd->Next()) {
          const QString code = cd->AsString();
          if (code.size() == 2 && code.startsWith(u'0')) {
            cdsCd->Edit();
            cd->SetAsString(QStringLiteral("_") + code.at(1));
            cdsCd->Post();
          }
        }
        cdsCd->Close();  // writes the file
        for (const char* ext : {"d", "w", "m"})
          DeleteFiles(GetLocalDatDir() + QStringLiteral("0?.") + QString::fromLatin1(ext));
      }
      CloseCds(*cdsCd);
      CloseCds(*cdsTemp);
      return result;
    }

    const QString kind = &cds == cdsTrading ? QStringLiteral("Trading") : QStringLiteral("Kz");
    const QString dataFile = GetDatFileName(kind);
    OpenCds(*cdsTemp, dataFile, QString(), false);
    // The sample's layout without its rows; bound to no file, so nothing is
    // ever written over the sample.
    CloseCds(cds);
    cds.LoadFromFile(GetSampleFileName(kind));
    cds.EmptyDataSet();
    if (SameCdsFields(cds, *cdsTemp)) {
      CloseCds(*cdsTemp);
      CloseCds(cds);
      cds.SetFileName(dataFile);
      return true;
    }
    CloseCds(*cdsTemp);
    if (IsLanClient(LanMode)) {
      CloseCds(cds);
      return false;
    }
    return CopyToCds(dataFile, dataFile, cds);
  } catch (const std::exception& e) {
    CloseCds(*cdsTemp);
    ReportError(this, ExceptionMessage(e), QStringLiteral("TLibDmF.CheckAndConv"), cds.objectName(), {}, true);
    throw;
  }
}

bool TLibDmF::CopyToCds(const QString& src, const QString& dst, TClientDataSet& cds) {
  try {
    if (cds.Active())
      cds.EmptyDataSet();
    else
      cds.CreateDataSet();
    OpenCds(*cdsTemp, src, QString(), false);
    // Each field of the new layout takes the first old field of its name.
    std::vector<TField*> from;
    for (int i = 0; i < cds.FieldCount(); ++i) from.push_back(cdsTemp->FindField(cds.Fields(i)->FieldName()));
    for (cdsTemp->First(); !cdsTemp->Eof(); cdsTemp->Next()) {
      cds.Append();
      for (int i = 0; i < cds.FieldCount(); ++i) {
        if (!from[static_cast<size_t>(i)]) continue;
        try {
          cds.Fields(i)->Assign(*from[static_cast<size_t>(i)]);
        } catch (const std::exception& e) {
          ReportError(this, ExceptionMessage(e), QStringLiteral("TLibDmF.CopyToCds(1)"), src);
        }
      }
      cds.Post();
    }
    CloseCds(*cdsTemp);
    // Only a complete copy replaces the file (written aside and renamed).
    cds.SaveToFile(dst);
    CloseCds(cds);
    cds.SetFileName(dst);
    return true;
  } catch (const std::exception& e) {
    CloseCds(*cdsTemp);
    CloseCds(cds);  // the rows copied so far are dropped; the old file stays
    ReportError(this, ExceptionMessage(e), QStringLiteral("TLibDmF.CopyToCds(2)"), src, {}, true);
    throw;
  }
}

// ---------------------------------------------------------------- SaveAll

void NoteSaveFailure(const QString& text) {
  SaveFailed = true;
  SaveFailures << text;
}

const QStringList& SaveAllFailures() { return SaveFailures; }

bool SaveAll() {
  // A second copy on the folder writes none of the shared files: the first
  // copy's changes would be lost otherwise.
  if (IsSecondCopy()) return true;
  SaveFailed = false;
  SaveFailures.clear();
  TBusyCursor cursor;
  TLanMark mark;
  // One part that cannot be written (a full disk) must not keep the others
  // from being tried.
  auto part = [](const std::function<void()>& save) {
    try {
      save();
    } catch (const std::exception& e) {
      NoteSaveFailure(ExceptionMessage(e));
      ReportError(nullptr, ExceptionMessage(e), QStringLiteral("SaveAll"));
    }
  };
  part([] {
    IndicatorPanelA().SaveTreeState();
    IndicatorPanelB().SaveTreeState();
  });
  part([] { ChartSettingsFiles().SaveDefChartIni(); });
  part([] { SaveCdsCd(true, true, true, true, true); });
  part([] { ChartPageLink().SaveIniCode(); });
  part([] { TradingLink().SaveTrading(); });
  part([] { KzTrMasterUpdate(TPageForm::None); });
  part([] { CallWriteIni(); });
  return !SaveFailed;
}

bool SaveCdsCd(bool force, bool priceChanged, bool cdChanged, bool refresh, bool flag) {
  TLibDmF& dm = Dm();
  bool result = dm.CdDirty;
  QString text;
  const bool ok = Retry(
      [&] {
        if (!dm.CdDirty || !(force || (LanMode != TLanMode::Standalone))) return;
        TStatusLink& main = StatusLink();
        struct TMarks {
          TStatusLink& Main;
          bool Send, Recv;
          ~TMarks() {
            Main.SetServerSendMark(Send);
            Main.SetClientRecvMark(Recv);
          }
        } marks{main, main.ServerSendMark(), main.ClientRecvMark()};
        main.SetLanMark(true);
        if (LanMode != TLanMode::Standalone && (priceChanged || cdChanged) && LocateCtrlRow()) {
          dm.cdsCd->Edit();
          dm.cdsCd->FieldByName(CdFieldName(TCdField::N225))
              ->SetAsString(priceChanged ? QStringLiteral("1") : QString());
          dm.cdsCd->FieldByName(CdFieldName(TCdField::JPX4))->SetAsString(cdChanged ? QStringLiteral("1") : QString());
          dm.cdsCd->Post();
        }
        ReopenCds(*dm.cdsCd);
        main.SetCdFileDate(CdPollFileDate());
        dm.cdsCd_CloseOpen();
        dm.CdDirty = false;
        result = true;
      },
      text);
  if (!ok) {
    NoteSaveFailure(text);
    ReportError(nullptr, text, QStringLiteral("SaveCdsCd"));
  }
  if (refresh && result) AfterCdsCdChange(priceChanged, cdChanged, flag);
  return result;
}

bool LoadCdsCd() {
  TLibDmF& dm = Dm();
  if (!dm.cdsCd->Active()) return false;
  TLanMark mark;
  bool n225 = false, jpx4 = false;
  QString text;
  const bool ok = Retry(
      [&] {
        RereadCds(*dm.cdsCd);
        n225 = jpx4 = false;
        if (LocateCtrlRow()) {
          TField* fn = dm.cdsCd->FieldByName(CdFieldName(TCdField::N225));
          TField* fj = dm.cdsCd->FieldByName(CdFieldName(TCdField::JPX4));
          n225 = fn->AsString() == QLatin1String("1");
          jpx4 = fj->AsString() == QLatin1String("1");
          if (n225 || jpx4) {
            // The news is taken: cleared in memory only, which is no change
            // of the master to be saved.
            const bool dirty = dm.CdDirty;
            dm.cdsCd->Edit();
            fn->SetAsString(QString());
            fj->SetAsString(QString());
            dm.cdsCd->Post();
            dm.CdDirty = dirty;
          }
        }
        StatusLink().SetCdFileDate(CdPollFileDate());
        dm.cdsCd_CloseOpen();
        if (n225 && jpx4)
          ShowLanReadMsg(QStringLiteral("銘柄・株価情報"));
        else if (n225)
          ShowLanReadMsg(QStringLiteral("株価情報"));
        else if (jpx4)
          ShowLanReadMsg(QStringLiteral("銘柄情報"));
      },
      text);
  if (ok)
    AfterCdsCdChange(n225, jpx4, true);
  else
    ReportError(nullptr, text, QStringLiteral("LoadCdsCd-1"));
  return ok;
}

void AfterCdsCdChange(bool priceChanged, bool cdChanged, bool flag) {
  if (!priceChanged && !cdChanged) return;
  try {
    TStockChoiceLink& main = StockChoiceLink();
    {
      TBusyCursor cursor;
      if (cdChanged)
        main.CdsCdToVTree();
      else if (IsColumnSort())
        PagesLink().RefreshTreeColumns();
      else if (flag)
        main.CdsCdToVTree();
    }
    if (cdChanged) IndicatorPanelB().ReloadCd();
    ChartPageLink().ReDsp(false);
    if (cdChanged) TradingLink().ReDsp(false);
    PLLink().ReDsp(false);
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("AfterCdsCdChange"));
  }
}

void KzTrMasterUpdate(TPageForm form) {
  TLibDmF& dm = Dm();
  bool kzSaved = false;
  QString text;
  if (dm.KzDirty) {
    if (!Retry(
            [&] {
              if (!dm.cdsKz->Active()) return;
              ReopenCds(*dm.cdsKz);
              StatusLink().SetKzFileDate(GetFileDate(dm.cdsKz->FileName()));
              dm.KzDirty = false;
              kzSaved = true;
            },
            text)) {
      NoteSaveFailure(text);
      ReportError(nullptr, text, QStringLiteral("KzTrMasterUpdate-KzUpdate"));
    }
  }
  if (dm.TrDirty) {
    if (!Retry(
            [&] {
              if (!dm.cdsTr->Active()) return;
              ReopenCds(*dm.cdsTr);
              dm.TrDirty = false;
            },
            text)) {
      NoteSaveFailure(text);
      ReportError(nullptr, text, QStringLiteral("KzTrMasterUpdate-TrUpdate"));
    }
  }
  if (kzSaved) {
    if (form != TPageForm::Trading) TradingLink().ReDsp(false);
    if (form != TPageForm::PL) PLLink().ReDsp(false);
  }
}

void KzTrMasterOpen(bool aKz) {
  if (!aKz) return;
  QString text;
  if (!Retry(
          [] {
            TradingLink().ReDsp(false);
            PLLink().LoadKz();
          },
          text))
    ReportError(nullptr, text, QStringLiteral("KzTrMasterOpen(AKz=True)"), {}, {}, true);
}

// ------------------------------------------------- views of chart settings

QStringList CandleKindList() {
  QStringList kinds;
  for (QStringView kind : CandleKindNames) kinds << kind.toString();
  return kinds;
}

std::vector<TFunCountItem> FunCountMenuItems(int freeMinutes) {
  static const std::pair<const char*, int> table[] = {
      {"１", 1},  {"２", 2},  {"３", 3},  {"４", 4},  {"分", 5},  {"６", 6},  {"７", 7},   {"８", 8},   {"９", 9},
      {"10", 10}, {"15", 15}, {"20", 20}, {"30", 30}, {"45", 45}, {"時", 60}, {"2h", 120}, {"3h", 180}, {"半", -99}};
  std::vector<TFunCountItem> items;
  char letter = 'A';
  int tag = 0;
  for (const auto& [name, minutes] : table) {
    QString caption = QString::fromUtf8(name);
    if (minutes == -99)
      caption += QStringLiteral("日 (&I)");
    else if (minutes >= 1 && minutes <= 9)
      caption += QStringLiteral(" (&%1)").arg(minutes);
    else
      caption += QStringLiteral(" (&%1)").arg(QLatin1Char(letter++));
    items.push_back({caption, tag++, minutes, true});
  }
  items.push_back({QStringLiteral("任意 %1 分 (&Y)").arg(freeMinutes), -1, 0, true});
  items.push_back({QStringLiteral(" 〃　設定 (&Z)"), 99, 0, false});
  return items;
}

void AfterLoadDefChartIni() {
  try {
    TPagesLink& main = PagesLink();
    IndicatorPanelA().BuildIdxTree();
    IndicatorPanelB().BuildIdxTree();
    IndicatorPanelB().SetChart();
    main.ApplyColumns();
    main.SetColumnCount();
    main.FillCandleKinds(CandleKindList());
    main.BuildFunCountMenu(FunCountMenuItems(ChartPageLink().ActiveFunVal()));
    main.FillIniModeCombos();
    main.ChartOptionChanged();
    ThumbnailLink().SetCountNx(ThumbNx);
    ThumbnailLink().SetCountNy(ThumbNy);
    ThumbnailLink().SelectCount(ThumbCnt);
    main.SetThumbStyle(ThumbStyle);
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("AfterLoadDefChartIni"), {}, {}, true);
  }
}
