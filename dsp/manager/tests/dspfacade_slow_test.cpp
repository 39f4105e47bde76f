// The facade's count request on a node whose DSP manager never comes: each
// of its four attempts waits out the kernel hunt.

#include "support/dspFacadeProgram.h"

#include "exchangesim.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

TEST(DspFacadeSlow, ACountRequestToAManagerThatIsNotThereFailsAfterFourAttempts)
{
    TestPeerServerC server;
    ASSERT_TRUE(server.start());
    ExchangeSimC exchange;
    ASSERT_TRUE(exchange.start());
    RuvoLibEndpoint* me = testpeers__open("ctl");
    ASSERT_NE(nullptr, me);
    {
        DspFacadeProgramC facade;
        ASSERT_TRUE(facade.start(me));
        std::string zeros = "counts";
        for (int i = 0; i < 30; ++i) zeros += " 0";
        EXPECT_EQ(zeros, facade.call("count 0 4 2", 60000));
        EXPECT_NE(std::string::npos,
                  facade.ramlog().find(
                      "CR: Node 0: DspResourceCountReq sent to peer FAILED (slot 4 dspid 2) after 4 attempt(s)\n"))
            << facade.ramlog();
        EXPECT_NE(std::string::npos,
                  facade.ramlog().find("CR: Node 0: DspResourceCountReq FAILED for slot 4 dspId 2: Unable to send signal\n"));
    }
    ruvo__close(me);
}
