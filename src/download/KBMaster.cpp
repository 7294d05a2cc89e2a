// A Japanese stock's master data (name, market, industry, kind) and its
// company profile from the Japanese quote site.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QThread>

#include "components/ErrorReport.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/MarketClass.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "download/WebDm.h"
#include "download/WebText.h"
#include "platform/TextCodec.h"
#include "platform/Thread.h"

namespace {

// One "key=name" list row, split so the name can be searched for in raw page bytes and the key
// handed back.
struct TListRow {
  QString Key;
  QByteArray Name;  // Shift_JIS, as the pages are searched
};

// Cuts at the first "=": "P1=東証PRM外国" gives Key "P1". A row without "=" or with an empty key is
// dropped.
std::vector<TListRow> Rows(const QStringList& rows) {
  std::vector<TListRow> out;
  for (const QString& r : rows) {
    const qsizetype eq = r.indexOf(QLatin1Char('='));
    if (eq > 0) out.push_back({r.left(eq), ToSjis(r.mid(eq + 1))});
  }
  return out;
}

// The markets in the order they are tried: the master's list, then the
// foreign-stock sections (after their plain names, which they contain).
const std::vector<TListRow>& MarketRows() {
  // Built on the first call and kept, so later changes to the list do not show here.
  static const std::vector<TListRow> rows = [] {
    QStringList list = SijoListRows();
    list << QStringLiteral("P1=東証PRM外国") << QStringLiteral("P2=東証STD外国") << QStringLiteral("P3=東証GRT外国");
    return Rows(list);
  }();
  return rows;
}

const std::vector<TListRow>& IndustryRows() {
  static const std::vector<TListRow> rows = Rows(GyoshListRows());
  return rows;
}

// List order decides, not position in the text: the first row whose name occurs anywhere wins. No
// match gives an empty key.
QString FirstRowIn(const std::vector<TListRow>& rows, const QByteArray& text) {
  for (const TListRow& r : rows)
    if (!r.Name.isEmpty() && text.contains(r.Name)) return r.Key;
  return {};
}

// The value of one profile item in the tag-free profile page.
QByteArray ProfileValue(const QByteArray& text, const QByteArray& item) {
  // The constant is searched for the item, so an empty item would match here; GetProfile drops
  // blank items first.
  if (Sjis("決算").contains(item)) {
    const QByteArray unit = Sjis("単元株数");
    int a = 0;
    // The word can occur elsewhere on the page. Only an occurrence with the unit label in the 20
    // bytes after it counts, and the value is what lies between them.
    for (int i = 0; i < 10; ++i) {
      const int at = PosFrom(item, text, a);
      if (at == 0) break;
      const QByteArray after = CopyFrom(text, at + static_cast<int>(item.size()), 20);
      const qsizetype u = after.indexOf(unit);
      if (u >= 0) return after.left(u).trimmed();
      a = at + 100;
    }
    return {};
  }
  const bool section = Sjis("【特色】,【連結事業】").contains(item);
  const bool abroad = !section && Sjis("【海外】").contains(item);
  if (!section && !abroad) return {};
  const int at = PosFrom(item, text);
  if (at == 0) return {};
  // The search starts behind the item, or a section would end at its own opening bracket.
  const int end = PosFrom(section ? Sjis("【") : Sjis("企業情報"), text, at + static_cast<int>(item.size()));
  // Positions count from 1, hence at - 1. The heading stays part of the value, and without an end
  // mark the rest of the page is taken.
  return (end == 0 ? text.mid(at - 1) : CopyFrom(text, at, end - at)).trimmed();
}

}  // namespace

// R is filled only once name, market and industry are all found, so a false return leaves it
// unchanged.
bool TWebDmF::ParseKBMaster(const QString& Code, const QByteArray& Text, TGetKB& R) {
  const QByteArray open = Sjis("【");
  const int first = PosFrom(open, Text);
  if (first == 0) return false;
  const QByteArray name = DropAngles(Text.left(first - 1)).trimmed();

  // For code 1234 the key is "【1234."; the dot keeps a longer code with the same start from
  // matching.
  const QByteArray key = open + ToSjis(Code) + '.';
  const QByteArray change = Sjis("前日比");
  QString market;
  QByteArray area;
  int p = 0;
  for (int i = 0; i < 10 && market.isEmpty(); ++i) {
    const int at = PosFrom(key, Text, p);
    if (at > 0) {
      // The slice that yields the market ends the loop, and the industry is then looked up in that
      // same slice.
      area = CopyFrom(Text, at, 350);
      if (area.contains(change)) market = FirstRowIn(MarketRows(), area);
    }
    p = at + 200;
  }
  if (name.isEmpty() || market.isEmpty()) return false;

  QString industry;
  if (Code == QLatin1String("8301") || Code == QLatin1String("8421"))
    industry = QStringLiteral("7050");
  else
    industry = FirstRowIn(IndustryRows(), area).left(4);
  if (industry.isEmpty()) return false;
  // Industry keys are cut to four characters, which leaves both of these whole. A fund is stored
  // without a market, although one had to be found above.
  const bool fund = industry == QLatin1String("ETF") || industry == QLatin1String("REIT");
  R.Kn = fund ? QStringLiteral("A2") : QStringLiteral("A0");
  R.Sj = fund ? QString() : market;
  R.Gs = industry;
  R.Nam = NormalizeCdNam(FromSjis(name));
  return true;
}

// The result tells whether the page was parsed, not whether the master was updated.
bool TWebDmF::GetKBMaster(const QString& Code, TGetKB& R, bool Update) {
  SetErrRtn(QStringLiteral("GetKBMaster"), 5800);
  if (GetSijoKbn(Code) != 1) return false;
  SetSitesOk(true);
  const QByteArray page = InetReadHTML_(SiteUrl(Options.JPSiteUrl, QStringLiteral("quote/") + UrlPart(Code)), 1, Code);
  const QByteArray text = StripTagsKeepGt(page);
  if (text.isEmpty() || WebErrKind(page) != 0) return false;
  InitGetKB(R, 3, Code);
  const bool found = ParseKBMaster(Code, text, R);
  // The stock master belongs to the main thread.
  if (!Update || !found || !OnMainThread() || !LibDmF) return found;
  TClientDataSet& cd = *LibDmF->cdsCd;
  if (!cd.Active()) return found;
  using F = TCdField;
  auto set = [&](F field, const QString& v) { cd.FieldByName(CdFieldName(field))->SetAsString(v); };
  if (cd.Locate(CdFieldName(F::Cd), Code, loCaseInsensitive)) {
    // An existing row keeps its groups and index flags; setting Dust to "0" takes it out of the
    // recycle bin.
    cd.Edit();
    set(F::Kn, R.Kn);
    set(F::Sj, R.Sj);
    set(F::Gs, R.Gs);
    set(F::Nam, R.Nam);
    set(F::Dust, QStringLiteral("0"));
  } else {
    cd.Append();
    set(F::Kn, R.Kn);
    set(F::Sj, R.Sj);
    set(F::Gs, R.Gs);
    set(F::Ns, {});
    set(F::Cd, Code);
    set(F::Nam, R.Nam);
    set(F::Grp, {});
    for (F flag : {F::N225, F::JPX4, F::Tpx, F::HSI, F::DJIA, F::NQ100, F::SP500, F::Rate, F::Dust})
      set(flag, QStringLiteral("0"));
  }
  cd.Post();
  return found;
}

// Values are joined by commas in the order of Items. One not found leaves an empty place, so
// callers can split by position.
QString TWebDmF::GetProfile(const QString& Code, const QString& Items) {
  const QByteArray page =
      InetReadHTML_(SiteUrl(Options.JPSiteUrl, QStringLiteral("quote/%1.T/profile").arg(UrlPart(Code))), 1, Code);
  const QByteArray text = StripTags(page);
  if (text.isEmpty() || WebErrKind(page) != 0 || JobCancelled.load()) return {};
  const QStringList items = Items.split(QLatin1Char(','));
  QByteArray result;
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString item = items[i].trimmed();
    if (item.isEmpty()) continue;
    const QByteArray value = ProfileValue(text, ToSjis(item));
    // Testing i rather than an empty result keeps the places: if the first of two values is
    // missing, the result is ",value".
    result = i == 0 ? value : result + ',' + value;
  }
  return FromSjis(result);
}

bool TWebDmF::GetKBProfile(const QString& Code, TGetKB& R) {
  const QStringList f =
      GetProfile(Code, QStringLiteral("決算,【特色】,【連結事業】, 【海外】")).split(QLatin1Char(','));
  R.Kesn = f.value(0);
  // Three empty sections still leave line breaks, hence the trim in the test below.
  R.Txt = f.mid(1, 3).join(QStringLiteral("\r\n"));
  return !R.Kesn.isEmpty() && !R.Txt.trimmed().isEmpty();
}
