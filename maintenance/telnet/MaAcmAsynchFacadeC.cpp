#include "MaAcmAsynchFacadeC.h"

#include "MaAcmSignals.h"

#include "DlTypTcpipAddressC.h"

#include "ArBoundsChecked.h"
#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstring>

namespace {

enum : unsigned int { LoginStep = 1, LogoutStep = 3, FileAccessStep = 4, FileAccessWaitStep = 3 };

void report(unsigned short code, unsigned int step)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, code, 0, 0, 0, step, ArNodeIdC());
}

// Sends to "maAcmProc"; a request it did not take is wiped, since it may
// hold a password, then freed.
template <typename T>
bool sendToAcm(T*& request)
{
    auto* signal = reinterpret_cast<SigRec*>(request);
    request = nullptr;
    if (OsLnhDeviceSynchFacadeC::osLnhSend(&signal, OsLnh_maAcmProc, false))
        return true;
    std::memset(reinterpret_cast<unsigned char*>(signal) + sizeof(unsigned int), 0, sizeof(T) - sizeof(unsigned int));
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
    return false;
}

// The answer of the number within the limit, holding at least size bytes;
// a shorter one is freed and counts as none.
SigRec* awaitAnswer(unsigned int sigNo, unsigned int size)
{
    SigRec* answer = OsLibDeviceSynchFacadeC::receiveSigTmo(MaAcmAsynchFacadeC::answerLimitMs, sigNo);
    if (answer != nullptr && OsLibDeviceSynchFacadeC::bufSize(&answer) < size)
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return answer;
}

template <typename T>
T* allocRequest(unsigned int sigNo, ArNodeIdC const& node, char const* user)
{
    auto* request = static_cast<T*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(T), sigNo));
    if (request == nullptr)
        return nullptr;
    request->process = OsLibDeviceSynchFacadeC::getCurrentPid();
    request->node = static_cast<unsigned short>(node);
    strcpy_s(request->user, sizeof request->user, user == nullptr ? "" : user);
    return request;
}

}  // namespace

MaAcmReturnCodeC MaAcmAsynchFacadeC::login(char const* user, char const* password, MaAcmServiceC const& service,
                                           DlTypTcpipAddressC const* remote, ArNodeIdC const& node)
{
    MaAcmReturnCodeC result(MaAcmReturnCodeC::NoAnswer);
    auto* request = allocRequest<MaAcmLoginReqS>(MaAcmSigLoginReq, node, user);
    if (request == nullptr) {
        report(36155, LoginStep);
        return result;
    }
    strcpy_s(request->password, sizeof request->password, password == nullptr ? "" : password);
    request->service = static_cast<unsigned short>(static_cast<MaAcmServiceC::Enu>(service));
    request->zero342 = 0;
    request->zero344 = 0;
    request->remoteIpAddress = remote == nullptr ? 0u : remote->getIpAddress();
    if (!sendToAcm(request)) {
        report(36155, LoginStep);
        return result;
    }
    SigRec* answer = awaitAnswer(MaAcmSigLoginAns, MaAcmLoginAnsCodeAt + 2);
    if (answer == nullptr) {
        report(36156, LoginStep);
        return result;
    }
    unsigned short code = 0;
    std::memcpy(&code, reinterpret_cast<unsigned char const*>(answer) + MaAcmLoginAnsCodeAt, sizeof code);
    result = static_cast<unsigned short>(ntohs(code));
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return result;
}

void MaAcmAsynchFacadeC::logout(char const* user, MaAcmServiceC const& service, ArNodeIdC const& node)
{
    auto* request = allocRequest<MaAcmLogoutS>(MaAcmSigLogout, node, user);
    if (request == nullptr) {
        report(36155, LogoutStep);
        return;
    }
    request->service = static_cast<unsigned short>(static_cast<MaAcmServiceC::Enu>(service));
    request->flag = false;
    if (!sendToAcm(request))
        report(36155, LogoutStep);
}

bool MaAcmAsynchFacadeC::getFtpAccessParams(char const* user, ArNodeIdC const& node, String& access,
                                            MaAcmFileAccessEnum& kind)
{
    auto* request = allocRequest<MaAcmFileAccessReqS>(MaAcmSigFileAccessReq, node, user);
    if (request == nullptr || !sendToAcm(request))
        report(36155, FileAccessStep);
    SigRec* answer = awaitAnswer(MaAcmSigFileAccessAns, MaAcmFileAccessAnsGrantedAt + 1);
    if (answer == nullptr) {
        report(36156, FileAccessWaitStep);
        return false;
    }
    auto const* bytes = reinterpret_cast<char const*>(answer);
    // The text ends at its NUL or where its field ends.
    access = HeapStr(bytes + MaAcmFileAccessAnsTextAt,
                     static_cast<unsigned short>(strnlen_s(bytes + MaAcmFileAccessAnsTextAt,
                                                           MaAcmFileAccessAnsKindAt - MaAcmFileAccessAnsTextAt)));
    kind = static_cast<MaAcmFileAccessEnum>(bytes[MaAcmFileAccessAnsKindAt]);
    bool const granted = bytes[MaAcmFileAccessAnsGrantedAt] != 0;
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return granted;
}
