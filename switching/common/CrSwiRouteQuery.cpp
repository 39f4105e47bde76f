#include "CrSwiRouteQuery.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <chrono>
#include <cstring>

namespace {

bool answers(GetRouteRespRec* answer, unsigned short routeId)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&answer);
    if (size >= sizeof(GetRouteRespRec) && answer->routeId == routeId) return true;
    OsLibDeviceSynchFacadeC::ramlogPrintf("route query %u: answer of %u bytes for route %u dropped\n",
                                          unsigned(routeId), size,
                                          size >= offsetof(GetRouteRespRec, unused10) ? unsigned(answer->routeId) : 0u);
    return false;
}

}  // namespace

GetRouteRespRec* crswi__askRoute(unsigned short routeId, unsigned connId, unsigned limitMs)
{
    auto* query =
        static_cast<GetRouteReqRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(GetRouteReqRec), GetRouteReqSig));
    if (query != nullptr) {
        query->routeId = routeId;
        query->connId = connId;
        auto* sig = reinterpret_cast<SigRec*>(query);
        OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_mrNwkManProc, true);
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left < 0) return nullptr;
        auto* answer = reinterpret_cast<GetRouteRespRec*>(
            OsLibDeviceSynchFacadeC::receiveSigTmo(static_cast<unsigned>(left), GetRouteRespSig));
        if (answer == nullptr) return nullptr;
        if (answers(answer, routeId)) return answer;
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
    }
}

void crswi__copyRouteText(char (&field)[routeCryptoTextSize], char const (&text)[routeCryptoTextSize])
{
    const std::size_t length = strnlen(text, routeCryptoTextSize - 1);
    std::memcpy(field, text, length);
    std::memset(field + length, 0, routeCryptoTextSize - length);
}
