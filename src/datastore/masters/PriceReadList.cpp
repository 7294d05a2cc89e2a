/*
 * Walks the stock master once, dropping rows by their own fields, then admitting the rest by group
 * or, failing that, by market.
 */
#include "datastore/masters/PriceReadList.h"

#include "datastore/chartshared/BarMath.h"
#include "datastore/masters/MarketLists.h"
#include "platform/ClientDataSet.h"

TCdNams PriceReadCdNams(TClientDataSet& Cds, const QString& PresetMarkets, bool AbnormalShown) {
  TCdNams list;
  if (!Cds.Active()) return list;
  const int keep = Cds.RecNo();
  TField* cd = Cds.FieldByName(QStringLiteral("Cd"));
  TField* nam = Cds.FieldByName(QStringLiteral("Nam"));
  TField* grp = Cds.FieldByName(QStringLiteral("Grp"));
  TField* dust = Cds.FieldByName(QStringLiteral("Dust"));
  TField* shlew = Cds.FieldByName(QStringLiteral("SHLEW"));
  const QString markets = PresetMarkets.trimmed();
  for (Cds.First(); !Cds.Eof(); Cds.Next()) {
    const QString code = cd->AsString();
    if (code == QLatin1String("0000") || dust->AsString() == QLatin1String("1")) continue;
    const QString groups = grp->AsString();
    if (!AbnormalShown && groups.contains(QLatin1Char('z'))) continue;
    // Strips both letters, so "zZ" leaves nothing and needs a market match, while "zA" leaves "A"
    // and counts as grouped once abnormal stocks are shown.
    const bool grouped = !QString(groups).remove(QLatin1Char('z')).remove(QLatin1Char('Z')).isEmpty();
    if (grouped || (!markets.isEmpty() && IsCdInKnSjOp(Cds, -1, markets, true)))
      AddCdNam(list, code, nam->AsString(), GetCsvInt3(shlew->AsString()));
  }
  // The loop moved the caller's cursor, so the row noted before it is restored.
  if (keep > 0) Cds.SetRecNo(keep);
  return list;
}
