// brol itself among the exchange's peers and the board's DSP side: its DSP
// manager starts, takes the board's DSPs and answers the statistics.

#include "dspboard.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/wait.h>

TEST(Brol, DspManagerTakesTheBoardsDsps)
{
    DspBoardC board({dsppeer__baseplateDsp(0x7000), dsppeer__moduleDsp(0x7001, 1, 1)});
    ASSERT_TRUE(board.start("brol")) << board.out();
    const ExsimBytes confirmed = board.startUp("crDspManProc");
    ASSERT_EQ(898u, confirmed.empty() ? 0u : dsppeer__get<uint32_t>(confirmed, 0));
    DspDriverPeerC& dsps = board.dsps();
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() == 2; })) << board.out();
    EXPECT_EQ(1u, dsps.eventsOf("ready").size());
    EXPECT_EQ(2u, dsps.eventsOf("announce").size());
    EXPECT_EQ(19, dsps.eventsOf("load").at(0).bytes.at(56));
    ASSERT_TRUE(dsps.waitFor([&] {
        size_t setUps = 0;
        for (const DspPeerCommandS& command : dsps.commandsOf(0)) setUps += command.opcode() == 0x3F ? 1 : 0;
        return setUps == 19;
    }));

    board.send(board.spid("crDspManProc"), dsppeer__signal(0x6C51, 8));
    const ExsimBytes statistics = board.receive(0x6C51);
    ASSERT_EQ(488u, statistics.size());
    EXPECT_EQ(21u, ntohl(dsppeer__get<uint32_t>(statistics, 8 + 4 * 3))) << "tone generators created";
    EXPECT_EQ(19u, ntohl(dsppeer__get<uint32_t>(statistics, 8 + 120 + 4 * 3))) << "the tone bank's allocations";
}

// Run in the AddressSanitizer build too, where anything the program leaves
// unfreed at its end turns the status into a failure.
TEST(Brol, SigtermEndsItWithStatusZeroWhileItsDspsAreInUse)
{
    DspBoardC board({dsppeer__baseplateDsp(0x7000), dsppeer__moduleDsp(0x7001, 1, 1)});
    ASSERT_TRUE(board.start("brol")) << board.out();
    for (const char* process : {"crSwiContProc", "crDspManProc"}) ASSERT_FALSE(board.startUp(process).empty()) << process;
    DspDriverPeerC& dsps = board.dsps();
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() == 2; })) << board.out();
    // A DSP that registers again leaves its first objects retired.
    dsps.registerDsp(0);
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("register").size() == 3; }));
    ASSERT_TRUE(dsps.awaitQuiet()) << "the tone bank is set up again";

    const int status = board.stop(60000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << board.out();
}
