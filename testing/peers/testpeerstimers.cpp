#include "testpeerstimers.h"

#include "testtime.h"

#include <string>

namespace {

// Outside the numbers the tests' peers and programs use.
const uint32_t timerStepSig = 0x7E7E0002;
const uint32_t exchangeSig = 0x7E7E0003;
// A timeout or an answer that never comes ends the series at the tests'
// patience.
const uint32_t timersPatienceMs = 30000;

std::atomic<unsigned> timersOpened{0};

bool timerStep(RuvoLibEndpoint* me, uint32_t ms)
{
  void* signal = ruvo__allocFL(__FILE__, __LINE__, me, 4, timerStepSig);
  if (signal == nullptr) return false;
  ruvo__request_tmo(me, ms, &signal);
  void* expired = testpeers__waitSignal(me, timerStepSig, ms + timersPatienceMs);
  if (expired == nullptr) return false;
  testpeers__free(me, expired);
  return true;
}

bool exchange(RuvoLibEndpoint* me, uint32_t partner)
{
  if (testpeers__send(me, partner, exchangeSig) != 0) return false;
  void* answer = testpeers__waitSignal(me, exchangeSig, timersPatienceMs);
  if (answer == nullptr) return false;
  testpeers__free(me, answer);
  return true;
}

}  // namespace

TestPeerTimersC::TestPeerTimersC(uint32_t ms, int exchangesPerStep)
{
  const std::string name = "testTimers" + std::to_string(++timersOpened);
  partner_.reset(new TestPeerScriptC(name + "Partner", {{exchangeSig, [](const uint8_t* signal, uint32_t size) {
                                                           return std::vector<uint8_t>(signal, signal + size);
                                                         }}}));
  partner_->keepNothing();
  if (!partner_->start()) return;
  thread_ = std::thread([this, ms, exchangesPerStep, name] {
    RuvoLibEndpoint* me = testpeers__open(name.c_str());
    if (me == nullptr) return;
    bool going = true;
    while (going && !stopping_) {
      const double startMs = testtime__nowMs();
      going = timerStep(me, ms);
      for (int i = 0; going && i < exchangesPerStep; ++i) going = exchange(me, partner_->spid());
      const double endMs = testtime__nowMs();
      if (!going) break;
      std::lock_guard<std::mutex> lock(mutex_);
      lateMs_.push_back(endMs - startMs - ms);
    }
    ruvo__close(me);
  });
}

TestPeerTimersC::~TestPeerTimersC()
{
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

double TestPeerTimersC::lateMs()
{
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  return testtime__median(lateMs_);
}
