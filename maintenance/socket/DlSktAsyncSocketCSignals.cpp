// The indications of a socket: the process-wide dispatch by handle, the
// socket's own dispatch, received data and the socket information texts.

#include "DlSktAsyncSocketC.h"

#include "DlMonTracer.h"
#include "DlSktDownstreamEventInterfaceC.h"
#include "DlSktRegistry.h"
#include "DlSktRouting.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

const unsigned dataHeaderSize = offsetof(ArTypDataStruct, data);

unsigned sizeOf(SigRec*& signal) { return OsLibDeviceSynchFacadeC::bufSize(&signal); }

// A data buffer signal whose header and data lie inside it.
bool holdsData(SigRec*& signal)
{
    unsigned const size = sizeOf(signal);
    if (size < dataHeaderSize)
        return false;
    auto const* data = reinterpret_cast<ArTypDataStruct const*>(signal);
    return dataHeaderSize + static_cast<unsigned>(data->readOffset) + data->dataLen <= size &&
           static_cast<unsigned>(data->readOffset) + data->dataLen <= data->maxLen;
}

// The bytes each indication must hold to be read.
bool longEnough(SigRec*& signal)
{
    switch (signal->sigNo) {
    case DlSktSigDisconnect:
    case DlSktSigClose:
    case DlSktSigDeferredClose:
        return sizeOf(signal) >= offsetof(DlSktValueSigS, value) + 4;
    case DlSktSigSendAllowed:
    case DlSktSigLocalConnectionReq:
        return sizeOf(signal) >= offsetof(DlSktAddressSigS, address) + DlTypAddressWrapper::recordSize;
    case DlSktSigData:
    case DlSktSigDeferredData:
        return holdsData(signal);
    case DlSktSigGetSocketInformation:
        return sizeOf(signal) >= offsetof(DlSktGetSocketInformationSigStruct, onlyWithRemote) + 1;
    case DlSktSigPrintDetails:
        return sizeOf(signal) >= offsetof(DlSktGetSocketInformationSigStruct, requester) + 4;
    case DlSktSigIncomingConnection:
        return sizeOf(signal) >= DL_SKT_END(DlSktIncomingConnectionSig, localPort);
    default:
        return sizeOf(signal) >= sizeof(DlSktHandleSigS);
    }
}

void dropShort(SigRec*& signal)
{
    dlMonTrace(DlMonTracerApi, "DlSktAsyncSocketC::handleSig: 0x%04X of %u bytes dropped", signal->sigNo,
               sizeOf(signal));
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
}

DlSktHandle handleIn(SigRec* signal) { return reinterpret_cast<DlSktHandleSigS*>(signal)->handle; }

// The information text as 0x4911, for a thread of this program only.
void answerInformation(unsigned int requester, HeapStr const& text)
{
    if (OsLibDeviceSynchFacadeC::procType(requester) != 1)
        return;
    ArTypDataStruct* answer = arLibDataAllocBuf(text, 0);
    if (answer == nullptr)
        return;
    answer->sigNo = DlSktSigSocketInformation;
    OsLibDeviceSynchFacadeC::send(&answer, requester);
    arLibDataFreeBuf(answer);
}

}  // namespace

bool DlSktAsyncSocketC::handleSig(SigRec*& signal)
{
    if (signal == nullptr)
        return false;
    bool const indication = (signal->sigNo >> 8) == 0x49;
    if (!indication && signal->sigNo != DlSktSigPassedOn)
        return false;
    if (sizeOf(signal) < sizeof(DlSktHandleSigS)) {
        dropShort(signal);
        return true;
    }
    unsigned int owner = 0;
    DlSktAsyncSocketC* socket = dlSktRegistryFind(handleIn(signal), owner);
    if (!indication)
        return socket != nullptr && socket->handleSktSig(signal);
    if (socket == nullptr) {
        dropIndication(signal);
        return true;
    }
    if (OsLibDeviceSynchFacadeC::sameProcId(owner, OsLibDeviceSynchFacadeC::getCurrentPid()))
        return socket->handleSktSig(signal);
    void* copy = OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&signal));
    if (copy != nullptr) {
        OsLibDeviceSynchFacadeC::send(&copy, owner);
        OsLibDeviceSynchFacadeC::freeBuf(&copy);
    }
    return true;
}

void DlSktAsyncSocketC::dropIndication(SigRec*& signal)
{
    dlMonTrace(DlMonTracerApi, "DlSktAsyncSocketC::handleSig: 0x%04X for a deleted socket dropped", signal->sigNo);
    if (signal->sigNo == DlSktSigData && holdsData(signal)) {
        auto const* header = reinterpret_cast<DlSktDataHeaderS*>(signal);
        // The device would wait for its datagram's acknowledgement forever.
        if (static_cast<unsigned>(header->address.family) == DlTypFamilyVindral && !header->injected)
            DlSktDownstreamEventInterfaceC::ackUsDatagram(header->address.getDevAddress());
    }
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
}

bool DlSktAsyncSocketC::handleSktSig(SigRec*& signal)
{
    switch (signal->sigNo) {
    case DlSktSigDisconnect:
    case DlSktSigClose:
    case DlSktSigSendAllowed:
    case DlSktSigData:
    case DlSktSigDeliveryConfirmed:
    case DlSktSigGetSocketInformation:
    case DlSktSigPrintDetails:
    case DlSktSigDeleteInstance:
    case DlSktSigDeferredData:
    case DlSktSigDeferredClose:
        break;
    default:
        return false;
    }
    if (!longEnough(signal)) {
        dropShort(signal);
        return true;
    }
    switch (signal->sigNo) {
    case DlSktSigDisconnect:
    case DlSktSigClose:
        handleClose(static_cast<DlTypError>(static_cast<unsigned>(reinterpret_cast<DlSktValueSigS*>(signal)->value)));
        break;
    case DlSktSigSendAllowed: {
        myDsBlocked = false;
        DlTypAddressC* from = reinterpret_cast<DlSktAddressSigS*>(signal)->address.getAddressP();
        handleSendAllowed(from);
        delete from;
        break;
    }
    case DlSktSigData:
        handleDataIndication(signal);
        break;
    case DlSktSigDeliveryConfirmed:
        handleDeliveryConfirmed();
        break;
    case DlSktSigGetSocketInformation:
        handlePrintSocketInformation(*reinterpret_cast<DlSktGetSocketInformationSigStruct*>(signal));
        break;
    case DlSktSigPrintDetails:
        handlePrintDetailSocketInformation(*reinterpret_cast<DlSktGetSocketInformationSigStruct*>(signal));
        break;
    case DlSktSigDeleteInstance:
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
        delete this;
        return true;
    case DlSktSigDeferredData: {
        DlTypAddressC* from = reinterpret_cast<DlSktDataHeaderS*>(signal)->address.getAddressP();
        auto* data = reinterpret_cast<ArTypDataStruct*>(signal);
        signal = nullptr;
        handleDeferredData(data, from);
        delete from;
        arLibDataFreeBuf(data);
        break;
    }
    case DlSktSigDeferredClose:
        handleDeferredClose(
            static_cast<DlTypError>(static_cast<unsigned>(reinterpret_cast<DlSktValueSigS*>(signal)->value)));
        break;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
    return true;
}

void DlSktAsyncSocketC::handleDataIndication(SigRec*& signal)
{
    auto* header = reinterpret_cast<DlSktDataHeaderS*>(signal);
    bool const injected = header->injected;
    bool const fromDevice = static_cast<unsigned>(header->address.family) == DlTypFamilyVindral;
    bool deliver = true;
    if (myFamily == DlTypFamilyVindral && myType == DlTypSocketTypeDgram) {
        if (!injected)
            DlSktDownstreamEventInterfaceC::ackUsDatagram(header->address.getDevAddress());
    } else if (myDownstreamInterfaceP != nullptr) {
        if (!injected)
            myDownstreamInterfaceP->ackUsData();
    } else {
        deliver = false;
        if (fromDevice && !injected)
            DlSktDownstreamEventInterfaceC::ackUsDatagram(header->address.getDevAddress());
        if (mySocketRole == DlTypSktRoleServer) {
            auto const* data = reinterpret_cast<ArTypDataStruct*>(signal);
            unsigned int first = 0;
            std::memcpy(&first, data->getData(), data->dataLen < 4 ? data->dataLen : 4);
            dlSktReport('W', 28319, static_cast<unsigned short>(getApplicationPort()), data->dataLen, first);
        }
    }
    DlTypAddressC* from = header->address.getAddressP();
    localAddress_ = DlTypTcpipAddressC(header->localIpAddress, DlTypApplicationPortC(header->localPort));
    auto* data = reinterpret_cast<ArTypDataStruct*>(signal);
    signal = nullptr;
    if (deliver)
        handleData(data, from);
    delete from;
    arLibDataFreeBuf(data);
}

void DlSktAsyncSocketC::handlePrintSocketInformation(DlSktGetSocketInformationSigStruct const& request) const
{
    if (request.onlyWithRemote && myRemoteAddress == nullptr)
        return;
    char name[128] = "";
    OsLibDeviceSynchFacadeC::getProcessIdName(myApplicationProcId, name);
    static char const* const types[] = {"DGRM", "STRM", "RAW "};
    char line[256];
    std::snprintf(line, sizeof line, "%08x  %05x(%s)  %s(%s)  %s  %s  %5d  ", static_cast<unsigned>(handle()),
                  myApplicationProcId & 0xFFFFF, name, mySocketRole == DlTypSktRoleServer ? "SRVR" : "CLNT",
                  getListeningStatus() ? "Listening" : "Connected", myType <= DlTypSocketTypeRaw ? types[myType] : "????",
                  myFamily == DlTypFamilyInternet ? "Intrnet" : "Dev Skt",
                  static_cast<int>(static_cast<unsigned short>(getApplicationPort())));
    HeapStr text(line);
    text += myRemoteAddress != nullptr ? myRemoteAddress->toString(false) : HeapStr("{NULL}");
    text += "\r\n";
    answerInformation(request.requester, text);
}

void DlSktAsyncSocketC::handlePrintDetailSocketInformation(DlSktGetSocketInformationSigStruct const& request) const
{
    if (OsLibDeviceSynchFacadeC::procType(request.requester) != 1)
        return;
    char name[128] = "";
    OsLibDeviceSynchFacadeC::getProcessIdName(myApplicationProcId, name);
    char line[256];
    HeapStr text("API Socket Info\r\n===============\r\n\r\n");
    std::snprintf(line, sizeof line, "myFamily               = %s\r\n", dlTypFamilyName(myFamily));
    text += line;
    std::snprintf(line, sizeof line, "myLocalPort            = %d\r\n",
                  static_cast<int>(static_cast<unsigned short>(myLocalPort)));
    text += line;
    if (myRemoteAddress != nullptr) {
        std::snprintf(line, sizeof line, "myRemoteAddress        = %s\r\n", myRemoteAddress->toString(false).cstr());
        text += line;
    } else {
        text += "myRemoteAddress        = {NULL}\r\n";
    }
    std::snprintf(line, sizeof line, "myType                 = %s\r\n", dlTypSocketTypeName(myType));
    text += line;
    std::snprintf(line, sizeof line, "mySocketOptions        = %s\r\n", socketOptToString(mySocketOptions).cstr());
    text += line;
    std::snprintf(line, sizeof line, "myApplicationProcId    = %05x = \"%s\"\r\n", myApplicationProcId, name);
    text += line;
    std::snprintf(line, sizeof line, "mySocketRole           = %s\r\n", dlTypSocketRoleName(mySocketRole));
    text += line;
    std::snprintf(line, sizeof line, "myDownstreamInterfaceP = %08x\r\n",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(myDownstreamInterfaceP)));
    text += line;
    answerInformation(request.requester, text);
}
