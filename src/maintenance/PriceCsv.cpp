/*
 * Maps the columns of a price CSV to items and turns file text into lines, dates and a preview.
 * ReadPortFile decodes and cleans a file; PreviewPortLines splits the first lines and reads them
 * through a TPortColumns, which ApplySessionColumn may have rearranged. An item number means
 * something only together with the bar style, since minute bars number their items differently.
 */
#include "maintenance/PriceCsv.h"

#include <QFile>

#include "datastore/chartshared/ValueFormats.h"
#include "download/WebText.h"
#include "platform/TextCodec.h"
#include "platform/UserText.h"

namespace {

const char* const DayCaptions[PortItemCount] = {"日付 (Date)", "始値 (Open)", "高値 (High)", "安値 (Low)",
                                                 "終値 (Close)", "出来高 (Vol)", "売　残", "買　残",
                                                 "",            "日　夜",      "-----"};
const char* const MinuteCaptions[PortItemCount] = {"日付 (Date)", "時刻 (Time)", "始値 (Open)", "高値 (High)",
                                                    "安値 (Low)",  "終値 (Close)", "出来高 (Vol)", "-----",
                                                    "-----",      "-----",       "-----"};

// An empty line passes too, and the full-width blank U+3000 counts as a blank.
bool OnlyCommasAndBlanks(const QString& line) {
  for (QChar c : line)
    if (c != u',' && c.unicode() > u' ' && c != QChar(0x3000)) return false;
  return true;
}

}  // namespace

QString PortCaption(int Style, int Item) {
  if (Item < 0 || Item >= PortItemCount) return QString();
  if (Style == 1) return QString::fromUtf8(MinuteCaptions[Item]);
  // The memo caption is built here, so its slot in DayCaptions is never read.
  if (Item == piTxt) return QStringLiteral("%1　誌").arg(GetStyleNam(TChartStyle(Style), false));
  return QString::fromUtf8(DayCaptions[Item]);
}

bool PortRightAligned(int Style, int Item) {
  if (Style == 1) return Item >= pmOpen && Item <= pmVolume;
  return Item >= piOpen && Item <= piKz;
}

void TPortColumns::Reset() {
  for (int i = 0; i < PortItemCount; ++i) Items_[i] = i;
}

int TPortColumns::ColumnIndex(int Item) const {
  for (int i = 0; i < PortItemCount; ++i)
    if (Items_[i] == Item) return i;
  return -1;
}

void TPortColumns::Move(int From, int To) {
  if (From < 0 || From >= PortItemCount || To < 0 || To >= PortItemCount || From == To) return;
  // Moving 9 to 1 in the default order shifts positions 1 to 8 up by one and gives 0, 9, 1, 2 ...
  // 8, 10.
  const int item = Items_[From];
  if (From < To)
    for (int i = From; i < To; ++i) Items_[i] = Items_[i + 1];
  else
    for (int i = From; i > To; --i) Items_[i] = Items_[i - 1];
  Items_[To] = item;
}

QStringList CleanPortLines(const QString& Text) {
  QStringList out;
  QString text = Text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  for (const QString& line : text.split(u'\n')) {
    if (OnlyCommasAndBlanks(line)) continue;
    out << line;
  }
  return out;
}

bool HasSessionText(const QString& Text) {
  return Text.contains(QStringLiteral("日中")) || Text.contains(QStringLiteral("夜間"));
}

void ApplySessionColumn(TPortColumns& Columns, bool HasSession) {
  if (HasSession && Columns.ItemAt(1) != piSession) {
    const int at = Columns.ColumnIndex(piSession);
    if (at >= 0) Columns.Move(at, 1);
  } else if (!HasSession && Columns.ItemAt(1) == piSession) {
    // The exact reverse of a move from 9 to 1; the other items keep their relative order.
    Columns.Move(1, 9);
  }
}

int GuessDateFormat(const QString& Text, int Current) {
  if (Text.contains(u'年')) return 0;
  if (Text.contains(u'-')) return 1;
  if (Text.contains(u'/')) return 2;
  if (Text.contains(u'.')) return 3;
  // The length test comes last because "2008/4/1" is eight characters long too.
  if (Text.size() == 8) return 4;
  return Current;
}

int PortParseDate(const QString& Text, int Format) {
  // Indexed by the numbers GuessDateFormat returns, so both must keep the same order.
  static const char* const forms[PortDateFormatCount] = {"年月日", "yyyy-m-d", "yyyy/m/d", "yyyy.m.d", "yyyymmdd"};
  const QString text = Text.trimmed();
  int day = ParseKBDate(text, QString());
  if (day < 1 && Format >= 0 && Format < PortDateFormatCount)
    day = YmdToDate(ToSjis(QString::fromUtf8(forms[Format])), ToSjis(text));
  return day;
}

TPortPreview PreviewPortLines(const QStringList& Lines, const TPortColumns& Columns, int Style, int CurrentFormat) {
  TPortPreview p;
  p.DateFormat = -1;
  int format = CurrentFormat;
  const int o = Columns.ColumnIndex(PortOpenItem(Style));
  const int c = Columns.ColumnIndex(PortCloseItem(Style));
  const int d = Columns.ColumnIndex(piDate);
  bool found = false;
  for (int r = 0; r < 5 && r < Lines.size(); ++r) {
    const QStringList f = PortFields(Lines[r]);
    p.Rows.push_back(f);
    // A price column that the order or the line lacks rules the line out as a price line; its
    // fields are still returned in Rows.
    if (o < 0 || c < 0 || o >= f.size() || c >= f.size()) continue;
    if (StrToFloatDef_(f[o]) > 0 && StrToFloatDef_(f[c]) > 0) {
      if (!found) p.TitleLines = r;
      found = true;
      if (d >= 0 && d < f.size()) {
        format = GuessDateFormat(f[d], format);
      }
    }
  }
  if (format != CurrentFormat) p.DateFormat = format;
  return p;
}

bool ReadPortFile(const QString& Path, QStringList& Lines, QString* Error) {
  // Cleared first, so a failed read leaves no lines of an earlier file.
  Lines.clear();
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (Error) *Error = f.errorString();
    return false;
  }
  QString text, why;
  if (!DecodeUserText(f.readAll(), Path, text, &why)) {
    if (Error) *Error = why;
    return false;
  }
  Lines = CleanPortLines(text);
  return true;
}
