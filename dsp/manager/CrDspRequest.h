#pragma once
// One numbered DSP interface request of the calling thread: built cleared,
// sent to crDspManProc, and answered only by the 0x471C that echoes its
// number; other 0x471C (late answers of earlier requests) are dropped. The
// outcome is what the manager recorded for the number (CrDspWaitingCallers).

#include "DspInterfaceRecords.h"

class CrDspRequestC {
public:
    CrDspRequestC(CrDspInterfaceActionEnu action, CrDspResourceIdC* id);
    // Another signal the manager answers with 0x471C: cleared, size bytes,
    // numbered in its 32-bit field at numberOffset.
    CrDspRequestC(unsigned sigNo, unsigned size, unsigned numberOffset);
    ~CrDspRequestC();
    CrDspRequestC(CrDspRequestC const&) = delete;
    CrDspRequestC& operator=(CrDspRequestC const&) = delete;

    bool ready() const { return myRequest != nullptr; }
    DspInterfaceRequestRec* operator->() { return static_cast<DspInterfaceRequestRec*>(myRequest); }
    template <typename T>
    T* as()
    {
        return static_cast<T*>(myRequest);
    }
    // Sends and waits; true when the answer came and its result is 0.
    bool perform();
    // The answer perform took; cleared when none came in time.
    DspInterfaceReplyRec const& answer() const { return myAnswer; }
    bool answered() const { return myAnswer.sigNo == DspInterfaceReplySig; }

private:
    void awaitAnswer(std::uint32_t number);

    void* myRequest;
    unsigned myNumberOffset;
    DspInterfaceReplyRec myAnswer{};
};

// One request about id, its fields filled by fill; true on a positive
// answer.
template <typename Fill>
bool crDspAsk(CrDspInterfaceActionEnu action, CrDspResourceIdC const* id, Fill fill)
{
    CrDspRequestC request(action, const_cast<CrDspResourceIdC*>(id));
    if (!request.ready()) return false;
    fill(*request.operator->());
    return request.perform();
}

inline bool crDspAsk(CrDspInterfaceActionEnu action, CrDspResourceIdC const* id)
{
    return crDspAsk(action, id, [](DspInterfaceRequestRec&) {});
}
