/*
 * Computes the segment rectangles of a bar and decides what a point on it hits. ItemRect is the
 * base: HotItem and Press test the point against its rectangles and differ in which segment wins a
 * shared edge. Nothing is cached, so a changed field counts from the next call.
 */
#include "controls/buttons/RadioBarGeometry.h"

#include <algorithm>

#include "components/Windows.h"

int TRadioBarGeometry::SetFlagCount() const {
  return static_cast<int>(SideBtn0L) + static_cast<int>(std::count(SideBtn.begin(), SideBtn.end(), true));
}

QRect TRadioBarGeometry::ItemRect(int index) const {
  const int left = Strip.x();
  const int top = Strip.y();
  const int height = Strip.height();
  if (Count <= 0) return QRect(left, top, 0, height);
  const int shared = Strip.width() - kRadioSideBtnWidth * SetFlagCount();
  const int base = shared / Count;  // truncates toward zero, as the layout always did
  // The last segment takes the rounding rest: a strip of 100 with three items and SideBtn[0] set
  // shares 92, giving base 30 and last 32. Item 0 grows to 38, and the sum is 100 again.
  const int lastBase = shared - (Count - 1) * base;
  const int last = index < 0 || index >= Count ? Count - 1 : index;
  int x = left;
  for (int i = 0;; ++i) {
    int w = i == Count - 1 ? lastBase : base;
    if (i == 0 && SideBtn0L) w += kRadioSideBtnWidth;
    if (HasRightBtn(i)) w += kRadioSideBtnWidth;
    if (i == last) {
      if (last != index) return QRect(x + w, top, 0, height);
      return QRect(x, top, w, height);
    }
    x += w;
  }
}

int TRadioBarGeometry::HotItem(const QPoint& p) const {
  int hot = -1;
  for (int i = 0; i < Count; ++i)
    if (PtInRect_(p, ItemRect(i))) hot = i;
  return hot;
}

TRadioBarHit TRadioBarGeometry::Press(const QPoint& p, bool rightButton) const {
  for (int i = 0; i < Count; ++i) {
    const QRect r = ItemRect(i);
    if (!PtInRect_(p, r)) continue;
    if (i == 0 && SideBtn0L && p.x() <= r.x() + kRadioSideBtnWidth) return {TRadioBarAction::SideBtn0L, 0};
    if (HasRightBtn(i) && (p.x() >= r.x() + r.width() - kRadioSideBtnWidth || rightButton))
      return {TRadioBarAction::SideBtn, i};
    return {TRadioBarAction::Select, i};
  }
  return {};
}

QRect RadioMagnifiedBox(const QRect& hot, const QRect& strip) {
  // A segment 12 wide gets d = 5 and a box of 22; one 15 wide gets d = 3 and a box of 21.
  const int d = (22 - hot.width()) / 2;
  const int left = hot.x() - d;
  const int right = std::min(hot.x() + hot.width() + d, strip.x() + strip.width());
  return QRect(left, hot.y(), right - left, hot.height());
}
