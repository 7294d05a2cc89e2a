#pragma once
// The price install from the update service: the service keeps a ready
// daily price file of every stock (about ten years, about a week old) under
// "dat/<remote code>.d", in the price-file format. DownloadKBFile fetches one
// and stores it as the stock's daily file, or merges it into the daily file
// the stock has: every downloaded date takes the downloaded values, the
// bars' memos stay.
//
// Only an answer with status 200 that opens as a price file (header,
// checksum, the daily price fields) is used; anything else counts as 0
// bytes and leaves the local file byte for byte as it was. Every file is
// written in one step (a crash or a full disk leaves the old one).
//
// Main thread or any single thread; no widget.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class TClientDataSet;

// The code as the service names its file: "%5E" becomes "_5E", and a code
// holding "_5E" gets "%5E" back.
QString KBRemoteCode(const QString& Code);
// The address of Code's file below the service's folder ServiceUrl.
QString KBRemoteUrl(const QString& ServiceUrl, const QString& Code);

// The transfer: the HTTP status, the body appended to Body on status 200.
using TKBFetch = std::function<int(const QString& Url, QByteArray* Body)>;

// Downloads Code's daily file and stores or merges it (see above). Answers
// the bytes downloaded; 0 when nothing usable arrived (no service address,
// an error status, an empty or damaged body), and then nothing is written.
// A merge that fails raises; the rows merged so far are stored (in one
// step) and the scratch file is removed. Fetch: HttpRequest unless given.
qint64 DownloadKBFile(const QString& Code, const QString& ServiceUrl, const TKBFetch& Fetch = {});

// The stocks of the price install, in master order: every row of the stock
// master not in the recycle bin (Dust "1"), but "0000", that belongs to a user group
// or to one of the markets of Sijos (a market selection ",NK,JX"). The
// master's own cursor does not move.
QStringList KBInstallCodes(TClientDataSet& Master, const QString& Sijos);
