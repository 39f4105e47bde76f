// A socket indication from the socket processes, as the owning process
// hands it to the socket layer: its number, the handle of one of the live
// sockets (or of none) and the record behind it. The layer's buffers and
// sends need a kernel, so a private one runs beside the harness, with
// silent stand-ins for the processes the layer answers or reports to.
#include "FuzzLayerProcess.h"
#include "FuzzRoot.h"

#include "DlSktAsyncSocketC.h"
#include "DlSktSignals.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class FuzzSocketC : public DlSktAsyncSocketC {
public:
    FuzzSocketC(DlTypFamily family, DlTypSocketType type, DlTypSocketRole role)
        : DlSktAsyncSocketC(family, type, DlTypSocketProtocolDeliveryConfirmation, DlTypApplicationPortC(1077), role)
    {
    }
    // Keeping the buffer is the handler's choice; both must hold.
    void handleData(ArTypDataStruct*& data, DlTypAddressC const*) override
    {
        if (data != nullptr && data->dataLen % 2 == 0) {
            arLibDataFreeBuf(data);
            data = nullptr;
        }
    }
    void handleClose(DlTypError) override {}
};

struct KindS {
    DlTypFamily family;
    DlTypSocketType type;
    DlTypSocketRole role;
};

const KindS kinds[] = {
    {DlTypFamilyInternet, DlTypSocketTypeStream, DlTypSktRoleServer},
    {DlTypFamilyInternet, DlTypSocketTypeDgram, DlTypSktRoleClient},
    {DlTypFamilyVindral, DlTypSocketTypeDgram, DlTypSktRoleServer},
    {DlTypFamilyVindral, DlTypSocketTypeStream, DlTypSktRoleClient},
};
const size_t kindCount = sizeof kinds / sizeof kinds[0];

const unsigned numbers[] = {
    DlSktSigDisconnect,   DlSktSigSendAllowed,          DlSktSigData,         DlSktSigDeliveryConfirmed,
    DlSktSigClose,        DlSktSigGetSocketInformation, DlSktSigPrintDetails, DlSktSigDeleteInstance,
    DlSktSigDeferredData, DlSktSigDeferredClose,        DlSktSigPassedOn,     DlSktSigIncomingConnection,
};

struct WorldS {
    TestPeerServerC kernel;
    std::vector<std::unique_ptr<TestPeerScriptC>> standIns;
    FuzzSocketC* sockets[kindCount] = {};
};

WorldS& world()
{
    static WorldS* const made = [] {
        fuzzRoot();
        auto* w = new WorldS;
        if (!w->kernel.start()) std::abort();
        for (char const* name : {"dlPrcProc", "isSktEventHandlerProc", "maErrProc", "maLstProc"}) {
            w->standIns.push_back(std::make_unique<TestPeerScriptC>(name, std::vector<TestPeerRuleS>{}));
            if (!w->standIns.back()->start()) std::abort();
        }
        fuzzBecomeLayerMain("sktFuzzer");
        // The stand-ins and the kernel end with the harness, and the
        // kernel's working directory goes.
        std::atexit([] { delete &world(); });
        return w;
    }();
    return *made;
}

// A socket deleted by its indication comes back for the next input.
FuzzSocketC* socketOf(size_t index)
{
    FuzzSocketC*& socket = world().sockets[index];
    if (socket == nullptr || !DlSktAsyncSocketC::validateInstance(socket))
        socket = new FuzzSocketC(kinds[index].family, kinds[index].type, kinds[index].role);
    return socket;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    world();
    FuzzedDataProvider input(data, size);
    unsigned const number = numbers[input.ConsumeIntegralInRange<size_t>(0, sizeof numbers / sizeof numbers[0] - 1)];
    size_t const target = input.ConsumeIntegralInRange<size_t>(0, kindCount);
    bool const foreignOwner = input.ConsumeIntegralInRange<unsigned>(0, 7) == 0;
    std::vector<uint8_t> const body = input.ConsumeRemainingBytes<uint8_t>();

    unsigned const signalSize = static_cast<unsigned>(4 + std::min<size_t>(body.size(), 6000));
    auto* signal = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSig(signalSize, number));
    if (signal == nullptr) std::abort();
    if (signalSize > 4) std::memcpy(reinterpret_cast<uint8_t*>(signal) + 4, body.data(), signalSize - 4);

    // The handle of a live socket, or of one the layer never made.
    if (signalSize >= sizeof(DlSktHandleSigS) && target < kindCount) {
        FuzzSocketC* socket = socketOf(target);
        unsigned const me = OsLibDeviceSynchFacadeC::getCurrentPid();
        socket->changeOwnership(foreignOwner ? me + 1 : me);
        DlSktHandle const handle = socket->handle();
        std::memcpy(reinterpret_cast<uint8_t*>(signal) + offsetof(DlSktHandleSigS, handle), &handle, sizeof handle);
    }
    // Whatever the layer left with the caller, the caller frees.
    (void)DlSktAsyncSocketC::handleSig(signal);
    OsLibDeviceSynchFacadeC::freeBuf(reinterpret_cast<void**>(&signal));
    fuzzDrainOwnQueue();  // information answers to the harness's process
    return 0;
}
