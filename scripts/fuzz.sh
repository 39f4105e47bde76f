#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/, clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz) and runs them.
#   scripts/fuzz.sh [runs]     fuzz every harness for that many runs (default
#                              10 million, at most FUZZ_SECONDS each, default
#                              3600), FUZZ_JOBS harnesses at a time (default
#                              4); prints a line per harness: runs, coverage,
#                              findings of this run (kept in
#                              build-fuzz/findings/<name>/; those of earlier
#                              runs are first moved to
#                              build-fuzz/findings-before-<time>/<name>/)
#   scripts/fuzz.sh --regress  runs each harness once over every input of its
#                              committed corpus; fails on any report and
#                              where not every input ran
#   scripts/fuzz.sh --build    only builds them
# FUZZ_ONLY=regex limits either to the harnesses whose names match.
# Fails when a harness finds something, does not run (missing, or ends
# before it fuzzed) or has no corpus, and when FUZZ_ONLY picks no harness.
set -euo pipefail
cd "$(dirname "$0")/.."
source ./scripts/setup.sh

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DOSEL_FUZZ=ON >/dev/null
fi
# Configures again first where harnesses came or went, so that the list is
# today's (and the configure step's check of the harnesses runs).
ninja -C "$build" build.ninja >/dev/null
names=$(ninja -C "$build" -t targets all | sed -n 's/^\([a-z0-9]*\)_fuzzer: .*/\1/p' | sort)
if [ -n "${FUZZ_ONLY:-}" ]; then
  names=$(grep -E "${FUZZ_ONLY}" <<<"$names" || true)
fi
if [ -z "$names" ]; then
  echo "fuzz.sh: no harness matches FUZZ_ONLY='${FUZZ_ONLY:-}'" >&2
  exit 1
fi
# The kernel server too: harnesses whose code needs a kernel start their own.
nice ninja -C "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" $(sed 's/$/_fuzzer/' <<<"$names") \
  operatingSystems/ruvo/server/ruvo >/dev/null
[ "${1:-}" != "--build" ] || exit 0

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

if [ "${1:-}" = "--regress" ]; then
  status=0
  for name in $names; do
    mapfile -t inputs < <(find "fuzz/corpus/$name" -maxdepth 1 -type f 2>/dev/null | sort)
    log=$build/regress-$name.log
    if [ ${#inputs[@]} -eq 0 ]; then
      echo "FAILED: $name has no corpus (fuzz/corpus/$name/)"
      status=1
    elif ! "$build/fuzz/${name}_fuzzer" -timeout=25 -rss_limit_mb=2048 "${inputs[@]}" >"$log" 2>&1; then
      echo "FAILED: $name (see $log)"
      status=1
    elif [ "$(grep -c '^Executed ' "$log")" -ne ${#inputs[@]} ]; then
      echo "FAILED: $name did not run every input (see $log)"
      status=1
    else
      echo "ok: $name (${#inputs[@]} inputs)"
    fi
  done
  exit $status
fi

runs=${1:-10000000}
seconds=${FUZZ_SECONDS:-3600}
jobs=${FUZZ_JOBS:-4}

# Findings of earlier runs go aside, so that each count is this run's own.
stamp=$(date +%Y%m%d-%H%M%S)
for name in $names; do
  findings=$build/findings/$name
  if [ -n "$(ls -A "$findings" 2>/dev/null)" ]; then
    mkdir -p "$build/findings-before-$stamp"
    mv "$findings" "$build/findings-before-$stamp/$name"
    echo "earlier findings of $name moved to $build/findings-before-$stamp/$name/"
  fi
done

# fuzz_one NAME RUNS SECONDS BUILD: prints the harness's line; fails when it
# found something or did not fuzz.
fuzz_one() {
  local name=$1 runs=$2 seconds=$3 build=$4
  local work="$build/corpus/$name" findings="$build/findings/$name" log="$build/fuzz-$name.log"
  mkdir -p "$work" "$findings"
  : >"$log"
  local dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  local status=0 verdict=ok
  if [ -z "$(find "fuzz/corpus/$name" -maxdepth 1 -type f 2>/dev/null)" ]; then
    verdict="FAILED: no corpus in fuzz/corpus/$name/"
  else
    nice "$build/fuzz/${name}_fuzzer" -runs="$runs" -max_total_time="$seconds" -timeout=25 \
         -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
         "$work" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  fi
  local done_runs cov found seconds_taken
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  # A slow unit is libFuzzer's note of the slowest input, not a fault.
  found=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  seconds_taken=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  if [ "$found" -gt 0 ]; then
    verdict="FAILED: see $findings/ and $log"
  elif [ "$status" -ne 0 ]; then
    verdict="FAILED: ended with status $status (see $log)"
  elif [ "$verdict" = ok ] && [ -z "$seconds_taken" ]; then
    verdict="FAILED: did not fuzz (see $log)"
  fi
  printf '%-20s runs %10s  seconds %5s  coverage %6s  findings %s  %s\n' "$name" "${done_runs:-?}" \
         "${seconds_taken:-?}" "${cov:-?}" "$found" "$verdict"
  [ "$verdict" = ok ]
}
export -f fuzz_one

status=0
printf '%s\n' $names |
  xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {} "$runs" "$seconds" "$build" || status=1
[ $status -eq 0 ] || echo "fuzz.sh: a harness found something or did not fuzz (lines above)" >&2
exit $status
