#include "testpeerstimeout.h"

#include "testpeersprocess.h"
#include "testtime.h"

#include <atomic>
#include <string>

namespace {

// Outside the numbers the tests' peers and programs use.
const uint32_t neverSent = 0x7E7E0001;

std::atomic<unsigned> opened{0};

}  // namespace

TestPeerTimeoutC::TestPeerTimeoutC(uint32_t ms)
{
  thread_ = std::thread([this, ms] {
    const std::string name = "testTimeout" + std::to_string(++opened);
    RuvoLibEndpoint* me = testpeers__open(name.c_str());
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
