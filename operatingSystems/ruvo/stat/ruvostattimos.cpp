#include "ruvostattimos.h"

#include "ruvostatprint.h"
#include "ruvostatsigs.h"

namespace {

enum : uint32_t { timoAtOwner = 0, timoAtRef = 4, timoAtSigRef = 8, timoAtRecvRef = 12, timoAtTmo = 16, timoAtRemainNs = 32, timoAtState = 40 };
enum : uint32_t { running = 1 };

RuvoStatBlockT timoBlock;

auto runningOf(uint32_t spid) {
  return [spid](const uint8_t* timo) {
    return ruvostatblock__u32(timo, timoAtOwner) == spid && ruvostatblock__u32(timo, timoAtState) == running;
  };
}

}  // namespace

void ruvostattimos__dataSet(RuvoStatBlockT block) {
  timoBlock = std::move(block);
  const uint32_t count = ruvostatblock__count(timoBlock, ruvocliserstat__timeoutSize);
  ruvostatprint__X("Timos=%5u  mem=%6u\n", count, ruvostatblock__word(timoBlock, 0));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* timo = ruvostatblock__element(timoBlock, ruvocliserstat__timeoutSize, i);
    ruvostatprint__X(" Timo[%5u] tmoRef=0x%08X recvRef=0x%08X sigRef=0x%08X tmoState=%2u spid=0x%08X tmo=%u\n", i + 1,
                     ruvostatblock__u32(timo, timoAtRef), ruvostatblock__u32(timo, timoAtRecvRef),
                     ruvostatblock__u32(timo, timoAtSigRef), ruvostatblock__u32(timo, timoAtState),
                     ruvostatblock__u32(timo, timoAtOwner), ruvostatblock__u32(timo, timoAtTmo));
  }
  ruvostatprint__X("\n");
}

uint32_t ruvostattimos__getNoOfForSpid(uint32_t spid) {
  return ruvostatblock__countIf(timoBlock, ruvocliserstat__timeoutSize, runningOf(spid));
}

void ruvostattimos__printForSpid(uint32_t spid, uint32_t n) {
  const uint8_t* timo = ruvostatblock__nthIf(timoBlock, ruvocliserstat__timeoutSize, n, runningOf(spid));
  if (timo == nullptr) return;
  const uint8_t* sig = ruvostatsigs__getData(ruvostatblock__u32(timo, timoAtSigRef));
  if (sig == nullptr) {
    ruvostatprint__("         [tmoRef :0x%08X     error in stat data", ruvostatblock__u32(timo, timoAtRef));
    return;
  }
  const uint64_t remainMs = ruvostatblock__u64(timo, timoAtRemainNs) / 1000000u;
  ruvostatprint__("         [tmoRef :0x%08X sigNo:0x%08X   size:%5u   remainTime: %10u mS]",
                  ruvostatblock__u32(timo, timoAtRef), ruvostatblock__u32(sig, ruvostatsigs__atSigNo),
                  ruvostatblock__u32(sig, ruvostatsigs__atSize), static_cast<uint32_t>(remainMs));
}
