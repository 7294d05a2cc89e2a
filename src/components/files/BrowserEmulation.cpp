#include "components/files/BrowserEmulation.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include "components/files/Files.h"
#include "platform/MemIniFile.h"
#include "platform/ProgramFolder.h"

namespace {
const QString Section = QStringLiteral("FEATURE_BROWSER_EMULATION");
QMutex gMutex;

// False when an existing file cannot be read.
bool Readable() {
  const QString name = BrowserEmulationFile();
  if (!QFileInfo::exists(name)) return true;
  QFile f(name);
  return f.open(QIODevice::ReadOnly);
}
}  // namespace

QString BrowserEmulationFile() { return ProgramFolder() + QStringLiteral("UserReg.ini"); }

int GetBrowserEmulation() {
  QMutexLocker lock(&gMutex);
  if (!Readable()) return -1;
  const TMemIniFile ini(BrowserEmulationFile());
  return ini.ReadInteger(Section, ExeFileName(), 0);
}

bool SetBrowserEmulation(int value) {
  if (GetBrowserEmulation() == value) return true;
  QMutexLocker lock(&gMutex);
  if (!Readable()) return false;
  TMemIniFile ini(BrowserEmulationFile());
  if (value <= 0)
    ini.DeleteKey(Section, ExeFileName());
  else
    ini.WriteInteger(Section, ExeFileName(), value);
  if (!ini.UpdateFile()) return false;
  lock.unlock();
  return value <= 0 ? GetBrowserEmulation() == 0 : GetBrowserEmulation() == value;
}
