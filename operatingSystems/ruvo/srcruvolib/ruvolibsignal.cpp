#include "ruvolib.h"

#include "ruvolibmodule.h"
#include "ruvolibprint.h"
#include "ruvolibsignal.h"
#include "ruvolibthread.h"
#include "ruvoProtocol.h"
#include "ruvocliserthread.h"
#include "ruvoclisermemory.h"

#include <cerrno>
#include <cstring>

namespace {

int fail(int errNo) {
  errno = errNo;
  return -1;
}

int failedRequest(int result) {
  return fail(result == ruvolib__serverDownResult ? static_cast<int>(ruvolib__serverDownResult) : EFAULT);
}

int ruvo__send_xxxx(uint32_t mode, RuvoLibEndpoint* handle, void** signal, uint32_t from, uint32_t to) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle) || signal == nullptr || *signal == nullptr) return fail(EFAULT);
  void* user = *signal;
  *signal = nullptr;
  ruvolibbuffer__checkEndmark(user, __FILE_NAME__, __LINE__);
  ruvolibbuffer__Header* header = ruvolibbuffer__header(user);
  header->holder = ruvolibbuffer__heldByLib;
  header->kind = 'S';
  const bool byReference =
      to != ruvolibthread__spidServer && ruvolibthread__checkSpidIfInSameModule(handle->module, to) != 0;
  header->transfer = byReference ? 'n' : 'c';
  ifSignal descriptor = byReference ? ruvolibsignal__descriptor(handle, user) : ruvolibsignal__copied(handle, user);
  const ruvoCsSendRec request = ruvoProtocol__csSend(CS_SEND_NOWAIT, handle->spid, mode, to, from, descriptor, user);
  const int result = ruvolib__sendNoWait(handle, &request);
  if (!byReference || result != 0) ruvo__free_bufFL(__FILE_NAME__, __LINE__, handle, &user);
  return result == 0 ? 0 : failedRequest(result);
}

// The signal of a delivering SC_RECEIVE: the reader's copy, or by reference
// one of our own live buffers. Null otherwise.
void* deliveredSignal(const RuvoLibEndpoint* handle, const ruvoScSigAnswerRec& answer) {
  if (answer.hdr.appendedLength != 0) return reinterpret_cast<void*>(answer.hdr.appendedAddr);
  if (answer.sig.bufferId == 0) return nullptr;
  const ruvolibmodule__Slot* slot = ruvolibmodule__slot(handle->module);
  ruvolibbuffer__Header* header = answer.sig.moduleRef == slot->reference
                                      ? ruvolibbuffer__byId(answer.sig.bufferId, answer.sig.userAddr)
                                      : nullptr;
  if (header == nullptr) {
    RUVOCLISERPRINT('A', "receive: foreign descriptor dropped bufId=0x%08X moduleRef=0x%08X", answer.sig.bufferId,
                    answer.sig.moduleRef);
    return nullptr;
  }
  return ruvolibbuffer__user(header);
}

int receive(RuvoLibEndpoint* handle, void** signal, uint32_t mode, int32_t milliseconds, const uint32_t* filter,
            uint32_t from, int nullSignalErrno) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle)) return fail(EFAULT);
  if (signal == nullptr) return fail(nullSignalErrno);
  *signal = nullptr;
  const uint32_t count = filter == nullptr || static_cast<int32_t>(filter[0]) <= 0 ? 0 : filter[0];
  const std::vector<uint8_t> request =
      ruvoProtocol__csReceive(handle->spid, mode, from, milliseconds, count != 0 ? filter + 1 : nullptr, count);
  if (request.empty()) return fail(EINVAL);
  const int result = ruvolib__sendAndWait(handle, request.data(), ruvolib__waitReceive);
  if (result != 0) return failedRequest(result);
  uint8_t* message = handle->answerMessage;
  handle->answerMessage = nullptr;
  ruvoScSigAnswerRec answer;
  std::memcpy(&answer, message, sizeof(answer));
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&message));
  if (answer.hdr.msgType == SC_RECEIVE_TMO) return 0;
  void* user = deliveredSignal(handle, answer);
  if (user == nullptr) return fail(answer.errNo != 0 ? static_cast<int>(answer.errNo) : EFAULT);
  ruvolibbuffer__checkEndmark(user, __FILE_NAME__, __LINE__);
  ruvolibbuffer__Header* header = ruvolibbuffer__header(user);
  ruvolibbuffer__deliver(header, handle->spid, answer.spidFrom);
  *signal = user;
  return static_cast<int>(header->userSize);
}

}  // namespace

ifSignal ruvolibsignal__descriptor(const RuvoLibEndpoint* handle, void* user) {
  ifSignal descriptor = ruvolibsignal__copied(handle, user);
  descriptor.userAddr = reinterpret_cast<uint64_t>(user);
  descriptor.bufferId = ruvolibbuffer__header(user)->bufferId;
  return descriptor;
}

ifSignal ruvolibsignal__copied(const RuvoLibEndpoint* handle, void* user) {
  ifSignal descriptor{};
  std::memcpy(&descriptor.sigNo, user, sizeof(descriptor.sigNo));
  descriptor.sigSize = ruvolibbuffer__header(user)->userSize;
  descriptor.moduleRef = ruvolibmodule__slot(handle->module)->reference;
  return descriptor;
}

int ruvo__send(RuvoLibEndpoint* handle, void** signal, uint32_t to) {
  return ruvo__send_xxxx(ruvoProtocol__sendPlain, handle, signal, 0, to);
}

int ruvo__send_w_s(RuvoLibEndpoint* handle, void** signal, uint32_t from, uint32_t to) {
  return ruvo__send_xxxx(ruvoProtocol__sendNamedSender, handle, signal, from, to);
}

int ruvo__send_w_opt(RuvoLibEndpoint* handle, void** signal, uint32_t from, uint32_t to, uint32_t /*options*/) {
  return ruvo__send_xxxx(ruvoProtocol__sendOptions, handle, signal, from, to);
}

int ruvo__receive(RuvoLibEndpoint* handle, void** signal, const uint32_t* filter) {
  return receive(handle, signal, ruvoProtocol__recvNoLimit, -1, filter, 0, EINVAL);
}

int ruvo__receive_w_tmo(RuvoLibEndpoint* handle, void** signal, uint32_t milliseconds, const uint32_t* filter) {
  return receive(handle, signal, ruvoProtocol__recvLimit, static_cast<int32_t>(milliseconds), filter, 0, EFAULT);
}

int ruvo__receive_from(RuvoLibEndpoint* handle, void** signal, uint32_t milliseconds, const uint32_t* filter,
                       uint32_t from) {
  return receive(handle, signal, ruvoProtocol__recvLimitSender, static_cast<int32_t>(milliseconds), filter, from,
                 EFAULT);
}
