// The switching side's cache of system-manager answers and its four
// localisation settings, used from this test's own thread among a system
// manager and an error process played by peers.

#include "support/swiLayerProcess.h"

#include "CrSwiAsynchProxyC.h"
#include "runSettings.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

namespace swiproxy_test {

const size_t commandSize = 80;
const size_t wordsAt = 36;

struct SettingsS {
  unsigned attenuation;
  bool v23;
  std::vector<uint16_t> dial;
  std::vector<uint16_t> cong;
};

bool operator==(const SettingsS& a, const SettingsS& b)
{
  return a.attenuation == b.attenuation && a.v23 == b.v23 && a.dial == b.dial && a.cong == b.cong;
}

std::ostream& operator<<(std::ostream& out, const SettingsS& s)
{
  out << "attenuation " << s.attenuation << ", v23 " << s.v23 << ", dial";
  for (uint16_t word : s.dial) out << " " << word;
  out << ", cong";
  for (uint16_t word : s.cong) out << " " << word;
  return out;
}

// The data words a DSP command gets, from a command whose other bytes are
// 0xAA; the bytes around them must stay so.
std::vector<uint16_t> commandWords(void (*fill)(DspCommandRec*), size_t count)
{
  uint8_t command[commandSize];
  memset(command, 0xAA, sizeof command);
  fill(reinterpret_cast<DspCommandRec*>(command));
  for (size_t i = 0; i < sizeof command; ++i)
    if (i < wordsAt || i >= wordsAt + 2 * count) {
      EXPECT_EQ(command[i], 0xAA) << "byte " << i;
    }
  std::vector<uint16_t> words(count);
  memcpy(words.data(), command + wordsAt, 2 * count);
  return words;
}

SettingsS current()
{
  return {CrSwiAsynchProxyC::getToneGenAttenuation(), CrSwiAsynchProxyC::fskSignalIsV23(),
          commandWords(CrSwiAsynchProxyC::getDspDialToneDetParams, CrSwiAsynchProxyC::dialToneParamCount),
          commandWords(CrSwiAsynchProxyC::getDspCongestionToneDetParams, CrSwiAsynchProxyC::congToneParamCount)};
}

// The four values of a localisation file; null leaves the key out.
struct FileS {
  const char* attenuation;
  const char* fsk;
  const char* dial;
  const char* cong;
};

std::string fileText(const FileS& file)
{
  auto line = [](const char* key, const char* value) {
    return value == nullptr ? std::string() : std::string(key) + "=" + value + "\n";
  };
  return "[AnalogTrunkSettingsGeneral]\n" + line("ToneGenAttenuationEnum", file.attenuation) +
         "[AnalogSubscriberSettingsGeneral]\n" + line("V23FskSignal", file.fsk) + "[DspSettings]\n" +
         line("DialToneDetParams", file.dial) + line("CongToneDetParams", file.cong) +
         "[CentralBellRingRhythms]\nRingInternalMs=1000 4000\n";
}

const char countingUp[] = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
const std::vector<uint16_t> countingUpWords = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Each row starts from a file that sets every value away from its built-in
// one, so that a value the row's file does not give is seen to stay.
struct RowS {
  const char* name;
  bool fileThere;
  FileS file;
  SettingsS expected;
  std::vector<SwiReportS> reports;
  const char* fskBefore;
};

class SwiProxy : public SwiLayerTest {
 protected:
  void TearDown() override
  {
    std::error_code ignored;
    std::filesystem::remove_all(runsettings__productPath("/home"), ignored);
    SwiLayerTest::TearDown();
  }

  // Where the switching side looks for the country's file (the root of the
  // first test of the program, read once).
  static std::string localisationFile()
  {
    return runsettings__productPath(
        (std::string(CrSwiAsynchProxyC::OurLocFileHead) + swiTestCountry + CrSwiAsynchProxyC::OurLocFileTail).c_str());
  }

  static void write(const FileS& file)
  {
    const std::string path = localisationFile();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << fileText(file);
  }
};

TEST_F(SwiProxy, LocalisationSettingsAreTakenOrKeptWithTheirReports)
{
  const SettingsS before{9, true, {1, 2, 3}, countingUpWords};
  SettingsS fskFalse = before;
  fskFalse.v23 = false;
  SettingsS dialTaken = before;
  dialTaken.dial = {4464, 1, 2};
  SettingsS dialFromSameSection = before;
  dialFromSameSection.dial = {316, 0, 0};
  const SettingsS allNew{0, false, {5, 6, 7}, {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}};
  const FileS unchanged{"9", "true", "1 2 3", countingUp};
  auto changed = [&](const char* FileS::*field, const char* value) {
    FileS file = unchanged;
    file.*field = value;
    return file;
  };
  const std::string tooLong(130, '1');
  const std::vector<RowS> rows = {
      {"no file", false, unchanged, before, {{'E', 20358, 65535, 0, 0}}, "true"},
      {"every value new", true, {"0", "false", "5 6 7", "16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1 and more"},
       allNew, {}, "true"},
      {"attenuation beyond 16 bits", true, changed(&FileS::attenuation, "70000"), before,
       {{'E', 20358, 0x30303037, 0x30, 1}}, "true"},
      {"attenuation of 128 characters or more", true, changed(&FileS::attenuation, tooLong.c_str()), before,
       {{'E', 20358, 4, 0, 2}}, "true"},
      {"attenuation missing", true, changed(&FileS::attenuation, nullptr), before, {{'E', 20358, 1, 0, 2}}, "true"},
      {"FSK empty", true, changed(&FileS::fsk, ""), fskFalse, {}, "true"},
      {"FSK fa", true, changed(&FileS::fsk, "fa"), fskFalse, {}, "true"},
      {"FSK t", true, changed(&FileS::fsk, "t"), before, {}, "false"},
      {"FSK TRUE", true, changed(&FileS::fsk, "TRUE"), before, {{'E', 20358, 0x45555254, 0, 3}}, "true"},
      {"FSK falsely", true, changed(&FileS::fsk, "falsely"), before, {{'E', 20358, 0x736c6166, 0x796c65, 3}},
       "true"},
      {"FSK missing", true, changed(&FileS::fsk, nullptr), before, {{'E', 20358, 1, 0, 4}}, "true"},
      {"dial tone with two numbers", true, changed(&FileS::dial, "316 0"), before, {{'E', 20359, 1, 3, 0}}, "true"},
      {"dial tone beyond 16 bits", true, changed(&FileS::dial, "70000 1 2 9"), dialTaken, {}, "true"},
      {"dial tone missing", true, changed(&FileS::dial, nullptr), before, {{'E', 20359, 1, 2, 0}}, "true"},
      {"congestion missing", true, {"9", "true", "316 0 0", nullptr}, dialFromSameSection, {{'E', 20359, 2, 2, 0}},
       "true"},
      {"congestion with fifteen numbers", true, changed(&FileS::cong, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"), before,
       {{'E', 20359, 2, 3, 0}}, "true"},
  };
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.name);
    FileS start = unchanged;
    start.fsk = row.fskBefore;
    write(start);
    size_t seen = reports().size();
    CrSwiAsynchProxyC::readLocalisationAttributes();
    ASSERT_TRUE(reportsFrom(seen, 0).empty()) << "the starting file is read whole";
    if (row.fileThere)
      write(row.file);
    else
      std::filesystem::remove(localisationFile());
    seen = reports().size();
    CrSwiAsynchProxyC::readLocalisationAttributes();
    const std::vector<SwiReportS> got = reportsFrom(seen, row.reports.size());
    ASSERT_EQ(got.size(), row.reports.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].severity, row.reports[i].severity);
      EXPECT_EQ(got[i].code, row.reports[i].code);
      EXPECT_EQ(got[i].p1, row.reports[i].p1) << std::hex << got[i].p1;
      EXPECT_EQ(got[i].p2, row.reports[i].p2) << std::hex << got[i].p2;
      EXPECT_EQ(got[i].p3, row.reports[i].p3);
    }
    EXPECT_EQ(current(), row.expected);
  }
}

TEST_F(SwiProxy, AnswersAreKeptOnceDefinedOthersAreAskedEachTime)
{
  struct AskS {
    const char* name;
    std::function<unsigned()> ask;
    uint32_t type;
    unsigned answer;
    size_t requests;  // for two calls
  };
  const std::vector<AskS> rows = {
      {"virtual IP-phone port", [] { return unsigned(CrSwiAsynchProxyC::getVirtualPortRef(7)); }, 5, 107, 1},
      {"virtual SIP-subscriber port", [] { return unsigned(CrSwiAsynchProxyC::getVirtualPortRef(8)); }, 5, 108, 1},
      {"another virtual port", [] { return unsigned(CrSwiAsynchProxyC::getVirtualPortRef(3)); }, 5, 103, 2},
      {"audio player", [] {
         return unsigned(CrSwiAsynchProxyC::getPortRef(SmPortInterfaceTypeC::AudioPlayer, ArNodeIdC(0)));
       }, 4, swiTestAudioPlayerPortRef, 1},
      {"another interface type", [] {
         return unsigned(CrSwiAsynchProxyC::getPortRef(SmPortInterfaceTypeC::Dect, ArNodeIdC(0)));
       }, 4, swiTestAudioPlayerPortRef, 2},
      {"master flag", [] { return unsigned(CrSwiAsynchProxyC::localNodeIsMaster()); }, 11, 1, 1},
      {"satellite flag", [] { return unsigned(CrSwiAsynchProxyC::localNodeIsSatellite()); }, 10, 0, 1},
      {"local node", [] { return unsigned(CrSwiAsynchProxyC::getLocalNodeId()); }, 8, 0, 1},
  };
  for (const AskS& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = asked(row.type);
    EXPECT_EQ(row.ask(), row.answer);
    EXPECT_EQ(row.ask(), row.answer);
    EXPECT_EQ(asked(row.type) - before, row.requests);
  }
}

}  // namespace
