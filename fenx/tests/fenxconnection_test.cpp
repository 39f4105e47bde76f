// The library connection as fenx sees it: login after the UUID answer,
// requests before the login, without a daemon, after an error event and
// after the loss of the daemon.

#include "support/fenxTestSupport.h"

#include "qavdwupcom.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace fenxconnection_test {

const uint16_t alarmLoggedIn = 16876;

DwupcomFrameS datetimeAnswer()
{
    return DwupcomRecordC(MESSAGE_TYPE_DATETIME_GET_RESPONSE, DWUPCOM_DATETIME_GET_RESPONSE_SIZE)
        .word(112, 2026)
        .frame();
}

TEST_F(FenxTest, UuidAnswerWithoutDataBringsTheLoginRecord)
{
    ASSERT_EQ(1u, daemon_->requests(REQUEST_CODE_UUID).size());
    const std::vector<DwupcomFrameS> logins = daemon_->requests(REQUEST_CODE_LOGIN_LOCAL);
    ASSERT_EQ(1u, logins.size());
    const FenxBytes& login = logins[0].bytes;
    ASSERT_EQ(108u, login.size());
    EXPECT_EQ(0u, fenxtest__host(login, 0));
    EXPECT_EQ(3u, fenxtest__host(login, 4));
    EXPECT_EQ("orbalin", fenxtest__text(login, 8, 100));
    EXPECT_TRUE(errors_.waitFor(0x1101, 1));
    EXPECT_EQ(1u, reports('A', alarmLoggedIn)) << "the login raises 'A' 16876";
    EXPECT_NE(std::string::npos, program_.out().find("[FENX] eventCallback: Received UUID_RESPONSE  eventDataP 0x"));
}

TEST_F(FenxTest, InitInterfaceWhileStartedDoesNothing)
{
    request(0xDF05);
    EXPECT_EQ(1u, daemonRequests(REQUEST_CODE_UUID));
    EXPECT_EQ(1, connectionState());
}

TEST_F(FenxTest, AfterErrorCodeOneOrTwoRequestsAreConsumed)
{
    // Code 3 changes nothing.
    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_ERROR_EVENT, DWUPCOM_ERROR_EVENT_SIZE).word(104, 3).frame());
    request(0xDF1E);
    EXPECT_EQ(1u, daemonRequests(REQUEST_CODE_DATETIME_GET));
    EXPECT_EQ(1, connectionState());

    daemon_->send(DwupcomRecordC(MESSAGE_TYPE_ERROR_EVENT, DWUPCOM_ERROR_EVENT_SIZE).word(104, 1).frame());
    ASSERT_TRUE(waitConnected(false));
    for (uint32_t sigNo : {0xDF07u, 0xDF09u, 0xDF0Du, 0xDF13u, 0xDF19u, 0xDF1Cu, 0xDF1Eu}) request(sigNo);
    request(0xDF0F, 12, fenxtest__payload(12, {{8, {64}}}));
    EXPECT_EQ(1u, daemonRequests(REQUEST_CODE_DATETIME_GET));
    EXPECT_EQ(1u, daemon_->requests(REQUEST_CODE_LOGIN_LOCAL).size());
    size_t queries = 0;
    for (const DwupcomFrameS& sent : daemon_->requests()) {
        if (sent.code != REQUEST_CODE_UUID && sent.code != REQUEST_CODE_LOGIN_LOCAL &&
            sent.code != REQUEST_CODE_INSTALLED_SET_APP_VERSION) {
            ++queries;
        }
    }
    EXPECT_EQ(1u, queries) << "only the date-time request made before the error";
    EXPECT_TRUE(answer(0xDF10, 300).empty()) << "a confirmation is not passed on either";

    // The answer to the request made before the error reaches nobody.
    daemon_->send(datetimeAnswer());
    EXPECT_TRUE(answer(0xDF1F, 500).empty());
}

TEST_F(FenxTest, AfterTheLossOfTheDaemonWaitingRequestersAreGone)
{
    request(0xDF1E);
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_DATETIME_GET, 1));
    daemon_->dropClient();
    ASSERT_TRUE(waitConnected(false));

    // Re-initialised from outside at once instead of after 15 s.
    request(0xDF06);
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_UUID, 2));
    ASSERT_TRUE(waitConnected());
    daemon_->send(datetimeAnswer());
    EXPECT_TRUE(answer(0xDF1F, 500).empty()) << program_.out();

    request(0xDF1E);
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_DATETIME_GET, 2));
    daemon_->send(datetimeAnswer());
    EXPECT_EQ(2026, fenxtest__net16(answer(0xDF1F), 10)) << "a request after the reconnection is answered";
}

TEST_F(FenxTest, SigtermEndsTheProgramInOrder)
{
    program_.signal(SIGTERM);
    const int status = program_.wait(testwait__patienceMs);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
}

class FenxBeforeLogin : public FenxTest {
protected:
    void SetUp() override
    {
        FenxOptionsS options;
        options.answerLogin = false;
        startAll(options);
    }
};

TEST_F(FenxBeforeLogin, ConnectionStateIsAnsweredAndRequestsAreConsumed)
{
    ASSERT_TRUE(daemon_->waitFor(REQUEST_CODE_LOGIN_LOCAL, 1));
    request(0xDF0B);
    const FenxBytes state = answer(0xDF0C);
    ASSERT_EQ(12u, state.size());
    EXPECT_EQ(0xDF0Cu, fenxtest__host(state, 0));
    EXPECT_EQ(1, state[8]);
    EXPECT_EQ(0, state[9]);
    EXPECT_EQ(0, state[10]);
    request(0xDF19);
    request(0xDF20);
    EXPECT_EQ(0u, daemonRequests(REQUEST_CODE_NTP_SERVER_GET));
    EXPECT_TRUE(answer(0xDF1A, 300).empty());
    EXPECT_TRUE(answer(0xDF21, 100).empty());
}

class FenxWithoutDaemon : public FenxTest {
protected:
    void SetUp() override
    {
        FenxOptionsS options;
        options.daemon = false;
        startAll(options);
    }
};

TEST_F(FenxWithoutDaemon, RunsUnconnected)
{
    EXPECT_EQ(0, connectionState());
    request(0xDF05);
    request(0xDF06);
    request(0xDF07);
    EXPECT_EQ(0, connectionState());
    EXPECT_TRUE(answer(0xDF08, 300).empty());
}

}  // namespace
