#include "HdCmpMainAsynchFacadeC.h"

#include "HdAsynchSend.h"

#include <algorithm>
#include <cstring>

namespace {

enum : unsigned {
    rtpTriggerStartSigNo = 0xC801,
    rtpTriggerStopSigNo = 0xC802,
    rtpTriggerSize = 8,
};

struct NumberOnlyS {
    unsigned sigNo;
};

bool sendNumberOnly(unsigned sigNo, unsigned size)
{
    return hdAsynchSend<NumberOnlyS>(OsLnh_hdCmpMainProc, sigNo, size, [](NumberOnlyS&) {});
}

}  // namespace

bool HdCmpMainAsynchFacadeC::sendAndWaitRetrieveH2mHwTsConfig(HwRequestH2mHighwayConfigS& config, unsigned limitMs)
{
    if (!sendNumberOnly(hwRequestH2mHighwayConfigSigNo, sizeof config)) return false;
    SigRec* answer = limitMs == waitForever
                         ? OsLibDeviceSynchFacadeC::receiveSig(hwRequestH2mHighwayConfigSigNo)
                         : OsLibDeviceSynchFacadeC::receiveSigTmo(limitMs, hwRequestH2mHighwayConfigSigNo);
    if (answer == nullptr) return false;
    // A short answer is not read beyond its end; what it lacks stays 0,
    // so it is never taken as valid.
    const unsigned size = std::min<unsigned>(OsLibDeviceSynchFacadeC::bufSize(&answer), sizeof config);
    memset(&config, 0, sizeof config);
    memcpy(&config, answer, size);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return true;
}

bool HdCmpMainAsynchFacadeC::sendHdRtpTriggerStart() { return sendNumberOnly(rtpTriggerStartSigNo, rtpTriggerSize); }

bool HdCmpMainAsynchFacadeC::sendHdRtpTriggerStop() { return sendNumberOnly(rtpTriggerStopSigNo, rtpTriggerSize); }
