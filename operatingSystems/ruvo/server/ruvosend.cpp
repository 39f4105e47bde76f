#include "ruvosend.h"

#include <cerrno>

#include "ruvocliserprint.h"
#include "ruvolhd.h"
#include "ruvologger.h"
#include "ruvorecv.h"
#include "ruvosig.h"
#include "ruvothreads.h"

int ruvosend__task(int* err, RuvoThreadData* owner, RuvoThreadData* to, RuvoThreadData* from, const ifSignal& sig,
                   uint8_t** bytes) {
  *err = 0;
  RuvoSigBytesGuard guard{bytes};
  if (!owner || !to) {
    *err = EFAULT;
    return __LINE__;
  }
  if (to->type == ruvothreads__typeLink) return ruvosend__toLinkProcess;
  if (to->type == ruvothreads__typeRemote) {
    if (sig.sigSize < 4) {
      RUVOCLISERPRINT('s', "ruvosend__task() remote process wrong sigsize=%i", int(sig.sigSize));
      return ruvosend__remoteTooShort;
    }
    ruvolhd__sendToRemote(from ? from : owner, to, sig.sigNo, bytes, sig.sigSize);
    return 0;
  }
  uint32_t sigRef = 0;
  int ret = ruvosig__get(err, &sigRef, owner->spid);
  if (ret != 0) return ret;
  RUVOSIG__MEMBER* record = nullptr;
  ruvosig__get_sigPtr(err, sigRef, &record);
  record->tm = ruvosig__tmSent;
  record->sig = sig;
  record->spidTo = to->spid;
  record->spidFrom = from ? from->spid : owner->spid;
  if (bytes) {
    record->bytes = *bytes;
    *bytes = nullptr;
  }
  uint32_t recvRef = 0;
  ret = ruvorecv__setSig(err, &sigRef, &recvRef);
  if (ret != 0) RUVOLOG('d', "fill retInt=%i", ret);
  return ret;
}
