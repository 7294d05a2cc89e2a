/*
 * Paints a strip of text segments and turns mouse presses into a selection or a side button's
 * event and menu. Painting and pressing each take a fresh TRadioBarGeometry from Geometry(), so
 * both work from the current size, margins and item count. The hovered segment is not stored:
 * mouse moves only ask for a repaint, and paintEvent looks up the pointer itself. The setters
 * store a value and repaint, and OnClick is fired from Press alone.
 */
#include "controls/buttons/RadioKv.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "components/ShadedDrawing.h"
#include "components/Windows.h"
#include "controls/ControlEnvironment.h"
#include "controls/ControlLook.h"
#include "widgetbase/KelvoLib.h"

namespace {

const QColor kNavy(0, 0, 128);

// An unfilled rounded frame over L..R-1, T..B-1 (a 5 x 5 corner ellipse).
void RoundFrame(QPainter& p, const QRect& r) {
  // Qt's one-pixel outline reaches one pixel beyond the rectangle's width and height, hence the -
  // 1: a 20 x 10 rectangle is passed as 19 x 9 and covers 20 x 10 pixels.
  p.drawRoundedRect(QRect(r.x(), r.y(), r.width() - 1, r.height() - 1), 2.5, 2.5);
}

// A solid triangle, its edges drawn as single lines so that every corner
// pixel is set.
void Triangle(QPainter& p, const QColor& c, QPoint a, QPoint b, QPoint d) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  const QPoint pts[] = {a, b, d};
  p.drawPolygon(pts, 3);
  // RoundFrame relies on an empty brush; with this one left set, the frame around the strip would
  // be filled and hide the segments.
  p.setBrush(Qt::NoBrush);
  p.setPen(c);
  p.drawLine(a, b);
  p.drawLine(b, d);
  p.drawLine(d, a);
}

}  // namespace

TRadioKv::TRadioKv(QWidget* parent) : QWidget(parent), FSelColor(kNavy) {
  resize(100, 22);
  setMouseTracking(true);  // the hot highlight follows every move
  setFocusPolicy(Qt::NoFocus);
}

// Joining and splitting again means that an item holding a line break becomes several items, and
// blank items at either end vanish while those in the middle stay. FItemIndex is left as it was;
// if it now lies past the end, no segment is painted as selected.
void TRadioKv::SetItems(const QStringList& items) {
  const QString text = TrimBlanks(items.join(QLatin1Char('\n')));
  FItems = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  for (QString& s : FItems)
    if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
  update();
}

void TRadioKv::SetItemIndex(int value) {
  // Items must be set before the index: with an empty list the limit is -1, so 0 and above are
  // refused and only negative values pass.
  if (value == FItemIndex || value > FItems.size() - 1) return;
  FItemIndex = value;
  update();
}

void TRadioKv::SetInt(int& field, int v) {
  if (field == v) return;
  field = v;
  update();
}

void TRadioKv::SetSelColor(const QColor& c) {
  if (FSelColor == c) return;
  FSelColor = c;
  update();
}

void TRadioKv::SetCone(bool v) {
  if (FCone == v) return;
  FCone = v;
  update();
}

void TRadioKv::SetSideBtn0L(bool v) {
  if (FGeo.SideBtn0L == v) return;
  FGeo.SideBtn0L = v;
  update();
}

bool TRadioKv::SideBtn(int i) const { return FGeo.HasRightBtn(i); }

void TRadioKv::SetSideBtn(int i, bool v) {
  if (i < 0 || i >= kRadioSideBtnItems || FGeo.SideBtn[i] == v) return;
  FGeo.SideBtn[i] = v;
  update();
}

// Works on a copy, so FGeo keeps just the side button flags. A 100 x 22 bar with margins of 1
// gives a strip at (1, 1) of 98 x 20.
TRadioBarGeometry TRadioKv::Geometry() const {
  TRadioBarGeometry g = FGeo;
  g.Strip = QRect(FMargin[0], FMargin[1], width() - FMargin[2] - FMargin[0], height() - FMargin[3] - FMargin[1]);
  g.Count = static_cast<int>(FItems.size());
  return g;
}

QRect TRadioKv::ItemRect(int index) const { return Geometry().ItemRect(index); }

void TRadioKv::AskCaptions() {
  for (int n = 0; n < kRadioSideBtnItems && n < FItems.size(); ++n) {
    if (!OnGetBtnCap[n]) continue;
    QString cap = FItems[n];
    OnGetBtnCap[n](this, cap);
    // Written straight into FItems without update(), because this runs inside a paint, before the
    // captions are drawn.
    if (cap != FItems[n]) FItems[n] = cap;
  }
}

void TRadioKv::paintEvent(QPaintEvent*) {
  if (FItems.isEmpty()) return;
  AskCaptions();
  const TRadioBarGeometry g = Geometry();
  const QPoint cursor = mapFromGlobal(PointerPos());
  QPainter p(this);
  p.setFont(font());
  p.setBrush(Qt::NoBrush);

  DrawCone(&p, g.Strip, FConeColor, Currency(1.5), false);

  int hot = -1;
  QRect hotRect, selRect;
  for (int i = 0; i < g.Count; ++i) {
    QRect r = g.ItemRect(i);
    QFont f = font();
    f.setBold(false);
    QColor textColor = Qt::black;
    // FHover is needed besides the position: the pointer can be over the bar's area while another
    // window covers it.
    const bool under = FHover && PtInRect_(cursor, r);
    if (under) {
      textColor = Qt::red;
      hot = i;  // a later segment wins a shared edge
      hotRect = r;
    }
    if (i == FItemIndex) {
      DrawCone(&p, r, FConeColEx < 0 ? FConeColor : FConeColEx, Currency(1.5), true);
      selRect = r;
      f.setBold(true);
      textColor = FSelColor;
      // hotRect and selRect were taken before this shift, so the frames drawn at the end still
      // enclose the whole segment.
      r.setLeft(r.left() + 1);  // keeps the right edge
    }
    const int right = r.x() + r.width();
    if (i != g.Count - 1) {
      p.setPen(kBtnShadow);
      CanvasLine(&p, right - 1, r.y() + 1, right - 1, r.y() + r.height() - 1);
    }
    // The marks sit at half the segment's height from the control's top.
    const int gy = r.height() / 2;
    QRect text = r;
    const int l = r.x();
    if (i == 0 && g.SideBtn0L) {
      if (under && cursor.x() <= l + kRadioSideBtnWidth)
        Triangle(p, Qt::red, {l - 1, gy - 1}, {l + 5, gy - 1}, {l + 2, gy + 3});
      else
        Triangle(p, Qt::black, {l, gy}, {l + 4, gy}, {l + 2, gy + 2});
      text.setLeft(text.left() + 4);
    }
    if (g.HasRightBtn(i)) {
      const int e = right;
      if (under && cursor.x() >= e - kRadioSideBtnWidth)
        Triangle(p, Qt::red, {e - 7, gy - 1}, {e - 1, gy - 1}, {e - 4, gy + 3});
      else
        Triangle(p, Qt::black, {e - 6, gy}, {e - 2, gy}, {e - 4, gy + 2});
      // QRect's right edge is inclusive: with the segment ending at e = 41 the text's last pixel
      // column is 36, which keeps the caption centred in what the mark leaves free.
      text.setRight(e - 4 - 1);
    }
    text.setTop(text.top() + 1);
    if (FItems[i] == QStringLiteral("日")) text.setLeft(text.left() + 1);
    p.setFont(f);
    p.setPen(textColor);
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, FItems[i]);
  }

  p.setPen(kBtnShadow);
  RoundFrame(p, g.Strip);

  p.setPen(FSelColor);
  // One segment at most gets the coloured frame, and the hovered one goes before the selected one.
  // The index check matters because selRect is filled only when the selected segment exists. All
  // this follows the loop so that the magnified box lies on top of the captions.
  if (hot < 0) {
    if (FItemIndex >= 0 && FItemIndex < g.Count) RoundFrame(p, selRect.adjusted(0, 0, 1, 0));
  } else if (hotRect.width() < kRadioMagnifyBelow && !g.HasSideBtn(hot)) {
    const QRect box = RadioMagnifiedBox(hotRect, g.Strip);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(box.x(), box.y(), box.width() - 1, box.height() - 1), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(hot == FItemIndex ? FSelColor : QColor(Qt::red));
    p.drawText(box.adjusted(0, 1, 0, 0), Qt::AlignCenter | Qt::TextSingleLine, FItems[hot]);
  } else {
    RoundFrame(p, hotRect);
  }
}

void TRadioKv::Press(QMouseEvent* e) {
  if (FItems.isEmpty()) return;
  const TRadioBarGeometry g = Geometry();
  const TRadioBarHit hit = g.Press(e->position().toPoint(), e->button() == Qt::RightButton);
  const QPoint p0 = mapToGlobal(QPoint(0, height() - 3));
  switch (hit.Action) {
    case TRadioBarAction::None:
      return;
    case TRadioBarAction::SideBtn0L:
      if (OnSideBtn0LClick) OnSideBtn0LClick(this);
      // The event comes before the menu, so a handler can still fill or replace the menu that is
      // about to open. The same holds for the right side buttons below.
      if (PopUpBtn0L) PopUpBtn0L->popup(p0);
      return;
    case TRadioBarAction::SideBtn: {
      const int i = hit.Index;
      if (OnSideBtnClick[i]) OnSideBtnClick[i](this);
      if (PopUpBtn[i]) PopUpBtn[i]->popup(i == 0 ? p0 : mapToGlobal(QPoint(g.ItemRect(i).x(), height() - 3)));
      return;
    }
    case TRadioBarAction::Select: {
      const int old = FItemIndex;
      SetItemIndex(hit.Index);
      // SetItemIndex may refuse the value, so the change is judged by comparing with the old
      // index.
      if ((FItemIndex != old || SameClick) && OnClick) OnClick(this);
      return;
    }
  }
}

void TRadioKv::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  Press(e);
}

// A double click is a second press.
void TRadioKv::mouseDoubleClickEvent(QMouseEvent* e) { Press(e); }

void TRadioKv::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  // Nothing is recorded here; the repaint finds the segment under the pointer.
  update();
}

void TRadioKv::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  FHover = true;
}

void TRadioKv::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  FHover = false;
  update();
}
