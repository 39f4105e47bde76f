// The program refuses bad command lines with the help on standard error and
// status 1, before it opens any connection to the kernel server.

#include "support/runtool.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ruvostatcommand_test {

// A listener where the tool's library would connect; nothing answers it.
class Listener {
 public:
  explicit Listener(const std::string& path) {
    sd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    bound_ = bind(sd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(sd_, 8) == 0;
  }
  ~Listener() { close(sd_); }
  bool bound() const { return bound_; }
  bool contacted() const {
    const int peer = accept(sd_, nullptr, nullptr);
    if (peer < 0) return false;
    close(peer);
    return true;
  }

 private:
  int sd_ = -1;
  bool bound_ = false;
};

TEST(RuvoStatCommand, OptionErrorsPrintTheHelpAndExitWithoutContactingTheServer) {
  TestPeerConfigC config;
  config.useInThisProcess();
  Listener server(config.udsPath());
  ASSERT_TRUE(server.bound());
  const std::vector<std::vector<std::string>> lines = {
      {"-h"}, {"-l"}, {"-l", "5x"}, {"-+conn", "127.0.0.1"}, {"-test", "x"}, {"-+", "-test", "x"},
      {"-+", "-+bad"}, {"-q", "unknown"}, std::vector<std::string>(13, "-f"), std::vector<std::string>(48, "-s"),
  };
  for (const std::vector<std::string>& line : lines) {
    SCOPED_TRACE(line.front() + " ... (" + std::to_string(line.size()) + " words)");
    const ToolRunS run = runTool(line);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("\n+---", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("| usage: ruvostat [one_or_more_options]"), std::string::npos);
    EXPECT_FALSE(server.contacted());
  }
}

}  // namespace
