/*
 * Stores one price-read summary in the stock's master row and then brings the chart window up to
 * date through the host. RunAfterGetKB makes the price test once and hands the result to the row
 * writer. The row is posted before the host is told of it and before the save that precedes
 * refilling the company panel. What the chart gets depends on the read: minute data for single
 * panes, or a whole redraw.
 */
#include "screening/DownloadWrite.h"

namespace {

// (A - B) x 100 as the numerator of a percent ratio.
Currency Diff100(Currency a, Currency b) { return (a - b) * Currency(100); }

void WriteFields(TClientDataSet& cds, TMasterFields& fields, const TGetKB& R, bool hasPrices);

// One bar period of the summary, so that the same formulas run for day, week and month. Ed0 and
// Dk0 are the bases Ed and Dk are compared with: Ed 1050 against Ed0 1000 gives Zen 5 (percent)
// and ZnM 50.
struct TPeriod {
  int Style;  // 0 daily, 1 weekly, 2 monthly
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
  using F = TCdField;
  auto Fd = [&](TCdField id, int style = -1, int digit = 0) { return fields.Field(cds, id, style, digit); };
  if (hasPrices) {
    WriteCurrField(Fd(F::Ed), R.EdD);
    // The fourth value is not tested for zero; the monthly text has no date to carry and ends in
    // "0,".
    WritePriceQuadField(Fd(F::SHLED), R.StD, R.HiD, R.LoD, Currency(R.FirstDt));
    WritePriceQuadField(Fd(F::SHLEW), R.StW, R.HiW, R.LoW, Currency(R.EndDt));
    WritePriceQuadField(Fd(F::SHLEM), R.StM, R.HiM, R.LoM, Currency());
    const TPeriod periods[] = {{0, R.StD, R.EdD, R.EdD0, R.DkD, R.DkD0},
                               {1, R.StW, R.EdW, R.EdW0, R.DkW, R.DkW0},
                               {2, R.StM, R.EdM, R.EdM0, R.DkM, R.DkM0}};
    for (const TPeriod& p : periods) WriteRatioField(Fd(F::Zen, p.Style), Diff100(p.Ed, p.Ed0), p.Ed0);
    for (const TPeriod& p : periods) WriteCurrField(Fd(F::ZnM, p.Style), p.Ed - p.Ed0);
    for (const TPeriod& p : periods) WriteRatioField(Fd(F::InYo, p.Style), Diff100(p.Ed, p.St), p.St);
    for (const TPeriod& p : periods) WriteCurrField(Fd(F::Dk, p.Style), p.Dk);
    // The volume ratios compare share counts in tenths of a share.
    const Currency hako = RoundTenths(R.Hako);
    // For Dk 150 and Dk0 100, digit 0 gets the change, 50, and digit 1 the level, 150. A Dk0 that
    // rounds to 0 leaves both fields as they were.
    for (const TPeriod& p : periods) {
      const Currency dk = RoundTenths(p.Dk);
      const Currency dk0 = RoundTenths(p.Dk0);
      WriteRatioField(Fd(F::ZDk, p.Style, 0), Diff100(dk, dk0), dk0);
      WriteRatioField(Fd(F::ZDk, p.Style, 1), dk * Currency(100), dk0);
    }
    for (const TPeriod& p : periods)
      WriteRatioField(Fd(F::ZDk, p.Style, 2), RoundTenths(p.Dk) * Currency(100), hako);
    for (const TPeriod& p : periods) WriteTradeValueField(Fd(F::BDai, p.Style), p.Dk, p.Ed);
    WriteCurrField(Fd(F::Sb), R.Sb);
  }
  const std::pair<TCdField, Currency> figures[] = {{F::Jika, R.Jika}, {F::Hako, R.Hako}, {F::TanG, R.TanG},
                                                   {F::MinM, R.MinM}, {F::Hait, R.Hait}, {F::Hai1, R.Hai1},
                                                   {F::PER, R.PER},   {F::PBR, R.PBR},   {F::ROE, R.ROE}};
  for (const auto& [id, value] : figures) WriteCurrField(Fd(id), value);
  const std::pair<TCdField, const QString*> texts[] = {{F::Kn, &R.Kn},   {F::Sj, &R.Sj},     {F::Gs, &R.Gs},
                                                       {F::Nam, &R.Nam}, {F::Kesn, &R.Kesn}, {F::Txt, &R.Txt}};
  for (const auto& [id, text] : texts) WriteStrField(Fd(id), *text);
  if (hasPrices) {
    const std::pair<TCdField, Currency> margins[] = {{F::KzW, R.KzW},   {F::UzW, R.UzW},   {F::KzHW, R.KzHW},
                                                     {F::KzHM, R.KzHM}, {F::UzHW, R.UzHW}, {F::UzHM, R.UzHM},
                                                     {F::SbHW, R.SbHW}, {F::SbHM, R.SbHM}};
    for (const auto& [id, value] : margins) WriteCurrField(Fd(id), value);
  }
  // Tested here for null and 0, as no write routine takes a date; this runs without prices too.
  if (TField* up = Fd(F::Up); up && R.Up != 0) up->SetAsDateTime(R.Up);
}

}  // namespace

bool RunAfterGetKB(TAfterGetKBHost& host, const TGetKB& R, const TAfterGetKBOptions& options) {
  const bool hasPrices = GetKBHasPrices(R);
  host.AddReadCount(R.PageCnt);
  // A Kind 1 read without prices ends here: the row, the chart and the last read time stay
  // untouched.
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
    // The operands run in order: the save starts only when there are prices and the option is set,
    // and the panel is refilled only after the save succeeded.
    if (hasPrices && options.WebDetail && host.SaveMaster()) host.ShowCompanyInfo();
    // Kinds 2 and 3 can be live without prices; a Kind 1 read that gets this far has them.
    const bool live = !R.Tm.isEmpty() && R.Kind >= 1 && R.Kind <= 3;
    if (live) {
      // Alarms follow the minute data of the same pane, so that they judge the merged bars.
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
