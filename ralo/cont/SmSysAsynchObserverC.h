#pragma once
// Observer of the system manager's broadcasts. A subscription is a hunt
// for "smSysServerProc" whose hunt signal the kernel hands back once the
// system manager exists; update then passes it on to the system manager.

#include "ArNodeIdC.h"

struct SigRec;

// The broadcasts' records, from byte 8 of the signal. Only the QoS record's
// DSCP byte is read here.
struct ArBoardInServiceS {
    unsigned char bytes[1];
};
struct ArBoardOutOfServiceS {
    unsigned char bytes[1];
};
struct ArBoardRemovedS {
    unsigned char bytes[1];
};
struct ArMediaResourceUpdateS {
    unsigned char bytes[1];
};
struct ArUpdateQoSSettingsS {
    unsigned char bytes[6];
    unsigned char dscp;
};

enum SmSysNodeStatusEnu : unsigned {};

enum : unsigned {
    SmSysNodeInServiceSig = 0x2600,
    SmSysNodeOutOfServiceSig = 0x2601,
    SmSysBoardInServiceSig = 0x2602,
    SmSysBoardOutOfServiceSig = 0x2603,
    SmSysBoardRemovedSig = 0x2604,
    SmSysUpdateQoSSettingsSig = 0x2605,
    SmSysMediaResourceUpdateSig = 0x2609,
    SmSysNodeStatusUpdateSig = 0x260A,
    SmInfoStartupCompleteSig = 0xCE1A,
    SmSysAttachSig = 0xCE1D,
    SmSysDetachSig = 0xCE1E,
};

class SmSysAsynchObserverC {
public:
    virtual ~SmSysAsynchObserverC() = default;
    virtual void handleNodeInService(const ArNodeIdC&) {}
    virtual void handleNodeOutOfService(const ArNodeIdC&) {}
    virtual void handleBoardInService(const ArBoardInServiceS&) {}
    virtual void handleBoardOutOfService(const ArBoardOutOfServiceS&) {}
    virtual void handleBoardRemoved(const ArBoardRemovedS&) {}
    virtual void handleUpdateQoSSettings(const ArUpdateQoSSettingsS&) {}
    virtual void handleMediaResourceUpdate(const ArMediaResourceUpdateS&) {}
    virtual void handleNodeStatusUpdate(SmSysNodeStatusEnu) {}
    virtual void handleStartupComplete() {}

    void attach(unsigned short signalNumber);
    void detach(unsigned short signalNumber);
    // True when the signal was one of the broadcasts; the buffer is then
    // freed or passed on.
    bool update(SigRec*& sig);

    static const char* getSignalName(unsigned signalNumber);
};
