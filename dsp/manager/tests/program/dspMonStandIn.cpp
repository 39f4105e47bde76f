#include "program/dspMonStandIn.h"

#include "CrDspInterfaceC.h"
#include "CrDspResourceC.h"
#include "DspMonRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include "oselthread.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const unsigned shutdownSig = 0x80000200;

std::string readResources(unsigned char const* bytes, unsigned size)
{
    auto const* list = reinterpret_cast<DspMonResourcesRec const*>(bytes);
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

// Held back in the program's stop until the DSP manager's thread has
// ended: no receive meanwhile, which would end this thread.
void readAfterTheManagersEnd(std::vector<unsigned char> const& list)
{
    while (osel_getThreadIdFromName("crDspManProc") != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    printf("read after crDspManProc ended: %s\n", readResources(list.data(), static_cast<unsigned>(list.size())).c_str());
    fflush(stdout);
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
        if (sig->sigNo == dspMonStandIn::readResourcesAtEndSig) {
            auto const* bytes = reinterpret_cast<unsigned char const*>(sig);
            const std::vector<unsigned char> list(bytes, bytes + OsLibDeviceSynchFacadeC::bufSize(&sig));
            OsLibDeviceSynchFacadeC::send(&sig, OsLibDeviceSynchFacadeC::sender(&sig));
            readAfterTheManagersEnd(list);
            return;
        }
        if (sig->sigNo != dspMonStandIn::readResourcesSig) {
            OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crDspMonProc, true);
            continue;
        }
        const std::string text =
            readResources(reinterpret_cast<unsigned char const*>(sig), OsLibDeviceSynchFacadeC::bufSize(&sig));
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
