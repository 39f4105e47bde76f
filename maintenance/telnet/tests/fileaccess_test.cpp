// The file-access request to the access-control process and its answer,
// read only as far as the answer reaches.

#include "support/oselLayerProcess.h"

#include "MaAcmAsynchFacadeC.h"

#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "acmpeer.h"
#include "exchangesim.h"

#include <arpa/inet.h>

#include <cstring>

namespace fileaccess_test {

class AcmFileAccess : public OselLayerProcessTest {
 protected:
  void SetUp() override {
    OselLayerProcessTest::SetUp();
    osLibDeviceSynchFacadeInstallHooks();
    ASSERT_TRUE(exchange_.start());
    ASSERT_TRUE(acm_.start());
  }

  size_t reports(uint16_t code) const {
    size_t count = 0;
    for (const ExchangeSimC::ReportS& report : exchange_.reports()) count += report.code == code ? 1 : 0;
    return count;
  }

  ExchangeSimC exchange_;
  AcmPeerC acm_;
};

// An answer of size bytes: the text at 79, the kind at 272, granted at 273
// (each only where the answer reaches).
AcmPeerBytes answerOf(size_t size, const std::string& text, uint8_t kind, uint8_t granted) {
  AcmPeerBytes answer(size, 0);
  const uint32_t number = 0xAA22;
  memcpy(answer.data(), &number, 4);
  for (size_t i = 0; i < text.size() && 79 + i < size; ++i) answer[79 + i] = static_cast<uint8_t>(text[i]);
  if (size > 272) answer[272] = kind;
  if (size > 273) answer[273] = granted;
  return answer;
}

TEST_F(AcmFileAccess, AnswersAreReadOnlyAsFarAsTheyReach) {
  struct CaseS {
    const char* name;
    AcmPeerBytes answer;
    bool granted;
    std::string access;
    uint8_t kind;
    size_t noAnswerReports;
  };
  const CaseS cases[] = {
      {"granted", answerOf(276, "/home/ftp", 2, 1), true, "/home/ftp", 2, 0},
      {"refused", answerOf(276, "", 0, 0), false, "", 0, 0},
      {"a text without its end", answerOf(276, std::string(200, 'x'), 3, 1), true, std::string(193, 'x'), 3, 0},
      {"too short for the granted flag", answerOf(273, "/home/ftp", 2, 1), false, "", 0, 1},
      {"no answer", AcmPeerBytes(), false, "", 0, 1},
  };
  size_t noAnswers = 0;
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    acm_.setFileAccessAnswer(row.answer);
    HeapStr access;
    MaAcmFileAccessEnum kind = static_cast<MaAcmFileAccessEnum>(0);
    EXPECT_EQ(MaAcmAsynchFacadeC::getFtpAccessParams("ftpuser", ArNodeIdC(0), access, kind), row.granted);
    EXPECT_EQ(std::string(access.cstr()), row.access);
    EXPECT_EQ(static_cast<uint8_t>(kind), row.kind);
    noAnswers += row.noAnswerReports;
    if (row.noAnswerReports != 0) {
      EXPECT_TRUE(exchange_.waitForReport(36156, noAnswers));
    }
    EXPECT_EQ(reports(36156), noAnswers);
  }
  const std::vector<AcmPeerBytes> requests = acm_.received(0xAA21);
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].size(), 80u);
  EXPECT_EQ(ntohl(oseltest__field<uint32_t>(requests[0], 8)), OsLibDeviceSynchFacadeC::getCurrentPid());
  EXPECT_EQ(AcmPeerC::user(requests[0]), "ftpuser");
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) {
    if (report.code == 36156) {
      EXPECT_EQ(report.p3, 3u);
    }
  }
}

}  // namespace
