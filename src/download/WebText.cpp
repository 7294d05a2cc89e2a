/*
 * Turns the bytes of a web page into day serials, numbers and times, and cuts out the pieces the
 * readers need. ParseKBDate picks a format from the text and passes it to YmdToDate; every date
 * parser there splits the text into year, month and day and ends in DaySerial, which returns 0 for
 * parts it cannot use. Numbers pass the strict check of StrToFloatDef_ and then the range check of
 * WebFixed. PosFrom and CopyFrom carry the 1-based positions that the parsers calculate with.
 */
#include "download/WebText.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <optional>

#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "platform/TextCodec.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole non-negative integer of at most 9 digits (blanks around allowed).
std::optional<int> ReadInt(const QByteArray& text) {
  const QByteArray t = text.trimmed();
  // Nine digits reach at most 999,999,999, so the int below cannot overflow.
  if (t.isEmpty() || t.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : t) {
    if (!IsDigit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// A two-digit year lies within fifty years of the current one.
int FullYear(int year, qsizetype digits) {
  // The digits decide, not the value. In 2025 the window is 1975 to 2074: "74" becomes 2074 and
  // "75" becomes 1975.
  if (digits > 2) return year;
  const int now = QDate::currentDate().year();
  int y = now / 100 * 100 + year;
  if (y > now + 49) y -= 100;
  if (y < now - 50) y += 100;
  return y;
}

// The year's length is taken after trimming, so blanks around "24" do not make it look like a full
// year.
int DaySerial(const QByteArray& year, const QByteArray& month, const QByteArray& day) {
  const auto y = ReadInt(year), m = ReadInt(month), d = ReadInt(day);
  if (!y || !m || !d) return 0;
  TDateTime value = 0;
  if (!TryEncodeDate(FullYear(*y, year.trimmed().size()), *m, *d, value)) return 0;
  return static_cast<int>(value);
}

// "y/m/d" (exactly three parts).
int SlashDate(const QByteArray& text) {
  const QList<QByteArray> parts = text.split('/');
  // "2024/5" fails here. "2024/5/1 15:00" has three parts but fails in ReadInt, because its last
  // part is not all digits.
  if (parts.size() != 3) return 0;
  return DaySerial(parts[0], parts[1], parts[2]);
}

// Converted once, as the searches run on Shift_JIS bytes. Each is two bytes long, and the offsets
// in KanjiDate rely on these sizes.
const QByteArray Nen = Sjis("年");
const QByteArray Gatsu = Sjis("月");
const QByteArray Nichi = Sjis("日");
const QByteArray Kabu = Sjis("株");

int KanjiDate(const QByteArray& text) {
  const int y = PosFrom(Nen, text), m = PosFrom(Gatsu, text), d = PosFrom(Nichi, text);
  if (y == 0 || m == 0 || d == 0) return 0;
  const QByteArray year = text.left(y - 1);
  // For "2024年5月12日" the marks stand at 5, 8 and 12: the month is 8 - 5 - 2 = 1 byte from 7, the
  // day 12 - 8 - 2 = 2 bytes from 10.
  const QByteArray month = CopyFrom(text, y + Nen.size(), m - y - Nen.size());
  QByteArray day = CopyFrom(text, m + Gatsu.size(), d - m - Gatsu.size());
  // An empty day counts as the first of the month, but the day mark itself must be present.
  if (day.isEmpty()) day = "1";
  return DaySerial(year, month, day);
}

// The trailing blank is part of each name, so "Jan " does not match inside "January ".
const char* const LongMonths[] = {"January ", "February ", "March ",     "April ",   "May ",      "June ",
                                  "July ",    "August ",   "September ", "October ", "November ", "December "};
const char* const ShortMonths[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                   "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};

int UsaLongDate(const QByteArray& text) {
  int month = 0, p = 0;
  for (int i = 0; i < 12 && month == 0; ++i)
    if ((p = PosFrom(LongMonths[i], text)) > 0) month = i + 1;
  for (int i = 0; i < 12 && month == 0; ++i)
    if ((p = PosFrom(ShortMonths[i], text)) > 0) month = i + 1;
  if (month == 0) return 0;
  // Three bytes on is the blank itself after a short name; after a long one the search runs on to
  // its end.
  const int blank = PosFrom(" ", text, p + 3);
  if (blank == 0) return 0;
  const int comma = PosFrom(",", text, blank + 1);
  if (comma == 0) return 0;
  int end = comma;
  // A comma more than 3 bytes on cannot directly follow a one- or two-digit day, so the day ends
  // at the next blank. In "Sep 12 2024, 16:00" the blank is at 4 and the comma at 12, so the day
  // ends at 7 and the year runs from 8 to the comma.
  if (comma - blank > 3) {
    end = PosFrom(" ", text, blank + 1);
    if (end == 0) return 0;
  }
  const QByteArray day = CopyFrom(text, blank + 1, end - blank - 1);
  // The year runs to the next comma, or to the end of a text that has none
  // ("September 12, 2024").
  const int next = PosFrom(",", text, end + 1);
  // mid counts from 0, so mid(end) starts just after the 1-based position end.
  const QByteArray year = (next > 0 ? CopyFrom(text, end + 1, next - end - 1) : text.mid(end)).trimmed();
  if (day.trimmed().isEmpty() || year.isEmpty()) return 0;
  return DaySerial(year, QByteArray::number(month), day);
}

int UsaShortDate(const QByteArray& text) {
  const int blank = PosFrom(" ", text);
  if (blank == 0) return 0;
  const int comma = PosFrom(",", text, blank + 1);
  if (comma == 0) return 0;
  const QByteArray name = text.left(blank - 1);
  const QByteArray day = CopyFrom(text, blank + 1, comma - blank - 1);
  const QByteArray year = text.mid(comma).trimmed();
  // Each name takes four bytes with its comma: "Mar" is found at 9, and (9 - 1) / 4 + 1 = 3.
  const int at = name.isEmpty() ? 0 : PosFrom(name, "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec");
  const int month = (at - 1) / 4 + 1;  // truncates towards zero: a name not in the list is January
  return DaySerial(year, QByteArray::number(month), day);
}

}  // namespace

QByteArray Sjis(const char* Utf8) { return ToSjis(QString::fromUtf8(Utf8)); }

// An empty text from a failed read gives 0, the same as a good page.
uint8_t WebErrKind(const QByteArray& Text) {
  if (Text == WebLimit) return 2;
  if (Text == WebNotFound) return 3;
  return 0;
}

int PosFrom(const QByteArray& What, const QByteArray& Text, int From) {
  if (From < 1) From = 1;
  // indexOf would find an empty What at once, so it is turned into "not found" here.
  if (What.isEmpty() || From > Text.size()) return 0;
  const qsizetype at = Text.indexOf(What, From - 1);
  return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QByteArray CopyFrom(const QByteArray& Text, int Index, int Count) {
  if (Index < 1) Index = 1;
  // The count test matters because mid takes -1 as "to the end"; a span calculated from marks in
  // the wrong order must give nothing.
  if (Count <= 0 || Index > Text.size()) return {};
  return Text.mid(Index - 1, Count);
}

int YmdToDate(const QByteArray& Cmd, const QByteArray& Ymd) {
  if (Cmd == Sjis("年月日")) return KanjiDate(Ymd);
  if (Cmd == "yyyy-m-d" || Cmd == "yyyy-mm-dd") return SlashDate(QByteArray(Ymd).replace('-', '/'));
  if (Cmd == "yyyy.m.d") return SlashDate(QByteArray(Ymd).replace('.', '/'));
  if (Cmd == "yyyy/mm/dd" || Cmd == "yyyy/m/d") return SlashDate(Ymd);
  // Bytes after the eighth are ignored, and the text is not trimmed first.
  if (Cmd == "yyyymmdd") return Ymd.size() < 8 ? 0 : DaySerial(Ymd.mid(0, 4), Ymd.mid(4, 2), Ymd.mid(6, 2));
  // "Sep 12, 2024" is 12 bytes and goes to the short parser; longer texts may hold a full month
  // name or a time.
  if (Cmd == "USA") return Ymd.size() > 12 ? UsaLongDate(Ymd) : UsaShortDate(Ymd);
  if (!Cmd.isEmpty()) return 0;
  return Ymd.size() <= 40 ? SlashDate(Ymd.trimmed()) : 0;
}

int ParseKBDate(const QByteArray& Text, const QByteArray& Fmt, const QString& Code) {
  Q_UNUSED(Code);
  // Two slashes in a row mean a date part is missing.
  if (Text.trimmed().isEmpty() || Text.contains("//")) return 0;
  SetErrRtn(QStringLiteral("GetKabuka"), 5800);
  // The first separator found wins, in the order of the tests, and replaces Fmt. A text with both
  // "-" and "." is therefore read as "yyyy-m-d".
  QByteArray cmd;
  if (Fmt == "USA")
    cmd = "USA";
  else if (Text.contains(Nen))
    cmd = Sjis("年月日");
  else if (Text.contains('-'))
    cmd = "yyyy-m-d";
  else if (Text.contains('/'))
    cmd = "yyyy/m/d";
  else if (Text.contains('.'))
    cmd = "yyyy.m.d";
  else if (Text.size() == 8)
    cmd = "yyyymmdd";
  else
    cmd = Fmt;
  return YmdToDate(cmd, Text);
}

int ParseKBDate(const QString& Text, const QString& Fmt, const QString& Code) {
  return ParseKBDate(ToSjis(Text), ToSjis(Fmt), Code);
}

double StrToFloatDef_(const QByteArray& S) {
  QByteArray t = S;
  // Removed wherever they occur, so "1,234株" becomes "1234".
  t.replace(Kabu, QByteArray()).replace(',', QByteArray());
  t = t.trimmed();
  // A plain decimal number: sign, digits with one optional point, exponent.
  qsizetype i = 0;
  const qsizetype n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  qsizetype digits = 0;
  while (i < n && IsDigit(t[i])) ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && IsDigit(t[i])) ++i, ++digits;
  }
  // Refuses an empty text, a lone sign and a lone point, while ".5" passes.
  if (digits == 0) return 0;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    qsizetype exp = 0;
    while (i < n && IsDigit(t[i])) ++i, ++exp;
    if (exp == 0) return 0;
  }
  if (i != n) return 0;
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

double StrToFloatDef_(const QString& S) { return StrToFloatDef_(ToSjis(S)); }

// Below 1e14 the value times 10,000 stays under 1e18, which a 64-bit integer holds.
Currency WebFixed(double Value) {
  // Well inside what the fixed point holds, and far beyond any price or volume.
  if (!std::isfinite(Value) || std::fabs(Value) >= 1e14) return {};
  return Currency(Value);
}

QByteArray NormTimeText(const QByteArray& S) {
  const qsizetype blank = S.indexOf(' ');
  const QByteArray t = (blank < 0 ? S : S.left(blank)).trimmed();
  const QList<QByteArray> parts = t.split(':');
  // One part is enough, so "15" becomes "15:00". "09:05:30 JST" becomes "9:05": the seconds are
  // checked, then dropped.
  if (parts.size() < 1 || parts.size() > 3) return S;
  int hms[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const auto v = ReadInt(parts[i]);
    // The length test counts blanks as well, and on a refusal S goes back whole, not just the part
    // before the blank.
    if (!v || parts[i].size() > 2) return S;
    hms[i] = *v;
  }
  if (hms[0] > 23 || hms[1] > 59 || hms[2] > 59) return S;
  return QByteArray::number(hms[0]) + ':' + QByteArray::number(hms[1]).rightJustified(2, '0');
}

namespace {
QByteArray Strip(const QByteArray& S, bool keepGt) {
  QByteArray out;
  out.reserve(S.size());
  qsizetype i = 0;
  while (i < S.size()) {
    const qsizetype lt = S.indexOf('<', i);
    if (lt < 0) break;
    const qsizetype gt = S.indexOf('>', lt + 1);
    if (gt < 0) break;
    // Added only once the closing ">" is known. "a<b>c<d" gives "ac<d", its tail coming from the
    // last append, which would repeat the "c" if it were added earlier.
    out += S.mid(i, lt - i);
    if (keepGt) out += '>';
    i = gt + 1;
  }
  out += S.mid(i);
  return out;
}
}  // namespace

QByteArray StripTags(const QByteArray& S) { return Strip(S, false); }
QByteArray StripTagsKeepGt(const QByteArray& S) { return Strip(S, true); }

bool ReadReplyArray(const QByteArray& Text, const QByteArray& Key, QList<QByteArray>& Out) {
  const int at = PosFrom(Key, Text);
  if (at == 0) return false;
  const int from = at + static_cast<int>(Key.size());
  const int end = PosFrom("]", Text, from);
  // Without a "]" the rest of the text is the array. Key should include the "[", or that bracket
  // lands in the first item.
  const QByteArray body = end == 0 ? Text.mid(from - 1) : CopyFrom(Text, from, end - from);
  if (body.trimmed().isEmpty()) return false;
  // Splits at every comma, even inside quotes, and does not trim the items. Out is left untouched
  // when the result is false.
  Out = body.split(',');
  return true;
}

QByteArray DropAngles(const QByteArray& S) {
  QByteArray out = S;
  // Only the brackets go and a tag's name stays: "<b>5" becomes "b5".
  out.replace('<', QByteArray()).replace('>', QByteArray());
  return out;
}

QByteArray FindLabelText(const QByteArray& Page, const QByteArray& Label, int Span, const QByteArray& Word) {
  int b = 0;
  for (int tries = 0; tries < 6; ++tries) {
    const int at = PosFrom(Label, Page, b);
    if (at > 0 && CopyFrom(Page, at, Span).contains(Word)) {
      // Starts 100 bytes after the label, so the Word seen by the test above may be passed over
      // for a later one, even beyond Span.
      const int word = PosFrom(Word, Page, at + 100);
      if (word > 0) return StripTags(CopyFrom(Page, word, Span));
    }
    // After a failed try on a label at 500 the search resumes at 600, so a second label closer
    // than 100 bytes is not tried.
    b = at + 100;
  }
  return {};
}
