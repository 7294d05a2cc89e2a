#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy) over the units of src/ that changed:
# those of the last commit (all the branch's changes when it is a merge) and
# the uncommitted ones. A header counts through the unit of the same name.
# Files only moved (renamed, perhaps with their include lines rewritten) are
# left out, so a commit that reorganises folders does not check the whole
# tree; a moved unit is checked when its content next changes.
# Any finding fails. `bash scripts/tidy.sh --all` checks every unit of src/.
# The compile commands come from build/tidy, configured (never built) to
# compile unit by unit without precompiled headers, so each unit is checked
# with the includes it names. TIDY_JOBS sets the parallel jobs (nproc by default).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/tidy
jobs=${TIDY_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRUVELO_TESTS=OFF -DRUVELO_BENCH=OFF -DRUVELO_UNITY=OFF -DRUVELO_PCH=OFF > /dev/null
db="$build/compile_commands.json"

if [ "${1:-}" = "--all" ]; then
  changed=$(find src -name '*.cpp')
else
  changed=$(
    if git rev-parse -q --verify HEAD~1 > /dev/null; then git diff --name-only -M --diff-filter=AM HEAD~1 HEAD; fi
    git diff --name-only -M --diff-filter=AM HEAD
    git ls-files --others --exclude-standard)
fi

units=()
for f in $(printf '%s\n' $changed | grep -E '^src/.*\.(cpp|h)$' | sed 's/\.h$/.cpp/' | sort -u); do
  if [ -f "$f" ] && grep -qF "\"file\": \"$PWD/$f\"" "$db"; then
    units+=("$f")
  fi
done
if [ ${#units[@]} -eq 0 ]; then
  echo "clang-tidy: no changed unit of src/"
  exit 0
fi
echo "clang-tidy: ${#units[@]} unit(s)"
# The count of warnings left unshown in system headers is dropped.
printf '%s\n' "${units[@]}" | xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet 2>&1 |
  { grep --line-buffered -v '^[0-9]* warnings\? generated\.$' || true; }
