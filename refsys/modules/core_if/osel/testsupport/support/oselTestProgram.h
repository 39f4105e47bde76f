#pragma once
// The test program (the shared main with a thread list of its own) run as a
// child process against the test's private kernel server, and the commands
// its threads answer.

#include "program/oseltestprotocol.h"
#include "ruvolib.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct OselChildOptionsS {
  bool realTime = false;     // without OSEL_NO_RT: real SCHED_FIFO
  bool closeStdout = false;  // starts with descriptor 1 closed
  int hookMs = 0;            // holds the start-up hook back
};

class OselTestProgramC {
 public:
  explicit OselTestProgramC(const OselChildOptionsS& options = {});
  ~OselTestProgramC();  // kills a program still running
  OselTestProgramC(const OselTestProgramC&) = delete;
  OselTestProgramC& operator=(const OselTestProgramC&) = delete;

  // Starts it; true once its threads run ("start threads now").
  bool start();
  pid_t pid() const { return pid_; }
  void signal(int sig) const;
  // Wait status, -1 when it did not end within the limit (then killed).
  int wait(int limitMs);
  std::string out() const;
  std::string err() const;
  std::string syslog() const;  // the OSEL_SYSLOG_FILE copy
  bool waitForOutput(const std::string& text, int limitMs) const;

 private:
  OselChildOptionsS options_;
  std::string dir_;
  pid_t pid_ = -1;
};

// A started test program against the test's private kernel server, with the
// test's own process "ctl" and the program's first thread hunted.
class OselRunningProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start()) << server_.output();
    ASSERT_TRUE(program_.start()) << program_.err();
    me_ = testpeers__open("ctl");
    ASSERT_NE(me_, nullptr);
    alpha_ = testpeers__hunt(me_, "tpAlphaProc", testwait__patienceMs);
    ASSERT_NE(alpha_, 0u);
  }

  TestPeerServerC server_;
  OselTestProgramC program_;
  RuvoLibEndpoint* me_ = nullptr;
  uint32_t alpha_ = 0;
};

struct OselTaskS {
  pid_t tid;
  std::string name;  // as the system shows it: at most 15 characters
  int policy;
  int rtPriority;
};

// The threads of a process as /proc shows them.
std::vector<OselTaskS> oseltest__tasks(pid_t pid);
// The task whose name is name (cut to 15 characters); tid -1 when none.
OselTaskS oseltest__task(pid_t pid, const std::string& name);
// How many tasks have names that begin with prefix.
int oseltest__countTasks(pid_t pid, const std::string& prefix);

// Sends a command to process to and waits for its answer text; empty when
// none came within the limit.
std::string oseltest__command(RuvoLibEndpoint* me, uint32_t to, uint32_t command, const std::string& argument = "",
                              uint32_t limitMs = testwait__patienceMs);

// Counts occurrences of text.
int oseltest__occurrences(const std::string& haystack, const std::string& text);

// Polls until check is true or the limit passed; answers check's last value.
inline bool oseltest__eventually(const std::function<bool()>& check, int limitMs = testwait__patienceMs)
{
  return testwait__until(check, limitMs);
}
