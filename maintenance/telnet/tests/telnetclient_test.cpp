// Debian's telnet client, driven by expect, logs in to a monitor session
// served through the socket bridge; the test's thread pumps the session
// meanwhile.

#include "support/telnetTestSupport.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <set>

namespace telnetclient_test {

class TelnetClient : public TelnetTest {
 protected:
  // Runs an expect script against the listener's port while pumping; its
  // output and exit status.
  std::pair<std::string, int> expect(const std::string& body) {
    const std::string script = rooted("/session.exp");
    std::ofstream(script) << "set timeout 15\n"
                          << "spawn telnet 127.0.0.1 " << bridge_.tcpPort(1077) << "\n"
                          << body;
    const std::string command = "expect -f " + script + " 2>&1";
    auto run = std::async(std::launch::async, [command] {
      FILE* pipe = popen(command.c_str(), "r");
      std::string text;
      char buffer[512];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
      return std::make_pair(text, WEXITSTATUS(pclose(pipe)));
    });
    pumpUntil([&] { return run.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 40000);
    return run.get();
  }
};

TEST_F(TelnetClient, LogsInWithStarsAndLeaves) {
  const auto [output, status] = expect(
      "expect \"Username: \"\n"
      "send \"admin\\r\"\n"
      "expect \"Password: \"\n"
      "send \"secret\\r\"\n"
      "expect \"MAIN MENU\"\n"
      "send \"x\\r\"\n"
      "expect \"Goodbye - Main\"\n"
      "expect eof\n"
      "exit 0\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("Username: admin\r\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Password: ******\r\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("secret"), std::string::npos);
  // No negotiation loop: after its opening the session said each thing
  // about an option once.
  std::set<std::pair<int, int>> said;
  const std::vector<SktBridgeBytes> sends = bridge_.received(0x4B08);
  ASSERT_FALSE(sends.empty());
  EXPECT_EQ(std::string(sends[0].begin() + 76, sends[0].end()).substr(0, 9),
            std::string("\xff\xfe\x01\xff\xfb\x01\xff\xfb\x03"));
  for (auto send = sends.begin() + 1; send != sends.end(); ++send) {
    const size_t end = 76 + oseltest__field<uint16_t>(*send, 68);
    for (size_t i = 76; i + 2 < end && (*send)[i] == 255; i += 3)
      EXPECT_TRUE(said.insert({(*send)[i + 1], (*send)[i + 2]}).second)
          << int((*send)[i + 1]) << " " << int((*send)[i + 2]);
  }
  EXPECT_FALSE(said.empty());
  ASSERT_EQ(acm_.received(0xAA31).size(), 1u);
  EXPECT_EQ(AcmPeerC::password(acm_.received(0xAA31)[0]), "secret");
  EXPECT_TRUE(acm_.waitFor(0xAA02, 1));
}

TEST_F(TelnetClient, AWrongPasswordIsRefusedAndTheConnectionClosedThreeSecondsLater) {
  const auto started = std::chrono::steady_clock::now();
  const auto [output, status] = expect(
      "expect \"Username: \"\n"
      "send \"admin\\r\"\n"
      "expect \"Password: \"\n"
      "send \"wrong\\r\"\n"
      "expect \"Sorry, incorrect login\"\n"
      "expect eof\n"
      "exit 0\n");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("Password: *****\r\nSorry, incorrect login\r\n"), std::string::npos) << output;
  EXPECT_GE(took.count(), 3000);
  ASSERT_EQ(acm_.received(0xAA31).size(), 1u);
  EXPECT_TRUE(acm_.received(0xAA02).empty());
}

}  // namespace
