#include "controls/panels/LabelShadows.h"

QList<TLabelTextCopy> LabelShadowCopies(const std::array<TLabelShadow, 4>& shadows) {
  QList<TLabelTextCopy> copies;
  const TLabelShadow& a = shadows[0];
  if (a.X != 0 || a.Y != 0)
    for (int i = -a.X; i <= a.X; ++i)
      for (int j = -a.Y; j <= a.Y; ++j) copies.append({QPoint(i, j), a.Color});
  for (std::size_t k = 1; k < shadows.size(); ++k) {
    const TLabelShadow& s = shadows[k];
    if (s.X != 0 || s.Y != 0) copies.append({QPoint(s.X, s.Y), s.Color});
  }
  return copies;
}
