#include "ruvostatattas.h"

#include "ruvostatprint.h"
#include "ruvostatsigs.h"

namespace {

enum : uint32_t { attaAtRef = 0, attaAtSigRef = 4, attaAtRecvRef = 8, attaAtInvoker = 12, attaAtSupervised = 16 };

RuvoStatBlockT attaBlock;

// Pending attaches whose spid at the given field is spid.
auto pendingWith(uint32_t field, uint32_t spid) {
  return [field, spid](const uint8_t* atta) {
    return ruvostatblock__u32(atta, attaAtRecvRef) == 0 && ruvostatblock__u32(atta, field) == spid;
  };
}

// The other process is the one at otherField, shown under label.
void printNth(uint32_t field, uint32_t spid, uint32_t n, uint32_t otherField, const char* label) {
  const uint8_t* atta = ruvostatblock__nthIf(attaBlock, ruvocliserstat__attachSize, n, pendingWith(field, spid));
  if (atta == nullptr) return;
  const uint8_t* sig = ruvostatsigs__getData(ruvostatblock__u32(atta, attaAtSigRef));
  if (sig == nullptr) {
    ruvostatprint__("         [attaRef:0x%08X     error in stat data", ruvostatblock__u32(atta, attaAtRef));
    return;
  }
  ruvostatprint__("         [attaRef:0x%08X sigNo:0x%08X   size:%5u %s:0x%08X]", ruvostatblock__u32(atta, attaAtRef),
                  ruvostatblock__u32(sig, ruvostatsigs__atSigNo), ruvostatblock__u32(sig, ruvostatsigs__atSize), label,
                  ruvostatblock__u32(atta, otherField));
}

}  // namespace

void ruvostatattas__dataSet(RuvoStatBlockT block) {
  attaBlock = std::move(block);
  const uint32_t count = ruvostatblock__count(attaBlock, ruvocliserstat__attachSize);
  ruvostatprint__X("Attas=%5u  mem=%6u\n", count, ruvostatblock__word(attaBlock, 0));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* atta = ruvostatblock__element(attaBlock, ruvocliserstat__attachSize, i);
    ruvostatprint__X(" Atta[%5u] attaRef=0x%08X sigRef=0x%08X recvRef=0x%08X\n", i + 1, ruvostatblock__u32(atta, attaAtRef),
                     ruvostatblock__u32(atta, attaAtSigRef), ruvostatblock__u32(atta, attaAtRecvRef));
  }
  ruvostatprint__X("\n");
}

uint32_t ruvostatattas__getNoOfForSpidInvoker(uint32_t spid) {
  return ruvostatblock__countIf(attaBlock, ruvocliserstat__attachSize, pendingWith(attaAtInvoker, spid));
}

uint32_t ruvostatattas__getNoOfForSpidSupervise(uint32_t spid) {
  return ruvostatblock__countIf(attaBlock, ruvocliserstat__attachSize, pendingWith(attaAtSupervised, spid));
}

void ruvostatattas__printForSpidInvoker(uint32_t spid, uint32_t n) {
  printNth(attaAtInvoker, spid, n, attaAtSupervised, "supervisor");
}

void ruvostatattas__printForSpidSupervise(uint32_t spid, uint32_t n) {
  printNth(attaAtSupervised, spid, n, attaAtInvoker, "   invoker");
}
