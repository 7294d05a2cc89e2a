/*
 * Rescales a stock's stored bars by a price factor and a quantity factor and treats the affected
 * files as one unit. RunKBConv takes backups, corrects the minute and daily rows in memory, and
 * rebuilds the weekly and monthly rows from the corrected daily ones. Datasets reach the disk only
 * through Store, so an exception leaves unsaved ones unwritten and the backups undo those already
 * saved. The functions before it turn a quantity or a unit price into its counterpart and into the
 * factors.
 */
#include "maintenance/KBConv.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <vector>

#include "components/ErrorReport.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "download/DownloadRecords.h"
#include "download/KBBackups.h"
#include "download/WebDm.h"
#include "download/WeekMonthFiles.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

// A whole number of a money value, halves to even.
int64_t KBConvWhole(Currency v) {
  const int64_t raw = v.Raw();
  int64_t q = raw / Currency::Scale;
  const int64_t rem = raw % Currency::Scale;
  const int64_t twice = 2 * (rem < 0 ? -rem : rem);
  // The division truncates toward zero, so the remainder decides: 2.5 stays 2, 3.5 becomes 4 and
  // -3.5 becomes -4.
  if (twice > Currency::Scale || (twice == Currency::Scale && q % 2 != 0)) q += raw < 0 ? -1 : 1;
  return q;
}

const QStringList& KBConvExts() {
  static const QStringList exts = {QStringLiteral("f"), QStringLiteral("d"), QStringLiteral("w"), QStringLiteral("m")};
  return exts;
}

// The four files of the code with their backups; the backups are made
// afresh, so a stale one of an earlier run can never come back.
class TKBConvBackup {
 public:
  explicit TKBConvBackup(const QString& code) : Code(code) {
    DeleteKBBackups(Code, 1);
    DeleteKBBackups(Code, 2);
    // Noted before the run can create files, so that Complete can tell a missing file from a
    // failed backup and Restore knows what to remove.
    for (const QString& ext : KBConvExts()) Existed.push_back(QFile::exists(GetCdFileName(Code, ext)));
    BackupKBFiles(Code, 1);
    BackupKBFiles(Code, 2);
  }
  // Every file that existed has a backup of its size.
  bool Complete() const {
    for (int i = 0; i < KBConvExts().size(); ++i) {
      if (!Existed[size_t(i)]) continue;
      const QFileInfo file(GetCdFileName(Code, KBConvExts()[i]));
      const QFileInfo bak(GetCdFileName(Code, KBConvExts()[i] + QStringLiteral("Bak")));
      // Only sizes are compared, not contents.
      if (!bak.exists() || bak.size() != file.size()) return false;
    }
    return true;
  }
  // The files as they were: the backups copied back, files the run made removed.
  void Restore() const {
    RestoreKBFiles(Code, 1);
    RestoreKBFiles(Code, 2);
    for (int i = 0; i < KBConvExts().size(); ++i)
      if (!Existed[size_t(i)]) QFile::remove(GetCdFileName(Code, KBConvExts()[i]));
  }
  void Drop() const {
    DeleteKBBackups(Code, 1);
    DeleteKBBackups(Code, 2);
  }

 private:
  QString Code;
  std::vector<bool> Existed;
};

// A dataset opened on a price file; closed without writing unless Store ran.
class TKBConvFile {
 public:
  TKBConvFile(TWebDmF& dm, const QString& code, const QString& ext) : Dm(dm) {
    if (!Dm.MakeCds(code, ext, &Cds, true, false))
      RaiseMsg(QStringLiteral("株価ファイルを開けません：%1").arg(GetCdFileName(code, ext)));
  }
  // Closes what Store has not closed, as when an exception unwinds; after Store the dataset is
  // inactive and this does nothing.
  ~TKBConvFile() {
    if (Cds.Active()) Dm.CloseCds(&Cds);
  }
  TKBConvFile(const TKBConvFile&) = delete;
  TKBConvFile& operator=(const TKBConvFile&) = delete;
  void Store() { Cds.Close(); }

  TWebDmF& Dm;
  TClientDataSet Cds;
};

}  // namespace

Currency KBConvAmount() { return KBConvOldTa * static_cast<int64_t>(KBConvOldSu); }

Currency KBConvPriceOf(int newSu) {
  if (newSu <= 0) return Currency(0);
  return KBConvAmount() / Currency(newSu);
}

int KBConvQuantityOf(Currency newTa) {
  if (newTa <= Currency(0)) return 0;
  return static_cast<int>(KBConvWhole(KBConvAmount() / newTa));
}

bool KBConvPairAccepted(int newSu, Currency newTa) {
  if (newSu <= 0 || newTa <= Currency(0)) return false;
  // Rounding lets a price cut to four decimals pass: 3000 x 333.3333 is 999,999.9, which rounds to
  // 1,000,000, while 3000 x 333.33 is 999,990 and is refused.
  return KBConvWhole(newTa * static_cast<int64_t>(newSu)) == KBConvWhole(KBConvAmount());
}

TKBConvFactors KBConvFactors(int oldSu, Currency oldTa, int newSu, Currency newTa) {
  TKBConvFactors f;
  // For 1000 at 1000 becoming 2000 at 500, P is 0.5 and Q is 2.
  if (oldTa != Currency(0)) f.P = newTa / oldTa;
  if (oldSu != 0) f.Q = Currency(newSu) / Currency(oldSu);
  return f;
}

int RescaleKBRows(TClientDataSet& cds, int endDay, const TKBConvFactors& f) {
  const TPriceFileFields p(cds);
  const bool minute = p.Dt->DataType() == TFieldType::ftDateTime;
  int count = 0;
  for (cds.First(); !cds.Eof(); cds.Next()) {
    // A minute bar's time of day is cut off, so the bars of the whole end day are included.
    const int day = minute ? static_cast<int>(std::floor(p.Dt->AsDateTime())) : p.Dt->AsInteger();
    // Stopping here relies on ascending Dt; the edits leave Dt alone, so the order holds during
    // the loop.
    if (day > endDay) break;
    cds.Edit();
    for (TField* fld : {p.St, p.Hi, p.Lo, p.Ed, p.Ch}) fld->SetAsCurrency(fld->AsCurrency() * f.P);
    for (TField* fld : {p.Dk, p.Uz, p.Kz, p.Uzz, p.Kzz}) fld->SetAsCurrency(fld->AsCurrency() * f.Q);
    cds.Post();
    ++count;
  }
  return count;
}

TKBConvResult RunKBConv(TWebDmF& dm, const QString& code, int endDay, const TKBConvFactors& f, bool minute, bool day,
                        bool estimate, const std::function<void(const QString& ext)>& step) {
  TKBConvResult r;
  const auto stepAt = [&step](const QString& ext) {
    if (step) step(ext);
  };
  TKBConvBackup backup(code);
  if (!backup.Complete()) {
    backup.Drop();
    r.Error = QStringLiteral("株価ファイルのバックアップに失敗しました");
    return r;
  }
  try {
    if (minute && QFile::exists(GetCdFileName(code, QStringLiteral("f")))) {
      TKBConvFile fun(dm, code, QStringLiteral("f"));
      r.MinuteCount = RescaleKBRows(fun.Cds, endDay, f);
      // With no rows changed the file is closed unwritten and MinuteOk stays false.
      if (r.MinuteCount > 0) {
        stepAt(QStringLiteral("f"));
        fun.Store();
        r.MinuteOk = true;
      }
    }
    if (day) {
      if (!QFile::exists(GetCdFileName(code, QStringLiteral("d")))) {
        r.NoDayFile = true;
      } else {
        TKBConvFile kabu(dm, code, QStringLiteral("d"));
        r.DayCount = RescaleKBRows(kabu.Cds, endDay, f);
        if (r.DayCount > 0) {
          // A missing weekly or monthly file is made here, from the daily one.
          TKBConvFile week(dm, code, QStringLiteral("w"));
          TKBConvFile mon(dm, code, QStringLiteral("m"));
          // Rows loaded from existing files still hold unscaled prices, so both tables are emptied
          // before the rebuild.
          week.Cds.EmptyDataSet();
          mon.Cds.EmptyDataSet();
          TGetKB summary;
          DayToWeekMon(kabu.Cds, week.Cds, mon.Cds, true, 0, summary, estimate);
          // All three tables are finished in memory before the first of them is written.
          stepAt(QStringLiteral("d"));
          kabu.Store();
          stepAt(QStringLiteral("w"));
          week.Store();
          stepAt(QStringLiteral("m"));
          mon.Store();
          r.DayOk = summary.EdD > Currency(0);
        }
      }
    }
  } catch (const std::exception& e) {
    // The datasets were closed as the try block unwound, so none of them is open on a file while
    // it is copied back.
    backup.Restore();
    backup.Drop();
    // A fresh result drops the counts and flags of parts that were just undone.
    TKBConvResult failed;
    failed.Error = ExceptionMessage(e);
    return failed;
  }
  backup.Drop();
  return r;
}
