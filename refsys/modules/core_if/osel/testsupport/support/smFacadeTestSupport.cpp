#include "support/smFacadeTestSupport.h"

#include "support/oselLayerProcess.h"

#include "oselalarm.h"

#include <cstdlib>
#include <cstring>

namespace {

const uint32_t systemManagerRequests[] = {0x9E03, 0xCE01, 0xCE03, 0xCE04, 0xCE06, 0xCE08, 0xCE0A, 0xCE0C, 0xCE0E,
                                          0xCE10, 0xCE12, 0xCE18, 0xAD00, 0xAD01, 0x9E06, 0xBD01, 0xBD02, 0xBD03,
                                          0xBD04, 0xBD05, 0xBD07, 0xBD08, 0xBD09, 0xBD0B, 0xBD0C, 0xBD0D, 0xBD0F};
const uint32_t backupRequests[] = {0xCF05, 0xCF06, 0xCF09};

}  // namespace

SmAnswerS SmAnswerS::service(SmFieldsT fields) {
  SmAnswerS answer;
  answer.echo = true;
  answer.fields = std::move(fields);
  return answer;
}

std::vector<uint8_t> SmAnswerS::to(const std::vector<uint8_t>& request) const {
  return echo ? smtest__serviceReply(request, fields) : bytes;
}

void SmFacadeTest::SetUp() {
  OselRootTest::SetUp();
  setenv("OSEL_NO_RT", "1", 1);
  ASSERT_TRUE(server_.start()) << server_.output();
  auto keep = [this](std::vector<SmRequestS>& into, const uint8_t* signal, uint32_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    into.push_back({std::vector<uint8_t>(signal, signal + size)});
  };
  std::vector<TestPeerRuleS> rules;
  for (uint32_t number : systemManagerRequests) {
    rules.push_back({number, [this, keep](const uint8_t* signal, uint32_t size) {
                       keep(requests_, signal, size);
                       std::lock_guard<std::mutex> lock(mutex_);
                       return answer_.to(std::vector<uint8_t>(signal, signal + size));
                     }});
  }
  systemManager_ = std::make_unique<TestPeerScriptC>("smSysServerProc", rules);
  smSysProc_ = std::make_unique<TestPeerScriptC>("smSysProc", rules);
  std::vector<TestPeerRuleS> backupRules;
  for (uint32_t number : backupRequests) {
    backupRules.push_back({number, [this, keep, number](const uint8_t* signal, uint32_t size) {
                             keep(backupRequests_, signal, size);
                             // Confirmed: the result word 0 at bytes 16-19.
                             return record(number == 0xCF05 ? 0xCF07 : number == 0xCF06 ? 0xCF08 : 0xCF0A, 20);
                           }});
  }
  backup_ = std::make_unique<TestPeerScriptC>("hdBioBackupProc", backupRules);
  ASSERT_TRUE(systemManager_->start());
  ASSERT_TRUE(smSysProc_->start());
  ASSERT_TRUE(backup_->start());

  oselalarm_doStaticInitialisaion();
  oseltest__becomeLayerMain("smFacadeTest");
}

void SmFacadeTest::TearDown() {
  backup_.reset();
  smSysProc_.reset();
  systemManager_.reset();
  OselRootTest::TearDown();
}

void SmFacadeTest::answerWith(const SmAnswerS& answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = answer;
}

std::vector<SmRequestS> SmFacadeTest::takeRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<SmRequestS> taken;
  taken.swap(requests_);
  return taken;
}

std::vector<uint8_t> SmFacadeTest::record(uint32_t sigNo, uint32_t size,
                                          const std::vector<std::pair<unsigned, std::vector<uint8_t>>>& fields) {
  std::vector<uint8_t> bytes(size, 0);
  memcpy(bytes.data(), &sigNo, 4);
  for (const auto& field : fields) std::copy(field.second.begin(), field.second.end(), bytes.begin() + field.first);
  return bytes;
}
