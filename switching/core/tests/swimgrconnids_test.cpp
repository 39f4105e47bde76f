// Connection identifiers of the switch manager, without a kernel: the
// node's role is put into the cache of the system manager's answers.

#include "CrSwiMgrC.h"
#include "CrSwiProxyData.h"

#include <gtest/gtest.h>

#include <vector>

namespace swimgrconnids_test {

void setRole(bool satellite)
{
    CrSwiProxyDataS& data = crswi__proxyData();
    data.localNodeIsSatelliteInitialised = true;
    data.localNodeIsSatellite = satellite;
}

struct AllocationS {
    std::uint32_t id;
    CrConErrorC::SwitchingError error;
};

AllocationS allocate(CrSwiMgrC& manager, std::uint32_t requested = 0)
{
    CrConErrorC result;
    CrSwiMgrC::ConnectionMap::iterator entry;
    std::uint32_t id = requested;
    const bool done = manager.allocateConnectionId(result, id, entry);
    EXPECT_EQ(done, result.getError() == CrConErrorC::NoError);
    if (done) {
        EXPECT_EQ(entry->first, id);
    }
    return {done ? id : 0xDEAD, result.getError()};
}

void release(CrSwiMgrC& manager, std::uint32_t id)
{
    CrConErrorC result;
    ASSERT_TRUE(manager.freeConnectionId(result, id)) << id;
}

TEST(CrSwiMgrConnectionIds, TheMasterStepsBy256SkipsWhatIsInUseAndWraps)
{
    setRole(false);
    CrSwiMgrC manager(250);
    EXPECT_EQ(allocate(manager).id, 256u);
    EXPECT_EQ(allocate(manager).id, 512u);
    EXPECT_EQ(allocate(manager).id, 768u);
    release(manager, 512);
    // Through the rest of the range, each handed out and freed again: some
    // 16 million steps, checked by plain code that stops at the first that
    // fails; the assertions' own machinery took half of the CPU of a
    // ThreadSanitizer build, which a loaded machine could not give in time.
    std::uint32_t last = 0;
    bool stepped = true;
    do {
        CrConErrorC result;
        CrSwiMgrC::ConnectionMap::iterator entry;
        stepped = manager.allocateConnectionId(result, last, entry) && result.getError() == CrConErrorC::NoError &&
                  entry->first == last && manager.freeConnectionId(result, last);
    } while (stepped && last != 0xFFFFFF00u);
    ASSERT_TRUE(stepped) << "at or after " << last;
    ASSERT_EQ(last, 0xFFFFFF00u);
    struct StepS {
        char const* what;
        std::uint32_t expected;
    };
    const std::vector<StepS> steps = {
        {"after 0xFFFFFF00", 0},
        {"256 in use is skipped", 512},
        {"768 in use is skipped", 1024},
    };
    for (StepS const& step : steps) EXPECT_EQ(allocate(manager).id, step.expected) << step.what;
    CrConErrorC result;
    EXPECT_FALSE(manager.freeConnectionId(result, 0x1234));
    EXPECT_EQ(result.getError(), CrConErrorC::ConnIdNotFound);
}

TEST(CrSwiMgrConnectionIds, ASatelliteTakesTheIdItWasSentOnce)
{
    setRole(true);
    CrSwiMgrC manager(250);
    EXPECT_EQ(allocate(manager, 0x4500).id, 0x4500u);
    const AllocationS again = allocate(manager, 0x4500);
    EXPECT_EQ(again.error, CrConErrorC::NoConnTableEntries);
    release(manager, 0x4500);
    EXPECT_EQ(allocate(manager, 0x4500).id, 0x4500u) << "the first entry stayed until freed";
}

TEST(CrSwiMgrConnectionIds, ClientIdsMapToTheNodesIds)
{
    setRole(false);
    CrSwiMgrC manager(250);
    manager.storeConnId(0x300, 7);
    manager.storeConnId(0x200, 7);
    manager.storeConnId(0x200, 9);  // the node's id is taken: the old pair stays
    std::uint32_t id = 1;
    std::uint32_t client = 1;
    EXPECT_TRUE(manager.getBrolConnId(7, id));
    EXPECT_EQ(id, 0x200u) << "the node's id that sorts first";
    EXPECT_TRUE(manager.getClientConnId(0x300, client));
    EXPECT_EQ(client, 7u);
    EXPECT_FALSE(manager.getBrolConnId(9, id));
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(manager.getClientConnId(0x400, client));
    EXPECT_EQ(client, 0u);
    manager.removeClientConnId(7);
    EXPECT_TRUE(manager.getBrolConnId(7, id));
    EXPECT_EQ(id, 0x300u);
}

}  // namespace
