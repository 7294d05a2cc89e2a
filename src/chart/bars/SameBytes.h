// Byte comparison of plain records, for resets that write a record only
// where it differs from its reset value: a written cache line must be
// fetched and is later written back to memory, while a line that already
// holds the reset values is only read.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T>
bool SameBytes(const T& A, const T& B) {
  static_assert(std::is_trivially_copyable_v<T>, "a field compared as bytes");
  if constexpr (sizeof(T) % 8 == 0) {
    // Arrays and records of 8-byte values in a few inline words, not a
    // library call per field.
    const auto* a = reinterpret_cast<const unsigned char*>(&A);
    const auto* b = reinterpret_cast<const unsigned char*>(&B);
    uint64_t diff = 0;
    for (size_t k = 0; k < sizeof(T); k += 8) {
      uint64_t x, y;
      std::memcpy(&x, a + k, 8);
      std::memcpy(&y, b + k, 8);
      diff |= x ^ y;
    }
    return diff == 0;
  } else {
    return std::memcmp(&A, &B, sizeof(T)) == 0;
  }
}

// Whether every byte of a plain record is zero, the reset value of a record
// of numbers: one load a word, without a second copy to read beside it.
template <typename T>
bool ZeroBytes(const T& A) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 8 == 0, "a record of 8-byte values");
  const auto* a = reinterpret_cast<const unsigned char*>(&A);
  uint64_t any = 0;
  for (size_t k = 0; k < sizeof(T); k += 8) {
    uint64_t x;
    std::memcpy(&x, a + k, 8);
    any |= x;
  }
  return any == 0;
}
