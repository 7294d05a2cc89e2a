/*
 * Fills the work groups from a selection and words their label and menu captions. The active
 * number No_ links these: Add moves it on, and the label shows that group's size.
 */
#include "app/stocktree/WorkGroups.h"

#include <algorithm>

bool TWorkGroups::Add(const TCdNams& selection) {
  if (selection.empty()) return false;
  // The next group follows the active one, whether filled or not: 0 gives 1, 3 gives 4, and 10
  // stays 10.
  No_ = No_ < Count ? std::max(No_, 0) + 1 : Count;
  QStringList& group = Groups[size_t(No_ - 1)];
  group.clear();
  for (const TCdNam& item : selection) group << item.Code;
  return true;
}

void TWorkGroups::ClearAll() {
  // No_ stays, so an active group remains active with no codes.
  for (QStringList& group : Groups) group.clear();
}

QString TWorkGroups::LabelText() const {
  return Active() ? QStringLiteral("[WG%1：%2]").arg(No_).arg(CodeCount(No_)) : QStringLiteral("[WG：無]");
}

QColor TWorkGroups::LabelColor() const { return Active() ? QColor(Qt::red) : QColor(0, 0, 128); }

QString TWorkGroups::ActionCaption(int n, const QString& current) const {
  static const QString digits = QStringLiteral("０１２３４５６７８９");
  const QString number = n == 10 ? QStringLiteral("１０") : QString(digits.at(std::clamp(n, 0, 9)));
  return QStringLiteral("ＷＧ%1を表示 <%2：銘柄> %3").arg(number).arg(CodeCount(n)).arg(current.right(4));
}
