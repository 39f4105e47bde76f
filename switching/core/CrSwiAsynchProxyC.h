#pragma once
// Facts of the system manager that do not change while brol runs, asked
// when first needed and kept; and four settings of the country's
// localisation file, read once by the switching process's prelude. Shared
// by brol's process threads: entries are filled and read under a lock, the
// queries themselves run outside it.

#include "ArNodeIdC.h"
#include "ArVntCountryEnu.h"
#include "SmPortInterfaceTypeC.h"
#include "SmPortReferenceC.h"
#include "SmVirtualPortNrC.h"

#include <cstdint>

struct DspCommandRec;

class CrSwiAsynchProxyC {
public:
    static bool localNodeIsMaster();
    static bool localNodeIsSatellite();
    static ArNodeIdC getLocalNodeId();
    static char const* getCountry(ArVntCountryEnu& country);
    static unsigned getProduct();
    static SmPortReferenceC getVirtualPortRef(SmVirtualPortNrC const& nr);
    static SmPortReferenceC getPortRef(SmPortInterfaceTypeC const& type, ArNodeIdC const& node);

    static void readLocalisationAttributes();
    static unsigned getToneGenAttenuation();
    static bool fskSignalIsV23();
    // The detector parameters into the 16-bit data words from byte 36.
    static void getDspDialToneDetParams(DspCommandRec* command);
    static void getDspCongestionToneDetParams(DspCommandRec* command);
    // Lends the two to the DSP manager's activation.
    static void provideDspDetectorParams();

    static char const OurLocFileHead[];
    static char const OurLocFileTail[];
    static const unsigned dialToneParamCount = 3;
    static const unsigned congToneParamCount = 16;
};
