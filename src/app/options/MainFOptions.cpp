// The main window's side of the options dialog: what stored settings change
// in the window, the main timers and the broker feed.

#include "app/mainwindow/MainF.h"
#include "app/options/OptionF.h"
#include "datastore/services/ServiceLinks.h"
#include "widgetbase/KelvoLib.h"

void TMainF::ShowOptions(const std::function<void(TOptionF&)>& prepare) {
  TOptionF form(this);
  form.OnStored = [this] { RefreshLook(true); };
  form.EnableTimers = [this](bool on) { EnableTimers(on, false); };
  form.FeedRunning = [] { return DownloadLink().RssAvailable(); };
  form.FeedStop = [] { DownloadLink().RssStop(); };
  form.FeedStart = [] { DownloadLink().RssStart(); };
  if (prepare) prepare(form);
  PlaceForm(&form, 0, 0);
  form.exec();
}
