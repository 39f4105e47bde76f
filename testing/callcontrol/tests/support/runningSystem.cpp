#include "support/runningSystem.h"

#include "testpeerschild.h"
#include "testwait.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>

bool runningsystem__eventually(const std::function<bool()>& check, int limitMs)
{
  return testwait__until(check, limitMs, 50);
}

void RunningSystemTest::SetUp()
{
  OselRootTest::SetUp();
  ASSERT_TRUE(server_.start()) << server_.output();
  std::filesystem::create_directories(root_ + "/proc/device-tree");
  std::filesystem::create_directories(root_ + "/home/orbalin/voice");
  oseltest__writeFile(root_ + "/proc/device-tree/model", "CN9130-DLQ8");
  exchange_ = run("testing/exchange/exchangesimulator", "exchange");
  ASSERT_TRUE(said("exchange", "socket processes isSktEventHandlerProc and dlPrcProc run")) << output("exchange");
  ASSERT_TRUE(ralo_.start()) << ralo_.ramlog();
  // brol's requests to the proxy wait for an answer only so long.
  ASSERT_TRUE(ralo_.awaitServing()) << ralo_.ramlog();
  startBrol();
}

void RunningSystemTest::TearDown()
{
  for (pid_t pid : {brol_, exchange_})
    if (pid > 0) {
      kill(pid, SIGTERM);
      testpeers__waitChild(pid, testwait__patienceMs);
    }
  ralo_.kill();
  OselRootTest::TearDown();
}

pid_t RunningSystemTest::run(const std::string& program, const std::string& name,
                             const std::vector<std::string>& arguments)
{
  std::vector<std::string> environment = testpeers__rootedEnvironment(root_);
  // The monitors' listeners on free loopback ports, away from run.sh's.
  environment.push_back("EXSIM_SKT_PORT_OFFSET=" + std::to_string(testpeers__freePort() - 1077));
  return testpeers__runProgram(std::string(getenv("TEST_BINARY_DIR")) + "/" + program, arguments, environment,
                               root_ + "/" + name + ".out");
}

std::string RunningSystemTest::output(const std::string& name) const
{
  return oseltest__readFile(root_ + "/" + name + ".out");
}

bool RunningSystemTest::said(const std::string& name, const std::string& text) const
{
  return runningsystem__eventually([&] { return output(name).find(text) != std::string::npos; });
}

void RunningSystemTest::startBrol() { brol_ = run("brol/brol", "brol"); }
