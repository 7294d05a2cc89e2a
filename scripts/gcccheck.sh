#!/usr/bin/env bash
# Debian's own compiler (GCC 12) over the units of src/ and tests/ that
# changed, syntax only: the rule of tidy.sh (the last commit, all the branch's
# changes when it is a merge, and the uncommitted ones; a header counts
# through the unit of the same name). The main build is clang's; this keeps
# the tree building for a packager or contributor who builds with `c++`,
# without a second full build. Any error fails.
# `bash scripts/gcccheck.sh --all` checks every unit of src/ and tests/.
# The compile commands come from build/gcc-syntax, configured (never built)
# with g++, unit by unit; the precompiled headers' lists come in as plain
# headers (never built, GCC reads the header itself), so a unit sees what it
# sees in the real build.
# GCC_JOBS sets the parallel jobs (nproc by default).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/gcc-syntax
jobs=${GCC_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DRUVELO_TESTS=ON -DRUVELO_BENCH=OFF -DRUVELO_UNITY=OFF -DRUVELO_PCH=ON > /dev/null
db="$build/compile_commands.json"

if [ "${1:-}" = "--all" ]; then
  changed=$(find src tests -name '*.cpp')
else
  changed=$(
    if git rev-parse -q --verify HEAD~1 > /dev/null; then git diff --name-only -M --diff-filter=AM HEAD~1 HEAD; fi
    git diff --name-only -M --diff-filter=AM HEAD
    git ls-files --others --exclude-standard)
fi

wanted=$(printf '%s\n' $changed | grep -E '^(src|tests)/.*\.(cpp|h)$' | sed 's/\.h$/.cpp/' | sort -u || true)
if [ -z "$wanted" ]; then
  echo "gcc check: no changed unit of src/ or tests/"
  exit 0
fi

# One line per wanted unit: its folder, a tab, its command with JSON's
# escapes undone. CMake writes each entry's "directory", "command" and
# "file" in that order. A unit compiled by several targets (a library and a
# fuzz target) is checked once.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
awk -v root="$PWD/" -v wanted="$wanted" '
  BEGIN { n = split(wanted, w, "\n"); for (i = 1; i <= n; i++) want[root w[i]] = 1 }
  function value(line) { sub(/^[^:]*: "/, "", line); sub(/",?[ \t]*$/, "", line); return line }
  /^  "directory": / { dir = value($0) }
  /^  "command": / { cmd = value($0) }
  /^  "file": / {
    file = value($0)
    if ((file in want) && !(file in done)) {
      done[file] = 1
      gsub(/\\"/, "\"", cmd); gsub(/\\\\/, "\\", cmd)
      print dir "\t" cmd
    }
  }' "$db" > "$list"

count=$(wc -l < "$list")
if [ "$count" -eq 0 ]; then
  echo "gcc check: no changed unit of src/ or tests/"
  exit 0
fi
echo "gcc check: $count unit(s)"
# -fsyntax-only after the command's own options: nothing is written.
# The commands are CMake's own (quoted paths and definitions), so they are
# run through the shell as CMake would.
tr '\n' '\0' < "$list" | xargs -0 -P "$jobs" -n 1 bash -c '
  dir=${1%%$'"'"'\t'"'"'*}; cmd=${1#*$'"'"'\t'"'"'}
  cd "$dir" && eval "$cmd -fsyntax-only"' _
