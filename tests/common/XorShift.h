#pragma once

#include <cstdint>

// The seeded xorshift sequence that the tests' and benchmarks' generated bars
// come from: one seed gives the same bars on every machine, so the digests and
// results stored in the tests stay valid.
struct TXorShift {
  uint64_t Seed = 88172645463325252ull;
  uint64_t operator()() {
    Seed ^= Seed << 13;
    Seed ^= Seed >> 7;
    Seed ^= Seed << 17;
    return Seed;
  }
};
