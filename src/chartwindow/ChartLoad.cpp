/*
 * Decides whether a stock's chart can be shown, and fetches its prices first when the user agrees.
 * The decision looks up the name, probes the price file, asks its questions through the
 * environment object and ends in one answer number. The environment's built-in methods forward to
 * the real dialogs, masters and download services. Any deletion or registration comes before the
 * read, which is the last step.
 */
#include "chartwindow/ChartLoad.h"

#include <QFile>
#include <QFileInfo>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/Markers.h"
#include "datastore/market/MarketClass.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "download/DownloadRecords.h"
#include "download/WebDm.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

TPriceFileState ProbePriceFile(const QString& code, const QString& ext, int tries,
                               const std::function<void(int ms)>& wait) {
  const QString fileName = GetCdFileName(code, ext);
  if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return TPriceFileState::Missing;
  QString lastError;
  // At least one probe runs even when tries is 0 or less. The default of 10 requests nine pauses
  // of 300 ms, about 2.7 seconds in all, before the file counts as held.
  for (int t = 1; t <= std::max(tries, 1); ++t) {
    try {
      TClientDataSet ds;
      ds.SetFileName(fileName);
      ds.Open();
      const int count = ds.RecordCount();
      ds.SetFileName(QString());  // never written back
      ds.Close();
      // A file that opens without rows counts as damaged, so the user is offered the same full
      // reload for it.
      return count > 0 ? TPriceFileState::Bars : TPriceFileState::Damaged;
    } catch (const EFileDamaged&) {
      // Waiting does not mend damage, so this returns at once, while other errors are kept for the
      // log and lead to another try.
      return TPriceFileState::Damaged;
    } catch (const std::exception& e) {
      lastError = ExceptionMessage(e);
    }
    if (t < tries) {
      if (wait)
        wait(300);
      else
        WaitProcessing(300);
    }
  }
  WriteErrorLog(QStringLiteral("TKBChartF.LoadCd, OpenErr:%1, %2").arg(fileName, lastError));
  return TPriceFileState::Held;
}

bool TChartWindowEnv::AskYesCancel(const QString& msg) {
  // Whatever the dialog returns other than Yes counts as a refusal.
  return ShowMsgDlg(msg, mtConfirmation, {mbYes, mbCancel}, mbYes) == mrYes;
}
void TChartWindowEnv::ConfirmOnly(const QString& msg) { ConfirmMsg(msg); }
void TChartWindowEnv::Warning(const QString& msg) { WarningMsg(msg); }
QString TChartWindowEnv::CdNam(const QString& code) { return GetCdNam(code); }
QString TChartWindowEnv::CdCaption(const QString& code) { return GetCdCaption(code); }
int TChartWindowEnv::SijoKbn(const QString& code) { return GetSijoKbn(code); }
TPriceFileState TChartWindowEnv::ProbeFile(const QString& code, const QString& ext) {
  return ProbePriceFile(code, ext);
}
void TChartWindowEnv::DeleteFile(const QString& code, TChartStyle style) {
  const QString fileName = GetCdStyleFileName(code, style);
  if (!fileName.isEmpty()) QFile::remove(fileName);
}
void TChartWindowEnv::RemoveLockMarker(const QString& code, TChartStyle style) {
  // A marker that cannot be removed is only logged, so the load still goes on to its read.
  try {
    CreateLockFile(false, code, style);
  } catch (const std::exception& e) {
    WriteErrorLog(QStringLiteral("TKBChartF.LoadCd, %1").arg(ExceptionMessage(e)));
  }
}
void TChartWindowEnv::RegisterFromQuoteSite(const QString& code) {
  // Without WebDmF nothing is registered and no error is raised. The record filled below is not
  // handed back either, so the caller learns the outcome by looking up the name again.
  if (!WebDmF) return;
  TGetKB r;
  WebDmF->GetKBMaster(code, r, true);
}
void TChartWindowEnv::ShowCdNam(const QString& name) { StockChoiceLink().ShowCdNam(name); }
bool TChartWindowEnv::ReadDaily() { return StartGetWeb(6, true, false); }
bool TChartWindowEnv::ReadMinute() { return StartFunRead(18, QString(), false, true); }
bool TChartWindowEnv::ReadRealTime(const QString& code, bool afterScr) { return StartFunRead(6, code, afterScr, true); }
void TChartWindowEnv::Wait(int ms) { WaitProcessing(ms); }

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString YesLine = QStringLiteral("[は い]　株価を読み込んで表示する");
const QString CancelLine = QStringLiteral("[ｷｬﾝｾﾙ]　表示を中断する");

}  // namespace

TLoadCdOutcome DecideLoadCd(const TLoadCdArgs& args, TChartWindowEnv& env) {
  const QString& code = args.Code;
  const QString name = env.CdNam(code);
  // Only chtFun works on the minute file; every other bar kind, week and month included, goes by
  // the daily file. The probe, the wording, the deletion and the read all follow this one flag.
  const bool minute = args.ActiveStyle == chtFun;
  const QString ext = minute ? QStringLiteral("f") : QStringLiteral("d");
  const QString kindText = minute ? QStringLiteral("分足") : QStringLiteral("日足");
  const TChartStyle fileStyle = minute ? chtFun : chtDay;

  TLoadCdOutcome out;
  // A reference, so each branch writes straight into the result. 2 marks a Cancel on a file
  // question and 7 the other stops; both end the load without a read.
  int& a = out.Answer;
  if (!name.isEmpty()) {
    const QString caption = env.CdCaption(code);
    const TPriceFileState state = env.ProbeFile(code, ext);
    if (state == TPriceFileState::Damaged) {
      const QString msg = QStringLiteral("「%1」の「%2」株価ファイルが破損しています").arg(caption, kindText) + CrLf +
                          CrLf + QStringLiteral("株価を全期間読込ますか？") + CrLf + CrLf + YesLine + CrLf + CancelLine;
      a = env.AskYesCancel(msg) ? 6 : 2;
      // A Cancel leaves the damaged file as it is; after a Yes it is deleted before the read
      // further down starts.
      if (a == 6) {
        env.DeleteFile(code, fileStyle);
        if (args.HasActivePane) env.RemoveLockMarker(code, args.ActiveStyle);
      }
    } else if (state == TPriceFileState::Held) {
      // Held by a reader or writer: it may well hold bars, so it is never
      // offered for deletion; the user hears why nothing is shown.
      env.Warning(QStringLiteral("「%1」の「%2」株価ファイルを開けません").arg(caption, kindText) + CrLf +
                  QStringLiteral("他の処理が使用中です、しばらくしてから表示してください"));
      a = 7;
    } else if (state == TPriceFileState::Bars) {
      // Bars on disk need no question. ReadDone stays false, which tells the caller that no read
      // has redisplayed the chart.
      a = 1;
    } else if (env.SijoKbn(code) == 14) {
      // Of the file states only Missing gets this far. Kind 14 gets a notice and no offer to read,
      // because its message says the group index has not been built.
      env.ConfirmOnly(QStringLiteral("「") + caption + QStringLiteral("」の株価ファイルがありません") + CrLf + CrLf +
                      QStringLiteral("グループ指数の作成が出来ていません"));
      a = 7;
    } else {
      const QString msg = QStringLiteral("「") + caption + QStringLiteral("」の株価ファイルがありません") + CrLf +
                          kindText + QStringLiteral("などの株価を読込ますか？") + CrLf + CrLf + YesLine + CrLf +
                          CancelLine;
      a = env.AskYesCancel(msg) ? 6 : 2;
    }
  } else if (env.SijoKbn(code) == 1) {
    const QString msg = QStringLiteral("「") + code + QStringLiteral("」銘柄マスタの登録がありません") + CrLf +
                        QStringLiteral("銘柄マスタへ簡易登録し、") + CrLf + kindText +
                        QStringLiteral("などの株価を読込ますか？") + CrLf + CrLf + YesLine + CrLf + CancelLine;
    // The stop answer stands until the registration has proved itself: a Cancel, or a code that
    // still has no name afterwards, keeps 7.
    a = 7;
    if (env.AskYesCancel(msg)) {
      env.RegisterFromQuoteSite(code);
      const QString registered = env.CdNam(code);
      if (!registered.isEmpty()) {
        env.ShowCdNam(registered);
        a = 6;
      } else {
        env.Warning(QStringLiteral("コード[%1]は、まだＷｅｂ登録されていません").arg(code));
      }
    }
  } else {
    env.ConfirmOnly(QStringLiteral("「") + code + QStringLiteral("」銘柄マスタの登録がありません") + CrLf +
                    QStringLiteral("事前に、銘柄マスタへ登録してください"));
    a = 7;
  }

  // The read runs only for answer 6. A missing daily file, a Yes and a completed read end as 1
  // with ReadDone true; a read that does not finish keeps 6 and ReadDone false, so the caller can
  // tell the two apart.
  if (a == 6 && (minute ? env.ReadMinute() : env.ReadDaily())) {
    a = 1;
    out.ReadDone = true;
  }
  return out;
}
