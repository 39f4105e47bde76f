#pragma once
// The path between an endpoint that owns an H2M slot and one party of a
// conference mixer, and the base of the call-waiting and intrusion ones:
// the mixer reaches the endpoint's H2M slot directly, so there is neither
// a channel nor a DSP resource of the path's own. "Send" runs from the
// mixer to the endpoint, "receive" from the endpoint to the mixer.

#include "CrConConnPathAcmLinkC.h"

class CrConConnPathAcmH2M8Bit : public CrConConnPathAcmLinkC {
public:
    CrConConnPathAcmH2M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace);

    bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    void disconnectSend(CrConErrorC& result) override;
    void disconnectReceive(CrConErrorC& result) override;
    bool allocate(CrConErrorC& result) override;
    bool deallocate(CrConErrorC& result) override;
    bool removeAceWriteAccess(CrAceC* ace) override;
    bool removeAceReadAccess(CrAceC* ace) override;
    bool restoreAceReadAccess(CrAceC* ace) override;
    bool restoreAceWriteAccess(CrAceC* ace) override;

protected:
    CrConConnPathAcmH2M8Bit(char const* name, char const* label, char const* noteName, unsigned connId,
                            unsigned char party, CrAcmC* acm, CrAceC* ace);

    // The endpoint's H2M slot as both slots of an end of this connection.
    CrConChannelEndC h2mEnd() const;
    // An end of this connection whose slots are undefined.
    CrConChannelEndC undefinedEnd() const;
    // The endpoint's side and access of a direction given back; with
    // leave, the mixer's side first (notes of that operation, the second
    // note number for a missing mixer's resetAccess when given).
    void disconnectDirection(CrConErrorC& result, bool send, bool leave, char const* operation,
                             unsigned noMixerSecond = 0);
    // Mute of the endpoint's transmission in the mixer, or its end.
    bool muteInMixer(bool start, char const* operation);

    // The steps of the endpoint-first connects of the call-waiting and
    // intrusion paths.
    struct TwoWayS {
        CrAcsTypeEnum partnerType;
        unsigned noMixerPlace;
    };
    bool connectEndpointFirst(CrConErrorC& result, CrConConnectionC* connection, unsigned connId,
                              TwoWayS const& kind, bool takesAccess);
};
