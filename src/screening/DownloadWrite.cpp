#include "screening/DownloadWrite.h"

namespace {

// (A - B) x 100 as the numerator of a percent ratio.
Currency Diff100(Currency a, Currency b) { return (a - b) * Currency(100); }

void WriteFields(TClientDataSet& cds, TMasterFields& fields, const TGetKB& R, bool hasPrices);

struct TPeriod {
  const char* Suffix;
  Currency St, Ed, Ed0, Dk, Dk0;
};

}  // namespace

bool GetKBHasPrices(const TGetKB& R) {
  const Currency zero;
  return R.Ret > 0 && (R.EdF > zero || R.EdD > zero || R.EdW > zero || R.EdM > zero);
}

void WriteGetKBRow(TClientDataSet& cds, TMasterFields& fields, const TGetKB& R, bool hasPrices) {
  cds.Edit();
  try {
    WriteFields(cds, fields, R, hasPrices);
  } catch (...) {
    cds.Post();  // what was written before the failure stays
    throw;
  }
  cds.Post();
}

namespace {

void WriteFields(TClientDataSet& cds, TMasterFields& fields, const TGetKB& R, bool hasPrices) {
  auto F = [&](const QString& name) { return fields.Field(cds, name); };
  if (hasPrices) {
    WriteCurrField(F(QStringLiteral("Ed")), R.EdD);
    WritePriceQuadField(F(QStringLiteral("SHLED")), R.StD, R.HiD, R.LoD, Currency(R.FirstDt));
    WritePriceQuadField(F(QStringLiteral("SHLEW")), R.StW, R.HiW, R.LoW, Currency(R.EndDt));
    WritePriceQuadField(F(QStringLiteral("SHLEM")), R.StM, R.HiM, R.LoM, Currency());
    const TPeriod periods[] = {{"D", R.StD, R.EdD, R.EdD0, R.DkD, R.DkD0},
                               {"W", R.StW, R.EdW, R.EdW0, R.DkW, R.DkW0},
                               {"M", R.StM, R.EdM, R.EdM0, R.DkM, R.DkM0}};
    for (const TPeriod& p : periods)
      WriteRatioField(F(QStringLiteral("Zen") + QLatin1String(p.Suffix)), Diff100(p.Ed, p.Ed0), p.Ed0);
    for (const TPeriod& p : periods) WriteCurrField(F(QStringLiteral("ZnM") + QLatin1String(p.Suffix)), p.Ed - p.Ed0);
    for (const TPeriod& p : periods)
      WriteRatioField(F(QStringLiteral("InYo") + QLatin1String(p.Suffix)), Diff100(p.Ed, p.St), p.St);
    for (const TPeriod& p : periods) WriteCurrField(F(QStringLiteral("Dk") + QLatin1String(p.Suffix)), p.Dk);
    // The volume ratios compare share counts in tenths of a share.
    const Currency hako = RoundTenths(R.Hako);
    for (const TPeriod& p : periods) {
      const Currency dk = RoundTenths(p.Dk);
      const Currency dk0 = RoundTenths(p.Dk0);
      const QString stem = QStringLiteral("ZDk") + QLatin1String(p.Suffix);
      WriteRatioField(F(stem + u'0'), Diff100(dk, dk0), dk0);
      WriteRatioField(F(stem + u'1'), dk * Currency(100), dk0);
    }
    for (const TPeriod& p : periods)
      WriteRatioField(F(QStringLiteral("ZDk") + QLatin1String(p.Suffix) + u'2'), RoundTenths(p.Dk) * Currency(100),
                      hako);
    for (const TPeriod& p : periods)
      WriteTradeValueField(F(QStringLiteral("BDai") + QLatin1String(p.Suffix)), p.Dk, p.Ed);
    WriteCurrField(F(QStringLiteral("Sb")), R.Sb);
  }
  const std::pair<const char*, Currency> figures[] = {{"Jika", R.Jika}, {"Hako", R.Hako}, {"TanG", R.TanG},
                                                      {"MinM", R.MinM}, {"Hait", R.Hait}, {"Hai1", R.Hai1},
                                                      {"PER", R.PER},   {"PBR", R.PBR},   {"ROE", R.ROE}};
  for (const auto& [name, value] : figures) WriteCurrField(F(QLatin1String(name)), value);
  const std::pair<const char*, const QString*> texts[] = {{"Kn", &R.Kn},   {"Sj", &R.Sj},     {"Gs", &R.Gs},
                                                          {"Nam", &R.Nam}, {"Kesn", &R.Kesn}, {"Txt", &R.Txt}};
  for (const auto& [name, text] : texts) WriteStrField(F(QLatin1String(name)), *text);
  if (hasPrices) {
    const std::pair<const char*, Currency> margins[] = {{"KzW", R.KzW},   {"UzW", R.UzW},   {"KzHW", R.KzHW},
                                                        {"KzHM", R.KzHM}, {"UzHW", R.UzHW}, {"UzHM", R.UzHM},
                                                        {"SbHW", R.SbHW}, {"SbHM", R.SbHM}};
    for (const auto& [name, value] : margins) WriteCurrField(F(QLatin1String(name)), value);
  }
  if (TField* up = F(QStringLiteral("Up")); up && R.Up != 0) up->SetAsDateTime(R.Up);
}

}  // namespace

bool RunAfterGetKB(TAfterGetKBHost& host, const TGetKB& R, const TAfterGetKBOptions& options) {
  const bool hasPrices = GetKBHasPrices(R);
  host.AddReadCount(R.PageCnt);
  if (!hasPrices && R.Kind == 1) {
    host.FunReadingOff();
    return hasPrices;
  }
  if (TClientDataSet* cds = host.LocateCd(R.Cd)) {
    WriteGetKBRow(*cds, host.MasterFields(), R, hasPrices);
    host.RowWritten(R.Cd);
  }
  const int page = host.PageNo();
  if ((page == 1 || page == 2) && host.ChartWindowShows(R.Cd)) {
    if (hasPrices && options.WebDetail && host.SaveMaster()) host.ShowCompanyInfo();
    const bool live = !R.Tm.isEmpty() && R.Kind >= 1 && R.Kind <= 3;
    if (live) {
      for (int i = 0; i < host.PaneCount(); ++i)
        if (host.PaneVisible(i) && host.PaneStyle(i) == chtFun) {
          host.PaneMinuteData(i, R.Tm);
          host.PaneAlarms(i, R.EdD);
        }
      for (int i = 0; i < host.PaneCount(); ++i)
        if (host.PaneVisible(i) && host.PaneStyle(i) == chtDay) host.PaneMinuteData(i, R.Tm);
      if (R.Kind == 3 && options.RealAfterWM)
        for (int i = 0; i < host.PaneCount(); ++i)
          if (host.PaneVisible(i) && (host.PaneStyle(i) == chtWeek || host.PaneStyle(i) == chtMon))
            host.PaneRecompute(i);
    } else if (hasPrices) {
      host.RedrawChartWindow();
    }
    host.SetLastReadTime(R.Up);
    if (R.Kind == 1) host.FunReadingOff();
  }
  return hasPrices;
}
