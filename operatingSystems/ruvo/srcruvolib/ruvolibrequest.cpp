#include "ruvolib.h"

#include "ruvolibmodule.h"
#include "ruvolibprint.h"
#include "ruvolibsignal.h"
#include "ruvoProtocol.h"
#include "ruvocliserprint.h"
#include "ruvocliserthread.h"

#include <cerrno>
#include <cstring>

namespace {

const uint32_t defaultSignalSize = 4;
const size_t huntNameMax = ruvoProtocol__maxHuntName - 1;

int errnoOf(int result) { return result == ruvolib__serverDownResult ? static_cast<int>(result) : EFAULT; }

// Takes the caller's signal, or makes the default one; marks it handed to
// the kernel by reference. Null when no buffer is left.
void* takeSignal(RuvoLibEndpoint* handle, void** signal, uint32_t defaultNumber, char kind) {
  void* user = nullptr;
  if (signal != nullptr && *signal != nullptr) {
    user = *signal;
    *signal = nullptr;
  } else {
    user = ruvo__allocFL(__FILE_NAME__, __LINE__, handle, defaultSignalSize, defaultNumber);
    if (user == nullptr) return nullptr;
  }
  ruvolibbuffer__checkEndmark(user, __FILE_NAME__, __LINE__);
  ruvolibbuffer__Header* header = ruvolibbuffer__header(user);
  header->holder = ruvolibbuffer__heldByLib;
  header->kind = kind;
  header->transfer = 'n';
  return user;
}

void freeSignal(RuvoLibEndpoint* handle, void* user) { ruvo__free_bufFL(__FILE_NAME__, __LINE__, handle, &user); }

// Attach and timeout request: the server keeps the signal and answers with
// a reference (0 when it kept nothing).
uint32_t requestWithSignal(RuvoLibEndpoint* handle, uint8_t type, uint32_t value, void** signal,
                           uint32_t defaultNumber, char kind, ruvolib__WaitKind wait) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle)) {
    errno = EFAULT;
    return 0;
  }
  void* user = takeSignal(handle, signal, defaultNumber, kind);
  if (user == nullptr) {
    errno = ENOMEM;
    return 0;
  }
  ruvoCsSpidSigRec request = ruvoProtocol__request<ruvoCsSpidSigRec>(type);
  request.spid = handle->spid;
  request.value = value;
  request.sig = ruvolibsignal__descriptor(handle, user);
  const int result = ruvolib__sendAndWait(handle, &request, wait);
  uint32_t reference = 0;
  if (result == 0) {
    std::memcpy(&reference, handle->value, sizeof(reference));
    errno = handle->result != 0 ? EFAULT : handle->errNo;
  } else {
    errno = errnoOf(result);
  }
  if (reference == 0) freeSignal(handle, user);
  return reference;
}

// Detach and timeout cancel: the server gives the signal back, which is
// freed when it is one of our live buffers.
int giveBack(RuvoLibEndpoint* handle, uint8_t type, uint32_t* reference, ruvolib__WaitKind wait) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle) || reference == nullptr) {
    errno = EFAULT;
    return -1;
  }
  ruvoCsSpidValueRec request = ruvoProtocol__request<ruvoCsSpidValueRec>(type);
  request.spid = handle->spid;
  request.value = *reference;
  *reference = 0;
  const int result = ruvolib__sendAndWait(handle, &request, wait);
  if (result != 0) {
    errno = errnoOf(result);
    return -1;
  }
  errno = handle->errNo;
  if (handle->result != 0) return handle->result;
  ifSignal given;
  std::memcpy(&given, handle->value, sizeof(given));
  if (given.userAddr == 0 || given.sigNo == 0) return 0;
  ruvolibbuffer__Header* header = given.moduleRef == ruvolibmodule__slot(handle->module)->reference
                                      ? ruvolibbuffer__byId(given.bufferId, given.userAddr)
                                      : nullptr;
  if (header == nullptr) {
    RUVOCLISERPRINT('A', "signal given back is not ours bufId=0x%08X", given.bufferId);
    return 0;
  }
  void* user = ruvolibbuffer__user(header);
  return ruvo__free_bufFL(__FILE_NAME__, __LINE__, handle, &user);
}

int ruvo__hunter(RuvoLibEndpoint* handle, const char* name, void** signal, uint32_t mode, uint32_t from) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle) || name == nullptr) {
    errno = EFAULT;
    return -1;
  }
  void* user = takeSignal(handle, signal, ruvoProtocol__sigHunt, 'H');
  if (user == nullptr || std::strlen(name) > huntNameMax) {
    if (user != nullptr) freeSignal(handle, user);
    errno = ENOMEM;
    return -1;
  }
  if (ruvocliserprint__withSyslog) {
    ruvocliserprint__Syslog(__FILE_NAME__, __LINE__, "ruvo__hunter(%s) %i", name,
                            static_cast<int>(std::strlen(name) + 1));
  }
  const std::vector<uint8_t> request = ruvoProtocol__csHunt(CS_HUNT_NOWAIT, handle->spid, mode, from,
                                                            ruvolibsignal__descriptor(handle, user), name);
  const int result = ruvolib__sendNoWait(handle, request.data());
  if (result == 0) return 0;
  freeSignal(handle, user);
  errno = errnoOf(result);
  return -1;
}

}  // namespace

int ruvo__hunt(RuvoLibEndpoint* handle, const char* name, void** huntSignal) {
  return ruvo__hunter(handle, name, huntSignal, ruvoProtocol__huntSelf, 0);
}

int ruvo__hunt_from(RuvoLibEndpoint* handle, const char* name, void** huntSignal, uint32_t from) {
  return ruvo__hunter(handle, name, huntSignal, ruvoProtocol__huntForOther, from);
}

uint32_t ruvo__attach(RuvoLibEndpoint* handle, void** attachSignal, uint32_t spid) {
  return requestWithSignal(handle, CS_ATTACH, spid, attachSignal, ruvoProtocol__sigAttach, 'A', ruvolib__waitAttach);
}

int ruvo__detach(RuvoLibEndpoint* handle, uint32_t* reference) {
  return giveBack(handle, CS_DETACH, reference, ruvolib__waitDetach);
}

uint32_t ruvo__request_tmo(RuvoLibEndpoint* handle, uint32_t milliseconds, void** timeoutSignal) {
  return requestWithSignal(handle, CS_TMO_REQUEST, milliseconds, timeoutSignal, ruvoProtocol__sigTimeout, 'T',
                           ruvolib__waitTmoRequest);
}

int ruvo__cancel_tmo(RuvoLibEndpoint* handle, uint32_t* timeoutId) {
  return giveBack(handle, CS_TMO_CANCEL, timeoutId, ruvolib__waitTmoCancel);
}

int ruvo__modify_tmo(RuvoLibEndpoint* handle, uint32_t* timeoutId, uint32_t milliseconds) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle) || timeoutId == nullptr) {
    errno = EFAULT;
    return -1;
  }
  ruvoCsTmoModifyRec request = ruvoProtocol__request<ruvoCsTmoModifyRec>(CS_TMO_MODIFY);
  request.spid = handle->spid;
  request.tmoId = *timeoutId;
  request.ms = milliseconds;
  const int result = ruvolib__sendAndWait(handle, &request, ruvolib__waitTmoModify);
  if (result != 0) {
    errno = errnoOf(result);
    return -1;
  }
  errno = handle->errNo;
  return handle->result;
}
