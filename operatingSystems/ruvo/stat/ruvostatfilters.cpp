#include "ruvostatfilters.h"

#include "ruvostatprint.h"

namespace {

enum : uint32_t { atTimeLimit = 32, atTmoRef = 36, atNumbers = 40 };

void printNumbers(const RuvoStatBlockT& recvCtrl, uint32_t n) {
  uint32_t number[4] = {};
  for (uint32_t i = 0; i < n && i < 4; ++i) number[i] = ruvostatfilters__number(recvCtrl, i);
  switch (n) {
    case 0:
      ruvostatprint__("         recv[any]");
      return;
    case 1:
      ruvostatprint__("         recv[%3u]  sigNo 0x%08X", n, number[0]);
      return;
    case 2:
      ruvostatprint__("         recv[%3u] sigNos 0x%08X 0x%08X", n, number[0], number[1]);
      return;
    case 3:
      ruvostatprint__("         recv[%3u] sigNos 0x%08X 0x%08X 0x%08X", n, number[0], number[1], number[2]);
      return;
    case 4:
      ruvostatprint__("         recv[%3u] sigNos 0x%08X 0x%08X 0x%08X 0x%08X", n, number[0], number[1], number[2],
                      number[3]);
      return;
    default:
      ruvostatprint__("         recv[%3u] sigNos ", n);
      for (uint32_t i = 0; i < n; ++i) {
        ruvostatprint__("              %3u         0x%08X", i, ruvostatfilters__number(recvCtrl, i));
      }
  }
}

}  // namespace

void ruvostatfilters__print(const RuvoStatBlockT* recvCtrl) {
  if (recvCtrl == nullptr) {
    ruvostatprint__("        Filters:");
    ruvostatprint__("         recv[any]");
    return;
  }
  const uint32_t tmoRef = ruvostatblock__word(*recvCtrl, atTmoRef);
  if (tmoRef != 0) {
    ruvostatprint__("        Filters:   and timeout tmoRef:0x%08X  %u mS", tmoRef,
                    ruvostatblock__word(*recvCtrl, atTimeLimit));
  } else {
    ruvostatprint__("        Filters:");
  }
  printNumbers(*recvCtrl, ruvostatfilters__count(*recvCtrl));
}

uint32_t ruvostatfilters__count(const RuvoStatBlockT& recvCtrl) {
  const uint32_t room = recvCtrl.size() < atNumbers ? 0 : static_cast<uint32_t>((recvCtrl.size() - atNumbers) / 4);
  const uint32_t announced = ruvostatblock__word(recvCtrl, ruvocliserstat__atCount);
  return announced < room ? announced : room;
}

uint32_t ruvostatfilters__number(const RuvoStatBlockT& recvCtrl, uint32_t i) {
  return ruvostatblock__word(recvCtrl, atNumbers + 4 * i);
}
