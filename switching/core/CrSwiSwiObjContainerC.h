#pragma once
// Every switch object of the node under its port reference and channel,
// ordered by both. The registry owns none of them.

#include "CrSwiSwiObjC.h"

#include <cstddef>
#include <cstdint>
#include <map>

class CrSwiSwiObjContainerC {
public:
    static CrSwiSwiObjContainerC& getInstance();

    // An object already stored under the key stays.
    void storeSwitchObject(SmPortReferenceC const& portRef, unsigned channel, CrSwiSwiObjC* object);
    CrSwiSwiObjC* findSwitchObject(SmPortReferenceC const& portRef, unsigned channel) const;
    // Not found: error 5 with the port and channel in the result.
    bool findSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                          CrSwiSwiObjC*& object) const;
    bool findSwitchObjectWithPhysPref(SmPortReferenceC const& physPortRef, unsigned physChannel,
                                      CrSwiSwiObjC*& object) const;
    void removeSwitchObject(SmPortReferenceC const& portRef, unsigned channel);
    std::size_t count() const { return myObjects.size(); }
    // Lists every object whatever objId says; objId only picks the last line.
    void dumpObject(unsigned short objId) const;

private:
    CrSwiSwiObjContainerC() = default;
    static std::uint64_t key(SmPortReferenceC const& portRef, unsigned channel);

    std::map<std::uint64_t, CrSwiSwiObjC*> myObjects;
};
