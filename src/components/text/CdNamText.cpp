/*
 * Builds items of code and name and reads the code back out of them. UpdateCdHistory uses both
 * directions: it splits the stored comma text, looks for the entry of the code, reorders the list
 * and joins it again, so no state is kept between calls.
 */
#include "components/text/CdNamText.h"

#include <QStringList>

#include "components/text/CommaText.h"
#include "components/text/SjisText.h"

namespace {
const QChar ZenColon(0xFF1A);  // "："
}  // namespace

QString MakeCdNam(const QString& cd, const QString& nam) { return cd + ZenColon + nam; }

bool IsSingleByteText(const QString& text) {
  qsizetype i = 0;
  while (i < text.size()) {
    qsizetype units = 1;
    if (SjisCharBytes(text, i, &units) != 1) return false;
    // Moves on by at least one unit, so a width of 0 cannot stall the loop.
    i += units > 0 ? units : 1;
  }
  return true;
}

QString CdOfCdNam(const QString& item) {
  const qsizetype p = item.indexOf(ZenColon);
  if (p < 0) return QString();
  const QString cd = item.left(p);
  return IsSingleByteText(cd) ? cd : QString();
}

QString CdOfText(const QString& item) {
  if (item.indexOf(ZenColon) < 0) return IsSingleByteText(item) ? item : QString();
  return CdOfCdNam(item);
}

QString UpdateCdHistory(int maxCount, const QString& cd, const QString& nam, const QString& listText) {
  QStringList list = SplitCommaText(listText);
  const QString key = cd.toUpper();
  qsizetype found = -1;
  for (qsizetype i = 0; i < list.size(); ++i)
    if (CdOfText(list[i]).toUpper() == key) {
      found = i;
      break;
    }
  if (found < 0) {
    if (!nam.isEmpty()) list.prepend(MakeCdNam(cd, nam));
  } else if (found > 0) {
    list.removeAt(found);
    list.prepend(MakeCdNam(cd, nam));
  }
  // Runs from the end so that a removal does not shift entries still to be checked.
  for (qsizetype i = list.size() - 1; i >= 0; --i)
    if (list[i].trimmed().isEmpty()) list.removeAt(i);
  // With a negative limit the loop below would go on removing from an empty list.
  if (maxCount < 0) maxCount = 0;
  while (list.size() > maxCount) list.removeLast();
  return JoinCommaText(list);
}
