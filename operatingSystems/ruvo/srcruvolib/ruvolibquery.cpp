#include "ruvolib.h"

#include "ruvolibdb.h"
#include "ruvoProtocol.h"
#include "ruvocliserthread.h"
#include "ruvoclisermemory.h"

#include <cerrno>
#include <cstring>

namespace {

// A question about a spid; the answer waits in the endpoint's slots.
int ask(RuvoLibEndpoint* handle, uint8_t type, uint32_t spid, ruvolib__WaitKind wait) {
  ruvoCsSpidValueRec request = ruvoProtocol__request<ruvoCsSpidValueRec>(type);
  request.spid = handle->spid;
  request.value = spid;
  const int result = ruvolib__sendAndWait(handle, &request, wait);
  if (result != 0) errno = result == ruvolib__serverDownResult ? static_cast<int>(result) : EFAULT;
  return result;
}

bool refused(RuvoLibEndpoint* handle, bool badArgument) {
  ruvocliserthread__stamp();
  if (ruvolib__isOwnHandle(handle) && !badArgument) return false;
  errno = EFAULT;
  return true;
}

}  // namespace

int ruvo__getSpidType(RuvoLibEndpoint* handle, uint32_t spid) {
  if (refused(handle, spid == 0)) return -1;
  if (ask(handle, CS_GETSPIDTYPE, spid, ruvolib__waitSpidType) != 0) return -1;
  return handle->result;
}

uint32_t ruvo__get_owner(RuvoLibEndpoint* handle, uint32_t spid) {
  if (refused(handle, false)) return 0;
  if (ask(handle, CS_GETOWNER, spid, ruvolib__waitOwner) != 0) return 0;
  return static_cast<uint32_t>(handle->answerOwner);
}

int ruvo__get_name(RuvoLibEndpoint* handle, uint32_t spid, char** name) {
  if (refused(handle, name == nullptr || spid == 0)) return -1;
  if (ask(handle, CS_GET_NAME, spid, ruvolib__waitName) != 0) return -1;
  uint8_t* message = handle->answerMessage;
  handle->answerMessage = nullptr;
  ruvoScGetNameRec answer;
  const char* text = nullptr;
  uint32_t word0;
  std::memcpy(&word0, message, sizeof(word0));
  const bool valid = ruvoProtocol__readScGetName(message, ruvoProtocol__totalLength(word0), answer, text);
  const uint16_t length = valid ? answer.nameLength : 0;
  // Room for the NUL of an empty name too.
  void* buffer = ruvo__allocFL(__FILE_NAME__, __LINE__, handle, (length != 0 ? length : 1u) + 4u,
                               ruvoProtocol__sigName);
  if (buffer == nullptr) {
    ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&message));
    errno = ENOMEM;
    return -1;
  }
  if (length != 0) std::memcpy(static_cast<char*>(buffer) + 4, text, length);
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&message));
  *name = static_cast<char*>(buffer) + 4;
  errno = valid ? static_cast<int>(answer.errNo) : EFAULT;
  return valid ? static_cast<int>(answer.result) : -1;
}

int ruvo__free_name(RuvoLibEndpoint* handle, char** name) {
  if (name == nullptr || *name == nullptr) {
    errno = EINVAL;
    return -1;
  }
  void* buffer = *name - 4;
  *name = nullptr;
  return ruvo__free_bufFL(__FILE_NAME__, __LINE__, handle, &buffer);
}

int ruvo__huntCache(RuvoLibEndpoint* handle, const char* name, uint32_t* spid) {
  ruvocliserthread__stamp();
  if (spid == nullptr) {
    errno = EINVAL;
    return -1;
  }
  if (!ruvolib__isOwnHandle(handle)) {
    errno = EFAULT;
    return -1;
  }
  *spid = ruvolibdb__searchHuntSpid(name);
  return 0;
}

int ruvo__huntSetSpids(RuvoLibEndpoint* handle, uint32_t localSpid, uint32_t remoteSpid) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle)) {
    errno = EFAULT;
    return -1;
  }
  if (localSpid == 0 || remoteSpid == 0) {
    errno = EINVAL;
    return -1;
  }
  return ruvolibdb__setSpids(localSpid, remoteSpid);
}
