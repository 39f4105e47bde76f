#include "oseltimeout.h"

#include "oselnocancel.h"
#include "oselsignal.h"
#include "oselthreaddata.h"
#include "ruvoProtocol.h"

void osel_requestTimeout(uint32_t milliseconds, void** sig, OseTmoCancelInfo* info) {
  // Without a signal the kernel library sends its default timeout signal.
  info->sigNo = (sig != nullptr && *sig != nullptr) ? oselsignal__number(*sig) : ruvoProtocol__sigTimeout;
  info->tmoId = 0;
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return;
  OselNoCancel noCancel;
  info->tmoId = ruvo__request_tmo(linx, milliseconds, sig);
}

int osel_cancelTimeout(OseTmoCancelInfo* info) {
  RuvoLibEndpoint* linx = getLinx();
  if (info == nullptr || info->tmoId == 0 || linx == nullptr) return -1;
  int result = 0;
  {
    OselNoCancel noCancel;
    result = ruvo__cancel_tmo(linx, &info->tmoId);
  }
  if (result == 0) info->sigNo = 0;
  return result;
}

int osel_modifyTimeout(OseTmoCancelInfo* info, uint32_t milliseconds) {
  RuvoLibEndpoint* linx = getLinx();
  if (info == nullptr || linx == nullptr) return -1;
  OselNoCancel noCancel;
  return ruvo__modify_tmo(linx, &info->tmoId, milliseconds);
}

bool osel_isTimeoutUndef(const OseTmoCancelInfo* info) { return info->tmoId == 0; }

void osel_setTimeoutIdUndef(OseTmoCancelInfo* info) { *info = OseTmoCancelInfo{}; }

bool osel_timeoutMatchesSignalNumber(const OseTmoCancelInfo* info, const void* sig) {
  return sig != nullptr && oselsignal__number(sig) == info->sigNo;
}
