/*
 * Paints tab strips with shaded cone tabs for a plain tab bar and for a page control. Both hand
 * their colour and optional hook to DrawConeTabs, which draws each visible tab in layers: cone,
 * edge lines, icon, hook, title. The page control installs its own tab bar class, which reads the
 * settings from its owner at every paint, so a setter only has to store the value and ask for a
 * repaint.
 */
#include "controls/bars/ConeTabs.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "components/ShadedDrawing.h"

void DrawConeTabs(QPainter& p, const QTabBar& bar, int coneColor, const TDrawConeTabEvent& onDraw, QWidget& control) {
  const int count = bar.count();
  const int active = bar.currentIndex();
  for (int i = 0; i < count; ++i) {
    if (!bar.isTabVisible(i)) continue;
    // The tab without the two pixels the strip keeps below it for the lines.
    QRect r = bar.tabRect(i).adjusted(0, 0, 0, -2);
    // Here right and bottom are one past the last pixel, unlike QRect::right(). A tab at 0, 0 of
    // size 80 by 22 gives right 80 and bottom 20, so the bottom line falls on the first of the two
    // rows kept free.
    const int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    const bool isActive = i == active;
    p.save();
    DrawCone(&p, r, coneColor, Currency(1.5), isActive);
    p.setPen(Qt::white);
    p.drawLine(left, top, left, bottom);
    if (isActive) {
      p.setPen(Qt::black);
      const int x = i == count - 1 ? right + 1 : right - 1;
      p.drawLine(x, top, x, bottom);
    } else {
      p.setPen(QColor(Qt::gray));
      p.drawLine(right - 1, top, right - 1, bottom);
    }
    p.setPen(isActive ? QColor(Qt::white) : QColor(Qt::gray));
    p.drawLine(left, bottom, right - 1, bottom);

    QRect text(left, top + 2, right - left, bottom - top - 2);
    const QIcon icon = bar.tabIcon(i);
    if (!icon.isNull()) {
      const QSize size = bar.iconSize();
      p.drawPixmap(text.left() + 4, text.top(), icon.pixmap(size));
      // setLeft moves the left edge only, so the title is centred in the space that remains beside
      // the icon.
      text.setLeft(text.left() + size.width());
    }
    // The hook runs before the title, which is therefore painted last. An inactive tab is reported
    // with its top two pixels lower.
    if (onDraw) onDraw(control, i, isActive ? r : r.adjusted(0, 2, 0, 0), isActive);
    QFont f = bar.font();
    f.setBold(isActive);
    p.setFont(f);
    p.setPen(bar.palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, bar.tabText(i));
    p.restore();
  }
}

void RecreateControl(QWidget* control) {
  if (!control) return;
  // Has the style set the widget up again while the widget itself, its children and its
  // connections stay. The layout is told afterwards because the size hint may have changed.
  QStyle* style = control->style();
  style->unpolish(control);
  style->polish(control);
  control->updateGeometry();
  control->update();
}

// ---- TTabControlA ----

TTabControlA::TTabControlA(QWidget* parent) : QTabBar(parent) {
  setExpanding(false);
  setDrawBase(false);
}

void TTabControlA::SetConeColor(int c) {
  if (c == ConeColor_) return;
  ConeColor_ = c;
  update();
}

void TTabControlA::SetLeftLine(const QColor& c) {
  LeftLine_ = c;
  update();
}

void TTabControlA::paintEvent(QPaintEvent* event) {
  // The base class paints first, with a painter that is finished before the next one opens on the
  // same widget; the cone tabs then cover the style's tabs.
  QTabBar::paintEvent(event);
  QPainter p(this);
  if (Cone) DrawConeTabs(p, *this, ConeColor_, OnDrawConeTab, *this);
  if (LeftLine_.isValid()) {
    p.setPen(QPen(LeftLine_, 1));
    p.drawLine(0, 0, 0, height());
  }
}

// ---- TPageControlXP ----

// The page control's tabs: with the cone on, the strip in the cone
// background and the shaded tabs over it; off, the style's tabs.
class TPageControlXP::TConeTabBar : public QTabBar {
 public:
  explicit TConeTabBar(TPageControlXP* owner) : QTabBar(owner), Owner_(owner) {
    setExpanding(false);
    setDrawBase(false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!Owner_->Cone) {
      QTabBar::paintEvent(event);
    } else {
      QPainter p(this);
      p.fillRect(rect(), Owner_->ConeBkColor_);
      DrawConeTabs(p, *this, Owner_->ConeColor_, Owner_->OnDrawConeTab, *Owner_);
    }
    // The painter of the cone branch has ended with its block by now, which DrawFrames needs
    // because it opens its own on the same widget.
    if (Owner_->tabPosition() != QTabWidget::North) DrawFrames();
  }

  // Tabs below or beside the pages get rounded blue frames, the active one
  // wider and open towards its page.
  void DrawFrames() {
    QPainter p(this);
    const int active = currentIndex();
    for (int i = 0; i < count(); ++i) {
      if (!isTabVisible(i)) continue;
      const QRect r = tabRect(i);
      int l = r.x(), t = r.y(), rr = r.x() + r.width(), b = r.y() + r.height();
      if (i == active) {
        // For a tab from x 100 with width 60, the active frame is laid out from 98 to 162, an
        // inactive one from 100 to 159. The tab right after the active one starts a pixel later,
        // at 101, to make room.
        l -= 2;
        rr += 2;
        b += 2;
      } else {
        if (i == active + 1) l += 1;
        rr -= 1;
      }
      p.setPen(Owner_->ConeBkColor_);
      p.drawLine(l, t, rr - 1, t);
      p.setPen(QColor(80, 80, 255));
      p.setBrush(Qt::NoBrush);
      // The frame starts four pixels above the tab. For a tab at y 0 its top edge and upper
      // corners fall outside the widget and are clipped, which leaves the frame open there.
      // Without a brush the tab underneath stays visible.
      p.drawRoundedRect(QRect(l, t - 4, rr - l - 1, b - (t - 4) - 1), 2.5, 2.5);
    }
  }

 private:
  TPageControlXP* Owner_;
};

TPageControlXP::TPageControlXP(QWidget* parent)
    : QTabWidget(parent), ConeBkColor_(QApplication::palette().color(QPalette::Button)) {
  // QTabWidget wants its tab bar replaced before any page is added, hence in the constructor. The
  // bar is a child of this widget, so its owner pointer stays valid as long as it paints.
  setTabBar(new TConeTabBar(this));
}

void TPageControlXP::SetConeColor(int c) {
  if (c == ConeColor_) return;
  ConeColor_ = c;
  tabBar()->update();
}

void TPageControlXP::SetConeBkColor(const QColor& c) {
  if (c == ConeBkColor_) return;
  ConeBkColor_ = c;
  update();
  tabBar()->update();
}

void TPageControlXP::paintEvent(QPaintEvent* event) {
  QTabWidget::paintEvent(event);
  if (!Cone) return;
  // The strip beside the tabs takes the cone background too.
  QPainter p(this);
  const QRect bar = tabBar()->geometry();
  // QRect::bottom() is the last row inside, so the fill adds 1: a bar on rows 0 to 21 gives a
  // strip 22 high. Without pages the strip still gets a fixed height.
  const int stripBottom = count() > 0 ? bar.bottom() : 24;
  p.fillRect(QRect(0, 0, width(), stripBottom + 1), ConeBkColor_);
}

void TTrackBarA::RebuildWindow() {
  // Switched off before the restyling, so that the repaint it asks for already runs without the
  // filled background.
  setAutoFillBackground(false);
  RecreateControl(this);
}
