#pragma once
// The H2M slots that the DECT port drivers share between a port's channels:
// channels 0 and 1 use the port's first entry, higher channels its second.
// A port is kept while one of its entries is in use.

#include "SmPortReferenceC.h"

#include <array>
#include <map>

class CrConDectTsAdminC {
public:
    struct DectPortTs {
        unsigned char highway = 255;
        unsigned char slot = 255;
        unsigned char useCount = 0;
    };

    static CrConDectTsAdminC* getInstance();

    // highway 255 on entry: any highway.
    bool allocateDectTs(SmPortReferenceC const& port, unsigned short channel, unsigned char& highway,
                        unsigned char& slot);
    void free(SmPortReferenceC const& port, unsigned short channel);

    // The port's entry for that channel; null while the port has none in use.
    DectPortTs const* entryOf(SmPortReferenceC const& port, unsigned short channel) const;

private:
    using PortEntries = std::array<DectPortTs, 2>;

    std::map<SmPortReferenceC, PortEntries> myPortTimeslots;

    static CrConDectTsAdminC* myInstanceP;
};
