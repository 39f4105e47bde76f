#include "testpeerstimeout.h"

#include "testpeersprocess.h"
#include "testtime.h"

#include <atomic>
#include <string>

namespace {

// Outside the numbers the tests' peers and programs use.
const uint32_t neverSent = 0x7E7E0001;

std::atomic<unsigned> opened{0};

RuvoLibEndpoint* openOwn() {
  const std::string name = "testTimeout" + std::to_string(++opened);
  return testpeers__open(name.c_str());
}

}  // namespace

TestPeerTimeoutC::TestPeerTimeoutC(uint32_t ms)
{
  thread_ = std::thread([this, ms] {
    RuvoLibEndpoint* me = openOwn();
    if (me == nullptr) return;
    const double startMs = testtime__nowMs();
    void* signal = testpeers__waitSignal(me, neverSent, ms);
    const double endMs = testtime__nowMs();
    if (signal != nullptr) testpeers__free(me, signal);
    ruvo__close(me);
    lateMs_ = endMs - startMs - ms;
  });
}

TestPeerTimeoutC::~TestPeerTimeoutC()
{
  if (thread_.joinable()) thread_.join();
}

double TestPeerTimeoutC::lateMs()
{
  if (thread_.joinable()) thread_.join();
  return lateMs_;
}

std::unique_ptr<TestWaitsBesideC> testpeers__kernelWaitsBeside()
{
  // Short enough to end around any moment, long enough to leave the kernel
  // idle between them as the timed event does.
  constexpr uint32_t stepMs = 10;
  return std::make_unique<TestWaitsBesideC>([](const TestWaitsBesideC::NoteF& note) {
    RuvoLibEndpoint* me = openOwn();
    if (me == nullptr) return;
    double startMs = 0;
    void* signal = nullptr;
    do {
      startMs = testtime__nowMs();
      signal = testpeers__waitSignal(me, neverSent, stepMs);
      if (signal != nullptr) testpeers__free(me, signal);
    } while (signal == nullptr && note(testtime__nowMs() - startMs - stepMs));
    ruvo__close(me);
  });
}
