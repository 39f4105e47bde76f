// The one-shot timer and the fill buffer, run in the test's own thread as
// the layer's main process against a private kernel server, with a peer
// playing the error process.

#include "support/fenxTestSupport.h"

#include "ArLibFillBufferC.h"
#include "ArLibOctets.h"
#include "ArLibTimerC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "oselstartup.h"
#include "oselthread.h"
#include "oselthreaddata.h"

#include <chrono>
#include <sys/syscall.h>
#include <unistd.h>

namespace fenxhelpers_test {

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

TEST_F(FenxHelpers, OctetsOfTheCommonModuleRecord)
{
    // 52 bytes: room for 4 octets.
    auto* rec = static_cast<ModCommonRec*>(OsLibDeviceSynchFacadeC::allocSig(52, 0x4242));
    ASSERT_NE(nullptr, rec);
    memset(rec->bytes + 4, 0x55, 48);
    arLibInitSig(rec, 2);
    EXPECT_EQ(0x4242u, fenxtest__host(FenxBytes(rec->bytes, rec->bytes + 8), 0)) << "the number stays";
    for (unsigned at = 4; at < 42; ++at) EXPECT_EQ(at == 18 || at == 19 ? 0xFF : 0, rec->bytes[at]) << at;
    EXPECT_EQ(0, rec->bytes[42]);
    EXPECT_EQ(0, rec->bytes[43]);
    EXPECT_EQ(0x55, rec->bytes[44]) << "only the octets asked for are cleared";

    for (unsigned char octet : {'a', 'b', 'c', 'd', 'e'}) arLibWriteNextOctet(rec, octet);
    EXPECT_EQ(4, rec->bytes[20] << 8 | rec->bytes[21]) << "the count stops at the room";
    EXPECT_EQ('a', arLibReadOctet(rec, 1));
    EXPECT_EQ(0, arLibReadOctet(rec, 4)) << "outside the count";
    unsigned position = 0;
    unsigned char octet = 0;
    std::string read;
    while (arLibReadNextOctet(rec, &position, &octet) == 0) read += static_cast<char>(octet);
    EXPECT_EQ("abc", read);
    EXPECT_EQ(3u, position);

    arLibInitSig(rec, 0);
    arLibAppendString(rec, "xyz");
    arLibAppendString(rec, "long");
    EXPECT_EQ(4, rec->bytes[20] << 8 | rec->bytes[21]);
    EXPECT_EQ("xyzl", std::string(reinterpret_cast<char*>(rec->bytes) + 42, 4));
    OsLibDeviceSynchFacadeC::freeBuf(&rec);
}

TEST_F(FenxHelpers, StartUpHandshakeWithOneProcess)
{
    FenxBytes got;
    TestPeerScriptC starter("startee", {{897, [&got](const uint8_t* signal, uint32_t size) {
                                             got.assign(signal, signal + size);
                                             return testpeers__bytes(898);
                                         }}});
    ASSERT_TRUE(starter.start());
    arLibInitStaticProc(OsLibDeviceSynchFacadeC::huntWithTmo("startee", 5000), 7);
    ASSERT_EQ(12u, got.size());
    EXPECT_EQ(7, fenxtest__net32(got, 8));
}

}  // namespace
