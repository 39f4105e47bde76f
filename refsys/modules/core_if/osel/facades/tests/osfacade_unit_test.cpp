// Parts of the facades that need no kernel server: the node list, call
// chains and the default interface name.

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhNodeListC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace osfacade_unit_test {

TEST(OsLnhNodeList, PendingStatesFollowTheEvents)
{
    OsLnhNodeListC& list = OsLnhNodeListC::getInstance();
    EXPECT_TRUE(list.nodeIsActive(0)) << "node 0 is there from the start";
    EXPECT_STREQ("", list.getNodeName(0));

    EXPECT_FALSE(list.updateNodeState(7, true));
    EXPECT_EQ(1u, list.nodeGetPendingState(7));
    list.addPeerNode(7, "seven", false);
    EXPECT_EQ(1u, list.nodeGetPendingState(7)) << "adding keeps the pending state";
    EXPECT_FALSE(list.nodeIsActive(7));
    EXPECT_TRUE(list.updateNodeState(7, true));
    EXPECT_EQ(2u, list.nodeGetPendingState(7));
    EXPECT_TRUE(list.nodeIsActive(7));
    list.addPeerNode(7, "renamed", true);
    EXPECT_STREQ("renamed", list.getNodeName(7));
    list.removePeerNode(7);
    EXPECT_EQ(0u, list.nodeGetPendingState(7));
    EXPECT_FALSE(list.nodeExists(7));

    EXPECT_FALSE(list.updateNodeState(9, false));
    EXPECT_EQ(3u, list.nodeGetPendingState(9));
}

TEST(OsLnhNodeList, NodesAbove50AreNeverThere)
{
    OsLnhNodeListC& list = OsLnhNodeListC::getInstance();
    list.addPeerNode(51, "far", true);
    EXPECT_FALSE(list.nodeExists(51));
    EXPECT_FALSE(list.nodeIsActive(51));
    EXPECT_EQ(nullptr, list.getNodeName(51));
    EXPECT_FALSE(list.updateNodeState(60, true));
    EXPECT_EQ(4u, list.nodeGetPendingState(60));
}

TEST(OsLibFacade, PcChainLeavesOutTheInnermostLevels)
{
    void* all[16];
    void* skipped[16];
    const int count = OsLibDeviceSynchFacadeC::getPcChain(all, 16, 1);
    ASSERT_GT(count, 3);
    EXPECT_EQ(count, OsLibDeviceSynchFacadeC::getPcChain(skipped, 16, 2));
    EXPECT_EQ(nullptr, skipped[count - 2]) << "the skipped entries stay empty";
    EXPECT_EQ(all[2], skipped[1]);
    void* none[4];
    OsLibDeviceSynchFacadeC::getPcChain(none, 4, 0);
    for (void* entry : none) EXPECT_EQ(nullptr, entry) << "skip 0 fills nothing";
}

TEST(OsLibFacade, DefaultInterfaceNameIsTheFilesFirstLine)
{
    const std::string root = std::filesystem::temp_directory_path() / ("oselif." + std::to_string(getpid()));
    setenv("OSEL_ROOT", root.c_str(), 1);
    EXPECT_STREQ("", OsLibDeviceSynchFacadeC::getIpV4DefaultIfName()) << "no file";
    std::filesystem::create_directories(root + "/home/orbalin/sw-env");
    std::ofstream(root + "/home/orbalin/sw-env/ip-v4-defaultIfName") << "eth0\nsecond line\n";
    EXPECT_STREQ("eth0", OsLibDeviceSynchFacadeC::getIpV4DefaultIfName()) << "an empty name is read again";
    std::ofstream(root + "/home/orbalin/sw-env/ip-v4-defaultIfName") << std::string(200, 'x');
    EXPECT_STREQ("eth0", OsLibDeviceSynchFacadeC::getIpV4DefaultIfName()) << "a name once read is kept";
    std::filesystem::remove_all(root);
}

TEST(OsLibFacade, LongInterfaceNamesAreCutTo127)
{
    const std::string root = std::filesystem::temp_directory_path() / ("oselif." + std::to_string(getpid()));
    setenv("OSEL_ROOT", root.c_str(), 1);
    std::filesystem::create_directories(root + "/home/orbalin/sw-env");
    std::ofstream(root + "/home/orbalin/sw-env/ip-v4-defaultIfName") << std::string(200, 'x');
    EXPECT_EQ(std::string(127, 'x'), OsLibDeviceSynchFacadeC::getIpV4DefaultIfName());
    std::filesystem::remove_all(root);
}

}  // namespace
