#include "datastore/services/ServiceLinks.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>

#include "components/Dialogs.h"
#include "components/Windows.h"
#include "datastore/chartshared/ChartSwitches.h"

bool TMainWindowLink::WaitJobs() {
  while (RunningWorkers() > 0) WaitProcessing(10);
  return !JobCancelled;
}

TLibDmUi::~TLibDmUi() = default;

int TLibDmUi::ServerCheckDialog(const QString& msg) { return ShowMsgDlg(msg, mtWarning, {mbAbort, mbRetry}, mbAbort); }

void TLibDmUi::StopBox(const QString& text, const QString& caption) {
  SysModalMsgBox(text, caption, MB_ICONERROR | MB_OK | MB_SYSTEMMODAL);
}

void TLibDmUi::ErrorDialog(const QString& msg) { ShowMsg(msg, mtError, {mbYes}); }

void TLibDmUi::InfoDialog(const QString& msg) { ShowMsg(msg, mtInformation, {mbOK}); }

void TLibDmUi::PlaySound(int kind) {
  // The program carries no sound of its own on this platform: its sound
  // falls back to the standard beep.
  if (kind == 1 || kind == 2)
    QApplication::beep();
  else if (kind == 3)
    BeepKind(false);
}

namespace {

TMainWindowLink NoMain;
TChartPageLink NoChartPage;
TIndicatorPanelLink NoPanelA;
TIndicatorPanelLink NoPanelB;
TThumbnailLink NoThumbnail;
TTradingLink NoTrading;
TPLLink NoPL;
TMaintenanceLink NoMaintenance;
TDownloadLink NoDownload;
TScreeningLink NoScreening;
TLibDmUi DefaultUi;

TMainWindowLink* Main = &NoMain;
TChartPageLink* ChartPage = &NoChartPage;
TIndicatorPanelLink* PanelA = &NoPanelA;
TIndicatorPanelLink* PanelB = &NoPanelB;
TThumbnailLink* Thumbnail = &NoThumbnail;
TTradingLink* Trading = &NoTrading;
TPLLink* PL = &NoPL;
TMaintenanceLink* Maintenance = &NoMaintenance;
TDownloadLink* Download = &NoDownload;
TScreeningLink* Screening = &NoScreening;
TLibDmUi* Ui = &DefaultUi;

std::vector<QPointer<QObject>> Owners;

template <class T>
void Assign(T*& slot, T* link, T& fallback) {
  slot = link ? link : &fallback;
}

}  // namespace

void SetMainWindowLink(TMainWindowLink* link) { Assign(Main, link, NoMain); }
void SetChartPageLink(TChartPageLink* link) { Assign(ChartPage, link, NoChartPage); }
void SetIndicatorPanelLinks(TIndicatorPanelLink* mainChart, TIndicatorPanelLink* thumbnails) {
  Assign(PanelA, mainChart, NoPanelA);
  Assign(PanelB, thumbnails, NoPanelB);
}
void SetThumbnailLink(TThumbnailLink* link) { Assign(Thumbnail, link, NoThumbnail); }
void SetTradingLink(TTradingLink* link) { Assign(Trading, link, NoTrading); }
void SetPLLink(TPLLink* link) { Assign(PL, link, NoPL); }
void SetMaintenanceLink(TMaintenanceLink* link) { Assign(Maintenance, link, NoMaintenance); }
void SetDownloadLink(TDownloadLink* link) { Assign(Download, link, NoDownload); }
void SetScreeningLink(TScreeningLink* link) { Assign(Screening, link, NoScreening); }
void SetLibDmUi(TLibDmUi* ui) { Assign(Ui, ui, DefaultUi); }

TMainWindowLink& MainWindowLink() { return *Main; }
TChartPageLink& ChartPageLink() { return *ChartPage; }
TIndicatorPanelLink& IndicatorPanelA() { return *PanelA; }
TIndicatorPanelLink& IndicatorPanelB() { return *PanelB; }
TThumbnailLink& ThumbnailLink() { return *Thumbnail; }
TTradingLink& TradingLink() { return *Trading; }
TPLLink& PLLink() { return *PL; }
TMaintenanceLink& MaintenanceLink() { return *Maintenance; }
TDownloadLink& DownloadLink() { return *Download; }
TScreeningLink& ScreeningLink() { return *Screening; }
TLibDmUi& LibDmUi() { return *Ui; }

void RegisterCdsOwner(QObject* owner) {
  if (owner && std::find(Owners.begin(), Owners.end(), owner) == Owners.end()) Owners.emplace_back(owner);
}

void UnregisterCdsOwner(QObject* owner) {
  std::erase_if(Owners, [owner](const QPointer<QObject>& p) { return p.isNull() || p.data() == owner; });
}

std::vector<QObject*> CdsOwners() {
  std::vector<QObject*> list;
  for (const QPointer<QObject>& p : Owners)
    if (!p.isNull()) list.push_back(p.data());
  return list;
}
