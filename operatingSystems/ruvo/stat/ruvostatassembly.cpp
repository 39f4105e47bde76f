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

enum : uint32_t { atTotal = 8, atType = 12, atOffset = 24, atLength = 28 };

RuvoStatBlockT block;  // being assembled, or complete and not taken over
bool begun = false;

uint32_t word(const uint8_t* signal, uint32_t offset) { return ruvostatblock__u32(signal, offset); }

// Hands the complete block to its module; true at the end block.
bool complete(const RuvoStatArgsS& args) {
  switch (ruvostatblock__word(block, ruvostatblock__atType)) {
    case ruvostatblock__modules: ruvostatmodules__dataSet(std::move(block)); break;
    case ruvostatblock__signals: ruvostatsigs__dataSet(std::move(block)); break;
    case ruvostatblock__receivers: ruvostatrecvs__dataSet(std::move(block)); break;
    case ruvostatblock__timeouts: ruvostattimos__dataSet(std::move(block)); break;
    case ruvostatblock__attaches: ruvostatattas__dataSet(std::move(block)); break;
    case ruvostatblock__hunts: ruvostathunts__dataSet(std::move(block)); break;
    case ruvostatblock__threads: ruvostatthreads__dataSet(std::move(block)); break;
    case ruvostatblock__threadName: ruvostatthreads__dataSetName(block); return false;
    case ruvostatblock__recvCtrl: ruvostatthreads__dataSetRecvCtrl(block); return false;
    case ruvostatblock__recvList: ruvostatthreads__dataSetRecv(block); return false;
    case ruvostatblock__end:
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
  if (size < ruvostatquery__chunkHead) return false;
  const uint32_t total = word(signal, atTotal);
  const uint32_t offset = word(signal, atOffset);
  const uint32_t length = word(signal, atLength);
  if (length > size - ruvostatquery__chunkHead) return false;
  if (offset == 0) {
    begun = total >= ruvostatblock__headSize;
    block.assign(begun ? total : 0, 0);
  }
  if (!begun || offset > block.size() || length > block.size() - offset) return false;
  std::memcpy(block.data() + offset, signal + ruvostatquery__chunkHead, length);
  ruvostatprint__X("MemSize=%8u Type=%3u\n", total, word(signal, atType));
  if (!last) return false;
  begun = false;
  return complete(args);
}

}  // namespace

bool ruvostatquery__signal(const uint8_t* signal, uint32_t size, const RuvoStatArgsS& args) {
  if (size < 8) return false;
  switch (word(signal, 4)) {
    case ruvostatquery__chunkMore: return chunk(signal, size, false, args);
    case ruvostatquery__chunkLast: return chunk(signal, size, true, args);
    case ruvostatquery__textLine:
      if (size > ruvostatquery__chunkHead) {
        ruvostatprint__X("%s", ruvostatblock__text(signal + ruvostatquery__chunkHead, size - ruvostatquery__chunkHead).c_str());
      }
      return false;
    case ruvostatquery__endOfText:
      ruvostatprint__X("\nEOF\n");
      return true;
    default: return false;
  }
}
