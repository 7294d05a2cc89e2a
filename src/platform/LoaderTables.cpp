#include "platform/LoaderTables.h"

#include <cstdint>

#if defined(__linux__)
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__linux__)
namespace {

struct TRange {
  uintptr_t From = 0, To = 0;
  bool Overlaps(uintptr_t AFrom, uintptr_t ATo) const { return From < ATo && AFrom < To; }
};

// An object whose loading wrote into its read-only segments (text
// relocations) has private copies there that must stay.
bool HasTextRelocations(const dl_phdr_info& Info, const ElfW(Phdr) & Dynamic) {
  const auto* d = reinterpret_cast<const ElfW(Dyn)*>(Info.dlpi_addr + Dynamic.p_vaddr);
  for (; d->d_tag != DT_NULL; ++d) {
    if (d->d_tag == DT_TEXTREL) return true;
    if (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL) != 0) return true;
  }
  return false;
}

int ReleaseObject(dl_phdr_info* Info, size_t, void* Released) {
  const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
  const ElfW(Phdr)* tables = nullptr;
  TRange written;  // relro or the dynamic section: the loader writes them
  const ElfW(Phdr)* dynamic = nullptr;
  for (int i = 0; i < Info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = Info->dlpi_phdr[i];
    // The loader's tables lie in the object's first segment, read-only and
    // not code; the headers' own page is kept (the unwinder reads it).
    if (ph.p_type == PT_LOAD && ph.p_offset == 0 && (ph.p_flags & (PF_W | PF_X)) == 0) tables = &ph;
    if (ph.p_type == PT_DYNAMIC) dynamic = &ph;
    if (ph.p_type == PT_GNU_RELRO || ph.p_type == PT_DYNAMIC) {
      const uintptr_t from = Info->dlpi_addr + ph.p_vaddr;
      if (written.To == 0 || from < written.From) written.From = from;
      if (from + ph.p_memsz > written.To) written.To = from + ph.p_memsz;
    }
  }
  if (!tables || !dynamic || HasTextRelocations(*Info, *dynamic)) return 0;
  const uintptr_t start = Info->dlpi_addr + tables->p_vaddr;
  const uintptr_t from = (start + page) & ~(page - 1);
  const uintptr_t to = (start + tables->p_filesz) & ~(page - 1);
  if (to <= from || written.Overlaps(from, to)) return 0;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0)
    *static_cast<size_t*>(Released) += to - from;
  return 0;
}

}  // namespace

size_t ReleaseLoaderTables() {
  size_t released = 0;
  dl_iterate_phdr(&ReleaseObject, &released);
  return released;
}
#else
size_t ReleaseLoaderTables() { return 0; }
#endif
