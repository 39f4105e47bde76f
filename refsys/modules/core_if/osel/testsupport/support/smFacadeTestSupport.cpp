#include "support/smFacadeTestSupport.h"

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

OselBytes SmAnswerS::to(const OselBytes& request) const { return echo ? smtest__serviceReply(request, fields) : bytes; }

void SmFacadeTest::SetUp() {
  OselLayerProcessTest::SetUp();
  if (HasFatalFailure()) return;
  std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> answers;
  for (uint32_t number : systemManagerRequests) {
    answers.emplace_back(number, [this](const OselBytes& request) {
      std::lock_guard<std::mutex> lock(mutex_);
      return answer_.to(request);
    });
  }
  systemManager_ = std::make_unique<OselRecordingPeerC>("smSysServerProc", answers);
  smSysProc_ = std::make_unique<OselRecordingPeerC>("smSysProc", answers);
  std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> confirmations;
  for (uint32_t number : backupRequests) {
    // Confirmed: the result word 0 at bytes 16-19.
    const uint32_t confirmation = number == 0xCF05 ? 0xCF07 : number == 0xCF06 ? 0xCF08 : 0xCF0A;
    confirmations.emplace_back(number, [confirmation](const OselBytes&) { return record(confirmation, 20); });
  }
  backup_ = std::make_unique<OselRecordingPeerC>("hdBioBackupProc", confirmations);
  ASSERT_TRUE(systemManager_->start());
  ASSERT_TRUE(smSysProc_->start());
  ASSERT_TRUE(backup_->start());
}

void SmFacadeTest::TearDown() {
  backup_.reset();
  smSysProc_.reset();
  systemManager_.reset();
  OselLayerProcessTest::TearDown();
}

void SmFacadeTest::answerWith(const SmAnswerS& answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = answer;
}

std::vector<OselBytes> SmFacadeTest::takeRequests() {
  std::vector<OselBytes> taken = systemManager_->take();
  for (OselBytes& request : smSysProc_->take()) taken.push_back(std::move(request));
  return taken;
}

OselBytes SmFacadeTest::record(uint32_t sigNo, uint32_t size,
                               const std::vector<std::pair<unsigned, std::vector<uint8_t>>>& fields) {
  OselBytes bytes(size, 0);
  memcpy(bytes.data(), &sigNo, 4);
  for (const auto& field : fields) std::copy(field.second.begin(), field.second.end(), bytes.begin() + field.first);
  return bytes;
}
