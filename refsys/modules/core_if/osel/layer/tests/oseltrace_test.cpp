// The layer's trace file, switched by its marker file below the temporary
// product root.

#include "support/oselTestSupport.h"

#include "oselprintf.h"
#include "oseltrace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace oseltrace_test {

// "yy.mm.dd  HH:MM:SS.uuuuuu" in front of every line.
const size_t timeTextLength = 25;

class OselTrace : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    std::filesystem::create_directories(rooted("/home/orbalin/testit"));
  }
  std::string marker() const { return rooted("/home/orbalin/testit/TraEna-brol"); }
  std::string current() const { return rooted("/home/orbalin/testit/oseltrace-brol-new.log"); }
  std::string previous() const { return rooted("/home/orbalin/testit/oseltrace-brol-old.log"); }

  static std::vector<std::string> lines(const std::string& path) {
    std::istringstream in(oseltest__readFile(path));
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }
};

TEST_F(OselTrace, NothingBeforeTheInitialisation) {
  oseltest__writeFile(marker(), "");
  oselTrace__Printf("caller.cpp", 1, "early");
  EXPECT_FALSE(oseltest__exists(current()));
}

TEST_F(OselTrace, NoMarkerNoFilesAndOldOnesRemoved) {
  oseltest__writeFile(current(), "left from an earlier run\n");
  oseltest__writeFile(previous(), "older\n");
  oselprintf__doStaticInitialisaion();
  oselTrace__Printf("caller.cpp", 10, "not written");
  EXPECT_FALSE(oseltest__exists(current()));
  EXPECT_FALSE(oseltest__exists(previous()));
}

TEST_F(OselTrace, MarkerAtStartRotatesOncePerRun) {
  oseltest__writeFile(marker(), "");
  oseltest__writeFile(current(), "previous run\n");
  oseltest__writeFile(previous(), "older\n");
  oselprintf__doStaticInitialisaion();
  oselTrace__Printf("caller.cpp", 42, "first %s %i", "line", 7);
  EXPECT_EQ(oseltest__readFile(previous()), "previous run\n");

  std::vector<std::string> written = lines(current());
  ASSERT_EQ(written.size(), 4u);
  EXPECT_NE(written[0].find(" T oselprintf "), std::string::npos) << written[0];
  EXPECT_NE(written[0].find("clock_getres  sec: "), std::string::npos) << written[0];
  EXPECT_NE(written[1].find("clock_gettime sec: "), std::string::npos) << written[1];
  EXPECT_NE(written[2].find("clock_gettime sec: "), std::string::npos) << written[2];
  EXPECT_NE(written[2].find("     retInt=0"), std::string::npos) << written[2];
  ASSERT_GT(written[3].size(), timeTextLength);
  EXPECT_EQ(written[3][2], '.');
  EXPECT_EQ(written[3].substr(8, 2), "  ");
  EXPECT_EQ(written[3][18], '.');
  EXPECT_EQ(written[3].substr(timeTextLength), " T caller.cpp              :   42 first line 7");

  oselTrace__Printf("caller.cpp", 43, "second");
  EXPECT_EQ(oseltest__readFile(previous()), "previous run\n");
  written = lines(current());
  ASSERT_EQ(written.size(), 5u);
  EXPECT_EQ(written[4].substr(timeTextLength), " T caller.cpp              :   43 second");
}

TEST_F(OselTrace, MarkerCreatedWhileRunningStartsANewFileAndItsRemovalStops) {
  oseltest__writeFile(current(), "earlier\n");
  oselprintf__doStaticInitialisaion();
  oselTrace__Printf("caller.cpp", 1, "before the marker");
  EXPECT_FALSE(oseltest__exists(current()));

  oseltest__writeFile(marker(), "");
  oselTrace__Printf("caller.cpp", 2, "with the marker");
  EXPECT_FALSE(oseltest__exists(previous()));  // no rotation after the first attempt
  const std::vector<std::string> written = lines(current());
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[3].substr(timeTextLength), " T caller.cpp              :    2 with the marker");

  std::filesystem::remove(marker());
  oselTrace__Printf("caller.cpp", 3, "after the marker");
  EXPECT_FALSE(oseltest__exists(current()));
  EXPECT_FALSE(oseltest__exists(previous()));
}

TEST_F(OselTrace, LongSourceNameAndLongText) {
  oseltest__writeFile(marker(), "");
  oselprintf__doStaticInitialisaion();
  const std::string source = "modules/abc/a_long_name_30.cpp";
  ASSERT_EQ(source.size(), 30u);
  oselTrace__Printf(source.c_str(), 12345, "%s", std::string(600, 'x').c_str());
  const std::vector<std::string> written = lines(current());
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[3].substr(timeTextLength), " T " + source.substr(8) + "  :12345 " + std::string(511, 'x'));
}

}  // namespace
