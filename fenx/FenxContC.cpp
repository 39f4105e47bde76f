// Construction and the 0xDF requests. A request is read only within the
// size it came with: one too short for its fields is consumed without
// effect.

#include "FenxContC.h"

#include "FenxAnswerC.h"
#include "FenxBytes.h"
#include "FenxSignals.h"

#include "OsLibDeviceSynchFacadeC.h"

#include "qavdwupcom.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <iterator>

namespace {

const unsigned fieldsStart = 8;
const unsigned textStart = 9;
const unsigned sensorValues = 7;
const unsigned sensorLastByte = 16;
const unsigned configRequestSize = 16;
const unsigned timeoutRequestSize = 12;

int32_t netWord(unsigned char const* request, unsigned offset)
{
    return static_cast<int32_t>(ntohl(static_cast<uint32_t>(fenxWord(request, offset))));
}

// The request's text from byte 9, bounded by the buffer and by 100
// characters, into a library record's 100-byte field (zero-filled, so a
// shorter text stays terminated).
void copyRequestText(unsigned char* record, unsigned char const* request, unsigned size)
{
    if (size <= textStart) return;
    const unsigned width = size - textStart < FenxRequestTextMax ? size - textStart : FenxRequestTextMax;
    const size_t length = strnlen(reinterpret_cast<char const*>(request) + textStart, width);
    memcpy(record + 108, request + textStart, length);
}

bool hasText(unsigned char const* request, unsigned size) { return size > textStart && request[textStart] != '\0'; }

}  // namespace

FenxContC::FenxContC()
{
    initRequestItemContainer();
    createCallBackThread();
    initDwupcom();
}

FenxContC::~FenxContC() = default;

bool FenxContC::handleSig(SigRec*& sig)
{
    // The operations of the family that are requests to the gateway.
    static const unsigned char requests[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09, 0x0B,
                                             0x0D, 0x0E, 0x0F, 0x11, 0x13, 0x15, 0x17, 0x19, 0x1B,
                                             0x1C, 0x1E, 0x20, 0x22, 0x23, 0x24, 0x26};
    const unsigned operation = sig->sigNo & 0xFF;
    const bool request = sig->sigNo >> 8 == FenxFamily &&
                         std::find(std::begin(requests), std::end(requests), operation) != std::end(requests);
    if (!request) {
        // The timer's expiry is consumed here; the rest goes to the base.
        ArLibTimerC::handleSig(sig);
        return sig == nullptr;
    }
    handleRequest(operation, sig, OsLibDeviceSynchFacadeC::bufSize(&sig));
    return true;
}

void FenxContC::handleRequest(unsigned operation, SigRec*& sig, unsigned size)
{
    auto const* request = reinterpret_cast<unsigned char const*>(sig);
    switch (operation) {
    case FenxSigEnableTrace & 0xFF:
    case FenxSigDisableTrace & 0xFF:
    case FenxSigStartToLog & 0xFF:
    case FenxSigStopToLog & 0xFF: return;
    case FenxSigInitInterface & 0xFF:
        if (!ourDWUPCOMStarted) initDwupcom();
        return;
    case FenxSigReInitInterface & 0xFF: handleReInitInterfaceRequest(); return;
    case FenxSigConnectionQuery & 0xFF: {
        const unsigned from = OsLibDeviceSynchFacadeC::sender(&sig);
        if (isOwn(from)) return;
        FenxAnswerC answer(FenxSigConnectionState, FenxSizeConnectionState);
        answer.flag(8, true);
        answer.flag(9, ourDWUPCOMConnected);
        answer.sendTo(from);
        return;
    }
    case FenxSigCallBackEvent & 0xFF: handleCallBackEventSignal(&sig, size); return;
    case FenxSigConfigChangeRegister & 0xFF:
    case FenxSigConfigChangeDeRegister & 0xFF: {
        if (size < configRequestSize) return;
        const int item = netWord(request, 8);
        const auto pid = static_cast<unsigned>(netWord(request, 12));
        if (operation == (FenxSigConfigChangeRegister & 0xFF)) {
            attach(item, pid);
        } else {
            detach(item, pid);
        }
        return;
    }
    case FenxSigTeSuInterfaceTimeout & 0xFF:
        if (size >= timeoutRequestSize) handleTeSuInterfaceTimeout(netWord(request, 8));
        return;
    default:
        if (ourDWUPCOMConnected) handleDaemonRequest(operation, sig, size);
        return;
    }
}

void FenxContC::handleDaemonRequest(unsigned operation, SigRec*& sig, unsigned size)
{
    auto const* request = reinterpret_cast<unsigned char const*>(sig);
    switch (operation) {
    case FenxSigNetworkGetRequest & 0xFF:
        handleCachedRequest(&sig, ItemNetwork, networkCache_, dwupcom_network_get_request);
        return;
    case FenxSigCertificateGetRequest & 0xFF: {
        removeRequesterAndItem(&sig, ItemCertificates);
        if (!storeRequesterAndItem(&sig, ItemCertificates)) return;
        unsigned char record[DWUPCOM_CERTIFICATE_REQUEST_SIZE] = {};
        dwupcom_certificate_get_active_files_request(record);
        return;
    }
    case FenxSigSensorGetRequest & 0xFF: dwupcom_sensor_get_request(); return;
    case FenxSigSensorSetRequest & 0xFF: handleSensorSetRequest(request, size); return;
    case FenxSigRebootConfirmation & 0xFF: handleConfirmation(&sig, size, FenxSigRebootConfirmationSent); return;
    case FenxSigShutdownConfirmation & 0xFF:
        handleConfirmation(&sig, size, FenxSigShutdownConfirmationSent);
        return;
    case FenxSigEidGetRequest & 0xFF: handleStoredRequest(&sig, ItemEid, dwupcom_mdblock_get_request); return;
    case FenxSigDectIdGetRequest & 0xFF:
        handleStoredRequest(&sig, ItemDectId, dwupcom_mdblock_get_request);
        return;
    case FenxSigMdBlockCalibGetRequest & 0xFF:
        handleStoredRequest(&sig, ItemMdBlockCalib, dwupcom_mdblock_get_request);
        return;
    case FenxSigNtpGetRequest & 0xFF:
        handleCachedRequest(&sig, ItemNtp, ntpCache_, dwupcom_ntp_server_get_request);
        return;
    case FenxSigEventLogSetRequest & 0xFF: handleEventLogSetRequest(request, size); return;
    case FenxSigTimezoneGetRequest & 0xFF:
        handleCachedRequest(&sig, ItemTimezone, timezoneCache_, dwupcom_timezone_get_request);
        return;
    case FenxSigDateTimeGetRequest & 0xFF:
        handleStoredRequest(&sig, ItemDateTime, dwupcom_datetime_get_request);
        return;
    case FenxSigSecurityFtpGetRequest & 0xFF: handleSecurityFtpGetRequest(&sig); return;
    default: return;
    }
}

void FenxContC::handleCachedRequest(SigRec** sig, int item, CacheS const& cache, int (*request)())
{
    if (cache.valid) {
        sendAnswer(item, cache.copy.get(), OsLibDeviceSynchFacadeC::sender(sig));
        return;
    }
    removeRequesterAndItem(sig, item);
    if (storeRequesterAndItem(sig, item)) request();
}

void FenxContC::handleStoredRequest(SigRec** sig, int item, int (*request)())
{
    if (storeRequesterAndItem(sig, item)) request();
}

void FenxContC::handleSensorSetRequest(unsigned char const* request, unsigned size)
{
    if (size <= sensorLastByte) return;
    fenxLog("[FENX] handleSig: handleSendSensorSetRequest");
    unsigned char record[DWUPCOM_SENSOR_SET_REQUEST_SIZE] = {};
    for (unsigned i = 0; i < sensorValues; ++i) {
        fenxSetWord(record, 104 + 4 * i, static_cast<signed char>(request[fieldsStart + i]));
    }
    fenxSetWord(record, 132, request[sensorLastByte]);
    dwupcom_sensor_set_request(record);
}

int FenxContC::mapCallServerToDwupSeverity(unsigned char letter)
{
    switch (letter) {
    case 'A':
    case 'C': return 3;
    case 'E': return 2;
    case 'W': return 1;
    default: return 0;
    }
}

void FenxContC::handleEventLogSetRequest(unsigned char const* request, unsigned size)
{
    if (size <= fieldsStart) return;
    unsigned char record[DWUPCOM_EVENTLOG_SET_REQUEST_SIZE] = {};
    const int severity = mapCallServerToDwupSeverity(request[fieldsStart]);
    fenxSetWord(record, 104, severity);
    if (severity != 0 && hasText(request, size)) copyRequestText(record, request, size);
    dwupcom_eventlog_set_request(record);
}

void FenxContC::handleConfirmation(SigRec** sig, unsigned size, unsigned answerSigNo)
{
    auto const* request = reinterpret_cast<unsigned char const*>(*sig);
    if (size <= fieldsStart) return;
    unsigned char record[DWUPCOM_CONFIRMATION_REQUEST_SIZE] = {};
    fenxSetWord(record, 104, request[fieldsStart]);
    if (hasText(request, size)) copyRequestText(record, request, size);
    dwupcom_send_confirmation_event(record);
    FenxAnswerC(answerSigNo, FenxSizeBare).sendTo(OsLibDeviceSynchFacadeC::sender(sig));
}

void FenxContC::handleSecurityFtpGetRequest(SigRec** sig)
{
    if (myFtpDeactivationSupported) {
        handleStoredRequest(sig, ItemSecurityFtp, dwupcom_ftp_get_request);
        return;
    }
    FenxAnswerC answer(FenxSigSecurityFtpGetResponse, FenxSizeFtp);
    answer.flag(8, true);
    answer.flag(9, false);
    answer.flag(10, true);
    answer.sendTo(OsLibDeviceSynchFacadeC::sender(sig));
}

// The item's address is used only when the program's own call-back process
// sent it: from anyone else it could point anywhere.
void FenxContC::handleCallBackEventSignal(SigRec** sig, unsigned size)
{
    const unsigned from = OsLibDeviceSynchFacadeC::sender(sig);
    if (size < FenxSizeCallBackEvent || from == 0 || from != ourCallBackProc) {
        fenxLog("[FENX] handleSig: call-back event from 0x%08x dropped", from);
        return;
    }
    CallbackS* item = reinterpret_cast<FenxCallBackEventS*>(*sig)->item;
    if (ourDWUPCOMStarted) {
        handleFenxCallBackEvent(item);
    } else {
        fenxReleaseCallBackItem(item);
    }
}

bool FenxContC::storeRequesterAndItem(SigRec** sig, int item)
{
    return sig != nullptr && *sig != nullptr && storeRequesterAndItem(OsLibDeviceSynchFacadeC::sender(sig), item);
}

void FenxContC::removeRequesterAndItem(SigRec** sig, int item)
{
    if (sig != nullptr && *sig != nullptr) removeRequesterAndItem(OsLibDeviceSynchFacadeC::sender(sig), item);
}

bool FenxContC::isOwn(unsigned pid) const { return pid == OsLibDeviceSynchFacadeC::getCurrentPid(); }
