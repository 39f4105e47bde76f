// A socket indication from the socket processes, as the owning process
// hands it to the socket layer: its number, the handle of a live socket of
// one family and role or of none, and the record behind it. The layer's
// buffers and sends need a kernel, so a private one runs beside the
// harness, with stand-ins for the processes the layer answers or reports
// to: they keep nothing, the socket process answers the listening state
// changes that the layer waits for and plays the device transport of the
// local family, and the BSD socket process plays the Internet family's
// transport (it grants every subscription, listen, send and close). A
// server-role socket listens before its indication comes: the local-family
// one as the layer's local listener, the Internet-family one over a
// transport opened first; so a local connection is taken, and a server
// re-arms itself after a close as in the running exchange. Each input has a
// socket of its own, made before and deleted after, so that no socket state
// (remote address, blocked sends, listening, a deleted socket) passes to
// the next.
#include "FuzzCaughtUp.h"
#include "FuzzLayerProcess.h"
#include "FuzzRoot.h"

#include "DlSktAsyncServerSocketC.h"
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

// Keeping the buffer is the handler's choice; both must hold.
void takeSome(ArTypDataStruct*& data)
{
    if (data != nullptr && data->dataLen % 2 == 0) {
        arLibDataFreeBuf(data);
        data = nullptr;
    }
}

DlTypApplicationPortC const port(1077);

class FuzzSocketC : public DlSktAsyncSocketC {
public:
    FuzzSocketC(DlTypFamily family, DlTypSocketType type, DlTypSocketRole role)
        : DlSktAsyncSocketC(family, type, DlTypSocketProtocolDeliveryConfirmation, port, role)
    {
    }
    void handleData(ArTypDataStruct*& data, DlTypAddressC const*) override { takeSome(data); }
    void handleClose(DlTypError) override {}
};

class FuzzServerSocketC : public DlSktAsyncServerSocketC {
public:
    FuzzServerSocketC(DlTypFamily family, DlTypSocketType type)
        : DlSktAsyncServerSocketC(family, type, DlTypSocketProtocolDeliveryConfirmation, port)
    {
    }
    void handleData(ArTypDataStruct*& data, DlTypAddressC const*) override { takeSome(data); }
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
    DlSktSigDisconnect,         DlSktSigSendAllowed,          DlSktSigData,          DlSktSigDeliveryConfirmed,
    DlSktSigClose,              DlSktSigGetSocketInformation, DlSktSigPrintDetails,  DlSktSigDeleteInstance,
    DlSktSigDeferredData,       DlSktSigDeferredClose,        DlSktSigPassedOn,      DlSktSigIncomingConnection,
    DlSktSigLocalConnectionReq, DlSktSigDisableService,       DlSktSigEnableService, DlSktSigForceLocalBinding,
};

template <typename RecordT>
std::vector<uint8_t> bytesOf(RecordT const& record)
{
    auto const* bytes = reinterpret_cast<uint8_t const*>(&record);
    return {bytes, bytes + sizeof record};
}

template <typename RecordT>
RecordT cleared(unsigned sigNo)
{
    RecordT record;
    std::memset(&record, 0, sizeof record);
    record.sigNo = sigNo;
    return record;
}

// The handle a request names at 8.
uint64_t handleIn(uint8_t const* signal, uint32_t size)
{
    DlSktHandleSigS request{};
    std::memcpy(&request, signal, std::min<size_t>(size, sizeof request));
    return request.handle;
}

// The socket process: listening state changes, and the device transport of
// the local family (0x4A family), every device opened as the same one.
std::vector<TestPeerRuleS> socketProcessRules()
{
    auto answer = [](unsigned sigNo) {
        return [sigNo](uint8_t const*, uint32_t) { return testpeers__bytes(sigNo); };
    };
    return {
        {DlSktSigChangeServerState, answer(DlSktSigChangeServerStateAns)},
        {DlDevSigOpen,
         [](uint8_t const*, uint32_t) {
             auto opened = cleared<DlDevOpenAnsS>(DlDevSigOpenAns);
             opened.error = DlTypErrorNone;
             opened.device = 0x4A0E;
             return bytesOf(opened);
         }},
        {DlDevSigClose, answer(DlDevSigCloseAns)},
        {DlDevSigChangeOwner, answer(DlDevSigChangeOwnerAns)},
        {DlDevSigSendData, [](uint8_t const*, uint32_t) { return bytesOf(cleared<DlDevSendAnsS>(DlDevSigSendAns)); }},
        {DlDevSigSendDatagram,
         [](uint8_t const*, uint32_t) { return bytesOf(cleared<DlDevSendAnsS>(DlDevSigSendAns)); }},
    };
}

// The BSD socket process: the Internet family's transport, granting all.
std::vector<TestPeerRuleS> bsdProcessRules()
{
    auto granted = [](uint8_t const*, uint32_t) {
        auto answer = cleared<DlBsdSubscribeAnsS>(DlBsdSigSubscribeAns);
        answer.error = DlTypErrorNone;
        answer.success = true;
        return bytesOf(answer);
    };
    auto result = [](unsigned sigNo) {
        return [sigNo](uint8_t const*, uint32_t) {
            auto answer = cleared<DlBsdResultS>(sigNo);
            answer.success = true;
            answer.error = DlTypErrorNone;
            return bytesOf(answer);
        };
    };
    return {
        {DlBsdSigSubscribe, granted},
        {DlBsdSigListen, granted},
        {DlBsdSigUnsubscribe,
         [](uint8_t const* signal, uint32_t size) {
             DlBsdUnsubscribeAnsS answer;
             std::memset(&answer, 0, sizeof answer);
             answer.head.sigNo = DlBsdSigUnsubscribeAns;
             answer.head.handle = handleIn(signal, size);
             answer.success = true;
             return bytesOf(answer);
         }},
        {DlBsdSigConnect, result(DlBsdSigConnectAns)},
        {DlBsdSigSendData, result(DlBsdSigSendDataAns)},
        {DlBsdSigSetOptions, [](uint8_t const*, uint32_t) { return testpeers__bytes(DlBsdSigSetOptionsAns); }},
    };
}

struct WorldS {
    TestPeerServerC kernel;
    std::vector<std::unique_ptr<TestPeerScriptC>> standIns;
    unsigned errorProcess = 0;  // takes the layer's reports
};

WorldS& world()
{
    static WorldS* const made = [] {
        fuzzRoot();
        auto* w = new WorldS;
        if (!w->kernel.start()) std::abort();
        w->standIns.push_back(std::make_unique<TestPeerScriptC>("dlPrcProc", socketProcessRules()));
        w->standIns.push_back(std::make_unique<TestPeerScriptC>("isSktEventHandlerProc", bsdProcessRules()));
        w->standIns.push_back(
            std::make_unique<TestPeerScriptC>("maErrProc", std::vector<TestPeerRuleS>{fuzzProbeRule()}));
        for (char const* name : {"maLstProc", "iaSrvTelnetProc"})
            w->standIns.push_back(std::make_unique<TestPeerScriptC>(name, std::vector<TestPeerRuleS>{}));
        for (auto& standIn : w->standIns) {
            standIn->keepNothing();
            if (!standIn->start()) std::abort();
        }
        fuzzBecomeLayerMain("sktFuzzer");
        w->errorProcess = fuzzPeerOf("maErrProc");
        // The stand-ins and the kernel end with the harness, and the
        // kernel's working directory goes.
        std::atexit([] { delete &world(); });
        return w;
    }();
    return *made;
}

// A server listens: an Internet-family one over a transport of its own, a
// local-family one as the layer's local listener.
DlSktAsyncSocketC* made(KindS const& kind)
{
    if (kind.role != DlTypSktRoleServer) return new FuzzSocketC(kind.family, kind.type, kind.role);
    auto* server = new FuzzServerSocketC(kind.family, kind.type);
    DlTypError error = DlTypErrorNone;
    if ((kind.family == DlTypFamilyInternet && !server->open(error, nullptr)) || !server->listen(error, nullptr) ||
        !server->getListeningStatus())
        std::abort();
    return server;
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
    DlSktAsyncSocketC* socket = nullptr;
    if (signalSize >= sizeof(DlSktHandleSigS) && target < kindCount) {
        socket = made(kinds[target]);
        unsigned const me = OsLibDeviceSynchFacadeC::getCurrentPid();
        socket->changeOwnership(foreignOwner ? me + 1 : me);
        DlSktHandle const handle = socket->handle();
        std::memcpy(reinterpret_cast<uint8_t*>(signal) + offsetof(DlSktHandleSigS, handle), &handle, sizeof handle);
    }
    // Whatever the layer left with the caller, the caller frees.
    (void)DlSktAsyncSocketC::handleSig(signal);
    OsLibDeviceSynchFacadeC::freeBuf(reinterpret_cast<void**>(&signal));
    // Unless its indication deleted it.
    if (socket != nullptr && DlSktAsyncSocketC::validateInstance(socket)) delete socket;
    fuzzAwaitCaughtUp(world().errorProcess);
    fuzzDrainOwnQueue();  // information answers and deferred indications to the harness's process
    return 0;
}
