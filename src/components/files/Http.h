#pragma once
// HTTP helpers: the status and body of a GET or form POST, a URL as text, a
// URL into memory or a file, and the last-modified time and size of a URL.
//
// None of them raises on a network failure: the callers see 404, false or an
// empty text. A call that receives nothing for HttpTimeOut() milliseconds
// (connecting, waiting for the answer or between two reads of the body) ends
// as a failure, and so does a body shorter than its announced length. The
// URL is used as given (scheme, host, port, path and query); https goes over
// TLS with the peer's certificate and host name checked. Redirects are
// followed. The proxy comes from the environment (http_proxy, https_proxy,
// no_proxy); loopback addresses never go through it.
//
// The routines are synchronous and may be called from any thread at once;
// each call has its own connection. A call ends early (as a failure) when
// the optional Cancel flag becomes true, set from any thread.

#include <QByteArray>
#include <QString>
#include <atomic>

#include "platform/DateTime.h"

// The user agent that GetUrlStream, GetUrlText and DownloadUrlToFile send.
// HttpRequest and GetUrlFileInfo send no user agent.
inline constexpr const char* UrlUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/101.0.4951.64 "
    "Safari/537.36 Edg/101.0.1210.53";

// URLs longer than this are refused by HttpRequest without any traffic.
inline constexpr int MaxRequestUrlLength = 2055;

// The time a call may go without receiving anything, in milliseconds
// (60,000 unless changed; tests shorten it).
void SetHttpTimeOut(int ms);
int HttpTimeOut();

// A call also ends as a failure when it is not done within HttpDeadline()
// milliseconds in all (a server dripping a byte now and then), or when the
// body grows beyond its ceiling: HttpMaxMemoryBody() for a body kept in
// memory, HttpMaxFileBody() for one streamed to a file. Both are logged.
inline constexpr qint64 DefaultHttpDeadlineMs = 30LL * 60 * 1000;
inline constexpr qint64 DefaultHttpMaxMemoryBody = 64LL << 20;
inline constexpr qint64 DefaultHttpMaxFileBody = 1LL << 30;
// A value of 0 or less restores the default.
void SetHttpDeadline(qint64 ms);
qint64 HttpDeadline();
void SetHttpMaxMemoryBody(qint64 bytes);
qint64 HttpMaxMemoryBody();
void SetHttpMaxFileBody(qint64 bytes);
qint64 HttpMaxFileBody();

// Why the last call of these routines on this thread got no answer it could
// use, in the user's words: the site could not be reached, stayed silent
// past the time-out, answered with an error status (also when the body of
// that answer was handed over as a site's page), sent an empty answer or
// more than the ceiling. Empty after an answer with a success status and
// after a cancelled call.
QString HttpFailureText();
// True when the last of these calls on this thread got no answer from the
// site at all: no connection, or silence past the time-out.
bool HttpSiteUnreached();

// Last-modified time (local time, 0 when unknown) and size in bytes.
struct TUrlFileInfo {
  TDateTime Date = 0;
  qint64 Size = 0;
};

// GET of Url, or POST of PostData (Shift_JIS, sent with the header
// "Content-type: application/x-www-form-urlencoded") when it is not empty.
// Answers the HTTP status; 404 when no request could be made or a 200 answer
// did not arrive whole. With status 200 the body is appended to Stream
// (when given); any other status leaves Stream untouched.
int HttpRequest(const QString& Url, const QString& PostData, QByteArray* Stream,
                const std::atomic<bool>* Cancel = nullptr);

// The body of Url (whatever the status: a site's error page is a body like
// any other) appended to Stream; true when a non-empty body arrived whole.
// Without Stream it only probes: true as soon as any body data arrives.
bool GetUrlStream(const QString& Url, QByteArray* Stream, const std::atomic<bool>* Cancel = nullptr);

// The body of Url as text; empty on failure. Mode 15: the bytes as received.
// Mode 9: the part from the first "<table" up to and including the first
// "</table" (without its ">"), or the whole body when there is no such part,
// converted from UTF-8 to Shift_JIS. Any other mode: the whole body
// converted from UTF-8 to Shift_JIS.
QByteArray GetUrlText(const QString& Url, int Mode, const std::atomic<bool>* Cancel = nullptr);

// The body of Url saved as FileName; true when a non-empty body arrived
// whole and was saved. The body streams to a temporary file beside FileName
// that replaces it only then; otherwise the old file stays as it was. A file
// that cannot be written raises Exception.
bool DownloadUrlToFile(const QString& Url, const QString& FileName, const std::atomic<bool>* Cancel = nullptr);

// The "Last-Modified" time (converted to local time) and the size of Url,
// read from the answer's headers without its body. True when the answer was
// a success with a date and a size of at least 1. No body is kept, so the
// announced size may be any size.
bool GetUrlFileInfo(const QString& Url, TUrlFileInfo& Info, const std::atomic<bool>* Cancel = nullptr);
