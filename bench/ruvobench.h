#pragma once
// Round trip and one-way throughput of signals between two programs, through
// ruvo and, as the baseline, through a minimal relay: two clients and a
// select loop in between on raw Unix-domain sockets, with the same 48-byte
// header in front of every message. The one-way stream runs through the relay
// twice: forwarded as it comes, and handed out one message per request of the
// receiver, the round trip that every kernel receive makes.

#include <cstdint>
#include <sys/types.h>
#include <vector>

const uint32_t ruvobench__sizes[] = {4, 256, 4096, 64000};
const uint32_t ruvobench__oneWayCount = 100000;
const uint32_t ruvobench__oneWaySize = 256;
const uint32_t ruvobench__window = 1000;  // the receiver acknowledges every window signals

inline uint32_t ruvobench__samples(uint32_t size) { return size >= 64000 ? 500 : 5000; }

struct RuvoBenchResultS {
  std::vector<double> roundTripUs[4];  // one list of samples per size
  double oneWayPerSecond = 0;
  // CPU time per one-way signal of the sender, the server (or relay) and the
  // receiver, all their threads together.
  double oneWayCpuUs[3] = {0, 0, 0};
};

// Taken before and after the one-way run of the three programs.
struct RuvoBenchCpuS {
  pid_t pids[3];
  double startUs[3];
};
RuvoBenchCpuS ruvobench__cpuStart(pid_t sender, pid_t middle, pid_t receiver);
void ruvobench__cpuEnd(const RuvoBenchCpuS& start, RuvoBenchResultS& result);

// Each measures in child processes of its own, started from this
// single-threaded process.
bool ruvobench__ruvo(RuvoBenchResultS& result);
bool ruvobench__relay(RuvoBenchResultS& result);
// The one-way stream only, each message asked for by the receiver.
bool ruvobench__relayAsked(RuvoBenchResultS& result);

double ruvobench__nowUs();
