// The daily archive read of the read dialog (see DialogPhases.h).
#include <QThread>
#include <algorithm>
#include <cmath>
#include <thread>

#include "components/ErrorReport.h"
#include "components/files/Http.h"
#include "components/numbers/DateTexts.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/MarketClock.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/ArchiveCsv.h"
#include "download/ArchiveZip.h"
#include "download/KBInstall.h"
#include "download/MujinThread.h"
#include "download/WebDm.h"
#include "downloadui/DialogPhases.h"
#include "platform/Exception.h"

namespace {

QString Ymd(int day) { return FormatDateTime(QStringLiteral("yyyy/mm/dd"), day); }

}  // namespace

// The defaults look up the service address and WebDmF at each call, so a later change of either
// takes effect without a new object.
TDialogPhases::TDialogPhases() {
  Fetch = [](const QString& url, QByteArray* body, const std::atomic<bool>* cancel) {
    return HttpRequest(url, {}, body, cancel);
  };
  Install = [](const QString& code) { return DownloadKBFile(code, UpdateServiceUrl()); };
  LookupListing = [](const QString& code, TGetKB& summary) {
    return WebDmF && WebDmF->GetKBMaster(code, summary, true);
  };
}

TDialogPhases::~TDialogPhases() = default;

qint64 TDialogPhases::InstallStock(const QString& Code) {
  if (!Install) return 0;
  try {
    return Install(Code);
  } catch (const std::exception& e) {
    // The stock is read from the sites instead.
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("DownloadKBFile"), Code);
    return 0;
  }
}

void TDialogPhases::ClearMessages() {
  ArchiveMsg_.clear();
  GrpMsg_.clear();
  NewListings_.clear();
}

// The result has three entries in a fixed order: archive, groups, new listings. A phase with
// nothing to say leaves its entry empty.
QStringList TDialogPhases::ClosingParts() const {
  QString listings;
  if (!NewListings_.isEmpty())
    listings = QStringLiteral("銘柄マスタへ簡易登録しました\n") + NewListings_.join(QStringLiteral(", "));
  return {ArchiveMsg_, GrpMsg_, listings};
}

QString TDialogPhases::ShortageText(const QStringList& Codes) {
  return QStringLiteral("　　*** 株価の準備不足でしょう ***\n\n") +
         QStringLiteral("銘柄[ %1 ]\n[ %2 銘柄]の株価がありません")
             .arg(Codes.join(QLatin1Char(',')))
             .arg(Codes.size()) +
         QStringLiteral("\n\n事前に「株価インストール」の実行をお勧めします\n") +
         QStringLiteral("　⇒メニュー[ファイル]→[導入時・株価読込市場変更時の「株価インストール」]\n\n") +
         QStringLiteral("[ｷｬﾝｾﾙ]　株価読込を中断する\n") +
         QStringLiteral("[無 視]　このまま無視して株価読込を実行する...読込時間が長時間になります");
}

// The small addend keeps a full hour from being floored to the one before: 9:00 as a day fraction
// times 24 can come out a hair under 9. With StartHour 18, 17:59 gives the business day before
// today and 18:00 gives today or, on a closed day, the business day it is moved back to.
int TDialogPhases::ArchiveEndDay(TDateTime Now, int StartHour) {
  const int today = static_cast<int>(std::floor(Now));
  const int hour = static_cast<int>(std::floor((Now - today) * 24 + 1e-9));
  return NextBusinessDay(today, hour < StartHour ? -1 : 0);
}

std::vector<TKabukas> TDialogPhases::WriterBatches(const TKabukas& Sorted, int Codes) {
  // A batch closes once it holds more codes than size. For 100 codes size is 12, so batches take
  // 13 codes: seven full ones and a last one of 9, which keeps within eight writers. Below 48
  // codes the limit is not passed and one writer gets everything.
  const int size = Codes < 48 ? Codes : Codes / 8;
  std::vector<TKabukas> out;
  TKabukas batch;
  int inBatch = 0;
  for (size_t i = 0; i < Sorted.size(); ++i) {
    batch.push_back(Sorted[i]);
    // Cuts fall only between codes, so two writers never merge into the same stock's prices. This
    // relies on the rows being sorted by code.
    const bool lastOfCode = i + 1 == Sorted.size() || Sorted[i + 1].Cd != Sorted[i].Cd;
    if (!lastOfCode) continue;
    ++inBatch;
    if (inBatch > size || i + 1 == Sorted.size()) {
      out.push_back(std::move(batch));
      // A moved-from vector has no guaranteed content, so it is emptied before it is filled again.
      batch.clear();
      inBatch = 0;
    }
  }
  return out;
}

void TDialogPhases::StartWriter(const TJobSettingsPtr& Settings, std::shared_ptr<const TKabukas> Rows) {
  (new TMujinThread(Settings, std::move(Rows)))->Start();
}

int TDialogPhases::FetchDay(TReadPool& pool, const QString& url, QByteArray& body) const {
  // The transfer runs beside the event loop, so Cancel is heard at once and
  // ends it through the job's cancel flag.
  std::atomic<bool> done{false};
  int status = 0;
  const auto fetch = Fetch;
  std::thread worker([&] {
    // An exception leaving a std::thread ends the program, so it becomes status 0, which the
    // caller treats as a failed day.
    try {
      status = fetch(url, &body, &JobCancelled);
    } catch (...) {
      status = 0;
    }
    // Set last: status and body are plain variables, and the main thread reads them only after
    // seeing this flag and joining.
    done = true;
  });
  while (!done.load()) pool.Wait(10);
  worker.join();
  return status;
}

void TDialogPhases::SearchNewListings(TReadPool& pool, const TArchiveDay& day) {
  // Without an open stock master every code would look new.
  if (!LibDmF || !LibDmF->cdsCd_->Active() || !LookupListing) return;
  pool.StepText(QStringLiteral("ＩＰＯ銘柄の検索中"));
  QSet<QString> tried;
  int n = 0;
  for (const TArchiveLine& l : day.Lines()) {
    if (JobCancelled.load()) return;
    // Lets the event loop turn every 200 lines, so Cancel is heard during a long file.
    if (++n % 200 == 0) pool.Wait(0);
    const QString& code = l.Cd;
    // Left over are codes that are neither in the master nor already assigned to the web read,
    // each tried once even when its lookup fails.
    if (!IsPlainListingCode(code) || tried.contains(code) || pool.ReadCodes().contains(code) || FindCd_(code)) continue;
    tried.insert(code);
    TGetKB kb;
    if (!LookupListing(code, kb)) continue;
    NewListings_ << code;
    // The new stock has no archive rows of its own here, so the pool's web read has to fetch its
    // prices.
    pool.AddReadCode(code);
    TGetCdRow row;
    row.Cd = code;
    row.Nam = kb.Nam;
    row.Cnt = QStringLiteral("マスタ追加");
    pool.AddRow(row);
  }
}

void TDialogPhases::HandOver(TReadPool& pool, TKabukas& rows, int codes) {
  JobsLink().JobStart(4, pool.CodeCount(), true);
  pool.ResetPosition();
  Label(1, QStringLiteral("[%1 Rec] 更新中").arg(FormatFloat(QStringLiteral(",0"), static_cast<double>(rows.size()))));
  // Groups each code's rows with the newest last. The loop below and WriterBatches both depend on
  // this order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TKabuka& a, const TKabuka& b) { return a.Cd != b.Cd ? a.Cd < b.Cd : a.Dt < b.Dt; });
  // A code the web read serves is read whole from its last bar there; its
  // archive rows are not written (the writer would mark it read).
  const QStringList before = pool.ReadCodes();
  // Taken before the loop adds codes of its own, so it holds just those that the day loop and the
  // listing search assigned to the web read.
  const QSet<QString> web(before.begin(), before.end());
  TKabukas kept;
  kept.reserve(rows.size());
  for (size_t first = 0; first < rows.size();) {
    size_t end = first + 1;
    while (end < rows.size() && rows[end].Cd == rows[first].Cd) ++end;
    const QString& code = rows[first].Cd;
    const int row = pool.FindRow(code);
    // The last row of the run is the code's newest archive bar. If its day lies before the day in
    // Up, the archive has nothing newer than the table shows; an equal day still goes to the
    // writer.
    const bool older = row >= 0 && std::floor(rows[end - 1].Dt) < std::floor(pool.Rows()[static_cast<size_t>(row)].Up);
    if (older) {
      pool.AddReadCode(code);
      pool.MarkRow(code, QStringLiteral("◇"), false);
    } else if (!web.contains(code)) {
      kept.insert(kept.end(), rows.begin() + static_cast<std::ptrdiff_t>(first),
                  rows.begin() + static_cast<std::ptrdiff_t>(end));
    }
    first = end;
  }
  const TJobSettingsPtr settings = pool.TakeSettings();
  // The batch size follows the number of archive codes, not of kept ones, so dropped codes mean
  // fewer writers rather than smaller batches.
  for (TKabukas& batch : WriterBatches(kept, codes)) {
    if (JobCancelled.load()) break;
    StartWriter(settings, std::make_shared<const TKabukas>(std::move(batch)));
  }
}

bool TDialogPhases::ArchiveRead(TReadPool& Pool, const QStringList& ArchiveCodes, int StartDate) {
  const int today = static_cast<int>(std::floor(JapanNow()));
  // Days further back than this are not asked of the archive, however old StartDate is.
  const int stale = NextBusinessDay(today, -6);
  // Without archive codes both stay 0. Day 0 of TDateTime is a Saturday, so the day loop's single
  // turn is skipped and nothing is fetched.
  int start = 0, end = 0;
  if (!ArchiveCodes.isEmpty()) {
    start = std::max(StartDate, stale);
    end = ArchiveEndDay(JapanNow(), ::StartWebDt);
  }
  const int codes = static_cast<int>(ArchiveCodes.size());
  int days = 0;
  for (int d = start; d <= end; ++d) {
    const int next = NextBusinessDay(d, 1);
    if (next >= start && next <= end) ++days;
  }
  int position = 0;
  const int max = codes * days;
  if (codes > 0) Pool.ShowProgress(0, max);

  // Asked before anything is fetched or switched, so a refusal can return at once with nothing to
  // undo.
  if (ErrGetKBList.size() > 9 && ConfirmShortage && !ConfirmShortage(ShortageText(ErrGetKBList))) return false;

  // Switched back after the writers have ended. The day loop therefore leaves by break, not by
  // return.
  if (WebDmF) WebDmF->NoProgress = true;
  bool lastOk = false;
  TKabukas rows;
  if (end < start) {
    ArchiveMsg_ = QStringLiteral("無尽蔵「%1」まで株価は読込済です (新規追加なし)").arg(Ymd(StartDate));
    Label(0, QStringLiteral("[%1]まで読込済").arg(Ymd(StartDate)));
  } else {
    QString daysText;
    const QString root = ::ArchiveUrl;
    for (int day = start; day <= end && !JobCancelled.load(); ++day) {
      // Only Saturday and Sunday are skipped here. A public holiday is requested and ends in the
      // failure branch below.
      if (DayOfTheWeek(day) >= 6) continue;
      Pool.StepText(QStringLiteral("無尽蔵 読込中 [%1]").arg(Ymd(day)));
      Pool.AddPages(1);
      Label(1, QStringLiteral("[%1] 読込中").arg(ArchiveZipName(day)));
      QByteArray zip;
      const int status = FetchDay(Pool, ArchiveDayUrl(root, day), zip);
      if (JobCancelled.load()) break;
      // Status 200 alone does not prove a usable file, so the body is examined too.
      if (status != 200 || zip.isEmpty() || ArchiveBodyMissing(zip)) {
        ArchiveMsg_ = QStringLiteral("無尽蔵の株価読込(Zip)失敗");
        // A missing last day gets the longer explanation and ends the loop; a missing earlier day
        // is noted and the next one is tried.
        if (day == end) {
          ArchiveMsg_ +=
              QStringLiteral("\n\n「%1」株価は準備されていません\n時刻が早すぎるか\n祝日かもしれません").arg(Ymd(end));
          break;
        }
        Pool.StepText(ArchiveMsg_);
        continue;
      }
      QByteArray csv;
      QString why;
      if (!UnpackArchiveCsv(zip, ArchiveCsvName(day), csv, &why)) {
        ArchiveMsg_ = QStringLiteral("無尽蔵の解凍(Csv)失敗");
        Pool.StepText(ArchiveMsg_);
        WriteErrorLog(QStringLiteral("無尽蔵 %1: %2").arg(ArchiveZipName(day), why));
        // An archive that cannot be unpacked stops the loop, but rows already collected from
        // earlier days are still handed over below.
        break;
      }
      const TArchiveDay archive(csv, day);
      if (const QString refused = archive.RefusedReport(ArchiveZipName(day)); !refused.isEmpty())
        WriteErrorLog(refused);
      if (archive.TooLarge()) {  // no day's file: refused like a damaged zip
        ArchiveMsg_ = QStringLiteral("無尽蔵の解凍(Csv)失敗");
        Pool.StepText(ArchiveMsg_);
        break;
      }
      if (day == end) SearchNewListings(Pool, archive);
      // The first day is shown in full, later ones by day number only, as in "yyyy/mm/dd, 02, 03".
      daysText += daysText.isEmpty() ? Ymd(day) : QStringLiteral(", ") + QString::asprintf("%02d", DayOf(day));
      Label(0, QStringLiteral("[%1]").arg(daysText));
      for (const QString& code : ArchiveCodes) {
        if (JobCancelled.load()) break;
        TKabuka row;
        // Missing hands the code to the web read, and HandOver then drops the rows it got from
        // other days. NoBar adds no row and leaves the code with the archive.
        switch (archive.Take(code, row)) {
          case TArchiveDay::TTake::Missing:
            Pool.AddReadCode(code);
            break;
          case TArchiveDay::TTake::Bar:
            rows.push_back(row);
            break;
          case TArchiveDay::TTake::NoBar:
            break;
        }
        Pool.StepText(QStringLiteral("無尽蔵[%1]　準備中[%2]").arg(Ymd(day), code));
        // Capped because max is an estimate from the business calendar, while this loop counts the
        // days it really unpacked.
        Pool.ShowProgress(std::min(++position, max), max);
        if (position % 200 == 0) Pool.Wait(0);
      }
      // Set only when the last day went through all codes without a cancel.
      if (day == end && !JobCancelled.load()) lastOk = true;
    }
    if (!JobCancelled.load() && !rows.empty()) HandOver(Pool, rows, codes);
  }
  // The writers are waited for even after a cancel: they stop at their next
  // code, and none may still write while the pool reads.
  while (JobsLink().RunningWorkers() > 0) Pool.Wait(10);
  if (WebDmF) WebDmF->NoProgress = false;
  Label(1, QStringLiteral("無尽蔵の処理完了"));
  // A good last day drops the failure text of an earlier day. The "already read" text stays, since
  // no day was read then.
  if (lastOk) ArchiveMsg_.clear();
  return true;
}
