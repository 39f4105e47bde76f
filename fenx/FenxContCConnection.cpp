// The library connection: login, loss of the daemon and re-initialisation,
// and the daemon's events as they arrive through the pipe.

#include "FenxContC.h"

#include "FenxBytes.h"
#include "FenxSignals.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"

#include "qavdwupcom.h"

#include <cstdlib>

namespace {

const unsigned short alarmFanOk = 16876;
const unsigned short alarmFanFailure = 16660;
const unsigned short alarmCpuOk = 16941;
const unsigned short alarmCpuOverheat = 16659;

const int confirmationShutdown = 64;
const int confirmationRestart = 65;
const unsigned resetCauseRestartConfirmed = 3;

const int eventCodeFan = 0x61;
const int eventCodeCpu = 0x65;

const char loginUser[] = "orbalin";
const int loginUserType = 3;

void alarm(unsigned short code)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Alarm, code, 0, 0, 0, 0, ArNodeIdC());
}

char const* handledName(unsigned short type)
{
    switch (type) {
    case MESSAGE_TYPE_NETWORK_GET_RESPONSE: return "MESSAGE_TYPE_NETWORK_GET_RESPONSE";
    case MESSAGE_TYPE_MDBLOCK_RESPONSE: return "MESSAGE_TYPE_MDBLOCK_RESPONSE";
    case MESSAGE_TYPE_TIMEZONE_GET_RESPONSE: return "MESSAGE_TYPE_TIMEZONE_GET_RESPONSE";
    case MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE: return "MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE";
    case MESSAGE_TYPE_DATETIME_GET_RESPONSE: return "MESSAGE_TYPE_DATETIME_GET_RESPONSE";
    case MESSAGE_TYPE_FTP_GET_RESPONSE: return "MESSAGE_TYPE_FTP_GET_RESPONSE";
    case MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE:
        return "MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE";
    case MESSAGE_TYPE_CONFIGURATION_EVENT: return "MESSAGE_TYPE_CONFIGURATION_EVENT";
    case MESSAGE_TYPE_CONFIRMATION_EVENT: return "MESSAGE_TYPE_CONFIRMATION_EVENT";
    case MESSAGE_TYPE_ERROR_EVENT: return "MESSAGE_TYPE_ERROR_EVENT";
    case MESSAGE_TYPE_CALLBACK_EVENT: return "MESSAGE_TYPE_CALLBACK_EVENT";
    case MESSAGE_TYPE_UNDEF: return "MESSAGE_TYPE_UNDEF";
    default: return nullptr;
    }
}

}  // namespace

void FenxContC::initDwupcom()
{
    dwupcom_set_callback(eventCallback);
    ourDWUPCOMStarted = dwupcom_init_client_connection(0) == 0;
}

// The pipe first: the library may deliver its first event as soon as the
// connection opens.
void FenxContC::createCallBackThread()
{
    const unsigned existing = OsLibDeviceSynchFacadeC::getProcessId("fenxCallBackProc");
    if (existing != 0) {
        ourCallBackProc = existing;
        return;
    }
    fenxCreateCallBackPipe();
    ourCallBackProc = OsLibDeviceSynchFacadeC::createProcess(OS_PRI_PROC, "fenxCallBackProc", fenxCallBackProc, 1024,
                                                             5, 0, 0, nullptr, 0, 0);
    OsLibDeviceSynchFacadeC::startProcess(ourCallBackProc);
}

void FenxContC::ReInitTimerC::handleExpiry()
{
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(FenxSizeBare, FenxSigReInitInterface);
    if (sig != nullptr && OsLibDeviceSynchFacadeC::send(&sig, fenxContProc_) == 0) {
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
}

void FenxContC::handleReInitInterfaceRequest()
{
    if (ourDWUPCOMConnected) return;
    reInitTimer_.stop();
    reInitTimer_.start();
    initDwupcom();
}

void FenxContC::handleFenxCallBackEvent(CallbackS* item)
{
    fenxLog("[FENX] Event type %d \n", item->type);
    if (char const* name = handledName(item->type)) fenxLog("[FENX] handleFenxCallBackEvent: Received %s", name);
    switch (item->type) {
    case MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE: handleLoginResponse(); break;
    case MESSAGE_TYPE_UUID_RESPONSE: handleAndDecodeUuidResponse(); break;
    case MESSAGE_TYPE_NETWORK_GET_RESPONSE: answerWaiting(RequestNetwork, item->record); break;
    case MESSAGE_TYPE_MDBLOCK_RESPONSE: answerWaiting(RequestMdBlock, item->record); break;
    case MESSAGE_TYPE_TIMEZONE_GET_RESPONSE: answerWaiting(RequestTimezone, item->record); break;
    case MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE: answerWaiting(RequestNtp, item->record); break;
    case MESSAGE_TYPE_DATETIME_GET_RESPONSE: answerWaiting(RequestDateTime, item->record); break;
    case MESSAGE_TYPE_FTP_GET_RESPONSE: answerWaiting(RequestSecurityFtp, item->record); break;
    case MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE: answerWaiting(RequestCertificates, item->record); break;
    case MESSAGE_TYPE_CONFIGURATION_EVENT:
        if (item->record != nullptr) handleAndDecodeConfigurationEvent(item);
        break;
    case MESSAGE_TYPE_CONFIRMATION_EVENT:
        if (item->record != nullptr) handleAndDecodeConfirmationEvent(item);
        break;
    case MESSAGE_TYPE_ERROR_EVENT:
        if (item->record != nullptr) handleAndDecodeErrorEvent(item);
        break;
    case MESSAGE_TYPE_CALLBACK_EVENT:
        if (item->record != nullptr) handleAndDecodeMessageTypeCallBack(item);
        break;
    case MESSAGE_TYPE_UNDEF: handleLibDisconnect(); break;
    default: break;
    }
    fenxReleaseCallBackItem(item);
}

void FenxContC::handleLoginResponse()
{
    ourDWUPCOMConnected = true;
    if (reInitTimer_.getTimeoutValue() == reInitLongMs) reInitTimer_.setTimeoutValue(reInitShortMs);
    alarm(alarmFanOk);
}

void FenxContC::handleAndDecodeUuidResponse()
{
    unsigned char record[DWUPCOM_LOGIN_LOCAL_REQUEST_SIZE] = {};
    fenxSetWord(record, 4, loginUserType);
    fenxCopyText(record, 8, DWUPCOM_LOGIN_LOCAL_REQUEST_SIZE - 8, loginUser, 0, sizeof loginUser);
    dwupcom_login_local_request(record);
}

// The answers to requests made before the loss would never come: nobody
// waits for them any more.
void FenxContC::handleLibDisconnect()
{
    if (reInitTimer_.isRunning()) reInitTimer_.stop();
    if (ourDWUPCOMConnected) {
        reInitTimer_.setTimeoutValue(reInitLongMs);
        ourDWUPCOMConnected = false;
    } else {
        reInitTimer_.setTimeoutValue(reInitShortMs);
    }
    reInitTimer_.start();
    ourDWUPCOMStarted = false;
    dropAllRequesters();
}

void FenxContC::handleAndDecodeConfirmationEvent(CallbackS* item)
{
    switch (fenxWord(item->record, 104)) {
    case confirmationShutdown: SmAllAsynchFacadeC::sendShutdownAll(); break;
    case confirmationRestart:
        OsLibDeviceSynchFacadeC::setResetCause(static_cast<ResetCauseEnum>(resetCauseRestartConfirmed));
        SmAllAsynchFacadeC::sendHostRestartRequest();
        break;
    default: break;
    }
}

void FenxContC::handleAndDecodeErrorEvent(CallbackS* item)
{
    const int code = fenxWord(item->record, 104);
    if (code != 1 && code != 2) return;
    ourDWUPCOMConnected = false;
    dropAllRequesters();
}

void FenxContC::handleAndDecodeMessageTypeCallBack(CallbackS* item)
{
    const int subType = fenxWord(item->record, 4);
    int value = fenxWord(item->record, 12);
    switch (fenxWord(item->record, 8)) {
    case eventCodeFan:
        if (subType == SUBTYPE_INTEGER) handleCallbackEventCodeHwFanFailure(value);
        break;
    case eventCodeCpu:
        if (subType == SUBTYPE_INTEGER) handleCallbackEventCodeCpuOverheatFailure(value);
        break;
    case 0x75:
    case 0x76:
    case 0x77: sendConfigChangedNotificationToRegisteredClients(FenxConfigPlatformEvent); break;
    case 0x78: sendConfigChangedNotificationToRegisteredClients(FenxConfigPlatformEventOther); break;
    default: break;
    }
}

void FenxContC::handleCallbackEventCodeHwFanFailure(int& value) { alarm(value == 0 ? alarmFanOk : alarmFanFailure); }

void FenxContC::handleCallbackEventCodeCpuOverheatFailure(int& value)
{
    alarm(value == 0 ? alarmCpuOk : alarmCpuOverheat);
}
