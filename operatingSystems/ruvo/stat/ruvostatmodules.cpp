#include "ruvostatmodules.h"

#include "ruvostatprint.h"

namespace {

RuvoStatBlockT modules;
RuvoStatBlockT receivers;

}  // namespace

void ruvostatmodules__dataSet(RuvoStatBlockT block) {
  modules = std::move(block);
  const uint32_t count = ruvostatblock__count(modules, ruvocliserstat__moduleSize);
  ruvostatprint__X("Modules=%5u  mem=%6u\n", count, ruvostatblock__word(modules, 0));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* module = ruvostatblock__element(modules, ruvocliserstat__moduleSize, i);
        ruvostatprint__X(" Module[%5u] Id=0x%08X sd=%4lli nl=%4u name=%s\n", i + 1, ruvostatblock__u32(module, 0),
                     static_cast<long long>(ruvostatblock__u64(module, 8)), ruvostatblock__u16(module, 24),
                     ruvostatblock__text(module + 26, 32).c_str());
  }
  ruvostatprint__X("\n");
}

void ruvostatrecvs__dataSet(RuvoStatBlockT block) {
  receivers = std::move(block);
  const uint32_t count = ruvostatblock__count(receivers, ruvocliserstat__receiverSize);
  ruvostatprint__X("Recvs=%5u  mem=%6u\n", count, ruvostatblock__word(receivers, 0));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* recv = ruvostatblock__element(receivers, ruvocliserstat__receiverSize, i);
    ruvostatprint__X(" Recv[%5u] recvRef=0x%08X sigRef=0x%08X\n", i + 1, ruvostatblock__u32(recv, 0),
                     ruvostatblock__u32(recv, 4));
  }
  ruvostatprint__X("\n");
}
