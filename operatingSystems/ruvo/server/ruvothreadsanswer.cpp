#include "ruvothreadsanswer.h"

#include "ruvoProtocol.h"
#include "ruvomodule.h"
#include "ruvosig.h"

void ruvothreads__sendTo(uint32_t moduleRef, void* message, uint32_t length, uint8_t** appended,
                         uint32_t appendedLength) {
  if (!ruvomodule__get(moduleRef)) {
    if (appended && *appended) ruvosig__freeBytes(appended);
    return;
  }
  if (appended && *appended) {
    auto* header = static_cast<ruvoProtocol__Header*>(message);
    header->appendedAddr = reinterpret_cast<uintptr_t>(*appended);
    header->appendedLength = appendedLength;
    *appended = nullptr;
  }
  ruvomodule__sendMessage(moduleRef, message, length);
}

void ruvothreads__sendToAll(void* message, uint32_t length) {
  ruvomodule__call4Modules(ruvomodule__sendMessage, message, length);
}
