/*
 * Brings CSV or clipboard lines into a stock's price files, putting the old files back when the
 * import fails or is stopped. ImportPriceLines takes a TImportBackup, opens the files and sends
 * each line through TImportRowBuilder, AbnormalBarText and a find-or-append by date; day data then
 * rebuilds the week and month files. The builder carries state between lines (the guessed date
 * form, a held day session), so one builder must get them in file order. PutBackLeftOverKBBackups
 * handles backups that an interrupted update left behind.
 */
#include "maintenance/PriceImport.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/Sessions.h"
#include "download/DayRows.h"
#include "download/DownloadRecords.h"
#include "download/KBBackups.h"
#include "download/WebDm.h"
#include "download/WebText.h"
#include "download/WeekMonthFiles.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

// A position of -1 (an item the order lacks) or one past the end of a short line reads as empty
// text, so callers need no range check.
QString Field(const QStringList& f, int at) { return at >= 0 && at < f.size() ? f[at] : QString(); }
Currency Num(const QStringList& f, int at) { return WebFixed(StrToFloatDef_(Field(f, at))); }

QStringList Exts(int style) {
  if (style == 1) return {QStringLiteral("f")};
  return {QStringLiteral("d"), QStringLiteral("w"), QStringLiteral("m")};
}

// The stock's files of the bar kind with their backups: files that did not
// exist before are removed again on restore, so a failed import leaves the
// folder as it found it.
class TImportBackup {
 public:
  TImportBackup(const QString& code, int style) : Code(code), Style(style) {
    // Old backups go first, or the check below could take a stale one for the backup just made.
    DeleteKBBackups(Code, Style);
    // Recorded before the import touches anything, because Restore deletes exactly the files that
    // were not there at this point.
    for (const QString& e : Exts(Style)) Existed.push_back(QFile::exists(GetCdFileName(Code, e)));
    BackupKBFiles(Code, Style);
    const QStringList exts = Exts(Style);
    for (int i = 0; i < exts.size(); ++i)
      if (Existed[size_t(i)] && !QFile::exists(GetCdFileName(Code, exts[i] + QStringLiteral("Bak"))))
        RaiseMsg(QStringLiteral("株価ファイルのバックアップに失敗しました"));
  }
  void Restore() const {
    RestoreKBFiles(Code, Style);
    const QStringList exts = Exts(Style);
    // These files have no backup to return to; they came into being during the import.
    for (int i = 0; i < exts.size(); ++i)
      if (!Existed[size_t(i)]) QFile::remove(GetCdFileName(Code, exts[i]));
    DeleteKBBackups(Code, Style);
  }
  void Drop() const { DeleteKBBackups(Code, Style); }

 private:
  QString Code;
  int Style;
  std::vector<bool> Existed;
};

// Finds the minute row of Stamp (within a second) or appends one.
void LocateMinute(TClientDataSet& ds, TField* dt, TDateTime stamp) {
  // Stamps are fractions of a day held as doubles, so equality is tested to half a second, about
  // 0.0000058 day.
  constexpr double second = 1.0 / 86400.0;
  // Walks back from the newest row and relies on the order by Dt: with rows 9:00 and 9:02 and
  // stamp 9:01 it passes 9:02, stops at 9:00 and appends. The data set is left editing or
  // appending, and the caller must Post.
  for (ds.Last(); !ds.Bof(); ds.Prior()) {
    const double v = dt->AsFloat();
    if (std::fabs(v - stamp) < second / 2) {
      ds.Edit();
      return;
    }
    if (v < stamp) break;
    if (ds.RecNo() <= 1) break;
  }
  ds.Append();
}

}  // namespace

TDateTime ImportMinuteStamp(int Day, const QString& Time) {
  // 0 stands for "no stamp"; Build turns such a row down through its test of Row.Dt.
  if (Day <= 0) return 0;
  TDateTime t = 0;
  if (!TryStrToTime(Time.trimmed(), t)) return 0;
  // Keeps the time of day alone, so that adding Day does not count a date twice.
  t -= std::floor(t);
  TDateTime stamp = Day + t;
  // In Delphi's numbering 1 is Monday: a time there up to GetSakiEdTm2 moves back two days, so
  // with a limit of 03:00 Monday 01:30 becomes Saturday 01:30. Comparing as text works because
  // hh:nn is zero-padded.
  if (DayOfTheWeek(Day) == 1) {
    const QString hm = FormatDateTime(QStringLiteral("hh:nn"), stamp);
    if (hm >= QStringLiteral("00:00") && hm <= GetSakiEdTm2(Day)) stamp -= 2;
  }
  return stamp;
}

bool TImportRowBuilder::Build(const QString& Line, TImportRow& Row) {
  Row = TImportRow();
  const QStringList f = PortFields(Line);
  const TPortColumns& c = Opt_.Columns;
  const QString dateText = Field(f, c.ColumnIndex(piDate));
  // The form is guessed once, from the first line this builder gets, and holds for the rest, so a
  // later date cannot switch it.
  if (!Guessed_) {
    DateFormat_ = GuessDateFormat(dateText, DateFormat_);
    Guessed_ = true;
  }
  int day = PortParseDate(dateText, DateFormat_);
  if (day < 0) day = 0;
  const bool minute = Opt_.Style == 1;
  if (minute) {
    Row.Dt = ImportMinuteStamp(day, Field(f, c.ColumnIndex(pmTime)));
    Row.St = Num(f, c.ColumnIndex(pmOpen));
    Row.Hi = Num(f, c.ColumnIndex(pmHigh));
    Row.Lo = Num(f, c.ColumnIndex(pmLow));
    Row.Ed = Num(f, c.ColumnIndex(pmClose));
    Row.Dk = Num(f, c.ColumnIndex(pmVolume));
  } else {
    Row.Dt = day;
    Row.St = Num(f, c.ColumnIndex(piOpen));
    Row.Hi = Num(f, c.ColumnIndex(piHigh));
    Row.Lo = Num(f, c.ColumnIndex(piLow));
    Row.Ed = Num(f, c.ColumnIndex(piClose));
    Row.Dk = Num(f, c.ColumnIndex(piVolume));
  }
  if (!minute && Opt_.HasSession) {
    const QString session = Field(f, c.ColumnIndex(piSession)).trimmed();
    if (session == QStringLiteral("日中")) {
      // A day-session row is kept back and Build returns false for it; the night row that follows
      // completes the bar.
      if (Row.Dt > 0 && Row.Ed > Currency()) {
        Held_ = Row;
        HaveHeld_ = true;
      }
      Row = TImportRow();
    } else if (session == QStringLiteral("夜間")) {
      // Without a held day row, a night row goes on as a bar of its own.
      if (HaveHeld_ && Row.Ed > Currency()) {
        // The bar keeps the date and close of the day session and opens with the night. Day
        // 100/110/95/105 (open, high, low, close) with volume 10 and night 98/108/90/100 with
        // volume 5 give 98/110/90/105 and volume 15.
        TImportRow bar = Held_;
        bar.St = Row.St;
        bar.Hi = std::max(Held_.Hi, Row.Hi);
        bar.Lo = std::min(Held_.Lo, Row.Lo);
        bar.Dk = Held_.Dk + Row.Dk;
        Row = bar;
        HaveHeld_ = false;
        Held_ = TImportRow();
      }
    } else {
      // Any other session text also drops the held row, so it cannot be joined to a night row
      // further down.
      Row = TImportRow();
      HaveHeld_ = false;
      Held_ = TImportRow();
    }
  } else if (!minute) {
    if (Opt_.Uz) Row.Uz = Num(f, c.ColumnIndex(piUz));
    if (Opt_.Kz) Row.Kz = Num(f, c.ColumnIndex(piKz));
    if (Opt_.Txt) Row.Txt = Field(f, c.ColumnIndex(piTxt));
    // A missing open, high or low takes the close; a high or low that does
    // not cover the bar is left for the abnormal-bar check to show.
    for (Currency* v : {&Row.St, &Row.Hi, &Row.Lo})
      if (*v <= Currency()) *v = Row.Ed;
  }
  // Scaling follows the session merge, and Held_ keeps unscaled prices, so each price is
  // multiplied once. With factor 10 a close of 105 becomes 1050; the volume is left alone.
  if (Opt_.Conv4 && Opt_.Conv4Factor > 0) {
    const int64_t k = Opt_.Conv4Factor;
    Row.St = Row.St * k, Row.Hi = Row.Hi * k, Row.Lo = Row.Lo * k, Row.Ed = Row.Ed * k;
  }
  return Row.Dt > 0 && Row.Ed > Currency();
}

QString AbnormalBarText(const QString& Path, const QString& Code, const TImportRow& Row) {
  // The high must reach the largest and the low the smallest of the other prices. Open 100, high
  // 104, low 98, close 105 gives upper 105, above 104, so the high is reported. One message is
  // given even if both are off, and empty text means the bar is consistent.
  const Currency upper = std::max({Row.Ed, Row.Lo, Row.St});
  const Currency lower = std::min({Row.Ed, Row.Hi, Row.St});
  QString text;
  if (upper > Row.Hi)
    text = QStringLiteral("「%1」インポート・データの「高値」が異常です").arg(Path);
  else if (Row.Lo > lower)
    text = QStringLiteral("「%1」インポート・データの「安値」が異常です").arg(Path);
  if (text.isEmpty()) return text;
  return text + QStringLiteral("\n< %1 > [始値：%2] [高値：%3] [安値：%4] [終値：%5]")
                    .arg(FormatDateTime(QStringLiteral("yyyy/m/d"), Row.Dt), FormatPrice(Code, 0, Row.St),
                         FormatPrice(Code, 0, Row.Hi), FormatPrice(Code, 0, Row.Lo), FormatPrice(Code, 0, Row.Ed)) +
         QStringLiteral("\n\n[ｷｬﾝｾﾙ]　インポートを中断する\n[無 視]　このまま無視してインポートする");
}

TImportFileResult ImportPriceLines(TWebDmF& Dm, const QString& Code, const QString& Path, const QStringList& Lines,
                                   const TImportOptions& Options, const TImportHooks& Hooks) {
  TImportFileResult r;
  const bool minute = Options.Style == 1;
  const auto step = [&Hooks](const QString& s) {
    if (Hooks.Step) Hooks.Step(s);
  };
  // Taken before any file is removed or opened. It stands outside the try block, so a failed
  // backup reaches the caller as an exception and not through r.Error.
  TImportBackup backup(Code, Options.Style);
  TClientDataSet fun, kabu, week, mon;
  const auto closeAll = [&Dm, &fun, &kabu, &week, &mon] {
    for (TClientDataSet* ds : {&fun, &kabu, &week, &mon})
      if (ds->Active()) Dm.CloseCds(ds);
  };
  try {
    if (Options.OldDataMode == 1)
      for (const QString& e : Exts(Options.Style)) QFile::remove(GetCdFileName(Code, e));
    bool opened = false;
    if (minute)
      opened = Dm.MakeCds(Code, QStringLiteral("f"), &fun, true, false);
    else
      opened = Dm.MakeCds(Code, QStringLiteral("d"), &kabu, true, false) &&
               Dm.MakeCds(Code, QStringLiteral("w"), &week, true, false) &&
               Dm.MakeCds(Code, QStringLiteral("m"), &mon, true, false);
    if (!opened) RaiseMsg(QStringLiteral("株価ファイルを開けません：%1").arg(Code));
    TClientDataSet& ds = minute ? fun : kabu;
    // LocateMinute needs this order to stop at the first older row.
    ds.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
    const TPriceFileFields p(ds);
    const int first = std::max(0, Options.TitleLines);

    if (minute && Options.OldDataMode == 2 && first < Lines.size()) {
      TImportRowBuilder probe(Options);
      TImportRow a, b;
      probe.Build(Lines[first], a);
      // A fresh builder, so the last line is read without the date form guessed from the first.
      TImportRowBuilder probe2(Options);
      probe2.Build(Lines.last(), b);
      TDateTime from = a.Dt, to = b.Dt;
      if (from > to) std::swap(from, to);
      // The swap has put newest-first files in order. If either end has no valid stamp, from is 0
      // and nothing is deleted.
      if (from > 0 && from < to) {
        constexpr double half = 0.5 / 86400.0;
        // Delete brings up the following row by itself, so Next is called only when the row stays;
        // otherwise every second match would be skipped.
        for (ds.First(); !ds.Eof();) {
          const double v = p.Dt->AsFloat();
          if (v >= from - half && v <= to + half)
            ds.Delete();
          else
            ds.Next();
        }
      }
    }

    TImportRowBuilder builder(Options);
    Currency prevUz, prevKz;
    for (int i = first; i < Lines.size(); ++i) {
      if (Hooks.Cancelled && Hooks.Cancelled()) {
        r.Aborted = true;
        break;
      }
      TImportRow row;
      bool write = false;
      try {
        // A line that raises is skipped before r.Rows counts it; a line Build merely turns down is
        // counted.
        write = builder.Build(Lines[i], row);
      } catch (const std::exception&) {
        continue;  // an unreadable line is passed over
      }
      ++r.Rows;
      if (Hooks.Progress && r.Rows % 100 == 0) Hooks.Progress(r.Rows);
      if (!write) continue;
      const QString bad = AbnormalBarText(Path, Code, row);
      // An abnormal bar ends the import unless the Abnormal hook exists and returns true.
      if (!bad.isEmpty() && !(Hooks.Abnormal && Hooks.Abnormal(bad))) {
        r.Aborted = true;
        break;
      }
      // A bar with the same time is overwritten, so of duplicate lines the last one wins.
      if (minute)
        LocateMinute(ds, p.Dt, row.Dt);
      else if (ds.Locate(PriceFieldName(TPriceField::Dt), static_cast<int>(row.Dt)))
        ds.Edit();
      else
        ds.Append();
      if (minute)
        p.Dt->SetAsDateTime(row.Dt);
      else
        p.Dt->SetAsInteger(static_cast<int>(row.Dt));
      p.St->SetAsCurrency(row.St);
      p.Hi->SetAsCurrency(row.Hi);
      p.Lo->SetAsCurrency(row.Lo);
      p.Ed->SetAsCurrency(row.Ed);
      p.Ch->SetAsCurrency(row.Ed);
      p.Dk->SetAsCurrency(row.Dk);
      Currency uzz, kzz, sb;
      // Both values must be above 0, which also keeps a zero out of the division. Uz 500 after 400
      // and Kz 1500 after 1200 give Uzz 100, Kzz 300 and Sb 3; the first bar is compared with 0.
      if (row.Uz > Currency() && row.Kz > Currency()) {
        uzz = row.Uz - prevUz;
        kzz = row.Kz - prevKz;
        sb = row.Kz / row.Uz;
      }
      p.Uz->SetAsCurrency(row.Uz);
      p.Kz->SetAsCurrency(row.Kz);
      p.Uzz->SetAsCurrency(uzz);
      p.Kzz->SetAsCurrency(kzz);
      p.Sb->SetAsCurrency(sb);
      // Empty text leaves the memo of an existing row in place.
      if (!row.Txt.isEmpty()) ds.FieldByName(QStringLiteral("Txt"))->SetAsString(row.Txt);
      ds.Post();
      prevUz = row.Uz;
      prevKz = row.Kz;
    }
    // The data sets are closed before the files are put back, so none still has them open during
    // the restore.
    if (r.Aborted) {
      closeAll();
      backup.Restore();
      return r;
    }
    step(QStringLiteral("store"));
    // Week and month rows are derived from the complete day set, so both are emptied and built
    // anew.
    if (!minute) {
      TGetKB summary;
      week.EmptyDataSet();
      mon.EmptyDataSet();
      DayToWeekMon(kabu, week, mon, true, 0, summary, Dm.Options.DekiSuitei);
    }
    for (TClientDataSet* d : {&fun, &kabu, &week, &mon})
      if (d->Active()) d->Close();  // closing writes the file back
    // Backups go only after each Close has returned; an exception while writing still finds them
    // in the handler below.
    backup.Drop();
    r.Done = true;
  } catch (const std::exception& e) {
    r.Error = ExceptionMessage(e);
    closeAll();
    backup.Restore();
  }
  return r;
}

QStringList ClipboardImportLines(const QString& Text) {
  QString t = Text.trimmed();
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  if (t.isEmpty()) return {};
  QStringList lines = t.split(u'\n');
  // Tabs between pasted cells become commas, the form PortFields splits. Empty lines inside the
  // text stay.
  for (QString& l : lines) l.replace(u'\t', u',');
  return lines;
}

QString ClipboardImportName(const QString& Folder, const QString& FirstLine, TDateTime Now) {
  QString stem;
  // Only ASCII letters, digits, "_" and "-" of the first ten characters enter the name:
  // "2008/4/19,100" gives "2008419".
  for (QChar ch : FirstLine.left(10)) {
    const char16_t u = ch.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_' || u == u'-')
      stem += ch;
  }
  // A first line with none of these characters, such as Japanese captions, is named by the time
  // instead.
  if (stem.isEmpty()) stem = FormatDateTime(QStringLiteral("yyyymmdd_hhnnss"), Now);
  QString folder = Folder;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return QStringLiteral("%1N225_%2.csv").arg(folder, stem);
}

// Must not run on a folder while an import is working there, since live backups match the same
// patterns.
QStringList PutBackLeftOverKBBackups(const QString& Folder) {
  QStringList done;
  const QDir dir(Folder);
  for (const QString& name : dir.entryList(
           {QStringLiteral("*.dBak"), QStringLiteral("*.wBak"), QStringLiteral("*.mBak"), QStringLiteral("*.fBak")},
           QDir::Files | QDir::Hidden)) {
    const QString bak = dir.filePath(name);
    // Cutting "Bak" gives the original name: "X.dBak" becomes "X.d".
    const QString file = bak.chopped(3);
    const bool ok = std::rename(QFile::encodeName(bak).constData(), QFile::encodeName(file).constData()) == 0;
    WriteErrorLog(QStringLiteral("中断された株価の更新を元に戻しました「%1」%2")
                      .arg(file, ok ? QString() : QStringLiteral("（戻せません）")));
    // A failed rename is logged but left out of the result, and the loop goes on with the next
    // backup.
    if (ok) done << file;
  }
  return done;
}
