#pragma once
// Endpoint of an analog line or trunk, one per port (channel 0).

#include "CrAceC.h"

struct SwitchObjectAnalogRec;
struct SwitchDialToneDetS;
struct SwitchDualToneAlertSigTmoRec;
struct SwitchAnalogTerminalFskPacketRec;
struct SwitchTerminalFskPacketTmoRec;

class CrAceAnalogC : public CrAceC {
    using CrAceC::CrAceC;
public:
    virtual void setCountry(unsigned char country) = 0;
    virtual bool treatAnalogInfo(SwitchObjectAnalogRec* request) = 0;
    virtual bool allocDtmfRec(CrConErrorC& result, SwitchObjectAnalogRec* request) = 0;
    virtual bool allocDialToneRec(SwitchDialToneDetS* request) = 0;
    virtual bool allocDtmfTrans(SwitchObjectAnalogRec* request) = 0;
    virtual void treatFskMsgSent(CrConErrorC& result, bool sent) = 0;
    virtual void dualToneAlertSigTmoExpired(SwitchDualToneAlertSigTmoRec* timer) = 0;
    virtual bool terminalFskPacketStart(CrConErrorC& result, SwitchAnalogTerminalFskPacketRec* request) = 0;
    virtual void terminalFskPacketStop() = 0;
    // done: the autonomous packet has ended.
    virtual void terminalFskPacketTmoExpired(SwitchTerminalFskPacketTmoRec* timer, bool& done) = 0;
    virtual void terminalFskPacketFskMsgSent() = 0;
    virtual bool isTerminalFskPacketRunningAutonomous() const = 0;
    virtual void congestionToneDecoded(SigRec* event) = 0;
};
