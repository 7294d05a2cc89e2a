/*
 * Builds the text of the page tabs, tests clicks on their arrows and paints tabs and ordinary menu
 * items. PageTabItemText pads a caption so that the bar reserves the room which PaintPageTab then
 * fills with icon, text and arrow. Both painters save and restore the painter, so the caller's pen
 * and font survive.
 */
#include "app/mainwindow/PageTabs.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/mainwindow/MainImages.h"
#include "components/ShadedDrawing.h"

// The order is the page number, with Tag equal to 100 plus the index.
const std::array<TPageTabDef, 5>& PageTabDefs() {
  static const std::array<TPageTabDef, 5> defs{{
      {100, "mnuThumb", QStringLiteral("サムネイル(&S)       "), "popThumb"},
      {101, "mnuChart", QStringLiteral("チャート(&C)       "), "popChart"},
      {102, "mnuBrowse", QStringLiteral("ブラウザ(&B)      "), "popBrowser"},
      {103, "mnuTrad", QStringLiteral("取引記録(&T)      "), "popTrading"},
      {104, "mnuPL", QStringLiteral("損益計算(&P)      "), "popPL"},
  }};
  return defs;
}

namespace {
// Left of the text: the page icon; right of it: the drop-down arrow.
constexpr int TabTextLeft = 24;
// Both widths serve the padding and the painted text rectangle, so a change here keeps the two in
// step.
constexpr int TabTextRight = 16;
}  // namespace

QString PageTabItemText(const QString& caption, const QFontMetrics& fm) {
  QString text = caption;
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  // Blanks are added until they span 24 + 16 = 40 pixels: ten of them at 4 pixels each. The limit
  // of 64 ends the loop if the font gives blanks no width.
  QString blanks;
  while (fm.horizontalAdvance(blanks) < TabTextLeft + TabTextRight && blanks.size() < 64) blanks += QLatin1Char(' ');
  return text + blanks;
}

// A tab at x 100 with width 120 hits from x 196 on. The right edge is not tested, so x must
// already be known to lie on this tab.
bool TabArrowHit(const QRect& tab, int x) { return x >= tab.x() + tab.width() - 24; }

namespace {
// The caption without its accelerator marker and trailing blanks.
QString TabText(const QString& caption) {
  QString t = caption.trimmed();
  t.remove(QLatin1Char('&'));
  return t;
}

}  // namespace

void PaintPageTab(QPainter& p, const QRect& r, const TPageTabLook& look) {
  p.save();
  const QColor edge = DrawCone(&p, r, look.Current ? 1 : 0, Currency(1.5), look.Current);
  // right and bottom are one past the last pixel, hence the - 1 in the lines drawn along the
  // edges.
  const int right = r.x() + r.width();
  const int bottom = r.y() + r.height();
  p.setPen(Qt::white);
  p.drawLine(r.x(), r.y(), r.x(), bottom - 1);
  p.setPen(edge);
  p.drawLine(right - 1, r.y(), right - 1, bottom - 1);
  if (look.Image >= 0) p.drawPixmap(r.x() + 4, r.y() + 3, MainImage(look.Image));
  // The automatic-update mark over the page icon.
  if (look.Current && look.AutoUpdate) p.drawPixmap(r.x() + 8, r.y() + 3, MainImage(MainImageNo::AutoUpdate));
  p.drawPixmap(right - 16, r.y() + 3, MainImage(MainImageNo::DropDown));

  const QRect text(r.x() + TabTextLeft, r.y() + 1, r.width() - TabTextLeft - TabTextRight, r.height());
  const QString caption = TabText(look.Caption);
  if (look.Current) {
    // The grey shadow goes first; the coloured caption is then drawn one pixel to the left on top
    // of it.
    p.setPen(Qt::gray);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    const QColor ink = look.BrowserPage ? QColor(Qt::red) : QColor(0, 0, 0x80);
    p.setPen(ink);
    p.drawText(text.translated(-1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    p.drawLine(text.x() - 2, bottom - 2, text.x() + text.width() + 2, bottom - 2);
  } else {
    p.setPen(Qt::black);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
  }
  // Comes after all else in the tab, so the yellow line and the frame are not painted over.
  if (look.HotTrack) {
    p.setPen(Qt::yellow);
    p.drawLine(r.x(), bottom - 1, right - 1, bottom - 1);
    p.setPen(QColor(0xFF, 0, 0xFF));
    p.drawRect(right - 15, r.y(), 14, r.height() - 1);
  }
  p.restore();
}

void PaintMenuItem(QPainter& p, const QRect& r, const TMenuItemLook& look, const QColor& window) {
  p.save();
  p.fillRect(r, window);
  if (look.QA) {
    p.drawPixmap(r.x() + 4, r.y() + 3, MainImage(MainImageNo::QA));
  } else {
    p.setPen(Qt::black);
    p.drawText(r.translated(0, 2), Qt::AlignCenter | Qt::TextSingleLine, TabText(look.Caption));
  }
  if (look.Raised) {
    // A raised inner edge: light top and left, dark bottom and right.
    const int right = r.x() + r.width() - 1;
    // Unlike in PaintPageTab, right and bottom are the last pixels inside the item. The white
    // lines stop one pixel short of them, which leaves the top right and bottom left corners to
    // the dark lines.
    const int bottom = r.y() + r.height() - 1;
    p.setPen(Qt::white);
    p.drawLine(r.x(), r.y(), right - 1, r.y());
    p.drawLine(r.x(), r.y(), r.x(), bottom - 1);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(r.x(), bottom, right, bottom);
    p.drawLine(right, r.y(), right, bottom);
  }
  p.restore();
}
