#pragma once
// The switch manager of the node: connection identifiers, switch objects
// and the switching operations, all on the switching process's thread.

#include "CrConErrorC.h"
#include "SmCountryEnum.h"
#include "SmPortInterfaceTypeC.h"
#include "SmPortReferenceC.h"

#include <atomic>
#include <cstdint>
#include <map>

class CrAceC;
class CrAceAnalogC;
class CrConMgrC;
class CrSwiSwiObjC;
struct SigRec;
struct SwitchPortParamUnion;

class CrSwiMgrC {
public:
    using ConnectionMap = std::map<std::uint32_t, CrConMgrC*>;

    explicit CrSwiMgrC(unsigned unused);
    CrSwiMgrC(CrSwiMgrC const&) = delete;
    CrSwiMgrC& operator=(CrSwiMgrC const&) = delete;
    virtual ~CrSwiMgrC() = default;

    // Connection identifiers: the master hands them out in steps of 256, a
    // satellite takes the one it was sent.
    bool allocateConnectionId(CrConErrorC& result, std::uint32_t& id, ConnectionMap::iterator& entry);
    bool freeConnectionId(CrConErrorC& result, std::uint32_t id);
    bool freeConnectionId(CrConErrorC& result, ConnectionMap::iterator entry);
    void storeConnId(std::uint32_t id, std::uint32_t clientId);
    bool getClientConnId(std::uint32_t id, std::uint32_t& clientId) const;
    bool getBrolConnId(std::uint32_t clientId, std::uint32_t& id) const;
    void removeClientConnId(std::uint32_t clientId);

    // The media proxy reported itself up (true) or down.
    static void mediaProxyUseOn(bool on);

    bool allocateSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                              SmPortInterfaceTypeC const& portType, SmCountryEnum const& country,
                              SwitchPortParamUnion const& param, char const* text, bool flag);
    bool shareSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel) const;
    bool freeSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel);
    void removeSwitchObject(SmPortReferenceC const& portRef, unsigned channel);
    bool findAce(CrConErrorC& result, CrAceC*& ace, SmPortReferenceC const& portRef, unsigned channel) const;
    // Hands the signal to the switching process of the node; error 43 when
    // it cannot be reached (the signal is freed then).
    bool sendSigToRemoteNode(CrConErrorC& result, SigRec*& sig, ArNodeIdC const& node) const;

    void createInAnalogContainer(SmPortReferenceC const& portRef, CrAceAnalogC*& ace, SmCountryEnum country);
    bool findInAnalogContainer(SmPortReferenceC const& portRef, CrAceAnalogC*& ace) const;
    void removeFromAnalogContainer(SmPortReferenceC const& portRef);
    void getAceAnalog(SmPortReferenceC const& portRef, CrAceAnalogC*& ace, SmCountryEnum country);

    void dumpConnection(std::uint32_t id) const;
    void dumpConnectionId() const;
    void dumpAnalogObject() const;
    void testConnection() const;

    static bool tracingEnabled() { return sTracingEnabled.load(); }
    static void setTracing(bool on) { sTracingEnabled = on; }

private:
    CrAceC* createAce(CrSwiSwiObjC& object, SmPortReferenceC const& portRef, unsigned channel,
                      SmPortInterfaceTypeC const& portType, SmCountryEnum const& country,
                      SwitchPortParamUnion const& param, bool flag, bool& knownType);
    CrAceC* createDectAce(CrSwiSwiObjC& object, unsigned channel, SmCountryEnum const& country,
                          SwitchPortParamUnion const& param);
    bool allocateRemote(CrConErrorC& result, CrSwiSwiObjC* object, SmCountryEnum const& country,
                        SwitchPortParamUnion const& param, char const* text, bool flag);
    bool sendFree(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel, ArNodeIdC const& node);
    void dropObject(CrSwiSwiObjC* object);

    ConnectionMap myConnections;
    std::map<unsigned short, CrAceAnalogC*> myAnalogContainer;
    bool mySatellite;
    std::map<std::uint32_t, std::uint32_t> myClientConnIds;

    static std::uint32_t ourConnectionIdCtr;
    static std::atomic<bool> sTracingEnabled;
    static std::atomic<bool> staMediaProxyUseOn;
};
