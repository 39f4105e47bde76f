// Control threads: thread numbers and names, the start handshake, command
// records on the socket pair, the select loop with a test worker.

#include "RaloCtrlMainC.h"
#include "RaloEnvC.h"
#include "RaloXOsTlsC.h"
#include "raloTestSupport.h"
#include "support/raloCtrlTestWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ralocontrolthread_test {

std::atomic<bool> selIniDone{false};
std::atomic<int> selIniDelayMs{0};
std::atomic<bool> selIniFails{false};
std::atomic<int> threadNoSeen{0};
std::atomic<unsigned> lastCode{0};
char systemName[17];

// Answers every record with code + 1 and ends on 220.
class EchoWorker : public RaloCtrlTestWorker {
public:
    void SelIni(RaloCtrlMainC* own) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(selIniDelayMs.load()));
        threadNoSeen = RaloXOsTlsC::getMyThreadNo();
        prctl(PR_GET_NAME, systemName, 0, 0, 0);
        if (selIniFails) {
            own->setLoopResult(-1);
            return;
        }
        selIniDone = true;
        RaloCtrlTestWorker::SelIni(own);
    }

protected:
    int handle(RaloCtrlMainC* own, const RaloCtrlCmdS* record) override {
        lastCode = record->cmd;
        if (record->cmd == RaloCtrlCmdThr1ShutDown) return 1;
        RaloCtrlCmdBufS answer;
        std::memcpy(&answer, record, record->len);
        answer.head.cmd = record->cmd + 1;
        own->getCtrlSock().CtrlSend(&answer.head);
        return 0;
    }
};

RaloCtrlWIfC* makeEchoWorker(RaloCtrlMainTypeE) { return new EchoWorker; }

class RaloControlThread : public ::testing::Test {
protected:
    void SetUp() override {
        root_.initFiles();
        RaloCtrlMainC::setWorkerFactory(RaloCtrlMainTypeRelayWorker, makeEchoWorker);
    }

    RaloTestRoot root_;
};

TEST_F(RaloControlThread, NumbersStartAtTenAndNameTheThreads) {
    struct Case {
        RaloCtrlMainTypeE kind;
        const char* name;
    };
    const Case cases[] = {{RaloCtrlMainTypeManager, "RaloMan__010"},
                          {RaloCtrlMainTypeRelayWorker, "RaloThr__011"},
                          {RaloCtrlMainTypeRelayWorker, "RaloThr__012"},
                          {RaloCtrlMainTypeManagerRelay, "RaloManC_013"},
                          {RaloCtrlMainTypeTest, "RaloTest_014"},
                          {RaloCtrlMainTypeUdpTest, "RaloTUdp_015"}};
    for (const Case& c : cases) {
        RaloCtrlMainC creator(c.kind);
        EXPECT_EQ(0, creator.getInitResult());
        EXPECT_STREQ(c.name, creator.getThreadName());
        EXPECT_EQ(c.kind == RaloCtrlMainTypeManager, creator.getReplyQueue() != nullptr);
    }
    RaloCtrlMainC unknown(static_cast<RaloCtrlMainTypeE>(6));
    EXPECT_EQ(1, unknown.getInitResult());
}

TEST_F(RaloControlThread, CreatorReturnsOnlyAfterTheThreadSentCodeTen) {
    selIniDelayMs = 300;
    RaloCtrlMainC owner(RaloCtrlMainTypeRelayWorker);
    RaloCtrlMainC* const creator = &owner;
    ASSERT_EQ(0, creator->setThreadStartFunc(RaloEnvC::createThread));
    ASSERT_EQ(0, creator->RaloCtrlMainThreadOpen());
    EXPECT_TRUE(selIniDone);
    EXPECT_EQ(creator->getThreadNo(), threadNoSeen);
    EXPECT_STREQ(creator->getThreadName(), systemName);

    RaloCtrlCmdMan1HeartBeatS beat{};
    beat.head = {sizeof beat, RaloCtrlCmdMan1HeartBeat};
    beat.count = 7;
    RaloCtrlCmdS* record = &beat.head;
    ASSERT_EQ(0, creator->SendCmd(&record));
    ASSERT_EQ(0, creator->getCtrlSock().CtrlRecv());
    EXPECT_EQ(RaloCtrlCmdMan2HeartBeat, creator->getCtrlSock().getRecord()->cmd);
    EXPECT_EQ(sizeof beat, creator->getCtrlSock().getRecord()->len);
    EXPECT_EQ(0, creator->CtrlSendCmdShort(RaloCtrlCmdThr1ShutDown));
}

TEST_F(RaloControlThread, OpenWithoutStartFunctionOrWithFailingSetUpGivesMinusOne) {
    RaloCtrlMainC withoutStart(RaloCtrlMainTypeRelayWorker);
    EXPECT_EQ(-1, withoutStart.setThreadStartFunc(nullptr));
    EXPECT_EQ(-1, withoutStart.RaloCtrlMainThreadOpen());

    selIniFails = true;
    RaloCtrlMainC failing(RaloCtrlMainTypeRelayWorker);
    failing.setThreadStartFunc(RaloEnvC::createThread);
    EXPECT_EQ(-1, failing.RaloCtrlMainThreadOpen());
}

TEST_F(RaloControlThread, ThreadThatCannotBeMadeGivesMinusOne) {
    RaloCtrlMainC creator(RaloCtrlMainTypeRelayWorker);
    creator.setThreadStartFunc([](RaloCtrlMainStartThreadFuncData* start) {
        start->handshake.store(RaloCtrlHandshakeFailed);
        return 1;
    });
    EXPECT_EQ(-1, creator.RaloCtrlMainThreadOpen());
}

TEST_F(RaloControlThread, SendNullArgumentsGiveTheirCodes) {
    RaloCtrlMainC creator(RaloCtrlMainTypeRelayWorker);
    EXPECT_EQ(351, creator.SendCmd(nullptr));
    RaloCtrlCmdS* none = nullptr;
    EXPECT_EQ(352, creator.SendCmd(&none));
}

TEST_F(RaloControlThread, KindWithoutWorkerInterfaceEndsTheProgram) {
    EXPECT_EXIT(
        {
            RaloCtrlMainC creator(RaloCtrlMainTypeManagerRelay);
            creator.setThreadStartFunc(RaloEnvC::createThread);
            creator.RaloCtrlMainThreadOpen();
        },
        ::testing::ExitedWithCode(777 & 0xFF), "");
}

// Both ends of a fresh pair, as creator and thread see them.
struct PairEnds {
    PairEnds() : creator(RaloCtrlMainTypeRelayWorker) {
        int sockets[2] = {creator.getCtrlSock().getPairSocket(0), creator.getCtrlSock().getPairSocket(1)};
        thread.SockInitasClient(sockets);
    }
    void raw(const void* bytes, size_t length) {
        ASSERT_EQ(static_cast<ssize_t>(length), send(creator.getCtrlSock().getSocket(), bytes, length, 0));
    }
    RaloCtrlMainC creator;
    RaloCtrlSockC thread;
};

TEST_F(RaloControlThread, RecordArrivingInPiecesIsAssembled) {
    PairEnds ends;
    RaloCtrlCmdBufS record;
    for (size_t index = 0; index < sizeof record; ++index) reinterpret_cast<unsigned char*>(&record)[index] = index & 0xFF;
    record.head = {RaloCtrlCmdMaxLen, RaloCtrlCmdThr1SocketRecvStart};
    std::thread writer([&ends, &record] {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
        const size_t pieces[] = {3, 5, 100, 164};
        size_t done = 0;
        for (size_t piece : pieces) {
            ends.raw(bytes + done, piece);
            done += piece;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    EXPECT_EQ(0, ends.thread.CtrlRecv());
    writer.join();
    EXPECT_EQ(0, std::memcmp(&record, ends.thread.getRecord(), sizeof record));

    const RaloCtrlCmdS shortest{8, RaloCtrlCmdThr1ShutDown};
    ASSERT_EQ(0, ends.creator.getCtrlSock().CtrlSend(&shortest));
    EXPECT_EQ(0, ends.thread.CtrlRecv());
    EXPECT_EQ(RaloCtrlCmdThr1ShutDown, ends.thread.getRecord()->cmd);
}

TEST_F(RaloControlThread, LengthsOutsideTheRecordSizesFailTheReceive) {
    for (std::uint32_t length : {7u, 273u}) {
        PairEnds ends;
        unsigned char bytes[300] = {};
        const RaloCtrlCmdS head{length, RaloCtrlCmdThr1SocketRecvStart};
        std::memcpy(bytes, &head, sizeof head);
        ends.raw(bytes, length < 8 ? 8 : length);
        EXPECT_EQ(-1, ends.thread.CtrlRecv()) << length;
    }
}

TEST_F(RaloControlThread, SendRefusesARecordAboveTheBuffer) {
    PairEnds ends;
    unsigned char bytes[300] = {};
    const RaloCtrlCmdS head{273, RaloCtrlCmdThr1SocketRecvStart};
    std::memcpy(bytes, &head, sizeof head);
    EXPECT_EQ(-1, ends.creator.getCtrlSock().CtrlSend(reinterpret_cast<const RaloCtrlCmdS*>(bytes)));
}

TEST_F(RaloControlThread, EndOfStreamFailsTheReceive) {
    PairEnds ends;
    shutdown(ends.creator.getCtrlSock().getSocket(), SHUT_WR);
    EXPECT_EQ(-1, ends.thread.CtrlRecv());
}

RaloCtrlCmdS shortRecord() { return RaloCtrlCmdS{7, RaloCtrlCmdThreadUp}; }

TEST_F(RaloControlThread, SendingAShortRecordEndsTheProgram) {
    EXPECT_EXIT(
        {
            PairEnds ends;
            const RaloCtrlCmdS tooShort = shortRecord();
            ends.creator.getCtrlSock().CtrlSend(&tooShort);
        },
        ::testing::ExitedWithCode(777 & 0xFF), "");
}

}  // namespace
