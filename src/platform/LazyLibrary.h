#pragma once
// A shared library loaded at its first use instead of at the program's start.
// The HTTP client and the zip reader, with the TLS, name and compression
// libraries they stand on, serve only the downloads and imports: loaded with
// the program they cost a start that never uses them some megabytes of
// resident memory and the time to map and relocate them.
//
// The library is opened once (from any thread) and stays loaded until the
// program ends, as a linked library does.

#include <mutex>
#include <string>

class TLazyLibrary {
 public:
  explicit TLazyLibrary(const char* SoName) : SoName_(SoName) {}
  TLazyLibrary(const TLazyLibrary&) = delete;
  TLazyLibrary& operator=(const TLazyLibrary&) = delete;

  // The address of Name in the library; nullptr when the library cannot be
  // opened or does not define it (Error() then says why).
  void* Symbol(const char* Name);
  // Why the library or a symbol could not be loaded; empty while nothing failed.
  std::string Error();

  // The function Name of the library as a pointer of type F.
  template <class F>
  F Function(const char* Name) {
    return reinterpret_cast<F>(Symbol(Name));
  }

 private:
  void Open();

  const char* SoName_;
  std::once_flag Opened_;
  void* Handle_ = nullptr;
  std::mutex ErrorMutex_;
  std::string Error_;
};
