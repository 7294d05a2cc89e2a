#include "platform/MemIniFile.h"

#include <QFile>
#include <cmath>

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

TMemIniFile::TMemIniFile(const QString& fileName) : FileName_(fileName) {
  if (fileName.isEmpty()) return;
  QFile f(fileName);
  if (f.open(QIODevice::ReadOnly)) {
    LoadFromBytes(f.readAll());
    ReadFailed_ = f.error() != QFileDevice::NoError;
  } else {
    ReadFailed_ = QFile::exists(fileName);
  }
  if (ReadFailed_) ErrorText_ = f.errorString();
}

void TMemIniFile::LoadFromBytes(const QByteArray& bytes) {
  Sections_.clear();
  const QString text = FromSjis(bytes);
  TSection* current = nullptr;
  for (QStringView line : QStringView(text).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    QStringView t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';')) continue;
    if (t.startsWith(u'[') && t.endsWith(u']')) {
      const QString name = t.mid(1, t.size() - 2).trimmed().toString();
      current = FindSection(name);
      if (!current) current = &AddSection(name);
      continue;
    }
    if (!current) continue;  // a key before any section has no home
    const qsizetype eq = line.indexOf(u'=');
    const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toString();
    const QString value = eq < 0 ? QString() : line.mid(eq + 1).toString();
    if (key.isEmpty()) continue;
    bool found = false;
    for (TEntry& e : current->Entries) {
      if (e.Key.compare(key, Qt::CaseInsensitive) == 0) {
        e.Value = value;  // a repeated key: the last one counts
        found = true;
        break;
      }
    }
    if (!found) current->Entries.push_back({key, value});
  }
}

QByteArray TMemIniFile::ToBytes() const {
  QString text;
  for (const TSection& s : Sections_) {
    text += '[' + s.Name + "]\r\n";
    for (const TEntry& e : s.Entries) text += e.Key + '=' + e.Value + "\r\n";
    text += "\r\n";
  }
  return ToSjis(text);
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const QString& section) const {
  for (const TSection& s : Sections_)
    if (s.Name.compare(section, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& section) {
  return const_cast<TSection*>(std::as_const(*this).FindSection(section));
}

TMemIniFile::TSection& TMemIniFile::AddSection(const QString& section) {
  Sections_.push_back({section, {}});
  return Sections_.back();
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
  if (const TSection* s = FindSection(section))
    for (const TEntry& e : s->Entries)
      if (e.Key.compare(ident, Qt::CaseInsensitive) == 0) return e.Value;
  return def;
}

int TMemIniFile::ReadInteger(const QString& section, const QString& ident, int def) const {
  const QString text = ReadString(section, ident, QString()).trimmed();
  if (text.isEmpty()) return def;
  bool ok = false;
  int v = 0;
  if (text.startsWith("0x", Qt::CaseInsensitive) || text.startsWith('$'))
    v = text.mid(text.startsWith('$') ? 1 : 2).toInt(&ok, 16);
  else
    v = text.toInt(&ok, 10);
  return ok ? v : def;
}

bool TMemIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TMemIniFile::TextToFloat(const QString& text, bool* ok) {
  QString t = text.trimmed();
  t.replace(',', '.');
  return t.toDouble(ok);
}

QString TMemIniFile::FloatToText(double value) {
  // Shortest text that reads back to the same value, never in the locale,
  // and as a plain decimal ("0.0001", not "1e-04") within everyday sizes.
  const double magnitude = std::fabs(value);
  const bool plain = magnitude == 0 || (magnitude >= 1e-9 && magnitude < 1e15);
  return QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

double TMemIniFile::ReadFloat(const QString& section, const QString& ident, double def) const {
  const QString text = ReadString(section, ident, QString());
  if (text.trimmed().isEmpty()) return def;
  bool ok = false;
  const double v = TextToFloat(text, &ok);
  return ok ? v : def;
}

QDateTime TMemIniFile::ReadDateTime(const QString& section, const QString& ident, const QDateTime& def) const {
  const QString text = ReadString(section, ident, QString()).trimmed();
  if (text.isEmpty()) return def;
  // Parsed as a wall-clock value (UTC, no zone rules): read as local time, an
  // hour skipped by a clock change would be refused or moved.
  const qsizetype blank = text.indexOf(' ');
  const QDate date = QDate::fromString(blank < 0 ? text : text.left(blank), QStringLiteral("yyyy/MM/dd"));
  if (!date.isValid()) return def;
  if (blank < 0) return QDateTime(date, QTime(0, 0), Qt::UTC);
  const QString timeText = text.mid(blank + 1).trimmed();
  for (const char* fmt : {"HH:mm:ss", "H:mm:ss", "HH:mm"}) {
    const QTime time = QTime::fromString(timeText, QString::fromLatin1(fmt));
    if (time.isValid()) return QDateTime(date, time, Qt::UTC);
  }
  return def;
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& rawValue) {
  // A line break would end the value and let the rest be read as keys or
  // sections of their own: it is stored as a blank.
  QString value = rawValue;
  value.replace(QLatin1String("\r\n"), QLatin1String(" "));
  value.replace('\r', ' ');
  value.replace('\n', ' ');
  TSection* s = FindSection(section);
  if (!s) s = &AddSection(section);
  for (TEntry& e : s->Entries) {
    if (e.Key.compare(ident, Qt::CaseInsensitive) == 0) {
      e.Value = value;
      return;
    }
  }
  s->Entries.push_back({ident, value});
}

void TMemIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  WriteString(section, ident, QString::number(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
  WriteString(section, ident, FloatToText(value));
}

void TMemIniFile::WriteDateTime(const QString& section, const QString& ident, const QDateTime& value) {
  // A date at midnight is written as a date alone.
  const bool dateOnly = value.time() == QTime(0, 0);
  WriteString(section, ident,
              value.toString(dateOnly ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

bool TMemIniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool TMemIniFile::ValueExists(const QString& section, const QString& ident) const {
  if (const TSection* s = FindSection(section))
    for (const TEntry& e : s->Entries)
      if (e.Key.compare(ident, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList TMemIniFile::ReadSections() const {
  QStringList out;
  for (const TSection& s : Sections_) out << s.Name;
  return out;
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
  QStringList out;
  if (const TSection* s = FindSection(section))
    for (const TEntry& e : s->Entries) out << e.Key;
  return out;
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const {
  QStringList out;
  if (const TSection* s = FindSection(section))
    for (const TEntry& e : s->Entries) out << e.Key + '=' + e.Value;
  return out;
}

void TMemIniFile::EraseSection(const QString& section) {
  std::erase_if(Sections_, [&](const TSection& s) { return s.Name.compare(section, Qt::CaseInsensitive) == 0; });
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident) {
  if (TSection* s = FindSection(section))
    std::erase_if(s->Entries, [&](const TEntry& e) { return e.Key.compare(ident, Qt::CaseInsensitive) == 0; });
}

void TMemIniFile::Clear() { Sections_.clear(); }

bool TMemIniFile::UpdateFile() {
  ErrorText_.clear();
  if (FileName_.isEmpty()) {
    ErrorText_ = QStringLiteral("ファイル名がありません");
    return false;
  }
  return WriteFileAtomic(FileName_, ToBytes(), &ErrorText_);
}
