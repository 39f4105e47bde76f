#include "testchild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace {

std::string readAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The exit status of a child that ends within 10 s, else -1.
int exitStatus(pid_t pid) {
  if (!testchild__endsWithin(pid, 10000)) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TestChildSpawn : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/testchild.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST(TestChildEnvironment, SettingsTakeThePlaceOfTheirNamesAndRemovedNamesGo) {
  setenv("TESTCHILD_A", "old", 1);
  setenv("TESTCHILD_AB", "kept", 1);
  setenv("TESTCHILD_C", "removed", 1);
  const std::vector<std::string> environment = testchild__environment({"TESTCHILD_A=new"}, {"TESTCHILD_C"});
  const auto has = [&](const std::string& entry) {
    return std::count(environment.begin(), environment.end(), entry);
  };
  EXPECT_EQ(has("TESTCHILD_A=new"), 1);
  EXPECT_EQ(has("TESTCHILD_A=old"), 0);
  EXPECT_EQ(has("TESTCHILD_AB=kept"), 1);
  EXPECT_EQ(has("TESTCHILD_C=removed"), 0);
  EXPECT_EQ(has(std::string("PATH=") + getenv("PATH")), 1);
}

TEST_F(TestChildSpawn, RunsWithTheEnvironmentStreamsAndDirectoryGiven) {
  const std::vector<std::string> script = {"/bin/sh", "-c", "echo \"$TESTCHILD_X\"; pwd; echo warning >&2"};
  TestChildSpawnS apart;
  apart.outPath = dir_ + "/out";
  apart.errPath = dir_ + "/err";
  apart.workDir = dir_;
  EXPECT_EQ(exitStatus(testchild__spawn(script, {"TESTCHILD_X=given"}, apart)), 0);
  EXPECT_EQ(readAll(dir_ + "/out"), "given\n" + dir_ + "\n");
  EXPECT_EQ(readAll(dir_ + "/err"), "warning\n");

  TestChildSpawnS together;
  together.outPath = dir_ + "/both";
  together.endsWithThread = false;
  EXPECT_EQ(exitStatus(testchild__spawn(script, {"TESTCHILD_X=direct"}, together)), 0);
  EXPECT_EQ(readAll(dir_ + "/both"), "direct\n" + std::filesystem::current_path().string() + "\nwarning\n");

  TestChildSpawnS closed = apart;
  closed.outPath = dir_ + "/closed";
  closed.stdoutClosed = true;
  EXPECT_NE(exitStatus(testchild__spawn({"/bin/sh", "-c", "echo lost || exit 3"}, {}, closed)), 0);
  EXPECT_EQ(readAll(dir_ + "/closed"), "");
}

// Each start from a thread that ends right after it: the child's setting
// must hold even when the thread is gone before the child runs.
TEST_F(TestChildSpawn, EndsWithTheThreadThatStartedItUnlessToldOtherwise) {
  const std::function<pid_t()> spawned = [] { return testchild__spawn({"/bin/sleep", "60"}, {}); };
  const std::function<pid_t()> forked = [] {
    const pid_t pid = testchild__fork();
    if (pid == 0) {
      pause();
      _exit(0);
    }
    return pid;
  };
  std::vector<pid_t> ending;
  for (int round = 0; round < 8; ++round) {
    for (const auto& start : {spawned, forked}) std::thread([&] { ending.push_back(start()); }).join();
  }
  pid_t staying = -1;
  std::thread([&] {
    TestChildSpawnS how;
    how.endsWithThread = false;
    staying = testchild__spawn({"/bin/sleep", "60"}, {}, how);
  }).join();

  ASSERT_GT(staying, 0);
  for (const pid_t pid : ending) {
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(testchild__endsWithin(pid, 5000)) << pid;
  }
  EXPECT_FALSE(testchild__endsWithin(staying, 500));
  ending.push_back(staying);
  for (const pid_t pid : ending) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

TEST_F(TestChildSpawn, NoCoreFilesAndProgramsThatAreNotThere) {
  TestChildSpawnS how;
  how.outPath = dir_ + "/out";
  how.noCoreFiles = true;
  EXPECT_EQ(exitStatus(testchild__spawn({"/bin/sh", "-c", "ulimit -c"}, {}, how)), 0);
  EXPECT_EQ(readAll(dir_ + "/out"), "0\n");

  EXPECT_EQ(exitStatus(testchild__spawn({dir_ + "/missing"}, {})), 127) << "after the thread's setting";
  TestChildSpawnS direct;
  direct.endsWithThread = false;
  EXPECT_EQ(testchild__spawn({dir_ + "/missing"}, {}, direct), -1);
}

}  // namespace
