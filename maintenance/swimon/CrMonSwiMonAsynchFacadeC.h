#pragma once
// Trace records to the switch monitor "crMonSwitchProc". Every program has
// one pacing state shared by all its threads: after 601 records without an
// acknowledgement one "Data missing at this point ...." record goes out and
// the rest are dropped until ackTraceSig.

#include "SwitchMonRecords.h"

class CrConTimeSlotC;
class String;

class CrMonSwiMonAsynchFacadeC {
public:
    static void sendSwiMgrRecord(SwitchMonSwiMgrEnu type, unsigned v1, unsigned v2, unsigned v3, unsigned v4,
                                 unsigned v5, unsigned v6, char const* text = nullptr);
    static void sendSwiMgrRecordPref(SwitchMonSwiMgrEnu type, unsigned a, unsigned b, unsigned short portRef1,
                                     unsigned c, unsigned short portRef2, unsigned d, unsigned e, unsigned f,
                                     char const* text = nullptr);
    static void sendAceRecord(SwitchMonAceEnu type, unsigned short objId, unsigned v1, unsigned v2, unsigned v3,
                              unsigned v4, unsigned v5, unsigned v6, unsigned v7, unsigned v8,
                              char const* text1 = nullptr, char const* text2 = nullptr);
    static void sendAceTs(SwitchMonAceEnu type, unsigned short objId, CrConTimeSlotC const& slot1,
                          CrConTimeSlotC const& slot2);
    static void sendConnRecord(SwitchMonConnsEnu type, unsigned connId, unsigned short objId1, unsigned short objId2,
                               unsigned v1, unsigned v2, unsigned v3);
    static void sendConnPathRecord(SwitchMonConnPathEnu type, unsigned connId, unsigned short objId1,
                                   unsigned short objId2, unsigned v1, unsigned v2, unsigned v3);

    static void sendSwitchingNote(String const& text);
    static void sendSwitchingError(String const& text);
    static void sendSwiMgrError(String const& text);
    static void sendConMgrError(String const& text);
    static void sendConError(unsigned connId, String const& text);
    static void sendAceError(unsigned short objId, String const& text);
    static void sendAceNote(unsigned short objId, String const& text);
    static void sendAcmError(unsigned short objId, String const& text);

    static void sendDump(String const& text);
    static void sendSwitchingDeviceInfo(char const* text);
    static void sendDspInfo(char const* text);
    static void sendQuovaInfo(char const* text);

    // The pacing.
    static bool canSendTraceSig();
    static void traceSigSent();
    static void ackTraceSig();

    // Local date and time of now; answers the microseconds of the second.
    static unsigned swimonTimeStamp(SysDateRec& date, SysTimeRec& time);
};
