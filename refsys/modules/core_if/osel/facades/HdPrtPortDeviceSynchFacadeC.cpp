#include "HdPrtPortDeviceSynchFacadeC.h"

#include "HdHwioReceiverC.h"

namespace {

HdHwioReceiverC portReceiver(OsLnh_hdCmpMainProc, HdHwioServicePort);

using Facade = HdPrtPortDeviceSynchFacadeC;

unsigned long long handle(long long port) { return static_cast<unsigned long long>(port); }

// Answers narrowed the way the driver's methods are declared.
unsigned short call16(long method, unsigned long long a1 = 0)
{
    return static_cast<unsigned short>(portReceiver.call(method, a1));
}
unsigned char callLowByte(long method, unsigned long long a1)
{
    return static_cast<unsigned char>(portReceiver.call(method, a1));
}
bool callBool(long method, unsigned long long a1, long a2 = 0, long a3 = 0, long a4 = 0)
{
    return portReceiver.call(method, a1, a2, a3, a4) != 0;
}

void highwayTimeslot(long method, long long port, unsigned short channel, unsigned char& highway,
                     unsigned char& slot)
{
    unsigned long long a1 = handle(port);
    unsigned long long a2 = channel;
    unsigned long long a3 = 0;
    unsigned long long a4 = 0;
    if (portReceiver.callInOut(method, &a1, &a2, &a3, &a4)) {
        highway = static_cast<unsigned char>(a3);
        slot = static_cast<unsigned char>(a4);
    } else {
        highway = 255;
        slot = 255;
    }
}

}  // namespace

unsigned short Facade::getNumberOfPorts() { return call16(0); }
unsigned short Facade::getAbsFromAnalog(unsigned short port) { return call16(1, port); }
unsigned short Facade::getAnalogFromAbs(unsigned short port) { return call16(2, port); }
unsigned short Facade::getAbsFromWox(unsigned short port) { return call16(3, port); }
unsigned short Facade::getWoxFromAbs(unsigned short port) { return call16(4, port); }
unsigned short Facade::getAbsFromIsdn(unsigned short port) { return call16(5, port); }
unsigned short Facade::getIsdnFromAbs(unsigned short port) { return call16(6, port); }
unsigned short Facade::getSlotNr(long long port) { return call16(7, handle(port)); }
unsigned short Facade::getNumberOfAnaloguePorts() { return call16(8); }
long long Facade::findUnique(unsigned short port) { return portReceiver.call(9, port); }
long long Facade::findUnique(HdPrtIdC const& port) { return findUnique(static_cast<unsigned short>(port)); }
long long Facade::findUnique(HdPrtPortNrC const& port) { return findUnique(static_cast<unsigned short>(port)); }
unsigned short Facade::getNumberOfIsdnPorts() { return call16(10); }
long long Facade::findUniqueIsdnPort(HdPrtPortNrC const& port)
{
    return portReceiver.call(11, static_cast<unsigned short>(port));
}
long long Facade::createIsdnProcesses() { return portReceiver.callNoAnswer(13); }
long long Facade::findUniqueAnalogue(unsigned short port) { return portReceiver.call(16, port); }
long long Facade::getSwitchingDevice(long long port) { return portReceiver.call(17, handle(port)); }
unsigned char Facade::getPortType(long long port) { return callLowByte(18, handle(port)); }
long long Facade::getPortIf(unsigned short port) { return portReceiver.call(19, port); }
unsigned Facade::getAnaSubscPortMode(long long port)
{
    return static_cast<unsigned>(portReceiver.call(20, handle(port)));
}
void Facade::getHighwayTimeslot(long long port, unsigned short channel, unsigned char& highway, unsigned char& slot)
{
    highwayTimeslot(21, port, channel, highway, slot);
}
void Facade::getLogicalHwTs(long long port, unsigned short channel, unsigned char& highway, unsigned char& slot)
{
    highwayTimeslot(22, port, channel, highway, slot);
}
bool Facade::connectTwoWay(long long port, unsigned short channel, unsigned char highway, unsigned char slot)
{
    return callBool(23, handle(port), channel, highway, slot);
}
bool Facade::disconnectTwoWay(long long port, unsigned short channel, unsigned char highway, unsigned char slot)
{
    return callBool(24, handle(port), channel, highway, slot);
}
long long Facade::reloadAttenuation(long long port, bool a, bool b) { return portReceiver.callNoAnswer(25, port, a, b); }
unsigned char Facade::getPortTypeFromAbsPort(unsigned short port) { return callLowByte(26, port); }
long long Facade::sendAnaSwitchInService(long long port, bool on) { return portReceiver.callNoAnswer(27, port, on); }
long long Facade::sendAnaShowPortState(long long port) { return portReceiver.callNoAnswer(28, port); }
long long Facade::sendAnaShowPortGain(long long port) { return portReceiver.callNoAnswer(29, port); }
long long Facade::sendAnaShowRegisters(long long port) { return portReceiver.callNoAnswer(30, port); }
bool Facade::sendAndWaitAnaLoadCoefficients(long long port, bool on) { return callBool(31, handle(port), on); }
unsigned short Facade::getNumberOfAnalogPorts() { return call16(32); }
long long Facade::selectAnaPortToTrace(unsigned short a, unsigned short b) { return portReceiver.callNoAnswer(33, a, b); }
long long Facade::sendAnaFxoSwitchHook(long long port, bool on) { return portReceiver.callNoAnswer(34, port, on); }
long long Facade::sendAnaFxoLineControl(long long port, HdPrtAnaLineStateEnu state)
{
    return portReceiver.callNoAnswer(35, port, state);
}
long long Facade::sendAnaFxoSwitchAttenuation(long long port, HdPrtAnaAttEnu attenuation)
{
    return portReceiver.callNoAnswer(36, port, attenuation);
}
long long Facade::sendAnaFxoResetPort(long long port) { return portReceiver.callNoAnswer(37, port); }
long long Facade::sendAnaFxoSwitchReleaseSigType(long long port, bool on, XaTrunk::ReleaseSignalTypeC::Values type)
{
    return portReceiver.callNoAnswer(38, port, on, type);
}
long long Facade::sendAnaFxoConfigureOnHookTransGain(long long port, bool on)
{
    return portReceiver.callNoAnswer(39, port, on);
}
long long Facade::sendAnaFxoActivateOnHookTrans(long long port, bool a, bool b)
{
    return portReceiver.callNoAnswer(40, port, a, b);
}
long long Facade::sendAnaFxoSetAcImpedance(long long port, XaTrunk::ImpedanceC::Values impedance)
{
    return portReceiver.callNoAnswer(41, port, impedance);
}
long long Facade::sendAnaFxsSetPortMode(long long port, HdPrtAnaSubscPortModeEnu mode)
{
    return portReceiver.callNoAnswer(42, port, mode);
}
long long Facade::sendAnaFxsSetPortState(long long port, HdPrtAnaSubscPortStateEnu state, bool on)
{
    return portReceiver.callNoAnswer(43, port, state, on);
}
long long Facade::sendAnaIntercomSwitchChannel(long long port, bool on) { return portReceiver.callNoAnswer(44, port, on); }
long long Facade::sendAnaIntercomDoorOpener(long long port, bool on) { return portReceiver.callNoAnswer(45, port, on); }
long long Facade::sendAnaSwitchRelay(unsigned short a, unsigned short b, unsigned char relay, bool on)
{
    return portReceiver.callNoAnswer(46, a, b, relay, on);
}
void Facade::setMusicVolume(CrMusicVolumeC const& volume)
{
    portReceiver.callNoAnswer(48, static_cast<unsigned char>(volume));
}
long long Facade::setL2ActivationMode(unsigned short port, bool on) { return portReceiver.callNoAnswer(49, port, on); }
long long Facade::setPortRefForAnalogModem(unsigned short port) { return portReceiver.callNoAnswer(50, port); }
bool Facade::isdnPortExists(unsigned short port) { return callBool(51, port); }
long long Facade::getIsdnL2Mode(unsigned short port) { return portReceiver.call(52, port); }
long long Facade::getIsdnBusConfig(unsigned short port) { return portReceiver.call(53, port); }
long long Facade::getIsdnPortProtocol(unsigned short port) { return portReceiver.call(55, port); }
bool Facade::setIsdnL2Mode(unsigned short port, L2ModeEnum mode) { return callBool(56, port, mode); }
bool Facade::setIsdnBusConfig(unsigned short port, BusConfigEnu config) { return callBool(57, port, config); }
bool Facade::setIsdnPortProtocol(unsigned short port, L3M1ProtocolEnu protocol)
{
    return callBool(58, port, protocol);
}
bool Facade::getIsdnPortPredisabled(unsigned short port) { return callBool(59, port); }
long long Facade::sendIsdnCtrl(unsigned short port, IsdnCtrlMinorEnu minor, unsigned char value)
{
    return portReceiver.callNoAnswer(60, port, minor, value);
}
unsigned short Facade::getIsdnSapi16Partner(unsigned short port) { return call16(61, port); }
unsigned char Facade::getPortTypeFromIsdn(unsigned short port) { return callLowByte(62, port); }
void Facade::getIsdnL2ModeAndBusConfig(unsigned short port, L2ModeEnum& mode, BusConfigEnu& config)
{
    unsigned long long a1 = port;
    unsigned long long a2 = 0;
    unsigned long long a3 = 0;
    if (!portReceiver.callInOut(63, &a1, &a2, &a3, nullptr)) return;
    mode = static_cast<L2ModeEnum>(static_cast<unsigned>(a2));
    config = static_cast<BusConfigEnu>(static_cast<unsigned>(a3));
}
long long Facade::selectIsdnPortToTrace(unsigned short port) { return portReceiver.callNoAnswer(64, port); }
long long Facade::deactivateIsdnL1(unsigned short port) { return portReceiver.callNoAnswer(65, port); }
long long Facade::activateIsdnL1(unsigned short port) { return portReceiver.callNoAnswer(66, port); }
long long Facade::monDisplayL1PortInfo(unsigned short port) { return portReceiver.callNoAnswer(67, port); }
long long Facade::monDisplayPortErrorCounters(unsigned short port) { return portReceiver.callNoAnswer(68, port); }
long long Facade::monEnableDisplayErroredSecondInfo(unsigned short port, bool on)
{
    return portReceiver.callNoAnswer(69, port, on);
}
long long Facade::monSetFalc56Mode(unsigned short port, L2MonFalcModeEnu mode)
{
    return portReceiver.callNoAnswer(70, port, mode);
}
long long Facade::monSetFALC56TranspReceive(unsigned short port, bool on) { return portReceiver.callNoAnswer(71, port, on); }
long long Facade::monDisplayPrimaryBuffer() { return portReceiver.callNoAnswer(72); }
