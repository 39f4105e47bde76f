// A program that writes trace records to the switch monitor as the parts
// of brol and ralo do: its process "swimonWriterProc" attaches as an
// observer and, asked to write N records, writes one at a time so that the
// acknowledgements are taken between them. Signals from its controller:
// 0x7E50 (count at +4) writes, answered with 0x7E51 when done; 0x7E52 asks
// for the number of acknowledgements taken, answered with 0x7E53 (+4).

#include "ArPrcWatchDogC.h"
#include "ConstStr.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "CrMonSwiMonAsynchObserverC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "oselmainprogram.h"
#include "oselthread.h"

#include <cstdint>

const char oselProgramName[] = "swimonwriter";

namespace {

const unsigned writeSig = 0x7E50;
const unsigned writtenSig = 0x7E51;
const unsigned ackCountSig = 0x7E52;
const unsigned ackCountAnswerSig = 0x7E53;
const unsigned nextSig = 0x7E54;

void answer(unsigned sigNo, unsigned value, unsigned to)
{
    auto* sig = static_cast<unsigned*>(OsLibDeviceSynchFacadeC::allocSigClear(8, sigNo));
    sig[1] = value;
    OsLibDeviceSynchFacadeC::send(&sig, to);
}

class WriterC : public ArPrcWatchDogC, public CrMonSwiMonAsynchObserverC {
public:
    WriterC() : ArPrcWatchDogC(ConstStr("swimonWriterProc")) {}

    void prelude() override { CrMonSwiMonAsynchObserverC::attach(); }
    void hdlTraceAck() override
    {
        CrMonSwiMonAsynchFacadeC::ackTraceSig();
        ++myAcks;
    }

    void handleSig(SigRec*& sig) override
    {
        if (CrMonSwiMonAsynchObserverC::update(sig)) return;
        auto const* words = reinterpret_cast<unsigned const*>(sig);
        switch (sig->sigNo) {
        case writeSig:
            myRemaining = words[1];
            myController = OsLibDeviceSynchFacadeC::sender(&sig);
            next();
            return;
        case nextSig: next(); return;
        case ackCountSig: answer(ackCountAnswerSig, myAcks, OsLibDeviceSynchFacadeC::sender(&sig)); return;
        default: ArPrcWatchDogC::handleSig(sig); return;
        }
    }

private:
    // One record, then the next through the own queue behind whatever came.
    void next()
    {
        if (myRemaining == 0) {
            answer(writtenSig, myWritten, myController);
            return;
        }
        --myRemaining;
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecordPref(SwitchMonSwiMgrDeleteConnection, ++myWritten, 0, 0, 0, 0, 0, 0, 0);
        void* again = OsLibDeviceSynchFacadeC::allocSigClear(8, nextSig);
        OsLibDeviceSynchFacadeC::send(&again, OsLibDeviceSynchFacadeC::getCurrentPid());
    }

    unsigned myRemaining = 0;
    unsigned myWritten = 0;
    unsigned myAcks = 0;
    unsigned myController = 0;
};

std::uint32_t writerProc_ = 0;

void writerProc()
{
    WriterC process;
    process.startup();
}

}  // namespace

void createClientThreads()
{
    osel_createThread("swimonWriterProc", writerProc, 4096, 21, 0, 0, nullptr, &writerProc_, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
}

void runHook2() {}
