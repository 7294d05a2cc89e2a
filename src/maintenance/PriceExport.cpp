/*
 * Reads one stock's price file into TExportBar records and writes them as CSV text.
 * ExportPriceFile drives it: it copies the bars, closes the data set, has ExportLines build the
 * text and only then opens the target. Caption and bar lines both walk the positions of
 * Options.Columns, which keeps captions above their values, and both end in ExportJoin, where
 * quoting is decided.
 */
#include "maintenance/PriceExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "download/WebDm.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"

namespace {

bool NeedsQuotes(const QString& s) {
  for (QChar c : s)
    if (c.unicode() <= u' ' || c == u'"' || c == u',') return true;
  return false;
}

QString JoinQuoted(const QStringList& fields) {
  QStringList out;
  for (const QString& f : fields) {
    if (NeedsQuotes(f)) {
      QString q = f;
      q.replace(u'"', QStringLiteral("\"\""));
      out << u'"' + q + u'"';
    } else {
      out << f;
    }
  }
  return out.join(u',');
}

// Gives folders one spelling for comparison: forward slashes, "." and ".." resolved, lower case.
QString CleanFolder(const QString& f) { return QDir::cleanPath(QDir::fromNativeSeparators(f)).toLower(); }

}  // namespace

QString ExportNumber(Currency Value, bool Decimal, bool Comma) {
  // With both switches on 1234.5 becomes 1,234.5, and that comma later makes ExportJoin quote the
  // field.
  const QString pattern = Decimal ? (Comma ? QStringLiteral(",#.##") : QStringLiteral("#.##"))
                                  : (Comma ? QStringLiteral(",#") : QStringLiteral("#"));
  return FormatCurr(pattern, Value);
}

QString ExportDate(TDateTime Dt, int DateFormat, bool Mt4) {
  if (Mt4) return FormatDateTime(QStringLiteral("yyyy.mm.dd,00:00"), Dt);
  static const char* const forms[PortDateFormatCount] = {"yyyy年m月d日", "yyyy-m-d", "yyyy/m/d", "yyyy.m.d",
                                                         "yyyymmdd"};
  // A radio number out of range falls back to form 0.
  const int f = DateFormat >= 0 && DateFormat < PortDateFormatCount ? DateFormat : 0;
  QString text = FormatDateTime(QString::fromUtf8(forms[f]), Dt);
  // "/" is the date separator placeholder; the file always holds a slash.
  return text;
}

QString ExportJoin(const QStringList& Fields, bool Mt4) {
  QString line = JoinQuoted(Fields);
  if (Mt4) {
    // The MT4 date carries a comma, so JoinQuoted has quoted it. Dropping the quotes turns
    // "2008.04.19,00:00",100 into three plain fields, and the line is then split and joined by its
    // new fields.
    line.remove(u'"');
    line = JoinQuoted(PortFields(line));
  }
  while (line.endsWith(u',')) line.chop(1);
  return line;
}

QString ExportTitleLine(const TExportOptions& Options) {
  QStringList f;
  const bool day = Options.Style != 1;
  for (int k = 0; k < PortItemCount; ++k) {
    const int item = Options.Columns.ItemAt(k);
    QString caption = PortCaption(Options.Style, item);
    // Positions without an item in this bar style have a dashed caption; the file gets an empty
    // field there.
    if (caption.contains(QStringLiteral("---"))) caption.clear();
    if (day && ((item == piUz && !Options.Uz) || (item == piKz && !Options.Kz) || (item == piTxt && !Options.Txt) ||
                item == piSession))
      caption.clear();
    f << caption;
  }
  return ExportJoin(f, false);
}

QString ExportBarLine(const TExportBar& Bar, const TExportOptions& o) {
  const bool minute = o.Style == 1;
  const bool mt4 = o.Mt4 && o.Style == 2;
  // Thousands separators would split an MT4 line into extra fields.
  const bool comma = o.NumComma && !mt4;
  const auto num = [&](Currency v) { return ExportNumber(v, o.Decimal, comma); };
  QStringList f;
  for (int k = 0; k < PortItemCount; ++k) {
    const int item = o.Columns.ItemAt(k);
    QString v;
    // piDate and pmDate are both 0, so one branch serves every style.
    if (item == 0) {
      v = ExportDate(Bar.Dt, o.DateFormat, mt4);
    } else if (minute) {
      switch (item) {
        case pmTime: v = FormatDateTime(QStringLiteral("hh:nn"), Bar.Dt); break;
        case pmOpen: v = num(Bar.St); break;
        case pmHigh: v = num(Bar.Hi); break;
        case pmLow: v = num(Bar.Lo); break;
        case pmClose: v = num(Bar.Ed); break;
        case pmVolume: v = num(Bar.Dk); break;
        default: break;
      }
    } else {
      switch (item) {
        case piOpen: v = num(Bar.St); break;
        case piHigh: v = num(Bar.Hi); break;
        case piLow: v = num(Bar.Lo); break;
        case piClose: v = num(Bar.Ed); break;
        case piVolume: v = num(Bar.Dk); break;
        // A switched-off item still adds its empty field, or the columns after it would slide left
        // under the wrong captions.
        case piUz: if (o.Uz) v = num(Bar.Uz); break;
        case piKz: if (o.Kz) v = num(Bar.Kz); break;
        case piTxt: if (o.Txt) v = Bar.Txt; break;
        default: break;
      }
    }
    f << v;
  }
  return ExportJoin(f, mt4);
}

QStringList ExportLines(const std::vector<TExportBar>& Bars, const TExportOptions& Options) {
  QStringList lines;
  if (Options.TitleLines > 0) {
    // TitleLines 3 gives two empty lines, then the captions.
    for (int i = 1; i < Options.TitleLines; ++i) lines << QString();
    lines << ExportTitleLine(Options);
  }
  const int n = static_cast<int>(Bars.size());
  // Newest first reads from the end: with three bars, i = 0 takes index 2.
  for (int i = 0; i < n; ++i) lines << ExportBarLine(Bars[size_t(Options.SortAsc ? i : n - 1 - i)], Options);
  return lines;
}

int ExportPriceFile(TWebDmF& Dm, const QString& Code, const QString& FileName, const TExportOptions& Options,
                    QString* Error, const std::function<void(int, int)>& Step) {
  // Indexed by style; entry 0 only fills the gap, and a style outside 1 to 4 uses "d".
  static const char* const exts[] = {"f", "f", "d", "w", "m"};
  const QString ext = QString::fromLatin1(exts[Options.Style >= 1 && Options.Style <= 4 ? Options.Style : 2]);
  const QString path = GetCdFileName(Code, ext);
  // Returning before the target is opened leaves an existing FileName untouched. A price file that
  // opens but has no bars also returns 0, yet the target is written.
  if (path.isEmpty() || !QFileInfo::exists(path)) return 0;
  std::vector<TExportBar> bars;
  {
    TClientDataSet ds;
    if (!Dm.MakeCds(Code, ext, &ds, true, false)) return 0;
    try {
      const TPriceFileFields p(ds);
      // The memo column may be missing from a file; Txt then stays empty.
      TField* txt = ds.FindField(QStringLiteral("Txt"));
      const int total = ds.RecordCount();
      for (ds.First(); !ds.Eof(); ds.Next()) {
        TExportBar b;
        b.Dt = p.Dt->AsFloat();
        b.St = p.St->AsCurrency(), b.Hi = p.Hi->AsCurrency(), b.Lo = p.Lo->AsCurrency(), b.Ed = p.Ed->AsCurrency();
        b.Dk = p.Dk->AsCurrency(), b.Uz = p.Uz->AsCurrency(), b.Kz = p.Kz->AsCurrency();
        if (txt) b.Txt = txt->AsString();
        bars.push_back(b);
        if (Step) Step(static_cast<int>(bars.size()), total);
      }
    } catch (const std::exception& e) {
      Dm.CloseCds(&ds);
      if (Error) *Error = ExceptionMessage(e);
      return -1;
    }
    Dm.CloseCds(&ds);  // only read: never written back
  }
  const QStringList lines = ExportLines(bars, Options);
  QSaveFile out(FileName);
  if (!out.open(QIODevice::WriteOnly)) {
    if (Error) *Error = out.errorString();
    return -1;
  }
  QByteArray bytes;
  for (const QString& l : lines) bytes += ToSjis(l) + "\r\n";
  // QSaveFile collects the data in a temporary file and replaces the target in commit, so a short
  // write, which returns before it, leaves the old file as it was.
  if (out.write(bytes) != bytes.size() || !out.commit()) {
    if (Error) *Error = out.errorString();
    return -1;
  }
  return static_cast<int>(bars.size());
}

bool ExportFolderAllowed(const QString& Folder) {
  if (Folder.trimmed().isEmpty() || !QFileInfo(Folder).isDir()) return false;
  // Both sides are made absolute and cleaned, so a relative path or another letter case still
  // matches. The folder itself is what is compared; its subfolders pass.
  const QString f = CleanFolder(QFileInfo(Folder).absoluteFilePath());
  for (const QString& guarded : {GetDatDir(), GetSampleDir(), ProgramFolder()})
    if (!guarded.isEmpty() && f == CleanFolder(QFileInfo(guarded).absoluteFilePath())) return false;
  return true;
}
