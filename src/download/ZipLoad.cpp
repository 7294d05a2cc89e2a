// libzip's functions that ArchiveZip.cpp calls, taken from the library when
// the first archive is unpacked (platform/LazyLibrary.h): the program does
// not link libzip, so a start without an archive read never maps it nor the
// crypto and compression libraries it stands on. Each function here has
// libzip's own name and signature and forwards to the library's.
//
// When the library cannot be loaded no archive opens: the source is refused
// (a null source), and the error texts tell why the library is missing.

#include <zip.h>

#include <cstring>
#include <string>

#include "platform/LazyLibrary.h"

namespace {

TLazyLibrary& ZipLibrary() {
  // libzip's interface number since its 1.0 (2015).
  static TLazyLibrary lib("libzip.so.4");
  return lib;
}

template <class F>
F ZipFunction(const char* Name) {
  return ZipLibrary().Function<F>(Name);
}

// The text lives as long as the program: the library stays missing.
const char* ZipMissingText() {
  static const std::string missing = ZipLibrary().Error();
  return missing.c_str();
}

}  // namespace

extern "C" {

void(zip_error_init)(zip_error_t* err) {
  static const auto fn = ZipFunction<void (*)(zip_error_t*)>("zip_error_init");
  if (fn)
    fn(err);
  else
    std::memset(err, 0, sizeof *err);
}

void(zip_error_fini)(zip_error_t* err) {
  static const auto fn = ZipFunction<void (*)(zip_error_t*)>("zip_error_fini");
  if (fn) fn(err);
}

const char*(zip_error_strerror)(zip_error_t* err) {
  static const auto fn = ZipFunction<const char* (*)(zip_error_t*)>("zip_error_strerror");
  return fn ? fn(err) : ZipMissingText();
}

zip_source_t*(zip_source_buffer_create)(const void* data, zip_uint64_t len, int freep, zip_error_t* err) {
  static const auto fn =
      ZipFunction<zip_source_t* (*)(const void*, zip_uint64_t, int, zip_error_t*)>("zip_source_buffer_create");
  return fn ? fn(data, len, freep, err) : nullptr;
}

void(zip_source_free)(zip_source_t* src) {
  static const auto fn = ZipFunction<void (*)(zip_source_t*)>("zip_source_free");
  if (fn) fn(src);
}

zip_t*(zip_open_from_source)(zip_source_t* src, int flags, zip_error_t* err) {
  static const auto fn = ZipFunction<zip_t* (*)(zip_source_t*, int, zip_error_t*)>("zip_open_from_source");
  return fn ? fn(src, flags, err) : nullptr;
}

void(zip_discard)(zip_t* zip) {
  static const auto fn = ZipFunction<void (*)(zip_t*)>("zip_discard");
  if (fn) fn(zip);
}

const char*(zip_strerror)(zip_t* zip) {
  static const auto fn = ZipFunction<const char* (*)(zip_t*)>("zip_strerror");
  return fn ? fn(zip) : ZipMissingText();
}

zip_int64_t(zip_get_num_entries)(zip_t* zip, zip_flags_t flags) {
  static const auto fn = ZipFunction<zip_int64_t (*)(zip_t*, zip_flags_t)>("zip_get_num_entries");
  return fn ? fn(zip, flags) : -1;
}

void(zip_stat_init)(zip_stat_t* st) {
  static const auto fn = ZipFunction<void (*)(zip_stat_t*)>("zip_stat_init");
  if (fn)
    fn(st);
  else
    std::memset(st, 0, sizeof *st);
}

int(zip_stat_index)(zip_t* zip, zip_uint64_t index, zip_flags_t flags, zip_stat_t* st) {
  static const auto fn = ZipFunction<int (*)(zip_t*, zip_uint64_t, zip_flags_t, zip_stat_t*)>("zip_stat_index");
  return fn ? fn(zip, index, flags, st) : -1;
}

zip_file_t*(zip_fopen_index)(zip_t* zip, zip_uint64_t index, zip_flags_t flags) {
  static const auto fn = ZipFunction<zip_file_t* (*)(zip_t*, zip_uint64_t, zip_flags_t)>("zip_fopen_index");
  return fn ? fn(zip, index, flags) : nullptr;
}

zip_int64_t(zip_fread)(zip_file_t* file, void* buffer, zip_uint64_t len) {
  static const auto fn = ZipFunction<zip_int64_t (*)(zip_file_t*, void*, zip_uint64_t)>("zip_fread");
  return fn ? fn(file, buffer, len) : -1;
}

const char*(zip_file_strerror)(zip_file_t* file) {
  static const auto fn = ZipFunction<const char* (*)(zip_file_t*)>("zip_file_strerror");
  return fn ? fn(file) : ZipMissingText();
}

int(zip_fclose)(zip_file_t* file) {
  static const auto fn = ZipFunction<int (*)(zip_file_t*)>("zip_fclose");
  return fn ? fn(file) : -1;
}

}  // extern "C"
