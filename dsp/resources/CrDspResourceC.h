#pragma once
// One channel of one DSP function on one DSP: what every resource kind
// shares (owner, kind, channel, identity, state, the holder's handle) and
// its way to the DSP: a command built fresh, handed to the DSP's queue.
// Lives and changes in the thread of crDspManProc only.

#include "CrDspResourceIdC.h"
#include "CrDspValues.h"

#include "CrConTimeSlotC.h"

#include <atomic>
#include <utility>
#include <vector>

struct DspCommandRec;
class CrDspDataC;
class CrDspResourceConInfoC;

class CrDspResourceC {
public:
    CrDspResourceC(CrDspResourceEnumC const& type, CrDspDataC* owner);
    virtual ~CrDspResourceC() = default;
    CrDspResourceC(CrDspResourceC const&) = delete;
    CrDspResourceC& operator=(CrDspResourceC const&) = delete;

    // Connected; then reconnect(), which sends the set-up of the kind.
    virtual bool connect(CrDspResourceConInfoC* conInfo);
    virtual bool disconnect() = 0;
    virtual bool reconnect() = 0;
    virtual void display() const = 0;
    // The id of a second resource this one holds for itself and the client
    // never sees (freed first when the client frees this one); null for
    // kinds without one.
    virtual CrDspResourceIdC* hiddenPartner() { return nullptr; }

    // The id the next object gets; wraps at 65536.
    static unsigned short getNextId();

    // The DSP monitor's thread reads these four through the addresses of
    // its resource list while the manager changes them.
    bool getActive() const { return myActive; }
    bool getInUse() const { return myInUse; }
    CrDspResourceEnumC getType() const { return CrDspResourceEnumC(myType.load()); }
    unsigned char getDspId() const { return myDspId; }
    bool getConnected() const { return myConnected; }
    unsigned short getChannel() const { return myChannel; }
    unsigned short getId() const { return myId; }
    CrDspDataC* getOwner() const { return myOwner; }

    void setActive(bool active) { myActive = active; }
    void setInUse(bool inUse) { myInUse = inUse; }
    void setDspId(unsigned char dspId) { myDspId = dspId; }
    void setChannel(unsigned short channel) { myChannel = channel; }
    void setResourceId(CrDspResourceIdC& holder) { myHolder = &holder; }
    void resetResourceId() { myHolder = nullptr; }
    void invalidateResourceId();

    // A fresh command in the command field: cleared, addressed to the DSP,
    // its seven time-slot entries undefined.
    void allocSig();
    // One line to the DSP monitor, whatever the trace flags.
    void sendToDspMon(char const* format, ...) const __attribute__((format(printf, 2, 3)));

protected:
    // Opcodes of the commands that set up and release a DSP function.
    static constexpr unsigned opcodeSetUp = 0x3F;
    static constexpr unsigned opcodeRelease = 0x3A;

    // The command being built; null when none could be had.
    DspCommandRec* command() { return myCommand; }
    // Header word (opcode, channel, word count) and words; time-slot entry 0
    // and the resource id when slot is given.
    void writeCommand(unsigned opcode, unsigned short const* words, unsigned count,
                      CrConTimeSlotC const* slot = nullptr);
    // Hands the command to the owner's queue.
    bool sendCommand();
    // A fresh command on a channel, sent: its words, and time-slot entries
    // by index (with the resource id when there are any).
    bool sendCommandOn(unsigned channel, unsigned opcode, std::vector<unsigned short> const& words,
                       std::vector<std::pair<unsigned, CrConTimeSlotC>> const& entries = {});
    void setConnected(bool connected) { myConnected = connected; }
    // The connection trace of the base ("----->" and the kind's line).
    void traceConnection() const;

private:
    static unsigned short ourId;

    DspCommandRec* myCommand = nullptr;
    CrDspDataC* myOwner;
    bool myConnected = false;
    unsigned short myChannel = 63;
    std::atomic<unsigned char> myDspId{255};
    unsigned short myId;
    std::atomic<unsigned short> myType;
    std::atomic<bool> myActive{false};
    std::atomic<bool> myInUse{false};
    CrDspResourceIdC* myHolder = nullptr;
};

// Header word of a DSP command.
inline unsigned short crDspHeader(unsigned opcode, unsigned channel, unsigned low)
{
    return static_cast<unsigned short>(opcode << 10 | (channel & 63) << 4 | (low & 15));
}
