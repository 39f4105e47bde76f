#include "HdPrtPortAsynchFacadeC.h"

#include "HdAsynchSend.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace {

enum : unsigned {
    changeAttenuationForTestingSigNo = 0xD608,
    fxoChangeAcImpedanceSigNo = 0xD610,
    fxoSwitchFpgaDtmfDetectorSigNo = 0xD613,
    fxsSendFskDataSigNo = 0xD616,
    fxsStopSendFskDataSigNo = 0xD617,
    fxsNormalOrReversePolarityFeedSigNo = 0xD619,
    fxsLowVoltageMwiSigNo = 0xD61B,
    fxsHighVoltageMwiSigNo = 0xD61D,
    fxsGeneralCallSigNo = 0xD624,
    showApiObjectDumpSigNo = 0xD625,
    selectApiDebugOutputSigNo = 0xD626,
    portOnlySize = 16,
    portAndFlagsSize = 24,
    fskHeaderSize = 32,
};

struct PortCommandS {
    unsigned sigNo;
    unsigned spare;
    long long port;
    unsigned char flags[4];
};
static_assert(offsetof(PortCommandS, port) == 8 && offsetof(PortCommandS, flags) == 16, "the driver's layout");

struct DebugOutputS {
    unsigned sigNo;
    unsigned spare;
    long long port;
    unsigned level;
};
static_assert(offsetof(DebugOutputS, level) == 16, "the driver's layout");

struct GeneralCallS {
    unsigned sigNo;
    unsigned char spare[8];
    unsigned char generalCall;
    unsigned char on;
};
static_assert(offsetof(GeneralCallS, generalCall) == 12, "the driver's layout");

struct FskDataS {
    unsigned sigNo;
    unsigned spare0;
    long long port;
    unsigned char spare1[2];
    unsigned short first;
    unsigned short second;
    unsigned char spare2[2];
    unsigned value;
    unsigned char firstFlag;
    unsigned char lastFlag;
    unsigned char length;
    unsigned char data[1];  // the first of length bytes
};
static_assert(offsetof(FskDataS, first) == 18 && offsetof(FskDataS, value) == 24 &&
                  offsetof(FskDataS, length) == 30 && offsetof(FskDataS, data) == 31,
              "the driver's layout");

// The port handle and, when given, flags from byte 16 on.
bool sendPortCommand(unsigned sigNo, long long port, std::initializer_list<bool> flags = {})
{
    const unsigned size = flags.size() == 0 ? portOnlySize : portAndFlagsSize;
    return hdAsynchSend<PortCommandS>(OsLnh_hdAnaProc, sigNo, size, [&](PortCommandS& record) {
        record.port = port;
        unsigned i = 0;
        for (bool flag : flags) record.flags[i++] = flag ? 1 : 0;
    });
}

}  // namespace

bool HdPrtPortAsynchFacadeC::sendAnaChangeAttenuationForTesting(long long port, bool a, bool b, bool c, bool d)
{
    return sendPortCommand(changeAttenuationForTestingSigNo, port, {a, b, c, d});
}

bool HdPrtPortAsynchFacadeC::sendAnaFxoChangeAcImpedance(long long port, bool on)
{
    return sendPortCommand(fxoChangeAcImpedanceSigNo, port, {on});
}

bool HdPrtPortAsynchFacadeC::sendAnaFxoSwitchFpgaDtmfDetector(long long port, bool a, bool b)
{
    return sendPortCommand(fxoSwitchFpgaDtmfDetectorSigNo, port, {a, b});
}

bool HdPrtPortAsynchFacadeC::sendAnaFxsSendFskData(long long port, unsigned short first, unsigned short second,
                                                   unsigned value, bool firstFlag, unsigned char length,
                                                   unsigned char const* data, bool lastFlag)
{
    return hdAsynchSend<FskDataS>(OsLnh_hdAnaProc, fxsSendFskDataSigNo, fskHeaderSize + length, [&](FskDataS& record) {
        record.port = port;
        record.first = first;
        record.second = second;
        record.value = value;
        record.firstFlag = firstFlag;
        record.lastFlag = lastFlag;
        record.length = length;
        if (data != nullptr) memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(FskDataS, data), data, length);
    });
}

bool HdPrtPortAsynchFacadeC::sendAnaFxsStopSendFskData(long long port)
{
    return sendPortCommand(fxsStopSendFskDataSigNo, port);
}

bool HdPrtPortAsynchFacadeC::sendAnaFxsNormalOrReversePolarityFeed(long long port, bool on)
{
    return sendPortCommand(fxsNormalOrReversePolarityFeedSigNo, port, {on});
}

bool HdPrtPortAsynchFacadeC::sendAnaFxsLowVoltageMwi(long long port, bool on)
{
    return sendPortCommand(fxsLowVoltageMwiSigNo, port, {on});
}

bool HdPrtPortAsynchFacadeC::sendAnaFxsHighVoltageMwi(long long port, bool on)
{
    return sendPortCommand(fxsHighVoltageMwiSigNo, port, {on});
}

bool HdPrtPortAsynchFacadeC::sendAnaFxsGeneralCall(unsigned char generalCall, bool on)
{
    return hdAsynchSend<GeneralCallS>(OsLnh_hdAnaProc, fxsGeneralCallSigNo, portOnlySize, [&](GeneralCallS& record) {
        record.generalCall = generalCall;
        record.on = on;
    });
}

bool HdPrtPortAsynchFacadeC::showApiObjectDump(long long port) { return sendPortCommand(showApiObjectDumpSigNo, port); }

bool HdPrtPortAsynchFacadeC::selectApiDebugOutput(long long port, char level)
{
    if (level < '0' || level > '9') return false;
    const unsigned number = level == '0' ? 10 : static_cast<unsigned>(level - '0');
    return hdAsynchSend<DebugOutputS>(OsLnh_hdAnaProc, selectApiDebugOutputSigNo, portAndFlagsSize,
                                      [&](DebugOutputS& record) {
                                          record.port = port;
                                          record.level = number;
                                      });
}
