// The main window's side of the options dialog: what stored settings change
// in the window, the main timers, the broker feed and the tests of the
// trading tool and the auto-trading workbook on the broker bridge.

#include "app/jobs/RssFeed.h"
#include "app/mainwindow/MainF.h"
#include "app/options/OptionF.h"
#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "download/WebDm.h"
#include "download/broker/BrokerBridge.h"
#include "download/broker/BrokerCommands.h"
#include "downloadui/DownLoadTool.h"
#include "widgetbase/KelvoLib.h"

// Runs the options dialog modally for the main window. The dialog reaches the broker feed, the
// workbook and the timers only through the callbacks set here, so they are set before prepare and
// ExecModal. prepare can still change them, but showEvent loads the settings later and replaces
// what prepare puts in their controls. The form lives on the stack, so the captures of this and
// form need to last only for this call. WebDmF takes the settings afterwards, however the dialog
// was closed.
void TMainF::ShowOptions(const std::function<void(TOptionF&)>& prepare) {
  TOptionF form(this);
  form.OnStored = [this] { RefreshLook(true); };
  form.EnableTimers = [this](bool on) { EnableTimers(on, false); };
  form.FeedRunning = [this] { return Feed_ && Feed_->CompanionRunning(); };
  form.FeedStop = [this] {
    if (Feed_) Feed_->RssStop();
  };
  form.FeedStart = [this] {
    if (Feed_) Feed_->RssStart();
  };
  form.BrokerLogin = [] { return Ms2Command(0, {}, {}, 0, false); };
  form.BrokerStop = [] { return Ms2Command(1, {}, {}, 0, true); };
  form.WorkbookOpen = [] { return AutoCommand(2, {}, 0, Currency(), {}); };
  form.WorkbookClose = [] { return AutoCommand(3, {}, 0, Currency(), {}); };
  form.WorkbookMark = [](const QString& rssCd, int mark, Currency price, const QString& text) {
    return AutoCommand(5, rssCd, mark, price, text);
  };
  form.WorkbookRunning = [] { return BrokerBridge().AutoBookOpen(); };
  form.LogFile = [] { return RssLogFileName(QStringLiteral("Log.txt")); };
  // WorkbookTest puts this name into the text of its test mark. It is empty without an active
  // chart of style chtFun or with an IniMode outside 0 to ChtSetCount - 1.
  form.MinuteChartModeName = [this]() -> QString {
    const TKBChartF* w = ChartWindow();
    const TChartA* chart = w ? w->ActiveChart() : nullptr;
    if (!chart || chart->Style != chtFun || chart->IniMode < 0 || chart->IniMode >= ChtSetCount) return {};
    return SimNames[1][size_t(chart->IniMode)];
  };
  form.ShowDownloadTool = [&form] {
    TDownLoadToolF tool(&form);
    tool.BrokerMode = true;
    ExecModal(tool);
  };
  if (prepare) prepare(form);
  PlaceForm(&form, 0, 0);
  ExecModal(form);
  if (WebDmF) WebDmF->TakeCurrentSettings();
}
