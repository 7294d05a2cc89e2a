// Program entry: creates the application object, fixes the program-wide
// formats and fonts, creates the data modules in their order, shows the main
// window and runs the event loop.

#include <QApplication>

#include "app/MainF.h"
#include "components/KelvoLib.h"
#include "controls/ControlEnvironment.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "download/WebDm.h"
#include "platform/Fonts.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ruvelo"));
  QApplication::setApplicationVersion(QStringLiteral(RUVELO_VERSION));
  FixProgramFormats();
  InstallFontSubstitutions();
  QApplication::setFont(MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  ProgramFolder();  // created when missing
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

  TMainF mainForm;
  mainForm.show();
  return QApplication::exec();
}
