#pragma once
// brol's commands to the media proxy "raloContProc". A request waits at
// most 5000 ms for its answer; a proxy that stays silent is hunted afresh
// on the next request.

#include "RaloSignals.h"

class RaloAsynchFacadeC {
public:
    static const unsigned replyLimitMs = 5000;

    // The media proxy's process id, 0 when it cannot be found.
    static unsigned huntForMediaProxy();
    static void sendIamBrol();
    static bool sendSetEnable(bool enable, unsigned short firstPort, unsigned short lastPort);
    static bool sendGetState(RaloAsynchFacadeState* state);
    static bool sendGetNoOfActiveChannels(unsigned short* count);
    // Only from the switching process "crSwiContProc".
    static bool sendAllocateEndPoint(unsigned portRef, unsigned channel);
    static bool sendFreeEndPoint(unsigned portRef, unsigned channel);
    // minor RaloOpenIpRx or RaloOpenIpTx; an empty crypto text: no SRTP.
    static bool sendIpOpenOneWay(RaloMinorEnu minor, unsigned portRef, unsigned channel, unsigned peerAddress,
                                 unsigned peerPort, unsigned localAddress, unsigned localPort, char const* crypto);
    // minor RaloCloseIpRx or RaloCloseIpTx.
    static bool sendIpCloseOneWay(RaloMinorEnu minor, unsigned portRef, unsigned channel);
    static bool sendEnableSwiMonTracing(bool on);
    static void sendStartToLogMediaProxyOutput();
    static void sendStopToLogMediaProxyOutput();
    static bool sendConnectTwoWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB);
    static bool sendConnectOneWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB);
    static bool sendDisconnectTwoWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB);
    static bool sendDisconnectOneWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB);
};
