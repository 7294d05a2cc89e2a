#pragma once
// Files of the update service (the companion reader, the sample workbook and
// their descriptions), fetched so that nothing unchecked lands in place:
// - only over https (http only to this machine's loopback address, which
//   never leaves the machine);
// - into a temporary file beside the target, checked against the SHA-256
//   list the service publishes ("SHA256SUMS.txt": one "<64 hex digits>
//   <name>" line per file, as sha256sum writes it) and only then renamed
//   over the target; a failed transfer or check removes the temporary file
//   and leaves the old copy as it was;
// - never started, opened or made executable by the download.
// The service's address is the setting of the update service
// (UpdateServiceUrl). Main thread or worker alike; no dialogs here.

#include <QByteArray>
#include <QString>

class QWidget;

inline const QString UpdateSha256ListName = QStringLiteral("SHA256SUMS.txt");

// Whether the update service is set (its address not empty). The new-version
// check, the companion download and the price installs ask this alone, so
// setting the address turns them all on.
bool UpdateServiceAvailable();
// What a command that needs the service (What, e.g. "株価インストール") says
// without it; also the tool tip of its controls.
QString UpdateServiceMissingMsg(const QString& what);
// True with a service; otherwise says UpdateServiceMissingMsg(What) (owned by
// Owner) and answers false.
bool UpdateServiceReady(const QString& what, QWidget* owner = nullptr);

// The address of a file of the service; empty without a service address.
QString UpdateFileUrl(const QString& name);
// Https, or http to 127.0.0.1, ::1 or localhost.
bool IsCheckedDownloadUrl(const QString& url);
// The lower-case hex digest of Name in a published list; empty when the
// list has no well-formed line for it.
QByteArray FindPublishedSha256(const QByteArray& list, const QString& name);
// Fetches the service's file RemoteName into LocalPath as above; true when
// the checked file is in place.
bool DownloadCheckedFile(const QString& remoteName, const QString& localPath);
// The published text of a file (its description), as it comes; empty when
// the service cannot be reached or the address is not a checked one.
QByteArray GetUpdateText(const QString& remoteName);

// The companion file Name from the service into the program folder (without
// a service only UpdateServiceReady's message, false), with the wait cursor
// meanwhile, and the box "「Name」ダウンロードに成功しました" or
// "…失敗しました". True when it is in place.
bool DownloadCompanion(const QString& name);
