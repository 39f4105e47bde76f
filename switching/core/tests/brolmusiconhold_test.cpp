// Music-on-hold settings and satellite registration at the switching
// process: the system database's music-on-hold entries at start-up and on
// registration (0x6C40), the own node's settings (0x6C2B to 0x6C2D) with
// the music volume to the hardware, and what a satellite leaves alone.

#include "support/brolCalls.h"

#include <cstring>

namespace brolmusiconhold_test {

using namespace brolCalls;

const uint16_t localNode = 3;
const uint16_t unknownNode = 9;
const uint32_t createMoh = 0xBD01;
const uint32_t destroyMoh = 0xBD02;
const uint32_t hardwareCall = 0xDE00;
const uint32_t settingsSig = 0x6C2B;
const uint32_t fileNameSig = 0x6C2C;
const uint32_t ipPhonesSig = 0x6C2D;
const uint32_t registrationSig = 0x6C40;

ExsimBytes settings(uint16_t node, uint8_t source, uint8_t volume)
{
  ExsimBytes bytes = broltest__signal(settingsSig, 16);
  broltest__putNet16(bytes, 10, node);
  bytes[12] = source;
  bytes[13] = volume;
  return bytes;
}

// withNul false: the name runs to the signal's end.
ExsimBytes fileName(uint16_t node, const std::string& name, bool withNul = true)
{
  ExsimBytes bytes = broltest__signal(fileNameSig, 12 + name.size() + (withNul ? 5 : 0));
  broltest__putNet16(bytes, 10, node);
  memcpy(bytes.data() + 12, name.data(), name.size());
  return bytes;
}

ExsimBytes ipPhones(uint16_t node, bool on)
{
  ExsimBytes bytes = broltest__signal(ipPhonesSig, 16);
  broltest__putNet16(bytes, 10, node);
  bytes[12] = on ? 1 : 0;
  return bytes;
}

ExsimBytes registration(uint32_t type, uint16_t node)
{
  ExsimBytes bytes = broltest__signal(registrationSig, 16);
  broltest__putNet32(bytes, 8, type);
  broltest__putNet16(bytes, 12, node);
  return bytes;
}

struct RoleS {
  uint32_t startUpType;
  bool satellite;
};

class BrolMusicOnHold : public BrolCallsTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config;
    config.localNode = localNode;
    config.satellite = role_.satellite;
    return config;
  }

  void startAs(const RoleS& role)
  {
    ASSERT_FALSE(startUp(swi_, role.startUpType).empty());
    ASSERT_FALSE(startUp(aux_).empty());
    ASSERT_TRUE(exchange_->waitFor("osLnhSupervisionProc", 0x0C11, 1)) << "the prelude ran to its step 8";
  }

  // The nodes of the system database's music-on-hold requests: 0xBD01
  // has the node at 8, 0xBD02 at 10.
  std::vector<uint16_t> nodesOf(uint32_t sigNo) const
  {
    std::vector<uint16_t> nodes;
    for (const ExsimBytes& got : exchange_->received("smSysServerProc", sigNo))
      nodes.push_back(broltest__net16(got, sigNo == createMoh ? 8 : 10));
    return nodes;
  }

  // The music volumes set in the hardware (method 48 of the port service).
  std::vector<uint64_t> volumes() const
  {
    std::vector<uint64_t> out;
    for (const ExsimBytes& got : exchange_->received("hdCmpMainProc", hardwareCall)) {
      uint32_t service;
      uint64_t method, volume;
      memcpy(&service, got.data() + 8, 4);
      memcpy(&method, got.data() + 24, 8);
      memcpy(&volume, got.data() + 32, 8);
      if (service == 0 && method == 48) out.push_back(volume);
    }
    return out;
  }

  std::vector<std::string> texts() const
  {
    std::vector<std::string> lines;
    for (const ExsimBytes& got : exchange_->received("crMonSwitchProc", textSig))
      lines.emplace_back(reinterpret_cast<const char*>(got.data()) + 40);
    return lines;
  }

  RoleS role_{2, false};
};

using Nodes = std::vector<uint16_t>;

class BrolMusicStartUp : public BrolMusicOnHold, public ::testing::WithParamInterface<std::pair<RoleS, Nodes>> {
 protected:
  void SetUp() override
  {
    role_ = GetParam().first;
    BrolMusicOnHold::SetUp();
  }
};

TEST_P(BrolMusicStartUp, TheDatabaseEntriesFollowTheStartUpTypeAndTheRole)
{
  startAs(role_);
  barrier();
  broltest__eventually([&] { return nodesOf(createMoh) == GetParam().second; });
  EXPECT_EQ(nodesOf(createMoh), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Roles, BrolMusicStartUp,
                         ::testing::Values(std::make_pair(RoleS{1, false}, Nodes{0, localNode}),
                                           std::make_pair(RoleS{2, false}, Nodes{localNode}),
                                           std::make_pair(RoleS{1, true}, Nodes{0}),
                                           std::make_pair(RoleS{2, true}, Nodes{})));

TEST_F(BrolMusicOnHold, RegistrationOfASatelliteOnTheMaster)
{
  startAs(role_);
  tracing(true);
  struct CaseS {
    uint32_t type;
    uint16_t node;
    Nodes created;
    Nodes destroyed;
    const char* text;
  };
  const std::vector<CaseS> cases = {
      {0, 5, {localNode, 5}, {}, nullptr},
      {1, 6, {localNode, 5, 6}, {}, nullptr},
      {2, 7, {localNode, 5, 6}, {7}, nullptr},
      {7, 8, {localNode, 5, 6}, {7}, "Unknown registration type 7"},
  };
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.type);
    const size_t textsBefore = texts().size();
    send(swi_, registration(c.type, c.node));
    barrier();
    // The system database's peer takes its signals on a thread of its own.
    broltest__eventually([&] { return nodesOf(createMoh) == c.created && nodesOf(destroyMoh) == c.destroyed; });
    EXPECT_EQ(nodesOf(createMoh), c.created);
    EXPECT_EQ(nodesOf(destroyMoh), c.destroyed);
    // The monitor's peer may get the text after the barrier's answer came.
    const size_t wanted = textsBefore + (c.text != nullptr ? 1 : 0);
    broltest__eventually([&] { return texts().size() >= wanted; });
    const std::vector<std::string> got = texts();
    const std::vector<std::string> added(got.begin() + textsBefore, got.end());
    EXPECT_EQ(added, c.text != nullptr ? std::vector<std::string>{c.text} : std::vector<std::string>{});
  }
  EXPECT_TRUE(silent(failureSig, 200)) << "never answered";
}

TEST_F(BrolMusicOnHold, OwnNodeSettingsSetTheHardwareVolumeAndOtherNodesUnknownGetNothing)
{
  startAs(role_);
  send(swi_, settings(localNode, 2, 17));
  send(swi_, settings(localNode, 4, 0));
  send(swi_, fileName(localNode, "/tmp/x.wav"));
  send(swi_, ipPhones(localNode, false));
  send(swi_, settings(unknownNode, 2, 18));
  send(swi_, fileName(unknownNode, "y.wav"));
  send(swi_, ipPhones(unknownNode, true));
  // Too short for their fields, or a name without its end.
  send(swi_, broltest__signal(settingsSig, 12));
  send(swi_, fileName(localNode, "z.wav", false));
  barrier();
  ASSERT_TRUE(broltest__eventually([&] { return volumes().size() >= 2; }));
  EXPECT_EQ(volumes(), (std::vector<uint64_t>{17, 0}));
  EXPECT_TRUE(silent(failureSig, 200)) << "never answered";
  EXPECT_TRUE(reports().empty()) << reports().front().code << " " << std::hex << reports().front().p1;
  const std::string ramlog = program_.ramlog();
  EXPECT_NE(ramlog.find("brol: signal 0x6c2b shorter than 16 bytes dropped"), std::string::npos) << ramlog;
  EXPECT_NE(ramlog.find("brol: signal 0x6c2c shorter than 18 bytes dropped"), std::string::npos) << ramlog;
}

class BrolMusicOnSatellite : public BrolMusicOnHold {
 protected:
  BrolMusicOnSatellite() { role_.satellite = true; }
};

TEST_F(BrolMusicOnSatellite, RegistrationsAndOtherNodesAreLeftAlone)
{
  startAs(role_);
  for (uint32_t type : {0u, 1u, 2u, 7u}) send(swi_, registration(type, 5));
  send(swi_, settings(unknownNode, 2, 18));
  send(swi_, fileName(unknownNode, "y.wav"));
  send(swi_, ipPhones(unknownNode, true));
  send(swi_, settings(localNode, 2, 19));
  barrier();
  ASSERT_TRUE(broltest__eventually([&] { return !volumes().empty(); }));
  EXPECT_EQ(volumes(), (std::vector<uint64_t>{19}));
  EXPECT_EQ(nodesOf(createMoh), Nodes{});
  EXPECT_EQ(nodesOf(destroyMoh), Nodes{});
  EXPECT_TRUE(reports().empty());
}

}  // namespace
