// Program entry: creates the application object, turns the system's end
// requests into a close, takes the program folder's lock, fixes the
// program-wide formats and fonts, creates the data modules in their order,
// shows the main window and runs the event loop. A failed start ends with a
// non-zero exit code once its stop box is closed.

#include <QApplication>

#include "app/MainF.h"
#include "app/ShutdownSignals.h"
#include "components/ErrorReport.h"
#include "components/KelvoLib.h"
#include "controls/ControlEnvironment.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "download/ReadWorkerLink.h"
#include "download/WebDm.h"
#include "platform/Fonts.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Installed first: from here on a SIGTERM closes like the user would.
  TShutdownSignals shutdown;
  QApplication::setApplicationName(QStringLiteral("Ruvelo"));
  QApplication::setApplicationVersion(QStringLiteral(RUVELO_VERSION));
  FixProgramFormats();
  InstallFontSubstitutions();
  QApplication::setFont(MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  ProgramFolder();  // created when missing
  // The first copy on the folder owns its shared files; a later one only reads them.
  LockProgramFolder();
  // A stop (failed start, fatal error) lets its box be read, then ends with 1.
  SetTerminateRequest([] { ExitAfterDialogs(1); });
  // The controls read the tablet setting through this provider only.
  SetTabletMenuProvider([] { return TabletMenu; });

  // The library data module comes first and lives for the whole run.
  TKelvoLibF kelvoLib;
  // The chart data module fills the chart settings store with its defaults.
  TKvChartDmF kvChartDm;
  // The master data module owns the master tables for the whole run.
  TLibDmF libDm;
  libDm.DataModuleCreate();
  // The price-file module of the main thread; download workers make their own.
  TWebDmF webDm;
  WebDmF = &webDm;
  // The job dispatch starts the current-quote and minute-bar workers and
  // probes read-limited sites through this link.
  TReadWorkerLink readWorkers;
  SetDownloadLink(&readWorkers);

  TMainF mainForm;
  QObject::connect(&shutdown, &TShutdownSignals::TerminateRequested, &mainForm, &TMainF::CloseBySystem);
  QObject::connect(&shutdown, &TShutdownSignals::SessionSaveRequested, &mainForm, &TMainF::SaveForSession);
  mainForm.show();
  if (shutdown.TerminateWasRequested()) mainForm.CloseBySystem();
  const int code = QApplication::exec();
  return code == 0 && AppTerminating ? 1 : code;
}
