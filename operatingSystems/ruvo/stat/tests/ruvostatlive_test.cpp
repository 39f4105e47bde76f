// ruvostat against a real kernel server whose processes wait in receives with
// filters, hold queued signals, pending hunts, attaches and timeouts. The
// columns that change from run to run (thread ids, references, remaining
// time) are masked and known spids are replaced by their process names.

#include "support/runtool.h"
#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace ruvostatlive_test {

const uint32_t readySig = 0x7777;
const uint32_t quitSig = 0xABCD;
const uint32_t limitMs = 5000;
const char* const longName = "waiterSixWithANameLongerThanTheThreadRecordHolds";

void* signalOf(RuvoLibEndpoint* me, uint32_t sigNo, uint32_t size) {
  return ruvo__allocFL(__FILE__, __LINE__, me, size, sigNo);
}

// A process of the scene: opens name, says ready to the tester and then
// does its part, which ends blocked in a receive.
void sceneProcess(const char* name, const std::function<void(RuvoLibEndpoint*)>& part) {
  RuvoLibEndpoint* me = testpeers__open(name);
  if (me == nullptr) return;
  const uint32_t tester = testpeers__hunt(me, "tester", 60000);
  if (tester == 0) return;
  testpeers__send(me, tester, readySig);
  part(me);
}

void receiveWith(RuvoLibEndpoint* me, std::vector<uint32_t> numbers, uint32_t milliseconds = 0) {
  numbers.insert(numbers.begin(), static_cast<uint32_t>(numbers.size()));
  void* signal = nullptr;
  if (milliseconds == 0) {
    ruvo__receive(me, &signal, numbers.data());
  } else {
    ruvo__receive_w_tmo(me, &signal, milliseconds, numbers.data());
  }
}

// The program with the scene's processes, one thread each.
pid_t sceneProgram() {
  return testpeers__forkChild([] {
    std::vector<std::thread> threads;
    threads.emplace_back(sceneProcess, "waiterOne", [](RuvoLibEndpoint* me) { receiveWith(me, {0x1001}); });
    threads.emplace_back(sceneProcess, "waiterThree",
                         [](RuvoLibEndpoint* me) { receiveWith(me, {0x1001, 0x1002, 0x1003}, 600000); });
    threads.emplace_back(sceneProcess, longName, [](RuvoLibEndpoint* me) {
      receiveWith(me, {0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006});
    });
    threads.emplace_back(sceneProcess, "holder", [](RuvoLibEndpoint* me) { receiveWith(me, {0x1FFF}); });
    threads.emplace_back(sceneProcess, "hunter", [](RuvoLibEndpoint* me) {
      const uint32_t waiterOne = testpeers__hunt(me, "waiterOne", limitMs);
      void* hunt = signalOf(me, 0x3000, 8);
      ruvo__hunt(me, "nobodyHere", &hunt);
      void* huntFrom = signalOf(me, 0x3001, 8);
      ruvo__hunt_from(me, "ghost", &huntFrom, waiterOne);
      void* timeout = signalOf(me, 0x4000, 12);
      ruvo__request_tmo(me, 100000, &timeout);
      void* attach = signalOf(me, 0x6000, 16);
      ruvo__attach(me, &attach, waiterOne);
      testpeers__send(me, testpeers__hunt(me, "tester", limitMs), readySig);
      receiveWith(me, {quitSig});
    });
    for (std::thread& thread : threads) thread.join();
    return 0;
  });
}

const std::vector<const char*> sceneNames = {"waiterOne", "waiterThree", longName, "holder", "hunter"};

class RuvoStatLive : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start()) << server_.output();
    scene_ = sceneProgram();
    me_ = testpeers__open("tester");
    ASSERT_NE(me_, nullptr);
    // One ready per process, the hunter's second once its requests are made.
    for (size_t i = 0; i < sceneNames.size() + 1; ++i) {
      void* ready = testpeers__waitSignal(me_, readySig, testwait__patienceMs);
      ASSERT_NE(ready, nullptr) << "scene not ready";
      testpeers__free(me_, ready);
    }
    for (const char* name : sceneNames) {
      const uint32_t spid = testpeers__hunt(me_, name, limitMs);
      ASSERT_NE(spid, 0u) << name;
      spids_[spid] = std::string("<") + name + ">";
    }
    spids_[ruvo__get_spid(me_)] = "<tester>";
    const uint32_t holder = testpeers__hunt(me_, "holder", limitMs);
    ASSERT_EQ(testpeers__send(me_, holder, 0x5001, 16), 0);
    ASSERT_EQ(testpeers__send(me_, holder, 0x5002, 20), 0);
    // The server answers a connection's requests in order, so once this
    // answer is back both signals wait in the holder's queue.
    ASSERT_EQ(ruvo__getSpidType(me_, holder), 1);
  }

  void TearDown() override {
    if (scene_ > 0) {
      kill(scene_, SIGKILL);
      testpeers__waitChild(scene_, limitMs);
    }
  }

  // Masked output.
  std::string masked(const std::string& out) const {
    std::string text = std::regex_replace(out, std::regex("(^|\n) *[0-9]+ 0x"), "$1   PID 0x");
    text = std::regex_replace(text, std::regex("(attaRef|huntRef|tmoRef ?):0x[0-9A-F]{8}"), "$1:0x<ref>");
    text = std::regex_replace(text, std::regex("remainTime: +[0-9]+ mS"), "remainTime: <ms> mS");
    for (const auto& [spid, name] : spids_) {
      char hex[16];
      snprintf(hex, sizeof(hex), "0x%08X", spid);
      for (size_t at = text.find(hex); at != std::string::npos; at = text.find(hex)) text.replace(at, 10, name);
    }
    return text;
  }

  // The table split into one group per process (its row and details, masked),
  // by the name at the row's end.
  std::map<std::string, std::string> groups(const std::string& out, const std::string& header) const {
    const size_t nameColumn = 63;
    std::map<std::string, std::string> byName;
    EXPECT_EQ(out.rfind(header, 0), 0u) << out;
    std::istringstream lines(out.substr(std::min(out.size(), header.size())));
    std::string line, name;
    while (std::getline(lines, line)) {
      if (line.rfind("        ", 0) != 0 && line.size() > nameColumn) {
        name = line.substr(nameColumn);
        name.erase(name.find_last_not_of(' ') + 1);
      }
      byName[name] += line + "\n";
    }
    for (auto& [groupName, text] : byName) text = masked(text);
    return byName;
  }

  TestPeerServerC server_;
  pid_t scene_ = -1;
  RuvoLibEndpoint* me_ = nullptr;
  std::map<uint32_t, std::string> spids_;
};

const std::string header = "   PID spid       type    state  queue attach(f/t) hunt  tmo   name\n\n";

struct ExpectS {
  const char* name;
  std::string group;
};

void expectGroups(const std::map<std::string, std::string>& actual, const std::vector<ExpectS>& expected,
                  const std::string& out) {
  for (const ExpectS& e : expected) {
    const auto found = actual.find(e.name);
    ASSERT_NE(found, actual.end()) << e.name << "\n" << out;
    EXPECT_EQ(found->second, e.group) << out;
  }
}

TEST_F(RuvoStatLive, RowsWithoutDetails) {
  const ToolRunS run = runTool({});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto table = groups(run.out, header);
  expectGroups(table,
               {
                   {"waiterOne", "   PID <waiterOne> local   recv   0     0/1         1     0     waiterOne         \n"},
                   {"waiterThree", "   PID <waiterThree> local   recv   0     0/0         0     1     waiterThree       \n"},
                   {"waiterSixWithAName", "   PID <" + std::string(longName) +
                                              "> local   recv   0     0/0         0     0     waiterSixWithAName\n"},
                   {"holder", "   PID <holder> local   recv   2     0/0         0     0     holder            \n"},
                   {"hunter", "   PID <hunter> local   recv   0     1/0         2     1     hunter            \n"},
               },
               run.out);
  EXPECT_EQ(table.count("#RUVO#"), 0u) << "the kernel core only with -+";
  EXPECT_EQ(runTool({"-s"}).out.size(), run.out.size()) << "-s changes nothing";
}

TEST_F(RuvoStatLive, EveryDetailGroup) {
  const ToolRunS run = runTool({"-a", "-f", "-H", "-q", "-T"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string waiterSix = std::string("<") + longName + ">";
  expectGroups(
      groups(run.out, header),
      {
          {"waiterOne",
           "   PID <waiterOne> local   recv   0     0/1         1     0     waiterOne         \n"
           "        Attach supervise:\n"
           "         [attaRef:0x<ref> sigNo:0x00006000   size:   16    invoker:<hunter>]\n"
           "        Pending hunts:\n"
           "         [huntRef:0x<ref> sigNo:0x00003001   size:    8 owner:<hunter> from name:ghost]\n"
           "        Filters:\n"
           "         recv[  1]  sigNo 0x00001001\n"},
          {"waiterThree",
           "   PID <waiterThree> local   recv   0     0/0         0     1     waiterThree       \n"
           "        Timer running:\n"
           "         [tmoRef :0x<ref> sigNo:0x000000F0   size:    4   remainTime: <ms> mS]\n"
           "        Filters:   and timeout tmoRef:0x<ref>  600000 mS\n"
           "         recv[  3] sigNos 0x00001001 0x00001002 0x00001003\n"},
          {"waiterSixWithAName",
           "   PID " + waiterSix + " local   recv   0     0/0         0     0     waiterSixWithAName\n" +
               "        Filters:\n"
               "         recv[  6] sigNos \n"
               "                0         0x00002001\n"
               "                1         0x00002002\n"
               "                2         0x00002003\n"
               "                3         0x00002004\n"
               "                4         0x00002005\n"
               "                5         0x00002006\n"},
          {"holder",
           "   PID <holder> local   recv   2     0/0         0     0     holder            \n"
           "        Filters:\n"
           "         recv[  1]  sigNo 0x00001FFF\n"
           "        Signal queue:\n"
           "         [position:0000      sigNo:0x00005001   size:   16   from:<tester>]\n"
           "         [position:0001      sigNo:0x00005002   size:   20   from:<tester>]\n"},
          {"hunter",
           "   PID <hunter> local   recv   0     1/0         2     1     hunter            \n"
           "        Attach invoke:\n"
           "         [attaRef:0x<ref> sigNo:0x00006000   size:   16 supervisor:<waiterOne>]\n"
           "        Pending hunts:\n"
           "         [huntRef:0x<ref> sigNo:0x00003000   size:    8 owner:<hunter> .... name:nobodyHere]\n"
           "         [huntRef:0x<ref> sigNo:0x00003001   size:    8 owner:<hunter> .... name:ghost]\n"
           "        Timer running:\n"
           "         [tmoRef :0x<ref> sigNo:0x00004000   size:   12   remainTime: <ms> mS]\n"
           "        Filters:\n"
           "         recv[  1]  sigNo 0x0000ABCD\n"},
      },
      run.out);
  // The hunter's 100 s timer was asked for a moment ago.
  std::smatch remain;
  ASSERT_TRUE(std::regex_search(run.out, remain, std::regex("sigNo:0x00004000   size:   12   remainTime: +([0-9]+) mS")));
  EXPECT_LE(std::stoul(remain[1]), 100000u);
  EXPECT_GT(std::stoul(remain[1]), 80000u);
}

TEST_F(RuvoStatLive, CrashTimeCommandLine) {
  const ToolRunS run = runTool({"-f", "-q", "-H", "-s", "-T", "-l", "60"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto table = groups(run.out, header);
  const std::string wide = std::string(longName) + std::string(60 - std::string(longName).size(), ' ');
  ASSERT_EQ(table.count("waiterSixWithAName"), 0u) << "name column is 60 wide, not 18";
  const auto six = table.find(longName);
  ASSERT_NE(six, table.end()) << run.out;
  EXPECT_EQ(six->second.substr(0, six->second.find('\n')),
            "   PID <" + std::string(longName) + "> local   recv   0     0/0         0     0     " + wide);
  const auto hunter = table.find("hunter");
  ASSERT_NE(hunter, table.end());
  EXPECT_EQ(hunter->second,
            "   PID <hunter> local   recv   0     1/0         2     1     hunter" + std::string(54, ' ') + "\n" +
                "        Pending hunts:\n"
                "         [huntRef:0x<ref> sigNo:0x00003000   size:    8 owner:<hunter> .... name:nobodyHere]\n"
                "         [huntRef:0x<ref> sigNo:0x00003001   size:    8 owner:<hunter> .... name:ghost]\n"
                "        Timer running:\n"
                "         [tmoRef :0x<ref> sigNo:0x00004000   size:   12   remainTime: <ms> mS]\n"
                "        Filters:\n"
                "         recv[  1]  sigNo 0x0000ABCD\n")
      << "no attach details without -a";
  EXPECT_NE(table.at("holder").find("Signal queue:"), std::string::npos);
}

TEST_F(RuvoStatLive, ExtraOptionsShowTheKernelCoreAndConnChangesNothing) {
  const ToolRunS run = runTool({"-+", "-+conn", "192.0.2.1", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto table = groups(run.out, header);
  ASSERT_EQ(table.count("#RUVO#"), 1u) << run.out;
  EXPECT_NE(table.at("#RUVO#").find(" osCore  "), std::string::npos);
  EXPECT_EQ(table.count("holder"), 1u);
}

}  // namespace
