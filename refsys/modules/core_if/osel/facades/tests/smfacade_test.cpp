// The system-manager, database and backup facades against scripted outside
// processes on a real kernel server: the request bytes at their offsets and
// the answers taken from the replies.

#include "support/smFacadeTestSupport.h"
#include "support/oselTestProgram.h"

#include "HdBioPersistencyAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"
#include "SmEquipmentIdStrC.h"
#include "SmSysDbAccessAsynchFacadeC.h"
#include "oselthread.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace smfacade_test {

using Fields = std::vector<std::pair<unsigned, std::vector<uint8_t>>>;

std::vector<uint8_t> be16(unsigned value) { return {uint8_t(value >> 8), uint8_t(value)}; }
std::vector<uint8_t> be32(unsigned value) {
  return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}
std::vector<uint8_t> host32(unsigned value) {
  std::vector<uint8_t> bytes(4);
  memcpy(bytes.data(), &value, 4);
  return bytes;
}
std::vector<uint8_t> text(const std::string& value) { return std::vector<uint8_t>(value.begin(), value.end() + 1); }

std::string str(const HeapStr& value) { return value.cstr(); }

// The service request's initial values, then the row's own.
const Fields serviceDefaults = {{8, {}},       {12, be16(0xFFFF)}, {14, be16(0)}, {16, be16(0xFFFF)},
                                {18, {9}},     {19, {32}},         {20, {55}},    {22, be16(0)},
                                {24, {0}},     {28, be32(6)},      {44, {0, 0}}};

struct RowS {
  const char* name;
  std::function<std::string()> call;
  uint32_t requestNo;
  uint32_t requestSize;
  Fields requestFields;
  SmAnswerS answer;
  std::string expected;
};

Fields service(unsigned type, const Fields& own = {}) {
  Fields fields = serviceDefaults;
  fields[0].second = be32(type);
  for (const auto& field : own) {
    for (auto& known : fields)
      if (known.first == field.first) known.second = field.second;
  }
  return fields;
}

class SmFacade : public SmFacadeTest {
 protected:
  void check(const RowS& row) {
    SCOPED_TRACE(row.name);
    answerWith(row.answer);
    EXPECT_EQ(row.call(), row.expected);
    // A request without reply may still be on its way.
    std::vector<OselBytes> requests = takeRequests();
    for (int waitedMs = 0; requests.empty() && waitedMs < 3000; waitedMs += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      requests = takeRequests();
    }
    ASSERT_EQ(requests.size(), 1u);
    const OselBytes& bytes = requests[0];
    ASSERT_EQ(bytes.size(), row.requestSize);
    uint32_t number;
    memcpy(&number, bytes.data(), 4);
    EXPECT_EQ(number, row.requestNo);
    for (const auto& field : row.requestFields) {
      EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + field.first, bytes.begin() + field.first + field.second.size()),
                field.second)
          << "at byte " << field.first;
    }
  }
};

TEST_F(SmFacade, RequestsCarryTheirFieldsAndAnswersComeFromTheReplies) {
  const std::vector<RowS> rows = {
      {"port in service", [] { return std::to_string(SmAllAsynchFacadeC::sendAndWaitGetPortInService(12)); }, 0x9E03,
       52, service(1, {{14, be16(12)}}), SmAnswerS::service({{44, {1}}}), "1"},
      {"local node", [] { return std::to_string(SmAllAsynchFacadeC::sendAndWaitGetLocalNodeId()); }, 0x9E03, 52,
       service(8), SmAnswerS::service({{12, be16(3)}}), "3"},
      {"port of type", [] {
         return std::to_string(SmAllAsynchFacadeC::sendAndWaitGetPortRef(SmPortInterfaceTypeC(SmPortInterfaceTypeC::Dect),
                                                                          ArNodeIdC(4)));
       }, 0x9E03, 52, service(4, {{19, {6}}, {12, be16(4)}}), SmAnswerS::service({{14, be16(700)}}), "700"},
      {"circuit board of an undefined port still asks",
       [] { return std::to_string(SmAllAsynchFacadeC::sendAndWaitGetCircuitBoardId(SmPortReferenceC())); }, 0x9E03,
       52, service(15), SmAnswerS::service({{22, be16(31)}}), "31"},
      {"country with a name that fills its field", [] {
         char name[smCountryNameSize] = "x";
         bool flag = false;
         const unsigned country = SmAllAsynchFacadeC::sendAndWaitGetCountry(name, flag);
         return std::to_string(country) + " " + name + " " + std::to_string(flag);
       }, 0x9E03, 52, service(12), SmAnswerS::service({{20, {49}}, {45, {1}}, {46, {'A', 'B', 'C', 'D', 'E', 'F'}}}),
       "49 ABCDE 1"},
      {"node status", [] { return std::to_string(SmAllAsynchFacadeC::sendAndWaitGetNodeStatus()); }, 0x9E03, 52,
       service(9), SmAnswerS::service({{40, be32(2)}}), "2"},
      {"prepare restart", [] { return std::to_string(SmAllAsynchFacadeC::sendAndWaitPrepareRestartCPU1()); }, 0xCE01,
       12, {{8, be32(17)}}, record(0xCE02, 12, {{8, {1}}}), "1"},
      {"host restart command", [] { return std::to_string(SmAllAsynchFacadeC::sendHostRestartRequest()); }, 0xCE01,
       12, {{8, be32(20)}}, {}, "1"},
      {"change IP", [] { return std::to_string(SmAllAsynchFacadeC::sendChangeIP(1, 2, 0x0A000001)); }, 0xCE03, 20,
       {{8, be32(1)}, {12, be32(2)}, {16, be32(0x0A000001)}}, {}, "1"},
      {"IP parameters", [] {
         unsigned a = 0, b = 0, c = 0, e = 0, f = 0;
         ArMacAddressC mac;
         bool flag = false;
         HeapStr name;
         const bool stored = SmAllAsynchFacadeC::sendAndWaitGetIpParameters(a, b, c, mac, e, f, flag, name);
         return std::to_string(stored) + " " + std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(f) +
                " " + std::to_string(flag) + " " + str(name);
       }, 0xCE04, 8, {}, record(0xCE05, 48, {{8, be32(7)}, {16, be32(9)}, {32, be32(11)}, {36, {1}}, {37, text("eth0")}}),
       "1 7 9 11 1 eth0"},
      {"master IP in host order", [] { return std::to_string(SmAllAsynchFacadeC::sendAndWaitGetMasterIpAddress()); },
       0xCE12, 8, {}, record(0xCE13, 12, {{8, host32(0x01020304)}}), std::to_string(0x01020304)},
      {"product texts", [] {
         HeapStr t1, t2, t3, t4;
         const bool stored = SmAllAsynchFacadeC::sendAndWaitGetProductInfo(t1, t2, t3, t4);
         return std::to_string(stored) + " " + str(t1) + "/" + str(t2) + "/" + str(t3) + "/" + str(t4);
       }, 0xCE18, 8, {}, record(0xCE19, 80, {{8, text("a")}, {20, text("bb")}, {44, text("ccc")}, {64, text("d")}}),
       "1 a/bb/ccc/d"},
      {"create satellite with a too long identifier sends it empty", [] {
         SmEquipmentIdStrC id;
         id.set("0123456789012345678901234567890123456789");
         return std::to_string(SmAllAsynchFacadeC::sendAndWaitCreateSatellite(5, id, ArIpAddressC(0xC0A80001)));
       }, 0xAD00, 52, {{8, be16(5)}, {10, std::vector<uint8_t>(33, 0)}, {44, be32(0xC0A80001)}},
       record(0xAD00, 52, {{48, {1}}}), "1"},
      {"destroy satellite answered for another node", [] {
         return std::to_string(SmAllAsynchFacadeC::sendAndWaitDestroySatellite(7));
       }, 0xAD01, 12, {{8, be16(7)}}, record(0xAD01, 12, {{8, be16(8)}, {10, {1}}}), "0"},
      {"satellite mode answer to the other system-manager process",
       [] { return std::to_string(SmAllAsynchFacadeC::sendWriteSVMModeResponse(true)); }, 0x9E06, 12, {{10, {1}}}, {},
       "1"},
      {"set music on hold", [] {
         return std::to_string(SmSysDbAccessAsynchFacadeC::sendAndWaitSetMoh(2, CrMusicSourceC(4), CrMusicVolumeC(5),
                                                                              ArCsySequenceIdC(6)));
       }, 0xBD03, 16, {{10, be16(2)}, {12, {5, 4, 6}}}, record(0xBD06, 16, {{8, {1}}}), "1"},
      {"get music on hold", [] {
         CrMusicSourceC source;
         CrMusicVolumeC volume;
         ArCsySequenceIdC sequence;
         const bool found = SmSysDbAccessAsynchFacadeC::sendAndWaitGetMoh(3, source, volume, sequence);
         return std::to_string(found) + " " + std::to_string(source) + " " + std::to_string(volume) + " " +
                std::to_string(sequence);
       }, 0xBD04, 16, {{10, be16(3)}}, record(0xBD06, 16, {{8, {1}}, {12, {9, 8, 7}}}), "1 8 9 7"},
      {"warning tone", [] { return std::to_string(SmSysDbAccessAsynchFacadeC::sendSetWarnTone(CrConfToneC(3))); },
       0xBD08, 12, {{9, {3}}}, {}, "1"},
      {"switch monitor settings", [] {
         return std::to_string(SmSysDbAccessAsynchFacadeC::sendAndWaitSetSwimonSettings(
             9, true, false, true, false, false, false, false, false, false, true));
       }, 0xBD0D, 20, {{9, {9, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}}}, record(0xBD0E, 20, {{8, {1}}}), "1"},
      {"media server settings", [] {
         unsigned value = 0;
         const bool valid = SmSysDbAccessAsynchFacadeC::sendAndWaitGetMediaServerSettings(value);
         return std::to_string(valid) + " " + std::to_string(value);
       }, 0xBD0F, 16, {}, record(0xBD0F, 16, {{8, be32(1234)}, {12, {1}}}), "1 1234"},
  };
  for (const RowS& row : rows) check(row);
}

// A reply that came after its own request's wait (here sent by the process
// to itself before asking) must not be taken for the next request's.
TEST_F(SmFacade, AReplyToAnotherRequestIsFreedAndTheWaitGoesOn) {
  struct StrayS {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<StrayS> strays = {
      {"another request type", smtest__serviceReply(record(0x9E03, 52, service(11)))},
      {"the same type for another port", smtest__serviceReply(record(0x9E03, 52, service(1, {{14, be16(13)}})))},
      {"too short to show its request", record(0x9E04, 8)},
  };
  for (const StrayS& stray : strays) {
    SCOPED_TRACE(stray.name);
    void* sig = OsLibDeviceSynchFacadeC::allocSig(static_cast<unsigned>(stray.bytes.size()), 0x9E04);
    ASSERT_NE(sig, nullptr);
    memcpy(sig, stray.bytes.data(), stray.bytes.size());
    ASSERT_EQ(OsLibDeviceSynchFacadeC::send(&sig, OsLibDeviceSynchFacadeC::getCurrentPid()), 1u);
    answerWith(SmAnswerS::service({{44, {1}}}));
    EXPECT_TRUE(SmAllAsynchFacadeC::sendAndWaitGetPortInService(12));
    EXPECT_EQ(takeRequests().size(), 1u);
    EXPECT_EQ(OsLibDeviceSynchFacadeC::receiveSigTmo(0, 0x9E04), nullptr) << "the stray one was freed";
  }
}

TEST_F(SmFacade, UndefinedArgumentsAskNothing) {
  EXPECT_FALSE(SmAllAsynchFacadeC::sendAndWaitGetPortInService(SmPortReferenceC()));
  EXPECT_TRUE(SmAllAsynchFacadeC::sendAndWaitGetNodeId(SmPortReferenceC()).isUndef());
  EXPECT_TRUE(SmAllAsynchFacadeC::sendAndWaitGetPortRef(SmAbsolutePortNrC()) == SmPortReferenceC());
  EXPECT_TRUE(takeRequests().empty());
}

TEST_F(SmFacade, BackupRecordsInHostOrderAndConfirmations) {
  EXPECT_TRUE(HdBioPersistencyAsynchFacadeC::sendBackupDatabase(nullptr, true));
  EXPECT_TRUE(HdBioPersistencyAsynchFacadeC::sendAndWaitRestoreDatabase("db.tar"));
  // The host restart only removes the backup file; this program goes on.
  OsLibDeviceSynchFacadeC::hostRestart(false, true);
  const std::vector<OselBytes> requests = backup_->received();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2], record(0xCF09, 24));
  const OselBytes& backup = requests[0];
  ASSERT_EQ(backup.size(), 24u);
  EXPECT_EQ(std::vector<uint8_t>(backup.begin() + 8, backup.begin() + 12), host32(1));
  EXPECT_EQ(backup[20], 0);
  const OselBytes& restore = requests[1];
  ASSERT_EQ(restore.size(), strlen("db.tar") + 25);
  EXPECT_EQ(std::vector<uint8_t>(restore.begin() + 8, restore.begin() + 12), host32(0xFFFFFFFF));
  // Only the backup carries the caller's priority; the restore leaves it 0.
  EXPECT_EQ(std::vector<uint8_t>(backup.begin() + 16, backup.begin() + 20), host32(1));
  EXPECT_EQ(std::vector<uint8_t>(restore.begin() + 16, restore.begin() + 20), host32(0));
  EXPECT_STREQ(reinterpret_cast<const char*>(restore.data() + 20), "db.tar");
}

TEST_F(SmFacade, ABackupProcessThatIsGoneAnswersFailureAtOnce) {
  EXPECT_TRUE(HdBioPersistencyAsynchFacadeC::sendBackupDatabase(nullptr, false));
  const unsigned remembered = HdBioPersistencyAsynchFacadeC::huntForBackupProc();
  backup_.reset();
  // Gone once the layer has dropped its thread for the process.
  ASSERT_TRUE(oseltest__eventually([remembered] { return osel_getThreadType(remembered) == 0; }));
  // The remembered process no longer takes the request: no reply can come,
  // so neither the 5 s limit nor the unlimited waits are waited out.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_FALSE(HdBioPersistencyAsynchFacadeC::sendBackupDatabase(nullptr, false));
  ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_FALSE(HdBioPersistencyAsynchFacadeC::sendBackupDatabase("db.tar", true));
  EXPECT_FALSE(HdBioPersistencyAsynchFacadeC::sendAndWaitRestoreDatabase("db.tar"));
  HdBioPersistencyAsynchFacadeC::sendAndWaitRemoveBackupFile();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

}  // namespace
