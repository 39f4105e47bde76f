#include "program/dspMonStandIn.h"

#include "CrDspInterfaceC.h"
#include "CrDspResourceC.h"
#include "DspMonRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include "oselthread.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const unsigned shutdownSig = 0x80000200;

std::string readResources(SigRec* sig)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    auto const* list = reinterpret_cast<DspMonResourcesRec const*>(sig);
    auto const* bytes = reinterpret_cast<unsigned char const*>(sig);
    std::string out;
    for (unsigned i = 0; i < list->resourceCount; ++i) {
        const unsigned at = offsetof(DspMonResourcesRec, resources) + i * sizeof(CrDspResourceC*);
        if (at + sizeof(CrDspResourceC*) > size) break;
        CrDspResourceC const* resource = nullptr;
        memcpy(&resource, bytes + at, sizeof resource);
        char one[40];
        snprintf(one, sizeof one, "%u.%u.%d.%d ", resource->getDspId(), static_cast<unsigned>(resource->getType()),
                 resource->getActive() ? 1 : 0, resource->getInUse() ? 1 : 0);
        out += one;
    }
    return out;
}

void standIn()
{
    for (;;) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveAll();
        if (sig == nullptr) continue;
        if (sig->sigNo == shutdownSig) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return;
        }
        if (sig->sigNo != dspMonStandIn::readResourcesSig) {
            OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crDspMonProc, true);
            continue;
        }
        const std::string text = readResources(sig);
        const unsigned to = OsLibDeviceSynchFacadeC::sender(&sig);
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
        const unsigned size = 4 + static_cast<unsigned>(text.size()) + 1;
        auto* answer = static_cast<char*>(OsLibDeviceSynchFacadeC::allocSigClear(size, dspMonStandIn::resourcesReadSig));
        memcpy(answer + 4, text.c_str(), text.size() + 1);
        OsLibDeviceSynchFacadeC::send(&answer, to);
    }
}

}  // namespace

void dspMonStandIn::create()
{
    osel_createThread("dspMonStandIn", standIn, 4096, 7, 0, 0, nullptr, &crDspMonProc_, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
}
