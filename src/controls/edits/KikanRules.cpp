/*
 * Ties each period style number to its field layout and to the way its text is read. KikanLayoutOf
 * and ReadKikanDate switch over the same numbers, so a new style needs a case in both.
 */
#include "controls/edits/KikanRules.h"

#include "components/numbers/Dates.h"

std::optional<TKikanLayout> KikanLayoutOf(int style) {
  TKikanLayout l;
  switch (style) {
    case 0:
    case 1:
      l = {96, QStringLiteral("####/##/## ##:##"), QStringLiteral("yyyy/mm/dd hh:nn"), 0};
      break;
    case 2:
    case 3:
      l = {62, QStringLiteral("####/##/##"), QStringLiteral("yyyy/mm/dd"), 0};
      break;
    case 4:
      l = {46, QStringLiteral("####/##"), QStringLiteral("yyyy/mm"), 0};
      break;
    default:
      return std::nullopt;
  }
  // Style 4 gives (28 + 46) * 2 + 12 = 160.
  l.ControlWidth = (kKikanUpDownWidth + l.EditWidth) * 2 + 12;
  return l;
}

QString ZeroFillBlanks(const QString& text, const QString& mask) {
  QString out = text;
  const int n = int(std::min(out.size(), mask.size()));
  // With the mask "####/##/##", "2024/ 1/ 5" becomes "2024/01/05".
  for (int i = 0; i < n; ++i)
    if (mask.at(i) == u'#' && out.at(i) == u' ') out[i] = u'0';
  return out;
}

bool ReadKikanDate(const QString& text, int style, TDateTime& value) {
  TDateTime v = 0;
  bool ok = false;
  switch (style) {
    case 0:
    case 1:
      ok = TryStrToDateTime(text, v);
      break;
    case 2:
    case 3:
      ok = TryStrToDate(text, v);
      break;
    case 4:
      ok = TryStrToDate(text + QStringLiteral("/01"), v);
      break;
    default:
      break;
  }
  // A failed read leaves the caller's value as it was.
  if (ok) value = v;
  return ok;
}
