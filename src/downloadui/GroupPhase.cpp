// The group index phase of the read dialog (see DialogPhases.h).
#include <algorithm>

#include "datastore/masters/LibDm.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/GrpIndex.h"
#include "download/GrpSisuThread.h"
#include "downloadui/DialogPhases.h"
#include "platform/ClientDataSet.h"

namespace {

const QString kGrpReading = QStringLiteral("◆");
const QString kGrpFailed = QStringLiteral("×");

QString Part(const QString& head, const QString& tail) { return head + QStringLiteral("\n\n") + tail; }

}  // namespace

// The thread pointer is not kept, so GroupPhase follows the workers through the running count of
// JobsLink alone.
void TDialogPhases::StartGrpWorker(const TJobSettingsPtr& Settings, const QString& Members, const QString& Weights) {
  (new TGrpSisuThread(Settings, Members, Weights))->Start();
}

// Adds one paragraph for each count above zero, with two blank lines between them. Counts of 2, 0
// and 1 give the price and the date paragraphs; three zeros give an empty string.
QString TDialogPhases::GroupMessageText(int ZeroPrice, int ShareCount, int GrpErrors) {
  QStringList parts;
  if (ZeroPrice > 0)
    parts << Part(QString::asprintf("*** グループ指数で、「株価ゼロ： %d 銘柄エラー」がありました ***", ZeroPrice),
                  QStringLiteral("「読込株価」が未更新です、グループ指数を画面確認して下さい\n"
                                 "グループ指数の所属銘柄を[株価読込]するか、[銘柄の上場]を確認してください"));
  if (ShareCount > 0)
    parts << Part(QString::asprintf("*** グループ指数で、「発行株数： %d 銘柄エラー」がありました ***", ShareCount),
                  QStringLiteral("「発行株数」が未更新です、グループ指数を画面確認して下さい\n"
                                 "グループ指数の所属銘柄を[リアル更新]してください"));
  if (GrpErrors > 0)
    parts << Part(QString::asprintf("*** グループ指数で、「株価不備： %d 銘柄エラー」がありました ***", GrpErrors),
                  QStringLiteral("「読込株価の最終日付」が不揃いです、グループ指数を画面確認して下さい\n"
                                 "グループ指数の所属銘柄を[株価読込]を実行するか、\n"
                                 " [株価取得先：◎日本ヤフー]で[指定期間株価再読込]を実行してください"));
  return parts.join(QStringLiteral("\n\n\n"));
}

// Lists the groups, resolves their members, then starts one worker for each usable group and waits
// for them all before composing the closing message.
void TDialogPhases::GroupPhase(TReadPool& Pool) {
  // Cleared first, so that an early return cannot leave the message of an earlier run.
  GrpMsg_.clear();
  if (!LibDmF || !LibDmF->cdsCd->Active()) return;
  const TClientDataSet& cds = *LibDmF->cdsCd;
  // Handed to both member lookups, so that a cancel can reach them while they work.
  const auto stop = [] { return JobCancelled.load(); };
  Pool.StepText(QStringLiteral("グループ指数準備中"));

  std::vector<TGrpMembers> groups = FindGrpCodes(cds, stop);
  for (const TGrpMembers& g : groups) {
    TGetCdRow row;
    row.Kn = QStringLiteral("99");
    row.Cd = g.Cd;
    row.Nam = g.Nam;
    Pool.AddRow(row);
  }
  int zeroPrice = 0, shareCount = 0;
  if (!JobCancelled && !groups.empty()) {
    // The dialog stays on screen and shows its closing message.
    ::GetShowForm = true;
    ::AfterWeb = true;
    // Setting the switch above does not show a hidden dialog by itself; this signal does.
    emit Pool.VisibilityWanted(true);
    TGetCdRow header;
    header.Kn = QStringLiteral("88");
    header.Cd = QStringLiteral("  ");
    header.Nam = QStringLiteral("---<グループ指数>---");
    header.Ret = QStringLiteral("作成結果 ");
    header.Cnt = QStringLiteral("銘柄数　");
    Pool.AddRow(header);

    // Has to come before the loops below, which read each group's failure, members and weights.
    AddGrpMembers(cds, groups, stop);
    for (const TGrpMembers& g : groups) {
      // Only these two failures are counted for the closing message; a group without members is
      // marked in the later loop and left out of the counts.
      if (g.Fail != TGrpFail::ZeroPrice && g.Fail != TGrpFail::ShareCount) continue;
      if (g.Fail == TGrpFail::ZeroPrice)
        ++zeroPrice;
      else
        ++shareCount;
      Pool.SetResult(g.Cd, kGrpFailed, 0, 0, false,
                     g.Fail == TGrpFail::ZeroPrice ? QStringLiteral("株価ゼロ ") : QStringLiteral("発行株数 "), false);
      Pool.StepText(QStringLiteral("「") + g.FailedBy + QStringLiteral("」作成不可"));
    }

    if (!JobCancelled) {
      // Taken once, so that all workers of this phase share the same settings.
      const TJobSettingsPtr settings = Pool.TakeSettings();
      TJobsLink& jobs = JobsLink();
      for (const TGrpMembers& g : groups) {
        if (JobCancelled) break;
        if (g.Fail == TGrpFail::ZeroPrice || g.Fail == TGrpFail::ShareCount) continue;  // dropped
        if (g.Fail == TGrpFail::NoMembers) {
          Pool.SetResult(g.Cd, kGrpFailed, 0, 0, false, QStringLiteral("銘柄なし "), false);
          continue;
        }
        // Marked before the wait for a free worker slot. The limit is held to 1 to 32, so a
        // ThreadCnt of 0 counts as 1 and 100 as 32.
        Pool.SetResult(g.Cd, kGrpReading, 0, 0, false, {}, false);
        while (jobs.RunningWorkers() >= std::clamp(::ThreadCnt, 1, 32) && !JobCancelled) Pool.Wait(100);
        // The wait also ends on a cancel, so this test keeps a new worker from starting then.
        if (JobCancelled) break;
        Pool.StepText(QStringLiteral("「") + g.Cd + QStringLiteral("」グループ指数作成"));
        StartGrpWorker(settings, g.Members, g.Weights);
        Pool.Wait(100);
      }
    }
  }
  while (JobsLink().RunningWorkers() > 0) Pool.Wait(10);
  // Read only after the running count has dropped to zero, which is awaited after a cancel too, so
  // errors from late workers are included.
  GrpMsg_ = GroupMessageText(zeroPrice, shareCount, Pool.GrpErrCount());
}
