/*
 * Works out whether and why a stock appears in the stock list. DiagnoseCd looks the code up once
 * and copies what it needs into a TCdDiagnosis; Path and the label methods then work from that
 * copy. When the lookup stops early, the defaults stay in place and Path reports None or NotFound.
 */
#include "maintenance/CdDiagnosis.h"

#include "components/GrpCodes.h"
#include "datastore/masters/MarketLists.h"
#include "platform/ClientDataSet.h"

namespace {
// The empty check matters because contains finds an empty string in every text, which would list a
// stock without a market.
bool Occurs(const QString& value, const QString& text) { return !value.isEmpty() && text.contains(value); }
}  // namespace

TCdPath TCdDiagnosis::Path() const {
  if (!Entered()) return TCdPath::None;
  if (!Found) return TCdPath::NotFound;
  // Trash comes before the listing tests, so a trashed stock reports InTrash even when its market
  // is listed.
  if (Trash) return TCdPath::InTrash;
  if (ListedByMarket || ListedByGroup) return TCdPath::Listed;
  return TCdPath::NotListed;
}

QString TCdDiagnosis::NamText() const { return QStringLiteral("銘 柄 名 [ %1 ]").arg(Nam); }

QString TCdDiagnosis::SjText() const {
  if (Sj != ItemCode) return QStringLiteral("市場区分[ %1 ・%2 ]").arg(GetSijoNam(Sj, Kn), ItemCaption);
  return QStringLiteral("市場区分[ %1 ]").arg(ItemCaption);
}

QString TCdDiagnosis::GrpOkText() const {
  const QString labels = Found && ListedByGroup ? GrpStrToLabels(Grp, 2) : QStringLiteral("*");
  return QStringLiteral("グループ[%1]\nリスト表示ＯＫ").arg(labels);
}

QString TCdDiagnosis::SjNgCaption() const {
  if (Found && SjNgEnabled()) return QStringLiteral("[%1]市場を\n[株価読込市場]へ追加").arg(ItemCaption);
  return QStringLiteral("○○市場を\n[株価読込市場]へ追加");
}

TCdDiagnosis DiagnoseCd(const QString& code, TClientDataSet* codeNames, const QString& marketList,
                        const QString& treeGroups) {
  TCdDiagnosis d;
  d.Code = code.trimmed();
  if (d.Code.isEmpty() || !codeNames || !codeNames->Active()) return d;
  if (!codeNames->Locate(QStringLiteral("Cd"), d.Code, loCaseInsensitive)) return d;
  d.Found = true;
  auto str = [codeNames](const char* f) { return codeNames->FieldByName(QLatin1String(f))->AsString(); };
  d.Nam = str("Nam");
  d.Sj = str("Sj");
  d.Kn = str("Kn");
  d.Grp = str("Grp");
  d.Trash = str("Dust") == QLatin1String("1");
  // This must run before the market test below, which reads ItemCode.
  d.ItemNo = GetCdSijoItem(codeNames, d.ItemCode);
  d.ItemCaption = GetKnSjOpCaption(d.ItemNo);
  d.ListedByMarket = Occurs(d.Sj, marketList) || Occurs(d.ItemCode, marketList);
  d.ListedByGroup = !d.Grp.isEmpty();
  // Empty treeGroups means no group filter is on, so nothing is hidden by it.
  d.HiddenByGroupFilter = !d.Trash && d.ListedByMarket && !treeGroups.isEmpty() && !AnyCharIn(treeGroups, d.Grp);
  return d;
}

QString AddMarketToList(const QString& list, const QString& itemCode) {
  if (itemCode.isEmpty() || Occurs(itemCode, list)) return list;
  return QStringLiteral("%1,%2").arg(list, itemCode);
}
