/*
 * Turns four sections of entries and their open or closed state into one flat drop-down list, and
 * a chosen caption back into a code. The usual round is SetEntries, DropDownItems, ReselectIndex
 * and then GetCd. GetCd changes the state when the caption is a header, so the list has to be
 * built again before the toggle shows.
 */
#include "app/navigation/CodeCombos.h"

#include "components/text/CdNamText.h"

namespace {
struct TSectionText {
  QString Header;
  QString Key;  // what a chosen caption is recognised by
};
const std::array<TSectionText, TCdExSections::Count>& Sections() {
  // The order of the rows is the section number that also indexes Entries and Open.
  static const std::array<TSectionText, TCdExSections::Count> s{{
      {QStringLiteral("-----< 国内 指標・先物 >---------------------"), QStringLiteral("< 国内 指標・先物 >")},
      {QStringLiteral("-----< 外国指標 >---------------------"), QStringLiteral("< 外国指標 >")},
      {QStringLiteral("-----< グループ指数 >-------------------"), QStringLiteral("< グループ指数 >")},
      {QStringLiteral("-----< 外国為替 >---------------------------"), QStringLiteral("< 外国為替 >")},
  }};
  return s;
}
}  // namespace

QString SpecialCdNam(const QString& code) {
  if (code.compare(u"HomePage", Qt::CaseInsensitive) == 0) return QStringLiteral("ホーム･ページ");
  if (code.compare(u"Support", Qt::CaseInsensitive) == 0) return QStringLiteral("サポート掲示板");
  return {};
}

const QString& TCdExSections::Header(int section) { return Sections()[size_t(section)].Header; }

void TCdExSections::SetEntries(int section, QStringList entries) {
  if (section < 0 || section >= Count) return;
  entries.sort(Qt::CaseSensitive);
  Entries[size_t(section)] = std::move(entries);
}

std::vector<TCdExSections::TItem> TCdExSections::DropDownItems() const {
  std::vector<TItem> items;
  for (int s = 0; s < Count; ++s) {
    items.push_back({Header(s), Open[size_t(s)] ? OpenImage : ClosedImage});
    if (!Open[size_t(s)]) continue;
    for (const QString& e : Entries[size_t(s)]) items.push_back({e, -1});
  }
  return items;
}

int TCdExSections::ReselectIndex(const std::vector<TItem>& items, const QString& remembered) {
  // Every string contains the empty one, so without this test an empty caption would select item
  // 0.
  if (remembered.isEmpty()) return -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Caption.contains(remembered)) return int(i);
  return -1;
}

QString TCdExSections::GetCd(const QString& caption) {
  for (int s = 0; s < Count; ++s)
    if (caption.contains(Sections()[size_t(s)].Key, Qt::CaseInsensitive)) {
      Open[size_t(s)] = !Open[size_t(s)];
      return {};
    }
  return CdOfCdNam(caption);
}
