#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the whole suite once
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer, except what
# AddressSanitizer cannot run (the OS layer and the client library's cancel
# tests, which end threads by cancellation, see README), which runs in a
# build with UndefinedBehaviorSanitizer alone; the kernel's client side, the
# OS layer, brol (switching, DSP, endpoints, maintenance, the wave player) and
# the media proxy again with ThreadSanitizer. The first run holds the fuzz
# harnesses too, each over its corpus.
# The first build has the cores first; the others (ThreadSanitizer, then
# UndefinedBehaviorSanitizer alone) run at the lowest priority beside it and
# beside the tests, which mostly wait on sockets and timers. The tests of
# each later build start as soon as it is done, beside the tests before
# them. Prints the time of each step at the end.
# Usage: ./test.sh [extra ctest arguments of the first run]
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/setup.sh

setup_packages

ulimit -c 0
status=0
jobs=$(nproc)
# Tests wait far more than they compute: two per core keep the cores busy,
# and each test allows for a loaded machine; three per core cost more CPU
# than they saved.
test_jobs=$((2 * jobs))
sanitizer_options=halt_on_error=1:print_stacktrace=1
# The sanitizer builds are only run, never debugged: line tables are enough
# for their reports, and -O1 keeps the stacks readable.
sanitizer_build=(-DOSEL_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
                 "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

timings=$(mktemp)
# The statuses of the steps that run in the background, one file each.
stages=$(mktemp -d)
trap 'rm -f "$timings"; rm -rf "$stages"' EXIT
# timed STEP COMMAND...: runs COMMAND and notes its wall and CPU time.
timed() {
  local TIMEFORMAT="$1: %0R s wall, %0U s user, %0S s sys"; shift
  { time "$@" 2>&3; } 3>&2 2>>"$timings"
}

# cpu_slots DIR: OSEL_TEST_CPU_SLOTS for the tests of DIR: a folder of
# locks, one per CPU and slot, each CPU for as many tests as $test_jobs
# gives a CPU. Each test takes a free slot and stays on its CPU (the test
# main): spread over every CPU, the tests cost a tenth (AddressSanitizer)
# to a quarter (ThreadSanitizer) more CPU on a virtual machine.
cpu_slots() {
  local locks=$stages/cpus-${1##*/}
  mkdir -p "$locks"
  echo "$locks:$(((test_jobs + jobs - 1) / jobs))"
}

# run_tests DIR [ctest arguments]; a selection that finds no test fails, as
# when its program was not built. The names of failed tests also go to
# $stages/failed, listed again at the end, where a log's tail shows them.
run_tests() {
  local dir=$1; shift
  local failed=$dir/Testing/Temporary/LastTestsFailed.log
  rm -f "$failed"
  OSEL_TEST_CPU_SLOTS=$(cpu_slots "$dir") \
    ctest --test-dir "$dir" --output-on-failure -j "$test_jobs" --timeout 300 --no-tests=error "$@" && return
  local result=$?
  [ -f "$failed" ] && awk -v dir="$dir" '{ print dir ": " $0 }' "$failed" >>"$stages/failed"
  return $result
}

# lowest_priority COMMAND...: runs COMMAND at the lowest priority.
lowest_priority() {
  renice -n 19 -p "$BASHPID" >/dev/null
  "$@"
}

# build_in DIR REGEX EXCLUDE [cmake arguments]: builds the targets whose
# names match REGEX but not EXCLUDE (none when it is empty) at the lowest
# priority, its output in DIR/build.log, shown when it fails; its time is
# noted as $build_label, else as "build DIR".
build_in() {
  local dir=$1
  mkdir -p "$dir"
  if ! (lowest_priority timed "${build_label:-build $dir}" setup_build_targets "$@") >"$dir/build.log" 2>&1; then
    cat "$dir/build.log"
    echo "test.sh: the build in $dir failed" >&2
    return 1
  fi
}

# What each stage runs (ctest arguments) and builds (target names).
# The tests AddressSanitizer cannot run: labels, then test names (regular
# expressions). The OS layer, the client library's cancel tests and fenx's
# stop by SIGTERM end threads by cancellation, which trips
# AddressSanitizer's own check (see README). The build with
# UndefinedBehaviorSanitizer alone runs exactly these, so that every test
# runs once at least; its targets must hold them.
address_left_out=('^osel' '^(RuvolibCancel\.|FenxTest\.SigtermEndsTheProgramInOrder$)')
# Every test program and every program the tests start, but the test
# programs of the labels left out (named as their labels), which ctest then
# lists as "<program>_NOT_BUILT".
address_targets='^(osel_programs|.*_tests?)$'
address_targets_left_out="${address_left_out[0]}[a-z]*_.*tests?\$"
address_tests=(-LE "${address_left_out[0]}" -E "${address_left_out[1]}|${address_left_out[0]}[a-z_]*_NOT_BUILT\$")
undefined_tests=(-L "${address_left_out[0]}")
undefined_named_tests=(-R "${address_left_out[1]}" -LE "${address_left_out[0]}")
undefined_targets='^(ruvo|osel[a-z]*program|osel[a-z]*_.*tests?|ruvolib_tests|fenx_tests)$'
# ThreadSanitizer. Left out: the POSIX timer tests (glibc runs SIGEV_THREAD
# callbacks on a thread of its own that ThreadSanitizer never saw start, and
# crashes there) and the join-limit abort (it cancels a thread inside
# pthread_join, which ThreadSanitizer cannot follow).
# Its targets are test programs alone: each brings the programs its tests
# start (RUNS of osel_add_tests).
thread_tests=(-L '^(ruvocliser|ruvolib|ruvolib_slow|osel.*|dsp(resources|manager)(_slow)?|brol|(swi[a-z]*|tdmendpoints|ma[a-z]*)(_slow)?|ipmedia|waveplayer|ralo(base|ctrl|srtp|payload|worker|manager|cont)(_slow)?)$'
              -E '^(OselPosixTimer\.|OselFatal\.ThreadThatOutlastsTheJoinLimitAbortsTheStop$)')
thread_targets='^((ruvocliser|ruvolib|osel[a-z]*|dspresources|dspmanager|brol|swi[a-z]*|tdmendpoints|ipmedia|waveplayer|ma[a-z]*|ralo(base|ctrl|srtp|payload|worker|manager|cont))_.*tests?)$'

# The builds after the first, each followed by its tests, in the background;
# their output in <dir>/tests.log, shown once the first tests are done.
# ThreadSanitizer: no sleep at exit: a test's server is gone by then, and the
# library ends a program whose server vanished. The kernel server runs one
# thread in those tests, so ThreadSanitizer has nothing to find in it: the
# tests start the server of the UndefinedBehaviorSanitizer build, built
# first, which costs a fraction of the CPU; the rest of that build, which
# only its own few tests need, comes after the ThreadSanitizer build, whose
# tests take longest. Three tests per two cores: they mostly run once the
# first stage's are done, since their build has the lowest priority beside
# those; one per core left cores idle, two per core cost more CPU than they
# saved and made timing tests fail.
(
  set +e
  build_label="build build-undefined (ruvo)" \
    build_in build-undefined '^ruvo$' '' -DOSEL_SANITIZE_UNDEFINED=ON "${sanitizer_build[@]}"
  server_built=$?
  build_in build-thread "$thread_targets" '' -DOSEL_SANITIZE_THREAD=ON "${sanitizer_build[@]}"
  thread_built=$?
  (
    result=1
    if build_in build-undefined "$undefined_targets" '' -DOSEL_SANITIZE_UNDEFINED=ON "${sanitizer_build[@]}"; then
      result=0
      UBSAN_OPTIONS=$sanitizer_options test_jobs=$jobs timed "tests build-undefined" \
        run_tests build-undefined "${undefined_tests[@]}" || result=1
      UBSAN_OPTIONS=$sanitizer_options test_jobs=$jobs timed "tests build-undefined" \
        run_tests build-undefined "${undefined_named_tests[@]}" || result=1
    fi >build-undefined/tests.log 2>&1
    echo $result >"$stages/tests-undefined"
  ) &
  if [ $thread_built = 0 ]; then
    [ $server_built = 0 ] && export OSEL_TEST_RUVO=$PWD/build-undefined/operatingSystems/ruvo/server/ruvo
    TSAN_OPTIONS=halt_on_error=1:atexit_sleep_ms=0:suppressions=$PWD/scripts/tsan-suppressions.txt \
      test_jobs=$((3 * jobs / 2)) timed "tests build-thread" run_tests build-thread "${thread_tests[@]}" \
      >build-thread/tests.log 2>&1
    echo $? >"$stages/tests-thread"
  else
    echo 1 >"$stages/tests-thread"
  fi
  wait
) &
later_stages=$!

# The first build has the cores first.
if timed "build build-sanitize" setup_build_targets build-sanitize "$address_targets" "$address_targets_left_out" \
     -DOSEL_SANITIZE=ON "${sanitizer_build[@]}"; then
  UBSAN_OPTIONS=$sanitizer_options timed "tests build-sanitize" run_tests build-sanitize "${address_tests[@]}" "$@" || status=$?
else
  status=1
fi

wait "$later_stages" || true
for dir in build-thread build-undefined; do
  if [ -f $dir/tests.log ]; then
    echo "Tests in $dir ($dir/tests.log):"
    cat $dir/tests.log
  fi
  [ "$(cat "$stages/tests-${dir#build-}")" = 0 ] || status=1
done

echo
echo "Time of each step (the builds after the first, and their tests, ran beside others):"
cat "$timings"
if [ $status != 0 ]; then
  if [ -s "$stages/failed" ]; then
    echo "Failed tests:"
    cat "$stages/failed"
  fi
  echo "test.sh: some tests failed" >&2
fi
exit $status
