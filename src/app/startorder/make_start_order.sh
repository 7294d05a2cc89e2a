#!/usr/bin/env bash
# Writes the list of the program's functions that run at start on the sample
# data (start_order.txt beside this script), which the release link lays side
# by side at the front of the code (src/app/CMakeLists.txt). A start touches
# some thousands of functions spread over the whole program; the system maps
# code in blocks of many pages around each page touched, so spread-out code
# makes nearly all of the program's code resident. Laid together, the start
# maps only the blocks that hold it.
#
# The program runs under valgrind's callgrind on a virtual display: a first
# start installs the sample data, the second is recorded from its beginning
# until the main window has shown and the given seconds have passed (the
# idle timers run in them). Every function of the program that executed is
# listed by its symbol name, sorted, so the list is the same from run to run
# of the same code. A list made on older code still works: names no longer
# in the program are passed over, and new code is laid behind.
#
#   src/app/startorder/make_start_order.sh [build directory] [seconds after the window shows]
#   src/app/startorder/make_start_order.sh build/rel 20     (a Release build)
#
# The names of an optimised build differ a little from another's by what got
# inlined, so the list in the repository joins the records of a Release build
# and of the README's RelWithDebInfo build: RUVELO_START_ORDER_JOIN=1 adds a
# record's names to the list instead of replacing it. The program is recorded
# without its debug information (a stripped copy), which this valgrind cannot
# read in every build; the function names come from the symbol table.
#
# Needs valgrind, objcopy, xvfb-run and xdotool.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../../.."

build=${1:-build/rel}
seconds=${2:-20}
case $build in /*) ;; *) build="$PWD/$build" ;; esac
program="$build/src/app/ruvelo"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export RUVELO_HOME="$work/home"
mkdir -p "$RUVELO_HOME"
# The build names its sample data by its full path, so the copy finds it.
objcopy --strip-debug "$program" "$work/ruvelo"
program="$work/ruvelo"

# start <seconds> <record>: one start under the virtual display.
start() {
  xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    program=$1; seconds=$2; record=$3; work=$4
    if [ "$record" = 1 ]; then
      valgrind --tool=callgrind --demangle=no --dump-instr=no \
        --callgrind-out-file="$work/start.%p" "$program" >/dev/null 2>&1 &
    else
      "$program" >/dev/null 2>&1 &
    fi
    pid=$!
    # The main window is titled with the program name and its version.
    for _ in $(seq 3000); do
      xdotool search --onlyvisible --pid "$pid" --name "^Ruvelo Ver" >/dev/null 2>&1 && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    # Then wait until the start-up has done its work (under callgrind it runs
    # many times slower), then the idle seconds.
    ticks() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat" 2>/dev/null || echo 0; }
    # Settled: under 3% of a core over 10 s. A shorter look ends the record
    # early on a busy machine, where the program gets little of a core.
    last=$(ticks)
    for _ in $(seq 120); do
      sleep 10
      now=$(ticks)
      [ $((now - last)) -lt 30 ] && break
      last=$now
    done
    sleep "$seconds"
    # The record ends here: the close is not part of the start.
    [ "$record" = 1 ] && callgrind_control -d "$pid" >/dev/null
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$pid" 2>/dev/null || true
    wait 2>/dev/null || true
  ' start "$program" "$1" "$2" "$work"
}

start 10 0
start "$seconds" 1

# The first dump holds the start. In its compressed names a file or function
# is named in full at its first mention, "ob=(id) name" or "fn=(id) name"
# (also as a callee, "cob=" and "cfn="), and by "(id)" after; "ob=" names the
# file of the code that follows, "fn=" the function. Code laid out by an
# earlier list lies outside the program's ".text" section, where callgrind
# names its file "???" (its functions keep their names).
dump=$(ls "$work"/start.*.1 2>/dev/null | head -1 || true)
[ -n "$dump" ] || {
  echo "callgrind wrote no dump: valgrind could not run the program (it gives up on some builds' debug information; use a Release build without it)" >&2
  exit 1
}
awk -v prog="$program" '
  function name(text, names,   id) {
    if (match(text, /^\([0-9]+\)/)) {
      id = substr(text, 1, RLENGTH)
      if (length(text) > RLENGTH) names[id] = substr(text, RLENGTH + 2)
      return names[id]
    }
    return text
  }
  /^c?ob=/ { o = name(substr($0, index($0, "=") + 1), obs); if ($0 ~ /^ob=/) ob = o; next }
  /^c?fn=/ { f = name(substr($0, index($0, "=") + 1), fns); if ($0 ~ /^fn=/ && (ob == prog || ob == "???") && f !~ /^0x/) print f }
' "$dump" | grep -E '^[A-Za-z0-9_.$]+$' | awk '
  # A constructor or destructor whose complete and base forms are the same
  # code has one section, named by the base form, and callgrind may name it by
  # the other: both names are listed.
  { print }
  /C1E/ { t = $0; sub(/C1E/, "C2E", t); print t }
  /C2E/ { t = $0; sub(/C2E/, "C1E", t); print t }
  /D1E/ { t = $0; sub(/D1E/, "D2E", t); print t }
  /D2E/ { t = $0; sub(/D2E/, "D1E", t); print t }
' > "$work/names"
if [ "${RUVELO_START_ORDER_JOIN:-}" = 1 ]; then cat "$here/start_order.txt" >> "$work/names"; fi
LC_ALL=C sort -u "$work/names" > "$here/start_order.txt"
echo "$(wc -l < "$here/start_order.txt") functions in $here/start_order.txt"
