// Reading one stock: how far back to read, from which source (and its
// fall-back), the full read after a split, the quote page's company
// figures, the weekly margin table and its merge into the daily bars, and
// the weekly and monthly rebuild.
//
// It runs on the main thread or on a worker's private module. On a worker
// nothing touches a widget: the main status-bar texts are queued to the main
// thread, the read dialog's lines and progress go through WebProgress.h, and
// an error goes to the error log only.
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "components/ErrorReport.h"
#include "components/files/Files.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/MarketClock.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/services/ServiceLinks.h"
#include "download/DayRows.h"
#include "download/WebDm.h"
#include "download/WebProgress.h"
#include "download/WebReport.h"
#include "platform/Exception.h"
#include "platform/Thread.h"

namespace {

// The margin table and the weekly counts start no earlier than 1999-03-01.
constexpr int FirstMarginDay = 36220;
// A daily file with fewer rows than this is read in full.
constexpr int MinRowsForUpdate = 40;

int MondayOf(int day) { return day - (DayOfTheWeek(day) - 1); }

int DefFromDt(int today, int years) {
  return static_cast<int>(std::floor(IncMonth(today, -12 * std::clamp(years, 1, 30))));
}

// The main status bar is a widget: a worker hands its text to the main
// thread. The stock name is looked up there too (the masters are the main
// thread's).
void MainStatus(std::function<QString()> text) {
  auto show = [text = std::move(text)] { StatusLink().SetStatusText(text()); };
  if (IsMainThread())
    show();
  else
    PostToMainThread(show);
}

int IntAt(TClientDataSet& ds, int row, const TField* f) { return ds.ValueAt(row, f->Index()).toInt(); }
Currency CurAt(TClientDataSet& ds, int row, const TField* f) {
  return Currency(ds.ValueAt(row, f->Index()).toDouble());
}

// The first and last date of a daily dataset (0 when empty).
void DateSpan(TClientDataSet& ds, int& first, int& last) {
  first = last = 0;
  const TField* dt = ds.FieldByName(PriceFieldName(TPriceField::Dt));
  for (int i = 0; i < ds.RecordCount(); ++i) {
    const int d = IntAt(ds, i, dt);
    if (first == 0 || d < first) first = d;
    last = std::max(last, d);
  }
}

// One call of GetKabuka.
class TKabukaRead {
 public:
  TKabukaRead(TWebDmF& dm, const QString& code, int reRead, bool forceUS, TGetKB& kb)
      : Dm(dm), Opt(dm.Options), Code(code), ReRead(reRead), ForceUS(forceUS), KB(kb) {}

  void Run();
  void End();

 private:
  void SetFromDt();
  void CountDays();
  void ReadDaily();
  int ReadChart();
  int ReadTable(uint8_t cls);
  // False where the read goes straight to its end step.
  bool QuotePage();
  bool MarginRead(bool& readMargin);
  void OpenDaily();
  void Step(const QString& text) const {
    if (Progress) Dm.StepText(text);
  }
  void SetupProgress() const {
    if (Progress) PostWebProgressSetup(DayCnt + 6 + WeekCnt);
  }
  bool SitesOk() const { return SiteOkJP.load() && SiteOkUS.load() && SiteOkHK.load(); }

  TWebDmF& Dm;
  const TWebReadOptions& Opt;
  const QString Code;
  const int ReRead;
  const bool ForceUS;
  TGetKB& KB;

  bool Progress = false;
  bool Futures = false;
  uint8_t Class = 0;
  int Today = 0;
  int FromDt = 0, FromWk = 0;
  int DayCnt = 0, WeekCnt = 0;
  int FirstDt = 0;
  bool Split = false, FullAtStart = false, MonTue = false;
  int MarginCnt = 0;
  bool MarginOk = false;
  QString Scratch;
};

void TKabukaRead::Run() {
  SetErrRtn(QStringLiteral("GetKabuka"), 5000);
  InitGetKB(KB, 4, Code);
  Progress = Dm.ShowProgress();
  if (Progress) MainStatus([code = Code] { return QStringLiteral("・・・「%1」を読込中・・・").arg(GetCdNam(code)); });
  MarginCnt = 0;
  MarginOk = false;
  Dm.FirstTradeDate.clear();
  Today = static_cast<int>(std::floor(JapanToday()));
  Futures = IsSakimonoCd(Code, false);
  if (ForceUS) {
    Class = 8;
  } else {
    // The Chinese source follows this read's copy of the settings.
    const uint8_t plain = GetSijoKbn(Code);
    Class = plain == 13 ? (Opt.HKfromUS == 1 ? 8 : 13) : GetSijoKbn(Code, true, Opt.JPFrom, Opt.USFrom);
  }
  for (TClientDataSet* ds : {Dm.cdsFun, Dm.cdsFunDB, Dm.cdsKabu, Dm.cdsWeek, Dm.cdsMon}) {
    if (ds->Active()) ds->Close();
    ds->SetFileName({});
  }
  Dm.LastDt = 0;
  Dm.LastEd = Currency();
  Dm.LastCh = Currency();

  SetFromDt();
  if (Today < FromDt && !Dm.MarginOnly) {
    // The file already holds bars beyond today: nothing to read.
    if (Dm.MakeCds(Code, QStringLiteral("d"), Dm.cdsKabu, true, false)) KB.ReadDt = LastDayOf(*Dm.cdsKabu);
    return;
  }

  DayCnt = WeekCnt = 0;
  CountDays();
  SetupProgress();

  const QFileInfo daily(GetCdFileName(Code, QStringLiteral("d")));
  Scratch = daily.absolutePath() + QLatin1Char('/') + daily.completeBaseName() + QStringLiteral(".tmp");
  QFile::remove(Scratch);
  Dm.CloseCds(Dm.cdsSinyo);
  Dm.cdsSinyo->SetFileName(Scratch);
  Dm.cdsSinyo->CreateDataSet();
  Dm.cdsSinyo->SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
  Dm.cdsSinyo->SetLogChanges(false);

  if (!Dm.MakeCds(Code, QStringLiteral("d"), Dm.cdsKabu, true, true) ||
      !Dm.MakeCds(Code, QStringLiteral("w"), Dm.cdsWeek, true, true) ||
      !Dm.MakeCds(Code, QStringLiteral("m"), Dm.cdsMon, true, true))
    return;

  Split = FullAtStart = Dm.cdsKabu->RecordCount() <= 20 || Dm.cdsWeek->IsEmpty() || Dm.cdsMon->IsEmpty() ||
                        FromDt == DefFromDt(Today, Opt.AllWebYear);
  int last = 0;
  DateSpan(*Dm.cdsKabu, FirstDt, last);
  Dm.cdsKabu->Close();
  KB.ReadDt = 0;

  if (!Dm.MarginOnly) {
    ReadDaily();
    if (!FullAtStart && Split && Class != 3 && !Futures) {
      // A split turned up in an update: the whole history again, adjusted.
      const int def = DefFromDt(Today, Opt.AllWebYear);
      FromDt = FirstDt > 0 ? std::min(FirstDt, def) : def;
      FromWk = MondayOf(std::max(FromDt, FirstMarginDay));
      CountDays();
      KB.ReadDt = 0;
      SetupProgress();
      ReadDaily();
    }
  }

  if (!QuotePage()) return;
  bool readMargin = false;
  if (!MarginRead(readMargin)) return;

  if (readMargin || (Split && Class == 1)) {
    Step(QStringLiteral("日足信用残、更新中"));
    if (JobCancelled.load()) return;
    OpenDaily();
    if (!Dm.SetKzUz(Dm.cdsKabu, readMargin)) return;
  }

  Step(QStringLiteral("週足・月足作成中"));
  if (JobCancelled.load()) return;
  OpenDaily();
  TGetKB w;
  Dm.DayToWeekMon(Dm.MarginOnly, FromDt, w, Opt.DekiSuitei);
  if (w.Ret <= 0) {
    KB.Ret = 0;
    return;
  }
  KB.StD = w.StD;
  KB.HiD = w.HiD;
  KB.LoD = w.LoD;
  KB.EdD = w.EdD;
  KB.Sb = w.Sb;
  KB.KzW = w.KzW;
  KB.UzW = w.UzW;
  KB.KzHW = w.KzHW;
  KB.KzHM = w.KzHM;
  KB.UzHW = w.UzHW;
  KB.UzHM = w.UzHM;
  KB.SbHW = w.SbHW;
  KB.SbHM = w.SbHM;
}

void TKabukaRead::SetFromDt() {
  FromDt = 0;
  if (Dm.MakeCds(Code, QStringLiteral("d"), Dm.cdsKabu, true, false)) {
    TClientDataSet& ds = *Dm.cdsKabu;
    const int n = ds.RecordCount();
    if (n >= MinRowsForUpdate) {
      const TPriceFileFields f(ds);
      // The last confirmed bar: a bar made from a live quote (Ch 0) is read again.
      int i = n - 1;
      while (i > 0 && CurAt(ds, i, f.Ch) <= Currency()) --i;
      FromDt = IntAt(ds, i, f.Dt);
      if (Class == 1 || Class == 4 || Class == 8 || Class == 11 || Class == 12 || Class == 13) {
        Dm.LastDt = FromDt;
        Dm.LastEd = CurAt(ds, i, f.Ed);
        Dm.LastCh = CurAt(ds, i, f.Ch);
      }
      if (ReRead > 0) FromDt = IntAt(ds, std::max(0, i - ReRead), f.Dt);
    }
  }
  // Only read: nothing to store.
  Dm.CloseCds(Dm.cdsKabu);
  if (FromDt == 0) FromDt = DefFromDt(Today, Opt.AllWebYear);
  FromWk = MondayOf(std::max(FromDt, FirstMarginDay));
}

void TKabukaRead::CountDays() {
  TDateTime d = Today;
  do {
    const int n = TWebDmF::NextDateCnt(QStringLiteral("d"), d, FromDt);
    if (n > 0) DayCnt += n;
  } while (FromDt < d);
  if (Class != 1) return;
  d = Today;
  do {
    const int n = TWebDmF::NextDateCnt(QStringLiteral("w"), d, FromWk);
    if (n > 0) WeekCnt += n;
  } while (FromWk < d);
}

int TKabukaRead::ReadChart() {
  return Dm.GetYahooChart(Code, QStringLiteral("d"), KB.PageCnt, MonTue, KB.ReadDt, Split, Dm.cdsKabu, DayCnt, {},
                          Today, FromDt);
}

int TKabukaRead::ReadTable(uint8_t cls) {
  return Dm.GetYahooTable(Code, QStringLiteral("d"), cls, KB.PageCnt, MonTue, KB.ReadDt, Split, Dm.cdsKabu, DayCnt, {},
                          Today, FromDt);
}

void TKabukaRead::ReadDaily() {
  if (!SitesOk() || Class == 3 || Futures) return;
  uint8_t cls = ForceUS ? 8 : Class;
  bool useApi = false;
  switch (cls) {
    case 1:
    case 4:
    case 9:
      useApi = Opt.JPFrom == 4;
      break;
    case 2:
    case 6:
      cls = 6;
      break;
    case 5:
    case 8:
    case 10:
    case 11:
    case 12:
      useApi = Opt.USFrom == 2;
      break;
    case 13:
      useApi = Opt.HKfromUS == 2;
      break;
    default:
      break;
  }
  int ret = useApi ? ReadChart() : ReadTable(cls);
  // The other source, unless a site is limited, the job cancelled, the read
  // a full one or a split found (the second read handles that).
  if (SitesOk() && !JobCancelled.load() && (ret == 0 || (ret < 0 && cls == 6)) && cls != 3 && !ForceUS &&
      !FullAtStart && !Split) {
    switch (cls) {
      case 1:
      case 4:
      case 9:
      case 5:
      case 8:
      case 10:
      case 11:
      case 12:
      case 13:
        ret = useApi ? ReadTable(cls) : ReadChart();
        break;
      case 2:
      case 6:
        ret = ReadChart();
        break;
      default:
        break;
    }
  }
  KB.Ret = ret;
}

bool TKabukaRead::QuotePage() {
  bool follow = Opt.WebDetail;
  if (Class == 4)
    follow = Futures;
  else if (Class == 1 || Class == 8 || Class == 13)
    follow = Opt.WebDetail && KB.Ret > 0;
  else if (Class == 9)
    follow = false;
  if (Class == 1 || Class == 4) follow = (follow && SiteOkJP.load()) || Futures;
  if (KB.Ret <= 0 && !follow && !Dm.MarginOnly) return false;
  if (!follow || Dm.MarginOnly) return true;
  Step(QStringLiteral("Ｗｅｂリアル読込中"));
  if (JobCancelled.load()) return true;
  TGetKB r;
  Dm.GetYahooReal(3, Code, r, false, KB.ReadDt, true);
  if (r.Jika > Currency()) {
    KB.Jika = r.Jika;
    KB.Hako = r.Hako;
    KB.TanG = r.TanG;
    KB.MinM = r.MinM;
    KB.Hait = r.Hait;
    KB.Hai1 = r.Hai1;
    KB.PER = r.PER;
    KB.PBR = r.PBR;
    KB.ROE = r.ROE;
    if (Opt.RealAfterPR) {
      KB.Kesn = r.Kesn;
      KB.Txt = r.Txt;
    }
    if (Opt.WebDetailNam && !(Opt.CdUpName == 1 && Class == 13)) KB.Nam = r.Nam;
  }
  if (r.Ret > 0 && r.EdD > Currency() && KB.Ret <= 0) KB.Ret = r.Ret;
  return true;
}

bool TKabukaRead::MarginRead(bool& readMargin) {
  readMargin = false;
  if (Class != 1) return true;
  if (Dm.MarginOnly) {
    OpenDaily();
    if (Dm.cdsKabu->RecordCount() > 5) {
      int first = 0, last = 0;
      DateSpan(*Dm.cdsKabu, first, last);
      FromWk = MondayOf(std::max({TWebDmF::LastFriday(18, Today), first, FirstMarginDay}));
      CountDays();
      readMargin = true;
      if (!SiteOkJP.load()) return false;
    }
  } else {
    readMargin = KB.Ret >= 5 || (KB.Ret >= 1 && (Opt.WebSinyo == 1 || (Opt.WebSinyo == 2 && MonTue)));
  }
  if (readMargin && FromWk <= Today) {
    int pages = 0;
    bool monTue = false, split = false;
    TDateTime readDt = 0;
    MarginCnt = Dm.GetYahooTable(Code, QStringLiteral("w"), 3, pages, monTue, readDt, split, Dm.cdsSinyo, WeekCnt,
                                 QStringLiteral("margin/"), Today, FromWk);
    readMargin = MarginCnt > 0;
    MarginOk = readMargin || !SiteOkJP.load();
  } else {
    readMargin = false;
  }
  return true;
}

void TKabukaRead::OpenDaily() {
  TClientDataSet& ds = *Dm.cdsKabu;
  if (ds.Active()) return;
  ds.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
  ds.Open();
  ds.SetLogChanges(false);
}

void TKabukaRead::End() {
  QString error;
  // Each step runs whatever failed before it, so the files are always stored.
  auto step = [&error](const std::function<void()>& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      if (error.isEmpty()) error = ExceptionMessage(e);
    }
  };
  TClientDataSet* d = Dm.cdsKabu;
  TClientDataSet* w = Dm.cdsWeek;
  TClientDataSet* m = Dm.cdsMon;
  step([&] {
    if (KB.Ret <= 0) return;
    if (d->Active()) TWebDmF::GetLastBar(d, KB.EdD, KB.EdD0, KB.DkD, KB.DkD0, KB.StD, KB.HiD, KB.LoD);
    if (w->Active()) TWebDmF::GetLastBar(w, KB.EdW, KB.EdW0, KB.DkW, KB.DkW0, KB.StW, KB.HiW, KB.LoW);
    if (m->Active()) TWebDmF::GetLastBar(m, KB.EdM, KB.EdM0, KB.DkM, KB.DkM0, KB.StM, KB.HiM, KB.LoM);
  });
  step([&] {
    if (!d->Active()) return;
    DateSpan(*d, KB.FirstDt, KB.EndDt);
    if (Dm.MarginOnly) {
      KB.ReadDt = MarginOk ? KB.EndDt : 0;
      KB.Ret = MarginCnt;
    }
    if (Class == 4 && Futures && KB.Ret > 0) {
      KB.ReadDt = KB.EndDt;
      KB.Up = JapanNow();
    }
  });
  for (TClientDataSet* ds : {d, w, m, Dm.cdsSinyo})
    step([ds] {
      if (ds->Active()) ds->Close();
    });
  step([&] {
    // A code without data leaves no files behind.
    if (KB.Ret <= 0 && KB.ReadDt == 0)
      for (TClientDataSet* ds : {d, w, m}) Dm.DeleteEmptyCds(ds);
  });
  step([&] {
    if (!Scratch.isEmpty()) QFile::remove(Scratch);
  });
  step([&] {
    if (KB.Ret <= 0 || d->FileName().isEmpty()) return;
    const TDateTime up = GetFileDate(d->FileName());
    if (up > 0) KB.Up = up;
  });
  MainStatus([] { return QString(); });
  if (!error.isEmpty()) throw Exception(error);
}

}  // namespace

int TWebDmF::LastFriday(int Weeks, TDateTime Date) {
  int r = static_cast<int>(std::floor(Date == 0 ? JapanToday() : Date)) - 7 * Weeks;
  while (DayOfWeek(r) != 6) --r;
  return r;
}

int TWebDmF::GetDefFromDt() const { return DefFromDt(static_cast<int>(std::floor(JapanToday())), Options.AllWebYear); }

void TWebDmF::GetKabuka(const QString& Code, int ReRead, bool ForceUS, TGetKB& GetKB) {
  TKabukaRead read(*this, Code, ReRead, ForceUS, GetKB);
  ReadFailure.clear();
  ReadAnswered = false;
  QString error;
  try {
    read.Run();
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
  } catch (...) {
    error = QStringLiteral("unknown exception");
  }
  try {
    read.End();
  } catch (const std::exception& e) {
    if (error.isEmpty()) error = ExceptionMessage(e);
  } catch (...) {
    if (error.isEmpty()) error = QStringLiteral("unknown exception");
  }
  if (error.isEmpty()) {
    // Nothing read and no site answered: the stock's state is unknown, not empty.
    if (GetKB.Ret == 0 && !ReadAnswered && !JobCancelled.load()) GetKB.Fail = ReadFailure;
    return;
  }
  ReportWebError(this, error, QStringLiteral("TWebDmF.GetKabuka()"), Code);
  InitGetKB(GetKB, 4, Code);
  GetKB.Fail = error;
}

bool TWebDmF::SetKzUz(TClientDataSet* Cds, bool HaveMargin) {
  TClientDataSet& d = *Cds;
  const TPriceFileFields df(d);
  const int n = d.RecordCount();
  std::vector<int> days(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) days[static_cast<size_t>(i)] = IntAt(d, i, df.Dt);
  auto put = [&](int row, Currency uz, Currency kz, Currency uzz, Currency kzz, Currency sb) {
    d.SetRecNo(row + 1);
    d.Edit();
    df.Uz->SetAsCurrency(uz);
    df.Kz->SetAsCurrency(kz);
    df.Uzz->SetAsCurrency(uzz);
    df.Kzz->SetAsCurrency(kzz);
    df.Sb->SetAsCurrency(sb);
    d.Post();
  };

  if (HaveMargin) {
    TClientDataSet& s = *cdsSinyo;
    if (!s.Active()) {
      s.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
      s.Open();
    }
    const TPriceFileFields sf(s);
    const int first = s.IsEmpty() ? 0 : IntAt(s, 0, sf.Dt);
    if (first > 0) {
      // The margin figures from the first report on are set anew.
      for (int i = 0; i < n; ++i)
        if (days[static_cast<size_t>(i)] >= first) put(i, {}, {}, {}, {}, {});
      for (int j = 0; j < s.RecordCount(); ++j) {
        const int day = IntAt(s, j, sf.Dt);
        // A report dated on a holiday lands on the next trading day's bar.
        const auto it = std::lower_bound(days.begin(), days.end(), day);
        if (it == days.end()) {
          if (!IsMainThread()) {
            if (DebugMode) WriteErrorLog(QStringLiteral("SetKzUz Locate, Code: %1, Dt: %2").arg(d.FileName()).arg(day));
          } else {
            DebugMsg(this, QStringLiteral("SetKzUz Locate"));
          }
          continue;
        }
        put(static_cast<int>(it - days.begin()), CurAt(s, j, sf.Uz), CurAt(s, j, sf.Kz), CurAt(s, j, sf.Uzz),
            CurAt(s, j, sf.Kzz), CurAt(s, j, sf.Sb));
      }
      s.Close();
    }
  }

  // Carry the figures of each report forward over the confirmed bars that
  // follow it; bars made from a live quote are passed over.
  Currency uz, kz, uzz, kzz, sb;
  for (int i = 0; i < n; ++i) {
    if (CurAt(d, i, df.Ch) <= Currency()) continue;
    const Currency rowUz = CurAt(d, i, df.Uz), rowKz = CurAt(d, i, df.Kz);
    if (rowUz > Currency() || rowKz > Currency()) {
      uz = rowUz;
      kz = rowKz;
      uzz = CurAt(d, i, df.Uzz);
      kzz = CurAt(d, i, df.Kzz);
      sb = CurAt(d, i, df.Sb);
    } else if (uz > Currency() || kz > Currency()) {
      put(i, uz, kz, uzz, kzz, sb);
    }
  }
  return true;
}
