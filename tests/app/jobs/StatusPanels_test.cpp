// The status bar's marks (panels 2 to 4, also painted on a QImage) and its
// resize arithmetic.

#include "app/jobs/StatusPanels.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>

namespace {

// Face is handed to the function as the bar's own background and comes back for panels with
// nothing to point out. Info and Grey are the function's own colours, so they must equal the ones
// it uses.
const QColor Face(0xF0, 0xF0, 0xF0);
const QColor Info(0xFF, 0xFF, 0xE1);
const QColor Grey(0x80, 0x80, 0x80);

// One panel number with its state and marks; Expected holds the text, the background and the text
// colour, in that order.
struct TLookCase {
  const char* Name;
  int Panel;
  TStatusState State;
  TStatusMarks Marks;
  TPanelLook Expected;
};

TStatusState Lan(int mode) {
  TStatusState s;
  s.LanMode = LanModeFromInt(mode);
  return s;
}
// noRss counts the codes the broker does not serve. With 0 the panel turns grey even when the feed
// is active.
TStatusState Fun(bool activ, int noRss, bool suspended) {
  TStatusState s;
  s.FunActiv = activ;
  s.FunCdsNoRss = noRss;
  s.FunSuspended = suspended;
  return s;
}
TStatusState Rss(bool kyoka, bool active) {
  TStatusState s;
  s.RakutenKyoka = kyoka;
  s.RssTableActive = active;
  return s;
}
// The values are placed by position, so the parameters must keep the field order of TStatusMarks.
TStatusMarks Marks(bool send, bool recv, bool conn, bool tick, bool fun, bool web) {
  return {send, recv, conn, tick, fun, web};
}

class PanelLook : public ::testing::TestWithParam<TLookCase> {};

TEST_P(PanelLook, TextAndColours) {
  const TLookCase& c = GetParam();
  EXPECT_EQ(StatusPanelLook(c.Panel, c.State, c.Marks, Face), c.Expected);
}

// Several rows set more than one condition to pin down which wins: an inactive feed beats reading
// and suspended, reading beats suspended, and ticks beat minutes. A server ignores the receive
// mark and a client the send mark.
const TLookCase LookCases[] = {
    {"Standalone", 2, Lan(0), Marks(1, 1, 0, 0, 0, 0), {"スタンドアロン", Face, Grey}},
    {"Server", 2, Lan(1), Marks(0, 1, 0, 0, 0, 0), {"サーバー", Face, Qt::black}},
    {"ServerSending", 2, Lan(1), Marks(1, 0, 0, 0, 0, 0), {"サーバ送信", Info, Qt::black}},
    {"Client", 2, Lan(2), Marks(1, 0, 0, 0, 0, 0), {"クライアント", Face, Qt::black}},
    {"PriceClientReceiving", 2, Lan(3), Marks(0, 1, 0, 0, 0, 0), {"ｸﾗｲｱﾝﾄ受信", Info, Qt::black}},
    {"FeedOff", 3, Fun(false, 5, true), Marks(0, 0, 0, 0, 0, 1), {"ヤフー分足", Face, Grey}},
    {"FeedAllServedByBroker", 3, Fun(true, 0, true), Marks(0, 0, 0, 0, 0, 1), {"ヤフー分足", Face, Grey}},
    {"FeedReading", 3, Fun(true, 3, true), Marks(0, 0, 0, 0, 0, 1), {"ヤフー読込", Info, Qt::black}},
    {"FeedSuspended", 3, Fun(true, 3, true), Marks(0, 0, 0, 0, 0, 0), {"ヤフー停止", Qt::red, Qt::yellow}},
    {"FeedIdle", 3, Fun(true, 3, false), Marks(0, 0, 0, 0, 0, 0), {"ヤフー分足", Face, Qt::black}},
    {"BrokerNotAllowed", 4, Rss(false, true), Marks(0, 0, 1, 1, 0, 0), {"楽天ＲＳＳ", Face, Grey}},
    {"BrokerNoActiveEntry", 4, Rss(true, false), Marks(0, 0, 1, 0, 0, 0), {"楽天ＲＳＳ", Face, Grey}},
    {"BrokerDisconnected", 4, Rss(true, true), Marks(0, 0, 0, 1, 1, 0), {"楽天切断中", Qt::red, Qt::yellow}},
    {"BrokerTicks", 4, Rss(true, true), Marks(0, 0, 1, 1, 1, 0), {"Tick読込中", Info, Qt::black}},
    {"BrokerMinutes", 4, Rss(true, true), Marks(0, 0, 1, 0, 1, 0), {"分足読込中", Info, Qt::black}},
    {"BrokerConnected", 4, Rss(true, true), Marks(0, 0, 1, 0, 0, 0), {"楽天ＲＳＳ", Face, Qt::black}},
};

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Panels, PanelLook, ::testing::ValuesIn(LookCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(StatusPanels, PaintedOnImage) {
  QImage image(90, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  const TPanelLook look = StatusPanelLook(3, Fun(true, 3, true), {}, Face);
  PaintStatusPanel(image, QRect(0, 0, 90, 20), look);
  // A pixel near the corner lies outside the caption and shows the bare background.
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
  // The caption's ink: yellow blended into the red (green above the red's).
  int maxGreen = 0;
  // Smoothed glyph edges mix both colours, so the greenest pixel is sought. Pure red has green 0
  // and yellow 255, so above 100 some caption must have been drawn.
  for (int x = 0; x < 90; ++x)
    for (int y = 0; y < 20; ++y) maxGreen = std::max(maxGreen, image.pixelColor(x, y).green());
  EXPECT_GT(maxGreen, 100) << "the caption is drawn in yellow";
}

// An unusable feed gives -1, no image, whatever the other two flags say; the automatic timer
// matters only for a usable, suspended feed.
TEST(StatusPanels, Panel1Image) {
  struct {
    const char* Name;
    bool Usable, Suspended, AutoOn;
    int Image;
  } cases[] = {
      {"FeedNotUsable", false, true, true, -1},
      {"NotSuspended", true, false, true, -1},
      {"SuspendedWithAutoTimer", true, true, true, 58},
      {"SuspendedAutoTimerOff", true, true, false, 88},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusPanel1Image(c.Usable, c.Suspended, c.AutoOn), c.Image) << c.Name;
}

// Expected is panel 0's width, the progress bar's left edge and its width. For 1200: 1200 - 570 +
// 2 = 632, then 632 + 390 + 2 = 1024, and 158. A bar narrower than the fixed panels gives a
// negative width, 400 - 570 + 2 = -168, which is not cut off at zero.
struct TLayoutCase {
  const char* Name;
  int BarWidth;
  TStatusLayout Expected;
};

class BarLayout : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(BarLayout, Panel0AndProgress) { EXPECT_EQ(StatusBarLayout(GetParam().BarWidth), GetParam().Expected); }

// Fixed panels: 20 + 70 * 3 + 160 + 180 = 570.
const TLayoutCase LayoutCases[] = {
    {"Wide", 1200, {632, 632 + 390 + 2, 158}},
    {"ExactlyTheFixedPanels", 570, {2, 2 + 390 + 2, 158}},
    {"Narrow", 400, {-168, -168 + 390 + 2, 158}},
};

INSTANTIATE_TEST_SUITE_P(Resize, BarLayout, ::testing::ValuesIn(LayoutCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
