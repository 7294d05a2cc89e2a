/*
 * Paints marks into an image the size of the desktop and shows it in a window shaped to the drawn
 * pixels. The drawing methods first call EnsureSheet, then paint in global coordinates, then call
 * Changed, which shows, reshapes or hides the window. The pointer is kept apart from the marks and
 * joined to them only in Picture.
 */
#include "app/qa/QaOverlay.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kQaPenWidth = 3;

// Screens at (0,0) 1920x1080 and (1920,0) 1280x1024 give one area of 3200x1080. The fixed fallback
// keeps the sheet from being empty when there is no screen.
QRect QaDesktopArea() {
  QRect area;
  for (QScreen* s : QGuiApplication::screens()) area |= s->geometry();
  return area.isNull() ? QRect(0, 0, 1024, 768) : area;
}
}  // namespace

QPolygon QaPointerArrow() {
  return QPolygon({QPoint(0, 0), QPoint(0, 16), QPoint(4, 12), QPoint(7, 19), QPoint(10, 18), QPoint(7, 11),
                   QPoint(12, 11)});
}

TQaOverlay::TQaOverlay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint) {
  setObjectName(QStringLiteral("QaOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
}

// A changed desktop size or origin replaces the image, so earlier marks are lost and FHasMarks
// falls back to false; callers set it again after drawing.
void TQaOverlay::EnsureSheet() {
  const QRect area = QaDesktopArea();
  if (FMarks.size() == area.size() && FOrigin == area.topLeft()) return;
  FMarks = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
  FMarks.fill(Qt::transparent);
  FOrigin = area.topLeft();
  FHasMarks = false;
  setGeometry(area);
}

void TQaOverlay::DrawPolygon(const QPolygon& global, const QColor& pen, bool hatch) {
  EnsureSheet();
  QPainter p(&FMarks);
  // Moves global points onto the image: with the origin at (-1920,0), the point (-1900,10) lands
  // on pixel (20,10).
  p.translate(-FOrigin);
  p.setPen(QPen(pen, kQaPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(hatch ? QBrush(pen, Qt::DiagCrossPattern) : QBrush(Qt::NoBrush));
  p.drawPolygon(global);
  FHasMarks = true;
  Changed();
}

void TQaOverlay::DrawLine(QPoint from, QPoint to, const QColor& pen) {
  EnsureSheet();
  QPainter p(&FMarks);
  p.translate(-FOrigin);
  p.setPen(QPen(pen, kQaPenWidth));
  p.drawLine(from, to);
  FHasMarks = true;
  Changed();
}

// QRect's right() and bottom() are the last pixels inside, hence the +1: a 100x50 rectangle at
// (10,20) gets corners up to (110,70).
void TQaOverlay::DrawRect(const QRect& global, const QColor& pen) {
  DrawPolygon(QPolygon({global.topLeft(), QPoint(global.right() + 1, global.top()),
                        QPoint(global.right() + 1, global.bottom() + 1), QPoint(global.left(), global.bottom() + 1)}),
              pen);
}

void TQaOverlay::ClearMarks() {
  if (!FMarks.isNull()) FMarks.fill(Qt::transparent);
  FHasMarks = false;
  Changed();
}

void TQaOverlay::SetPointer(QPoint global) {
  EnsureSheet();
  FPointer = global;
  FPointerShown = true;
  Changed();
}

void TQaOverlay::HidePointer() {
  FPointerShown = false;
  Changed();
}

// The copy shares its pixels with FMarks until the painter writes to it, so the pointer never gets
// into the stored marks.
QImage TQaOverlay::Picture() const {
  QImage img = FMarks.isNull() ? QImage(QaDesktopArea().size(), QImage::Format_ARGB32_Premultiplied) : FMarks;
  if (FMarks.isNull()) img.fill(Qt::transparent);
  if (FPointerShown) {
    QPainter p(&img);
    p.translate(FPointer - FOrigin);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QaPointerArrow());
  }
  return img;
}

void TQaOverlay::Changed() {
  if (!FHasMarks && !FPointerShown) {
    hide();
    return;
  }
  // Without a screen (offscreen, minimal) the picture is all there is.
  static const bool onScreen = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                               QGuiApplication::platformName() != QLatin1String("minimal");
  if (!onScreen) return;
  // Only what is drawn belongs to the window: everything else shows (and
  // gets) what lies below, even without a compositor.
  setMask(QBitmap::fromImage(Picture().createAlphaMask()));
  if (isHidden()) show();
  // A dialog opened since the last mark lies above the sheet: the marks the
  // guide draws into that dialog must show over it.
  raise();
  update();
}

void TQaOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Source mode copies alpha too, so transparent pixels replace what was there instead of blending
  // over it.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, Picture());
}
