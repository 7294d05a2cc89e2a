// TChartA::CdsToMem: the price file of the chart's code and bar kind into
// its bars. Daily, weekly and monthly records are copied one to a bar;
// minute records are gathered into bars of the chart's minute length, short
// gaps inside a session are filled, and the sessions of the loaded bars are
// listed. The bar array is filled in the records of the chart's previous
// load (a screening worker loads many codes on one chart): daily, weekly and
// monthly files of the program's own layout straight from their rows,
// others through bars collected newest first.
//
// Two ways of failing: a chart of a window tells the user about a damaged
// or empty file (and deletes it on request); a calculation-mode load and a
// hidden chart only log, and never delete a file.

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/bars/SameBytes.h"
#include "components/ErrorReport.h"
#include "components/files/Files.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartLookups.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/Markers.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/Sessions.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "platform/Thread.h"

namespace {

constexpr int OpenTries = 10;
constexpr int OpenRetryMs = 100;
constexpr int StaleLockSecs = 120;     // a calculation-mode load removes older markers
constexpr int DefaultMaxRead = 35000;  // FunMaxRead when the setting holds 0 or less
constexpr int MinuteGapRoom = 400;     // slots the gap filling may use
constexpr int MaxFillers = 10;
constexpr int64_t NoLow = 2147483647;

void DefaultWait(int ms) {
  if (!OnMainThread()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  // Timers and paints go on; clicks and keys wait until the load is done.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    QThread::msleep(10);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } while (std::chrono::steady_clock::now() < end);
}

std::mutex WaitMutex;
std::function<void(int)>& WaitFn() {
  static std::function<void(int)> fn = DefaultWait;
  return fn;
}

void RetryWait(int ms) {
  std::function<void(int)> fn;
  {
    std::lock_guard lock(WaitMutex);
    fn = WaitFn();
  }
  fn(ms);
}

// Volumes and margin balances are kept in thousands, halves to even. Five
// fields of every row come through here, so the rounding is written out for
// the one divisor without branches: the magnitude plus a half is divided
// once (a multiplication), which rounds a half up; an exact half that lands
// on an odd quotient goes back one to the even neighbour; the sign comes
// back by a negation. |v| + 500 never leaves 64 unsigned bits.
Currency Thousandth(Currency v) {
  const int64_t raw = v.Raw();
  const auto sign = static_cast<uint64_t>(raw >> 63);  // all ones for a negative value
  const uint64_t magnitude = (static_cast<uint64_t>(raw) ^ sign) - sign;
  const uint64_t halfUp = magnitude + 500;
  const uint64_t q = halfUp / 1000;
  const uint64_t tie = uint64_t(halfUp - q * 1000 == 0) & q;
  return Currency::FromRaw(static_cast<int64_t>(((q - tie) ^ sign) - sign));
}

// The adjusted-close view: a bar whose adjusted close differs from its close
// is scaled by their ratio, so that splits leave no step in the history.
void AdjustToClose(TDataPrice& b) {
  if (b.Ch == b.Ed || !(b.Ch > Currency())) return;
  const Currency ratio = b.Ch / b.Ed;
  b.St = b.St * ratio;
  b.Hi = b.Hi * ratio;
  b.Lo = b.Lo * ratio;
  b.Ed = b.Ch;
}

// Minute stamps: whole minutes since the day serial's epoch, so that bar
// starts compare and step without rounding drift.
int64_t MinuteOf(TDateTime t) { return std::llround(t * 1440.0); }
TDateTime FromMinute(int64_t m) { return static_cast<double>(m) / 1440.0; }

// The fields of a price file, resolved once per load, with the memo.
// Exact: the file has the layout the program writes (Dt a day serial or a
// date-time, the prices and counts Currency, the memo a text), so a row can
// be read straight from its record, each slot once; another layout goes
// through the fields' conversions. A row of an exact layout whose price
// fields all hold values (every row the program writes) is read from its
// slots after one test of its null bits; a row with a null among them reads
// each field as the field reads do (a null as 0).
struct TPriceFields : TPriceFileFields {
  TField* Txt;
  bool DtInteger;
  bool Exact;
  // The null bits of Dt and the Currency fields, when they all lie in the
  // record's first eight bytes; 0: every row reads through the fields.
  uint64_t Full = 0;
  explicit TPriceFields(const TClientDataSet& cds)
      : TPriceFileFields(cds),
        Txt(cds.FieldByName(PriceFieldName(TPriceField::Txt))),
        DtInteger(Dt->DataType() == TFieldType::ftInteger) {
    const TFieldType dt = Dt->DataType();
    const TFieldType txt = Txt->DataType();
    Exact = (DtInteger || dt == TFieldType::ftDateTime || dt == TFieldType::ftFloat) &&
            (txt == TFieldType::ftMemo || txt == TFieldType::ftString);
    for (const TField* c : {St, Hi, Lo, Ed, Dk, Ch, Uz, Kz, Uzz, Kzz, Sb})
      Exact = Exact && c->DataType() == TFieldType::ftCurrency;
    // The record holds the eleven Currency slots after its null bits, so
    // its first eight bytes are its own.
    if (Exact) {
      for (const TField* c : {Dt, St, Hi, Lo, Ed, Dk, Ch, Uz, Kz, Uzz, Kzz, Sb}) {
        if (c->Index() >= 64) {
          Full = 0;
          break;
        }
        Full |= uint64_t(1) << c->Index();
      }
    }
  }
  // Whether every price field of the record holds a value.
  bool AllSet(const uint8_t* rec) const {
    uint64_t bits;
    std::memcpy(&bits, rec, sizeof bits);
    return Full != 0 && (bits & Full) == Full;
  }
  static Currency SlotOf(const TField* c, const uint8_t* rec) {
    int64_t raw;
    std::memcpy(&raw, rec + c->SlotOffset(), sizeof raw);
    return Currency::FromRaw(raw);
  }
  TDateTime DtSlot(const uint8_t* rec) const {
    if (DtInteger) {
      int32_t v;
      std::memcpy(&v, rec + Dt->SlotOffset(), sizeof v);
      return v;
    }
    double v;
    std::memcpy(&v, rec + Dt->SlotOffset(), sizeof v);
    return v;
  }
  // AsDateTime of an exact layout's record.
  TDateTime DtIn(const uint8_t* rec) const { return DtInteger ? Dt->IntegerIn(rec) : Dt->FloatIn(rec); }
};

// One record of an exact layout into the price part of a bar, as the
// general walk writes it: the adjusted close rescales the prices where asked,
// volumes and margin balances in thousands.
void ReadPriceRow(const TPriceFields& f, const uint8_t* rec, bool adjCh, TDataPrice& b) {
  if (f.AllSet(rec)) {
    b.Dt = f.DtSlot(rec);
    b.St = TPriceFields::SlotOf(f.St, rec);
    b.Hi = TPriceFields::SlotOf(f.Hi, rec);
    b.Lo = TPriceFields::SlotOf(f.Lo, rec);
    b.Ed = TPriceFields::SlotOf(f.Ed, rec);
    b.Ch = TPriceFields::SlotOf(f.Ch, rec);
    if (adjCh) AdjustToClose(b);
    b.Dk = Thousandth(TPriceFields::SlotOf(f.Dk, rec));
    b.Uz = Thousandth(TPriceFields::SlotOf(f.Uz, rec));
    b.Kz = Thousandth(TPriceFields::SlotOf(f.Kz, rec));
    b.Uzz = Thousandth(TPriceFields::SlotOf(f.Uzz, rec));
    b.Kzz = Thousandth(TPriceFields::SlotOf(f.Kzz, rec));
    b.Sb = TPriceFields::SlotOf(f.Sb, rec);
  } else {
    b.Dt = f.DtIn(rec);
    b.St = f.St->CurrencyIn(rec);
    b.Hi = f.Hi->CurrencyIn(rec);
    b.Lo = f.Lo->CurrencyIn(rec);
    b.Ed = f.Ed->CurrencyIn(rec);
    b.Ch = f.Ch->CurrencyIn(rec);
    if (adjCh) AdjustToClose(b);
    b.Dk = Thousandth(f.Dk->CurrencyIn(rec));
    b.Uz = Thousandth(f.Uz->CurrencyIn(rec));
    b.Kz = Thousandth(f.Kz->CurrencyIn(rec));
    b.Uzz = Thousandth(f.Uzz->CurrencyIn(rec));
    b.Kzz = Thousandth(f.Kzz->CurrencyIn(rec));
    b.Sb = f.Sb->CurrencyIn(rec);
  }
  // Most rows have no memo: the null text without the call.
  if (TDataSetStore::HasValue(rec, f.Txt->Index()))
    b.Txt = f.Txt->TextIn(rec);
  else
    b.Txt = QString();
  b.SessionTop = 0;
}

// The first line of the damaged- and empty-file messages.
QString FileProblemHead(const QString& code, const QString& name, TChartStyle style) {
  return QStringLiteral("「%1：%2」の「%3 データ」は破損の可能性があります").arg(code, name, GetStyleNam(style, false));
}

// The comparison groups and signal part of a record kept from the load
// before (see FillBars).
// The comparison groups are written only where they are not blank already
// (only a comparison display fills them): a line that already holds the
// blank values is then only read, never made dirty and written back.
// The blank groups are all zero bytes (Currency zeros without padding), so a
// line is tested against no copy of them.
void BlankKept(TData& b) {
  static_assert(sizeof(TDataEx) == sizeof(TExData) * ExDataCount && sizeof(TExData) == 5 * sizeof(Currency),
                "the comparison groups are plain Currency values");
  TDataEx& ex = b;
  if (!ZeroBytes(ex)) ex = TDataEx{};
  if (TDataSim* sim = b.SimBlock()) *sim = BlankSimBlock();
}

// Asks for the lines of a record that a load writes (the price part and the
// comparison groups, which lie together) and of the line holding its block
// addresses, ahead of the write: records lie hundreds of bytes apart, so the
// processor's own prefetching does not run on from one record to the next,
// and each write would wait for its lines to come from memory. The signal
// part lies elsewhere and its address is in the record: it is asked for
// later (PrefetchSimPart), once the record's own lines have come, so that
// reading the address does not wait for memory either.
void PrefetchLoadLines(const TData* b) {
  const char* p = reinterpret_cast<const char*>(b);
  for (size_t q = 0; q < sizeof(TData); q += 64) __builtin_prefetch(p + q, 1, 3);
  __builtin_prefetch(p + sizeof(TData) - 1, 1, 3);
}
// The signal part of a record whose lines were asked for a while ago; a
// record without one has none to ask.
void PrefetchSimPart(const TData* b) {
  if (const TDataSim* s = b->SimBlock()) {
    const char* sim = reinterpret_cast<const char*>(s);
    for (size_t q = 0; q < sizeof(TDataSim); q += 64) __builtin_prefetch(sim + q, 1, 3);
    __builtin_prefetch(sim + sizeof(TDataSim) - 1, 1, 3);
  }
}
constexpr size_t LoadWriteAhead = 8;  // records: their own lines
constexpr size_t SimWriteAhead = 4;   // records: their signal parts

// The bars of a load in the records of the load before (a screening worker
// shows code after code on one chart): each record gets its price part from
// the load, or a blank one, and blank comparison groups and signal part. Its
// indicator block is not reset here: every display run resets that block
// before its first step reads one (ResetIdxForRun, where an earlier display
// may have written it), so a reset here would only write the same memory
// twice. Records beyond the old array are new and blank.
//
// SizeBars sizes the array to Size records (Want reserved) and blanks the
// kept records below FirstWritten, where no bar is written; it answers how
// many records were kept, so that the writer blanks the rest of them as it
// writes each one (one pass over each record's memory).
size_t SizeBars(TDatas& Datas, size_t Size, size_t Want, size_t FirstWritten) {
  Datas.reserve(Want);
  const size_t kept = std::min(Datas.size(), Size);
  Datas.resize(Size);
  static const TDataPrice blankPrice{};
  for (size_t i = 0; i < std::min(kept, FirstWritten); ++i) {
    static_cast<TDataPrice&>(Datas[i]) = blankPrice;
    BlankKept(Datas[i]);
  }
  return kept;
}

// The bars collected newest first in Bars into the end of the array.
void FillBars(TDatas& Datas, size_t Size, size_t Want, std::vector<TDataPrice>& Bars) {
  const size_t written = Bars.size();
  const size_t firstWritten = Size - written;
  const size_t kept = SizeBars(Datas, Size, Want, firstWritten);
  for (size_t k = 0; k < written; ++k) {
    // Newest first: the records ahead lie below.
    if (k + LoadWriteAhead < written && Size - 1 - k - LoadWriteAhead < kept)
      PrefetchLoadLines(&Datas[Size - 1 - k - LoadWriteAhead]);
    if (k + SimWriteAhead < written && Size - 1 - k - SimWriteAhead < kept)
      PrefetchSimPart(&Datas[Size - 1 - k - SimWriteAhead]);
    TData& b = Datas[Size - 1 - k];
    if (Size - 1 - k < kept) BlankKept(b);
    static_cast<TDataPrice&>(b) = std::move(Bars[k]);
  }
}

}  // namespace

void TChartA::SetOpenRetryWait(std::function<void(int ms)> wait) {
  std::lock_guard lock(WaitMutex);
  WaitFn() = wait ? std::move(wait) : std::function<void(int)>(DefaultWait);
}

void TChartA::RetryPause(int ms) { RetryWait(ms); }

int TChartA::MaxReadRecords() {
  const int value = Copy_ ? Copy_->Values.FunMaxRead : MainChartSettingValues().FunMaxRead;
  if (value > 0) return value;
  // The shared setting is the main thread's to write; a worker uses its copy.
  if (Copy_)
    Copy_->Values.FunMaxRead = DefaultMaxRead;
  else if (OnMainThread())
    SetMainFunMaxRead(DefaultMaxRead);
  return DefaultMaxRead;
}

// The most future bars a display appends behind the loaded ones, plus one.
constexpr size_t FutureBarRoom = 102;
// The bar records a chart keeps from load to load whatever the next load
// needs (the daily bars of a stock listed for forty years): a
// screening worker that goes from a stock's daily bars to its weekly and
// monthly ones and on to the next stock's daily bars reuses one array
// instead of mapping and faulting in fresh memory for each load.
constexpr size_t KeptBarRecords = 10240;

bool TChartA::CdsToMem(bool ALin, bool ACalc) {
  SetErrRtn(QStringLiteral("CdsToMem"), 1700);
  LastPreSignal_.reset();
  ForgetSignalPasses();
  QString path;
  try {
    if (Code.isEmpty()) return false;
    path = GetKabukaFileName(Code, Style);
  } catch (const std::exception&) {
    return false;  // a code that is no plain file name has no file
  }
  if (!QFileInfo(path).isFile()) return false;

  const bool quiet = QuietLoad(ACalc);
  const int gen = ++LoadGen_;
  const std::weak_ptr<int> alive = Alive_;
  Reloaded = true;
  HasDk = false;
  FCdsHigh = -1;
  FileFirstDt = 0;
  CursorIdx = -1;
  SessionNo = -1;
  Sessions.clear();
  const bool cursor = !quiet && View_;
  if (cursor) View_->SetBusyCursor(true);
  // The old bars go now (nothing sees them while the file is opened); their
  // records stay for the new ones.
  TDatas recycled;
  recycled.swap(Datas);
  const uint8_t sijo = GetSijoKbn(Code);

  TClientDataSet cds;
  QString err;
  QString damagedMsg;
  bool ownMarker = false;
  // Every way out of the load: the dataset never writes the price file, and
  // a marker this load took does not stay behind.
  auto finish = [&](bool ok) {
    cds.SetFileName(QString());
    if (cds.Active()) cds.Close();
    if (ownMarker) {
      try {
        CreateLockFile(false, Code, Style);
      } catch (...) {
      }
      ownMarker = false;
    }
    if (cursor) View_->SetBusyCursor(false);
    return ok;
  };

  // ---- open, at most ten tries
  for (int cnt = 1; cnt <= OpenTries; ++cnt) {
    bool locked = false;
    try {
      if (ACalc) RemoveStaleLockFile(Code, Style, StaleLockSecs);
      locked = IsLockDB(Code, Style);
      if (!cds.Active()) {
        cds.SetFileName(path);
        cds.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
        if (locked || !CreateLockFile(true, Code, Style)) {
          locked = true;
          err = QStringLiteral("IsLockDB(%1, %2)").arg(Code, GetStyleExt(Style));
        } else {
          ownMarker = Style == chtFun;
          cds.Open();
          cds.SetLogChanges(false);
        }
      }
      if (cds.Active()) {
        err.clear();
        break;
      }
    } catch (const EFileDamaged& e) {
      // Another try reads the same bytes: the file is damaged, not busy.
      damagedMsg = e.Message();
      if (ownMarker) CreateLockFile(false, Code, Style);
      ownMarker = false;
      err.clear();
      break;
    } catch (const std::exception& e) {
      if (!locked && ownMarker) {
        try {
          CreateLockFile(false, Code, Style);
        } catch (...) {
        }
        ownMarker = false;
      }
      err = QStringLiteral("Cnt= %1, E.Message= %2").arg(cnt).arg(ExceptionMessage(e));
    }
    if (cnt == OpenTries) break;
    RetryWait(OpenRetryMs);
    // The wait ran other work: the chart may be gone or loading anew.
    if (alive.expired()) {
      cds.SetFileName(QString());
      return false;
    }
    if (gen != LoadGen_) return finish(false);
  }

  if (!err.isEmpty() || !cds.Active() || cds.RecordCount() == 0) {
    if (!err.isEmpty()) {
      ErrLog(err, QStringLiteral("TChartA.CdsToMem-FCds.Open"));
    } else if (!cds.Active()) {
      QString name;
      GetCodeName(name);
      const QString msg = FileProblemHead(Code, name, Style) +
                          QStringLiteral("\r\n\r\n破損の可能性のある「株価データ・ファイル」を削除しますか？\r\n\r\n") +
                          QStringLiteral("[は い]　株価データを削除する (次回の株価読込で正常になります)\r\n") +
                          QStringLiteral("[ｷｬﾝｾﾙ]　表示出来ないが、削除しない\r\n") +
                          QStringLiteral("　　　　※[マスタ]→[株価データ削除]で確認し、破損なら削除して下さい");
      if (quiet || !View_) {
        ErrLog(damagedMsg.isEmpty() ? FileProblemHead(Code, name, Style) : damagedMsg,
               QStringLiteral("TChartA.CdsToMem-FCds.Open"));
      } else if (View_->AskDeleteDamagedFile(msg)) {
        DeleteFiles(path);
      }
    } else {
      cds.SetFileName(QString());
      cds.Close();
      QString name;
      GetCodeName(name);
      const QString msg = FileProblemHead(Code, name, Style) + QStringLiteral("\r\n\r\n株価データを削除します");
      if (quiet || !View_) {
        ErrLog(FileProblemHead(Code, name, Style) + QStringLiteral("（レコードがありません）"),
               QStringLiteral("TChartA.CdsToMem-FCds.Open"));
      } else {
        View_->ShowEmptyFile(msg);
        DeleteFiles(path);
      }
    }
    return finish(false);
  }

  try {
    // ---- capacity
    SetErrRtn(QStringLiteral("CdsToMem"), 1710);
    // The file's first date: own-simulation entries before it have no bar
    // in any period.
    cds.First();
    FileFirstDt = cds.Eof() ? 0 : cds.FieldByName(PriceFieldName(TPriceField::Dt))->AsDateTime();
    cds.Last();
    const int count = cds.RecordCount();
    const TChartParam& param = GetParam();
    const bool minute = Style == chtFun;
    int sessionLimit = count;
    if (minute) {
      if (param.ComboIndex >= 0)
        sessionLimit = KikanItems.at(size_t(Style)).at(size_t(param.ComboIndex)).Value + 2;
      else if (param.ComboVal < 0)
        sessionLimit = -param.ComboVal;
    }
    int cap = count;
    if (ACalc && Style == chtDay && !IsItem(chiShift) && !IsItem(chiC1) && !IsItem(chiC2))
      cap = std::min(cap, PeriodCandleCnt() + CalcWarmUpBars);
    const int cnvCount = CdsCnvToMem(1, ACalc);
    if (cnvCount >= 0) cap = std::min(cap, cnvCount);
    cap = std::min(cap, MaxReadRecords());
    // The load holds at most Capacity + 400 bars, the newest ones. The
    // general walk collects their prices newest first in Bars, which grows
    // with the bars actually written: a file of daily, weekly or monthly bars writes at
    // most one bar per record, a minute file about one per N records (more
    // where the gap filling adds bars, far fewer when the period keeps few
    // sessions).
    const int capacity = std::max(cap, 0) + MinuteGapRoom;
    const int n = minute ? GetFunMinutes() : 0;
    const int slotCount = minute ? capacity : std::min(capacity, count);
    int expected = slotCount;
    if (minute && n > 1) expected = std::min(slotCount, count / n + MinuteGapRoom);
    std::vector<TDataPrice> bars;
    // Slot is the index the next bar would take in an array of slotCount
    // bars filled from its end; below 0 the array is full.
    int slot = slotCount - 1;
    const auto nextBar = [&]() -> TDataPrice& {
      bars.emplace_back();
      --slot;
      return bars.back();
    };

    // ---- the screening period
    SetErrRtn(QStringLiteral("CdsToMem"), 1720);
    const TPriceFields f(cds);
    const bool scrLim = Copy_ && Copy_->ScrOldLimT;
    const int scrEnd = Copy_ ? Copy_->ScrOldDayE : 0;
    if (ACalc && (Style == chtDay || Style == chtWeek || Style == chtMon) && scrLim && scrEnd > 0) {
      while (!cds.Bof() && f.Dt->AsDateTime() > scrEnd) cds.Prior();
    }

    // ---- the records, newest first
    const bool adjCh = Style == chtDay && IsItem(chiAdjCh);
    const bool cnvStop = (Style == chtDay || Style == chtWeek || Style == chtMon) && IsItem(chiCnv);
    LoadedMinutes = n;
    const bool fillGaps = sijo != 8 && n > 0;
    bool priced = false;

    // Daily, weekly and monthly records of the program's own layout go one
    // to a bar straight from their records: this walk, newest first, finds
    // the rows the load keeps (low .. top) and counts the bars they give;
    // once the array is sized, a second walk writes each of those rows into
    // its bar, oldest first. Minute files and other layouts take the
    // general walk, which collects the bars newest first.
    const bool direct = !minute && f.Exact;
    int directBars = 0;
    int low = 0;
    const int top = cds.Bof() ? -1 : cds.RecNo() - 1;
    if (direct) {
      const TClientDataSet::TRecordView rows = cds.RecordView();
      low = top + 1;
      for (int p = top; p >= 0 && directBars < slotCount;) {
        const uint8_t* rec = rows.At(p);
        if (f.Ed->CurrencyIn(rec) > Currency()) {
          ++directBars;
          if (f.Dk->CurrencyIn(rec) > Currency()) HasDk = true;
        }
        low = p;
        if (--p < 0 || (cnvStop && f.DtIn(rows.At(p)) <= CnvFirstDt)) break;
      }
      priced = directBars > 0;
    } else {
      bars.reserve(size_t(expected));
    }

    // The session questions of every minute bar, for this code.
    TCodeSessions sessions(Code);
    // The minute bar being built.
    TKbData acc;
    int64_t barStart = 0;  // minute stamp
    bool newBar = true;
    bool touched = false;
    int sessionStarts = 0;
    bool stop = false;
    // The oldest record of the bar so far: it stands in for an older record
    // when the file has none.
    TDateTime oldestDt = 0;
    Currency oldestEd;

    auto closeBar = [&]() {
      const bool older = !cds.Bof();
      const TDateTime curDt = older ? f.Dt->AsDateTime() : oldestDt;
      const Currency curEd = older ? f.Ed->AsCurrency() : oldestEd;
      if (slot < 0) {
        newBar = true;
        return;
      }
      TDataPrice& b = nextBar();
      b.Dt = FromMinute(barStart);
      Currency st = acc.St, hi = acc.Hi, lo = acc.Lo;
      if (!touched && curEd > Currency()) {
        st = curEd;
        hi = std::max(hi, curEd);
        lo = std::min(lo, curEd);
      }
      b.St = st;
      b.Hi = hi;
      b.Lo = lo;
      b.Ed = acc.Ed;
      b.Dk = acc.Dk;
      b.Txt = acc.Txt;
      if (older) {
        bool dayStart = false;
        if (sessions.IsNewSession(dayStart, curDt, b.Dt)) ++sessionStarts;
        if (sessionStarts > sessionLimit) {
          // This bar would begin one session too many: it is not kept.
          bars.pop_back();
          ++slot;
          stop = true;
          return;
        }
      }
      newBar = true;
      if (fillGaps && older && curEd > Currency() && slot >= 0) {
        const int64_t prevStart = barStart;
        const int64_t nextStart = MinuteOf(sessions.GetFunBarStart(n, curDt));
        int64_t start = barStart - n;
        for (int k = 0; k < MaxFillers && slot >= 0 && nextStart < start &&
                        sessions.IsSameSession(FromMinute(start), FromMinute(prevStart));
             ++k) {
          TDataPrice& g = nextBar();
          g.Dt = FromMinute(start);
          g.St = g.Hi = g.Lo = g.Ed = curEd;
          start -= n;
        }
      }
    };

    while (!direct && slot >= 0 && !cds.Bof() && !stop) {
      const Currency ed = f.Ed->AsCurrency();
      if (ed > Currency()) {
        priced = true;
        const Currency dk = f.Dk->AsCurrency();
        if (dk > Currency()) HasDk = true;
        if (minute) {
          const TDateTime t = f.Dt->AsDateTime();
          if (newBar) {
            acc = TKbData{};
            acc.Lo = Currency(static_cast<long long>(NoLow));
            barStart = MinuteOf(sessions.GetFunBarStart(n, t));
            newBar = false;
            touched = false;
          }
          if (MinuteOf(t) == barStart) touched = true;
          acc.St = f.St->AsCurrency();
          acc.Hi = std::max(acc.Hi, f.Hi->AsCurrency());
          const Currency lo = f.Lo->AsCurrency();
          if (lo > Currency()) acc.Lo = std::min(acc.Lo, lo);
          if (acc.Ed == Currency()) acc.Ed = ed;
          acc.Dk += Thousandth(dk);
          const QString memo = f.Txt->AsString();
          if (!memo.isEmpty()) acc.Txt += memo;
          oldestDt = t;
          oldestEd = ed;
        } else {
          TDataPrice& b = nextBar();
          b.Dt = f.Dt->AsDateTime();
          b.St = f.St->AsCurrency();
          b.Hi = f.Hi->AsCurrency();
          b.Lo = f.Lo->AsCurrency();
          b.Ed = ed;
          b.Ch = f.Ch->AsCurrency();
          if (adjCh) AdjustToClose(b);
          b.Dk = Thousandth(dk);
          b.Uz = Thousandth(f.Uz->AsCurrency());
          b.Kz = Thousandth(f.Kz->AsCurrency());
          b.Uzz = Thousandth(f.Uzz->AsCurrency());
          b.Kzz = Thousandth(f.Kzz->AsCurrency());
          b.Sb = f.Sb->AsCurrency();
          b.Txt = f.Txt->AsString();
        }
      }
      cds.Prior();
      if (cnvStop && !cds.Bof() && f.Dt->AsDateTime() <= CnvFirstDt) break;
      if (minute && !newBar && (cds.Bof() || MinuteOf(f.Dt->AsDateTime()) < barStart)) closeBar();
    }

    // ---- the written bars, oldest first; one bar or none stands at the
    // end of the whole array of Capacity + 400 bars
    const int written = direct ? directBars : int(bars.size());
    const int size = written > 1 ? written : std::max(capacity, written);
    // Room for the future bars a display appends, so that never moves the
    // array. The previous load's memory is kept unless it is more than
    // twice what this load needs and beyond the records every chart may
    // keep (a worker that went from a long minute file to a daily one gives
    // the difference back).
    const size_t want = size_t(size) + FutureBarRoom;
    if (recycled.capacity() <= std::max(2 * want, KeptBarRecords)) Datas.swap(recycled);
    TDatas().swap(recycled);
    if (direct) {
      const TClientDataSet::TRecordView rows = cds.RecordView();
      const size_t firstWritten = size_t(size - written);
      const size_t kept = SizeBars(Datas, size_t(size), want, firstWritten);
      size_t i = firstWritten;
      for (int p = low; p <= top; ++p) {
        const uint8_t* rec = rows.At(p);
        if (f.Ed->CurrencyIn(rec) <= Currency()) continue;
        if (i + LoadWriteAhead < kept) PrefetchLoadLines(&Datas[i + LoadWriteAhead]);
        if (i + SimWriteAhead < kept) PrefetchSimPart(&Datas[i + SimWriteAhead]);
        TData& b = Datas[i];
        if (i < kept) BlankKept(b);
        ReadPriceRow(f, rec, adjCh, b);
        ++i;
      }
    } else {
      FillBars(Datas, size_t(size), want, bars);
    }
    std::vector<TDataPrice>().swap(bars);
    FCdsHigh = priced ? size - 1 : -1;

    // ---- the sessions, newest first
    if (minute && FCdsHigh >= 1) {
      int top = -1;
      for (int i = FCdsHigh; i >= 1; --i) {
        TData& b = Datas[size_t(i)];
        if (b.Ed <= Currency()) continue;
        if (top < 0) top = i;
        bool dayStart = false;
        if (sessions.IsNewSession(dayStart, Datas[size_t(i - 1)].Dt, b.Dt)) {
          Sessions.push_back(TSession{i, top});
          b.SessionTop = 1;
          top = i - 1;
        }
      }
    }

    finish(true);
    CursorIdx = FCdsHigh;
    CdsCnvToMem(0, ACalc);
    if (View_ && !quiet && View_->PriceEditVisible()) View_->RefreshPriceEdit();
    // The price-edit bar: a finished day (positive adjusted close) puts the
    // next day into a new bar.
    if (FCdsHigh < 0) {
      EditIdx = -1;
    } else if (Style == chtFun || Style == chtWeek || Style == chtMon) {
      EditIdx = FCdsHigh;
    } else {
      const bool hk = IsHkCd(Code) && SettingValues().HKNewIndex;
      EditIdx = (hk || Datas[size_t(FCdsHigh)].Ch > Currency()) ? FCdsHigh + 1 : FCdsHigh;
    }
    EditKind = 3;
    if (View_ && !quiet) View_->SetPriceEditValue(Currency());

    SetErrRtn(QStringLiteral("CdsToMem"), 1780);
    if (ALin) CdsLinToMem();
    SetErrRtn(QStringLiteral("CdsToMem"), 1781);
    ClearExCdNames();
    SetErrRtn(QStringLiteral("CdsToMem"), 1799);
    return true;
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.CdsToMem-E(FCdsHigh= %1 )").arg(FCdsHigh));
    return finish(false);
  }
}
