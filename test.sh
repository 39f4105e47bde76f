#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then runs
# the kernel server's tests and the media proxy's allocator test again
# against a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: ./test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/setup.sh

setup_packages
setup_build build

ulimit -c 0
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 "$@" || status=$?

setup_build_targets build-sanitize '^(ruvo|ruvoserver_.*_test|ralobase_raloxosmem_test)$' -DOSEL_SANITIZE=ON
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 300 \
        -L '^ruvoserver' || status=$?
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 300 \
        -R '^RaloXOsMem\.' || status=$?
exit $status
