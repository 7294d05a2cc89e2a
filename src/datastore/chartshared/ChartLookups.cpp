/*
 * Maps bar kinds, seasons and layout places to short fixed texts or to a position. The name tables
 * are function statics, built at the first call, and input outside them gets a fallback value
 * instead of an error.
 */
#include "datastore/chartshared/ChartLookups.h"

#include <array>

namespace {
bool SameIgnoringAsciiCase(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
    // Folds only a..z, by 0x20: 'a' 0x61 becomes 'A' 0x41. Full-width letters and digits must
    // match exactly.
    if (x >= u'a' && x <= u'z') x -= 0x20;
    if (y >= u'a' && y <= u'z') y -= 0x20;
    if (x != y) return false;
  }
  return true;
}
}  // namespace

QString GetStyleExt(TChartStyle style) {
  switch (style) {
    case chtFun:
      return QStringLiteral("f");
    case chtDay:
      return QStringLiteral("d");
    case chtWeek:
      return QStringLiteral("w");
    case chtMon:
      return QStringLiteral("m");
    default:
      return {};
  }
}

QString GetSeasonNam(int season) {
  static const std::array<QString, 4> names = {QStringLiteral("春"), QStringLiteral("夏"), QStringLiteral("秋"),
                                               QStringLiteral("冬")};
  // The range test comes before the indexing, so a negative season never reaches the array.
  return season >= 0 && season < 4 ? names[season] : QStringLiteral("…");
}

int GetLayoutPlaceIndex(const QString& name) {
  static const std::array<QString, 7> places = {
      QStringLiteral("□１画面"),  QStringLiteral("横２画面"), QStringLiteral("横３画面"), QStringLiteral("縦２画面"),
      QStringLiteral("縦３画面"), QStringLiteral("┤３画面"),  QStringLiteral("田４画面")};
  for (int i = 0; i < static_cast<int>(places.size()); ++i)
    if (SameIgnoringAsciiCase(name, places[i])) return i;
  return -1;
}
