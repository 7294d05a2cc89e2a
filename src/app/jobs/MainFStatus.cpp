// The main window's status bar marks, its four main timers and the LAN poll
// over the window's data folder and chart page.

#include <QPainter>
#include <QToolButton>

#include "app/jobs/JobStatusWidgets.h"
#include "app/mainwindow/MainF.h"
#include "app/mainwindow/MainFHosts.h"
#include "app/mainwindow/MainImages.h"
#include "components/ErrorReport.h"
#include "components/files/Files.h"
#include "controls/panels/ChildF.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/Markers.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"

// Needs JobWidgets to exist already. Each host is made before the object that keeps a reference to
// it: PageHost before Pages, LanHost before LanPoll_.
void TMainF::CreatePagesAndStatus() {
  PageHost = std::make_unique<TPageHost>(*this);
  Pages = std::make_unique<TPageSwitch>(*PageHost);
  SetCurrentPageProvider([this] { return Pages->PageNo(); });
  LanHost = std::make_unique<TLanHost>(*this);
  LanPoll_ = std::make_unique<TLanPoll>(*LanHost);
  Timers_ = std::make_unique<TMainTimers>(this);
  Timers_->OnLanPoll = [this] {
    // False ends the polling: TMainTimers then leaves timCS off, even when the timers are enabled
    // again.
    if (AppTerminating) return false;
    try {
      return LanPoll_->Poll();
    } catch (const std::exception& e) {
      // The exception must not reach Qt's event loop, and timCS is stopped while this runs.
      // Returning true lets it start again, so one failed poll does not end the polling.
      ReportError(this, ExceptionMessage(e), QStringLiteral("TMainF.timCSTimer"));
      return true;
    }
  };
  JobWidgets->DrawPanel = [this](QPainter& p, int panel, const QRect& rect) { DrawStatusPanel(p, panel, rect); };
  CreateTabs();
  CreateNavigation();
}

// Called by the status bar's paint for panels 1 to 4. Panel 1 shows an image; the others get their
// text and colours from StatusPanelLook.
void TMainF::DrawStatusPanel(QPainter& p, int panel, const QRect& rect) {
  const QColor face = JobWidgets->StatusBar()->palette().color(QPalette::Window);
  if (panel == 1) {
    p.fillRect(rect, face);
    const bool suspended = btnFunSuspend && btnFunSuspend->isChecked();
    const int image = StatusPanel1Image(DownloadLink().RssAvailable(), suspended, Timers_->tmRssAuto.isActive());
    // A negative image number leaves the panel as the plain face filled above.
    if (image >= 0) p.drawPixmap(rect.topLeft(), MainImage(image));
    return;
  }
  TStatusState state;
  state.LanMode = ::LanMode;
  state.FunActiv = FunActiv;
  state.FunCdsNoRss = FunActiv ? CountFunCdsNoRss() : 0;
  state.FunSuspended = btnFunSuspend && btnFunSuspend->isChecked();
  state.RakutenKyoka = RakutenKyoka;
  state.RssTableActive = DownloadLink().RssAvailable();
  // Worked on as a copy: the web reading mark belongs to JobStatus_ and is asked for at each
  // paint, so Marks itself stays unchanged.
  TStatusMarks marks = Marks;
  marks.WebFunReading = JobStatus_->WebFunReading();
  const TPanelLook look = StatusPanelLook(panel, state, marks, face);
  p.fillRect(rect, look.Back);
  p.setPen(look.Fore);
  p.setBrush(Qt::NoBrush);
  p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, look.Text);
}

namespace {
// Sets a mark; true when it changed.
bool Change(bool& mark, bool on) {
  if (mark == on) return false;
  mark = on;
  return true;
}
}  // namespace

// Off clears both marks whatever the mode is; on sets the one that fits the mode, and neither when
// the mode is not server or client.
void TMainF::SetLanMark(bool on) {
  if (!on) {
    Marks.ServerSend = Marks.ClientRecv = false;
  } else if (::LanMode == TLanMode::Server) {
    Marks.ServerSend = true;
  } else if (IsLanClient(::LanMode)) {
    Marks.ClientRecv = true;
  }
  JobWidgets->RepaintStatusBar();
}

void TMainF::SetServerSendMark(bool on) {
  Marks.ServerSend = on;
  JobWidgets->RepaintStatusBar();
}

void TMainF::SetClientRecvMark(bool on) {
  Marks.ClientRecv = on;
  JobWidgets->RepaintStatusBar();
}

void TMainF::SetRssConnected(bool on) {
  // Repeated calls with the same state cost no repaint.
  if (Change(Marks.RssConnected, on)) JobWidgets->RepaintStatusBar();
}
void TMainF::SetTickReading(bool on) {
  if (Change(Marks.TickReading, on)) JobWidgets->RepaintStatusBar();
}
void TMainF::SetFunReading(bool on) {
  if (Change(Marks.FunReading, on)) JobWidgets->RepaintStatusBar();
}

// These four need LanPoll_, so they may be called only after CreatePagesAndStatus. A save that is
// not passed on here looks like another PC's change to the next poll.
void TMainF::SetCdFileDate(TDateTime date) { LanPoll_->RememberCd(date); }
void TMainF::SetKzFileDate(TDateTime date) { LanPoll_->RememberKz(date); }
void TMainF::SetTradingFileDate(TDateTime date) { LanPoll_->RememberTrading(date); }
void TMainF::SetLinFileDate(TDateTime date) { LanPoll_->RememberLin(date); }

void TMainF::StopLanPoll() { Timers_->StopLanPoll(); }
void TMainF::StartLanPoll() { Timers_->StartLanPoll(); }

void TMainF::EnableTimers(bool on, bool repaint) {
  Timers_->EnableTimers(on);
  // Panel 1's image depends on whether tmRssAuto is active, so switching the timers can change
  // what the bar shows.
  if (repaint) JobWidgets->RepaintStatusBar();
}
