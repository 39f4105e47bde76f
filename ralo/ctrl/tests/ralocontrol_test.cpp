// The control interface with and without a manager: result codes, the call
// log, heartbeats, answers from the reply queue and trace delivery.

#include "Base64C.h"
#include "RaloCtrlC.h"
#include "RaloCtrlCmdQueC.h"
#include "RaloCtrlMainC.h"
#include "RaloEnvC.h"
#include "raloTestSupport.h"
#include "support/raloCtrlTestWorker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <string>
#include <vector>

namespace ralocontrol_test {

std::mutex seenLock;
std::vector<std::uint32_t> heartBeatsSeen;
std::vector<std::uint32_t> codesSeen;

// Stands in for the manager: records what arrives and answers into the
// reply queue that code 70 names.
class TestManager : public RaloCtrlTestWorker {
protected:
    int handle(RaloCtrlMainC*, const RaloCtrlCmdS* record) override {
        {
            std::lock_guard<std::mutex> lock(seenLock);
            codesSeen.push_back(record->cmd);
        }
        switch (record->cmd) {
            case RaloCtrlCmdMan1QueueState: {
                const auto* state = reinterpret_cast<const RaloCtrlCmdMan1QueueStateS*>(record);
                replies_ = state->replyQueue;
                RaloCtrlCmdMan2QueueStateS answer{{sizeof answer, RaloCtrlCmdMan2QueueState}, state->word8, 0};
                replies_->write(&answer.head);
                break;
            }
            case RaloCtrlCmdMan1HeartBeat: {
                const auto* beat = reinterpret_cast<const RaloCtrlCmdMan1HeartBeatS*>(record);
                {
                    std::lock_guard<std::mutex> lock(seenLock);
                    heartBeatsSeen.push_back(beat->count);
                }
                RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "manager beat %u", beat->count);
                RaloCtrlCmdMan2HeartBeatS answer{{sizeof answer, RaloCtrlCmdMan2HeartBeat}, 0, beat->requester, beat->count};
                replies_->write(&answer.head);
                break;
            }
            case RaloCtrlCmdMan1EndPointAlloc: {
                const auto* alloc = reinterpret_cast<const RaloCtrlCmdMan1EndPointS*>(record);
                RaloCtrlCmdMan2EndPointS answer{
                    {sizeof answer, RaloCtrlCmdMan2EndPointAlloc}, 1, alloc->requester, alloc->portRef, alloc->channel};
                replies_->write(&answer.head);
                break;
            }
            case RaloCtrlCmdMan1IpOpenOneWay:
                std::free(reinterpret_cast<const RaloCtrlCmdMan1IpOpenOneWayS*>(record)->para);
                break;
            case RaloCtrlCmdMan1ShutDown: {
                const RaloCtrlCmdS answer{8, RaloCtrlCmdMan2ShutDown};
                replies_->write(&answer);
                break;
            }
            case RaloCtrlCmdMan1TestStart: {
                const RaloCtrlCmdS answer{8, RaloCtrlCmdMan1TestStart};
                replies_->write(&answer);
                break;
            }
            default:
                break;
        }
        return 0;
    }

private:
    RaloCtrlCmdQueC* replies_ = nullptr;
};

RaloCtrlWIfC* makeTestManager(RaloCtrlMainTypeE) { return new TestManager; }

std::vector<std::string> delivered;

void deliver(const char* text) { delivered.emplace_back(text); }

std::string keyText() {
    unsigned char bytes[30];
    for (unsigned index = 0; index < sizeof bytes; ++index) bytes[index] = static_cast<unsigned char>(0xA0 + index);
    std::string text;
    Base64C::encode(bytes, sizeof bytes, text);
    return text;
}

std::vector<std::string> callLines(const RaloTestRoot& root) {
    std::vector<std::string> lines;
    for (const std::string& line : root.logLines()) {
        if (line.rfind("CN ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

TEST(RaloControlWithoutManager, FixedCodesAndCallLines) {
    RaloTestRoot root;
    root.initFiles();
    RaloCtrlIpOpenOneWayPara para{};
    struct Case {
        int result;
        int expected;
        const char* line;  // the call's CN line, or null
    };
    const Case cases[] = {
        {RaloCtrlC::TestStart(), 0, nullptr},
        {RaloCtrlC::OpenQueue(), 290, nullptr},
        {RaloCtrlC::ShutDown(), 314, "CN /* RALO Test */ retInt = RaloCtrlC::ShutDown( );"},
        {RaloCtrlC::ConfigTosByte(0x1234, 0xB8), 377, "CN /* RALO Test */ retInt = RaloCtrlC::ConfigTosByte( 0x00001234, 0xB8);"},
        {RaloCtrlC::HeartBeat(0, 1), 409, nullptr},
        {RaloCtrlC::HeartBeats(5, 5), 0, nullptr},
        {RaloCtrlC::HeartBeats(1, 4), 341, nullptr},
        {RaloCtrlC::AllocateEndPoint(0xABCD, 7, 2), 446,
         "CN /* RALO Test */ retInt = RaloCtrlC::AllocateEndPoint( 0x0000ABCD, 7, 2);"},
        {RaloCtrlC::FreeEndPoint(0xABCD, 7, 2), 483, "CN /* RALO Test */ retInt = RaloCtrlC::FreeEndPoint( 0x0000ABCD, 7, 2);"},
        {RaloCtrlC::IpOpenOneWay(0x10, true, 7, 2, 0x0A000001, 5004, 0x0A000002, 6000), 552,
         "CN /* RALO Test */ retInt = RaloCtrlC::IpOpenOneWay( 0x00000010, true, 7, 2, 0x0A000001, 5004, 0x0A000002, 6000 );"},
        {RaloCtrlC::IpOpenOneWayV2(0x10, false, nullptr), 615, nullptr},
        {RaloCtrlC::IpOpenOneWayV2(0x10, false, &para), 688, "CN /* RALO Test */ }"},
        {RaloCtrlC::IpCloseOneWay(0x10, false, 7, 2), 733,
         "CN /* RALO Test */ retInt = RaloCtrlC::IpCloseOneWay( 0x00000010, false, 7, 2 );"},
        {RaloCtrlC::ConnectEndPoints(0x10, true, false, 7, 2, 8, 3), 789,
         "CN /* RALO Test */ retInt = RaloCtrlC::ConnectEndPoints( 0x00000010, true, false, 7, 2, 8, 3);"},
        {RaloCtrlC::ListObjs(1), 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.result) << (c.line ? c.line : "");
        if (c.line) {
            EXPECT_TRUE(root.logged(c.line)) << c.line;
        }
    }
    // Only the first failing heartbeat of HeartBeats(1, 4) was tried.
    EXPECT_TRUE(root.logged("CN /* RALO Test */ retInt = RaloCtrlC::HeartBeats( 1, 1);"));
    unsigned length = 0;
    EXPECT_EQ(nullptr, RaloCtrlC::recvCmds(nullptr, &length));
}

TEST(RaloControlWithoutManager, OpenCallBlockShowsNoKeyMaterial) {
    RaloTestRoot root;
    root.initFiles();
    const std::string text = "crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + keyText();
    RaloCtrlIpOpenOneWayPara para{};
    para.direction = 1;
    para.portRef = 33;
    para.channel = 4;
    para.remoteAddr = 0xC0A80001;
    para.remotePort = 5004;
    para.localAddr = 0xC0A80002;
    para.localPort = 7078;
    para.dataCipher.SecureStringPtr = text.c_str();
    const RaloCtrlIpOpenOneWayPara before = para;
    EXPECT_EQ(688, RaloCtrlC::IpOpenOneWayV2(0x55, false, &para));
    EXPECT_EQ(0, std::memcmp(&before, &para, sizeof para));

    char lengthLine[100];
    std::snprintf(lengthLine, sizeof lengthLine, "CN /* RALO Test */   para.dataCipher.SecureStringLen = %zu;", text.size());
    const std::vector<std::string> expected = {
        "CN /* RALO Test */ {",
        "CN /* RALO Test */   RaloCtrlIpOpenOneWayPara para =",
        "CN /* RALO Test */       { true, 33, 4, 0xC0A80001, 5004, 0xC0A80002, 7078 };",
        "CN /* RALO Test */ ",
        lengthLine,
        "CN /* RALO Test */   para.dataCipher.SecureString[0] = '\\0';",
        "CN /* RALO Test */   para.dataCipher.RtpCipher = RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_80;",
        "CN /* RALO Test */   para.dataCipher.MasterKeyLength = (unsigned short) 16;",
        "CN /* RALO Test */   para.dataCipher.SaltLength = (unsigned short) 14;",
        "CN /* RALO Test */ ",
        "CN /* RALO Test */   retInt = RaloCtrlC::IpOpenOneWayV2( 0x00000055, false, &para );",
        "CN /* RALO Test */ }",
    };
    EXPECT_EQ(expected, callLines(root));
    const std::string log = ralotest__readFile(root.currentLog());
    EXPECT_EQ(std::string::npos, log.find(keyText()));
    EXPECT_EQ(std::string::npos, log.find(keyText().substr(0, 8)));
    EXPECT_EQ(std::string::npos, log.find("inline"));
}

class RaloControlWithManager : public ::testing::Test {
protected:
    void SetUp() override {
        RaloCtrlMainC::setWorkerFactory(RaloCtrlMainTypeManager, makeTestManager);
        ASSERT_TRUE(RaloCtrlC::Start("/home/orbalin/sw", "/home/orbalin/sw/lm"));
        ASSERT_NE(nullptr, RaloCtrlManagerCtrl);
        EXPECT_STREQ("RaloMan__010", RaloCtrlManagerCtrl->getThreadName());
    }

    // The next answer, skipping nothing.
    const RaloCtrlCmdS* next(unsigned& requester, unsigned& length) {
        length = 0;
        return RaloCtrlC::recvCmds(&requester, &length);
    }

    RaloTestRoot root_;
};

TEST_F(RaloControlWithManager, HeartBeatsOneToFourSendCountsOneToThree) {
    unsigned requester = 99;
    unsigned length = 0;
    const RaloCtrlCmdS* answer = next(requester, length);
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(RaloCtrlCmdMan2QueueState, answer->cmd);
    EXPECT_EQ(0u, requester);
    EXPECT_EQ(16u, length);

    EXPECT_EQ(0, RaloCtrlC::HeartBeats(1, 4));
    for (unsigned count = 1; count <= 3; ++count) {
        answer = next(requester, length);
        ASSERT_NE(nullptr, answer);
        EXPECT_EQ(RaloCtrlCmdMan2HeartBeat, answer->cmd);
        EXPECT_EQ(count, reinterpret_cast<const RaloCtrlCmdMan2HeartBeatS*>(answer)->count);
        EXPECT_EQ(20u, length);
    }
    {
        std::lock_guard<std::mutex> lock(seenLock);
        EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3}), heartBeatsSeen);
    }
    EXPECT_EQ(0, RaloCtrlC::AllocateEndPoint(0x4711, 12, 3));
    answer = next(requester, length);
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(RaloCtrlCmdMan2EndPointAlloc, answer->cmd);
    EXPECT_EQ(0x4711u, requester);

    EXPECT_EQ(0, RaloCtrlC::ShutDown());
    answer = next(requester, length);
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(RaloCtrlCmdMan2ShutDown, answer->cmd);
    EXPECT_EQ(0u, length);
    EXPECT_EQ(0u, requester);

    const std::vector<std::string> expected = {
        "CN /* RALO Test */ retInt = RaloCtrlC::HeartBeats( 1, 3);",
        "CN /* RALO Test */ retInt = RaloCtrlC::AllocateEndPoint( 0x00004711, 12, 3);",
        "CN /* RALO Test */ retInt = RaloCtrlC::ShutDown( );",
    };
    EXPECT_EQ(expected, callLines(root_));
}

TEST_F(RaloControlWithManager, SinglePollAndUnknownAnswers) {
    unsigned requester = 0;
    unsigned length = 0;
    ASSERT_NE(nullptr, next(requester, length));
    length = RaloCtrlC::pollOnce;
    EXPECT_EQ(nullptr, RaloCtrlC::recvCmds(&requester, &length));
    EXPECT_EQ(nullptr, RaloCtrlC::recvCmds(&requester, nullptr));
    // The test manager echoes 50 as an answer nobody knows.
    EXPECT_EQ(0, RaloCtrlC::TestStart());
    EXPECT_EQ(nullptr, next(requester, length));
    EXPECT_TRUE(root_.logged("Er #### recvCmds: <default> !!!"));
}

TEST_F(RaloControlWithManager, OpenRecordPassesToTheManager) {
    unsigned requester = 0;
    unsigned length = 0;
    ASSERT_NE(nullptr, next(requester, length));
    auto* owned = static_cast<RaloCtrlIpOpenOneWayPara*>(std::calloc(1, sizeof(RaloCtrlIpOpenOneWayPara) + 8));
    EXPECT_EQ(0, RaloCtrlC::IpOpenOneWayV2(0x77, true, owned));
    EXPECT_EQ(0, RaloCtrlC::IpOpenOneWay(0x78, false, 1, 2, 3, 4, 5, 6));
    EXPECT_EQ(0, RaloCtrlC::HeartBeat(0, 1));
    ASSERT_NE(nullptr, next(requester, length));
    std::lock_guard<std::mutex> lock(seenLock);
    EXPECT_EQ((std::vector<std::uint32_t>{RaloCtrlCmdMan1QueueState, RaloCtrlCmdMan1IpOpenOneWay, RaloCtrlCmdMan1IpOpenOneWay,
                                          RaloCtrlCmdMan1HeartBeat}),
              codesSeen);
}

TEST_F(RaloControlWithManager, ThreadTracesReachTheMonitorThroughDelivery) {
    // Lines go to the monitor only while the INI file's trace bits say so.
    ralotest__writeFile(root_.iniFile(), "tokenA = raloBits1:1\n");
    RaloCtrlC::traceEnable(deliver);
    EXPECT_EQ(0, RaloCtrlC::HeartBeat(0, 8));
    unsigned requester = 0;
    unsigned length = 0;
    // The queue state answer, then the heartbeat's: polling delivers.
    ASSERT_NE(nullptr, next(requester, length));
    ASSERT_NE(nullptr, next(requester, length));
    RaloCtrlC::traceOutput();
    bool seen = false;
    for (const std::string& text : delivered) seen |= text == "manager beat 8";
    EXPECT_TRUE(seen);
    for (const std::string& text : delivered) EXPECT_NE('#', text[0]) << text;
    RaloCtrlC::traceEnable(nullptr);
    delivered.clear();
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "after");
    RaloCtrlC::traceOutput();
    EXPECT_TRUE(delivered.empty());
}

TEST(RaloControlDeathTest, EnvironmentRefusesToStartWithoutRoot) {
    RaloTestRoot root;
    root.initFiles();
    EXPECT_EXIT(
        {
            if (setuid(65534) != 0) std::exit(1);
            RaloEnvC::Init(RaloEnvC::createThread);
        },
        ::testing::ExitedWithCode(777 & 0xFF), "");
}

}  // namespace
