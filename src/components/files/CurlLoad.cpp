// libcurl's functions that Http.cpp calls, taken from the library when the
// first transfer starts (platform/LazyLibrary.h): the program does not link
// libcurl, so a start without a download never maps it nor the TLS, LDAP,
// SSH and name libraries it stands on. Each function here has libcurl's own
// name and signature and forwards to the library's; its name in parentheses
// keeps a macro of curl.h with the same name from expanding it.
//
// When the library cannot be loaded every call fails as libcurl fails
// without memory (a null handle, CURLE_FAILED_INIT), and curl_easy_strerror
// tells why the library is missing.

#include <curl/curl.h>

#include <cstdarg>
#include <string>

#include "platform/LazyLibrary.h"

namespace {

TLazyLibrary& CurlLibrary() {
  // libcurl's interface number has stayed 4 since 2006.
  static TLazyLibrary lib("libcurl.so.4");
  return lib;
}

template <class F>
F CurlFunction(const char* Name) {
  return CurlLibrary().Function<F>(Name);
}

}  // namespace

// The two variadic functions keep libcurl's signatures, whose last named
// parameter is an enumeration; libcurl's own definitions read their values
// after the same parameter.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

CURLcode(curl_global_init)(long flags) {
  static const auto fn = CurlFunction<CURLcode (*)(long)>("curl_global_init");
  return fn ? fn(flags) : CURLE_FAILED_INIT;
}

CURL*(curl_easy_init)(void) {
  static const auto fn = CurlFunction<CURL* (*)()>("curl_easy_init");
  return fn ? fn() : nullptr;
}

void(curl_easy_cleanup)(CURL* curl) {
  static const auto fn = CurlFunction<void (*)(CURL*)>("curl_easy_cleanup");
  if (fn) fn(curl);
}

// The value's type follows from the option's number, as libcurl itself
// reads it: a long, a data pointer, a function pointer or a curl_off_t.
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
  static const auto fn = CurlFunction<CURLcode (*)(CURL*, CURLoption, ...)>("curl_easy_setopt");
  if (!fn) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT)
    result = fn(curl, option, va_arg(args, long));
  else if (option < CURLOPTTYPE_FUNCTIONPOINT)
    result = fn(curl, option, va_arg(args, void*));
  else if (option < CURLOPTTYPE_OFF_T)
    result = fn(curl, option, va_arg(args, void (*)()));
  else if (option < CURLOPTTYPE_BLOB)
    result = fn(curl, option, va_arg(args, curl_off_t));
  else
    result = fn(curl, option, va_arg(args, void*));
  va_end(args);
  return result;
}

// Every value of a query is written through a pointer.
CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
  static const auto fn = CurlFunction<CURLcode (*)(CURL*, CURLINFO, ...)>("curl_easy_getinfo");
  if (!fn) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  void* out = va_arg(args, void*);
  va_end(args);
  return fn(curl, info, out);
}

const char*(curl_easy_strerror)(CURLcode code) {
  static const auto fn = CurlFunction<const char* (*)(CURLcode)>("curl_easy_strerror");
  if (fn) return fn(code);
  // The text lives as long as the program: the library stays missing.
  static const std::string missing = CurlLibrary().Error();
  return missing.c_str();
}

CURLM*(curl_multi_init)(void) {
  static const auto fn = CurlFunction<CURLM* (*)()>("curl_multi_init");
  return fn ? fn() : nullptr;
}

CURLMcode(curl_multi_cleanup)(CURLM* multi) {
  static const auto fn = CurlFunction<CURLMcode (*)(CURLM*)>("curl_multi_cleanup");
  return fn ? fn(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_add_handle)(CURLM* multi, CURL* curl) {
  static const auto fn = CurlFunction<CURLMcode (*)(CURLM*, CURL*)>("curl_multi_add_handle");
  return fn ? fn(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_remove_handle)(CURLM* multi, CURL* curl) {
  static const auto fn = CurlFunction<CURLMcode (*)(CURLM*, CURL*)>("curl_multi_remove_handle");
  return fn ? fn(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_perform)(CURLM* multi, int* running) {
  static const auto fn = CurlFunction<CURLMcode (*)(CURLM*, int*)>("curl_multi_perform");
  return fn ? fn(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_poll)(CURLM* multi, struct curl_waitfd extra_fds[], unsigned int extra_nfds, int timeout_ms,
                           int* ret) {
  static const auto fn =
      CurlFunction<CURLMcode (*)(CURLM*, curl_waitfd*, unsigned int, int, int*)>("curl_multi_poll");
  return fn ? fn(multi, extra_fds, extra_nfds, timeout_ms, ret) : CURLM_INTERNAL_ERROR;
}

CURLMsg*(curl_multi_info_read)(CURLM* multi, int* queued) {
  static const auto fn = CurlFunction<CURLMsg* (*)(CURLM*, int*)>("curl_multi_info_read");
  return fn ? fn(multi, queued) : nullptr;
}

struct curl_slist*(curl_slist_append)(struct curl_slist* list, const char* text) {
  static const auto fn = CurlFunction<curl_slist* (*)(curl_slist*, const char*)>("curl_slist_append");
  return fn ? fn(list, text) : nullptr;
}

void(curl_slist_free_all)(struct curl_slist* list) {
  static const auto fn = CurlFunction<void (*)(curl_slist*)>("curl_slist_free_all");
  if (fn) fn(list);
}

time_t(curl_getdate)(const char* text, const time_t* unused) {
  static const auto fn = CurlFunction<time_t (*)(const char*, const time_t*)>("curl_getdate");
  return fn ? fn(text, unused) : time_t(-1);
}

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
