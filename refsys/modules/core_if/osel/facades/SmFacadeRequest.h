#pragma once
// The shared plumbing of the system-manager and database facades: a request
// of raw bytes sent through the process-name table, a wait for the reply by
// its number, and bounded reads of the reply's fields.

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhProcEnu.h"

#include <functional>

class HeapStr;

using SmFillFn = std::function<void(unsigned char* bytes)>;

// Sends a request of size bytes (number set, other bytes zero, then fill)
// to entry; whether it was sent.
bool smfacade__send(unsigned sigNo, unsigned size, SmFillFn const& fill, OsLnhProcEnu entry = OsLnh_smSysServerProc);

// A reply taken by number within a time limit, freed with the object. Reads
// outside the reply's bytes answer 0.
class SmReplyC {
public:
    SmReplyC(unsigned replyNo, unsigned limitMs);
    ~SmReplyC();
    SmReplyC(SmReplyC const&) = delete;
    SmReplyC& operator=(SmReplyC const&) = delete;

    bool came() const { return sig_ != nullptr; }
    unsigned char byte(unsigned offset) const;
    bool flag(unsigned offset) const { return byte(offset) != 0; }
    unsigned short net16(unsigned offset) const;
    unsigned net32(unsigned offset) const;
    unsigned host32(unsigned offset) const;
    float hostFloat(unsigned offset) const;
    void copy(unsigned offset, void* out, unsigned n) const;
    // The text from offset up to its zero, at most width bytes and never
    // beyond the reply; whether it was stored.
    bool text(unsigned offset, unsigned width, HeapStr& out) const;

private:
    bool holds(unsigned offset, unsigned n) const { return sig_ != nullptr && offset + n <= size_; }

    SigRec* sig_;
    unsigned size_ = 0;
};
