#include "HdBioPersistencyAsynchFacadeC.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <atomic>
#include <cstring>

namespace {

const unsigned huntLimitMs = 1000;
const unsigned backupReplyLimitMs = 5000;
const unsigned noLimit = ~0u;
const unsigned fileOffset = 20;

std::atomic<unsigned> backupProc{0};

void report(unsigned short code)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, code, 0, 0, 0, 0, ArNodeIdC());
}

// A buffer the backup process did not take is freed: no reply can come.
bool sendRequest(void* sig, unsigned tid)
{
    if (OsLibDeviceSynchFacadeC::send(&sig, tid) != 0) return true;
    OsLibDeviceSynchFacadeC::freeBuf(&sig);
    return false;
}

// A 0xCF05/0xCF06 record: host-order words (the caller's priority in bytes
// 16-19 of a backup only), then the file name (or one zero).
bool sendFileRequest(unsigned tid, unsigned sigNo, unsigned first, bool withPrio, char const* file)
{
    const unsigned length = file != nullptr ? strlen(file) : 0;
    const unsigned size = file != nullptr ? length + 25 : 24;
    auto* bytes = static_cast<unsigned char*>(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo));
    if (bytes == nullptr) return false;
    const unsigned self = OsLibDeviceSynchFacadeC::getCurrentPid();
    memcpy(bytes + 8, &first, 4);
    memcpy(bytes + 12, &self, 4);
    if (withPrio) {
        const unsigned prio = static_cast<unsigned>(OsLibDeviceSynchFacadeC::getPrio(self));
        memcpy(bytes + 16, &prio, 4);
    }
    if (file != nullptr) memcpy(bytes + fileOffset, file, length + 1);
    return sendRequest(bytes, tid);
}

SigRec* waitReply(unsigned replyNo, unsigned limitMs)
{
    return limitMs == noLimit ? OsLibDeviceSynchFacadeC::receiveSig(replyNo)
                              : OsLibDeviceSynchFacadeC::receiveSigTmo(limitMs, replyNo);
}

// Frees the reply; true when its result word (bytes 16-19) is 0.
bool succeeded(SigRec* reply)
{
    unsigned result = 1;
    if (OsLibDeviceSynchFacadeC::bufSize(&reply) >= 20) memcpy(&result, reinterpret_cast<char*>(reply) + 16, 4);
    OsLibDeviceSynchFacadeC::freeBuf(&reply);
    return result == 0;
}

}  // namespace

unsigned HdBioPersistencyAsynchFacadeC::huntForBackupProc()
{
    unsigned tid = backupProc;
    if (tid != 0) return tid;
    tid = OsLibDeviceSynchFacadeC::huntWithTmo("hdBioBackupProc", huntLimitMs);
    if (tid == 0) {
        report(16985);
        return 0;
    }
    backupProc = tid;
    return tid;
}

bool HdBioPersistencyAsynchFacadeC::sendBackupDatabase(char const* file, bool wait)
{
    const unsigned tid = huntForBackupProc();
    if (tid == 0 || !sendFileRequest(tid, 0xCF05, wait ? 1 : 0, true, file)) return false;
    SigRec* reply = waitReply(0xCF07, wait ? noLimit : backupReplyLimitMs);
    if (reply == nullptr) {
        report(16986);
        return false;
    }
    return succeeded(reply);
}

bool HdBioPersistencyAsynchFacadeC::sendAndWaitRestoreDatabase(char const* file)
{
    const unsigned tid = huntForBackupProc();
    if (tid == 0 || !sendFileRequest(tid, 0xCF06, 0xFFFFFFFF, false, file)) return false;
    SigRec* reply = waitReply(0xCF08, noLimit);
    return reply != nullptr && succeeded(reply);
}

void HdBioPersistencyAsynchFacadeC::sendAndWaitRemoveBackupFile()
{
    const unsigned tid = huntForBackupProc();
    if (tid == 0) return;
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(24, 0xCF09);
    if (sig == nullptr || !sendRequest(sig, tid)) return;
    SigRec* reply = waitReply(0xCF0A, backupReplyLimitMs);
    if (reply == nullptr) {
        report(16988);
        return;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&reply);
}
