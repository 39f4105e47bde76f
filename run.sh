#!/usr/bin/env bash
# Sets up (packages, build) and starts the system on this machine.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/setup.sh

setup_packages
setup_build build

echo "Built programs:"
for program in ruvo ruvostat brol ralo fenx; do
  found=$(find build -type f -name "$program" -perm -u+x 2>/dev/null | head -1)
  echo "  $program: ${found:-not built yet}"
done
