#include "ruvostatsigs.h"

#include "ruvostatprint.h"

namespace {

RuvoStatBlockT sigBlock;

void dump() {
  const uint32_t count = ruvostatblock__count(sigBlock, ruvocliserstat__signalSize);
  ruvostatprint__X("Sigs=%5u  mem=%6u heaSize=%6u eleSize=%6u\n", count, ruvostatblock__word(sigBlock, 0),
                   ruvostatblock__word(sigBlock, 8), ruvostatblock__word(sigBlock, 12));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* sig = ruvostatblock__element(sigBlock, ruvocliserstat__signalSize, i);
    ruvostatprint__X(" sig[%5u] sigSerId=0x%08X taskRef=0x%08X tm=%2u signal=0x%08X nSnow=%lu\n", i + 1,
                     ruvostatblock__u32(sig, ruvostatsigs__atSerId), ruvostatblock__u32(sig, ruvostatsigs__atTaskRef),
                     ruvostatblock__u32(sig, ruvostatsigs__atMode), ruvostatblock__u32(sig, ruvostatsigs__atSigNo),
                     static_cast<unsigned long>(ruvostatblock__u64(sig, ruvostatsigs__atCount)));
  }
  ruvostatprint__X("\n");
}

}  // namespace

void ruvostatsigs__dataSet(RuvoStatBlockT block) {
  sigBlock = std::move(block);
  dump();
}

const uint8_t* ruvostatsigs__getData(uint32_t reference) {
  const uint32_t count = ruvostatblock__count(sigBlock, ruvocliserstat__signalSize);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* sig = ruvostatblock__element(sigBlock, ruvocliserstat__signalSize, i);
    if (ruvostatblock__u32(sig, ruvostatsigs__atSerId) == reference) return sig;
  }
  return nullptr;
}
