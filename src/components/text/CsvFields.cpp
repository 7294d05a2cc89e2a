/*
 * Reads fields out of separated lines and sorts lines by one of them. WalkFields finds the field
 * borders and hands each field to a callback, which ends the walk by answering false; counting and
 * field access are both built on it. The typed getters and the sort convert the text from
 * GetCsvField, and nothing is cached, so each call scans from the start of its line.
 */
#include "components/text/CsvFields.h"

#include <algorithm>
#include <vector>

#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "components/text/TextUtils.h"

namespace {

constexpr int MaxCsvCount = 100001;

// Sets width even when the answer is false, because WalkFields steps by it.
bool IsSeparator(const QString& s, qsizetype i, bool crLfSep, qsizetype& width) {
  width = 1;
  const QChar c = s[i];
  if (c == u',' || c == u'\t') return true;
  if (crLfSep && c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') {
    width = 2;
    return true;
  }
  return false;
}

// Calls Take(start, length) for each field until it answers false.
template <typename F>
void WalkFields(const QString& s, bool crLfSep, F take) {
  qsizetype start = 0;
  qsizetype width = 1;
  for (qsizetype i = 0; i < s.size(); i += width) {
    if (IsSeparator(s, i, crLfSep, width)) {
      if (!take(start, i - start)) return;
      start = i + width;
    }
  }
  if (start < s.size()) take(start, s.size() - start);  // the last field had no closing comma
}

}  // namespace

int GetCsvCount(const QString& s) {
  int count = 0;
  WalkFields(s, false, [&](qsizetype, qsizetype) { return ++count < MaxCsvCount; });
  return count;
}

QString GetCsvField(const QString& s, int n, bool crLfSep) {
  // Without this, a negative n would fail the test below on the first call and return field 0.
  if (n < 0) return {};
  QString field;
  int index = 0;
  WalkFields(s, crLfSep, [&](qsizetype start, qsizetype len) {
    if (index++ < n) return true;
    field = Trim(s.mid(start, len));
    return false;
  });
  return field;
}

int GetCsvInt(const QString& s, int n) { return StrToIntDef(GetCsvField(s, n, true), 0); }

Currency GetCsvCurr(const QString& s, int n) { return StrToCurrDef(GetCsvField(s, n), Currency()); }

TDateTime GetCsvDate(const QString& s, int n) {
  QString field = GetCsvField(s, n);
  field.replace(u'-', u'/').replace(u'.', u'/');
  return StrToDateDef(field, 0);
}

bool SortCsvList(QStringList& list, int field, bool desc) {
  try {
    const int k = std::max(field, 0);
    std::vector<std::pair<Currency, qsizetype>> keys;
    keys.reserve(static_cast<size_t>(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) keys.emplace_back(CsvNumToCurr(GetCsvField(list[i], k, true)), i);
    // Only the key is compared, and desc swaps the operands instead of reversing the result, so
    // equal keys keep their order both ways.
    std::stable_sort(keys.begin(), keys.end(),
                     [desc](const auto& a, const auto& b) { return desc ? b.first < a.first : a.first < b.first; });
    QStringList sorted;
    sorted.reserve(list.size());
    for (const auto& key : keys) {
      // When the key column is cut, a line without a comma stays whole: indexOf gives -1, so mid
      // starts at 0.
      const QString& line = list[key.second];
      // The key column is dropped again; the rest of the line stays whole.
      sorted << (field < 0 ? line.mid(line.indexOf(u',') + 1) : line);
    }
    // Swapped in only when complete, so an exception before this leaves list as it was.
    list.swap(sorted);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
