#include "testpeerstimeout.h"

#include "testpeersprocess.h"
#include "testtime.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

// Outside the numbers the tests' peers and programs use.
const uint32_t neverSent = 0x7E7E0001;
const uint32_t timerStepSig = 0x7E7E0002;
const uint32_t exchangeSig = 0x7E7E0003;
// A timeout or an answer that never comes ends the steps at the tests'
// patience.
const uint32_t stepsPatienceMs = 30000;

std::atomic<unsigned> opened{0};

std::string ownName() { return "testTimeout" + std::to_string(++opened); }

RuvoLibEndpoint* openOwn() { return testpeers__open(ownName().c_str()); }

bool timerStep(RuvoLibEndpoint* me, uint32_t ms)
{
  void* signal = ruvo__allocFL(__FILE__, __LINE__, me, 4, timerStepSig);
  if (signal == nullptr) return false;
  ruvo__request_tmo(me, ms, &signal);
  void* expired = testpeers__waitSignal(me, timerStepSig, ms + stepsPatienceMs);
  if (expired == nullptr) return false;
  testpeers__free(me, expired);
  return true;
}

bool exchange(RuvoLibEndpoint* me, uint32_t partner)
{
  if (testpeers__send(me, partner, exchangeSig) != 0) return false;
  void* answer = testpeers__waitSignal(me, exchangeSig, stepsPatienceMs);
  if (answer == nullptr) return false;
  testpeers__free(me, answer);
  return true;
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

std::unique_ptr<TestWaitsBesideC> testpeers__timerStepsBeside(uint32_t ms, int exchangesPerStep)
{
  return std::make_unique<TestWaitsBesideC>([ms, exchangesPerStep](const TestWaitsBesideC::NoteF& note) {
    const std::string name = ownName();
    TestPeerScriptC partner(name + "Partner", {{exchangeSig, [](const uint8_t* signal, uint32_t size) {
                                                  return std::vector<uint8_t>(signal, signal + size);
                                                }}});
    partner.keepNothing();
    if (!partner.start()) return;
    RuvoLibEndpoint* me = testpeers__open(name.c_str());
    if (me == nullptr) return;
    bool going = true;
    double startMs = 0;
    do {
      startMs = testtime__nowMs();
      going = timerStep(me, ms);
      for (int i = 0; going && i < exchangesPerStep; ++i) going = exchange(me, partner.spid());
    } while (going && note(testtime__nowMs() - startMs - ms));
    ruvo__close(me);
  });
}
