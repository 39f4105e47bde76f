#include "callcontrolpeer.h"

#include "testpeersprocess.h"

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace callrecords;

namespace {

CallBytes bytesOf(void* signal, size_t size)
{
  const uint8_t* data = static_cast<const uint8_t*>(signal);
  return CallBytes(data, data + size);
}

}  // namespace

CallControlPeerC::~CallControlPeerC()
{
  if (me_ != nullptr) ruvo__close(me_);
}

bool CallControlPeerC::open(const std::string& name, uint32_t limitMs)
{
  me_ = testpeers__open(name.c_str());
  return me_ != nullptr && find(limitMs);
}

bool CallControlPeerC::find(uint32_t limitMs)
{
  swi_ = testpeers__hunt(me_, "crSwiContProc", limitMs);
  if (swi_ == 0) return false;
  // Served once its start-up is done: the round trip comes back.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  StatisticsS ignored;
  while (!statistics(ignored))
    if (std::chrono::steady_clock::now() > deadline) return false;
  return true;
}

std::string CallControlPeerC::OutcomeS::text() const
{
  if (!answered) return "no answer within " + std::to_string(patienceMs / 1000) + " s";
  if (!failed) return "done, no failure answer";
  char text[96];
  snprintf(text, sizeof text, "failure answer 0x6C25: error %u, request %u", error, request);
  return text;
}

bool CallControlPeerC::statistics(StatisticsS& out)
{
  const uint32_t stepMs = 1000;
  testpeers__send(me_, swi_, statisticsSig, 8);
  for (uint32_t waited = 0; waited < patienceMs; waited += stepMs) {
    void* answer = testpeers__waitSignal(me_, statisticsSig, stepMs);
    if (answer == nullptr) continue;
    out = callrecords::statistics(bytesOf(answer, ruvo__sigsize(me_, &answer)));
    testpeers__free(me_, answer);
    return true;
  }
  return false;
}

bool CallControlPeerC::ask(const std::string& process, const CallBytes& request, uint32_t answerSig,
                           CallBytes& answer)
{
  const uint32_t to = testpeers__hunt(me_, process.c_str(), patienceMs);
  if (to == 0) return false;
  uint32_t sigNo = 0;
  memcpy(&sigNo, request.data(), 4);
  testpeers__send(me_, to, sigNo, static_cast<uint32_t>(request.size()), CallBytes(request.begin() + 4, request.end()));
  void* got = testpeers__waitSignal(me_, answerSig, patienceMs);
  if (got == nullptr) return false;
  answer = bytesOf(got, ruvo__sigsize(me_, &got));
  testpeers__free(me_, got);
  return true;
}

CallControlPeerC::OutcomeS CallControlPeerC::request(const CallBytes& bytes)
{
  OutcomeS outcome;
  // Notifications nobody waits for (the call recorder's states) would pile
  // up round after round.
  for (;;) {
    void* left = nullptr;
    ruvo__receive_w_tmo(me_, &left, 0, nullptr);
    if (left == nullptr) break;
    testpeers__free(me_, left);
  }
  uint32_t sigNo = 0;
  memcpy(&sigNo, bytes.data(), 4);
  testpeers__send(me_, swi_, sigNo, static_cast<uint32_t>(bytes.size()), CallBytes(bytes.begin() + 4, bytes.end()));
  StatisticsS ignored;
  outcome.answered = statistics(ignored);
  // The switching process answers in order: a failure is queued by now.
  void* failure = testpeers__waitSignal(me_, failureSig, 0);
  if (failure != nullptr) {
    const CallBytes answer = bytesOf(failure, ruvo__sigsize(me_, &failure));
    outcome.failed = true;
    outcome.error = net32(answer, errorAt);
    outcome.request = net32(answer, requestAt);
    testpeers__free(me_, failure);
  }
  return outcome;
}
