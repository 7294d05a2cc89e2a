/*
 * Finds the next or previous caption that holds a search text, wrapping once past the end of the
 * list and giving -1 when nothing matches.
 */
#include "indicatorwindow/TreeSearch.h"

#include "components/text/TextUtils.h"

QString TreeSearchText(const QString& typed) { return TrimZenBlank(typed); }

int FindTreeCaption(const QStringList& captions, int from, bool forward, const QString& text) {
  const int n = int(captions.size());
  if (text.isEmpty() || n == 0) return -1;
  const auto hit = [&](int i) { return captions.at(i).contains(text, Qt::CaseSensitive); };
  if (forward) {
    // With from at -1 the walk begins at index 1, so index 0 is reached by the second loop.
    const int start = from < 0 ? 0 : from;
    for (int i = start + 1; i < n; ++i)
      if (hit(i)) return i;
    for (int i = 0; i < n; ++i)
      if (hit(i)) return i;
  } else {
    const int start = from < 0 ? n : from;
    for (int i = start - 1; i >= 0; --i)
      if (hit(i)) return i;
    for (int i = n - 1; i >= 0; --i)
      if (hit(i)) return i;
  }
  return -1;
}
