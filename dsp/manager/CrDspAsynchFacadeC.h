#pragma once
// How processes outside brol address the DSP manager "crDspManProc" of a
// node: a DSP's software load, its resource counts (the one operation that
// waits), the manager's trace switch and the RTP echo canceller's tail.

#include "CrDspValues.h"
#include "DspMonRecords.h"

#include "ArNodeIdC.h"
#include "OsLnhProcEnu.h"
#include "SignalT.h"
#include "SmCircuitBoardTypeC.h"
#include "SmDspDeviceIdC.h"
#include "SmSlotIdC.h"

class CrDspAsynchFacadeC {
public:
    static const unsigned loadAttempts = 5;
    static const unsigned countAttempts = 4;
    static const unsigned countLimitMs = 30000;

    // True when the request was delivered; its ramlog line either way.
    static bool sendLoadDspSoftwareReq(ArNodeIdC const& node, SmSlotIdC const& slot, SmDspDeviceIdC const& dspId,
                                       SmCircuitBoardTypeC const& boardType, SmDspBuildC const& build,
                                       unsigned char const (&functionCounts)[11], SmSVMModeC const& svmMode,
                                       SmVoIPModeC const& voipMode, unsigned char rtpOption, OsLnhProcEnu requester);
    // Fills counts, all 0 on a failure (with its ramlog line); blocks up to
    // 30000 ms.
    static void sendAndWaitDspResourceCountReq(ArNodeIdC const& node, SmSlotIdC const& slot,
                                               SmDspDeviceIdC const& dspId,
                                               SignalT<unsigned short> (&counts)[DspResourceCountRec::kinds]);
    static void sendEnableSwiMonTracing(bool on);
    static bool sendRtpLecTailLength(ArNodeIdC const& node, SmRtpLecTailLengthC const& length);
};
