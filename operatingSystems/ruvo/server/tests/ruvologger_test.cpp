// Log and trace lines of the server, read back from the copy of the system log.

#include "ruvologger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "ruvoProtocol.h"
#include "ruvocliserthread.h"
#include "support/ruvoServerProcess.h"

namespace ruvologger_test {

class RuvoLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read once per process: set before the first line is written.
    setenv("OSEL_SYSLOG_FILE", path.c_str(), 1);
    unlink(path.c_str());
    ruvocliserthread__server_open();  // the server's start-up channels: 'a' to 'w' on the system log
  }
  void TearDown() override { unlink(path.c_str()); }

  std::string path = "/tmp/ruvologger_test." + std::to_string(getpid());
};

TEST_F(RuvoLoggerTest, ALogLineCarriesLevelSourceAndLineInTheirPlaces) {
  ruvologger__server('d', "someFile.cpp", 42, "step %i failed", 7);
  ruvologger__server('.', "someFile.cpp", 43, "dropped");
  ruvologger__server('f', "someFile.cpp", 44, "dropped too");
  std::string log = ruvoTest__readFile(path);
  EXPECT_NE(std::string::npos, log.find(" d someFile.cpp        :   42: step 7 failed\n")) << log;
  EXPECT_EQ(std::string::npos, log.find("dropped")) << log;
}

TEST_F(RuvoLoggerTest, ASendIsTracedOnlyForSignal5504) {
  for (uint32_t sigNo : {0x5504u, 0x5505u}) {
    ifSignal sig{};
    sig.sigNo = sigNo;
    ruvoCsSendRec send = ruvoProtocol__csSend(CS_SEND, 0x01000002, 1, 0x01000003, 0, sig, nullptr);
    ruvologger__tra_cs("traceSite.cpp", 9, reinterpret_cast<const uint8_t*>(&send), sizeof send);
  }
  std::string log = ruvoTest__readFile(path);
  EXPECT_NE(std::string::npos, log.find("CS_SEND       0x01000002 to:0x01000003  ")) << log;
  EXPECT_EQ(log.find("CS_SEND"), log.rfind("CS_SEND")) << "one line only: " << log;
}

TEST(RuvoLoggerDeathTest, AFatalLineEndsTheServerWithStatusOne) {
  EXPECT_EXIT(ruvologger__server('e', "fatal.cpp", 1, "the end"), ::testing::ExitedWithCode(1), "");
}

}  // namespace
