// Program entry: creates the application object (whose event delivery hands
// escaped exceptions to the application's handler), turns the system's end
// requests into a close, takes the program folder's lock, fixes the
// program-wide formats and fonts, shows the splash, creates the data modules
// in their order, shows the main window and runs the event loop. A failed
// start ends with a non-zero exit code once its stop box is closed (1), a
// close that could not save the data with 2.
//
// "Scr <n>" starts a hidden screening child: it never shows the main
// window, never owns the program folder (it writes only its own copy of the
// stock master) and ends with its screening's exit code.

#include <QApplication>
#include <QThreadPool>
#include <QTimer>

#include "app/jobs/RssFeed.h"
#include "app/mainwindow/MainF.h"
#include "app/program/CommandLine.h"
#include "app/program/GuardedApplication.h"
#include "app/program/ShutdownSignals.h"
#include "app/shell/StartF.h"
#include "chartwindow/linestyles/LineStyleDialog.h"
#include "components/ErrorReport.h"
#include "controls/ControlEnvironment.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "download/ReadWorkerLink.h"
#include "download/WebDm.h"
#include "download/broker/BrokerCommands.h"
#include "downloadui/GetWeb.h"
#include "indicatorwindow/LineDlgOpener.h"
#include "maintenance/KBBackRestore.h"
#include "maintenance/PriceImport.h"
#include "maintenanceui/MaintenanceServices.h"
#include "platform/Fonts.h"
#include "platform/FormatSettings.h"
#include "platform/LoaderTables.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"
#include "platform/QtTranslations.h"
#include "screening/ScreeningSearch.h"
#include "screeningui/ScrF.h"
#include "signals/SimCalc.h"
#include "trading/BandReport.h"
#include "tradingui/QR2PrevF.h"
#include "widgetbase/KelvoLib.h"
#include "widgetbase/WidgetServices.h"

namespace {

// Stands for the print preview until the first report: the preview owns the
// reports' printer, whose making loads the system's print service, and most
// sessions print nothing. The first report installs the preview, which then
// takes every report itself.
class TReportPreviewOnFirstUse final : public TReportOutput {
 public:
  int Preview(TRepF& report) override { return Real() ? Real()->Preview(report) : 0; }
  bool Print(TRepF& report) override { return Real() && Real()->Print(report); }
  void SetPrefZoom(int zoom) override {
    if (TReportOutput* out = Real()) out->SetPrefZoom(zoom);
  }

 private:
  TReportOutput* Real() {
    if (ReportOutput() == this) InstallReportPreview();
    TReportOutput* out = ReportOutput();
    return out == this ? nullptr : out;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  TGuardedApplication app(argc, argv);
  // Qt spreads a long fill or an image conversion over its global thread
  // pool, which grows to a thread per core at the first large paint, each
  // thread with its own stack and allocation arena for the whole start. Our
  // paints are a few windows; one helper thread does the same work (the
  // same pixels) and the program has no other use for that pool.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  // The libraries and the windowing system's plugin are linked by now: the
  // loader's tables of them go back (read again only for a later lookup).
  ReleaseLoaderTables();
  const TCmdLine cmdLine = ParseCmdLine(QCoreApplication::arguments().mid(1));
  // Installed first: from here on a SIGTERM closes like the user would.
  TShutdownSignals shutdown;
  // The widgets behind the dialogs, beeps and update lock of the widget-free
  // libraries: registered before anything can ask for them.
  InstallWidgetServices();
  QApplication::setApplicationName(QStringLiteral("Ruvelo"));
  QApplication::setApplicationVersion(QStringLiteral(RUVELO_VERSION));
  FixProgramFormats();
  InstallFontSubstitutions();
  // Qt's own dialogs (print, preview, files) in Japanese like the rest.
  InstallQtTranslations();
  // The one print preview every report shows in, and the reports' printer,
  // made at the first report.
  static TReportPreviewOnFirstUse reportPreview;
  SetReportOutput(&reportPreview);
  QApplication::setFont(MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  ProgramFolder();  // created when missing
  // The splash, before the data modules: it reads what it needs of Ruvelo.ini
  // itself, and the start-up closes it once the stock list is loaded.
  new TStartF(QCoreApplication::arguments().size() > 1, ProgramFolder() + QStringLiteral("Ruvelo.ini"));
  if (StartF && StartF->isVisible()) QApplication::processEvents(QEventLoop::AllEvents, 100);  // on screen now
  // The first copy on the folder owns its shared files; a later one only
  // reads them. A screening child works beside its parent like a later copy.
  if (cmdLine.ScrChild())
    SetSecondCopy(true);
  else
    LockProgramFolder();
  // A restore that a kill cut off is finished or undone before any of its
  // files is read; only the copy that owns the folder touches them.
  // A price import or read killed midway gets its stock's old files back.
  if (!IsSecondCopy()) {
    FinishInterruptedRestore();
    PutBackLeftOverKBBackups(GetLocalDatDir());
  }
  // A stop (failed start, fatal error) lets its box be read, then ends with 1.
  SetTerminateRequest([] { ExitAfterDialogs(1); });
  // The controls read the tablet setting through this provider only.
  SetTabletMenuProvider([] { return TabletMenu; });

  // Every chart computes its signals through the one computation, also on
  // workers: registered before any chart or worker exists.
  SetChartSignals(&SimCalcService());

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
  // The job dispatch starts the current-quote and minute-bar workers, probes
  // read-limited sites and runs the read dialog through this link.
  TFeedDownloadLink readWorkers;
  SetDownloadLink(&readWorkers);
  // The broker link reads its settings from the globals at each command.
  SetBrokerSettingsSource(&BrokerSettingsFromGlobals);
  // The screening starter creates and runs the screening form through this
  // link (a screening child too, hidden).
  TScrFormLink screeningForms;
  SetScreeningLink(&screeningForms);
  // The recovery wizard and the backup component of the close's backup.
  TMaintenanceServices maintenance;
  SetMaintenanceLink(&maintenance);
  // Each screened stock and bar kind runs the simulation search.
  SetScreeningStep(&SearchStock);
  // The pen and band buttons of the indicator panel open the line styles.
  SetLineDlgOpener([](TChartA* chart, const QString& caption, bool isLine, QWidget* sender) {
    return ShowChartLineDlg(chart, caption, isLine, sender);
  });

  TMainF mainForm(cmdLine);
  QObject::connect(&shutdown, &TShutdownSignals::TerminateRequested, &mainForm, &TMainF::CloseBySystem);
  QObject::connect(&shutdown, &TShutdownSignals::SessionSaveRequested, &mainForm, &TMainF::SaveForSession);
  if (cmdLine.ScrChild())
    QTimer::singleShot(0, &mainForm, &TMainF::RunChild);
  else
    mainForm.show();
  if (shutdown.TerminateWasRequested()) mainForm.CloseBySystem();
  // Again at the first turn of the loop: showing the window opened the
  // plugins and linked the code it needs.
  QTimer::singleShot(0, [] { ReleaseLoaderTables(); });
  const int code = QApplication::exec();
  delete StartF;  // a start stopped before the splash closed
  if (code == 0 && AppTerminating) return 1;
  // Data the close could not save: whoever started the program hears of it.
  return code == 0 && mainForm.ClosedUnsaved() ? 2 : code;
}
