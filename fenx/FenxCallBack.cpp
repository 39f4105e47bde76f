// The library's call-back and the pipe to fenxContProc.

#include "FenxCallBack.h"

#include "FenxBytes.h"
#include "FenxContC.h"
#include "FenxSignals.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "qavdwupcom.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#ifndef FENX_RELEASE_TAG
#define FENX_RELEASE_TAG "fenx"
#endif

int ourCallBackPipe[2] = {-1, -1};
std::atomic<bool> ourDWUPCOMStarted{false};
std::atomic<bool> ourDWUPCOMConnected{false};
std::atomic<unsigned> ourCallBackProc{0};

std::atomic<bool> FenxContC::myGatewaysSupported{false};
std::atomic<bool> FenxContC::myFtpDeactivationSupported{false};

namespace {

const unsigned short codePipeCreation = 9002;
const unsigned short codeShortRead = 9003;
const unsigned retryAfterFailedReadUs = 100 * 1000;
const unsigned versionOffset = 116;
const unsigned versionWidth = 100;

struct VersionS {
    unsigned a = 0, b = 0, c = 0, d = 0;
};

VersionS daemonVersion(unsigned char const* data)
{
    char text[versionWidth + 1];
    fenxCopyText(text, 0, sizeof text, data, versionOffset, versionWidth);
    VersionS v;
    sscanf(text, "%u.%u.%u.%u", &v.a, &v.b, &v.c, &v.d);
    return v;
}

bool atLeast(VersionS const& v, unsigned a, unsigned b, unsigned c, unsigned d)
{
    if (v.a != a) return v.a > a;
    if (v.b != b) return v.b > b;
    if (v.c != c) return v.c > c;
    return v.d >= d;
}

void sendAppVersion()
{
    unsigned char record[DWUPCOM_APP_VERSION_REQUEST_SIZE] = {};
    const char tag[] = FENX_RELEASE_TAG;
    fenxCopyText(record, 104, DWUPCOM_APP_VERSION_REQUEST_SIZE - 104, tag, 0, sizeof tag);
    dwupcom_installed_set_app_version_request(record);
}

// The version gates of the login answer.
void applyLogin(unsigned char const* data)
{
    FenxContC::myGatewaysSupported = false;
    FenxContC::myFtpDeactivationSupported = false;
    const VersionS version = daemonVersion(data);
    FenxContC::myGatewaysSupported = atLeast(version, 1, 2, 5, 0);
    if (atLeast(version, 1, 2, 5, 11)) sendAppVersion();
    FenxContC::myFtpDeactivationSupported = atLeast(version, 1, 3, 0, 8);
}

char const* receivedName(unsigned short type)
{
    switch (type) {
    case MESSAGE_TYPE_NETWORK_GET_RESPONSE: return "MESSAGE_TYPE_NETWORK_GET_RESPONSE";
    case MESSAGE_TYPE_REBOOT_SET_RESPONSE: return "REBOOT_SET_RESPONSE";
    case MESSAGE_TYPE_SHUTDOWN_SET_RESPONSE: return "SHUTDOWN_SET_RESPONSE";
    case MESSAGE_TYPE_CPUINFO_GET_RESPONSE: return "MESSAGE_TYPE_CPUINFO_GET_RESPONSE";
    case MESSAGE_TYPE_SENSOR_GET_RESPONSE: return "MESSAGE_TYPE_SENSOR_GET_RESPONSE";
    case MESSAGE_TYPE_SENSOR_SET_RESPONSE: return "MESSAGE_TYPE_SENSOR_SET_RESPONSE";
    case MESSAGE_TYPE_MDBLOCK_RESPONSE: return "MESSAGE_TYPE_MDBLOCK_RESPONSE";
    case MESSAGE_TYPE_ERROR_EVENT: return "MESSAGE_TYPE_ERROR_EVENT";
    case MESSAGE_TYPE_UNDEF: return "MESSAGE_TYPE_UNDEF";
    default: return nullptr;
    }
}

void logCallbackEvent(unsigned char const* data)
{
    const auto* event = reinterpret_cast<DwupcomCallbackEventS const*>(data);
    fenxLog("[FENX] eventCallback: Received CALLBACK_EVENT type=%#x, sub_type=%d, event_code=%#x\n", event->type,
            event->sub_type, event->event_code);
    switch (event->sub_type) {
    case SUBTYPE_INTEGER:
        fenxLog("sub_type: SUBTYPE_INTEGER:\n");
        fenxLog("  value  : %d\n", event->value);
        break;
    case SUBTYPE_INTEGER_ARRAY:
        fenxLog("sub_type: SUBTYPE_INTEGER_ARRAY:\n");
        fenxLog("    size: %d\n", event->value);
        for (int32_t i = 0; i < event->value && i < static_cast<int32_t>(DWUPCOM_CALLBACK_MAX_INTEGERS); ++i) {
            fenxLog("  value %d : %d\n", i, event->data.integers[i]);
        }
        break;
    case SUBTYPE_STRING: {
        char text[sizeof event->data.string + 1];
        fenxCopyText(text, 0, sizeof text, event->data.string, 0, sizeof event->data.string);
        fenxLog("sub_type: SUBTYPE_STRING:\n");
        fenxLog("  value  : %s\n", text);
        break;
    }
    case SUBTYPE_STRING_ARRAY:
        fenxLog("sub_type: SUBTYPE_STRING_ARRAY:\n");
        fenxLog("    size: %d\n", event->value);
        break;
    default: break;
    }
}

void logReceived(unsigned short type, unsigned char const* data, void* record)
{
    if (type == MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE || type == MESSAGE_TYPE_UUID_RESPONSE) {
        fenxLog("[FENX] eventCallback: Received %s  eventDataP 0x%016lx, inEventDataP 0x%016lx\n",
                type == MESSAGE_TYPE_UUID_RESPONSE ? "UUID_RESPONSE" : "LOGIN_LOCAL_RESPONSE",
                reinterpret_cast<unsigned long>(record), reinterpret_cast<unsigned long>(data));
    } else if (type == MESSAGE_TYPE_CALLBACK_EVENT) {
        logCallbackEvent(data);
    } else if (char const* name = receivedName(type)) {
        fenxLog("[FENX] eventCallback: Received %s", name);
    }
}

void forward(unsigned short type, void* record)
{
    auto* item = static_cast<CallbackS*>(malloc(sizeof(CallbackS)));
    if (item == nullptr) {
        free(record);
        return;
    }
    item->type = type;
    item->record = record;
    ssize_t written;
    do {
        written = write(ourCallBackPipe[1], &item, sizeof item);
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(sizeof item)) {
        fenxLog("[FENX] eventCallback:  Write to FENX call back pipe succeeded, dataP=0x%08lx, result = %d.\n",
                reinterpret_cast<unsigned long>(item), static_cast<int>(written));
        return;
    }
    fenxLog("[FENX] eventCallback: Write to FENX call back pipe failed, result = %d.\n", static_cast<int>(written));
    fenxReleaseCallBackItem(item);
}

}  // namespace

void fenxLog(char const* format, ...)
{
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    const bool ended = length > 0 && static_cast<size_t>(length) < sizeof line && line[length - 1] == '\n';
    printf(ended ? "%s" : "%s\n", line);
    fflush(stdout);
}

void FenxContC::eventCallback(unsigned short type, void* data)
{
    fenxLog("[FENX] FenxContC::eventCallback: inEventType %d, inEventdataP 0x%016lx\n", type,
            reinterpret_cast<unsigned long>(data));
    const bool bare = type == MESSAGE_TYPE_UUID_RESPONSE || type == MESSAGE_TYPE_UNDEF;
    if (data == nullptr && !bare) {
        fenxLog("[FENX] eventCallback: inEventdataP is NULL, ignore event, do not forward to fenx");
        return;
    }
    auto const* bytes = static_cast<unsigned char const*>(data);
    void* record = fenxPreDecode(type, bytes);
    logReceived(type, bytes, record);
    if (type == MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE && bytes != nullptr) applyLogin(bytes);
    if (record != nullptr || bare) {
        forward(type, record);
    } else {
        fenxLog("[FENX] eventCallback: Case is not forwarded to fenx");
    }
    free(data);
}

void fenxReleaseCallBackItem(CallbackS* item)
{
    if (item == nullptr) return;
    free(item->record);
    free(item);
}

bool fenxCreateCallBackPipe()
{
    errno = 0;
    if (pipe2(ourCallBackPipe, O_CLOEXEC) == 0) return true;
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, codePipeCreation, 0, static_cast<unsigned>(errno), 0, 0,
                                        ArNodeIdC());
    return false;
}

void fenxCallBackProc()
{
    for (;;) {
        CallbackS* item = nullptr;
        errno = 0;
        const ssize_t got = read(ourCallBackPipe[0], &item, sizeof item);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            usleep(retryAfterFailedReadUs);
            continue;
        }
        fenxLog("[FENX] **** read event from callback pipe(dataP=0x%016lx) result=%d size=%d\n",
                reinterpret_cast<unsigned long>(item), static_cast<int>(got), static_cast<int>(sizeof item));
        if (got != static_cast<ssize_t>(sizeof item)) {
            MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, codeShortRead, 0, static_cast<unsigned>(got),
                                                static_cast<unsigned>(errno), sizeof item, ArNodeIdC());
            continue;
        }
        auto* sig = static_cast<FenxCallBackEventS*>(
            OsLibDeviceSynchFacadeC::allocSigClear(sizeof(FenxCallBackEventS), FenxSigCallBackEvent));
        if (sig == nullptr) {
            fenxReleaseCallBackItem(item);
            continue;
        }
        sig->item = item;
        if (OsLibDeviceSynchFacadeC::send(&sig, fenxContProc_) == 0) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            fenxReleaseCallBackItem(item);
        }
    }
}
