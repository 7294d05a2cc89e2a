/*
 * Folds date-ordered daily bars into one weekly and one monthly accumulator and writes each out
 * when the next day falls in another period. DayToWeekMon drives the walk: AddBar folds a day in,
 * WriteBar stores a finished bar under its date, and RenameLastRow first moves the stored last row
 * to that date. All row searches rely on the datasets being sorted by date. The margin comparisons
 * come last, because they read the rows just written.
 */
#include "download/WeekMonthFiles.h"

#include <algorithm>
#include <cmath>

#include "components/ErrorReport.h"
#include "components/numbers/DateTexts.h"
#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/files/PriceFile.h"
#include "download/WebReport.h"
#include "platform/Exception.h"

namespace {

const QString DtName = PriceFieldName(TPriceField::Dt);

// Cuts off the time of day, so that dates compare as whole day numbers.
int DayNo(TDateTime d) { return static_cast<int>(std::floor(d)); }

// The price fields of an open dataset, resolved once.
struct TPriceFieldRefs : TPriceFileFields {
  using TPriceFileFields::TPriceFileFields;

  void Read(TDataPrice& b) const {
    b.Dt = Dt->AsInteger();
    b.St = St->AsCurrency();
    b.Hi = Hi->AsCurrency();
    b.Lo = Lo->AsCurrency();
    b.Ed = Ed->AsCurrency();
    b.Dk = Dk->AsCurrency();
    b.Ch = Ch->AsCurrency();
    b.Uz = Uz->AsCurrency();
    b.Kz = Kz->AsCurrency();
    b.Uzz = Uzz->AsCurrency();
    b.Kzz = Kzz->AsCurrency();
    b.Sb = Sb->AsCurrency();
  }
};

void EnsureDtOrder(TClientDataSet& cds) {
  if (cds.IndexFieldNames().compare(DtName, Qt::CaseInsensitive) != 0) cds.SetIndexFieldNames(DtName);
}

// The 1-based position, in the Dt order, of the first row dated Value or
// later; RecordCount + 1 when there is none.
int FindDtPos(TClientDataSet& cds, const TField* dt, int value) {
  // Binary search in which hi starts one past the last row, so "none" needs no extra test. With
  // days 10, 20, 30 and value 20, row 2 is probed first (hi = 2), then row 1 (lo = 2), giving 2.
  // An empty dataset gives 1 without a read. The cursor stays on the last row probed, so callers
  // must set the record number themselves.
  int lo = 1;
  int hi = cds.RecordCount() + 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    cds.SetRecNo(mid);
    if (dt->AsInteger() < value)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool IsWholeBar(const TDataPrice& b) { return b.Dt > 0 && b.St > 0 && b.Hi > 0 && b.Lo > 0 && b.Ed > 0; }

// When the last row lies in Dt's week (month) under another date, it takes
// Dt: the period keeps one row when its first trading day changed.
void RenameLastRow(TClientDataSet& cds, TDateTime dt, bool monthly) {
  if (cds.IsEmpty()) return;
  TField* f = cds.FieldByName(DtName);
  cds.Last();
  const int last = f->AsInteger();
  const int want = DayNo(dt);
  // WriteBar finds rows by exact date. If the stored week is dated Tuesday and the bar now begins
  // on Monday, the row must move to Monday first, or a second row for the same week would be
  // appended.
  if (last == want || !(monthly ? SameMonth(last, want) : SameWeek(last, want))) return;
  cds.Edit();
  f->SetAsInteger(want);
  cds.Post();
}

// The margin figures of the last row against the last earlier row where any
// of them differs; the three outputs stay as they are when none differs.
void CompareMargins(TClientDataSet& cds, Currency& kzH, Currency& uzH, Currency& sbH) {
  if (cds.IsEmpty()) return;
  TField* kz = cds.FieldByName(PriceFieldName(TPriceField::Kz));
  TField* uz = cds.FieldByName(PriceFieldName(TPriceField::Uz));
  TField* sb = cds.FieldByName(PriceFieldName(TPriceField::Sb));
  cds.Last();
  const Currency lastKz = kz->AsCurrency(), lastUz = uz->AsCurrency(), lastSb = sb->AsCurrency();
  // Walks back from the row before the last; a row is passed over only when all three figures
  // match.
  for (int r = cds.RecNo() - 1; r >= 1; --r) {
    cds.SetRecNo(r);
    if (kz->AsCurrency() == lastKz && uz->AsCurrency() == lastUz && sb->AsCurrency() == lastSb) continue;
    kzH = kz->AsCurrency();
    uzH = uz->AsCurrency();
    // The change in percent of the earlier figure: from 2 to 2.5 gives 0.5 x 100 / 2 = 25.
    sbH = DivCurrDef((lastSb - sb->AsCurrency()) * 100, sb->AsCurrency(), Currency());
    return;
  }
}

// Swallows its own failure, so that the error handler of DayToWeekMon still reaches the other
// datasets and the report.
void CancelEdit(TClientDataSet& cds) {
  try {
    if (cds.State() == TDataSetState::dsEdit || cds.State() == TDataSetState::dsInsert) cds.Cancel();
  } catch (const std::exception&) {
  }
}

}  // namespace

// Days must be added in date order: date and open stay with the first day that has them, while
// close and margin figures are overwritten by each later day.
bool AddBar(const TDataPrice& Day, TDataPrice& Acc) {
  try {
    if (Acc.Dt == 0) Acc.Dt = Day.Dt;
    if (Acc.St == 0) Acc.St = Day.St;
    Acc.Hi = std::max(Day.Hi, Acc.Hi);
    // A low of 0 means "not set yet"; a plain minimum would keep the 0 and the bar would never
    // count as whole.
    Acc.Lo = Acc.Lo != 0 ? std::min(Day.Lo, Acc.Lo) : Day.Lo;
    Acc.Ed = Day.Ed;
    Acc.Dk = Acc.Dk + Day.Dk;
    Acc.Ch = Day.Ch;
    Acc.Uz = Day.Uz;
    Acc.Kz = Day.Kz;
    Acc.Uzz = Day.Uzz;
    Acc.Kzz = Day.Kzz;
    Acc.Sb = Day.Sb;
  } catch (const std::exception& e) {
    Acc = TDataPrice{};
    ReportWebError(nullptr, ExceptionMessage(e), QStringLiteral("TWebDmF.DayToWeekMon.Calc()"), {});
    return false;
  }
  return IsWholeBar(Acc);
}

bool WriteBar(TClientDataSet& Cds, const TDataPrice& Bar) {
  if (!IsWholeBar(Bar)) return false;
  const TPriceFieldRefs f(Cds);
  const int day = DayNo(Bar.Dt);
  EnsureDtOrder(Cds);
  const int pos = FindDtPos(Cds, f.Dt, day);
  // The position may be one past the end, so it is checked before the cursor moves there. A row
  // found under a later date is left alone and a new one is appended; the date index puts it in
  // its place.
  if (pos <= Cds.RecordCount()) {
    Cds.SetRecNo(pos);
    if (f.Dt->AsInteger() == day)
      Cds.Edit();
    else
      Cds.Append();
  } else {
    Cds.Append();
  }
  f.Dt->SetAsInteger(day);
  f.St->SetAsCurrency(Bar.St);
  f.Hi->SetAsCurrency(Bar.Hi);
  f.Lo->SetAsCurrency(Bar.Lo);
  f.Ed->SetAsCurrency(Bar.Ed);
  f.Dk->SetAsCurrency(Bar.Dk);
  f.Ch->SetAsCurrency(Bar.Ch);
  f.Uz->SetAsCurrency(Bar.Uz);
  f.Kz->SetAsCurrency(Bar.Kz);
  f.Uzz->SetAsCurrency(Bar.Uzz);
  f.Kzz->SetAsCurrency(Bar.Kzz);
  f.Sb->SetAsCurrency(Bar.Sb);
  Cds.Post();
  return true;
}

// A volume of 1000 up to a Tuesday gives 1000 x 5/2 = 2500; up to the 10th of a month it gives
// 1000 x 30.5/10 = 3050. From Friday on, or after the 25th, the period counts as complete and the
// volume is returned unchanged.
Currency EstimateDk(QChar Kind, TDateTime Date, Currency Dk) {
  if (Dk <= 0) return Dk;
  if (Kind == QLatin1Char('w')) {
    const int d = DayOfTheWeek(Date);
    if (d >= 1 && d <= 4) return Dk * (Currency(5) / Currency(d));
  } else if (Kind == QLatin1Char('m')) {
    const int d = DayOf(Date);
    if (d >= 1 && d <= 25) return Dk * (Currency(30.5) / Currency(d));
  }
  return Dk;
}

void DayToWeekMon(TClientDataSet& Kabu, TClientDataSet& Week, TClientDataSet& Mon, bool Rebuild, int FromDt,
                  TGetKB& GetKB, bool Estimate) {
  InitGetKB(GetKB, 4, {});
  if (!Kabu.Active() || !Week.Active() || !Mon.Active()) return;
  try {
    EnsureDtOrder(Kabu);
    EnsureDtOrder(Week);
    EnsureDtOrder(Mon);
    if (Rebuild) {
      Week.EmptyDataSet();
      Mon.EmptyDataSet();
    }
    const bool full = Week.IsEmpty() || Mon.IsEmpty();
    const TPriceFieldRefs day(Kabu);

    // An update run walks from ten weeks before the first day read.
    Kabu.First();
    // Set only when daily rows exist before the start day. Otherwise the walk begins at the very
    // first row, and no earlier days are missing from the first period.
    bool ranged = false;
    if (!full && FromDt > 0 && !Kabu.Eof()) {
      const int start = FromDt - 70;
      if (day.Dt->AsInteger() < start) {
        ranged = true;
        const int pos = FindDtPos(Kabu, day.Dt, start);
        if (pos > Kabu.RecordCount()) return;  // nothing from the range on
        Kabu.SetRecNo(pos);
      }
    }
    if (Kabu.Eof()) return;

    TDataPrice wk, mo, d, prev;
    bool havePrev = false;
    bool firstW = true, firstM = true;
    Currency prevKzM, prevUzM, prevSbM;
    for (;;) {
      day.Read(d);
      // Margin figures are published weekly: the days after a publication
      // carry its figures until the next one.
      if (d.Uz == 0 && d.Kz == 0 && havePrev && prev.Uz > 0 && prev.Kz > 0) {
        d.Uz = prev.Uz;
        d.Kz = prev.Kz;
        d.Uzz = prev.Uzz;
        d.Kzz = prev.Kzz;
        d.Sb = prev.Sb;
        Kabu.Edit();
        day.Uz->SetAsCurrency(d.Uz);
        day.Kz->SetAsCurrency(d.Kz);
        day.Uzz->SetAsCurrency(d.Uzz);
        day.Kzz->SetAsCurrency(d.Kzz);
        day.Sb->SetAsCurrency(d.Sb);
        Kabu.Post();
      }
      if (d.Ed > 0) {
        GetKB.StD = d.St;
        GetKB.HiD = d.Hi;
        GetKB.LoD = d.Lo;
        GetKB.EdD = d.Ed;
        GetKB.Sb = d.Sb;
      }
      // Keeps the bar with its carried figures, so one publication passes on through a whole run
      // of days without figures.
      prev = d;
      havePrev = true;
      const bool okW = AddBar(d, wk);
      const bool okM = AddBar(d, mo);
      if (!okW || !okM) {
        GetKB.Ret = 0;
        return;
      }

      // The cursor moves on before the period test, while d still holds the day just added; the
      // next day's date decides whether the period is finished.
      Kabu.Next();
      const bool ended = Kabu.Eof();
      const int next = ended ? 0 : day.Dt->AsInteger();
      // The first period of an update run may begin before the range and is
      // dropped (its stored row stays); so is a range that ends inside it.
      if (ended || !SameWeek(next, wk.Dt)) {
        if (!firstW || full || (ended && !ranged)) {
          if (ended) {
            // The estimate needs d.Dt, the last day read; wk.Dt is the week's first day and would
            // give the wrong weekday.
            if (Estimate) wk.Dk = EstimateDk(QLatin1Char('w'), d.Dt, wk.Dk);
            RenameLastRow(Week, wk.Dt, false);
          }
          if (WriteBar(Week, wk)) {
            if (wk.Kz > 0 || wk.Uz > 0) {
              GetKB.KzW = wk.Kz;
              GetKB.UzW = wk.Uz;
            }
            ++GetKB.Ret;
          }
        }
        firstW = false;
        wk = TDataPrice{};
      }
      if (ended || !SameMonth(next, mo.Dt)) {
        if (!firstM || full || (ended && !ranged)) {
          if (ended) {
            if (Estimate) mo.Dk = EstimateDk(QLatin1Char('m'), d.Dt, mo.Dk);
            RenameLastRow(Mon, mo.Dt, true);
          }
          if (WriteBar(Mon, mo)) {
            if (mo.Kz > 0 || mo.Uz > 0) {
              // The previous month's figures move into the summary before this month's replace
              // them. CompareMargins overwrites the results below whenever an earlier monthly row
              // differs.
              GetKB.KzHM = prevKzM;
              prevKzM = mo.Kz;
              GetKB.UzHM = prevUzM;
              prevUzM = mo.Uz;
              GetKB.SbHM = DivCurrDef((mo.Sb - prevSbM) * 100, prevSbM, Currency());
              prevSbM = mo.Sb;
            }
            ++GetKB.Ret;
          }
        }
        firstM = false;
        mo = TDataPrice{};
      }
      if (ended) break;
    }
    CompareMargins(Week, GetKB.KzHW, GetKB.UzHW, GetKB.SbHW);
    CompareMargins(Mon, GetKB.KzHM, GetKB.UzHM, GetKB.SbHM);
  } catch (const std::exception& e) {
    CancelEdit(Kabu);
    CancelEdit(Week);
    CancelEdit(Mon);
    ReportWebError(nullptr, ExceptionMessage(e), QStringLiteral("TWebDmF.DayToWeekMon"), {});
    GetKB.Ret = 0;
  }
}
