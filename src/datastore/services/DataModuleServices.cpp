/*
 * Sets up and clears the master data module's lists, and handles status texts, error sounds and
 * the check for a new release. Display and sound go through StatusLink and LibDmUi; the code here
 * decides what to show or play. The release check compares the server's file time with
 * NewVerExeDt, which DataModuleCreate zeroes, and writes the settings before a dialog opens.
 */
#include "datastore/services/DataModuleServices.h"

#include <QFile>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "components/ErrorReport.h"
#include "components/files/Http.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"

namespace {

// The file of the update service whose time marks a release.
const QString ReleaseFileName = QStringLiteral("NewVersion.exe");

}  // namespace

void TLibDmF::DataModuleCreate() {
  KnList = KnListRows();
  GyoshList = GyoshListRows();
  GyoshGrpList = GyoshGrpListRows();
  SijoList = SijoListRows();
  LstSuList.clear();
  ErrGetKBList.clear();
  Dirty = false;
  // The settings reader fills them later.
  Ver = Currency(0);
  SmpVer = Currency(0);
  NewVerCheck = Currency(0);
  NewVerExeDt = 0;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void TLibDmF::DataModuleDestroy() {
  // While the program is terminating, the lists are left as they are.
  if (AppTerminating) return;
  KnList.clear();
  GyoshList.clear();
  GyoshGrpList.clear();
  SijoList.clear();
  LstSuList.clear();
  ErrGetKBList.clear();
}

void CloseSplash() { StatusLink().CloseSplash(); }

void StopProgram() {
  CloseSplash();
  AppTerminate();
}

void ShowStatusMsg(bool silent, const QString& text) {
  if (!silent) WuviWav(0);
  StatusLink().SetStatusText(text);
}

void ShowLanReadMsg(const QString& what) {
  if (what.isEmpty()) {
    ShowStatusMsg(true, QString());
    return;
  }
  const QString source = IsLanClient(LanMode) ? QStringLiteral("サーバー") : QStringLiteral("他ＰＣ");
  ShowStatusMsg(true, QStringLiteral("・・・　%1の「%2」を読込中　・・・").arg(source, what));
}

void WuviWav(int index) {
  // Index 0 is resolved just once, so an ErrorWuvi outside 1 to 3 gives silence.
  const int kind = index == 0 ? ErrorWuvi : index;
  if (kind >= 1 && kind <= 3) LibDmUi().PlaySound(kind);
}

void SetUpdateServiceUrl(const QString& url) { ::UpdateUrl = url.trimmed(); }

QString UpdateServiceUrl() {
  QString url = ::UpdateUrl.trimmed();
  // An empty address stays empty, because UpdateNewVersionExe takes that as switched off; a lone
  // "/" would pass its test.
  if (!url.isEmpty() && !url.endsWith(u'/')) url += u'/';
  return url;
}

bool UpdateNewVersionExe(bool fromMenu) {
  const QString ServiceUrl = UpdateServiceUrl();
  if (ServiceUrl.isEmpty()) return false;
  TUrlFileInfo info;
  const bool answered = GetUrlFileInfo(ServiceUrl + ReleaseFileName, info);
  constexpr double OneMinute = 1.0 / 1440.0;
  // Times count in days, so 30 seconds apart is no news and 2 minutes is. An earlier server time
  // counts too; a zero date does not.
  const bool newer = answered && info.Date != 0 && std::fabs(info.Date - NewVerExeDt) >= OneMinute;
  // Set before the settings are written, so the next check compares against this release.
  if (newer) NewVerExeDt = info.Date;
  try {
    CallWriteIni();
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("UpdateNewVersionExe"));
  }
  if (newer)
    LibDmUi().InfoDialog(
        QStringLiteral("新しいバージョンが公開されています。\r\n\r\n%1\r\nから入手して下さい").arg(ServiceUrl));
  else if (fromMenu)
    LibDmUi().InfoDialog(answered ? QStringLiteral("新しいバージョンはありません")
                                  : QStringLiteral("バージョン情報を確認出来ませんでした\r\n\r\n%1").arg(ServiceUrl));
  // The automatic check returns false even when it found a release.
  if (!fromMenu) return false;
  if (answered) StatusLink().ReadNewVersionIni();
  return answered;
}
