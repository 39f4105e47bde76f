// The console server: lines from console connections go to the console
// core's command tree; each answer piece goes back as one frame.

#include <cstdio>

#include "ruvOCCcon.h"
#include "ruvOCsd.h"
#include "ruvOCsdBase.h"
#include "ruvocliserconsole.h"

namespace {

constexpr size_t kOutputBuffer = 1032;

void ruvOcon__outgoing(void* consoleRef, uint8_t, const char* format, va_list args) {
  char text[kOutputBuffer];
  int length = std::vsnprintf(text, sizeof text, format, args);
  if (length < 0) return;
  size_t used = size_t(length) < sizeof text ? size_t(length) : sizeof text - 1;
  ruvOCCcon__dataWrite(uint32_t(reinterpret_cast<uintptr_t>(consoleRef)), text, uint16_t(used + 1));
}

void dataIn(uint32_t connection, uint32_t length, uint8_t* payload) {
  ruvoc_con__incoming(ruvOcon__outgoing, reinterpret_cast<void*>(uintptr_t(connection)), int(length),
                      reinterpret_cast<char*>(payload));
}

}  // namespace

RuvOCCconFuncs ruvOcon__getFuncs() { return RuvOCCconFuncs{nullptr, dataIn, nullptr}; }

void ruvO_M__conInit() {
  ruvOCsd__conInit("sds");
  ruvOCsd_Base__conInit("sdbase");
}
