#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then runs
# tests again against builds with sanitizers: the kernel server, the client
# library, the test peers, the DSP resources, the media proxy's allocator
# and its manager's commands, the connection objects that outlive an
# endpoint, the switching test program with a call whose endpoint is freed,
# with AddressSanitizer and UndefinedBehaviorSanitizer; the client/server
# base, the client library, the OS layer, the DSP resources and manager and
# the media proxy's libraries with ThreadSanitizer; the OS layer also with UndefinedBehaviorSanitizer
# alone (AddressSanitizer's own no-return handler trips over the stack of a
# cancelled thread, see README).
# Usage: ./test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/setup.sh

setup_packages
setup_build build

ulimit -c 0
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 "$@" || status=$?

sanitizer_options=halt_on_error=1:print_stacktrace=1
setup_build_targets build-sanitize \
  '^(ruvo|ruvoserver_.*_test|(ruvolib|testpeers|dspresources)_.*_test|ralobase_raloxosmem_test|ralomanager_ralomanager_commands_test|swiconnections_connectionlifetime_test|brolswitchtestprogram|brolswitchdsptestprogram|swicore_brolfreedendpoint_test|swipaths_mixerpaths_test)$' \
  -DOSEL_SANITIZE=ON
# The client library's cancel tests end threads by cancellation, which trips
# AddressSanitizer's own check (see README); ThreadSanitizer runs them.
UBSAN_OPTIONS=$sanitizer_options \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 300 \
        -L '^(ruvoserver.*|ruvolib|ruvolib_slow|testpeers|dspresources)$' -E '^RuvolibCancel\.' || status=$?
UBSAN_OPTIONS=$sanitizer_options \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 300 \
        -R '^(RaloXOsMem|CommandTest|ConsolePipeTest|ShutDownDeathTest|ConnectionLifetime|BrolFreedEndpoint)\.|^MixerPaths\.AnEndpointDestroyedUnderAMixerIsNeverTouched$' || status=$?

setup_build_targets build-thread \
  '^(ruvo|osel[a-z]*program|(ruvocliser|ruvolib|osel[a-z]*|dspresources|dspmanager|ralo(base|ctrl|srtp|payload|worker|manager))_.*_test)$' \
  -DOSEL_SANITIZE_THREAD=ON
# Left out: the POSIX timer tests (glibc runs SIGEV_THREAD callbacks on a
# thread of its own that ThreadSanitizer never saw start, and crashes there)
# and the join-limit abort (it cancels a thread inside pthread_join, which
# ThreadSanitizer cannot follow), and the media proxy's NAT shots over many
# heartbeats (it gives the workers' counters a fixed time to reach the
# manager before each heartbeat, which a sanitized worker can miss). No
# sleep at exit: a test's server is gone by then, and the library ends a
# program whose server vanished.
TSAN_OPTIONS=halt_on_error=1:atexit_sleep_ms=0:suppressions=$PWD/scripts/tsan-suppressions.txt \
  ctest --test-dir build-thread --output-on-failure -j "$(nproc)" --timeout 300 \
        -L '^(ruvocliser|ruvolib|ruvolib_slow|osel.*|dsp(resources|manager)(_slow)?|ralo(base|ctrl|srtp|payload|worker|manager)(_slow)?)$' \
        -E '^(OselPosixTimer\.|OselFatal\.ThreadThatOutlastsTheJoinLimitAbortsTheStop$|NatShotTest\.)' || status=$?

setup_build_targets build-undefined '^(ruvo|osel[a-z]*program|osel[a-z]*_.*_test)$' \
  "-DCMAKE_CXX_FLAGS=-fsanitize=undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=undefined
UBSAN_OPTIONS=$sanitizer_options \
  ctest --test-dir build-undefined --output-on-failure -j "$(nproc)" --timeout 300 \
        -L '^osel' || status=$?

# Every parser of outside bytes once over its fuzz corpus (clang, libFuzzer).
./scripts/fuzz.sh --regress || status=$?
exit $status
