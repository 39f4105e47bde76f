#include "ruvostathunts.h"

#include "ruvostatprint.h"
#include "ruvostatsigs.h"

namespace {

enum : uint32_t { atRef = 0, atSigRef = 4, atRecvRef = 8, atCaller = 16, atFrom = 20, atName = 24, nameMax = 260 };

RuvoStatBlockT dataPtr;

auto pendingFor(uint32_t spid) {
  return [spid](const uint8_t* hunt) {
    return ruvostatblock__u32(hunt, atRecvRef) == 0 &&
           (ruvostatblock__u32(hunt, atFrom) == spid || ruvostatblock__u32(hunt, atCaller) == spid);
  };
}

std::string name(const uint8_t* hunt) { return ruvostatblock__text(hunt + atName, nameMax); }

}  // namespace

void ruvostathunts__dataSet(RuvoStatBlockT block) {
  dataPtr = std::move(block);
  const uint32_t count = ruvostatblock__count(dataPtr, ruvocliserstat__huntSize);
  ruvostatprint__X("Hunts=%5u  mem=%6u\n", count, ruvostatblock__word(dataPtr, 0));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* hunt = ruvostatblock__element(dataPtr, ruvocliserstat__huntSize, i);
    ruvostatprint__X(" Hunt[%5u] huntRef=0x%08X sigRef=0x%08X recvRef=0x%08X huntName=%s", i + 1,
                     ruvostatblock__u32(hunt, atRef), ruvostatblock__u32(hunt, atSigRef),
                     ruvostatblock__u32(hunt, atRecvRef), name(hunt).c_str());
    ruvostatprint__X(" Hunt[%5u]  caller=0x%08X inFrom=0x%08X", i + 1, ruvostatblock__u32(hunt, atCaller),
                     ruvostatblock__u32(hunt, atFrom));
  }
  ruvostatprint__X("\n");
}

uint32_t ruvostathunts__getNoOfForSpid(uint32_t spid) {
  return ruvostatblock__countIf(dataPtr, ruvocliserstat__huntSize, pendingFor(spid));
}

void ruvostathunts__printForSpid(uint32_t spid, uint32_t n) {
  const uint8_t* hunt = ruvostatblock__nthIf(dataPtr, ruvocliserstat__huntSize, n, pendingFor(spid));
  if (hunt == nullptr) return;
  const uint8_t* sig = ruvostatsigs__getData(ruvostatblock__u32(hunt, atSigRef));
  if (sig == nullptr) {
    ruvostatprint__("         [huntRef:0x%08X     error in stat data", ruvostatblock__u32(hunt, atRef));
    return;
  }
  const char* relation = ruvostatblock__u32(hunt, atFrom) == spid ? "from" : "....";
  ruvostatprint__("         [huntRef:0x%08X sigNo:0x%08X   size:%5u owner:0x%08X %s name:%s]",
                  ruvostatblock__u32(hunt, atRef), ruvostatblock__u32(sig, ruvostatsigs__atSigNo),
                  ruvostatblock__u32(sig, ruvostatsigs__atSize), ruvostatblock__u32(hunt, atCaller), relation,
                  name(hunt).c_str());
}
