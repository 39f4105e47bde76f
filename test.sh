#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then runs
# tests again against builds with sanitizers: the kernel server, the client
# library, the test peers, the media proxy's allocator and the connection
# objects that outlive an endpoint with AddressSanitizer and
# UndefinedBehaviorSanitizer; the client/server base and
# the client library with ThreadSanitizer; the OS layer with
# UndefinedBehaviorSanitizer alone (AddressSanitizer's own no-return handler
# trips over the stack of a cancelled thread, see README).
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
  '^(ruvo|ruvoserver_.*_test|(ruvolib|testpeers)_.*_test|ralobase_raloxosmem_test|swiconnections_connectionlifetime_test)$' \
  -DOSEL_SANITIZE=ON
# The client library's cancel tests end threads by cancellation, which trips
# AddressSanitizer's own check (see README); ThreadSanitizer runs them.
UBSAN_OPTIONS=$sanitizer_options \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 300 \
        -L '^(ruvoserver.*|ruvolib|testpeers)$' -E '^RuvolibCancel\.' || status=$?
UBSAN_OPTIONS=$sanitizer_options \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 300 \
        -R '^(RaloXOsMem|ConnectionLifetime)\.' || status=$?

setup_build_targets build-thread '^(ruvo|(ruvocliser|ruvolib)_.*_test)$' -DOSEL_SANITIZE_THREAD=ON
TSAN_OPTIONS=halt_on_error=1 \
  ctest --test-dir build-thread --output-on-failure -j "$(nproc)" --timeout 300 \
        -L '^(ruvocliser|ruvolib)$' || status=$?

setup_build_targets build-undefined '^(ruvo|osel[a-z]*program|osel[a-z]*_.*_test)$' \
  "-DCMAKE_CXX_FLAGS=-fsanitize=undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=undefined
UBSAN_OPTIONS=$sanitizer_options \
  ctest --test-dir build-undefined --output-on-failure -j "$(nproc)" --timeout 300 \
        -L '^osel' || status=$?
exit $status
