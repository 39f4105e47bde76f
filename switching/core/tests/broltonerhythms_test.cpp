// Tone rhythms added and removed by request at the switching process: the
// country's localisation file is read, a name that could leave the
// localisation directory is never part of a path, and the name is read
// only within the signal.

#include "support/brolProgram.h"

#include "exchangesim.h"

#include <cstring>

namespace {

const uint32_t addSig = 0x6C4D;
const uint32_t removeSig = 0x6C4E;
const uint32_t noteSig = 0x6E06;
const uint16_t everyNode = 0xFFFF;

class BrolToneRhythms : public BrolStartedTest {
 protected:
  void prepare(BrolChildC& program) override
  {
    program.writeLocalisation("DE", exsim__localisation);
    // Where "/../evil" would lead.
    program.writeLocalisation("/../evil", exsim__localisation);
  }

  // The request with its name; withNul false: the name runs to the
  // signal's end.
  ExsimBytes request(uint32_t sigNo, uint32_t country, const std::string& name, bool withNul = true)
  {
    ExsimBytes bytes = broltest__signal(sigNo, 16 + name.size() + (withNul ? 1 : 0));
    broltest__putNet16(bytes, 8, everyNode);
    broltest__putNet32(bytes, 12, country);
    memcpy(bytes.data() + 16, name.data(), name.size());
    return bytes;
  }

  void tracing()
  {
    ExsimBytes bytes = broltest__signal(brolTest::tracingSig, 8);
    broltest__put32(bytes, 4, 1);
    send(settings_, bytes);
    ASSERT_TRUE(program_.waitForOutput("tracing 1"));
  }

  std::vector<std::string> notes(size_t atLeast) const
  {
    std::vector<std::string> lines;
    broltest__eventually([&] {
      lines.clear();
      for (const ExsimBytes& got : exchange_->received("crMonSwitchProc", noteSig))
        lines.emplace_back(reinterpret_cast<const char*>(got.data()) + 40);
      return lines.size() >= atLeast;
    });
    return lines;
  }

  // The 20360 reports, their first number.
  std::vector<uint32_t> missingFiles() const
  {
    std::vector<uint32_t> out;
    for (const auto& report : reports())
      if (report.code == 20360) out.push_back(report.p1);
    return out;
  }
};

TEST_F(BrolToneRhythms, ACountryIsLoadedFromItsFileAndAHostileNameNeverReachesAPath)
{
  tracing();
  send(swi_, request(addSig, 49, "DE"));
  send(swi_, request(addSig, 77, "/../evil"));
  send(swi_, request(addSig, 78, "XY", false));
  send(swi_, request(removeSig, 49, "DE"));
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

}  // namespace
