// Programs connect to the real server, are answered and pinged; frames the
// protocol does not allow end only their own connection.

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "ruvoProtocol.h"
#include "support/ruvoServerProcess.h"

namespace ruvomodules_test {

std::vector<std::string> infoOpenNames(RuvoRawClientC& client, size_t count) {
  std::vector<std::string> names;
  while (names.size() < count) {
    RuvoRawMessageS message;
    if (client.receive(message, testwait__patienceMs) != RuvoRawResultE::ok) break;
    if (message.type() == SC_PING) continue;
    ruvoScInfoOpenRec rec;
    const char* name = nullptr;
    if (message.type() != SC_INFO_OPEN ||
        !ruvoProtocol__readScInfoOpen(message.bytes.data(), message.bytes.size(), rec, name)) {
      names.push_back("unexpected type " + std::to_string(message.type()));
      break;
    }
    names.push_back(name);
  }
  return names;
}

TEST(RuvoModulesTest, InitIsAnsweredWithTheEnvironmentThenOneInfoOpenPerProcessNewestFirst) {
  RuvoServerProcessC server;
  ASSERT_TRUE(server.start());
  auto first = server.connect();
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->init("firstMod"));
  RuvoRawMessageS message;
  ASSERT_EQ(RuvoRawResultE::ok, first->receive(message, testwait__patienceMs));
  ruvoScEnvRec env;
  ASSERT_EQ(SC_ENV, message.type());
  ASSERT_TRUE(message.as(env));
  EXPECT_EQ(72u, message.bytes.size());
  EXPECT_EQ(1, env.one);
  EXPECT_EQ(1024, env.slots);
  EXPECT_NE(0u, env.moduleRef);
  EXPECT_EQ(1u, env.major);
  EXPECT_EQ(2u, env.minor);
  EXPECT_EQ(8u, env.patch);
  RuvoRawMessageS unexpected;
  EXPECT_TRUE(first->nothingFor(300, unexpected)) << "no process exists yet";

  ASSERT_NE(0u, first->openProcess("older"));
  ASSERT_NE(0u, first->openProcess("newer"));

  auto second = server.connect();
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->init("secondMod"));
  ASSERT_EQ(RuvoRawResultE::ok, second->receive(message, testwait__patienceMs));
  ASSERT_EQ(SC_ENV, message.type()) << "the environment comes before any info-open";
  ASSERT_TRUE(message.as(env));
  EXPECT_NE(first->moduleRef(), env.moduleRef);
  EXPECT_EQ((std::vector<std::string>{"newer", "older", "#RUVO#"}), infoOpenNames(*second, 3));
}

TEST(RuvoModulesTest, ASecondInitOnOneConnectionIsRefusedAndTheConnectionGoesOn) {
  RuvoServerProcessC server;
  ASSERT_TRUE(server.start());
  auto client = server.connect();
  ASSERT_NE(0u, client->handshake("once"));
  ASSERT_TRUE(client->init("twice"));
  RuvoRawMessageS message;
  EXPECT_TRUE(client->nothingFor(500, message)) << "answered with type " << message.type();
  EXPECT_NE(0u, client->openProcess("stillServed"));
}

TEST(RuvoModulesTest, ANameLongerThanTheMessageIsReadOnlyWithinTheMessage) {
  RuvoServerProcessC server;
  ASSERT_TRUE(server.start());
  auto client = server.connect();
  std::vector<uint8_t> init = ruvoProtocol__csInit(0, 0, 0, "abc");
  uint16_t claimed = 60000;
  std::memcpy(init.data() + 86, &claimed, sizeof claimed);
  ASSERT_TRUE(client->sendMessage(init));
  RuvoRawMessageS message;
  ASSERT_EQ(RuvoRawResultE::ok, client->waitFor(SC_ENV, message, testwait__patienceMs));
  EXPECT_TRUE(server.alive());
}

TEST(RuvoModulesTest, ProgramsConnectOverTcpWhenTheBindAddressIsConfigured) {
  RuvoServerOptionsS options;
  options.tcp = true;
  RuvoServerProcessC server(options);
  ASSERT_TRUE(server.start());
  auto overTcp = server.connectTcp();
  ASSERT_TRUE(overTcp);
  EXPECT_NE(0u, overTcp->handshake("tcpMod"));
  auto overUds = server.connect();
  ASSERT_TRUE(overUds);
  EXPECT_NE(0u, overUds->handshake("udsMod"));
}

std::vector<uint8_t> header(uint32_t total, uint32_t appended) {
  ruvoProtocol__Header hdr{};
  ruvoProtocol__setRequestHeader(hdr, CS_INIT, 56);
  hdr.lengthAndType = (hdr.lengthAndType & 0xFF000000) | total;
  hdr.appendedLength = appended;
  std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(&hdr), reinterpret_cast<uint8_t*>(&hdr) + sizeof hdr);
  bytes.resize(std::max<size_t>(bytes.size(), 64), 0);
  return bytes;
}

struct BadFrameCase {
  const char* what;
  std::vector<uint8_t> bytes;
  const char* logged;
};

TEST(RuvoModulesTest, AFrameTheProtocolDoesNotAllowClosesOnlyItsConnection) {
  RuvoServerOptionsS options;
  options.printChannels = "print l syslog\n";
  RuvoServerProcessC server(options);
  ASSERT_TRUE(server.start());
  auto served = server.connect();
  ASSERT_NE(0u, served->handshake("served"));

  const std::vector<BadFrameCase> cases = {
      {"garbage", std::vector<uint8_t>(200, 0xA5), "bad message length 10855845"},
      {"length below the header", header(20, 0), "bad message length 20"},
      {"empty frame", header(48, 0), "bad message length 48"},
      {"message above 64000 bytes", header(64001, 0), "bad message length 64001"},
      {"appended part above 64000 bytes", header(56, 64001), "bad appended length 64001"},
      {"init shorter than its fixed part", header(64, 0), "CS_INIT of 64 bytes"},
  };
  for (const BadFrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto bad = server.connect();
    ASSERT_TRUE(bad);
    ASSERT_TRUE(bad->sendBytes(c.bytes.data(), c.bytes.size()));
    RuvoRawMessageS message;
    EXPECT_EQ(RuvoRawResultE::closed, bad->receive(message, testwait__patienceMs));
    EXPECT_NE(std::string::npos, server.syslogText().find(c.logged));
    EXPECT_NE(0u, served->openProcess(c.what[0] == 'g' ? "afterGarbage" : "afterBadFrame"));
  }
  EXPECT_TRUE(server.alive());
  EXPECT_NE(0u, server.connect()->handshake("late"));
  // A log line: level, source file in 20 places, line in 5, text.
  EXPECT_TRUE(std::regex_search(server.syslogText(),
                                std::regex("d ruvO_Cmodule\\.cpp    :[ 0-9]{5}: socket [0-9]+: bad message length 20 ")))
      << server.syslogText();
}

}  // namespace
