#!/usr/bin/env bash
# The program's memory and processor time at start on the sample data: the
# process's high-water mark (VmHWM) and resident memory once the start-up has
# settled, and the processor time it spent in the first seconds after its
# main window appeared. Runs on a virtual display (xvfb-run).
#
# A first start on a fresh program folder installs the sample data and
# returns; the measured start is the second, as a user sees every day.
#
#   bench/start_memory.sh [build directory] [seconds after the window shows]
#   bench/start_memory.sh build/rel 20
#   bench/start_memory.sh /tmp/old-build 20      (a build directory elsewhere)
#
# The build should be a Release one:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release ...
#   cmake --build build/rel --target ruvelo
# RUVELO_MEASURE_WRAP is put in front of the program (e.g. "heaptrack -o /tmp/start").
# RUVELO_MEASURE_SHOT names a picture of the screen taken at the end (imagemagick).
# RUVELO_MEASURE_SMAPS names a file that gets the process's memory map with the
# resident size of every mapping (/proc/<pid>/smaps) at the end.
# RUVELO_MEASURE_TRACE names a file that gets the process's resident memory
# every few milliseconds from its start to the end, one line a sample:
# seconds since the start, VmRSS, RssAnon, RssFile, RssShmem (KiB). It shows
# whether the high-water mark is a passing peak of the start or what stays.
# Needs xvfb-run and xdotool (apt-get install xdotool).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/rel}
seconds=${2:-20}
case $build in /*) ;; *) build="$PWD/$build" ;; esac
program="$build/src/app/ruvelo"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export RUVELO_HOME="$home"

# One start under the virtual display: waits for the main window, then for
# the given seconds, and prints the figures of the process.
measure() {
  xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    program=$1; seconds=$2; print=$3
    ${RUVELO_MEASURE_WRAP:-} "$program" &
    pid=$!
    # Under a wrapper the program is its child.
    for _ in $(seq 50); do
      child=$(pgrep -P "$pid" -x ruvelo || true)
      [ -n "$child" ] && { pid=$child; break; }
      [ -z "${RUVELO_MEASURE_WRAP:-}" ] && break
      sleep 0.1
    done
    if [ -n "${RUVELO_MEASURE_TRACE:-}" ]; then
      # Builtins only (the pause is a timed read of a pipe nobody writes):
      # a sample forks nothing, so it takes a few milliseconds however busy
      # the machine is.
      (
        tick="$RUVELO_HOME/trace-tick"
        rm -f "$tick"; mkfifo "$tick"; exec 3<>"$tick"; rm -f "$tick"
        t0=$EPOCHREALTIME
        while [ -r "/proc/$pid/status" ]; do
          line=""
          while read -r key value _; do
            case $key in VmRSS:|RssAnon:|RssFile:|RssShmem:) line+=" $value" ;; esac
          done < "/proc/$pid/status" 2>/dev/null
          [ -n "$line" ] && echo "$EPOCHREALTIME $t0$line"
          read -r -t 0.002 -u 3 _ || true
        done | awk "{ printf \"%.3f%s\n\", \$1 - \$2, substr(\$0, length(\$1) + length(\$2) + 2) }" > "$RUVELO_MEASURE_TRACE"
      ) &
    fi
    ticks=$(getconf CLK_TCK)
    cpu() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat"; }
    shown=""
    for _ in $(seq 600); do
      if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then shown=1; break; fi
      sleep 0.1
    done
    [ -n "$shown" ] || echo "the main window never appeared" >&2
    # The window is up; what follows it is the start-up and the idle time.
    start_cpu=$(cpu)
    sleep "$seconds"
    end_cpu=$(cpu)
    if [ "$print" = 1 ]; then
      hwm=$(awk "/^VmHWM:/ { print \$2 }" "/proc/$pid/status")
      rss=$(awk "/^VmRSS:/ { print \$2 }" "/proc/$pid/status")
      awk -v hwm="$hwm" -v rss="$rss" -v c0="$start_cpu" -v c1="$end_cpu" -v t="$ticks" -v s="$seconds" \
        "BEGIN { printf \"start high-water mark %.1f MiB, resident %.1f MiB, processor time %.2f s in the %d s after the window showed\n\", hwm / 1024, rss / 1024, (c1 - c0) / t, s }"
      # The resident memory by kind: allocations of the program (anonymous),
      # libraries, fonts and the program file (file), window buffers shared
      # with the display (shared).
      awk "/^RssAnon:|^RssFile:|^RssShmem:/ { printf \"%s %.1f MiB  \", \$1, \$2 / 1024 } END { print \"\" }" "/proc/$pid/status"
      # The file-backed part by file: the program itself (its code and
      # constants), the shared libraries, the fonts.
      awk -v prog="$program" "/^[0-9a-f]+-[0-9a-f]+ / { name = \$6 }
        /^Rss:/ { if (name == prog) p += \$2; else if (name ~ /\/fonts\//) f += \$2; else if (name ~ /\.so/) l += \$2 }
        END { printf \"program file %.1f MiB  libraries %.1f MiB  fonts %.1f MiB\n\", p / 1024, l / 1024, f / 1024 }" "/proc/$pid/smaps"
      # The window as it stood, for a look.
      [ -n "${RUVELO_MEASURE_SHOT:-}" ] && import -window root "$RUVELO_MEASURE_SHOT" 2>/dev/null
      [ -n "${RUVELO_MEASURE_SMAPS:-}" ] && cp "/proc/$pid/smaps" "$RUVELO_MEASURE_SMAPS"
    fi
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait 2>/dev/null || true
  ' measure "$program" "$1" "$2"
}

# The install start: the sample data is copied, the first-run windows shown.
measure 5 0 >/dev/null 2>&1 || true
measure "$seconds" 1
