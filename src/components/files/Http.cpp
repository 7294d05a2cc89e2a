#include "components/files/Http.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QList>
#include <QUrl>
#include <chrono>
#include <memory>
#include <mutex>

#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/TextCodec.h"

namespace {

using TClock = std::chrono::steady_clock;

std::atomic<int> gTimeOutMs{60000};
std::atomic<qint64> gDeadlineMs{DefaultHttpDeadlineMs};
std::atomic<qint64> gMaxMemoryBody{DefaultHttpMaxMemoryBody};
std::atomic<qint64> gMaxFileBody{DefaultHttpMaxFileBody};

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What a transfer does with the body of the final answer.
enum class TBodyMode {
  Whole,        // read it all
  Probe,        // stop at the first data
  HeadersOnly,  // stop before the body
};

struct TRequest {
  QByteArray Url;  // encoded
  bool UserAgent = false;
  bool Post = false;
  QByteArray PostData;
  TBodyMode Body = TBodyMode::Whole;
  const std::atomic<bool>* Cancel = nullptr;
  // The body of the final answer goes to this file instead of memory.
  TAtomicFile* Sink = nullptr;
};

// Why a transfer ended before its end.
enum class TStop { None, TooLarge, Deadline, WriteFailed, TimedOut, Cancelled };

struct TResponse {
  bool Complete = false;  // the transfer ended normally (or stopped where asked)
  long Status = 0;        // 0 when no answer arrived
  TStop Stop = TStop::None;
  CURLcode Code = CURLE_OK;  // libcurl's result of a transfer that ran to its end
  qint64 BodySize = 0;       // bytes of the final answer's body received
  QByteArray Body;
  QList<QByteArray> Headers;  // of the final answer

  QByteArray Header(const QByteArray& name) const {
    for (const QByteArray& line : Headers) {
      const qsizetype colon = line.indexOf(':');
      if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
        return line.mid(colon + 1).trimmed();
    }
    return {};
  }
};

struct TTransferState {
  TResponse* Response = nullptr;
  TBodyMode Body = TBodyMode::Whole;
  TAtomicFile* Sink = nullptr;
  qint64 MaxBody = 0;
  qint64 Received = 0;
  bool StoppedOnPurpose = false;
  TClock::time_point LastActivity;
  curl_off_t LastUpload = 0;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<TTransferState*>(user);
  const size_t n = size * count;
  st->LastActivity = TClock::now();
  const QByteArray line = QByteArray(data, static_cast<qsizetype>(n)).trimmed();
  // Each answer of a redirect chain starts with its status line; only the
  // body of the last one is kept.
  if (line.startsWith("HTTP/")) {
    st->Response->Headers.clear();
    st->Response->Body.clear();
    st->Received = 0;
    if (st->Sink && !st->Sink->Open()) {
      st->Response->Stop = TStop::WriteFailed;
      return 0;
    }
  } else if (!line.isEmpty())
    st->Response->Headers.append(line);
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<TTransferState*>(user);
  const size_t n = size * count;
  st->LastActivity = TClock::now();
  if (st->Body == TBodyMode::HeadersOnly) {
    st->StoppedOnPurpose = true;
    return 0;  // makes the transfer stop
  }
  // An endless or huge body is cut at the ceiling instead of filling the
  // memory or the disk.
  st->Received += static_cast<qint64>(n);
  if (st->Received > st->MaxBody) {
    st->Response->Stop = TStop::TooLarge;
    return 0;
  }
  if (st->Sink) {
    if (!st->Sink->Write(data, n)) {
      st->Response->Stop = TStop::WriteFailed;
      return 0;
    }
  } else {
    st->Response->Body.append(data, static_cast<qsizetype>(n));
  }
  if (st->Body == TBodyMode::Probe && n > 0) {
    st->StoppedOnPurpose = true;
    return 0;
  }
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
  auto* st = static_cast<TTransferState*>(user);
  if (ulnow != st->LastUpload) {  // a long POST body counts as activity
    st->LastUpload = ulnow;
    st->LastActivity = TClock::now();
  }
  return 0;
}

// Hosts that never go through a proxy: those of no_proxy and the loopback.
QByteArray NoProxyList() {
  QByteArray list = qgetenv("no_proxy");
  if (list.isEmpty()) list = qgetenv("NO_PROXY");
  if (!list.isEmpty()) list += ',';
  return list + "localhost,127.0.0.1,::1";
}

struct TEasyDeleter {
  void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct TMultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct TSlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// One transfer, driven here so that the time-out and Cancel are checked
// every 100 ms whatever state the connection is in.
TResponse Perform(const TRequest& req) {
  InitCurlOnce();
  TResponse resp;
  std::unique_ptr<CURL, TEasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, TMultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) return resp;
  CURL* e = easy.get();

  TTransferState st;
  st.Response = &resp;
  st.Body = req.Body;
  st.Sink = req.Sink;
  st.MaxBody = req.Sink ? gMaxFileBody.load() : gMaxMemoryBody.load();
  st.LastActivity = TClock::now();
  const TClock::time_point started = st.LastActivity;
  const int timeOutMs = gTimeOutMs.load();
  const qint64 deadlineMs = gDeadlineMs.load();
  const QByteArray noProxy = NoProxyList();

  std::unique_ptr<curl_slist, TSlistDeleter> headers;
  auto addHeader = [&headers](const char* h) { headers.reset(curl_slist_append(headers.release(), h)); };
  // A fresh copy from the origin, never one from a cache on the way.
  addHeader("Cache-Control: no-cache");
  addHeader("Pragma: no-cache");
  if (req.Post) {
    addHeader("Content-type: application/x-www-form-urlencoded");
    addHeader("Expect:");
  }

  curl_easy_setopt(e, CURLOPT_URL, req.Url.constData());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.constData());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeOutMs));
  // An announced length beyond the ceiling is refused before any body; a
  // request for the headers only keeps no body, so any announced size is
  // only information for it.
  if (req.Body != TBodyMode::HeadersOnly)
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(st.MaxBody));
  if (req.UserAgent) curl_easy_setopt(e, CURLOPT_USERAGENT, UrlUserAgent);
  if (req.Post) {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(req.PostData.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, req.PostData.constData());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &st);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &st);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &st);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

  if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) return resp;
  bool finished = false;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running == 0) {
      finished = true;
      break;
    }
    if (req.Cancel && req.Cancel->load()) {
      resp.Stop = TStop::Cancelled;
      break;
    }
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - st.LastActivity);
    if (idle.count() >= timeOutMs) {
      resp.Stop = TStop::TimedOut;
      break;
    }
    // A server that drips a byte now and then never reaches the idle limit.
    if (std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - started).count() >= deadlineMs) {
      resp.Stop = TStop::Deadline;
      break;
    }
    if (curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr) != CURLM_OK) break;
  }

  CURLcode code = CURLE_ABORTED_BY_CALLBACK;
  if (finished) {
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued))
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) code = msg->data.result;
  }
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  resp.Status = status;
  if (code == CURLE_FILESIZE_EXCEEDED) resp.Stop = TStop::TooLarge;
  if (finished) resp.Code = code;
  resp.BodySize = st.Received;
  resp.Complete =
      resp.Stop == TStop::None && finished && (code == CURLE_OK || (st.StoppedOnPurpose && code == CURLE_WRITE_ERROR));
  curl_multi_remove_handle(multi.get(), e);
  return resp;
}

// The URL as sent: http or https with a host; other characters than ASCII
// are percent-encoded. Empty when the URL cannot be used.
QByteArray EncodeUrl(const QString& url) {
  const QUrl u(url.trimmed(), QUrl::TolerantMode);
  if (!u.isValid() || u.host().isEmpty()) return {};
  const QString scheme = u.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
  return u.toEncoded();
}

thread_local QString LastFailure;
thread_local bool LastUnreached = false;

// Why Resp is no usable answer, in the user's words; empty for an answer
// whose status is not an error, and for a call that was cancelled.
QString FailureText(const TResponse& resp, const TRequest& req) {
  switch (resp.Stop) {
    case TStop::Cancelled:
      return {};
    case TStop::TimedOut:
      return QStringLiteral("サイトから %1 秒間応答がありません").arg(gTimeOutMs.load() / 1000);
    case TStop::TooLarge:
      return QStringLiteral("受信データが上限（%1 バイト）を超えました")
          .arg(req.Sink ? gMaxFileBody.load() : gMaxMemoryBody.load());
    case TStop::Deadline:
      return QStringLiteral("受信が制限時間（%1 秒）内に終わりません").arg(gDeadlineMs.load() / 1000);
    case TStop::WriteFailed:
      return req.Sink ? req.Sink->ErrorText() : QStringLiteral("受信データを書き込めません");
    case TStop::None:
      break;
  }
  // The user reads what happened in plain words; libcurl's own text goes to
  // the error log (TransferFaultLog).
  if (resp.Status == 0) {
    switch (resp.Code) {
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_CONNECT:
        return QStringLiteral("サイトに接続できません");
      case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("サイトから応答がありません");
      default:
        return QStringLiteral("サイトとの通信に失敗しました");
    }
  }
  if (resp.Status >= 400) return QStringLiteral("サイトからサーバーエラー %1 が返りました").arg(resp.Status);
  if (!resp.Complete) return QStringLiteral("サイトからの受信が途中で切れました");
  return {};
}

// The last libcurl failure written to the error log; a read of thousands of
// pages without a network logs its cause once, not once a page.
std::atomic<int> gLoggedCode{CURLE_OK};

// libcurl's own words for a transfer that got no answer, for the error log.
void TransferFaultLog(const TResponse& resp, const char* routine, const QString& url) {
  if (resp.Stop != TStop::None) return;
  // An answer of the site: the next failure is news again.
  if (resp.Status != 0 || resp.Code == CURLE_OK) {
    gLoggedCode = CURLE_OK;
    return;
  }
  if (gLoggedCode.exchange(resp.Code) == resp.Code) return;
  const QString text =
      QStringLiteral("libcurl %1: %2").arg(int(resp.Code)).arg(QString::fromUtf8(curl_easy_strerror(resp.Code)));
  WriteErrorLog(BuildErrorReport(nullptr, text, QString::fromLatin1(routine), url, {}));
}

// What the caller of this thread can ask afterwards (HttpFailureText).
void NoteOutcome(const TResponse& resp, const TRequest& req, const char* routine, const QString& url) {
  LastFailure = FailureText(resp, req);
  LastUnreached =
      resp.Stop == TStop::TimedOut || (resp.Stop == TStop::None && resp.Status == 0 && resp.Code != CURLE_OK);
  TransferFaultLog(resp, routine, url);
}

void ReportHttpFailure(const std::exception& e, const char* routine, const QString& url) {
  LastFailure = ExceptionMessage(e);
  ReportError(nullptr, ExceptionMessage(e), QString::fromLatin1(routine), url);
}

// A ceiling or the deadline ended the transfer: logged, as it points to a
// broken or hostile server rather than a passing network fault.
void ReportStop(const TResponse& resp, const TRequest& req, const char* routine, const QString& url) {
  QString text;
  switch (resp.Stop) {
    case TStop::None:
    case TStop::TimedOut:
    case TStop::Cancelled:
      return;
    case TStop::TooLarge:
      text = QStringLiteral("受信データが上限（%1 バイト）を超えたため、受信を中止しました")
                 .arg(req.Sink ? gMaxFileBody.load() : gMaxMemoryBody.load());
      break;
    case TStop::Deadline:
      text = QStringLiteral("受信が制限時間（%1 秒）内に終わらないため、中止しました").arg(gDeadlineMs.load() / 1000);
      break;
    case TStop::WriteFailed:
      text = req.Sink ? req.Sink->ErrorText() : QString();
      break;
  }
  ReportError(nullptr, text, QString::fromLatin1(routine), url);
}

}  // namespace

void SetHttpTimeOut(int ms) { gTimeOutMs = ms > 0 ? ms : 1; }

void SetHttpDeadline(qint64 ms) { gDeadlineMs = ms > 0 ? ms : DefaultHttpDeadlineMs; }
qint64 HttpDeadline() { return gDeadlineMs.load(); }

void SetHttpMaxMemoryBody(qint64 bytes) { gMaxMemoryBody = bytes > 0 ? bytes : DefaultHttpMaxMemoryBody; }
qint64 HttpMaxMemoryBody() { return gMaxMemoryBody.load(); }

void SetHttpMaxFileBody(qint64 bytes) { gMaxFileBody = bytes > 0 ? bytes : DefaultHttpMaxFileBody; }
qint64 HttpMaxFileBody() { return gMaxFileBody.load(); }

int HttpTimeOut() { return gTimeOutMs.load(); }

QString HttpFailureText() { return LastFailure; }

bool HttpSiteUnreached() { return LastUnreached; }

int HttpRequest(const QString& Url, const QString& PostData, QByteArray* Stream, const std::atomic<bool>* Cancel) {
  LastFailure = QStringLiteral("アドレスが正しくありません");
  LastUnreached = false;
  constexpr int NoRequest = 404;
  try {
    if (Url.size() > MaxRequestUrlLength) return NoRequest;
    TRequest req;
    req.Url = EncodeUrl(Url);
    if (req.Url.isEmpty()) return NoRequest;
    req.Post = !PostData.isEmpty();
    req.PostData = ToSjis(PostData);
    req.Body = Stream ? TBodyMode::Whole : TBodyMode::HeadersOnly;
    req.Cancel = Cancel;
    const TResponse resp = Perform(req);
    NoteOutcome(resp, req, "HttpRequest", Url);
    ReportStop(resp, req, "HttpRequest", Url);
    if (resp.Status == 0) return NoRequest;
    if (resp.Status != 200) return static_cast<int>(resp.Status);
    // A 200 whose body was cut or stalled is no answer: nothing half-read
    // reaches the caller.
    if (!resp.Complete) return NoRequest;
    if (Stream) Stream->append(resp.Body);
    return 200;
  } catch (const std::exception& e) {
    ReportHttpFailure(e, "HttpRequest", Url);
    return NoRequest;
  }
}

bool GetUrlStream(const QString& Url, QByteArray* Stream, const std::atomic<bool>* Cancel) {
  LastFailure = QStringLiteral("アドレスが正しくありません");
  LastUnreached = false;
  try {
    TRequest req;
    req.Url = EncodeUrl(Url);
    if (req.Url.isEmpty()) return false;
    req.UserAgent = true;
    req.Body = Stream ? TBodyMode::Whole : TBodyMode::Probe;
    req.Cancel = Cancel;
    const TResponse resp = Perform(req);
    NoteOutcome(resp, req, "GetUrlStream", Url);
    ReportStop(resp, req, "GetUrlStream", Url);
    if (resp.Complete && resp.Body.isEmpty() && LastFailure.isEmpty())
      LastFailure = QStringLiteral("サイトの応答が空です");
    if (!resp.Complete || resp.Body.isEmpty()) return false;
    if (Stream) Stream->append(resp.Body);
    return true;
  } catch (const std::exception& e) {
    ReportHttpFailure(e, "GetUrlStream", Url);
    return false;
  }
}

QByteArray GetUrlText(const QString& Url, int Mode, const std::atomic<bool>* Cancel) {
  try {
    QByteArray body;
    if (!GetUrlStream(Url, &body, Cancel)) return {};
    if (Mode == 15) return body;
    if (Mode == 9) {
      const qsizetype start = body.indexOf("<table");
      const qsizetype close = body.indexOf("</table");
      if (start >= 0 && close >= 0 && start < close + 7) body = body.mid(start, close + 7 - start);
    }
    return ToSjis(QString::fromUtf8(body));
  } catch (const std::exception& e) {
    ReportHttpFailure(e, "GetUrlText", Url);
    return {};
  }
}

bool DownloadUrlToFile(const QString& Url, const QString& FileName, const std::atomic<bool>* Cancel) {
  LastFailure = QStringLiteral("アドレスが正しくありません");
  LastUnreached = false;
  // The body streams into a file written aside and renamed over the old one
  // only when it arrived whole: a failed or cut download never leaves a half
  // file behind, and a large one never sits in memory.
  TAtomicFile file(FileName);
  try {
    TRequest req;
    req.Url = EncodeUrl(Url);
    if (req.Url.isEmpty()) return false;
    req.UserAgent = true;
    req.Cancel = Cancel;
    req.Sink = &file;
    const TResponse resp = Perform(req);
    NoteOutcome(resp, req, "DownloadUrlToFile", Url);
    ReportStop(resp, req, "DownloadUrlToFile", Url);
    if (resp.Stop == TStop::WriteFailed) RaiseMsg(file.ErrorText());
    // An empty body is no download (the old file stays).
    if (!resp.Complete || resp.BodySize == 0) return false;
  } catch (const Exception&) {
    throw;
  } catch (const std::exception& e) {
    ReportHttpFailure(e, "DownloadUrlToFile", Url);
    return false;
  }
  if (!file.Commit()) RaiseMsg(file.ErrorText());
  return true;
}

bool GetUrlFileInfo(const QString& Url, TUrlFileInfo& Info, const std::atomic<bool>* Cancel) {
  LastFailure = QStringLiteral("アドレスが正しくありません");
  LastUnreached = false;
  Info = TUrlFileInfo{};
  try {
    TRequest req;
    req.Url = EncodeUrl(Url);
    if (req.Url.isEmpty()) return false;
    req.Body = TBodyMode::HeadersOnly;
    req.Cancel = Cancel;
    const TResponse resp = Perform(req);
    NoteOutcome(resp, req, "GetUrlFileInfo", Url);
    // The headers of an error page describe no file.
    if (!resp.Complete || resp.Status < 200 || resp.Status > 299) return false;
    const QByteArray modified = resp.Header("Last-Modified");
    if (!modified.isEmpty()) {
      const time_t t = curl_getdate(modified.constData(), nullptr);
      if (t > 0) Info.Date = QDateTimeToDateTime(QDateTime::fromSecsSinceEpoch(t).toLocalTime());
    }
    bool ok = false;
    const qint64 size = resp.Header("Content-Length").toLongLong(&ok);
    Info.Size = ok && size > 0 ? size : 0;
    return Info.Date > 0 && Info.Size >= 1;
  } catch (const std::exception& e) {
    ReportHttpFailure(e, "GetUrlFileInfo", Url);
    Info = TUrlFileInfo{};
    return false;
  }
}
