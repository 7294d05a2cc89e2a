/*
 * Opens, checks, probes and cleans price files through datasets that are bound to a file by name.
 * MakeCds is the way in: it creates or validates the file, retries, and leaves the dataset open or
 * closed for the caller. RebuildWeekMon opens three files with it, lets DayToWeekMon fill two of
 * them, and stores these by closing them. Since closing a bound dataset writes its file, every
 * path that must not save goes through Discard. The datasets are members shared by these methods,
 * so a call that reuses one drops what it held.
 */
#include "download/WebDm.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <chrono>
#include <thread>

#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/MarketClock.h"
#include "datastore/services/JobSettings.h"
#include "download/WeekMonthFiles.h"
#include "platform/Exception.h"
#include "platform/Thread.h"

TWebDmF* WebDmF = nullptr;

namespace {

const QString DtFieldName = PriceFieldName(TPriceField::Dt);

// Drops Cds's binding without writing anything.
void Discard(TClientDataSet* cds) {
  // The name must go before Close: closing while still bound would store the table over the file.
  // The index is cleared too, so the next binding starts without one.
  cds->SetFileName({});
  cds->SetIndexFieldNames({});
  if (cds->Active()) cds->Close();
}

bool IsMinuteExt(const QString& ext) { return ext.compare(QStringLiteral("f"), Qt::CaseInsensitive) == 0; }

void SetDtType(TFieldDefs& defs, bool minute) {
  if (TFieldDef* dt = defs.Find(DtFieldName)) dt->DataType = minute ? TFieldType::ftDateTime : TFieldType::ftInteger;
}

// Why the last try failed.
enum class TOpenFault { None, ZeroLength, Damaged, Unreadable, Other };

}  // namespace

void DefaultRetryWait(int ms) {
  if (OnMainThread()) {
    WaitProcessing(ms);
    return;
  }
  // A worker sleeps in short steps so that a cancelled job stops at once.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // A cancel is noticed within about one 10 ms step, and the steady clock keeps the pause
  // unaffected by changes of the system time.
  while (!JobCancelled.load() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TWebDmF::TakeCurrentSettings() { Options = TWebReadOptions::FromGlobals(TJobSettings::TakeGlobals()); }

// An instance made off the main thread keeps the default Options until UseJobSettings is called.
// The field definitions set here are what MakeCds later relies on when it creates files for the
// module's own price datasets.
TWebDmF::TWebDmF(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("WebDmF"));
  // The globals alone: a full job copy would take the chart settings store
  // too, about 2 MB, only to drop it again.
  if (OnMainThread()) Options = TWebReadOptions::FromGlobals(TJobSettings::TakeGlobals());
  // The module is passed as the owner, which is why the destructor deletes none of the datasets.
  auto make = [this](const char* name) { return new TClientDataSet(this, QString::fromLatin1(name)); };
  cdsDefKB = make("cdsDefKB");
  cdsKabu = make("cdsKabu");
  cdsWeek = make("cdsWeek");
  cdsMon = make("cdsMon");
  cdsFun = make("cdsFun");
  cdsFunDB = make("cdsFunDB");
  cdsSinyo = make("cdsSinyo");
  cdsTemp = make("cdsTemp");
  cdsDt = make("cdsDt");
  cdsBBDoko = make("cdsBBDoko");

  cdsDefKB->FieldDefs() = PriceFieldDefs(false);
  cdsDefKB->SetIndexFieldNames(DtFieldName);
  cdsFun->FieldDefs() = cdsDefKB->FieldDefs();
  // The order matters: cdsFun copies the template first and then switches Dt to a date-time, and
  // cdsFunDB copies the switched version. The template itself stays Integer for the day, week and
  // month datasets.
  SetDtType(cdsFun->FieldDefs(), true);
  cdsFunDB->FieldDefs() = cdsFun->FieldDefs();
  for (TClientDataSet* cds : {cdsKabu, cdsSinyo, cdsWeek, cdsMon}) cds->FieldDefs() = cdsDefKB->FieldDefs();
  cdsDt->FieldDefs().Add(DtFieldName, TFieldType::ftInteger);
  cdsDt->SetIndexFieldNames(DtFieldName);
  cdsBBDoko->FieldDefs().Add(QStringLiteral("YM"), TFieldType::ftInteger);
  cdsBBDoko->FieldDefs().Add(QStringLiteral("YMW"), TFieldType::ftInteger);
  // The number is padded to two digits, so 3 gives Fld03; the loop adds thirteen fields.
  for (int i = 0; i <= 12; ++i)
    cdsBBDoko->FieldDefs().Add(QStringLiteral("Fld%1").arg(i, 2, 10, QLatin1Char('0')), TFieldType::ftInteger);
}

TWebDmF::~TWebDmF() {
  // A worker's private instance is destroyed while the main one lives on, so the global is cleared
  // just when it points to this object.
  if (WebDmF == this) WebDmF = nullptr;
}

void TWebDmF::SetRetryWait(std::function<void(int)> wait) { Wait_ = std::move(wait); }

void TWebDmF::SetReadProbe(std::function<bool(const QString&)> probe) { ReadProbe_ = std::move(probe); }

void TWebDmF::RetryWait(int ms) {
  if (Wait_)
    Wait_(ms);
  else
    DefaultRetryWait(ms);
}

bool TWebDmF::CanRead(const QString& fileName) const {
  if (ReadProbe_) return ReadProbe_(fileName);
  QFile f(fileName);
  return f.open(QIODevice::ReadOnly);
}

// These datasets keep the field definitions from the constructor, while MakeCds gives others the
// template with Dt set by extension. A caller must therefore pair cdsFun with "f" and the other
// four with a day-serial kind, or the type check in MakeCds refuses the file.
bool TWebDmF::IsOwnPriceDataSet(const TClientDataSet* Cds) const {
  return Cds == cdsFun || Cds == cdsKabu || Cds == cdsSinyo || Cds == cdsWeek || Cds == cdsMon;
}

bool TWebDmF::MakeCds(const QString& Code, const QString& Ext, TClientDataSet* Cds, bool KeepOpen, bool Recreate) {
  if (Code.isEmpty() || AppTerminating.load() || !Cds) return false;
  SetErrRtn(QStringLiteral("TWebDmF.MakeCds"), 5000);
  // Handlers may run inside this call on the main thread, before Cds is touched.
  if (OnMainThread()) QCoreApplication::processEvents();
  const bool minute = IsMinuteExt(Ext);
  QString errMsg;
  QString fileName;
  try {
    fileName = GetCdFileName(Code, Ext);
  } catch (const std::exception& e) {
    // A code that is no plain file name touches no file.
    WriteErrorLog(QStringLiteral("TWebDmF.MakeCds, ErrMsg: %1, Code: %2").arg(ExceptionMessage(e), Code));
    return false;
  }

  bool result = false;
  TOpenFault fault = TOpenFault::None;
  for (int n = 1; n <= RetryCount; ++n) {
    bool failed = false;
    try {
      SetErrRtn(QStringLiteral("TWebDmF.MakeCds"), 5010);
      Discard(Cds);
      Cds->SetFileName(fileName);
      const QFileInfo info(fileName);
      // An existing file of zero bytes is a failed try, not a missing file, so it goes through all
      // the retries before it may be replaced.
      if (info.exists() && info.size() == 0) {
        errMsg = QStringLiteral("FileName：%1, FileSize：%2").arg(fileName).arg(0);
        fault = TOpenFault::ZeroLength;
        failed = true;
      } else {
        if (!info.exists()) {
          if (!IsOwnPriceDataSet(Cds)) {
            Cds->FieldDefs() = cdsDefKB->FieldDefs();
            SetDtType(Cds->FieldDefs(), minute);
          }
          // A missing file is written empty and then takes the same path as an existing one, so it
          // is reopened and checked below.
          Cds->CreateDataSet();
          Cds->Close();  // writes the empty file
        }
        try {
          SetErrRtn(QStringLiteral("TWebDmF.MakeCds"), 5020);
          Discard(Cds);
          Cds->SetFileName(fileName);
          Cds->SetIndexFieldNames(DtFieldName);
          SetErrRtn(QStringLiteral("TWebDmF.MakeCds"), 5031);
          if (!CanRead(fileName)) {
            fault = TOpenFault::Unreadable;
            RaiseMsg(SysErrorMessage(EBUSY));
          }
          // Set ahead of Open so that an exception from Open or from the Dt check counts as
          // damage. The read probe comes earlier because a locked file must end as Unreadable,
          // which rules out replacement.
          fault = TOpenFault::Damaged;
          Cds->Open();
          Cds->SetLogChanges(false);
          SetErrRtn(QStringLiteral("TWebDmF.MakeCds"), 5033);
          const TField* dt = Cds->FindField(DtFieldName);
          const TFieldType want = minute ? TFieldType::ftDateTime : TFieldType::ftInteger;
          if (!dt || dt->DataType() != want)
            RaiseMsg(QStringLiteral("DataType異常：MakeCds(Code: %1, Chart: %2)").arg(Code, Ext));
          SetErrRtn(QStringLiteral("TWebDmF.MakeCds"), 5034);
          if (!KeepOpen) {
            // The file was only read: close without writing it again.
            Discard(Cds);
            // Discard cleared the name; putting it back lets the caller reopen the file or pass
            // Cds to DeleteEmptyCds.
            Cds->SetFileName(fileName);
          }
          fault = TOpenFault::None;
        } catch (const std::exception& e) {
          // Only a refusal of the file's content counts as damage.
          if (dynamic_cast<const std::bad_alloc*>(&e)) fault = TOpenFault::Other;
          // The dataset ends closed but still bound, so a failed call leaves its file name
          // readable.
          const QString keep = Cds->FileName();
          Discard(Cds);
          Cds->SetFileName(keep);
          errMsg = QStringLiteral("OpenErr:%1, Cnt:%2, %3").arg(fileName).arg(n).arg(ExceptionMessage(e));
          failed = true;
        }
      }
    } catch (const std::exception& e) {
      errMsg = QStringLiteral("Code:%1, Cnt= %2, %3, %4")
                   .arg(Code)
                   .arg(n)
                   .arg(ExceptionMessage(e), QStringLiteral("MakeCds(Code: %1, Chart: %2)").arg(Code, Ext));
      fault = TOpenFault::Other;
      failed = true;
    }
    if (!failed) {
      SetErrRtn(QStringLiteral("TWebDmF.MakeCds"), 5040);
      errMsg.clear();
      result = true;
      break;
    }
    // No pause follows the last try: ten tries have nine pauses, about 2.7 seconds at the default
    // wait.
    if (n < RetryCount) RetryWait(RetryWaitMs);
  }

  // A damaged or empty file is set aside, never deleted, so what it still
  // holds can be recovered; a file held elsewhere is left alone, so that a
  // later close cannot store an empty table over it.
  if (!result && Recreate && (fault == TOpenFault::Damaged || fault == TOpenFault::ZeroLength)) {
    try {
      SetErrRtn(QStringLiteral("TWebDmF.MakeCds"), 5050);
      Discard(Cds);
      const QString bad = fileName + QStringLiteral(".bad");
      if (QFile::exists(fileName)) {
        // The rename fails when the target exists, so an older copy is removed first and just the
        // latest one is kept. For example, "1301.d" becomes "1301.d.bad".
        if (QFile::exists(bad) && !QFile::remove(bad))
          RaiseMsg(QStringLiteral("ファイル「%1」を削除できません").arg(bad));
        if (!QFile::rename(fileName, bad))
          RaiseMsg(QStringLiteral("ファイル「%1」を「%2」に移せません").arg(fileName, bad));
      }
      if (!IsOwnPriceDataSet(Cds)) {
        Cds->FieldDefs() = cdsDefKB->FieldDefs();
        SetDtType(Cds->FieldDefs(), minute);
      }
      Cds->SetFileName(fileName);
      Cds->CreateDataSet();
      Cds->SetIndexFieldNames(DtFieldName);
      Cds->SetLogChanges(false);
      // Closing here writes the empty file; with KeepOpen that is left to the caller's close.
      if (!KeepOpen) Cds->Close();
      WriteErrorLog(QStringLiteral("TWebDmF.MakeCds, Recreated: %1, Moved: %2, Code: %3").arg(fileName, bad, Code));
      result = true;
      errMsg.clear();
    } catch (const std::exception& e) {
      errMsg = ExceptionMessage(e);
      Discard(Cds);
    }
  }
  if (!result && !errMsg.isEmpty())
    WriteErrorLog(QStringLiteral("TWebDmF.MakeCds, ErrMsg: %1, Code: %2").arg(errMsg, Code));
  return result;
}

bool TWebDmF::CloseCds(TClientDataSet* Cds) {
  try {
    Discard(Cds);
  } catch (const std::exception&) {
  }
  return !Cds->Active();
}

bool TWebDmF::RebuildWeekMon(const QString& Code, bool Estimate) {
  // Recreate is false, so a damaged file ends the rebuild instead of being replaced by an empty
  // one. The first failure skips the remaining opens.
  bool ok = MakeCds(Code, QStringLiteral("d"), cdsKabu, true, false) &&
            MakeCds(Code, QStringLiteral("w"), cdsWeek, true, false) &&
            MakeCds(Code, QStringLiteral("m"), cdsMon, true, false);
  if (ok) {
    try {
      TGetKB summary;
      DayToWeekMon(true, 0, summary, Estimate);
      // Closing stores the rebuilt files.
      cdsWeek->Close();
      cdsMon->Close();
    } catch (const std::exception&) {
      ok = false;
    }
  }
  // Runs on success and failure alike. After an error it drops half-built tables unsaved; after
  // success it releases the daily file without rewriting it.
  for (TClientDataSet* cds : {cdsKabu, cdsWeek, cdsMon}) CloseCds(cds);
  return ok;
}

bool TWebDmF::KBFileCount(const QString& Code, const QString& Ext, bool& Exists, int& Count) {
  Count = 0;
  Exists = false;
  try {
    Discard(cdsTemp);
    const QString fileName = GetCdFileName(Code, Ext);
    Exists = QFileInfo::exists(fileName);
    if (Exists) {
      cdsTemp->SetFileName(fileName);
      try {
        cdsTemp->Open();
        Count = cdsTemp->RecordCount();
      } catch (const std::exception&) {
        // Exists stays true here, so a caller can tell a file that will not open from a missing
        // one, though both return false.
        Count = 0;
      }
    }
  } catch (const std::exception&) {
  }
  try {
    // Has its own try so that the scratch dataset is released even when the probe above threw.
    Discard(cdsTemp);
  } catch (const std::exception&) {
  }
  return Exists && Count > 0;
}

void TWebDmF::DeleteEmptyCds(TClientDataSet* Cds) {
  if (!Cds) return;
  const QString fileName = Cds->FileName();
  if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return;
  try {
    // A dataset that is already open is judged by the rows it holds in memory, not by the file.
    if (!Cds->Active()) Cds->Open();
  } catch (const std::exception& e) {
    // Unreadable or held by another program: it may hold bars, so it stays.
    WriteErrorLog(QStringLiteral("TWebDmF.DeleteEmptyCds, OpenErr:%1, %2").arg(fileName, ExceptionMessage(e)));
    return;
  }
  bool empty = false;
  try {
    empty = Cds->RecordCount() <= 0;
    // Closed before the removal, so that no later close can write the file back.
    Cds->Close();
  } catch (const std::exception& e) {
    WriteErrorLog(QStringLiteral("TWebDmF.DeleteEmptyCds, %1, %2").arg(fileName, ExceptionMessage(e)));
    return;
  }
  if (empty && !QFile::remove(fileName))
    WriteErrorLog(QStringLiteral("TWebDmF.DeleteEmptyCds, DeleteErr:%1").arg(fileName));
}

bool TWebDmF::IsNoQuoteDay(bool Check, TDateTime Date) {
  // Day 1 is Sunday and day 7 is Saturday.
  const int dow = DayOfWeek(Date);
  if (dow == 1 || dow == 7) return true;
  return Check && DateOf(Date) > JapanToday();
}

// Date is left on the last day counted. With "d", a Monday as Date and the Thursday before it as
// Start, Monday counts 1, the weekend is skipped, Friday counts 2 and Thursday 3, where the loop
// stops.
int TWebDmF::NextDateCnt(const QString& Kind, TDateTime& Date, TDateTime Start) {
  if (Date < Start) return 0;
  const bool daily = Kind == QLatin1String("d");
  int n = 0;
  bool told = false;
  for (;;) {
    const int dow = DayOfWeek(Date);
    if (!(daily && (dow == 1 || dow == 7))) {
      ++n;
      if (n >= 20 || Date <= Start) break;
    }
    if (daily) {
      Date -= 1;
    } else if (Kind == QLatin1String("w")) {
      Date -= 7;
    } else if (Kind == QLatin1String("m") && !told) {
      DebugMsg(nullptr, QStringLiteral("NextDateCnt"));
      told = true;
    }
  }
  return n;
}

// The three datasets must be open on one stock's files. Nothing is closed here, so storing the
// result is up to the caller.
void TWebDmF::DayToWeekMon(bool Rebuild, int FromDt, TGetKB& GetKB, bool Estimate) {
  ::DayToWeekMon(*cdsKabu, *cdsWeek, *cdsMon, Rebuild, FromDt, GetKB, Estimate);
}

// The leading :: selects the free function; without it the member would call itself endlessly.
Currency TWebDmF::EstimateDk(QChar Kind, TDateTime Date, Currency Dk) { return ::EstimateDk(Kind, Date, Dk); }
