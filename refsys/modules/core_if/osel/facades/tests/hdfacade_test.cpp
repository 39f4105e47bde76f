// The hardware remote call and the synchronous hardware facades, with test
// peers playing the hardware main process and the switching-device driver.

#include "support/oselLayerProcess.h"

#include "HdCmpDspDeviceSynchFacadeC.h"
#include "HdCmpSwitchingDeviceSynchFacadeC.h"
#include "HdHwioHwMessage.h"
#include "HdModModuleDeviceSynchFacadeC.h"
#include "HdPrtPortDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "testtime.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace hdfacade_test {

using Args = std::array<unsigned long long, 6>;

const long long driverResult = 0x1122334455667788LL;
// Arguments the driver hands back in its answers.
const Args driverArgs = {0x101, 0x202, 0x1234, 0x5678, 0x505, 0x606};

// What a driver got: the fields of one 0xDE00.
struct CallS {
  uint32_t sigNo;
  uint32_t service;
  uint8_t answerWanted;
  long long result;
  unsigned long long method;
  Args args;
  size_t size;
};

CallS callOf(const OselBytes& bytes) {
  CallS call{};
  call.sigNo = oseltest__field<uint32_t>(bytes, 0);
  call.service = oseltest__field<uint32_t>(bytes, 8);
  call.answerWanted = oseltest__field<uint8_t>(bytes, 12);
  call.result = oseltest__field<long long>(bytes, 16);
  call.method = oseltest__field<unsigned long long>(bytes, 24);
  for (size_t i = 0; i < 6; ++i) call.args[i] = oseltest__field<unsigned long long>(bytes, 32 + 8 * i);
  call.size = bytes.size();
  return call;
}

// A driver answering every call that wants an answer with result and args.
OselRecordingPeerC::AnswerFn driverAnswer(long long result = driverResult, Args args = driverArgs) {
  return [result, args](const OselBytes& request) {
    if (oseltest__field<uint8_t>(request, 12) == 0) return OselBytes{};
    OselBytes answer(88, 0);
    const uint32_t sigNo = 0xDE01;
    memcpy(answer.data(), &sigNo, 4);
    memcpy(answer.data() + 16, &result, 8);
    memcpy(answer.data() + 32, args.data(), 48);
    return answer;
  };
}

class HdFacade : public OselLayerProcessTest {
 protected:
  void startDriver(const char* name = "hdCmpMainProc", OselRecordingPeerC::AnswerFn answer = driverAnswer()) {
    driver_ = std::make_unique<OselRecordingPeerC>(name, std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{
                                                             {hdHwioHwMessageRequestSigNo, answer}});
    ASSERT_TRUE(driver_->start());
  }
  // The calls the driver got, waiting for at least count of them.
  std::vector<CallS> calls(size_t count) {
    EXPECT_TRUE(driver_->waitFor(count));
    std::vector<CallS> result;
    for (const OselBytes& bytes : driver_->received()) result.push_back(callOf(bytes));
    return result;
  }
  unsigned driverTid(const char* name = "hdCmpMainProc") { return OsLibDeviceSynchFacadeC::huntWithTmo(name, 1000); }

  std::unique_ptr<OselRecordingPeerC> driver_;
};

using P = HdPrtPortDeviceSynchFacadeC;
const long long port = 0x0000123456789ABCLL;

struct PortCaseS {
  const char* name;
  std::function<long long()> operation;
  unsigned long long method;
  Args args;
  bool answerWanted;
  long long answer;
};

TEST_F(HdFacade, PortFacadeCallsEachMethodWithItsArgumentsAndNarrowsTheAnswer) {
  startDriver();
  const long long sent = 1;  // the send's result: sent
  const long long handle = static_cast<long long>(port);
  const std::vector<PortCaseS> cases = {
      {"getNumberOfPorts", [] { return P::getNumberOfPorts(); }, 0, {}, true, 0x7788},
      {"getAbsFromAnalog", [] { return P::getAbsFromAnalog(7); }, 1, {7}, true, 0x7788},
      {"getAnalogFromAbs", [] { return P::getAnalogFromAbs(8); }, 2, {8}, true, 0x7788},
      {"getAbsFromWox", [] { return P::getAbsFromWox(9); }, 3, {9}, true, 0x7788},
      {"getWoxFromAbs", [] { return P::getWoxFromAbs(10); }, 4, {10}, true, 0x7788},
      {"getAbsFromIsdn", [] { return P::getAbsFromIsdn(11); }, 5, {11}, true, 0x7788},
      {"getIsdnFromAbs", [] { return P::getIsdnFromAbs(12); }, 6, {12}, true, 0x7788},
      {"getSlotNr", [] { return P::getSlotNr(port); }, 7, {handle}, true, 0x7788},
      {"getNumberOfAnaloguePorts", [] { return P::getNumberOfAnaloguePorts(); }, 8, {}, true, 0x7788},
      {"findUnique(unsigned short)", [] { return P::findUnique(static_cast<unsigned short>(0xFFFF)); }, 9, {0xFFFF},
       true, driverResult},
      {"findUnique(HdPrtIdC)", [] { return P::findUnique(HdPrtIdC(21)); }, 9, {21}, true, driverResult},
      {"findUnique(HdPrtPortNrC)", [] { return P::findUnique(HdPrtPortNrC(22)); }, 9, {22}, true, driverResult},
      {"getNumberOfIsdnPorts", [] { return P::getNumberOfIsdnPorts(); }, 10, {}, true, 0x7788},
      {"findUniqueIsdnPort", [] { return P::findUniqueIsdnPort(HdPrtPortNrC(23)); }, 11, {23}, true, driverResult},
      {"createIsdnProcesses", [] { return P::createIsdnProcesses(); }, 13, {}, false, sent},
      {"findUniqueAnalogue", [] { return P::findUniqueAnalogue(24); }, 16, {24}, true, driverResult},
      {"getSwitchingDevice", [] { return P::getSwitchingDevice(port); }, 17, {handle}, true, driverResult},
      {"getPortType", [] { return P::getPortType(port); }, 18, {handle}, true, 0x88},
      {"getPortIf", [] { return P::getPortIf(25); }, 19, {25}, true, driverResult},
      {"getAnaSubscPortMode", [] { return P::getAnaSubscPortMode(port); }, 20, {handle}, true, 0x55667788},
      {"connectTwoWay", [] { return P::connectTwoWay(port, 2, 3, 31); }, 23, {handle, 2, 3, 31}, true, 1},
      {"disconnectTwoWay", [] { return P::disconnectTwoWay(port, 2, 3, 31); }, 24, {handle, 2, 3, 31}, true, 1},
      {"reloadAttenuation", [] { return P::reloadAttenuation(port, true, false); }, 25, {handle, 1, 0}, false, sent},
      {"getPortTypeFromAbsPort", [] { return P::getPortTypeFromAbsPort(26); }, 26, {26}, true, 0x88},
      {"sendAnaSwitchInService", [] { return P::sendAnaSwitchInService(port, true); }, 27, {handle, 1}, false, sent},
      {"sendAnaShowPortState", [] { return P::sendAnaShowPortState(port); }, 28, {handle}, false, sent},
      {"sendAnaShowPortGain", [] { return P::sendAnaShowPortGain(port); }, 29, {handle}, false, sent},
      {"sendAnaShowRegisters", [] { return P::sendAnaShowRegisters(port); }, 30, {handle}, false, sent},
      {"sendAndWaitAnaLoadCoefficients", [] { return P::sendAndWaitAnaLoadCoefficients(port, true); }, 31,
       {handle, 1}, true, 1},
      {"getNumberOfAnalogPorts", [] { return P::getNumberOfAnalogPorts(); }, 32, {}, true, 0x7788},
      {"selectAnaPortToTrace", [] { return P::selectAnaPortToTrace(4, 5); }, 33, {4, 5}, false, sent},
      {"sendAnaFxoSwitchHook", [] { return P::sendAnaFxoSwitchHook(port, true); }, 34, {handle, 1}, false, sent},
      {"sendAnaFxoLineControl", [] { return P::sendAnaFxoLineControl(port, HdPrtAnaLineStateEnu(3)); }, 35,
       {handle, 3}, false, sent},
      {"sendAnaFxoSwitchAttenuation", [] { return P::sendAnaFxoSwitchAttenuation(port, HdPrtAnaAttEnu(2)); }, 36,
       {handle, 2}, false, sent},
      {"sendAnaFxoResetPort", [] { return P::sendAnaFxoResetPort(port); }, 37, {handle}, false, sent},
      {"sendAnaFxoSwitchReleaseSigType",
       [] { return P::sendAnaFxoSwitchReleaseSigType(port, true, XaTrunk::ReleaseSignalTypeC::Values(4)); }, 38,
       {handle, 1, 4}, false, sent},
      {"sendAnaFxoConfigureOnHookTransGain", [] { return P::sendAnaFxoConfigureOnHookTransGain(port, true); }, 39,
       {handle, 1}, false, sent},
      {"sendAnaFxoActivateOnHookTrans", [] { return P::sendAnaFxoActivateOnHookTrans(port, false, true); }, 40,
       {handle, 0, 1}, false, sent},
      {"sendAnaFxoSetAcImpedance", [] { return P::sendAnaFxoSetAcImpedance(port, XaTrunk::ImpedanceC::Values(5)); },
       41, {handle, 5}, false, sent},
      {"sendAnaFxsSetPortMode", [] { return P::sendAnaFxsSetPortMode(port, HdPrtAnaSubscPortModeEnu(6)); }, 42,
       {handle, 6}, false, sent},
      {"sendAnaFxsSetPortState", [] { return P::sendAnaFxsSetPortState(port, HdPrtAnaSubscPortStateEnu(7), true); },
       43, {handle, 7, 1}, false, sent},
      {"sendAnaIntercomSwitchChannel", [] { return P::sendAnaIntercomSwitchChannel(port, true); }, 44, {handle, 1},
       false, sent},
      {"sendAnaIntercomDoorOpener", [] { return P::sendAnaIntercomDoorOpener(port, true); }, 45, {handle, 1}, false,
       sent},
      {"sendAnaSwitchRelay", [] { return P::sendAnaSwitchRelay(300, 301, 9, true); }, 46, {300, 301, 9, 1}, false,
       sent},
      {"setMusicVolume",
       [] {
         P::setMusicVolume(CrMusicVolumeC(0xC8));
         return sent;
       },
       48, {0xC8}, false, sent},
      {"setL2ActivationMode", [] { return P::setL2ActivationMode(27, true); }, 49, {27, 1}, false, sent},
      {"setPortRefForAnalogModem", [] { return P::setPortRefForAnalogModem(28); }, 50, {28}, false, sent},
      {"isdnPortExists", [] { return P::isdnPortExists(29); }, 51, {29}, true, 1},
      {"getIsdnL2Mode", [] { return P::getIsdnL2Mode(30); }, 52, {30}, true, driverResult},
      {"getIsdnBusConfig", [] { return P::getIsdnBusConfig(31); }, 53, {31}, true, driverResult},
      {"getIsdnPortProtocol", [] { return P::getIsdnPortProtocol(32); }, 55, {32}, true, driverResult},
      {"setIsdnL2Mode", [] { return P::setIsdnL2Mode(33, L2ModeEnum(2)); }, 56, {33, 2}, true, 1},
      {"setIsdnBusConfig", [] { return P::setIsdnBusConfig(34, BusConfigEnu(3)); }, 57, {34, 3}, true, 1},
      {"setIsdnPortProtocol", [] { return P::setIsdnPortProtocol(35, L3M1ProtocolEnu(4)); }, 58, {35, 4}, true, 1},
      {"getIsdnPortPredisabled", [] { return P::getIsdnPortPredisabled(36); }, 59, {36}, true, 1},
      {"sendIsdnCtrl", [] { return P::sendIsdnCtrl(37, IsdnCtrlMinorEnu(5), 0xAB); }, 60, {37, 5, 0xAB}, false,
       sent},
      {"getIsdnSapi16Partner", [] { return P::getIsdnSapi16Partner(38); }, 61, {38}, true, 0x7788},
      {"getPortTypeFromIsdn", [] { return P::getPortTypeFromIsdn(39); }, 62, {39}, true, 0x88},
      {"selectIsdnPortToTrace", [] { return P::selectIsdnPortToTrace(40); }, 64, {40}, false, sent},
      {"deactivateIsdnL1", [] { return P::deactivateIsdnL1(41); }, 65, {41}, false, sent},
      {"activateIsdnL1", [] { return P::activateIsdnL1(42); }, 66, {42}, false, sent},
      {"monDisplayL1PortInfo", [] { return P::monDisplayL1PortInfo(43); }, 67, {43}, false, sent},
      {"monDisplayPortErrorCounters", [] { return P::monDisplayPortErrorCounters(44); }, 68, {44}, false, sent},
      {"monEnableDisplayErroredSecondInfo", [] { return P::monEnableDisplayErroredSecondInfo(45, true); }, 69,
       {45, 1}, false, sent},
      {"monSetFalc56Mode", [] { return P::monSetFalc56Mode(46, L2MonFalcModeEnu(8)); }, 70, {46, 8}, false, sent},
      {"monSetFALC56TranspReceive", [] { return P::monSetFALC56TranspReceive(47, true); }, 71, {47, 1}, false,
       sent},
      {"monDisplayPrimaryBuffer", [] { return P::monDisplayPrimaryBuffer(); }, 72, {}, false, sent},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const PortCaseS& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.operation(), c.answer);
    const std::vector<CallS> got = calls(i + 1);
    ASSERT_EQ(got.size(), i + 1);
    const CallS& call = got[i];
    EXPECT_EQ(call.sigNo, 0xDE00u);
    EXPECT_EQ(call.size, 88u);
    EXPECT_EQ(call.service, 0u);
    EXPECT_EQ(call.method, c.method);
    EXPECT_EQ(call.args, c.args);
    EXPECT_EQ(call.answerWanted, c.answerWanted ? 1 : 0);
    EXPECT_EQ(call.result, -1);
  }
}

TEST_F(HdFacade, InOutQueriesTakeTheAnswersArguments) {
  startDriver();
  unsigned char highway = 0;
  unsigned char slot = 0;
  P::getHighwayTimeslot(port, 3, highway, slot);
  EXPECT_EQ(highway, 0x34);
  EXPECT_EQ(slot, 0x78);
  P::getLogicalHwTs(port, 4, highway, slot);
  L2ModeEnum mode{};
  BusConfigEnu config{};
  P::getIsdnL2ModeAndBusConfig(50, mode, config);
  EXPECT_EQ(static_cast<unsigned>(mode), 0x202u);
  EXPECT_EQ(static_cast<unsigned>(config), 0x1234u);
  unsigned short first = 0;
  unsigned short second = 0;
  HdCmpDspDeviceSynchFacadeC::getDpiBufferInfo(0xD5D5, HdCmpDspDeviceSpecC::HdCmpDspDpiBufferTypeEnum(2), &first,
                                               &second);
  EXPECT_EQ(first, 0x1234);
  EXPECT_EQ(second, 0x5678);
  void* device = nullptr;
  HdModModuleDeviceSynchFacadeC::findDspDevice(SmSlotIdC(6), 2, device);
  EXPECT_EQ(device, reinterpret_cast<void*>(0x1234));
  unsigned a = 0;
  unsigned b = 0;
  HdModModuleDeviceSynchFacadeC::checkModuleInService(a, b);
  EXPECT_EQ(a, 0x101u);
  EXPECT_EQ(b, 0x202u);

  const std::vector<CallS> got = calls(6);
  ASSERT_EQ(got.size(), 6u);
  const struct {
    uint32_t service;
    unsigned long long method;
    Args args;
  } expected[] = {
      {0, 21, {static_cast<unsigned long long>(port), 3}},
      {0, 22, {static_cast<unsigned long long>(port), 4}},
      {0, 63, {50}},
      {4, 6, {0xD5D5, 2}},
      {1, 0, {6, 2, 0}},
      {1, 5, {}},
  };
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].service, expected[i].service) << i;
    EXPECT_EQ(got[i].method, expected[i].method) << i;
    EXPECT_EQ(got[i].args, expected[i].args) << i;
    EXPECT_EQ(got[i].answerWanted, 1) << i;
  }
}

TEST_F(HdFacade, DspAndModuleFacadesNarrowTheirAnswers) {
  startDriver();
  using D = HdCmpDspDeviceSynchFacadeC;
  EXPECT_EQ(D::getDspId(0xD1), 0x88);
  EXPECT_EQ(D::getSlot(0xD2), 0x7788);
  EXPECT_EQ(D::getSlotId(0xD3), 0x7788);
  EXPECT_EQ(D::getModType(0xD4), HdAllModuleTypeEnum(0x88));
  EXPECT_EQ(D::getModule(0xD5), driverResult);
  EXPECT_EQ(D::setTracing(true), 1);
  EXPECT_TRUE(HdModModuleDeviceSynchFacadeC::isWoxModule(SmSlotIdC(3)));
  EXPECT_TRUE(HdModModuleDeviceSynchFacadeC::checkWiringAdapter(SmSlotIdC(4)));
  const std::vector<CallS> got = calls(8);
  ASSERT_EQ(got.size(), 8u);
  const struct {
    uint32_t service;
    unsigned long long method;
    unsigned long long a1;
    unsigned long long a2;
  } expected[] = {{4, 0, 0xD1, 0}, {4, 1, 0xD2, 0}, {4, 1, 0xD3, 0}, {4, 2, 0xD4, 0},
                  {4, 3, 0xD5, 0}, {4, 5, 0, 1},    {1, 3, 3, 0},    {1, 4, 4, 0}};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].service, expected[i].service) << i;
    EXPECT_EQ(got[i].method, expected[i].method) << i;
    EXPECT_EQ(got[i].args[0], expected[i].a1) << i;
    EXPECT_EQ(got[i].args[1], expected[i].a2) << i;
  }
  EXPECT_EQ(got[5].answerWanted, 0);
}

TEST_F(HdFacade, SwitchingFacadePacksHighwayAndSlotIntoOneArgument) {
  startDriver("hdCmpSwitchingProc", driverAnswer(0));
  using S = HdCmpSwitchingDeviceSynchFacadeC;
  const long long device = 0x7EADBEEF00LL;
  EXPECT_FALSE(S::connectOneWay(device, 3, 17, 4, 5, S::TransMode(1), S::TransMode(2), S::Dir(3)));
  EXPECT_FALSE(S::disconnectOneWay(device, 6, 7, S::TransMode(1), S::TransMode(2), S::Dir(3)));
  EXPECT_FALSE(S::isConnected(device, 8, 9, S::Dir(1)));
  EXPECT_EQ(S::setTracing(true), 1);
  const std::vector<CallS> got = calls(4);
  ASSERT_EQ(got.size(), 4u);
  const unsigned long long d = static_cast<unsigned long long>(device);
  const Args expected[] = {{d, 0x0311, 0x0405, 1, 2, 3}, {d, 6, 7, 1, 2, 3}, {d, 8, 9, 1}, {0, 1}};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].service, 3u) << i;
    EXPECT_EQ(got[i].method, i) << i;
    EXPECT_EQ(got[i].args, expected[i]) << i;
  }
}

TEST_F(HdFacade, WithoutTheDriverNothingIsSentAndTheDefaultsAnswer) {
  unsigned char highway = 1;
  unsigned char slot = 1;
  // Each call hunts the driver for a second first.
  EXPECT_EQ("", testtime__callTakes(1000, [&] { P::getHighwayTimeslot(port, 3, highway, slot); }, testtime__runs));
  EXPECT_EQ(highway, 255);
  EXPECT_EQ(slot, 255);
  unsigned short first = 17;
  unsigned short second = 18;
  HdCmpDspDeviceSynchFacadeC::getDpiBufferInfo(1, {}, &first, &second);
  EXPECT_EQ(first, 17);
  EXPECT_EQ(second, 18);
  unsigned a = 5;
  unsigned b = 6;
  HdModModuleDeviceSynchFacadeC::checkModuleInService(a, b);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 0u);
  void* device = &a;
  HdModModuleDeviceSynchFacadeC::findDspDevice(SmSlotIdC(1), 1, device);
  EXPECT_EQ(device, &a);
  EXPECT_EQ(P::findUnique(static_cast<unsigned short>(3)), 0);
  EXPECT_FALSE(HdCmpSwitchingDeviceSynchFacadeC::connectOneWay(1, 1, 1, 1, 1, {}, {}, {}));

  // A driver that comes later is hunted again at the next call.
  startDriver();
  EXPECT_EQ(P::getNumberOfPorts(), 0x7788);
  EXPECT_EQ(calls(1).size(), 1u);
}

TEST_F(HdFacade, NegativeArgumentsAreLoggedAndStillSent) {
  startDriver();
  const unsigned tid = driverTid();
  ASSERT_NE(tid, 0u);
  EXPECT_EQ(hdHwioHwMessage(tid, HdHwioServicePort, 7, 1, -2, 3, 4, 5, 6), driverResult);
  EXPECT_EQ(hdHwioHwMessage(tid, HdHwioServicePort, -7, 1, 2, 3, 4, 5, -6), driverResult);
  const std::vector<CallS> got = calls(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].args, (Args{1, static_cast<unsigned long long>(-2LL), 3, 4, 5, 6}));
  EXPECT_EQ(got[1].method, static_cast<unsigned long long>(-7LL));

  std::vector<std::string> errors;
  int offsetLines = 0;
  for (const std::string& line : oseltest__ramlogLines()) {
    if (line.rfind("#### ##### error in hdhwiohwmessageinterface:", 0) == 0) errors.push_back(line);
    if (line == "##o1# offset=16\n") ++offsetLines;
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"#### ##### error in hdhwiohwmessageinterface:90 \n",
                                              "#### ##### error in hdhwiohwmessageinterface:82 \n",
                                              "#### ##### error in hdhwiohwmessageinterface:106 \n"}));
  EXPECT_EQ(offsetLines, 1);
}

TEST_F(HdFacade, PointerAndBufferFormsCarryTheirValuesBothWays) {
  startDriver();
  const unsigned tid = driverTid();
  ASSERT_NE(tid, 0u);
  EXPECT_EQ(hdHwioHwMessage_ptr(tid, HdHwioServiceModule, 9, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            driverResult);
  unsigned long long a1 = 11;
  unsigned long long a4 = 44;
  EXPECT_EQ(hdHwioHwMessage_ptr(tid, HdHwioServiceModule, 9, &a1, nullptr, nullptr, &a4, nullptr, nullptr),
            driverResult);
  EXPECT_EQ(a1, driverArgs[0]);
  EXPECT_EQ(a4, driverArgs[3]);

  const char data[] = "0123456789";
  long a2 = -22;
  EXPECT_EQ(hdHwioHwMessage_buffer(tid, HdHwioServiceDspDevice, 12, nullptr, &a2, nullptr, nullptr, nullptr, nullptr,
                                   data, 10),
            driverResult);
  EXPECT_EQ(a2, static_cast<long>(driverArgs[1]));

  const std::vector<OselBytes> got = driver_->received();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(callOf(got[0]).args, Args{});
  EXPECT_EQ(callOf(got[1]).args, (Args{11, 0, 0, 44, 0, 0}));
  const CallS buffer = callOf(got[2]);
  EXPECT_EQ(buffer.size, 98u);
  EXPECT_EQ(buffer.service, 4u);
  EXPECT_EQ(buffer.args[1], static_cast<unsigned long long>(-22LL));
  EXPECT_EQ(oseltest__field<uint32_t>(got[2], 80), 10u);
  EXPECT_EQ(std::string(got[2].begin() + hdHwioHwMessageDataOffset, got[2].begin() + hdHwioHwMessageDataOffset + 10),
            "0123456789");
}

TEST_F(HdFacade, CallToAnUnknownProcessAnswersMinusOneWithoutWaiting) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(hdHwioHwMessage(0x7FFF1234, HdHwioServicePort, 1, 0, 0, 0, 0, 0, 0), -1);
  unsigned long long a1 = 5;
  EXPECT_EQ(hdHwioHwMessage_ptr(0x7FFF1234, HdHwioServicePort, 1, &a1, nullptr, nullptr, nullptr, nullptr, nullptr),
            -1);
  EXPECT_EQ(a1, 5u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
