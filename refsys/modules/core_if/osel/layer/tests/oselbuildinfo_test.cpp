// The build-information file below the temporary product root.

#include "support/oselTestSupport.h"

#include "oselbuildinfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace oselbuildinfo_test {

class OselBuildInfo : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    std::filesystem::create_directories(rooted("/home/orbalin/crash"));
  }
  std::string crash(const std::string& name) const { return rooted("/home/orbalin/crash/" + name); }
};

std::string sourceTree() {
  const std::string file = __FILE__;
  const char tail[] = "/refsys/modules/core_if/osel/layer/tests/oselbuildinfo_test.cpp";
  return file.substr(0, file.size() - strlen(tail));
}

TEST_F(OselBuildInfo, FileContent) {
  EXPECT_EQ(oselorbl__createStrings("brol"), 0);
  const std::string path = crash("build_brol.log");
  EXPECT_EQ(oseltest__readFile(path),
            "\n"
            "#        file name " + path + "\n"
            "# application name brol\n"
            "\n"
            "ORBALINBUILD_VER=1\n"
            "ORBALINBUILDARCH=arm64\n"
            "ORBALINBUILDDVAR=\n"
            "ORBALINBUILDBASE=" + sourceTree() + "\n"
            "ORBALINBUILDPLAT=drz\n"
            "ORBALINBUILDFLAV=rom\n"
            "\n");
  oseltest__writeFile(path, "stale");
  EXPECT_EQ(oselorbl__createStrings("brol"), 0);
  EXPECT_EQ(oseltest__readFile(path).rfind("\n#        file name ", 0), 0u);  // rewritten whole
}

TEST_F(OselBuildInfo, CallManagerCollectsThePreviousFiles) {
  oseltest__writeFile(crash("build_brol.log"), "brol info\n");
  oseltest__writeFile(crash("build_ralo.log"), "ralo info\n");
  oseltest__writeFile(crash("old.build_xxxx.log"), "run before\n");
  EXPECT_EQ(oselorbl__createStrings("zorp"), 0);
  EXPECT_EQ(oseltest__readFile(crash("old.build_xxxx.log")), "run before\nbrol info\nralo info\n");
  EXPECT_FALSE(oseltest__exists(crash("build_brol.log")));
  EXPECT_FALSE(oseltest__exists(crash("build_ralo.log")));
  EXPECT_TRUE(oseltest__exists(crash("build_zorp.log")));
}

TEST_F(OselBuildInfo, NotWritable) {
  std::filesystem::remove_all(rooted("/home/orbalin/crash"));
  EXPECT_EQ(oselorbl__createStrings("ralo"), 0);
  EXPECT_FALSE(oseltest__exists(crash("build_ralo.log")));
  std::filesystem::create_directories(rooted("/home/orbalin/crash"));
  EXPECT_EQ(oselorbl__createStrings("../crash/x"), 0);
  EXPECT_TRUE(oseltest__entries(rooted("/home/orbalin/crash")).empty());
}

}  // namespace
