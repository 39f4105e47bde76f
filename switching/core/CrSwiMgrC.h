#pragma once
// The switch manager of the node: connection identifiers, switch objects
// and the switching operations, all on the switching process's thread.

#include <atomic>
#include <cstdint>
#include <map>

class CrConMgrC;
class CrAceAnalogC;

class CrSwiMgrC {
public:
    explicit CrSwiMgrC(unsigned unused);
    virtual ~CrSwiMgrC() = default;

    // The media proxy reported itself up (true) or down.
    static void mediaProxyUseOn(bool on);

    static bool tracingEnabled() { return sTracingEnabled.load(); }
    static void setTracing(bool on) { sTracingEnabled = on; }

private:
    std::map<std::uint32_t, CrConMgrC*> myConnections;
    std::map<unsigned short, CrAceAnalogC*> myAnalogContainer;
    bool mySatellite;
    std::map<std::uint32_t, std::uint32_t> myClientConnIds;

    static std::uint32_t ourConnectionIdCtr;
    static std::atomic<bool> sTracingEnabled;
    static std::atomic<bool> staMediaProxyUseOn;
};
