// After the loss of the daemon fenx tries again after 15 s when it was
// logged in and after 3 s when it was not.

#include "support/fenxTestSupport.h"

#include "qavdwupcom.h"

#include <chrono>

namespace fenxreinit_slow_test {

using Clock = std::chrono::steady_clock;

// Milliseconds from the drop until the library's next connection.
long reconnectAfterDrop(DwupcomDaemonC& daemon, int limitMs)
{
    const size_t before = daemon.requests(REQUEST_CODE_UUID).size();
    const auto dropped = Clock::now();
    daemon.dropClient();
    if (!daemon.waitFor(REQUEST_CODE_UUID, before + 1, limitMs)) return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - dropped).count();
}

TEST_F(FenxTest, LoggedInRetriesAfter15Seconds)
{
    const long ms = reconnectAfterDrop(*daemon_, 25000);
    EXPECT_GE(ms, 14500);
    EXPECT_LE(ms, 20000);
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
    for (int attempt = 0; attempt < 2; ++attempt) {
        const long ms = reconnectAfterDrop(*daemon_, 10000);
        EXPECT_GE(ms, 2500) << attempt;
        EXPECT_LE(ms, 7000) << attempt;
    }
    EXPECT_EQ(0, connectionState());
}

}  // namespace
