#include "ruvostatattas.h"

#include "ruvostatprint.h"
#include "ruvostatsigs.h"

namespace {

enum : uint32_t { atRef = 0, atSigRef = 4, atRecvRef = 8, atInvoker = 12, atSupervised = 16 };

RuvoStatBlockT dataPtr;

// Pending attaches whose spid at the given field is spid.
auto pendingWith(uint32_t field, uint32_t spid) {
  return [field, spid](const uint8_t* atta) {
    return ruvostatblock__u32(atta, atRecvRef) == 0 && ruvostatblock__u32(atta, field) == spid;
  };
}

// The other process is the one at otherField, shown under label.
void printNth(uint32_t field, uint32_t spid, uint32_t n, uint32_t otherField, const char* label) {
  const uint8_t* atta = ruvostatblock__nthIf(dataPtr, ruvocliserstat__attachSize, n, pendingWith(field, spid));
  if (atta == nullptr) return;
  const uint8_t* sig = ruvostatsigs__getData(ruvostatblock__u32(atta, atSigRef));
  if (sig == nullptr) {
    ruvostatprint__("         [attaRef:0x%08X     error in stat data", ruvostatblock__u32(atta, atRef));
    return;
  }
  ruvostatprint__("         [attaRef:0x%08X sigNo:0x%08X   size:%5u %s:0x%08X]", ruvostatblock__u32(atta, atRef),
                  ruvostatblock__u32(sig, ruvostatsigs__atSigNo), ruvostatblock__u32(sig, ruvostatsigs__atSize), label,
                  ruvostatblock__u32(atta, otherField));
}

}  // namespace

void ruvostatattas__dataSet(RuvoStatBlockT block) {
  dataPtr = std::move(block);
  const uint32_t count = ruvostatblock__count(dataPtr, ruvocliserstat__attachSize);
  ruvostatprint__X("Attas=%5u  mem=%6u\n", count, ruvostatblock__word(dataPtr, 0));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* atta = ruvostatblock__element(dataPtr, ruvocliserstat__attachSize, i);
    ruvostatprint__X(" Atta[%5u] attaRef=0x%08X sigRef=0x%08X recvRef=0x%08X\n", i + 1, ruvostatblock__u32(atta, atRef),
                     ruvostatblock__u32(atta, atSigRef), ruvostatblock__u32(atta, atRecvRef));
  }
  ruvostatprint__X("\n");
}

uint32_t ruvostatattas__getNoOfForSpidInvoker(uint32_t spid) {
  return ruvostatblock__countIf(dataPtr, ruvocliserstat__attachSize, pendingWith(atInvoker, spid));
}

uint32_t ruvostatattas__getNoOfForSpidSupervise(uint32_t spid) {
  return ruvostatblock__countIf(dataPtr, ruvocliserstat__attachSize, pendingWith(atSupervised, spid));
}

void ruvostatattas__printForSpidInvoker(uint32_t spid, uint32_t n) {
  printNth(atInvoker, spid, n, atSupervised, "supervisor");
}

void ruvostatattas__printForSpidSupervise(uint32_t spid, uint32_t n) {
  printNth(atSupervised, spid, n, atInvoker, "   invoker");
}
