// Tone rhythms added and removed by request at the switching process: the
// country's localisation file is read, a name that could leave the
// localisation directory is never part of a path, the name is read only
// within the signal, and a request for another node goes there. The
// warn-tone notice of a first start.

#include "support/brolToneRhythms.h"

#include "exchangesim.h"

namespace broltonerhythms_test {

using namespace brolToneRhythms;

class BrolToneRhythms : public BrolToneRhythmsT<BrolStartedTest> {
 protected:
  void prepare(BrolChildC& program) override
  {
    program.writeLocalisation("DE", exsim__localisation);
    // Where "/../evil" would lead.
    program.writeLocalisation("/../evil", exsim__localisation);
  }
};

TEST_F(BrolToneRhythms, ACountryIsLoadedFromItsFileAndAHostileNameNeverReachesAPath)
{
  tracing();
  send(swi_, request(addSig, everyNode, 49, "DE"));
  send(swi_, request(addSig, everyNode, 77, "/../evil"));
  send(swi_, request(addSig, everyNode, 78, "XY", false));
  send(swi_, request(removeSig, everyNode, 49, "DE"));
  const std::vector<std::string> expected = {
      "CrSwiContC: Add tone rhythms of country DE",
      "CrSwiContC: Send tone rhythms command to satellites",
      "CrSwiContC: Add tone rhythms of country /../evil",
      "CrSwiContC: Send tone rhythms command to satellites",
      "CrSwiContC: Add tone rhythms of country XY",
      "CrSwiContC: Send tone rhythms command to satellites",
      "CrSwiContC: Remove tone rhythms of country DE",
      "CrSwiContC: Send tone rhythms command to satellites",
  };
  EXPECT_EQ(notes(expected.size()), expected);
  ASSERT_TRUE(broltest__eventually([&] { return missingFiles().size() >= 2; })) << program_.out();
  EXPECT_EQ(missingFiles(), (std::vector<uint32_t>{77, 78})) << "DE's file is read";
}

TEST_F(BrolToneRhythms, ARequestForANodeWithoutALinkIsNotExecutedHere)
{
  tracing();
  send(swi_, request(addSig, 9, 77, "/../evil"));
  send(swi_, request(removeSig, 9, 77, "/../evil"));
  const std::vector<std::string> expected = {
      "CrSwiContC: Could not send tone rhythms command to nodeId: 9",
      "CrSwiContC: Could not send tone rhythms command to nodeId: 9",
  };
  EXPECT_EQ(notes(expected.size()), expected);
  EXPECT_TRUE(missingFiles().empty()) << "nothing executed here";
}

struct FirstStartS {
  uint32_t startUpType;
  size_t notices;
};

class BrolFirstStart : public BrolProgramTest, public ::testing::WithParamInterface<FirstStartS> {};

TEST_P(BrolFirstStart, OnlyAFirstStartSendsTheWarnToneNotice)
{
  ASSERT_FALSE(startUp(swi_, GetParam().startUpType).empty());
  ASSERT_TRUE(exchange_->waitFor("osLnhSupervisionProc", 0x0C11, 1)) << "the prelude ran past its step 6";
  const auto notices = exchange_->received("smSysServerProc", 0xBD07);
  ASSERT_EQ(notices.size(), GetParam().notices);
  for (const ExsimBytes& notice : notices) EXPECT_EQ(notice.size(), 12u);
}

INSTANTIATE_TEST_SUITE_P(StartUpTypes, BrolFirstStart, ::testing::Values(FirstStartS{1, 1}, FirstStartS{2, 0}));

}  // namespace
