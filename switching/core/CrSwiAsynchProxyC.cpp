#include "CrSwiAsynchProxyC.h"
#include "CrSwiProxyData.h"

#include "SmAllAsynchFacadeC.h"

#include <cstring>

char const CrSwiAsynchProxyC::OurLocFileHead[] = "/home/orbalin/data/localisation/localisation_";
char const CrSwiAsynchProxyC::OurLocFileTail[] = "_1.txt";

namespace {

const unsigned countryNameSize = 8;
const unsigned productUndef = 6;
const unsigned char virtualIpPhonePort = 7;
const unsigned char virtualSipSubsPort = 8;

}  // namespace

CrSwiProxyDataS& crswi__proxyData()
{
    static CrSwiProxyDataS data;
    return data;
}

bool CrSwiAsynchProxyC::localNodeIsMaster()
{
    CrSwiProxyDataS& data = crswi__proxyData();
    {
        std::lock_guard<std::mutex> lock(data.mutex);
        if (data.localNodeIsMasterInitialised) return data.localNodeIsMaster;
    }
    const bool answer = SmAllAsynchFacadeC::sendAndWaitGetLocalNodeIsMaster();
    std::lock_guard<std::mutex> lock(data.mutex);
    data.localNodeIsMaster = answer;
    data.localNodeIsMasterInitialised = true;
    return answer;
}

bool CrSwiAsynchProxyC::localNodeIsSatellite()
{
    CrSwiProxyDataS& data = crswi__proxyData();
    {
        std::lock_guard<std::mutex> lock(data.mutex);
        if (data.localNodeIsSatelliteInitialised) return data.localNodeIsSatellite;
    }
    const bool answer = SmAllAsynchFacadeC::sendAndWaitGetLocalNodeIsSatellite();
    std::lock_guard<std::mutex> lock(data.mutex);
    data.localNodeIsSatellite = answer;
    data.localNodeIsSatelliteInitialised = true;
    return answer;
}

ArNodeIdC CrSwiAsynchProxyC::getLocalNodeId()
{
    CrSwiProxyDataS& data = crswi__proxyData();
    {
        std::lock_guard<std::mutex> lock(data.mutex);
        if (!data.localNodeId.isUndef()) return data.localNodeId;
    }
    const ArNodeIdC answer(SmAllAsynchFacadeC::sendAndWaitGetLocalNodeId());
    std::lock_guard<std::mutex> lock(data.mutex);
    if (!answer.isUndef()) data.localNodeId = answer;
    return answer;
}

char const* CrSwiAsynchProxyC::getCountry(ArVntCountryEnu& country)
{
    CrSwiProxyDataS& data = crswi__proxyData();
    {
        std::lock_guard<std::mutex> lock(data.mutex);
        if (data.country != ArVntCountryUndef) {
            country = data.country;
            return data.countryName.c_str();
        }
    }
    char name[countryNameSize + 1] = "";
    const SmCountryEnum answer = SmAllAsynchFacadeC::sendAndWaitGetCountry(name);
    name[countryNameSize] = '\0';
    const unsigned char code = static_cast<unsigned char>(answer);
    std::lock_guard<std::mutex> lock(data.mutex);
    country = ArVntCountryEnu(code);
    if (code == ArVntCountryUndef) return "";
    if (data.country == ArVntCountryUndef) {
        data.countryName.assign(name, strnlen(name, countryNameSize));
        data.country = country;
    }
    return data.countryName.c_str();
}

unsigned CrSwiAsynchProxyC::getProduct()
{
    CrSwiProxyDataS& data = crswi__proxyData();
    {
        std::lock_guard<std::mutex> lock(data.mutex);
        if (data.product != productUndef) return data.product;
    }
    const unsigned answer = SmAllAsynchFacadeC::sendAndWaitGetProduct();
    std::lock_guard<std::mutex> lock(data.mutex);
    data.product = answer;
    return answer;
}

namespace {

// A cached port reference: asked while undefined, kept once defined.
template <typename Ask>
SmPortReferenceC cachedPortRef(SmPortReferenceC& entry, Ask ask)
{
    CrSwiProxyDataS& data = crswi__proxyData();
    {
        std::lock_guard<std::mutex> lock(data.mutex);
        if (!entry.isUndef()) return entry;
    }
    const SmPortReferenceC answer = ask();
    std::lock_guard<std::mutex> lock(data.mutex);
    if (!answer.isUndef()) entry = answer;
    return answer;
}

}  // namespace

SmPortReferenceC CrSwiAsynchProxyC::getVirtualPortRef(SmVirtualPortNrC const& nr)
{
    auto ask = [&nr] { return SmAllAsynchFacadeC::sendAndWaitGetVirtualPortRef(nr); };
    CrSwiProxyDataS& data = crswi__proxyData();
    if (static_cast<unsigned char>(nr) == virtualIpPhonePort) return cachedPortRef(data.virtualIpPhonePortRef, ask);
    if (static_cast<unsigned char>(nr) == virtualSipSubsPort) return cachedPortRef(data.virtualSipSubsPortRef, ask);
    return ask();
}

SmPortReferenceC CrSwiAsynchProxyC::getPortRef(SmPortInterfaceTypeC const& type, ArNodeIdC const& node)
{
    auto ask = [&type, &node] { return SmAllAsynchFacadeC::sendAndWaitGetPortRef(type, node); };
    if (static_cast<unsigned char>(type) == SmPortInterfaceTypeC::AudioPlayer)
        return cachedPortRef(crswi__proxyData().audioPlayerPortRef, ask);
    return ask();
}
