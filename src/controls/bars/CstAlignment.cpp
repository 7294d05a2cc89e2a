/*
 * Places the child widgets in a row from the left margin, then fits the strip's own width to them;
 * painting only fills the background.
 */
#include "controls/bars/CstAlignment.h"

#include <QPainter>

#include "widgetbase/FormColors.h"

TCstAlignment::TCstAlignment(QWidget* parent) : QWidget(parent) {
  resize(150, 26);
  SetControlColor(this, QColor(238, 255, 238));
}

void TCstAlignment::Arrange() {
  std::vector<QWidget*> kids;
  for (QObject* o : children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) kids.push_back(w);
  if (kids.empty()) return;
  int x = MarginL;
  const int n = std::min<int>(static_cast<int>(kids.size()), kMaxChildren);
  for (int i = 0; i < n; ++i) {
    QWidget* w = kids[i];
    // The class is read once, so a later Tag change alters the width no more, though a negative
    // one still skips the child.
    if (FirstArrange_) Classes_[i] = TagOf(w);
    if (TagOf(w) < 0 || w->isHidden()) continue;
    w->move(x, w->y());
    const int cls = Classes_[i];
    const int width = cls >= 0 && cls < static_cast<int>(TagWidth.size()) ? TagWidth[cls] : 0;
    const int gap = i < static_cast<int>(Separate.size()) ? Separate[i] : 0;
    // With MarginL 0, class 0 and Separate0 at 5, the second child starts at 0 + 20 + 5 = 25.
    x += width + gap;
  }
  resize(x + MarginR, height());
  FirstArrange_ = false;
  update();
}

void TCstAlignment::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ControlColor(this));
}
