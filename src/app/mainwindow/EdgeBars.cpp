/*
 * Draws the narrow bars at the window's edges, reports clicks on them, and blinks a button through
 * two callbacks. The tag chooses everything that differs between the bars: text, fill, turning
 * direction, object name and tool tip. Colours are fetched at each paint, so a changed style needs
 * only a repaint.
 */
#include "app/mainwindow/EdgeBars.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "controls/ControlTimer.h"

QString EdgeBarText(int tag) {
  switch (tag) {
    case 0:
      return QStringLiteral("「銘柄ツリー」を左へ開く");
    case 1:
      return QStringLiteral("「銘柄ツリー」を下へ開く");
    case 2:
      return QStringLiteral("「指標設定画面」を開く");
    default:
      return {};
  }
}

void PaintEdgeBar(QPainter& p, const QRect& rect, int tag, const TEdgeBarColors& colors, const QFont& font,
                  const QPixmap* pin) {
  p.save();
  if (tag == 1) {
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, colors.Fill);
    g.setColorAt(1, colors.Fill2);
    p.fillRect(rect, g);
  } else {
    p.fillRect(rect, colors.Fill);
  }
  p.setPen(colors.Line);
  p.setBrush(Qt::NoBrush);
  // An outline one pixel wide is drawn one pixel past the rectangle's right and bottom, so it is
  // shrunk to stay inside the bar.
  p.drawRect(rect.adjusted(0, 0, -1, -1));
  int textTop = rect.top();
  if (tag != 1 && pin && !pin->isNull()) {
    const int x = rect.left() + (rect.width() - pin->width()) / 2;
    p.drawPixmap(x, rect.top() + 2, *pin);
    textTop += pin->height() + 4;
  }
  p.setFont(font);
  p.setPen(colors.Line);
  const QString text = EdgeBarText(tag);
  const QFontMetrics fm(font);
  const int len = fm.horizontalAdvance(text);
  if (tag == 1) {
    p.drawText(rect, Qt::AlignCenter, text);
  } else {
    // The text runs along the bar, centred across it.
    const int across = rect.left() + (rect.width() - fm.height()) / 2;
    if (tag == 0) {
      // Turned by -90 degrees the text runs upwards from its origin, so the origin goes to the
      // lower end, a full text length down.
      p.translate(across, textTop + 4 + len);
      p.rotate(-90);
    } else {
      // Turned by 90 degrees the text's height extends to the left, so the origin is moved right
      // by that height.
      p.translate(across + fm.height(), textTop + 4);
      p.rotate(90);
    }
    p.drawText(0, fm.ascent(), text);
  }
  p.restore();
}

TEdgeBar::TEdgeBar(int tag, QWidget* parent) : QWidget(parent), Tag_(tag) {
  setObjectName(tag == 0 ? QStringLiteral("cstLeft") : tag == 1 ? QStringLiteral("cstBottom") : QStringLiteral("cstRight"));
  setToolTip(tag == 0   ? QStringLiteral("銘柄ツリーを左側へ開く")
             : tag == 1 ? QStringLiteral("銘柄ツリーを下側へ開く")
                        : QStringLiteral("指標設定画面を開く"));
  setCursor(Qt::PointingHandCursor);
  hide();
}

void TEdgeBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintEdgeBar(p, rect(), Tag_, Colors ? Colors() : TEdgeBarColors{}, font(), Pin);
}

void TEdgeBar::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the bar does not count, so a press can be cancelled by dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick(*this);
}

TPinBlinker::TPinBlinker() = default;
// Defined here, where TControlTimer is complete, because the unique_ptr must delete it.
TPinBlinker::~TPinBlinker() = default;

void TPinBlinker::Start(std::function<bool()> enabled, std::function<void(bool)> setEnabled, int count, int ms) {
  // The running blink may have its button disabled at this moment; it is enabled before its
  // callbacks are replaced.
  if (Timer && Timer->IsActive() && SetEnabled) SetEnabled(true);
  Enabled = std::move(enabled);
  SetEnabled = std::move(setEnabled);
  Left = count;
  Ms = ms;
  if (!Timer) {
    Timer = MakeControlTimer();
    Timer->OnTimeout = [this] { Step(); };
  }
  Timer->Start(Ms);
}

bool TPinBlinker::Running() const { return Timer && Timer->IsActive(); }

void TPinBlinker::Step() {
  if (Left > 0) {
    // With count 9 and 200 ms an enabled button goes off four times; the ninth inversion, at 1800
    // ms, is overruled at once by the final enable.
    SetEnabled(!Enabled());
    --Left;
  }
  if (Left > 0)
    Timer->Start(Ms);
  else
    SetEnabled(true);
}
