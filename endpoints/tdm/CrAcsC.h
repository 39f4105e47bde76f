#pragma once
// What a connection can join: an endpoint or a mixer. Only the operations the
// switching side calls are declared; the classes that carry them come with
// the endpoints.

#include "CrConErrorC.h"
#include "CrToneEnum.h"
#include "OsObjIdC.h"

#include <atomic>

enum CrAcsTypeEnum : unsigned {
    CrAcsTypeNone = 0,
    CrAcsTypeAnalogTrunk = 1,
    CrAcsTypeAnalogSubscriber = 3,
    CrAcsTypeDect = 5,
    CrAcsTypeIPMediaSwitch = 6,
    CrAcsTypeIpPhone = 7,
    CrAcsTypeMixerBase = 8,
    CrAcsTypeAnnouncement = 10,
    CrAcsTypeConference = 11,
    CrAcsTypeIntrusion = 12,
    CrAcsTypeSilentIntrusion = 13,
    CrAcsTypeCallWaiting = 14,
    CrAcsTypeAudioPlayer = 15,
    CrAcsTypeFskSender = 16,
    CrAcsTypeAnalogModem = 17,
    CrAcsTypeIPMediaProxy = 18,
};

// Each object holds an identifier of class 2, so a holder of a plain pointer
// can tell whether the object still lives without touching it.
class CrAcsC : public OsObjIdC {
public:
    CrAcsC() : OsObjIdC(OsObjIdClassAcs, this) {}
    CrAcsC(CrAcsC const&) = delete;
    CrAcsC& operator=(CrAcsC const&) = delete;
    virtual ~CrAcsC() = default;

    virtual unsigned short id() const = 0;
    virtual CrAcsTypeEnum getAcsType() const = 0;
    // One more switch object linked; the fourth fails with error 18.
    virtual bool link(CrConErrorC& result) = 0;
    // One link less; the last one deletes the object.
    virtual bool unlink(CrConErrorC& result) = 0;
    virtual bool startTone(CrConErrorC& result, CrToneEnum tone) = 0;
    virtual bool stopTone(CrConErrorC& result) = 0;
    virtual bool toneActive() const = 0;

    // True while the identifier table leads from objId to object; never reads
    // the object.
    static bool stillExists(CrAcsC const* object, unsigned objId)
    {
        return object != nullptr && OsObjIdC::getObjPtr(OsObjIdClassAcs, objId) == static_cast<void const*>(object);
    }

    static bool tracingEnabled() { return ourTracingEnabled.load(); }
    static void setTracing(bool on) { ourTracingEnabled = on; }

private:
    static std::atomic<bool> ourTracingEnabled;
};
