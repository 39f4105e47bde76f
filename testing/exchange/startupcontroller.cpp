#include "startupcontroller.h"

#include "exchangesim.h"
#include "testpeersprocess.h"

#include <cstring>

namespace {

// Our own hunt and attach signals carry the index of the process they are
// about, so that one receive loop serves every name.
const uint32_t appearedSig = 0x7E51;
const uint32_t endedSig = 0x7E52;
const uint32_t pollMs = 200;

void* indexSignal(RuvoLibEndpoint* me, uint32_t sigNo, uint32_t index)
{
  void* signal = ruvo__allocFL(__FILE__, __LINE__, me, 8, sigNo);
  memcpy(static_cast<uint8_t*>(signal) + 4, &index, 4);
  return signal;
}

uint32_t indexOf(const void* signal)
{
  uint32_t index = 0;
  memcpy(&index, static_cast<const uint8_t*>(signal) + 4, 4);
  return index;
}

}  // namespace

StartupControllerC::StartupControllerC(std::vector<std::string> names, std::function<void(const std::string&)> say)
    : names_(std::move(names)), say_(std::move(say))
{
}

bool StartupControllerC::run(const std::atomic<bool>& stop)
{
  RuvoLibEndpoint* me = testpeers__open("maStartupCtrlProc");
  if (me == nullptr) return false;
  auto hunt = [&](uint32_t index) {
    void* signal = indexSignal(me, appearedSig, index);
    ruvo__hunt(me, names_[index].c_str(), &signal);
  };
  for (uint32_t index = 0; index < names_.size(); ++index) hunt(index);
  const uint32_t filter[] = {2, appearedSig, endedSig};
  while (!stop) {
    void* signal = nullptr;
    ruvo__receive_w_tmo(me, &signal, pollMs, filter);
    if (signal == nullptr) continue;
    const uint32_t index = indexOf(signal);
    const uint32_t sigNo = testpeers__sigNo(signal);
    const uint32_t spid = ruvo__sender(me, &signal);
    testpeers__free(me, signal);
    if (index >= names_.size()) continue;
    const std::string& name = names_[index];
    if (sigNo == endedSig) {
      // Its program ended; the next process of that name is started anew.
      say_(name + " ended; waiting for it to appear again");
      hunt(index);
      continue;
    }
    void* ended = indexSignal(me, endedSig, index);
    ruvo__attach(me, &ended, spid);
    const ExsimBytes startUp = exsim__startUpSignal(2);
    testpeers__send(me, spid, 897, static_cast<uint32_t>(startUp.size()), {startUp.begin() + 4, startUp.end()});
    say_("start-up signal sent to " + name);
  }
  ruvo__close(me);
  return true;
}
