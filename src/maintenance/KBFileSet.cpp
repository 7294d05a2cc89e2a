/*
 * Builds the paths of a stock's files once in a TKBFileSet, which the time and delete functions
 * then work from without knowing the code. An empty path stands for no file, and both KBSimTime
 * and the deletion pass over it. The text functions only format states handed to them.
 */
#include "maintenance/KBFileSet.h"

#include <QFile>

#include "components/files/Files.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/files/DataFolders.h"

namespace {

bool KBFileSetRemove(const QString& path) { return !path.isEmpty() && QFile::exists(path) && QFile::remove(path); }

}  // namespace

TKBFileSet KBFileSetOf(const QString& code) {
  TKBFileSet s;
  if (code.trimmed().isEmpty()) return s;
  try {
    const char* exts[4] = {"f", "d", "w", "m"};
    for (int i = 0; i < 4; ++i) {
      s.Price[size_t(i)] = GetCdFileName(code, QString::fromLatin1(exts[i]));
      s.Sim[size_t(i)] = s.Price[size_t(i)] + QStringLiteral("0");
    }
    s.Cht = GetChtFileName(code);
    s.Lin = GetLinFileName(code);
  } catch (const std::exception&) {
    // A new set is returned, so paths filled in before the exception are dropped too.
    return TKBFileSet();  // a code that names no plain file touches none
  }
  return s;
}

QString KBFileTimeText(TDateTime t) {
  return t > 0 ? FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), t) : QStringLiteral("----/--/-- --:--:--");
}

QString KBPriceStateText(bool exists, int count) {
  if (!exists) return QStringLiteral("該当なし");
  if (count <= 0) return QStringLiteral("破損の可能性");
  // A count of 1234 is shown as 1,234.
  return QStringLiteral("正常　%1 Rec").arg(FormatFloat(QStringLiteral(",0"), count));
}

QString KBOtherStateText(bool exists) { return exists ? QString() : QStringLiteral("該当なし"); }

TDateTime KBSimTime(const TKBFileSet& files) {
  TDateTime latest = 0;
  for (const QString& f : files.Sim)
    if (!f.isEmpty()) latest = std::max(latest, GetFileDate(f));
  return latest;
}

int DeleteKBFileSet(const TKBFileSet& files, const TKBDelTicks& ticks) {
  int count = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (ticks.Price[i] && KBFileSetRemove(files.Price[i])) ++count;
    // One tick covers all four simulation files, so this test does not depend on the price tick of
    // the same index.
    if (ticks.Sim && KBFileSetRemove(files.Sim[i])) ++count;
  }
  if (ticks.Cht && KBFileSetRemove(files.Cht)) ++count;
  if (ticks.Lin && KBFileSetRemove(files.Lin)) ++count;
  return count;
}
