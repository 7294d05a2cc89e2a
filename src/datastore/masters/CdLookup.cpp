/*
 * Answers questions about codes and names from the open masters. FindCd_ places the clone cdsCd_
 * on a row, GetCdNam reads the name there, and the captions are built on GetCdNam. They share that
 * one cursor, so a later look-up moves the row an earlier FindCd_ found. A missing module or
 * closed table gives an empty or false answer.
 */
#include "datastore/masters/CdLookup.h"

#include "components/text/CdNamText.h"
#include "components/text/TextUtils.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

// Empty until SetShowWebPage registers an opener; OpenBrowsKsURL does nothing till then.
TShowWebPageFn gShowWebPage;

// Replaces every Pattern, letters compared without case.
QString ReplaceNoCase(QString s, const QString& pattern, const QString& with) {
  s.replace(pattern, with, Qt::CaseInsensitive);
  return s;
}

}  // namespace

bool FindCd_(const QString& code) {
  if (!LibDmF || !LibDmF->cdsCd_->Active()) return false;
  TClientDataSet& cds = *LibDmF->cdsCd_;
  const QString cd = CdFieldName(TCdField::Cd);
  // The exact spelling goes first, so where two codes differ only in case the one asked for wins.
  for (const QString& c : {code, code.toUpper(), code.toLower()})
    if (cds.Locate(cd, c)) return true;
  return cds.Locate(cd, code, loCaseInsensitive);
}

QString GetCdNam(const QString& code, int maxLen, bool skipZero) {
  // The cheap tests stand before FindCd_, so a rejected code leaves the cursor where it was.
  if (code.isEmpty() || (skipZero && code == CdCtrlCode) || !FindCd_(code)) return QString();
  const QString nam = FieldText(*LibDmF->cdsCd_, CdFieldName(TCdField::Nam));
  if (maxLen == 0) return nam;
  return LeftChars(nam, maxLen);
}

QString NormalizeCdNam(const QString& name) {
  QString s = ReplaceNoCase(name, QStringLiteral("&nbsp;"), QString());
  s.replace(u'?', QStringLiteral("－"));
  s = Trim(s);
  // Longer forms go before the shorter ones they contain.
  static const char* const suffixes[] = {"(株)",
                                         "（株）",
                                         "インデックスファンド",
                                         "インデックス",
                                         "投資法人",
                                         "上場投資信託",
                                         "上場指数投資信託",
                                         "上場投信",
                                         "上場信託",
                                         "上場",
                                         "受益証券",
                                         "投資証券",
                                         "ETFS",
                                         "ETF",
                                         "ETN",
                                         "*"};
  // Each text is removed wherever it stands in the name, not just at its end, and only in this
  // exact case.
  for (const char* sfx : suffixes) s.remove(QString::fromUtf8(sfx), Qt::CaseSensitive);
  // Two passes bring a run of two to four blanks down to one: four become two here, then one on
  // the next line.
  s.replace(QStringLiteral("   "), QStringLiteral(" "));
  s.replace(QStringLiteral("  "), QStringLiteral(" "));
  s = Trim(s);
  return TrimZenBlank(s);
}

QString MakeCdCaption(const QString& code, const QString& name, bool withCode) {
  // Without a code the name stands alone, and without a name the master's name is used with no
  // code before it, even when withCode is set.
  if (withCode && !code.isEmpty() && !name.isEmpty()) return MakeCdNam(code, name);
  if (!name.isEmpty()) return name;
  return GetCdNam(code, 0, false);
}

QString GetCdCaption(const QString& code) { return MakeCdCaption(code, GetCdNam(code, 0, false), TreeCodeDsp); }

QString GetTrNam(const QString& tr) {
  // Answered before the table is looked at, so it works while cdsTr is closed.
  if (tr == u"*") return QStringLiteral("信用買建");
  if (tr.isEmpty() || !LibDmF || !LibDmF->cdsTr->Active()) return QString();
  TClientDataSet& cds = *LibDmF->cdsTr;
  if (!cds.Locate(QStringLiteral("Tr"), tr)) return QString();
  return FieldText(cds, QStringLiteral("Nam"));
}

bool MatchCdMask(const QString& mask, const QString& code) {
  if (!mask.contains(u'?')) return false;
  QString copy = code;
  const qsizetype n = std::min(mask.size(), copy.size());
  // Copies the mask's "?" into the code, then compares whole texts. Mask "13?2" turns code "1332"
  // into "13?2", a match; mask "13?" gives "13?2" too, which differs in length and fails.
  for (qsizetype i = 0; i < n; ++i)
    if (mask[i] == u'?') copy[i] = u'?';
  return mask.compare(copy, Qt::CaseInsensitive) == 0;
}

void FindCdList(const QString& text, QStringList& list, bool withZero) {
  list.clear();
  if (text.isEmpty() || !LibDmF || !LibDmF->cdsCd->Active()) return;
  TClientDataSet& cds = *LibDmF->cdsCd;
  const TField* cdF = cds.FieldByName(CdFieldName(TCdField::Cd));
  const TField* namF = cds.FieldByName(CdFieldName(TCdField::Nam));
  for (cds.First(); !cds.Eof(); cds.Next()) {
    const QString cd = cdF->AsString();
    if (!withZero && cd == CdCtrlCode) continue;
    const QString nam = namF->AsString();
    // Text without "?" can match by name only, and there upper and lower case count, unlike in the
    // mask.
    if (MatchCdMask(text, cd) || nam.contains(text, Qt::CaseSensitive)) list.append(MakeCdNam(cd, nam));
  }
}

QString ExpandCdInUrl(const QString& url, const QString& code) {
  QString result = url;
  if (code.isEmpty()) return result;
  if (url.contains(QLatin1String("%5d"), Qt::CaseInsensitive)) {
    const qsizetype dot = code.indexOf(u'.');
    bool ok = false;
    // A code with no dot, or with no number before it, leaves n at 0 and gives "00000".
    int n = dot < 0 ? 0 : code.left(dot).trimmed().toInt(&ok);
    if (!ok) n = 0;
    // Widened to 64 bits because the smallest int has no positive counterpart in 32. The sign is
    // added after the padding, so -5 gives "-00005".
    QString digits = QStringLiteral("%1").arg(std::abs(static_cast<qint64>(n)), 5, 10, QChar(u'0'));
    if (n < 0) digits.prepend(u'-');
    result.replace(QLatin1String("%5d"), digits, Qt::CaseInsensitive);
    return result;
  }
  if (url.contains(QLatin1String("%s"), Qt::CaseInsensitive))
    result.replace(QLatin1String("%s"), code, Qt::CaseInsensitive);
  return result;
}

void OpenBrowsKsURL() {
  if (gShowWebPage) gShowWebPage(BrowsKsURL, QString(), false);
}

void SetShowWebPage(TShowWebPageFn fn) { gShowWebPage = std::move(fn); }
