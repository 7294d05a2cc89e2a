/*
 * Fetches a small ini file, stores it in the program folder and parses it into a
 * TNewVersionNotice. A download is written to disk first and then read back through
 * ReadNewVersionIni, so fetched and stored files are parsed by the same code and under the same
 * size limit.
 */
#include "app/shell/NewVersionNotice.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "components/files/Http.h"
#include "platform/AtomicFile.h"
#include "platform/MemIniFile.h"
#include "platform/ProgramFolder.h"
#include "widgetbase/KelvoLib.h"

namespace {

constexpr qint64 MaxNoticeBytes = 64 * 1024;

bool PlausibleVersion(const QString& text, Currency& version) {
  static const QRegularExpression pattern(QStringLiteral(R"(^\d{1,3}(\.\d{1,4})?$)"));
  const QString t = text.trimmed();
  if (!pattern.match(t).hasMatch()) return false;
  const QStringList parts = t.split(u'.');
  // Builds the value in ten-thousandths without floating point. The decimals are padded on the
  // right: 18.01 gives 180000 + 0100 = 180100, and 18.5 gives 180000 + 5000 = 185000.
  qint64 raw = parts[0].toLongLong() * 10000;
  if (parts.size() == 2) raw += parts[1].leftJustified(4, u'0').toLongLong();
  if (raw <= 0) return false;
  version = Currency::FromRaw(raw);
  return true;
}

}  // namespace

QString NewVersionIniName() { return ProgramFolder() + QStringLiteral("NewVersion.ini"); }

bool ReadNewVersionIni(const QString& file, Currency recorded, TNewVersionNotice& notice) {
  // Filled aside and copied at the end, so a return of false leaves the caller's notice as it was.
  TNewVersionNotice read;
  read.Version = recorded;
  if (QFileInfo::exists(file)) {
    if (QFileInfo(file).size() > MaxNoticeBytes) return false;
    const TMemIniFile ini(file);
    if (ini.ReadFailed()) return false;
    const QString sec = QStringLiteral("NewVer");
    Currency announced;
    if (PlausibleVersion(ini.ReadString(sec, QStringLiteral("NewVer"), QString()), announced)) read.Version = announced;
    read.Title = ini.ReadString(sec, QStringLiteral("NewVerTitle"), QString());
    read.Date = ini.ReadString(sec, QStringLiteral("NewVerDt"), QString());
    read.RequestsUpdate = ini.ReadInteger(sec, QStringLiteral("NewVerCmd"), 0) > 0;
  }
  notice = read;
  return true;
}

bool DownloadNewVersionIni(const QString& serviceUrl, Currency recorded, TNewVersionNotice& notice) {
  if (serviceUrl.isEmpty()) return false;
  TWaitCursor busy;
  try {
    QByteArray body;
    if (HttpRequest(serviceUrl + QStringLiteral("NewVersion.ini"), QString(), &body) != 200) return false;
    // Checked before the write, so an empty or oversized answer does not replace the file of an
    // earlier fetch.
    if (body.isEmpty() || body.size() > MaxNoticeBytes) return false;
    if (!WriteFileAtomic(NewVersionIniName(), body)) return false;
    ReadNewVersionIni(NewVersionIniName(), recorded, notice);
    return true;
  } catch (const std::exception&) {
    return false;  // the check at close stays silent
  }
}
