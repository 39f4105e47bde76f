#pragma once
// Port methods of the hardware main process "hdCmpMainProc". Port handles
// are the driver's 64-bit values; port numbers are 16 bits.

#include "CrMusicVolumeC.h"
#include "HdDriverEnums.h"
#include "HdPrtIdC.h"
#include "HdPrtPortNrC.h"

class HdPrtPortDeviceSynchFacadeC {
public:
    static unsigned short getNumberOfPorts();
    static unsigned short getAbsFromAnalog(unsigned short port);
    static unsigned short getAnalogFromAbs(unsigned short port);
    static unsigned short getAbsFromWox(unsigned short port);
    static unsigned short getWoxFromAbs(unsigned short port);
    static unsigned short getAbsFromIsdn(unsigned short port);
    static unsigned short getIsdnFromAbs(unsigned short port);
    static unsigned short getSlotNr(long long port);
    static unsigned short getNumberOfAnaloguePorts();
    static long long findUnique(unsigned short port);
    static long long findUnique(HdPrtIdC const& port);
    static long long findUnique(HdPrtPortNrC const& port);
    static unsigned short getNumberOfIsdnPorts();
    static long long findUniqueIsdnPort(HdPrtPortNrC const& port);
    static long long createIsdnProcesses();
    static long long findUniqueAnalogue(unsigned short port);
    static long long getSwitchingDevice(long long port);
    static unsigned char getPortType(long long port);
    static long long getPortIf(unsigned short port);
    static unsigned getAnaSubscPortMode(long long port);
    // Both 255 without the driver.
    static void getHighwayTimeslot(long long port, unsigned short channel, unsigned char& highway,
                                   unsigned char& slot);
    static void getLogicalHwTs(long long port, unsigned short channel, unsigned char& highway, unsigned char& slot);
    static bool connectTwoWay(long long port, unsigned short channel, unsigned char highway, unsigned char slot);
    static bool disconnectTwoWay(long long port, unsigned short channel, unsigned char highway, unsigned char slot);
    static long long reloadAttenuation(long long port, bool a, bool b);
    static unsigned char getPortTypeFromAbsPort(unsigned short port);
    static long long sendAnaSwitchInService(long long port, bool on);
    static long long sendAnaShowPortState(long long port);
    static long long sendAnaShowPortGain(long long port);
    static long long sendAnaShowRegisters(long long port);
    static bool sendAndWaitAnaLoadCoefficients(long long port, bool on);
    static unsigned short getNumberOfAnalogPorts();
    static long long selectAnaPortToTrace(unsigned short a, unsigned short b);
    static long long sendAnaFxoSwitchHook(long long port, bool on);
    static long long sendAnaFxoLineControl(long long port, HdPrtAnaLineStateEnu state);
    static long long sendAnaFxoSwitchAttenuation(long long port, HdPrtAnaAttEnu attenuation);
    static long long sendAnaFxoResetPort(long long port);
    static long long sendAnaFxoSwitchReleaseSigType(long long port, bool on, XaTrunk::ReleaseSignalTypeC::Values type);
    static long long sendAnaFxoConfigureOnHookTransGain(long long port, bool on);
    static long long sendAnaFxoActivateOnHookTrans(long long port, bool a, bool b);
    static long long sendAnaFxoSetAcImpedance(long long port, XaTrunk::ImpedanceC::Values impedance);
    static long long sendAnaFxsSetPortMode(long long port, HdPrtAnaSubscPortModeEnu mode);
    static long long sendAnaFxsSetPortState(long long port, HdPrtAnaSubscPortStateEnu state, bool on);
    static long long sendAnaIntercomSwitchChannel(long long port, bool on);
    static long long sendAnaIntercomDoorOpener(long long port, bool on);
    static long long sendAnaSwitchRelay(unsigned short a, unsigned short b, unsigned char relay, bool on);
    static void setMusicVolume(CrMusicVolumeC const& volume);
    static long long setL2ActivationMode(unsigned short port, bool on);
    static long long setPortRefForAnalogModem(unsigned short port);
    static bool isdnPortExists(unsigned short port);
    static long long getIsdnL2Mode(unsigned short port);
    static long long getIsdnBusConfig(unsigned short port);
    static long long getIsdnPortProtocol(unsigned short port);
    static bool setIsdnL2Mode(unsigned short port, L2ModeEnum mode);
    static bool setIsdnBusConfig(unsigned short port, BusConfigEnu config);
    static bool setIsdnPortProtocol(unsigned short port, L3M1ProtocolEnu protocol);
    static bool getIsdnPortPredisabled(unsigned short port);
    static long long sendIsdnCtrl(unsigned short port, IsdnCtrlMinorEnu minor, unsigned char value);
    static unsigned short getIsdnSapi16Partner(unsigned short port);
    static unsigned char getPortTypeFromIsdn(unsigned short port);
    static void getIsdnL2ModeAndBusConfig(unsigned short port, L2ModeEnum& mode, BusConfigEnu& config);
    static long long selectIsdnPortToTrace(unsigned short port);
    static long long deactivateIsdnL1(unsigned short port);
    static long long activateIsdnL1(unsigned short port);
    static long long monDisplayL1PortInfo(unsigned short port);
    static long long monDisplayPortErrorCounters(unsigned short port);
    static long long monEnableDisplayErroredSecondInfo(unsigned short port, bool on);
    static long long monSetFalc56Mode(unsigned short port, L2MonFalcModeEnu mode);
    static long long monSetFALC56TranspReceive(unsigned short port, bool on);
    static long long monDisplayPrimaryBuffer();
    static void sendAnaMusicPortSwitchInService(bool) {}
    static void* getHandle() { return nullptr; }
};
