/*
 * Cuts the key out of an item's text and updates the recent-entries list, both on plain strings.
 */
#include "controls/combos/ComboLists.h"

namespace {
const QChar ZenColon(0xFF1A);  // "："
}  // namespace

QString ComboItemKey(const QString& item, int keyLen) {
  if (keyLen >= 1) return item.left(keyLen);
  qsizetype p = item.indexOf(ZenColon);
  if (p < 0) p = item.indexOf(QLatin1Char('.'));
  return p < 0 ? QString() : item.left(p);
}

void RememberComboEntry(QStringList& items, const QString& text, int maxCount) {
  if (maxCount <= 0) return;
  if (!items.contains(text)) items.prepend(text);
  // Backwards, so a removal does not shift rows still to be tested.
  for (qsizetype i = items.size() - 1; i >= 0; --i)
    if (items[i].trimmed().isEmpty()) items.removeAt(i);
  while (items.size() > maxCount) items.removeLast();
}
