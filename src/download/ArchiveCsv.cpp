#include "download/ArchiveCsv.h"

#include "components/numbers/Dates.h"
#include "components/text/CsvFields.h"
#include "datastore/files/CodeFiles.h"

namespace {

QString ArchiveYymmdd(int day) {
  int y = 0, m = 0, d = 0;
  DecodeDate(day, y, m, d);
  return QString::asprintf("%02d%02d%02d", y % 100, m, d);
}

// A volume as the archive writes it: whole shares; 0 for no number or one
// beyond what a price file can hold.
Currency ArchiveVolume(const QString& field) {
  bool ok = false;
  const qlonglong v = field.toLongLong(&ok);
  constexpr qlonglong Max = 100'000'000'000'000LL;  // far beyond any day's volume, well inside Currency
  return ok && v >= -Max && v <= Max ? Currency(static_cast<long long>(v)) : Currency();
}

}  // namespace

QString ArchiveZipName(int Day) { return QStringLiteral("T") + ArchiveYymmdd(Day) + QStringLiteral(".zip"); }

QString ArchiveCsvName(int Day) { return QStringLiteral("T") + ArchiveYymmdd(Day) + QStringLiteral(".csv"); }

QString ArchiveDayUrl(const QString& Root, int Day) {
  int y = 0, m = 0, d = 0;
  DecodeDate(Day, y, m, d);
  QString root = Root;
  while (root.endsWith(QLatin1Char('/'))) root.chop(1);
  return root + QString::asprintf("/k_data/%04d/%02d_%02d/", y, y % 100, m) + ArchiveZipName(Day);
}

bool IsPlainListingCode(const QString& Code) {
  if (Code.size() != 4) return false;
  for (const QChar c : Code)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
  return IsSafeFileCode(Code);
}

namespace {

// The refused lines a log names; the count covers them all.
constexpr int kRefusedNamed = 10;

bool HasLetter(const QString& field) {
  for (const QChar c : field)
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
  return false;
}

}  // namespace

TArchiveDay::TArchiveDay(const QByteArray& Csv, int Day) : Day_(Day) {
  qsizetype pos = 0;
  int lineNo = 0;
  while (pos < Csv.size()) {
    if (++lineNo > MaxArchiveLines) {
      TooLarge_ = true;
      Lines_.clear();
      Lines_.shrink_to_fit();
      First_.clear();
      return;
    }
    qsizetype end = Csv.indexOf('\n', pos);
    if (end < 0) end = Csv.size();
    // The fields read are ASCII; the name fields (Shift_JIS) are skipped,
    // and no Shift_JIS trail byte is a comma, a TAB or a line feed.
    const QString line = QString::fromLatin1(Csv.constData() + pos, end - pos);
    pos = end + 1;
    TArchiveLine l;
    l.Cd = GetCsvField(line, 1);
    if (l.Cd.isEmpty()) continue;
    l.Dt = static_cast<int>(GetCsvDate(line, 0));
    l.St = GetCsvCurr(line, 4);
    l.Hi = GetCsvCurr(line, 5);
    l.Lo = GetCsvCurr(line, 6);
    l.Ed = GetCsvCurr(line, 7);
    l.Dk = ArchiveVolume(GetCsvField(line, 8));
    const bool letters = HasLetter(GetCsvField(line, 4)) || HasLetter(GetCsvField(line, 5)) ||
                         HasLetter(GetCsvField(line, 6)) || HasLetter(GetCsvField(line, 7));
    if (letters || (Day > 0 && l.Dt > 0 && l.Dt != Day)) {
      if (++RefusedCount_ <= kRefusedNamed)
        Refused_ << QStringLiteral("%1: %2").arg(lineNo).arg(line.trimmed().left(120));
      continue;
    }
    const QString key = l.Cd.toUpper();
    if (!First_.contains(key)) First_.insert(key, static_cast<int>(Lines_.size()));
    Lines_.push_back(std::move(l));
  }
}

QString TArchiveDay::RefusedReport(const QString& Name) const {
  if (TooLarge_)
    return QStringLiteral("無尽蔵 %1: %2 行を超えるため、この日は読み込みませんでした").arg(Name).arg(MaxArchiveLines);
  if (RefusedCount_ == 0) return {};
  QString text = QStringLiteral("無尽蔵 %1: %2 行を読み込みませんでした（日付が%3でない、または価格に文字がある行）")
                     .arg(Name)
                     .arg(RefusedCount_)
                     .arg(Day_ > 0 ? QStringLiteral("「%1」").arg(FormatDateTime(QStringLiteral("yyyy/mm/dd"), Day_))
                                   : QStringLiteral("その日"));
  for (const QString& line : Refused_) text += QStringLiteral("\r\n") + line;
  return text;
}

TArchiveDay::TTake TArchiveDay::Take(const QString& Code, TKabuka& Row) const {
  const auto it = First_.constFind(Code.toUpper());
  if (it == First_.constEnd()) return TTake::Missing;
  const size_t first = static_cast<size_t>(*it);
  for (size_t i = first; i < Lines_.size() && i <= first + 1; ++i) {
    const TArchiveLine& l = Lines_[i];
    // Only a line of this very code counts: the next line may be another
    // stock's, whose prices must never land in this one's file.
    if (l.Cd != Code || l.Ed <= Currency()) continue;
    if (l.Dt <= 0) return TTake::NoBar;
    Row.Cd = Code;
    Row.Dt = l.Dt;
    Row.St = l.St;
    Row.Hi = l.Hi;
    Row.Lo = l.Lo;
    Row.Ed = l.Ed;
    Row.Ch = l.Ed;
    Row.Dk = l.Dk;
    return TTake::Bar;
  }
  return TTake::NoBar;
}
