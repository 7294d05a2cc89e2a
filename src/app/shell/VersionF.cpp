/*
 * Paints the product picture in code and builds the version box around it. The constructor stacks
 * PanelBvl and the status bar in a layout, while the picture and the labels sit at fixed
 * coordinates inside the panel. ProductPicture makes a new pixmap and leaves the painting to
 * DrawProductPicture, which can also repaint an existing one. A press on Image1 reaches
 * Image1Click through the event filter, as a QLabel has no clicked signal.
 */
#include "app/shell/VersionF.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

#include "controls/panels/KvLabel.h"
#include "controls/panels/PanelBvl.h"
#include "datastore/services/DataModuleServices.h"
#include "platform/Fonts.h"

namespace {

void SleepMs(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

QFont BoldFont(const QString& family, int points) {
  QFont f = MakeFont(family, points);
  f.setBold(true);
  return f;
}

}  // namespace

QString ProgramVersionText() { return QStringLiteral("18.00 2026.10.17"); }

QPixmap ProductPicture(int variant) {
  // A new QPixmap has undefined content; the background fill in DrawProductPicture covers all of
  // it.
  QPixmap pm(288, 220);
  DrawProductPicture(pm, variant);
  return pm;
}

void DrawProductPicture(QPixmap& pm, int variant) {
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const bool second = variant != 0;
  QLinearGradient sky(0, 0, 0, 220);
  sky.setColorAt(0, second ? QColor(0x10, 0x30, 0x10) : QColor(0x08, 0x18, 0x40));
  sky.setColorAt(1, second ? QColor(0x00, 0x08, 0x00) : QColor(0x00, 0x00, 0x10));
  // The opaque fill comes first and wipes any earlier picture, so the splash can redraw one pixmap
  // in place for the other variant.
  p.fillRect(pm.rect(), sky);
  // The chart grid.
  p.setPen(QPen(QColor(0x40, 0x60, 0x80, 120), 1, Qt::DotLine));
  for (int y = 30; y < 220; y += 38) p.drawLine(0, y, 288, y);
  for (int x = 24; x < 288; x += 48) p.drawLine(x, 0, x, 220);
  // Candles climbing from the lower left to the upper right.
  const int closes[] = {168, 160, 170, 150, 138, 146, 124, 112, 118, 96, 84, 90, 70, 58};
  // Prices here are y coordinates, which grow downwards, so a smaller close is a higher price. The
  // first candle goes from 176 to 168 and counts as up; the third goes from 160 to 170 and counts
  // as down.
  int open = 176;
  for (int i = 0; i < 14; ++i) {
    const int x = 14 + i * 19, close = closes[i];
    const bool up = close < open;
    const QColor body = up ? (second ? QColor(0xff, 0xd0, 0x40) : QColor(0xff, 0x50, 0x50))
                           : (second ? QColor(0x40, 0xc0, 0xff) : QColor(0x50, 0xd0, 0x70));
    p.setPen(QPen(body, 1.5));
    p.drawLine(x + 5, std::min(open, close) - 9, x + 5, std::max(open, close) + 8);
    p.fillRect(QRect(x, std::min(open, close), 11, std::max(3, std::abs(close - open))), body);
    // Each candle opens where the one before closed, so the row has no gaps.
    open = close;
  }
  // A moving average over them.
  QPainterPath ma;
  ma.moveTo(10, 178);
  ma.cubicTo(90, 170, 170, 130, 280, 62);
  p.setPen(QPen(second ? QColor(0xff, 0xff, 0xff) : QColor(0xff, 0xe0, 0x60), 2.5));
  p.drawPath(ma);
}

TVersionF::TVersionF(QWidget* parent) : QDialog(parent, Qt::Tool) {
  // Image1Click calls this pointer unchecked, so a replacement must not be null.
  SoundPause = SleepMs;
  resize(620, 566);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  PanelBvl = new TPanelBvl(this);
  PanelBvl->setObjectName(QStringLiteral("PanelBvl"));
  PanelBvl->setFixedHeight(227);
  Image1 = new QLabel(PanelBvl);
  Image1->setObjectName(QStringLiteral("Image1"));
  // Outside the layout, so the splash built on this class can move it with setGeometry. The size
  // matches the pixmap, and the bottom edge at 224 fits the panel's 227.
  Image1->setGeometry(4, 4, 288, 220);
  Image1->setPixmap(ProductPicture(0));
  Image1->installEventFilter(this);
  RuveloL = new TKvLabelA(PanelBvl);
  RuveloL->setObjectName(QStringLiteral("RuveloL"));
  RuveloL->SetBorderStyle(sbsNone);
  RuveloL->setText(QStringLiteral("Ruvelo"));
  RuveloL->setFont(BoldFont(QStringLiteral("Arial"), 40));
  RuveloL->SetShadowAColor(QColor(0x00, 0x80, 0x00));
  RuveloL->SetShadowAX(3);
  RuveloL->SetShadowAY(3);
  RuveloL->setGeometry(310, 40, 300, 80);
  VerL = new TKvLabelA(PanelBvl);
  VerL->setObjectName(QStringLiteral("VerL"));
  VerL->SetBorderStyle(sbsNone);
  VerL->setText(QStringLiteral("Version %1").arg(ProgramVersionText()));
  VerL->setFont(BoldFont(QStringLiteral("Arial"), 12));
  VerL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  VerL->setGeometry(310, 150, 296, 30);
  box->addWidget(PanelBvl);
  // Takes the spare height, 566 - 227 - 26 = 313 at the initial size, which keeps the panel at the
  // top and the bar at the bottom.
  box->addStretch(1);
  sttBottom = new QStatusBar(this);
  sttBottom->setObjectName(QStringLiteral("sttBottom"));
  sttBottom->setFixedHeight(26);
  sttBottom->setSizeGripEnabled(false);
  btnClose = new QPushButton(QStringLiteral("閉じる"), sttBottom);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  sttBottom->addPermanentWidget(btnClose);
  box->addWidget(sttBottom);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TVersionF::Image1Click() {
  // A pause follows the last sound too, so the call takes at least 900 ms with the default sleep.
  for (int i = 0; i < 3; ++i) {
    WuviWav(0);
    SoundPause(300);
  }
}

bool TVersionF::eventFilter(QObject* watched, QEvent* event) {
  // Acts on the press, not the release, and returns true so that the label does not handle it as
  // well.
  if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
    Image1Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TVersionF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  repaint();  // painted at once, before the caller's work goes on
}
