#include "platform/LazyLibrary.h"

#include <dlfcn.h>

void TLazyLibrary::Open() {
  std::call_once(Opened_, [this] {
    // RTLD_LOCAL: its symbols resolve only through Symbol, never in place of
    // another library's.
    Handle_ = dlopen(SoName_, RTLD_NOW | RTLD_LOCAL);
    if (!Handle_) {
      const char* why = dlerror();
      std::lock_guard lock(ErrorMutex_);
      Error_ = why ? why : std::string(SoName_) + ": cannot be opened";
    }
  });
}

void* TLazyLibrary::Symbol(const char* Name) {
  Open();
  if (!Handle_) return nullptr;
  void* p = dlsym(Handle_, Name);
  if (!p) {
    std::lock_guard lock(ErrorMutex_);
    Error_ = std::string(SoName_) + ": " + Name + " is missing";
  }
  return p;
}

std::string TLazyLibrary::Error() {
  std::lock_guard lock(ErrorMutex_);
  return Error_;
}
