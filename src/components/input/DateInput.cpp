/*
 * Checks the text of a date edit in the order year, month, day. A valid date is rewritten in a
 * blank-padded form; at the first bad part the edit is coloured and that part selected.
 */
#include "components/input/DateInput.h"

#include "components/WidgetLink.h"
#include "components/numbers/Dates.h"

namespace {

int PartNumber(const QString& s, int pos, int len) {
  bool ok = false;
  const int n = s.mid(pos, len).trimmed().toInt(&ok);
  return ok ? n : 0;
}

// Whether the normal form reads as a date after 30 December 1899 (day 0).
bool ReadsAsDate(int y, int m, int d) {
  // Two-digit years need their century first, as whether 29 February exists depends on the full
  // year.
  if (y < 100) y = ExpandTwoDigitYear(y);
  TDateTime value = 0;
  return TryEncodeDate(y, m, d, value) && value > 0;
}

}  // namespace

void CheckDateInput(TDateInputEdit& edit, bool& ok, QString& msg, TDatType datType, const QColor& errColor) {
  ok = true;
  msg.clear();
  if (datType != dtDate) return;

  // Restored after each SetText, so that rewriting the text here does not change whether the edit
  // counts as modified.
  const bool modified = edit.Modified();
  const QString t = edit.Text();
  // Ten characters mean "yyyy/mm/dd"; other lengths are read at the positions of "yy/mm/dd".
  const bool longYear = t.size() == 10;
  const int yearLen = longYear ? 4 : 2;
  const int monthPos = longYear ? 5 : 3, dayPos = longYear ? 8 : 6;
  const QString yearText = t.mid(0, yearLen).trimmed();
  const int y = PartNumber(t, 0, yearLen), m = PartNumber(t, monthPos, 2), d = PartNumber(t, dayPos, 2);
  const QString n = longYear ? QString::asprintf("%4d/%2d/%2d", y, m, d) : QString::asprintf("%2d/%2d/%2d", y, m, d);

  if (y == 0 && m == 0 && d == 0) return;  // the empty date

  int selStart = -1, selLen = 2;
  if (yearText.isEmpty()) {
    msg = QStringLiteral("「年」入力が異常です");
    selStart = 0;
    selLen = yearLen;
  } else if (m < 1 || m > 12) {
    msg = QStringLiteral("「月」入力が異常です");
    selStart = monthPos;
  } else if (d < 1 || d > 31 || !ReadsAsDate(y, m, d)) {
    msg = QStringLiteral("「日」入力が異常です");
    selStart = dayPos;
  }

  if (selStart < 0) {
    // For example "24/02/03" becomes "24/ 2/ 3". A year of 0 passes but is left as typed.
    if (t != n && y > 0 && m > 0 && d > 0) edit.SetText(n);
    edit.SetModified(modified);
    return;
  }
  ok = false;
  WidgetLink().Beep();
  edit.SetColor(errColor);
  edit.SetText(t);
  edit.SetModified(modified);
  edit.Select(selStart, selLen);
}
