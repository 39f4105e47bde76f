#!/usr/bin/env bash
# Sets up (packages, build), starts the kernel server ruvo in ./run with two
# demonstration programs whose processes exchange signals through it, the
# gateway fenx logged in to the test platform daemon, and brol with the
# exchange simulator that plays the exchange's processes around it, and
# call control, which calls through brol and ralo round after round and
# tells what it does. Ctrl-C stops everything.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/setup.sh

if [ "$(id -u)" -ne 0 ]; then
  echo "run.sh: ruvo needs root" >&2
  exit 1
fi

build=${RUN_BUILD_DIR:-build}
setup_packages
setup_build "$build"

bin=$PWD/$build
ruvo=$bin/operatingSystems/ruvo/server/ruvo
ruvostat=$bin/operatingSystems/ruvo/stat/ruvostat
ping=$bin/testing/demo/ruvodemoping
pong=$bin/testing/demo/ruvodemopong
fenx=$bin/fenx/fenx
dwupcomdaemon=$bin/testing/dwupcomdaemon/dwupcomdaemon
brol=$bin/brol/brol
ralo=$bin/ralo/ralo
exchange=$bin/testing/exchange/exchangesimulator
acmdemo=$bin/testing/acmpeer/acmdemo
callcontrol=$bin/testing/callcontrol/callcontrol
# The whole process table every that many seconds; none by default.
statusInterval=${RUN_STATUS_INTERVAL:-}

# Everything the kernel writes stays in ./run: its working directory, its
# socket, and (through OSEL_ROOT) every fixed product path.
workdir=$PWD/run
# Call control's recording goes to run/home/orbalin/voice, ralo's INI file to
# run/home/orbalin/sw/lm.
mkdir -p "$workdir/config" "$workdir/home/orbalin/voice" "$workdir/home/orbalin/sw/lm" "$workdir/proc/device-tree"
# The board model the programs on the OS layer read (OSEL_ROOT below).
[ -f "$workdir/proc/device-tree/model" ] || echo "CN9130-DLQ8" >"$workdir/proc/device-tree/model"
echo "$workdir/ruvo.uds" >"$workdir/config/udsFileName.txt"
echo "127.0.0.1" >"$workdir/config/SerLinxBindToIpV4Addr.txt"
export RUVO_WORKINGDIR=$workdir OSEL_ROOT=$workdir OSEL_SYSLOG_FILE=$workdir/ramlog.txt
# Real-time scheduling only when asked for: OSEL_NO_RT=0 ./run.sh
export OSEL_NO_RT=${OSEL_NO_RT:-1}

ruvoPid=""
demoPids=()
# The demonstration programs close their processes before the server ends.
stop() {
  trap - INT TERM
  local pid
  for pid in "${demoPids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${demoPids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "$ruvoPid" ]; then
    kill -TERM "$ruvoPid" 2>/dev/null || true
    wait "$ruvoPid" 2>/dev/null || true
  fi
  rm -f "$workdir/ruvo.uds"
  echo
  echo "Stopped. Logs are in $workdir."
  exit 0
}
trap stop INT TERM

rm -f "$workdir/ruvo.uds"
# In a session of its own: Ctrl-C must not end the server before its clients.
(cd "$workdir" && exec setsid "$ruvo") >"$workdir/ruvo.log" 2>&1 &
ruvoPid=$!
for _ in $(seq 100); do
  [ -S "$workdir/ruvo.uds" ] && break
  kill -0 "$ruvoPid" 2>/dev/null || { echo "ruvo did not start, see $workdir/ruvo.log" >&2; exit 1; }
  sleep 0.1
done
if [ ! -S "$workdir/ruvo.uds" ]; then
  echo "ruvo did not open its socket, see $workdir/ruvo.log" >&2
  kill "$ruvoPid"
  exit 1
fi

"$pong" >"$workdir/demoPong.log" 2>&1 &
demoPids+=($!)
"$ping" >"$workdir/demoPing.log" 2>&1 &
demoPids+=($!)
# fenx logs in to the test daemon, which answers its queries with fixed
# board settings.
"$dwupcomdaemon" "$workdir/dwupcom.sock" >"$workdir/dwupcomdaemon.log" 2>&1 &
demoPids+=($!)
for _ in $(seq 50); do [ -S "$workdir/dwupcom.sock" ] && break; sleep 0.1; done
OSEL_DWUPCOM_SOCKET=$workdir/dwupcom.sock "$fenx" >"$workdir/fenx.log" 2>&1 &
demoPids+=($!)
# The exchange's processes first, so that brol finds them as it starts.
"$exchange" >"$workdir/exchange.log" 2>&1 &
demoPids+=($!)
"$brol" >"$workdir/brol.log" 2>&1 &
demoPids+=($!)
# The login of the monitors' telnet sessions (telnet 127.0.0.1 1077): any
# user with RUN_MONITOR_PASSWORD, by default a fresh random one.
monitorPassword=${RUN_MONITOR_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}
printf '%s\n' "$monitorPassword" | "$acmdemo" >"$workdir/acmdemo.log" 2>&1 &
demoPids+=($!)
echo "Switch monitor: telnet 127.0.0.1 $((1077 + ${EXSIM_SKT_PORT_OFFSET:-0})), any user, password $monitorPassword"
# The media proxy, commanded by brol; its INI file and logs stay below
# run/home/orbalin/sw.
"$ralo" >"$workdir/ralo.log" 2>&1 &
demoPids+=($!)

echo "ruvo runs in $workdir (pid $ruvoPid) with demoPing, demoPong, fenx, brol, ralo and the exchange simulator. Ctrl-C stops."
# The exchange's socket processes bridge the monitors' ports to loopback.
echo "DSP monitor: telnet 127.0.0.1 $((1078 + ${EXSIM_SKT_PORT_OFFSET:-0}))"
# The kernel's short process table once brol's processes are there.
for _ in $(seq 100); do
  "$ruvostat" 2>/dev/null | grep -q " crWplWavePlayer" && break
  sleep 0.2
done
echo
echo "== $(date '+%H:%M:%S') ruvostat =="
"$ruvostat" || echo "(ruvostat ended with status $?)"
echo
# Call control calls through brol and ralo round after round, one line per
# step, also kept in run/callcontrol.log.
"$callcontrol" > >(tee "$workdir/callcontrol.log") 2>&1 &
demoPids+=($!)
while true; do
  if [ -n "$statusInterval" ]; then
    sleep "$statusInterval" &
    wait $! || true
    echo
    echo "== $(date '+%H:%M:%S') ruvostat -a -f -H -q -T =="
    "$ruvostat" -a -f -H -q -T || echo "(ruvostat ended with status $?)"
  else
    sleep 3600 &
    wait $! || true
  fi
done
