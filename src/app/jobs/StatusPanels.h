#pragma once
// The status bar's marks and its layout arithmetic: what panels 2 to 4 show
// for the LAN mode, the quote-site minute feed and the broker feed, and where
// panel 0 and the progress bar go when the bar is resized.

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

#include "datastore/settings/LanMode.h"

// The marks the workers and timers set (all off after creation).
struct TStatusMarks {
  bool ServerSend = false;
  bool ClientRecv = false;
  bool RssConnected = false;
  bool TickReading = false;
  bool FunReading = false;
  bool WebFunReading = false;
};

// What the panels read besides the marks.
struct TStatusState {
  TLanMode LanMode = TLanMode::Standalone;
  bool FunActiv = false;
  int FunCdsNoRss = 0;        // minute codes the broker table does not serve
  bool FunSuspended = false;  // the feed's suspend button is pressed
  bool RakutenKyoka = false;
  bool RssTableActive = false;  // the broker table has an active entry
};

// The look of one owner-drawn panel with text.
struct TPanelLook {
  QString Text;
  QColor Back;
  QColor Fore;
  bool operator==(const TPanelLook&) const = default;
};

// Panel 2, 3 or 4; Face is the bar's (button face) colour.
TPanelLook StatusPanelLook(int panel, const TStatusState& state, const TStatusMarks& marks, const QColor& face);

// Panel 1's image in the main image list: while the broker feed is usable
// and its suspend button is pressed, the running mark when the feed's
// start/stop timer is on, else the stopped mark; otherwise none (-1).
int StatusPanel1Image(bool rssUsable, bool suspended, bool rssAutoOn);

// The widths of panels 1 to 6 (panel 0 takes the rest).
inline const std::vector<int>& StatusPanelWidths() {
  static const std::vector<int> widths{20, 70, 70, 70, 160, 180};
  return widths;
}

struct TStatusLayout {
  int Panel0Width = 0;
  int ProgressLeft = 0;
  int ProgressWidth = 0;
  bool operator==(const TStatusLayout&) const = default;
};

// Panel 0 fills the bar beside the fixed panels; the progress bar lies over
// the last panel.
TStatusLayout StatusBarLayout(int barWidth, const std::vector<int>& fixedWidths = StatusPanelWidths());

// Paints the look into Rect of Image: filled with the background, the text
// centred on one line.
void PaintStatusPanel(QImage& image, const QRect& rect, const TPanelLook& look);
