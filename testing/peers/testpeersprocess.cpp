#include "testpeersprocess.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

const uint32_t scriptPollMs = 50;

}  // namespace

RuvoLibEndpoint* testpeers__open(const char* name) { return ruvo__open(name, 0, 0); }

int testpeers__send(RuvoLibEndpoint* me, uint32_t to, uint32_t sigNo, uint32_t size,
                    const std::vector<uint8_t>& payload) {
  void* signal = ruvo__allocFL(__FILE__, __LINE__, me, size, sigNo);
  if (signal == nullptr) return -1;
  // An empty body has no data() to copy from (it may be null).
  const size_t length = std::min<size_t>(payload.size(), size > 4 ? size - 4 : 0);
  if (length > 0) std::memcpy(static_cast<uint8_t*>(signal) + 4, payload.data(), length);
  return ruvo__send(me, &signal, to);
}

void* testpeers__waitSignal(RuvoLibEndpoint* me, uint32_t sigNo, uint32_t limitMs) {
  const uint32_t filter[] = {1, sigNo};
  void* signal = nullptr;
  ruvo__receive_w_tmo(me, &signal, limitMs, filter);
  return signal;
}

uint32_t testpeers__hunt(RuvoLibEndpoint* me, const char* name, uint32_t limitMs) {
  if (ruvo__hunt(me, name, nullptr) != 0) return 0;
  void* answer = testpeers__waitSignal(me, 251, limitMs);
  if (answer == nullptr) return 0;
  const uint32_t spid = ruvo__sender(me, &answer);
  testpeers__free(me, answer);
  return spid;
}

uint32_t testpeers__sigNo(const void* signal) {
  uint32_t sigNo;
  std::memcpy(&sigNo, signal, sizeof(sigNo));
  return sigNo;
}

void testpeers__free(RuvoLibEndpoint* me, void* signal) { ruvo__free_bufFL(__FILE__, __LINE__, me, &signal); }

std::vector<uint8_t> testpeers__bytes(uint32_t sigNo, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> bytes(sizeof(sigNo) + payload.size());
  std::memcpy(bytes.data(), &sigNo, sizeof(sigNo));
  if (!payload.empty()) std::memcpy(bytes.data() + sizeof(sigNo), payload.data(), payload.size());
  return bytes;
}

TestPeerScriptC::TestPeerScriptC(std::string name, std::vector<TestPeerRuleS> rules)
    : name_(std::move(name)), rules_(std::move(rules)) {}

TestPeerScriptC::~TestPeerScriptC() { stop(); }

bool TestPeerScriptC::start() {
  thread_ = std::thread([this] { run(); });
  while (state_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return state_ == 1;
}

void TestPeerScriptC::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

std::vector<uint32_t> TestPeerScriptC::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void TestPeerScriptC::run() {
  RuvoLibEndpoint* me = testpeers__open(name_.c_str());
  if (me == nullptr) {
    state_ = -1;
    return;
  }
  spid_ = ruvo__get_spid(me);
  state_ = 1;
  while (!stopping_) {
    void* signal = nullptr;
    const int size = ruvo__receive_w_tmo(me, &signal, scriptPollMs, nullptr);
    if (signal == nullptr) {
      if (size < 0) break;
      continue;
    }
    const uint32_t sigNo = testpeers__sigNo(signal);
    if (keep_) {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(sigNo);
    }
    for (const TestPeerRuleS& rule : rules_) {
      if (rule.sigNo != sigNo) continue;
      const std::vector<uint8_t> answer = rule.answer(static_cast<const uint8_t*>(signal), static_cast<uint32_t>(size));
      if (answer.size() < 4) continue;
      void* reply = ruvo__allocFL(__FILE__, __LINE__, me, static_cast<uint32_t>(answer.size()), 0);
      std::memcpy(reply, answer.data(), answer.size());
      ruvo__send(me, &reply, ruvo__sender(me, &signal));
    }
    testpeers__free(me, signal);
  }
  ruvo__close(me);
}
