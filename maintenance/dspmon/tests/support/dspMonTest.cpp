#include "support/dspMonTest.h"

#include "testwait.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/wait.h>

std::vector<DspPeerDspS> DspMonTest::board() const
{
  DspPeerDspS baseplate = dsppeer__baseplateDsp(0x7000);
  baseplate.counts[80] = 4;  // wave channels
  return {baseplate, dsppeer__moduleDsp(0x7001, 1, 1), dsppeer__moduleDsp(0x7002, 2, 2)};
}

void DspMonTest::SetUp()
{
  ExchangeSimConfigS config;
  config.dspMonitor = false;
  const std::vector<DspPeerDspS> peers = board();
  board_.reset(new DspBoardC(peers, config));
  ASSERT_TRUE(board_->start("../../brol/brol")) << board_->out();
  ASSERT_TRUE(bridge_.start());
  ASSERT_TRUE(acm_.start());
  for (const char* process : {"crSwiContProc", "crDspManProc", "crDspMonProc"}) {
    const ExsimBytes confirmed = board_->startUp(process);
    ASSERT_FALSE(confirmed.empty()) << process << board_->out();
  }
  ASSERT_TRUE(dsps().waitFor([&] { return dsps().eventsOf("register").size() == peers.size(); })) << board_->out();
  ASSERT_NE(port(), 0) << "the monitor listens on 1078";
  char pattern[] = "/tmp/dspmon.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root_ = pattern;
}

void DspMonTest::TearDown()
{
  board_.reset();
  if (!root_.empty()) std::filesystem::remove_all(root_);
}

uint16_t DspMonTest::port() const { return bridge_.tcpPort(1078); }

bool DspMonTest::waitForOutput(const std::string& text, int limitMs) const
{
  return testwait__until(
      [&] {
        std::string written;
        // The data of each send to the socket processes.
        for (const SktBridgeBytes& send : bridge_.received(0x4B08))
          if (send.size() > 76) written.append(send.begin() + 76, send.end());
        return written.find(text) != std::string::npos;
      },
      limitMs, 50);
}

void DspMonTest::toMonitor(const ExsimBytes& bytes) { board_->send(board_->spid("crDspMonProc"), bytes); }

std::string DspMonTest::script(const std::vector<StepS>& steps)
{
  std::string text;
  for (const StepS& step : steps) {
    if (step.pauseMs > 0) text += "after " + std::to_string(step.pauseMs) + "\n";
    text += "send -- {" + step.line + "}\nsend \"\\r\"\n";
    if (!step.waitFor.empty()) text += "expect {\n  -ex {" + step.waitFor + "} {}\n  timeout { exit 3 }\n}\n";
  }
  return text;
}

void DspMonTest::run(const std::vector<StepS>& steps, const std::function<void()>& alongside)
{
  const std::string text = script(steps);
  auto running = std::async(std::launch::async, [this, &text] { return session(text); });
  if (alongside) alongside();
  const RunS done = running.get();
  EXPECT_EQ(done.status, 0) << done.out;
  const std::string out = dspmontest__plain(done.out);
  size_t at = 0;
  for (const StepS& step : steps) {
    SCOPED_TRACE("after the line \"" + step.line + "\"");
    EXPECT_EQ(dspmontest__missing(out, step.shows, at), "") << out.substr(std::min(at, out.size()));
  }
}

DspMonTest::RunS DspMonTest::session(const std::string& script, int limitS)
{
  const std::string path = root_ + "/session.exp";
  // Each step waits for what must come with the patience that a sanitized
  // run on a loaded machine needs; a big board's views take seconds there.
  std::ofstream(path) << "set timeout 30\n"
                      << "spawn telnet 127.0.0.1 " << port() << "\n"
                      << "expect \"Username: \"\nsend \"admin\\r\"\n"
                      << "expect \"Password: \"\nsend \"secret\\r\"\n"
                      << "expect {\n  \"Your choice, please: \" {}\n  timeout { exit 2 }\n}\n"
                      << script << "\nexit 0\n";
  const std::string command = "timeout " + std::to_string(limitS) + " expect -f " + path + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  RunS run{"", -1};
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  run.status = WEXITSTATUS(pclose(pipe));
  return run;
}

std::string dspmontest__plain(const std::string& out)
{
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 11, "\x1b[01;01H\x1b[J") == 0) {
      i += 10;
      continue;
    }
    if (out[i] != '\r') text += out[i];
  }
  return text;
}

std::string dspmontest__missing(const std::string& out, const std::vector<std::string>& texts, size_t& start)
{
  for (const std::string& text : texts) {
    const size_t found = out.find(dspmontest__plain(text), start);
    if (found == std::string::npos) return text;
    start = found + dspmontest__plain(text).size();
  }
  return "";
}
