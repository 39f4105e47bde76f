#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/, clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz) and runs them.
#   scripts/fuzz.sh [runs]     fuzz every harness for that many runs (default
#                              10 million, at most FUZZ_SECONDS each, default
#                              3600), FUZZ_JOBS harnesses at a time (default
#                              4); prints a line per harness: runs, coverage,
#                              findings (kept in build-fuzz/findings/<name>/)
#   scripts/fuzz.sh --regress  runs each harness once over every input of its
#                              committed corpus; fails on any report
#   scripts/fuzz.sh --build    only builds them
# FUZZ_ONLY=regex limits either to the harnesses whose names match.
set -euo pipefail
cd "$(dirname "$0")/.."
source ./scripts/setup.sh

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DOSEL_FUZZ=ON >/dev/null
fi
targets=$(ninja -C "$build" -t targets all | sed -n 's/^\([a-z0-9]*_fuzzer\): .*/\1/p' | sort)
if [ -n "${FUZZ_ONLY:-}" ]; then
  targets=$(grep -E "${FUZZ_ONLY}" <<<"$targets" || true)
fi
# The kernel server too: harnesses whose code needs a kernel start their own.
nice ninja -C "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" $targets operatingSystems/ruvo/server/ruvo >/dev/null
[ "${1:-}" != "--build" ] || exit 0

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

if [ "${1:-}" = "--regress" ]; then
  status=0
  for target in $targets; do
    name=${target%_fuzzer}
    inputs=$(find "fuzz/corpus/$name" -type f 2>/dev/null | sort || true)
    [ -n "$inputs" ] || continue
    if ! "$build/fuzz/$target" -timeout=25 -rss_limit_mb=2048 $inputs >"$build/regress-$name.log" 2>&1; then
      echo "FAILED: $name (see $build/regress-$name.log)"
      status=1
    else
      echo "ok: $name ($(wc -l <<<"$inputs") inputs)"
    fi
  done
  exit $status
fi

runs=${1:-10000000}
seconds=${FUZZ_SECONDS:-3600}
jobs=${FUZZ_JOBS:-4}

fuzz_one() {
  local name=$1 runs=$2 seconds=$3 build=$4
  local work="$build/corpus/$name" findings="$build/findings/$name" log="$build/fuzz-$name.log"
  mkdir -p "$work" "$findings"
  local dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  local seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  nice "$build/fuzz/${name}_fuzzer" -runs="$runs" -max_total_time="$seconds" -timeout=25 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
       "$work" "${seeds[@]}" >"$log" 2>&1 || true
  local done_runs cov found
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  # A slow unit is libFuzzer's note of the slowest input, not a fault.
  found=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  local seconds_taken
  seconds_taken=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  printf '%-20s runs %10s  seconds %5s  coverage %6s  findings %s\n' "$name" "${done_runs:-?}" \
         "${seconds_taken:-?}" "${cov:-?}" "$found"
}
export -f fuzz_one

printf '%s\n' $targets | sed 's/_fuzzer$//' |
  xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {} "$runs" "$seconds" "$build"
