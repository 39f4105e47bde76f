// Sends by node name and by node to a process on a second kernel server, linked
// to the first over loopback as the program that configures links would. A link
// comes up within seconds: the test servers' connect delay is short.

#include "support/oselFacadeTestProgram.h"

#include <sys/wait.h>

namespace osfacade_link_slow_test {

using namespace fptest;

const char peerNodeName[] = "nodeB";
const uint16_t peerNode = 2;
const int linkUpMs = 90000;
const uint32_t supervisionMs = 3000;

bool createLink(const char* linkName, uint16_t port)
{
    return testpeers__createLink(linkName, port, supervisionMs);
}

class FacadeLink : public FacadeTestBase {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peerServer_.start()) << peerServer_.output();
        const uint16_t ownLinkPort = server_.config().linkPort();
        const TestPeerConfigC& peerConfig = peerServer_.config();
        // The peer node's "maSynProc", in a child with a library of its own:
        // it links back and ends with 0 once both sends have arrived.
        peer_ = testpeers__forkChild([&peerConfig, ownLinkPort] {
            peerConfig.useInThisProcess();
            RuvoLibEndpoint* target = testpeers__open("maSynProc");
            if (target == nullptr || !createLink("nodeA", ownLinkPort)) return 2;
            for (int got = 0; got < 2; ++got) {
                void* sig = testpeers__waitSignal(target, fp::sentSignal, linkUpMs);
                if (sig == nullptr) return 3 + got;
                testpeers__free(target, sig);
            }
            return 0;
        });
        FacadeTestBase::SetUp();
        ASSERT_TRUE(createLink(peerNodeName, peerConfig.linkPort()));
    }

    TestPeerServerC peerServer_;
    pid_t peer_ = -1;
};

TEST_F(FacadeLink, SendByNodeNameAndByNodeReachTheLinkedServer)
{
    startAll();
    // The test waits for the link itself: hunts that give up while it comes
    // up leave late answers behind, which later hunts would take.
    const std::string remote = std::string(peerNodeName) + "/maSynProc";
    ASSERT_NE(0u, testpeers__hunt(me_, remote.c_str(), linkUpMs));
    // The program's sends hunt for a second at most: they go once its own
    // hunt finds the remote process in time.
    ASSERT_TRUE(eventually([&] { return command(procs_[0], fp::cmdProcess, remote).rfind("undef=0 ", 0) == 0; },
                           linkUpMs));
    EXPECT_EQ("sent=1", command(procs_[0], fp::cmdSendByNodeName, std::string(peerNodeName) + " 13"));
    sendNodeEvent(sigNodeAdded, peerNode, 1, peerNodeName);
    EXPECT_EQ("sent=1", command(procs_[0], fp::cmdSendByNode, std::to_string(peerNode) + " 13"))
        << program_.ramlog();
    // The peer ends once both sends have crossed the link.
    const int status = testpeers__waitChild(peer_, linkUpMs);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(capture_.of(fp::sentSignal).empty()) << "nothing reached this node's maSynProc";
}

}  // namespace
