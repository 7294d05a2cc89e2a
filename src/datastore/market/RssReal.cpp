/*
 * Answers questions about the rows of RssReals by scanning the table afresh on each call, so a
 * changed setting shows at once. The look-ups differ in how strictly they match a code and in
 * whether the row must be active.
 */
#include "datastore/market/RssReal.h"

#include "datastore/market/MarketClass.h"
#include "datastore/settings/Settings.h"

bool IsRssRowActive(int index) {
  if (index < 0 || index >= RssRealCount) return false;
  const TRssRealRec& r = RssReals[index];
  return !r.Code.isEmpty() && !r.RssCd.isEmpty() && r.Activ;
}

bool IsRssActive() {
  for (int i = 0; i < RssRealCount; ++i)
    if (IsRssRowActive(i)) return true;
  return false;
}

// The lowest matching row wins. As the broker code is not tested, a row found here can still fail
// IsRssRowActive.
bool FindRssRow(const QString& code, int& index) {
  index = -1;
  if (code.isEmpty()) return false;  // an unused row has no code to match
  for (int i = 0; i < RssRealCount; ++i) {
    if (RssReals[i].Activ && RssReals[i].Code == code) {
      index = i;
      return true;
    }
  }
  return false;
}

bool IsRssCode(const QString& code) {
  if (!RakutenKyoka || code.isEmpty()) return false;
  for (int i = 0; i < RssRealCount; ++i)
    if (IsRssRowActive(i) && RssReals[i].Code.compare(code, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString GetRssDspCode(const QString& code) {
  QString r = code;
  if (!code.isEmpty()) {
    for (const TRssRealRec& row : RssReals) {
      if (row.Code == code) {
        r = row.RssCd;
        break;
      }
    }
  }
  // Applies to a broker code and to an unmapped code alike: USDJPY=X gives USD/JPY, and text after
  // the marker is dropped.
  const qsizetype at = r.indexOf(u"JPY=X");
  if (at >= 0) r = r.left(at) + QStringLiteral("/JPY");
  return r;
}

int GetRssActiveCount(const QString& broker) {
  if (!RakutenKyoka || broker != u"楽天") return 0;
  int n = 0;
  for (int i = 0; i < RssRealCount; ++i)
    if (IsRssRowActive(i)) ++n;
  return n;
}

uint8_t GetRssSijoKbn(int index, bool check) {
  if (!check) return 1;
  // Also keeps an index outside the table from reaching the array access below.
  if (!IsRssRowActive(index)) return 0;
  return IsSakimonoCd(RssReals[index].RssCd, false) ? 4 : 1;
}
