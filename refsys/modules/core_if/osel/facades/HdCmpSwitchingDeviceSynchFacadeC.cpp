#include "HdCmpSwitchingDeviceSynchFacadeC.h"

#include "HdHwioReceiverC.h"

namespace {

HdHwioReceiverC switchingReceiver(OsLnh_hdCmpSwitchingProc, HdHwioServiceSwitchingDevice);

enum switchingMethodEnu : long {
    switchingConnectOneWayMethod = 0,
    switchingDisconnectOneWayMethod = 1,
    switchingIsConnectedMethod = 2,
    switchingSetTracingMethod = 3,
};

long highwaySlot(unsigned char highway, unsigned char slot) { return highway * 256L + slot; }

}  // namespace

bool HdCmpSwitchingDeviceSynchFacadeC::connectOneWay(long long device, unsigned char hw1, unsigned char ts1,
                                                     unsigned char hw2, unsigned char ts2, TransMode mode1,
                                                     TransMode mode2, Dir dir)
{
    return switchingReceiver.call(switchingConnectOneWayMethod, static_cast<unsigned long long>(device), highwaySlot(hw1, ts1),
                         highwaySlot(hw2, ts2), mode1, mode2, dir) != 0;
}

bool HdCmpSwitchingDeviceSynchFacadeC::disconnectOneWay(long long device, unsigned char hw, unsigned char ts,
                                                        TransMode mode1, TransMode mode2, Dir dir)
{
    return switchingReceiver.call(switchingDisconnectOneWayMethod, static_cast<unsigned long long>(device), hw, ts, mode1, mode2,
                         dir) != 0;
}

bool HdCmpSwitchingDeviceSynchFacadeC::isConnected(long long device, unsigned char hw, unsigned char ts, Dir dir)
{
    return switchingReceiver.call(switchingIsConnectedMethod, static_cast<unsigned long long>(device), hw, ts, dir) != 0;
}

long long HdCmpSwitchingDeviceSynchFacadeC::setTracing(bool on)
{
    return switchingReceiver.callNoAnswer(switchingSetTracingMethod, 0, on);
}
