#include "ruvostathunts.h"

#include "ruvostatprint.h"
#include "ruvostatsigs.h"

namespace {

enum : uint32_t { huntAtRef = 0, huntAtSigRef = 4, huntAtRecvRef = 8, huntAtCaller = 16, huntAtFrom = 20, huntAtName = 24, nameMax = 260 };

RuvoStatBlockT huntBlock;

auto pendingFor(uint32_t spid) {
  return [spid](const uint8_t* hunt) {
    return ruvostatblock__u32(hunt, huntAtRecvRef) == 0 &&
           (ruvostatblock__u32(hunt, huntAtFrom) == spid || ruvostatblock__u32(hunt, huntAtCaller) == spid);
  };
}

std::string name(const uint8_t* hunt) { return ruvostatblock__text(hunt + huntAtName, nameMax); }

}  // namespace

void ruvostathunts__dataSet(RuvoStatBlockT block) {
  huntBlock = std::move(block);
  const uint32_t count = ruvostatblock__count(huntBlock, ruvocliserstat__huntSize);
  ruvostatprint__X("Hunts=%5u  mem=%6u\n", count, ruvostatblock__word(huntBlock, 0));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* hunt = ruvostatblock__element(huntBlock, ruvocliserstat__huntSize, i);
    ruvostatprint__X(" Hunt[%5u] huntRef=0x%08X sigRef=0x%08X recvRef=0x%08X huntName=%s", i + 1,
                     ruvostatblock__u32(hunt, huntAtRef), ruvostatblock__u32(hunt, huntAtSigRef),
                     ruvostatblock__u32(hunt, huntAtRecvRef), name(hunt).c_str());
    ruvostatprint__X(" Hunt[%5u]  caller=0x%08X inFrom=0x%08X", i + 1, ruvostatblock__u32(hunt, huntAtCaller),
                     ruvostatblock__u32(hunt, huntAtFrom));
  }
  ruvostatprint__X("\n");
}

uint32_t ruvostathunts__getNoOfForSpid(uint32_t spid) {
  return ruvostatblock__countIf(huntBlock, ruvocliserstat__huntSize, pendingFor(spid));
}

void ruvostathunts__printForSpid(uint32_t spid, uint32_t n) {
  const uint8_t* hunt = ruvostatblock__nthIf(huntBlock, ruvocliserstat__huntSize, n, pendingFor(spid));
  if (hunt == nullptr) return;
  const uint8_t* sig = ruvostatsigs__getData(ruvostatblock__u32(hunt, huntAtSigRef));
  if (sig == nullptr) {
    ruvostatprint__("         [huntRef:0x%08X     error in stat data", ruvostatblock__u32(hunt, huntAtRef));
    return;
  }
  const char* relation = ruvostatblock__u32(hunt, huntAtFrom) == spid ? "from" : "....";
  ruvostatprint__("         [huntRef:0x%08X sigNo:0x%08X   size:%5u owner:0x%08X %s name:%s]",
                  ruvostatblock__u32(hunt, huntAtRef), ruvostatblock__u32(sig, ruvostatsigs__atSigNo),
                  ruvostatblock__u32(sig, ruvostatsigs__atSize), ruvostatblock__u32(hunt, huntAtCaller), relation,
                  name(hunt).c_str());
}
