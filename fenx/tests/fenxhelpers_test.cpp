// The one-shot timer and the fill buffer, run in the test's own thread as
// the layer's main process against a private kernel server, with a peer
// playing the error process.

#include "support/fenxTestSupport.h"

#include "ArLibFillBufferC.h"
#include "ArLibTimerC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "oselstartup.h"
#include "oselthread.h"
#include "oselthreaddata.h"

#include <chrono>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

class CountingTimerC : public ArLibTimerC {
public:
    explicit CountingTimerC(unsigned valueMs) : ArLibTimerC(valueMs) {}
    void handleExpiry() override { ++expiries; }
    int expiries = 0;
};

class FenxHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("OSEL_NO_RT", "1", 1);
        ASSERT_TRUE(server_.start()) << server_.output();
        ASSERT_TRUE(errors_.start());
        oseltd_doStaticInitialisaion();
        oselapi_doStaticInitialisaion();
        osel_setMainPid(static_cast<uint32_t>(syscall(SYS_gettid)));
        osel_createOselMain("fenxHelperTest");
        ASSERT_NE(osel_getThreadId(), 0u);
    }

    // Hands every expiry signal within the limit to the timer class; the
    // milliseconds until the first one, -1 when none came.
    long expiriesWithin(unsigned limitMs)
    {
        const auto begin = std::chrono::steady_clock::now();
        const auto elapsed = [begin] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin)
                .count();
        };
        long first = -1;
        for (;;) {
            const long spent = elapsed();
            if (spent >= limitMs) return first;
            SigRec* sig = OsLibDeviceSynchFacadeC::receiveSigTmo(static_cast<unsigned>(limitMs - spent),
                                                                 ArLibTimerExpirySig);
            if (sig == nullptr) return first;
            if (first < 0) first = elapsed();
            EXPECT_TRUE(ArLibTimerC::handleSig(sig));
            EXPECT_EQ(nullptr, sig) << "the expiry signal is freed";
        }
    }

    TestPeerServerC server_;
    FenxPeerC errors_{"maErrProc", {0x1101}};
};

TEST_F(FenxHelpers, TimerWithValueZeroReportsAndStaysIdle)
{
    CountingTimerC timer(0);
    timer.start();
    EXPECT_FALSE(timer.isRunning());
    ASSERT_TRUE(errors_.waitFor(0x1101, 1));
    const FenxBytes report = errors_.of(0x1101)[0];
    EXPECT_EQ(static_cast<uint32_t>('W'), fenxtest__host(report, 8));
    uint16_t code = 0;
    memcpy(&code, report.data() + 12, 2);
    EXPECT_EQ(75, code);
    EXPECT_EQ(OsLibDeviceSynchFacadeC::getCurrentPid(), fenxtest__host(report, 16));
    EXPECT_EQ(0x66656E78u, fenxtest__host(report, 20)) << "the process name, \"fenx\"";
    EXPECT_EQ(-1, expiriesWithin(200));
}

TEST_F(FenxHelpers, RestartCancelsThePendingTimeout)
{
    CountingTimerC timer(400);
    timer.start();
    usleep(200 * 1000);
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    const long first = expiriesWithin(1200);
    EXPECT_GE(first, 300) << "the first timeout was cancelled";
    EXPECT_EQ(1, timer.expiries);
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(FenxHelpers, NewValueTakesEffectAtTheNextStart)
{
    CountingTimerC timer(100);
    timer.start();
    timer.setTimeoutValue(5000);
    EXPECT_GE(expiriesWithin(1500), 0);
    EXPECT_EQ(1, timer.expiries);
    EXPECT_EQ(5000u, timer.getTimeoutValue());
}

TEST_F(FenxHelpers, StopAfterTheExpiryTakesTheSignalBack)
{
    CountingTimerC timer(50);
    timer.start();
    usleep(300 * 1000);
    timer.stop();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(-1, expiriesWithin(300)) << "the kernel gives a fired timeout back on cancel";
    EXPECT_EQ(0, timer.expiries);
}

TEST_F(FenxHelpers, AnExpiryNamingNoLiveTimerIsConsumed)
{
    ArLibTimerC* gone = nullptr;
    {
        CountingTimerC timer(50);
        gone = &timer;
    }
    for (ArLibTimerC* address : {gone, static_cast<ArLibTimerC*>(nullptr)}) {
        auto* sig = static_cast<ArLibTimerExpiryS*>(
            OsLibDeviceSynchFacadeC::allocSigClear(sizeof(ArLibTimerExpiryS), ArLibTimerExpirySig));
        sig->timer = address;
        SigRec* received = reinterpret_cast<SigRec*>(sig);
        EXPECT_TRUE(ArLibTimerC::handleSig(received));
        EXPECT_EQ(nullptr, received);
    }
    SigRec* other = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(8, 0x1201));
    EXPECT_FALSE(ArLibTimerC::handleSig(other));
    EXPECT_NE(nullptr, other) << "other signals are left alone";
    OsLibDeviceSynchFacadeC::freeBuf(&other);
}

TEST_F(FenxHelpers, FillBufferOfCapacityFour)
{
    ArLibFillBufferC buffer(4);
    unsigned char data[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(4u, buffer.getSize());
    EXPECT_EQ(4u, buffer.putData(data, 6));
    EXPECT_TRUE(buffer.isFull());
    EXPECT_EQ(0u, buffer.deleteData(0));
    unsigned char byte = 0;
    EXPECT_EQ(1u, buffer.getByte(byte));
    EXPECT_EQ(1, byte);
    EXPECT_EQ(0u, buffer.putByte(9)) << "no filling once draining began";
    EXPECT_EQ(3u, buffer.getFillLevel());
    for (unsigned char expected : {2, 3, 4}) {
        EXPECT_EQ(1u, buffer.getByte(byte));
        EXPECT_EQ(expected, byte);
    }
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(0u, buffer.getByte(byte));
    EXPECT_EQ(2u, buffer.putBytes(7, 2)) << "filling again from position 0";
    EXPECT_EQ(2u, buffer.putData(data, 2));
    EXPECT_EQ(0u, buffer.putByte(1));
    unsigned char out[8] = {};
    EXPECT_EQ(2u, buffer.getData(out, 2));
    EXPECT_EQ(7, out[1]);
    EXPECT_EQ(1u, buffer.deleteData(1));
    EXPECT_EQ(1u, buffer.getData(out, 8));
    EXPECT_EQ(2, out[0]);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(1u, buffer.putByte(5));
}

TEST_F(FenxHelpers, DeletingNothingKeepsFillingEnabled)
{
    ArLibFillBufferC buffer(4);
    EXPECT_EQ(1u, buffer.putByte(1));
    EXPECT_EQ(0u, buffer.deleteData(0));
    EXPECT_EQ(2u, buffer.putBytes(2, 2));
    EXPECT_EQ(3u, buffer.getFillLevel());
}

}  // namespace
