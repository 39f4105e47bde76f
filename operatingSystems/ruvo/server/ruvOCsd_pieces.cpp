#include "ruvOCsd_pieces.h"

#include "ruvOCsd.h"
#include "ruvomemory.h"

void ruvOCsd__writePieces(int sd, const void* first, uint32_t firstLength, const void* second, uint32_t secondLength) {
  auto* request = static_cast<RuvOCsdWriteRequest*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(RuvOCsdWriteRequest)));
  request->segments = secondLength ? 2 : 1;
  request->segment[0].length = uint16_t(firstLength);
  request->segment[0].borrowed = first;
  request->segment[1].length = uint16_t(secondLength);
  request->segment[1].borrowed = second;
  RuvOCsdWriteRequest* taken = request;
  ruvOCsd__dataWriteWithSd(sd, &taken);
  if (taken) {
    void* p = taken;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
  }
}
