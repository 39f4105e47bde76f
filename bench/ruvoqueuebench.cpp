// Time per signal while one process's queue grows on a private ruvo: the
// signals stay queued, so every one takes a new entry of the server's signal
// and queue id arrays. Measured in batches; after each batch a hunt answered
// by the server shows that it has handled every signal before it.
//
// Baseline, same run and server: batches of the same size into a queue that
// starts empty each time, with the arrays already grown (the queue's process
// is closed and opened again between batches, which frees its queue).
// A ratio near 1 in every row: the cost per signal does not grow with the
// queue.
//
// Run by hand, as root: ruvoqueuebench (from the build directory's bench/).

#include "ruvolib.h"
#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// An id array holds at most 65,504 entries (16-bit index): the queue stays below.
const uint32_t queued = 65000;
const uint32_t batch = 5000;
const uint32_t baselineBatches = 5;
const uint32_t signalSize = 16;
const uint32_t dataSig = 0x6010;
const uint32_t limitMs = 10000;
const char* const sinkName = "queueSink";

double nowUs() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The child that holds the queue: it opens the process, says so, and never
// receives; each byte from the parent closes it ('q': and ends), any other
// opens it again.
struct SinkPipesS {
  int command[2];
  int ready[2];
};

int sink(const SinkPipesS& pipes) {
  for (;;) {
    RuvoLibEndpoint* me = testpeers__open(sinkName);
    if (me == nullptr) return 10;
    char byte = 'r';
    if (write(pipes.ready[1], &byte, 1) != 1 || read(pipes.command[0], &byte, 1) != 1) return 11;
    ruvo__close(me);
    if (byte == 'q') return 0;
  }
}

bool sinkReady(const SinkPipesS& pipes) {
  char byte = 0;
  return read(pipes.ready[0], &byte, 1) == 1;
}

// Sends count signals and waits until the server has handled them; the
// microseconds per signal, negative on failure.
double sendBatch(RuvoLibEndpoint* me, uint32_t to, uint32_t count) {
  const double start = nowUs();
  for (uint32_t i = 0; i < count; ++i) {
    if (testpeers__send(me, to, dataSig, signalSize) != 0) return -1;
  }
  if (testpeers__hunt(me, sinkName, limitMs) != to) return -1;
  return (nowUs() - start) / count;
}

}  // namespace

int main() {
  SinkPipesS pipes;
  if (pipe(pipes.command) != 0 || pipe(pipes.ready) != 0) return 1;
  TestPeerServerC server;
  if (!server.start()) {
    std::fprintf(stderr, "ruvo did not start (root needed, and the ruvo program built)\n");
    return 1;
  }
  const pid_t sinkPid = testpeers__forkChild([&pipes] { return sink(pipes); });
  RuvoLibEndpoint* me = testpeers__open("queueSender");
  bool ok = me != nullptr && sinkReady(pipes);
  uint32_t to = ok ? testpeers__hunt(me, sinkName, limitMs) : 0;
  ok = ok && to != 0;

  std::vector<double> growing;
  for (uint32_t sent = 0; ok && sent < queued; sent += batch) {
    const double us = sendBatch(me, to, batch);
    ok = us >= 0;
    growing.push_back(us);
  }

  std::vector<double> baseline;
  for (uint32_t i = 0; ok && i < baselineBatches; ++i) {
    const char reopen = 'r';
    ok = write(pipes.command[1], &reopen, 1) == 1 && sinkReady(pipes);
    to = ok ? testpeers__hunt(me, sinkName, limitMs) : 0;
    const double us = to != 0 ? sendBatch(me, to, batch) : -1;
    ok = us >= 0;
    baseline.push_back(us);
  }

  const char quit = 'q';
  if (write(pipes.command[1], &quit, 1) != 1) ok = false;
  testpeers__waitChild(sinkPid, limitMs);
  if (me != nullptr) ruvo__close(me);
  if (!ok) {
    std::fprintf(stderr, "the measurement failed\n");
    return 1;
  }

  std::sort(baseline.begin(), baseline.end());
  const double base = baseline[baseline.size() / 2];
  std::printf("signals queued at one process, %u bytes each, batches of %u (microseconds per signal)\n", signalSize,
              batch);
  std::printf("baseline, queue from empty, arrays grown (median of %u): %.2f\n", baselineBatches, base);
  std::printf("%14s  %10s  %8s\n", "queue before", "us/signal", "x base");
  for (size_t i = 0; i < growing.size(); ++i) {
    std::printf("%14zu  %10.2f  %8.2f\n", i * batch, growing[i], growing[i] / base);
  }
  return 0;
}
