#pragma once
// The test's own thread as a process of the layer (the main thread of a
// program) against a private kernel server, and outside processes that keep
// every signal they get and answer by rule.

#include "support/oselTestSupport.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Makes the calling thread the layer's main process, opened at the kernel
// under name.
void oseltest__becomeLayerMain(const char* name);

// How late the calling process's wait for a signal sigNo that nobody sends
// ends after ms: the reference for a process's wait for an answer.
double oseltest__answerWaitLateness(uint32_t sigNo, unsigned ms);

class OselLayerProcessTest : public OselRootTest {
 protected:
  explicit OselLayerProcessTest(const char* mainName = "oselTester") : mainName_(mainName) {}
  void SetUp() override;

  TestPeerServerC server_;

 private:
  const char* mainName_;
};

using OselBytes = std::vector<uint8_t>;

// Copies size bytes at offset of a received signal into a value.
template <typename T>
T oseltest__field(const OselBytes& bytes, size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size()) memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

class OselRecordingPeerC {
 public:
  // Answers to a request, by signal number; an empty answer sends nothing.
  using AnswerFn = std::function<OselBytes(const OselBytes& request)>;

  OselRecordingPeerC(const std::string& name, std::vector<std::pair<uint32_t, AnswerFn>> answers);
  bool start() { return script_.start(); }
  void stop() { script_.stop(); }
  // The signals received so far, whole.
  std::vector<OselBytes> received() const;
  // The signals received since the last call.
  std::vector<OselBytes> take();
  // Waits until count signals came; false when they did not within limitMs.
  bool waitFor(size_t count, int limitMs = testwait__patienceMs) const;

 private:
  struct StateS {
    std::mutex mutex;
    std::vector<OselBytes> received;
  };
  static std::vector<TestPeerRuleS> rules(const std::shared_ptr<StateS>& state,
                                          std::vector<std::pair<uint32_t, AnswerFn>> answers);

  std::shared_ptr<StateS> state_;
  TestPeerScriptC script_;
};
