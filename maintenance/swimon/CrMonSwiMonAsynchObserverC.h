#pragma once
// A process's registration with the switch monitor, which then acknowledges
// the trace records (0x6E15) to it.

struct SigRec;

class CrMonSwiMonAsynchObserverC {
public:
    virtual ~CrMonSwiMonAsynchObserverC() = default;
    virtual void hdlTraceAck() = 0;

    // The kernel returns the 0x6E16 hunt signal once the monitor exists.
    void attach() const;
    void detach() const;
    // True for 0x6E15 to 0x6E17; the caller still frees the buffer.
    bool update(SigRec* sig);
};
