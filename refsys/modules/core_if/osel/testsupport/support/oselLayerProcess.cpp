#include "support/oselLayerProcess.h"

#include "support/oselTestProgram.h"

#include "oselalarm.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselstartup.h"
#include "oselthread.h"
#include "oselthreaddata.h"
#include "testtime.h"

#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

void oseltest__becomeLayerMain(const char* name) {
  oseltd_doStaticInitialisaion();
  oselapi_doStaticInitialisaion();
  osel_setMainPid(static_cast<uint32_t>(syscall(SYS_gettid)));
  osel_createOselMain(name);
}

double oseltest__answerWaitLateness(uint32_t sigNo, unsigned ms) {
  const double start = testtime__nowMs();
  void* answer = osel_receiveSigWithTimeout(static_cast<int32_t>(ms), sigNo);
  const double waited = testtime__nowMs() - start;
  EXPECT_EQ(answer, nullptr) << "a signal " << sigNo << " that nobody sends";
  if (answer != nullptr) osel_freeSig(&answer);
  return testtime__lateness({waited}, ms);
}

void OselLayerProcessTest::SetUp() {
  OselRootTest::SetUp();
  setenv("OSEL_NO_RT", "1", 1);
  ASSERT_TRUE(server_.start()) << server_.output();
  oselalarm_doStaticInitialisaion();
  oseltest__becomeLayerMain(mainName_);
  ASSERT_NE(osel_getThreadId(), 0u);
}

OselRecordingPeerC::OselRecordingPeerC(const std::string& name, std::vector<std::pair<uint32_t, AnswerFn>> answers)
    : state_(std::make_shared<StateS>()), script_(name, rules(state_, std::move(answers))) {}

std::vector<TestPeerRuleS> OselRecordingPeerC::rules(const std::shared_ptr<StateS>& state,
                                                     std::vector<std::pair<uint32_t, AnswerFn>> answers) {
  std::vector<TestPeerRuleS> result;
  for (auto& [sigNo, answer] : answers) {
    result.push_back({sigNo, [state, answer](const uint8_t* signal, uint32_t size) {
                        OselBytes request(signal, signal + size);
                        {
                          std::lock_guard<std::mutex> hold(state->mutex);
                          state->received.push_back(request);
                        }
                        return answer ? answer(request) : OselBytes{};
                      }});
  }
  return result;
}

std::vector<OselBytes> OselRecordingPeerC::received() const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  return state_->received;
}

std::vector<OselBytes> OselRecordingPeerC::take() {
  std::lock_guard<std::mutex> hold(state_->mutex);
  std::vector<OselBytes> taken;
  taken.swap(state_->received);
  return taken;
}

bool OselRecordingPeerC::waitFor(size_t count, int limitMs) const {
  return oseltest__eventually([this, count] { return received().size() >= count; }, limitMs);
}
