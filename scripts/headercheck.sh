#!/usr/bin/env bash
# Compiles the headers of src/ that changed on their own (the header check of
# cmake/RuveloHeaderCheck.cmake): those of the last commit (all the branch's
# changes when it is a merge) and the uncommitted ones, the rule of tidy.sh.
# `bash scripts/headercheck.sh <build> --all` compiles every header; run it
# after changing a header that others include, since a header that only
# leaned on what that one brought in shows up there, not here.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/test}
if [ "${2:-}" = "--all" ]; then
  cmake --build "$build" -j "$(nproc)" --target headercheck
  exit 0
fi

changed=$(
  if git rev-parse -q --verify HEAD~1 > /dev/null; then git diff --name-only -M --diff-filter=AM HEAD~1 HEAD; fi
  git diff --name-only -M --diff-filter=AM HEAD
  git ls-files --others --exclude-standard)

# The object of each changed header's unit, as the build names it.
all=$(cmake --build "$build" -- -t targets all | sed -n 's/^\(.*headercheck\/.*\.cpp\.o\): .*/\1/p')
objects=()
for h in $(printf '%s\n' $changed | grep -E '^src/.*\.h$' | sort -u); do
  [ -f "$h" ] || continue
  unit="headercheck/${h#src/}"
  unit="${unit%.h}.cpp.o"
  object=$(printf '%s\n' "$all" | grep -F "/$unit" | head -n 1 || true)
  [ -n "$object" ] && objects+=("$object")
done
if [ ${#objects[@]} -eq 0 ]; then
  echo "header check: no changed header of src/"
  exit 0
fi
echo "header check: ${#objects[@]} header(s)"
cmake --build "$build" -j "$(nproc)" --target "${objects[@]}"
