#include "datastore/services/ServiceLinks.h"

#include <QPointer>
#include <algorithm>

#include "components/Dialogs.h"
#include "components/WidgetLink.h"
#include "components/Windows.h"
#include "datastore/chartshared/ChartSwitches.h"

// Workers count themselves out through calls that run on the main thread, so this loop must keep
// processing events or the count would never fall. A cancel does not end the wait early: the
// answer comes only when the last worker is counted out.
bool TJobsLink::WaitJobs() {
  while (RunningWorkers() > 0) WaitProcessing(10);
  return !JobCancelled;
}

// Only sets the flag. Workers notice it at their next StopRequested, so the count may stay above 0
// for a while.
void TJobsLink::CancelJob() { JobCancelled = true; }

TLibDmUi::~TLibDmUi() = default;

int TLibDmUi::ServerCheckDialog(const QString& msg) { return ShowMsgDlg(msg, mtWarning, {mbAbort, mbRetry}, mbAbort); }

void TLibDmUi::StopBox(const QString& text, const QString& caption) {
  SysModalMsgBox(text, caption, MB_ICONERROR | MB_OK | MB_SYSTEMMODAL);
}

void TLibDmUi::ErrorDialog(const QString& msg) { ShowMsg(msg, mtError, {mbYes}); }

void TLibDmUi::InfoDialog(const QString& msg) { ShowMsg(msg, mtInformation, {mbOK}); }

// Kinds other than 1, 2 and 3 stay silent.
void TLibDmUi::PlaySound(int kind) {
  // The program carries no sound of its own on this platform: its sound
  // falls back to the standard beep.
  if (kind == 1 || kind == 2)
    WidgetLink().Beep();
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

// One registration: the link in use, its stand-in, and the hook that puts
// the stand-in back when the link's owner is destroyed.
template <class T>
struct TLinkSlot {
  explicit TLinkSlot(T& fallback) : Link(&fallback), Fallback(fallback) {}

  void Assign(T* link, QObject* owner) {
    QObject::disconnect(OwnerHook);
    OwnerHook = {};
    Link = link ? link : &Fallback;
    if (!link) return;
    // The role interfaces do not derive from QObject, so only a cast at run time tells whether the
    // link is a window that can own itself.
    if (!owner) owner = dynamic_cast<QObject*>(link);
    if (owner)
      OwnerHook = QObject::connect(owner, &QObject::destroyed, [this, link] {
        // By the time destroyed is emitted, a link that is its own owner is already partly
        // destructed, so its address is only compared and not dereferenced.
        if (Link == link) Link = &Fallback;
        OwnerHook = {};
      });
  }

  // The link in use, either the registered one or Fallback.
  T* Link;
  T& Fallback;
  QMetaObject::Connection OwnerHook;
};

TLinkSlot<TMainWindowLink> Main(NoMain);
// The roles' stand-ins are the main window's stand-in, so its worker count is
// one count whichever role is asked.
TLinkSlot<TStatusLink> Status(NoMain);
TLinkSlot<TPagesLink> Pages(NoMain);
TLinkSlot<TStockChoiceLink> StockChoice(NoMain);
TLinkSlot<TJobsLink> Jobs(NoMain);
TLinkSlot<TResultsLink> Results(NoMain);
TLinkSlot<TChartPageLink> ChartPage(NoChartPage);
TLinkSlot<TIndicatorPanelLink> PanelA(NoPanelA);
TLinkSlot<TIndicatorPanelLink> PanelB(NoPanelB);
TLinkSlot<TThumbnailLink> Thumbnail(NoThumbnail);
TLinkSlot<TTradingLink> Trading(NoTrading);
TLinkSlot<TPLLink> PL(NoPL);
TLinkSlot<TMaintenanceLink> Maintenance(NoMaintenance);
TLinkSlot<TDownloadLink> Download(NoDownload);
TLinkSlot<TScreeningLink> Screening(NoScreening);
TLinkSlot<TLibDmUi> Ui(DefaultUi);

std::vector<QPointer<QObject>> Owners;

}  // namespace

void SetMainWindowLink(TMainWindowLink* link, QObject* owner) {
  // Each role's hook falls back to its stand-in on its own; the main link's
  // owner (or the link itself) owns them all.
  if (link && !owner) owner = dynamic_cast<QObject*>(link);
  Main.Assign(link, owner);
  Status.Assign(link, owner);
  Pages.Assign(link, owner);
  StockChoice.Assign(link, owner);
  Jobs.Assign(link, owner);
  Results.Assign(link, owner);
}
void SetStatusLink(TStatusLink* link, QObject* owner) { Status.Assign(link, owner); }
void SetPagesLink(TPagesLink* link, QObject* owner) { Pages.Assign(link, owner); }
void SetStockChoiceLink(TStockChoiceLink* link, QObject* owner) { StockChoice.Assign(link, owner); }
void SetJobsLink(TJobsLink* link, QObject* owner) { Jobs.Assign(link, owner); }
void SetResultsLink(TResultsLink* link, QObject* owner) { Results.Assign(link, owner); }
void SetChartPageLink(TChartPageLink* link, QObject* owner) { ChartPage.Assign(link, owner); }
void SetIndicatorPanelLinks(TIndicatorPanelLink* mainChart, TIndicatorPanelLink* thumbnails, QObject* owner) {
  PanelA.Assign(mainChart, owner);
  PanelB.Assign(thumbnails, owner);
}
void SetThumbnailLink(TThumbnailLink* link, QObject* owner) { Thumbnail.Assign(link, owner); }
void SetTradingLink(TTradingLink* link, QObject* owner) { Trading.Assign(link, owner); }
void SetPLLink(TPLLink* link, QObject* owner) { PL.Assign(link, owner); }
void SetMaintenanceLink(TMaintenanceLink* link, QObject* owner) { Maintenance.Assign(link, owner); }
void SetDownloadLink(TDownloadLink* link, QObject* owner) { Download.Assign(link, owner); }
void SetScreeningLink(TScreeningLink* link, QObject* owner) { Screening.Assign(link, owner); }
void SetLibDmUi(TLibDmUi* ui, QObject* owner) { Ui.Assign(ui, owner); }

TMainWindowLink& MainWindowLink() { return *Main.Link; }
TStatusLink& StatusLink() { return *Status.Link; }
TPagesLink& PagesLink() { return *Pages.Link; }
TStockChoiceLink& StockChoiceLink() { return *StockChoice.Link; }
TJobsLink& JobsLink() { return *Jobs.Link; }
TResultsLink& ResultsLink() { return *Results.Link; }
TChartPageLink& ChartPageLink() { return *ChartPage.Link; }
bool ChartPageLinkSet() { return ChartPage.Link != &NoChartPage; }
bool IndicatorPanelLinksSet() { return PanelA.Link != &NoPanelA || PanelB.Link != &NoPanelB; }
TIndicatorPanelLink& IndicatorPanelA() { return *PanelA.Link; }
TIndicatorPanelLink& IndicatorPanelB() { return *PanelB.Link; }
TThumbnailLink& ThumbnailLink() { return *Thumbnail.Link; }
bool ThumbnailLinkSet() { return Thumbnail.Link != &NoThumbnail; }
TTradingLink& TradingLink() { return *Trading.Link; }
TPLLink& PLLink() { return *PL.Link; }
TMaintenanceLink& MaintenanceLink() { return *Maintenance.Link; }
TDownloadLink& DownloadLink() { return *Download.Link; }
TScreeningLink& ScreeningLink() { return *Screening.Link; }
TLibDmUi& LibDmUi() { return *Ui.Link; }

// Null and an owner already in the list are ignored, so registering twice still needs only one
// unregister.
void RegisterCdsOwner(QObject* owner) {
  if (owner && std::find(Owners.begin(), Owners.end(), owner) == Owners.end()) Owners.emplace_back(owner);
}

// Also sweeps out the entries whose owner has died, whichever owner is given.
void UnregisterCdsOwner(QObject* owner) {
  std::erase_if(Owners, [owner](const QPointer<QObject>& p) { return p.isNull() || p.data() == owner; });
}

// The answer is a separate list, so a caller may register or unregister while walking it. Its
// plain pointers do not notice a later destruction, so fetch it anew for each use.
std::vector<QObject*> CdsOwners() {
  std::vector<QObject*> list;
  for (const QPointer<QObject>& p : Owners)
    if (!p.isNull()) list.push_back(p.data());
  return list;
}
