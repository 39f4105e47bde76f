#include "ruvostatattas.h"
#include "ruvostathunts.h"
#include "ruvostatmodules.h"
#include "ruvostatprint.h"
#include "ruvostatquery.h"
#include "ruvostatsigs.h"
#include "ruvostatthreads.h"
#include "ruvostattimos.h"

#include <cstring>

namespace {

RuvoStatBlockT block;  // being assembled, or complete and not taken over
bool begun = false;

uint32_t word(const uint8_t* signal, uint32_t offset) { return ruvostatblock__u32(signal, offset); }

// Hands the complete block to its module; true at the end block.
bool complete(const RuvoStatArgsS& args) {
  switch (ruvostatblock__word(block, ruvocliserstat__atBlockType)) {
    case ruvocliserstat__modules: ruvostatmodules__dataSet(std::move(block)); break;
    case ruvocliserstat__signals: ruvostatsigs__dataSet(std::move(block)); break;
    case ruvocliserstat__receivers: ruvostatrecvs__dataSet(std::move(block)); break;
    case ruvocliserstat__timeouts: ruvostattimos__dataSet(std::move(block)); break;
    case ruvocliserstat__attaches: ruvostatattas__dataSet(std::move(block)); break;
    case ruvocliserstat__hunts: ruvostathunts__dataSet(std::move(block)); break;
    case ruvocliserstat__threads: ruvostatthreads__dataSet(std::move(block)); break;
    case ruvocliserstat__threadName: ruvostatthreads__dataSetName(block); return false;
    case ruvocliserstat__recvCtrl: ruvostatthreads__dataSetRecvCtrl(block); return false;
    case ruvocliserstat__recvList: ruvostatthreads__dataSetRecv(block); return false;
    case ruvocliserstat__end:
      ruvostatthreads__dataPrint(args);
      return true;
    default: return false;
  }
  block.clear();
  return false;
}

// One chunk: dropped when its block has not begun or its data would run past
// the block or the signal.
bool chunk(const uint8_t* signal, uint32_t size, bool last, const RuvoStatArgsS& args) {
  if (size < ruvocliserstat__chunkData) return false;
  const uint32_t total = word(signal, ruvocliserstat__atTotal);
  const uint32_t offset = word(signal, ruvocliserstat__atOffset);
  const uint32_t length = word(signal, ruvocliserstat__atLength);
  if (length > size - ruvocliserstat__chunkData) return false;
  if (offset == 0) {
    begun = total >= ruvocliserstat__headSize;
    block.assign(begun ? total : 0, 0);
  }
  if (!begun || offset > block.size() || length > block.size() - offset) return false;
  std::memcpy(block.data() + offset, signal + ruvocliserstat__chunkData, length);
  ruvostatprint__X("MemSize=%8u Type=%3u\n", total, word(signal, ruvocliserstat__atType));
  if (!last) return false;
  begun = false;
  return complete(args);
}

}  // namespace

bool ruvostatquery__signal(const uint8_t* signal, uint32_t size, const RuvoStatArgsS& args) {
  if (size < 8) return false;
  switch (word(signal, ruvocliserstat__atMark)) {
    case ruvocliserstat__chunkMore: return chunk(signal, size, false, args);
    case ruvocliserstat__chunkLast: return chunk(signal, size, true, args);
    case ruvocliserstat__textLine:
      if (size > ruvocliserstat__chunkData) {
        ruvostatprint__X("%s", ruvostatblock__text(signal + ruvocliserstat__chunkData, size - ruvocliserstat__chunkData).c_str());
      }
      return false;
    case ruvocliserstat__endOfText:
      ruvostatprint__X("\nEOF\n");
      return true;
    default: return false;
  }
}
