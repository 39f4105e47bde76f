#pragma once
// brol's commands to the media proxy "raloContProc". A command waits at
// most 5000 ms for its answer 0xE214; a proxy that stays silent is hunted
// afresh on the next command.

class RaloAsynchFacadeC {
public:
    static const unsigned replyLimitMs = 5000;

    // The media proxy's process id, 0 when it cannot be found.
    static unsigned huntForMediaProxy();
    static void sendIamBrol();
    static bool sendConnectTwoWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB);
    static bool sendConnectOneWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB);
    static bool sendDisconnectTwoWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB);
    static bool sendDisconnectOneWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB);
};
