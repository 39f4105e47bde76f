// The board model, each case in a child process of its own (the model is
// read once per program, and an unknown board ends the program).

#include "oseldrzsoc.h"

#include "oselappname.h"
#include "oselprintf.h"
#include "oselramlog.h"
#include "oselwrap.h"
#include "testpeerschild.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace oseldrzsoc_test {

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ramlogFile;

int ramlogToFile(const char* text) {
  std::ofstream(ramlogFile, std::ios::app) << text;
  return 0;
}

class OselBoardModel : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/oseldrzsoc.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/proc/device-tree");
    std::filesystem::create_directories(root_ + "/home/orbalin/testit");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Runs the start and two board questions in a child as brol; the child's
  // wait status. modelText null: no model file.
  int run(const char* modelText, size_t length, bool trace = false) {
    if (modelText != nullptr) {
      std::ofstream(root_ + "/proc/device-tree/model", std::ios::binary).write(modelText, length);
    }
    if (trace) std::ofstream(root_ + "/home/orbalin/testit/TraEna-brol");
    const std::string root = root_;
    const pid_t child = testpeers__forkChild([root, trace] {
      setenv("OSEL_ROOT", root.c_str(), 1);
      setenv("OSEL_SYSLOG_FILE", (root + "/syslog").c_str(), 1);
      osel_setApplicationName("brol");
      oselwrap_doStaticInitialisaion();
      ramlogFile = root + "/ramlog";
      oselramlog__setWriter(ramlogToFile);
      if (trace) oselprintf__doStaticInitialisaion();
      oseldrzsoc__doStaticInitialisaion();
      const bool first = oseldrzsoc__checkIf9130();
      const bool second = oseldrzsoc__checkIf9130();
      return first == second ? static_cast<int>(oseldrzsoc__modelType()) * 2 + (first ? 1 : 0) : 99;
    });
    return testpeers__waitChild(child, testwait__patienceMs);
  }

  std::string ramlog() const { return readAll(root_ + "/ramlog"); }
  std::string syslog() const { return readAll(root_ + "/syslog"); }

  std::string root_;
};

TEST_F(OselBoardModel, KnownModels) {
  const struct {
    std::string text;
    uint32_t type;
    bool is9130;
    const char* report;
    const char* syslogLine;
  } cases[] = {
      {std::string("Cavium ThunderX CN81XX board", 29), oseldrzsocModelCn81xx, false, "    CPU INFO: 81xx\n",
       "[brol]:   176 oseldrzsoc - modelTypeQAVRWith81xx\n"},
      {"Marvell CN9130-DLQ8 board", oseldrzsocModelCn9130, true, "    CPU INFO: 9130\n",
       "[brol]:   191 oseldrzsoc - modelTypeQAVRWith9130\n"},
      {"Marvell Armada CN9130-CRB-A", oseldrzsocModelCn9130TestBoard, true, "    CPU INFO: 9130 test  board\n",
       "[brol]:   206 oseldrzsoc - modelTypeQAVRWith9130TestBoard\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::filesystem::remove(root_ + "/ramlog");
    std::filesystem::remove(root_ + "/syslog");
    const int status = run(c.text.data(), c.text.size());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(c.type * 2 + (c.is9130 ? 1 : 0)));
    EXPECT_EQ(ramlog(), c.report);  // the first question only
    EXPECT_EQ(syslog(), c.syslogLine);
  }
}

TEST_F(OselBoardModel, UnknownBoardsEndTheProgram) {
  const char garbage[] = "\x01\xff\xfe garbage CN9130 without its suffix";
  const struct {
    const char* name;
    const char* text;
    size_t length;
  } cases[] = {
      {"empty", "", 0},
      {"missing", nullptr, 0},
      {"garbage", garbage, sizeof garbage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root_ + "/ramlog");
    std::filesystem::remove(root_ + "/proc/device-tree/model");
    const int status = run(c.text, c.length);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), oseldrzsocExitUnknownModel);
    EXPECT_EQ(ramlog(),
              "    CPU INFO: exit value set!!! exit_value=214\n"
              "    CPU INFO: exit(4096)!!! check /proc/device-tree/model\n");
  }
}

TEST_F(OselBoardModel, BrolTracesTheReading) {
  const char model[] = "Marvell Armada CN9130-CRB-A";
  const int status = run(model, sizeof model, true);
  ASSERT_TRUE(WIFEXITED(status));
  const std::string trace = readAll(root_ + "/home/orbalin/testit/oseltrace-brol-new.log");
  for (const char* part : {" T oseldrzsoc              :  126 Start:  \n",
                           " T oseldrzsoc              :  154 read model name >Marvell Armada CN9130-CRB-A<\n",
                           " T oseldrzsoc              :  156   feof  (fp) => 1\n",
                           " T oseldrzsoc              :  157   ferror(fp) => 0\n",
                           " T oseldrzsoc              :  160   fclose(fp) => 0\n",
                           " T oseldrzsoc              :  216   modelType is 3\n"}) {
    EXPECT_NE(trace.find(part), std::string::npos) << part << "\n" << trace;
  }
}

}  // namespace
