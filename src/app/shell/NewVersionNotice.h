#pragma once
// The new-version notice: "NewVersion.ini" fetched from the update service
// into the program folder and read. It only ever announces a version; nothing
// it names is downloaded or run.

#include <QString>

#include "platform/Currency.h"

struct TNewVersionNotice {
  Currency Version;       // the announced version (18.01 is 180100)
  QString Title;          // kept, not shown
  QString Date;           // kept, not shown
  bool RequestsUpdate = false;  // NewVerCmd above 0: tell the user at the next close
};

// The program folder's "NewVersion.ini".
QString NewVersionIniName();

// Reads File into Notice. A missing file gives the defaults (the version
// Recorded, no title, no request). A NewVer that is not a plain version
// number (digits, at most four decimals, above 0 and below 1000) counts as
// missing, so a garbled or hostile file announces nothing newer. False when
// the file exists but cannot be read; the values stay as they were then.
bool ReadNewVersionIni(const QString& file, Currency recorded, TNewVersionNotice& notice);

// Fetches ServiceUrl + "NewVersion.ini" (HTTP 200 only, at most 64 KiB) into
// NewVersionIniName and reads it. False, silently and with the old file and
// Notice untouched, when there is no service address or the fetch fails.
bool DownloadNewVersionIni(const QString& serviceUrl, Currency recorded, TNewVersionNotice& notice);
