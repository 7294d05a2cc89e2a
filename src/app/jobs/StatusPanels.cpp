/*
 * Turns state and marks into the text and colours of panels 2 to 4, and works out panel 1's image
 * and the bar's geometry. StatusPanelLook picks a rule by panel number, and the rule returns at
 * its first matching condition, so the order of the tests is the display priority. Nothing is kept
 * between calls; PaintStatusPanel draws the look it is handed.
 */
#include "app/jobs/StatusPanels.h"

#include <QPainter>

#include "app/mainwindow/MainImages.h"

namespace {
const QColor InfoColor(0xFF, 0xFF, 0xE1);  // the tool-tip colour
const QColor Grey(0x80, 0x80, 0x80);

TPanelLook LanLook(const TStatusState& s, const TStatusMarks& m, const QColor& face) {
  if (s.LanMode == TLanMode::Server)
    return m.ServerSend ? TPanelLook{QStringLiteral("サーバ送信"), InfoColor, Qt::black}
                        : TPanelLook{QStringLiteral("サーバー"), face, Qt::black};
  if (IsLanClient(s.LanMode))
    return m.ClientRecv ? TPanelLook{QStringLiteral("ｸﾗｲｱﾝﾄ受信"), InfoColor, Qt::black}
                        : TPanelLook{QStringLiteral("クライアント"), face, Qt::black};
  return {QStringLiteral("スタンドアロン"), face, Grey};
}

TPanelLook WebFunLook(const TStatusState& s, const TStatusMarks& m, const QColor& face) {
  const QString caption = QStringLiteral("ヤフー分足");
  // Tested first, so an idle feed stays grey even when a reading mark is on.
  if (!s.FunActiv || s.FunCdsNoRss <= 0) return {caption, face, Grey};
  if (m.WebFunReading) return {QStringLiteral("ヤフー読込"), InfoColor, Qt::black};
  if (s.FunSuspended) return {QStringLiteral("ヤフー停止"), Qt::red, Qt::yellow};
  return {caption, face, Qt::black};
}

TPanelLook RssLook(const TStatusState& s, const TStatusMarks& m, const QColor& face) {
  const QString caption = QStringLiteral("楽天ＲＳＳ");
  if (!s.RakutenKyoka || !s.RssTableActive) return {caption, face, Grey};
  // Comes before the reading marks, so one left on cannot hide a lost connection.
  if (!m.RssConnected) return {QStringLiteral("楽天切断中"), Qt::red, Qt::yellow};
  if (m.TickReading) return {QStringLiteral("Tick読込中"), InfoColor, Qt::black};
  if (m.FunReading) return {QStringLiteral("分足読込中"), InfoColor, Qt::black};
  return {caption, face, Qt::black};
}
}  // namespace

TPanelLook StatusPanelLook(int panel, const TStatusState& state, const TStatusMarks& marks, const QColor& face) {
  switch (panel) {
    case 2:
      return LanLook(state, marks, face);
    case 3:
      return WebFunLook(state, marks, face);
    case 4:
      return RssLook(state, marks, face);
    default:
      return {QString(), face, Qt::black};
  }
}

int StatusPanel1Image(bool rssUsable, bool suspended, bool rssAutoOn) {
  if (!rssUsable || !suspended) return -1;
  return rssAutoOn ? MainImageNo::FeedRunning : MainImageNo::FeedStopped;
}

TStatusLayout StatusBarLayout(int barWidth, const std::vector<int>& fixedWidths) {
  // Fixed: panels 1..6; the last one holds the progress bar.
  int s = 0;
  for (int w : fixedWidths) s += w;
  TStatusLayout r;
  // The default widths add up to 570, so a bar of 1000 gives panel 0 a width of 432.
  r.Panel0Width = barWidth - s + 2;
  int left = r.Panel0Width;
  // Stops before the last width to reach that panel's left edge: 432 + 390 = 822, so the progress
  // bar starts at 824 and is 158 wide. Writing i + 1 avoids the wrap of size() - 1 on an empty
  // list.
  for (size_t i = 0; i + 1 < fixedWidths.size(); ++i) left += fixedWidths[i];
  r.ProgressLeft = left + 2;
  r.ProgressWidth = fixedWidths.empty() ? 0 : fixedWidths.back() - 22;
  return r;
}

void PaintStatusPanel(QImage& image, const QRect& rect, const TPanelLook& look) {
  QPainter p(&image);
  p.fillRect(rect, look.Back);
  if (look.Text.isEmpty()) return;
  p.setPen(look.Fore);
  p.setBrush(Qt::NoBrush);
  p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, look.Text);
}
