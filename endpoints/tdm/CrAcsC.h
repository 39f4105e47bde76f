#pragma once
// What a connection can join: an endpoint or a mixer. Each has a 16-bit
// object id, up to three switching clients, a connection state, the
// connection that owns it and a tone, played by moving its receive side
// along the cadence's slots of the tone bank on a timer. Used only on the
// switching process's thread.

#include "ArVntCountryEnu.h"
#include "CrConErrorC.h"
#include "CrConTimeSlotC.h"
#include "CrDspToneEnums.h"
#include "CrToneC.h"
#include "CrToneEnum.h"
#include "OsObjIdC.h"
#include "oseltimeout.h"

#include <atomic>

struct SwitchAcsTmoRec;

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
    CrAcsC();
    CrAcsC(CrAcsC const&) = delete;
    CrAcsC& operator=(CrAcsC const&) = delete;
    virtual ~CrAcsC();

    virtual unsigned short id() const { return myId; }
    virtual CrAcsTypeEnum getAcsType() const = 0;
    // One more switching client; the fourth fails with error 18.
    virtual bool link(CrConErrorC& result);
    // One client less; the last one deletes the object.
    virtual bool unlink(CrConErrorC& result);
    virtual bool startTone(CrConErrorC& result, CrToneEnum tone);
    virtual bool stopTone(CrConErrorC& result);

    // The receive side on a slot of the tone bank, moved, released.
    virtual bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) = 0;
    virtual bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) = 0;
    virtual bool disconnectTone(CrConErrorC& result) = 0;

    void startToneTmo();
    // A tone timer of this object expired.
    void timeout(SwitchAcsTmoRec* record);
    void toneTmo();
    bool toneActive() const { return myTone != CrToneNone; }
    CrToneEnum currentTone() const { return myTone; }

    bool connActive() const { return myConnState != 0; }
    unsigned connState() const { return myConnState; }
    void setConnState(unsigned state) { myConnState = state; }
    unsigned ownerConnId() const { return myOwnerConnId; }
    void setOwnerConnId(unsigned connId) { myOwnerConnId = connId; }
    unsigned short linkCount() const { return myLinkCount; }

    // The object that set this timer, when it still lives; null otherwise.
    static CrAcsC* ofTimer(SwitchAcsTmoRec const* record);
    // The same for any timer that names its object by identifier, address
    // and object id; the address is only compared.
    static CrAcsC* ofTimer(unsigned uniqueId, void const* address, unsigned short objId);

    // True while the identifier table leads from objId to object; never reads
    // the object.
    static bool stillExists(CrAcsC const* object, unsigned objId)
    {
        return object != nullptr && OsObjIdC::getObjPtr(OsObjIdClassAcs, objId) == static_cast<void const*>(object);
    }

    static bool tracingEnabled() { return ourTracingEnabled.load(); }
    static void setTracing(bool on) { ourTracingEnabled = on; }

protected:
    // A country of the object's own instead of the exchange's.
    void setCountry(ArVntCountryEnu country) { myCountry = country; }
    // A kind that cannot play tones forgets the one it was asked for.
    void clearTone() { myTone = CrToneNone; }

private:
    // The tone of a tone request after its special handling; false when
    // the request ends there with success.
    bool chooseTone(CrToneEnum tone);
    void cancelToneTmo();

    unsigned myConnState = 0;
    unsigned short myId;
    unsigned short myLinkCount = 0;
    CrToneEnum myTone = CrToneNone;
    ArVntCountryEnu myCountry = ArVntCountryUndef;
    CrToneC myToneC;
    OseTmoCancelInfo myTmo{0, 0};
    unsigned myOwnerConnId = 0;

    static unsigned short ourId;
    static std::atomic<bool> ourTracingEnabled;
    static bool ourDectSyncWoxStarted;
};
