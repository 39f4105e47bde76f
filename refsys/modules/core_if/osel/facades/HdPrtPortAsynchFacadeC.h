#pragma once
// Commands to the analogue-port driver "hdAnaProc" (signals 0xD6.., host
// order). Each answers whether it was sent.

class HdPrtPortAsynchFacadeC {
public:
    static bool sendAnaChangeAttenuationForTesting(long long port, bool a, bool b, bool c, bool d);
    static bool sendAnaFxoChangeAcImpedance(long long port, bool on);
    static bool sendAnaFxoSwitchFpgaDtmfDetector(long long port, bool a, bool b);
    static bool sendAnaFxsSendFskData(long long port, unsigned short first, unsigned short second, unsigned value,
                                      bool firstFlag, unsigned char length, unsigned char const* data,
                                      bool lastFlag);
    static bool sendAnaFxsStopSendFskData(long long port);
    static bool sendAnaFxsNormalOrReversePolarityFeed(long long port, bool on);
    static bool sendAnaFxsLowVoltageMwi(long long port, bool on);
    static bool sendAnaFxsHighVoltageMwi(long long port, bool on);
    static bool sendAnaFxsGeneralCall(unsigned char generalCall, bool on);
    static bool showApiObjectDump(long long port);
    // '1' to '9' select levels 1 to 9, '0' level 10; anything else sends
    // nothing and answers false.
    static bool selectApiDebugOutput(long long port, char level);
};
