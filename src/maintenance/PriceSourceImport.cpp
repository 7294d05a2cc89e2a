/*
 * Brings bars from two sources into the price files through TWebDmF. RunArchiveImport walks a
 * range of days, unpacks one archive a day and hands its accepted lines singly to KabukasToCds,
 * telling the caller of its progress through optional hooks. The broker path is a chain in which
 * each step feeds the next: ReadBrokerSheet yields comma-joined texts, BrokerSheetBars parses them
 * and BrokerBarsToFiles stores the result. Both paths know the average and the index by the codes
 * 998407 and 998405.
 */
#include "maintenance/PriceSourceImport.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "components/ErrorReport.h"
#include "components/files/Http.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "components/text/CsvFields.h"
#include "datastore/files/PriceFile.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/LibDm.h"
#include "download/ArchiveCsv.h"
#include "download/ArchiveZip.h"
#include "download/WebDm.h"
#include "download/broker/BrokerBridge.h"
#include "maintenance/MasterCode.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

QString Ymd(int day) { return FormatDateTime(QStringLiteral("yyyy/mm/dd"), day); }

}  // namespace

QString ArchiveImportCode(const QString& Code) {
  if (Code == QLatin1String("1001")) return QStringLiteral("998407");
  if (Code == QLatin1String("1002")) return QStringLiteral("998405");
  return Code;
}

bool IsImportIndexCode(const QString& Code) {
  return Code == QLatin1String("998407") || Code == QLatin1String("998405");
}

// Step is set before each stage and cleared only once a day's lines have gone through, so a day
// left by continue or break keeps the name of its stage until a later day gets through.
TArchiveImportResult RunArchiveImport(TWebDmF& Dm, const QString& Root, int From, int To,
                                      const TArchiveImportHooks& Hooks) {
  TArchiveImportResult r;
  // An empty Cancelled hook counts as not cancelled; the other hooks are tested before use in the
  // same way.
  const auto cancelled = [&Hooks] { return Hooks.Cancelled && Hooks.Cancelled(); };
  const auto add = [&Hooks](const QString& l) {
    if (Hooks.AddLine) Hooks.AddLine(l);
  };
  QSet<QString> unknown;
  for (int day = From; day <= To; ++day) {
    if (cancelled()) break;
    if (DayOfTheWeek(day) >= 6) continue;
    r.Step = QStringLiteral("無尽蔵の株価読込(Zip)");
    QByteArray zip;
    const int status = Hooks.Fetch ? Hooks.Fetch(ArchiveDayUrl(Root, day), &zip) : 0;
    // Asked again after the fetch, so that a download during which the user cancelled is not
    // listed as a day without data.
    if (cancelled()) break;
    if (status != 200 || zip.isEmpty() || ArchiveBodyMissing(zip)) {
      add(QStringLiteral(" %1 ： 読込失敗(データなし)").arg(Ymd(day)));
      continue;
    }
    // Kept for ReplaceLast, which shows the same text again with the outcome behind it, such as "⇒
    // 3,900 銘柄Ok" for a dayCount of 3900.
    const QString okLine = QStringLiteral(" %1 ： 読込成功").arg(Ymd(day));
    add(okLine);
    r.Step = QStringLiteral("無尽蔵の株価解凍(Csv)");
    QByteArray csv;
    if (!UnpackArchiveCsv(zip, ArchiveCsvName(day), csv)) {
      if (Hooks.ReplaceLast) Hooks.ReplaceLast(QStringLiteral("%1 ⇒ %2").arg(okLine, QStringLiteral("解凍失敗１")));
      continue;
    }
    if (cancelled()) break;
    r.Step = QStringLiteral("無尽蔵の株価更新");
    const TArchiveDay archive(csv, day);
    if (const QString refused = archive.RefusedReport(ArchiveZipName(day)); !refused.isEmpty()) WriteErrorLog(refused);
    if (archive.TooLarge()) {
      if (Hooks.ReplaceLast) Hooks.ReplaceLast(QStringLiteral("%1 ⇒ %2").arg(okLine, QStringLiteral("解凍失敗１")));
      continue;
    }
    const int total = static_cast<int>(archive.Lines().size());
    int dayCount = 0, done = 0;
    for (const TArchiveLine& l : archive.Lines()) {
      if (cancelled()) break;
      if (Hooks.Progress) Hooks.Progress(++done, total);
      if (l.Ed <= Currency()) continue;
      // The index codes are translated first, so the code check and the master lookup see 998407
      // and not the archive's 1001.
      const QString code = MasterCodeForm(ArchiveImportCode(l.Cd));
      if (!MasterCodeFault(code).isEmpty()) continue;
      if (Hooks.InMaster && !Hooks.InMaster(code)) {
        // A set, so a code missing on several days is counted and listed once.
        unknown.insert(code);
        continue;
      }
      TKabuka row;
      row.Cd = code;
      row.Dt = day;
      row.St = l.St, row.Hi = l.Hi, row.Lo = l.Lo, row.Ed = l.Ed, row.Ch = l.Ed, row.Dk = l.Dk;
      TGetKB summary;
      summary.Cd = code;
      // One call for each line: a cancel in the middle of a day does not take back the bars
      // already handed over.
      Dm.KabukasToCds({row}, summary);
      if (Hooks.AfterGetKB) Hooks.AfterGetKB(summary);
      ++dayCount;
      ++r.Count;
    }
    // The break in the line loop leaves only that loop; this one ends the day loop, before the Ok
    // text and the clearing of Step.
    if (cancelled()) break;
    if (Hooks.ReplaceLast)
      Hooks.ReplaceLast(QStringLiteral("%1 ⇒ %2")
                            .arg(okLine, QStringLiteral("%1 銘柄Ok").arg(FormatFloat(QStringLiteral(",0"), dayCount))));
    r.Step.clear();
  }
  if (!unknown.isEmpty()) {
    r.Unknown = QStringList(unknown.begin(), unknown.end());
    r.Unknown.sort();
    constexpr int listed = 20;
    add(QStringLiteral(" マスタにない銘柄「%1」件は書き込みませんでした").arg(r.Unknown.size()));
    // With 25 unknown codes the list shows the first 20 and " …", while the log below gets all 25.
    add(QStringLiteral("   ") + QStringList(r.Unknown.mid(0, listed)).join(QStringLiteral(", ")) +
        (r.Unknown.size() > listed ? QStringLiteral(" …") : QString()));
    WriteErrorLog(
        QStringLiteral("無尽蔵の株価読込: マスタにない銘柄 %1 件は書き込みませんでした\r\n").arg(r.Unknown.size()) +
        r.Unknown.join(QStringLiteral(", ")));
  }
  // The hook is asked anew here, so it must go on answering true after a cancel for the result to
  // be marked as cancelled.
  if (cancelled()) {
    r.Cancelled = true;
    add(QStringLiteral("--- Cancel ---"));
  }
  return r;
}

// The codes are collected once and owned by the returned function: later changes of the master do
// not reach it, and with no open master it answers false for every code.
std::function<bool(const QString& Code)> InStockMaster() {
  QSet<QString> codes;
  if (LibDmF && LibDmF->cdsCd && LibDmF->cdsCd->Active()) {
    TClientDataSet cursor;
    // The walk runs on a cursor of its own, so the current record of the shared master table does
    // not move.
    cursor.CloneCursor(*LibDmF->cdsCd);
    TField* cd = cursor.FieldByName(CdFieldName(TCdField::Cd));
    for (cursor.First(); !cursor.Eof(); cursor.Next()) codes.insert(cd->AsString().toUpper());
  }
  return [codes = std::move(codes)](const QString& code) { return codes.contains(code.toUpper()); };
}

// Weekends are asked too: from day serial 45000 it goes back as far as 44980. A size of exactly
// 40560 does not pass yet.
int ProbeArchiveDay(const QString& Root, int Today,
                    const std::function<bool(const QString& Url, TUrlFileInfo& Info)>& Info) {
  int day = Today;
  for (int i = 0; i < 21; ++i, --day) {
    TUrlFileInfo info;
    if (Info && Info(ArchiveDayUrl(Root, day), info) && info.Date > 0 && info.Size > 40560) return day;
  }
  return 0;
}

QStringList ReadBrokerSheet(TBrokerBridge& Bridge, int Sheet) {
  QStringList rows;
  static const char cols[] = "HIJKLMN";
  for (int row = 2; row <= 10000; ++row) {
    // Column H alone decides where the history ends; blanks in the other columns are kept as empty
    // fields.
    if (Bridge.CellText(Sheet, QStringLiteral("H%1").arg(row)).trimmed().isEmpty()) break;
    QStringList cells;
    for (int c = 0; c < 7; ++c) cells << Bridge.CellText(Sheet, QStringLiteral("%1%2").arg(QLatin1Char(cols[c])).arg(row));
    rows << cells.join(u',');
  }
  return rows;
}

TKabukas BrokerSheetBars(const QStringList& Rows, const QString& Code, bool Minute, int StartDay) {
  TKabukas bars;
  const bool index = IsImportIndexCode(Code);
  for (const QString& text : Rows) {
    if (text.contains(QStringLiteral("---"))) continue;
    // Only the whole day is kept, so the comparison with StartDay does not depend on a time in the
    // date cell.
    const TDateTime date = std::floor(GetCsvDate(text, 0));
    const Currency ed = GetCsvCurr(text, 5);
    if (date <= 0 || ed <= Currency() || date < StartDay) continue;
    TKabuka b;
    b.Cd = Code;
    b.Dt = date;
    if (Minute) {
      TDateTime t = 0;
      // Without a readable time the bar would land on midnight, so the row is dropped.
      if (!TryStrToTime(GetCsvField(text, 1), t)) continue;
      // Only the fraction of the day is added: 09:30 gives about 0.3958, whatever day part t
      // carries.
      b.Dt = date + (t - std::floor(t));
    }
    b.St = GetCsvCurr(text, 2), b.Hi = GetCsvCurr(text, 3), b.Lo = GetCsvCurr(text, 4), b.Ed = ed, b.Ch = ed;
    qint64 dk = GetCsvInt(text, 6);
    // A day volume of 1,250 for 998407 becomes 1,250,000; minute volumes stay as read.
    if (index && !Minute) dk *= 1000;
    b.Dk = Currency(dk);
    bars.push_back(b);
  }
  return bars;
}

bool BrokerBarsToFiles(TWebDmF& Dm, const QString& Code, bool Minute, const TKabukas& Bars, TGetKB& Summary) {
  Summary.Cd = Code;
  if (Bars.empty()) return true;  // nothing taken: the stored bars stay
  if (!Minute) {
    Dm.KabukasToCds(Bars, Summary);
    return Summary.Fail.isEmpty();
  }
  TClientDataSet fun;
  if (!Dm.MakeCds(Code, QStringLiteral("f"), &fun, true, false)) return false;
  try {
    const TPriceFileFields p(fun);
    TDateTime first = Bars.front().Dt;
    // The earliest time is searched for, so the deletion below does not rely on the order of Bars.
    for (const TKabuka& b : Bars) first = std::min(first, b.Dt);
    // Half a second as a fraction of a day. Times are floating-point numbers, and a stored bar a
    // rounding error below the first one must still be deleted, or that minute would be there
    // twice.
    const double half = 0.5 / 86400.0;
    // Delete brings the following record to the cursor, so Next is called only for a record that
    // is kept.
    for (fun.First(); !fun.Eof();) {
      if (p.Dt->AsFloat() >= first - half)
        fun.Delete();
      else
        fun.Next();
    }
    for (const TKabuka& b : Bars) {
      fun.Append();
      p.Dt->SetAsDateTime(b.Dt);
      p.St->SetAsCurrency(b.St);
      p.Hi->SetAsCurrency(b.Hi);
      p.Lo->SetAsCurrency(b.Lo);
      p.Ed->SetAsCurrency(b.Ed);
      p.Dk->SetAsCurrency(b.Dk);
      fun.Post();
    }
    fun.Close();
    return true;
  } catch (const std::exception&) {
    Dm.CloseCds(&fun);
    return false;
  }
}
