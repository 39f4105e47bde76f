#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: ./test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/setup.sh

setup_packages
setup_build build

ulimit -c 0
export OSEL_NO_RT=1 OSEL_NO_CLOCK_SET=1
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 "$@" || status=$?
exit $status
