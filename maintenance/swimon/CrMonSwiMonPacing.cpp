// The pacing state of the program's trace records and the records' time
// stamp.

#include "CrMonSwiMonAsynchFacadeC.h"
#include "CrMonSwiMonSend.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <atomic>
#include <cstring>

namespace {

const unsigned short maxUnacknowledged = 600;
const char dataMissing[] = "Data missing at this point ....";

std::atomic<unsigned short> ourTraceSigCount{0};
std::atomic<bool> ourDataMissingMsgSent{false};

}  // namespace

bool CrMonSwiMonAsynchFacadeC::canSendTraceSig()
{
    if (ourTraceSigCount.load() <= maxUnacknowledged) return true;
    if (ourDataMissingMsgSent.exchange(true)) return false;
    const unsigned length = static_cast<unsigned>(strlen(dataMissing));
    auto* dump = static_cast<SwitchMonHeadS*>(swimon__newRecord(SwitchMonDumpSig, 32 + length + 1));
    if (dump != nullptr) {
        memcpy(reinterpret_cast<char*>(dump) + 28, dataMissing, length + 1);
        swimon__send(dump);
    }
    traceSigSent();
    return false;
}

void CrMonSwiMonAsynchFacadeC::traceSigSent() { ourTraceSigCount++; }

void CrMonSwiMonAsynchFacadeC::ackTraceSig()
{
    ourTraceSigCount = 0;
    ourDataMissingMsgSent = false;
}

unsigned CrMonSwiMonAsynchFacadeC::swimonTimeStamp(SysDateRec& date, SysTimeRec& time)
{
    timeval now{};
    OsLibDeviceSynchFacadeC::getTime(&now);
    OsLibDeviceSynchFacadeC::convertTime(now, time);
    OsLibDeviceSynchFacadeC::convertTime(now, date);
    return static_cast<unsigned>(now.tv_usec);
}

void* swimon__newRecord(unsigned sigNo, unsigned size)
{
    auto* head = static_cast<SwitchMonHeadS*>(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo));
    if (head == nullptr) return nullptr;
    SysDateRec date{};
    SysTimeRec time{};
    head->microSeconds = CrMonSwiMonAsynchFacadeC::swimonTimeStamp(date, time);
    head->date = date;
    memcpy(&head->time, &time, sizeof time);
    return head;
}

void swimon__send(void* record)
{
    auto* sig = static_cast<SigRec*>(record);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crMonSwitchProc, true);
}
