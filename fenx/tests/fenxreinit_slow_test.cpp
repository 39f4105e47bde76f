// After the loss of the daemon fenx tries again after 15 s when it was
// logged in and after 3 s when it was not.

#include "support/fenxTestSupport.h"

#include "qavdwupcom.h"
#include "ruvolibbuffer.h"
#include "testpeersprocess.h"
#include "testtime.h"

#include <vector>

namespace fenxreinit_slow_test {

// Milliseconds from the drop until the library's next connection, -1 when
// none came.
double reconnectAfterDrop(DwupcomDaemonC& daemon)
{
    const size_t before = daemon.requests(REQUEST_CODE_UUID).size();
    const double dropped = testtime__nowMs();
    daemon.dropClient();
    if (!daemon.waitFor(REQUEST_CODE_UUID, before + 1)) return -1;
    return testtime__nowMs() - dropped;
}

// How late a kernel timeout of ms reaches the test's own process, as the
// re-initialisation timer's reaches the gateway.
double timeoutLateness(RuvoLibEndpoint* me, uint32_t ms)
{
    const uint32_t expiry = 0x1200;
    void* signal = ruvo__allocFL(__FILE__, __LINE__, me, 4, expiry);
    const double start = testtime__nowMs();
    EXPECT_NE(ruvo__request_tmo(me, ms, &signal), 0u);
    void* expired = testpeers__waitSignal(me, expiry, ms + testwait__patienceMs);
    const double took = testtime__nowMs() - start;
    EXPECT_NE(expired, nullptr);
    if (expired != nullptr) testpeers__free(me, expired);
    return testtime__lateness({took}, ms);
}

TEST_F(FenxTest, LoggedInRetriesAfter15Seconds)
{
    const double reference = timeoutLateness(me_, 15000);
    const double ms = reconnectAfterDrop(*daemon_);
    ASSERT_GE(ms, 0) << "no new connection";
    EXPECT_EQ("", testtime__once(ms, 15000, reference));
    EXPECT_TRUE(waitConnected()) << "logged in again";
    EXPECT_EQ(2u, daemon_->requests(REQUEST_CODE_LOGIN_LOCAL).size());
}

class FenxNotLoggedIn : public FenxTest {
protected:
    void SetUp() override
    {
        FenxOptionsS options;
        options.answerLogin = false;
        startAll(options);
        ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_LOGIN_LOCAL, 1));
    }
};

TEST_F(FenxNotLoggedIn, RetriesAfter3SecondsAgainAndAgain)
{
    const double reference = timeoutLateness(me_, 3000);
    // Each retry not before its 3 s; their median late only by the
    // reference and a share: one retry the loaded machine held up moves
    // no median, a slow timer moves them all.
    std::vector<double> retries;
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const double ms = reconnectAfterDrop(*daemon_);
        ASSERT_GE(ms, 0) << "no new connection";
        EXPECT_GE(ms, 3000) << "before its 3 s";
        retries.push_back(ms);
    }
    EXPECT_EQ("", testtime__once(testtime__median(retries), 3000, reference));
    EXPECT_EQ(0, connectionState());
}

}  // namespace
