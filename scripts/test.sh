#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, compiles each changed header of src/ on its own,
# runs clang-tidy and GCC (syntax only) over the changed units and every test;
# then runs the threaded tests once more under ThreadSanitizer, in a build of
# only them and the libraries they need.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build/test
jobs=$(nproc)
# Each test program runs as several processes (shards) so that the longest
# ones spread over the cores: four, or two on a machine of fewer than four
# cores, where every further start of a sanitised Qt program is time lost.
shards=4
if [ "$jobs" -lt 4 ]; then shards=2; fi
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRUVELO_SANITIZE=ON -DRUVELO_TESTS=ON -DRUVELO_BENCH=ON -DRUVELO_TEST_SHARDS="$shards"
# moc's step only reruns for headers it already knew; a header that came with a
# merge would be missed. Its pass over unchanged files is quick and writes nothing.
find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$build" -j "$jobs"
bash scripts/headercheck.sh "$build"
bash scripts/tidy.sh
bash scripts/gcccheck.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs"
# The coverage each fuzz target reached over the code under fuzz (libFuzzer's
# last "cov:" line: covered edges and features).
if [ -f "$build/Testing/Temporary/LastTest.log" ]; then
  awk '/^[0-9]+\/[0-9]+ Test: /{name=$3}
       name ~ /_fuzz$/ && /cov: /{last[name]=$0}
       END{for (n in last) print "fuzz coverage " n ": " last[n]}' \
    "$build/Testing/Temporary/LastTest.log" | sort
fi

tsan=build/tsan
cmake -S . -B "$tsan" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRUVELO_TSAN=ON -DRUVELO_TESTS=ON -DRUVELO_BENCH=OFF -DRUVELO_TEST_SHARDS="$shards"
find "$tsan" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$tsan" -j "$jobs" --target threads_tests
export TSAN_OPTIONS=suppressions=$PWD/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$tsan" -L threads --output-on-failure -j "$jobs"
