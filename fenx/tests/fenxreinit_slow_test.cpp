// After the loss of the daemon fenx tries again after 15 s when it was
// logged in and after 3 s when it was not.

#include "support/fenxTestSupport.h"

#include "qavdwupcom.h"

#include <chrono>

namespace fenxreinit_slow_test {

using Clock = std::chrono::steady_clock;

// Milliseconds from the drop until the library's next connection, -1 when
// none came.
long reconnectAfterDrop(DwupcomDaemonC& daemon)
{
    const size_t before = daemon.requests(REQUEST_CODE_UUID).size();
    const auto dropped = Clock::now();
    daemon.dropClient();
    if (!daemon.waitFor(REQUEST_CODE_UUID, before + 1)) return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - dropped).count();
}

TEST_F(FenxTest, LoggedInRetriesAfter15Seconds)
{
    const long ms = reconnectAfterDrop(*daemon_);
    ASSERT_GE(ms, 0) << "no new connection";
    EXPECT_GE(ms, 14500);
    EXPECT_LE(ms, 20000) << "the retry came " << ms - 15000 << " ms after its 15 s";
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
        const long ms = reconnectAfterDrop(*daemon_);
        ASSERT_GE(ms, 0) << "no new connection, attempt " << attempt;
        EXPECT_GE(ms, 2500) << attempt;
        EXPECT_LE(ms, 7000) << "attempt " << attempt << ": the retry came " << ms - 3000 << " ms after its 3 s";
    }
    EXPECT_EQ(0, connectionState());
}

}  // namespace
